"""Writes SVG pictures of what morvik._native draws into out/.

Each picture is one function in PICTURES. A picture whose native function is not available yet
(it raises RuntimeError "not implemented yet") is skipped with a note, so the demo keeps running
while the module grows.
"""

import math
import sys
from pathlib import Path

import morvik._native as native
import demo_layered
import demo_layout
import demo_molecules

OUT = Path(__file__).resolve().parent.parent / "out"


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{view}">\n<rect x="0" y="0" width="100%" height="100%" fill="white"/>\n'
            f"{body}\n</svg>\n")


def hexagon(cx, cy, r):
    return [(cx + r * math.cos(math.pi / 6 + k * math.pi / 3),
             cy + r * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]


def halos():
    """A benzene-like ring with a tail: bond shafts knocked out by capsule halos, atom halos."""
    atoms = hexagon(120, 110, native.BOND_PX * 2.5) + [(230, 50)]
    bonds = [(k, (k + 1) % 6) for k in range(6)] + [(5, 6)]
    parts = []
    for i, j in bonds:
        (x1, y1), (x2, y2) = atoms[i], atoms[j]
        d = native.capsule_halo_path_d(x1, y1, x2, y2, native.STROKE_PX, 4.0)
        parts.append(f'<path d="{d}" fill="#cfe3ff" stroke="#7aa7e0" stroke-width="0.5"/>')
    for x, y in atoms:
        d = native.disk_halo_path_d(x, y, 3.0, 3.0)
        parts.append(f'<path d="{d}" fill="#ffe1b3" stroke="#d9963c" stroke-width="0.5"/>')
    for i, j in bonds:
        (x1, y1), (x2, y2) = atoms[i], atoms[j]
        parts.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                     f'stroke="#111" stroke-width="{native.STROKE_PX * 2:.2f}"/>')
    return svg(260, 220, "\n".join(parts))


def plot_dot_color(z):
    """Positive scores green, negative magenta, stronger with the magnitude."""
    a = min(abs(z), 1.0)
    if z >= 0:
        return f"rgb({int(255 - 200 * a)},{int(255 - 60 * a)},{int(255 - 200 * a)})"
    return f"rgb({int(255 - 60 * a)},{int(255 - 200 * a)},{int(255 - 60 * a)})"


def plot_dots():
    """Scores from -1 to 1 on a row of atoms, painted in the order plotdot_disks returns."""
    zs = [-1.0, -0.75, -0.5, -0.25, 0.0, 0.25, 0.5, 0.75, 1.0]
    coords = [(40 + 60 * k, 60) for k in range(len(zs))]
    full_radius = 26.0
    parts = []
    for radius_frac, color_z, x, y in native.plotdot_disks(zs, coords):
        parts.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{radius_frac * full_radius:.2f}" '
                     f'fill="{plot_dot_color(color_z)}" stroke="#666" stroke-width="0.3"/>')
    for (x, y), z in zip(coords, zs):
        parts.append(f'<circle cx="{x}" cy="{y}" r="1.5" fill="#111"/>')
        parts.append(f'<text x="{x}" y="{y + 45}" font-size="11" text-anchor="middle" '
                     f'font-family="sans-serif">{z:+.2f}</text>')
    return svg(40 + 60 * len(zs) - 20, 120, "\n".join(parts))


def alignment():
    """A mirrored, turned and shifted copy of a shape fitted back onto its template."""
    template = [(k, x, y) for k, (x, y) in enumerate(hexagon(0, 0, 40) + [(80, -20)])]
    angle = 2.2
    c, s = math.cos(angle), math.sin(angle)
    other = [(k + 10, c * x + s * y + 170, s * x - c * y + 20) for k, x, y in template]
    mapping = [(k + 10, k) for k, _, _ in template]
    aligned = native.rigid_align_coords(template, other, mapping)

    def polyline(points, color, dx, width):
        pts = " ".join(f"{x + dx:.2f},{y + 100:.2f}" for _, x, y in points[:6] + points[:1])
        tail = f"{points[5][1] + dx:.2f},{points[5][2] + 100:.2f} " \
               f"{points[6][1] + dx:.2f},{points[6][2] + 100:.2f}"
        return (f'<polyline points="{pts}" fill="none" stroke="{color}" stroke-width="{width}"/>'
                f'<polyline points="{tail}" fill="none" stroke="{color}" stroke-width="{width}"/>')

    body = "\n".join([
        polyline(template, "#bbb", 90, 6),
        polyline(other, "#d9963c", 90, 2),
        polyline(aligned, "#2a62b8", 90, 2),
    ])
    legend = ('<text x="10" y="210" font-size="11" font-family="sans-serif">grey: template, '
              'orange: input, blue: aligned onto the template</text>')
    return svg(400, 220, body + "\n" + legend)


PICTURES = [
    ("halos.svg", halos),
    ("plot_dots.svg", plot_dots),
    ("alignment.svg", alignment),
] + demo_layout.PICTURES + demo_layered.PICTURES


def main():
    OUT.mkdir(exist_ok=True)
    written = 0
    for name, draw in PICTURES:
        try:
            text = draw()
        except RuntimeError as exc:
            if "not implemented yet" not in str(exc):
                raise
            print(f"skipped {name}: {exc}")
            continue
        (OUT / name).write_text(text, encoding="utf-8")
        print(f"wrote {OUT / name}")
        written += 1
    print(f"{written} of {len(PICTURES)} pictures written")
    demo_molecules.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
