"""Horizontal post-compaction of the layered layout as callers see it: after routing, nodes and the
vertical pieces of edge routes move along x by the chosen strategy, and the drawing never gets wider
than without compaction."""

import json
import math
import random

import pytest

import morvik._native as native

STRATEGY = "org.vedidiz.ruv.layered.compaction.postCompaction.strategy"
CONSTRAINTS = "org.vedidiz.ruv.layered.compaction.postCompaction.constraints"
LONGEST_PATH = ["LEFT", "RIGHT", "LEFT_RIGHT_CONSTRAINT_LOCKING", "LEFT_RIGHT_CONNECTION_LOCKING"]
SCANLINE_FAILURE = "Invalid hitboxes for scanline constraint calculation."


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def failure(document):
    with pytest.raises(RuntimeError) as error:
        native.ruv_layout_json(json.dumps(document))
    return str(error.value)


def graph(nodes, edges, options):
    return {
        "id": "root",
        "layoutOptions": {"org.vedidiz.ruv.direction": "RIGHT", **options},
        "children": [{"id": ident, "width": w, "height": h} for ident, (w, h) in nodes.items()],
        "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)],
    }


def random_graph(seed, options):
    """A connected random graph whose node widths all differ, so no two nodes of a layer share a
    centre; half of the graphs have cycles."""
    rng = random.Random(seed)
    n = rng.randint(4, 30)
    widths = rng.sample(range(20, 20 + 3 * n), n)
    sizes = {f"n{i}": (widths[i] + 0.25, rng.choice([12, 30, 50])) for i in range(n)}
    edges = {(rng.randrange(i), i) for i in range(1, n)}
    for _ in range(rng.randint(0, n)):
        a, b = rng.sample(range(n), 2)
        if seed % 2 == 0 and a > b:
            a, b = b, a
        edges.add((a, b))
    return graph(sizes, [(f"n{a}", f"n{b}") for a, b in sorted(edges)], options)


def boxes(result):
    return {c["id"]: (c["x"], c["y"], c["width"], c["height"]) for c in result["children"]}


def route(edge):
    (section,) = edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


def on_border(point, box):
    x, y, w, h = box
    inside = x - 1e-6 <= point["x"] <= x + w + 1e-6 and y - 1e-6 <= point["y"] <= y + h + 1e-6
    on_x = math.isclose(point["x"], x, abs_tol=1e-6) or math.isclose(point["x"], x + w, abs_tol=1e-6)
    on_y = math.isclose(point["y"], y, abs_tol=1e-6) or math.isclose(point["y"], y + h, abs_tol=1e-6)
    return inside and (on_x or on_y)


def assert_valid(result):
    placed = boxes(result)
    items = list(placed.items())
    for i, (a, (ax, ay, aw, ah)) in enumerate(items):
        assert all(math.isfinite(v) for v in (ax, ay, aw, ah))
        for b, (bx, by, bw, bh) in items[i + 1:]:
            assert ax + aw <= bx + 1e-6 or bx + bw <= ax + 1e-6 or ay + ah <= by or by + bh <= ay, (a, b)
        assert ax >= -1e-6 and ax + aw <= result["width"] + 1e-6
    for edge in result["edges"]:
        points = route(edge)
        (source,), (target,) = edge["sources"], edge["targets"]
        assert on_border(points[0], placed[source]), edge["id"]
        assert on_border(points[-1], placed[target]), edge["id"]
        for p, q in zip(points, points[1:]):
            assert math.isclose(p["x"], q["x"], abs_tol=1e-6) or math.isclose(p["y"], q["y"], abs_tol=1e-6)


def test_undefined_edges_cannot_be_compacted():
    document = graph({"a": (30, 30), "b": (30, 30)}, [("a", "b")],
                     {"org.vedidiz.ruv.edgeRouting": "UNDEFINED", STRATEGY: "LEFT"})
    assert failure(document) == "Compaction not supported for UNDEFINED edges."


def test_none_ignores_the_constraint_calculation():
    plain = random_graph(3, {})
    quadratic = random_graph(3, {STRATEGY: "NONE", CONSTRAINTS: "QUADRATIC"})
    first, second = lay_out(plain), lay_out(quadratic)
    assert boxes(first) == boxes(second)
    assert [route(e) for e in first["edges"]] == [route(e) for e in second["edges"]]
    assert (first["width"], first["height"]) == (second["width"], second["height"])


@pytest.mark.parametrize("seed", range(8))
@pytest.mark.parametrize("constraints", ["SCANLINE", "QUADRATIC"])
@pytest.mark.parametrize("strategy", [*LONGEST_PATH, "EDGE_LENGTH"])
def test_every_strategy_gives_a_valid_layout(strategy, constraints, seed):
    plain = lay_out(random_graph(seed, {}))
    result = lay_out(random_graph(seed, {STRATEGY: strategy, CONSTRAINTS: constraints}))
    assert_valid(result)
    before, after = boxes(plain), boxes(result)
    # Only x changes: the nodes keep their vertical distances.
    shift = after["n0"][1] - before["n0"][1]
    for ident, (x, y, w, h) in after.items():
        assert math.isclose(y - before[ident][1], shift, abs_tol=1e-6), ident
    if strategy in LONGEST_PATH:
        assert result["width"] <= plain["width"] + 1e-6
    else:
        for ident, (x, y, w, h) in after.items():
            assert math.isclose(x - after["n0"][0], round(x - after["n0"][0]), abs_tol=1e-6), ident


def test_left_pulls_a_successor_in_beside_a_wide_node():
    # w is wide and alone; n's successor s lies in n's row, beyond w's layer. Compacted to the left,
    # s moves in next to n and the drawing narrows.
    nodes = {"w": (200, 30), "n": (30, 30), "s": (30, 30)}
    options = {"org.vedidiz.ruv.separateConnectedComponents": "false"}
    plain = lay_out(graph(nodes, [("n", "s")], options))
    result = lay_out(graph(nodes, [("n", "s")], {**options, STRATEGY: "LEFT"}))
    before, after = boxes(plain), boxes(result)
    assert before["s"][0] >= before["w"][0] + 200
    assert after["s"][0] < before["s"][0]
    assert after["s"][0] < after["w"][0] + 200
    assert result["width"] < plain["width"]
    assert_valid(result)


def test_two_nodes_of_one_layer_with_one_centre():
    # Two equal sinks of one source, 5 apart: stretched by 4.5 each, the sweep meets one centre twice.
    # The scanline cannot order them, so the compaction is given up and the drawing stays as placed.
    nodes = {"a": (30, 30), "b": (30, 30), "c": (30, 30)}
    options = {"org.vedidiz.ruv.spacing.nodeNode": "5", STRATEGY: "LEFT"}
    placed = lay_out(graph(nodes, [("a", "b"), ("a", "c")], {**options, STRATEGY: "NONE"}))
    given_up = lay_out(graph(nodes, [("a", "b"), ("a", "c")], options))
    assert [(c["x"], c["y"]) for c in given_up["children"]] == [(c["x"], c["y"]) for c in placed["children"]]
    assert [e["sections"] for e in given_up["edges"]] == [e["sections"] for e in placed["edges"]]
    assert_valid(lay_out(graph(nodes, [("a", "b"), ("a", "c")], {**options, CONSTRAINTS: "QUADRATIC"})))


@pytest.mark.parametrize("strategy", [*LONGEST_PATH, "EDGE_LENGTH"])
def test_a_level_whose_only_child_has_no_layout_keeps_its_padding_size(strategy):
    document = {"id": "root", "children": [{"id": "a", "width": 10, "height": 10, "layoutOptions": {"noLayout": "true"}}],
                "layoutOptions": {"separateConnectedComponents": "false", STRATEGY: strategy}}
    result = lay_out(document)
    assert (result["width"], result["height"]) == (24.0, 24.0)


@pytest.mark.parametrize("options", [
    {"spacing.nodeNode": "NaN"},
    {"spacing.edgeEdgeBetweenLayers": "NaN"},
    {"spacing.nodeNodeBetweenLayers": "1e300"},
    {"spacing.edgeEdge": "-5"},
])
@pytest.mark.parametrize("strategy", ["LEFT", "EDGE_LENGTH"])
def test_odd_spacings_end_with_a_result_or_a_message(options, strategy):
    document = random_graph(5, {STRATEGY: strategy, **options})
    try:
        result = lay_out(document)
    except RuntimeError as error:
        assert str(error) in (SCANLINE_FAILURE,
                              "Network simplex compaction: the layout exceeds the 32-bit coordinate range")
    else:
        assert len(result["edges"]) == len(document["edges"])


@pytest.mark.parametrize("seed", range(6))
@pytest.mark.parametrize("strategy", [*LONGEST_PATH, "EDGE_LENGTH"])
def test_spline_routes_are_compacted_with_their_nodes(strategy, seed):
    spline = {"org.vedidiz.ruv.edgeRouting": "SPLINES"}
    before = boxes(lay_out(random_graph(seed, spline)))
    result = lay_out(random_graph(seed, {**spline, STRATEGY: strategy}))
    after = boxes(result)
    items = list(after.items())
    for i, (a, (ax, ay, aw, ah)) in enumerate(items):
        assert math.isclose(ay - before[a][1], after["n0"][1] - before["n0"][1], abs_tol=1e-6), a
        for b, (bx, by, bw, bh) in items[i + 1:]:
            assert ax + aw <= bx + 1e-6 or bx + bw <= ax + 1e-6 or ay + ah <= by or by + bh <= ay, (a, b)
    for edge in result["edges"]:
        for point in route(edge):
            assert -1e-6 <= point["x"] <= result["width"] + 1e-6, edge["id"]


@pytest.mark.parametrize("strategy", [*LONGEST_PATH, "EDGE_LENGTH"])
def test_edge_label_dummies_are_compacted_like_nodes(strategy):
    document = random_graph(4, {STRATEGY: strategy})
    for i, edge in enumerate(document["edges"]):
        placement = ("CENTER", "HEAD", "TAIL")[i % 3]
        edge["labels"] = [{"text": "label", "width": 17, "height": 6,
                           "layoutOptions": {"org.vedidiz.ruv.edgeLabels.placement": placement}}]
    assert_valid(lay_out(document))
