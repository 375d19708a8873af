"""Spline edge routing of the layered layout as callers see it: one section per edge whose start
point, bend points and end point form a chain of cubic Bezier pieces.

While a step that spline routing needs is not built, the layout fails with a "... not implemented
yet" message and these tests skip."""

import json
import random

import pytest

import morvik._native as native

L = "org.vedidiz.ruv.layered."
MODES = ["SLOPPY", "CONSERVATIVE_SOFT", "CONSERVATIVE"]


def document(nodes, edges, mode, options=None):
    layout_options = {"org.vedidiz.ruv.edgeRouting": "SPLINES", L + "edgeRouting.splines.mode": mode}
    layout_options.update(options or {})
    return json.dumps({
        "id": "root",
        "layoutOptions": layout_options,
        "children": [{"id": n, "width": 30, "height": 30} for n in nodes],
        "edges": [{"id": f"e{i}", "sources": [s], "targets": [t]} for i, (s, t) in enumerate(edges)],
    })


def lay_out_text(text):
    try:
        return native.ruv_layout_json(text)
    except RuntimeError as error:
        if "not implemented yet" in str(error):
            pytest.skip(f"spline routing not complete: {error}")
        raise


def random_dag(seed, n=12, m=20):
    rng = random.Random(seed)
    nodes = [f"n{i}" for i in range(n)]
    edges = set()
    while len(edges) < m:
        a, b = sorted(rng.sample(range(n), 2))
        edges.add((nodes[a], nodes[b]))
    return nodes, sorted(edges)


@pytest.mark.parametrize("mode", ["SLOPPY", "CONSERVATIVE_SOFT"])
def test_two_nodes_bend_at_the_middle_of_the_gap(mode):
    result = json.loads(lay_out_text(document(["a", "b"], [("a", "b")], mode)))
    a, b = result["children"]
    gap = b["x"] - (a["x"] + a["width"])
    assert gap == 20
    section = result["edges"][0]["sections"][0]
    start = section["startPoint"]
    assert section["bendPoints"] == [start, {"x": start["x"] + gap / 2, "y": start["y"]}]
    # The root echoes the input options; nothing else mentions the spline internals.
    assert "splines" not in json.dumps([result["children"], result["edges"]])


@pytest.mark.parametrize("mode", MODES)
@pytest.mark.parametrize("seed", [1, 2, 3])
def test_random_dags_get_cubic_chains_left_to_right(mode, seed):
    nodes, edges = random_dag(seed)
    text = document(nodes, edges, mode)
    out = lay_out_text(text)
    assert lay_out_text(text) == out
    result = json.loads(out)
    for edge in result["edges"]:
        assert len(edge["sections"]) == 1
        section = edge["sections"][0]
        bends = section.get("bendPoints", [])
        assert len(bends) % 3 == 2
        xs = [p["x"] for p in [section["startPoint"], *bends, section["endPoint"]]]
        assert all(x0 <= x1 + 1e-9 for x0, x1 in zip(xs, xs[1:]))


def test_seeds_zero_and_one_give_the_same_layout():
    nodes, edges = random_dag(7)
    zero = lay_out_text(document(nodes, edges, "SLOPPY", {"org.vedidiz.ruv.randomSeed": 0}))
    one = lay_out_text(document(nodes, edges, "SLOPPY", {"org.vedidiz.ruv.randomSeed": 1}))
    # The echoed seeds differ; the layouts do not.
    zero, one = json.loads(zero), json.loads(one)
    for result in (zero, one):
        del result["layoutOptions"]["org.vedidiz.ruv.randomSeed"]
    assert zero == one
