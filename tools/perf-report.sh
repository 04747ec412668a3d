#!/usr/bin/env bash
# Writes docs/performance.md: the benchmarks (our cost beside a floor measured
# in the same run), callgrind instruction counts per pass of the loop, and the
# peak resident memory of a headless random journey through the scenes.
# Uses the plain build in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target palletto_bench palletto_tests
out=$(mktemp -d)
cd build/run

./palletto_bench --benchmark_format=json --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true >"$out/bench.json"

# One pass of the lockstep loop is one update step plus one frame; the
# difference of two run lengths cancels start-up and media loading.
journey() {  # steps, then the command prefix
  local steps=$1; shift
  PALLETTO_SOAK_STEPS=$steps PALLETTO_SOAK_SEED=1 "$@" \
    ../tests/palletto_tests --gtest_filter=Soak.RandomPlayThroughEveryScene >/dev/null
}
for steps in 1000 3000; do
  journey "$steps" valgrind --tool=callgrind --callgrind-out-file="$out/cg.$steps" 2>"$out/cg.$steps.log"
  grep -o 'Collected : [0-9]*' "$out/cg.$steps.log" | grep -o '[0-9]*' >"$out/ir.$steps"
done
journey 20000 /usr/bin/time -f '%M' -o "$out/rss"

/usr/bin/python3 - "$out" "$root/docs/performance.md" <<'PY'
import json, platform, subprocess, sys
out, target = sys.argv[1], sys.argv[2]
bench = json.load(open(f"{out}/bench.json"))
ctx = bench["context"]
cpu = subprocess.run(["sh", "-c", "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"],
                     capture_output=True, text=True).stdout.strip()
targets = {"LoadCatalogue": 1.10, "GameFrame": 1.30}
lines = ["# Performance", "",
         "Written by `tools/perf-report.sh` from the plain build; do not edit by hand.", "",
         f"Machine: {cpu}, {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, "
         f"load average {ctx.get('load_avg')}, {platform.system()} {platform.release()}, "
         f"run {ctx.get('date')}.", "",
         "## Benchmarks against their floors", "",
         "Median of three repetitions. The floor is measured in the same iterations; the ratio is ours over the floor.", "",
         "| benchmark | ours | floor | ratio | target | verdict |", "|---|---|---|---|---|---|"]
for b in bench["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    base = name.split("/")[0]
    ratio = b.get("ratio")
    floor = b.get("floor_ms")
    unit = b.get("time_unit", "ns")
    goal = targets.get(base)
    verdict = "" if goal is None or ratio is None else ("met" if ratio <= goal else "MISSED")
    lines.append(f"| {name} | {b['real_time']:.3f} {unit} | {'' if floor is None else f'{floor:.3f} ms'} | "
                 f"{'' if ratio is None else f'{ratio:.3f}'} | {'' if goal is None else f'<= {goal:.2f}'} | {verdict} |")
steps = {}
for b in bench["benchmarks"]:
    if b.get("aggregate_name") == "median" and b["run_name"].startswith("UpdateStepCrates/"):
        steps[int(b["run_name"].split("/")[1])] = b["real_time"] * {"us": 1e3, "ms": 1e6}.get(b.get("time_unit"), 1)
if len(steps) >= 3:
    counts = sorted(steps)
    lines += ["", "## Update step against the number of crates", "",
              "One `updateObjects` pass over a board of 720 belts with the crates riding. Each row gives the cost "
              "each crate added since the previous row brought; linear growth keeps that cost flat, a quadratic term "
              "makes it climb with the count.", "",
              "| crates | step | cost per added crate | against the first |", "|---|---|---|---|"]
    first = None
    for a, b in zip(counts, counts[1:]):
        slope = (steps[b] - steps[a]) / (b - a)
        first = first or slope
        lines.append(f"| {b} | {steps[b]/1e3:.2f} us | {slope:.1f} ns | {slope/first:.2f} |")
    lines.append(f"| {counts[0]} | {steps[counts[0]]/1e3:.2f} us | (baseline) | |")
ir = {s: int(open(f"{out}/ir.{s}").read().split()[0]) for s in (1000, 3000)}
per_pass = (ir[3000] - ir[1000]) / 2000
budget = 533e6 * 0.25
need = per_pass * 100
lines += ["", "## Instructions per pass (callgrind)", "",
          "A seeded random journey through the scenes in the lockstep loop (one update step and one frame per pass), "
          "run for 1,000 and 3,000 passes; the difference divided by 2,000 leaves out start-up and loading.", "",
          f"- 1,000 passes: {ir[1000]:,} instructions; 3,000 passes: {ir[3000]:,}",
          f"- per pass (step + frame): **{per_pass:,.0f}** instructions",
          f"- 100 steps and 100 frames a second (more than the 60 frames needed) cost {need/1e6:,.1f} M instructions a second, "
          f"{100*need/533e6:.1f} % of a 533 MHz core at one instruction per cycle (target under 25 %, {budget/1e6:.0f} M). "
          "x86-64 instruction counts only approximate ARMv5 ones, and an ARM9 core retires fewer than one a cycle, "
          "so this is a lower bound on the handheld's share.", ""]
rss = int(open(f"{out}/rss").read().split()[-1])
lines += ["## Peak resident memory", "",
          f"A headless run of 20,000 passes through the scenes (the test binary, test framework included): "
          f"**{rss/1024:.1f} MB** peak resident (target at most 32 MB).", ""]
open(target, "w").write("\n".join(lines))
PY
echo "wrote docs/performance.md"
