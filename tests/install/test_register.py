"""The registration steps checked with independent tools: the Uninstall entry
with reg query, main.ini with configparser (code page 936), the shortcuts with
lnkinfo. lv_registration_e2e.exe runs each step in the rig's prefix."""
import configparser
import os
import shutil
import unittest

import lvrig

PROBE = os.path.join(lvrig.BUILD, "tests", "install", "lv_registration_e2e.exe")
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen"
PREFIX = os.environ["WINEPREFIX"]


def step(*args):
    r = lvrig.run(PROBE, *args)
    if r.returncode != 0:
        raise AssertionError("lv_registration_e2e %s failed (%d): %s" % (args[0], r.returncode, r.stderr[-2000:]))
    return r.stdout.decode("utf-8")


def unix_path(windows_path):
    """The host path of a path in the prefix (any drive of dosdevices)."""
    drive, rest = windows_path.split(":", 1)
    return os.path.join(PREFIX, "dosdevices", drive.lower() + ":", *[p for p in rest.split("\\") if p])


class UninstallEntryTest(unittest.TestCase):
    def tearDown(self):
        lvrig.run("reg", "delete", UNINSTALL_KEY, "/f")

    def test_five_values_and_a_second_install_elsewhere(self):
        # A value of an earlier version that is not among the five stays.
        lvrig.run("reg", "add", UNINSTALL_KEY, "/v", "InstallLocation", "/d", "C:\\old\\", "/f")
        for folder in ("C:\\Program Files\\Lumivane Test\\", "C:\\用户\\视频 编辑\\"):
            with self.subTest(folder=folder):
                step("uninstall", folder, "64")
                self.assertEqual(lvrig.reg_values(UNINSTALL_KEY), {
                    "DisplayName": ("REG_SZ", "Lumivane"),
                    "UninstallString": ("REG_SZ", '"%suninst.exe"' % folder),
                    "DisplayIcon": ("REG_SZ", folder + "Ostramel.exe"),
                    "DisplayVersion": ("REG_SZ", "2024.102.1708.20"),
                    "Publisher": ("REG_SZ", "Quenmarsh"),
                    "InstallLocation": ("REG_SZ", "C:\\old\\"),
                })


class InstallRecordTest(unittest.TestCase):
    ORDER = [("info", ["instdt", "setup", "packdt", "bdvid"]), ("uinfo", ["mid", "pos", "os", "ver", "app"])]

    def setUp(self):
        self.folder = os.path.join(PREFIX, "drive_c", "lvrecord %d" % os.getpid())
        os.makedirs(self.folder, exist_ok=True)
        self.ini = os.path.join(self.folder, "main.ini")
        self.win_folder = "C:\\lvrecord %d\\" % os.getpid()

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def parse(self):
        with open(self.ini, "rb") as f:
            raw = f.read()
        self.assertFalse(raw.startswith(b"\xff\xfe"), "main.ini must be ANSI, not UTF-16")
        parser = configparser.ConfigParser(interpolation=None)
        parser.read_string(raw.decode("cp936"))
        return parser

    def test_two_sections_nine_keys_in_order(self):
        step("record", self.win_folder, "视频安装_Web_Ch01", "1.25.7.221", "ch01", "0123456789abcdef0123456789abcdef",
             "web", "win10", "zelqa")
        ini = self.parse()
        self.assertEqual([(s, list(ini[s])) for s in ini.sections()], self.ORDER)
        self.assertRegex(ini["info"]["InstDt"], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \d{3}$")
        self.assertEqual(dict(ini["info"]), {"instdt": ini["info"]["InstDt"], "setup": "视频安装_Web_Ch01",
                                             "packdt": "1.25.7.221", "bdvid": "ch01"})
        self.assertEqual(dict(ini["uinfo"]), {"mid": "0123456789abcdef0123456789abcdef", "pos": "web",
                                              "os": "win10", "ver": "1.25.7.221", "app": "zelqa"})

    def test_second_write_updates_in_place_and_keeps_foreign_keys(self):
        step("record", self.win_folder, "Setup", "1.0.0.1", "empty", "a" * 32, "empty", "win7", "zelqa")
        with open(self.ini, "rb") as f:
            text = f.read().decode("cp936")
        # Keys of someone else, in both sections and in a section of its own.
        text = text.replace("[uinfo]", "theme=暗色\r\n[uinfo]").replace("[info]", "[info]\r\nlang=zh")
        text += "[other]\r\nx=1\r\n"
        with open(self.ini, "wb") as f:
            f.write(text.encode("cp936"))

        step("record", self.win_folder, "Setup_b_c", "2.0.0.2", "c", "b" * 32, "b", "win11", "zelqa")
        ini = self.parse()
        self.assertEqual(ini.sections(), ["info", "uinfo", "other"])
        self.assertEqual(list(ini["info"]), ["lang", "instdt", "setup", "packdt", "bdvid", "theme"])
        self.assertEqual(list(ini["uinfo"]), self.ORDER[1][1])
        self.assertEqual((ini["info"]["setup"], ini["info"]["theme"], ini["uinfo"]["os"], ini["other"]["x"]),
                         ("Setup_b_c", "暗色", "win11", "1"))

    def test_empty_field_is_an_empty_value(self):
        step("record", self.win_folder, "Setup", "", "empty", "a" * 32, "", "win10", "zelqa")
        with open(self.ini, "rb") as f:
            lines = f.read().decode("cp936").splitlines()
        self.assertIn("packdt=", lines)
        self.assertIn("pos=", lines)


class ShortcutsTest(unittest.TestCase):
    def setUp(self):
        self.install = "C:\\lvlinks %d\\Corvalen\\" % os.getpid()
        self.made = []

    def tearDown(self):
        for path in self.made:
            shutil.rmtree(path, ignore_errors=True)

    def run_step(self):
        desktop, programs, common = step("shortcuts", self.install, "64").splitlines()
        self.made += [os.path.join(unix_path(programs), "Lumivane"), os.path.join(unix_path(desktop), "Lumivane.lnk")]
        return desktop, programs, common

    def check_links(self, links):
        folder = self.install.rstrip("\\")
        for link, target in links:
            with self.subTest(link=link):
                self.assertEqual(lvrig.lnk(unix_path(link)), (target, folder))

    def expected(self, desktop, programs):
        exe, uninst = self.install + "Ostramel.exe", self.install + "uninst.exe"
        return [(desktop + "\\Lumivane.lnk", exe), (programs + "\\Lumivane\\Lumivane.lnk", exe),
                (programs + "\\Lumivane\\卸载.lnk", uninst)]

    def test_three_links_then_four_with_the_shared_folder(self):
        desktop, programs, common = self.run_step()
        self.assertTrue(desktop.startswith("C:\\") and programs.startswith("C:\\") and common.startswith("C:\\"),
                        (desktop, programs, common))
        self.check_links(self.expected(desktop, programs))
        self.assertEqual(sorted(os.listdir(os.path.join(unix_path(programs), "Lumivane"))), ["Lumivane.lnk", "卸载.lnk"])
        shared = os.path.join(unix_path(common), "常用软件")
        self.assertFalse(os.path.exists(shared), "the shared folder is never created")

        os.makedirs(shared)
        self.made.append(shared)
        self.run_step()
        self.check_links(self.expected(desktop, programs) + [(common + "\\常用软件\\Lumivane.lnk", self.install + "Ostramel.exe")])
        self.assertEqual(os.listdir(shared), ["Lumivane.lnk"])
        self.assertEqual([n for n in os.listdir(unix_path(desktop)) if n.startswith("Lumivane")], ["Lumivane.lnk"])


if __name__ == "__main__":
    unittest.main()
