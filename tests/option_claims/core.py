"""Claims of the core options."""

import math

from option_claims import (Case, boxes_overlap, chain, edge, find, geometry, graph, lay_out, node,  # noqa: F401
                           routed, unrouted, with_options)

# The engine, layout-wide choices, the box algorithm and JSON output.

_P = "org.vedidiz.ruv."


def _nested(inner=None, cross=True):
    """A root with a compound child p (q1 -> q2 inside) and a leaf z; the edge eo runs from q1 inside p
    to z outside it (cross) or from p itself to z."""
    p = {"id": "p", "layoutOptions": dict(inner or {}), "children": [node("q1"), node("q2")],
         "edges": [edge("ei", "q1", "q2")]}
    return graph([p, node("z")], [edge("eo", "q1" if cross else "p", "z")])


def _boxes(*specs):
    """A root holding one leaf per (name, width, height[, layoutOptions])."""
    return graph([node(name, width, height, **({"layoutOptions": rest[0]} if rest else {}))
                  for name, width, height, *rest in specs])


def _weighted(priority):
    """A path a-b-c whose middle node has the given priority (None: unset)."""
    options = {} if priority is None else {"layoutOptions": {_P + "priority": priority}}
    return graph([node("a"), node("b", **options), node("c")], [edge("ab", "a", "b"), edge("bc", "b", "c")])


def _holder(name, width, height, alignment=None):
    """A compound child laid out by the box algorithm, holding one leaf name_in."""
    options = {_P + "algorithm": "box"}
    if alignment:
        options[_P + "contentAlignment"] = alignment
    return {"id": name, "layoutOptions": options, "children": [node(name + "_in", width, height)]}


def _ported(side=True, constraints=None):
    """Node a with a port pp at (10, -2) on its NORTH side (side given or not), joined to b."""
    port = {"id": "pp", "width": 4, "height": 4, "x": 10, "y": -2}
    if side:
        port["layoutOptions"] = {_P + "port.side": "NORTH"}
    options = {_P + "portConstraints": constraints} if constraints else {}
    return graph([node("a", 30, 20, ports=[port], layoutOptions=options), node("b")], [edge("e", "pp", "b")])


def _ported_grown(constraints):
    """_ported with node a (30 x 20) growing to its minimum size of 60 x 40."""
    laid = _ported(constraints=constraints)
    find(laid, "a")["layoutOptions"].update({_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                             _P + "nodeSize.minimum": "(60, 40)"})
    return laid


def _ported_grown_with_east(constraints):
    """_ported_grown with a second port pe on a's EAST side, 4 below its top."""
    laid = _ported_grown(constraints)
    find(laid, "a")["ports"].append({"id": "pe", "width": 4, "height": 4, "x": 30, "y": 4,
                                     "layoutOptions": {_P + "port.side": "EAST"}})
    return laid


def _triangle():
    return graph([node("a"), node("b", 30, 40), node("c")],
                 [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c")])


def _routed_pair(edge_options):
    """a at (0, 0) and b at (60, 0) joined by e, which is given a straight route and these options."""
    section = {"id": "s", "startPoint": {"x": 30, "y": 10}, "endPoint": {"x": 60, "y": 10}}
    return graph([node("a", x=0, y=0), node("b", x=60, y=0)],
                 [edge("e", "a", "b", sections=[section], layoutOptions=edge_options)])


def _xy(laid_out, ident):
    element = find(laid_out, ident)
    return element["x"], element["y"]


def _check_bends_in_child_area(laid_out):
    """The force layout of a -> b (twice) -> c with bend points: the area is wider than the boxes and
    holds every route point, inside the padding of 50."""
    width = float(laid_out["layoutOptions"][_P + "childAreaWidth"])
    xs = [x for n in "abc" for x in (find(laid_out, n)["x"], find(laid_out, n)["x"] + find(laid_out, n)["width"])]
    points = [p["x"] for e in laid_out["edges"] for s in e["sections"]
              for p in (s["startPoint"], *s.get("bendPoints", []), s["endPoint"])]
    assert width > max(xs) - min(xs) + 100
    assert all(50 - 1e-6 <= x <= 50 + width + 1e-6 for x in points)


def _east_ported_compound():
    """A compound n (c1 -> c2 inside) whose two east ports each lead to a child inside and to m outside."""
    n = node("n", 100, 100, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
             ports=[{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "EAST"}}
                    for i in range(2)],
             children=[node("c1"), node("c2")],
             edges=[edge("ci", "c1", "c2"), edge("x0", "c1", "p0"), edge("x1", "c2", "p1")])
    return graph([n, node("m")], [edge("e0", "p0", "m"), edge("e1", "p1", "m")])


def _ported_nested_sized():
    """The compound n of _east_ported_compound, sized to its ports."""
    g = _east_ported_compound()
    g["children"][0]["layoutOptions"][_P + "nodeSize.constraints"] = "[PORTS]"
    return g


def _port_gap_and_height(laid_out):
    n = find(laid_out, "n")
    return abs(find(laid_out, "p1")["y"] - find(laid_out, "p0")["y"]), n["height"]


def _label_centre_along(laid_out, ident):
    """Where the centre of the edge's first label lies along its section in x, as a fraction from start to end."""
    e = find(laid_out, ident)
    section, label = e["sections"][0], e["labels"][0]
    start, end = section["startPoint"]["x"], section["endPoint"]["x"]
    return (label["x"] + label["width"] / 2 - start) / (end - start)


def _nested_port_box(laid_out):
    """The size of node n and where its ports are."""
    n = find(laid_out, "n")
    return n["width"], n["height"], [(p["x"], p["y"]) for p in n["ports"]]


def _expect(value_of, expected):
    """A check that value_of(laid-out graph) equals expected."""
    def check(laid_out):
        got = value_of(laid_out)
        assert got == expected, f"{got!r} != {expected!r}"
    return check


def _check_blank_nested_algorithm(laid_out):
    p = find(laid_out, "p")
    assert (p["width"], p["height"]) == (0.0, 0.0)
    assert _xy(laid_out, "q1") == _xy(laid_out, "q2") == (0.0, 0.0)


def _check_random_padding_twice(laid_out):
    # One 40 x 20 child, spacing 15, no edges: the random area is 1.6 (as a 32-bit float) times
    # sqrt(2 * 15 * 15 + 800) wide, and the padding of 10 enters the width twice on each side.
    draw_width = max(1.600000023841858 * (2 * 15.0 * 15.0 + 800.0) ** 0.5, 40.0)
    assert abs(laid_out["width"] - (draw_width + 40.0)) < 1e-9


def _check_box_simple_alignment(laid_out):
    # Row 1 holds C then B, row 2 A alone; A (last of its row) is widened and its content moved
    # right, C (heightened, but first of its row) keeps its content at the top left.
    assert find(laid_out, "A")["width"] == 125.0
    assert _xy(laid_out, "A_in") == (70.0, 15.0)
    assert find(laid_out, "C")["height"] == 50.0
    assert _xy(laid_out, "C_in") == (15.0, 15.0)


def _check_group_expansion(laid_out):
    # A is widened from 70 to 125 and its content moves by half of that, whatever its alignment.
    assert find(laid_out, "A")["width"] == 125.0
    assert _xy(laid_out, "A_in") == (42.5, 15.0)


def _check_scaled_compound(laid_out):
    p = find(laid_out, "p")
    assert (p["width"], p["height"]) == (208.0, 88.0)
    assert _xy(laid_out, "q2") == (62.0, 12.0)


def _grown_ported(algorithm, constraints=None, wired=False):
    """A nested node p of 30 x 20 with an EAST port pp at its right border (wired from q2 if
    `wired`), holding two leaves that its algorithm spreads, on a root laid out by the fixed
    algorithm (which moves no port)."""
    port = {"id": "pp", "width": 4, "height": 4, "x": 30, "y": 10, "layoutOptions": {_P + "port.side": "EAST"}}
    options = {_P + "algorithm": algorithm, **({_P + "portConstraints": constraints} if constraints else {})}
    p = {"id": "p", "width": 30, "height": 20, "layoutOptions": options, "ports": [port],
         "children": [node("q1"), node("q2")],
         "edges": [edge("ei", "q1", "q2")] + ([edge("ew", "q2", "pp")] if wired else [])}
    return graph([p], algorithm="fixed")


def _check_port_on_right_border(laid_out):
    assert find(laid_out, "p")["width"] > 34.0
    assert _xy(laid_out, "pp")[0] == find(laid_out, "p")["width"]


def _check_port_left_inside(laid_out):
    assert find(laid_out, "p")["width"] > 34.0
    assert _xy(laid_out, "pp") == (30.0, 10.0)


def _commented(count, spacings=None, **options):
    """Node a (40 x 30, with `spacings` as its individualSpacings) joined to b, and `count` comment
    boxes c0, c1 ... each joined to a."""
    boxes = [node(f"c{i}", 20, 10, layoutOptions={_P + "commentBox": True}) for i in range(count)]
    a = node("a", 40, 30, **({"individualSpacings": spacings} if spacings else {}))
    return graph([a, node("b")] + boxes,
                 [edge("e", "a", "b")] + [edge(f"ec{i}", f"c{i}", "a") for i in range(count)], **options)


# A comment box on a port that an edge leaves stays in the layers, its edge turned to leave the port.
COMMENT_ON_BUSY_PORT = graph([node("a", ports=[{"id": "p", "width": 4, "height": 4}]), node("b"),
                              node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
                             [edge("e1", "p", "b"), edge("ec", "c", "p")])


def _check_comments_above_and_below(laid_out):
    a_top = _xy(laid_out, "a")[1]
    assert _xy(laid_out, "c0")[1] + 10.0 < a_top < a_top + 30.0 < _xy(laid_out, "c1")[1]


def _check_radial_other_part(laid_out):
    # a -> b holds the root; c -> d is another part: the top-left corners of both lie on the root's centre.
    a = find(laid_out, "a")
    centre = (a["x"] + a["width"] / 2, a["y"] + a["height"] / 2)
    assert _xy(laid_out, "c") == _xy(laid_out, "d") == centre
    assert "sections" not in find(laid_out, "e2")


def _leaving_edge_far_bend():
    # a, inside the fixed level p, has an edge to p's sibling o that bends far out at (700, 700).
    p = {"id": "p", "x": 0, "y": 0, "layoutOptions": {_P + "algorithm": "fixed"}, "children": [node("a", x=0, y=0)]}
    return graph([p, node("o", x=300, y=0)],
                 [edge("x", "a", "o", layoutOptions={_P + "bendPoints": "(0, 0, 700, 700, 300, 0)"})], algorithm="fixed")


def _check_far_bend_not_counted(laid_out):
    assert find(laid_out, "x")["sections"][0]["bendPoints"] == [{"x": 700.0, "y": 700.0}]
    assert laid_out["width"] < 700 and laid_out["height"] < 700
    assert find(laid_out, "p")["width"] < 700


def _check_radial_other_part_turned(laid_out):
    # c -> d is not reached from a: turned with the rest, its nodes leave a's centre but keep their
    # distance to it.
    a, c = find(laid_out, "a"), find(laid_out, "c")
    centre = (a["x"] + a["width"] / 2, a["y"] + a["height"] / 2)
    assert _xy(laid_out, "c") != centre
    distance = math.hypot(c["x"] + c["width"] / 2 - centre[0], c["y"] + c["height"] / 2 - centre[1])
    assert abs(distance - math.hypot(15, 10)) < 1e-9


def _check_inner_edge_orthogonal(laid_out):
    # The nested level of p sets no routing: its edge is routed orthogonally and not marked.
    ei = find(laid_out, "ei")
    assert _P + "edgeRouting" not in ei.get("layoutOptions", {})
    section = ei["sections"][0]
    points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
    assert all(a["x"] == b["x"] or a["y"] == b["y"] for a, b in zip(points, points[1:]))


def _check_route_beside_port(laid_out):
    a = find(laid_out, "a")
    assert _xy(laid_out, "pp") == (7.0, -2.0)
    assert find(laid_out, "e")["sections"][0]["startPoint"]["x"] == a["x"] + a["width"]


def _layer_id(laid_out, ident):
    return find(laid_out, ident)["layoutOptions"][_P + "layered.layering.layerId"]


def _check_zero_length(ident):
    def check(laid_out):
        section = find(laid_out, ident)["sections"][0]
        assert section["startPoint"] == section["endPoint"] and not section.get("bendPoints")
    return check


def _given_section(ident):
    """A check that edge `ident` kept the section (1, 2) -> (3, 4) it was given."""
    def check(laid_out):
        section = find(laid_out, ident)["sections"][0]
        assert (section["startPoint"], section["endPoint"]) == ({"x": 1.0, "y": 2.0}, {"x": 3.0, "y": 4.0})
    return check


def _grown_free_ported():
    """A nested node p (30 x 20, laid out by the layered algorithm, port constraints unset) with a
    port pn on its NORTH side at (6, -4), on a root laid out by the fixed algorithm."""
    port = {"id": "pn", "width": 4, "height": 4, "x": 6, "y": -4, "layoutOptions": {_P + "port.side": "NORTH"}}
    p = {"id": "p", "width": 30, "height": 20, "ports": [port],
         "children": [node("q1"), node("q2"), node("q3")], "edges": [edge("ei", "q1", "q2"), edge("ej", "q1", "q3")]}
    return graph([p], algorithm="fixed")


def _check_north_port_scaled(laid_out):
    # p grows from 20 to 84 high; the north port keeps its x and has its y scaled, so it floats above.
    assert find(laid_out, "p")["height"] == 84.0
    x, y = _xy(laid_out, "pn")
    assert x == 6.0 and abs(y - -4.0 * 84.0 / 20.0) < 1e-9


def _prioritized(**options):
    """A stress graph with given positions, a node priority and an edge priority of 0."""
    return graph([node("a", x=0, y=0, layoutOptions={_P + "priority": 5}), node("b", x=10, y=30), node("c", x=20, y=0),
                  node("d", x=30, y=30)],
                 [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d", layoutOptions={_P + "priority": 0})],
                 algorithm="stress", **options)


def _check_as_without_priorities(laid_out):
    from option_claims import lay_out
    plain = _prioritized(interactive=True)
    for element in plain["children"] + plain["edges"]:
        element.pop("layoutOptions", None)
    other = lay_out(plain)
    assert [_xy(laid_out, i) for i in "abcd"] == [_xy(other, i) for i in "abcd"]


def _check_rows_follow_spread(laid_out):
    # Four children of 1600 in all, but of unequal areas, pack three to a row; four 20 x 20 squares,
    # of the same total, two to a row.
    from option_claims import lay_out, with_options
    assert [_xy(laid_out, k)[1] for k in "abcd"] == [15.0, 15.0, 15.0, 50.0]
    squares = lay_out(with_options(_boxes(*[(k, 20, 20) for k in "abcd"]), {"algorithm": "box"}))
    assert [_xy(squares, k)[1] for k in "abcd"] == [15.0, 15.0, 50.0, 50.0]


def _check_first_comment_below(laid_out):
    a_top = _xy(laid_out, "a")[1]
    assert _xy(laid_out, "c0")[1] > a_top + 30.0 > a_top > _xy(laid_out, "c1")[1] + 10.0


def _port_labels_compound(side, direction):
    """Compound m (fixed port sides, PORT_LABELS, content laid out in direction) with a 6 x 6 port pp on
    side, wired to its child c."""
    return graph([{"id": "m", "layoutOptions": {_P + "portConstraints": "FIXED_SIDE", _P + "direction": direction,
                                               _P + "nodeSize.constraints": "[PORT_LABELS]"},
                   "ports": [{"id": "pp", "width": 6, "height": 6, "layoutOptions": {_P + "port.side": side}}],
                   "children": [node("c")], "edges": [edge("ei", "pp", "c")]}])


def _inner_wired_ports(alignment):
    """Compound m (fixed port sides, content laid out by layered) with three top ports, the first wired to
    its child c1, the others without edges."""
    return graph([{"id": "m", "layoutOptions": {_P + "portConstraints": "FIXED_SIDE",
                                               _P + "portAlignment.default": alignment},
                   "ports": [{"id": f"p{i}", "width": 6, "height": 6, "layoutOptions": {_P + "port.side": "NORTH"}}
                             for i in range(3)],
                   "children": [node("c1"), node("c2")], "edges": [edge("ce", "c1", "c2"), edge("pi", "p0", "c1")]},
                  node("b")], [edge("e", "m", "b")])


def _sided_port(ident, side, **extra):
    return {"id": ident, "width": 4, "height": 4, "layoutOptions": {_P + "port.side": side}, **extra}


def _check_blank_nested_kept(laid_out):
    p = find(laid_out, "p")
    assert (p["width"], p["height"]) == (50.0, 40.0)
    assert _xy(laid_out, "q1") == (7.0, 9.0)
    assert "sections" not in find(laid_out, "ei")


def _check_radial_port_edge(laid_out):
    a = find(laid_out, "a")
    assert _xy(laid_out, "b") == (a["x"] + a["width"] / 2, a["y"] + a["height"] / 2)
    assert "sections" not in find(laid_out, "e")


def _inner_route(holder, width, height, alignment):
    """A compound child laid out by the box algorithm, holding one leaf with a self loop that is
    given the section (1, 2) -> (3, 4) and the junction point (5, 5)."""
    loop = edge("l", holder + "_in", holder + "_in", sections=[{"id": "s", "startPoint": {"x": 1, "y": 2},
                                                                 "endPoint": {"x": 3, "y": 4}}],
                layoutOptions={_P + "junctionPoints": "(5, 5)"})
    return {"id": holder, "layoutOptions": {_P + "algorithm": "box", _P + "contentAlignment": alignment},
            "children": [node(holder + "_in", width, height)], "edges": [loop]}


def _check_route_moved(dx, dy):
    def check(laid_out):
        loop = find(laid_out, "l")
        assert loop["sections"][0]["startPoint"] == {"x": 1.0 + dx, "y": 2.0 + dy}
        assert loop["junctionPoints"] == [{"x": 5.0 + dx, "y": 5.0 + dy}]
    return check


def _reversed_mixed():
    """b -> a, a -> b (reversed to break the cycle) and b -> w, w wider than a in a's layer."""
    return graph([node("a", 20, 20), node("b", 20, 20), node("w", 60, 20)],
                 [edge("e1", "b", "a"), edge("e2", "a", "b"), edge("e3", "b", "w")])


def _check_left_aligned(laid_out):
    assert _xy(laid_out, "a")[0] == _xy(laid_out, "w")[0] < _xy(laid_out, "a")[0] + 20.0 < _xy(laid_out, "w")[0] + 60.0


def _grandchildren_edge():
    p = {"id": "p", "children": [node("q1")]}
    r = {"id": "r", "children": [node("s1")]}
    return graph([p, r], [edge("x", "q1", "s1", layoutOptions={_P + "bendPoints": "(0, 0, 50, 60, 70, 80)"})],
                 algorithm="fixed")


def _unsided_port_node():
    return graph([node("a", 30, 20, ports=[{"id": "pp", "x": -2, "y": -2, "width": 4, "height": 4}],
                       layoutOptions={_P + "nodeSize.constraints": "[PORTS]"})], algorithm="box")


def _port_side(ident):
    return lambda laid_out: find(laid_out, ident)["layoutOptions"][_P + "port.side"]


def _parent_to_child():
    p = {"id": "p", "children": [node("q1"), node("q2")], "edges": [edge("ei", "q1", "q2")]}
    return graph([p, node("z")], [edge("x", "p", "q1")])


def _deep_nested():
    """Under a root laid out by force: p (layered) holds q1, which holds g, and q2; g -> q2 runs from
    inside q1 to outside it."""
    q1 = {"id": "q1", "children": [node("g")]}
    p = {"id": "p", "children": [q1, node("q2")], "edges": [edge("x", "g", "q2")]}
    return graph([p, node("z")], [edge("e", "p", "z")])


def _run_left_from_inside():
    """p lays out its level with INCLUDE_CHILDREN and holds x, which asks for SEPARATE_CHILDREN; the
    edge e runs from x1 inside x to z outside p, so it leaves the run as well as x."""
    x = {"id": "x", "layoutOptions": {_P + "hierarchyHandling": "SEPARATE_CHILDREN"},
         "children": [node("x1"), node("x2")], "edges": [edge("ex", "x1", "x2")]}
    p = {"id": "p", "layoutOptions": {_P + "hierarchyHandling": "INCLUDE_CHILDREN"}, "children": [x, node("q")]}
    return graph([p, node("z")], [edge("e", "x1", "z")])


def _hub_behind_ports(sides, direction):
    """Under INCLUDE_CHILDREN: compound c (FIXED_SIDE, high-degree treatment) with one port per side
    given, the first feeding a, which feeds 15 leaves (16 edges at a)."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": side}}
             for i, side in enumerate(sides)]
    c = {"id": "c", "ports": ports, "children": [node("a")] + [node(f"l{i}") for i in range(15)],
         "edges": [edge("w", "p0", "a")] + [edge(f"e{i}", "a", f"l{i}") for i in range(15)],
         "layoutOptions": {_P + "portConstraints": "FIXED_SIDE", _P + "layered.highDegreeNodes.treatment": True}}
    return graph([c], hierarchyHandling="INCLUDE_CHILDREN", direction=direction)


def _ported_compound(port_options=None, inner_edge=True):
    """A nested node p (30 x 20, laid out by the layered algorithm) with a port pp on its east side,
    holding q1 and q2, on a root laid out by the fixed algorithm; an edge inside p runs from pp to q1."""
    port = {"id": "pp", "width": 4, "height": 4, "x": 30, "y": 8,
            "layoutOptions": {_P + "port.side": "EAST", **(port_options or {})}}
    edges = [edge("ei", "q1", "q2")] + ([edge("ep", "pp", "q1")] if inner_edge else [])
    p = {"id": "p", "width": 30, "height": 20, "ports": [port], "children": [node("q1"), node("q2")],
         "edges": edges, "layoutOptions": {_P + "portConstraints": "FIXED_SIDE"}}
    return graph([p], algorithm="fixed")


def _looped_port():
    """Port pa of a carries pa -> b and b -> pa (reversed to break the cycle); a -> b as well."""
    a = node("a", 30, 20, ports=[{"id": "pa", "width": 4, "height": 4}])
    return graph([a, node("b")], [edge("e1", "pa", "b"), edge("e2", "a", "b"), edge("e3", "b", "pa")])


def _check_port_east(laid_out):
    a = find(laid_out, "a")
    assert find(laid_out, "pa")["x"] >= a["width"]


def _parallel(first, second):
    return graph([node("a", x=0, y=0), node("b", x=40, y=0), node("c", x=0, y=40)],
                 [edge("e1", "a", "b", layoutOptions={_P + "priority": first}),
                  edge("e2", "a", "b", layoutOptions={_P + "priority": second}), edge("e3", "b", "c")],
                 algorithm="force")


def _check_as_zero_priorities(laid_out):
    from option_claims import lay_out
    other = lay_out(_parallel(0, 0))
    assert [_xy(laid_out, i) for i in "abc"] == [_xy(other, i) for i in "abc"]


def _fixed_side_commented():
    """Like _commented(2), but a (FIXED_SIDE) reaches b through a port on its north side."""
    g = _commented(2)
    a = g["children"][0]
    a["ports"] = [{"id": "pn", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "NORTH"}}]
    a["layoutOptions"] = {_P + "portConstraints": "FIXED_SIDE"}
    g["edges"][0] = edge("e", "pn", "b")
    return g


def _check_comments_below(laid_out):
    a_bottom = _xy(laid_out, "a")[1] + 30.0
    assert _xy(laid_out, "c0")[1] > a_bottom and _xy(laid_out, "c1")[1] > a_bottom


def _check_self_loop_under_root(laid_out):
    assert [e["id"] for e in laid_out["edges"]] == ["l"]
    assert not find(laid_out, "p").get("edges")


def _hyper(height):
    """An 8 x height hypernode h with an edge from a and edges to b and c, laid out RIGHT."""
    h = node("h", 8, height, layoutOptions={_P + "hypernode": True})
    return graph([node("a"), h, node("b"), node("c")],
                 [edge("e1", "a", "h"), edge("e2", "h", "b"), edge("e3", "h", "c")], **{"spacing.nodeNode": 10})


def _joined_hypernodes():
    """Hypernodes h (4 x 10) and k (4 x 4), h joined to k, both bent towards b under DOWN."""
    hyper = {_P + "hypernode": True}
    return graph([node("h", 4, 10, layoutOptions=hyper), node("a"), node("b"), node("k", 4, 4, layoutOptions=hyper)],
                 [edge("e1", "h", "k"), edge("e2", "h", "b"), edge("e3", "a", "b"), edge("e4", "a", "k")],
                 direction="DOWN")


def _promotable():
    """Six nodes that longest-path layering leaves with long edges that one promotion pass shortens."""
    return graph([node(f"n{i}") for i in range(6)],
                 [edge(f"e{k}", f"n{a}", f"n{b}") for k, (a, b) in
                  enumerate([(1, 4), (0, 4), (3, 4), (0, 1), (0, 4), (4, 5), (0, 2)])],
                 separateConnectedComponents=False)


def _fan_out(constraints):
    """a, under the given port constraints, with edges to b and c and no ports of its own."""
    return graph([node("a", layoutOptions={_P + "portConstraints": constraints}), node("b"), node("c")],
                 [edge("e0", "a", "b"), edge("e1", "a", "c")])


def _starts(laid_out):
    return {tuple(e["sections"][0]["startPoint"].values()) for e in laid_out["edges"]}


def _south_ported(alignment=None):
    """A 200 x 200 node with two ports of fixed side on its bottom, sized from its ports."""
    options = {_P + "portConstraints": "FIXED_SIDE", _P + "nodeSize.constraints": "[PORTS, MINIMUM_SIZE]",
               _P + "nodeSize.minimum": "(200,200)"}
    if alignment:
        options[_P + "portAlignment.south"] = alignment
    ports = [{"id": f"s{k}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "SOUTH"}} for k in range(2)]
    return graph([node("a", ports=ports, layoutOptions=options)])


def _port_places(laid_out):
    return [(p["x"], p["y"]) for p in find(laid_out, "a")["ports"]]


def _crossed_pairs():
    """v0, v1, v2 each joined to two of v3, v4, v5 so that the listed order crosses: the default
    crossing minimization reorders it, thoroughness 0 keeps it."""
    pairs = [("v0", "v4"), ("v1", "v3"), ("v2", "v5"), ("v0", "v5"), ("v2", "v3"), ("v1", "v4")]
    return graph([node(f"v{i}") for i in range(6)], [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)])


def _check_as_default_not_zero(laid_out):
    unset, zero = (geometry(lay_out(with_options(_crossed_pairs(), options)))
                   for options in ({}, {"layered.thoroughness": 0}))
    assert geometry(laid_out) == unset != zero


def _two_layer_crossings(laid_out, pairs):
    """Crossings between the edges `pairs` of a two-layer graph laid out RIGHT."""
    y = {n["id"]: n["y"] for n in laid_out["children"]}
    return sum((y[a] - y[c]) * (y[b] - y[d]) < 0 for i, (a, b) in enumerate(pairs) for c, d in pairs[i + 1:])


_SPARSE_PAIRS = [("v4", "v7"), ("v4", "v9"), ("v3", "v9"), ("v0", "v7"), ("v2", "v9"), ("v4", "v6"), ("v1", "v7"),
                 ("v0", "v6")]


def _crossings_stay(laid_out):
    """Thoroughness 0 leaves 6 crossings where the default sweep leaves 1."""
    unset = lay_out(graph([node(f"v{i}") for i in range(10)],
                          [edge(f"e{k}", a, b) for k, (a, b) in enumerate(_SPARSE_PAIRS)]))
    assert (_two_layer_crossings(laid_out, _SPARSE_PAIRS), _two_layer_crossings(unset, _SPARSE_PAIRS)) == (6, 1)


def _crossed_in_compound(inner=None):
    """Under INCLUDE_CHILDREN: the crossed pairs inside compound c, fed from x through three border
    ports and feeding y through three more; `inner` are c's options."""
    pairs = [("v0", "v4"), ("v1", "v3"), ("v2", "v5"), ("v0", "v5"), ("v2", "v3"), ("v1", "v4")]
    c = {"id": "c", "layoutOptions": dict(inner or {}), "children": [node(f"v{i}") for i in range(6)],
         "edges": [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)]}
    return graph([node("x"), c, node("y")], [edge(f"x{i}", "x", f"v{i}") for i in range(3)]
                 + [edge(f"y{i}", f"v{i}", "y") for i in range(3, 6)], hierarchyHandling="INCLUDE_CHILDREN")


def _content(laid_out):
    return [(n["x"], n["y"]) for n in find(laid_out, "c")["children"]]


def _outer_value_orders(laid_out):
    """c's own 0 changes nothing; the root's 0 changes c's content."""
    unset, outer = (lay_out(with_options(_crossed_in_compound(), options))
                    for options in ({}, {"layered.thoroughness": 0}))
    assert _content(laid_out) == _content(unset) != _content(outer)


def _three_groups(groups=(10, 2, 7)):
    """Unconnected x, y, z in the crossing-minimization groups given (by default the listed 10, 2 and 7),
    laid out together."""
    group = _P + "layered.considerModelOrder.groupModelOrder.crossingMinimizationId"
    return graph([node(n, layoutOptions={group: k}) for n, k in zip("xyz", groups)],
                 separateConnectedComponents=False)


def _top_to_bottom(laid_out, idents):
    return "".join(sorted(idents, key=lambda ident: find(laid_out, ident)["y"]))


def _two_label_compound():
    """A node with its own content and two inside labels that share a place; its own direction is RIGHT."""
    return graph([node("a", 32, 48, children=[node("c", 12, 42)],
                       layoutOptions={_P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]",
                                      _P + "nodeSize.constraints": "[NODE_LABELS]", _P + "direction": "RIGHT"},
                       labels=[{"text": "x", "width": 15, "height": 8}, {"text": "y", "width": 12, "height": 8}])])


def _hyper_across(ends):
    """A root holding a compound child p (q1, q2) and leaves y and z, with one edge h of these
    (sources, targets[, marked noLayout])."""
    sources, targets, *marked = ends
    h = {"id": "h", "sources": sources, "targets": targets}
    if marked:
        h["layoutOptions"] = {_P + "noLayout": True}
    return graph([{"id": "p", "children": [node("q1"), node("q2")]}, node("y"), node("z")], [h])


def _check_bend_out_of_child_area(laid_out):
    """Some bend point lies left or right of the child area (padding 50 on each side)."""
    width = float(laid_out["layoutOptions"][_P + "childAreaWidth"])
    xs = [b["x"] for e in laid_out["edges"] for s in e["sections"] for b in s.get("bendPoints", [])]
    expect(min(xs) < 50 or max(xs) > 50 + width)


def _tree_area_against_route(laid_out):
    """childAreaWidth of node "C" and the least x of its children and of its routes."""
    c = find(laid_out, "C")
    xs = [k["x"] for k in c["children"]]
    route = [p["x"] for e in c["edges"] for s in e["sections"]
             for p in [s["startPoint"], s["endPoint"], *s.get("bendPoints", [])]]
    return float(c["layoutOptions"][_P + "childAreaWidth"]), min(xs), min(route)


GENERAL = [
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm fails on a node with children",
         chain(2), {"algorithm": "noSuchAlgorithm"},
         error="Layout algorithm 'noSuchAlgorithm' not found"),
    Case("org.vedidiz.ruv.algorithm", "radial fails a level where every child has an incoming edge",
         graph([node("a"), node("b"), node("c")],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")]),
         {"algorithm": "radial"}, error="The given graph is not a tree!"),
    Case("org.vedidiz.ruv.algorithm", "radial places nodes far apart where an edge naming the root among its sources "
         "reaches a node twice",
         graph([node("r"), node("a"), node("b")],
               [{"id": "e0", "sources": ["a", "r"], "targets": ["b"]}, edge("ra", "r", "a")]),
         {"algorithm": "radial"}, check=lambda g: expect(find(g, "r")["y"] > 1e6)),
    Case("org.vedidiz.ruv.algorithm", "radial content fails where an edge from its nested node reaches its only root",
         graph([node("a", 40, 40, layoutOptions={_P + "algorithm": "radial"}, children=[node("c", 10, 10)],
                     edges=[edge("ac", "a", "c")])], algorithm="zevizu"),
         error="The given graph is not a tree!"),
    Case("org.vedidiz.ruv.algorithm", "the message names the node's path from the root",
         _nested({_P + "algorithm": "Layered"}), error="Layout algorithm 'Layered' not found for \"root > p\""),
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm is ignored on a leaf",
         graph([node("a", layoutOptions={_P + "algorithm": "nope"}), node("b")], [edge("e", "a", "b")]),
         check=routed("e")),
    Case("org.vedidiz.ruv.algorithm", "a blank text means the layered algorithm",
         chain(3), {"algorithm": "   "}, same={"algorithm": "layered"}),
    Case("org.vedidiz.ruv.algorithm", "a blank text on a nested node under INCLUDE_CHILDREN leaves its content unlaid",
         _nested({_P + "algorithm": " "}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_check_blank_nested_algorithm),
    Case("org.vedidiz.ruv.algorithm", "an empty text on a nested node under INCLUDE_CHILDREN is laid out like unset",
         _nested({_P + "algorithm": ""}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda l: expect(_xy(l, "q1")[0] < _xy(l, "q2")[0])),
    Case("org.vedidiz.ruv.algorithm", "the box algorithm routes no edges",
         chain(2), {"algorithm": "box"}, check=unrouted("e0")),
    Case("org.vedidiz.ruv.aspectRatio", "box replaces a ratio of 0 or less by 1.3",
         _boxes(("a", 40, 30), ("b", 20, 20), ("c", 30, 10), ("d", 50, 20)), {"algorithm": "box", "aspectRatio": -2},
         same={"algorithm": "box", "aspectRatio": 1.3}),
    Case("org.vedidiz.ruv.aspectRatio", "below 1 the layered direction becomes DOWN",
         _triangle(), {"aspectRatio": 0.5}, same={"aspectRatio": 0.5, "direction": "DOWN"}),
    Case("org.vedidiz.ruv.aspectRatio", "0 stacks these six single nodes one per row",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]), {"aspectRatio": 0},
         check=_expect(lambda l: (len({c["x"] for c in l["children"]}), len({c["y"] for c in l["children"]})), (1, 6))),
    Case("org.vedidiz.ruv.aspectRatio", "layered does not pack components in rows by it under INCLUDE_CHILDREN",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]),
         {"aspectRatio": 10, "direction": "RIGHT", "hierarchyHandling": "INCLUDE_CHILDREN"},
         same={"aspectRatio": 0.1, "direction": "RIGHT", "hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case("org.vedidiz.ruv.aspectRatio", "rectangle packing puts these six children into one row for a negative ratio",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]),
         {"algorithm": "rectpacking", "aspectRatio": -1},
         check=_expect(lambda l: len({c["y"] for c in l["children"]}), 1)),
    Case("org.vedidiz.ruv.aspectRatio", "box NaN: children of similar width come out in one column",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]), {"algorithm": "box", "aspectRatio": "NaN"},
         check=_expect(lambda l: len({c["x"] for c in l["children"]}), 1)),
    Case("org.vedidiz.ruv.direction", "under INCLUDE_CHILDREN a nested level's own direction is ignored",
         _nested({_P + "direction": "DOWN"}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: _xy(l, "q2")[1] - _xy(l, "q1")[1], 0.0)),
    Case("org.vedidiz.ruv.direction", "under INCLUDE_CHILDREN two levels deep a grandchild's own UP gives way to the "
         "root's DOWN",
         graph([{"id": "c", "layoutOptions": {_P + "hierarchyHandling": "INCLUDE_CHILDREN", _P + "direction": "LEFT"},
                 "children": [{"id": "g", "layoutOptions": {_P + "direction": "UP"},
                               "children": [node("x0"), node("x1")], "edges": [edge("xe", "x0", "x1")]}]}]),
         {"direction": "DOWN", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(_xy(g, "x1")[1] > _xy(g, "x0")[1] and _xy(g, "x1")[0] == _xy(g, "x0")[0])),
    Case("org.vedidiz.ruv.direction", "force with INCLUDE_CHILDREN leaves a nested layered level its own DOWN",
         _nested({_P + "direction": "DOWN"}, cross=False), {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: _xy(l, "q2")[0] - _xy(l, "q1")[0], 0.0)),
    Case("org.vedidiz.ruv.edgeRouting", "an explicit UNDEFINED lays out otherwise than unset (layered)",
         _triangle(), {"edgeRouting": "UNDEFINED"}, differs={}),
    Case("org.vedidiz.ruv.edgeRouting", "an explicit UNDEFINED lays out as unset with straight edges favoured",
         _triangle(), {"edgeRouting": "UNDEFINED", "layered.nodePlacement.favorStraightEdges": True}, same={}),
    Case("org.vedidiz.ruv.edgeRouting", "an explicit UNDEFINED fails a layered post-compaction",
         _triangle(), {"edgeRouting": "UNDEFINED", "layered.compaction.postCompaction.strategy": "LEFT"},
         error="Compaction not supported for UNDEFINED edges."),
    Case("org.vedidiz.ruv.edgeRouting", "fixed with ORTHOGONAL fails on an edge without a route",
         chain(2), {"algorithm": "fixed", "edgeRouting": "ORTHOGONAL"},
         error="The edge needs to have exactly one edge section."),
    Case("org.vedidiz.ruv.algorithm", "fixed with ORTHOGONAL fails on an edge given two sections too",
         graph([node("a"), node("b")], [edge("e", "a", "b", sections=[
             {"id": f"s{i}", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1}} for i in range(2)])]),
         {"algorithm": "fixed", "edgeRouting": "ORTHOGONAL"}, error="The edge needs to have exactly one edge section."),
    Case("org.vedidiz.ruv.edgeRouting", "fixed with ORTHOGONAL drops given junction points where no port is shared",
         _routed_pair({_P + "junctionPoints": "(1, 2)"}), {"algorithm": "fixed", "edgeRouting": "ORTHOGONAL"},
         check=_expect(lambda l: (find(l, "e").get("junctionPoints"),
                                  find(laid_out_with(_routed_pair({_P + "junctionPoints": "(1, 2)"}), algorithm="fixed"),
                                       "e")["junctionPoints"]), (None, [{"x": 1.0, "y": 2.0}]))),
    Case("org.vedidiz.ruv.contentAlignment", "box moves the content of the last box of a row only",
         graph([_holder("A", 40, 30, "[H_RIGHT, V_BOTTOM]"), _holder("B", 20, 20),
                _holder("C", 30, 10, "[H_RIGHT, V_BOTTOM]")]),
         {"algorithm": "box", "expandNodes": True}, check=_check_box_simple_alignment),
    Case("org.vedidiz.ruv.expandNodes", "group modes move the content of a widened box by half its growth",
         graph([_holder("A", 40, 30, "[H_RIGHT]"), _holder("B", 20, 20), _holder("C", 30, 10)]),
         {"algorithm": "box", "expandNodes": True, "box.packingMode": "GROUP_DEC"}, check=_check_group_expansion),
    Case("org.vedidiz.ruv.expandNodes", "a group mode can move the content of a box it does not widen out of it",
         graph([node("s", 200, 40), node("A", 0, 0, children=[node("A_in", 40, 30)],
                                        layoutOptions={_P + "algorithm": "layered"}), node("t", 20, 20)]),
         {"algorithm": "box", "expandNodes": True, "box.packingMode": "GROUP_DEC", "aspectRatio": 0.5},
         check=_expect(lambda l: _xy(l, "A_in")[0] + 40 > find(l, "A")["width"], True)),
    Case("org.vedidiz.ruv.expandNodes", "in a group mode the boxes need not reach the node's padding",
         _boxes(("a", 30, 20), ("b", 40, 60), ("c", 50, 30), ("d", 80, 40)),
         {"algorithm": "box", "expandNodes": True, "box.packingMode": "GROUP_DEC",
          "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(300, 300)"},
         check=_expect(lambda l: (l["width"], max(find(l, n)["x"] + find(l, n)["width"] for n in "abcd")),
                       (300.0, 255.0))),
    Case("org.vedidiz.ruv.expandNodes", "a stretched box's east port stays where it was, inside the box",
         graph([node("a", 30, 20), node("c", 30, 20, ports=[{"id": "ce", "width": 4, "height": 4, "x": 30, "y": 8,
                                                             "layoutOptions": {_P + "port.side": "EAST"}}]),
                node("b", 60, 50)]),
         {"algorithm": "box", "expandNodes": True, "box.packingMode": "GROUP_DEC"},
         check=_expect(lambda l: (find(l, "c")["width"], _xy(l, "ce")), (60.0, (30.0, 8.0)))),
    Case("org.vedidiz.ruv.hierarchyHandling", "by default an edge between levels comes back without sections",
         _nested(), check=unrouted("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN routes an edge between levels",
         _nested(), {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=routed("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN fails on an edge out of a nested node laid out alone",
         _nested({_P + "hierarchyHandling": "SEPARATE_CHILDREN"}), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN: an edge from a nested force node to its own child "
         "does not fail, it comes back without sections",
         graph([{"id": "p", "layoutOptions": {_P + "algorithm": "force"}, "children": [node("q1"), node("q2")],
                 "edges": [edge("ei", "q1", "q2")]}, node("z")], [edge("eo", "p", "q1")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=unrouted("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "a run starting on a nested node fails on an edge from its port "
         "to a grandchild",
         graph([{"id": "p", "layoutOptions": {_P + "hierarchyHandling": "INCLUDE_CHILDREN"},
                 "ports": [{"id": "pp", "width": 5, "height": 5}],
                 "children": [node("a"), {"id": "q", "children": [node("d")]}], "edges": [edge("y", "pp", "d")]}]),
         {"algorithm": "force"}, error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.hierarchyHandling", "SEPARATE_CHILDREN: a nested node's own INCLUDE_CHILDREN still routes "
         "its edges into the levels inside it",
         graph([{"id": "p", "layoutOptions": {_P + "hierarchyHandling": "INCLUDE_CHILDREN"},
                 "children": [node("a"), {"id": "q", "children": [node("d")]}], "edges": [edge("y", "a", "d")]}]),
         {"hierarchyHandling": "SEPARATE_CHILDREN"}, check=routed("y")),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN acts as SEPARATE_CHILDREN under force",
         _nested(), {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=unrouted("eo")),
    Case("org.vedidiz.ruv.padding", "a side left out is 0",
         chain(1), {"padding": "[left=30]"}, check=_expect(lambda l: _xy(l, "n0"), (30.0, 0.0))),
    Case("org.vedidiz.ruv.padding", "the key padding alone sets nothing",
         {**chain(2), "layoutOptions": {"padding": "[top=50,left=50,bottom=50,right=50]"}}, same={}),
    Case("org.vedidiz.ruv.padding", "the random algorithm adds it twice to the node's size",
         graph([node("a", 40, 20)]), {"algorithm": "random", "padding": "[top=10,left=10,bottom=10,right=10]"},
         check=_check_random_padding_twice),
    *[Case("org.vedidiz.ruv.padding", f"{algorithm}: a leaf's own padding leaves its size as given",
           graph([node("a", 30, 20, labels=[{"id": "la", "text": "la", "width": 10, "height": 8}],
                       layoutOptions={"org.vedidiz.ruv.padding": "[top=50,left=50,bottom=50,right=50]"})]),
           {"algorithm": algorithm}, check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (30, 20)))
      for algorithm in ("layered", "force", "box")],
    Case("org.vedidiz.ruv.interactiveLayout", "layer and position ids given in the input change nothing",
         graph([node("n0", layoutOptions={_P + "layered.layering.layerId": 5}), node("n1")], [edge("e", "n0", "n1")]),
         check=_expect(lambda l: (_xy(l, "n0"), find(l, "n0")["layoutOptions"][_P + "layered.layering.layerId"]),
                       ((12.0, 12.0), "5"))),
    Case("org.vedidiz.ruv.interactiveLayout", "true writes each node's layer, counted from 0",
         chain(3), {"interactiveLayout": True},
         check=_expect(lambda l: find(l, "n2")["layoutOptions"][_P + "layered.layering.layerId"], "2")),
    Case("org.vedidiz.ruv.interactiveLayout", "the layer of a centred edge label is not counted",
         graph([node("a"), node("b"), node("c")],
               [edge("e1", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}]),
                edge("e2", "b", "c")]),
         {"interactiveLayout": True, "edgeLabels.placement": "CENTER"},
         check=_expect(lambda l: [_layer_id(l, i) for i in "abc"], ["0", "1", "2"])),
    Case("org.vedidiz.ruv.interactiveLayout", "components laid out apart each count from 0",
         graph([node("a"), node("b"), node("x"), node("y")], [edge("e1", "a", "b"), edge("e2", "x", "y")]),
         {"interactiveLayout": True},
         check=_expect(lambda l: [(_layer_id(l, i),
                                   find(l, i)["layoutOptions"][_P + "layered.crossingMinimization.positionId"])
                                  for i in "ax"], [("0", "0"), ("0", "0")])),
    Case("org.vedidiz.ruv.interactiveLayout", "under INCLUDE_CHILDREN places count across the components",
         graph([node("a"), node("b"), node("x"), node("y")], [edge("e1", "a", "b"), edge("e2", "x", "y")]),
         {"interactiveLayout": True, "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: [find(l, i)["layoutOptions"][_P + "layered.crossingMinimization.positionId"]
                                  for i in "axy"], ["0", "1", "1"])),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "true spares node sizing's failure on a port without a side",
         _ported(side=False), {"algorithm": "force", "omitNodeMicroLayout": True},
         check=_expect(lambda l: _xy(l, "pp"), (10.0, -2.0))),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "true does not spare it on a child whose content rectangle packing lays out",
         graph([node("a", 30, 20, ports=[{"id": "pp", "width": 4, "height": 4}], children=[node("k")],
                     layoutOptions={_P + "algorithm": "rectpacking", _P + "omitNodeMicroLayout": True}), node("b")]),
         {"algorithm": "force", "omitNodeMicroLayout": True},
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_ORDER: a port without an index between two with one can break "
         "their order",
         graph([node("a", 40, 40, layoutOptions={_P + "portConstraints": "FIXED_ORDER"},
                     ports=[{"id": pid, "width": 4, "height": 4, "x": 40, "y": y,
                             "layoutOptions": {_P + "port.side": "EAST",
                                               **({_P + "port.index": index} if index is not None else {})}}
                            for pid, index, y in (("p0", 2, 0), ("p1", None, 10), ("p2", 0, 30))]),
                node("b"), node("c"), node("d")],
               [edge("e0", "p0", "b"), edge("e1", "p1", "c"), edge("e2", "p2", "d")]),
         check=_expect(lambda l: find(l, "p0")["y"] < find(l, "p2")["y"], True)),
    *[Case("org.vedidiz.ruv.portConstraints", f"FIXED_ORDER, no index or position: layered {direction} puts east ports "
           f"{'in' if top_down else 'against'} list order",
           graph([node("a", 40, 40, layoutOptions={_P + "portConstraints": "FIXED_ORDER"},
                       ports=[{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "EAST"}}
                              for i in range(3)]), node("b")],
                 [edge(f"e{i}", f"p{i}", "b") for i in range(3)]),
           {"direction": direction},
           check=_expect(lambda l: find(l, "p0")["y"] < find(l, "p2")["y"], top_down))
      for direction, top_down in (("RIGHT", True), ("DOWN", False), ("LEFT", False))],
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO outside the layered algorithm puts ports at the start of their side",
         _ported(constraints="FIXED_RATIO"), {"algorithm": "force"},
         check=_expect(lambda l: _xy(l, "pp"), (0.0, -4.0))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_POS keeps a port's place along its side, just outside the border",
         _ported(constraints="FIXED_POS"), {"algorithm": "force"},
         check=_expect(lambda l: _xy(l, "pp"), (10.0, -4.0))),
    Case("org.vedidiz.ruv.priority", "the box group modes ignore it",
         _boxes(("A", 100, 100), ("B", 30, 30), ("C", 30, 30), ("D", 20, 20), ("E", 10, 10, {_P + "priority": 9})),
         {"algorithm": "box", "box.packingMode": "GROUP_DEC"},
         check=_expect(lambda l: [_xy(l, k) for k in "ABE"], [(15.0, 15.0), (130.0, 15.0), (165.0, 105.0)])),
    Case("org.vedidiz.ruv.randomSeed", "0 lays out as 1 under the layered algorithm",
         _triangle(), {"randomSeed": 0}, same={"randomSeed": 1}),
    Case("org.vedidiz.ruv.noLayout", "a layered edge to a node left out fails",
         graph([node("a"), node("x", layoutOptions={_P + "noLayout": True})], [edge("e", "a", "x")]),
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.noLayout", "the node keeps its place when its edge is left out too",
         graph([node("a"), node("x", x=500, y=400, layoutOptions={_P + "noLayout": True})],
               [edge("e", "a", "x", layoutOptions={_P + "noLayout": True})]),
         check=_expect(lambda l: _xy(l, "x"), (500.0, 400.0))),
    Case("org.vedidiz.ruv.noLayout", "under INCLUDE_CHILDREN a box node inside a node left out is still laid out",
         graph([{"id": "m", "layoutOptions": {_P + "noLayout": True},
                 "children": [{"id": "b", "layoutOptions": {_P + "algorithm": "box"},
                               "children": [node(k, 20, 20, x=3, y=3) for k in ("c1", "c2")]}]}, node("z")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: [_xy(l, k) for k in ("c1", "c2")], [(15.0, 15.0), (15.0, 50.0)])),
    *[Case("org.vedidiz.ruv.noLayout",
           f"under INCLUDE_CHILDREN a box node inside a node left out that sets {key} stays unlaid",
           graph([{"id": "m", "layoutOptions": {_P + "noLayout": True, _P + key: value},
                   "children": [{"id": "b", "layoutOptions": {_P + "algorithm": "box"},
                                 "children": [node(k, 20, 20, x=3, y=3) for k in ("c1", "c2")]}]}, node("z")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN"},
           check=_expect(lambda l: [_xy(l, k) for k in ("c1", "c2")], [(3.0, 3.0), (3.0, 3.0)]))
      for key, value in (("algorithm", "layered"), ("hierarchyHandling", "SEPARATE_CHILDREN"))],
    Case("org.vedidiz.ruv.noLayout", "under INCLUDE_CHILDREN an edge into a node left out fails despite its SEPARATE",
         _nested({_P + "noLayout": True, _P + "hierarchyHandling": "SEPARATE_CHILDREN"}),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.noLayout", "a layered edge between a node left out and its own content does not fail",
         graph([{"id": "m", "x": 5, "y": 7, "layoutOptions": {_P + "noLayout": True}, "children": [node("q")]}, node("b")],
               [edge("x", "m", "q")]),
         check=unrouted("x")),
    Case("org.vedidiz.ruv.scaleFactor", "the node grows but its content is not scaled",
         _nested({_P + "scaleFactor": 2}, cross=False), check=_check_scaled_compound),
    Case("org.vedidiz.ruv.topdownLayout", "true fails under the top-down packing algorithm too",
         chain(2), {"algorithm": "topdownpacking", "topdownLayout": True},
         error="Topdown layout is not implemented yet in gorsan."),
    Case("org.vedidiz.ruv.box.packingMode", "SIMPLE: a right padding widens the rows, a left one only moves them",
         _boxes(*[(f"k{i}", 30, 10) for i in range(10)]),
         {"algorithm": "box", "padding": "[top=0, left=300, bottom=0, right=0]"},
         check=lambda g: expect({c["x"] for c in g["children"]} == {300.0} and len({c["x"] for c in laid_out_with(
             _boxes(*[(f"k{i}", 30, 10) for i in range(10)]), algorithm="box",
             padding="[top=0, left=0, bottom=0, right=300]")["children"]}) > 1)),
    *[Case("org.vedidiz.ruv.box.packingMode", f"{mode}: the node is at least its minimum less the padding",
           _boxes(("a", 30, 20), ("b", 30, 20)),
           {"algorithm": "box", "box.packingMode": mode, "nodeSize.minimum": "(200, 150)",
            "padding": "[top=5, left=10, bottom=20, right=40]"},
           check=_expect(lambda l: (l["width"], l["height"]), (150.0, 125.0)))
      for mode in ("GROUP_DEC", "GROUP_MIXED", "GROUP_INC")],
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_INC: a group is made as large as the minimum less the padding too",
         _boxes(("c", 30, 30), ("b", 20, 20), ("d", 40, 5), ("a", 10, 10), ("e", 5, 5)),
         {"algorithm": "box", "box.packingMode": "GROUP_INC", "nodeSize.minimum": "(200, 150)"},
         check=_expect(lambda l: (l["width"], l["height"], _xy(l, "a")), (315.0, 195.0, (200.0, 15.0)))),
    *[Case("org.vedidiz.ruv.box.packingMode", f"{mode}: a child's area is counted before its own size constraints",
           _boxes(("x", 10, 10, {_P + "nodeSize.constraints": "[MINIMUM_SIZE]", _P + "nodeSize.minimum": "(100,100)"}),
                  ("y", 50, 50), ("z", 60, 60)),
           {"algorithm": "box", "box.packingMode": mode}, check=_expect(lambda l, first=first: _xy(l, first), (15.0, 15.0)))
      for mode, first in (("SIMPLE", "x"), ("GROUP_DEC", "z"))],
    Case("org.vedidiz.ruv.box.packingMode", "a child with children of its own is counted at its laid-out size",
         graph([{"id": "x", "layoutOptions": {_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                              _P + "nodeSize.minimum": "(100,100)"}, "children": [node("xc", 10, 10)]},
                node("y", 50, 50), node("z", 60, 60)]),
         {"algorithm": "box"}, check=_expect(lambda l: _xy(l, "y"), (15.0, 15.0))),
    Case("org.vedidiz.ruv.box.packingMode", "SIMPLE with interactive: by given y, then by given x",
         graph([node("a", 30, 30, x=100, y=10), node("b", 30, 30, x=50, y=10), node("c", 30, 30, x=0, y=20),
                node("d", 30, 30, x=500, y=0)]), {"algorithm": "box", "interactive": True},
         check=_expect(lambda l: [_xy(l, k) for k in "dbac"], [(15.0, 15.0), (60.0, 15.0), (15.0, 60.0), (60.0, 60.0)])),
    Case("org.vedidiz.ruv.box.packingMode", "SIMPLE with interactive: the priority still comes before the position",
         graph([node("a", 30, 30, x=0, y=0, layoutOptions={_P + "priority": -1}), node("b", 30, 30, x=0, y=50)]),
         {"algorithm": "box", "interactive": True}, check=_expect(lambda l: _xy(l, "b"), (15.0, 15.0))),
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_INC gathers a child up to twice the gathered area",
         _boxes(("E", 10, 10), ("F", 10, 10), ("D", 20, 20)), {"algorithm": "box", "box.packingMode": "GROUP_INC"},
         check=_expect(lambda l: _xy(l, "F"), (40.0, 15.0))),
    Case("org.vedidiz.ruv.box.packingMode", "the row width follows the spread of the areas, not only their total",
         _boxes(("a", 10, 20), ("b", 10, 20), ("c", 30, 20), ("d", 30, 20)), {"algorithm": "box"},
         check=_check_rows_follow_spread),
    Case("org.vedidiz.ruv.box.packingMode", "a group's own rows ignore aspectRatio",
         _boxes(("E", 10, 10), ("F", 10, 10), ("D", 21, 21)),
         {"algorithm": "box", "box.packingMode": "GROUP_INC", "spacing.nodeNode": 0, "aspectRatio": 20},
         check=_expect(lambda l: [_xy(l, k) for k in "EF"], [(15.0, 15.0), (15.0, 25.0)])),
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_INC groups the gathered children before a larger one",
         _boxes(("E", 10, 10), ("F", 10, 10), ("D", 21, 21)), {"algorithm": "box", "box.packingMode": "GROUP_INC"},
         check=_expect(lambda l: _xy(l, "F"), (15.0, 40.0))),
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_MIXED groups only the first taken children, up to half the next",
         _boxes(("E", 10, 10), ("D", 10, 10), ("F", 10, 15), ("G", 15, 20)),
         {"algorithm": "box", "box.packingMode": "GROUP_MIXED"},
         check=_expect(lambda l: [_xy(l, k) for k in "EDFG"],
                       [(15.0, 15.0), (15.0, 40.0), (40.0, 15.0), (40.0, 45.0)])),
    Case("org.vedidiz.ruv.junctionPoints", "a value given in the input is dropped by the layered algorithm",
         graph([node("a"), node("b")], [edge("e", "a", "b", layoutOptions={_P + "junctionPoints": "(1, 2, 3, 4)"})]),
         check=_expect(lambda l: find(l, "e").get("junctionPoints"), None)),
    Case("org.vedidiz.ruv.junctionPoints", "fixed, ORTHOGONAL: a given value stays on an edge from the parent's "
         "own port to a child and goes from an edge that leaves a child",
         graph([{"id": "p", "x": 0, "y": 0, "width": 200, "height": 100,
                 "layoutOptions": {_P + "algorithm": "fixed", _P + "edgeRouting": "ORTHOGONAL"},
                 "ports": [{"id": "pp", "x": 0, "y": 50, "width": 0, "height": 0}],
                 "children": [node("q1", x=50, y=40), node("q2", x=120, y=40)],
                 "edges": [edge(k, s, t, layoutOptions={_P + "junctionPoints": "(1, 2)"},
                                sections=[{"id": f"s{k}", "startPoint": a, "endPoint": b}])
                           for k, s, t, a, b in (("in", "pp", "q1", {"x": 0, "y": 50}, {"x": 50, "y": 50}),
                                                 ("qq", "q1", "q2", {"x": 80, "y": 50}, {"x": 120, "y": 50}))]}]),
         {"algorithm": "force"},
         check=_expect(lambda l: [find(l, k).get("junctionPoints") for k in ("in", "qq")],
                       [[{"x": 1.0, "y": 2.0}], None])),
    Case("org.vedidiz.ruv.junctionPoints", "layered lists each point of a fan from one port on one edge only",
         graph([node("a", ports=[{"id": "ap", "width": 2, "height": 2}])] + [node(k) for k in "bcd"],
               [edge(f"e{k}", "ap", k) for k in "bcd"]),
         check=_expect(lambda l: [len(find(l, f"e{k}").get("junctionPoints", [])) for k in "bcd"], [2, 0, 0])),
    *[Case("org.vedidiz.ruv.junctionPoints", f"layered lists points on portless edges {how}", graph(
          [node("a"), node("b"), node("h", width=4, height=4, layoutOptions=hyper), node("t", height=60)],
          [edge("ea", "a", "h"), edge("eb", "b", "h"), edge("et", "h", "t")]), options,
          check=_expect(lambda l: sum(len(find(l, k).get("junctionPoints", [])) for k in ("ea", "eb")), count))
      for how, hyper, options, count in (("only when merged or joined through a hypernode", {}, {}, 0),
                                         ("merged by mergeEdges", {}, {"layered.mergeEdges": True}, 1),
                                         ("joined through a hypernode", {_P + "hypernode": True}, {}, 1))],
    Case("org.vedidiz.ruv.junctionPoints", "fixed, ORTHOGONAL: the point where a fan from one port splits is listed "
         "on two of its edges",
         graph([node("a", x=0, y=0, ports=[{"id": "ap", "x": 30, "y": 8, "width": 4, "height": 4}]),
                node("b", x=100, y=0), node("c", x=100, y=60), node("d", x=100, y=120)],
               [edge(f"e{k}", "ap", k, layoutOptions={_P + "bendPoints": route})
                for k, route in (("b", "(34, 10, 100, 10)"), ("c", "(34, 10, 60, 10, 60, 70, 100, 70)"),
                                 ("d", "(34, 10, 60, 10, 60, 130, 100, 130)"))]),
         {"algorithm": "fixed", "edgeRouting": "ORTHOGONAL"},
         check=_expect(lambda l: [{"x": 60.0, "y": 10.0} in find(l, f"e{k}").get("junctionPoints", [])
                                  for k in "bcd"], [False, True, True])),
    Case("org.vedidiz.ruv.bendPoints", "an unpaired last number is dropped: five numbers give a straight route",
         graph([node("a", x=0, y=0), node("b", x=100, y=0)],
               [edge("e", "a", "b", layoutOptions={_P + "bendPoints": "(0, 0, 40, 50, 7)"})]),
         {"algorithm": "fixed"},
         check=_expect(lambda l: find(l, "e")["sections"][0],
                       {"id": "s0", "startPoint": {"x": 0.0, "y": 0.0}, "endPoint": {"x": 40.0, "y": 50.0}})),
    Case("org.vedidiz.ruv.bendPoints", "an edge with several sections fails the fixed algorithm",
         graph([node("a"), node("b")], [edge("e", "a", "b", layoutOptions={_P + "bendPoints": "(0, 0, 50, 50, 100, 0)"},
                                              sections=[{"id": f"s{i}", "startPoint": {"x": 0, "y": 0},
                                                         "endPoint": {"x": 1, "y": 1}} for i in range(2)])]),
         {"algorithm": "fixed"}, error="FixedLayoutProvider: edge with multiple sections"),
    Case("org.vedidiz.ruv.childAreaWidth", "force writes the width of its drawing without the padding",
         chain(3), {"algorithm": "force"},
         check=_expect(lambda l: float(l["layoutOptions"][_P + "childAreaWidth"]) + 100.0 - l["width"], 0.0)),
    Case("org.vedidiz.ruv.childAreaWidth", "force can count the bend points of repulsivePower in",
         graph([node("a"), node("b"), node("c")],
               [edge(f"e{i}", "a", "b", layoutOptions={_P + "force.repulsivePower": 5}) for i in range(2)]
               + [edge("f", "b", "c")]),
         {"algorithm": "force", "force.model": "EADES", "randomSeed": 2}, check=_check_bends_in_child_area),
    Case("org.vedidiz.ruv.childAreaWidth", "force with a separate component: a bend point of repulsivePower can "
         "stand out of the area",
         graph([node("a"), node("b"), node("c")],
               [edge(f"e{i}", *ends, layoutOptions={_P + "force.repulsivePower": 1})
                for i, ends in enumerate([("a", "b"), ("b", "a")])]),
         {"algorithm": "force", "force.model": "EADES"}, check=_check_bend_out_of_child_area),
    Case("org.vedidiz.ruv.childAreaWidth", "a minimum size makes the node wider than this value and the padding",
         chain(3), {"algorithm": "force", "nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(900,900)"},
         check=lambda l: expect(l["width"] == 900 and float(l["layoutOptions"][_P + "childAreaWidth"]) + 100 < 900)),
    Case("org.vedidiz.ruv.childAreaHeight", "a fixed graph size lower than the drawing leaves this value the drawing's",
         {**chain(3), "height": 10}, {"algorithm": "zevizu", "nodeSize.fixedGraphSize": True},
         check=_expect(lambda l: (l["height"], float(l["layoutOptions"][_P + "childAreaHeight"])), (10.0, 100.0))),
    Case("org.vedidiz.ruv.json.edgeCoords", "a value changes nothing",
         _nested(cross=False), {"json.edgeCoords": "ROOT", "json.shapeCoords": "ROOT"}, same={}),
    Case("org.vedidiz.ruv.padding", "the fixed algorithm adds it to the size but does not move the children",
         graph([node("a", x=0, y=0)]), {"algorithm": "fixed", "padding": "[top=30,left=30,bottom=30,right=30]"},
         check=_expect(lambda l: (_xy(l, "a"), l["width"], l["height"]), ((0.0, 0.0), 90.0, 80.0))),
    Case("org.vedidiz.ruv.portConstraints", "force leaves a port where it was when the node it lays out grows",
         _grown_ported("force"), check=_check_port_left_inside),
    Case("org.vedidiz.ruv.portConstraints", "node sizing lists a node's ports by side in the output",
         graph([node("a", 30, 20, ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {_P + "port.side": s}}
                                         for p, s in (("pe", "EAST"), ("pw", "WEST"), ("pn", "NORTH"))])]),
         {"algorithm": "force"}, check=_expect(lambda l: [p["id"] for p in find(l, "a")["ports"]], ["pn", "pe", "pw"])),
    Case("org.vedidiz.ruv.contentAlignment", "rectangle packing moves the content of a child it makes higher",
         graph([_holder("A", 40, 30, "[V_BOTTOM]"), _holder("B", 20, 80)]),
         {"algorithm": "rectpacking", "rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
         check=_expect(lambda l: (find(l, "A")["height"], _xy(l, "A_in")), (110.0, (15.0, 65.0)))),
    Case("org.vedidiz.ruv.contentAlignment", "layered under INCLUDE_CHILDREN and LEFT puts a larger root's content "
         "at the right for H_LEFT",
         graph([{"id": "k", "children": [node("a"), node("b")], "edges": [edge("e", "a", "b")]}, node("c")],
               [edge("f", "c", "k")]),
         {"direction": "LEFT", "hierarchyHandling": "INCLUDE_CHILDREN", "nodeSize.constraints": "[MINIMUM_SIZE]",
          "nodeSize.minimum": "(500, 400)", "contentAlignment": "[V_TOP, H_LEFT]"},
         check=_expect(lambda l: (min(find(l, i)["x"] for i in "kc"), min(find(l, i)["y"] for i in "kc")), (334.0, 12.0))),
    Case("org.vedidiz.ruv.contentAlignment", "not read on a node whose level trybox hands to the box algorithm",
         graph([node("a", 30, 10), node("b", 30, 40), node("c", 30, 40)]),
         {"algorithm": "rectpacking", "rectpacking.trybox": True, "nodeSize.constraints": "[MINIMUM_SIZE]",
          "nodeSize.minimum": "(400, 300)", "contentAlignment": "[V_CENTER, H_CENTER]"},
         same={"algorithm": "rectpacking", "rectpacking.trybox": True, "nodeSize.constraints": "[MINIMUM_SIZE]",
               "nodeSize.minimum": "(400, 300)"}),
    Case("org.vedidiz.ruv.contentAlignment", "under trybox the box rule moves the content of a row's last box",
         graph([_holder("A", 40, 30, "[H_RIGHT, V_BOTTOM]"), _holder("B", 20, 20),
                _holder("C", 30, 10, "[H_RIGHT, V_BOTTOM]")]),
         {"algorithm": "rectpacking", "rectpacking.trybox": True, "expandNodes": True},
         check=_expect(lambda l: (find(l, "C")["width"], _xy(l, "C_in")), (135.0, (90.0, 15.0)))),
    Case("org.vedidiz.ruv.contentAlignment", "rectangle packing moves the content of a nested node its given size "
         "makes larger", graph([{"id": "h", "width": 600, "height": 500, "children": [node("a"), node("b")],
                                 "layoutOptions": {_P + "algorithm": "rectpacking",
                                                   _P + "contentAlignment": "[V_CENTER, H_RIGHT]"}}]),
         check=_expect(lambda l: (_xy(l, "a"), find(l, "h")["width"]), ((510.0, 240.0), 600.0))),
    Case("org.vedidiz.ruv.contentAlignment", "rectangle packing does not move the root's content for its given size",
         {**graph([node("a"), node("b")]), "width": 600, "height": 500},
         {"algorithm": "rectpacking", "nodeSize.fixedGraphSize": True, "contentAlignment": "[V_BOTTOM, H_RIGHT]"},
         same={"algorithm": "rectpacking", "nodeSize.fixedGraphSize": True}),
    Case("org.vedidiz.ruv.contentAlignment", "not read by force on a node its minimum size makes larger",
         chain(3), {"algorithm": "force", "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(600, 400)",
                    "contentAlignment": "[V_BOTTOM, H_RIGHT]"},
         same={"algorithm": "force", "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(600, 400)"}),
    Case("org.vedidiz.ruv.contentAlignment", "layered laid out DOWN puts a larger root's content at the bottom right",
         chain(2), {"direction": "DOWN", "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(400, 300)",
                    "contentAlignment": "[V_BOTTOM, H_RIGHT]"},
         check=_expect(lambda l: (max(find(l, n)["x"] + 30 for n in ("n0", "n1")),
                                  max(find(l, n)["y"] + 20 for n in ("n0", "n1"))), (388.0, 288.0))),
    Case("org.vedidiz.ruv.contentAlignment", "an empty set keeps a larger root's content at the top left",
         chain(2), {"direction": "DOWN", "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(400, 300)",
                    "contentAlignment": "[]"},
         same={"direction": "DOWN", "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(400, 300)"}),
    Case("org.vedidiz.ruv.separateConnectedComponents", "stress with false sets a node without edges about 2*10^9 "
         "units from the rest",
         graph([node("a"), node("b"), node("c")], [edge("e", "a", "b")]),
         {"algorithm": "stress", "separateConnectedComponents": False},
         check=_expect(lambda l: 1e9 < max(l["width"], l["height"]) < 5e9, True)),
    Case("org.vedidiz.ruv.separateConnectedComponents",
         "radial piles another part with its corners onto the root's centre, unrouted",
         graph([node(i) for i in "abcd"], [edge("e1", "a", "b"), edge("e2", "c", "d")]), {"algorithm": "radial"},
         check=_check_radial_other_part),
    Case("org.vedidiz.ruv.direction", "a nested level laid out on its own does not take its parent's value",
         _nested(cross=False), {"direction": "DOWN"}, check=_expect(lambda l: _xy(l, "q2")[1] - _xy(l, "q1")[1], 0.0)),
    Case("org.vedidiz.ruv.direction", "layered UP stacks a node's labels in reverse order",
         graph([node("a", 60, 40, labels=[{"id": i, "text": i, "width": 20, "height": 8} for i in ("la", "lb")],
                     layoutOptions={_P + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}), node("b")],
               [edge("e", "a", "b")]), {"direction": "UP"},
         check=_expect(lambda l: (_xy(l, "la")[1], _xy(l, "lb")[1]), (13.0, 5.0))),
    Case("org.vedidiz.ruv.commentBox", "the boxes of a node take turns above and below it",
         _commented(2), check=_check_comments_above_and_below),
    Case("org.vedidiz.ruv.commentBox", "under DOWN the boxes of a node take turns left and right of it",
         _commented(2, direction="DOWN"),
         check=lambda g: expect(find(g, "c0")["x"] + 20 < find(g, "a")["x"] < find(g, "a")["x"] + 40
                                < find(g, "c1")["x"] and find(g, "a")["y"] <= find(g, "c0")["y"]
                                < find(g, "a")["y"] + 30)),
    Case("org.vedidiz.ruv.commentBox", "under DOWN a box joined to a NORTH port of its parent is placed beside it",
         graph([{"id": "p", "layoutOptions": {_P + "direction": "DOWN", _P + "portConstraints": "FIXED_SIDE"},
                 "ports": [{"id": "pp", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "NORTH"}}],
                 "children": [node("x"), node("y"), node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
                 "edges": [edge("xy", "x", "y"), edge("ec", "c", "pp")]}]),
         check=lambda g: expect(find(g, "c")["y"] < find(g, "x")["y"]
                                and (find(g, "c")["x"] + 20 <= find(g, "pp")["x"]
                                     or find(g, "c")["x"] >= find(g, "pp")["x"] + 4))),
    Case("org.vedidiz.ruv.commentBox", "under DOWN the NORTH port of fixed side that a box is joined to moves onto the "
         "node's side that faces the box",
         graph([node("n", 40, 40, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "np", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "NORTH"}}]),
                node("m"), node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
               [edge("nm", "n", "m"), edge("ec", "c", "np")], direction="DOWN"),
         check=lambda g: expect(find(g, "c")["x"] + 20 <= find(g, "n")["x"] and find(g, "np")["x"] == 0.0)),
    Case("org.vedidiz.ruv.commentBox", "a label on a placed box's edge can be left away from it (here at the top left)",
         graph([node("a"), node("b"), node("c", 40, 20, layoutOptions={_P + "commentBox": True})],
               [edge("e", "a", "b"), edge("ec", "c", "b", labels=[{"id": "l", "text": "L", "width": 10, "height": 8}])]),
         check=_expect(lambda l: (_xy(l, "l"), _xy(l, "c")[1]), ((12.0, 12.0), 12.0))),
    Case("org.vedidiz.ruv.commentBox", "a label on a placed box's edge can lie over the box",
         graph([node("a"), node("b"), node("d"), node("c", 40, 20, layoutOptions={_P + "commentBox": True})],
               [edge("e", "a", "b"), edge("ec", "a", "c", labels=[{"id": "l", "text": "L", "width": 10, "height": 8}])]),
         check=_expect(lambda l: boxes_overlap(l, "l", "c"), True)),
    Case("org.vedidiz.ruv.commentBox", "a box on a port that an edge leaves joins that edge's layer, after the node",
         COMMENT_ON_BUSY_PORT, check=lambda g: expect(box_of(g, "c")[0] == box_of(g, "b")[0] > box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.spacing.commentComment", "plus infinity, four boxes in a row: every node of the level without x here",
         _commented(4), {"spacing.commentComment": "Infinity"},
         check=_expect(lambda l: {c.get("x") for c in l["children"]}, {None})),
    Case("org.vedidiz.ruv.noLayout", "an edge at a port left out is routed to the node's border",
         graph([node("a", ports=[{"id": "pp", "width": 4, "height": 4, "x": 7, "y": -2,
                                  "layoutOptions": {_P + "noLayout": True}}]), node("b")], [edge("e", "pp", "b")]),
         check=_check_route_beside_port),
    Case("org.vedidiz.ruv.aspectRatio", "rectangle packing at 0 puts three children of 20 x 30 in one row",
         _boxes(("a", 20, 30), ("b", 20, 30), ("c", 20, 30)), {"algorithm": "rectpacking", "aspectRatio": 0},
         check=_expect(lambda l: len({c["y"] for c in l["children"]}), 1)),
    Case("org.vedidiz.ruv.interactiveLayout", "a value on the root leaves the content of a compound node at -1",
         _nested(cross=False), {"interactiveLayout": True, "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: (_layer_id(l, "q1"), _layer_id(l, "z")), ("-1", "1"))),
    Case("org.vedidiz.ruv.interactiveLayout", "a compound node that sets it numbers its content, the root's level not",
         _nested({_P + "interactiveLayout": True}), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: [_layer_id(l, i) for i in ("q1", "q2", "z")], ["0", "1", "-1"])),
    Case("org.vedidiz.ruv.font.size", "a label given no size stays 0 x 0 whatever its font size",
         graph([node("a", labels=[{"id": "l", "text": "hello", "layoutOptions": {_P + "font.size": 30}}])]),
         check=_expect(lambda l: (find(l, "l")["width"], find(l, "l")["height"]), (0.0, 0.0))),
    Case("org.vedidiz.ruv.edgeRouting", "RidIv gives an edge given no section one of length 0",
         graph([node("a", x=0, y=0), node("b", x=60, y=0)], [edge("e", "a", "b")]), {"algorithm": "ridiv"},
         check=_check_zero_length("e")),
    Case("org.vedidiz.ruv.algorithm", "box keeps the sections an edge is given, unchanged",
         graph([node("a"), node("b")], [edge("e", "a", "b", sections=[{"id": "s0", "startPoint": {"x": 1, "y": 2},
                                                                        "endPoint": {"x": 3, "y": 4}}])]),
         {"algorithm": "box"}, check=_given_section("e")),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "not written on a node marked noLayout",
         graph([{"id": "p", "layoutOptions": {_P + "noLayout": True}, "children": [node("q")]}, node("z")]),
         check=_expect(lambda l: find(l, "p").get("layoutOptions", {}).get(_P + "resolvedAlgorithm"), None)),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on a node with children inside one marked noLayout, left unlaid",
         graph([{"id": "p", "layoutOptions": {_P + "noLayout": True},
                 "children": [{"id": "q", "children": [node("r1", x=5, y=5), node("r2", x=5, y=5)]}]}, node("z")]),
         check=_expect(lambda l: (find(l, "q")["layoutOptions"][_P + "resolvedAlgorithm"], _xy(l, "r1"), _xy(l, "r2")),
                       ("Layout Algorithm: org.vedidiz.ruv.layered", (5.0, 5.0), (5.0, 5.0)))),
    Case("org.vedidiz.ruv.aspectRatio", "force at its default ratio stacks twelve small single nodes one per row",
         _boxes(*[(f"r{i}", 30, 20) for i in range(12)]), {"algorithm": "force"},
         check=_expect(lambda l: len({_xy(l, f"r{i}")[0] for i in range(12)}), 1)),
    Case("org.vedidiz.ruv.aspectRatio", "stress without gaps puts four of twelve small single nodes in a row",
         _boxes(*[(f"r{i}", 30, 20) for i in range(12)]), {"algorithm": "stress", "spacing.nodeNode": 0},
         check=_expect(lambda l: len({_xy(l, f"r{i}")[1] for i in range(12)}), 3)),
    Case("org.vedidiz.ruv.aspectRatio", "rectangle packing lays these six children out at -Infinity as at 0",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]),
         {"algorithm": "rectpacking", "aspectRatio": "-Infinity"}, same={"algorithm": "rectpacking", "aspectRatio": 0}),
    Case("org.vedidiz.ruv.aspectRatio", "random replaces a ratio beyond the 32-bit floats by its default",
         _triangle(), {"algorithm": "random", "aspectRatio": 1e300}, same={"algorithm": "random"}),
    Case("org.vedidiz.ruv.padding", "under the fixed algorithm a NaN side gives a size of 0",
         graph([node("a", x=0, y=0)]), {"algorithm": "fixed", "padding": "[top=5,left=NaN,bottom=5,right=5]"},
         check=_expect(lambda l: (l["width"], l["height"]), (0.0, 30.0))),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "box resizes a child by its size constraints all the same",
         graph([node("a", 60, 40, layoutOptions={_P + "nodeSize.constraints": "[PORTS]"},
                     ports=[{"id": "pn", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "NORTH"}}])]),
         {"algorithm": "box", "omitNodeMicroLayout": True},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (8.0, 2.0))),
    *[Case("org.vedidiz.ruv.omitNodeMicroLayout", f"rectangle packing with trybox, {claim}",
           graph([*lead, node("a", layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                                  _P + "nodeSize.minimum": "(100, 100)"}), node("c")]),
           {"algorithm": "rectpacking", "rectpacking.trybox": True, "omitNodeMicroLayout": True},
           check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), size))
      for claim, lead, size in [
          ("handing the level to box, resizes a child by its constraints", [node("b")], (100.0, 100.0)),
          ("not handing it over (a tall first child), keeps the child's size", [node("b", 30, 200)], (30.0, 20.0))]],
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "the fixed algorithm resizes a child with a position to its minimum "
         "all the same",
         graph([node("a", layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                         _P + "nodeSize.minimum": "(100, 100)", _P + "position": "(5, 5)"})]),
         {"algorithm": "fixed", "omitNodeMicroLayout": True},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (100.0, 100.0))),
    *[Case("org.vedidiz.ruv.position", f"the fixed algorithm gives a leaf with a position and a minimum of {minimum} "
           f"the size {size}",
           graph([node("a", 200, 150, layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                                     _P + "nodeSize.minimum": minimum, _P + "position": "(5, 5)"})]),
           {"algorithm": "fixed"},
           check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), size))
      for minimum, size in [("(100, 100)", (100.0, 100.0)), ("(0, 100)", (200.0, 150.0))]],
    Case("org.vedidiz.ruv.portConstraints", "unset, the layered algorithm moves a north port of the node it grew as a west one",
         _grown_free_ported(), check=_check_north_port_scaled),
    *[Case("org.vedidiz.ruv.portConstraints", f"{constraints}: the layered algorithm moves an east port of the node it grew "
           "along with the border", _grown_ported("layered", constraints), check=_check_port_on_right_border)
      for constraints in ("FIXED_SIDE", "FIXED_POS")],
    Case("org.vedidiz.ruv.portConstraints", "unset, a port of a node whose content the layered algorithm lays out gets "
         "the side it chose, under a force parent too",
         {**_grown_free_ported(), "layoutOptions": {_P + "algorithm": "force"}},
         check=_expect(lambda l: find(l, "pn")["layoutOptions"][_P + "port.side"], "WEST")),
    Case("org.vedidiz.ruv.priority", "stress with interactive reads no node or edge priority",
         _prioritized(), {"interactive": True}, check=_check_as_without_priorities),
    Case("org.vedidiz.ruv.junctionPoints", "force keeps a value given in the input as it is",
         graph([node("a"), node("b")], [edge("e", "a", "b", layoutOptions={_P + "junctionPoints": "(1, 2, 3, 4)"})]),
         {"algorithm": "force"},
         check=_expect(lambda l: find(l, "e")["junctionPoints"], [{"x": 1.0, "y": 2.0}, {"x": 3.0, "y": 4.0}])),
    Case("org.vedidiz.ruv.commentBox", "labels count where the input puts them, not where their placement does",
         {**_commented(2), "children": [node("a", 40, 30, labels=[{"id": "la", "text": "A", "width": 10, "height": 6}],
                                             layoutOptions={_P + "nodeLabels.placement": "[INSIDE, V_BOTTOM, H_LEFT]"})]
          + _commented(2)["children"][1:]},
         check=_check_first_comment_below),
    Case("org.vedidiz.ruv.commentBox", "a label's centre counts: one without a position, taller than the node, "
         "sends the first box above", {**_commented(2), "children": [node("a", 40, 30, labels=[
             {"id": "la", "text": "A", "width": 10, "height": 40}])] + _commented(2)["children"][1:]},
         check=_check_comments_above_and_below),
    Case("org.vedidiz.ruv.scaleFactor", "the radial algorithm fails on NaN",
         graph([node("a", layoutOptions={_P + "scaleFactor": "NaN"}), node("b")], [edge("e", "a", "b")]),
         {"algorithm": "radial"}, error="The radial layout does not fit into finite coordinates."),
    Case("org.vedidiz.ruv.topdownLayout", "a nested node laid out in one run with its parent ignores it",
         _nested({_P + "topdownLayout": True}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: _xy(l, "q1"), (12.0, 12.0))),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN is written back on the leaves of the run",
         _nested(cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: find(l, "z")["layoutOptions"].get(_P + "hierarchyHandling"), "INCLUDE_CHILDREN")),
    Case("org.vedidiz.ruv.scaleFactor", "radial lays out 1e200 on a node whose edge leaves a port",
         graph([node("a", 40, 30, layoutOptions={_P + "scaleFactor": 1e200},
                     ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "EAST"}}]),
                node("b")], [edge("e", "p", "b")]),
         {"algorithm": "radial"}, check=_expect(lambda l: find(l, "a")["width"] > 1e201, True)),
    Case("org.vedidiz.ruv.algorithm", "blanks on a nested node under INCLUDE_CHILDREN keep its given size and content",
         graph([{"id": "p", "width": 50, "height": 40, "layoutOptions": {_P + "algorithm": " "},
                 "children": [node("q1", x=7, y=9), node("q2")], "edges": [edge("ei", "q1", "q2")]}, node("z")],
               [edge("eo", "p", "z")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=_check_blank_nested_kept),
    Case("org.vedidiz.ruv.algorithm", "radial does not follow an edge that leaves a port",
         graph([node("a", ports=[_sided_port("ap", "EAST")]), node("b")], [edge("e", "ap", "b")]),
         {"algorithm": "radial"}, check=_check_radial_port_edge),
    Case("org.vedidiz.ruv.algorithm", "rectangle packing moves the sections inside a child whose content it moves",
         graph([_inner_route("A", 40, 30, "[V_BOTTOM]"), node("B", 20, 80)]),
         {"algorithm": "rectpacking", "rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
         check=_check_route_moved(0.0, 20.0)),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on a leaf that activates inside self loops",
         graph([node("a", layoutOptions={_P + "insideSelfLoops.activate": True}), node("b")]),
         check=_expect(lambda l: find(l, "a")["layoutOptions"][_P + "resolvedAlgorithm"],
                       "Layout Algorithm: org.vedidiz.ruv.layered")),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC counts an edge reversed to break a cycle the other way",
         _reversed_mixed(), check=_check_left_aligned),
    Case("org.vedidiz.ruv.aspectRatio", "box NaN: two narrow children share a row no wider than the widest",
         _boxes(("a", 100, 20), ("b", 20, 20), ("c", 20, 21)), {"algorithm": "box", "aspectRatio": "NaN"},
         check=_expect(lambda l: _xy(l, "b")[1] == _xy(l, "c")[1], True)),
    Case("org.vedidiz.ruv.aspectRatio", "layered at 0: narrow components share a row",
         graph([node(f"n{i}") for i in range(6)], [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(3)]),
         {"aspectRatio": 0, "direction": "RIGHT"}, check=_expect(lambda l: _xy(l, "n4")[1] == _xy(l, "n5")[1], True)),
    Case("org.vedidiz.ruv.aspectRatio", "layered under INCLUDE_CHILDREN packs no components: at 100 singles stay in one layer",
         graph([node(f"r{i}") for i in range(5)] + [node("k", children=[node("x"), node("y")])]),
         {"aspectRatio": 100, "direction": "RIGHT", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: len({_xy(l, f"r{i}")[0] for i in range(5)}), 1)),
    Case("org.vedidiz.ruv.aspectRatio", "layered with separateConnectedComponents false packs no components",
         graph([node(f"n{i}") for i in range(6)], [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(0, 6, 2)]),
         {"aspectRatio": 5, "direction": "RIGHT", "separateConnectedComponents": False},
         same={"aspectRatio": 0.3, "direction": "RIGHT", "separateConnectedComponents": False}),
    Case("org.vedidiz.ruv.aspectRatio", "rectangle packing stretches to a huge finite ratio as given",
         _boxes(("a", 30, 20), ("b", 20, 30), ("c", 25, 25)),
         {"algorithm": "rectpacking", "aspectRatio": 3e9,
          "rectpacking.whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"},
         check=_expect(lambda l: l["width"] > 1e6 * l["height"], True)),
    Case("org.vedidiz.ruv.aspectRatio", "rectangle packing does not always lay out -Infinity as 0",
         _boxes(*[(f"r{i}", 22, 22) for i in range(8)]), {"algorithm": "rectpacking", "aspectRatio": "-Infinity"},
         differs={"algorithm": "rectpacking", "aspectRatio": 0}),
    Case("org.vedidiz.ruv.bendPoints", "the fixed algorithm leaves a chain between two grandchildren alone",
         _grandchildren_edge(), check=unrouted("x")),
    Case("org.vedidiz.ruv.bendPoints", "an edge out of a fixed level is routed anew by VOVaV overlap removal around it",
         graph([node("c", 200, 200, children=[node("u", x=10, y=10)], layoutOptions={_P + "algorithm": "fixed"}),
                node("w", x=400, y=0)],
               [edge("x", "u", "w", layoutOptions={_P + "bendPoints": "(3, 3, 400, 6, 4, 4)"})]),
         {"algorithm": "vovavOverlap"}, check=_expect(lambda l: find(l, "x")["sections"][0].get("bendPoints"), None)),
    Case("org.vedidiz.ruv.direction", "box gives a port without a side beyond the top-left corner NORTH under DOWN",
         _unsided_port_node(), {"direction": "DOWN"}, check=_expect(_port_side("pp"), "NORTH")),
    Case("org.vedidiz.ruv.direction", "box gives a port without a side beyond the top-left corner WEST under RIGHT",
         _unsided_port_node(), {"direction": "RIGHT"}, check=_expect(_port_side("pp"), "WEST")),
    *[Case("org.vedidiz.ruv.direction", f"a nested {inner} node's unsided port past its west border gets its side from the "
           f"root's {outer}, not its own value",
           graph([{"id": "c", "width": 20, "height": 20, "children": [node("a"), node("b")],
                   "ports": [{"id": "pp", "x": -5, "y": 25, "width": 4, "height": 4}],
                   "layoutOptions": {_P + "algorithm": inner, _P + "direction": "UP" if outer == "RIGHT" else "RIGHT"}},
                  node("z")], [edge("x", "pp", "z")]),
           {"algorithm": "fixed", "direction": outer}, check=_expect(_port_side("pp"), side))
      for inner in ("fixed", "vovavOverlap") for outer, side in (("RIGHT", "WEST"), ("DOWN", "SOUTH"))],
    Case(_P + "port.side", "a nested node laid out DOWN on its own gives its unsided port past the top-left corner NORTH under a RIGHT root",
         graph([{"id": "c", "width": 80, "height": 60, "children": [node("a"), node("b")], "edges": [edge("f", "a", "b")],
                 "ports": [{"id": "pp", "x": -3, "y": -10, "width": 4, "height": 4}],
                 "layoutOptions": {_P + "direction": "DOWN", _P + "portConstraints": "FIXED_SIDE"}}, node("z")],
               [edge("x", "pp", "z")]), {"direction": "RIGHT"}, check=_expect(_port_side("pp"), "NORTH")),
    Case(_P + "port.side", "layered under INCLUDE_CHILDREN and FIXED_SIDE keeps a nested node's WEST port fed from its child",
         graph([{"id": "m", "layoutOptions": {_P + "portConstraints": "FIXED_SIDE"}, "ports": [_sided_port("p", "WEST")],
                 "children": [node("i")], "edges": [edge("ie", "i", "p")]}, node("b")],
               [edge("e", "p", "b")], hierarchyHandling="INCLUDE_CHILDREN"), check=_expect(_port_side("p"), "WEST")),
    Case("org.vedidiz.ruv.edgeRouting", "SPLINES writes six bend points for a self loop",
         graph([node("a"), node("b")], [edge("l", "a", "a"), edge("e", "a", "b")]), {"edgeRouting": "SPLINES"},
         check=_expect(lambda l: len(find(l, "l")["sections"][0]["bendPoints"]), 6)),
    Case("org.vedidiz.ruv.edgeRouting", "POLYLINE bends an edge where it enters and leaves a layer it passes; segments slant",
         graph([node("a"), node("b", 30, 100), node("c")], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c")]),
         {"edgeRouting": "POLYLINE"},
         check=_expect(lambda l: ([round(p["x"] - find(l, "b")["x"], 6) for p in find(l, "e3")["sections"][0]["bendPoints"]],
                                  find(l, "e1")["sections"][0]["startPoint"]["y"] != find(l, "e1")["sections"][0]["endPoint"]["y"]),
                       ([0, 30], True))),
    Case("org.vedidiz.ruv.hierarchyHandling", "a VOVaV level gives an edge between levels a section",
         _nested({_P + "algorithm": "fixed"}), {"algorithm": "vovavCompaction"}, check=routed("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "layered fails on an edge from the node it lays out to its child",
         _parent_to_child(), error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN under force: a nested layered level includes its own",
         _deep_nested(), {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"}, check=routed("x")),
    Case("org.vedidiz.ruv.hierarchyHandling",
         "INCLUDE_CHILDREN under force: a nested layered run fails on an edge from its node to its child",
         _parent_to_child(), {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.hierarchyHandling",
         "INCLUDE_CHILDREN set on a nested node: its run fails on an edge from the node to a grandchild",
         graph([{"id": "p", "layoutOptions": {_P + "hierarchyHandling": "INCLUDE_CHILDREN"},
                 "children": [{"id": "q1", "children": [node("g")]}, node("q2")]}, node("z")],
               [edge("x", "p", "g")]),
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.activationThreshold",
         "0 does not switch under INTERACTIVE crossing minimization: the given crossing stays",
         graph([node(k, x=x, y=y) for k, x, y in (("n0", 0, 0), ("n1", 0, 100), ("n2", 100, 0), ("n3", 100, 100))],
               [edge("e03", "n0", "n3"), edge("e12", "n1", "n2"), edge("e13", "n1", "n3")]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE",
          "layered.crossingMinimization.greedySwitch.activationThreshold": 0},
         check=lambda l: expect(find(l, "n2")["y"] < find(l, "n3")["y"])),
    Case("org.vedidiz.ruv.padding", "a NaN side gives a width of 0 under force too",
         chain(3), {"algorithm": "force", "padding": "[top=5,left=5,bottom=5,right=NaN]"},
         check=_expect(lambda l: (l["width"], l["height"] > 0), (0.0, True))),
    Case("org.vedidiz.ruv.padding", "+Infinity gives a width of 0 under the layered algorithm",
         chain(3), {"padding": "[top=5,left=5,bottom=5,right=Infinity]"}, check=_expect(lambda l: l["width"], 0.0)),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "rectangle packing's white-space elimination still enlarges a child",
         _boxes(("A", 40, 30), ("B", 20, 80)),
         {"algorithm": "rectpacking", "omitNodeMicroLayout": True,
          "rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
         check=_expect(lambda l: find(l, "A")["height"] > 30.0, True)),
    Case("org.vedidiz.ruv.portConstraints", "layered stores FIXED_POS on a node whose port an inner edge reaches",
         _ported_compound(),
         check=_expect(lambda l: find(l, "p")["layoutOptions"][_P + "portConstraints"], "FIXED_POS")),
    Case("org.vedidiz.ruv.portConstraints", "FREE counts an edge reversed to break a cycle as outgoing",
         _looped_port(), check=_check_port_east),
    Case("org.vedidiz.ruv.priority", "force adds the priorities of parallel edges (1 and -1 pull as 0 and 0)",
         _parallel(1, -1), check=_check_as_zero_priorities),
    Case("org.vedidiz.ruv.junctionPoints", "box moves a given value with the content of a child it widens",
         graph([_inner_route("A", 40, 30, "[H_RIGHT, V_BOTTOM]"), _holder("B", 20, 20), _holder("C", 30, 10)]),
         {"algorithm": "box", "expandNodes": True}, check=_check_route_moved(55.0, 0.0)),
    Case("org.vedidiz.ruv.commentBox", "a north port of fixed side to an ordinary node sends every box below",
         _fixed_side_commented(), check=_check_comments_below),
    Case("org.vedidiz.ruv.noLayout", "a port left out moves with the border of a compound node its layout grows",
         _ported_compound({_P + "noLayout": True}, inner_edge=False),
         check=_expect(lambda l: _xy(l, "pp")[0] > 30.0, True)),
    Case("org.vedidiz.ruv.scaleFactor", "radial lays out a NaN factor on b when the edge a -> b leaves a port",
         graph([node("a", ports=[_sided_port("ap", "EAST")]), node("b", layoutOptions={_P + "scaleFactor": "NaN"})],
               [edge("e", "ap", "b")]),
         {"algorithm": "radial"}, check=_expect(lambda l: find(l, "b")["width"], None)),
    Case("org.vedidiz.ruv.childAreaWidth", "radial counts a port beyond a child's border in",
         graph([node("a", 40, 30, ports=[_sided_port("ap", "EAST", x=40, y=10)]), node("b")], [edge("e", "a", "b")]),
         {"algorithm": "radial"},
         check=_expect(lambda l: float(l["layoutOptions"][_P + "childAreaWidth"]) + 24.0 - l["width"], 0.0)),
    Case("org.vedidiz.ruv.childAreaHeight", "radial leaves a tall label out when the node sets omitNodeMicroLayout",
         graph([node("a", labels=[{"id": "la", "text": "x", "width": 10, "height": 150, "layoutOptions":
                                   {_P + "nodeLabels.placement": "[OUTSIDE, H_CENTER, V_BOTTOM]"}}]), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "radial", "omitNodeMicroLayout": True},
         check=_expect(lambda l: float(l["layoutOptions"][_P + "childAreaHeight"]), 20.0)),
    Case("org.vedidiz.ruv.json.edgeCoords", "an edge declared on the root between two children of p is listed under p, "
         "its route in p's coordinates",
         graph([{"id": "p", "children": [node("q1"), node("q2")]}], [edge("e", "q1", "q2")],
               hierarchyHandling="INCLUDE_CHILDREN"),
         check=_expect(lambda l: (len(l.get("edges", [])), [e["id"] for e in find(l, "p")["edges"]],
                                  find(l, "e")["sections"][0]["startPoint"]["x"] - find(l, "q1")["x"]), (0, ["e"], 30.0))),
    Case("org.vedidiz.ruv.json.edgeCoords", "a self loop declared inside its node is listed under the node's parent",
         graph([{"id": "p", "children": [node("q")], "edges": [edge("l", "p", "p")]}]), {"algorithm": "fixed"},
         check=_check_self_loop_under_root),
    Case("org.vedidiz.ruv.validateOptions", "true checks no range: a spacing of -50 between layers is used as given",
         chain(2, **{"layered.spacing.nodeNodeBetweenLayers": -50}), {"validateOptions": True},
         check=_expect(lambda l: _xy(l, "n1"), (-8.0, 12.0))),
    Case("org.vedidiz.ruv.zoomToFit", "the text TRUE is stored as true, the number 1 is dropped",
         graph([node("a", layoutOptions={_P + "zoomToFit": 1})]), {"zoomToFit": "TRUE"},
         check=_expect(lambda l: (l["layoutOptions"].get(_P + "zoomToFit"),
                                  find(l, "a")["layoutOptions"].get(_P + "zoomToFit")), ("true", None))),
    Case("org.vedidiz.ruv.hypernode", "an 8 x 60 hypernode whose edges turn 30 beside it stays in its layer",
         _hyper(60), check=_expect(lambda l: (_xy(l, "h")[0], find(l, "e3")["sections"][0]["startPoint"]["x"]),
                                  (62.0, 70.0))),
    Case("org.vedidiz.ruv.hypernode", "an 8 x 40 one moves onto that line and its bent edge leaves at the bottom",
         _hyper(40), check=_expect(lambda l: (_xy(l, "h")[0], find(l, "e3")["sections"][0]["startPoint"]),
                                  (76.0, {"x": 80.0, "y": 52.0}))),
    Case("org.vedidiz.ruv.hypernode", "two small joined hypernodes moved onto one line land on each other",
         _joined_hypernodes(), check=_expect(lambda l: boxes_overlap(l, "h", "k"), True)),
    Case("org.vedidiz.ruv.hypernode", "under POLYLINE they are not moved and stay apart",
         _joined_hypernodes(), {"edgeRouting": "POLYLINE"}, check=_expect(lambda l: boxes_overlap(l, "h", "k"), False)),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on a leaf that sets an algorithm",
         graph([node("a", layoutOptions={_P + "algorithm": "force"}), node("b")], [edge("e", "a", "b")]),
         check=_expect(lambda l: find(l, "a")["layoutOptions"][_P + "resolvedAlgorithm"],
                       "Layout Algorithm: org.vedidiz.ruv.force")),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on nested nodes laid out with the root under INCLUDE_CHILDREN",
         graph([{"id": "p", "children": [{"id": "q", "children": [node("r")]}]}, node("z")],
               hierarchyHandling="INCLUDE_CHILDREN"),
         check=_expect(lambda l: {find(l, i)["layoutOptions"][_P + "resolvedAlgorithm"] for i in ("p", "q")},
                       {"Layout Algorithm: org.vedidiz.ruv.layered"})),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "not written on a leaf that sets inside self loops to false",
         graph([node("a", layoutOptions={_P + "insideSelfLoops.activate": False}), node("b")]),
         check=_expect(lambda l: find(l, "a").get("layoutOptions", {}).get(_P + "resolvedAlgorithm"), None)),
    Case("org.vedidiz.ruv.bendPoints", "the bend points of an edge leaving the level do not count into the size",
         _leaving_edge_far_bend(), check=_check_far_bend_not_counted),
    Case("org.vedidiz.ruv.separateConnectedComponents", "radial turns another part away from the root's centre",
         graph([node(i) for i in "abcd"], [edge("e1", "a", "b"), edge("e2", "c", "d")]),
         {"algorithm": "radial", "radial.rotate": True, "radial.rotation.targetAngle": 1.0},
         check=_check_radial_other_part_turned),
    Case("org.vedidiz.ruv.direction", "the tree's node sizing stacks two labels unset, lines them up under DOWN",
         graph([node("a", 80, 60, layoutOptions={_P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]"},
                     labels=[{"id": i, "text": i, "width": 20, "height": 10} for i in ("l1", "l2")]), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "zevizu"}, differs={"algorithm": "zevizu", "direction": "DOWN"}),
    Case("org.vedidiz.ruv.direction", "force's node sizing reads the level's value: a node's own DOWN stacks its labels",
         graph([node("a", 30, 20, layoutOptions={_P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]",
                                                 _P + "nodeSize.constraints": "[NODE_LABELS]", _P + "direction": "DOWN"},
                     labels=[{"id": i, "text": i, "width": 20, "height": 10} for i in ("l1", "l2")]), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "force"}, check=_expect(lambda l: find(l, "l1")["y"] < find(l, "l2")["y"], True)),
    Case("org.vedidiz.ruv.direction", "under random DOWN widens a child whose layered content leaves two labels in a row",
         _two_label_compound(), {"algorithm": "random"}, differs={"algorithm": "random", "direction": "DOWN"}),
    Case("org.vedidiz.ruv.direction", "an included child laid out DOWN takes its minimum size across the wrong axes",
         graph([node("p", children=[node("q", 10, 10)],
                     layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]", _P + "nodeSize.minimum": "(200, 50)"}),
                node("b")], [edge("e", "p", "b")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "DOWN"},
         check=_expect(lambda l: (find(l, "p")["width"], find(l, "p")["height"]), (50.0, 200.0))),
    Case("org.vedidiz.ruv.direction", "an included child, DOWN by an aspect ratio below 1, lets its inside label stick out",
         graph([node("p", children=[node("q", 10, 10)], labels=[{"id": "l", "text": "x", "width": 60, "height": 10}],
                     layoutOptions={_P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]",
                                    _P + "nodeSize.constraints": "[NODE_LABELS]"}),
                node("b")], [edge("e", "p", "b")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "aspectRatio": 0.5},
         check=_expect(lambda l: find(l, "l")["x"] < 0 < find(l, "l")["x"] + 60 - find(l, "p")["width"], True)),
    Case("org.vedidiz.ruv.direction", "under INCLUDE_CHILDREN with aspect ratio 0.9 unset sizes such a child unlike DOWN",
         _two_label_compound(), {"hierarchyHandling": "INCLUDE_CHILDREN", "aspectRatio": 0.9},
         differs={"hierarchyHandling": "INCLUDE_CHILDREN", "aspectRatio": 0.9, "direction": "DOWN"}),
    Case("org.vedidiz.ruv.edgeRouting", "SPLINES on the root does not reach a nested level it includes",
         _nested(), {"edgeRouting": "SPLINES", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_check_inner_edge_orthogonal),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN is written inside noLayout, SEPARATE on a box child",
         graph([{"id": "p", "layoutOptions": {_P + "noLayout": True}, "children": [node("q")]},
                {"id": "b", "layoutOptions": {_P + "algorithm": "box"}, "children": [node("r")]}, node("z")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: [find(l, i)["layoutOptions"].get(_P + "hierarchyHandling") for i in "qb"],
                       ["INCLUDE_CHILDREN", "SEPARATE_CHILDREN"])),
    Case("org.vedidiz.ruv.childAreaWidth", "a padding of -500 leaves the node 0 wide, this value the children's width",
         chain(2), {"algorithm": "zevizu", "padding": "[top=-500,left=-500,bottom=-500,right=-500]"},
         check=_expect(lambda l: (l["width"], l["height"], float(l["layoutOptions"][_P + "childAreaWidth"]),
                                  float(l["layoutOptions"][_P + "childAreaHeight"])), (0.0, 0.0, 30.0, 60.0))),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "radial writes margins of 0 on a child that has none",
         chain(2), {"algorithm": "radial", "omitNodeMicroLayout": True},
         check=_expect(lambda l: find(l, "n1")["layoutOptions"][_P + "margins"],
                       "[top=0.0,left=0.0,bottom=0.0,right=0.0]")),
    Case("org.vedidiz.ruv.direction", "fixed gives every port without a side one: RIGHT decides beyond left/right",
         graph([{"id": "a", "width": 40, "height": 30, "layoutOptions": {_P + "algorithm": "fixed"},
                 "children": [node("q", 80, 70)],
                 "ports": [{"id": i, "width": 4, "height": 4, "x": x, "y": y}
                           for i, x, y in (("p1", -4, -30), ("p2", 10, 32), ("p3", 10, 10))]}]),
         {"algorithm": "fixed", "direction": "RIGHT"},
         check=_expect(lambda l: [find(l, i)["layoutOptions"][_P + "port.side"] for i in ("p1", "p2", "p3")],
                       ["WEST", "SOUTH", "WEST"])),
    Case("org.vedidiz.ruv.noLayout", "under INCLUDE_CHILDREN an edge inside a node left out fails the layout",
         graph([{"id": "p", "layoutOptions": {_P + "noLayout": True}, "children": [node("q1"), node("q2")],
                 "edges": [edge("ei", "q1", "q2")]}, node("z")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_SIDE under DOWN: sides from position, NORTH beyond top, WEST inside",
         graph([node("a", 40, 30, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": i, "width": 4, "height": 4, "x": x, "y": y}
                            for i, x, y in (("p1", -4, -30), ("p2", 10, 10))]), node("b", 20, 20)],
               [edge("e1", "p1", "b"), edge("e2", "p2", "b")]),
         {"direction": "DOWN"},
         check=_expect(lambda l: [find(l, i)["layoutOptions"][_P + "port.side"] for i in ("p1", "p2")],
                       ["NORTH", "WEST"])),
    Case("org.vedidiz.ruv.algorithm", "a JSON number is read as its text and matches no algorithm",
         chain(2), {"algorithm": 5}, error="Layout algorithm '5' not found for \"root\""),
    Case("org.vedidiz.ruv.algorithm", "null means the layered algorithm", chain(2), {"algorithm": None},
         same={"algorithm": "layered"}),
    Case("org.vedidiz.ruv.padding", "a side in upper case is not a side: [TOP=10] pads nothing",
         chain(2), {"padding": "[TOP=10]"}, same={"padding": "[top=0,left=0,bottom=0,right=0]"}),
    Case("org.vedidiz.ruv.layered.thoroughness", "an integer may carry a sign: \"+3\" is read as 3",
         chain(2), {"layered.thoroughness": "+3"},
         check=_expect(lambda l: l["layoutOptions"].get(_P + "layered.thoroughness"), "3")),
    Case("org.vedidiz.ruv.layered.thoroughness", "5.0 is no integer and is dropped",
         chain(2), {"layered.thoroughness": 5.0},
         check=_expect(lambda l: l["layoutOptions"].get(_P + "layered.thoroughness"), None)),
    Case("org.vedidiz.ruv.layered.thoroughness",
         "4294967296 is beyond 32 bits: read as the default 7, not wrapped to 0",
         _crossed_pairs(), {"layered.thoroughness": 4294967296}, check=_check_as_default_not_zero),
    Case("org.vedidiz.ruv.layered.thoroughness", "0 leaves crossings the default sweep removes",
         graph([node(f"v{i}") for i in range(10)], [edge(f"e{k}", a, b) for k, (a, b) in enumerate(_SPARSE_PAIRS)]),
         {"layered.thoroughness": 0}, check=_crossings_stay),
    Case("org.vedidiz.ruv.layered.thoroughness",
         "INCLUDE_CHILDREN: a nested node's content order follows the root's value, not its own",
         _crossed_in_compound({_P + "layered.thoroughness": 0}), check=_outer_value_orders),
    Case("org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED: listed groups come smallest id first (x in 10, y in 2, z in 7 end up y, z, x)",
         _three_groups(), {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                           "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"},
         check=_expect(lambda g: _top_to_bottom(g, "xyz"), "yzx")),
    *[Case("org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders",
           f"an unlisted group weighs against a listed one (x in 0, y in {y}, z in 1 end up {order})",
           _three_groups((0, y, 1)), {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                                      "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"},
           check=_expect(lambda g: _top_to_bottom(g, "xyz"), order))
      for y, order in ((4, "xzy"), (0, "xyz"))],
    Case("org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders",
         "a value given in JSON is not read", _three_groups((0, 4, 1)),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
          "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED",
          "layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders": [9]},
         check=_expect(lambda g: _top_to_bottom(g, "xyz"), "xzy")),
    *[Case("org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
           f"ENFORCED set on a nested node under {handling}: its children x, y, z end up {order}",
           graph([node("c", children=_three_groups()["children"], layoutOptions={
               _P + "separateConnectedComponents": False,
               _P + "layered.considerModelOrder.strategy": "NODES_AND_EDGES",
               _P + "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"})]),
           {"hierarchyHandling": handling}, check=_expect(lambda g: _top_to_bottom(g, "xyz"), order))
      for handling, order in (("SEPARATE_CHILDREN", "yzx"), ("INCLUDE_CHILDREN", "xyz"))],
    Case("org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED changes nothing without an input-order option", _three_groups(),
         {"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"}, same={}),
    Case("org.vedidiz.ruv.box.packingMode", "group modes give every group the minimum size less the padding",
         _boxes(("A", 10, 10), ("B", 100, 100)),
         {"algorithm": "box", "box.packingMode": "GROUP_INC", "nodeSize.minimum": "(150,150)"},
         check=lambda g: expect((box_of(g, "B")[:2], box_of(g, "root")[2:]) == ((15, 150), (150, 265)))),
    *[Case("org.vedidiz.ruv.box.packingMode", f"{mode} makes the node at least its minimum without MINIMUM_SIZE",
           _boxes(("a", 30, 20), ("b", 10, 10), ("c", 12, 8), ("d", 60, 40)),
           {"algorithm": "box", "box.packingMode": mode, "nodeSize.minimum": "(300,200)", **extra},
           check=lambda g: expect(g["width"] >= 300 and g["height"] >= 200))
      for mode in ("GROUP_DEC", "GROUP_MIXED", "GROUP_INC")
      for extra in ({}, {"padding": "[top=40, left=40, bottom=40, right=40]"})],
    Case("org.vedidiz.ruv.layered.layering.nodePromotion.strategy",
         "NODECOUNT_PERCENTAGE runs one pass under the default maxIterations 0",
         _promotable(), {"layered.layering.strategy": "LONGEST_PATH",
                         "layered.layering.nodePromotion.strategy": "NODECOUNT_PERCENTAGE"},
         differs={"layered.layering.strategy": "LONGEST_PATH"}),
    Case("org.vedidiz.ruv.layered.layering.nodePromotion.strategy",
         "MODEL_ORDER_LEFT_TO_RIGHT stops a drift: n2 stays before the earlier n0",
         graph([node(f"n{i}") for i in range(3)], [edge("e", "n1", "n0")], separateConnectedComponents=False),
         {"layered.layering.nodePromotion.strategy": "MODEL_ORDER_LEFT_TO_RIGHT"},
         check=lambda g: expect(find(g, "n2")["x"] == find(g, "n1")["x"] < find(g, "n0")["x"])),
    Case("org.vedidiz.ruv.layered.mergeEdges", "a node whose port constraints are UNDEFINED merges too",
         _fan_out("UNDEFINED"), {"edgeRouting": "POLYLINE", "layered.mergeEdges": True},
         check=lambda g: expect(len(_starts(g)) == 1)),
    Case("org.vedidiz.ruv.layered.mergeEdges", "a node of fixed port sides does not merge",
         _fan_out("FIXED_SIDE"), {"edgeRouting": "POLYLINE", "layered.mergeEdges": True},
         check=lambda g: expect(len(_starts(g)) == 2)),
    Case("org.vedidiz.ruv.layered.nodePlacement.favorStraightEdges", "ignored under a fixed alignment other than NONE",
         _triangle(), {"layered.nodePlacement.bk.fixedAlignment": "LEFTUP",
                       "layered.nodePlacement.favorStraightEdges": False},
         same={"layered.nodePlacement.bk.fixedAlignment": "LEFTUP",
               "layered.nodePlacement.favorStraightEdges": True}),
    *[Case("org.vedidiz.ruv.layered.nodePlacement.favorStraightEdges",
           f"false places as a BALANCED fixed alignment ({direction})", _triangle(),
           {"direction": direction, "layered.nodePlacement.favorStraightEdges": False},
           same={"direction": direction, "layered.nodePlacement.bk.fixedAlignment": "BALANCED"})
      for direction in ("RIGHT", "DOWN")],
    Case("org.vedidiz.ruv.portAlignment.south", "box sizes the node from its ports but does not align them",
         _south_ported("END"), {"algorithm": "box"},
         check=lambda g: expect(find(g, "a")["width"] == 200 and _port_places(g) == _port_places(
             lay_out(with_options(_south_ported(), {"algorithm": "box"}))))),
    Case("org.vedidiz.ruv.alignment", "post-compaction LEFT under DOWN moves a CENTER node to the layer's top",
         graph([node("s"), node("a", 80, 80), node("b", 10, 10, layoutOptions={_P + "alignment": "CENTER"}),
                node("t")], [edge("e1", "s", "a"), edge("e2", "s", "b"), edge("e3", "a", "t"), edge("e4", "b", "t")]),
         {"direction": "DOWN", "layered.compaction.postCompaction.strategy": "LEFT"},
         check=lambda g: expect(find(g, "b")["y"] == find(g, "a")["y"])),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC does not count an edge at a NORTH port: a node whose only edge leaves there sits "
         "in the middle",
         graph([node("s"), node("a", 80, 80),
                node("b", 10, 10, ports=[{"id": "bp", "width": 4, "height": 4,
                                          "layoutOptions": {_P + "port.side": "NORTH"}}],
                     layoutOptions={_P + "portConstraints": "FIXED_SIDE"}), node("t")],
               [edge("e1", "s", "a"), edge("e2", "bp", "t"), edge("e3", "a", "t")]),
         {"direction": "RIGHT"}, check=lambda g: expect(find(g, "b")["x"] - find(g, "a")["x"] == 35)),
    Case("org.vedidiz.ruv.alignment", "LEFT acts with the direction unset (laid out RIGHT): a node whose edges all leave it "
         "goes left, not right",
         graph([node("a", 80, 80), node("b", 10, 10, layoutOptions={_P + "alignment": "LEFT"}), node("t")],
               [edge("e1", "a", "t"), edge("e2", "b", "t")]),
         check=lambda g: expect(find(g, "b")["x"] == find(g, "a")["x"])),
    Case("org.vedidiz.ruv.alignment", "TOP keeps clear of a neighbour's outside label above: 35 below the layer's top",
         graph([node("s"), node("a", 80, 80), node("b", 10, 10, layoutOptions={_P + "alignment": "TOP"}),
                node("c", 10, 10, labels=[{"id": "cl", "text": "x", "width": 30, "height": 30}],
                     layoutOptions={_P + "nodeLabels.placement": "[OUTSIDE, H_LEFT, V_TOP]"})],
               [edge("e1", "s", "a"), edge("e2", "s", "b"), edge("e3", "s", "c")]),
         {"direction": "DOWN"}, check=lambda g: expect(find(g, "b")["y"] - find(g, "a")["y"] == 35)),
    Case("org.vedidiz.ruv.separateConnectedComponents",
         "layered puts the parts joined to a level's EAST and WEST ports at its right and left, not in rows",
         graph([{"id": "P", "ports": [_sided_port("pe", "EAST"), _sided_port("pw", "WEST")],
                 "children": [node(f"k{i}") for i in range(6)],
                 "edges": [edge("a", "k0", "pe"), edge("b", "pw", "k1"), edge("c", "k2", "k3"), edge("d", "k4", "k5")]}]),
         check=lambda g: expect(find(g, "k0")["x"] > find(g, "k3")["x"] > find(g, "k2")["x"] > find(g, "k1")["x"])),
    Case("org.vedidiz.ruv.margins", "radial with omitNodeMicroLayout writes zero margins beside an outside label",
         graph([node("a", labels=[{"id": "la", "text": "x", "width": 40, "height": 10}],
                     layoutOptions={_P + "nodeLabels.placement": "[OUTSIDE, H_CENTER, V_TOP]"}), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "radial", "omitNodeMicroLayout": True},
         check=_expect(lambda l: find(l, "a")["layoutOptions"][_P + "margins"], "[top=0.0,left=0.0,bottom=0.0,right=0.0]")),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC counts a port with an incoming and an outgoing edge on both sides",
         graph([node("s"), node("m", 10, 10, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                                ports=[_sided_port("p1", "EAST", width=2, height=2),
                                       _sided_port("p2", "EAST", width=2, height=2)]),
                node("w", 100, 100), node("t")],
               [edge("a", "s", "p1"), edge("b", "p1", "t"), edge("c", "s", "p2"), edge("d", "s", "w"),
                edge("e", "w", "t")]),
         check=lambda g: expect(find(g, "m")["x"] - find(g, "w")["x"] == 30)),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC with merged edges: two incoming and one outgoing sit half way",
         graph([node("s"), node("s2"), node("m", 10, 10), node("w", 100, 100), node("t")],
               [edge("a", "s", "m"), edge("b", "m", "t"), edge("c", "s2", "m"), edge("d", "s", "w"), edge("e", "w", "t")]),
         {"layered.mergeEdges": True}, check=lambda g: expect(find(g, "m")["x"] - find(g, "w")["x"] == 45)),
    Case("org.vedidiz.ruv.validateOptions", "true with a spacing of -50 between layers puts n1 wholly above n0 under DOWN",
         chain(2, **{"layered.spacing.nodeNodeBetweenLayers": -50}), {"validateOptions": True, "direction": "DOWN"},
         check=_expect(lambda l: (_xy(l, "n0"), _xy(l, "n1")), ((12.0, 12.0), (12.0, -18.0)))),
    Case("org.vedidiz.ruv.padding", "a plain number is ignored: force keeps its default padding",
         chain(2), {"algorithm": "force", "padding": 10}, same={"algorithm": "force"}),
    Case("org.vedidiz.ruv.padding", "COMPUTE_PADDING: node sizing of a force level writes a padding that the "
         "child's force content was not laid out with",
         graph([{"id": "p", "children": [node("q1"), node("q2")], "edges": [edge("ei", "q1", "q2")],
                 "labels": [{"id": "lab", "text": "T", "width": 40, "height": 12,
                             "layoutOptions": {_P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]"}}],
                 "layoutOptions": {_P + "algorithm": "force", _P + "nodeSize.options": "[COMPUTE_PADDING]",
                                   _P + "nodeSize.constraints": "[NODE_LABELS]"}}, node("z")]),
         {"algorithm": "force"},
         check=_expect(lambda l: (find(l, "p")["layoutOptions"][_P + "padding"],
                                  min(find(l, q)["y"] for q in ("q1", "q2"))),
                       ("[top=17.0,left=5.0,bottom=17.0,right=5.0]", 50.0))),
    Case("org.vedidiz.ruv.padding", "COMPUTE_PADDING: layered content gets the room of the node's inside label "
         "added on the label's sides, and that padding is written back",
         graph([node("c", 80, 60, children=[node("x")],
                     labels=[{"id": "lc", "text": "hello", "width": 50, "height": 15}],
                     layoutOptions={_P + "nodeLabels.placement": "[INSIDE, V_BOTTOM, H_RIGHT]",
                                    _P + "nodeSize.options": "[COMPUTE_PADDING]",
                                    _P + "nodeSize.constraints": "[NODE_LABELS]",
                                    _P + "padding": "[top=5,left=5,bottom=5,right=5]"}), node("d")],
               [edge("e", "c", "d")]),
         check=_expect(lambda l: ((find(l, "x")["x"], find(l, "x")["y"]), find(l, "c")["layoutOptions"][_P + "padding"]),
                       ((5.0, 5.0), "[top=5.0,left=5.0,bottom=25.0,right=60.0]"))),
    Case("org.vedidiz.ruv.padding", "layered content gets the room of the node's inside label without COMPUTE_PADDING "
         "too, and the padding given is written back",
         graph([node("c", children=[node("x")], labels=[{"id": "lc", "text": "t", "width": 40, "height": 20}],
                     layoutOptions={_P + "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]",
                                    _P + "padding": "[top=10,left=10,bottom=10,right=10]"})]),
         {"direction": "DOWN"},
         check=_expect(lambda l: ((find(l, "x")["x"], find(l, "x")["y"]), find(l, "c")["layoutOptions"][_P + "padding"]),
                       ((10.0, 35.0), "[top=10.0,left=10.0,bottom=10.0,right=10.0]"))),
    Case("org.vedidiz.ruv.padding", "a JSON object is ignored: the layered algorithm keeps its default padding",
         chain(2), {"padding": {"top": 10, "left": 10, "bottom": 10, "right": 10}}, same={}),
    Case("org.vedidiz.ruv.randomSeed", "a value beyond 32 bits is ignored, as if unset",
         chain(4), {"algorithm": "random", "randomSeed": 2147483648}, same={"algorithm": "random"}),
    Case("org.vedidiz.ruv.randomSeed", "the random algorithm reads the seed",
         chain(4), {"algorithm": "random", "randomSeed": 2}, differs={"algorithm": "random"}),
    Case("org.vedidiz.ruv.randomSeed", "5.0 is ignored, as if unset",
         chain(4), {"algorithm": "random", "randomSeed": 5.0}, same={"algorithm": "random"}),
    Case("org.vedidiz.ruv.priority", "force ignores a priority of 9.0, as if unset",
         _weighted(9.0), {"algorithm": "force"},
         check=lambda l: expect(geometry(l) == geometry(lay_out(with_options(_weighted(None), {"algorithm": "force"}))))),
    Case("org.vedidiz.ruv.priority", "rectangle packing handing a level to box overwrites the priorities in input order",
         graph([node("a", layoutOptions={_P + "priority": 1}), node("b", layoutOptions={_P + "priority": 9}), node("c")]),
         {"algorithm": "rectpacking", "rectpacking.trybox": True},
         check=_expect(lambda l: [find(l, i)["layoutOptions"][_P + "priority"] for i in ("a", "b", "c")],
                       ["3", "2", "1"])),
    Case("org.vedidiz.ruv.priority", "the tree packs the component with the higher sum of priorities first",
         graph([node(k, layoutOptions={_P + "priority": 5}) if k == "c" else node(k) for k in "abcd"],
               [edge("e1", "a", "b"), edge("e2", "c", "d")]),
         {"algorithm": "zevizu"}, check=_expect(lambda l: _xy(l, "c")[0] < _xy(l, "a")[0], True)),
    Case("org.vedidiz.ruv.priority", "layered packs a component of sum 1e9 before one of sum -1e9",
         graph([node("a1", layoutOptions={_P + "priority": 1000000000}), node("a2"),
                node("b1", layoutOptions={_P + "priority": -1000000000}), node("b2")],
               [edge("e1", "a1", "a2"), edge("e2", "b1", "b2")]),
         check=_expect(lambda l: _xy(l, "a1")[1] < _xy(l, "b1")[1], True)),
    *[Case("org.vedidiz.ruv.priority", f"{algorithm} with {options} does not pack first the component of higher sum",
           graph([node("x1"), node("x2"), node("y1", layoutOptions={_P + "priority": 100}), node("y2")],
                 [edge("e1", "x1", "x2"), edge("e2", "y1", "y2")]),
           {"algorithm": algorithm, **options}, check=_expect(lambda l: _xy(l, "x1") < _xy(l, "y1"), True))
      for algorithm, options in (("layered", {"hierarchyHandling": "INCLUDE_CHILDREN"}),
                                 ("zevizu", {"separateConnectedComponents": False}))],
    Case("org.vedidiz.ruv.priority", "sums 2.2e9 apart wrap around: stress packs the lower sum first",
         graph([node("a1", layoutOptions={_P + "priority": 1100000000}), node("a2"),
                node("b1", layoutOptions={_P + "priority": -1100000000}), node("b2")],
               [edge("e1", "a1", "a2"), edge("e2", "b1", "b2")]),
         {"algorithm": "stress"},
         check=_expect(lambda l: min(_xy(l, "b1")[1], _xy(l, "b2")[1]) < min(_xy(l, "a1")[1], _xy(l, "a2")[1]), True)),
    Case("org.vedidiz.ruv.priority", "a sum of 4e9 wraps around: the tree packs a component of sum 1 first",
         graph([node("a1", layoutOptions={_P + "priority": 2000000000}),
                node("a2", layoutOptions={_P + "priority": 2000000000}),
                node("b1", layoutOptions={_P + "priority": 1})], [edge("e1", "a1", "a2")]),
         {"algorithm": "zevizu"}, check=_expect(lambda l: _xy(l, "b1")[1] < _xy(l, "a1")[1], True)),
    Case("org.vedidiz.ruv.priority", "layered does not pack first a component of higher sum on a level whose port has an edge inside",
         graph([{"id": "p", "layoutOptions": {_P + "portConstraints": "FIXED_SIDE"},
                 "ports": [{"id": "pw", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "WEST"}}],
                 "children": [node("x"), node("x2"), node("y", layoutOptions={_P + "priority": 100}), node("y2")],
                 "edges": [edge("i", "pw", "x"), edge("e1", "x", "x2"), edge("e2", "y", "y2")]}]),
         check=_expect(lambda l: _xy(l, "x")[0] < _xy(l, "y")[0], True)),
    Case("org.vedidiz.ruv.priority", "force reads it on an edge label",
         graph([node("a"), node("b"), node("c")],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "t", "width": 20, "height": 10,
                                               "layoutOptions": {_P + "priority": 50}}]), edge("f", "b", "c")]),
         {"algorithm": "force"},
         check=lambda l: expect(geometry(l) != geometry(lay_out(with_options(
             graph([node("a"), node("b"), node("c")],
                   [edge("e", "a", "b", labels=[{"id": "l", "text": "t", "width": 20, "height": 10}]),
                    edge("f", "b", "c")]), {"algorithm": "force"}))))),
    Case("org.vedidiz.ruv.randomSeed", "0 lays out as 1 under the random algorithm",
         chain(4), {"algorithm": "random", "randomSeed": 0}, same={"algorithm": "random", "randomSeed": 1}),
    Case("org.vedidiz.ruv.randomSeed", "stress with interactive draws no random numbers",
         _triangle(), {"algorithm": "stress", "interactive": True, "randomSeed": 7},
         same={"algorithm": "stress", "interactive": True, "randomSeed": 1}),
    Case("org.vedidiz.ruv.junctionPoints", "layered POLYLINE lists one where a fan from a narrow node's port bends at "
         "its layer's side",
         graph([node("s"), node("a", 10, 20, ports=[{"id": "ap", "width": 2, "height": 2,
                                                     "layoutOptions": {_P + "port.side": "EAST"}}]),
                node("W", 150, 40), node("b"), node("c")],
               [edge("e0", "s", "a"), edge("e1", "ap", "b"), edge("e2", "ap", "c"), edge("e3", "W", "b"),
                edge("e5", "s", "W")]),
         {"edgeRouting": "POLYLINE"},
         check=_expect(lambda l: sum(len(find(l, k).get("junctionPoints", [])) for k in ("e1", "e2")), 1)),
    Case("org.vedidiz.ruv.portConstraints", "FREE: a port whose one edge is a self loop out of it does not go east under RIGHT",
         graph([node("a", 30, 30, ports=[{"id": "p0", "width": 4, "height": 4}]), node("b")],
               [edge("l", "p0", "a"), edge("e", "a", "b")]),
         {"direction": "RIGHT"}, check=lambda g: expect(find(g, "p0")["x"] < find(g, "a")["width"])),
    Case("org.vedidiz.ruv.margins", "VOVaV replaces a given value even with omitNodeMicroLayout",
         graph([node("a", layoutOptions={_P + "margins": "[top=7,left=7,bottom=7,right=7]"}), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "vovavCompaction", "omitNodeMicroLayout": True},
         check=_expect(lambda l: find(l, "a")["layoutOptions"][_P + "margins"], "[top=0.0,left=0.0,bottom=0.0,right=0.0]")),
    Case("org.vedidiz.ruv.margins", "radial with omitNodeMicroLayout keeps a given value",
         graph([node("a", layoutOptions={_P + "margins": "[top=7,left=7,bottom=7,right=7]"}), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "radial", "omitNodeMicroLayout": True},
         check=_expect(lambda l: find(l, "a")["layoutOptions"][_P + "margins"], "[top=7.0,left=7.0,bottom=7.0,right=7.0]")),
    *[Case("org.vedidiz.ruv.margins", f"{algorithm} counts room for a TAIL label into the source's margins but leaves the label apart",
           graph([node("a"), node("b")],
                 [edge("e", "a", "b", labels=[{"id": "l", "text": "t", "width": 60, "height": 20,
                                               "layoutOptions": {_P + "edgeLabels.placement": "TAIL"}}])]),
           {"algorithm": algorithm},
           check=lambda l: expect(find(l, "a")["layoutOptions"][_P + "margins"].endswith("right=65.0]")
                                  and find(l, "l")["x"] < find(l, "a")["x"] + 30))
      for algorithm in ("radial", "vovavOverlap")],
    Case("org.vedidiz.ruv.topdownLayout",
         "a nested node laid out by layered under its parent's INCLUDE_CHILDREN fails with the hierarchy text",
         graph([node("A", layoutOptions={_P + "topdownLayout": True}, children=[node("c")]), node("B")]),
         {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         error="Topdown layout cannot be used together with hierarchy handling."),
    Case("org.vedidiz.ruv.noLayout",
         "under INCLUDE_CHILDREN a node left out that names an algorithm keeps its inner edge without an error",
         graph([node("X", 50, 50, layoutOptions={_P + "noLayout": True, _P + "algorithm": "layered"},
                     children=[node("c1", 10, 10, x=3, y=3), node("c2", 10, 10, x=20, y=3)],
                     edges=[edge("ce", "c1", "c2")]), node("a"), node("b")], [edge("e", "a", "b")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=unrouted("ce")),
    Case("org.vedidiz.ruv.scaleFactor", "INCLUDE_CHILDREN under force does not keep a child's factor from applying",
         graph([node("a", layoutOptions={_P + "scaleFactor": 2}), node("b")], [edge("e", "a", "b")]),
         {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (60.0, 40.0))),
    Case("org.vedidiz.ruv.scaleFactor", "INCLUDE_CHILDREN: a leaf that names another algorithm is scaled",
         graph([node("a", layoutOptions={_P + "scaleFactor": 2, _P + "algorithm": "force"}), node("b")],
               [edge("e", "a", "b")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (60.0, 40.0))),
    Case("org.vedidiz.ruv.topdownLayout", "a node inside a node marked noLayout ignores it",
         graph([{"id": "o", "layoutOptions": {_P + "noLayout": True},
                 "children": [node("i", layoutOptions={_P + "topdownLayout": True}, children=[node("x")])]}]),
         check=_expect(lambda l: (find(l, "x")["x"], find(l, "x")["y"]), (0.0, 0.0))),
    Case("org.vedidiz.ruv.topdownLayout", "a top-down packing parent still sizes a leaf below its given size",
         graph([node("a", 100, 80, layoutOptions={_P + "topdownLayout": True}), node("b")]),
         {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 20},
         check=lambda g: expect(find(g, "a")["width"] == 20.0 and find(g, "a")["height"] < 80.0)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a value on a top-down child sizes its children, not its cell",
         graph([node("k", layoutOptions={_P + "algorithm": "topdownpacking", _P + "topdown.hierarchicalNodeWidth": 30},
                     children=[node("g")]), node("m")], algorithm="topdownpacking", **{"topdown.hierarchicalNodeWidth": 50}),
         check=lambda g: expect((find(g, "k")["width"], find(g, "m")["width"], find(g, "g")["width"]) == (50, 50, 30))),
    Case("org.vedidiz.ruv.topdownLayout", "a node whose only child is marked noLayout still fails",
         graph([node("A", layoutOptions={_P + "topdownLayout": True},
                     children=[node("x", layoutOptions={_P + "noLayout": True})])]),
         error="Topdown layout is not implemented yet in"),
    Case("org.vedidiz.ruv.commentBox", "a box's edge turned around out of an east port of the node around it fails",
         graph([node("P", layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "q", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "EAST"}}],
                     children=[node("a"), node("c", layoutOptions={_P + "commentBox": True})],
                     edges=[edge("e1", "q", "a"), edge("ec", "c", "q")])]),
         error="Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge."),
    Case("org.vedidiz.ruv.commentBox", "content laid out DOWN: a box's edge turned around out of a south port of the "
         "node around it fails",
         graph([node("P", layoutOptions={_P + "portConstraints": "FIXED_SIDE", _P + "direction": "DOWN"},
                     ports=[{"id": "q", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "SOUTH"}}],
                     children=[node("a"), node("c", layoutOptions={_P + "commentBox": True})],
                     edges=[edge("e1", "q", "a"), edge("ec", "c", "q")])]),
         error="Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge."),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal",
         "a box level's value does not size a nested node for a south port's inside label (a vertical gap)",
         graph([node("N", layoutOptions={_P + "portLabels.placement": "INSIDE", _P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "p", "width": 5, "height": 5, "layoutOptions": {_P + "port.side": "SOUTH"},
                             "labels": [{"text": "P", "width": 30, "height": 10}]}],
                     children=[node("x"), node("y")], edges=[edge("exy", "x", "y"), edge("ep", "y", "p")])]),
         {"algorithm": "box", "spacing.labelPortHorizontal": 2},
         same={"algorithm": "box", "spacing.labelPortHorizontal": 60}),
    Case("org.vedidiz.ruv.topdownLayout", "a box parent still sizes a leaf below its given size",
         graph([node("a", layoutOptions={_P + "topdownLayout": True, _P + "nodeSize.constraints": "MINIMUM_SIZE",
                                         _P + "nodeSize.minimum": "(5,5)"}), node("b")]),
         {"algorithm": "box"},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (5.0, 5.0))),
    Case("org.vedidiz.ruv.contentAlignment", "layered under INCLUDE_CHILDREN and LEFT mirrors H_LEFT to the right",
         chain(2), {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "LEFT",
                    "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(400, 300)",
                    "contentAlignment": "[V_TOP, H_LEFT]"},
         check=_expect(lambda l: max(find(l, n)["x"] + 30 for n in ("n0", "n1")), 388.0)),
    *[Case("org.vedidiz.ruv.contentAlignment", f"layered under INCLUDE_CHILDREN and UP {claim}",
           graph([node("P", layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                           _P + "nodeSize.minimum": "(400, 300)", _P + "contentAlignment": alignment},
                       children=[node("n0"), node("n1")], edges=[edge("e", "n0", "n1")]), node("z")],
                 [edge("ez", "P", "z")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "UP"}, check=_expect(measure, expected))
      for claim, alignment, measure, expected in (
          ("mirrors V_TOP to the bottom", "[V_TOP, H_LEFT]",
           lambda l: max(find(l, n)["y"] + 20 for n in ("n0", "n1")), 388.0),
          ("can put H_RIGHT content at the left", "[V_TOP, H_RIGHT]",
           lambda l: min(find(l, n)["x"] for n in ("n0", "n1")), 12.0))],
    Case("org.vedidiz.ruv.hierarchyHandling",
         "under SEPARATE_CHILDREN the node's layered level routes an edge from its port to its content",
         graph([node("X", children=[node("c")], ports=[{"id": "xp", "width": 4, "height": 4}]), node("a")],
               [edge("e", "xp", "c")]),
         {"hierarchyHandling": "SEPARATE_CHILDREN"},
         check=routed("e")),
    Case("org.vedidiz.ruv.noLayout", "a layered edge between two nodes left out fails unless it is left out too",
         graph([node("x", layoutOptions={_P + "noLayout": True}), node("y", layoutOptions={_P + "noLayout": True}),
                node("a")], [edge("e", "x", "y")]),
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.topdownLayout", "true on a root without children lays out without an error",
         graph([]), {"topdownLayout": True}, check=lambda l: expect(not l.get("children"))),
    Case("org.vedidiz.ruv.childAreaWidth", "force keeps a given value on a level without children",
         graph([]), {"algorithm": "force", "childAreaWidth": 123},
         check=_expect(lambda l: l["layoutOptions"][_P + "childAreaWidth"], "123.0")),
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_MIXED can place a large child before the group of two small ones",
         graph([node("s1", 2, 61), node("s2", 30, 25), node("big", 34, 71)]),
         {"algorithm": "box", "box.packingMode": "GROUP_MIXED"},
         check=_expect(lambda l: (_xy(l, "big"), _xy(l, "s1")[0] > _xy(l, "big")[0]), ((15.0, 15.0), True))),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "a value given in the input does not choose the algorithm",
         chain(3), {"resolvedAlgorithm": "Layout Algorithm: org.vedidiz.ruv.force"}, same={}),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "not written on a root without children that names no algorithm",
         graph([]), check=_expect(lambda l: l.get("layoutOptions", {}).get(_P + "resolvedAlgorithm"), None)),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on a root without children that activates inside self loops",
         graph([], **{"insideSelfLoops.activate": True}),
         check=_expect(lambda l: l["layoutOptions"][_P + "resolvedAlgorithm"], "Layout Algorithm: org.vedidiz.ruv.layered")),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "a child with children takes the size its content's layout gives it",
         graph([node("a", 10, 10, children=[node("c", 20, 20)]), node("b", 10, 10)]),
         {"algorithm": "force", "omitNodeMicroLayout": True},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "b")["width"]), (44.0, 10.0))),
    Case("org.vedidiz.ruv.aspectRatio", "random treats a ratio of 1e-50 as its default",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]), {"algorithm": "random", "aspectRatio": 1e-50},
         same={"algorithm": "random"}),
    Case("org.vedidiz.ruv.aspectRatio", "RidIv treats a ratio of 1e38 as its default",
         graph([node("a"), node("b"), node("c", 40, 10)]), {"algorithm": "ridiv", "aspectRatio": 1e38},
         same={"algorithm": "ridiv"}),
    *[Case("org.vedidiz.ruv.aspectRatio", f"RidIv treats a ratio of {value} as its default",
           _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]), {"algorithm": "ridiv", "aspectRatio": value},
           same={"algorithm": "ridiv"}) for value in ("NaN", 1e-10)],
    Case("org.vedidiz.ruv.aspectRatio", "a nested level laid out with INCLUDE_CHILDREN takes the outer level's direction",
         _nested({_P + "aspectRatio": 2}), {"aspectRatio": 0.5, "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: _xy(l, "q2")[1] >= _xy(l, "q1")[1] + 20, True)),
    *[Case("org.vedidiz.ruv.position", f"{setting} puts a before b though b's position is higher",
           graph([node("s"), node("a", layoutOptions={_P + "position": "(0, 100)"}),
                  node("b", layoutOptions={_P + "position": "(0, 0)"})], [edge("e1", "s", "a"), edge("e2", "s", "b")]),
           {"layered.crossingMinimization.semiInteractive": True, setting: value},
           check=_expect(lambda l: find(l, "a")["y"] < find(l, "b")["y"], True))
      for setting, value in (("layered.crossingMinimization.forceNodeModelOrder", True),
                             ("layered.considerModelOrder.strategy", "NODES_AND_EDGES"))],
    Case("org.vedidiz.ruv.alignment", "post-compaction LEFT moves a node whose edges all leave it off the layer's right side",
         graph([node("B", 80, 20), node("s", 10, 10), node("t", 10, 10), node("u", 10, 10)],
               [edge("e1", "s", "t"), edge("e2", "B", "u")]),
         {"separateConnectedComponents": False, "layered.compaction.postCompaction.strategy": "LEFT"},
         check=_expect(lambda l: (find(l, "s")["x"], find(l, "B")["x"]), (12.0, 12.0))),
    Case("org.vedidiz.ruv.portConstraints", "FREE: a port whose outside edge enters it faces the next layer when an edge of the content ends at it",
         graph([node("N", 40, 40, ports=[{"id": "p", "width": 4, "height": 4}], children=[node("c", 10, 10)],
                     edges=[edge("ie", "c", "p")], layoutOptions={_P + "portConstraints": "FREE"}),
                node("o", 10, 10)], [edge("x", "o", "p")]),
         check=_expect(lambda l: find(l, "p")["x"], 34.0)),
    Case("org.vedidiz.ruv.contentAlignment", "layered aligns the content of a node that a wide inside label widens",
         graph([node("N", layoutOptions={_P + "contentAlignment": "[V_BOTTOM, H_RIGHT]",
                                         _P + "nodeSize.constraints": "[NODE_LABELS, PORTS]",
                                         _P + "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]"},
                     labels=[{"id": "l", "text": "x", "width": 200, "height": 10}], children=[node("c", 10, 10)])]),
         check=_expect(lambda l: (find(l, "N")["width"], find(l, "c")["x"]), (210.0, 188.0))),
    Case("org.vedidiz.ruv.direction", "fixed sides a port outside the node it resizes by the parent's value, not the node's own",
         graph([node("N", 30, 30, layoutOptions={_P + "algorithm": "fixed", _P + "direction": "DOWN"},
                     ports=[{"id": "p", "width": 4, "height": 4, "x": -4, "y": -4}],
                     children=[node("c", 80, 80, x=0, y=0)])]),
         {"algorithm": "fixed"},
         differs={"algorithm": "fixed", "direction": "DOWN"}),
    Case("org.vedidiz.ruv.childAreaWidth", "radial keeps a node at its minimum size narrower than this value",
         graph([node("m", children=[node(f"c{i}", 20, 20) for i in range(7)],
                     edges=[edge(f"e{i}", "c0", f"c{i}") for i in range(1, 7)],
                     layoutOptions={_P + "algorithm": "radial", _P + "nodeSize.minimum": "(50, 50)",
                                    _P + "nodeSize.constraints": "[MINIMUM_SIZE]"})]),
         check=lambda l: expect(find(l, "m")["width"] == 50
                                and float(find(l, "m")["layoutOptions"][_P + "childAreaWidth"]) > 50)),
    Case("org.vedidiz.ruv.topdownLayout", "a node left out by noLayout ignores it",
         graph([node("A", layoutOptions={_P + "topdownLayout": True, _P + "noLayout": True},
                     children=[node("c")]), node("B")]),
         check=lambda l: expect(find(l, "B")["x"] is not None)),
    Case("org.vedidiz.ruv.separateConnectedComponents", "the layered algorithm keeps a level whole under INCLUDE_CHILDREN",
         graph([node(i) for i in "abc"]), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         same={"hierarchyHandling": "INCLUDE_CHILDREN", "separateConnectedComponents": False}),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC keeps a node with a labelled self loop short of the layer's end",
         graph([node("a", 10, 20), node("z", 80, 20), node("b", 20, 20)],
               [edge("e1", "a", "b"), edge("e2", "z", "b"),
                edge("l", "a", "a", labels=[{"id": "ll", "text": "x", "width": 15, "height": 8}])]),
         check=lambda g: expect(find(g, "a")["x"] + 10 < find(g, "z")["x"] + 80)),
    Case("org.vedidiz.ruv.resolvedAlgorithm", "written on a nested node whose all-blank algorithm leaves it unlaid",
         graph([{"id": "p", "layoutOptions": {_P + "algorithm": "  "}, "children": [node("q"), node("r")]}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: (find(l, "p")["width"],
                                  find(l, "p")["layoutOptions"][_P + "resolvedAlgorithm"]),
                       (0.0, "Layout Algorithm: org.vedidiz.ruv.layered"))),
    Case("org.vedidiz.ruv.validateGraph", "false still fails an edge to a node that does not exist",
         graph([node("a")], [edge("e", "a", "zz")]), {"validateGraph": False},
         error="Referenced shape does not exist: zz"),
    Case("org.vedidiz.ruv.topdownLayout", "a leaf whose inside self loop the layered algorithm routes fails",
         graph([node("a", layoutOptions={_P + "topdownLayout": True, _P + "insideSelfLoops.activate": True})],
               [edge("l", "a", "a", layoutOptions={_P + "insideSelfLoops.yo": True})]),
         {"algorithm": "force"}, error="Topdown layout is not implemented yet in gorsan."),
    Case("org.vedidiz.ruv.alignment", "AUTOMATIC can put a node whose edge leaves it at the layer's far side "
         "when a neighbour's port takes more room than the layer leaves spare",
         graph([node("a", 34, 20), node("z", 36, 20),
                node("w", 20, 20, ports=[{"id": "wp", "width": 4, "height": 4,
                                          "layoutOptions": {_P + "port.side": "EAST"}}],
                     layoutOptions={_P + "portConstraints": "FIXED_SIDE"}), node("b", 20, 20)],
               [edge("e1", "a", "b"), edge("e2", "z", "b"), edge("e3", "wp", "b")]),
         check=lambda g: expect(find(g, "a")["x"] == find(g, "z")["x"])),
    Case("org.vedidiz.ruv.commentBox", "a box placed next to its node fails on a port without a side",
         graph([node("a"), node("c", 20, 10, ports=[{"id": "cp", "width": 4, "height": 4}],
                                 layoutOptions={_P + "commentBox": True})], [edge("e", "a", "cp")]),
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.portConstraints", "RidIv can leave a grown node's port wired to a child inside the node",
         _grown_ported("ridiv", "FIXED_SIDE", wired=True),
         check=lambda g: expect(find(g, "p")["width"] > 34.0 and 0.0 < find(g, "pp")["x"] < find(g, "p")["width"] - 4.0)),
    Case("org.vedidiz.ruv.portConstraints", "VOVaV moves a grown node's port along with its border",
         _grown_ported("vovavCompaction"),
         check=lambda g: expect(find(g, "p")["width"] > 34.0 and find(g, "pp")["x"] == find(g, "p")["width"])),
    Case("org.vedidiz.ruv.padding", "a VOVaV level fails on a child that an infinite side makes infinitely large",
         graph([node("p", children=[node("q")], layoutOptions={_P + "algorithm": "box",
                                                                _P + "padding": "[top=Infinity,left=5,bottom=5,right=5]"}),
                node("z")]),
         {"algorithm": "vovavOverlap"}, error="node 'p' has the size"),
    Case("org.vedidiz.ruv.hierarchyHandling", "an edge from a node laid out alone that also leaves the "
         "INCLUDE_CHILDREN run comes back without sections", _run_left_from_inside(), check=unrouted("e")),
    Case("org.vedidiz.ruv.position", "radial's CROSSING_MINIMIZATION_BY_POSITION writes (0,0) on a node without one",
         graph([node(i) for i in "rabc"], [edge(f"e{i}", "r", i) for i in "abc"]),
         {"algorithm": "radial", "radial.optimizationCriteria": "CROSSING_MINIMIZATION_BY_POSITION"},
         check=_expect(lambda l: find(l, "b")["layoutOptions"].get(_P + "position"), "(0.0,0.0)")),
    Case("org.vedidiz.ruv.layered.highDegreeNodes.treatment", "under INCLUDE_CHILDREN and DOWN, a hub fed from a "
         "WEST port of a compound node with WEST and EAST ports aborts the layout; NORTH and SOUTH ports do not",
         _hub_behind_ports(("NORTH", "SOUTH"), "DOWN"),
         check=lambda g: _aborts_with(_hub_behind_ports(("WEST", "EAST"), "DOWN"), "has an empty end layer")),
    Case("org.vedidiz.ruv.childAreaHeight", "force leaves a node label below the lowest child out of it",
         graph([node("a", labels=[{"id": "l", "text": "x", "width": 20, "height": 40}],
                     layoutOptions={_P + "nodeLabels.placement": "[OUTSIDE, V_BOTTOM, H_CENTER]"})]),
         {"algorithm": "force", "padding": "[top=0,left=0,bottom=0,right=0]"},
         check=_expect(lambda l: (float(l["layoutOptions"][_P + "childAreaHeight"]), find(l, "l")["y"]), (20.0, 25.0))),
    Case("org.vedidiz.ruv.portConstraints", "under FIXED_SIDE and DOWN, port.index orders two EAST ports that the "
         "layout left free puts the other way round",
         graph([node("a", 15, 14),
                node("b", 45, 28, ports=[{"id": f"p{i}", "width": 4, "height": 4,
                                          "layoutOptions": {_P + "port.side": "EAST", _P + "port.index": i}}
                                         for i in (0, 1)],
                     layoutOptions={_P + "portConstraints": "FIXED_SIDE"})],
               [edge("e", "a", "p1")], direction="DOWN"),
         check=lambda g: expect(find(g, "p0")["y"] < find(g, "p1")["y"])),
    Case("org.vedidiz.ruv.algorithm", "radial does not follow an edge that leaves a port: its target stays on the "
         "root's centre, unrouted",
         graph([node("a", 20, 20, ports=[_sided_port("pa", "EAST")]), node("b", 20, 20), node("c", 20, 20)],
               [edge("e1", "pa", "b"), edge("e2", "b", "c")]),
         {"algorithm": "radial"},
         check=lambda g: expect(_xy(g, "b") == (find(g, "a")["x"] + 10.0, find(g, "a")["y"] + 10.0)
                                and "sections" not in find(g, "e1"))),
    Case("org.vedidiz.ruv.interactiveLayout", "a comment box placed next to its node gets -1 for both ids",
         _commented(1, interactiveLayout=True),
         check=_expect(lambda l: [find(l, "c0")["layoutOptions"].get(_P + k) for k in
                                  ("layered.layering.layerId", "layered.crossingMinimization.positionId")],
                       ["-1", "-1"])),
    Case("org.vedidiz.ruv.interactiveLayout", "a comment box placed next to its node keeps the ids it came with",
         graph([node("a", 40, 30), node("b"),
                node("c0", 20, 10, layoutOptions={_P + "commentBox": True, _P + "layered.layering.layerId": 4,
                                                  _P + "layered.crossingMinimization.positionId": 7})],
               [edge("e", "a", "b"), edge("ec0", "c0", "a")], interactiveLayout=True),
         check=_expect(lambda l: [find(l, "c0")["layoutOptions"].get(_P + k) for k in
                                  ("layered.layering.layerId", "layered.crossingMinimization.positionId")],
                       ["4", "7"])),
    Case("org.vedidiz.ruv.commentBox", "under INCLUDE_CHILDREN a box whose edge reaches into a nested node stays in "
         "the layers",
         graph([node("p", 10, 10, children=[node("i1"), node("i2")], edges=[edge("ie", "i1", "i2")]), node("q"),
                node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
               [edge("e", "q", "p"), edge("ec", "c", "i1")], hierarchyHandling="INCLUDE_CHILDREN"),
         check=lambda g: expect(find(g, "c")["x"] + 20.0 < find(g, "p")["x"] and "sections" in find(g, "ec"))),
    Case("org.vedidiz.ruv.commentBox", "the EAST port of fixed position that a box is joined to moves onto the border "
         "that faces the box",
         graph([node("m"), node("n", 60, 40, layoutOptions={_P + "portConstraints": "FIXED_POS"},
                                ports=[{"id": "np", "width": 4, "height": 4, "x": 60, "y": 18,
                                        "layoutOptions": {_P + "port.side": "EAST"}}]),
                node("c", layoutOptions={_P + "commentBox": True})],
               [edge("mn", "m", "n"), edge("ec", "c", "np")]),
         check=lambda g: expect(find(g, "c")["y"] < find(g, "n")["y"] and find(g, "np")["y"] == 0.0
                                and 0.0 < find(g, "np")["x"] < 56.0)),
    Case("org.vedidiz.ruv.commentBox", "a box whose one edge goes to an east port of the node it sits in is placed "
         "above that port, joined by a straight edge",
         graph([node("p", children=[node("m"), node("n", 60, 40),
                                    node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
                     ports=[{"id": "pp", "width": 5, "height": 5, "layoutOptions": {_P + "port.side": "EAST"}}],
                     edges=[edge("mn", "m", "n"), edge("ec", "c", "pp")]), node("z")],
               [edge("e", "pp", "z")]),
         check=lambda g: expect(find(g, "c")["y"] + 10.0 <= find(g, "pp")["y"]
                                and not find(g, "ec")["sections"][0].get("bendPoints"))),
    *[Case("org.vedidiz.ruv.commentBox", f"a box joined to a node itself stays in the layers where {why} gathers "
           "the node's edges on shared ports",
           graph([node("a"), node("n", 40, 30, **extra), node("b"),
                  node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
                 [edge("e1", "a", "n"), edge("e2", "n", "b"), edge("ec", "c", "n")], **options),
           check=lambda g: expect(find(g, "c")["x"] + 20.0 < find(g, "n")["x"]
                                  and find(g, "ec")["sections"][0].get("bendPoints")))
      for why, extra, options in [
          ("mergeEdges", {}, {"layered.mergeEdges": True}),
          ("a hypernode", {"layoutOptions": {_P + "hypernode": True}}, {})]],
    Case("org.vedidiz.ruv.commentBox", "under mergeEdges a box whose edge is the only one entering the node is "
         "still placed next to it",
         graph([node("n", 40, 30), node("b"), node("d"), node("c", 20, 10, layoutOptions={_P + "commentBox": True})],
               [edge("e2", "n", "b"), edge("e3", "n", "d"), edge("ec", "c", "n")], **{"layered.mergeEdges": True}),
         check=lambda g: expect(find(g, "c")["y"] + 10.0 <= find(g, "n")["y"]
                                and not find(g, "ec")["sections"][0].get("bendPoints"))),
    Case("org.vedidiz.ruv.padding", "rectangle packing keeps a node's given size where a negative padding would "
         "make it negative",
         graph([node("p", 33, 44, children=[node("i", 20, 20), node("j", 20, 20)],
                     layoutOptions={_P + "algorithm": "rectpacking",
                                    _P + "padding": "[top=-300,left=-300,bottom=-300,right=-300]"})]),
         check=_expect(lambda l: (find(l, "p")["width"], find(l, "p")["height"]), (33.0, 44.0))),
    Case("org.vedidiz.ruv.padding", "a layered child of a top-down packing level with a negative padding takes "
         "the size of its cell, neither 0 nor its given size",
         graph([node("p", 300, 200, children=[node("i"), node("j")],
                     layoutOptions={_P + "padding": "[top=-200,left=-200,bottom=-200,right=-200]"}), node("z")]),
         {"algorithm": "topdownpacking"},
         check=_expect(lambda l: round(find(l, "p")["width"]), 150)),
    Case("org.vedidiz.ruv.padding", "rectangle packing does not keep the root's given size: a negative padding "
         "makes it 0",
         {**graph([node("i", 20, 20), node("j", 20, 20)]), "width": 33, "height": 44},
         {"algorithm": "rectpacking", "padding": "[top=-300,left=-300,bottom=-300,right=-300]"},
         check=_expect(lambda l: (l["width"], l["height"]), (0.0, 0.0))),
    Case("org.vedidiz.ruv.direction", "box gives a side-less port sticking out past the top-left corner of a child "
         "it enlarges NORTH under DOWN (WEST under RIGHT)",
         graph([node("c", 20, 20, ports=[{"id": "cp", "x": -4, "y": -3, "width": 4, "height": 4}],
                     layoutOptions={_P + "nodeSize.constraints": "[MINIMUM_SIZE]", _P + "nodeSize.minimum": "(80,80)"})]),
         {"algorithm": "box", "direction": "DOWN"},
         check=_expect(lambda l: find(l, "cp")["layoutOptions"][_P + "port.side"], "NORTH")),
    Case("org.vedidiz.ruv.margins", "VOVaV overlap removal lets a label left of a node overlap the neighbour on that side",
         graph([node("b", 40, 40, x=0, y=0),
                node("a", 40, 40, x=100, y=0, labels=[{"id": "l", "text": "x", "x": -35, "y": 15, "width": 30, "height": 10}])]),
         {"algorithm": "vovavOverlap"},
         check=lambda g: expect(find(g, "a")["x"] - 35 < find(g, "b")["x"] + 40)),
    Case("org.vedidiz.ruv.noLayout", "under INCLUDE_CHILDREN an edge from a node left out to its own content is left out",
         graph([node("a"), node("X", layoutOptions={_P + "noLayout": True}, children=[node("c")])], [edge("e", "X", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=unrouted("e")),
    *[Case("org.vedidiz.ruv.scaleFactor", f"{algorithm}: a label's size is scaled, its place {place}",
           graph([node("a", 40, 40, labels=[{"id": "la", "text": "L", "x": 1, "y": 2, "width": 10, "height": 8}],
                       layoutOptions={_P + "scaleFactor": 2,
                                      _P + "nodeLabels.placement": "[H_LEFT, V_TOP, INSIDE]"}), node("b")],
                 [edge("e", "a", "b")]),
           {"algorithm": algorithm},
           check=_expect(lambda l: tuple(find(l, "la")[k] for k in ("x", "y", "width", "height")), expected))
      for algorithm, place, expected in [("layered", "found anew", (5.0, 5.0, 20.0, 16.0)),
                                         ("box", "too", (2.0, 4.0, 20.0, 16.0))]],
    Case("org.vedidiz.ruv.scaleFactor", "a layered parent sizes a child with a minimum size constraint again",
         graph([node("a", layoutOptions={_P + "scaleFactor": 2, _P + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                         _P + "nodeSize.minimum": "(30,20)"}), node("b")], [edge("e", "a", "b")]),
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (30.0, 20.0))),
    Case("org.vedidiz.ruv.json.edgeCoords", "a self loop with two sources at one node is listed under that node",
         graph([node("P", children=[node("a", ports=[{"id": "ap", "width": 4, "height": 4}])])],
               [{"id": "e", "sources": ["a", "ap"], "targets": ["a"]}]),
         {"algorithm": "fixed"}, check=_expect(lambda l: [e["id"] for e in find(l, "a").get("edges", [])], ["e"])),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO under LEFT mirrors a north port along its side, size unchanged",
         _ported(constraints="FIXED_RATIO"), {"direction": "LEFT"},
         check=_expect(lambda l: _xy(l, "pp"), (16.0, -4.0))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO: a node the layered algorithm grows to its content keeps "
         "an east port a quarter down",
         graph([{"id": "P", "width": 40, "height": 40, "layoutOptions": {_P + "portConstraints": "FIXED_RATIO"},
                 "ports": [{"id": "p", "x": 40, "y": 10, "width": 4, "height": 4,
                            "layoutOptions": {_P + "port.side": "EAST"}}],
                 "children": [node("c1"), node("c2", 80, 80)], "edges": [edge("k", "c1", "c2")]}, node("o")],
               [edge("e", "o", "p")]),
         check=lambda l: expect(find(l, "p")["y"] == find(l, "P")["height"] / 4 > 10)),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO: a node whose content the box algorithm lays out "
         "keeps an east port 10 down, not a quarter",
         graph([{"id": "P", "width": 40, "height": 40,
                 "layoutOptions": {_P + "portConstraints": "FIXED_RATIO", _P + "algorithm": "box"},
                 "ports": [{"id": "p", "x": 40, "y": 10, "width": 4, "height": 4,
                            "layoutOptions": {_P + "port.side": "EAST"}}],
                 "children": [node("c1"), node("c2", 80, 80)]}, node("o")],
               [edge("e", "o", "p")]),
         check=lambda l: expect(find(l, "p")["y"] == 10 < find(l, "P")["height"] / 4)),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO: an east port wired to a child of the node the layered "
         "algorithm grows shifts off its quarter",
         graph([{"id": "P", "width": 40, "height": 40, "layoutOptions": {_P + "portConstraints": "FIXED_RATIO"},
                 "ports": [{"id": "p", "x": 40, "y": 10, "width": 4, "height": 4,
                            "layoutOptions": {_P + "port.side": "EAST"}}],
                 "children": [node("c1"), node("c2", 80, 80)],
                 "edges": [edge("k", "c1", "c2"), edge("w", "c2", "p")]}, node("o")],
               [edge("e", "o", "p")]),
         check=lambda l: expect(find(l, "p")["y"] > find(l, "P")["height"] / 4 + 1)),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO with PORTS but not MINIMUM_SIZE: layered sizes the node 0 x 0",
         graph([node("a", 30, 20, ports=[{"id": "pp", "width": 4, "height": 4, "x": 10, "y": -2,
                                          "layoutOptions": {_P + "port.side": "NORTH"}}],
                     layoutOptions={_P + "portConstraints": "FIXED_RATIO", _P + "nodeSize.constraints": "[PORTS]"}),
                node("b")], [edge("e", "pp", "b")]),
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"]), (0.0, 0.0))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_POS under LEFT: a grown leaf keeps a north port's distance "
         "from its right end",
         _ported_grown("FIXED_POS"), {"direction": "LEFT"},
         check=_expect(lambda l: (find(l, "a")["width"], _xy(l, "pp")), (60.0, (40.0, -4.0)))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO under UP with ROTATION congruency still mirrors an east port",
         _ported_grown_with_east("FIXED_RATIO"), {"direction": "UP", "layered.directionCongruency": "ROTATION"},
         check=_expect(lambda l: (_xy(l, "pp"), _xy(l, "pe")), ((20.0, -4.0), (60.0, 28.0)))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO under DOWN with ROTATION congruency mirrors a north port, "
         "size unchanged",
         _ported(constraints="FIXED_RATIO"), {"direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         check=_expect(lambda l: _xy(l, "pp"), (16.0, -4.0))),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_POS under LEFT with ROTATION congruency: a grown leaf keeps an "
         "east port's distance from its bottom too",
         _ported_grown_with_east("FIXED_POS"), {"direction": "LEFT", "layered.directionCongruency": "ROTATION"},
         check=_expect(lambda l: (_xy(l, "pp"), _xy(l, "pe")), ((40.0, -4.0), (60.0, 24.0)))),
    Case("org.vedidiz.ruv.portConstraints", "node sizing of a force level around puts the port of a node that force "
         "grew back on its border",
         _grown_ported("force"), {"algorithm": "force"},
         check=_check_port_on_right_border),
    Case("org.vedidiz.ruv.portConstraints", "box keeps a FIXED_POS port's place when it grows the node to its minimum",
         _ported_grown("FIXED_POS"), {"algorithm": "box"},
         check=_expect(lambda l: (find(l, "a")["width"], _xy(l, "pp")), (60.0, (10.0, -2.0)))),
    Case("org.vedidiz.ruv.portConstraints", "box sizes a FIXED_POS child by its ports: an east port sets only the height",
         graph([node("a", 40, 30, ports=[{"id": "pe", "width": 4, "height": 4, "x": 40, "y": 20,
                                          "layoutOptions": {_P + "port.side": "EAST"}}],
                     layoutOptions={_P + "portConstraints": "FIXED_POS", _P + "nodeSize.constraints": "[PORTS]"})]),
         {"algorithm": "box"},
         check=_expect(lambda l: (find(l, "a")["width"], find(l, "a")["height"], _xy(l, "pe")), (2.0, 24.0, (2.0, 20.0)))),
    Case("org.vedidiz.ruv.childAreaWidth", "tree: only the children's boxes count, a route around them does not",
         graph([{"id": "C", "children": [node("a"), node("b"), node("c")],
                 "edges": [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "a")],
                 "layoutOptions": {_P + "algorithm": "zevizu"}}]),
         check=lambda g: expect(_tree_area_against_route(g)[0] == 30
                                and _tree_area_against_route(g)[2] < _tree_area_against_route(g)[1])),
    *[Case("org.vedidiz.ruv.algorithm", f"{name} fails an edge with two targets",
           graph([node("a"), node("b"), node("c")], [{"id": "e", "sources": ["a"], "targets": ["b", "c"]}]),
           {"algorithm": name}, error=message)
      for name, message in (("layered", "Hyperedges are not supported."),
                            ("force", "Graph must not contain hyperedges."))],
    *[Case("org.vedidiz.ruv.algorithm", f"{name}: an edge with two targets {how} passes without a route",
           _hyper_across(ends), {"algorithm": name}, check=unrouted("h"))
      for name, how, ends in (("force", "whose only source is nested deeper", (["q1"], ["y", "z"])),
                              ("layered", "whose first target is nested deeper", (["y"], ["q1", "z"])),
                              ("layered", "marked noLayout", (["y"], ["z", "y"], True)))],
    Case("org.vedidiz.ruv.algorithm", "layered fails an edge across levels whose first source and target are its children",
         _hyper_across((["y"], ["z", "q1"])), error="Hyperedges are not supported."),
    Case("org.vedidiz.ruv.algorithm", "layered fails an edge from a child of p to p and another child",
         _hyper_across((["q1"], ["p", "q2"])), error="Hyperedges are not supported."),
    Case("org.vedidiz.ruv.algorithm", "layered passes over an edge from p to p and its child",
         _hyper_across((["p"], ["p", "q1"])), check=unrouted("h")),
    Case("org.vedidiz.ruv.algorithm", "force fails an edge with two targets marked noLayout too",
         _hyper_across((["y"], ["z", "y"], True)), {"algorithm": "force"}, error="Graph must not contain hyperedges."),
    Case("org.vedidiz.ruv.noLayout", "under INCLUDE_CHILDREN layered still fails an edge with two targets left out",
         _hyper_across((["y"], ["z", "y"], True)), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="Hyperedges are not supported."),
    *[Case("org.vedidiz.ruv.layoutAncestors", f"{value!r} is {'kept as ' + repr(kept) if kept else 'dropped'}, no error",
           chain(2), {"layoutAncestors": value},
           check=lambda g, kept=kept: expect(g["layoutOptions"].get(PREFIX + "layoutAncestors") == kept))
      for value, kept in (("true", "true"), (1, None))],
    Case("org.vedidiz.ruv.maxAnimTime", "a 32-bit integer comes back as text; 3.0 and 2^31 are dropped, no error",
         chain(2), {"maxAnimTime": 2147483647},
         check=lambda g: expect(g["layoutOptions"][PREFIX + "maxAnimTime"] == "2147483647" and all(
             PREFIX + "maxAnimTime" not in laid_out_with(chain(2), maxAnimTime=v)["layoutOptions"]
             for v in (3.0, 2147483648)))),
    Case("org.vedidiz.ruv.maxAnimTime", "a signed text such as -3 comes back as text",
         chain(2), {"maxAnimTime": "-3"},
         check=_expect(lambda l: l["layoutOptions"][PREFIX + "maxAnimTime"], "-3")),
    *[Case(_P + key, f"{value!r} is {'kept as ' + repr(kept) if kept else 'dropped'}, no error",
           chain(2), {key: value},
           check=lambda g, key=key, kept=kept: expect(g["layoutOptions"].get(_P + key) == kept))
      for key, value, kept in (("animate", True, "true"), ("animate", "TRUE", "true"), ("animate", 1, None),
                               ("animate", "yes", None),
                               ("animTimeFactor", -1, "-1"), ("animTimeFactor", "-3", "-3"),
                               ("animTimeFactor", 5.0, None))],
]

# Spacings, partitions, node and port labels, ports, node sizes, top-down sizing, self loops and
# edges.
from option_claims import PREFIX, lay_out, with_options  # noqa: E402


def labelled_node(labels, ports=(), width=60, height=40, **options):
    """Node "a" with labels (id, width, height[, options]) and ports (id, side, number of 10 x 8 labels)."""
    return node("a", width, height, layoutOptions={PREFIX + k: v for k, v in options.items()},
                labels=[{"id": i, "text": i, "width": w, "height": h, "x": 3, "y": 4,
                         "layoutOptions": {PREFIX + k: v for k, v in (rest[0] if rest else {}).items()}}
                        for i, w, h, *rest in labels],
                ports=[{"id": i, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": side},
                        "labels": [{"id": f"{i}l{k}", "text": "p", "width": 10, "height": 8} for k in range(n)]}
                       for i, side, n in ports])


def inner_edge_port_labels(group, algorithm="layered"):
    """Node "a" with a child c0 and an east port p of three 10 x 10 labels, joined to c0 only inside
    "a"; labels outside and next to the port where possible; a separate node "b"."""
    port = {"id": "p", "width": 8, "height": 8, "layoutOptions": {PREFIX + "port.side": "EAST"},
            "labels": [{"id": f"pl{k}", "text": "p", "width": 10, "height": 10} for k in range(3)]}
    a = node("a", 60, 60, ports=[port], children=[node("c0", 20, 20)], edges=[edge("ie", "p", "c0")],
             layoutOptions={PREFIX + "portLabels.placement": "[OUTSIDE, NEXT_TO_PORT_IF_POSSIBLE]",
                            PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "portLabels.treatAsGroup": group})
    return graph([a, node("b")], algorithm=algorithm)


def edge_label_graph(placement="CENTER", **edge_options):
    """a -> b with one labelled edge e0 (label "l")."""
    return graph([node("a"), node("b")],
                 [edge("e0", "a", "b", layoutOptions={PREFIX + k: v for k, v in edge_options.items()},
                       labels=[{"id": "l", "text": "l", "width": 20, "height": 10,
                                "layoutOptions": {PREFIX + "edgeLabels.placement": placement}}])])


def inline_label_graph():
    """edge_label_graph() with its centre label made inline."""
    laid = edge_label_graph()
    laid["edges"][0]["labels"][0]["layoutOptions"][PREFIX + "edgeLabels.inline"] = True
    return laid


def port_loop_graph(through_ports=True, **node_options):
    """Node "a" (80 x 60) whose self loop "s" is marked to run inside it, and a -> b."""
    ports = [{"id": "pa", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "EAST"}},
             {"id": "pb", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "WEST"}}]
    loop = edge("s", "pa", "pb") if through_ports else edge("s", "a", "a")
    loop["layoutOptions"] = {PREFIX + "insideSelfLoops.yo": True}
    a = node("a", 80, 60, ports=ports if through_ports else [],
             layoutOptions={PREFIX + "insideSelfLoops.activate": True,
                            **{PREFIX + k: v for k, v in node_options.items()}})
    return graph([a, node("b")], [loop, edge("e", "a", "b")])


def given_route(laid, ident="s"):
    """`laid` with a straight route from (1, 2) to (30, 2) given to the edge `ident`."""
    find(laid, ident)["sections"] = [{"id": ident + "0", "startPoint": {"x": 1, "y": 2}, "endPoint": {"x": 30, "y": 2}}]
    return laid


def keeps_given_route(ident="s"):
    """A check that the edge `ident` came back with the route given_route gave it."""
    def check(laid_out):
        section, = find(laid_out, ident)["sections"]
        assert (section["startPoint"], section["endPoint"]) == ({"x": 1, "y": 2}, {"x": 30, "y": 2})
    return check


def _crosses(box, sections):
    """One straight section at a height inside the box, from beyond its left side to beyond its right."""
    (section,) = sections
    (x0, y0), (x1, y1) = ((section[k]["x"], section[k]["y"]) for k in ("startPoint", "endPoint"))
    return (not section.get("bendPoints") and y0 == y1 and box[1] < y0 < box[1] + box[3]
            and min(x0, x1) <= box[0] and max(x0, x1) >= box[0] + box[2])


def box_holds(box, x, y):
    return box[0] <= x <= box[0] + box[2] and box[1] <= y <= box[1] + box[3]


def spline_middle(laid_out, ident):
    """The middle of the first cubic piece of a spline route."""
    section = find(laid_out, ident)["sections"][0]
    p0, p1, p2, p3 = [section["startPoint"], *section["bendPoints"][:2], section["endPoint"]]
    return tuple((a[k] + 3 * b[k] + 3 * c[k] + d[k]) / 8 for k in ("x", "y") for a, b, c, d in [(p0, p1, p2, p3)])


def two_port_loops(**node_options):
    """port_loop_graph(**node_options) with a second marked loop "s2" from pb back to pa."""
    laid = port_loop_graph(**node_options)
    laid["edges"].append(edge("s2", "pb", "pa", layoutOptions={PREFIX + "insideSelfLoops.yo": True}))
    return laid


def labelled_loop_compound(mark):
    """Node "p" holding q1 -> q2, with EAST ports pa and pb labelled INSIDE and
    NEXT_TO_PORT_IF_POSSIBLE, a loop pa -> pb (marked to run inside if `mark`, but p does not
    activate inside loops) and pa -> z."""
    ports = [{"id": ident, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "EAST"},
              "labels": [{"id": ident + "l", "text": "l", "width": 20, "height": 8}]} for ident in ("pa", "pb")]
    loop = edge("s", "pa", "pb", **({"layoutOptions": {PREFIX + "insideSelfLoops.yo": True}} if mark else {}))
    p = node("p", 60, 60, ports=ports, children=[node("q1"), node("q2")], edges=[edge("ei", "q1", "q2")],
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                            PREFIX + "portLabels.placement": "[INSIDE, NEXT_TO_PORT_IF_POSSIBLE]"})
    return graph([p, node("z")], [loop, edge("e", "pa", "z")])


def labelled_loop_compound_down(mark):
    """labelled_loop_compound(mark) laid out DOWN, its ports moved to the north side."""
    laid = with_options(labelled_loop_compound(mark), {"direction": "DOWN"})
    for port in find(laid, "p")["ports"]:
        port["layoutOptions"][PREFIX + "port.side"] = "NORTH"
    return laid


def label_centred_on_port(laid_out):
    """Whether pa's label is centred on pa across the east side."""
    label, port = find(laid_out, "pal"), find(laid_out, "pa")
    return label["y"] + label["height"] / 2 == port["height"] / 2


def port_touches(laid_out, node_ident, port_ident, point):
    """Whether the point lies on the box of the port (given relative to its node), within 1."""
    n, p = find(laid_out, node_ident), find(laid_out, port_ident)
    x0, y0 = n["x"] + p["x"], n["y"] + p["y"]
    return x0 - 1 <= point["x"] <= x0 + p["width"] + 1 and y0 - 1 <= point["y"] <= y0 + p["height"] + 1


def expect(condition):
    assert condition


def fixed_side_loop_graph():
    """Node "a" (44 x 40, fixed port sides, content laid out DOWN) with an inside loop from its top
    port to its right one."""
    ports = [{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for p, side in (("p0", "NORTH"), ("p1", "EAST"))]
    a = node("a", 44, 40, ports=ports,
             layoutOptions={PREFIX + "insideSelfLoops.activate": True, PREFIX + "portConstraints": "FIXED_SIDE",
                            PREFIX + "direction": "DOWN"})
    return graph([a], [edge("s", "p0", "p1", layoutOptions={PREFIX + "insideSelfLoops.yo": True})])


def inside_looped(**node_options):
    """Node "a" (80 x 60, ports on its left and right) with a loop between them routed inside it, and
    an edge to "b"; `node_options` (short keys) go on "a"."""
    ports = [{"id": p, "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": side}}
             for p, side in (("p1", "EAST"), ("p2", "WEST"))]
    a = node("a", 80, 60, ports=ports, layoutOptions={PREFIX + "insideSelfLoops.activate": True,
                                                      **{PREFIX + k: v for k, v in node_options.items()}})
    a["edges"] = [edge("s", "p1", "p2", layoutOptions={PREFIX + "insideSelfLoops.yo": True})]
    return graph([a, node("b")], [edge("e", "a", "b")])


def two_north_ports_loop(**options):
    """Node "a" with fixed port sides and two NORTH ports, an inside loop on the first."""
    ports = [{"id": p, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"}} for p in ("p0", "p1")]
    a = node("a", 30, 30, ports=ports,
             layoutOptions={PREFIX + "insideSelfLoops.activate": True, PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([a], [edge("s", "p0", "p0", layoutOptions={PREFIX + "insideSelfLoops.yo": True})], **options)


def two_side_ports_loop(side, labelled=False, **node_options):
    """Node "a" with fixed port sides, ports p0 and p1 on `side` and an inside loop p0 -> p1
    (labelled if `labelled`)."""
    ports = [{"id": p, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": side}} for p in ("p0", "p1")]
    a = node("a", 60, 40, ports=ports,
             layoutOptions={PREFIX + "insideSelfLoops.activate": True, PREFIX + "portConstraints": "FIXED_SIDE",
                            **{PREFIX + k: v for k, v in node_options.items()}})
    loop = edge("s", "p0", "p1", layoutOptions={PREFIX + "insideSelfLoops.yo": True},
                **({"labels": [{"text": "x", "width": 8, "height": 6}]} if labelled else {}))
    return graph([a, node("b")], [loop])


def opposite_inside_loops(sides=None, labelled=(True, False)):
    """Node "a" with ports p0, p1 (on `sides` with FIXED_SIDE, else free) and inside loops p0 -> p1
    and p1 -> p0, labelled as `labelled` says."""
    ports = [{"id": p, "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": side} if side else {}}
             for p, side in zip(("p0", "p1"), sides or (None, None))]
    options = {PREFIX + "insideSelfLoops.activate": True}
    if sides:
        options[PREFIX + "portConstraints"] = "FIXED_SIDE"
    loops = [edge(i, s, t, layoutOptions={PREFIX + "insideSelfLoops.yo": True},
                  **({"labels": [{"text": "x", "width": 8, "height": 6}]} if lab else {}))
             for (i, s, t), lab in zip((("l0", "p0", "p1"), ("l1", "p1", "p0")), labelled)]
    return graph([node("a", 60, 40, ports=ports, layoutOptions=options), node("b")], loops)


def inside_port_labels_node(activate):
    """Node "a" (30 x 20, no loops) with fixed-side ports on its right and left whose labels are placed
    inside and sized for, `insideSelfLoops.activate` as given, and a -> b."""
    ports = [{"id": p, "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": side},
              "labels": [{"text": "pl", "width": 25, "height": 8}]} for p, side in (("q0", "EAST"), ("q1", "WEST"))]
    a = node("a", ports=ports, layoutOptions={PREFIX + "insideSelfLoops.activate": activate,
                                              PREFIX + "portConstraints": "FIXED_SIDE",
                                              PREFIX + "nodeSize.constraints": "[PORTS, PORT_LABELS]",
                                              PREFIX + "portLabels.placement": "[INSIDE]"})
    return graph([a, node("b")], [edge("e", "a", "b")])


def port_sides(laid_out, ident):
    """The sides of the node's box on which its ports lie, in port order."""
    n = find(laid_out, ident)
    return tuple("WEST" if p["x"] + p["width"] <= 0 else "EAST" if p["x"] >= n["width"]
                 else "NORTH" if p["y"] + p["height"] <= 0 else "SOUTH" if p["y"] >= n["height"] else "?"
                 for p in n["ports"])


def ridiv_thick(thickness):
    """A path a -> b -> c laid out by RidIv, its edges `thickness` thick."""
    edges = [edge(f"e{i}", s, t, layoutOptions={PREFIX + "edge.thickness": thickness})
             for i, (s, t) in enumerate((("a", "b"), ("b", "c")))]
    return graph([node("a", x=0, y=0), node("b", 40, 30, x=80, y=0), node("c", x=80, y=60)], edges, algorithm="ridiv",
                 **{"spacing.componentComponent": 20})


def node_boxes(laid_out):
    return [(c["x"], c["y"], c["width"], c["height"]) for c in laid_out["children"]]


def shape_of(laid_out):
    """The boxes of the children and the routes of the edges, without any options."""
    return node_boxes(laid_out), [e.get("sections") for e in laid_out["edges"]]


def g_partitioned_interactive():
    """n0 (30 wide, partition 1), n1 (40, none), n2 (40, partition 0); edges n0 -> n2, n1 -> n0, n1 -> n2,
    n2 -> n1; INTERACTIVE cycle breaking."""
    return graph([node(f"n{i}", w, 20, **({"layoutOptions": {PREFIX + "partitioning.partition": part}}
                                          if part is not None else {}))
                  for i, (w, part) in enumerate(((30, 1), (40, None), (40, 0)))],
                 [edge(f"e{i}", f"n{s}", f"n{t}") for i, (s, t) in enumerate(((0, 2), (1, 0), (1, 2), (2, 1)))],
                 **{"layered.cycleBreaking.strategy": "INTERACTIVE"})


def _inside_label_fits(laid_out):
    """Whether the label ml of the port mp lies within the node m."""
    m, port, label = find(laid_out, "m"), find(laid_out, "mp"), find(laid_out, "ml")
    x, y = port["x"] + label["x"], port["y"] + label["y"]
    return 0 <= x and x + label["width"] <= m["width"] and 0 <= y and y + label["height"] <= m["height"]


def _aborts_with(graph_, message):
    try:
        lay_out(graph_)
    except BaseException as error:  # the abort exception derives from BaseException only
        assert type(error).__name__ == "Abort" and message in str(error), error
        return
    raise AssertionError("the layout did not stop")


def _check_loop_below_node(laid_out):
    a, section = find(laid_out, "a"), find(laid_out, "s")["sections"][0]
    lowest = max(p["y"] for p in [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]])
    assert lowest > a["y"] + a["height"] and find(laid_out, "p1")["y"] > a["height"]


def _parts_in_compound(options):
    """TWO_PARTS inside a compound node c that carries `options`."""
    return graph([{"id": "c", "children": TWO_PARTS["children"], "edges": TWO_PARTS["edges"],
                   "layoutOptions": options}])


def nested_with_leaving_edge(alignment):
    """Root under INCLUDE_CHILDREN: n (at least 200 x 150, two NORTH ports without edges) holds c -> c2,
    and c2 -> m leaves n."""
    n = node("n", ports=[{"id": f"p{i}", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                         for i in range(2)],
             children=[node("c"), node("c2")], edges=[edge("ei", "c", "c2")],
             layoutOptions={PREFIX + k: v for k, v in {
                 "portConstraints": "FIXED_SIDE", "portAlignment.default": alignment,
                 "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(200, 150)"}.items()})
    return graph([n, node("m")], [edge("eo", "c2", "m")], hierarchyHandling="INCLUDE_CHILDREN")


def laid_out_with(graph_, **options):
    return lay_out(with_options(graph_, options))


def force_label_x():
    """Where force puts the centre label of edge_label_graph() with the defaults."""
    return find(laid_out_with(edge_label_graph(), algorithm="force"), "l")["x"]


def tail_labelled_fan(routing):
    """a (40 x 20) -> b0, b1, b2 laid out DOWN, each edge with one TAIL label l0, l1, l2 (20 x 10)."""
    labelled = [edge(f"e{i}", "a", f"b{i}", labels=[{"id": f"l{i}", "text": "l", "width": 20, "height": 10,
                                                      "layoutOptions": {PREFIX + "edgeLabels.placement": "TAIL"}}])
                for i in range(3)]
    return graph([node("a", 40, 20)] + [node(f"b{i}", 30, 20) for i in range(3)], labelled,
                 direction="DOWN", edgeRouting=routing, **{"spacing.edgeLabel": 25})


def route_points(laid_out, ident, steps=200):
    """Points along the drawn route of the edge: its segments, or its cubic curves under SPLINES."""
    points = []
    for section in find(laid_out, ident)["sections"]:
        ps = [(p["x"], p["y"]) for p in [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]]
        curved = laid_out["layoutOptions"].get(PREFIX + "edgeRouting") == "SPLINES"
        for k in range(0, len(ps) - 1, 3 if curved else 1):
            for i in range(steps + 1):
                t, u = i / steps, 1 - i / steps
                if curved:
                    a, b, c, d = ps[k:k + 4]
                    points.append(tuple(u ** 3 * a[j] + 3 * u * u * t * b[j] + 3 * u * t * t * c[j] + t ** 3 * d[j]
                                        for j in (0, 1)))
                else:
                    a, b = ps[k], ps[k + 1]
                    points.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return points


def route_crosses_own_label(laid_out, i):
    label = find(laid_out, f"l{i}")
    return any(label["x"] < x < label["x"] + label["width"] and label["y"] < y < label["y"] + label["height"]
               for x, y in route_points(laid_out, f"e{i}"))


def label_off_centres_midpoint(laid_out):
    """How far the label l of edge e0 sits right of and above the point halfway between a's and b's centres."""
    a, b, label = find(laid_out, "a"), find(laid_out, "b"), find(laid_out, "l")
    mid_x = (a["x"] + a["width"] / 2 + b["x"] + b["width"] / 2) / 2
    mid_y = (a["y"] + a["height"] / 2 + b["y"] + b["height"] / 2) / 2
    return label["x"] - mid_x, mid_y - (label["y"] + label["height"])


def _uneven_ports(constraints, free=False, uniform=True):
    """Node "a" (40 x 60) with EAST ports u0, u1, u2 at y 0, 6 and 40 (unless free), labels 5, 30 and 5
    high, sized from PORTS and PORT_LABELS, with UNIFORM_PORT_SPACING (unless not uniform)."""
    ports = [{"id": f"u{i}", "width": 4, "height": 4, **({} if free else {"x": 40, "y": y}),
              "layoutOptions": {PREFIX + "port.side": "EAST"},
              "labels": [{"id": f"u{i}l", "text": "l", "width": 10, "height": h}]}
             for i, (y, h) in enumerate([(0, 5), (6, 30), (40, 5)])]
    options = {PREFIX + "portConstraints": constraints, PREFIX + "nodeSize.constraints": "[PORTS, PORT_LABELS]"}
    if uniform:
        options[PREFIX + "nodeSize.options"] = "[DEFAULT_MINIMUM_SIZE, UNIFORM_PORT_SPACING]"
    return node("a", 40, 60, ports=ports, layoutOptions=options)


def _top_labelled_ports(widths, uniform):
    """Node "a" (10 x 10, FIXED_ORDER) with NORTH ports t0, t1, ... whose labels are this wide, sized
    from PORTS and PORT_LABELS (with UNIFORM_PORT_SPACING if uniform), each port joined to "b"."""
    ports = [{"id": f"t{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"},
              "labels": [{"id": f"t{i}l", "text": "l", "width": w, "height": 6}]} for i, w in enumerate(widths)]
    options = {PREFIX + "portConstraints": "FIXED_ORDER", PREFIX + "nodeSize.constraints": "[PORTS, PORT_LABELS]"}
    if uniform:
        options[PREFIX + "nodeSize.options"] = "[DEFAULT_MINIMUM_SIZE, UNIFORM_PORT_SPACING]"
    return graph([node("a", 10, 10, ports=ports, layoutOptions=options), node("b")],
                 [edge(f"e{i}", f"t{i}", "b") for i in range(len(widths))])


def _check_leftmost_label_ignored(laid_out):
    """_top_labelled_ports laid out LEFT: a wide label on the leftmost top port leaves node a's width,
    one on the rightmost does not."""
    ports = sorted(find(laid_out, "a")["ports"], key=lambda p: p["x"])

    def width_with_wide(port):
        widths = [40 if f"t{i}" == port["id"] else 5 for i in range(len(ports))]
        return find(laid_out_with(_top_labelled_ports(widths, uniform=True), direction="LEFT"), "a")["width"]
    assert width_with_wide(ports[0]) == find(laid_out, "a")["width"] != width_with_wide(ports[-1])


def _minimum_with_padding(accounts):
    """A root (MINIMUM_SIZE 500 x 400) holding a (MINIMUM_SIZE 200 x 150, content laid out by force)
    and b, both with MINIMUM_SIZE_ACCOUNTS_FOR_PADDING if `accounts`."""
    size = {"nodeSize.constraints": "MINIMUM_SIZE",
            **({"nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]"} if accounts else {})}
    a = node("a", 50, 50, children=[node("x", 5, 5), node("y", 5, 5)], edges=[edge("i", "x", "y")],
             layoutOptions={**{PREFIX + k: v for k, v in size.items()}, PREFIX + "algorithm": "force",
                            PREFIX + "nodeSize.minimum": "(200,150)"})
    return graph([a, node("b")], [edge("e", "a", "b")], **size, **{"nodeSize.minimum": "(500,400)"})


def _port_xs(laid_out):
    return [p["x"] for p in find(laid_out, "a")["ports"]]


def _gaps(xs):
    xs = sorted(xs)
    return [b - a for a, b in zip(xs, xs[1:])]


def _minimum_holder(algorithm, minimum):
    """A compound child c (10 x 10) laid out by this algorithm with MINIMUM_SIZE and this minimum,
    holding x -> y, joined from a leaf b."""
    c = {"id": "c", "width": 10, "height": 10, "children": [node("x"), node("y")], "edges": [edge("ei", "x", "y")],
         "layoutOptions": {PREFIX + "algorithm": algorithm, PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                           PREFIX + "nodeSize.minimum": minimum}}
    return graph([node("b"), c], [edge("eo", "b", "c")])


def _port_anchor_default(side):
    """Where edge ep inside _ported_compound's node p ends on port pp (with pp on this side), from pp's corner."""
    laid = _laid_out_with_port_on(side)
    pp, start = find(laid, "pp"), find(laid, "ep")["sections"][0]["startPoint"]
    return start["x"] - pp["x"], start["y"] - pp["y"]


def _laid_out_with_port_on(side):
    laid = _ported_compound()
    port = find(laid, "pp")
    port.pop("x"), port.pop("y")
    port["layoutOptions"][PREFIX + "port.side"] = side
    return lay_out(laid)


def _port_gaps(laid_out):
    """The gaps between the tops of node a's ports, top to bottom."""
    ys = sorted(p["y"] for p in find(laid_out, "a")["ports"])
    return [round(b - a, 6) for a, b in zip(ys, ys[1:])]


def _port_frame(laid_out):
    """Node a's box and its ports' places."""
    return box_of(laid_out, "a"), [(p["x"], p["y"]) for p in find(laid_out, "a")["ports"]]


def box_of(laid_out, ident):
    n = find(laid_out, ident)
    return (n.get("x"), n.get("y"), n.get("width"), n.get("height"))


def joined_span(laid_out):
    """The mean distance between the centres of the nodes that an edge joins."""
    def centre(ident):
        x, y, w, h = box_of(laid_out, ident)
        return x + w / 2, y + h / 2
    spans = [math.dist(centre(e["sources"][0]), centre(e["targets"][0])) for e in laid_out["edges"]]
    return sum(spans) / len(spans)


def gap_between(laid_out, first, second):
    """How far apart two nodes' boxes are: the larger of the gaps along x and y (negative: overlap)."""
    ax, ay, aw, ah = box_of(laid_out, first)
    bx, by, bw, bh = box_of(laid_out, second)
    return max(bx - (ax + aw), ax - (bx + bw), by - (ay + ah), ay - (by + bh))


def outside_label_star():
    """A root n0 with children n1 and n2, each 30 x 20 with a 60 x 20 label above its centre."""
    placement = {PREFIX + "nodeLabels.placement": "[OUTSIDE, V_TOP, H_CENTER]"}
    return graph([node(f"n{i}", labels=[{"id": f"l{i}", "text": "l", "width": 60, "height": 20}],
                       layoutOptions=placement) for i in range(3)],
                 [edge("e1", "n0", "n1"), edge("e2", "n0", "n2")])


def label_over_other_node(laid_out):
    """Whether some node's label overlaps another node of the same level."""
    nodes = laid_out["children"]
    for owner in nodes:
        for label in owner.get("labels", []):
            lx, ly = owner["x"] + label["x"], owner["y"] + label["y"]
            for other in nodes:
                if other is not owner and lx < other["x"] + other["width"] and other["x"] < lx + label["width"] \
                        and ly < other["y"] + other["height"] and other["y"] < ly + label["height"]:
                    return True
    return False


def radial_three_circles():
    """A tree of depth 3 whose second and third circles come within 100 of each other."""
    return graph([node("n0", 40, 20), node("n1", 20, 20), node("n2", 20, 40), node("n3", 20, 20), node("n4", 20, 40)],
                 [edge("e1", "n0", "n1"), edge("e2", "n1", "n2"), edge("e3", "n0", "n3"), edge("e4", "n2", "n4")])


def vovav_siblings():
    """A root with two children, all three well apart; compaction pulls both children onto one spot."""
    return graph([node("n0", 20, 20, x=0, y=120), node("n1", 40, 40, x=0, y=180), node("n2", 40, 40, x=60, y=120)],
                 [edge("e1", "n0", "n1"), edge("e2", "n0", "n2")])


def rooted_port_loop_graph():
    """port_loop_graph() with a node r feeding a, so that r is the only node without incoming edges."""
    g = port_loop_graph()
    g["children"].append(node("r"))
    g["edges"].append(edge("f", "r", "a"))
    return g


def _check_loop_at_port(laid_out):
    a, pa = find(laid_out, "a"), find(laid_out, "pa")
    start = find(laid_out, "s")["sections"][0]["startPoint"]
    expect(start["x"] == a["x"] + pa["x"] + pa["width"] and a["y"] + pa["y"] <= start["y"] <= a["y"] + pa["y"] + 6)


def _check_half_both_sides(laid_out):
    """Label l right of e0 by 2 + 5; with ALWAYS_DOWN left of it by as much (RIGHT would keep 2 + 15 above)."""
    right = find(laid_out, "l")["x"] - find(laid_out, "e0")["sections"][0]["startPoint"]["x"]
    other = laid_out_with(edge_label_graph(**{"edge.thickness": 10}), direction="DOWN",
                          **{"layered.edgeLabels.sideSelection": "ALWAYS_DOWN"})
    left = find(other, "e0")["sections"][0]["startPoint"]["x"] - sum(box_of(other, "l")[0::2])
    expect((right, left) == (7, 7))
def _top_port_places(laid_out):
    return box_of(laid_out, "a"), [(find(laid_out, f"p{i}")["x"], find(laid_out, f"p{i}")["y"]) for i in range(3)]


def _top_ported(**options):
    """Node "a" (100 x 100) with three 10 x 10 ports on its top side (sides fixed), p0 -> b."""
    a = node("a", 100, 100, layoutOptions={PREFIX + k: v for k, v in {"portConstraints": "FIXED_SIDE", **options}.items()},
             ports=[{"id": f"p{i}", "width": 10, "height": 10, "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                    for i in range(3)])
    return graph([a, node("b")], [edge("e", "p0", "b")])


def _inline_label_halfway(laid_out):
    a, b, label = box_of(laid_out, "a"), box_of(laid_out, "b"), box_of(laid_out, "l")
    centre = (label[0] + label[2] / 2, label[1] + label[3] / 2)
    halfway = ((a[0] + a[2] / 2 + b[0] + b[2] / 2) / 2, (a[1] + a[3] / 2 + b[1] + b[3] / 2) / 2)
    section = find(laid_out, "e0")["sections"][0]
    middle_x = (section["startPoint"]["x"] + section["endPoint"]["x"]) / 2
    expect(max(abs(u - v) for u, v in zip(centre, halfway)) < 1e-9 and abs(middle_x - centre[0] - 12.5) < 1e-9)


def _looped_label(placement):
    """a -> b, and a self loop s on a with one label "l" placed as given."""
    return graph([node("a"), node("b")],
                 [edge("e", "a", "b"),
                  edge("s", "a", "a", labels=[{"id": "l", "text": "l", "width": 20, "height": 10,
                                               "layoutOptions": {PREFIX + "edgeLabels.placement": placement}}])])


def _corner_port(direction, x=-6, width=6):
    """Node "a" (40 x 30, FIXED_SIDE) with a side-less port p (6 x 6 at (-6, -6) by default), p -> b."""
    a = node("a", 40, 30, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
             ports=[{"id": "p", "width": width, "height": 6, "x": x, "y": -6}])
    return graph([a, node("b")], [edge("e", "p", "b")], direction=direction)


def _two_ports_back(side):
    """z -> a -> b; a (FIXED_SIDE) has ports p and q on the given side, b -> p and q -> z."""
    ports = [{"id": i, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}} for i in "pq"]
    a = node("a", 40, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}, ports=ports)
    return graph([node("z", 20, 20), a, node("b", 20, 20)],
                 [edge("e0", "z", "a"), edge("e1", "a", "b"), edge("e", "b", "p"), edge("f", "q", "z")])


def _minus_infinite_offset(laid_out):
    expect(box_of(laid_out, "a")[2] is None and box_of(laid_out, "a")[0] is None and box_of(laid_out, "b")[0] is None)


TWO_PARTS = graph([node(f"n{i}") for i in range(4)], [edge("e0", "n0", "n1"), edge("e1", "n2", "n3")])
PASSING = graph([node(i) for i in "abcd"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c"),
                                            edge("e4", "a", "d"), edge("e5", "d", "c")])
BESIDE = graph([node(i) for i in "abcxy"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c"),
                                           edge("e4", "x", "c"), edge("e5", "x", "y"), edge("e6", "y", "c")])
LABEL_PASSING = graph([node(i) for i in "sat"], [edge("e1", "s", "a"), edge("e2", "a", "t"),
                                                edge("e3", "s", "t", labels=[{"text": "l", "width": 20, "height": 10}])])
SOUTH_OUT = graph([node("s"), node("a", ports=[_sided_port("ap", "SOUTH")],
                                   layoutOptions={_P + "portConstraints": "FIXED_SIDE"}), node("b"), node("t")],
                  [edge("e1", "s", "a"), edge("e2", "s", "b"), edge("e3", "ap", "t")])
# a's SOUTH port leads to t's NORTH port in the next layer; b and c put a and t into separate groups.
SOUTH_OUT_PACKED = graph([node("a", ports=[_sided_port("ap", "SOUTH")], layoutOptions={_P + "portConstraints": "FIXED_SIDE"}),
                          node("b"),
                          node("c", ports=[_sided_port("cp", "NORTH")], layoutOptions={_P + "portConstraints": "FIXED_SIDE"}),
                          node("t", ports=[_sided_port("tp", "NORTH")], layoutOptions={_P + "portConstraints": "FIXED_SIDE"})],
                         [edge("e1", "a", "b"), edge("e2", "b", "cp"), edge("e3", "ap", "tp")])


def _run_across(laid_out, ident, middle):
    """The y of edge `ident` where it runs across the middle of node `middle`'s layer."""
    box = find(laid_out, middle)
    x = box["x"] + box["width"] / 2
    section = find(laid_out, ident)["sections"][0]
    points = [section["startPoint"]] + section.get("bendPoints", []) + [section["endPoint"]]
    return next(p["y"] for p, q in zip(points, points[1:]) if p["y"] == q["y"] and min(p["x"], q["x"]) <= x <= max(p["x"], q["x"]))


def _first_leg(laid_out, ident):
    """How far an edge's first segment runs."""
    section = find(laid_out, ident)["sections"][0]
    first = section.get("bendPoints", [section["endPoint"]])[0]
    start = section["startPoint"]
    return abs(first["x"] - start["x"]) + abs(first["y"] - start["y"])


TREE = graph([node(f"n{i}") for i in range(6)],
             [edge("e1", "n0", "n1"), edge("e2", "n0", "n2"), edge("e3", "n1", "n3"), edge("e4", "n1", "n4"),
              edge("e5", "n0", "n5"), edge("e6", "n3", "n0")])
FAN = graph([node("a"), node("b"), node("c")], [edge("e0", "a", "b"), edge("e1", "a", "c")])
STRESS_RESHAPED = graph([node(f"n{i}") for i in range(4)],
                        [edge(f"e{s}{t}", f"n{s}", f"n{t}") for s, t in ((0, 1), (0, 2), (1, 3), (2, 1), (2, 3))])
STEEP_FAN = graph([node("a", 30, 600), node("b", 30, 600), node("c", 30, 600)], [edge("e0", "a", "b"), edge("e1", "a", "c")])


def crosses_middle(laid_out, edge_id, node_id):
    """Whether a horizontal segment of the edge's route crosses the node's vertical middle line
    strictly inside the node's box."""
    x, y, w, h = box_of(laid_out, node_id)
    section = find(laid_out, edge_id)["sections"][0]
    points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
    return any(p["y"] == q["y"] and y < p["y"] < y + h and min(p["x"], q["x"]) < x + w / 2 < max(p["x"], q["x"])
               for p, q in zip(points, points[1:]))
# a joined to six nodes b ... g, all of 30 x 20: its edges climb less than ten times the gap.
SHALLOW_FAN = graph([node("a")] + [node(k) for k in "bcdefg"], [edge(f"e{k}", "a", k) for k in "bcdefg"])
_CONSERVATIVE = {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.mode": "CONSERVATIVE"}


def fan_gap(laid_out):
    """The gap between a and the layer of b in a fan laid out RIGHT."""
    return box_of(laid_out, "b")[0] - box_of(laid_out, "a")[0] - box_of(laid_out, "a")[2]
SIZED = graph([node("a"), node("b")], [edge("e", "a", "b")],
              **{"nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(500,400)"})


def nested_partitions(**root_options):
    """A nested node p whose children a (partition 2) -> b (partition 1) are laid out with
    partitions turned on in p."""
    p = {"id": "p", "layoutOptions": {PREFIX + "partitioning.activate": True},
         "children": [node(i, layoutOptions={PREFIX + "partitioning.partition": k}) for i, k in (("a", 2), ("b", 1))],
         "edges": [edge("e", "a", "b")]}
    return graph([p, node("z")], **root_options)


def _x_beside_unset(laid_out, ident):
    """How much further right ident lies than in _nested() laid out with INCLUDE_CHILDREN."""
    unset = laid_out_with(_nested(), hierarchyHandling="INCLUDE_CHILDREN")
    return find(laid_out, ident)["x"] - find(unset, ident)["x"]


WIDE_LAYERS = graph([node(f"n{i}") for i in range(8)],
                    [edge(f"e{i}", f"n{s}", f"n{t}") for i, (s, t) in enumerate(
                        ((0, 1), (0, 2), (0, 3), (1, 4), (2, 4), (3, 4), (4, 5), (0, 6), (6, 7), (7, 5), (1, 7)))])


def _loop_top(laid_out, ident):
    """The least y of the self loop's route."""
    return min(point["y"] for section in find(laid_out, ident)["sections"]
               for point in (section["startPoint"], *section.get("bendPoints", []), section["endPoint"]))


def _skipping_inside(edge_edge):
    """A compound p, laid out on its own, whose content a -> b -> c -> d has edges skipping layers
    (a -> d twice); spacing.edgeEdge set on p unless None. The boxes of p's children and the routes."""
    names = "abcd"
    inner = [edge(f"e{i}", s, t) for i, (s, t) in enumerate(("ab", "bc", "cd", "ac", "ad", "bd", "ad"))]
    options = {} if edge_edge is None else {PREFIX + "spacing.edgeEdge": edge_edge}
    laid_out = lay_out(graph([{"id": "p", "layoutOptions": options, "children": [node(k) for k in names],
                               "edges": inner}, node("z")], [edge("x", "p", "z")]))
    return [box_of(laid_out, k) for k in names], [find(laid_out, e["id"]).get("sections") for e in inner]


def _against_partitions():
    """n0 (partition 2) -> n2 and n1 -> n2 (both partition 1), laid out with MODEL_ORDER cycle breaking."""
    return graph([node(name, layoutOptions={PREFIX + "partitioning.partition": part})
                  for name, part in (("n0", 2), ("n1", 1), ("n2", 1))],
                 [edge("e0", "n0", "n2"), edge("e1", "n1", "n2")], **{"layered.cycleBreaking.strategy": "MODEL_ORDER"})


def partitions_followed():
    """Two partitions a (0) and b (1) whose edges never run from b back to a; x, y and z belong to
    none (x -> a -> x and y -> z -> y are cycles)."""
    pairs = (("b", "y"), ("x", "a"), ("z", "y"), ("b", "z"), ("x", "b"), ("y", "z"), ("a", "x"))
    return graph([node("x"), node("y"), node("a", layoutOptions={PREFIX + "partitioning.partition": 0}), node("z"),
                  node("b", layoutOptions={PREFIX + "partitioning.partition": 1})],
                 [edge(f"e{i}", s, t) for i, (s, t) in enumerate(pairs)])


def port_without_side(inner_algorithm):
    """A nested node p (content laid out by inner_algorithm) with a port pp that has no side, joined
    to z; the level around p is laid out by force."""
    p = {"id": "p", "width": 100, "height": 60, "layoutOptions": {PREFIX + "algorithm": inner_algorithm},
         "ports": [{"id": "pp", "width": 6, "height": 6, "x": 100, "y": 20}],
         "children": [node("q1"), node("q2")], "edges": [edge("ei", "q1", "q2")]}
    return graph([p, node("z")], [edge("eo", "pp", "z")], algorithm="force")


def moved_port(graph_, x, y, **p_options):
    """graph_ with its nested node p's port pp moved to (x, y) and p given more options."""
    p = graph_["children"][0]
    p["ports"][0].update(x=x, y=y)
    p["layoutOptions"].update({PREFIX + k: v for k, v in p_options.items()})
    return graph_


def thick_edges(thickness):
    """a -> m -> c with two more edges a -> c that pass m's layer side by side."""
    options = {"layoutOptions": {PREFIX + "edge.thickness": thickness}}
    return graph([node("a"), node("m"), node("c")],
                 [edge("e0", "a", "m"), edge("e1", "m", "c"), edge("e2", "a", "c", **options),
                  edge("e3", "a", "c", **options)])


def bends(laid_out, ident):
    return [(p["x"], p["y"]) for p in find(laid_out, ident)["sections"][0].get("bendPoints", [])]


def label_reach(laid_out):
    """How far the labels of the children reach right, in the coordinates of the root."""
    return max(c["x"] + label["x"] + label["width"] for c in laid_out["children"] for label in c.get("labels", []))


TIERS = graph([node(f"n{i}") for i in range(3)], [edge("e1", "n0", "n1"), edge("e2", "n0", "n2")])
def far_port_start(laid_out):
    """The start of edge e, less the top-left corner of the port pp on node a."""
    a, pp = find(laid_out, "a"), find(laid_out, "pp")
    start = find(laid_out, "e")["sections"][0]["startPoint"]
    return start["x"] - (a["x"] + pp["x"]), start["y"] - (a["y"] + pp["y"])


HEAD_LABELS = graph([node("a", x=0, y=0), node("b", x=100, y=0), node("c", x=50, y=80)],
                    [edge(f"e{i}", "a", t, labels=[{"id": f"l{i}", "text": "l", "width": 20, "height": 10,
                                                    "layoutOptions": {PREFIX + "edgeLabels.placement": "HEAD"}}])
                     for i, t in enumerate("bc")])


def labelled_compound(algorithm="box"):
    """Node p (NODE_LABELS, an inside 10 x 10 label L at its top left) whose two children this algorithm
    lays out."""
    return graph([{"id": "p", "children": [node("q1"), node("q2")], "edges": [edge("ei", "q1", "q2")],
                   "labels": [{"id": "L", "text": "L", "width": 10, "height": 10}],
                   "layoutOptions": {PREFIX + "algorithm": algorithm, PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                     PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}}])


def _wired_parts(constraints, spacing):
    """TWO_PARTS inside a compound c whose WEST port p (under `constraints`) feeds n0; c carries the
    component spacing `spacing`."""
    c = node("c", 100, 100, ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}],
             children=[node(f"n{i}") for i in range(4)],
             edges=[edge("e0", "n0", "n1"), edge("e1", "n2", "n3"), edge("ep", "p", "n0")],
             layoutOptions={PREFIX + "portConstraints": constraints, PREFIX + "spacing.componentComponent": spacing})
    return graph([c])


def _labelled_node(ported, height):
    """ported's node "a" with an inside node label 30 wide and `height` high."""
    find(ported, "a")["labels"] = [{"id": "al", "text": "x", "width": 30, "height": height}]
    return ported


def _uneven_compound_ports():
    """Node "a" with a child and five FIXED_SIDE east ports, every other one with an inside 7 x 10
    label, sized from PORT_LABELS with UNIFORM_PORT_SPACING."""
    ports = [{"id": f"q{i}", "width": 5, "height": 5,
              "layoutOptions": {_P + "port.side": "EAST", _P + "port.index": i},
              **({"labels": [{"text": "a", "width": 7, "height": 10}]} if i % 2 else {})} for i in range(5)]
    return node("a", 10, 10, ports=ports, children=[node("k", 5, 5)],
                layoutOptions={_P + "portConstraints": "FIXED_SIDE", _P + "nodeSize.constraints": "[PORT_LABELS]",
                               _P + "portLabels.placement": "[INSIDE]",
                               _P + "nodeSize.options": "[UNIFORM_PORT_SPACING]"})


def ported_node(ports, width=100, height=60, **options):
    """Node "a" (width x height, FIXED_SIDE) with 6 x 6 ports (id, side[, x, y[, port options]]), joined
    from its first port to "b"."""
    built = []
    for ident, side, *rest in ports:
        port_options = {PREFIX + "port.side": side, **{PREFIX + k: v for k, v in (rest[2:] or [{}])[0].items()}}
        built.append({"id": ident, "width": 6, "height": 6, "layoutOptions": port_options,
                      **({"x": rest[0], "y": rest[1]} if rest else {})})
    a = node("a", width, height, ports=built,
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", **{PREFIX + k: v for k, v in options.items()}})
    return graph([a, node("b")], [edge("e", ports[0][0], "b")])


def _labelled_ports(ported):
    """ported_node's graph with a 12 x 8 label on each port of "a"."""
    for port in find(ported, "a")["ports"]:
        port["labels"] = [{"id": port["id"] + "l", "text": "x", "width": 12, "height": 8}]
    return ported


def _child_wired_out(ported):
    """ported_node's graph with a child c inside "a", wired to "b" instead of a's port."""
    find(ported, "a")["children"] = [node("c")]
    ported["edges"] = [edge("e", "c", "b")]
    return ported


def west_pair(first, second):
    """ported_node with a wired north port n and two west ports w1, w2 carrying these port options."""
    return ported_node([("n", "NORTH"), ("w1", "WEST", 0, 0, first), ("w2", "WEST", 0, 0, second)])


def w1_below_w2(laid_out):
    return find(laid_out, "w1")["y"] > find(laid_out, "w2")["y"]


def top_port_with_inside_label():
    """Nested node k (FIXED_SIDE, PORTS and PORT_LABELS, port labels INSIDE) holding one node, with a
    north port p carrying a label and no edge."""
    port = {"id": "p", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"},
            "labels": [{"id": "pl", "text": "x", "width": 10, "height": 8}]}
    return graph([node("k", ports=[port], children=[node("q")],
                       layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                      PREFIX + "nodeSize.constraints": "[PORTS, PORT_LABELS]",
                                      PREFIX + "portLabels.placement": "[INSIDE]"})])


def top_left_labelled_minimum(constraints):
    """Node a with a 10 x 6 inside label at its top left, a minimum of (80, 60), the given size
    constraints and MINIMUM_SIZE_ACCOUNTS_FOR_PADDING."""
    return graph([node("a", labels=[{"id": "l", "text": "l", "width": 10, "height": 6}],
                       layoutOptions={PREFIX + "nodeSize.constraints": constraints,
                                      PREFIX + "nodeSize.minimum": "(80,60)",
                                      PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]",
                                      PREFIX + "nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]"})])


def labelled_north_ports(alignment, **node_options):
    """Node a (150 x 150, FIXED_ORDER) with three north ports p0 to p2, each with a 20 x 12 outside
    label l0 to l2, aligned by `alignment`; `node_options` (short keys) go on a too."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"},
              "labels": [{"id": f"l{i}", "text": "l", "width": 20, "height": 12}]} for i in range(3)]
    options = {"portConstraints": "FIXED_ORDER", "portAlignment.default": alignment,
               "portLabels.placement": "[OUTSIDE]", **node_options}
    return graph([node("a", 150, 150, ports=ports, layoutOptions={PREFIX + k: v for k, v in options.items()})])


def nested_port_labels(inner_options=None):
    """A nested node p (100 x 60, content laid out by the layered algorithm) with a north and an east
    port, each with a label given at (50, 50); the level around p is laid out by the fixed algorithm,
    which moves no label."""
    ports = [{"id": ident, "width": 6, "height": 6, "x": x, "y": y, "layoutOptions": {PREFIX + "port.side": side},
              "labels": [{"id": ident + "l", "text": "x", "width": 10, "height": 8, "x": 50, "y": 50}]}
             for ident, side, x, y in (("pn", "NORTH", 20, -6), ("pe", "EAST", 100, 20))]
    p = {"id": "p", "width": 100, "height": 60, "ports": ports,
         "layoutOptions": {PREFIX + "algorithm": "layered", PREFIX + "portConstraints": "FIXED_SIDE",
                           **{PREFIX + k: v for k, v in (inner_options or {}).items()}},
         "children": [node("q1"), node("q2")], "edges": [edge("ei", "q1", "q2"), edge("ex", "pe", "q2")]}
    return graph([p, node("z")], [edge("eo", "pe", "z")], algorithm="fixed")


def nested_one_port(side, placement, label=(50, 40), inner_edge=False, direction=None):
    """nested_port_labels with only port "pn", on `side`, labelled `label` (width, height; None: no
    label) and joined to q2 inside p if inner_edge; p's content laid out in `direction`."""
    inner = {"portLabels.placement": placement, **({"direction": direction} if direction else {})}
    g = nested_port_labels(inner)
    p = g["children"][0]
    port = p["ports"][0]
    port["layoutOptions"][PREFIX + "port.side"] = side
    port["x"], port["y"] = {"NORTH": (20, -6), "WEST": (-6, 20), "EAST": (100, 20)}[side]
    if label:
        port["labels"][0].update(width=label[0], height=label[1])
    else:
        port["labels"] = []
    p["ports"], g["edges"] = [port], []
    p["edges"] = [edge("ei", "q1", "q2")] + ([edge("ex", "pn", "q2")] if inner_edge else [])
    return g


def unconnected_content(g):
    """g with the content of p replaced by three nodes (20 x 40, 10 x 10, 10 x 10) and no edges."""
    g["children"][0]["children"] = [node("c0", 20, 40), node("c1", 10, 10), node("c2", 10, 10)]
    g["children"][0]["edges"] = []
    return g


def label_room(side, placement, grows, root_options, **variant):
    """A check that p is larger with pn's 50 x 40 label than without it exactly when `grows`."""
    def check(laid_out):
        bare = lay_out(with_options(nested_one_port(side, placement, label=None, **variant), root_options))
        size = lambda g: (find(g, "p")["width"], find(g, "p")["height"])
        expect((size(laid_out) != size(bare)) == grows)
    return check

def ridiv_pairs(thickness=None):
    """Two components a -> b and c -> d with given positions, for RidIv; the edges get the thickness."""
    options = {} if thickness is None else {"layoutOptions": {PREFIX + "edge.thickness": thickness}}
    return graph([node("a", x=0, y=0), node("b", 50, 20, x=10, y=30), node("c", x=80, y=0),
                  node("d", 20, 40, x=90, y=40)], [edge("ab", "a", "b", **options), edge("cd", "c", "d", **options)],
                 algorithm="ridiv")


def positions(laid_out):
    return [box_of(laid_out, c["id"]) for c in laid_out["children"]]



def indexed_compound(direction=None):
    """Compound node c (80 x 80, FIXED_ORDER) with north ports p0 (index 0, at x 10) and p1 (index 1,
    at x 50), each wired to a node inside; `direction` lays its content out."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "x": x, "y": -4,
              "layoutOptions": {PREFIX + "port.side": "NORTH", PREFIX + "port.index": i}}
             for i, x in ((0, 10), (1, 50))]
    options = {PREFIX + "portConstraints": "FIXED_ORDER"}
    if direction:
        options[PREFIX + "direction"] = direction
    c = node("c", 80, 80, ports=ports, layoutOptions=options, children=[node("i0"), node("i1")],
             edges=[edge("e0", "p0", "i0"), edge("e1", "p1", "i1")])
    return graph([c])


def content_sized_by(algorithm, constraints):
    """A nested node k (50 x 50, content a -> b laid out by `algorithm`) with these size constraints."""
    k = node("k", 50, 50, layoutOptions={PREFIX + "algorithm": algorithm, PREFIX + "nodeSize.constraints": constraints},
             children=[node("a"), node("b")], edges=[edge("e", "a", "b")])
    return graph([k, node("z")])


def fixed_pos_east_port(direction):
    """Node a (40 x 80, FIXED_POS, sized from its ports) with one east port at y 10."""
    port = {"id": "pe", "width": 4, "height": 4, "x": 40, "y": 10, "layoutOptions": {PREFIX + "port.side": "EAST"}}
    return graph([node("a", 40, 80, ports=[port], layoutOptions={PREFIX + "portConstraints": "FIXED_POS",
                                                                PREFIX + "nodeSize.constraints": "[PORTS]"})],
                 direction=direction)


def labelled_self_loop(first_inline, second_inline):
    """Node a (50 x 20, one south port) with a self loop s carrying two centre labels, inline as given."""
    labels = [{"id": "la", "text": "a", "width": 20, "height": 6,
               "layoutOptions": {PREFIX + "edgeLabels.inline": first_inline}},
              {"id": "lb", "text": "b", "width": 10, "height": 8,
               "layoutOptions": {PREFIX + "edgeLabels.inline": second_inline}}]
    port = {"id": "p", "width": 8, "height": 4, "layoutOptions": {PREFIX + "port.side": "SOUTH"}}
    return graph([node("a", 50, 20, ports=[port], layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})],
                 [edge("s", "a", "a", labels=labels)])


def inline_side_loop(inline, sides=None):
    """Node a joined to b, with a self loop s carrying one centre label (inline as given): from a to
    itself, or between two ports of a on these sides (FIXED_SIDE)."""
    label = {"id": "l", "text": "l", "width": 20, "height": 10,
             "layoutOptions": {PREFIX + "edgeLabels.inline": inline}}
    if sides is None:
        return graph([node("a"), node("b")], [edge("s", "a", "a", labels=[label]), edge("e", "a", "b")])
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for i, side in enumerate(sides)]
    a = node("a", 60, 40, ports=ports, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([a, node("b")], [edge("s", "p0", "p1", labels=[label]), edge("e", "a", "b")])


def _loop_crosses_label(laid_out):
    """Whether a straight piece of the loop s passes through the inside of its label l's box."""
    label = find(laid_out, "l")
    x0, y0 = label["x"], label["y"]
    x1, y1 = x0 + label["width"], y0 + label["height"]
    section = find(laid_out, "s")["sections"][0]
    points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
    for p, q in zip(points, points[1:]):
        if p["y"] == q["y"] and y0 < p["y"] < y1 and min(p["x"], q["x"]) < x1 and max(p["x"], q["x"]) > x0:
            return True
        if p["x"] == q["x"] and x0 < p["x"] < x1 and min(p["y"], q["y"]) < y1 and max(p["y"], q["y"]) > y0:
            return True
    return False


def _loop_drawing(laid_out):
    loop = find(laid_out, "s")
    return loop["sections"], [(label["x"], label["y"]) for label in loop["labels"]]


def crowded_north(alignment):
    """Node a (60 wide, FIXED_SIDE) with four 30-wide north ports that cannot fit."""
    ports = [{"id": f"p{i}", "width": 30, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}
             for i in range(4)]
    return graph([node("a", 60, 60, ports=ports, layoutOptions={
        PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "portAlignment.default": alignment})])


def fixed_content_unsided_port(fixed_size):
    """Nested node m laid out by the fixed algorithm, with a port without side on its top border."""
    m = node("m", 60, 40, x=0, y=0, ports=[{"id": "q", "width": 4, "height": 4, "x": 20, "y": -4}],
             layoutOptions={PREFIX + "algorithm": "fixed", PREFIX + "nodeSize.fixedGraphSize": fixed_size},
             children=[node("k", 10, 10, x=5, y=5)])
    return graph([m], algorithm="fixed")


def positioned_child(minimum, constraints="MINIMUM_SIZE"):
    """A 60 x 40 child at (5, 5) for the fixed algorithm, with a minimum size (and constraints)."""
    options = {PREFIX + "nodeSize.minimum": minimum, PREFIX + "position": "(5,5)"}
    if constraints:
        options[PREFIX + "nodeSize.constraints"] = constraints
    return graph([node("a", 60, 40, layoutOptions=options)])


def thick_inline_label_graph():
    """inline_label_graph() with its edge 20 thick."""
    laid = inline_label_graph()
    laid["edges"][0]["layoutOptions"][PREFIX + "edge.thickness"] = 20
    return laid


def inline_label_offset(laid_out, vertical):
    """How far the centre of label "l" lies across edge e0 from the edge's start."""
    label, start = find(laid_out, "l"), find(laid_out, "e0")["sections"][0]["startPoint"]
    if vertical:
        return label["x"] + label["width"] / 2 - start["x"]
    return label["y"] + label["height"] / 2 - start["y"]


def _anchor_offset(laid_out):
    """Where edge e starts, relative to the top-left corner of its port pp on node a."""
    start = find(laid_out, "e")["sections"][0]["startPoint"]
    a, pp = find(laid_out, "a"), find(laid_out, "pp")
    return start["x"] - a["x"] - pp["x"], start["y"] - a["y"] - pp["y"]


def anchored_compound(anchor):
    """A compound node c (FIXED_SIDE) whose port cp on its EAST side has this anchor; the edge ein
    inside c runs from its child x to cp."""
    port = {"id": "cp", "width": 6, "height": 6,
            "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.anchor": anchor}}
    c = {"id": "c", "ports": [port], "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"},
         "children": [node("x")], "edges": [edge("ein", "x", "cp")]}
    return graph([c])


SPACING_AND_PORTS = [
    *[Case("org.vedidiz.ruv.port.side", f"forceNodeModelOrder can move a {side} port to {moved} under {direction}",
           _two_ports_back(side), {"direction": direction, "layered.crossingMinimization.forceNodeModelOrder": True},
           check=_expect(lambda g: [find(g, i)["layoutOptions"][PREFIX + "port.side"] for i in "pq"], sides))
      for side, direction, moved, sides in (("SOUTH", "RIGHT", "NORTH", ["NORTH", "SOUTH"]),
                                            ("EAST", "DOWN", "WEST", ["WEST", "EAST"]),
                                            ("WEST", "UP", "EAST", ["WEST", "EAST"]),
                                            ("NORTH", "LEFT", "SOUTH", ["NORTH", "SOUTH"]))],
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered: not read without separate components",
         TWO_PARTS, {"separateConnectedComponents": False, "spacing.componentComponent": 5},
         same={"separateConnectedComponents": False, "spacing.componentComponent": 60}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered: NaN leaves the second component without x",
         TWO_PARTS, {"spacing.componentComponent": "NaN"},
         check=lambda g: expect(box_of(g, "n0")[0] is not None and box_of(g, "n2")[0] is None)),
    Case("org.vedidiz.ruv.spacing.componentComponent",
         "layered: NaN leaves a node 0 x 0 whose one component joins a port of it",
         graph([node("n", layoutOptions={_P + "portConstraints": "FIXED_SIDE", _P + "spacing.componentComponent": "NaN"},
                     ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "WEST"}}],
                     children=[node("a"), node("b")], edges=[edge("e1", "a", "b"), edge("e2", "p", "a")]),
                node("m")], [edge("e", "m", "p")]),
         check=_expect(lambda g: (find(g, "n")["width"], find(g, "n")["height"], find(g, "b")["x"]), (0.0, 0.0, 62.0))),
    *[Case("org.vedidiz.ruv.spacing.componentComponent",
           f"layered: {value} with two components places both, with three leaves one without a coordinate",
           graph([node("a"), node("b")]), {"spacing.componentComponent": value},
           check=lambda g, value=value: expect(
               None not in box_of(g, "b")[:2] and abs(sum(box_of(g, "b")[:2])) > 1e307 and any(
                   None in box_of(laid_out_with(graph([node("a"), node("b"), node("c")]),
                                                **{"spacing.componentComponent": value}), n)[:2]
                   for n in "abc")))
      for value in (1e308, -1e308)],
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv fails on a spacing that is not finite",
         TWO_PARTS, {"algorithm": "ridiv", "spacing.componentComponent": "Infinity"},
         error="RidIv: the component spacing Infinity gives no finite cell size; choose a finite "
               "org.vedidiz.ruv.spacing.componentComponent"),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "a negative value counts as 2",
         PASSING, {"spacing.edgeEdge": -5}, same={"spacing.edgeEdge": 2}),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "acts under polyline routing too",
         BESIDE, {"edgeRouting": "POLYLINE", "spacing.edgeEdge": 10},
         differs={"edgeRouting": "POLYLINE", "spacing.edgeEdge": 40}),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "two self loops of a node keep the node's individual value apart, under a larger level value",
         graph([node("a", 40, 30, individualSpacings={_P + "spacing.edgeEdge": 5})], [edge("s1", "a", "a"), edge("s2", "a", "a")]),
         {"spacing.edgeEdge": 30}, check=lambda g: expect(abs(_loop_top(g, "s1") - _loop_top(g, "s2")) == 5)),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "MIN_WIDTH layering counts it as the width of an edge",
         WIDE_LAYERS, {"layered.layering.strategy": "MIN_WIDTH", "spacing.edgeEdge": 10},
         differs={"layered.layering.strategy": "MIN_WIDTH", "spacing.edgeEdge": 500}),
    *[Case("org.vedidiz.ruv.spacing.edgeLabel", f"{algorithm} does not read it",
           graph([node("a"), node("b"), node("c")],
                 [edge(e, "a", t, labels=[{"id": f"l{e}", "text": "x", "width": 20, "height": 10}])
                  for e, t in (("e1", "b"), ("e2", "c"))], algorithm=algorithm),
           {"spacing.edgeLabel": 40}, same={}) for algorithm in ("zevizu", "radial")],
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force reads it on the edge: a value on the parent changes nothing",
         edge_label_graph(), {"algorithm": "force", "spacing.edgeLabel": 40}, same={"algorithm": "force"}),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force: set on the edge, it moves the label",
         edge_label_graph(**{"spacing.edgeLabel": 40}), {"algorithm": "force"},
         check=lambda g: expect(find(g, "l")["x"] != force_label_x())),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: a centre label sits this + 1 (half the thickness) off the edge",
         edge_label_graph(), {"spacing.edgeLabel": 20},
         check=lambda g: expect(find(g, "l")["y"] - find(g, "e0")["sections"][0]["startPoint"]["y"] == 21)),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "SPLINES: a bent edge's curve can run through its own tail label",
         tail_labelled_fan("SPLINES"),
         check=lambda g: expect(any(route_crosses_own_label(g, i) for i in range(3))
                                and not any(route_crosses_own_label(laid_out_with(tail_labelled_fan(routing)), i)
                                            for routing in ("ORTHOGONAL", "POLYLINE") for i in range(3)))),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "stress: the label's corner sits this far right of and above the centres' midpoint",
         edge_label_graph(**{"spacing.edgeLabel": 40}), {"algorithm": "stress"},
         check=lambda g: expect(all(math.isclose(d, 40, abs_tol=1e-9) for d in label_off_centres_midpoint(g)))),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: an inline centre label sits on its edge whatever the gap",
         inline_label_graph(), {"spacing.edgeLabel": 20},
         check=lambda g: expect(find(g, "l")["y"] < find(g, "e0")["sections"][0]["startPoint"]["y"]
                                < find(g, "l")["y"] + find(g, "l")["height"])),
    Case("org.vedidiz.ruv.spacing.edgeNode", "the tree reads it only under AVOID_OVERLAP routing",
         TREE, {"algorithm": "zevizu", "zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE", "spacing.edgeNode": 1},
         same={"algorithm": "zevizu", "zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE", "spacing.edgeNode": 40}),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: not read beside a passing edge's centre label",
         LABEL_PASSING, {"spacing.edgeNode": 10}, same={"spacing.edgeNode": 60}),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: beside a passing edge's centre label the gap is spacing.nodeNode",
         LABEL_PASSING, {"spacing.nodeNode": 50},
         check=lambda g: expect(find(g, "e3")["sections"][0]["bendPoints"][1]["y"] - sum(box_of(g, "a")[1::2]) == 50)),
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered: an edge from a SOUTH port runs {value} out before it turns",
           SOUTH_OUT, {"spacing.edgeNode": value}, check=lambda g, value=value: expect(_first_leg(g, "e3") == value))
      for value in (10, 60)],
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered {placer}: the SOUTH port's edge runs {leg} out, not 33",
           SOUTH_OUT_PACKED, {"spacing.edgeNode": 33, "layered.nodePlacement.strategy": placer},
           check=lambda g, leg=leg: expect(_first_leg(g, "e3") == leg))
      for placer, leg in (("BRANDES_KOEPF", 20), ("NETWORK_SIMPLEX", 33))],
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered: {value} between an edge with its centre label and an edge passing it",
           graph([node(i) for i in "abc"], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("e1", "a", "c"),
                                            edge("e0", "a", "c", labels=[{"id": "l", "text": "x", "width": 20,
                                                                          "height": 10}])]),
           {"spacing.edgeNode": value, "layered.edgeLabels.sideSelection": "ALWAYS_DOWN"},
           check=lambda g, value=value: expect(_run_across(g, "e0", "b") - _run_across(g, "e1", "b") == value + 1))
      for value in (10, 40)],
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered: {value} leaves nodes without coordinates",
           PASSING, {"spacing.edgeNode": value}, check=lambda g: expect(box_of(g, "d")[1] is None))
      for value in ("NaN", 1e308)],
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree: 1e308 leaves bend points of back edges without coordinates",
         graph([node(i) for i in "rabcd"], [edge(f"e{i}", s, t) for i, (s, t) in enumerate(
             ("ra", "rb", "ac", "cd", "dr", "cr", "da", "br", "rd", "rc"))], algorithm="zevizu"),
         {"spacing.edgeNode": 1e308},
         check=lambda g: expect(any(p is None for e in g["edges"] for s in e["sections"]
                                    for b in s.get("bendPoints", []) for p in (b["x"], b["y"])))),
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered: edge e3 runs over node b at {value}: {over}",
           PASSING, {"spacing.edgeNode": value}, check=lambda g, over=over: expect(crosses_middle(g, "e3", "b") == over))
      for value, over in ((-15, True), (10, False))],
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: a node's smaller value in individualSpacings does not narrow the gap",
         graph([node(i, individualSpacings={_P + "spacing.edgeNode": 5} if i in "bd" else {}) for i in "abcd"],
               PASSING["edges"]), {"spacing.edgeNode": 30},
         check=lambda g: expect(_run_across(g, "e3", "b") - sum(box_of(g, "b")[1::2]) == 30)),
    *[Case("org.vedidiz.ruv.spacing.edgeNode", f"layered: at {value} ALTERNATING unzipping with minimizeEdgeLength "
           f"splits a layer of four nodes 20 high: {split}",
           graph([node("s"), node("t")] + [node(f"m{i}", layoutOptions={_P + "layered.layerUnzipping.minimizeEdgeLength": True})
                                           for i in range(4)],
                 [edge(f"a{i}", "s", f"m{i}") for i in range(4)] + [edge(f"b{i}", f"m{i}", "t") for i in range(4)]),
           {"spacing.edgeNode": value, "layered.layerUnzipping.strategy": "ALTERNATING"},
           check=lambda g, split=split: expect((len({find(g, f"m{i}")["x"] for i in range(4)}) == 2) == split))
      for value, split in ((20, False), (60, True))],
    Case("org.vedidiz.ruv.spacing.nodeNode", "force: 0 reads as 80",
         TREE, {"algorithm": "force", "spacing.nodeNode": 0}, same={"algorithm": "force", "spacing.nodeNode": 80}),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force (FRUCHTERMAN_REINGOLD model): no length; at one value larger "
         "nodes end much further apart",
         chain(5, 60, 40), {"algorithm": "force"},
         check=lambda g: expect(joined_span(g) > 1.5 * joined_span(laid_out_with(chain(5), algorithm="force")))),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force (FRUCHTERMAN_REINGOLD model): a negative value spreads the nodes apart",
         TREE, {"algorithm": "force", "spacing.nodeNode": -10}, check=lambda g: expect(g["width"] > 10000)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "tree: NaN piles the nodes onto one point",
         TREE, {"algorithm": "zevizu", "spacing.nodeNode": "NaN"},
         check=lambda g: expect(len({box_of(g, c["id"])[:2] for c in g["children"]}) == 1)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "stress: under interactive it does not space a component",
         chain(3), {"algorithm": "stress", "interactive": True, "spacing.nodeNode": 10},
         same={"algorithm": "stress", "interactive": True, "spacing.nodeNode": 200}),
    Case("org.vedidiz.ruv.spacing.nodeNode", "stress: the length of an edge follows stress.desiredEdgeLength, not this",
         graph([node("a"), node("b"), node("x")], [edge("e", "a", "b")]),
         {"algorithm": "stress", "spacing.nodeNode": 5, "stress.desiredEdgeLength": 40},
         check=lambda g: expect(round(math.dist(box_of(g, "a")[:2], box_of(g, "b")[:2])) == 40)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "stress: the value can still change a component's shape",
         STRESS_RESHAPED, {"algorithm": "stress", "spacing.nodeNode": 10},
         check=lambda g: expect(abs(math.dist(box_of(g, "n0")[:2], box_of(g, "n3")[:2]) - math.dist(
             *(box_of(lay_out(with_options(STRESS_RESHAPED, {"algorithm": "stress"})), n)[:2] for n in ("n0", "n3"))))
             > 20)),
    *[Case("org.vedidiz.ruv.spacing.nodeNode", f"{algorithm}: the gap between components counts from node boxes, "
           "so an outside label can reach into it",
           graph([node(n, labels=[{"text": "L", "width": 40, "height": 12}],
                       layoutOptions={_P + "nodeLabels.placement": "[OUTSIDE, H_LEFT, V_TOP]"}) for n in "ab"]),
           {"algorithm": algorithm, "spacing.nodeNode": 5},
           check=lambda g: expect(find(g, "b")["y"] - find(g, "a")["y"] - find(g, "a")["height"] == 5
                                  and find(g, "b")["y"] + find(g, "b")["labels"][0]["y"]
                                  < find(g, "a")["y"] + find(g, "a")["height"]))
      for algorithm in ("force", "stress")],
    Case("org.vedidiz.ruv.spacing.nodeNode", "radial: a node and its parent can be closer than the gap",
         chain(3), {"algorithm": "radial"}, check=lambda g: expect(gap_between(g, "n0", "n1") < 20)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "radial: nodes of different circles can overlap",
         radial_three_circles(), {"algorithm": "radial", "spacing.nodeNode": 100},
         check=lambda g: expect(gap_between(g, "n2", "n4") < 0)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "radial: with 0, two nodes of one circle can overlap",
         graph([node("r")] + [node(f"c{i}") for i in range(8)], [edge(f"e{i}", "r", f"c{i}") for i in range(8)]),
         {"algorithm": "radial", "spacing.nodeNode": 0},
         check=lambda g: expect(any(boxes_overlap(g, f"c{i}", f"c{j}") for i in range(8) for j in range(i + 1, 8)))),
    Case("org.vedidiz.ruv.spacing.nodeNode", "VOVaV overlap removal leaves the whole value between nodes "
         "that overlapped",
         graph([node("a", x=0, y=0), node("b", x=10, y=5), node("c", x=20, y=10)],
               [edge("e1", "a", "b"), edge("e2", "b", "c")]), {"algorithm": "vovavOverlap", "spacing.nodeNode": 25},
         check=lambda g: expect([gap_between(g, "a", "b"), gap_between(g, "b", "c")] == [25, 25])),
    Case("org.vedidiz.ruv.spacing.nodeNode", "VOVaV compaction can make nodes overlap that were apart",
         vovav_siblings(), {"algorithm": "vovavCompaction"},
         check=lambda g: expect(gap_between(g, "n1", "n2") < 0)),
    Case("org.vedidiz.ruv.spacing.labelNode", "a node's own value is not read",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[OUTSIDE, V_TOP, H_LEFT]",
                                                  "spacing.labelNode": 17})]), {"algorithm": "force"},
         check=lambda g: expect(find(g, "la")["y"] == -13)),
    Case("org.vedidiz.ruv.spacing.individual", "a node's override moves its neighbours in a layer",
         graph([node("a"), node("b", individualSpacings={"spacing.nodeNode": 60}), node("c")], FAN["edges"]),
         check=lambda g: expect(box_of(g, "c")[1] - box_of(g, "b")[1] == 80)),
    Case("org.vedidiz.ruv.spacing.individual", "INTERACTIVE node placement keeps the level's gap within a layer",
         graph([node("a"), node("b", individualSpacings={"spacing.nodeNode": 60}), node("c")], FAN["edges"]),
         {"layered.nodePlacement.strategy": "INTERACTIVE"},
         check=lambda g: expect(abs(box_of(g, "c")[1] - box_of(g, "b")[1]) == 40)),
    Case("org.vedidiz.ruv.spacing.individual", "given in layoutOptions it stores no override",
         graph([node("a"), node("b", layoutOptions={PREFIX + "spacing.individual": "{nodeNode=60}"}), node("c")],
               FAN["edges"]),
         check=lambda g: expect(box_of(g, "c")[1] - box_of(g, "b")[1] == 40)),
    Case("org.vedidiz.ruv.spacing.individual", "layered: an override of the gap between layers on every node does nothing",
         graph([node(i, individualSpacings={"layered.spacing.nodeNodeBetweenLayers": 60}) for i in "abc"],
               FAN["edges"]),
         check=lambda g: expect([box_of(g, i) for i in "abc"] == [box_of(lay_out(FAN), i) for i in "abc"])),
    Case("org.vedidiz.ruv.spacing.individual", "ignored by other algorithms than layered (force)",
         graph([node("a"), node("b", individualSpacings={"spacing.nodeNode": 60}), node("c")], FAN["edges"]),
         {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "c") == box_of(laid_out_with(FAN, algorithm="force"), "c"))),
    Case("org.vedidiz.ruv.spacing.individual", "node sizing under force honours a node's port spacing",
         graph([node("a", 10, 10, individualSpacings={"spacing.portPort": 40},
                     layoutOptions={_P + "nodeSize.constraints": "[PORTS]", _P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "NORTH"}}
                            for i in range(3)])]),
         {"algorithm": "force"}, check=lambda g: expect(box_of(g, "a")[2] > 2 * 40)),
    Case("org.vedidiz.ruv.spacing.individual", "an edge's individualSpacings is ignored",
         graph([node("a"), node("b"), node("c")],
               [edge("e1", "a", "b", individualSpacings={"spacing.nodeNode": 60}), edge("e2", "a", "c")]),
         check=lambda g: expect(box_of(g, "c")[1] - box_of(g, "b")[1] in (40, -40))),
    Case("org.vedidiz.ruv.topdown.scaleCap", "changes nothing under top-down packing, nested",
         graph([node("k", layoutOptions={_P + "algorithm": "topdownpacking"}, children=[node("g"), node("h")]),
                node("m")], algorithm="topdownpacking"),
         {"topdown.scaleCap": 0.01}, same={}),
    Case("org.vedidiz.ruv.partitioning.partition", "a single partition value constrains nothing",
         graph([node("n0", layoutOptions={PREFIX + "partitioning.partition": 1}), node("n1"), node("n2")],
               [edge("e0", "n0", "n1"), edge("e1", "n1", "n2")]),
         {"partitioning.activate": True}, same={}),
    Case("org.vedidiz.ruv.partitioning.partition", "the order holds only within a connected component",
         graph([node("a", layoutOptions={PREFIX + "partitioning.partition": 1}),
                node("b", layoutOptions={PREFIX + "partitioning.partition": 2}),
                node("x", layoutOptions={PREFIX + "partitioning.partition": 3})], [edge("e0", "a", "b")]),
         {"partitioning.activate": True}, check=lambda g: expect(box_of(g, "x")[0] < box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.spacing.labelLabel", "NaN makes a node sized from its labels 0 high, without an error",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"}),
                               ("lb", 25, 8, {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"})],
                              **{"nodeSize.constraints": "NODE_LABELS"})]),
         {"algorithm": "force", "spacing.labelLabel": "NaN"}, check=lambda g: expect(box_of(g, "a")[3] == 0)),
    *[Case("org.vedidiz.ruv.spacing.labelLabel", f"a node sized from labels stacked {place} {'grows' if grows else 'does not grow'} with it",
           graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": place}), ("lb", 25, 8, {"nodeLabels.placement": place})],
                                **{"nodeSize.constraints": "NODE_LABELS"})]),
           {"spacing.labelLabel": 15}, check=lambda g, grows=grows, place=place: expect((box_of(g, "a")[2:] != box_of(laid_out_with(
               graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": place}), ("lb", 25, 8, {"nodeLabels.placement": place})],
                                    **{"nodeSize.constraints": "NODE_LABELS"})]), **{"spacing.labelLabel": 0}), "a")[2:]) == grows))
      for place, grows in (("[INSIDE, V_TOP, H_CENTER]", True), ("[OUTSIDE, V_TOP, H_CENTER]", False))],
    *[Case("org.vedidiz.ruv.nodeLabels.padding", f"{algorithm}: an inside label of 0 x 0 gets no padding",
           graph([labelled_node([("la", 0, 0)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]",
                                                   "nodeSize.constraints": "NODE_LABELS"})]),
           {"algorithm": algorithm, "nodeLabels.padding": "[top=7,left=3,bottom=5,right=11]"},
           check=lambda g: expect(box_of(g, "a")[2:] == (0, 0)))
      for algorithm in ("layered", "zevizu", "stress")],
    *[Case("org.vedidiz.ruv.nodeLabels.padding", f"{algorithm}: MINIMUM_SIZE_ACCOUNTS_FOR_PADDING grows a node "
           "without labels by it",
           graph([labelled_node([], width=0, height=0, **{"nodeSize.constraints": "[NODE_LABELS, MINIMUM_SIZE]",
                                                        "nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]",
                                                        "nodeSize.minimum": "(40,30)"})]),
           {"algorithm": algorithm, "nodeLabels.padding": "[top=7,left=3,bottom=5,right=11]"},
           check=lambda g: expect(box_of(g, "a")[2:] == (54, 42)))
      for algorithm in ("layered", "force")],
    Case("org.vedidiz.ruv.nodeLabels.padding", "sides not named are 0, not 5",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"})]),
         {"algorithm": "force", "nodeLabels.padding": "[top=20]"},
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (0, 20))),
    *[Case("org.vedidiz.ruv.nodeLabels.padding", f"{algorithm}: a negative side moves a top-left inside label past "
           "the border, and leaves a centred one where it is",
           graph([labelled_node([("la", 20, 10)], **{"nodeLabels.placement": placement})]),
           {"algorithm": algorithm, "nodeLabels.padding": "[top=-20,left=-20,bottom=-20,right=-20]"},
           check=lambda g, at=at: expect((find(g, "la")["x"], find(g, "la")["y"]) == at))
      for algorithm in ("layered", "force")
      for placement, at in (("[INSIDE, V_TOP, H_LEFT]", (-20, -20)), ("[INSIDE, V_CENTER, H_CENTER]", (20, 15)))],
    *[Case("org.vedidiz.ruv.nodeLabels.padding", f"a node's own value given {where} moves its top-left label to {at}",
           graph([{**labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}), **extra}]),
           {"algorithm": "force"}, check=lambda g, at=at: expect((find(g, "la")["x"], find(g, "la")["y"]) == at))
      for where, extra, at in (
          ("in layoutOptions", {"layoutOptions": {PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]",
                                                  PREFIX + "nodeLabels.padding": "[top=20,left=20]"}}, (5, 5)),
          ("as an individual spacing", {"individualSpacings": {PREFIX + "nodeLabels.padding": "[top=20,left=20]"}},
           (20, 20)))],
    Case("org.vedidiz.ruv.nodeLabels.padding", "NODE_LABELS: a node with its label outside does not grow with it",
         graph([labelled_node([("la", 40, 10)], **{"nodeLabels.placement": "[OUTSIDE, V_TOP, H_LEFT]",
                                                  "nodeSize.constraints": "[NODE_LABELS]"})]),
         {"nodeLabels.padding": "[top=20,left=20,bottom=20,right=20]"}, same={}),
    Case("org.vedidiz.ruv.nodeLabels.padding", "ignored by an algorithm without node sizing (fixed)",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]",
                                                  "nodeSize.constraints": "[NODE_LABELS]"})]),
         {"algorithm": "fixed", "nodeLabels.padding": "[top=20,left=20]"}, same={"algorithm": "fixed"}),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set on the node fails",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})]),
         error="Invalid node label placement: [H_LEFT, V_TOP, INSIDE, OUTSIDE]"),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered LEFT: a contradicting set fails, the message naming it turned",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})]),
         {"direction": "LEFT"}, error="Invalid node label placement: [H_RIGHT, V_TOP, INSIDE, OUTSIDE]"),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set on a label leaves the label in place",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})])]),
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (3, 4))),
    *[Case("org.vedidiz.ruv.nodeLabels.placement", f"{algorithm}: the root's labels are not placed",
           {**graph([node("a"), node("b")], [edge("e", "a", "b")]),
            "labels": [{"id": "r", "text": "r", "width": 10, "height": 8, "x": 3, "y": 4,
                        "layoutOptions": {_P + "nodeLabels.placement": "[INSIDE, V_BOTTOM, H_RIGHT]"}}]},
           {"algorithm": algorithm}, check=_expect(lambda g: (find(g, "r")["x"], find(g, "r")["y"]), (3, 4)))
      for algorithm in ("layered", "force")],
    *[Case("org.vedidiz.ruv.nodeLabels.placement",
           f"the level's algorithm places a nested node's labels, not its own: {outer} around {inner}",
           graph([labelled_node([("la", 10, 8)], width=40, height=30, algorithm=inner,
                                **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}) | {
                      "children": [node("x"), node("y")], "edges": [edge("g", "x", "y")]}, node("b")],
                 [edge("e", "a", "b")]),
           {"algorithm": outer}, check=_expect(lambda g: (find(g, "la")["x"], find(g, "la")["y"]), at))
      for outer, inner, at in (("box", "layered", (3, 4)), ("force", "box", (5, 5)))],
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered keeps room in the root for its INSIDE label, left in place",
         {**chain(2), "labels": [{"id": "r", "text": "r", "width": 50, "height": 30, "x": 3, "y": 4,
                                  "layoutOptions": {_P + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}}]},
         check=_expect(lambda g: (find(g, "r")["x"], find(g, "r")["y"], min(c["y"] for c in g["children"]) > 30),
                       (3, 4, True))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set on the root fails under layered",
         chain(2), {"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"},
         error="Invalid node label placement: [H_LEFT, V_TOP, INSIDE, OUTSIDE]"),
    Case("org.vedidiz.ruv.nodeLabels.placement", "an unplaced label in the lower right half moves with the resized node",
         graph([{"id": "p", "width": 30, "height": 40, "children": [node("x"), node("y")], "edges": [edge("g", "x", "y")],
                 "labels": [{"id": "r", "text": "r", "x": 25, "y": 5, "width": 4, "height": 4},
                            {"id": "t", "text": "t", "x": 2, "y": 2, "width": 4, "height": 4}]}]),
         {"algorithm": "box"},
         check=lambda g: expect((find(g, "r")["x"] + 5, find(g, "t")["x"]) == (find(g, "p")["width"], 2))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "an unplaced label beside the right side moves with it, "
         "but not in a node laid out with its parent",
         graph([{"id": "p", "width": 30, "height": 40, "children": [node("x"), node("y")], "edges": [edge("g", "x", "y")],
                 "labels": [{"id": "r", "text": "r", "x": 40, "y": 10, "width": 4, "height": 4}]}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(find(g, "r")["x"] == 40 and find(g, "p")["width"] > 30)),
    Case("org.vedidiz.ruv.nodeLabels.placement", "an INSIDE label larger than its node stands out of it",
         graph([labelled_node([("la", 100, 50)], width=30, height=20,
                              **{"nodeLabels.placement": "[INSIDE, V_CENTER, H_CENTER]"})]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (-35, -15))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "radial: an OUTSIDE label can overlap another node",
         outside_label_star(), {"algorithm": "radial"}, check=lambda g: expect(label_over_other_node(g))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered: an OUTSIDE label keeps clear of the other nodes",
         outside_label_star(), check=lambda g: expect(not label_over_other_node(g))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "a contradicting set fails on a node whose content is layered, "
         "also under box", _nested({_P + "algorithm": "layered", _P + "nodeLabels.placement": "[INSIDE, OUTSIDE]"},
                                   cross=False), {"algorithm": "box"},
         error="Invalid node label placement: [INSIDE, OUTSIDE]"),
    *[Case("org.vedidiz.ruv.nodeLabels.placement", f"{algorithm}: H_PRIORITY puts an OUTSIDE corner label beside the side",
           graph([labelled_node([("la", 20, 10)], **{"nodeLabels.placement": placement})]), {"algorithm": algorithm},
           check=_expect(lambda g: (find(g, "la")["x"], find(g, "la")["y"]), at))
      for algorithm in ("layered", "stress")
      for placement, at in (("[OUTSIDE, V_TOP, H_LEFT, H_PRIORITY]", (-25, 0)), ("[OUTSIDE, V_TOP, H_LEFT]", (0, -15)))],
    Case("org.vedidiz.ruv.nodeLabels.placement", "a label's own empty set wins over its node's set",
         graph([labelled_node([("la", 20, 10, {"nodeLabels.placement": "[]"})],
                              **{"nodeLabels.placement": "[INSIDE, V_BOTTOM, H_RIGHT]"})]), {"algorithm": "force"},
         check=_expect(lambda g: (find(g, "la")["x"], find(g, "la")["y"]), (3, 4))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered DOWN places a label whose set has no INSIDE or OUTSIDE",
         graph([labelled_node([("la", 20, 10)], **{"nodeLabels.placement": "[V_TOP, H_LEFT]"})]),
         {"direction": "DOWN"}, check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (0, -15))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered LEFT: an unplaced label in the upper left moves as node "
         "sizing resizes the node", graph([labelled_node([("la", 20, 10)], **{
             "nodeLabels.placement": "[INSIDE, V_TOP]", "nodeSize.constraints": "[MINIMUM_SIZE]",
             "nodeSize.minimum": "(80, 80)"})]),
         {"direction": "LEFT"}, check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (23, 4))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "NODE_LABELS alone with unplaced labels gives 0 x 0",
         graph([labelled_node([("la", 25, 8)], **{"nodeSize.constraints": "NODE_LABELS"})]), {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    *[Case("org.vedidiz.ruv.nodeSize.constraints",
           f"{algorithm}: NODE_LABELS counts no label whose placement is only {placement}",
           graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": placement})],
                                **{"nodeSize.constraints": "NODE_LABELS"})]), {"algorithm": algorithm},
           check=lambda g: expect(box_of(g, "a")[2:] == (0, 0)))
      for algorithm, placement in (("layered", "[INSIDE]"), ("zevizu", "[INSIDE, V_TOP]"),
                                   ("rectpacking", "[INSIDE, H_LEFT]"))],
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: PORT_LABELS alone gives 0 x 0",
         graph([labelled_node([("la", 25, 8)], **{"nodeSize.constraints": "PORT_LABELS"})]), {"algorithm": "box"},
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "stress drops MINIMUM_SIZE of the node it lays out",
         SIZED, {"algorithm": "stress"}, check=lambda g: expect(g["width"] < 500)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "stress keeps MINIMUM_SIZE of the node it lays out when interactive",
         SIZED, {"algorithm": "stress", "interactive": True},
         check=lambda g: expect((g["width"], g["height"]) == (500, 400))),
    *[Case("org.vedidiz.ruv.nodeSize.minimum", f"{algorithm}: fixedGraphSize on the root gives it {size}",
           SIZED, {"algorithm": algorithm, "nodeSize.fixedGraphSize": True},
           check=_expect(lambda g: (g["width"], g["height"]), size))
      for algorithm, size in (("layered", (0, 0)), ("box", (500, 400)), ("random", (500, 400)))],
    Case("org.vedidiz.ruv.nodeSize.options", "a set replaces the default DEFAULT_MINIMUM_SIZE",
         graph([node("a", layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                         PREFIX + "nodeSize.options": "[ASYMMETRICAL]"})]),
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    *[Case("org.vedidiz.ruv.nodeSize.options", f"DEFAULT_MINIMUM_SIZE under {outer}: {what} comes out {size}",
           graph([node("a", 5, 5, children=kids, layoutOptions={
               PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]", PREFIX + "nodeSize.minimum": "(0, 50)",
               PREFIX + "position": "(10, 10)", PREFIX + "padding": "[top=0, left=0, bottom=0, right=0]",
               **({PREFIX + "algorithm": "fixed"} if kids else {})})]), {"algorithm": outer},
           check=_expect(lambda g: box_of(g, "a")[2:], size))
      for outer, what, kids, size in (("fixed", "a leaf", [], (5, 5)), ("random", "a leaf", [], (5, 5)),
                                      ("fixed", "a node whose content fixed lays out", [node("k", 2, 2)], (20, 50)))],
    Case("org.vedidiz.ruv.nodeSize.options", "UNIFORM_PORT_SPACING: under FIXED_POS the ports keep their given places",
         graph([_uneven_ports("FIXED_POS")]),
         check=lambda g: expect([find(g, f"u{i}")["y"] for i in range(3)] == [0, 6, 40])),
    Case("org.vedidiz.ruv.nodeSize.options", "UNIFORM_PORT_SPACING leaves the ports of a node with children uneven",
         graph([_uneven_compound_ports()]), {"algorithm": "force"},
         check=lambda g: (lambda ys: expect(len({round(b - a, 3) for a, b in zip(ys, ys[1:])}) > 1))(
             sorted(p["y"] for p in find(g, "a")["ports"]))),
    Case("org.vedidiz.ruv.nodeSize.options", "box: UNIFORM_PORT_SPACING changes nothing",
         graph([_uneven_ports("FIXED_SIDE", free=True)]), {"algorithm": "box"},
         check=lambda g: expect(_port_frame(g) == _port_frame(laid_out_with(
             graph([_uneven_ports("FIXED_SIDE", free=True, uniform=False)]), algorithm="box")))),
    *[Case(PREFIX + key, f"{value!r} is {'stored' if stored else 'dropped'}", graph([node("a")]), {key: value},
           check=lambda g, key=key, stored=stored: expect(g["layoutOptions"].get(PREFIX + key) == stored))
      for key, good, stored_text, bad in (("debugMode", True, "true", 1), ("softwrappingFuzziness", 0.5, "0.5", "abc"),
                                          ("minAnimTime", 5, "5", 5.0), ("progressBar", True, "true", "yes"),
                                          ("validateGraph", False, "false", 2), ("zoomToFit", True, "true", "x"),
                                          ("json.shapeCoords", "INHERIT", "INHERIT", "FOO"),
                                          ("json.edgeCoords", "ROOT", "ROOT", "FOO"))
      for value, stored in ((good, stored_text), (bad, None))],
    Case("org.vedidiz.ruv.nodeSize.constraints", "PORT_LABELS: a top port's inside label fails a nested node's layered "
         "content even without an edge", top_port_with_inside_label(),
         error="TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet"),
    Case("org.vedidiz.ruv.nodeSize.options", "MINIMUM_SIZE_ACCOUNTS_FOR_PADDING without NODE_LABELS drops the width",
         graph([node("a", layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                         PREFIX + "nodeSize.minimum": "(40,40)",
                                         PREFIX + "nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]"})]),
         {"algorithm": "force"}, check=lambda g: expect(box_of(g, "a")[2:] == (0, 50))),
    Case("org.vedidiz.ruv.nodeSize.options", "MINIMUM_SIZE_ACCOUNTS_FOR_PADDING: a top-left inside label adds its room on both sides",
         top_left_labelled_minimum("[MINIMUM_SIZE, NODE_LABELS]"),
         {"algorithm": "force", "nodeLabels.padding": "[top=0, left=0, bottom=0, right=0]"},
         check=lambda g: expect(box_of(g, "a")[2:] == (100, 72))),
    Case("org.vedidiz.ruv.nodeSize.options", "MINIMUM_SIZE_ACCOUNTS_FOR_PADDING without NODE_LABELS adds no room for a top label",
         top_left_labelled_minimum("[MINIMUM_SIZE]"),
         {"algorithm": "layered", "nodeLabels.padding": "[top=5, left=5, bottom=5, right=5]"},
         check=lambda g: expect(box_of(g, "a")[3] == 70)),
    Case("org.vedidiz.ruv.nodeSize.minimum", "fixed: a positioned child gets exactly its minimum, also a smaller one",
         positioned_child("(10,10)"),
         {"algorithm": "fixed"}, check=lambda g: expect(box_of(g, "a") == (5, 5, 10, 10))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "fixed: without MINIMUM_SIZE a positioned child keeps its size",
         positioned_child("(10,10)", constraints=None),
         {"algorithm": "fixed"}, check=lambda g: expect(box_of(g, "a") == (5, 5, 60, 40))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "VOVaV does not size its children: a child keeps its own size",
         graph([node("a", 80, 80, x=0, y=0, layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                           PREFIX + "nodeSize.minimum": "(50,40)"}),
                node("b", x=100, y=0)]),
         {"algorithm": "vovavCompaction"}, check=lambda g: expect(box_of(g, "a")[2:] == (80, 80))),
    *[Case("org.vedidiz.ruv.spacing.labelLabel", "under fixed, a child with an inside label and layered content grows with it",
           labelled_compound(), {"algorithm": "fixed", "spacing.labelLabel": 30},
           check=lambda g: expect(box_of(g, "c")[2] > box_of(laid_out_with(labelled_compound(), algorithm="fixed"), "c")[2]))
      for labelled_compound in [lambda: graph([{
          "id": "c", "width": 40, "height": 40, "labels": [{"id": "cl", "text": "c", "width": 20, "height": 10}],
          "layoutOptions": {PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"},
          "children": [node("k1"), node("k2")], "edges": [edge("ke", "k1", "k2")]}])]],
    *[Case("org.vedidiz.ruv.spacing.labelLabel", "top-down packing sizes a child with an inside label and layered content itself",
           labelled_compound, {"algorithm": "topdownpacking", "spacing.labelLabel": 30},
           check=lambda g, labelled_compound=labelled_compound: expect(box_of(g, "c")[2:] == box_of(
               laid_out_with(labelled_compound, algorithm="topdownpacking", **{"spacing.labelLabel": 0}), "c")[2:]))
      for labelled_compound in [graph([node("c", 40, 40, labels=[{"id": "cl", "text": "c", "width": 20, "height": 10}],
                                            layoutOptions={PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"},
                                            children=[node("k1"), node("k2")], edges=[edge("ke", "k1", "k2")])])]],
    Case("org.vedidiz.ruv.spacing.labelLabel", "box places no node label: they stay where given",
         graph([node("a", 60, 60, layoutOptions={PREFIX + "nodeSize.constraints": "[NODE_LABELS]"},
                     labels=[{"id": i, "text": i, "width": 20, "height": 10, "x": 3, "y": 4} for i in ("l1", "l2")])]),
         {"algorithm": "box", "spacing.labelLabel": 30},
         check=lambda g: expect([(find(g, i)["x"], find(g, i)["y"]) for i in ("l1", "l2")] == [(3, 4), (3, 4)])),
    Case("org.vedidiz.ruv.edgeLabels.placement", "force puts a HEAD label where a CENTER label goes",
         edge_label_graph("HEAD"), {"algorithm": "force"},
         check=lambda g: expect(find(g, "l")["x"] == force_label_x())),
    Case("org.vedidiz.ruv.edgeLabels.placement", "force places the nodes the same for HEAD as for CENTER",
         edge_label_graph("HEAD"), {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a") == box_of(laid_out_with(edge_label_graph(), algorithm="force"), "a"))),
    Case("org.vedidiz.ruv.edgeLabels.placement", "radial with omitNodeMicroLayout: a HEAD label moves no node, "
         "as it does without", edge_label_graph("HEAD"), {"algorithm": "radial", "omitNodeMicroLayout": True},
         check=lambda g: expect(
             box_of(g, "b")
             == box_of(laid_out_with(edge_label_graph(), algorithm="radial", omitNodeMicroLayout=True), "b")
             and box_of(laid_out_with(edge_label_graph("HEAD"), algorithm="radial"), "b")
             != box_of(laid_out_with(edge_label_graph(), algorithm="radial"), "b"))),
    Case("org.vedidiz.ruv.edgeLabels.placement", "force leaves the label of an edge into a nested node's content "
         "where it was given",
         graph([node("a"), {"id": "k", "children": [node("i")], "layoutOptions": {PREFIX + "algorithm": "force"}}],
               [edge("e", "a", "i", labels=[{"id": "l", "text": "l", "width": 20, "height": 10, "x": 5, "y": 6}])]),
         {"algorithm": "force"}, check=lambda g: expect((find(g, "l")["x"], find(g, "l")["y"]) == (5, 6))),
    Case("org.vedidiz.ruv.font.name", "the empty text is dropped like null; numbers are kept as text, 1e3 as 1000.0",
         graph([node("a", labels=[{"id": i, "text": i, "width": 5, "height": 5,
                                   "layoutOptions": {PREFIX + "font.name": value}}
                                  for i, value in (("l", ""), ("m", 7), ("n", 1e3))])]),
         check=lambda g: expect(PREFIX + "font.name" not in find(g, "l").get("layoutOptions", {})
                                and find(g, "m")["layoutOptions"][PREFIX + "font.name"] == "7"
                                and find(g, "n")["layoutOptions"][PREFIX + "font.name"] == "1000.0")),
    Case("org.vedidiz.ruv.edgeLabels.placement", "VOVaV shifts a given label along with the drawing",
         graph([node("a", x=0, y=0), node("b", x=100, y=0)],
               [edge("e0", "a", "b", labels=[{"id": "l", "text": "l", "width": 20, "height": 10, "x": 40, "y": 5}])]),
         {"algorithm": "vovavCompaction"},
         # The drawing moves so that its boxes (each node grown by half of the spacing 8) start at
         # the padding 8: by 12 in x and y, and the label with it.
         check=lambda g: expect((find(g, "l")["x"], find(g, "l")["y"]) == (52, 17))),
    Case("org.vedidiz.ruv.port.side", "node sizing fails on a port without a side",
         graph([node("a", ports=[{"id": "p", "width": 6, "height": 6, "x": 30, "y": 10}]), node("b")],
               [edge("e", "p", "b")]), {"algorithm": "zevizu"},
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.port.side", "layered ignores a given side under the default port constraints",
         graph([node("a", ports=[{"id": "p", "width": 6, "height": 6,
                                  "layoutOptions": {PREFIX + "port.side": "NORTH"}}]), node("b")],
               [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "EAST")),
    Case("org.vedidiz.ruv.port.borderOffset", "layered derives it from the position of a port without a side",
         graph([node("a", 30, 30, ports=[{"id": "p", "width": 6, "height": 6, "x": 40, "y": 10}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["x"] == 40)),
    Case("org.vedidiz.ruv.port.borderOffset", "layered puts a port without a side at (0, 0) just outside the border",
         graph([node("a", 30, 30, ports=[{"id": "p", "width": 6, "height": 6, "x": 0, "y": 0}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["x"] == -6)),
    *[Case("org.vedidiz.ruv.port.borderOffset",
           f"a west port 20 out of a nested node with an inside edge stays there ({hh})",
           graph([{"id": "c", "width": 40, "height": 40, "children": [node("x")], "edges": [edge("ei", "p", "x")],
                   "ports": [{"id": "p", "width": 6, "height": 6, "x": -20, "y": 10,
                              "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                   "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"}}, node("s")], [edge("e", "s", "p")]),
           {"hierarchyHandling": hh}, check=lambda g, x=x: expect(find(g, "p")["x"] == x))
      for hh, x in (("SEPARATE_CHILDREN", -20), ("INCLUDE_CHILDREN", -6))],
    Case("org.vedidiz.ruv.port.borderOffset", "an east port 10 out of a nested node, fed from outside and inside, "
         "goes west under the default port constraints and stays 50 from that border, inside the node",
         graph([{"id": "c", "width": 40, "height": 40, "children": [node("x")], "edges": [edge("ei", "p", "x")],
                 "ports": [{"id": "p", "width": 6, "height": 6, "x": 50, "y": 10,
                            "layoutOptions": {PREFIX + "port.side": "EAST"}}]}, node("s")], [edge("e", "s", "p")]),
         check=lambda g: expect((find(g, "p")["layoutOptions"][PREFIX + "port.side"], find(g, "p")["x"]) == ("WEST", 50))),
    Case("org.vedidiz.ruv.port.borderOffset", "-10 does not grow a node sized to its ports: the port passes its far border",
         graph([node("a", 0, 0, ports=[{"id": "p", "width": 4, "height": 4,
                                        "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.borderOffset": -10}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "nodeSize.constraints": "[PORTS]"}),
                node("b")], [edge("e", "p", "b")]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "a")["width"], find(g, "p")["x"]) == (0, -10))),
    Case("org.vedidiz.ruv.port.borderOffset", "-10 grows a node sized to its ports by 10 where its top side holds a port",
         graph([node("a", 0, 0, ports=[{"id": "p", "width": 4, "height": 4,
                                        "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.borderOffset": -10}},
                                       {"id": "q", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "nodeSize.constraints": "[PORTS]"}),
                node("b")], [edge("e", "p", "b")]), {"algorithm": "force"},
         check=lambda g: expect(find(g, "a")["width"] == 34)),
    Case("org.vedidiz.ruv.port.borderOffset", "-10 grows a node whose layered content has an edge from its east port",
         _ported_compound({_P + "port.borderOffset": -10}), {"algorithm": "layered"},
         check=lambda g: expect(box_of(g, "p")[2] == box_of(laid_out_with(_ported_compound(), algorithm="layered"), "p")[2] + 10)),
    Case("org.vedidiz.ruv.port.borderOffset", "-10 does not grow a node whose larger minimum size already gives the room",
         graph([node("a", 0, 0, labels=[{"id": "l", "text": "l", "width": 20, "height": 10}],
                     ports=[{"id": "p", "width": 4, "height": 4,
                             "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.borderOffset": -10}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                    PREFIX + "nodeSize.constraints": "[NODE_LABELS, MINIMUM_SIZE]",
                                    PREFIX + "nodeSize.minimum": "(100,100)",
                                    PREFIX + "nodeLabels.placement": "[H_CENTER, V_CENTER, INSIDE]"}),
                node("b")], [edge("e", "p", "b")]), {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a")[2:] == (100, 100))),
    Case("org.vedidiz.ruv.port.borderOffset", "-10 grows a node sized to its inside label by 10",
         graph([node("a", 0, 0, labels=[{"id": "l", "text": "l", "width": 20, "height": 10}],
                     ports=[{"id": "p", "width": 4, "height": 4,
                             "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.borderOffset": -10}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                    PREFIX + "nodeLabels.placement": "[H_CENTER, V_CENTER, INSIDE]"}),
                node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect((find(g, "a")["width"], find(g, "p")["x"]) == (40, 30))),
    Case("org.vedidiz.ruv.port.index", "node sizing under FIXED_RATIO puts indexed ports at the top of an east side",
         graph([node("a", 60, 60, ports=[{"id": f"p{i}", "width": 4, "height": 4, "x": 60, "y": y,
                                          "layoutOptions": {PREFIX + "port.side": "EAST", PREFIX + "port.index": i}}
                                         for i, y in ((0, 10), (1, 40))],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO"}), node("b")]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "p0")["y"], find(g, "p1")["y"]) == (0, 0))),
    Case("org.vedidiz.ruv.portLabels.placement", "INSIDE with OUTSIDE fails",
         graph([labelled_node([], [("p0", "EAST", 1)], **{"portLabels.placement": "[INSIDE, OUTSIDE]"})]),
         error="Invalid port label placement: [OUTSIDE, INSIDE]"),
    Case("org.vedidiz.ruv.portLabels.placement", "INSIDE with OUTSIDE fails on a nested node that rectangle packing lays out",
         graph([node("c", children=[node("k")],
                     layoutOptions={PREFIX + "algorithm": "rectpacking", PREFIX + "portLabels.placement": "[INSIDE, OUTSIDE]"})],
               algorithm="box"),
         error="Invalid port label placement: [OUTSIDE, INSIDE]"),
    Case("org.vedidiz.ruv.portLabels.placement", "INSIDE with OUTSIDE on a root that rectangle packing lays out is no error",
         chain(2, algorithm="rectpacking"), {"portLabels.placement": "[INSIDE, OUTSIDE]"}, same={}),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "false centres only the first label of an inside east port",
         graph([labelled_node([], [("p0", "EAST", 2)], **{"portLabels.placement": "[INSIDE]",
                                                         "portLabels.treatAsGroup": False})]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "p0l0")["y"], find(g, "p0l1")["y"]) == (-1, 7))),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "an outside east port with an edge is not centred: false changes nothing",
         graph([labelled_node([], [("p0", "EAST", 2)], **{"portLabels.placement": "[OUTSIDE, NEXT_TO_PORT_IF_POSSIBLE]",
                                                         "portConstraints": "FIXED_SIDE",
                                                         "portLabels.treatAsGroup": False}), node("b")],
               [edge("e", "p0", "b")]),
         check=lambda g: expect((find(g, "p0l0")["y"], find(g, "p0l1")["y"]) == (7, 15))),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "inside a node with children only an edge inside the node is in the way",
         graph([node("a", 80, 80, children=[node("c0", 20, 20)],
                     ports=[{"id": "p", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "EAST"},
                             "labels": [{"id": f"pl{k}", "text": "p", "width": 10, "height": 8} for k in range(3)]}],
                     layoutOptions={PREFIX + "algorithm": "box", PREFIX + "portConstraints": "FIXED_SIDE",
                                    PREFIX + "portLabels.placement": "[INSIDE, NEXT_TO_PORT_IF_POSSIBLE]",
                                    PREFIX + "portLabels.treatAsGroup": False}), node("b")],
               [edge("e", "p", "b")]), {"algorithm": "force"},
         check=lambda g: expect([find(g, f"pl{k}")["y"] for k in range(3)] == [-1, 7, 15])),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "layered centres the labels of a port whose only edge is inside its node",
         inner_edge_port_labels(False), check=lambda g: expect([find(g, f"pl{k}")["y"] for k in range(3)] == [-1, 9, 19])),
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "force leaves those labels beside the port, yet false makes the node higher",
         inner_edge_port_labels(False, "force"),
         check=lambda g: expect((find(g, "pl0")["y"], find(g, "a")["height"],
                                 find(lay_out(inner_edge_port_labels(True, "force")), "a")["height"]) == (9, 59, 54))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "children take the cell size, whatever their own",
         chain(2), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 100,
                    "topdown.hierarchicalNodeAspectRatio": 2},
         check=lambda g: expect(box_of(g, "n0")[2:] == (100, 50))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a negative width gives negative sizes",
         chain(2), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": -50},
         check=lambda g: expect(box_of(g, "n0")[2] == -50)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", "a short last row's cell widens to the row",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 100,
                    "topdown.hierarchicalNodeAspectRatio": 2},
         check=lambda g: expect((box_of(g, "n1")[2:], box_of(g, "n2")[2:]) == ((100, 50), (220, 50)))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", "0 reads as 1.414",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 0},
         same={"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 1.414}),
    Case("org.vedidiz.ruv.insideSelfLoops.yo", "without activate the mark still keeps the label of the port the "
         "loop leaves from being centred on it", labelled_loop_compound(True),
         check=lambda g: expect(not label_centred_on_port(g)
                                and label_centred_on_port(lay_out(labelled_loop_compound(False))))),
    *[Case("org.vedidiz.ruv.insideSelfLoops.yo", f"without activate, under DOWN the mark {claim}", marked(True),
           check=lambda g, marked=marked, moved=moved: expect(
               (box_of(g, "pal") != box_of(lay_out(marked(False)), "pal")) == moved))
      for claim, marked, moved in (
          ("moves the label of a north port", labelled_loop_compound_down, True),
          ("leaves the label of an east port", lambda mark: with_options(labelled_loop_compound(mark),
                                                                          {"direction": "DOWN"}), False))],
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "a marked loop from the node to itself fails",
         port_loop_graph(through_ports=False),
         error="The source or the target of an edge could not be found."),
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"the root's marked loop {claim}",
           dict(graph([node("x")], [edge("s", *ends, layoutOptions={PREFIX + "insideSelfLoops.yo": True})],
                      **{"insideSelfLoops.activate": True}),
                ports=[{"id": "p1", "width": 4, "height": 4}, {"id": "p2", "width": 4, "height": 4}]),
           options, **outcome)
      for claim, ends, options, outcome in [
          ("between its ports fails under layered", ("p1", "p2"), {},
           {"error": "NullPointerException: external ports on the top-level graph are not supported by RUV Layered"}),
          ("between its ports gets no route under random", ("p1", "p2"), {"algorithm": "random"},
           {"check": unrouted("s")}),
          ("from the root to itself gets no route", ("root", "root"), {}, {"check": unrouted("s")})]],
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "a childless node takes the size its inside loops need",
         port_loop_graph(), check=lambda g: expect(box_of(g, "a")[2] < 80 and find(g, "s")["sections"])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "INCLUDE_CHILDREN: the loop runs across the node between its ports",
         port_loop_graph(), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(_crosses(box_of(g, "a"), find(g, "s")["sections"]))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "under another algorithm for the content the loop gets no route",
         port_loop_graph(algorithm="force"), check=unrouted("s")),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "under another algorithm for the content a given route stays",
         given_route(port_loop_graph(algorithm="force")), check=keeps_given_route()),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "the root's marked loop keeps its given route under force",
         given_route(dict(graph([node("x")], [edge("s", "p1", "p2", layoutOptions={PREFIX + "insideSelfLoops.yo": True})],
                                algorithm="force", **{"insideSelfLoops.activate": True}),
                          ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
                                 for p in ("p1", "p2")])),
         check=keeps_given_route()),
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"POLYLINE on a childless node laid out {direction}: "
           "two loops run outside it", two_port_loops(edgeRouting="POLYLINE", direction=direction),
           check=lambda g: expect(not box_holds(box_of(g, "a"), *bends(g, "s")[0])))
      for direction in ("RIGHT", "DOWN")],
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"SPLINES under {direction}: two loops at one {shared} port "
           "stop the layout", graph([]),
           check=lambda g, direction=direction, shared=shared, ends=ends: _aborts_with(
               graph([node("a", 80, 60, ports=[{"id": s, "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": s}}
                                               for s in (shared, *ends)],
                           layoutOptions={PREFIX + "insideSelfLoops.activate": True, PREFIX + "edgeRouting": "SPLINES",
                                          PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "direction": direction})],
                     [edge(f"s{i}", shared, end, layoutOptions={PREFIX + "insideSelfLoops.yo": True})
                      for i, end in enumerate(ends)]), "edge without spline segment"))
      for direction, shared, ends in (("RIGHT", "NORTH", ("EAST", "WEST")), ("DOWN", "EAST", ("NORTH", "SOUTH")))],
    *[Case("org.vedidiz.ruv.edgeRouting", f"SPLINES in a nested node laid out {direction}: a {side} port with an edge "
           "in and one out stops the layout", graph([]),
           check=lambda g, direction=direction, side=side: _aborts_with(
               graph([node("n", ports=[{"id": "p0", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
                           children=[node("c1", 20, 10), node("c3", 20, 40)],
                           edges=[edge("a", "c1", "p0"), edge("b", "p0", "c3")],
                           layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "edgeRouting": "SPLINES",
                                          PREFIX + "direction": direction})]), "edge without spline segment"))
      for direction, side in (("RIGHT", "NORTH"), ("DOWN", "WEST"))],
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "SPLINES on a childless node: the loop's curve bulges out of it",
         port_loop_graph(edgeRouting="SPLINES"),
         check=lambda g: expect(not box_holds(box_of(g, "a"), *spline_middle(g, "s")))),
    Case("org.vedidiz.ruv.edge.thickness", "RidIv fails on an infinite thickness",
         graph([node("a"), node("b")], [edge("e0", "a", "b", layoutOptions={PREFIX + "edge.thickness": "Infinity"})]),
         {"algorithm": "ridiv"},
         error="RidIv: the thickness Infinity of edge 'e0' gives no finite cell size; choose a finite "
               "org.vedidiz.ruv.edge.thickness"),
    Case("org.vedidiz.ruv.edge.thickness", "layered: head labels keep the whole thickness from the edge",
         edge_label_graph("HEAD", **{"edge.thickness": 5}),
         check=lambda g: expect(find(g, "l")["y"] - find(g, "e0")["sections"][0]["startPoint"]["y"] == 7)),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "-Infinity counts as 2",
         BESIDE, {"spacing.edgeEdge": "-Infinity"}, same={"spacing.edgeEdge": 2}),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force: NaN on the only edge leaves both its nodes without coordinates",
         edge_label_graph(**{"spacing.edgeLabel": "NaN"}), {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a")[:2] == box_of(g, "b")[:2] == (None, None))),
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree: a value above the gap between levels overshoots the target",
         TIERS, {"algorithm": "zevizu", "spacing.edgeNode": 50},
         # n0 ends at y 40, its children start at y 60: the route turns 50 below n0, at y 90.
         check=lambda g: expect(bends(g, "e1") == [(55, 90)] and box_of(g, "n1")[1] == 60)),
    Case("org.vedidiz.ruv.spacing.labelNode", "force does not place nodes by the room for head labels",
         HEAD_LABELS, {"algorithm": "force", "spacing.labelNode": 40},
         check=lambda g: expect([box_of(g, i) for i in "abc"]
                                == [box_of(laid_out_with(HEAD_LABELS, algorithm="force", **{"spacing.labelNode": 0}), i)
                                    for i in "abc"])),
    Case("org.vedidiz.ruv.partitioning.partition", "a FIRST node in a later partition fails the layout",
         graph([node("a", layoutOptions={_P + "layered.layering.layerConstraint": "FIRST",
                                         _P + "partitioning.partition": 1}),
                node("b", layoutOptions={_P + "partitioning.partition": 0})], [edge("x", "a", "b")]),
         {"partitioning.activate": True},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case("org.vedidiz.ruv.partitioning.activate", "a FIRST_SEPARATE node in partition 1 fed from partition 0 fails",
         graph([node("a", layoutOptions={_P + "partitioning.partition": 0}),
                node("b", layoutOptions={_P + "layered.layering.layerConstraint": "FIRST_SEPARATE",
                                         _P + "partitioning.partition": 1})], [edge("e", "a", "b")]),
         {"partitioning.activate": True},
         error="Node has its layer constraint set to FIRST_SEPARATE, but has at least one incoming edge. "
               "FIRST_SEPARATE nodes must not have incoming edges."),
    Case("org.vedidiz.ruv.partitioning.activate", "INCLUDE_CHILDREN ignores the partitions inside a nested node",
         nested_partitions(), {"hierarchyHandling": "INCLUDE_CHILDREN", "partitioning.activate": True},
         check=lambda g: expect(box_of(g, "a")[0] < box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.partitioning.activate", "set in the nested node it orders that node's own level",
         nested_partitions(), check=lambda g: expect(box_of(g, "b")[0] < box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.partitioning.activate", "MODEL_ORDER can put a FIXED_SIDE node in a later partition's layer",
         graph([node("a", layoutOptions={_P + "partitioning.partition": 0}),
                node("b", layoutOptions={_P + "partitioning.partition": 2}),
                node("c", layoutOptions={_P + "partitioning.partition": 1, _P + "portConstraints": "FIXED_SIDE"})],
               [edge("e1", "a", "b"), edge("e2", "c", "b")]),
         {"partitioning.activate": True, "layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=lambda g: expect(box_of(g, "c")[0] == box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.nodeLabels.placement", "rectangle packing keeps no room for outside labels",
         graph([node(f"n{i}", layoutOptions={PREFIX + "nodeLabels.placement": "[OUTSIDE, V_CENTER, H_RIGHT]"},
                     labels=[{"id": f"l{i}", "text": "l", "width": 60, "height": 10}]) for i in range(2)]),
         {"algorithm": "rectpacking"}, check=lambda g: expect(label_reach(g) > g["width"])),
    Case("org.vedidiz.ruv.nodeSize.minimum", "MINIMUM_SIZE alone gives a larger node exactly the minimum",
         graph([node("a", 100, 100, layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                   PREFIX + "nodeSize.minimum": "(50,50)"})]),
         {"algorithm": "force"}, check=lambda g: expect(box_of(g, "a")[2:] == (50, 50))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "a root given no size stays 0 x 0",
         chain(3), {"nodeSize.fixedGraphSize": True}, check=lambda g: expect((g["width"], g["height"]) == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "rectangle packing resizes the node when trybox hands over",
         {**graph([node(f"n{k}") for k in range(3)]), "width": 37, "height": 91},
         {"algorithm": "rectpacking", "rectpacking.trybox": True, "nodeSize.fixedGraphSize": True},
         check=lambda g: expect((g["width"], g["height"]) != (37, 91))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "true as text counts in any letter case",
         dict(chain(3), width=10, height=10), {"nodeSize.fixedGraphSize": "TRUE"},
         check=lambda g: expect((g["width"], g["height"]) == (10, 10))),
    Case("org.vedidiz.ruv.port.side", "a port left without a side by force fails the level around it",
         port_without_side("force"),
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.port.side", "the layered algorithm stores a side for its node's side-less port",
         port_without_side("layered"),
         check=lambda g: expect(find(g, "pp")["layoutOptions"][PREFIX + "port.side"] == "EAST")),
    Case("org.vedidiz.ruv.portLabels.placement", "ALWAYS_OTHER_SAME_SIDE on three top ports needs PORT_LABELS",
         graph([labelled_node([], [(f"p{i}", "NORTH", 1) for i in range(3)], width=100,
                              **{"portLabels.placement": "[OUTSIDE, ALWAYS_OTHER_SAME_SIDE]",
                                 "portConstraints": "FIXED_SIDE"})]), {"algorithm": "force"},
         # Right of a port 6 wide, 1 (the horizontal label spacing) away.
         check=lambda g: expect([find(g, f"p{i}l0")["x"] for i in range(3)] == [7, 7, 7])),
    *[Case("org.vedidiz.ruv.portLabels.placement",
           f"NEXT_TO_PORT_IF_POSSIBLE on three top ports without edges, {nsc}" + (f" {pc}" if pc != "FIXED_SIDE" else "")
           + ("" if "algorithm" in root else ", layered DOWN (the top side is turned into a left one)"),
           graph([labelled_node([], [(f"p{i}", "NORTH", 1) for i in range(3)], width=100,
                                **{"portLabels.placement": "[OUTSIDE, NEXT_TO_PORT_IF_POSSIBLE]",
                                   "portConstraints": pc, "nodeSize.constraints": nsc})]), root,
           # Centred on a port 6 wide: (6 - 10) / 2; else right of it, 1 away.
           check=lambda g, x=x: expect([find(g, f"p{i}l0")["x"] for i in range(3)] == [x] * 3))
      for nsc, pc, x, root in (("[PORT_LABELS]", "FIXED_SIDE", -2, {"algorithm": "force"}),
                               ("[]", "FIXED_SIDE", 7, {"algorithm": "force"}),
                               ("[PORT_LABELS]", "FIXED_POS", 7, {"algorithm": "force"}),
                               ("[]", "FIXED_SIDE", -2, {"direction": "DOWN"}))],
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a node given a larger size stretches the cells in height",
         {**chain(3), "width": 1000, "height": 800}, {"algorithm": "topdownpacking"},
         # Two rows 20 apart inside the padding of 12: (800 - 24 - 20) / 2 high each.
         check=lambda g: expect(box_of(g, "n0")[3] == 378)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "an infinite width leaves the children's sizes null, given a node size too",
         {**chain(3), "width": 500, "height": 400}, {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": "Infinity"},
         check=lambda g: expect([box_of(g, f"n{i}")[2:] for i in range(3)] == [(None, None)] * 3)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a node that comes out 0 wide stretches no cell in height",
         {**chain(2), "width": 0, "height": 100},
         {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 0, "spacing.nodeNode": 0,
          "padding": "[top=0,left=0,bottom=0,right=0]"},
         check=lambda g: expect(box_of(g, "n0")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.edge.thickness", "layered: edges passing a layer side by side keep it plus edgeEdge apart",
         thick_edges(10), check=lambda g: expect(bends(g, "e3")[1][1] - bends(g, "e2")[1][1] == 20)),
    *[Case("org.vedidiz.ruv.edge.thickness", f"{algorithm} does not read it", thick_edges(50), {"algorithm": algorithm},
           check=lambda g, algorithm=algorithm: expect(
               shape_of(g) == shape_of(lay_out(with_options(thick_edges(1), {"algorithm": algorithm})))))
      for algorithm in ("force", "stress", "zevizu", "rectpacking", "vovavOverlap")],
    Case("org.vedidiz.ruv.port.anchor", "random ends an edge on its port's box, ignoring the anchor",
         # pp stands 10 above a, b ends up below and to the left: the edge starts at pp's lower left
         # corner, not at a's border.
         graph([node("a", 40, 40, ports=[{"id": "pp", "width": 6, "height": 6, "x": 17, "y": -16,
                                          "layoutOptions": {PREFIX + "port.side": "NORTH",
                                                            PREFIX + "port.anchor": "(0, 0)"}}]),
                node("b", 40, 20)], [edge("e", "pp", "b")]),
         {"algorithm": "random"}, check=lambda g: expect(far_port_start(g) == (0, 6))),
    *[Case("org.vedidiz.ruv.spacing.commentComment",
           f"{value}: neighbouring boxes {'overlap' if overlap else 'pass each other without overlapping'}",
           _commented(4), {"spacing.commentComment": value},
           check=lambda g, overlap=overlap: expect(boxes_overlap(g, "c0", "c2") == overlap))
      for value, overlap in ((-5, True), (-100, False))],
    *[Case(f"org.vedidiz.ruv.spacing.{key}", f"{value}: {claim}",
           graph([node("a", 60, 60, layoutOptions={_P + "nodeLabels.placement": placement},
                       labels=[{"id": f"l{i}", "text": "l", "width": 20, "height": 10} for i in range(count)]),
                  node("b")], [edge("e", "a", "b")]),
           {"spacing." + key: value}, check=check)
      for key, value, claim, placement, count, check in (
          ("labelLabel", -5, "two stacked labels overlap", "[INSIDE, V_TOP, H_CENTER]", 2,
           lambda g: expect(boxes_overlap(g, "l0", "l1"))),
          ("labelLabel", -100, "two stacked labels pass each other", "[INSIDE, V_TOP, H_CENTER]", 2,
           lambda g: expect(not boxes_overlap(g, "l0", "l1") and find(g, "l1")["y"] < find(g, "l0")["y"])),
          ("labelNode", -5, "an outside label reaches into the node", "[OUTSIDE, V_TOP, H_CENTER]", 1,
           lambda g: expect(0 < find(g, "l0")["y"] + 10 < 60)),
          ("labelNode", -100, "an outside label above the node ends below it", "[OUTSIDE, V_TOP, H_CENTER]", 1,
           lambda g: expect(find(g, "l0")["y"] > 60)))],
    Case("org.vedidiz.ruv.spacing.commentComment", "plus infinity with one box per row leaves the other nodes in place",
         _commented(2), {"spacing.commentComment": "Infinity"},
         check=lambda g: expect(box_of(g, "c0")[0] is None and box_of(g, "a")[0] == 12)),
    Case("org.vedidiz.ruv.spacing.commentNode", "minus infinity, boxes on one node: only the boxes without y here",
         _commented(2), {"spacing.commentNode": "-Infinity"},
         check=lambda g: expect(box_of(g, "c0")[1] is None and box_of(g, "a")[1] is not None)),
    Case("org.vedidiz.ruv.spacing.commentComment", "the annotated node's individualSpacings sets the gap of its boxes",
         _commented(3, {_P + "spacing.commentComment": 40}),
         check=lambda g: expect(box_of(g, "c2")[0] - box_of(g, "c0")[0] == 60)),
    Case("org.vedidiz.ruv.spacing.commentNode", "the annotated node's individualSpacings sets the gap to its boxes",
         _commented(3, {_P + "spacing.commentNode": 40}),
         check=lambda g: expect(box_of(g, "a")[1] - box_of(g, "c0")[1] == 50)),
    Case("org.vedidiz.ruv.spacing.componentComponent", "force packs components by spacing.nodeNode, not by it",
         TWO_PARTS, {"algorithm": "force", "spacing.componentComponent": 100}, same={"algorithm": "force"}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv: minus the components' height sends the drawing far off",
         graph([node("a", x=0, y=0), node("b", x=0, y=100)]), {"algorithm": "ridiv", "spacing.componentComponent": -20},
         check=lambda g: expect(box_of(g, "a")[0] < -1e8)),
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv fails on a finite spacing whose sizes overflow",
         TWO_PARTS, {"algorithm": "ridiv", "spacing.componentComponent": 1e300},
         error="RidIv: the components' sizes give no finite cell size"),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: -Infinity with a head label leaves the nodes without y",
         edge_label_graph("HEAD"), {"spacing.edgeLabel": "-Infinity"},
         check=lambda g: expect(box_of(g, "a")[1] is None)),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "stress: NaN on an edge puts the nodes on one point, the label at null",
         edge_label_graph(**{"spacing.edgeLabel": "NaN"}), {"algorithm": "stress"},
         check=lambda g: expect(box_of(g, "a")[:2] == box_of(g, "b")[:2] and find(g, "l")["x"] is None)),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: -Infinity can lay out as a large negative value",
         PASSING, {"spacing.edgeNode": "-Infinity"}, same={"spacing.edgeNode": -1000}),
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree: -Infinity leaves bend points without y",
         TIERS, {"algorithm": "zevizu", "spacing.edgeNode": "-Infinity"},
         check=lambda g: expect(bends(g, "e1")[0][1] is None)),
    Case("org.vedidiz.ruv.spacing.labelLabel", "radial fails on an infinite value",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"}),
                               ("lb", 25, 8, {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"})]), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "radial", "spacing.labelLabel": "Infinity"},
         error="The radial layout does not fit into finite coordinates."),
    Case("org.vedidiz.ruv.spacing.labelNode", "radial fails on an infinite value with head labels",
         HEAD_LABELS, {"algorithm": "radial", "spacing.labelNode": "Infinity"},
         error="The radial layout does not fit into finite coordinates."),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "under DOWN the label of a narrower east port can sit farther "
         "than the value (read from labelPortVertical), level with a wider port's",
         graph([node("a", 60, 60, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": f"p{i}", "width": w, "height": 4, "layoutOptions": {_P + "port.side": "EAST"},
                             "labels": [{"id": f"l{i}", "text": "t", "width": 10, "height": 6}]}
                            for i, w in enumerate((4, 4, 12))]), node("b")],
               [edge(f"e{i}", f"p{i}", "b") for i in range(3)], direction="DOWN"),
         {"spacing.labelPortHorizontal": 10, "spacing.labelPortVertical": 3},
         check=lambda g: expect([find(g, f"l{i}")["x"] - find(g, f"p{i}")["width"] for i in range(3)] == [11, 11, 3])),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "nested layered content: port label room by the level around",
         nested_port_labels({"portLabels.placement": "[INSIDE]"}), {"spacing.labelPortHorizontal": 1},
         differs={"spacing.labelPortHorizontal": 30}),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "layered content: the nested node's own value changes nothing",
         nested_port_labels({"portLabels.placement": "[INSIDE]", "spacing.labelPortHorizontal": 30}),
         check=lambda g: expect([box_of(g, i) for i in ("p", "q1", "q2", "pe")] == [box_of(laid_out_with(
             nested_port_labels({"portLabels.placement": "[INSIDE]"})), i) for i in ("p", "q1", "q2", "pe")])),
    Case("org.vedidiz.ruv.spacing.labelPortVertical", "nested layered content: the level around sizes the node "
         "for an outside label of a port with an edge inside it",
         nested_one_port("EAST", "[OUTSIDE]", label=(10, 8), inner_edge=True),
         {"algorithm": "box", "spacing.labelPortVertical": 1}, differs={"algorithm": "box", "spacing.labelPortVertical": 30}),
    Case("org.vedidiz.ruv.spacing.labelPortVertical", "nested layered content RIGHT: an inside label of a north port "
         "gets no room, so a large value moves it out of the node",
         nested_one_port("NORTH", "[INSIDE]", label=(10, 8)), {"algorithm": "layered", "spacing.labelPortVertical": 60},
         check=lambda g: expect(find(g, "pn")["y"] + find(g, "pnl")["y"] > find(g, "p")["height"])),
    *[Case("org.vedidiz.ruv.spacing.labelPortVertical", f"{algorithm}: overlapping inside labels of north ports "
           "stand in rows, the second farther than the value",
           graph([node("a", 100, 50, layoutOptions={_P + "portConstraints": "FIXED_POS",
                                                    _P + "portLabels.placement": "[INSIDE]"},
                       ports=[{"id": f"p{i}", "x": x, "y": -4, "width": 4, "height": 4,
                               "layoutOptions": {_P + "port.side": "NORTH"},
                               "labels": [{"id": f"l{i}", "text": "t", "width": 40, "height": 10}]}
                              for i, x in enumerate((10, 14))]), node("b")],
                 [edge(f"e{i}", f"p{i}", "b") for i in range(2)]),
           {"algorithm": algorithm, "spacing.labelPortVertical": 7},
           check=lambda g: expect([find(g, f"l{i}")["y"] - find(g, f"p{i}")["height"] for i in range(2)] == [7, 24]))
      for algorithm in ("layered", "force")],
    *[Case(f"org.vedidiz.ruv.spacing.{gap}", f"{algorithm}: a small negative value puts an outside label "
           f"of a {side.lower()} port onto the port, a larger one past it",
           graph([node("a", 60, 40, layoutOptions={_P + "portConstraints": "FIXED_SIDE"},
                       ports=[{"id": "p0", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": side},
                               "labels": [{"id": "l0", "text": "t", "width": 10, "height": 6}]}]), node("b")],
                 [edge("e", "p0", "b")]),
           {"algorithm": algorithm, f"spacing.{gap}": value},
           check=lambda g, axis=axis, place=place: expect(find(g, "l0")[axis] == place))
      for gap, side, axis, algorithms, values in (
          ("labelPortVertical", "NORTH", "y", ("layered", "zevizu"), ((-3, -3), (-20, 14))),
          ("labelPortHorizontal", "EAST", "x", ("layered", "force"), ((-3, 1), (-30, -26))))
      for algorithm in algorithms for value, place in values],
    Case("org.vedidiz.ruv.spacing.labelPortVertical", "layered: an infinite value leaves the nodes without y",
         graph([labelled_node([], [("pe", "EAST", 1)], portConstraints="FIXED_SIDE"), node("b")],
               [edge("e", "pe", "b")]),
         {"spacing.labelPortVertical": "-Infinity"}, check=lambda g: expect(box_of(g, "b")[1] is None)),
    Case("org.vedidiz.ruv.spacing.labelPortVertical", "layered DOWN: -Infinity nulls both coordinates of an inside "
         "label of a nested node's east port",
         graph([{"id": "n", "width": 60, "height": 60, "children": [node("k1"), node("k2")],
                 "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "portLabels.placement": "[INSIDE]"},
                 "ports": [{"id": "p", "width": 8, "height": 8, "layoutOptions": {PREFIX + "port.side": "EAST"},
                            "labels": [{"id": "pl", "text": "pl", "width": 20, "height": 10}]}]}, node("m")],
               [edge("e", "p", "m")]),
         {"direction": "DOWN", "spacing.labelPortVertical": "-Infinity"},
         check=lambda g: expect((find(g, "pl")["x"], find(g, "pl")["y"]) == (None, None))),
    *[Case("org.vedidiz.ruv.spacing.labelPortVertical", f"nested layered content under {algorithm}: room for inside port labels",
           nested_port_labels({"portLabels.placement": "[INSIDE]"}), {"algorithm": algorithm, "spacing.labelPortVertical": 1},
           **{outcome: {"algorithm": algorithm, "spacing.labelPortVertical": 30}})
      for algorithm, outcome in (("box", "differs"), ("topdownpacking", "same"))],
    Case("org.vedidiz.ruv.spacing.labelPortVertical", "INCLUDE_CHILDREN: inside port labels moved past a nested "
         "node's bottom do not make it larger",
         nested_port_labels({"portLabels.placement": "[INSIDE]"}),
         {"algorithm": "layered", "hierarchyHandling": "INCLUDE_CHILDREN", "spacing.labelPortVertical": 60},
         check=lambda g: expect(find(g, "pn")["y"] + find(g, "pnl")["y"] + 8 > find(g, "p")["height"])),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "INCLUDE_CHILDREN: inside port labels moved past a nested "
         "node's left border do not make it larger",
         nested_port_labels({"portLabels.placement": "[INSIDE]"}),
         {"algorithm": "layered", "hierarchyHandling": "INCLUDE_CHILDREN", "spacing.labelPortHorizontal": 200},
         check=lambda g: expect(find(g, "pe")["x"] + find(g, "pel")["x"] < 0)),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "rectangle packing content makes no room for inside port labels",
         nested_port_labels({"algorithm": "rectpacking", "portLabels.placement": "[INSIDE]"}),
         {"spacing.labelPortHorizontal": 1}, same={"spacing.labelPortHorizontal": 30}),
    Case("org.vedidiz.ruv.spacing.labelPortVertical",
         "a west port's outside label centred beside it (no edge at the port): the value changes nothing",
         graph([labelled_node([], [("pw", "WEST", 1)], portConstraints="FIXED_SIDE",
                              **{"portLabels.placement": "[OUTSIDE, NEXT_TO_PORT_IF_POSSIBLE]"}), node("b")],
               [edge("e", "a", "b")]),
         {"spacing.labelPortVertical": 2}, same={"spacing.labelPortVertical": 25}),
    Case("org.vedidiz.ruv.spacing.labelPortVertical",
         "a west port's inside label on a node with children sits this far below the port",
         graph([node("z"), node("k", 40, 40, children=[node("k1")], edges=[edge("ki", "kp", "k1")],
                                ports=[{"id": "kp", "width": 4, "height": 4,
                                        "layoutOptions": {_P + "port.side": "WEST"},
                                        "labels": [{"id": "kpl", "text": "x", "width": 10, "height": 6}]}],
                                layoutOptions={_P + "portConstraints": "FIXED_SIDE",
                                               _P + "portLabels.placement": "INSIDE"})],
               [edge("e", "z", "kp")]),
         {"spacing.labelPortVertical": 30}, check=_expect(lambda l: find(l, "kpl")["y"], 34.0)),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "force with omitNodeMicroLayout places no port label",
         graph([labelled_node([], [("pe", "EAST", 1)], portConstraints="FIXED_SIDE"), node("b")], [edge("e", "pe", "b")]),
         {"algorithm": "force", "omitNodeMicroLayout": True, "spacing.labelPortHorizontal": 2},
         same={"algorithm": "force", "omitNodeMicroLayout": True, "spacing.labelPortHorizontal": 25}),
    Case("org.vedidiz.ruv.spacing.labelNode", "the tree with omitNodeMicroLayout places no node label",
         graph([labelled_node([("l", 20, 10, {"nodeLabels.placement": "[OUTSIDE, V_TOP, H_CENTER]"})]), node("b")],
               [edge("e", "a", "b")]),
         {"algorithm": "zevizu", "omitNodeMicroLayout": True, "spacing.labelNode": 2},
         same={"algorithm": "zevizu", "omitNodeMicroLayout": True, "spacing.labelNode": 25}),
    *[Case(_P + option, f"NaN leaves the label it spaces with a null {axis} only",
           graph([node("a", 40, 30, labels=[{"id": "l", "text": "x", "width": 10, "height": 8}],
                       ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "EAST"},
                               "labels": [{"id": "pl", "text": "x", "width": 10, "height": 6}]}],
                       layoutOptions={_P + "portConstraints": "FIXED_SIDE",
                                      _P + "nodeLabels.placement": "[OUTSIDE, V_CENTER, H_LEFT]"}), node("b")],
                 [edge("e", "p", "b")]),
           {option: "NaN"}, check=_expect(lambda l, label=label: [find(l, label)[k] is None for k in "xy"], nulls))
      for option, label, axis, nulls in (("spacing.labelNode", "l", "x", [True, False]),
                                         ("spacing.labelPortHorizontal", "pl", "x", [True, False]),
                                         ("spacing.labelPortVertical", "pl", "y", [False, True]))],
    Case("org.vedidiz.ruv.spacing.labelNode", "layered: an infinite value can leave the nodes without x",
         graph([labelled_node([("l", 20, 10, {"nodeLabels.placement": "[OUTSIDE, V_CENTER, H_RIGHT]"})]), node("b")],
               [edge("e", "a", "b")]),
         {"spacing.labelNode": "Infinity"}, check=lambda g: expect(box_of(g, "b")[0] is None)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "layered: -Infinity lets nodes of a layer overlap",
         FAN, {"spacing.nodeNode": "-Infinity"}, check=lambda g: expect(box_of(g, "c")[1] < box_of(g, "b")[1] + 20)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "tree: NaN leaves the nodes of a second component without x",
         TWO_PARTS, {"algorithm": "zevizu", "spacing.nodeNode": "NaN"},
         check=lambda g: expect(box_of(g, "n2")[0] is None)),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "Infinity leaves the nodes without y",
         graph([node("a", 40, 30), node("b")], [edge("s", "a", "a"), edge("e", "a", "b")]),
         {"spacing.nodeSelfLoop": "Infinity"}, check=lambda g: expect(box_of(g, "b")[1] is None)),
    Case("org.vedidiz.ruv.spacing.portPort", "DISTRIBUTED on a node that keeps its size: the value changes nothing",
         ported_node([(f"p{i}", "NORTH") for i in range(3)], width=40), {"algorithm": "force", "spacing.portPort": 0},
         same={"algorithm": "force", "spacing.portPort": 20}),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "a tall node label keeps a node sized to PORTS and NODE_LABELS "
         "at the label's height",
         _labelled_node(ported_node([("p0", "EAST")], **{"nodeSize.constraints": "[PORTS, NODE_LABELS]",
                                                          "nodeLabels.placement": "[INSIDE, V_CENTER, H_CENTER]"}), 150),
         {"algorithm": "force", "spacing.portsSurrounding": "[top=30,left=30,bottom=30,right=30]"},
         check=_expect(lambda g: find(g, "a")["height"], 160.0)),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "on an east side the top room is less the vertical label spacing",
         ported_node([("p0", "EAST"), ("p1", "EAST")], **{"portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portsSurrounding": "[top=30,left=0,bottom=0,right=0]"},
         check=lambda g: expect(find(g, "p0")["y"] == 29)),
    Case("org.vedidiz.ruv.portAlignment.default", "INCLUDE_CHILDREN, an edge leaving the nested node: BEGIN and END "
         "put its ports without edges at the same places", nested_with_leaving_edge("BEGIN"),
         check=lambda g: expect([_xy(g, p) for p in ("p0", "p1")]
                                == [_xy(lay_out(nested_with_leaving_edge("END")), p) for p in ("p0", "p1")])),
    Case("org.vedidiz.ruv.portAlignment.east", "layered DOWN: BEGIN puts the bottom ports at the left end",
         ported_node([("p0", "SOUTH"), ("p1", "SOUTH")], **{"portAlignment.east": "BEGIN"}),
         {"algorithm": "layered", "direction": "DOWN"},
         check=lambda g: expect(min(find(g, p)["x"] for p in ("p0", "p1")) == 0)),
    *[Case("org.vedidiz.ruv.portAlignment.east", f"layered {direction}: BEGIN puts the {side} ports at the {end}",
           ported_node([("p0", side.upper()), ("p1", side.upper())], **{"portAlignment.east": "BEGIN"}),
           {"algorithm": "layered", "direction": direction},
           check=lambda g, key=key: expect(min(find(g, p)[key] for p in ("p0", "p1")) == 0))
      for direction, side, key, end in (("LEFT", "west", "y", "top"), ("UP", "north", "x", "left end"))],
    Case("org.vedidiz.ruv.portAlignment.east", "layered DOWN with ROTATION: BEGIN puts the bottom ports at the right end",
         ported_node([("p0", "SOUTH"), ("p1", "SOUTH")], **{"portAlignment.east": "BEGIN"}),
         {"algorithm": "layered", "direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         # The node is 100 wide, the ports 6.
         check=lambda g: expect(max(find(g, p)["x"] for p in ("p0", "p1")) == 94)),
    Case("org.vedidiz.ruv.portAlignment.east",
         "INCLUDE_CHILDREN, a child wired out of the node: END leaves the unwired east ports at the top",
         _child_wired_out(ported_node([("p0", "EAST"), ("p1", "EAST")], width=120, height=120,
                                      **{"portAlignment.east": "END", "algorithm": "layered"})),
         {"algorithm": "layered", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(max(find(g, p)["y"] for p in ("p0", "p1")) < find(g, "a")["height"] / 2)),
    Case("org.vedidiz.ruv.portAlignment.default", "force: FIXED_RATIO puts every port at the start of its side",
         ported_node([(f"p{i}", "NORTH", 10 + 30 * i, -6) for i in range(3)], portConstraints="FIXED_RATIO"),
         {"algorithm": "force"}, check=lambda g: expect([find(g, f"p{i}")["x"] for i in range(3)] == [0, 0, 0])),
    Case("org.vedidiz.ruv.portAlignment.default", "layered: END does not move FIXED_RATIO ports, kept in proportion "
         "on a node grown from 100 to 200 high",
         ported_node([(f"p{i}", "EAST", 40, 10 + 30 * i) for i in range(3)], width=40, height=100,
                     portConstraints="FIXED_RATIO", **{"portAlignment.default": "END",
                                                       "nodeSize.constraints": "[MINIMUM_SIZE]",
                                                       "nodeSize.minimum": "(80,200)"}),
         check=_expect(lambda g: [find(g, f"p{i}")["y"] for i in range(3)], [20, 80, 140])),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: PORTS gives each side 2 plus each port's size plus 2",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")], width=10, height=10, **{"nodeSize.constraints": "PORTS"}),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "a")[2:] == (18, 2))),
    *[Case("org.vedidiz.ruv.nodeSize.constraints", f"box: PORTS under {constraints} puts ports given at 10 and 40 of 60 at {places[0]} and {places[1]}",
           ported_node([("p0", "NORTH", 10, -6), ("p1", "NORTH", 40, -6)], width=60, height=50,
                       **{"nodeSize.constraints": "PORTS", "portConstraints": constraints}),
           {"algorithm": "box"}, check=lambda g, places=places: expect([find(g, p)["x"] for p in ("p0", "p1")] == places))
      for constraints, places in (("FIXED_SIDE", [3, 12]), ("FIXED_POS", [10, 40]))],
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered: PORTS counts each edge on a node without ports as a port",
         graph([node("a", 60, 50, layoutOptions={PREFIX + "nodeSize.constraints": "[PORTS]"}), node("b"), node("c"), node("d")],
               [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("ad", "a", "d")]),
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 40))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered: PORTS counts no edge on a node with children as a port",
         graph([node("a", 0, 0, layoutOptions={PREFIX + "nodeSize.constraints": "[PORTS]"}, children=[node("k", 10, 10)]),
                node("b"), node("c"), node("d")], [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("ad", "a", "d")]),
         # Only the child inside the padding of 12.
         check=lambda g: expect(box_of(g, "a")[2:] == (34, 34))),
    Case("org.vedidiz.ruv.port.index", "an index on one port of a side only is outweighed by the positions",
         ported_node([("p0", "NORTH", 10, -6, {"port.index": 5}), ("p1", "NORTH", 40, -6), ("p2", "NORTH", 70, -6)],
                     portConstraints="FIXED_ORDER"),
         {"algorithm": "force"},
         check=lambda g: expect(find(g, "p0")["x"] < find(g, "p1")["x"] < find(g, "p2")["x"])),
    Case("org.vedidiz.ruv.port.index", "force: FIXED_POS keeps the ports where they are, against the indices",
         ported_node([(f"p{i}", "NORTH", 10 + 30 * i, -6, {"port.index": 2 - i}) for i in range(3)],
                     portConstraints="FIXED_POS"),
         {"algorithm": "force"}, check=lambda g: expect([find(g, f"p{i}")["x"] for i in range(3)] == [10, 40, 70])),
    Case("org.vedidiz.ruv.port.index", "layered FIXED_SIDE: the indices can still turn two unwired ports around",
         west_pair({"port.index": 0}, {"port.index": 1}),
         check=lambda g: expect(w1_below_w2(g) and not w1_below_w2(lay_out(west_pair({}, {}))))),
    Case("org.vedidiz.ruv.port.side", "rectangle packing fails on a side-less port of the node it lays out",
         {**port_without_side("rectpacking"), "layoutOptions": {PREFIX + "algorithm": "fixed"}},
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.port.borderOffset", "radial fails on an infinite offset",
         graph([node("a", 40, 40, ports=[{"id": "p", "width": 6, "height": 6,
                                          "layoutOptions": {PREFIX + "port.side": "EAST",
                                                            PREFIX + "port.borderOffset": "Infinity"}}]), node("b")],
               [edge("e", "p", "b")]),
         {"algorithm": "radial"}, error="The radial layout does not fit into finite coordinates."),
    *[Case("org.vedidiz.ruv.portLabels.placement", f"layered content {direction or 'RIGHT'}{' (INCLUDE_CHILDREN)' if hh else ''}: "
           f"a {side} port's {placement} label{' with an inner edge' if inner else ''} "
           f"{'gets' if grows else 'gets no'} room",
           nested_one_port(side, placement, inner_edge=inner, direction=direction),
           root, check=label_room(side, placement, grows, root, inner_edge=inner, direction=direction))
      for side, placement, inner, direction, hh, grows in (
          ("WEST", "[INSIDE]", False, None, None, True), ("NORTH", "[INSIDE]", False, None, None, False),
          ("NORTH", "[INSIDE]", False, "DOWN", None, True), ("WEST", "[INSIDE]", True, "DOWN", None, False),
          ("EAST", "[OUTSIDE]", False, None, None, False), ("EAST", "[OUTSIDE]", True, None, None, True),
          ("EAST", "[INSIDE]", False, None, "INCLUDE_CHILDREN", False),
          ("EAST", "[INSIDE]", True, None, "INCLUDE_CHILDREN", True))
      for root in [{"algorithm": "layered", "hierarchyHandling": hh} if hh else {}]],
    Case("org.vedidiz.ruv.portLabels.placement", "layered content RIGHT in three components: a NORTH port's "
         "[INSIDE] label changes the node's size through their packing",
         unconnected_content(nested_one_port("NORTH", "[INSIDE]")),
         check=lambda g: expect(find(g, "p")["width"] != find(lay_out(unconnected_content(
             nested_one_port("NORTH", "[INSIDE]", label=None))), "p")["width"])),
    Case("org.vedidiz.ruv.portLabels.placement", "layered content: the labels of the node's own ports are not moved",
         nested_port_labels({"portLabels.placement": "[INSIDE]"}),
         check=lambda g: expect((find(g, "pel")["x"], find(g, "pel")["y"]) == (50, 50))),
    Case("org.vedidiz.ruv.edge.thickness", "layered: a head label counts a negative thickness as no less than -1",
         edge_label_graph("HEAD", **{"edge.thickness": -10}),
         check=lambda g: expect(find(g, "l")["y"] - find(g, "e0")["sections"][0]["startPoint"]["y"] == 1)),
    Case("org.vedidiz.ruv.edge.thickness", "RidIv: NaN can pack otherwise than the default",
         ridiv_pairs("NaN"), check=lambda g: expect(positions(g) != positions(lay_out(ridiv_pairs())))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "random around the node moves the loop by the node's offset twice",
         port_loop_graph(), {"algorithm": "random"},
         check=lambda g: expect(find(g, "s")["sections"][0]["startPoint"]["x"] == 2 * box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "RidIv around the node moves the loop by the node's offset twice",
         port_loop_graph(), {"algorithm": "ridiv"},
         check=lambda g: expect(find(g, "s")["sections"][0]["startPoint"]["x"] == 2 * box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.algorithm", "radial does not follow an edge out of a port: it and the edge after it "
         "stay unrouted, the nodes after it unplaced",
         graph([node("a", 40, 40, ports=[{"id": "p0", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}]), node("b"), node("c")],
               [edge("e", "p0", "b"), edge("f", "b", "c")]),
         {"algorithm": "radial"},
         check=lambda g: expect("sections" not in find(g, "e") and "sections" not in find(g, "f")
                                and box_of(g, "b") == box_of(g, "c"))),
    Case("org.vedidiz.ruv.portConstraints", "layered LEFT: a FIXED_POS north port keeps its distance from the east "
         "end as the node shrinks",
         graph([node("a", 60, 40, ports=[{"id": "p", "width": 4, "height": 4, "x": 10, "y": -4,
                                          "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_POS",
                                    PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                    PREFIX + "nodeSize.minimum": "(20, 20)"}), node("b")],
               [edge("e", "p", "b")], direction="LEFT"),
         check=lambda g: expect((box_of(g, "a")[2], find(g, "p")["x"]) == (20, -30))),
    # Claims narrowed after testing them on random graphs.
    Case("org.vedidiz.ruv.spacing.commentNode", "minus infinity, boxes on two nodes: the nodes lose their y too",
         graph([node("a", 40, 30), node("b"), node("c0", 20, 10, layoutOptions={PREFIX + "commentBox": True}),
                node("c1", 20, 10, layoutOptions={PREFIX + "commentBox": True})],
               [edge("e", "a", "b"), edge("ec0", "c0", "a"), edge("ec1", "c1", "b")]),
         {"spacing.commentNode": "-Infinity"}, check=lambda g: expect(box_of(g, "a")[1] is box_of(g, "b")[1] is None)),
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv: components as wide as high pile onto one point",
         graph([node("a", 20, 20, x=0, y=0), node("b", 20, 20, x=0, y=100)]),
         {"algorithm": "ridiv", "spacing.componentComponent": -20},
         check=lambda g: expect(box_of(g, "a") == box_of(g, "b") == (-10, -10, 20, 20))),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "force: NaN on an edge keeps the other components' coordinates",
         graph([node(i) for i in "abcd"],
               [edge("e0", "a", "b", layoutOptions={PREFIX + "spacing.edgeLabel": "NaN"},
                     labels=[{"id": "l", "text": "l", "width": 20, "height": 10}]), edge("e1", "c", "d")]),
         {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "a")[0] is None and None not in box_of(g, "c") + box_of(g, "d"))),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered: -Infinity leaves the nodes of a cycle without y",
         graph([node(i) for i in "abcd"], [edge("e1", "b", "a"), edge("e2", "c", "b"), edge("e3", "a", "d"),
                                           edge("e4", "d", "b")]),
         {"spacing.edgeNode": "-Infinity"}, check=lambda g: expect({box_of(g, i)[1] for i in "abcd"} == {None})),
    Case("org.vedidiz.ruv.spacing.nodeNode", "random: NaN keeps every node within a box as large as the largest",
         graph([node("a", 60, 20), node("b", 30, 50), node("c", 20, 10)], [edge("e", "a", "b")]),
         {"algorithm": "random", "spacing.nodeNode": "NaN"},
         check=lambda g: expect(all(15 <= x and x + w <= 75 and 15 <= y and y + h <= 65
                                    for x, y, w, h in positions(g)))),
    Case("org.vedidiz.ruv.spacing.portPort", "force: NaN leaves north ports with a null x but their y",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")], width=40), {"algorithm": "force", "spacing.portPort": "NaN"},
         check=_expect(lambda l: [(find(l, p).get("x"), find(l, p)["y"]) for p in ("p0", "p1")], [(None, -6), (None, -6)])),
    Case("org.vedidiz.ruv.spacing.portPort", "PORTS with BEGIN: no gap before the first and after the last port",
         ported_node([(f"p{i}", "NORTH") for i in range(3)], width=10, height=20,
                     **{"nodeSize.constraints": "[PORTS]", "portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portPort": 10, "spacing.portsSurrounding": "[top=0,left=0,bottom=0,right=0]"},
         check=lambda g: expect(box_of(g, "a")[2] == 3 * 6 + 2 * 10)),
    Case("org.vedidiz.ruv.spacing.portPort", "a negative value under BEGIN runs the ports off the start of their side",
         ported_node([(f"p{i}", "EAST") for i in range(3)], width=40, height=60, **{"portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portPort": -30},
         check=lambda g: expect(find(g, "p1")["y"] + 4 <= 0 and find(g, "p2")["y"] + 4 <= find(g, "p1")["y"])),
    Case("org.vedidiz.ruv.spacing.portPort", "a very negative value shortens a node sized to its ports down to 0",
         ported_node([(f"p{i}", "EAST") for i in range(3)], width=40, height=60,
                     **{"nodeSize.constraints": "[PORTS]", "portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portPort": -100},
         check=lambda g: expect(box_of(g, "a")[3] == 0)),
    Case("org.vedidiz.ruv.spacing.portPort", "PORTS with DISTRIBUTED: the gap also before the first and after the last",
         ported_node([(f"p{i}", "NORTH") for i in range(3)], width=10, height=20,
                     **{"nodeSize.constraints": "[PORTS]", "portAlignment.default": "DISTRIBUTED"}),
         {"algorithm": "force", "spacing.portPort": 10, "spacing.portsSurrounding": "[top=0,left=0,bottom=0,right=0]"},
         check=lambda g: expect(box_of(g, "a")[2] == 3 * 6 + 4 * 10)),
    Case("org.vedidiz.ruv.edgeLabels.placement", "RidIv moves a label with its edge's source node, per component",
         graph([node("a", x=0, y=0), node("b", 50, 20, x=10, y=30), node("c", x=80, y=0), node("d", 20, 40, x=90, y=40)],
               [edge("ab", "a", "b", labels=[{"id": "l1", "text": "l", "width": 10, "height": 6, "x": 20, "y": 25}]),
                edge("cd", "c", "d", labels=[{"id": "l2", "text": "l", "width": 10, "height": 6, "x": 95, "y": 25}])]),
         {"algorithm": "ridiv"},
         check=lambda g: expect((find(g, "l1")["x"] - box_of(g, "a")[0], find(g, "l2")["x"] - box_of(g, "c")[0])
                                == (20, 15) and box_of(g, "a")[0] != box_of(g, "c")[0] - 80)),
    Case("org.vedidiz.ruv.port.anchor", "radial routes an edge that enters a port, ending it at the node",
         graph([node("a"), node("b", ports=[{"id": "pb", "width": 6, "height": 6,
                                             "layoutOptions": {PREFIX + "port.side": "WEST"}}])], [edge("e", "a", "pb")]),
         {"algorithm": "radial"},
         check=lambda g: expect(find(g, "e")["sections"][0]["endPoint"]["x"] == box_of(g, "b")[0] + 30)),
    Case("org.vedidiz.ruv.port.anchor",
         "an edge inside a node whose children layered lays out lets it move the port and widen the node",
         # Without the anchor c is 54 wide and cp sits at (54, 19); the inner edge still ends on the anchor.
         anchored_compound("(20, -10)"),
         check=lambda g: expect(box_of(g, "c")[2] == 74 and (find(g, "cp")["x"], find(g, "cp")["y"]) == (74, 32)
                                and find(g, "ein")["sections"][0]["endPoint"] == {"x": 94, "y": 22})),
    Case("org.vedidiz.ruv.port.anchor", "layered DOWN starts an edge at an anchor outside its bottom port",
         ported_node([("pp", "SOUTH", 0, 0, {"port.anchor": "(50, -30)"})]), {"direction": "DOWN"},
         check=lambda g: expect(_anchor_offset(g) == (50, -30))),
    Case("org.vedidiz.ruv.port.anchor", "scaleFactor 2 on the node doubles the anchor with the port",
         ported_node([("pp", "EAST", 0, 0, {"port.anchor": "(3, 1)"})], scaleFactor=2),
         check=lambda g: expect(_anchor_offset(g) == (6, 2) and find(g, "pp")["width"] == 12)),
    Case("org.vedidiz.ruv.port.anchor", "an infinite component also leaves a bend point without that coordinate",
         ported_node([("pp", "EAST", 0, 0, {"port.anchor": "(3, -Infinity)"})], width=40, height=40),
         {"edgeRouting": "ORTHOGONAL"},
         check=lambda g: expect(find(g, "e")["sections"][0]["startPoint"]["y"] is None
                                and any(y is None for _, y in bends(g, "e")))),
    Case("org.vedidiz.ruv.port.anchor", "a NaN component can leave the nodes without that coordinate",
         ported_node([("pp", "EAST", 0, 0, {"port.anchor": "(0, NaN)"})], width=40, height=40),
         check=lambda g: expect(box_of(g, "a")[1] is None and box_of(g, "b")[1] is None)),
    Case("org.vedidiz.ruv.port.side", "layered content, default constraints: the side stored follows the edge, not the position",
         moved_port(port_without_side("layered"), 40, -6),
         check=lambda g: expect(find(g, "pp")["layoutOptions"][PREFIX + "port.side"] == "EAST")),
    Case("org.vedidiz.ruv.port.side", "layered content under FIXED_SIDE: the side stored follows the position",
         moved_port(port_without_side("layered"), 40, -6, portConstraints="FIXED_SIDE"),
         check=lambda g: expect(find(g, "pp")["layoutOptions"][PREFIX + "port.side"] == "NORTH")),
    Case("org.vedidiz.ruv.port.borderOffset", "layered content: a port with a position and an inside edge keeps its distance",
         # pp stands 3 beyond p's east border; unset, the laid-out p keeps it there, 0 would put it on the border.
         graph([{"id": "p", "width": 60, "height": 40, "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"},
                 "ports": [{"id": "pp", "width": 6, "height": 6, "x": 63, "y": 10,
                            "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                 "children": [node("q0"), node("q1")], "edges": [edge("ei", "q0", "q1"), edge("ep", "pp", "q0")]}],
               algorithm="fixed"),
         check=lambda g: expect(box_of(g, "pp")[0] - box_of(g, "p")[2] == 3)),
    Case("org.vedidiz.ruv.port.borderOffset", "layered: an infinite offset leaves the nodes without coordinates",
         graph([node("a", 40, 40, ports=[{"id": "p", "width": 6, "height": 6,
                                          "layoutOptions": {PREFIX + "port.side": "EAST",
                                                            PREFIX + "port.borderOffset": "Infinity"}}]), node("b")],
               [edge("e", "p", "b")]),
         check=lambda g: expect(box_of(g, "b")[0] is None)),
    Case("org.vedidiz.ruv.portLabels.placement", "INSIDE on a plain node: a label that would overlap its neighbour's is not centred",
         graph([node("a", 43, 77, layoutOptions={PREFIX + "portLabels.placement": "[INSIDE]",
                                                 PREFIX + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": f"p{i}", "width": 8, "height": 8, "layoutOptions": {PREFIX + "port.side": "NORTH"},
                             "labels": [{"id": f"p{i}l", "text": "l", "width": 24, "height": 10}]} for i in range(2)])]),
         {"algorithm": "force"},
         check=lambda g: expect(box_of(g, "p1l")[:2] == (-12, 20))),  # centred would be x -8
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a negative width: the child alone in a stretched row comes out wide",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": -1},
         # two columns: the grid is -1 - 1 + 20 = 18 wide, the node 42; n2 fills the second row.
         check=lambda g: expect(box_of(g, "n0")[2] == -1 and box_of(g, "n2")[2] == 18 and box_of(g, "n2")[3] < 0)),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "NaN: only the coordinates at the padding are kept, all sizes are null",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": "NaN"},
         check=lambda g: expect([box_of(g, f"n{i}") for i in range(3)]
                                == [(12, 12, None, None), (None, 12, None, None), (12, None, None, None)])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "content by another algorithm, random around: random routes the loop",
         port_loop_graph(algorithm="force"), {"algorithm": "random"}, check=routed("s")),
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"content by another algorithm, {around} around: it routes the loop",
           port_loop_graph(algorithm="force"), {"algorithm": around}, check=routed("s"))
      for around in ("ridiv", "vovavCompaction")],
    Case("org.vedidiz.ruv.edge.thickness", "layered: a centre label above its edge is kept 4 + 2 from it, one below 2",
         graph([node("a"), node("b"), node("c")],
               [edge(e, "a", t, labels=[{"id": l, "text": "l", "width": 20, "height": 10}],
                     layoutOptions={PREFIX + "edge.thickness": 4}) for e, t, l in (("e0", "b", "l0"), ("e1", "c", "l1"))]),
         {"spacing.edgeLabel": 10},
         check=lambda g: expect((find(g, "e0")["sections"][0]["startPoint"]["y"] - sum(box_of(g, "l0")[1::2]),
                                 box_of(g, "l1")[1] - find(g, "e1")["sections"][0]["endPoint"]["y"]) == (16, 12))),
    Case("org.vedidiz.ruv.edge.thickness", "layered: Infinity on an edge with a tail label can move the nodes",
         graph([node("a"), node("b"), node("c")],
               [edge("e0", "a", "b", layoutOptions={PREFIX + "edge.thickness": "Infinity"},
                     labels=[{"id": "l", "text": "l", "width": 20, "height": 10,
                              "layoutOptions": {PREFIX + "edgeLabels.placement": "TAIL"}}])]),
         check=lambda g: expect(box_of(g, "a")[:2] == (62, 12) and find(g, "l")["y"] is None)),  # 12, 52 without
    Case("org.vedidiz.ruv.spacing.nodeNode", "layered: the default placement can put a node closer than its override asks",
         # n7 and n4 share a layer; n4 asks for 80, n7 for 50, but they end up 10.5 apart.
         graph([node(i, w, h, **({"individualSpacings": {"spacing.nodeNode": v}} if v else {}))
                for i, w, h, v in (("n0", 36, 37, 80), ("n4", 66, 20, 80), ("n7", 42, 28, 50), ("n8", 31, 19, None),
                                   ("n9", 57, 22, 2), ("n10", 18, 38, None), ("n11", 32, 16, 50))],
               [edge(e, s, t) for e, s, t in (("e4", "n0", "n4"), ("e8", "n4", "n8"), ("e9", "n9", "n7"),
                                              ("e10", "n4", "n10"), ("e11", "n4", "n11"))]),
         {"spacing.nodeNode": 5, "separateConnectedComponents": False},
         check=lambda g: expect(box_of(g, "n4")[1] - sum(box_of(g, "n7")[1::2]) == 10.5)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "fixed stores the empty set on a child it gives its minimum size",
         graph([node("a", 60, 40, layoutOptions={PREFIX + "position": "(10, 20)", PREFIX + "nodeSize.minimum": "(80, 70)",
                                                 PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]"})]),
         {"algorithm": "fixed"},
         check=lambda g: expect((box_of(g, "a")[2:], find(g, "a")["layoutOptions"][PREFIX + "nodeSize.constraints"])
                                == ((80, 70), "[]"))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "radial around: the loop counts as an edge into the node, no root",
         port_loop_graph(), {"algorithm": "radial"}, error="The given graph is not a tree!"),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "radial around with another root keeps the route at the port",
         rooted_port_loop_graph(), {"algorithm": "radial"}, check=_check_loop_at_port),
    Case("org.vedidiz.ruv.edge.thickness", "layered under DOWN: a centre label keeps about half of it on either side",
         edge_label_graph(**{"edge.thickness": 10}),
         {"direction": "DOWN", "layered.edgeLabels.sideSelection": "ALWAYS_UP"},
         check=_check_half_both_sides),
    Case("org.vedidiz.ruv.edge.thickness", "layered: edges side by side can run further apart than it plus edgeEdge",
         graph([node("s", 30, 80), node("m"), node("t", 30, 80)],
               [edge(e, "s", "t", layoutOptions={PREFIX + "edge.thickness": 0}) for e in ("e1", "e2")]
               + [edge("x", "s", "m"), edge("y", "m", "t")]),
         check=lambda g: expect(find(g, "e2")["sections"][0]["startPoint"]["y"]
                                - find(g, "e1")["sections"][0]["startPoint"]["y"] == 20)),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "MINIMUM_SIZE alone does not keep the node's given 80 x 60",
         port_loop_graph(**{"nodeSize.constraints": "MINIMUM_SIZE"}),
         check=lambda g: expect(box_of(g, "a")[2] < 80
                                and box_of(laid_out_with(port_loop_graph(**{"nodeSize.constraints": "MINIMUM_SIZE",
                                                                            "nodeSize.minimum": "(80,60)"})), "a")[2:]
                                == (80, 60))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "PORTS without MINIMUM_SIZE still keeps the minimum; "
         "PORT_LABELS alone keeps the given 80 x 60",
         port_loop_graph(**{"nodeSize.constraints": "[PORTS]", "nodeSize.minimum": "(120,90)"}),
         check=lambda g: expect(box_of(g, "a")[2:] == (120, 90) and box_of(laid_out_with(port_loop_graph(
             **{"nodeSize.constraints": "[PORT_LABELS]"})), "a")[2:] == (80, 60))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "box around: PORT_LABELS in the set makes the node 0 x 0, "
         "whatever its minimum", port_loop_graph(**{"nodeSize.constraints": "[PORT_LABELS, MINIMUM_SIZE]",
                                                   "nodeSize.minimum": "(120,90)"}),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "a")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.portAlignment.west", "layered laid out DOWN: the west value spreads the top side's ports",
         _top_ported(**{"portAlignment.west": "BEGIN"}), {"direction": "DOWN"},
         check=lambda g: expect([find(g, f"p{i}")["x"] for i in range(3)] == [0, 20, 40])),
    Case("org.vedidiz.ruv.portAlignment.west", "layered laid out DOWN with ROTATION: BEGIN is the top side's right end",
         _top_ported(**{"portAlignment.west": "BEGIN"}),
         {"direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         check=lambda g: expect([find(g, f"p{i}")["x"] for i in range(3)] == [90, 70, 50])),
    *[Case("org.vedidiz.ruv.portAlignment.west", f"layered laid out {direction}: BEGIN packs the {side} side's ports "
           "at its top or left end", ported_node([("p0", side), ("p1", side)], **{"portAlignment.west": "BEGIN"}),
           {"direction": direction},
           check=lambda g, k=k: expect(sorted(find(g, p)[k] for p in ("p0", "p1")) == [0, 16]))
      for direction, side, k in (("LEFT", "EAST", "y"), ("UP", "SOUTH", "x"))],
    *[Case("org.vedidiz.ruv.portAlignment.west", f"{constraints} keeps the left side's ports at their given places",
           ported_node([("p0", "WEST", -6, 10), ("p1", "WEST", -6, 30)], portConstraints=constraints,
                       **{"portAlignment.west": "END"}),
           check=lambda g: expect([find(g, p)["y"] for p in ("p0", "p1")] == [10, 30]))
      for constraints in ("FIXED_POS", "FIXED_RATIO")],
    *[Case("org.vedidiz.ruv.portAlignment.north", f"layered under {constraints} puts no port on top: END changes nothing",
           _top_ported(portConstraints=constraints, **{"portAlignment.north": "END"}),
           check=lambda g, c=constraints: expect(
               all(find(g, f"p{i}")["y"] >= 0 for i in range(3))
               and _top_port_places(g) == _top_port_places(lay_out(_top_ported(portConstraints=c)))))
      for constraints in ("UNDEFINED", "FREE")],
    Case("org.vedidiz.ruv.portAlignment.default", "layered laid out LEFT: BEGIN packs the top side's ports at its right end",
         _top_ported(**{"portAlignment.default": "BEGIN"}), {"direction": "LEFT"},
         check=lambda g: expect(sorted(find(g, f"p{i}")["x"] for i in range(3)) == [50, 70, 90])),
    Case("org.vedidiz.ruv.portAlignment.default", "layered laid out DOWN with ROTATION: BEGIN packs the top side's "
         "ports at its right end", _top_ported(**{"portAlignment.default": "BEGIN"}),
         {"direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         check=lambda g: expect(sorted(find(g, f"p{i}")["x"] for i in range(3)) == [50, 70, 90])),
    Case("org.vedidiz.ruv.edgeLabels.inline", "force: halfway between the node centres, 12.5 off the middle of the section",
         graph([node("a"), node("b", 80, 60)],
               [edge("e0", "a", "b", labels=[{"id": "l", "text": "l", "width": 20, "height": 10,
                                             "layoutOptions": {PREFIX + "edgeLabels.inline": True}}])]),
         {"algorithm": "force"}, check=_inline_label_halfway),
    *[Case("org.vedidiz.ruv.edgeLabels.inline", f"force under EADES: two labels of one edge (inline {inline}) land "
           "far from the point halfway between the node centres",
           graph([node("a"), node("b")],
                 [edge("e0", "a", "b", labels=[{"id": f"l{i}", "text": "l", "width": 20, "height": 10,
                                               "layoutOptions": {PREFIX + "edgeLabels.inline": inline}} for i in range(2)])]),
           {"algorithm": "force", "force.model": "EADES"},
           check=lambda g: expect(min(abs(box_of(g, "l0")[0] + 10 - (box_of(g, "a")[0] + box_of(g, "b")[0]) / 2 - 15),
                                      abs(box_of(g, "l0")[1] + 5 - (box_of(g, "a")[1] + box_of(g, "b")[1]) / 2 - 10)) > 100))
      for inline in (True, False)],
    Case("org.vedidiz.ruv.edgeLabels.inline", "force under EADES: the one label of an edge can land far from the point "
         "halfway between the node centres",
         graph([node("a"), node("b")], [edge("e0", "a", "b", labels=[{"id": "l0", "text": "l", "width": 20, "height": 10}])]),
         {"algorithm": "force", "force.model": "EADES", "randomSeed": 4},
         check=lambda g: expect(min(abs(box_of(g, "l0")[0] + 10 - (box_of(g, "a")[0] + box_of(g, "b")[0]) / 2 - 15),
                                    abs(box_of(g, "l0")[1] + 5 - (box_of(g, "a")[1] + box_of(g, "b")[1]) / 2 - 10)) > 100)),
    Case("org.vedidiz.ruv.force.model", "EADES: an edge with two labels can leave its two nodes on top of each other",
         graph([node("a"), node("b")], [edge("e0", "a", "b", labels=[{"id": f"l{i}", "text": "l", "width": 20, "height": 10}
                                                                    for i in range(2)])]),
         {"algorithm": "force", "force.model": "EADES", "randomSeed": 2},
         check=lambda g: expect(abs(box_of(g, "a")[0] - box_of(g, "b")[0]) + abs(box_of(g, "a")[1] - box_of(g, "b")[1]) < 5)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "a nested node laid out by radial gets its minimum size from the level around",
         graph([{"id": "p", "layoutOptions": {PREFIX + "algorithm": "radial", PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                              PREFIX + "nodeSize.minimum": "(500, 400)"},
                 "children": [node("a"), node("b")], "edges": [edge("e", "a", "b")]}]),
         check=lambda g: expect(box_of(g, "p")[2:] == (500, 400))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered: FIXED_RATIO ports under PORTS keep their ratios beyond a 10 wide node",
         graph([node("a", 10, 10,
                     layoutOptions={PREFIX + "nodeSize.constraints": "[PORTS]", PREFIX + "portConstraints": "FIXED_RATIO"},
                     ports=[{"id": f"p{i}", "width": 10, "height": 10, "x": 20 * i, "y": -10,
                             "layoutOptions": {PREFIX + "port.side": "NORTH"}} for i in range(5)])]),
         check=lambda g: expect(box_of(g, "a")[2] == 10 and find(g, "p4")["x"] == 80)),
    Case("org.vedidiz.ruv.edgeLabels.placement", "layered: a self loop's HEAD label sits where its CENTER label does",
         _looped_label("HEAD"),
         check=lambda g: expect(box_of(g, "l") == box_of(lay_out(_looped_label("CENTER")), "l"))),
    Case("org.vedidiz.ruv.portLabels.placement", "layered laid out LEFT: ALWAYS_SAME_SIDE puts a top port's label left of it",
         graph([labelled_node([], [("p0", "NORTH", 1), ("p1", "NORTH", 1)],
                              **{"portLabels.placement": "[OUTSIDE,ALWAYS_SAME_SIDE]", "portConstraints": "FIXED_SIDE"})],
               direction="LEFT"),
         check=lambda g: expect(all(find(g, f"p{i}l0")["x"] + 10 <= 0 for i in range(2)))),
    Case("org.vedidiz.ruv.portLabels.placement", "neither INSIDE nor OUTSIDE but two side members fails",
         graph([labelled_node([], [("p0", "NORTH", 1)], **{"portLabels.placement": "[ALWAYS_SAME_SIDE,SPACE_EFFICIENT]"})]),
         error="Invalid port label placement: "),
    *[Case("org.vedidiz.ruv.portLabels.placement",
           f"{algorithm}: {value} leaves a port's label where it was given",
           graph([node("a", 60, 40, layoutOptions={PREFIX + "portLabels.placement": value},
                       ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"},
                               "labels": [{"id": "l", "text": "l", "width": 10, "height": 8, "x": 55, "y": 77}]}]),
                  node("b")], [edge("e", "p", "b")], algorithm=algorithm),
           check=lambda g: expect((find(g, "l")["x"], find(g, "l")["y"]) == (55, 77)))
      for algorithm, value in [("layered", "[NEXT_TO_PORT_IF_POSSIBLE]"), ("force", "[ALWAYS_SAME_SIDE]"),
                               ("rectpacking", "[]")]],
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "layered laid out DOWN: false puts a top port's labels in a row",
         graph([labelled_node([], [("p", "NORTH", 3)], 80, 80,
                              **{"portLabels.placement": "[INSIDE]", "portConstraints": "FIXED_SIDE",
                                 "portLabels.treatAsGroup": False})],
               direction="DOWN"),
         check=lambda g: expect([find(g, f"pl{k}")["x"] for k in range(3)] == [-2, 8, 18])),
    *[Case("org.vedidiz.ruv.portLabels.treatAsGroup",
           f"{algorithm} laid out RIGHT: false leaves the labels of a top port of a node without children as true does",
           graph([labelled_node([], [("p", "NORTH", 3)], 80, 80,
                                **{"portLabels.placement": "[INSIDE]", "portConstraints": "FIXED_SIDE",
                                   "portLabels.treatAsGroup": False})], algorithm=algorithm),
           check=lambda g, algorithm=algorithm: expect(
               [(find(g, f"pl{k}")["x"], find(g, f"pl{k}")["y"]) for k in range(3)]
               == [(find(t, f"pl{k}")["x"], find(t, f"pl{k}")["y"]) for t in [lay_out(graph(
                   [labelled_node([], [("p", "NORTH", 3)], 80, 80, **{"portLabels.placement": "[INSIDE]",
                                                                     "portConstraints": "FIXED_SIDE"})],
                   algorithm=algorithm))] for k in range(3)]))
      for algorithm in ("layered", "force")],
    Case("org.vedidiz.ruv.portLabels.treatAsGroup", "layered laid out DOWN: false moves an east port of a node with children",
         graph([dict(labelled_node([], [("p0", "EAST", 3)], 80, 80,
                                   **{"portLabels.placement": "[INSIDE, NEXT_TO_PORT_IF_POSSIBLE]",
                                      "portConstraints": "FIXED_SIDE", "portLabels.treatAsGroup": False}),
                     children=[node("k")])], direction="DOWN"),
         check=lambda g: expect(find(g, "p0")["y"] == 13)),
    Case("org.vedidiz.ruv.nodeSize.minimum", "box: NODE_LABELS does not let a child grow beyond its minimum",
         graph([labelled_node([("l", 90, 80, {"nodeLabels.placement": "[INSIDE,V_TOP,H_LEFT]"})], width=300, height=300,
                              **{"nodeSize.constraints": "[MINIMUM_SIZE,NODE_LABELS]", "nodeSize.minimum": "(50, 45)"})]),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "a")[2:] == (50, 45))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "NODE_LABELS: a label without a placement does not enlarge the node",
         graph([labelled_node([("l", 150, 12)], width=10, height=10,
                              **{"nodeSize.constraints": "[MINIMUM_SIZE,NODE_LABELS]", "nodeSize.minimum": "(30, 30)"})]),
         {"algorithm": "force"}, check=lambda g: expect(box_of(g, "a")[2:] == (30, 30))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "a root without children keeps its given size",
         {"id": "root", "width": 100, "height": 90, "children": []},
         {"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(500, 400)"},
         check=lambda g: expect((g["width"], g["height"]) == (100, 90))),
    Case("org.vedidiz.ruv.nodeSize.options", "layered laid out DOWN: MINIMUM_SIZE_ACCOUNTS_FOR_PADDING drops the height",
         graph([node("a", layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                         PREFIX + "nodeSize.minimum": "(40,40)",
                                         PREFIX + "nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]"})],
               direction="DOWN"),
         check=lambda g: expect(box_of(g, "a")[2:] == (50, 0))),
    Case("org.vedidiz.ruv.nodeSize.options", "layered laid out DOWN: the columns line up without FORCE_TABULAR_NODE_LABELS",
         graph([labelled_node([(i, w, 10, {"nodeLabels.placement": f"[INSIDE,{v},{h}]"})
                               for i, w, v, h in (("a1", 40, "V_TOP", "H_LEFT"), ("a2", 10, "V_TOP", "H_CENTER"),
                                                  ("b1", 10, "V_CENTER", "H_LEFT"), ("b2", 40, "V_CENTER", "H_CENTER"))],
                              width=30, height=30, **{"nodeSize.constraints": "[NODE_LABELS]"})],
               direction="DOWN"),
         check=lambda g: expect((find(g, "a2")["x"], find(g, "b2")["x"]) == (60, 45))),  # 45, 30 laid out RIGHT
    Case("org.vedidiz.ruv.nodeLabels.placement", "force with direction DOWN: two labels of one place stand in a row",
         graph([labelled_node([(f"l{k}", 12, 8, {"nodeLabels.placement": "[INSIDE,V_TOP,H_LEFT]"}) for k in range(2)])],
               algorithm="force", direction="DOWN"),
         check=lambda g: expect([(find(g, f"l{k}")["x"], find(g, f"l{k}")["y"]) for k in range(2)] == [(5, 5), (17, 5)])),
    Case("org.vedidiz.ruv.port.side", "layered: a side-less port at the top-left corner gets WEST laid out RIGHT",
         _corner_port("RIGHT"), check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "WEST")),
    Case("org.vedidiz.ruv.port.side", "layered: a side-less port at the top-left corner gets NORTH laid out DOWN",
         _corner_port("DOWN"), check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "NORTH")),
    *[Case("org.vedidiz.ruv.port.side", f"layered {d}: a side-less port above the node reaching past its east "
           f"border gets {side}", _corner_port(d, x=25, width=20),
           check=lambda g, side=side: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == side))
      for d, side in (("RIGHT", "EAST"), ("UP", "NORTH"))],
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered content: PORT_LABELS with a top port wired inside fails",
         graph([{"id": "p", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE",
                                              PREFIX + "nodeSize.constraints": "[PORT_LABELS]"},
                 "ports": [{"id": "pp", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                 "children": [node("c")], "edges": [edge("ei", "pp", "c")]}]),
         error="TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet"),
    Case("org.vedidiz.ruv.port.borderOffset", "force: -Infinity on a node sized by its inside label nulls its width and x",
         graph([node("a", 40, 30, layoutOptions={PREFIX + "nodeSize.constraints": "[NODE_LABELS]"},
                     labels=[{"id": "l", "text": "l", "width": 10, "height": 6,
                              "layoutOptions": {PREFIX + "nodeLabels.placement": "[INSIDE,V_TOP,H_LEFT]"}}],
                     ports=[{"id": "p", "width": 6, "height": 6,
                             "layoutOptions": {PREFIX + "port.side": "WEST", PREFIX + "port.borderOffset": "-Infinity"}}]),
                node("b")],
               [edge("e", "a", "b")], algorithm="force"),
         check=_minus_infinite_offset),
    Case("org.vedidiz.ruv.portAlignment.default", "layered laid out LEFT mirrors a FIXED_RATIO top port along its side",
         graph([node("a", 100, 60, layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO"},
                     ports=[{"id": "p", "width": 6, "height": 6, "x": 20, "y": -6,
                             "layoutOptions": {PREFIX + "port.side": "NORTH"}}]), node("b")],
               [edge("e", "p", "b")], direction="LEFT"),
         check=lambda g: expect(find(g, "p")["x"] == 74)),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_RATIO laid out UP mirrors a west port along its side",
         graph([node("a", 100, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO"},
                     ports=[{"id": "p", "width": 6, "height": 6, "x": -6, "y": 10,
                             "layoutOptions": {PREFIX + "port.side": "WEST"}}]), node("b")],
               [edge("e", "p", "b")], direction="UP"),
         check=lambda g: expect(find(g, "p")["y"] == 24)),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "ignored on a nested node laid out in its parent's run",
         graph([{"id": "p", "width": 10, "height": 10, "layoutOptions": {PREFIX + "nodeSize.fixedGraphSize": True},
                 "children": [node("a", 100, 100), node("b")], "edges": [edge("e", "a", "b")]}, node("q")],
               [edge("e2", "q", "p")], hierarchyHandling="INCLUDE_CHILDREN"),
         check=lambda g: expect(box_of(g, "p")[2] > 100)),
    Case("org.vedidiz.ruv.nodeSize.minimum", "layered content: NODE_LABELS alone gives the nested node its minimum",
         graph([{"id": "p", "layoutOptions": {PREFIX + "algorithm": "layered", PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                              PREFIX + "nodeSize.minimum": "(500, 400)"},
                 "children": [node("a", 100, 100), node("b")], "edges": [edge("e", "a", "b")]}]),
         {"algorithm": "fixed"}, check=lambda g: expect(box_of(g, "p")[2:] == (500, 400))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered content: PORT_LABELS alone lets the nested node grow to its minimum",
         graph([{"id": "p", "width": 400, "height": 20,
                 "layoutOptions": {PREFIX + "nodeSize.constraints": "[PORT_LABELS]", PREFIX + "nodeSize.minimum": "(300, 250)"},
                 "children": [node("a", 40, 40), node("b", 40, 40)], "edges": [edge("e", "a", "b")]}, node("c")]),
         check=lambda g: expect(box_of(g, "p")[2:] == (400, 250))),
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered does not read it under INCLUDE_CHILDREN",
         TWO_PARTS, {"hierarchyHandling": "INCLUDE_CHILDREN", "spacing.componentComponent": 100},
         same={"hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "nor on a compound node inside an INCLUDE_CHILDREN layout",
         _parts_in_compound({PREFIX + "spacing.componentComponent": 100}), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect([box_of(g, f"n{i}") for i in range(4)] == [
             box_of(laid_out_with(_parts_in_compound({}), hierarchyHandling="INCLUDE_CHILDREN"), f"n{i}")
             for i in range(4)])),
    *[Case("org.vedidiz.ruv.spacing.componentComponent",
           f"layered inside a node whose wired ports are {constraints}: the parts {gap} apart",
           _wired_parts(constraints, 60),
           check=lambda g, gap=gap: expect(max(box_of(g, "n2")[0] - box_of(g, "n1")[0] - 30,
                                               box_of(g, "n2")[1] - box_of(g, "n0")[1] - 20) == gap))
      for constraints, gap in (("FIXED_SIDE", 60), ("FIXED_ORDER", 20), ("FIXED_POS", 20))],
    Case("org.vedidiz.ruv.spacing.componentComponent", "RidIv lays out a level without children whatever the value",
         graph([]), {"algorithm": "ridiv", "spacing.componentComponent": "NaN"},
         check=lambda g: expect(g["width"] == 0)),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "a node's own value below 2 is used as given: its self loops cross",
         graph([node("a", 30, 30, individualSpacings={PREFIX + "spacing.edgeEdge": -5}), node("b", 30, 30)],
               [edge("s1", "a", "a"), edge("s2", "a", "a"), edge("e", "a", "b")]),
         check=lambda g: expect(min(y for _, y in bends(g, "s2")) > min(y for _, y in bends(g, "s1")))),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "under DOWN a label right of its edge is this far plus half the thickness away",
         edge_label_graph(**{"edge.thickness": 10}),
         {"direction": "DOWN", "spacing.edgeLabel": 5, "layered.edgeLabels.sideSelection": "ALWAYS_UP"},
         check=lambda g: expect(find(g, "l")["x"] - find(g, "e0")["sections"][0]["startPoint"]["x"] == 10)),
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree under UP: an edge may turn right at the end of its source's level",
         graph([node("r", 20, 20), node("a", 60, 60), node("b", 20, 20), node("c", 20, 20)],
               [edge("ra", "r", "a"), edge("rb", "r", "b"), edge("bc", "b", "c")]),
         {"algorithm": "zevizu", "direction": "UP", "spacing.edgeNode": 5},
         check=lambda g: expect((box_of(g, "a")[1], bends(g, "bc")[0][1]) == (60, 60))),
    Case("org.vedidiz.ruv.spacing.nodeNode", "the tree rounds node centres: gaps of 20.5 and 19.5",
         graph([node("n0", 30, 20), node("n1", 30, 21), node("n2", 30, 20)],
               [edge("e0", "n0", "n1"), edge("e1", "n1", "n2")]), {"algorithm": "zevizu"},
         check=lambda g: expect([box_of(g, f"n{i + 1}")[1] - sum(box_of(g, f"n{i}")[1::2]) for i in range(2)]
                                == [20.5, 19.5])),
    Case("org.vedidiz.ruv.spacing.nodeNode", "radial without a compactor lays out NaN as a negative value",
         graph([node(f"n{i}", 40, 40) for i in range(7)], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 7)]),
         {"algorithm": "radial", "spacing.nodeNode": "NaN"},
         same={"algorithm": "radial", "spacing.nodeNode": -1000}),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "0 under SPLINES: the loop's middle bend points lie 1 beyond the border",
         graph([node("a", 40, 40), node("b", 30, 30)], [edge("e", "a", "b"), edge("s", "a", "a")]),
         {"edgeRouting": "SPLINES", "spacing.nodeSelfLoop": 0},
         check=lambda g: expect(box_of(g, "a")[1] - min(y for _, y in bends(g, "s")) == 1)),
    Case("org.vedidiz.ruv.spacing.individual", "a value in layoutOptions keeps the node's individualSpacings",
         graph([node("a", 10, 10, individualSpacings={PREFIX + "spacing.portPort": 4},
                     ports=[{"id": f"p{i}", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                            for i in range(3)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "nodeSize.constraints": "[PORTS]",
                                    PREFIX + "portAlignment.default": "BEGIN", PREFIX + "spacing.individual": "x"})]),
         {"algorithm": "force"},
         check=lambda g: expect((box_of(g, "a")[2], find(g, "a")["individualSpacings"])
                                == (26, {PREFIX + "spacing.portPort": "4.0"}))),
    Case("org.vedidiz.ruv.partitioning.partition", "MODEL_ORDER cycle breaking can put a higher partition first",
         graph([node("a", layoutOptions={PREFIX + "partitioning.partition": 1}),
                node("b", layoutOptions={PREFIX + "partitioning.partition": 0})], [edge("e", "a", "b")]),
         {"partitioning.activate": True, "layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=lambda g: expect(box_of(g, "a")[0] < box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.partitioning.partition", "INTERACTIVE cycle breaking can put a higher partition first",
         graph([node(k, x=x, y=0, layoutOptions={PREFIX + "partitioning.partition": p})
                for k, x, p in (("a", 200, 0), ("b", 100, 1), ("c", 0, 1))],
               [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "a")]),
         {"partitioning.activate": True, "layered.cycleBreaking.strategy": "INTERACTIVE"},
         check=lambda g: expect(box_of(g, "c")[0] < box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.partitioning.partition", "BFS_NODE_ORDER cycle breaking can put a higher partition first",
         graph([node(k, layoutOptions={PREFIX + "partitioning.partition": p})
                for k, p in (("n0", 3), ("n1", 3), ("n3", 2), ("n4", 1), ("n5", 2))],
               [edge("e1", "n4", "n5"), edge("e2", "n0", "n1"), edge("e3", "n0", "n5"), edge("e4", "n3", "n0")]),
         {"partitioning.activate": True, "layered.cycleBreaking.strategy": "BFS_NODE_ORDER",
          "separateConnectedComponents": False},
         check=lambda g: expect(box_of(g, "n0")[0] < box_of(g, "n5")[0])),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "layered under DOWN keeps the top value left of the level's first port",
         graph([{"id": "X", "children": [node("c0", 20, 20), node("c1", 20, 20)],
                 "ports": [{"id": f"p{i}", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "SOUTH"}}
                           for i in range(2)],
                 "edges": [edge(f"i{i}", f"c{i}", f"p{i}") for i in range(2)],
                 "layoutOptions": {PREFIX + "portConstraints": "FIXED_ORDER", PREFIX + "direction": "DOWN",
                                   PREFIX + "spacing.portsSurrounding": "[top=30,left=0,bottom=0,right=0]"}}]),
         check=lambda g: expect(min(box_of(g, f"p{i}")[0] for i in range(2)) == 42)),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "stress: NaN on one edge leaves only that edge's label null",
         graph([node("a"), node("b"), node("c")],
               [edge("e0", "a", "b", layoutOptions={PREFIX + "spacing.edgeLabel": "NaN"},
                     labels=[{"id": "l0", "text": "l", "width": 10, "height": 6}]),
                edge("e1", "b", "c", labels=[{"id": "l1", "text": "l", "width": 10, "height": 6}])]),
         {"algorithm": "stress"},
         check=lambda g: expect(len({box_of(g, i)[:2] for i in "abc"}) == 1 and box_of(g, "l0")[0] is None
                                and box_of(g, "l1")[0] is not None)),
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree under RIGHT: a back edge passes this far right of the last level, further left of the root",
         graph([node(f"n{i}", 30, 20) for i in range(3)],
               [edge("e0", "n0", "n1"), edge("e1", "n1", "n2"), edge("back", "n2", "n0")]),
         {"algorithm": "zevizu", "direction": "RIGHT", "spacing.edgeNode": 8},
         check=lambda g: expect((max(x for x, _ in bends(g, "back")), min(x for x, _ in bends(g, "back")))
                                == (sum(box_of(g, "n2")[0::2]) + 8, box_of(g, "n0")[0] - 15))),
    Case("org.vedidiz.ruv.spacing.edgeNode", "tree under UP: -Infinity turns an edge at its level's end, nothing null",
         chain(2), {"algorithm": "zevizu", "direction": "UP", "spacing.edgeNode": "-Infinity"},
         check=lambda g: expect(bends(g, "e0") == [(box_of(g, "n0")[0] + 15, box_of(g, "n0")[1])])),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "labelled loops: the second lies a label and its spacing beyond edgeEdge",
         graph([node("a", 40, 30), node("b", 40, 30)],
               [edge("e", "a", "b")] + [edge(f"s{k}", "a", "a", labels=[{"text": "l", "width": 20, "height": 12}])
                                        for k in range(2)]),
         {"spacing.edgeEdge": 7},
         check=lambda g: expect([box_of(g, "a")[1] - min(y for _, y in bends(g, f"s{k}")) for k in range(2)] == [10, 31])),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "1e300 can leave every coordinate a number",
         graph([node("a", 40, 40), node("b", 30, 30)], [edge("e", "a", "b"), edge("s", "a", "a")]),
         {"spacing.nodeSelfLoop": 1e300},
         check=lambda g: expect(None not in box_of(g, "a") + box_of(g, "b")
                                and None not in [c for p in bends(g, "s") for c in p])),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "Infinity under POLYLINE leaves only the loop's bend points null",
         graph([node("a", 40, 40), node("b", 30, 30)], [edge("e", "a", "b"), edge("s", "a", "a")]),
         {"edgeRouting": "POLYLINE", "spacing.nodeSelfLoop": "Infinity"},
         check=lambda g: expect(None not in box_of(g, "a") + box_of(g, "b")
                                and None in [c for p in bends(g, "s") for c in p])),
    Case("org.vedidiz.ruv.spacing.nodeNode", "the tree wraps centres beyond 2^31: with 3e9 the children end up above the root",
         FAN, {"algorithm": "zevizu", "spacing.nodeNode": 3e9},
         check=lambda g: expect(box_of(g, "b")[1] < box_of(g, "a")[1])),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: -12 puts a centre label 10 high wholly on the edge's other side",
         edge_label_graph(), {"spacing.edgeLabel": -12},
         check=lambda g: expect(box_of(g, "l")[1] + 10 < find(g, "e0")["sections"][0]["startPoint"]["y"])),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "layered under DOWN: the top value, less 1, on a top side",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")], **{"nodeSize.constraints": "[PORTS]",
                                                             "portAlignment.default": "BEGIN"}),
         {"direction": "DOWN", "spacing.portsSurrounding": "[top=20,left=0,bottom=0,right=0]"},
         check=lambda g: expect(box_of(g, "a")[2] == 2 * 6 + 10 + 19)),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "layered under DOWN: the left value, in full, on a right side",
         ported_node([("p0", "EAST"), ("p1", "EAST")], **{"nodeSize.constraints": "[PORTS]",
                                                           "portAlignment.default": "BEGIN"}),
         {"direction": "DOWN", "spacing.portsSurrounding": "[top=0,left=20,bottom=0,right=0]"},
         check=lambda g: expect(box_of(g, "a")[3] == 2 * 6 + 10 + 20)),
    *[Case("org.vedidiz.ruv.spacing.portsSurrounding",
           f"under {algorithm}, a value set on a node whose content is layered keeps room around its own ports",
           graph([{"id": "c", "children": [node("x"), node("y")],
                   "ports": [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {_P + "port.side": "WEST"}}
                             for i in range(2)],
                   "edges": [edge("i0", "p0", "x"), edge("i1", "p1", "y")],
                   "layoutOptions": {_P + "portConstraints": "FIXED_SIDE",
                                     _P + "spacing.portsSurrounding": "[top=40,left=40,bottom=40,right=40]"}},
                  node("b")]),
           {"algorithm": algorithm}, check=lambda g: expect(find(g, "p0")["y"] >= 40))
      for algorithm in ("layered", "box")],
    *[Case("org.vedidiz.ruv.portAlignment.default",
           f"{alignment} with PORTS_OVERHANG: ports too many for the side keep their gaps, centred past both ends",
           ported_node([(f"p{i}", "NORTH") for i in range(4)], width=30,
                       **{"portAlignment.default": alignment, "nodeSize.options": "[PORTS_OVERHANG]"}),
           {"algorithm": algorithm},
           check=_expect(lambda l: sorted(find(l, f"p{i}")["x"] for i in range(4)), [-12.0, 4.0, 20.0, 36.0]))
      for alignment, algorithm in (("BEGIN", "force"), ("DISTRIBUTED", "layered"), ("END", "layered"))],
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "layered: the level's value leaves the ports of a nested node "
         "whose edges lead inside where they were",
         _east_ported_compound(), {"spacing.portsSurrounding": "[top=50,left=50,bottom=50,right=50]"},
         check=lambda l: _expect(_nested_port_box, _nested_port_box(lay_out(_east_ported_compound())))(l)),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "a negative value lets north ports reach past the side's start",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")], **{"portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portsSurrounding": "[top=-20,left=-20,bottom=-20,right=-20]"},
         check=_expect(lambda l: find(l, "p0")["x"], -20.0)),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "a negative value on an east side counts as 0",
         ported_node([("p0", "EAST"), ("p1", "EAST")], **{"portAlignment.default": "BEGIN"}),
         {"algorithm": "force", "spacing.portsSurrounding": "[top=-20,left=-20,bottom=-20,right=-20]"},
         same={"algorithm": "force", "spacing.portsSurrounding": "[top=0,left=0,bottom=0,right=0]"}),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "box ignores it when it sizes a node to its ports",
         ported_node([("p0", "NORTH"), ("p1", "EAST")], **{"nodeSize.constraints": "[PORTS]"}),
         {"algorithm": "box", "spacing.portsSurrounding": "[top=20,left=20,bottom=20,right=20]"},
         same={"algorithm": "box"}),
    *[Case("org.vedidiz.ruv.spacing.portsSurrounding", f"{algorithm}: a node sized to its ports grows by it (26 without)",
           ported_node([("p0", "NORTH"), ("p1", "EAST")], **{"nodeSize.constraints": "[PORTS]"}),
           {"algorithm": algorithm, "spacing.portsSurrounding": "[top=20,left=20,bottom=20,right=20]"},
           check=_expect(lambda l: find(l, "a")["width"], 66.0))
      for algorithm in ("zevizu", "rectpacking")],
    Case("org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers",
         "-Infinity under POLYLINE nulls only the coordinates along the direction, also without edges",
         graph([node("a"), node("b")]), {"direction": "DOWN", "edgeRouting": "POLYLINE",
                                         "layered.spacing.edgeEdgeBetweenLayers": "-Infinity"},
         check=lambda g: expect(all(box_of(g, i)[1] is None and box_of(g, i)[0] is not None for i in "ab"))),
    Case("org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers",
         "SLOPPY splines: a larger value widens the gap of a steep fan of two",
         STEEP_FAN, {"edgeRouting": "SPLINES", "layered.spacing.edgeEdgeBetweenLayers": 20},
         check=lambda g: expect(fan_gap(g) == 42)),
    Case("org.vedidiz.ruv.layered.edgeRouting.splines.mode",
         "SLOPPY keeps the gap of a fan of six small nodes as CONSERVATIVE does, widens that of a tall fan",
         SHALLOW_FAN, {"edgeRouting": "SPLINES"},
         check=lambda g: expect((fan_gap(g), fan_gap(laid_out_with(SHALLOW_FAN, **_CONSERVATIVE)),
                                 fan_gap(laid_out_with(STEEP_FAN, edgeRouting="SPLINES")),
                                 fan_gap(laid_out_with(STEEP_FAN, **_CONSERVATIVE))) == (40, 40, 21, 20))),
    Case("org.vedidiz.ruv.layered.spacing.nodeNodeBetweenLayers",
         "SLOPPY splines: a value below the default widens the gap of a steep fan, a negative one does not",
         STEEP_FAN, {"edgeRouting": "SPLINES", "layered.spacing.nodeNodeBetweenLayers": 0},
         check=lambda g: expect((fan_gap(g), fan_gap(laid_out_with(STEEP_FAN, edgeRouting="SPLINES")),
                                 fan_gap(laid_out_with(STEEP_FAN, edgeRouting="SPLINES",
                                                       **{"layered.spacing.nodeNodeBetweenLayers": -50})))
                                == (42, 21, 20))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "box does not fail on a contradicting set on a node",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})]),
         {"algorithm": "box"}, check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (3, 4))),
    Case("org.vedidiz.ruv.portLabels.placement", "box does not fail on INSIDE with OUTSIDE",
         graph([labelled_node([], ports=[("p", "EAST", 1)], **{"portLabels.placement": "[INSIDE, OUTSIDE]"})]),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "a")[0] is not None)),
    Case("org.vedidiz.ruv.portLabels.placement", "SPACE_EFFICIENT: the leftmost of three top ports has its label left",
         graph([labelled_node([], ports=[(i, "NORTH", 1) for i in ("p0", "p1", "p2")],
                              **{"portConstraints": "FIXED_SIDE",
                                 "portLabels.placement": "[OUTSIDE, SPACE_EFFICIENT]"})]),
         {"algorithm": "force"},
         check=lambda g: expect([find(g, p + "l0")["x"] + 10 <= 0
                                 for p in sorted(("p0", "p1", "p2"), key=lambda p: find(g, p)["x"])]
                                == [True, False, False])),
    Case("org.vedidiz.ruv.nodeSize.minimum", "fixed: a minimum with a component of 0 keeps the positioned child's size",
         positioned_child("(0,30)"),
         {"algorithm": "fixed"}, check=lambda g: expect(box_of(g, "a") == (5, 5, 60, 40))),
    Case("org.vedidiz.ruv.nodeSize.options", "COMPUTE_PADDING: the layered algorithm stores none on a node it sizes",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"})],
                              **{"nodeSize.constraints": "[NODE_LABELS]", "nodeSize.options": "[COMPUTE_PADDING]"})]),
         check=lambda g: expect(PREFIX + "padding" not in find(g, "a").get("layoutOptions", {})
                                and PREFIX + "padding" in find(laid_out_with(
                                    graph([labelled_node([("la", 25, 8, {"nodeLabels.placement":
                                                                         "[INSIDE, V_TOP, H_CENTER]"})],
                                                         **{"nodeSize.constraints": "[NODE_LABELS]",
                                                            "nodeSize.options": "[COMPUTE_PADDING]"})]),
                                    algorithm="force"), "a").get("layoutOptions", {}))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: a nested node laid out by the layered algorithm with PORT_LABELS is 0 x 0",
         graph([node("p", 40, 40, layoutOptions={PREFIX + "algorithm": "layered",
                                                 PREFIX + "nodeSize.constraints": "[PORT_LABELS]",
                                                 PREFIX + "nodeSize.minimum": "(300,250)"},
                     children=[node("q")]), node("b")]),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "p")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "OUTSIDE with V_CENTER and H_CENTER leaves the label in place",
         graph([labelled_node([("la", 25, 8, {"nodeLabels.placement": "[OUTSIDE, V_CENTER, H_CENTER]"})])]),
         {"algorithm": "force"}, check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (3, 4))),
    Case("org.vedidiz.ruv.spacing.edgeLabel", "layered: a node's own value spaces its self loop's label",
         graph([node("a", 40, 30, individualSpacings={PREFIX + "spacing.edgeLabel": 30}), node("b")],
               [edge("ab", "a", "b"),
                edge("L", "a", "a", labels=[{"id": "Ll", "text": "t", "width": 10, "height": 8}])]),
         check=lambda g: expect(find(g, "L")["sections"][0]["bendPoints"][0]["y"]
                                - find(g, "Ll")["y"] - find(g, "Ll")["height"] == 30)),
    Case("org.vedidiz.ruv.spacing.portPort",
         "layered under POLYLINE can put two north ports of the level it lays out on one place",
         graph([node("P", 40, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                                 PREFIX + "edgeRouting": "POLYLINE"},
                     ports=[{"id": i, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                            for i in ("pa", "pb")],
                     children=[node("k0")], edges=[edge("ea", "k0", "pa"), edge("eb", "k0", "pb")])]),
         check=lambda g: expect(find(g, "pa")["x"] == find(g, "pb")["x"])),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal",
         "layered under DOWN: the vertical value spaces an east port's label sideways, this one vertically",
         graph([labelled_node([], [("pe", "EAST", 1)], portConstraints="FIXED_SIDE"), node("b")],
               [edge("e", "pe", "b")]),
         {"direction": "DOWN", "spacing.labelPortHorizontal": 12, "spacing.labelPortVertical": 5},
         check=lambda g: expect((find(g, "pel0")["x"], find(g, "pel0")["y"]) == (6 + 5, 6 + 12))),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal",
         "a label inside a north port is centred on it: the value changes nothing",
         graph([node("a", 60, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                                 PREFIX + "portLabels.placement": "[INSIDE]"},
                     ports=[{"id": "pn", "width": 6, "height": 6, "layoutOptions": {PREFIX + "port.side": "NORTH"},
                             "labels": [{"id": "pl", "text": "q", "width": 8, "height": 5}]}]), node("b")],
               [edge("e", "pn", "b")]),
         {"spacing.labelPortHorizontal": 13}, same={"spacing.labelPortHorizontal": 3}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "layered: NaN with one component leaves every coordinate",
         chain(2), {"spacing.componentComponent": "NaN"},
         check=lambda g: expect(all(None not in box_of(g, i) for i in ("n0", "n1")))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", "Infinity reads as 1.414",
         chain(3), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": "Infinity"},
         same={"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 1.414}),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio",
         "1e-306 reads as 1.414 under two rows of cells, though one row keeps cells 1.5e308 high",
         chain(4), {"algorithm": "topdownpacking", "topdown.hierarchicalNodeAspectRatio": 1e-306},
         check=lambda g: expect((box_of(g, "n0")[3], box_of(laid_out_with(
             chain(2), algorithm="topdownpacking", **{"topdown.hierarchicalNodeAspectRatio": 1e-306}), "n0")[3])
             == (150 / 1.414, 1.5e308))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "VOVaV around the node: the inside loop no longer starts at its port",
         port_loop_graph(), {"algorithm": "vovavOverlap"},
         check=lambda g: expect(not port_touches(g, "a", "pa", find(g, "s")["sections"][0]["startPoint"]))),
    Case("org.vedidiz.ruv.port.index", "INCLUDE_CHILDREN: a compound node's ports wired inside ignore it",
         indexed_compound(), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(find(g, "p1")["x"] < find(g, "p0")["x"])),
    Case("org.vedidiz.ruv.port.index", "content laid out LEFT: a compound node's top ports come out reversed",
         indexed_compound("LEFT"), check=lambda g: expect(find(g, "p1")["x"] < find(g, "p0")["x"])),
    Case("org.vedidiz.ruv.port.index", "content laid out RIGHT: a compound node's top ports follow it",
         indexed_compound("RIGHT"), check=lambda g: expect(find(g, "p0")["x"] < find(g, "p1")["x"])),
    Case("org.vedidiz.ruv.spacing.commentNode", "-5 overlaps an outside label above the node, not the node",
         graph([node("a", 60, 30, labels=[{"id": "l", "text": "L", "width": 20, "height": 8}],
                     layoutOptions={_P + "nodeLabels.placement": "[OUTSIDE, V_TOP, H_CENTER]"}),
                node("b"), node("c0", 20, 10, layoutOptions={_P + "commentBox": True}),
                node("c1", 20, 10, layoutOptions={_P + "commentBox": True})],
               [edge("e", "a", "b"), edge("ec0", "c0", "a"), edge("ec1", "c1", "a")]),
         {"spacing.commentNode": -5},
         check=_expect(lambda g: min(_xy(g, c)[1] + 10 - _xy(g, "a")[1] for c in ("c0", "c1")), -8.0)),
    Case("org.vedidiz.ruv.spacing.commentNode", "a large negative value puts the boxes past the node",
         _commented(2), {"spacing.commentNode": -100},
         check=lambda g: expect(_xy(g, "c1")[1] + 10 < _xy(g, "a")[1] < _xy(g, "a")[1] + 30 < _xy(g, "c0")[1])),
    Case("org.vedidiz.ruv.layered.generatePositionAndLayerIds", "a comment box beside its node gets -1",
         _commented(1), {"layered.generatePositionAndLayerIds": True},
         check=_expect(lambda l: (_layer_id(l, "a"), _layer_id(l, "c0")), ("0", "-1"))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "radial content: the level around sizes the nested node anew",
         content_sized_by("radial", "[NODE_LABELS]"),
         check=_expect(lambda l: box_of(l, "k")[2:], (0.0, 0.0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "force content: the nested node keeps its content's size",
         content_sized_by("force", "[NODE_LABELS]"),
         check=lambda g: expect(min(box_of(g, "k")[2:]) > 30)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered UP: a FIXED_POS east port is mirrored about the given height",
         fixed_pos_east_port("UP"),
         check=_expect(lambda l: (box_of(l, "a")[3], find(l, "pe")["y"]), (70.0, 0.0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered DOWN: a FIXED_POS east port keeps its place",
         fixed_pos_east_port("DOWN"),
         check=_expect(lambda l: (box_of(l, "a")[3], find(l, "pe")["y"]), (14.0, 10.0))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered DOWN: a node's clashing set places its label",
         graph([node("a", labels=[{"id": "L", "text": "x", "width": 5, "height": 5, "x": 3, "y": 2}],
                     layoutOptions={PREFIX + "nodeLabels.placement": "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"})],
               direction="DOWN"),
         check=_expect(lambda l: _xy(l, "L"), (5.0, 5.0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: the empty set keeps the given size",
         graph([node("a", 33, 22, layoutOptions={PREFIX + "nodeSize.constraints": "[]"})], algorithm="box"),
         check=_expect(lambda l: box_of(l, "a")[2:], (33.0, 22.0))),
    Case("org.vedidiz.ruv.edgeLabels.placement", "force: a self loop's label stays where it was given",
         graph([node("a"), node("b")], [edge("s", "a", "a", labels=[
             {"id": "L", "text": "x", "width": 10, "height": 6, "x": 7, "y": 3,
              "layoutOptions": {PREFIX + "edgeLabels.placement": "HEAD"}}]), edge("e", "a", "b")],
               algorithm="force"),
         check=_expect(lambda l: _xy(l, "L"), (7.0, 3.0))),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered: one inline label makes all of a self loop's inline",
         labelled_self_loop(True, False),
         check=lambda g: expect(_loop_drawing(lay_out(labelled_self_loop(False, False))) != _loop_drawing(g)
                                == _loop_drawing(lay_out(labelled_self_loop(True, True))))),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered: a loop from a node to itself keeps an inline label beside it",
         inline_side_loop(True),
         check=lambda g: expect(_loop_drawing(g) == _loop_drawing(lay_out(inline_side_loop(False))))),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered: a loop between neighbouring sides keeps it beside it",
         inline_side_loop(True, ("NORTH", "EAST")),
         check=lambda g: expect(_loop_drawing(g) == _loop_drawing(lay_out(inline_side_loop(False, ("NORTH", "EAST")))))),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered: a loop between opposite sides runs through it",
         inline_side_loop(True, ("EAST", "WEST")),
         check=lambda g: expect(_loop_crosses_label(g))),
    Case("org.vedidiz.ruv.portAlignment.default", "DISTRIBUTED ports that do not fit reach past the side's start",
         crowded_north("DISTRIBUTED"), check=lambda g: expect(min(find(g, f"p{i}")["x"] for i in range(4)) < 0)),
    Case("org.vedidiz.ruv.port.side", "VOVaV content: a node given only a width puts a side-less port left of it on SOUTH",
         graph([{"id": "q", "width": 40, "height": 0, "ports": [{"id": "qp", "x": -4, "y": 0, "width": 4, "height": 4}],
                 "children": [node("x"), node("y")], "edges": [edge("g", "x", "y")],
                 "layoutOptions": {PREFIX + "algorithm": "vovavCompaction"}}, node("b")], [edge("e", "qp", "b")]),
         {"algorithm": "fixed"},
         check=lambda g: expect(find(g, "qp")["layoutOptions"][PREFIX + "port.side"] == "SOUTH")),
    Case("org.vedidiz.ruv.port.side", "nested layered content, constraints unset: a NORTH port given a place on the "
         "north border, fed from a child, is written back as EAST and ends inside the node",
         graph([node("n", 60, 40, children=[node("c")], edges=[edge("e", "c", "p")],
                     ports=[{"id": "p", "width": 5, "height": 5, "x": 20, "y": -4,
                             "layoutOptions": {PREFIX + "port.side": "NORTH"}}])]),
         check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "EAST"
                                and 0 < find(g, "p")["x"] < find(g, "n")["width"] - 5)),
    Case("org.vedidiz.ruv.port.side", "fixed with fixedGraphSize leaves its node's side-less port without one",
         fixed_content_unsided_port(True),
         check=lambda g: expect(PREFIX + "port.side" not in find(g, "q").get("layoutOptions", {}))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "under INCLUDE_CHILDREN a marked loop from the node to itself "
         "is drawn across the node", port_loop_graph(through_ports=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(find(g, "s")["sections"])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "INCLUDE_CHILDREN under DOWN: the minimum size comes out swapped",
         port_loop_graph(**{"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(120,50)"}),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "DOWN"},
         check=lambda g: expect(box_of(g, "a")[2] < 120 <= box_of(g, "a")[3])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "INCLUDE_CHILDREN on the node below a level laid out on its own: "
         "the loop gets no route", port_loop_graph(hierarchyHandling="INCLUDE_CHILDREN"), check=unrouted("s")),
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"without any loop, {algorithm} sizes the node otherwise "
           "for its INSIDE port labels", inside_port_labels_node(True), {"algorithm": algorithm},
           check=lambda g, algorithm=algorithm: expect(
               box_of(g, "a")[2:] != box_of(laid_out_with(inside_port_labels_node(False), algorithm=algorithm), "a")[2:]))
      for algorithm in ("layered", "force", "rectpacking")],
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", f"INCLUDE_CHILDREN under {direction}: the loop's EAST and "
           f"WEST ports come out {side[0]} and {side[1]}, whatever FIXED_SIDE says",
           port_loop_graph(portConstraints="FIXED_SIDE"), {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": direction},
           check=lambda g, side=side: expect(port_sides(g, "a") == side))
      for direction, side in (("RIGHT", ("WEST", "EAST")), ("DOWN", ("NORTH", "SOUTH")), ("UP", ("SOUTH", "NORTH")))],
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "a layered INCLUDE_CHILDREN level around content laid out by "
         "another algorithm fails", port_loop_graph(algorithm="force"), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "FIXED_SIDE, content laid out DOWN: a loop from the top "
         "side to the right one runs below the node, its right port too", fixed_side_loop_graph(),
         check=_check_loop_below_node),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "-Infinity counts as 2",
         graph([node("n0"), node("n1"), node("n2")], [edge("e0", "n0", "n1"), edge("e1", "n1", "n2"),
                                                      edge("l1", "n0", "n2"), edge("l2", "n0", "n2")]),
         {"spacing.edgeEdge": "-Infinity"}, same={"spacing.edgeEdge": 2}),
    Case("org.vedidiz.ruv.spacing.componentComponent", "1e308 fails RidIv with the component size text",
         graph([node("a"), node("b")]), {"algorithm": "ridiv", "spacing.componentComponent": 1e308},
         error="RidIv: the components' sizes give no finite cell size"),
    Case("org.vedidiz.ruv.spacing.nodeNode", "layered: an edge passing between two nodes of a layer lets them end closer",
         graph([node(f"v{i}") for i in range(4)],
               [edge("e0", "v0", "v1"), edge("e1", "v0", "v2"), edge("e2", "v0", "v3"), edge("e3", "v1", "v2")]),
         {"spacing.nodeNode": 80},
         check=lambda g: expect(find(g, "v1")["x"] == find(g, "v3")["x"]
                                and abs(find(g, "v1")["y"] - find(g, "v3")["y"]) - 20 < 40)),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "top-down packing resizes a child whatever the child's own value",
         graph([node("c", 30, 40, children=[node("k0"), node("k1")], edges=[edge("ke", "k0", "k1")],
                     layoutOptions={PREFIX + "algorithm": "layered", PREFIX + "nodeSize.fixedGraphSize": True}),
                node("d")]),
         {"algorithm": "topdownpacking"},
         check=lambda g: expect((find(g, "c")["width"], find(g, "c")["height"]) != (30, 40))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "a NaN component counts as 20",
         graph([node("a", 50, 50, layoutOptions={PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                                 PREFIX + "nodeSize.minimum": "(NaN, 30)"})]),
         check=lambda g: expect((find(g, "a")["width"], find(g, "a")["height"]) == (20, 30))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "rectangle packing keeps a nested node's larger given size under the "
         "empty set only", graph([node("c", 200, 200, children=[node("a"), node("b")],
                                      layoutOptions={PREFIX + "algorithm": "rectpacking"})]),
         check=lambda g: expect(box_of(g, "c")[2:] == (200, 200) and box_of(lay_out(graph([node(
             "c", 200, 200, children=[node("a"), node("b")],
             layoutOptions={PREFIX + "algorithm": "rectpacking", PREFIX + "nodeSize.constraints": "[NODE_LABELS]"})])),
             "c")[2] < 200)),
    Case("org.vedidiz.ruv.spacing.portPort", "layered: a FIXED_RATIO node sized to its ports grows with it, moving its ports",
         graph([node("a", 30, 20, ports=[{"id": f"p{i}", "width": 4, "height": 4, "x": 2 + 5 * i, "y": -4,
                                          "layoutOptions": {PREFIX + "port.side": "NORTH"}} for i in range(3)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO",
                                    PREFIX + "nodeSize.constraints": "[PORTS]"}), node("b")],
               [edge("e", "p0", "b")]),
         {"spacing.portPort": 40},
         check=lambda g: expect(box_of(g, "a")[2] > 200 and find(g, "p2")["x"] > 100)),
    Case("org.vedidiz.ruv.spacing.portPort", "FIXED_POS ports of a node sized to its ports keep their given places",
         graph([node("a", ports=[{"id": f"p{i}", "width": 4, "height": 4, "x": 30, "y": 2 + 5 * i,
                                  "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(3)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_POS",
                                    PREFIX + "nodeSize.constraints": "[PORTS]"})]),
         {"spacing.portPort": 50},
         check=lambda g: expect([find(g, f"p{i}")["y"] for i in range(3)] == [2, 7, 12])),
    # Four ports that just fit the layer-facing side under DOWN: the surrounding's top and bottom
    # count against that fit, its left and right do not.
    *[Case("org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility",
           f"PORT_POSITION under DOWN: a surrounding {surrounding} {verdict} the ports in place",
           graph([node(f"s{i}") for i in range(4)]
                 + [node("n", 30, 30, ports=[{"id": f"p{i}", "width": 5, "height": 5,
                                              "layoutOptions": {_P + "port.side": "NORTH"}} for i in range(4)],
                         layoutOptions={_P + "portConstraints": "FIXED_ORDER",
                                        _P + "spacing.portsSurrounding": surrounding})],
                 [edge(f"e{i}", f"s{i}", f"p{i}") for i in range(4)], direction="DOWN"),
           {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
            "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "PORT_POSITION"},
           **{key: {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}})
      for surrounding, verdict, key in (("[top=1,left=0,bottom=0,right=0]", "keeps", "same"),
                                        ("[top=0,left=1,bottom=0,right=0]", "does not keep", "differs"))],
    Case("org.vedidiz.ruv.nodeLabels.placement", "a set written by positions: [6, 1, 4] is INSIDE, H_CENTER, V_CENTER",
         graph([labelled_node([("la", 10, 8)], **{"nodeLabels.placement": "[6, 1, 4]"})]), {"algorithm": "force"},
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (25, 16))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "under box a NaN width gives 0, not 20",
         graph([node("a", 100, 100, layoutOptions={PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                                   PREFIX + "nodeSize.minimum": "(NaN, 40)"})]),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "a")[2:] == (0, 40))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "box resizes the node to its content as usual",
         dict(chain(3), width=30, height=20), {"algorithm": "box", "nodeSize.fixedGraphSize": True},
         same={"algorithm": "box"}),
    *[Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", f"{algorithm}: node sizing does not shrink a child below its given size",
           graph([labelled_node([("la", 25, 8)], width=80, height=60, **{"nodeSize.constraints": "NODE_LABELS"})]),
           {"algorithm": algorithm, "nodeSize.fixedGraphSize": True},
           check=lambda g: expect(box_of(g, "a")[2:] == (80, 60)))
      for algorithm in ("layered", "zevizu", "force", "rectpacking")],
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "box still shrinks a child to its minimum size",
         graph([node("a", 50, 40, layoutOptions={PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]"})]),
         {"algorithm": "box", "nodeSize.fixedGraphSize": True},
         check=lambda g: expect(box_of(g, "a")[2:] == (20, 20))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "box keeps a child whose content layered lays out with constraints "
         "at its given size", graph([node("c", 200, 150, children=[node("k0"), node("k1")], edges=[edge("ke", "k0", "k1")],
                                          layoutOptions={PREFIX + "algorithm": "layered",
                                                         PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]"})]),
         {"algorithm": "box", "nodeSize.fixedGraphSize": True},
         check=lambda g: expect(box_of(g, "c")[2:] == (200, 150) and box_of(lay_out(graph(
             [node("c", 200, 150, children=[node("k0"), node("k1")], edges=[edge("ke", "k0", "k1")],
                   layoutOptions={PREFIX + "algorithm": "layered", PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]"})],
             algorithm="box")), "c")[2] < 200)),
    *[Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", f"{algorithm} content: a nested node with constraints is sized from them",
           graph([node("c", 40, 30, children=[node("k0"), node("k1")], edges=[edge("ke", "k0", "k1")],
                       layoutOptions={PREFIX + "algorithm": algorithm, PREFIX + "nodeSize.fixedGraphSize": True,
                                      PREFIX + "nodeSize.constraints": "[NODE_LABELS]"})]),
           check=lambda g: expect(box_of(g, "c")[2:] == (0, 0)))
      for algorithm in ("force", "radial", "fixed")],
    Case("org.vedidiz.ruv.portLabels.placement", "a clashing set fails on a node whose children layered lays out, under box",
         graph([node("a", 50, 50, layoutOptions={PREFIX + "portLabels.placement": "[INSIDE, OUTSIDE]",
                                                 PREFIX + "algorithm": "layered"},
                     children=[node("k", 10, 10)])]),
         {"algorithm": "box"}, error="Invalid port label placement: "),
    Case("org.vedidiz.ruv.portAlignment.default", "layered: BEGIN does not pack edgeless ports given a position",
         graph([node("a", 40, 60, ports=[{"id": f"p{i}", "width": 4, "height": 4, "x": 40, "y": y,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}
                                         for i, y in enumerate((3, 20))],
                     layoutOptions={PREFIX + "portAlignment.default": "BEGIN",
                                    PREFIX + "portConstraints": "FIXED_ORDER"}),
                node("b", 10, 10)], [edge("e", "a", "b")]),
         check=lambda g: expect(find(g, "p0")["y"] != 0)),
    Case("org.vedidiz.ruv.port.side", "layered gives a side-less port of the node whose content it lays out a side",
         graph([node("m", 60, 40, ports=[{"id": "q", "width": 4, "height": 4, "x": 20, "y": -4}],
                     layoutOptions={PREFIX + "algorithm": "layered"}, children=[node("k", 10, 10)]),
                node("b", 10, 10)], [edge("e", "q", "b")]),
         {"algorithm": "force"},
         check=lambda g: expect(find(g, "q")["layoutOptions"][PREFIX + "port.side"] != "UNDEFINED")),
    Case("org.vedidiz.ruv.partitioning.partition", "nine nodes under the default cycle breaker: partition 5 after 9",
         graph([node(i, w, h, **({"layoutOptions": {PREFIX + "partitioning.partition": k}} if k is not None else {}))
                for i, w, h, k in (("n1", 14, 60, None), ("n2", 54, 11, 5), ("n3", 35, 35, 9), ("n4", 40, 13, None),
                                   ("n9", 21, 28, None), ("n10", 34, 14, None), ("n11", 34, 42, 2),
                                   ("n15", 33, 32, 5))]
               + [node("n14", 42, 18, ports=[{"id": f"n14p{i}", "width": 4, "height": 4} for i in range(4)])],
               [edge(f"e{i}", s, t) for i, (s, t) in enumerate((("n4", "n2"), ("n1", "n4"), ("n15", "n9"),
                                                                ("n15", "n14"), ("n10", "n4"), ("n9", "n10"),
                                                                ("n4", "n11"), ("n3", "n14p2")))]),
         {"partitioning.activate": True},
         check=lambda g: expect(box_of(g, "n15")[0] > box_of(g, "n3")[0] + box_of(g, "n3")[2])),
    *[Case("org.vedidiz.ruv.portAlignment.default", f"{algorithm}: with PORT_LABELS in the constraints, BEGIN puts "
           "labelled ports farther apart than spacing.portPort", _labelled_ports(
               ported_node([(f"p{i}", "NORTH") for i in range(3)], **{"portAlignment.default": "BEGIN",
                                                                     "nodeSize.constraints": "[PORT_LABELS]"})),
           {"algorithm": algorithm},
           check=lambda g: expect(max(find(g, f"p{i}")["x"] for i in range(3))
                                  - min(find(g, f"p{i}")["x"] for i in range(3)) > 2 * (6 + 10)))
      for algorithm in ("layered", "zevizu", "force")],
    Case("org.vedidiz.ruv.portAlignment.default", "a value on the graph does not reach its children's ports",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")]), {"portAlignment.default": "BEGIN"},
         same={"portAlignment.default": "END"}),
    Case("org.vedidiz.ruv.spacing.portPort", "under fixed, a child sized to its ports with packed content grows with it",
         graph([node("c", 10, 10, ports=[_sided_port(f"p{i}", "WEST") for i in range(3)],
                     layoutOptions={PREFIX + "algorithm": "rectpacking", PREFIX + "nodeSize.constraints": "[PORTS]"},
                     children=[node("k1", 20, 10), node("k2", 20, 10)])]),
         {"algorithm": "fixed", "spacing.portPort": 40},
         check=lambda g: expect(box_of(g, "c")[3] > 100)),
    Case("org.vedidiz.ruv.partitioning.partition", "under INCLUDE_CHILDREN a compound node's own activate orders nothing",
         graph([{"id": "m", "layoutOptions": {PREFIX + "partitioning.activate": True},
                 "children": [node("a", layoutOptions={PREFIX + "partitioning.partition": 2}),
                              node("b", layoutOptions={PREFIX + "partitioning.partition": 1})],
                 "edges": [edge("e", "a", "b")]}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "partitioning.activate": True},
         check=lambda g: expect(box_of(g, "a")[0] < box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.partitioning.partition", "under INCLUDE_CHILDREN the level that starts the run reads them",
         graph([node("a", layoutOptions={PREFIX + "partitioning.partition": 1}),
                {"id": "p", "layoutOptions": {PREFIX + "partitioning.partition": 0},
                 "children": [node("x"), node("y")], "edges": [edge("xy", "x", "y")]},
                node("z", layoutOptions={PREFIX + "partitioning.partition": 2})],
               [edge("ap", "a", "p"), edge("za", "z", "a")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "partitioning.activate": True},
         check=lambda g: expect(box_of(g, "p")[0] + box_of(g, "p")[2] < box_of(g, "a")[0] < box_of(g, "z")[0])),
    Case("org.vedidiz.ruv.partitioning.partition", "the numbers need not be consecutive nor positive: 100 after 5 after -7",
         graph([node(i, layoutOptions={PREFIX + "partitioning.partition": k}) for i, k in (("a", 100), ("b", 5), ("c", -7))],
               [edge("e1", "a", "b"), edge("e2", "b", "c")]),
         {"partitioning.activate": True},
         check=lambda g: expect(box_of(g, "c")[0] < box_of(g, "b")[0] < box_of(g, "a")[0])),
    Case("org.vedidiz.ruv.portAlignment.north", "layered laid out UP: BEGIN packs the left side's ports at its bottom",
         ported_node([("p0", "WEST"), ("p1", "WEST")], **{"portAlignment.north": "BEGIN"}), {"direction": "UP"},
         check=lambda g: expect(sorted(find(g, p)["y"] for p in ("p0", "p1")) == [38, 54])),
    Case("org.vedidiz.ruv.partitioning.partition", "with components laid out together the partitions line up across them",
         graph([node(i, layoutOptions={PREFIX + "partitioning.partition": k}) for i, k in (("a", 1), ("b", 3), ("c", 2))]
               + [node("d")], [edge("ab", "a", "b"), edge("cd", "c", "d")]),
         {"partitioning.activate": True, "separateConnectedComponents": False},
         check=lambda g: expect(box_of(g, "a")[0] < box_of(g, "c")[0] < box_of(g, "b")[0])),
    Case("org.vedidiz.ruv.portAlignment.north", "layered under FREE puts ports wired by a self loop on top",
         graph([node("a", 100, 40, ports=[{"id": p, "width": 4, "height": 4} for p in ("p", "q")],
                     layoutOptions={PREFIX + "portConstraints": "FREE", PREFIX + "portAlignment.north": "BEGIN"})],
               [edge("e", "p", "q")]),
         check=lambda g: expect(sorted((find(g, p)["x"], find(g, p)["y"]) for p in ("p", "q"))
                                == [(0, -4), (14, -4)])),
    Case("org.vedidiz.ruv.portAlignment.north", "layered under FREE moves a top port without edges off the top",
         graph([node("a", 100, 40, ports=[{"id": p, "width": 4, "height": 4,
                                           "layoutOptions": {PREFIX + "port.side": "NORTH"}} for p in ("p", "q", "r")],
                     layoutOptions={PREFIX + "portConstraints": "FREE", PREFIX + "portAlignment.north": "BEGIN"}),
                node("b")], [edge("e", "p", "q"), edge("f", "a", "b")]),
         check=lambda g: expect(find(g, "r")["layoutOptions"][PREFIX + "port.side"] != "NORTH")),
    Case("org.vedidiz.ruv.portAlignment.default", "layered: an edge from a port to its own node moves the port",
         graph([node("a", 40, 100, ports=[{"id": "p", "width": 4, "height": 2,
                                           "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})], [edge("e", "p", "a")]),
         check=lambda g: expect(find(g, "p")["y"] > 60)),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "layered resizes a node whose port has an edge inside",
         graph([node("n", 10, 10, layoutOptions={PREFIX + "nodeSize.fixedGraphSize": True},
                     ports=[{"id": "p", "width": 4, "height": 4}],
                     children=[node("c", 30, 30)], edges=[edge("pc", "p", "c")]),
                node("b", 10, 10)], [edge("pb", "p", "b")]),
         check=lambda g: expect(box_of(g, "n")[2:] != (10, 10))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "layered resizes a node whose port carries a label placed inside",
         graph([node("n", 0, 0, layoutOptions={PREFIX + "nodeSize.fixedGraphSize": True,
                                              PREFIX + "portLabels.placement": "INSIDE"},
                     ports=[{"id": "p", "width": 4, "height": 4, "labels": [{"text": "L", "width": 10, "height": 10}]}],
                     children=[node("c", 30, 30)]),
                node("b", 10, 10)]),
         check=lambda g: expect(box_of(g, "n")[2] > 0)),
    Case("org.vedidiz.ruv.nodeSize.minimum", "NaN gives no minimum to a node whose content force lays out",
         graph([node("n", 5, 5, children=[node("c", 1, 1)],
                     layoutOptions={PREFIX + "algorithm": "force",
                                    PREFIX + "padding": "[top=0,left=0,bottom=0,right=0]",
                                    PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                    PREFIX + "nodeSize.minimum": "(NaN,NaN)"})]),
         {"algorithm": "fixed"},
         check=lambda g: expect(box_of(g, "n")[2:] == (1, 1))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box: PORTS counts 2 units around each port, not the port spacing",
         graph([node("a", 5, 5, ports=[{"id": f"p{i}", "width": 4, "height": 10,
                                         "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(3)],
                     layoutOptions={PREFIX + "nodeSize.constraints": "PORTS",
                                    PREFIX + "portConstraints": "FIXED_SIDE"})],
               **{"algorithm": "box", "spacing.portPort": 30}),
         check=lambda g: expect(box_of(g, "a")[2:] == (2, 38)
                                and all(find(g, f"p{i}")["y"] == 0 for i in range(3)))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "under INCLUDE_CHILDREN a childless node with fixed port "
         "sides can stop the layout",
         two_north_ports_loop(), {},
         check=lambda g: _aborts_with(two_north_ports_loop(hierarchyHandling="INCLUDE_CHILDREN"), "has an empty end layer")),
    Case("org.vedidiz.ruv.edge.thickness", "RidIv: below minus the component spacing the track widens again",
         ridiv_thick(-60), {},
         check=lambda g: expect(node_boxes(g) == node_boxes(lay_out(ridiv_thick(20)))
                                != node_boxes(lay_out(ridiv_thick(0))))),
    Case("org.vedidiz.ruv.topdown.hierarchicalNodeWidth", "a child with content gets the cell size, its content "
         "sticking out",
         graph([{"id": "c", "width": 10, "height": 10, "children": [node("a", 100, 100), node("b", 100, 100)],
                 "edges": [edge("e", "a", "b")], "layoutOptions": {PREFIX + "algorithm": "layered"}}, node("x")]),
         {"algorithm": "topdownpacking", "topdown.hierarchicalNodeWidth": 100},
         check=lambda g: expect(find(g, "c")["width"] == 100 and find(g, "b")["x"] + find(g, "b")["width"] > 100)),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "two labelled inside loops running opposite ways fail the layout",
         graph([node("a", 50, 20, ports=[{"id": p, "width": 6, "height": 6} for p in ("p0", "p1")],
                     layoutOptions={PREFIX + "insideSelfLoops.activate": True})],
               [edge(i, s, t, labels=[{"text": "x", "width": 10, "height": 8}],
                     layoutOptions={PREFIX + "insideSelfLoops.yo": True}) for i, s, t in (("l0", "p1", "p0"), ("l1", "p0", "p1"))]),
         {}, error="Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge."),
    Case("org.vedidiz.ruv.partitioning.activate", "a level whose edges all follow the partitions can stop with "
         "an abort", partitions_followed(),
         check=lambda g: _aborts_with(with_options(partitions_followed(), {"partitioning.activate": True}),
                                      "outside the index tree")),
    Case("org.vedidiz.ruv.nodeLabels.padding", "an empty JSON object gives 0 on every side, a number keeps 5",
         graph([labelled_node([("la", 25, 8)], **{"nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"})]),
         {"nodeLabels.padding": {}},
         check=lambda g: expect((find(g, "la")["x"], find(g, "la")["y"]) == (0, 0)
                                and find(laid_out_with(graph([labelled_node([("la", 25, 8)], **{
                                    "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"})]),
                                    **{"nodeLabels.padding": 7}), "la")["x"] == 5)),
    Case("org.vedidiz.ruv.port.index", "force around content laid out LEFT: the wired top ports stay reversed",
         indexed_compound("LEFT"), {"algorithm": "force"},
         check=lambda g: expect(find(g, "p1")["x"] < find(g, "p0")["x"])),
    Case("org.vedidiz.ruv.nodeSize.options", "COMPUTE_PADDING: force around a node with layered content stores "
         "its own padding over the one the content used",
         graph([node("C", 10, 10, children=[node("c", 10, 10)],
                     labels=[{"id": "lc", "text": "x", "width": 10, "height": 8}],
                     layoutOptions={PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]",
                                    PREFIX + "nodeSize.options": "[COMPUTE_PADDING]",
                                    PREFIX + "nodeSize.constraints": "[NODE_LABELS]"})]),
         {"algorithm": "force"},
         check=lambda g: expect(find(g, "c")["y"] == 25 and find(g, "C")["layoutOptions"][PREFIX + "padding"]
                                == "[top=13.0,left=5.0,bottom=13.0,right=5.0]")),
    Case("org.vedidiz.ruv.port.side", "FIXED_SIDE on a node given no size: a side-less port above it is not put "
         "on the top side",
         graph([{"id": "a", "ports": [{"id": "p", "width": 4, "height": 4, "x": 10, "y": -4}],
                 "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"}}, node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "EAST"
                                and find(laid_out_with(graph([node("a", 40, 30, ports=[
                                    {"id": "p", "width": 4, "height": 4, "x": 10, "y": -4}],
                                    layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")],
                                    [edge("e", "p", "b")])), "p")["layoutOptions"][PREFIX + "port.side"] == "NORTH")),
    Case("org.vedidiz.ruv.portAlignment.default", "FIXED_POS: an east port given inside the node keeps its height "
         "but is moved onto the east side",
         graph([node("a", 40, 30, ports=[{"id": "p", "width": 4, "height": 4, "x": 10, "y": 10,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_POS",
                                    PREFIX + "portAlignment.default": "END"})]),
         {"algorithm": "force"},
         check=lambda g: expect((find(g, "p")["x"], find(g, "p")["y"]) == (40, 10))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "PORTS under FIXED_RATIO: force leaves three east ports piled up "
         "on a 0 x 0 node, layered spreads them",
         graph([node("a", 40, 40, ports=[{"id": f"p{i}", "width": 4, "height": 4, "x": 40, "y": y,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}
                                         for i, y in enumerate((5, 15, 25))],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO",
                                    PREFIX + "nodeSize.constraints": "[PORTS]"})]),
         {"algorithm": "force"},
         check=lambda g: expect((find(g, "a")["width"], find(g, "a")["height"]) == (0, 0)
                                and {find(g, f"p{i}")["y"] for i in range(3)} == {0}
                                and find(lay_out(graph([node("a", 40, 40, ports=[
                                    {"id": f"p{i}", "width": 4, "height": 4, "x": 40, "y": y,
                                     "layoutOptions": {PREFIX + "port.side": "EAST"}} for i, y in enumerate((5, 15, 25))],
                                    layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO",
                                                   PREFIX + "nodeSize.constraints": "[PORTS]"})])), "p2")["y"] > 30)),
    Case("org.vedidiz.ruv.nodeSize.options", "PORTS_OVERHANG: ports that overflow a BEGIN side are centred on it",
         graph([node("a", 40, 30, ports=[{"id": f"p{i}", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(3)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "portAlignment.default": "BEGIN",
                                    PREFIX + "nodeSize.options": "[PORTS_OVERHANG]"})]),
         {"spacing.portPort": 20},
         check=lambda g: expect([find(g, f"p{i}")["y"] for i in range(3)] == [-11, 13, 37])),
    Case("org.vedidiz.ruv.spacing.nodeNode", "layered counts the gap in a layer from a node's outside label",
         graph([node("s", 20, 20), node("a", 30, 30, labels=[{"id": "l", "text": "x", "width": 20, "height": 15}],
                                         layoutOptions={PREFIX + "nodeLabels.placement": "[OUTSIDE, V_BOTTOM, H_CENTER]"}),
                node("b", 30, 30)], [edge("e1", "s", "a"), edge("e2", "s", "b")]),
         {"spacing.nodeNode": 20},
         check=lambda g: expect(find(g, "b")["y"] - find(g, "a")["y"] - 30 == 40)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force: a tiny positive value reads as 80", chain(3),
         {"algorithm": "force", "spacing.nodeNode": 5e-322}, same={"algorithm": "force", "spacing.nodeNode": 80}),
    Case("org.vedidiz.ruv.spacing.portPort", "NETWORK_SIMPLEX spaces by it the ports a node's flexibility lets it move, "
         "on a node that keeps its size and under DISTRIBUTED",
         graph([node("a", 80, 80, ports=[{"id": f"p{i}", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(3)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                    PREFIX + "layered.nodePlacement.networkSimplex.nodeFlexibility": "PORT_POSITION"}),
                *[node(f"b{i}", 10, 4) for i in range(3)]],
               [edge(f"e{i}", f"p{i}", f"b{i}") for i in range(3)],
               **{"layered.nodePlacement.strategy": "NETWORK_SIMPLEX", "spacing.nodeNode": 2}),
         {"spacing.portPort": 30},
         check=lambda g: expect(sorted(find(g, f"p{i}")["y"] for i in range(3)) == [0, 34, 68]
                                and find(g, "a")["height"] == 80)),
    Case("org.vedidiz.ruv.spacing.portPort", "layered leaves FIXED_RATIO ports closer than the gap",
         graph([node("a", 100, 40, ports=[{"id": p, "width": 4, "height": 4, "x": x, "y": -4,
                                           "layoutOptions": {PREFIX + "port.side": "NORTH"}} for p, x in (("p0", 0), ("p1", 5))],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO"}), node("b")],
               [edge("e0", "p0", "b"), edge("e1", "p1", "b")]),
         {"spacing.portPort": 30}, check=lambda g: expect([find(g, p)["x"] for p in ("p0", "p1")] == [0, 5])),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered reads a node's own value: an edge passing it keeps that far",
         graph([node("a"), node("m", individualSpacings={PREFIX + "spacing.edgeNode": 40}), node("c")],
               [edge("e1", "a", "m"), edge("e2", "m", "c"), edge("long", "a", "c")]),
         check=lambda g: expect(find(g, "m")["y"] + 20 + 40
                                in [p["y"] for p in find(g, "long")["sections"][0]["bendPoints"]])),
    Case("org.vedidiz.ruv.spacing.labelPortHorizontal", "layered: 1e40 leaves a node without x",
         graph([node("a", 30, 30, ports=[{"id": "p", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"},
                                          "labels": [{"id": "pl", "text": "p", "width": 8, "height": 5}]}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")], [edge("e", "p", "b")]),
         {"spacing.labelPortHorizontal": 1e40}, check=lambda g: expect(find(g, "b").get("x") is None)),
    Case("org.vedidiz.ruv.partitioning.partition", "LAST_SEPARATE puts a node of partition 0 after one of partition 2",
         graph([node(i, layoutOptions={PREFIX + "partitioning.partition": k, **extra}) for i, k, extra in
                (("x", 0, {}), ("a", 0, {PREFIX + "layered.layering.layerConstraint": "LAST_SEPARATE"}), ("b", 1, {}),
                 ("c", 2, {}))],
               [edge("e0", "x", "b"), edge("e1", "b", "c"), edge("e2", "x", "a")]),
         {"partitioning.activate": True}, check=lambda g: expect(find(g, "a")["x"] > find(g, "c")["x"])),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "radial, INCLUDE_CHILDREN: a marked loop leaving the node itself "
         "fails it though another child is a free root",
         graph([node("y"), node("a", 80, 60, ports=[{"id": "pb", "width": 6, "height": 6,
                                                      "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                                 layoutOptions={PREFIX + "insideSelfLoops.activate": True})],
               [edge("e", "y", "a"), edge("s", "a", "pb", layoutOptions={PREFIX + "insideSelfLoops.yo": True})]),
         {"algorithm": "radial", "hierarchyHandling": "INCLUDE_CHILDREN"}, error="The given graph is not a tree!"),
    Case("org.vedidiz.ruv.layered.spacing.nodeNodeBetweenLayers", "orthogonal: 1e38 leaves no x to the layer past "
         "about 3.4e38",
         chain(5, **{"layered.spacing.nodeNodeBetweenLayers": 1e38}),
         check=lambda g: expect(find(g, "n3")["x"] > 2.9e38 and find(g, "n4")["x"] is None)),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "INCLUDE_CHILDREN: 10 on a nested node moves the edge leaving it half "
         "that further out than unset", _nested({PREFIX + "spacing.edgeEdge": 10}),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=lambda g: expect(_x_beside_unset(g, "z") == 5)),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "INCLUDE_CHILDREN: a nested node's value below 2 is not raised to 2",
         _nested({PREFIX + "spacing.edgeEdge": -5}), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(find(g, "z")["x"] != find(laid_out_with(
             _nested({PREFIX + "spacing.edgeEdge": 2}), hierarchyHandling="INCLUDE_CHILDREN"), "z")["x"])),
    Case("org.vedidiz.ruv.spacing.edgeEdge", "on a nested level laid out on its own a value below 2 counts as 2",
         chain(2), check=lambda g: expect(_skipping_inside(-5) == _skipping_inside(0) == _skipping_inside(2)
                                         != _skipping_inside(None))),
    Case("org.vedidiz.ruv.partitioning.activate", "under MODEL_ORDER cycle breaking a three-node level stops with an abort",
         _against_partitions(), check=lambda g: _aborts_with(
             with_options(_against_partitions(), {"partitioning.activate": True}), "outside the index tree")),
    Case("org.vedidiz.ruv.portAlignment.default", "layered: an edge ending at the node itself moves a DISTRIBUTED "
         "side's only port off the middle",
         graph([node("a", 50, 92, ports=[{"id": "p", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                    PREFIX + "portAlignment.default": "DISTRIBUTED"}), node("b")],
               [edge("e", "b", "a")]),
         {"spacing.portsSurrounding": "[top=0,left=0,bottom=0,right=0]"},
         check=lambda g: expect(find(g, "p")["y"] > 50)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered: PORTS under FIXED_RATIO leaves a side with a single port "
         "0 long",
         graph([node("a", 40, 30, ports=[{"id": "p", "width": 6, "height": 6, "x": 40, "y": 10,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO",
                                    PREFIX + "nodeSize.constraints": "[PORTS]"}), node("b")],
               [edge("e", "p", "b")]),
         check=lambda g: expect(find(g, "a")["height"] == 0)),
    Case("org.vedidiz.ruv.font.name", "the text null is dropped like null itself",
         graph([node("a", labels=[{"id": "l", "text": "l", "width": 5, "height": 5,
                                   "layoutOptions": {PREFIX + "font.name": "null"}}])]),
         check=lambda g: expect(PREFIX + "font.name" not in find(g, "l").get("layoutOptions", {}))),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "layered: NaN leaves FREE ports placed, FIXED_SIDE ones without x",
         graph([node("a", 60, 40, ports=[{"id": f"q{i}", "width": 6, "height": 6} for i in range(3)]), node("b")],
               [edge("e", "q0", "b"), edge("f", "b", "q1")]),
         {"spacing.portsSurrounding": "[top=NaN,left=NaN,bottom=NaN,right=NaN]"},
         check=lambda g: expect(all(p["x"] is not None and p["y"] is not None for p in find(g, "a")["ports"])
                                and find(laid_out_with(ported_node([("p0", "NORTH"), ("p1", "NORTH")], width=60),
                                                       **{"spacing.portsSurrounding":
                                                          "[top=NaN,left=NaN,bottom=NaN,right=NaN]"}),
                                         "p1")["x"] is None)),
    Case("org.vedidiz.ruv.spacing.nodeNode", "force, EADES: a tiny positive value leaves a 3-node chain without x, "
         "but not a 2-node one", chain(3), {"algorithm": "force", "force.model": "EADES", "spacing.nodeNode": 5e-322},
         check=lambda g: expect(find(g, "n0")["x"] is None and find(laid_out_with(
             chain(2), algorithm="force", **{"force.model": "EADES", "spacing.nodeNode": 5e-322}), "n1")["x"] is not None)),
    Case("org.vedidiz.ruv.port.side", "layered, FIXED_SIDE: forceNodeModelOrder can turn a NORTH port to SOUTH",
         graph([node("a"), node("c"), node("d"),
                node("b", ports=[{"id": "p", "width": 4, "height": 4,
                                  "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("f"), node("h")],
               [edge("e1", "f", "p"), edge("e2", "d", "c"), edge("e3", "a", "h")]),
         {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=lambda g: expect(find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "SOUTH"
                                and find(g, "p")["y"] == find(g, "b")["height"])),
    Case("org.vedidiz.ruv.spacing.portPort", "PORTS_OVERHANG: DISTRIBUTED packs the ports the gap apart where spreading "
         "would leave less", ported_node([(f"p{i}", "NORTH") for i in range(3)], width=60,
                                         **{"portAlignment.default": "DISTRIBUTED", "nodeSize.options": "[PORTS_OVERHANG]"}),
         {"algorithm": "force", "spacing.portPort": 12},
         check=lambda g: expect(sorted(find(g, p)["x"] for p in ("p0", "p1", "p2")) == [9, 27, 45])),
    Case("org.vedidiz.ruv.nodeLabels.padding", "a node with children whose content box lays out keeps its size",
         labelled_compound(), {"nodeLabels.padding": "[top=40,left=40,bottom=40,right=40]"},
         check=lambda g: expect(find(g, "L")["x"] == 40
                                and box_of(g, "p")[2:] == box_of(lay_out(labelled_compound()), "p")[2:])),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "two loops between the same two ports share one route",
         graph([node("a", ports=[{"id": p, "width": 4, "height": 4} for p in ("p0", "p1")]), node("b")],
               [edge("e", "a", "b"), edge("l", "p0", "p1"), edge("l2", "p0", "p1")]),
         check=lambda g: expect(find(g, "l")["sections"][0]["bendPoints"] == find(g, "l2")["sections"][0]["bendPoints"])),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "two loops that share one port overlap where they run together",
         graph([node("a", 40, 40, ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                                         for p, side in (("p0", "NORTH"), ("p1", "SOUTH"), ("p2", "EAST"))],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")],
               [edge("e", "a", "b"), edge("l", "p0", "p1"), edge("l2", "p2", "p0")]),
         check=lambda g: expect(len({(b["x"], b["y"]) for b in find(g, "l")["sections"][0]["bendPoints"]}
                                    & {(b["x"], b["y"]) for b in find(g, "l2")["sections"][0]["bendPoints"]}) >= 2)),
    Case("org.vedidiz.ruv.nodeLabels.padding", "box's level value grows a child whose content layered lays out",
         labelled_compound("layered"), {"algorithm": "box", "nodeLabels.padding": "[top=30,left=30,bottom=30,right=30]"},
         check=lambda g: expect(box_of(g, "p")[2] > box_of(laid_out_with(labelled_compound("layered"), algorithm="box"),
                                                             "p")[2])),
    Case("org.vedidiz.ruv.spacing.portPort", "PORT_LABELS: the gap runs from the end of a port's outside label on its right",
         labelled_north_ports("BEGIN", **{"nodeSize.constraints": "[PORT_LABELS]"}),
         {"algorithm": "radial", "spacing.portPort": 10},
         check=lambda g: expect(find(g, "p2")["x"] == find(g, "p1")["x"] + find(g, "l1")["x"] + 20 + 10)),
    Case("org.vedidiz.ruv.spacing.portsSurrounding", "the room counts from the last port; its label reaches into it",
         labelled_north_ports("END"),
         {"algorithm": "force", "spacing.portsSurrounding": "[top=0,left=30,bottom=0,right=30]"},
         check=lambda g: expect(find(g, "p2")["x"] + 4 == 120 and find(g, "p2")["x"] + find(g, "l2")["x"] + 20 > 120)),
    Case("org.vedidiz.ruv.spacing.portPort", "a negative value under END runs the ports off the end of their side",
         ported_node([(f"p{i}", "EAST") for i in range(3)], width=40, height=60, **{"portAlignment.default": "END"}),
         {"algorithm": "force", "spacing.portPort": -30}, check=lambda g: expect(find(g, "p0")["y"] > 60)),
    *[Case("org.vedidiz.ruv.spacing.portPort",
           f"layered content, {constraints}{extra}: the nested node's own value {'spaces' if spaced else 'leaves'} its ports",
           graph([{"id": "p", "layoutOptions": {PREFIX + "portConstraints": constraints, PREFIX + "spacing.portPort": 40,
                                                **({PREFIX + "nodeSize.options": "[PORTS_OVERHANG]"} if "OVER" in extra else {})},
                   "ports": [{"id": f"pp{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
                             for i in range(3)],
                   "children": [node(f"q{i}", 10, 10) for i in range(3)],
                   "edges": [edge(f"ei{i}", f"q{i}", f"pp{i}") for i in range(3)]}, node("z")],
                 [edge(f"eo{i}", f"pp{i}", "z") for i in range(3)]),
           {"hierarchyHandling": "INCLUDE_CHILDREN"} if "INCLUDE" in extra else {},
           check=lambda g, spaced=spaced: expect(sorted(find(g, f"pp{i}")["y"] for i in range(3))
                                                 == ([15, 59, 103] if spaced else [15, 45, 75])))
      for constraints, extra, spaced in (("FIXED_ORDER", "", True), ("FIXED_SIDE", "", False),
                                         ("FIXED_SIDE", " PORTS_OVERHANG", False), ("FIXED_SIDE", " INCLUDE_CHILDREN", True))],
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered content laid out DOWN: PORT_LABELS with a left port wired "
         "inside fails", _port_labels_compound("WEST", "DOWN"),
         error="TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet"),
    Case("org.vedidiz.ruv.nodeSize.constraints", "layered content laid out DOWN: a top port wired inside lays out",
         _port_labels_compound("NORTH", "DOWN"), check=lambda g: expect(find(g, "pp")["y"] == -6)),
    *[Case("org.vedidiz.ruv.nodeSize.constraints", f"a nested node whose content {inner} lays out keeps, under "
           f"{constraints}, {'at least its given' if inner == 'layered' else 'the size that'} size",
           graph([{"id": "m", "width": 300, "height": 250, "children": [node("c1"), node("c2")],
                   "edges": [edge("ce", "c1", "c2")],
                   "layoutOptions": {PREFIX + "algorithm": inner, PREFIX + "nodeSize.constraints": constraints}}]),
           {"algorithm": outer}, check=lambda g, big=inner == "layered": expect((box_of(g, "m")[2:] == (300, 250)) == big))
      for inner, constraints, outer in [("layered", "[PORT_LABELS]", "zevizu"), ("radial", "[]", "layered"),
                                        ("radial", "[PORT_LABELS]", "force")]],
    Case("org.vedidiz.ruv.nodeSize.constraints", "top-down packing around a node whose content layered lays out "
         "gives it its cell, not its MINIMUM_SIZE",
         graph([{"id": "m", "children": [node("c1"), node("c2")], "edges": [edge("ce", "c1", "c2")],
                 "layoutOptions": {PREFIX + "algorithm": "layered", PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                   PREFIX + "nodeSize.minimum": "(400, 400)"}}, node("b")]),
         {"algorithm": "topdownpacking"}, check=lambda g: expect(box_of(g, "m")[2:] == box_of(g, "b")[2:])),
    Case("org.vedidiz.ruv.nodeSize.constraints", "INCLUDE_CHILDREN laid out DOWN swaps a nested node's minimum",
         graph([{"id": "m", "width": 10, "height": 10, "children": [node("c1"), node("c2")],
                 "edges": [edge("ce", "c1", "c2")],
                 "layoutOptions": {PREFIX + "nodeSize.constraints": "[MINIMUM_SIZE]",
                                   PREFIX + "nodeSize.minimum": "(300, 120)"}}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "DOWN"},
         check=lambda g: expect(box_of(g, "m")[2:] == (120, 300))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "INCLUDE_CHILDREN laid out UP: a wide inside label stands out of "
         "a nested node sized to it",
         graph([{"id": "m", "labels": [{"id": "l", "text": "x", "width": 300, "height": 50}],
                 "children": [node("c1"), node("c2")], "edges": [edge("ce", "c1", "c2")],
                 "layoutOptions": {PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                   PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"}}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "UP"},
         check=lambda g: expect(box_of(g, "l")[0] < 0 and box_of(g, "m")[2] < 300)),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box sizes a node whose content radial lays out anew under "
         "PORT_LABELS alone",
         graph([{"id": "m", "width": 300, "height": 250, "children": [node("c1"), node("c2")],
                 "edges": [edge("ce", "c1", "c2")],
                 "layoutOptions": {PREFIX + "algorithm": "radial", PREFIX + "nodeSize.constraints": "[PORT_LABELS]"}}]),
         {"algorithm": "box"}, check=lambda g: expect(box_of(g, "m")[2:] == (0, 0))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "NODE_LABELS under layered: a label without a text counts for "
         "nothing and stays put",
         graph([node("a", 40, 30, labels=[{"id": "l", "width": 10, "height": 8, "x": 3, "y": 4}],
                     layoutOptions={PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                    PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"})]),
         check=lambda g: expect(box_of(g, "a")[2:] == (0, 0) and box_of(g, "l")[:2] == (3, 4))),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered: a label without a text stays put, but still sizes a "
         "node with children",
         graph([{"id": "m", "labels": [{"id": "l", "width": 300, "height": 200, "x": 3, "y": 4}],
                 "children": [node("c1"), node("c2")], "edges": [edge("ce", "c1", "c2")],
                 "layoutOptions": {PREFIX + "nodeSize.constraints": "[NODE_LABELS]",
                                   PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}}]),
         check=lambda g: expect(box_of(g, "l")[:2] == (3, 4) and box_of(g, "m")[2] > 300)),
    Case("org.vedidiz.ruv.nodeLabels.placement", "layered laid out DOWN places a label whose own set clashes",
         graph([node("a", 40, 30, labels=[{"id": "l", "text": "x", "width": 10, "height": 8, "x": 3, "y": 4,
                                           "layoutOptions": {PREFIX + "nodeLabels.placement":
                                                             "[INSIDE, OUTSIDE, V_TOP, H_LEFT]"}}])],
               direction="DOWN"),
         check=lambda g: expect(box_of(g, "l")[:2] == (5, 5))),
    Case("org.vedidiz.ruv.nodeSize.constraints", "box, PORTS: a right port given no place does not end up on its side",
         graph([node("a", 40, 30, ports=[{"id": "p", "width": 6, "height": 6,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                    PREFIX + "nodeSize.constraints": "[PORTS]"})], algorithm="box"),
         check=lambda g: expect(find(g, "p")["x"] != box_of(g, "a")[2])),
    Case("org.vedidiz.ruv.portAlignment.default", "layered content with one port wired inside: BEGIN and END place the "
         "edgeless ports alike", _inner_wired_ports("BEGIN"), {"algorithm": "zevizu"},
         check=lambda g: expect(find(g, "m")["ports"] == find(lay_out(with_options(
             _inner_wired_ports("END"), {"algorithm": "zevizu"})), "m")["ports"])),
    Case("org.vedidiz.ruv.portAlignment.south", "layered under FREE with NORTH_SOUTH self loops: BEGIN packs the "
         "bottom loop's ports at the left",
         graph([node("a", 100, 60, ports=[{"id": f"p{i}", "width": 6, "height": 6} for i in range(4)],
                     layoutOptions={PREFIX + "portConstraints": "FREE", PREFIX + "portAlignment.south": "BEGIN",
                                    PREFIX + "layered.edgeRouting.selfLoopDistribution": "NORTH_SOUTH"})],
               [edge("l0", "p0", "p1"), edge("l1", "p2", "p3")]),
         check=lambda g: expect(sorted((find(g, f"p{i}")["x"], find(g, f"p{i}")["y"]) for i in (2, 3))
                                == [(0, 60), (16, 60)])),
    Case("org.vedidiz.ruv.portAlignment.south", "layered under FREE with NORTH_SOUTH self loops: a loop's port with "
         "another edge, and a port without edges, stay off the bottom side",
         graph([node("a", 100, 60, ports=[{"id": f"p{i}", "width": 6, "height": 6} for i in range(5)],
                     layoutOptions={PREFIX + "portConstraints": "FREE", PREFIX + "portAlignment.south": "BEGIN",
                                    PREFIX + "layered.edgeRouting.selfLoopDistribution": "NORTH_SOUTH"}), node("b")],
               [edge("l0", "p0", "p1"), edge("l1", "p2", "p3"), edge("x", "p2", "b")]),
         check=lambda g: expect(find(g, "p3")["y"] == 60 and find(g, "p2")["y"] < 60 and find(g, "p4")["y"] < 60)),
    Case("org.vedidiz.ruv.portAlignment.south", "layered UP: BEGIN puts the right side's ports at its bottom end",
         ported_node([("p0", "EAST"), ("p1", "EAST")], **{"portAlignment.south": "BEGIN"}),
         {"algorithm": "layered", "direction": "UP"},
         # The node is 60 high, the ports 6.
         check=lambda g: expect(max(find(g, p)["y"] for p in ("p0", "p1")) == 54)),
    Case("org.vedidiz.ruv.portAlignment.south", "layered DOWN under INCLUDE_CHILDREN: on a node with children BEGIN "
         "puts the right side's ports at its top",
         graph([node("a", ports=[{"id": f"p{i}", "width": 6, "height": 6,
                                  "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(2)],
                     children=[node("k1"), node("k2")],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "portAlignment.south": "BEGIN"})]),
         {"direction": "DOWN", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=lambda g: expect(min(find(g, p)["y"] for p in ("p0", "p1")) == 0
                                and max(find(g, p)["y"] for p in ("p0", "p1")) < find(g, "a")["height"] / 2)),
    Case("org.vedidiz.ruv.portAlignment.south", "layered LEFT with ROTATION: BEGIN puts the top ports at the right end",
         ported_node([("p0", "NORTH"), ("p1", "NORTH")], **{"portAlignment.south": "BEGIN"}),
         {"algorithm": "layered", "direction": "LEFT", "layered.directionCongruency": "ROTATION"},
         check=lambda g: expect(max(find(g, p)["x"] for p in ("p0", "p1")) == 94)),
    Case("org.vedidiz.ruv.nodeSize.options",
         "UNIFORM_PORT_SPACING: the labels of the rightmost top port do not count",
         _top_labelled_ports((5, 5, 5, 40), uniform=True),
         check=lambda g: expect(_port_xs(g) == _port_xs(lay_out(_top_labelled_ports((5, 5, 5, 40), uniform=False)))
                                and _port_xs(g) != _port_xs(lay_out(_top_labelled_ports((40, 5, 5, 5), uniform=True))))),
    Case("org.vedidiz.ruv.nodeSize.options",
         "UNIFORM_PORT_SPACING: laid out LEFT, the labels of the leftmost top port do not count",
         _top_labelled_ports((5, 5, 5, 5), uniform=True), {"direction": "LEFT"}, check=_check_leftmost_label_ignored),
    Case("org.vedidiz.ruv.nodeSize.options",
         "UNIFORM_PORT_SPACING with PORTS: every gap gets the room the widest one needs",
         _top_labelled_ports((40, 5, 5, 5), uniform=True),
         check=lambda g: expect(_gaps(_port_xs(g)) == [max(_gaps(_port_xs(lay_out(
             _top_labelled_ports((40, 5, 5, 5), uniform=False)))))] * 3)),
    *[Case("org.vedidiz.ruv.portConstraints", f"FREE under {algorithm}: a leaf's west port with an outgoing edge stays west",
           graph([node("a", 40, 30, ports=[{"id": "p", "width": 4, "height": 4,
                                            "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                       layoutOptions={PREFIX + "portConstraints": "FREE", PREFIX + "nodeSize.constraints": "[PORTS]"}),
                  node("b")], [edge("e", "p", "b")]), {"algorithm": algorithm},
           check=lambda g: expect(find(g, "p")["x"] == -4))
      for algorithm in ("force", "rectpacking")],
    Case("org.vedidiz.ruv.nodeSize.options",
         "MINIMUM_SIZE_ACCOUNTS_FOR_PADDING changes nothing on the root nor on a node whose content force lays out",
         _minimum_with_padding(True),
         check=lambda g: expect([box_of(g, i)[2:] for i in ("root", "a")] == [(500, 400), (200, 150)]
                                == [box_of(lay_out(_minimum_with_padding(False)), i)[2:] for i in ("root", "a")])),
    Case("org.vedidiz.ruv.nodeSize.minimum", "the root laid out DOWN under INCLUDE_CHILDREN gets the swapped minimum too",
         chain(2), {"direction": "DOWN", "hierarchyHandling": "INCLUDE_CHILDREN", "nodeSize.constraints": "MINIMUM_SIZE",
                    "nodeSize.minimum": "(300,10)"},
         check=lambda g: expect((g["width"], g["height"]) == (300, 300))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "fixed: a positioned child still shrinks to its minimum",
         graph([node("a", 50, 50, layoutOptions={PREFIX + "position": "(5,5)", PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                 PREFIX + "nodeSize.minimum": "(20,30)"})]),
         {"algorithm": "fixed", "nodeSize.fixedGraphSize": True},
         check=lambda g: expect(box_of(g, "a")[2:] == (20, 30))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "a least size on a node with children under force, box and layered",
         _minimum_holder("force", "(400,300)"),
         check=lambda g: expect(all(box_of(lay_out(_minimum_holder(a, m)), "c")[2:] == (400, 300) if m == "(400,300)"
                                    else box_of(lay_out(_minimum_holder(a, m)), "c")[2] > 10
                                    for a in ("force", "box", "layered") for m in ("(400,300)", "(10,10)")))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "a root with children that sets fixedGraphSize keeps its given size below the minimum",
         dict(chain(2), width=100, height=80),
         {"nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(500,400)", "nodeSize.fixedGraphSize": True},
         check=lambda g: expect((g["width"], g["height"]) == (100, 80))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "force with omitNodeMicroLayout leaves a child without children its own size",
         graph([node("a", 10, 10, layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                 PREFIX + "nodeSize.minimum": "(40,30)"}), node("b")]),
         {"algorithm": "force", "omitNodeMicroLayout": True},
         check=lambda g: expect(box_of(g, "a")[2:] == (10, 10))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "force: omitNodeMicroLayout set on the child itself, not its level, "
         "leaves it its minimum",
         graph([node("a", 10, 10, layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE", PREFIX + "omitNodeMicroLayout": True,
                                                 PREFIX + "nodeSize.minimum": "(40,30)"}), node("b")]),
         {"algorithm": "force"}, check=lambda g: expect(box_of(g, "a")[2:] == (40, 30))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "stress ignores it on the node it lays out, but when interactive",
         _minimum_holder("stress", "(400,300)"),
         check=lambda g: expect(box_of(g, "c")[2:] == box_of(lay_out(_minimum_holder("stress", "(10,10)")), "c")[2:]
                                and box_of(g, "c")[2] < 400 and laid_out_with(
                                    graph([node("x"), node("y")], [edge("ei", "x", "y")]), algorithm="stress",
                                    interactive=True, **{"nodeSize.constraints": "MINIMUM_SIZE",
                                                         "nodeSize.minimum": "(400,300)"})["width"] == 400)),
    Case("org.vedidiz.ruv.nodeSize.minimum", "radial: the root ignores it; a nested node gets exactly it, below its drawing",
         _minimum_holder("radial", "(10,10)"),
         check=lambda g: expect(box_of(g, "c")[2:] == (10, 10) and laid_out_with(
             graph([node("x"), node("y")], [edge("ei", "x", "y")]), algorithm="radial",
             **{"nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(400,300)"})["width"] < 400)),
    Case("org.vedidiz.ruv.port.anchor", "without one an edge inside the node ends mid-way on the side facing in",
         _ported_compound(),
         check=lambda g: expect([_port_anchor_default(s) for s in ("EAST", "WEST", "NORTH")] == [(0, 2), (4, 2), (2, 4)])),
    Case("org.vedidiz.ruv.nodeSize.options",
         "MINIMUM_SIZE_ACCOUNTS_FOR_PADDING: a node laid out by layered keeps the width, grows in the height",
         graph([node("a", 50, 50, children=[node("x", 5, 5)],
                     layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE", PREFIX + "nodeSize.minimum": "(100,80)",
                                    PREFIX + "nodeSize.options": "[MINIMUM_SIZE_ACCOUNTS_FOR_PADDING]"}), node("b")],
               [edge("e", "a", "b")]),
         {"direction": "DOWN"}, check=lambda g: expect(box_of(g, "a")[2:] == (100, 90))),
    Case("org.vedidiz.ruv.nodeSize.minimum", "INCLUDE_CHILDREN laid out DOWN swaps a nested node's minimum",
         graph([node("b"), {"id": "c", "width": 10, "height": 10, "children": [node("x"), node("y")],
                            "edges": [edge("ei", "x", "y")],
                            "layoutOptions": {PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                              PREFIX + "nodeSize.minimum": "(400,300)"}}], [edge("eo", "b", "x")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "DOWN"},
         check=lambda g: expect(box_of(g, "c")[2:] == (300, 400))),
    *[Case("org.vedidiz.ruv.edge.thickness", f"layered under {direction}: an inline centre label of a 20 thick edge "
           f"sits {abs(offset)} off its middle", thick_inline_label_graph(), {"direction": direction},
           check=lambda g, offset=offset, direction=direction: expect(
               inline_label_offset(g, direction in ("DOWN", "UP")) == offset))
      for direction, offset in (("RIGHT", -10), ("LEFT", -10), ("DOWN", 0), ("UP", 0))],
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", claim, graph_, error=error)
      for claim, graph_, error in (
          ("a labelled loop between two east ports of fixed sides fails", two_side_ports_loop("EAST", True),
           "Node has its layer constraint set to LAST_SEPARATE"),
          ("a labelled loop between two north ports of content laid out DOWN fails",
           two_side_ports_loop("NORTH", True, direction="DOWN"), "Node has its layer constraint set to FIRST_SEPARATE"),
          ("PORT_LABELS and a loop between south ports fail", two_side_ports_loop("SOUTH", **{
              "nodeSize.constraints": "PORT_LABELS"}), "TODO: hierarchical north/south port dummy label margins"),
          ("PORT_LABELS and a loop between east ports of content laid out DOWN fail", two_side_ports_loop(
              "EAST", direction="DOWN", **{"nodeSize.constraints": "PORT_LABELS"}),
           "TODO: hierarchical north/south port dummy label margins"))],
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "free port sides: two opposite loops fail when one is labelled",
         opposite_inside_loops(), error="Node has its layer constraint set to LAST_SEPARATE"),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "free port sides: two opposite loops, one labelled, are laid out "
         "when an edge from outside also ends at one of the ports",
         (lambda g: g | {"edges": g["edges"] + [edge("e", "b", "p0")]})(opposite_inside_loops()), check=lambda g: expect("sections" in find(g, "l0"))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "fixed east and west sides: two labelled opposite loops are routed",
         opposite_inside_loops(("EAST", "WEST"), (True, True)),
         check=lambda g: expect("sections" in find(g, "l0") and "sections" in find(g, "l1"))),
    Case("org.vedidiz.ruv.insideSelfLoops.activate", "INCLUDE_CHILDREN set on the node: a labelled loop between two "
         "east ports neither fails nor is routed",
         two_side_ports_loop("EAST", True, hierarchyHandling="INCLUDE_CHILDREN"), check=unrouted("s")),
    *[Case("org.vedidiz.ruv.insideSelfLoops.activate", claim, graph_,
           check=lambda g: expect("sections" in find(g, "s")))
      for claim, graph_ in (
          ("a labelled loop between two east ports of content laid out DOWN is routed",
           two_side_ports_loop("EAST", True, direction="DOWN")),
          ("under INCLUDE_CHILDREN a labelled loop between two east ports is routed",
           with_options(two_side_ports_loop("EAST", True), {"hierarchyHandling": "INCLUDE_CHILDREN"})),
          ("PORT_LABELS and a loop between south ports routed as polylines are laid out", two_side_ports_loop(
              "SOUTH", edgeRouting="POLYLINE", **{"nodeSize.constraints": "PORT_LABELS"})))],
    Case("org.vedidiz.ruv.edge.thickness", "RidIv: NaN does not pack as 0", ridiv_pairs("NaN"),
         check=lambda g: expect(positions(g) != positions(lay_out(ridiv_pairs(0))))),
    *[Case("org.vedidiz.ruv.direction", f"{algorithm} does not orient a chain without labels by it",
           chain(4, algorithm=algorithm), {"direction": "DOWN"}, same={"direction": "RIGHT"})
      for algorithm in ("force", "radial", "rectpacking", "random")],
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN on the root fails on an edge from the root to a child",
         graph([node("a"), node("b")], [edge("e", "root", "a")]), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The source or the target of an edge could not be found."),
    *[Case("org.vedidiz.ruv.noLayout", f"under {algorithm} the content of a node left out keeps its place, unrouted",
           graph([{"id": "q", "layoutOptions": {_P + "noLayout": True},
                   "children": [node("a", x=100, y=200), node("b", x=0, y=0)], "edges": [edge("e", "a", "b")]},
                  node("c")], algorithm=algorithm),
           check=lambda g: expect(_xy(g, "a") == (100.0, 200.0) and "sections" not in find(g, "e")))
      for algorithm in ("force", "box")],
    *[Case("org.vedidiz.ruv.portConstraints", f"{constraints} under {algorithm}: node sizing fails on a port without a side",
           graph([node("a", ports=[{"id": "pa", "width": 4, "height": 4, "x": 30, "y": 8}],
                       layoutOptions={_P + "portConstraints": constraints}), node("b")], algorithm=algorithm),
           error="Label and node size calculator can only be used with ports that have port sides assigned.")
      for algorithm, constraints in (("force", "FREE"), ("radial", "UNDEFINED"), ("rectpacking", "FIXED_POS"))],
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN: an edge marked noLayout into a nested node laid out "
         "alone does not fail", graph([node("p", layoutOptions={_P + "hierarchyHandling": "SEPARATE_CHILDREN"},
                                          children=[node("a")]), node("b")],
                                     [edge("e", "b", "a", layoutOptions={_P + "noLayout": True})]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=unrouted("e")),
    # Known engine faults (scripts/option_faults.md) that no row above shows.
    *[Case("org.vedidiz.ruv.algorithm", f"layered: {claim} fails", {
        **graph([node("x")], [edge("e", *ends, **extra)]), "ports": [{"id": "rp", "width": 4, "height": 4}]},
        error="NullPointerException: external ports on the top-level graph are not supported by RUV Layered")
      for claim, ends, extra in (("an edge from a port of the root to a child", ("rp", "x"), {}),
                                 ("an edge from a child to a port of the root", ("x", "rp"), {}),
                                 ("an edge marked noLayout from a port of the root to a child", ("rp", "x"),
                                  {"layoutOptions": {PREFIX + "noLayout": True}}))],
    *[Case("org.vedidiz.ruv.portLabels.placement", f"layered: a labelled port of the root, {placement}: {claim}", {
        **graph([node("x")], **{"portLabels.placement": placement}),
        "ports": [{"id": "rp", "width": 5, "height": 5, "labels": [{"text": "L", "width": 10, "height": 10}]}]},
        **outcome)
      for placement, claim, outcome in (
          ("INSIDE", "fails without any edge",
           {"error": "NullPointerException: external ports on the top-level graph are not supported by RUV Layered"}),
          ("OUTSIDE", "lays out", {"check": lambda g: expect(box_of(g, "x")[2] == 30)}))],
    *[Case("org.vedidiz.ruv.portLabels.placement", f"a nested node's INSIDE label of a {side} port {claim}",
           graph([node("z"), {"id": "m", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE",
                                                           PREFIX + "portLabels.placement": "[INSIDE]", **own},
                              "ports": [{"id": "mp", "width": 4, "height": 4,
                                         "layoutOptions": {PREFIX + "port.side": side},
                                         "labels": [{"id": "ml", "text": "L", "width": 30, "height": 60}]}],
                              "children": [node("x"), node("y")], "edges": [edge("e", "x", "y")]}], **level),
           check=lambda g, fits=fits: expect(_inside_label_fits(g) == fits))
      for side, level, own, claim, fits in (
          ("NORTH", {}, {}, "stands out of it under RIGHT", False),
          ("WEST", {}, {}, "fits in it under RIGHT", True),
          ("WEST", {"hierarchyHandling": "INCLUDE_CHILDREN"},
           {PREFIX + "nodeSize.constraints": "[PORTS, PORT_LABELS]"}, "stands out of it under INCLUDE_CHILDREN", False))],
    Case("org.vedidiz.ruv.partitioning.activate", "INTERACTIVE cycle breaking: three nodes can stop with another abort",
         g_partitioned_interactive(),
         check=lambda g: _aborts_with(with_options(g_partitioned_interactive(), {"partitioning.activate": True}),
                                      "adjacent port must be in a neighbouring layer")),
    Case("org.vedidiz.ruv.spacing.nodeNode", "VOVaV overlap removal fails on an infinite value", chain(3),
         {"algorithm": "vovavOverlap", "spacing.nodeNode": "Infinity"}, error="two nodes were moved onto the same centre"),
    Case("org.vedidiz.ruv.port.side", "force: a port without a side fails under FREE constraints, without an edge too",
         graph([node("a", ports=[{"id": "p", "width": 4, "height": 4}], layoutOptions={PREFIX + "portConstraints": "FREE"}),
                node("b")]), {"algorithm": "force"},
         error="Label and node size calculator can only be used with ports that have port sides assigned."),
    Case("org.vedidiz.ruv.nodeSize.constraints", "PORT_LABELS with a top port wired inside fails under INCLUDE_CHILDREN too",
         graph([{"id": "c", "width": 60, "height": 60,
                 "ports": [{"id": "pp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                 "children": [node("x")], "edges": [edge("ie", "pp", "x")],
                 "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", PREFIX + "nodeSize.constraints": "[PORT_LABELS]"}}]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet"),
    Case("org.vedidiz.ruv.portConstraints", "layered: FIXED_RATIO on a nested node given no size, its port wired "
         "inside, leaves its height and the port's y null",
         graph([{"id": "p", "layoutOptions": {PREFIX + "portConstraints": "FIXED_RATIO"},
                 "ports": [{"id": "pp", "width": 5, "height": 5}], "children": [node("x")], "edges": [edge("e", "pp", "x")]}]),
         check=lambda g: expect(find(g, "p")["height"] is None and find(g, "pp")["y"] is None)),
    Case("org.vedidiz.ruv.port.side", "layered UP: a nested node's port given a place but no side can end inside it",
         graph([{"id": "P", "width": 100, "height": 100, "layoutOptions": {PREFIX + "direction": "UP"},
                 "ports": [{"id": "q", "x": 0, "y": 10, "width": 4, "height": 4}], "children": [node("k0"), node("c")],
                 "edges": [edge("ec", "q", "c")]}, node("z")], [edge("o", "z", "q")], direction="UP"),
         check=lambda g: expect(0 < find(g, "q")["x"] < find(g, "P")["width"] - 4
                                and 0 < find(g, "q")["y"] < find(g, "P")["height"] - 4)),
    Case("org.vedidiz.ruv.portConstraints", "layered, unset: a nested node's NORTH port on its border, wired from a "
         "child, moved to the east side can end inside the node",
         graph([{"id": "p", "width": 60, "height": 40,
                 "ports": [{"id": "pp", "x": 20, "y": -4, "width": 4, "height": 4,
                            "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                 "children": [node("x", 30, 30)], "edges": [edge("i", "x", "pp")]}]),
         check=lambda g: expect(0 < find(g, "pp")["x"] < find(g, "p")["width"] - 4
                                and 0 < find(g, "pp")["y"] < find(g, "p")["height"] - 4)),
    Case("org.vedidiz.ruv.portConstraints", "FIXED_ORDER under INCLUDE_CHILDREN: two west ports of a nested node "
         "wired to its children can come out in the other order",
         graph([{"id": "n", "width": 60, "height": 40,
                 "layoutOptions": {PREFIX + "portConstraints": "FIXED_ORDER"},
                 "ports": [{"id": f"p{i}", "x": -4, "y": y, "width": 4, "height": 4,
                            "layoutOptions": {PREFIX + "port.side": "WEST"}} for i, y in ((0, 5), (1, 25))],
                 "children": [node("k0", 30, 30), node("k1", 30, 30)],
                 "edges": [edge("i0", "p0", "k0"), edge("i1", "p1", "k1"), edge("kk", "k0", "k1")]},
                node("a0", 20, 20), node("a1", 20, 20)],
               [edge("o0", "a0", "p0"), edge("o1", "a1", "p1")], hierarchyHandling="INCLUDE_CHILDREN"),
         check=lambda g: expect(find(g, "p0")["y"] > find(g, "p1")["y"])),
    *[Case("org.vedidiz.ruv.portConstraints", f"layered: a nested node's port given a place inside it, wired inside, "
           f"can end inside it ({constraints or 'unset'}, {direction})",
           graph([{"id": "p", "width": 60, "height": 60,
                   "layoutOptions": {PREFIX + "direction": direction,
                                     **({PREFIX + "portConstraints": constraints} if constraints else {})},
                   "ports": [{"id": "pp", "x": 30, "y": 20, "width": 6, "height": 6,
                              "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                   "children": [node("x")], "edges": [edge("i", "x", "pp")]}, node("q")], [edge("o", "pp", "q")]),
           check=lambda g: expect(0 < find(g, "pp")["x"] < find(g, "p")["width"] - 6
                                  and 0 < find(g, "pp")["y"] < find(g, "p")["height"] - 6))
      for constraints, direction in ((None, "RIGHT"), ("FIXED_SIDE", "DOWN"), ("FIXED_POS", "LEFT"))],
    *[Case("org.vedidiz.ruv.nodeSize.minimum", f"{algorithm}: a nested node gets exactly its minimum, below its drawing",
           _minimum_holder(algorithm, "(10,10)"),
           check=lambda g: expect(box_of(g, "c")[2:] == (10, 10)
                                  and max(find(g, k)["x"] + find(g, k)["width"] for k in ("x", "y")) > 10))
      for algorithm in ("ridiv", "topdownpacking")],
    *[Case("org.vedidiz.ruv.nodeSize.constraints", f"{algorithm}: the empty set does not keep the given size of a node "
           "with a loop routed inside", inside_looped(), {"algorithm": algorithm},
           check=lambda g: expect(box_of(g, "a")[2:] != (80, 60)))
      for algorithm in ("layered", "zevizu")],
    Case("org.vedidiz.ruv.nodeSize.minimum", "MINIMUM_SIZE alone: a node with a loop routed inside can come out larger "
         "than its minimum", inside_looped(**{"nodeSize.constraints": "MINIMUM_SIZE", "nodeSize.minimum": "(50,10)"}),
         {"algorithm": "zevizu"}, check=lambda g: expect(box_of(g, "a")[2:] == (50, 29))),
    Case("org.vedidiz.ruv.nodeSize.fixedGraphSize", "a child with a loop routed inside can still shrink below its "
         "given size", inside_looped(), {"nodeSize.fixedGraphSize": True},
         check=lambda g: expect(box_of(g, "a")[2:] == (4, 29))),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered: an edge runs through only one of two inline centre labels",
         graph([node("a"), node("b")], [edge("e", "a", "b", labels=[
             {"id": f"l{i}", "text": "x", "width": 20, "height": 10,
              "layoutOptions": {PREFIX + "edgeLabels.inline": True}} for i in range(2)])]),
         check=lambda g: expect(sum(find(g, f"l{i}")["y"] < g["edges"][0]["sections"][0]["startPoint"]["y"]
                                    < find(g, f"l{i}")["y"] + 10 for i in range(2)) == 1)),
    Case("org.vedidiz.ruv.edgeLabels.inline", "layered laid out LEFT: the edge runs through one of three inline labels",
         graph([node("a"), node("b")], [edge("e", "a", "b", labels=[
             {"id": f"l{i}", "text": "x", "width": 20, "height": 10,
              "layoutOptions": {PREFIX + "edgeLabels.inline": True}} for i in range(3)])], direction="LEFT"),
         check=lambda g: expect(sum(find(g, f"l{i}")["y"] < g["edges"][0]["sections"][0]["startPoint"]["y"]
                                    < find(g, f"l{i}")["y"] + 10 for i in range(3)) == 1)),
    Case("org.vedidiz.ruv.topdown.scaleFactor", "top-down packing of nested levels does not read it either",
         graph([node("k", layoutOptions={_P + "algorithm": "topdownpacking"}, children=[node("g"), node("h")]),
                node("m")]),
         {"algorithm": "topdownpacking", "topdown.scaleFactor": 0.25,
          "topdown.sizeCategoriesHierarchicalNodeWeight": 3},
         same={"algorithm": "topdownpacking"}),
    Case("org.vedidiz.ruv.topdown.nodeType", "a node type on a nested top-down node changes nothing",
         graph([node("k", layoutOptions={_P + "algorithm": "topdownpacking", _P + "topdown.nodeType": "PARALLEL_NODE"},
                     children=[node("g"), node("h")]), node("m")]),
         {"algorithm": "topdownpacking"},
         check=lambda g: expect(positions(g) == positions(laid_out_with(
             graph([node("k", layoutOptions={_P + "algorithm": "topdownpacking"}, children=[node("g"), node("h")]),
                    node("m")]), algorithm="topdownpacking"))
             and find(g, "g")["width"] == 150)),
    Case("org.vedidiz.ruv.spacing.nodeSelfLoop", "a node's value in individualSpacings replaces the level's",
         graph([dict(node("a", 40, 30), individualSpacings={"org.vedidiz.ruv.spacing.nodeSelfLoop": 5}), node("b")],
               [edge("e", "a", "b"), edge("s", "a", "a")]),
         {"spacing.nodeSelfLoop": 30},
         check=lambda g: expect(box_of(g, "a")[1] - min(y for _, y in bends(g, "s")) == 5)),
    Case("org.vedidiz.ruv.spacing.edgeNode", "layered, INCLUDE_CHILDREN two levels deep: the root's value leaves the inner level's alone",
         graph([node("p1", layoutOptions={_P + "hierarchyHandling": "INCLUDE_CHILDREN"}, children=[
                    node("p2", layoutOptions={_P + "hierarchyHandling": "INCLUDE_CHILDREN", _P + "spacing.edgeNode": 25},
                         children=[node("a"), node("b"), node("c")],
                         edges=[edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")]),
                    node("z")], edges=[edge("p2z", "p2", "z")]), node("q")],
               [edge("p1q", "p1", "q")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"spacing.edgeNode": 60}, same={}),
    Case("org.vedidiz.ruv.nodeSize.constraints", "a nested node whose content rectangle packing lays out grows to "
         "its inside label",
         graph([node("p", 0, 0, layoutOptions={_P + "algorithm": "rectpacking", _P + "nodeSize.constraints": "[NODE_LABELS]",
                                                _P + "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"},
                     labels=[{"text": "L", "width": 300, "height": 200}], children=[node("x", 10, 10), node("y", 10, 10)]),
                node("b")], [edge("e", "p", "b")]),
         check=lambda g: expect(box_of(g, "p")[2] >= 310 and box_of(g, "p")[3] >= 210)),
    Case("org.vedidiz.ruv.spacing.portPort", "layered: ports wired to a nested node's content keep the gaps it gives "
         "them; the node sized to its ports grows", _ported_nested_sized(),
         {"spacing.portPort": 80},
         check=lambda g: expect(_port_gap_and_height(g)[0] == _port_gap_and_height(lay_out(with_options(
             _ported_nested_sized(), {"spacing.portPort": 5})))[0]
                                and _port_gap_and_height(g)[1] > 150)),
    Case("org.vedidiz.ruv.edgeLabels.placement", "layered: CENTER on an edge past two layers sits between its ends, "
         "not in the middle", graph(chain(4)["children"], chain(4)["edges"] + [
             edge("l", "n0", "n3", labels=[{"id": "t", "text": "t", "width": 40, "height": 10}])]),
         check=lambda g: expect(_label_centre_along(g, "l") not in (None, 0.5) and 0 < _label_centre_along(g, "l") < 1)),
    *[Case("org.vedidiz.ruv.nodeSize.options",
           f"{algorithm}: UNIFORM_PORT_SPACING with PORTS gives every gap room for the largest port label",
           graph([_uneven_ports("FIXED_ORDER", free=True), node("b")],
                 [edge(f"e{i}", f"u{i}", "b") for i in range(3)]), {"algorithm": algorithm},
           check=lambda g: expect(len(set(_port_gaps(g))) == 1 and min(_port_gaps(g)) >= 34))
      for algorithm in ("layered", "force")],
    Case("org.vedidiz.ruv.nodeSize.options",
         "UNIFORM_PORT_SPACING with PORT_LABELS alone spaces ports evenly, closer than the labels need on a short side",
         graph([{**_uneven_ports("FIXED_ORDER", free=True), "height": 30, "layoutOptions": {
             **_uneven_ports("FIXED_ORDER", free=True)["layoutOptions"],
             PREFIX + "nodeSize.constraints": "PORT_LABELS"}}]),
         check=lambda g: expect(len(set(_port_gaps(g))) == 1 and max(_port_gaps(g)) < 30)),
    *[Case("org.vedidiz.ruv.nodeSize.constraints",
           f"a nested node whose content {inner} lays out is {'held to' if held else 'not held to'} its minimum",
           _nested({PREFIX + "algorithm": inner, PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                    PREFIX + "nodeSize.minimum": "(300, 250)"}, cross=False),
           check=lambda g, held=held: expect((box_of(g, "p")[2:] == (300, 250)) == held))
      for inner, held in (("zevizu", True), ("force", True), ("box", True), ("random", True), ("stress", False))],
]

CASES = GENERAL + SPACING_AND_PORTS
