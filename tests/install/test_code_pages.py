"""The registration steps on systems whose ANSI code page is not 936: each
case boots a prefix of its own as a Western (1252) or Korean (949) Windows
whose user's profile folder has a name outside ASCII, runs the shortcut and
Uninstall steps there, and checks with host tools that the links lie in the
real Desktop and Start-menu folders and that the Uninstall values name the
real install folder (reg export, read as UTF-16)."""
import os
import shutil
import subprocess
import tempfile
import unittest

import lvrig

PROBE = os.path.join(lvrig.BUILD, "tests", "install", "lv_registration_e2e.exe")
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen"
WINE = "/usr/lib/wine/wine64"


class CodePagePrefix:
    """A throw-away prefix whose Wine processes run as user `user` in locale
    `locale` (which gives the ANSI code page), with its own wineserver."""

    def __init__(self, locale, user):
        self.dir = tempfile.mkdtemp(prefix="lvcp-", dir=lvrig.BUILD)
        self.prefix = os.path.join(self.dir, "prefix")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, USER=user, LOGNAME=user, LC_ALL=locale,
                        HOME=os.path.join(self.dir, "home"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        os.makedirs(self.env["HOME"])
        subprocess.run([WINE, "wineboot", "-i"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=self.env, timeout=300)
        self.profile = os.path.join(self.prefix, "drive_c", "users", user)

    def run(self, *args):
        with tempfile.TemporaryFile() as out:
            r = subprocess.run([WINE, *args], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                               stderr=subprocess.DEVNULL, timeout=120)
            out.seek(0)
            return r.returncode, out.read()

    def unix_path(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        return os.path.join(self.prefix, "dosdevices", drive.lower() + ":", *[p for p in rest.split("\\") if p])

    def registry_values(self, key):
        """{name: data} of the text values of `key`, exported as UTF-16."""
        exported = os.path.join(self.dir, "export.reg")
        code, _ = self.run("reg", "export", key, "Z:" + exported.replace("/", "\\"), "/y")
        if code != 0:
            return None
        values = {}
        with open(exported, encoding="utf-16") as f:
            for line in f.read().splitlines():
                if line.startswith('"') and '"="' in line:
                    name, data = line[1:-1].split('"="', 1)
                    values[name] = data.replace("\\\\", "\\").replace('\\"', '"')
        return values

    def close(self):
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env, timeout=60)
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=self.env, timeout=60)
        shutil.rmtree(self.dir, ignore_errors=True)


class CodePageTest(unittest.TestCase):
    def test_shortcuts_and_uninstall_entry_name_the_real_folders(self):
        cases = [
            # locale (ANSI code page), user, whether the user's name fits the code page
            ("C.UTF-8", "José", True),       # 1252
            ("ko_KR.UTF-8", "한글", True),    # 949
            ("C.UTF-8", "한글", False),       # 1252 without Hangul
        ]
        for locale, user, fits in cases:
            with self.subTest(locale=locale, user=user):
                rig = CodePagePrefix(locale, user)
                self.addCleanup(rig.close)
                self.assertTrue(os.path.isdir(rig.profile), os.listdir(os.path.dirname(rig.profile)))
                install = "C:\\users\\%s\\AppData\\Roaming\\Corvalen\\" % user
                os.makedirs(rig.unix_path(install))

                code, out = rig.run(PROBE, "shortcuts", install, "64")
                self.assertEqual(code, 0)
                desktop, programs, _ = out.decode("utf-8").splitlines()
                # The real folders, whether the Shell Folders value could hold
                # the name or the known folder had to answer.
                self.assertEqual(desktop, "C:\\users\\%s\\Desktop" % user)
                self.assertEqual(programs, "C:\\users\\%s\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
                                 % user)
                for link in (desktop + "\\Lumivane.lnk", programs + "\\Lumivane\\Lumivane.lnk",
                             programs + "\\Lumivane\\卸载.lnk"):
                    self.assertTrue(os.path.isfile(rig.unix_path(link)), link)

                code, _ = rig.run(PROBE, "uninstall", install, "64")
                self.assertEqual(code, 0)
                values = rig.registry_values(UNINSTALL_KEY)
                self.assertIsNotNone(values, "no Uninstall entry")
                uninstall = values.get("UninstallString", "")
                if fits:
                    self.assertEqual(uninstall, '"%suninst.exe"' % install)
                    self.assertEqual(values.get("DisplayIcon"), install + "Ostramel.exe")
                else:
                    # Outside the code page: the short path, which names the
                    # same folder in ASCII.
                    self.assertTrue(uninstall.startswith('"C:\\users\\') and uninstall.endswith('uninst.exe"'),
                                    uninstall)
                    self.assertTrue(all(ord(c) < 0x80 for c in uninstall) and "?" not in uninstall, uninstall)


if __name__ == "__main__":
    unittest.main()
