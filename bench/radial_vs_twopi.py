"""The radial layout on generated trees, against Graphviz's twopi where it is installed.

Trees of 20 x 20 nodes: balanced trees with branching 3 and 5 of 1,000 and 5,000 nodes (filled
level by level) and a path-like tree of 1,000 nodes (a spine with one leaf on every spine node).
Each is laid out in one run of
  morvik:  morvik._native.ruv_layout_json(text) with the radial algorithm and default options,
  twopi:   `twopi -Groot=n0 -Goverlap=true -Tplain` on the same tree as DOT on standard input,
           only with --with-twopi and when a `twopi` executable is on the PATH (this project does
           not install it),
and, on the 1,000-node trees, morvik's radial again with the EDGE_LENGTH cost, the POLAR_COORDINATE
sorter and WEDGE_COMPACTION. The figure is the best of several rounds; the ratio is morvik / twopi
(the goal for default options on the balanced trees is at most 2).

Run: PYTHONPATH=build/python python3 bench/radial_vs_twopi.py [--with-twopi]
"""

import json
import shutil
import subprocess
import sys
import time

import morvik._native as native

ROUNDS = 3
SIZE = 20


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


def best(action):
    times = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    twopi = shutil.which("twopi") if "--with-twopi" in sys.argv[1:] else None
    trees = [
        ("balanced b=3", 1_000, balanced(1_000, 3)),
        ("balanced b=3", 5_000, balanced(5_000, 3)),
        ("balanced b=5", 1_000, balanced(1_000, 5)),
        ("balanced b=5", 5_000, balanced(5_000, 5)),
        ("path-like", 1_000, path_like(1_000)),
    ]
    variants = [
        ("EDGE_LENGTH", {"radial.optimizationCriteria": "EDGE_LENGTH"}),
        ("POLAR_COORDINATE", {"radial.sorter": "POLAR_COORDINATE"}),
        ("WEDGE_COMPACTION", {"radial.compactor": "WEDGE_COMPACTION"}),
    ]
    print(f"{'tree':<14}{'nodes':>7}{'morvik s':>11}{'twopi s':>10}{'ratio':>8}")
    for name, n, parents in trees:
        text = ruv_text(n, parents, {})
        ours = best(lambda: native.ruv_layout_json(text))
        if twopi:
            dot = dot_text(n, parents)
            theirs = best(lambda: subprocess.run([twopi, "-Groot=n0", "-Goverlap=true", "-Tplain"], input=dot,
                                                 capture_output=True, text=True, check=True))
            print(f"{name:<14}{n:>7}{ours:>11.4f}{theirs:>10.4f}{ours / theirs:>8.2f}")
        else:
            print(f"{name:<14}{n:>7}{ours:>11.4f}{'-':>10}{'-':>8}")
    print()
    print(f"{'tree':<14}{'nodes':>7}  {'variant':<18}{'morvik s':>10}")
    for name, n, parents in trees:
        if n != 1_000:
            continue
        for label, options in variants:
            text = ruv_text(n, parents, options)
            print(f"{name:<14}{n:>7}  {label:<18}{best(lambda: native.ruv_layout_json(text)):>10.4f}")
    if not twopi:
        print("\n(without --with-twopi, or with no twopi on the PATH, only morvik's figures are shown)")


if __name__ == "__main__":
    main()
