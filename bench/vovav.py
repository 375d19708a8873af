"""VOVaV: the Delaunay triangulation against scipy, overlap removal against Graphviz's prism and
compaction, through ruv_layout_json.

1. The same seeded random points (500, 1,000, 2,000 and 5,000 in a square of side 10 * sqrt(n))
   are triangulated in one run by
     ours:   bowyer_watson_triangulate through the C++ harness bench/delaunay_bench.cpp (built here
             with cmake --build <build> --target delaunay_bench when missing),
     scipy:  scipy.spatial.Delaunay (PyPI; the comparison is skipped without it),
   best of a few rounds each, with the ratio ours / scipy (goal: at most 5 at 5,000 points, growth
   exponent from 1,000 to 5,000 points at most 1.3). Ours finds the triangles whose circumcircle
   holds a new point through a grid of circle boxes and puts them in the order of the reference hash
   sets without walking them, so it grows about as n log n, like scipy's Qhull.

2. Overlap removal of heavily overlapping rectangles (n rectangles with sides 10 to 60, all in a
   square of side 15 * sqrt(n)) through ruv_layout_json (goal: 2,000 rectangles in at most 5 times
   prism's time), with the number of iterations the run took (the smallest maxIterations that gives
   the same result; these inputs keep creeping by rounding errors and take all 64). The same
   rectangles, as boxes pinned at their centres, go through Graphviz in the same run:
     neato -n2 -Goverlap=prism   the command the goal names; with -n2 neato keeps the given
                                 positions and removes no overlap, so this times reading and
                                 writing the graph only,
     neato -n -Goverlap=prism    which does run prism on the given positions.
   Without neato on the PATH the comparison is skipped.

3. Compaction of path-like layouts (a random walk to the right, 100 to 400 nodes): the spanning tree
   is close to a path, and for every tree edge every node outside the moved subtree is tested
   against every node inside it: the cubic case of the algorithm. Pairs that lie far apart are
   skipped by their bounding boxes, which keeps the measured growth near quadratic.

The growth exponent between two sizes is log(t2 / t1) / log(n2 / n1).

Run: PYTHONPATH=build/python python3 bench/vovav.py [build directory, default build]
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import time

import morvik._native as native

try:
    from scipy.spatial import Delaunay
except ImportError:  # the comparison is skipped without it
    Delaunay = None

POINT_SIZES = (500, 1_000, 2_000, 5_000)
OVERLAP_SIZES = (500, 1_000, 2_000, 5_000)
PATH_SIZES = (100, 200, 400)


def best_of(rounds, fn):
    best = math.inf
    for _ in range(rounds):
        start = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - start)
    return best


def growth(sizes, times):
    return [math.log(t2 / t1) / math.log(n2 / n1) if t1 > 0 and t2 > 0 else float("nan")
            for (n1, t1), (n2, t2) in zip(zip(sizes, times), zip(sizes[1:], times[1:]))]


def points(n, seed):
    rng = random.Random(seed)
    side = 10 * math.sqrt(n)
    return [(rng.uniform(0, side), rng.uniform(0, side)) for _ in range(n)]


def harness(build):
    path = os.path.join(build, "bench", "delaunay_bench")
    if not os.path.exists(path):
        subprocess.run(["cmake", "--build", build, "--target", "delaunay_bench"], check=True)
    return path


def triangulation(build):
    sets = {n: points(n, seed=n) for n in POINT_SIZES}
    text = "".join(f"{n}\n" + "".join(f"{x!r} {y!r}\n" for x, y in pts) for n, pts in sets.items())
    out = subprocess.run([harness(build)], input=text, capture_output=True, text=True, check=True).stdout
    ours = {}
    for line in out.splitlines():
        fields = line.split()
        ours[int(fields[1])] = (float(fields[3]), int(fields[5]))
    print("Delaunay triangulation (seconds, best of rounds)")
    print(f"{'points':>8} {'ours':>10} {'edges':>7} {'scipy':>10} {'edges':>7} {'ratio':>8}")
    for n in POINT_SIZES:
        t, edges = ours[n]
        if Delaunay is None:
            print(f"{n:>8} {t:>10.4f} {edges:>7} {'-':>10} {'-':>7} {'-':>8}")
            continue
        pts = sets[n]
        s = best_of(5, lambda: Delaunay(pts))
        simplices = Delaunay(pts).simplices
        scipy_edges = len({tuple(sorted(e)) for tri in simplices for e in ((tri[0], tri[1]), (tri[1], tri[2]), (tri[0], tri[2]))})
        print(f"{n:>8} {t:>10.4f} {edges:>7} {s:>10.4f} {scipy_edges:>7} {t / s:>8.1f}")
    print("growth exponents (ours):", " ".join(f"{g:.2f}" for g in growth(POINT_SIZES, [ours[n][0] for n in POINT_SIZES])))
    print(f"growth exponent from 1,000 to 5,000 points: {growth((1_000, 5_000), [ours[1_000][0], ours[5_000][0]])[0]:.2f}")


def layout(algorithm, children, **options):
    graph = {"id": "root", "layoutOptions": {"algorithm": algorithm, **options}, "children": children}
    return native.ruv_layout_json(json.dumps(graph))


def overlapping_rectangles(n, seed):
    rng = random.Random(seed)
    side = 1.5 * math.sqrt(n) * 10
    return [{"id": f"n{i}", "x": rng.uniform(0, side), "y": rng.uniform(0, side),
             "width": rng.uniform(10, 60), "height": rng.uniform(10, 60)} for i in range(n)]


def iterations_taken(children, result):
    # The result of the default limit is reached by every limit at or above the iterations run.
    low, high = 1, 64
    while low < high:
        mid = (low + high) // 2
        if layout("vovavOverlap", children, **{"org.vedidiz.ruv.overlapRemoval.maxIterations": mid}) == result:
            high = mid
        else:
            low = mid + 1
    return low


def dot_boxes(children):
    """The rectangles as fixed-size boxes pinned at their centres (positions in points)."""
    lines = ["graph G {", 'node [shape=box, fixedsize=true, label=""];']
    for c in children:
        x, y = c["x"] + c["width"] / 2, c["y"] + c["height"] / 2
        lines.append(f'{c["id"]} [pos="{x!r},{y!r}", width={c["width"] / 72!r}, height={c["height"] / 72!r}];')
    lines.append("}")
    return "\n".join(lines)


def neato(text, mode):
    subprocess.run(["neato", mode, "-Goverlap=prism", "-Tplain"], input=text, capture_output=True, text=True,
                   check=True)


def overlap_removal():
    have_neato = shutil.which("neato") is not None
    print("\nOverlap removal through ruv_layout_json against Graphviz prism (seconds, best of rounds)")
    print(f"{'children':>8} {'ours':>9} {'iterations':>10} {'-n2 prism':>10} {'ratio':>7} {'-n prism':>9} {'ratio':>7}")
    times = []
    for n in OVERLAP_SIZES:
        children = overlapping_rectangles(n, seed=n)
        result = layout("vovavOverlap", children)
        t = best_of(3 if n <= 2_000 else 2, lambda: layout("vovavOverlap", children))
        times.append(t)
        iterations = iterations_taken(children, result) if n <= 2_000 else "-"
        if not have_neato:
            print(f"{n:>8} {t:>9.3f} {iterations:>10} {'-':>10} {'-':>7} {'-':>9} {'-':>7}")
            continue
        text = dot_boxes(children)
        kept = best_of(3, lambda: neato(text, "-n2"))
        prism = best_of(3 if n <= 2_000 else 1, lambda: neato(text, "-n"))
        print(f"{n:>8} {t:>9.3f} {iterations:>10} {kept:>10.3f} {t / kept:>7.1f} {prism:>9.3f} {t / prism:>7.2f}")
    print("growth exponents:", " ".join(f"{g:.2f}" for g in growth(OVERLAP_SIZES, times)))


def path_like(n, seed):
    rng = random.Random(seed)
    x = y = 0.0
    children = []
    for i in range(n):
        x += rng.uniform(20, 60)
        y += rng.uniform(-30, 30)
        children.append({"id": f"n{i}", "x": x, "y": y, "width": 10, "height": 10})
    return children


def compaction():
    print("\nCompaction of path-like layouts through ruv_layout_json (seconds)")
    print(f"{'children':>8} {'default':>10} {'orthogonal':>10}")
    plain, orthogonal = [], []
    for n in PATH_SIZES:
        children = path_like(n, seed=n)
        plain.append(best_of(3, lambda: layout("vovavCompaction", children)))
        orthogonal.append(best_of(3, lambda: layout("vovavCompaction", children,
                                                    **{"org.vedidiz.ruv.compaction.orthogonal": True})))
        print(f"{n:>8} {plain[-1]:>10.4f} {orthogonal[-1]:>10.4f}")
    print("growth exponents (default):", " ".join(f"{g:.2f}" for g in growth(PATH_SIZES, plain)))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    triangulation(build)
    overlap_removal()
    compaction()


if __name__ == "__main__":
    main()
