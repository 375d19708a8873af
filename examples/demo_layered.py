"""A graph of 25 nodes laid out by the layered algorithm (the engine's default), drawn as SVG with
arrowheads on the orthogonal edge routes, and the same graph with spline edges.

The graph has two components; the larger one holds a cycle (n3 -> n4 -> n5 -> n3) and edges that
span several layers. `layout_layered()` and `layout_layered_splines()` return the SVG texts; demo.py
lists them as "layered.svg" and "layered_splines.svg". `layout_self_loops()` draws nodes with one to
four self-loops, some labelled, under the three self-loop distributions, a row per routing style
("self_loops.svg"). Run on its own, this file writes them all into out/.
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


STYLES = ("ORTHOGONAL", "POLYLINE", "SPLINES")
DISTRIBUTIONS = ("NORTH", "NORTH_SOUTH", "EQUALLY")


def self_loop_graph(style, distribution):
    """Four nodes in a row, node k with k + 1 self-loops, every second loop labelled."""
    options = {"org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution": distribution}
    children = [{"id": f"n{k}", "width": 40, "height": 30, "layoutOptions": options} for k in range(4)]
    edges = [{"id": f"e{k}", "sources": [f"n{k}"], "targets": [f"n{k + 1}"]} for k in range(3)]
    for k in range(4):
        for i in range(k + 1):
            edge = {"id": f"l{k}_{i}", "sources": [f"n{k}"], "targets": [f"n{k}"]}
            if i % 2 == 1:
                edge["labels"] = [{"text": f"{k}.{i}", "width": 18, "height": 10}]
            edges.append(edge)
    return {"id": "root", "layoutOptions": {"org.vedidiz.ruv.edgeRouting": style, "org.vedidiz.ruv.direction": "RIGHT"},
            "children": children, "edges": edges}


def path_of(points, style):
    """SVG path data: straight segments, or cubic Bezier pieces for splines."""
    first, rest = points[0], points[1:]
    d = f"M {first[0]:.2f} {first[1]:.2f}"
    if style == "SPLINES" and len(rest) % 3 == 0:
        for i in range(0, len(rest), 3):
            (ax, ay), (bx, by), (cx, cy) = rest[i:i + 3]
            d += f" C {ax:.2f} {ay:.2f} {bx:.2f} {by:.2f} {cx:.2f} {cy:.2f}"
        return d
    return d + "".join(f" L {x:.2f} {y:.2f}" for x, y in rest)


def layout_self_loops():
    """Self-loops of one to four per node under the three distributions (columns), one row per
    routing style."""
    cells = [[json.loads(native.ruv_layout_json(json.dumps(self_loop_graph(style, distribution))))
              for distribution in DISTRIBUTIONS] for style in STYLES]
    margin, gap, title = 20, 30, 18
    widths = [max(row[c]["width"] for row in cells) for c in range(len(DISTRIBUTIONS))]
    heights = [max(cell["height"] for cell in row) for row in cells]
    parts = []
    oy = margin
    for r, row in enumerate(cells):
        ox = margin
        for c, result in enumerate(row):
            parts.append(f'<text x="{ox:.2f}" y="{oy + 12:.2f}" font-size="11" font-family="sans-serif" '
                         f'fill="#555">{STYLES[r]} / {DISTRIBUTIONS[c]}</text>')
            top = oy + title
            for edge in result["edges"]:
                for section in edge.get("sections", []):
                    points = [section["startPoint"], *section.get("bendPoints", []), section["endPoint"]]
                    xy = [(ox + p["x"], top + p["y"]) for p in points]
                    parts.append(f'<path d="{path_of(xy, STYLES[r])}" fill="none" stroke="#4a6a94" '
                                 f'stroke-width="1.2" marker-end="url(#arrow)"/>')
                for label in edge.get("labels", []):
                    parts.append(f'<rect x="{ox + label["x"]:.2f}" y="{top + label["y"]:.2f}" width="{label["width"]:.2f}" '
                                 f'height="{label["height"]:.2f}" fill="#fff4d6" stroke="#c9a227" stroke-width="0.6"/>')
                    parts.append(f'<text x="{ox + label["x"] + label["width"] / 2:.2f}" '
                                 f'y="{top + label["y"] + label["height"] - 2:.2f}" font-size="8" '
                                 f'text-anchor="middle" font-family="sans-serif">{label["text"]}</text>')
            for node in result["children"]:
                x, y, w, h = ox + node["x"], top + node["y"], node["width"], node["height"]
                parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="3" fill="#cfe3ff" '
                             f'stroke="#4a6a94" stroke-width="1"/>')
            ox += widths[c] + gap
        oy += heights[r] + title + gap
    width = margin + sum(widths) + gap * (len(widths) - 1) + margin
    height = oy - gap + margin
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
            f'viewBox="0 0 {width:.2f} {height:.2f}">\n'
            '<defs><marker id="arrow" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="6" markerHeight="6" '
            'orient="auto-start-reverse"><path d="M 0 0 L 10 5 L 0 10 z" fill="#4a6a94"/></marker></defs>\n'
            f'<rect x="0" y="0" width="100%" height="100%" fill="white"/>\n' + "\n".join(parts) + "\n</svg>\n")


PICTURES = [("layered.svg", layout_layered), ("layered_splines.svg", layout_layered_splines),
            ("self_loops.svg", layout_self_loops)]


def main():
    """Writes every picture of PICTURES, or says why a layout cannot be drawn yet."""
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
