"""Shape booleans on random pairs of polygons that share or touch vertices, against shapely 2.

    # areas and output form of one build (the morvik package on PYTHONPATH) against shapely
    PYTHONPATH=build/python python3 bench/shape_overlays.py check [--count N] [--seed S] [--jobs J]
    # output of two builds on a random corpus of shape operations: the cases whose output differs
    python3 bench/shape_overlays.py compare --old /path/to/old/python --new build/python [--count N]

check: pairs (a, b) of simple polygons, a drawn first and b made to share some of a's corners or
to put corners on a's edges, in these families:
    int-shared   small integer corners, b shares 1 to 3 corners of a
    int-touch    integer corners, b has corners on a's edges (and may share corners too)
    float-shared float corners round random centres, b shares corners of a exactly
    float-touch  float corners, b's corners on a's edges (up to rounding) and shared ones
    self-cross   (only with --self-crossing) a's ring crosses itself; the reference region is the
                 one the ring winds round (non-zero rule), built from shapely's faces of the ring
For every pair, a.xor(b), a.union(b), a.difference(b) and b.difference(a) must have shapely's
area within 1e-6 of area(a) + area(b), enclose shapely's region (the area of the symmetric
difference within the same bound) and be in output form: every exterior counter-clockwise and
every hole clockwise (exact signed areas), inside its exterior, no ring with fewer than 3 points,
no repeated point and no three consecutive points on one line (exact). A hole's corner may lie
beyond its exterior by two steps of the library's grid, as the grid rounds the points an overlay
makes: such pairs are counted apart ("rounding"). shapely is run as a black box on the same
rings, its overlays on a fixed grid of 2^-36 of the operands' extent (snap rounding: in floating
point they may come out wrong where rings touch). The counts of failing pairs are printed per
family and operation.

compare: digests of to_svg_d() and polygons() of every operation of a random corpus (the pairs
above under the four booleans, plus normalisation of self-crossing rings and even-odd contours,
buffers, halos, strokes, point buffers and mirrored scaling, and glyph outlines of texts, grown,
haloed and combined) with each build; lists every case whose output differs, grouped by what
changed: whether the old output had the right area and output form (the check above, against
shapely when it is installed) and how its rings differ.
"""

import argparse
import hashlib
import math
import os
import random
import subprocess
import sys
from fractions import Fraction

OPS = ("xor", "union", "a-b", "b-a")
ROUNDING_ONLY = "hole corner outside its exterior by rounding"
FAMILIES = ("int-shared", "int-touch", "float-shared", "float-touch")
TOLERANCE = 1e-6


# --- Random polygons ----------------------------------------------------------------------------

def around_centre(points):
    """The points as a ring in order of angle round their mean (a star-shaped ring)."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    return sorted(points, key=lambda p: (math.atan2(p[1] - cy, p[0] - cx), math.hypot(p[0] - cx, p[1] - cy)))


def orient(o, a, b):
    """The sign of the turn o -> a -> b (exact for exact coordinates)."""
    v = (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    return (v > 0) - (v < 0)


def within(p, q, r):
    """True when r lies in the box of p and q."""
    return min(p[0], q[0]) <= r[0] <= max(p[0], q[0]) and min(p[1], q[1]) <= r[1] <= max(p[1], q[1])


def is_simple(ring):
    """True when the ring has an area and no two edges meet except consecutive ones at their
    common corner (exact for integer and float corners)."""
    n = len(ring)
    if n < 3 or len(set(ring)) != n or signed_area(ring) == 0:
        return False
    pts = [(Fraction(x), Fraction(y)) for x, y in ring]

    def meet(a, b, c, d):
        d1, d2, d3, d4 = orient(c, d, a), orient(c, d, b), orient(a, b, c), orient(a, b, d)
        if d1 * d2 < 0 and d3 * d4 < 0:
            return True
        return ((d1 == 0 and within(c, d, a)) or (d2 == 0 and within(c, d, b))
                or (d3 == 0 and within(a, b, c)) or (d4 == 0 and within(a, b, d)))

    def folds(p, q, r):
        return orient(p, q, r) == 0 and (q[0] - p[0]) * (r[0] - q[0]) + (q[1] - p[1]) * (r[1] - q[1]) < 0

    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        for j in range(i + 1, n):
            if j == i + 1:
                if folds(a, b, pts[(j + 1) % n]):
                    return False
                continue
            if i == 0 and j == n - 1:
                if folds(pts[j], a, b):
                    return False
                continue
            if meet(a, b, pts[j], pts[(j + 1) % n]):
                return False
    return True


def int_polygon(rng, size, count):
    return around_centre([(rng.randint(0, size), rng.randint(0, size)) for _ in range(count)])


def float_polygon(rng, count):
    cx, cy = rng.uniform(-100, 100), rng.uniform(-100, 100)
    cuts = sorted(rng.random() for _ in range(count))
    return [(cx + r * math.cos(2 * math.pi * t), cy + r * math.sin(2 * math.pi * t))
            for t, r in zip(cuts, (rng.uniform(1, 60) for _ in range(count)))]


def lattice_point_on_edge(rng, p, q):
    dx, dy = q[0] - p[0], q[1] - p[1]
    g = math.gcd(dx, dy)
    if g < 2:
        return None
    t = rng.randint(1, g - 1)
    return (p[0] + t * dx // g, p[1] + t * dy // g)


def make_pair(rng, family):
    """A pair of simple rings (a, b) of the family, or None when the draw gave no simple ring."""
    integer = family.startswith("int")
    if integer:
        size = rng.choice([4, 6, 8, 12, 20, 40])
        a = int_polygon(rng, size, rng.randint(3, 8))
    else:
        a = float_polygon(rng, rng.randint(3, 10))
    if not is_simple(a):
        return None
    corners = []
    shared = rng.randint(1, min(3, len(a)))
    if family.endswith("touch"):
        shared = rng.choice([0, 0, 1, 2])
        for _ in range(rng.randint(1, 3)):
            i = rng.randrange(len(a))
            p, q = a[i], a[(i + 1) % len(a)]
            if integer:
                point = lattice_point_on_edge(rng, p, q)
                if point is None:
                    # Twice the coordinates give every edge a lattice midpoint.
                    a = [(2 * x, 2 * y) for x, y in a]
                    corners = [(2 * x, 2 * y) for x, y in corners]
                    p, q = a[i], a[(i + 1) % len(a)]
                    point = ((p[0] + q[0]) // 2, (p[1] + q[1]) // 2)
                    size *= 2
            else:
                t = rng.random()
                point = (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))
            corners.append(point)
    corners += rng.sample(a, shared)
    for _ in range(rng.randint(1, 5)):
        if integer:
            corners.append((rng.randint(-size // 4, size + size // 4), rng.randint(-size // 4, size + size // 4)))
        else:
            cx, cy = corners[0]
            corners.append((cx + rng.uniform(-60, 60), cy + rng.uniform(-60, 60)))
    b = around_centre(list(dict.fromkeys(corners)))
    if len(b) < 3 or not is_simple(b):
        return None
    return a, b


def pairs(seed, count, families=FAMILIES):
    """`count` pairs per family, each with its case name."""
    for family in families:
        rng = random.Random(f"{seed}/{family}")
        made = 0
        while made < count:
            pair = make_pair(rng, family)
            if pair is not None:
                yield f"{family}/{made}", family, pair
                made += 1


def self_crossing_pairs(seed, count):
    rng = random.Random(f"{seed}/self-cross")
    made = 0
    while made < count:
        integer = rng.random() < 0.5
        n = rng.randint(4, 8)
        if integer:
            a = [(rng.randint(0, 10), rng.randint(0, 10)) for _ in range(n)]
        else:
            a = [(rng.uniform(-50, 50), rng.uniform(-50, 50)) for _ in range(n)]
        b = around_centre(list(dict.fromkeys(rng.sample(a, 2) + [
            (rng.randint(0, 10), rng.randint(0, 10)) if integer else (rng.uniform(-50, 50), rng.uniform(-50, 50))
            for _ in range(rng.randint(1, 4))])))
        if len(b) < 3 or not is_simple(b) or len(set(a)) < 3:
            continue
        yield f"self-cross/{made}", "self-cross", (a, b)
        made += 1


# --- Output form --------------------------------------------------------------------------------

def signed_area(ring):
    return sum(Fraction(ax) * Fraction(by) - Fraction(bx) * Fraction(ay)
               for (ax, ay), (bx, by) in zip(ring[-1:] + ring[:-1], ring)) / 2


def inside_or_on(point, ring):
    """Exact: the point lies inside the ring or on it."""
    x, y = point
    odd = False
    for (ax, ay), (bx, by) in zip(ring[-1:] + ring[:-1], ring):
        if (ay > y and by > y) or (ay < y and by < y):
            continue  # the edge is wholly above or below the point (floats compare exactly)
        cross = ((Fraction(bx) - Fraction(ax)) * (Fraction(y) - Fraction(ay))
                 - (Fraction(by) - Fraction(ay)) * (Fraction(x) - Fraction(ax)))
        if cross == 0 and min(ax, bx) <= x <= max(ax, bx):
            return True
        if (ay > y) != (by > y) and (cross > 0) == (by > ay):
            odd = not odd
    return odd


def form_fault(polygons, rounding=0.0):
    """What breaks the output form, or None. A hole's corner may lie outside its exterior by up to
    `rounding`: the library rounds the points it makes to its grid, so a corner that should touch
    an edge may come out just beyond it (that is told apart from the other faults)."""
    rounded = False
    for exterior, holes in polygons:
        for index, ring in enumerate([exterior] + holes):
            if len(ring) < 3:
                return "short ring"
            area = signed_area(ring)
            if area == 0:
                return "ring without area"
            if (area > 0) != (index == 0):
                return "exterior clockwise" if index == 0 else "hole counter-clockwise"
            n = len(ring)
            for i in range(n):
                a, b, c = ring[i - 1], ring[i], ring[(i + 1) % n]
                if a == b:
                    return "repeated point"
                if ((Fraction(b[0]) - Fraction(a[0])) * (Fraction(c[1]) - Fraction(b[1]))
                        == (Fraction(b[1]) - Fraction(a[1])) * (Fraction(c[0]) - Fraction(b[0]))):
                    return "collinear point"
            if index > 0:
                outside = [p for p in ring if not inside_or_on(p, exterior)]
                if outside and max(distance_to_ring(p, exterior) for p in outside) > rounding:
                    return "hole outside its exterior"
                if outside:
                    rounded = True
    return "hole corner outside its exterior by rounding" if rounded else None


def distance_to_ring(point, ring):
    x, y = point
    best = math.inf
    for (ax, ay), (bx, by) in zip(ring[-1:] + ring[:-1], ring):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(ax + t * dx - x, ay + t * dy - y))
    return best


# --- Reference regions (shapely as a black box) --------------------------------------------------

def winding(point, ring):
    x, y = point
    w = 0
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if ay <= y < by and (bx - ax) * (y - ay) - (by - ay) * (x - ax) > 0:
            w += 1
        elif by <= y < ay and (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            w -= 1
    return w


def reference_region(ring):
    """The region that the ring winds round (non-zero rule) as a shapely geometry."""
    import shapely
    from shapely.geometry import LineString, Polygon
    polygon = Polygon(ring)
    if polygon.is_valid:
        return polygon
    faces = shapely.get_parts(shapely.polygonize(shapely.get_parts(shapely.union_all(
        [LineString(ring + ring[:1])]))))
    kept = [f for f in faces if winding(f.representative_point().coords[0], ring) != 0]
    return shapely.union_all(kept) if kept else Polygon()


def to_shapely(polygons):
    from shapely.geometry import MultiPolygon, Polygon
    return MultiPolygon([Polygon(exterior, holes) for exterior, holes in polygons])


def results(shape_class, a_ring, b_ring):
    a, b = shape_class.from_ring(a_ring), shape_class.from_ring(b_ring)
    return a, b, {"xor": a.xor(b), "union": a.union(b), "a-b": a.difference(b), "b-a": b.difference(a)}


def check_pair(args):
    """The faults of each operation on one pair: {op: fault text}."""
    name, family, (a_ring, b_ring) = args
    from morvik._native import Shape
    import shapely
    ra, rb = reference_region(a_ring), reference_region(b_ring)
    xmin, ymin, xmax, ymax = shapely.union_all([ra.envelope, rb.envelope]).bounds
    extent = max(xmax - xmin, ymax - ymin)
    # shapely's overlays on a fixed grid far finer than the library's: snap rounding keeps them
    # robust where rings touch (in floating point they may come out wrong there).
    grid = extent * 2.0 ** -36
    reference = {"xor": shapely.symmetric_difference(ra, rb, grid_size=grid),
                 "union": shapely.union(ra, rb, grid_size=grid),
                 "a-b": shapely.difference(ra, rb, grid_size=grid),
                 "b-a": shapely.difference(rb, ra, grid_size=grid)}
    a, b, ours = results(Shape, a_ring, b_ring)
    bound = TOLERANCE * max(ra.area + rb.area, 1e-300)
    # Two steps of the library's grid (2^30 steps across the operands' box, at most).
    rounding = 2 * extent * 2.0 ** -29
    faults = {}
    for op in OPS:
        polygons = ours[op].polygons()
        fault = form_fault(polygons, rounding)
        if abs(ours[op].area - reference[op].area) > bound:
            fault = f"area {ours[op].area!r}, expected {reference[op].area!r}" + (f"; {fault}" if fault else "")
        elif fault in (None, ROUNDING_ONLY) and polygons:
            mine = to_shapely(polygons).buffer(0)
            if shapely.symmetric_difference(mine, reference[op], grid_size=grid).area > bound:
                fault = "region differs"
        if fault:
            faults[op] = fault
    return name, family, faults


def check(argv):
    parser = argparse.ArgumentParser(prog="shape_overlays.py check")
    parser.add_argument("--count", type=int, default=25000, help="pairs per family")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--self-crossing", type=int, default=0, help="pairs whose first ring crosses itself")
    parser.add_argument("--show", type=int, default=5, help="failing cases printed per family")
    args = parser.parse_args(argv)
    try:
        import shapely
    except ImportError:
        print("shapely is not installed (pip install shapely)")
        return 2
    import morvik._native
    print(f"morvik from {os.path.dirname(morvik._native.__file__)}, shapely {shapely.__version__}")
    cases = list(pairs(args.seed, args.count))
    families = list(FAMILIES)
    if args.self_crossing:
        cases += list(self_crossing_pairs(args.seed, args.self_crossing))
        families.append("self-cross")
    from multiprocessing import Pool
    columns = ("pairs", "bad pairs", *OPS, "rounding")
    counts = {f: dict.fromkeys(columns, 0) for f in families}
    shown = {f: 0 for f in families}
    with Pool(args.jobs) as pool:
        for name, family, faults in pool.imap_unordered(check_pair, cases, chunksize=200):
            row = counts[family]
            row["pairs"] += 1
            real = {op: fault for op, fault in faults.items() if fault != ROUNDING_ONLY}
            row["rounding"] += len(faults) > len(real)
            if real:
                row["bad pairs"] += 1
                for op in real:
                    row[op] += 1
                if shown[family] < args.show:
                    shown[family] += 1
                    print(f"  {name}: {real}")
    print("failing pairs per family and operation ('rounding': pairs whose only fault is a hole's")
    print("corner beyond its exterior by at most two grid steps)")
    print(f"{'family':<14}" + "".join(f"{c:>11}" for c in columns))
    total = dict.fromkeys(columns, 0)
    for family in families:
        for k in columns:
            total[k] += counts[family][k]
        print(f"{family:<14}" + "".join(f"{counts[family][c]:>11}" for c in columns))
    print(f"{'all':<14}" + "".join(f"{total[c]:>11}" for c in columns))
    return 1 if total["bad pairs"] else 0


# --- Output corpus ------------------------------------------------------------------------------

def corpus(count):
    """(case name, operation) pairs: each operation maps the Shape class to a Shape."""
    for name, _, (a, b) in pairs("corpus", count):
        for op in OPS:
            yield f"{name}/{op}", (lambda S, a=a, b=b, op=op: results(S, a, b)[2][op])
    for name, _, (a, b) in self_crossing_pairs("corpus", count):
        yield f"{name}/ring", (lambda S, a=a: S.from_ring(a))
        for op in OPS:
            yield f"{name}/{op}", (lambda S, a=a, b=b, op=op: results(S, a, b)[2][op])
    yield from glyph_cases()
    rng = random.Random("corpus/shapes")
    for k in range(count):
        cx, cy = rng.uniform(-50, 50), rng.uniform(-50, 50)
        outer = float_polygon(rng, rng.randint(3, 12))
        inner = [(x * 0.3 + cx * 0.7, y * 0.3 + cy * 0.7) for x, y in outer]
        contours = [outer, inner, float_polygon(rng, rng.randint(3, 6))]
        d = rng.choice([-3.0, -0.5, 0.4, 1.0, 2.5, 7.0])
        points = [(rng.uniform(-30, 30), rng.uniform(-30, 30)) for _ in range(rng.randint(2, 12))]
        grid_points = [(float(rng.randint(0, 6)), float(rng.randint(0, 6))) for _ in range(rng.randint(2, 12))]
        yield f"shapes/{k}/evenodd", (lambda S, c=contours: S.from_contours_evenodd(c))
        yield f"shapes/{k}/buffer", (lambda S, c=contours, d=d: S.from_contours_evenodd(c).buffer(d))
        yield f"shapes/{k}/halo", (lambda S, c=contours, d=d: S.from_contours_evenodd(c).halo(abs(d)))
        yield f"shapes/{k}/stroke", (lambda S, p=points, d=d: S.polyline_buffer(p, abs(d)))
        yield f"shapes/{k}/grid-stroke", (lambda S, p=grid_points: S.polyline_buffer(p, 0.5))
        yield f"shapes/{k}/points", (lambda S, p=points, d=d: S.multipoint_buffer(p, abs(d) * 3))
        yield f"shapes/{k}/grid-points", (lambda S, p=grid_points: S.multipoint_buffer(p, 1.0))
        yield f"shapes/{k}/mirror", (lambda S, c=contours: S.from_contours_evenodd(c).scale(-1.0, 1.0, 3.0, 0.0))
        yield f"shapes/{k}/annular-xor", (
            lambda S, p=points: S.annular(p[0][0], p[0][1], 5.0, 2.0).xor(S.annular(p[1][0], p[1][1], 4.0, 3.0)))


TEXTS = ["Og", "Ba", "NH3+", "CF3", "Hg", "OH", "SO3H", "@#%&", "Wq8", "\u00c4\u00d6\u00dc\u00df", "e\u0301",
         "Lorem ipsum", "0123456789", "Mg2+", "COOH"]
STYLES = ["regular", "bold", "italic", "bold_italic"]


def glyph_cases():
    """Glyph outlines as the depiction uses them: compiled text, grown ink, halos, and unions and
    differences of two texts that overlap."""
    import morvik._native as native
    for i, text in enumerate(TEXTS):
        style = STYLES[i % len(STYLES)]
        other = TEXTS[(i + 1) % len(TEXTS)]

        def text_shape(S, text=text, style=style, x=0.0):
            return native.compile_text_shapes(text, x, 0.0, 14.0, "middle", style) or S.empty()

        yield f"glyphs/{i}/text", text_shape
        yield f"glyphs/{i}/em", (lambda S, text=text, style=style: native.outline_run_em(text, style)[0] or S.empty())
        yield f"glyphs/{i}/ink", (lambda S, f=text_shape: f(S).buffer(0.21))
        yield f"glyphs/{i}/halo", (lambda S, f=text_shape: f(S).halo(1.2))
        yield f"glyphs/{i}/union", (
            lambda S, f=text_shape, other=other: f(S).union(
                native.compile_text_shapes(other, 3.0, 2.0, 14.0, "middle", "regular") or S.empty()))
        yield f"glyphs/{i}/xor", (
            lambda S, f=text_shape, other=other: f(S).xor(
                native.compile_text_shapes(other, 3.0, 2.0, 14.0, "middle", "bold") or S.empty()))
        for side in ("east", "west", "north", "south"):
            yield f"glyphs/{i}/label-{side}", (
                lambda S, text=text, side=side: native.label_ink_shape(text, 0.0, 0.0, 1.0, 0.0, side) or S.empty())


def record(count):
    from morvik._native import Shape
    for name, make in corpus(count):
        try:
            shape = make(Shape)
            text = shape.to_svg_d() + "|" + repr(shape.polygons())
            digest = "ok " + hashlib.sha256(text.encode()).hexdigest()[:24]
        except BaseException as e:  # noqa: BLE001 - an abort is an output like any other
            digest = f"error {type(e).__name__} {e}"
        print(f"{name} {digest}")
    return 0


def touches_itself(ring):
    """True when the ring passes twice through a point or has a corner inside another of its
    edges (exact)."""
    if len(set(ring)) != len(ring):
        return True
    pts = [(Fraction(x), Fraction(y)) for x, y in ring]
    n = len(pts)
    for i, p in enumerate(pts):
        for j in range(n):
            a, b = pts[j], pts[(j + 1) % n]
            if p in (a, b):
                continue
            if ((b[0] - a[0]) * (p[1] - a[1]) == (b[1] - a[1]) * (p[0] - a[0])
                    and min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])):
                return True
    return False


def verdicts(count, names):
    """One line per case of the corpus: the shape of this build's output (polygons, rings, whether
    a ring touches itself) and, for pair cases, whether it is right ("right" or the fault, the
    check above against shapely)."""
    from morvik._native import Shape
    cases = {name: pair for name, _, pair in list(pairs("corpus", count)) + list(self_crossing_pairs("corpus", count))}
    made = dict(corpus(count))
    for name in names:
        shape = made[name](Shape)
        polygons = shape.polygons()
        rings = [r for e, h in polygons for r in [e] + h]
        form = f"{len(polygons)} polygons, {len(rings)} rings" + (
            ", a ring touching itself" if any(touches_itself(r) for r in rings) else "")
        family, number, op = (name.split("/") + ["", "", ""])[:3]
        pair = cases.get(f"{family}/{number}")
        if pair is None or op not in OPS:
            told = form_fault(polygons) or "in output form"
        else:
            told = check_pair((name, family, pair))[2].get(op, "right")
        print(f"{name}\t{told}\t{form}")
    return 0


def compare(argv):
    parser = argparse.ArgumentParser(prog="shape_overlays.py compare")
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--count", type=int, default=2000)
    args = parser.parse_args(argv)

    def run(path, command, stdin=None):
        done = subprocess.run([sys.executable, os.path.abspath(__file__), command, "--count", str(args.count)],
                              env=dict(os.environ, PYTHONPATH=path), capture_output=True, text=True, input=stdin)
        if done.returncode != 0:
            raise SystemExit(f"shape_overlays: {command} with {path} failed:\n{done.stderr}")
        return done.stdout.splitlines()

    old, new = run(args.old, "record"), run(args.new, "record")
    differ = [x.split()[0] for x, y in zip(old, new) if x != y]
    print(f"{len(old)} cases, {len(differ)} differ")
    if not differ:
        return 0 if len(old) == len(new) else 1
    try:
        import shapely  # noqa: F401
    except ImportError:
        print("(shapely is not installed: the differing cases are listed without verdicts)")
        print("\n".join(differ))
        return 1
    told_old = run(args.old, "verdicts", "\n".join(differ))
    told_new = run(args.new, "verdicts", "\n".join(differ))
    kinds = {}
    for before, after in zip(told_old, told_new):
        name, old_told, old_form = before.split("\t")
        _, new_told, new_form = after.split("\t")
        if old_told not in ("right", "in output form", ROUNDING_ONLY):
            kind = "the old output was wrong"
        elif new_told not in ("right", "in output form", ROUNDING_ONLY):
            kind = "THE NEW OUTPUT IS WRONG"
        elif "touching itself" in new_form and "touching itself" not in old_form:
            kind = "a ring touching itself is kept whole (before, the rerun split it)"
        else:
            kind = "other"
        kinds.setdefault(kind, []).append(f"{name}: old {old_told} ({old_form}); new {new_told} ({new_form})")
    for kind, lines in sorted(kinds.items()):
        print(f"{kind}: {len(lines)}")
        for line in lines:
            print("  " + line)
    return 1


def main(argv):
    if not argv or argv[0] not in ("check", "compare", "record", "verdicts"):
        print(__doc__)
        return 2
    if argv[0] == "check":
        return check(argv[1:])
    count = int(argv[argv.index("--count") + 1]) if "--count" in argv else 2000
    if argv[0] == "record":
        return record(count)
    if argv[0] == "verdicts":
        return verdicts(count, sys.stdin.read().split())
    return compare(argv[1:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
