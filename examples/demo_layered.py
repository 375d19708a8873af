"""A graph of 25 nodes laid out by the layered algorithm (the engine's default), drawn as SVG with
arrowheads on the orthogonal edge routes, and the same graph with spline edges.

The graph has two components; the larger one holds a cycle (n3 -> n4 -> n5 -> n3) and edges that
span several layers. `layout_layered()` and `layout_layered_splines()` return the SVG texts; demo.py
lists them as "layered.svg" and "layered_splines.svg". Run on its own, this file writes them into out/.
Under SPLINES every section is a chain of cubic Bezier pieces: its start point, then its bend points
in threes (two control points and the end of a piece), the last piece ending on the end point.
"""

import json
import sys
from pathlib import Path

import morvik._native as native

OUT = Path(__file__).resolve().parent.parent / "out"

MAIN_EDGES = [(0, 1), (0, 2), (1, 3), (2, 3), (3, 4), (4, 5), (5, 3), (5, 6), (6, 7), (2, 7), (0, 8), (8, 9),
              (9, 10), (10, 11), (1, 11), (7, 12), (12, 13), (11, 13), (3, 14), (14, 15), (0, 15), (6, 16), (16, 17)]
SIDE_EDGES = [(18, 19), (18, 20), (19, 21), (20, 21), (21, 22), (18, 23), (23, 24), (19, 24)]


def layered_graph(options=None):
    sizes = [(40 + 10 * (k % 3), 24 + 8 * (k % 2)) for k in range(25)]
    children = [{"id": f"n{k}", "width": w, "height": h} for k, (w, h) in enumerate(sizes)]
    edges = [{"id": f"e{i}", "sources": [f"n{a}"], "targets": [f"n{b}"]}
             for i, (a, b) in enumerate(MAIN_EDGES + SIDE_EDGES)]
    graph = {"id": "root", "children": children, "edges": edges}
    if options:
        graph["layoutOptions"] = options
    return graph


def junction_points(edge):
    """The points of the edge's junction point option, written as "(x1,y1; x2,y2)"."""
    text = edge.get("layoutOptions", {}).get("org.vedidiz.ruv.junctionPoints", "()").strip("()")
    return [tuple(float(v) for v in pair.split(",")) for pair in text.split(";") if pair.strip()]


def polyline(points, margin):
    path = " ".join(f'{margin + p["x"]:.2f},{margin + p["y"]:.2f}' for p in points)
    return f'<polyline points="{path}" fill="none" stroke="#4a6a94" stroke-width="1.2" marker-end="url(#arrow)"/>'


def cubic_path(points, margin):
    """Start point, then the bend points and the end point in threes as cubic pieces."""
    def at(p):
        return f'{margin + p["x"]:.2f},{margin + p["y"]:.2f}'
    pieces = [f"M {at(points[0])}"]
    pieces += [f"C {at(points[k])} {at(points[k + 1])} {at(points[k + 2])}" for k in range(1, len(points), 3)]
    return (f'<path d="{" ".join(pieces)}" fill="none" stroke="#4a6a94" stroke-width="1.2" '
            f'marker-end="url(#arrow)"/>')


def layout_layered(options=None, curved=False):
    result = json.loads(native.ruv_layout_json(json.dumps(layered_graph(options))))
    margin = 10
    parts = ['<defs><marker id="arrow" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
             'orient="auto-start-reverse"><path d="M 0 0 L 10 5 L 0 10 z" fill="#4a6a94"/></marker></defs>']
    for edge in result["edges"]:
        for section in edge.get("sections", []):
            points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
            # A section of 3k + 1 points is k cubic pieces; any other count is drawn as a polyline.
            if curved and len(points) % 3 == 1:
                parts.append(cubic_path(points, margin))
            else:
                parts.append(polyline(points, margin))
        for x, y in junction_points(edge):
            parts.append(f'<circle cx="{margin + x:.2f}" cy="{margin + y:.2f}" r="2.5" fill="#4a6a94"/>')
    for node in result["children"]:
        x, y, w, h = margin + node["x"], margin + node["y"], node["width"], node["height"]
        parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="3" fill="#cfe3ff" '
                     f'stroke="#4a6a94" stroke-width="1"/>')
        parts.append(f'<text x="{x + w / 2:.2f}" y="{y + h / 2 + 4:.2f}" font-size="11" text-anchor="middle" '
                     f'font-family="sans-serif">{node["id"]}</text>')
    width, height = result["width"] + 2 * margin, result["height"] + 2 * margin
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
            f'viewBox="0 0 {width:.2f} {height:.2f}">\n'
            f'<rect x="0" y="0" width="100%" height="100%" fill="white"/>\n' + "\n".join(parts) + "\n</svg>\n")


def layout_layered_splines():
    return layout_layered({"org.vedidiz.ruv.edgeRouting": "SPLINES"}, curved=True)


PICTURES = [("layered.svg", layout_layered), ("layered_splines.svg", layout_layered_splines)]


def main():
    """Writes layered.svg and layered_splines.svg, or says why a layout cannot be drawn yet."""
    OUT.mkdir(exist_ok=True)
    for name, draw in PICTURES:
        try:
            text = draw()
        except RuntimeError as exc:
            print(f"no {name}: {exc}")
            continue
        (OUT / name).write_text(text, encoding="utf-8")
        print(f"wrote {OUT / name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
