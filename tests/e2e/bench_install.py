"""Benchmark, not a test: a whole installation of a package of about 200 MB
in about 2,000 files through the real window (download over loopback HTTPS,
extraction, registration), timed from the click on the install button to the
"succeed" event, with the installer process's peak memory before the click
and at the end. Prints figures only.

Run through bench_install.sh, which sets up a Wine rig:
    tests/e2e/bench_install.sh BUILD_DIR [RUNS]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import lvrig
import lvui

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
from bench_extract import make_payload  # noqa: E402


def installer_pid():
    out = subprocess.run(["pgrep", "-f", "InstallPage.exe"], capture_output=True, text=True).stdout.split()
    for pid in out:
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv0 = f.read().split(b"\0")[0]
        except OSError:
            continue
        if argv0.endswith(b"InstallPage.exe"):
            return pid
    return None


def peak_mb(pid):
    with open("/proc/%s/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main(runs):
    lvui.check_rig_serves_build()
    work = tempfile.mkdtemp(prefix="bench-install-")
    try:
        payload = os.path.join(work, "payload")
        make_payload(payload)
        package = os.path.join(work, "package.zip")
        subprocess.run(["zip", "-q", "-r", "-X", package, "."], cwd=payload, check=True)
        size = os.path.getsize(package)
        print("package: %.1f MB compressed, %d files" % (size / 2**20, sum(len(f) for _, _, f in os.walk(payload))))
        lvui.serve_package(package)
        for run in range(runs):
            target = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
            for root in [os.path.join(target, u, "AppData", "Roaming", "Corvalen") for u in os.listdir(target)]:
                shutil.rmtree(root, ignore_errors=True)
            lvui.clear_events()
            proc = lvrig.start(lvrig.INSTALLER)
            assert lvrig.wait_ui()
            lvui.origin()
            lvui.wait_for_event("inst")
            pid = installer_pid()
            idle = peak_mb(pid)
            start = time.monotonic()
            lvui.click(*lvui.INSTALL_PAGE0, settle=0)
            assert lvui.wait_for_event("succeed", timeout=900), "no succeed event"
            seconds = time.monotonic() - start
            peak = peak_mb(pid)
            print("run %d: %.1f s from the click to \"succeed\" (%.1f MB/s of package), "
                  "peak memory %.1f MB with the window open, %.1f MB at the end"
                  % (run + 1, seconds, size / 2**20 / seconds, idle, peak))
            lvui.click(*lvui.CLOSE_PAGE0)
            proc.wait(timeout=60)
    finally:
        lvui.serve_package(None)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 2)
