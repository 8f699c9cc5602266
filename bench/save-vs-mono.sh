#!/usr/bin/env bash
# Saving and loading the large record in memory, Grillfield (release build) against Mono's
# BinaryFormatter (the test peer in tests/peer), printed side by side with the best of ROUNDS
# repetitions on each side; then the game's own file save and load, with the load's peak heap
# against the file size.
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
"$out/bench/SaveFileBench" --benchmark_repetitions="$rounds" --benchmark_format=json >"$json" 2>/dev/null
mono_line=$(mono "$out/peer/Grillfield.exe" bench large "$rounds")

python3 - "$json" "$mono_line" <<'PY'
import json, re, sys
# The best repetition of each benchmark, as the Mono side reports its best round.
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    b["ms"] = b["real_time"] * scale
    best = runs.get(b["run_name"])
    if best is None or b["ms"] < best["ms"]:
        runs[b["run_name"]] = b
def ms(name):
    return runs[name]["ms"]
# The load's peak: the highest any repetition saw.
peak = max(b["peak_heap_bytes"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("run_type") == "iteration" and b["run_name"] == "BM_LoadLargeFile")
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
print(f"  load peak heap (bytes)    {int(peak):10d}  "
      f"= {peak / f['file_bytes']:.2f} x the file's {int(f['file_bytes'])} bytes")
PY
