"""Driving Windows programs in the rig's Wine prefix from Python tests.

scripts/test.sh sets the rig up and exports its environment; ctest adds
LUMIVANE_BUILD and LUMIVANE_SOURCE.
"""
import os
import re
import subprocess
import tempfile
import time

BUILD = os.environ["LUMIVANE_BUILD"]
SOURCE = os.environ.get("LUMIVANE_SOURCE", "")
WINE = os.environ["LUMIVANE_WINE"]
PROBE = os.path.join(BUILD, "tests", "helpers", "lvprobe.exe")
DLLSEARCH_PROBE = os.path.join(BUILD, "tests", "helpers", "dllsearch_probe.exe")
DELAYLOAD_PROBE = os.path.join(BUILD, "tests", "helpers", "delayload_probe.exe")
PLANTED_DIR = os.path.join(BUILD, "tests", "planted")
INSTALLER = os.path.join(BUILD, "InstallExe", "InstallPage.exe")
INSTALLER_NAME = "InstallPage.exe"


def build_salt():
    """The statistics salt the build was made with."""
    with open(os.path.join(BUILD, "generated", "product", "BuildSettings.h"), encoding="utf-8") as f:
        return re.search(r'#define LUMIVANE_STATS_SALT "(.*)"', f.read()).group(1)


def winpath(path):
    """The Wine (Z:) path of a Unix path."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


# Output goes to files, never to pipes: a Windows program's first window can
# make Wine start the desktop process (explorer.exe), which inherits the
# standard handles and never exits, so a pipe would never reach its end.
def start(exe, *args, env=None):
    """Starts a Windows program; returns the Popen of its Wine process."""
    return subprocess.Popen([WINE, exe, *args], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run(exe, *args, env=None, timeout=120):
    """Runs a Windows program to its end; stdout and stderr come back as bytes."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.run([WINE, exe, *args], env=env, stdin=subprocess.DEVNULL,
                              stdout=out, stderr=err, timeout=timeout)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(proc.args, proc.returncode, out.read(), err.read())


def probe(*args, timeout=120):
    return run(PROBE, *args, timeout=timeout)


def wait_ui(exe_name=INSTALLER_NAME, timeout_ms=30000):
    """True once the program's UI loop is running."""
    return probe("wait-ui", exe_name, str(timeout_ms)).returncode == 0


def quit_program(proc, exe_name=INSTALLER_NAME, timeout=60):
    """Posts WM_QUIT to the program's UI thread and returns its exit code."""
    r = probe("post-quit", exe_name)
    if r.returncode != 0:
        proc.kill()
        raise AssertionError("no UI loop of %s to quit" % exe_name)
    return proc.wait(timeout=timeout)


def reg_values(key):
    """{name: (type, data)} of a registry key of the prefix, as reg query
    lists it; None when the key does not exist."""
    r = run("reg", "query", key)
    if r.returncode != 0:
        return None
    values = {}
    for line in r.stdout.decode("gbk").splitlines():
        m = re.match(r"^\s{4}(\S.*?)\s{4}(REG_\w+)\s{4}(.*)$", line)
        if m:
            values[m.group(1)] = (m.group(2), m.group(3))
    return values


def lnk(path):
    """Target and working folder of a .lnk file, as Debian's lnkinfo reads them."""
    out = subprocess.run(["lnkinfo", path], capture_output=True, check=True, text=True).stdout
    fields = {}
    for line in out.splitlines():
        m = re.match(r"^\s+(Local path|Working directory)\s*:\s*(.*)$", line)
        if m:
            fields[m.group(1)] = m.group(2)
    return fields.get("Local path"), fields.get("Working directory")


def mutex_exists(name):
    return probe("mutex-exists", name).returncode == 0


class Stopwatch:
    def __enter__(self):
        self.start = time.monotonic()
        return self

    def __exit__(self, *exc):
        self.seconds = time.monotonic() - self.start
