"""ruv_layout_json with the VOVaV compaction and overlap removal algorithms."""

import json
import math

import pytest

import morvik._native as native

ALGORITHMS = ["vovavCompaction", "vovavOverlap"]
PADDING_8 = "[top=8.0,left=8.0,bottom=8.0,right=8.0]"


def lay_out(algorithm, children, edges=(), **options):
    graph = {"id": "root", "layoutOptions": {"algorithm": algorithm, **options}, "children": list(children)}
    if edges:
        graph["edges"] = list(edges)
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def box(ident, x, y, width=10, height=10):
    return {"id": ident, "x": x, "y": y, "width": width, "height": height}


def positions(result):
    return [(c["id"], c["x"], c["y"]) for c in result["children"]]


def overlapping(a, b):
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"]
            and a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])


@pytest.mark.parametrize("algorithm", ALGORITHMS)
def test_single_child_moves_into_the_padding(algorithm):
    result = lay_out(algorithm, [box("a", 100, 50, 30, 20)])
    assert positions(result) == [("a", 8.0, 8.0)]
    assert (result["width"], result["height"]) == (46.0, 36.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.padding"] == PADDING_8


@pytest.mark.parametrize("algorithm", ALGORITHMS)
def test_underlying_layout_algorithm_is_refused(algorithm):
    with pytest.raises(RuntimeError, match="^org.vedidiz.ruv.underlyingLayoutAlgorithm is not supported by this engine$"):
        lay_out(algorithm, [box("a", 0, 0)], **{"org.vedidiz.ruv.underlyingLayoutAlgorithm": "layered"})


@pytest.mark.parametrize("algorithm, second_x", [("vovavOverlap", 6), ("vovavCompaction", 36)])
def test_two_children_end_side_by_side(algorithm, second_x):
    result = lay_out(algorithm, [box("a", 0, 0), box("b", second_x, 0)])
    assert positions(result) == [("a", 8.0, 8.0), ("b", 26.0, 8.0)]
    assert (result["width"], result["height"]) == (44.0, 26.0)


def test_overlap_removal_writes_its_fixed_strategies_over_the_inputs():
    result = lay_out("vovavOverlap", [box("a", 0, 0)], **{
        "org.vedidiz.ruv.processingOrder.treeConstruction": "MAXIMUM_SPANNING_TREE",
        "org.vedidiz.ruv.processingOrder.rootSelection": "FIXED",
    })
    options = [(k, v) for k, v in result["layoutOptions"].items() if k.startswith("org.vedidiz.ruv.processingOrder.")]
    assert options == [("org.vedidiz.ruv.processingOrder.treeConstruction", "MINIMUM_SPANNING_TREE"),
                       ("org.vedidiz.ruv.processingOrder.rootSelection", "CENTER_NODE"),
                       ("org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "INVERTED_OVERLAP")]
    fresh = lay_out("vovavOverlap", [box("a", 0, 0)])
    assert [k for k in fresh["layoutOptions"] if k.startswith("org.vedidiz.ruv.processingOrder.")] == [
        "org.vedidiz.ruv.processingOrder.rootSelection", "org.vedidiz.ruv.processingOrder.spanningTreeCostFunction",
        "org.vedidiz.ruv.processingOrder.treeConstruction"]


def test_overlap_removal_without_iterations_only_writes_back():
    children = [box("a", 0, 0), box("b", 6, 0)]
    for options in ({"org.vedidiz.ruv.overlapRemoval.maxIterations": 0},
                    {"org.vedidiz.ruv.overlapRemoval.maxIterations": -5}):
        result = lay_out("vovavOverlap", children, **options)
        assert positions(result) == [("a", 8.0, 8.0), ("b", 14.0, 8.0)]
        assert result["layoutOptions"]["org.vedidiz.ruv.processingOrder.rootSelection"] == "CENTER_NODE"
    # Without overlaps the loop ends before its first triangulation: the same write-back.
    apart = lay_out("vovavOverlap", [box("a", 0, 0), box("b", 30, 0)])
    assert positions(apart) == [("a", 8.0, 8.0), ("b", 38.0, 8.0)]


@pytest.mark.parametrize("algorithm", ALGORITHMS)
def test_contained_edges_run_straight_between_the_borders(algorithm):
    result = lay_out(algorithm, [box("a", 0, 0, 20, 10), box("b", 60, 40, 10, 10)],
                     edges=[{"id": "e", "source": "a", "target": "b"}])
    a, b = result["children"]
    section, = result["edges"][0]["sections"]
    start, end = section["startPoint"], section["endPoint"]
    assert "bendPoints" not in section
    assert result["edges"][0]["layoutOptions"]["org.vedidiz.ruv.junctionPoints"] == "()"

    def on_border(p, n):
        inside_x = n["x"] - 1e-9 <= p["x"] <= n["x"] + n["width"] + 1e-9
        inside_y = n["y"] - 1e-9 <= p["y"] <= n["y"] + n["height"] + 1e-9
        edge_x = min(abs(p["x"] - n["x"]), abs(p["x"] - n["x"] - n["width"])) < 1e-9
        edge_y = min(abs(p["y"] - n["y"]), abs(p["y"] - n["y"] - n["height"])) < 1e-9
        return inside_x and inside_y and (edge_x or edge_y)

    assert on_border(start, a) and on_border(end, b)
    # On the line between the two centres.
    ca = (a["x"] + a["width"] / 2, a["y"] + a["height"] / 2)
    cb = (b["x"] + b["width"] / 2, b["y"] + b["height"] / 2)
    for p in (start, end):
        cross = (cb[0] - ca[0]) * (p["y"] - ca[1]) - (cb[1] - ca[1]) * (p["x"] - ca[0])
        assert abs(cross) < 1e-6


SMALL_SCENES = [
    [box("c", 0, 0, 20, 20), box("e", 12, 2), box("w", -8, 4), box("s", 3, 14), box("n", 5, -7)],
    [box(f"same{i}", 0, 0) for i in range(5)],
    [box("a", 0, 0, 30, 10), box("b", 10, 5, 30, 10), box("c", 20, 0, 10, 30), box("d", 25, 25, 5, 5)],
]


@pytest.mark.parametrize("children", SMALL_SCENES)
def test_overlap_removal_leaves_no_overlap_and_keeps_directions(children):
    result = lay_out("vovavOverlap", children)
    out = result["children"]
    for i, a in enumerate(out):
        for b in out[:i]:
            assert not overlapping(a, b), (a["id"], b["id"])
    if len({(c["x"], c["y"]) for c in children}) == len(children):
        # The root is the child nearest the parent's centre (the origin here); every other child
        # keeps the side of the root it lay on.
        def centre(c):
            return (c["x"] + c["width"] / 2, c["y"] + c["height"] / 2)

        root = min(range(len(children)), key=lambda i: math.hypot(*centre(children[i])))
        for i, c in enumerate(children):
            if i == root:
                continue
            before = [p - q for p, q in zip(centre(c), centre(children[root]))]
            after = [p - q for p, q in zip(centre(out[i]), centre(out[root]))]
            for d0, d1 in zip(before, after):
                assert d0 == 0 or math.copysign(1, d0) == math.copysign(1, d1)


@pytest.mark.parametrize("algorithm", ALGORITHMS)
def test_centres_too_far_out_to_separate_are_reported(algorithm):
    with pytest.raises(RuntimeError, match="coincides with another node's centre and is too far out to be moved apart"):
        lay_out(algorithm, [box("a", 1e15, 1e15), box("b", 1e15, 1e15)])


@pytest.mark.parametrize("algorithm", ALGORITHMS)
def test_bad_inputs_give_a_result(algorithm):
    scenes = [
        [box(f"n{i}", 0, 0) for i in range(100)],
        [box(f"n{i}_{j}", 10 * i, 10 * j) for i in range(9) for j in range(9)],
        [box(f"n{i}", 3 * i, i % 3, (i % 3 - 1) * 5, (i % 4 - 2) * 4) for i in range(30)],
        [box(f"n{i}", 1e300 * i, -1e299 * i) for i in range(20)],
    ]
    for children in scenes:
        assert len(lay_out(algorithm, children)["children"]) == len(children)


@pytest.mark.parametrize("iterations", [-1, 1000000000])
def test_any_iteration_limit_gives_a_result(iterations):
    children = [box(f"n{i}", 0, 0) for i in range(40)]
    result = lay_out("vovavOverlap", children, **{"org.vedidiz.ruv.overlapRemoval.maxIterations": iterations})
    assert len(result["children"]) == len(children)


def test_long_line_is_laid_out_without_deep_recursion():
    children = [box(f"n{i}", 30 * i, 0) for i in range(2000)]
    result = lay_out("vovavCompaction", children, **{"org.vedidiz.ruv.compaction.orthogonal": True})
    xs = [c["x"] for c in result["children"]]
    assert xs == sorted(xs)


def test_too_many_overlapping_pairs_are_refused():
    with pytest.raises(RuntimeError, match="^more than 1048576 pairs of children overlap; overlap removal does not take that many$"):
        lay_out("vovavOverlap", [box(f"n{i}", 0, 0) for i in range(2400)])


@pytest.mark.parametrize("cost", ["MINIMUM_ROOT_DISTANCE", "CENTER_DISTANCE"])
def test_compaction_with_an_unmatched_preferred_root_roots_at_the_first_child(cost):
    children = [box("a", 0, 0), box("b", 60, 10), box("c", 20, 70), box("d", 90, 80)]

    def run(preferred):
        return positions(lay_out("vovavCompaction", children, **{
            "org.vedidiz.ruv.processingOrder.rootSelection": "FIXED",
            "org.vedidiz.ruv.processingOrder.preferredRoot": preferred,
            "org.vedidiz.ruv.processingOrder.spanningTreeCostFunction": cost}))

    assert run("nobody") == run("a")
