"""The resources of the shipped i686 executable, read with an independent PE
parser (pefile) and checked with independent readers (zipfile, ElementTree)."""
import io
import os
import struct
import unittest
import xml.etree.ElementTree as ET
import zipfile

import pefile

import lvrig

LANG_ZH_CN = 2052
LANG_EN_US = 1033

DIRECTORIES = [
    "themes/", "themes/default/", "themes/default/public/", "themes/default/public/bk/",
    "themes/default/public/hscrollbar/", "themes/default/public/vscrollbar/", "themes/default/shadow/",
    "themes/default/zelqa/",
]
# Entry (under themes/default/) and pixel size; None for text files.
FILES = {
    "global.xml": None, "shadow/shadow.xml": None,
    "public/bk/bk_shadow.png": (68, 68), "public/bk/bg_image_mask.png": (500, 130),
    "public/vscrollbar/thumb_normal.png": (14, 54), "public/vscrollbar/thumb_hovered.png": (14, 54),
    "public/vscrollbar/bk_normal.png": (14, 50), "public/vscrollbar/bk_hovered.png": (14, 54),
    "public/hscrollbar/thumb_normal.png": (54, 14), "public/hscrollbar/thumb_hovered.png": (54, 14),
    "public/hscrollbar/bk_normal.png": (50, 14), "public/hscrollbar/bk_hovered.png": (54, 14),
    "zelqa/controls.xml": None, "zelqa/popwnd.xml": None,
    "zelqa/bg.png": (600, 400), "zelqa/bg2.png": (600, 400), "zelqa/bg4.png": (600, 400),
    "zelqa/logo.png": (24, 24), "zelqa/bt1.png": (13, 39), "zelqa/bt2.png": (219, 192), "zelqa/bt3.png": (94, 114),
    "zelqa/common_choose.png": (16, 32), "zelqa/guanbi.png": (10, 20), "zelqa/guanbi2.png": (10, 20),
    "zelqa/xk1.png": (348, 108), "zelqa/Pb_Bkg_Green.png": (76, 12), "zelqa/Pb_Green.png": (76, 12),
    "zelqa/tishi.png": (36, 36), "zelqa/shadow.png": (150, 150),
}


def png_info(data):
    """Width, height, bit depth and colour type from a PNG header."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    assert data[12:16] == b"IHDR"
    width, height, depth, color_type = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, color_type


class ResourcesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.environ.get("LUMIVANE_I686_EXE") or os.path.join(
            os.path.dirname(lvrig.BUILD), "i686", "InstallExe", "InstallPage.exe")
        cls.pe = pefile.PE(path)
        cls.resources = {}  # (type, id) -> [(lang, bytes)]
        for type_entry in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            rtype = str(type_entry.name) if type_entry.name is not None else type_entry.id
            for id_entry in type_entry.directory.entries:
                for lang_entry in id_entry.directory.entries:
                    d = lang_entry.data.struct
                    data = cls.pe.get_data(d.OffsetToData, d.Size)
                    cls.resources.setdefault((rtype, id_entry.id), []).append((lang_entry.id, data))

    def resource(self, rtype, rid, lang=LANG_ZH_CN):
        entries = self.resources.get((rtype, rid))
        self.assertIsNotNone(entries, "no resource %s %s" % (rtype, rid))
        self.assertEqual([l for l, _ in entries], [lang], "languages of %s %s" % (rtype, rid))
        return entries[0][1]

    def test_format(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Magic, 0x10B)  # PE32
        self.assertEqual(self.pe.FILE_HEADER.Machine, 0x14C)
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, 2)  # Windows GUI

    def test_resource_list(self):
        ids = sorted((str(t), i) for t, i in self.resources)
        icons = [k for k in self.resources if k[0] == pefile.RESOURCE_TYPE["RT_ICON"]]
        self.assertEqual(len(icons), 18)
        expected = {("ZIP", 135), ("TXT", 132), (str(pefile.RESOURCE_TYPE["RT_GROUP_ICON"]), 107),
                    (str(pefile.RESOURCE_TYPE["RT_GROUP_ICON"]), 108), (str(pefile.RESOURCE_TYPE["RT_VERSION"]), 1),
                    (str(pefile.RESOURCE_TYPE["RT_MANIFEST"]), 1)}
        self.assertEqual(set(ids) - {(str(t), i) for t, i in icons}, expected)
        for key in self.resources:
            lang = LANG_EN_US if key[0] == pefile.RESOURCE_TYPE["RT_MANIFEST"] else LANG_ZH_CN
            with self.subTest(resource=key):
                self.assertEqual([l for l, _ in self.resources[key]], [lang])

    def test_skin_archive(self):
        data = self.resource("ZIP", 135)
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            self.assertIsNone(z.testzip())
            names = z.namelist()
            self.assertEqual(len(names), len(set(names)))
            for name in names:
                self.assertNotIn("\\", name)
            self.assertTrue(set(DIRECTORIES) <= set(names), set(DIRECTORIES) - set(names))
            folders = {n[:n.rindex("/") + 1] for n in names}
            self.assertTrue(folders <= set(DIRECTORIES), "a folder without its directory entry")
            expected = {"themes/default/" + f for f in FILES}
            self.assertEqual(set(names) - set(DIRECTORIES), expected)
            for info in z.infolist():
                self.assertIn(info.compress_type, (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED))
            for name, size in FILES.items():
                with self.subTest(entry=name):
                    body = z.read("themes/default/" + name)
                    if size is None:
                        self.assertFalse(body.startswith(b"\xef\xbb\xbf"))
                        body.decode("utf-8")
                        ET.fromstring(body)
                    else:
                        self.assertEqual(png_info(body)[:2], size)

    def test_licence_text(self):
        data = self.resource("TXT", 132)
        self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
        text = data.decode("utf-8")
        self.assertNotIn("\n", text.replace("\r\n", ""))  # CRLF only
        self.assertNotIn("\r", text.replace("\r\n", ""))
        lines = text.split("\r\n")
        heads = [l for l in lines if l[:1].isdigit() and l[1:2] == "、"]
        self.assertEqual([h[0] for h in heads], [str(i) for i in range(1, 10)])
        self.assertEqual(heads[0], "1、特别提示")
        self.assertEqual(heads[-1], "9、法律管辖")
        self.assertTrue(any(l.startswith("\t1.1、") for l in lines))

    def test_icon_groups(self):
        icon_type = pefile.RESOURCE_TYPE["RT_ICON"]
        groups = {}
        for gid in (107, 108):
            data = self.resource(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], gid)
            reserved, rtype, count = struct.unpack_from("<HHH", data)
            self.assertEqual((reserved, rtype, count), (0, 1, 9))
            images = []
            for i in range(count):
                w, h, colors, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
                self.assertEqual((w, h, bits), (0, 0, 32))  # 0 stands for 256
                png = self.resource(icon_type, icon_id)
                self.assertEqual(len(png), size)
                self.assertEqual(png_info(png), (256, 256, 8, 6))  # 8-bit RGBA: 32 bits a pixel
                images.append(png)
            groups[gid] = images
        self.assertEqual(groups[107], groups[108])

    def test_version_record(self):
        self.pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), ((1 << 16) | 25, (7 << 16) | 221))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), ((1 << 16) | 25, (7 << 16) | 221))
        strings, translations = {}, []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    self.assertEqual(table.LangID.lower(), b"080404b0")
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
            elif info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations.append(var.entry[b"Translation"])
        self.assertEqual(strings.pop("FileVersion"), "1.25.07.221")
        self.assertEqual(strings.pop("ProductVersion"), "1.25.7.221")
        self.assertEqual(strings.pop("InternalName"), "InstallPage.exe")
        self.assertEqual({k: v for k, v in strings.items() if v}, {})
        self.assertEqual(translations, ["0x0804 0x04b0"])

    def test_manifest(self):
        data = self.resource(pefile.RESOURCE_TYPE["RT_MANIFEST"], 1, lang=LANG_EN_US)
        self.assertNotIn(b"supportedOS", data)
        root = ET.fromstring(data)
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3"}
        level = root.find(".//v3:requestedExecutionLevel", ns)
        self.assertEqual(level.get("level"), "requireAdministrator")
        self.assertEqual(level.get("uiAccess"), "false")
        deps = root.findall(".//v1:dependentAssembly/v1:assemblyIdentity", ns)
        cc = [d for d in deps if d.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual(len(cc), 1)
        self.assertEqual(cc[0].get("version"), "6.0.0.0")
        self.assertEqual(cc[0].get("processorArchitecture"), "x86")


if __name__ == "__main__":
    unittest.main()
