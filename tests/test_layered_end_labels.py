"""Head and tail edge labels through RUV JSON: they stand beside the edge's end, just outside the node,
stacked when there are several, whatever side selection is set; and in random DAGs with centre, head
and tail labels no label covers a node."""

import json
import random

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
LAYERED = CORE + "layered."
SIDE_SELECTIONS = ["ALWAYS_UP", "ALWAYS_DOWN", "DIRECTION_UP", "DIRECTION_DOWN", "SMART_UP", "SMART_DOWN"]
STRATEGIES = ["MEDIAN_LAYER", "TAIL_LAYER", "HEAD_LAYER", "SPACE_EFFICIENT_LAYER", "WIDEST_LAYER", "CENTER_LAYER"]


def label(name, placement, width, height):
    return {"id": name, "text": name, "width": width, "height": height,
            "layoutOptions": {CORE + "edgeLabels.placement": placement}}


def lay_out(labels, options=None):
    document = {"id": "root", "layoutOptions": {CORE + "direction": "RIGHT", **(options or {})},
                "children": [{"id": n, "width": 30, "height": 30} for n in "ab"],
                "edges": [{"id": "e", "sources": ["a"], "targets": ["b"], "labels": labels}]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    nodes = {c["id"]: c for c in result["children"]}
    [edge] = result["edges"]
    [section] = edge["sections"]
    return nodes, section, {l["id"]: l for l in edge["labels"]}


@pytest.mark.parametrize("selection", SIDE_SELECTIONS)
def test_tail_and_head_labels_stand_beside_the_edge_ends(selection):
    options = {LAYERED + "edgeLabels.sideSelection": selection}
    nodes, section, labels = lay_out([label("t", "TAIL", 20, 10)], options)
    start = section["startPoint"]
    assert (labels["t"]["x"], labels["t"]["y"]) == (nodes["a"]["x"] + 32, start["y"] + 3)

    nodes, section, labels = lay_out([label("h", "HEAD", 20, 10)], options)
    end = section["endPoint"]
    assert (labels["h"]["x"], labels["h"]["y"]) == (nodes["b"]["x"] - 22, end["y"] + 3)

    nodes, section, labels = lay_out([label("t", "TAIL", 20, 10), label("h", "HEAD", 20, 10)], options)
    assert nodes["b"]["x"] - nodes["a"]["x"] == 94
    assert labels["t"]["x"] == nodes["a"]["x"] + 32
    assert labels["h"]["x"] == nodes["b"]["x"] - 22

    options[CORE + "spacing.labelLabel"] = 2
    nodes, section, labels = lay_out([label("t1", "TAIL", 30, 10), label("t2", "TAIL", 50, 12)], options)
    start = section["startPoint"]
    assert labels["t1"]["y"] == start["y"] + 3
    assert labels["t2"]["y"] == start["y"] + 15
    assert labels["t1"]["x"] == labels["t2"]["x"] == nodes["a"]["x"] + 32


def random_dag(seed):
    rng = random.Random(seed)
    n = rng.randint(6, 14)
    children = [{"id": f"n{i}", "width": rng.randint(20, 50), "height": rng.randint(20, 50)} for i in range(n)]
    edges = []
    for k in range(rng.randint(n, 2 * n)):
        s = rng.randrange(n - 1)
        t = rng.randrange(s + 1, n)
        labels = []
        kinds = ["CENTER"] * rng.randint(0, 1) + ["TAIL"] * rng.randint(0, 2) + ["HEAD"] * rng.randint(0, 2)
        for j, kind in enumerate(kinds):
            labels.append(label(f"e{k}.{j}", kind, rng.randint(5, 40), rng.randint(5, 15)))
        edges.append({"id": f"e{k}", "sources": [f"n{s}"], "targets": [f"n{t}"], "labels": labels})
    options = {LAYERED + "edgeLabels.sideSelection": rng.choice(SIDE_SELECTIONS),
               LAYERED + "edgeLabels.centerLabelPlacementStrategy": rng.choice(STRATEGIES)}
    return {"id": "root", "layoutOptions": options, "children": children, "edges": edges}


def overlaps(a, b):
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"]
            and a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])


def edge_points(edge):
    [section] = edge["sections"]
    return [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]


def horizontal_run_y(points, x_from, x_to):
    """The y of a horizontal segment of the route that spans [x_from, x_to]."""
    for p, q in zip(points, points[1:]):
        if abs(p["y"] - q["y"]) < 1e-9 and min(p["x"], q["x"]) <= x_from + 1e-9 and x_to <= max(p["x"], q["x"]) + 1e-9:
            return p["y"]
    return None


@pytest.mark.parametrize("direction", ["RIGHT", "DOWN"])
@pytest.mark.parametrize("seed", range(12))
def test_random_dags_keep_every_label_off_the_nodes(seed, direction):
    document = random_dag(seed)
    document["layoutOptions"][CORE + "direction"] = direction
    placement = {l["id"]: l["layoutOptions"][CORE + "edgeLabels.placement"]
                 for e in document["edges"] for l in e["labels"]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    nodes = {c["id"]: c for c in result["children"]}
    for edge in result["edges"]:
        for lab in edge.get("labels", []):
            for node in nodes.values():
                assert not overlaps(lab, node), (lab["id"], node["id"])
        if direction != "RIGHT":
            continue
        points = edge_points(edge)
        source, target = nodes[edge["sources"][0]], nodes[edge["targets"][0]]
        tails = [l for l in edge.get("labels", []) if placement[l["id"]] == "TAIL"]
        heads = [l for l in edge.get("labels", []) if placement[l["id"]] == "HEAD"]
        # Each edge has a port of its own: its tail labels stack below the start, left-aligned, its head
        # labels below the end, right-aligned, 2 beyond the node and 3 below the edge.
        y = points[0]["y"] + 3
        for lab in tails:
            assert (lab["x"], lab["y"]) == pytest.approx((source["x"] + source["width"] + 2, y))
            y += lab["height"]
        y = points[-1]["y"] + 3
        for lab in heads:
            assert (lab["x"], lab["y"]) == pytest.approx((target["x"] - 2 - lab["width"], y))
            y += lab["height"]
        for lab in edge.get("labels", []):
            if placement[lab["id"]] != "CENTER":
                continue
            run = horizontal_run_y(points, lab["x"], lab["x"] + lab["width"])
            assert run is not None, lab["id"]
            assert lab["y"] == pytest.approx(run + 3) or lab["y"] + lab["height"] == pytest.approx(run - 3), lab["id"]


@pytest.mark.parametrize("direction", ["RIGHT", "DOWN"])
@pytest.mark.parametrize("thickness, spacing, size", [
    ("NaN", "NaN", 10), ("Infinity", "-5", 10), ("-Infinity", "1e308", 1e308), ("-2", "NaN", 1e308),
    ("1e308", "-Infinity", 0),
])
def test_extreme_thicknesses_spacings_and_sizes_give_a_layout(direction, thickness, spacing, size):
    labels = [label(f"{kind}{i}", kind, size, size) for kind in ("CENTER", "HEAD", "TAIL") for i in range(2)]
    document = {"id": "root",
                "layoutOptions": {CORE + "direction": direction, CORE + "spacing.labelLabel": spacing,
                                  CORE + "spacing.edgeLabel": spacing},
                "children": [{"id": n, "width": 30, "height": 30} for n in "abc"],
                "edges": [{"id": "e", "sources": ["a"], "targets": ["b"], "labels": labels,
                           "layoutOptions": {CORE + "edge.thickness": thickness}},
                          {"id": "f", "sources": ["a"], "targets": ["c"]},
                          {"id": "g", "sources": ["b"], "targets": ["c"], "labels": [label("t", "TAIL", 5, 5)]}]}
    result = json.loads(native.ruv_layout_json(json.dumps(document)))
    assert [len(e["sections"]) for e in result["edges"]] == [1, 1, 1]
    assert len(result["edges"][0]["labels"]) == 6
