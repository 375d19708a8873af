"""Hyperedges, comment boxes and hypernodes in the default layered layout, against Graphviz's dot.

Graphs, three families at three sizes each (the largest is the one named first):
  hyperedges  100 ports (25, 50, 100), each on its own source node s and wired to 50 targets that
              are LAST_SEPARATE, with one more edge s -> m so that the targets sit two layers on:
              every port's 50 edges are merged in the middle layer (5,200 nodes at the largest size)
  comments    10,000 comment boxes (2 per node) on 5,000 nodes (1,250, 2,500, 5,000) of a seeded
              random DAG with 1.5 edges per node, every box linked to its node
  hypernodes  1,000 hypernodes (250, 500, 1,000), each 10 x 10 with one edge in and two edges out
              to 30 x 30 nodes
Every other node is a 30 x 30 box. Layouts, one run each:
  ours  morvik._native.ruv_layout_json, direction RIGHT, every other option at its default (the
        text in and out included)
  dot   dot -Tplain on the same graph, rankdir=LR, comment boxes and hypernodes as plain nodes and
        their links as plain edges, run as a subprocess writing to a pipe; a run longer than the
        time limit counts as the limit and the ratio becomes an upper bound ("<")
  share the seconds of this family's own processors (hyperedge dummy merger; comment pre- and
        postprocessor and margin calculator; hypernode processor) over all pipeline steps, from
        build/bench/layered_steps_bench on the same document (build it with
        `cmake --build build --target layered_steps_bench`; without it no share is shown)
The figures: both times, ours / dot, the processors' share, and the growth exponent of our times
(the slope of log time over log size between the smallest and the largest size).

Run: PYTHONPATH=build/python python3 bench/hyperedges_comments.py [--dot-timeout SECONDS]

Where it stands (a shared 8-core host under load from other builds, one run each, dot capped at
60 s): hyperedges 0.054 / 0.120 / 0.190 s against dot's 0.40 / 1.5 / 7.1 s (0.135x, 0.079x,
0.027x), growth exponent 0.91, the dummy merger 3 % of the steps; comments 0.37 / 0.88 / 2.35 s
against dot's 10.5 / 48 / > 60 s (0.036x, 0.018x, < 0.039x), growth 1.33 (the layering and
crossing minimisation of the random DAG, not the boxes: the three comment processors take 2.5 to
4 %); hypernodes 0.038 / 0.077 / 0.127 s against 0.15 / 0.57 / 2.8 s (0.25x at 1,000 nodes, where
both are mostly start-up, then 0.134x and 0.046x), growth 0.87, the processor 2 to 2.5 %. The
processors grow linearly; the whole layout is within 0.2x of dot from 2,000 nodes on.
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

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."
NODE = 30.0
SEED = 1
DOT_TIMEOUT = 300.0

PROCESSORS = {
    "hyperedges": ("HYPEREDGE_DUMMY_MERGER",),
    "comments": ("COMMENT_PREPROCESSOR", "COMMENT_NODE_MARGIN_CALCULATOR", "COMMENT_POSTPROCESSOR"),
    "hypernodes": ("HYPERNODE_PROCESSOR",),
}


class Graph:
    """One graph in both forms: RUV JSON text for us, DOT text for dot."""

    def __init__(self):
        self.nodes = []   # (id, width, height, options)
        self.edges = []   # (source, target) node or port ids
        self.ports = {}   # node id -> [port id]
        self.port_node = {}

    def node(self, ident, width=NODE, height=NODE, **options):
        self.nodes.append((ident, width, height, options))

    def port(self, node, ident):
        self.ports.setdefault(node, []).append(ident)
        self.port_node[ident] = node

    def edge(self, source, target):
        self.edges.append((source, target))

    def ruv(self):
        children = []
        for ident, width, height, options in self.nodes:
            child = {"id": ident, "width": width, "height": height}
            if options:
                child["layoutOptions"] = options
            if ident in self.ports:
                child["ports"] = [{"id": p, "width": 4, "height": 4} for p in self.ports[ident]]
            children.append(child)
        return json.dumps({
            "id": "root", "layoutOptions": {CORE + "direction": "RIGHT"}, "children": children,
            "edges": [{"id": f"e{k}", "sources": [s], "targets": [t]} for k, (s, t) in enumerate(self.edges)],
        })

    def dot(self):
        lines = ["digraph G {", "rankdir=LR;", 'node [shape=box, fixedsize=true, label=""];']
        lines += [f"{ident} [width={width / 72.0:.6f}, height={height / 72.0:.6f}];"
                  for ident, width, height, _ in self.nodes]
        lines += [f"{self.port_node.get(s, s)} -> {self.port_node.get(t, t)};" for s, t in self.edges]
        lines.append("}")
        return "\n".join(lines)

    def size(self):
        return len(self.nodes), len(self.edges)


def hyperedges(ports, fan=50):
    g = Graph()
    last = {LAYERED + "layering.layerConstraint": "LAST_SEPARATE"}
    for i in range(ports):
        g.node(f"s{i}")
        g.port(f"s{i}", f"p{i}")
        g.node(f"m{i}")
        g.edge(f"s{i}", f"m{i}")
        for j in range(fan):
            g.node(f"t{i}_{j}", **last)
            g.edge(f"p{i}", f"t{i}_{j}")
    return g


def comments(nodes, per_node=2, seed=SEED):
    rng = random.Random(seed)
    g = Graph()
    for i in range(nodes):
        g.node(f"n{i}")
    edges = [(rng.randrange(i), i) for i in range(1, nodes)]
    present = set(edges)
    while len(edges) < int(1.5 * nodes):
        a, b = sorted(rng.sample(range(nodes), 2))
        if (a, b) not in present:
            present.add((a, b))
            edges.append((a, b))
    for a, b in edges:
        g.edge(f"n{a}", f"n{b}")
    for i in range(nodes):
        for k in range(per_node):
            g.node(f"c{i}_{k}", 40.0, 20.0, **{CORE + "commentBox": True})
            g.edge(f"c{i}_{k}", f"n{i}")
    return g


def hypernodes(count):
    g = Graph()
    for i in range(count):
        g.node(f"a{i}")
        g.node(f"h{i}", 10.0, 10.0, **{CORE + "hypernode": True})
        g.node(f"u{i}")
        g.node(f"v{i}")
        g.edge(f"a{i}", f"h{i}")
        g.edge(f"h{i}", f"u{i}")
        g.edge(f"h{i}", f"v{i}")
    return g


FAMILIES = [
    ("hyperedges", "ports", (25, 50, 100), hyperedges),
    ("comments", "nodes", (1_250, 2_500, 5_000), comments),
    ("hypernodes", "hypernodes", (250, 500, 1_000), hypernodes),
]


def share(text, names):
    """The named processors' share of all pipeline steps, from the steps bench, or None."""
    out = run_steps_bench(text, timeout=None)
    if out is None:
        return None
    *steps, last = out.strip().splitlines()
    total = float(last.split(" of ")[1].split(" ms")[0])
    ours = 0.0
    for line in steps:
        name, value, _unit = line.rsplit(maxsplit=2)
        if name in names:
            ours += float(value)
    return ours / total if total > 0 else None


def main(argv):
    timeout = DOT_TIMEOUT
    if "--dot-timeout" in argv:
        timeout = float(argv[argv.index("--dot-timeout") + 1])
    has_dot = shutil.which("dot") is not None
    if not has_dot:
        print("dot is not installed: only our times are shown")
    if not os.path.exists(STEPS_BENCH):
        print("build/bench/layered_steps_bench is not built: the processors' share is not shown")
    for family, unit, sizes, make in FAMILIES:
        print(f"== {family}")
        print(f"{unit:>10} {'nodes':>7} {'edges':>7} {'ours s':>9} {'dot s':>9} {'ours/dot':>9} {'share':>7}")
        ours_times = []
        for size in sizes:
            g = make(size)
            nodes, edges = g.size()
            text = g.ruv()
            ours, failure = time_ours(text)
            if failure:
                print(f"{size:>10} {nodes:>7} {edges:>7}  ours failed: {failure}")
                continue
            ours_times.append((size, ours))
            part = share(text, PROCESSORS[family])
            part_shown = f"{part * 100:6.2f}%" if part is not None else "      -"
            if has_dot:
                dot, timed_out = time_dot(g.dot(), timeout)
                bound = "<" if timed_out else " "
                dot_shown = f">{dot:.2f}" if timed_out else f"{dot:.3f}"
                print(f"{size:>10} {nodes:>7} {edges:>7} {ours:>9.3f} {dot_shown:>9} {bound}{ours / dot:>8.3f} "
                      f"{part_shown}")
            else:
                print(f"{size:>10} {nodes:>7} {edges:>7} {ours:>9.3f} {'-':>9} {'-':>9} {part_shown}")
        if len(ours_times) >= 2:
            (n0, t0), (n1, t1) = ours_times[0], ours_times[-1]
            print(f"growth exponent of our times between {n0} and {n1} {unit}: "
                  f"{math.log(t1 / t0) / math.log(n1 / n0):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
