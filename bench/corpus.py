"""Output bytes of two builds on the same random inputs: the proof that a speed change keeps results.

    # digests of one build (the morvik package found on PYTHONPATH) for a family's corpus
    python3 bench/corpus.py record radial > after.txt
    # or both builds at once: lays the corpus out with each and lists the cases that differ
    python3 bench/corpus.py compare radial --old /path/to/old/python --new build/python

A family's corpus is a list of (case name, RUV JSON text), made from a fixed seed by the generator
of bench/ruv_random.py, so the old and the new build see the same documents. Each case's line holds
the SHA-256 of the output text, or of the error message for a failed layout ("error" first), so
layouts that fail the same way also compare equal. `families` lists the families; `all` runs each.
Set CORPUS_COUNT to change the number of random cases per family (default 300).
"""

import hashlib
import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ruv_random  # noqa: E402

COUNT = int(os.environ.get("CORPUS_COUNT", "300"))
R = "org.vedidiz.ruv."


def _mixed(algorithm, seed, count=None, **fixed):
    """Random graphs of every shape and random options of the algorithm; `fixed` features apply."""
    rng = random.Random(seed)
    for k in range(count or COUNT):
        features = dict(labels=rng.choice([0.0, 0.0, 0.3]), ports=rng.choice([0.0, 0.0, 0.3]),
                        self_loops=rng.choice([0.0, 0.0, 0.1]), multi=rng.choice([0.0, 0.2]),
                        nesting=rng.choice([0.0, 0.0, 0.0, 0.15]))
        if algorithm != R + "layered":
            features["sided_ports"] = 1.0
        features.update(fixed)
        yield f"{k}", ruv_random.document(rng, algorithm, **features)


def _with_options(algorithm, seed, option_sets, shapes=("tree", "dag", "general"), sizes=(5, 30, 120)):
    """Every option set on a few graphs of each shape and size."""
    rng = random.Random(seed)
    for i, options in enumerate(option_sets):
        for shape in shapes:
            for n in sizes:
                doc = ruv_random.graph(rng, n, shape)
                doc["layoutOptions"] = {R + "algorithm": algorithm, **options}
                yield f"opt{i}-{shape}-{n}", json.dumps(doc)


def layered():
    yield from _mixed(R + "layered", 1)
    yield from _layered_strategies()
    yield from _layered_shapes()


L = R + "layered."
# Strategies with their own slow paths: model-order sorting and promotion, the placers, and the
# routers under self-loops, fixed-side ports and labels.
LAYERED_STRATEGIES = (
    [{L + "considerModelOrder.strategy": s, L + "considerModelOrder.longEdgeStrategy": e}
     for s in ("NODES_AND_EDGES", "PREFER_EDGES", "PREFER_NODES")
     for e in ("DUMMY_NODE_OVER", "DUMMY_NODE_UNDER", "EQUAL")]
    + [{L + "considerModelOrder.strategy": "NODES_AND_EDGES", L + "considerModelOrder.portModelOrder": True,
        L + "considerModelOrder.groupModelOrder.cmGroupOrderStrategy": g} for g in ("MODEL_ORDER", "ENFORCED")]
    + [{L + "layering.nodePromotion.strategy": s} for s in ("MODEL_ORDER_LEFT_TO_RIGHT", "MODEL_ORDER_RIGHT_TO_LEFT")]
    + [{L + "layering.nodePromotion.strategy": "MODEL_ORDER_LEFT_TO_RIGHT",
        L + "considerModelOrder.strategy": "NODES_AND_EDGES"}]
    + [{L + "nodePlacement.strategy": s} for s in ("NETWORK_SIMPLEX", "LINEAR_SEGMENTS")]
    + [{L + "nodePlacement.strategy": "NETWORK_SIMPLEX", L + "nodePlacement.networkSimplex.nodeFlexibility.default": f}
       for f in ("PORT_POSITION", "NODE_SIZE_WHERE_SPACE_PERMITS", "NODE_SIZE")]
    + [{R + "edgeRouting": r} for r in ("ORTHOGONAL", "SPLINES", "POLYLINE")]
    + [{R + "edgeRouting": "SPLINES", L + "edgeRouting.splines.mode": "CONSERVATIVE"}]
)


def _layered_strategies():
    """Each strategy set on graphs of every shape with self-loops, labels, twins and FIXED_SIDE nodes
    whose ports have sides (hubs and crowded loops included)."""
    rng = random.Random(12)
    for i, options in enumerate(LAYERED_STRATEGIES):
        for shape in ("tree", "dag", "general"):
            for n in (6, 30, 90):
                doc = ruv_random.graph(rng, n, shape, labels=rng.choice([0.0, 0.3]), ports=rng.choice([0.0, 0.5]),
                                       self_loops=rng.choice([0.0, 0.2]), multi=rng.choice([0.0, 0.3]),
                                       sided_ports=1.0)
                for node in doc["children"]:
                    if "ports" in node and rng.random() < 0.7:
                        node["layoutOptions"] = {R + "portConstraints": "FIXED_SIDE"}
                if rng.random() < 0.3:
                    hub = doc["children"][0]["id"]
                    doc["edges"] += [{"id": f"h{k}", "sources": [hub], "targets": [hub if k % 3 == 0 else
                                                                                  doc["children"][k % n]["id"]]}
                                     for k in range(rng.randint(5, 40))]
                doc["layoutOptions"] = {R + "algorithm": R + "layered", R + "direction": rng.choice(["RIGHT", "DOWN"]),
                                        **options}
                yield f"strategy{i}-{shape}-{n}", json.dumps(doc)


def _layered_shapes():
    """Shapes that stress one step each: a star whose leaves are listed shuffled (model-order sort),
    one node with many self-loops (some labelled, some between its own ports), fixed-side nodes
    with many ports on every side, and one wide gap of many edges."""
    rng = random.Random(13)
    for k in range(12):
        leaves = rng.randint(20, 160)
        order = rng.sample(range(1, leaves + 1), leaves)
        doc = {"id": "root", "children": [{"id": "n0", "width": 30, "height": 30}] +
                           [{"id": f"n{i}", "width": rng.randint(10, 40), "height": rng.randint(10, 40)} for i in order],
               "edges": [{"id": f"e{i}", "sources": ["n0"], "targets": [f"n{i}"]} for i in range(1, leaves + 1)]}
        doc["layoutOptions"] = {R + "algorithm": R + "layered",
                                L + "considerModelOrder.strategy": rng.choice(["NODES_AND_EDGES", "PREFER_EDGES",
                                                                               "PREFER_NODES"])}
        yield f"star-{k}", json.dumps(doc)
    for k in range(12):
        ports = [{"id": f"p{i}", "width": 4, "height": 4,
                  "layoutOptions": {R + "port.side": rng.choice(["NORTH", "EAST", "SOUTH", "WEST"])}}
                 for i in range(rng.randint(0, 12))]
        ends = ["n0"] + [p["id"] for p in ports]
        node = {"id": "n0", "width": 40, "height": 40, "ports": ports}
        if ports and rng.random() < 0.5:
            node["layoutOptions"] = {R + "portConstraints": rng.choice(["FIXED_SIDE", "FIXED_ORDER"])}
        edges = []
        for i in range(rng.randint(5, 80)):
            edge = {"id": f"l{i}", "sources": [rng.choice(ends)], "targets": [rng.choice(ends)]}
            if rng.random() < 0.2:
                edge["labels"] = [{"id": f"t{i}", "text": "x", "width": rng.randint(5, 30), "height": 8}]
            edges.append(edge)
        doc = {"id": "root", "children": [node, {"id": "n1", "width": 30, "height": 30}],
               "edges": edges + [{"id": "e", "sources": ["n0"], "targets": ["n1"]}]}
        doc["layoutOptions"] = {R + "algorithm": R + "layered",
                                R + "edgeRouting": rng.choice(["ORTHOGONAL", "POLYLINE", "SPLINES"])}
        yield f"loops-{k}", json.dumps(doc)
    for k in range(12):
        n = rng.randint(10, 60)
        doc = ruv_random.graph(rng, n, "dag", ports=1.0, sided_ports=1.0)
        for node in doc["children"]:
            node["layoutOptions"] = {R + "portConstraints": "FIXED_SIDE"}
        doc["layoutOptions"] = {R + "algorithm": R + "layered", R + "direction": rng.choice(["RIGHT", "DOWN"])}
        yield f"sides-{k}", json.dumps(doc)
    for k in range(6):
        width = rng.randint(10, 40)
        pairs = {(a, width + b) for a in range(width) for b in range(width) if rng.random() < 0.3}
        doc = {"id": "root", "children": [{"id": f"n{i}", "width": 20, "height": 20} for i in range(2 * width)],
               "edges": [{"id": f"e{j}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for j, (a, b) in enumerate(sorted(pairs))]}
        doc["layoutOptions"] = {R + "algorithm": R + "layered", R + "edgeRouting": rng.choice(["SPLINES", "ORTHOGONAL"])}
        yield f"gap-{k}", json.dumps(doc)


def radial():
    yield from _mixed(R + "radial", 2, shape="tree", nesting=0.0, self_loops=0.0, multi=0.0)
    sets = [{}] + [{R + "radial.compactor": c, R + "radial.compactionStepSize": s}
                   for c in ("RADIAL_COMPACTION", "WEDGE_COMPACTION") for s in (1, 3)]
    sets += [{R + "radial.sorter": s} for s in ("POLAR_COORDINATE", "ID")]
    sets += [{R + "radial.optimizationCriteria": c} for c in ("EDGE_LENGTH", "EDGE_LENGTH_BY_POSITION",
                                                              "CROSSING_MINIMIZATION_BY_POSITION")]
    yield from _with_options(R + "radial", 22, sets, shapes=("tree",), sizes=(5, 40, 300))


def force():
    yield from _mixed(R + "force", 3, count=COUNT // 2)
    sets = [{}, {R + "force.model": "EADES"}, {R + "force.repulsivePower": 2},
            {R + "force.model": "EADES", R + "force.iterations": 50}]
    yield from _with_options(R + "force", 33, sets, sizes=(5, 30, 90))


def stress():
    yield from _mixed(R + "stress", 4, count=COUNT // 2)


def rectpacking():
    yield from _mixed(R + "rectpacking", 5)


def zevizu():
    yield from _mixed(R + "zevizu", 6, shape="tree", self_loops=0.0, multi=0.0)


def topdownpacking():
    yield from _mixed(R + "topdownpacking", 7)


def vovav():
    yield from _mixed(R + "vovavOverlap", 8, count=COUNT // 2)
    yield from _mixed(R + "vovavCompaction", 9, count=COUNT // 2)


def ridiv():
    yield from _mixed(R + "ridiv", 10)


def simple():
    for algorithm in ("box", "fixed", "random"):
        yield from ((f"{algorithm}-{k}", text) for k, text in _mixed(R + algorithm, 11, count=COUNT // 3))


FAMILIES = {f.__name__: f for f in (layered, radial, force, stress, rectpacking, zevizu, topdownpacking, vovav,
                                    ridiv, simple)}


def record(family, out):
    import morvik._native as native
    for name, text in FAMILIES[family]():
        try:
            result = "ok " + hashlib.sha256(native.ruv_layout_json(text).encode()).hexdigest()
        except BaseException as e:  # noqa: BLE001 - a failing layout (even an abort) is a result like any other
            result = f"error {type(e).__name__} " + hashlib.sha256(str(e).encode()).hexdigest()
        out.write(f"{family}/{name} {result}\n")
        out.flush()


def run_with(python_path, family):
    env = dict(os.environ, PYTHONPATH=python_path)
    return subprocess.run([sys.executable, os.path.abspath(__file__), "record", family], env=env,
                          capture_output=True, text=True, check=True).stdout.splitlines()


def main(argv):
    if not argv or argv[0] not in ("record", "compare", "families"):
        print(__doc__)
        return 2
    if argv[0] == "families":
        print(" ".join(FAMILIES))
        return 0
    families = list(FAMILIES) if argv[1] == "all" else [argv[1]]
    if argv[0] == "record":
        for family in families:
            record(family, sys.stdout)
        return 0
    old = argv[argv.index("--old") + 1]
    new = argv[argv.index("--new") + 1]
    status = 0
    for family in families:
        a, b = run_with(old, family), run_with(new, family)
        differ = [x.split()[0] for x, y in zip(a, b) if x != y]
        if len(a) != len(b):
            differ.append(f"(case counts {len(a)} and {len(b)})")
        print(f"{family}: {len(a)} cases, {len(differ)} differ" + (": " + " ".join(differ[:20]) if differ else ""))
        status |= bool(differ)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
