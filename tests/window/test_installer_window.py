"""The installer window under Wine, driven with real X input, against the
rig's statistics server: the window-opened event, the consent gate, the
licence page, the install button and the close prompt."""
import glob
import os
import shutil
import subprocess
import time
import unittest

import lvrig
import lvui


def appdata():
    """The prefix's roaming application-data folder of the rig's user."""
    found = glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", "*", "AppData", "Roaming"))
    found = [f for f in found if "/Public/" not in f]
    assert found, "no roaming folder in the prefix"
    return found[0]


def install_id():
    r = subprocess.run([lvrig.WINE, "reg", "query", r"HKCU\Software\TOVRIX", "/v", "mn"],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    for line in r.stdout.decode(errors="replace").splitlines():
        parts = line.split()
        if parts and parts[0] == "mn":
            return parts[-1]
    return None


class InstallerRun:
    """One installer process; always ended by the test."""

    def __init__(self):
        self.proc = lvrig.start(lvrig.INSTALLER)
        self.started = time.time()
        assert lvrig.wait_ui(), "the installer's UI loop did not start"
        lvui.origin()  # waits until the window is visible
        # The pointer rests where no control is, so no hot look sticks.
        lvui.move(300, 200)

    def end(self):
        if self.proc.poll() is None:
            lvrig.quit_program(self.proc)


class InstallerWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lvui.check_rig_serves_build()

    def setUp(self):
        # No package: an install started here fails its download quickly.
        lvui.serve_package(None)
        lvui.clear_events()
        self.run_ = InstallerRun()
        self.addCleanup(self.run_.end)

    def test_window_opened_event_one_second_after_start(self):
        event = lvui.wait_for_event("inst", timeout=20)
        self.assertIsNotNone(event, "no window-opened event")
        self.assertEqual(event["fathernode"], "")
        self.assertEqual(event["appid"], "zelqa")
        delay = event["received"] - self.run_.started
        print("window-opened event %.2f s after the process was started" % delay)
        # The window opens within a second or so under Wine; the report
        # waits one more second.
        self.assertGreaterEqual(delay, 1.0)
        self.assertLess(delay, 6.0)
        self.assertEqual(len(lvui.windows(lvui.INSTALLER_CLASS)), 1)

    def test_consent_gate_then_install_from_the_licence_page(self):
        lvui.wait_for_event("inst", timeout=20)
        target = os.path.join(appdata(), "Corvalen")
        shutil.rmtree(target, ignore_errors=True)
        page0 = lvui.content()

        # Licence page: its text appears on the first visit.
        lvui.click(*lvui.LICENCE_LINK)
        licence = lvui.content()
        self.assertGreater(lvui.dark_pixels(licence, lvui.LICENCE_BOX), 2000, "no licence text")
        lvui.click(*lvui.BACK)

        # Unticked consent: no install button does anything, on any page.
        lvui.click(*lvui.CONSENT)
        unticked = lvui.content()
        self.assertNotEqual(unticked.crop(lvui.CONSENT_BOX).tobytes(), page0.crop(lvui.CONSENT_BOX).tobytes())
        lvui.click(*lvui.INSTALL_PAGE0)
        lvui.click(*lvui.LICENCE_LINK)
        lvui.click(*lvui.INSTALL_LICENCE)
        time.sleep(1.0)
        self.assertNotIn("install", lvui.nodes())
        # Still the licence page, text and all.
        self.assertGreater(lvui.dark_pixels(lvui.content(), lvui.LICENCE_BOX), 2000)

        # Ticked again: the licence page's install button starts the install
        # into the folder the location page shows.
        lvui.click(*lvui.BACK)
        lvui.click(*lvui.CONSENT)
        lvui.click(*lvui.LICENCE_LINK)
        lvui.click(*lvui.INSTALL_LICENCE)
        event = lvui.wait_for_event("install", timeout=20)
        self.assertIsNotNone(event, "no install event")
        self.assertEqual(event["fathernode"], "inst")
        self.assertTrue(os.path.isdir(target), "the install folder was not created")
        # Nothing to download here: the job reports its failure once.
        self.assertIsNotNone(lvui.wait_for_event("error", timeout=60))
        self.assertEqual(lvui.nodes().count("error"), 1)

    def test_folder_choice(self):
        lvui.wait_for_event("inst", timeout=20)
        lvui.click(*lvui.CUSTOM)
        page1 = lvui.content()
        # Cancelled: nothing changes.
        lvui.click(*lvui.BROWSE)
        self.assertEqual(len(lvui.wait_windows("#32770", 1)), 1, "no folder dialog")
        lvui.key("Escape")
        self.assertEqual(lvui.wait_windows("#32770", 0), [])
        lvui.move(300, 200)
        time.sleep(0.4)
        self.assertEqual(lvui.content().tobytes(), page1.tobytes())

        # Chosen with the keyboard: the desktop is selected at first; three
        # rows down is the user's documents folder; Enter is "确定".
        lvui.click(*lvui.BROWSE)
        self.assertEqual(len(lvui.wait_windows("#32770", 1)), 1)
        lvui.key("Down", "Down", "Down", settle=0.3)
        lvui.key("Return")
        self.assertEqual(lvui.wait_windows("#32770", 0), [])
        lvui.move(300, 200)
        time.sleep(0.4)
        self.assertNotEqual(lvui.content().crop(lvui.SAVEPATH).tobytes(), page1.crop(lvui.SAVEPATH).tobytes(),
                            "the location line did not change")
        documents = os.path.join(os.path.dirname(os.path.dirname(appdata())), "Documents")
        target = os.path.join(documents, "Corvalen")
        self.addCleanup(shutil.rmtree, target, True)
        self.assertFalse(os.path.exists(target))
        # The install button installs into the chosen folder's product folder.
        lvui.click(*lvui.INSTALL_PAGE1)
        self.assertIsNotNone(lvui.wait_for_event("install", timeout=20))
        self.assertTrue(os.path.isdir(target), "not installed into the chosen folder")

    def test_the_folder_line_shows_the_whole_path_on_hover(self):
        # The line may cut a long path; its tooltip (the window's first)
        # shows it whole.
        lvui.click(*lvui.CUSTOM)
        lvui.move(300, 200)
        self.assertEqual(lvui.wait_windows("tooltips_class32", 0), [])
        left, top, right, bottom = lvui.SAVEPATH
        lvui.move((left + right) // 2, (top + bottom) // 2)
        shown = lvui.wait_windows("tooltips_class32", 1)
        self.assertEqual(len(shown), 1, "no tooltip over the folder line")
        lvui.move(300, 200)
        self.assertEqual(lvui.wait_windows("tooltips_class32", 0), [])

    def test_close_asks_once_and_cancel_returns_to_the_same_page(self):
        lvui.click(*lvui.CUSTOM)
        page1 = lvui.content()
        for how in ["close button", "alt+F4", "close button twice"]:
            with self.subTest(how):
                if how == "alt+F4":
                    lvui.key("alt+F4")
                else:
                    lvui.click(*lvui.CLOSE_PAGE1)
                    if how == "close button twice":
                        # The second click lands on a disabled window.
                        lvui.click(*lvui.CLOSE_PAGE1)
                prompts = lvui.wait_windows(lvui.PROMPT_CLASS, 1)
                self.assertEqual(len(prompts), 1, "exactly one prompt")
                installer = lvui.windows(lvui.INSTALLER_CLASS)
                self.assertFalse(installer[0][4], "the installer window must be disabled")
                lvui.click(*lvui.PROMPT_CANCEL, class_name=lvui.PROMPT_CLASS)
                self.assertEqual(lvui.wait_windows(lvui.PROMPT_CLASS, 0), [])
                self.assertTrue(lvui.windows(lvui.INSTALLER_CLASS)[0][4], "enabled again")
                lvui.move(300, 200)
                time.sleep(0.4)
                self.assertEqual(lvui.content().tobytes(), page1.tobytes(), "not the same page")
        self.assertIsNone(self.run_.proc.poll())

    def test_confirmed_quit_reports_and_ends_with_code_0(self):
        lvui.wait_for_event("inst", timeout=20)
        lvui.click(*lvui.CLOSE_PAGE0)
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        lvui.click(*lvui.PROMPT_OK, class_name=lvui.PROMPT_CLASS)
        self.assertEqual(self.run_.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "iclose"])
        self.assertEqual(lvui.events()[1]["fathernode"], "inst")


class InstallIdentityTest(unittest.TestCase):
    def test_identifier_persists_across_runs(self):
        lvui.check_rig_serves_build()
        lvui.clear_events()
        ids = []
        for _ in range(2):
            run = InstallerRun()
            try:
                event = lvui.wait_for_event("inst", timeout=20)
                self.assertIsNotNone(event)
                ids.append((event["mac"], install_id()))
            finally:
                run.end()
            lvui.clear_events()
        self.assertRegex(ids[0][0], "^[0-9a-f]{32}$")
        self.assertEqual(ids[0][0], ids[0][1], "the reported identifier is the stored one")
        self.assertEqual(ids[0], ids[1])


if __name__ == "__main__":
    unittest.main()
