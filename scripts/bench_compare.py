#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Side by side: the medians of the benchmark runs of two builds that scripts/bench.sh
--compare ran in turns, and the window loads, as a markdown table with the ratio of each
measure (this tree over the reference; below 1 is faster or lighter)."""
import json
import os
import statistics
import sys


def medians(folder):
    """{benchmark name: (median value, unit)} over every JSON file of the folder; a
    benchmark with counters that matter (catch-up processor time) reports those."""
    values = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.endswith(".json"):
            try:
                with open(path) as f:
                    doc = json.load(f)
            except ValueError:  # a program none of whose benchmarks the filter kept
                continue
            for b in doc.get("benchmarks", []):
                if b.get("error_occurred") or b.get("run_type") != "iteration":
                    continue
                scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
                if "cpu_s" in b:
                    values.setdefault((b["run_name"], "s CPU"), []).append(b["cpu_s"])
                else:
                    values.setdefault((b["run_name"], "ns CPU"), []).append(b["cpu_time"] * scale)
        elif name.startswith("window_") and name.endswith(".txt"):
            kind = name[len("window_"):-len(".txt")].rsplit("_", 1)[0]
            with open(path) as f:
                for line in f:
                    parts = line.split()
                    if len(parts) >= 2 and parts[0] == "window_cpu_percent":
                        values.setdefault((f"window load, {kind} fight", "% of a core"),
                                          []).append(float(parts[1]))
    return {k: statistics.median(v) for k, v in values.items()}


def shown(v, unit):
    if unit == "ns CPU":
        for u, f in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
            if v >= f:
                return f"{v / f:.3g} {u}"
        return f"{v:.3g} ns"
    return f"{v:.3g} {unit}"


def main():
    ref_label, ref_dir, head_dir = sys.argv[1:4]
    ref, head = medians(ref_dir), medians(head_dir)
    print(f"| measure | {ref_label} | this tree | ratio |")
    print("|---|---|---|---|")
    for key in sorted(set(ref) | set(head)):
        name, unit = key
        a, b = ref.get(key), head.get(key)
        ratio = f"{b / a:.2f}" if a and b else "—"
        print(f"| {name} | {shown(a, unit) if a is not None else '—'} | "
              f"{shown(b, unit) if b is not None else '—'} | {ratio} |")


if __name__ == "__main__":
    main()
