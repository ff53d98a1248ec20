#!/usr/bin/python3
"""Drives the installer's window in the demo with real X input (xdotool),
as a user would click it, and takes a screenshot of each page it passes.

    demo_drive.py install SHOTS_DIR     page 0 -> install -> finished page ->
                                        "安装完成" -> the product's window
    demo_drive.py close-product         clicks the product window's Close button
    demo_drive.py events                the statistics events the server got
    demo_drive.py rects [PAGE]          the control rectangles of a page

Click positions come from the skin's controls.xml, laid out here the way the
window's box layout does it (toolkit/ui_core/ui/layout/BoxLayout.cpp), so a change to
the layout moves the clicks with it. The page on screen is told by comparing
the screenshot with the skin's page backgrounds and button images.

Environment (set by scripts/rig.sh): DISPLAY, LUMIVANE_PKI (the test CA for
the statistics server's records), LUMIVANE_TEST_TRUSTED_PORT.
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
import xml.etree.ElementTree as ET

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIN = os.path.join(ROOT, "resources", "themes", "default", "zelqa")
WINDOW_TITLE = "Lumivane -安装程序"
PRODUCT_TITLE = "Ostramel"
SHADOW = 14  # the window's shadow border around the 600x400 content

# ---------------------------------------------------------------------------
# The layout of controls.xml, as the window's box layout computes it.

BOX_TAGS = {"VBox": "v", "HBox": "h", "Box": "v"}
STATE_IMAGES = ("normalimage", "hotimage", "pushedimage", "disabledimage")


def parse_ints(text, count):
    """Leading integers separated by commas, missing ones 0 ("0,82" -> 0,82,0,0)."""
    values = [0] * count
    for i, part in enumerate(text.split(",")[:count]):
        m = re.match(r"\s*(-?\d+)", part)
        if not m:
            break
        values[i] = int(m.group(1))
    return values


def parse_length(text):
    if text is None or text == "stretch":
        return "stretch"
    if text == "auto":
        return "auto"
    return max(0, parse_ints(text, 1)[0])


def image_source_size(value):
    """(width, height) of an image attribute's source rectangle, or None."""
    if not value:
        return None
    m = re.search(r"source='([^']*)'", value)
    if not m:
        return None
    l, t, r, b = parse_ints(m.group(1), 4)
    return (max(0, r - l), max(0, b - t))


def image_file(value):
    m = re.search(r"file='([^']*)'", value or "")
    return m.group(1) if m else (value or None)


class Node:
    def __init__(self, el):
        self.el = el
        self.tag = el.tag
        self.name = el.get("name", "")
        self.axis = BOX_TAGS.get(el.tag)
        self.visible = el.get("visible", "true") != "false"
        self.width = parse_length(el.get("width"))
        self.height = parse_length(el.get("height"))
        self.margin = parse_ints(el.get("margin", ""), 4)
        self.padding = parse_ints(el.get("padding", ""), 4)
        self.child_margin = parse_ints(el.get("childmargin", "0"), 1)[0]
        self.halign = el.get("halign", "left")
        self.valign = el.get("valign", "top")
        self.children = [Node(c) for c in el] if self.axis else []
        self.rect = None

    def requested(self):
        """(width, height, sized by its image's source) for fixed and auto sizes;
        a text-sized auto dimension is not measured here and counts 0."""
        w, h = self.width, self.height
        if "auto" in (w, h):
            bk = self.el.get("bkimage")
            sizing = bk or next((self.el.get(a) for a in STATE_IMAGES if self.el.get(a)), None)
            src = image_source_size(sizing)
            if src and not bk:
                return src[0], src[1], True
            est = src
            if not est and sizing:
                path = os.path.join(SKIN, image_file(sizing))
                if os.path.isfile(path):
                    est = Image.open(path).size
            est = est or (0, 0)
            return (est[0] if w == "auto" else (w if w != "stretch" else 0),
                    est[1] if h == "auto" else (h if h != "stretch" else 0), False)
        return (w if w != "stretch" else 0, h if h != "stretch" else 0, False)

    def layout(self, rect):
        self.rect = rect
        if not self.axis:
            return
        horizontal = self.axis == "h"
        pl, pt, pr, pb = self.padding
        left, top = rect[0] + pl, rect[1] + pt
        width = max(0, rect[2] - pr - left)
        height = max(0, rect[3] - pb - top)
        main_start, main_len = (left, width) if horizontal else (top, height)
        cross_start, cross_len = (top, height) if horizontal else (left, width)
        items = []
        for c in self.children:
            if not c.visible:
                continue
            rw, rh, from_source = c.requested()
            w_stretch = not from_source and c.width == "stretch"
            h_stretch = not from_source and c.height == "stretch"
            ml, mt, mr, mb = c.margin
            if horizontal:
                items.append((c, w_stretch, rw, h_stretch, rh, ml, mr, mt, mb))
            else:
                items.append((c, h_stretch, rh, w_stretch, rw, mt, mb, ml, mr))
        if not items:
            return
        used = self.child_margin * (len(items) - 1)
        stretch_count = 0
        for _, m_stretch, m_px, _, _, before, after, _, _ in items:
            used += before + after
            if m_stretch:
                stretch_count += 1
            else:
                used += m_px
        rest = main_len - used
        share = extra = 0
        if stretch_count and rest > 0:
            share, extra = rest // stretch_count, rest % stretch_count
        pos = main_start
        for c, m_stretch, m_px, c_stretch, c_px, before, after, c_before, c_after in items:
            pos += before
            size = m_px
            if m_stretch:
                size = share + (1 if extra > 0 else 0)
                extra = max(0, extra - 1)
            space = cross_len - c_before - c_after
            csize = max(0, space) if c_stretch else c_px
            align = c.valign if horizontal else c.halign
            cpos = cross_start + c_before
            if align in ("bottom", "right"):
                cpos = cross_start + cross_len - c_after - csize
            elif align == "center":
                cpos = cross_start + c_before + (space - csize) // 2
            if horizontal:
                c.layout((pos, cpos, pos + size, cpos + csize))
            else:
                c.layout((cpos, pos, cpos + csize, pos + size))
            pos += size + after + self.child_margin

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def page_layout(page):
    """The tree of controls.xml with page `page` of "maintab" shown, laid out
    in content coordinates (0,0 = the content's top left, inside the shadow)."""
    window = ET.parse(os.path.join(SKIN, "controls.xml")).getroot()
    cw, ch = parse_ints(window.get("size"), 2)
    root = Node(window[0])
    for i, p in enumerate(root.children):
        p.visible = i == page
    root.layout((0, 0, cw, ch))
    return root


def control_rect(page, name):
    root = page_layout(page)
    page_node = root.children[page]
    for n in page_node.walk():
        if n.name == name:
            return n.rect
    raise SystemExit("demo_drive: no control %r on page %d of controls.xml" % (name, page))


def center(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)


# ---------------------------------------------------------------------------
# Telling the pages apart on a screenshot.

def skin_image(file, crop=None):
    im = Image.open(os.path.join(SKIN, file)).convert("RGB")
    return im.crop(crop) if crop else im


def close(a, b, tol=24):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


class PageReader:
    """Classifies the installer's content (a 600x400 crop of a screenshot)."""

    def __init__(self):
        self.bg = skin_image("bg.png")        # page 0 and the progress page
        self.bg4 = skin_image("bg4.png")      # the finished page
        covered = []
        for page in (0, 2, 3):
            for n in page_layout(page).children[page].walk():
                if n.axis is None and n.rect and (n.el.get("text") or n.el.get("bkimage") or
                                                  any(n.el.get(a) for a in STATE_IMAGES) or n.tag == "Progress"):
                    covered.append(n.rect)
        # Where the two backgrounds differ and no control of those pages
        # draws: these pixels alone tell the finished page from the others.
        self.bg_points = []
        for y in range(40, 400, 6):
            for x in range(4, 600, 6):
                if any(r[0] - 2 <= x < r[2] + 2 and r[1] - 2 <= y < r[3] + 2 for r in covered):
                    continue
                if not close(self.bg.getpixel((x, y)), self.bg4.getpixel((x, y)), 60):
                    self.bg_points.append((x, y))
        # The install button of page 0 where no text is drawn on it: its
        # left and right ends. The progress page has plain background there.
        self.install = control_rect(0, "installPage")
        bw, bh = self.install[2] - self.install[0], self.install[3] - self.install[1]
        self.button_frames = [skin_image("bt2.png", (0, y, bw, y + bh)) for y in (0, 64, 128)]
        self.button_points = [(x, y) for x in list(range(12, 40, 4)) + list(range(bw - 40, bw - 12, 4))
                              for y in range(10, bh - 14, 4)]
        self.opt_user = control_rect(0, "opt_user")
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

    def page(self, content, hidden=()):
        px = content.getpixel
        if self.share(self.bg_points, px, self.bg4.getpixel, hidden) > 0.9:
            return 3
        if self.share(self.bg_points, px, self.bg.getpixel, hidden) < 0.9:
            return None  # another page, or one being drawn
        ox, oy = self.install[0], self.install[1]
        on_button = max(self.share(self.button_points, lambda p: px((ox + p[0], oy + p[1])), f.getpixel,
                                   hidden, (ox, oy))
                        for f in self.button_frames)
        if on_button > 0.9:
            return 0
        plain = self.share(self.button_points, lambda p: px((ox + p[0], oy + p[1])),
                           lambda p: self.bg.getpixel((ox + p[0], oy + p[1])), hidden, (ox, oy))
        return 2 if plain > 0.9 else None

    def consent_box(self, content):
        box = content.crop(self.opt_user)
        scores = {state: self.share([(x, y) for x in range(16) for y in range(16)], box.getpixel, f.getpixel)
                  for state, f in self.box_frames.items()}
        return max(scores, key=scores.get)


# ---------------------------------------------------------------------------
# X display: windows, screenshots, clicks.

def xdotool(*args, check=True):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), r.stderr.strip()))
    return r.stdout


def windows_titled(title):
    """The shown X windows whose whole title is `title`, bottom to top (the X
    server lists a window's children in stacking order)."""
    pattern = "^%s$" % re.escape(title)
    return xdotool("search", "--onlyvisible", "--name", pattern, check=False).split()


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
    values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def rects_above(window):
    """Screen rectangles of the shown windows stacked above `window`."""
    ids = xdotool("search", "--maxdepth", "1", "--onlyvisible", "--name", "", check=False).split()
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
    reader = PageReader()
    window = find_window(WINDOW_TITLE, 30)
    if not window:
        fail("no window titled %r appeared within 30 s" % WINDOW_TITLE)
    wx, wy, ww, wh = geometry(window)
    ox, oy = wx + SHADOW, wy + SHADOW
    print("installer window at %d,%d, %dx%d" % (wx, wy, ww, wh))
    tmp = os.path.join(shots, "current.png")

    def content_of(shot):
        return shot.crop((ox, oy, ox + 600, oy + 400))

    def hidden():
        # Other windows over the installer's (the product, once the job has
        # started it) in content coordinates: those pixels say nothing.
        return [(l - ox, t - oy, r - ox, b - oy) for l, t, r, b in rects_above(window)]

    def click_control(page, name, label):
        x, y = center(control_rect(page, name))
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
        for n in page_layout(page).children[page].walk():
            if n.name:
                print("%-16s %s" % (n.name, ",".join(map(str, n.rect))))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
