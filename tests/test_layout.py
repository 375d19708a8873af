"""ruv_layout_json: RUV JSON graphs laid out by the box, fixed and random algorithms, and the
messages of every kind of failure."""

import json

import pytest

import morvik._native as native


def lay_out(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def child(result, ident):
    return next(c for c in result["children"] if c["id"] == ident)


def test_box_places_children_in_rows():
    result = lay_out({
        "id": "root",
        "layoutOptions": {"algorithm": "box"},
        "children": [{"id": "A", "width": 40, "height": 30}, {"id": "B", "width": 20, "height": 20},
                     {"id": "C", "width": 30, "height": 10}],
    })
    assert [(c["id"], c["x"], c["y"]) for c in result["children"]] == [
        ("A", 15.0, 50.0), ("B", 60.0, 15.0), ("C", 15.0, 15.0)]
    assert (result["width"], result["height"]) == (95.0, 95.0)
    assert result["layoutOptions"]["org.vedidiz.ruv.resolvedAlgorithm"] == "Layout Algorithm: org.vedidiz.ruv.box"


def test_fixed_keeps_positions_and_routes():
    result = lay_out({
        "id": "root",
        "layoutOptions": {"algorithm": "org.vedidiz.ruv.fixed"},
        "children": [{"id": "a", "width": 10, "height": 10, "layoutOptions": {"position": "(5, 6)"}},
                     {"id": "b", "x": 50, "width": 10, "height": 10}],
        "edges": [{"id": "e", "source": "a", "target": "b",
                   "layoutOptions": {"bendPoints": "(15,10),(30,40),(50,10)"}}],
    })
    assert (child(result, "a")["x"], child(result, "a")["y"]) == (5.0, 6.0)
    edge = result["edges"][0]
    assert edge["sources"] == ["a"] and edge["targets"] == ["b"]
    assert edge["sections"] == [{"id": "s0", "startPoint": {"x": 15.0, "y": 10.0}, "endPoint": {"x": 50.0, "y": 10.0},
                                 "bendPoints": [{"x": 30.0, "y": 40.0}]}]
    assert (result["width"], result["height"]) == (90.0, 70.0)


def test_random_is_reproducible_and_seeded():
    graph = {
        "id": "root",
        "layoutOptions": {"algorithm": "random"},
        "children": [{"id": "a", "width": 40, "height": 20}, {"id": "b", "width": 30, "height": 30}],
        "edges": [{"id": "e", "source": "a", "target": "b"}],
    }
    first = native.ruv_layout_json(json.dumps(graph))
    assert native.ruv_layout_json(json.dumps(graph)) == first
    result = json.loads(first)
    assert child(result, "a")["x"] == 54.94781240962512
    assert 1 <= len(result["edges"][0]["sections"][0]["bendPoints"]) <= 5
    graph["layoutOptions"]["randomSeed"] = 7
    assert native.ruv_layout_json(json.dumps(graph)) != first


def test_output_is_compact_json():
    text = native.ruv_layout_json('{ "id" : "r" ,\n "labels": [{"text": "a b"}] }')
    assert text == ('{"id":"r","labels":[{"text":"a b","x":0.0,"y":0.0,"width":0.0,"height":0.0}],'
                    '"x":0.0,"y":0.0,"width":0.0,"height":0.0}')


@pytest.mark.parametrize("text, message", [
    ("", "invalid JSON: EOF while parsing a value at line 1 column 0"),
    ('{"id":"r"', "invalid JSON: EOF while parsing an object at line 1 column 9"),
    ('{"id":"r"} x', "invalid JSON: trailing characters at line 1 column 12"),
    ("[]", "graph must be a JSON object"),
    ("{}", "Every element must have an id."),
    ('{"id":1.5}', "Id must be a string or an integer: '1.5'."),
    ('{"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","source":"a","target":"zz"}]}',
     "An edge must have a target node."),
    ('{"id":"r","children":[{"id":"a","layoutOptions":{"algorithm":"nope"},"children":[{"id":"b"}]}]}',
     "Layout algorithm 'nope' not found for \"r > a\""),
    ('{"id":"r","layoutOptions":{"algorithm":"layered","considerModelOrder.components":"MODEL_ORDER"},'
     '"children":[{"id":"a"}]}',
     "TODO: model-order component sorting is not implemented yet"),
])
def test_failures_raise_runtime_error_with_the_message(text, message):
    with pytest.raises(RuntimeError) as info:
        native.ruv_layout_json(text)
    assert str(info.value) == message
    # A failed call leaves nothing behind.
    assert json.loads(native.ruv_layout_json('{"id":"r"}'))["id"] == "r"


def test_unknown_algorithm_on_a_leaf_is_ignored():
    result = lay_out({"id": "r", "layoutOptions": {"algorithm": "box"},
                      "children": [{"id": "a", "width": 1, "height": 1, "layoutOptions": {"algorithm": "nope"}}]})
    assert child(result, "a")["layoutOptions"]["org.vedidiz.ruv.algorithm"] == "nope"


def test_deep_nesting():
    depth = 60
    graph = leaf = {"id": "leaf", "width": 1, "height": 1}
    for i in range(depth):
        graph = {"id": f"n{i}", "layoutOptions": {"algorithm": "box"}, "children": [graph]}
    result = lay_out(graph)
    assert result["width"] == 1 + 30 * depth
    assert leaf["id"] == "leaf"
    with pytest.raises(RuntimeError, match="^invalid JSON: recursion limit exceeded"):
        native.ruv_layout_json("[" * 128 + "]" * 128)
    with pytest.raises(RuntimeError, match="^graph must be a JSON object$"):
        native.ruv_layout_json("[" * 127 + "]" * 127)


def test_huge_numbers():
    text = ('{"id":1e300,"layoutOptions":{"algorithm":"box"},"children":[{"id":18446744073709551615,'
            '"x":1e400,"width":1e308,"height":-1e400}]}')
    result = json.loads(native.ruv_layout_json(text))
    assert result["id"] == "9223372036854775807"
    node = result["children"][0]
    assert node["id"] == "18446744073709551615"  # an integer keeps its digits
    assert (node["x"], node["width"], node["height"]) == (15.0, 1e308, 0.0)
    assert result["width"] == 1e308


def test_argument_must_be_a_string():
    with pytest.raises(TypeError):
        native.ruv_layout_json(5)


def test_integer_identifiers_beyond_2_53_keep_their_digits():
    big = 2**53 + 1
    result = lay_out({"id": "r", "layoutOptions": {"algorithm": "fixed"},
                      "children": [{"id": big, "width": 1, "height": 1}, {"id": "b"}],
                      "edges": [{"id": "e", "source": big, "target": "b"}]})
    assert result["children"][0]["id"] == str(big)
    assert result["edges"][0]["sources"] == [str(big)]


def test_root_self_loop_comes_back():
    result = lay_out({"id": "r", "edges": [{"id": "loop", "source": "r", "target": "r"}]})
    assert result["edges"] == [{"id": "loop", "sources": ["r"], "targets": ["r"]}]


@pytest.mark.parametrize("aspect", [0, -1, 1e300, "NaN"])
def test_random_with_an_unusable_aspect_ratio_uses_the_default(aspect):
    def graph(options):
        return {"id": "r", "layoutOptions": {"algorithm": "random", **options},
                "children": [{"id": "a", "width": 40, "height": 20}, {"id": "b", "width": 30, "height": 30}],
                "edges": [{"id": "e", "source": "a", "target": "b"}]}
    plain = lay_out(graph({}))
    result = lay_out(graph({"aspectRatio": aspect}))
    assert result["children"] == plain["children"]
    assert (result["width"], result["height"]) == (plain["width"], plain["height"])
    assert result["edges"] == plain["edges"]
