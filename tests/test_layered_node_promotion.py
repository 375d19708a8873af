"""The processors that rework the layering, through RUV JSON: trees of high-degree nodes moved into
layers of their own, node promotion by dummy counts and by model order. Layers are read through the
generated layer and position ids (crossing minimization off, so positions keep the processors' order;
unconnected nodes kept in one component)."""

import json
import random

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
L = CORE + "layered."


def lay_out(nodes, edges, **options):
    layout_options = {
        CORE + "separateConnectedComponents": "false",
        L + "generatePositionAndLayerIds": "true",
        L + "crossingMinimization.strategy": "NONE",
        L + "crossingMinimization.greedySwitch.type": "OFF",
    }
    layout_options.update(options)
    document = {"id": "root", "layoutOptions": layout_options,
                "children": [{"id": n, "width": 10, "height": 10} for n in nodes],
                "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)]}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def layers(result):
    """The node ids per layer, each layer in position order."""
    placed = {}
    for child in result["children"]:
        options = child["layoutOptions"]
        placed.setdefault(int(options[L + "layering.layerId"]), []).append(
            (int(options[L + "crossingMinimization.positionId"]), child["id"]))
    return [[ident for _, ident in sorted(placed[k])] for k in sorted(placed)]


def high_degree(**values):
    options = {L + "highDegreeNodes.treatment": "true"}
    options.update({L + "highDegreeNodes." + key: value for key, value in values.items()})
    return options


# h has degree 5 (threshold 4): three leaves, a chain c2 -> c1 of height 2, and y, which also feeds
# z and so hangs no tree.
HUB = (["x", "y", "z", "h", "l1", "l2", "l3", "c2", "c1"],
       [("x", "y"), ("y", "h"), ("y", "z"), ("l1", "h"), ("l2", "h"), ("l3", "h"), ("c2", "c1"), ("c1", "h")])
HUB_PLAIN = [["x", "c2"], ["y", "l1", "l2", "l3", "c1"], ["h", "z"]]


def test_leaves_of_a_high_degree_node_get_a_layer_just_before_it():
    assert layers(lay_out(*HUB)) == HUB_PLAIN
    assert layers(lay_out(*HUB, **high_degree(threshold="4", treeHeight="1"))) == [
        ["x", "c2"], ["y", "c1"], ["l1", "l2", "l3"], ["h", "z"]]


def test_the_default_threshold_changes_nothing_here():
    assert layers(lay_out(*HUB, **high_degree())) == HUB_PLAIN


@pytest.mark.parametrize("tree_height, chain_moves", [("1", False), ("2", True), ("0", True), ("-5", False)])
def test_tree_height_limits_which_trees_move(tree_height, chain_moves):
    moved = [["x"], ["y"], ["c2"], ["l1", "l2", "l3", "c1"], ["h", "z"]]
    kept = [["x", "c2"], ["y", "c1"], ["l1", "l2", "l3"], ["h", "z"]]
    result = lay_out(*HUB, **high_degree(threshold="4", treeHeight=tree_height))
    assert layers(result) == (moved if chain_moves else kept)


def promotion(strategy, layering="LONGEST_PATH", **extra):
    options = {L + "layering.strategy": layering, L + "layering.nodePromotion.strategy": strategy}
    options.update({L + "layering.nodePromotion." + key: value for key, value in extra.items()})
    return options


FORK = (["a", "b", "c", "d"], [("a", "b"), ("b", "c"), ("a", "d")])


@pytest.mark.parametrize("strategy, expected", [
    ("NONE", [["a"], ["b"], ["c", "d"]]),
    ("NO_BOUNDARY", [["a"], ["b", "d"], ["c"]]),
    ("NIKOLOV", [["a"], ["b", "d"], ["c"]]),
])
def test_promotion_puts_d_beside_b(strategy, expected):
    assert layers(lay_out(*FORK, **promotion(strategy))) == expected


# Under NO_BOUNDARY n4 rises and drags n2 into the second layer, which grows wider than any layer of
# the longest-path layering: NIKOLOV refuses that promotion and every other.
WIDE = ([f"n{i}" for i in range(6)],
        [("n0", "n1"), ("n0", "n3"), ("n0", "n4"), ("n1", "n3"), ("n2", "n4"), ("n3", "n5")])


def test_the_width_test_refuses_what_no_boundary_promotes():
    plain = [["n0"], ["n1"], ["n3", "n2"], ["n5", "n4"]]
    assert layers(lay_out(*WIDE, **promotion("NONE"))) == plain
    assert layers(lay_out(*WIDE, **promotion("NIKOLOV"))) == plain
    assert layers(lay_out(*WIDE, **promotion("NO_BOUNDARY"))) == [["n0", "n2"], ["n1", "n4"], ["n3"], ["n5"]]


# n5 rises one layer in each of two passes under NO_BOUNDARY.
CLIMB = ([f"n{i}" for i in range(7)], [("n0", "n1"), ("n0", "n5"), ("n1", "n2"), ("n1", "n3"), ("n3", "n6")])


@pytest.mark.parametrize("strategy", ["DUMMYNODE_PERCENTAGE", "NODECOUNT_PERCENTAGE"])
def test_percentages_with_max_iterations_zero_make_one_pass(strategy):
    assert layers(lay_out(*CLIMB, **promotion("NO_BOUNDARY"))) == [["n0"], ["n1", "n5"], ["n3", "n2"], ["n6", "n4"]]
    assert layers(lay_out(*CLIMB, **promotion(strategy, maxIterations="0"))) == [
        ["n0"], ["n1"], ["n3", "n2", "n5"], ["n6", "n4"]]


@pytest.mark.parametrize("strategy, expected", [
    ("MODEL_ORDER_LEFT_TO_RIGHT", [["p"], ["q", "r"]]),
    ("MODEL_ORDER_RIGHT_TO_LEFT", [["p"], ["r", "q"]]),
])
def test_model_order_promotion_of_p_q_r(strategy, expected):
    # LONGEST_PATH_SOURCE puts the lone r beside p: [p, r], [q].
    result = lay_out(["p", "q", "r"], [("p", "q")], **promotion(strategy, "LONGEST_PATH_SOURCE"))
    assert layers(result) == expected


def test_the_runaway_pair_returns_a_before_b():
    result = lay_out(["b", "a"], [("a", "b")], **promotion("MODEL_ORDER_LEFT_TO_RIGHT", "LONGEST_PATH_SOURCE"))
    assert layers(result) == [["a"], ["b"]]


@pytest.mark.parametrize("strategy", ["MODEL_ORDER_LEFT_TO_RIGHT", "MODEL_ORDER_RIGHT_TO_LEFT", "NO_BOUNDARY",
                                      "NIKOLOV_IMPROVED", "DUMMYNODE_PERCENTAGE"])
def test_random_dags_keep_every_edge_pointing_forward(strategy):
    rng = random.Random(41)
    for _ in range(25):
        n = rng.randint(2, 12)
        nodes = [f"v{i}" for i in range(n)]
        order = nodes[:]
        rng.shuffle(order)
        edges = []
        for _ in range(rng.randint(1, 2 * n)):
            a, b = sorted(rng.sample(range(n), 2))
            edges.append((order[a], order[b]))
        result = lay_out(nodes, edges, **promotion(strategy, rng.choice(["LONGEST_PATH", "NETWORK_SIMPLEX"])))
        layer_of = {child["id"]: int(child["layoutOptions"][L + "layering.layerId"]) for child in result["children"]}
        assert all(layer_of[s] < layer_of[t] for s, t in edges), (nodes, edges)


def test_model_order_sorting_puts_the_isolated_node_back_first():
    # Network simplex layering puts the larger component {b, c} first: layer 0 is [b, a].
    plain = lay_out(["a", "b", "c"], [("b", "c")])
    assert layers(plain) == [["b", "a"], ["c"]]
    result = lay_out(["a", "b", "c"], [("b", "c")], **{L + "considerModelOrder.strategy": "NODES_AND_EDGES"})
    assert layers(result) == [["a", "b"], ["c"]]
