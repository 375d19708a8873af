"""Hyperedges, hypernodes, comment boxes and interactive external ports through RUV JSON, laid out to
the RIGHT with default options: edges that share a port share their route through a layer, a
hypernode sits on its hyperedge's line, comment boxes sit in rows above and below the node they
annotate, and the interactive strategies refuse north/south ports with edges both ways."""

import json

import pytest

import morvik._native as native
import option_fuzz

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."
RIGHT = {CORE + "direction": "RIGHT"}


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def node(ident, width=30, height=30, **options):
    child = {"id": ident, "width": width, "height": height}
    if options:
        child["layoutOptions"] = options
    return child


def edge(ident, source, target):
    return {"id": ident, "sources": [source], "targets": [target]}


def graph(children, edges, **options):
    return {"id": "root", "layoutOptions": {**RIGHT, **options}, "children": children, "edges": edges}


def by_id(items):
    return {item["id"]: item for item in items}


def route(result_edge):
    [section] = result_edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


def absolute_port(result, node_id, port_id):
    n = by_id(result["children"])[node_id]
    p = by_id(n["ports"])[port_id]
    return n, p


# Hyperedges


def test_edges_of_one_port_share_their_way_through_the_middle_layer():
    last = {LAYERED + "layering.layerConstraint": "LAST_SEPARATE"}
    a = node("a")
    a["ports"] = [{"id": "p", "width": 4, "height": 4}]
    document = graph([a, node("m"), node("t1", **last), node("t2", **last)],
                     [edge("e1", "p", "t1"), edge("e2", "p", "t2"), edge("e3", "a", "m")],
                     **{LAYERED + "crossingMinimization.strategy": "NONE",
                        LAYERED + "crossingMinimization.greedySwitch.type": "OFF"})
    result = lay_out(document)
    nodes = by_id(result["children"])
    edges = by_id(result["edges"])
    middle_x = nodes["m"]["x"] + nodes["m"]["width"] / 2
    a_node, p = absolute_port(result, "a", "p")
    crossings = []
    for ident, target in (("e1", "t1"), ("e2", "t2")):
        points = route(edges[ident])
        start, end = points[0], points[-1]
        assert start["x"] == a_node["x"] + p["x"] + p["width"]
        assert a_node["y"] + p["y"] <= start["y"] <= a_node["y"] + p["y"] + p["height"]
        t = nodes[target]
        assert end["x"] == t["x"] and t["y"] <= end["y"] <= t["y"] + t["height"]
        # The horizontal run across the middle layer.
        [run_y] = [u["y"] for u, v in zip(points, points[1:])
                   if u["y"] == v["y"] and min(u["x"], v["x"]) <= middle_x <= max(u["x"], v["x"])]
        crossings.append(run_y)
    assert crossings[0] == crossings[1]


def test_each_edge_of_a_shared_port_gets_one_section_from_that_port():
    a = node("a")
    a["ports"] = [{"id": "p", "width": 4, "height": 4}]
    document = graph([a, node("b"), node("c"), node("d")],
                     [edge("e1", "p", "b"), edge("e2", "p", "c"), edge("e3", "p", "d"), edge("e4", "b", "d")])
    result = lay_out(document)
    a_node, p = absolute_port(result, "a", "p")
    anchor = (a_node["x"] + p["x"] + p["width"], a_node["y"] + p["y"] + p["height"] / 2)
    for e in result["edges"][:3]:
        [section] = e["sections"]
        assert section["incomingShape"] == "p"
        assert (section["startPoint"]["x"], section["startPoint"]["y"]) == anchor


def test_merged_edges_start_and_end_at_one_point_per_node():
    document = graph([node("a"), node("b"), node("c"), node("d")],
                     [edge("e1", "a", "b"), edge("e2", "a", "c"), edge("e3", "b", "d"), edge("e4", "c", "d"),
                      edge("e5", "a", "d")],
                     **{LAYERED + "mergeEdges": True})
    result = lay_out(document)
    routes = {e["id"]: route(e) for e in result["edges"]}
    starts = {(routes[i][0]["x"], routes[i][0]["y"]) for i in ("e1", "e2", "e5")}
    ends = {(routes[i][-1]["x"], routes[i][-1]["y"]) for i in ("e3", "e4", "e5")}
    assert len(starts) == 1 and len(ends) == 1


# Hypernodes


def hypernode_graph(outgoing, **options):
    h = node("h", 10, 10, **{CORE + "hypernode": True})
    pairs = [("h", "u"), ("h", "v")] if outgoing else [("u", "h"), ("v", "h")]
    return graph([h, node("u"), node("v")], [edge(f"e{i}", s, t) for i, (s, t) in enumerate(pairs)], **options)


@pytest.mark.parametrize("outgoing", [True, False])
@pytest.mark.parametrize("balanced", [False, True])
def test_a_hypernode_sits_on_the_vertical_segment_of_its_edges(outgoing, balanced):
    options = {LAYERED + "nodePlacement.bk.fixedAlignment": "BALANCED"} if balanced else {}
    result = lay_out(hypernode_graph(outgoing, **options))
    h = by_id(result["children"])["h"]
    centre = h["x"] + h["width"] / 2
    top, bottom = h["y"], h["y"] + h["height"]
    moved = 0
    for e in result["edges"]:
        points = route(e)
        if not outgoing:
            points = points[::-1]
        near, far = points[0], points[-1]
        if near["x"] == centre:
            moved += 1
            assert near["y"] == (top if far["y"] < near["y"] else bottom)
            # The edge goes straight up or down to its segment: no junction point at the old bend.
            assert points[1]["x"] == centre
            old_bend = {"x": centre, "y": h["y"] + h["height"] / 2}
            assert old_bend not in e.get("junctionPoints", [])
        else:
            assert not e["sections"][0].get("bendPoints")
    assert moved == 2 if balanced else moved >= 1


# Comment boxes


def comment(ident, width=40, height=20):
    return node(ident, width, height, **{CORE + "commentBox": True})


def test_a_box_sits_above_its_node_and_links_straight_down():
    result = lay_out(graph([node("n"), comment("c")], [edge("e", "c", "n")]))
    n, c = by_id(result["children"])["n"], by_id(result["children"])["c"]
    assert (c["x"], c["y"]) == (n["x"] - 5, n["y"] - 30)
    [section] = result["edges"][0]["sections"]
    assert (section["startPoint"]["x"], section["startPoint"]["y"]) == (n["x"] + 15, n["y"] - 10)
    assert (section["endPoint"]["x"], section["endPoint"]["y"]) == (n["x"] + 15, n["y"])
    assert not section.get("bendPoints")


def test_a_label_in_the_upper_half_sends_the_box_below():
    n = node("n")
    n["labels"] = [{"text": "N", "x": 0, "y": 0, "width": 10, "height": 10}]
    result = lay_out(graph([n, comment("c")], [edge("e", "n", "c")]))
    n, c = by_id(result["children"])["n"], by_id(result["children"])["c"]
    assert (c["x"], c["y"]) == (n["x"] - 5, n["y"] + 40)


def test_three_boxes_go_top_bottom_top():
    result = lay_out(graph([node("n"), comment("c1"), comment("c2"), comment("c3")],
                           [edge(f"e{i}", f"c{i}", "n") for i in (1, 2, 3)]))
    nodes = by_id(result["children"])
    n = nodes["n"]
    assert [(nodes[c]["x"] - n["x"], nodes[c]["y"] - n["y"]) for c in ("c1", "c2", "c3")] == \
        [(-30, -30), (-5, 40), (20, -30)]


def test_unattached_boxes_are_laid_out_as_nodes():
    result = lay_out(graph([node("a"), node("b"), comment("lone"), comment("shared")],
                           [edge("e1", "shared", "a"), edge("e2", "shared", "b"), edge("e3", "a", "b")]))
    nodes = by_id(result["children"])
    xs = {ident: nodes[ident]["x"] for ident in nodes}
    assert xs["shared"] < xs["a"] < xs["b"]
    for e in result["edges"]:
        [section] = e["sections"]
        assert section["incomingShape"] == e["sources"][0]


def labelled(e, width=30, height=10):
    e["labels"] = [{"id": e["id"] + "L", "text": "l", "width": width, "height": height}]
    return e


def with_ports(n, *ports):
    n["ports"] = [{"id": p, "width": 4, "height": 4, **({"layoutOptions": {CORE + "port.side": side}} if side else {})}
                  for p, side in ports]
    return n


def compound(n, children, edges, **options):
    n["children"], n["edges"] = children, edges
    n.setdefault("layoutOptions", {}).update(options)
    return n


def on_shape(point, shape):
    """Whether the point lies on the box of the node or of one of its ports (all relative to the
    node's level)."""
    boxes = [(shape["x"], shape["y"], shape["width"], shape["height"])]
    boxes += [(shape["x"] + p["x"], shape["y"] + p["y"], p["width"], p["height"]) for p in shape.get("ports", [])]
    return any(x - 1e-9 <= point["x"] <= x + w + 1e-9 and y - 1e-9 <= point["y"] <= y + h + 1e-9
               for x, y, w, h in boxes)


def levels(result):
    stack = [result]
    while stack:
        level = stack.pop()
        yield level
        stack.extend(level.get("children", []))


# Boxes next to a label dummy, a breaking point of graph wrapping, in every direction, under other
# routers, several on one node, on labelled edges, in nested graphs laid out with their parents, on a
# compound node's port: each comes back above or below its node, linked to it by a section without
# bend points. Boxes whose edge reaches into a nested graph, or ends at a north or south port of the
# graph's own node, stay nodes and are routed like them.
LABEL_DUMMY = ([with_ports(node("a", 60, 100), ("p", None)), comment("c", 40, 50), node("m", 10, 60), node("z", 60, 25)],
               [edge("ec", "c", "m"), labelled(edge("e1", "p", "z")), edge("e2", "m", "z")])
COMMENT_CASES = {
    **{f"label dummy {d}": (*LABEL_DUMMY, {CORE + "direction": d}, ["c"]) for d in ("RIGHT", "DOWN", "LEFT", "UP")},
    **{f"label dummy {r}": (*LABEL_DUMMY, {CORE + "edgeRouting": r}, ["c"]) for r in ("POLYLINE", "SPLINES")},
    **{f"{w} wrapping": ([with_ports(node("n", 51, 10), ("p", None)), comment("c", 58, 6)], [edge("ec", "c", "p")],
                         {LAYERED + "wrapping.strategy": w}, ["c"]) for w in ("MULTI_EDGE", "SINGLE_EDGE")},
    "several labelled boxes": ([node("a"), node("m"), node("b"), *(comment(f"c{i}", 10 * i, 10) for i in (1, 2, 3))],
                               [labelled(edge("e", "a", "b")), edge("e1", "a", "m"), edge("e2", "m", "b"),
                                *(labelled(edge(f"ec{i}", f"c{i}", "m"), 5, 5) for i in (1, 2, 3))], {},
                               ["c1", "c2", "c3"]),
    "nested with its parent": (
        [compound(node("outer"), [with_ports(node("a"), ("p", None)), node("m"), node("z"), comment("c")],
                  [edge("ec", "c", "m"), labelled(edge("e1", "p", "z")), edge("e2", "m", "z")]), node("x")],
        [edge("e", "x", "outer")], {CORE + "hierarchyHandling": "INCLUDE_CHILDREN"}, ["c"]),
    "on a compound node's port": (
        [with_ports(compound(node("outer"), [node("in")], []), ("p", None)), comment("c"), node("x"), node("y")],
        [edge("ec", "p", "c"), edge("e", "outer", "x"), edge("into", "y", "in")],
        {CORE + "hierarchyHandling": "INCLUDE_CHILDREN"}, ["c"]),
    "edge into a nested node": (
        [compound(node("outer"), [node("in"), node("in2")], [edge("ie", "in", "in2")]), comment("c"), node("x")],
        [edge("ec", "c", "in2"), edge("e", "x", "outer")], {CORE + "hierarchyHandling": "INCLUDE_CHILDREN"}, []),
    "north port of the graph's node": (
        [with_ports(compound(node("outer", 60, 50), [node("in"), comment("c")], [edge("ec", "P", "c")],
                             **{CORE + "portConstraints": "FIXED_SIDE"}), ("P", "NORTH")), node("x")],
        [edge("e", "x", "P")], {}, []),
}


@pytest.mark.parametrize("name", COMMENT_CASES)
def test_every_comment_edge_gets_its_route(name):
    children, edges, options, attached = COMMENT_CASES[name]
    result = lay_out(graph(json.loads(json.dumps(children)), json.loads(json.dumps(edges)), **options))
    assert option_fuzz.unrouted_edges(result) == []
    for level in levels(result):
        nodes = by_id(level.get("children", []))
        owner = {p["id"]: n for n in nodes.values() for p in n.get("ports", [])}
        for e in level.get("edges", []):
            box = nodes.get(e["sources"][0]) if e["sources"][0] in attached else nodes.get(e["targets"][0])
            if box is None or box["id"] not in attached:
                continue
            other = e["targets"][0] if box["id"] == e["sources"][0] else e["sources"][0]
            n = owner.get(other) or nodes[other]
            [section] = e["sections"]
            assert not section.get("bendPoints")
            ends = (section["startPoint"], section["endPoint"])
            box_end, node_end = ends if box["id"] == e["sources"][0] else ends[::-1]
            assert on_shape(box_end, box) and on_shape(node_end, n)
            apart = (box["y"] + box["height"] <= n["y"] or n["y"] + n["height"] <= box["y"],
                     box["x"] + box["width"] <= n["x"] or n["x"] + n["width"] <= box["x"])
            vertical = options.get(CORE + "direction") in ("DOWN", "UP")
            assert apart[1] if vertical else apart[0]


# Interactive external ports


def test_interactive_layout_refuses_a_north_port_with_edges_both_ways():
    outer = node("outer", 100, 100, **{CORE + "portConstraints": "FIXED_SIDE",
                                       LAYERED + "cycleBreaking.strategy": "INTERACTIVE"})
    outer["ports"] = [{"id": "p", "width": 4, "height": 4, "layoutOptions": {CORE + "port.side": "NORTH"}}]
    outer["children"] = [node("inner")]
    outer["edges"] = [edge("in", "p", "inner"), edge("out", "inner", "p")]
    with pytest.raises(RuntimeError) as error:
        native.ruv_layout_json(json.dumps(graph([outer], [])))
    assert str(error.value) == \
        "Interactive layout does not support NORTH/SOUTH ports with incoming _and_ outgoing edges."


# Bad input


@pytest.mark.parametrize("size", [-5, 0, 1e308])
def test_odd_sizes_of_boxes_and_hypernodes_still_give_a_layout(size):
    h = node("h", size, size, **{CORE + "hypernode": True})
    children = [node("n", size, size), comment("c1", size, size), comment("c2"), h, node("u"), node("v")]
    edges = [edge("e1", "c1", "n"), edge("e2", "c2", "n"), edge("e3", "n", "h"), edge("e4", "h", "u"),
             edge("e5", "h", "v")]
    result = lay_out(graph(children, edges))
    assert sorted(c["id"] for c in result["children"]) == ["c1", "c2", "h", "n", "u", "v"]


def test_thousands_of_boxes_on_one_node():
    boxes = [comment(f"c{i}", 10, 10) for i in range(3000)]
    result = lay_out(graph([node("n"), *boxes], [edge(f"e{i}", f"c{i}", "n") for i in range(3000)]))
    nodes = by_id(result["children"])
    n = nodes["n"]
    above = [c for c in nodes.values() if c["id"] != "n" and c["y"] < n["y"]]
    assert len(above) == 1500
