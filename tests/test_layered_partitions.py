"""Partitions through RUV JSON: nodes of a lower partition end in earlier layers, edges keep their
direction, and the constraint ports and edges of the layering leave no trace in the output. Layers
are read through the generated layer and position ids."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
L = CORE + "layered."


def lay_out(partitions, edges, **options):
    layout_options = {
        CORE + "separateConnectedComponents": "false",
        CORE + "partitioning.activate": "true",
        L + "generatePositionAndLayerIds": "true",
        L + "crossingMinimization.strategy": "NONE",
        L + "crossingMinimization.greedySwitch.type": "OFF",
    }
    layout_options.update(options)
    children = []
    for ident, partition in partitions:
        child = {"id": ident, "width": 10, "height": 10}
        if partition is not None:
            child["layoutOptions"] = {CORE + "partitioning.partition": str(partition)}
        children.append(child)
    document = {"id": "root", "layoutOptions": layout_options, "children": children,
                "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)]}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def layer_ids(result):
    return {c["id"]: int(c["layoutOptions"][L + "layering.layerId"]) for c in result["children"]}


def test_unconnected_partitions_come_left_to_right_without_ports_or_edges():
    result = lay_out([("five", 5), ("one", 1), ("three", 3)], [])
    assert layer_ids(result) == {"one": 0, "three": 1, "five": 2}
    xs = {c["id"]: c["x"] for c in result["children"]}
    assert xs["one"] < xs["three"] < xs["five"]
    assert all("ports" not in c or c["ports"] == [] for c in result["children"])
    assert result.get("edges", []) == []


def test_an_edge_against_the_partitions_keeps_its_direction():
    result = lay_out([("a", 2), ("b", 1)], [("a", "b")])
    assert layer_ids(result) == {"b": 0, "a": 1}
    nodes = {c["id"]: c for c in result["children"]}
    assert nodes["b"]["x"] < nodes["a"]["x"]
    [edge] = result["edges"]
    assert (edge["sources"], edge["targets"]) == (["a"], ["b"])
    [section] = edge["sections"]
    assert (section["incomingShape"], section["outgoingShape"]) == ("a", "b")
    # The route starts at a, on the right, and ends at b, on the left.
    assert section["startPoint"]["x"] > section["endPoint"]["x"]


@pytest.mark.parametrize("layering", ["NETWORK_SIMPLEX", "LONGEST_PATH"])
def test_every_node_of_a_lower_partition_lies_in_an_earlier_layer(layering):
    # Partitions 0..2 over a small graph whose edges run both ways between partitions, with an
    # unpartitioned node reaching a lower partition and one reached from it.
    parts = [("p0", 0), ("q0", 0), ("p1", 1), ("q1", 1), ("p2", 2), ("u", None), ("w", None)]
    edges = [("p2", "p1"), ("p1", "p0"), ("q0", "q1"), ("q1", "p2"), ("p2", "u"), ("u", "q0"), ("p0", "w")]
    result = lay_out(parts, edges, **{L + "layering.strategy": layering})
    ids = layer_ids(result)
    partition = dict(parts)
    for low, p in partition.items():
        for high, q in partition.items():
            if p is not None and q is not None and p < q:
                assert ids[low] < ids[high], (low, high)
    assert [(e["sources"], e["targets"]) for e in result["edges"]] == [([s], [t]) for s, t in edges]


def test_partitions_off_ignore_the_values():
    result = lay_out([("a", 2), ("b", 1)], [("a", "b")], **{CORE + "partitioning.activate": "false"})
    assert layer_ids(result) == {"a": 0, "b": 1}


def test_interactive_layering_of_a_cycle_stops_instead_of_growing_layers():
    # The partition edge runs a -> b while INTERACTIVE cycle breaking keeps b -> a: the repair that
    # moves targets rightwards would add layers for ever.
    document = {
        "id": "root",
        "layoutOptions": {CORE + "partitioning.activate": True, L + "cycleBreaking.strategy": "INTERACTIVE",
                          L + "layering.strategy": "INTERACTIVE"},
        "children": [{"id": "a", "width": 10, "height": 10, "x": 40, "y": 0,
                      "layoutOptions": {CORE + "partitioning.partition": 1}},
                     {"id": "b", "width": 10, "height": 10, "x": 0, "y": 0,
                      "layoutOptions": {CORE + "partitioning.partition": 5}}],
        "edges": [{"id": "e", "sources": ["b"], "targets": ["a"]}],
    }
    with pytest.raises(BaseException, match="interactive layering met a cycle") as raised:
        native.ruv_layout_json(json.dumps(document))
    assert type(raised.value).__name__ == "Abort"
