"""The union behind halos and point buffers, traced along the pieces' boundaries, against the
general overlay: the same region within the arc step's tolerance, in the overlay's output form."""

import json
import math
import re

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import morvik._native as n
from morvik._native import Shape

from test_shape import assert_library_output

WEIGHT_ONE_BOND_WIDTH = 1.2600000000000002
HALO_DISTANCE = 0.6123724356957945  # 0.5 * sqrt(1.5) for weight 1
# The halo's arcs: points at most theta apart; a chord cuts at most this far into its arc.
THETA = max(0.35 * HALO_DISTANCE, 0.25)
SAGITTA = HALO_DISTANCE * (1 - math.cos(THETA / 2))
# Path text carries two decimals: each point moves by up to half a hundredth on each axis.
TEXT_ROUNDING = 0.005 * math.sqrt(2)


def path_rings(d):
    rings = []
    for part in d.split("M")[1:]:
        numbers = [float(v) for v in re.findall(r"[-+0-9.eE]+", part)]
        rings.append(list(zip(numbers[0::2], numbers[1::2])))
    return rings


def ring_area(ring):
    return sum(ax * by - bx * ay for (ax, ay), (bx, by) in zip(ring[-1:] + ring[:-1], ring)) / 2


def perimeter(shape):
    total = 0.0
    for exterior, holes in shape.polygons():
        for ring in [exterior] + holes:
            total += sum(math.dist(a, b) for a, b in zip(ring[-1:] + ring[:-1], ring))
    return total


def overlay_halo(scene):
    """The halo as the general overlay makes it: the union of the 8-segment capsules of every
    bond stroke segment, grown by the halo distance."""
    ink = Shape.empty()
    for layer in scene["viewports"][0]["layers"]:
        if layer["name"] != "bonds":
            continue
        for stroke in layer["primitives"]:
            numbers = [float(v) for v in re.findall(r"[-+0-9.eE]+", stroke["d"])]
            points = list(zip(numbers[0::2], numbers[1::2]))
            radius = max(stroke["stroke_width"], WEIGHT_ONE_BOND_WIDTH) * 0.5
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                if math.hypot(bx - ax, by - ay) >= 1e-6:
                    ink = ink.union(Shape.capsule(ax, ay, bx, by, radius))
    return ink.halo(HALO_DISTANCE)


def check_halo(molecule):
    scene = json.loads(n.depict_molecule(json.dumps(molecule)))
    expected = overlay_halo(scene)
    if expected.is_empty:
        assert scene["halo"] == []
        return
    [halo] = scene["halo"]
    rings = path_rings(halo["d"])
    # (Points a hundredth apart may be written alike, so the text can repeat a point; the
    # shape behind it cannot, which the point buffer test below and the C++ tests check.)
    assert all(len(ring) >= 3 for ring in rings)
    got = Shape.from_contours_evenodd(rings)
    # Exteriors counter-clockwise and holes clockwise: the signed areas add up to the region's
    # (up to the overlay's grid, about 2^-30 of the extent).
    assert math.isclose(sum(ring_area(r) for r in rings), got.area, rel_tol=1e-7, abs_tol=1e-6)
    bound = perimeter(expected) * (SAGITTA + TEXT_ROUNDING) + 1e-6
    assert got.xor(expected).area <= bound


coordinate = st.floats(0, 80, allow_nan=False)


@st.composite
def molecules(draw):
    points = draw(st.lists(st.tuples(coordinate, coordinate), min_size=2, max_size=14))
    # Near-points: bonds of almost no length stand for disks.
    if draw(st.booleans()):
        x, y = points[0]
        points.append((x + draw(st.floats(0, 1e-3)), y))
    atoms = [{"index": k, "x": x, "y": y} for k, (x, y) in enumerate(points)]
    pairs = draw(st.lists(st.tuples(st.integers(0, len(atoms) - 1), st.integers(0, len(atoms) - 1)),
                          min_size=1, max_size=20))
    bonds = [{"index": k, "begin": a, "end": b, "order": 1.0} for k, (a, b) in enumerate(pairs)]
    return {"atoms": atoms, "bonds": bonds}


@settings(max_examples=60, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(molecules())
def test_halo_of_random_capsules_and_disks_is_the_overlays(molecule):
    check_halo(molecule)


def chain(points, order=1.0):
    atoms = [{"index": k, "x": x, "y": y} for k, (x, y) in enumerate(points)]
    bonds = [{"index": k, "begin": k, "end": k + 1, "order": order} for k in range(len(points) - 1)]
    return {"atoms": atoms, "bonds": bonds}


def crowd(count):
    """`count` atoms on one spot, each bonded to one atom further away."""
    atoms = [{"index": k, "x": 10.0, "y": 10.0} for k in range(count)] + \
        [{"index": count, "x": 40.0, "y": 10.0}]
    bonds = [{"index": k, "begin": k, "end": count, "order": 1.0} for k in range(count)]
    return {"atoms": atoms, "bonds": bonds}


R = WEIGHT_ONE_BOND_WIDTH / 2 + HALO_DISTANCE


@pytest.mark.parametrize("molecule", [
    chain([(0, 0), (20, 0), (40, 0), (60, 0)]),                     # collinear capsules
    chain([(0, 0), (20, 0), (20, 0), (40, 0)]),                     # coincident atoms
    chain([(0, 0), (0, 0)]),                                        # a zero-length bond
    chain([(0, 0), (20, 0), (0, 0)]),                               # one bond drawn twice
    {"atoms": [{"index": k, "x": x, "y": y} for k, (x, y) in
               enumerate([(0, 0), (20, 0), (0, 2 * R), (20, 2 * R)])],
     "bonds": [{"index": 0, "begin": 0, "end": 1, "order": 1.0},
               {"index": 1, "begin": 2, "end": 3, "order": 1.0}]},  # tangent capsules
    {"atoms": [{"index": k, "x": x, "y": y} for k, (x, y) in
               enumerate([(0, 0), (1e-5, 0), (2 * R, 0), (2 * R + 1e-5, 0)])],
     "bonds": [{"index": 0, "begin": 0, "end": 1, "order": 1.0},
               {"index": 1, "begin": 2, "end": 3, "order": 1.0}]},  # disks touching at one point
    crowd(2000),                                                   # thousands on one spot
    chain([(1e12, 1e12), (1e12 + 20, 1e12 + 5), (1e12 + 40, 1e12)]),  # far from the origin
], ids=["collinear", "coincident", "zero-length", "twice", "tangent", "touching disks", "crowd",
        "far out"])
def test_halo_of_awkward_molecules_is_the_overlays(molecule):
    check_halo(molecule)


@settings(max_examples=80, deadline=None)
@given(st.lists(st.tuples(st.floats(-30, 30), st.floats(-30, 30)), max_size=40),
       st.floats(0.1, 8), st.booleans())
def test_multipoint_buffer_is_the_union_of_its_disks(points, radius, repeat):
    if repeat and points:
        points = points + points[:3]
    got = Shape.multipoint_buffer(points, radius)
    assert_library_output(got)
    expected = Shape.empty()
    for x, y in points:
        expected = expected.union(Shape.disk(x, y, radius, 8))
    # The same region up to the grids of the overlays (about 2^-30 of the extent per point).
    if expected.is_empty:
        assert got.is_empty
        return
    xmin, ymin, xmax, ymax = expected.bounds
    grid = 1e-8 * max(1.0, xmax - xmin, ymax - ymin, *(abs(v) for v in expected.bounds))
    assert got.xor(expected).area <= perimeter(expected) * grid
