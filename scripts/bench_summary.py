#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the JSON files scripts/bench.sh wrote and prints the figures against their goals
as a markdown table (medians of the repetitions)."""
import datetime
import json
import os
import platform
import sys


def load(folder):
    runs = {}
    reps = {}
    context = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name)) as f:
                doc = json.load(f)
        except ValueError:  # a program none of whose benchmarks the filter kept
            continue
        context = context or doc.get("context", {})
        for b in doc.get("benchmarks", []):
            if b.get("error_occurred"):
                runs.setdefault(b["run_name"], {"error": b.get("error_message", "error")})
                continue
            if b.get("run_type") == "iteration":
                reps.setdefault(b["run_name"], []).append(b)
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            # With one repetition there is no aggregate: the run itself is the median.
            if b.get("run_type") == "aggregate" or b["run_name"] not in runs:
                runs[b["run_name"]] = b
    return runs, reps, context


def ns(b, field="real_time"):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b[field] * scale


def fmt_time(v):
    for unit, f in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if v >= f:
            return f"{v / f:.3g} {unit}"
    return f"{v:.3g} ns"


def main():
    folder = sys.argv[1]
    runs, reps, context = load(folder)
    rows = []

    def get(name):
        b = runs.get(name)
        if b is None:
            return None, "not measured"
        if "error" in b:
            return None, b["error"]
        return b, None

    def timed(label, name, goal_ns=None, field="real_time", baseline=None, ratio_goal=None,
              note=""):
        b, why = get(name)
        if b is None:
            rows.append((label, "—", "—", goal_text(goal_ns, ratio_goal), "gap: " + why, note))
            return
        v = ns(b, field)
        ratio, met = "—", None
        if baseline:
            base, bwhy = get(baseline)
            if base is not None:
                r = v / ns(base, field)
                ratio = f"{r:.2f}" if r >= 0.1 else f"{r:.2g}"
                if ratio_goal is not None:
                    met = r <= ratio_goal
        if goal_ns is not None:
            met = v <= goal_ns if met is None else met and v <= goal_ns
        rows.append((label, fmt_time(v), ratio, goal_text(goal_ns, ratio_goal), verdict(met), note))

    def counter(label, name, key, unit, goal=None, at_least=False, note=""):
        b, why = get(name)
        if b is None or key not in b:
            rows.append((label, "—", "—", "—" if goal is None else f"{'≥' if at_least else '≤'} {goal:g} {unit}",
                         "gap: " + (why or "no " + key), note))
            return
        v = b[key]
        met = None if goal is None else (v >= goal if at_least else v <= goal)
        goal_s = "—" if goal is None else f"{'≥' if at_least else '≤'} {goal:g} {unit}"
        shown = f"{v:,.4g}" if abs(v) < 1e4 else f"{v:,.0f}"  # no exponent for big figures
        rows.append((label, shown + f" {unit}", "—", goal_s, verdict(met), note))

    def goal_text(goal_ns, ratio_goal):
        parts = []
        if goal_ns is not None:
            parts.append("≤ " + fmt_time(goal_ns))
        if ratio_goal is not None:
            parts.append(f"ratio ≤ {ratio_goal:g}")
        return ", ".join(parts) or "—"

    def verdict(met):
        return "—" if met is None else ("met" if met else "**not met**")

    timed("Tick, ordinary fight (7 fighters, no victory in the window)",
          "BM_SteadyBattleTick", 500, field="cpu_time")
    timed("Tick, boss fight (no victory in the window)", "BM_SteadyBossTick", 400, field="cpu_time")
    timed("Tick, endless play (victories and fsynced saves included)", "BM_EndlessPlayTick")
    def paired(label, name, ratio_goal, unpaired, base):
        b, why = get(name)
        if b is None or "ratio" not in b:
            timed(label, unpaired, baseline=base, ratio_goal=ratio_goal)
            return
        # The repetition with the median ratio, so that its two times give that ratio.
        runs_of = sorted(reps.get(b["run_name"], [b]), key=lambda x: x["ratio"])
        m = runs_of[len(runs_of) // 2]
        r = m["ratio"]
        spread = f"{runs_of[0]['ratio']:.2f}–{runs_of[-1]['ratio']:.2f}"
        note = (f"in turns with the same bytes written alone ({fmt_time(m['write_us'] * 1e3)}); "
                f"ratio over repetitions {spread}")
        rows.append((label, fmt_time(m["save_us"] * 1e3), f"{r:.2f}", f"ratio ≤ {ratio_goal:g}",
                     verdict(r <= ratio_goal), note))

    paired("Save on disk (fsync) vs same bytes, same durable write",
           "BM_SaveAgainstWritePaired/tmpfs:0/manual_time", 1.10, "BM_Save/tmpfs:0",
           "BM_WriteSameBytes/tmpfs:0")
    paired("Save on tmpfs (no fsync) vs same bytes, same write",
           "BM_SaveAgainstWritePaired/tmpfs:1/manual_time", 2.0, "BM_Save/tmpfs:1",
           "BM_WriteSameBytes/tmpfs:1")
    timed("Save's serialise + encrypt + Base64 only", "BM_EncodeOnly")
    timed("Load: read, decode, decrypt, parse, check", "BM_Load/tmpfs:0")
    timed("Start to first tick, headless, with a save (vs `--help`)",
          "BM_StartWithSave/manual_time", 20e6, baseline="BM_StartHelpOnly/manual_time")
    timed("Start to first tick, headless, new game (a save per map)", "BM_StartNewGame/manual_time",
          baseline="BM_StartHelpOnly/manual_time")
    timed("  of which the game's own boot + tick, in process", "BM_BootInProcess")
    timed("Start to first frame of the window (Xvfb)", "BM_StartToFirstFrame/manual_time", 150e6)
    counter("Simulation speed, 1 h headless with fsynced saves", "BM_HeadlessHour/iterations:1/manual_time",
            "x_real_time", "× real time", 5000, at_least=True)
    counter("Peak RSS, 1 h headless", "BM_HeadlessHour/iterations:1/manual_time", "peak_rss_mb", "MB")
    counter("Time away, 8 h of a late-game fight played as catch-up (one save), processor time",
            "BM_AwayEightHours/iterations:1", "cpu_s", "s", 0.5)
    counter("  the same as simulation speed", "BM_AwayEightHours/iterations:1", "x_real_time",
            "× real time", 57600, at_least=True)
    counter("Time away, 8 h of the fastest farming (level 40, strong gear, map 0), processor time",
            "BM_AwayEightHoursFarming/iterations:1", "cpu_s", "s", 1)
    counter("  the same as simulation speed", "BM_AwayEightHoursFarming/iterations:1",
            "x_real_time", "× real time", 28800, at_least=True)
    counter("  the same fight through `tick`, fsynced save per victory (10 min, scaled to 8 h)",
            "BM_PlayedWithSaves/iterations:1", "eight_hours_s", "s")
    counter("  that as simulation speed", "BM_PlayedWithSaves/iterations:1", "x_real_time",
            "× real time")
    b, _ = get("BM_NewGameHour/iterations:1")
    if b is not None and "nodes_half" in b:
        steady = b["nodes_half"] == b["nodes_end"]
        rows.append(("Scene nodes at 30 min and 60 min of a new game",
                     f"{b['nodes_half']:.0f} / {b['nodes_end']:.0f}", "—", "equal",
                     "met" if steady else "**not met**", ""))
    frames = (("ordinary fight", 0, (2e6, 5e6)),
              ("late-game fight, every kind of floating text", 1, (0.6e6, 2e6)))
    for what, late, goals in frames:
        for (w, h), goal in zip(((540, 960), (1080, 1920)), goals):
            timed(f"Full frame, {what}, software renderer {w}×{h}",
                  f"BM_FrameCachedText/w:{w}/h:{h}/late:{late}/real_time", goal, field="cpu_time")
    timed("Frame, running fight, software renderer 540×960", "BM_FrameWhileFighting/real_time",
          2e6, field="cpu_time")
    timed("Frame, repainted where it changed (what the window does a fight frame)",
          "BM_FrameRepaintChanged/real_time", field="cpu_time")
    timed("  the same after 40 ms asleep, as the window meets it at 25 fps (caches gone cold)",
          "BM_FrameRepaintAfterSleep/iterations:200/real_time", field="cpu_time")
    b, _ = get("BM_FrameCachedText/w:540/h:960/late:0/real_time")
    if b is not None and "text_renders" in b and "labels" in b:
        rows.append(("Texts rendered over all repeated frames of one scene",
                     f"{b['text_renders']:.0f} ({b['labels']:.0f} labels drawn a frame)", "—",
                     "only the first frame's", "met" if b["text_renders"] <= b["labels"] else "**not met**",
                     ""))
    counter("Music made on the audio thread, ordinary maps", "BM_MusicSecond/0", "core_percent",
            "% of a core", 0.5)
    counter("Music made on the audio thread, bosses", "BM_MusicSecond/1", "core_percent",
            "% of a core", 0.5)
    loads = (("window_load_25.txt",
              "Window load, ordinary fight, 25 fps (the default), 60 s (Xvfb)", True),
             ("window_load_late_25.txt",
              "Window load, busy late-game fight, 25 fps (the default), 60 s (Xvfb)", False),
             ("window_load_50.txt", "Window load, ordinary fight, a frame every tick (50 fps)",
              False),
             ("window_load_late_50.txt",
              "Window load, busy late-game fight, a frame every tick (50 fps)", False))
    for name, label, with_rss in loads:
        wl = os.path.join(folder, name)
        if not os.path.exists(wl):
            continue
        vals = {}
        with open(wl) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2:
                    vals[parts[0]] = parts[1:]
        keys = [("window_cpu_percent", label, "% of a core")]
        if with_rss:
            keys.append(("window_peak_rss_mb", "Window peak RSS (VmHWM)", "MB"))
        for key, what, unit in keys:
            if key in vals:
                v = vals[key]
                rows.append((what, f"{v[0]} {unit}", "—", f"≤ {v[2]} {unit}",
                             "met" if v[3] == "met" else "**not met**", "single run"))
            else:
                rows.append((what, "—", "—", "—", "gap: " + open(wl).read().strip(), ""))
        if "window_floor_percent" in vals and "window_floor_ratio" in vals:
            rows.append(("  its floor: the same rectangles presented, nothing drawn",
                         f"{vals['window_floor_percent'][0]} % of a core",
                         vals["window_floor_ratio"][0], "—", "—", "single run"))

    model = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    print(f"Machine: {model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
          f"date {datetime.date.today().isoformat()}; load average at start "
          f"{context.get('load_avg', ['?'])[0] if context.get('load_avg') else '?'}; "
          f"medians of {os.environ.get('REPS', '5')} repetitions")
    print()
    print("| measure | median | ratio to baseline | goal | verdict | note |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
