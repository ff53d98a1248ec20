"""Whole installations under Wine: the real installer window, driven with X
input, downloads the demo package (made with Info-ZIP zip) from the rig's
HTTPS server, and the result is checked with independent tools: Python's
zipfile, reg query, configparser, lnkinfo, and the product's own start log.
Also a download that never succeeds and a quit confirmed mid-download."""
import configparser
import glob
import hashlib
import os
import shutil
import struct
import tempfile
import time
import unittest
import zipfile

import lvrig
import lvui

PREFIX = os.environ["WINEPREFIX"]
PACKAGE = os.path.join(lvrig.BUILD, "demo", "package.zip")
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen"
USERS = os.path.join(PREFIX, "drive_c", "users")
# Files the installation adds beside the package's own.
ADDED = {"main.ini", "ostramel-started.log"}


def user_folder():
    names = [n for n in os.listdir(USERS) if n not in ("Public", "Default")]
    assert len(names) == 1, names
    return os.path.join(USERS, names[0])


def install_folder():
    return os.path.join(user_folder(), "AppData", "Roaming", "Corvalen")


def windows_path(path):
    rel = os.path.relpath(path, os.path.join(PREFIX, "drive_c"))
    return "C:\\" + rel.replace("/", "\\")


def links():
    """Every "Lumivane" and "卸载" link in the prefix's user folders."""
    # Wine links the user's Desktop, Documents and other folders to one host
    # folder: each file counts once.
    found = {}
    for root, _, files in os.walk(USERS, followlinks=True):
        for f in files:
            if f in ("Lumivane.lnk", "卸载.lnk"):
                path = os.path.join(root, f)
                found.setdefault(os.path.realpath(path), path)
    return sorted(found.values())


def clean_prefix():
    shutil.rmtree(install_folder(), ignore_errors=True)
    lvrig.run("reg", "delete", UNINSTALL_KEY, "/f")
    for link in links():
        os.remove(link)
    shutil.rmtree(os.path.join(user_folder(), "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                               "Programs", "Lumivane"), ignore_errors=True)


def starts_recorded(log, want):
    """The number of product starts in `log`, once it reaches `want` or
    after 20 s."""
    def count():
        with open(log, encoding="utf-8") as f:
            return len(f.read().splitlines())
    lvui.poll(lambda: count() == want, timeout=20, step=0.2)
    return count()


def end_products():
    """Ends every product the installations started (through its window's
    close, as its user would), so no window of theirs outlives the test."""
    ended = lvrig.probe("end", "Ostramel.exe", "20000")
    if ended.returncode != 0:
        raise AssertionError("a product process would not end")


class ShellStandIn:
    """The desktop shell the installer takes the user's token from."""

    def __init__(self):
        self.proc = lvrig.start(lvrig.PROBE, "shell")
        end = time.monotonic() + 30
        while not lvrig.mutex_exists("lvprobe.shell"):
            assert time.monotonic() < end, "the shell stand-in did not start"
            time.sleep(0.2)

    def stop(self):
        lvrig.probe("shell-stop")
        self.proc.wait(timeout=30)


class FullInstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lvui.check_rig_serves_build()

    def setUp(self):
        clean_prefix()
        lvui.set_download_options("")
        lvui.clear_events()
        self.shell = ShellStandIn()
        self.addCleanup(self.shell.stop)
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            lvrig.quit_program(self.proc)
        lvui.set_download_options("")
        lvui.set_flow_delay()
        end_products()

    def start_installer(self, exe=lvrig.INSTALLER):
        self.proc = lvrig.start(exe)
        self.assertTrue(lvrig.wait_ui(os.path.basename(exe)))
        lvui.origin()
        self.assertIsNotNone(lvui.wait_for_event("inst", timeout=20))

    def quit_and_wait(self):
        """Asks to close (Alt+F4), confirms in the prompt and waits for the
        process, which must end with code 0; returns the seconds it took."""
        lvui.key("alt+F4")
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        lvui.click(*lvui.PROMPT_OK, class_name=lvui.PROMPT_CLASS)
        confirmed = time.monotonic()
        self.assertEqual(self.proc.wait(timeout=60), 0)
        took = time.monotonic() - confirmed
        print("the process ended %.1f s after the quit was confirmed" % took)
        return took

    def start_whole_installation(self):
        """Serves the package, makes the all-users desktop folder that a
        shortcut goes into when it exists, and starts the installer; returns
        that folder."""
        lvui.serve_package(PACKAGE)
        shared = os.path.join(USERS, "Public", "Desktop", "常用软件")
        os.makedirs(shared, exist_ok=True)
        self.addCleanup(shutil.rmtree, shared, True)
        self.start_installer()
        return shared

    def test_whole_installation(self):
        shared = self.start_whole_installation()
        started = time.monotonic()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("succeed", timeout=180), "no succeed event")
        print("download, extraction and registration took %.1f s" % (time.monotonic() - started))
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])
        self.assert_installed(shared)

        # The finished page: a close now ends the installer without asking.
        lvui.click(*lvui.CLOSE_PAGE0)
        self.assertEqual(self.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])

    def test_whole_installation_with_the_keyboard_alone(self):
        shared = self.start_whole_installation()
        # Tab to the consent box (past the close button and "立即安装"),
        # Space unticks and ticks it, Shift+Tab back to "立即安装", Enter.
        lvui.key("Tab", "Tab", "Tab")
        lvui.key("space")
        self.assertEqual(lvui.page_reader().consent_box(lvui.content()), "not ticked")
        lvui.key("space")
        self.assertEqual(lvui.page_reader().consent_box(lvui.content()), "ticked")
        lvui.key("shift+Tab", "Return")
        self.assertIsNotNone(lvui.wait_for_event("succeed", timeout=180), "no succeed event")
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])
        self.assert_installed(shared)

        # The product the job started took the keyboard. Without a window
        # manager there is no Alt+Tab: a click on the installer's background,
        # which does nothing else, gives it back. Enter with nothing focused
        # is then "安装完成": it starts the product and ends the installer.
        self.assertTrue(lvui.wait_page(lvui.PAGE_FINISHED), "not the finished page")
        lvui.click(300, 380)
        lvui.key("Return", settle=0)
        self.assertEqual(self.proc.wait(timeout=30), 0)
        log = os.path.join(install_folder(), "ostramel-started.log")
        self.assertEqual(starts_recorded(log, 2), 2, "安装完成 starts the product once more")
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])

    def assert_installed(self, shared):
        """What a successful installation leaves: the package's files, the
        Uninstall entry, main.ini, four shortcuts (one in the existing
        `shared` folder) and the product started once by the job."""
        folder = install_folder()
        base = windows_path(folder) + "\\"
        # The files: exactly the archive's, with the archive's contents.
        with zipfile.ZipFile(PACKAGE) as z:
            expected = {i.filename.rstrip("/") for i in z.infolist()}
            on_disk = set()
            for root, dirs, files in os.walk(folder):
                for n in dirs + files:
                    on_disk.add(os.path.relpath(os.path.join(root, n), folder))
            self.assertEqual(on_disk - ADDED, expected)
            for info in z.infolist():
                if not info.is_dir():
                    with open(os.path.join(folder, info.filename), "rb") as f:
                        self.assertEqual(f.read(), z.read(info), info.filename)
        self.assertIn("Ostramel.exe", expected)
        # The downloaded archive is gone from the temporary folder.
        self.assertEqual(glob.glob(os.path.join(USERS, "**", "Corvalen.zip"), recursive=True), [])

        # The Uninstall entry: five text values.
        values = lvrig.reg_values(UNINSTALL_KEY)
        self.assertIsNotNone(values, "no Uninstall entry")
        self.assertEqual(len(values), 5, values)
        self.assertTrue(all(t == "REG_SZ" for t, _ in values.values()))
        by_name = {n: d for n, (_, d) in values.items()}
        self.assertEqual(by_name.get("DisplayName"), "Lumivane")
        self.assertEqual(by_name.get("UninstallString"), '"%suninst.exe"' % base)

        # main.ini: two sections, nine keys, read as code page 936.
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        with open(os.path.join(folder, "main.ini"), encoding="gbk") as f:
            ini.read_file(f)
        self.assertEqual(len(ini.sections()), 2)
        self.assertEqual(sum(len(ini[s]) for s in ini.sections()), 9)

        # The shortcuts: desktop, Start menu (program and uninstaller) and the
        # shared folder that already existed.
        found = links()
        self.assertEqual(len(found), 4, found)
        for link in found:
            with self.subTest(link=link):
                target, work = lvrig.lnk(link)
                want = "uninst.exe" if link.endswith("卸载.lnk") else "Ostramel.exe"
                self.assertEqual(target, base + want)
                self.assertEqual(work, base.rstrip("\\"))
        self.assertTrue(any(l.startswith(shared) for l in found))

        # The job started the product once, as the desktop user.
        log = os.path.join(folder, "ostramel-started.log")
        end = time.monotonic() + 20
        while not os.path.exists(log) and time.monotonic() < end:
            time.sleep(0.2)
        with open(log, encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 1)

    def install_through_the_window(self):
        """One installation: start, click install, wait for "succeed"."""
        lvui.clear_events()
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("succeed", timeout=180), "no succeed event")

    def first_installation(self):
        """The demo package installed through the window, which is closed
        again; returns the install folder and the product's start log."""
        lvui.serve_package(PACKAGE)
        self.install_through_the_window()
        lvui.click(*lvui.CLOSE_PAGE0)
        self.assertEqual(self.proc.wait(timeout=30), 0)
        folder = install_folder()
        return folder, os.path.join(folder, "ostramel-started.log")

    def test_second_installation_over_the_running_product(self):
        for f in glob.glob(os.path.join(USERS, "**", "*.del"), recursive=True):
            os.remove(f)
        folder, log = self.first_installation()
        with open(os.path.join(folder, "main.ini"), encoding="gbk") as f:
            first_ini = f.read()

        # The first job's Ostramel.exe still runs from the install folder: its
        # file cannot be overwritten and is moved aside instead.
        self.install_through_the_window()
        self.assertEqual(starts_recorded(log, 2), 2, "each job starts the product once")
        with zipfile.ZipFile(PACKAGE) as z, open(os.path.join(folder, "Ostramel.exe"), "rb") as f:
            new = z.read("Ostramel.exe")
            self.assertEqual(f.read(), new)
        aside = glob.glob(os.path.join(USERS, "**", "*.del"), recursive=True)
        self.assertEqual(len(aside), 1, aside)
        # In the folder the installer made for this run, not loose in the
        # temporary folder where anyone could have prepared the name.
        self.assertTrue(os.path.basename(os.path.dirname(aside[0])).startswith("lvpackage."), aside[0])
        with open(aside[0], "rb") as f:
            self.assertEqual(f.read(), new)
        pending = lvrig.run("reg", "query", r"HKLM\System\CurrentControlSet\Control\Session Manager",
                            "/v", "PendingFileRenameOperations").stdout.decode("utf-8", "replace")
        self.assertIn(os.path.basename(aside[0]), pending)
        with open(os.path.join(folder, "main.ini"), encoding="gbk") as f:
            self.assertNotEqual(f.read(), first_ini, "the install record is written again")
        # Alt+F4 on the finished page ends the installer without asking. The
        # product's new window has the focus; a click on the installer's
        # background gives it back.
        lvui.click(300, 380)
        lvui.key("alt+F4")
        self.assertEqual(self.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])

    def test_download_that_never_succeeds(self):
        lvui.serve_package(None)
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("error", timeout=120))
        # The user is told, instead of watching a bar that never moves.
        notice = lvui.wait_windows(lvui.PROMPT_CLASS, 1)
        self.assertEqual(len(notice), 1)
        picture = lvui.content(lvui.PROMPT_CLASS, (360, 180))
        picture.save(os.path.join(lvrig.BUILD, "failure-notice.png"))
        lvui.click(*lvui.NOTICE_OK, class_name=lvui.PROMPT_CLASS)
        self.assertEqual(lvui.wait_windows(lvui.PROMPT_CLASS, 0), [])
        # Nothing was installed, and leaving still asks.
        self.assertIsNone(lvrig.reg_values(UNINSTALL_KEY))
        lvui.key("alt+F4")
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        lvui.click(*lvui.PROMPT_OK, class_name=lvui.PROMPT_CLASS)
        self.assertEqual(self.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "install", "error", "iclose"])

    def assert_failure_notice(self, picture_name):
        """The failure notice is up (its picture saved), and nothing more than
        the one "error" arrives."""
        self.assertIsNotNone(lvui.wait_for_event("error", timeout=120))
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        time.sleep(1)
        lvui.content(lvui.PROMPT_CLASS, (360, 180)).save(os.path.join(lvrig.BUILD, picture_name))
        self.assertEqual(lvui.nodes(), ["inst", "install", "error"])

    def test_downloads_that_are_not_the_package(self):
        busy = os.path.join(lvrig.BUILD, "busy-page.html")
        with open(busy, "w") as f:
            f.write("<html><head><title>503</title></head><body>%s服务器繁忙，请稍后再试</body></html>" % (" " * 4000))
        cases = (("a busy page sent with status 200", busy, ""),
                 ("a body cut short, without Content-Length", PACKAGE, "cut=20000"))
        for what, package, options in cases:
            with self.subTest(what):
                clean_prefix()
                lvui.clear_events()
                lvui.serve_package(package)
                lvui.set_download_options(options)
                self.start_installer()
                lvui.click(*lvui.INSTALL_PAGE0)
                self.assert_failure_notice("download-notice.png")
                # Nothing installed, registered or started, and no archive left.
                self.assertEqual(os.listdir(install_folder()), [])
                self.assertIsNone(lvrig.reg_values(UNINSTALL_KEY))
                self.assertEqual(links(), [])
                self.assertEqual(glob.glob(os.path.join(USERS, "**", "Corvalen.zip"), recursive=True), [])
                self.assertEqual(lvrig.quit_program(self.proc), 0)

    def test_a_broken_package_leaves_the_earlier_installation(self):
        folder, log = self.first_installation()
        end = time.monotonic() + 20
        while not os.path.exists(log) and time.monotonic() < end:
            time.sleep(0.2)
        end_products()

        def state():
            files = {}
            for root, dirs, names in os.walk(folder):
                for n in dirs + names:
                    path = os.path.join(root, n)
                    rel = os.path.relpath(path, folder)
                    if os.path.isdir(path):
                        files[rel] = None
                    else:
                        with open(path, "rb") as f:
                            files[rel] = (f.read(), os.stat(path).st_mtime_ns)
            return files, lvrig.reg_values(UNINSTALL_KEY), links()

        before = state()
        # The same package with one byte of its largest file's data changed:
        # its CRC no longer matches.
        broken = os.path.join(lvrig.BUILD, "broken-package.zip")
        shutil.copyfile(PACKAGE, broken)
        with zipfile.ZipFile(broken) as z:
            info = max(z.infolist(), key=lambda i: i.compress_size)
        with open(broken, "r+b") as f:
            f.seek(info.header_offset + 26)
            name_length, extra_length = struct.unpack("<HH", f.read(4))
            at = info.header_offset + 30 + name_length + extra_length + info.compress_size // 2
            f.seek(at)
            byte = f.read(1)[0]
            f.seek(at)
            f.write(bytes([byte ^ 0xFF]))
        lvui.serve_package(broken)
        lvui.clear_events()
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assert_failure_notice("install-failed-notice.png")
        self.assertEqual(state(), before, "the earlier installation is byte for byte as it was")
        with open(log, encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 1, "the product was not started again")
        self.assertEqual(glob.glob(os.path.join(USERS, "**", "Corvalen.zip"), recursive=True), [])
        self.assertEqual(lvrig.quit_program(self.proc), 0)

    def test_a_link_at_the_install_folder_fails_safely(self):
        # Planted by a program of the same user before the elevated installer
        # runs: the roaming install folder is a link to a folder elsewhere.
        outside = tempfile.mkdtemp(prefix="lvoutside-", dir=lvrig.BUILD)
        self.addCleanup(shutil.rmtree, outside, True)
        with open(os.path.join(outside, "Ostramel.exe"), "wb") as f:
            f.write(b"someone else's program")
        folder = install_folder()
        shutil.rmtree(folder, ignore_errors=True)
        os.symlink(outside, folder)
        self.addCleanup(os.remove, folder)
        before = sorted(os.listdir(outside))
        lvui.serve_package(PACKAGE)
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assert_failure_notice("link-notice.png")
        self.assertEqual(sorted(os.listdir(outside)), before, "nothing was written through the link")
        with open(os.path.join(outside, "Ostramel.exe"), "rb") as f:
            self.assertEqual(f.read(), b"someone else's program")
        self.assertIsNone(lvrig.reg_values(UNINSTALL_KEY))
        self.assertEqual(links(), [])
        self.assertEqual(lvrig.quit_program(self.proc), 0)

    def test_finished_page_ends_without_asking(self):
        # "succeed" is answered 6 s late: the job is still waiting for it
        # when the finished page appears and the user leaves.
        lvui.serve_package(PACKAGE)
        lvui.set_flow_delay("succeed", 6)
        for how in ("close button", "alt+F4", "安装完成"):
            with self.subTest(how):
                end_products()
                lvui.clear_events()
                self.start_installer()
                try:
                    self.leave_the_finished_page(how)
                finally:
                    if self.proc.poll() is None:
                        lvrig.quit_program(self.proc)

    def leave_the_finished_page(self, how):
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("succeed", timeout=180), "no succeed event")
        self.assertTrue(lvui.wait_page(3, timeout=20), "no finished page")
        lvui.raise_installer()
        if how == "close button":
            lvui.click(*lvui.CLOSE_PAGE0, settle=0)
        elif how == "alt+F4":
            lvui.click(300, 380, settle=0)
            lvui.key("alt+F4", settle=0)
        else:
            lvui.click(*lvui.FINISH, settle=0)
            # The window goes at once, while the process still waits.
            self.assertEqual(lvui.wait_windows(lvui.INSTALLER_CLASS, 0, timeout=3), [])
            self.assertIsNone(self.proc.poll())
        time.sleep(1)
        self.assertEqual(lvui.windows(lvui.PROMPT_CLASS), [], "no quit question after success")
        self.assertEqual(self.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "install", "succeed"])

    def test_quit_confirmed_during_the_download(self):
        lvui.serve_package(PACKAGE)
        # About 1 KB a second: the download would take most of a minute.
        lvui.set_download_options("trickle=512&interval=500")
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("install", timeout=20))
        time.sleep(2)
        self.assertLess(self.quit_and_wait(), 20)
        self.assertEqual(lvui.nodes(), ["inst", "install", "iclose"])
        self.assertIsNone(lvrig.reg_values(UNINSTALL_KEY), "nothing may be registered")
        self.assertEqual(links(), [])

    def test_channel_fields_with_url_characters_arrive_whole(self):
        # A name as a browser or a download site may leave it: the channel
        # fields hold URL delimiters, an escape, Chinese and spaces.
        pos, bdvid = "a#b&c+d%41 中文", "x y+z&%"
        renamed = os.path.join(os.path.dirname(lvrig.INSTALLER), "Setup_%s_%s.exe" % (pos, bdvid))
        shutil.copyfile(lvrig.INSTALLER, renamed)
        self.addCleanup(os.remove, renamed)
        received = lambda text: text.encode("gbk").decode("latin-1")  # the rig's code page, one char a byte
        salt = lvrig.build_salt()

        # A download that never succeeds ("error"), then quitting ("iclose") ...
        lvui.serve_package(None)
        self.start_installer(renamed)
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("error", timeout=120))
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        lvui.click(*lvui.NOTICE_OK, class_name=lvui.PROMPT_CLASS)
        self.assertEqual(lvui.wait_windows(lvui.PROMPT_CLASS, 0), [])
        self.quit_and_wait()
        first = lvui.events()
        self.assertEqual([e["node"] for e in first], ["inst", "install", "error", "iclose"])
        # ... and an installation that succeeds: all five events.
        lvui.clear_events()
        lvui.serve_package(PACKAGE)
        self.start_installer(renamed)
        lvui.click(*lvui.INSTALL_PAGE0)
        self.assertIsNotNone(lvui.wait_for_event("succeed", timeout=180), "no succeed event")
        lvui.click(*lvui.CLOSE_PAGE0)
        self.assertEqual(self.proc.wait(timeout=30), 0)

        second = lvui.events()
        self.assertEqual([e["node"] for e in second], ["inst", "install", "succeed"])
        for e in first + second:
            with self.subTest(node=e["node"]):
                self.assertEqual(e["pos"], received(pos))
                self.assertEqual(e["bdvid"], received(bdvid))
                signed = (e["appid"] + e["mac"] + e["node"] + e["time"] + salt).encode("ascii")
                self.assertEqual(e["sign"], hashlib.md5(signed).hexdigest())
        # The record of the installation names the installer as it was named.
        ini = configparser.ConfigParser(interpolation=None)
        with open(os.path.join(install_folder(), "main.ini"), encoding="gbk") as f:
            ini.read_file(f)
        self.assertEqual(ini["info"]["setup"], "Setup_%s_%s" % (pos, bdvid))

    def test_a_statistics_server_that_never_answers_holds_up_nothing(self):
        lvui.serve_package(PACKAGE)
        lvui.set_download_options("trickle=512&interval=500")
        # "install" arrives but is never answered; what follows it waits.
        lvui.set_flow_delay("install", 900)
        self.start_installer()
        lvui.click(*lvui.INSTALL_PAGE0)
        # The window answers at once: the progress page, then the prompt.
        self.assertTrue(lvui.wait_page(2, timeout=10), "no progress page while the server is silent")
        self.assertIsNotNone(lvui.wait_for_event("install", timeout=20))
        # The queued "iclose" gets a short while, not the server's 30 s;
        # the request still running when the process ends does not crash it.
        self.assertLess(self.quit_and_wait(), 15)
        self.assertEqual(lvui.nodes(), ["inst", "install"])
        self.assertIsNone(lvrig.reg_values(UNINSTALL_KEY), "nothing may be registered")


if __name__ == "__main__":
    unittest.main()
