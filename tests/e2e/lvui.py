"""Driving the installer's real window through X (xdotool, screenshots) and
watching what it sends to the rig's statistics server.

Coordinates given to this module are content coordinates: (0, 0) is the top
left corner of the 600 by 400 layout, inside the window's 14-pixel shadow.
"""
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

from PIL import Image

import lvrig

SHADOW = 14
WINDOWS_PROBE = os.path.join(lvrig.BUILD, "tests", "helpers", "lvwindows.exe")
INSTALLER_CLASS = "installPage"
PROMPT_CLASS = "message"


def configured_port():
    """The port of the download and statistics host the build was made for."""
    path = os.path.join(lvrig.BUILD, "generated", "app", "BuildSettings.h")
    with open(path) as f:
        text = f.read()
    return int(re.search(r'LUMIVANE_DOWNLOAD_HOST "127\.0\.0\.1:(\d+)"', text).group(1))


def check_rig_serves_build():
    """The installer talks to the host it was built for: the rig's server must
    listen there."""
    port = int(os.environ["LUMIVANE_TEST_TRUSTED_PORT"])
    if port != configured_port():
        raise AssertionError("the rig's server listens on %d, the installer was built for %d; "
                             "start the rig with LUMIVANE_SERVER_PORT=%d" % (port, configured_port(), configured_port()))


# --- the statistics server -------------------------------------------------

def _server(path, method="GET"):
    ctx = ssl.create_default_context(cafile=os.path.join(os.environ["LUMIVANE_PKI"], "ca.pem"))
    url = "https://127.0.0.1:%s%s" % (os.environ["LUMIVANE_TEST_TRUSTED_PORT"], path)
    req = urllib.request.Request(url, method=method)
    with urllib.request.urlopen(req, context=ctx, timeout=10) as r:
        return r.read()


def clear_events():
    _server("/__records", "DELETE")


def events():
    """The statistics events received so far, oldest first, each the decoded
    event object with the arrival time added as "received"."""
    out = []
    for record in json.loads(_server("/__records")):
        event = json.loads(record["data"])
        event["received"] = record["received"]
        out.append(event)
    return out


def nodes():
    return [e["node"] for e in events()]


def wait_for_event(node, timeout=30):
    """The first event named `node`, waiting for it; None when it never came."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for e in events():
            if e["node"] == node:
                return e
        time.sleep(0.1)
    return None


def set_download_options(query):
    """Options (e.g. "trickle=4096&interval=100") for the package download."""
    _server("/__dl_options" + ("?" + query if query else ""))


def set_flow_delay(node=None, seconds=0):
    """Makes the statistics server answer events named `node` `seconds` late
    (they are still recorded on arrival); no node clears every delay."""
    _server("/__flow_delay" + ("?node=%s&seconds=%s" % (node, seconds) if node else ""))


def serve_package(path):
    """Makes `path` the package the installer downloads (None: no package)."""
    target = os.path.join(os.environ["LUMIVANE_TEST_FILES"], "dl", "zelqa", "package.zip")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if path is None:
        if os.path.exists(target):
            os.remove(target)
    else:
        shutil.copyfile(path, target)


# --- windows -------------------------------------------------------------

def windows(class_name):
    """[(left, top, right, bottom, enabled)] of the visible top-level windows of a class."""
    r = lvrig.run(WINDOWS_PROBE, "find", class_name)
    rows = []
    for line in r.stdout.decode().splitlines():
        l, t, rr, b, e = (int(v) for v in line.split())
        rows.append((l, t, rr, b, bool(e)))
    return rows


def wait_windows(class_name, count, timeout=15):
    end = time.monotonic() + timeout
    found = windows(class_name)
    while len(found) != count and time.monotonic() < end:
        time.sleep(0.2)
        found = windows(class_name)
    return found


def origin(class_name=INSTALLER_CLASS):
    """Screen position of the content's top left corner of the first window."""
    found = wait_windows(class_name, 1)
    if not found:
        raise AssertionError("no visible %s window" % class_name)
    return found[0][0] + SHADOW, found[0][1] + SHADOW


# --- X input and pictures ----------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def move(x, y, class_name=INSTALLER_CLASS):
    ox, oy = origin(class_name)
    xdotool("mousemove", ox + x, oy + y)


def click(x, y, class_name=INSTALLER_CLASS, settle=0.4):
    """Moves the pointer there and clicks the left button; waits for the
    window to react."""
    ox, oy = origin(class_name)
    xdotool("mousemove", ox + x, oy + y)
    time.sleep(0.15)
    xdotool("click", 1)
    time.sleep(settle)


def key(*keys, settle=0.5):
    xdotool("key", *keys)
    time.sleep(settle)


def screenshot():
    """The whole display as an RGB picture."""
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", f.name],
                       check=True, timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Image.open(f.name).convert("RGB")


def content(class_name=INSTALLER_CLASS, size=(600, 400)):
    """The window's content area as it shows on the display."""
    ox, oy = origin(class_name)
    return screenshot().crop((ox, oy, ox + size[0], oy + size[1]))


_demo = None


def _demo_drive():
    """The demo's window reader: it tells the pages apart from the skin's
    pictures and finds the windows stacked over the installer's."""
    global _demo
    if _demo is None:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
        import demo_drive
        _demo = (demo_drive, demo_drive.PageReader())
    return _demo


def raise_installer():
    """Brings the installer window above others (the product's, once started)."""
    demo, _ = _demo_drive()
    window = demo.find_window(demo.WINDOW_TITLE, 5)
    if window:
        xdotool("windowraise", window)
        time.sleep(0.3)


def page_shown():
    """Which page the installer window shows (0, 2 or 3), told from its
    picture as the demo tells it; None for another page or one being drawn.
    Parts covered by other windows are left out."""
    demo, reader = _demo_drive()
    window = demo.find_window(demo.WINDOW_TITLE, 0)
    if not window:
        return None
    ox, oy = origin()
    hidden = [(l - ox, t - oy, r - ox, b - oy) for l, t, r, b in demo.rects_above(window)]
    return reader.page(content(), hidden)


def wait_page(want, timeout=30):
    """True once the window shows page `want`."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if page_shown() == want:
            return True
        time.sleep(0.1)
    return False


def dark_pixels(picture, box):
    return sum(1 for r, g, b in picture.crop(box).getdata() if r < 128 and g < 128 and b < 128)


# Controls of the installer window (content coordinates of their centres).
INSTALL_PAGE0 = (300, 315)
CONSENT = (28, 380)
LICENCE_LINK = (186, 381)
CUSTOM = (545, 382)
CLOSE_PAGE0 = (585, 15)
BACK = (35, 13)
CLOSE_PAGE1 = (585, 10)
BROWSE = (507, 164)
INSTALL_PAGE1 = (300, 315)
SAVEPATH = (50, 145, 450, 181)
INSTALL_LICENCE = (300, 334)
LICENCE_BOX = (45, 45, 541, 259)
FINISH = (300, 297)
# The prompt dialog (its own content coordinates).
PROMPT_OK = (175, 150)
PROMPT_CANCEL = (270, 150)
PROMPT_CLOSE = (345, 15)
# The failure notice hides "取消", so its one button sits at the row's end.
NOTICE_OK = (270, 150)
