"""Package extraction end to end: archives made by Info-ZIP zip and Python's
zipfile, extracted under Wine by PackageExtractor (through lv_extract_probe),
and the results checked on the host: the file tree and bytes against
zipfile's reading of the archive, times and modes with os.stat, pending
deletions with reg query and the prefix's system.reg."""
import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile

import lvrig

HERE = os.path.join(lvrig.BUILD, "tests", "install")
PROBE = os.path.join(HERE, "lv_extract_probe.exe")
SLEEPER = os.path.join(HERE, "lv_sleeper.exe")
PREFIX = os.environ["WINEPREFIX"]
SESSION_MANAGER = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager"

FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM = 1, 2, 4
FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_ARCHIVE = 16, 32


def unix_path(win):
    """Host path of a Windows path of the rig's prefix."""
    drive, rest = win[0].lower(), win[2:].replace("\\", "/").lstrip("/")
    if drive == "z":
        return "/" + rest
    return os.path.join(os.path.realpath(os.path.join(PREFIX, "dosdevices", drive + ":")), rest)


def extract(archive, install_dir, *options, separator="\\"):
    """Runs the extraction into install_dir (a host path, or a Windows path
    such as "C:\\x\\inst") followed by `separator`; returns the report as a
    dict of lists."""
    if not re.match(r"^[A-Za-z]:\\", install_dir):
        install_dir = lvrig.winpath(install_dir)
    r = lvrig.run(PROBE, "extract", lvrig.winpath(archive), install_dir + separator, *options)
    if r.returncode != 0:
        raise AssertionError("lv_extract_probe failed (%d): %s" % (r.returncode, r.stderr[-2000:]))
    report = {}
    for line in r.stdout.decode("utf-8").splitlines():
        key, _, value = line.partition(" ")
        report.setdefault(key, []).append(value)
    report["progress"] = [int(v) for v in report.get("progress", [])]
    return report


def stat_win(path):
    r = lvrig.run(PROBE, "stat", lvrig.winpath(path))
    if r.returncode != 0:
        raise AssertionError("stat of %s failed" % path)
    return {k: int(v) for k, v in (line.split(" ") for line in r.stdout.decode().splitlines())}


def filetime(unix_seconds):
    return (int(unix_seconds) + 11644473600) * 10000000


def tree(folder):
    """{relative path: bytes, or None for a folder} of everything under folder."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for d in dirs:
            found[os.path.relpath(os.path.join(root, d), folder)] = None
        for f in files:
            with open(os.path.join(root, f), "rb") as fh:
                found[os.path.relpath(os.path.join(root, f), folder)] = fh.read()
    return found


def entry_name(info):
    """The stored name as UTF-8 text: zipfile decodes names without the UTF-8
    flag as CP437, and Info-ZIP leaves the flag off."""
    return info.filename if info.flag_bits & 0x800 else info.filename.encode("cp437").decode("utf-8")


def expected_tree(archive):
    """What the archive holds, as zipfile reads it, in tree()'s form."""
    want = {}
    with zipfile.ZipFile(archive) as z:
        for info in z.infolist():
            name = entry_name(info)
            parts = name.rstrip("/").split("/")
            for i in range(1, len(parts)):
                want["/".join(parts[:i])] = None
            want[name.rstrip("/")] = None if info.is_dir() else z.read(info)
    return want


def local_ut_times(archive, name):
    """(write, access, creation) Unix times of the "UT" field in the entry's
    local header, None where absent; read with struct, not with our code."""
    with zipfile.ZipFile(archive) as z:
        offset = next(i.header_offset for i in z.infolist() if entry_name(i) == name)
    with open(archive, "rb") as f:
        f.seek(offset)
        header = f.read(30)
        name_length, extra_length = struct.unpack("<HH", header[26:30])
        f.seek(name_length, 1)
        extra = f.read(extra_length)
    times = [None, None, None]
    while len(extra) >= 4:
        tag, size = struct.unpack("<HH", extra[:4])
        data, extra = extra[4:4 + size], extra[4 + size:]
        if tag == 0x5455:
            at = 1
            for i, bit in enumerate((1, 2, 4)):
                if data[0] & bit and at + 4 <= len(data):
                    times[i] = struct.unpack("<i", data[at:at + 4])[0]
                    at += 4
    return tuple(times)


def ut_extra(write=None, access=None, creation=None):
    flags, data = 0, b""
    for bit, value in ((1, write), (2, access), (4, creation)):
        if value is not None:
            flags |= bit
            data += struct.pack("<i", value)
    return struct.pack("<HHB", 0x5455, 1 + len(data), flags) + data


class ExtractTestCase(unittest.TestCase):
    def setUp(self):
        self.box = tempfile.mkdtemp(prefix="lvextract-", dir=HERE)
        self.inst = os.path.join(self.box, "inst")
        self.addCleanup(self.remove_box)

    def remove_box(self):
        for root, dirs, files in os.walk(self.box):
            for name in dirs + files:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.box, ignore_errors=True)

    def zip_entries(self, name, entries):
        """Writes a zipfile archive of (ZipInfo or name, bytes) pairs."""
        path = os.path.join(self.box, name)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for info, data in entries:
                z.writestr(info, data)
        return path


class ArchiveContentTest(ExtractTestCase):
    def make_source_tree(self):
        src = os.path.join(self.box, "src")
        files = {
            "bin/app.exe": os.urandom(150000),
            "bin/readme.txt": b"Lumivane readme\r\n" * 4000,
            "data/empty.dat": b"",
            "data/ro.cfg": b"[settings]\r\nmode=1\r\n",
            "\u4e2d\u6587\u76ee\u5f55/\u8bf4\u660e.txt": "\u4e2d\u6587\u8bf4\u660e".encode("utf-8"),
        }
        for i, (rel, data) in enumerate(sorted(files.items())):
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            # Distinct, whole-second write times far from now: Info-ZIP
            # stores them, and the access times as it found them, in "UT".
            os.utime(path, (1400000000 + i * 86400 + 7, 1300000000 + i * 3600 + 1))
        os.makedirs(os.path.join(src, "emptydir"))
        os.chmod(os.path.join(src, "data/ro.cfg"), 0o444)
        return src

    def test_info_zip_tree(self):
        src = self.make_source_tree()
        archive = os.path.join(self.box, "pkg.zip")
        subprocess.run(["zip", "-q", "-r", archive, "."], cwd=src, check=True)
        with zipfile.ZipFile(archive) as z:
            count = len(z.infolist())

        report = extract(archive, self.inst)
        # Times first: reading the files back may touch their access times.
        for rel in ("bin/app.exe", "bin/readme.txt", "data/ro.cfg", "\u4e2d\u6587\u76ee\u5f55/\u8bf4\u660e.txt"):
            with self.subTest(times=rel):
                write, access, _ = local_ut_times(archive, rel)
                got = os.stat(os.path.join(self.inst, rel))
                self.assertEqual(write, int(os.stat(os.path.join(src, rel)).st_mtime))
                self.assertEqual((int(got.st_mtime), int(got.st_atime)), (write, access))

        # Exactly the archive's tree: nothing of the staging is left.
        self.assertEqual(tree(self.inst), expected_tree(archive))
        self.assertEqual(report["status"], ["installed"])
        self.assertEqual(report["entries"], [str(count)])
        self.assertEqual(report["staged"], [str(count)])
        self.assertEqual((report["failed"], report["refused"]), (["0"], ["0"]))
        self.assertEqual(len(report["progress"]), count)
        self.assertEqual(report["progress"][0], 50)
        self.assertEqual(report["progress"], sorted(report["progress"]))
        self.assertLess(report["progress"][-1], 95)
        # Unix mode 0444 means read-only; Wine shows that as a mode without write bits.
        self.assertEqual(os.stat(os.path.join(self.inst, "data/ro.cfg")).st_mode & 0o222, 0)
        self.assertEqual(stat_win(os.path.join(self.inst, "data/ro.cfg"))["attributes"] & FILE_ATTRIBUTE_READONLY,
                         FILE_ATTRIBUTE_READONLY)
        self.assertNotEqual(os.stat(os.path.join(self.inst, "bin/app.exe")).st_mode & 0o200, 0)

    def test_extended_times_and_dos_attributes(self):
        m, a, c = 1500000000, 1500000100, 1400000000
        all_three = zipfile.ZipInfo("all.txt", (2010, 1, 2, 3, 4, 6))
        all_three.extra = ut_extra(m, a, c)
        all_three.external_attr = 0o644 << 16
        dos_only = zipfile.ZipInfo("dos.txt", (2011, 5, 6, 7, 8, 10))
        dos_only.external_attr = 0o644 << 16
        hidden = zipfile.ZipInfo("hidden.ini", (2012, 1, 1, 0, 0, 0))
        hidden.create_system = 0  # FAT: the low byte holds DOS attribute bits
        hidden.external_attr = 0x27
        archive = self.zip_entries("times.zip", [(all_three, b"all"), (dos_only, b"dos"), (hidden, b"h")])
        extract(archive, self.inst)

        st = os.stat(os.path.join(self.inst, "all.txt"))
        self.assertEqual((int(st.st_mtime), int(st.st_atime)), (m, a))
        # The DOS time is local time of that date; the host and Wine share the zone.
        dos_time = time.mktime((2011, 5, 6, 7, 8, 10, 0, 0, -1))
        st = os.stat(os.path.join(self.inst, "dos.txt"))
        self.assertEqual((int(st.st_mtime), int(st.st_atime)), (dos_time, dos_time))

        # Through the Win32 view as well. (Wine keeps no creation time on
        # Linux file systems; it reports the write time there.)
        win = stat_win(os.path.join(self.inst, "all.txt"))
        self.assertEqual((win["write"], win["access"]), (filetime(m), filetime(a)))
        attributes = stat_win(os.path.join(self.inst, "hidden.ini"))["attributes"]
        self.assertEqual(attributes & 0x37, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                         | FILE_ATTRIBUTE_ARCHIVE)

    def test_progress_for_one_and_a_hundred_entries(self):
        one = self.zip_entries("one.zip", [("only.txt", b"1")])
        self.assertEqual(extract(one, os.path.join(self.box, "one"))["progress"], [50])
        hundred = self.zip_entries("hundred.zip", [("f%03d.txt" % i, b"%d" % i) for i in range(100)])
        progress = extract(hundred, os.path.join(self.box, "hundred"))["progress"]
        self.assertEqual(len(progress), 100)
        self.assertEqual(progress[:4], [50, 50, 50, 51])
        self.assertEqual((progress[50], progress[-1]), (72, 94))

    def test_archives_that_cannot_be_opened(self):
        garbage = os.path.join(self.box, "garbage.zip")
        with open(garbage, "wb") as f:
            f.write(os.urandom(4096))
        truncated = self.zip_entries("cut.zip", [("a.txt", os.urandom(5000))])
        with open(truncated, "r+b") as f:
            f.truncate(3000)  # no end record any more
        for archive in (garbage, truncated, os.path.join(self.box, "missing.zip")):
            with self.subTest(archive=os.path.basename(archive)):
                report = extract(archive, self.inst)
                self.assertEqual(report["status"], ["broken"])
                self.assertEqual(report["progress"], [])
                self.assertEqual(report["entries"], ["0"])
                self.assertFalse(os.path.exists(self.inst))


class EntryNameTest(ExtractTestCase):
    def test_names_never_leave_the_install_folder(self):
        archive = self.zip_entries("names.zip", [
            ("C:\\x.txt", b"drive"),
            ("\\x.txt", b"root"),
            ("../x.txt", b"parent"),
            ("lib/../../x.dll", b"dll"),
            ("..\\..\\up\\y.txt", b"up"),
            ("sub/", b""),
            ("\u4e2d\u6587/\u6587\u4ef6.txt", b"utf8"),
        ])
        report = extract(archive, self.inst)
        self.assertEqual(report["status"], ["installed"])
        self.assertEqual(sorted(os.listdir(self.box)), ["inst", "names.zip"])
        self.assertEqual(tree(self.inst), {
            "x.txt": b"parent",
            "x.dll": b"dll",
            "up": None,
            "up/y.txt": b"up",
            "sub": None,
            "\u4e2d\u6587": None,
            "\u4e2d\u6587/\u6587\u4ef6.txt": b"utf8",
        })
        self.assertEqual(len(report["progress"]), 7)

    def test_a_refused_name_breaks_the_package(self):
        # A stream, devices, names Windows would change, a path past the
        # Win32 limit, a name hiding a zero byte: the product would miss a
        # file its vendor put in, so nothing is installed.
        refused = ["a.txt:evil", "CON", "lib/nul.txt", "trail.txt.", "trail2.txt ", "x/..",
                   "d" * 200 + "/" + "f" * 100 + ".txt", "zeroZ.exe.txt"]
        for i, name in enumerate(refused):
            with self.subTest(name=name[:40]):
                inst = os.path.join(self.box, "inst%d" % i)
                archive = self.zip_entries("refused%d.zip" % i,
                                           [("good/first.txt", b"first"), (name, b"refused"), ("last.txt", b"last")])
                if "Z" in name:
                    with open(archive, "r+b") as f:
                        data = f.read().replace(b"zeroZ.exe.txt", b"zero\0.exe.txt")
                        f.seek(0)
                        f.write(data)
                report = extract(archive, inst)
                self.assertEqual(report["status"], ["broken"])
                self.assertEqual((report["staged"], report["refused"]), (["1"], ["1"]))
                self.assertFalse(os.path.exists(inst), "what was staged is taken away again")

    def test_install_folder_given_without_its_separator(self):
        archive = self.zip_entries("plain.zip", [("x.dll", b"dll")])
        extract(archive, self.inst, separator="")
        self.assertEqual(sorted(os.listdir(self.box)), ["inst", "plain.zip"])
        self.assertEqual(tree(self.inst), {"x.dll": b"dll"})


class DamagedArchiveTest(ExtractTestCase):
    def test_entry_whose_record_cannot_be_read(self):
        archive = self.zip_entries("damaged.zip", [("a.txt", b"first"), ("b.txt", b"second"), ("c.txt", b"third")])
        with open(archive, "r+b") as f:
            data = bytearray(f.read())
        second = data.index(b"PK\x01\x02", data.index(b"PK\x01\x02") + 4)
        data[second + 3] = 0x03  # the second central record's signature
        with open(archive, "wb") as f:
            f.write(data)
        report = extract(archive, self.inst)
        # minizip cannot step past a record it cannot read: the package is
        # broken there, and the entry staged before it goes again.
        self.assertEqual(report["status"], ["broken"])
        self.assertFalse(os.path.exists(self.inst))
        self.assertEqual(report["refused"], ["1"])
        self.assertEqual(report["progress"], [50])

    def test_corrupt_data_is_not_reported_as_written(self):
        archive = self.zip_entries("crc.zip", [("good.txt", b"good"), ("bad.bin", os.urandom(20000))])
        with open(archive, "r+b") as f:
            data = bytearray(f.read())
        at = data.index(b"bad.bin") + len(b"bad.bin") + 100
        data[at] ^= 0xFF
        with open(archive, "wb") as f:
            f.write(data)
        report = extract(archive, self.inst)
        self.assertEqual(report["status"], ["broken"])
        self.assertEqual(report["failed"], ["1"])
        self.assertFalse(os.path.exists(self.inst))

    def test_encrypted_entry_is_not_written_as_garbage(self):
        src = os.path.join(self.box, "src")
        os.makedirs(src)
        for name, data in (("plain.txt", b"plain"), ("secret.txt", b"secret " * 100)):
            with open(os.path.join(src, name), "wb") as f:
                f.write(data)
        archive = os.path.join(self.box, "enc.zip")
        subprocess.run(["zip", "-q", archive, "plain.txt"], cwd=src, check=True)
        subprocess.run(["zip", "-q", "-P", "pw", archive, "secret.txt"], cwd=src, check=True)
        report = extract(archive, self.inst)
        self.assertEqual(report["status"], ["broken"])
        self.assertEqual(report["failure-code"], ["-201"])  # needs a password
        self.assertFalse(os.path.exists(self.inst))
        self.assertNotIn("aside", report)


def snapshot(folder):
    """tree() of folder with each file's mode and write time, to compare an
    installation before and after."""
    shot = {}
    for rel, data in tree(folder).items():
        st = os.stat(os.path.join(folder, rel))
        shot[rel] = (data, st.st_mode, st.st_mtime_ns if data is not None else None)
    return shot


def zip64_with_declared_entries(archive, count):
    """Rewrites a small zipfile archive so that its ZIP64 end record (added
    here, with its locator) declares `count` entries."""
    with open(archive, "rb") as f:
        data = f.read()
    end = data.rindex(b"PK\x05\x06")
    size, offset = struct.unpack("<II", data[end + 12:end + 20])
    record = struct.pack("<IQHHIIQQQQ", 0x06064b50, 44, 45, 45, 0, 0, count, count, size, offset)
    locator = struct.pack("<IIQI", 0x07064b50, 0, end, 1)
    eocd = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    with open(archive, "wb") as f:
        f.write(data[:end] + record + locator + eocd)


class EarlierInstallationTest(ExtractTestCase):
    """A package that cannot be installed whole, or whose staging is
    stopped, leaves the installation before it byte for byte as it was."""

    def write_tree(self, folder, files):
        for rel, data in files.items():
            path = os.path.join(folder, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)

    def install_v1(self, inst, win_inst=None):
        src = os.path.join(self.box, "v1")
        self.write_tree(src, {"Ostramel.exe": os.urandom(40000), "bin/core.dll": os.urandom(30000),
                              "data/ro.cfg": b"mode=1\r\n", "readme.txt": b"version 1"})
        os.chmod(os.path.join(src, "data/ro.cfg"), 0o444)
        archive = os.path.join(self.box, "v1.zip")
        subprocess.run(["zip", "-q", "-r", archive, "."], cwd=src, check=True)
        self.assertEqual(extract(archive, win_inst or inst)["status"], ["installed"])
        return snapshot(inst)

    def v2_archive(self, name, last_entry=None, password=None):
        """Version 2 made by Info-ZIP: replacements of every version 1 file
        and new folders first, then `last_entry` (a name and bytes) added
        last, with a password when given."""
        src = os.path.join(self.box, name + ".src")
        self.write_tree(src, {"Ostramel.exe": os.urandom(50000), "bin/core.dll": os.urandom(20000),
                              "data/ro.cfg": b"mode=2\r\n", "readme.txt": b"version 2",
                              "plugins/fx/new.dll": os.urandom(10000)})
        archive = os.path.join(self.box, name + ".zip")
        subprocess.run(["zip", "-q", "-r", archive, "."], cwd=src, check=True)
        if last_entry:
            self.write_tree(src, {last_entry[0]: last_entry[1]})
            subprocess.run(["zip", "-q"] + (["-P", password] if password else []) + [archive, last_entry[0]],
                           cwd=src, check=True)
        return archive

    def test_broken_packages_change_nothing(self):
        before = self.install_v1(self.inst)

        corrupt = self.v2_archive("crc", ("zz/last.bin", os.urandom(20000)))
        with zipfile.ZipFile(corrupt) as z:
            info = z.getinfo("zz/last.bin")
        with open(corrupt, "r+b") as f:
            f.seek(info.header_offset + 26)
            name_length, extra_length = struct.unpack("<HH", f.read(4))
            at = info.header_offset + 30 + name_length + extra_length + 1000
            f.seek(at)
            byte = f.read(1)
            f.seek(at)
            f.write(bytes([byte[0] ^ 0xFF]))
        encrypted = self.v2_archive("enc", ("zz/secret.txt", b"secret " * 100), password="pw")
        refused = self.v2_archive("refused")
        with zipfile.ZipFile(refused, "a") as z:
            z.writestr("zz/CON", b"device")
        huge = self.v2_archive("zip64")
        zip64_with_declared_entries(huge, 1 << 40)

        for archive, staged in ((corrupt, 9), (encrypted, 9), (refused, 9), (huge, 9)):
            with self.subTest(archive=os.path.basename(archive)):
                started = time.monotonic()
                report = extract(archive, self.inst)
                self.assertEqual(report["status"], ["broken"])
                self.assertEqual(report["staged"], [str(staged)])
                self.assertEqual(snapshot(self.inst), before)
                self.assertNotIn("aside", report)
                print("%s: broken after %.1f s" % (os.path.basename(archive), time.monotonic() - started))

    def test_a_stop_during_staging_changes_nothing(self):
        before = self.install_v1(self.inst)
        report = extract(self.v2_archive("v2"), self.inst, "--stop-after", "4")
        self.assertEqual(report["status"], ["stopped"])
        self.assertEqual(report["progress"], report["progress"][:4])
        self.assertEqual(snapshot(self.inst), before)

    def test_a_full_disk_during_staging_changes_nothing(self):
        # A small file system of its own, mapped as a drive of the prefix.
        mount = tempfile.mkdtemp(prefix="lvextract-full-", dir=HERE)
        self.addCleanup(shutil.rmtree, mount, True)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", mount],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if r.returncode != 0:
            self.skipTest("no small file system can be mounted here: %s" % r.stdout.decode(errors="replace"))
        self.addCleanup(subprocess.run, ["umount", "-l", mount])
        letter = next(d for d in "nopqrstuvwx" if not os.path.lexists(os.path.join(PREFIX, "dosdevices", d + ":")))
        link = os.path.join(PREFIX, "dosdevices", letter + ":")
        os.symlink(mount, link)
        self.addCleanup(os.remove, link)

        inst = os.path.join(mount, "inst")
        before = self.install_v1(inst, letter.upper() + ":\\inst")
        # 2 MB that does not compress: the new files no longer fit beside the old.
        report = extract(self.v2_archive("full", ("zz/big.bin", os.urandom(2 << 20))), letter.upper() + ":\\inst")
        self.assertEqual(report["status"], ["broken"])
        self.assertEqual(report["failure-code"], ["-204"])  # the write failed
        self.assertEqual(snapshot(inst), before)


class LinkTest(ExtractTestCase):
    """Links planted at or below the install folder (Unix symbolic links,
    which Wine shows as links): nothing is written, replaced or deleted
    through them, and the package counts as broken."""

    def fresh(self, name):
        """A folder of its own for one case: an install folder path and a
        folder outside with a file and a folder the package also names."""
        root = os.path.join(self.box, name)
        outside = os.path.join(root, "outside")
        os.makedirs(os.path.join(outside, "bin"))
        with open(os.path.join(outside, "readme.txt"), "wb") as f:
            f.write(b"not the installer's")
        return os.path.join(root, "inst"), outside

    def install_v1(self, inst):
        archive = self.zip_entries("v1.zip", [("readme.txt", b"old readme"), ("bin/core.dll", b"old core")])
        self.assertEqual(extract(archive, inst)["status"], ["installed"])

    def test_links_at_or_below_the_install_folder(self):
        package = self.zip_entries("pkg.zip", [("readme.txt", b"new readme"), ("bin/core.dll", b"new core"),
                                               ("bin/sub/x.dll", b"x"), ("evil.dll", b"evil")])

        def at_install_folder(inst, outside):
            os.symlink(outside, inst)

        def at_a_folder(inst, outside):
            self.install_v1(inst)
            shutil.rmtree(os.path.join(inst, "bin"))
            os.symlink(os.path.join(outside, "bin"), os.path.join(inst, "bin"))

        def at_a_file(inst, outside):
            self.install_v1(inst)
            os.remove(os.path.join(inst, "readme.txt"))
            os.symlink(os.path.join(outside, "readme.txt"), os.path.join(inst, "readme.txt"))

        for i, (what, plant) in enumerate((("the install folder", at_install_folder),
                                           ("a folder the package uses", at_a_folder),
                                           ("a file the package replaces", at_a_file))):
            with self.subTest(what):
                inst, outside = self.fresh("case%d" % i)
                plant(inst, outside)
                outside_before = snapshot(outside)
                inst_before = None if os.path.islink(inst) else snapshot(inst)
                # The path as planted, not resolved through the link.
                report = extract(package, "Z:" + inst.replace("/", "\\"))
                self.assertEqual(report["status"], ["broken"])
                self.assertEqual(snapshot(outside), outside_before, "something changed outside")
                if inst_before is not None:
                    self.assertEqual(snapshot(inst), inst_before)


def pending_deletions_reg_query():
    r = lvrig.run("reg", "query", SESSION_MANAGER, "/v", "PendingFileRenameOperations")
    return r.stdout.decode("utf-8", "replace")


def pending_in_system_reg():
    """PendingFileRenameOperations as saved in the prefix's system.reg
    (Wine writes a multi-string as str(7):"..." or, failing that, hex(7):...)."""
    with open(os.path.join(PREFIX, "system.reg"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    m = re.search(r'"PendingFileRenameOperations"=str\(7\):"((?:[^"\\]|\\.)*)"', text)
    if m:
        escapes = {"\\": "\\", "0": "\0", '"': '"', "n": "\n", "r": "\r", "t": "\t"}
        value = re.sub(r"\\(x[0-9a-fA-F]{1,4}|.)",
                       lambda e: chr(int(e.group(1)[1:], 16)) if e.group(1)[0] == "x" else escapes[e.group(1)],
                       m.group(1))
        return value.split("\0")
    m = re.search(r'"PendingFileRenameOperations"=hex\(7\):((?:[0-9a-f,]|\\\n\s*)*)', text)
    if not m:
        return []
    raw = bytes(int(b, 16) for b in re.sub(r"[\\\s]", "", m.group(1)).split(",") if b)
    return raw.decode("utf-16-le").split("\0")


class FileReplacementTest(ExtractTestCase):
    def setUp(self):
        # Where the product goes: a folder of the prefix's C: drive, on the
        # same volume as the temporary folder.
        self.box = tempfile.mkdtemp(prefix="lvextract-", dir=unix_path("C:\\"))
        self.addCleanup(self.remove_box)
        self.inst = os.path.join(self.box, "inst")
        self.win_inst = "C:\\" + os.path.basename(self.box) + "\\inst"
        self.win_box = "C:\\" + os.path.basename(self.box)

    def test_reinstall_over_a_read_only_file_replaces_it_in_place(self):
        info = zipfile.ZipInfo("ro.cfg", (2020, 1, 1, 0, 0, 0))
        info.external_attr = 0o444 << 16
        extract(self.zip_entries("v1.zip", [(info, b"version 1")]), self.win_inst)
        report = extract(self.zip_entries("v2.zip", [(info, b"version 2")]), self.win_inst)
        self.assertEqual(tree(self.inst), {"ro.cfg": b"version 2"})
        self.assertEqual(report["status"], ["installed"])
        self.assertNotIn("aside", report)

    def start_old_program(self):
        os.makedirs(self.inst)
        exe = os.path.join(self.inst, "Ostramel.exe")
        shutil.copy(SLEEPER, exe)
        ready, self.stop = os.path.join(self.box, "ready"), os.path.join(self.box, "stop")
        self.proc = lvrig.start(self.win_inst + "\\Ostramel.exe", self.win_box + "\\ready", self.win_box + "\\stop")
        self.addCleanup(self.stop_old_program)
        for _ in range(400):
            if os.path.exists(ready):
                break
            time.sleep(0.05)
        self.assertTrue(os.path.exists(ready), "the old program did not start")
        with open(exe, "rb") as f:
            return f.read()

    def stop_old_program(self):
        open(self.stop, "w").close()
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def test_running_program_is_moved_aside_and_deleted_at_reboot(self):
        old = self.start_old_program()
        archive = self.zip_entries("update.zip", [("Ostramel.exe", b"new build " * 5000), ("readme.txt", b"r")])
        report = extract(archive, self.win_inst)

        self.assertEqual(tree(self.inst), {"Ostramel.exe": b"new build " * 5000, "readme.txt": b"r"})
        self.assertEqual(report["status"], ["installed"])
        self.assertEqual(len(report["aside"]), 1)
        aside = report["aside"][0]
        temp = report["temp"][0]
        self.assertRegex(aside, r"^%s[12]\.\d{6}0\.del$" % re.escape(temp))
        with open(unix_path(aside), "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertIn(aside, pending_deletions_reg_query())
        # The server writes the registry to system.reg within its save period.
        deadline = time.monotonic() + 60
        while "\\??\\" + aside not in pending_in_system_reg() and time.monotonic() < deadline:
            time.sleep(1)
        names = pending_in_system_reg()
        self.assertIn("\\??\\" + aside, names)
        self.assertEqual(names[names.index("\\??\\" + aside) + 1], "")  # no destination: delete

    def test_temp_folder_on_another_volume_leaves_the_old_file_beside_it(self):
        # A drive of its own on a tmpfs, as a second volume.
        volume = tempfile.mkdtemp(prefix="lvextract-vol-", dir="/dev/shm")
        self.addCleanup(shutil.rmtree, volume, True)
        letter = next(d for d in "ymnopqrstuvwx" if not os.path.lexists(os.path.join(PREFIX, "dosdevices", d + ":")))
        link = os.path.join(PREFIX, "dosdevices", letter + ":")
        os.symlink(volume, link)
        self.addCleanup(os.remove, link)

        old = self.start_old_program()
        archive = self.zip_entries("update.zip", [("Ostramel.exe", b"new build")])
        report = extract(archive, self.win_inst, "--temp", letter.upper() + ":\\")
        self.assertEqual(os.listdir(volume), [])
        self.assertEqual(len(report["aside"]), 1)
        aside = report["aside"][0]
        self.assertRegex(aside, r"^%s\\[12]\.\d{6}0\.del$" % re.escape(self.win_inst))
        with open(unix_path(aside), "rb") as f:
            self.assertEqual(f.read(), old)
        with open(os.path.join(self.inst, "Ostramel.exe"), "rb") as f:
            self.assertEqual(f.read(), b"new build")
        self.assertIn(aside, pending_deletions_reg_query())


if __name__ == "__main__":
    unittest.main()
