#!/usr/bin/env python3
"""Packs the skin folder into the ZIP archive the executable embeds.

    pack_skin.py <resources/themes folder> <output.zip>

Entry names use forward slashes and start with "themes/"; every folder gets
an explicit directory entry; files are deflated (or stored when that is not
smaller). Entries are sorted and carry a fixed time stamp, so the same files
always give the same archive.
"""
import os
import sys
import zipfile
import zlib

FIXED_TIME = (2025, 7, 1, 0, 0, 0)


def main(themes, out):
    themes = os.path.abspath(themes)
    base = os.path.dirname(themes)
    entries = []
    for root, dirs, files in os.walk(themes):
        dirs.sort()
        rel = os.path.relpath(root, base).replace(os.sep, "/")
        entries.append((rel + "/", None))
        for name in sorted(files):
            entries.append((rel + "/" + name, os.path.join(root, name)))
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, path in entries:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.create_system = 0  # MS-DOS attributes, as Windows tools write
            if path is None:
                info.external_attr = 0x10  # FILE_ATTRIBUTE_DIRECTORY
                z.writestr(info, b"")
                continue
            data = open(path, "rb").read()
            info.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            packed = zlib.compressobj(9, zlib.DEFLATED, -15)
            size = len(packed.compress(data) + packed.flush())
            if size >= len(data):
                info.compress_type = zipfile.ZIP_STORED
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
