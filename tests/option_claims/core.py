"""Claims of the core options."""

from option_claims import Case, chain, edge, find, graph, node  # noqa: F401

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


def _triangle():
    return graph([node("a"), node("b", 30, 40), node("c")],
                 [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c")])


def _xy(laid_out, ident):
    element = find(laid_out, ident)
    return element["x"], element["y"]


def _expect(value_of, expected):
    """A check that value_of(laid-out graph) equals expected."""
    def check(laid_out):
        got = value_of(laid_out)
        assert got == expected, f"{got!r} != {expected!r}"
    return check


def _unrouted(ident):
    def check(laid_out):
        assert "sections" not in find(laid_out, ident), f"{ident} was routed"
    return check


def _routed(ident):
    def check(laid_out):
        assert find(laid_out, ident).get("sections"), f"{ident} was not routed"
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


GENERAL = [
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm fails on a node with children",
         chain(2), {"algorithm": "noSuchAlgorithm"},
         error="Layout algorithm 'noSuchAlgorithm' not found"),
    Case("org.vedidiz.ruv.algorithm", "the message names the node's path from the root",
         _nested({_P + "algorithm": "Layered"}), error="Layout algorithm 'Layered' not found for \"root > p\""),
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm is ignored on a leaf",
         graph([node("a", layoutOptions={_P + "algorithm": "nope"}), node("b")], [edge("e", "a", "b")]),
         check=_routed("e")),
    Case("org.vedidiz.ruv.algorithm", "a blank text means the layered algorithm",
         chain(3), {"algorithm": "   "}, same={"algorithm": "layered"}),
    Case("org.vedidiz.ruv.algorithm", "a blank text on a nested node under INCLUDE_CHILDREN leaves its content unlaid",
         _nested({_P + "algorithm": " "}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_check_blank_nested_algorithm),
    Case("org.vedidiz.ruv.algorithm", "the box algorithm routes no edges",
         chain(2), {"algorithm": "box"}, check=_unrouted("e0")),
    Case("org.vedidiz.ruv.aspectRatio", "box replaces a ratio of 0 or less by 1.3",
         _boxes(("a", 40, 30), ("b", 20, 20), ("c", 30, 10), ("d", 50, 20)), {"algorithm": "box", "aspectRatio": -2},
         same={"algorithm": "box", "aspectRatio": 1.3}),
    Case("org.vedidiz.ruv.aspectRatio", "below 1 the layered direction becomes DOWN",
         _triangle(), {"aspectRatio": 0.5}, same={"aspectRatio": 0.5, "direction": "DOWN"}),
    Case("org.vedidiz.ruv.aspectRatio", "0 stacks the components one per row",
         _boxes(*[(f"r{i}", 20 + 7 * i, 15 + 5 * (i % 3)) for i in range(6)]), {"aspectRatio": 0},
         check=_expect(lambda l: (len({c["x"] for c in l["children"]}), len({c["y"] for c in l["children"]})), (1, 6))),
    Case("org.vedidiz.ruv.direction", "under INCLUDE_CHILDREN a nested level's own direction is ignored",
         _nested({_P + "direction": "DOWN"}, cross=False), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_expect(lambda l: _xy(l, "q2")[1] - _xy(l, "q1")[1], 0.0)),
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
    Case("org.vedidiz.ruv.contentAlignment", "box moves the content of the last box of a row only",
         graph([_holder("A", 40, 30, "[H_RIGHT, V_BOTTOM]"), _holder("B", 20, 20),
                _holder("C", 30, 10, "[H_RIGHT, V_BOTTOM]")]),
         {"algorithm": "box", "expandNodes": True}, check=_check_box_simple_alignment),
    Case("org.vedidiz.ruv.expandNodes", "group modes move the content of a widened box by half its growth",
         graph([_holder("A", 40, 30, "[H_RIGHT]"), _holder("B", 20, 20), _holder("C", 30, 10)]),
         {"algorithm": "box", "expandNodes": True, "box.packingMode": "GROUP_DEC"}, check=_check_group_expansion),
    Case("org.vedidiz.ruv.hierarchyHandling", "by default an edge between levels comes back without sections",
         _nested(), check=_unrouted("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN routes an edge between levels",
         _nested(), {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=_routed("eo")),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN fails on an edge out of a nested node laid out alone",
         _nested({_P + "hierarchyHandling": "SEPARATE_CHILDREN"}), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The source or the target of an edge could not be found."),
    Case("org.vedidiz.ruv.hierarchyHandling", "INCLUDE_CHILDREN acts as SEPARATE_CHILDREN under force",
         _nested(), {"algorithm": "force", "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=_unrouted("eo")),
    Case("org.vedidiz.ruv.padding", "a side left out is 0",
         chain(1), {"padding": "[left=30]"}, check=_expect(lambda l: _xy(l, "n0"), (30.0, 0.0))),
    Case("org.vedidiz.ruv.padding", "the key padding alone sets nothing",
         {**chain(2), "layoutOptions": {"padding": "[top=50,left=50,bottom=50,right=50]"}}, same={}),
    Case("org.vedidiz.ruv.padding", "the random algorithm adds it twice to the node's size",
         graph([node("a", 40, 20)]), {"algorithm": "random", "padding": "[top=10,left=10,bottom=10,right=10]"},
         check=_check_random_padding_twice),
    Case("org.vedidiz.ruv.interactiveLayout", "layer and position ids given in the input change nothing",
         graph([node("n0", layoutOptions={_P + "layered.layering.layerId": 5}), node("n1")], [edge("e", "n0", "n1")]),
         check=_expect(lambda l: (_xy(l, "n0"), find(l, "n0")["layoutOptions"][_P + "layered.layering.layerId"]),
                       ((12.0, 12.0), "5"))),
    Case("org.vedidiz.ruv.interactiveLayout", "true writes each node's layer, counted from 0",
         chain(3), {"interactiveLayout": True},
         check=_expect(lambda l: find(l, "n2")["layoutOptions"][_P + "layered.layering.layerId"], "2")),
    Case("org.vedidiz.ruv.omitNodeMicroLayout", "true spares node sizing's failure on a port without a side",
         _ported(side=False), {"algorithm": "force", "omitNodeMicroLayout": True},
         check=_expect(lambda l: _xy(l, "pp"), (10.0, -2.0))),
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
    Case("org.vedidiz.ruv.scaleFactor", "the node grows but its content is not scaled",
         _nested({_P + "scaleFactor": 2}, cross=False), check=_check_scaled_compound),
    Case("org.vedidiz.ruv.topdownLayout", "true fails under the top-down packing algorithm too",
         chain(2), {"algorithm": "topdownpacking", "topdownLayout": True},
         error="Topdown layout is not implemented yet in gorsan."),
    Case("org.vedidiz.ruv.box.packingMode", "GROUP_INC gathers a child up to twice the gathered area",
         _boxes(("E", 10, 10), ("F", 10, 10), ("D", 20, 20)), {"algorithm": "box", "box.packingMode": "GROUP_INC"},
         check=_expect(lambda l: _xy(l, "F"), (40.0, 15.0))),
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
    Case("org.vedidiz.ruv.bendPoints", "an edge with several sections fails the fixed algorithm",
         graph([node("a"), node("b")], [edge("e", "a", "b", layoutOptions={_P + "bendPoints": "(0, 0, 50, 50, 100, 0)"},
                                              sections=[{"id": f"s{i}", "startPoint": {"x": 0, "y": 0},
                                                         "endPoint": {"x": 1, "y": 1}} for i in range(2)])]),
         {"algorithm": "fixed"}, error="FixedLayoutProvider: edge with multiple sections"),
    Case("org.vedidiz.ruv.childAreaWidth", "force writes the width of its drawing without the padding",
         chain(3), {"algorithm": "force"},
         check=_expect(lambda l: float(l["layoutOptions"][_P + "childAreaWidth"]) + 100.0 - l["width"], 0.0)),
    Case("org.vedidiz.ruv.json.edgeCoords", "a value changes nothing",
         _nested(cross=False), {"json.edgeCoords": "ROOT", "json.shapeCoords": "ROOT"}, same={}),
]

# Spacings, partitions, node and port labels, ports, node sizes, top-down sizing, self loops and
# edges.
SPACING_AND_PORTS = [
]

CASES = GENERAL + SPACING_AND_PORTS
