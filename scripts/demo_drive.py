#!/usr/bin/python3
"""Drives the installer's window in the demo with real X input (xdotool),
as a user would click it, and takes a screenshot of each page it passes.

    demo_drive.py install SHOTS_DIR     page 0 -> install -> finished page ->
                                        "安装完成" -> the product's window
    demo_drive.py close-product         clicks the product window's Close button
    demo_drive.py events                the statistics events the server got
    demo_drive.py rects [PAGE]          the control rectangles of a page

Click positions come from the layout engine through the tests' window
driver (tests/e2e/lvui.py, which runs tests/helpers/lvlayout.exe of the
build), so a change to the layout moves the clicks with it. The page on
screen is told by comparing the screenshot with the skin's page backgrounds
and button images.

Environment (set by scripts/rig.sh): DISPLAY, WINEPREFIX, LUMIVANE_WINE,
LUMIVANE_PKI (the test CA for the statistics server's records),
LUMIVANE_TEST_TRUSTED_PORT; LUMIVANE_BUILD, the build with the installer
and its helpers, defaults to build/x86_64.
Every wait has a time limit; on a timeout the script says what it waited for
and exits 1.
"""
import json
import os
import re
import ssl
import subprocess
import sys
import time
import urllib.request

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.environ.setdefault("LUMIVANE_BUILD", os.path.join(ROOT, "build", "x86_64"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import lvui  # noqa: E402  (needs LUMIVANE_BUILD first)
from lvui import find_window, geometry, rects_above, windows_titled, xdotool_output as xdotool  # noqa: E402

WINDOW_TITLE = lvui.INSTALLER_TITLE
PRODUCT_TITLE = "Ostramel"


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with Image.open(path) as im:
        return im.convert("RGB")


def click(x, y):
    # Moving first and pausing lets the window see the pointer enter the
    # control (its hot state) before the button goes down, as with a hand.
    xdotool("mousemove", "--sync", str(x), str(y))
    time.sleep(0.15)
    xdotool("click", "1")


def fail(message):
    print("demo_drive: " + message, file=sys.stderr)
    sys.exit(1)


# ---------------------------------------------------------------------------
# The statistics server's records.

def records():
    port = os.environ.get("LUMIVANE_TEST_TRUSTED_PORT", "47443")
    ctx = ssl.create_default_context(cafile=os.path.join(os.environ["LUMIVANE_PKI"], "ca.pem"))
    with urllib.request.urlopen("https://127.0.0.1:%s/__records" % port, context=ctx, timeout=5) as r:
        return json.load(r)


def event_names():
    """(fathernode, node) of each recorded statistics event, in arrival order."""
    out = []
    for rec in records():
        data = rec.get("data") or ""
        try:
            fields = json.loads(data)
        except ValueError:
            fields = dict(re.findall(r'"(\w+)":"([^"]*)"', data))
        out.append((fields.get("fathernode", ""), fields.get("node", "")))
    return out


# ---------------------------------------------------------------------------

def drive_install(shots):
    os.makedirs(shots, exist_ok=True)
    reader = lvui.page_reader()
    window = find_window(WINDOW_TITLE, 30)
    if not window:
        fail("no window titled %r appeared within 30 s" % WINDOW_TITLE)
    wx, wy, ww, wh = geometry(window)
    dx, dy = lvui.content_offset()
    cw, ch = lvui.content_size()
    ox, oy = wx + dx, wy + dy
    print("installer window at %d,%d, %dx%d" % (wx, wy, ww, wh))
    tmp = os.path.join(shots, "current.png")

    def content_of(shot):
        return shot.crop((ox, oy, ox + cw, oy + ch))

    def hidden():
        # Other windows over the installer's (the product, once the job has
        # started it) in content coordinates: those pixels say nothing.
        return [(l - ox, t - oy, r - ox, b - oy) for l, t, r, b in rects_above(window)]

    def click_control(page, name, label):
        x, y = lvui.centre(lvui.rect(name, page))
        x, y = ox + x, oy + y
        covered = lambda: any(r[0] <= x < r[2] and r[1] <= y < r[3] for r in rects_above(window))
        if covered():
            xdotool("windowraise", window)
            time.sleep(0.3)
            if covered():
                fail("another window covers %s (%s) at %d,%d" % (label, name, x, y))
        print("clicking %s (%s) at %d,%d" % (label, name, x, y))
        click(x, y)

    def wait_page(want, timeout, on_other=None):
        deadline = time.monotonic() + timeout
        checked = time.monotonic()
        while time.monotonic() < deadline:
            covering = hidden()
            shot = screenshot(tmp)
            page = reader.page(content_of(shot), covering)
            if page == want:
                return shot
            if on_other:
                on_other(page, shot)
            # Now and then: no use waiting for a window that is gone or for
            # a job that has reported its failure.
            if time.monotonic() - checked > 1:
                checked = time.monotonic()
                if not find_window(WINDOW_TITLE, 0):
                    os.replace(tmp, os.path.join(shots, "timeout.png"))
                    fail("the installer's window closed while waiting for page %d" % want)
                if want == 3 and any(node == "error" for _, node in event_names()):
                    os.replace(tmp, os.path.join(shots, "timeout.png"))
                    fail("the installation reported an error (events: %s)"
                         % ", ".join(node for _, node in event_names()))
            time.sleep(0.05)
        return None

    shot = wait_page(0, 20)
    if shot is None:
        os.replace(tmp, os.path.join(shots, "timeout.png"))
        fail("the installer did not show its install page within 20 s (screen: %s/timeout.png)" % shots)
    os.replace(tmp, os.path.join(shots, "1-install-page.png"))
    print("page 0 (one-click install) shown; consent box %s; screenshot 1-install-page.png"
          % reader.consent_box(content_of(shot)))

    # The window reports that it opened one second after opening; a user
    # reads the page first, so the demo waits for that report too.
    deadline = time.monotonic() + 10
    while not any(node == "inst" for _, node in event_names()) and time.monotonic() < deadline:
        time.sleep(0.1)
    click_control(0, "installPage", "立即安装")
    clicked = time.monotonic()

    progress = {"seen": False}

    def on_other(page, shot_):
        if page == 2 and not progress["seen"]:
            progress["seen"] = True
            shot_.save(os.path.join(shots, "2-progress-page.png"))
            print("progress page shown %.1f s after the click; screenshot 2-progress-page.png"
                  % (time.monotonic() - clicked))

    shot = wait_page(3, 180, on_other)
    if shot is None:
        os.replace(tmp, os.path.join(shots, "timeout.png"))
        nodes = ", ".join(node for _, node in event_names())
        fail("no finished page within 180 s of the click (events so far: %s; screen: %s/timeout.png)"
             % (nodes or "none", shots))
    os.replace(tmp, os.path.join(shots, "3-finished-page.png"))
    if not progress["seen"]:
        print("the progress page passed between two screenshots")
    print("finished page shown %.1f s after the click; screenshot 3-finished-page.png" % (time.monotonic() - clicked))

    # The job itself may already have started the product once.
    before = len(windows_titled(PRODUCT_TITLE))
    print("%d %s window(s) open" % (before, PRODUCT_TITLE))
    click_control(3, "openmain", "安装完成")

    product = find_window(PRODUCT_TITLE, 30, more_than=before)
    if not product:
        screenshot(os.path.join(shots, "timeout.png"))
        fail("no new %s window appeared within 30 s of the click" % PRODUCT_TITLE)
    time.sleep(0.5)  # let it paint
    screenshot(os.path.join(shots, "4-ostramel.png"))
    print("a new %s window opened; screenshot 4-ostramel.png" % PRODUCT_TITLE)
    if os.path.exists(tmp):
        os.remove(tmp)


def close_product():
    """Closes every Ostramel window, topmost first, by clicking the Close
    button it keeps at its client area's bottom right (96x30, 12 pixels from
    the corner; the window's frame is a few pixels, well inside the
    button's size). Gives up after 20 s."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        ids = windows_titled(PRODUCT_TITLE)
        if not ids:
            return
        try:
            x, y, w, h = geometry(ids[-1])
        except RuntimeError:
            continue  # gone meanwhile
        click(x + w - 4 - 12 - 48, y + h - 4 - 12 - 15)
        gone = time.monotonic() + 5
        while time.monotonic() < gone and ids[-1] in windows_titled(PRODUCT_TITLE):
            time.sleep(0.1)


def main(argv):
    if len(argv) >= 2 and argv[1] == "install" and len(argv) == 3:
        drive_install(argv[2])
    elif argv[1:] == ["close-product"]:
        close_product()
    elif argv[1:] == ["events"]:
        for i, (father, node) in enumerate(event_names(), 1):
            print("%2d. %-12s (fathernode %s)" % (i, node, father or "empty"))
    elif len(argv) in (2, 3) and argv[1] == "rects":
        page = int(argv[2]) if len(argv) == 3 else 0
        laid = lvui.layout(lvui.INSTALLER_LAYOUT, page)
        for c in laid.controls:
            print("%-16s %s" % (c["name"], ",".join(map(str, laid.to_content(c["rect"])))))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
