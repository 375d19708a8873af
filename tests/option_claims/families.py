"""Claims of the families options."""

import copy
import math
import os
import tempfile

from option_claims import (PREFIX, Case, boxes_overlap, chain, edge, find, geometry, graph, lay_out, node, routed,
                           unrouted, with_options)


def _star(n, **options):
    """n0 with an edge to each of n1 ... n(n-1)."""
    return graph([node(f"n{i}") for i in range(n)], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, n)], **options)


def _child_left_of_root(laid_out):
    # Unturned, n1 lies straight below the root n0; a quarter turn clockwise puts it on the left.
    root, child = find(laid_out, "n0"), find(laid_out, "n1")
    assert child["x"] + child["width"] <= root["x"] and abs(child["y"] - root["y"]) < 1e-6


def _on(element, **options):
    """The element with these options (short keys get PREFIX) in its layoutOptions."""
    element.setdefault("layoutOptions", {}).update({PREFIX + k: v for k, v in options.items()})
    return element


def _fixed_pair_offset(laid_out):
    a, b, d = find(laid_out, "a"), find(laid_out, "b"), find(laid_out, "d")
    assert abs(d["x"] - a["x"] - 300) < 1e-9 and abs(d["y"] - a["y"]) < 1e-9
    assert (b["x"] - a["x"], b["y"] - a["y"]) != (10, 5)


def _route_kept(laid_out, ident):
    section = find(laid_out, ident)["sections"][0]
    assert (section["startPoint"], section["endPoint"]) == ({"x": 0, "y": 0}, {"x": 5, "y": 5})


def _label_kept(laid_out, ident):
    label = find(laid_out, ident)
    assert (label["x"], label["y"]) == (3, 4)


def _one_point(laid_out):
    centres = {(c["x"] + c["width"] / 2, c["y"] + c["height"] / 2) for c in laid_out["children"]}
    assert len(centres) == 1, centres


def _centre_distance(laid_out, a, b):
    p, q = find(laid_out, a), find(laid_out, b)
    return math.hypot(p["x"] + p["width"] / 2 - q["x"] - q["width"] / 2,
                      p["y"] + p["height"] / 2 - q["y"] - q["height"] / 2)


def _eades_rest(laid_out):
    # Boxes 30 x 40 have circles of radius 25 round them: 30 between the circles, 80 between centres.
    assert abs(_centre_distance(laid_out, "n0", "n1") - 80) < 0.5


def _centre_distance_within(a, b, low, high):
    def check(laid_out):
        assert low < _centre_distance(laid_out, a, b) < high
    return check


def _longer_than_alone(a, b):
    def check(laid_out):
        alone = lay_out(graph([node(a), node(b)], [edge("ab", a, b)], algorithm="force"))
        assert _centre_distance(laid_out, a, b) > 1.5 * _centre_distance(alone, a, b)
    return check


def _shorter_than_alone(a, b, width, height):
    def check(laid_out):
        alone = lay_out(graph([node(a, width, height), node(b, width, height)], [edge("ab", a, b)], algorithm="force"))
        assert _centre_distance(laid_out, a, b) < _centre_distance(alone, a, b) - 10
    return check


def _some_overlap(laid_out):
    children = [c["id"] for c in laid_out["children"]]
    assert any(boxes_overlap(laid_out, p, q) for i, p in enumerate(children) for q in children[i + 1:])


def _near(a, b):
    def check(laid_out):
        assert _centre_distance(laid_out, a, b) < 5
    return check


def _nudged_apart(laid_out):
    centres = [(c["x"] + c["width"] / 2, c["y"] + c["height"] / 2) for c in laid_out["children"]]
    spans = [max(p[i] for p in centres) - min(p[i] for p in centres) for i in (0, 1)]
    assert len(set(centres)) == len(centres) and max(spans) <= 1, centres


def _all_null(laid_out):
    assert all(c["x"] is None and c["y"] is None for c in laid_out["children"])


def _far_apart(laid_out):
    xs = [c["x"] for c in laid_out["children"]]
    ys = [c["y"] for c in laid_out["children"]]
    assert max(max(xs) - min(xs), max(ys) - min(ys)) > 50, (xs, ys)


def _bend_points(laid_out, ident):
    return find(laid_out, ident)["sections"][0].get("bendPoints", [])


def _bend_count(ident, count):
    def check(laid_out):
        assert len(_bend_points(laid_out, ident)) == count
    return check


def _same_y_as_force(laid_out):
    force = lay_out(chain(4, algorithm="force"))
    assert [c["y"] for c in laid_out["children"]] == [c["y"] for c in force["children"]]
    assert [c["x"] for c in laid_out["children"]] != [c["x"] for c in force["children"]]


def _where_force_put(laid_out):
    # Every node fixed: stress leaves them where the force run of the same seed put them.
    given = copy.deepcopy(laid_out)
    given["layoutOptions"][PREFIX + "algorithm"] = "force"
    force = lay_out(given)
    for s, f in zip(laid_out["children"], force["children"], strict=True):
        assert abs(s["x"] - f["x"]) < 1e-6 and abs(s["y"] - f["y"]) < 1e-6


def _stress_lengths(laid_out):
    assert abs(_centre_distance(laid_out, "n0", "n1") - 40) < 1
    assert abs(_centre_distance(laid_out, "n1", "n2") - 40) < 1


def _stress_negative_lengths(laid_out):
    # The path n0 - n1 - n2 - n3 under -100: about 140, 70, 140, none near 100.
    tens = [round(_centre_distance(laid_out, f"n{i}", f"n{i + 1}") / 10) for i in range(3)]
    assert tens == [14, 7, 14], tens


def _fixed_moved_with_drawing(laid_out):
    b = find(laid_out, "b")
    assert (b["x"], b["y"]) != (500, 0)
    assert abs(_centre_distance(laid_out, "a", "b") - 100) < 1


def _order_ids(laid_out):
    assert [find(laid_out, f"n{i}")["layoutOptions"][PREFIX + "radial.orderId"] for i in range(1, 5)] == \
        ["0", "1", "2", "3"]
    assert PREFIX + "radial.orderId" not in find(laid_out, "n0").get("layoutOptions", {})


def _cousin_order_ids(laid_out):
    # b0 and b1 are b's only children, yet they carry 2 and 3.
    assert [find(laid_out, i)["layoutOptions"][PREFIX + "radial.orderId"] for i in ("a0", "a1", "b0", "b1")] == \
        ["0", "1", "2", "3"]


def _tree_levels(laid_out):
    assert [find(laid_out, f"n{i}")["layoutOptions"][PREFIX + "zevizu.treeLevel"] for i in range(3)] == \
        ["0", "1", "2"]


def _no_sections(laid_out):
    assert all("sections" not in e for e in laid_out["edges"])


def _bend_before_band(laid_out):
    # n0 -> n2 arrives head-on; with a negative length it still bends 3 (edgeNode) above n2's band.
    n2 = find(laid_out, "n2")
    assert _bend_points(laid_out, "e2")[-1] == {"x": n2["x"] + n2["width"] / 2, "y": n2["y"] - 3}


def _second_back_edge_turns(laid_out):
    # a sits at x 20; with edgeNode spacing 3 and a length of 30 the twin edge c -> a turns at x -13.
    assert [p["x"] for p in _bend_points(laid_out, "ca2")][1:] == [-13.0, -13.0], _bend_points(laid_out, "ca2")


def _back_out_before_band(laid_out):
    # c -> b comes back to b (sitting deep in the band that the tall a starts), then leaves it for a
    # point in front of the band before it enters b again.
    a, b = find(laid_out, "a"), find(laid_out, "b")
    xs = [p["x"] for p in _bend_points(laid_out, "cb")]
    assert b["x"] in xs and min(xs[xs.index(b["x"]):]) < a["x"], xs


def _in_line_point_before_band(laid_out):
    # r1 -> b: b (4 high) begins 28 into the band that t (60 high) starts at y 80; the edge stays
    # one straight line with a point 3 (edgeNode) before the band, and b stays where 7 puts it.
    b = find(laid_out, "b")
    points = [(p["x"], p["y"]) for p in _bend_points(laid_out, "e1")]
    assert b["y"] == 108 and (35, 77) in points and {x for x, _ in points} == {35}, (b, points)


def _slots(order):
    def check(laid_out):
        assert sorted(["n1", "n2", "n3", "n4"], key=lambda i: find(laid_out, i)["x"]) == order
    return check


def _bfs(laid_out):
    assert find(laid_out, "b")["y"] == find(laid_out, "c")["y"] > find(laid_out, "a")["y"]


def _stands_out_of_cell(laid_out):
    inner = find(laid_out, "a")
    assert inner["width"] == 150.0
    assert max(c["x"] + c["width"] for c in inner["children"]) > inner["width"]


def _within_grown_box(laid_out):
    a = find(laid_out, "a")
    start = laid_out["edges"][0]["sections"][0]["startPoint"]
    dx = max(a["x"] - start["x"], 0, start["x"] - a["x"] - a["width"])
    dy = max(a["y"] - start["y"], 0, start["y"] - a["y"] - a["height"])
    assert dx <= 1 and dy <= 1 and dx * dx + dy * dy > 1


def _kept_from_near_miss(laid_out):
    n1, n2, n3 = (find(laid_out, i) for i in ("n1", "n2", "n3"))
    assert n3["x"] > n1["x"] + n1["width"]
    assert n1["y"] - (n3["y"] + n3["height"]) == 20 < n2["y"] - (n3["y"] + n3["height"])


def _three_cells(laid_out):
    sizes = [(c["width"], round(c["height"], 2)) for c in laid_out["children"]]
    assert sizes == [(150.0, 106.08), (150.0, 106.08), (320.0, 106.08)]


def _stretched(laid_out):
    assert [(c["width"], c["height"]) for c in laid_out["children"]] == [(478.0, 478.0), (478.0, 478.0), (976.0, 478.0)]


def _unfilled(laid_out):
    assert (laid_out["height"], laid_out["children"][0]["height"]) == (1000.0, 0.0)


def _not_refilled(laid_out):
    inner = find(laid_out, "a")
    assert inner["width"] == 600.0
    assert [c["width"] for c in inner["children"][:2]] == [150.0, 150.0]


def _wider_than_target(laid_out):
    assert laid_out["width"] - 30 > 80  # padding 15 on each side


def _target_width_of(ident, width):
    def check(laid_out):
        assert find(laid_out, ident)["layoutOptions"]["targetWidth"] == width
    return check


def _target_width_left(laid_out):
    assert laid_out["layoutOptions"]["targetWidth"] == "50.0"


_REPACKED = [node("a", 40, 40), node("b", 30, 10), node("c", 30, 30), node("d", 10, 10)]


def _key_keeps_first_width(laid_out):
    # A second compaction run packs _REPACKED to another width and is kept; the key still shows 110.
    once = lay_out(graph(_REPACKED, algorithm="rectpacking"))
    assert laid_out["layoutOptions"]["targetWidth"] == once["layoutOptions"]["targetWidth"] == "110.0"
    assert geometry(laid_out) != geometry(once)


def _squares(**options):
    return graph([node("a", 40, 40), node("b", 40, 40)], algorithm="rectpacking",
                 **{"rectpacking.widthApproximation.optimizationGoal": "ASPECT_RATIO_DRIVEN", **options})


def _padding_turns_goal(laid_out):
    # Without padding the two squares stack (40 x 95 is nearer 1.3 than 95 x 40); 100 above and
    # below make the stacked drawing the one further from it.
    _b_below_a(lay_out(_squares(padding="[top=0,left=0,bottom=0,right=0]")))
    _side_by_side(laid_out)


def _box_priorities(laid_out):
    assert [c["layoutOptions"][PREFIX + "priority"] for c in laid_out["children"]] == ["4", "3", "2", "1"]


def _interactive_order(laid_out):
    assert [c["id"] for c in laid_out["children"]] == ["e", "a", "b", "c", "d"]
    assert find(laid_out, "e")["layoutOptions"][PREFIX + "rectpacking.currentPosition"] == "0"


def _copied_order_kept(laid_out):
    # The written positions, given as wishes to a fresh run on the same children, give the same places.
    children = [{k: c[k] for k in ("id", "width", "height")} for c in laid_out["children"]]
    for c, d in zip(children, laid_out["children"]):
        _on(c, **{"rectpacking.desiredPosition": int(d["layoutOptions"][PREFIX + "rectpacking.currentPosition"])})
    again = lay_out(graph(children[::-1], algorithm="rectpacking", interactive=True))
    assert {c["id"]: (c["x"], c["y"]) for c in again["children"]} == \
        {c["id"]: (c["x"], c["y"]) for c in laid_out["children"]}


def _input_order(laid_out):
    assert [c["id"] for c in laid_out["children"]] == ["a", "b", "c", "d", "e"]


def _input_arrangement(laid_out):
    # No round runs: every child keeps its input place, the whole moved by the padding 8.
    assert [(c["x"], c["y"]) for c in laid_out["children"]] == [(8.0, 8.0), (28.0, 18.0), (108.0, 88.0)]


def _overlap_settings(laid_out):
    options = laid_out["layoutOptions"]
    assert options[PREFIX + "processingOrder.spanningTreeCostFunction"] == "INVERTED_OVERLAP"
    assert options[PREFIX + "processingOrder.rootSelection"] == "CENTER_NODE"


def _laid_out(laid_out):
    assert find(laid_out, "b")["x"] is not None


def _ridiv_debug(laid_out):
    options = laid_out["layoutOptions"]
    assert options[PREFIX + "ridiv.debug.ridivGraph"] == "org.vedidiz.ruv.alg.ridiv.graph.DCGraph"
    assert options[PREFIX + "ridiv.debug.ridivPolys"].count(", ") == 2  # one polyomino per component


def _wished_order(laid_out):
    # d and e have no wish; -1 goes behind them first, then b and a, both wishing 9, in reverse.
    assert [c["id"] for c in laid_out["children"]] == ["d", "e", "c", "b", "a"]


def _grandchild_spread(degrees):
    # The angle, seen from the root r, between neighbouring grandchildren a0, a1, a2.
    def check(laid_out):
        def angle(ident):
            n, r = find(laid_out, ident), find(laid_out, "r")
            return math.degrees(math.atan2(n["y"] + n["height"] / 2 - r["y"] - r["height"] / 2,
                                           n["x"] + n["width"] / 2 - r["x"] - r["width"] / 2)) % 360
        steps = [(angle(f"a{i + 1}") - angle(f"a{i}")) % 360 for i in range(2)]
        assert all(abs(step - degrees) < 0.05 for step in steps), steps
    return check


def _far_side_of_root(laid_out):
    # n1, the root's only child, is larger than its children's wedge spaces: they end across the root.
    def centre_x(ident):
        n = find(laid_out, ident)
        return n["x"] + n["width"] / 2
    root = centre_x("n0")
    assert centre_x("n1") < root < min(centre_x("a"), centre_x("b"))


def _fr_pull_by_priority(laid_out):
    # Two joined 30 x 20 nodes settle where k^2 / gap = 2 gap^2 / k: at k / 2^(1/3), k = sqrt(60 * 40 / 4) * 0.8.
    gap = _centre_distance(laid_out, "a", "b") - math.hypot(30, 20)
    assert abs(gap - math.sqrt(600) * 0.8 / 2 ** (1 / 3)) < 0.01


def _off_line(laid_out, ident):
    section = find(laid_out, ident)["sections"][0]
    a, b = section["startPoint"], section["endPoint"]
    length = math.hypot(b["x"] - a["x"], b["y"] - a["y"])
    return max(abs((b["x"] - a["x"]) * (a["y"] - p["y"]) - (a["x"] - p["x"]) * (b["y"] - a["y"])) / length
               for p in section["bendPoints"])


def _parallel_bends(model):
    return graph([node("a"), node("b")], [_on(edge(e, "a", "b"), **{"force.repulsivePower": 3}) for e in ("e", "f")],
                 algorithm="force", **{"force.model": model})


def _eades_bends_off_line(laid_out):
    assert _off_line(laid_out, "e") > 50
    assert _off_line(lay_out(_parallel_bends("FRUCHTERMAN_REINGOLD")), "e") < 2


def _overlap_diagonal(n):
    # Children of 1000 x 1000, each 0.05 right of and below the one before: every pair overlaps.
    return graph([node(f"n{i}", 1000, 1000, x=i * 0.05, y=i * 0.05) for i in range(n)], algorithm="vovavOverlap")


def _overlap_shuffled(n):
    # Children of 1000 x 1000, each 0.005 below the one before, their x shuffled: every pair overlaps.
    return graph([node(f"n{i}", 1000, 1000, x=(i * 7919 % n) * 0.005, y=i * 0.005) for i in range(n)],
                 algorithm="vovavOverlap")


def _fr_pair(iterations, temperature, distance=300.0):
    """Two joined 30 x 20 nodes `distance` apart (centres on one row), laid out from there."""
    return graph([node("a", x=0, y=0), node("b", x=distance, y=0)], [edge("e", "a", "b")], algorithm="force",
                 interactive=True, **{"force.iterations": iterations, "force.temperature": temperature})


def _fr_pair_distance(steps, temperature, iterations, distance=300.0):
    # The centre distance after `steps` iterations of the stated rule: each node moves by the force
    # k^2 / gap - gap^2 / k times the temperature (capped at 256), the temperature lowered by T / N first.
    k = math.sqrt(60 * 40 / 4) * 0.8
    t = temperature
    for _ in range(steps):
        t -= temperature / iterations
        gap = max(distance - math.hypot(30, 20), 0.0)
        force = (k * k / gap if gap > 0 else 100 * k * k) - gap * gap / k
        distance += 2 * max(-256.0, min(256.0, force * t))
    return abs(distance)


def _one_more_iteration(laid_out):
    # 5 iterations at temperature 1 leave a tiny positive rest: a sixth runs at -0.2.
    got = _centre_distance(laid_out, "a", "b")
    assert abs(got - _fr_pair_distance(6, 1.0, 5)) < 1e-6 and abs(got - _fr_pair_distance(5, 1.0, 5)) > 100


def _label_left_behind(laid_out):
    # The nodes are drawn within a few units of each other, the label where their input places put it.
    label = find(laid_out, "e")["labels"][0]
    assert label["x"] - max(c["x"] + c["width"] for c in laid_out["children"]) > 400


def _label_beside_edge(laid_out):
    # The nodes keep their random start places, a unit or two apart; the label joins them there.
    a, b = find(laid_out, "a"), find(laid_out, "b")
    label = find(laid_out, "e")["labels"][0]
    middle = ((a["x"] + b["x"] + a["width"]) / 2, (a["y"] + b["y"] + a["height"]) / 2)
    assert abs(label["x"] + label["width"] / 2 - middle[0]) < 30 and abs(label["y"] - middle[1]) < 30


def _given_size(width, height):
    def check(laid_out):
        assert (laid_out["width"], laid_out["height"]) == (width, height)
    return check


def _alone_keeps_coordinates(laid_out):
    assert find(laid_out, "a")["x"] is None and find(laid_out, "b")["x"] is None
    assert find(laid_out, "c")["x"] is not None and find(laid_out, "c")["y"] is not None


def _all_numbers(laid_out):
    assert all(c["x"] is not None and c["y"] is not None for c in laid_out["children"])


def _input_corners_kept(laid_out):
    # a grew from 30 to 60 wide by its label: its corner, not its centre, keeps the input offset.
    a, b = find(laid_out, "a"), find(laid_out, "b")
    assert a["width"] == 60 and b["x"] - a["x"] == 200 and b["y"] - a["y"] == 0


def _component_moved_on_kept_axis(laid_out):
    force = lay_out(graph(_STAR_AND_PAIR_NODES, _STAR_AND_PAIR_EDGES, algorithm="force"))
    def dy(g, a, b):
        return find(g, b)["y"] - find(g, a)["y"]
    assert dy(laid_out, "a", "b") == dy(force, "a", "b") and dy(laid_out, "e", "f") == dy(force, "e", "f")
    assert abs(dy(laid_out, "a", "e") - dy(force, "a", "e")) > 100


def _angle(laid_out, root, ident):
    r, n = find(laid_out, root), find(laid_out, ident)
    return math.atan2(n["y"] + n["height"] / 2 - r["y"] - r["height"] / 2,
                      n["x"] + n["width"] / 2 - r["x"] - r["width"] / 2)


def _weighed_by_grandchildren(laid_out):
    # A weighs as its child's three leaves and B as its one leaf: A's wedge is the first three
    # quarters of the circle, its centre at 135 degrees seen from the root.
    assert abs(_angle(laid_out, "r", "A") - math.radians(135)) < 1e-6


def _narrowed_wedges(laid_out):
    # b's two leaves stand 60 degrees apart seen from the root (180 from -2 down).
    assert abs(abs(_angle(laid_out, "a", "c") - _angle(laid_out, "a", "d")) - math.radians(60)) < 1e-9


def _side_by_side(laid_out):
    a, b = find(laid_out, "a"), find(laid_out, "b")
    assert a["y"] == b["y"] and b["x"] > a["x"] + a["width"]


def _b_below_a(laid_out):
    a, b = find(laid_out, "a"), find(laid_out, "b")
    assert a["x"] == b["x"] and b["y"] > a["y"] + a["height"]


def _constrained_child_keeps_size(laid_out):
    a, b = find(laid_out, "a"), find(laid_out, "b")
    assert (a["width"], a["height"]) == (30, 30) and b["width"] > 30
    assert a["x"] + a["width"] < laid_out["width"] - 15  # the row ends short of the right edge


def _child_close_to_tall_parent(laid_out):
    b, e = find(laid_out, "b"), find(laid_out, "e")
    assert e["y"] - (b["y"] + b["height"]) < 0  # e starts beside b, above b's end


def _second_edge_misses_ends(laid_out):
    a, c = find(laid_out, "a"), find(laid_out, "c")
    section = find(laid_out, "ac2")["sections"][0]
    assert section["startPoint"]["y"] > a["y"] + a["height"] and section["endPoint"]["y"] < c["y"]


def _levels(**expected):
    def check(laid_out):
        assert {k: find(laid_out, k)["layoutOptions"][PREFIX + "zevizu.treeLevel"] for k in expected} == \
            {k: str(v) for k, v in expected.items()}
    return check


def _squarer_piece_first(laid_out):
    pieces = laid_out["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"][1:-1].split(", ")
    assert [p.count("X") for p in pieces] == [77, 108]  # b's 11 x 7 cells before a's 6 x 18


def _pulled_in_off_parent(laid_out):
    # b starts two radii of 150 from r; compaction pulls it in, but not onto its parent a.
    assert _centre_distance(laid_out, "r", "b") < 150
    assert not boxes_overlap(laid_out, "a", "b")


def _on_top_of(a, b):
    def check(laid_out):
        assert boxes_overlap(laid_out, a, b)
    return check


def _radial_id_children(root_edges):
    """A root n0 with five overlapping children whose order ids run against the order of the edges."""
    order = {"n1": 0, "n2": 3, "n3": 1, "n4": 4, "n5": 2}
    nodes = [node("n0", 40, 40)] + [_on(node(i, 40, 40), **{"radial.orderId": k}) for i, k in order.items()]
    return graph(nodes, [edge(f"e{t}", "n0", t) for t in root_edges], algorithm="radial", **{"radial.sorter": "ID"})


def _moved_by_root_edge_order(laid_out):
    # The same values with the root's edges listed in their order: overlap removal then tests other
    # pairs of the root's successors and moves them out by another distance.
    other = lay_out(_radial_id_children(["n1", "n3", "n5", "n2", "n4"]))
    assert max(abs(c[k] - o[k]) for c, o in zip(laid_out["children"], other["children"]) for k in "xy") > 10


def _lone_child_opposite(laid_out):
    # The angle between the lone target and itself comes out undefined here, so the drawing turns by
    # 1.37 alone and the child, unturned on the far side of the root, ends at 1.37 - pi.
    assert abs(_angle(laid_out, "n0", "n1") - (1.37 - math.pi)) < 1e-6


def _port_child_in_gap(laid_out):
    # c1 and c3 hang from the root's own edges, c0 from an edge leaving its port: the arc from c1 round
    # to c3 is centred on 0.5 and c0 lies outside it, in the gap.
    c0, c1, c3 = (_angle(laid_out, "n0", ident) for ident in ("c0", "c1", "c3"))
    arc = (c3 - c1) % (2 * math.pi)
    assert abs((c1 + arc / 2 - 0.5 + math.pi) % (2 * math.pi) - math.pi) < 1e-6
    assert (c0 - c1) % (2 * math.pi) > arc


def _cells_per_piece(laid_out):
    pieces = laid_out["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"][1:-1].split(", ")
    rows = [p.strip("\n").split("\n")[1:] for p in pieces]
    assert [(len(r[0]) - 1, len(r)) for r in rows] == [(19, 19), (3, 3), (3, 3), (3, 3)]


def _cells_with_one_small_piece(laid_out):
    pieces = laid_out["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"][1:-1].split(", ")
    rows = [p.strip("\n").split("\n")[1:] for p in pieces]
    assert [(len(r[0]) - 1, len(r)) for r in rows] == [(13, 13), (2, 2)]


def _centre_distance_below(a, b, limit):
    def check(laid_out):
        assert _centre_distance(laid_out, a, b) < limit
    return check


def _root_left_of_middle(laid_out):
    # The 80 wide label reaches 50 beyond the 30 wide root: the drawing grows past its middle.
    a = find(laid_out, "a")
    assert a["x"] + a["width"] / 2 < laid_out["width"] / 2 - 10


def _straight_below(upper, lower):
    def check(laid_out):
        u, v = find(laid_out, upper), find(laid_out, lower)
        assert abs((u["x"] + u["width"] / 2) - (v["x"] + v["width"] / 2)) < 1e-6
        assert v["y"] > u["y"] + u["height"]
    return check


def _root_off_middle(laid_out):
    # The node keeps its 500 x 400; the children shift as for the computed 139 x 54.
    a = find(laid_out, "a")
    assert (laid_out["width"], laid_out["height"]) == (500, 400)
    assert a["x"] + a["width"] / 2 < 100 and a["y"] + a["height"] / 2 < 100


_POLAR_SIZES = {"c0": (40, 20), "c1": (40, 60), "c2": (40, 40), "c3": (40, 40), "c4": (40, 60), "c5": (20, 60)}
_POLAR_PLACES = {"c0": (-100, 0), "c1": (-100, -100), "c2": (100, 0), "c3": (100, 100), "c4": (100, -100),
                 "c5": (0, -100)}


def _polar_star(children, root_position=None, sorter="POLAR_COORDINATE"):
    """A root r with an edge to each child; children maps a child to its position (or None)."""
    nodes = [node("r", 30, 30, **({"layoutOptions": {PREFIX + "position": root_position}} if root_position else {}))]
    nodes += [_on(node(i, 20, 20), position=p) if p else node(i, 20, 20) for i, p in children.items()]
    return graph(nodes, [edge(f"e{i}", "r", i) for i in children], algorithm="radial", **{"radial.sorter": sorter})


def _placed_as_listed(order):
    """A check that the children lie where NONE puts them with the root's edges listed in this order."""
    def check(laid_out):
        listed = lay_out(_polar_star(dict.fromkeys(order), sorter="NONE"))
        assert [(find(laid_out, i)["x"], find(laid_out, i)["y"]) for i in order] == \
            [(find(listed, i)["x"], find(listed, i)["y"]) for i in order]
    return check


def _polar_grandchildren():
    """r → A (placed south of r, as its siblings S0 ... S5 take the rest) → k350, k0, k10, k170, k270, each
    child positioned at that angle in degrees about (0,0)."""
    def at(degrees):
        return "({:.3f},{:.3f})".format(200 * math.cos(math.radians(degrees)), 200 * math.sin(math.radians(degrees)))
    kids = {f"k{d}": d for d in (350, 0, 10, 170, 270)}
    nodes = [node("r", 20, 20), _on(node("A", 20, 20), position=at(0))]
    nodes += [_on(node(f"S{i}", 20, 20), position=at(d)) for i, d in enumerate((100, 120, 140, 160, 180, 200))]
    nodes += [_on(node(k, 20, 20), position=at(d)) for k, d in kids.items()]
    edges = [edge("eA", "r", "A")] + [edge(f"eS{i}", "r", f"S{i}") for i in range(6)]
    edges += [edge("e" + k, "A", k) for k in kids]
    return graph(nodes, edges, algorithm="radial", **{"radial.sorter": "POLAR_COORDINATE"})


def _k350_first(laid_out):
    # A lies south of r: its children are counted from the top, so k350 comes first, not k0.
    ranks = [find(laid_out, k)["layoutOptions"][PREFIX + "radial.orderId"]
             for k in ("k350", "k0", "k10", "k170", "k270")]
    assert ranks == ["0", "1", "2", "3", "4"], ranks


def _ranked_by_angle(laid_out):
    # Angles 300, 10, 170, 260, 90 and 200 degrees: ranked from the x axis, whatever the edges' order.
    assert [find(laid_out, f"c{i}")["layoutOptions"][PREFIX + "radial.orderId"] for i in range(6)] == \
        ["5", "0", "2", "4", "1", "3"]


def _moved_by_steps(steps):
    """A check that n1, the root's child on a circle of radius 1e7, came 'steps' units nearer to n0."""
    def check(laid_out):
        r, c = find(laid_out, "n0"), find(laid_out, "n1")
        assert round(1e7 - math.hypot(c["x"] - r["x"], c["y"] - r["y"])) == steps
    return check


def _polar_children(root_edges):
    """A root r with six children whose positions give their polar order; the root's edges listed as given."""
    nodes = [node("r", 30, 30)] + [_on(node(i, *_POLAR_SIZES[i]), position="({}, {})".format(*_POLAR_PLACES[i]))
                                   for i in _POLAR_SIZES]
    return graph(nodes, [edge(f"e{t}", "r", t) for t in root_edges], algorithm="radial",
                 **{"radial.sorter": "POLAR_COORDINATE"})


def _moved_by_polar_edge_order(laid_out):
    other = lay_out(_polar_children(["c5", "c0", "c2", "c1", "c4", "c3"]))
    moved = max(abs(find(laid_out, i)[k] - find(other, i)[k]) for i in _POLAR_SIZES for k in "xy")
    assert moved > 10


def _id_sorted_tree(sizes, ids, pairs, compactor):
    """A radial tree under the ID sorter: nodes of these sizes, `ids` their order ids, an edge per
    (source, target) pair."""
    nodes = [_on(node(i, *sizes[i]), **({"radial.orderId": ids[i]} if i in ids else {})) for i in sizes]
    return graph(nodes, [edge(s + t, s, t) for s, t in pairs], algorithm="radial",
                 **{"radial.sorter": "ID", "radial.compactor": compactor})


def _two_parents(d_value, e_value):
    """r → a; a → b, c; b → d; c → e: d and e have different parents and these order ids."""
    return _id_sorted_tree({"r": (34, 46), "a": (34, 45), "b": (21, 11), "d": (22, 16), "c": (10, 10), "e": (38, 48)},
                           {"b": 0, "c": 1, "d": d_value, "e": e_value},
                           ("ra", "ab", "ac", "bd", "ce"), "WEDGE_COMPACTION")


def _moved_by_other_parents_ids(laid_out):
    other = lay_out(_two_parents(1, 0))
    assert abs(_centre_distance(laid_out, "r", "d") - _centre_distance(other, "r", "d")) > 10


def _cousins(c_value, d_value):
    """r → a, b; a → c; b → d → e under RADIAL_COMPACTION: c and d, each an only child, have these order ids."""
    return _id_sorted_tree({"r": (80, 70), "a": (20, 50), "b": (70, 10), "c": (70, 10), "d": (40, 80), "e": (40, 30)},
                           {"a": 1, "b": 0, "c": c_value, "d": d_value},
                           ("ra", "rb", "ac", "bd", "de"), "RADIAL_COMPACTION")


def _moved_by_cousins_ids(laid_out):
    other = lay_out(_cousins(1, 0))
    assert max(abs(find(laid_out, i)[k] - find(other, i)[k]) for i in "rabcde" for k in "xy") > 10


def _b_below_c(laid_out):
    b, c = find(laid_out, "b"), find(laid_out, "c")
    assert b["y"] >= c["y"] + c["height"]


def _beside_parent(direction):
    """r (20 x 80 across) over a and b (100 long); b over c, d and f. Laid out RIGHT, f ends up 5
    beyond a, alongside its own parent b; laid out LEFT, f stays 5 beyond b."""
    def sized(ident, along, across):
        return node(ident, along, across) if direction in ("RIGHT", "LEFT") else node(ident, across, along)
    return graph([sized("r", 20, 80), sized("a", 20, 10), sized("b", 100, 10), sized("c", 10, 10),
                  sized("d", 10, 40), sized("f", 60, 20)],
                 [edge("bf", "b", "f"), edge("ra", "r", "a"), edge("bd", "b", "d"), edge("rb", "r", "b"),
                  edge("bc", "b", "c")],
                 algorithm="zevizu", direction=direction, **{"spacing.nodeNode": 5, "zevizu.edgeRoutingMode": "NONE"})


def _level_with(a, b):
    def check(laid_out):
        assert find(laid_out, a)["y"] == find(laid_out, b)["y"]
    return check


def _f_alongside_b(laid_out):
    b, f = find(laid_out, "b"), find(laid_out, "f")
    assert f["x"] < b["x"] + b["width"]


def _f_spaced_before_b(laid_out):
    b, f = find(laid_out, "b"), find(laid_out, "f")
    assert f["x"] + f["width"] + 5 <= b["x"]


_ROOTS = graph([node("a", 10, 20, x=160, y=180), node("5", 20, 20, x=40, y=200), node("c", 40, 40, x=60, y=60)],
               algorithm="vovavCompaction", **{"processingOrder.rootSelection": "FIXED"})


def _rooted_at_5(laid_out):
    def places(options):
        laid = lay_out(dict(_ROOTS, layoutOptions={**_ROOTS["layoutOptions"], **options}))
        return [(c["x"], c["y"]) for c in laid["children"]]
    assert [(c["x"], c["y"]) for c in laid_out["children"]] == places({PREFIX + "processingOrder.preferredRoot": "5"})
    assert places({PREFIX + "processingOrder.preferredRoot": "5"}) != places({})


def _no_current_position(laid_out):
    assert all(PREFIX + "rectpacking.currentPosition" not in c.get("layoutOptions", {}) for c in laid_out["children"])


def _n1_in_new_row(laid_out):
    n0, n1 = find(laid_out, "n0"), find(laid_out, "n1")
    assert n1["x"] == n0["x"] and n1["y"] > n0["y"] + n0["height"]


def _marked_row(mark):
    """Four small children, the one named marked to start a new row."""
    return [_on(node(f"n{i}"), **{"rectpacking.inNewRow": True}) if f"n{i}" == mark else node(f"n{i}")
            for i in range(4)]


def _tall_row(mark):
    """A tall n0 beside which compaction stacks the small n1 ... n3 within a target width of 200."""
    return graph([node("n0", 30, 100), *_marked_row(mark)[1:]], algorithm="rectpacking",
                 **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                    "rectpacking.widthApproximation.targetWidth": 200})


def _n1_beside_n0(laid_out):
    assert find(laid_out, "n1")["y"] == find(laid_out, "n0")["y"]


def _same_width_unmarked(laid_out):
    unmarked = lay_out(graph(_marked_row(None), algorithm="rectpacking"))
    assert laid_out["layoutOptions"]["targetWidth"] == unmarked["layoutOptions"]["targetWidth"]


def _n2_below_tall_n0(laid_out):
    n0, n2 = find(laid_out, "n0"), find(laid_out, "n2")
    assert n2["y"] >= n0["y"] + n0["height"]
    unmarked = find(lay_out(_tall_row(None)), "n2")
    assert unmarked["y"] < n0["y"] + n0["height"]


_STAR_AND_PAIR_NODES = [node(i) for i in "abcdef"]
_STAR_AND_PAIR_EDGES = [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("ad", "a", "d"), edge("ef", "e", "f")]
_LABELLED = {"nodeSize.constraints": "[NODE_LABELS]", "nodeLabels.placement": "[H_CENTER, V_TOP, INSIDE]"}
_TALL_PARENT = graph([node("a", 10, 20), node("b", 10, 80), node("c", 40, 40), node("d", 40, 40), node("e", 10, 20)],
                     [edge("e1", "a", "b"), edge("e2", "a", "c"), edge("e3", "b", "d"), edge("e4", "b", "e")],
                     algorithm="zevizu", **{"zevizu.compaction": True})

def _packed_beside(laid_out):
    # Without compaction g ends at x 210 and b is packed below the tree, at y 100.
    b, g = find(laid_out, "b"), find(laid_out, "g")
    assert b["x"] >= g["x"] + g["width"] and b["y"] < 40, (b, g)


def _child_order(*ids):
    def check(laid_out):
        assert [c["id"] for c in laid_out["children"]] == list(ids)
    return check


# A chain a -> b -> c -> d whose c, compacted, misses its level's band by half a unit.

def _compaction_pair(a, b):
    """Two children under VOVaV compaction without padding, spacing 20, compacted towards a."""
    return graph([a, b], algorithm="vovavCompaction", padding="[top=0,left=0,bottom=0,right=0]",
                 **{"spacing.nodeNode": 20, "processingOrder.rootSelection": "FIXED",
                    "processingOrder.preferredRoot": "a"})

def _at(ident, x, y):
    def check(laid_out):
        element = find(laid_out, ident)
        assert (element["x"], element["y"]) == (x, y)
    return check


def _top_above(ident, y):
    def check(laid_out):
        assert find(laid_out, ident)["y"] < y
    return check


def _content_ratio(ratio, padding):
    def check(laid_out):
        width, height = laid_out["width"] - 2 * padding, laid_out["height"] - 2 * padding
        assert abs(width / height - ratio) < 1e-9, (laid_out["width"], laid_out["height"])
    return check


def _bends(ident, count):
    def check(laid_out):
        sections = find(laid_out, ident)["sections"]
        assert sum(len(section.get("bendPoints", [])) for section in sections) == count, sections
    return check


def _no_strip_kept(holder):
    def check(laid_out):
        polys = find(laid_out, holder)["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"]
        cells = [line[1:] for grid in polys[1:-1].split(",  ") for line in grid.split("\n")[1:]]
        assert cells and not any("0" in row for row in cells), polys
    return check


def _grids(laid_out, holder):
    """The cell rows of each piece in holder's ridivPolys, in packing order."""
    polys = find(laid_out, holder)["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"]
    return [[line[1:] for line in grid.split("\n")[1:]] for grid in polys[1:-1].split(",  ")]


def _kept_across_b(laid_out):
    # a's edge out runs east across b (five cells wide): its kept cells show 0 on both sides of b, X over it.
    rows = _grids(laid_out, "p")[0]
    assert any("0XXXXX0" in row for row in rows), rows


def _fewer_leaving_edges_first(laid_out):
    # c0 (40 x 40, two edges out) is larger and squarer than c1 (10 x 10, one edge out) but goes after it.
    assert ["".join(rows).count("X") for rows in _grids(laid_out, "p")] == [85, 25, 81]


def _routed_piece_last(laid_out):
    # c0 has two edges out, routed to different sides; c1 three without routes, yet c1 goes first.
    assert ["".join(rows).count("X") for rows in _grids(laid_out, "p")] == [27, 9, 30]


def _with_route(ident, source, target, end):
    section = {"id": ident + "s", "startPoint": {"x": 40, "y": 40}, "endPoint": end}
    return dict(edge(ident, source, target), sections=[section])


# Three pieces for RidIv: c0 large and square, c1 small and square, c2 long and thin.
_THREE_PIECES = [node("c0", 40, 40, x=0, y=0), node("c1", 10, 10, x=100, y=0), node("c2", 12, 90, x=200, y=0)]

def _kept_cells_apart(laid_out):
    # c lies far from the level's (0, 0); the cells kept for its routeless edge lie there, left of c.
    rows = _grids(laid_out, "p")[-1]
    kept = [j for row in rows for j, cell in enumerate(row) if cell == "0"]
    covered = [j for row in rows for j, cell in enumerate(row) if cell == "X"]
    assert kept and max(kept) + 1 < min(covered), rows


def _above(upper, lower):
    def check(laid_out):
        assert find(laid_out, upper)["y"] < find(laid_out, lower)["y"]
    return check


def _full_route_on(routed, simple):
    """`routed` bends on its way between the levels; `simple`, between the same two nodes, runs straight."""
    def check(laid_out):
        assert find(laid_out, routed)["sections"][0].get("bendPoints")
        assert not find(laid_out, simple)["sections"][0].get("bendPoints")
    return check


def _starts_off_source(laid_out):
    # Compaction moved v2 one level on; its edge begins in front of v3's band.
    source = find(laid_out, "v2")
    start = find(laid_out, "e2_3")["sections"][0]["startPoint"]
    assert not source["y"] <= start["y"] <= source["y"] + source["height"]


def _port_route_graph(source, direction):
    ports = [{"id": "ap", "width": 4, "height": 4, "x": 10, "y": -4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}]
    return graph([_on(node("a", 40, 30, ports=ports), portConstraints="FIXED_POS"), node("b"), node("c", 50, 10)],
                 [edge("ab", source, "b"), edge("bc", "b", "c")], algorithm="zevizu", direction=direction)


def _routed_as_from_node(direction, mode):
    # The edge leaves the port on a's top; its route is the one an edge from a itself takes.
    def check(laid_out):
        plain = lay_out(with_options(_port_route_graph("a", direction), {"zevizu.edgeRoutingMode": mode}))
        assert find(laid_out, "ab")["sections"] == find(plain, "ab")["sections"]
    return check


_UP_CHAIN = graph([node("v0", 49, 32), node("v1", 25, 25), node("v2", 25, 48), node("v3", 17, 14), node("v4", 5, 43)],
                  [edge("e0_1", "v0", "v1"), edge("e1_2", "v1", "v2"), edge("e2_3", "v2", "v3"),
                   edge("e3_4", "v3", "v4")], algorithm="zevizu", direction="UP")
_TALL_LAST = [node("a", 30, 20), node("b", 30, 20), node("c", 30, 60)]
# In the trial drawing n3 goes below n2 (at x 75 of the content); beside n1 below n0 there is room for it.
_SHIFTED = [node("n0", 60, 30), node("n1", 10, 10), node("n2", 30, 30), node("n3", 30, 30), node("n4", 10, 60)]
# Under SIMPLE packing the last child only just fits into the first row: whether it stays there turns
# on the last digits of the block positions.
_JUST_FITS = graph([node(f"n{i}", w, h) for i, (w, h) in enumerate([(40, 35), (35, 35), (55, 38), (11, 18), (10, 38),
                                                                   (23, 47), (33, 46), (37, 52), (40, 22)])],
                   algorithm="rectpacking", aspectRatio=27.04,
                   **{"spacing.nodeNode": 49.234, "rectpacking.packing.strategy": "SIMPLE"})


def _row_count(laid_out):
    return len({child["y"] for child in laid_out["children"]})


def _kept_in_row_only_with_it(laid_out):
    assert (_row_count(laid_out), _row_count(lay_out(_JUST_FITS))) == (1, 2)


_SNAP_CHAIN = graph([node("a", 29, 60), node("b", 16, 19), node("c", 78, 22), node("d", 56, 17)],
                    [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d")], algorithm="zevizu")


def _snapped_onto_child(laid_out):
    c, d = find(laid_out, "c"), find(laid_out, "d")
    assert (c["y"], d["y"]) == (181.5, 181.5)
    assert c["layoutOptions"][PREFIX + "zevizu.treeLevel"] == "3"


def _some_null_point(ident):
    def check(laid_out):
        sections = find(laid_out, ident)["sections"]
        points = [p for s in sections for p in [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]]
        assert any(p["x"] is None or p["y"] is None for p in points), points
    return check


def _wider_than(ident, width):
    def check(laid_out):
        assert find(laid_out, ident)["width"] > width, find(laid_out, ident)["width"]
    return check


def _input_offsets_kept(*pairs):
    """A check that each pair of nodes keeps the offset between their input corners."""
    def check(laid_out):
        for a, b, dx, dy in pairs:
            p, q = find(laid_out, a), find(laid_out, b)
            assert abs(q["x"] - p["x"] - dx) < 1e-9 and abs(q["y"] - p["y"] - dy) < 1e-9, (a, b)
    return check


def _arc_centred_on(root, first, last, angle):
    """A check that the arc from `first` round (clockwise on screen) to `last` is centred on `angle`."""
    def check(laid_out):
        a, b = _angle(laid_out, root, first), _angle(laid_out, root, last)
        middle = a + ((b - a) % (2 * math.pi)) / 2
        assert abs((middle - angle + math.pi) % (2 * math.pi) - math.pi) < 1e-6, middle
    return check


def _narrow_arc_ends_at(root, first, last, angle):
    """A check that the arc from `first` round to `last` spans under half a circle and that its
    middle lies at `angle` + pi minus its width."""
    def check(laid_out):
        a, b = _angle(laid_out, root, first), _angle(laid_out, root, last)
        width = (b - a) % (2 * math.pi)
        assert width < math.pi, width
        middle = a + width / 2
        assert abs((middle - (angle + math.pi - width) + math.pi) % (2 * math.pi) - math.pi) < 1e-6, middle
    return check


def _turned_from_straight_below(root, ident):
    def check(laid_out):
        assert abs(_angle(laid_out, root, ident) - math.pi / 2) > math.radians(0.5)
    return check


_CENTRED = [node("a", 30, 60, x=20, y=80), node("b", 20, 50, x=140, y=150), node("c", 50, 30, x=30, y=150)]


# b is 200 x 200 in the input but 34 x 34 once its content is laid out: by the input box a lies
# nearer the root's corner, by the laid-out one b.
_GROWN = graph([node("a", 20, 20, x=80, y=40), node("b", 200, 200, x=0, y=0, children=[node("c", 10, 10)]),
                node("d", 20, 20, x=100, y=0)], algorithm="vovavCompaction")


def _rooted_at(root, other):
    """A check that the layout equals the one rooted (FIXED) at root, and differs from the one at other."""
    def places(preferred):
        fixed = dict(_GROWN, layoutOptions={**_GROWN["layoutOptions"],
                                            PREFIX + "processingOrder.rootSelection": "FIXED",
                                            PREFIX + "processingOrder.preferredRoot": preferred})
        return [(c["x"], c["y"]) for c in lay_out(fixed)["children"]]

    def check(laid_out):
        got = [(c["x"], c["y"]) for c in laid_out["children"]]
        assert got == places(root) and got != places(other), got
    return check


_RECTS = [node("a", 40, 30), node("b", 20, 50), node("c", 30, 20), node("d", 60, 10), node("e", 25, 25)]
# Five overlapping children that vovavOverlap separates differently with and without the sweep.
_SCANNED = [node("a", 20, 30, x=15, y=50), node("b", 20, 30, x=20, y=0), node("c", 30, 20, x=10, y=50),
            node("d", 40, 30, x=5, y=55), node("e", 30, 30, x=40, y=50)]
_OVERLAPPING = [node("a", 40, 30, x=0, y=0), node("b", 30, 30, x=20, y=10), node("c", 30, 20, x=100, y=80)]
_FORCE = "org.vedidiz.ruv.force."
_STRESS = "org.vedidiz.ruv.stress."
_TWO_PAIRS_EADES = graph([node(f"n{i}") for i in range(4)], [edge("e", "n0", "n1"), edge("f", "n2", "n3")],
                         algorithm="force", **{"force.model": "EADES"})
_RADIAL = "org.vedidiz.ruv.radial."
_RECT = "org.vedidiz.ruv.rectpacking."
# Four children that rectangle packing hands to the box algorithm under trybox.
_HANDED_OVER = [node("a", 40, 30), node("b", 20, 25), node("c", 30, 20), node("d", 50, 10)]
_TREE = "org.vedidiz.ruv.zevizu."
# n0's bottom ports q1, q2, q3 at x 5, 40, 20 lead to n1, n2, n3; last, a right port to n4.
_SOUTH_PORTS = graph(
    [node("n0", 60, 60, ports=[{"id": f"q{i}", "width": 4, "height": 4, "x": x, "y": 60,
                                "layoutOptions": {PREFIX + "port.side": side}}
                               for i, x, side in ((1, 5, "SOUTH"), (2, 40, "SOUTH"), (3, 20, "SOUTH"),
                                                  (4, 60, "EAST"))])]
    + [node(f"n{i}") for i in range(1, 5)], [edge(f"e{i}", f"q{i}", f"n{i}") for i in range(1, 5)], algorithm="zevizu")


# Top ports q1 (index 1), q2 (no index) and q3 (index 0) from left to right: each pair is ordered by
# itself (q1 before q2 and q2 before q3 by place, q3 before q1 by index), and q1 comes out first.
_MIXED_INDEX = graph(
    [node("n0", 100, 20, ports=[{"id": f"q{i}", "width": 4, "height": 4, "x": x, "y": -4,
                                 "layoutOptions": {PREFIX + "port.side": "NORTH", **index}}
                                for i, x, index in ((1, 0, {PREFIX + "port.index": 1}), (2, 40, {}),
                                                    (3, 80, {PREFIX + "port.index": 0}))])]
    + [node(f"n{i}") for i in range(1, 5)],
    [edge(f"e{i}", f"q{i}", f"n{i}") for i in range(1, 4)] + [edge("e4", "n0", "n4")], algorithm="zevizu")

# n0's top ports are given right to left (q1 at x 80, q3 at x 0), but n0's content is laid out by
# the layered algorithm, which places them anew, q1 leftmost.
_NESTED_PORTS = graph(
    [node("n0", 100, 40, children=[node("k1"), node("k2")],
          ports=[{"id": f"q{i}", "width": 4, "height": 4, "x": x, "y": -4,
                  "layoutOptions": {PREFIX + "port.side": "NORTH"}} for i, x in ((1, 80), (2, 40), (3, 0))])]
    + [node(f"n{i}") for i in range(1, 5)],
    [edge(f"e{i}", f"q{i}", f"n{i}") for i in range(1, 4)] + [edge("e4", "n0", "n4")], algorithm="zevizu")

def _port_child_off_circle(laid_out):
    # d hangs from the root itself and lies on the first circle; c, reached from the root's port, is
    # left with its corner on the root's centre.
    root, c = find(laid_out, "r"), find(laid_out, "c")
    assert abs(_centre_distance(laid_out, "d", "r") - 100) < 1e-6
    assert (c["x"], c["y"]) == (root["x"] + root["width"] / 2, root["y"] + root["height"] / 2)


def _three_subtrees():
    """n0 -> a (three leaves), b (two leaves), c: the widest gap between the children lies between a and b."""
    leaves = {"a": ["a1", "a2", "a3"], "b": ["b1", "b2"]}
    nodes = [node(i) for i in ["n0", "a", "b", "c"] + leaves["a"] + leaves["b"]]
    edges = [edge(f"e{i}", "n0", i) for i in "abc"] + [edge(f"e{l}", p, l) for p in leaves for l in leaves[p]]
    return graph(nodes, edges, algorithm="radial")


def _leaving_piece_last(laid_out):
    pieces = find(laid_out, "p")["layoutOptions"][PREFIX + "ridiv.debug.ridivPolys"][1:-1].split(", ")
    assert [piece.count("X") for piece in pieces] == [85, 80, 100]  # the square piece, whose edge leaves, last


def _later_rotated_level(write):
    """p's radial root r has an edge with a given route (angle atan2(30, 10)) to q, whose radial
    content is laid out after p's and turned by its targetAngle."""
    p = _on(node("p", children=[node("r"), node("x")], edges=[edge("e", "r", "x")]),
            algorithm="radial", **{"radial.rotation.outgoingEdgeAngles": write})
    q = _on(node("q", children=[node("q1"), node("q2"), node("q3")],
                 edges=[edge("f1", "q1", "q2"), edge("f2", "q1", "q3")]), algorithm="radial", **{"radial.rotate": True})
    route = [{"id": "s", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 10, "y": 30}}]
    return graph([p, q], [edge("c", "r", "q", sections=route)])


def _turned_like(unwritten):
    """q carries the written angle, and its content stands otherwise than without it."""
    def check(laid_out):
        key = PREFIX + "radial.rotation.targetAngle"
        assert float(find(laid_out, "q")["layoutOptions"][key]) == math.atan2(30, 10)
        spots = lambda g: [(find(g, i)["x"], find(g, i)["y"]) for i in ("q1", "q2", "q3")]
        assert spots(laid_out) != spots(lay_out(unwritten))
    return check


def _angle_only_on(written, skipped):
    """The target of `written` carries an edge angle, that of `skipped` none."""
    key = PREFIX + "radial.rotation.targetAngle"

    def check(laid_out):
        assert key in find(laid_out, written).get("layoutOptions", {})
        assert key not in find(laid_out, skipped).get("layoutOptions", {})
    return check


def _no_priorities(laid_out):
    assert all(PREFIX + "priority" not in c.get("layoutOptions", {}) for c in laid_out["children"])


def _share_per_edge(laid_out):
    """r's edges to A, B, B and C give four quarter-circle shares; A, B and C sit in the 1st, 3rd and 4th."""
    assert [round(math.degrees(_angle(laid_out, "r", i)) % 360, 6) for i in "ABC"] == [45, 225, 315]


# Three children, the first marked to start a new row: the packing starts with an empty one.
_NEW_FIRST_ROW = graph([node("a", layoutOptions={_RECT + "inNewRow": True}), node("b"), node("c")],
                       algorithm="rectpacking")


def _writes_empty_block(laid_out):
    """Laying out _NEW_FIRST_ROW again writes the empty block line to the process's standard error."""
    saved = os.dup(2)
    with tempfile.TemporaryFile() as caught:
        os.dup2(caught.fileno(), 2)
        try:
            lay_out(_NEW_FIRST_ROW)
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        caught.seek(0)
        assert "There should not be an empty block. Empty blocks are directly removed." in caught.read().decode()



def _starts_row_lower(laid_out):
    """The first child of _NEW_FIRST_ROW sits one node spacing (40) below the padding (15)."""
    assert find(laid_out, "a")["y"] == 15 + 40, find(laid_out, "a")["y"]

CASES = [
    # force
    Case(_FORCE + "model", "a stored seed of 0 draws the seed from the clock", chain(4, algorithm="force"),
         {"randomSeed": 0}, differs={"randomSeed": 0}),
    Case(_FORCE + "iterations", "FRUCHTERMAN_REINGOLD with 1 iteration moves nothing, as temperature 0",
         chain(4, algorithm="force"), {"force.iterations": 1}, same={"force.temperature": 0}),
    Case(_FORCE + "iterations", "EADES with 0 iterations leaves the random start positions",
         chain(4, algorithm="force"), {"force.model": "EADES", "force.iterations": 0}, same={"force.temperature": 0}),
    Case(_FORCE + "temperature", "EADES ignores the temperature",
         chain(4, algorithm="force", **{"force.model": "EADES"}),
         {"force.temperature": 5}, same={}),
    Case(_FORCE + "temperature", "infinity leaves null coordinates without an error", chain(4, algorithm="force"),
         {"force.temperature": "Infinity"}, check=_all_null),
    Case(_FORCE + "temperature", "a value whose cooling step rounds to 0 lays out as 0", chain(4, algorithm="force"),
         {"force.temperature": 5e-322}, same={"force.temperature": 0}),
    Case(_FORCE + "repulsion", "FRUCHTERMAN_REINGOLD ignores the repulsion", chain(4, algorithm="force"),
         {"force.repulsion": 50}, same={}),
    Case(_FORCE + "repulsion", "NaN under EADES leaves null coordinates without an error",
         chain(4, algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_all_null),
    Case(_FORCE + "repulsivePower", "k on an edge gives it k bend points",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), **{"force.repulsivePower": 3})], algorithm="force"),
         check=_bend_count("e", 3)),
    Case(_FORCE + "repulsivePower", "on the layout node it adds no bend points",
         graph([node("a"), node("b")], [edge("e", "a", "b")], algorithm="force"), {"force.repulsivePower": 3},
         check=_bend_count("e", 0)),
    Case(_FORCE + "repulsivePower", "an edge from a node's port to the node itself gets no bend points, and no section",
         graph([node("a", ports=[{"id": "a.p", "width": 5, "height": 5,
                                  "layoutOptions": {PREFIX + "port.side": "EAST"}}]), node("b")],
               [_on(edge("e", "a.p", "a"), **{"force.repulsivePower": 3}),
                _on(edge("f", "a", "b"), **{"force.repulsivePower": 3})], algorithm="force"),
         check=unrouted("e")),
    Case(_FORCE + "repulsivePower", "an edge between two ports of one node gets none; one between ports of two nodes does",
         graph([node("a", ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                                 for p, side in (("a.e", "EAST"), ("a.w", "WEST"))]),
                node("b", ports=[{"id": "b.w", "width": 4, "height": 4,
                                  "layoutOptions": {PREFIX + "port.side": "WEST"}}])],
               [_on(edge("loop", "a.e", "a.w"), **{"force.repulsivePower": 2}),
                _on(edge("f", "a.e", "b.w"), **{"force.repulsivePower": 2})], algorithm="force"),
         check=lambda g: unrouted("loop")(g) or _bend_count("f", 2)(g)),
    Case(_FORCE + "repulsivePower", "under stress the edges stay straight",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), **{"force.repulsivePower": 3})], algorithm="stress"),
         check=_bend_count("e", 0)),
    # stress
    Case(_STRESS + "desiredEdgeLength", "0 on the layout node reads as 100", chain(4, algorithm="stress"),
         {"stress.desiredEdgeLength": 0}, same={"stress.desiredEdgeLength": 100}),
    Case(_STRESS + "desiredEdgeLength", "0 on an edge reads as the layout node's value",
         graph([node("n0"), node("n1"), node("n2")],
               [_on(edge("e0", "n0", "n1"), **{"stress.desiredEdgeLength": 0}), edge("e1", "n1", "n2")],
               algorithm="stress", **{"stress.desiredEdgeLength": 40}), check=_stress_lengths),
    Case(_STRESS + "desiredEdgeLength", "-100 on a path of four nodes: edges far from 100 long",
         chain(4, algorithm="stress"), {"stress.desiredEdgeLength": -100},
         check=_stress_negative_lengths),
    Case(_STRESS + "epsilon", "NaN reads as 0.001", chain(4, algorithm="stress"), {"stress.epsilon": "NaN"},
         same={"stress.epsilon": 0.001}),
    Case(_STRESS + "epsilon", "above 1 stops after the first sweep", chain(6, algorithm="stress"),
         {"stress.epsilon": 1.5}, same={"stress.iterationLimit": 0}),
    Case(_STRESS + "epsilon", "minus infinity reads as 0.001", chain(4, algorithm="stress"),
         {"stress.epsilon": "-Infinity"}, same={"stress.epsilon": 0.001}),
    Case(_STRESS + "iterationLimit", "a negative limit runs one sweep, as 0", chain(4, algorithm="stress"),
         {"stress.iterationLimit": -5}, same={"stress.iterationLimit": 0}),
    Case(_STRESS + "dimension", "X keeps the force run's y coordinates", chain(4, algorithm="stress"),
         {"stress.dimension": "X"}, check=_same_y_as_force),
    Case(_STRESS + "fixed", "a fixed node keeps its place in the component, not its input coordinates",
         graph([node("a", x=0, y=0), _on(node("b", x=500, y=0), **{"stress.fixed": True}), node("c", x=500, y=400)],
               [edge("ab", "a", "b"), edge("bc", "b", "c")], algorithm="stress", interactive=True),
         check=_fixed_moved_with_drawing),
    Case(_STRESS + "fixed", "two fixed nodes of a component keep their offset while the others move",
         graph([_on(node("a", x=100, y=0), **{"stress.fixed": True}), node("b", x=110, y=5), node("c", x=105, y=50),
                _on(node("d", x=400, y=0), **{"stress.fixed": True})],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"), edge("bd", "b", "d")],
               algorithm="stress", interactive=True),
         check=_fixed_pair_offset),
    Case(_STRESS + "fixed", "without interactive the fixed nodes stay where the force run of the seed put them",
         graph([_on(node(i), **{"stress.fixed": True}) for i in "abcd"],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d")]),
         {"algorithm": "stress", "randomSeed": 5}, check=_where_force_put),
    Case(_STRESS + "fixed", "interactive read on the nested layout node, not the root, under INCLUDE_CHILDREN",
         graph([_on(node("N", children=[
                    _on(node("a", x=100, y=0), **{"stress.fixed": True}), node("b", x=110, y=5), node("c", x=105, y=50),
                    _on(node("d", x=400, y=0), **{"stress.fixed": True})],
                    edges=[edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"), edge("bd", "b", "d")]),
                    algorithm="stress", interactive=True), node("m")], [edge("Nm", "N", "m")],
               hierarchyHandling="INCLUDE_CHILDREN"),
         check=_fixed_pair_offset),
    # radial
    Case(_RADIAL + "radius", "NaN fails", _star(5, algorithm="radial"), {"radial.radius": "NaN"},
         error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "radius", "a finite radius of -1e308 fails a chain of three", chain(3, algorithm="radial"),
         {"radial.radius": -1e308}, error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "radius", "0 takes the largest node diagonal", _star(5, algorithm="radial"),
         same={"radial.radius": math.hypot(30, 20)}),
    Case(_RADIAL + "radius", "a child reached only through an edge from a port is left off the circles",
         graph([node("r", ports=[{"id": "rp", "width": 4, "height": 4,
                                  "layoutOptions": {PREFIX + "port.side": "EAST"}}]), node("c"), node("d")],
               [edge("ed", "r", "d"), edge("ec", "rp", "c")], algorithm="radial"),
         {"radial.radius": 100}, check=_port_child_off_circle),
    Case(_RADIAL + "radius", "0 takes the largest diagonal among the descendants, a grandchild's too",
         graph([node("n0"), node("n1", children=[node("g", 100, 100)], layoutOptions={PREFIX + "noLayout": True}),
                node("n2")], [edge("e1", "n0", "n1"), edge("e2", "n0", "n2")], algorithm="radial"),
         same={"radial.radius": math.hypot(100, 100)}),
    Case(_RADIAL + "compactionStepSize", "0 moves nothing under a compactor",
         _star(5, algorithm="radial", **{"radial.radius": 200}),
         {"radial.compactor": "WEDGE_COMPACTION", "radial.compactionStepSize": 0}, same={}),
    Case(_RADIAL + "compactionStepSize", "a step as large as the level's distance from the root leaves it there",
         _star(5, algorithm="radial", **{"radial.radius": 200}),
         {"radial.compactor": "RADIAL_COMPACTION", "radial.compactionStepSize": 200}, same={}),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION pulls a wide radius in",
         _star(5, algorithm="radial", **{"radial.radius": 200}), {"radial.compactor": "WEDGE_COMPACTION"}, differs={}),
    Case(_RADIAL + "compactor", "RADIAL_COMPACTION stops a level after 1,048,576 steps",
         _star(3, algorithm="radial", **{"radial.radius": 1e7}), {"radial.compactor": "RADIAL_COMPACTION"},
         check=_moved_by_steps(1 << 20)),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION stops a level after 1,048,576 steps in each of two passes",
         _star(3, algorithm="radial", **{"radial.radius": 1e7}), {"radial.compactor": "WEDGE_COMPACTION"},
         check=_moved_by_steps(2 << 20)),
    Case(_RADIAL + "rotation.targetAngle", "ignored without rotate", _star(5, algorithm="radial"),
         {"radial.rotation.targetAngle": 1.0}, same={}),
    Case(_RADIAL + "rotation.targetAngle", "NaN fails with rotate", _star(5, algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": "NaN"},
         error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "rotation.targetAngle", "NaN does not fail a graph without nodes", graph([], algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": "NaN"}, same={"radial.rotate": True}),
    Case(_RADIAL + "rotation.targetAngle", "a positive angle turns clockwise on the screen",
         _star(3, algorithm="radial"), {"radial.rotate": True, "radial.rotation.targetAngle": math.pi / 2},
         check=_child_left_of_root),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE writes the order ids below the root", _star(5, algorithm="radial"),
         {"radial.sorter": "POLAR_COORDINATE"}, check=_order_ids),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE's written order ids run on across cousins",
         graph([node(i) for i in ("r", "a", "b", "a0", "a1", "b0", "b1")],
               [edge(f"e{t}", t[:-1] or "r", t) for t in ("a", "b", "a0", "a1", "b0", "b1")]),
         {"algorithm": "radial", "radial.sorter": "POLAR_COORDINATE"},
         check=_cousin_order_ids),
    # rectangle packing
    Case(_RECT + "widthApproximation.targetWidth", "TARGET_WIDTH without a target width fails",
         graph(_RECTS, algorithm="rectpacking"), {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH"},
         error="A target width has to be set if the TargetWidthWidthApproximator should be used."),
    Case(_RECT + "widthApproximation.targetWidth", "GREEDY ignores it", graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.widthApproximation.targetWidth": 50}, same={}),
    Case(_RECT + "widthApproximation.targetWidth", "COMPACTION can end wider than the target",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.widthApproximation.targetWidth": 80},
         check=_wider_than_target),
    Case(_RECT + "widthApproximation.strategy", "SIMPLE packing too can end wider than the target width",
         graph([node("a", 30, 20), node("b", 80, 20)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE"}),
         {"rectpacking.widthApproximation.targetWidth": 50}, check=_wider_than("root", 80)),
    Case(_RECT + "widthApproximation.strategy", "the width used is left under the key targetWidth",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.widthApproximation.targetWidth": 50},
         check=_target_width_left),
    Case(_RECT + "widthApproximation.strategy", "a kept further compaction run packs to a width the key does not show",
         graph(_REPACKED, algorithm="rectpacking"), {"rectpacking.packing.compaction.iterations": 2},
         check=_key_keeps_first_width),
    Case(_RECT + "widthApproximation.optimizationGoal", "the trial drawing is measured with the padding",
         _squares(), {"padding": "[top=100,left=0,bottom=100,right=0]"}, check=_padding_turns_goal),
    Case(_RECT + "whiteSpaceElimination.strategy", "an enlarging strategy fails under packing NONE",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.packing.strategy": "NONE", "rectpacking.whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"},
         error="The graph does not contain rows."),
    Case(_RECT + "inNewRow", "marked on the first child, the engine writes an empty block line to standard error",
         _NEW_FIRST_ROW, check=_writes_empty_block),
    Case(_RECT + "inNewRow", "marked on the first child, the drawing starts one node spacing below the padding",
         _NEW_FIRST_ROW, {"spacing.nodeNode": 40}, check=_starts_row_lower),
    Case(_RECT + "packing.compaction.iterations", "0 makes the single run, as 1",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.packing.compaction.iterations": 0}, same={"rectpacking.packing.compaction.iterations": 1}),
    Case(_RECT + "packing.compaction.iterations", "2.0, written with a point, makes the single run, as 1",
         graph(_REPACKED, algorithm="rectpacking"),
         {"rectpacking.packing.compaction.iterations": 2.0}, same={"rectpacking.packing.compaction.iterations": 1}),
    Case(_RECT + "packing.compaction.iterations", "SIMPLE packing ignores it",
         graph(_REPACKED, algorithm="rectpacking"),
         {"rectpacking.packing.strategy": "SIMPLE", "rectpacking.packing.compaction.iterations": 5},
         same={"rectpacking.packing.strategy": "SIMPLE"}),
    Case(_RECT + "desiredPosition", "without interactive the wishes are ignored",
         graph(_RECTS[:4] + [_on(node("e", 25, 25), **{"rectpacking.desiredPosition": 0})], algorithm="rectpacking"),
         check=_input_order),
    Case(_RECT + "desiredPosition", "with interactive the child list takes the wished order",
         graph(_RECTS[:4] + [_on(node("e", 25, 25), **{"rectpacking.desiredPosition": 0})], algorithm="rectpacking"),
         {"interactive": True}, check=_interactive_order),
    Case("org.vedidiz.ruv.interactive", "rectangle packing: a trybox hand-over ignores the wishes",
         graph(_HANDED_OVER[:3] + [_on(node("d", 50, 10), **{"rectpacking.desiredPosition": 0})],
               algorithm="rectpacking", **{"rectpacking.trybox": True}),
         {"interactive": True}, same={}),
    Case(_RECT + "currentPosition", "copied into desiredPosition, the written order comes back in a later run",
         graph(_RECTS[:4] + [_on(node("e", 25, 25), **{"rectpacking.desiredPosition": 0})], algorithm="rectpacking"),
         {"interactive": True}, check=_copied_order_kept),
    Case(_RECT + "trybox", "the box hand-over overwrites the priorities",
         graph([node("a", 40, 30), node("b", 20, 30), node("c", 30, 30), node("d", 60, 30)], algorithm="rectpacking"),
         {"rectpacking.trybox": True}, check=_box_priorities),
    Case(_RECT + "trybox", "a middle child as tall as its neighbours and the spacing does not stop the hand-over",
         graph([node("a", 40, 20), node("b", 40, 55), node("c", 40, 20), node("d", 40, 40)], algorithm="rectpacking"),
         {"rectpacking.trybox": True}, check=_box_priorities),
    Case(_RECT + "trybox", "a third child as tall as the two before it and the spacing stops the hand-over",
         graph([node("a", 40, 20), node("b", 40, 20), node("c", 40, 55)], algorithm="rectpacking"),
         {"rectpacking.trybox": True}, same={}),
    Case(_RECT + "trybox", "the box algorithm's packing mode applies on the hand-over",
         graph(_HANDED_OVER, algorithm="rectpacking", **{"rectpacking.trybox": True}),
         {"box.packingMode": "GROUP_MIXED"}, differs={}),
    Case(_RECT + "whiteSpaceElimination.strategy", "no error under packing NONE where trybox hands the level over",
         graph(_HANDED_OVER, algorithm="rectpacking", **{"rectpacking.trybox": True}),
         {"rectpacking.packing.strategy": "NONE", "rectpacking.whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"},
         same={}),
    Case(_RECT + "trybox", "the white space elimination of rectangle packing has no effect on the hand-over",
         graph(_HANDED_OVER, algorithm="rectpacking", **{"rectpacking.trybox": True}),
         {"rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"}, same={}),
    # tree
    Case(_TREE + "treeLevel", "written on every child, a given value overwritten",
         graph([_on(node("n0"), **{"zevizu.treeLevel": 7}), node("n1"), node("n2")],
               [edge("e0", "n0", "n1"), edge("e1", "n1", "n2")], algorithm="zevizu"), check=_tree_levels),
    Case(_TREE + "edgeRoutingMode", "NONE leaves edges without sections", _star(4, algorithm="zevizu"),
         {"zevizu.edgeRoutingMode": "NONE"}, check=_no_sections),
    Case(_TREE + "edgeEndTextureLength", "a negative length bends even a straight edge before the band",
         _star(4, algorithm="zevizu"), {"zevizu.edgeEndTextureLength": -5}, check=_bend_before_band),
    Case(_TREE + "edgeEndTextureLength", "MIDDLE_TO_MIDDLE ignores it",
         _star(4, algorithm="zevizu", **{"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"}),
         {"zevizu.edgeEndTextureLength": 30}, same={}),
    Case(_TREE + "positionConstraint", "a taken slot sends the later wish to the later of two free slots",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": 1}) for i in (1, 2)]
               + [node("n3"), node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n3", "n1", "n2", "n4"])),
    Case(_TREE + "positionConstraint", "2.0, written with a point, is no wish",
         graph([node("n0")] + [_on(node("n1"), **{"zevizu.positionConstraint": 2.0})]
               + [node("n2"), node("n3"), node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n1", "n2", "n3", "n4"])),
    Case(_TREE + "positionConstraint", "ignored under other weightings",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": 3}) for i in (1,)]
               + [node("n2"), node("n3"), node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu"), check=_slots(["n1", "n2", "n3", "n4"])),
    Case(_TREE + "weighting", "MODEL_ORDER: the node's own edges first, then its ports' side by side, not in list order",
         graph([node("n0", ports=[{"id": f"q{i}", "width": 4, "height": 4,
                                   "layoutOptions": {PREFIX + "port.side": side}}
                                  for i, side in ((1, "SOUTH"), (2, "EAST"), (3, "NORTH"))])]
               + [node(f"n{i}") for i in range(1, 5)],
               [edge(f"e{i}", f"q{i}", f"n{i}") for i in (1, 2, 3)] + [edge("e4", "n0", "n4")], algorithm="zevizu"),
         check=_slots(["n4", "n3", "n2", "n1"])),
    Case(_TREE + "weighting", "MODEL_ORDER: the right port, then bottom ports without an index right to left",
         _SOUTH_PORTS, check=_slots(["n4", "n2", "n3", "n1"])),
    Case(_TREE + "weighting", "MODEL_ORDER with omitNodeMicroLayout: ports in the order they are listed",
         _SOUTH_PORTS, {"omitNodeMicroLayout": True}, check=_slots(["n1", "n2", "n3", "n4"])),
    Case(_TREE + "weighting", "MODEL_ORDER: a port without an index between two with one can break their "
         "index order", _MIXED_INDEX, check=_slots(["n4", "n1", "n2", "n3"])),
    Case(_TREE + "weighting", "MODEL_ORDER: on a child whose content the layered algorithm lays out, the ports' "
         "given places do not count", _NESTED_PORTS, check=_slots(["n4", "n1", "n2", "n3"])),
    Case(_TREE + "weighting", "DESCENDANTS: leaves at ports come in the reverse of their MODEL_ORDER order, not of "
         "the edge list", graph([node("n0", ports=[{"id": f"q{i}", "width": 4, "height": 4,
                                                  "layoutOptions": {PREFIX + "port.side": side}}
                                                 for i, side in ((1, "SOUTH"), (2, "EAST"), (3, "NORTH"))])]
                                + [node(f"n{i}") for i in range(1, 5)],
                                [edge(f"e{i}", f"q{i}", f"n{i}") for i in (1, 2, 3)] + [edge("e4", "n0", "n4")],
                                algorithm="zevizu", **{"zevizu.weighting": "DESCENDANTS"}),
         check=_slots(["n1", "n2", "n3", "n4"])),
    Case(_TREE + "weighting", "DESCENDANTS: children of equal size come in reverse input order",
         graph([node(f"n{i}") for i in range(6)], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)]
               + [edge("e5", "n2", "n5")], algorithm="zevizu", **{"zevizu.weighting": "DESCENDANTS"}),
         check=_slots(["n2", "n4", "n3", "n1"])),
    Case(_TREE + "weighting", "FAN: equal widths in reverse input order, the larger subtree x not first",
         graph([node(i) for i in ("n0", "x", "x1", "x2", "y", "y1")],
               [edge("a", "n0", "x"), edge("b", "x", "x1"), edge("c", "x1", "x2"), edge("d", "n0", "y"),
                edge("e", "y", "y1")], algorithm="zevizu", direction="RIGHT", **{"zevizu.weighting": "FAN"}),
         check=_above("y", "x")),
    *[Case(_TREE + "weighting", f"{weighting}: a chain of three below x against two leaves below y puts {first} first",
           graph([node(i) for i in ("n0", "x", "x1", "x2", "x3", "y", "y1", "y2")],
                 [edge("a", "n0", "x"), edge("b", "x", "x1"), edge("c", "x1", "x2"), edge("d", "x2", "x3"),
                  edge("e", "n0", "y"), edge("f", "y", "y1"), edge("g", "y", "y2")],
                 algorithm="zevizu", direction="RIGHT", **{"zevizu.weighting": weighting}),
           check=_above(first, "y" if first == "x" else "x"))
      for weighting, first in (("DESCENDANTS", "x"), ("FAN", "y"))],
    Case(_RADIAL + "radius", "a node of depth 2 is centred at twice the value from the root",
         chain(3, algorithm="radial", **{"radial.radius": 100}), check=_centre_distance_within("n0", "n2", 199.9, 200.1)),
    Case(_TREE + "searchOrder", "DFS takes a top port's edge before a right port's listed earlier", graph(
        [node("a", ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                          for p, side in (("pb", "EAST"), ("pc", "NORTH"))]), node("b"), node("c")],
        [edge("ab", "pb", "b"), edge("bc", "b", "c"), edge("ac", "pc", "c")], algorithm="zevizu"),
        check=_levels(a=0, b=1, c=1)),
    Case(_TREE + "searchOrder", "DFS takes the ports of one side by their port.index", graph(
        [node("a", ports=[{"id": p, "width": 4, "height": 4,
                           "layoutOptions": {PREFIX + "port.side": "NORTH", PREFIX + "port.index": i}}
                          for p, i in (("pb", 1), ("pc", 0))]), node("b"), node("c")],
        [edge("ab", "pb", "b"), edge("bc", "b", "c"), edge("ac", "pc", "c")], algorithm="zevizu"),
        check=_levels(a=0, b=1, c=1)),
    Case(_TREE + "searchOrder", "BFS hangs c beside b", graph(
        [node("a"), node("b"), node("c")], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")],
        algorithm="zevizu"), {"zevizu.searchOrder": "BFS"}, check=_bfs),
    # top-down packing
    Case("org.vedidiz.ruv.topdownpacking.nodeArrangement.strategy", "a short last row is widened",
         graph([node(f"n{i}") for i in range(3)], algorithm="topdownpacking"), check=_three_cells),
    Case("org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy", "a larger node stretches every child",
         dict(graph([node(f"n{i}") for i in range(3)], algorithm="topdownpacking"), width=1000, height=1000),
         check=_stretched),
    Case("org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy", "a node that stays 0 wide is not filled",
         dict(graph([node("n0")], algorithm="topdownpacking", padding="[top=0,left=0,bottom=0,right=0]",
                    **{"topdown.hierarchicalNodeWidth": 0}), width=0, height=1000),
         check=_unfilled),
    Case("org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy",
         "a packed child given a larger cell afterwards is not filled again",
         graph([dict(node("a"), layoutOptions={PREFIX + "algorithm": "topdownpacking"},
                     children=[node(f"c{i}") for i in range(3)]), node("b")], algorithm="topdownpacking",
               **{"topdown.hierarchicalNodeWidth": 600}), check=_not_refilled),
    # VOVaV
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "any value fails", graph(_OVERLAPPING, algorithm="vovavOverlap"),
         {"underlyingLayoutAlgorithm": "layered"},
         error="org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine"),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "the empty text is dropped and does not fail",
         graph(_OVERLAPPING, algorithm="vovavCompaction"), {"underlyingLayoutAlgorithm": ""}, check=_laid_out),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "the text null is no value and does not fail",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"underlyingLayoutAlgorithm": "null"}, check=_laid_out),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "a nested node that VOVaV lays out fails the whole layout",
         graph([dict(node("k"), layoutOptions={PREFIX + "algorithm": "vovavCompaction",
                                               PREFIX + "underlyingLayoutAlgorithm": "layered"},
                     children=_OVERLAPPING), node("z")]),
         error="org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine"),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "another algorithm ignores it",
         graph(_OVERLAPPING, algorithm="ridiv"), {"underlyingLayoutAlgorithm": "layered"}, same={}),
    Case("org.vedidiz.ruv.structure.structureExtractionStrategy", "vovavCompaction lays out the same with it",
         graph(_OVERLAPPING, algorithm="vovavCompaction"),
         {"structure.structureExtractionStrategy": "DELAUNAY_TRIANGULATION"}, same={}),
    Case("org.vedidiz.ruv.structure.structureExtractionStrategy", "vovavOverlap lays out the same with it",
         graph(_OVERLAPPING, algorithm="vovavOverlap"),
         {"structure.structureExtractionStrategy": "DELAUNAY_TRIANGULATION"}, same={}),
    Case("org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "vovavOverlap stores its own settings",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"processingOrder.spanningTreeCostFunction": "CENTER_DISTANCE"},
         check=_overlap_settings),
    Case("org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "vovavOverlap ignores a given cost",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"processingOrder.spanningTreeCostFunction": "CENTER_DISTANCE"},
         same={}),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "0 keeps the input arrangement",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"overlapRemoval.maxIterations": 0}, check=_input_arrangement),
    *[Case("org.vedidiz.ruv.overlapRemoval.maxIterations", f"{value} is no 32-bit whole number and acts as the default",
           graph(_OVERLAPPING, algorithm="vovavOverlap"), {"overlapRemoval.maxIterations": value}, same={})
      for value in (-1.0, -2.5, -3000000000)],
    Case("org.vedidiz.ruv.compaction.orthogonal", "vovavOverlap ignores it",
         graph(_OVERLAPPING, algorithm="vovavOverlap"),
         {"compaction.orthogonal": True}, same={}),
    Case("org.vedidiz.ruv.compaction.orthogonal", "vovavCompaction moves along one axis",
         graph(_OVERLAPPING, algorithm="vovavCompaction"), {"compaction.orthogonal": True}, differs={}),
    # RidIv
    Case("org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm", "any value fails",
         graph([node("a"), node("b", x=100)], algorithm="ridiv"),
         {"ridiv.componentCompaction.componentLayoutAlgorithm": "layered"},
         error="org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm is not supported by this engine"),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm", "the text null counts as none",
         graph([node("a"), node("b", x=100)], algorithm="ridiv"),
         {"ridiv.componentCompaction.componentLayoutAlgorithm": "null"}, same={}),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "an unknown value packs as POLYOMINO",
         graph([node("a"), node("b", x=100, y=50), node("c", x=300, width=50, height=80)], [edge("ab", "a", "b")],
               algorithm="ridiv"),
         {"ridiv.componentCompaction.strategy": "FOO"}, same={"ridiv.componentCompaction.strategy": "POLYOMINO"}),
    Case("org.vedidiz.ruv.ridiv.debug.ridivPolys", "written after the run, replacing a given value",
         graph([node("a"), node("b", x=50), node("c", y=100), node("d", x=300, y=300)], [edge("ab", "a", "b")],
               algorithm="ridiv"), {"ridiv.debug.ridivPolys": "mine", "ridiv.debug.ridivGraph": "mine"},
         check=_ridiv_debug),
    Case(_RECT + "desiredPosition", "-1 goes behind the children without a wish; equal wishes at the end reverse",
         graph([_on(node(i, 30, 20), **{"rectpacking.desiredPosition": w}) for i, w in (("a", 9), ("b", 9), ("c", -1))]
               + [node("d", 30, 20), node("e", 30, 20)], algorithm="rectpacking"),
         {"interactive": True}, check=_wished_order),
    Case(_RECT + "desiredPosition", "equal wishes within the list keep their given order",
         graph([_on(node(i, 30, 20), **{"rectpacking.desiredPosition": 1}) for i in "ab"]
               + [node(i, 30, 20) for i in "cde"], algorithm="rectpacking"),
         {"interactive": True}, check=_child_order("c", "a", "b", "d", "e")),
    Case(_RECT + "desiredPosition", "three equal wishes past the end come out neither in order nor reversed",
         graph([_on(node(i, 30, 20), **{"rectpacking.desiredPosition": 3}) for i in "abx"]
               + [node(i, 30, 20) for i in "cd"], algorithm="rectpacking"),
         {"interactive": True}, check=_child_order("c", "d", "x", "a", "b")),
    Case(_TREE + "positionConstraint", "a wish for a free slot can lose it to an earlier conflict",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": w}) for i, w in ((1, 1), (2, 1), (3, 2))]
               + [node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n4", "n1", "n2", "n3"])),
    Case(_RADIAL + "wedgeCriteria", "NODE_SIZE weighs a leaf by its diagonal: a 400x100 leaf against three 30x20 "
         "grandchildren leaves them about 24.9 degrees apart",
         graph([node("r"), node("a"), node("b", 400, 100)] + [node(f"a{i}") for i in range(3)],
               [edge("ra", "r", "a"), edge("rb", "r", "b")] + [edge(f"x{i}", "a", f"a{i}") for i in range(3)],
               algorithm="radial"),
         check=_grandchild_spread(24.94)),
    Case(_RADIAL + "wedgeCriteria", "NODE_SIZE puts the children of a large only child across the root",
         graph([node("n0"), node("n1", 300, 300), node("a"), node("b")],
               [edge("e1", "n0", "n1"), edge("x", "n1", "a"), edge("y", "n1", "b")], algorithm="radial"),
         check=_far_side_of_root),
    Case(_RADIAL + "wedgeCriteria", "NODE_SIZE sums the children's weights below every level: "
         "a child with three 30x20 leaves below it outweighs one with one leaf three to one",
         graph([node(n) for n in ("r", "A", "B", "a1", "g1", "g2", "g3", "b1")],
               [edge("rA", "r", "A"), edge("rB", "r", "B"), edge("Aa", "A", "a1"), edge("Bb", "B", "b1")]
               + [edge(f"x{i}", "a1", f"g{i}") for i in (1, 2, 3)], algorithm="radial"),
         check=_weighed_by_grandchildren),
    Case(_FORCE + "temperature", "infinity under stress puts the nodes of a component on one point",
         chain(4, algorithm="stress"), {"force.temperature": "Infinity"}, check=_one_point),
    Case(_FORCE + "temperature", "stress's preliminary force run reads it: 0 changes where stress ends",
         chain(4, algorithm="stress"), {"force.temperature": 0}, differs={}),
    Case(_FORCE + "repulsion", "NaN under stress puts the nodes of a component on one point",
         chain(4, algorithm="stress", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_one_point),
    Case(_FORCE + "model", "EADES keeps the spacing between the circles round two joined boxes",
         chain(2, 30, 40, algorithm="force"), {"force.model": "EADES", "spacing.nodeNode": 30}, check=_eades_rest),
    Case(_FORCE + "model", "EADES: a negative spacing gives the rest length of 80",
         chain(2, 30, 40, algorithm="force"), {"force.model": "EADES", "spacing.nodeNode": -5},
         same={"force.model": "EADES", "spacing.nodeNode": 80}),
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD: a negative spacing pushes a joined pair apart",
         # 64 apart with the default spacing, 155 with -80.
         chain(2, algorithm="force", randomSeed=1), {"spacing.nodeNode": -80},
         check=_centre_distance_within("n0", "n1", 120, 1e9)),
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD weighs the pull by the edges' priority",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), priority=2)], algorithm="force"),
         {"force.temperature": 0.05, "force.iterations": 3000}, check=_fr_pull_by_priority),
    Case(_FORCE + "model", "force routes no self loop: it comes back without sections",
         graph([node("a"), node("b")], [edge("s", "a", "a"), edge("e", "a", "b")], algorithm="force"),
         check=unrouted("s")),
    Case(_FORCE + "model", "stress keeps the route the input gave a self loop",
         graph([node("a"), node("b")], [edge("s", "a", "a", sections=[{"id": "s0", "startPoint": {"x": 0, "y": 0},
                                                                        "endPoint": {"x": 5, "y": 5}}]),
                                        edge("e", "a", "b")], algorithm="stress"),
         check=lambda laid_out: _route_kept(laid_out, "s")),
    Case(_FORCE + "model", "force routes no edge into a nested node's content",
         graph([node("a"), node("b"), {"id": "c", "width": 60, "height": 60, "children": [node("x")]}],
               [edge("e", "a", "b"), edge("ex", "a", "x")], algorithm="force"),
         check=unrouted("ex")),
    Case(_FORCE + "temperature", "a huge finite value leaves null coordinates", chain(10, algorithm="force"),
         {"force.temperature": 1e304}, check=_all_null),
    Case(_FORCE + "repulsivePower", "EADES can carry the bend points far off the line, FRUCHTERMAN_REINGOLD hardly",
         _parallel_bends("EADES"), check=_eades_bends_off_line),
    Case(_STRESS + "epsilon", "0 still sweeps a path after 1000 sweeps", chain(4, algorithm="stress"),
         {"stress.epsilon": 0, "stress.iterationLimit": 2000},
         differs={"stress.epsilon": 0, "stress.iterationLimit": 1000}),
    Case(_RADIAL + "radius", "a finite radius whose circles overflow fails", chain(3, algorithm="radial"),
         {"radial.radius": 1e308}, error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "radius", "a radius whose circle fits fails when the drawing's width overflows",
         _star(3, algorithm="radial"), {"radial.radius": 1e308},
         error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "radius", "three children at the same radius keep the drawing in range",
         _star(4, algorithm="radial"), {"radial.radius": 1e308}, check=_all_numbers),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "false changes what vovavOverlap does with these children",
         graph(_SCANNED, algorithm="vovavOverlap"), {"overlapRemoval.runScanline": False}, differs={}),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "vovavCompaction ignores it",
         graph(_SCANNED, algorithm="vovavCompaction"), {"overlapRemoval.maxIterations": 0}, same={}),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "vovavCompaction ignores it",
         graph(_SCANNED, algorithm="vovavCompaction"), {"overlapRemoval.runScanline": False}, same={}),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "true also stops after maxIterations rounds, overlaps left",
         graph([node(f"n{i}", 100, 100, x=i % 2 * 10, y=i // 2 * 7) for i in range(4)], algorithm="vovavOverlap"),
         {"overlapRemoval.runScanline": True, "overlapRemoval.maxIterations": 1},
         check=_some_overlap),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "1449 children overlapping on a diagonal are too many pairs",
         _overlap_diagonal(1449), {"overlapRemoval.maxIterations": 1},
         error="more than 1048576 pairs of children overlap; overlap removal does not take that many"),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "1800 children that all overlap, in shuffled order, are not",
         _overlap_shuffled(1800), {"overlapRemoval.maxIterations": 1}, check=_all_numbers),
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD can run one more iteration, at -T/N", _fr_pair(5, 1.0),
         check=_one_more_iteration),
    Case(_FORCE + "model", "stress with interactive does not run the force layout",
         chain(4, algorithm="stress", interactive=True), {"force.iterations": 3, "force.model": "EADES"}, same={}),
    Case(_FORCE + "iterations", "one FRUCHTERMAN_REINGOLD iteration separates two nodes on one spot, temperature 0 not",
         graph([node("a", x=100, y=100), node("b", x=100, y=100)], [edge("e", "a", "b")], algorithm="force",
               interactive=True), {"force.iterations": 1}, differs={"force.temperature": 0}),
    Case(_FORCE + "iterations", "with interactive a resized node keeps its input corner, not its centre",
         graph([_on(node("a", labels=[{"text": "x", "width": 50, "height": 10}]), **_LABELLED), node("b", x=200, y=0)],
               [edge("e", "a", "b")], algorithm="force", interactive=True,
               **{"force.model": "EADES", "force.iterations": 0}), check=_input_corners_kept),
    Case(_FORCE + "temperature", "without an iteration the edge labels stay where the input positions put them",
         graph([node("a"), node("b", x=1000, y=0)],
               [edge("e", "a", "b", labels=[{"text": "l", "width": 10, "height": 6}])], algorithm="force"),
         {"force.temperature": 0}, check=_label_left_behind),
    Case(_FORCE + "iterations", "EADES without an iteration leaves the edge labels where the input positions put them",
         graph([node("a"), node("b", x=1000, y=0)],
               [edge("e", "a", "b", labels=[{"text": "l", "width": 10, "height": 6}])], algorithm="force"),
         {"force.model": "EADES", "force.iterations": 0}, check=_label_left_behind),
    Case(_FORCE + "temperature", "infinity: a node alone in its component keeps its coordinates",
         graph([node("a"), node("b"), node("c")], [edge("e", "a", "b")], algorithm="force"),
         {"force.temperature": "Infinity"}, check=_alone_keeps_coordinates),
    Case(_FORCE + "repulsion", "NaN: two nodes joined by an edge do not push and keep their coordinates",
         chain(2, algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_all_numbers),
    Case(_FORCE + "repulsivePower", "a self loop gets no bend points, and no section at all",
         graph([node("a"), node("b")], [_on(edge("s", "a", "a"), **{"force.repulsivePower": 3}), edge("e", "a", "b")],
               algorithm="force"), check=unrouted("s")),
    Case(_STRESS + "dimension", "X keeps y within each component, but the components are packed again",
         graph(_STAR_AND_PAIR_NODES, _STAR_AND_PAIR_EDGES, algorithm="stress"), {"stress.dimension": "X"},
         check=_component_moved_on_kept_axis),
    Case(_RADIAL + "radius", "NaN lays out a root without successors", graph([node("a")], algorithm="radial"),
         {"radial.radius": "NaN"}, check=_all_numbers),
    Case(_RADIAL + "radius", "between -2 and 0 the wedges below the first level are narrowed",
         graph([node(i) for i in "abcd"], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("bd", "b", "d")],
               algorithm="radial", **{"radial.wedgeCriteria": "LEAF_NUMBER"}), {"radial.radius": -0.5},
         check=_narrowed_wedges),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "the root's first edge ending at a port: turned by t alone",
         graph([node("r"), node("c0", ports=[{"id": "p", "width": 4, "height": 4,
                                             "layoutOptions": {PREFIX + "port.side": "NORTH"}}]),
                node("c1"), node("c2")],
               [edge("e0", "r", "p"), edge("e1", "r", "c1"), edge("e2", "r", "c2")],
               algorithm="radial", **{"radial.rotate": True, "radial.rotation.targetAngle": 0.5}),
         {"radial.rotation.computeAdditionalWedgeSpace": True}, same={}),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "two opposite leaves can leave the angle undefined",
         graph([node("a", 56, 27), node("b", 9, 58), node("c", 48, 23)], [edge("ab", "a", "b"), edge("ac", "a", "c")],
               algorithm="radial", **{"radial.rotate": True, "radial.rotation.targetAngle": 0.5}),
         {"radial.rotation.computeAdditionalWedgeSpace": True}, same={}),
    Case(_RECT + "widthApproximation.targetWidth", "below the narrowest child COMPACTION can put two side by side",
         graph([node("a", 10, 10), node("b", 10, 75)], algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.widthApproximation.targetWidth": 9},
         check=_side_by_side),
    Case(_RECT + "widthApproximation.targetWidth", "infinity under COMPACTION can stack a child below another",
         graph([node("a", 60, 10), node("b", 30, 10), node("c", 40, 40)], algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
          "rectpacking.widthApproximation.targetWidth": "Infinity"},
         check=_b_below_a),
    Case(_RECT + "whiteSpaceElimination.strategy", "a child with size constraints keeps its size",
         graph([node("b"), _on(node("a", labels=[{"text": "x", "width": 20, "height": 10}]), **_LABELLED),
                node("c", 100, 20)],
               algorithm="rectpacking"), {"rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
         check=_constrained_child_keeps_size),
    Case(_RECT + "whiteSpaceElimination.strategy", "a child with children grows despite its size constraints",
         graph([node("b"), _on(node("a", children=[node("x", 10, 10)]), algorithm="fixed",
                               **{"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(30,20)"}),
                node("c", 100, 20)], algorithm="rectpacking"),
         {"rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"}, check=_wider_than("a", 40)),
    Case(_TREE + "compaction", "growing DOWN a child beside a tall parent can start above the parent's end",
         _TALL_PARENT, check=_child_close_to_tall_parent),
    Case(_TREE + "edgeEndTextureLength", "0 is not NaN: 0 counts a target below its band's start as far",
         graph([node("n0"), node("n1"), node("n2", 30, 10), node("n3")],
               [edge(f"e{i}", "n0", f"n{i}") for i in (1, 2, 3)], algorithm="zevizu"),
         {"zevizu.edgeEndTextureLength": 0}, differs={"zevizu.edgeEndTextureLength": "NaN"}),
    Case(_TREE + "edgeRoutingMode", "a second edge that skips a level does not reach its end nodes",
         graph([node(i) for i in "abc"],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac1", "a", "c"), edge("ac2", "a", "c")],
               algorithm="zevizu"), check=_second_edge_misses_ends),
    Case(_TREE + "searchOrder", "the searches take the nodes in walk order, not child order",
         graph([node(i) for i in "abc"], [edge("cb", "c", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")],
               algorithm="zevizu"), check=_levels(a=1, b=1, c=0)),
    Case(_TREE + "searchOrder", "without separated components the searches take the children in order",
         graph([node(i) for i in "abc"], [edge("cb", "c", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")],
               algorithm="zevizu", separateConnectedComponents=False), check=_levels(a=2, b=0, c=1)),
    Case(_TREE + "searchOrder", "BFS: a tree taken over from an earlier search keeps its depths",
         graph([node(i) for i in "abc"], [edge("ca", "c", "a"), edge("cb", "c", "b"), edge("ab", "a", "b")],
               algorithm="zevizu", **{"zevizu.searchOrder": "BFS"}), check=_levels(a=1, b=2, c=0)),
    Case(_TREE + "searchOrder", "an edge to b and c joins a only to b, its first target",
         graph([node(i) for i in "abc"], [{"id": "h", "sources": ["a"], "targets": ["b", "c"]}], algorithm="zevizu"),
         check=_levels(a=0, b=1, c=0)),
    Case(_TREE + "treeLevel", "two roots of one connected part hang below an added root",
         graph([node(i) for i in "abc"], [edge("ac", "a", "c"), edge("bc", "b", "c")], algorithm="zevizu"),
         check=_levels(a=1, b=1, c=2)),
    Case(_TREE + "positionConstraint", "two roots of one connected part are siblings",
         graph([node("a"), _on(node("b"), **{"zevizu.positionConstraint": 0}), node("c")],
               [edge("ac", "a", "c"), edge("bc", "b", "c")], algorithm="zevizu", direction="RIGHT",
               **{"zevizu.weighting": "CONSTRAINT"}), check=_above("b", "a")),
    Case(_TREE + "positionConstraint", "equal wishes beyond the sibling count come in reverse child order",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": 9}) for i in (1, 2)]
               + [node("n3"), node("n4")],
               [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)], algorithm="zevizu",
               **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n3", "n4", "n2", "n1"])),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "the squarer piece goes first, not the larger one",
         graph([node("a", 10, 80), node("b", 40, 20, x=200)], algorithm="ridiv"), check=_squarer_piece_first),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION does not test a node against its parent: d ends on b",
         graph([node(i) for i in "abcd"], [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("bd", "b", "d")],
               algorithm="radial", **{"radial.radius": 100}), {"radial.compactor": "WEDGE_COMPACTION"},
         check=_on_top_of("d", "b")),
    Case(_RADIAL + "compactor", "RADIAL_COMPACTION can pull a grandchild onto the root",
         graph([node("a", 10, 90), node("b", 10, 90), node("c")], [edge("ab", "a", "b"), edge("bc", "b", "c")],
               algorithm="radial", **{"radial.radius": 200}), {"radial.compactor": "RADIAL_COMPACTION"},
         check=_on_top_of("c", "a")),
    Case(_TREE + "searchOrder", "a self loop is not drawn: it comes back without sections",
         graph([node("a"), node("b")], [edge("ab", "a", "b"), edge("aa", "a", "a")], algorithm="zevizu"),
         check=unrouted("aa")),
    Case(_RECT + "desiredPosition", "ignored where trybox hands the level to the box algorithm",
         graph([node("a", 40, 30), node("b", 20, 30), node("c", 30, 30),
                _on(node("d", 60, 30), **{"rectpacking.desiredPosition": 0})],
               algorithm="rectpacking", interactive=True),
         {"rectpacking.trybox": True}, check=_child_order("a", "b", "c", "d")),
    Case(_TREE + "compaction", "under AVOID_OVERLAP a node missing its band snaps outwards onto its own child",
         _SNAP_CHAIN, {"zevizu.compaction": True}, check=_snapped_onto_child),
    Case(_TREE + "compaction", "under AVOID_OVERLAP g's place 100-120, half in level 1's band 60-110, is not taken",
         graph([node("r"), node("t", 30, 50), node("c"), node("g")],
               [edge("rt", "r", "t"), edge("rc", "r", "c"), edge("cg", "c", "g")], algorithm="zevizu"),
         {"zevizu.compaction": True},
         check=_at("g", 70, 130)),
    Case(_TREE + "compaction", "under MIDDLE_TO_MIDDLE the same node stays in its level",
         _SNAP_CHAIN, {"zevizu.compaction": True, "zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"},
         check=_levels(a=0, b=1, c=2, d=3)),
    Case(_RADIAL + "orderId", "overlap removal takes the root's successors in the order of its edges",
         _radial_id_children(["n1", "n2", "n3", "n4", "n5"]), check=_moved_by_root_edge_order),
    Case(_RADIAL + "rotation.targetAngle", "with wedge space a lone child can end opposite the angle",
         graph([node("n0", 54, 49), node("n1", 44, 48)], [edge("e0", "n0", "n1")], algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": 1.37,
          "radial.rotation.computeAdditionalWedgeSpace": True}, check=_lone_child_opposite),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "one cell size: a large piece has many cells",
         graph([node("a", 200, 200, x=0, y=0)] + [node(i, 10, 10, x=300 + 100 * k, y=0) for k, i in enumerate("bcd")],
               algorithm="ridiv"), check=_cells_per_piece),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "null is dropped and does not fail",
         graph(_OVERLAPPING, algorithm="vovavCompaction"), {"underlyingLayoutAlgorithm": None}, check=_laid_out),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "a number fails", graph(_OVERLAPPING, algorithm="vovavCompaction"),
         {"underlyingLayoutAlgorithm": 5}, error="org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine"),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm", "null is no value and does not fail",
         graph([node("a"), node("b")], algorithm="ridiv"),
         {"ridiv.componentCompaction.componentLayoutAlgorithm": None}, check=_laid_out),
    Case(_RECT + "packing.strategy", "SIMPLE keeps every child at the top of its row",
         graph([node("a", 30, 40), node("b", 30, 15), node("c", 30, 10)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                  "rectpacking.widthApproximation.targetWidth": 80}),
         {"rectpacking.packing.strategy": "SIMPLE"}, check=_at("c", 15.0, 70.0)),
    Case(_RECT + "packing.compaction.rowHeightReevaluation", "a taller last row moves up without it",
         graph(_TALL_LAST, algorithm="rectpacking", **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                                                       "rectpacking.widthApproximation.targetWidth": 100}),
         check=_at("c", 60.0, 15.0)),
    Case(_RECT + "packing.compaction.rowHeightReevaluation", "a taller block of a row that is not the last stays "
         "without it", graph(_TALL_LAST + [node("d", 80, 20)], algorithm="rectpacking",
                             **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                                "rectpacking.widthApproximation.targetWidth": 100}),
         check=_at("c", 15.0, 50.0)),
    Case(_RECT + "packing.compaction.rowHeightReevaluation", "with it a taller block of a row that is not the last "
         "moves up", graph(_TALL_LAST + [node("d", 80, 20)], algorithm="rectpacking",
                           **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                              "rectpacking.widthApproximation.targetWidth": 100}),
         {"rectpacking.packing.compaction.rowHeightReevaluation": True}, check=_at("c", 60.0, 15.0)),
    Case(_RECT + "packing.compaction.rowHeightReevaluation", "set on the root it does not reach a nested level",
         graph([_on(node("p", children=_TALL_LAST + [node("d", 80, 20)]), algorithm="rectpacking",
                    **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                       "rectpacking.widthApproximation.targetWidth": 100})], algorithm="rectpacking"),
         {"rectpacking.packing.compaction.rowHeightReevaluation": True}, check=_at("c", 15.0, 50.0)),
    Case(_RECT + "packing.compaction.rowHeightReevaluation", "under SIMPLE it can keep a child that only just "
         "fits in its row", _JUST_FITS, {"rectpacking.packing.compaction.rowHeightReevaluation": True},
         check=_kept_in_row_only_with_it),
    Case(_TREE + "weighting", "under RIGHT the order runs top to bottom",
         graph([node("r"), node("a"), node("b"), node("c")],
               [edge("ra", "r", "a"), edge("rb", "r", "b"), edge("bc", "b", "c")], algorithm="zevizu",
               direction="RIGHT", **{"zevizu.weighting": "DESCENDANTS"}), check=_above("b", "a")),
    Case(_TREE + "edgeRoutingMode", "MIDDLE_TO_MIDDLE does not route a self loop either",
         graph([node("a"), node("b")], [edge("ab", "a", "b"), edge("aa", "a", "a")], algorithm="zevizu"),
         {"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"}, check=unrouted("aa")),
    Case(_TREE + "edgeRoutingMode", "after compaction changed its level, a node's edge can start away from it",
         _UP_CHAIN, {"zevizu.compaction": True}, check=_starts_off_source),
    Case(_TREE + "edgeRoutingMode", "of two edges between the same nodes the one listed second can take the full route",
         graph([node("a", 40, 20, ports=[{"id": "ap", "width": 4, "height": 4,
                                           "layoutOptions": {PREFIX + "port.side": "NORTH"}}]),
                node("b", 40, 20, ports=[{"id": "bp", "width": 4, "height": 4,
                                           "layoutOptions": {PREFIX + "port.side": "EAST"}}])],
               [edge("first", "ap", "bp"), edge("second", "a", "b")], algorithm="zevizu", direction="DOWN"),
         check=_full_route_on("second", "first")),
    Case(_TREE + "edgeRoutingMode",
         "an edge back between two nodes joined twice the other way takes its own full route",
         graph([node("a"), node("b")], [edge("ab1", "a", "b"), edge("ab2", "a", "b"), edge("back", "b", "a")],
               algorithm="zevizu"), check=_full_route_on("back", "ab2")),
    *[Case(_TREE + "edgeRoutingMode", f"{mode} under {direction}: a route from a port is the route from its node",
           _port_route_graph("ap", direction), {"zevizu.edgeRoutingMode": mode}, check=_routed_as_from_node(direction, mode))
      for mode, direction in [("AVOID_OVERLAP", "DOWN"), ("MIDDLE_TO_MIDDLE", "LEFT")]],
    Case(_TREE + "edgeRoutingMode", "an edge between a node and its own content fails, even under NONE",
         graph([node("a", 40, 40, children=[node("c", 10, 10)]), node("b")],
               [edge("ac", "a", "c"), edge("ab", "a", "b")], algorithm="zevizu"),
         {"zevizu.edgeRoutingMode": "NONE"}, error="The source or the target of an edge could not be found"),
    Case(_RECT + "widthApproximation.strategy", "TARGET_WIDTH without a width does not fail where trybox hands over",
         graph([node("a", 30, 20), node("b", 40, 20), node("c", 30, 25)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH"}),
         {"rectpacking.trybox": True}, check=_laid_out),
    Case("org.vedidiz.ruv.processingOrder.rootSelection", "a root where the drawing begins keeps its coordinates",
         graph([node("a", 40, 30, x=8, y=8), node("b", 30, 30, x=150, y=90)], algorithm="vovavCompaction"),
         check=_at("a", 8.0, 8.0)),
    Case("org.vedidiz.ruv.compaction.compactionStrategy", "under orthogonal a child nearer than the spacing moves away",
         graph([node("a", 40, 40, x=0, y=0), node("b", 40, 40, x=45, y=0)], algorithm="vovavCompaction",
               **{"compaction.orthogonal": True}), check=_at("b", 56.0, 8.0)),
    Case("org.vedidiz.ruv.compaction.compactionStrategy", "a child is not tested against its siblings: c ends on b",
         graph([node("a", 40, 40, x=0, y=0), node("b", 40, 40, x=300, y=0), node("c", 20, 20, x=200, y=60)],
               algorithm="vovavCompaction", **{"processingOrder.treeConstruction": "MAXIMUM_SPANNING_TREE"}),
         check=_on_top_of("b", "c")),
    Case("org.vedidiz.ruv.processingOrder.treeConstruction", "vovavCompaction compacts along the tree it is given",
         graph([node("a", 40, 40, x=0, y=0), node("b", 40, 40, x=300, y=0), node("c", 20, 20, x=200, y=60)],
               algorithm="vovavCompaction"),
         {"processingOrder.treeConstruction": "MAXIMUM_SPANNING_TREE"},
         differs={"processingOrder.treeConstruction": "MINIMUM_SPANNING_TREE"}),
    Case("org.vedidiz.ruv.processingOrder.treeConstruction", "vovavOverlap lays out with the maximum tree as with the minimum",
         graph([node("a", 40, 40, x=0, y=0), node("b", 40, 40, x=30, y=10), node("c", 20, 20, x=50, y=30)],
               algorithm="vovavOverlap"),
         {"processingOrder.treeConstruction": "MAXIMUM_SPANNING_TREE"},
         same={"processingOrder.treeConstruction": "MINIMUM_SPANNING_TREE"}),
    Case(_RADIAL + "radius", "a compactor pulls a level inside its circle",
         graph([node(i) for i in "abc"], [edge("ab", "a", "b"), edge("ac", "a", "c")], algorithm="radial",
               **{"radial.radius": 100}), {"radial.compactor": "RADIAL_COMPACTION"},
         check=_centre_distance_below("a", "b", 99)),
    Case(_RADIAL + "optimizationCriteria", "EDGE_LENGTH_BY_POSITION: an unset position draws the successor below the root",
         graph([node("r", 40, 40), node("a", 10, 10)], [edge("e", "r", "a")], algorithm="radial",
               **{"radial.optimizationCriteria": "EDGE_LENGTH_BY_POSITION"}), check=_straight_below("r", "a")),
    Case(_RADIAL + "centerOnRoot", "with fixedGraphSize the node keeps its size and the root is not in its middle",
         {**graph([node("a", 30, 30), node("b", 30, 30)], [edge("e", "a", "b")], algorithm="radial",
                  **{"radial.centerOnRoot": True}), "width": 500, "height": 400},
         {"nodeSize.fixedGraphSize": True}, check=_root_off_middle),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE takes angles about (0,0), not about the root",
         _polar_star({"N": "(100,-100)", "W": "(0,0)", "S": "(100,100)", "E": "(200,0)"}, root_position="(100,0)"),
         check=_placed_as_listed(["W", "E", "S", "N"])),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE below the root starts where the parent lies: south of it, at the top",
         _polar_grandchildren(),
         check=_k350_first),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE ranks the root's children by ascending angle from the x axis",
         _polar_star({f"c{i}": "({:.3f},{:.3f})".format(50 * math.cos(math.radians(d)), 50 * math.sin(math.radians(d)))
                      for i, d in reversed(list(enumerate((300, 10, 170, 260, 90, 200))))}),
         check=_ranked_by_angle),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE: an unset position counts as angle 0, before a small positive one",
         _polar_star({"a": "(100,30)", "u": None, "c": "(100,-30)"}), check=_placed_as_listed(["u", "a", "c"])),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE: the order of the root's edges still moves overlapping successors",
         _polar_children(list(_POLAR_SIZES)), check=_moved_by_polar_edge_order),
    Case(_RADIAL + "sorter", "ID: an unset id counts as 0 and equal ids keep the order of the edges",
         graph([node("r", 30, 30)] + [_on(node(i, 20, 20), **({"radial.orderId": k} if k is not None else {}))
                                      for i, k in (("c1", 3), ("c2", 1), ("c3", None), ("c4", 1))],
               [edge(f"e{i}", "r", i) for i in ("c1", "c2", "c3", "c4")], algorithm="radial", **{"radial.sorter": "ID"}),
         check=_placed_as_listed(["c3", "c2", "c4", "c1"])),
    Case(_RECT + "currentPosition", "not written where trybox hands the level to the box algorithm",
         graph([node(f"n{i}") for i in range(4)], algorithm="rectpacking", interactive=True),
         {"rectpacking.trybox": True}, check=_no_current_position),
    Case(_RECT + "inNewRow", "the default greedy width approximation still starts the new row",
         graph([node("n0"), _on(node("n1"), **{"rectpacking.inNewRow": True}), node("n2"), node("n3")],
               algorithm="rectpacking"), check=_n1_in_new_row),
    Case(_RECT + "inNewRow", "packing NONE keeps the marked child in the row it fits in",
         graph(_marked_row("n1"), algorithm="rectpacking"), {"rectpacking.packing.strategy": "NONE"},
         check=_n1_beside_n0),
    Case(_RECT + "inNewRow", "compaction does not move the marked child up beside a tall one",
         _tall_row("n2"), check=_n2_below_tall_n0),
    Case(_RECT + "inNewRow", "the greedy width approximation picks the same width with the mark",
         graph(_marked_row("n2"), algorithm="rectpacking"),
         check=_same_width_unmarked),
    Case(_RECT + "orderBySize", "no sort where trybox hands the level to the box algorithm",
         graph([node("a", 30, 30), node("b", 30, 20), node("c", 30, 40), node("d", 30, 10)], algorithm="rectpacking",
               **{"rectpacking.orderBySize": True}), {"rectpacking.trybox": True}, check=_child_order("a", "b", "c", "d")),
    Case(_FORCE + "repulsion", "NaN: a component whose nodes are all joined in pairs keeps its coordinates",
         graph([node(i) for i in "abc"], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")],
               algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_all_numbers),
    Case(_FORCE + "repulsion", "NaN: a bend point of a joined pair leaves null coordinates",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), **{"force.repulsivePower": 1})],
               algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_all_null),
    *[Case(_FORCE + "repulsion", f"-5: two nodes that start {start} apart are {outcome}",
           graph([node("a", x=0, y=0), node("b", x=start, y=0)], algorithm="force", interactive=True,
                 separateConnectedComponents=False, **{"force.model": "EADES"}), {"force.repulsion": -5},
           check=_centre_distance_within("a", "b", low, high))
      for start, outcome, low, high in ((5, "flung apart", 300, 1000), (100, "drawn together", 0, 100))],
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD draws the edge of a pair longer in one component with a path of 8",
         graph([node("a"), node("b")] + [node(f"n{i}") for i in range(8)],
               [edge("ab", "a", "b")] + [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(7)], algorithm="force"),
         {"separateConnectedComponents": False}, check=_longer_than_alone("a", "b")),
    Case(_FORCE + "temperature", "a tiny value still nudges apart nodes that start on one point, unlike 0",
         chain(3, algorithm="force", interactive=True), {"force.temperature": 1e-300}, check=_nudged_apart),
    Case(_FORCE + "temperature", "a tiny value nudges nothing where nodes of two sizes start with one corner, not centre",
         graph([node("a", 20, 20), node("b", 40, 40)], [edge("e", "a", "b")], algorithm="force", interactive=True),
         {"force.temperature": 1e-300}, same={"force.temperature": 0}),
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD: a small node elsewhere on the level draws a joined pair closer",
         graph([node("a", 100, 100), node("b", 100, 100), node("c", 1, 1)], [edge("ab", "a", "b")], algorithm="force"),
         {"separateConnectedComponents": False}, check=_shorter_than_alone("a", "b", 100, 100)),
    Case(_FORCE + "repulsion", "-0.1 under EADES can draw nodes onto each other",
         chain(5, algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": -0.1}, check=_some_overlap),
    *[Case(_FORCE + "repulsion", f"{value}: two nodes from random start positions end {outcome}",
           graph([node("a"), node("b")], algorithm="force", separateConnectedComponents=False,
                 **{"force.model": "EADES"}), {"force.repulsion": value},
           check=_centre_distance_within("a", "b", low, high))
      for value, outcome, low, high in ((-5, "far apart", 300, 1000), (0, "on top of each other", 0, 10))],
    *[Case(_FORCE + "model", f"{model}: two nodes of priority 0 push nothing, so they stay about where they started",
           graph([_on(node("a"), priority=0), _on(node("b"), priority=0)], algorithm="force",
                 separateConnectedComponents=False), {"force.model": model},
           check=_near("a", "b"))
      for model in ("EADES", "FRUCHTERMAN_REINGOLD")],
    Case(_RADIAL + "orderId", "under a compactor the ids of children of different parents move the drawing",
         _two_parents(0, 1), check=_moved_by_other_parents_ids),
    Case(_RADIAL + "orderId", "under RADIAL_COMPACTION swapping the ids of two only children of different parents "
         "moves the drawing", _cousins(0, 1), check=_moved_by_cousins_ids),
    Case("org.vedidiz.ruv.zevizu.compaction", "with spacing 0 a touching sibling decides: b moves away from the root",
         graph([node("a", 20, 20), node("b", 60, 30), node("c", 50, 50)], [edge("ab", "a", "b"), edge("ac", "a", "c")],
               algorithm="zevizu", **{"zevizu.edgeRoutingMode": "NONE", "spacing.nodeNode": 0}),
         {"zevizu.compaction": True}, check=_b_below_c),
    Case("org.vedidiz.ruv.zevizu.compaction", "RIGHT: a node nearer the root decides, f lands alongside its parent b",
         _beside_parent("RIGHT"), {"zevizu.compaction": True}, check=_f_alongside_b),
    Case("org.vedidiz.ruv.zevizu.compaction", "LEFT: the farther of the two decides, f keeps the spacing to b",
         _beside_parent("LEFT"), {"zevizu.compaction": True}, check=_f_spaced_before_b),
    *[Case("org.vedidiz.ruv.zevizu.compaction", f"{why}: root b moves up to the top of the tall root a",
           graph([node("a", 30, 100), node("b"), node("c"), node("d")], edges, algorithm="zevizu", **extra),
           {"zevizu.compaction": True}, check=_level_with("b", "a"))
      for why, edges, extra in (
          ("two roots of one part", [edge("e1", "a", "c"), edge("e2", "b", "c"), edge("e3", "b", "d")], {}),
          ("two trees joined", [edge("e1", "a", "c"), edge("e2", "b", "d")], {"separateConnectedComponents": False}))],
    Case(_TREE + "compaction", "UP, under AVOID_OVERLAP: c moves away from the root onto its child d",
         with_options(_SNAP_CHAIN, {"direction": "UP"}), {"zevizu.compaction": True},
         check=_on_top_of("c", "d")),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "the cell size depends on the other pieces",
         graph([node("a", 200, 200, x=0, y=0), node("b", 10, 10, x=300, y=0)], algorithm="ridiv"),
         check=_cells_with_one_small_piece),
    Case("org.vedidiz.ruv.processingOrder.preferredRoot", "the number 5 names the child with id \"5\"",
         _ROOTS, {"processingOrder.preferredRoot": 5}, check=_rooted_at_5),
    Case(_RADIAL + "compactionStepSize", "a value written with a fraction is dropped: 3.0 steps as the default 1",
         _star(5, algorithm="radial", **{"radial.radius": 200, "radial.compactor": "RADIAL_COMPACTION"}),
         {"radial.compactionStepSize": 3.0}, same={}),
    Case(_RADIAL + "compactionStepSize", "-1.0 is no 32-bit whole number: it steps as the default 1",
         _star(5, algorithm="radial", **{"radial.radius": 200, "radial.compactor": "WEDGE_COMPACTION"}),
         {"radial.compactionStepSize": -1.0}, same={"radial.compactionStepSize": 1}),
    Case(_RADIAL + "compactionStepSize", "a whole number written as text counts: \"3\" steps as 3",
         _star(5, algorithm="radial", **{"radial.radius": 200, "radial.compactor": "RADIAL_COMPACTION"}),
         {"radial.compactionStepSize": "3"}, same={"radial.compactionStepSize": 3}),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "the arc from the first child to the last is centred on t",
         _three_subtrees(), {"radial.rotate": True, "radial.rotation.targetAngle": 0.5,
                             "radial.rotation.computeAdditionalWedgeSpace": True}, check=_arc_centred_on("n0", "a", "c", 0.5)),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm", "the text null is no value",
         graph([node("a"), node("b")], algorithm="ridiv"),
         {"ridiv.componentCompaction.componentLayoutAlgorithm": "null"}, check=_laid_out),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a child not level with its parent moves until the centres line up",
         graph([node("a", 20, 20, x=0, y=0), node("b", 20, 20, x=200, y=60)], algorithm="vovavCompaction"),
         {"compaction.orthogonal": True}, check=_at("b", 8.0, 68.0)),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a child less than the spacing off level stops one spacing from its parent",
         _compaction_pair(node("a", 60, 30, x=0, y=0), node("b", 20, 50, x=300, y=45)),
         {"compaction.orthogonal": True}, check=_at("b", 80.0, 45.0)),
    Case("org.vedidiz.ruv.processingOrder.preferredRoot", "ignored under the default CENTER_NODE root selection",
         graph(_ROOTS["children"], algorithm="vovavCompaction"), {"processingOrder.preferredRoot": "5"}, same={}),
    Case("org.vedidiz.ruv.processingOrder.preferredRoot",
         "vovavOverlap does not read it, even under FIXED",
         graph([node("a", 40, 30, x=0, y=0), node("b", 40, 30, x=25, y=10), node("c", 40, 30, x=300, y=40),
                node("d", 20, 20, x=120, y=260)], algorithm="vovavOverlap", **{"processingOrder.rootSelection": "FIXED"}),
         {"processingOrder.preferredRoot": "c"}, same={"processingOrder.preferredRoot": "a"}),
    Case("org.vedidiz.ruv.processingOrder.rootSelection", "CENTER_NODE takes the child nearest the node's own input box",
         dict(graph(_CENTRED, algorithm="vovavCompaction"), x=200, y=200, width=0, height=0),
         same={"processingOrder.rootSelection": "FIXED", "processingOrder.preferredRoot": "b"}),
    Case("org.vedidiz.ruv.processingOrder.rootSelection", "CENTER_NODE takes a child with content at its laid-out size",
         _GROWN, check=_rooted_at("b", "a")),
    Case(_TREE + "searchOrder", "DFS: with edges a → b, b → c, a → c in that order c hangs below b",
         graph([node(i) for i in "abc"], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")],
               algorithm="zevizu"), check=_levels(a=0, b=1, c=2)),
    Case(_TREE + "edgeEndTextureLength", "NaN leaves null points in an edge routed back",
         graph([node("a"), node("b")], [edge("ab", "a", "b"), edge("ba", "b", "a")], algorithm="zevizu"),
         {"zevizu.edgeEndTextureLength": "NaN"}, check=_some_null_point("ba")),
    Case(_RECT + "widthApproximation.targetWidth", "NaN under SIMPLE puts every child in a row of its own",
         graph([node("a", 30, 20), node("b", 30, 20)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE"}),
         {"rectpacking.widthApproximation.targetWidth": "NaN"}, check=_at("b", 15.0, 65.0)),
    Case(_RECT + "widthApproximation.targetWidth", "-1 written out counts as set and does not fail",
         graph([node("a", 30, 20), node("b", 30, 20)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE"}),
         {"rectpacking.widthApproximation.targetWidth": -1}, check=_at("b", 15.0, 65.0)),
    Case(_RECT + "whiteSpaceElimination.strategy", "with omitNodeMicroLayout a child with size constraints grows",
         graph([node("b"), _on(node("a"), **{"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(30,20)"}),
                node("c", 150, 20)], algorithm="rectpacking", omitNodeMicroLayout=True),
         {"rectpacking.whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"}, check=_wider_than("a", 30)),
    Case(_FORCE + "iterations", "with no EADES iteration each component keeps its input offsets",
         graph([node("a", x=0, y=0), node("b", x=100, y=40), node("c", x=300, y=300), node("d", x=250, y=330)],
               [edge("ab", "a", "b"), edge("cd", "c", "d")], algorithm="force", interactive=True,
               **{"force.model": "EADES"}),
         {"force.iterations": 0}, check=_input_offsets_kept(("a", "b", 100, 40), ("c", "d", -50, 30))),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "three children: the arc from the first to the last is "
         "centred on the target angle", _star(4, algorithm="radial", **{"radial.compactor": "NONE"}),
         {"radial.rotate": True, "radial.rotation.targetAngle": 1.0, "radial.rotation.computeAdditionalWedgeSpace": True},
         check=_arc_centred_on("n0", "n1", "n3", 1.0)),
    Case(_RECT + "orderBySize", "a child with children is sorted by the height its own layout gave it",
         graph([node("a", 30, 40), dict(node("b", 30, 10), children=[node("b1", 30, 30)]), node("c", 30, 20)],
               algorithm="rectpacking"), {"rectpacking.orderBySize": True}, check=_child_order("b", "a", "c")),
    *[Case(_RECT + "orderBySize", f"interactive {interactive}: a desiredPosition wish is applied after the sort only "
           "with interactive",
           graph([_on(node("a", 30, 10), **{"rectpacking.desiredPosition": 0}), node("b", 30, 40), node("c", 30, 50)],
                 algorithm="rectpacking", interactive=interactive), {"rectpacking.orderBySize": True},
           check=_child_order(*order))
      for interactive, order in ((True, "acb"), (False, "cba"))],
    Case(_RECT + "widthApproximation.targetWidth", "a Boolean counts as unset under TARGET_WIDTH",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.widthApproximation.targetWidth": True},
         error="A target width has to be set if the TargetWidthWidthApproximator should be used."),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "a negative value that is not whole acts as 64",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"overlapRemoval.maxIterations": -2.5}, same={}),
    Case(_TREE + "positionConstraint", "children without a wish fill the free slots in the order of the edges to them",
         graph([node("n0")] + [node(f"n{i}") for i in (1, 2, 3)] + [_on(node("n4"), **{"zevizu.positionConstraint": 0})],
               [edge(f"e{i}", "n0", f"n{i}") for i in (3, 1, 4, 2)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n4", "n3", "n1", "n2"])),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "a piece whose edge leaves the level goes last",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("c0", 40, 40, x=0, y=0), node("c1", 10, 80, x=100, y=0), node("c2", 12, 90, x=200, y=0)]),
                node("q", 20, 20)], [edge("x", "c0", "q")], algorithm="layered"), check=_leaving_piece_last),
    Case(_TREE + "searchOrder", "a later search that reaches an earlier search's start takes it below",
         graph([node(i) for i in "abc"], [edge("ab", "a", "b"), edge("ba", "b", "a"), edge("ca", "c", "a")],
               algorithm="zevizu", separateConnectedComponents=False), check=_levels(a=1, b=2, c=0)),
    Case(_RADIAL + "rotation.outgoingEdgeAngles", "an edge leaving a port of the root writes no angle",
         graph([node("n0", ports=[_on({"id": "p", "width": 4, "height": 4}, **{"port.side": "EAST"})]),
                node("n1"), node("n2")], [edge("e1", "p", "n1"), edge("e2", "n0", "n2")], algorithm="radial"),
         {"radial.rotation.outgoingEdgeAngles": True}, check=_angle_only_on("n2", "n1")),
    Case(_RADIAL + "rotation.outgoingEdgeAngles", "an edge to a node of another level writes no angle",
         graph([_on(node("p", 100, 100, children=[node("r"), node("a")], edges=[edge("e1", "r", "a")]),
                    algorithm="radial", **{"radial.rotation.outgoingEdgeAngles": True}), node("x")],
               [edge("e2", "r", "x")]), check=_angle_only_on("a", "x")),
    Case(_RADIAL + "rotation.outgoingEdgeAngles", "an angle written onto a later radial level turns its content",
         _later_rotated_level(True), check=_turned_like(_later_rotated_level(False))),
    Case(_RADIAL + "rotation.outgoingEdgeAngles", "an edge with two targets writes its angle on the first only",
         graph([node("r"), node("a"), node("b")], [{"id": "h", "sources": ["r"], "targets": ["a", "b"]}],
               algorithm="radial"), {"radial.rotation.outgoingEdgeAngles": True}, check=_angle_only_on("a", "b")),
    Case(_RECT + "widthApproximation.lastPlaceShift", "true: a child tried below the last shifts left into free room",
         graph(_SHIFTED, algorithm="rectpacking", **{"rectpacking.packing.strategy": "NONE"}), check=_at("n3", 40.0, 60.0)),
    Case(_RECT + "widthApproximation.lastPlaceShift", "false: a child tried below the last lines up with it",
         graph(_SHIFTED, algorithm="rectpacking", **{"rectpacking.packing.strategy": "NONE"}),
         {"rectpacking.widthApproximation.lastPlaceShift": False}, check=_at("n3", 90.0, 60.0)),
    Case(_RECT + "widthApproximation.lastPlaceShift", "TARGET_WIDTH does not read it",
         graph(_SHIFTED, algorithm="rectpacking", **{"rectpacking.packing.strategy": "NONE",
               "rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
               "rectpacking.widthApproximation.targetWidth": 100}),
         {"rectpacking.widthApproximation.lastPlaceShift": False}, same={}),
    Case(_RECT + "widthApproximation.targetWidth", "a first child wider than the target starts one spacing lower",
         graph([node("a", 120, 20), node("b", 30, 20), node("c", 30, 20)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE"}),
         {"rectpacking.widthApproximation.targetWidth": 80}, check=_at("a", 15.0, 30.0)),
    Case(_RECT + "widthApproximation.targetWidth", "a target below the node's minimum width is raised to it",
         graph([node("a"), node("b"), node("c")], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE",
                  "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(200,20)"}),
         {"rectpacking.widthApproximation.targetWidth": 0}, check=_at("c", 105.0, 15.0)),
    Case(_RECT + "widthApproximation.strategy", "the labels of a nested node raise the greedy width",
         graph([_on(node("p", 10, 10, children=[node("a", 50, 20), node("b", 50, 20)],
                         labels=[{"id": "l", "text": "x", "width": 400, "height": 10}]),
                    algorithm="rectpacking", **{"nodeSize.constraints": "[NODE_LABELS]",
                                                "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"})],
               algorithm="rectpacking"),
         check=_target_width_of("p", "410.0")),
    Case(_RECT + "widthApproximation.targetWidth", "the root's labels do not raise the target",
         {**graph([node("a"), node("b")], algorithm="rectpacking",
                  **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "SIMPLE",
                     "nodeSize.constraints": "[NODE_LABELS]", "nodeLabels.placement": "[INSIDE, V_TOP, H_CENTER]"}),
          "labels": [{"id": "l", "text": "x", "width": 200, "height": 10}]},
         {"rectpacking.widthApproximation.targetWidth": 0}, check=_at("b", 15.0, 65.0)),
    Case(_RECT + "widthApproximation.targetWidth", "packing NONE ignores the value",
         graph(_RECTS, algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.packing.strategy": "NONE"}),
         {"rectpacking.widthApproximation.targetWidth": 0},
         same={"rectpacking.widthApproximation.targetWidth": "Infinity"}),
    Case(_TREE + "edgeRoutingMode", "AVOID_OVERLAP does not route an edge from a child to a port of the root",
         dict(graph([node("a"), node("b")], [edge("ab", "a", "b"), edge("ar", "a", "rp")], algorithm="zevizu"),
              ports=[{"id": "rp", "width": 4, "height": 4}]),
         check=unrouted("ar")),
    Case(_TREE + "edgeRoutingMode", "an edge from the node holding the level to its child keeps the input's route",
         graph([dict(node("p", 80, 80), layoutOptions={PREFIX + "algorithm": "zevizu"}, children=[node("c"), node("d")],
                     edges=[edge("cd", "c", "d"), dict(edge("pc", "p", "c"), sections=[
                         {"id": "s0", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 5, "y": 5}}])]),
                node("b")], [edge("pb", "p", "b")], algorithm="zevizu",
               **{"hierarchyHandling": "INCLUDE_CHILDREN"}),
         {"zevizu.edgeRoutingMode": "AVOID_OVERLAP"}, check=lambda laid_out: _route_kept(laid_out, "pc")),
    *[Case(_TREE + "edgeRoutingMode", f"{mode} leaves an edge label where the input put it",
           graph([node("a"), node("b")], [edge("ab", "a", "b", labels=[
               {"id": "l", "text": "x", "width": 10, "height": 10, "x": 3, "y": 4}])], algorithm="zevizu"),
           {"zevizu.edgeRoutingMode": mode}, check=lambda laid_out: _label_kept(laid_out, "l"))
      for mode in ("MIDDLE_TO_MIDDLE", "AVOID_OVERLAP")],
    Case(_TREE + "edgeRoutingMode", "an edge into a nested node's content is not routed",
         graph([node("a"), dict(node("p"), layoutOptions={PREFIX + "algorithm": "zevizu"}, children=[node("p1")])],
               [edge("ap", "a", "p1")], algorithm="zevizu"),
         {"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"}, check=_no_sections),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a child stops one node spacing from its parent",
         graph([node("a", 30, 30, x=0, y=0), node("b", 30, 30, x=100, y=0)], algorithm="vovavCompaction",
               padding="[top=0,left=0,bottom=0,right=0]", **{"spacing.nodeNode": 20,
               "processingOrder.rootSelection": "FIXED", "processingOrder.preferredRoot": "a"}),
         {"compaction.orthogonal": False}, check=_at("b", 50.0, 0.0)),
    Case(_RADIAL + "centerOnRoot", "a label wider than the root moves it out of the middle",
         graph([node("a", 30, 20, labels=[{"id": "l", "text": "x", "width": 80, "height": 10}]), node("b")],
               [edge("e", "a", "b")], algorithm="radial"), {"radial.centerOnRoot": True}, check=_root_left_of_middle),
    Case(_STRESS + "desiredEdgeLength", "of two edges between the same nodes the shorter length is drawn",
         graph([node("a", 10, 10), node("b", 10, 10)],
               [_on(edge("long", "a", "b"), **{"stress.desiredEdgeLength": 200}),
                _on(edge("short", "a", "b"), **{"stress.desiredEdgeLength": 50})], algorithm="stress"),
         check=_centre_distance_below("a", "b", 51)),
    Case(PREFIX + "processingOrder.preferredRoot", "5.0 is read as written and matches no id \"5\"",
         _ROOTS, {"processingOrder.preferredRoot": 5.0}, same={}),
    Case(_FORCE + "repulsivePower", "an edge into the node's own content gets no section",
         graph([dict(node("a", 40, 40), children=[node("c", 10, 10)], layoutOptions={PREFIX + "algorithm": "box"}),
                node("b")], [_on(edge("in", "a", "c"), **{"force.repulsivePower": 2}), edge("e", "a", "b")],
               algorithm="force"), check=unrouted("in")),
    Case(_TREE + "edgeRoutingMode", "an edge into a node's own content laid out by the tree algorithm is left unrouted",
         graph([dict(node("a", 40, 40), layoutOptions={PREFIX + "algorithm": "zevizu"}, children=[node("c", 10, 10)]),
                node("b")], [edge("ac", "a", "c"), edge("ab", "a", "b")], algorithm="zevizu"),
         {"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"}, check=unrouted("ac")),
    Case(_TREE + "positionConstraint", "a wish written as text counts",
         graph([node("n0"), _on(node("n1"), **{"zevizu.positionConstraint": "2"}), node("n2"), node("n3"), node("n4")],
               [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n2", "n3", "n1", "n4"])),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "a node hanging from a port of the root can end in the gap",
         graph([node("n0", ports=[_on({"id": "p", "width": 4, "height": 4}, **{"port.side": "EAST"})])]
               + [node(f"c{i}", 20, 20) for i in range(4)],
               [edge("e0", "p", "c0")] + [edge(f"e{i}", "n0", f"c{i}") for i in (1, 2, 3)], algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": 0.5, "radial.rotation.computeAdditionalWedgeSpace": True},
         check=_port_child_in_gap),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "rounding can leave a lone child turned by the angle alone",
         graph([node("n0", 51, 29), node("n1", 15, 50)], [edge("e1", "n0", "n1")], algorithm="radial",
               **{"radial.rotate": True, "radial.rotation.targetAngle": 6.247}),
         {"radial.rotation.computeAdditionalWedgeSpace": True}, same={}),
    Case(_RECT + "whiteSpaceElimination.strategy", "TO_ASPECT_RATIO reaches the ratio with the padding left out",
         graph([node("a", 40, 30), node("b", 60, 50), node("c", 30, 80), node("d", 50, 20)], algorithm="rectpacking"),
         {"rectpacking.whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"}, check=_content_ratio(1.3, 15)),
    Case(_RECT + "widthApproximation.targetWidth", "a first child wider than the target starts one node spacing below the padding",
         graph([node("a", 40, 30), node("b", 20, 50)], algorithm="rectpacking",
               **{"spacing.nodeNode": 5, "rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                  "rectpacking.widthApproximation.targetWidth": 30}),
         {"rectpacking.packing.strategy": "SIMPLE"}, check=_at("a", 15.0, 20.0)),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "a plain lone child can be turned by the angle alone",
         graph([node("r", 30, 30), node("c", 20, 20)], [edge("e", "r", "c")], algorithm="radial",
               **{"radial.rotate": True, "radial.rotation.targetAngle": 0.5}),
         {"radial.rotation.computeAdditionalWedgeSpace": True}, same={}),
    Case(_RECT + "trybox", "a child grown by its minimum size is tall enough to keep the packing",
         graph([node("a", 30, 10), node("b", 30, 10),
                _on(node("c", 30, 10), **{"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(30,100)"})],
               algorithm="rectpacking"),
         {"rectpacking.trybox": True},
         check=_no_priorities),
    Case(_RADIAL + "wedgeCriteria", "a child reached by two root edges takes two shares and sits in the later one",
         graph([node("r", 20, 20)] + [node(i, 20, 20) for i in "ABC"],
               [edge(f"e{i}", "r", t) for i, t in enumerate("ABBC")], algorithm="radial"),
         check=_share_per_edge),
    Case(_TREE + "weighting", "MODEL_ORDER takes the node's own edges before those of its ports",
         graph([node("n0", ports=[_on({"id": "p", "width": 4, "height": 4}, **{"port.side": "SOUTH"})])]
               + [node(f"n{i}") for i in range(1, 5)],
               [edge("e1", "p", "n1"), edge("e2", "n0", "n2"), edge("e3", "p", "n3"), edge("e4", "n0", "n4")],
               algorithm="zevizu"), check=_slots(["n2", "n4", "n1", "n3"])),
    Case("org.vedidiz.ruv.topdownpacking.nodeArrangement.strategy", "a packed child gets its cell's size, not its grid's",
         graph([dict(node("a"), layoutOptions={PREFIX + "algorithm": "topdownpacking"},
                     children=[node(f"c{i}") for i in range(5)]), node("b")], algorithm="topdownpacking"),
         check=_stands_out_of_cell),
    Case(_TREE + "edgeRoutingMode", "at a tiny node an edge ends within its box grown by 1, not within 1 of it",
         graph([node("a", 0, 0), node("b", 1, 3), node("c", 2, 2)], [edge("e", "a", "b"), edge("f", "a", "c")],
               algorithm="zevizu", **{"zevizu.edgeRoutingMode": "MIDDLE_TO_MIDDLE"}), check=_within_grown_box),
    Case(_TREE + "compaction", "a node nearer the root that misses it by under half the spacing still holds it back",
         graph([node("n0", 10, 19), node("n1", 54, 39), node("n2", 14, 31), node("n3", 35, 88)],
               [edge("e1", "n0", "n1"), edge("e2", "n0", "n2"), edge("e3", "n2", "n3")], algorithm="zevizu",
               direction="UP", **{"zevizu.compaction": True, "zevizu.edgeRoutingMode": "NONE"}),
         check=_kept_from_near_miss),
    Case(_TREE + "compaction", "a shortened tree lets the packing put another tree beside it along the axis",
         graph([node("r"), node("t", 100, 20), node("u", 20, 20), node("g", 20, 20), node("b", 20, 20)],
               [edge("e1", "r", "t"), edge("e2", "r", "u"), edge("e3", "u", "g")], algorithm="zevizu",
               direction="RIGHT", aspectRatio=2, **{"zevizu.compaction": True, "zevizu.edgeRoutingMode": "NONE"}),
         check=_packed_beside),
    Case(_TREE + "positionConstraint", "wishes beyond the siblings take the last slots left free, largest last",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": w}) for i, w in ((1, 5), (2, 4), (3, 3))]
               + [node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n4", "n2", "n1", "n3"])),
    Case(_RECT + "packing.strategy", "NONE: a content alignment moves the children in a node larger than them",
         graph([node("a", 30, 20, x=40, y=10), node("b", 30, 20, x=0, y=50)], algorithm="rectpacking",
               **{"rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                  "rectpacking.widthApproximation.targetWidth": 100, "nodeSize.constraints": "[MINIMUM_SIZE]",
                  "nodeSize.minimum": "(300,300)", "contentAlignment": "[V_BOTTOM, H_RIGHT]"}),
         {"rectpacking.packing.strategy": "NONE"}, check=_at("b", 215.0, 265.0)),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a child with a port out on its left ends moved left by it, onto "
         "its parent",
         graph([node("a", 20, 20, x=0, y=0),
                node("b", 20, 20, x=25, y=0, ports=[{"id": "p", "width": 10, "height": 6, "x": -10, "y": 7,
                                                     "layoutOptions": {PREFIX + "port.side": "WEST"}}])],
               algorithm="vovavCompaction", padding="[top=0,left=0,bottom=0,right=0]",
               **{"spacing.nodeNode": 10, "processingOrder.rootSelection": "FIXED",
                  "processingOrder.preferredRoot": "a"}),
         {"compaction.orthogonal": False}, check=_at("b", 15.0, 0.0)),
    Case(_FORCE + "temperature", "a value whose cooling step rounds to 0 still places the edge labels beside the edge",
         graph([node("a"), node("b", x=1000, y=0)],
               [edge("e", "a", "b", labels=[{"text": "l", "width": 10, "height": 6}])], algorithm="force"),
         {"force.temperature": 5e-322}, check=_label_beside_edge),
    Case(_RADIAL + "centerOnRoot", "a graph without children keeps the size it was given",
         {**graph([], algorithm="radial"), "width": 100, "height": 50}, {"radial.centerOnRoot": True},
         check=_given_size(100.0, 50.0)),
    Case(_RADIAL + "radius", "overlap removal does not look across circles: a child can stay on its root",
         _star(2, algorithm="radial"), {"radial.radius": 5}, check=_on_top_of("n1", "n0")),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "with no rounds a child with a port out on its left still "
         "moves left by it",
         graph([node("a", 20, 20, x=0, y=0),
                node("b", 20, 20, x=50, y=0, ports=[{"id": "p", "width": 10, "height": 6, "x": -10, "y": 7,
                                                     "layoutOptions": {PREFIX + "port.side": "WEST"}}])],
               algorithm="vovavOverlap", padding="[top=0,left=0,bottom=0,right=0]"),
         {"overlapRemoval.maxIterations": 0}, check=_at("b", 40.0, 0.0)),
    Case(_TREE + "edgeRoutingMode", "the layered content of a node routes its edge from the node's port",
         graph([dict(node("a", 40, 40, ports=[_on({"id": "p", "width": 4, "height": 4}, **{"port.side": "WEST"})]),
                     children=[node("c", 10, 10)]), node("b")],
               [edge("pc", "p", "c"), edge("ab", "a", "b")], algorithm="zevizu"),
         check=routed("pc")),
    Case(_RECT + "packing.strategy", "a port standing out of a child is not counted and reaches into its neighbour",
         graph([node("a", 30, 20, ports=[{"id": "p", "width": 10, "height": 6, "x": 30, "y": 7,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}]), node("b", 30, 20)],
               algorithm="rectpacking", padding="[top=0,left=0,bottom=0,right=0]",
               **{"spacing.nodeNode": 5, "rectpacking.widthApproximation.strategy": "TARGET_WIDTH",
                  "rectpacking.widthApproximation.targetWidth": 100}),
         {"rectpacking.packing.strategy": "SIMPLE"}, check=_at("b", 35.0, 0.0)),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "an edge coming in from a node outside keeps no strip free",
         graph([dict(node("X", 100, 100), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("c", 20, 20, x=10, y=10), node("d", 40, 40, x=50, y=50)]), node("Y", 20, 20)],
               [edge("k", "Y", "c")], algorithm="box"),
         check=_no_strip_kept("X")),
    Case(_TREE + "edgeEndTextureLength", "a second edge back to an earlier level still keeps the length before it",
         graph([node("a"), node("b"), node("c")],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca1", "c", "a"), edge("ca2", "c", "a")],
               algorithm="zevizu", direction="RIGHT"), {"zevizu.edgeEndTextureLength": 30},
         check=_second_back_edge_turns),
    Case(_TREE + "edgeEndTextureLength", "RIGHT: an edge back into a node deep in its band runs out before the band again",
         graph([node("r"), node("a", 100, 100), node("b"), node("c")],
               [edge("ra", "r", "a"), edge("rb", "r", "b"), edge("bc", "b", "c"), edge("cb", "c", "b")],
               algorithm="zevizu", direction="RIGHT"), check=_back_out_before_band),
    Case(_TREE + "edgeEndTextureLength", "a straight edge into a node deep in its band passes a point in line before it; no node moves",
         graph([node("r1"), node("b", 30, 4), node("r2"), node("t", 30, 60)],
               [edge("e1", "r1", "b"), edge("e2", "r2", "t")], algorithm="zevizu", separateConnectedComponents=False),
         {"zevizu.edgeEndTextureLength": 20}, check=_in_line_point_before_band),
    Case(_TREE + "edgeEndTextureLength", "the second edge between two nodes stays straight when the first bends",
         graph([node("a"), node("b")], [edge("e1", "a", "b"), edge("e2", "a", "b")], algorithm="zevizu"),
         {"zevizu.edgeEndTextureLength": -20}, check=_bends("e2", 0)),
    Case(_RECT + "trybox", "a child shrunk by its minimum size no longer keeps the packing",
         graph([node("a", 30, 10), node("b", 30, 10),
                _on(node("c", 30, 100), **{"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(30,10)"}),
                node("d", 30, 10)], algorithm="rectpacking"),
         {"rectpacking.trybox": True}, check=_box_priorities),
    Case("org.vedidiz.ruv.ridiv.debug.ridivPolys", "kept cells show 0 but X where the piece covers them: "
         "a's edge out runs across b",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("a", 40, 40, x=0, y=0), node("b", 40, 40, x=100, y=0)],
                     edges=[edge("ab", "a", "b", sections=[{"id": "s1", "startPoint": {"x": 20, "y": 40},
                                                            "bendPoints": [{"x": 20, "y": 60}, {"x": 120, "y": 60}],
                                                            "endPoint": {"x": 120, "y": 40}}])]),
                node("q", 20, 20)],
               [edge("x", "a", "q", sections=[{"id": "s2", "startPoint": {"x": 40, "y": 20},
                                               "endPoint": {"x": 200, "y": 20}}])], algorithm="box"),
         check=_kept_across_b),
    Case("org.vedidiz.ruv.ridiv.debug.ridivPolys", "a piece on the level's (0, 0) hides the cells kept for its "
         "routeless edge out",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("a", 40, 40, x=0, y=0)]), node("q", 20, 20)],
               [edge("x", "a", "q")], algorithm="box"),
         check=_no_strip_kept("p")),
    Case("org.vedidiz.ruv.ridiv.debug.ridivPolys", "a piece with a self loop shows its kept cells as X",
         graph([dict(node("X", 100, 100), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("c", 20, 20, x=10, y=10), node("d", 40, 40, x=50, y=50)],
                     edges=[edge("s", "c", "c")]), node("Y", 20, 20)],
               [edge("k", "c", "Y")], algorithm="box"),
         check=_no_strip_kept("X")),
    Case(_RADIAL + "rotation.computeAdditionalWedgeSpace", "children of a large root span under half a circle: "
         "the arc's middle ends at t + pi minus its width",
         graph([node("n0", 300, 300)] + [node(f"n{i}", 30 + 7 * i) for i in range(1, 4)],
               [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 4)], algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": 1.0, "radial.rotation.computeAdditionalWedgeSpace": True},
         check=_narrow_arc_ends_at("n0", "n1", "n3", 1.0)),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION can pull a child level with the root onto it",
         _star(2, algorithm="radial", **{"radial.radius": 200}),
         {"radial.compactor": "WEDGE_COMPACTION", "radial.compactionStepSize": 37}, check=_on_top_of("n1", "n0")),
    Case(_RADIAL + "optimizationCriteria", "CROSSING_MINIMIZATION_BY_POSITION takes the points from the root's centre: "
         "a's and b's segments cross unturned (from the bottom middle they would not)",
         graph([node("r", 400, 300), _on(node("a"), position="(50, -240)"), _on(node("b"), position="(100, 100)")],
               [edge("ra", "r", "a"), edge("rb", "r", "b")], algorithm="radial",
               **{"radial.wedgeCriteria": "LEAF_NUMBER"}),
         {"radial.optimizationCriteria": "CROSSING_MINIMIZATION_BY_POSITION"}, check=_turned_from_straight_below("r", "a")),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "a piece with fewer edges leaving goes first, "
         "even a smaller one",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=_THREE_PIECES),
                node("q", 20, 20)], [edge("x0", "c0", "q"), edge("x1", "c0", "q"), edge("y0", "c1", "q")],
               algorithm="layered"), check=_fewer_leaving_edges_first),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy",
         "given routes can put a piece with fewer edges leaving last",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=_THREE_PIECES),
                node("q", 20, 20)],
               [_with_route("x0", "c0", "q", {"x": 25, "y": 500}), _with_route("x1", "c0", "q", {"x": 10, "y": 25})]
               + [edge(f"y{i}", "c1", "q") for i in range(3)], algorithm="layered"), check=_routed_piece_last),
    Case("org.vedidiz.ruv.ridiv.componentCompaction.strategy", "cells for an edge without a route are kept near (0, 0)",
         graph([dict(node("p", 0, 0), layoutOptions={PREFIX + "algorithm": "ridiv"},
                     children=[node("a", 30, 20, x=0, y=0), node("b", 30, 20, x=50, y=0),
                               node("c", 30, 20, x=300, y=300)],
                     edges=[edge("ab", "a", "b")]), node("z", 30, 20, x=300, y=100)],
               [edge("cz", "c", "z")], algorithm="fixed"), check=_kept_cells_apart),
    Case("org.vedidiz.ruv.processingOrder.rootSelection", "CENTER_NODE on a root without a box takes the child "
         "nearest (0, 0), not the top-left one",
         graph([node("a", 10, 20, x=-840, y=-820), node("5", 20, 20, x=-960, y=-800),
                node("c", 40, 40, x=-940, y=-940)],
               algorithm="vovavCompaction"),
         same={"processingOrder.rootSelection": "FIXED", "processingOrder.preferredRoot": "a"}),
    Case(_RECT + "widthApproximation.strategy", "a nested node without size constraints keeps its given width as "
         "the least target", graph([_on(node("p", 250, 50, children=[node(f"c{i}") for i in range(6)]),
                                         algorithm="rectpacking")], algorithm="rectpacking"),
         check=_target_width_of("p", "250.0")),
    Case(_RECT + "widthApproximation.strategy", "with MINIMUM_SIZE a nested node's given width no longer counts",
         graph([_on(node("p", 250, 50, children=[node(f"c{i}") for i in range(6)]), algorithm="rectpacking",
                    **{"nodeSize.constraints": "[MINIMUM_SIZE]"})], algorithm="rectpacking"),
         check=_target_width_of("p", "120.0")),
    Case(_RECT + "widthApproximation.strategy", "the root's given width does not raise the target width",
         dict(graph(_RECTS, algorithm="rectpacking"), width=700), check=_target_width_of("root", "145.0")),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION tests the grandchild of a root with one child against its parent",
         graph([node(i) for i in "rab"], [edge("ra", "r", "a"), edge("ab", "a", "b")], algorithm="radial",
               **{"radial.radius": 150}), {"radial.compactor": "WEDGE_COMPACTION"},
         check=_pulled_in_off_parent),
    Case(_FORCE + "repulsion", "EADES: nodes of different connected components do not push each other",
         _TWO_PAIRS_EADES, {"force.repulsion": 5000}, same={}),
    Case(_FORCE + "repulsion", "EADES: they do with separateConnectedComponents off",
         _TWO_PAIRS_EADES, {"force.repulsion": 5000, "separateConnectedComponents": False},
         differs={"separateConnectedComponents": False}),
    Case(_FORCE + "repulsion", "EADES: an edge into a compound node's content does not join the compound to its end",
         graph([node("a"), node("c", children=[node("b")]), node("d")], [edge("ab", "a", "b"), edge("ad", "a", "d")],
               algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": 5000}, same={}),
    Case(_FORCE + "repulsion", "stress with interactive runs no force run, so EADES's repulsion changes nothing",
         graph([node("a", x=0, y=0), node("b", x=10, y=300), node("c", x=20, y=50), node("d", x=200, y=50)],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d")], algorithm="stress",
               interactive=True, **{"force.model": "EADES"}), {"force.repulsion": 5000}, same={}),
    Case(_STRESS + "desiredEdgeLength", "1e-154 is used, and leaves null coordinates without an error",
         chain(3, algorithm="stress"), {"stress.desiredEdgeLength": 1e-154}, check=_all_null),
    Case(_STRESS + "desiredEdgeLength", "1e-20 is used, but the nodes end far more than 1e-20 apart",
         chain(3, algorithm="stress"), {"stress.desiredEdgeLength": 1e-20}, check=_far_apart),
    Case("org.vedidiz.ruv.compaction.orthogonal", "the axis is the one of the larger distance between the centres",
         _compaction_pair(node("a", 100, 20, x=0, y=0), node("b", 20, 20, x=100, y=50)),
         {"compaction.orthogonal": True}, check=_at("b", 40.0, 50.0)),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a label wider than its node can leave it closer than the spacing",
         graph([node("a", 20, 20, x=0, y=0), node("b", 20, 20, x=0, y=200, labels=[{"text": "l", "width": 100,
                                                                                   "height": 10}])],
               algorithm="vovavCompaction", padding="[top=0,left=0,bottom=0,right=0]",
               **{"spacing.nodeNode": 10, "processingOrder.rootSelection": "FIXED",
                  "processingOrder.preferredRoot": "a"}),
         {"compaction.orthogonal": False}, check=_top_above("b", 29.9)),
    Case("org.vedidiz.ruv.compaction.orthogonal", "a child with a port standing out on its top can end on its parent",
         graph([node("a", 50, 40, x=0, y=50, ports=[{"id": "q", "x": 0, "y": -30, "width": 4, "height": 30}]),
                node("b", 20, 30, x=15, y=0)], algorithm="vovavCompaction"),
         {"compaction.orthogonal": False}, check=_on_top_of("a", "b")),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "with no rounds a child with a label out on its left still "
         "moves left by it",
         graph([node("a", 20, 20, x=0, y=0),
                node("b", 20, 20, x=100, y=100, labels=[{"text": "l", "width": 10, "height": 10, "x": -30, "y": 0}])],
               algorithm="vovavOverlap", padding="[top=0,left=0,bottom=0,right=0]"),
         {"overlapRemoval.maxIterations": 0}, check=_at("b", 70.0, 100.0)),
]
