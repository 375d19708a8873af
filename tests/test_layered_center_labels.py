"""Centre edge labels through RUV JSON: the label gets a layer of its own between the nodes, sits 3
above or below its straight edge, or on it when inline, and neighbouring labels point apart."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."


def lay_out(edges, options=None, label_options=None, nodes="ab"):
    def label(i):
        entry = {"id": f"l{i}", "text": "x", "width": 30, "height": 10}
        if label_options:
            entry["layoutOptions"] = label_options
        return entry
    document = {"id": "root", "layoutOptions": {CORE + "direction": "RIGHT", **(options or {})},
                "children": [{"id": n, "width": 30, "height": 30} for n in nodes],
                "edges": [{"id": f"e{i}", "sources": [s], "targets": [t], "labels": [label(i)]}
                          for i, (s, t) in enumerate(edges)]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    return {c["id"]: c for c in result["children"]}, result["edges"]


@pytest.mark.parametrize("options, label_options, dy", [
    ({}, None, 3.0),
    ({LAYERED + "edgeLabels.sideSelection": "ALWAYS_UP"}, None, -13.0),
    ({}, {CORE + "edgeLabels.inline": True}, -5.5),
])
def test_one_center_label_gets_its_own_layer_beside_a_straight_edge(options, label_options, dy):
    nodes, [edge] = lay_out([("a", "b")], options, label_options)
    [section] = edge["sections"]
    [label] = edge["labels"]
    assert label["x"] == nodes["a"]["x"] + 50
    assert nodes["b"]["x"] == nodes["a"]["x"] + 100
    assert section["startPoint"]["y"] == section["endPoint"]["y"]
    assert not section.get("bendPoints")
    assert label["y"] == section["startPoint"]["y"] + dy


def test_neighbouring_center_labels_point_apart():
    nodes, edges = lay_out([("a", "b"), ("a", "c")], nodes="abc")
    placed = sorted((e["sections"][0]["startPoint"]["y"], e["labels"][0]["y"]) for e in edges)
    (upper_edge, upper_label), (lower_edge, lower_label) = placed
    assert upper_label + 10 <= upper_edge
    assert lower_label >= lower_edge


@pytest.mark.parametrize("on_label", [False, True])
@pytest.mark.parametrize("strategy, column", [("TAIL_LAYER", "b"), ("HEAD_LAYER", "c")])
def test_tail_and_head_layer_put_the_label_in_the_first_or_last_inner_layer(strategy, column, on_label):
    key = LAYERED + "edgeLabels.centerLabelPlacementStrategy"
    label = {"id": "l", "text": "x", "width": 30, "height": 10}
    options = {CORE + "direction": "RIGHT"}
    if on_label:
        label["layoutOptions"] = {key: strategy}
    else:
        options[key] = strategy
    chain = [("a", "b"), ("b", "c"), ("c", "d")]
    document = {"id": "root", "layoutOptions": options,
                "children": [{"id": n, "width": 30, "height": 30} for n in "abcd"],
                "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(chain)]
                + [{"id": "long", "sources": ["a"], "targets": ["d"], "labels": [label]}]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    nodes = {c["id"]: c for c in result["children"]}
    assert result["edges"][3]["labels"][0]["x"] == nodes[column]["x"]
