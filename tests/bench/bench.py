"""Benchmark, not a test: the installer beside the floors it is measured
against, in one Wine prefix with a warm wineserver, each measure taken
alternately from the installer and its floor. Prints one table of
min / median / max and the ratio of the medians, with the goal beside each
figure; a missed goal is reported, never a failure.

  a  start to visible window: InstallPage.exe vs lv_floor_probe.exe (a
     layered window with GDI+ text and msftedit.dll loaded), both started
     and watched from inside Wine by lv_window_watch.exe.
  b  peak memory (VmHWM of the Wine process): window open, and at the end
     of a whole installation, vs the probe with its window open.
  c  click on "立即安装" to the "succeed" event at the server, 2,000 files
     (~210 MB, ~150 MB zipped) over loopback HTTPS, vs a bare libcurl
     download (lv_floor_download.exe) plus minizip's miniunz.exe on the same
     archive. The archive is kept in BUILD/rig-bench/work between runs.
  d  with a statistics server that never answers: click to progress page
     (read from the screen), click to the package request at the server,
     and the UI thread's longest round trip meanwhile.
  e  UI thread round trips (lv_ui_ping.exe, every 10 ms) during the whole
     installations of c.
  f  with a statistics server that never answers: "确定" on the quit prompt
     during the download to the process gone.
  g  size of the shipped i686 InstallPage.exe vs 6 MiB.

Run through bench.sh, which sets up the Wine rig:
    tests/bench/bench.sh BUILD_DIR [RUNS]
"""
import hashlib
import inspect
import json
import math
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time
import zipfile

from PIL import ImageGrab

import lvrig
import lvui

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "install"))
from bench_extract import make_payload  # noqa: E402

TOOLS = os.path.join(lvrig.BUILD, "tests", "bench")
WATCH = os.path.join(TOOLS, "lv_window_watch.exe")
PING = os.path.join(TOOLS, "lv_ui_ping.exe")
PROBE = os.path.join(TOOLS, "lv_floor_probe.exe")
FLOOR_DOWNLOAD = os.path.join(TOOLS, "lv_floor_download.exe")
MINIUNZ = os.path.join(TOOLS, "miniunz.exe")
PROBE_CLASS = "lvFloorProbe"
PACKAGE_PATH = "/dl/zelqa/package.zip"
PREFIX = os.environ["WINEPREFIX"]
USERS = os.path.join(PREFIX, "drive_c", "users")
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen"
FLOOR_DIR = os.path.join(PREFIX, "drive_c", "lvbench")
WORK = os.path.join(lvrig.BUILD, "rig-bench", "work")
# How long the statistics server holds back an answer it "never" gives:
# far longer than any client of it waits.
NEVER = 900
I686_LIMIT = 6 * 2**20
# Time limits of the waits in one run; a run that hits one is reported as
# timed out and the next run starts from a clean slate.
INSTALL_TIMEOUT = 300
WINDOW_TIMEOUT = 60
EXIT_TIMEOUT = 60
REQUEST_TIMEOUT = 120
PAGE_TIMEOUT = 60
# A UI round trip longer than this is a frozen frame: the page change it
# would hold up is allowed no more.
FROZEN_MS = 100
# Processes of ours that a failed run may leave behind.
PROGRAM_NAMES = ("InstallPage.exe", "lv_floor_probe.exe", "lv_ui_ping.exe", "lv_window_watch.exe",
                 "lv_floor_download.exe", "miniunz.exe")


class RunFailed(Exception):
    """A run could not be measured: what it waited for in vain, or what went
    wrong."""


# Whatever ends one run unmeasured; the next run starts from a clean slate.
# (lvui's helpers assert when a window does not come; a server or a Wine
# program that does not answer in time raises the others.)
RUN_FAILURES = (RunFailed, AssertionError, subprocess.TimeoutExpired, OSError, ValueError)


def wait_until(condition, timeout, what, step=0.01):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise RunFailed("timed out waiting for " + what)
        time.sleep(step)


# --- processes of this prefix ------------------------------------------------

def wine_pids(name):
    """Host pids of the Wine processes of this prefix whose program is `name`.
    Only this prefix: other rigs may run the same programs on this machine."""
    want = os.environb[b"WINEPREFIX"]
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv0 = f.read().split(b"\0")[0]
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if argv0.lower().endswith(name.lower().encode()) and b"WINEPREFIX=" + want in environ:
            found.append(int(pid))
    return found


def alive(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            return not any(line.startswith("State:") and "Z" in line.split()[1] for line in f)
    except OSError:
        return False


def peak_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RunFailed("no VmHWM for process %d" % pid)


def print_memory_map(pid, label, top=18):
    """With LUMIVANE_BENCH_MEMORY_MAP=1: where the process's resident memory
    lies, by mapping (anonymous memory, heap, each DLL and file), largest
    first. For finding what a peak is made of; printed once per label."""
    if os.environ.get("LUMIVANE_BENCH_MEMORY_MAP") != "1" or label in print_memory_map.done:
        return
    print_memory_map.done.add(label)
    sizes = {}
    name = None
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                parts = line.split(None, 5)
                if "-" in parts[0] and len(parts) >= 5 and ":" in parts[3]:
                    name = parts[5].strip() if len(parts) > 5 else "[anonymous]"
                elif parts[0] == "Rss:":
                    sizes[name] = sizes.get(name, 0) + int(parts[1])
    except OSError:
        return
    print("resident memory of the installer, %s: %.1f MB" % (label, sum(sizes.values()) / 1024))
    for mapping, kb in sorted(sizes.items(), key=lambda item: -item[1])[:top]:
        print("  %7.1f MB  %s" % (kb / 1024, mapping))


print_memory_map.done = set()


def stop_quietly(ping):
    """Ends a ping left running by a failed run; its figures are not wanted."""
    if ping:
        try:
            ping.stop()
        except RUN_FAILURES:
            pass


def kill(pids):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    end = time.monotonic() + 10
    while any(alive(p) for p in pids) and time.monotonic() < end:
        time.sleep(0.05)


def kill_leftovers():
    kill([pid for name in PROGRAM_NAMES for pid in wine_pids(name)])


def only_pid(name):
    pids = wait_until(lambda: wine_pids(name), 10, "the host process of " + name)
    if len(pids) != 1:
        raise RunFailed("%d processes of %s, one expected" % (len(pids), name))
    return pids[0]


def start_watched(exe, class_name):
    """Starts a program from inside Wine; milliseconds until its window of
    `class_name` is visible."""
    r = lvrig.run(WATCH, "start", class_name, lvrig.winpath(exe), timeout=WINDOW_TIMEOUT + 30)
    out = r.stdout.decode(errors="replace").split()
    if r.returncode != 0 or len(out) != 2 or out[0] != "ms":
        raise RunFailed("no visible %s window (%s)" % (class_name, " ".join(out) or r.returncode))
    return float(out[1])


def end_installer(pid):
    """Quits the installer through its UI loop, or kills it."""
    lvrig.probe("post-quit", lvrig.INSTALLER_NAME, timeout=30)
    try:
        wait_until(lambda: not alive(pid), 30, "the installer to quit", 0.05)
    except RunFailed:
        kill([pid])


# --- the package, the install folder, the floors' folder --------------------

def package():
    """The benchmark package (bench_extract's payload zipped with Info-ZIP
    zip), kept between invocations while the payload recipe is unchanged."""
    os.makedirs(WORK, exist_ok=True)
    path = os.path.join(WORK, "package.zip")
    stamp = hashlib.sha256(inspect.getsource(make_payload).encode()).hexdigest()
    stamp_file = path + ".recipe"
    if not (os.path.exists(path) and os.path.exists(stamp_file) and open(stamp_file).read() == stamp):
        payload = os.path.join(WORK, "payload")
        shutil.rmtree(payload, ignore_errors=True)
        make_payload(payload)
        if os.path.exists(path):
            os.remove(path)
        subprocess.run(["zip", "-q", "-r", "-X", path, "."], cwd=payload, check=True)
        shutil.rmtree(payload)
        with open(stamp_file, "w") as f:
            f.write(stamp)
    return path


def clean_install():
    """No installation left: each run installs into an empty folder."""
    for user in os.listdir(USERS):
        shutil.rmtree(os.path.join(USERS, user, "AppData", "Roaming", "Corvalen"), ignore_errors=True)
    lvrig.run("reg", "delete", UNINSTALL_KEY, "/f")


def file_count(folder):
    return sum(len(files) for _, _, files in os.walk(folder))


# --- the installer window ---------------------------------------------------

def open_installer():
    """Starts the installer in a clean prefix and waits for its window and
    its window-opened report; returns the host pid and the start-up time."""
    kill_leftovers()
    clean_install()
    lvui.clear_events()
    ms = start_watched(lvrig.INSTALLER, lvui.INSTALLER_CLASS)
    pid = only_pid(lvrig.INSTALLER_NAME)
    if lvui.wait_for_event("inst", timeout=30) is None:
        raise RunFailed("timed out waiting for the window-opened report")
    return pid, ms


_clicks = []


def click_at(x, y, class_name=lvui.INSTALLER_CLASS):
    """Clicks there; returns the Unix time just before the click was sent.
    Returns at once: xdotool takes over 100 ms to end after the click has
    gone out, and a measure of what the click does starts with the click."""
    ox, oy = lvui.origin(class_name)
    lvui.xdotool("mousemove", ox + x, oy + y)
    time.sleep(0.15)
    while _clicks:
        _clicks.pop().wait(timeout=30)
    sent = time.time()
    _clicks.append(subprocess.Popen(["xdotool", "click", "1"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL))
    return sent


def wait_outcome(timeout):
    """The "succeed" event; an "error" event or no event ends the run."""
    def outcome():
        for e in lvui.events():
            if e["node"] in ("succeed", "error"):
                return e
        return None
    event = wait_until(outcome, timeout, "the installation's outcome", 0.05)
    if event["node"] != "succeed":
        raise RunFailed("the installation failed (an \"error\" event)")
    return event


def package_requests(since):
    """The package requests that reached the server since then, each with
    its arrival time and the time the whole file had been sent (None while
    it was not)."""
    found = json.loads(lvui._server("/__requests?path=" + PACKAGE_PATH))
    return [r for r in found if r["received"] >= since]


def package_request_after(since):
    times = [r["received"] for r in package_requests(since)]
    return min(times) if times else None


class Ping:
    """lv_ui_ping.exe on the installer window, from now until stop()."""

    def __init__(self, tag):
        os.makedirs(WORK, exist_ok=True)
        self.out = os.path.join(WORK, "ping-%s.txt" % tag)
        self.stop_file = os.path.join(WORK, "ping-%s.stop" % tag)
        for f in (self.out, self.stop_file):
            if os.path.exists(f):
                os.remove(f)
        self.proc = lvrig.start(PING, lvui.INSTALLER_CLASS, lvrig.winpath(self.out), lvrig.winpath(self.stop_file))
        # The tool opens its file first and finds the window (already shown)
        # at its first look; its samples come at the end.
        wait_until(lambda: os.path.exists(self.out), 30, "the UI ping to start", 0.02)
        time.sleep(0.2)

    def stop(self):
        """[(sent Unix time, round trip ms, answered)]"""
        open(self.stop_file, "w").close()
        try:
            self.proc.wait(timeout=90)
        except subprocess.TimeoutExpired:
            kill(wine_pids("lv_ui_ping.exe"))
            self.proc.kill()
            raise RunFailed("the UI ping did not stop (a round trip longer than 90 s)")
        samples = []
        with open(self.out) as f:
            for line in f:
                sent, ms, answered = line.split()
                samples.append((float(sent), float(ms), answered == "1"))
        return samples


def between(samples, start, end):
    return [ms for sent, ms, _ in samples if start <= sent <= end]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


class ProgressPageWatch:
    """Tells the progress page from page 0 on the screen, fast: only the
    install button's rectangle is read, plain background there being the
    progress page (page 0 shows one of the button's pictures in every
    state). The whole content changes in one update of the layered window,
    so this part changes when the page does."""

    def __init__(self):
        self.looks = 0
        self.looking = 0.0
        reader = lvui.page_reader()
        self.reader = reader
        ox, oy = lvui.origin()
        left, top, right, bottom = reader.install
        self.box = (ox + left, oy + top, ox + right, oy + bottom)
        self.background = reader.bg.crop(reader.install)
        self.display = os.environ["DISPLAY"]

    def progress_page(self):
        shot = ImageGrab.grab(bbox=self.box, xdisplay=self.display)
        return self.reader.share(self.reader.button_points, shot.getpixel, self.background.getpixel) > 0.9

    def wait(self, timeout):
        """Unix time of the first look that saw the progress page (the page
        came between that look and the one before)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            looked = time.time()
            seen = self.progress_page()
            self.looks += 1
            self.looking += time.time() - looked
            if seen:
                return looked
        raise RunFailed("timed out waiting for the progress page")


# --- the measures -----------------------------------------------------------

class Results:
    def __init__(self):
        self.values = {}
        self.notes = []

    def add(self, key, value):
        self.values.setdefault(key, []).append(value)

    def get(self, key):
        return self.values.get(key, [])

    def failed(self, measure, run, error):
        self.notes.append("%s, %s: %s" % (measure, "run %d" % (run + 1) if run >= 0 else "warm-up", error))
        kill_leftovers()


def measure_startup(runs, results):
    """a and b (window open): the installer, then the probe, per run."""
    for run in range(-1, runs):
        # Run -1 warms the caches (first start of each program in the
        # prefix, page cache of the executables); it is not counted.
        try:
            pid, ms = open_installer()
            time.sleep(1)
            memory = peak_mb(pid)
            print_memory_map(pid, "window open")
            end_installer(pid)
            if run >= 0:
                results.add("start", ms)
                results.add("memory open", memory)
        except RUN_FAILURES as e:
            results.failed("installer start-up", run, e)
        try:
            kill_leftovers()
            ms = start_watched(PROBE, PROBE_CLASS)
            pid = only_pid("lv_floor_probe.exe")
            time.sleep(1)
            memory = peak_mb(pid)
            lvrig.run(WATCH, "close", PROBE_CLASS)
            try:
                wait_until(lambda: not alive(pid), EXIT_TIMEOUT, "the probe to close", 0.05)
            except RunFailed:
                kill([pid])
            if run >= 0:
                results.add("probe start", ms)
                results.add("probe memory", memory)
        except RUN_FAILURES as e:
            results.failed("probe start-up", run, e)


def measure_install(runs, results, pkg):
    """b (whole install), c and e: the installer, then the floors, per run."""
    url = "https://127.0.0.1:%s%s" % (os.environ["LUMIVANE_TEST_TRUSTED_PORT"], PACKAGE_PATH)
    size = os.path.getsize(pkg)
    with zipfile.ZipFile(pkg) as z:
        files = sum(1 for i in z.infolist() if not i.is_dir())
    for run in range(runs):
        ping = None
        try:
            pid, _ = open_installer()
            ping = Ping("install-%d" % run)
            clicked = click_at(*lvui.INSTALL_PAGE0)
            succeeded = wait_outcome(INSTALL_TIMEOUT)["received"]
            memory = peak_mb(pid)
            print_memory_map(pid, "at \"succeed\"")
            samples = ping.stop()
            ping = None
            installed = sum(file_count(os.path.join(USERS, u, "AppData", "Roaming", "Corvalen"))
                            for u in os.listdir(USERS))
            if installed < files:
                raise RunFailed("\"succeed\" with %d of the %d files installed" % (installed, files))
            trips = between(samples, clicked, succeeded)
            requests = package_requests(clicked)
            sent = [r["finished"] for r in requests if r["finished"]]
            if not sent:
                raise RunFailed("\"succeed\" without a package sent in full")
            results.add("install", succeeded - clicked)
            # Where the time goes, as the server saw it.
            results.add("install request", requests[0]["received"] - clicked)
            results.add("install download", max(sent) - requests[0]["received"])
            results.add("install after download", succeeded - max(sent))
            results.add("memory install", memory)
            results.add("ping p50", percentile(trips, 0.5))
            results.add("ping p99", percentile(trips, 0.99))
            results.add("ping max", max(trips))
            results.add("ping count", len(trips))
            # The finished page closes without asking.
            lvui.click(*lvui.CLOSE_PAGE0, settle=0)
            try:
                wait_until(lambda: not alive(pid), 30, "the installer to close", 0.05)
            except RunFailed:
                kill([pid])
        except RUN_FAILURES as e:
            results.failed("whole installation", run, e)
        finally:
            stop_quietly(ping)
        try:
            kill_leftovers()
            clean_install()
            shutil.rmtree(FLOOR_DIR, ignore_errors=True)
            os.makedirs(FLOOR_DIR)
            archive = os.path.join(FLOOR_DIR, "package.zip")
            out = os.path.join(FLOOR_DIR, "out")
            # miniunz changes into the -d folder, which must exist.
            os.makedirs(out)
            with lvrig.Stopwatch() as download:
                r = lvrig.run(FLOOR_DOWNLOAD, url, lvrig.winpath(archive), timeout=INSTALL_TIMEOUT)
            if r.returncode != 0 or os.path.getsize(archive) != size:
                raise RunFailed("the floor download failed (%s)" % r.stderr.decode(errors="replace").strip())
            in_process = float(r.stdout.split()[1])
            with lvrig.Stopwatch() as unzip:
                # The archive before -d: miniunz takes the first plain
                # argument for the archive, the one after -d included.
                r = lvrig.run(MINIUNZ, "-o", lvrig.winpath(archive), "-d", lvrig.winpath(out),
                              timeout=INSTALL_TIMEOUT)
            if r.returncode != 0 or file_count(out) != files:
                raise RunFailed("miniunz did not extract every file (exit %d, %d of %d files)"
                                 % (r.returncode, file_count(out), files))
            results.add("floor download", download.seconds)
            results.add("floor download in process", in_process)
            results.add("floor unzip", unzip.seconds)
            results.add("floor install", download.seconds + unzip.seconds)
        except RUN_FAILURES as e:
            results.failed("download and unzip floors", run, e)
        finally:
            shutil.rmtree(FLOOR_DIR, ignore_errors=True)


def measure_silent_statistics(runs, results):
    """d: the statistics server never answers the install report."""
    for run in range(runs):
        ping = None
        try:
            lvui.set_flow_delay("install", NEVER)
            pid, _ = open_installer()
            watch = ProgressPageWatch()
            ping = Ping("page-%d" % run)
            clicked = click_at(*lvui.INSTALL_PAGE0)
            shown = watch.wait(PAGE_TIMEOUT)
            requested = wait_until(lambda: package_request_after(clicked), REQUEST_TIMEOUT,
                                   "the package request", 0.02)
            samples = ping.stop()
            ping = None
            results.add("page", (shown - clicked) * 1000)
            results.add("look", watch.looking / watch.looks * 1000)
            results.add("download start", requested - clicked)
            results.add("page ping max", max(between(samples, clicked, shown) or [0]))
            results.add("download ping max", max(between(samples, clicked, requested) or [0]))
            kill([pid])
        except RUN_FAILURES as e:
            results.failed("page change and download start", run, e)
        finally:
            stop_quietly(ping)
            lvui.set_flow_delay()
            kill_leftovers()


def measure_quit(runs, results):
    """f: "确定" on the quit prompt during a slow download, with a
    statistics server that answers neither the install nor the quit report."""
    for run in range(runs):
        try:
            lvui.set_flow_delay("install", NEVER)
            lvui.set_flow_delay("iclose", NEVER)
            # About 640 KB/s: the download lasts minutes, so the prompt
            # comes during it.
            lvui.set_download_options("trickle=65536&interval=100")
            pid, _ = open_installer()
            clicked = click_at(*lvui.INSTALL_PAGE0)
            wait_until(lambda: package_request_after(clicked), REQUEST_TIMEOUT, "the package request", 0.05)
            time.sleep(0.5)
            # The progress page has no close button of its own: the window's
            # close command, which the page 0 button also sends.
            lvui.key("alt+F4", settle=0)
            if len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)) != 1:
                raise RunFailed("timed out waiting for the quit prompt")
            time.sleep(0.3)
            confirmed = click_at(*lvui.PROMPT_OK, class_name=lvui.PROMPT_CLASS)
            wait_until(lambda: not alive(pid), EXIT_TIMEOUT, "the installer to end after 确定", 0.01)
            results.add("quit", time.time() - confirmed)
        except RUN_FAILURES as e:
            results.failed("quit during the download", run, e)
        finally:
            lvui.set_download_options("")
            lvui.set_flow_delay()
            kill_leftovers()


# --- the table --------------------------------------------------------------

def spread(values, fmt):
    if not values:
        return "no figure"
    return " / ".join(fmt % v for v in (min(values), statistics.median(values), max(values)))


def verdict(ok):
    return "met" if ok else "MISSED"


def print_table(results, runs, exe_size, started):
    r = results.get
    med = lambda key: statistics.median(r(key)) if r(key) else None
    rows = []

    def row(label, installer, floor="", ratio=None, goal="", met=None):
        rows.append((label, installer, floor, "%.2f" % ratio if ratio is not None else "",
                     goal, "" if met is None else verdict(met)))

    def ratio_of(a, b):
        return med(a) / med(b) if med(a) is not None and med(b) else None

    def goal_row(label, key, fmt, limit, unit):
        """A measure without a floor whose median must stay within `limit`."""
        m = med(key)
        row(label, spread(r(key), fmt), "-", None, "<= %g %s" % (limit, unit), None if m is None else m <= limit)

    q = ratio_of("start", "probe start")
    row("a start -> window visible (ms)", spread(r("start"), "%.0f"), "probe " + spread(r("probe start"), "%.0f"),
        q, "<= 1.3x probe", None if q is None else q <= 1.3)
    q = ratio_of("memory open", "probe memory")
    row("b peak memory, window open (MB)", spread(r("memory open"), "%.1f"),
        "probe " + spread(r("probe memory"), "%.1f"), q)
    q = ratio_of("memory install", "probe memory")
    row("b peak memory, whole install (MB)", spread(r("memory install"), "%.1f"),
        "probe " + spread(r("probe memory"), "%.1f"), q, "<= 1.25x probe", None if q is None else q <= 1.25)
    q = ratio_of("install", "floor install")
    row("c click -> succeed (s)", spread(r("install"), "%.2f"),
        "dl+unzip " + spread(r("floor install"), "%.2f"), q, "<= 1.15x floor", None if q is None else q <= 1.15)
    row("  click -> package request (s)", spread(r("install request"), "%.2f"), "-")
    row("  request -> file sent (s)", spread(r("install download"), "%.2f"),
        "transfer " + spread(r("floor download in process"), "%.2f"),
        ratio_of("install download", "floor download in process"))
    row("  file sent -> succeed (s)", spread(r("install after download"), "%.2f"),
        "miniunz " + spread(r("floor unzip"), "%.2f"), ratio_of("install after download", "floor unzip"))
    row("  floor: whole download process (s)", "", spread(r("floor download"), "%.2f"))
    goal_row("d click -> progress page (ms)", "page", "%.0f", 100, "ms")
    goal_row("d click -> package request (s)", "download start", "%.2f", 3, "s")
    worst = max(r("page ping max")) if r("page ping max") else None
    row("d UI round trip max to the page (ms)", spread(r("page ping max"), "%.1f"), "-", None,
        "no frozen frame (<= %d ms)" % FROZEN_MS, None if worst is None else worst <= FROZEN_MS)
    row("d UI round trip max to the request (ms)", spread(r("download ping max"), "%.1f"), "-")
    row("e UI round trip p50 (ms)", spread(r("ping p50"), "%.2f"), "-")
    goal_row("e UI round trip p99 (ms)", "ping p99", "%.1f", 50, "ms")
    goal_row("e UI round trip max (ms)", "ping max", "%.1f", 200, "ms")
    goal_row("f 确定 -> process gone (s)", "quit", "%.2f", 2, "s")
    if exe_size is None:
        row("g i686 InstallPage.exe (bytes)", "not built", "6 MiB %d" % I686_LIMIT)
    else:
        row("g i686 InstallPage.exe (bytes)", "{:,}".format(exe_size), "6 MiB {:,}".format(I686_LIMIT),
            exe_size / I686_LIMIT, "<= 6 MiB", exe_size <= I686_LIMIT)

    print()
    print("Installer vs floors, %d runs each, alternating; min / median / max; ratio of the medians" % runs)
    head = ("measure", "installer", "floor", "ratio", "goal", "")
    # Chinese characters take two columns on a terminal.
    width = lambda s: len(s) + sum(1 for c in s if ord(c) > 0x2e80)
    widths = [max(width(x[i]) for x in rows + [head]) for i in range(len(head))]
    pad = lambda s, w: s + " " * (w - width(s))
    for line in [head] + rows:
        print("  ".join(pad(c, w) for c, w in zip(line, widths)).rstrip())
    look = "%.0f ms" % statistics.median(r("look")) if r("look") else "-"
    counts = "%d to %d" % (min(r("ping count")), max(r("ping count"))) if r("ping count") else "-"
    print("""
a: timed inside Wine by lv_window_watch.exe, CreateProcess to a visible window of the class (polled every
   1 ms); each program is started once unmeasured first.
b: VmHWM of the Wine process; window open: 1 s after the window-opened report (the probe: 1 s after it
   shows); whole install: at "succeed".
c: the click to the arrival of "succeed" at the server; the floors are whole Wine processes, start included,
   except "transfer" (timed inside lv_floor_download.exe). The installer's parts are the server's view: when
   the package request came, when its last byte was written to the socket.
d: the server holds back its answer to "install" for %d s; the page is read off the screen (a look takes
   about %s); the package request's arrival time is the server's.
e: lv_ui_ping.exe, WM_NULL by SendMessageTimeoutW every 10 ms, %s round trips per installation.
f: as d, also for "iclose", with the download trickling at 640 KB/s; the prompt opened with Alt+F4 (the
   progress page has no close button), then "确定" clicked; until the Wine process is gone."""
          % (NEVER, look, counts))
    for note in results.notes:
        print("not measured: " + note)
    print("whole benchmark: %.0f s" % (time.monotonic() - started))


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    exe = os.environ.get("LUMIVANE_I686_EXE", "")
    started = time.monotonic()
    lvui.check_rig_serves_build()
    results = Results()
    try:
        pkg = package()
        with zipfile.ZipFile(pkg) as z:
            entries = len(z.infolist())
        print("package: %.1f MB, %d entries (Info-ZIP zip)" % (os.path.getsize(pkg) / 1e6, entries), flush=True)
        lvui.serve_package(pkg)
        # LUMIVANE_BENCH_PHASES (e.g. "startup,quit") runs only those phases.
        wanted = set(filter(None, os.environ.get("LUMIVANE_BENCH_PHASES", "").split(",")))
        for key, name, measure in (
                ("startup", "start-up and memory", lambda: measure_startup(runs, results)),
                ("install", "whole installations", lambda: measure_install(runs, results, pkg)),
                ("silent", "silent statistics: page and download", lambda: measure_silent_statistics(runs, results)),
                ("quit", "silent statistics: quit", lambda: measure_quit(runs, results))):
            if wanted and key not in wanted:
                continue
            phase = time.monotonic()
            measure()
            print("%s: %.0f s" % (name, time.monotonic() - phase), flush=True)
    finally:
        lvui.set_flow_delay()
        lvui.set_download_options("")
        lvui.serve_package(None)
        kill_leftovers()
        clean_install()
        shutil.rmtree(FLOOR_DIR, ignore_errors=True)
    print_table(results, runs, os.path.getsize(exe) if exe and os.path.exists(exe) else None, started)


if __name__ == "__main__":
    main()
