"""Claims of the families options."""

import math

from option_claims import PREFIX, Case, chain, edge, find, graph, lay_out, node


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


def _one_point(laid_out):
    centres = {(c["x"] + c["width"] / 2, c["y"] + c["height"] / 2) for c in laid_out["children"]}
    assert len(centres) == 1, centres


def _centre_distance(laid_out, a, b):
    p, q = find(laid_out, a), find(laid_out, b)
    return math.hypot(p["x"] + p["width"] / 2 - q["x"] - q["width"] / 2,
                      p["y"] + p["height"] / 2 - q["y"] - q["height"] / 2)


def _all_null(laid_out):
    assert all(c["x"] is None and c["y"] is None for c in laid_out["children"])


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


def _stress_lengths(laid_out):
    assert abs(_centre_distance(laid_out, "n0", "n1") - 40) < 1
    assert abs(_centre_distance(laid_out, "n1", "n2") - 40) < 1


def _fixed_moved_with_drawing(laid_out):
    b = find(laid_out, "b")
    assert (b["x"], b["y"]) != (500, 0)
    assert abs(_centre_distance(laid_out, "a", "b") - 100) < 1


def _order_ids(laid_out):
    assert [find(laid_out, f"n{i}")["layoutOptions"][PREFIX + "radial.orderId"] for i in range(1, 5)] == \
        ["0", "1", "2", "3"]
    assert PREFIX + "radial.orderId" not in find(laid_out, "n0").get("layoutOptions", {})


def _tree_levels(laid_out):
    assert [find(laid_out, f"n{i}")["layoutOptions"][PREFIX + "zevizu.treeLevel"] for i in range(3)] == \
        ["0", "1", "2"]


def _no_sections(laid_out):
    assert all("sections" not in e for e in laid_out["edges"])


def _bend_before_band(laid_out):
    # n0 -> n2 arrives head-on; with a negative length it still bends 3 (edgeNode) above n2's band.
    n2 = find(laid_out, "n2")
    assert _bend_points(laid_out, "e2")[-1] == {"x": n2["x"] + n2["width"] / 2, "y": n2["y"] - 3}


def _slots(order):
    def check(laid_out):
        assert sorted(["n1", "n2", "n3", "n4"], key=lambda i: find(laid_out, i)["x"]) == order
    return check


def _bfs(laid_out):
    assert find(laid_out, "b")["y"] == find(laid_out, "c")["y"] > find(laid_out, "a")["y"]


def _three_cells(laid_out):
    sizes = [(c["width"], round(c["height"], 2)) for c in laid_out["children"]]
    assert sizes == [(150.0, 106.08), (150.0, 106.08), (320.0, 106.08)]


def _stretched(laid_out):
    assert [(c["width"], c["height"]) for c in laid_out["children"]] == [(478.0, 478.0), (478.0, 478.0), (976.0, 478.0)]


def _wider_than_target(laid_out):
    assert laid_out["width"] - 30 > 80  # padding 15 on each side


def _target_width_left(laid_out):
    assert laid_out["layoutOptions"]["targetWidth"] == "50.0"


def _box_priorities(laid_out):
    assert [c["layoutOptions"][PREFIX + "priority"] for c in laid_out["children"]] == ["4", "3", "2", "1"]


def _interactive_order(laid_out):
    assert [c["id"] for c in laid_out["children"]] == ["e", "a", "b", "c", "d"]
    assert find(laid_out, "e")["layoutOptions"][PREFIX + "rectpacking.currentPosition"] == "0"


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


_RECTS = [node("a", 40, 30), node("b", 20, 50), node("c", 30, 20), node("d", 60, 10), node("e", 25, 25)]
_OVERLAPPING = [node("a", 40, 30, x=0, y=0), node("b", 30, 30, x=20, y=10), node("c", 30, 20, x=100, y=80)]
_FORCE = "org.vedidiz.ruv.force."
_STRESS = "org.vedidiz.ruv.stress."
_RADIAL = "org.vedidiz.ruv.radial."
_RECT = "org.vedidiz.ruv.rectpacking."
_TREE = "org.vedidiz.ruv.zevizu."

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
    Case(_FORCE + "repulsion", "FRUCHTERMAN_REINGOLD ignores the repulsion", chain(4, algorithm="force"),
         {"force.repulsion": 50}, same={}),
    Case(_FORCE + "repulsion", "NaN under EADES leaves null coordinates without an error",
         chain(4, algorithm="force", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_all_null),
    Case(_FORCE + "repulsivePower", "k on an edge gives it k bend points",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), **{"force.repulsivePower": 3})], algorithm="force"),
         check=_bend_count("e", 3)),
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
    Case(_STRESS + "epsilon", "NaN reads as 0.001", chain(4, algorithm="stress"), {"stress.epsilon": "NaN"},
         same={"stress.epsilon": 0.001}),
    Case(_STRESS + "epsilon", "above 1 stops after the first sweep", chain(6, algorithm="stress"),
         {"stress.epsilon": 1.5}, same={"stress.iterationLimit": 0}),
    Case(_STRESS + "iterationLimit", "a negative limit runs one sweep, as 0", chain(4, algorithm="stress"),
         {"stress.iterationLimit": -5}, same={"stress.iterationLimit": 0}),
    Case(_STRESS + "dimension", "X keeps the force run's y coordinates", chain(4, algorithm="stress"),
         {"stress.dimension": "X"}, check=_same_y_as_force),
    Case(_STRESS + "fixed", "a fixed node keeps its place in the component, not its input coordinates",
         graph([node("a", x=0, y=0), _on(node("b", x=500, y=0), **{"stress.fixed": True}), node("c", x=500, y=400)],
               [edge("ab", "a", "b"), edge("bc", "b", "c")], algorithm="stress", interactive=True),
         check=_fixed_moved_with_drawing),
    # radial
    Case(_RADIAL + "radius", "NaN fails", _star(5, algorithm="radial"), {"radial.radius": "NaN"},
         error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "radius", "0 takes the largest node diagonal", _star(5, algorithm="radial"),
         same={"radial.radius": math.hypot(30, 20)}),
    Case(_RADIAL + "compactionStepSize", "0 moves nothing under a compactor",
         _star(5, algorithm="radial", **{"radial.radius": 200}),
         {"radial.compactor": "WEDGE_COMPACTION", "radial.compactionStepSize": 0}, same={}),
    Case(_RADIAL + "compactor", "WEDGE_COMPACTION pulls a wide radius in",
         _star(5, algorithm="radial", **{"radial.radius": 200}), {"radial.compactor": "WEDGE_COMPACTION"}, differs={}),
    Case(_RADIAL + "rotation.targetAngle", "ignored without rotate", _star(5, algorithm="radial"),
         {"radial.rotation.targetAngle": 1.0}, same={}),
    Case(_RADIAL + "rotation.targetAngle", "NaN fails with rotate", _star(5, algorithm="radial"),
         {"radial.rotate": True, "radial.rotation.targetAngle": "NaN"},
         error="The radial layout does not fit into finite coordinates."),
    Case(_RADIAL + "rotation.targetAngle", "a positive angle turns clockwise on the screen",
         _star(3, algorithm="radial"), {"radial.rotate": True, "radial.rotation.targetAngle": math.pi / 2},
         check=_child_left_of_root),
    Case(_RADIAL + "sorter", "POLAR_COORDINATE writes the order ids below the root", _star(5, algorithm="radial"),
         {"radial.sorter": "POLAR_COORDINATE"}, check=_order_ids),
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
    Case(_RECT + "widthApproximation.strategy", "the width used is left under the key targetWidth",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.widthApproximation.strategy": "TARGET_WIDTH", "rectpacking.widthApproximation.targetWidth": 50},
         check=_target_width_left),
    Case(_RECT + "whiteSpaceElimination.strategy", "an enlarging strategy fails under packing NONE",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.packing.strategy": "NONE", "rectpacking.whiteSpaceElimination.strategy": "TO_ASPECT_RATIO"},
         error="The graph does not contain rows."),
    Case(_RECT + "packing.compaction.iterations", "0 makes the single run, as 1",
         graph(_RECTS, algorithm="rectpacking"),
         {"rectpacking.packing.compaction.iterations": 0}, same={"rectpacking.packing.compaction.iterations": 1}),
    Case(_RECT + "desiredPosition", "without interactive the wishes are ignored",
         graph(_RECTS[:4] + [_on(node("e", 25, 25), **{"rectpacking.desiredPosition": 0})], algorithm="rectpacking"),
         check=_input_order),
    Case(_RECT + "desiredPosition", "with interactive the child list takes the wished order",
         graph(_RECTS[:4] + [_on(node("e", 25, 25), **{"rectpacking.desiredPosition": 0})], algorithm="rectpacking"),
         {"interactive": True}, check=_interactive_order),
    Case(_RECT + "trybox", "the box hand-over overwrites the priorities",
         graph([node("a", 40, 30), node("b", 20, 30), node("c", 30, 30), node("d", 60, 30)], algorithm="rectpacking"),
         {"rectpacking.trybox": True}, check=_box_priorities),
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
    Case(_TREE + "positionConstraint", "ignored under other weightings",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": 3}) for i in (1,)]
               + [node("n2"), node("n3"), node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu"), check=_slots(["n1", "n2", "n3", "n4"])),
    Case(_TREE + "searchOrder", "BFS hangs c beside b", graph(
        [node("a"), node("b"), node("c")], [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")],
        algorithm="zevizu"), {"zevizu.searchOrder": "BFS"}, check=_bfs),
    # top-down packing
    Case("org.vedidiz.ruv.topdownpacking.nodeArrangement.strategy", "a short last row is widened",
         graph([node(f"n{i}") for i in range(3)], algorithm="topdownpacking"), check=_three_cells),
    Case("org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy", "a larger node stretches every child",
         dict(graph([node(f"n{i}") for i in range(3)], algorithm="topdownpacking"), width=1000, height=1000),
         check=_stretched),
    # VOVaV
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "any value fails", graph(_OVERLAPPING, algorithm="vovavOverlap"),
         {"underlyingLayoutAlgorithm": "layered"},
         error="org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine"),
    Case("org.vedidiz.ruv.underlyingLayoutAlgorithm", "the empty text is dropped and does not fail",
         graph(_OVERLAPPING, algorithm="vovavCompaction"), {"underlyingLayoutAlgorithm": ""}, check=_laid_out),
    Case("org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "vovavOverlap stores its own settings",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"processingOrder.spanningTreeCostFunction": "CENTER_DISTANCE"},
         check=_overlap_settings),
    Case("org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "vovavOverlap ignores a given cost",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"processingOrder.spanningTreeCostFunction": "CENTER_DISTANCE"},
         same={}),
    Case("org.vedidiz.ruv.overlapRemoval.maxIterations", "0 keeps the input arrangement",
         graph(_OVERLAPPING, algorithm="vovavOverlap"), {"overlapRemoval.maxIterations": 0}, check=_input_arrangement),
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
    Case("org.vedidiz.ruv.ridiv.debug.ridivPolys", "written after the run, replacing a given value",
         graph([node("a"), node("b", x=50), node("c", y=100), node("d", x=300, y=300)], [edge("ab", "a", "b")],
               algorithm="ridiv"), {"ridiv.debug.ridivPolys": "mine", "ridiv.debug.ridivGraph": "mine"},
         check=_ridiv_debug),
    # second reading
    Case(_RECT + "desiredPosition", "-1 goes behind the children without a wish; equal wishes at the end reverse",
         graph([_on(node(i, 30, 20), **{"rectpacking.desiredPosition": w}) for i, w in (("a", 9), ("b", 9), ("c", -1))]
               + [node("d", 30, 20), node("e", 30, 20)], algorithm="rectpacking"),
         {"interactive": True}, check=_wished_order),
    Case(_TREE + "positionConstraint", "a wish for a free slot can lose it to an earlier conflict",
         graph([node("n0")] + [_on(node(f"n{i}"), **{"zevizu.positionConstraint": w}) for i, w in ((1, 1), (2, 1), (3, 2))]
               + [node("n4")], [edge(f"e{i}", "n0", f"n{i}") for i in range(1, 5)],
               algorithm="zevizu", **{"zevizu.weighting": "CONSTRAINT"}), check=_slots(["n4", "n1", "n2", "n3"])),
    Case(_RADIAL + "wedgeCriteria", "NODE_SIZE puts the children of a large only child across the root",
         graph([node("n0"), node("n1", 300, 300), node("a"), node("b")],
               [edge("e1", "n0", "n1"), edge("x", "n1", "a"), edge("y", "n1", "b")], algorithm="radial"),
         check=_far_side_of_root),
    Case(_FORCE + "temperature", "infinity under stress puts the nodes of a component on one point",
         chain(4, algorithm="stress"), {"force.temperature": "Infinity"}, check=_one_point),
    Case(_FORCE + "repulsion", "NaN under stress puts the nodes of a component on one point",
         chain(4, algorithm="stress", **{"force.model": "EADES"}), {"force.repulsion": "NaN"}, check=_one_point),
    # third reading
    Case(_FORCE + "model", "FRUCHTERMAN_REINGOLD weighs the pull by the edges' priority",
         graph([node("a"), node("b")], [_on(edge("e", "a", "b"), priority=2)], algorithm="force"),
         {"force.temperature": 0.05, "force.iterations": 3000}, check=_fr_pull_by_priority),
    Case(_FORCE + "temperature", "a huge finite value leaves null coordinates", chain(10, algorithm="force"),
         {"force.temperature": 1e304}, check=_all_null),
    Case(_FORCE + "repulsivePower", "EADES can carry the bend points far off the line, FRUCHTERMAN_REINGOLD hardly",
         _parallel_bends("EADES"), check=_eades_bends_off_line),
    Case(_STRESS + "epsilon", "0 still sweeps a path after 1000 sweeps", chain(4, algorithm="stress"),
         {"stress.epsilon": 0, "stress.iterationLimit": 2000},
         differs={"stress.epsilon": 0, "stress.iterationLimit": 1000}),
    Case(_RADIAL + "radius", "a finite radius whose circles overflow fails", chain(3, algorithm="radial"),
         {"radial.radius": 1e308}, error="The radial layout does not fit into finite coordinates."),
    Case("org.vedidiz.ruv.overlapRemoval.runScanline", "1449 children overlapping on a diagonal are too many pairs",
         _overlap_diagonal(1449), {"overlapRemoval.maxIterations": 1},
         error="more than 1048576 pairs of children overlap; overlap removal does not take that many"),
]
