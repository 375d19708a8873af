"""Shape operations against shapely 2 (GEOS), doing the same work in the same process.

Workloads: disks (64-gons), capsules, glyph-sized outlines (text outlines from the embedded
fonts when available, else a wavy ring with a hole of about the same point count), and
polylines. Both sides get the same geometry (shapely polygons are built from Shape.polygons())
and the same arc resolution for offsets and strokes. Each figure is the best of several rounds;
the ratio is morvik time / shapely time (below 1: morvik faster).

Run: PYTHONPATH=build-<name>/python python3 bench/shape_ops.py
"""

import math
import random
import sys

from morvik._native import Shape
import morvik._native as native
from shape_timing import best_of

try:
    import shapely
    from shapely.geometry import LineString, MultiPolygon, Polygon
except ImportError:  # pragma: no cover - depends on the machine
    shapely = None

ROUNDS = 5


def to_shapely(shape):
    polygons = [Polygon(exterior, holes) for exterior, holes in shape.polygons()]
    return polygons[0] if len(polygons) == 1 else MultiPolygon(polygons)


def offset_quad_segs(dist):
    """Segments per quarter circle for the arc step that Shape.buffer uses at this distance."""
    theta = min(max(0.35 * abs(dist), 0.25), math.pi / 4)
    return max(1, math.ceil((math.pi / 2) / theta))


def stroke_quad_segs(radius):
    theta = min(max(0.2 * max(radius, 0.05), math.pi / 100), math.pi / 4)
    return max(1, math.ceil((math.pi / 2) / theta))


def wavy_glyph(cx, cy, size, points=120):
    outer = [(cx + size * (1 + 0.08 * math.sin(7 * t)) * math.cos(t),
              cy + size * 1.3 * (1 + 0.08 * math.sin(7 * t)) * math.sin(t))
             for t in (2 * math.pi * i / points for i in range(points))]
    inner = [(cx + 0.5 * size * math.cos(t), cy + 0.7 * size * math.sin(t))
             for t in (2 * math.pi * i / 40 for i in range(40))]
    return Shape.from_contours_evenodd([outer, inner])


def glyph_shapes():
    try:
        a = native.compile_text_shapes("Og", 0.0, 0.0, 40.0)
        b = native.compile_text_shapes("Ba", 6.0, -4.0, 40.0)
        if a and b:
            return a, b, "text outlines 'Og' / 'Ba' at 40 px"
    except (RuntimeError, AttributeError):
        pass
    return wavy_glyph(0, 0, 10), wavy_glyph(6, -4, 10), "wavy rings with holes (text not available)"


def workloads():
    rng = random.Random(7)
    disks = (Shape.disk(0, 0, 10, 64), Shape.disk(7, 3, 8, 64))
    capsules = (Shape.capsule(0, 0, 20, 5, 2), Shape.capsule(0, 6, 22, -2, 2))
    glyph_a, glyph_b, glyph_note = glyph_shapes()
    zigzag = [(i * 3.0, rng.uniform(-4, 4)) for i in range(40)]
    return [
        ("disks (64-gon)", disks, 1.5),
        ("capsules", capsules, 1.0),
        ("glyphs: " + glyph_note, (glyph_a, glyph_b), 0.8),
    ], zigzag


def main():
    if shapely is None:
        print("shapely is not installed: only morvik's own times are printed "
              "(pip install shapely for the comparison)")
    cases, zigzag = workloads()
    print(f"{'operation':<12} {'workload':<48} {'morvik µs':>10} {'shapely µs':>11} {'ratio':>7}")
    ratios = {}

    def report(op, workload, ours, theirs, repeats):
        t_ours = best_of(ours, repeats)
        line = f"{op:<12} {workload:<48} {t_ours * 1e6:>10.1f}"
        if theirs is not None:
            t_theirs = best_of(theirs, repeats)
            ratio = t_ours / t_theirs
            ratios.setdefault(op, []).append(ratio)
            line += f" {t_theirs * 1e6:>11.1f} {ratio:>7.2f}"
        print(line)

    for workload, (a, b), dist in cases:
        sa = sb = None
        if shapely is not None:
            sa, sb = to_shapely(a), to_shapely(b)
        segs = offset_quad_segs(dist)
        have = shapely is not None
        report("union", workload, lambda: a.union(b), (lambda: sa.union(sb)) if have else None, 200)
        report("difference", workload, lambda: a.difference(b),
               (lambda: sa.difference(sb)) if have else None, 200)
        report("xor", workload, lambda: a.xor(b),
               (lambda: sa.symmetric_difference(sb)) if have else None, 200)
        report("buffer", workload, lambda: a.buffer(dist),
               (lambda: sa.buffer(dist, quad_segs=segs)) if have else None, 200)
        report("halo", workload, lambda: a.halo(dist),
               (lambda: sa.buffer(0).buffer(dist, quad_segs=segs)) if have else None, 200)

    for count, radius in [(3, 1.0), (40, 1.0)]:
        pts = zigzag[:count]
        line = LineString(pts) if shapely is not None else None
        segs = stroke_quad_segs(radius)
        report("polyline", f"polyline of {count} points, radius {radius}",
               lambda: Shape.polyline_buffer(pts, radius),
               (lambda: line.buffer(radius, quad_segs=segs)) if line is not None else None, 200)

    if ratios:
        print()
        print("geometric mean of the ratios per operation (morvik / shapely):")
        for op, values in ratios.items():
            mean = math.exp(sum(math.log(v) for v in values) / len(values))
            print(f"  {op:<12} {mean:6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
