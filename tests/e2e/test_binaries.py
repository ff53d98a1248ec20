"""Static checks of both built executables: the shipped i686 one cannot run on
this machine, so its format, imports and resources are checked here."""
import os
import unittest

import lvrig
from pe import PeFile

# DLLs that Windows maps from its KnownDLLs list (never searched for beside
# the program), and ntdll, which is always the system's. Anything else must
# be delay-loaded, after the program has restricted the DLL search.
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
              "oleaut32.dll", "msvcrt.dll", "ws2_32.dll", "comdlg32.dll", "shlwapi.dll", "imm32.dll",
              "rpcrt4.dll", "ntdll.dll"}


class BinariesTest(unittest.TestCase):
    def executables(self):
        i686 = os.environ.get("LUMIVANE_I686_EXE") or os.path.join(
            os.path.dirname(lvrig.BUILD), "i686", "InstallExe", "InstallPage.exe")
        return {"i686": i686, "x86_64": lvrig.INSTALLER}

    def test_formats(self):
        cases = [
            # target, PE32 magic, machine
            ("i686", True, PeFile.MACHINE_I386),
            ("x86_64", False, PeFile.MACHINE_AMD64),
        ]
        exes = self.executables()
        for target, pe32, machine in cases:
            with self.subTest(target=target):
                pe = PeFile(exes[target])
                self.assertEqual(pe.is_pe32, pe32)
                self.assertEqual(pe.machine, machine)
                self.assertEqual(pe.subsystem, PeFile.SUBSYSTEM_GUI)
                print("%s: %s, %d bytes" % (target, exes[target], os.path.getsize(exes[target])))

    def test_only_known_dlls_are_imported_statically(self):
        for target, path in self.executables().items():
            with self.subTest(target=target):
                pe = PeFile(path)
                static = set(pe.imported_dlls())
                self.assertTrue(static, "no import table found")
                self.assertEqual(static - KNOWN_DLLS, set(), "imported before any code can harden the search")
                delayed = set(pe.delay_imported_dlls())
                self.assertFalse(any(n.startswith(("libstdc++", "libgcc", "libwinpthread")) for n in static | delayed))

    def test_manifest_and_version_record(self):
        for target, path in self.executables().items():
            with self.subTest(target=target):
                data = open(path, "rb").read()
                self.assertIn(b'level="requireAdministrator"', data)
                self.assertIn(b'uiAccess="false"', data)
                self.assertIn(b"Microsoft.Windows.Common-Controls", data)
                self.assertNotIn(b"supportedOS", data)
                self.assertIn("InstallPage.exe".encode("utf-16-le"), data)
                self.assertIn("1.25.07.221".encode("utf-16-le"), data)


if __name__ == "__main__":
    unittest.main()
