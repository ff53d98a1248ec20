"""The demo package and the rig's desktop-shell stand-in, as the demo uses
them: the archive made by Info-ZIP zip, Ostramel.exe started from an
extracted copy under Wine and closed with a real X click, and
"lvprobe shell" taking and giving back the shell window."""
import os
import subprocess
import tempfile
import time
import unittest

import lvrig

DEMO = os.path.join(lvrig.BUILD, "demo")
PACKAGE = os.path.join(DEMO, "package.zip")
ENTRIES = {"Ostramel.exe", "uninst.exe", "readme.txt", "data/", "data/config.ini", "data/lang/",
           "data/lang/zh-CN.txt", "res/", "res/logo.png"}


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)


def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def log_lines(path):
    with open(path, encoding="utf-8") as f:
        return len(f.read().splitlines())


def ostramel_window():
    ids = xdotool("search", "--onlyvisible", "--name", "^Ostramel$").stdout.split()
    return ids[0] if len(ids) == 1 else None


class DemoPackageTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="lv-demo-")
        self.addCleanup(tmp.cleanup)
        # A folder name with a space and Chinese, as users' profile folders have.
        self.root = os.path.join(tmp.name, "安装 目录")
        os.makedirs(self.root)
        subprocess.run(["unzip", "-q", PACKAGE, "-d", self.root], check=True, timeout=60)

    def test_package_holds_the_programs_and_files(self):
        names = set(subprocess.run(["unzip", "-Z1", PACKAGE], check=True, capture_output=True,
                                   text=True).stdout.split())
        self.assertEqual(names, ENTRIES)
        for program in ("Ostramel.exe", "uninst.exe"):
            with open(os.path.join(DEMO, program), "rb") as built, \
                    open(os.path.join(self.root, program), "rb") as packed:
                self.assertEqual(built.read(), packed.read(), program)
        with open(os.path.join(self.root, "data", "lang", "zh-CN.txt"), encoding="utf-8") as f:
            self.assertIn("视频编辑器", f.read())

    def test_ostramel_logs_each_start_and_closes_on_its_button(self):
        exe = os.path.join(self.root, "Ostramel.exe")
        log = os.path.join(self.root, "ostramel-started.log")
        workdir = tempfile.mkdtemp(dir=os.path.dirname(self.root))
        for start in (1, 2):
            with self.subTest(start=start):
                proc = subprocess.Popen([lvrig.WINE, exe], cwd=workdir, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    # The log line is written before the window shows.
                    self.assertTrue(wait_for(lambda: os.path.exists(log) and log_lines(log) == start, 30),
                                    "start %d not logged" % start)
                    window = wait_for(ostramel_window, 30)
                    self.assertIsNotNone(window, "no Ostramel window")
                    with open(log, encoding="utf-8") as f:
                        lines = f.read().splitlines()
                    stamp, path, cwd = lines[-1].split("\t")
                    self.assertRegex(stamp, r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$")
                    self.assertEqual(path, lvrig.winpath(exe))
                    self.assertEqual(cwd, lvrig.winpath(workdir))
                    # The Close button: 96x30, 12 pixels inside the client
                    # area's bottom right corner.
                    geo = dict(l.split("=", 1) for l in xdotool("getwindowgeometry", "--shell", window).stdout.split())
                    x = int(geo["X"]) + int(geo["WIDTH"]) - 4 - 12 - 48
                    y = int(geo["Y"]) + int(geo["HEIGHT"]) - 4 - 12 - 15
                    xdotool("mousemove", "--sync", str(x), str(y))
                    time.sleep(0.2)
                    xdotool("click", "1")
                    self.assertEqual(proc.wait(timeout=20), 0)
                    self.assertTrue(wait_for(lambda: ostramel_window() is None, 10))
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()


class ShellStandInTest(unittest.TestCase):
    def test_takes_the_shell_window_and_gives_it_back(self):
        for round_ in (1, 2):
            with self.subTest(round=round_):
                with tempfile.TemporaryFile() as out:
                    shell = subprocess.Popen([lvrig.WINE, lvrig.PROBE, "shell"], stdin=subprocess.DEVNULL,
                                             stdout=out, stderr=subprocess.DEVNULL)
                    try:
                        self.assertTrue(wait_for(lambda: lvrig.mutex_exists("lvprobe.shell"), 30))
                        # The shell window is taken: a second stand-in is refused.
                        self.assertEqual(lvrig.probe("shell").returncode, 1)
                        self.assertEqual(lvrig.probe("shell-stop").returncode, 0)
                        self.assertEqual(shell.wait(timeout=20), 0)
                    finally:
                        if shell.poll() is None:
                            shell.kill()
                            shell.wait()
                    out.seek(0)
                    self.assertEqual(out.read(), b"")
                # Nothing left to stop; the next round shows the shell window
                # was given back.
                self.assertEqual(lvrig.probe("shell-stop").returncode, 1)


if __name__ == "__main__":
    unittest.main()
