#!/usr/bin/env bash
# Writes docs/performance.md: the real program's share of a core in an X
# server (tools/cpu-share.sh) on the splash, the menu and the busiest level,
# the benchmarks (our cost beside a floor measured in the same run), how an
# update step grows with the crates, callgrind instruction counts per frame
# and per update step of every shipped level, the peak resident memory of a
# headless run through every screen and the ARM instruction counts of
# tools/arm/count-arm.sh for the busiest level (also written to
# docs/performance-arm.md; cross-built into build-arm/). Uses the plain build
# in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt tools/perf-packages.txt
# A play-only build/ leaves out the tests and tools: turn them on.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALLETTO_TESTS=ON -DPALLETTO_TOOLS=ON >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target palletto palletto_bench palletto_tests palletto_workload
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd build/run

./palletto_bench --benchmark_format=json --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >"$out/bench.json"

# Instructions of the game scene: the workload plays each shipped level with
# no input, WARM passes of the loop, then SAMPLES samples of one pass (update
# step + frame) and one more frame. callgrind's inclusive counts at those two
# call sites cover the samples alone, without start-up, loading or warm-up.
warm=${WARM:-500}
samples=${SAMPLES:-100}
export OUT=$out WARM=$warm SAMPLES=$samples
ls levels | sed -n 's/^\([0-9][0-9]*\)\.lvl$/\1/p' | sort -n | xargs -P"${JOBS:-$(nproc)}" -I{} sh -c '
  valgrind --tool=callgrind --callgrind-out-file="$OUT/cg.{}" \
    ../tools/workload/palletto_workload game {} "$WARM" "$SAMPLES" >"$OUT/scenes.{}" 2>/dev/null || true
  callgrind_annotate --inclusive=yes --threshold=100 "$OUT/cg.{}" >"$OUT/annotated.{}" 2>/dev/null || true'

# Peak memory: the soak's random and sensible play through every screen,
# with the test framework around it.
PALLETTO_SOAK_STEPS=${RSS_STEPS:-20000} PALLETTO_SOAK_SEED=1 /usr/bin/time -f '%M' -o "$out/rss" \
  ../tests/palletto_tests --gtest_filter=Soak.RandomPlayThroughEveryScene >"$out/soak.txt"

/usr/bin/python3 - "$out" "$root" <<'PY'
import glob, json, os, platform, re, subprocess, sys
import numpy
out, root = sys.argv[1], sys.argv[2]
target = f"{root}/docs/performance.md"
BROWSER_INTRO = ("`tools/web/test.sh` plays the browser build in headless Chromium (software drawing, no graphics "
                 "processor) and measures each screen for 8 s: the CPU time (user + system, read from /proc) of the "
                 "page's renderer process and of the GPU process that composites the page, over the wall time; beside "
                 "it the page's main thread alone (TaskDuration of the DevTools protocol's Performance.getMetrics), the "
                 "audio service that plays the page's sound, the page and its sound together, and the browser's other "
                 "processes (the browser process, where Chromium polls for pads for every page that listens for one, "
                 "about 2 % of a core, and the network service), how many tasks a second changed the page's canvas, "
                 "and whether the music played. Targets: a still screen at most 3 % of a core for the page and its "
                 "sound with its music playing; level 1 at most 10 % and the busiest level (30, put in the first "
                 "level's place) at most 15 % for the page; at most 30 frames shown a second. The test fails past 1.5 "
                 "times a target. The "
                 "page runs its passes at most 30 times a second, on the display frames nearest each thirtieth of a "
                 "second, and draws on the canvas only the areas where a frame differs from the last one shown: "
                 "nothing at all for a frame that repeats it. A picture that stood still for a quarter second stops "
                 "the animation frames (a pass every 250 ms then, woken at once by a key, the mouse, a touch or a "
                 "pad). Other work on the machine only adds to these figures: a figure over its limit is measured "
                 "once more and the lower kept. The last run's figures:")
bench = json.load(open(f"{out}/bench.json"))
ctx = bench["context"]
cpu = subprocess.run(["sh", "-c", "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"],
                     capture_output=True, text=True).stdout.strip()
targets = {"LoadCatalogue": 1.10, "GameFrame": 1.30}
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
medians = {b["run_name"]: b for b in bench["benchmarks"] if b.get("aggregate_name") == "median"}

def us(b):
    return b["real_time"] * scale[b.get("time_unit", "ns")]

def floor_us(b):
    if "floor_us" in b:
        return b["floor_us"]
    if "floor_ms" in b:
        return b["floor_ms"] * 1e3
    return None

lines = ["# Performance", "",
         "Written by `tools/perf-report.sh` from the plain build (RelWithDebInfo); do not edit by hand.", "",
         f"Machine: {cpu}, {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, "
         f"load average {', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))} (shared with other work), "
         f"{platform.system()} {platform.release()}, run {ctx.get('date')}.", "",
         "@CPU@",
         "## Benchmarks against their floors", "",
         "Thread CPU time, median of five repetitions. Each floor is measured in the same iterations as our "
         "code, so load on the machine touches both alike; the ratio is ours over the floor.", "",
         "- LoadCatalogue: the whole media catalogue loaded by the resource manager; floor: a bare `IMG_Load` + "
         "`SDL_DisplayFormat` (+ `Mix_LoadWAV_RW` for sounds) loop over the same files.",
         "- GameFrame: one frame of the game scene on the busiest board (the last shipped level with every gate "
         "one colour and trucks that never stop, so the board stays full); floor: the least the frame must draw, "
         "straight to SDL with every surface and place resolved beforehand: one copy of a picture of the still "
         "board, each moving object, each still object again where it covers a moving one drawn before it (the "
         "depth order needs those pixels), each HUD piece as one blit of what it shows (a copy of its pixels when "
         "at rest) and the score line.",
         "- UpdateStep: one update step of play on that board; floor: one bare pass over the same objects that "
         "reads each depth key and moves each crate.",
         "- UpdateStepCrates/N: one update step of a board of 720 belts with N crates riding; same floor.", "",
         "| benchmark | ours | floor | ratio | target | verdict |", "|---|---|---|---|---|---|"]
for name, b in medians.items():
    base = name.split("/")[0]
    ratio, floor, goal = b.get("ratio"), floor_us(b), targets.get(base)
    verdict = "" if goal is None or ratio is None else ("met" if ratio <= goal else "MISSED")
    extra = ", ".join(f"{k} {b[k]:.0f}" for k in ("crates", "objects", "blits") if k in b)
    shown = name.replace("/manual_time", "")
    lines.append(f"| {shown}{f' ({extra})' if extra else ''} | {us(b):,.2f} us | "
                 f"{'' if floor is None else f'{floor:,.2f} us'} | {'' if ratio is None else f'{ratio:.2f}'} | "
                 f"{'' if goal is None else f'<= {goal:.2f}'} | {verdict} |")

steps = {int(n.split("/")[1]): us(b) for n, b in medians.items() if n.startswith("UpdateStepCrates/")}
if len(steps) >= 3:
    n = numpy.array(sorted(steps), dtype=float)
    t = numpy.array([steps[int(k)] for k in n])
    lin = numpy.polyfit(n, t, 1)
    quad = numpy.polyfit(n, t, 2)
    resid = t - numpy.polyval(lin, n)
    r2 = 1 - (resid ** 2).sum() / ((t - t.mean()) ** 2).sum()
    qshare = quad[0] * n[-1] ** 2 / t[-1]
    lines += ["", "## Update step against the number of crates", "",
              "UpdateStepCrates from 10 to 500 crates. Each row gives the cost each crate added since the previous "
              "row brought: linear growth keeps it flat, a quadratic term makes it climb with the count.", "",
              "| crates | step | cost per added crate | against the fitted slope |", "|---|---|---|---|",
              f"| {int(n[0])} | {t[0]:.2f} us | (baseline) | |"]
    for i in range(1, len(n)):
        slope = (t[i] - t[i - 1]) / (n[i] - n[i - 1]) * 1e3
        lines.append(f"| {int(n[i])} | {t[i]:.2f} us | {slope:.1f} ns | {slope / (lin[0] * 1e3):.2f} |")
    # Wide spans keep the timing noise of one count small: with a quadratic term
    # the cost per crate from 250 to 500 would be over twice that from 60 to 250.
    def per_crate(lo, hi):
        return (steps[hi] - steps[lo]) / (hi - lo) * 1e3
    growth = per_crate(250, 500) / per_crate(60, 250) if {60, 250, 500} <= set(steps) else float("nan")
    verdict = "linear" if growth < 1.5 else "NOT linear"
    lines += ["", f"Least-squares fits: step = {lin[1]:.2f} us + {lin[0] * 1e3:.2f} ns x crates "
              f"(R^2 = {r2:.4f}, largest residual {abs(resid).max():.2f} us); a quadratic fit's n^2 term "
              f"({quad[0] * 1e3:.5f} ns x n^2) would make {100 * qshare:.1f} % of the step at {int(n[-1])} crates. "
              f"Cost per added crate from 250 to 500 over that from 60 to 250: {growth:.2f} "
              f"(a purely quadratic cost would make it 2.4): **{verdict}**."]

samples = int(os.environ.get("SAMPLES", "100"))

def read_ir(level):
    # The sample loop's call sites: "N => ...Application::runPass() (SAMPLESx)".
    found = {}
    for line in open(f"{out}/annotated.{level}"):
        m = re.match(r"\s*([\d,]+) .*=> .*Application::(runPass|drawFrame)\(\) \(([\d,]+)x\)", line)
        if m and int(m.group(3).replace(",", "")) == samples:
            found[m.group(2)] = int(m.group(1).replace(",", "")) / samples
        # Every update step of the run, warm-up included: a pass less a frame
        # would leave the step inside the spread between two frames' costs.
        m = re.match(r"\s*([\d,]+) .*=> .*Application::runStep\(\) \(([\d,]+)x\)", line)
        if m:
            found["runStep"] = int(m.group(1).replace(",", "")) / int(m.group(2).replace(",", ""))
    scenes = set(open(f"{out}/scenes.{level}").read().split())
    return found if scenes == {"game"} and len(found) == 3 else None

levels = sorted(int(p.split(".")[-1]) for p in glob.glob(f"{out}/annotated.*"))
rows, busiest = [], None
for level in levels:
    ir = read_ir(level)
    if not ir:
        rows.append(f"| {level} | (the level ended before the samples, or no counts) | | |")
        continue
    frame = ir["drawFrame"]
    step = ir["runStep"]
    need = 100 * step + 60 * frame
    rows.append(f"| {level} | {step:,.0f} | {frame:,.0f} | {need / 1e6:.1f} M ({100 * need / 533e6:.1f} %) |")
    if busiest is None or need > busiest[0]:
        busiest = (need, level, step, frame)
lines += ["", "## Instructions per frame and per update step (callgrind, x86-64)", "",
          "`tools/workload` plays each shipped level in the real loop with no input; after "
          f"{os.environ.get('WARM', '500')} passes it takes {samples} samples of one pass (update step + frame) "
          "and one more frame. The frame is callgrind's inclusive count of that one more frame over the samples; "
          "the step is the mean inclusive count of every update step of the run. The loop runs 100 update steps a second and draws a frame only "
          "after a step, at most 60 a second: a second of play costs at most 100 steps and 60 frames.", "",
          "| level | per update step | per frame | 100 steps + 60 frames a second (share of 533 MHz) |",
          "|---|---|---|---|"] + rows
if busiest:
    need, level, step, frame = busiest
    lines += ["", f"The busiest level, {level}, needs 100 x {step:,.0f} + 60 x {frame:,.0f} = "
              f"{need / 1e6:.1f} M instructions a second: {100 * need / 533e6:.1f} % of a 533 MHz core at one "
              "instruction a cycle. x86-64 counts only approximate ARMv5 ones; the ARM section below counts the "
              "real thing, and its figure is the one held to the target."]
    # Where they go: the self cost of SDL's own code (its blit loops) in the whole run of that level.
    flat = subprocess.run(["callgrind_annotate", "--threshold=100", f"{out}/cg.{level}"],
                          capture_output=True, text=True).stdout
    total = sdl = 0
    for line in flat.splitlines():
        m = re.match(r"\s*([\d,]+) ", line)
        if not m:
            continue
        cost = int(m.group(1).replace(",", ""))
        if "PROGRAM TOTALS" in line:
            total = cost
        elif "libSDL" in line and "=>" not in line:
            sdl += cost
    if total:
        lines += ["", f"Of all instructions of that run (start-up and catalogue load included), "
                  f"{100 * sdl / total:.0f} % are SDL's own code. A frame copies one kept picture of the still "
                  "board, blits the moving objects (colour-keyed pictures are run-length encoded, so a blit "
                  "copies runs instead of testing every pixel), draws still objects again only where they cover "
                  "moving ones, and copies the HUD pieces at rest from what they showed before."]

cpu_lines = ["## The real program's share of a core", ""]
desktop = {}
if busiest:
    seconds = int(os.environ.get("CPU_SECONDS", "10"))
    run = subprocess.run(["bash", f"{root}/tools/cpu-share.sh", f"levels/{busiest[1]}.lvl",
                          str(seconds)], capture_output=True, text=True)
    shares = [l.split() for l in run.stdout.splitlines() if len(l.split()) == 5]
    goals = {"classic": 3.0, "3": 15.0}
    names = {"classic": "classic 320x240 window (classic SDL 1.2)", "3": "3x window (SDL 1.2 over SDL2, as the play command)"}
    cpu_lines += [f"`tools/cpu-share.sh` runs the unchanged program (build/run/palletto) in Xvfb, {seconds} s on each "
                  "screen, and reads its user and system time from /proc/PID/stat over the wall time. It runs from a "
                  f"scratch run directory whose levels/1.lvl is a copy of the busiest level ({busiest[1]}, by the "
                  "instruction counts below), so a click on the splash opens the menu and a press and release on "
                  "\"Play\" starts that level. The 3x window is set up as `tools/launch.sh` does (without a "
                  "graphics processor, SDL2 scales it in software rather than through OpenGL drawn by the "
                  "processor). X here shows 24 bits a pixel and the game draws 16, so SDL converts every pixel it "
                  "sends: the program sends only the bands of rows that changed since the last frame. "
                  "No sound card: SDL's dummy audio driver. The X server's own share is shown beside "
                  "it; the check column is how far the window's top-left corner is from that screen's picture "
                  "(normalised RMSE, near 0 when the screen is shown).", "",
                  "| window | screen | program | target | verdict | X server | check |", "|---|---|---|---|---|---|---|"]
    for window, screen, program, xserver, check in shares:
        goal = goals.get(window)
        verdict = "met" if goal is not None and float(program) <= goal else "MISSED"
        cpu_lines.append(f"| {names.get(window, window)} | {screen} | {program} % | <= {goal:.0f} % | {verdict} | "
                         f"{xserver} % | {check.split('=')[-1]} |")
    if len(shares) != 6:
        cpu_lines += ["", f"(cpu-share.sh gave {len(shares)} of 6 figures: {run.stderr.strip()[-300:]})"]
    # The desktop's figures for the screens the browser test measures: the
    # 3x window's, and level 1 played there too.
    desktop = {(screen, "busiest"): (float(program), float(xserver))
               for window, screen, program, xserver, check in shares if window == "3"}
    first = subprocess.run(["bash", f"{root}/tools/cpu-share.sh", "levels/1.lvl", str(seconds)],
                           capture_output=True, text=True)
    for window, screen, program, xserver, check in [l.split() for l in first.stdout.splitlines()
                                                     if len(l.split()) == 5]:
        if window == "3" and screen == "level":
            desktop[("level", "first")] = (float(program), float(xserver))
else:
    cpu_lines += ["No level could be measured, so no busiest level to play."]
lines[lines.index("@CPU@"):lines.index("@CPU@") + 1] = cpu_lines + [""]

lines += ["", "## ARM instruction counts", ""]
# Counting on the emulated ARM takes minutes a level: by default only the
# busiest level by the counts above (ARM_LEVELS="1 2 ..." names others).
arm_levels = os.environ.get("ARM_LEVELS", str(busiest[1]) if busiest else "").split()
if not arm_levels:
    lines += ["No level could be measured, so no busiest level to count."]
else:
    # count-arm.sh cross-builds what it needs into build-arm/ first.
    arm = subprocess.run(["bash", f"{root}/tools/arm/count-arm.sh"] + arm_levels, capture_output=True, text=True)
    if arm.returncode == 0:
        lines += [l for l in arm.stdout.splitlines() if not l.startswith("## ARM")]
    else:
        lines += [f"`tools/arm/count-arm.sh` failed: {arm.stderr.strip()[-300:]}"]

rss = int(open(f"{out}/rss").read().split()[-1])
soak = open(f"{out}/soak.txt").read()
found = re.search(r"\d+ steps, seed .*", soak)
lines += ["", "## Peak resident memory", "",
          "The soak test's seeded play (random input mixed with sensible play) in the test binary, headless, "
          "framework included: "
          f"**{rss / 1024:.1f} MB** peak resident (target at most 32 MB).", "",
          f"The run: {found.group(0) if found else '(no summary line)'}", ""]
# The browser's figures come from the last browser test (tools/web/test.sh
# writes them); it takes minutes and a browser, so it is not run from here.
lines += ["", "## The browser build's share of a core", "", BROWSER_INTRO, ""]
web_figures = f"{root}/build-web/performance.md"
if os.path.exists(web_figures):
    lines += [open(web_figures).read().rstrip(), ""]
else:
    lines += ["(No figures: run `bash tools/web/test.sh` first.)", ""]
# The same screens on the desktop, in the 3x window (cpu-share.sh above).
web_json = f"{root}/build-web/performance.json"
if os.path.exists(web_json) and desktop:
    web = {f["screen"]: f for f in json.load(open(web_json))}
    pairs = [("menu", ("menu", "busiest")), ("level 1", ("level", "first")),
             ("busiest level (30)", ("level", "busiest"))]
    lines += ["Beside the desktop's figures for the same screens (the 3x window, program + X server):", "",
              "| screen | browser: page | browser: page and audio | desktop: program | desktop: X server |",
              "|---|---|---|---|---|"]
    for name, key in pairs:
        if name in web and key in desktop:
            lines.append(f"| {name} | {web[name]['page']:.1f} % | {web[name]['all']:.1f} % | "
                         f"{desktop[key][0]:.2f} % | {desktop[key][1]:.2f} % |")
    lines.append("")
# Lighthouse's audit, from its own script (tools/web/lighthouse.sh).
lines += ["", "## The browser page in Lighthouse", ""]
lighthouse = f"{root}/build-web/lighthouse.md"
if os.path.exists(lighthouse):
    lines += [open(lighthouse).read().rstrip(), ""]
else:
    lines += ["(No figures: run `bash tools/web/lighthouse.sh` first.)", ""]
open(target, "w").write("\n".join(lines))
PY
echo "wrote docs/performance.md"
