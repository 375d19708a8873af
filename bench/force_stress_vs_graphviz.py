"""Force and stress layouts against Graphviz's neato, fdp and sfdp on the same graphs.

Graphs: seeded random connected graphs of 100, 1,000 and 3,000 nodes (a random spanning tree, each
node joined to a random earlier one, plus random extra edges up to 1.5 edges per node), every node a
20 x 20 box. Layouts, one run each:
  stress   morvik._native.ruv_layout_json, algorithm org.vedidiz.ruv.stress, every option at its
           default (randomSeed 1: the force layout below gives the start, then stress majorization
           with desired edge length 100 and epsilon 0.001)
  stress3  the same with org.vedidiz.ruv.stress.epsilon 0.0003: sweeps until the stress improves by
           less than 0.03 %, for a quality like neato's
  neato    neato -Gmode=major -Goverlap=true -Gstart=1 (stress majorization, seeded random start)
  force    algorithm org.vedidiz.ruv.force, every option at its default (Fruchterman-Reingold,
           300 iterations, randomSeed 1)
  fdp      fdp -Gmaxiter=300 -Goverlap=true -Gstart=1 (300 iterations like ours)
  sfdp     sfdp -Goverlap=true -Gstart=1, for reference
The Graphviz tools (Debian package graphviz) run as subprocesses on DOT text with fixed-size 20 x 20
point boxes and write -Tplain; their times include process start-up and parsing, ours include the
RUV JSON text in and out. A tool that is not installed is skipped.

Quality (untimed): every layout's stress  sum over node pairs of d^-2 (|p_i - p_j| - d)^2,  d the
hop distance, with the layout scaled by the factor that minimises it (so the unit of length does
not count). The figures: seconds, stress, and each layout's time and stress relative to neato's.

Run: PYTHONPATH=build/python python3 bench/force_stress_vs_graphviz.py [sizes...]
"""

import json
import random
import shutil
import subprocess
import sys
import time
from collections import deque

import morvik._native as native

SIZES = (100, 1_000, 3_000)
SEED = 1
NODE = 20.0


def random_connected_graph(n, seed=SEED):
    rng = random.Random(seed)
    edges = [(rng.randrange(i), i) for i in range(1, n)]
    present = {frozenset(e) for e in edges}
    while len(edges) < int(1.5 * n):
        a, b = rng.randrange(n), rng.randrange(n)
        if a != b and frozenset((a, b)) not in present:
            present.add(frozenset((a, b)))
            edges.append((a, b))
    return edges


def ruv_text(n, edges, algorithm):
    return json.dumps({
        "id": "root",
        "layoutOptions": {"org.vedidiz.ruv.algorithm": algorithm},
        "children": [{"id": f"n{i}", "width": NODE, "height": NODE} for i in range(n)],
        "edges": [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges)],
    })


def run_ours(n, edges, algorithm, **options):
    graph = json.loads(ruv_text(n, edges, algorithm))
    graph["layoutOptions"].update(options)
    text = json.dumps(graph)
    start = time.perf_counter()
    out = native.ruv_layout_json(text)
    seconds = time.perf_counter() - start
    placed = {c["id"]: (c["x"] + NODE / 2, c["y"] + NODE / 2) for c in json.loads(out)["children"]}
    return seconds, [placed[f"n{i}"] for i in range(n)]


def dot_text(n, edges):
    size = NODE / 72.0
    lines = ["graph g {", f"node [shape=box, fixedsize=true, width={size}, height={size}, label=\"\"];"]
    lines += [f"n{i};" for i in range(n)]
    lines += [f"n{a} -- n{b};" for a, b in edges]
    lines.append("}")
    return "\n".join(lines)


def run_graphviz(tool, n, edges, arguments):
    text = dot_text(n, edges)
    start = time.perf_counter()
    out = subprocess.run([tool, *arguments, "-Tplain"], input=text, capture_output=True, text=True, check=True).stdout
    seconds = time.perf_counter() - start
    placed = {}
    for line in out.splitlines():
        parts = line.split()
        if parts and parts[0] == "node":
            placed[parts[1]] = (float(parts[2]) * 72.0, float(parts[3]) * 72.0)
    return seconds, [placed[f"n{i}"] for i in range(n)]


def hop_distances(n, edges):
    try:
        import numpy as np
        from scipy.sparse import csr_matrix
        from scipy.sparse.csgraph import shortest_path

        rows = [a for a, b in edges] + [b for a, b in edges]
        cols = [b for a, b in edges] + [a for a, b in edges]
        matrix = csr_matrix((np.ones(len(rows)), (rows, cols)), shape=(n, n))
        return shortest_path(matrix, unweighted=True, directed=False)
    except ImportError:
        neighbours = [[] for _ in range(n)]
        for a, b in edges:
            neighbours[a].append(b)
            neighbours[b].append(a)
        table = []
        for s in range(n):
            dist = [0] * n
            seen = [False] * n
            seen[s] = True
            queue = deque([s])
            while queue:
                v = queue.popleft()
                for w in neighbours[v]:
                    if not seen[w]:
                        seen[w] = True
                        dist[w] = dist[v] + 1
                        queue.append(w)
            table.append(dist)
        return table


def scaled_stress(points, hops):
    """min over s of sum_{i<j} d^-2 (s |p_i - p_j| - d)^2 = sum 1 - (sum e/d)^2 / sum (e/d)^2."""
    try:
        import numpy as np

        p = np.asarray(points, dtype=float)
        d = np.asarray(hops, dtype=float)
        iu = np.triu_indices(len(p), 1)
        e = np.hypot(*(p[:, None, :] - p[None, :, :]).transpose(2, 0, 1))[iu]
        r = e / d[iu]
        return float(len(r) - r.sum() ** 2 / (r * r).sum())
    except ImportError:
        total = count = square = 0.0
        for i in range(len(points)):
            for j in range(i + 1, len(points)):
                r = ((points[i][0] - points[j][0]) ** 2 + (points[i][1] - points[j][1]) ** 2) ** 0.5 / hops[i][j]
                total += r
                square += r * r
                count += 1
        return count - total * total / square


def main(sizes):
    runs = [
        ("stress", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.stress")),
        ("stress3", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.stress", **{"org.vedidiz.ruv.stress.epsilon": 0.0003})),
        ("neato", lambda n, e: run_graphviz("neato", n, e, ["-Gmode=major", "-Goverlap=true", f"-Gstart={SEED}"])),
        ("force", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.force")),
        ("fdp", lambda n, e: run_graphviz("fdp", n, e, ["-Gmaxiter=300", "-Goverlap=true", f"-Gstart={SEED}"])),
        ("sfdp", lambda n, e: run_graphviz("sfdp", n, e, ["-Goverlap=true", f"-Gstart={SEED}"])),
    ]
    print(f"{'nodes':>6} {'layout':>7} {'seconds':>9} {'stress':>12} {'time/neato':>11} {'stress/neato':>13}")
    for n in sizes:
        edges = random_connected_graph(n)
        hops = hop_distances(n, edges)
        results = {}
        for name, run in runs:
            if name in ("neato", "fdp", "sfdp") and shutil.which(name) is None:
                continue
            seconds, points = run(n, edges)
            results[name] = (seconds, scaled_stress(points, hops))
        base = results.get("neato")
        for name, (seconds, stress) in results.items():
            ratios = f"{seconds / base[0]:11.3f} {stress / base[1]:13.3f}" if base else f"{'-':>11} {'-':>13}"
            print(f"{n:6d} {name:>7} {seconds:9.3f} {stress:12.1f} {ratios}", flush=True)


if __name__ == "__main__":
    main([int(a) for a in sys.argv[1:]] or SIZES)
