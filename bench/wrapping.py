"""Graph wrapping and layer unzipping against the same layouts without them, and against dot.

Graphs, every node a 30 x 30 box:
  chain  a chain of n nodes (n layers of one node), laid out with wrapping OFF, SINGLE_EDGE and
         MULTI_EDGE (every other option at its default: MSD cuts, aspect ratio 1.6), so that the
         drawing folds into about sqrt(n / 1.6) rows;
  dag    the seeded random DAG of the layered benchmarks (1.5 edges per node), OFF against
         MULTI_EDGE, where many edges cross every cut;
  fan    one source feeding w targets that all feed one sink (a layer of w nodes), laid out with
         layer unzipping NONE and ALTERNATING (split 2).
Layouts, one run each: ours is morvik._native.ruv_layout_json (text in and out included); dot is
dot -Tplain (rankdir=LR, fixed 30 x 30 point boxes) as a subprocess writing to a pipe, start-up
and parsing included, on the unwrapped graph (dot has no wrapping); a run past the time limit
counts as the limit and its ratio becomes a bound ("<").
The figures: seconds, the wrapped time over the unwrapped one, ours over dot, and the growth
exponent of each column (slope of log time over log size from the smallest to the largest size).

Run: PYTHONPATH=build/python python3 bench/wrapping.py [--lines chain,dag,fan] [--dot-timeout S]

Measured on the development machine (a shared 8-core host under load from other builds), one run
each, dot capped at 60 s:
  chain   1,000 / 3,000 / 10,000 / 30,000 nodes: OFF 0.055 / 0.13 / 0.33 / 1.5 s; SINGLE_EDGE 1.33x /
          1.66x / 2.06x / 1.20x of OFF, MULTI_EDGE 1.16x / 1.63x / 2.40x / 1.36x; dot 0.29 / 1.6 /
          25 / > 60 s, so MULTI_EDGE runs at 0.22x / 0.13x / 0.031x / < 0.035x of dot. Growth
          exponents 0.98 (OFF), 0.95 (SINGLE_EDGE), 1.03 (MULTI_EDGE): wrapping stays linear. It
          costs up to about twice the unwrapped layout because the edge into each row runs back
          through one wrap dummy per layer of the row above, which about doubles the nodes.
  dag     300 / 1,000 / 3,000 nodes: MULTI_EDGE 0.73x / 0.73x / 1.06x of OFF (the folded drawing
          has shorter layers for the later phases); growth 1.72 against 1.56.
  fan     300 / 1,000 / 3,000 targets: ALTERNATING 0.67x / 0.86x / 1.00x of NONE, both 0.14x to 0.47x
          of dot; growth 2.02 against 1.84. The unzipping itself is linear; the super-linear part is
          the rest of the layout of one layer of w nodes (without unzipping 10,000 targets took 70 s
          and 30,000 ran out of patience), which is why the fan stops at 3,000.
"""

import argparse
import json
import math

from layered_timing import random_dag, time_dot, time_ours

L = "org.vedidiz.ruv.layered."


def ruv_text(n, edges, **options):
    document = {"id": "root", "layoutOptions": {"org.vedidiz.ruv.direction": "RIGHT", **options},
                "children": [{"id": f"n{i}", "width": 30, "height": 30} for i in range(n)],
                "edges": [{"id": f"e{k}", "sources": [f"n{a}"], "targets": [f"n{b}"]} for k, (a, b) in enumerate(edges)]}
    return json.dumps(document)


def dot_text(n, edges):
    lines = ["digraph G {", "rankdir=LR;", "node [shape=box, fixedsize=true, width=0.4167, height=0.4167];"]
    lines += [f"n{i};" for i in range(n)]
    lines += [f"n{a} -> n{b};" for a, b in edges]
    lines.append("}")
    return "\n".join(lines)


def chain(n):
    return n, [(i, i + 1) for i in range(n - 1)]


def fan(w):
    edges = [(0, i) for i in range(1, w + 1)] + [(i, w + 1) for i in range(1, w + 1)]
    return w + 2, edges


def timed(text):
    seconds, error = time_ours(text)
    if error is not None:
        raise SystemExit(f"layout failed: {error}")
    return seconds


def growth(sizes, times):
    if len(sizes) < 2 or times[0] <= 0 or times[-1] <= 0:
        return float("nan")
    return math.log(times[-1] / times[0]) / math.log(sizes[-1] / sizes[0])


def dot_figure(seconds, capped):
    return f"> {seconds:.0f} s" if capped else f"{seconds:.3g} s"


def ratio_to_dot(ours, seconds, capped):
    return f"{'< ' if capped else ''}{ours / seconds:.3g}x"


def run_line(title, sizes, graph, variants, dot_timeout, use_dot):
    """variants: (label, options) pairs; the first one is the reference the others are divided by."""
    print(f"\n{title}")
    header = f"{'size':>8}" + "".join(f"  {label:>12}" for label, _ in variants)
    header += "".join(f"  {label + '/' + variants[0][0]:>18}" for label, _ in variants[1:])
    if use_dot:
        header += f"  {'dot':>10}" + "".join(f"  {label + '/dot':>14}" for label, _ in variants)
    print(header)
    columns = {label: [] for label, _ in variants}
    for size in sizes:
        n, edges = graph(size)
        times = {}
        for label, options in variants:
            times[label] = timed(ruv_text(n, edges, **options))
            columns[label].append(times[label])
        row = f"{size:>8}" + "".join(f"  {times[label]:>10.3g} s" for label, _ in variants)
        reference = times[variants[0][0]]
        row += "".join(f"  {times[label] / reference:>17.2f}x" for label, _ in variants[1:])
        if use_dot:
            seconds, capped = time_dot(dot_text(n, edges), dot_timeout)
            row += f"  {dot_figure(seconds, capped):>10}"
            row += "".join(f"  {ratio_to_dot(times[label], seconds, capped):>14}" for label, _ in variants)
        print(row, flush=True)
    print(f"{'growth':>8}" + "".join(f"  {growth(sizes, columns[label]):>12.2f}" for label, _ in variants))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lines", default="chain,dag,fan")
    parser.add_argument("--dot-timeout", type=float, default=60.0)
    args = parser.parse_args()
    lines = set(args.lines.split(","))
    wrapping = [("OFF", {}), ("SINGLE_EDGE", {L + "wrapping.strategy": "SINGLE_EDGE"}),
                ("MULTI_EDGE", {L + "wrapping.strategy": "MULTI_EDGE"})]
    if "chain" in lines:
        run_line("chain of n nodes, wrapping OFF / SINGLE_EDGE / MULTI_EDGE", [1_000, 3_000, 10_000, 30_000],
                 chain, wrapping, args.dot_timeout, True)
    if "dag" in lines:
        run_line("random DAG of n nodes, wrapping OFF / MULTI_EDGE", [300, 1_000, 3_000],
                 lambda n: (n, random_dag(n)), [wrapping[0], wrapping[2]], args.dot_timeout, False)
    if "fan" in lines:
        run_line("fan of w targets in one layer, unzipping NONE / ALTERNATING", [300, 1_000, 3_000], fan,
                 [("NONE", {}), ("ALTERNATING", {L + "layerUnzipping.strategy": "ALTERNATING"})],
                 args.dot_timeout, True)


if __name__ == "__main__":
    main()
