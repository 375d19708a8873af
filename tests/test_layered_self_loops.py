"""Self-loops in the layered layout: taken out before layering, given sides, slots and labels, and
routed around their node, orthogonally, as polylines or as splines."""

import json
import random

import pytest

import morvik._native as native

EPS = 1e-6


def lay_out(document):
    """The laid-out graph; skips the test while a step the graph needs is not built."""
    try:
        return json.loads(native.ruv_layout_json(json.dumps(document)))
    except RuntimeError as error:
        if "not implemented yet" in str(error):
            pytest.skip(f"layered layout not complete: {error}")
        raise


def loop_graph(count, node_options=None, options=None, labels=None, size=(30, 30), ports=None):
    """One node "a" with `count` self-loops; labels maps a loop index to its label size."""
    node = {"id": "a", "width": size[0], "height": size[1]}
    if node_options:
        node["layoutOptions"] = node_options
    if ports:
        node["ports"] = ports
    edges = []
    for i in range(count):
        edge = {"id": f"l{i}", "sources": ["a"], "targets": ["a"]}
        if labels and i in labels:
            w, h = labels[i]
            edge["labels"] = [{"text": f"label {i}", "width": w, "height": h}]
        edges.append(edge)
    document = {"id": "root", "children": [node], "edges": edges}
    if options:
        document["layoutOptions"] = options
    return document


def route(result, ident):
    """The start point, the bend points and the end point of the edge as (x, y) tuples."""
    edge = next(e for e in result["edges"] if e["id"] == ident)
    (section,) = edge["sections"]
    point = lambda p: (p["x"], p["y"])
    return point(section["startPoint"]), [point(p) for p in section.get("bendPoints", [])], point(section["endPoint"])


def box(result, ident="a"):
    node = next(n for n in result["children"] if n["id"] == ident)
    return node["x"], node["y"], node["width"], node["height"]


@pytest.mark.parametrize("spacings, first, second", [({}, 10, 20), ({"spacing.nodeSelfLoop": 25, "spacing.edgeEdge": 7},
                                                                    25, 32)])
def test_a_second_loop_encloses_the_first_further_out(spacings, first, second):
    result = lay_out(loop_graph(2, options=spacings))
    x, y, w, h = box(result)
    start, bends, end = route(result, "l0")
    assert start[1] == end[1] == y
    assert x <= start[0] < end[0] <= x + w
    assert bends == [(start[0], y - first), (end[0], y - first)]
    outer_start, outer_bends, outer_end = route(result, "l1")
    assert outer_start[0] < start[0] and outer_end[0] > end[0]
    assert outer_bends == [(outer_start[0], y - second), (outer_end[0], y - second)]


def test_north_south_puts_the_second_loop_below():
    result = lay_out(loop_graph(2, {"org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution": "NORTH_SOUTH"}))
    x, y, w, h = box(result)
    _, north, _ = route(result, "l0")
    start, south, end = route(result, "l1")
    assert [p[1] for p in north] == [y - 10, y - 10]
    assert start[1] == end[1] == y + h
    assert [p[1] for p in south] == [y + h + 10, y + h + 10]


def test_equally_spreads_four_loops_over_the_four_sides():
    result = lay_out(loop_graph(4, {"org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution": "EQUALLY"}))
    x, y, w, h = box(result)
    out = {"l0": ("y", y - 10), "l1": ("y", y + h + 10), "l2": ("x", x + w + 10), "l3": ("x", x - 10)}
    for ident, (axis, value) in out.items():
        _, bends, _ = route(result, ident)
        assert len(bends) == 2
        assert all(p[0 if axis == "x" else 1] == value for p in bends), ident


def test_an_east_to_west_loop_on_a_fixed_side_node_runs_below_it():
    ports = [{"id": "pe", "width": 0, "height": 0, "layoutOptions": {"org.vedidiz.ruv.port.side": "EAST"}},
             {"id": "pw", "width": 0, "height": 0, "layoutOptions": {"org.vedidiz.ruv.port.side": "WEST"}}]
    document = {"id": "root", "children": [{"id": "a", "width": 30, "height": 30, "ports": ports,
                                            "layoutOptions": {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}}],
                "edges": [{"id": "l0", "sources": ["pe"], "targets": ["pw"]}]}
    result = lay_out(document)
    x, y, w, h = box(result)
    start, bends, end = route(result, "l0")
    assert start[0] == x + w and end[0] == x
    assert bends == [(x + w + 10, start[1]), (x + w + 10, y + h + 10), (x - 10, y + h + 10), (x - 10, end[1])]


def test_polyline_cuts_the_corners():
    result = lay_out(loop_graph(1, options={"edgeRouting": "POLYLINE"}))
    x, y, w, h = box(result)
    (sx, sy), bends, (ex, ey) = route(result, "l0")
    d = min(10.0, 10.0 / 2, (ex - sx) / 2)
    assert bends == [(sx, y - 10 + d), (sx + d, y - 10), (ex - d, y - 10), (ex, y - 10 + d)]


def test_splines_end_in_the_target_anchor_through_the_outer_points():
    result = lay_out(loop_graph(1, options={"edgeRouting": "SPLINES"}))
    x, y, w, h = box(result)
    (sx, sy), bends, (ex, ey) = route(result, "l0")
    # The Bezier points of the spline through anchor, outer point, bulged middle, outer point, anchor.
    assert len(bends) == 6
    assert bends[0] == (sx, y - 10)
    assert bends[-2:] == [(ex, y - 10), (ex, ey)]
    assert bends[2][0] == pytest.approx((sx + ex) / 2) and bends[2][1] < y - 10


def label_box(result, edge_ident):
    edge = next(e for e in result["edges"] if e["id"] == edge_ident)
    (label,) = edge["labels"]
    return label["x"], label["y"], label["width"], label["height"]


def test_a_label_block_stands_above_its_slot_and_pushes_the_next_slot_out():
    result = lay_out(loop_graph(2, labels={0: (20, 12)}))
    x, y, w, h = box(result)
    _, inner, _ = route(result, "l0")
    _, outer, _ = route(result, "l1")
    assert [p[1] for p in inner] == [y - 10, y - 10]
    assert label_box(result, "l0") == (x + 5, y - 24, 20, 12)
    assert [p[1] for p in outer] == [y - 34, y - 34]


def test_sequenced_labels_align_right_center_left():
    result = lay_out(loop_graph(3, {"org.vedidiz.ruv.layered.edgeRouting.selfLoopOrdering": "SEQUENCED"},
                                labels={i: (10, 6) for i in range(3)}, size=(120, 30)))
    x, y, w, h = box(result)
    ends = {}
    for ident in ("l0", "l1", "l2"):
        start, bends, end = route(result, ident)
        ends[ident] = sorted([start[0], end[0]])
        assert [p[1] for p in bends] == [y - 10, y - 10]
    order = sorted(ends, key=lambda ident: ends[ident][0])
    left, middle, right = (label_box(result, ident) for ident in order)
    assert left[0] + left[2] == ends[order[0]][1]
    assert middle[0] == x + (w - 10) / 2
    assert right[0] == ends[order[2]][0]


def test_ports_without_sides_on_an_empty_fixed_side_node_come_back_north():
    ports = [{"id": "p"}, {"id": "q"}]
    document = {"id": "root",
                "children": [{"id": "a", "width": 0, "height": 0, "ports": ports,
                              "layoutOptions": {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}}],
                "edges": [{"id": "l0", "sources": ["p"], "targets": ["q"]}]}
    result = lay_out(document)
    x, y, w, h = box(result)
    start, bends, end = route(result, "l0")
    assert start[1] == end[1] == y
    assert [p[1] for p in bends] == [y - 10, y - 10]


@pytest.mark.parametrize("document", [
    {"id": "root", "children": [{"id": "a", "width": 30, "height": 30, "ports": [{"id": "p"}]}],
     "edges": [{"id": "l0", "sources": ["p"], "targets": ["p"]}]},
    {"id": "root", "children": [{"id": "a", "width": 0, "height": 0}],
     "edges": [{"id": f"l{i}", "sources": ["a"], "targets": ["a"]} for i in range(3)]},
    {"id": "root", "children": [{"id": "a", "width": 30, "height": 30, "layoutOptions": {"portConstraints": "FIXED_POS"},
                                 "ports": [{"id": "p", "x": 30, "y": 10}, {"id": "q", "x": 0, "y": 20}]}],
     "edges": [{"id": "l0", "sources": ["p"], "targets": ["q"]}]},
    loop_graph(5, labels={1: (1e308, -4), 2: (0, 0)},
               options={"spacing.edgeEdge": "NaN", "spacing.edgeLabel": -3, "spacing.nodeSelfLoop": 0}),
    loop_graph(3, labels={0: (5, 5)}, options={"spacing.nodeSelfLoop": "Infinity", "spacing.labelLabel": "NaN"}),
])
def test_odd_loops_finish(document):
    result = lay_out(document)
    assert len(result["edges"]) == len(document["edges"])


def random_loop_graph(seed, direction, distribution, ordering):
    rng = random.Random(seed)
    n = rng.randint(2, 12)
    nodes = [{"id": f"n{i}", "width": rng.choice([20, 30, 60]), "height": rng.choice([20, 30, 50]),
              "layoutOptions": {"org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution": distribution,
                                "org.vedidiz.ruv.layered.edgeRouting.selfLoopOrdering": ordering}}
             for i in range(n)]
    edges = [(rng.randrange(i), i) for i in range(1, n)]
    loops = [(i, i) for i in range(n) for _ in range(rng.choice([0, 0, 1, 2, 3, 4]))]
    edge_list = [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges + loops)]
    for edge in edge_list[len(edges):]:
        if rng.random() < 0.3:
            edge["labels"] = [{"text": "x", "width": rng.choice([5, 15]), "height": rng.choice([4, 8])}]
    return {"id": "root", "layoutOptions": {"org.vedidiz.ruv.direction": direction}, "children": nodes,
            "edges": edge_list}


def on_border(point, node):
    x, y, w, h = node
    px, py = point
    on_vertical = (abs(px - x) < EPS or abs(px - x - w) < EPS) and y - EPS <= py <= y + h + EPS
    on_horizontal = (abs(py - y) < EPS or abs(py - y - h) < EPS) and x - EPS <= px <= x + w + EPS
    return on_vertical or on_horizontal


@pytest.mark.parametrize("direction", ["RIGHT", "DOWN"])
@pytest.mark.parametrize("distribution", ["NORTH", "NORTH_SOUTH", "EQUALLY"])
@pytest.mark.parametrize("ordering", ["STACKED", "REVERSE_STACKED", "SEQUENCED"])
def test_random_loops_run_border_to_border_around_their_nodes(direction, distribution, ordering):
    for seed in range(3):
        document = random_loop_graph(seed, direction, distribution, ordering)
        text = json.dumps(document)
        result = lay_out(document)
        assert native.ruv_layout_json(text) == native.ruv_layout_json(text)
        nodes = {n["id"]: (n["x"], n["y"], n["width"], n["height"]) for n in result["children"]}
        boxes = list(nodes.values())
        for i, (ax, ay, aw, ah) in enumerate(boxes):
            for bx, by, bw, bh in boxes[i + 1:]:
                assert ax + aw <= bx + EPS or bx + bw <= ax + EPS or ay + ah <= by + EPS or by + bh <= ay + EPS
        for edge in result["edges"]:
            if edge["sources"] != edge["targets"]:
                continue
            node = nodes[edge["sources"][0]]
            start, bends, end = route(result, edge["id"])
            assert on_border(start, node) and on_border(end, node), edge["id"]
            points = [start, *bends, end]
            for a, b in zip(points, points[1:]):
                assert abs(a[0] - b[0]) < EPS or abs(a[1] - b[1]) < EPS, (edge["id"], a, b)
            x, y, w, h = node
            for px, py in bends:
                assert max(x - px, px - x - w, y - py, py - y - h) >= 10 - EPS, (edge["id"], px, py)
                for ox, oy, ow, oh in boxes:
                    assert not (ox + EPS < px < ox + ow - EPS and oy + EPS < py < oy + oh - EPS)
