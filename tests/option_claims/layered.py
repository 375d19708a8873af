"""Claims of the layered options."""

import collections
import math

from option_claims import PREFIX, Case, chain, edge, find, full, geometry, graph, lay_out, node, with_options  # noqa: F401

L = PREFIX + "layered."
SURROUNDING = "[top=10,left=0,bottom=10,right=0]"


def x_ranks(laid_out, idents):
    """The layer of each node, counted by the distinct x positions of the nodes given."""
    xs = sorted({find(laid_out, ident)["x"] for ident in idents})
    return {ident: xs.index(find(laid_out, ident)["x"]) for ident in idents}


def listed(names, pairs, **options):
    """The nodes listed in the order of `names`, with an edge per pair."""
    return graph([node(n) for n in names], [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)], **options)


def wide_and_narrow():
    """Under POLYLINE: n, narrower than w in its layer, fed by a and b and feeding z."""
    return graph([node("a"), node("b"), node("w", 100, 20), node("n"), node("z")],
                 [edge("aw", "a", "w"), edge("an", "a", "n"), edge("bn", "b", "n"), edge("nz", "n", "z"),
                  edge("wz", "w", "z")], edgeRouting="POLYLINE")


def back_from_far_side():
    """Under POLYLINE: a's only port faces away from b, which a feeds; w, wide, shares a's layer."""
    a = node("a", layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
             ports=[{"id": "ap", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}])
    return graph([node("s"), a, node("w", 200, 20), node("b", 30, 100)],
                 [edge("sa", "s", "a"), edge("sw", "s", "w"), edge("ab", "ap", "b"), edge("wb", "w", "b")],
                 edgeRouting="POLYLINE")


def on_left_border(laid_out, ident, beside):
    border = find(laid_out, beside)["x"]
    return any(p["x"] == border for p in find(laid_out, ident)["sections"][0].get("bendPoints", []))


def edges_leaving_compound(**compound_options):
    """a, inside compound node c, with two edges (attached to a itself) to x and y outside."""
    c = {"id": "c", "children": [node("a", 30, 60)], "layoutOptions": {L + k: v for k, v in compound_options.items()}}
    return graph([c, node("x"), node("y")], [edge("e1", "a", "x"), edge("e2", "a", "y")],
                 hierarchyHandling="INCLUDE_CHILDREN")


def edges_entering_compound(**compound_options):
    """a, inside compound node c, with two edges (attached to a itself) from x and y outside."""
    g = edges_leaving_compound(**compound_options)
    g["edges"] = [edge("e1", "x", "a"), edge("e2", "y", "a")]
    return g


def same_end(laid_out, first, second):
    return find(laid_out, first)["sections"][-1]["endPoint"] == find(laid_out, second)["sections"][-1]["endPoint"]


def same_start(laid_out, first, second):
    return find(laid_out, first)["sections"][0]["startPoint"] == find(laid_out, second)["sections"][0]["startPoint"]


def crossed_under_hub(**compound_options):
    """r feeds a1 and a2; a1 feeds b2 and a2 feeds b1: the input order crosses. With options, a compound
    node carrying them is added."""
    g = graph([node("r"), node("a1"), node("a2"), node("b1"), node("b2")],
              [edge("r1", "r", "a1"), edge("r2", "r", "a2"), edge("e1", "a1", "b2"), edge("e2", "a2", "b1")])
    if compound_options:
        g["children"].append({"id": "c", "children": [node("q")],
                              "layoutOptions": {L + k: v for k, v in compound_options.items()}})
    return g


def sweepiness_graph(value):
    """A compound node with two ports on each side, wired outside across each other, and a free pair
    inside; the sweepiness given on the compound node."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4} for i in range(4)]
    c = {"id": "c", "ports": ports, "children": [node(f"i{j}") for j in range(4)], "edges": [edge("ii", "i0", "i1")],
         "layoutOptions": {L + "crossingMinimization.hierarchicalSweepiness": value}}
    outer = [node(f"o{j}") for j in range(4)]
    edges = [edge(f"oe{j}", f"o{j}", f"p{j}") if j < 2 else edge(f"oe{j}", f"p{j}", f"o{j}") for j in range(4)]
    return graph([c] + outer, edges + [edge("x1", "o0", "o3"), edge("x2", "o1", "o2")],
                 hierarchyHandling="INCLUDE_CHILDREN")


def without_sweepiness(laid_out):
    laid_out = geometry(laid_out)
    find(laid_out, "c")["layoutOptions"].pop(L + "crossingMinimization.hierarchicalSweepiness", None)
    return laid_out


def sided_sweepiness(value, direction):
    """sweepiness_graph with the ports fixed on the west (p0, p1) and east (p2, p3) sides, laid out in
    `direction`; the geometry without the sweepiness."""
    g = sweepiness_graph(value)
    c = find(g, "c")
    c["layoutOptions"][PREFIX + "portConstraints"] = "FIXED_SIDE"
    for i, port in enumerate(c["ports"]):
        port["layoutOptions"] = {PREFIX + "port.side": "WEST" if i < 2 else "EAST"}
    return without_sweepiness(lay_out(with_options(g, {"direction": direction})))


def degree_ports(counts, side="EAST", **options):
    """s (FIXED_SIDE) with ports x0, x1, ... on one side; port xi has counts[i] edges to nodes of its own."""
    ports = [{"id": f"x{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for i in range(len(counts))]
    s = node("s", 60, 60, ports=ports, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    targets = [node(f"t{i}_{j}") for i, c in enumerate(counts) for j in range(c)]
    edges = [edge(f"e{i}_{j}", f"x{i}", f"t{i}_{j}") for i, c in enumerate(counts) for j in range(c)]
    return graph([s] + targets, edges, **options)


def port_order(ident, key="y"):
    return lambda g: [p["id"] for p in sorted(find(g, ident)["ports"], key=lambda p: p[key])]


def self_loops(k, **node_options):
    """n, between a and b, with k self-loops attached to the node itself."""
    n = node("n", 60, 40, layoutOptions={PREFIX + key: value for key, value in node_options.items()})
    return graph([node("a"), n, node("b")],
                 [edge("x", "a", "n"), edge("y", "n", "b")] + [edge(f"l{i}", "n", "n") for i in range(k)])


def loop_ends(laid_out, ident):
    """The sides of node n at which the self-loop starts and ends."""
    n = find(laid_out, "n")
    section = find(laid_out, ident)["sections"][0]

    def side(point):
        if point["x"] == n["x"] + n["width"]:
            return "EAST"
        if point["x"] == n["x"]:
            return "WEST"
        return "NORTH" if point["y"] == n["y"] else "SOUTH"
    return side(section["startPoint"]), side(section["endPoint"])


def bends(laid_out, ident):
    return len(find(laid_out, ident)["sections"][0].get("bendPoints", []))


def shared_port_fan():
    """s's one port p (fixed at the top of s) feeds t0 and t1, which lie lower, and t2, which lies
    higher; z feeds t0 too."""
    p = {"id": "p", "width": 0, "height": 0, "x": 30, "y": 0, "layoutOptions": {PREFIX + "port.side": "EAST"}}
    s = node("s", ports=[p], layoutOptions={PREFIX + "portConstraints": "FIXED_POS"})
    return graph([s, node("t0"), node("t1"), node("t2"), node("z")],
                 [edge("e0", "p", "t0"), edge("e1", "p", "t1"), edge("e2", "p", "t2"), edge("z1", "z", "t0")])


# Promotion by the share of edge helpers over a longest-path layering.
PERCENTAGE_PROMOTION = {"layered.layering.strategy": "LONGEST_PATH",
                        "layered.layering.nodePromotion.strategy": "DUMMYNODE_PERCENTAGE"}


def promotion_graph():
    return graph([node(f"n{i}") for i in range(6)],
                 [edge(f"e{k}", f"n{a}", f"n{b}") for k, (a, b) in
                  enumerate([(1, 4), (0, 4), (3, 4), (0, 1), (0, 4), (4, 5), (0, 2)])],
                 separateConnectedComponents=False)


def compound_with_port(routing=None, **inner):
    """A compound node whose content (a, b) is one connected graph wired to its port p, next to d."""
    options = {L + "compaction.connectedComponents": True, **{PREFIX + k: v for k, v in inner.items()}}
    if routing:
        options[PREFIX + "edgeRouting"] = routing
    content = {"id": "c", "width": 100, "height": 100, "layoutOptions": options,
               "ports": [{"id": "p", "width": 5, "height": 5}],
               "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b"), edge("pe", "p", "a")]}
    return graph([content, node("d")], [edge("e", "d", "p")])


def labelled_port_level(routing, kids):
    """A compound node whose content (nodes named by `kids`) is joined to nothing, with one
    labelled port whose labels are placed inside."""
    return graph([{"id": "c", "width": 100, "height": 100, "children": [node(k) for k in kids],
                   "ports": [{"id": "p", "width": 5, "height": 5,
                              "labels": [{"id": "pl", "text": "p", "width": 10, "height": 8}]}],
                   "layoutOptions": {L + "compaction.connectedComponents": True, PREFIX + "edgeRouting": routing,
                                     PREFIX + "portLabels.placement": "[INSIDE]"}}])


def crossed():
    """a1 and a2 above each other; a1 feeds b2 and a2 feeds b1, so the input order b1, b2 crosses."""
    return graph([node("a1"), node("a2"), node("b1"), node("b2")],
                 [edge("e1", "a1", "b2"), edge("e2", "a2", "b1")], separateConnectedComponents=False)


def crossed_at_given_places():
    """crossed() with x and y given so that an order by them keeps b1 above b2, crossing the edges."""
    g = crossed()
    for n in g["children"]:
        n["x"], n["y"] = (0 if n["id"].startswith("a") else 100), (0 if n["id"].endswith("1") else 100)
    return g


def above(first, second):
    """Checks that node `first` lies above node `second`."""
    return lambda g: find(g, first)["y"] < find(g, second)["y"]


def fed_in_order():
    """a, b, x, y listed in that order; a feeds y and x, b feeds x; input order forced, greedy
    switching off, components together."""
    return graph([node(n) for n in "abxy"], [edge("e1", "a", "y"), edge("e2", "b", "x"), edge("e3", "a", "x")],
                 **{"layered.crossingMinimization.forceNodeModelOrder": True, "separateConnectedComponents": False,
                    "layered.crossingMinimization.greedySwitch.type": "OFF"})


def east_port(ident):
    return {"id": ident, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}


def spline_wrapped():
    """Six nodes with a cycle, wrapped by SINGLE_EDGE and routed as SPLINES, laid out RIGHT."""
    pairs = [("n5", "n2"), ("n1", "n3"), ("n2", "n1"), ("n1", "n4"), ("n0", "n4"), ("n4", "n2")]
    return graph([node(f"n{i}", 30, 30) for i in range(6)], [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)],
                 **{"layered.wrapping.strategy": "SINGLE_EDGE", "edgeRouting": "SPLINES", "aspectRatio": 0.2,
                    "direction": "RIGHT"})


def nested_port_fan(inner_merge):
    """Two edges from port p of x, inside B inside A, to y1 and y2 outside A; B's merge value given."""
    inner = {"id": "B", "layoutOptions": {L + "mergeHierarchyEdges": inner_merge},
             "children": [node("x", ports=[{"id": "p", "width": 4, "height": 4}])]}
    return graph([{"id": "A", "children": [inner, node("z")]}, node("y1"), node("y2")],
                 [edge("e1", "p", "y1"), edge("e2", "p", "y2")])


def border_crossings(laid_out, compound, idents):
    """Where each edge's route (in the top graph's coordinates) crosses the right border of the
    top-level compound node."""
    box = find(laid_out, compound)
    right = box["x"] + box["width"]
    crossings = []
    for ident in idents:
        s = find(laid_out, ident)["sections"][0]
        pts = [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]
        for p, q in zip(pts, pts[1:]):
            if p["x"] != q["x"] and min(p["x"], q["x"]) <= right <= max(p["x"], q["x"]):
                crossings.append(p["y"] + (right - p["x"]) / (q["x"] - p["x"]) * (q["y"] - p["y"]))
                break
    assert len(crossings) == len(idents)
    return crossings


def split_unless_inner_merges(laid_out):
    """The edges cross A's border at two points; with B's value true as well, at one."""
    merged = lay_out(with_options(nested_port_fan(True), {"hierarchyHandling": "INCLUDE_CHILDREN"}))
    assert len(set(border_crossings(laid_out, "A", ["e1", "e2"]))) == 2
    assert len(set(border_crossings(merged, "A", ["e1", "e2"]))) == 1



def flexible_in_nested(where):
    """Under INCLUDE_CHILDREN and NETWORK_SIMPLEX placement on both levels: node b (30 x 30) in the
    compound q, with two EAST ports feeding tall nodes, and NODE_SIZE flexibility on `where`."""
    simplex = {L + "nodePlacement.strategy": "NETWORK_SIMPLEX"}
    flexible = {L + "nodePlacement.networkSimplex.nodeFlexibility.default": "NODE_SIZE"}
    b = node("b", 30, 30, layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER"},
             ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
                    for p in ("p1", "p2")])
    q = {"id": "q", "layoutOptions": {**simplex, **(flexible if where == "the nested graph" else {})},
         "children": [b, node("t1", 80, 80), node("t2", 80, 80), node("s", 30, 30)],
         "edges": [edge("e1", "p1", "t1"), edge("e2", "p2", "t2"), edge("e0", "s", "b")]}
    return graph([q, node("y")], [edge("qy", "q", "y")], hierarchyHandling="INCLUDE_CHILDREN",
                 **simplex, **(flexible if where == "the root" else {}))


def positioned_fan(inner, **options):
    """Nested node k holds a feeding b1, b2, b3, whose positions put them in the order b3, b2, b1 both
    across RIGHT and across DOWN; `inner` are k's options, `options` the root's."""
    fan = [node("a")] + [node(b, layoutOptions={PREFIX + "position": f"({100 - 40 * i}, {100 - 40 * i})"})
                         for i, b in enumerate(("b1", "b2", "b3"))]
    return graph([node("k", children=fan, edges=[edge(f"e{b}", "a", b) for b in ("b1", "b2", "b3")],
                       layoutOptions={full(k): v for k, v in inner.items()}), node("z")],
                 [edge("ez", "z", "k")], **options)


def across(laid_out, idents, axis):
    return sorted(idents, key=lambda i: find(laid_out, i)[axis])


def checked(predicate):
    def check(laid_out):
        assert predicate(laid_out)
    return check


def promotable(labelled=()):
    """Six nodes under LONGEST_PATH layering with four edge helpers; promotion moves n2 one layer
    back a pass (to n4's layer, then to n1's). The edges numbered in `labelled` carry a centre label."""
    pairs = [(1, 4), (0, 4), (3, 4), (0, 1), (0, 4), (4, 5), (0, 2)]
    label = {"labels": [{"id": "l", "text": "x", "width": 10, "height": 10}]}
    return graph([node(f"n{i}") for i in range(6)],
                 [edge(f"e{k}", f"n{a}", f"n{b}", **(label if k in labelled else {})) for k, (a, b) in enumerate(pairs)],
                 separateConnectedComponents=False, **{"layered.layering.strategy": "LONGEST_PATH"})


def crossed_content(nested):
    """Under INCLUDE_CHILDREN: c holds three crossed layers, fed and read by edges from outside; c's
    own thoroughness is `nested`."""
    content = ([node(f"{r}{i}") for r in "abc" for i in range(4)],
               [edge(f"e{i}", f"a{i}", f"b{3 - i}") for i in range(4)]
               + [edge(f"f{i}", f"b{i}", f"c{(i + 2) % 4}") for i in range(4)]
               + [edge("g0", "a3", "b3"), edge("g1", "a0", "b2"), edge("g2", "a3", "b3")])
    c = {**node("c"), "children": content[0], "edges": content[1], "layoutOptions": {L + "thoroughness": nested}}
    return graph([c, node("x"), node("y")], [edge("x1", "x", "a0"), edge("x2", "x", "a3"), edge("y1", "c2", "y")],
                 hierarchyHandling="INCLUDE_CHILDREN")


def content_boxes(laid_out):
    return [(n["x"], n["y"]) for n in find(laid_out, "c")["children"]]


def switchable(total):
    """n0 ... n(total-1), of which n0 -> n3, n1 -> n2 and n1 -> n3 leave the layering's order crossed
    under crossing minimization NONE; the other nodes are isolated."""
    return graph([node(f"n{i}") for i in range(total)],
                 [edge("e03", "n0", "n3"), edge("e12", "n1", "n2"), edge("e13", "n1", "n3")])


def interactive_components():
    """a -> b and d -> e given at the top and the bottom, the isolated c given between them."""
    return graph([node("a", x=0, y=0), node("b", x=100, y=0), node("c", x=100, y=200), node("d", x=0, y=400),
                  node("e", x=100, y=400)], [edge("ab", "a", "b"), edge("de", "d", "e")])


def wrapped_priority(value):
    """n0 -> n2 -> n1 -> n2 and n0 -> n1, the edge n1 -> n2 carrying the direction priority value."""
    return graph([node("n0", 30, 30), node("n1", 10, 20), node("n2", 80, 50)],
                 [edge("e0", "n0", "n2"), edge("e1", "n2", "n1"),
                  edge("e2", "n1", "n2", layoutOptions={L + "priority.direction": value}), edge("e3", "n0", "n1")])


def n1_before_n2(laid_out):
    return find(laid_out, "n1")["x"] < find(laid_out, "n2")["x"]

def west_looped():
    """a and b of fixed port sides, an edge from a's WEST port to b's WEST port."""
    def sided(ident):
        return node(ident, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                    ports=[{"id": ident + "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}])
    return graph([sided("a"), sided("b")], [edge("e", "ap", "bp")])
def ports_by_edge_groups(between):
    """s's two EAST ports lead to t by edges in groups 7 and 1 (the group-7 edge listed first), with
    `between` other edges listed between the two."""
    group = L + "considerModelOrder.groupModelOrder.crossingMinimizationId"
    side = {PREFIX + "port.side": "EAST"}
    s = node("s", 30, 40, ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": side} for p in ("p1", "p2")],
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([s, node("t")] + [node(f"f{i}") for i in range(between + 1)],
                 [edge("eA", "p1", "t", layoutOptions={group: 7})]
                 + [edge(f"x{i}", f"f{i}", f"f{i + 1}") for i in range(between)]
                 + [edge("eB", "p2", "t", layoutOptions={group: 1})],
                 **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                    "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"})


def group_1_port_first_only_when_near(laid_out):
    far = lay_out(ports_by_edge_groups(6))
    return find(laid_out, "p2")["y"] < find(laid_out, "p1")["y"] and find(far, "p1")["y"] < find(far, "p2")["y"]


def interactive_compound(greedy):
    """INCLUDE_CHILDREN with INTERACTIVE crossing minimization everywhere: a compound node c holding one
    node, with an edge to its sibling a; `greedy` the hierarchical greedy switching."""
    interactive = {L + "crossingMinimization.strategy": "INTERACTIVE"}
    return graph([node("a"), {"id": "c", "children": [node("x")], "layoutOptions": interactive}],
                 [edge("e", "c", "a")], hierarchyHandling="INCLUDE_CHILDREN",
                 **{"layered.crossingMinimization.strategy": "INTERACTIVE",
                    "layered.crossingMinimization.greedySwitchHierarchical.type": greedy})


def nested_include_start(inner_greedy=None, **root_options):
    """A root laying out its own level alone, with a nested node c that lays out its content with
    INCLUDE_CHILDREN and no crossing minimization: a compound node k holding one node, with an edge
    from k to its sibling a. `inner_greedy` is c's own hierarchical greedy switching."""
    inner = {PREFIX + "hierarchyHandling": "INCLUDE_CHILDREN", L + "crossingMinimization.strategy": "NONE"}
    if inner_greedy:
        inner[L + "crossingMinimization.greedySwitchHierarchical.type"] = inner_greedy
    k = {"id": "k", "children": [node("x")], "layoutOptions": {L + "crossingMinimization.strategy": "NONE"}}
    c = {"id": "c", "children": [node("a"), k], "edges": [edge("e", "k", "a")], "layoutOptions": inner}
    return graph([c, node("z")], **root_options)


def hub_under_force(inner_greedy=None, **root_options):
    """A force root with INCLUDE_CHILDREN around a nested node c, laid out by the layered algorithm,
    that holds the content of crossed_under_hub in its input order; `inner_greedy` is c's own
    hierarchical greedy switching."""
    hub = crossed_under_hub()
    inner = {PREFIX + "algorithm": "layered", L + "crossingMinimization.forceNodeModelOrder": True}
    if inner_greedy:
        inner[L + "crossingMinimization.greedySwitchHierarchical.type"] = inner_greedy
    c = {"id": "c", "children": hub["children"], "edges": hub["edges"], "layoutOptions": inner}
    return graph([c, node("z")], algorithm="force", hierarchyHandling="INCLUDE_CHILDREN", **root_options)


def aborts(graph, message):
    """Whether laying out `graph` stops with the abort exception and this message."""
    try:
        lay_out(graph)
    except BaseException as error:  # the abort exception derives from BaseException only
        return type(error).__name__ == "Abort" and message in str(error)
    return False


def partitioned_by_width(*widths):
    """n2 -> n0 -> n1 in partitions 2, 0 and 1, of the widths given, under INTERACTIVE cycle breaking."""
    return graph([node(f"n{i}", w, 20, layoutOptions={PREFIX + "partitioning.partition": p})
                  for i, (w, p) in enumerate(zip(widths, (2, 0, 1)))], [edge("e0", "n2", "n0"), edge("e1", "n0", "n1")],
                 **{"partitioning.activate": True, "layered.cycleBreaking.strategy": "INTERACTIVE"})


def fan(n=3):
    """s with edges to t0 ... t(n-1)."""
    return graph([node("s")] + [node(f"t{i}") for i in range(n)], [edge(f"e{i}", "s", f"t{i}") for i in range(n)])


def spline_fan_in_compound(**inner):
    """fan(8) with spline routing as the content of compound node c, alone on the root; INCLUDE_CHILDREN."""
    content = fan(8)
    c = {"id": "c", "children": content["children"], "edges": content["edges"],
         "layoutOptions": {PREFIX + k: v for k, v in {"edgeRouting": "SPLINES", **inner}.items()}}
    return graph([c], hierarchyHandling="INCLUDE_CHILDREN", edgeRouting="SPLINES")


def tall_layer(passing):
    """s -> m0 ... m3 -> t, the m nodes 30 x 60 (m0 asking for unzipping only where it pays), and
    `passing` more edges s -> t that pass through the m nodes' layer."""
    middle = [node(f"m{i}", 30, 60) for i in range(4)]
    middle[0]["layoutOptions"] = {L + "layerUnzipping.minimizeEdgeLength": True}
    return graph([node("s")] + middle + [node("t")],
                 [edge(f"a{i}", "s", f"m{i}") for i in range(4)] + [edge(f"b{i}", f"m{i}", "t") for i in range(4)]
                 + [edge(f"p{i}", "s", "t") for i in range(passing)])


def thick_passing(laid, thickness):
    """`laid` with its passing edges p0, p1, ... given the edge thickness."""
    for e in laid["edges"]:
        if e["id"].startswith("p"):
            e["layoutOptions"] = {PREFIX + "edge.thickness": thickness}
    return laid


def labelled_passing(laid, width, height):
    """`laid` with a centre label of the given size on each of its passing edges p0, p1, ..."""
    for e in laid["edges"]:
        if e["id"].startswith("p"):
            e["labels"] = [{"id": "l" + e["id"], "text": "x", "width": width, "height": height}]
    return laid


def hub_with_leaves(leaves):
    """h fed by a chain c0 -> c1 -> c2 -> c3 (c0 also feeding z, so the chain is no tree) and by
    `leaves` single nodes: h has leaves + 1 edges."""
    nodes = [node("h"), node("z")] + [node(f"c{i}") for i in range(4)] + [node(f"l{i}") for i in range(leaves)]
    edges = ([edge("ez", "c0", "z"), edge("ch", "c3", "h")] + [edge(f"c{i}e", f"c{i}", f"c{i + 1}") for i in range(3)]
             + [edge(f"le{i}", f"l{i}", "h") for i in range(leaves)])
    return graph(nodes, edges)


def hub_with_separate_sink():
    """hub_with_leaves(14) (h has 15 edges) plus h -> s, s a LAST_SEPARATE node: 16 edges at h."""
    g = hub_with_leaves(14)
    g["children"].append(node("s", layoutOptions={PREFIX + "layered.layering.layerConstraint": "LAST_SEPARATE"}))
    g["edges"].append(edge("hs", "h", "s"))
    return g


def hub_with_outside_edge(leaves=14, treatment=True):
    """hub_with_leaves(leaves) inside compound k (h has leaves + 1 edges there) and an edge from y
    outside k to h, laid out as one with INCLUDE_CHILDREN; k sets the treatment."""
    inner = hub_with_leaves(leaves)
    k = {"id": "k", "children": inner["children"], "edges": inner["edges"],
         "layoutOptions": {PREFIX + "layered.highDegreeNodes.treatment": treatment}}
    return graph([k, node("y")], [edge("yh", "y", "h")], hierarchyHandling="INCLUDE_CHILDREN")


def inner_places(laid_out):
    return {c["id"]: (c["x"], c["y"]) for c in find(laid_out, "k")["children"]}


def two_cycle():
    return graph([node("a"), node("b")], [edge("e1", "a", "b"), edge("e2", "b", "a")])


def level_pair(b2_y, semi):
    """r feeds a1 and a2, a1 feeds b1 and a2 feeds b2; b1 (20 high) is given y 50, b2 (40 high) b2_y, and
    positions that put b2 first."""
    return graph([node("r"), node("a1"), node("a2"),
                  node("b1", 30, 20, x=0, y=50, layoutOptions={PREFIX + "position": "(0, 100)"}),
                  node("b2", 30, 40, x=0, y=b2_y, layoutOptions={PREFIX + "position": "(0, 0)"})],
                 [edge("r1", "r", "a1"), edge("r2", "r", "a2"), edge("e1", "a1", "b1"), edge("e2", "a2", "b2")],
                 **{"layered.crossingMinimization.semiInteractive": semi})


def option_of(ident, key):
    return lambda g: find(g, ident)["layoutOptions"][PREFIX + key]


def free_port_node():
    """s has two ports on its east side without a fixed order: p1 with one edge, p2 with three."""
    east = {PREFIX + "port.side": "EAST"}
    s = node("s", ports=[{"id": "p1", "width": 4, "height": 4, "layoutOptions": east},
                         {"id": "p2", "width": 4, "height": 4, "layoutOptions": east}])
    return graph([s, node("a"), node("b"), node("c"), node("d")],
                 [edge("e1", "p1", "a"), edge("e2", "p2", "b"), edge("e3", "p2", "c"), edge("e4", "p2", "d")])


def north_port_switch(allow, inside=False, side="NORTH"):
    """With inside, b holds a child k that its port bn feeds."""
    options = {PREFIX + "port.side": side}
    if allow:
        options[L + "allowNonFlowPortsToSwitchSides"] = True
    b = node("b", ports=[{"id": "bn", "width": 4, "height": 4, "layoutOptions": options}],
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    if inside:
        b.update(children=[node("k")], edges=[edge("ei", "bn", "k")])
    return graph([node("x"), b, node("y"), node("z")],
                 [edge("e0", "x", "b"), edge("e1", "bn", "z"), edge("e2", "y", "z"), edge("e3", "x", "y")])


def east_port_to_last(constraints=None):
    """Nested b: an edge from its EAST port p into its LAST_SEPARATE child k (fed by m too)."""
    options = {PREFIX + "portConstraints": constraints} if constraints else {}
    b = node("b", 100, 100, layoutOptions=options,
             ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}],
             children=[node("k", layoutOptions={L + "layering.layerConstraint": "LAST_SEPARATE"}), node("m")],
             edges=[edge("ei", "p", "k"), edge("e2", "m", "k")])
    return graph([b])


def spanning_edge():
    """a -> b -> c with an edge a -> c that passes b's layer."""
    return graph([node("a"), node("b"), node("c")], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("long", "a", "c")])


def cut_long_edge():
    """Laid out DOWN, a chain n0 ... n19 that MULTI_EDGE wrapping cuts after n2, with an edge n1 -> n14."""
    g = chain(20, direction="DOWN", aspectRatio=0.3, **{"layered.wrapping.strategy": "MULTI_EDGE"})
    g["edges"].append(edge("long", "n1", "n14"))
    return g


def parallel_chains(n=10):
    """Two chains a0 ... and b0 ... side by side from s to t: no layer may take a wrapping cut."""
    return graph([node("s"), node("t")] + [node(f"{r}{i}") for r in "ab" for i in range(n)],
                 [edge(f"e{r}{i}", f"{r}{i}", f"{r}{i + 1}") for r in "ab" for i in range(n - 1)]
                 + [edge(f"s{r}", "s", f"{r}0") for r in "ab"] + [edge(f"{r}t", f"{r}{n - 1}", "t") for r in "ab"])


def lead_in_to_parallel_chains():
    """l0 -> l1 -> l2 -> s, then parallel_chains(7): cuts are allowed only before l1, l2 and s."""
    g = parallel_chains(7)
    g["children"] += [node(f"l{i}") for i in range(3)]
    g["edges"] += [edge("l01", "l0", "l1"), edge("l12", "l1", "l2"), edge("l2s", "l2", "s")]
    return g


def cycle_with_group(group):
    """The cycle a -> b -> c -> a, a in the cycle-breaking group given."""
    a = node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": group})
    return graph([a, node("b"), node("c")], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "a")])


def first_in_cycle(**groups):
    """a (FIRST, listed second) in the cycle a -> b -> a with b -> c; cycle-breaking groups as given."""
    def member(ident, **extra):
        options = dict(extra)
        if ident in groups:
            options[L + "considerModelOrder.groupModelOrder.cycleBreakingId"] = groups[ident]
        return node(ident, layoutOptions=options)
    return graph([member("b"), member("a", **{L + "layering.layerConstraint": "FIRST"}), member("c")],
                 [edge("e1", "a", "b"), edge("e2", "b", "a"), edge("e3", "b", "c")],
                 **{"layered.cycleBreaking.strategy": "MODEL_ORDER",
                    "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"})


def unordered_sink(constraint=None):
    """a -> b -> s under BF_MODEL_ORDER layering, s without a model order and with the layer
    constraint given."""
    options = {L + "considerModelOrder.noModelOrder": True}
    if constraint:
        options[L + "layering.layerConstraint"] = constraint
    return graph([node("a"), node("b"), node("s", layoutOptions=options)],
                 [edge("ab", "a", "b"), edge("bs", "b", "s")], **{"layered.layering.strategy": "BF_MODEL_ORDER"})


def fails(graph, message):
    """Whether laying out `graph` fails with a RuntimeError holding this message."""
    try:
        lay_out(graph)
    except RuntimeError as error:
        return message in str(error)
    return False


def bfs_cycles(unordered):
    """Cycles through a, b and c broken by BFS_NODE_ORDER; the node named has no input order."""
    return graph([node(x, layoutOptions={L + "considerModelOrder.noModelOrder": True} if x == unordered else {})
                  for x in "abc"],
                 [edge(s + t, s, t) for s, t in ("ab", "ac", "ba", "bc", "ca")],
                 **{"layered.cycleBreaking.strategy": "BFS_NODE_ORDER"})


def left_to_right(laid_out, idents):
    return "".join(sorted(idents, key=lambda ident: find(laid_out, ident)["x"]))


def bend_xs(laid_out, ident):
    return [p["x"] for p in find(laid_out, ident)["sections"][0].get("bendPoints", [])]


def vertical_runs(laid_out, ident):
    """(x, lowest y, highest y) of each vertical segment of the edge's route."""
    s = find(laid_out, ident)["sections"][0]
    ps = [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]
    return [(p["x"], min(p["y"], q["y"]), max(p["y"], q["y"])) for p, q in zip(ps, ps[1:])
            if p["x"] == q["x"] and p["y"] != q["y"]]


def around_label_layer():
    """e7 and e8 enter b's west ports from the gaps on either side of the layer of e8's label."""
    def boxed(ident, width, height, ports=()):
        return node(ident, width, height, labels=[{"text": "L", "width": 12, "height": 8}],
                    ports=[{"id": n, "width": 4, "height": 4} for n in ports])
    return graph([boxed("n1", 20, 40), boxed("n2", 20, 15), boxed("b", 50, 20, ["b0", "b2"]), node("n4", 20, 20),
                  node("a", 20, 20, ports=[{"id": n, "width": 4, "height": 4} for n in ("a0", "a2")]),
                  node("m", 50, 20, ports=[{"id": n, "width": 4, "height": 4} for n in ("m0", "m1")])],
                 [edge("e0", "a2", "m1"), edge("e4", "b2", "a0"), edge("e7", "a2", "b0"),
                  edge("e8", "m1", "b2", labels=[{"text": "x", "width": 10, "height": 6}]), edge("e13", "a0", "m0")],
                 separateConnectedComponents=False)


def labelled_span(width, height):
    """A label on an edge a -> d that passes the layers of b and of c (c of the size given)."""
    label = {"id": "l", "text": "lab", "width": 20, "height": 10}
    return graph([node("a"), node("b"), node("c", width, height), node("d")],
                 [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "d"),
                  edge("long", "a", "d", labels=[label])])


def labelled_back_span():
    """Chain a -> b -> c -> d and a label on d -> a, which runs backwards past c, then b."""
    label = {"id": "l", "text": "lab", "width": 20, "height": 10}
    return graph([node("a"), node("b"), node("c"), node("d")],
                 [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "d"),
                  edge("back", "d", "a", labels=[label])],
                 **{"layered.cycleBreaking.strategy": "MODEL_ORDER"})


def nested_pair(**inner):
    content = {"id": "c", "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b")],
               "layoutOptions": {L + k: v for k, v in inner.items()}}
    return graph([content, node("x")], [edge("e", "x", "c")])


def label_side(laid_out, label, ident):
    """Whether the label lies above or below the straight run of edge `ident` beneath or over it."""
    box = find(laid_out, label)
    section = find(laid_out, ident)["sections"][0]
    points = [section["startPoint"]] + section.get("bendPoints", []) + [section["endPoint"]]
    middle = box["x"] + box["width"] / 2
    for p, q in zip(points, points[1:]):
        if p["y"] == q["y"] and min(p["x"], q["x"]) <= middle <= max(p["x"], q["x"]):
            return "above" if box["y"] + box["height"] <= p["y"] else "below"
    raise AssertionError("no straight run under the label")


def fan_listed(order):
    """s with edges to x, y and z (edges listed in that order); the nodes listed as `order` gives."""
    nodes = {ident: node(ident) for ident in "sxyz"}
    return graph([nodes[ident] for ident in order], [edge(f"e{t}", "s", t) for t in "xyz"])


def fan_from_ports(constraints, sources=("s2", "s0", "s1")):
    """fan_listed("szyx") with s's edges leaving its EAST ports `sources` (listed s0, s1, s2)."""
    ports = [{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
             for p in ("s0", "s1", "s2")]
    g = fan_listed("szyx")
    find(g, "s").update(height=60, ports=ports, layoutOptions={PREFIX + "portConstraints": constraints})
    for e, port in zip(g["edges"], sources):
        e["sources"] = [port]
    return g


def fan_in_groups(ids=True):
    """r feeds a, b and c, listed so; a in crossing minimization group 2, b in group 1 (if `ids`)."""
    group = L + "considerModelOrder.groupModelOrder.crossingMinimizationId"
    return graph([node("r"), node("a", layoutOptions={group: 2} if ids else {}),
                  node("b", layoutOptions={group: 1} if ids else {}), node("c")],
                 [edge(f"r{t}", "r", t) for t in "abc"],
                 **{"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"})


def crossed_in_groups(strategy, ids=True):
    """a, b, c feed x, y, z crosswise (a -> z, b -> y, c -> x), in one component, under
    forceNodeModelOrder and the group-order `strategy`; x in crossing minimization group 1 (if `ids`)."""
    group = L + "considerModelOrder.groupModelOrder.crossingMinimizationId"
    return graph([node(n) for n in "abc"] + [node("x", layoutOptions={group: 1} if ids else {}), node("y"), node("z")],
                 [edge(f"e{s}", s, t) for s, t in zip("abc", "zyx")], separateConnectedComponents=False,
                 **{"layered.crossingMinimization.forceNodeModelOrder": True,
                    "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": strategy})


def fed_by_one_node():
    """f's FIXED_ORDER ports f0, f1 feed s's listed ports s0, s1 crosswise: f0 -> s1, f1 -> s0."""
    def port(ident, side):
        return {"id": ident, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
    return graph([node("f", 30, 60, ports=[port("f0", "EAST"), port("f1", "EAST")],
                       layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER"}),
                  node("s", 30, 60, ports=[port("s0", "WEST"), port("s1", "WEST")],
                       layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})],
                 [edge("a", "f0", "s1"), edge("b", "f1", "s0")])


def ported_fan(port_options=None, node_options=None):
    """s (60 x 60) with edges to x, y and z, each leaving a port of its own with `port_options`."""
    ports = [{"id": f"p{t}", "width": 4, "height": 4, "layoutOptions": port_options or {}} for t in "xyz"]
    return graph([node("s", 60, 60, ports=ports, layoutOptions=node_options or {})] + [node(t) for t in "xyz"],
                 [edge(f"e{t}", f"p{t}", t) for t in "xyz"])


def first_bend_x(laid_out):
    """The smallest x of a bend point of fan(3)'s edges."""
    return min(b["x"] for i in range(3) for b in find(laid_out, f"e{i}")["sections"][0].get("bendPoints", []))


def curve_gap(laid_out):
    """The least horizontal gap between a point of a spline (sampled) and a node beside it, other
    than the edge's own ends."""
    boxes = {c["id"]: (c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"]) for c in laid_out["children"]}
    gaps = []
    for e in laid_out["edges"]:
        p = [e["sections"][0]["startPoint"], *e["sections"][0].get("bendPoints", []), e["sections"][0]["endPoint"]]
        for i in range(0, len(p) - 3, 3):
            for t in (k / 40 for k in range(1, 40)):
                x, y = (sum(w * q[a] for w, q in zip(((1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3),
                                                      p[i:i + 4])) for a in "xy")
                gaps += [max(x1 - x, x - x2) for n, (x1, y1, x2, y2) in boxes.items()
                         if n not in (e["sources"][0], e["targets"][0]) and y1 < y < y2]
    return min(gaps)


def fan_in_compound(**inner):
    """fan_listed("szyx") as the content of compound node c, fed by o; laid out with INCLUDE_CHILDREN."""
    content = fan_listed("szyx")
    c = {"id": "c", "children": content["children"], "edges": content["edges"],
         "layoutOptions": {PREFIX + k: v for k, v in inner.items()}}
    return graph([node("o"), c], [edge("oc", "o", "c")], hierarchyHandling="INCLUDE_CHILDREN")


def routed_back(laid_out):
    """How many edges end left of where they start."""
    return sum(e["sections"][0]["endPoint"]["x"] < e["sections"][0]["startPoint"]["x"] for e in laid_out["edges"])


def twin_gap(laid_out, vertical):
    """How far apart the edges x and y of twin_long_edges() pass the middle of b's layer; `vertical`
    for a layout in the direction DOWN or UP."""
    b = find(laid_out, "b")
    along, across = ("y", "x") if vertical else ("x", "y")
    middle = b[along] + b["height" if vertical else "width"] / 2

    def passes(ident):
        s = find(laid_out, ident)["sections"][0]
        points = [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]
        return next(p[across] + (middle - p[along]) / (q[along] - p[along]) * (q[across] - p[across])
                    for p, q in zip(points, points[1:])
                    if p[along] != q[along] and min(p[along], q[along]) <= middle <= max(p[along], q[along]))
    return abs(passes("x") - passes("y"))


def twin_long_edges():
    """a -> b -> c with two edges x and y from a to c that pass b's layer."""
    return graph([node("a"), node("b"), node("c")],
                 [edge("e0", "a", "b"), edge("e1", "b", "c"), edge("x", "a", "c"), edge("y", "a", "c")])


def chain_with_skips():
    """A chain of 20 with seven edges that skip one or two nodes around the planned cuts 5, 10, 15."""
    g = chain(20)
    g["edges"] += [edge(f"x{a}_{b}", f"n{a}", f"n{b}") for a, b in [(3, 6), (4, 6), (2, 5), (9, 11), (8, 10),
                                                                        (14, 16), (13, 15)]]
    return g


def steps(values):
    return [b - a for a, b in zip(values, values[1:])]


def top_to_bottom(laid_out, idents):
    return "".join(sorted(idents, key=lambda ident: find(laid_out, ident)["y"]))


def reading_order(laid_out, idents):
    """The nodes by x, and by y where x ties."""
    return "".join(sorted(idents, key=lambda ident: (find(laid_out, ident)["x"], find(laid_out, ident)["y"])))


def hub_with_tree(depth, leaves=14):
    """h fed by a chain c0 ... c5 (c0 also feeding z), by `leaves` single nodes and by a path
    m(depth-1) -> ... -> m0 -> h: 16 edges at h for the defaults."""
    nodes = ([node("h"), node("z")] + [node(f"c{i}") for i in range(6)] + [node(f"l{i}") for i in range(leaves)]
             + [node(f"m{i}") for i in range(depth)])
    edges = ([edge("ez", "c0", "z"), edge("ch", "c5", "h"), edge("mh", "m0", "h")]
             + [edge(f"c{i}e", f"c{i}", f"c{i + 1}") for i in range(5)]
             + [edge(f"le{i}", f"l{i}", "h") for i in range(leaves)]
             + [edge(f"me{i}", f"m{i + 1}", f"m{i}") for i in range(depth - 1)])
    return graph(nodes, edges)


def north_ports_compound(spacing, k=3):
    """A compound node with k ports on its north side, each wired inside to a node of its own."""
    north = {PREFIX + "port.side": "NORTH"}
    content = {"id": "c", "ports": [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": north} for i in range(k)],
               "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE",
                                 PREFIX + "separateConnectedComponents": False,
                                 L + "spacing.edgeEdgeBetweenLayers": spacing},
               "children": [node(f"a{i}") for i in range(k)],
               "edges": [edge(f"i{i}", f"p{i}", f"a{i}") for i in range(k)]}
    return graph([content, node("u")], [edge(f"o{i}", "u", f"p{i}") for i in range(k)])


def scc_with_first(group):
    """a (listed first, cycle-breaking group given) -> c, b -> a, b -> c, c -> b: a lies in a cycle."""
    a = node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": group})
    return graph([a, node("b"), node("c")],
                 [edge("ac", "a", "c"), edge("ba", "b", "a"), edge("bc", "b", "c"), edge("cb", "c", "b")])


def fixed_side_cycle():
    """n0 -> n4 -> n5 -> n1 -> n2 -> n0 through ports on fixed sides, n0 listed first."""
    sides = {"n0": "EAST NORTH", "n1": "WEST", "n2": "NORTH", "n4": "WEST EAST", "n5": "WEST NORTH"}
    nodes = [node(n, ports=[{"id": f"{n}p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": s}}
                            for i, s in enumerate(ss.split())], layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
             for n, ss in sides.items()]
    return graph(nodes, [edge("e1", "n4p1", "n5p0"), edge("e2", "n1p0", "n2p0"), edge("e3", "n2p0", "n0p0"),
                         edge("e6", "n0p1", "n4p0"), edge("e7", "n5p1", "n1p0")])


def inside(g, **root_options):
    """g's content and options moved into k, nested in o, with y beside o: two levels down."""
    k = {"id": "k", "children": g["children"], "edges": g["edges"], "layoutOptions": g["layoutOptions"]}
    return graph([{"id": "o", "children": [k]}, node("y")], **root_options)
def scc_with_last(order="abcd", **options):
    """a -> b, a -> d, b -> a, c -> a, d -> b, listed in the given order, d in cycle-breaking group 5
    under SCC_NODE_TYPE: a, b and d form a cycle."""
    group = {"d": {"layoutOptions": {L + "considerModelOrder.groupModelOrder.cycleBreakingId": 5}}}
    return graph([node(k, **group.get(k, {})) for k in order],
                 [edge("ab", "a", "b"), edge("ad", "a", "d"), edge("ba", "b", "a"), edge("ca", "c", "a"),
                  edge("db", "d", "b")], **{"layered.cycleBreaking.strategy": "SCC_NODE_TYPE", **options})


def rows(laid_out, n=20):
    return len({find(laid_out, f"n{i}")["y"] for i in range(n)})


def farther_from_ratio(unwrapped, target):
    """Checks that the drawing was wrapped and that its width/height ratio lies farther from the
    target, as a factor, than that of the unwrapped layout."""
    def distance(laid_out):
        return abs(math.log(laid_out["width"] / laid_out["height"] / target))

    def check(laid_out):
        base = lay_out(unwrapped)
        assert rows(laid_out, len(base["children"])) > 1
        assert distance(laid_out) > distance(base)
    return check


def first_layer(ident):
    return {L + "layering.layerConstraint": ident}



def passes_below(edge_ident, node_ident):
    """Checks that the bend points of the edge reach below the node."""
    def check(laid_out):
        ys = [p["y"] for p in find(laid_out, edge_ident)["sections"][0].get("bendPoints", [])]
        box = find(laid_out, node_ident)
        assert ys and max(ys) > box["y"] + box["height"]
    return check


def promotion_width(**options):
    """Eight nodes where, under LONGEST_PATH, NIKOLOV's width limit stops a promotion that NO_BOUNDARY makes."""
    return listed([f"n{i}" for i in range(8)],
                  [("n3", "n7"), ("n2", "n4"), ("n2", "n6"), ("n1", "n2"), ("n1", "n3"), ("n4", "n5"),
                   ("n3", "n5"), ("n0", "n3"), ("n0", "n1")], **options)


def promoted(strategy):
    return geometry(lay_out(promotion_width(**{"layered.layering.strategy": "LONGEST_PATH",
                                               "layered.layering.nodePromotion.strategy": strategy})))


def interactive_sweep(value):
    """The sweepiness graph with INTERACTIVE crossing minimization on both levels."""
    g = sweepiness_graph(value)
    for level in (g, find(g, "c")):
        level["layoutOptions"][L + "crossingMinimization.strategy"] = "INTERACTIVE"
    return g


def run_started_at_node(c_value, m_value):
    """The sweepiness graph moved into a node m that starts INCLUDE_CHILDREN below a root that does
    not; c carries c_value and m m_value."""
    g = sweepiness_graph(c_value)
    m = {"id": "m", "children": g["children"], "edges": g["edges"],
         "layoutOptions": {PREFIX + "hierarchyHandling": "INCLUDE_CHILDREN",
                           L + "crossingMinimization.hierarchicalSweepiness": m_value}}
    return graph([m])


def sweep_geometry(laid_out):
    """A laid-out run_started_at_node graph without the two sweepiness values."""
    laid_out = geometry(laid_out)
    for ident in "cm":
        find(laid_out, ident)["layoutOptions"].pop(L + "crossingMinimization.hierarchicalSweepiness", None)
    return laid_out


def fixed_order_sweep(value):
    """The sweepiness graph with FIXED_ORDER ports, two on each side, each wired to a node inside."""
    g = sweepiness_graph(value)
    c = find(g, "c")
    c["layoutOptions"][PREFIX + "portConstraints"] = "FIXED_ORDER"
    for i, p in enumerate(c["ports"]):
        p["layoutOptions"] = {PREFIX + "port.side": "WEST" if i < 2 else "EAST"}
    c["edges"] += [edge("w0", "p0", "i1"), edge("w1", "p1", "i0"), edge("w2", "i2", "p2"), edge("w3", "i3", "p3")]
    return g


def unwired_fixed_sweep(value, constraints):
    """The sweepiness graph with its ports on fixed sides under `constraints`, none wired inside."""
    g = sweepiness_graph(value)
    c = find(g, "c")
    c["layoutOptions"][PREFIX + "portConstraints"] = constraints
    for i, p in enumerate(c["ports"]):
        p["layoutOptions"] = {PREFIX + "port.side": "WEST" if i < 2 else "EAST"}
    return g


def two_components():
    """a -> b and c -> d, listed in that order."""
    return graph([node("a"), node("b"), node("c"), node("d", 30, 50)], [edge("e", "a", "b"), edge("f", "c", "d")])


def side_ports(sides, **node_options):
    """s (FIXED_SIDE) with ports x0, x1, ... on the sides given."""
    ports = [{"id": f"x{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for i, side in enumerate(sides)]
    return node("s", 60, 60, ports=ports, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", **node_options})


def inside_x(laid_out, ident, x):
    box = find(laid_out, ident)
    return box["x"] < x < box["x"] + box["width"]


def end_x(laid_out, ident):
    return find(laid_out, ident)["sections"][0]["endPoint"]["x"]


def into_east_port(unused=False):
    """a -> b, the edge ending in b's only port, fixed on its east side; unused: b has a second port
    there without edges."""
    sides = ["EAST", "EAST"] if unused else ["EAST"]
    b = node("b", ports=[{"id": f"bp{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                         for i, side in enumerate(sides)], layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([node("a"), b], [edge("e", "a", "bp0")])


def level_with_first(target):
    """a listed first, then n and x without model order; the cycle a -> n -> a, and x -> target."""
    no = {L + "considerModelOrder.noModelOrder": True}
    return graph([node("a"), node("n", layoutOptions=no), node("x", layoutOptions=no)],
                 [edge("e1", "a", "n"), edge("e2", "n", "a"), edge("e3", "x", target)])


def model_order_cycle_layout(target):
    return left_to_right(lay_out(with_options(level_with_first(target), {"layered.cycleBreaking.strategy": "MODEL_ORDER"})),
                         "an")


def first_in_cycle_nested(**groups):
    """first_in_cycle inside the compound node B, laid out with the root under INCLUDE_CHILDREN."""
    inner = first_in_cycle(**groups)
    box = {"id": "B", "layoutOptions": inner["layoutOptions"], "children": inner["children"], "edges": inner["edges"]}
    return graph([box, node("z")], **{"hierarchyHandling": "INCLUDE_CHILDREN", **{
        k[len(PREFIX):]: v for k, v in inner["layoutOptions"].items()}})


def successors_by_group(nested, **groups):
    """a -> b, a -> c and the cycle b <-> c under DFS_NODE_ORDER with ENFORCED groups as given; nested:
    inside the compound node B, laid out with the root under INCLUDE_CHILDREN."""
    options = {"layered.cycleBreaking.strategy": "DFS_NODE_ORDER",
               "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"}
    nodes = [node(k, layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": groups[k]}
                  if k in groups else {}) for k in "abc"]
    edges = [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("bc", "b", "c"), edge("cb", "c", "b")]
    if not nested:
        return graph(nodes, edges, **options)
    box = {"id": "B", "children": nodes, "edges": edges, "layoutOptions": {full(k): v for k, v in options.items()}}
    return graph([box, node("z")], hierarchyHandling="INCLUDE_CHILDREN", **options)


def cycle_with_busy_node(strategy):
    """The cycle a -> b -> c -> a, a in group 1 with two more edges out (to x1 -> b and x2), under ENFORCED
    and the cycle breaker given."""
    return graph([node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": 1})]
                 + [node(k) for k in ("b", "c", "x1", "x2")],
                 [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a"), edge("ax1", "a", "x1"),
                  edge("ax2", "a", "x2"), edge("x1b", "x1", "b")],
                 **{"layered.cycleBreaking.strategy": strategy,
                    "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"})


def first_in_cycle_with_inner_group(group):
    """first_in_cycle(a=1) beside a compound node whose child sets the group given, the root under
    INCLUDE_CHILDREN."""
    level = first_in_cycle(a=1)
    inner = {"id": "Q", "children": [node("q", layoutOptions={
        L + "considerModelOrder.groupModelOrder.cycleBreakingId": group})], "layoutOptions": level["layoutOptions"]}
    return with_options(graph(level["children"] + [inner], level["edges"]),
                        {**level["layoutOptions"], "hierarchyHandling": "INCLUDE_CHILDREN"})


def first_in_group(group):
    """f (FIRST, cycle-breaking group given) -> x (group 0)."""
    group_of = L + "considerModelOrder.groupModelOrder.cycleBreakingId"
    return graph([node("f", layoutOptions={L + "layering.layerConstraint": "FIRST", group_of: group}),
                  node("x", layoutOptions={group_of: 0})], [edge("e", "f", "x")])


def crossed_behind_port(threshold):
    """A compound node holding the crossed pair a1 -> b2, a2 -> b1 (kept in input order) with a port wired
    to a1; its greedy-switching threshold given."""
    inner = crossed()
    c = {"id": "c", "ports": [{"id": "p", "width": 4, "height": 4}], "children": inner["children"],
         "edges": inner["edges"] + [edge("pe", "p", "a1")],
         "layoutOptions": {L + "crossingMinimization.forceNodeModelOrder": True,
                           PREFIX + "separateConnectedComponents": False,
                           L + "crossingMinimization.greedySwitch.activationThreshold": threshold}}
    return graph([node("o"), c], [edge("oe", "o", "p")])


def helpers_in_layer():
    """n2 listed before n7 in one layer, which also holds the label of e2 and the helper of the port edge
    e5 that runs backwards (from n5's west port)."""
    west = {PREFIX + "port.side": "WEST"}
    n5 = node("n5", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": west}],
              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([node("n0"), node("n1"), node("n2", ports=[{"id": "q", "width": 4, "height": 4}]), n5, node("n7")],
                 [edge("e1", "n7", "n0"), edge("e2", "n5", "n0", labels=[{"id": "l", "text": "l", "width": 12, "height": 15}]),
                  edge("e3", "n2", "n1"), edge("e5", "p", "q")])
def pieces(laid_out, n=20):
    """The rows of a wrapped chain n0 ... n(n-1) in a RIGHT layout: one more than the times the chain
    does not move on to the right."""
    xs = [find(laid_out, f"n{i}")["x"] for i in range(n)]
    return 1 + sum(b <= a for a, b in zip(xs, xs[1:]))


def chain_and_span():
    """A chain of 20 with an edge from its first node to its last."""
    g = chain(20)
    g["edges"].append(edge("long", "n0", "n19"))
    return g


def two_chains_and_loop():
    """a -> b and c -> d, c 12 wide with a self-loop; listed d, a, b, c."""
    return graph([node("d", 25, 35), node("a", 53, 20), node("b", 17, 16), node("c", 12, 41)],
                 [edge("e1", "a", "b"), edge("e2", "c", "d"), edge("loop", "c", "c")],
                 separateConnectedComponents=False)


def two_cycle_inside(weight=None, listed_on_root=False):
    """Under INCLUDE_CHILDREN: the cycle a -> b -> a inside compound node c, fed by x; a -> b weighted.
    The cycle's edges are listed on c, or on the root."""
    ab = edge("ab", "a", "b")
    if weight is not None:
        ab["layoutOptions"] = {L + "priority.direction": weight}
    cycle = [ab, edge("ba", "b", "a")]
    c = {"id": "c", "children": [node("a"), node("b")], "edges": [] if listed_on_root else cycle}
    return graph([c, node("x")], [edge("xc", "x", "c")] + (cycle if listed_on_root else []),
                 hierarchyHandling="INCLUDE_CHILDREN", **{"layered.cycleBreaking.strategy": "DEPTH_FIRST"})


def labelled_spans():
    """A chain of 6 with two labelled spans: n2 -> n4 (label la, TAIL_LAYER) and n0 -> n5 (label lb)."""
    g = chain(6)
    g["edges"] += [edge("A", "n2", "n4", labels=[{"id": "la", "text": "a", "width": 20, "height": 10, "layoutOptions": {
                       L + "edgeLabels.centerLabelPlacementStrategy": "TAIL_LAYER"}}]),
                   edge("B", "n0", "n5", labels=[{"id": "lb", "text": "b", "width": 20, "height": 10}])]
    return g


def three_spans(**options):
    """a -> b -> c with three edges a -> c next to each other; the first two labelled."""
    labels = [[{"id": f"l{i}", "text": "x", "width": 20, "height": 10}] for i in range(2)] + [[]]
    return graph([node("a"), node("b"), node("c")],
                 [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("x", "a", "b")]
                 + [edge(f"L{i}", "a", "c", labels=labels[i]) for i in range(3)], **options)


def wrapped_with_skips():
    """A chain n1 ... n14 of varied sizes with edges that skip a node or two, and two leaves m0, m1."""
    sizes = [(20, 45), (49, 14), (37, 39), (11, 45), (50, 44), (52, 23), (45, 45), (36, 32), (21, 23), (38, 51),
             (28, 33), (15, 40), (52, 56), (41, 59)]
    nodes = [node(f"n{i + 1}", w, h) for i, (w, h) in enumerate(sizes)] + [node("m0", 20, 20), node("m1", 20, 20)]
    pairs = [(f"n{i}", f"n{i + 1}") for i in range(1, 14)] + [
        ("n7", "n9"), ("n10", "n12"), ("n5", "n8"), ("n6", "n9"), ("m0", "n3"), ("n10", "m1")]
    return graph(nodes, [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)])


def edge_length(laid_out):
    total = 0
    for e in laid_out["edges"]:
        for s in e["sections"]:
            points = [s["startPoint"]] + s.get("bendPoints", []) + [s["endPoint"]]
            total += sum(abs(q["x"] - p["x"]) + abs(q["y"] - p["y"]) for p, q in zip(points, points[1:]))
    return total


def pair_with_fixed_side():
    """n4 -> n2 and n2 -> n4 (both labelled) between the same two nodes, n4 of FIXED_SIDE port constraints,
    with n3 -> n4 and edges through free ports of n0 and n3."""
    n0 = node("n0", 19, 13, ports=[{"id": "n0p0", "width": 4, "height": 4}])
    n3 = node("n3", 60, 53, ports=[{"id": "n3p0", "width": 4, "height": 4}])
    n4 = node("n4", 16, 34, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    labels = [[{"id": f"l{i}", "text": "l", "width": w, "height": 6}] for i, w in ((1, 27), (4, 9))]
    return graph([n0, node("n2", 46, 20), n3, n4],
                 [edge("e0", "n0p0", "n2"), edge("e1", "n4", "n2", labels=labels[0]), edge("e2", "n3p0", "n0"),
                  edge("e3", "n3", "n4"), edge("e4", "n2", "n4", labels=labels[1])], separateConnectedComponents=False)


def hub_with_labelled_leaf():
    """hub_with_leaves(15) with a center label on the edge from leaf l0 to h."""
    g = hub_with_leaves(15)
    for e in g["edges"]:
        if e["id"] == "le0":
            e["labels"] = [{"id": "lab", "text": "x", "width": 10, "height": 6}]
    return g



def back_edge_pair():
    """Two nodes with a fixed-side port each and edges both ways, laid out downwards."""
    def fixed(ident, width, height, side):
        return node(ident, width, height, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                    ports=[{"id": "p" + ident, "width": 4, "height": 4,
                            "layoutOptions": {PREFIX + "port.side": side}}])
    return graph([fixed("a", 51, 58, "NORTH"), fixed("b", 26, 52, "SOUTH")],
                 [edge("ba", "b", "a"), edge("ab", "a", "b")], direction="DOWN", edgeRouting="POLYLINE")


def ends_repeated(laid_out):
    section = find(laid_out, "ab")["sections"][0]
    points = [(p["x"], p["y"]) for p in section["bendPoints"]]
    ends = [(section[k]["x"], section[k]["y"]) for k in ("startPoint", "endPoint")]
    return [points[0], points[-1]] == ends



def one_port_target(side):
    """a -> b into b's only port, fixed on `side`."""
    return graph([node("a"), node("b", ports=[{"id": "bp", "width": 4, "height": 4,
                                               "layoutOptions": {PREFIX + "port.side": side}}],
                              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})],
                 [edge("e", "a", "bp")])


def unzip_reset(reset, direction, labelled=False):
    """s feeds a, b, c and t; a, b, c feed t: one layer holds a, b, c and the helper of s -> t (its
    centre label's helper when labelled)."""
    nodes = [node(n) if reset is None else node(n, layoutOptions={L + "layerUnzipping.resetOnLongEdges": reset})
             for n in "sabct"]
    pairs = [("s", "a"), ("s", "b"), ("s", "c"), ("s", "t"), ("a", "t"), ("b", "t"), ("c", "t")]
    label = {"labels": [{"id": "l", "text": "l", "width": 20, "height": 10}]}
    return graph(nodes, [edge(f"e{k}", a, b, **(label if labelled and (a, b) == ("s", "t") else {}))
                         for k, (a, b) in enumerate(pairs)], direction=direction)


def placed(laid_out, idents):
    return [(find(laid_out, ident)["x"], find(laid_out, ident)["y"]) for ident in idents]


def along(laid_out, ident, direction):
    return find(laid_out, ident)["x" if direction in ("RIGHT", "LEFT") else "y"]


def sided_port_order(direction):
    """Four EAST ports of a FIXED_SIDE node, listed p0 to p3: p0 and p1 receive edges, p2 and p3 send."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
             for i in range(4)]
    return graph([node("n", 40, 60, ports=ports, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}),
                  node("a"), node("b"), node("c"), node("d")],
                 [edge("e0", "p3", "a"), edge("e1", "b", "p1"), edge("e2", "p2", "c"), edge("e3", "d", "p0")],
                 direction=direction)


def ports_from_top(laid_out):
    return [p["id"] for p in sorted(find(laid_out, "n")["ports"], key=lambda p: p["y"])]
def compaction_pair():
    """n0 with two edges and n1 with one into n2, beside a lone n3: shorter under QUADRATIC."""
    return graph([node("n0", 40, 10), node("n1", 30, 50), node("n2", 60, 10), node("n3", 20, 20)],
                 [edge("e0", "n1", "n2"), edge("e1", "n0", "n2"), edge("e2", "n0", "n2")])


def piece_lengths(laid_out, n=20):
    """The number of chain nodes in each row of a wrapped chain n0 ... n(n-1) in a RIGHT layout."""
    xs = [find(laid_out, f"n{i}")["x"] for i in range(n)]
    starts = [0] + [i for i in range(1, n) if xs[i] <= xs[i - 1]]
    return [b - a for a, b in zip(starts, starts[1:] + [n])]


def hub_with_loops(leaves, loops):
    g = hub_with_leaves(leaves)
    g["edges"] += [edge(f"loop{i}", "h", "h") for i in range(loops)]
    return g


def hub_with_content():
    """hub_with_leaves(4) (h has 5 edges) where h holds a child k fed from h's port hp, laid out under
    INCLUDE_CHILDREN with the treatment on."""
    g = hub_with_leaves(4)
    h = find(g, "h")
    h.update(width=60, height=60, children=[node("k")], ports=[{"id": "hp", "width": 4, "height": 4}],
             edges=[edge("ik", "hp", "k")])
    g["layoutOptions"].update({PREFIX + "hierarchyHandling": "INCLUDE_CHILDREN",
                               PREFIX + "layered.highDegreeNodes.treatment": True})
    return g


def chain_with_late_skip():
    """A chain of 15 with an edge from n8 to n10, so that no cut is allowed before the layers 9 and 10."""
    g = chain(15)
    g["edges"].append(edge("skip", "n8", "n10"))
    return g


def nested_straightness(value=None, inner_placement=None, root_placement="SIMPLE"):
    """Inside c, a (50 high) and z feed b; a's edge may carry a straightness. The root places SIMPLE (or
    as given) and includes the children; c sets no placement of its own (or the one given)."""
    ab = edge("ab", "a", "b", **({"layoutOptions": {L + "priority.straightness": value}} if value is not None else {}))
    inner = {"id": "c", "children": [node("a", 30, 50), node("b"), node("z")], "edges": [ab, edge("zb", "z", "b")]}
    if inner_placement:
        inner["layoutOptions"] = {L + "nodePlacement.strategy": inner_placement}
    root = {"layered.nodePlacement.strategy": root_placement} if root_placement else {}
    return graph([inner], hierarchyHandling="INCLUDE_CHILDREN", **root)


def straight_edges(laid_out):
    return sum(1 for e in laid_out["edges"] for section in e.get("sections", []) if not section.get("bendPoints"))


def fewer_straight_under_improvement():
    """Nine nodes on which straightening the blocks leaves one straight edge fewer than NONE."""
    sizes = {"n2": 11, "n7": 50}
    pairs = [("n3", "n6"), ("n5", "n8"), ("n1", "n5"), ("n2", "n7"), ("n2", "n6"), ("n4", "n8"), ("n5", "n6"),
             ("n0", "n3"), ("n7", "n8"), ("n4", "n6"), ("n0", "n7"), ("n5", "n7")]
    return graph([node(f"n{i}", 20, sizes.get(f"n{i}", 20)) for i in range(9)],
                 [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)])


def as_many_straight_edges(edge_straightening):
    """Six equal nodes on which the two values give different drawings with three straight edges each."""
    pairs = [("v1", "v2"), ("v0", "v4"), ("v1", "v5"), ("v0", "v3"), ("v1", "v4"), ("v2", "v5"), ("v3", "v5")]
    return graph([node(f"v{i}") for i in range(6)], [edge(f"e{k}", a, b) for k, (a, b) in enumerate(pairs)],
                 **{"layered.nodePlacement.bk.edgeStraightening": edge_straightening})


def differ_with_as_many_straight_edges(laid_out):
    other = lay_out(as_many_straight_edges("NONE"))
    return geometry(laid_out) != geometry(other) and straight_edges(laid_out) == straight_edges(other) == 3


def compound_ports_out(**options):
    """Under INCLUDE_CHILDREN, compound "c" holds x, y, z; z leaves through c's free port p3. c's free
    ports p1, p2, p3 lead to a, b, a."""
    ports = [{"id": f"p{i}", "width": 5, "height": 5} for i in (1, 2, 3)]
    c = {"id": "c", "ports": ports, "children": [node("x"), node("y"), node("z")], "edges": [edge("zp", "z", "p3")]}
    return graph([c, node("a"), node("b")], [edge("e1", "p1", "a"), edge("e2", "p2", "b"), edge("e3", "p3", "a")],
                 hierarchyHandling="INCLUDE_CHILDREN", **options)


def listed_ports_in_compound(**compound_options):
    """Compound "c" holding s, whose east ports p0, p1, p2 lead to z, y, x (edges listed from p2)."""
    s = node("s", 30, 60, ports=[east_port(f"p{i}") for i in range(3)],
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})
    return graph([{"id": "c", "children": [s, node("x"), node("y"), node("z")],
                   "edges": [edge("e0", "p2", "x"), edge("e1", "p1", "y"), edge("e2", "p0", "z")],
                   "layoutOptions": {full(k): v for k, v in compound_options.items()}}])


def ports_fed_from_later_layer(direction):
    """s, with free ports listed q1, q0, o: o feeds a and b, which close cycles back into q1 and q0."""
    s = node("s", 60, 60, ports=[{"id": p, "width": 4, "height": 4} for p in ("q1", "q0", "o")])
    return graph([s, node("a"), node("b"), node("z")],
                 [edge("f1", "o", "a"), edge("f2", "o", "b"), edge("g1", "a", "q1"), edge("g2", "b", "q0"),
                  edge("h", "a", "z")], direction=direction, separateConnectedComponents=False)


def long_edge_past_source():
    """Under POLYLINE: n5, fed by nothing, sits in a layer that the long edge e5 (n0 -> n7) passes."""
    pairs = [("n4", "n7"), ("n0", "n1"), ("n1", "n2"), ("n3", "n6"), ("n0", "n4"), ("n4", "n8"), ("n5", "n8"),
             ("n0", "n7"), ("n0", "n1")]
    ids = ["e6", "e0", "e2", "e4", "e3", "e8", "e7", "e5", "e1"]
    return graph([node(f"n{i}") for i in range(9)], [edge(k, a, b) for k, (a, b) in zip(ids, pairs)],
                 edgeRouting="POLYLINE")


def route_below(ident, beside):
    """Checks that edge `ident` crosses the middle of node `beside` (seen along x) below that node."""
    def check(g):
        n = find(g, beside)
        mid = n["x"] + n["width"] / 2
        s = find(g, ident)["sections"][0]
        pts = [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]
        for p, q in zip(pts, pts[1:]):
            if min(p["x"], q["x"]) <= mid <= max(p["x"], q["x"]) and p["x"] != q["x"]:
                return p["y"] + (mid - p["x"]) / (q["x"] - p["x"]) * (q["y"] - p["y"]) > n["y"] + n["height"]
        return False
    return check


def groups_in_nested():
    """C holds a (group 7) and b (group 1), listed so, and orders by ENFORCED groups."""
    group = L + "considerModelOrder.groupModelOrder.crossingMinimizationId"
    return graph([{"id": "C", "children": [node("a", layoutOptions={group: 7}), node("b", layoutOptions={group: 1})],
                   "layoutOptions": {PREFIX + "separateConnectedComponents": False,
                                     L + "considerModelOrder.strategy": "NODES_AND_EDGES",
                                     L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"}}])
def group_in_nested(group):
    """C holds s -> b and s -> a, listed s, a, b, b in `group`; C and the top level sort by input order
    with forced node order, the top level under INCLUDE_CHILDREN with ENFORCED groups."""
    sorting = {L + "considerModelOrder.strategy": "NODES_AND_EDGES",
               L + "crossingMinimization.forceNodeModelOrder": True}
    b = node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": group})
    return graph([{"id": "C", "children": [node("s"), node("a"), b],
                   "edges": [edge("sb", "s", "b"), edge("sa", "s", "a")], "layoutOptions": sorting}],
                 hierarchyHandling="INCLUDE_CHILDREN", **{k[len(PREFIX):]: v for k, v in sorting.items()},
                 **{"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"})


def weighted_cycle(weight):
    """a -> b -> a, the edge a -> b carrying the direction priority weight."""
    return graph([node("a"), node("b")],
                 [edge("ab", "a", "b", layoutOptions={L + "priority.direction": weight}), edge("ba", "b", "a")])


def sorting_options(separate):
    return {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.crossingMinimization.strategy": "NONE",
            "layered.crossingMinimization.greedySwitch.type": "OFF", "separateConnectedComponents": separate}


def wired_across_ports(sides, **inner):
    """Compound node c (FIXED_SIDE) with ports p0, p1 on the sides given, p0 wired to its child a."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for i, side in enumerate(sides)]
    c = {"id": "c", "ports": ports, "children": [node("a")], "edges": [edge("w", "p0", "a")],
         "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", **{L + k: v for k, v in inner.items()}}}
    return graph([c])


def border_fed_hub(**root_options):
    """Under INCLUDE_CHILDREN: compound c (FIXED_SIDE, ports on SOUTH and NORTH) whose SOUTH port feeds
    a, which feeds 15 leaves; high-degree treatment on c."""
    ports = [{"id": f"p{i}", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
             for i, side in enumerate(("SOUTH", "NORTH"))]
    c = {"id": "c", "ports": ports, "children": [node("a")] + [node(f"l{i}") for i in range(15)],
         "edges": [edge("w", "p0", "a")] + [edge(f"e{i}", "a", f"l{i}") for i in range(15)],
         "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", L + "highDegreeNodes.treatment": True}}
    return graph([c], **root_options)


def fed_side_port(side, wrapping, direction="DOWN", chained=False):
    """Under INCLUDE_CHILDREN, laid out `direction`: compound c (FIXED_SIDE, wrapping given) whose child a
    feeds its port p (if chained, fed itself by a second child b)."""
    c = {"id": "c", "ports": [{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
         "children": [node("a")] + ([node("b")] if chained else []),
         "edges": [edge("w", "a", "p")] + ([edge("v", "b", "a")] if chained else []),
         "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", L + "wrapping.strategy": wrapping}}
    return graph([c], hierarchyHandling="INCLUDE_CHILDREN", direction=direction)


def fed_unsided_port(wrapping):
    """fed_side_port on a 100 x 80 c whose port names no side and no position."""
    g = fed_side_port("EAST", wrapping)
    g["children"][0].update(width=100, height=80)
    del g["children"][0]["ports"][0]["layoutOptions"]
    return g


def nested_min_width(**inner):
    """Under INCLUDE_CHILDREN, UP: compound n (MIN_WIDTH, FIXED_ORDER, options `inner`) whose port p
    feeds c2, beside c0, and whose c1 and c3 feed o outside it."""
    n = {"id": "n", "width": 100, "height": 80, "ports": [{"id": "p", "width": 4, "height": 4}],
         "children": [node("c0", 23, 22), node("c1", 35, 28), node("c2", 24, 12), node("c3", 21, 13)],
         "edges": [edge("i", "p", "c2")],
         "layoutOptions": {L + "layering.strategy": "MIN_WIDTH", PREFIX + "portConstraints": "FIXED_ORDER",
                           **{L + key: value for key, value in inner.items()}}}
    return graph([n, node("o")], [edge("x1", "c1", "o"), edge("x3", "c3", "o")],
                 hierarchyHandling="INCLUDE_CHILDREN", direction="UP")


def run_passes_before(laid_out, edge_ident, node_ident, along):
    """Whether the straight run of the edge that passes beside the node's middle (runs along `along`,
    "x" or "y") lies before the node across that axis (above it for "x", left of it for "y")."""
    across = "y" if along == "x" else "x"
    n = find(laid_out, node_ident)
    middle = n[along] + n["width" if along == "x" else "height"] / 2
    section = find(laid_out, edge_ident)["sections"][0]
    points = [section["startPoint"]] + section.get("bendPoints", []) + [section["endPoint"]]
    for p, r in zip(points, points[1:]):
        if p[across] == r[across] and min(p[along], r[along]) <= middle <= max(p[along], r[along]):
            return p[across] < n[across]
    raise AssertionError(f"no straight run beside {node_ident}")


def reference_point_nested(root_point, compound_point):
    """Inside compound c (cycle breaking INTERACTIVE on both levels, INCLUDE_CHILDREN at the root), x
    (100 wide at x 0) feeds y (10 wide at x 20): centres put y first, left edges x."""
    inner = {PREFIX + "layered.cycleBreaking.strategy": "INTERACTIVE"}
    if compound_point:
        inner[L + "interactiveReferencePoint"] = compound_point
    c = node("c", 200, 100, x=0, y=0, layoutOptions=inner,
             children=[node("x", 100, 20, x=0, y=0), node("y", 10, 20, x=20, y=40)], edges=[edge("e", "x", "y")])
    options = {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.cycleBreaking.strategy": "INTERACTIVE"}
    if root_point:
        options["layered.interactiveReferencePoint"] = root_point
    return graph([c], **options)


def fed_through_port(**root_options):
    """Under INCLUDE_CHILDREN: compound c holds r -> a1, a2; a1 -> b2, a2 -> b1, in that input order;
    outside, o1 feeds r through c's west port and o2 feeds a2. No greedy switching."""
    off = {L + "crossingMinimization.greedySwitch.type": "OFF",
           L + "crossingMinimization.greedySwitchHierarchical.type": "OFF"}
    pin = {"id": "pin", "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": "WEST"}}
    c = node("c", children=[node(n) for n in ("r", "a1", "a2", "b1", "b2")], ports=[pin], layoutOptions=off,
             edges=[edge("r1", "r", "a1"), edge("r2", "r", "a2"), edge("e1", "a1", "b2"), edge("e2", "a2", "b1"),
                    edge("in", "pin", "r")])
    return graph([node("o1"), node("o2"), c], [edge("x1", "o1", "pin"), edge("x2", "o2", "a2")],
                 hierarchyHandling="INCLUDE_CHILDREN", **{k[len(PREFIX):]: v for k, v in off.items()}, **root_options)


def content_under_grouped_feeders(strategy=None):
    """fed_through_port() with the input order forced on the root, o1 in group 1 and o2 in group 0,
    and the root's cmGroupOrderStrategy `strategy`: where c's children are laid out."""
    g = fed_through_port(**{"layered.crossingMinimization.forceNodeModelOrder": True})
    for ident, group in (("o1", 1), ("o2", 0)):
        find(g, ident)["layoutOptions"] = {L + "considerModelOrder.groupModelOrder.crossingMinimizationId": group}
    if strategy:
        g["layoutOptions"][L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy"] = strategy
    return [(k["x"], k["y"]) for k in find(lay_out(g), "c")["children"]]


def content_under_min_width(bound=None):
    """fed_through_port() under MIN_WIDTH layering on the root only, its content grown by t1, t2
    (b1 -> t1 -> t2 and a labelled r -> t2) and fed from outside by o3 -> o1, o4 -> b2, o3 -> o4;
    the root's upperBoundOnWidth `bound`: where c's children are laid out."""
    g = fed_through_port(**{"layered.layering.strategy": "MIN_WIDTH"})
    if bound is not None:
        g["layoutOptions"][L + "layering.minWidth.upperBoundOnWidth"] = bound
    c = find(g, "c")
    c["children"] += [node("t1"), node("t2")]
    c["edges"] += [edge("lg", "r", "t2", labels=[{"id": "lab", "text": "L", "width": 20, "height": 10}]),
                   edge("t12", "b1", "t1"), edge("t2b", "t1", "t2")]
    g["children"] += [node("o3"), node("o4", 60, 60)]
    g["edges"] += [edge("x3", "o3", "o1"), edge("x4", "o4", "b2"), edge("x5", "o3", "o4")]
    return [(k["x"], k["y"]) for k in find(lay_out(g), "c")["children"]]


def cycle_in_compound(point):
    """Under INCLUDE_CHILDREN and INTERACTIVE cycle breaking on both levels, the root's reference point
    `point`: compound c (no size given) holds a cycle of x (200 wide at x 0) and y (at x 100) and a path
    y -> z -> w; outside, o1 feeds x, o2 feeds y through c's west port, z feeds o3 through its east
    port. The outside nodes and c come at 0, 0. Returns where c's children are laid out."""
    cb = {PREFIX + "layered.cycleBreaking.strategy": "INTERACTIVE"}
    pin, pout = ({"id": i, "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": side}}
                 for i, side in (("pin", "WEST"), ("pout", "EAST")))
    c = node("c", 0, 0, ports=[pin, pout], layoutOptions=cb,
             children=[node("x", 200, 20, x=0, y=0), node("y", 20, 20, x=100, y=0), node("z", x=300, y=0),
                       node("w", x=400, y=0)],
             edges=[edge("xy", "x", "y"), edge("yx", "y", "x"), edge("yz", "y", "z"), edge("zw", "z", "w"),
                    edge("in", "pin", "y"), edge("out", "z", "pout")])
    g = graph([node("o1"), node("o2", 30, 40), node("o3"), c],
              [edge("x1", "o1", "x"), edge("x2", "o2", "pin"), edge("x3", "pout", "o3")],
              hierarchyHandling="INCLUDE_CHILDREN",
              **{"layered.cycleBreaking.strategy": "INTERACTIVE", "layered.interactiveReferencePoint": point})
    return [(k["x"], k["y"]) for k in find(lay_out(g), "c")["children"]]


def passing_side(value, strategy="NODES_AND_EDGES"):
    """Listed a, b, q, c with a -> b -> c, a -> c and q -> c: whether a -> c passes above or below q."""
    g = listed("abqc", [("a", "b"), ("b", "c"), ("a", "c"), ("q", "c")],
               **{"layered.considerModelOrder.strategy": strategy,
                  "layered.considerModelOrder.longEdgeStrategy": value})
    return "above" if run_passes_before(lay_out(g), "e2", "q", "x") else "below"


def passing_column(value, **options):
    """Listed a, b, c, d with a -> b -> c, a -> c and d -> c, laid out DOWN: whether a -> c passes left or
    right of d."""
    g = listed("abcd", [("a", "b"), ("b", "c"), ("a", "c"), ("d", "c")], direction="DOWN",
               **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                  "layered.considerModelOrder.longEdgeStrategy": value, **options})
    return "left" if run_passes_before(lay_out(g), "e2", "d", "y") else "right"


def fork_in_compound(weight=None):
    """Inside compound k: a -> b -> c -> {d, d2} and a -> x -> {d, d2}, every edge listed on the root, whose
    layering is LONGEST_PATH; a weight on a -> x pulls x into b's layer."""
    edges = [edge(i, s, t) for i, s, t in (("ab", "a", "b"), ("bc", "b", "c"), ("cd", "c", "d"), ("cd2", "c", "d2"),
                                           ("xd", "x", "d"), ("xd2", "x", "d2"))]
    edges.append(edge("ax", "a", "x", **({"layoutOptions": {L + "priority.shortness": weight}} if weight else {})))
    return graph([node("k", children=[node(i) for i in ("a", "b", "c", "d", "d2", "x")])], edges,
                 **{"layered.layering.strategy": "LONGEST_PATH"})


def shortness_fork(weight=None):
    """a -> b -> c -> {d, e} and a -> x -> {d, e}, the given weight on a -> x; unweighted, x sits in c's layer."""
    edges = [edge(i, i[0], i[1]) for i in ("ab", "bc", "cd", "ce", "xd", "xe")]
    edges.append(edge("ax", "a", "x", **({"layoutOptions": {L + "priority.shortness": weight}} if weight is not None else {})))
    return graph([node(i) for i in "abcdex"], edges)


def fork_across_border(nested):
    """{s, s2} -> c -> d -> e -> z and {s, s2} -> x -> z, with a weight of 5 on x -> z; when `nested`
    all but z sit inside compound k, so that x -> z leaves it."""
    inner = [node(i) for i in ("s", "s2", "c", "d", "e", "x")]
    edges = [edge(i, s, t) for i, s, t in (("sc", "s", "c"), ("s2c", "s2", "c"), ("cd", "c", "d"), ("de", "d", "e"),
                                           ("sx", "s", "x"), ("s2x", "s2", "x"), ("ez", "e", "z"))]
    edges.append(edge("xz", "x", "z", layoutOptions={L + "priority.shortness": 5}))
    return graph([node("k", children=inner), node("z")] if nested else inner + [node("z")], edges)


def loop_box(laid_out, ident):
    """The bounding box of the route of the edge with this id: (left, top, right, bottom)."""
    points = [p for s in find(laid_out, ident)["sections"] for p in [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]]
    return (min(p["x"] for p in points), min(p["y"] for p in points),
            max(p["x"] for p in points), max(p["y"] for p in points))


def encloses(outer, inner):
    return outer[0] < inner[0] and outer[1] < inner[1] and outer[2] > inner[2] and outer[3] >= inner[3]


def forced_crossed(threshold):
    """crossed() kept in input order, with the greedy-switching threshold given."""
    return with_options(crossed(), {"layered.crossingMinimization.forceNodeModelOrder": True,
                                    "layered.crossingMinimization.greedySwitch.activationThreshold": threshold})


def spread_from(hub, others):
    """The rank from the top, among `others`, of the node whose edge to or from `hub` runs straight."""
    def rank(laid_out):
        ys = sorted(find(laid_out, o)["y"] for o in others)
        for e in laid_out["edges"]:
            ends = e["sources"] + e["targets"]
            section = e["sections"][0]
            if hub in ends and section["startPoint"]["y"] == section["endPoint"]["y"]:
                other = next(o for o in ends if o != hub)
                return ys.index(find(laid_out, other)["y"])
        return None
    return rank


def nested_fan(inner_options, **root_options):
    """A compound node c holding a tall node a feeding b and d, with an edge from c to z."""
    c = {"id": "c", "children": [node("a", 30, 100), node("b"), node("d")],
         "edges": [edge("e1", "a", "b"), edge("e2", "a", "d")], "layoutOptions": dict(inner_options)}
    return graph([c, node("z")], [edge("ez", "c", "z")], **root_options)
def hub_in_bordered_node(side, treatment=True):
    """hub_with_leaves(14) inside compound k (FIXED_SIDE, the treatment given), whose port p on `side`,
    fed by y outside, also feeds h: 16 edges at h if the port's edge counts."""
    inner = hub_with_leaves(14)
    k = {"id": "k", "children": inner["children"], "edges": inner["edges"] + [edge("ph", "p", "h")],
         "ports": [{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
         "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", L + "highDegreeNodes.treatment": treatment}}
    return graph([k, node("y")], [edge("yp", "y", "p")])


def border_port_counts(side):
    return inner_places(lay_out(hub_in_bordered_node(side))) != inner_places(lay_out(hub_in_bordered_node(side, False)))


def constrained_hub(constraint):
    """h, put in the first or last layer, fed by 15 leaves l0 ... and feeding the chain c0 -> c1 -> c2 -> c3."""
    nodes = ([node("h", layoutOptions={L + "layering.layerConstraint": constraint})]
             + [node(f"l{i}") for i in range(15)] + [node(f"c{i}") for i in range(4)])
    edges = ([edge(f"e{i}", f"l{i}", "h") for i in range(15)] + [edge("hc", "h", "c0")]
             + [edge(f"ce{i}", f"c{i}", f"c{i + 1}") for i in range(3)])
    return graph(nodes, edges, **{"layered.highDegreeNodes.treatment": True})


def with_edge(g, new_node, new_edge):
    """g with one more node and edge on its top level."""
    g["children"].append(new_node)
    g["edges"].append(new_edge)
    return g


def labelled_leaf_hub(**options):
    """hub_with_leaves(15) whose leaf l0 feeds h over an edge with a label in its middle."""
    g = hub_with_leaves(15)
    find(g, "le0")["labels"] = [{"id": "lab", "text": "x", "width": 20, "height": 10}]
    g["layoutOptions"].update({full(k): v for k, v in options.items()})
    return g


def out_of_content(straightness=None, **options):
    """a and c0 (inside c) feed b, 80 high; the edge c0 -> b may carry a straightness."""
    cb = edge("cb", "c0", "b", **({"layoutOptions": {L + "priority.straightness": straightness}}
                                  if straightness is not None else {}))
    return graph([node("a"), {"id": "c", "children": [node("c0", 20, 20)]}, node("b", 30, 80)],
                 [edge("ab", "a", "b"), cb], **options)


def reaches_only_under_include_children(value, placement=None):
    """Whether the value on out_of_content's c0 -> b moves b under INCLUDE_CHILDREN but not without it."""
    options = {} if placement is None else {"layered.nodePlacement.strategy": placement}

    def b_at(straightness, **more):
        return find(lay_out(out_of_content(straightness, **options, **more)), "b")["y"]
    return (b_at(value) == b_at(None)
            and b_at(value, hierarchyHandling="INCLUDE_CHILDREN") != b_at(None, hierarchyHandling="INCLUDE_CHILDREN"))


def ns_pair(straightness=None):
    """Under NETWORK_SIMPLEX placement a and c feed b, 80 high; c's edge may carry a straightness."""
    cb = edge("cb", "c", "b", **({"layoutOptions": {L + "priority.straightness": straightness}}
                                 if straightness is not None else {}))
    return graph([node("a"), node("c"), node("b", 30, 80)], [edge("ab", "a", "b"), cb],
                 **{"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"})


def ns_places(straightness):
    laid_out = lay_out(ns_pair(straightness))
    return [find(laid_out, n)["y"] for n in ("a", "b", "c")]


def listed_at_root(ab_value, cb_value):
    """Inside k, a and c feed b, 80 high; ab is listed in k, cb at the root, each with a straightness.
    The root places SIMPLE; k sets no placement."""
    ab = edge("ab", "a", "b", layoutOptions={L + "priority.straightness": ab_value})
    cb = edge("cb", "c", "b", layoutOptions={L + "priority.straightness": cb_value})
    k = {"id": "k", "children": [node("a"), node("c"), node("b", 30, 80)], "edges": [ab]}
    return graph([k], [cb], **{"layered.nodePlacement.strategy": "SIMPLE"})


def places(level):
    """Every node's position and every edge's sections, through all nested levels."""
    return ([(n["id"], n["x"], n["y"], places(n)) for n in level.get("children", [])],
            [(e["id"], e.get("sections")) for e in level.get("edges", [])])


def port_into_content(pt_value):
    """Inside c (ports on fixed sides), its WEST port p and a feed t, which feeds u and v; x at the root
    feeds p. p -> t carries pt_value, a -> t 5."""
    inner = {"id": "c", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"},
             "ports": [{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}],
             "children": [node("a"), node("t"), node("u"), node("v")],
             "edges": [edge("pt", "p", "t", layoutOptions={L + "priority.straightness": pt_value}),
                       edge("at", "a", "t", layoutOptions={L + "priority.straightness": 5}),
                       edge("tu", "t", "u"), edge("tv", "t", "v")]}
    return graph([node("x"), inner], [edge("xp", "x", "p")])


def straight(laid_out, ident):
    section = find(laid_out, ident)["sections"][0]
    return section["startPoint"]["y"] == section["endPoint"]["y"] and not section.get("bendPoints")
def sided_port_fan(side, outgoing, constraints="FIXED_SIDE"):
    """s feeds t0, t1 and t2; t1 has a port p on `side` with an edge to (or from) z."""
    t1 = node("t1", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
              layoutOptions={PREFIX + "portConstraints": constraints} if constraints else {})
    return graph([node("s"), node("t0"), t1, node("t2"), node("z")],
                 [edge(f"e{i}", "s", f"t{i}") for i in range(3)]
                 + [edge("pz", "p", "z") if outgoing else edge("zp", "z", "p")])


def wrap_cuts(laid_out, n=20):
    """The nodes of a chain wrapped RIGHT that begin a new piece."""
    return [i for i in range(1, n) if find(laid_out, f"n{i}")["x"] <= find(laid_out, f"n{i - 1}")["x"]]


def nested_levels_edge(listed_in, key, inner_value):
    """Under INCLUDE_CHILDREN: o -> c -> p -> q -> t at the root, c holding x -> y -> z -> w with
    `key` = `inner_value`; a labelled edge x -> t (from c's content to the root) listed in c or the root."""
    label = {"id": "l", "text": "x", "width": 20, "height": 10}
    c = {"id": "c", "children": [node(k) for k in "xyzw"],
         "edges": [edge("xy", "x", "y"), edge("yz", "y", "z"), edge("zw", "z", "w")],
         "layoutOptions": {PREFIX + key: inner_value}}
    cross = edge("cross", "x", "t", labels=[label])
    (c["edges"] if listed_in == "c" else []).append(cross)
    edges = [edge("oc", "o", "c"), edge("cp", "c", "p"), edge("pq", "p", "q"), edge("qt", "q", "t")]
    return graph([node("o"), c, node("p"), node("q"), node("t")], edges + ([cross] if listed_in == "root" else []),
                 hierarchyHandling="INCLUDE_CHILDREN")


def siblings_edge(listed_in, key, inner_value):
    """Under INCLUDE_CHILDREN: c (`key` = `inner_value`) holds d1 (with a) and d2 (with b0 ... b3); a
    labelled edge a -> b3, whose ends both lie in c, listed in the root, c or d2."""
    label = {"id": "l", "text": "x", "width": 20, "height": 10}
    d1 = {"id": "d1", "children": [node("a")]}
    d2 = {"id": "d2", "children": [node(f"b{i}") for i in range(4)],
          "edges": [edge(f"b{i}", f"b{i}", f"b{i + 1}") for i in range(3)]}
    c = {"id": "c", "children": [d1, node("m1"), node("m2"), d2],
         "edges": [edge("q1", "d1", "m1"), edge("q2", "m1", "m2"), edge("q3", "m2", "d2")],
         "layoutOptions": {PREFIX + key: inner_value}}
    cross = edge("cross", "a", "b3", labels=[label])
    {"root": [], "c": c["edges"], "d2": d2["edges"]}[listed_in].append(cross)
    return graph([node("o"), c], [edge("oc", "o", "c")] + ([cross] if listed_in == "root" else []),
                 hierarchyHandling="INCLUDE_CHILDREN")


def own_content_edge(key, inner_value):
    """Under INCLUDE_CHILDREN: o -> c, c (`key` = `inner_value`) holding x -> y -> z -> w, and a labelled
    edge c -> w from c to its own content, listed at the root."""
    c = {"id": "c", "children": [node(k) for k in "xyzw"],
         "edges": [edge("xy", "x", "y"), edge("yz", "y", "z"), edge("zw", "z", "w")],
         "layoutOptions": {PREFIX + key: inner_value}}
    return graph([node("o"), c], [edge("oc", "o", "c"),
                                  edge("cw", "c", "w", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])],
                 hierarchyHandling="INCLUDE_CHILDREN")


def back_port_layer(reset):
    """s feeds t0 ... t4; t1 (FIXED_SIDE) sends to z from a WEST port; `reset` on every t node."""
    extra = {} if reset is None else {L + "layerUnzipping.resetOnLongEdges": reset}
    t1 = node("t1", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}],
              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", **extra})
    ts = [node(f"t{i}", layoutOptions=dict(extra)) if i != 1 else t1 for i in range(5)]
    return graph([node("s")] + ts + [node("z")],
                 [edge(f"e{i}", "s", f"t{i}") for i in range(5)] + [edge("pz", "p", "z")],
                 **{"layered.layerUnzipping.strategy": "ALTERNATING"})


def port_edge_layer(reset, side, incoming, direction="RIGHT"):
    """s feeds t0 ... t4 (`reset` on each); t1 (FIXED_SIDE) has its edge at a port on `side`: s's edge
    into it when `incoming`, else an edge from it to z."""
    extra = {} if reset is None else {L + "layerUnzipping.resetOnLongEdges": reset}
    t1 = node("t1", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", **extra})
    ts = [node(f"t{i}", layoutOptions=dict(extra)) if i != 1 else t1 for i in range(5)]
    edges = [edge(f"e{i}", "s", f"t{i}") for i in range(5) if i != 1 or not incoming]
    edges += [edge("sp", "s", "p")] if incoming else [edge("pz", "p", "z")]
    return graph([node("s")] + ts + [node("z")], edges, direction=direction,
                 **{"layered.layerUnzipping.strategy": "ALTERNATING"})


def two_node_layer_with_port(side, direction):
    """s feeds t0 and t1; t1 (FIXED_SIDE) sends to z from a port on `side`."""
    return graph([node("s"), node("t0"),
                  node("t1", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
                       layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("z")],
                 [edge("e0", "s", "t0"), edge("e1", "s", "t1"), edge("pz", "p", "z")], direction=direction)


def centre_labels_between_whole_layers():
    """a feeds b, c and d (all asking for 1 sub-layer) over edges with a centre label each."""
    return graph([node(n, layoutOptions={L + "layerUnzipping.layerSplit": 1}) for n in "abcd"],
                 [edge("e" + t, "a", t, labels=[{"text": "l", "width": 20, "height": 10,
                                                  "layoutOptions": {PREFIX + "edgeLabels.placement": "CENTER"}}])
                  for t in "bcd"])


def passing_edge_layer(split):
    """s feeds a, b and c and, past their layer, z (c -> z too); every node asks for `split` sub-layers."""
    return graph([node(n, layoutOptions={L + "layerUnzipping.layerSplit": split}) for n in "sabcz"],
                 [edge("1", "s", "a"), edge("2", "s", "b"), edge("3", "s", "c"), edge("4", "c", "z"), edge("5", "s", "z")])


def port_helpers(side, edges):
    """s feeds t0 and t1 (both asking for 3 sub-layers); t1 (FIXED_SIDE) sends `edges` edges from one
    port on `side` to z0, z1, ...; s and the z nodes ask for 100 sub-layers, so only t0's layer can split."""
    big = {L + "layerUnzipping.layerSplit": 100}
    three = {L + "layerUnzipping.layerSplit": 3}
    t1 = node("t1", ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE", **three})
    return graph([node("s", layoutOptions=big), node("t0", layoutOptions=three), t1]
                 + [node(f"z{j}", layoutOptions=dict(big)) for j in range(edges)],
                 [edge("e0", "s", "t0"), edge("e1", "s", "t1")] + [edge(f"x{j}", "p", f"z{j}") for j in range(edges)])


def last_separate_neighbours(label):
    """m1 -> c and m3 -> c with c LAST_SEPARATE, m4 -> m3; bounded to one node a layer."""
    e1 = edge("e1", "m1", "c", **({"labels": [{"text": "x", "width": 8, "height": 6}]} if label else {}))
    return graph([node("c", layoutOptions={L + "layering.layerConstraint": "LAST_SEPARATE"}), node("m1"), node("m3"),
                  node("m4")], [e1, edge("e3", "m3", "c"), edge("e4", "m4", "m3")],
                 **{"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1})


def fanned_layer(split, first=None, **options):
    """s feeds m0..m3, which feed z; each m asks for `split` sub-layers (m0 for `first` where given)."""
    mids = [f"m{i}" for i in range(4)]
    asked = [{L + "layerUnzipping.layerSplit": v} if v is not None else {} for v in
             [split if first is None else first] + [split] * 3]
    return graph([node("s")] + [node(m, layoutOptions=o) for m, o in zip(mids, asked)] + [node("z")],
                 [edge("a" + m, "s", m) for m in mids] + [edge("b" + m, m, "z") for m in mids],
                 **{"layered.layerUnzipping.strategy": "ALTERNATING", **options})


def columns_of_m(laid_out):
    return len({find(laid_out, f"m{i}")["x"] for i in range(4)})


def switched_with_lone_nodes(threshold, marked=None):
    """s feeds a1 and a2, a1 feeds b2 and a2 b1 (kept in input order: crossed), beside two lone nodes;
    the node named `marked` set to noLayout."""
    no_layout = {PREFIX + "noLayout": True}
    return graph([node(n, **({"layoutOptions": no_layout} if n == marked else {}))
                  for n in ("s", "a1", "a2", "b1", "b2", "i0", "i1")],
                 [edge("e0", "s", "a1"), edge("e1", "s", "a2"), edge("e2", "a1", "b2"), edge("e3", "a2", "b1")],
                 **{"layered.crossingMinimization.forceNodeModelOrder": True,
                    "layered.crossingMinimization.greedySwitch.activationThreshold": threshold})


def layering_in_compound(root_value, inner_value):
    """Under INCLUDE_CHILDREN: x feeds p inside C; C holds p -> q -> r and s -> r. s shares p's layer only
    under LONGEST_PATH_SOURCE."""
    inner = {} if inner_value is None else {L + "layering.strategy": inner_value}
    return graph([node("x"), {"id": "C", "layoutOptions": inner,
                  "children": [node("p"), node("q"), node("s"), node("r")],
                  "edges": [edge("pq", "p", "q"), edge("qr", "q", "r"), edge("sr", "s", "r")]}],
                 [edge("xp", "x", "p")], hierarchyHandling="INCLUDE_CHILDREN",
                 **({} if root_value is None else {"layered.layering.strategy": root_value}))


def labelled_in_compound(direction):
    """Under INCLUDE_CHILDREN: the root says ALWAYS_DOWN, C says ALWAYS_UP; pq lies inside C, xp runs from the
    root's x into C's p; both carry a centre label."""
    def label(text):
        return [{"text": text, "width": 20, "height": 8}]
    return graph([node("x"), {"id": "C", "layoutOptions": {L + "edgeLabels.sideSelection": "ALWAYS_UP"},
                  "children": [node("p"), node("q")], "edges": [edge("pq", "p", "q", labels=label("in"))]}],
                 [edge("xp", "x", "p", labels=label("across"))], hierarchyHandling="INCLUDE_CHILDREN",
                 direction=direction, **{"layered.edgeLabels.sideSelection": "ALWAYS_DOWN"})


def side_at_start(laid_out, ident, direction):
    """Whether the first label of edge `ident` lies above or below the start of its route (right of it
    counts as above under DOWN)."""
    label, start = find(laid_out, ident)["labels"][0], find(laid_out, ident)["sections"][0]["startPoint"]
    if direction == "RIGHT":
        return "above" if label["y"] + label["height"] <= start["y"] else "below" if label["y"] >= start["y"] else None
    return "above" if label["x"] >= start["x"] else "below" if label["x"] + label["width"] <= start["x"] else None


def comment_box_keeping(key, value, target):
    """a -> b and a comment box k joined to `target` that sets the layered option `key` to `value`,
    laid out with id generation; returns (graph, options, check) for a row that k keeps the value."""
    box = node("k", layoutOptions={PREFIX + "commentBox": True, L + key: value})
    return (graph([node("a"), node("b"), box], [edge("e", "a", "b"), edge("c", "k", target)]),
            {"layered.generatePositionAndLayerIds": True},
            checked(lambda g: option_of("k", "layered." + key)(g) == str(value)))


CASES = [
    Case("org.vedidiz.ruv.layered.wrapping.multiEdge.improveWrappedEdges", "under MULTI_EDGE, false routes the cut edges otherwise",
         cut_long_edge(), {"layered.wrapping.multiEdge.improveWrappedEdges": True},
         differs={"layered.wrapping.multiEdge.improveWrappedEdges": False}),
    Case("org.vedidiz.ruv.layered.wrapping.multiEdge.improveWrappedEdges", "not read under SINGLE_EDGE wrapping",
         cut_long_edge(), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.multiEdge.improveWrappedEdges": False},
         same={"layered.wrapping.strategy": "SINGLE_EDGE"}),
    Case(L + "nodePlacement.bk.edgeStraightening", "IMPROVE_STRAIGHTNESS can leave fewer straight edges than NONE",
         fewer_straight_under_improvement(), {"layered.nodePlacement.bk.edgeStraightening": "IMPROVE_STRAIGHTNESS"},
         check=checked(lambda g: straight_edges(g) < straight_edges(lay_out(with_options(
             fewer_straight_under_improvement(), {"layered.nodePlacement.bk.edgeStraightening": "NONE"}))))),
    Case(L + "nodePlacement.bk.edgeStraightening",
         "the two values can give different drawings with as many straight edges",
         as_many_straight_edges("IMPROVE_STRAIGHTNESS"), check=checked(differ_with_as_many_straight_edges)),
    Case(L + "portSortingStrategy", "PORT_DEGREE under LEFT with ROTATION puts the port with most edges at the bottom",
         degree_ports([1, 2, 3], side="WEST"), {"direction": "LEFT", "layered.directionCongruency": "ROTATION",
                                                "layered.portSortingStrategy": "PORT_DEGREE",
                                                "layered.crossingMinimization.strategy": "NONE",
                                                "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: port_order("s")(g) == ["x0", "x1", "x2"])),
    *[Case(L + "thoroughness", f"2147483647 is not 0 to the layer sweep: a graph it can uncross lays out {how}",
           graph([node(f"v{i}") for i in range(6)],
                 [edge(f"e{k}", a, b) for k, (a, b) in enumerate([("v0", "v4"), ("v1", "v3"), ("v2", "v5"),
                                                                   ("v0", "v3"), ("v2", "v4")])]),
           {"layered.thoroughness": 2147483647}, **{relation: {"layered.thoroughness": value}})
      for how, relation, value in (("as with 7", "same", 7), ("unlike with 0", "differs", 0))],
    Case(L + "thoroughness", "2147483647 wraps around: network-simplex layering keeps its first solution as with 0",
         listed([f"n{i}" for i in range(8)], [("n0", "n1"), ("n5", "n7"), ("n1", "n7"), ("n4", "n6"), ("n6", "n7"),
                                               ("n0", "n2"), ("n1", "n6"), ("n1", "n4"), ("n5", "n6"), ("n0", "n5")]),
         {"layered.thoroughness": 2147483647, "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         same={"layered.thoroughness": 0, "layered.crossingMinimization.strategy": "NONE",
               "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "mergeEdges", "under INCLUDE_CHILDREN edges leaving a compound node follow the top graph's value",
         edges_leaving_compound(), {"layered.mergeEdges": True}, check=checked(lambda g: same_start(g, "e1", "e2"))),
    Case(L + "mergeEdges", "the compound node's own value does not merge the edges that leave it",
         edges_leaving_compound(mergeEdges=True), check=checked(lambda g: not same_start(g, "e1", "e2"))),
    Case(L + "mergeEdges", "under INCLUDE_CHILDREN edges from outside join at a by the value of a's level, not the "
         "top graph's", edges_entering_compound(), {"layered.mergeEdges": True},
         check=checked(lambda g: not same_end(g, "e1", "e2")
                       and same_end(lay_out(edges_entering_compound(mergeEdges=True)), "e1", "e2"))),
    Case(L + "mergeHierarchyEdges", "false on the top graph does not stop the merging at a compound node's border",
         graph([{"id": "c", "children": [node("a", 30, 30, ports=[{"id": "p", "width": 4, "height": 4}])]},
                node("x"), node("y")], [edge("e1", "p", "x"), edge("e2", "p", "y")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.mergeHierarchyEdges": False},
         same={"hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case(L + "mergeHierarchyEdges", "true on the outer compound node does not rejoin edges that an inner false split",
         nested_port_fan(False), {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=split_unless_inner_merges),
    Case(L + "unnecessaryBendpoints", "a value on the top graph adds no points to the edges inside a compound node",
         graph([{"id": "c", "children": [node("a"), node("b"), node("d")],
                 "edges": [edge("ab", "a", "b"), edge("bd", "b", "d"), edge("long", "a", "d")]}, node("x")],
               [edge("xc", "x", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.unnecessaryBendpoints": True},
         same={"hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case(L + "layering.strategy", "MIN_WIDTH with the default bounds makes one try: six lone nodes take two layers",
         graph([node(f"u{i}") for i in range(6)], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH"},
         check=checked(lambda g: sorted(x_ranks(g, [f"u{i}" for i in range(6)]).values()) == [0, 0, 1, 1, 1, 1])),
    Case(L + "layering.strategy", "STRETCH_WIDTH gives six lone nodes of one size a layer each",
         graph([node(f"u{i}") for i in range(6)], separateConnectedComponents=False),
         {"layered.layering.strategy": "STRETCH_WIDTH"},
         check=checked(lambda g: len(set(x_ranks(g, [f"u{i}" for i in range(6)]).values())) == 6)),
    Case(L + "layering.strategy", "STRETCH_WIDTH puts lone nodes of height 0 into one layer",
         graph([node(f"u{i}", 30, 0) for i in range(6)], separateConnectedComponents=False),
         {"layered.layering.strategy": "STRETCH_WIDTH"},
         check=checked(lambda g: len({find(g, f"u{i}")["x"] for i in range(6)}) == 1)),
    Case(L + "layering.strategy", "STRETCH_WIDTH gives lone compound nodes given no size a layer each: their content sizes them",
         graph([{"id": f"u{i}", "children": [node(f"k{i}")]} for i in range(4)], separateConnectedComponents=False),
         {"layered.layering.strategy": "STRETCH_WIDTH"},
         check=checked(lambda g: len({find(g, f"u{i}")["x"] for i in range(4)}) == 4)),
    *[Case(L + "layering.strategy", claim,
           listed(order, [("a", "b"), ("b", "c"), ("c", "d"), ("x", "y"), ("y", "d")], separateConnectedComponents=False),
           {"layered.layering.strategy": "DF_MODEL_ORDER"},
           check=checked(lambda g, order=order, ranks=ranks: x_ranks(g, order) == ranks))
      for claim, order, ranks in [
          ("DF_MODEL_ORDER ends a later chain right in front of the node it joins", "abcxyd",
           {"a": 0, "b": 1, "c": 2, "x": 1, "y": 2, "d": 3}),
          ("DF_MODEL_ORDER leaves a chain listed after the node it joins at the first layer", "abcdxy",
           {"a": 0, "b": 1, "c": 2, "d": 3, "x": 0, "y": 1})]],
    Case(L + "layering.strategy", "BF_MODEL_ORDER lays out a lone node without model order",
         graph([node("a"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})]),
         {"layered.layering.strategy": "BF_MODEL_ORDER"}, check=checked(lambda g: find(g, "b")["x"] is not None)),
    Case(L + "layering.nodePromotion.strategy", "MODEL_ORDER_LEFT_TO_RIGHT moves no node that another of its layer "
         "follows in the input", listed("qrp", [("p", "q")], separateConnectedComponents=False),
         {"layered.layering.strategy": "LONGEST_PATH",
          "layered.layering.nodePromotion.strategy": "MODEL_ORDER_LEFT_TO_RIGHT"},
         check=checked(lambda g: x_ranks(g, "qrp") == {"r": 0, "p": 1, "q": 2})),
    Case(L + "layering.nodePromotion.strategy", "MODEL_ORDER_RIGHT_TO_LEFT can leave a node it does not move two "
         "layers further from the start", listed("sabtu", [("s", "a"), ("a", "b"), ("b", "t"), ("s", "u")]),
         {"layered.layering.strategy": "LONGEST_PATH_SOURCE",
          "layered.layering.nodePromotion.strategy": "MODEL_ORDER_RIGHT_TO_LEFT"},
         check=checked(lambda g: x_ranks(g, "sabtu")["u"] == 3 and x_ranks(lay_out(listed(
             "sabtu", [("s", "a"), ("a", "b"), ("b", "t"), ("s", "u")], **{"layered.layering.strategy": "LONGEST_PATH_SOURCE"})),
             "sabtu")["u"] == 1)),
    Case(L + "crossingMinimization.strategy", "NONE keeps the layering's order, not the input order",
         crossed(), {"layered.crossingMinimization.strategy": "NONE",
                     "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("b2", "b1"))),
    Case(L + "crossingMinimization.strategy", "NONE does not read forceNodeModelOrder",
         crossed(), {"layered.crossingMinimization.strategy": "NONE",
                     "layered.crossingMinimization.greedySwitch.type": "OFF",
                     "layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(above("b2", "b1"))),
    Case(L + "considerModelOrder.longEdgeStrategy",
         "DUMMY_NODE_OVER can put a passing edge below the node where DUMMY_NODE_UNDER puts it above",
         long_edge_past_source(), {"layered.considerModelOrder.strategy": "PREFER_NODES",
                                   "layered.considerModelOrder.longEdgeStrategy": "DUMMY_NODE_OVER"},
         check=checked(lambda g: route_below("e5", "n5")(g) and not route_below("e5", "n5")(lay_out(with_options(
             long_edge_past_source(), {"layered.considerModelOrder.strategy": "PREFER_NODES",
                                       "layered.considerModelOrder.longEdgeStrategy": "DUMMY_NODE_UNDER"}))))),
    Case(L + "crossingMinimization.strategy", "under NONE a greedy switching threshold of 0 acts on any graph",
         listed(["n0", "n1", "n2", "n3"], [("n0", "n2"), ("n1", "n3"), ("n2", "n3")]),
         {"layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.activationThreshold": 0},
         differs={"layered.crossingMinimization.strategy": "NONE",
                  "layered.crossingMinimization.greedySwitch.activationThreshold": 1}),
    Case(L + "crossingMinimization.hierarchicalSweepiness", "NaN sweeps jointly, as a value above 1 does",
         sweepiness_graph("NaN"), {},
         check=checked(lambda g: without_sweepiness(g) == without_sweepiness(lay_out(sweepiness_graph(2)))
                       != without_sweepiness(lay_out(sweepiness_graph(-2))))),
    Case(L + "crossingMinimization.hierarchicalSweepiness", "a value just below -1 orders the content on its own, "
         "also under hierarchical greedy switching", sweepiness_graph(-1.0001),
         {"layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"},
         check=checked(lambda g: without_sweepiness(g) == without_sweepiness(lay_out(with_options(
             sweepiness_graph(-2), {"layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"})))
                       != without_sweepiness(lay_out(with_options(
             sweepiness_graph(2), {"layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"}))))),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "a compound node's own value is not read",
         crossed_under_hub(**{"crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"}),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(above("b1", "b2"))),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type",
         "a nested node starting an INCLUDE_CHILDREN layout reads its own value, not the root's",
         nested_include_start(**{"layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"}), {},
         check=checked(lambda g: aborts(nested_include_start("TWO_SIDED"), "free layer -1 is not one of the 0 layers"))),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "on the top graph it runs below any threshold",
         crossed_under_hub(), {"hierarchyHandling": "INCLUDE_CHILDREN",
                               "layered.crossingMinimization.forceNodeModelOrder": True,
                               "layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED",
                               "layered.crossingMinimization.greedySwitch.activationThreshold": 1},
         check=checked(above("b2", "b1"))),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "it reorders the starting level",
         switchable(4), {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE",
                         "layered.crossingMinimization.greedySwitchHierarchical.type": "ONE_SIDED"},
         differs={"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE"}),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "it leaves the content of a compound node alone",
         graph([node("c", children=switchable(4)["children"], edges=switchable(4)["edges"],
                     layoutOptions={L + "crossingMinimization.strategy": "NONE"})]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitchHierarchical.type": "ONE_SIDED"},
         same={"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE"}),
    Case(L + "edgeRouting.splines.mode", "CONSERVATIVE_SOFT still leaves a port straight out",
         fan(), {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.mode": "CONSERVATIVE_SOFT"},
         check=checked(lambda g: all(find(g, e)["sections"][0]["bendPoints"][1]["y"]
                                     == find(g, e)["sections"][0]["startPoint"]["y"] for e in ("e0", "e1", "e2")))),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "infinity leaves coordinates undefined",
         fan(8), {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": "Infinity"},
         check=checked(lambda g: find(g, "t0")["x"] is None)),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "-Infinity adds nothing, as 0 does",
         fan(8), {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": "-Infinity"},
         same={"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": 0}),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "a large factor widens the gap of a fan",
         fan(8), {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": 5},
         differs={"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": 0}),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor",
         "under a negative edge-edge spacing between layers a negative factor widens the gap",
         fan(8), {"edgeRouting": "SPLINES", "layered.spacing.edgeEdgeBetweenLayers": -10,
                  "layered.edgeRouting.splines.sloppy.layerSpacingFactor": -5},
         check=checked(lambda g: find(g, "t0")["x"] > 300)),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "under INCLUDE_CHILDREN a value on the root does not "
         "reach a compound node's content; one on the compound node does",
         spline_fan_in_compound(), {"layered.edgeRouting.splines.sloppy.layerSpacingFactor": 5},
         check=checked(lambda g: find(g, "t0")["x"] == find(lay_out(spline_fan_in_compound()), "t0")["x"]
                       < find(lay_out(spline_fan_in_compound(**{
                           "layered.edgeRouting.splines.sloppy.layerSpacingFactor": 5})), "t0")["x"])),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "NaN gives no edge the bend point at the layer border",
         wide_and_narrow(), {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": "NaN"},
         check=checked(lambda g: bends(g, "an") == 0 and bends(g, "nz") == 0)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "NaN still leaves a bend at the border on an edge that "
         "turns back inside its layer", back_from_far_side(),
         {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": "NaN"},
         check=checked(lambda g: on_left_border(g, "ab", "w") and not on_left_border(g, "sa", "w"))),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "an edge that runs level to the next layer gets no bend point "
         "at the border of a wider layer",
         graph([node("a"), node("n"), node("w", 100, 20), node("z"), node("u")],
               [edge("an", "a", "n"), edge("aw", "a", "w"), edge("nz", "n", "z"), edge("wu", "w", "u")],
               edgeRouting="POLYLINE"),
         check=checked(lambda g: bends(g, "nz") == 0
                       and find(g, "n")["x"] + 30 < find(g, "w")["x"] + 100 - 2)),
    *[Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", f"DOWN: a node {shape} than its layer "
           f"{'gets' if bent else 'gets no'} the bend point",
           graph([node("a"), node("w", *size), node("n"), node("z")],
                 [edge("aw", "a", "w"), edge("an", "a", "n"), edge("nz", "n", "z"), edge("wz", "w", "z")],
                 edgeRouting="POLYLINE", direction="DOWN"),
           {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": 2},
           **{"differs" if bent else "same": {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": 1000}})
      for shape, size, bent in (("narrower (as tall)", (100, 20), False), ("less tall", (30, 100), True))],
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "an outside label widens the layer: nodes as wide as their "
         "layer, the labelled one too, get the bend point",
         graph([node("a", 30, 30), node("b", 30, 30),
                node("c", 30, 30, labels=[{"text": "L", "width": 40, "height": 40, "layoutOptions": {
                    PREFIX + "nodeLabels.placement": "OUTSIDE V_CENTER H_RIGHT"}}])],
               [edge("ab", "a", "b"), edge("cb", "c", "b")], edgeRouting="POLYLINE"),
         check=checked(lambda g: bends(g, "ab") == 1 and bends(g, "cb") == 1)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "an edge that crosses a layer gets the bend points at its "
         "borders", graph([node("a", 30, 30), node("b", 30, 30), node("c", 30, 30)],
                         [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")], edgeRouting="POLYLINE"),
         check=checked(lambda g: bends(g, "ac") == 2)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "a port on a side across the flow gets the bend point at "
         "the border of a layer its node fills",
         graph([node("a", 30, 30, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "ap", "width": 0, "height": 0, "layoutOptions": {PREFIX + "port.side": "NORTH"}}]),
                node("b", 30, 30), node("c", 30, 30)],
               [edge("ab", "ap", "b"), edge("cb", "c", "b")], edgeRouting="POLYLINE"),
         check=checked(lambda g: bends(g, "ab") == 2 and find(g, "ab")["sections"][0]["bendPoints"][1]["x"]
                       == find(g, "a")["x"] + 30)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "under INCLUDE_CHILDREN a value on the root does not reach "
         "a compound node's content",
         graph([{"id": "c", "layoutOptions": {PREFIX + "edgeRouting": "POLYLINE"},
                 "children": [node("s", 30, 30), node("a", 30, 30), node("w", 80, 30), node("t", 30, 30)],
                 "edges": [edge("sa", "s", "a"), edge("sw", "s", "w"), edge("at", "a", "t")]}],
               edgeRouting="POLYLINE", hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": 1e6}, check=checked(lambda g: bends(g, "sa") == 1)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "a negative value gives the bend point as 0 does",
         wide_and_narrow(), {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": -5},
         same={"layered.edgeRouting.polyline.slopedEdgeZoneWidth": 0}),
    Case(L + "spacing.baseValue", "1e300 leaves coordinates undefined", fan(2), {"layered.spacing.baseValue": 1e300},
         check=checked(lambda g: find(g, "t0")["x"] is None)),
    Case(L + "portSortingStrategy", "under crossing minimization NONE greedy switching still moves the sorted ports",
         degree_ports([1, 2, 3]), {"layered.portSortingStrategy": "PORT_DEGREE",
                                   "layered.crossingMinimization.strategy": "NONE"},
         check=checked(lambda g: port_order("s")(g) != ["x2", "x1", "x0"])),
    Case(L + "portSortingStrategy", "with greedy switching OFF too the ports stay sorted by degree",
         degree_ports([1, 2, 3]), {"layered.portSortingStrategy": "PORT_DEGREE",
                                   "layered.crossingMinimization.strategy": "NONE",
                                   "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: port_order("s")(g) == ["x2", "x1", "x0"])),
    Case(L + "portSortingStrategy", "under INCLUDE_CHILDREN a compound node's own value sorts its content's ports",
         graph([node("c", children=degree_ports([1, 2, 3])["children"], edges=degree_ports([1, 2, 3])["edges"],
                     layoutOptions={L + "crossingMinimization.strategy": "NONE",
                                    L + "portSortingStrategy": "PORT_DEGREE"})]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE"},
         check=checked(lambda g: port_order("s")(g) == ["x2", "x1", "x0"])),
    Case(L + "portSortingStrategy", "INPUT_ORDER reads right to left on the south side under RIGHT",
         degree_ports([0, 0], side="SOUTH"), check=checked(lambda g: port_order("s", "x")(g) == ["x1", "x0"])),
    Case(L + "portSortingStrategy", "under INCLUDE_CHILDREN a value on the root does not reach a compound node's content",
         graph([node("c", children=degree_ports([1, 2, 3])["children"], edges=degree_ports([1, 2, 3])["edges"],
                     layoutOptions={L + "crossingMinimization.strategy": "NONE",
                                    L + "crossingMinimization.greedySwitch.type": "OFF"})]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.portSortingStrategy": "PORT_DEGREE",
          "layered.crossingMinimization.strategy": "NONE", "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: port_order("s")(g) == ["x0", "x1", "x2"])),
    Case(L + "layering.layerId", "the layer of an edge label is not counted",
         graph([node("a"), node("b")],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "l", "width": 20, "height": 10}])]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: option_of("b", "layered.layering.layerId")(g) == "1")),
    *[Case(L + "layering.minWidth.upperLayerEstimationScalingFactor", claim,
           graph([make(c) for c in "abcdefg"],
                 [*[edge(f"s{c}", "a", c) for c in "bcdef"], *[edge(f"t{c}", c, "g") for c in "bcdef"], edge("ag", "a", "g")]),
           {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperLayerEstimationScalingFactor": 2},
           **{key: {"layered.layering.strategy": "MIN_WIDTH",
                    "layered.layering.minWidth.upperLayerEstimationScalingFactor": 0}})
      for claim, make, key in (
          ("on 0-high nodes without children 2 lays out as 0", lambda c: node(c, 30, 0), "same"),
          ("on nodes given no size but holding children, laid out on their own, 2 differs from 0",
           lambda c: {"id": c, "children": [node(c + "x")]}, "differs"))],
    Case(L + "layering.minWidth.upperBoundOnWidth", "a negative value keeps the narrowest trial: a layer per node",
         graph([node(f"u{i}") for i in range(6)], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": -1},
         check=checked(lambda g: len({find(g, f"u{i}")["x"] for i in range(6)}) == 6)),
    Case(L + "layering.minWidth.upperBoundOnWidth", "at 0 nodes of two components laid out apart stand in one column",
         graph([node("a"), node("b"), node("x"), node("y")], [edge("ab", "a", "b"), edge("xy", "x", "y")]),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "x")["x"] < find(g, "b")["x"] == find(g, "y")["x"])),
    Case(L + "layering.minWidth.upperBoundOnWidth", "at 0 the nodes joined only to a FIRST_SEPARATE node share a "
         "layer with another node", graph(
             [node("s", layoutOptions={L + "layering.layerConstraint": "FIRST_SEPARATE"}), node("a"), node("b"),
              node("c"), node("d")],
             [edge("sa", "s", "a"), edge("sb", "s", "b"), edge("sc", "s", "c"), edge("cd", "c", "d")]),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "b")["x"] == find(g, "c")["x"] < find(g, "d")["x"])),
    *[Case(L + "layering.nodePromotion.maxIterations", claim, promotion_graph(),
           {**PERCENTAGE_PROMOTION, "layered.layering.nodePromotion.maxIterations": value},
           **{relation: PERCENTAGE_PROMOTION})
      for claim, value, relation in (("100 lets DUMMYNODE_PERCENTAGE promote more than 0", 100, "differs"),
                                     ("100.0 acts as 0", 100.0, "same"),
                                     ("a negative value acts as 0", -5, "same"),
                                     ("text with a space (\" 100\") acts as 0", " 100", "same"),
                                     ("2147483647 wraps around and acts as 0", 2147483647, "same"))],
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "a node without ports but with two edges grows",
         graph([node("a", 30, 100), node("b", 30, 100),
                node("c", layoutOptions={L + "nodePlacement.networkSimplex.nodeFlexibility": "NODE_SIZE"})],
               [edge("e1", "a", "c"), edge("e2", "b", "c")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}, check=checked(lambda g: find(g, "c")["height"] > 20)),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility",
         "under INCLUDE_CHILDREN the root's NETWORK_SIMPLEX does not make a nested node grow; the parent's does",
         graph([node("p", children=[node("a", 30, 60), node("b", 30, 60),
                                    node("m", layoutOptions={L + "nodePlacement.networkSimplex.nodeFlexibility": "NODE_SIZE"})],
                     edges=[edge("e1", "a", "m"), edge("e2", "b", "m")])]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
         check=checked(lambda g: find(g, "m")["height"] == 20 < find(lay_out(graph([node(
             "p", children=[node("a", 30, 60), node("b", 30, 60),
                            node("m", layoutOptions={L + "nodePlacement.networkSimplex.nodeFlexibility": "NODE_SIZE"})],
             edges=[edge("e1", "a", "m"), edge("e2", "b", "m")],
             layoutOptions={L + "nodePlacement.strategy": "NETWORK_SIMPLEX"})],
             hierarchyHandling="INCLUDE_CHILDREN")), "m")["height"])),
    Case(L + "edgeRouting.selfLoopDistribution", "a FIXED_SIDE node ignores it: its loops run from east to west",
         self_loops(4, portConstraints="FIXED_SIDE", **{"layered.edgeRouting.selfLoopDistribution": "EQUALLY"}),
         check=checked(lambda g: all(loop_ends(g, f"l{i}") == ("EAST", "WEST") for i in range(4)))),
    *[Case(L + "edgeRouting.selfLoopDistribution", f"loop ports given the side {side} keep it under {value}",
           graph([node("n", 60, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                                   L + "edgeRouting.selfLoopDistribution": value},
                       ports=[{"id": f"p{i}", "width": 0, "height": 0,
                               "layoutOptions": {PREFIX + "port.side": side}} for i in range(2)]), node("b")],
                 [edge("l", "p0", "p1"), edge("x", "n", "b")]), {"direction": direction},
           check=checked(lambda g, side=side: loop_ends(g, "l") == (side, side)))
      for side, value, direction in [("SOUTH", "NORTH", "RIGHT"), ("EAST", "NORTH_SOUTH", "RIGHT"),
                                     ("SOUTH", "EQUALLY", "DOWN")]],
    Case(L + "edgeRouting.selfLoopDistribution", "a FIXED_SIDE node of size 0 places its loop ports without a side",
         graph([node("n", 0, 0, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                               L + "edgeRouting.selfLoopDistribution": "NORTH_SOUTH"},
                     ports=[{"id": f"p{i}", "width": 0, "height": 0} for i in range(5)]), node("b")],
               [edge("x", "p4", "b"), edge("l0", "p0", "p1"), edge("l1", "p2", "p3")]),
         check=checked(lambda g: [find(g, f"p{i}")["layoutOptions"][PREFIX + "port.side"] for i in range(4)]
                       == ["NORTH", "NORTH", "SOUTH", "SOUTH"])),
    Case(L + "edgeRouting.selfLoopDistribution", "NORTH moves only the loop's port without another edge to the north",
         graph([node("n", 60, 40, layoutOptions={L + "edgeRouting.selfLoopDistribution": "NORTH"},
                     ports=[{"id": f"p{i}", "width": 4, "height": 4} for i in range(2)]), node("b")],
               [edge("l", "p0", "p1"), edge("x", "p0", "b")]),
         check=checked(lambda g: find(g, "p1")["y"] < 0 and find(g, "p0")["x"] >= 60)),
    Case(L + "edgeRouting.selfLoopDistribution", "NORTH_SOUTH counts loop ports: after a loop through three ports "
         "the next two loops go south",
         graph([node("n", 80, 60, layoutOptions={L + "edgeRouting.selfLoopDistribution": "NORTH_SOUTH"},
                     ports=[{"id": f"p{i}", "width": 4, "height": 4} for i in range(9)])],
               [edge("h0", "p0", "p1"), edge("h1", "p1", "p2"), edge("l0", "p3", "p4"), edge("l1", "p5", "p6"),
                edge("l2", "p7", "p8")]),
         check=checked(lambda g: [find(g, f"p{i}")["y"] < 30 for i in range(9)]
                       == [True] * 3 + [False] * 4 + [True] * 2)),
    Case(L + "edgeRouting.selfLoopDistribution", "NORTH_SOUTH keeps loops that share a port on one side",
         graph([node("n", 60, 40, layoutOptions={L + "edgeRouting.selfLoopDistribution": "NORTH_SOUTH"},
                     ports=[{"id": f"p{i}", "width": 4, "height": 4} for i in range(4)])],
               [edge("l0", "p0", "p1"), edge("l1", "p2", "p3"), edge("l2", "p0", "p2")]),
         check=checked(lambda g: all(find(g, f"p{i}")["y"] < 0 for i in range(4)))),
    *[Case(L + "edgeRouting.selfLoopDistribution", f"a child wired to the node's port ({handling}): its loop's ports "
           "go east and west, not north",
           graph([node("n", 60, 40, layoutOptions={L + "edgeRouting.selfLoopDistribution": "NORTH"},
                       ports=[{"id": i, "width": 4, "height": 4} for i in ("p0", "p1", "q")],
                       children=[node("c")], edges=[edge("i", "c", "q")]), node("b")],
                 [edge("l", "p0", "p1"), edge("x", "n", "b")]), {"hierarchyHandling": handling},
           check=checked(lambda g: find(g, "p0")["x"] >= find(g, "n")["width"] and find(g, "p1")["x"] < 0))
      for handling in ("SEPARATE_CHILDREN", "INCLUDE_CHILDREN")],
    Case(L + "edgeRouting.splines.mode", "SLOPPY keeps the conservative shape of edges bending one way from a port",
         shared_port_fan(), {"edgeRouting": "SPLINES"},
         check=checked(lambda g: bends(g, "e0") > 2 and bends(g, "e1") > 2 and bends(g, "e2") == 2)),
    Case(L + "spacing.edgeEdgeBetweenLayers", "segments on either side of a label's layer can lie closer than the value",
         around_label_layer(), {"layered.spacing.edgeEdgeBetweenLayers": 40},
         check=checked(lambda g: any(0 < abs(x1 - x2) < 40 and lo1 < hi2 and lo2 < hi1
                                     for x1, lo1, hi1 in vertical_runs(g, "e8")
                                     for x2, lo2, hi2 in vertical_runs(g, "e7")))),
    Case(L + "spacing.edgeEdgeBetweenLayers", "NaN under POLYLINE acts as nodeNodeBetweenLayers",
         spanning_edge(), {"edgeRouting": "POLYLINE", "layered.spacing.edgeEdgeBetweenLayers": "NaN"},
         same={"edgeRouting": "POLYLINE", "layered.spacing.edgeEdgeBetweenLayers": 20}),
    *[Case(L + "spacing.edgeEdgeBetweenLayers", f"under {routing} a value above nodeNodeBetweenLayers adds no more "
           "room for steep edges", fan(6), {**routing_options, "layered.spacing.edgeEdgeBetweenLayers": 80},
           same={**routing_options, "layered.spacing.edgeEdgeBetweenLayers": 20})
      for routing, routing_options in (("POLYLINE", {"edgeRouting": "POLYLINE"}),
                                       ("SLOPPY splines", {"edgeRouting": "SPLINES",
                                                           "layered.edgeRouting.splines.sloppy.layerSpacingFactor": 3}))],
    # Defaults, ranges and values that change nothing.
    Case(L + "directionCongruency", "for UP, ROTATION draws as READING_DIRECTION",
         fan(), {"direction": "UP", "layered.directionCongruency": "ROTATION"},
         same={"direction": "UP"}),
    Case(L + "thoroughness", "0 keeps the layer order as crossing minimization NONE does",
         graph([node(f"v{i}") for i in range(6)],
               [edge("e0", "v0", "v4"), edge("e1", "v1", "v3"), edge("e2", "v2", "v5"), edge("e3", "v0", "v5"),
                edge("e4", "v2", "v3"), edge("e5", "v1", "v4")]),
         {"layered.thoroughness": 0},
         same={"layered.crossingMinimization.strategy": "NONE"}),
    Case(L + "thoroughness", "under INCLUDE_CHILDREN a nested node's content can follow the root's value, not its own",
         crossed_content(0), {"layered.thoroughness": 0},
         check=checked(lambda g: content_boxes(g) == content_boxes(lay_out(with_options(crossed_content(7), {
             "layered.thoroughness": 0}))) != content_boxes(lay_out(with_options(crossed_content(7), {
             "layered.thoroughness": 7}))))),
    Case(L + "interactiveReferencePoint", "INTERACTIVE layering does not read it",
         graph([node("a", 200, 20, x=0, y=0), node("b", x=150, y=100)], [edge("e", "a", "b")]),
         {"layered.layering.strategy": "INTERACTIVE", "layered.interactiveReferencePoint": "TOP_LEFT"},
         same={"layered.layering.strategy": "INTERACTIVE"}),
    Case(L + "considerModelOrder.crossingCounterNodeInfluence", "a value other than 0 changes nothing",
         crossed(), {"layered.considerModelOrder.crossingCounterNodeInfluence": 0.5}, same={}),
    Case(L + "considerModelOrder.crossingCounterNodeInfluence", "NaN changes nothing under INCLUDE_CHILDREN either",
         graph([{"id": "k", "children": [node("x1"), node("x2")]}, node("a1"), node("a2")],
               [edge("e1", "a1", "x2"), edge("e2", "a2", "x1"), edge("e3", "x1", "a1")],
               hierarchyHandling="INCLUDE_CHILDREN", **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}),
         {"layered.considerModelOrder.crossingCounterNodeInfluence": "NaN"}, same={}),
    *[Case(L + "considerModelOrder.crossingCounterPortInfluence", "a value other than 0 changes nothing",
           degree_ports([1, 2, 1], **extra), {"layered.considerModelOrder.crossingCounterPortInfluence": 5}, same={})
      for extra in ({}, {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"})],
    Case(L + "considerModelOrder.crossingCounterPortInfluence", "NaN changes nothing either",
         degree_ports([1, 2, 1]), {"layered.considerModelOrder.crossingCounterPortInfluence": "NaN"}, same={}),
    Case(L + "crossingMinimization.semiInteractive", "under crossing minimization NONE it only turns greedy switching off",
         graph([node("s"), node("a", layoutOptions={PREFIX + "position": "(0,200)"}),
                node("b", layoutOptions={PREFIX + "position": "(100,0)"})],
               [edge("e1", "s", "a"), edge("e2", "s", "b")]),
         {"layered.crossingMinimization.strategy": "NONE", "layered.crossingMinimization.semiInteractive": True},
         same={"layered.crossingMinimization.strategy": "NONE",
               "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "compaction.postCompaction.strategy", "POLYLINE routing ignores it",
         graph([node("a"), node("b"), node("c", 100, 20), node("d"), node("x")],
               [edge("e1", "a", "b"), edge("e3", "a", "c"), edge("e4", "c", "d"), edge("e5", "x", "d")]),
         {"edgeRouting": "POLYLINE", "layered.compaction.postCompaction.strategy": "LEFT"},
         same={"edgeRouting": "POLYLINE"}),
    Case(L + "compaction.connectedComponents", "no effect with INCLUDE_CHILDREN, whatever the components",
         graph([node("a"), node("b")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.compaction.connectedComponents": True},
         same={"hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case(L + "wrapping.correctionFactor", "0 makes no cut", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.correctionFactor": 0}, same={}),
    Case(L + "wrapping.correctionFactor", "not read under MANUAL cutting", chain(20),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.cutting.strategy": "MANUAL",
          "layered.wrapping.cutting.cuts": "[5,10]", "layered.wrapping.correctionFactor": 4},
         same={"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.cutting.strategy": "MANUAL",
               "layered.wrapping.cutting.cuts": "[5,10]"}),
    Case(L + "wrapping.cutting.strategy", "MANUAL makes no cut, the cuts given being dropped", chain(20),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.cutting.strategy": "MANUAL",
          "layered.wrapping.cutting.cuts": "[5, 10]"}, same={}),
    Case(L + "wrapping.cutting.msd.freedom", "a negative value makes no cut", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.cutting.msd.freedom": -1}, same={}),
    Case(L + "wrapping.cutting.msd.freedom", "0 tries only the estimated piece count, 1 can find a better one",
         chain(15, aspectRatio=0.5), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.cutting.msd.freedom": 0},
         differs={"layered.wrapping.strategy": "SINGLE_EDGE"}),
    Case(L + "wrapping.cutting.msd.freedom", "without wrapping (OFF by default) it changes nothing", chain(20),
         {"layered.wrapping.cutting.msd.freedom": -1}, same={"layered.wrapping.cutting.msd.freedom": 2}),
    Case(L + "wrapping.additionalEdgeSpacing", "a negative value acts as 0", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": -20},
         same={"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": 0}),
    Case(L + "wrapping.additionalEdgeSpacing", "without wrapping (OFF by default) it changes nothing", chain(20),
         {"layered.wrapping.additionalEdgeSpacing": 200}, same={}),
    Case(L + "wrapping.additionalEdgeSpacing", "MULTI_EDGE: a cut that several edges cross widens by more than twice the value (333 high at 0)",
         graph([node(f"{r}{i}") for r in "ab" for i in range(16)],
               [edge(f"e{r}{i}", f"{r}{i}", f"{r}{i + 1}") for r in "ab" for i in range(15)]
               + [edge(f"x{i}", f"a{i}", f"b{i + 1}") for i in range(15)]),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.additionalEdgeSpacing": 50},
         check=checked(lambda g: g["height"] > 333.4 + 2 * 50)),
    Case(L + "wrapping.additionalEdgeSpacing", "NaN acts as 0", chain(20),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.additionalEdgeSpacing": "NaN"},
         same={"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.additionalEdgeSpacing": 0}),
    *[Case(L + "wrapping.additionalEdgeSpacing", f"nodes with their own spacing.edgeNode {own}: {value} {relation} 0",
           graph([node(f"n{i}", individualSpacings={PREFIX + "spacing.edgeNode": own}) for i in range(20)],
                 chain(20)["edges"], direction="DOWN", aspectRatio=0.3),
           {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": value},
           **{"same" if relation == "lays out as" else "differs":
              {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": 0}})
      for own, value, relation in ((30, 20, "lays out as"), (0, -5, "differs from"))],
    *[Case(L + "wrapping.additionalEdgeSpacing", f"under {d} each cut of a chain widens the drawing by twice the value",
           chain(20), {"direction": d, "layered.wrapping.strategy": "SINGLE_EDGE",
                       "layered.wrapping.additionalEdgeSpacing": 25},
           check=checked(lambda g, d=d, across=across, key=key: g[across] - lay_out(with_options(chain(20), {
               "direction": d, "layered.wrapping.strategy": "SINGLE_EDGE",
               "layered.wrapping.additionalEdgeSpacing": 0}))[across]
               == 2 * 25 * (len({find(g, f"n{i}")[key] for i in range(20)}) - 1)))
      for d, across, key in (("RIGHT", "height", "y"), ("DOWN", "width", "x"))],
    *[Case(L + "wrapping.strategy", f"the root's value does not wrap nested content ({h}); the nested node's own does",
           inside(chain(20), hierarchyHandling=h), {"layered.wrapping.strategy": "SINGLE_EDGE"},
           check=checked(lambda g, h=h: rows(g) == 1 and rows(lay_out(inside(
               chain(20, **{"layered.wrapping.strategy": "SINGLE_EDGE"}), hierarchyHandling=h))) == 4))
      for h in ("SEPARATE_CHILDREN", "INCLUDE_CHILDREN")],
    *[Case(L + "highDegreeNodes.treatment", f"the root's value moves no trees in nested content ({h}); the nested "
           "node's own does", inside(hub_with_leaves(15), hierarchyHandling=h),
           {"layered.highDegreeNodes.treatment": True},
           check=checked(lambda g, h=h: inner_places(g) == inner_places(lay_out(inside(hub_with_leaves(15),
                                                                                        hierarchyHandling=h)))
                         != inner_places(lay_out(inside(graph(hub_with_leaves(15)["children"],
                                                              hub_with_leaves(15)["edges"],
                                                              **{"layered.highDegreeNodes.treatment": True}),
                                                        hierarchyHandling=h)))))
      for h in ("SEPARATE_CHILDREN", "INCLUDE_CHILDREN")],
    Case(L + "wrapping.strategy", "the default aspect ratio wraps a chain of 20 into 4 rows", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE"}, check=checked(lambda g: rows(g) == 4)),
    *[Case(L + "wrapping.strategy", f"two chains of 16, components laid out apart: {apart}; rows of each chain: {n}", graph(
             [node(f"{c}{i}") for c in "ab" for i in range(16)],
             [edge(f"{c}e{i}", f"{c}{i}", f"{c}{i + 1}") for c in "ab" for i in range(15)],
             separateConnectedComponents=apart), {"layered.wrapping.strategy": "SINGLE_EDGE"},
           check=checked(lambda g, n=n: all(len({find(g, f"{c}{i}")["y"] for i in range(16)}) == n for c in "ab")))
      for apart, n in ((True, 4), (False, 1))],
    Case(L + "wrapping.strategy", "a chain of 10 wrapped for ratio 6 ends farther from it (2.6) than unwrapped (11.5)",
         chain(10), {"aspectRatio": 6, "layered.wrapping.strategy": "SINGLE_EDGE"},
         check=farther_from_ratio(chain(10, aspectRatio=6), 6)),

    # What a value does that a reader could doubt.
    Case(L + "allowNonFlowPortsToSwitchSides", "a NORTH port may end up on the south side",
         north_port_switch(True), check=checked(lambda g: option_of("bn", "port.side")(g) == "SOUTH")),
    Case(L + "allowNonFlowPortsToSwitchSides", "false keeps the port on the north side",
         north_port_switch(False), check=checked(lambda g: option_of("bn", "port.side")(g) == "NORTH")),
    Case(L + "allowNonFlowPortsToSwitchSides", "under DOWN a WEST port may end up on the east side",
         north_port_switch(True, side="WEST"), {"direction": "DOWN"},
         check=checked(lambda g: option_of("bn", "port.side")(g) == "EAST")),
    *[Case(L + "allowNonFlowPortsToSwitchSides", f"{strategy} crossing minimization keeps the port on the north side",
           north_port_switch(True), {"layered.crossingMinimization.strategy": strategy},
           check=checked(lambda g: option_of("bn", "port.side")(g) == "NORTH")) for strategy in ("INTERACTIVE", "NONE")],
    Case(L + "allowNonFlowPortsToSwitchSides", "a nested node's port moved south keeps its inside edge at the top",
         north_port_switch(True, inside=True),
         check=checked(lambda g: (option_of("bn", "port.side")(g), find(g, "ei")["sections"][0]["startPoint"]["y"])
                       == ("SOUTH", 0.0))),
    Case(L + "crossingMinimization.forceNodeModelOrder", "a nested node's NORTH port moved south keeps its inside "
         "edge at the top",
         graph([node("m"), node("n", layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                                ports=[{"id": "p", "width": 6, "height": 6,
                                        "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                                children=[node("c")], edges=[edge("ei", "p", "c")])],
               [edge("eo", "p", "m")]),
         {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(lambda g: (option_of("p", "port.side")(g), find(g, "ei")["sections"][0]["startPoint"]["y"])
                       == ("SOUTH", 0.0))),
    Case(L + "portSortingStrategy", "PORT_DEGREE sorts ports without constraints too",
         free_port_node(), {"layered.portSortingStrategy": "PORT_DEGREE",
                            "layered.crossingMinimization.strategy": "NONE"},
         check=checked(above("p2", "p1"))),
    Case(L + "generatePositionAndLayerIds", "every connected component counts its layers from 0",
         graph([node("a"), node("b"), node("x"), node("y")], [edge("e1", "a", "b"), edge("e2", "x", "y")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [option_of(n, "layered.layering.layerId")(g) for n in "abxy"] == ["0", "1", "0", "1"])),
    Case(L + "generatePositionAndLayerIds", "a comment box beside its node keeps the ids it came with, else -1",
         graph([node("a"), node("b"),
                node("c", 20, 10, layoutOptions={PREFIX + "commentBox": True,
                                                 L + "layering.layerId": 7}),
                node("d", 20, 10, layoutOptions={PREFIX + "commentBox": True})],
               [edge("e", "a", "b"), edge("k", "c", "a"), edge("m", "d", "b")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [option_of(n, f"layered.{k}")(g) for n in "cd"
                                  for k in ("layering.layerId", "crossingMinimization.positionId")]
                       == ["7", "-1", "-1", "-1"])),
    Case(L + "generatePositionAndLayerIds", "a noLayout node keeps the ids it came with, else has none",
         graph([node("a"), node("b"),
                node("c", layoutOptions={PREFIX + "noLayout": True, L + "layering.layerId": 4}),
                node("d", layoutOptions={PREFIX + "noLayout": True})], [edge("e", "a", "b")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [find(g, n)["layoutOptions"].get(L + k) for n in "cd"
                                  for k in ("layering.layerId", "crossingMinimization.positionId")]
                       == ["4", None, None, None])),
    Case(L + "crossingMinimization.positionId", "under id generation a comment box next to its node keeps its number",
         *comment_box_keeping("crossingMinimization.positionId", 6, "a")),
    *[Case(L + "crossingMinimization.semiInteractive", "under INTERACTIVE crossing minimization it changes the order "
           "without following the positions", fan,
           {"layered.crossingMinimization.strategy": "INTERACTIVE", "layered.crossingMinimization.semiInteractive": True},
           check=checked(lambda g, fan=fan: not (above("b2", "b1")(g) and above("b1", "b0")(g))
                         and geometry(g) != geometry(lay_out(with_options(
                             fan, {"layered.crossingMinimization.strategy": "INTERACTIVE"})))))
      for fan in [graph([node("s")] + [node(f"b{i}", layoutOptions={PREFIX + "position": f"(0, {30 - 10 * i})"})
                                       for i in range(3)], [edge(f"e{i}", "s", f"b{i}") for i in range(3)])]],
    Case(L + "crossingMinimization.positionId", "without id generation a whole number comes back, a fraction as -1",
         graph([node("a", layoutOptions={L + "crossingMinimization.positionId": 5}),
                node("b", layoutOptions={L + "crossingMinimization.positionId": 5.5})]),
         check=checked(lambda g: [option_of(n, "layered.crossingMinimization.positionId")(g) for n in "ab"]
                       == ["5", "-1"])),
    Case(L + "crossingMinimization.positionId", "without id generation a number beyond 32 bits comes back as -1",
         graph([node("a", layoutOptions={L + "crossingMinimization.positionId": 2**31 - 1}),
                node("b", layoutOptions={L + "crossingMinimization.positionId": 2**31})]),
         check=checked(lambda g: [option_of(n, "layered.crossingMinimization.positionId")(g) for n in "ab"]
                       == ["2147483647", "-1"])),
    Case(L + "generatePositionAndLayerIds", "a layer id of 3.0 on a noLayout node or 1e2 on a comment box is not kept",
         graph([node("a"), node("b"),
                node("c", 20, 10, layoutOptions={PREFIX + "commentBox": True, L + "layering.layerId": 1e2}),
                node("d", layoutOptions={PREFIX + "noLayout": True, L + "layering.layerId": 3.0})],
               [edge("e", "a", "b"), edge("k", "c", "a")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [find(g, n)["layoutOptions"].get(L + "layering.layerId") for n in "cd"]
                       == ["-1", None])),
    Case(L + "layering.layerId", "the SCC cycle breakers count reversed edges into it",
         two_cycle(), {"layered.cycleBreaking.strategy": "SCC_CONNECTIVITY"},
         check=checked(lambda g: option_of("a", "layered.layering.layerId")(g) == "0")),
    Case(L + "crossingMinimization.forceNodeModelOrder", "greedy switching still undoes the input order",
         crossed(), {"layered.crossingMinimization.forceNodeModelOrder": True}, same={}),
    Case(L + "crossingMinimization.forceNodeModelOrder", "without greedy switching the input order stays",
         crossed(), {"layered.crossingMinimization.forceNodeModelOrder": True,
                     "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("b1", "b2"))),
    Case(L + "crossingMinimization.forceNodeModelOrder", "under INCLUDE_CHILDREN greedySwitch.type does not undo it",
         crossed_under_hub(), {"hierarchyHandling": "INCLUDE_CHILDREN",
                               "layered.crossingMinimization.forceNodeModelOrder": True,
                               "layered.crossingMinimization.greedySwitch.type": "TWO_SIDED"},
         check=checked(above("b1", "b2"))),
    Case(L + "crossingMinimization.forceNodeModelOrder", "separate parts are packed out of input order, greedy "
         "switching off",
         graph([node("a", 60, 60), node("b", 60, 60), node("c", 20, 20), node("d", 20, 20)],
               [edge("e1", "a", "b"), edge("e2", "c", "d")]),
         {"layered.crossingMinimization.forceNodeModelOrder": True,
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: above("c", "a")(g) and find(g, "c")["x"] == find(g, "a")["x"])),
    Case(L + "crossingMinimization.forceNodeModelOrder", "an edge at a SOUTH port puts its node before one listed earlier, "
         "greedy switching off",
         graph([node("n2"), node("n1", ports=[{"id": "p", "width": 4, "height": 4,
                                               "layoutOptions": {PREFIX + "port.side": "SOUTH"}}],
                              layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}),
                node("n3"), node("n0")],
               [edge("e1", "p", "n3"), edge("e2", "n3", "n0")], separateConnectedComponents=False),
         {"layered.crossingMinimization.forceNodeModelOrder": True,
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: above("n1", "n2")(g) and find(g, "n1")["x"] == find(g, "n2")["x"])),
    Case(L + "crossingMinimization.forceNodeModelOrder", "under INCLUDE_CHILDREN separate parts keep the input order",
         graph([node("a", 60, 60), node("b", 60, 60), node("c", 20, 20), node("d", 20, 20)],
               [edge("e1", "a", "b"), edge("e2", "c", "d")]),
         {"layered.crossingMinimization.forceNodeModelOrder": True, "hierarchyHandling": "INCLUDE_CHILDREN",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("a", "c"))),
    *[Case(L + "crossingMinimization.forceNodeModelOrder", "under INCLUDE_CHILDREN a nested node's value can reorder "
           "the nodes around it", fed_from_outside(True), {"hierarchyHandling": "INCLUDE_CHILDREN"},
           check=checked(lambda g, fed_from_outside=fed_from_outside: above("o1", "o3")(lay_out(with_options(
               fed_from_outside(False), {"hierarchyHandling": "INCLUDE_CHILDREN"}))) and above("o3", "o1")(g)))
      for fed_from_outside in [lambda force: graph(
          [node("c", children=[node(f"i{k}") for k in range(4)], edges=[edge("ie", "i0", "i3")],
                layoutOptions={L + "crossingMinimization.forceNodeModelOrder": force}), node("o1"), node("o3")],
          [edge("x1", "o3", "i2"), edge("x2", "o1", "i3")])]],
    Case(L + "considerModelOrder.strategy", "with crossing minimization NONE and no greedy switching the input order stays",
         crossed(), {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                     "layered.crossingMinimization.strategy": "NONE",
                     "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("b1", "b2"))),
    Case(L + "layering.coffmanGraham.layerBound", "1 puts every node into a layer of its own",
         graph([node("v0"), node("v1"), node("v2"), node("v3")], [edge("e", "v0", "v1")],
               separateConnectedComponents=False),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1},
         check=checked(lambda g: len({find(g, f"v{i}")["x"] for i in range(4)}) == 4)),
    *[Case(L + "layering.coffmanGraham.layerBound", f"{bound} acts as 1",
           graph([node("s"), *[node(f"n{i}") for i in range(3)], node("t")],
                 [*[edge(f"a{i}", "s", f"n{i}") for i in range(3)], *[edge(f"b{i}", f"n{i}", "t") for i in range(3)]]),
           {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": bound},
           same={"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1})
      for bound in (0, -5)],
    Case(L + "unnecessaryBendpoints", "under SPLINES the curve runs to the middle and back",
         spanning_edge(), {"edgeRouting": "SPLINES", "layered.unnecessaryBendpoints": True},
         check=checked(lambda g: bend_xs(g, "long") != sorted(bend_xs(g, "long")))),
    Case(L + "unnecessaryBendpoints", "under SPLINES a reversed edge runs out and back at its end",
         graph([node("a"), node("b"), node("c")], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("long", "c", "a")]),
         {"edgeRouting": "SPLINES", "layered.unnecessaryBendpoints": True, "layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: (xs := bend_xs(g, "long"))[:len(xs) // 2] == sorted(xs[:len(xs) // 2], reverse=True)
                       and xs[-1] > min(xs))),
    Case(L + "unnecessaryBendpoints", "under ORTHOGONAL routing a straight run gets a point",
         spanning_edge(), {"layered.unnecessaryBendpoints": True},
         check=checked(lambda g: len(bend_xs(g, "long")) == 5)),
    Case(L + "unnecessaryBendpoints", "a long edge cut by MULTI_EDGE wrapping runs straight through the layer of the cut",
         cut_long_edge(), {"layered.unnecessaryBendpoints": True},
         check=checked(lambda g: any(lo < find(g, "n2")["y"] and find(g, "n2")["y"] + 20 < hi and x < find(g, "n10")["x"]
                                     for x, lo, hi in vertical_runs(g, "long")))),
    Case(L + "spacing.nodeNodeBetweenLayers", "a negative value runs a chain backwards", chain(3),
         {"layered.spacing.nodeNodeBetweenLayers": -50},
         check=checked(lambda g: find(g, "n2")["x"] < find(g, "n1")["x"] < find(g, "n0")["x"])),
    Case(L + "spacing.nodeNodeBetweenLayers", "NaN leaves positions undefined", chain(3),
         {"layered.spacing.nodeNodeBetweenLayers": "NaN"}, check=checked(lambda g: find(g, "n1")["x"] is None)),
    Case(L + "spacing.baseValue", "40 doubles the gaps", fan(2), {"layered.spacing.baseValue": 40},
         check=checked(lambda g: find(g, "t0")["x"] - 42 == 40 and abs(find(g, "t1")["y"] - find(g, "t0")["y"]) == 60)),
    Case(L + "spacing.baseValue", "a value on the top graph leaves the content of compound nodes alone",
         nested_pair(), {"layered.spacing.baseValue": 40},
         check=checked(lambda g: find(g, "b")["x"] - find(g, "a")["x"] == 50)),
    *[Case(L + key, f"under INCLUDE_CHILDREN 40 {where}",
           fan_in_compound(**inner), root,
           check=checked(lambda g, gap=gap: find(g, "x")["x"] - find(g, "s")["x"] == gap))
      for key, wider in (("spacing.baseValue", 90), ("spacing.edgeNodeBetweenLayers", 120))
      for where, root, inner, gap in (("on the root leaves a nested node's content alone", {L + key: 40}, {}, 60),
                                      ("on a nested node spaces its content", {}, {"layered." + key: 40}, wider))],
    Case(L + "spacing.baseValue", "the room made for the ports of a child with children does not grow",
         graph([node("k", ports=[{"id": f"p{i}", "width": 5, "height": 5,
                                  "layoutOptions": {PREFIX + "port.side": "EAST"}} for i in range(3)],
                      children=[node("in")],
                      layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER", PREFIX + "nodeSize.constraints": "[PORTS]"}),
                node("m")], [edge("e", "k", "m")]),
         {"layered.spacing.baseValue": 40},
         check=checked(lambda g: find(g, "k")["height"] == 55 and find(g, "p1")["y"] - find(g, "p0")["y"] == 13)),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "above 1 the drawing grows out of measure",
         graph([node(f"v{i}") for i in range(4)],
               [edge("e0", "v0", "v2"), edge("e1", "v0", "v3"), edge("e2", "v1", "v3")]),
         {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS",
          "layered.nodePlacement.linearSegments.deflectionDampening": 5},
         check=checked(lambda g: g["height"] > 1000)),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "the default node placement does not read it",
         graph([node(f"v{i}") for i in range(4)],
               [edge("e0", "v0", "v2"), edge("e1", "v0", "v3"), edge("e2", "v1", "v3")]),
         {"layered.nodePlacement.linearSegments.deflectionDampening": "NaN"}, same={}),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "at 50 two nodes of one layer can overlap",
         graph([node("a", 30, 60), node("b", 30, 60), node("c")], [edge("e1", "a", "c"), edge("e2", "b", "c")]),
         {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS",
          "layered.nodePlacement.linearSegments.deflectionDampening": 50},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "b")["x"] and find(g, "a")["y"] == find(g, "b")["y"])),
    Case(L + "edgeLabels.centerLabelPlacementStrategy", "WIDEST_LAYER in DOWN takes the first layer, though c is deeper",
         labelled_span(30, 100), {"direction": "DOWN", "layered.edgeLabels.centerLabelPlacementStrategy": "WIDEST_LAYER"},
         check=checked(lambda g: find(g, "l")["y"] < find(g, "c")["y"])),
    Case(L + "edgeLabels.centerLabelPlacementStrategy", "WIDEST_LAYER in RIGHT takes the widest layer",
         labelled_span(100, 20), {"direction": "RIGHT", "layered.edgeLabels.centerLabelPlacementStrategy": "WIDEST_LAYER"},
         check=checked(lambda g: find(g, "l")["x"] >= find(g, "c")["x"])),
    *[Case(L + "edgeLabels.centerLabelPlacementStrategy",
           f"{strategy} ({d}) on an edge running backwards takes the layer nearest the start, not the one it passes first",
           labelled_back_span(), {"direction": d, "layered.edgeLabels.centerLabelPlacementStrategy": strategy},
           check=checked(lambda g, axis=axis: abs(find(g, "l")[axis] - find(g, "b")[axis])
                         < abs(find(g, "l")[axis] - find(g, "c")[axis])))
      for strategy in ("SPACE_EFFICIENT_LAYER", "WIDEST_LAYER", "MEDIAN_LAYER")
      for d, axis in (("RIGHT", "x"), ("LEFT", "x"), ("DOWN", "y"))],

    # Errors.
    Case(L + "compaction.connectedComponents", "one component wired to a border port fails under ORTHOGONAL",
         compound_with_port(), error="TODO: components compactor is not implemented yet"),
    Case(L + "compaction.connectedComponents", "the same content lays out under POLYLINE",
         compound_with_port("POLYLINE"), check=checked(lambda g: find(g, "b")["x"] > find(g, "a")["x"])),
    Case(L + "compaction.connectedComponents", "the same content lays out when not split",
         compound_with_port(separateConnectedComponents=False),
         check=checked(lambda g: find(g, "b")["x"] > find(g, "a")["x"])),
    Case(L + "compaction.connectedComponents", "two components fail", graph([node("a"), node("b")]),
         {"layered.compaction.connectedComponents": True}, error="TODO: components compactor is not implemented yet"),
    Case(L + "compaction.connectedComponents", "a node set to noLayout is no component of its own",
         graph([node("a"), node("b", layoutOptions={PREFIX + "noLayout": True})]),
         {"layered.compaction.connectedComponents": True}, same={}),
    *[Case(L + "compaction.connectedComponents", f"a border port with a label placed inside counts as in use: {claim}",
           labelled_port_level(routing, kids), **outcome)
      for claim, routing, kids, outcome in [
          ("one component fails under ORTHOGONAL", "ORTHOGONAL", "a",
           {"error": "TODO: components compactor is not implemented yet"}),
          ("two components lay out under POLYLINE", "POLYLINE", "ab",
           {"check": checked(lambda g: find(g, "a")["y"] != find(g, "b")["y"])})]],
    Case(L + "compaction.connectedComponents", "a border port joined only to a grandchild is not in use",
         graph([{"id": "c", "width": 100, "height": 100, "children": [dict(node("m", 60, 60), children=[node("k")])],
                 "ports": [{"id": "p", "width": 5, "height": 5}], "edges": [edge("pk", "p", "k")],
                 "layoutOptions": {L + "compaction.connectedComponents": True}}]),
         check=checked(lambda g: find(g, "m")["x"] is not None)),
    Case(L + "compaction.connectedComponents", "a border port carrying an inside self loop counts as in use",
         graph([{"id": "c", "width": 100, "height": 100, "children": [node("a")],
                 "ports": [{"id": "p", "width": 5, "height": 5}, {"id": "q", "width": 5, "height": 5}],
                 "layoutOptions": {L + "compaction.connectedComponents": True,
                                   PREFIX + "insideSelfLoops.activate": True}}],
               [edge("s", "p", "q", layoutOptions={PREFIX + "insideSelfLoops.yo": True})]),
         error="TODO: components compactor is not implemented yet"),
    Case(L + "layering.coffmanGraham.layerBound", "the bound holds per component: two stars of three leaves "
         "under a bound of 2 put four leaves in one column",
         graph([node(i) for i in "abcdefgh"], [edge(f"e{i}", s, t) for i, (s, t) in enumerate(
             [("a", "b"), ("a", "c"), ("a", "d"), ("e", "f"), ("e", "g"), ("e", "h")])]),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 2},
         check=checked(lambda g: max(collections.Counter(c["x"] for c in g["children"]).values()) == 4)),
    Case(L + "compaction.postCompaction.strategy", "under UNDEFINED routing a level of noLayout nodes only lays out",
         graph([node("a", layoutOptions={PREFIX + "noLayout": True})]),
         {"edgeRouting": "UNDEFINED", "layered.compaction.postCompaction.strategy": "LEFT"},
         same={"edgeRouting": "UNDEFINED"}),
    Case(L + "compaction.postCompaction.strategy", "fails under UNDEFINED routing", chain(3),
         {"edgeRouting": "UNDEFINED", "layered.compaction.postCompaction.strategy": "LEFT"},
         error="Compaction not supported for UNDEFINED edges."),
    Case(L + "layering.layerConstraint", "under INTERACTIVE layering an incoming edge of a FIRST node fails",
         graph([node("a"), node("b", layoutOptions=first_layer("FIRST"))], [edge("e", "a", "b")]),
         {"layered.layering.strategy": "INTERACTIVE"},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge that does not "
               "come from a FIRST_SEPARATE node."),
    Case(L + "layering.layerConstraint", "with port sides fixed, an edge from a nested node's east port into "
         "its LAST_SEPARATE child fails", east_port_to_last("FIXED_SIDE"),
         error="Node has its layer constraint set to LAST_SEPARATE, but has at least one outgoing edge."),
    Case(L + "layering.layerConstraint", "with port constraints unset, that edge lays out",
         east_port_to_last(), check=checked(lambda g: find(g, "ei")["sections"])),
    Case(L + "layering.layerConstraint", "an edge between two FIRST_SEPARATE nodes fails",
         graph([node("a", layoutOptions=first_layer("FIRST_SEPARATE")),
                node("b", layoutOptions=first_layer("FIRST_SEPARATE"))], [edge("e", "a", "b")]),
         error="Node has its layer constraint set to FIRST_SEPARATE, but has at least one incoming edge. "
               "FIRST_SEPARATE nodes must not have incoming edges."),
    Case(L + "layering.layerConstraint", "an edge between two FIRST nodes fails",
         graph([node("a", layoutOptions=first_layer("FIRST")), node("b", layoutOptions=first_layer("FIRST"))],
               [edge("e", "a", "b")]),
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge that does not "
               "come from a FIRST_SEPARATE node."),
    Case(L + "layering.layerConstraint", "an edge out of a LAST node into a FIRST node is turned round",
         graph([node("a", layoutOptions=first_layer("LAST")), node("b", layoutOptions=first_layer("FIRST"))],
               [edge("e", "a", "b")]),
         check=checked(lambda g: find(g, "b")["x"] < find(g, "a")["x"])),
    *[Case(L + "layering.layerConstraint", f"under INCLUDE_CHILDREN an edge {way} a nested {constraint} node from outside its parent fails",
           graph([{"id": "n", "children": [node("x"), node("w", layoutOptions=first_layer(constraint))],
                   "edges": [edge("i", *inner)]}, node("u")], [edge("o", *outer)],
                 hierarchyHandling="INCLUDE_CHILDREN"),
           error=f"Node has its layer constraint set to {constraint}, but has at least one {kind} edge. "
                 f"{constraint} nodes must not have {kind} edges.")
      for constraint, way, inner, outer, kind in (
          ("FIRST_SEPARATE", "into", ("w", "x"), ("u", "w"), "incoming"),
          ("LAST_SEPARATE", "out of", ("x", "w"), ("w", "u"), "outgoing"))],
    Case(L + "layering.layerConstraint", "laid out on its own, a nested FIRST_SEPARATE node fed from outside comes first",
         graph([{"id": "n", "children": [node("x"), node("w", layoutOptions=first_layer("FIRST_SEPARATE"))],
                 "edges": [edge("i", "w", "x")]}, node("u")], [edge("o", "u", "w")]),
         check=checked(lambda g: find(g, "w")["x"] < find(g, "x")["x"])),
    *[Case(L + "layering.layerConstraint", f"{constraint}: an edge {ends} its parent's {side} port fails",
           graph([{"id": "p", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE"},
                   "ports": [{"id": "pp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
                   "children": [node("a"), node("f", layoutOptions=first_layer(constraint))],
                   "edges": [edge("e", *pair)]}]),
           error=f"Node has its layer constraint set to {constraint}, but has at least one {way} edge")
      for constraint, side, ends, pair, way in (
          ("FIRST_SEPARATE", "WEST", "from f to", ("f", "pp"), "incoming"),
          ("LAST_SEPARATE", "EAST", "into f from", ("pp", "f"), "outgoing"))],
    *[Case(L + "layering.strategy", f"INTERACTIVE on a nested node with fixed port sides: an edge {ends} its {side} port fails",
           graph([{"id": "p", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE",
                                                L + "layering.strategy": "INTERACTIVE", **own},
                   "ports": [{"id": "pp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}],
                   "children": [node("a")], "edges": [edge("e", *pair)]}], **level),
           error=f"Node has its layer constraint set to {constraint}, but has at least one {way} edge")
      for side, ends, pair, constraint, way, own, level in (
          ("WEST", "from a child to", ("a", "pp"), "FIRST_SEPARATE", "incoming", {}, {}),
          ("EAST", "into a child from", ("pp", "a"), "LAST_SEPARATE", "outgoing", {}, {}),
          ("NORTH", "from a child to", ("a", "pp"), "FIRST_SEPARATE", "incoming", {PREFIX + "direction": "DOWN"},
           {"hierarchyHandling": "INCLUDE_CHILDREN", "direction": "DOWN"}),
          ("EAST", "from a child to", ("a", "pp"), "FIRST_SEPARATE", "incoming", {PREFIX + "direction": "LEFT"}, {}))],
    Case(L + "layering.layerConstraint", "INTERACTIVE cycle breaking, no positions given: a FIRST node wider than its feeder fails",
         graph([node("a", 30, 20), node("f", 60, 20, layoutOptions=first_layer("FIRST"))], [edge("e", "a", "f")]),
         {"layered.cycleBreaking.strategy": "INTERACTIVE"},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case(L + "interactiveReferencePoint", "TOP_LEFT, no positions given: a FIRST node wider than its feeder lays out first",
         graph([node("a", 30, 20), node("f", 60, 20, layoutOptions=first_layer("FIRST"))], [edge("e", "a", "f")]),
         {"layered.cycleBreaking.strategy": "INTERACTIVE", "layered.interactiveReferencePoint": "TOP_LEFT"},
         check=checked(lambda g: find(g, "f")["x"] < find(g, "a")["x"])),
    Case(L + "layering.layerConstraint", "BFS_NODE_ORDER can turn back an edge of a FIRST node fed by a FIRST_SEPARATE node",
         graph([node("s"), node("x"), node("y"), node("q", layoutOptions=first_layer("FIRST_SEPARATE")),
                node("f", layoutOptions=first_layer("FIRST"))],
               [edge("sx", "s", "x"), edge("xy", "x", "y"), edge("qf", "q", "f"), edge("fx", "f", "x")]),
         {"layered.cycleBreaking.strategy": "BFS_NODE_ORDER"},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case(L + "layering.layerConstraint", "LAST means the last layer of the node's own component",
         graph([node("a"), node("b"), node("c"), node("d"), node("l", layoutOptions=first_layer("LAST"))],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("dl", "d", "l")]),
         check=checked(lambda g: find(g, "l")["x"] < find(g, "c")["x"])),
    *[Case(L + "layering.layerConstraint", f"post compaction {strategy} moves a {constraint} node off the end layer",
           graph([node("a"), node("b"), node("c"), node("d"), node("x", layoutOptions=first_layer(constraint))],
                 [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"), edge("ex", *ends)]),
           {"layered.compaction.postCompaction.strategy": strategy},
           check=checked(lambda g: find(g, "a")["x"] < find(g, "x")["x"] < find(g, "d")["x"]))
      for strategy, constraint, ends in [("LEFT", "LAST", ("a", "x")), ("RIGHT", "FIRST", ("x", "d"))]],
    Case(L + "layering.strategy", "COFFMAN_GRAHAM unbounded: a sink can open a layer of its own before another sink",
         listed("xwyz", [("x", "w"), ("x", "y"), ("y", "z")]), {"layered.layering.strategy": "COFFMAN_GRAHAM"},
         check=checked(lambda g: find(g, "w")["x"] < find(g, "z")["x"])),
    Case(L + "layering.strategy", "BF_MODEL_ORDER fails on a node without model order",
         graph([node("a"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
               [edge("e", "a", "b")]),
         {"layered.layering.strategy": "BF_MODEL_ORDER"},
         error="The BF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "layering.strategy", "DF_MODEL_ORDER fails on a lone node without model order laid out with the others",
         graph([node("a"), node("b"), node("c", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
               [edge("e", "a", "b")]),
         {"layered.layering.strategy": "DF_MODEL_ORDER", "separateConnectedComponents": False},
         error="The DF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "considerModelOrder.noModelOrder", "BF_MODEL_ORDER fails on a lone node without model order under "
         "INCLUDE_CHILDREN", graph([node("a"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})]),
         {"layered.layering.strategy": "BF_MODEL_ORDER", "hierarchyHandling": "INCLUDE_CHILDREN"},
         error="The BF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "considerModelOrder.noModelOrder", "BF_MODEL_ORDER fails on a lone node without model order inside a "
         "node whose port of fixed order is wired to a child", graph([{
             "id": "p", "layoutOptions": {L + "layering.strategy": "BF_MODEL_ORDER", PREFIX + "portConstraints": "FIXED_ORDER"},
             "ports": [{"id": "pp", "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": "EAST"}}],
             "children": [node("a"), node("x", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
             "edges": [edge("e", "a", "pp")]}]),
         error="The BF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "considerModelOrder.noModelOrder", "BF_MODEL_ORDER lays out a node without model order whose only "
         "neighbour is a comment box", graph([node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                                              node("c", 20, 10, layoutOptions={PREFIX + "commentBox": True})],
                                             [edge("e", "c", "b")]),
         {"layered.layering.strategy": "BF_MODEL_ORDER"}, check=checked(lambda g: find(g, "b")["x"] is not None)),
    *[Case(L + "considerModelOrder.noModelOrder", f"under INCLUDE_CHILDREN the nested node's parent's layering counts: "
           f"{where} BF_MODEL_ORDER", graph([{"id": "c", "layoutOptions": inner, "edges": [edge("e", "a", "b")],
                                              "children": [node("a", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                                                           node("b")]}, node("o")], [edge("f", "o", "c")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN", **outer}, **result)
      for where, inner, outer, result in [
          ("the root's", {}, {"layered.layering.strategy": "BF_MODEL_ORDER"},
           {"check": checked(lambda g: find(g, "a")["x"] is not None)}),
          ("the parent's", {L + "layering.strategy": "BF_MODEL_ORDER"}, {},
           {"error": "The BF model order layer assigner requires all real nodes to have a model order."})]],
    Case(L + "crossingMinimization.strategy", "MEDIAN_LAYER_SWEEP fails even on a single node",
         graph([node("a")]), {"layered.crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"},
         error="TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet"),
    Case(L + "crossingMinimization.strategy", "with INCLUDE_CHILDREN a compound node must carry the top value",
         nested_pair(), {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE"},
         error="The hierarchy aware processor LAYER_SWEEP in a child node is only allowed if the root node "
               "specifies the same hierarchical processor."),
    Case(L + "crossingMinimization.strategy", "with INCLUDE_CHILDREN a SEPARATE_CHILDREN compound node need not",
         graph([{"id": "c", "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b")],
                 "layoutOptions": {PREFIX + "hierarchyHandling": "SEPARATE_CHILDREN"}}, node("x")],
               [edge("e", "x", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE"},
         check=checked(lambda g: find(g, "b")["x"] > find(g, "a")["x"])),
    Case(L + "crossingMinimization.strategy", "NONE: greedy switching runs after it below the threshold",
         switchable(39), {"layered.crossingMinimization.strategy": "NONE"},
         differs={"layered.crossingMinimization.strategy": "NONE",
                  "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "crossingMinimization.greedySwitch.type", "not read on a level laid out with INCLUDE_CHILDREN",
         switchable(4), {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE",
                         "layered.crossingMinimization.greedySwitch.type": "ONE_SIDED"},
         same={"hierarchyHandling": "INCLUDE_CHILDREN", "layered.crossingMinimization.strategy": "NONE",
               "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "crossingMinimization.greedySwitch.type", "the same graph without INCLUDE_CHILDREN is switched",
         switchable(4), {"layered.crossingMinimization.strategy": "NONE",
                         "layered.crossingMinimization.greedySwitch.type": "ONE_SIDED"},
         differs={"layered.crossingMinimization.strategy": "NONE",
                  "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "crossingMinimization.strategy", "NONE: no greedy switching from 40 nodes on by default",
         switchable(40), {"layered.crossingMinimization.strategy": "NONE"},
         same={"layered.crossingMinimization.strategy": "NONE",
               "layered.crossingMinimization.greedySwitch.type": "OFF"}),
    Case(L + "crossingMinimization.strategy", "INTERACTIVE orders each component apart",
         interactive_components(), {"layered.crossingMinimization.strategy": "INTERACTIVE"},
         check=checked(lambda g: above("c", "a")(g) and above("a", "d")(g))),
    Case(L + "considerModelOrder.components", "any value but NONE fails, split or not", chain(3),
         {"layered.considerModelOrder.components": "MODEL_ORDER", "separateConnectedComponents": False},
         error="TODO: model-order component sorting is not implemented yet"),
    Case(L + "thoroughness", "0 keeps the layers' order, yet the drawing differs from crossing minimization NONE",
         graph([node(f"n{i}") for i in range(4)],
               [edge("e0", "n0", "n3"), edge("e1", "n1", "n3"), edge("e2", "n0", "n2"), edge("e3", "n1", "n2")]),
         {"layered.thoroughness": 0}, differs={"layered.crossingMinimization.strategy": "NONE"}),
    Case(L + "layering.nodePromotion.strategy", "a source that is not moved stands a layer later after a promotion "
         "out of the first layer",
         graph([node(f"n{i}") for i in range(6)],
               [edge("e0", "n3", "n5"), edge("e1", "n2", "n4"), edge("e2", "n1", "n3"), edge("e3", "n2", "n4"),
                edge("e4", "n1", "n4"), edge("e5", "n0", "n2")]),
         {"layered.layering.strategy": "LONGEST_PATH", "layered.layering.nodePromotion.strategy": "NO_BOUNDARY",
          "layered.generatePositionAndLayerIds": True, "separateConnectedComponents": False},
         check=checked(lambda g: option_of("n1", "layered.layering.layerId")(g) == "1")),
    Case(L + "highDegreeNodes.treatment", "a node counts as having many edges from the threshold (16) on",
         hub_with_leaves(15), {"layered.highDegreeNodes.treatment": True},
         differs={"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.threshold": 17}),
    Case(L + "highDegreeNodes.treatment", "MODEL_ORDER cycle breaking turns the leaves' edges round (they are "
         "listed after the node): their trees move after it", hub_with_leaves(15),
         {"layered.highDegreeNodes.treatment": True, "layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: find(g, "l0")["x"] > find(g, "h")["x"])),
    Case(L + "highDegreeNodes.threshold", "a self loop does not count: 15 edges and a loop stay below 16",
         graph(hub_with_leaves(14)["children"], hub_with_leaves(14)["edges"] + [edge("loop", "h", "h")]),
         {"layered.highDegreeNodes.treatment": True}, same={}),
    Case(L + "highDegreeNodes.threshold", "a threshold of 1 moves nothing", hub_with_leaves(15),
         {"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.threshold": 1}, same={}),
    Case(L + "highDegreeNodes.threshold", "an edge to a comment box does not count: 15 edges and it stay below 16",
         graph(hub_with_leaves(14)["children"] + [node("cm", layoutOptions={PREFIX + "commentBox": True})],
               hub_with_leaves(14)["edges"] + [edge("ce", "h", "cm")]),
         {"layered.highDegreeNodes.treatment": True}, same={}),
    Case(L + "nodePlacement.strategy", "LINEAR_SEGMENTS: the long edge a -> c of a triangle bends after leaving a",
         graph([node(i) for i in "abc"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "a", "c")]),
         {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS"},
         check=checked(lambda g: len(find(g, "e3")["sections"][0].get("bendPoints", [])) == 2)),
    Case(L + "nodePlacement.strategy", "NETWORK_SIMPLEX fails beyond the 32-bit range",
         graph([node("a", 30, 2e9), node("c", 30, 2e9), node("b")], [edge("e1", "a", "b"), edge("e2", "c", "b")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
         error="Network simplex node placement: the layout exceeds the 32-bit coordinate range"),
    Case(L + "nodePlacement.strategy", "NETWORK_SIMPLEX fails on 150 nodes 1e7 high in one layer",
         graph([node("r")] + [node(f"n{i}", 30, 1e7) for i in range(150)], [edge(f"e{i}", "r", f"n{i}") for i in range(150)]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
         error="Network simplex node placement: the layout exceeds the 32-bit coordinate range"),
    Case(L + "nodePlacement.strategy", "NETWORK_SIMPLEX fails on one node 1.1e9 high with ports on both sides",
         graph([node("a", 30, 1.1e9, ports=[{"id": i, "width": 5, "height": 5} for i in ("p0", "p1", "q0", "q1")]),
                node("b"), node("c"), node("z")],
               [edge("e1", "p0", "b"), edge("e2", "p1", "c"), edge("e3", "z", "q0"), edge("e4", "z", "q1")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
         error="Network simplex node placement: the layout exceeds the 32-bit coordinate range"),
    Case(L + "nodePlacement.strategy", "NETWORK_SIMPLEX lays out a node 3e9 high alone in its layer",
         graph([node("a", 30, 3e9), node("b")], [edge("e1", "a", "b")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}, check=checked(lambda g: find(g, "b")["y"] > 1e9)),
    Case(L + "compaction.connectedComponents", "two components wired to a border port lay out under POLYLINE",
         graph([{"id": "c", "width": 100, "height": 100, "ports": [{"id": "p", "width": 5, "height": 5}],
                 "layoutOptions": {L + "compaction.connectedComponents": True, PREFIX + "edgeRouting": "POLYLINE"},
                 "children": [node("a"), node("b"), node("z")], "edges": [edge("ie", "a", "b"), edge("pe", "p", "a")]},
                node("d")], [edge("e", "d", "p")]),
         check=checked(lambda g: find(g, "b")["x"] > find(g, "a")["x"])),
    Case(L + "wrapping.correctionFactor", "in DOWN a factor of 2 gives 7 columns instead of 5", chain(20),
         {"direction": "DOWN", "layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.correctionFactor": 2},
         check=checked(lambda g: len({find(g, f"n{i}")["x"] for i in range(20)}) == 7)),
    Case(L + "wrapping.validify.strategy", "GREEDY finds no allowed cut in two parallel chains: no wrapping",
         parallel_chains(), {"layered.wrapping.strategy": "SINGLE_EDGE"}, same={"layered.wrapping.strategy": "OFF"}),
    Case(L + "wrapping.validify.strategy", "a self loop does not stop the cut planned before its node",
         graph(chain(6)["children"], chain(6)["edges"] + [edge("loop", "n2", "n2")]),
         {"direction": "RIGHT", "aspectRatio": 0.9, "layered.wrapping.strategy": "SINGLE_EDGE",
          "layered.wrapping.cutting.strategy": "ARD"},
         check=checked(lambda g: find(g, "n2")["x"] < find(g, "n1")["x"] and find(g, "n2")["y"] > find(g, "n1")["y"])),
    Case(L + "wrapping.validify.strategy", "LOOK_BACK moves the cut back to the last allowed place and drops the next",
         lead_in_to_parallel_chains(),
         {"direction": "DOWN", "aspectRatio": 2.5, "layered.wrapping.strategy": "SINGLE_EDGE",
          "layered.wrapping.cutting.strategy": "ARD", "layered.wrapping.validify.strategy": "LOOK_BACK"},
         check=checked(lambda g: find(g, "s")["y"] == find(g, "l0")["y"]
                       and len({c["y"] for c in g["children"]}) == 9)),
    Case(L + "wrapping.validify.strategy", "LOOK_BACK shifts an allowed cut by as much as the cut before it moved",
         graph(chain(20, 30, 30)["children"], chain(20, 30, 30)["edges"] + [edge("x", "n9", "n11")]),
         {"aspectRatio": 1.0, "layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.validify.strategy": "LOOK_BACK"},
         check=checked(lambda g: wrap_cuts(g) == [5, 9, 14])),
    Case(L + "wrapping.validify.strategy", "MULTI_EDGE wrapping does not apply the default GREEDY",
         parallel_chains(), {"layered.wrapping.strategy": "MULTI_EDGE"},
         differs={"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.validify.strategy": "GREEDY"}),
    Case(L + "layerUnzipping.strategy", "ALTERNATING splits a layer of three nodes", fan(3),
         {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(3)}) == 2)),
    Case(L + "layerUnzipping.strategy", "with a spacing.edgeNode of 100 a split layer of three nodes grows across",
         fan(3), {"layered.layerUnzipping.strategy": "ALTERNATING", "spacing.edgeNode": 100},
         check=checked(lambda g: g["height"] > lay_out(with_options(fan(3), {"spacing.edgeNode": 100}))["height"])),
    Case(L + "layerUnzipping.strategy", "under SPLINES laid out DOWN, an edge at an EAST port keeps its layer whole",
         graph([node("s"), node("t0", ports=[{"id": "p", "width": 4, "height": 4,
                                                 "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                                  layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})]
               + [node(f"t{i}") for i in range(1, 4)],
               [edge("e0", "s", "p")] + [edge(f"e{i}", "s", f"t{i}") for i in range(1, 4)]),
         {"direction": "DOWN", "edgeRouting": "SPLINES", "layered.layerUnzipping.strategy": "ALTERNATING"},
         same={"direction": "DOWN", "edgeRouting": "SPLINES"}),
    Case(L + "layerUnzipping.minimizeEdgeLength", "with the default spacings a layer of 20 nodes 20 high stays whole",
         graph([node("s"), node("t0", layoutOptions={L + "layerUnzipping.minimizeEdgeLength": True})]
               + [node(f"t{i}") for i in range(1, 20)], [edge(f"e{i}", "s", f"t{i}") for i in range(20)]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(20)}) == 1)),
    Case(L + "layerUnzipping.minimizeEdgeLength", "four nodes 30 x 60 pay when no edge passes through their layer",
         tall_layer(0), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"m{i}")["x"] for i in range(4)}) == 2)),
    Case(L + "layerUnzipping.minimizeEdgeLength", "three edges passing through count as nodes and keep the layer whole",
         tall_layer(3), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"m{i}")["x"] for i in range(4)}) == 1)),
    Case(L + "layerUnzipping.minimizeEdgeLength", "the same three edges made 100 thick count as thick nodes: it pays",
         thick_passing(tall_layer(3), 100), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"m{i}")["x"] for i in range(4)}) == 2)),
    Case(L + "layerUnzipping.minimizeEdgeLength", "the same three edges with centre labels 30 x 100 count as nodes "
         "that hold the labels: it pays",
         labelled_passing(tall_layer(3), 30, 100), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"m{i}")["x"] for i in range(4)}) == 2)),
    Case(L + "layerUnzipping.minimizeEdgeLength", "a value on the graph is not read", fan(20),
         {"layered.layerUnzipping.strategy": "ALTERNATING", "layered.layerUnzipping.minimizeEdgeLength": True},
         same={"layered.layerUnzipping.strategy": "ALTERNATING"}),
    Case(L + "edgeLabels.sideSelection", "SMART_DOWN puts a label alone in its layer below its edge",
         graph([node("a"), node("b")],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])]),
         check=checked(lambda g: find(g, "l")["y"] >= find(g, "e")["sections"][0]["startPoint"]["y"])),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "under ENFORCED MODEL_ORDER puts a node of group 1 last",
         cycle_with_group(1), {"layered.cycleBreaking.strategy": "MODEL_ORDER",
                               "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
         check=checked(lambda g: left_to_right(g, "abc") == "bca")),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "under ENFORCED DFS_NODE_ORDER still starts a cycle at the first node listed",
         cycle_with_group(1), {"layered.cycleBreaking.strategy": "DFS_NODE_ORDER",
                               "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
         same={"layered.cycleBreaking.strategy": "DFS_NODE_ORDER"}),
    *[Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
           f"under ENFORCED {breaker} lays out a -> b -> c -> a as {order} with {first} of group -1 (b need not come first)",
           graph([node(k, layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": -1} if k == first
                        else {}) for k in "abc"], [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "a")]),
           {"layered.cycleBreaking.strategy": breaker,
            "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
           check=checked(lambda g, order=order: left_to_right(g, "abc") == order))
      for breaker in ("SCC_CONNECTIVITY", "SCC_NODE_TYPE") for first, order in (("c", "cab"), ("b", "abc"))],
    Case(L + "priority.shortness", "balancing moves a node with one edge in and one out off its weighted edge",
         graph([node(i) for i in "abcdx"],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"),
                edge("ax", "a", "x", layoutOptions={L + "priority.shortness": 10}), edge("xd", "x", "d")]),
         check=checked(lambda g: find(g, "x")["x"] == find(g, "c")["x"])),
    *[Case(L + "priority.shortness", "node promotion moves y back off its weighted edge into b's layer",
           fed_twice(5), {"layered.layering.nodePromotion.strategy": "NIKOLOV"},
           check=checked(lambda g: find(g, "y")["x"] == find(g, "b")["x"]
                         and (lambda h: find(h, "y")["x"] == find(h, "c")["x"])(lay_out(fed_twice(5)))))
      for fed_twice in [lambda weight: graph(
          [node(i) for i in ("a", "a2", "b", "c", "d", "y")],
          [edge("ab", "a", "b"), edge("a2b", "a2", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"),
           edge("ay", "a", "y"), edge("a2y", "a2", "y"),
           edge("yd", "y", "d", layoutOptions={L + "priority.shortness": weight})])]],
    *[Case(L + "priority.straightness", "5 on a -> c moves d, 5.0 is ignored",
           weighted(5), check=checked(lambda g: find(g, "d")["y"] != find(lay_out(weighted(None)), "d")["y"]
                                      and geometry(lay_out(weighted(5.0))) == geometry(lay_out(weighted(None)))))
      for weighted in [lambda weight: graph(
          [node("a"), node("b"), node("c", 30, 60), node("d")],
          [edge("ab", "a", "b"), edge("dc", "d", "c"),
           edge("ac", "a", "c", layoutOptions={} if weight is None else {L + "priority.straightness": weight})])]],
    *[Case(L + "priority.shortness", "5 pulls x next to a, 5.0 is ignored",
           weighted_fork(5), check=checked(lambda g: find(g, "x")["x"] == find(g, "b")["x"]
                                           and find(lay_out(weighted_fork(5.0)), "x")["x"] == find(g, "c")["x"]))
      for weighted_fork in [lambda weight: graph(
          [node(i) for i in ("a", "b", "c", "d", "d2", "x")],
          [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("cd", "c", "d"), edge("cd2", "c", "d2"),
           edge("ax", "a", "x", layoutOptions={L + "priority.shortness": weight}),
           edge("xd", "x", "d"), edge("xd2", "x", "d2")])]],
    *[Case(L + "nodePlacement.networkSimplex.nodeFlexibility",
           "a portsSurrounding on the graph does not keep PORT_POSITION from moving ports; one on the node does",
           squeezed(None, "PORT_POSITION"), {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
           check=checked(lambda g: port_ys(g) != port_ys(lay_out(squeezed(None, "NONE")))
                         and port_ys(lay_out(squeezed(SURROUNDING, "PORT_POSITION"))) == port_ys(lay_out(squeezed(None, "NONE")))))
      for squeezed, port_ys in [(lambda own, flex: graph(
          [node("a", 30, 100), node("c", 30, 100), node("b"),
           node("m", 30, 20, ports=[{"id": i, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                                    for i, side in (("mi", "WEST"), ("mi2", "WEST"), ("mo", "EAST"))],
                layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER", L + "nodePlacement.networkSimplex.nodeFlexibility": flex,
                               **({PREFIX + "spacing.portsSurrounding": own} if own else {})})],
          [edge("e1", "a", "mi"), edge("e2", "c", "mi2"), edge("e3", "mo", "b")],
          **{"spacing.portsSurrounding": SURROUNDING, "layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}),
          lambda g: [p["y"] for p in find(g, "m")["ports"]])]],
    Case(L + "spacing.edgeNodeBetweenLayers", "-Infinity leaves the nodes in place and the bend points null",
         fan(2), {"layered.spacing.edgeNodeBetweenLayers": "-Infinity"},
         check=checked(lambda g: find(g, "t1")["x"] == 62 and bend_xs(g, "e1") == [None, None])),
    Case(L + "spacing.edgeNodeBetweenLayers", "under POLYLINE it still moves a CENTER_LAYER label",
         graph([node("a"), node("b", 100, 20), node("c"), node("d")],
               [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "d"),
                edge("long", "a", "d", labels=[{"id": "l", "text": "lab", "width": 20, "height": 10}])]),
         {"edgeRouting": "POLYLINE", "layered.edgeLabels.centerLabelPlacementStrategy": "CENTER_LAYER",
          "layered.spacing.edgeNodeBetweenLayers": 40},
         check=checked(lambda g: find(g, "l")["x"] > find(g, "c")["x"])),
    Case(L + "spacing.edgeEdgeBetweenLayers", "the edges of a compound node's north ports are staggered by the value",
         north_ports_compound(15),
         check=checked(lambda g: steps(sorted(find(g, f"i{i}")["sections"][0]["startPoint"]["x"] for i in range(3)))
                       == [15, 15])),
    Case(L + "spacing.nodeNodeBetweenLayers", "a gap in which edges bend keeps its width for -50", fan(2),
         {"layered.spacing.nodeNodeBetweenLayers": -50}, same={}),
    Case(L + "spacing.nodeNodeBetweenLayers", "NaN leaves a drawing whose gaps all hold bent edges as it is", fan(2),
         {"layered.spacing.nodeNodeBetweenLayers": "NaN"}, same={}),
    Case(L + "compaction.connectedComponents", "the content wired to a border port lays out under UNDEFINED routing",
         compound_with_port("UNDEFINED"), check=checked(lambda g: find(g, "b")["x"] > find(g, "a")["x"])),
    Case(L + "compaction.postCompaction.strategy", "under SPLINES LEFT widens the gap after a from 20 to 40",
         graph([node("a"), node("b"), node("c", 100, 20), node("d"), node("x")],
               [edge("e1", "a", "b"), edge("e3", "a", "c"), edge("e4", "c", "d"), edge("e5", "x", "d")]),
         {"edgeRouting": "SPLINES", "layered.compaction.postCompaction.strategy": "LEFT"},
         check=checked(lambda g: find(g, "b")["x"] - (find(g, "a")["x"] + 30) == 40)),
    Case(L + "compaction.postCompaction.strategy", "EDGE_LENGTH gives up on distances beyond 32-bit integers",
         graph([node("a"), node("b"), node("c", 3e9, 20), node("d"), node("x"), node("y"), node("z")],
               [edge("e1", "a", "b"), edge("e3", "a", "c"), edge("e4", "c", "d"), edge("e5", "x", "d"),
                edge("e6", "y", "z"), edge("e7", "z", "d")]),
         {"layered.compaction.postCompaction.strategy": "EDGE_LENGTH"}, same={}),
    *[Case(L + "compaction.postCompaction.strategy", f"{strategy} under {direction}: two edges passing a layer "
           f"side by side run {gap} apart", twin_long_edges(),
           {"direction": direction, "layered.compaction.postCompaction.strategy": strategy},
           check=checked(lambda g, direction=direction, gap=gap: twin_gap(g, direction in ("DOWN", "UP")) == gap))
      for strategy, direction, gap in (("NONE", "RIGHT", 11), ("LEFT", "RIGHT", 5), ("EDGE_LENGTH", "DOWN", 7.5),
                                       ("NONE", "DOWN", 11))],
    Case(L + "highDegreeNodes.threshold", "1 moves nothing", hub_with_leaves(15),
         {"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.threshold": 1}, same={}),
    Case(L + "highDegreeNodes.treeHeight", "a negative value acts as 1", hub_with_tree(3),
         {"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.treeHeight": -1},
         same={"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.treeHeight": 1}),
    Case(L + "highDegreeNodes.treeHeight", "the layers made for a moved path of 3 lie between h and a taller tree",
         hub_with_tree(3), {"layered.highDegreeNodes.treatment": True},
         check=checked(lambda g: all(find(g, a)["x"] < find(g, b)["x"]
                                     for a, b in (("c5", "m2"), ("m2", "m1"), ("m1", "m0"), ("m0", "h"))))),
    Case(L + "wrapping.multiEdge.distancePenalty", "0 puts every cut of a chain after its first node", chain(20),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": 0},
         check=checked(lambda g: rows(g) == 2 and len({find(g, f"n{i}")["y"] for i in range(1, 20)}) == 1)),
    Case(L + "wrapping.multiEdge.improveCuts", "moving the cuts routes 5 edges back instead of 10", chain_with_skips(),
         {"layered.wrapping.strategy": "MULTI_EDGE"}, check=checked(lambda g: routed_back(g) == 5)),
    Case(L + "wrapping.multiEdge.improveCuts", "not read under SINGLE_EDGE wrapping", chain_with_skips(),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.multiEdge.improveCuts": False},
         same={"layered.wrapping.strategy": "SINGLE_EDGE"}),
    Case(L + "wrapping.multiEdge.improveCuts", "false routes all 10 back", chain_with_skips(),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.improveCuts": False},
         check=checked(lambda g: routed_back(g) == 10)),
    Case(L + "wrapping.multiEdge.improveCuts", "it can drop cuts: five planned before n1 ... n5 end as one before n1",
         graph(chain(6)["children"], chain(6)["edges"] + [edge("s", "n1", "n3")]),
         {"direction": "RIGHT", "aspectRatio": 0.2, "layered.wrapping.strategy": "MULTI_EDGE"},
         check=checked(lambda g: wrap_cuts(g, 6) == [1] and wrap_cuts(lay_out(graph(
             chain(6)["children"], chain(6)["edges"] + [edge("s", "n1", "n3")], direction="RIGHT", aspectRatio=0.2,
             **{"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.improveCuts": False})), 6)
                       == [1, 2, 3, 4, 5])),
    Case(L + "wrapping.multiEdge.improveCuts",
         "the cut before n10 (3 edges), shifted with the one before n5, ends before n9 (4 edges)",
         graph(chain(20)["children"], chain(20)["edges"] + [edge(f"s{a}_{b}", f"n{a}", f"n{b}")
                                                             for a, b in ((4, 6), (5, 9), (6, 10), (7, 10))]),
         {"layered.wrapping.strategy": "MULTI_EDGE"}, check=checked(lambda g: wrap_cuts(g) == [4, 9, 15])),
    Case(L + "layerUnzipping.layerSplit", "1 on a node leaves its layer whole",
         graph([node("s"), node("t0", layoutOptions={L + "layerUnzipping.layerSplit": 1})]
               + [node(f"t{i}") for i in range(1, 6)], [edge(f"e{i}", "s", f"t{i}") for i in range(6)]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(6)}) == 1)),
    Case(L + "edgeLabels.sideSelection", "SMART_UP puts the one label of a run below every node above when it is "
         "not on the run's bottom edge",
         graph([node("a"), node("b"), node("c")],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("L0", "a", "c", labels=[
                   {"id": "l0", "text": "x", "width": 20, "height": 10}]), edge("L1", "a", "c"), edge("L2", "a", "c")]),
         {"layered.edgeLabels.sideSelection": "SMART_UP"},
         check=checked(lambda g: find(g, "l0")["y"] > find(g, "b")["y"] and label_side(g, "l0", "L0") == "above")),
    Case(L + "considerModelOrder.strategy", "NODES_AND_EDGES puts the targets of one node in the order of its edges",
         fan_listed("szyx"), {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"},
         check=checked(lambda g: top_to_bottom(g, "xyz") == "xyz")),
    Case(L + "considerModelOrder.strategy", "PREFER_NODES puts them in their own input order",
         fan_listed("szyx"), {"layered.considerModelOrder.strategy": "PREFER_NODES"},
         check=checked(lambda g: top_to_bottom(g, "xyz") == "zyx")),
    *[Case(L + "considerModelOrder.strategy", f"PREFER_EDGES ({d}) puts the targets of one source in the order of its "
           "edges", fan_listed("szyx"), {"layered.considerModelOrder.strategy": "PREFER_EDGES", "direction": d},
           check=checked(lambda g, axis=axis: "".join(sorted("xyz", key=lambda t: find(g, t)[axis])) == "xyz"))
      for d, axis in (("RIGHT", "y"), ("DOWN", "x"))],
    Case(L + "considerModelOrder.strategy", "a value on the top graph leaves a compound node's content unsorted "
         "under INCLUDE_CHILDREN", fan_in_compound(), {"layered.considerModelOrder.strategy": "PREFER_NODES"},
         same={}),
    Case(L + "considerModelOrder.strategy", "the compound node's own value sorts its content",
         fan_in_compound(**{"layered.considerModelOrder.strategy": "PREFER_NODES"}),
         check=checked(lambda g: top_to_bottom(g, "xyz") == "zyx")),
    Case(L + "considerModelOrder.strategy", "under INCLUDE_CHILDREN and the top graph's NONE, the compound "
         "node's own NODES_AND_EDGES leaves its fan in the nodes' input order",
         fan_in_compound(**{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}),
         {"layered.considerModelOrder.strategy": "NONE"}, check=checked(lambda g: top_to_bottom(g, "xyz") == "zyx")),
    *[Case(L + "considerModelOrder.strategy", f"{strategy}: the targets of one node need not follow the order of "
           f"its edges (x, y, z): {where} they end up {order}", fan, {"layered.considerModelOrder.strategy": top},
           check=checked(lambda g, order=order: top_to_bottom(g, "xyz") == order))
      for strategy, top, where, fan, order in (
          ("PREFER_EDGES", "NONE", "from ports, in a compound node with its own value under INCLUDE_CHILDREN and "
           "the top graph's NONE",
           graph([node("o"), {**ported_fan(), "id": "c", "layoutOptions": {
               PREFIX + "layered.considerModelOrder.strategy": "PREFER_EDGES"}}], [edge("oc", "o", "c")],
                 hierarchyHandling="INCLUDE_CHILDREN"), "zyx"),
          ("NODES_AND_EDGES", "NODES_AND_EDGES", "from FIXED_SIDE ports on the south side",
           ported_fan({PREFIX + "port.side": "SOUTH"}, {PREFIX + "portConstraints": "FIXED_SIDE"}), "zyx"))],
    *[Case(L + "considerModelOrder.strategy", f"under INCLUDE_CHILDREN the top graph's PREFER_EDGES "
           f"{'reorders' if joint else 'leaves'} content no edge joins to the outside, swept "
           f"{'with the outside' if joint else 'on its own'}", sweepiness_graph(value),
           {"layered.considerModelOrder.strategy": "PREFER_EDGES"},
           check=checked(lambda g, value=value, joint=joint: joint != (
               reading_order(g, ["i0", "i1", "i2", "i3"])
               == reading_order(lay_out(sweepiness_graph(value)), ["i0", "i1", "i2", "i3"]))))
      for value, joint in ((2, True), (-2, False))],
    Case(L + "considerModelOrder.strategy",
         "with the top graph's PREFER_NODES the content follows its own NODES_AND_EDGES",
         fan_in_compound(**{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}),
         {"layered.considerModelOrder.strategy": "PREFER_NODES"},
         check=checked(lambda g: top_to_bottom(g, "xyz") == "xyz")),
    Case(L + "considerModelOrder.strategy",
         "PREFER_EDGES sorts nodes fed by one node by its edges, not by their listing",
         fan_listed("szyx"), {"layered.considerModelOrder.strategy": "PREFER_EDGES",
                              "layered.crossingMinimization.strategy": "NONE",
                              "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: top_to_bottom(g, "xyz") == "xyz")),
    *[Case(L + "considerModelOrder.strategy", f"PREFER_EDGES puts nodes fed by one node in the order of its "
           f"{constraints} ports", fan_from_ports(constraints), {"layered.considerModelOrder.strategy": "PREFER_EDGES"},
           check=checked(lambda g, order=order: top_to_bottom(g, "xyz") == order))
      for constraints, order in (("FIXED_ORDER", "yzx"), ("FIXED_SIDE", "xyz"))],
    Case(L + "considerModelOrder.strategy", "PREFER_EDGES puts nodes fed through one shared port in the order "
         "of its edges, not of their listing",
         fan_from_ports("FIXED_ORDER", ("s0", "s0", "s0")), {"layered.considerModelOrder.strategy": "PREFER_EDGES"},
         check=checked(lambda g: top_to_bottom(g, "xyz") == "xyz")),
    Case(L + "considerModelOrder.strategy", "NODES_AND_EDGES puts receiving ports in the order of their feeders, "
         "not of their edges",
         graph([node("u"), node("v"), node("s", ports=[{"id": p, "width": 4, "height": 4} for p in ("s0", "s1")])],
               [edge("a", "v", "s0"), edge("b", "u", "s1")], separateConnectedComponents=False),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: above("u", "v")(g) and above("s1", "s0")(g))),
    Case(L + "considerModelOrder.portModelOrder", "under PREFER_NODES the order of the targets still comes first",
         graph([node("s", ports=[{"id": "pb", "width": 4, "height": 4}, {"id": "pa", "width": 4, "height": 4}]),
                node("x"), node("y")], [edge("e1", "pa", "x"), edge("e2", "pb", "y")]),
         {"layered.considerModelOrder.strategy": "PREFER_NODES", "layered.considerModelOrder.portModelOrder": True},
         check=checked(above("pa", "pb"))),
    *[Case(L + "considerModelOrder.portModelOrder",
           f"under PREFER_NODES ({d}) two ports that lead to one node are not put in their listed order",
           graph([node("s", 30, 60, ports=[{"id": "pb", "width": 4, "height": 4},
                                           {"id": "pa", "width": 4, "height": 4}]), node("x")],
                 [edge("e1", "pa", "x"), edge("e2", "pb", "x")], direction=d),
           {"layered.considerModelOrder.strategy": "PREFER_NODES", "layered.considerModelOrder.portModelOrder": True},
           same={"layered.considerModelOrder.strategy": "PREFER_NODES"})
      for d in ("RIGHT", "DOWN")],
    Case(L + "considerModelOrder.portModelOrder",
         "a port that receives and sends an edge keeps its listed place before one that only sends",
         graph([node("b"), node("a", 30, 60, ports=[east_port("m"), east_port("o")],
                                 layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("t0"), node("t1")],
               [edge("e0", "o", "t0"), edge("e1", "m", "t1"), edge("e2", "b", "m")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True},
         check=checked(above("m", "o"))),
    *[Case(L + "considerModelOrder.portModelOrder",
           f"under {d} ports fed from a later layer are put in listed order, also against a port that sends",
           ports_fed_from_later_layer(d),
           {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True,
            "layered.crossingMinimization.strategy": "NONE", "layered.crossingMinimization.greedySwitch.type": "OFF"},
           check=checked(lambda g, key=key: port_order("s", key)(g) == ["q1", "q0", "o"]))
      for d, key in (("RIGHT", "y"), ("DOWN", "x"))],
    Case(L + "considerModelOrder.portModelOrder", "set on a compound node with the strategy, it orders its content's ports",
         listed_ports_in_compound(**{"layered.considerModelOrder.strategy": "PREFER_EDGES",
                                     "layered.considerModelOrder.portModelOrder": True}),
         {"hierarchyHandling": "INCLUDE_CHILDREN"}, check=checked(lambda g: port_order("s")(g) == ["p0", "p1", "p2"])),
    Case(L + "considerModelOrder.portModelOrder", "a value on the top graph does not order the ports of a compound node's "
         "children, also not under INCLUDE_CHILDREN",
         listed_ports_in_compound(**{"layered.considerModelOrder.strategy": "PREFER_EDGES"}),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.considerModelOrder.portModelOrder": True},
         same={"hierarchyHandling": "INCLUDE_CHILDREN"}),
    Case(L + "considerModelOrder.portModelOrder", "under INCLUDE_CHILDREN the top graph's value can still reorder a "
         "compound node's content, through the compound node's ports",
         compound_ports_out(**{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}),
         {"layered.considerModelOrder.portModelOrder": True},
         check=checked(lambda g: top_to_bottom(g, "xyz") != top_to_bottom(
             lay_out(compound_ports_out(**{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"})), "xyz"))),
    Case(L + "considerModelOrder.portModelOrder", "a port that only receives need not keep its listed place before one "
         "that only sends",
         graph([node("u"), node("s", 40, 60, ports=[east_port("pin"), east_port("pout")],
                                 layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("t")],
               [edge("f", "u", "pin"), edge("h", "pout", "t")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True},
         check=checked(above("pout", "pin"))),
    Case(L + "considerModelOrder.portModelOrder", "crossing minimization can still move a port out of its listed order",
         graph([node("u"), node("s", 30, 60, ports=[east_port(f"p{i}") for i in range(3)],
                                 layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("x"), node("y"),
                node("z")],
               [edge("e0", "p0", "x"), edge("e1", "p1", "y"), edge("e2", "p2", "z"), edge("u0", "u", "z")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True},
         check=checked(above("p2", "p0"))),
    Case(L + "considerModelOrder.noModelOrder", "the node is sorted by the node feeding it, not by its listing",
         graph([node("p"), node("q"), node("x", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                node("y")],
               [edge("e1", "q", "x"), edge("e2", "p", "y")], separateConnectedComponents=False),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: top_to_bottom(g, "pq") == "pq" and top_to_bottom(g, "xy") == "yx")),
    Case(L + "considerModelOrder.portModelOrder", "ports fed by one node follow that node's ports, not their listing",
         fed_by_one_node(),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True,
          "layered.crossingMinimization.strategy": "NONE", "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("s1", "s0"))),
    Case(L + "considerModelOrder.noModelOrder", "BFS_NODE_ORDER cycle breaking can reverse other edges for it",
         bfs_cycles("b"), check=checked(lambda g: left_to_right(g, "abc") == "acb"
                                       and left_to_right(lay_out(bfs_cycles(None)), "abc") == "abc")),
    *[Case(L + "considerModelOrder.noModelOrder", f"under INCLUDE_CHILDREN BF_MODEL_ORDER set on {where} "
           f"{'fails' if fails else 'does not fail'} on a nested node wired to a sibling",
           graph([node("a"), node("p", children=[node("c1", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                                                 node("c2")], edges=[edge("e", "c1", "c2")],
                                 layoutOptions=bf if where == "its parent" else {})],
                 hierarchyHandling="INCLUDE_CHILDREN", **({} if where == "its parent" else
                                                          {"layered.layering.strategy": "BF_MODEL_ORDER"})),
           **({"error": "The BF model order layer assigner requires all real nodes to have a model order."} if fails
              else {"check": lambda g: None}))
      for where, fails, bf in (("its parent", True, {L + "layering.strategy": "BF_MODEL_ORDER"}),
                               ("the root only", False, None))],
    Case(L + "considerModelOrder.noModelOrder", "a source without an input order can land between the others",
         graph([node("a"), node("c"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                node("t")], [edge(f"e{x}", x, "t") for x in "abc"]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: top_to_bottom(g, "abc") == "abc")),
    Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
         "under ENFORCED with the input-order strategy NONE, forceNodeModelOrder orders nodes by group",
         fan_in_groups(), {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(lambda g: top_to_bottom(g, "abc") == "cba")),
    Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
         "under ENFORCED with NODES_AND_EDGES nodes fed by r follow r, not their groups; sources take group order",
         fan_in_groups(), {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"},
         check=checked(lambda g: top_to_bottom(g, "abc") == "abc" and top_to_bottom(lay_out(graph(
             [node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 2}),
              node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 1}),
              node("c"), node("t")], [edge(f"e{x}", x, "t") for x in "abc"],
             **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
                "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"})), "abc") == "cba")),
    Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
         "under ENFORCED with PREFER_NODES nodes fed by the same r keep their group order",
         fan_in_groups(), {"layered.considerModelOrder.strategy": "PREFER_NODES"},
         check=checked(lambda g: top_to_bottom(g, "abc") == "cba")),
    Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId", "ids written with a point are group 0",
         graph([node("r"), node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 2.0}),
                node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 1.0}), node("c")],
               [edge(f"r{t}", "r", t) for t in "abc"],
               **{"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"}),
         {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(lambda g: top_to_bottom(g, "abc") == "abc")),
    *[Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
           f"under ENFORCED and {how} groups {first} then {second} come out {order}: both weigh where one is listed",
           graph([node(n, layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": k})
                  for n, k in (("a", first), ("b", second))] + [node("t")], [edge(f"e{n}", n, "t") for n in "ab"],
                 **{"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"}),
           {how: value}, check=checked(lambda g, order=order: top_to_bottom(g, "ab") == order))
      for first, second, order in ((4, 1, "ba"), (4, 3, "ab"))
      for how, value in (("layered.considerModelOrder.strategy", "NODES_AND_EDGES"),
                         ("layered.crossingMinimization.forceNodeModelOrder", True))],
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED with NODES_AND_EDGES: a, b, c, d fed by s in the listed groups 11, 10, 7, 6 keep input order",
         graph([node("s")] + [node(n, layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": k})
                              for n, k in zip("abcd", (11, 10, 7, 6))], [edge(f"e{n}", "s", n) for n in "abcd"],
               **{"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"}),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"},
         check=checked(lambda g: top_to_bottom(g, "abcd") == "abcd")),
    Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
         "under ENFORCED without the input-order strategy or forceNodeModelOrder the ids change nothing",
         fan_in_groups(),
         check=checked(lambda g: placed(g, "rabc") == placed(lay_out(fan_in_groups(ids=False)), "rabc"))),
    *[Case(L + "considerModelOrder.groupModelOrder.crossingMinimizationId",
           f"with forceNodeModelOrder under {strategy} the ids {'change the order' if changes else 'change nothing'}",
           crossed_in_groups(strategy),
           check=checked(lambda g, strategy=strategy, changes=changes: (placed(g, "abcxyz") != placed(
               lay_out(crossed_in_groups(strategy, ids=False)), "abcxyz")) == changes))
      for strategy, changes in (("ONLY_WITHIN_GROUP", True), ("MODEL_ORDER", False))],
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredSourceId",
         "the first node, carrying the id, becomes a source",
         scc_with_first(5), {"layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
                             "layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 5},
         check=checked(lambda g: left_to_right(g, "abc")[0] == "a")),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredSourceId", "0 matches a first node without an id",
         graph([node("a"), node("b"), node("c")], scc_with_first(0)["edges"]),
         {"layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
          "layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 0},
         check=checked(lambda g: left_to_right(g, "abc")[0] == "a")),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredSourceId",
         "under ENFORCED the node of the largest group is not first, so its id does nothing",
         scc_with_first(5), {"layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
                             "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED",
                             "layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 5},
         same={"layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
               "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"}),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredSourceId",
         "under INCLUDE_CHILDREN a value on the root does not reach a compound node's content",
         graph([node("p", layoutOptions={L + "cycleBreaking.strategy": "SCC_NODE_TYPE"},
                     children=scc_with_first(0)["children"], edges=scc_with_first(0)["edges"])]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 0},
         check=checked(lambda g: left_to_right(g, "abc") == "bac")),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredSourceId",
         "ports on fixed sides can keep the first node, carrying the id, from becoming the source",
         fixed_side_cycle(), {"direction": "LEFT", "layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
                              "layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 0},
         check=checked(lambda g: find(g, "n0")["x"] < min(find(g, "n2")["x"], find(g, "n4")["x"]))),
    Case(L + "layering.nodePromotion.strategy", "NIKOLOV_IMPROVED lays out as NO_BOUNDARY where NIKOLOV does not",
         promotion_width(), {"layered.layering.strategy": "LONGEST_PATH",
                             "layered.layering.nodePromotion.strategy": "NIKOLOV_IMPROVED"},
         check=checked(lambda g: geometry(g) == promoted("NO_BOUNDARY") != promoted("NIKOLOV"))),
    Case(L + "considerModelOrder.longEdgeStrategy", "DUMMY_NODE_OVER: the input order can still put the edge below",
         listed("azbc", [("a", "b"), ("b", "c"), ("z", "c"), ("a", "c")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
          "layered.considerModelOrder.longEdgeStrategy": "DUMMY_NODE_OVER"}, check=passes_below("e3", "z")),
    Case(L + "cycleBreaking.strategy", "BFS_NODE_ORDER keeps an edge to a node reached earlier but taken up later",
         listed("abcd", [("a", "b"), ("a", "c"), ("b", "c"), ("c", "d")]),
         {"layered.cycleBreaking.strategy": "BFS_NODE_ORDER"}, check=checked(lambda g: left_to_right(g, "bc") == "bc")),
    Case(L + "directionCongruency", "ROTATION turns each component on its own: under LEFT the first stays on top",
         two_components(), {"direction": "LEFT", "layered.directionCongruency": "ROTATION"}, check=checked(above("a", "c"))),
    Case(L + "directionCongruency", "a nested level included in the root's layout does not inherit ROTATION",
         graph([node("s"), node("t0"), node("t1"),
                {"id": "c", "children": [node("u"), node("v0"), node("v1")],
                 "edges": [edge("f0", "u", "v0"), edge("f1", "u", "v1")]}],
               [edge("e0", "s", "t0"), edge("e1", "s", "t1")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         check=checked(lambda g: (left_to_right(g, ["t0", "t1"]), left_to_right(g, ["v0", "v1"])) == ("t1t0", "v0v1"))),
    Case(L + "directionCongruency", "under INCLUDE_CHILDREN a compound node's port turns with the root's value and "
         "its content does not, so the edge from the port runs slanted",
         graph([node("s"), {"id": "c", "ports": [{"id": "p", "width": 5, "height": 5}],
                            "layoutOptions": {PREFIX + "direction": "DOWN"},
                            "children": [node("u"), node("v0"), node("v1"), node("v2")],
                            "edges": [edge("pe", "p", "u")] + [edge(f"f{i}", "u", f"v{i}") for i in range(3)]}],
               [edge("e", "s", "p")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"direction": "DOWN", "layered.directionCongruency": "ROTATION"},
         check=checked(lambda g: find(g, "pe")["sections"][0]["startPoint"]["x"]
                       != find(g, "pe")["sections"][0]["endPoint"]["x"])),
    Case(L + "directionCongruency", "under INCLUDE_CHILDREN a compound node's WEST port ends on its east side "
         "when the compound's value differs from the root's, also under FIXED_SIDE",
         graph([node("a"), {"id": "c", "ports": [{"id": "pw", "width": 5, "height": 5,
                                                    "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                            "layoutOptions": {PREFIX + "direction": "DOWN", PREFIX + "portConstraints": "FIXED_SIDE",
                                              L + "directionCongruency": "ROTATION"},
                            "children": [node("u"), node("v")], "edges": [edge("i", "pw", "u"), edge("uv", "u", "v")]}],
               [edge("x", "a", "pw")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"direction": "DOWN"}, check=checked(lambda g: find(g, "pw")["x"] >= find(g, "c")["width"])),
    Case(L + "directionCongruency", "ROTATION does not turn node labels: a label at the top left stays there",
         graph([node("a", 60, 40, labels=[{"id": "la", "text": "A", "width": 20, "height": 10}]), node("b")],
               [edge("e", "a", "b")], **{"nodeLabels.placement": "[H_LEFT, V_TOP, INSIDE]"}),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION"},
         check=checked(lambda g: (find(g, "la")["x"], find(g, "la")["y"]) == (0, 0))),
    Case(L + "feedbackEdges", "without ports, the edge closing a cycle leaves its source on the east side",
         graph([node("a"), node("b"), node("c")], [edge("e0", "a", "b"), edge("e1", "b", "c"), edge("e2", "c", "a")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: find(g, "e2")["sections"][0]["startPoint"]["x"]
                       == find(g, "c")["x"] + find(g, "c")["width"])),
    Case(L + "feedbackEdges", "under mergeEdges the edges of a node without ports share a port: no loop",
         graph([node("a"), node("b"), node("c")], [edge("e0", "a", "b"), edge("e1", "b", "c"), edge("e2", "c", "a")]),
         {"layered.feedbackEdges": True, "layered.mergeEdges": True},
         check=checked(lambda g: find(g, "e2")["sections"][0]["startPoint"]["x"] == find(g, "c")["x"])),
    Case(L + "feedbackEdges", "at a hypernode without ports the edges are joined: the reversed edge leaves it westwards",
         graph([node("a"), node("b"), node("c", layoutOptions={PREFIX + "hypernode": True})],
               [edge("e0", "a", "b"), edge("e1", "b", "c"), edge("e2", "c", "a")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: find(g, "e2")["sections"][0]["startPoint"]["x"] == find(g, "c")["x"])),
    Case(L + "feedbackEdges", "a reversed edge into a port that more edges leave still ends on the east side",
         graph([node("a", ports=[{"id": "p", "width": 4, "height": 4}]), node("b")],
               [edge("e1", "p", "b"), edge("e2", "p", "b"), edge("back", "b", "p")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: end_x(g, "back") >= find(g, "a")["x"] + find(g, "a")["width"])),
    Case(L + "feedbackEdges", "under INCLUDE_CHILDREN a compound's own value steers its content",
         graph([node("a"), node("b"), node("c"),
                {"id": "C", "layoutOptions": {PREFIX + "layered.feedbackEdges": True},
                 "children": [node("ia"), node("ib"), node("ic")],
                 "edges": [edge("i0", "ia", "ib"), edge("i1", "ib", "ic"), edge("i2", "ic", "ia")]}],
               [edge("e0", "a", "b"), edge("e1", "b", "c"), edge("e2", "c", "a"), edge("x", "c", "C")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=checked(lambda g: find(g, "i2")["sections"][0]["startPoint"]["x"]
                       == find(g, "ic")["x"] + find(g, "ic")["width"])),
    Case(L + "interactiveReferencePoint", "INCLUDE_CHILDREN: the compound's own value steers its content, the root's not",
         reference_point_nested("TOP_LEFT", None),
         check=checked(lambda g: find(g, "y")["x"] < find(g, "x")["x"]
                       and (lambda h: find(h, "x")["x"] < find(h, "y")["x"])(
                           lay_out(reference_point_nested("CENTER", "TOP_LEFT"))))),
    Case(L + "interactiveReferencePoint", "TOP_LEFT under LEFT: cycle breaking compares the right edges",
         graph([node("a", 100, 20, x=0, y=0), node("b", 10, 20, x=50, y=40)], [edge("e1", "a", "b"), edge("e2", "b", "a")]),
         {"direction": "LEFT", "layered.cycleBreaking.strategy": "INTERACTIVE",
          "layered.interactiveReferencePoint": "TOP_LEFT"},
         check=checked(lambda g: find(g, "a")["x"] > find(g, "b")["x"])),
    Case(L + "mergeEdges", "a reversed edge joins the edges that enter the node in the drawing",
         graph([node("a"), node("b"), node("c")], [edge("e1", "a", "b"), edge("e2", "b", "a"), edge("e3", "c", "a")]),
         {"layered.mergeEdges": True},
         check=checked(lambda g: find(g, "e1")["sections"][0]["startPoint"] == find(g, "e3")["sections"][0]["endPoint"])),
    Case(L + "mergeEdges", "an edge turned against the flow joins the edges entering its source and leaving its target",
         graph([node("b"), node("c"), node("a"), node("d")],
               [edge("f", "c", "a"), edge("r", "a", "c"), edge("in", "b", "c"), edge("out", "a", "d")]),
         {"layered.mergeEdges": True},
         check=checked(lambda g: find(g, "f")["sections"][0]["startPoint"] == find(g, "in")["sections"][0]["endPoint"]
                       and find(g, "f")["sections"][0]["endPoint"] == find(g, "out")["sections"][0]["startPoint"])),
    *[Case(L + "mergeEdges", f"a {constraints} hypernode joins its edges under POLYLINE though the option is false",
           graph([node("h", layoutOptions={PREFIX + "hypernode": True, PREFIX + "portConstraints": constraints}),
                  node("a"), node("b"), node("c")], [edge("e1", "h", "a"), edge("e2", "h", "b"), edge("e3", "c", "h")]),
           {"edgeRouting": "POLYLINE"}, check=checked(lambda g: same_start(g, "e1", "e2")))
      for constraints in ("FIXED_SIDE", "FIXED_ORDER")],
    Case(L + "mergeEdges", "a hypernode's edges need not leave from one point under ORTHOGONAL routing",
         graph([node("h", 60, 40, layoutOptions={PREFIX + "hypernode": True}), node("a", 30, 40), node("b")],
               [edge("e1", "h", "a"), edge("e2", "h", "b")]),
         check=checked(lambda g: not same_start(g, "e1", "e2"))),
    *[Case(L + "mergeHierarchyEdges", f"{merge} on the compound node: edges that mergeEdges joins at an inner node "
           f"cross its border {'once' if merge else 'apart'}",
           graph([{"id": "c", "children": [node("k"), node("y")], "layoutOptions": {L + "mergeHierarchyEdges": merge}},
                  node("x1"), node("x2")], [edge("e1", "k", "x1"), edge("e2", "k", "x2")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.mergeEdges": True},
           check=checked(lambda g, merge=merge: len(set(border_crossings(g, "c", ["e1", "e2"]))) == (1 if merge else 2)))
      for merge in (True, False)],
    *[Case(L + "mergeHierarchyEdges", f"{merge} on the compound node: a hypernode's edges cross its border "
           f"{'once' if merge else 'apart'} though mergeEdges is false",
           graph([{"id": "c", "children": [node("k", layoutOptions={PREFIX + "hypernode": True}), node("y")],
                   "layoutOptions": {L + "mergeHierarchyEdges": merge}},
                  node("x1"), node("x2")], [edge("e1", "k", "x1"), edge("e2", "k", "x2")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN"},
           check=checked(lambda g, merge=merge: len(set(border_crossings(g, "c", ["e1", "e2"]))) == (1 if merge else 2)))
      for merge in (True, False)],
    Case(L + "mergeHierarchyEdges", "mergeEdges joins the edges that end at the compound node itself",
         graph([{"id": "c", "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b")]}, node("x"), node("y")],
               [edge("e1", "x", "c"), edge("e2", "y", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.mergeEdges": True},
         check=checked(lambda g: find(g, "e1")["sections"][0]["endPoint"] == find(g, "e2")["sections"][0]["endPoint"])),
    *[Case(L + "mergeHierarchyEdges", f"mergeEdges on {where} {'joins' if joins else 'does not join'} "
           "edges that leave the compound node from an inner node",
           graph([{"id": "c", "children": [node("a"), node("k")], "edges": [edge("ik", "a", "k")],
                   "layoutOptions": {L + "mergeEdges": True} if where == "the compound node" else {}},
                  node("x"), node("y")], [edge("e1", "a", "x"), edge("e2", "a", "y")]),
           {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.mergeEdges": where == "the top graph"},
           check=checked(lambda g, joins=joins: joins == (find(g, "e1")["sections"][0]["startPoint"]
                                                          == find(g, "e2")["sections"][0]["startPoint"])))
      for where, joins in [("the compound node", False), ("the top graph", True)]],
    *[Case(L + "mergeHierarchyEdges", f"mergeEdges on {where} {'joins' if joins else 'does not join'} {what}",
           make({L + "mergeEdges": True} if where != "the top graph" else {}),
           {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.mergeEdges": where == "the top graph"},
           check=checked(lambda g, joins=joins, end=end: joins == (find(g, "e1")["sections"][0][end]
                                                                   == find(g, "e2")["sections"][0][end])))
      for what, end, make, inner in [
          ("edges that enter an inner node from outside", "endPoint",
           lambda o: graph([{"id": "c", "children": [node("a", 30, 60), node("k")], "edges": [edge("ik", "a", "k")],
                             "layoutOptions": o}, node("x"), node("y")], [edge("e1", "x", "a"), edge("e2", "y", "a")]),
           "the compound node holding the inner node"),
          ("edges from an inner node to the content of another compound node", "startPoint",
           lambda o: graph([{"id": "c", "children": [node("a", 30, 60)]},
                            {"id": "d", "children": [node("x"), node("y")], "layoutOptions": o}],
                           [edge("e1", "a", "x"), edge("e2", "a", "y")]),
           "the compound node holding their targets")]
      for where, joins in [(inner, "enter" in what), ("the top graph", "enter" not in what)]],
    Case(L + "allowNonFlowPortsToSwitchSides", "under DOWN a WEST port may end up on the east side",
         graph([node("x"), node("b", ports=[{"id": "bn", "width": 4, "height": 4, "layoutOptions": {
             PREFIX + "port.side": "WEST", L + "allowNonFlowPortsToSwitchSides": True}}],
             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("y"), node("z")],
             [edge("e0", "x", "b"), edge("e1", "bn", "z"), edge("e2", "y", "z"), edge("e3", "x", "y")]),
         {"direction": "DOWN"}, check=checked(lambda g: option_of("bn", "port.side")(g) == "EAST")),
    Case(L + "portSortingStrategy", "INPUT_ORDER: north ports with edges can leave the input order",
         graph([node("u"), side_ports(["NORTH", "NORTH"]), node("t")], [edge("e0", "x0", "t"), edge("e1", "u", "x1")]),
         {"layered.portSortingStrategy": "INPUT_ORDER", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: port_order("s", "x")(g) == ["x1", "x0"])),
    Case(L + "unnecessaryBendpoints", "a point in the layer of c, none in the layer of b, which holds the label",
         graph([node("a"), node("b"), node("c"), node("d")],
               [edge("e1", "a", "b"), edge("e2", "b", "c"), edge("e3", "c", "d"),
                edge("long", "a", "d", labels=[{"id": "l", "text": "lab", "width": 20, "height": 10}])]),
         {"layered.unnecessaryBendpoints": True},
         check=checked(lambda g: not any(inside_x(g, "b", x) for x in bend_xs(g, "long"))
                       and any(inside_x(g, "c", x) for x in bend_xs(g, "long")))),
    Case(L + "generatePositionAndLayerIds", "under INCLUDE_CHILDREN places are counted across components",
         two_components(), {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: option_of("c", "layered.crossingMinimization.positionId")(g) == "1")),
    Case(L + "layering.layerId", "the content of a compound node laid out by force gets no value",
         graph([{"id": "c", "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b")],
                 "layoutOptions": {PREFIX + "algorithm": "force", L + "generatePositionAndLayerIds": True}}, node("x")],
               [edge("e", "x", "c")]), {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: L + "layering.layerId" not in find(g, "a")["layoutOptions"])),
    Case(L + "cycleBreaking.strategy", "INTERACTIVE under partitions, no positions given: nodes of one width lay out, "
         "of different widths they can abort", partitioned_by_width(30, 30, 30),
         check=checked(lambda g: aborts(partitioned_by_width(20, 20, 40), "outside the index tree"))),
    Case(L + "cycleBreaking.strategy", "the default turns an edge into a backward-facing port forwards again on a cycle",
         graph([node("a"), node("b", ports=[{"id": "bp", "width": 4, "height": 4,
                                             "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                                 layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("c"), node("d")],
               [edge("ab", "a", "bp"), edge("cb", "c", "bp"), edge("bd", "bp", "d"), edge("ad", "a", "d")]),
         check=checked(lambda g: find(g, "a")["x"] + 30 < find(g, "b")["x"])),
    Case(L + "cycleBreaking.strategy", "an edge into a node's only port, on its east side, is turned round first",
         into_east_port(), {"layered.cycleBreaking.strategy": "DEPTH_FIRST"},
         check=checked(lambda g: left_to_right(g, "ab") == "ba")),
    Case(L + "cycleBreaking.strategy", "a second port there without edges keeps that edge forwards",
         into_east_port(unused=True), {"layered.cycleBreaking.strategy": "DEPTH_FIRST"},
         check=checked(lambda g: left_to_right(g, "ab") == "ab")),
    *[Case(L + "cycleBreaking.strategy", f"{handling}: a second port, on the west side, with an edge only inside "
           "the node keeps that edge forwards",
           graph([node("a"), node("b", 60, 60, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                                  ports=[{"id": f"bp{i}", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": side}}
                                         for i, side in enumerate(["EAST", "WEST"])],
                                  children=[node("k")], edges=[edge("ie", "bp1", "k")])],
                 [edge("e", "a", "bp0")], hierarchyHandling=handling),
           check=checked(lambda g: left_to_right(g, "ab") == "ab"))
      for handling in ("SEPARATE_CHILDREN", "INCLUDE_CHILDREN")],
    Case(L + "cycleBreaking.strategy", "MODEL_ORDER turns that edge forwards again",
         into_east_port(), {"layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: left_to_right(g, "ab") == "ab")),
    Case(L + "cycleBreaking.strategy", "DEPTH_FIRST takes a component's nodes in the order its search reached them",
         listed("abcd", [("a", "b"), ("b", "a"), ("c", "d"), ("d", "c"), ("d", "a")]),
         {"layered.cycleBreaking.strategy": "DEPTH_FIRST"}, check=checked(lambda g: left_to_right(g, "cd") == "dc")),
    Case(L + "cycleBreaking.strategy", "under ENFORCED a FIRST node in group 3 before one in group 0 fails",
         first_in_group(3), {"layered.cycleBreaking.strategy": "MODEL_ORDER",
                             "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case(L + "cycleBreaking.strategy", "MODEL_ORDER counts a node without model order as level with the first node",
         level_with_first("a"), {}, check=checked(lambda g: model_order_cycle_layout("a") == "an"
                                                  and model_order_cycle_layout("n") == "na")),
    Case(L + "layering.strategy", "BF_MODEL_ORDER can give a moved node a layer between two others",
         listed("abcd", [("a", "c"), ("c", "b"), ("c", "d")]), {"layered.layering.strategy": "BF_MODEL_ORDER"},
         check=checked(lambda g: x_ranks(g, "abcd") == {"a": 0, "c": 1, "b": 2, "d": 3})),
    Case(L + "layering.layerConstraint", "under INTERACTIVE layering MODEL_ORDER cycle breaking turns the edge round",
         graph([node("a"), node("b", layoutOptions=first_layer("FIRST"))], [edge("e", "a", "b")]),
         {"layered.layering.strategy": "INTERACTIVE", "layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: left_to_right(g, "ab") == "ba")),
    Case(L + "crossingMinimization.strategy", "MEDIAN_LAYER_SWEEP lays out a graph without nodes",
         graph([]), {"layered.crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"},
         check=checked(lambda g: not g.get("children"))),
    Case(L + "crossingMinimization.hierarchicalSweepiness", "INTERACTIVE crossing minimization ignores it",
         interactive_sweep(-2),
         check=checked(lambda g: without_sweepiness(g) == without_sweepiness(lay_out(interactive_sweep(2))))),
    *[Case(L + "crossingMinimization.hierarchicalSweepiness", "under NONE a value below -1 spares the abort of "
           "hierarchical greedy switching", looped_back(-2),
           check=checked(lambda g, looped_back=looped_back: aborts(looped_back(2), "has no layers")))
      for looped_back in [lambda value: graph(
          [{"id": "c", "children": [node("i")],
            "layoutOptions": {L + "crossingMinimization.hierarchicalSweepiness": value,
                              L + "crossingMinimization.strategy": "NONE"}}, node("s")],
          [edge("a", "c", "s"), edge("b", "s", "c")], hierarchyHandling="INCLUDE_CHILDREN",
          **{"layered.crossingMinimization.strategy": "NONE",
             "layered.crossingMinimization.greedySwitchHierarchical.type": "ONE_SIDED"})]],
    *[Case(L + "crossingMinimization.hierarchicalSweepiness", "a value below -1 does not spare the abort of "
           "two-sided hierarchical greedy switching at an edge out of a compound node", sent_out("OFF"),
           check=checked(lambda g, sent_out=sent_out: aborts(sent_out("TWO_SIDED"),
                                                             "free layer -1 is not one of the 0 layers")))
      for sent_out in [lambda switching: graph(
          [{"id": "c", "children": [node("i")],
            "layoutOptions": {L + "crossingMinimization.hierarchicalSweepiness": -2,
                              L + "crossingMinimization.strategy": "NONE"}}, node("s")],
          [edge("a", "c", "s")], hierarchyHandling="INCLUDE_CHILDREN",
          **{"layered.crossingMinimization.strategy": "NONE",
             "layered.crossingMinimization.greedySwitchHierarchical.type": switching})]],
    Case(L + "crossingMinimization.hierarchicalSweepiness", "a fixed port order wired inside does not keep the value "
         "from counting", fixed_order_sweep(-2), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=checked(lambda g: without_sweepiness(g) != without_sweepiness(lay_out(fixed_order_sweep(2))))),
    Case(L + "crossingMinimization.hierarchicalSweepiness", "under FIXED_POS content no edge reaches across the "
         "border is ordered on its own whatever the value", unwired_fixed_sweep(2, "FIXED_POS"),
         check=checked(lambda g: without_sweepiness(g)
                       == without_sweepiness(lay_out(unwired_fixed_sweep(-2, "FIXED_POS"))))),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "NODE_SIZE_WHERE_SPACE_PERMITS can make the drawing taller",
         graph([node("a", 30, 36), node("b", 30, 30), node("c", 30, 40), node("d", 30, 24)],
               [edge("e0", "c", "d"), edge("e1", "a", "b"), edge("e2", "a", "d")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
          "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "NODE_SIZE_WHERE_SPACE_PERMITS"},
         check=checked(lambda g: (find(g, "d")["height"], g["height"]) == (40, 134))),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "NaN leaves the nodes without edges between them placed",
         graph([node("a"), node("b"), node("c"), node("d")], [edge("e", "a", "b"), edge("l", "c", "c")]),
         {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS",
          "layered.nodePlacement.linearSegments.deflectionDampening": "NaN"},
         check=checked(lambda g: find(g, "a")["y"] is None and None not in (find(g, "c")["y"], find(g, "d")["y"]))),
    Case(L + "edgeRouting.selfLoopDistribution", "under DOWN, NORTH puts the loops on the west side",
         self_loops(2, **{"layered.edgeRouting.selfLoopDistribution": "NORTH"}), {"direction": "DOWN"},
         check=checked(lambda g: loop_ends(g, "l0") == loop_ends(g, "l1") == ("WEST", "WEST"))),
    Case(L + "spacing.baseValue", "1e300 under POLYLINE gives huge coordinates, not undefined ones", fan(2),
         {"layered.spacing.baseValue": 1e300, "edgeRouting": "POLYLINE"},
         check=checked(lambda g: all(c["x"] is not None and c["y"] is not None for c in g["children"])
                       and max(c["x"] for c in g["children"]) > 1e299)),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "PORT_POSITION moves ports that do not fit past the side's end",
         graph([node("s", 12, 15, ports=[{"id": f"w{i}", "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "WEST"}} for i in range(2)],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
          "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "PORT_POSITION"},
         check=checked(lambda g: [p["y"] for p in find(g, "s")["ports"]] == [0, 14] and find(g, "s")["height"] == 15)),
    Case(L + "crossingMinimization.forceNodeModelOrder", "helpers in a layer can put a node above one listed before it",
         helpers_in_layer(), {"layered.crossingMinimization.forceNodeModelOrder": True,
                              "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(above("n7", "n2"))),
    Case(L + "crossingMinimization.semiInteractive", "the greedy switching of INCLUDE_CHILDREN layouts still runs",
         crossed_under_hub(), {"hierarchyHandling": "INCLUDE_CHILDREN",
                               "layered.crossingMinimization.forceNodeModelOrder": True,
                               "layered.crossingMinimization.semiInteractive": True,
                               "layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"},
         check=checked(above("b2", "b1"))),
    Case(L + "crossingMinimization.greedySwitch.activationThreshold",
         "a compound node's port wired inside counts as a node: 4 nodes and a port need 6",
         crossed_behind_port(5), {},
         check=checked(lambda g: top_to_bottom(g, ["b1", "b2"]) == "b1b2"
                       and top_to_bottom(lay_out(crossed_behind_port(6)), ["b1", "b2"]) == "b2b1")),
    Case(L + "spacing.edgeNodeBetweenLayers", "-Infinity can null the nodes instead of the bend points",
         graph([node(n, ports=[{"id": "p" + n, "width": 4, "height": 4,
                                "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}) for n in "ab"], [edge("e", "pa", "pb")]),
         {"layered.spacing.edgeNodeBetweenLayers": "-Infinity"},
         check=checked(lambda g: find(g, "a")["x"] is None and None not in bend_xs(g, "e"))),
    Case(L + "spacing.edgeEdgeBetweenLayers", "the edges of a compound node's north ports can be 25 apart for 25",
         north_ports_compound(25),
         check=checked(lambda g: steps(sorted(find(g, f"i{i}")["sections"][0]["startPoint"]["x"] for i in range(3)))
                       == [25, 25])),
    Case(L + "spacing.edgeEdgeBetweenLayers", "-Infinity: a fan of two loses the x of its targets", fan(2),
         {"layered.spacing.edgeEdgeBetweenLayers": "-Infinity"},
         check=checked(lambda g: find(g, "s")["x"] == 12 and find(g, "t0")["x"] is None
                       and find(g, "t1")["x"] is None)),
    Case(L + "spacing.nodeNodeBetweenLayers", "Infinity keeps the coordinates of a drawing of one layer",
         graph([node("a"), node("b")]), {"layered.spacing.nodeNodeBetweenLayers": "Infinity"},
         check=checked(lambda g: find(g, "a")["x"] == 12 and find(g, "b")["y"] is not None)),
    Case(L + "compaction.postCompaction.strategy", "it can make a drawing longer: 140 instead of 122",
         two_chains_and_loop(), {"layered.compaction.postCompaction.strategy": "LEFT"},
         check=checked(lambda g: g["width"] == 140 and lay_out(two_chains_and_loop())["width"] == 122)),
    Case(L + "compaction.postCompaction.strategy", "LEFT makes a triangle a hair taller: 55.04 instead of 55",
         graph([node("a", 40, 20), node("b", 80, 20), node("c", 20, 20)],
               [edge("ab", "a", "b"), edge("ac", "a", "c"), edge("bc", "b", "c")]),
         {"layered.compaction.postCompaction.strategy": "LEFT"},
         check=checked(lambda g: abs(g["height"] - 55.04) < 1e-9 and find(g, "a")["y"] > 12)),
    Case(L + "wrapping.validify.strategy",
         "SINGLE_EDGE counts an edge passing a layer, so a chain with a span is whole",
         chain_and_span(), {"layered.wrapping.strategy": "SINGLE_EDGE"},
         check=checked(lambda g: pieces(g) == 1)),
    Case(L + "wrapping.validify.strategy", "SINGLE_EDGE: an edge into a NORTH port of the one receiving node stops the cut",
         graph([node(f"n{i}") for i in range(2)]
               + [node("n2", ports=[{"id": "w", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}},
                                    {"id": "q", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                       layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})]
               + [node(f"n{i}") for i in range(3, 10)],
               [edge("a", "n0", "n1"), edge("bw", "n1", "w"), edge("bq", "n1", "q")]
               + [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(2, 9)]),
         {"direction": "RIGHT", "aspectRatio": 0.3, "layered.wrapping.strategy": "SINGLE_EDGE"},
         check=checked(lambda g: find(g, "n2")["x"] > find(g, "n1")["x"] and find(g, "n3")["x"] < find(g, "n2")["x"])),
    Case(L + "wrapping.validify.strategy", "MULTI_EDGE with GREEDY: a labelled edge passing a layer stops the cut",
         graph(chain(10)["children"], chain(10)["edges"]
               + [edge("long", "n1", "n3", labels=[{"id": "l", "text": "x", "width": 10, "height": 5}])]),
         {"direction": "RIGHT", "aspectRatio": 0.3, "layered.wrapping.strategy": "MULTI_EDGE",
          "layered.wrapping.multiEdge.improveCuts": False, "layered.wrapping.validify.strategy": "GREEDY"},
         check=checked(lambda g: find(g, "n2")["x"] > find(g, "n1")["x"] and find(g, "n4")["x"] < find(g, "n3")["x"])),
    *[Case(L + "wrapping.validify.strategy", f"{wrapping}: the edge {back[0]} -> {back[1]} points back and counts "
           f"from its end in the earlier layer, so the cut before n3 {'moves on' if moved else 'stays'}",
           graph(chain(12, 20, 20)["children"], chain(12, 20, 20)["edges"] + [edge("back", *back)]),
           {"direction": "RIGHT", "aspectRatio": 0.6, "layered.wrapping.strategy": wrapping,
            "layered.wrapping.multiEdge.improveCuts": False, "layered.wrapping.validify.strategy": "GREEDY"},
           check=checked(lambda g, moved=moved: find(g, "n3")["x"] > find(g, "n2")["x"] > find(g, "n4")["x"] if moved
                         else find(g, "n3")["x"] < find(g, "n2")["x"]))
      for wrapping, back, moved in (("SINGLE_EDGE", ("n3", "n1"), True), ("MULTI_EDGE", ("n3", "n1"), True),
                                    ("SINGLE_EDGE", ("n5", "n3"), False), ("MULTI_EDGE", ("n5", "n3"), False))],
    Case(L + "wrapping.validify.strategy", "MULTI_EDGE with GREEDY looks only at the edges ending in a layer",
         chain_and_span(), {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.validify.strategy": "GREEDY"},
         check=checked(lambda g: pieces(g) > 1)),
    *[Case(L + "wrapping.correctionFactor", f"with improveCuts {factor} gives {count} rows", chain_with_skips(),
           {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.correctionFactor": factor},
           check=checked(lambda g, count=count: pieces(g) == count))
      for factor, count in [(0.01, 3), (0.05, 10), (1, 4)]],
    Case(L + "wrapping.correctionFactor", "NaN still cuts under MSD freedom 2", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.correctionFactor": "NaN",
          "layered.wrapping.cutting.msd.freedom": 2}, check=checked(lambda g: pieces(g) == 2)),
    Case(L + "priority.direction", "with DEPTH_FIRST on the root only, an edge inside a compound node still reads it",
         two_cycle_inside(5),
         check=checked(lambda g: left_to_right(g, "ab") == "ab"
                       and left_to_right(lay_out(two_cycle_inside()), "ab") == "ba")),
    Case(L + "priority.direction", "the compound's own cycle breaker counts also for its children's edges listed on the root",
         two_cycle_inside(5, listed_on_root=True),
         check=checked(lambda g: left_to_right(g, "ab") == "ab"
                       and left_to_right(lay_out(two_cycle_inside(listed_on_root=True)), "ab") == "ba")),
    *[Case(L + "layerUnzipping.strategy", f"ALTERNATING {where} {effect} a nested node's layer under INCLUDE_CHILDREN",
           fan_in_compound(**inner), root,
           check=checked(lambda g, parts=parts: len({find(g, t)["x"] for t in "xyz"}) == parts))
      for where, effect, root, inner, parts in (
          ("on the root", "leaves whole", {"layered.layerUnzipping.strategy": "ALTERNATING"}, {}, 1),
          ("on the nested node", "splits", {}, {"layered.layerUnzipping.strategy": "ALTERNATING"}, 2))],
    Case(L + "layerUnzipping.strategy", "after an edge helper the dealing starts again, so a and c stay together",
         listed("abcd", [("b", "c"), ("a", "d"), ("b", "d"), ("c", "d")]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "c")["x"])),
    Case(L + "edgeLabels.sideSelection", "SMART_DOWN: three edges between the same nodes in a row take the other rule",
         three_spans(), {"layered.edgeLabels.sideSelection": "SMART_DOWN"},
         check=checked(lambda g: [label_side(g, f"l{i}", f"L{i}") for i in range(2)] == ["below", "below"])),
    Case(L + "edgeLabels.centerLabelPlacementStrategy",
         "DOWN: a WIDEST_LAYER label joins the layer of a label placed before",
         labelled_spans(), {"direction": "DOWN", "layered.edgeLabels.centerLabelPlacementStrategy": "WIDEST_LAYER"},
         check=checked(lambda g: find(g, "n3")["y"] <= find(g, "lb")["y"] < find(g, "n4")["y"])),
    Case(L + "considerModelOrder.noModelOrder",
         "BF_MODEL_ORDER lays out a node without model order in a component of its own",
         graph([node("a"), node("c"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
               [edge("e", "a", "c")]),
         {"layered.layering.strategy": "BF_MODEL_ORDER"}, check=checked(lambda g: find(g, "b")["x"] is not None)),
    Case(L + "considerModelOrder.strategy", "NODES_AND_EDGES: the targets of a node can keep their input order",
         listed("ebcafd", [("a", "d"), ("a", "c"), ("e", "f"), ("a", "b"), ("f", "d")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}, check=checked(above("b", "c"))),
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED: b (group 5), a (0), c (1) listed so stay b, a, c though group 1 comes before 5",
         graph([node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 5}),
                node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 0}),
                node("c", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 1})],
               separateConnectedComponents=False),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
          "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"},
         check=checked(lambda g: top_to_bottom(g, "abc") == "bac")),
    Case(L + "wrapping.multiEdge.improveWrappedEdges", "true can make the edges longer in total",
         wrapped_with_skips(),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.validify.strategy": "NO", "aspectRatio": 1.0,
          "layered.wrapping.correctionFactor": 2.0, "layered.wrapping.multiEdge.distancePenalty": 5.0},
         check=checked(lambda g: edge_length(g) > edge_length(lay_out(with_options(wrapped_with_skips(), {
             "layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.validify.strategy": "NO", "aspectRatio": 1.0,
             "layered.wrapping.correctionFactor": 2.0, "layered.wrapping.multiEdge.distancePenalty": 5.0,
             "layered.wrapping.multiEdge.improveWrappedEdges": False}))))),
    Case(L + "edgeLabels.sideSelection", "DIRECTION_UP puts the label of an edge out of a west port below it",
         graph([node("s", ports=[{"id": "ps", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("t")],
               [edge("e", "ps", "t", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])]),
         {"layered.edgeLabels.sideSelection": "DIRECTION_UP"},
         check=checked(lambda g: label_side(g, "l", "e") == "below")),
    Case(L + "edgeLabels.sideSelection", "SMART_DOWN: with port constraints a pair between two nodes can both go below",
         pair_with_fixed_side(), {"layered.edgeLabels.sideSelection": "SMART_DOWN"},
         check=checked(lambda g: [label_side(g, "l1", "e1"), label_side(g, "l4", "e4")] == ["below", "below"])),
    Case(L + "highDegreeNodes.treatment", "an edge to a LAST_SEPARATE node does not count towards the threshold",
         hub_with_separate_sink(), {"layered.highDegreeNodes.treatment": True}, same={}),
    Case(L + "highDegreeNodes.treatment", "an edge that leaves the parent node does not count towards the threshold",
         hub_with_outside_edge(),
         check=checked(lambda g: inner_places(g) == inner_places(lay_out(hub_with_outside_edge(treatment=False))))),
    Case(L + "highDegreeNodes.treatment", "a leaf with a labelled edge sits two layers before the node",
         hub_with_labelled_leaf(), {"layered.highDegreeNodes.treatment": True},
         check=checked(lambda g: x_ranks(g, ["l0", "l1", "h"]) == {"l0": 0, "l1": 1, "h": 2})),
    Case(L + "spacing.baseValue", "1e300 without edges gives huge coordinates, also under ORTHOGONAL",
         graph([node(f"n{i}") for i in range(3)]), {"layered.spacing.baseValue": 1e300},
         check=checked(lambda g: all(c["x"] is not None and c["y"] is not None for c in g["children"])
                       and max(c["y"] for c in g["children"]) >= 1e300)),
    Case(L + "edgeRouting.polyline.slopedEdgeZoneWidth", "a negative value can repeat a route's end points as bends",
         back_edge_pair(), {"layered.edgeRouting.polyline.slopedEdgeZoneWidth": -5},
         check=checked(lambda g: ends_repeated(g)
                       and not ends_repeated(lay_out(with_options(back_edge_pair(), {
                           "layered.edgeRouting.polyline.slopedEdgeZoneWidth": 0}))))),
    Case(L + "layering.nodePromotion.strategy", "MODEL_ORDER_LEFT_TO_RIGHT compares only the nodes of one component "
         "when components are laid out apart", listed("qrp", [("p", "q")]),
         {"layered.layering.strategy": "LONGEST_PATH", "layered.generatePositionAndLayerIds": True,
          "layered.layering.nodePromotion.strategy": "MODEL_ORDER_LEFT_TO_RIGHT"},
         check=checked(lambda g: (option_of("p", "layered.layering.layerId")(g),
                                  option_of("q", "layered.layering.layerId")(g)) == ("0", "1"))),
    Case(L + "crossingMinimization.semiInteractive", "INTERACTIVE orders nodes without x and y by their positions",
         graph([node("a", layoutOptions={PREFIX + "position": "(0, 100)"}),
                node("b", layoutOptions={PREFIX + "position": "(0, 0)"}), node("c")],
               [edge("e1", "a", "c"), edge("e2", "b", "c")]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE", "layered.crossingMinimization.semiInteractive": True},
         check=checked(lambda g: above("b", "a")(g) and above("a", "b")(lay_out(with_options(
             graph([node("a"), node("b"), node("c")], [edge("e1", "a", "c"), edge("e2", "b", "c")]),
             {"layered.crossingMinimization.strategy": "INTERACTIVE"}))))),
    *[Case(L + "crossingMinimization.semiInteractive", "INTERACTIVE reads the positions of nodes of different size "
           f"and place whose {point} meet", level_pair(b2_y, True),
           {"layered.crossingMinimization.strategy": "INTERACTIVE", "layered.interactiveReferencePoint": point},
           check=checked(lambda g, point=point, b2_y=b2_y: above("b2", "b1")(g) and above("b1", "b2")(lay_out(
               with_options(level_pair(b2_y, False), {"layered.crossingMinimization.strategy": "INTERACTIVE",
                                                     "layered.interactiveReferencePoint": point})))))
      for point, b2_y in [("CENTER", 40), ("TOP_LEFT", 50)]],
    Case(L + "crossingMinimization.semiInteractive", "INTERACTIVE: three level nodes need not follow their positions",
         graph([node("s")] + [node(n, layoutOptions={PREFIX + "position": f"(0,{y})"})
                              for n, y in (("x", 300), ("y", 200), ("z", 100))],
               [edge("e" + n, "s", n) for n in "xyz"]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE", "layered.crossingMinimization.semiInteractive": True},
         check=checked(lambda g: above("y", "x")(g) and above("x", "z")(g))),
    Case(L + "crossingMinimization.positionId", "a value on the top graph does not number a compound node's content",
         graph([node("c", children=[node("a"), node("b")], edges=[edge("e", "a", "b")]), node("d")],
               [edge("f", "d", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [option_of(i, "layered.crossingMinimization.positionId")(g) for i in "dab"]
                       == ["0", "-1", "-1"])),
    Case(L + "nodePlacement.strategy", "INTERACTIVE moves a node up to make room under LEFT with ROTATION",
         graph([node("a", x=0, y=100), node("b", x=0, y=105), node("c", x=0, y=300), node("t", x=-200, y=50)],
               [edge(f"e{s}", s, "t") for s in "abc"]),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION",
          "layered.nodePlacement.strategy": "INTERACTIVE", "layered.crossingMinimization.strategy": "INTERACTIVE"},
         check=checked(lambda g: find(g, "c")["y"] - find(g, "b")["y"] == 195
                       and find(g, "b")["y"] - find(g, "a")["y"] == 40)),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "under DOWN a node grows wider, not taller",
         graph([node("a", 36, 30), node("b", 30, 30), node("c", 40, 30), node("d", 24, 30)],
               [edge("e0", "c", "d"), edge("e1", "a", "b"), edge("e2", "a", "d")]),
         {"direction": "DOWN", "layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
          "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "NODE_SIZE"},
         check=checked(lambda g: find(g, "d")["width"] > 24 and find(g, "d")["height"] == 30)),
    Case(L + "edgeRouting.selfLoopDistribution", "under LEFT with ROTATION, NORTH puts the loops on the south side",
         self_loops(2, **{"layered.edgeRouting.selfLoopDistribution": "NORTH"}),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION"},
         check=checked(lambda g: loop_ends(g, "l0") == loop_ends(g, "l1") == ("SOUTH", "SOUTH"))),
    Case(L + "crossingMinimization.hierarchicalSweepiness", "under DOWN west and east ports do not count, north "
         "and south ones do", sweepiness_graph(-2), {"direction": "DOWN"},
         check=checked(lambda g: without_sweepiness(g) != without_sweepiness(lay_out(with_options(
             sweepiness_graph(2), {"direction": "DOWN"})))
             and sided_sweepiness(-2, "DOWN") == sided_sweepiness(2, "DOWN")
             and sided_sweepiness(-2, "RIGHT") != sided_sweepiness(2, "RIGHT"))),
    Case(L + "edgeRouting.selfLoopDistribution", "under DOWN a FIXED_SIDE node's loops run from south to north",
         self_loops(2, portConstraints="FIXED_SIDE"), {"direction": "DOWN"},
         check=checked(lambda g: loop_ends(g, "l0") == loop_ends(g, "l1") == ("SOUTH", "NORTH"))),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "at 0 a segment still moves to straighten an edge",
         graph([node("a"), node("b"), node("x", 30, 60), node("c")], [edge("e1", "a", "x"), edge("e2", "b", "c")],
               separateConnectedComponents=False),
         {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS",
          "layered.nodePlacement.linearSegments.deflectionDampening": 0},
         check=checked(lambda g: find(g, "b")["y"] == find(g, "c")["y"] == find(g, "a")["y"] + 80)),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "TWO_SIDED under INTERACTIVE crossing "
         "minimization aborts on a compound node holding one node",
         interactive_compound("ONE_SIDED"), {},
         check=checked(lambda g: aborts(interactive_compound("TWO_SIDED"), "free layer -1 is not one of the 0 layers"))),
    Case(L + "directionCongruency", "ROTATION arranges the components as READING_DIRECTION: a lone node can be on top",
         listed(["n0", "n1", "n2"], [("n0", "n2")]), {"direction": "LEFT", "layered.directionCongruency": "ROTATION"},
         check=checked(above("n1", "n0"))),
    Case(L + "feedbackEdges", "under DOWN a free port that more edges enter than leave goes north",
         graph([node("a", ports=[{"id": "pa", "width": 4, "height": 4}]), node("b"), node("c"), node("x")],
               [edge("e1", "pa", "b"), edge("e2", "b", "c"), edge("e3", "c", "pa"), edge("e4", "x", "pa")]),
         {"direction": "DOWN", "layered.feedbackEdges": True},
         check=checked(lambda g: find(g, "pa")["layoutOptions"][PREFIX + "port.side"] == "NORTH")),
    Case(L + "cycleBreaking.strategy", "under DOWN an edge into a node's only port on its east side stays forward",
         one_port_target("EAST"), {"direction": "DOWN"}, check=checked(above("a", "b"))),
    Case(L + "cycleBreaking.strategy", "under DOWN an edge into a node's only port on its south side is reversed",
         one_port_target("SOUTH"), {"direction": "DOWN"}, check=checked(above("b", "a"))),
    Case(L + "layering.minWidth.upperBoundOnWidth", "under DOWN it measures the nodes' widths, not their heights",
         graph([node(f"u{i}", 30, 20 if i < 3 else 60) for i in range(6)], separateConnectedComponents=False),
         {"direction": "DOWN", "layered.layering.strategy": "MIN_WIDTH",
          "layered.layering.minWidth.upperBoundOnWidth": 2, "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: sorted(collections.Counter(find(g, f"u{i}")["layoutOptions"][L + "layering.layerId"]
                                                            for i in range(6)).values()) == [2, 2, 2])),
    Case(L + "generatePositionAndLayerIds", "under DOWN with ROTATION places count from the right end of a layer",
         fan(2),
         {"direction": "DOWN", "layered.directionCongruency": "ROTATION", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: find(g, "t0")["x"] > find(g, "t1")["x"]
                       and [find(g, t)["layoutOptions"][L + "crossingMinimization.positionId"] for t in ("t0", "t1")]
                       == ["0", "1"])),
    Case(L + "cycleBreaking.strategy", "SCC_CONNECTIVITY counts the first node's edges from outside the component too",
         listed(["n0", "n1", "n2", "n4"], [("n1", "n4"), ("n4", "n2"), ("n2", "n1"), ("n0", "n1")]),
         {"layered.cycleBreaking.strategy": "SCC_CONNECTIVITY"},
         check=checked(lambda g: left_to_right(g, ["n1", "n2", "n4"]) == "n1n4n2"
                       and left_to_right(lay_out(with_options(listed(["n0", "n1", "n2", "n4"],
                                                                     [("n1", "n4"), ("n4", "n2"), ("n2", "n1")]),
                                                              {"layered.cycleBreaking.strategy": "SCC_CONNECTIVITY"})),
                                         ["n1", "n2", "n4"]) == "n2n1n4")),
    Case(L + "layering.strategy", "INTERACTIVE under DOWN: a label 400 high, taken from y 0, puts a into z's layer",
         graph([node("z", x=0, y=0), node("a", x=300, y=300), node("b", x=400, y=400)],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "l", "width": 10, "height": 400}])],
               separateConnectedComponents=False),
         {"direction": "DOWN", "layered.layering.strategy": "INTERACTIVE", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [find(g, i)["layoutOptions"][L + "layering.layerId"] for i in "zab"] == ["0", "0", "1"])),
    Case(L + "priority.direction", "2147483647 wraps around: the edge is reversed where 100 keeps it",
         wrapped_priority(2147483647),
         check=checked(lambda g: find(g, "n1")["x"] > find(g, "n2")["x"]
                       and n1_before_n2(lay_out(wrapped_priority(100))))),
    Case(L + "spacing.edgeNodeBetweenLayers", "-Infinity: an edge between two west ports nulls x under RIGHT, nothing under DOWN",
         west_looped(), {L + "spacing.edgeNodeBetweenLayers": "-Infinity"},
         check=checked(lambda g: [find(g, i)["x"] for i in "ab"] == [None, None] and None not in [
             find(lay_out(with_options(west_looped(), {"direction": "DOWN", L + "spacing.edgeNodeBetweenLayers": "-Infinity"})),
                  i)[k] for i in "ab" for k in "xy"])),
    *[Case(L + "layerUnzipping.resetOnLongEdges",
           f"under {d} a node after an edge helper is dealt back to the layer; false deals on",
           unzip_reset(reset, d), {"layered.layerUnzipping.strategy": "ALTERNATING"},
           check=checked(lambda g, d=d, reset=reset: (
               along(g, "a", d) == along(g, "c", d) != along(g, "b", d)
               and (abs(along(g, "a", d) - along(g, "s", d)) < abs(along(g, "b", d) - along(g, "s", d)))
               == (reset is None))))
      for d in ("RIGHT", "DOWN", "LEFT", "UP") for reset in (None, False)],
    *[Case(L + "layerUnzipping.resetOnLongEdges",
           f"under {d} an edge whose centre label sits in the layer does not start the dealing again",
           unzip_reset(None, d, labelled=True), {"layered.layerUnzipping.strategy": "ALTERNATING"},
           check=checked(lambda g, d=d: placed(g, "sabctl") == placed(lay_out(with_options(
               unzip_reset(False, d, labelled=True), {"layered.layerUnzipping.strategy": "ALTERNATING"})), "sabctl")))
      for d in ("RIGHT", "DOWN")],
    Case(L + "considerModelOrder.portModelOrder",
         "it orders ports that both receive or both send edges, not a receiving port against a sending one",
         sided_port_order("RIGHT"),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.considerModelOrder.portModelOrder": True,
          "layered.crossingMinimization.strategy": "NONE", "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: ports_from_top(g) == ["p2", "p3", "p0", "p1"])),
    Case(L + "considerModelOrder.strategy",
         "NODES_AND_EDGES: the helper of a centre label can put d, listed after c, above it",
         graph([node(n) for n in "aebcd"],
               [edge("e0", "b", "c"), edge("e1", "a", "d"),
                edge("e2", "a", "e", labels=[{"id": "l", "text": "l", "width": 40, "height": 10}])],
               separateConnectedComponents=False),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: find(g, "d")["y"] < find(g, "c")["y"])),
    Case(L + "considerModelOrder.strategy",
         "PREFER_EDGES: a node without incoming edges can leave c, fed by b, above d, fed by a above b",
         listed("abcxdt", [("c", "t"), ("x", "t"), ("b", "c"), ("a", "d")], separateConnectedComponents=False),
         {"layered.considerModelOrder.strategy": "PREFER_EDGES", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: find(g, "a")["y"] < find(g, "b")["y"]
                       and find(g, "c")["y"] < find(g, "x")["y"] < find(g, "d")["y"])),
    *[Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
           f"DFS_NODE_ORDER visits b's group -1 first only under ENFORCED (group order {order})",
           graph([node("s"), node("a"),
                  node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": -1})],
                 [edge("sa", "s", "a"), edge("sb", "s", "b"), edge("ab", "a", "b"), edge("ba", "b", "a")]),
           {"layered.cycleBreaking.strategy": "DFS_NODE_ORDER",
            "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": order},
           check=checked(lambda g, first=first: find(g, first)["x"] < find(g, "b" if first == "a" else "a")["x"]))
      for order, first in (("ONLY_WITHIN_GROUP", "a"), ("MODEL_ORDER", "a"), ("ENFORCED", "b"))],
    *[Case(L + "considerModelOrder.groupModelOrder.cbGroupOrderStrategy",
           f"ENFORCED puts a's group 1 after b in the cycle a <-> b {'under' if moves else 'not under'} {breaker}",
           graph([node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": 1}), node("b")],
                 [edge("ab", "a", "b"), edge("ba", "b", "a")], **{"layered.cycleBreaking.strategy": breaker}),
           {"layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
           **({"differs": {}} if moves else {"same": {}}))
      for breaker, moves in (("MODEL_ORDER", True), ("GREEDY_MODEL_ORDER", True), ("SCC_CONNECTIVITY", True),
                             ("GREEDY", False), ("DEPTH_FIRST", False), ("INTERACTIVE", False))],
    *[Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
           "MODEL_ORDER on the root leaves a nested node's children to the node's own value "
           f"(hierarchyHandling {handling})",
           graph([node("k", layoutOptions={L + "crossingMinimization.forceNodeModelOrder": True,
                                           PREFIX + "separateConnectedComponents": False},
                       children=[node(n, layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId":
                                                        i + 1}) for i, n in enumerate("abcd")]), node("z")],
                 randomSeed=1, hierarchyHandling=handling),
           {"layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "MODEL_ORDER"},
           check=checked(lambda g: top_to_bottom(find(g, "k"), "abcd") != "abcd"))
      for handling in ("INCLUDE_CHILDREN", "SEPARATE_CHILDREN")],
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "MODEL_ORDER set on a nested node keeps its children of different groups in input order",
         graph([node("k", layoutOptions={L + "crossingMinimization.forceNodeModelOrder": True,
                                         PREFIX + "separateConnectedComponents": False,
                                         L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "MODEL_ORDER"},
                     children=[node(n, layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId":
                                                      i + 1}) for i, n in enumerate("abcd")]), node("z")],
               randomSeed=1, hierarchyHandling="INCLUDE_CHILDREN"),
         check=checked(lambda g: top_to_bottom(find(g, "k"), "abcd") == "abcd")),
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED: an edge group outweighs five edges of input order between, not six",
         ports_by_edge_groups(5), check=checked(group_1_port_first_only_when_near)),
    Case(L + "compaction.postCompaction.constraints", "QUADRATIC can give the shorter drawing",
         compaction_pair(), {"layered.compaction.postCompaction.strategy": "LEFT",
                             "layered.compaction.postCompaction.constraints": "QUADRATIC"},
         check=checked(lambda g: g["width"] == 154 and lay_out(with_options(compaction_pair(), {
             "layered.compaction.postCompaction.strategy": "LEFT",
             "layered.compaction.postCompaction.constraints": "SCANLINE"}))["width"] == 184)),
    Case(L + "wrapping.additionalEdgeSpacing", "each of the 3 cuts of a chain of 20 widens the drawing by twice 20",
         chain(20), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": 20},
         check=checked(lambda g: g["height"] - lay_out(with_options(chain(20), {
             "layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": 0}))["height"]
                       == 120)),
    Case(L + "wrapping.additionalEdgeSpacing", "infinity nulls y of the later rows only under ORTHOGONAL",
         chain(20), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": "Infinity"},
         check=checked(lambda g: find(g, "n4")["y"] is not None and find(g, "n5")["y"] is None
                       and find(g, "n5")["x"] is not None)),
    Case(L + "wrapping.additionalEdgeSpacing", "infinity changes nothing where no cut is made", chain(5),
         {"aspectRatio": 100, "layered.wrapping.strategy": "SINGLE_EDGE",
          "layered.wrapping.additionalEdgeSpacing": "Infinity"},
         same={"aspectRatio": 100, "layered.wrapping.strategy": "SINGLE_EDGE"}),
    Case(L + "wrapping.additionalEdgeSpacing", "infinity under SPLINES nulls the first row too",
         chain(20), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": "Infinity",
                     "edgeRouting": "SPLINES"},
         check=checked(lambda g: find(g, "n0")["x"] is None)),
    Case(L + "wrapping.additionalEdgeSpacing", "infinity under POLYLINE laid out LEFT nulls x of the first row too",
         chain(20), {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": "Infinity",
                     "edgeRouting": "POLYLINE", "direction": "LEFT"},
         check=checked(lambda g: find(g, "n0")["x"] is None and find(g, "n0")["y"] is not None)),
    Case(L + "wrapping.additionalEdgeSpacing", "infinity under SPLINES can keep y of a node the cut pushes down",
         spline_wrapped(), {"layered.wrapping.additionalEdgeSpacing": "Infinity"},
         check=checked(lambda g: find(g, "n1")["x"] is None and find(g, "n1")["y"] is not None
                       and find(lay_out(with_options(spline_wrapped(), {
                           "layered.wrapping.additionalEdgeSpacing": 1000})), "n1")["y"] > 1000)),
    Case(L + "wrapping.cutting.strategy", "ARD splits 20 layers into rows of 7, 6 and 7", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.cutting.strategy": "ARD",
          "layered.wrapping.correctionFactor": 2},
         check=checked(lambda g: piece_lengths(g) == [7, 6, 7])),
    Case(L + "highDegreeNodes.threshold", "self loops do not count", hub_with_loops(14, 2),
         {"layered.highDegreeNodes.treatment": True}, same={}),
    *[Case(L + "highDegreeNodes.threshold", f"edges inside a hub's content do not count ({threshold}, {kind})",
           hub_with_content(), {"layered.highDegreeNodes.threshold": threshold},
           **{kind: {"layered.highDegreeNodes.threshold": 99}})
      for threshold, kind in ((5, "differs"), (6, "same"))],
    Case(L + "wrapping.correctionFactor", "0 cuts in RIGHT from MSD freedom 3 on", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.correctionFactor": 0,
          "layered.wrapping.cutting.msd.freedom": 3}, check=checked(lambda g: pieces(g) == 2)),
    Case(L + "wrapping.correctionFactor", "infinity in RIGHT never cuts, whatever the freedom", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.correctionFactor": "Infinity",
          "layered.wrapping.cutting.msd.freedom": 10}, same={}),
    *[Case(L + "wrapping.validify.strategy", f"{strategy} moves the cuts 3, 6, 9, 12 to {lengths}",
           chain_with_late_skip(),
           {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.cutting.strategy": "ARD",
            "layered.wrapping.correctionFactor": 0.3, "layered.wrapping.validify.strategy": strategy},
           check=checked(lambda g, lengths=lengths: piece_lengths(g, 15) == lengths))
      for strategy, lengths in [("NO", [3, 3, 3, 3, 3]), ("LOOK_BACK", [3, 3, 2, 3, 4]), ("GREEDY", [3, 3, 5, 3, 1])]],
    Case(L + "priority.straightness", "a nested level under INCLUDE_CHILDREN places by its own default, which reads it",
         nested_straightness(-3),
         check=checked(lambda g: find(g, "b")["y"] != find(lay_out(nested_straightness()), "b")["y"])),
    *[Case(L + "priority.straightness", f"{value!r} {verdict}",
           nested_straightness(value),
           check=checked(lambda g, read=read:
                         (find(g, "b")["y"] == find(lay_out(nested_straightness()), "b")["y"]) != read))
      for value, verdict, read in [("-3", "is read", True), (-2**31, "is read", True),
                                   (-2**31 - 1, "is ignored", False), (-3.0, "is ignored", False)]],
    *[Case(L + "priority.straightness", f"a nested level placing {inner} under INCLUDE_CHILDREN {verdict}, "
           "whatever the root places", nested_straightness(-3, inner, None),
           check=checked(lambda g, inner=inner, read=read:
                         (find(g, "b")["y"] == find(lay_out(nested_straightness(None, inner, None)), "b")["y"]) != read))
      for inner, verdict, read in [("SIMPLE", "ignores it", False), ("BRANDES_KOEPF", "reads it", True)]],
    Case(L + "wrapping.additionalEdgeSpacing", "1e308 nulls the later rows as infinity does", chain(20),
         {"layered.wrapping.strategy": "SINGLE_EDGE", "layered.wrapping.additionalEdgeSpacing": 1e308},
         check=checked(lambda g: find(g, "n4")["y"] is not None and find(g, "n5")["y"] is None)),
    Case(L + "edgeLabels.sideSelection", "ALWAYS_UP under DOWN puts the label right of its edge",
         graph([node("a"), node("b")],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])]),
         {"direction": "DOWN", "layered.edgeLabels.sideSelection": "ALWAYS_UP"},
         check=checked(lambda g: find(g, "l")["x"] >= find(g, "e")["sections"][0]["startPoint"]["x"])),
    *[Case(L + "edgeLabels.sideSelection", f"ALWAYS_UP under {direction} with {congruency} puts the label {side} its edge",
           graph([node("a"), node("b")],
                 [edge("e", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])]),
           {"direction": direction, "layered.directionCongruency": congruency,
            "layered.edgeLabels.sideSelection": "ALWAYS_UP"},
           check=checked(lambda g, side=side: side_at_start(g, "e", "DOWN") == {"right of": "above", "left of": "below"}[side]))
      for direction, congruency, side in (("DOWN", "ROTATION", "left of"), ("UP", "READING_DIRECTION", "right of"),
                                          ("UP", "ROTATION", "right of"))],
    Case(L + "wrapping.multiEdge.distancePenalty", "a negative value puts the cuts of a chain where 0 does", chain(20),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": -1},
         same={"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": 0}),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "under ENFORCED an id of 1000000000 wraps around and sorts before group 0",
         cycle_with_group(1000000000), {"layered.cycleBreaking.strategy": "MODEL_ORDER",
                                        "layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ENFORCED"},
         check=checked(lambda g: left_to_right(g, "abc") == "abc")),
    Case(L + "cycleBreaking.strategy", "MODEL_ORDER counts a FIRST node as coming before all others",
         graph([node("a"), node("b", layoutOptions=first_layer("FIRST"))], [edge("e", "a", "b")]),
         {"layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: find(g, "b")["x"] < find(g, "a")["x"])),
    Case(L + "cycleBreaking.strategy", "MODEL_ORDER counts a FIRST_SEPARATE node before a FIRST node listed earlier",
         graph([node("n", layoutOptions=first_layer("FIRST")), node("f", layoutOptions=first_layer("FIRST_SEPARATE")),
                node("z")], [edge("fn", "f", "n"), edge("nz", "n", "z")]),
         {"layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: find(g, "f")["x"] < find(g, "n")["x"])),
    Case(L + "cycleBreaking.strategy", "MODEL_ORDER counts a LAST_SEPARATE node after a LAST node listed later",
         graph([node("l", layoutOptions=first_layer("LAST_SEPARATE")), node("n", layoutOptions=first_layer("LAST")),
                node("z")], [edge("nl", "n", "l"), edge("zn", "z", "n")]),
         {"layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: find(g, "n")["x"] < find(g, "l")["x"])),
    Case(L + "portSortingStrategy", "PORT_DEGREE counts on an east port only the edges that leave it forwards",
         graph([side_ports(["EAST", "EAST"]), node("u0"), node("u1"), node("u2"), node("t")],
               [edge("in0", "u0", "x0"), edge("in1", "u1", "x0"), edge("in2", "u2", "x0"), edge("out", "x1", "t")]),
         {"layered.portSortingStrategy": "PORT_DEGREE", "layered.crossingMinimization.strategy": "NONE",
          "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: port_order("s")(g) == ["x1", "x0"])),
    Case(L + "generatePositionAndLayerIds", "a value on the top graph does not number a compound node's content",
         graph([{"id": "c", "children": [node("a"), node("b")], "edges": [edge("ie", "a", "b")]}, node("x")],
               [edge("e", "x", "c")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: option_of("a", "layered.layering.layerId")(g) == "-1"
                       and option_of("x", "layered.layering.layerId")(g) == "0")),
    Case(L + "layering.strategy", "BF_MODEL_ORDER fails on a lone node without model order when components are not apart",
         graph([node("a"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
               separateConnectedComponents=False),
         {"layered.layering.strategy": "BF_MODEL_ORDER"},
         error="The BF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "layering.minWidth.upperBoundOnWidth", "0 gives every node a layer of its own",
         listed([f"u{i}" for i in range(6)], [("u0", "u1"), ("u0", "u2"), ("u0", "u3")], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0},
         check=checked(lambda g: len({find(g, f"u{i}")["x"] for i in range(6)}) == 6)),
    Case(L + "layering.minWidth.upperLayerEstimationScalingFactor", "0 gives every node a layer of its own",
         listed([f"u{i}" for i in range(6)], [("u0", "u1"), ("u0", "u2"), ("u0", "u3")], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperLayerEstimationScalingFactor": 0},
         check=checked(lambda g: len({find(g, f"u{i}")["x"] for i in range(6)}) == 6)),
    Case(L + "layering.minWidth.upperBoundOnWidth", "at 0 a node joined only to a FIRST_SEPARATE node still shares "
         "the first layer",
         graph([node("c", layoutOptions={L + "layering.layerConstraint": "FIRST_SEPARATE"}), node("a"), node("m1"),
                node("m3"), node("m5")],
               [edge("e1", "a", "m1"), edge("e2", "c", "m1"), edge("e3", "c", "m3"), edge("e5", "m1", "m5")],
               separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "m3")["x"] != find(g, "m1")["x"])),
    Case(L + "feedbackEdges", "a self loop does not count: a port left by one edge and entered by a loop goes east",
         graph([node("a", ports=[{"id": "p", "width": 4, "height": 4}, {"id": "q", "width": 4, "height": 4}]),
                node("b")], [edge("e", "p", "b"), edge("l", "q", "p")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: option_of("p", "port.side")(g) == "EAST")),
    Case(L + "layering.minWidth.upperBoundOnWidth", "the tall node that reaches the bound stays in the layer",
         graph([node("a"), node("b", 30, 100), node("c"), node("d")], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 1},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "b")["x"])),
    Case(L + "layering.minWidth.upperBoundOnWidth", "a value on the root does not reach a compound node's content",
         graph([{"id": "p", "layoutOptions": {L + "layering.strategy": "MIN_WIDTH",
                                              PREFIX + "separateConnectedComponents": False},
                 "children": [node(f"n{i}") for i in range(4)], "edges": [edge("e", "n0", "n1")]}, node("q")],
               hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0},
         check=checked(lambda g: len({find(g, f"n{i}")["x"] for i in range(4)}) == 2)),
    Case(L + "layering.minWidth.upperBoundOnWidth", "any bound acts as 0 on nodes given no size",
         graph([{"id": f"n{i}"} for i in range(6)], [edge("e1", "n0", "n1"), edge("e2", "n0", "n2")],
               separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 100},
         same={"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0}),
    Case(L + "layering.minWidth.upperBoundOnWidth", "the given height counts, not the one nodeSize gives later",
         graph([node("a"), node("b", layoutOptions={PREFIX + "nodeSize.constraints": "MINIMUM_SIZE",
                                                    PREFIX + "nodeSize.minimum": "(30,100)"}),
                node("c"), node("d")], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 1},
         check=checked(lambda g: find(g, "a")["x"] != find(g, "b")["x"])),
    *[Case(L + "layering.minWidth.upperBoundOnWidth",
           f"under {handling}{' with ' + own + ' on the node' if own else ''} a compound node given 30x20"
           f" that its content makes larger counts with {counted}",
           graph([node(f"n{i}") for i in range(4)]
                 + [{"id": "p", "width": 30, "height": 20,
                     "layoutOptions": {PREFIX + "direction": "DOWN",
                                       **({PREFIX + "hierarchyHandling": own} if own else {})},
                     "children": [node(f"c{i}") for i in range(5)],
                     "edges": [edge(f"ce{i}", f"c{i}", f"c{i + 1}") for i in range(4)]}],
                 separateConnectedComponents=False, hierarchyHandling=handling),
           {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 1},
           check=checked(lambda g, shared=shared: (find(g, "n0")["x"] == find(g, "n1")["x"]) == shared))
      for handling, own, counted, shared in (("SEPARATE_CHILDREN", "", "its laid-out size", True),
                                             ("INCLUDE_CHILDREN", "", "its given size", False),
                                             ("INCLUDE_CHILDREN", "SEPARATE_CHILDREN", "its laid-out size", True))],
    Case(L + "layering.minWidth.upperLayerEstimationScalingFactor",
         "1: eight edges into t reach the bound of 4 node heights, so t's layer closes",
         graph([node("t"), node("u1"), node("u2")] + [node(f"s{i}") for i in range(8)],
               [edge(f"e{i}", f"s{i}", "t") for i in range(8)], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperLayerEstimationScalingFactor": 1},
         check=checked(lambda g: find(g, "t")["x"] != find(g, "u1")["x"])),
    Case(L + "layering.minWidth.upperLayerEstimationScalingFactor",
         "-1 keeps the narrower of the layerings of 1 and 2: at most seven nodes in a layer where 1 puts eight",
         graph([node("t"), node("u1"), node("u2")] + [node(f"s{i}") for i in range(8)],
               [edge(f"e{i}", f"s{i}", "t") for i in range(8)], separateConnectedComponents=False),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperLayerEstimationScalingFactor": -1},
         check=checked(lambda g: max(collections.Counter(c["x"] for c in g["children"]).values()) == 7)),
    Case(L + "layering.layerId", "a layer of a label helper and a long edge's helper is not counted",
         graph([node("a"), node("b"), node("c")],
               [edge("ab", "a", "b", labels=[{"id": "l", "text": "l", "width": 20, "height": 10}]),
                edge("bc", "b", "c"), edge("ac", "a", "c")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [option_of(n, "layered.layering.layerId")(g) for n in "abc"] == ["0", "1", "2"])),
    Case(L + "layering.layerId", "the SCC cycle breakers add 1 for each reversed edge leaving the node",
         listed("abcd", [("b", "a"), ("a", "b"), ("c", "a"), ("a", "c"), ("d", "a"), ("a", "d")]),
         {"layered.cycleBreaking.strategy": "SCC_CONNECTIVITY"},
         check=checked(lambda g: option_of("a", "layered.layering.layerId")(g) == "2")),
    Case(L + "layering.layerId", "a comment box beside its node keeps the value it came with",
         *comment_box_keeping("layering.layerId", 3, "b")),
    Case(L + "feedbackEdges", "a free port used only by self loops need not take the backward side",
         graph([node("a", 40, 40, ports=[{"id": "p", "width": 4, "height": 4}, {"id": "q", "width": 4, "height": 4}]),
                node("b")], [edge("l", "p", "q"), edge("e", "a", "b")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: option_of("p", "port.side")(g) != "WEST")),
    Case(L + "cycleBreaking.strategy", "under INTERACTIVE layering the edge into a node's only east port is not turned first",
         graph([node("a", x=0, y=0),
                node("b", x=100, y=0, ports=[{"id": "bp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})], [edge("e", "a", "bp")]),
         {"layered.layering.strategy": "INTERACTIVE", "layered.cycleBreaking.strategy": "DEPTH_FIRST"},
         check=checked(lambda g: find(g, "a")["x"] < find(g, "b")["x"])),
    Case(L + "layering.coffmanGraham.layerBound", "node promotion afterwards can fill a layer beyond the bound",
         listed(["v0", "v1", "v2", "v3"], [("v0", "v2"), ("v1", "v2"), ("v3", "v2")], separateConnectedComponents=False),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 2,
          "layered.layering.nodePromotion.strategy": "NO_BOUNDARY"},
         check=checked(lambda g: find(g, "v0")["x"] == find(g, "v1")["x"] == find(g, "v3")["x"])),
    Case(L + "layering.coffmanGraham.layerBound", "high-degree treatment afterwards can fill a layer beyond the bound",
         graph([node("s"), node("h")] + [node(f"t{i}") for i in range(17)],
               [edge("sh", "s", "h")] + [edge(f"e{i}", "h", f"t{i}") for i in range(17)]),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 3,
          "layered.highDegreeNodes.treatment": True},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(17)}) == 1)),
    *[Case(L + "edgeRouting.selfLoopOrdering", "moves the port of a loop that carries only the loop, not its other port that carries another edge",
           loop_beside_edge("STACKED"),
           check=checked(lambda g, loop_beside_edge=loop_beside_edge: (
               find(g, "q5")["x"] == find(lay_out(loop_beside_edge("REVERSE_STACKED")), "q5")["x"]
               and find(g, "q4")["x"] != find(lay_out(loop_beside_edge("REVERSE_STACKED")), "q4")["x"])))
      for loop_beside_edge in [lambda ordering: graph(
          [node("a"), node("n", 60, 40, ports=[{"id": f"q{i}", "width": 4, "height": 4,
                                                "layoutOptions": {PREFIX + "port.side": "NORTH"}} for i in range(6)],
                           layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                          L + "edgeRouting.selfLoopOrdering": ordering}), node("b")],
          [edge("x", "a", "n"), edge("y", "n", "b"), edge("z", "a", "q5"),
           edge("l0", "q0", "q1"), edge("l1", "q2", "q3"), edge("l2", "q4", "q5")])]],
    Case(L + "crossingMinimization.strategy", "INTERACTIVE orders by the centres the nodes bring in",
         graph([node("a"), node("b1", 30, 100, x=0, y=0), node("b2", 30, 20, x=0, y=10)],
               [edge("e1", "a", "b1"), edge("e2", "a", "b2")]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE"}, check=checked(above("b2", "b1"))),
    *[Case(L + "crossingMinimization.strategy", f"INTERACTIVE counts a node without coordinates as at 0 ({case})",
           graph([node("a"), node("b", x=0, y=y), node("c")], [edge("e1", "a", "b"), edge("e2", "a", "c")]),
           {"layered.crossingMinimization.strategy": "INTERACTIVE"}, check=checked(above(*order)))
      for case, y, order in (("b given above", -12, ("b", "c")), ("b given below", 12, ("c", "b")))],
    Case(L + "compaction.postCompaction.constraints", "under POLYLINE routing QUADRATIC gives the SCANLINE drawing",
         compaction_pair(), {"layered.compaction.postCompaction.strategy": "LEFT", "edgeRouting": "POLYLINE",
                             "layered.compaction.postCompaction.constraints": "QUADRATIC"},
         same={"layered.compaction.postCompaction.strategy": "LEFT", "edgeRouting": "POLYLINE"}),
    Case(L + "priority.shortness", "-3 and 1 weigh as no weight; 2 already pulls x next to a",
         shortness_fork(2),
         check=checked(lambda g: find(g, "x")["x"] == find(g, "b")["x"]
                       and all(find(lay_out(shortness_fork(w)), "x")["x"] == find(g, "c")["x"] for w in (None, -3, 1)))),
    *[Case(L + "priority.shortness", "balancing moves p off its weighted edge p -> z, which ends longer than unweighted",
           spanned(5), check=checked(lambda g: find(g, "p")["x"] == find(g, "v")["x"]
                                     and find(lay_out(spanned(None)), "p")["x"] == find(g, "w")["x"]))
      for spanned in [lambda weight: graph(
          [node(i) for i in "uvwzp"],
          [edge("uv", "u", "v"), edge("vw", "v", "w"), edge("wz", "w", "z"), edge("up", "u", "p"),
           edge("pz", "p", "z", **({"layoutOptions": {L + "priority.shortness": weight}} if weight else {}))])]],
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "ONE_SIDED under NONE crossing minimization "
         "aborts on a compound node holding one node, with edges to and from a sibling",
         graph([node("a"), {"id": "c", "children": [node("x")],
                            "layoutOptions": {L + "crossingMinimization.strategy": "NONE"}}],
               [edge("e1", "a", "c"), edge("e2", "c", "a")], hierarchyHandling="INCLUDE_CHILDREN",
               **{"layered.crossingMinimization.strategy": "NONE"}), {},
         check=checked(lambda g: aborts(with_options(g, {"layered.crossingMinimization.greedySwitchHierarchical.type":
                                                         "ONE_SIDED"}), "nested LGraphId(1) has no layers"))),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "PORT_POSITION leaves ports whose spacing does not fit",
         graph([node(f"s{i}") for i in range(3)]
               + [node("n", 30, 15, ports=[{"id": f"p{i}", "width": 4, "height": 4,
                                            "layoutOptions": {PREFIX + "port.side": "WEST"}} for i in range(3)])],
               [edge(f"e{i}", f"s{i}", f"p{i}") for i in range(3)], portConstraints="FIXED_ORDER"),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
          "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "PORT_POSITION"},
         same={"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}),
    Case(L + "edgeRouting.selfLoopOrdering", "STACKED puts outside the loop whose ports are listed later",
         graph([node("a"), node("n", 60, 40, ports=[{"id": q, "width": 4, "height": 4} for q in ("q2", "q3", "q0", "q1")],
                                layoutOptions={L + "edgeRouting.selfLoopOrdering": "STACKED"}), node("b")],
               [edge("x", "a", "n"), edge("y", "n", "b"), edge("l0", "q0", "q1"), edge("l1", "q2", "q3")]),
         check=checked(lambda g: min(p["y"] for p in find(g, "l0")["sections"][0]["bendPoints"])
                       < min(p["y"] for p in find(g, "l1")["sections"][0]["bendPoints"]))),
    *[Case(L + "edgeRouting.selfLoopOrdering", "SEQUENCED moves an unlabelled loop it does not arrange, "
           "its ports staying put", mixed_loops("SEQUENCED"),
           check=checked(lambda g, mixed_loops=mixed_loops: (
               [find(g, q)["y"] for q in ("q4", "q5")] == [find(lay_out(mixed_loops("STACKED")), q)["y"] for q in ("q4", "q5")]
               and find(g, "l2")["sections"] != find(lay_out(mixed_loops("STACKED")), "l2")["sections"])))
      for mixed_loops in [lambda ordering: graph(
          [node("a"), node("n", 60, 40, ports=[{"id": q, "width": 4, "height": 4} for q in ("q0", "q1", "q2", "q3", "q4", "q5")],
                           layoutOptions={L + "edgeRouting.selfLoopOrdering": ordering}), node("b")],
          [edge("x", "a", "n"), edge("y", "n", "b"), edge("z", "a", "q5"),
           edge("l0", "q0", "q1"), edge("l1", "q2", "q3"), edge("l2", "q4", "q5")])]],
    Case(L + "crossingMinimization.positionId", "under LEFT with ROTATION places count from the bottom of a layer",
         fan(2),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: sorted(("t0", "t1"), key=lambda t: -find(g, t)["y"])
                       == sorted(("t0", "t1"), key=lambda t: find(g, t)["layoutOptions"][L + "crossingMinimization.positionId"]))),
    *[Case(L + "nodePlacement.networkSimplex.nodeFlexibility", "NODE_SIZE on a FIXED_POS node still changes the placement",
           fixed_pos_chain("NODE_SIZE"), {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
           check=checked(lambda g, other=fixed_pos_chain("NONE"): find(g, "v1")["height"] == 40 and find(g, "v3")["y"] != find(
               lay_out(with_options(other, {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"})), "v3")["y"]))
      for fixed_pos_chain in [lambda flex: graph(
          [node("v0", 30, 60), node("v2", 30, 40), node("v3"),
           node("v1", 30, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_POS",
                                             L + "nodePlacement.networkSimplex.nodeFlexibility": flex})],
          [edge("e0", "v0", "v1"), edge("e1", "v1", "v2"), edge("e2", "v2", "v3"), edge("e3", "v0", "v3")])]],
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "TWO_SIDED with a model order aborts under the "
         "default crossing minimization",
         graph([node("a"), {"id": "c", "children": [node("c0"), node("c1")], "edges": [edge("e0", "c0", "c1")]}],
               [edge("e1", "a", "c")], hierarchyHandling="INCLUDE_CHILDREN",
               **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}), {},
         check=checked(lambda g: aborts(with_options(g, {"layered.crossingMinimization.greedySwitchHierarchical.type":
                                                         "TWO_SIDED"}), "free layer 0 is not one of the 0 layers"))),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "TWO_SIDED with a model order can also abort "
         "with another message under the default crossing minimization",
         graph([node("a"), {"id": "c", "children": [node("x")]}], [edge("e1", "c", "a"), edge("e2", "a", "c")],
               hierarchyHandling="INCLUDE_CHILDREN", **{"layered.considerModelOrder.strategy": "NODES_AND_EDGES"}), {},
         check=checked(lambda g: aborts(with_options(g, {"layered.crossingMinimization.greedySwitchHierarchical.type":
                                                         "TWO_SIDED"}), "nested LGraphId(1) has no layers"))),
    *[Case(L + "crossingMinimization.greedySwitchHierarchical.type", f"TWO_SIDED with a thoroughness of {value} aborts "
           "under the default crossing minimization",
           graph([node("a"), {"id": "c", "children": [node("c0"), node("c1")], "edges": [edge("e0", "c0", "c1")]}],
                 [edge("e1", "a", "c")], hierarchyHandling="INCLUDE_CHILDREN", **{"layered.thoroughness": value}), {},
           check=checked(lambda g: aborts(with_options(g, {"layered.crossingMinimization.greedySwitchHierarchical.type":
                                                           "TWO_SIDED"}), "free layer 0 is not one of the 0 layers")))
      for value in (0, -1)],
    Case(L + "crossingMinimization.greedySwitchHierarchical.type", "ONE_SIDED with a thoroughness of 0 can abort "
         "under the default crossing minimization",
         graph([node("a"), {"id": "c", "children": [node("x")]}], [edge("e1", "c", "a"), edge("e2", "a", "c")],
               hierarchyHandling="INCLUDE_CHILDREN", **{"layered.thoroughness": 0}), {},
         check=checked(lambda g: aborts(with_options(g, {"layered.crossingMinimization.greedySwitchHierarchical.type":
                                                         "ONE_SIDED"}), "nested LGraphId(1) has no layers"))),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredTargetId",
         "not applied to a component whose first node the preferred source id already makes its source",
         graph([node(k, layoutOptions={L + "considerModelOrder.groupModelOrder.cycleBreakingId": group})
                for k, group in (("a", 1), ("b", 0), ("c", 2))],
               [edge("ac", "a", "c"), edge("cb", "c", "b"), edge("ba", "b", "a")],
               **{"layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
                  "layered.considerModelOrder.groupModelOrder.cbPreferredTargetId": 2}),
         {"layered.considerModelOrder.groupModelOrder.cbPreferredSourceId": 1},
         check=checked(lambda g: find(g, "c")["x"] < find(g, "b")["x"] and find(g, "a")["x"] < find(g, "c")["x"])),
    *[Case(L + "considerModelOrder.groupModelOrder.cbPreferredTargetId",
           f"the node last in the order followed ({order}, {strategy}), carrying the id, becomes a sink: d -> b runs "
           f"backwards", scc_with_last(order, **{"layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy":
                                                  strategy}),
           {"layered.considerModelOrder.groupModelOrder.cbPreferredTargetId": 5},
           check=checked(lambda g: find(g, "d")["x"] > find(g, "b")["x"]
                         and find(lay_out(scc_with_last()), "d")["x"] < find(lay_out(scc_with_last()), "b")["x"]))
      for order, strategy in (("abcd", "ONLY_WITHIN_GROUP"), ("dabc", "ENFORCED"))],
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredTargetId",
         "a node that is not last in input order is not made a sink without ENFORCED groups",
         scc_with_last("dabc"), {"layered.considerModelOrder.groupModelOrder.cbPreferredTargetId": 5},
         same={}),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredTargetId",
         "ports on fixed sides can keep the last node, carrying the id, from becoming the sink",
         fixed_side_cycle(), {"direction": "LEFT", "layered.cycleBreaking.strategy": "SCC_NODE_TYPE",
                              "layered.considerModelOrder.groupModelOrder.cbPreferredTargetId": 0},
         check=checked(lambda g: find(g, "n5")["x"] > find(g, "n1")["x"])),
    Case(L + "considerModelOrder.groupModelOrder.cbPreferredTargetId", "a value on the root does not reach a "
         "compound node's content under INCLUDE_CHILDREN",
         graph([{"id": "p", "layoutOptions": scc_with_last()["layoutOptions"], "children": scc_with_last()["children"],
                 "edges": scc_with_last()["edges"]}], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.considerModelOrder.groupModelOrder.cbPreferredTargetId": 5},
         check=checked(lambda g: find(g, "d")["x"] < find(g, "b")["x"])),
    Case(L + "considerModelOrder.groupModelOrder.componentGroupId",
         "ids on the nodes and an edge of two components lay out as unset ones",
         graph([node(k, layoutOptions={L + "considerModelOrder.groupModelOrder.componentGroupId": i})
                for i, k in enumerate("abcd")],
               [edge("ab", "a", "b", layoutOptions={L + "considerModelOrder.groupModelOrder.componentGroupId": 7}),
                edge("cd", "c", "d")]),
         check=checked(lambda g: placed(g, "abcd") == placed(lay_out(graph([node(k) for k in "abcd"], [
             edge("ab", "a", "b"), edge("cd", "c", "d")])), "abcd"))),
    Case(L + "layering.strategy", "LONGEST_PATH: a sink whose edge is reversed first at its backward port leaves the "
         "last layer",
         graph([node("s"), node("a", layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                                ports=[{"id": "ap", "width": 4, "height": 4,
                                        "layoutOptions": {PREFIX + "port.side": "EAST"}}]), node("b"), node("c")],
               [edge("sa", "s", "ap"), edge("sb", "s", "b"), edge("bc", "b", "c")]),
         {"layered.layering.strategy": "LONGEST_PATH", "layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: [find(g, n)["layoutOptions"][L + "layering.layerId"] for n in "ac"] == ["0", "3"])),
    Case(L + "unnecessaryBendpoints", "on the top graph under INCLUDE_CHILDREN it bends a compound's edge at a border",
         graph([{"id": "C", "children": [node("p"), {"id": "D", "children": [node("x")]}],
                 "edges": [edge("px", "p", "x")]}], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.unnecessaryBendpoints": True},
         check=checked(lambda g: len(find(g, "px")["sections"][0].get("bendPoints", [])) == 1)),
    Case(L + "feedbackEdges", "a port entered by an edge reversed first at a backward port counts it as leaving",
         graph([node("a", 50, 20, ports=[{"id": "ap", "width": 5, "height": 5}]),
                node("b", layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "bp", "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": "WEST"}}])],
               [edge("e", "bp", "ap")]),
         {"layered.feedbackEdges": True},
         check=checked(lambda g: find(g, "ap")["layoutOptions"][PREFIX + "port.side"] == "EAST")),
    Case(L + "mergeEdges", "under INCLUDE_CHILDREN edges leaving a nested compound node follow the level holding "
         "both ends, not the top graph",
         graph([{"id": "d", "children": [{"id": "c", "children": [node("a", 30, 60)]}, node("x"), node("y")],
                 "edges": [edge("e1", "a", "x"), edge("e2", "a", "y")]}], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.mergeEdges": True, "edgeRouting": "POLYLINE"}, check=checked(lambda g: not same_start(g, "e1", "e2"))),
    Case(L + "mergeEdges", "under INCLUDE_CHILDREN edges from a compound node into its own content follow its own value",
         graph([{"id": "c", "children": [node("a"), node("b")], "layoutOptions": {L + "mergeEdges": True}}],
               [edge("e1", "c", "a"), edge("e2", "c", "b")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.mergeEdges": False, "edgeRouting": "POLYLINE"}, check=checked(lambda g: same_start(g, "e1", "e2"))),
    Case(L + "mergeEdges", "under INCLUDE_CHILDREN edges from a compound node's content to it follow its parent level",
         graph([{"id": "c", "children": [node("a"), node("b")], "layoutOptions": {L + "mergeEdges": False}}],
               [edge("e1", "a", "c"), edge("e2", "b", "c")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.mergeEdges": True, "edgeRouting": "POLYLINE"},
         check=checked(lambda g: find(g, "e1")["sections"][0]["endPoint"] == find(g, "e2")["sections"][0]["endPoint"])),
    Case(L + "layerUnzipping.minimizeEdgeLength", "a layer of nodes 20 high pays when it holds center edge labels",
         graph([node(k, layoutOptions={L + "layerUnzipping.minimizeEdgeLength": True}) for k in "abc"],
               [edge("e1", "a", "b", labels=[{"id": "l1", "text": "x", "width": 10, "height": 10}]),
                edge("e2", "a", "b"), edge("e3", "a", "c", labels=[{"id": "l3", "text": "x", "width": 10, "height": 10}])]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"}, differs={}),
    Case(L + "layerUnzipping.minimizeEdgeLength", "under INCLUDE_CHILDREN a nested layer of nodes 20 high stays "
         "whole, the root's spacings not read",
         graph([{"id": "c", "layoutOptions": {L + "layerUnzipping.strategy": "ALTERNATING"},
                 "children": [node("s")] + [node(f"t{i}", layoutOptions={L + "layerUnzipping.minimizeEdgeLength": True})
                                            for i in range(6)],
                 "edges": [edge(f"e{i}", "s", f"t{i}") for i in range(6)]}],
               hierarchyHandling="INCLUDE_CHILDREN", **{f"layered.spacing.{k}BetweenLayers": 1
                                                       for k in ("nodeNode", "edgeNode", "edgeEdge")}),
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(6)}) == 1)),
    Case(L + "edgeLabels.sideSelection", "a self loop's label is put the same under ALWAYS_UP and ALWAYS_DOWN",
         graph([node("a"), node("b")],
               [edge("loop", "a", "a", labels=[{"id": "ll", "text": "x", "width": 20, "height": 10}]),
                edge("e", "a", "b")]),
         {"layered.edgeLabels.sideSelection": "ALWAYS_UP"}, same={"layered.edgeLabels.sideSelection": "ALWAYS_DOWN"}),
    Case(L + "edgeLabels.centerLabelPlacementStrategy", "CENTER_LAYER takes the second of two passed layers when "
         "its node is wide",
         graph([node("a0"), node("a1", 20), node("a2", 100), node("a3")],
               [edge("c0", "a0", "a1"), edge("c1", "a1", "a2"), edge("c2", "a2", "a3"),
                edge("long", "a0", "a3", labels=[{"id": "lab", "text": "x", "width": 10, "height": 10}])]),
         {"layered.edgeLabels.centerLabelPlacementStrategy": "CENTER_LAYER"},
         check=checked(lambda g: find(g, "a2")["x"] <= find(g, "lab")["x"] + 5 <= find(g, "a2")["x"] + 100)),
    Case(L + "compaction.connectedComponents", "true on the root does not reach a nested level of two components",
         graph([{"id": "c", "children": [node("x"), node("y")]}]),
         {"layered.compaction.connectedComponents": True}, same={}),
    Case(L + "considerModelOrder.noModelOrder", "under INCLUDE_CHILDREN a node of its own component still fails "
         "BF_MODEL_ORDER layering",
         graph([node("a"), node("b", layoutOptions={L + "considerModelOrder.noModelOrder": True})]),
         {"hierarchyHandling": "INCLUDE_CHILDREN", "layered.layering.strategy": "BF_MODEL_ORDER"},
         error="The BF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "edgeRouting.selfLoopDistribution", "under UP, NORTH puts the loops on the west side",
         self_loops(2, **{"layered.edgeRouting.selfLoopDistribution": "NORTH"}), {"direction": "UP"},
         check=checked(lambda g: loop_ends(g, "l0") == loop_ends(g, "l1") == ("WEST", "WEST"))),
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "-Infinity can null coordinates",
         graph([node("n1", 30, 40, ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER"}), node("n2", 50, 20), node("n3", 10, 40)],
               [edge("a", "p", "n3"), edge("b", "n2", "p"), edge("c", "n1", "n2")]),
         {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": "-Infinity"},
         check=checked(lambda g: find(g, "n3")["x"] is None)),
    Case(L + "spacing.baseValue", "NaN leaves the self-loop of a single node undefined",
         graph([node("n")], [edge("l", "n", "n")]), {"layered.spacing.baseValue": "NaN"},
         check=checked(lambda g: find(g, "l")["sections"][0]["bendPoints"][0]["x"] is None)),
    Case(L + "crossingMinimization.forceNodeModelOrder", "a south port's edge helper can put a node before one "
         "listed earlier, greedy switching off",
         graph([node("top", 30, 10), node("c", 50, 20), node("a", 50, 40),
                node("b", 30, 40, ports=[{"id": "p", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "SOUTH"}}],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})],
               [edge("e", "p", "c")], separateConnectedComponents=False),
         {"layered.crossingMinimization.forceNodeModelOrder": True, "layered.crossingMinimization.greedySwitch.type": "OFF"},
         check=checked(lambda g: find(g, "b")["y"] < find(g, "a")["y"])),
    *[Case(L + "layering.coffmanGraham.layerBound", "a bound of 2 or less on a nested node under INCLUDE_CHILDREN can abort",
           bounded(3), check=checked(lambda g, bounded=bounded: all(aborts(bounded(b), "has an empty end layer")
                                                                      for b in (2, 0))))
      for bounded in [lambda bound: graph(
          [{"id": "o", "width": 10, "height": 20, "children": [
              {"id": "c", "width": 30, "height": 20, "ports": [{"id": "cp", "width": 4, "height": 4}],
               "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", L + "layering.strategy": "COFFMAN_GRAHAM",
                                 L + "layering.coffmanGraham.layerBound": bound},
               "children": [node("a", 80, 20), node("b", 30, 10), node("d", 80, 10)]}]},
           node("t", ports=[{"id": "tp", "width": 4, "height": 4}])],
          [edge("x", "a", "tp")], hierarchyHandling="INCLUDE_CHILDREN", direction="UP")]],
    Case(L + "layering.coffmanGraham.layerBound", "nodes constrained to the first layer join it beyond the bound",
         graph([node("a"), node("b"), node("c", layoutOptions={L + "layering.layerConstraint": "FIRST"}),
                node("d", layoutOptions={L + "layering.layerConstraint": "FIRST"})],
               [edge("e", "a", "b")], separateConnectedComponents=False),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1},
         check=checked(lambda g: find(g, "a")["x"] == find(g, "c")["x"] == find(g, "d")["x"])),
    Case(L + "layering.coffmanGraham.layerBound", "a node whose only edge leads to a LAST_SEPARATE node joins the "
         "last layer beyond the bound, unless that edge has a centre label",
         last_separate_neighbours(False),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1},
         check=checked(lambda g: find(g, "m1")["x"] == find(g, "m3")["x"] and len({find(
             lay_out(last_separate_neighbours(True)), i)["x"] for i in ("m1", "m3", "m4")}) == 3)),
    Case(L + "layering.coffmanGraham.layerBound", "inside a compound node, a node fed only from its east port joins "
         "the last layer beyond the bound",
         graph([node("a"), {"id": "c", "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE",
                                                          L + "layering.strategy": "COFFMAN_GRAHAM",
                                                          L + "layering.coffmanGraham.layerBound": 1},
                            "ports": [{"id": "cp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                            "children": [node("x1"), node("x2"), node("x3")],
                            "edges": [edge("i1", "cp", "x1"), edge("i2", "cp", "x2"), edge("i3", "x2", "x3")]}],
               [edge("ac", "a", "cp")]),
         check=checked(lambda g: find(g, "x1")["x"] == find(g, "x3")["x"] != find(g, "x2")["x"])),
    *[Case(L + "edgeRouting.selfLoopOrdering", "under FIXED_ORDER STACKED leaves two loops side by side, "
           "as REVERSE_STACKED does", looped("STACKED"),
           check=checked(lambda g, looped=looped: max(p["x"] for p in find(g, "l0")["sections"][0]["bendPoints"])
                         < min(p["x"] for p in find(g, "l1")["sections"][0]["bendPoints"])
                         and geometry(g)["edges"] == geometry(lay_out(looped("REVERSE_STACKED")))["edges"]))
      for looped in [lambda ordering: graph(
          [node("a"), node("n", 60, 40, ports=[{"id": q, "width": 4, "height": 4,
                                                "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                                               for q in ("q0", "q1", "q2", "q3")],
                        layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER",
                                       L + "edgeRouting.selfLoopOrdering": ordering}), node("b")],
          [edge("x", "a", "n"), edge("y", "n", "b"), edge("l0", "q0", "q1"), edge("l1", "q2", "q3")])]],
    *[Case(L + "nodePlacement.favorStraightEdges", "a nested level without edgeRouting counts as ORTHOGONAL "
           "under a POLYLINE INCLUDE_CHILDREN root", straight(None),
           check=checked(lambda g, straight=straight: [find(g, n)["y"] for n in ("c0", "c1")]
                         == [find(lay_out(straight(True)), n)["y"] for n in ("c0", "c1")]
                         != [find(lay_out(straight(False)), n)["y"] for n in ("c0", "c1")]))
      for straight in [lambda value: graph(
          [{"id": "p", "layoutOptions": {} if value is None else {L + "nodePlacement.favorStraightEdges": value},
            "children": [node("c0", 40, 40), node("c1", 20, 20)],
            "edges": [edge("e0", "c1", "c0"), edge("e1", "c1", "c0")]}],
          edgeRouting="POLYLINE", hierarchyHandling="INCLUDE_CHILDREN")]],
    Case(L + "crossingMinimization.positionId", "a whole number with a fraction or past 32 bits comes back as -1",
         graph([node(i, layoutOptions={L + "crossingMinimization.positionId": v})
                for i, v in (("a", 3.0), ("b", 2147483648), ("c", "7"), ("d", -2147483648))]),
         check=checked(lambda g: [option_of(i, "layered.crossingMinimization.positionId")(g) for i in "abcd"]
                       == ["-1", "-1", "7", "-2147483648"])),
    Case(L + "crossingMinimization.positionId", "7.0 on a noLayout node comes back as none, on a comment box as -1",
         graph([node("a"), node("b"),
                node("n", layoutOptions={PREFIX + "noLayout": True, L + "crossingMinimization.positionId": 7.0}),
                node("m", layoutOptions={PREFIX + "commentBox": True, L + "crossingMinimization.positionId": 7.0})],
               [edge("e", "a", "b"), edge("em", "m", "b")]),
         check=checked(lambda g: L + "crossingMinimization.positionId" not in find(g, "n").get("layoutOptions", {})
                       and option_of("m", "layered.crossingMinimization.positionId")(g) == "-1")),
    Case(L + "crossingMinimization.positionId", "another algorithm keeps a given value but adds no -1",
         graph([node("a", layoutOptions={L + "crossingMinimization.positionId": "7"}), node("b")],
               algorithm="org.vedidiz.ruv.force"),
         check=checked(lambda g: option_of("a", "layered.crossingMinimization.positionId")(g) == "7"
                       and L + "crossingMinimization.positionId" not in find(g, "b").get("layoutOptions", {}))),
    Case(L + "crossingMinimization.positionChoiceConstraint", "a whole number with a fraction or past 32 bits is not kept",
         graph([node(i, layoutOptions={L + "crossingMinimization.positionChoiceConstraint": v})
                for i, v in (("a", 3.0), ("b", 2147483648), ("c", "7"))]),
         check=checked(lambda g: [find(g, i).get("layoutOptions", {}).get(L + "crossingMinimization.positionChoiceConstraint")
                                  for i in "abc"] == [None, None, "7"])),
    Case(L + "crossingMinimization.strategy", "under a nested node that starts INCLUDE_CHILDREN the content must carry "
         "that node's value, not the top graph's",
         graph([{"id": "c", "layoutOptions": {PREFIX + "hierarchyHandling": "INCLUDE_CHILDREN",
                                              L + "crossingMinimization.strategy": "NONE"},
                 "children": [node("a"), {"id": "k", "children": [node("x"), node("y")],
                                          "edges": [edge("f", "x", "y")]}],
                 "edges": [edge("e", "a", "k")]}, node("z")], [edge("g", "z", "c")]),
         error="The hierarchy aware processor LAYER_SWEEP in a child node is only allowed"),
    Case(L + "spacing.edgeNodeBetweenLayers", "the gap counts from a port standing out of the node",
         dict(fan(3), children=[node("s", 30, 60, ports=[{"id": "p", "width": 10, "height": 10,
                                                          "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})] + fan(3)["children"][1:],
              edges=[edge(f"e{i}", "p", f"t{i}") for i in range(3)]),
         {"layered.spacing.edgeNodeBetweenLayers": 30},
         check=checked(lambda g: first_bend_x(g) == find(g, "s")["x"] + find(g, "p")["x"] + 10 + 30)),
    Case(L + "spacing.edgeNodeBetweenLayers", "the gap counts from an outside node label standing out of the node",
         dict(fan(3), children=[node("s", 30, 60, labels=[{"id": "l", "text": "l", "width": 40, "height": 40}],
                                     layoutOptions={PREFIX + "nodeLabels.placement": "[OUTSIDE, V_CENTER, H_RIGHT]"})]
              + fan(3)["children"][1:]),
         {"layered.spacing.edgeNodeBetweenLayers": 30},
         check=checked(lambda g: first_bend_x(g) == find(g, "s")["x"] + find(g, "l")["x"] + 40 + 30)),
    Case(L + "spacing.edgeNodeBetweenLayers", "the gap counts from an edge's tail label beside its node",
         dict(fan(3), edges=[edge("e0", "s", "t0", labels=[{"id": "l", "text": "l", "width": 40, "height": 10,
                                                             "layoutOptions": {PREFIX + "edgeLabels.placement": "TAIL"}}])]
              + fan(3)["edges"][1:]),
         {"layered.spacing.edgeNodeBetweenLayers": 30},
         check=checked(lambda g: first_bend_x(g) == find(g, "l")["x"] + 40 + 30 > find(g, "s")["x"] + 30 + 30)),
    *[Case(L + "spacing.edgeNodeBetweenLayers", f"a {mode} spline passes a node nearer than the value",
           graph([node("b"), node("c", 30, 40), node("d", 30, 40), node("f", 30, 40)],
                 [edge(f"e{i}", s, t) for i, (s, t) in enumerate(["db", "cb", "db", "dc", "df"])]),
           {"edgeRouting": "SPLINES", L + "edgeRouting.splines.mode": mode, "layered.spacing.edgeNodeBetweenLayers": 30},
           check=checked(lambda g: 20 < curve_gap(g) < 28)) for mode in ("SLOPPY", "CONSERVATIVE")],
    Case(L + "spacing.edgeNodeBetweenLayers", "a self loop bending in a layer gap does not widen it to twice the value",
         graph([node("a", 30, 40, ports=[{"id": q, "width": 4, "height": 4,
                                          "layoutOptions": {PREFIX + "port.side": "EAST"}} for q in ("p0", "p1")],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("b")],
               [edge("l", "p0", "p1"), edge("e", "a", "b")]),
         {"layered.spacing.edgeNodeBetweenLayers": 30},
         check=checked(lambda g: find(g, "l")["sections"][0]["bendPoints"][0]["x"] > find(g, "a")["x"] + 30
                       and find(g, "b")["x"] - find(g, "a")["x"] - 30 < 60)),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility.default", "NODE_SIZE on the graph moves nodes that all "
         "set NONE, through the helpers of edge labels",
         graph([node(i, 30, h, layoutOptions={L + "nodePlacement.networkSimplex.nodeFlexibility": "NONE"})
                for i, h in (("n0", 20), ("n1", 20), ("n2", 40))],
               [edge("e0", "n2", "n1", labels=[{"id": "l0", "text": "x", "width": 20, "height": 10}]),
                edge("e1", "n0", "n2", labels=[{"id": "l1", "text": "x", "width": 20, "height": 10}]),
                edge("e2", "n1", "n0")]),
         {"layered.nodePlacement.strategy": "NETWORK_SIMPLEX",
          "layered.nodePlacement.networkSimplex.nodeFlexibility.default": "NODE_SIZE"},
         differs={"layered.nodePlacement.strategy": "NETWORK_SIMPLEX"}),
    *[Case(L + "nodePlacement.networkSimplex.nodeFlexibility.default", f"under INCLUDE_CHILDREN NODE_SIZE on {where} "
           f"{'grows' if grows else 'leaves'} a node of a nested graph", flexible_in_nested(where),
           check=checked(lambda g, grows=grows: (find(g, "b")["height"] > 30) == grows))
      for where, grows in (("the root", False), ("the nested graph", True))],
    Case(L + "crossingMinimization.strategy", "INTERACTIVE can put a compound node after a node whose given centre "
         "lies below its own",
         graph([{"id": "k", "x": 0, "y": 0, "width": 20, "height": 20, "children": [node("c", 30, 100)]},
                node("a", 10, 10, x=0, y=15)], separateConnectedComponents=False),
         {"layered.crossingMinimization.strategy": "INTERACTIVE"},
         check=checked(lambda g: find(g, "a")["y"] < find(g, "k")["y"])),
    Case(L + "crossingMinimization.positionId", "a node with noLayout gets no place id, even when ids are generated",
         graph([node("a", layoutOptions={PREFIX + "noLayout": True}), node("c")]),
         {"layered.generatePositionAndLayerIds": True},
         check=checked(lambda g: L + "crossingMinimization.positionId" not in find(g, "a").get("layoutOptions", {})
                       and option_of("c", "layered.crossingMinimization.positionId")(g) == "0")),
    Case(L + "considerModelOrder.noModelOrder",
         "MODEL_ORDER cycle breaking keeps an edge from a node without model order listed last",
         graph([node("a"), node("b"), node("c", layoutOptions={L + "considerModelOrder.noModelOrder": True})],
               [edge("e1", "b", "a"), edge("e2", "a", "b"), edge("e3", "c", "a")]),
         {"layered.cycleBreaking.strategy": "MODEL_ORDER"},
         check=checked(lambda g: find(g, "c")["x"] < find(g, "a")["x"] < find(g, "b")["x"])),
    *[Case(L + "priority.straightness", "INCLUDE_CHILDREN: an edge into a nested node's content counts for that "
           "content's placement though the root's placement is SIMPLE", crossing(10),
           check=checked(lambda g, crossing=crossing: find(g, "c0")["y"] != find(lay_out(crossing(None)), "c0")["y"]))
      for crossing in [lambda straightness: graph(
          [node("a"), node("b"),
           {"id": "h", "children": [node("c0"), node("c1"), node("c2")],
            "edges": [edge("i0", "c0", "c1"), edge("i1", "c0", "c2")]}],
          [edge("x", "a", "c2", **({} if straightness is None else
                                   {"layoutOptions": {L + "priority.straightness": straightness}})),
           edge("y", "b", "c1")],
          hierarchyHandling="INCLUDE_CHILDREN", **{"layered.nodePlacement.strategy": "SIMPLE"})]],
    *[Case(L + "priority.straightness", "INCLUDE_CHILDREN: a NETWORK_SIMPLEX content's placement can leave an edge "
           "into it alike for 1000, -3 and no value", into_ns_content(1000),
           check=checked(lambda g, into_ns_content=into_ns_content:
                         places(g) == places(lay_out(into_ns_content(None))) == places(lay_out(into_ns_content(-3)))))
      for into_ns_content in [lambda straightness: graph(
          [node("x"), node("y", 30, 60),
           {"id": "c", "layoutOptions": {L + "nodePlacement.strategy": "NETWORK_SIMPLEX"},
            "children": [node("a"), node("b", 30, 80), node("a2")],
            "edges": [edge("ab", "a", "b"), edge("a2b", "a2", "b")]}],
          [edge("xb", "x", "b", **({} if straightness is None else
                                   {"layoutOptions": {L + "priority.straightness": straightness}})),
           edge("xy", "x", "y"), edge("yc", "y", "c")],
          hierarchyHandling="INCLUDE_CHILDREN", **{"layered.nodePlacement.strategy": "SIMPLE"})]],
    Case(L + "edgeLabels.sideSelection", "LEFT with ROTATION congruency: SMART_UP still puts the label of the upper "
         "of two edges side by side above it",
         graph([node("a"), node("b"), node("c")],
               [edge("ab", "a", "b"), edge("bc", "b", "c")]
               + [edge(f"e{i}", "a", "c", labels=[{"id": f"l{i}", "text": "x", "width": 20, "height": 10}])
                  for i in range(2)]),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION", "layered.edgeLabels.sideSelection": "SMART_UP"},
         check=checked(lambda g: sorted((find(g, f"l{i}")["y"], label_side(g, f"l{i}", f"e{i}")) for i in range(2))
                       == [(13, "above"), (40, "below")])),
    Case(L + "edgeLabels.sideSelection", "LEFT with ROTATION congruency: ALWAYS_UP puts the label below its edge",
         graph([node("a"), node("b")], [edge("e", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10}])]),
         {"direction": "LEFT", "layered.directionCongruency": "ROTATION", "edgeLabels.placement": "CENTER",
          "layered.edgeLabels.sideSelection": "ALWAYS_UP"},
         check=checked(lambda g: label_side(g, "l", "e") == "below")),
    *[Case(L + "highDegreeNodes.treatment", "a leaf of a hub constrained to the last layer stays there",
           hub_leaves(True), check=checked(lambda g: find(g, "l0")["x"] == find(g, "q3")["x"] > find(g, "l1")["x"]))
      for hub_leaves in [lambda treat: graph(
          [node("hub", 30, 30)]
          + [node(f"l{i}", 20, 10, **({"layoutOptions": {L + "layering.layerConstraint": "LAST"}} if i == 0 else {}))
             for i in range(16)] + [node(f"q{i}", 20, 10) for i in range(4)],
          [edge(f"e{i}", "hub", f"l{i}") for i in range(16)] + [edge("q0e", "hub", "q0")]
          + [edge(f"q{i}e", f"q{i - 1}", f"q{i}") for i in range(1, 4)],
          **{"layered.highDegreeNodes.treatment": treat, "layered.layering.strategy": "LONGEST_PATH"})]],
    Case(L + "compaction.postCompaction.strategy", "UNDEFINED routing: a level of noLayout nodes only does not fail",
         graph([node("a", layoutOptions={PREFIX + "noLayout": True})]),
         {"edgeRouting": "UNDEFINED", "layered.compaction.postCompaction.strategy": "LEFT"},
         check=checked(lambda g: find(g, "a") is not None)),
    Case(L + "highDegreeNodes.treatment", "leaves of a hub in a partition after its other successors stay put",
         graph([node("hub", 30, 30, layoutOptions={PREFIX + "partitioning.partition": 0})]
               + [node(f"l{i}", 20, 10, layoutOptions={PREFIX + "partitioning.partition": 2}) for i in range(16)]
               + [node(f"q{i}", 20, 10, layoutOptions={PREFIX + "partitioning.partition": 1}) for i in range(4)],
               [edge(f"e{i}", "hub", f"l{i}") for i in range(16)] + [edge("q0e", "hub", "q0")]
               + [edge(f"q{i}e", f"q{i - 1}", f"q{i}") for i in range(1, 4)]),
         {"layered.highDegreeNodes.treatment": True, "partitioning.activate": True},
         check=checked(lambda g: find(g, "l0")["x"] > find(g, "q3")["x"])),
    *[Case(L + "layering.minWidth.upperBoundOnWidth", "a bound of 0 on a nested node under INCLUDE_CHILDREN can abort",
           nested(4), check=checked(lambda g, nested=nested: aborts(nested(0), "has an empty end layer")))
      for nested in [lambda bound: graph(
          [{"id": "o", "width": 50, "height": 30, "children": [
              {"id": "c", "width": 30, "height": 20,
               "ports": [{"id": "cp", "width": 5, "height": 5, "layoutOptions": {PREFIX + "port.side": "SOUTH"}}],
               "layoutOptions": {PREFIX + "portConstraints": "FIXED_SIDE", L + "layering.strategy": "MIN_WIDTH",
                                 L + "layering.minWidth.upperBoundOnWidth": bound},
               "children": [node("a", 50, 40)]}]},
           node("t", 30, 30)],
          [edge("x", "t", "a")], hierarchyHandling="INCLUDE_CHILDREN", direction="LEFT")]],
    *[Case(L + "layering.layerConstraint", f"an edge into a nested FIRST node through its parent's border {how} "
           "is kept and the node leads its parent's content",
           graph([node("o"), {"id": "p", "ports": [{"id": "pp", "width": 5, "height": 5}],
                              "children": [node("f", layoutOptions=first_layer("FIRST")), node("q")],
                              "edges": [edge("i", "q", "f")] + inner}], outer, **options),
           check=checked(lambda g: find(g, "f")["x"] < find(g, "q")["x"]))
      for how, inner, outer, options in (
          ("from a port", [edge("x", "pp", "f")], [], {}),
          ("from outside under INCLUDE_CHILDREN", [], [edge("x", "o", "f")],
           {"hierarchyHandling": "INCLUDE_CHILDREN"}))],
    Case(L + "layering.layerConstraint", "under INCLUDE_CHILDREN an edge from outside into a nested FIRST_SEPARATE "
         "node fails",
         graph([{"id": "o", "width": 30, "height": 30,
                 "children": [node("c", layoutOptions={L + "layering.layerConstraint": "FIRST_SEPARATE"}), node("d")],
                 "edges": [edge("i", "c", "d")]}, node("b")],
               [edge("x", "b", "c")], hierarchyHandling="INCLUDE_CHILDREN"),
         error="FIRST_SEPARATE nodes must not have incoming edges"),
    *[Case(L + "directionCongruency", "under LEFT ROTATION stacks two labels of a node in the opposite order",
           labelled, {"direction": "LEFT", "layered.directionCongruency": "ROTATION"},
           check=checked(lambda g, labelled=labelled: find(g, "a")["labels"][0]["y"] > find(g, "a")["labels"][1]["y"]
                         and (lambda r: r["labels"][0]["y"] < r["labels"][1]["y"])(
                             find(lay_out(with_options(labelled, {"direction": "LEFT"})), "a"))))
      for labelled in [graph([node("a", labels=[{"text": "x", "width": 10, "height": 8},
                                                {"text": "y", "width": 10, "height": 8}],
                                   layoutOptions={PREFIX + "nodeLabels.placement": "[INSIDE, V_TOP, H_LEFT]"}),
                              node("b")],
                             [edge("e", "a", "b")])]],
    Case(L + "allowNonFlowPortsToSwitchSides", "a NORTH port can come out on the south side also under FIXED_POS",
         graph([*[node(f"v{i}") for i in range(6)],
                node("n", 40, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_POS"},
                     ports=[{"id": "p", "x": 20, "y": -4, "width": 4, "height": 4,
                             "layoutOptions": {PREFIX + "port.side": "NORTH",
                                               L + "allowNonFlowPortsToSwitchSides": True}}])],
               [edge("e0", "v0", "v2"), edge("e1", "v4", "v3"), edge("e2", "v3", "v2"), edge("e3", "v3", "v2"),
                edge("e4", "v4", "v1"), edge("x", "v4", "p"), edge("y", "n", "v1")]),
         check=checked(lambda g: find(g, "p")["layoutOptions"][PREFIX + "port.side"] == "SOUTH"
                       and find(g, "p")["y"] >= find(g, "n")["height"])),
    Case(L + "layerUnzipping.strategy", "under SPLINES a self loop at a NORTH port does not keep its layer whole",
         graph([node("s"), node("t0", ports=[{"id": "p", "width": 4, "height": 4,
                                                 "layoutOptions": {PREFIX + "port.side": "NORTH"}}],
                                  layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})]
               + [node(f"t{i}") for i in range(1, 3)],
               [edge(f"e{i}", "s", f"t{i}") for i in range(3)] + [edge("loop", "p", "p")]),
         {"edgeRouting": "SPLINES", "layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(3)}) == 2)),
    Case(L + "considerModelOrder.noModelOrder", "BF_MODEL_ORDER lays out the node when every other node of its "
         "level is set to noLayout",
         graph([node("a", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                node("b", layoutOptions={PREFIX + "noLayout": True})], separateConnectedComponents=False),
         {"layered.layering.strategy": "BF_MODEL_ORDER"}, check=checked(lambda g: find(g, "a")["x"] is not None)),
    Case(L + "wrapping.strategy", "the count follows the node sizes: a chain of 20 nodes 50 high becomes 3 rows",
         chain(20, 30, 50), {"layered.wrapping.strategy": "SINGLE_EDGE"}, check=checked(lambda g: rows(g) == 3)),
    Case(L + "considerModelOrder.strategy", "the ports of a FIXED_RATIO node keep their places",
         graph([node("a", 40, 40, layoutOptions={PREFIX + "portConstraints": "FIXED_RATIO"},
                     ports=[{"id": f"p{j}", "x": 40, "y": 5 + 10 * j, "width": 4, "height": 4,
                             "layoutOptions": {PREFIX + "port.side": "EAST"}} for j in range(3)]),
                node("t0"), node("t1"), node("t2")],
               [edge("e2", "p2", "t0"), edge("e0", "p0", "t2"), edge("e1", "p1", "t1")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES"},
         check=checked(lambda g: [find(g, f"p{j}")["y"] for j in range(3)] == [5, 15, 25])),
    *[Case(L + "edgeLabels.centerLabelPlacementStrategy", "of two labels of an edge setting different values the "
           f"first that sets one counts for both: {values}",
           graph([node(f"b{i}") for i in range(6)],
                 [edge(f"c{i}", f"b{i}", f"b{i + 1}") for i in range(5)]
                 + [{"id": "L", "sources": ["b0"], "targets": ["b5"],
                     "labels": [{"text": "L", "width": 20, "height": 10,
                                 "layoutOptions": {PREFIX + "edgeLabels.placement": "CENTER",
                                                   **({L + "edgeLabels.centerLabelPlacementStrategy": value}
                                                      if value else {})}}
                                for value in values]}]),
           check=checked(lambda g, at_head=at_head: all((label["x"] > find(g, "b4")["x"]) == at_head
                                                        and (label["x"] < find(g, "b2")["x"]) != at_head
                                                        for label in find(g, "L")["labels"])))
      for values, at_head in [(("HEAD_LAYER", "TAIL_LAYER"), True), ((None, "TAIL_LAYER"), False)]],
    Case(L + "edgeLabels.centerLabelPlacementStrategy", "a label placed at the head does not count: the "
         "centre label's own TAIL_LAYER does",
         graph([node(f"b{i}") for i in range(6)],
               [edge(f"c{i}", f"b{i}", f"b{i + 1}") for i in range(5)]
               + [{"id": "L", "sources": ["b0"], "targets": ["b5"],
                   "labels": [{"id": "h", "text": "h", "width": 20, "height": 10,
                               "layoutOptions": {PREFIX + "edgeLabels.placement": "HEAD",
                                                 L + "edgeLabels.centerLabelPlacementStrategy": "HEAD_LAYER"}},
                              {"id": "c", "text": "c", "width": 20, "height": 10,
                               "layoutOptions": {L + "edgeLabels.centerLabelPlacementStrategy": "TAIL_LAYER"}}]}]),
         check=checked(lambda g: find(g, "c")["x"] < find(g, "b2")["x"])),
    *[Case(L + "compaction.postCompaction.strategy", "LEFT_RIGHT_CONNECTION_LOCKING can move a node with more "
           "incoming than outgoing edges when cycle breaking reverses one",
           looped, {"layered.compaction.postCompaction.strategy": "LEFT_RIGHT_CONNECTION_LOCKING"},
           check=checked(lambda g, looped=looped: find(g, "n2")["x"] != find(lay_out(with_options(
               looped, {"layered.compaction.postCompaction.strategy": "LEFT"})), "n2")["x"]))
      for looped in [graph([node(f"n{i}", 20, 20) for i in (0, 2, 3, 4, 5, 6)],
                           [edge("e0", "n0", "n4"), edge("e2", "n6", "n0"), edge("e5", "n4", "n6"),
                            edge("e6", "n4", "n2"), edge("e7", "n5", "n0"), edge("e8", "n6", "n5"),
                            edge("e10", "n2", "n4"), edge("e11", "n3", "n2")],
                           separateConnectedComponents=False)]],
    Case(L + "edgeLabels.centerLabelPlacementStrategy", "CENTER_LAYER counts the gaps between the layers",
         graph([node("b0"), node("b1", 30, 20), node("b2", 30, 20), node("b3", 20, 20), node("b4", 20, 20),
                node("b5", 10, 20), node("b6")],
               [edge(f"c{i}", f"b{i}", f"b{i + 1}") for i in range(6)]
               + [{"id": "L", "sources": ["b0"], "targets": ["b6"],
                   "labels": [{"text": "L", "width": 10, "height": 10,
                               "layoutOptions": {PREFIX + "edgeLabels.placement": "CENTER"}}]}],
               **{"layered.edgeLabels.centerLabelPlacementStrategy": "CENTER_LAYER"}),
         check=checked(lambda g: find(g, "b3")["x"] < find(g, "L")["labels"][0]["x"] < find(g, "b4")["x"])),
    Case(L + "nodePlacement.strategy", "LINEAR_SEGMENTS: a labelled long edge bends around its label",
         graph([node(n, 30, h) for n, h in zip("abcde", (30, 80, 20, 80, 30))],
               [*[edge(f"c{i}", "abcde"[i], "abcde"[i + 1]) for i in range(4)],
                edge("L", "a", "e", labels=[{"id": "l", "text": "x", "width": 20, "height": 30}])],
               **{"layered.nodePlacement.strategy": "LINEAR_SEGMENTS"}),
         check=checked(lambda g: bends(g, "L") > 4)),
    Case(L + "spacing.baseValue", "NaN leaves the outside label of a single node undefined",
         graph([node("n", labels=[{"id": "la", "text": "x", "width": 50, "height": 10}],
                     layoutOptions={PREFIX + "nodeLabels.placement": "[OUTSIDE, V_TOP, H_LEFT]"})]),
         {"layered.spacing.baseValue": "NaN"}, check=checked(lambda g: find(g, "la")["y"] is None)),
    Case(L + "spacing.baseValue", "NaN keeps the coordinates of one node beside a node that is not laid out",
         graph([node("n"), node("m", layoutOptions={PREFIX + "noLayout": True})]),
         {"layered.spacing.baseValue": "NaN"}, check=checked(lambda g: find(g, "n")["x"] == 12)),
    Case(L + "spacing.nodeNodeBetweenLayers", "a value on the top graph leaves the content of compound nodes alone, "
         "also under INCLUDE_CHILDREN",
         nested_pair(), {"layered.spacing.nodeNodeBetweenLayers": 100, "hierarchyHandling": "INCLUDE_CHILDREN"},
         check=checked(lambda g: find(g, "b")["x"] - find(g, "a")["x"] == 50)),
    Case(L + "spacing.nodeNodeBetweenLayers", "INCLUDE_CHILDREN: a value on a compound node spaces its own layers, "
         "not those of a compound node inside it",
         graph([node("x"), {"id": "c", "layoutOptions": {L + "spacing.nodeNodeBetweenLayers": 100},
                            "children": [node("a"), node("b"), {"id": "d", "children": [node("d1"), node("d2")],
                                                                "edges": [edge("de", "d1", "d2")]}],
                            "edges": [edge("ab", "a", "b"), edge("bd", "b", "d")]}], [edge("e", "x", "c")]),
         {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=checked(lambda g: (find(g, "b")["x"] - find(g, "a")["x"], find(g, "d2")["x"] - find(g, "d1")["x"])
                       == (130, 50))),
    *[Case(L + "crossingMinimization.hierarchicalSweepiness", f"{value} on a compound node orders apart from {other}",
           graph([node("n3", 10, 40, ports=[{"id": "n3p0", "width": 4, "height": 4}]), node("n4", 80, 20),
                  node("n1", 80, 40, ports=[{"id": "n1p0", "width": 4, "height": 4,
                                             "layoutOptions": {PREFIX + "port.side": "EAST"}}],
                       children=[node("n2", 50, 40)], layoutOptions={L + "crossingMinimization.hierarchicalSweepiness": value})],
                 [edge("x0", "n3", "n1")], hierarchyHandling="INCLUDE_CHILDREN"),
           check=checked(lambda g, below=below: (find(g, "n4")["y"] > find(g, "n3")["y"]) == below))
      for value, other, below in [("NaN", 2, True), (2, "NaN", False)]],
    Case(L + "layering.strategy", "under LONGEST_PATH partitions can keep a sink out of the last layer",
         graph([node(n, layoutOptions={PREFIX + "partitioning.partition": k}) for n, k in zip("abcd", (0, 0, 1, 1))],
               [edge("e0", "a", "b"), edge("e1", "a", "c"), edge("e2", "c", "d")]),
         {"layered.layering.strategy": "LONGEST_PATH", "partitioning.activate": True},
         check=checked(lambda g: x_ranks(g, "abcd") == {"a": 0, "b": 1, "c": 2, "d": 3})),
    Case(L + "layering.layerConstraint", "a FIRST node in a later partition than another node of its level fails",
         graph([node("a", layoutOptions={PREFIX + "partitioning.partition": 0}),
                node("b", layoutOptions={PREFIX + "partitioning.partition": 1,
                                         L + "layering.layerConstraint": "FIRST"})]),
         {"partitioning.activate": True, "separateConnectedComponents": False},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case(L + "layering.layerId", "a given 5.0 comes back as -1, a given \"7\" as 7",
         graph([node("a", layoutOptions={L + "layering.layerId": 5.0}),
                node("b", layoutOptions={L + "layering.layerId": "7"})], [edge("e", "a", "b")]),
         {}, check=checked(lambda g: (str(find(g, "a")["layoutOptions"][L + "layering.layerId"]),
                                      str(find(g, "b")["layoutOptions"][L + "layering.layerId"])) == ("-1", "7"))),
    *[Case(L + "cycleBreaking.strategy", "MODEL_ORDER under partitioning can stop with an abort", parted, {},
           check=checked(lambda g, parted=parted: aborts(with_options(parted, {
               "partitioning.activate": True, "layered.cycleBreaking.strategy": "MODEL_ORDER"}),
               "outside the index tree")))
      for parted in [graph([node("x"), node("a", layoutOptions={PREFIX + "partitioning.partition": 1}),
                            node("b", layoutOptions={PREFIX + "partitioning.partition": 0})],
                           [edge("e0", "a", "x"), edge("e1", "b", "x"), edge("e2", "b", "a")])]],
    Case(L + "layering.strategy", "COFFMAN_GRAHAM puts two FIRST nodes into one layer despite a bound of 1",
         graph([node(n, layoutOptions={L + "layering.layerConstraint": "FIRST"}) for n in "ab"] + [node("c")],
               [edge("e", "a", "c"), edge("f", "b", "c")]),
         {"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1},
         check=checked(lambda g: x_ranks(g, "abc") == {"a": 0, "b": 0, "c": 1})),
    *[Case(L + "crossingMinimization.semiInteractive",
           "position order holds across connected components only when they are laid out together",
           pair, {"layered.crossingMinimization.semiInteractive": True, "separateConnectedComponents": not together},
           check=checked(lambda g, together=together: above("y", "x")(g) == together))
      for together in (True, False)
      for pair in [graph([node("a"), node("b"), node("x", layoutOptions={PREFIX + "position": "(0, 300)"}),
                          node("y", layoutOptions={PREFIX + "position": "(0, 100)"})],
                         [edge("e", "a", "x"), edge("f", "b", "y")])]],
    *[Case(L + "crossingMinimization.semiInteractive",
           f"a nested level reads its own value{' under INCLUDE_CHILDREN' if hh else ''}, laid out {d}",
           positioned_fan({"layered.crossingMinimization.semiInteractive": True, "direction": d}, direction=d,
                          **({"hierarchyHandling": "INCLUDE_CHILDREN"} if hh else {})),
           check=checked(lambda g, d=d: across(g, ("b1", "b2", "b3"), "y" if d == "RIGHT" else "x")
                         == ["b3", "b2", "b1"]))
      for d in ("RIGHT", "DOWN") for hh in (False, True)],
    *[Case(L + "crossingMinimization.semiInteractive",
           f"the top graph's value does not reach a nested level{' under INCLUDE_CHILDREN' if hh else ''}",
           positioned_fan({}, **({"hierarchyHandling": "INCLUDE_CHILDREN"} if hh else {})),
           {"layered.crossingMinimization.semiInteractive": True}, same={})
      for hh in (False, True)],
    Case(L + "compaction.connectedComponents", "an edge into a nested node's content does not join its ends",
         graph([node("p", children=[node("c")]), node("q")], [edge("e", "q", "c")]),
         {"layered.compaction.connectedComponents": True},
         error="TODO: components compactor is not implemented yet"),
    Case(L + "layerUnzipping.layerSplit", "a layer of centre labels only is split in 2 whatever the nodes set",
         centre_labels_between_whole_layers(), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         differs={"layered.layerUnzipping.strategy": "NONE"}),
    Case(L + "layerUnzipping.layerSplit", "the labels of a split layer can move back into one column",
         centre_labels_between_whole_layers(), {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({lab["x"] for e in g["edges"] for lab in e["labels"]}) == 1
                       and g["width"] > lay_out(centre_labels_between_whole_layers())["width"])),
    Case(L + "considerModelOrder.noModelOrder", "a node joined only to a nested node's content lays out alone",
         graph([node("a", layoutOptions={L + "considerModelOrder.noModelOrder": True}),
                node("p", children=[node("c")])], [edge("e", "a", "c")]),
         {"layered.layering.strategy": "BF_MODEL_ORDER"}, check=checked(lambda g: find(g, "a")["x"] >= 0)),
    Case(L + "allowNonFlowPortsToSwitchSides", "false: a SOUTH port can still come out north under forceNodeModelOrder",
         graph([node("a", 59, 56, layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "ap", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "SOUTH"}}]),
                node("b", layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"},
                     ports=[{"id": "bp", "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "NORTH"}}])],
               [edge("e", "ap", "bp")]),
         {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(lambda g: find(g, "a")["ports"][0]["layoutOptions"][PREFIX + "port.side"] == "NORTH")),
    Case(L + "layering.layerConstraint", "under ALTERNATING unzipping LAST nodes can end in different layers",
         graph([node("a")] + [node(n, layoutOptions={L + "layering.layerConstraint": "LAST"}) for n in "bcd"],
               [edge("e" + n, "a", n) for n in "bcd"]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, n)["x"] for n in "bcd"}) == 2)),
    Case(L + "layering.strategy", "under LONGEST_PATH node promotion can move a sink out of the last layer",
         graph([node(n) for n in "bcdyz"], [edge("e" + n, "z", n) for n in "bcd"] + [edge("f", "y", "b"), edge("g", "z", "y")]),
         {"layered.layering.strategy": "LONGEST_PATH", "layered.layering.nodePromotion.strategy": "NO_BOUNDARY"},
         check=checked(lambda g: find(g, "c")["x"] < find(g, "b")["x"])),
    Case(L + "layering.nodePromotion.strategy", "DUMMYNODE_PERCENTAGE promotes even with the default 0 percent",
         graph([node(n) for n in "bcdyz"], [edge("e" + n, "z", n) for n in "bcd"] + [edge("f", "y", "b"), edge("g", "z", "y")]),
         {"layered.layering.strategy": "LONGEST_PATH", "layered.layering.nodePromotion.strategy": "DUMMYNODE_PERCENTAGE"},
         check=checked(lambda g: find(g, "c")["x"] < find(g, "b")["x"])),
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED orders no nodes of a level nested under INCLUDE_CHILDREN, though it does without it",
         groups_in_nested(), {"hierarchyHandling": "INCLUDE_CHILDREN"},
         check=checked(lambda g: top_to_bottom(g, "ab") == "ab" and top_to_bottom(lay_out(groups_in_nested()), "ab") == "ba")),
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "under INCLUDE_CHILDREN a nested level's own ONLY_WITHIN_GROUP acts though the top level sets ENFORCED",
         group_in_nested(1),
         check=checked(lambda g: above("b", "a")(g) and above("a", "b")(lay_out(group_in_nested(0))))),
    Case(L + "crossingMinimization.strategy", "INTERACTIVE orders by the nodes' y, not by their position option",
         graph([node("s"), node("a", y=200, layoutOptions={PREFIX + "position": "(0, 0)"}),
                node("b", y=0, layoutOptions={PREFIX + "position": "(0, 200)"})],
               [edge("ea", "s", "a"), edge("eb", "s", "b")]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE"},
         check=checked(lambda g: find(g, "b")["y"] < find(g, "a")["y"])),
    Case(L + "spacing.baseValue", "NaN under LINEAR_SEGMENTS leaves even a lone node's position undefined",
         graph([node("a")]), {"layered.spacing.baseValue": "NaN", "layered.nodePlacement.strategy": "LINEAR_SEGMENTS"},
         check=checked(lambda g: find(g, "a")["y"] is None)),
    Case(L + "spacing.nodeNodeBetweenLayers", "-0 under POLYLINE leaves positions undefined, where 0 does not",
         chain(3), {"edgeRouting": "POLYLINE", "layered.spacing.nodeNodeBetweenLayers": -0.0},
         check=checked(lambda g: find(g, "n1")["x"] is None)),
    Case(L + "nodePlacement.linearSegments.deflectionDampening", "-1e40 leaves positions undefined",
         fan(3), {"layered.nodePlacement.strategy": "LINEAR_SEGMENTS",
                  "layered.nodePlacement.linearSegments.deflectionDampening": -1e40},
         check=checked(lambda g: find(g, "t0")["y"] is None)),
    Case(L + "priority.direction", "5.0 is ignored: the edge is reversed as without a value, where 5 keeps it",
         weighted_cycle(5.0),
         check=checked(lambda g: find(g, "a")["x"] > find(g, "b")["x"]
                       and (lambda t: find(t, "a")["x"] < find(t, "b")["x"])(lay_out(weighted_cycle(5))))),
    Case(L + "considerModelOrder.strategy", "components packed apart can break the input order; together they keep it",
         listed("acb", [("a", "b")]), sorting_options(True),
         check=checked(lambda g: top_to_bottom(g, "ac") == "ca"
                       and top_to_bottom(lay_out(listed("acb", [("a", "b")], **sorting_options(False))), "ac") == "ac")),
    Case(L + "wrapping.strategy", "MULTI_EDGE aborts on a FIXED_SIDE node with NORTH and SOUTH ports, one wired inside",
         wired_across_ports(("NORTH", "SOUTH"), **{"wrapping.strategy": "SINGLE_EDGE"}),
         check=checked(lambda g: aborts(wired_across_ports(("NORTH", "SOUTH"), **{"wrapping.strategy": "MULTI_EDGE"}),
                                        "restored external port dummies in a graph without layers")
                       and "children" in lay_out(wired_across_ports(("NORTH",), **{"wrapping.strategy": "MULTI_EDGE"})))),
    Case(L + "highDegreeNodes.treatment", "under INCLUDE_CHILDREN a hub fed from a SOUTH border port aborts the layout",
         border_fed_hub(),
         check=checked(lambda g: aborts(border_fed_hub(hierarchyHandling="INCLUDE_CHILDREN"), "has an empty end layer"))),
    Case(L + "wrapping.strategy", "SINGLE_EDGE under INCLUDE_CHILDREN and DOWN aborts where content feeds an EAST port",
         fed_side_port("EAST", "MULTI_EDGE"),
         check=checked(lambda g: aborts(fed_side_port("EAST", "SINGLE_EDGE"), "no upper level before reaching target")
                       and "children" in lay_out(fed_side_port("SOUTH", "SINGLE_EDGE")))),
    Case(L + "wrapping.strategy", "SINGLE_EDGE under INCLUDE_CHILDREN and RIGHT can abort where a chain of two "
         "nodes feeds a SOUTH port", fed_side_port("SOUTH", "OFF", "RIGHT", chained=True),
         check=checked(lambda g: aborts(fed_side_port("SOUTH", "SINGLE_EDGE", "RIGHT", chained=True),
                                        "no upper level before reaching target")
                       and "children" in lay_out(fed_side_port("EAST", "SINGLE_EDGE", "RIGHT", chained=True)))),
    Case(L + "layering.minWidth.upperBoundOnWidth", "nested under INCLUDE_CHILDREN the default 4 can abort, 0 not",
         nested_min_width(**{"layering.minWidth.upperBoundOnWidth": 0}),
         check=checked(lambda g: aborts(nested_min_width(), "has an empty end layer"))),
    Case(L + "wrapping.strategy", "SINGLE_EDGE under INCLUDE_CHILDREN and DOWN also aborts on a fed port with no side",
         fed_unsided_port("OFF"),
         check=checked(lambda g: aborts(fed_unsided_port("SINGLE_EDGE"), "no upper level before reaching target"))),
    Case(L + "considerModelOrder.longEdgeStrategy", "DUMMY_NODE_OVER puts a passing edge above where the others put it below",
         listed("abqc", [("a", "b")]),
         check=checked(lambda g: [passing_side(v) for v in ("DUMMY_NODE_OVER", "DUMMY_NODE_UNDER", "EQUAL")]
                       == ["above", "below", "below"])),
    Case(L + "considerModelOrder.longEdgeStrategy", "laid out RIGHT, PREFER_EDGES and PREFER_NODES also pass the edge "
         "above the node under DUMMY_NODE_OVER, below under the others", listed("ab", [("a", "b")]),
         check=checked(lambda g: [[passing_side(v, s) for v in ("DUMMY_NODE_OVER", "DUMMY_NODE_UNDER", "EQUAL")]
                                  for s in ("PREFER_EDGES", "PREFER_NODES")] == [["above", "below", "below"]] * 2)),
    Case(L + "considerModelOrder.longEdgeStrategy", "DOWN: DUMMY_NODE_OVER passes the edge left of the node, "
         "right of it with ROTATION; DUMMY_NODE_UNDER the other way", listed("ab", [("a", "b")]),
         check=checked(lambda g: [[passing_column(v, **rotation) for v in ("DUMMY_NODE_OVER", "DUMMY_NODE_UNDER")]
                                  for rotation in ({}, {"layered.directionCongruency": "ROTATION"})]
                       == [["left", "right"], ["right", "left"]])),
    Case(L + "portSortingStrategy", "under DOWN the east side reads the input order from the bottom up",
         degree_ports([0, 0, 0], side="EAST", direction="DOWN"),
         check=checked(lambda g: port_order("s")(g) == ["x2", "x1", "x0"])),
    Case(L + "crossingMinimization.strategy", "INTERACTIVE: hierarchical greedy switching undoes the given order",
         crossed_at_given_places(), {"hierarchyHandling": "INCLUDE_CHILDREN",
                                     "layered.crossingMinimization.strategy": "INTERACTIVE",
                                     "layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"},
         check=checked(lambda g: above("b2", "b1")(g) and above("b1", "b2")(lay_out(with_options(
             crossed_at_given_places(), {"layered.crossingMinimization.strategy": "INTERACTIVE"}))))),
    Case(L + "spacing.nodeNodeBetweenLayers", "1e40 leaves positions undefined under ORTHOGONAL, not under POLYLINE",
         chain(2), {"layered.spacing.nodeNodeBetweenLayers": 1e40},
         check=checked(lambda g: find(g, "n1")["x"] is None and find(lay_out(chain(2, **{
             "layered.spacing.nodeNodeBetweenLayers": 1e40, "edgeRouting": "POLYLINE"})), "n1")["x"] is not None)),
    Case(L + "crossingMinimization.hierarchicalSweepiness",
         "the node that starts INCLUDE_CHILDREN does not read it, the compound node inside it does",
         run_started_at_node(-2, -2),
         check=checked(lambda g: sweep_geometry(g) == sweep_geometry(lay_out(run_started_at_node(-2, 2)))
                       and sweep_geometry(lay_out(run_started_at_node(-2, 0)))
                       != sweep_geometry(lay_out(run_started_at_node(2, 0))))),
    Case(L + "crossingMinimization.forceNodeModelOrder", "PREFER_EDGES model order puts y, listed later, before x",
         fed_in_order(), {"layered.considerModelOrder.strategy": "PREFER_EDGES"},
         check=checked(lambda g: above("y", "x")(g) and above("x", "y")(lay_out(fed_in_order())))),
    Case(L + "wrapping.strategy", "MULTI_EDGE, root DOWN: an unwired NORTH port aborts, an unwired WEST one does not",
         with_options(wired_across_ports(("NORTH", "WEST"), **{"wrapping.strategy": "MULTI_EDGE"}),
                      {"direction": "DOWN"}),
         check=checked(lambda g: aborts(
             with_options(wired_across_ports(("WEST", "NORTH"), **{"wrapping.strategy": "MULTI_EDGE"}),
                          {"direction": "DOWN"}),
             "restored external port dummies in a graph without layers"))),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "ENFORCED: a level without any id fails a FIRST node in a cycle that an id of 0 lays out",
         first_in_cycle(c=0),
         check=checked(lambda g: fails(first_in_cycle(), "layer constraint set to FIRST, but has at least one incoming"))),
    Case(L + "considerModelOrder.groupModelOrder.cbGroupOrderStrategy",
         "ENFORCED on a level without ids fails a FIRST node in a cycle that ONLY_WITHIN_GROUP lays out",
         first_in_cycle(), {"layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy": "ONLY_WITHIN_GROUP"},
         check=checked(lambda g: fails(first_in_cycle(), "layer constraint set to FIRST, but has at least one incoming"))),
    Case(L + "considerModelOrder.noModelOrder", "a LAST_SEPARATE node without a model order lays out where another fails",
         unordered_sink("LAST_SEPARATE"),
         check=checked(lambda g: fails(unordered_sink(), "requires all real nodes to have a model order"))),
    Case(L + "considerModelOrder.noModelOrder", "DF_MODEL_ORDER layering fails a connected graph the same way",
         unordered_sink(), {"layered.layering.strategy": "DF_MODEL_ORDER"},
         error="The DF model order layer assigner requires all real nodes to have a model order."),
    Case(L + "layering.nodePromotion.strategy", "after the default layering NO_BOUNDARY changes nothing where it "
         "moves nodes after LONGEST_PATH",
         promotion_width(),
         check=checked(lambda g: geometry(lay_out(promotion_width(**{"layered.layering.nodePromotion.strategy":
                                                                     "NO_BOUNDARY"}))) == geometry(g)
                       and promoted("NO_BOUNDARY") != promoted("NONE"))),
    Case(L + "layering.layerConstraint", "INTERACTIVE cycle breaking: an edge leaving a FIRST node placed after "
         "its target fails",
         graph([node("f", x=200, y=0, layoutOptions={L + "layering.layerConstraint": "FIRST"}), node("b", x=0, y=0)],
               [edge("e", "f", "b")]),
         {"layered.cycleBreaking.strategy": "INTERACTIVE"},
         error="Node has its layer constraint set to FIRST, but has at least one incoming edge"),
    Case(L + "priority.shortness", "the layering of the compound holding both ends counts, though the edges are "
         "listed on a LONGEST_PATH root", fork_in_compound(5),
         check=checked(lambda g: find(g, "x")["x"] == find(g, "b")["x"]
                       and find(lay_out(fork_in_compound()), "x")["x"] == find(lay_out(fork_in_compound()), "c")["x"])),
    Case(L + "priority.shortness", "an edge leaving a compound node is not weighted inside it",
         fork_across_border(True),
         check=checked(lambda g: find(g, "x")["x"] == find(g, "c")["x"]
                       and find(lay_out(fork_across_border(False)), "x")["x"] == find(lay_out(fork_across_border(False)), "e")["x"])),
    Case(L + "edgeRouting.selfLoopOrdering", "SEQUENCED: a loop whose port also carries another edge encloses the other loop",
         graph([node("a"), node("n", 80, 40, ports=[{"id": q, "width": 4, "height": 4,
                                                     "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                                                    for q in ("q1a", "q1b", "q0a", "q0b")],
                             layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE",
                                            L + "edgeRouting.selfLoopOrdering": "SEQUENCED"}), node("b")],
               [edge("x", "a", "n"), edge("z", "q1a", "b"), edge("l0", "q0a", "q0b"), edge("l1", "q1a", "q1b")]),
         check=checked(lambda g: encloses(loop_box(g, "l1"), loop_box(g, "l0")))),
    Case(L + "crossingMinimization.semiInteractive", "under NODES_AND_EDGES model order the input order overrides "
         "the positions' order, which NONE keeps",
         graph([node("s"), node("a", layoutOptions={PREFIX + "position": "(0, 200)"}),
                node("b", layoutOptions={PREFIX + "position": "(0, 0)"})], [edge("ea", "s", "a"), edge("eb", "s", "b")]),
         {"layered.crossingMinimization.semiInteractive": True,
          "layered.considerModelOrder.strategy": "NODES_AND_EDGES"},
         check=checked(lambda g: above("a", "b")(g) and above("b", "a")(lay_out(graph(
             [node("s"), node("a", layoutOptions={PREFIX + "position": "(0, 200)"}),
              node("b", layoutOptions={PREFIX + "position": "(0, 0)"})], [edge("ea", "s", "a"), edge("eb", "s", "b")],
             **{"layered.crossingMinimization.semiInteractive": True}))))),
    *[Case(L + "crossingMinimization.strategy", f"INTERACTIVE: nodes without x and y come out smallest first "
           f"only with centres as reference ({point})",
           graph([node("s"), node("big", 30, 60), node("small", 30, 20)],
                 [edge("e1", "s", "big"), edge("e2", "s", "small")]),
           {"layered.crossingMinimization.strategy": "INTERACTIVE", "layered.interactiveReferencePoint": point},
           check=checked(lambda g, point=point: above("small", "big")(g) == (point == "CENTER")))
      for point in ("CENTER", "TOP_LEFT")],
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy",
         "ENFORCED: a very large id can wrap around and come before a smaller one",
         graph([node("a", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 11}),
                node("b", layoutOptions={L + "considerModelOrder.groupModelOrder.crossingMinimizationId": 1073741824}),
                node("t")], [edge("ea", "a", "t"), edge("eb", "b", "t")]),
         {"layered.considerModelOrder.strategy": "NODES_AND_EDGES",
          "layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy": "ENFORCED"},
         check=checked(lambda g: top_to_bottom(g, "ab") == "ba")),
    Case(L + "crossingMinimization.greedySwitch.activationThreshold",
         "4.0 and \" 4\" are ignored (the default runs it on 4 nodes); \"+4\" counts (4 nodes are too many)",
         forced_crossed(4.0), check=checked(lambda g: above("b2", "b1")(g)
                                            and above("b2", "b1")(lay_out(forced_crossed(" 4")))
                                            and above("b1", "b2")(lay_out(forced_crossed("+4"))))),
    *[Case(L + "nodePlacement.bk.fixedAlignment", f"{alignment}: of four successors, or four nodes fed by one, "
           f"the hub lines up with the one at rank {ranks} from the top",
           graph([node("r")] + [node(f"s{i}") for i in range(4)], [edge(f"e{i}", "r", f"s{i}") for i in range(4)]),
           {"layered.nodePlacement.bk.fixedAlignment": alignment},
           check=checked(lambda g, alignment=alignment, ranks=ranks: (
               spread_from("r", [f"s{i}" for i in range(4)])(g),
               spread_from("r", [f"s{i}" for i in range(4)])(lay_out(graph(
                   [node("r")] + [node(f"s{i}") for i in range(4)], [edge(f"e{i}", f"s{i}", "r") for i in range(4)],
                   **{"layered.nodePlacement.bk.fixedAlignment": alignment})))) == ranks))
      for alignment, ranks in (("LEFTUP", (2, 3)), ("RIGHTUP", (3, 2)), ("LEFTDOWN", (1, 0)), ("RIGHTDOWN", (0, 1)))],
    *[Case(L + "nodePlacement.bk.fixedAlignment", f"{alignment}: of a and b, both fed by p1 and p2, one lines up with "
           "the middle neighbour the other did not take",
           graph([node("p1"), node("p2"), node("a"), node("b")],
                 [edge("p1a", "p1", "a"), edge("p2a", "p2", "a"), edge("p1b", "p1", "b"), edge("p2b", "p2", "b")]),
           {"layered.nodePlacement.bk.fixedAlignment": alignment},
           check=checked(lambda g: top_to_bottom(g, ["a", "b"]) == "ab" and straight(g, "p1a") and straight(g, "p2b")))
      for alignment in ("LEFTUP", "RIGHTUP", "LEFTDOWN", "RIGHTDOWN")],
    Case(L + "nodePlacement.strategy", "a value on the top graph does not reach a compound node's content, also "
         "under INCLUDE_CHILDREN", nested_fan({}, hierarchyHandling="INCLUDE_CHILDREN",
                                              **{"layered.nodePlacement.strategy": "SIMPLE"}),
         check=checked(lambda g: find(g, "b")["y"] != find(lay_out(nested_fan(
             {L + "nodePlacement.strategy": "SIMPLE"}, hierarchyHandling="INCLUDE_CHILDREN")), "b")["y"])),
    Case(L + "nodePlacement.favorStraightEdges", "a value on the top graph does not reach a compound node's content",
         nested_fan({}, hierarchyHandling="INCLUDE_CHILDREN", **{"layered.nodePlacement.favorStraightEdges": False}),
         check=checked(lambda g: find(g, "b")["y"] != find(lay_out(nested_fan(
             {L + "nodePlacement.favorStraightEdges": False}, hierarchyHandling="INCLUDE_CHILDREN")), "b")["y"])),
    Case(L + "nodePlacement.strategy", "INTERACTIVE keeps the layer order crossing minimization leaves: c, given "
         "above b, is pushed below it",
         graph([node("a", x=0, y=0), node("b", x=0, y=300), node("c", x=0, y=100)],
               [edge("e1", "a", "b"), edge("e2", "a", "c")]),
         {"layered.nodePlacement.strategy": "INTERACTIVE"},
         check=checked(lambda g: find(g, "c")["y"] > find(g, "b")["y"] + 20)),
    *[Case(L + "edgeRouting.selfLoopOrdering", f"a FIXED_SIDE node's own loops, east to west, are placed the same under {order}",
           self_loops(3, portConstraints="FIXED_SIDE", **{"layered.edgeRouting.selfLoopOrdering": order}),
           check=checked(lambda g: [find(g, f"l{i}")["sections"] for i in range(3)]
                         == [find(lay_out(self_loops(3, portConstraints="FIXED_SIDE")), f"l{i}")["sections"]
                             for i in range(3)]))
      for order in ("REVERSE_STACKED", "SEQUENCED")],
    Case(L + "edgeRouting.splines.sloppy.layerSpacingFactor", "NaN leaves a chain, whose edges are straight, as it is",
         chain(3), {"edgeRouting": "SPLINES", "layered.edgeRouting.splines.sloppy.layerSpacingFactor": "NaN"},
         same={"edgeRouting": "SPLINES"}),
    Case(L + "spacing.baseValue", "-Infinity can stop NETWORK_SIMPLEX node placement", fan(2),
         {"layered.spacing.baseValue": "-Infinity", "layered.nodePlacement.strategy": "NETWORK_SIMPLEX"},
         error="Network simplex node placement: the layout exceeds the 32-bit coordinate range"),
    *[Case(L + "spacing.nodeNodeBetweenLayers",
           "orthogonal post-compaction brings a below s nearer than 100 unless s, taller, faces it",
           graph([node("s", 30, height), node("w", 200, 20), node("a"), node("x"), node("y")],
                 [edge("e1", "s", "w"), edge("e2", "s", "a"), edge("e3", "a", "x"), edge("e4", "w", "y")]),
           {"layered.compaction.postCompaction.strategy": "LEFT", "layered.spacing.nodeNodeBetweenLayers": 100},
           check=checked(lambda g, gap=gap: find(g, "a")["x"] - find(g, "s")["x"] - 30 == gap))
      for height, gap in ((20, 20), (60, 100))],
    Case(L + "spacing.edgeNodeBetweenLayers", "EDGE_LENGTH post-compaction can bring a segment of a -> c nearer than 40 "
         "to a", graph([node("a", 60, 50), node("b"), node("c", 20, 50)],
                       [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ac", "a", "c")]),
         {"layered.compaction.postCompaction.strategy": "EDGE_LENGTH", "layered.spacing.edgeNodeBetweenLayers": 40},
         check=checked(lambda g: min(p["x"] for p in find(g, "ac")["sections"][0]["bendPoints"])
                       < find(g, "a")["x"] + 60 + 40)),
    Case(L + "spacing.edgeNodeBetweenLayers", "post-compaction leaves b, with no bent segment before c, 20 from c for 40",
         graph([node("a"), node("b"), node("c", 30, 80), node("d"), node("e")],
               [edge("e1", "a", "c"), edge("e2", "b", "c"), edge("e3", "a", "d"), edge("e4", "c", "e"),
                edge("e5", "d", "e")]),
         {"layered.compaction.postCompaction.strategy": "RIGHT", "layered.spacing.edgeNodeBetweenLayers": 40},
         check=checked(lambda g: find(g, "c")["x"] - find(g, "b")["x"] - 30 == 20)),
    Case(L + "highDegreeNodes.treatment", "an edge from a border port counts only where the port is fixed across the "
         "direction", hub_in_bordered_node("NORTH"),
         check=checked(lambda g: border_port_counts("NORTH") and border_port_counts("SOUTH")
                       and not border_port_counts("EAST") and not border_port_counts("WEST"))),
    Case(L + "highDegreeNodes.treatment", "a hub in the first layer takes the trees of its incoming edges after it",
         constrained_hub("FIRST"), check=checked(lambda g: find(g, "l0")["x"] > find(g, "h")["x"])),
    Case(L + "highDegreeNodes.treatment", "a hub in the first layer leaves the root r of a two-level tree r -> l0 -> h "
         "in its own layer", with_edge(constrained_hub("FIRST"), node("r"), edge("rl", "r", "l0")),
         check=checked(lambda g: find(g, "r")["x"] == find(g, "h")["x"] < find(g, "l1")["x"])),
    Case(L + "highDegreeNodes.treatment", "a hub in the last layer can end up layers away from its trees",
         constrained_hub("LAST"),
         check=checked(lambda g: find(g, "l0")["x"] < find(g, "c2")["x"] < find(g, "h")["x"])),
    Case(L + "highDegreeNodes.treeHeight", "a label in the middle of a leaf's edge makes it a tree of two levels",
         labelled_leaf_hub(), {"layered.highDegreeNodes.treatment": True, "layered.highDegreeNodes.treeHeight": 1},
         check=checked(lambda g: find(g, "l0")["x"] == find(lay_out(labelled_leaf_hub()), "l0")["x"]
                       < find(lay_out(labelled_leaf_hub(**{"layered.highDegreeNodes.treatment": True,
                                                          "layered.highDegreeNodes.treeHeight": 2})), "l0")["x"])),
    *[Case(L + "priority.straightness", f"{value} on an edge out of a nested node's content moves b only under "
           f"INCLUDE_CHILDREN ({placement or 'BRANDES_KOEPF'})", out_of_content(value),
           check=checked(lambda g, value=value, placement=placement: reaches_only_under_include_children(value, placement)))
      for value, placement in ((-5, None), (10, "NETWORK_SIMPLEX"))],
    Case(L + "priority.straightness", "NETWORK_SIMPLEX placement counts 1 and -4 like 0, but not 2",
         ns_pair(1), check=checked(lambda g: ns_places(1) == ns_places(-4) == ns_places(None) != ns_places(2))),
    Case(L + "priority.straightness", "an edge listed at the root but inside k counts for k's own placement",
         listed_at_root(5, 10),
         check=checked(lambda g: straight(g, "cb") and not straight(g, "ab")
                       and straight(lay_out(listed_at_root(10, 5)), "ab"))),
    Case(L + "priority.straightness", "an edge from a nested node's port into its content counts without "
         "INCLUDE_CHILDREN", port_into_content(10),
         check=checked(lambda g: straight(g, "pt") and straight(lay_out(port_into_content(0)), "at"))),
    *[Case(L + "layerUnzipping.strategy", f"under SPLINES an {kind} edge at a {side} port keeps its layer whole",
           sided_port_fan(side, kind == "outgoing"),
           {"edgeRouting": "SPLINES", "layered.layerUnzipping.strategy": "ALTERNATING"},
           check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(3)}) == 1))
      for side, kind in (("WEST", "outgoing"), ("EAST", "incoming"))],
    Case(L + "layerUnzipping.strategy", "under SPLINES a NORTH port without fixed sides does not keep its layer whole",
         sided_port_fan("NORTH", True, None),
         {"edgeRouting": "SPLINES", "layered.layerUnzipping.strategy": "ALTERNATING"},
         check=checked(lambda g: len({find(g, f"t{i}")["x"] for i in range(3)}) == 2)),
    *[Case(L + "wrapping.multiEdge.distancePenalty",
           f"{value} moves the cut before n5 to before n4, fewer edges crossing",
           graph(chain(20)["children"], chain(20)["edges"] + [edge("s1", "n3", "n5"), edge("s2", "n4", "n6")]),
           {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": value},
           check=checked(lambda g: wrap_cuts(g) == [4, 10, 15])) for value in (2, 1e300)],
    Case(L + "wrapping.multiEdge.distancePenalty", "Infinity keeps the planned cuts", chain_with_skips(),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": "Infinity"},
         same={"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.improveCuts": False}),
    Case(L + "wrapping.multiEdge.distancePenalty", "1e300 can move a cut by more than one layer (before n5 to before n3)",
         chain_with_skips(), {"layered.wrapping.strategy": "MULTI_EDGE",
                              "layered.wrapping.multiEdge.distancePenalty": 1e300},
         check=checked(lambda g: wrap_cuts(g)[0] == 3)),
    Case(L + "wrapping.multiEdge.distancePenalty", "NaN makes no cut", chain_with_skips(),
         {"layered.wrapping.strategy": "MULTI_EDGE", "layered.wrapping.multiEdge.distancePenalty": "NaN"},
         check=checked(lambda g: wrap_cuts(g) == [])),
    Case(L + "edgeLabels.sideSelection", "a label drawn on its edge stays on it under ALWAYS_UP",
         graph([node("a"), node("b")],
               [edge("e", "a", "b", labels=[{"id": "l", "text": "x", "width": 20, "height": 10,
                                             "layoutOptions": {PREFIX + "edgeLabels.inline": True}}])]),
         {"layered.edgeLabels.sideSelection": "ALWAYS_UP"}, same={"layered.edgeLabels.sideSelection": "ALWAYS_DOWN"}),
    *[Case(L + key, f"an edge from a nested node's content to the root, listed in {where}, follows the root's value",
           nested_levels_edge(where, "layered.edgeLabels." + key, values[0]), {"layered.edgeLabels." + key: values[0]},
           differs={"layered.edgeLabels." + key: values[1]})
      for key, values in (("sideSelection", ("ALWAYS_UP", "ALWAYS_DOWN")),
                          ("centerLabelPlacementStrategy", ("TAIL_LAYER", "HEAD_LAYER"))) for where in ("c", "root")],
    *[Case(L + key, f"an edge listed in {where} whose ends both lie in c follows c's value, not the root's",
           siblings_edge(where, "layered.edgeLabels." + key, values[0]), {"layered.edgeLabels." + key: values[1]},
           same={"layered.edgeLabels." + key: values[0]})
      for key, values in (("sideSelection", ("ALWAYS_UP", "ALWAYS_DOWN")),
                          ("centerLabelPlacementStrategy", ("TAIL_LAYER", "HEAD_LAYER"))) for where in ("root", "d2")],
    *[Case(L + key, "an edge from a nested node to its own content follows that node's value, not the root's",
           own_content_edge("layered.edgeLabels." + key, values[0]), {"layered.edgeLabels." + key: values[1]},
           same={"layered.edgeLabels." + key: values[0]})
      for key, values in (("sideSelection", ("ALWAYS_UP", "ALWAYS_DOWN")),
                          ("centerLabelPlacementStrategy", ("HEAD_LAYER", "TAIL_LAYER")))],
    *[Case(L + "layerUnzipping.strategy", f"a layer of two nodes is split where one has an edge at a {side} port "
           f"({kind}), the port's helper counting as a node",
           graph([node("s"), node("t0"), node("t1", ports=[{"id": "p", "width": 4, "height": 4,
                                                            "layoutOptions": {PREFIX + "port.side": side}}],
                                          layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"}), node("z")],
                 [edge("e0", "s", "t0"), edge("e1", "s", "t1"),
                  edge("pz", "p", "z") if kind == "outgoing" else edge("zp", "z", "p")]),
           {"layered.layerUnzipping.strategy": "ALTERNATING"},
           check=checked(lambda g: find(g, "t0")["x"] != find(g, "t1")["x"]))
      for side, kind in (("SOUTH", "outgoing"), ("WEST", "outgoing"), ("NORTH", "incoming"))],
    Case(L + "layerUnzipping.strategy", "an edge entering an EAST port from the layer before adds a helper: "
         "a layer of two nodes is split",
         graph([node("s"), node("t0"),
                node("t1", ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": side}}
                                  for p, side in (("pw", "WEST"), ("pe", "EAST"))],
                     layoutOptions={PREFIX + "portConstraints": "FIXED_SIDE"})],
               [edge("e0", "s", "t0"), edge("e1", "s", "pw"), edge("e2", "s", "pe")]),
         {"layered.layerUnzipping.strategy": "ALTERNATING"}, differs={}),
    *[Case(L + "layerUnzipping.resetOnLongEdges", f"under {d} an edge leaving a {side} port starts the dealing again; "
           "false deals on", port_edge_layer(None, side, False, d),
           check=checked(lambda g, side=side, d=d: placed(g, [f"t{i}" for i in range(5)])
                         != placed(lay_out(port_edge_layer(False, side, False, d)), [f"t{i}" for i in range(5)])))
      for d, side in (("DOWN", "NORTH"), ("LEFT", "EAST"), ("UP", "SOUTH"))],
    Case(L + "layerUnzipping.resetOnLongEdges", "an edge entering a WEST port from the layer before starts no new dealing",
         port_edge_layer(None, "WEST", True),
         check=checked(lambda g: placed(g, [f"t{i}" for i in range(5)])
                       == placed(lay_out(port_edge_layer(False, "WEST", True)), [f"t{i}" for i in range(5)]))),
    *[Case(L + "layerUnzipping.strategy", f"under {d} an edge at a {side} port adds to the count: a layer of two "
           "nodes is split", two_node_layer_with_port(side, d), {"layered.layerUnzipping.strategy": "ALTERNATING"},
           differs={}) for d, side in (("RIGHT", "SOUTH"), ("DOWN", "EAST"), ("LEFT", "NORTH"))],
    Case(L + "layerUnzipping.resetOnLongEdges", "an edge leaving a WEST port starts the dealing again; false deals on",
         back_port_layer(None),
         check=checked(lambda g: placed(g, [f"t{i}" for i in range(5)])
                       != placed(lay_out(back_port_layer(False)), [f"t{i}" for i in range(5)]))),
    Case(L + "layerUnzipping.layerSplit", "two edges at one SOUTH port add one helper: 3 is not below the count",
         port_helpers("SOUTH", 2), {"layered.layerUnzipping.strategy": "ALTERNATING"}, same={}),
    Case(L + "layerUnzipping.layerSplit", "two edges at one WEST port add a helper each: 3 splits the layer",
         port_helpers("WEST", 2), {"layered.layerUnzipping.strategy": "ALTERNATING"}, differs={}),
    *[Case(L + "layerUnzipping.layerSplit", f"an edge passing a layer of three nodes counts as a fourth: {split} "
           f"{'splits' if columns > 1 else 'leaves'} the layer", passing_edge_layer(split),
           {"layered.layerUnzipping.strategy": "ALTERNATING"},
           check=checked(lambda g, columns=columns: len({find(g, n)["x"] for n in "abc"}) == columns))
      for split, columns in ((3, 3), (4, 1))],
    Case(L + "layering.minWidth.upperBoundOnWidth", "nodes with outgoing edges can share a layer beyond the bound",
         graph([node(f"s{i}") for i in range(4)] + [node("t0"), node("t1")],
               [edge(f"e{i}{j}", f"s{i}", f"t{j}") for i in range(4) for j in range(2)]),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 1},
         check=checked(lambda g: len({find(g, f"s{i}")["x"] for i in range(4)}) == 1)),
    Case(L + "layering.minWidth.upperBoundOnWidth", "at 0 the nodes inside a compound node fed from its ports can share a layer",
         graph([node("o"), {"id": "c", "ports": [{"id": f"p{k}", "width": 4, "height": 4} for k in range(3)],
                            "layoutOptions": {L + "layering.strategy": "MIN_WIDTH", PREFIX + "separateConnectedComponents": False,
                                              L + "layering.minWidth.upperBoundOnWidth": 0},
                            "children": [node(f"i{k}") for k in range(6)],
                            "edges": [edge(f"pe{k}", f"p{k}", f"i{k}") for k in range(3)]}],
               [edge(f"oe{k}", "o", f"p{k}") for k in range(3)]), {},
         check=checked(lambda g: len({find(g, f"i{k}")["x"] for k in range(6)}) < 6)),
    Case(L + "layering.minWidth.upperBoundOnWidth", "under DOWN nodes of height 0 but with a width still read the bound",
         graph([node(f"n{i}", 30, 0) for i in range(6)], separateConnectedComponents=False, direction="DOWN"),
         {"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 100},
         differs={"layered.layering.strategy": "MIN_WIDTH", "layered.layering.minWidth.upperBoundOnWidth": 0}),
    Case(L + "layering.layerId", "under INCLUDE_CHILDREN a reversed edge into a compound node's content counts for it",
         graph([{"id": "c1", "children": [node("p"), node("p2")], "edges": [edge("pp", "p", "p2")],
                 "layoutOptions": {L + "cycleBreaking.strategy": "SCC_CONNECTIVITY"}},
                {"id": "c2", "children": [node("q")], "layoutOptions": {L + "cycleBreaking.strategy": "SCC_CONNECTIVITY"}},
                node("z")], [edge("e1", "p2", "q"), edge("e2", "q", "p"), edge("e3", "z", "q")],
               hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.cycleBreaking.strategy": "SCC_CONNECTIVITY"},
         check=checked(lambda g: find(g, "c1")["x"] < find(g, "c2")["x"]
                       and [option_of(n, "layered.layering.layerId")(g) for n in ("c1", "c2", "p", "q")]
                       == ["0", "-1", "-1", "-1"])),
    Case(L + "crossingMinimization.strategy", "INTERACTIVE keeps the components inside a compound node with wired "
         "FIXED_ORDER ports in the order of their coordinates",
         graph([node("o"), {"id": "c", "ports": [{"id": "p", "width": 4, "height": 4,
                                                  "layoutOptions": {PREFIX + "port.side": "WEST"}}],
                            "layoutOptions": {L + "crossingMinimization.strategy": "INTERACTIVE",
                                              PREFIX + "portConstraints": "FIXED_ORDER"},
                            "children": [node(f"{k}{i}", x=100 * (i - 1), y=y) for k, y in (("a", 200), ("b", 100), ("c", 0))
                                         for i in (1, 2)],
                            "edges": [edge(f"e{k}", f"{k}1", f"{k}2") for k in "abc"] + [edge("pe", "p", "a1")]}],
               [edge("oe", "o", "p")]),
         {"layered.crossingMinimization.strategy": "INTERACTIVE"},
         check=checked(lambda g: find(g, "c1")["y"] < find(g, "b1")["y"] < find(g, "a1")["y"])),
    Case(L + "considerModelOrder.groupModelOrder.cbGroupOrderStrategy",
         "ENFORCED on a level nested under INCLUDE_CHILDREN fails a FIRST node in a cycle though its nodes set ids",
         first_in_cycle_nested(a=0, b=0, c=0), error="layer constraint set to FIRST, but has at least one incoming"),
    Case(L + "crossingMinimization.greedySwitchHierarchical.type",
         "a nested node inheriting INCLUDE_CHILDREN from a force level reads its own value, not the root's",
         hub_under_force("TWO_SIDED"), {},
         check=checked(lambda g: above("b2", "b1")(g) and above("b1", "b2")(lay_out(hub_under_force(
             **{"layered.crossingMinimization.greedySwitchHierarchical.type": "TWO_SIDED"}))))),
    Case(L + "crossingMinimization.semiInteractive", "with forceNodeModelOrder it still turns greedy switching off",
         crossed_under_hub(), {"layered.crossingMinimization.forceNodeModelOrder": True,
                               "layered.crossingMinimization.semiInteractive": True},
         check=checked(lambda g: above("b1", "b2")(g) and above("b2", "b1")(lay_out(with_options(
             crossed_under_hub(), {"layered.crossingMinimization.forceNodeModelOrder": True}))))),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "ENFORCED DFS_NODE_ORDER visits c's group 0 before b's group 1, but not on a level nested under "
         "INCLUDE_CHILDREN",
         successors_by_group(False, b=1, c=0),
         check=checked(lambda g: left_to_right(g, "bc") == "cb"
                       and left_to_right(lay_out(successors_by_group(True, b=1, c=0)), "bc") == "bc")),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "ENFORCED MODEL_ORDER fails a FIRST node of group 1 where no other id is set; 0 on another node lays it out",
         first_in_cycle(a=1, b=0),
         check=checked(lambda g: fails(first_in_cycle(a=1), "layer constraint set to FIRST, but has at least one incoming"))),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "under INCLUDE_CHILDREN a distinct id set on an inner level adds to the groups a FIRST node counts",
         first_in_cycle_with_inner_group(7),
         check=checked(lambda g: find(g, "a")["x"] < find(g, "b")["x"]
                       and fails(first_in_cycle_with_inner_group(1),
                                 "layer constraint set to FIRST, but has at least one incoming"))),
    Case(L + "considerModelOrder.groupModelOrder.cycleBreakingId",
         "ENFORCED GREEDY_MODEL_ORDER puts first a node of group 1 that its edge counts choose; MODEL_ORDER puts it last",
         cycle_with_busy_node("GREEDY_MODEL_ORDER"),
         check=checked(lambda g: left_to_right(g, "abc") == "abc"
                       and left_to_right(lay_out(cycle_with_busy_node("MODEL_ORDER")), "abc") == "bca")),
    Case(L + "considerModelOrder.groupModelOrder.cbGroupOrderStrategy",
         "under ENFORCED, groups only break GREEDY_MODEL_ORDER's ties: a of group 1 still comes first",
         cycle_with_busy_node("GREEDY_MODEL_ORDER"), check=checked(lambda g: left_to_right(g, "abc") == "abc")),
    *[Case(L + "layering.coffmanGraham.layerBound", f"a bound on the top graph does not reach a compound node's content "
           f"({how})", graph([{"id": "c", "children": [node(f"i{k}") for k in range(4)],
                               "edges": [edge("ie", "i0", "i1")],
                               "layoutOptions": {L + "layering.strategy": "COFFMAN_GRAHAM",
                                                 PREFIX + "separateConnectedComponents": False}}, node("x")],
                             [edge("f", "x", "c")], hierarchyHandling=how, separateConnectedComponents=False,
                             **{"layered.layering.strategy": "COFFMAN_GRAHAM"}),
           {"layered.layering.coffmanGraham.layerBound": 1},
           check=checked(lambda g: len({find(g, f"i{k}")["x"] for k in range(4)}) == 2))
      for how in ("SEPARATE_CHILDREN", "INCLUDE_CHILDREN")],
    *[Case(L + "edgeRouting.selfLoopOrdering", "under FIXED_ORDER SEQUENCED still moves labelled loops",
           labelled_loops("SEQUENCED"),
           check=checked(lambda g, labelled_loops=labelled_loops:
                         geometry(g)["edges"] != geometry(lay_out(labelled_loops("STACKED")))["edges"]))
      for labelled_loops in [lambda ordering: graph(
          [node("a"), node("n", 60, 40, ports=[{"id": q, "width": 4, "height": 4,
                                                "layoutOptions": {PREFIX + "port.side": "NORTH"}}
                                               for q in ("q0", "q1", "q2", "q3")],
                        layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER",
                                       L + "edgeRouting.selfLoopOrdering": ordering}), node("b")],
          [edge("x", "a", "n"), edge("y", "n", "b"),
           edge("l0", "q0", "q1", labels=[{"text": "A", "width": 30, "height": 10}]),
           edge("l1", "q2", "q3", labels=[{"text": "B", "width": 30, "height": 10}])])]],
    *[Case(L + "nodePlacement.bk.fixedAlignment", "NONE picks a candidate for each component: two forks match "
           "no single candidate", forks("NONE"),
           check=checked(lambda g, forks=forks: all(
               [find(g, i)["y"] for i in ("a", "b", "c", "d", "e", "f")]
               != [find(lay_out(forks(c)), i)["y"] for i in ("a", "b", "c", "d", "e", "f")]
               for c in ("LEFTUP", "RIGHTUP", "LEFTDOWN", "RIGHTDOWN"))))
      for forks in [lambda alignment: graph(
          [node("a"), node("b", 50, 40), node("c"), node("d"), node("e"), node("f")],
          [edge("ab", "a", "b"), edge("cb", "c", "b"), edge("de", "d", "e"), edge("fe", "f", "e")],
          **{"layered.nodePlacement.bk.fixedAlignment": alignment})]],
    Case(L + "layering.layerConstraint", "LEFT post compaction can shift a LAST node away from the end of the drawing",
         graph([node("a"), node("b"), node("c"), node("l", layoutOptions={L + "layering.layerConstraint": "LAST"})],
               [edge("ab", "a", "b"), edge("bc", "b", "c"), edge("al", "a", "l")]),
         {"layered.compaction.postCompaction.strategy": "LEFT"},
         check=checked(lambda g: find(g, "l")["x"] < find(g, "c")["x"])),
    *[Case(L + "layerUnzipping.layerSplit", claim, fanned_layer(*args, **options), check=checked(
        lambda g, columns=columns: columns_of_m(g) == columns))
      for claim, args, options, columns in [
          ("the smallest value of the layer's nodes counts: one node's 2 beside 3s splits in 2", (3, 2), {}, 2),
          ("one node's 1 beside 3s leaves the layer whole", (3, 1), {}, 1),
          ("a node's value that is no integer is not counted: 2.5 beside 3s splits in 3", (3, 2.5), {}, 3),
          ("a value on the graph itself is not read: 1 there still splits in 2", (None,),
           {"layered.layerUnzipping.layerSplit": 1}, 2)]],
    Case(L + "crossingMinimization.greedySwitch.activationThreshold",
         "the components are counted together: 5 connected nodes and 2 lone ones need 8",
         switched_with_lone_nodes(7), check=checked(lambda g: above("b1", "b2")(g)
                                                    and above("b2", "b1")(lay_out(switched_with_lone_nodes(8))))),
    Case(L + "crossingMinimization.greedySwitch.activationThreshold",
         "a node marked noLayout is not counted: 7 nodes, one of them marked, need only 7",
         switched_with_lone_nodes(7, marked="i1"), check=checked(above("b2", "b1"))),
    Case(L + "compaction.connectedComponents", "a nested level of two components without ports fails too",
         graph([{"id": "c", "children": [node("a"), node("b")],
                 "layoutOptions": {L + "compaction.connectedComponents": True}}, node("d")], [edge("e", "d", "c")]),
         error="TODO: components compactor is not implemented yet"),
    Case(L + "layering.minWidth.upperLayerEstimationScalingFactor",
         "under INCLUDE_CHILDREN the root's value leaves a nested level's MIN_WIDTH layering alone",
         graph([node("p", layoutOptions={L + "layering.strategy": "MIN_WIDTH", PREFIX + "hierarchyHandling": "INCLUDE_CHILDREN"},
                     children=[node(c) for c in "abcdefg"],
                     edges=[*[edge(f"s{c}", "a", c) for c in "bcdef"], *[edge(f"t{c}", c, "g") for c in "bcdef"]]),
                node("q")], [edge("pq", "p", "q")], hierarchyHandling="INCLUDE_CHILDREN"),
         {"layered.layering.minWidth.upperLayerEstimationScalingFactor": 0}, same={}),
    *[Case(L + "edgeLabels.sideSelection", f"{value} under {direction}: of two edges side by side, "
           + ("connected, the upper one's label goes above, the lower one's below" if connected
              else "unconnected, both labels go to the value's side"),
           graph([node(c) for c in "sabcd" if connected or c != "s"],
                 ([edge("sa", "s", "a"), edge("sc", "s", "c")] if connected else [])
                 + [edge(i, i[0], i[1], labels=[{"id": "l" + i, "text": "x", "width": 20, "height": 10}])
                    for i in ("ab", "cd")]),
           {"layered.edgeLabels.sideSelection": value, "direction": direction},
           check=checked(lambda g, sides=sides: [label_side(g, "l" + i, i) for i in sorted(
               ("ab", "cd"), key=lambda i: find(g, "l" + i)["y"])] == sides))
      for value in ("SMART_UP", "SMART_DOWN") for direction in ("RIGHT", "LEFT")
      for connected, sides in ((True, ["above", "below"]),
                               (False, [{"SMART_UP": "above", "SMART_DOWN": "below"}[value]] * 2))],
    *[Case(L + "crossingMinimization.greedySwitch.activationThreshold",
           f"{threshold} on a graph of 9 nodes {'switches' if runs else 'does not switch'}: it runs only below the "
           "threshold",
           listed([f"n{i}" for i in range(9)], [(f"n{a}", f"n{b}") for a, b in (
               (0, 2), (0, 3), (0, 5), (1, 2), (1, 5), (1, 6), (2, 4), (2, 6), (2, 7), (3, 6), (3, 7))]),
           {"layered.crossingMinimization.greedySwitch.activationThreshold": threshold},
           **{"differs" if runs else "same": {"layered.crossingMinimization.greedySwitch.activationThreshold": -1}})
      for threshold, runs in ((9, False), (10, True))],
    Case(L + "crossingMinimization.forceNodeModelOrder", "INCLUDE_CHILDREN: the root's value alone can reorder a "
         "compound's content through the edges that cross into it", fed_through_port(),
         {"layered.crossingMinimization.forceNodeModelOrder": True},
         check=checked(lambda g: above("b2", "b1")(g) and above("b1", "b2")(lay_out(fed_through_port())))),
    Case(L + "interactiveReferencePoint", "INCLUDE_CHILDREN: the root's value alone can change a compound's content "
         "through the edges that cross into it", graph([node("a")]),
         check=checked(lambda g: cycle_in_compound("CENTER") != cycle_in_compound("TOP_LEFT"))),
    Case(L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy", "INCLUDE_CHILDREN: the root's value alone "
         "can move a compound's content through the edges that cross into it", graph([node("a")]),
         check=checked(lambda g: content_under_grouped_feeders() != content_under_grouped_feeders("MODEL_ORDER"))),
    Case(L + "layering.minWidth.upperBoundOnWidth", "INCLUDE_CHILDREN: the root's value alone can reorder a "
         "compound's content through the edges that cross into it", graph([node("a")]),
         check=checked(lambda g: content_under_min_width() != content_under_min_width(1))),
    *[Case(L + "layering.strategy", "under INCLUDE_CHILDREN a compound's content follows its own value "
           f"({inner or 'the default'}), not the root's ({outer or 'the default'})", layering_in_compound(outer, inner),
           check=checked(lambda g, together=together: (find(g, "s")["x"] == find(g, "p")["x"]) == together))
      for outer, inner, together in (("LONGEST_PATH_SOURCE", None, False), (None, "LONGEST_PATH_SOURCE", True),
                                     ("LONGEST_PATH_SOURCE", "LONGEST_PATH", False),
                                     ("LONGEST_PATH", "LONGEST_PATH_SOURCE", True))],
    *[Case(L + "edgeLabels.sideSelection", f"under INCLUDE_CHILDREN ({direction}) a compound's value places the labels "
           "of its content; the centre label of an edge into the content from outside follows the root's",
           labelled_in_compound(direction),
           check=checked(lambda g, d=direction: (side_at_start(g, "pq", d), side_at_start(g, "xp", d)) == ("above", "below")))
      for direction in ("RIGHT", "DOWN")],
    Case(L + "layering.coffmanGraham.layerBound", "under INCLUDE_CHILDREN a bound on the root does not reach a "
         "compound node's content",
         graph([node("x"), {"id": "C", "layoutOptions": {L + "layering.strategy": "COFFMAN_GRAHAM"},
                "children": [node("p"), node("a"), node("b"), node("c")],
                "edges": [edge("pa", "p", "a"), edge("pb", "p", "b"), edge("pc", "p", "c")]}],
               [edge("xp", "x", "p")], hierarchyHandling="INCLUDE_CHILDREN",
               **{"layered.layering.strategy": "COFFMAN_GRAHAM", "layered.layering.coffmanGraham.layerBound": 1}),
         check=checked(lambda g: find(g, "a")["x"] == find(g, "b")["x"] == find(g, "c")["x"])),
    Case(L + "nodePlacement.networkSimplex.nodeFlexibility.default", "the default BRANDES_KOEPF placement leaves NODE_SIZE "
         "unread", graph([node("b", 30, 30, layoutOptions={PREFIX + "portConstraints": "FIXED_ORDER"},
                               ports=[{"id": p, "width": 4, "height": 4, "layoutOptions": {PREFIX + "port.side": "EAST"}}
                                      for p in ("p1", "p2")]),
                          node("t1", 80, 80), node("t2", 80, 80), node("s", 30, 30)],
                         [edge("e1", "p1", "t1"), edge("e2", "p2", "t2"), edge("e0", "s", "b")]),
         {"layered.nodePlacement.networkSimplex.nodeFlexibility.default": "NODE_SIZE"}, same={}),
    *[Case(L + "layering.nodePromotion.maxIterations", claim, promotable(labelled),
           {"layered.layering.nodePromotion.strategy": strategy, "layered.layering.nodePromotion.maxIterations": value},
           check=checked(lambda g, beside=beside: find(g, "n2")["x"] == find(g, beside)["x"]))
      for strategy, value, labelled, beside, claim in (
          ("DUMMYNODE_PERCENTAGE", 5, (), "n4", "5 stops after a first pass that removes one of four edge helpers"),
          ("NODECOUNT_PERCENTAGE", 16, (), "n4", "16 of six nodes allows one pass"),
          ("NODECOUNT_PERCENTAGE", 16, (1,), "n1", "16 allows a second pass where a labelled edge counts as a node"))],
]
