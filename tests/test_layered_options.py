"""The layered option vocabulary as RUV JSON sees it: enumerated values, the legacy identifier, the
options never stored, and the layered algorithm's own keys, which no input can set."""

import json

import pytest

import morvik._native as native

LAYERED = "org.vedidiz.ruv.layered."


def lay_out(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def stored_on_child(options):
    """The options stored on a child node laid out by the fixed algorithm, given `options` as input."""
    result = lay_out({"id": "r", "layoutOptions": {"algorithm": "fixed"},
                      "children": [{"id": "a", "width": 10, "height": 10, "layoutOptions": options}]})
    return result["children"][0].get("layoutOptions", {})


@pytest.mark.parametrize("key, text, stored", [
    ("cycleBreaking.strategy", "4", "GREEDY_MODEL_ORDER"),
    ("cycleBreaking.strategy", "+4", "GREEDY_MODEL_ORDER"),
    ("cycleBreaking.strategy", "GREEDY_MODEL_ORDER", "GREEDY_MODEL_ORDER"),
    ("cycleBreaking.strategy", "9", None),
    ("cycleBreaking.strategy", "-1", None),
    ("cycleBreaking.strategy", "greedy", None),
    ("cycleBreaking.strategy", " GREEDY", None),
    ("cycleBreaking.strategy", "", None),
    ("cycleBreaking.strategy", "+", None),
    ("cycleBreaking.strategy", "99999999999999999999", None),
    ("layering.strategy", "8", "DF_MODEL_ORDER"),
    ("layering.strategy", "9", None),
    ("layering.nodePromotion.strategy", "9", "MODEL_ORDER_RIGHT_TO_LEFT"),
    ("layering.nodePromotion.strategy", "10", None),
    ("crossingMinimization.greedySwitch.type", "2", "OFF"),
    ("crossingMinimization.greedySwitch.type", "3", None),
    ("nodePlacement.strategy", "4", "NETWORK_SIMPLEX"),
    ("nodePlacement.strategy", "5", None),
    ("edgeLabels.sideSelection", "5", "SMART_DOWN"),
    ("edgeLabels.sideSelection", "6", None),
    ("portSortingStrategy", "1", "PORT_DEGREE"),
    ("portSortingStrategy", "2", None),
    ("considerModelOrder.groupModelOrder.cmGroupOrderStrategy", "2", "ENFORCED"),
    ("considerModelOrder.groupModelOrder.cmGroupOrderStrategy", "3", None),
])
def test_enumerated_values_are_read_by_name_or_ordinal_and_written_by_name(key, text, stored):
    assert stored_on_child({LAYERED + key: text}).get(LAYERED + key) == stored


@pytest.mark.parametrize("key", ["org.vedidiz.ruv.layered.northOrSouthPort", "northOrSouthPort"])
def test_the_legacy_identifier_is_stored_under_the_new_one(key):
    result = lay_out({"id": "r", "layoutOptions": {"algorithm": "fixed"},
                      "children": [{"id": "a", "width": 10, "height": 10,
                                    "ports": [{"id": "p", "width": 2, "height": 2, "layoutOptions": {key: "true"}}]}]})
    options = result["children"][0]["ports"][0]["layoutOptions"]
    assert options == {LAYERED + "allowNonFlowPortsToSwitchSides": "true"}


@pytest.mark.parametrize("value", [[1, 2], "1, 2", "3"])
def test_the_integer_lists_are_never_stored(value):
    keys = ["wrapping.cutting.cuts", "wrapping.validify.forbiddenIndices",
            "considerModelOrder.groupModelOrder.cmEnforcedGroupOrders"]
    assert stored_on_child({LAYERED + key: value for key in keys}) == {}


def test_the_entries_without_a_constant_are_stored():
    given = {
        LAYERED + "layering.layerChoiceConstraint": "3",
        LAYERED + "crossingMinimization.inLayerPredOf": "b",
        LAYERED + "crossingMinimization.inLayerSuccOf": "c",
        LAYERED + "crossingMinimization.positionChoiceConstraint": "2",
        LAYERED + "considerModelOrder.groupModelOrder.componentGroupId": "5",
    }
    assert stored_on_child(given) == given


def test_internal_keys_are_never_stored():
    internal = ["reversed", "origin", "modelOrder", "modelOrder.maximum", "compoundNode", "cyclic",
                "graphProperties", "inLayerSuccessorConstraint", "splines.segmentStore", "breakingPoint.store"]
    assert stored_on_child({key: "true" for key in internal}) == {}


def layered_road_complete():
    try:
        native.ruv_layout_json('{"id":"r","children":[{"id":"a","width":10,"height":10}]}')
    except RuntimeError as error:
        return "not implemented yet" not in str(error)
    return True


needs_layered = pytest.mark.skipif(not layered_road_complete(), reason="the layered algorithm is not complete yet")

CHAIN = {
    "id": "r",
    "children": [{"id": n, "width": 30, "height": 20} for n in ("a", "b", "c")],
    "edges": [{"id": "e1", "source": "a", "target": "b"}, {"id": "e2", "source": "a", "target": "c"},
              {"id": "e3", "source": "c", "target": "b"}],
}


@needs_layered
def test_an_edge_option_reversed_changes_nothing():
    marked = json.loads(json.dumps(CHAIN))
    marked["edges"][0]["layoutOptions"] = {"reversed": "true"}
    plain = lay_out(CHAIN)
    result = lay_out(marked)
    result["edges"][0].pop("layoutOptions", None)
    plain["edges"][0].pop("layoutOptions", None)
    assert result == plain


@needs_layered
def test_layered_routes_orthogonally_by_default():
    result = lay_out(CHAIN)
    for edge in result["edges"]:
        for section in edge["sections"]:
            points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
            for p, q in zip(points, points[1:]):
                assert p["x"] == q["x"] or p["y"] == q["y"]
