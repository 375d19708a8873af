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
