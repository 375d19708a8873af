"""Interactive crossing minimization and the model-order sort as callers see them: layers keep the
input's vertical order (by centre or top), long edges pass a node on the side their input section
took, and, once the model-order sort runs, layers come out in input order."""

import json
import random

import pytest

import morvik._native as native

LAYERED = "org.vedidiz.ruv.layered."
INTERACTIVE = {LAYERED + "crossingMinimization.strategy": "INTERACTIVE"}


def node(ident, x=0.0, y=0.0, width=20.0, height=10.0, **extra):
    return {"id": ident, "x": x, "y": y, "width": width, "height": height, **extra}


def edge(ident, source, target, **extra):
    return {"id": ident, "sources": [source], "targets": [target], **extra}


def lay_out(children, edges, options):
    document = {"id": "root", "children": children, "edges": edges, "layoutOptions": options}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def pending(error):
    message = str(error)
    return message.startswith("TODO: ") and message.endswith(" is not implemented yet")


def tops(result):
    return {c["id"]: c["y"] for c in result["children"]}


@pytest.mark.parametrize("reference, upper", [("CENTER", "b"), ("TOP_LEFT", "a")])
def test_a_layer_is_ordered_by_input_centre_or_top(reference, upper):
    # a: top 0, centre 50; b: top 20, centre 25.
    children = [node("s", y=30), node("a", x=100, y=0, height=100), node("b", x=100, y=20)]
    result = lay_out(children, [edge("e1", "s", "a"), edge("e2", "s", "b")],
                     {**INTERACTIVE, LAYERED + "interactiveReferencePoint": reference})
    y = tops(result)
    lower = "a" if upper == "b" else "b"
    assert y[upper] < y[lower]


def random_positioned_dag(rng, count):
    children = [node(f"n{i}", x=rng.uniform(0, 500), y=rng.uniform(-300, 300)) for i in range(count)]
    edges = []
    for target in range(1, count):
        for source in rng.sample(range(target), min(target, rng.randint(1, 2))):
            edges.append(edge(f"e{len(edges)}", f"n{source}", f"n{target}"))
    return children, edges


@pytest.mark.parametrize("graph_seed", [3, 11, 29])
def test_layers_of_a_positioned_dag_keep_the_input_order_for_every_seed(graph_seed):
    children, edges = random_positioned_dag(random.Random(graph_seed), 40)
    input_centre = {c["id"]: c["y"] + c["height"] / 2 for c in children}
    results = [lay_out(children, edges, {**INTERACTIVE, "org.vedidiz.ruv.randomSeed": seed}) for seed in (1, 7, -5)]
    placements = [[(c["id"], c["x"], c["y"]) for c in r["children"]] for r in results]
    assert placements[1] == placements[0] and placements[2] == placements[0]
    layers = {}
    for ident, x, y in placements[0]:
        layers.setdefault(x, []).append((y, ident))
    assert len(layers) > 2
    for members in layers.values():
        by_output = [ident for _, ident in sorted(members)]
        assert by_output == sorted(by_output, key=lambda ident: input_centre[ident])


def route(result, ident):
    section = next(e for e in result["edges"] if e["id"] == ident)["sections"][0]
    return [(p["x"], p["y"]) for p in [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]]


@pytest.mark.parametrize("bend_y, below", [(400.0, True), (-400.0, False)])
def test_a_long_edge_passes_a_middle_node_on_the_side_its_input_section_took(bend_y, below):
    children = [node("a", x=0, y=0), node("b", x=100, y=0), node("c", x=200, y=0)]
    section = {"id": "s", "startPoint": {"x": 20, "y": 5}, "endPoint": {"x": 200, "y": 5},
               "bendPoints": [{"x": 60, "y": bend_y}, {"x": 160, "y": bend_y}]}
    edges = [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c", sections=[section])]
    result = lay_out(children, edges, INTERACTIVE)
    b = next(c for c in result["children"] if c["id"] == "b")
    centre = b["x"] + b["width"] / 2
    passing = [p for p, q in zip(route(result, "ac"), route(result, "ac")[1:])
               if min(p[0], q[0]) <= centre <= max(p[0], q[0]) and p[1] == q[1]]
    assert passing
    for _, y in passing:
        assert (y > b["y"] + b["height"]) if below else (y < b["y"])


def model_order_layout(children, edges, options):
    try:
        return lay_out(children, edges, options)
    except RuntimeError as error:
        if pending(error):
            pytest.skip(f"the model-order sort is not reachable yet: {error}")
        raise


@pytest.mark.parametrize("strategy", ["NODES_AND_EDGES", "PREFER_EDGES", "PREFER_NODES"])
def test_model_order_sort_puts_layers_back_in_input_order(strategy):
    # Listed a, b, c, d; the edges d -> x and a -> y make layering and crossing minimization see d's
    # chain before a's. Without crossing minimization (and without the greedy switch, which would
    # exchange b and c to save a crossing) the layers come out in input order.
    children = [node(i) for i in ("a", "b", "c", "d", "x", "y")]
    edges = [edge("e1", "d", "x"), edge("e2", "a", "y"), edge("e3", "b", "x"), edge("e4", "c", "y")]
    result = model_order_layout(children, edges, {LAYERED + "considerModelOrder.strategy": strategy,
                                                  LAYERED + "crossingMinimization.strategy": "NONE",
                                                  LAYERED + "crossingMinimization.greedySwitch.type": "OFF",
                                                  "org.vedidiz.ruv.separateConnectedComponents": "false"})
    y = tops(result)
    assert y["a"] < y["b"] < y["c"] < y["d"]


def test_model_order_sort_puts_an_enforced_group_last():
    group = {LAYERED + "considerModelOrder.groupModelOrder.crossingMinimizationId": "2"}
    children = [node("g", layoutOptions=group), node("p"), node("q")]
    result = model_order_layout(children, [], {
        LAYERED + "considerModelOrder.strategy": "NODES_AND_EDGES",
        LAYERED + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED",
        LAYERED + "crossingMinimization.strategy": "NONE",
        "org.vedidiz.ruv.separateConnectedComponents": "false"})
    y = tops(result)
    assert y["p"] < y["q"] < y["g"]
