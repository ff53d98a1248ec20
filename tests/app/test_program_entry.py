"""The real executable under Wine: single-instance guard, clean shutdown, and
DLL search hardening against planted DLLs."""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

import lvrig


class SingleInstanceTest(unittest.TestCase):
    def test_second_instance_exits_at_once_with_code_0(self):
        first = lvrig.start(lvrig.INSTALLER)
        try:
            self.assertTrue(lvrig.wait_ui(), "first instance did not start its UI loop")
            self.assertTrue(lvrig.mutex_exists("Corvalen"))

            with lvrig.Stopwatch() as sw:
                second = lvrig.run(lvrig.INSTALLER, timeout=60)
            print("second instance exited in %.2f s" % sw.seconds)
            self.assertEqual(second.returncode, 0)
            self.assertIsNone(first.poll(), "the first instance must keep running")
        finally:
            code = lvrig.quit_program(first)
        self.assertEqual(code, 0)
        self.assertFalse(lvrig.mutex_exists("Corvalen"), "the mutex outlived the process")


class DllPlantingTest(unittest.TestCase):
    """DLLs named like system DLLs beside the program, with Wine told to prefer
    a native DLL found there, as Windows' search order does."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="planted-")
        self.names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(lvrig.PLANTED_DIR, "*.dll")))
        self.assertGreaterEqual(len(self.names), 10)
        for n in self.names:
            shutil.copy(os.path.join(lvrig.PLANTED_DIR, n), self.dir)
        stems = ",".join(os.path.splitext(n)[0] for n in self.names)
        self.env = dict(os.environ)
        self.env["WINEDLLOVERRIDES"] = os.environ.get("WINEDLLOVERRIDES", "") + ";" + stems + "=n,b"

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def loaded(self):
        markers = glob.glob(os.path.join(self.dir, "*.loaded"))
        for m in markers:
            os.remove(m)
        return sorted(os.path.basename(m)[: -len(".loaded")] for m in markers)

    def test_the_rig_detects_a_planted_dll_without_hardening(self):
        probe = shutil.copy(lvrig.DLLSEARCH_PROBE, self.dir)
        r = lvrig.run(probe, *self.names, env=self.env)
        self.assertEqual(r.returncode, 0, r.stderr)
        # Without hardening a plain LoadLibrary finds the planted copies.
        self.assertEqual(self.loaded(), self.names)

        r = lvrig.run(probe, "--harden", *self.names, env=self.env)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.loaded(), [])

    def test_delay_loaded_imports_come_from_the_system_folder(self):
        # Also where SetDefaultDllDirectories is missing: the delay-load hook
        # alone keeps the planted copy out.
        probe = shutil.copy(lvrig.DELAYLOAD_PROBE, self.dir)
        for mode, planted in (("", True), ("--harden", False), ("--hook-only", False)):
            with self.subTest(mode=mode or "no hardening"):
                r = lvrig.run(probe, *([mode] if mode else []), env=self.env)
                loaded = self.loaded()
                if planted:
                    # The threat is real here: the helper's plain search finds
                    # the planted copy (which lacks the function and so fails).
                    self.assertEqual(loaded, ["version.dll"], r.stderr)
                    continue
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(loaded, [])
                path = r.stdout.decode("utf-8", "replace").split(" ", 1)[1].strip()
                self.assertTrue(path.lower().startswith("c:\\windows\\system32\\"), path)

    def test_the_installer_loads_no_planted_dll(self):
        exe = shutil.copy(lvrig.INSTALLER, self.dir)
        proc = lvrig.start(exe, env=self.env)
        try:
            self.assertTrue(lvrig.wait_ui(), "installer did not start (a planted DLL may have broken it)")
            self.assertTrue(lvrig.mutex_exists("Corvalen"))
        finally:
            code = lvrig.quit_program(proc)
        self.assertEqual(code, 0)
        self.assertEqual(self.loaded(), [])


if __name__ == "__main__":
    unittest.main()
