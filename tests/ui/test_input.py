"""The installer window under real X input (xdotool) on the rig's display:
hot frames, the consent box, dragging the window by its background, and the
licence box's scrolling and selection. What the window shows is read back
from screenshots of the display; positions come from the layout engine
through lvui (content coordinates, inside the window's shadow border)."""
import os
import subprocess
import time
import unittest

from PIL import Image, ImageGrab

import lvrig
import lvui

TITLE = "安装程序"
SKIN = lvui.SKIN

# Page 0: the install button, a point on it off its text (the left end of
# the button's picture), the consent box, the licence link and a point of
# plain background.
INSTALL = lvui.INSTALL_BUTTON
INSTALL_PROBE = (INSTALL[0] + 24, INSTALL[1] + 42)
CONSENT_PROBE = lvui.CONSENT
LICENCE_LINK = lvui.LICENCE_LINK
BACKGROUND = (100, 200)
# Page 4's way back to page 0.
BACK = lvui.BACK
# Page 4: the licence box, its text area and the middle of its bar.
BOX = lvui.LICENCE_EDIT
TEXT = lvui.LICENCE_BOX
BAR_X = lvui.centre(lvui.LICENCE_BAR)[0]
# The thumb image's rounded ends are nearly transparent for a few rows.
THUMB_END = 4


def skin_pixel(path, x, y):
    return Image.open(path).convert("RGB").getpixel((x, y))


def near(a, b, tolerance=6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def wait_for(predicate, timeout=5.0, step=0.05):
    return lvui.poll(predicate, timeout, step)


class InstallerWindow:
    """The installer started in the rig, found on the display by its title."""

    def __init__(self):
        self.started = time.monotonic()
        self.proc = lvrig.start(lvrig.INSTALLER)
        self.wid = wait_for(self._find, timeout=30)
        self.shown_after = time.monotonic() - self.started
        if not self.wid or not lvrig.wait_ui():
            self.proc.kill()
            raise AssertionError("the installer window did not appear")

    @staticmethod
    def _find():
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def close(self):
        lvrig.quit_program(self.proc)

    def origin(self):
        """Screen position of the content's top-left corner (inside the shadow)."""
        values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", self.wid).split())
        dx, dy = lvui.content_offset()
        return int(values["X"]) + dx, int(values["Y"]) + dy

    def screen(self, x, y):
        ox, oy = self.origin()
        return ox + x, oy + y

    def move(self, x, y):
        xdotool("mousemove", *self.screen(x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.05)
        xdotool("click", button)

    def drag(self, start, delta, steps=6):
        """Presses at `start` (content coordinates), moves by `delta` in steps, releases."""
        sx, sy = self.screen(*start)
        xdotool("mousemove", sx, sy)
        time.sleep(0.05)
        xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            time.sleep(0.03)
            xdotool("mousemove", sx + delta[0] * i // steps, sy + delta[1] * i // steps)
        time.sleep(0.1)
        xdotool("mouseup", 1)

    def shot(self):
        """The window's content as an image in content coordinates."""
        ox, oy = self.origin()
        w, h = lvui.content_size()
        img = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
        return img.crop((ox, oy, ox + w, oy + h))


class PageZeroInputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.win = InstallerWindow()
        print("window shown %.2f s after start" % cls.win.shown_after)

    @classmethod
    def tearDownClass(cls):
        cls.win.close()

    def setUp(self):
        # Every case starts with the mouse on plain background.
        self.win.move(*BACKGROUND)

    def pixel(self, x, y):
        return self.win.shot().getpixel((x, y))

    def test_the_window_is_as_large_as_the_layout_engine_lays_it_out(self):
        # The positions all drivers use come from the engine's layout in
        # window coordinates: the real window must have that size, shadow
        # border included.
        laid = lvui.layout(lvui.INSTALLER_LAYOUT)
        values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", self.win.wid).split())
        self.assertEqual((int(values["WIDTH"]), int(values["HEIGHT"])), (laid.window[2], laid.window[3]))

    def test_install_button_turns_hot_under_the_mouse(self):
        bt2 = os.path.join(SKIN, "bt2.png")
        x, y = INSTALL_PROBE
        normal = skin_pixel(bt2, x - INSTALL[0], y - INSTALL[1])
        hot = skin_pixel(bt2, x - INSTALL[0], 128 + y - INSTALL[1])
        self.assertTrue(wait_for(lambda: near(self.pixel(x, y), normal)), self.pixel(x, y))
        self.win.move(x, y)
        # The change fades in over 250 ms.
        self.assertTrue(wait_for(lambda: near(self.pixel(x, y), hot), timeout=3), self.pixel(x, y))
        self.win.move(*BACKGROUND)
        self.assertTrue(wait_for(lambda: near(self.pixel(x, y), normal), timeout=3), self.pixel(x, y))

    def test_consent_box_toggles_on_each_click(self):
        choose = os.path.join(SKIN, "common_choose.png")
        selected = skin_pixel(choose, 8, 16 + 8)
        cleared = skin_pixel(choose, 8, 8)
        self.assertNotEqual(selected, cleared)
        x, y = CONSENT_PROBE
        self.assertTrue(near(self.pixel(x, y), selected), self.pixel(x, y))
        for expected in [cleared, selected]:
            self.win.click(x, y)
            self.assertTrue(wait_for(lambda: near(self.pixel(x, y), expected)), self.pixel(x, y))

    def test_dragging_the_background_moves_the_window(self):
        before = self.win.origin()
        self.win.drag(BACKGROUND, (40, 30))
        # Wait for where the drag ends, not for the first move: under load
        # the window may be seen half way.
        target = (before[0] + 40, before[1] + 30)
        wait_for(lambda: self.win.origin() == target)
        self.assertEqual(self.win.origin(), target)
        # And back, so the window stays where the other cases expect it.
        self.win.drag(BACKGROUND, (-40, -30))
        self.assertEqual(wait_for(lambda: self.win.origin() == before), True)

    def test_dragging_from_a_button_leaves_the_window_in_place(self):
        before = self.win.origin()
        # Released off the button: no click either, the page stays.
        self.win.drag(INSTALL_PROBE, (-60, 30))
        time.sleep(0.3)
        self.assertEqual(self.win.origin(), before)
        bt2 = os.path.join(SKIN, "bt2.png")
        x, y = INSTALL_PROBE
        normal = skin_pixel(bt2, x - INSTALL[0], y - INSTALL[1])
        self.assertTrue(wait_for(lambda: near(self.pixel(x, y), normal), timeout=3), self.pixel(x, y))


def at_top(span):
    return span is not None and span[0] <= BOX[1] + THUMB_END


def at_bottom(span):
    return span is not None and span[1] >= BOX[3] - 1 - THUMB_END


def thumb_span(img):
    """The thumb's top and bottom rows in the licence box's bar, or None."""
    rows = [y for y in range(BOX[1], BOX[3]) if img.getpixel((BAR_X, y))[0] < 230]
    return (rows[0], rows[-1]) if rows else None


def text_area(img):
    return img.crop(TEXT)


def dark_pixels(img):
    return sum(1 for r, g, b in text_area(img).getdata() if r < 128 and g < 128 and b < 128)


class LicenceBoxInputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.win = InstallerWindow()
        cls.win.click(*LICENCE_LINK)
        # The licence page with its text.
        shown = wait_for(lambda: dark_pixels(cls.win.shot()) > 3000, timeout=10)
        if not shown:
            cls.win.close()
            raise AssertionError("the licence page did not show its text")

    @classmethod
    def tearDownClass(cls):
        cls.win.close()

    def scroll_to_top(self):
        self.win.move((BOX[0] + BOX[2]) // 2, (BOX[1] + BOX[3]) // 2)
        for _ in range(3):
            xdotool("click", "--repeat", 10, "--delay", 5, 4)
        self.assertTrue(wait_for(lambda: at_top(thumb_span(self.win.shot()))))

    def test_wheel_scrolls_the_text_and_moves_the_thumb(self):
        self.scroll_to_top()
        top = self.win.shot()
        start = thumb_span(top)
        self.assertIsNotNone(start, "a long licence shows the bar")
        self.assertGreater(start[1] - start[0], 16)
        xdotool("click", "--repeat", 2, "--delay", 50, 5)
        moved = wait_for(lambda: thumb_span(self.win.shot())[0] > start[0] and self.win.shot())
        self.assertTrue(moved, "the thumb did not move down")
        self.assertNotEqual(text_area(moved).tobytes(), text_area(top).tobytes())
        # Enough turns reach the end: the thumb sits on the box's bottom.
        xdotool("click", "--repeat", 40, "--delay", 5, 5)
        self.assertTrue(wait_for(lambda: at_bottom(thumb_span(self.win.shot()))))
        # And back up.
        self.scroll_to_top()
        self.assertEqual(text_area(self.win.shot()).tobytes(), text_area(top).tobytes())

    def test_dragging_the_thumb_scrolls(self):
        self.scroll_to_top()
        start = thumb_span(self.win.shot())
        self.win.drag((BAR_X, start[0] + 5), (0, 60))
        # The final position, not the first change: under load an
        # intermediate frame of the drag may be the first one seen.
        near_target = lambda span: bool(span) and abs(span[0] - (start[0] + 60)) <= 2
        wait_for(lambda: near_target(thumb_span(self.win.shot())))
        span = thumb_span(self.win.shot())
        self.assertTrue(span)
        self.assertAlmostEqual(span[0], start[0] + 60, delta=2)

    def test_pressing_in_the_text_selects_instead_of_dragging_the_window(self):
        self.scroll_to_top()
        before_origin = self.win.origin()
        before = self.win.shot()
        self.win.drag((BOX[0] + 20, BOX[1] + 30), (200, 40))
        # The selection is highlighted: colours the plain text never has.
        # Wait for the drawn selection, not a fixed time: under load the
        # first frames after the drag may not show it yet.
        plain = set(text_area(before).getdata())
        highlighted = lambda: sum(1 for p in text_area(self.win.shot()).getdata() if p not in plain)
        wait_for(lambda: highlighted() > 500)
        self.assertEqual(self.win.origin(), before_origin)
        self.assertGreater(highlighted(), 500)
        # A click elsewhere in the text clears it again.
        self.win.click(BOX[0] + 100, BOX[3] - 10)
        self.assertEqual(wait_for(lambda: text_area(self.win.shot()).tobytes() == text_area(before).tobytes()),
                         True)

    def test_keys_scroll_the_focused_box(self):
        self.scroll_to_top()
        # A click in the text gives it the focus.
        self.win.click(BOX[0] + 100, BOX[3] - 10)
        xdotool("key", "End")
        self.assertTrue(wait_for(lambda: at_bottom(thumb_span(self.win.shot()))))
        xdotool("key", "Home")
        self.assertTrue(wait_for(lambda: at_top(thumb_span(self.win.shot()))))
        xdotool("key", "Next")
        self.assertTrue(wait_for(lambda: thumb_span(self.win.shot())[0] > BOX[1] + 20))


class LicenceFocusTest(unittest.TestCase):
    """The window gives the box the keyboard focus when the licence page is
    shown again; the first showing only fills the box."""

    def test_second_showing_takes_the_keys(self):
        win = InstallerWindow()
        try:
            win.click(*LICENCE_LINK)
            self.assertTrue(wait_for(lambda: dark_pixels(win.shot()) > 3000, timeout=10))
            win.move(*BACKGROUND)
            xdotool("key", "End")
            time.sleep(0.5)
            self.assertTrue(at_top(thumb_span(win.shot())), "keys reached a box without the focus")
            win.click(*BACK)
            self.assertTrue(wait_for(lambda: dark_pixels(win.shot()) < 100))
            win.click(*LICENCE_LINK)
            self.assertTrue(wait_for(lambda: dark_pixels(win.shot()) > 3000))
            win.move(*BACKGROUND)
            xdotool("key", "End")
            self.assertTrue(wait_for(lambda: at_bottom(thumb_span(win.shot()))))
        finally:
            win.close()


if __name__ == "__main__":
    unittest.main()
