"""Graph wrapping through RUV JSON: a long chain folded into rows stacked below each other. Rows
are read through the generated layer ids (a row starts where the layer id falls back to 0)."""

import json

import pytest

import morvik._native as native

CORE = "org.vedidiz.ruv."
L = CORE + "layered."


def chain(count=13, **options):
    layout_options = {L + "generatePositionAndLayerIds": "true", L + "wrapping.strategy": "SINGLE_EDGE"}
    layout_options.update(options)
    document = {"id": "r", "layoutOptions": layout_options,
                "children": [{"id": f"n{i}", "width": 30, "height": 30} for i in range(count)],
                "edges": [{"id": f"e{i}", "sources": [f"n{i}"], "targets": [f"n{i + 1}"]} for i in range(count - 1)]}
    return json.loads(native.ruv_layout_json(json.dumps(document)))


def rows(result):
    """The nodes of each row in chain order."""
    out = []
    for child in result["children"]:
        if int(child["layoutOptions"][L + "layering.layerId"]) == 0:
            out.append([])
        out[-1].append(child)
    return out


@pytest.mark.parametrize("options, lengths", [
    ({}, [5, 5, 3]),
    ({L + "wrapping.cutting.strategy": "ARD"}, [4, 5, 4]),
    ({L + "wrapping.cutting.strategy": "MANUAL"}, [13]),
    ({L + "wrapping.cutting.strategy": "ARD", CORE + "aspectRatio": "20"}, [13]),
    ({L + "wrapping.validify.strategy": "LOOK_BACK"}, [5, 5, 3]),
    ({L + "wrapping.validify.strategy": "NO"}, [5, 5, 3]),
])
def test_a_chain_folds_into_rows_that_stack_downwards(options, lengths):
    result = chain(**options)
    found = rows(result)
    assert [len(row) for row in found] == lengths
    assert len({row[0]["x"] for row in found}) == 1
    tops = [min(node["y"] for node in row) for row in found]
    assert all(tops[i] + 30 <= tops[i + 1] for i in range(len(tops) - 1))
    assert len(result["children"]) == 13


def test_a_tall_aspect_ratio_wraps_downwards_with_the_same_cuts():
    found = rows(chain(**{CORE + "aspectRatio": "0.625"}))
    assert [len(row) for row in found] == [5, 5, 3]
    assert len({row[0]["y"] for row in found}) == 1
    lefts = [min(node["x"] for node in row) for row in found]
    assert lefts == sorted(lefts) and len(set(lefts)) == 3


@pytest.mark.parametrize("options", [{}, {L + "wrapping.cutting.strategy": "ARD"}])
def test_every_edge_keeps_its_direction_and_one_orthogonal_section(options):
    result = chain(**options)
    for i, edge in enumerate(result["edges"]):
        [section] = edge["sections"]
        assert (section["incomingShape"], section["outgoingShape"]) == (f"n{i}", f"n{i + 1}")
        points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
        for a, b in zip(points, points[1:]):
            assert a["x"] == b["x"] or a["y"] == b["y"]
