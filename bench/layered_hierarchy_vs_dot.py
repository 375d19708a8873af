"""Nested levels laid out together (hierarchyHandling INCLUDE_CHILDREN) against Graphviz's dot with
nested clusters, on the same graphs.

Graphs: a tree of compound nodes `depth` levels deep, each holding three compound nodes of the next
level, the innermost ones holding the leaves (30 x 30 boxes) dealt out in turn; 1.5 edges per leaf,
four fifths of them between leaves of one innermost compound node (a seeded random DAG on its
leaves, a spanning path plus random edges from an earlier to a later leaf) and one fifth between
leaves of different compound nodes (from an earlier to a later leaf in dealing order), which cross
hierarchy levels. Layouts, one run each:
  ours  morvik._native.ruv_layout_json with INCLUDE_CHILDREN on every compound node, every other
        layered option at its default and direction RIGHT (the text in and out included);
  dot   dot -Tplain on the same graph with one nested `subgraph cluster_...` per compound node,
        rankdir=LR and fixed-size 30 x 30 point boxes, run as a subprocess (Debian package
        graphviz) writing to a pipe; a run longer than the time limit counts as the limit, and the
        ratio becomes an upper bound ("<").
The figures: both times in seconds, ours / dot, the growth exponent of our times over the leaves
per depth (slope of log time over log leaves between the smallest and the largest size), and,
where build/bench/layered_steps_bench is built (cmake --build build --target
layered_steps_bench), the step that takes the largest share of the joint layout of each graph.

Run: PYTHONPATH=build/python python3 bench/layered_hierarchy_vs_dot.py [leaves...] [--depths 3,4,5]
     [--dot-timeout SECONDS]

Measured in one run on the shared 8-core machine (other builds running meanwhile), dot capped at
120 s; the last column from the step bench on the same graph:
  depth  leaves   ours      dot        ours/dot   dominating step
      3   1,000    1.7 s    10.0 s     0.17x      phase 3 LAYER_SWEEP 87 %
      3   3,000   11.9 s   >120 s     <0.099x     phase 3 LAYER_SWEEP 73 %
      3  10,000  163 s     >120 s     (bound)     phase 3 LAYER_SWEEP 74 %
      4   1,000    0.66 s    1.56 s    0.42x      phase 3 LAYER_SWEEP 74 %
      4   3,000    5.3 s   >120 s     <0.044x     phase 3 LAYER_SWEEP 79 %
      4  10,000   73 s     >120 s     <0.61x      phase 3 LAYER_SWEEP 77 %
      5   1,000    0.72 s    1.39 s    0.52x      phase 3 LAYER_SWEEP 71 %
      5   3,000    2.7 s    36 s       0.075x     phase 3 LAYER_SWEEP 71 %
      5  10,000   26 s     >120 s     <0.22x      phase 3 LAYER_SWEEP 76 %
Growth exponents of ours from 1,000 to 10,000 leaves: 1.97 (depth 3), 2.04 (depth 4), 1.56
(depth 5). The goal, at most 0.5x, holds at 3,000 leaves and at 1,000 leaves of depth 3 and 4; it
is just missed at 1,000 leaves of depth 5 and open at 10,000, where dot does not finish within the
limit. The hierarchical layer sweep (crossing minimization across all levels at once) takes three
quarters of the time at every size and is the super-linear step; the cutting and joining of the
edges between levels, the other steps and the configuration of the levels stay small.
"""

import json
import math
import random
import sys

from layered_timing import run_steps_bench, time_dot, time_ours

LEAVES = (1_000, 3_000, 10_000)
DEPTHS = (3, 4, 5)
FAN = 3
SEED = 1
NODE = 30.0
DOT_TIMEOUT = 120.0


def hierarchy(leaves, depth, seed=SEED):
    """The compound tree as nested lists of cluster paths, the leaves of each innermost cluster,
    and the edges (a, b) between leaf numbers with a < b."""
    clusters = [()]
    for _ in range(depth):
        clusters = [path + (k,) for path in clusters for k in range(FAN)]
    members = {path: [] for path in clusters}
    for leaf in range(leaves):
        members[clusters[leaf % len(clusters)]].append(leaf)
    rng = random.Random(seed)
    inner = int(1.2 * leaves)
    edges = set()
    per_cluster = [ms for ms in members.values() if len(ms) >= 2]
    for ms in per_cluster:
        edges.update((ms[i], ms[i + 1]) for i in range(len(ms) - 1))
    while len(edges) < inner:
        ms = rng.choice(per_cluster)
        a, b = sorted(rng.sample(ms, 2))
        edges.add((a, b))
    home = {leaf: path for path, ms in members.items() for leaf in ms}
    crossing = set()
    while len(crossing) < int(1.5 * leaves) - inner:
        a, b = sorted(rng.sample(range(leaves), 2))
        if home[a] != home[b]:
            crossing.add((a, b))
    return members, sorted(edges), sorted(crossing)


def cluster_id(path):
    return "c" + "_".join(str(k) for k in path)


def ruv_text(members, edges, crossing):
    def compound(path, depth_left):
        if depth_left == 0:
            children = [{"id": f"n{leaf}", "width": NODE, "height": NODE} for leaf in members[path]]
            ms = set(members[path])
            own = [{"id": f"e{a}_{b}", "sources": [f"n{a}"], "targets": [f"n{b}"]}
                   for a, b in edges if a in ms]
        else:
            children = [compound(path + (k,), depth_left - 1) for k in range(FAN)]
            own = []
        return {"id": cluster_id(path), "children": children, "edges": own,
                "layoutOptions": {"org.vedidiz.ruv.hierarchyHandling": "INCLUDE_CHILDREN"}}

    depth = len(next(iter(members)))
    top = [compound((k,), depth - 1) for k in range(FAN)]
    between = [{"id": f"x{a}_{b}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for a, b in crossing]
    return json.dumps({"id": "root", "children": top, "edges": between,
                       "layoutOptions": {"org.vedidiz.ruv.hierarchyHandling": "INCLUDE_CHILDREN",
                                         "org.vedidiz.ruv.direction": "RIGHT"}})


def dot_text(members, edges, crossing):
    inches = NODE / 72.0
    lines = ["digraph G {", "rankdir=LR;",
             f'node [shape=box, fixedsize=true, width={inches:.6f}, height={inches:.6f}, label=""];']
    depth = len(next(iter(members)))

    def cluster(path, depth_left):
        lines.append(f"subgraph cluster_{cluster_id(path)} {{")
        if depth_left == 0:
            lines.extend(f"n{leaf};" for leaf in members[path])
        else:
            for k in range(FAN):
                cluster(path + (k,), depth_left - 1)
        lines.append("}")

    for k in range(FAN):
        cluster((k,), depth - 1)
    lines += [f"n{a} -> n{b};" for a, b in edges + crossing]
    lines.append("}")
    return "\n".join(lines)


def dominating_step(text):
    """The step with the largest time in the step bench's joint layout, with its share of all steps."""
    out = run_steps_bench(text, timeout=3600)
    if out is None:
        return "-"
    steps = []
    for line in out.splitlines():
        if line.endswith(" ms") and not line.startswith("label processors"):
            label, ms = line[:-3].rsplit(None, 1)
            steps.append((float(ms), label.strip()))
    total = sum(ms for ms, _ in steps)
    if not steps or total <= 0:
        return "-"
    ms, label = max(steps)
    return f"{label} {100.0 * ms / total:.0f} %"


def main(argv):
    leaves_list = []
    depths = DEPTHS
    timeout = DOT_TIMEOUT
    args = iter(argv)
    for a in args:
        if a == "--depths":
            depths = tuple(int(d) for d in next(args).split(","))
        elif a == "--dot-timeout":
            timeout = float(next(args))
        else:
            leaves_list.append(int(a))
    leaves_list = leaves_list or list(LEAVES)
    print(f"{'depth':>5} {'leaves':>7} {'edges':>6} {'crossing':>8} {'ours s':>9} {'dot s':>9} {'ours/dot':>9}  "
          f"dominating step (share of all steps)")
    growth = {}
    for depth in depths:
        for leaves in leaves_list:
            members, edges, crossing = hierarchy(leaves, depth)
            ours, error = time_ours(ruv_text(members, edges, crossing))
            if ours is None:
                print(f"{depth:>5} {leaves:>7} ours failed: {error}")
                continue
            growth.setdefault(depth, []).append((leaves, ours))
            dot, capped = time_dot(dot_text(members, edges, crossing), timeout)
            ratio = f"{'<' if capped else ''}{ours / dot:.3f}x"
            dot_s = f"{'>' if capped else ''}{dot:.2f}"
            print(f"{depth:>5} {leaves:>7} {len(edges) + len(crossing):>6} {len(crossing):>8} {ours:>9.2f} "
                  f"{dot_s:>9} {ratio:>9}  {dominating_step(ruv_text(members, edges, crossing))}", flush=True)
    for depth, points in growth.items():
        if len(points) >= 2:
            (n0, t0), (n1, t1) = points[0], points[-1]
            print(f"growth exponent of ours at depth {depth}, {n0} to {n1} leaves: "
                  f"{math.log(t1 / t0) / math.log(n1 / n0):.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
