"""Spline edge routing of the layered layout as callers see it: one section per edge whose start
point, bend points and end point form a chain of cubic Bezier pieces.

While a step that spline routing needs is not built, the layout fails with a "... not implemented
yet" message and these tests skip."""

import json
import random

import pytest

import morvik._native as native

L = "org.vedidiz.ruv.layered."
MODES = ["SLOPPY", "CONSERVATIVE_SOFT", "CONSERVATIVE"]


def document(nodes, edges, mode, options=None):
    layout_options = {"org.vedidiz.ruv.edgeRouting": "SPLINES", L + "edgeRouting.splines.mode": mode}
    layout_options.update(options or {})
    return json.dumps({
        "id": "root",
        "layoutOptions": layout_options,
        "children": [{"id": n, "width": 30, "height": 30} for n in nodes],
        "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)],
    })


def lay_out_text(text):
    try:
        return native.ruv_layout_json(text)
    except RuntimeError as error:
        if "not implemented yet" in str(error):
            pytest.skip(f"spline routing not complete: {error}")
        raise


def random_dag(seed, n=12, m=20):
    rng = random.Random(seed)
    nodes = [f"n{i}" for i in range(n)]
    edges = set()
    while len(edges) < m:
        a, b = sorted(rng.sample(range(n), 2))
        edges.add((nodes[a], nodes[b]))
    return nodes, sorted(edges)


@pytest.mark.parametrize("mode", ["SLOPPY", "CONSERVATIVE_SOFT"])
def test_two_nodes_bend_at_the_middle_of_the_gap(mode):
    result = json.loads(lay_out_text(document(["a", "b"], [("a", "b")], mode)))
    a, b = result["children"]
    gap = b["x"] - (a["x"] + a["width"])
    assert gap == 20
    section = result["edges"][0]["sections"][0]
    start = section["startPoint"]
    assert section["bendPoints"] == [start, {"x": start["x"] + gap / 2, "y": start["y"]}]
    # The root echoes the input options; nothing else mentions the spline internals.
    assert "splines" not in json.dumps([result["children"], result["edges"]])


@pytest.mark.parametrize("mode", MODES)
@pytest.mark.parametrize("seed", [1, 2, 3])
def test_random_dags_get_cubic_chains_left_to_right(mode, seed):
    nodes, edges = random_dag(seed)
    text = document(nodes, edges, mode)
    out = lay_out_text(text)
    assert lay_out_text(text) == out
    result = json.loads(out)
    for edge in result["edges"]:
        assert len(edge["sections"]) == 1
        section = edge["sections"][0]
        bends = section.get("bendPoints", [])
        assert len(bends) % 3 == 2
        xs = [p["x"] for p in [section["startPoint"], *bends, section["endPoint"]]]
        assert all(x0 <= x1 + 1e-9 for x0, x1 in zip(xs, xs[1:]))


@pytest.mark.parametrize("gap, offsets", [(20, [5, 7.5, 10, 12.5, 15]), (6, [3, 3, 3, 3, 3])])
def test_conservative_two_nodes_get_port_direction_points(gap, offsets):
    text = document(["a", "b"], [("a", "b")], "CONSERVATIVE", {L + "spacing.nodeNodeBetweenLayers": gap})
    result = json.loads(lay_out_text(text))
    a, b = result["children"]
    assert b["x"] - (a["x"] + a["width"]) == gap
    edge = result["edges"][0]
    section = edge["sections"][0]
    start = section["startPoint"]
    assert [(p["x"] - start["x"], p["y"]) for p in section["bendPoints"]] == [(o, start["y"]) for o in offsets]
    assert edge["layoutOptions"]["org.vedidiz.ruv.edgeRouting"] == "SPLINES"
    assert "splines" not in json.dumps([result["children"], result["edges"]])


def long_edges():
    """A chain of six nodes with edges across two to five layers."""
    nodes = [f"n{i}" for i in range(6)]
    chain = [(nodes[i], nodes[i + 1]) for i in range(5)]
    return nodes, chain + [("n0", "n5"), ("n1", "n4"), ("n0", "n3"), ("n2", "n5")]


def cyclic(seed, n=10, m=18):
    rng = random.Random(seed)
    nodes = [f"n{i}" for i in range(n)]
    edges = [(nodes[i], nodes[(i + 1) % n]) for i in range(n)]
    while len(edges) < m:
        a, b = rng.sample(nodes, 2)
        if (a, b) not in edges:
            edges.append((a, b))
    return nodes, edges


GRAPHS = {"long": long_edges, "cyclic1": lambda: cyclic(1), "cyclic2": lambda: cyclic(2)}


def on_border(point, node):
    x, y, w, h = node["x"], node["y"], node["width"], node["height"]
    return point["x"] in (x, x + w) and y <= point["y"] <= y + h


@pytest.mark.parametrize("mode", MODES)
@pytest.mark.parametrize("kind", sorted(GRAPHS))
def test_routes_run_from_border_to_border_across_wide_enough_gaps(kind, mode):
    nodes, edges = GRAPHS[kind]()
    text = document(nodes, edges, mode)
    out = lay_out_text(text)
    assert lay_out_text(text) == out
    result = json.loads(out)
    by_id = {node["id"]: node for node in result["children"]}
    for edge, (source, target) in zip(result["edges"], edges):
        assert len(edge["sections"]) == 1
        section = edge["sections"][0]
        bends = section.get("bendPoints", [])
        assert len(bends) % 3 == 2
        assert on_border(section["startPoint"], by_id[source]), edge["id"]
        assert on_border(section["endPoint"], by_id[target]), edge["id"]
        if kind == "long":
            xs = [p["x"] for p in [section["startPoint"], *bends, section["endPoint"]]]
            assert all(x0 <= x1 + 1e-9 for x0, x1 in zip(xs, xs[1:])), edge["id"]
    # Equal nodes: every layer of them starts at one x; the gaps between them are at least the
    # spacing between layers, under CONSERVATIVE 20 plus a whole number of edge-edge spacings.
    lefts = sorted({node["x"] for node in result["children"]})
    for x0, x1 in zip(lefts, lefts[1:]):
        gap = x1 - (x0 + 30)
        assert gap >= 20
        if mode == "CONSERVATIVE":
            assert (gap - 20) % 10 == 0, gap


@pytest.mark.parametrize("mode", MODES)
def test_edges_at_a_north_port_rise_to_the_dummy_height(mode):
    north = {"id": "bn", "width": 0, "height": 0, "layoutOptions": {"org.vedidiz.ruv.port.side": "NORTH"}}
    document_ = json.loads(document(["a", "b", "c"], [("a", "bn"), ("bn", "c")], mode))
    b = document_["children"][1]
    b["ports"] = [north]
    b["layoutOptions"] = {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}
    result = json.loads(lay_out_text(json.dumps(document_)))
    b = result["children"][1]
    into, out_of = (edge["sections"][0] for edge in result["edges"])
    port = into["endPoint"]
    assert out_of["startPoint"] == port
    # Next to the port: a point straight above it, at the dummy's height or, under CONSERVATIVE,
    # the port-direction point 5 above the port.
    for near in (into["bendPoints"][-1], out_of["bendPoints"][0]):
        assert near["x"] == port["x"]
        if mode == "CONSERVATIVE":
            assert near["y"] == port["y"] - 5
        else:
            assert near["y"] <= b["y"] - 10


def test_north_port_of_a_compound_node_with_an_inside_edge():
    """Spline routing takes the west and east ports of a gap only: the inside edge leaves the
    north external port's dummy downwards and comes back as one straight section from the port
    to the child's border."""
    port = {"id": "pn", "width": 4, "height": 4, "layoutOptions": {"org.vedidiz.ruv.port.side": "NORTH"}}
    inner = {"id": "p", "ports": [port], "children": [{"id": "c", "width": 30, "height": 30}],
             "edges": [{"id": "inside", "sources": ["pn"], "targets": ["c"]}],
             "layoutOptions": {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE",
                               "org.vedidiz.ruv.edgeRouting": "SPLINES"}}
    root = {"id": "root", "layoutOptions": {"org.vedidiz.ruv.edgeRouting": "SPLINES"},
            "children": [inner, {"id": "q", "width": 30, "height": 30}],
            "edges": [{"id": "outside", "sources": ["q"], "targets": ["pn"]}]}
    result = json.loads(lay_out_text(json.dumps(root)))
    p = next(node for node in result["children"] if node["id"] == "p")
    (pn,), (c,) = p["ports"], p["children"]
    (inside,) = p["edges"][0]["sections"]
    assert "bendPoints" not in inside
    assert inside["startPoint"] == {"x": pn["x"] + pn["width"] / 2, "y": pn["y"] + pn["height"]}
    assert inside["endPoint"]["x"] == c["x"] and c["y"] <= inside["endPoint"]["y"] <= c["y"] + c["height"]


def test_seeds_zero_and_one_give_the_same_layout():
    nodes, edges = random_dag(7)
    zero = lay_out_text(document(nodes, edges, "SLOPPY", {"org.vedidiz.ruv.randomSeed": 0}))
    one = lay_out_text(document(nodes, edges, "SLOPPY", {"org.vedidiz.ruv.randomSeed": 1}))
    # The echoed seeds differ; the layouts do not.
    zero, one = json.loads(zero), json.loads(one)
    for result in (zero, one):
        del result["layoutOptions"]["org.vedidiz.ruv.randomSeed"]
    assert zero == one
