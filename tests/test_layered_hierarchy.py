"""Nested levels laid out together with the root (hierarchyHandling INCLUDE_CHILDREN), as callers
see them: each compound node wraps its content, siblings keep apart, every edge (also one between
levels) comes back as one axis-parallel route from border to border, and nothing the layout made
up reaches the output."""

import json
import pathlib

import pytest

import morvik._native as native

IC = {"hierarchyHandling": "INCLUDE_CHILDREN"}
PADDING = 12.0
EPS = 1e-6


def node(ident, children=(), edges=(), options=None, ports=(), size=(30, 30)):
    document = {"id": ident, "width": size[0], "height": size[1]}
    if children:
        document["children"] = list(children)
    if edges:
        document["edges"] = list(edges)
    if ports:
        document["ports"] = [{"id": p, "width": 4, "height": 4} for p in ports]
    if options:
        document["layoutOptions"] = dict(options)
    return document


def edge(ident, source, target):
    return {"id": ident, "sources": [source], "targets": [target]}


def root(children, edges=(), options=None):
    return {"id": "root", "children": list(children), "edges": list(edges), "layoutOptions": {**IC, **(options or {})}}


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def failure(document):
    try:
        native.ruv_layout_json(json.dumps(document))
    except RuntimeError as error:
        return str(error)
    return None


def nested(depth, direction="RIGHT", leaves=2):
    """A chain of `depth` compound levels; each holds `leaves` leaves in a row and the next level
    between them: l0 -> ... -> next level -> ... """
    inner = None
    for level in reversed(range(depth)):
        children = [node(f"n{level}_{i}") for i in range(leaves)]
        edges = [edge(f"e{level}_{i}", f"n{level}_{i}", f"n{level}_{i + 1}") for i in range(leaves - 1)]
        if inner is not None:
            children.append(inner)
            edges.append(edge(f"e{level}_in", f"n{level}_{leaves - 1}", inner["id"]))
        inner = node(f"c{level}", children, edges, IC)
    return root([inner, node("after")], [edge("e_root", "c0", "after")], {"org.vedidiz.ruv.direction": direction})


class Placed:
    """Absolute boxes of every node, the parent of every node, and the absolute points of every edge's
    sections (edge coordinates are relative to the node that lists the edge)."""

    def __init__(self, result):
        self.box = {}
        self.parent = {}
        self.ports = {}
        self.edges = {}
        self.container = {}
        stack = [(result, 0.0, 0.0, None)]
        while stack:
            item, ox, oy, parent = stack.pop()
            x, y = ox + item.get("x", 0.0), oy + item.get("y", 0.0)
            self.box[item["id"]] = (x, y, item["width"], item["height"])
            self.parent[item["id"]] = parent
            for port in item.get("ports", []):
                self.ports[port["id"]] = (x + port["x"], y + port["y"], port["width"], port["height"], item["id"])
            for e in item.get("edges", []):
                self.container[e["id"]] = item["id"]
                self.edges[e["id"]] = [[(x + p["x"], y + p["y"]) for p in
                                        [s["startPoint"], *s.get("bendPoints", []), s["endPoint"]]]
                                       for s in e.get("sections", [])]
            for child in item.get("children", []):
                stack.append((child, x, y, item["id"]))


def ids(document):
    """Ids of nodes, ports and edges of a document, each with its kind."""
    found = set()
    stack = [document]
    while stack:
        item = stack.pop()
        found.add(("node", item["id"]))
        found.update(("port", p["id"]) for p in item.get("ports", []))
        found.update(("edge", e["id"]) for e in item.get("edges", []))
        stack.extend(item.get("children", []))
    return found


def on_border(point, box):
    x, y = point
    bx, by, w, h = box
    inside_x = bx - EPS <= x <= bx + w + EPS
    inside_y = by - EPS <= y <= by + h + EPS
    return (inside_y and (abs(x - bx) < EPS or abs(x - bx - w) < EPS)) or \
        (inside_x and (abs(y - by) < EPS or abs(y - by - h) < EPS))


def end_box(placed, ident):
    """The box an edge end must touch: the port's node border at the port, or the node's border."""
    if ident in placed.ports:
        px, py, pw, ph, _ = placed.ports[ident]
        return (px, py, pw, ph)
    return placed.box[ident]


def touches(point, box):
    x, y = point
    bx, by, w, h = box
    return bx - EPS <= x <= bx + w + EPS and by - EPS <= y <= by + h + EPS


def check_edges(document, placed):
    for item in edges_of(document):
        routes = placed.edges[item["id"]]
        assert len(routes) == 1, item["id"]
        points = routes[0]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            assert abs(x0 - x1) < EPS or abs(y0 - y1) < EPS, (item["id"], points)
        for point, end in ((points[0], item["sources"][0]), (points[-1], item["targets"][0])):
            if end in placed.ports:
                assert touches(point, end_box(placed, end)), (item["id"], point, end)
            else:
                assert on_border(point, placed.box[end]), (item["id"], point, end, placed.box[end])


def edges_of(document):
    stack = [document]
    while stack:
        item = stack.pop()
        yield from item.get("edges", [])
        stack.extend(item.get("children", []))


def check_nesting(result, exact=True):
    """Siblings do not overlap, and each compound node holds its children inside its padding; with
    `exact` (no external-port dummies, which take room of their own) it is exactly their bounding
    box plus its padding."""
    stack = [result]
    while stack:
        item = stack.pop()
        children = item.get("children", [])
        stack.extend(children)
        boxes = [(c["x"], c["y"], c["width"], c["height"]) for c in children]
        for i, (x, y, w, h) in enumerate(boxes):
            for (x2, y2, w2, h2) in boxes[i + 1:]:
                assert x + w <= x2 + EPS or x2 + w2 <= x + EPS or y + h <= y2 + EPS or y2 + h2 <= y + EPS, item["id"]
        if not children or item["id"] == "root":
            continue
        left, top = min(x for x, _, _, _ in boxes), min(y for _, y, _, _ in boxes)
        right, bottom = max(x + w for x, _, w, _ in boxes) + PADDING, max(y + h for _, y, _, h in boxes) + PADDING
        if exact:
            assert (left, top, right, bottom) == pytest.approx((PADDING, PADDING, item["width"], item["height"]))
        else:
            assert left >= PADDING - EPS and top >= PADDING - EPS, item["id"]
            assert right <= item["width"] + EPS and bottom <= item["height"] + EPS, item["id"]


def forward(direction, placed, source, target):
    sx, sy, sw, sh = placed.box[source]
    tx, ty, _, _ = placed.box[target]
    return sx + sw <= tx + EPS if direction == "RIGHT" else sy + sh <= ty + EPS


@pytest.mark.parametrize("document, message", [
    (root([node("c", [node("a")], options={**IC, "crossingMinimization.strategy": "INTERACTIVE"})]),
     "The hierarchy aware processor INTERACTIVE in a child node is only allowed if the root node specifies the "
     "same hierarchical processor."),
    (root([node("c", [node("a")], options={**IC, "crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"})],
          options={"crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"}),
     "TODO: crossing minimization strategy MEDIAN_LAYER_SWEEP is not implemented yet"),
    # A compound node without the strategy reads LAYER_SWEEP.
    (root([node("c", [node("a")], options=IC)], options={"crossingMinimization.strategy": "NONE"}),
     "The hierarchy aware processor LAYER_SWEEP in a child node is only allowed if the root node specifies the "
     "same hierarchical processor."),
    (root([node("c", [node("a")], options={**IC, "crossingMinimization.strategy": "NONE"})],
          options={"crossingMinimization.strategy": "NONE"}), None),
])
def test_failures(document, message):
    assert failure(document) == message


@pytest.mark.parametrize("depth", [3, 60])
@pytest.mark.parametrize("direction", ["RIGHT", "DOWN"])
def test_nested_levels_wrap_their_content_and_route_every_edge_in_one_section(depth, direction):
    document = nested(depth, direction)
    result = lay_out(document)
    placed = Placed(result)
    assert ids(result) == ids(document)
    check_nesting(result)
    check_edges(document, placed)
    for item in edges_of(document):
        assert forward(direction, placed, item["sources"][0], item["targets"][0]), item["id"]


def test_minimum_size_centres_the_content():
    options = {**IC, "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(300,200)",
               "contentAlignment": "[H_CENTER, V_CENTER]"}
    result = lay_out(root([node("c", [node("a"), node("b")], [edge("e", "a", "b")], options)]))
    compound = result["children"][0]
    assert (compound["width"], compound["height"]) == (300.0, 200.0)
    boxes = [(c["x"], c["y"], c["width"], c["height"]) for c in compound["children"]]
    left, right = min(b[0] for b in boxes), max(b[0] + b[2] for b in boxes)
    top, bottom = min(b[1] for b in boxes), max(b[1] + b[3] for b in boxes)
    assert (left + right) / 2 == pytest.approx(150.0)
    assert (top + bottom) / 2 == pytest.approx(100.0)


def geometry(result):
    placed = Placed(result)
    return placed.box, placed.edges, placed.ports


def test_seeds_zero_one_and_none_and_reruns_give_the_same_layout():
    document = nested(4)
    layouts = []
    for seed in (None, 0, 1, None):
        options = dict(document["layoutOptions"])
        if seed is not None:
            options["randomSeed"] = str(seed)
        layouts.append(geometry(lay_out({**document, "layoutOptions": options})))
    assert all(layout == layouts[0] for layout in layouts)


def crossing(kind):
    """Edges between levels: into, out of and between compound nodes, across two levels, and
    through a compound node's own port."""
    p = node("P", [node("b"), node("c")], [edge("bc", "b", "c")], IC, ports=["p_in"])
    q = node("Q", [node("d"), node("R", [node("f")], options=IC)], [edge("dR", "d", "R")], IC)
    edges = {
        "into": [edge("x", "a", "b")],
        "out_of": [edge("x", "c", "z")],
        "between": [edge("x", "c", "d")],
        "two_levels": [edge("x", "a", "f"), edge("y", "f", "z")],
        "own_port": [edge("x", "a", "p_in"), edge("y", "p_in", "b")],
    }[kind]
    inner = [item for item in edges if item["id"] == "y" and kind == "own_port"]
    if inner:
        p["edges"] = p["edges"] + inner
        edges = [item for item in edges if item not in inner]
    return [node("a"), p, q, node("z")], edges


def with_strategy(document, strategy):
    """The crossing minimization strategy on the root and on every compound node."""
    option = {"crossingMinimization.strategy": strategy}
    stack = [document]
    while stack:
        item = stack.pop()
        stack.extend(item.get("children", []))
        if "children" in item:
            item.setdefault("layoutOptions", {}).update(option)
    return document


# With NONE every inner graph is laid out to its end before its parent starts; its parent node must
# still get the size and port sides of the layout direction, not of the turned coordinates the
# inner graph works in (under DOWN the compound nodes came out with width and height swapped).
@pytest.mark.parametrize("strategy", ["LAYER_SWEEP", "NONE"])
@pytest.mark.parametrize("kind", ["into", "out_of", "between", "two_levels", "own_port"])
@pytest.mark.parametrize("direction", ["RIGHT", "DOWN", "UP"])
def test_edges_between_levels_come_back_as_one_route_from_border_to_border(kind, direction, strategy):
    children, edges = crossing(kind)
    document = with_strategy(root(children, edges, {"org.vedidiz.ruv.direction": direction}), strategy)
    result = lay_out(document)
    placed = Placed(result)
    assert ids(result) == ids(document)
    check_nesting(result, exact=False)
    check_edges(document, placed)


def deep_edge(depth):
    """An edge from the innermost of `depth` levels to a node of the root."""
    inner = node("leaf")
    for level in reversed(range(depth)):
        inner = node(f"c{level}", [inner], options=IC)
    return root([inner, node("z")], [edge("deep", "leaf", "z")])


def many_edges(count):
    """`count` edges from the leaves of one compound node to the leaves of another."""
    p = node("P", [node(f"p{i}") for i in range(count)], options=IC)
    q = node("Q", [node(f"q{i}") for i in range(count)], options=IC)
    return root([p, q], [edge(f"e{i}", f"p{i}", f"q{(i * 7) % count}") for i in range(count)])


def many_ports(count):
    """A compound node with `count` ports, each joined to a leaf inside and to a node outside."""
    ports = [f"o{i}" for i in range(count)]
    p = node("P", [node("in")], [edge(f"i{i}", f"o{i}", "in") for i in range(count)], IC, ports=ports)
    return root([node("a"), p], [edge(f"x{i}", "a", f"o{i}") for i in range(count)])


@pytest.mark.parametrize("document", [deep_edge(60), many_edges(1000), many_ports(1000)],
                         ids=["edge across 60 levels", "1000 edges between two compound nodes",
                              "compound node with 1000 ports"])
def test_large_hierarchies_give_a_layout(document):
    result = lay_out(document)
    placed = Placed(result)
    assert ids(result) == ids(document)
    check_nesting(result, exact=False)
    for routes in placed.edges.values():
        assert len(routes) == 1


@pytest.mark.parametrize("value", ["NaN", "Infinity", "-Infinity"])
def test_non_finite_sizes_and_spacings_give_a_result(value):
    options = {**IC, "nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": f"({value},{value})",
               "spacing.edgeEdge": value, "spacing.nodeNode": value}
    children, edges = crossing("between")
    edges = edges + [{**edge("thick", "a", "b"), "layoutOptions": {"edge.thickness": value}}]
    document = root(children, edges, options)
    for child in document["children"]:
        if "children" in child:
            child["layoutOptions"].update(options)
    result = lay_out(document)
    assert ids(result) == ids(document)


@pytest.mark.parametrize("constraints", ["FIXED_SIDE", "FIXED_ORDER", "FIXED_RATIO", "FIXED_POS"])
def test_sideless_ports_of_a_compound_node_of_size_zero_get_a_side(constraints):
    # Two ports without a side on a node of size 0 whose constraints fix sides; with crossing
    # minimization NONE the node's ports are sorted in the same pass, which aborted on side-less
    # ports before they were given the side the flat import gives.
    none = {"crossingMinimization.strategy": "NONE"}
    compound = node("C", [node("k"), node("m")], [edge("pk", "p0", "k"), edge("qm", "p1", "m")],
                    {**IC, **none, "portConstraints": constraints}, ports=["p0", "p1"], size=(0, 0))
    document = root([node("a"), compound], [edge("ap", "a", "p0"), edge("aq", "a", "p1")], none)
    result = lay_out(document)
    sides = {p["id"]: p["layoutOptions"]["org.vedidiz.ruv.port.side"] for p in result["children"][1]["ports"]}
    # Nothing to compute the side from at size 0: the direction's forward side.
    assert sides == {"p0": "EAST", "p1": "EAST"}
    check_edges(document, Placed(result))


# The corpus holds, besides documents of every feature, the smallest documents that reached aborts
# of the crossing minimization and the spline router in joint layouts: a compound node's port naming
# its dummy in the nested graph taken for a north/south dummy of the node's own layer (sweep type
# decision, north/south crossings), an end layer that also holds an inner node constrained to it or
# the stand-ins of north and south external ports, an edge whose far port lies beyond the ports
# counted, and compound node ports on the north or south side without a spline routing height.
CORPUS = sorted((pathlib.Path(__file__).parent.parent / "fuzz" / "corpus" / "ruv").glob("layered_include_children_*.json"))


@pytest.mark.parametrize("path", CORPUS, ids=[p.stem for p in CORPUS])
def test_fuzz_corpus_documents_give_a_layout_or_a_message(path):
    # A broken invariant raises the module's abort exception, which is no RuntimeError and fails the test.
    message = failure(json.loads(path.read_text()))
    assert message is None or message.startswith("The hierarchy aware processor")
