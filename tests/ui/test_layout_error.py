"""A window whose layout file cannot be read: the toolkit's message box, then
no window and no disabled owner."""
import os
import shutil
import tempfile
import unittest

import lvrig

PROBE = os.path.join(lvrig.BUILD, "tests", "ui", "ui_layout_error_probe.exe")
THEME = os.path.join(lvrig.SOURCE, "resources", "themes", "default")


class LayoutErrorTest(unittest.TestCase):
    def setUp(self):
        self.theme = tempfile.mkdtemp(prefix="theme-")
        self.addCleanup(shutil.rmtree, self.theme, True)
        shutil.copy(os.path.join(THEME, "global.xml"), self.theme)
        os.makedirs(os.path.join(self.theme, "zelqa"))
        with open(os.path.join(self.theme, "zelqa", "broken.xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<Window size="100,100"><VBox></Window>\n')

    def probe(self, name):
        r = lvrig.run(PROBE, lvrig.winpath(self.theme), name, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        box, result = r.stdout.decode("utf-8").splitlines()
        return box, result

    def test_message_box_then_no_window_and_an_enabled_owner(self):
        folder = "zelqa\\"
        cases = [
            # name, the message's expected text
            ("broken.xml", "Failed to load xml file " + folder + "broken.xml"),
            ("missing.xml", "Failed to load xml file " + folder + "missing.xml"),
            ("x" * 300 + ".xml", ("Failed to load xml file " + folder + "x" * 300)[:260]),
        ]
        for name, message in cases:
            with self.subTest(name=name[:20]):
                box, result = self.probe(name)
                self.assertEqual(box, "box Duilib|%s|owner disabled while open: 1" % message)
                self.assertEqual(result, "created 0 owner enabled 1 windows 0")


if __name__ == "__main__":
    unittest.main()
