"""Small graphs laid out by the layout engine's box and tree algorithms, drawn as SVG.

`layout_box()` and `layout_tree()` return the SVG text; demo.py lists them among its pictures as
"layout_box.svg" and "layout_tree.svg". Run on its own, this file writes both into out/.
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


def tree_graph():
    """A tree of 30 nodes (node k under node (k - 1) // 3 for k < 13, then under a node drawn from
    a fixed list), a back edge from a leaf to the root and an edge that skips two levels (a second parent, which
    treeification sets aside and routing draws through the levels between)."""
    parents = [None, 0, 0, 0, 1, 1, 2, 3, 3, 3, 4, 6, 6, 7, 7, 8, 10, 10, 11, 12, 12, 13, 15, 16, 16, 18, 19, 19, 21, 22]
    children = [{"id": f"t{k}", "width": 24 + 6 * (k % 3), "height": 18, "labels": [{"text": f"t{k}"}]}
                for k in range(len(parents))]
    edges = [{"id": f"e{k}", "sources": [f"t{p}"], "targets": [f"t{k}"]} for k, p in enumerate(parents) if p is not None]
    edges.append({"id": "back", "sources": ["t25"], "targets": ["t0"]})
    edges.append({"id": "skip", "sources": ["t3"], "targets": ["t16"]})
    return {"id": "root", "layoutOptions": {"algorithm": "zevizu", "spacing.nodeNode": 16}, "children": children,
            "edges": edges}


def layout_tree():
    result = json.loads(native.ruv_layout_json(json.dumps(tree_graph())))
    parts = []
    for e in result["edges"]:
        for s in e.get("sections", []):
            points = [s["startPoint"]] + s.get("bendPoints", []) + [s["endPoint"]]
            path = " ".join(f'{10 + p["x"]:.2f},{10 + p["y"]:.2f}' for p in points)
            color = "#c0392b" if e["id"] in ("back", "skip") else "#4a6a94"
            parts.append(f'<polyline points="{path}" fill="none" stroke="{color}" stroke-width="1"/>')
    for child in result["children"]:
        draw_node(child, 10, 10, 1, parts)
    width, height = result["width"] + 20, result["height"] + 20
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
            f'viewBox="0 0 {width:.2f} {height:.2f}">\n'
            f'<rect x="0" y="0" width="100%" height="100%" fill="white"/>\n' + "\n".join(parts) + "\n</svg>\n")


PICTURES = [("layout_box.svg", layout_box), ("layout_tree.svg", layout_tree)]


def main():
    OUT.mkdir(exist_ok=True)
    for name, draw in PICTURES:
        (OUT / name).write_text(draw(), encoding="utf-8")
        print(f"wrote {OUT / name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
