"""External ports of a node laid out on its own: ports of a compound node whose edges lead to its
children. The layered layout of the children places the ports on the node's border by the node's
port constraints and routes the inside edges to them."""

import json

import pytest

import morvik._native as native

PC = "org.vedidiz.ruv.portConstraints"
SIDE = "org.vedidiz.ruv.port.side"


def port(pid, side=None, **extra):
    p = {"id": pid, "width": 4, "height": 4, **extra}
    if side:
        p["layoutOptions"] = {SIDE: side, **p.get("layoutOptions", {})}
    return p


def lay_out(constraints, ports, edges, children=("c",), options=None):
    compound = {"id": "p", "width": 100, "height": 100, "ports": ports,
                "children": [{"id": c, "width": 30, "height": 30} for c in children],
                "edges": [{"id": f"{s}-{t}", "sources": [s], "targets": [t]} for s, t in edges],
                "layoutOptions": {PC: constraints, **(options or {})}}
    text = json.dumps({"id": "root", "children": [compound]})
    result = native.ruv_layout_json(text)
    assert native.ruv_layout_json(text) == result  # reruns give the same layout
    return json.loads(result)["children"][0]


def by_id(items):
    return {item["id"]: item for item in items}


def section(node, edge_id):
    return by_id(node["edges"])[edge_id]["sections"][0]


def centre_y(p):
    return p["y"] + p["height"] / 2


@pytest.mark.parametrize("inward", [True, False])
def test_a_free_port_sits_on_the_west_border_when_its_edge_leads_inside(inward):
    edge = ("q", "c") if inward else ("c", "q")
    node = lay_out("FREE", [port("q")], [edge])
    q = node["ports"][0]
    s = section(node, "-".join(edge))
    if inward:
        # Outside the west border, its edge leaving the border at the port's middle.
        assert q["layoutOptions"][SIDE] == "WEST"
        assert q["x"] == -q["width"]
        assert (s["startPoint"]["x"], s["startPoint"]["y"]) == (0, centre_y(q))
    else:
        assert q["layoutOptions"][SIDE] == "EAST"
        assert q["x"] == node["width"]
        assert (s["endPoint"]["x"], s["endPoint"]["y"]) == (node["width"], centre_y(q))
    assert "bendPoints" not in s


@pytest.mark.parametrize("given", ["index", "position"])
def test_a_fixed_order_keeps_the_ports_order_against_crossings(given):
    # West ports in clockwise order (bottom to top) w0, w1, w2, each leading to the child that
    # crossing minimisation would rather put at the other end.
    if given == "index":
        ports = [port(f"w{i}", "WEST", layoutOptions={"org.vedidiz.ruv.port.index": i}) for i in range(3)]
    else:
        ports = [port(f"w{i}", "WEST", x=-4, y=80 - 30 * i) for i in range(3)]
    node = lay_out("FIXED_ORDER", ports, [("w0", "a"), ("w1", "b"), ("w2", "c")], children=("c", "b", "a"))
    placed = by_id(node["ports"])
    assert placed["w0"]["y"] > placed["w1"]["y"] > placed["w2"]["y"]
    for i, child in enumerate("abc"):
        s = section(node, f"w{i}-{child}")
        assert s["startPoint"] == {"x": 0, "y": centre_y(placed[f"w{i}"])}


def test_a_fixed_ratio_keeps_the_ratio_to_the_final_height():
    ports = [port("w", "WEST", x=-4, y=10), port("e", "EAST", x=100, y=80)]
    node = lay_out("FIXED_RATIO", ports, [("w", "c"), ("c", "e")])
    assert node["height"] != 100
    placed = by_id(node["ports"])
    assert centre_y(placed["w"]) / node["height"] == pytest.approx(12 / 100)
    assert centre_y(placed["e"]) / node["height"] == pytest.approx(82 / 100)
    assert placed["w"]["x"] == -4 and placed["e"]["x"] == node["width"]
    assert section(node, "w-c")["startPoint"]["y"] == centre_y(placed["w"])
    assert section(node, "c-e")["endPoint"]["y"] == centre_y(placed["e"])


def test_fixed_positions_keep_west_ports_in_place_and_east_ports_at_their_height():
    ports = [port("w", "WEST", x=-4, y=10), port("e", "EAST", x=100, y=80)]
    node = lay_out("FIXED_POS", ports, [("w", "c"), ("c", "e")])
    placed = by_id(node["ports"])
    assert (placed["w"]["x"], placed["w"]["y"]) == (-4, 10)
    assert (placed["e"]["x"], placed["e"]["y"]) == (node["width"], 80)
    # The child alone needs 54 in height; the node grows to hold the east port.
    assert node["height"] == 84
    assert section(node, "w-c")["startPoint"] == {"x": 0, "y": 12}
    assert section(node, "c-e")["endPoint"] == {"x": node["width"], "y": 82}


def test_a_north_port_under_fixed_sides_is_reached_around_the_top():
    node = lay_out("FIXED_SIDE", [port("n", "NORTH")], [("a", "b"), ("n", "b")], children=("a", "b"))
    n = node["ports"][0]
    assert n["y"] == -n["height"]
    s = section(node, "n-b")
    start = s["startPoint"]
    assert start == {"x": n["x"] + n["width"] / 2, "y": 0}
    children = by_id(node["children"])
    top = min(child["y"] for child in children.values())
    # Down from the port, along a line above every child, then down to b's west side.
    bends = s["bendPoints"]
    assert bends[0]["x"] == start["x"]
    assert bends[0]["y"] == bends[1]["y"] < top
    assert bends[-1]["x"] == s["endPoint"]["x"] - 10 and s["endPoint"]["x"] == children["b"]["x"]
    for a, b in zip([start] + bends, bends + [s["endPoint"]]):
        assert a["x"] == b["x"] or a["y"] == b["y"]


def test_north_ports_with_port_labels_are_refused():
    with pytest.raises(RuntimeError) as error:
        lay_out("FIXED_SIDE", [port("n", "NORTH")], [("n", "c")],
                options={"org.vedidiz.ruv.nodeSize.constraints": "[PORT_LABELS]"})
    assert str(error.value) == \
        "TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet"


@pytest.mark.parametrize("constraints", ["FREE", "FIXED_SIDE", "FIXED_ORDER", "FIXED_RATIO", "FIXED_POS"])
@pytest.mark.parametrize("option, value", [
    ("org.vedidiz.ruv.spacing.nodeNode", "NaN"),
    ("org.vedidiz.ruv.spacing.edgeEdge", "Infinity"),
    ("org.vedidiz.ruv.spacing.portPort", "NaN"),
    ("org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers", "-Infinity"),
    ("org.vedidiz.ruv.nodeSize.minimum", "(NaN,Infinity)"),
])
def test_broken_spacings_and_minimum_sizes_still_give_a_layout(constraints, option, value):
    ports = [port("n0", "NORTH", x=10, y=-4), port("n1", "NORTH", x=60, y=-4), port("s", "SOUTH", x=30, y=100),
             port("w", "WEST", x=-4, y=30), port("e", "EAST", x=100, y=30)]
    edges = [("a", "b"), ("n0", "b"), ("n1", "a"), ("a", "s"), ("w", "a"), ("b", "e")]
    options = {option: value, "org.vedidiz.ruv.nodeSize.constraints": "[MINIMUM_SIZE]"}
    node = lay_out(constraints, ports, edges, children=("a", "b"), options=options)
    assert len(node["ports"]) == 5
