"""Ports of compound nodes under fixed port sides, laid out together with the levels inside them,
with every node placer: a port on any side whose edges lead into the compound node, out of it or
two levels down, and edges between the contents of two such compound nodes, in horizontal and
vertical layouts. Each lays out with finite numbers, keeps every input element, nests each level
inside its compound node and gives every edge one route that starts and ends at its two ends.
(The network simplex placer once aborted on these: it followed a compound node's port link into
the nested graph, and it found no place for an edge at a port across the layout direction.)"""

import itertools
import math

import pytest

from test_layered_hierarchy import IC, Placed, check_nesting, edge, edges_of, end_box, ids, lay_out, node, on_border, \
    root, touches

R = "org.vedidiz.ruv."
PLACERS = ["NETWORK_SIMPLEX", "BRANDES_KOEPF", "LINEAR_SEGMENTS", "SIMPLE", "INTERACTIVE"]
SIDES = ["NORTH", "SOUTH", "EAST", "WEST"]
CONSTRAINTS = ["FIXED_SIDE", "FIXED_POS"]
DIRECTIONS = ["RIGHT", "DOWN"]


def compound(ident, children, side, constraints, port):
    document = node(ident, children, options={R + "portConstraints": constraints, **IC}, ports=[port])
    document["ports"][0]["layoutOptions"] = {R + "port.side": side}
    return document


def case(kind, side, constraints):
    """(children of the root, edges of the root) of one kind of hierarchical port use."""
    inner = [node("b", size=(50, 100))]
    if kind == "deep":
        inner = [node("m", [node("b", size=(50, 100))], options=IC, size=(40, 40))]
    children = [compound("P", inner, side, constraints, "p")]
    edges = {
        "into": [edge("e", "p", "b")],
        "out_of": [edge("e", "b", "p")],
        "both": [edge("e", "p", "b"), edge("f", "b", "p")],
        "deep": [edge("e", "p", "b")],
        "siblings": [edge("e", "p", "b"), edge("f", "b", "k"), edge("g", "q", "k")],
    }[kind]
    if kind == "siblings":
        children.append(compound("Q", [node("k", size=(10, 10))], side, constraints, "q"))
    return children, edges


def finite(value):
    if isinstance(value, dict):
        return all(finite(v) for v in value.values())
    if isinstance(value, list):
        return all(finite(v) for v in value)
    return not isinstance(value, float) or math.isfinite(value)


def check_routes(document, placed):
    for item in edges_of(document):
        routes = placed.edges[item["id"]]
        assert len(routes) == 1, item["id"]
        points = routes[0]
        for point, end in ((points[0], item["sources"][0]), (points[-1], item["targets"][0])):
            if end in placed.ports:
                assert touches(point, end_box(placed, end)), (item["id"], point, end)
            else:
                assert on_border(point, placed.box[end]), (item["id"], point, end)


@pytest.mark.parametrize("placer", PLACERS)
@pytest.mark.parametrize("kind", ["into", "out_of", "both", "deep", "siblings"])
def test_compound_node_ports_on_fixed_sides_lay_out_with_every_placer(kind, placer):
    for side, constraints, direction in itertools.product(SIDES, CONSTRAINTS, DIRECTIONS):
        children, edges = case(kind, side, constraints)
        document = root(children, edges, {R + "direction": direction,
                                          R + "layered.nodePlacement.strategy": placer})
        where = (side, constraints, direction)
        result = lay_out(document)
        assert finite(result), where
        assert ids(result) == ids(document), where
        check_nesting(result, exact=False)
        check_routes(document, Placed(result))
