"""Random validity check of every Shape operation: areas against shapely 2, output rings checked
exactly.

    # 100,000 random operations of the morvik package on PYTHONPATH, in parallel
    PYTHONPATH=build/python python3 bench/shape_validity.py [--count 100000] [--seed 1] [--jobs 3]
        [--ops union,xor] [--show 2] [--out faults.jsonl]
    # one case again, in detail (its operands, result and verdict; --family thin or far for
    # the cases of those families)
    PYTHONPATH=build/python python3 bench/shape_validity.py --case 1234 [--seed 1] [--family thin]

Every case draws one operation that returns a Shape (from_ring, from_contours_evenodd, union,
difference, xor, simplify, buffer, halo, scale, polyline_buffer, multipoint_buffer, annular,
disk, capsule) and operands from these families, placed in a frame that is plain, tiny (down to
1e-12 across), huge (up to 1e12 across) or far from the origin (up to 1e12):
    ring        simple star-shaped rings, integer or float corners
    self-cross  rings of 4 to 50 random points that cross themselves
    holes       an exterior with holes (even-odd contours) that touch it and one another at
                corners and on edges
    multi       several rings that touch or overlap (even-odd contours)
    sliver      thin triangles and quadrilaterals (heights down to 1e-15 of their length)
    near        star rings with points a few ulps apart and points a few ulps off an edge
Binary operations take a second operand that shares corners with the first.

Before them, two families of their own (--families 0 leaves them out):
    thin        annuli and square frames whose width runs from a hundredth of the spacing of
                doubles at their place to a million times it, near the origin and far from it
                (up to 3e14): the area is all cancellation, and below the spacing of doubles the
                rings round onto one another
    far         the random operations above, all in frames far from the origin (1e4 to 1e12)

Verdicts on each result, on the doubles that polygons() returns:
- wrong area: the exact area of the returned rings differs from shapely's region of the same operation by more than 1e-6 of
  the operands' summed area and more than the grid's own rounding (perimeter times 2^-29 of the
  operation's extent plus four ulps of its largest coordinate; results off by that rounding only
  are counted apart, "area off by rounding only"). Offsets and strokes are judged against a band:
  the areas of the true round offsets by d and by d cos(theta / 2) (theta the arc step).
  Operations on shapes are judged on their operands as our constructors made them (constructors
  are judged on their own); where an operand breaks the exact checks below, shapely may read it
  otherwise than the library does, and the area is not judged (counted as such). Far cases are
  moved next to the origin, exactly, before shapely sees them.
- area property: Shape.area against the exact area of the returned rings (the shoelace sums of
  all rings added, in fractions, rounded once to a double): counted as equal to it, 1 ulp from
  it, or farther (a fault: "area property differs from its rings").
- shapely invalid: is_valid is False (explain_validity's reason is recorded), except the outputs
  that it calls invalid only because rings meet at single points in a way that cuts the interior
  apart, which is allowed: counted apart as a hole that touches its exterior at two or more
  points, two holes that touch at two or more points, or rings that touch in a cycle.
- exact checks (integer arithmetic on the doubles): a ring crosses or touches itself; two rings
  share an edge (a collinear overlap of positive length); rings cross (a proper crossing, or a
  meeting point where they pass through each other); polygons overlap; and the output contract:
  at least 3 points, no ring without area, no repeated or collinear points, exteriors
  counter-clockwise, holes clockwise, holes inside their exterior and not inside one another.
Counts are printed per fault and operation.
"""

import argparse
import json
import math
import os
import random
import sys
import time
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shape_overlays import (TOLERANCE, around_centre, float_polygon, orient, reference_region, winding,  # noqa: E402
                            within)

OPS = {  # operation: weight in the draw
    "from_ring": 10, "from_contours_evenodd": 10, "union": 12, "difference": 12, "xor": 12,
    "simplify": 6, "buffer": 10, "halo": 8, "scale": 6, "polyline_buffer": 8,
    "multipoint_buffer": 3, "annular": 2, "disk": 1, "capsule": 1,
}
SHORT = {"from_ring": "ring", "from_contours_evenodd": "evenodd", "union": "union",
         "difference": "diff", "xor": "xor", "simplify": "simplify", "buffer": "buffer",
         "halo": "halo", "scale": "scale", "polyline_buffer": "stroke",
         "multipoint_buffer": "points", "annular": "annular", "disk": "disk", "capsule": "capsule"}
FAMILIES = ("ring", "self-cross", "holes", "multi", "sliver", "near")
ALLOWED = ("hole touches its exterior at 2+ points", "two holes touch at 2+ points",
           "rings touch in a cycle")
ROUNDING_ONLY = "area off by rounding only"
NOT_JUDGED = "area not judged: an operand breaks the exact checks"
AREA_ONE_ULP = "area property 1 ulp from its rings' exact area"
INFO = (ROUNDING_ONLY, NOT_JUDGED, AREA_ONE_ULP)
PI = 3.141592653589793


# --- Random operands (base frame: coordinates within about 100 of the origin) -------------------

def star_ring(rng, integer, cx=None, cy=None, count=None):
    count = count or rng.randint(3, 10)
    if integer:
        size = rng.choice([3, 6, 10, 20])
        cx = round(cx) if cx is not None else rng.randint(-20, 20)
        cy = round(cy) if cy is not None else rng.randint(-20, 20)
        points = {(float(cx + rng.randint(-size, size)), float(cy + rng.randint(-size, size))) for _ in range(count)}
        return around_centre(sorted(points)) if len(points) >= 3 else star_ring(rng, integer, cx, cy, count)
    if cx is None:
        return float_polygon(rng, count)
    cuts = sorted(rng.random() for _ in range(count))
    return [(cx + r * math.cos(2 * PI * t), cy + r * math.sin(2 * PI * t))
            for t, r in zip(cuts, (rng.uniform(1, 40) for _ in range(count)))]


def point_on_edge(rng, p, q, integer):
    if integer:
        dx, dy = int(q[0] - p[0]), int(q[1] - p[1])
        g = math.gcd(dx, dy)
        if g < 2:
            return p
        t = rng.randint(1, g - 1)
        return (p[0] + t * dx // g, p[1] + t * dy // g)
    t = rng.random()
    return (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))


def towards(c, p, t, integer):
    x, y = c[0] + t * (p[0] - c[0]), c[1] + t * (p[1] - c[1])
    return (float(round(x)), float(round(y))) if integer else (x, y)


def holes_contours(rng, integer, centre=None):
    """An exterior and holes that touch it (at its corners or on its edges) and one another."""
    exterior = star_ring(rng, integer, *(centre or (None, None)), count=rng.randint(4, 12))
    n = len(exterior)
    c = (sum(p[0] for p in exterior) / n, sum(p[1] for p in exterior) / n)
    holes = []
    for _ in range(rng.randint(1, 4)):
        i = rng.randrange(n)
        p, q = exterior[i], exterior[(i + 1) % n]
        corners = []
        if rng.random() < 0.7:  # touches the exterior
            corners.append(p if rng.random() < 0.5 else point_on_edge(rng, p, q, integer))
        if holes and rng.random() < 0.5:  # touches an earlier hole at its corner
            corners.append(rng.choice(rng.choice(holes)))
        while len(corners) < rng.randint(3, 5):
            target = exterior[rng.choice([i, (i + 1) % n])]
            corners.append(towards(c, target, rng.uniform(0.2, 0.95), integer))
        corners = list(dict.fromkeys(corners))
        if len(corners) >= 3:
            holes.append(around_centre(corners))
    return [exterior] + holes


def multi_contours(rng, integer):
    """Rings that touch one another at corners or along edges, or overlap."""
    rings = [star_ring(rng, integer)]
    for _ in range(rng.randint(1, 3)):
        ring = star_ring(rng, integer)
        anchor, own = rng.choice(rng.choice(rings)), rng.choice(ring)
        shift = (anchor[0] - own[0], anchor[1] - own[1])
        if rng.random() < 0.3:  # overlap instead of touching
            shift = (shift[0] + rng.uniform(-3, 3), shift[1] + rng.uniform(-3, 3))
            if integer:
                shift = (float(round(shift[0])), float(round(shift[1])))
        rings.append([(x + shift[0], y + shift[1]) for x, y in ring])
    return rings


def self_crossing_ring(rng, integer):
    n = rng.randint(4, 50)
    if integer:
        size = rng.choice([5, 10, 30])
        return [(float(rng.randint(0, size)), float(rng.randint(0, size))) for _ in range(n)]
    return [(rng.uniform(-50, 50), rng.uniform(-50, 50)) for _ in range(n)]


def sliver_ring(rng):
    a = (rng.uniform(-50, 50), rng.uniform(-50, 50))
    b = (rng.uniform(-50, 50), rng.uniform(-50, 50))
    length = math.hypot(b[0] - a[0], b[1] - a[1]) or 1.0
    nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
    ring = [a, b]
    for _ in range(rng.randint(1, 2)):
        t, h = rng.random(), length * 10.0 ** -rng.randint(3, 15) * rng.choice([-1, 1])
        ring.append((a[0] + t * (b[0] - a[0]) + h * nx, a[1] + t * (b[1] - a[1]) + h * ny))
    return ring if rng.random() < 0.5 else ring[::-1]


def ulps(v, k):
    for _ in range(abs(k)):
        v = math.nextafter(v, math.inf if k > 0 else -math.inf)
    return v


def near_ring(rng):
    """A star ring with points a few ulps from a corner and a few ulps off an edge."""
    ring = star_ring(rng, rng.random() < 0.3)
    out = []
    for i, p in enumerate(ring):
        out.append(p)
        roll = rng.random()
        if roll < 0.3:
            out.append((ulps(p[0], rng.randint(-4, 4)), ulps(p[1], rng.randint(-4, 4))))
        elif roll < 0.6:
            q = ring[(i + 1) % len(ring)]
            t = rng.random()
            m = (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))
            out.append((ulps(m[0], rng.randint(-3, 3)), ulps(m[1], rng.randint(-3, 3))))
    return out


def operand(rng, family, near=None):
    """{"constructor", "points"} of the family; `near` (a list of points) gives corners to share."""
    integer = rng.random() < 0.4
    if family == "holes":
        centre = rng.choice(near) if near else None
        return {"constructor": "from_contours_evenodd", "points": holes_contours(rng, integer, centre)}
    if family == "multi":
        return {"constructor": "from_contours_evenodd", "points": multi_contours(rng, integer)}
    if family == "self-cross":
        ring = self_crossing_ring(rng, integer)
    elif family == "sliver":
        ring = sliver_ring(rng)
    elif family == "near":
        ring = near_ring(rng)
    else:
        ring = star_ring(rng, integer)
    if near:
        # Move the ring onto the first operand and let it share some of its corners.
        anchor = rng.choice(near)
        cx, cy = sum(p[0] for p in ring) / len(ring), sum(p[1] for p in ring) / len(ring)
        ring = [(x - cx + anchor[0], y - cy + anchor[1]) for x, y in ring]
        if integer:
            ring = [(float(round(x)), float(round(y))) for x, y in ring]
        shared = rng.sample(near, min(len(near), rng.randint(0, 3)))
        ring = around_centre(list(dict.fromkeys(ring + shared))) if family in ("ring", "near") else ring + shared
    return {"constructor": "from_ring", "points": ring}


def frame(rng, far=False):
    """(scale, x offset, y offset) of one case (a far one when `far`)."""
    kind = rng.random()
    if far:
        kind = 0.9
    if kind < 0.6:
        return 1.0, 0.0, 0.0
    if kind < 0.7:
        s = rng.choice([1e-3, 1e-6, 1e-9, 1e-12, 2.0 ** -30])
        return s, rng.choice([0.0, 100 * s]), rng.choice([0.0, -37 * s])
    if kind < 0.8:
        s = rng.choice([1e3, 1e6, 1e9, 1e12, 2.0 ** 30])
        return s, rng.choice([0.0, 100 * s]), 0.0
    far = rng.choice([1e4, 1e6, 1e8, 1e10, 1e12]) * rng.choice([-1, 1])
    s = max(rng.choice([1.0, 10.0, 1e3]), abs(far) / 1e11)
    return s, far, far * rng.uniform(-1, 1)


def framed(value, s, ox, oy):
    if isinstance(value, dict):
        return {k: framed(v, s, ox, oy) for k, v in value.items()}
    if isinstance(value, list) and value and isinstance(value[0], tuple):
        return [(x * s + ox, y * s + oy) for x, y in value]
    if isinstance(value, list):
        return [framed(v, s, ox, oy) for v in value]
    return value


def all_points(item):
    if isinstance(item, dict):
        return [p for v in item.values() for p in all_points(v)]
    if isinstance(item, list) and item and isinstance(item[0], tuple):
        return item
    if isinstance(item, list):
        return [p for v in item for p in all_points(v)]
    return []


def extent_of(points):
    return max(max(p[0] for p in points) - min(p[0] for p in points),
               max(p[1] for p in points) - min(p[1] for p in points))


def draw(seed, index, family=None):
    """The case: {"op", "family", "frame", "a", "b", "args"}, coordinates in the case's frame;
    `family` "thin" or "far" for the cases of those families."""
    if family == "thin":
        return thin_case(index)
    rng = random.Random(f"{seed}/{index}" if family is None else f"{seed}/{family}/{index}")
    op = rng.choices(list(OPS), weights=list(OPS.values()))[0]
    s, ox, oy = frame(rng, far=family == "far")

    def place(x, y):
        return x * s + ox, y * s + oy

    case = {"op": op, "family": rng.choice(FAMILIES), "frame": [s, ox, oy]}
    args = {}
    if op == "from_ring":
        case["family"] = rng.choice(["ring", "self-cross", "self-cross", "sliver", "near"])
        case["a"] = operand(rng, case["family"])
    elif op == "from_contours_evenodd":
        case["family"] = rng.choice(["holes", "multi"])
        contours = operand(rng, case["family"])["points"]
        if rng.random() < 0.3:
            contours = contours + [self_crossing_ring(rng, rng.random() < 0.5)]
        case["a"] = {"constructor": "from_contours_evenodd", "points": contours}
    elif op in ("union", "difference", "xor"):
        case["a"] = operand(rng, case["family"])
        case["b"] = operand(rng, rng.choice(FAMILIES), near=all_points(case["a"]))
    elif op in ("simplify", "buffer", "halo", "scale"):
        case["a"] = operand(rng, case["family"])
        extent = extent_of(all_points(case["a"])) * s
        if op == "simplify":
            # Far enough that the moved shape is no longer taken as normal.
            far = extent * rng.choice([1e7, 1e8, 3e9]) + 1.0
            args = {"dx": far * rng.choice([-1, 1]), "dy": far * rng.uniform(-1, 1)}
        elif op == "scale":
            factors = [1.0, -1.0, 0.5, -2.0, 3.7, 1e-4, -1e-5, 0.0, 1e3]
            origin = place(rng.uniform(-10, 10), rng.uniform(-10, 10))
            args = {"sx": rng.choice(factors), "sy": rng.choice(factors), "ox": origin[0], "oy": origin[1]}
        else:
            sizes = [0.01, 0.1, 0.5, 2.0, 10.0] + ([] if op == "halo" else [-0.3, -0.05])
            d = rng.choice(sizes) * extent
            if rng.random() < 0.03:
                d = abs(d) * rng.choice([1e6, 1e9, 1e12])
            args = {"dist": d}
    elif op in ("polyline_buffer", "multipoint_buffer"):
        n = rng.choice([1, 2, 2, 3, rng.randint(3, 50)])
        if rng.random() < 0.5:
            points = [(float(rng.randint(0, 8)), float(rng.randint(0, 8))) for _ in range(n)]
        else:
            points = [(rng.uniform(-40, 40), rng.uniform(-40, 40)) for _ in range(n)]
        args = {"points": [place(x, y) for x, y in points], "radius": rng.choice([0.01, 0.2, 1.0, 3.0, 20.0]) * s}
    elif op == "annular":
        cx, cy = place(rng.uniform(-50, 50), rng.uniform(-50, 50))
        args = {"cx": cx, "cy": cy, "r": rng.choice([0.5, 1.0, 5.0, 40.0]) * s,
                "stroke_width": rng.choice([0.1, 1.0, 2.0, 3.0]) * s}
    elif op == "disk":
        cx, cy = place(rng.uniform(-50, 50), rng.uniform(-50, 50))
        args = {"cx": cx, "cy": cy, "radius": rng.choice([0.01, 1.0, 30.0]) * s,
                "segments": rng.choice([0, 3, 4, 8, 12, 64])}
    else:
        x1, y1 = place(rng.uniform(-50, 50), rng.uniform(-50, 50))
        x2, y2 = (x1, y1) if rng.random() < 0.2 else place(rng.uniform(-50, 50), rng.uniform(-50, 50))
        args = {"x1": x1, "y1": y1, "x2": x2, "y2": y2, "radius": rng.choice([0.01, 1.0, 30.0]) * s}
    for key in ("a", "b"):
        if key in case:
            case[key] = framed(case[key], s, ox, oy)
    if args:
        case["args"] = args
    return case


THIN_PLACES = [0.0, 1.0, 1e3, 1e6, 1e8, 1e10, 1e12, -3e14]
THIN_SIZES = [1e-3, 1.0, 1e4]
THIN_WIDTHS = [0.01, 0.3, 0.7, 1.0, 1.5, 3.0, 10.0, 1e3, 1e6]  # times the spacing of doubles there


def thin_cases():
    """(kind, place, size, width factor) of every case of the thin family."""
    return [(kind, place, size, k) for kind in ("annular", "frame") for place in THIN_PLACES
            for size in THIN_SIZES for k in THIN_WIDTHS]


def thin_case(index):
    """An annulus of radius `size`, or a square frame of side `size`, at (place, 0.7 place), whose
    width is k times the spacing of doubles at its largest coordinate."""
    kind, place, size, k = thin_cases()[index]
    reach = abs(place) + 2 * size
    width = k * math.ulp(reach)
    case = {"op": "annular" if kind == "annular" else "from_contours_evenodd", "family": "thin",
            "frame": [1.0, place, 0.7 * place]}
    if kind == "annular":
        case["args"] = {"cx": place, "cy": 0.7 * place, "r": size, "stroke_width": width}
        return case
    x, y = place, 0.7 * place
    outer = [(x, y), (x + size, y), (x + size, y + size), (x, y + size)]
    inner = [(x + width, y + width), (x + size - width, y + width), (x + size - width, y + size - width),
             (x + width, y + size - width)]
    case["a"] = {"constructor": "from_contours_evenodd", "points": [outer, inner]}
    return case


# --- Running an operation and its reference -------------------------------------------------------

def build(S, item):
    if item["constructor"] == "from_ring":
        return S.from_ring(item["points"])
    return S.from_contours_evenodd(item["points"])


def run(S, case):
    op, args = case["op"], case.get("args", {})
    if op in ("from_ring", "from_contours_evenodd"):
        return build(S, case["a"])
    if op in ("polyline_buffer", "multipoint_buffer"):
        return getattr(S, op)(args["points"], args["radius"])
    if op == "annular":
        return S.annular(args["cx"], args["cy"], args["r"], args["stroke_width"])
    if op == "disk":
        return S.disk(args["cx"], args["cy"], args["radius"], args["segments"])
    if op == "capsule":
        return S.capsule(args["x1"], args["y1"], args["x2"], args["y2"], args["radius"])
    a = build(S, case["a"])
    if op in ("union", "difference", "xor"):
        return getattr(a, op)(build(S, case["b"]))
    if op == "simplify":
        return a.translate(args["dx"], args["dy"]).simplify()
    if op == "scale":
        return a.scale(args["sx"], args["sy"], args["ox"], args["oy"])
    return getattr(a, op)(args["dist"])


class Shift:
    """Moves a far case's points next to the origin before shapely sees them, exactly: the points
    of such a case lie within a factor of two of its first point, so each difference is exact
    (shapely's floating-point offsets and overlays far from the origin are coarse)."""

    def __init__(self, points):
        points = [p for p in points if math.isfinite(p[0]) and math.isfinite(p[1])]
        self.dx = self.dy = 0.0
        if points:
            extent = extent_of(points)
            magnitude = max(max(abs(x), abs(y)) for x, y in points)
            if magnitude > 64 * extent:
                self.dx, self.dy = points[0]

    def ring(self, ring):
        return [(x - self.dx, y - self.dy) for x, y in ring]


def polygonal(g):
    """The polygons of a shapely geometry (overlays may add lower-dimension pieces). The pieces of
    an overlay's result do not overlap, so they are gathered, not united again: a second union in
    floating point can lose area where they touch."""
    import shapely
    from shapely.geometry import MultiPolygon, Polygon
    if g.geom_type in ("Polygon", "MultiPolygon"):
        return g
    polygons = [q for p in shapely.get_parts(g) if p.geom_type in ("Polygon", "MultiPolygon")
                for q in shapely.get_parts(p)]
    return MultiPolygon(polygons) if polygons else Polygon()


def evenodd_region(contours):
    """The region inside an odd number of the contours, as a shapely geometry: the symmetric
    difference of the regions that each contour alone holds by parity."""
    import shapely
    from shapely.geometry import LineString, Polygon
    result = Polygon()
    for contour in (c for c in contours if len(c) >= 3):
        faces = shapely.get_parts(shapely.polygonize(shapely.get_parts(
            shapely.union_all([LineString(contour + contour[:1])]))))
        odd = [f for f in faces if winding(f.representative_point().coords[0], contour) % 2]
        result = polygonal(result.symmetric_difference(shapely.union_all(odd) if odd else Polygon()))
    return result


def region(item, shift):
    if item["constructor"] == "from_ring":
        return polygonal(reference_region(shift.ring(item["points"])))
    return evenodd_region([shift.ring(c) for c in item["points"]])


def shape_region(shape, shift):
    """The region of one of our shapes for shapely."""
    import shapely
    from shapely.geometry import MultiPolygon, Polygon
    polygons = [Polygon(shift.ring(e), [shift.ring(h) for h in holes if len(h) >= 3])
                for e, holes in shape.polygons() if len(e) >= 3]
    return polygonal(shapely.make_valid(MultiPolygon(polygons)))


def circle_polygon(cx, cy, radius, n):
    return [(cx + radius * math.cos(k * 6.283185307179586 / n), cy + radius * math.sin(k * 6.283185307179586 / n))
            for k in range(n)]


def cap_arc(k, cx, cy, u0, u1, radius):
    out = []
    for j in range(k + 1):
        a = j * PI / k
        out.append(((math.cos(a) * u0[0] + math.sin(a) * u1[0]) * radius + cx,
                    (math.cos(a) * u0[1] + math.sin(a) * u1[1]) * radius + cy))
    return out


def capsule_polygon(x1, y1, x2, y2, radius, segments=8):
    if radius <= 0:
        return []
    dx, dy = x2 - x1, y2 - y1
    length = math.sqrt(dx * dx + dy * dy)
    n = segments if segments >= 4 else 3
    if length < 1e-12:
        return circle_polygon(x1, y1, radius, n)
    u = (dx / length, dy / length)
    o = (-u[1] * radius, u[0] * radius)
    k = n // 2
    return ([(x1 + o[0], y1 + o[1]), (x2 + o[0], y2 + o[1])]
            + cap_arc(k, x2, y2, (-u[1], u[0]), u, radius)
            + [(x2 - o[0], y2 - o[1]), (x1 - o[0], y1 - o[1])]
            + cap_arc(k, x1, y1, (u[1], -u[0]), (-u[0], -u[1]), radius))


def offset_band(geometry, dist, theta):
    """(low, high): the areas of the true round offsets by dist and by dist cos(theta / 2). The
    library's arcs put their points on the circle (a join within one step by its middle point),
    so its outline lies between those two (each extrapolated from two fine shapely buffers)."""

    def true_area(d):
        a32, a64 = (geometry.buffer(d, quad_segs=q).area for q in (32, 64))
        return a64 + (a64 - a32) / 3

    a, b = true_area(dist), true_area(dist * math.cos(theta / 2))
    return min(a, b), max(a, b)


def offset_theta(dist):
    return min(max(0.35 * abs(dist), 0.25), PI / 4)


def stroke_theta(radius):
    return min(max(0.2 * max(radius, 0.05), PI / 100), PI / 4)


def reference(case, S):
    """{"low", "high", "operands", "length"}: the reference area (a band for offsets and strokes),
    the summed area of the operands and the length of the reference's boundary; or None when an
    operand breaks the exact checks. Operations on shapes are judged on their operands as the
    constructors made them (the constructors are judged on their own); shapely may read rings
    that break the checks otherwise than the library does, so those are not judged."""
    import shapely
    from shapely.geometry import LineString, Point, Polygon
    op, args = case["op"], case.get("args", {})
    shift = Shift(all_points(case.get("a", {})) + all_points(case.get("b", {})) + all_points(args)
                  + [(args[x], args[y]) for x, y in (("cx", "cy"), ("x1", "y1")) if x in args])

    def exact(g, operands=None):
        return {"low": g.area, "high": g.area, "operands": g.area if operands is None else operands,
                "length": g.length}

    def band(low, high, operands, length):
        return {"low": low, "high": high, "operands": operands, "length": length}

    def operand(item):
        shape = build(S, item)
        return None if ring_faults(shape.polygons())[0] else shape_region(shape, shift)

    def polygon(ring):
        return Polygon(shift.ring(ring))

    if op in ("from_ring", "from_contours_evenodd"):
        return exact(region(case["a"], shift))
    if op in ("union", "difference", "xor"):
        ra, rb = operand(case["a"]), operand(case["b"])
        if ra is None or rb is None:
            return None
        if ra.is_empty and rb.is_empty:
            return exact(Polygon())
        xmin, ymin, xmax, ymax = shapely.union_all([ra.envelope, rb.envelope]).bounds
        extent = max(xmax - xmin, ymax - ymin)
        magnitude = max(abs(xmin), abs(ymin), abs(xmax), abs(ymax))
        # A fixed grid far finer than the library's where its steps still count the coordinates
        # exactly; floating point otherwise.
        grid = extent * 2.0 ** -36 if extent > 0 and magnitude <= extent * 2.0 ** 14 else None
        call = {"union": shapely.union, "difference": shapely.difference, "xor": shapely.symmetric_difference}[op]
        return exact(polygonal(call(ra, rb, grid_size=grid)), ra.area + rb.area)
    if op in ("simplify", "scale", "buffer", "halo"):
        ra = operand(case["a"])
        if ra is None:
            return None
    if op == "simplify":
        return exact(ra)
    if op == "scale":
        area = abs(args["sx"] * args["sy"]) * ra.area
        return band(area, area, ra.area, ra.length * max(abs(args["sx"]), abs(args["sy"])))
    if op in ("buffer", "halo"):
        d = args["dist"]
        if op == "halo" and d <= 0:
            return band(0.0, 0.0, ra.area, 0.0)
        low, high = offset_band(ra, d, offset_theta(d))
        return band(low, high, ra.area, ra.length + 2 * PI * abs(d))
    if op == "polyline_buffer":
        pts, r = args["points"], args["radius"]
        if len(pts) < 2 or r <= 0:
            return band(0.0, 0.0, 0.0, 0.0)
        if len(pts) == 2:
            return exact(polygonal(reference_region(shift.ring(capsule_polygon(*pts[0], *pts[1], r)))), 0.0)
        line = LineString(shift.ring(pts)) if len(set(pts)) > 1 else Point(shift.ring(pts)[0])
        low, high = offset_band(line, r, stroke_theta(r))
        return band(low, high, 0.0, 2 * line.length + 2 * PI * r)
    if op == "multipoint_buffer":
        disks = [polygon(circle_polygon(x, y, args["radius"], 8)) for x, y in args["points"]] if args["radius"] > 0 else []
        return exact(shapely.union_all(disks) if disks else Polygon(), sum(d.area for d in disks))
    if op == "annular":
        r, h = args["r"], args["stroke_width"] * 0.5
        if r <= 0 or h <= 0:
            return exact(Polygon())
        outer = polygon(circle_polygon(args["cx"], args["cy"], r + h, 16))
        g = outer.difference(polygon(circle_polygon(args["cx"], args["cy"], r - h, 16))) if r - h > 1e-6 else outer
        return exact(g, outer.area)
    if op == "disk":
        if args["radius"] <= 0:
            return exact(Polygon())
        n = args["segments"] if args["segments"] >= 4 else 3
        return exact(polygon(circle_polygon(args["cx"], args["cy"], args["radius"], n)))
    ring = capsule_polygon(args["x1"], args["y1"], args["x2"], args["y2"], args["radius"])
    return exact(polygonal(reference_region(shift.ring(ring))))


# --- Exact checks of the output rings ---------------------------------------------------------------

def exact_coordinates(values):
    """Every double as an integer over one common power-of-two denominator."""
    ratios = [v.as_integer_ratio() for v in values]
    shift = max(d.bit_length() for _, d in ratios) - 1
    return {v: n << (shift - (d.bit_length() - 1)) for v, (n, d) in zip(values, ratios)}


def meet(a, b, c, d):
    """How segments a-b and c-d (each of positive length) meet: None, ("cross", None),
    ("overlap", None) or ("touch", point)."""
    d1, d2, d3, d4 = orient(c, d, a), orient(c, d, b), orient(a, b, c), orient(a, b, d)
    if d1 == 0 and d2 == 0:
        k = 0 if a[0] != b[0] else 1
        lo = max(min(a[k], b[k]), min(c[k], d[k]))
        hi = min(max(a[k], b[k]), max(c[k], d[k]))
        if lo < hi:
            return "overlap", None
        if lo == hi:
            return "touch", next(p for p in (a, b, c, d) if p[k] == lo)
        return None
    if d1 * d2 < 0 and d3 * d4 < 0:
        return "cross", None
    for flag, (p, q, r) in ((d1, (c, d, a)), (d2, (c, d, b)), (d3, (a, b, c)), (d4, (a, b, d))):
        if flag == 0 and within(p, q, r):
            return "touch", r
    return None


def angle_key(v):
    """An exact key that grows with the direction's angle from +x, counter-clockwise: the
    position of v on the diamond |x| + |y| = 1, from 0 to 4."""
    x, y = v
    if y >= 0:
        return Fraction(y, x + y) if x > 0 else 1 + Fraction(-x, y - x)
    return 2 + Fraction(-y, -x - y) if x < 0 else 3 + Fraction(x, x - y)


def pass_through(directions_a, directions_b):
    """True when ring A (its two directions away from the meeting point) and ring B cross there:
    going round the point, B's directions lie on both sides of A's."""
    keys_a = [angle_key(v) for v in directions_a]
    lo, hi = min(keys_a), max(keys_a)
    sides = set()
    for v in directions_b:
        k = angle_key(v)
        if k in (lo, hi):
            return False  # along an edge of A: a shared edge, counted apart
        sides.add(lo < k < hi)
    return len(sides) == 2


def inside_ring(p, ring):
    """+1 inside, 0 on, -1 outside (exact, integer points)."""
    odd = False
    n = len(ring)
    for i in range(n):
        a, b = ring[i - 1], ring[i]
        if b == p:
            return 0  # a corner (the test below misses one at a peak or a trough of the ring)
        if (a[1] > p[1]) == (b[1] > p[1]):
            if a[1] == p[1] == b[1] and within(a, b, p):
                return 0
            continue
        side = orient(a, b, p)
        if side == 0:
            return 0
        if (side > 0) == (b[1] > a[1]):
            odd = not odd
    return 1 if odd else -1


def edge_pairs(polygons, rings, edges):
    """The pairs (e, f), e < f, of the edges (ring, index) whose boxes meet: through shapely's
    tree when it is installed, else swept along x."""
    if not edges:
        return []
    try:
        import numpy as np
        import shapely
    except ImportError:
        boxes = []
        for r, i in edges:
            a, b = rings[r][i], rings[r][(i + 1) % len(rings[r])]
            boxes.append((min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])))
        pairs, active = [], []
        for e in sorted(range(len(edges)), key=lambda k: boxes[k][0]):
            active = [f for f in active if boxes[f][1] >= boxes[e][0]]
            pairs += [(min(e, f), max(e, f)) for f in active
                      if boxes[f][2] <= boxes[e][3] and boxes[e][2] <= boxes[f][3]]
            active.append(e)
        return pairs
    doubles = [[p for p in ([ext] + holes)] for ext, holes in polygons]
    flat = [ring for rings_of in doubles for ring in rings_of]
    coords = np.array([[flat[r][i], flat[r][(i + 1) % len(flat[r])]] for r, i in edges], dtype=float)
    lines = shapely.linestrings(coords)
    left, right = shapely.STRtree(lines).query(lines)
    return [(e, f) for e, f in zip(left.tolist(), right.tolist()) if e < f]


def ring_faults(polygons):
    """(faults, contacts, area): the exact faults of the output (a set of texts), for every pair
    of rings of one polygon that meet at single points those points, and the exact area of the
    rings (the shoelace sum of all rings, rounded once)."""
    faults = set()
    values = {v for exterior, holes in polygons for ring in [exterior] + holes for p in ring for v in p}
    if not values:
        return ({"short ring"} if polygons else set()), {}, 0.0
    if any(not math.isfinite(v) for v in values):
        return {"coordinate not finite"}, {}, math.nan
    exact = exact_coordinates(sorted(values))
    total_twice = 0
    rings, roles = [], []  # roles: (polygon, index in polygon)
    for k, (exterior, holes) in enumerate(polygons):
        for j, ring in enumerate([exterior] + holes):
            rings.append([(exact[x], exact[y]) for x, y in ring])
            roles.append((k, j))
    for ring, (_, j) in zip(rings, roles):
        n = len(ring)
        if n < 3:
            faults.add("short ring")
            continue
        twice = sum(ring[i - 1][0] * ring[i][1] - ring[i][0] * ring[i - 1][1] for i in range(n))
        total_twice += twice
        for i in range(n):
            a, b, c = ring[i - 1], ring[i], ring[(i + 1) % n]
            if a == b:
                faults.add("repeated point")
            elif b != c and orient(a, b, c) == 0:
                faults.add("collinear point")
        if twice == 0:
            faults.add("ring without area")
        elif (twice > 0) != (j == 0):
            faults.add("exterior clockwise" if j == 0 else "hole counter-clockwise")
    # Edges of positive length, and the pairs whose boxes meet.
    edges = []
    for r, ring in enumerate(rings):
        n = len(ring)
        if n < 3:
            continue
        for i in range(n):
            if ring[i] != ring[(i + 1) % n]:
                edges.append((r, i))
    pairs = edge_pairs(polygons, rings, edges)
    contacts = {}  # (ring, ring) -> {point: (directions of the first, of the second)}
    vertex_index = [None] * len(rings)

    def directions(r, i, p):
        """The two directions of ring r away from p, which lies on its edge i."""
        ring = rings[r]
        n = len(ring)
        if vertex_index[r] is None:
            vertex_index[r] = {q: k for k, q in enumerate(ring)}
        k = vertex_index[r].get(p)
        if k is not None:
            before, after = ring[k - 1], ring[(k + 1) % n]
        else:
            before, after = ring[i], ring[(i + 1) % n]
        return [(before[0] - p[0], before[1] - p[1]), (after[0] - p[0], after[1] - p[1])]

    for e, f in pairs:
        (r, i), (s, j) = edges[e], edges[f]
        ring_r, ring_s = rings[r], rings[s]
        nr, ns = len(ring_r), len(ring_s)
        if r == s and ((i + 1) % nr == j or (j + 1) % nr == i):
            continue  # neighbours on one ring (folds are collinear points)
        found = meet(ring_r[i], ring_r[(i + 1) % nr], ring_s[j], ring_s[(j + 1) % ns])
        if found is None:
            continue
        kind, point = found
        if r == s:
            faults.add("ring crosses itself" if kind == "cross" else "ring touches itself")
            continue
        (pr, jr), (ps, js) = roles[r], roles[s]
        if pr != ps:
            label = "rings of different polygons"
        elif jr == 0 or js == 0:
            label = "hole and its exterior"
        else:
            label = "two holes"
        if kind == "overlap":
            faults.add(f"shared edge: {label}")
        elif kind == "cross":
            faults.add(f"rings cross: {label}")
        else:
            key = (r, s)
            if point not in contacts.setdefault(key, {}):
                contacts[key][point] = (directions(r, i, point), directions(s, j, point))
    area = ring_area(total_twice, exact, values)
    if any(f.startswith("ring ") for f in faults):
        return faults, contacts, area  # meeting points are not told apart on rings that touch themselves
    for (r, s), points in contacts.items():
        for da, db in points.values():
            if pass_through(da, db):
                (pr, jr), (ps, js) = roles[r], roles[s]
                label = ("rings of different polygons" if pr != ps
                         else "hole and its exterior" if 0 in (jr, js) else "two holes")
                faults.add(f"rings cross: {label}")
    # Containment: with no crossing, one corner off the other ring tells which side a ring is on.
    by_polygon = {}
    for r, (k, j) in enumerate(roles):
        if len(rings[r]) >= 3:
            by_polygon.setdefault(k, []).append(r)

    def side_of(r, s):
        for p in rings[r]:
            where = inside_ring(p, rings[s])
            if where:
                return where
        # Every corner on the other ring: the middle of an edge tells (at twice the size).
        doubled = [(2 * x, 2 * y) for x, y in rings[s]]
        ring = rings[r]
        for a, b in zip(ring, ring[1:] + ring[:1]):
            where = inside_ring((a[0] + b[0], a[1] + b[1]), doubled)
            if where:
                return where
        return 0

    for k, members in by_polygon.items():
        if roles[members[0]][1] != 0:
            continue
        exterior = members[0]
        holes = members[1:]
        for h in holes:
            if side_of(h, exterior) < 0:
                faults.add("hole outside its exterior")
        if len(holes) > 1:
            boxes = {h: box(rings[h]) for h in holes}
            for x in range(len(holes)):
                for y in range(x + 1, len(holes)):
                    g, h = holes[x], holes[y]
                    if boxes_meet(boxes[g], boxes[h]) and (side_of(g, h) > 0 or side_of(h, g) > 0):
                        faults.add("hole inside another hole")
    exteriors = [members for k, members in sorted(by_polygon.items()) if roles[members[0]][1] == 0]
    if len(exteriors) > 1:
        boxes = [box(rings[m[0]]) for m in exteriors]
        order = sorted(range(len(exteriors)), key=lambda t: boxes[t][0])
        for x, a in enumerate(order):
            for b in order[x + 1:]:
                if boxes[b][0] > boxes[a][2]:
                    break
                if not boxes_meet(boxes[a], boxes[b]):
                    continue
                for one, other in ((exteriors[a], exteriors[b]), (exteriors[b], exteriors[a])):
                    if side_of(one[0], other[0]) > 0 and not any(side_of(one[0], h) > 0 for h in other[1:]):
                        faults.add("polygons overlap")
    return faults, contacts, area


def ring_area(total_twice, exact, values):
    """|total_twice| / 2 in the doubles' units (the integers carry a common power-of-two scale)."""
    for v in values:
        if v != 0:
            return float(abs(Fraction(total_twice) / 2 * (Fraction(v) / exact[v]) ** 2))
    return 0.0


def box(ring):
    xs, ys = [p[0] for p in ring], [p[1] for p in ring]
    return min(xs), min(ys), max(xs), max(ys)


def boxes_meet(a, b):
    return not (a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1])


def allowed_reason(polygons, contacts):
    """Why an output without exact faults that shapely calls invalid may be so: its rings meet at
    single points that cut the interior apart."""
    roles = [(k, j) for k, (exterior, holes) in enumerate(polygons) for j in range(1 + len(holes))]
    hole_exterior = hole_hole = False
    for (r, s), points in contacts.items():
        (pr, jr), (ps, js) = roles[r], roles[s]
        if pr != ps or len(points) < 2:
            continue
        if jr == 0 or js == 0:
            hole_exterior = True
        else:
            hole_hole = True
    if hole_exterior:
        return ALLOWED[0]
    if hole_hole:
        return ALLOWED[1]
    return ALLOWED[2]


def perimeter(polygons):
    return sum(math.dist(ring[i - 1], ring[i]) for exterior, holes in polygons for ring in [exterior] + holes
               for i in range(len(ring)))


def judge(case):
    """{"faults": [...], "allowed": text or None, ...} of one case."""
    from morvik._native import Shape
    import shapely
    from shapely.geometry import MultiPolygon, Polygon
    verdict = {"faults": [], "allowed": None}
    try:
        result = run(Shape, case)
    except Exception as e:  # noqa: BLE001 - an error on finite input is a fault
        verdict["faults"].append(f"error: {type(e).__name__}: {str(e).split(':')[0]}")
        return verdict
    polygons = result.polygons()
    verdict["polygons"] = polygons
    faults, contacts, rings_area = ring_faults(polygons)
    low = None
    try:
        ref = reference(case, Shape)
        if ref is None:
            faults.add(NOT_JUDGED)
        else:
            low, high, operands_area = ref["low"], ref["high"], ref["operands"]
    except Exception as e:  # noqa: BLE001 - shapely could not make the reference
        faults.add("shapely could not make the reference")
        verdict["reference"] = f"{type(e).__name__}: {e}"
    property_area = result.area
    verdict["area"] = [property_area, rings_area]
    if math.isfinite(rings_area):
        # The property is the rings' exact area rounded once: equal to rings_area (which is
        # rounded once from fractions), or at worst 1 ulp from it.
        verdict["area_ulps"] = 0 if property_area == rings_area else (
            1 if abs(property_area - rings_area) <= math.ulp(rings_area) else 2)
        if verdict["area_ulps"] == 1:
            faults.add(AREA_ONE_ULP)
        elif verdict["area_ulps"] == 2:
            faults.add("area property differs from its rings")
    if low is not None and math.isfinite(rings_area):
        # The operation's working box: its operands and its result (a moved or scaled shape is
        # worked on where it lands, so there only the result counts).
        pts = [p for exterior, holes in polygons for ring in [exterior] + holes for p in ring]
        args = case.get("args", {})
        if case["op"] == "simplify":
            pts += [(x + args["dx"], y + args["dy"]) for x, y in all_points(case["a"])]
        elif case["op"] == "scale":
            pts += [((x - args["ox"]) * args["sx"] + args["ox"], (y - args["oy"]) * args["sy"] + args["oy"])
                    for x, y in all_points(case["a"])]
        else:
            pts += all_points(case.get("a", {})) + all_points(case.get("b", {})) + all_points(args)
            # The centres and ends of the simple figures (their rings round at their place).
            pts += [(args[x], args[y]) for x, y in (("cx", "cy"), ("x1", "y1"), ("x2", "y2")) if x in args]
        extent = extent_of(pts) if pts else 0.0
        magnitude = max(max(abs(p[0]), abs(p[1])) for p in pts) if pts else 0.0
        off = max(low - rings_area, rings_area - high, 0.0)
        tolerance = TOLERANCE * max(operands_area, high, 1e-300)
        length = max(perimeter(polygons), ref["length"])
        rounding = 2 * length * (extent * 2.0 ** -29 + 4 * math.ulp(magnitude))
        verdict["area"] += [low, high]
        if off > tolerance + rounding:
            faults.add("wrong area")
        elif off > tolerance:
            faults.add(ROUNDING_ONLY)
    if "short ring" not in faults and "coordinate not finite" not in faults and polygons:
        try:
            shape = MultiPolygon([Polygon(exterior, holes) for exterior, holes in polygons])
            if not shape.is_valid:
                reason = shapely.is_valid_reason(shape).split("[")[0].strip()
                real = {f for f in faults if "area" not in f}
                if not real and reason == "Interior is disconnected":
                    verdict["allowed"] = allowed_reason(polygons, contacts)
                else:
                    faults.add(f"shapely invalid: {reason}")
        except Exception as e:  # noqa: BLE001
            faults.add(f"shapely could not read the output: {type(e).__name__}")
    verdict["faults"] = sorted(faults)
    return verdict


def judge_index(args):
    seed, index, family = args
    case = draw(seed, index, family)
    try:
        verdict = judge(case)
    except Exception as e:  # noqa: BLE001 - reported, so that one case does not stop the run
        verdict = {"faults": [f"check failed: {type(e).__name__}: {e}"], "allowed": None}
    verdict.pop("polygons", None)
    return index, case["op"], verdict


# --- Main -----------------------------------------------------------------------------------------------

def run_family(args, family, count):
    """Judges `count` cases of the family (None: the random operations) and prints their counts;
    the number of results with a fault."""
    print(f"--- {family or 'random operations'}: {count} cases")
    keep = set(args.ops.split(",")) if args.ops else None
    indices = [(args.seed, i, family) for i in range(count)]
    counts, allowed, totals, shown = {}, {}, dict.fromkeys(OPS, 0), {}
    bad = dict.fromkeys(OPS, 0)
    area_equal = dict.fromkeys(OPS, 0)
    start = time.time()
    from concurrent.futures import ProcessPoolExecutor
    with ProcessPoolExecutor(args.jobs) as pool:
        for index, op, verdict in pool.map(judge_index, indices, chunksize=100):
            if keep and op not in keep:
                continue
            totals[op] += 1
            real = [f for f in verdict["faults"] if f not in INFO]
            bad[op] += bool(real)
            area_equal[op] += verdict.get("area_ulps") == 0
            for fault in verdict["faults"]:
                counts.setdefault(fault, dict.fromkeys(OPS, 0))[op] += 1
                if shown.get(fault, 0) < args.show:
                    shown[fault] = shown.get(fault, 0) + 1
                    print(f"  case {index} ({op}): {fault}; area {verdict.get('area')}")
            if verdict["allowed"]:
                allowed.setdefault(verdict["allowed"], dict.fromkeys(OPS, 0))[op] += 1
            if args.out and (verdict["faults"] or verdict["allowed"]):
                with open(args.out, "a") as out:
                    out.write(json.dumps({"index": index, "family": family, "case": draw(args.seed, index, family),
                                          "verdict": verdict}) + "\n")
    ops = [op for op in OPS if totals[op]]
    width = max([len(f) for f in list(counts) + list(allowed)] + [45])
    print(f"counts per fault and operation ({time.time() - start:.0f} s)")
    header = f"{'':<{width}}" + "".join(f"{SHORT[op]:>9}" for op in ops) + f"{'all':>9}"
    print(header)

    def row(label, values):
        print(f"{label:<{width}}" + "".join(f"{values[op]:>9}" for op in ops) + f"{sum(values[op] for op in ops):>9}")

    row("operations", totals)
    row("results with a fault", bad)
    row("area property equal to its rings' exact area", area_equal)
    for fault in sorted(counts):
        row(fault, counts[fault])
    print("allowed: shapely calls them invalid only because rings meet at single points")
    for reason in ALLOWED:
        if reason in allowed:
            row(reason, allowed[reason])
    return sum(bad.values())


def main(argv):
    parser = argparse.ArgumentParser(prog="shape_validity.py", description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=100000)
    parser.add_argument("--seed", default="1")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--ops", default="", help="comma-separated operations to keep (others are skipped)")
    parser.add_argument("--show", type=int, default=2, help="failing cases printed per fault")
    parser.add_argument("--out", help="write every failing case (with its operands) as JSON lines")
    parser.add_argument("--case", type=int, help="run one case and print it in detail")
    parser.add_argument("--family", choices=["thin", "far"], help="the family of --case")
    parser.add_argument("--families", type=int, default=1, help="0: only the random operations")
    parser.add_argument("--far-count", type=int, default=10000, help="cases of the far family")
    args = parser.parse_args(argv)
    try:
        import shapely
    except ImportError:
        print("shapely is not installed (scripts/install-bench-deps)")
        return 2
    import morvik._native
    if args.case is not None:
        case = draw(args.seed, args.case, args.family)
        verdict = judge(case)
        print(json.dumps({"case": case, "verdict": verdict}, indent=1))
        return 0
    print(f"morvik from {os.path.dirname(morvik._native.__file__)}, shapely {shapely.__version__}, "
          f"{args.count} operations, seed {args.seed!r}")
    if args.out:
        open(args.out, "w").close()
    bad = 0
    if args.families:
        bad += run_family(args, "thin", len(thin_cases()))
        bad += run_family(args, "far", args.far_count)
    bad += run_family(args, None, args.count)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
