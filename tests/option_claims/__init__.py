"""Layouts that show what docs/options.md says an option does.

Each module of this package (one per option family: core, layered, families) holds CASES, a list
of `Case` rows; tests/test_option_claims.py lays every row out. A row shows a claim a reader could
doubt: what an option changes, a default an algorithm uses, what a value outside the range does,
an error text, or that a value is ignored under another option's setting.
"""

import copy
import json
from dataclasses import dataclass, field
from typing import Any, Callable

import morvik._native as native

PREFIX = "org.vedidiz.ruv."


@dataclass
class Case:
    """One claim. `graph` is an RUV JSON graph as a dict; `options` go on its root (short keys get
    PREFIX). Exactly one of:
    - check: called with the laid-out graph (dict); asserts what the claim says.
    - error: a text the RuntimeError's message must contain.
    - same: other root options; the two layouts must come back identical, but for the root's
      options themselves (an option that changes nothing, or a default written out).
    - differs: other root options; the two layouts must differ in some position or route.
    `option` names the option the claim is about (full identifier), for the test's id."""
    option: str
    claim: str
    graph: dict
    options: dict = field(default_factory=dict)
    check: Callable[[dict], Any] | None = None
    error: str | None = None
    same: dict | None = None
    differs: dict | None = None


def full(key):
    return key if key.startswith(PREFIX) else PREFIX + key


def with_options(graph, options):
    graph = copy.deepcopy(graph)
    root = graph.setdefault("layoutOptions", {})
    for key, value in options.items():
        root[full(key)] = value
    return graph


def lay_out(graph):
    return json.loads(native.ruv_layout_json(json.dumps(graph)))


def geometry(graph):
    """The laid-out graph without the root's options, for comparing two layouts."""
    graph = copy.deepcopy(graph)
    graph.pop("layoutOptions", None)
    graph.pop("properties", None)
    return graph


# --- Small graphs and lookups -------------------------------------------------------------------

def node(ident, width=30, height=20, **extra):
    return {"id": ident, "width": width, "height": height, **extra}


def edge(ident, source, target, **extra):
    return {"id": ident, "sources": [source], "targets": [target], **extra}


def graph(nodes, edges=(), **options):
    """A root graph; `options` (short keys allowed) become its layoutOptions."""
    return {"id": "root", "layoutOptions": {full(k): v for k, v in options.items()},
            "children": list(nodes), "edges": list(edges)}


def chain(n, width=30, height=20, **options):
    """n nodes n0 ... n(n-1) joined in a path."""
    return graph([node(f"n{i}", width, height) for i in range(n)],
                 [edge(f"e{i}", f"n{i}", f"n{i + 1}") for i in range(n - 1)], **options)


def find(laid_out, ident):
    """The node, edge, port or label with this id anywhere in the laid-out graph."""
    stack = [laid_out]
    while stack:
        element = stack.pop()
        if element.get("id") == ident:
            return element
        for key in ("children", "edges", "ports", "labels"):
            stack.extend(reversed(element.get(key, [])))
    raise KeyError(ident)


def routed(ident):
    """A check that the edge with this id came back with sections."""
    def check(laid_out):
        assert find(laid_out, ident).get("sections"), f"{ident} was not routed"
    return check


def unrouted(ident):
    """A check that the edge with this id came back without sections."""
    def check(laid_out):
        assert "sections" not in find(laid_out, ident), f"{ident} was routed"
    return check


def boxes_overlap(laid_out, first, second):
    """Whether the boxes of the two elements with these ids overlap (touching is no overlap)."""
    a, b = find(laid_out, first), find(laid_out, second)
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"]
            and a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])
