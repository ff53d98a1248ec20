#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into OUT/<target>/: the real skin's
layout files and attribute values, and archives made by real tools (Info-ZIP
zip and Python's zipfile). Generated on each run rather than kept in the
repository, so the seeds follow the skin and the tools as they are.

    scripts/fuzz_seeds.py OUT"""
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.join(HERE, "..", "resources", "themes", "default")


def put(folder, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def layout_seeds(out):
    for path in glob.glob(os.path.join(SKIN, "**", "*.xml"), recursive=True):
        with open(path, "rb") as f:
            put(os.path.join(out, "layout_fuzzer"), f.read())


def value_seeds(out):
    for path in glob.glob(os.path.join(SKIN, "**", "*.xml"), recursive=True):
        with open(path, "rb") as f:
            for value in set(re.findall(rb'="([^"]*)"', f.read())):
                put(os.path.join(out, "value_fuzzer"), value.replace(b"&apos;", b"'"))


def archive_tree(root):
    """A small tree with what packages hold: folders, Chinese names, an empty
    file, a compressible and an incompressible file."""
    files = {
        "Ostramel.exe": b"MZ" + bytes(range(256)) * 4,
        "readme.txt": b"Lumivane\r\n" * 50,
        "lib/zh/说明.txt": "安装说明".encode("utf-8") * 20,
        "lib/empty.dat": b"",
        "data/random.bin": b"".join(hashlib.sha256(bytes([i])).digest() for i in range(20)),
    }
    for rel, data in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return files


def zip_seeds(out):
    folder = os.path.join(out, "zip_fuzzer")
    with tempfile.TemporaryDirectory() as tmp:
        tree = os.path.join(tmp, "tree")
        files = archive_tree(tree)
        # Info-ZIP: deflated with its extended-timestamp and Unix fields,
        # stored, without extra fields, and a single file.
        for name, args in (("deflated.zip", ["-r"]), ("stored.zip", ["-r", "-0"]),
                           ("plain.zip", ["-r", "-X", "-D"]), ("one.zip", ["-j"])):
            target = os.path.join(tmp, name)
            what = ["."] if name != "one.zip" else ["readme.txt"]
            subprocess.run(["zip", "-q", *args, target, *what], cwd=tree, check=True)
            with open(target, "rb") as f:
                put(folder, f.read())
        # Python's zipfile: deflated, stored, ZIP64 records, and a comment.
        for name, kwargs in (("py-deflated.zip", {"compression": zipfile.ZIP_DEFLATED}),
                             ("py-stored.zip", {"compression": zipfile.ZIP_STORED}),
                             ("py-zip64.zip", {"compression": zipfile.ZIP_DEFLATED, "force": True})):
            target = os.path.join(tmp, name)
            force = kwargs.pop("force", False)
            with zipfile.ZipFile(target, "w", **kwargs) as z:
                z.comment = b"Lumivane package"
                z.writestr(zipfile.ZipInfo("lib/"), b"")
                for rel, data in files.items():
                    with z.open(rel, "w", force_zip64=force) as entry:
                        entry.write(data)
            with open(target, "rb") as f:
                put(folder, f.read())


def entry_name_seeds(out):
    names = ["Ostramel.exe", "lib/zh/说明.txt", "lib/", "C:\\tools\\x.dll", "/abs/x", "lib/../../x.dll",
             "a/./b", "x.exe:stream", "NUL.txt", "com1", "name. ", "\\\\server\\share\\x", "a" * 300,
             "CONIN$", "\U0001F600/x", "..\\..\\Windows\\x.dll"]
    for name in names:
        put(os.path.join(out, "entry_name_fuzzer"), name.encode("utf-16-le"))


def flow_event_seeds(out):
    for fields in (["p1", "b7", "1.25.7.221", "inst"], ["a#b&c+d%41 中文", "x y", "", ""],
                   ["empty", "", "1.0", "install"]):
        put(os.path.join(out, "flow_event_fuzzer"), b"\xff".join(f.encode("gbk") for f in fields))


def main():
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)
    for make in (layout_seeds, value_seeds, zip_seeds, entry_name_seeds, flow_event_seeds):
        make(out)


if __name__ == "__main__":
    main()
