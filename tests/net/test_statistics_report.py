"""Statistics reports as the server receives them, checked with independent
tools: the JSON object is parsed by Python and the sign recomputed with
hashlib over appid, installId, node, time and the build's salt."""
import hashlib
import json
import os
import ssl
import time
import unittest
import urllib.request
import uuid

import lvrig

SENDER = os.path.join(lvrig.BUILD, "tests", "net", "flow_event_sender.exe")
KEYS = ["appid", "mac", "appver", "fathernode", "node", "time", "pos", "sign", "bdvid"]


def as_received(text):
    """The bytes the server decodes for `text` passed on the command line:
    the program's narrow text is code page 936 under the rig; the server
    records one character per byte."""
    return text.encode("gbk").decode("latin-1")


def as_sent(received):
    """The query text a received value travels as: every byte that would end
    or split the query or read as another character, every control byte and
    every byte from 0x7F up, as %XX; other bytes as they are."""
    out = ""
    for b in received.encode("latin-1"):
        out += "%%%02X" % b if b <= 0x20 or b >= 0x7F or chr(b) in "#&+%" else chr(b)
    return out


class StatisticsReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = os.environ.get("LUMIVANE_TEST_TRUSTED_PORT")
        if not cls.port:
            raise unittest.SkipTest("no test server (run through scripts/dev-test.sh or scripts/test.sh)")
        cls.tls = ssl.create_default_context(cafile=os.path.join(os.environ["LUMIVANE_PKI"], "ca.pem"))
        cls.salt = lvrig.build_salt()

    def records_for(self, install_id):
        url = "https://127.0.0.1:%s/__records" % self.port
        with urllib.request.urlopen(url, context=self.tls, timeout=30) as r:
            records = json.load(r)
        found = []
        for record in records:
            pairs = json.loads(record["data"], object_pairs_hook=list)
            if dict(pairs).get("mac") == install_id:
                found.append((pairs, record))
        return found

    def send(self, appid, node, fathernode, pos, install_id, ver, bdvid, when=None):
        args = [self.port, appid, node, fathernode, pos, install_id, ver, bdvid]
        if when is not None:
            args.append(str(when))
        r = lvrig.run(SENDER, *args, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr.decode(errors="replace"))

    def expected_sign(self, appid, install_id, node, when):
        text = appid + install_id + node + str(when) + self.salt
        return hashlib.md5(text.encode("ascii")).hexdigest()

    def test_server_receives_the_nine_values_and_a_sign_it_can_check(self):
        long_pos, long_bdvid = "p" * 700, "b" * 600
        cases = [
            # what, appid, node, fathernode, pos, ver, bdvid, time sent, pos and bdvid received
            ("install event", "zelqa", "install", "inst", "p1", "1.25.7.221", "b7", 1700000000, "p1", "b7"),
            ("window-opened event, empty fields", "zelqa", "inst", "", "empty", "", "", 1700000001, "empty", "empty"),
            ("bdvid spelled empty", "zelqa", "iclose", "inst", "p2", "1.0.0.1", "empty", 1700000002, "p2", "empty"),
            ("spaces in pos", "zelqa", "error", "install", "chan a b", "1.0", "x", 1700000003, "chan a b", "x"),
            ("long channel fields", "zelqa", "succeed", "install", long_pos, "1.0", long_bdvid, 1700000004,
             long_pos, long_bdvid),
            ("current time", "zelqa", "inst", "", "p3", "1.0", "b", None, "p3", "b"),
            ("URL delimiters, an escape and Chinese", "zelqa", "install", "inst", "a#b&c+d%41 中文", "1.0",
             "安装 x+y&z", 1700000005, as_received("a#b&c+d%41 中文"), as_received("安装 x+y&z")),
        ]
        for what, appid, node, father, pos, ver, bdvid, when, pos_got, bdvid_got in cases:
            with self.subTest(what):
                install_id = uuid.uuid4().hex
                before = int(time.time())
                self.send(appid, node, father, pos, install_id, ver, bdvid, when)
                after = int(time.time())

                found = self.records_for(install_id)
                self.assertEqual(len(found), 1, "exactly one request per event")
                pairs, record = found[0]
                self.assertEqual([k for k, _ in pairs], KEYS)
                data = dict(pairs)
                sent_time = int(data["time"])
                if when is None:
                    self.assertTrue(before - 1 <= sent_time <= after + 1, (before, sent_time, after))
                else:
                    self.assertEqual(sent_time, when)
                self.assertEqual(data["time"], str(sent_time), "decimal digits without padding")
                self.assertEqual(data, {
                    "appid": appid, "mac": install_id, "appver": ver, "fathernode": father, "node": node,
                    "time": data["time"], "pos": pos_got,
                    "sign": self.expected_sign(appid, install_id, node, sent_time), "bdvid": bdvid_got,
                })
                # The values travel percent-encoded; the JSON punctuation is not escaped.
                self.assertIn('"pos":"%s","sign"' % as_sent(pos_got), record["raw_query"])
                self.assertIn('"bdvid":"%s"}' % as_sent(bdvid_got), record["raw_query"])
                self.assertIn('data={"appid":"%s"' % appid, record["raw_query"])
                headers = dict(record["headers"])
                self.assertEqual(headers.get("Host"), "127.0.0.1:%s" % self.port)
                self.assertEqual(headers.get("Accept-Language"), "zh-CN")


if __name__ == "__main__":
    unittest.main()
