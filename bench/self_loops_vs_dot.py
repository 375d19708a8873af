"""Self-loops in the default layered layout against Graphviz's dot on the same graphs.

Graphs, both laid out by ours and by dot in the same run, one run each:
  many nodes  seeded random DAGs of 1,000, 3,000 and 10,000 nodes with 1.5 edges per node (as in
              layered_vs_dot.py), every node a 30 x 30 box, and three self-loops on every third node;
  one node    a single 30 x 30 node with 100, 200, 400, 800, 1,600 and 3,200 self-loops.
  ours  morvik._native.ruv_layout_json with every layered option at its default and direction
        RIGHT (the text in and out included)
  dot   dot -Tplain on DOT text with rankdir=LR and fixed-size 30 x 30 boxes, run as a subprocess
        (Debian package graphviz) writing to a pipe; its time includes start-up and parsing. A dot
        run longer than the time limit counts as the limit, and the ratio becomes an upper bound.
The figures: both times in seconds, ours / dot, and the growth exponent of our times (the slope of
log time over log size between the smallest and the largest size). The goal: ours at most 0.2 x
dot's time, linear in nodes, and per node at most quadratic in its loops (the routing slots compare
the loops of a node pairwise).

Run: PYTHONPATH=build/python python3 bench/self_loops_vs_dot.py [--quick] [--dot-timeout SECONDS]
"""

import json
import math
import random
import shutil
import subprocess
import sys
import time

import morvik._native as native
from layered_timing import random_dag, time_dot, time_ours

NODE_SIZES = (1_000, 3_000, 10_000)
LOOP_COUNTS = (100, 200, 400, 800, 1_600, 3_200)
SEED = 1
NODE = 30.0
DOT_TIMEOUT = 120.0


def graph_with_loops(n):
    edges = random_dag(n)
    edges += [(i, i) for i in range(0, n, 3) for _ in range(3)]
    return n, edges


def one_node(loops):
    return 1, [(0, 0)] * loops


def ruv_text(n, edges):
    return json.dumps({
        "id": "root",
        "layoutOptions": {"org.vedidiz.ruv.direction": "RIGHT"},
        "children": [{"id": f"n{i}", "width": NODE, "height": NODE} for i in range(n)],
        "edges": [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges)],
    })


def dot_text(n, edges):
    inches = NODE / 72.0
    lines = ["digraph G {", "rankdir=LR;",
             f'node [shape=box, fixedsize=true, width={inches:.6f}, height={inches:.6f}, label=""];']
    lines += [f"n{i};" for i in range(n)]
    lines += [f"n{a} -> n{b};" for a, b in edges]
    lines.append("}")
    return "\n".join(lines)


def table(title, label, sizes, make, has_dot, timeout):
    print(title)
    print(f"{label:>7} {'edges':>7} {'ours s':>9} {'dot s':>9} {'ours/dot':>9}")
    ours_times = []
    for size in sizes:
        n, edges = make(size)
        ours, failure = time_ours(ruv_text(n, edges))
        if failure:
            print(f"{size:>7} {len(edges):>7}  ours failed: {failure}")
            continue
        ours_times.append((size, ours))
        if has_dot:
            dot, timed_out = time_dot(dot_text(n, edges), timeout)
            bound = "<" if timed_out else " "
            dot_shown = f">{dot:.2f}" if timed_out else f"{dot:.3f}"
            print(f"{size:>7} {len(edges):>7} {ours:>9.3f} {dot_shown:>9} {bound}{ours / dot:>8.3f}")
        else:
            print(f"{size:>7} {len(edges):>7} {ours:>9.3f}")
    if len(ours_times) >= 2:
        (n0, t0), (n1, t1) = ours_times[0], ours_times[-1]
        exponent = math.log(t1 / t0) / math.log(n1 / n0)
        print(f"growth exponent of our times between {n0} and {n1}: {exponent:.2f}")


def main(argv):
    timeout = DOT_TIMEOUT
    if "--dot-timeout" in argv:
        i = argv.index("--dot-timeout")
        timeout = float(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    quick = "--quick" in argv
    has_dot = shutil.which("dot") is not None
    if not has_dot:
        print("dot is not installed: only our times are shown")
    node_sizes = NODE_SIZES[:2] if quick else NODE_SIZES
    loop_counts = LOOP_COUNTS[:4] if quick else LOOP_COUNTS
    table("random DAGs, three self-loops on every third node", "nodes", node_sizes, graph_with_loops, has_dot,
          timeout)
    table("one node with many self-loops", "loops", loop_counts, one_node, has_dot, timeout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
