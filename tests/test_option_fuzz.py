"""A fixed sample of the option-combination fuzzer (tests/option_fuzz.py): 60 random graphs with
random options (15 in the sanitizer build) for each of the 13 algorithms, each laid out in a watched
worker process. No case may abort, crash, outlive the time limit, write non-finite numbers for finite
input, lose an input element or leave an edge without the route its algorithm gives it; a
RuntimeError with a message is an answer. The long run is `python3 tests/option_fuzz.py --seconds N`
(`make fuzz` runs it too). The route check itself is held to each algorithm's promise here too.
"""

import json
import os

import pytest

import morvik._native as native
import option_fuzz

SANITIZED = os.environ.get("MORVIK_SANITIZED") is not None
CASES_PER_ALGORITHM = 15 if SANITIZED else 60
SEEDS = range(CASES_PER_ALGORITHM * len(option_fuzz.ALGORITHMS))
LIMIT = 120.0 if SANITIZED else 20.0


R = option_fuzz.R


def box(ident, *ports, **options):
    n = {"id": ident, "width": 10, "height": 10}
    if ports:
        n["ports"] = [{"id": p, "width": 2, "height": 2, "layoutOptions": {R + "port.side": "EAST"}} for p in ports]
    if options:
        n["layoutOptions"] = {R + k: v for k, v in options.items()}
    return n


def link(ident, source, target, **options):
    e = {"id": ident, "sources": [source], "targets": [target]}
    if options:
        e["layoutOptions"] = {R + k: v for k, v in options.items()}
    return e


def level(algorithm, children, edges, **options):
    return {"id": "root", "layoutOptions": {R + "algorithm": algorithm, **{R + k: v for k, v in options.items()}},
            "children": children, "edges": edges}


# a -> b, a self-loop on a, an edge from a's port, c -> d, and an edge with noLayout.
PLAIN = ([box("a", "ap"), box("b"), box("c"), box("d")],
         [link("ab", "a", "b"), link("aa", "a", "a"), link("apc", "ap", "c"), link("cd", "c", "d"),
          link("nl", "b", "d", noLayout=True)])
ALL, NO_LOOPS = ["aa", "ab", "apc", "cd"], ["ab", "apc", "cd"]
# Radial from its root r: routes r -> a and a -> c, not the edge from r's port nor what hangs from it.
RADIAL = ([box("r", "rp"), box("a"), box("b"), box("c"), box("d")],
          [link("ra", "r", "a"), link("rpb", "rp", "b"), link("ac", "a", "c"), link("bd", "b", "d")])


# A layered root with INCLUDE_CHILDREN over node k, whose children x -> y the given algorithm lays out,
# and a sibling z linked to k and (when k's level belongs to the root's run) into it to x.
def nested(inner_algorithm, **inner_options):
    inner = box("k", **{"algorithm": inner_algorithm, **inner_options})
    inner["children"] = [box("x"), box("y")]
    inner["edges"] = [link("xy", "x", "y")]
    edges = [link("zk", "z", "k")] + ([link("zx", "z", "x")] if inner_algorithm == "layered" else [])
    return level("layered", [inner, box("z")], edges, hierarchyHandling="INCLUDE_CHILDREN")


ROUTE_PROMISES = [
    ("layered", level("layered", *PLAIN), ALL),
    ("zevizu", level("zevizu", *PLAIN), NO_LOOPS),
    ("zevizu without routing", level("zevizu", *PLAIN, **{"zevizu.edgeRoutingMode": "NONE"}), []),
    ("radial", level("radial", *RADIAL), ["ac", "ra"]),
    *((a, level(a, *PLAIN), NO_LOOPS) for a in ("force", "stress")),
    *((a, level(a, *PLAIN), ALL) for a in ("random", "ridiv", "vovavCompaction", "vovavOverlap")),
    *((a, level(a, *PLAIN), []) for a in ("fixed", "box", "rectpacking", "topdownpacking")),
    ("layered run with its nested level", nested("layered"), ["xy", "zk", "zx"]),
    ("nested level of its own", nested("force"), ["xy", "zk"]),
    ("nested level not laid out", nested("force", noLayout=True), []),
]


@pytest.mark.parametrize("name, document, promised", ROUTE_PROMISES, ids=[c[0] for c in ROUTE_PROMISES])
def test_the_route_check_demands_the_routes_the_algorithm_gives(name, document, promised):
    """Lays the graph out, takes every section away, and finds the edges the check then reports:
    those that the algorithm gave a route, and no others."""
    laid_out = json.loads(native.ruv_layout_json(json.dumps(document)))
    stack = [laid_out]
    while stack:
        element = stack.pop()
        for edge in element.get("edges", []):
            assert (edge["id"] in promised) <= bool(edge.get("sections")), edge["id"]
            edge.pop("sections", None)
        stack.extend(element.get("children", []))
    assert option_fuzz.unrouted_edges(laid_out) == sorted(promised)


@pytest.fixture(scope="module")
def worker():
    w = option_fuzz.Worker()
    yield w
    w.stop()


@pytest.mark.parametrize("seed", SEEDS)
def test_random_options_lay_out_or_fail_with_a_message(worker, seed):
    algorithm, text, finite_input = option_fuzz.case(seed)
    result = worker.run(text, LIMIT)
    fault = option_fuzz.verdict(result, finite_input)
    assert fault is None, f"{algorithm} case of seed {seed}: {fault} {result}"
