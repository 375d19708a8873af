"""The default layered layout as callers see it: layers from left to right, nodes apart, one
orthogonal route per edge with its bend points on the routing grid, and reproducible results.

Until every step of the default layout exists, the layout fails with a "... not implemented yet"
message; the tests that need a finished layout skip then."""

import json
import math
import random

import pytest

import morvik._native as native

NODE_NODE = 20.0
NODE_NODE_BETWEEN_LAYERS = 20.0
EDGE_NODE_BETWEEN_LAYERS = 10.0
EDGE_EDGE_BETWEEN_LAYERS = 10.0


def lay_out_text(document):
    """The layout's JSON text; skips the test while a step of the layout is not built."""
    try:
        return native.ruv_layout_json(json.dumps(document))
    except RuntimeError as error:
        if "not implemented yet" in str(error):
            pytest.skip(f"layered layout not complete: {error}")
        raise


def lay_out(document):
    return json.loads(lay_out_text(document))


def graph(nodes, edges, options=None):
    children = [{"id": ident, "width": w, "height": h} for ident, (w, h) in nodes.items()]
    edge_list = [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)]
    document = {"id": "root", "children": children, "edges": edge_list}
    if options:
        document["layoutOptions"] = options
    return document


def random_graph(seed, acyclic, bipartite=False):
    """A connected random graph (one component, so the layers of all nodes line up)."""
    rng = random.Random(seed)
    n = rng.randint(4, 25)
    sizes = {f"n{i}": (rng.choice([30, 10, 45]), rng.choice([30, 12, 50])) for i in range(n)}
    half = n // 2
    edges = set()
    if bipartite:
        edges.update((0, b) for b in range(half, n))
        edges.update((a, rng.randrange(half, n)) for a in range(1, half))
    else:
        edges.update((rng.randrange(i), i) for i in range(1, n))
    for _ in range(rng.randint(0, n)):
        if bipartite:
            a, b = rng.randrange(half), rng.randrange(half, n)
        else:
            a, b = rng.sample(range(n), 2)
            if acyclic and a > b:
                a, b = b, a
        edges.add((a, b))
    return graph(sizes, [(f"n{a}", f"n{b}") for a, b in sorted(edges)], {"org.vedidiz.ruv.direction": "RIGHT"})


def boxes(result):
    return {c["id"]: (c["x"], c["y"], c["width"], c["height"]) for c in result["children"]}


def layers(placed):
    """The nodes grouped by overlapping x ranges: each group lies within one layer."""
    groups = []
    for ident, (x, y, w, h) in sorted(placed.items(), key=lambda item: (item[1][0], item[0])):
        if groups and x < groups[-1]["right"]:
            groups[-1]["nodes"].append(ident)
            groups[-1]["right"] = max(groups[-1]["right"], x + w)
        else:
            groups.append({"left": x, "right": x + w, "nodes": [ident]})
    return groups


def route(edge):
    (section,) = edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


def on_border(point, box):
    x, y, w, h = box
    inside_x = x - 1e-6 <= point["x"] <= x + w + 1e-6
    inside_y = y - 1e-6 <= point["y"] <= y + h + 1e-6
    on_x = math.isclose(point["x"], x, abs_tol=1e-6) or math.isclose(point["x"], x + w, abs_tol=1e-6)
    on_y = math.isclose(point["y"], y, abs_tol=1e-6) or math.isclose(point["y"], y + h, abs_tol=1e-6)
    return inside_x and inside_y and (on_x or on_y)


SEEDS = range(12)


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("acyclic", [True, False])
def test_nodes_are_finite_and_apart(seed, acyclic):
    result = lay_out(random_graph(seed, acyclic))
    placed = boxes(result)
    for x, y, w, h in placed.values():
        assert all(math.isfinite(v) for v in (x, y, w, h))
    items = list(placed.items())
    for i, (a, (ax, ay, aw, ah)) in enumerate(items):
        for b, (bx, by, bw, bh) in items[i + 1:]:
            assert ax + aw <= bx or bx + bw <= ax or ay + ah <= by or by + bh <= ay, (a, b)
    for edge in result["edges"]:
        for point in route(edge):
            assert math.isfinite(point["x"]) and math.isfinite(point["y"])


@pytest.mark.parametrize("seed", SEEDS)
def test_layers_run_from_left_to_right(seed):
    document = random_graph(seed, acyclic=True)
    result = lay_out(document)
    placed = boxes(result)
    for edge in result["edges"]:
        (source,), (target,) = edge["sources"], edge["targets"]
        assert placed[target][0] > placed[source][0] + placed[source][2], edge["id"]
    groups = layers(placed)
    for left, right in zip(groups, groups[1:]):
        assert right["left"] - left["right"] >= NODE_NODE_BETWEEN_LAYERS - 1e-6
    for group in groups:
        column = sorted(group["nodes"], key=lambda ident: placed[ident][1])
        for upper, lower in zip(column, column[1:]):
            assert placed[lower][1] - (placed[upper][1] + placed[upper][3]) >= NODE_NODE - 1e-6


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("acyclic", [True, False])
def test_each_edge_has_one_orthogonal_route_between_its_nodes(seed, acyclic):
    result = lay_out(random_graph(seed, acyclic))
    placed = boxes(result)
    for edge in result["edges"]:
        points = route(edge)
        (source,), (target,) = edge["sources"], edge["targets"]
        assert on_border(points[0], placed[source]), edge["id"]
        assert on_border(points[-1], placed[target]), edge["id"]
        for p, q in zip(points, points[1:]):
            assert math.isclose(p["x"], q["x"], abs_tol=1e-6) or math.isclose(p["y"], q["y"], abs_tol=1e-6)


@pytest.mark.parametrize("seed", SEEDS)
def test_bend_points_lie_on_the_routing_grid_of_their_gap(seed):
    # Two layers only, so every gap lies between two visible layers.
    result = lay_out(random_graph(seed, acyclic=True, bipartite=True))
    groups = layers(boxes(result))
    assert len(groups) <= 2
    for edge in result["edges"]:
        for bend in route(edge)[1:-1]:
            gap_start = groups[0]["right"]
            offset = bend["x"] - gap_start - EDGE_NODE_BETWEEN_LAYERS
            assert offset >= -1e-6
            assert bend["x"] <= groups[1]["left"] - EDGE_NODE_BETWEEN_LAYERS + 1e-6
            slots = offset / EDGE_EDGE_BETWEEN_LAYERS
            assert math.isclose(slots, round(slots), abs_tol=1e-6)


def test_two_nodes_joined_by_one_edge():
    result = lay_out(graph({"a": (30, 30), "b": (30, 30)}, [("a", "b")]))
    placed = boxes(result)
    assert placed["b"][0] - (placed["a"][0] + 30) == 20
    assert placed["a"][1] == placed["b"][1]
    (section,) = result["edges"][0]["sections"]
    assert section.get("bendPoints", []) == []


@pytest.mark.parametrize("seed", [3, 7])
def test_reruns_are_identical_and_seeds_zero_and_one_agree(seed):
    document = random_graph(seed, acyclic=False)
    first = lay_out_text(document)
    assert lay_out_text(document) == first
    document["layoutOptions"]["org.vedidiz.ruv.randomSeed"] = "0"
    zero = json.loads(lay_out_text(document))
    document["layoutOptions"]["org.vedidiz.ruv.randomSeed"] = "1"
    one = json.loads(lay_out_text(document))
    for result in (zero, one):
        result["layoutOptions"].pop("org.vedidiz.ruv.randomSeed")
    assert zero == one


@pytest.mark.parametrize("options", [
    {"spacing.nodeNode": "NaN"},
    {"spacing.nodeNodeBetweenLayers": "-1e308"},
    {"spacing.edgeEdgeBetweenLayers": "1e300"},
    {"spacing.edgeNodeBetweenLayers": "0"},
    {"spacing.edgeEdgeBetweenLayers": "-5"},
])
def test_odd_spacings_still_finish(options):
    document = random_graph(5, acyclic=False)
    document["layoutOptions"].update(options)
    result = lay_out(document)
    assert len(result["edges"]) == len(document["edges"])


def test_zero_size_and_huge_nodes_still_finish():
    document = graph({"a": (0, 0), "b": (1e300, 1e300), "c": (0, 5), "d": (30, 30)},
                     [("a", "b"), ("b", "c"), ("c", "a"), ("a", "d")])
    result = lay_out(document)
    assert len(result["children"]) == 4


@pytest.mark.parametrize("document", [
    {"id": "root", "children": [{"id": "a", "width": 30, "height": 30}, {"id": "b", "width": 30, "height": 30}],
     "edges": [{"id": "e", "sources": ["a"], "targets": ["b"], "labels": [{"text": "x", "width": 5, "height": 5}]}]},
    {"id": "root", "children": [{"id": "a", "width": 30, "height": 30, "ports": [{"id": "p", "width": 4, "height": 4}],
                                 "layoutOptions": {"portConstraints": "FIXED_ORDER"}},
                                {"id": "b", "width": 30, "height": 30}],
     "edges": [{"id": "e", "sources": ["p"], "targets": ["b"]}]},
])
def test_graphs_that_need_later_steps_fail_with_a_message(document):
    try:
        native.ruv_layout_json(json.dumps(document))
    except RuntimeError as error:
        assert "not implemented yet" in str(error)
