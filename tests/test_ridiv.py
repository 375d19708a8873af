"""ruv_layout_json with the RidIv algorithm: rigid components packed as polyominoes, the debug
texts, edges that leave the level, and inputs at the edges of what it accepts."""

import json
import math

import pytest

import morvik._native as native

S = 7.904531160648943  # the cell side of one 80 x 30 node (100 x 50 with the component spacing)


def lay_out(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def ridiv(children, edges=(), **options):
    return {"id": "root", "layoutOptions": {"algorithm": "ridiv", **options}, "children": list(children),
            "edges": list(edges)}


def by_id(items, ident):
    return next(item for item in items if item["id"] == ident)


def grid_text(width, height):
    lines = [" " + "".join(str(x % 10) for x in range(width))]
    lines += [str(y % 10) + "X" * width for y in range(height)]
    return "\n".join(lines)


def test_one_node_is_packed_with_its_debug_texts_last():
    result = lay_out(ridiv([{"id": "a", "width": 80, "height": 30}]))
    a = result["children"][0]
    assert (a["x"], a["y"]) == (11.379452544218125, 12.665859062271299)
    assert (result["width"], result["height"]) == (126.75890508843625, 79.33171812454259)
    assert result["width"] == 13 * S + 24
    options = list(result["layoutOptions"].items())
    assert options[-2:] == [("org.vedidiz.ruv.ridiv.debug.ridivPolys", "[" + grid_text(13, 7) + "]"),
                            ("org.vedidiz.ruv.ridiv.debug.ridivGraph", "org.vedidiz.ruv.alg.ridiv.graph.DCGraph")]


def test_debug_entries_already_present_keep_their_places():
    graph = ridiv([{"id": "a", "width": 80, "height": 30}])
    graph["layoutOptions"] = {"ridiv.debug.ridivGraph": "old", "algorithm": "ridiv", "ridiv.debug.ridivPolys": "old"}
    keys = list(lay_out(graph)["layoutOptions"])
    assert keys.index("org.vedidiz.ruv.ridiv.debug.ridivGraph") < keys.index("org.vedidiz.ruv.algorithm")
    assert keys.index("org.vedidiz.ruv.algorithm") < keys.index("org.vedidiz.ruv.ridiv.debug.ridivPolys")


def test_component_layout_algorithm_is_refused():
    graph = ridiv([{"id": "a", "width": 80, "height": 30}],
                  **{"ridiv.componentCompaction.componentLayoutAlgorithm": "box"})
    with pytest.raises(RuntimeError) as error:
        native.ruv_layout_json(json.dumps(graph))
    assert str(error.value) == (
        "org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm is not supported by this engine")


def rigid_graph():
    return ridiv(
        [{"id": "a", "x": 0, "y": 0, "width": 30, "height": 20,
          "labels": [{"text": "la", "x": 2, "y": 2, "width": 10, "height": 5}]},
         {"id": "b", "x": 100, "y": 50, "width": 30, "height": 20},
         {"id": "c", "x": 10, "y": 200, "width": 40, "height": 40}],
        [{"id": "e1", "sources": ["a"], "targets": ["b"],
          "sections": [{"id": "s1", "startPoint": {"x": 30, "y": 10}, "endPoint": {"x": 100, "y": 60},
                        "bendPoints": [{"x": 60, "y": 10}, {"x": 60, "y": 60}]}],
          "labels": [{"text": "el", "x": 40, "y": 0, "width": 10, "height": 8}]},
         {"id": "e2", "sources": ["c"], "targets": ["c"]}])


def test_a_component_moves_rigidly_with_its_edges_and_labels():
    result = lay_out(rigid_graph())
    a, b = by_id(result["children"], "a"), by_id(result["children"], "b")
    dx, dy = a["x"], a["y"]
    assert (b["x"] - dx, b["y"] - dy) == (100, 50)
    assert a["labels"][0]["x"] == 2  # node labels are relative to their node
    e1 = by_id(result["edges"], "e1")
    section = e1["sections"][0]
    moved = [section["startPoint"]] + section["bendPoints"] + [section["endPoint"]]
    assert [(p["x"] - dx, p["y"] - dy) for p in moved] == [(30, 10), (60, 10), (60, 60), (100, 60)]
    assert (e1["labels"][0]["x"] - dx, e1["labels"][0]["y"] - dy) == (40, 0)
    for edge in result["edges"]:
        assert edge["layoutOptions"]["org.vedidiz.ruv.junctionPoints"] == "()"


def test_an_edge_from_a_parent_port_on_the_left_starts_on_the_border():
    graph = ridiv([{"id": "c", "x": 60, "y": 20, "width": 40, "height": 40}],
                  [{"id": "e", "sources": ["P"], "targets": ["c"],
                    "sections": [{"id": "s", "startPoint": {"x": 0, "y": 40}, "endPoint": {"x": 60, "y": 40}}]}])
    graph.update({"width": 200, "height": 100, "ports": [{"id": "P", "x": 0, "y": 37, "width": 6, "height": 6}]})
    result = lay_out(graph)
    start = result["edges"][0]["sections"][0]["startPoint"]
    port = result["ports"][0]
    assert start["x"] == 0
    assert port["x"] == 0
    assert port["y"] == start["y"] - 3


def boxes_overlap(p, q):
    return (p["x"] < q["x"] + q["width"] and q["x"] < p["x"] + p["width"]
            and p["y"] < q["y"] + q["height"] and q["y"] < p["y"] + p["height"])


def test_components_never_overlap_and_stay_inside():
    children = [{"id": f"n{i}", "x": 7 * i, "y": 3 * i, "width": 20 + 11 * (i % 4), "height": 10 + 9 * (i % 3)}
                for i in range(24)]
    edges = [{"id": f"e{i}", "sources": [f"n{i}"], "targets": [f"n{i + 1}"]} for i in range(0, 24, 3)]
    result = lay_out(ridiv(children, edges))
    placed = result["children"]
    component = {}
    for i in range(24):
        component[f"n{i}"] = i - (i % 3 == 1)
    for i, p in enumerate(placed):
        assert 0 <= p["x"] and p["x"] + p["width"] <= result["width"]
        assert 0 <= p["y"] and p["y"] + p["height"] <= result["height"]
        for q in placed[:i]:
            if component[p["id"]] != component[q["id"]]:
                assert not boxes_overlap(p, q), (p["id"], q["id"])


@pytest.mark.parametrize("width, height, expected", [
    # The outline lies on cell borders: its cells are blocked all the same.
    (80, 80, (10.0, 10.0, 124.0, 124.0)),
    (100, 60, (9.999999999999993, 13.636363636363633, 144.0, 111.27272727272727)),
])
def test_outlines_on_cell_borders(width, height, expected):
    result = lay_out(ridiv([{"id": "a", "width": width, "height": height}]))
    a = result["children"][0]
    assert (a["x"], a["y"], result["width"], result["height"]) == expected


@pytest.mark.parametrize("ratio", [0, -2, "Infinity", "NaN", 1e-300, 1e300])
def test_unusable_aspect_ratios_count_as_one(ratio):
    result = lay_out(ridiv([{"id": "a", "width": 80, "height": 30}], aspectRatio=ratio))
    assert (result["width"], result["height"]) == (126.75890508843625, 79.33171812454259)


def test_a_root_without_size_keeps_its_port_and_label_coordinates():
    graph = ridiv([{"id": "a", "width": 80, "height": 30}])
    graph["ports"] = [{"id": "P", "x": 0, "y": 10, "width": 4, "height": 4}]
    graph["labels"] = [{"text": "root", "x": 5, "y": 0, "width": 20, "height": 8}]
    result = lay_out(graph)
    assert (result["ports"][0]["x"], result["ports"][0]["y"]) == (0, 10)
    assert (result["labels"][0]["x"], result["labels"][0]["y"]) == (5, 0)


def finite_layout(result):
    for child in result["children"]:
        assert math.isfinite(child["x"]) and math.isfinite(child["y"])
    assert math.isfinite(result["width"]) and math.isfinite(result["height"])


def test_bad_input_gives_a_result():
    # Edges without sections, an edge to a node outside the level, hundreds of parent-port edges.
    inner = [{"id": f"n{i}", "x": 13 * i, "y": 7 * (i % 5), "width": 10, "height": 10} for i in range(30)]
    edges = [{"id": f"p{i}", "sources": [f"Q{i % 7}"], "targets": [f"n{i % 30}"]} for i in range(300)]
    edges += [{"id": "out", "sources": ["n0"], "targets": ["far"]}, {"id": "plain", "sources": ["n1"], "targets": ["n2"]}]
    graph = {"id": "root", "children": [
        {"id": "box", "width": 300, "height": 200, "layoutOptions": {"algorithm": "ridiv"},
         "ports": [{"id": f"Q{k}", "x": 0, "y": 20 * k, "width": 4, "height": 4} for k in range(7)],
         "children": inner, "edges": edges},
        {"id": "far", "x": 900, "y": 900, "width": 50, "height": 50}],
        "layoutOptions": {"algorithm": "fixed"}}
    result = lay_out(graph)
    finite_layout(result["children"][0])


@pytest.mark.parametrize("options, children", [
    ({"aspectRatio": 1e6}, [{"id": f"n{i}", "width": 30, "height": 20} for i in range(40)]),
    ({"aspectRatio": 1e-6}, [{"id": f"n{i}", "width": 30, "height": 20} for i in range(40)]),
    ({}, [{"id": "big", "x": 1e12, "y": -1e12, "width": 1e9, "height": 5}, {"id": "small", "width": 1, "height": 1}]),
])
def test_extreme_values_give_a_result(options, children):
    finite_layout(lay_out(ridiv(children, **options)))


def test_sizes_beyond_the_doubles_give_a_message():
    graph = ridiv([{"id": "a", "x": 1e300, "width": 1e300, "height": 1e300}, {"id": "b", "width": 1, "height": 1}])
    with pytest.raises(RuntimeError, match="^RidIv: the components' sizes give no finite cell size$"):
        lay_out(graph)


# A value that is not finite in an option the packing reads is named in the message: the padding
# (whose sides, also huge finite ones, then give no finite packed size), the component spacing and an
# edge's thickness (which widen the components past any cell size).
@pytest.mark.parametrize("options, edge_options, message", [
    ({"org.vedidiz.ruv.padding": "[top=NaN,left=12,bottom=12,right=12]"}, {},
     "RidIv: the padding [top=NaN,left=12,bottom=12,right=12] gives the packing no finite size; "
     "choose finite values for org.vedidiz.ruv.padding"),
    ({"org.vedidiz.ruv.padding": "[top=1e308,left=-Infinity,bottom=1e308,right=0]"}, {},
     "RidIv: the padding [top=1e+308,left=-Infinity,bottom=1e+308,right=0] gives the packing no finite size; "
     "choose finite values for org.vedidiz.ruv.padding"),
    ({"spacing.componentComponent": "Infinity"}, {},
     "RidIv: the component spacing Infinity gives no finite cell size; "
     "choose a finite org.vedidiz.ruv.spacing.componentComponent"),
    ({}, {"org.vedidiz.ruv.edge.thickness": "-Infinity"},
     "RidIv: the thickness -Infinity of edge 'e' gives no finite cell size; choose a finite org.vedidiz.ruv.edge.thickness"),
])
def test_a_value_that_is_not_finite_is_named(options, edge_options, message):
    children = [{"id": "a", "width": 30, "height": 20}, {"id": "b", "x": 60, "width": 30, "height": 20}]
    edge = {"id": "e", "sources": ["a"], "targets": ["b"], "layoutOptions": edge_options}
    with pytest.raises(RuntimeError) as error:
        lay_out({"id": "root", "layoutOptions": {"algorithm": "ridiv", **options}, "children": children,
                 "edges": [edge]})
    assert str(error.value) == message


def test_a_not_a_number_thickness_that_the_packing_passes_over_still_lays_out():
    children = [{"id": "a", "width": 30, "height": 20}, {"id": "b", "x": 60, "width": 30, "height": 20}]
    edge = {"id": "e", "sources": ["a"], "targets": ["b"], "layoutOptions": {"org.vedidiz.ruv.edge.thickness": "NaN"}}
    finite_layout(lay_out(ridiv(children, [edge])))
