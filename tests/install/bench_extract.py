"""Benchmark, not a test: extraction of a package of about 200 MB in about
2,000 files by PackageExtractor (the x86_64 twin under Wine) beside Info-ZIP
unzip (native) on the same archive and disk, plus the time to read the
central directory through our buffered file layer and through minizip's
stock Win32 one. Prints figures only.

Run through bench_extract.sh, which sets up a Wine rig:
    tests/install/bench_extract.sh BUILD_DIR [RUNS]
"""
import os
import random
import resource
import shutil
import subprocess
import sys
import time
import zipfile

import lvrig

PROBE = os.path.join(lvrig.BUILD, "tests", "install", "lv_extract_probe.exe")
FILES = 2000
TOTAL = 200 * 1024 * 1024


def make_payload(folder, seed=20240611):
    """2,000 files, 200 MiB: about half incompressible (binaries, media),
    half text-like; sizes from a few hundred bytes to several megabytes."""
    rng = random.Random(seed)
    words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 10)))
             for _ in range(4000)]
    text = " ".join(rng.choice(words) for _ in range(400000)).encode()
    weights = [rng.lognormvariate(0, 1.6) for _ in range(FILES)]
    scale = TOTAL / sum(weights)
    for i, w in enumerate(weights):
        size = max(1, int(w * scale))
        rel = os.path.join("lib%02d" % (i % 37), "sub%d" % (i % 5), "file%04d.%s" % (i, "bin" if i % 2 else "txt"))
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            if i % 2:
                f.write(rng.randbytes(size))
            else:
                while size > 0:
                    start = rng.randrange(0, len(text) - 65536)
                    chunk = text[start:start + min(size, 65536)]
                    f.write(chunk)
                    size -= len(chunk)


def timed(command, **kwargs):
    start = time.monotonic()
    r = subprocess.run(command, capture_output=True, **kwargs)
    if r.returncode != 0:
        sys.exit("%s failed (%d): %s" % (command[0], r.returncode, r.stderr[-2000:]))
    return time.monotonic() - start, r.stdout.decode("utf-8", "replace")


def fields(output):
    return dict(line.split(" ", 1) for line in output.splitlines() if " " in line)


def tree_size(folder):
    count = total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            count += 1
            total += os.path.getsize(os.path.join(root, name))
    return count, total


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    work = os.path.join(lvrig.BUILD, "bench-extract")
    shutil.rmtree(work, ignore_errors=True)
    payload, archive = os.path.join(work, "payload"), os.path.join(work, "pkg.zip")
    os.makedirs(payload)
    make_payload(payload)
    zip_seconds, _ = timed(["zip", "-q", "-r", archive, "."], cwd=payload)
    with zipfile.ZipFile(archive) as z:
        entries = len(z.infolist())
    files, raw = tree_size(payload)
    print("payload: %d files, %.1f MB; archive (Info-ZIP zip -6, %.1f s): %d entries, %.1f MB"
          % (files, raw / 1e6, zip_seconds, entries, os.path.getsize(archive) / 1e6))

    print("Info-ZIP unzip (native %s):" % subprocess.run(["unzip", "-v"], capture_output=True, text=True)
          .stdout.split("\n")[0].split(" of ")[0])
    out = os.path.join(work, "out-unzip")
    for _ in range(runs):
        shutil.rmtree(out, ignore_errors=True)
        seconds, _ = timed(["unzip", "-q", "-o", archive, "-d", out])
        print("  %.2f s  %.1f MB/s" % (seconds, raw / seconds / 1e6))
    if tree_size(out) != (files, raw):
        sys.exit("unzip's output differs from the payload")

    print("PackageExtractor under Wine (x86_64 twin; in-process time, whole process with Wine start, peak memory):")
    out = os.path.join(work, "out-wine")
    for _ in range(runs):
        shutil.rmtree(out, ignore_errors=True)
        seconds, output = timed([lvrig.WINE, PROBE, "extract", lvrig.winpath(archive), lvrig.winpath(out) + "\\",
                                 "--quiet"])
        f = fields(output)
        print("  %s s in process  %.2f s whole  %.1f MB/s  peak working set %.1f MB  (%s entries, %s reports)"
              % (f["seconds"], seconds, raw / float(f["seconds"]) / 1e6, int(f["peak-working-set"]) / 2**20,
                 f["entries"], f["progress-count"]))
    if tree_size(out) != (files, raw):
        sys.exit("the extraction's output differs from the payload")
    print("PackageExtractor over the previous extraction (every file replaced):")
    for _ in range(runs):
        seconds, output = timed([lvrig.WINE, PROBE, "extract", lvrig.winpath(archive), lvrig.winpath(out) + "\\",
                                 "--quiet"])
        f = fields(output)
        print("  %s s in process  %.2f s whole  %.1f MB/s" % (f["seconds"], seconds, raw / float(f["seconds"]) / 1e6))
    if tree_size(out) != (files, raw):
        sys.exit("the extraction's output differs from the payload")
    maxrss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print("  largest resident set of any child process (host view, includes unzip and zip): %.1f MB" % (maxrss / 1024))

    print("Central directory of %d entries, every record read:" % entries)
    for label, extra in (("buffered file layer", []), ("minizip's stock Win32 layer", ["--stock"])):
        best = None
        for _ in range(runs):
            _, output = timed([lvrig.WINE, PROBE, "list", lvrig.winpath(archive), *extra])
            f = fields(output)
            best = f if best is None or float(f["seconds"]) < float(best["seconds"]) else best
        reads = (", %s ReadFile calls" % best["reads"]) if "reads" in best else ""
        print("  %-28s %s s%s" % (label, best["seconds"], reads))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
