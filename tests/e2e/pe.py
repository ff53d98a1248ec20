"""A small reader of PE headers and import tables, so tests can check the
built executables without running them."""
import struct


class PeFile:
    MACHINE_I386 = 0x14C
    MACHINE_AMD64 = 0x8664
    SUBSYSTEM_GUI = 2

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, nsections, _, _, _, opt_size, self.characteristics = struct.unpack_from("<HHIIIHH", d, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", d, opt)[0]
        self.subsystem = struct.unpack_from("<H", d, opt + 68)[0]
        dirs = opt + (96 if self.magic == 0x10B else 112)
        self.dirs = [struct.unpack_from("<II", d, dirs + 8 * i) for i in range(16)]
        self.sections = []
        sec = opt + opt_size
        for i in range(nsections):
            name, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", d, sec + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode(), va, max(vsize, rawsize), rawptr))

    @property
    def is_pe32(self):
        return self.magic == 0x10B

    def _offset(self, rva):
        for _, va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError("rva %#x outside every section" % rva)

    def _cstr(self, rva):
        off = self._offset(rva)
        return self.data[off:self.data.index(b"\0", off)].decode("ascii")

    def imported_dlls(self):
        """Names of the DLLs the loader resolves before the program runs."""
        rva, size = self.dirs[1]
        names = []
        if rva == 0:
            return names
        off = self._offset(rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, off + 12)[0]
            if name_rva == 0:
                return names
            names.append(self._cstr(name_rva).lower())
            off += 20

    def delay_imported_dlls(self):
        rva, size = self.dirs[13]
        names = []
        if rva == 0:
            return names
        off = self._offset(rva)
        while True:
            name_rva = struct.unpack_from("<I", self.data, off + 4)[0]
            if name_rva == 0:
                return names
            names.append(self._cstr(name_rva).lower())
            off += 32
