"""Ports on the north and south sides of fixed-side nodes, fixed port orders and polyline bends at the
layer borders, as callers of ruv_layout_json see them."""

import json
import random

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."
PORT = 2
ANCHOR = {"NORTH": (0.5, 0.0), "EAST": (1.0, 0.5), "SOUTH": (0.5, 1.0), "WEST": (0.0, 0.5)}


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def port(ident, side, **options):
    return {"id": ident, "width": PORT, "height": PORT, "layoutOptions": {CORE + "port.side": side, **options}}


def node(ident, width=30, height=30, ports=(), constraints=None):
    child = {"id": ident, "width": width, "height": height}
    if constraints:
        child["layoutOptions"] = {CORE + "portConstraints": constraints}
    if ports:
        child["ports"] = list(ports)
    return child


def graph(children, edges, **options):
    return {"id": "root", "layoutOptions": options, "children": children,
            "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)]}


def by_id(result):
    return {child["id"]: child for child in result["children"]}


def anchors(result):
    """Every port's absolute anchor, by port id, and its node, by port id."""
    points, owners = {}, {}
    for child in result["children"]:
        for p in child.get("ports", []):
            fx, fy = ANCHOR[p["layoutOptions"][CORE + "port.side"]]
            points[p["id"]] = (child["x"] + p["x"] + p["width"] * fx, child["y"] + p["y"] + p["height"] * fy)
            owners[p["id"]] = child
    return points, owners


def route(edge):
    [section] = edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


def xy(point):
    return (point["x"], point["y"])


ROUTINGS = ["ORTHOGONAL", "POLYLINE"]


@pytest.mark.parametrize("routing", ROUTINGS)
@pytest.mark.parametrize("side", ["NORTH", "SOUTH"])
@pytest.mark.parametrize("incoming", [True, False])
def test_an_edge_at_a_north_or_south_port_turns_above_or_below_it(routing, side, incoming):
    spacing = 10
    b = node("b", 40, 40, [port("p", side)], "FIXED_SIDE")
    ends = ("a", "p") if incoming else ("p", "c")
    result = lay_out(graph([node("a"), b, node("c")], [ends, ("a", "c")],
                           **{CORE + "edgeRouting": routing, CORE + "spacing.edgeNode": spacing}))
    points, _ = anchors(result)
    box = by_id(result)["b"]
    steps = route(result["edges"][0])
    at_port, turn = (steps[-1], steps[-2]) if incoming else (steps[0], steps[1])
    assert xy(at_port) == pytest.approx(points["p"])
    # A vertical piece from (port x, dummy y) to the port, the dummy at least the spacing off the node.
    assert turn["x"] == pytest.approx(at_port["x"])
    if side == "NORTH":
        assert turn["y"] <= box["y"] - spacing
    else:
        assert turn["y"] >= box["y"] + box["height"] + spacing
    assert "junctionPoints" not in result["edges"][0]


@pytest.mark.parametrize("routing", ROUTINGS)
def test_a_north_port_with_an_input_and_an_output_has_one_shared_junction(routing):
    b = node("b", 40, 40, [port("p", "NORTH")], "FIXED_SIDE")
    result = lay_out(graph([node("a"), b, node("c")], [("a", "p"), ("p", "c")], **{CORE + "edgeRouting": routing}))
    into, out_of = result["edges"]
    turn = route(into)[-2]
    assert route(out_of)[1] == turn
    assert into["junctionPoints"] == [turn]
    assert out_of["junctionPoints"] == [turn]


@pytest.mark.parametrize("constraints", ["FIXED_SIDE", "FIXED_ORDER"])
def test_north_and_south_ports_lay_out_under_splines(constraints):
    ports = [port("n", "NORTH", **{CORE + "port.index": 0}), port("s", "SOUTH", **{CORE + "port.index": 1})]
    b = node("b", 40, 40, ports, constraints)
    result = lay_out(graph([node("a"), b, node("c")], [("a", "n"), ("s", "c"), ("a", "c")],
                           **{CORE + "edgeRouting": "SPLINES"}))
    points, _ = anchors(result)
    assert xy(route(result["edges"][0])[-1]) == pytest.approx(points["n"])
    assert xy(route(result["edges"][1])[0]) == pytest.approx(points["s"])
    assert "splines" not in json.dumps([result["children"], result["edges"]])


def test_fixed_order_ports_follow_their_index():
    indices = [2, 0, 1]
    ports = [port(f"p{i}", "EAST", **{CORE + "port.index": i}) for i in indices]
    b = node("b", 40, 60, ports, "FIXED_ORDER")
    targets = [node(f"t{i}") for i in indices]
    result = lay_out(graph([b, *targets], [(f"p{i}", f"t{i}") for i in indices]))
    ys = {p["id"]: p["y"] for p in by_id(result)["b"]["ports"]}
    assert ys["p0"] < ys["p1"] < ys["p2"]


@pytest.mark.parametrize("width", [10, 20])
def test_polyline_bends_at_the_layer_border_when_the_node_is_narrower(width):
    # b stands in the middle of a layer that c makes 60 wide: its edges bend at the layer's borders,
    # at the height of b's ports; c's edges, whose ends lie on the borders, do not bend there.
    children = [node("a"), node("b", width, 30), node("c", 60, 30), node("d")]
    result = lay_out(graph(children, [("a", "b"), ("a", "c"), ("b", "d"), ("c", "d")],
                           **{CORE + "edgeRouting": "POLYLINE"}))
    nodes = by_id(result)
    left, right = nodes["c"]["x"], nodes["c"]["x"] + 60
    assert left < nodes["b"]["x"] and nodes["b"]["x"] + width < right
    into_b, into_c, out_of_b, out_of_c = (route(e) for e in result["edges"])
    assert into_b[1:-1] == [{"x": left, "y": into_b[-1]["y"]}]
    assert out_of_b[1:-1] == [{"x": right, "y": out_of_b[0]["y"]}]
    assert into_c[1:-1] == [] and out_of_c[1:-1] == []


def random_fixed_side_graph(seed, n, m, routing):
    """n FIXED_SIDE nodes with one port per side; m random edges between ports of different nodes.
    Under orthogonal routing a port takes at most one incoming and one outgoing edge."""
    rng = random.Random(seed)
    sides = list(ANCHOR)
    children = [node(f"v{i}", 30, 30, [port(f"v{i}{s[0]}", s) for s in sides], "FIXED_SIDE") for i in range(n)]
    used_out, used_in, edges = set(), set(), []
    for _ in range(20 * m):
        if len(edges) == m:
            break
        a, b = rng.sample(range(n), 2)
        source, target = f"v{a}{rng.choice(sides)[0]}", f"v{b}{rng.choice(sides)[0]}"
        if routing == "ORTHOGONAL" and (source in used_out or target in used_in):
            continue
        used_out.add(source)
        used_in.add(target)
        edges.append((source, target))
    return graph(children, edges, **{CORE + "edgeRouting": routing})


@pytest.mark.parametrize("routing", ROUTINGS)
@pytest.mark.parametrize("seed", range(8))
def test_random_fixed_side_graphs(routing, seed):
    document = random_fixed_side_graph(seed, 10, 14, routing)
    result = lay_out(document)
    points, _ = anchors(result)
    for edge in result["edges"]:
        steps = route(edge)
        assert xy(steps[0]) == pytest.approx(points[edge["sources"][0]])
        assert xy(steps[-1]) == pytest.approx(points[edge["targets"][0]])
        if routing == "ORTHOGONAL":
            for p, q in zip(steps, steps[1:]):
                assert p["x"] == pytest.approx(q["x"]) or p["y"] == pytest.approx(q["y"])
    boxes = list(result["children"])
    for i, p in enumerate(boxes):
        for q in boxes[i + 1:]:
            apart = (p["x"] + p["width"] <= q["x"] or q["x"] + q["width"] <= p["x"] or
                     p["y"] + p["height"] <= q["y"] or q["y"] + q["height"] <= p["y"])
            assert apart, (p["id"], q["id"])
