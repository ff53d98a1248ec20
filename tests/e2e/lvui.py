"""Driving the installer's real window through X (xdotool, screenshots) and
watching what it sends to the rig's statistics server; the tests, the
screenshots script and the demo all drive the window through this module.

Control positions come from the layout engine itself: tests/helpers/lvlayout
lays a window's layout file out from the skin inside the installer, with the
prefix's fonts, and reports every named control's rectangle (see layout()).
Nothing here keeps a position of its own.

Coordinates given to this module are content coordinates: (0, 0) is the top
left corner of the window's layout, inside the shadow border the engine puts
around it.
"""
import functools
import json
import os
import re
import shutil
import ssl
import subprocess
import tempfile
import time
import urllib.request

from PIL import Image

import lvrig

WINDOWS_PROBE = os.path.join(lvrig.BUILD, "tests", "helpers", "lvwindows.exe")
LAYOUT_PROBE = os.path.join(lvrig.BUILD, "tests", "helpers", "lvlayout.exe")
SKIN = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "resources", "themes", "default", "zelqa")
INSTALLER_CLASS = "installPage"
PROMPT_CLASS = "message"
INSTALLER_TITLE = "Lumivane -安装程序"
# The layout file each window class is built from.
INSTALLER_LAYOUT = "controls.xml"
PROMPT_LAYOUT = "popwnd.xml"
LAYOUT_OF_CLASS = {INSTALLER_CLASS: INSTALLER_LAYOUT, PROMPT_CLASS: PROMPT_LAYOUT}
# The installer window's pages (children of its page box).
PAGE_ONE_CLICK, PAGE_CUSTOM, PAGE_PROGRESS, PAGE_FINISHED, PAGE_LICENCE = range(5)


def configured_port():
    """The port of the download and statistics host the build was made for."""
    path = os.path.join(lvrig.BUILD, "generated", "product", "BuildSettings.h")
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


def poll(predicate, timeout=5.0, step=0.05):
    """Polls until predicate() is true or the time is up; returns its last
    value, so a caller asserts on the final state it waited for."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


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


# --- where the controls are ------------------------------------------------

class Layout:
    """One window layout as the layout engine places it: rectangles
    (left, top, right, bottom) in window coordinates, shadow border
    included, as tests/helpers/lvlayout.cpp reports them."""

    def __init__(self, report):
        self.file = report["layout"]
        self.page = report["page"]
        self.window = tuple(report["window"])
        self.content = tuple(report["content"])
        self.controls = [dict(c, rect=tuple(c["rect"])) for c in report["controls"]]

    def control(self, name):
        """The laid-out control named `name`; there must be exactly one."""
        found = [c for c in self.controls if c["name"] == name]
        if len(found) != 1:
            raise LookupError("%d controls named %r laid out in %s (page %s)"
                              % (len(found), name, self.file, self.page))
        return found[0]

    def to_content(self, rect):
        """A window rectangle in content coordinates."""
        dx, dy = self.content[0], self.content[1]
        return (rect[0] - dx, rect[1] - dy, rect[2] - dx, rect[3] - dy)

    def rect(self, name, part="rect"):
        """Content rectangle of control `name` ("text" and "bar" are the parts
        of a text box)."""
        return self.to_content(tuple(self.control(name)[part]))


@functools.lru_cache(maxsize=None)
def layout(file=INSTALLER_LAYOUT, page=None, hide=()):
    """The layout `file` with page `page` of the installer window shown (None:
    as the window opens) and the controls named in `hide` hidden, laid out by
    the toolkit in the rig's prefix. Computed once per process."""
    args = [LAYOUT_PROBE, lvrig.INSTALLER, file]
    if page is not None:
        args += ["--page", str(page)]
    for name in hide:
        args += ["--hide", name]
    r = lvrig.run(*args, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("lvlayout %s failed (%d): %s" % (" ".join(args[2:]), r.returncode,
                                                            r.stderr.decode(errors="replace").strip()))
    return Layout(json.loads(r.stdout.decode()))


def rect(name, page=PAGE_ONE_CLICK, file=INSTALLER_LAYOUT, hide=(), part="rect"):
    """Content rectangle of the control named `name` on a page of the installer
    window (or in another layout file)."""
    return layout(file, page if file == INSTALLER_LAYOUT else None, tuple(hide)).rect(name, part)


def centre(r):
    return ((r[0] + r[2]) // 2, (r[1] + r[3]) // 2)


def tick_box(r):
    """The tick box of a check box laid out at `r`: a square image as high as
    the control, at its left end."""
    return (r[0], r[1], r[0] + (r[3] - r[1]), r[3])


# The controls the drivers use, by what they are: (what, page, control name,
# layout file, hidden controls). "centre" gives the point to click, "rect"
# the rectangle, "text" a text box's text area, "tick" a check box's box.
_CONTROLS = {
    "INSTALL_PAGE0": ("centre", PAGE_ONE_CLICK, "installPage", INSTALLER_LAYOUT, ()),
    "INSTALL_BUTTON": ("rect", PAGE_ONE_CLICK, "installPage", INSTALLER_LAYOUT, ()),
    "CONSENT": ("tick centre", PAGE_ONE_CLICK, "opt_user", INSTALLER_LAYOUT, ()),
    "CONSENT_BOX": ("tick", PAGE_ONE_CLICK, "opt_user", INSTALLER_LAYOUT, ()),
    "LICENCE_LINK": ("centre", PAGE_ONE_CLICK, "btn_user", INSTALLER_LAYOUT, ()),
    "CUSTOM": ("centre", PAGE_ONE_CLICK, "opt_custom", INSTALLER_LAYOUT, ()),
    "CLOSE_PAGE0": ("centre", PAGE_ONE_CLICK, "closebtn", INSTALLER_LAYOUT, ()),
    # The way back sits alike on the location and the licence page.
    "BACK": ("centre", PAGE_LICENCE, "opt_back", INSTALLER_LAYOUT, ()),
    "CLOSE_PAGE1": ("centre", PAGE_CUSTOM, "closebtn", INSTALLER_LAYOUT, ()),
    "BROWSE": ("centre", PAGE_CUSTOM, "btn_selpath", INSTALLER_LAYOUT, ()),
    "INSTALL_PAGE1": ("centre", PAGE_CUSTOM, "installPage", INSTALLER_LAYOUT, ()),
    "SAVEPATH": ("rect", PAGE_CUSTOM, "savepath", INSTALLER_LAYOUT, ()),
    "INSTALL_LICENCE": ("centre", PAGE_LICENCE, "installPage", INSTALLER_LAYOUT, ()),
    # The licence box: the whole box, its text area and its scroll bar.
    "LICENCE_EDIT": ("rect", PAGE_LICENCE, "edt_shouquan", INSTALLER_LAYOUT, ()),
    "LICENCE_BOX": ("text", PAGE_LICENCE, "edt_shouquan", INSTALLER_LAYOUT, ()),
    "LICENCE_BAR": ("bar", PAGE_LICENCE, "edt_shouquan", INSTALLER_LAYOUT, ()),
    "FINISH": ("centre", PAGE_FINISHED, "openmain", INSTALLER_LAYOUT, ()),
    # The prompt dialog (its own content coordinates).
    "PROMPT_OK": ("centre", None, "btn_ok", PROMPT_LAYOUT, ()),
    "PROMPT_CANCEL": ("centre", None, "btn_cancel", PROMPT_LAYOUT, ()),
    "PROMPT_CLOSE": ("centre", None, "closebtn", PROMPT_LAYOUT, ()),
    # The failure notice hides "取消"; its one button moves to the row's end.
    "NOTICE_OK": ("centre", None, "btn_ok", PROMPT_LAYOUT, ("btn_cancel",)),
}


def __getattr__(attr):
    """The named positions above (lvui.INSTALL_PAGE0 and so on), laid out on
    first use."""
    if attr not in _CONTROLS:
        raise AttributeError("module %r has no attribute %r" % (__name__, attr))
    what, page, name, file, hide = _CONTROLS[attr]
    part = what if what in ("text", "bar") else "rect"
    r = layout(file, page, hide).rect(name, part)
    if what.startswith("tick"):
        r = tick_box(r)
    return centre(r) if what.endswith("centre") else r


def content_offset(class_name=INSTALLER_CLASS):
    """Where the content's top left corner lies in the window: the shadow
    border the engine lays around the layout."""
    c = layout(LAYOUT_OF_CLASS[class_name]).content
    return c[0], c[1]


def content_size(class_name=INSTALLER_CLASS):
    c = layout(LAYOUT_OF_CLASS[class_name]).content
    return c[2] - c[0], c[3] - c[1]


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
    dx, dy = content_offset(class_name)
    return found[0][0] + dx, found[0][1] + dy


# --- X input and pictures ----------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def xdotool_output(*args, check=True):
    r = subprocess.run(["xdotool", *[str(a) for a in args]], capture_output=True, text=True, timeout=20)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
    return r.stdout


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


def content(class_name=INSTALLER_CLASS, size=None):
    """The window's content area as it shows on the display (`size`: only
    that much of it from its top left)."""
    ox, oy = origin(class_name)
    w, h = size or content_size(class_name)
    return screenshot().crop((ox, oy, ox + w, oy + h))


# --- X windows by title --------------------------------------------------------

def windows_titled(title):
    """The shown X windows whose whole title is `title`, bottom to top (the X
    server lists a window's children in stacking order)."""
    pattern = "^%s$" % re.escape(title)
    return xdotool_output("search", "--onlyvisible", "--name", pattern, check=False).split()


def find_window(title, timeout, more_than=0):
    """The topmost window titled `title` once more than `more_than` of them
    are shown, waited for up to `timeout` s; None after that."""
    deadline = time.monotonic() + timeout
    while True:
        ids = windows_titled(title)
        if len(ids) > more_than:
            return ids[-1]
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.1)


def geometry(window):
    """(x, y, width, height) of an X window on the screen."""
    values = dict(line.split("=", 1) for line in xdotool_output("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def rects_above(window):
    """Screen rectangles of the shown windows stacked above `window`."""
    ids = xdotool_output("search", "--maxdepth", "1", "--onlyvisible", "--name", "", check=False).split()
    if window not in ids:
        return []
    rects = []
    for other in ids[ids.index(window) + 1:]:
        try:
            x, y, w, h = geometry(other)
        except (RuntimeError, KeyError):
            continue  # gone meanwhile
        if w > 1 and h > 1:
            rects.append((x, y, x + w, y + h))
    return rects


# --- telling the installer's pages apart on a screenshot -----------------------

def skin_image(file, crop=None):
    with Image.open(os.path.join(SKIN, file)) as im:
        im = im.convert("RGB")
    return im.crop(crop) if crop else im


def close(a, b, tol=24):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


class PageReader:
    """Classifies the installer's content (a crop of a screenshot in content
    coordinates): the one-click page, the progress page or the finished
    page, from the skin's page backgrounds and button images."""

    def __init__(self):
        self.bg = skin_image("bg.png")        # page 0 and the progress page
        self.bg4 = skin_image("bg4.png")      # the finished page
        covered = []
        for page in (PAGE_ONE_CLICK, PAGE_PROGRESS, PAGE_FINISHED):
            laid = layout(INSTALLER_LAYOUT, page)
            covered += [laid.to_content(c["rect"]) for c in laid.controls if c["type"] not in ("VBox", "HBox")]
        w, h = content_size()
        # Where the two backgrounds differ and no named control of those
        # pages draws: these pixels alone tell the finished page from the
        # others.
        self.bg_points = []
        for y in range(40, h, 6):
            for x in range(4, w, 6):
                if any(r[0] - 2 <= x < r[2] + 2 and r[1] - 2 <= y < r[3] + 2 for r in covered):
                    continue
                if not close(self.bg.getpixel((x, y)), self.bg4.getpixel((x, y)), 60):
                    self.bg_points.append((x, y))
        # The install button of page 0 where no text is drawn on it: its
        # left and right ends. The progress page has plain background there.
        self.install = rect("installPage", PAGE_ONE_CLICK)
        bw, bh = self.install[2] - self.install[0], self.install[3] - self.install[1]
        self.button_frames = [skin_image("bt2.png", (0, y, bw, y + bh)) for y in (0, 64, 128)]
        self.button_points = [(x, y) for x in list(range(12, 40, 4)) + list(range(bw - 40, bw - 12, 4))
                              for y in range(10, bh - 14, 4)]
        self.opt_user = tick_box(rect("opt_user", PAGE_ONE_CLICK))
        self.box_frames = {"ticked": skin_image("common_choose.png", (0, 16, 16, 32)),
                           "not ticked": skin_image("common_choose.png", (0, 0, 16, 16))}

    @staticmethod
    def share(points, get, want, hidden=(), offset=(0, 0)):
        """The share of the visible points (those outside `hidden`, content
        rectangles covered by other windows; `offset` places the points in
        the content) where `get` shows what `want` says; 0 when less than
        a third of them is visible."""
        seen = [p for p in points
                if not any(r[0] <= p[0] + offset[0] < r[2] and r[1] <= p[1] + offset[1] < r[3] for r in hidden)]
        if not seen or len(seen) * 3 < len(points):
            return 0.0
        return sum(1 for p in seen if close(get(p), want(p))) / len(seen)

    def page(self, content_picture, hidden=()):
        px = content_picture.getpixel
        if self.share(self.bg_points, px, self.bg4.getpixel, hidden) > 0.9:
            return PAGE_FINISHED
        if self.share(self.bg_points, px, self.bg.getpixel, hidden) < 0.9:
            return None  # another page, or one being drawn
        ox, oy = self.install[0], self.install[1]
        on_button = max(self.share(self.button_points, lambda p: px((ox + p[0], oy + p[1])), f.getpixel,
                                   hidden, (ox, oy))
                        for f in self.button_frames)
        if on_button > 0.9:
            return PAGE_ONE_CLICK
        plain = self.share(self.button_points, lambda p: px((ox + p[0], oy + p[1])),
                           lambda p: self.bg.getpixel((ox + p[0], oy + p[1])), hidden, (ox, oy))
        return PAGE_PROGRESS if plain > 0.9 else None

    def consent_box(self, content_picture):
        box = content_picture.crop(self.opt_user)
        scores = {state: self.share([(x, y) for x in range(16) for y in range(16)], box.getpixel, f.getpixel)
                  for state, f in self.box_frames.items()}
        return max(scores, key=scores.get)


@functools.lru_cache(maxsize=None)
def page_reader():
    return PageReader()


def raise_installer():
    """Brings the installer window above others (the product's, once started)."""
    window = find_window(INSTALLER_TITLE, 5)
    if window:
        xdotool("windowraise", window)
        time.sleep(0.3)


def page_shown():
    """Which page the installer window shows (0, 2 or 3), told from its
    picture; None for another page or one being drawn. Parts covered by
    other windows are left out."""
    window = find_window(INSTALLER_TITLE, 0)
    if not window:
        return None
    ox, oy = origin()
    hidden = [(l - ox, t - oy, r - ox, b - oy) for l, t, r, b in rects_above(window)]
    return page_reader().page(content(), hidden)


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


# --- the keyboard and what a screen reader reads ------------------------------

ACCESS_PROBE = os.path.join(lvrig.BUILD, "tests", "helpers", "lvaccess.exe")
# MSAA role numbers (oleacc.h) and state bits the tests look at.
ROLES = {0x2B: "push button", 0x2C: "check box", 0x1E: "link", 0x30: "progress bar", 0x29: "static text",
         0x0F: "document", 0x0A: "client"}
STATE_UNAVAILABLE, STATE_FOCUSED, STATE_CHECKED, STATE_READONLY = 0x1, 0x4, 0x10, 0x40
STATE_FOCUSABLE, STATE_LINKED = 0x100000, 0x400000


def accessible_tree(class_name=INSTALLER_CLASS):
    """The client object of the first shown window of a class as a screen
    reader reads it (tests/helpers/lvaccess.cpp): a dict with "name", "role",
    "state", "location", "focus" and "children" (each with "id", "name",
    "role", "state", "value", "location", "action"); roles as words."""
    r = lvrig.run(ACCESS_PROBE, "tree", class_name, timeout=60)
    if r.returncode != 0:
        raise AssertionError("lvaccess tree %s failed (%d)" % (class_name, r.returncode))
    tree = json.loads(r.stdout.decode("utf-8"))
    for element in [tree] + tree["children"]:
        element["role"] = ROLES.get(element["role"], element["role"])
    return tree


class AccessibleEvents:
    """Records the accessible events a window raises, as a screen reader
    hooked into its process receives them (out of context, so they arrive
    a little later, each with its child number)."""

    def __init__(self, class_name=INSTALLER_CLASS, longest=120):
        self.out = tempfile.NamedTemporaryFile(suffix=".txt")
        self.proc = subprocess.Popen([lvrig.WINE, ACCESS_PROBE, "events", class_name, str(longest * 1000)],
                                     stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 30
        while not self._lines() or self._lines()[0] != "ready":
            if time.monotonic() > end or self.proc.poll() is not None:
                self.stop()
                raise AssertionError("the event hook did not start")
            time.sleep(0.1)

    def _lines(self):
        with open(self.out.name, encoding="utf-8") as f:
            return f.read().splitlines()

    def received(self):
        """[(event, child)] so far, oldest first."""
        return [(e["event"], e["child"]) for e in (json.loads(l) for l in self._lines()[1:])]

    def wait_for(self, wanted, timeout=20):
        """True once every (event, child) of `wanted` has come."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if set(wanted) <= set(self.received()):
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=30)
        self.out.close()
