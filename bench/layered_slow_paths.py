"""Layered strategies and graph shapes that used to cost far more than the default layout, each timed
against its reference in the same run (best of the rounds for ours, one run of dot).

Cases (goal in brackets):
  promotion l2r     MODEL_ORDER_LEFT_TO_RIGHT node promotion on a 3,000-node random DAG, against the
                    default layout of the same DAG (at most 2x)
  promotion r2l     MODEL_ORDER_RIGHT_TO_LEFT, likewise (at most 2x)
  model-order sort  considerModelOrder NODES_AND_EDGES on a star whose 3,200 leaves form one layer
                    and are listed in shuffled order, against the same star without it (at most 2x)
  network simplex   NETWORK_SIMPLEX node placement on the 3,000-node DAG, against the default
                    (at most 3x)
  linear segments   LINEAR_SEGMENTS node placement likewise (at most 1.5x)
  self-loops        one node with 3,200 self-loops, against dot (at most 1x)
  hub               one node with 4,000 targets, orthogonal routing, against dot (at most 0.5x)
  fixed sides       3,000 FIXED_SIDE nodes with one port per edge end on a random side, against dot
                    with the same compass ports (at most 0.2x)
  wide gap          SPLINES on two layers of 200 nodes with 2,000 edges, against dot's splines
                    (at most 1x)
ours: morvik._native.ruv_layout_json (text in and out included), direction RIGHT; dot: dot -Tplain
as a subprocess with rankdir=LR and 30 x 30 boxes.

Run: PYTHONPATH=build/python python3 bench/layered_slow_paths.py [--rounds N] [--cases a,b,...]
     [--dot-timeout SECONDS]
(cases: promotion, sort, placement, loops, hub, sides, gap)

Best of three, each against its reference in the same run; "previous round" was measured on the
shared machine under load (load average 13 to 20 on 8 cores), "now" on the same machine at load 1
to 3 (three runs of the script; the machine's own speed still moves by about a fifth between runs).
  case               first figures          previous round            now                       goal
  promotion l2r      (6.3 s, 19x)           6.3 to 6.9 s, 13 to 16x   4.8 s, 18.5x              2x
  promotion r2l      (0.89 s, 2.7x)         1.0 s, 2.0 to 2.9x        0.54 s, 2.1x              2x
  model-order sort   12.0 s, 7.2x           0.046 to 0.05 s, 1.0x     0.039 s, 1.1x             2x
  network simplex    (1.3 s, 4.0x)          0.64 to 0.68 s, 1.3-1.9x  0.54 s, 2.2x              3x
  linear segments    -                      0.4 to 0.65 s, 0.9-1.7x   0.32 s, 1.2x              1.5x
  self-loops         1.38 s, 20x dot        0.015 s, 0.38x dot        0.013 s, 0.19x dot        1x dot
  hub                2.7 s, 1.23x dot       0.06 s, 0.03x dot         0.046 s, 0.03x dot        0.5x dot
  fixed sides        6.2 s, 0.44x dot       1.6 to 1.9 s, 0.16-0.21x  1.1 to 1.5 s, 0.15-0.18x  0.2x dot
  wide gap           0.89 s, 1.05x dot      0.50 s, 0.75x dot         0.42 s, 0.60x dot         1x dot
(bracketed: the figures of the issue.) Left-to-right promotion itself takes about 0.1 s: the
layering it defines has 110 layers and 110,200 dummy nodes against the default's 21 layers and
3,721, and the later phases, linear in that size, take the rest. Right to left gives 33 layers and
10,327 dummies. The model-order sort's reference is the same star without model order, whose gap
is now routed without a dependency per pair of segments (1.2 s before, 0.05 s now). The sort's own
insertion procedure (a comparator that is not transitive, about n^2/4 comparisons for the shuffled
layer) took 0.67 to 0.75 s (14 to 16x). A layer of real nodes only, and a port list whose ports
lead out to distinct targets with distinct values, are now decided by values read once per node or
port (the same comparisons and answers, without relation maps): 6.76 G instructions before, 0.485 G
now against the reference's 0.437 G. Network simplex placement: each exchange walks the lighter part of the
spanning tree (known from subtree weights kept along the exchanged paths); 1,000 / 2,000 / 4,000 /
8,000 nodes: 0.10 / 0.31 / 1.33 / 4.0 s against the default's 0.07 / 0.24 / 0.73 / 2.7 s. The hub's
gap is decided by the order of its segments. Linear segments and right-to-left promotion vary with
the load of the run (the reference itself moves between 0.25 and 0.5 s). The fixed-side layout
spends most of its time in the crossing minimisation, reading node, port and edge records one after
another: the records now hold the fields read on every visit in their first cache line, the store's
checked reads inline, and the constraint resolver moves a merged pair in its sorted lists with one
shift (4.69 G instructions per layout before, 3.74 G now).
"""

import json
import random
import shutil
import sys

from layered_timing import random_dag, time_dot, time_ours
from layered_vs_dot import wide_gap

SEED = 1
NODE = 30.0
LAYERED = "org.vedidiz.ruv.layered."


def ruv_text(n, edges, options=None, order=None, ports=None):
    layout_options = {"org.vedidiz.ruv.direction": "RIGHT", **(options or {})}
    children = [{"id": f"n{i}", "width": NODE, "height": NODE} for i in (order or range(n))]
    if ports is None:
        ruv_edges = [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges)]
    else:
        by_id = {child["id"]: child for child in children}
        for child in children:
            child["layoutOptions"] = {"org.vedidiz.ruv.portConstraints": "FIXED_SIDE"}
            child["ports"] = []
        ruv_edges = []
        for k, ((a, b), (sa, sb)) in enumerate(zip(edges, ports)):
            for end, node, side in (("s", a, sa), ("t", b, sb)):
                by_id[f"n{node}"]["ports"].append({"id": f"p{k}{end}", "width": 2, "height": 2,
                                                   "layoutOptions": {"org.vedidiz.ruv.port.side": side}})
            ruv_edges.append({"id": f"e{k}", "sources": [f"p{k}s"], "targets": [f"p{k}t"]})
    return json.dumps({"id": "root", "layoutOptions": layout_options, "children": children, "edges": ruv_edges})


COMPASS = {"NORTH": "n", "EAST": "e", "SOUTH": "s", "WEST": "w"}


def dot_text(n, edges, splines=None, ports=None):
    inches = NODE / 72.0
    lines = ["digraph G {", "rankdir=LR;",
             f'node [shape=box, fixedsize=true, width={inches:.6f}, height={inches:.6f}, label=""];']
    if splines:
        lines.append(f"splines={splines};")
    lines += [f"n{i};" for i in range(n)]
    if ports is None:
        lines += [f"n{a} -> n{b};" for a, b in edges]
    else:
        lines += [f"n{a}:{COMPASS[sa]} -> n{b}:{COMPASS[sb]};" for (a, b), (sa, sb) in zip(edges, ports)]
    lines.append("}")
    return "\n".join(lines)


def random_sides(edges):
    rng = random.Random(SEED + 1)
    sides = tuple(COMPASS)
    return [(rng.choice(sides), rng.choice(sides)) for _ in edges]


def best(text, rounds):
    times = []
    for _ in range(rounds):
        seconds, failure = time_ours(text)
        if failure:
            return None, failure
        times.append(seconds)
    return min(times), None


def against_ours(name, text, reference, goal, rounds):
    ours, failure = best(text, rounds)
    ref, ref_failure = best(reference, rounds)
    if failure or ref_failure:
        print(f"{name:<18} failed: {failure or ref_failure}")
        return
    print(f"{name:<18} {ours:9.3f} s  reference {ref:9.3f} s  {ours / ref:6.2f}x  (goal {goal}x)")


def against_dot(name, text, dot, goal, rounds, timeout, has_dot):
    ours, failure = best(text, rounds)
    if failure:
        print(f"{name:<18} failed: {failure}")
        return
    if not has_dot:
        print(f"{name:<18} {ours:9.3f} s  (dot is not installed)")
        return
    seconds, timed_out = time_dot(dot, timeout)
    bound = "<" if timed_out else " "
    print(f"{name:<18} {ours:9.3f} s  dot       {seconds:9.3f} s {bound}{ours / seconds:6.2f}x  (goal {goal}x)")


def main(argv):
    rounds, timeout, cases = 3, 300.0, None
    if "--rounds" in argv:
        rounds = int(argv[argv.index("--rounds") + 1])
    if "--dot-timeout" in argv:
        timeout = float(argv[argv.index("--dot-timeout") + 1])
    if "--cases" in argv:
        cases = set(argv[argv.index("--cases") + 1].split(","))
    has_dot = shutil.which("dot") is not None
    wanted = lambda case: cases is None or case in cases  # noqa: E731

    n = 3_000
    dag = random_dag(n)
    default = ruv_text(n, dag)
    if wanted("promotion"):
        for strategy, name in (("MODEL_ORDER_LEFT_TO_RIGHT", "promotion l2r"), ("MODEL_ORDER_RIGHT_TO_LEFT", "promotion r2l")):
            text = ruv_text(n, dag, {LAYERED + "layering.nodePromotion.strategy": strategy})
            against_ours(name, text, default, 2, rounds)
    if wanted("sort"):
        leaves = 3_200
        star = [(0, k) for k in range(1, leaves + 1)]
        order = [0] + random.Random(SEED).sample(range(1, leaves + 1), leaves)
        text = ruv_text(leaves + 1, star, {LAYERED + "considerModelOrder.strategy": "NODES_AND_EDGES"}, order)
        against_ours("model-order sort", text, ruv_text(leaves + 1, star, None, order), 2, rounds)
    if wanted("placement"):
        for strategy, name, goal in (("NETWORK_SIMPLEX", "network simplex", 3), ("LINEAR_SEGMENTS", "linear segments", 1.5)):
            text = ruv_text(n, dag, {LAYERED + "nodePlacement.strategy": strategy})
            against_ours(name, text, default, goal, rounds)
    if wanted("loops"):
        loops = [(0, 0)] * 3_200
        against_dot("self-loops", ruv_text(1, loops), dot_text(1, loops), 1, rounds, timeout, has_dot)
    if wanted("hub"):
        hub = [(0, k) for k in range(1, 4_001)]
        against_dot("hub", ruv_text(4_001, hub), dot_text(4_001, hub), 0.5, rounds, timeout, has_dot)
    if wanted("sides"):
        sides = random_sides(dag)
        against_dot("fixed sides", ruv_text(n, dag, ports=sides), dot_text(n, dag, ports=sides), 0.2, rounds,
                    timeout, has_dot)
    if wanted("gap"):
        m, gap = wide_gap()
        against_dot("wide gap", ruv_text(m, gap, {"org.vedidiz.ruv.edgeRouting": "SPLINES"}),
                    dot_text(m, gap, splines="spline"), 1, rounds, timeout, has_dot)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
