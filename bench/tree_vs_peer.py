"""The tree algorithm through ruv_layout_json against OGDF's TreeLayout and Graphviz dot on the same
trees.

Random trees of 1,000, 10,000 and 100,000 nodes (node i > 0 under a uniformly drawn earlier node,
fixed seed, 30 x 20 boxes) are laid out
  morvik:  morvik._native.ruv_layout_json(text) with the tree algorithm's default options
  dot:     `dot -Tplain` as a subprocess on the same tree (box nodes of the same size, fixed size,
           empty labels), including its start-up;
  ogdf:    OGDF's TreeLayout (ogdf-py) built from a Python edge list: graph, 30 x 20 sizes, layout,
           coordinates read back (the goal: morvik, JSON text in and out, at most 3x this);
morvik and ogdf take the best of three rounds at every size (dot one round above 1,000 nodes), and the ratio
morvik / dot is printed (the goal is at most 0.2). dot runs under a time cap (DOT_CAP seconds,
default 600); a capped run prints the cap as a lower bound of dot's time and of the ratio's inverse.
The same layout call is also timed on a path, a star and two 50,000-node chains under one root.

Run: PYTHONPATH=build/python python3 bench/tree_vs_peer.py [sizes...]

Measured on the development machine (a shared 8-core host under load from other builds, OGDF in the
same run): 1,000 nodes 0.005 s (3.4x OGDF), 10,000 nodes 0.083 s (3.9x), 100,000 nodes 1.26 s
against OGDF's 0.43-0.46 s (2.7x to 2.9x; 4.4x to 4.6x before the tree steps read flat fields and
records in component order). The tree steps take about 0.3 s of the 100,000-node call
(bench/layout_call_bench); the rest is reading, node sizing and writing the text. The path, the
star and two 50,000-node chains take 0.6 to 0.8 s at 100,000 nodes.
"""

import json
import os
import random
import shutil
import subprocess
import sys
import time

import morvik._native as native

SIZES = (1_000, 10_000, 100_000)
DOT_CAP = float(os.environ.get("DOT_CAP", "600"))


def random_parents(n, seed=24):
    rng = random.Random(seed)
    return [None] + [rng.randrange(i) for i in range(1, n)]


def ruv_text(parents):
    children = [{"id": f"n{i}", "width": 30, "height": 20} for i in range(len(parents))]
    edges = [{"id": f"e{i}", "sources": [f"n{p}"], "targets": [f"n{i}"]} for i, p in enumerate(parents) if p is not None]
    return json.dumps({"id": "root", "layoutOptions": {"algorithm": "org.vedidiz.ruv.zevizu"},
                       "children": children, "edges": edges})


def dot_text(parents):
    lines = ['digraph T {', f'node [shape=box, fixedsize=true, width={30 / 72}, height={20 / 72}, label=""];']
    lines += [f"n{i};" for i in range(len(parents))]
    lines += [f"n{p} -> n{i};" for i, p in enumerate(parents) if p is not None]
    lines.append("}")
    return "\n".join(lines)


def best(fn, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def time_ogdf(parents, rounds):
    try:
        import ogdf
    except ImportError:
        return None
    n = len(parents)
    edges = [(p, i) for i, p in enumerate(parents) if p is not None]

    def run():
        g, mapping = ogdf.from_edges(edges, nodes=range(n))
        ga = ogdf.GraphAttributes(g, ogdf.ALL_ATTRIBUTES)
        for i in range(n):
            ga.set_width(mapping[i], 30.0)
            ga.set_height(mapping[i], 20.0)
        ogdf.TreeLayout().call(ga)
        return [(ga.x(mapping[i]), ga.y(mapping[i])) for i in range(n)]
    return best(run, rounds)


def time_dot(text, rounds):
    def run():
        subprocess.run(["dot", "-Tplain"], input=text.encode(), stdout=subprocess.DEVNULL, check=True, timeout=DOT_CAP)
    try:
        return best(run, rounds), False
    except subprocess.TimeoutExpired:
        return DOT_CAP, True


def main(argv):
    sizes = tuple(int(a) for a in argv) or SIZES
    has_dot = shutil.which("dot") is not None
    for n in sizes:
        parents = random_parents(n)
        text = ruv_text(parents)
        ours = best(lambda: native.ruv_layout_json(text), 3)
        line = f"random tree {n:>7}: morvik {ours:8.3f} s"
        og = time_ogdf(parents, 3)
        line += f"   ogdf {og:8.3f} s   x ogdf {ours / og:6.2f}" if og else "   ogdf not installed"
        if has_dot:
            theirs, capped = time_dot(dot_text(parents), 3 if n <= 1_000 else 1)
            bound = ">" if capped else " "
            ratio = "<" if capped else " "
            line += f"   dot {bound}{theirs:8.3f} s   ratio {ratio}{ours / theirs:.4f}"
        else:
            line += "   dot not installed"
        print(line, flush=True)
    n = max(sizes)
    shapes = {
        "path": [None] + list(range(n - 1)),
        "star": [None] + [0] * (n - 1),
        "two chains": [None, 0, 0] + [i - 2 for i in range(3, n)],
    }
    for name, parents in shapes.items():
        text = ruv_text(parents)
        print(f"{name:>11} {n:>7}: morvik {best(lambda: native.ruv_layout_json(text), 1):8.3f} s", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
