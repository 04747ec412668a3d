#!/usr/bin/env bash
# Counts the ARM instructions of the catalogue load, of an update step and of a
# game frame: the armel build of tools/workload runs under qemu-arm -cpu arm946
# with the counting plugin tools/arm/insncount.c, which reads the main thread's
# count at markers placed around the work. Writes a Markdown section to
# docs/performance-arm.md (or REPORT) and prints it.
# Usage: count-arm.sh [LEVEL...]   (default: every shipped level)
# Environment: WARM (passes before sampling, default 500), SAMPLES (default 200).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
warm=${WARM:-500}
samples=${SAMPLES:-200}
report=${REPORT:-$root/docs/performance-arm.md}
mhz=533

bash "$root/tools/arm/build.sh" --target palletto_workload >&2
out=$root/build-arm/count
mkdir -p "$out"
gcc -shared -fPIC -O2 -Wall -Wextra -o "$out/insncount.so" "$root/tools/arm/insncount.c"
sysroot=$root/build-arm/sysroot
run=$root/build-arm/build/run
workload=$root/build-arm/build/tools/workload/palletto_workload

# count NAME ARGS...: runs the workload; marks go to $out/NAME.marks, stdout to $out/NAME.out.
count() {
  local name=$1
  shift
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    qemu-arm -cpu arm946 -L "$sysroot" -plugin "$out/insncount.so,out=$out/$name.marks" \
    "$workload" "$@" >"$out/$name.out"
}

count catalogue catalogue
# The load less the cost of a marker (marks 3 and 4 around nothing).
catalogue=$(awk '$1 == "mark" {m[$2] = $3} END {print (m[2] - m[1]) - (m[4] - m[3])}' \
  "$out/catalogue.marks")

if [ $# -eq 0 ]; then
  set -- $(ls "$run/levels" 2>/dev/null | sed -n 's/^\([0-9][0-9]*\)\.lvl$/\1/p' | sort -n)
fi

mkdir -p "$(dirname "$report")"
{
echo "## ARM instruction counts"
echo
echo "Written by \`tools/arm/count-arm.sh\`; do not edit by hand."
echo
echo "Debian armel build (ARMv5TE, soft-float, $(grep -m1 CMAKE_BUILD_TYPE: "$root/build-arm/build/CMakeCache.txt" | cut -d= -f2)),"
echo "run under \`qemu-arm -cpu arm946\` with SDL's dummy video and audio drivers; main thread only"
echo "(the mixer's audio thread is not counted). $samples samples per level after $warm passes"
echo "with no input; a sample is one pass of the loop (update step + frame) and one more frame,"
echo "and the step is the pass less the frame. The cost of a marker, measured between two"
echo "markers around nothing, is taken off every figure."
echo
echo "| work | mean | max |"
echo "| --- | ---: | ---: |"
echo "| catalogue load (once) | $catalogue | |"
busiest=""
for level in "$@"; do
  if ! count "level$level" game "$level" "$warm" "$samples" 2>"$out/level$level.err"; then
    echo "| level $level | $(tr '\n' ' ' <"$out/level$level.err") | |"
    continue
  fi
  # One line per sample in the game scene: step count, frame count.
  awk 'NR == FNR {scene[FNR] = $1; next}
       $1 == "mark" && $2 == 10 {a = $3}
       $1 == "mark" && $2 == 11 {b = $3}
       $1 == "mark" && $2 == 12 {c = $3}
       $1 == "mark" && $2 == 13 {n++; if (scene[n] == "game") print (b - a) - (c - b), (c - b) - ($3 - c)}' \
    "$out/level$level.out" "$out/level$level.marks" >"$out/level$level.samples"
  read -r n stepMean stepMax frameMean frameMax < <(awk '
    {n++; s += $1; f += $2; if ($1 > sm) sm = $1; if ($2 > fm) fm = $2}
    END {if (n) printf "%d %d %d %d %d\n", n, s / n, sm, f / n, fm; else print "0 0 0 0 0"}' \
    "$out/level$level.samples")
  echo "| level $level: update step ($n samples in the game) | $stepMean | $stepMax |"
  echo "| level $level: frame | $frameMean | $frameMax |"
  load=$((100 * stepMax + 60 * frameMax))
  if [ -z "$busiest" ] || [ "$load" -gt "${busiest%% *}" ]; then
    busiest="$load $level $stepMax $frameMax"
  fi
done
echo
if [ -n "$busiest" ]; then
  read -r load level stepMax frameMax <<<"$busiest"
  awk -v load="$load" -v level="$level" -v mhz="$mhz" -v s="$stepMax" -v f="$frameMax" 'BEGIN {
    share = 100 * load / (mhz * 1e6)
    printf "The loop runs 100 update steps a second and draws a frame only after a step, at most 60 a\n"
    printf "second, so a second of play costs at most 100 steps and 60 frames. Taking the dearest step\n"
    printf "and the dearest frame sampled, the busiest level (%d) needs at most\n", level
    printf "100 x %d + 60 x %d = %.1f million instructions per second: **%.1f%% of a %d MHz core**\n", s, f, load / 1e6, share, mhz
    printf "if every instruction took one cycle (target: at most 6%%, %s). They do not: on an\n", share <= 6 ? "met" : "MISSED"
    printf "ARM926-class core loads, stores, multiplies and cache misses take more, so read this as a\n"
    printf "floor.\n"
  }'
else
  echo "No level could be measured."
fi
echo
awk -v n="$catalogue" -v mhz="$mhz" 'BEGIN {
  printf "The catalogue load, once at start-up, takes at least %.2f s at %d MHz by the same floor.\n", n / (mhz * 1e6), mhz
}'
} >"$report.tmp"
mv "$report.tmp" "$report"
cat "$report"
