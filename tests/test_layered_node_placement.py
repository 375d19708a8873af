"""The node placement strategies of the layered layout as callers see them: every placer gives valid,
reproducible layouts, and each keeps its own promise (centred stacks, kept input positions,
straight edges, balanced segments).

Tests that need a finished layout skip while a step of it is not built."""

import json
import math
import random

import pytest

from test_layered_layout import boxes, graph, lay_out, lay_out_text, layers, random_graph

STRATEGY = "org.vedidiz.ruv.layered.nodePlacement.strategy"
PLACERS = ["SIMPLE", "INTERACTIVE", "LINEAR_SEGMENTS", "BRANDES_KOEPF", "NETWORK_SIMPLEX"]
NODE_NODE = 20.0

# Phase 3 as configured by default, and switched off (nodes keep the order they come in).
ORDERINGS = {
    "layer-sweep": {},
    "input-order": {
        "org.vedidiz.ruv.layered.crossingMinimization.strategy": "NONE",
        "org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.type": "OFF",
    },
}


def with_options(document, *option_sets):
    options = dict(document.get("layoutOptions", {}))
    for option_set in option_sets:
        options.update(option_set)
    return {**document, "layoutOptions": options}


def placed_by(strategy, document, ordering="input-order", **extra):
    return lay_out(with_options(document, ORDERINGS[ordering], {STRATEGY: strategy}, extra))


def columns(placed):
    """Each layer's nodes from top to bottom."""
    return [sorted(group["nodes"], key=lambda ident: (placed[ident][1], ident)) for group in layers(placed)]


@pytest.mark.parametrize("ordering", ORDERINGS)
@pytest.mark.parametrize("strategy", PLACERS)
@pytest.mark.parametrize("seed", range(6))
def test_every_placer_keeps_neighbours_apart_and_reruns_identically(strategy, ordering, seed):
    document = with_options(random_graph(seed, acyclic=seed % 2 == 0), ORDERINGS[ordering], {STRATEGY: strategy})
    text = lay_out_text(document)
    assert lay_out_text(document) == text
    placed = boxes(json.loads(text))
    for x, y, w, h in placed.values():
        assert all(math.isfinite(v) for v in (x, y, w, h))
    # Regions of balanced segments may overlap their spacing by their merge tolerance.
    slack = 0.01 if strategy == "LINEAR_SEGMENTS" else 1e-6
    for column in columns(placed):
        for upper, lower in zip(column, column[1:]):
            assert placed[lower][1] - (placed[upper][1] + placed[upper][3]) >= NODE_NODE - slack, (upper, lower)


def test_simple_centres_a_lone_node_on_the_tallest_layer():
    document = graph({"a": (30, 10), "b": (30, 30), "c": (30, 20)}, [("a", "c"), ("b", "c")])
    placed = boxes(placed_by("SIMPLE", document))
    top = min(placed["a"][1], placed["b"][1])
    assert placed["c"][1] - top == 20.0


@pytest.mark.parametrize("ordering", ORDERINGS)
@pytest.mark.parametrize("seed", range(8))
def test_interactive_keeps_each_input_y_unless_too_close_to_the_node_above(ordering, seed):
    document = random_graph(seed, acyclic=True, bipartite=True)
    rng = random.Random(seed)
    for child in document["children"]:
        child["y"] = float(rng.randrange(0, 400))
    given = {child["id"]: child["y"] for child in document["children"]}
    placed = boxes(placed_by("INTERACTIVE", document, ordering))
    shift = None
    for column in columns(placed):
        low = -math.inf
        for ident in column:
            expected = max(given[ident], low + NODE_NODE)
            if shift is None:
                shift = placed[ident][1] - expected
            assert placed[ident][1] == expected + shift, ident
            low = expected + placed[ident][3]


def route(edge):
    (section,) = edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


@pytest.mark.parametrize("ordering", ORDERINGS)
@pytest.mark.parametrize("heights", [(30, 30, 30, 30), (20, 50, 10, 40)])
def test_linear_segments_keep_a_long_edge_straight_across_its_dummy_layers(ordering, heights):
    sizes = {ident: (30, h) for ident, h in zip("apqb", heights)}
    document = graph(sizes, [("a", "p"), ("p", "q"), ("q", "b"), ("a", "b")])
    result = placed_by("LINEAR_SEGMENTS", document, ordering)
    placed = boxes(result)
    groups = layers(placed)
    assert [group["nodes"] for group in groups] == [["a"], ["p"], ["q"], ["b"]]
    (long_edge,) = [edge for edge in result["edges"] if edge["sources"] == ["a"] and edge["targets"] == ["b"]]
    bends = route(long_edge)[1:-1]
    assert not any(groups[1]["left"] < point["x"] < groups[2]["right"] for point in bends)


@pytest.mark.parametrize(
    "options",
    [
        {"org.vedidiz.ruv.layered.nodePlacement.linearSegments.deflectionDampening": "NaN"},
        {"org.vedidiz.ruv.spacing.nodeNode": -30},
        {"org.vedidiz.ruv.layered.thoroughness": 0},
        {"org.vedidiz.ruv.layered.thoroughness": -5},
    ],
)
def test_linear_segments_finish_on_odd_options(options):
    document = graph({"a": (30, 30), "b": (30, 20), "c": (30, 40), "x": (20, 20)}, [("a", "b"), ("b", "c"), ("a", "c"), ("x", "c")])
    result = placed_by("LINEAR_SEGMENTS", document, **options)
    assert {child["id"] for child in result["children"]} == {"a", "b", "c", "x"}


@pytest.mark.parametrize("seed", range(6))
def test_network_simplex_places_nodes_on_whole_numbers(seed):
    placed = boxes(placed_by("NETWORK_SIMPLEX", random_graph(seed, acyclic=True), "layer-sweep"))
    for _, y, _, _ in placed.values():
        assert y == math.floor(y)


def test_network_simplex_draws_a_chain_of_different_heights_straight():
    document = graph({"a": (30, 10), "b": (30, 50), "c": (30, 24), "d": (30, 36)}, [("a", "b"), ("b", "c"), ("c", "d")])
    result = placed_by("NETWORK_SIMPLEX", document)
    for edge in result["edges"]:
        assert "bendPoints" not in edge["sections"][0], edge["id"]


@pytest.mark.parametrize("flexibility, height, bends", [("NODE_SIZE", 50.0, 0), ("NONE", 30.0, 1)])
def test_network_simplex_grows_a_flexible_node_to_meet_two_edges(flexibility, height, bends):
    document = graph({"a": (30, 30), "b": (30, 30), "n": (30, 30)}, [("a", "n"), ("b", "n")],
                     {"org.vedidiz.ruv.spacing.nodeNode": 20})
    for child in document["children"]:
        if child["id"] == "n":
            child["layoutOptions"] = {"org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility": flexibility}
    result = placed_by("NETWORK_SIMPLEX", document)
    placed = boxes(result)
    assert abs(placed["b"][1] - placed["a"][1]) == 50.0
    assert placed["n"][3] == height
    assert sum(1 for edge in result["edges"] if "bendPoints" in edge["sections"][0]) == bends
