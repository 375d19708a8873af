"""Cost of text outlines against run length: compile_text_shapes and place_backbone.

Times both functions on runs of 10, 100 and 1,000 characters:
- cold: the first call of a fresh interpreter (faces parsed, every glyph outlined and stored in
  the glyph cache), measured in a child process, best of 3;
- warm: repeated calls in this process once the glyph cache holds every glyph, best of several.

For each size it prints the time per character, then how the cost grows from one size to the
next: the time ratio for ten times the characters and its exponent (1.0 is linear growth, 2.0
quadratic). compile_text_shapes outlines plain text; place_backbone places one atom label whose
markup gives a subscript after every "CH" (six characters, three glyphs).

Runs of up to 64 inked glyphs are outlined by merging glyph after glyph into the outline so far,
each merge sweeping all of it, so their cost grows with the square of their length; longer runs
are merged by clusters of overlapping glyphs, at a cost linear in their length. The sizes below
fall on both sides of that bound (the glyph counts are printed).

Run: PYTHONPATH=build-<name>/python python3 bench/text.py
"""

import math
import os
import subprocess
import sys
import time

import morvik._native as n

SIZES = (10, 100, 1000)
PLAIN = "Ethyl acetate C4H8O2, "
LABEL = "CH_{2}"
WARM_BUDGET_S = 1.0
WARM_MIN_REPEATS = 3
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))


def compile_text(text):
    return n.compile_text_shapes(text, 0.0, 0.0, 12.0, "start")


def place_label(text):
    return n.place_backbone([(0.0, 0.0, text), (30.0, 0.0, None)], [(0, 1)])


CALLS = {"compile_text_shapes": compile_text, "place_backbone": place_label}


def run_text(name, size):
    pattern = PLAIN if name == "compile_text_shapes" else LABEL
    return (pattern * (size // len(pattern) + 1))[:size]


def cold_seconds(name, size):
    """The first call of a fresh interpreter, best of 3."""
    code = ("import time, sys\n"
            f"sys.path.insert(0, {BENCH_DIR!r})\n"
            "import text as bench\n"
            f"call, run = bench.CALLS[{name!r}], {run_text(name, size)!r}\n"
            "t = time.perf_counter()\n"
            "call(run)\n"
            "print(time.perf_counter() - t)")
    runs = [float(subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                                 check=True).stdout) for _ in range(3)]
    return min(runs)


def warm_seconds(name, size):
    """Best of repeated calls after one call has filled the glyph cache."""
    call = CALLS[name]
    text = run_text(name, size)
    call(text)
    best = math.inf
    spent = 0.0
    repeats = 0
    while repeats < WARM_MIN_REPEATS or spent < WARM_BUDGET_S:
        start = time.perf_counter()
        call(text)
        elapsed = time.perf_counter() - start
        best = min(best, elapsed)
        spent += elapsed
        repeats += 1
    return best


def glyph_count(name, size):
    text = run_text(name, size)
    return len(text) if name == "compile_text_shapes" else len(place_label(text)[1][0][0])


def report(name, cache, seconds):
    for size in SIZES:
        t = seconds[size]
        print(f"  {name:20s} {cache:4s} {size:5d} chars ({glyph_count(name, size):4d} glyphs): "
              f"{t * 1e3:10.2f} ms {t / size * 1e6:9.1f} us/char")
    for small, large in zip(SIZES, SIZES[1:]):
        ratio = seconds[large] / seconds[small]
        exponent = math.log(ratio) / math.log(large / small)
        print(f"  {name:20s} {cache:4s} {small:5d} -> {large:5d} chars: time x{ratio:8.1f}, "
              f"per char x{ratio * small / large:6.2f}, growth exponent {exponent:4.2f}")


def main():
    for name in CALLS:
        cold = {size: cold_seconds(name, size) for size in SIZES}
        warm = {size: warm_seconds(name, size) for size in SIZES}
        print(f"{name}:")
        report(name, "cold", cold)
        report(name, "warm", warm)
        for size in SIZES:
            print(f"  {name:20s} cold / warm at {size:5d} chars: x{cold[size] / warm[size]:6.2f}")


if __name__ == "__main__":
    main()
