"""The layered algorithm's import of RUV JSON graphs: the messages that end it, what it accepts, and
(once the layered road is complete) what it writes into the result."""

import json

import pytest

import morvik._native as native

MISSING_END = (
    "The source or the target of an edge could not be found. This usually happens when an edge connects a node "
    "laid out by RUV Layered to a node in another level of hierarchy laid out by either another instance of RUV "
    "Layered or another layout algorithm alltogether. The former can be solved by setting the hierarchyHandling "
    "option to INCLUDE_CHILDREN.")
TOP_LEVEL_PORTS = ("NullPointerException: external ports on the top-level graph are not supported by RUV Layered "
                   "(the top-level graph has no parent)")
NEGATIVE_SIZE = "The highx must be bigger then lowx and the highy must be bigger then lowy"


def node(ident, **extra):
    return {"id": ident, "width": 20, "height": 10, **extra}


def graph(children, edges=(), **extra):
    return {"id": "root", "children": list(children), "edges": list(edges), **extra}


def failure(document):
    """The message the layout ends with, or None when it succeeds."""
    try:
        native.ruv_layout_json(json.dumps(document))
    except RuntimeError as error:
        return str(error)
    return None


def pending(message):
    """A step of the layered road that is not built yet."""
    return message.startswith("TODO: ") and message.endswith(" is not implemented yet")


def imports_cleanly(document):
    message = failure(document)
    return message is None or pending(message)


@pytest.mark.parametrize("document, message", [
    (graph([node("a")], [{"id": "e", "sources": ["root"], "targets": ["a"]}]), MISSING_END),
    (graph([node("a"), node("b")], [{"id": "e", "sources": ["a", "b"], "targets": ["a"]}]),
     "Hyperedges are not supported."),
    (graph([node("a"), node("b")], [{"id": "e", "sources": ["a"], "targets": ["a", "b"]}]),
     "Hyperedges are not supported."),
    (graph([node("a"), node("b")], [{"id": "e", "sources": ["a", "a"], "targets": ["b"]}]),
     "Hyperedges are not supported."),
    (graph([node("a")], [{"id": "e", "sources": ["a"], "targets": ["p"]}], ports=[{"id": "p"}]), TOP_LEVEL_PORTS),
    (graph([node("a")], [{"id": "e", "sources": ["p"], "targets": ["a"]}], ports=[{"id": "p"}]), TOP_LEVEL_PORTS),
    (graph([node("a")], ports=[{"id": "p", "labels": [{"text": "in"}]}],
           layoutOptions={"portLabels.placement": "[INSIDE]"}), TOP_LEVEL_PORTS),
    (graph([node("a"), node("b", width=-5, layoutOptions={"portConstraints": "FIXED_SIDE"})],
           [{"id": "e", "sources": ["a"], "targets": ["b"],
             "sections": [{"id": "s", "startPoint": {"x": 20, "y": 5}, "endPoint": {"x": 40, "y": 5}}]}]),
     NEGATIVE_SIZE),
    (graph([node("a")], layoutOptions={"nodeLabels.placement": "[V_TOP, V_BOTTOM]"}),
     "Invalid node label placement: [V_TOP, V_BOTTOM]"),
    (graph([node("a")], layoutOptions={"portLabels.placement": "[INSIDE, OUTSIDE]"}),
     "Invalid port label placement: [OUTSIDE, INSIDE]"),
])
def test_import_messages(document, message):
    assert failure(document) == message


def test_an_import_error_comes_before_the_configuration():
    document = graph([node("a"), node("b")], [{"id": "e", "sources": ["a", "b"], "targets": ["a"]}],
                     layoutOptions={"crossingMinimization.strategy": "MEDIAN_LAYER_SWEEP"})
    assert failure(document) == "Hyperedges are not supported."


def test_root_ports_without_inside_use_import_cleanly():
    document = graph([node("a")], ports=[{"id": "p", "labels": [{"text": "out"}]}, {"id": "q"}])
    assert imports_cleanly(document)


def test_a_no_layout_hyperedge_is_skipped_flat_but_refused_with_the_children():
    edge = {"id": "e", "sources": ["a", "b"], "targets": ["a"], "layoutOptions": {"noLayout": "true"}}
    assert imports_cleanly(graph([node("a"), node("b")], [edge]))
    with_children = graph([node("a"), node("b")], [edge], layoutOptions={"hierarchyHandling": "INCLUDE_CHILDREN"})
    assert failure(with_children) == "Hyperedges are not supported."


def test_deeply_nested_levels_laid_out_together():
    inner = node("leaf")
    for depth in range(50):
        inner = node(f"n{depth}", children=[inner], layoutOptions={"hierarchyHandling": "INCLUDE_CHILDREN"})
    assert imports_cleanly(graph([inner], layoutOptions={"hierarchyHandling": "INCLUDE_CHILDREN"}))


def layered_road_complete():
    return failure(graph([node("a")])) is None


needs_layered = pytest.mark.skipif(not layered_road_complete(), reason="the layered algorithm is not complete yet")


def lay_out(document):
    return json.loads(native.ruv_layout_json(json.dumps(document)))


@needs_layered
@pytest.mark.parametrize("options, vertical", [
    ({"aspectRatio": "0.5"}, True),
    ({"aspectRatio": "0.99"}, True),
    ({"aspectRatio": "1.0"}, False),
    ({}, False),
    ({"aspectRatio": "NaN"}, False),
    ({"aspectRatio": "0.5", "org.vedidiz.ruv.direction": "RIGHT"}, False),
])
def test_the_direction_follows_the_aspect_ratio(options, vertical):
    result = lay_out(graph([node("a"), node("b")], [{"id": "e", "sources": ["a"], "targets": ["b"]}],
                           layoutOptions=options))
    a, b = result["children"]
    assert (b["y"] > a["y"]) == vertical
    assert (b["x"] > a["x"]) == (not vertical)


@needs_layered
@pytest.mark.parametrize("constraints, given, expected", [
    (None, "NORTH", "WEST"),
    ("FREE", "EAST", "WEST"),
    ("FIXED_SIDE", "NORTH", "NORTH"),
    ("FIXED_SIDE", None, "EAST"),
])
def test_the_root_ports_get_defined_sides(constraints, given, expected):
    port = {"id": "p", "x": 100, "y": 5, "width": 2, "height": 2}
    if given:
        port["layoutOptions"] = {"port.side": given}
    options = {"portConstraints": constraints} if constraints else {}
    result = lay_out(graph([node("a")], ports=[port], layoutOptions=options))
    assert result["ports"][0]["layoutOptions"]["org.vedidiz.ruv.port.side"] == expected


@needs_layered
def test_elements_left_out_keep_their_input_values():
    document = graph([node("a", x=3, y=4), node("hidden", x=7, y=8, layoutOptions={"noLayout": "true"})],
                     labels=[{"text": "", "x": 1, "y": 2, "width": 5, "height": 6}])
    result = lay_out(document)
    hidden = result["children"][1]
    assert (hidden["x"], hidden["y"]) == (7.0, 8.0)
    assert result["labels"][0]["x"] == 1.0 and result["labels"][0]["width"] == 5.0
