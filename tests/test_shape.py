"""The Shape class: class contract, edge cases of the geometry, and properties of the overlays."""

import copy
import json
import math
import os
import pickle
import subprocess
import sys
import weakref
from fractions import Fraction

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from morvik._native import Shape

# The exact ring geometry of the random-overlay check in bench/ (the same faults, judged the same).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from shape_overlays import distance_to_ring, inside_or_on, signed_area  # noqa: E402
from shape_validity import ring_faults  # noqa: E402

NAN = float("nan")
INF = float("inf")


def square(x0, y0, size, ccw=True):
    ring = [(x0, y0), (x0 + size, y0), (x0 + size, y0 + size), (x0, y0 + size)]
    return ring if ccw else ring[::-1]


def guarantee_faults(shape):
    """What breaks the guarantees of a library result, checked exactly on its doubles: a ring that
    crosses or touches itself, rings that share a stretch of an edge or cross, polygons that
    overlap, holes outside their exterior, and the output contract."""
    return sorted(ring_faults(shape.polygons())[0])


def assert_library_output(shape, extent=None):
    """Every guarantee of a library result (see guarantee_faults), and more loosely: exteriors
    counter-clockwise, holes clockwise and inside their exterior (or beyond it by at most two steps
    of the library's grid, which has 2^30 steps across `extent`, by default the shape's own
    extent), >= 3 points, no repeated or collinear point."""
    assert guarantee_faults(shape) == []
    if extent is None and shape.bounds is not None:
        xmin, ymin, xmax, ymax = shape.bounds
        extent = max(xmax - xmin, ymax - ymin)
    for exterior, holes in shape.polygons():
        for index, ring in enumerate([exterior] + holes):
            assert len(ring) >= 3
            assert len(set(ring)) == len(ring)
            area = signed_area(ring)
            assert area > 0 if index == 0 else area < 0
            n = len(ring)
            for i in range(n):
                a, b, c = ring[i - 1], ring[i], ring[(i + 1) % n]
                assert a != b
                cross = ((Fraction(b[0]) - Fraction(a[0])) * (Fraction(c[1]) - Fraction(b[1]))
                         - (Fraction(b[1]) - Fraction(a[1])) * (Fraction(c[0]) - Fraction(b[0])))
                assert cross != 0
            if index > 0:
                corners = set(exterior)
                for p in ring:
                    if p not in corners and not inside_or_on(p, exterior):
                        assert distance_to_ring(p, exterior) <= extent * 2.0 ** -29


def holed_square():
    return Shape.from_contours_evenodd([square(0, 0, 10), square(4, 4, 2)])


def raises_abort(call, prefix):
    with pytest.raises(BaseException) as info:
        call()
    assert not isinstance(info.value, Exception)
    assert str(info.value).startswith(prefix)


# --- The class ---------------------------------------------------------------------------------

def test_class_attributes():
    assert Shape.__name__ == "Shape"
    assert Shape.__qualname__ == "Shape"
    assert Shape.__module__ == "builtins"
    assert repr(Shape) == "<class 'Shape'>"
    assert Shape.__doc__ == "Multipolygon geometry (Shapely stand-in)."
    assert Shape.__bases__ == (object,)
    assert repr(Shape.empty()).startswith("<Shape object at ")


def test_import_raises_no_warning():
    subprocess.run([sys.executable, "-W", "error", "-c", "import morvik._native"], check=True)


def test_no_constructor():
    for args, kwargs in [((), {}), ((1, 2), {}), ((), {"ring": []})]:
        with pytest.raises(TypeError, match="^No constructor defined for Shape$"):
            Shape(*args, **kwargs)


def test_no_subclass_no_attributes_no_weakref_no_pickle():
    s = Shape.disk(0, 0, 1)
    with pytest.raises(TypeError):
        type("Sub", (Shape,), {})
    with pytest.raises(AttributeError):
        s.area = 1
    with pytest.raises(AttributeError):
        s.extra = 1
    assert not hasattr(s, "__dict__")
    for refuse in (weakref.ref, pickle.dumps, copy.copy, copy.deepcopy):
        with pytest.raises(TypeError):
            refuse(s)


def test_identity_equality_and_hash():
    s = Shape.disk(0, 0, 1)
    assert s == s
    assert Shape.empty() != Shape.empty()
    assert hash(s) == hash(s)
    with pytest.raises(TypeError):
        s < s  # noqa: B015


@pytest.mark.parametrize("name", ["is_empty", "area", "bounds", "centroid", "has_holes", "point_count"])
def test_properties_are_read_only_with_empty_docstrings(name):
    descriptor = Shape.__dict__[name]
    assert descriptor.__doc__ == ""
    with pytest.raises(AttributeError):
        setattr(Shape.disk(0, 0, 1), name, 0)


def test_static_constructors_work_on_instances():
    assert Shape.empty().disk(0, 0, 1).point_count == 12
    assert not Shape.disk(0, 0, 1).empty()


def test_empty_shape():
    e = Shape.empty()
    assert not e
    assert e.is_empty is True
    assert e.area == 0.0
    assert e.bounds is None and e.centroid is None
    assert e.point_count == 0 and e.has_holes is False
    assert e.polygons() == [] and e.to_svg_d() == ""
    assert e.contains(0, 0) is False
    assert e.horizontal_span_at(0) == 0.0


# --- Arguments ---------------------------------------------------------------------------------

@pytest.mark.parametrize("call, exc, text", [
    (lambda: Shape.disk(0, 0, 10, quad_segs=-1), OverflowError, None),
    (lambda: Shape.disk(0, 0, 10, quad_segs=2**32), OverflowError, None),
    (lambda: Shape.disk(0, 0, 10, quad_segs=None), TypeError, "argument 'quad_segs'"),
    (lambda: Shape.disk(0, 0, 10, 4.0), TypeError, "argument 'quad_segs'"),
    (lambda: Shape.from_ring([[0, 0], [1, 0], [0, 1]]), TypeError, "argument 'ring'"),
    (lambda: Shape.from_ring([(0, 0, 0)]), ValueError,
     "expected tuple of length 2, but got tuple of length 3"),
    (lambda: Shape.from_ring("abc"), TypeError, "argument 'ring'"),
    (lambda: Shape.disk(0, 0, 1).union(5), TypeError,
     "argument 'other': 'int' object cannot be converted to 'Shape'"),
    (lambda: Shape.disk(0, 0, 1).xor(None), TypeError,
     "argument 'other': 'NoneType' object cannot be converted to 'Shape'"),
    (lambda: Shape.disk(0, 0, 1).scale(1, 1, None), TypeError, "argument 'ox'"),
    (lambda: Shape.disk(0, 0, 1).scale(1), TypeError,
     "Shape.scale() missing 1 required positional argument: 'sy'"),
    (lambda: Shape.disk(0, 0, 1).buffer(1, 2), TypeError,
     "Shape.buffer() takes 1 positional arguments but 2 were given"),
    (lambda: Shape.capsule(0, 0, 1, 1, rad=1), TypeError,
     "Shape.capsule() got an unexpected keyword argument 'rad'"),
    (lambda: Shape.empty(1), TypeError, None),
    (lambda: Shape.disk(0, 0, 1).polygons(x=1), TypeError, None),
])
def test_argument_errors(call, exc, text):
    with pytest.raises(exc) as info:
        call()
    assert type(info.value) is exc
    if text is not None:
        assert str(info.value).startswith(text)


def test_keywords_and_defaults():
    s = Shape.from_ring(square(1, 1, 2))
    assert s.scale(sx=2, sy=2).bounds == (2.0, 2.0, 6.0, 6.0)
    assert s.scale(2, 2, ox=1.0, oy=1.0).bounds == (1.0, 1.0, 5.0, 5.0)
    assert Shape.disk(cx=0, cy=0, radius=10, quad_segs=4).point_count == 4
    assert s.union(other=s).area == 4.0


@pytest.mark.parametrize("call, prefix", [
    (lambda: Shape.disk(0, 0, NAN), "Invalid adapter bounds"),
    (lambda: Shape.disk(INF, 0, 1), "Invalid adapter bounds"),
    (lambda: Shape.from_ring([(0, 0), (1e151, 0), (0, 1)]), "Invalid adapter bounds"),
    (lambda: Shape.capsule(0, 0, NAN, 0, 1), "Invalid adapter bounds"),
    (lambda: Shape.annular(0, 0, INF, 1), "Invalid adapter bounds"),
    (lambda: Shape.multipoint_buffer([(0, 0), (NAN, 1)], 1), "Invalid adapter bounds"),
    (lambda: Shape.disk(0, 0, 1).scale(INF, 1), "Invalid adapter bounds"),
    (lambda: Shape.disk(0, 0, 1).translate(NAN, 0).simplify(), "Invalid adapter bounds"),
    (lambda: Shape.disk(0, 0, 1).union(Shape.disk(0, 0, 1).translate(0, INF)), "Invalid adapter bounds"),
    (lambda: Shape.disk(0, 0, 1).buffer(NAN), "Invalid offset bounds"),
    (lambda: Shape.disk(0, 0, 1).buffer(-INF), "Invalid offset bounds"),
    (lambda: Shape.disk(0, 0, 1).halo(INF), "Invalid offset bounds"),
    (lambda: Shape.polyline_buffer([(0, 0), (1, 0), (2, 1)], NAN), "Invalid offset bounds"),
    (lambda: Shape.polyline_buffer([(0, 0), (1, 0), (INF, 1)], 1), "Invalid offset bounds"),
    (lambda: Shape.from_contours_evenodd([[(0, 0), (INF, INF), (0, 1)]]).horizontal_span_at(0.5), ""),
])
def test_non_finite_input_ends_in_the_abort_exception(call, prefix):
    raises_abort(call, prefix)


def test_non_finite_input_that_never_reaches_the_library():
    s = Shape.disk(0, 0, 1)
    assert s.contains(NAN, 0) is False
    assert s.translate(INF, 0).point_count == 12
    assert Shape.empty().buffer(NAN).is_empty
    assert s.buffer(1e-16).point_count == 12


# --- Geometry edge cases -------------------------------------------------------------------------

def test_union_and_difference_with_empty():
    raw = Shape.from_ring(square(0, 0, 1))
    e = Shape.empty()
    assert e.union(raw).polygons() == raw.polygons()
    assert raw.union(e).polygons() == raw.polygons()
    assert e.difference(raw).is_empty
    assert raw.difference(e).polygons() == raw.polygons()
    assert e.xor(e).is_empty
    r = raw.union(raw)
    assert r is not raw and r.area == 1.0


@pytest.mark.parametrize("make, polygons, holes, points, area", [
    (lambda: Shape.from_ring([(0, 0), (1, 0)]), 0, 0, 0, 0.0),
    (lambda: Shape.from_ring([(0, 0), (2, 2), (2, 0), (0, 2)]), 2, 0, 6, 2.0),
    (lambda: Shape.from_contours_evenodd([square(0, 0, 10), [(20, 20), (21, 21)], square(4, 4, 2)]),
     1, 1, 8, 96.0),
    (lambda: Shape.disk(0, 0, 10), 1, 0, 12, None),
    (lambda: Shape.disk(0, 0, 10, quad_segs=4), 1, 0, 4, 200.0),
    (lambda: Shape.disk(0, 0, 10, 0), 1, 0, 3, None),
    (lambda: Shape.disk(0, 0, 10, 2), 1, 0, 3, None),
    (lambda: Shape.disk(0, 0, 0), 0, 0, 0, 0.0),
    (lambda: Shape.capsule(5, 5, 5, 5, 1), 1, 0, 8, None),
    (lambda: Shape.capsule(0, 0, 1, 0, 0), 0, 0, 0, 0.0),
    (lambda: Shape.annular(0, 0, 10, 2), 1, 1, 32, None),
    (lambda: Shape.annular(0, 0, 1, 2), 1, 0, 16, None),
    (lambda: Shape.polyline_buffer([(0, 0)], 1), 0, 0, 0, 0.0),
    (lambda: Shape.polyline_buffer([(1, 1), (1, 1)], 1), 1, 0, 8, None),
    (lambda: Shape.multipoint_buffer([], 1), 0, 0, 0, 0.0),
    (lambda: Shape.multipoint_buffer([(0, 0), (10, 0)], 1), 2, 0, 16, None),
    (lambda: Shape.disk(0, 0, 1).halo(0), 0, 0, 0, 0.0),
    (lambda: Shape.disk(0, 0, 1).halo(-1), 0, 0, 0, 0.0),
    (lambda: Shape.from_ring(square(0, 0, 2)).scale(0, 1), 0, 0, 0, 0.0),
    (lambda: Shape.from_ring(square(0, 0, 10)).buffer(-1), 1, 0, 4, 64.0),
])
def test_constructed_shapes(make, polygons, holes, points, area):
    s = make()
    assert len(s.polygons()) == polygons
    assert sum(len(h) for _, h in s.polygons()) == holes
    assert s.point_count == points
    assert bool(s) == (polygons > 0)
    if area is not None:
        assert s.area == area
    assert_library_output(s)


def test_annular_areas():
    def ngon(n, r):
        return 0.5 * n * r * r * math.sin(2 * math.pi / n)
    assert Shape.annular(0, 0, 10, 2).area == pytest.approx(ngon(16, 11) - ngon(16, 9), rel=1e-7)
    assert Shape.annular(0, 0, 1, 2).area == pytest.approx(ngon(16, 2), rel=1e-7)


def test_tiny_distances_keep_the_operand():
    raw = Shape.from_ring(square(0, 0, 2, ccw=False))
    assert raw.buffer(1e-16).polygons() == raw.polygons()
    halo = raw.halo(1e-16)
    assert halo.polygons() == raw.simplify().polygons()
    assert_library_output(halo)


def test_polyline_buffer_of_collinear_points_is_a_stadium():
    s = Shape.polyline_buffer([(0, 0), (5, 0), (10, 0)], 1)
    assert len(s.polygons()) == 1 and not s.has_holes
    xmin, ymin, xmax, ymax = s.bounds
    assert (xmin, xmax) == (pytest.approx(-1, abs=0.005), pytest.approx(11, abs=0.005))
    assert (ymin, ymax) == (pytest.approx(-1), pytest.approx(1))
    assert s.area == pytest.approx(20 + math.pi, abs=0.05)


def test_scale_mirrors_and_keeps_orientation():
    s = Shape.from_ring(square(1, 0, 2)).scale(-1, 1)
    assert s.bounds == (-3.0, 0.0, -1.0, 2.0)
    assert_library_output(s)


def test_transforms_return_new_instances():
    s = Shape.from_ring(square(0, 0, 1))
    t = s.translate(1, 2)
    assert t is not s
    assert s.bounds == (0.0, 0.0, 1.0, 1.0)
    assert t.bounds == (1.0, 2.0, 2.0, 3.0)
    assert s.simplify() is not s


@pytest.mark.parametrize("make, y, span", [
    (lambda: Shape.from_ring(square(0, 0, 10)), 5.0, 10.0),
    (lambda: Shape.from_ring(square(0, 0, 10)), 0.0, 10.0),
    (holed_square, 5.0, 4.0),
    (lambda: Shape.from_ring([(0, 0), (2, 1), (-2, 1)]), 0.0, 0.0),
    (lambda: Shape.from_ring(square(0, 0, 10)), -1.0, 0.0),
])
def test_horizontal_span_at(make, y, span):
    assert make().horizontal_span_at(y) == span


def test_measures():
    l_shape = Shape.from_ring([(0, 0), (4, 0), (4, 1), (1, 1), (1, 3), (0, 3)])
    assert l_shape.centroid == (2.0, 1.5)
    assert holed_square().area == 96.0
    assert holed_square().has_holes
    assert not holed_square().contains(5, 5)
    assert holed_square().contains(1, 1)
    two = Shape.from_contours_evenodd([square(0, 0, 1), square(5, 0, 1)])
    assert two.contains(5.5, 0.5)
    assert Shape.disk(0, 0, 1).contains(0, 0)


def test_svg_output():
    s = Shape.from_contours_evenodd([square(0, 0, 10), square(4, 4, 2)])
    d = s.to_svg_d()
    assert d.count("M ") == 2 and d.count(" Z") == 2
    assert "10.00" in d and "e" not in d
    exterior, holes = s.polygons()[0]
    assert len(exterior) == 4 and len(holes) == 1
    assert all(isinstance(p, tuple) and len(p) == 2 for p in exterior)


# --- Properties of the overlays ----------------------------------------------------------------

coordinate = st.floats(-100, 100, allow_nan=False, allow_infinity=False)


@st.composite
def star_polygons(draw):
    """A simple polygon: vertices at increasing angles round a centre, random radii."""
    cx, cy = draw(coordinate), draw(coordinate)
    n = draw(st.integers(3, 12))
    cuts = sorted(draw(st.lists(st.floats(0, 1, exclude_max=True), min_size=n, max_size=n, unique=True)))
    radii = draw(st.lists(st.floats(1, 60), min_size=n, max_size=n))
    ring = [(cx + r * math.cos(2 * math.pi * t), cy + r * math.sin(2 * math.pi * t))
            for t, r in zip(cuts, radii)]
    return Shape.from_ring(ring)


@st.composite
def disks(draw):
    return Shape.disk(draw(coordinate), draw(coordinate), draw(st.floats(0.5, 60)),
                      draw(st.integers(3, 40)))


shapes = st.one_of(star_polygons(), disks())
PROPERTY_SETTINGS = settings(max_examples=40, deadline=None,
                             suppress_health_check=[HealthCheck.too_slow])


def close(a, b, scale):
    return abs(a - b) <= 1e-6 * max(scale, 1.0)


def joint_extent(a, b):
    boxes = [s.bounds for s in (a, b) if s.bounds is not None]
    if not boxes:
        return 0.0
    return max(max(box[2] for box in boxes) - min(box[0] for box in boxes),
               max(box[3] for box in boxes) - min(box[1] for box in boxes))


def assert_overlays_add_up(a, b, rounding=False):
    """The union holds a and what b adds, the symmetric difference both differences, and every
    result is in output form. With `rounding`, the areas may also differ by what the library's
    rounding to its grid can move them: half a grid step (2^30 steps across both operands) along
    the boundaries of two results, which counts for long, thin shapes."""
    scale = a.area + b.area
    union, a_minus_b, b_minus_a, xor = a.union(b), a.difference(b), b.difference(a), a.xor(b)
    for result in (union, a_minus_b, b_minus_a, xor):
        assert_library_output(result, joint_extent(a, b))
    slack = (perimeter(a) + perimeter(b)) * joint_extent(a, b) * 2.0 ** -29 if rounding else 0.0
    assert abs(union.area - (a.area + b_minus_a.area)) <= 1e-6 * max(scale, 1.0) + slack
    assert abs(xor.area - (a_minus_b.area + b_minus_a.area)) <= 1e-6 * max(scale, 1.0) + slack


@PROPERTY_SETTINGS
@given(shapes, shapes)
def test_overlay_areas_add_up(a, b):
    assert_overlays_add_up(a, b)


# Two outlines that share vertices, one of them pinched at a point: the overlay's plain run folds
# the part of the xor that only touches the rest into it turned the wrong way round.
SHARED_VERTEX_PAIR = (
    [(0.9238795340061188, 0.3826834335923195), (1.4142135605216026, 1.4142135605216026), (0.0, 1.0),
     (-0.7653668634593487, 1.8477590642869473), (-0.9427934736013412, 1.7638425305485725), (-1.0, 0.0),
     (1.0, 0.0)],
    [(0.9432510361075401, 0.28529631718993187), (0.9238795340061188, 0.3826834335923195),
     (0.7071067802608013, 0.7071067802608013), (0.06693802401423454, 0.9722733609378338),
     (-0.07645345479249954, 1.0846837162971497), (-0.7653668634593487, 1.8477590642869473),
     (-0.9427934736013412, 1.7638425305485725), (-0.07645345479249954, 1.0846837162971497), (0.0, 1.0),
     (0.06693802401423454, 0.9722733609378338), (0.9432510361075401, 0.28529631718993187), (1.0, 0.0),
     (2.771638598293066, -1.1480502970516682)],
)


@pytest.mark.parametrize("a, b", [SHARED_VERTEX_PAIR, SHARED_VERTEX_PAIR[::-1]])
def test_overlay_areas_add_up_on_shared_vertices(a, b):
    assert_overlays_add_up(Shape.from_ring(a), Shape.from_ring(b))


def around_their_mean(points):
    """The points as a ring in order of angle round their mean."""
    cx = sum(x for x, _ in points) / len(points)
    cy = sum(y for _, y in points) / len(points)
    return sorted(points, key=lambda p: (math.atan2(p[1] - cy, p[0] - cx), math.hypot(p[0] - cx, p[1] - cy)))


@st.composite
def meeting_rings(draw):
    """Two rings whose corners meet: b takes some of a's corners and puts others on a's edges
    (k/m of the way along), with integer corners on a small grid or float ones. Rings in order of
    angle round their mean are mostly simple; the others cross themselves, which is valid input
    too."""
    if draw(st.booleans()):
        size = draw(st.sampled_from([4, 8, 12, 20]))
        corner = st.tuples(st.integers(0, size), st.integers(0, size)).map(lambda p: (float(p[0]), float(p[1])))
    else:
        corner = st.tuples(coordinate, coordinate)
    a = around_their_mean(draw(st.lists(corner, min_size=3, max_size=8, unique=True)))
    shared = draw(st.lists(st.sampled_from(a), max_size=3, unique=True))
    on_edges = []
    for _ in range(draw(st.integers(0 if shared else 1, 3))):
        i = draw(st.integers(0, len(a) - 1))
        m = draw(st.integers(2, 4))
        k = draw(st.integers(1, m - 1))
        (px, py), (qx, qy) = a[i], a[(i + 1) % len(a)]
        on_edges.append((px + (qx - px) * k / m, py + (qy - py) * k / m))
    own = draw(st.lists(corner, min_size=1, max_size=4))
    b = around_their_mean(list(dict.fromkeys(shared + on_edges + own)))
    return a, b


@settings(max_examples=300, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(meeting_rings())
def test_overlays_of_rings_that_meet_add_up(rings):
    a, b = rings
    assert_overlays_add_up(Shape.from_ring(a), Shape.from_ring(b), rounding=True)


def load_overlay_cases(*names):
    """Cases by name from the data files: the operation, its operands (`a`, `b` rings for
    Shape.from_ring, or `a_evenodd`, `b_evenodd` contour lists for Shape.from_contours_evenodd) and
    the area of the operation's region under the non-zero rule."""
    cases = {}
    for name in names:
        with open(os.path.join(os.path.dirname(__file__), "data", name)) as f:
            cases.update(json.load(f))
    return cases


# The overlays found wrong by testing from outside, and those found while mending them: the overlay's
# rings touching themselves, running twice along an edge, or drawn twice.
OVERLAY_CASES = load_overlay_cases("shape_overlay_cases.json", "shape_overlays_found.json")


def ring_of(points):
    return [tuple(p) for p in points]


def operand(case, key):
    if key + "_evenodd" in case:
        return Shape.from_contours_evenodd([ring_of(c) for c in case[key + "_evenodd"]])
    return Shape.from_ring(ring_of(case[key]))


@pytest.mark.parametrize("name", sorted(OVERLAY_CASES))
def test_overlays_that_lost_or_invented_area(name):
    case = OVERLAY_CASES[name]
    a, b = operand(case, "a"), operand(case, "b")
    result = getattr(a, case["op"])(b)
    assert abs(result.area - case["expected_area"]) <= 1e-6 * (a.area + b.area)
    assert_library_output(result, joint_extent(a, b))
    assert_overlays_add_up(a, b)


def distance_to_boundary(shape, x, y):
    best = math.inf
    for exterior, holes in shape.polygons():
        for ring in [exterior] + holes:
            for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
                best = min(best, math.hypot(ax + t * dx - x, ay + t * dy - y))
    return best


@PROPERTY_SETTINGS
@given(shapes, coordinate, coordinate)
def test_contains_agrees_with_area(a, x, y):
    if distance_to_boundary(a, x, y) < 1e-3:
        return
    probe = Shape.from_ring(square(x - 1e-4, y - 1e-4, 2e-4))
    outside = probe.difference(a).area
    assert a.contains(x, y) == (outside < probe.area / 2)


def convex_hull(points):
    points = sorted(set(points))
    def half(seq):
        out = []
        for p in seq:
            while len(out) >= 2 and ((out[-1][0] - out[-2][0]) * (p[1] - out[-2][1])
                                     - (out[-1][1] - out[-2][1]) * (p[0] - out[-2][0])) <= 0:
                out.pop()
            out.append(p)
        return out
    lower, upper = half(points), half(points[::-1])
    return lower[:-1] + upper[:-1]


@st.composite
def convex_shapes(draw):
    points = draw(st.lists(st.tuples(coordinate, coordinate), min_size=3, max_size=12))
    hull = convex_hull(points)
    shape = Shape.from_ring(hull)
    if shape.area < 1.0:
        shape = Shape.disk(points[0][0], points[0][1], draw(st.floats(1, 50)))
    return shape


def perimeter(shape):
    return sum(math.dist(p, q) for exterior, holes in shape.polygons()
               for ring in [exterior] + holes for p, q in zip(ring, ring[1:] + ring[:1]))


@PROPERTY_SETTINGS
@given(convex_shapes(), st.floats(0.05, 20))
def test_buffer_out_and_back_stays_within_the_arc_tolerance(shape, d):
    back = shape.buffer(d).buffer(-d)
    assert_library_output(back)
    theta = min(max(0.35 * d, 0.25), math.pi / 4)
    tolerance = d * (1 - math.cos(theta / 2))
    grid = 1e-6 * max(1.0, *(abs(v) for v in shape.buffer(d).bounds))
    assert shape.xor(back).area <= perimeter(shape) * (tolerance + grid)


# --- Measures far from the origin, offsets far larger than their shape ---------------------------------

def shape_repro(name):
    with open(os.path.join(os.path.dirname(__file__), "data", "shape_repro", name)) as f:
        return json.load(f)


def rings_area(shape):
    """The exact area of the rings that polygons() returns."""
    return abs(sum(signed_area(ring) for exterior, holes in shape.polygons() for ring in [exterior] + holes))


AREA_FAR = shape_repro("area_property_far_from_origin.json")
BUFFER_FAR = shape_repro("buffer_large_distance_returns_empty.json")


@pytest.mark.parametrize("offset", [0.0, 1e5] + [case["offset"] for case in AREA_FAR["observed"]] + [-3e13, 1e15])
def test_area_is_right_far_from_the_origin(offset):
    o = offset
    unit = Shape.from_ring(square(o, o, 1))
    holed = Shape.from_contours_evenodd([square(o, o, 10), square(o + 4, o + 4, 2)])
    two = Shape.from_ring(square(o, o, 2)).union(Shape.from_ring(square(o + 1, o + 1, 2)))
    for shape, area in ((unit, 1.0), (holed, 96.0), (two, 7.0)):
        assert shape.area == pytest.approx(area, rel=1e-9)
        assert shape.area == float(rings_area(shape))
    # Moved there after it was made, too.
    assert Shape.from_ring(square(0, 0, 1)).translate(o, -o).area == pytest.approx(1.0, rel=1e-9)


def test_area_of_a_small_triangle_far_from_the_origin():
    triangle = AREA_FAR["triangle"]
    shape = Shape.from_ring([tuple(p) for p in triangle["points"]])
    assert shape.area == float(rings_area(shape))
    assert shape.area == pytest.approx(triangle["area_of_returned_rings"], rel=1e-9)


@pytest.mark.parametrize("make", [
    lambda: Shape.disk(0.1, -0.3, 7.0),
    lambda: Shape.capsule(0, 0, 3.3, 1.1, 0.7),
    lambda: Shape.polyline_buffer([(0, 0), (5, 1), (7, -3)], 0.6),
    lambda: holed_square().buffer(0.77),
    lambda: Shape.disk(0, 0, 1).union(Shape.disk(1.3, 0.2, 1.1)).translate(0.1, 1e-3),
    lambda: Shape.annular(3.0, 4.0, 0.001, 1e-12),
    lambda: Shape.annular(0.0, 0.0, 0.001, 1e-16),
    lambda: Shape.from_ring(square(0, 0, 1)).translate(1e300, -1e-300),
])
def test_area_is_the_exact_area_of_the_rings_rounded_once(make):
    shape = make()
    assert shape.area == float(rings_area(shape))


@pytest.mark.parametrize("cx, cy, r, width, holds", [
    (0.0, 0.0, 0.001, 1e-16, True),
    (1e6, 7e5, 1.0, 1e-9, True),
    (1e6, 7e5, 1.0, 1e-15, False),
    (1e8, 1e8, 1e4, 1e-7, True),
    (1e8, 1e8, 1e4, 1e-8, False),
    (1e10, 1e10, 1.0, 6e-7, False),
])
def test_thin_annulus_keeps_its_two_rings_while_the_doubles_hold_its_width(cx, cy, r, width, holds):
    """Narrower than the spacing of doubles there, the rings' points round onto one another: the
    overlay then takes the difference of the two 16-gons (nothing, or slivers where they round
    apart), so no rings that share edges are handed on."""
    shape = Shape.annular(cx, cy, r, width)
    assert guarantee_faults(shape) == []
    assert shape.has_holes == holds
    assert shape.area == float(rings_area(shape))
    if holds:
        assert len(shape.polygons()) == 1 and not shape.contains(cx, cy)


def rounded_square_area(d):
    """The unit square grown by d with two arc steps per corner (as shapely's quad_segs=2)."""
    return 1 + 4 * d + 2 * math.sqrt(2) * d * d


LARGE_DISTANCES = sorted(float(d) for d in BUFFER_FAR["observed"]) + [1073741823.499, 1073741823.5, 3e150]


@pytest.mark.parametrize("d", LARGE_DISTANCES)
def test_buffers_far_larger_than_their_shape(d):
    unit = Shape.from_ring(square(0, 0, 1))
    expected = BUFFER_FAR["observed"].get(repr(d), {}).get("shapely_area", rounded_square_area(d))
    for grown in (unit.buffer(d), unit.halo(d)):
        assert grown.area == pytest.approx(expected, rel=1e-6)
        assert grown.contains(0.5, 0.5) and grown.contains(0.5 - d * 0.99, 0.5)
        assert_library_output(grown)


def test_a_small_square_buffered_by_ten_billion_times_its_size():
    small = Shape.from_ring(square(0, 0, 1e-3))
    assert small.buffer(1e7).area == pytest.approx(2 * math.sqrt(2) * 1e14, rel=1e-6)


def test_buffers_that_shrink_a_shape_away_and_the_limit_of_growing():
    unit = Shape.from_ring(square(0, 0, 1))
    for d in (-0.6, -2.0, -1e12, -1e300):
        assert unit.buffer(d).is_empty
    assert unit.halo(-1.0).is_empty
    for call in (lambda: unit.buffer(1e151), lambda: unit.halo(1e300),
                 lambda: Shape.polyline_buffer([(0, 0), (1, 0), (1, 1)], 1e200)):
        raises_abort(call, "Invalid offset bounds")
        with pytest.raises(BaseException, match=r"2\^500"):
            call()


def test_a_small_polygon_beside_a_large_one_keeps_its_buffer():
    # On the grid of an offset by 1000 the small square is finer than a step.
    shape = Shape.from_contours_evenodd([square(0, 0, 1), square(10, 10, 1e-7)])
    grown = shape.buffer(1000.0)
    assert grown.contains(10 + 990.0, 10.0)
    assert not Shape.from_ring(square(0, 0, 1)).buffer(1000.0).contains(10 + 990.0, 10.0)


@pytest.mark.parametrize("d", [0.3, 1.0, 5.0, 18.048776193537293, 100.0])
def test_buffers_of_a_sliver_round_both_tips(d):
    sliver = [(11.885856313707762, -8.321127380216673), (47.98340870078235, -5.493028933825258),
              (20.774390907972528, -7.6247463492791185)]
    shape = Shape.from_ring(sliver)
    length = math.dist(sliver[0], sliver[1])
    theta = min(max(0.35 * d, 0.25), math.pi / 4)
    inner = d * math.cos(theta / 2)  # the arcs' chords lie within their step's sag of the circle
    for grown in (shape.buffer(d), shape.halo(d)):
        assert 2 * length * inner + math.pi * inner * inner <= grown.area <= 2 * length * d + math.pi * d * d
        assert grown.contains(sliver[0][0] - 0.9 * inner, sliver[0][1])
        assert grown.contains(sliver[1][0] + 0.9 * inner, sliver[1][1])


def test_a_hole_finer_than_the_grid_of_a_shrinking_offset_grows():
    # The hole is one step of its square's grid high: on the grid of the offset (whose box, larger
    # by the distance, has twice the step) it has no area. Shrunk by 1, the square keeps
    # [1, 6] x [2, 6].
    step = 2.0 ** -27
    shape = Shape.from_contours_evenodd([square(0, 0, 7), [(1, 1), (6, 1), (3.5, 1 + step)]])
    assert shape.has_holes
    shrunk = shape.buffer(-1.0)
    assert shrunk.area == pytest.approx(20.0, abs=0.05)
    assert not shrunk.contains(3.5, 1.5)
    assert_library_output(shrunk)


def test_halo_of_a_sliver_whose_tip_turns_the_other_way_on_the_grid():
    # A thin zigzag: on the grid of the halo (twice as coarse as its own) the turn at its upper
    # tip goes round the other way. The true round offsets by d cos(theta / 2) and by d have the
    # areas 3492.40 and 3910.34 (shapely, extrapolated from fine arcs).
    zigzag = [(35.59212398876328, -31.591230851327513), (41.96862287793077, 15.082944576758976),
              (37.3840878598805, -18.474560162152702), (39.11106495377859, -6.181592686490831)]
    d = 23.337087714043243
    for grown in (Shape.from_ring(zigzag).halo(d), Shape.from_ring(zigzag).buffer(d)):
        assert 3492.40 <= grown.area <= 3910.34
        assert grown.contains(41.96862287793077, 15.082944576758976 + 0.9 * d)


def test_figures_far_narrower_than_their_extent():
    octagon = 2 * math.sqrt(2)  # the 8-vertex disk of radius 1
    apart = Shape.multipoint_buffer([(0, 0), (1, 0), (1e12, 0)], 1.0)
    assert len(apart.polygons()) == 2
    # Doubles near 1e12 are 2^-13 apart: the far octagon carries that rounding.
    assert apart.area == pytest.approx(octagon + Shape.multipoint_buffer([(0, 0), (1, 0)], 1.0).area, rel=1e-4)
    assert_library_output(apart)
    r, h = 1e12, 1.0
    ring = Shape.annular(0, 0, r, 2 * h)
    # Its corners carry the rounding of doubles near 1e12; its area is its rings' own.
    assert ring.area == pytest.approx(8 * math.sin(math.pi / 8) * 4 * r * h, rel=1e-3)
    assert ring.area == float(rings_area(ring))
    assert ring.has_holes and not ring.contains(r - 2 * h, 0) and ring.contains(r, 0)
    for points in ([(0, 0), (1e12, 0)], [(0, 0), (1e9, 0), (1e9, 1)]):
        raises_abort(lambda: Shape.polyline_buffer(points, 1.0), "Invalid offset bounds")
    assert Shape.polyline_buffer([(0, 0), (1e6, 0), (1e6, 1)], 1.0).area == pytest.approx(2e6 + 2 + math.pi, rel=1e-6)


# --- Rings simple after rounding to doubles ------------------------------------------------------

def repro_operand(spec):
    if spec is None:
        return None
    if spec["constructor"] == "annular":
        return Shape.annular(*spec["args"])
    if spec["constructor"] == "from_ring":
        return Shape.from_ring([tuple(p) for p in spec["points"]])
    return Shape.from_contours_evenodd([[tuple(p) for p in contour] for contour in spec["points"]])


def repro_cases(name):
    """The cases of a repro file: the file itself, or its list "cases"."""
    data = shape_repro(name)
    return data["cases"] if "cases" in data else [data]


REPRO_OPERATIONS = {
    "a.xor(b)": lambda a, b: a.xor(b),
    "a.union(b)": lambda a, b: a.union(b),
    "a.difference(b)": lambda a, b: a.difference(b),
    "b.difference(a)": lambda a, b: b.difference(a),
    "constructor of a": lambda a, b: a,
}
RING_REPROS = [(name, index) for name in sorted(os.listdir(os.path.join(os.path.dirname(__file__), "data", "shape_repro")))
               for index, case in enumerate(repro_cases(name)) if case.get("operation") in REPRO_OPERATIONS]


@pytest.mark.parametrize("name, index", RING_REPROS)
def test_outputs_found_broken_keep_every_guarantee(name, index):
    """Rings that crossed or touched themselves, shared edges or broke the output contract (far
    from the origin, where doubles are coarser than the grid was), thin shapes whose area
    cancelled: every guarantee holds, the area property is the exact area of the rings rounded
    once, and the area is the region's (far from the origin doubles cannot hold the region, so
    only the guarantees are asked there)."""
    case = repro_cases(name)[index]
    a, b = repro_operand(case["a"]), repro_operand(case.get("b"))
    result = REPRO_OPERATIONS[case["operation"]](a, b)
    assert guarantee_faults(result) == []
    assert result.area == float(rings_area(result))
    if "expected_polygons" in case:
        assert len(result.polygons()) == case["expected_polygons"]
    if "expected_area" in case and not name.startswith("huge_offset"):
        operands = a.area + (b.area if b is not None else 0.0)
        assert abs(result.area - case["expected_area"]) <= 1e-6 * operands


CHECKERBOARD = shape_repro("xor_checkerboard_shared_edges_slow.json")


@pytest.mark.parametrize("operation", [
    lambda a, b: a.xor(b),
    lambda a, b: a.xor(a.translate(1.0, 0.0)),
    lambda a, b: Shape.from_contours_evenodd([[tuple(p) for p in contour]
                                              for contour in CHECKERBOARD["a"]["points"] + CHECKERBOARD["b"]["points"]]),
], ids=["xor", "xor of the moved copy", "even-odd of both boards"])
def test_checkerboards_that_share_every_edge(operation):
    """A checkerboard and the board moved by one cell share every edge of their squares (the overlay
    joins and splits its rings at each): the region is one polygon without holes, exactly."""
    result = operation(repro_operand(CHECKERBOARD["a"]), repro_operand(CHECKERBOARD["b"]))
    assert result.area == CHECKERBOARD["expected_area"]
    assert [len(holes) for _, holes in result.polygons()] == [0]
    assert_library_output(result)


@pytest.mark.parametrize("contours, polygons, area", [
    # A hole along its exterior's edge is a notch in it; its corner (8, 4) on the exterior's other
    # edge parts the rest in two.
    ([[(10, 6), (4, 0), (16, 0)], [(8, 0), (8, 4), (12, 0)]], 2, 28.0),
    # Two pieces joined along an edge are one polygon.
    ([square(0, 0, 2), square(2, 0, 2)], 1, 8.0),
    ([square(0, 0, 2), square(2, 1, 2)], 1, 8.0),
    # Two holes along one edge are one hole.
    ([square(0, 0, 20), square(2, 2, 4), square(6, 2, 4)], 1, 400.0 - 32.0),
])
def test_rings_along_one_another_become_one(contours, polygons, area):
    shape = Shape.from_contours_evenodd(contours)
    assert guarantee_faults(shape) == []
    assert len(shape.polygons()) == polygons
    assert shape.area == area


FAR = st.sampled_from([1e6, 1e9, 1e12, 1e13, 1e14, 1e15, -3e14, 2.0 ** 53])


@PROPERTY_SETTINGS
@given(shapes, shapes, FAR)
def test_overlays_far_from_the_origin_keep_every_guarantee(a, b, offset):
    """Far from the origin the doubles are coarser than 2^-30 of the operands: the results are
    still simple after rounding, in output form, and their area property is their rings' exact
    area, rounded once."""
    a, b = a.translate(offset, -offset), b.translate(offset, -offset)
    for result in (a.simplify(), a.union(b), a.difference(b), b.difference(a), a.xor(b), a.buffer(1.5)):
        assert guarantee_faults(result) == []
        assert result.area == float(rings_area(result))
