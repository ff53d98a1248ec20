"""System services checked against independent tools on the host: MD5 against
hashlib, the code page 936 conversions against iconv, registry text against
reg query, and the version of a program without a version resource."""
import hashlib
import os
import random
import shutil
import subprocess
import tempfile
import unittest

import lvrig

PROBE = os.path.join(lvrig.BUILD, "tests", "system", "lv_system_probe.exe")
TEST_KEY = "Software\\LumivaneTest\\e2e system %d" % os.getpid()


def probe(*args):
    r = lvrig.run(PROBE, *args)
    if r.returncode != 0:
        raise AssertionError("lv_system_probe %s failed (%d): %s" % (args[0], r.returncode, r.stderr[-2000:]))
    return r.stdout.decode("ascii")


def iconv(data, source, target):
    return subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True, check=True).stdout


class Md5Test(unittest.TestCase):
    def test_agrees_with_hashlib_on_random_inputs(self):
        rng = random.Random(20240501)
        folder = tempfile.mkdtemp(prefix="lvmd5-")
        try:
            expected = {}
            # Lengths cluster around block multiples, plus a few large ones.
            lengths = [rng.randrange(0, 300) for _ in range(250)]
            lengths += [64 * k + d for k in (1, 2, 8) for d in (-9, -8, -1, 0, 1)]
            lengths += [rng.randrange(1000, 200000) for _ in range(20)]
            for i, n in enumerate(lengths):
                data = rng.randbytes(n)
                name = "in%04d.bin" % i
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
                expected[name] = hashlib.md5(data).hexdigest()
            lines = probe("md5", lvrig.winpath(folder)).split()
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        got = {lines[i]: (lines[i + 1], lines[i + 2]) for i in range(0, len(lines), 3)}
        self.assertEqual(sorted(got), sorted(expected))
        for name, digest in expected.items():
            with self.subTest(name=name):
                self.assertEqual(got[name], (digest, digest))


class CodePage936Test(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="lvcp936-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def convert(self, command, data):
        with open(self.path("in"), "wb") as f:
            f.write(data)
        probe(command, lvrig.winpath(self.path("in")), lvrig.winpath(self.path("out")))
        with open(self.path("out"), "rb") as f:
            return f.read()

    @staticmethod
    def gbk_text():
        """GBK bytes of text that code page 936 and iconv's GBK agree on: ASCII,
        two GB2312 punctuation rows, every GB2312 hanzi, and the assigned GBK
        extension hanzi."""
        out = bytearray(b"C:\\Users\\ann\\AppData\\Roaming\\ ~!@#$%^&*()_+{}|:<>?\r\n")
        ranges = [(0xA1, 0xA1, 0xA1, 0xFE), (0xA3, 0xA3, 0xA1, 0xFE), (0xB0, 0xF7, 0xA1, 0xFE),
                  (0x81, 0xA0, 0x40, 0xFE), (0xAA, 0xFD, 0x40, 0xA0), (0xFE, 0xFE, 0x40, 0x4F)]
        for lead_lo, lead_hi, trail_lo, trail_hi in ranges:
            for lead in range(lead_lo, lead_hi + 1):
                for trail in range(trail_lo, trail_hi + 1):
                    if trail == 0x7F or (lead == 0xD7 and trail >= 0xFA):
                        continue
                    out += bytes((lead, trail))
        return bytes(out)

    def test_round_trip_matches_iconv_byte_for_byte(self):
        gbk = self.gbk_text()
        utf16 = iconv(gbk, "GBK", "UTF-16LE")
        self.assertEqual(self.convert("from-ansi", gbk), utf16, "AnsiToWide differs from iconv -f GBK")
        self.assertEqual(self.convert("to-ansi", utf16), gbk, "WideToAnsi differs from iconv -t GBK")

    def test_text_outside_the_code_page_keeps_the_rest(self):
        text = "安装 Ā 😀 完成"
        self.assertEqual(self.convert("to-ansi", text.encode("utf-16-le")), iconv("安装 ? ? 完成".encode(), "UTF-8", "GBK"))

    def test_invalid_bytes_become_replacement_characters(self):
        data = "中".encode("gbk") + b"\xd6" + b"0z" + b"\xff" + "文".encode("gbk") + b"\x81"
        self.assertEqual(self.convert("from-ansi", data).decode("utf-16-le"), "中\ufffd0z\ufffd文\ufffd")

    def test_utf8_stops_at_a_zero_byte(self):
        data = "许可协议".encode() + b"\x00" + "rest".encode()
        self.assertEqual(self.convert("from-utf8", data).decode("utf-16-le"), "许可协议")


class RegistryTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="lvreg-")

    def tearDown(self):
        lvrig.run("reg", "delete", "HKCU\\" + TEST_KEY, "/f")
        shutil.rmtree(self.folder, ignore_errors=True)

    def lines_file(self, *lines):
        path = os.path.join(self.folder, "lines.txt")
        with open(path, "wb") as f:
            f.write("\n".join(lines).encode("utf-16-le"))
        return lvrig.winpath(path)

    def test_chinese_text_written_as_gbk_reads_back_through_reg(self):
        key, name, text = TEST_KEY + "\\新建项", "名称", "视频编辑 Lumivane 安装"
        probe("reg-write", self.lines_file(key, name, text))

        # reg.exe's own view: the exported key (UTF-16) holds the characters.
        exported = os.path.join(self.folder, "export.reg")
        r = lvrig.run("reg", "export", "HKCU\\" + TEST_KEY, lvrig.winpath(exported), "/y")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(exported, "rb") as f:
            content = f.read().decode("utf-16")
        self.assertIn("[HKEY_CURRENT_USER\\%s]\r\n\"%s\"=\"%s\"" % (key, name, text), content)

        # reg query agrees on the value and its type.
        r = lvrig.run("reg", "query", "HKCU\\" + TEST_KEY, "/s")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout.decode("gbk"), r"名称\s+REG_SZ\s+%s\r?\n" % text)

        # And our own read gives the GBK bytes iconv makes of the text.
        out = os.path.join(self.folder, "read.bin")
        probe("reg-read", self.lines_file(key, name), lvrig.winpath(out))
        with open(out, "rb") as f:
            self.assertEqual(f.read(), iconv(text.encode(), "UTF-8", "GBK"))


class FileVersionTest(unittest.TestCase):
    def test_program_without_version_resource_gives_empty_text(self):
        self.assertEqual(probe("own-version").strip(), "[]")


if __name__ == "__main__":
    unittest.main()
