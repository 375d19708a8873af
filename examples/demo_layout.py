"""A small graph laid out by the layout engine's box algorithm, drawn as SVG.

`layout_box()` returns the SVG text; demo.py lists it among its pictures as "layout_box.svg".
Run on its own, this file writes out/layout_box.svg.
"""

import json
import sys
from pathlib import Path

import morvik._native as native

OUT = Path(__file__).resolve().parent.parent / "out"

COLORS = ["#e8eef8", "#cfe3ff", "#ffe1b3", "#d8f0d2"]


def box_graph():
    """A root packed by the box algorithm, one child that packs its own children in turn."""
    sizes = [(60, 40), (30, 30), (80, 20), (20, 50), (40, 40), (25, 25)]
    children = [{"id": f"n{k}", "width": w, "height": h, "labels": [{"text": f"n{k}"}]}
                for k, (w, h) in enumerate(sizes)]
    children.append({
        "id": "group",
        "layoutOptions": {"algorithm": "box", "ruv.padding": "[top=10,left=10,bottom=10,right=10]"},
        "labels": [{"text": "group"}],
        "children": [{"id": f"g{k}", "width": 15 + 5 * k, "height": 15, "labels": [{"text": f"g{k}"}]}
                     for k in range(5)],
    })
    return {"id": "root", "layoutOptions": {"algorithm": "box", "expandNodes": True}, "children": children}


def draw_node(node, x0, y0, depth, parts):
    x, y = x0 + node["x"], y0 + node["y"]
    parts.append(f'<rect x="{x:.2f}" y="{y:.2f}" width="{node["width"]:.2f}" height="{node["height"]:.2f}" '
                 f'fill="{COLORS[depth % len(COLORS)]}" stroke="#4a6a94" stroke-width="1"/>')
    for label in node.get("labels", []):
        parts.append(f'<text x="{x + 3:.2f}" y="{y + 11:.2f}" font-size="9" font-family="sans-serif">'
                     f'{label["text"]}</text>')
    for child in node.get("children", []):
        draw_node(child, x, y, depth + 1, parts)


def layout_box():
    result = json.loads(native.ruv_layout_json(json.dumps(box_graph())))
    parts = []
    draw_node(result, 10, 10, 0, parts)
    width, height = result["width"] + 20, result["height"] + 20
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
            f'viewBox="0 0 {width:.2f} {height:.2f}">\n'
            f'<rect x="0" y="0" width="100%" height="100%" fill="white"/>\n' + "\n".join(parts) + "\n</svg>\n")


PICTURES = [("layout_box.svg", layout_box)]


def main():
    OUT.mkdir(exist_ok=True)
    for name, draw in PICTURES:
        (OUT / name).write_text(draw(), encoding="utf-8")
        print(f"wrote {OUT / name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
