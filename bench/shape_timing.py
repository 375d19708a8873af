"""What the Shape benchmarks share: the best time of several rounds, and a Shape as a shapely
geometry."""

import math
import time


def best_of(call, repeats, rounds=5):
    """Seconds per call: the best of `rounds` rounds of `repeats` calls."""
    best = math.inf
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(repeats):
            call()
        best = min(best, time.perf_counter() - start)
    return best / repeats


def to_shapely(shape):
    from shapely.geometry import MultiPolygon, Polygon
    return MultiPolygon([Polygon(exterior, holes) for exterior, holes in shape.polygons()])
