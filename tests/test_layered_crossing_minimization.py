"""Crossing minimization of the layered algorithm as callers see it: graphs that can be drawn without
crossings come out without, forced node model order keeps the input order, no tries keep the
layering's order, and equal inputs give equal outputs."""

import json
import random

import pytest

import morvik._native as native

LAYERED = "org.vedidiz.ruv.layered."
SEED = "org.vedidiz.ruv.randomSeed"
GREEDY_OFF = {LAYERED + "crossingMinimization.greedySwitch.type": "OFF"}


def node(ident):
    return {"id": ident, "width": 20, "height": 10}


def edge(ident, source, target):
    return {"id": ident, "sources": [source], "targets": [target]}


def lay_out(children, edges, options):
    document = {"id": "root", "children": children, "edges": edges, "layoutOptions": options}
    return native.ruv_layout_json(json.dumps(document))


def centres(text):
    return {c["id"]: (c["x"] + c["width"] / 2, c["y"] + c["height"] / 2) for c in json.loads(text)["children"]}


def crossings(text, edges):
    """Pairs of edges between the same two layers (x) whose ends stand in opposite orders (y)."""
    at = centres(text)
    ends = [(at[e["sources"][0]], at[e["targets"][0]]) for e in edges]
    count = 0
    for i, (s1, t1) in enumerate(ends):
        for s2, t2 in ends[i + 1:]:
            if s1[0] != s2[0] or t1[0] != t2[0] or s1 == s2 or t1 == t2:
                continue
            if (s1[1] - s2[1]) * (t1[1] - t2[1]) < 0:
                count += 1
    return count


def tree(rng, depth=4):
    children, edges = [node("n0")], []
    frontier = ["n0"]
    for _ in range(depth):
        following = []
        for parent in frontier:
            for _ in range(rng.randint(1, 3)):
                ident = "n%d" % len(children)
                children.append(node(ident))
                edges.append(edge("e%d" % len(edges), parent, ident))
                following.append(ident)
        frontier = following
    rng.shuffle(children)
    return children, edges


def matching(rng, size=10):
    left = ["a%d" % i for i in range(size)]
    right = ["b%d" % i for i in range(size)]
    rng.shuffle(right)
    return [node(i) for i in left + right], [edge("e%d" % i, a, b) for i, (a, b) in enumerate(zip(left, right))]


@pytest.mark.parametrize("make", [tree, matching])
@pytest.mark.parametrize("seed", [0, 1, 2, 3, 17, 123456])
def test_graphs_drawable_without_crossings_come_out_without(make, seed):
    children, edges = make(random.Random(seed))
    assert crossings(lay_out(children, edges, {SEED: str(seed)}), edges) == 0


def reversed_pairs():
    """A root above three sources joined to three targets in reverse: in input order the last two
    layers cross three times."""
    children = [node(i) for i in ["r", "a", "b", "c", "x", "y", "z"]]
    edges = [edge("e1", "a", "z"), edge("e2", "b", "y"), edge("e3", "c", "x"),
             edge("r1", "r", "a"), edge("r2", "r", "b"), edge("r3", "r", "c")]
    return children, edges


def test_forced_node_model_order_keeps_each_layer_in_input_order():
    children, edges = reversed_pairs()
    options = {LAYERED + "crossingMinimization.forceNodeModelOrder": "true", **GREEDY_OFF}
    at = centres(lay_out(children, edges, options))
    assert at["a"][1] < at["b"][1] < at["c"][1]
    assert at["x"][1] < at["y"][1] < at["z"][1]


@pytest.mark.parametrize("thoroughness", ["0", "-4"])
def test_no_tries_keep_the_layering_order(thoroughness):
    children, edges = reversed_pairs()
    options = {LAYERED + "thoroughness": thoroughness, **GREEDY_OFF}
    swept = centres(lay_out(children, edges, options))
    unswept = centres(lay_out(children, edges, {**options, LAYERED + "crossingMinimization.strategy": "NONE"}))
    assert {k: v[1] for k, v in swept.items()} == {k: v[1] for k, v in unswept.items()}


def test_equal_inputs_give_equal_outputs():
    children, edges = tree(random.Random(5), depth=5)
    assert lay_out(children, edges, {SEED: "9"}) == lay_out(children, edges, {SEED: "9"})


def test_a_free_port_with_edges_both_ways_beside_the_greedy_switch_gives_a_layout():
    # The port takes one side for both of its edges, so one edge leaves the far side of its node;
    # the greedy switch's counter once aborted on it ("adjacent port must be in a neighbouring layer").
    port = {"width": 4, "height": 4}
    document = {"id": "root", "layoutOptions": {"separateConnectedComponents": "false"}, "children": [
        {"id": "n1", "width": 30, "height": 30, "ports": [{"id": "p1", **port}]},
        {"id": "n5", "width": 30, "height": 30, "ports": [{"id": "p4", **port}]},
        {"id": "n7", "width": 30, "height": 30, "layoutOptions": {"layering.layerConstraint": "LAST"}},
        {"id": "n9", "width": 30, "height": 30, "ports": [{"id": "p9", **port}]}],
        "edges": [{"id": "e0", "sources": ["p1"], "targets": ["p4"]}, {"id": "e2", "sources": ["p4"], "targets": ["p9"]}]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    assert [len(e["sections"]) for e in result["edges"]] == [1, 1]
