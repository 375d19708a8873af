"""Overlays whose operands share many edges: a checkerboard against itself moved by one cell, with
shapely 2 (GEOS) in the same process.

A board of side k is the k x k unit squares (i, j)-(i+1, j+1) with i + j even; the moved board is
the same squares moved by (1, 0), so each of its squares shares its edges with up to four squares
of the board. Two operations are timed at each side k:
    xor       a.xor(b), a = Shape.from_contours_evenodd(squares of the board), b = a.translate(1, 0);
              shapely: the symmetric difference of the same polygons (built from a.polygons() and
              b.polygons() beforehand)
    even-odd  Shape.from_contours_evenodd(squares of both boards), from the lists of corners;
              shapely: the symmetric difference of the two boards' squares as multipolygons,
              built from the same lists of corners in the timed call (squares of one board touch
              only at corners, so each board is a valid multipolygon and the symmetric difference
              is the region the even-odd rule fills)
Each figure is the best of several rounds, in milliseconds; the ratio is morvik / shapely (below 1:
morvik faster). The growth exponent between two sides is log(t2 / t1) / log(n2 / n1), with n the
number of squares of both boards (k * k; the input grows as n): 1.0 is linear growth, n log n gives
a little more (the column "n log n" shows how much between the same sizes). Both results' areas
are checked against shapely's.

Run: PYTHONPATH=build/python python3 bench/shape_checkerboard.py [--sides 10,20,30,40,60]
(shapely: pip install shapely, or scripts/install-bench-deps)
"""

import argparse
import math
import sys
import time

from morvik._native import Shape
from shape_timing import best_of, to_shapely

try:
    import shapely
    from shapely.geometry import MultiPolygon, Polygon
except ImportError:  # pragma: no cover - depends on the machine
    shapely = None

SIDES = (10, 20, 30, 40, 60)
ROUNDS = 5
# Roughly this much time per figure and round.
ROUND_SECONDS = 0.05


def board(side, dx=0.0):
    return [[(i + dx, j), (i + 1 + dx, j), (i + 1 + dx, j + 1), (i + dx, j + 1)]
            for i in range(side) for j in range(side) if (i + j) % 2 == 0]


def timed(call):
    """Seconds per call, with about ROUND_SECONDS of calls per round."""
    start = time.perf_counter()
    call()
    once = time.perf_counter() - start
    return best_of(call, max(1, min(200, int(ROUND_SECONDS / max(once, 1e-9)))), ROUNDS)


def growth(n1, t1, n2, t2):
    return math.log(t2 / t1) / math.log(n2 / n1)


def cases(side):
    """(name, morvik call, shapely call or None) for one side."""
    squares, moved = board(side), board(side, 1.0)
    a = Shape.from_contours_evenodd(squares)
    b = a.translate(1.0, 0.0)
    both = squares + moved
    rows = [("xor", lambda: a.xor(b)), ("even-odd", lambda: Shape.from_contours_evenodd(both))]
    if shapely is None:
        return [(name, ours, None, None) for name, ours in rows]
    sa, sb = to_shapely(a), to_shapely(b)
    theirs = {
        "xor": lambda: sa.symmetric_difference(sb),
        "even-odd": lambda: MultiPolygon([Polygon(s) for s in squares]).symmetric_difference(
            MultiPolygon([Polygon(s) for s in moved])),
    }
    return [(name, ours, theirs[name], theirs[name]().area) for name, ours in rows]


def main(argv):
    parser = argparse.ArgumentParser(prog="shape_checkerboard.py")
    parser.add_argument("--sides", default=",".join(str(k) for k in SIDES))
    args = parser.parse_args(argv)
    sides = [int(k) for k in args.sides.split(",")]
    if shapely is None:
        print("shapely is not installed: only morvik's own times are printed "
              "(pip install shapely for the comparison)")
    print(f"{'operation':<10} {'side':>5} {'n':>6} {'morvik ms':>10} {'shapely ms':>11} {'ratio':>7} "
          f"{'growth':>7} {'shapely':>8} {'n log n':>8}")
    times = {}
    ours_at = {}
    failed = False
    for side in sides:
        n = side * side
        for name, ours, theirs, area in cases(side):
            result = ours()
            if area is not None and abs(result.area - area) > 1e-9 * n:
                print(f"{name} at side {side}: area {result.area}, shapely {area}")
                failed = True
            t_ours = timed(ours)
            t_theirs = timed(theirs) if theirs is not None else None
            line = f"{name:<10} {side:>5} {n:>6} {t_ours * 1e3:>10.3f}"
            line += f" {t_theirs * 1e3:>11.3f} {t_ours / t_theirs:>7.2f}" if t_theirs else f" {'':>11} {'':>7}"
            previous = times.get(name)
            if previous is not None:
                n1, o1, s1 = previous
                line += f" {growth(n1, o1, n, t_ours):>7.2f}"
                line += f" {growth(n1, s1, n, t_theirs):>8.2f}" if t_theirs else f" {'':>8}"
                line += f" {growth(n1, n1 * math.log(n1), n, n * math.log(n)):>8.2f}"
            print(line)
            times[name] = (n, t_ours, t_theirs)
            ours_at[name, side] = t_ours
    if len(sides) > 1:
        n1, n2 = sides[0] ** 2, sides[-1] ** 2
        print()
        print(f"growth exponent from side {sides[0]} to side {sides[-1]} "
              f"(n log n gives {growth(n1, n1 * math.log(n1), n2, n2 * math.log(n2)):.2f}):")
        for name in ("xor", "even-odd"):
            print(f"  {name:<10} {growth(n1, ours_at[name, sides[0]], n2, ours_at[name, sides[-1]]):.2f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
