"""Edge labels in the layered layout against Graphviz's dot on the same random DAGs.

Graphs: seeded random DAGs of 500 and 2,000 edges (a random spanning tree, each node joined from a
random earlier one, plus random extra edges from an earlier to a later node; 1.5 edges per node),
every node a 30 x 30 box, every edge with one centre label (40 x 12), one head label and one tail
label (20 x 10 each). Layouts, one run each:
  ours  morvik._native.ruv_layout_json, direction RIGHT, every other option at its default (the
        text in and out included); at the largest size once for every centre label placement
        strategy under SMART_DOWN and once for every side selection under MEDIAN_LAYER
  dot   dot -Tplain on DOT text with rankdir=LR, fixed-size 30 x 30 point boxes and, on every edge,
        label, headlabel and taillabel texts of 5 characters, run as a subprocess (Debian package
        graphviz) writing to a pipe; its time includes start-up and parsing. A dot run longer than
        the time limit counts as the limit and the ratio becomes an upper bound ("<").
The figures: both times in seconds, ours / dot, the growth exponent of our default times between
the sizes, and the label processors' share: the time of the seven edge label processors (label
dummy inserter, switcher, remover, side selector; end label preprocessor, sorter, postprocessor) as
a part of the time of all pipeline steps, measured by build/bench/layered_steps_bench on the same
graph (build it with `cmake --build build --target layered_steps_bench`; without it the share is
not shown).

Run: PYTHONPATH=build/python python3 bench/labels_vs_dot.py [edges...] [--dot-timeout SECONDS]

Measured on the development machine (a shared 8-core host under heavy load from other builds, so
single runs vary by up to two times), one run each: 2,000 edges (1,334 nodes) take us 1.0 to 2.7 s
under the six centre label strategies and the six side selections, against dot's 59 s: 0.017x to
0.046x, well inside the goal of 0.2x. 500 edges: 0.09 to 0.26 s against dot's 1.8 to 3.0 s (0.05x
to 0.17x). Our growth exponent between 500 and 2,000 edges comes out between 1.2 and 1.7 from run
to run. The seven label processors take 7 to 10 % of the pipeline's time at 2,000 edges and 8 to
14 % at 500 (END_LABEL_PREPROCESSOR, LABEL_DUMMY_INSERTER and LABEL_DUMMY_SWITCHER about 20 ms each
at 2,000 edges, every one of them linear in nodes, ports, edges and labels); crossing minimization,
which sees about two and a half times as many nodes through the label dummies and the long-edge
dummies around them, takes about half, and layering a sixth.
"""

import json
import math
import os
import random
import shutil
import sys
import time

import morvik._native as native
from layered_timing import STEPS_BENCH, run_steps_bench, time_dot, time_ours

SIZES = (500, 2_000)
SEED = 1
NODE = 30.0
DOT_TIMEOUT = 300.0
CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."
STRATEGIES = ["MEDIAN_LAYER", "TAIL_LAYER", "HEAD_LAYER", "SPACE_EFFICIENT_LAYER", "WIDEST_LAYER", "CENTER_LAYER"]
SIDE_SELECTIONS = ["SMART_DOWN", "SMART_UP", "ALWAYS_UP", "ALWAYS_DOWN", "DIRECTION_UP", "DIRECTION_DOWN"]


def random_dag(edge_count, seed=SEED):
    rng = random.Random(seed)
    n = (2 * edge_count) // 3 + 1
    edges = [(rng.randrange(i), i) for i in range(1, n)]
    present = set(edges)
    while len(edges) < edge_count:
        a, b = sorted(rng.sample(range(n), 2))
        if (a, b) not in present:
            present.add((a, b))
            edges.append((a, b))
    return n, edges


def ruv_text(n, edges, strategy, selection):
    def labels(k):
        return [{"id": f"c{k}", "text": f"c{k}", "width": 40, "height": 12},
                {"id": f"h{k}", "text": f"h{k}", "width": 20, "height": 10,
                 "layoutOptions": {CORE + "edgeLabels.placement": "HEAD"}},
                {"id": f"t{k}", "text": f"t{k}", "width": 20, "height": 10,
                 "layoutOptions": {CORE + "edgeLabels.placement": "TAIL"}}]
    return json.dumps({
        "id": "root",
        "layoutOptions": {CORE + "direction": "RIGHT",
                          LAYERED + "edgeLabels.centerLabelPlacementStrategy": strategy,
                          LAYERED + "edgeLabels.sideSelection": selection},
        "children": [{"id": f"n{i}", "width": NODE, "height": NODE} for i in range(n)],
        "edges": [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"], "labels": labels(k)}
                  for k, (a, b) in enumerate(edges)],
    })


def dot_text(n, edges):
    inches = NODE / 72.0
    lines = ["digraph G {", "rankdir=LR;",
             f'node [shape=box, fixedsize=true, width={inches:.6f}, height={inches:.6f}, label=""];']
    lines += [f"n{i};" for i in range(n)]
    lines += [f'n{a} -> n{b} [label="c{k:04d}", headlabel="h{k:04d}", taillabel="t{k:04d}"];'
              for k, (a, b) in enumerate(edges)]
    lines.append("}")
    return "\n".join(lines)


def label_share(text):
    """The label processors' share of all pipeline steps, from the steps bench, or None."""
    out = run_steps_bench(text) or ""
    last = out.strip().splitlines()[-1] if out.strip() else ""
    if not last.startswith("label processors"):
        return None
    return last


def ratio_text(ours, dot):
    if dot is None:
        return ""
    value, timed_out = dot
    return f"{'<' if timed_out else ' '}{ours / value:.3f}"


def main(argv):
    timeout = DOT_TIMEOUT
    if "--dot-timeout" in argv:
        i = argv.index("--dot-timeout")
        timeout = float(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    sizes = [int(a) for a in argv] or list(SIZES)
    has_dot = shutil.which("dot") is not None
    if not has_dot:
        print("dot is not installed: only our times are shown")
    if not os.path.exists(STEPS_BENCH):
        print("build/bench/layered_steps_bench is not built: the label processors' share is not shown")
    defaults = []
    for size in sizes:
        n, edges = random_dag(size)
        dot = time_dot(dot_text(n, edges), timeout) if has_dot else None
        dot_shown = "-" if dot is None else (f">{dot[0]:.2f}" if dot[1] else f"{dot[0]:.3f}")
        print(f"\n{size} edges, {n} nodes, 3 labels per edge; dot {dot_shown} s")
        print(f"  {'strategy':<22} {'side selection':<15} {'ours s':>8} {'ours/dot':>9}  label processors")
        combos = [("MEDIAN_LAYER", "SMART_DOWN")]
        if size == max(sizes):
            combos += [(s, "SMART_DOWN") for s in STRATEGIES[1:]] + [("MEDIAN_LAYER", s) for s in SIDE_SELECTIONS[1:]]
        for strategy, selection in combos:
            text = ruv_text(n, edges, strategy, selection)
            ours, failure = time_ours(text)
            if failure:
                print(f"  {strategy:<22} {selection:<15} ours failed: {failure}")
                continue
            if (strategy, selection) == combos[0]:
                defaults.append((size, ours))
            share = label_share(text) or ""
            print(f"  {strategy:<22} {selection:<15} {ours:>8.3f} {ratio_text(ours, dot):>9}  {share}")
    if len(defaults) >= 2:
        (n0, t0), (n1, t1) = defaults[0], defaults[-1]
        exponent = math.log(t1 / t0) / math.log(n1 / n0)
        print(f"\ngrowth exponent of our default times between {n0} and {n1} edges: {exponent:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
