#!/usr/bin/env bash
# Benchmark, not a test: throughput of HttpClient::DownloadFile (the x86_64
# twin under Wine) beside command-line curl (native) fetching the same file
# from the same local HTTPS server in the same run. Prints figures only.
#   tests/net/download_benchmark.sh BUILD_DIR [SIZE_MB] [RUNS]
# BUILD_DIR is an x86_64 build with tests (scripts/dev-test.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:?usage: tests/net/download_benchmark.sh BUILD_DIR [SIZE_MB] [RUNS]}")
size_mb=${2:-100}
runs=${3:-3}
source scripts/rig.sh
trap rig_down EXIT
LUMIVANE_OWN_XVFB=1 rig_up "$build/rig-bench" "$build/tests/helpers/lvprobe.exe"

name=bench-${size_mb}mb.bin
head -c $((size_mb * 1024 * 1024)) /dev/urandom >"$LUMIVANE_TEST_FILES/$name"
url=https://127.0.0.1:$LUMIVANE_TEST_TRUSTED_PORT/files/$name
out=$build/rig-bench/out.bin
echo "file: $size_mb MiB ($((size_mb * 1024 * 1024)) bytes) over loopback HTTPS, $runs runs each"

echo "DownloadFile under Wine (x86_64 twin, static libcurl):"
"$LUMIVANE_WINE" "$build/tests/net/download_benchmark.exe" "$url" "$(winepath_of "$(dirname "$out")")\\out-wine.bin" "$runs"

echo "command-line curl (native, $(curl --version | head -n1 | cut -d' ' -f1-2)), writing to a file on the same disk:"
for _ in $(seq "$runs"); do
  curl --cacert "$LUMIVANE_PKI/ca.pem" -s -o "$out" \
    -w 'ok %{time_total} s %{size_download} bytes %{speed_download} B/s\n' "$url" |
    awk '{printf "%s %.3f s %d bytes %.1f MB/s\n", $1, $2, $4, $6 / 1e6}'
done
rm -f "$out" "$LUMIVANE_TEST_FILES/$name"
