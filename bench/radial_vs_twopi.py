"""The radial layout on generated trees, against Graphviz's twopi and OGDF's RadialTreeLayout.

Trees of 20 x 20 nodes, root n0:
  random        node i under a uniformly drawn earlier node (seed 1), 1,000 to 50,000 nodes; the
                levels of such trees move out thousands of unit steps in overlap removal,
  balanced      branching 3 and 5, filled level by level, 1,000 and 5,000 nodes,
  path-like     a spine with one leaf on every spine node, 1,000 nodes.
Each is laid out in one run of
  morvik:  morvik._native.ruv_layout_json(text) with the radial algorithm and default options (the
           RUV JSON text in and out included),
  twopi:   `twopi -Groot=n0 -Goverlap=true -Tplain` on the same tree as DOT on standard input
           (process start-up and parsing included), when a `twopi` executable is on the PATH,
  ogdf:    OGDF's RadialTreeLayout from ogdf-py (import name `ogdf`), root selection SOURCE, 20 x 20
           boxes (building its graph from the edge list included), when the package is installed,
and, on a 5,000-node random tree, morvik's radial again with each sorter, compactor, step size and
cost criterion. The figure is the best of several rounds; the ratios are morvik / peer. The growth
exponent of morvik's time from 5,000 to 20,000 random nodes is printed below the table.

Run: PYTHONPATH=build/python python3 bench/radial_vs_twopi.py [--no-peers] [sizes of random trees...]
"""

import json
import math
import random
import shutil
import subprocess
import sys
import time

import morvik._native as native

ROUNDS = 3
SIZE = 20
R = "org.vedidiz.ruv.radial."


def random_tree(n, seed=1):
    """Parent of node i (i >= 1): a uniformly drawn earlier node."""
    rng = random.Random(seed)
    return [rng.randrange(i) for i in range(1, n)]


def balanced(n, branching):
    """Parent of node i (i >= 1) in a tree filled level by level."""
    return [(i - 1) // branching for i in range(1, n)]


def path_like(n):
    """A spine n0 - n2 - n4 ... with a leaf hanging from every spine node."""
    parents = []
    for i in range(1, n):
        parents.append(i - 2 if i % 2 == 0 else i - 1)
    return parents


def ruv_text(n, parents, options):
    graph = {
        "id": "root",
        "layoutOptions": {"algorithm": "radial", **options},
        "children": [{"id": f"n{i}", "width": SIZE, "height": SIZE} for i in range(n)],
        "edges": [{"id": f"e{i}", "source": f"n{p}", "target": f"n{i + 1}"} for i, p in enumerate(parents)],
    }
    return json.dumps(graph)


def dot_text(n, parents):
    lines = ["digraph G {", f'  node [shape=box, fixedsize=true, width={SIZE / 72}, height={SIZE / 72}];']
    lines += [f"  n{i};" for i in range(n)]
    lines += [f"  n{p} -> n{i + 1};" for i, p in enumerate(parents)]
    lines.append("}")
    return "\n".join(lines)


def ogdf_radial(n, parents):
    import ogdf

    graph, node = ogdf.from_edges(((p, i + 1) for i, p in enumerate(parents)), nodes=range(n))
    attributes = ogdf.GraphAttributes(graph, ogdf.ALL_ATTRIBUTES)
    for i in range(n):
        attributes.set_width(node[i], SIZE)
        attributes.set_height(node[i], SIZE)
    ogdf.layout(graph, ogdf.RadialTreeLayout, attributes=attributes, root_selection=ogdf.RadialRootSelection.SOURCE)


def best(action):
    times = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def have_ogdf():
    try:
        import ogdf  # noqa: F401
    except ImportError:
        return False
    return True


def main(argv):
    peers = "--no-peers" not in argv
    sizes = [int(a) for a in argv if a.isdigit()] or [1_000, 5_000, 20_000, 50_000]
    twopi = shutil.which("twopi") if peers else None
    with_ogdf = peers and have_ogdf()
    trees = [("random", n, random_tree(n)) for n in sizes]
    trees += [
        ("balanced b=3", 1_000, balanced(1_000, 3)),
        ("balanced b=3", 5_000, balanced(5_000, 3)),
        ("balanced b=5", 1_000, balanced(1_000, 5)),
        ("balanced b=5", 5_000, balanced(5_000, 5)),
        ("path-like", 1_000, path_like(1_000)),
    ]
    print(f"{'tree':<14}{'nodes':>7}{'morvik s':>11}{'twopi s':>10}{'ratio':>8}{'ogdf s':>10}{'ratio':>8}")
    ours_random = {}
    for name, n, parents in trees:
        text = ruv_text(n, parents, {})
        ours = best(lambda: native.ruv_layout_json(text))
        if name == "random":
            ours_random[n] = ours
        row = f"{name:<14}{n:>7}{ours:>11.4f}"
        if twopi:
            dot = dot_text(n, parents)
            theirs = best(lambda: subprocess.run([twopi, "-Groot=n0", "-Goverlap=true", "-Tplain"], input=dot,
                                                 capture_output=True, text=True, check=True))
            row += f"{theirs:>10.4f}{ours / theirs:>8.2f}"
        else:
            row += f"{'-':>10}{'-':>8}"
        if with_ogdf:
            theirs = best(lambda: ogdf_radial(n, parents))
            row += f"{theirs:>10.4f}{ours / theirs:>8.2f}"
        else:
            row += f"{'-':>10}{'-':>8}"
        print(row, flush=True)
    if 5_000 in ours_random and 20_000 in ours_random:
        exponent = math.log(ours_random[20_000] / ours_random[5_000]) / math.log(4)
        print(f"\ngrowth exponent of morvik's time from 5,000 to 20,000 random nodes: {exponent:.2f}")

    variants = [
        ("POLAR_COORDINATE", {R + "sorter": "POLAR_COORDINATE"}),
        ("ID", {R + "sorter": "ID"}),
        ("RADIAL_COMPACTION", {R + "compactor": "RADIAL_COMPACTION"}),
        ("RADIAL_COMPACTION 3", {R + "compactor": "RADIAL_COMPACTION", R + "compactionStepSize": 3}),
        ("WEDGE_COMPACTION", {R + "compactor": "WEDGE_COMPACTION"}),
        ("WEDGE_COMPACTION 3", {R + "compactor": "WEDGE_COMPACTION", R + "compactionStepSize": 3}),
        ("EDGE_LENGTH", {R + "optimizationCriteria": "EDGE_LENGTH"}),
    ]
    n = 5_000
    parents = random_tree(n)
    print(f"\n{'tree':<14}{'nodes':>7}  {'variant':<22}{'morvik s':>10}")
    for label, options in variants:
        text = ruv_text(n, parents, options)
        print(f"{'random':<14}{n:>7}  {label:<22}{best(lambda: native.ruv_layout_json(text)):>10.4f}", flush=True)
    if not twopi or not with_ogdf:
        print("\n(a peer that is not installed, or all with --no-peers, shows '-')")


if __name__ == "__main__":
    main(sys.argv[1:])
