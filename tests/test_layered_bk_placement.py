"""Block node placement (the layered default) as callers see it: nodes of one layer kept apart by
the node spacing, chains drawn straight, and the fixed alignments choosing which edge of a fan runs
straight. The tests skip while a step of the layout is not built."""

import math

import pytest

from test_layered_layout import boxes, graph, lay_out, route

BK = "org.vedidiz.ruv.layered.nodePlacement."


def is_straight(edge):
    points = route(edge)
    return len(points) == 2 and points[0]["y"] == points[1]["y"]


@pytest.mark.parametrize("spacing, distance", [(None, 50), ("35", 65)])
def test_two_unconnected_nodes_of_one_layer(spacing, distance):
    options = {"org.vedidiz.ruv.separateConnectedComponents": "false"}
    if spacing is not None:
        options["org.vedidiz.ruv.spacing.nodeNode"] = spacing
    placed = boxes(lay_out(graph({"a": (30, 30), "b": (30, 30)}, [], options)))
    assert placed["a"][0] == placed["b"][0]
    assert abs(placed["a"][1] - placed["b"][1]) == distance


def test_a_chain_of_different_heights_runs_straight():
    heights = [20, 40, 10, 60, 30]
    nodes = {f"n{i}": (30, h) for i, h in enumerate(heights)}
    result = lay_out(graph(nodes, [(f"n{i}", f"n{i + 1}") for i in range(len(heights) - 1)]))
    for edge in result["edges"]:
        assert is_straight(edge), edge["id"]
        assert edge["sections"][0].get("bendPoints", []) == []


FAN = graph({"a": (30, 10), "b": (30, 30), "c": (30, 30)}, [("a", "b"), ("a", "c")])


@pytest.mark.parametrize("options, straight", [
    ({BK + "bk.fixedAlignment": "RIGHTDOWN"}, "upper"),
    ({BK + "bk.fixedAlignment": "LEFTDOWN"}, "upper"),
    ({}, "upper"),
    ({BK + "bk.fixedAlignment": "RIGHTUP"}, "lower"),
    ({BK + "bk.fixedAlignment": "LEFTUP"}, "lower"),
    ({BK + "bk.fixedAlignment": "BALANCED"}, "neither"),
    ({BK + "favorStraightEdges": "false"}, "neither"),
])
def test_the_alignment_decides_which_edge_of_a_fan_is_straight(options, straight):
    document = {**FAN, "layoutOptions": options}
    result = lay_out(document)
    placed = boxes(result)
    upper, lower = sorted("bc", key=lambda ident: placed[ident][1])
    by_target = {edge["targets"][0]: edge for edge in result["edges"]}
    if straight == "neither":
        # a lies as far below its straight position for the upper child as above the one for the lower.
        rise = [route(by_target[child])[-1]["y"] - route(by_target[child])[0]["y"] for child in (upper, lower)]
        assert rise[0] < 0 < rise[1]
        assert math.isclose(rise[0] + rise[1], 0.0, abs_tol=1e-9)
    else:
        assert is_straight(by_target[upper]) == (straight == "upper")
        assert is_straight(by_target[lower]) == (straight == "lower")
