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

Run: PYTHONPATH=build/python python3 bench/layered_vs_dot.py [sizes...] [--dot-timeout SECONDS]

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
import random
import shutil
import subprocess
import sys
import time

import morvik._native as native

SIZES = (100, 1_000, 3_000, 10_000)
SEED = 1
NODE = 30.0
DOT_TIMEOUT = 300.0


def random_dag(n, seed=SEED):
    rng = random.Random(seed)
    edges = [(rng.randrange(i), i) for i in range(1, n)]
    present = set(edges)
    while len(edges) < int(1.5 * n):
        a, b = sorted(rng.sample(range(n), 2))
        if (a, b) not in present:
            present.add((a, b))
            edges.append((a, b))
    return edges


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


def time_ours(text):
    start = time.perf_counter()
    try:
        native.ruv_layout_json(text)
    except RuntimeError as error:
        return None, str(error)
    return time.perf_counter() - start, None


def time_dot(text, timeout):
    start = time.perf_counter()
    try:
        subprocess.run(["dot", "-Tplain"], input=text, capture_output=True, text=True, check=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return timeout, True
    return time.perf_counter() - start, False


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
    print(f"{'nodes':>7} {'edges':>7} {'ours s':>9} {'dot s':>9} {'ours/dot':>9}")
    ours_times = []
    for n in sizes:
        edges = random_dag(n)
        ours, failure = time_ours(ruv_text(n, edges))
        if failure:
            print(f"{n:>7} {len(edges):>7}  ours failed: {failure}")
            continue
        ours_times.append((n, ours))
        if has_dot:
            dot, timed_out = time_dot(dot_text(n, edges), timeout)
            bound = "<" if timed_out else " "
            dot_shown = f">{dot:.2f}" if timed_out else f"{dot:.3f}"
            print(f"{n:>7} {len(edges):>7} {ours:>9.3f} {dot_shown:>9} {bound}{ours / dot:>8.3f}")
        else:
            print(f"{n:>7} {len(edges):>7} {ours:>9.3f}")
    if len(ours_times) >= 2:
        (n0, t0), (n1, t1) = ours_times[0], ours_times[-1]
        exponent = math.log(t1 / t0) / math.log(n1 / n0)
        print(f"growth exponent of our times between {n0} and {n1} nodes: {exponent:.2f}")
    post_compaction_table(sizes)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
