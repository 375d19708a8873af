"""Output bytes of two builds on the same random inputs: the proof that a speed change keeps results.

    # digests of one build (the morvik package found on PYTHONPATH) for a family's corpus
    python3 bench/corpus.py record radial > after.txt
    # or both builds at once: lays the corpus out with each and lists the cases that differ
    python3 bench/corpus.py compare radial --old /path/to/old/python --new build/python

A family's corpus is a list of (case name, RUV JSON text), made from a fixed seed by the generator
of bench/ruv_random.py, so the old and the new build see the same documents; the `scenes` family
holds molecules (MoleculeIn JSON text) that depict_molecule paints instead. Each case's line holds
the SHA-256 of the output text, or of the error message for a failed layout ("error" first), so
layouts that fail the same way also compare equal. `families` lists the families; `all` runs each.
Set CORPUS_COUNT to change the number of random cases per family (default 300). A case that takes
longer than CORPUS_CASE_SECONDS (default 60) is recorded as "hang" and the run goes on after it.
"""

import hashlib
import json
import math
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


# Options whose combinations with labelled edges, ports and nesting reach the wrapping, unzipping,
# model-order and compaction steps of the layered algorithm.
LAYERED_COMBINATIONS = [
    (R + "layered.wrapping.strategy", ["SINGLE_EDGE", "MULTI_EDGE"]),
    (R + "layered.wrapping.validify.strategy", ["NO", "GREEDY", "LOOK_BACK"]),
    (R + "layered.layerUnzipping.strategy", ["ALTERNATING"]),
    (R + "layered.layering.strategy", ["BF_MODEL_ORDER", "DF_MODEL_ORDER", "STRETCH_WIDTH", "NETWORK_SIMPLEX"]),
    (R + "layered.layering.nodePromotion.strategy", ["NIKOLOV", "NO_BOUNDARY", "MODEL_ORDER_LEFT_TO_RIGHT",
                                                      "MODEL_ORDER_RIGHT_TO_LEFT"]),
    (R + "layered.compaction.postCompaction.strategy", ["LEFT", "LEFT_RIGHT_CONSTRAINT_LOCKING", "EDGE_LENGTH"]),
    (R + "layered.edgeLabels.centerLabelPlacementStrategy", ["MEDIAN_LAYER", "HEAD_LAYER", "CENTER_LAYER"]),
    (R + "edgeRouting", ["ORTHOGONAL", "SPLINES", "POLYLINE"]),
    (R + "hierarchyHandling", ["INCLUDE_CHILDREN"]),
    (R + "aspectRatio", [0.2, 0.5]),
]


def layered():
    yield from _mixed(R + "layered", 1)
    yield from _layered_strategies()
    yield from _layered_shapes()
    yield from _layered_combinations()
    yield from _layered_model_order_cycles()


def _layered_model_order_cycles():
    """Cycle breaking by model order on cyclic graphs: plain, with layer constraints (the separate
    ones count on per source), and with enforced cycle-breaking groups."""
    rng = random.Random(14)
    constraints = ["FIRST", "LAST", "FIRST_SEPARATE", "LAST_SEPARATE"]
    for k in range(18):
        n = rng.choice([5, 12, 40])
        doc = ruv_random.graph(rng, n, "general", labels=rng.choice([0.0, 0.3]), ports=rng.choice([0.0, 0.5]),
                               self_loops=rng.choice([0.0, 0.2]), multi=rng.choice([0.0, 0.3]))
        options = {R + "algorithm": R + "layered", L + "cycleBreaking.strategy": "MODEL_ORDER"}
        for node in doc["children"]:
            node_options = {}
            if k % 3 == 1 and rng.random() < 0.2:
                node_options[L + "layering.layerConstraint"] = rng.choice(constraints)
            if k % 3 == 2:
                node_options[L + "considerModelOrder.groupModelOrder.cycleBreakingId"] = rng.randint(0, 3)
            if node_options:
                node.setdefault("layoutOptions", {}).update(node_options)
        if k % 3 == 2:
            options[L + "considerModelOrder.groupModelOrder.cbGroupOrderStrategy"] = "ENFORCED"
        doc["layoutOptions"] = options
        yield f"modelordercycles{k}", json.dumps(doc)


def _layered_combinations():
    """Labelled edges, ports and nesting under random combinations of the steps that meet them."""
    rng = random.Random(101)
    for k in range(COUNT // 3):
        doc = ruv_random.graph(rng, rng.randint(2, 16), rng.choice(["tree", "dag", "general"]), labels=0.4,
                               ports=rng.choice([0.0, 0.3]), self_loops=0.1, multi=0.2,
                               nesting=rng.choice([0.0, 0.2]))
        options = {R + "algorithm": R + "layered"}
        for key, values in LAYERED_COMBINATIONS:
            if rng.random() < 0.4:
                options[key] = rng.choice(values)
        doc["layoutOptions"] = options
        yield f"combination{k}", json.dumps(doc)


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
    # Shuffled stars under group orders (no group listed as enforced, all listed, or mixed, on nodes
    # and on edges), in every direction, some with repeated edges to one leaf or edges among the
    # leaves, so that layers hold dummies or nodes of both kinds and ports share target nodes.
    G = L + "considerModelOrder.groupModelOrder."
    for k in range(16):
        leaves = rng.randint(20, 200)
        order = rng.sample(range(1, leaves + 1), leaves)
        groups = rng.choice([[0, 3, 4, 5], [1, 2, 6, 7, 10, 11], [0, 1, 2, 3, 6], [0]])
        children = [{"id": "n0", "width": 30, "height": 30}]
        for i in order:
            child = {"id": f"n{i}", "width": rng.randint(10, 40), "height": rng.randint(10, 40)}
            if rng.random() < 0.9:
                child["layoutOptions"] = {G + "crossingMinimizationId": rng.choice(groups)}
            children.append(child)
        edges = [{"id": f"e{i}", "sources": ["n0"], "targets": [f"n{i}"]} for i in range(1, leaves + 1)]
        for j in range(rng.choice([0, 0, 2, 8])):
            edges.append({"id": f"d{j}", "sources": ["n0"], "targets": [f"n{rng.randint(1, leaves)}"]})
        if rng.random() < 0.5:
            for edge in edges:
                if rng.random() < 0.9:
                    edge["layoutOptions"] = {G + "crossingMinimizationId": rng.choice(groups)}
        for j in range(rng.choice([0, 0, 3, 12])):
            a, b = sorted(rng.sample(range(1, leaves + 1), 2))
            edges.append({"id": f"x{j}", "sources": [f"n{a}"], "targets": [f"n{b}"]})
        doc = {"id": "root", "children": children, "edges": edges}
        doc["layoutOptions"] = {R + "algorithm": R + "layered",
                                R + "direction": rng.choice(["RIGHT", "LEFT", "DOWN", "UP"]),
                                L + "considerModelOrder.strategy": rng.choice(["NODES_AND_EDGES", "PREFER_EDGES",
                                                                               "PREFER_NODES"]),
                                L + "considerModelOrder.longEdgeStrategy": rng.choice(["DUMMY_NODE_OVER",
                                                                                       "DUMMY_NODE_UNDER", "EQUAL"]),
                                G + "cmGroupOrderStrategy": rng.choice(["ONLY_WITHIN_GROUP", "MODEL_ORDER", "ENFORCED",
                                                                        "ENFORCED"])}
        yield f"group-star-{k}", json.dumps(doc)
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
    # Bigger layers of fixed-side nodes (long chains of in-layer constraints with many merges), some
    # with barycenter ties from twin edges.
    rng = random.Random(15)
    for k in range(8):
        doc = ruv_random.graph(rng, rng.randint(120, 400), rng.choice(["dag", "general"]), ports=1.0, sided_ports=1.0,
                               multi=rng.choice([0.0, 0.3]), self_loops=rng.choice([0.0, 0.1]))
        for node in doc["children"]:
            if rng.random() < 0.9:
                node["layoutOptions"] = {R + "portConstraints": "FIXED_SIDE"}
        doc["layoutOptions"] = {R + "algorithm": R + "layered", R + "direction": rng.choice(["RIGHT", "DOWN"]),
                                R + "edgeRouting": rng.choice(["ORTHOGONAL", "POLYLINE", "SPLINES"])}
        yield f"sides-large-{k}", json.dumps(doc)
    # Hubs: one node with many targets (and now and then sources, a second hub, edges among the
    # targets or labels), routed orthogonally in every direction.
    rng = random.Random(16)
    for k in range(12):
        targets = rng.randint(20, 600)
        children = [{"id": f"n{i}", "width": rng.choice([20, 30]), "height": rng.choice([20, 30, 60])}
                    for i in range(targets + 2)]
        edges = [{"id": f"e{i}", "sources": ["n0"], "targets": [f"n{i}"]} for i in range(2, targets + 2)]
        if k % 3 == 1:
            edges += [{"id": f"s{i}", "sources": [f"n{i}"], "targets": ["n1"]} for i in range(2, targets + 2, 3)]
        if k % 4 == 2:
            edges += [{"id": f"x{i}", "sources": [f"n{i}"], "targets": [f"n{i + 1}"]} for i in range(2, targets, 7)]
        if k % 5 == 3:
            for edge in edges[::9]:
                edge["labels"] = [{"id": f"t{edge['id']}", "text": "x", "width": 12, "height": 8}]
        doc = {"id": "root", "children": children, "edges": edges,
               "layoutOptions": {R + "algorithm": R + "layered", R + "edgeRouting": "ORTHOGONAL",
                                 R + "direction": rng.choice(["RIGHT", "DOWN", "LEFT", "UP"])}}
        yield f"hub-{k}", json.dumps(doc)
    # Network simplex on bigger graphs (many tree edge exchanges): placement, layering and both.
    rng = random.Random(17)
    for k in range(8):
        doc = ruv_random.graph(rng, rng.randint(150, 500), rng.choice(["dag", "general"]),
                               labels=rng.choice([0.0, 0.2]), ports=rng.choice([0.0, 0.3]), multi=rng.choice([0.0, 0.2]))
        options = {R + "algorithm": R + "layered", R + "direction": rng.choice(["RIGHT", "DOWN"])}
        if k % 3 != 1:
            options[L + "nodePlacement.strategy"] = "NETWORK_SIMPLEX"
        if k % 3 != 0:
            options[L + "layering.strategy"] = "NETWORK_SIMPLEX"
        doc["layoutOptions"] = options
        yield f"simplex-{k}", json.dumps(doc)


def radial():
    yield from _mixed(R + "radial", 2, shape="tree", nesting=0.0, self_loops=0.0, multi=0.0)
    sets = [{}] + [{R + "radial.compactor": c, R + "radial.compactionStepSize": s}
                   for c in ("RADIAL_COMPACTION", "WEDGE_COMPACTION") for s in (1, 3)]
    sets += [{R + "radial.sorter": s} for s in ("POLAR_COORDINATE", "ID")]
    sets += [{R + "radial.optimizationCriteria": c} for c in ("EDGE_LENGTH", "EDGE_LENGTH_BY_POSITION",
                                                              "CROSSING_MINIMIZATION_BY_POSITION")]
    yield from _with_options(R + "radial", 22, sets, shapes=("tree",), sizes=(5, 40, 300))
    yield from _radial_trees(23)


def _uniform_tree(rng, n, sizes, parallel=0.0, positions=False):
    """Node i under a uniformly drawn earlier node (root n0), boxes drawn from `sizes`; with
    `parallel`, that share of the edges is doubled (the child is then listed twice); with
    `positions`, every node has a position option (read by the polar sorter and the costs)."""
    children = [dict(zip(("id", "width", "height"), (f"n{i}",) + rng.choice(sizes))) for i in range(n)]
    if positions:
        for child in children:
            child["layoutOptions"] = {R + "position": f"({rng.randint(-100, 100)},{rng.randint(-100, 100)})"}
    edges = []
    for i in range(1, n):
        parent = rng.randrange(i)
        for _ in range(2 if rng.random() < parallel else 1):
            edges.append({"id": f"e{len(edges)}", "source": f"n{parent}", "target": f"n{i}"})
    return {"id": "root", "children": children, "edges": edges}


def _radial_trees(seed):
    """Random trees of up to 20,000 nodes, where levels move out thousands of steps, under every
    sorter, compactor, step size and cost criterion, with square, mixed, fractional, empty and
    negative boxes."""
    rng = random.Random(seed)
    boxes = {"square": [(20, 20)], "mixed": [(20, 20), (10, 30), (7, 7), (40, 12)],
             "fractional": [(20.5, 13.25), (3.1, 9.7), (12.0, 0.5)], "empty": [(0, 0), (20, 20)],
             "negative": [(20, 20), (-6, 10), (14, -30)]}
    sets = [{}, {R + "spacing.nodeNode": 0}, {R + "spacing.nodeNode": 7.5}, {R + "spacing.nodeNode": 33},
            {R + "radial.radius": 15.5}, {R + "radial.wedgeCriteria": "LEAF_NUMBER"},
            {R + "radial.rotate": True, R + "radial.centerOnRoot": True}]
    sets += [{R + "radial.sorter": s} for s in ("POLAR_COORDINATE", "ID")]
    sets += [{R + "radial.compactor": c, R + "radial.compactionStepSize": s}
             for c in ("RADIAL_COMPACTION", "WEDGE_COMPACTION") for s in (0, 1, 2, 3)]
    sets += [{R + "radial.compactor": c, R + "radial.sorter": "POLAR_COORDINATE"}
             for c in ("RADIAL_COMPACTION", "WEDGE_COMPACTION")]
    sets += [{R + "radial.compactor": c, R + "spacing.nodeNode": -15} for c in ("RADIAL_COMPACTION", "WEDGE_COMPACTION")]
    sets += [{R + "radial.optimizationCriteria": c, R + "radial.sorter": s}
             for c in ("EDGE_LENGTH", "EDGE_LENGTH_BY_POSITION", "CROSSING_MINIMIZATION_BY_POSITION")
             for s in ("NONE", "POLAR_COORDINATE", "ID")]
    for i, options in enumerate(sets):
        for kind, sizes in boxes.items():
            for n in (60, 400, 1500):
                ordered = any(k.endswith(("sorter", "optimizationCriteria")) for k in options)
                doc = _uniform_tree(rng, n, sizes, parallel=0.05 if n == 60 else 0.0,
                                    positions=ordered and kind in ("mixed", "empty"))
                doc["layoutOptions"] = {R + "algorithm": R + "radial", **options}
                yield f"tree{i}-{kind}-{n}", json.dumps(doc)
    for n in (5000, 20000):
        doc = _uniform_tree(rng, n, boxes["square"])
        doc["layoutOptions"] = {R + "algorithm": R + "radial"}
        yield f"tree-square-{n}", json.dumps(doc)


def _particles(algorithm, seed, models=("FRUCHTERMAN_REINGOLD", "EADES"), sizes=(7, 9, 40, 130)):
    """Graphs for the force models' pair loops: boxes all alike (one factor serves both directions
    of a pair) or mixed, edge labels (some inline), repulsive bend points, node and edge priorities
    (also 0 and negative), self-loops and parallel edges, and interactive starts where several nodes
    share a spot (the collision guard's iterations)."""
    rng = random.Random(seed)
    for model in models:
        for n in sizes:
            for variant in range(8):
                alike = variant % 2 == 0
                doc = ruv_random.graph(rng, n, rng.choice(["tree", "general"]), labels=0.3 if variant >= 2 else 0.0,
                                       self_loops=0.05, multi=0.2, sizes=(20, 20) if alike else (4, 60))
                options = {R + "algorithm": algorithm, R + "force.model": model, R + "randomSeed": rng.randint(1, 999),
                           R + "force.iterations": rng.choice([30, 60])}
                if variant >= 2:
                    for edge in doc["edges"]:
                        if rng.random() < 0.3:
                            edge["layoutOptions"] = {R + "force.repulsivePower": rng.randint(1, 3)}
                        for label in edge.get("labels", []):
                            if rng.random() < 0.5:
                                label["layoutOptions"] = {R + "edgeLabels.inline": True}
                if variant >= 4:
                    for element in doc["children"] + doc["edges"]:
                        if rng.random() < 0.3:
                            element.setdefault("layoutOptions", {})[R + "priority"] = rng.choice([-1, 0, 2, 5])
                if variant >= 6 or variant == 1:
                    options[R + "interactive"] = True
                    spots = [(rng.uniform(-50, 50), rng.uniform(-50, 50)) for _ in range(max(2, n // 3))]
                    for node in doc["children"]:
                        node["x"], node["y"] = rng.choice(spots)
                doc["layoutOptions"] = options
                yield f"particles-{model}-{n}-{variant}", json.dumps(doc)


def force():
    yield from _mixed(R + "force", 3, count=COUNT // 2)
    sets = [{}, {R + "force.model": "EADES"}, {R + "force.repulsivePower": 2},
            {R + "force.model": "EADES", R + "force.iterations": 50}]
    yield from _with_options(R + "force", 33, sets, sizes=(5, 30, 90))
    yield from _particles(R + "force", 34)


def stress():
    yield from _mixed(R + "stress", 4, count=COUNT // 2)
    yield from _particles(R + "stress", 44, sizes=(9, 40, 130))


def rectpacking():
    yield from _mixed(R + "rectpacking", 5)


def zevizu():
    yield from _mixed(R + "zevizu", 6, shape="tree", self_loops=0.0, multi=0.0)
    yield from _zevizu_node_options()


def _zevizu_node_options():
    """The per-node options the tree steps read (position wishes, priorities) and the tree level they
    write, given on some nodes under full and short keys and with values of other types, on trees,
    forests, dags and general graphs under every weighting, search order, routing mode, direction and
    with or without compaction and component separation."""
    rng = random.Random(61)
    Z = R + "zevizu."
    wish_keys = [Z + "positionConstraint", "zevizu.positionConstraint", "positionConstraint"]
    level_keys = [Z + "treeLevel", "treeLevel"]
    priority_keys = [R + "priority", "priority"]

    def value(kind):
        roll = rng.random()
        if roll < 0.1:
            return "x"
        if roll < 0.2:
            return rng.choice([1.5, -2.0, 2147483648])
        return rng.randint(-3, 8) if kind != "priority" else rng.randint(-5, 20)

    for k in range(max(COUNT // 3, 20)):
        n = rng.choice([3, 8, 25, 60, 150])
        shape = rng.choice(["tree", "tree", "dag", "general", "none"])
        doc = ruv_random.graph(rng, n, shape, ports=rng.choice([0.0, 0.2]), labels=rng.choice([0.0, 0.3]),
                               sided_ports=1.0, nesting=rng.choice([0.0, 0.2]), self_loops=rng.choice([0.0, 0.1]))
        nested = [c["id"] for node in doc["children"] for c in node.get("children", [])]
        if nested:
            # Edges across hierarchy levels, both ways, and hyperedges with two sources.
            tops = [node["id"] for node in doc["children"]]
            for j in range(rng.randint(1, 4)):
                a, b = rng.choice(tops), rng.choice(nested)
                ends = [a, b] if rng.random() < 0.5 else [b, a]
                doc["edges"].append({"id": f"x{j}", "sources": [ends[0]], "targets": [ends[1]]})
        if n >= 3 and rng.random() < 0.3:
            a, b, c = rng.sample(range(n), 3)
            doc["edges"].append({"id": "h0", "sources": [f"n{a}", f"n{b}"], "targets": [f"n{c}"]})
        if shape == "tree" and rng.random() < 0.5:
            # A forest: some nodes lose their parent edge.
            doc["edges"] = [e for e in doc["edges"] if rng.random() > 0.2]
        options = {R + "algorithm": R + "zevizu",
                   Z + "weighting": rng.choice(["MODEL_ORDER", "DESCENDANTS", "FAN", "CONSTRAINT", "CONSTRAINT"]),
                   Z + "searchOrder": rng.choice(["DFS", "BFS"]),
                   Z + "edgeRoutingMode": rng.choice(["NONE", "MIDDLE_TO_MIDDLE", "AVOID_OVERLAP", "AVOID_OVERLAP"]),
                   Z + "compaction": rng.choice([False, True]),
                   R + "direction": rng.choice(["UNDEFINED", "DOWN", "UP", "LEFT", "RIGHT"])}
        if rng.random() < 0.3:
            options[R + "separateConnectedComponents"] = rng.choice([False, True])
        doc["layoutOptions"] = options
        for node in doc["children"]:
            node_options = {}
            if rng.random() < 0.15:
                node_options[R + "spacing.nodeNode"] = rng.choice([5, 12])
            if rng.random() < 0.5:
                node_options[rng.choice(wish_keys)] = value("wish")
            if rng.random() < 0.3:
                node_options[rng.choice(priority_keys)] = value("priority")
            if rng.random() < 0.2:
                node_options[rng.choice(level_keys)] = value("level")
            if rng.random() < 0.15:
                node_options[R + "nodeSize.constraints"] = "[MINIMUM_SIZE]"
            if node_options:
                node["layoutOptions"] = node_options
        yield f"nodeopt{k}", json.dumps(doc)


def topdownpacking():
    yield from _mixed(R + "topdownpacking", 7)


def _vovav_children(rng, n, placement):
    """Rectangles placed for the triangulation's hard cases: heavy overlaps, collinear, repeated and
    coinciding centres (which the import wiggles apart), lattices (cocircular points, hash codes that
    share their bits), coordinates too large for the circle grid, and centres at 0.0 and -0.0."""
    def rect(x, y, w, h):
        return {"x": x, "y": y, "width": w, "height": h}
    sizes = lambda: (rng.uniform(10, 60), rng.uniform(10, 60))  # noqa: E731
    out = []
    if placement in ("overlapping", "sparse"):
        side = (15 if placement == "overlapping" else 120) * n ** 0.5
        out = [rect(rng.uniform(0, side), rng.uniform(0, side), *sizes()) for _ in range(n)]
    elif placement == "collinear":
        slope, step = rng.choice([0.0, 0.5, 1.0, 3.0]), rng.choice([5.0, 25.0, 80.0])
        for _ in range(n):
            w, h = sizes()
            cx = step * rng.randrange(4 * n)
            out.append(rect(cx - w / 2, slope * cx - h / 2, w, h))
    elif placement == "duplicates":
        pool = [rect(rng.uniform(0, 300), rng.uniform(0, 300), *sizes()) for _ in range(max(1, n // 4))]
        out = [dict(rng.choice(pool)) for _ in range(n)]
    elif placement == "coinciding":
        w, h = sizes()
        out = [rect(40.0, 40.0, w, h) for _ in range(min(n, 60))]
    elif placement == "lattice":
        k = max(2, int(n ** 0.5))
        w = rng.choice([10.0, 20.0, 30.0])
        out = [rect(15.0 * i, 15.0 * j, w, w) for i in range(k) for j in range(k)]
        rng.shuffle(out)
    elif placement == "wide":
        scale = rng.choice([1e13, 1e16, 1e18])
        out = [rect(rng.uniform(-scale, scale), rng.uniform(-scale, scale), *sizes()) for _ in range(n)]
    elif placement == "signed_zero":
        out = [rect(z, z, 0.0, 0.0) for z in (0.0, -0.0)]
        out += [rect(rng.uniform(-50, 50), rng.uniform(-50, 50), *sizes()) for _ in range(n)]
    for i, c in enumerate(out):
        c["id"] = f"n{i}"
    return out


def _vovav_cases(seed, algorithm, count):
    rng = random.Random(seed)
    placements = ("overlapping", "sparse", "collinear", "duplicates", "coinciding", "lattice", "wide", "signed_zero")
    costs = ("CENTER_DISTANCE", "CIRCLE_UNDERLAP", "RECTANGLE_UNDERLAP", "INVERTED_OVERLAP", "MINIMUM_ROOT_DISTANCE")
    for k in range(count):
        placement = placements[k % len(placements)]
        n = rng.choice([2, 3, 9, 40, 120] + ([400] if algorithm == "vovavOverlap" else []))
        children = _vovav_children(rng, n, placement)
        options = {R + "algorithm": R + algorithm}
        if rng.random() < 0.5:
            options[R + "spacing.nodeNode"] = rng.choice([0.0, 3.5, 8.0, 20.0])
        options[R + "processingOrder.spanningTreeCostFunction"] = rng.choice(costs)
        options[R + "processingOrder.treeConstruction"] = rng.choice(["MINIMUM_SPANNING_TREE",
                                                                       "MAXIMUM_SPANNING_TREE"])
        options[R + "processingOrder.rootSelection"] = rng.choice(["FIXED", "CENTER_NODE"])
        if rng.random() < 0.5:
            options[R + "processingOrder.preferredRoot"] = rng.choice(["n0", "n1", "n5", "nowhere"])
        options[R + "compaction.orthogonal"] = rng.random() < 0.5
        if algorithm == "vovavOverlap":
            options[R + "overlapRemoval.maxIterations"] = rng.choice([0, 1, 3, 64, 64, 200])
            options[R + "overlapRemoval.runScanline"] = rng.random() < 0.8
        edges = [{"id": f"e{i}", "sources": [f"n{rng.randrange(len(children))}"],
                  "targets": [f"n{rng.randrange(len(children))}"]} for i in range(rng.choice([0, 0, 5]))]
        doc = {"id": "root", "layoutOptions": options, "children": children, "edges": edges}
        yield f"{algorithm}-{placement}-{k}", json.dumps(doc)


def vovav():
    yield from _mixed(R + "vovavOverlap", 8, count=COUNT // 2)
    yield from _mixed(R + "vovavCompaction", 9, count=COUNT // 2)
    yield from _vovav_cases(53, "vovavOverlap", COUNT // 2)
    yield from _vovav_cases(54, "vovavCompaction", COUNT // 3)


def ridiv():
    yield from _mixed(R + "ridiv", 10)


def simple():
    for algorithm in ("box", "fixed", "random"):
        yield from ((f"{algorithm}-{k}", text) for k, text in _mixed(R + algorithm, 11, count=COUNT // 3))


def engine():
    """What every family's call goes through: identifiers repeated within and across kinds (the
    written ones get underscores), numeric identifiers and references, options under suffixes and
    repeated option texts, labels and ports on some nodes only, size constraints and padding that
    take node sizing off its shortcut, under the fixed, box, tree, radial and packing algorithms."""
    rng = random.Random(12)
    pool = ["a", "a_", "a__", "n0", "n1", "n0_", "e0", "s0", "p0", "p0_", 7, "7"]
    algorithms = ["fixed", "box", "zevizu", "radial", "rectpacking", "topdownpacking"]
    sizing = [{}, {"nodeSize.constraints": "[NODE_LABELS]"}, {"nodeSize.constraints": "[PORT_LABELS]"},
              {"nodeSize.constraints": "[MINIMUM_SIZE]", "nodeSize.minimum": "(40,30)"},
              {"nodeSize.options": "[COMPUTE_PADDING]"}, {"nodeLabels.placement": "[H_LEFT, V_TOP, INSIDE]"}]
    for k in range(COUNT):
        n = rng.randint(1, 25)
        tree = rng.random() < 0.5
        kids = []
        for i in range(n):
            node = {"id": rng.choice(pool + [f"n{i}"] * 4), "width": rng.randint(0, 40), "height": rng.randint(0, 40)}
            if rng.random() < 0.3:
                node["labels"] = [{"text": f"l{i}", "width": rng.randint(1, 30), "height": rng.randint(1, 12)}]
            if rng.random() < 0.2:
                node["ports"] = [{"id": rng.choice(pool), "width": 4, "height": 4,
                                  "layoutOptions": {"port.side": rng.choice(["NORTH", "EAST", "SOUTH", "WEST"])}}
                                 for _ in range(rng.randint(1, 3))]
            if rng.random() < 0.3:
                node["layoutOptions"] = dict(rng.choice(sizing))
            kids.append(node)
        ids = [c["id"] for c in kids]
        edges = []
        for j in range(1, n) if tree else range(rng.randint(0, 2 * n)):
            source, target = (ids[rng.randrange(j)], ids[j]) if tree else (rng.choice(ids), rng.choice(ids))
            edge = {"id": rng.choice(pool), "sources": [source], "targets": [target]}
            if rng.random() < 0.3:
                edge["sections"] = [{"id": rng.choice(pool), "startPoint": {"x": 0, "y": 0},
                                     "endPoint": {"x": rng.uniform(-5, 5), "y": 0.1 * rng.randint(0, 99)}}]
            edges.append(edge)
        options = {"algorithm": rng.choice(algorithms)}
        options.update(rng.choice(sizing))
        doc = {"id": rng.choice(pool), "layoutOptions": options, "children": kids, "edges": edges}
        yield f"{k}", json.dumps(doc)


def sizing():
    """Node sizing under every family that sizes nodes: spacings set on the graph, on some nodes only
    through their individual spacings (some of them, in random order, so the graph's defaults are
    first needed at different nodes), labels inside and outside, ports with labels on all sides,
    head and tail labels on edges at nodes and at ports, size constraints that keep or compute the
    size, invalid label placements, nested nodes; leaves that the engine skips or lays out (no
    layout, inside self loops, their own algorithm, scaling)."""
    rng = random.Random(13)
    algorithms = ["rectpacking", "zevizu", "radial", "force", "layered", "box", "fixed"]
    spacings = {"spacing.labelNode": [0, 3, 12.5], "spacing.labelLabel": [0, 2, 7],
                "spacing.portPort": [0, 4, 9], "spacing.labelPortHorizontal": [0, 1, 6],
                "spacing.labelPortVertical": [0, 2, 5],
                "nodeLabels.padding": ["[top=2,left=3,bottom=4,right=5]", "[top=0,left=0,bottom=0,right=0]"],
                "spacing.portsSurrounding": ["[top=1,left=2,bottom=3,right=4]", "[top=6,left=0,bottom=0,right=6]"]}
    constraints = ["[]", "[PORT_LABELS]", "[NODE_LABELS]", "[MINIMUM_SIZE]", "[PORTS, PORT_LABELS, NODE_LABELS]",
                   "[PORTS, PORT_LABELS, NODE_LABELS, MINIMUM_SIZE]"]
    node_labels = ["[H_LEFT, V_TOP, INSIDE]", "[H_CENTER, V_CENTER, INSIDE]", "[H_RIGHT, V_BOTTOM, OUTSIDE]",
                   "[OUTSIDE, H_LEFT, V_TOP]"] * 6 + ["[H_LEFT, H_RIGHT]"]
    port_labels = ["[OUTSIDE]", "[INSIDE]", "[OUTSIDE, NEXT_TO_PORT_IF_POSSIBLE]"] * 6 + ["[INSIDE, OUTSIDE]"]

    def some_spacings():
        keys = list(spacings)
        rng.shuffle(keys)
        return {k: rng.choice(spacings[k]) for k in keys[:rng.randint(0, len(keys))]}

    def node(ident, depth):
        n = {"id": ident, "width": rng.randint(0, 50), "height": rng.randint(0, 50)}
        options = {}
        if rng.random() < 0.5:
            options["nodeSize.constraints"] = rng.choice(constraints)
        if rng.random() < 0.3:
            options["nodeLabels.placement"] = rng.choice(node_labels)
        if rng.random() < 0.2:
            options["portLabels.placement"] = rng.choice(port_labels)
        if rng.random() < 0.15:
            options["nodeSize.options"] = rng.choice(["[COMPUTE_PADDING]", "[DEFAULT_MINIMUM_SIZE]", "[ASYMMETRICAL]"])
        if rng.random() < 0.1:
            options.update(rng.choice([{"noLayout": True}, {"insideSelfLoops.activate": True},
                                       {"algorithm": rng.choice(["box", "fixed", "nowhere"])},
                                       {"scaleFactor": 1.5}, {"hierarchyHandling": "INCLUDE_CHILDREN"}]))
        if options:
            n["layoutOptions"] = options
        if rng.random() < 0.35:
            n["individualSpacings"] = some_spacings()
        if rng.random() < 0.4:
            n["labels"] = [{"text": f"{ident}l{j}", "width": rng.randint(1, 30), "height": rng.randint(1, 12)}
                           for j in range(rng.randint(1, 3))]
        if rng.random() < 0.3:
            n["ports"] = [{"id": f"{ident}p{j}", "width": rng.choice([0, 4, 6]), "height": rng.choice([0, 4, 6]),
                           "layoutOptions": {"port.side": rng.choice(["NORTH", "EAST", "SOUTH", "WEST"])},
                           "labels": [{"text": "pl", "width": rng.randint(1, 20), "height": rng.randint(1, 8)}]
                           if rng.random() < 0.5 else []}
                          for j in range(rng.randint(1, 4))]
        if depth < 1 and rng.random() < 0.1:
            n["children"] = [node(f"{ident}c{j}", depth + 1) for j in range(rng.randint(1, 4))]
        return n

    for k in range(COUNT):
        kids = [node(f"n{i}", 0) for i in range(rng.randint(1, 20))]
        ends = [c["id"] for c in kids] + [p["id"] for c in kids for p in c.get("ports", [])]
        edges = []
        for j in range(rng.randint(0, 2 * len(kids))):
            edge = {"id": f"e{j}", "sources": [rng.choice(ends)], "targets": [rng.choice(ends)]}
            if rng.random() < 0.1:
                edge["targets"] = edge["sources"]
                edge["layoutOptions"] = {"insideSelfLoops.yo": rng.random() < 0.7}
            if rng.random() < 0.4:
                edge["labels"] = [{"text": "el", "width": rng.randint(1, 20), "height": rng.randint(1, 8),
                                   "layoutOptions": {"edgeLabels.placement": rng.choice(["HEAD", "TAIL", "CENTER"])}}]
            edges.append(edge)
        options = {"algorithm": rng.choice(algorithms)}
        options.update(some_spacings())
        if rng.random() < 0.2:
            options["direction"] = rng.choice(["DOWN", "UP", "RIGHT"])
        if rng.random() < 0.2:
            options["nodeSize.fixedGraphSize"] = True
        doc = {"id": "root", "layoutOptions": options, "children": kids, "edges": edges}
        yield f"{k}", json.dumps(doc)


def json_text():
    """The JSON reader on the engine's documents written in many ways: indented or compact, ASCII
    escapes or raw UTF-8 in identifiers and label texts, escaped quotes and control characters,
    repeated keys (the later value counts), numbers with exponents, fractions and signs, deep
    nesting of compound nodes, and edits that make the text malformed (truncated, a byte replaced,
    a comma doubled), whose messages and positions are compared too."""
    rng = random.Random(13)
    names = ["n", "caf\u00e9", "\u03b1\u03b2", 'q"uote', "back\\slash", "tab\there", "\U0001f600", "a/b", "ctl\x01"]
    edits = ["", "", "", "truncate", "replace", "comma", "trailing"]
    for k, text in engine():
        doc = json.loads(text)
        for i, child in enumerate(doc.get("children", [])):
            if rng.random() < 0.3:
                child["labels"] = [{"text": f"{rng.choice(names)} {i}", "width": 10, "height": 4}]
            if rng.random() < 0.2:
                child["x"] = rng.choice([1e1, -0.0, 2.5e-3, 123456789.125, 1e21])
        if rng.random() < 0.3:
            # Compound nodes nested deeply, each holding the next.
            inner = {"id": "deep", "width": 5, "height": 5}
            for d in range(rng.randint(1, 60)):
                inner = {"id": f"d{d}", "children": [inner]}
            doc.setdefault("children", []).append(inner)
        indent = rng.choice([None, None, 0, 2, "\t"])
        separators = rng.choice([(",", ":"), (", ", ": "), (" ,\r\n", " : ")]) if indent is None else None
        out = json.dumps(doc, ensure_ascii=rng.random() < 0.5, indent=indent, separators=separators)
        if rng.random() < 0.2:
            # Repeated keys: an early width the later one replaces, an id named twice.
            out = out.replace('"width"', '"width": 999, "width"', 3).replace('{"id"', '{"id": "x", "id"', 2)
        if rng.random() < 0.2:
            out = out.replace("20", "2.0e1").replace("10", "1E+1").replace(": 0", ": -0.0e-0")
        edit = rng.choice(edits)
        if edit == "truncate":
            out = out[:rng.randrange(len(out))]
        elif edit == "replace":
            i = rng.randrange(len(out))
            out = out[:i] + rng.choice(["\x01", "'", "}", "]", ",", ":", "0", "\u00ff", "\\"]) + out[i + 1:]
        elif edit == "comma":
            out = out.replace(",", ",,", 1)
        elif edit == "trailing":
            out = out + rng.choice([" x", "}", " \n ", ","])
        yield f"{k}", out


BOND_PX = 20.0
LABELS = ["OH", "NH2", "NH3", "CF3", "COOH", "OMe", "SO3H", "CH3", "NO2", "Ph", "HO", "H2N", "CN", "N3"]
ELEMENTS = ["N", "O", "S", "Cl", "F", "Br", "P", "Si", "Na", "Hg", "B", "I"]


def _random_molecule(rng, k):
    """Rings (3 to 8 members, some fused on a shared edge) and chains with 20 px bonds; heteroatoms,
    labels, charges, stereo bonds, bond orders from 1 to 3, per-atom and per-bond scores, marks,
    a colour, a scale and a weight, each drawn at random; some atoms jittered or crowded together."""
    atoms, bonds = [], []

    def add_atom(x, y):
        atoms.append({"index": len(atoms), "x": x, "y": y})
        return len(atoms) - 1

    def add_bond(a, b, order=1.0):
        bonds.append({"index": len(bonds), "begin": a, "end": b, "order": order})

    for r in range(rng.randint(0, 3)):
        n = rng.choice([3, 4, 5, 6, 6, 6, 7, 8])
        radius = BOND_PX / (2 * math.sin(math.pi / n))
        if bonds and rng.random() < 0.6:
            # Fused on an existing bond: the new ring's centre on the far side of that bond.
            bond = rng.choice(bonds)
            a, b = atoms[bond["begin"]], atoms[bond["end"]]
            mx, my = (a["x"] + b["x"]) / 2, (a["y"] + b["y"]) / 2
            dx, dy = b["x"] - a["x"], b["y"] - a["y"]
            length = math.hypot(dx, dy) or 1.0
            apothem = radius * math.cos(math.pi / n)
            side = rng.choice([-1, 1])
            cx, cy = mx - side * dy / length * apothem, my + side * dx / length * apothem
            start = math.atan2(a["y"] - cy, a["x"] - cx)
            ring = [bond["begin"], bond["end"]]
            turn = math.atan2(b["y"] - cy, b["x"] - cx) - start
            step = 2 * math.pi / n * (1 if math.sin(turn) > 0 else -1)
            for i in range(2, n):
                ring.append(add_atom(cx + radius * math.cos(start + i * step), cy + radius * math.sin(start + i * step)))
            for i in range(1, n):
                add_bond(ring[i], ring[(i + 1) % n], rng.choice([1.0, 1.0, 2.0, 1.5]))
        else:
            cx, cy = rng.uniform(-60, 60), rng.uniform(-60, 60)
            phase = rng.uniform(0, 2 * math.pi)
            ring = [add_atom(cx + radius * math.cos(phase + 2 * math.pi * i / n),
                             cy + radius * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]
            for i in range(n):
                add_bond(ring[i], ring[(i + 1) % n], rng.choice([1.0, 1.0, 2.0, 1.5]))
    for _ in range(rng.randint(1 if not atoms else 0, 4)):
        tail = rng.randrange(len(atoms)) if atoms else add_atom(rng.uniform(-40, 40), rng.uniform(-40, 40))
        angle = rng.uniform(0, 2 * math.pi)
        for _ in range(rng.randint(1, 6)):
            angle += rng.choice([-1, 1]) * rng.uniform(math.pi / 3, 2 * math.pi / 3)
            x, y = atoms[tail]["x"] + BOND_PX * math.cos(angle), atoms[tail]["y"] + BOND_PX * math.sin(angle)
            new = add_atom(x, y)
            add_bond(tail, new, rng.choice([1.0, 1.0, 1.0, 2.0, 3.0]))
            tail = new
    for atom in atoms:
        if rng.random() < 0.15:
            atom["x"] += rng.uniform(-3, 3)
            atom["y"] += rng.uniform(-3, 3)
        if rng.random() < 0.03 and len(atoms) > 1:
            # Crowded onto another atom, up to a pixel away.
            other = rng.choice(atoms)
            atom["x"], atom["y"] = other["x"] + rng.uniform(-1, 1), other["y"] + rng.uniform(-1, 1)
        roll = rng.random()
        if roll < 0.15:
            atom["element"] = rng.choice(ELEMENTS)
        elif roll < 0.25:
            atom["label"] = rng.choice(LABELS)
        if rng.random() < 0.08:
            atom["charge"] = rng.choice([-2, -1, 1, 1, 2])
    for bond in bonds:
        if bond["order"] == 1.0 and rng.random() < 0.1:
            bond["stereo"] = rng.choice(["up", "down", "either"])
    molecule = {"id": f"m{k}", "atoms": atoms, "bonds": bonds}
    if rng.random() < 0.3:
        molecule["atom_shade"] = [rng.uniform(-1, 1) for _ in atoms]
    if rng.random() < 0.2:
        molecule["bond_shade"] = [rng.uniform(-1, 1) for _ in bonds]
    if rng.random() < 0.2:
        molecule["shade_vmin"], molecule["shade_vmax"] = -1.0, 1.0
    if rng.random() < 0.25 and atoms:
        molecule["mark_atoms"] = rng.sample(range(len(atoms)), min(len(atoms), rng.randint(1, 3)))
    if rng.random() < 0.25 and bonds:
        molecule["mark_bonds"] = [[b["begin"], b["end"]] for b in rng.sample(bonds, min(len(bonds), rng.randint(1, 3)))]
    if rng.random() < 0.2:
        molecule["color"] = rng.choice(["#c00", "#1a3d7c", "red"])
    if rng.random() < 0.2:
        molecule["scale"] = rng.choice([0.5, 0.75, 1.5, 2.0])
    if rng.random() < 0.3:
        molecule["weight"] = rng.choice([2.0 / 3.0, 0.8, 1.25, 1.5, 2.5])
    return json.dumps(molecule)


def scenes():
    """Molecule depictions (MoleculeIn JSON text painted by depict_molecule): the demo molecules of
    examples/, the drug-like molecules of bench/depict.py (laid out by RDKit when it is installed,
    else its generated ones) and random molecules (see _random_molecule)."""
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "examples"))
    import demo_molecules
    import depict
    for name, build in demo_molecules.MOLECULES:
        yield f"demo-{name}", json.dumps(build())
    try:
        for (name, _), mol in zip(depict.SMILES, (m for _, m in depict.rdkit_molecules())):
            yield f"drug-{name.replace(' ', '-')}", depict.molecule_in(mol)
    except ImportError:
        for name, text in depict.generated_molecules():
            yield f"drug-{name.replace(' ', '-')}", text
    rng = random.Random(17)
    for k in range(COUNT):
        yield f"{k}", _random_molecule(rng, k)


FAMILIES = {f.__name__: f for f in (layered, radial, force, stress, rectpacking, zevizu, topdownpacking, vovav,
                                    ridiv, simple, engine, sizing, json_text, scenes)}
# Families whose texts are molecules to paint rather than graphs to lay out.
PAINTED = {"scenes"}


def record(family, out, start=0):
    """Digests of the family's cases from case number `start` on. A case that runs longer than
    CORPUS_CASE_SECONDS (default 60) is written as "hang" and ends the process with status 3, so
    that the caller goes on from the next case: a hang in the old build stops no comparison."""
    import threading

    import morvik._native as native
    limit = float(os.environ.get("CORPUS_CASE_SECONDS", "60"))
    for k, (name, text) in enumerate(FAMILIES[family]()):
        if k < start:
            continue
        line = f"{family}/{name}"
        watchdog = threading.Timer(limit, lambda: (out.write(f"{line} hang\n"), out.flush(), os._exit(3)))
        watchdog.daemon = True
        watchdog.start()
        try:
            run = native.depict_molecule if family in PAINTED else native.ruv_layout_json
            result = "ok " + hashlib.sha256(run(text).encode()).hexdigest()
        except BaseException as e:  # noqa: BLE001 - a failing layout (even an abort) is a result like any other
            result = f"error {type(e).__name__} " + hashlib.sha256(str(e).encode()).hexdigest()
        watchdog.cancel()
        out.write(f"{line} {result}\n")
        out.flush()


def run_with(python_path, family):
    env = dict(os.environ, PYTHONPATH=python_path)
    lines = []
    while True:
        run = subprocess.run([sys.executable, os.path.abspath(__file__), "record", family, "--from", str(len(lines))],
                             env=env, capture_output=True, text=True)
        lines += run.stdout.splitlines()
        if run.returncode != 3:
            if run.returncode != 0:
                raise SystemExit(f"corpus: recording {family} with {python_path} failed:\n{run.stderr}")
            return lines


def main(argv):
    if not argv or argv[0] not in ("record", "compare", "families"):
        print(__doc__)
        return 2
    if argv[0] == "families":
        print(" ".join(FAMILIES))
        return 0
    families = list(FAMILIES) if argv[1] == "all" else [argv[1]]
    if argv[0] == "record":
        start = int(argv[argv.index("--from") + 1]) if "--from" in argv else 0
        for family in families:
            record(family, sys.stdout, start)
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
