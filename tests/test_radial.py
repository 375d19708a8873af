"""ruv_layout_json with the radial algorithm: the tree on circles around its root, its failures,
routing, rotation, centring, order ids, edge angles, and reproducible output."""

import json
import math
import subprocess
import sys

import pytest

import morvik._native as native

R2 = math.sqrt(200.0)  # the diagonal of a 10 x 10 node: the radius when none is given


def run(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def radial(children, edges=(), **options):
    return {"id": "root", "layoutOptions": {"algorithm": "radial", **options}, "children": list(children),
            "edges": list(edges)}


def box(ident, width=10, height=10, **extra):
    return {"id": ident, "width": width, "height": height, **extra}


def edge(ident, source, target):
    return {"id": ident, "source": source, "target": target}


def by_id(result):
    return {c["id"]: c for c in result["children"]}


def centre(node):
    return (node["x"] + node["width"] / 2, node["y"] + node["height"] / 2)


def test_single_child_sits_at_the_padding_and_the_radius_is_stored():
    result = run(radial([box("n", 30, 40, x=12, y=12)]))
    n = result["children"][0]
    assert (n["x"], n["y"], result["width"], result["height"]) == (12.0, 12.0, 54.0, 64.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.radial.radius"] == "50.0"
    assert result["layoutOptions"]["org.vedidiz.ruv.padding"] == "[top=12.0,left=12.0,bottom=12.0,right=12.0]"


@pytest.mark.parametrize("children, edges", [
    ([box("a"), box("b")], [edge("e1", "a", "b"), edge("e2", "b", "a")]),                      # no root
    ([box("r"), box("a"), box("b")], [edge("e1", "r", "a"), edge("e2", "a", "b"), edge("e3", "b", "a")]),  # cycle
    ([box("r"), box("a")], [edge("e1", "r", "a"), edge("e2", "a", "a")]),                        # self loop below
    ([box("r")] + [box(f"n{i}") for i in range(40)],
     [edge(f"{k}{i}", "r" if i == 0 else f"n{i - 1}", f"n{i}") for i in range(40) for k in "ab"]),  # 2^40 paths
])
def test_not_a_tree(children, edges):
    with pytest.raises(RuntimeError, match="^The given graph is not a tree!$"):
        run(radial(children, edges))


def test_a_node_reached_twice_is_no_failure():
    result = run(radial([box("r"), box("a"), box("b"), box("c")],
                        [edge("e1", "r", "a"), edge("e2", "r", "b"), edge("e3", "a", "c"), edge("e4", "b", "c")]))
    assert all(math.isfinite(v) for c in result["children"] for v in (c["x"], c["y"]))


def test_micro_layout_failure_is_returned_unchanged():
    graph = radial([box("r", ports=[{"id": "p", "width": 2, "height": 2}]), box("a")], [edge("e", "r", "a")])
    graph["layoutOptions"]["portConstraints"] = "FIXED_POS"
    graph["children"][0]["layoutOptions"] = {"portConstraints": "FIXED_POS"}
    with pytest.raises(RuntimeError, match="port sides"):
        run(graph)


@pytest.mark.parametrize("criteria", ["NODE_SIZE", "LEAF_NUMBER"])
def test_levels_lie_on_circles_around_the_root(criteria):
    result = by_id(run(radial([box("r"), box("a"), box("b"), box("c")],
                              [edge("e1", "r", "a"), edge("e2", "a", "b"), edge("e3", "b", "c")],
                              **{"radial.wedgeCriteria": criteria})))
    rx, ry = centre(result["r"])
    for k, name in enumerate("abc", start=1):
        x, y = centre(result[name])
        assert math.hypot(x - rx, y - ry) == pytest.approx(k * R2, abs=1e-9)


def test_size_less_nodes_end_centred_on_one_point():
    result = run(radial([{"id": n} for n in "rabc"], [edge("e1", "r", "a"), edge("e2", "r", "b"), edge("e3", "a", "c")],
                        omitNodeMicroLayout=True))
    assert {(c["x"], c["y"]) for c in result["children"]} == {(12.0, 12.0)}
    assert result["layoutOptions"]["org.vedidiz.ruv.radial.radius"] == "0.0"


def test_sections_run_between_the_boxes_also_into_ports():
    result = run(radial([box("r"), box("a", ports=[{"id": "p", "width": 2, "height": 2,
                                                    "layoutOptions": {"port.side": "WEST"}}])],
                        [{"id": "e", "sources": ["r"], "targets": ["p"]}], **{"radial.radius": 40}))
    nodes = by_id(result)
    section = result["edges"][0]["sections"]
    assert len(section) == 1
    start, end = section[0]["startPoint"], section[0]["endPoint"]
    rx, ry = centre(nodes["r"])
    ax, ay = centre(nodes["a"])
    assert (start["x"], end["x"]) == pytest.approx((rx - 5, ax + 5), abs=1e-9)  # a lies left of r
    assert start["y"] == pytest.approx(ry, abs=1e-9) and end["y"] == pytest.approx(ay, abs=1e-9)


def test_rotation_turns_by_the_target_angle():
    graph = radial([box("r"), box("a")], [edge("e", "r", "a")], **{"radial.radius": 40})
    plain = by_id(run(graph))
    graph["layoutOptions"].update({"radial.rotate": True, "radial.rotation.targetAngle": math.pi / 2})
    turned = by_id(run(graph))
    # Unturned, a lies left of r (angle pi); turned by pi/2 it lies above it.
    assert centre(plain["a"])[0] - centre(plain["r"])[0] == pytest.approx(-40, abs=1e-9)
    dx = centre(turned["a"])[0] - centre(turned["r"])[0]
    dy = centre(turned["a"])[1] - centre(turned["r"])[1]
    assert (dx, dy) == (pytest.approx(0, abs=1e-9), pytest.approx(-40, abs=1e-9))


def test_center_on_root_puts_the_root_in_the_middle():
    result = run(radial([box("r"), box("a"), box("b")], [edge("e1", "r", "a"), edge("e2", "a", "b")],
                        **{"radial.centerOnRoot": True, "radial.radius": 40}))
    rx, ry = centre(by_id(result)["r"])
    assert (rx, ry) == (pytest.approx(result["width"] / 2, abs=1e-9), pytest.approx(result["height"] / 2, abs=1e-9))


def test_polar_sorter_leaves_order_ids_on_every_node_below_the_root():
    children = [box("r")] + [box(n, layoutOptions={"position": p})
                             for n, p in (("a", "(0, 1)"), ("b", "(1, 0)"), ("c", "(-1, 0)"))]
    result = by_id(run(radial(children, [edge("e1", "r", "a"), edge("e2", "r", "b"), edge("e3", "r", "c")],
                              **{"radial.sorter": "POLAR_COORDINATE"})))
    ids = {n: result[n].get("layoutOptions", {}).get("org.vedidiz.ruv.radial.orderId") for n in "rabc"}
    assert ids == {"r": None, "b": "0", "a": "1", "c": "2"}


def test_outgoing_edge_angles_go_on_the_targets():
    result = by_id(run(radial([box("r"), box("a")], [edge("e", "r", "a")],
                              **{"radial.radius": 40, "radial.rotation.outgoingEdgeAngles": True})))
    assert float(result["a"]["layoutOptions"]["org.vedidiz.ruv.radial.rotation.targetAngle"]) == pytest.approx(math.pi)


def test_unreached_children_keep_their_relative_places():
    result = by_id(run(radial([box("r"), box("a"), box("x", x=100, y=50), box("y", x=130, y=90)],
                              [edge("e1", "r", "a"), edge("e2", "x", "y")], **{"radial.radius": 40})))
    assert (result["y"]["x"] - result["x"]["x"], result["y"]["y"] - result["x"]["y"]) == (30.0, 40.0)


@pytest.mark.parametrize("options", [
    {},
    {"radial.sorter": "POLAR_COORDINATE", "radial.optimizationCriteria": "EDGE_LENGTH"},
    {"radial.compactor": "WEDGE_COMPACTION", "radial.sorter": "ID"},
    {"radial.compactor": "RADIAL_COMPACTION", "radial.compactionStepSize": 0},
    {"radial.radius": 1e300, "radial.rotate": True, "radial.rotation.computeAdditionalWedgeSpace": True},
    {"radial.rotate": True, "radial.rotation.targetAngle": 1e308},
])
def test_bad_or_unusual_options_never_hang_and_the_output_is_reproducible(options):
    children = [box("r")] + [box(f"n{i}", 10 + i % 3, 10) for i in range(12)]
    edges = [edge(f"e{i}", "r" if i < 3 else f"n{(i - 3) // 3}", f"n{i}") for i in range(12)]
    text = json.dumps(radial(children, edges, **options))
    first = native.ruv_layout_json(text)
    assert native.ruv_layout_json(text) == first
    code = "import sys, morvik._native as n; sys.stdout.write(n.ruv_layout_json(sys.stdin.read()))"
    other = subprocess.run([sys.executable, "-c", code], input=text, capture_output=True, text=True, check=True).stdout
    assert other == first


@pytest.mark.parametrize("radius", ["NaN", "Infinity", 1e308, -1e308])
def test_radii_that_leave_no_finite_coordinates_are_reported(radius):
    children = [box("r")] + [box(f"n{i}") for i in range(4)]
    edges = [edge("e0", "r", "n0"), edge("e1", "r", "n1"), edge("e2", "n0", "n2"), edge("e3", "n2", "n3")]
    with pytest.raises(RuntimeError, match="^The radial layout does not fit into finite coordinates.$"):
        run(radial(children, edges, **{"radial.radius": radius}))


def test_a_long_path_is_laid_out_without_deep_recursion():
    n = 20_000
    children = [{"id": f"n{i}", "width": 1, "height": 1} for i in range(n)]
    edges = [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(n - 1)]
    result = run(radial(children, edges, omitNodeMicroLayout=True))
    last = result["children"][-1]
    assert abs(last["x"] - result["children"][0]["x"]) == pytest.approx((n - 1) * math.sqrt(2), rel=1e-9)
