"""What the layered processors around the phases show through RUV JSON: edges come back whole and in
their input direction, layer constraints and layer/position ids, the four layout directions, port
sides, label-sized nodes and their margins, semi-interactive order and node spacing's failures."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def node(ident, width=10, height=10, **options):
    child = {"id": ident, "width": width, "height": height}
    if options:
        child["layoutOptions"] = options
    return child


def graph(children, edges, **options):
    document = {"id": "root", "children": children,
                "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)]}
    if options:
        document["layoutOptions"] = options
    return document


def by_id(result):
    return {child["id"]: child for child in result["children"]}


def inside(point, box):
    return box["x"] <= point["x"] <= box["x"] + box["width"] and box["y"] <= point["y"] <= box["y"] + box["height"]


def test_cycle_edges_keep_their_direction_with_one_section():
    edges = [("a", "b"), ("b", "c"), ("c", "a"), ("a", "d"), ("d", "c")]
    result = lay_out(graph([node(n) for n in "abcd"], edges))
    nodes = by_id(result)
    for edge, (source, target) in zip(result["edges"], edges):
        [section] = edge["sections"]
        assert (section["incomingShape"], section["outgoingShape"]) == (source, target)
        assert inside(section["startPoint"], nodes[source])
        assert inside(section["endPoint"], nodes[target])


def test_long_edges_come_back_whole_without_dummies():
    edges = [("a", "b"), ("b", "c"), ("c", "d"), ("a", "d")]
    result = lay_out(graph([node(n) for n in "abcd"], edges))
    assert sorted(by_id(result)) == ["a", "b", "c", "d"]
    long_edge = result["edges"][3]
    [section] = long_edge["sections"]
    nodes = by_id(result)
    assert inside(section["startPoint"], nodes["a"]) and inside(section["endPoint"], nodes["d"])
    xs = [nodes[n]["x"] for n in "abcd"]
    assert xs == sorted(xs) and len(set(xs)) == 4


def layer_xs(result):
    return sorted({child["x"] for child in result["children"]})


def test_first_and_last_nodes_go_to_the_outer_layers():
    constraint = LAYERED + "layering.layerConstraint"
    children = [node("a"), node("b"), node("c"), node("first", **{constraint: "FIRST"}),
                node("last", **{constraint: "LAST"})]
    result = lay_out(graph(children, [("a", "b"), ("b", "c"), ("c", "first"), ("last", "a")]))
    nodes = by_id(result)
    xs = layer_xs(result)
    assert nodes["first"]["x"] == xs[0]
    assert nodes["last"]["x"] == xs[-1]


def test_separate_nodes_get_layers_of_their_own():
    constraint = LAYERED + "layering.layerConstraint"
    children = [node("a"), node("b"), node("s", **{constraint: "FIRST_SEPARATE"}),
                node("t", **{constraint: "LAST_SEPARATE"}), node("f", **{constraint: "FIRST"})]
    result = lay_out(graph(children, [("s", "a"), ("a", "b"), ("b", "t"), ("f", "b")]))
    nodes = by_id(result)
    xs = [child["x"] for child in result["children"]]
    assert nodes["s"]["x"] == min(xs) and xs.count(nodes["s"]["x"]) == 1
    assert nodes["t"]["x"] == max(xs) and xs.count(nodes["t"]["x"]) == 1


@pytest.mark.parametrize("kind, message", [
    ("FIRST_SEPARATE", "FIRST_SEPARATE nodes must not have incoming edges."),
    ("LAST_SEPARATE", "LAST_SEPARATE nodes must not have outgoing edges."),
])
@pytest.mark.parametrize("order", ["xy", "yx"])
def test_an_edge_between_separate_nodes_fails_in_either_order(kind, message, order):
    constraint = LAYERED + "layering.layerConstraint"
    children = [node(n, **{constraint: kind}) for n in order]
    with pytest.raises(RuntimeError, match=message):
        lay_out(graph(children, [("x", "y")]))


@pytest.mark.parametrize("generate", [True, False])
def test_layer_and_position_ids(generate):
    options = {LAYERED + "generatePositionAndLayerIds": "true"} if generate else {}
    result = lay_out(graph([node(n) for n in "abc"], [("a", "b"), ("a", "c")], **options))
    ids = {child["id"]: (child["layoutOptions"][LAYERED + "layering.layerId"],
                         child["layoutOptions"][LAYERED + "crossingMinimization.positionId"])
           for child in result["children"]}
    if generate:
        assert ids["a"] == ("0", "0")
        assert {ids["b"], ids["c"]} == {("1", "0"), ("1", "1")}
    else:
        assert set(ids.values()) == {("-1", "-1")}


@pytest.mark.parametrize("congruency", ["READING_DIRECTION", "ROTATION"])
@pytest.mark.parametrize("direction, axis, sign", [
    ("RIGHT", "x", 1), ("LEFT", "x", -1), ("DOWN", "y", 1), ("UP", "y", -1),
])
def test_directions_turn_the_layout(direction, axis, sign, congruency):
    options = {CORE + "direction": direction, LAYERED + "directionCongruency": congruency}
    result = lay_out(graph([node("a", 20, 10), node("b", 20, 10), node("c", 20, 10)],
                           [("a", "b"), ("b", "c")], **options))
    nodes = by_id(result)
    positions = [nodes[n][axis] * sign for n in "abc"]
    assert positions == sorted(positions) and len(set(positions)) == 3
    other = "y" if axis == "x" else "x"
    assert len({nodes[n][other] for n in "abc"}) == 1
    for child in result["children"]:
        assert child["x"] >= 0 and child["y"] >= 0
        assert child["x"] + child["width"] <= result["width"] and child["y"] + child["height"] <= result["height"]
    for edge in result["edges"]:
        [section] = edge["sections"]
        source, target = edge["sources"][0], edge["targets"][0]
        assert inside(section["startPoint"], nodes[source]) and inside(section["endPoint"], nodes[target])


def test_free_ports_get_east_or_west():
    child = node("a", 30, 30, **{CORE + "portConstraints": "FREE"})
    child["ports"] = [{"id": "out", "width": 4, "height": 4}, {"id": "in", "width": 4, "height": 4}]
    document = graph([child, node("b"), node("c")], [("out", "b"), ("c", "in")])
    ports = {port["id"]: port for port in by_id(lay_out(document))["a"]["ports"]}
    assert ports["out"]["layoutOptions"][CORE + "port.side"] == "EAST"
    assert ports["out"]["x"] == 30
    assert ports["in"]["layoutOptions"][CORE + "port.side"] == "WEST"
    assert ports["in"]["x"] == -4


def test_label_sized_nodes_and_outside_labels_kept_clear():
    sized = node("a", **{CORE + "nodeSize.constraints": "[NODE_LABELS]",
                         CORE + "nodeLabels.placement": "[H_CENTER, V_CENTER, INSIDE]"})
    sized["labels"] = [{"text": "wide", "width": 60, "height": 15}]
    outside = node("b", **{CORE + "nodeLabels.placement": "[H_CENTER, V_TOP, OUTSIDE]"})
    outside["labels"] = [{"text": "above", "width": 40, "height": 25}]
    nodes = by_id(lay_out(graph([sized, outside, node("c")], [("a", "c"), ("b", "c")])))
    assert nodes["a"]["width"] >= 60 and nodes["a"]["height"] >= 15
    [label] = nodes["b"]["labels"]
    box = {"x": nodes["b"]["x"] + label["x"], "y": nodes["b"]["y"] + label["y"],
           "width": label["width"], "height": label["height"]}
    assert box["y"] + box["height"] <= nodes["b"]["y"]
    a = nodes["a"]
    disjoint_y = box["y"] >= a["y"] + a["height"] or box["y"] + box["height"] <= a["y"]
    disjoint_x = box["x"] >= a["x"] + a["width"] or box["x"] + box["width"] <= a["x"]
    assert disjoint_x or disjoint_y


def test_positioned_nodes_keep_their_order_under_semi_interactive():
    children = [node("s")] + [node(k, **{CORE + "position": f"(0,{y})"}) for k, y in
                              (("a", 50), ("b", 100), ("c", 0), ("d", 75))]
    result = lay_out(graph(children, [("s", k) for k in "abcd"],
                           **{LAYERED + "crossingMinimization.semiInteractive": "true"}))
    nodes = by_id(result)
    assert sorted("abcd", key=lambda k: nodes[k]["y"]) == ["c", "a", "d", "b"]


def test_a_bad_label_placement_ends_with_node_spacings_message():
    children = [node("a", **{CORE + "nodeLabels.placement": "[INSIDE, OUTSIDE]"}), node("b")]
    with pytest.raises(RuntimeError, match=r"^Invalid node label placement: \[INSIDE, OUTSIDE\]$"):
        lay_out(graph(children, [("a", "b")]))


@pytest.mark.parametrize("thickness", ["NaN", "Infinity", "-Infinity", "-2", "1e308"])
def test_extreme_option_texts_finish(thickness):
    document = graph([node(n) for n in "abcd"], [("a", "b"), ("b", "c"), ("c", "d"), ("a", "d")],
                     **{CORE + "direction": "UP", CORE + "spacing.portsSurrounding": "[top=NaN, bottom=1e308]"})
    document["edges"][3]["layoutOptions"] = {CORE + "edge.thickness": thickness}
    result = lay_out(document)
    assert sorted(by_id(result)) == ["a", "b", "c", "d"]
    assert len(result["edges"][3]["sections"]) == 1


def sided_port_graph(side, incoming):
    """Node b (FIXED_SIDE) has one port on the side; the edge runs a -> port or port -> a."""
    port = {"id": "p", "width": 2, "height": 2, "layoutOptions": {CORE + "port.side": side}}
    nodes = [node("a", 20, 20), dict(node("b", 20, 20, **{CORE + "portConstraints": "FIXED_SIDE"}), ports=[port])]
    ends = ("a", "p") if incoming else ("p", "a")
    return {"id": "root", "children": nodes, "edges": [{"id": "e", "sources": [ends[0]], "targets": [ends[1]]}]}


@pytest.mark.parametrize("side, incoming", [("EAST", True), ("WEST", False)])
def test_edges_at_inverted_ports_turn_at_their_side(side, incoming):
    result = lay_out(sided_port_graph(side, incoming))
    b = by_id(result)["b"]
    [port] = b["ports"]
    [section] = result["edges"][0]["sections"]
    route = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
    if not incoming:
        route.reverse()
    at_port, before = route[-1], route[-2]
    port_x = b["x"] + port["x"]
    if side == "EAST":
        assert at_port["x"] == port_x + port["width"] and before["x"] > at_port["x"]
    else:
        assert at_port["x"] == port_x and before["x"] < at_port["x"]
    assert b["y"] + port["y"] <= at_port["y"] <= b["y"] + port["y"] + port["height"]


def test_feedback_edges_leave_east_and_enter_west():
    options = {LAYERED + "feedbackEdges": "true"}
    result = lay_out(graph([node("a", 20, 20), node("b", 20, 20)], [("a", "b"), ("b", "a")], **options))
    nodes = by_id(result)
    for edge in result["edges"]:
        [section] = edge["sections"]
        source, target = nodes[edge["sources"][0]], nodes[edge["targets"][0]]
        assert section["startPoint"]["x"] == source["x"] + source["width"]
        assert section["endPoint"]["x"] == target["x"]


def test_polyline_two_nodes_without_bend_points():
    result = lay_out(graph([node("a", 30, 30), node("b", 30, 30)], [("a", "b")], **{CORE + "edgeRouting": "POLYLINE"}))
    nodes = by_id(result)
    assert nodes["b"]["x"] - (nodes["a"]["x"] + 30) == 20
    [section] = result["edges"][0]["sections"]
    assert "bendPoints" not in section


@pytest.mark.parametrize("node_spacing, edge_spacing", [(20, 10), (40, 40), (30, 6), (0, 0)])
def test_polyline_gap_is_the_largest_span_times_the_slope_plus_node_spacing(node_spacing, edge_spacing):
    options = {CORE + "edgeRouting": "POLYLINE", LAYERED + "spacing.nodeNodeBetweenLayers": node_spacing,
               LAYERED + "spacing.edgeEdgeBetweenLayers": edge_spacing}
    children = [node("a", 30, 30), node("b", 30, 30), node("c", 30, 60)]
    result = lay_out(graph(children, [("a", "b"), ("a", "c")], **options))
    nodes = by_id(result)
    quotient = edge_spacing / node_spacing if node_spacing else float("nan")
    slope = 0.4 * (quotient if quotient < 1.0 else 1.0)
    span = max(abs(s["endPoint"]["y"] - s["startPoint"]["y"]) for e in result["edges"] for s in e["sections"])
    assert span > 0
    assert nodes["b"]["x"] - (nodes["a"]["x"] + 30) == pytest.approx(span * slope + node_spacing)


def test_polyline_turn_at_an_inverted_port_lies_beyond_the_layer_border():
    document = sided_port_graph("EAST", True)
    document["layoutOptions"] = {CORE + "edgeRouting": "POLYLINE"}
    west = {"id": "w", "width": 2, "height": 2, "layoutOptions": {CORE + "port.side": "WEST"}}
    document["children"][1]["ports"].append(west)
    document["edges"].append({"id": "f", "sources": ["a"], "targets": ["w"]})
    result = lay_out(document)
    b = by_id(result)["b"]
    [section] = result["edges"][0]["sections"]
    end, *_ = [section["endPoint"]]
    *_, below, turn = section["bendPoints"]
    assert end["x"] == b["x"] + b["ports"][0]["x"] + b["ports"][0]["width"]
    assert turn["x"] == pytest.approx(end["x"] + abs(below["y"] - end["y"]) * 0.2)
    assert turn["y"] == pytest.approx((below["y"] + end["y"]) / 2)
