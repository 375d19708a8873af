"""Cycle breaking and layering strategies of the layered layout as callers see them: the layer and
position ids each node comes back with (crossing minimization off, so positions keep the layering's
order).

Strategies whose pipeline still lacks a step fail with a "... not implemented yet" message; their
tests skip then."""

import json

import pytest

import morvik._native as native

L = "org.vedidiz.ruv.layered."
CB_ID = L + "considerModelOrder.groupModelOrder.cycleBreakingId"


def lay_out(nodes, edges, options, node_options=None, heights=None, generate_ids=True):
    layout_options = {
        "org.vedidiz.ruv.separateConnectedComponents": "false",
        L + "crossingMinimization.strategy": "NONE",
        L + "crossingMinimization.greedySwitch.type": "OFF",
    }
    if generate_ids:
        layout_options[L + "generatePositionAndLayerIds"] = "true"
    layout_options.update(options)
    document = {
        "id": "root",
        "layoutOptions": layout_options,
        "children": [{"id": n, "width": 10, "height": (heights or {}).get(n, 10),
                      "layoutOptions": (node_options or {}).get(n, {})} for n in nodes],
        "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)],
    }
    try:
        return json.loads(native.ruv_layout_json(json.dumps(document)))
    except RuntimeError as error:
        if "not implemented yet" in str(error):
            pytest.skip(f"layered layout not complete: {error}")
        raise


def layers(result):
    """The node ids per layer, each layer in position order."""
    placed = {}
    for child in result["children"]:
        options = child["layoutOptions"]
        layer = int(options[L + "layering.layerId"])
        placed.setdefault(layer, []).append((int(options[L + "crossingMinimization.positionId"]), child["id"]))
    return [[ident for _, ident in sorted(placed[k])] for k in sorted(placed)]


def strategies(cycle_breaking="GREEDY", layering="NETWORK_SIMPLEX", **extra):
    options = {L + "cycleBreaking.strategy": cycle_breaking, L + "layering.strategy": layering}
    options.update({L + key: value for key, value in extra.items()})
    return options


TWO_CYCLE = (["a", "b"], [("a", "b"), ("b", "a")])


@pytest.mark.parametrize("seed", ["1", "2", "3", "42"])
def test_depth_first_does_not_depend_on_the_seed(seed):
    options = strategies("DEPTH_FIRST", "LONGEST_PATH")
    options["org.vedidiz.ruv.randomSeed"] = seed
    assert layers(lay_out(*TWO_CYCLE, options)) == [["a"], ["b"]]


@pytest.mark.parametrize("breaker", ["MODEL_ORDER", "DFS_NODE_ORDER", "BFS_NODE_ORDER", "SCC_CONNECTIVITY",
                                     "SCC_NODE_TYPE", "DEPTH_FIRST"])
def test_drawless_breakers_follow_the_input_order_on_a_two_cycle(breaker):
    assert layers(lay_out(*TWO_CYCLE, strategies("GREEDY", "LONGEST_PATH"))) == [["b"], ["a"]]
    assert layers(lay_out(*TWO_CYCLE, strategies(breaker, "LONGEST_PATH"))) == [["a"], ["b"]]


@pytest.mark.parametrize("a_to_c, bfs, dfs", [
    (False, [["s", "c"], ["b"], ["a"]], [["s", "c"], ["b"], ["a"]]),
    # With a -> c, a is no sink: breadth first reverses b -> a although it closes no cycle.
    (True, [["s"], ["a"], ["b", "c"]], [["s"], ["b"], ["a"], ["c"]]),
])
def test_breadth_first_against_depth_first_node_order(a_to_c, bfs, dfs):
    edges = [("s", "a"), ("s", "b"), ("b", "a")] + ([("a", "c")] if a_to_c else [])
    nodes = ["s", "a", "b", "c"]
    assert layers(lay_out(nodes, edges, strategies("BFS_NODE_ORDER", "LONGEST_PATH_SOURCE"))) == bfs
    assert layers(lay_out(nodes, edges, strategies("DFS_NODE_ORDER", "LONGEST_PATH_SOURCE"))) == dfs


SCC_COMPONENT = (["a", "b", "c"], [("a", "c"), ("c", "b"), ("b", "a")])
SCC_GROUPS = {"a": {CB_ID: "1"}, "c": {CB_ID: "2"}}


@pytest.mark.parametrize("breaker, preferred_source, expected", [
    # The count rule makes c a sink (c -> b turns round) ...
    ("SCC_CONNECTIVITY", None, [["b"], ["a"], ["c"]]),
    ("SCC_NODE_TYPE", None, [["b"], ["a"], ["c"]]),
    ("SCC_CONNECTIVITY", "1", [["b"], ["a"], ["c"]]),
    # ... a preferred source group matching a makes a a source (b -> a turns round).
    ("SCC_NODE_TYPE", "1", [["a"], ["c"], ["b"]]),
])
def test_strongly_connected_component_breakers(breaker, preferred_source, expected):
    extra = {"considerModelOrder.groupModelOrder.cbPreferredSourceId": preferred_source} if preferred_source else {}
    options = strategies(breaker, "LONGEST_PATH_SOURCE", **extra)
    assert layers(lay_out(*SCC_COMPONENT, options, SCC_GROUPS)) == expected


@pytest.mark.parametrize("breaker, preferred_source, ids", [
    ("SCC_CONNECTIVITY", None, {"a": "-1", "b": "0", "c": "-1"}),
    ("SCC_NODE_TYPE", "1", {"a": "0", "b": "-1", "c": "-1"}),
])
def test_strongly_connected_component_breakers_mark_new_sources(breaker, preferred_source, ids):
    extra = {"considerModelOrder.groupModelOrder.cbPreferredSourceId": preferred_source} if preferred_source else {}
    result = lay_out(*SCC_COMPONENT, strategies(breaker, "LONGEST_PATH_SOURCE", **extra), SCC_GROUPS,
                     generate_ids=False)
    assert {c["id"]: c["layoutOptions"][L + "layering.layerId"] for c in result["children"]} == ids


FORK = (["a", "b", "c", "d"], [("a", "b"), ("a", "c"), ("b", "d")])
DIAMOND = (["a", "b", "c", "d"], [("a", "b"), ("a", "c"), ("b", "d"), ("c", "d")])
ISOLATED = (["x", "y", "z"], [])
CHAIN = (["a", "b", "c"], [("a", "b"), ("b", "c")])
SIX = ([f"u{i}" for i in range(1, 7)], [])


@pytest.mark.parametrize("graph, layering, extra, expected", [
    (FORK, "LONGEST_PATH", {}, [["a"], ["b"], ["d", "c"]]),
    (FORK, "LONGEST_PATH_SOURCE", {}, [["a"], ["b", "c"], ["d"]]),
    (DIAMOND, "COFFMAN_GRAHAM", {}, [["a"], ["c", "b"], ["d"]]),
    (ISOLATED, "COFFMAN_GRAHAM", {"layering.coffmanGraham.layerBound": "2"}, [["x"], ["z", "y"]]),
    (ISOLATED, "COFFMAN_GRAHAM", {"layering.coffmanGraham.layerBound": "1"}, [["x"], ["y"], ["z"]]),
    (ISOLATED, "STRETCH_WIDTH", {}, [["z"], ["y"], ["x"]]),
    (CHAIN, "STRETCH_WIDTH", {}, [["a"], ["b"], ["c"]]),
    (SIX, "MIN_WIDTH", {}, [["u5", "u6"], ["u1", "u2", "u3", "u4"]]),
    (SIX, "MIN_WIDTH", {"layering.minWidth.upperBoundOnWidth": "0"}, [[f"u{i}"] for i in range(6, 0, -1)]),
    (SIX, "MIN_WIDTH", {"layering.minWidth.upperBoundOnWidth": "-1",
                        "layering.minWidth.upperLayerEstimationScalingFactor": "-1"},
     [[f"u{i}"] for i in range(6, 0, -1)]),
    (CHAIN, "BF_MODEL_ORDER", {}, [["a"], ["b"], ["c"]]),
    ((["a", "b", "c"], [("a", "c")]), "BF_MODEL_ORDER", {}, [["a", "b"], ["c"]]),
    (CHAIN, "DF_MODEL_ORDER", {}, [["a"], ["b"], ["c"]]),
    ((["a", "b", "d", "e"], [("a", "b"), ("d", "e")]), "DF_MODEL_ORDER", {}, [["a", "d"], ["b", "e"]]),
])
def test_layerers_worked_examples(graph, layering, extra, expected):
    nodes, edges = graph
    heights = {n: 20 for n in nodes}
    assert layers(lay_out(nodes, edges, strategies("GREEDY", layering, **extra), heights=heights)) == expected


@pytest.mark.parametrize("layering, message", [
    ("BF_MODEL_ORDER", "The BF model order layer assigner requires all real nodes to have a model order."),
    ("DF_MODEL_ORDER", "The DF model order layer assigner requires all real nodes to have a model order."),
])
def test_model_order_layerers_need_every_model_order(layering, message):
    options = strategies("GREEDY", layering)
    options["org.vedidiz.ruv.separateConnectedComponents"] = "false"
    document = {
        "id": "root", "layoutOptions": options,
        "children": [{"id": "a", "width": 10, "height": 10},
                     {"id": "b", "width": 10, "height": 10,
                      "layoutOptions": {L + "considerModelOrder.noModelOrder": "true"}}],
        "edges": [],
    }
    with pytest.raises(RuntimeError) as error:
        native.ruv_layout_json(json.dumps(document))
    if "not implemented yet" in str(error.value):
        pytest.skip(str(error.value))
    assert str(error.value) == message


def test_stretch_width_ends_with_a_node_without_height():
    # Nodes without a height beside a taller one once made the layering restart forever.
    result = lay_out(["v", "z"], [("v", "z")], strategies("GREEDY", "STRETCH_WIDTH"), heights={"v": 5, "z": 0})
    assert layers(result) == [["v"], ["z"]]


@pytest.mark.parametrize("layering", ["LONGEST_PATH", "LONGEST_PATH_SOURCE", "COFFMAN_GRAHAM", "STRETCH_WIDTH",
                                      "MIN_WIDTH", "BF_MODEL_ORDER", "DF_MODEL_ORDER"])
@pytest.mark.parametrize("breaker", ["DEPTH_FIRST", "MODEL_ORDER", "SCC_CONNECTIVITY", "SCC_NODE_TYPE",
                                     "DFS_NODE_ORDER", "BFS_NODE_ORDER"])
def test_every_combination_layers_a_cyclic_graph_forwards(breaker, layering):
    nodes = [f"n{i}" for i in range(8)]
    edges = [(f"n{i}", f"n{(i + 1) % 8}") for i in range(8)] + [("n2", "n6"), ("n5", "n1")]
    result = lay_out(nodes, edges, strategies(breaker, layering))
    layer_of = {c["id"]: int(c["layoutOptions"][L + "layering.layerId"]) for c in result["children"]}
    assert sorted(layer_of) == nodes
    backwards = [(s, t) for s, t in edges if s != t and layer_of[s] >= layer_of[t]]
    # Exactly the reversed edges point backwards; they are few.
    assert 0 < len(backwards) < len(edges) // 2
