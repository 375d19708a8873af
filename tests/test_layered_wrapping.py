"""Graph wrapping through RUV JSON: a long chain folded into rows stacked below each other, and tall
layers unzipped into sub-layers. Rows are read through the generated layer ids (a row starts where
the layer id falls back)."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
L = CORE + "layered."


def chain(count=13, strategy="SINGLE_EDGE", **options):
    layout_options = {L + "generatePositionAndLayerIds": "true", L + "wrapping.strategy": strategy}
    layout_options.update(options)
    document = {"id": "r", "layoutOptions": layout_options,
                "children": [{"id": f"n{i}", "width": 30, "height": 30} for i in range(count)],
                "edges": [{"id": f"e{i}", "sources": [f"n{i}"], "targets": [f"n{i + 1}"]} for i in range(count - 1)]}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def layer_id(node):
    return int(node["layoutOptions"][L + "layering.layerId"])


def rows(result):
    """The nodes of each row in chain order."""
    out = []
    for child in result["children"]:
        if not out or layer_id(child) <= layer_id(out[-1][-1]):
            out.append([])
        out[-1].append(child)
    return out


@pytest.mark.parametrize("options, lengths", [
    ({}, [5, 5, 3]),
    ({L + "wrapping.cutting.strategy": "ARD"}, [4, 5, 4]),
    ({L + "wrapping.cutting.strategy": "MANUAL"}, [13]),
    ({L + "wrapping.cutting.strategy": "ARD", CORE + "aspectRatio": "20"}, [13]),
    ({L + "wrapping.validify.strategy": "LOOK_BACK"}, [5, 5, 3]),
    ({L + "wrapping.validify.strategy": "NO"}, [5, 5, 3]),
])
@pytest.mark.parametrize("strategy", ["SINGLE_EDGE", "MULTI_EDGE"])
def test_a_chain_folds_into_rows_that_stack_downwards(strategy, options, lengths):
    result = chain(strategy=strategy, **options)
    found = rows(result)
    assert [len(row) for row in found] == lengths
    assert len({row[0]["x"] for row in found}) == 1
    tops = [min(node["y"] for node in row) for row in found]
    assert all(tops[i] + 30 <= tops[i + 1] for i in range(len(tops) - 1))
    assert len(result["children"]) == 13


@pytest.mark.parametrize("strategy", ["SINGLE_EDGE", "MULTI_EDGE"])
def test_a_tall_aspect_ratio_wraps_downwards_with_the_same_cuts(strategy):
    found = rows(chain(strategy=strategy, **{CORE + "aspectRatio": "0.625"}))
    assert [len(row) for row in found] == [5, 5, 3]
    assert len({row[0]["y"] for row in found}) == 1
    lefts = [min(node["x"] for node in row) for row in found]
    assert lefts == sorted(lefts) and len(set(lefts)) == 3


@pytest.mark.parametrize("strategy", ["SINGLE_EDGE", "MULTI_EDGE"])
@pytest.mark.parametrize("options", [{}, {L + "wrapping.cutting.strategy": "ARD"}])
def test_every_edge_keeps_its_direction_and_one_orthogonal_section(strategy, options):
    result = chain(strategy=strategy, **options)
    for i, edge in enumerate(result["edges"]):
        [section] = edge["sections"]
        assert (section["incomingShape"], section["outgoingShape"]) == (f"n{i}", f"n{i + 1}")
        points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
        for a, b in zip(points, points[1:]):
            assert a["x"] == b["x"] or a["y"] == b["y"]


@pytest.mark.parametrize("improve", ["true", "false"])
@pytest.mark.parametrize("cutting, lengths", [("MSD", [5, 5, 3]), ("ARD", [4, 5, 4])])
def test_multi_edge_wrapping_gives_the_rows_of_single_edge_wrapping(improve, cutting, lengths):
    options = {L + "wrapping.cutting.strategy": cutting, L + "wrapping.multiEdge.improveWrappedEdges": improve}
    multi = rows(chain(strategy="MULTI_EDGE", **options))
    single = rows(chain(strategy="SINGLE_EDGE", **options))
    assert [len(row) for row in multi] == [len(row) for row in single] == lengths
    assert [[node["id"] for node in row] for row in multi] == [[node["id"] for node in row] for row in single]


@pytest.mark.parametrize("routing", ["ORTHOGONAL", "POLYLINE", "SPLINES"])
@pytest.mark.parametrize("strategy", ["SINGLE_EDGE", "MULTI_EDGE"])
def test_no_wrapping_dummy_reaches_the_output(strategy, routing):
    result = chain(strategy=strategy, **{CORE + "edgeRouting": routing})
    assert [child["id"] for child in result["children"]] == [f"n{i}" for i in range(13)]
    assert [edge["id"] for edge in result["edges"]] == [f"e{i}" for i in range(12)]
    for i, edge in enumerate(result["edges"]):
        [section] = edge["sections"]
        assert (section["incomingShape"], section["outgoingShape"]) == (f"n{i}", f"n{i + 1}")
        source, target = result["children"][i], result["children"][i + 1]
        # The route leaves the source's right side and enters the target's left side.
        assert section["startPoint"]["x"] == source["x"] + source["width"]
        assert section["endPoint"]["x"] == target["x"]


def ladder(**options):
    """Two chains a and b with a rung a_i -> b_(i+1) at every step: three edges cross every cut, so no
    cut passes the single-connection test."""
    count = 12
    children = [{"id": f"{side}{i}", "width": 30, "height": 30} for i in range(count) for side in "ab"]
    edges = [{"id": f"{s}{t}{i}", "sources": [f"{s}{i}"], "targets": [f"{t}{i + 1}"]}
             for i in range(count - 1) for s, t in [("a", "a"), ("b", "b"), ("a", "b")]]
    layout_options = {L + "generatePositionAndLayerIds": "true", CORE + "aspectRatio": "0.8"}
    layout_options.update(options)
    document = {"id": "r", "layoutOptions": layout_options, "children": children, "edges": edges}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


@pytest.mark.parametrize("options, folded", [
    ({L + "wrapping.strategy": "MULTI_EDGE"}, True),
    # Multi-edge cuts are validated only when a strategy is stored; GREEDY finds no allowed cut.
    ({L + "wrapping.strategy": "MULTI_EDGE", L + "wrapping.validify.strategy": "GREEDY"}, False),
    ({L + "wrapping.strategy": "SINGLE_EDGE"}, False),
])
def test_multi_edge_wrapping_cuts_where_several_edges_cross(options, folded):
    result = ladder(**options)
    layers = [layer_id(child) for child in result["children"]]
    assert max(layers) == (5 if folded else 11)
    assert len(result["children"]) == 24 and len(result["edges"]) == 33
    for edge in result["edges"]:
        [section] = edge["sections"]
        assert (section["incomingShape"], section["outgoingShape"]) == (edge["sources"][0], edge["targets"][0])


# ---- alternating layer unzipping ---------------------------------------------------------------

def fan(count, target_options=None, **options):
    """A source s feeding `count` targets t0, t1, ... laid out in the given order."""
    layout_options = {L + "generatePositionAndLayerIds": "true", L + "layerUnzipping.strategy": "ALTERNATING",
                      L + "crossingMinimization.strategy": "NONE", L + "crossingMinimization.greedySwitch.type": "OFF"}
    layout_options.update(options)
    children = [{"id": "s", "width": 30, "height": 30}]
    children += [{"id": f"t{i}", "width": 30, "height": 30, "layoutOptions": dict(target_options or {})}
                 for i in range(count)]
    edges = [{"id": f"e{i}", "sources": ["s"], "targets": [f"t{i}"]} for i in range(count)]
    document = {"id": "r", "layoutOptions": layout_options, "children": children, "edges": edges}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    return {child["id"]: child for child in result["children"]}, result


def target_layers(nodes, count):
    return [layer_id(nodes[f"t{i}"]) for i in range(count)]


def test_alternating_unzipping_moves_every_second_target_one_layer_on():
    nodes, result = fan(4)
    assert layer_id(nodes["s"]) == 0
    assert target_layers(nodes, 4) == [1, 2, 1, 2]
    position = {i: int(nodes[f"t{i}"]["layoutOptions"][L + "crossingMinimization.positionId"]) for i in range(4)}
    assert (position[0], position[2]) == (0, 1) and (position[1], position[3]) == (0, 1)
    assert nodes["t1"]["x"] > nodes["t0"]["x"]
    # Edges into the moved targets run through the skipped sub-layer: still one section each.
    for edge in result["edges"]:
        [section] = edge["sections"]
        assert section["outgoingShape"] == edge["targets"][0]


def test_a_layer_split_of_three_gives_three_sub_layers():
    nodes, _ = fan(6, {L + "layerUnzipping.layerSplit": 3})
    assert target_layers(nodes, 6) == [1, 2, 3, 1, 2, 3]


@pytest.mark.parametrize("count, unzipped", [(20, True), (10, False)])
def test_minimize_edge_length_unzips_only_tall_enough_layers(count, unzipped):
    nodes, _ = fan(count, {L + "layerUnzipping.minimizeEdgeLength": True})
    assert len(set(target_layers(nodes, count))) == (2 if unzipped else 1)


@pytest.mark.parametrize("split", [0, -1, 1])
def test_a_layer_split_below_two_leaves_the_layer(split):
    nodes, _ = fan(4, {L + "layerUnzipping.layerSplit": split})
    assert target_layers(nodes, 4) == [1, 1, 1, 1]
