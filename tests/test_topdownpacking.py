"""ruv_layout_json with the top-down packing algorithm: equal cells in a grid, the parent grown to
hold it, left-over width spread over each row."""

import json

import pytest

import morvik._native as native

CELL_HEIGHT = 150 / 1.414


def lay_out(count, **root):
    graph = {"id": "root", "layoutOptions": {"org.vedidiz.ruv.algorithm": "org.vedidiz.ruv.topdownpacking"},
             "children": [{"id": f"c{i}", "width": 10, "height": 10} for i in range(count)], **root}
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


@pytest.mark.parametrize("count, root, cells, size", [
    (1, {}, [(12.0, 12.0, 150.0)], (174.0, 130.08203677510608)),
    (2, {}, [(12.0, 12.0, 150.0), (182.0, 12.0, 150.0)], (344.0, 130.08203677510608)),
    (5, {}, [(12.0, 12.0, 150.0), (182.0, 12.0, 150.0), (352.0, 12.0, 150.0),
             (12.0, 12 + 20 + CELL_HEIGHT, 235.0), (267.0, 12 + 20 + CELL_HEIGHT, 235.0)],
     (514.0, 256.16407355021215)),
    (2, {"width": 400}, [(12.0, 12.0, 178.0), (210.0, 12.0, 178.0)], (400.0, 130.08203677510608)),
])
def test_cells_fill_the_grid_and_the_rows(count, root, cells, size):
    result = lay_out(count, **root)
    assert [(c["x"], c["y"], c["width"]) for c in result["children"]] == cells
    assert all(c["height"] == CELL_HEIGHT for c in result["children"])
    assert (result["width"], result["height"]) == size
    assert result["layoutOptions"]["org.vedidiz.ruv.padding"] == "[top=12.0,left=12.0,bottom=12.0,right=12.0]"


def test_many_children_fit_the_grid_without_overlap():
    result = lay_out(1000)
    spots = {(c["x"], c["y"]) for c in result["children"]}
    assert len(spots) == 1000
    assert max(c["x"] + c["width"] for c in result["children"]) == result["width"] - 12
