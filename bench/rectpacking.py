"""Rectangle packing and top-down packing through ruv_layout_json, against two plain packers.

Random rectangles (sides 5 to 200, one seed per size) of 100, 500, 2,000 and 10,000 children are
packed by rectangle packing in four configurations: the defaults, SIMPLE placement, 10 compaction
iterations, and EQUAL_BETWEEN_STRUCTURES white-space elimination. In the same run the same
rectangles go to
  rectpack:  the skyline bottom-left packer of the rectpack package (PyPI), one bin as wide as our
             drawing (of the default configuration) and tall enough for everything, no rotation;
             up to 2,000 rectangles only (it needs minutes for 10,000);
  shelf:     a plain next-fit shelf packer, tallest first, as wide as our drawing.
The two peers get every rectangle grown by our node-node spacing (15) and a bin 15 wider, which
leaves the same gaps as ours. For each the figure is the best of a few rounds of the whole call (for
us: writing the JSON text, the layout, reading the result back) and the fill ratio: rectangle area /
drawing area (for us the node less its padding, for the others the width times the height used).
Goal: our whole call at most rectpack's time at 2,000.

Top-down packing of 1,000 to 100,000 children against the fixed algorithm on the same graph: the
difference is top-down's own work, which grows linearly; the rest is reading and writing the JSON.

Run: PYTHONPATH=build/python python3 bench/rectpacking.py
"""

import json
import random
import time

import morvik._native as native

try:
    import rectpack
except ImportError:  # the comparison is skipped without it
    rectpack = None

SIZES = (100, 500, 2_000, 10_000)
RP = "org.vedidiz.ruv.rectpacking."
CONFIGS = {
    "defaults": {},
    "simple": {RP + "packing.strategy": "SIMPLE"},
    "10 iterations": {RP + "packing.compaction.iterations": 10},
    "equal white space": {RP + "whiteSpaceElimination.strategy": "EQUAL_BETWEEN_STRUCTURES"},
}
PADDING = 15.0
SPACING = 15.0
RECTPACK_UP_TO = 2_000


def rectangles(n, seed):
    rng = random.Random(seed)
    return [(rng.randint(5, 200), rng.randint(5, 200)) for _ in range(n)]


def best_of(rounds, action):
    best, result = None, None
    for _ in range(rounds):
        start = time.perf_counter()
        result = action()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def ours(rects, options):
    graph = {"id": "root", "layoutOptions": {"org.vedidiz.ruv.algorithm": "org.vedidiz.ruv.rectpacking", **options},
             "children": [{"id": f"r{i}", "width": w, "height": h} for i, (w, h) in enumerate(rects)]}
    result = json.loads(native.ruv_layout_json(json.dumps(graph)))
    return result["width"] - 2 * PADDING, result["height"] - 2 * PADDING


def spaced(rects):
    return [(w + SPACING, h + SPACING) for w, h in rects]


def skyline(rects, width):
    packer = rectpack.newPacker(pack_algo=rectpack.SkylineBl, rotation=False)
    packer.add_bin(width + SPACING, sum(h for _, h in spaced(rects)))
    for i, (w, h) in enumerate(spaced(rects)):
        packer.add_rect(w, h, i)
    packer.pack()
    placed = packer.rect_list()
    if len(placed) != len(rects):
        return None
    return width, max(y + h for _, _, y, _, h, _ in placed) - SPACING


def shelf(rects, width):
    x = y = shelf_height = 0.0
    for w, h in sorted(spaced(rects), key=lambda r: -r[1]):
        if x > 0 and x + w > width + SPACING:
            y += shelf_height
            x = shelf_height = 0.0
        x += w
        shelf_height = max(shelf_height, h)
    return width, y + shelf_height - SPACING


def fill(rects, size):
    if size is None:
        return float("nan")
    return sum(w * h for w, h in rects) / (size[0] * size[1])


def main():
    print(f"{'n':>6} {'packer':<26} {'time ms':>10} {'fill':>6}")
    for n in SIZES:
        rects = rectangles(n, seed=n)
        rounds = 3 if n <= 2_000 else 1
        width = None
        times = {}
        for name, options in CONFIGS.items():
            t, size = best_of(rounds, lambda: ours(rects, options))
            width = width if width is not None else size[0]
            times[name] = t
            print(f"{n:>6} {'ours ' + name:<26} {t * 1e3:>10.1f} {fill(rects, size):>6.3f}")
        if rectpack is not None and n <= RECTPACK_UP_TO:
            t, size = best_of(rounds, lambda: skyline(rects, width))
            times["rectpack"] = t
            print(f"{n:>6} {'rectpack skyline-bl':<26} {t * 1e3:>10.1f} {fill(rects, size):>6.3f}")
        t, size = best_of(rounds, lambda: shelf(rects, width))
        print(f"{n:>6} {'shelf':<26} {t * 1e3:>10.1f} {fill(rects, size):>6.3f}")
        if "rectpack" in times:
            print(f"{n:>6} ours defaults / rectpack = {times['defaults'] / times['rectpack']:.3f}")
    print()
    print(f"{'n':>7} {'top-down ms':>12} {'fixed ms':>10} {'own us per child':>17}")
    for n in (1_000, 10_000, 100_000):
        times = []
        for algorithm in ("org.vedidiz.ruv.topdownpacking", "org.vedidiz.ruv.fixed"):
            graph = json.dumps({"id": "root", "layoutOptions": {"org.vedidiz.ruv.algorithm": algorithm},
                                "children": [{"id": f"c{i}", "width": 10, "height": 10} for i in range(n)]})
            times.append(best_of(3, lambda: native.ruv_layout_json(graph))[0])
        print(f"{n:>7} {times[0] * 1e3:>12.1f} {times[1] * 1e3:>10.1f} {(times[0] - times[1]) * 1e6 / n:>17.2f}")


if __name__ == "__main__":
    main()
