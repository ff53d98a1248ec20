"""Pictures of both windows drawn by ui_render_pages from the embedded skin,
checked at chosen pixels against what the layouts and images say."""
import os
import shutil
import tempfile
import unittest

from PIL import Image

import lvrig

SHADOW = 14
RENDER = os.path.join(lvrig.BUILD, "tests", "ui", "ui_render_pages.exe")
SKIN = os.path.join(lvrig.SOURCE, "resources", "themes", "default", "zelqa")
PUBLIC = os.path.join(lvrig.SOURCE, "resources", "themes", "default", "public")
LICENCE = os.path.join(lvrig.SOURCE, "resources", "licence", "licence.txt")
# The licence box on page 4 (content coordinates) and its 14-pixel bar.
BOX = (45, 45, 555, 259)
BAR_LEFT = BOX[2] - 14


def skin_pixel(name, x, y):
    return Image.open(os.path.join(SKIN, name)).convert("RGBA").getpixel((x, y))


def near(a, b, tolerance=8):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class RenderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="render-")
        r = lvrig.run(RENDER, lvrig.winpath(cls.dir), lvrig.winpath(LICENCE))
        assert r.returncode == 0, r.stderr
        print(r.stdout.decode(errors="replace").strip())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def pic(self, name):
        return Image.open(os.path.join(self.dir, name)).convert("RGBA")

    def at(self, name, x, y):
        """A pixel in content coordinates (inside the shadow)."""
        return self.pic(name).getpixel((x + SHADOW, y + SHADOW))

    def test_window_sizes_include_the_shadow(self):
        for name, size in [("page0.png", (628, 428)), ("prompt.png", (388, 208))]:
            with self.subTest(name):
                img = self.pic(name)
                self.assertEqual(img.size, size)
                # Shadow: partly transparent at the edge, opaque content.
                self.assertLess(img.getpixel((2, size[1] // 2))[3], 255)
                self.assertEqual(img.getpixel((SHADOW + 5, SHADOW + 50))[3], 255)

    def test_install_button_frames(self):
        # Left of the text, inside the button (x 191..410, y 283..347).
        x, y = 215, 325
        normal = skin_pixel("bt2.png", x - 191, y - 283)
        hot = skin_pixel("bt2.png", x - 191, 128 + y - 283)
        self.assertEqual(self.at("page0.png", x, y), normal)
        self.assertEqual(self.at("page0_hot.png", x, y), hot)
        self.assertNotEqual(normal, hot)

    def test_consent_box_shows_its_selected_frame(self):
        # The check box at x 20..36, y 372..388: selected frame is the lower half.
        for dx, dy in [(8, 8), (3, 8), (12, 4)]:
            with self.subTest((dx, dy)):
                self.assertEqual(self.at("page0.png", 20 + dx, 372 + dy), skin_pixel("common_choose.png", dx, 16 + dy))
                self.assertEqual(self.at("page0_clear.png", 20 + dx, 372 + dy), skin_pixel("common_choose.png", dx, dy))

    def test_close_cross(self):
        cross = [(dx, dy) for dx in range(10) for dy in range(10) if skin_pixel("guanbi.png", dx, dy)[3] == 255]
        self.assertTrue(cross)
        for dx, dy in cross[:5]:
            self.assertEqual(self.at("page0.png", 580 + dx, 10 + dy)[:3], skin_pixel("guanbi.png", dx, dy)[:3])

    def test_progress_fill(self):
        # The bar spans x 55..545 (490 px), y 280..290; the fill is 490 * v / 100 px, cut.
        fill = self.at("page2_50.png", 100, 285)
        track = self.at("page2_50.png", 540, 285)
        self.assertNotEqual(fill, track)
        for name, value in [("page2_1.png", 1), ("page2_50.png", 50)]:
            with self.subTest(name):
                edge = 55 + 490 * value // 100
                # The fill image's end columns are its corner: close to, not
                # exactly, the middle's colour.
                self.assertTrue(near(self.at(name, edge - 1, 285), fill), name)
                self.assertTrue(near(self.at(name, edge + 1, 285), track), name)

    def test_text_is_drawn_in_text_areas(self):
        # Areas that hold text have pixels of the text colour's family among a
        # plain background.
        cases = [
            ("page0.png", (300, 300, 320, 330), "white on blue: 立即安装"),
            ("page1.png", (50, 55, 200, 85), "自定义安装"),
            ("page2_1.png", (200, 300, 400, 320), "progress text"),
            ("prompt.png", (86, 65, 300, 95), "the question"),
        ]
        for name, box, what in cases:
            with self.subTest(what):
                colours = set(self.pic(name).crop(tuple(v + SHADOW for v in box)).getdata())
                self.assertGreater(len(colours), 8, what)


    def test_consent_text_beside_its_box(self):
        # "我已阅读并同意" in dark grey right of the box, before the blue link.
        img = self.pic("page0.png").crop(tuple(v + SHADOW for v in (38, 372, 120, 388)))
        grey = sum(1 for r, g, b, a in img.getdata() if max(r, g, b) < 110 and max(r, g, b) - min(r, g, b) < 20)
        blue = sum(1 for r, g, b, a in img.getdata() if b > 180 and r < 120)
        self.assertGreater(grey, 40)
        self.assertEqual(blue, 0)

    def dark_pixels(self, name, box):
        img = self.pic(name).crop(tuple(v + SHADOW for v in box))
        return sum(1 for r, g, b, a in img.getdata() if r < 128 and g < 128 and b < 128)

    def test_licence_text_is_drawn_opaque_in_its_box(self):
        text_area = (BOX[0], BOX[1], BAR_LEFT, BOX[3])
        # Without text the box is the page's plain white.
        self.assertEqual(self.dark_pixels("page4.png", text_area), 0)
        for name in ["page4_licence.png", "page4_licence_end.png"]:
            with self.subTest(name):
                # A box full of dark grey text: thousands of glyph pixels.
                self.assertGreater(self.dark_pixels(name, text_area), 3000)
                img = self.pic(name).crop(tuple(v + SHADOW for v in text_area))
                # GDI text left alpha 0; the window would show holes there.
                self.assertEqual(min(a for _, _, _, a in img.getdata()), 255)
        # Scrolled to the end, other lines show.
        shifted = tuple(v + SHADOW for v in text_area)
        self.assertNotEqual(self.pic("page4_licence.png").crop(shifted).tobytes(),
                            self.pic("page4_licence_end.png").crop(shifted).tobytes())

    def test_licence_scroll_bar_thumb_follows_the_position(self):
        # The thumb image's opaque middle column.
        thumb = Image.open(os.path.join(PUBLIC, "vscrollbar", "thumb_normal.png")).convert("RGBA").getpixel((7, 27))
        x = BAR_LEFT + 7
        top, bottom = BOX[1] + 20, BOX[3] - 20
        cases = [("page4_licence.png", top, bottom), ("page4_licence_end.png", bottom, top)]
        for name, on, off in cases:
            with self.subTest(name):
                self.assertTrue(near(self.at(name, x, on), thumb), self.at(name, x, on))
                self.assertEqual(self.at(name, x, off), (255, 255, 255, 255))
        # No bar without text.
        self.assertEqual(self.at("page4.png", x, top), (255, 255, 255, 255))


if __name__ == "__main__":
    unittest.main()
