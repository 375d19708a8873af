"""ruv_layout_json with the tree algorithm: placement, packing, routing, write-back and bad input."""

import json

import pytest

import morvik._native as native


def lay_out(children, edges=(), **options):
    graph = {"id": "root", "layoutOptions": {"algorithm": "zevizu", **options},
             "children": children, "edges": list(edges)}
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def box(ident, width=10, height=10, **extra):
    return {"id": ident, "width": width, "height": height, **extra}


def edge(ident, source, target, **extra):
    return {"id": ident, "sources": [source], "targets": [target], **extra}


def positions(result):
    return {c["id"]: (c["x"], c["y"]) for c in result["children"]}


def route(result, ident):
    section = next(e for e in result["edges"] if e["id"] == ident)["sections"]
    assert len(section) == 1
    s = section[0]
    return [(s["startPoint"]["x"], s["startPoint"]["y"])] + [(p["x"], p["y"]) for p in s.get("bendPoints", [])] + [
        (s["endPoint"]["x"], s["endPoint"]["y"])]


def test_worked_placement_example():
    result = lay_out([box("R"), box("A"), box("B"), box("a1", 100), box("b1", 100)],
                     [edge("e1", "R", "A"), edge("e2", "R", "B"), edge("e3", "A", "a1"), edge("e4", "B", "b1")])
    assert positions(result) == {"R": (125.0, 20.0), "A": (65.0, 50.0), "B": (185.0, 50.0), "a1": (20.0, 80.0),
                                 "b1": (140.0, 80.0)}
    assert [c["layoutOptions"]["org.vedidiz.ruv.zevizu.treeLevel"] for c in result["children"]] == ["0", "1", "1", "2", "2"]


def test_single_child_sits_in_the_padding():
    result = lay_out([box("a", 30, 20)])
    assert positions(result) == {"a": (20.0, 20.0)}
    assert (result["width"], result["height"]) == (70.0, 60.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.childAreaWidth"] == "30.0"
    assert result["layoutOptions"]["org.vedidiz.ruv.padding"] == "[top=20.0,left=20.0,bottom=20.0,right=20.0]"


@pytest.mark.parametrize("count, expected", [
    (2, [(20.0, 20.0), (20.0, 90.0)]),
    (4, [(20.0, 20.0), (140.0, 20.0), (20.0, 90.0), (140.0, 90.0)]),
])
def test_components_are_packed_in_rows(count, expected):
    result = lay_out([box(f"n{i}", 100, 50) for i in range(count)])
    assert [positions(result)[f"n{i}"] for i in range(count)] == expected


def test_priority_puts_a_component_first():
    result = lay_out([box("a"), box("b"), box("c", layoutOptions={"priority": 5})], [edge("e", "a", "b")])
    assert positions(result)["c"] == (20.0, 20.0)


def test_fixed_graph_size_keeps_the_parent_but_sets_the_child_area():
    graph = {"id": "root", "width": 7, "height": 9,
             "layoutOptions": {"algorithm": "zevizu", "nodeSize.fixedGraphSize": True},
             "children": [box("a", 30, 20)]}
    result = json.loads(native.ruv_layout_json(json.dumps(graph)))
    assert (result["width"], result["height"]) == (7.0, 9.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.childAreaHeight"] == "20.0"


def test_straight_routes_and_an_edge_with_two_sections_keeps_one():
    sections = [{"id": "s1", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1}},
                {"id": "s2", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1}}]
    result = lay_out([box("s", 20, 10), box("t", 20, 10)], [edge("e", "s", "t", sections=sections)],
                     **{"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"})
    assert route(result, "e") == [(30.0, 30.0), (30.0, 50.0)]


def test_routing_none_keeps_the_sections_and_succeeds():
    sections = [{"id": "s1", "startPoint": {"x": 1, "y": 2}, "endPoint": {"x": 3, "y": 4}}]
    result = lay_out([box("s"), box("t")], [edge("e", "s", "t", sections=sections), edge("f", "t", "s")],
                     **{"zevizu.edgeRoutingMode": "NONE"})
    assert route(result, "e") == [(1.0, 2.0), (3.0, 4.0)]
    assert "sections" not in next(e for e in result["edges"] if e["id"] == "f") or \
        next(e for e in result["edges"] if e["id"] == "f")["sections"] == []


def test_self_loops_and_edges_to_own_ports_are_left_alone():
    sections = [{"id": "s1", "startPoint": {"x": 1, "y": 2}, "endPoint": {"x": 3, "y": 4}}]
    children = [box("a", ports=[{"id": "p", "width": 1, "height": 1}]), box("b")]
    result = lay_out(children, [edge("loop", "a", "a", sections=sections), edge("own", "a", "p", sections=sections),
                                edge("e", "a", "b")], omitNodeMicroLayout=True)
    assert route(result, "loop") == [(1.0, 2.0), (3.0, 4.0)]
    assert route(result, "own") == [(1.0, 2.0), (3.0, 4.0)]


@pytest.mark.parametrize("direction", ["DOWN", "UP", "RIGHT", "LEFT"])
def test_back_and_level_skipping_edges_in_every_direction(direction):
    children = [box(n, 30, 20) for n in ["r", "a", "b", "c", "d", "e"]]
    edges = [edge("ra", "r", "a"), edge("rb", "r", "b"), edge("ac", "a", "c"), edge("cd", "c", "d"),
             edge("be", "b", "e"), edge("back", "d", "r"), edge("skip", "b", "d")]
    result = lay_out(children, edges, **{"org.vedidiz.ruv.direction": direction})
    boxes = {c["id"]: (c["x"], c["y"], c["width"], c["height"]) for c in result["children"]}

    def on_border(point, ident):
        x, y = point
        bx, by, w, h = boxes[ident]
        inside = bx <= x <= bx + w and by <= y <= by + h
        return inside and (x in (bx, bx + w) or y in (by, by + h))

    for e in edges:
        points = route(result, e["id"])
        assert on_border(points[0], e["sources"][0]), (e["id"], points)
        assert on_border(points[-1], e["targets"][0]), (e["id"], points)
    # The back edge runs outside every box.
    middle = route(result, "back")[2:-2]
    for x, y in middle:
        assert not any(bx < x < bx + w and by < y < by + h for bx, by, w, h in boxes.values())


def test_separation_off_keeps_one_graph_under_a_super_root():
    result = lay_out([box("a", 100, 50), box("b", 100, 50)], separateConnectedComponents=False)
    assert positions(result) == {"a": (20.0, 40.0), "b": (140.0, 40.0)}


def test_a_user_node_labelled_super_root_routes_like_any_other():
    children = [box("s", labels=[{"text": "SUPER_ROOT"}]), box("t")]
    result = lay_out(children, [edge("e", "s", "t")], omitNodeMicroLayout=True)
    # Start point on s's bottom side, level point below it, end point on t's top side.
    assert route(result, "e") == [(25.0, 30.0), (25.0, 33.0), (25.0, 50.0)]


def test_compaction_worked_example():
    result = lay_out([box("R"), box("A"), box("B", 10, 50), box("a1")],
                     [edge("e1", "R", "A"), edge("e2", "R", "B"), edge("e3", "A", "a1")],
                     **{"zevizu.compaction": True})
    levels = {c["id"]: c["layoutOptions"]["org.vedidiz.ruv.zevizu.treeLevel"] for c in result["children"]}
    assert levels == {"R": "0", "A": "1", "B": "1", "a1": "1"}
    assert positions(result) == {"R": (35.0, 20.0), "A": (20.0, 50.0), "B": (50.0, 50.0), "a1": (20.0, 80.0)}


@pytest.mark.parametrize("weighting, wishes, expected", [
    ("DESCENDANTS", None, ["c", "a", "b"]),
    ("FAN", None, ["c", "a", "b"]),
    ("MODEL_ORDER", None, ["a", "b", "c"]),
    ("CONSTRAINT", {"a": 2, "b": 2, "c": 1}, ["b", "c", "a"]),
    ("CONSTRAINT", {"a": -1, "b": 7, "c": 5}, ["a", "c", "b"]),
])
def test_ordering_through_json(weighting, wishes, expected):
    leaves = {"a": 2, "b": 0, "c": 2}
    children = [box("P")] + [box(n, layoutOptions={"zevizu.positionConstraint": (wishes or {}).get(n, -1)})
                             for n in "abc"]
    edges = [edge(f"P{n}", "P", n) for n in "abc"]
    for n, count in leaves.items():
        children += [box(f"{n}{i}") for i in range(count)]
        edges += [edge(f"{n}{i}", n, f"{n}{i}") for i in range(count)]
    result = lay_out(children, edges, **{"zevizu.weighting": weighting})
    p = positions(result)
    assert sorted("abc", key=lambda n: p[n][0]) == expected


def test_same_level_edge_deep_in_a_tree_runs_straight():
    n = 200
    children = [box(f"n{i}") for i in range(n)] + [box("side")]
    # side hangs under n149 (its edge comes first); the edge from n150 joins two nodes of level 150.
    edges = [edge("s", "n149", "side")] + [edge(f"e{i}", f"n{i - 1}", f"n{i}") for i in range(1, n)] + [
        edge("flat", "n150", "side")]
    result = lay_out(children, edges)
    p = positions(result)
    assert p["n150"][1] == p["side"][1]
    assert route(result, "flat") == [(p["n150"][0], p["n150"][1] + 5), (p["side"][0] + 10, p["side"][1] + 5)]


@pytest.mark.parametrize("options", [
    {"spacing.nodeNode": 0}, {"spacing.nodeNode": -5}, {"spacing.nodeNode": 1e308}, {"aspectRatio": 0},
    {"aspectRatio": -1}, {"spacing.edgeNode": -3}, {"zevizu.weighting": "CONSTRAINT"}, {"zevizu.searchOrder": "BFS"},
    {"zevizu.compaction": True, "direction": "UP"},
])
def test_bad_options_still_lay_out(options):
    children = [box(f"n{i}", 10, 10, layoutOptions={"zevizu.positionConstraint": 2147483647 if i % 2 else -2147483648,
                                                       "zevizu.treeLevel": 2147483647}) for i in range(6)]
    edges = [edge(f"e{i}", f"n{i}", f"n{(i * 3 + 1) % 6}") for i in range(6)] + [edge("p", "n0", "n1")]
    result = lay_out(children, edges, **options)
    assert len(result["children"]) == 6


@pytest.mark.parametrize("child, message", [
    (box("a", ports=[{"id": "p", "width": 1, "height": 1}]),
     "Label and node size calculator can only be used with ports that have port sides assigned."),
    (box("a", labels=[{"text": "x", "width": 5, "height": 5}],
         layoutOptions={"nodeLabels.placement": "[H_LEFT, H_CENTER, INSIDE, V_TOP]"}),
     "Invalid node label placement: [H_LEFT, H_CENTER, V_TOP, INSIDE]"),
])
def test_node_sizing_failure_is_reported_unchanged(child, message):
    with pytest.raises(RuntimeError) as error:
        lay_out([child])
    assert str(error.value) == message
    assert positions(lay_out([child], omitNodeMicroLayout=True)) == {"a": (20.0, 20.0)}


@pytest.mark.parametrize("shape", ["path", "star", "random"])
def test_large_trees(shape):
    # Default routing; the node micro layout is left out to keep the sanitizer run short (it sizes
    # each node on its own, whatever the shape).
    import random
    rng = random.Random(24)
    n = 100000
    children = [{"id": f"n{i}", "width": 30, "height": 20} for i in range(n)]
    parent = {"path": lambda i: i - 1, "star": lambda i: 0, "random": lambda i: rng.randrange(i)}[shape]
    edges = [{"id": f"e{i}", "sources": [f"n{parent(i)}"], "targets": [f"n{i}"]} for i in range(1, n)]
    result = json.loads(native.ruv_layout_json(json.dumps(
        {"id": "root", "layoutOptions": {"algorithm": "zevizu", "omitNodeMicroLayout": True}, "children": children,
         "edges": edges})))
    assert len(result["edges"]) == n - 1


def test_zero_size_child_is_placed_as_a_one_by_one_box_and_keeps_its_size():
    result = lay_out([{"id": "a", "x": 10, "y": 10, "width": 0, "height": 0}], omitNodeMicroLayout=True)
    a = result["children"][0]
    assert (a["x"], a["y"], a["width"], a["height"]) == (20.0, 20.0, 0.0, 0.0)
    assert (result["width"], result["height"]) == (41.0, 41.0)


def test_child_area_spans_the_boxes():
    result = lay_out([box("R"), box("W", 100), box("N", 10)], [edge("a", "R", "W"), edge("b", "R", "N")])
    p = positions(result)
    assert float(result["layoutOptions"]["org.vedidiz.ruv.childAreaWidth"]) == p["N"][0] + 10 - p["W"][0]


def test_super_root_above_several_roots_counts_in_the_extent():
    result = lay_out([box("A"), box("B"), box("C")], [edge("ac", "A", "C"), edge("bc", "B", "C")])
    levels = {c["id"]: c["layoutOptions"]["org.vedidiz.ruv.zevizu.treeLevel"] for c in result["children"]}
    assert levels == {"A": "1", "B": "1", "C": "2"}
    assert positions(result)["A"][1] == 40.0
    assert result["layoutOptions"]["org.vedidiz.ruv.childAreaHeight"] == "60.0"


def test_edges_to_other_levels_keep_their_sections_and_hyperedges_get_one_route():
    sections = [{"id": "s1", "startPoint": {"x": 1, "y": 2}, "endPoint": {"x": 3, "y": 4}}]
    graph = {"id": "root", "layoutOptions": {"algorithm": "zevizu"},
             "children": [box("a"), box("b"), box("c"), {"id": "box", "layoutOptions": {"algorithm": "zevizu"}, "children": [box("inner")]}],
             "edges": [edge("out", "a", "inner", sections=sections),
                       {"id": "hyper", "sources": ["a", "b"], "targets": ["c"]}]}
    result = json.loads(native.ruv_layout_json(json.dumps(graph)))
    assert route(result, "out") == [(1.0, 2.0), (3.0, 4.0)]
    assert len(route(result, "hyper")) >= 2


def test_labels_of_the_made_roots_mean_nothing():
    children = [box("a", labels=[{"text": "DUMMY_ROOT"}]), box("b", labels=[{"text": "SUPER_ROOT"}]),
                box("c", labels=[{"text": "SUPER_ROOT"}])]
    result = lay_out(children, [edge("e", "b", "a"), edge("f", "c", "a")], omitNodeMicroLayout=True)
    assert all(len(route(result, e)) >= 2 for e in ["e", "f"])


def test_thousands_of_components():
    result = lay_out([box(f"n{i}") for i in range(3000)])
    assert len({(c["x"], c["y"]) for c in result["children"]}) == 3000


def test_priority_sum_wraps_in_32_bits():
    children = [box("a", layoutOptions={"priority": 2147483647}), box("b"), box("c", 50, 50)]
    result = lay_out(children, [edge("e", "a", "b")])
    assert positions(result)["c"] == (20.0, 20.0)
