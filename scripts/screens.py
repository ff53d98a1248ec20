#!/usr/bin/env python3
"""Screenshots of the installer's pages and its prompt, taken from the real
window under the rig's X display (scripts/screens.sh sets the rig up).
    screens.py OUTPUT_FOLDER"""
import os
import sys
import time

import lvrig
import lvui


def save(name, class_name=lvui.INSTALLER_CLASS):
    # The pointer rests outside the window, so no control shows its hot look.
    lvui.xdotool("mousemove", 5, 5)
    time.sleep(0.5)
    lvui.content(class_name).save(os.path.join(OUT, name))
    print("saved", os.path.join(OUT, name))


OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
lvui.check_rig_serves_build()
lvui.serve_package(os.path.join(lvrig.BUILD, "demo", "package.zip"))
# Slow enough that the progress page stays up for a picture.
lvui.set_download_options("trickle=1024&interval=200")
lvui.clear_events()

proc = lvrig.start(lvrig.INSTALLER)
try:
    assert lvrig.wait_ui(), "the installer did not start"
    lvui.origin()
    lvui.wait_for_event("inst")
    save("page0.png")
    # From the keyboard: three Tabs bring the focus mark to the consent box.
    lvui.key("Tab", "Tab", "Tab")
    save("page0-keyboard.png")
    lvui.click(*lvui.CUSTOM)
    save("page1.png")
    lvui.click(*lvui.BACK)
    lvui.click(*lvui.LICENCE_LINK)
    save("page4.png")
    lvui.click(*lvui.BACK)
    lvui.click(*lvui.CLOSE_PAGE0)
    lvui.wait_windows(lvui.PROMPT_CLASS, 1)
    save("prompt.png")
    lvui.click(*lvui.PROMPT_CANCEL, class_name=lvui.PROMPT_CLASS)
    lvui.click(*lvui.INSTALL_PAGE0)
    time.sleep(4)
    save("page2.png")
    assert lvui.wait_for_event("succeed", timeout=120), "the installation did not finish"
    time.sleep(0.5)
    save("page3.png")
    lvui.click(*lvui.CLOSE_PAGE0)
    proc.wait(timeout=30)
finally:
    lvui.set_download_options("")
    if proc.poll() is None:
        proc.kill()
