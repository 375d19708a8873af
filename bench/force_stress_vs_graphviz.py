"""Force and stress layouts against Graphviz (neato, fdp, sfdp), OGDF and igraph on the same graphs.

Graphs: seeded random connected graphs ("sparse": a random spanning tree, each node joined to a
random earlier one, plus random extra edges up to 1.5 edges per node) and square grids with a few
random chords ("grid": rows and columns of about sqrt(n) nodes, each joined to its right and lower
neighbour, plus n / 20 chords), of 100, 1,000 and 3,000 nodes, every node a 20 x 20 box. Layouts:
  stress   morvik._native.ruv_layout_json, algorithm org.vedidiz.ruv.stress, every option at its
           default (randomSeed 1: the force layout below gives the start, then stress majorization
           with desired edge length 100 and epsilon 0.001)
  stress3  the same with org.vedidiz.ruv.stress.epsilon 0.0003: sweeps until the stress improves by
           less than 0.03 %, for a quality like neato's
  neato    neato -Gmode=major -Goverlap=true -Gstart=1 (stress majorization, seeded random start)
  ogdf-st  OGDF's StressMinimization (ogdf-py), seed 1
  igr-kk   igraph's Kamada-Kawai layout
  force    algorithm org.vedidiz.ruv.force, every option at its default (Fruchterman-Reingold,
           300 iterations, randomSeed 1)
  fdp      fdp -Gmaxiter=300 -Goverlap=true -Gstart=1 (300 iterations like ours)
  sfdp     sfdp -Goverlap=true -Gstart=1 (multilevel, with a quadtree)
  fmmm     OGDF's FMMMLayout (ogdf-py), seed 1 (multilevel, with a multipole expansion)
  igr-fr   igraph's Fruchterman-Reingold layout, 300 iterations (a grid for large graphs)
The Graphviz tools (Debian package graphviz) run as subprocesses on DOT text with fixed-size 20 x 20
point boxes and write -Tplain; their times include process start-up and parsing, ours include the
RUV JSON text in and out, OGDF's and igraph's the building of their graph from the edge list. A
tool that is not installed is skipped. Every time is the best of ROUNDS runs (default 2).

Figures: seconds; for the force layout also its time per particle pair and iteration (300 n (n - 1)
pairs: an upper bound of the pair loop's cost, which is nearly all of it); each layout's time
relative to the fastest peer of its kind (stress: neato, ogdf-st, igr-kk; force: fdp, sfdp, fmmm,
igr-fr) and to neato; and, untimed, its stress  sum over node pairs of d^-2 (|p_i - p_j| - d)^2,
d the hop distance, with the layout scaled by the factor that minimises it (so the unit of length
does not count), relative to neato's.

Run: PYTHONPATH=build/python python3 bench/force_stress_vs_graphviz.py [sparse|grid] [sizes...]
"""

import json
import os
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
ROUNDS = int(os.environ.get("ROUNDS", "2"))
ITERATIONS = 300
STRESS_PEERS = ("neato", "ogdf-st", "igr-kk")
FORCE_PEERS = ("fdp", "sfdp", "fmmm", "igr-fr")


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


def grid_graph(n, seed=SEED):
    rng = random.Random(seed)
    columns = max(1, round(n ** 0.5))
    edges = [(i, i + 1) for i in range(n - 1) if (i + 1) % columns != 0]
    edges += [(i, i + columns) for i in range(n - columns)]
    present = {frozenset(e) for e in edges}
    target = len(edges) + n // 20
    while len(edges) < target:
        a, b = rng.randrange(n), rng.randrange(n)
        if a != b and frozenset((a, b)) not in present:
            present.add(frozenset((a, b)))
            edges.append((a, b))
    return edges


GRAPHS = {"sparse": random_connected_graph, "grid": grid_graph}


def best_of(run):
    best = None
    for _ in range(ROUNDS):
        seconds, points = run()
        if best is None or seconds < best[0]:
            best = (seconds, points)
    return best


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


def run_ogdf(n, edges, layout):
    import ogdf

    start = time.perf_counter()
    graph, node = ogdf.from_edges(edges, nodes=range(n))
    attributes = ogdf.layout(graph, getattr(ogdf, layout), seed=SEED)
    seconds = time.perf_counter() - start
    return seconds, [(attributes.x(node[i]), attributes.y(node[i])) for i in range(n)]


def run_igraph(n, edges, method):
    import igraph

    start = time.perf_counter()
    graph = igraph.Graph(n=n, edges=edges)
    layout = graph.layout_fruchterman_reingold(niter=ITERATIONS) if method == "fr" else graph.layout_kamada_kawai()
    seconds = time.perf_counter() - start
    return seconds, [tuple(p) for p in layout.coords]


def available(name):
    tool = {"neato": "neato", "fdp": "fdp", "sfdp": "sfdp"}.get(name)
    if tool is not None:
        return shutil.which(tool) is not None
    module = {"ogdf-st": "ogdf", "fmmm": "ogdf", "igr-kk": "igraph", "igr-fr": "igraph"}.get(name)
    if module is not None:
        try:
            __import__(module)
        except ImportError:
            return False
    return True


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


def main(kinds, sizes):
    runs = [
        ("stress", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.stress")),
        ("stress3", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.stress", **{"org.vedidiz.ruv.stress.epsilon": 0.0003})),
        ("neato", lambda n, e: run_graphviz("neato", n, e, ["-Gmode=major", "-Goverlap=true", f"-Gstart={SEED}"])),
        ("ogdf-st", lambda n, e: run_ogdf(n, e, "StressMinimization")),
        ("igr-kk", lambda n, e: run_igraph(n, e, "kk")),
        ("force", lambda n, e: run_ours(n, e, "org.vedidiz.ruv.force")),
        ("fdp", lambda n, e: run_graphviz("fdp", n, e, [f"-Gmaxiter={ITERATIONS}", "-Goverlap=true", f"-Gstart={SEED}"])),
        ("sfdp", lambda n, e: run_graphviz("sfdp", n, e, ["-Goverlap=true", f"-Gstart={SEED}"])),
        ("fmmm", lambda n, e: run_ogdf(n, e, "FMMMLayout")),
        ("igr-fr", lambda n, e: run_igraph(n, e, "fr")),
    ]
    print(f"{'graph':>6} {'nodes':>6} {'layout':>7} {'seconds':>9} {'ns/pair':>8} {'time/peer':>10} "
          f"{'time/neato':>11} {'stress':>12} {'stress/neato':>13}")
    for kind in kinds:
        for n in sizes:
            edges = GRAPHS[kind](n)
            hops = hop_distances(n, edges)
            results = {}
            for name, run in runs:
                if not available(name):
                    continue
                seconds, points = best_of(lambda: run(n, edges))
                results[name] = (seconds, scaled_stress(points, hops))
            base = results.get("neato")
            fastest = {}
            for group, peers in (("stress", STRESS_PEERS), ("force", FORCE_PEERS)):
                times = [results[p][0] for p in peers if p in results]
                if times:
                    fastest[group] = min(times)
            for name, (seconds, stress) in results.items():
                group = "force" if name == "force" or name in FORCE_PEERS else "stress"
                pair = f"{seconds / (ITERATIONS * n * (n - 1)) * 1e9:8.3f}" if name == "force" and n > 1 else f"{'':>8}"
                peer = f"{seconds / fastest[group]:10.3f}" if group in fastest else f"{'-':>10}"
                ratios = f"{seconds / base[0]:11.3f} {stress:12.1f} {stress / base[1]:13.3f}" if base else \
                    f"{'-':>11} {stress:12.1f} {'-':>13}"
                print(f"{kind:>6} {n:6d} {name:>7} {seconds:9.3f} {pair} {peer} {ratios}", flush=True)


if __name__ == "__main__":
    kinds = [a for a in sys.argv[1:] if a in GRAPHS] or list(GRAPHS)
    main(kinds, [int(a) for a in sys.argv[1:] if a not in GRAPHS] or SIZES)
