"""ruv_layout_json with the rectangle packing algorithm: placement strategies, the box hand-over,
child orders, content alignment, the values left on the graph and the failure messages."""

import json

import pytest

import morvik._native as native

RP = "org.vedidiz.ruv.rectpacking."
EMPTY_BLOCK_LINE = "There should not be an empty block. Empty blocks are directly removed.\n"


def graph(children, options=None, edges=None):
    g = {"id": "root", "layoutOptions": {"org.vedidiz.ruv.algorithm": "org.vedidiz.ruv.rectpacking", **(options or {})},
         "children": children}
    if edges:
        g["edges"] = edges
    return g


def lay_out(g):
    return json.loads(native.ruv_layout_json(json.dumps(g)))


def boxes(sizes, options_of=None):
    return [{"id": f"c{i}", "width": w, "height": h, **({"layoutOptions": options_of[i]} if options_of and options_of.get(i) else {})}
            for i, (w, h) in enumerate(sizes)]


def placed(result):
    return [(c["id"], c["x"], c["y"]) for c in result["children"]]


@pytest.mark.parametrize("strategy", ["NONE", "COMPACTION", "SIMPLE"])
def test_two_squares_side_by_side(strategy):
    result = lay_out(graph(boxes([(10, 10), (10, 10)]), {RP + "packing.strategy": strategy}))
    assert placed(result) == [("c0", 15.0, 15.0), ("c1", 40.0, 15.0)]
    assert (result["width"], result["height"]) == (65.0, 40.0)
    # The target width is exported under its short id; the other internal values are not.
    options = result["layoutOptions"]
    assert options["targetWidth"] == "35.0"
    assert not any(key in options for key in ("drawingWidth", "minWidth", "additionalHeight"))


def test_a_first_child_in_a_new_row_leaves_an_empty_row(capfd):
    result = lay_out(graph(boxes([(10, 10)], {0: {RP + "inNewRow": True}})))
    assert capfd.readouterr().err == EMPTY_BLOCK_LINE
    assert placed(result) == [("c0", 15.0, 30.0)]
    assert (result["width"], result["height"]) == (40.0, 55.0)


@pytest.mark.parametrize("heights, hands_over", [
    ([10, 10, 10], True),
    ([40, 10, 10], False),
    ([10, 10], False),
])
def test_trybox_hands_over_to_the_box_algorithm(heights, hands_over):
    result = lay_out(graph(boxes([(10, h) for h in heights]), {RP + "trybox": True}))
    priorities = [c.get("layoutOptions", {}).get("org.vedidiz.ruv.priority") for c in result["children"]]
    if hands_over:
        assert priorities == ["3", "2", "1"]
        assert "targetWidth" not in result["layoutOptions"]
    else:
        assert priorities == [None] * len(heights)
        assert "targetWidth" in result["layoutOptions"]


def test_order_by_size_puts_the_tallest_first():
    result = lay_out(graph(boxes([(10, 10), (10, 30), (20, 30), (10, 20)]), {RP + "orderBySize": True}))
    assert [c["id"] for c in result["children"]] == ["c1", "c2", "c3", "c0"]


@pytest.mark.parametrize("desired, order", [
    ({"c": 0}, ["c", "a", "b"]),
    ({"a": 7}, ["b", "c", "a"]),
    ({"a": -1}, ["b", "c", "a"]),
    ({"a": 1, "b": 1}, ["c", "a", "b"]),
    ({"c": 0, "b": 0, "a": 2}, ["b", "c", "a"]),
])
def test_interactive_moves_children_to_their_desired_positions(desired, order):
    children = [{"id": n, "width": 10, "height": 10,
                 **({"layoutOptions": {RP + "desiredPosition": desired[n]}} if n in desired else {})} for n in "abc"]
    result = lay_out(graph(children, {"org.vedidiz.ruv.interactive": True}))
    assert [c["id"] for c in result["children"]] == order
    assert [c["layoutOptions"][RP + "currentPosition"] for c in result["children"]] == ["0", "1", "2"]


def test_content_alignment_centres_the_children_in_a_wider_drawing():
    options = {"org.vedidiz.ruv.contentAlignment": "[H_CENTER, V_TOP]",
               "org.vedidiz.ruv.nodeSize.constraints": "[MINIMUM_SIZE]", "org.vedidiz.ruv.nodeSize.minimum": "(80, 0)"}
    result = lay_out(graph(boxes([(10, 10)]), options))
    # A drawing 50 wide for a child 10 wide: the child moves right by 20 before the padding.
    assert placed(result) == [("c0", 35.0, 15.0)]
    assert result["width"] == 80.0


def test_contained_edges_and_expanded_children_carry_the_values_of_their_moves():
    edges = [{"id": "e", "sources": ["c0"], "targets": ["c1"]}]
    options = {RP + "whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"}
    result = lay_out(graph(boxes([(10, 10), (10, 20)]), options, edges))
    assert result["edges"][0]["layoutOptions"]["org.vedidiz.ruv.junctionPoints"] == "()"
    assert all(c["layoutOptions"]["org.vedidiz.ruv.contentAlignment"] == "[V_TOP, H_LEFT]"
               for c in result["children"])


@pytest.mark.parametrize("options, children, message", [
    ({RP + "widthApproximation.strategy": "TARGET_WIDTH"}, boxes([(10, 10)]),
     "A target width has to be set if the TargetWidthWidthApproximator should be used."),
    ({RP + "packing.strategy": "NONE", RP + "whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
     boxes([(10, 10)]), "The graph does not contain rows."),
    ({RP + "packing.strategy": "NONE", RP + "whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"},
     boxes([(10, 10)]), "The graph does not contain rows."),
    ({}, [{"id": "c0", "width": 10, "height": 10, "ports": [{"id": "p", "width": 2, "height": 2}]}],
     "Label and node size calculator can only be used with ports that have port sides assigned."),
])
def test_failures_carry_their_messages(options, children, message):
    with pytest.raises(RuntimeError) as raised:
        native.ruv_layout_json(json.dumps(graph(children, options)))
    assert str(raised.value) == message


def test_omitting_the_micro_layout_accepts_ports_without_sides():
    children = [{"id": "c0", "width": 10, "height": 10, "ports": [{"id": "p", "width": 2, "height": 2}]}]
    result = lay_out(graph(children, {"org.vedidiz.ruv.omitNodeMicroLayout": True}))
    assert placed(result) == [("c0", 15.0, 15.0)]


def test_target_width_takes_the_given_width():
    result = lay_out(graph(boxes([(10, 10)] * 4), {RP + "widthApproximation.strategy": "TARGET_WIDTH",
                                                  RP + "widthApproximation.targetWidth": 400}))
    assert result["layoutOptions"]["targetWidth"] == "400.0"
    assert {c["y"] for c in result["children"]} == {15.0}


def overlaps(a, b):
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"]
            and a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])


def test_a_winning_later_compaction_run_is_the_one_expanded():
    options = {RP + "packing.compaction.iterations": 2,
               RP + "whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"}
    result = lay_out(graph(boxes([(71, 20), (70, 30), (55, 49), (72, 42)]), options))
    children = result["children"]
    assert not any(overlaps(a, b) for i, a in enumerate(children) for b in children[:i])
    assert all(c["x"] + c["width"] <= result["width"] - 15 and c["y"] + c["height"] <= result["height"] - 15
               for c in children)


@pytest.mark.parametrize("size", [0, -5, 1e308])
def test_degenerate_sizes_give_a_result(size):
    result = lay_out(graph(boxes([(size, size), (size, 10), (10, size)]),
                           {RP + "packing.compaction.iterations": 3}))
    assert len(result["children"]) == 3


def test_a_fixed_graph_size_keeps_the_node_size():
    g = graph(boxes([(10, 10), (10, 10)]), {"org.vedidiz.ruv.nodeSize.fixedGraphSize": True})
    g["width"], g["height"] = 300, 200
    result = lay_out(g)
    assert placed(result) == [("c0", 15.0, 15.0), ("c1", 40.0, 15.0)]
    assert (result["width"], result["height"]) == (300.0, 200.0)
