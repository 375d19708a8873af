"""The layered driver as callers see it: the order of its failures, the refusal of component
ordering, and the size of a level without nodes to lay out."""

import pytest

from test_layered_import import failure, lay_out, needs_layered, node

HYPEREDGE = "Hyperedges are not supported."
MEDIAN = "TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet"
MODEL_ORDER = "TODO: model-order component sorting is not implemented yet"
HIDDEN = [{"id": "a", "width": 10, "height": 10, "layoutOptions": {"noLayout": "true"}}]


HYPER = {"id": "e", "sources": ["a", "b"], "targets": ["a"]}


@pytest.mark.parametrize("edges, options, message", [
    ([HYPER], {"crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP",
               "considerModelOrder.components": "MODEL_ORDER"}, HYPEREDGE),
    ([], {"crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP", "considerModelOrder.components": "MODEL_ORDER"},
     MEDIAN),
    ([], {"considerModelOrder.components": "MODEL_ORDER"}, MODEL_ORDER),
    ([], {"considerModelOrder.components": "GROUP_MODEL_ORDER", "separateConnectedComponents": "false"},
     MODEL_ORDER),
])
def test_failures_in_the_order_of_the_run(edges, options, message):
    document = {"id": "root", "children": [node("a"), node("b")], "edges": edges, "layoutOptions": options}
    assert failure(document) == message


def test_a_level_with_nodes_stops_at_the_first_step_not_built():
    message = failure({"id": "root", "children": [node("a"), node("b")],
                       "layoutOptions": {"crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"}})
    assert message.startswith("TODO: ") and message.endswith(" is not implemented yet")


@pytest.mark.parametrize("options, size", [
    ({}, (24.0, 24.0)),
    ({"org.vedidiz.ruv.padding": "[top=1,left=2,bottom=3,right=4]"}, (6.0, 4.0)),
    ({"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(100,50)"}, (100.0, 50.0)),
    ({"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(0,0)",
      "org.vedidiz.ruv.padding": "[top=0,left=0,bottom=0,right=0]"}, (20.0, 20.0)),
    ({"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(100,50)", "nodeSize.fixedGraphSize": "true"},
     (7.0, 9.0)),
])
def test_a_level_without_nodes_to_lay_out_comes_back_as_its_padding(options, size):
    result = lay_out({"id": "root", "width": 7, "height": 9, "children": HIDDEN, "layoutOptions": options})
    assert (result["width"], result["height"]) == size
    assert result["layoutOptions"]["org.vedidiz.ruv.nodeSize.constraints"] == "[]"
    hidden = result["children"][0]
    assert (hidden["x"], hidden["y"], hidden["width"], hidden["height"]) == (0.0, 0.0, 10.0, 10.0)


def test_computed_padding_is_written_back():
    result = lay_out({"id": "root", "children": HIDDEN,
                      "layoutOptions": {"nodeSize.options": "[COMPUTE_PADDING]",
                                        "org.vedidiz.ruv.padding": "[top=1,left=2,bottom=3,right=4]"}})
    assert result["layoutOptions"]["org.vedidiz.ruv.padding"] == "[top=1.0,left=2.0,bottom=3.0,right=4.0]"


@needs_layered
def test_seeds_zero_one_and_none_give_the_same_layout():
    def document(seed):
        options = {} if seed is None else {"randomSeed": str(seed)}
        children = [node(f"n{i}") for i in range(8)]
        edges = [{"id": f"e{i}", "sources": [f"n{i}"], "targets": [f"n{(i * 3 + 1) % 8}"]} for i in range(8)]
        return {"id": "root", "children": children, "edges": edges, "layoutOptions": options}

    def without_seed(result):
        result["layoutOptions"].pop("org.vedidiz.ruv.randomSeed", None)
        return result

    outputs = [without_seed(lay_out(document(seed))) for seed in (0, 1, None)]
    assert outputs[0] == outputs[1] == outputs[2]


@needs_layered
def test_components_are_placed_smaller_first_and_priorities_before_sizes():
    # 10 x 10 and 20 x 20 do not share a row 1.6 * sqrt(500) wide: the smaller one comes first, the
    # larger one below it, at the same x.
    small, large = {"id": "small", "width": 10, "height": 10}, {"id": "large", "width": 20, "height": 20}
    result = lay_out({"id": "root", "children": [large, small]})
    placed = {c["id"]: c for c in result["children"]}
    assert placed["small"]["x"] == placed["large"]["x"]
    assert placed["small"]["y"] < placed["large"]["y"]
    large["layoutOptions"] = {"priority": "5"}
    result = lay_out({"id": "root", "children": [large, small]})
    placed = {c["id"]: c for c in result["children"]}
    assert placed["large"]["y"] < placed["small"]["y"]


@needs_layered
def test_the_components_compactor_is_refused():
    document = {"id": "root", "children": [node("a"), node("b")],
                "layoutOptions": {"compaction.connectedComponents": "true"}}
    assert failure(document) == "TODO: components compactor is not implemented yet"


@needs_layered
def test_what_the_transfer_writes():
    document = {"id": "root", "children": [node("a"), node("b")],
                "edges": [{"id": "e", "sources": ["a"], "targets": ["b"], "layoutOptions": {"edgeRouting": "POLYLINE"},
                           "sections": [{"id": "s1", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1}},
                                        {"id": "s2", "startPoint": {"x": 2, "y": 2}, "endPoint": {"x": 3, "y": 3}}]}]}
    result = lay_out(document)
    for child in result["children"]:
        assert "org.vedidiz.ruv.layered.layering.layerId" in child["layoutOptions"]
        assert "org.vedidiz.ruv.layered.crossingMinimization.positionId" in child["layoutOptions"]
    edge = result["edges"][0]
    assert [s["id"] for s in edge["sections"]] == ["s1"]
    assert (edge["sections"][0]["incomingShape"], edge["sections"][0]["outgoingShape"]) == ("a", "b")
    assert edge["layoutOptions"]["org.vedidiz.ruv.junctionPoints"] == "()"
    assert "org.vedidiz.ruv.edgeRouting" not in edge["layoutOptions"]
    assert result["layoutOptions"]["org.vedidiz.ruv.nodeSize.constraints"] == "[]"
