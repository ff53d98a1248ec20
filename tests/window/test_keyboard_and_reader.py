"""The installer window without a mouse and through a screen reader's eyes,
under Wine with real X key events (xdotool): Tab, Shift+Tab, Enter, Space
and Esc on the pages and in the quit prompt, the focus mark, and the
accessible objects another process reads through oleacc (tests/helpers/
lvaccess.cpp): roles, names, states, screen locations and the progress
bar's value during an installation."""
import os
import time
import unittest

import lvrig
import lvui

PACKAGE = os.path.join(lvrig.BUILD, "demo", "package.zip")


def wait_for(predicate, timeout=10.0, step=0.1):
    return lvui.poll(predicate, timeout, step)


def summary(tree):
    """(role, name) of each child, in order."""
    return [(c["role"], c["name"]) for c in tree["children"]]


def child(tree, name):
    found = [c for c in tree["children"] if c["name"] == name]
    assert len(found) == 1, (name, summary(tree))
    return found[0]


class KeyboardAndReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lvui.check_rig_serves_build()

    def setUp(self):
        lvui.serve_package(None)
        lvui.set_download_options("")
        lvui.clear_events()
        self.proc = lvrig.start(lvrig.INSTALLER)
        self.addCleanup(self.end)
        self.assertTrue(lvrig.wait_ui(), "the installer's UI loop did not start")
        lvui.origin()
        self.assertIsNotNone(lvui.wait_for_event("inst", timeout=20))
        # The pointer rests where no control is, so no hot look shows.
        lvui.move(300, 200)

    def end(self):
        if self.proc.poll() is None:
            lvrig.quit_program(self.proc)
        lvui.set_download_options("")

    def window_origin(self, class_name=lvui.INSTALLER_CLASS):
        found = lvui.wait_windows(class_name, 1)
        return found[0][0], found[0][1]

    def assert_located(self, element, name, page, file=lvui.INSTALLER_LAYOUT, class_name=lvui.INSTALLER_CLASS):
        """The element's screen rectangle is the laid-out control's."""
        laid = lvui.layout(file, page if file == lvui.INSTALLER_LAYOUT else None)
        rects = [c["rect"] for c in laid.controls if c["name"] == name]
        wx, wy = self.window_origin(class_name)
        l, t, w, h = element["location"]
        self.assertIn((l - wx, t - wy, l - wx + w, t - wy + h), rects, name)

    def test_the_pages_as_a_screen_reader_reads_them(self):
        # Page 0 as it opens: every control that says something, in reading
        # order, nothing focused.
        tree = lvui.accessible_tree()
        self.assertEqual(tree["role"], "client")
        self.assertEqual(tree["name"], lvui.INSTALLER_TITLE)
        self.assertEqual(summary(tree), [
            ("static text", "Lumivane"),
            ("push button", "关闭"),
            ("push button", "立即安装"),
            ("check box", "我已阅读并同意"),
            ("link", "用户使用许可协议"),
            ("push button", "自定义"),
        ])
        names = {"关闭": "closebtn", "立即安装": "installPage", "我已阅读并同意": "opt_user",
                 "用户使用许可协议": "btn_user", "自定义": "opt_custom", "Lumivane": "setup_name_pg1"}
        for element in tree["children"]:
            with self.subTest(element["name"]):
                focusable = element["role"] != "static text"
                # (The product name is set by code; the layout alone gives
                # that label no size.)
                if focusable:
                    self.assert_located(element, names[element["name"]], lvui.PAGE_ONE_CLICK)
                self.assertEqual(bool(element["state"] & lvui.STATE_FOCUSABLE), focusable)
                self.assertFalse(element["state"] & lvui.STATE_FOCUSED)
        self.assertTrue(child(tree, "我已阅读并同意")["state"] & lvui.STATE_CHECKED)
        self.assertTrue(child(tree, "用户使用许可协议")["state"] & lvui.STATE_LINKED)
        self.assertEqual(child(tree, "立即安装")["action"], "按下")

        # Tab three times reaches the consent box; Space unticks it, as the
        # reader and the picture both tell, and as the events announce.
        before = lvui.content()
        events = lvui.AccessibleEvents()
        self.addCleanup(events.stop)
        lvui.key("Tab", "Tab", "Tab")
        tree = lvui.accessible_tree()
        box = child(tree, "我已阅读并同意")
        self.assertTrue(box["state"] & lvui.STATE_FOCUSED)
        self.assertEqual(tree["focus"], box["id"])
        lvui.key("space")
        box = child(lvui.accessible_tree(), "我已阅读并同意")
        self.assertFalse(box["state"] & lvui.STATE_CHECKED)
        self.assertEqual(lvui.page_reader().consent_box(lvui.content()), "not ticked")
        self.assertEqual(box["action"], "勾选")
        lvui.key("space")
        self.assertTrue(child(lvui.accessible_tree(), "我已阅读并同意")["state"] & lvui.STATE_CHECKED)
        self.assertEqual(lvui.page_reader().consent_box(lvui.content()), "ticked")
        self.assertNotEqual(lvui.content().tobytes(), before.tobytes(), "no focus mark")
        ids = {c["name"]: c["id"] for c in tree["children"]}
        self.assertTrue(events.wait_for([("focus", ids["关闭"]), ("focus", ids["立即安装"]),
                                         ("focus", ids["我已阅读并同意"]), ("statechange", ids["我已阅读并同意"])]),
                        events.received())
        # (Out-of-context events may come in another order under Wine; each
        # came once per change.)
        self.assertEqual(events.received().count(("statechange", ids["我已阅读并同意"])), 2, events.received())

        # Enter on "自定义": the location page, read anew.
        lvui.key("Tab", "Tab", "Return")
        tree = wait_for(lambda: (lambda t: t if ("push button", "返回") in summary(t) else None)(
            lvui.accessible_tree()))
        self.assertIsNotNone(tree, "the location page did not come")
        # The page switch is announced: the client's children changed.
        self.assertTrue(events.wait_for([("reorder", 0)]), events.received())
        roles = dict((name, role) for role, name in summary(tree))
        self.assertEqual(roles.get("返回"), "push button")
        self.assertEqual(roles.get("浏览安装路径"), "push button")
        self.assertEqual(roles.get("自定义安装"), "static text")
        self.assertEqual(roles.get("立即安装"), "push button")
        path = [c for c in tree["children"] if c["name"].endswith("\\Corvalen\\")]
        self.assertEqual(len(path), 1, summary(tree))
        self.assert_located(path[0], "savepath", lvui.PAGE_CUSTOM)
        self.assert_located(child(tree, "浏览安装路径"), "btn_selpath", lvui.PAGE_CUSTOM)

        # Back (Tab to "返回", Enter), then the licence link with the keyboard:
        # the licence is a read-only document that Tab reaches.
        lvui.key("Tab", "Return")
        self.assertTrue(wait_for(lambda: ("link", "用户使用许可协议") in summary(lvui.accessible_tree())))
        lvui.key("Tab", "Tab", "Tab", "Tab", "Return")
        tree = wait_for(lambda: (lambda t: t if ("document", "用户使用许可协议") in summary(t) else None)(
            lvui.accessible_tree()))
        self.assertIsNotNone(tree, "the licence page did not come")
        self.assertEqual(summary(tree), [
            ("push button", "返回"),
            ("push button", "关闭"),
            ("document", "用户使用许可协议"),
            ("push button", "立即安装"),
        ])
        document = child(tree, "用户使用许可协议")
        self.assertTrue(document["state"] & lvui.STATE_READONLY)
        self.assert_located(document, "edt_shouquan", lvui.PAGE_LICENCE)
        lvui.key("Tab", "Tab", "Tab")
        self.assertTrue(child(lvui.accessible_tree(), "用户使用许可协议")["state"] & lvui.STATE_FOCUSED)
        self.assertIsNone(self.proc.poll())
        self.assertEqual(lvui.nodes(), ["inst"])

    def test_esc_asks_once_enter_keeps_and_space_on_ok_quits(self):
        page0 = lvui.content()
        lvui.key("Escape")
        prompts = lvui.wait_windows(lvui.PROMPT_CLASS, 1)
        self.assertEqual(len(prompts), 1, "exactly one prompt")
        self.assertFalse(lvui.windows(lvui.INSTALLER_CLASS)[0][4], "the installer must be disabled")
        # The prompt as a reader hears it.
        tree = lvui.accessible_tree(lvui.PROMPT_CLASS)
        self.assertEqual(summary(tree), [
            ("static text", "提示"),
            ("push button", "关闭"),
            ("static text", "您确定要退出安装吗？"),
            ("push button", "确定"),
            ("push button", "取消"),
        ])
        for name, control in (("确定", "btn_ok"), ("取消", "btn_cancel"), ("关闭", "closebtn")):
            self.assert_located(child(tree, name), control, None, lvui.PROMPT_LAYOUT, lvui.PROMPT_CLASS)

        # Enter with nothing focused is "取消": the installer stays, enabled,
        # on the same page, and has the keyboard again.
        lvui.key("Return")
        self.assertEqual(lvui.wait_windows(lvui.PROMPT_CLASS, 0), [])
        self.assertTrue(lvui.windows(lvui.INSTALLER_CLASS)[0][4], "enabled again")
        self.assertEqual(lvui.content().tobytes(), page0.tobytes(), "not the same page")
        self.assertEqual(lvui.nodes(), ["inst"])

        # Esc reaches the installer again (the focus came back); in the
        # prompt Tab goes to "确定" first, and Space there quits.
        lvui.key("Escape")
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1, "the focus did not come back")
        lvui.key("Tab")
        self.assertTrue(child(lvui.accessible_tree(lvui.PROMPT_CLASS), "确定")["state"] & lvui.STATE_FOCUSED)
        lvui.key("Tab")
        self.assertTrue(child(lvui.accessible_tree(lvui.PROMPT_CLASS), "取消")["state"] & lvui.STATE_FOCUSED)
        lvui.key("Tab")
        self.assertTrue(child(lvui.accessible_tree(lvui.PROMPT_CLASS), "确定")["state"] & lvui.STATE_FOCUSED)
        lvui.key("space", settle=0)
        self.assertEqual(self.proc.wait(timeout=30), 0)
        self.assertEqual(lvui.nodes(), ["inst", "iclose"])

    def test_the_progress_bar_reads_its_value_during_the_install(self):
        # A slow download, so the bar is read part way.
        lvui.serve_package(PACKAGE)
        lvui.set_download_options("trickle=1024&interval=100")
        events = lvui.AccessibleEvents()
        self.addCleanup(events.stop)
        lvui.key("Return")
        self.assertIsNotNone(lvui.wait_for_event("install", timeout=20), "Enter did not install")

        seen = []

        def part_way():
            tree = lvui.accessible_tree()
            seen[:] = [summary(tree), [c["value"] for c in tree["children"]]]
            bars = [c for c in tree["children"] if c["role"] == "progress bar"]
            if len(bars) != 1 or bars[0]["value"] in (None, "0%", "1%", "100%"):
                return None
            return tree
        tree = wait_for(part_way, timeout=60, step=0.3)
        self.assertIsNotNone(tree, "the bar never showed a value part way: %s" % seen)
        bar = child(tree, "安装进度")
        self.assertRegex(bar["value"], r"^\d{1,2}%$")
        self.assertTrue(bar["state"] & lvui.STATE_READONLY)
        self.assert_located(bar, "progress", lvui.PAGE_PROGRESS)
        texts = [c for c in tree["children"] if c["role"] == "static text"]
        self.assertTrue(any(t["name"].startswith("正在") for t in texts), summary(tree))
        # The bar's moves and the progress line's texts are announced.
        line = [t["id"] for t in texts if t["name"].startswith("正在")][0]
        self.assertTrue(events.wait_for([("valuechange", bar["id"]), ("namechange", line)]), events.received())
        # Esc on the progress page, which has no close button, asks too.
        lvui.key("Escape")
        self.assertEqual(len(lvui.wait_windows(lvui.PROMPT_CLASS, 1)), 1)
        lvui.key("Escape")
        self.assertEqual(lvui.wait_windows(lvui.PROMPT_CLASS, 0), [])
        self.assertIsNone(self.proc.poll())


if __name__ == "__main__":
    unittest.main()
