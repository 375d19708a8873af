"""Cost of Shape.area: the exact area of the rings, rounded once, against the build given as the
old one (for example the module before the area was exact), each run in its own process on the
same shapes.

    PYTHONPATH=build/python python3 bench/shape_area.py                       # this build's figures
    python3 bench/shape_area.py --old /path/to/old/python --new build/python  # both, and the ratio

Workloads: a 12-gon, a 64-gon, a glyph-sized ring with a hole, a thin annulus, text outlines
from the embedded fonts, a union of 2,000 disks (large rings), and the same shapes moved far
from the origin. Figures: the best of several rounds, per call and per point.
"""

import argparse
import json
import math
import os
import subprocess
import sys

from shape_timing import best_of

ROUNDS = 7


def workloads():
    import random

    from morvik._native import Shape
    import morvik._native as native
    rng = random.Random(7)
    wavy = [(100 * (1 + 0.08 * math.sin(7 * t)) * math.cos(t), 130 * (1 + 0.08 * math.sin(7 * t)) * math.sin(t))
            for t in (2 * math.pi * i / 120 for i in range(120))]
    inner = [(50 * math.cos(t), 70 * math.sin(t)) for t in (2 * math.pi * i / 40 for i in range(40))]
    shapes = {
        "12-gon": Shape.disk(3.0, 4.0, 10.0),
        "64-gon": Shape.disk(3.0, 4.0, 10.0, 64),
        "glyph-sized ring with a hole": Shape.from_contours_evenodd([wavy, inner]),
        "thin annulus": Shape.annular(0.0, 0.0, 1e3, 1e-6),
        "disks, 2000 united": Shape.multipoint_buffer(
            [(rng.uniform(0, 400), rng.uniform(0, 400)) for _ in range(2000)], 4.0),
    }
    outlines = native.compile_text_shapes("Thin Shapes 0123456789", 0.0, 0.0, 24.0)
    if outlines is not None:
        shapes["text outlines"] = outlines
    for name in list(shapes):
        shapes[name + ", at 1e9"] = shapes[name].translate(1e9, -1e9)
    return shapes


def measure():
    figures = {}
    for name, shape in workloads().items():
        points = shape.point_count
        repeats = max(20, 200000 // max(points, 1))
        seconds = best_of(lambda: shape.area, repeats, ROUNDS)
        figures[name] = {"points": points, "call_ns": seconds * 1e9, "point_ns": seconds * 1e9 / max(points, 1)}
    return figures


def run_in(path):
    env = dict(os.environ, PYTHONPATH=path)
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--json"], env=env, check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--old", help="PYTHONPATH of the build to compare with")
    parser.add_argument("--new", help="PYTHONPATH of this build (default: the current one)")
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.json:
        print(json.dumps(measure()))
        return 0
    new = run_in(args.new) if args.new else measure()
    old = run_in(args.old) if args.old else None
    header = f"{'workload':<40}{'points':>8}{'ns/call':>10}{'ns/point':>10}"
    if old:
        header += f"{'old ns/call':>13}{'ratio':>8}"
    print(header)
    for name, f in new.items():
        line = f"{name:<40}{f['points']:>8}{f['call_ns']:>10.0f}{f['point_ns']:>10.2f}"
        if old and name in old:
            line += f"{old[name]['call_ns']:>13.0f}{f['call_ns'] / old[name]['call_ns']:>8.2f}"
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
