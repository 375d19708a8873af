"""The default layered layout against Graphviz's dot on the same random DAGs.

Graphs: seeded random DAGs of 100, 1,000, 3,000 and 10,000 nodes with 1.5 edges per node (a random
spanning tree, each node joined from a random earlier one, plus random extra edges from an earlier
to a later node), every node a 30 x 30 box. Layouts, one run each:
  ours  morvik._native.ruv_layout_json with every layered option at its default and direction
        RIGHT (the text in and out included)
  dot   dot -Tplain on DOT text with rankdir=LR and fixed-size 30 x 30 point boxes, run as a
        subprocess (Debian package graphviz) writing to a pipe; its time includes start-up and
        parsing. A dot run longer than the time limit counts as the limit, and the ratio becomes an
        upper bound ("<").
The figures: both times in seconds, ours / dot, and the growth exponent of our times (the slope of
log time over log nodes between the smallest and the largest size).

Two more lines run on the same DAGs in the same run:
  polyline  ours with edge routing POLYLINE against dot with splines=polyline;
  ports     every node FIXED_SIDE with one 2 x 2 port per edge end on a seeded random side (north,
            east, south or west), against dot with the same compass ports (n1:n -> n2:w).
  splines   ours with edge routing SPLINES (the default mode, SLOPPY) against dot with
            splines=spline (its default); where build/bench/layered_steps_bench is built (cmake
            --build build --target layered_steps_bench), each graph is also laid out once by it,
            which times every pipeline step, and the last two columns give the shares of phase 5
            (the spline router) and of the final spline bend points calculator (processor 52) in
            the time of all steps.
And two growth lines under POLYLINE, ours alone: one FIXED_SIDE node with 1,250 to 5,000 north
ports, each joined to a node of its own, and one north port joined to 5,000 to 20,000 nodes. The
stretch line runs SPLINES against dot's splines where the spline router is stretched: a wide gap
(two layers of 200 nodes and 2,000 distinct edges between them) and a chain of 2,000 nodes with one
more edge from its first to its last node (one edge across 1,998 layers).

Run: PYTHONPATH=build/python python3 bench/layered_vs_dot.py [sizes...] [--dot-timeout SECONDS]
     [--lines default,polyline,ports,splines,growth,stretch,compaction]

The splines and stretch lines, measured in one run with the default line on the same loaded machine
(dot capped at 300 s), with the shares of phase 5 / processor 52 in all steps:
  nodes   default             SPLINES             dot splines  phase 5 / proc 52
    100   0.035 s (0.55x)     0.038 s (0.61x)     0.063 s       3 % / 2 %
  1,000   0.35 s  (0.067x)    0.49 s  (0.095x)    5.2 s        14 % / 8 %
  3,000   1.9 s   (0.029x)    3.8 s   (0.056x)    67 s         27 % / 8 %
 10,000   12 s    (< 0.041x)  21 s    (< 0.070x)  > 300 s      54 % / 6 %
  wide gap (400 nodes, 2,000 edges)   SPLINES 5.1 s against dot's 3.5 s (1.5x)   50 % / 4 %
  chain of 2,000 and one long edge    SPLINES 0.21 s against dot's 1.7 s (0.12x) 13 % / 13 %
The goal, at most 0.2x, holds for SPLINES from 1,000 nodes on and for the long chain; it is missed
on the wide gap, where the layer sweep and the spline router's dependencies between the 2,000
segments of the one gap take the time (a profiled run: 2.0 s and 1.0 s of 3.2 s). Growth
exponents from 100 to 10,000 nodes: 1.37 SPLINES (1.63 from 1,000 on), 1.28 default; dot 2.05 from
100 to 3,000. The router's share grows with the graph (3 % to 54 %): it is the super-linear step of
a spline layout; the final bend points (processor 52) stay at 2 to 13 %, and the one edge across
1,998 layers costs nothing noticeable since knot insertion is linear.

The polyline and ports lines, measured in one run with the default line on the same loaded machine
(dot capped at 120 s): default 0.012 / 0.25 / 1.6 s against dot's 0.073 / 2.3 / 37 s at 100, 1,000
and 3,000 nodes (0.16x, 0.11x, 0.042x). POLYLINE 0.020 / 0.32 / 1.1 s against dot polyline's
0.043 / 2.8 / 30 s (0.46x, 0.12x, 0.037x; growth 1.19): the goal, at most 0.2x, holds from 1,000
nodes on. Ports 0.072 / 1.5 / 10.5 s against dot compass ports' 0.12 / 2.2 / 32 s (0.61x, 0.70x,
0.33x; growth 1.47): the goal is missed. The step timer (build/bench/layered_steps_bench on the same
graph) puts phase 3 at 1.3 of 1.5 s at 1,000 nodes and 9.9 of 10.7 s at 3,000; a profile gives
about a third of all samples to the in-layer constraint resolver of the layer sweep (merge, finding
violated constraints, barycenters), which the successor constraints between each fixed-side node
and its north/south dummies feed. The north/south port preprocessor and postprocessor take 28 and
10 ms at 3,000 nodes, the inverted port processor 18 ms. Growth under POLYLINE: one node with
1,250 / 2,500 / 5,000 north ports 0.13 / 0.26 / 0.60 s (exponent 1.13); one north port with
5,000 / 10,000 / 20,000 edges 0.32 / 0.65 / 1.4 s (exponent 1.07): near linear.

Measured on the development machine (a shared 8-core host under load from other builds), one run
each, dot capped at 240 s: 100 nodes 0.010 s against dot's 0.025 s (0.39x: both are mostly
start-up at this size), 1,000 nodes 0.13 s against 1.4 s (0.094x), 3,000 nodes 1.7 s against
25 s (0.069x), 10,000 nodes 7.2 s against dot's > 240 s (< 0.030x). The goal, at most 0.2x, holds
from 1,000 nodes on. Our growth exponent is 1.43 from 100 to 10,000 nodes (1.7 from 1,000 on).
The dominating step at 10,000 nodes is phase 3, the layer sweep (barycenters, crossing counts and
port distribution: about half the samples of a profile); the orthogonal routing takes about a
tenth.

Post-compaction (a second table, post_compaction_table): the same graphs laid out with
LEFT+SCANLINE, LEFT+QUADRATIC and EDGE_LENGTH+SCANLINE, each time divided by the time without
post-compaction. Measured on the same loaded machine: LEFT+SCANLINE 1.05x, 1.07x, 1.14x and 0.93x
at 100, 1,000, 3,000 and 10,000 nodes (whole runs under load vary by more than the compactor
costs); EDGE_LENGTH 1.25x, 0.69x, 1.54x, 0.75x; LEFT+QUADRATIC 1.30x, 1.74x, 4.41x, 5.90x. The
step timer (build/bench/layered_steps_bench) gives the compactor's own time: LEFT+SCANLINE 15, 88
and 249 ms at 1,000, 3,000 and 10,000 nodes (about 3% of the layout at 10,000, growth exponent
1.2), EDGE_LENGTH 39, 74 and 549 ms (1.2), QUADRATIC 0.34, 2.9 and 51 s (2.2, every pair of
CNodes). The goal, LEFT+SCANLINE at most 1.2x the layout without compaction, holds at every size.
"""

import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import morvik._native as native
from layered_timing import random_dag, time_dot, time_ours

SIZES = (100, 1_000, 3_000, 10_000)
SEED = 1
NODE = 30.0
DOT_TIMEOUT = 300.0
STEPS_BENCH = Path(__file__).resolve().parent.parent / "build" / "bench" / "layered_steps_bench"


def wide_gap(seed=SEED, width=200, m=2_000):
    """Two layers of `width` nodes, m distinct edges from the first to the second."""
    rng = random.Random(seed)
    edges = [(k, width + k) for k in range(width)]
    present = set(edges)
    while len(edges) < m:
        edge = (rng.randrange(width), width + rng.randrange(width))
        if edge not in present:
            present.add(edge)
            edges.append(edge)
    return 2 * width, edges


def chain_with_shortcut(n=2_000):
    return n, [(i, i + 1) for i in range(n - 1)] + [(0, n - 1)]


SIDES = ("NORTH", "EAST", "SOUTH", "WEST")
COMPASS = {"NORTH": "n", "EAST": "e", "SOUTH": "s", "WEST": "w"}


def port_sides(edges, seed=SEED):
    """A random side for each end of each edge, the same for ours and dot."""
    rng = random.Random(seed + 1)
    return [(rng.choice(SIDES), rng.choice(SIDES)) for _ in edges]


def ruv_text(n, edges, line="default"):
    options = {"org.vedidiz.ruv.direction": "RIGHT"}
    if line == "polyline":
        options["org.vedidiz.ruv.edgeRouting"] = "POLYLINE"
    if line == "splines":
        options["org.vedidiz.ruv.edgeRouting"] = "SPLINES"
    children = [{"id": f"n{i}", "width": NODE, "height": NODE} for i in range(n)]
    if line != "ports":
        ruv_edges = [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges)]
    else:
        # One port per edge end, on its random side, of a FIXED_SIDE node.
        for child in children:
            child["layoutOptions"] = {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}
            child["ports"] = []
        ruv_edges = []
        for k, ((a, b), (sa, sb)) in enumerate(zip(edges, port_sides(edges))):
            for end, node, side in (("s", a, sa), ("t", b, sb)):
                children[node]["ports"].append({"id": f"p{k}{end}", "width": 2, "height": 2,
                                                "layoutOptions": {"org.vedidiz.ruv.port.side": side}})
            ruv_edges.append({"id": f"e{k}", "sources": [f"p{k}s"], "targets": [f"p{k}t"]})
    return json.dumps({"id": "root", "layoutOptions": options, "children": children, "edges": ruv_edges})


def dot_text(n, edges, line="default"):
    inches = NODE / 72.0
    lines = ["digraph G {", "rankdir=LR;",
             f'node [shape=box, fixedsize=true, width={inches:.6f}, height={inches:.6f}, label=""];']
    if line == "polyline":
        lines.append("splines=polyline;")
    if line == "splines":
        lines.append("splines=spline;")
    lines += [f"n{i};" for i in range(n)]
    if line == "ports":
        lines += [f"n{a}:{COMPASS[sa]} -> n{b}:{COMPASS[sb]};" for (a, b), (sa, sb) in zip(edges, port_sides(edges))]
    else:
        lines += [f"n{a} -> n{b};" for a, b in edges]
    lines.append("}")
    return "\n".join(lines)


def hub_text(count, one_port):
    """One FIXED_SIDE node with `count` north ports, each joined to a node of its own, or with one
    north port joined to `count` nodes; routed as polylines."""
    ports = [{"id": f"p{i}", "width": 2, "height": 2, "layoutOptions": {"org.vedidiz.ruv.port.side": "NORTH"}}
             for i in range(1 if one_port else count)]
    hub = {"id": "hub", "width": NODE, "height": NODE, "ports": ports,
           "layoutOptions": {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}}
    children = [hub] + [{"id": f"n{i}", "width": NODE, "height": NODE} for i in range(count)]
    edges = [{"id": f"e{i}", "sources": ["p0" if one_port else f"p{i}"], "targets": [f"n{i}"]} for i in range(count)]
    return json.dumps({"id": "root", "layoutOptions": {"org.vedidiz.ruv.edgeRouting": "POLYLINE"},
                       "children": children, "edges": edges})


POST_COMPACTION = (("LEFT", "SCANLINE"), ("LEFT", "QUADRATIC"), ("EDGE_LENGTH", "SCANLINE"))


def post_compaction_table(sizes):
    """Our layout with post-compaction against the same layout without it, on the same graphs; the
    best of three runs up to 3,000 nodes, one run above."""
    print()
    print("post-compaction: time with it / time without it (same graph, same options otherwise)")
    header = " ".join(f"{strategy[:4] + '+' + constraints[:4]:>14}" for strategy, constraints in POST_COMPACTION)
    print(f"{'nodes':>7} {'none s':>9} {header}")
    times = {variant: [] for variant in POST_COMPACTION}
    def best_of(text, runs):
        measured = [time_ours(text) for _ in range(runs)]
        failures = [f for _, f in measured if f]
        return (None, failures[0]) if failures else (min(t for t, _ in measured), None)

    for n in sizes:
        runs = 3 if n <= 3_000 else 1
        document = json.loads(ruv_text(n, random_dag(n)))
        plain, failure = best_of(json.dumps(document), runs)
        if failure:
            print(f"{n:>7}  ours failed: {failure}")
            continue
        cells = []
        for strategy, constraints in POST_COMPACTION:
            document["layoutOptions"].update({
                "org.vedidiz.ruv.layered.compaction.postCompaction.strategy": strategy,
                "org.vedidiz.ruv.layered.compaction.postCompaction.constraints": constraints,
            })
            took, failure = best_of(json.dumps(document), runs)
            if failure:
                cells.append(f"{'failed':>14}")
                print(f"         {strategy}+{constraints} failed: {failure}")
                continue
            times[(strategy, constraints)].append((n, took))
            cells.append(f"{took:>7.3f}s {took / plain:>5.2f}x")
        print(f"{n:>7} {plain:>9.3f} {' '.join(cells)}")
    for (strategy, constraints), measured in times.items():
        if len(measured) >= 2:
            (n0, t0), (n1, t1) = measured[0], measured[-1]
            print(f"growth exponent of {strategy}+{constraints} between {n0} and {n1} nodes: "
                  f"{math.log(t1 / t0) / math.log(n1 / n0):.2f}")


def exponent_line(times, what, whose="our"):
    if len(times) >= 2:
        (n0, t0), (n1, t1) = times[0], times[-1]
        exponent = math.log(t1 / t0) / math.log(n1 / n0)
        print(f"growth exponent of {whose} times between {n0} and {n1} {what}: {exponent:.2f}")


def step_shares(text):
    """Shares of phase 5 and of processor 52 in the time of all steps, or None."""
    if not STEPS_BENCH.exists():
        return None
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as file:
        file.write(text)
    try:
        out = subprocess.run([str(STEPS_BENCH), file.name], capture_output=True, text=True, timeout=600).stdout
    finally:
        os.unlink(file.name)
    steps = {name.strip(): float(ms) for name, ms in re.findall(r"^(.+?)\s+([0-9.]+) ms$", out, re.M)}
    total = re.search(r"of ([0-9.]+) ms in all steps", out)
    if not total or float(total.group(1)) <= 0:
        return None
    total = float(total.group(1))
    return steps.get("phase 5 SPLINES", 0.0) / total, steps.get("FINAL_SPLINE_BENDPOINTS_CALCULATOR", 0.0) / total


def shares_text(text):
    shares = step_shares(text)
    return f" {100 * shares[0]:>6.1f}% {100 * shares[1]:>6.1f}%" if shares else ""


def compare(line, sizes, timeout, has_dot):
    print(f"== {LINES[line]}")
    shares = " phase 5 proc 52" if line == "splines" else ""
    print(f"{'nodes':>7} {'edges':>7} {'ours s':>9} {'dot s':>9} {'ours/dot':>9}{shares}")
    ours_times = []
    dot_times = []
    for n in sizes:
        edges = random_dag(n)
        text = ruv_text(n, edges, line)
        ours, failure = time_ours(text)
        if failure:
            print(f"{n:>7} {len(edges):>7}  ours failed: {failure}")
            continue
        ours_times.append((n, ours))
        shares = shares_text(text) if line == "splines" else ""
        if has_dot:
            dot, timed_out = time_dot(dot_text(n, edges, line), timeout)
            if not timed_out:
                dot_times.append((n, dot))
            bound = "<" if timed_out else " "
            dot_shown = f">{dot:.2f}" if timed_out else f"{dot:.3f}"
            print(f"{n:>7} {len(edges):>7} {ours:>9.3f} {dot_shown:>9} {bound}{ours / dot:>8.3f}{shares}")
        else:
            print(f"{n:>7} {len(edges):>7} {ours:>9.3f}{' ' * 20}{shares}")
    exponent_line(ours_times, "nodes")
    exponent_line(dot_times, "nodes", "dot's")


def stretch(timeout, has_dot):
    """SPLINES where the spline router is stretched: one wide gap, one edge across a long chain."""
    print("== edge routing SPLINES on a wide gap and a long chain, against dot -Gsplines=spline")
    print(f"{'graph':>9} {'nodes':>7} {'edges':>7} {'ours s':>9} {'dot s':>9} {'ours/dot':>9} phase 5 proc 52")
    for name, (n, edges) in (("wide gap", wide_gap()), ("chain", chain_with_shortcut())):
        text = ruv_text(n, edges, "splines")
        ours, failure = time_ours(text)
        if failure:
            print(f"{name:>9} {n:>7} {len(edges):>7}  ours failed: {failure}")
            continue
        cells = f"{name:>9} {n:>7} {len(edges):>7} {ours:>9.3f}"
        if has_dot:
            dot, timed_out = time_dot(dot_text(n, edges, "splines"), timeout)
            dot_shown = f">{dot:.2f}" if timed_out else f"{dot:.3f}"
            cells += f" {dot_shown:>9} {'<' if timed_out else ' '}{ours / dot:>8.3f}"
        else:
            cells += " " * 20
        print(cells + shares_text(text))


def growth(one_port, counts):
    what = "edges at one north port" if one_port else "north ports of one node"
    print(f"== polyline, {what}")
    times = []
    for count in counts:
        ours, failure = time_ours(hub_text(count, one_port))
        if failure:
            print(f"{count:>7}  ours failed: {failure}")
            continue
        times.append((count, ours))
        print(f"{count:>7} {ours:>9.3f}")
    exponent_line(times, what)


LINES = {"default": "default options (orthogonal routing)",
         "polyline": "edge routing POLYLINE against dot -Gsplines=polyline",
         "ports": "FIXED_SIDE nodes, one port per edge end on a random side, against dot compass ports",
         "splines": "edge routing SPLINES against dot -Gsplines=spline, with the shares of phase 5 and processor 52"}
PORTS_OF_ONE_NODE = (1_250, 2_500, 5_000)
EDGES_OF_ONE_PORT = (5_000, 10_000, 20_000)


def main(argv):
    timeout = DOT_TIMEOUT
    if "--dot-timeout" in argv:
        i = argv.index("--dot-timeout")
        timeout = float(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    lines = [*LINES, "growth", "stretch", "compaction"]
    if "--lines" in argv:
        i = argv.index("--lines")
        lines = argv[i + 1].split(",")
        argv = argv[:i] + argv[i + 2:]
    sizes = [int(a) for a in argv] or list(SIZES)
    has_dot = shutil.which("dot") is not None
    if not has_dot:
        print("dot is not installed: only our times are shown")
    for line in lines:
        if line in LINES:
            compare(line, sizes, timeout, has_dot)
    if "growth" in lines:
        growth(False, PORTS_OF_ONE_NODE)
        growth(True, EDGES_OF_ONE_PORT)
    if "stretch" in lines:
        stretch(timeout, has_dot)
    if "compaction" in lines:
        post_compaction_table(sizes)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
