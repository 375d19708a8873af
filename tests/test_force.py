"""ruv_layout_json with the force and stress algorithms: placements that do not depend on the
random start, interactive runs, messages, and reproducibility."""

import json
import os
import subprocess
import sys

import pytest

import morvik._native as native

FORCE = "org.vedidiz.ruv.force"
STRESS = "org.vedidiz.ruv.stress"
HYPEREDGE = "Graph must not contain hyperedges."
NO_PORT_SIDE = "Label and node size calculator can only be used with ports that have port sides assigned."


def lay_out(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def level(algorithm, children, edges=(), **options):
    return {"id": "root", "layoutOptions": {"org.vedidiz.ruv.algorithm": algorithm, **options},
            "children": list(children), "edges": list(edges)}


def node(ident, x=0.0, y=0.0, width=30.0, height=20.0, **options):
    record = {"id": ident, "x": x, "y": y, "width": width, "height": height}
    if options:
        record["layoutOptions"] = options
    return record


def edge(ident, source, target, labels=(), **options):
    record = {"id": ident, "sources": [source], "targets": [target]}
    if labels:
        record["labels"] = list(labels)
    if options:
        record["layoutOptions"] = options
    return record


def boxes(result):
    return {c["id"]: (c["x"], c["y"], c["width"], c["height"]) for c in result["children"]}


def section(result, ident):
    sections = next(e for e in result["edges"] if e["id"] == ident)["sections"]
    assert len(sections) == 1
    s = sections[0]
    return (s["startPoint"]["x"], s["startPoint"]["y"]), [(p["x"], p["y"]) for p in s.get("bendPoints", [])], \
        (s["endPoint"]["x"], s["endPoint"]["y"])


@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
def test_single_child_sits_at_the_padding(algorithm):
    result = lay_out(level(algorithm, [node("a", 300, 400, 30, 20)]))
    assert boxes(result) == {"a": (50.0, 50.0, 30.0, 20.0)}
    assert (result["width"], result["height"]) == (130.0, 120.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.childAreaWidth"] == "30.0"
    assert result["layoutOptions"]["org.vedidiz.ruv.childAreaHeight"] == "20.0"


@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
def test_isolated_children_are_packed_in_rows(algorithm):
    # Rows at most 100 x 1.6f = 160.0000023841858 wide: the second node starts a row 130 lower.
    result = lay_out(level(algorithm, [node("a", 0, 0, 100, 50), node("b", 500, 500, 100, 50)]))
    assert boxes(result) == {"a": (50.0, 50.0, 100.0, 50.0), "b": (50.0, 180.0, 100.0, 50.0)}
    assert (result["width"], result["height"]) == (200.0, 280.0)


def test_interactive_without_temperature_keeps_the_input_centres():
    label = {"id": "l", "text": "l", "width": 20, "height": 10}
    result = lay_out(level(FORCE, [node("a", 0, 0), node("b", 100, 60)], [edge("e", "a", "b", [label])],
                           **{"org.vedidiz.ruv.interactive": True, "org.vedidiz.ruv.force.temperature": 0}))
    assert boxes(result) == {"a": (50.0, 50.0, 30.0, 20.0), "b": (150.0, 110.0, 30.0, 20.0)}
    # Centres (15, 10) and (115, 70); the line leaves a's 30 x 20 box at 0.15 of the way.
    f = min(15 / 100, 10 / 60)
    assert section(result, "e") == ((15 + f * 100 + 50, 10 + f * 60 + 50), [], (115 - f * 100 + 50, 70 - f * 60 + 50))
    # Going right and down: the label sits above the midpoint (65, 40), 5 to the right.
    placed = next(e for e in result["edges"] if e["id"] == "e")["labels"][0]
    assert (placed["x"], placed["y"]) == (65 + 5 + 50, 40 - 5 - 10 + 50)
    assert (result["width"], result["height"]) == (230.0, 180.0)


@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
def test_hyperedges_are_refused(algorithm):
    graph = level(algorithm, [node("a"), node("b"), node("c")],
                  [{"id": "h", "sources": ["a"], "targets": ["b", "c"]}])
    with pytest.raises(RuntimeError, match="^" + HYPEREDGE + "$"):
        lay_out(graph)


@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
def test_ports_without_side_fail_in_node_sizing(algorithm):
    a = node("a")
    a["ports"] = [{"id": "p", "width": 2, "height": 2}]
    graph = level(algorithm, [a, node("b")], [edge("e", "p", "b")])
    with pytest.raises(RuntimeError, match="^" + NO_PORT_SIDE + "$"):
        lay_out(graph)
    a["ports"][0]["layoutOptions"] = {"org.vedidiz.ruv.port.side": "EAST"}
    lay_out(graph)


STRESS_CASES = [
    # (title, options of the level, options of node a, expected x of a and b, expected y of b)
    ("two nodes one desired length apart", {}, {}, (50.0, 150.0), 50.0),
    ("fixed node keeps its place", {}, {"org.vedidiz.ruv.stress.fixed": True}, (50.0, 150.0), 50.0),
    ("own desired length", {"org.vedidiz.ruv.stress.desiredEdgeLength": 40}, {}, (50.0, 90.0), 50.0),
]


@pytest.mark.parametrize("title,options,a_options,xs,b_y", STRESS_CASES, ids=[c[0] for c in STRESS_CASES])
def test_stress_from_interactive_positions(title, options, a_options, xs, b_y):
    graph = level(STRESS, [node("a", 0, 0, **a_options), node("b", 300, 0)], [edge("e", "a", "b")],
                  **{"org.vedidiz.ruv.interactive": True, **options})
    result = lay_out(graph)
    placed = boxes(result)
    assert (placed["a"][0], placed["b"][0]) == xs
    assert (placed["a"][1], placed["b"][1]) == (50.0, b_y)
    start, bends, end = section(result, "e")
    assert bends == [] and start == (xs[0] + 30, 60.0) and end == (xs[1], 60.0)


def test_stress_dimension_x_moves_only_x():
    graph = level(STRESS, [node("a", 0, 0), node("b", 300, 400)], [edge("e", "a", "b")],
                  **{"org.vedidiz.ruv.interactive": True, "org.vedidiz.ruv.stress.dimension": "X"})
    placed = boxes(lay_out(graph))
    assert placed["a"][1] == 50.0 and placed["b"][1] == 450.0


def test_stress_edges_are_straight_after_a_force_run_with_bend_points():
    label = {"id": "l", "text": "l", "width": 10, "height": 6, "layoutOptions": {"org.vedidiz.ruv.edgeLabels.inline": True}}
    edges = [edge("e1", "a", "b", [label], **{"org.vedidiz.ruv.force.repulsivePower": 3}),
             edge("e2", "b", "c", **{"org.vedidiz.ruv.force.repulsivePower": 2})]
    force = lay_out(level(FORCE, [node("a"), node("b"), node("c")], edges))
    assert len(section(force, "e1")[1]) == 3
    result = lay_out(level(STRESS, [node("a"), node("b"), node("c")], edges))
    for ident in ("e1", "e2"):
        assert section(result, ident)[1] == []
    # The inline label is centred on the line between the two centres.
    placed = boxes(result)
    centre_a = (placed["a"][0] + 15, placed["a"][1] + 10)
    centre_b = (placed["b"][0] + 15, placed["b"][1] + 10)
    l = next(e for e in result["edges"] if e["id"] == "e1")["labels"][0]
    assert l["x"] + 5 == pytest.approx((centre_a[0] + centre_b[0]) / 2)
    assert l["y"] + 3 == pytest.approx((centre_a[1] + centre_b[1]) / 2)


def random_graph(algorithm, seed_option=None):
    children = [node(f"n{i}", (i * 37) % 200, (i * 53) % 200, 20 + i % 3, 20) for i in range(12)]
    edges = [edge(f"e{i}", f"n{i}", f"n{(i * 5 + 1) % 12}") for i in range(12) if (i * 5 + 1) % 12 != i]
    options = {} if seed_option is None else {"org.vedidiz.ruv.randomSeed": seed_option}
    return json.dumps(level(algorithm, children, edges, **options))


@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
@pytest.mark.parametrize("model", ["EADES", "FRUCHTERMAN_REINGOLD"])
def test_fixed_seed_is_reproducible_across_calls_and_processes(algorithm, model):
    graph = json.loads(random_graph(algorithm, 42))
    graph["layoutOptions"]["org.vedidiz.ruv.force.model"] = model
    graph["layoutOptions"]["org.vedidiz.ruv.force.iterations"] = 40
    text = json.dumps(graph)
    first = native.ruv_layout_json(text)
    assert native.ruv_layout_json(text) == first
    script = "import sys, morvik._native as n; sys.stdout.write(n.ruv_layout_json(sys.stdin.read()))"
    other = subprocess.run([sys.executable, "-c", script], input=text, capture_output=True, text=True,
                           env=dict(os.environ), check=True)
    assert other.stdout == first


def test_seed_zero_reads_the_clock():
    def placed(seed):
        return boxes(json.loads(native.ruv_layout_json(random_graph(FORCE, seed))))

    assert placed(0) != placed(0)
    assert placed(None) == placed(1)  # the force algorithm's own default seed is 1


@pytest.mark.parametrize("options", [
    {"org.vedidiz.ruv.force.iterations": 0},
    {"org.vedidiz.ruv.force.iterations": -4},
    {"org.vedidiz.ruv.stress.desiredEdgeLength": 0},
    {"org.vedidiz.ruv.stress.epsilon": "NaN"},
    {"org.vedidiz.ruv.interactive": True},
])
@pytest.mark.parametrize("algorithm", [FORCE, STRESS])
def test_odd_options_and_coinciding_nodes_give_finite_layouts(algorithm, options):
    children = [node("a", 5, 5), node("b", 5, 5), node("c", 1e15, 5), node("d", 0, 0, 0, 0)]
    edges = [edge("e1", "a", "b", **{"org.vedidiz.ruv.force.repulsivePower": 1}),
             edge("e2", "a", "b", **{"org.vedidiz.ruv.force.repulsivePower": 1}),
             edge("e3", "b", "c"), edge("e4", "c", "d")]
    result = lay_out(level(algorithm, children, edges, **{"org.vedidiz.ruv.force.iterations": 30, **options}))
    values = [v for c in result["children"] for v in (c["x"], c["y"])]
    assert all(v == v and abs(v) != float("inf") for v in values)


# Spacings the force models cannot use (a Fruchterman-Reingold k whose square is 0 or not finite, an
# Eades spring length that is not positive and finite) read as the default 80: the same layout.
@pytest.mark.parametrize("model,spacing", [("FRUCHTERMAN_REINGOLD", s) for s in (0.0, 1e-300, "NaN", "Infinity")]
                         + [("EADES", s) for s in (0.0, -5.0, "NaN", "-Infinity")])
def test_a_spacing_the_model_cannot_use_reads_as_the_default(model, spacing):
    def placed(**options):
        graph = json.loads(random_graph(FORCE, 3))
        graph["layoutOptions"].update({"org.vedidiz.ruv.force.model": model, "org.vedidiz.ruv.force.iterations": 40,
                                       "org.vedidiz.ruv.separateConnectedComponents": False, **options})
        result = lay_out(graph)
        return boxes(result), [section(result, e["id"]) for e in result["edges"]]

    assert placed(**{"org.vedidiz.ruv.spacing.nodeNode": spacing}) == placed()
