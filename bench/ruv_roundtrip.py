"""RUV JSON through the layout engine against Python's own JSON round trip of the same text.

Generated graphs of 1,000, 10,000 and 100,000 nodes: nested three levels deep (groups of about
ten nodes inside groups of about ten), 1.5 edges per node (most between siblings, some across
groups, some through ports), a label on every node and on every other edge, two ports per node.
Every compound node asks for the fixed algorithm, so the engine reads the whole graph, lays out
every level, and writes the whole graph back.

For each size the figure is the best of several rounds (the two calls alternating) of
  morvik:  morvik._native.ruv_layout_json(text)
  python:  json.dumps(json.loads(text))
and the ratio morvik / python (the goal is at most 2).

Run: PYTHONPATH=build-<name>/python python3 bench/ruv_roundtrip.py
"""

import json
import math
import random
import sys
import time

import morvik._native as native

SIZES = (1_000, 10_000, 100_000)
GROUP = 10


def generate(n, seed=7):
    rng = random.Random(seed)
    leaves = []
    root = {"id": "root", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": []}
    groups = []
    # Top groups hold sub-groups, sub-groups hold the leaves.
    count = 0
    while count < n:
        top = {"id": f"g{len(groups)}", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": [],
               "labels": [{"text": f"group {len(groups)}", "width": 40, "height": 12}]}
        groups.append(top)
        root["children"].append(top)
        for _ in range(GROUP):
            if count >= n:
                break
            sub = {"id": f"s{count}", "layoutOptions": {"algorithm": "fixed"}, "children": [], "edges": [],
                   "x": rng.uniform(0, 500), "y": rng.uniform(0, 500)}
            top["children"].append(sub)
            members = []
            for _ in range(GROUP):
                if count >= n:
                    break
                node = {
                    "id": f"n{count}",
                    "x": round(rng.uniform(0, 300), 2), "y": round(rng.uniform(0, 300), 2),
                    "width": 30, "height": 20,
                    "labels": [{"text": f"node {count}", "x": 2, "y": 2, "width": 26, "height": 10}],
                    "ports": [{"id": f"n{count}.in", "x": -4, "y": 8, "width": 4, "height": 4},
                              {"id": f"n{count}.out", "x": 30, "y": 8, "width": 4, "height": 4}],
                }
                sub["children"].append(node)
                members.append(node)
                leaves.append((node, sub, top))
                count += 1
            # Edges between siblings, declared in their group.
            for i, node in enumerate(members):
                if len(members) < 2:
                    break
                other = members[(i + 1 + rng.randrange(len(members) - 1)) % len(members)]
                edge = {"id": f"e{node['id']}", "source": node["id"], "target": other["id"]}
                if i % 2 == 0:
                    edge["labels"] = [{"text": "x", "width": 6, "height": 8}]
                sub["edges"].append(edge)
    # Another half edge per node: through ports and across groups, declared in the root.
    for i in range(n // 2):
        a, _, _ = leaves[rng.randrange(len(leaves))]
        b, _, _ = leaves[rng.randrange(len(leaves))]
        edge = {"id": f"x{i}", "sources": [a["id"] + ".out"], "targets": [b["id"] + ".in"]}
        if i % 3 == 0:
            edge["sections"] = [{"id": f"x{i}s", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 10, "y": 10},
                                 "bendPoints": [{"x": 5, "y": 0}]}]
        root["edges"].append(edge)
    return json.dumps(root)


def best_of_both(ours, theirs, rounds):
    """Best times of the two calls, run alternately so that both see the same machine load."""
    best_ours = best_theirs = math.inf
    for _ in range(rounds):
        start = time.perf_counter()
        ours()
        best_ours = min(best_ours, time.perf_counter() - start)
        start = time.perf_counter()
        theirs()
        best_theirs = min(best_theirs, time.perf_counter() - start)
    return best_ours, best_theirs


def main():
    print(f"{'nodes':>8} {'text MB':>8} {'morvik ms':>10} {'python ms':>10} {'ratio':>6}")
    worst = 0.0
    for n in SIZES:
        text = generate(n)
        out = native.ruv_layout_json(text)  # warm up, and check that it works
        assert json.loads(out)["id"] == "root"
        rounds = {1_000: 40, 10_000: 10}.get(n, 3)
        ours, theirs = best_of_both(lambda: native.ruv_layout_json(text), lambda: json.dumps(json.loads(text)), rounds)
        ratio = ours / theirs
        worst = max(worst, ratio)
        print(f"{n:>8} {len(text) / 1e6:>8.2f} {ours * 1e3:>10.2f} {theirs * 1e3:>10.2f} {ratio:>6.2f}")
    print(f"worst ratio {worst:.2f} (goal: at most 2)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
