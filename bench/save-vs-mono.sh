#!/usr/bin/env bash
# Saving and loading the large record in memory, Grillfield (release build) against Mono's
# BinaryFormatter (the test peer in tests/peer), printed side by side, then the file save and
# load of the game itself with the load's peak heap against the file size.
#   bench/save-vs-mono.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
out=build/release
cmake --preset release >/dev/null
cmake --build --preset release -j "${GRILLFIELD_JOBS:-4}" --target SaveFileBench >/dev/null
mkdir -p "$out/peer"
mcs -nologo -optimize+ -out:"$out/peer/Grillfield.exe" tests/peer/GrillfieldPeer.cs

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$out/bench/SaveFileBench" --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json" 2>/dev/null
mono_line=$(mono "$out/peer/Grillfield.exe" bench large "$rounds")

python3 - "$json" "$mono_line" <<'PY'
import json, re, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
def ms(name):
    b = runs[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
m = re.search(r"(\d+) bytes, save ([\d.]+) ms, load ([\d.]+) ms", sys.argv[2])
mono_bytes, mono_save, mono_load = int(m.group(1)), float(m.group(2)), float(m.group(3))
gf_save, gf_load = ms("BM_SaveLargeToBytes"), ms("BM_LoadLargeFromBytes")
gf_bytes = int(runs["BM_SaveLargeToBytes"]["file_bytes"])
print("large record, in memory      Grillfield       Mono   Mono/Grillfield")
print(f"  save (ms)                 {gf_save:10.3f} {mono_save:10.3f} {mono_save / gf_save:10.1f}x")
print(f"  load (ms)                 {gf_load:10.3f} {mono_load:10.3f} {mono_load / gf_load:10.1f}x")
print(f"  stream (bytes)            {gf_bytes:10d} {mono_bytes:10d}")
f = runs["BM_LoadLargeFile"]
print("large record, save file (Grillfield)")
print(f"  save with flush (ms)      {ms('BM_SaveLargeFile'):10.3f}")
print(f"  load (ms)                 {ms('BM_LoadLargeFile'):10.3f}")
print(f"  load peak heap (bytes)    {int(f['peak_heap_bytes']):10d}  "
      f"= {f['peak_per_file_byte']:.2f} x the file's {int(f['file_bytes'])} bytes")
PY
