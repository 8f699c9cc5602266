#!/usr/bin/env bash
# Start to first frame in the window: the release game opened on a virtual display with a
# script that quits as soon as the first frame is shown, timed from launch to exit (which
# bounds the first frame from above), RUNS times. Prints the median and the slowest.
#   bench/first-frame.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
game="$build/grillfield"
[ -x "$game" ] || { echo "no $game: cmake --preset release && cmake --build --preset release --target grillfield" >&2; exit 2; }

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
display=":$(head -n1 "$scratch/display")"

echo "quit" > "$scratch/quit.txt"
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  DISPLAY="$display" ALSOFT_DRIVERS=null "$game" --data-dir "$scratch/data$i" --script "$scratch/quit.txt" 2>/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to first frame (upper bound, launch to exit), $runs runs: median ${sorted[$((runs / 2))]} ms, slowest ${sorted[$((runs - 1))]} ms"
