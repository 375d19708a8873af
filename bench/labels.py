"""Atom label throughput of place_backbone.

Lays out chains of a few hundred atoms (every other one labelled) and prints labels per second,
cold (first call in the process: faces opened and measured, glyph cache filled) and warm.

Face metrics are measured once per face and process: the first face_metrics() call in a fresh
process (measured in a child interpreter) parses the face and outlines 'H' for its stem width,
later calls return the stored values at a fraction of a percent of that cost. Placing one
label reads the metrics several times; with stored values the per-label time stays flat as the
molecule grows and is spent in the polygon overlays of the glyph outlines.

Run: PYTHONPATH=build-<name>/python python3 bench/labels.py
"""

import subprocess
import sys
import time

import morvik._native as n

LABELS = ["OH", "NH2", "NH3+", "Cl", "CH3COO-", "Fe3+", "$\\alpha$", "O2-", "SH", "Br"]


def chain(count):
    atoms = []
    for i in range(count):
        label = LABELS[i % len(LABELS)] if i % 2 == 0 else None
        atoms.append((i * 20.0, (i % 3) * 12.0, label))
    bonds = [(i, i + 1) for i in range(count - 1)]
    return atoms, bonds


def labelled(atoms):
    return sum(1 for atom in atoms if atom[2] is not None)


def best_of(repeats, call):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    atoms, bonds = chain(400)
    start = time.perf_counter()
    n.place_backbone(atoms, bonds)
    cold = time.perf_counter() - start
    print(f"cold: {labelled(atoms)} labels in {cold * 1e3:.2f} ms "
          f"({labelled(atoms) / cold:,.0f} labels/s)")

    for count in (100, 200, 400, 800):
        atoms, bonds = chain(count)
        t = best_of(5, lambda: n.place_backbone(atoms, bonds))
        per_label = t / labelled(atoms)
        print(f"warm: {count:4d} atoms, {labelled(atoms):3d} labels: {t * 1e3:7.2f} ms, "
              f"{1 / per_label:10,.0f} labels/s, {per_label * 1e6:6.1f} us/label")

    first = first_face_metrics_call()
    stored = best_of(50, lambda: n.face_metrics("bold_italic"))
    print(f"face_metrics: first call in a fresh process {first * 1e6:.0f} us, "
          f"later calls {stored * 1e6:.2f} us")
    print(f"ratio: first / later face_metrics call = {first / stored:,.0f}")


def first_face_metrics_call():
    """Seconds taken by the first face_metrics() call of a fresh interpreter (best of 3)."""
    code = ("import time, morvik._native as n\n"
            "t = time.perf_counter(); n.face_metrics('bold_italic')\n"
            "print(time.perf_counter() - t)")
    runs = [float(subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                                 check=True).stdout) for _ in range(3)]
    return min(runs)


if __name__ == "__main__":
    main()
