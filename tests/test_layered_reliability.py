"""Combinations of layered options that used to stop inside the pipeline: labelled edges under graph
wrapping, model-order layering against the edge direction, layer constraints with labels, empty
wrapping layers, unzipping under spline routing, and post-compaction that cannot be carried out.
Each draws now (every edge from its source's border to its target's border), or fails with the
message a user can act on."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
L = CORE + "layered."


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def graph(nodes, edges, options, labelled=(), node_options=None):
    node_options = node_options or {}
    children = []
    for name in nodes:
        child = {"id": name, "width": 30, "height": 20}
        if name in node_options:
            child["layoutOptions"] = node_options[name]
        children.append(child)
    return {"id": "root", "layoutOptions": options, "children": children,
            "edges": [dict({"id": f"e{i}", "sources": [a], "targets": [b]},
                           **({"labels": [{"text": "label", "width": 24, "height": 8}]} if i in labelled else {}))
                      for i, (a, b) in enumerate(edges)]}


def on_border(point, box):
    x, y = point["x"], point["y"]
    inside = box["x"] - 1e-6 <= x <= box["x"] + box["width"] + 1e-6 and box["y"] - 1e-6 <= y <= box["y"] + box["height"] + 1e-6
    border = min(abs(x - box["x"]), abs(x - box["x"] - box["width"]), abs(y - box["y"]), abs(y - box["y"] - box["height"]))
    return inside and border < 1e-6


def assert_drawn(result):
    """Every edge runs from its source's border to its target's border; every label got a place."""
    boxes = {child["id"]: child for child in result["children"]}
    for edge in result["edges"]:
        (section,) = edge["sections"]
        assert on_border(section["startPoint"], boxes[edge["sources"][0]]), edge["id"]
        assert on_border(section["endPoint"], boxes[edge["targets"][0]]), edge["id"]
        for label in edge.get("labels", []):
            assert isinstance(label["x"], float) and isinstance(label["y"], float)


def geometry(result):
    return ([(c["id"], c["x"], c["y"], c["width"], c["height"]) for c in result["children"]],
            [(e["id"], e["sections"]) for e in result["edges"]], result["width"], result["height"])


def chain(count, labelled):
    names = [f"n{i}" for i in range(count)]
    return names, [(names[i], names[i + 1]) for i in range(count - 1)], labelled


@pytest.mark.parametrize("strategy", ["SINGLE_EDGE", "MULTI_EDGE"])
@pytest.mark.parametrize("validify", ["GREEDY", "NO"])
@pytest.mark.parametrize("labelled", [(0,), (0, 3, 6, 9), tuple(range(12))])
def test_wrapping_cuts_labelled_edges_and_draws_them_across_the_rows(strategy, validify, labelled):
    nodes, edges, labelled = chain(13, labelled)
    result = lay_out(graph(nodes, edges, {L + "wrapping.strategy": strategy,
                                          L + "wrapping.validify.strategy": validify}, labelled))
    assert len({child["y"] for child in result["children"]}) > 1, "the chain was not wrapped"
    assert_drawn(result)


@pytest.mark.parametrize("options", [
    {L + "wrapping.strategy": "SINGLE_EDGE"},
    {L + "wrapping.strategy": "SINGLE_EDGE", L + "edgeLabels.centerLabelPlacementStrategy": "HEAD_LAYER"},
    {L + "wrapping.strategy": "MULTI_EDGE"},
    {L + "wrapping.strategy": "MULTI_EDGE", L + "layerUnzipping.strategy": "ALTERNATING"},
])
def test_two_nodes_with_one_labelled_edge_wrap_into_two_rows(options):
    result = lay_out(graph(["a", "b"], [("a", "b")], dict(options, **{CORE + "aspectRatio": "0.2"}), (0,)))
    a, b = result["children"]
    assert_drawn(result)
    assert b["y"] >= a["y"] + a["height"] or b["x"] >= a["x"] + a["width"]


def test_a_long_edge_that_a_single_edge_cut_crosses_is_drawn_through_the_rows():
    # The long edge a -> d passes the cuts through its dummies; rows start at and end in them.
    nodes = ["a", "b", "c", "d", "e", "f", "g", "h"]
    edges = [(nodes[i], nodes[i + 1]) for i in range(7)] + [("a", "d"), ("c", "g")]
    for validify in ("NO", "GREEDY", "LOOK_BACK"):
        result = lay_out(graph(nodes, edges, {L + "wrapping.strategy": "SINGLE_EDGE", CORE + "direction": "RIGHT",
                                              CORE + "aspectRatio": "0.3", L + "wrapping.validify.strategy": validify,
                                              L + "wrapping.cutting.strategy": "ARD"}, (7,)))
        assert_drawn(result)


@pytest.mark.parametrize("layering", ["BF_MODEL_ORDER", "DF_MODEL_ORDER"])
@pytest.mark.parametrize("labelled", [(), (0,), (1,), (0, 1)])
def test_model_order_layering_puts_every_edge_into_a_later_layer(layering, labelled):
    # The model order a, c, b runs against the edge b -> a.
    result = lay_out(graph(["a", "c", "b"], [("a", "c"), ("b", "a")],
                           {L + "layering.strategy": layering, CORE + "direction": "RIGHT"}, labelled))
    boxes = {child["id"]: child for child in result["children"]}
    for edge in result["edges"]:
        source, target = boxes[edge["sources"][0]], boxes[edge["targets"][0]]
        assert source["x"] + source["width"] < target["x"], edge["id"]
    assert_drawn(result)


@pytest.mark.parametrize("layering", ["BF_MODEL_ORDER", "DF_MODEL_ORDER"])
@pytest.mark.parametrize("promotion", ["NIKOLOV", "NIKOLOV_PIXEL", "NIKOLOV_IMPROVED", "NIKOLOV_IMPROVED_PIXEL",
                                       "DUMMYNODE_PERCENTAGE", "NODECOUNT_PERCENTAGE", "NO_BOUNDARY",
                                       "MODEL_ORDER_LEFT_TO_RIGHT", "MODEL_ORDER_RIGHT_TO_LEFT"])
def test_model_order_layering_then_node_promotion_ends(layering, promotion):
    # Two nodes whose model order runs against their edge used to promote for ever.
    result = lay_out(graph(["n1", "n2"], [("n2", "n1")],
                           {L + "layering.strategy": layering, L + "layering.nodePromotion.strategy": promotion}))
    assert_drawn(result)


def test_a_first_layer_node_keeps_its_labelled_edge_into_a_target_layer_with_promotion():
    result = lay_out(graph(["n5", "n8"], [("n8", "n5")],
                           {L + "layering.nodePromotion.strategy": "MODEL_ORDER_RIGHT_TO_LEFT"}, (0,),
                           {"n8": {L + "layering.layerConstraint": "FIRST_SEPARATE"}}))
    boxes = {child["id"]: child for child in result["children"]}
    assert boxes["n8"]["x"] + boxes["n8"]["width"] < boxes["n5"]["x"]
    assert_drawn(result)


@pytest.mark.parametrize("constraint, message", [
    ("FIRST", "Node has its layer constraint set to FIRST, but has at least one incoming edge that does not come "
              "from a FIRST_SEPARATE node."),
    ("LAST", "Node has its layer constraint set to LAST, but has at least one outgoing edge that does not go to a "
             "LAST_SEPARATE node."),
])
@pytest.mark.parametrize("labelled", [(), (0,)])
def test_two_nodes_pinned_to_one_end_and_joined_by_an_edge_fail_with_or_without_a_label(constraint, message,
                                                                                          labelled):
    # Interactive layering leaves the edge as it is; a label on it changes nothing.
    document = graph(["a", "b"], [("a", "b")], {L + "layering.strategy": "INTERACTIVE"}, labelled,
                     {"a": {L + "layering.layerConstraint": constraint},
                      "b": {L + "layering.layerConstraint": constraint}})
    with pytest.raises(RuntimeError, match=message):
        native.ruv_layout_json(json.dumps(document))


@pytest.mark.parametrize("strategy", ["LEFT", "RIGHT", "LEFT_RIGHT_CONSTRAINT_LOCKING",
                                      "LEFT_RIGHT_CONNECTION_LOCKING", "EDGE_LENGTH"])
@pytest.mark.parametrize("case", ["self_loop", "wide_node"])
def test_post_compaction_that_cannot_be_carried_out_leaves_the_drawing_as_placed(strategy, case):
    if case == "self_loop":
        # Everything in one graph: the self-loop's pieces beside n1 and n2 below it constrain each
        # other both ways.
        document = {"id": "root", "children": [{"id": "n1", "width": 50}, {"id": "n2"}],
                    "edges": [{"id": "e1", "sources": ["n1"], "targets": ["n1"]}],
                    "layoutOptions": {CORE + "hierarchyHandling": "INCLUDE_CHILDREN"}}
    else:
        if strategy != "EDGE_LENGTH":
            pytest.skip("only the network simplex compaction works in 32-bit integers")
        document = json.load(open(__file__.rsplit("/", 1)[0] + "/data/repro/error_nscompaction_range.json"))
        del document["layoutOptions"][L + "compaction.postCompaction.strategy"]
    placed = geometry(lay_out(document))
    document["layoutOptions"][L + "compaction.postCompaction.strategy"] = strategy
    assert geometry(lay_out(document)) == placed


@pytest.mark.parametrize("hierarchy", ["INCLUDE_CHILDREN", "SEPARATE_CHILDREN"])
@pytest.mark.parametrize("layering", ["STRETCH_WIDTH", "NETWORK_SIMPLEX", "LONGEST_PATH"])
def test_multi_edge_wrapping_of_nodes_without_edges(hierarchy, layering):
    # Cuts that no edge crosses leave empty layers for crossing minimization.
    document = {"id": "root", "children": [{"id": "n3", "width": 100, "height": 10},
                                           {"id": "n6", "width": 100, "height": 80}],
                "layoutOptions": {L + "wrapping.strategy": "MULTI_EDGE", L + "layering.strategy": layering,
                                  CORE + "hierarchyHandling": hierarchy}}
    result = lay_out(document)
    assert all(child["x"] >= 0 and child["y"] >= 0 for child in result["children"])


@pytest.mark.parametrize("routing", ["ORTHOGONAL", "SPLINES", "POLYLINE"])
@pytest.mark.parametrize("sides", [("EAST", "WEST"), ("NORTH", "SOUTH")])
def test_alternating_unzipping_of_a_layer_with_inverted_or_north_south_ports(routing, sides):
    # Inverted ports turn through a dummy in their node's own layer, north/south ports through a
    # dummy beside the node; unzipping the tall layer must not leave either without a route.
    ports = {"m": [("m_in", sides[0]), ("m_out", sides[1])]}
    children = [{"id": name, "width": 20, "height": 20} for name in ("s", "a", "b", "c", "t")]
    children.append({"id": "m", "width": 20, "height": 20,
                     "layoutOptions": {CORE + "portConstraints": "FIXED_SIDE"},
                     "ports": [{"id": p, "width": 4, "height": 4, "layoutOptions": {CORE + "port.side": side}}
                               for p, side in ports["m"]]})
    edges = [("s", "a"), ("s", "b"), ("s", "c"), ("s", "m_in"), ("m_out", "t"), ("a", "t"), ("b", "t"), ("c", "t")]
    document = {"id": "root", "children": children,
                "edges": [{"id": f"e{i}", "sources": [a], "targets": [b]} for i, (a, b) in enumerate(edges)],
                "layoutOptions": {L + "layerUnzipping.strategy": "ALTERNATING", CORE + "edgeRouting": routing}}
    result = lay_out(document)
    for edge in result["edges"]:
        (section,) = edge["sections"]
        assert all(isinstance(section[k][c], float) for k in ("startPoint", "endPoint") for c in ("x", "y"))
