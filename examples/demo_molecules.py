"""Paints a few molecules with morvik._native.depict_molecule and writes them as SVG into out/.

depict_molecule takes MoleculeIn JSON text and returns Scene JSON text: viewports of named
layers (shading, bonds, labels, marks) of path, circle and text primitives, plus one white halo
path that knocks out whatever lies under the ink. scene_to_svg() below turns such a scene into
an SVG document: the shading first, then the halo, then the other layers in order.

Run: PYTHONPATH=build-<name>/python python3 examples/demo_molecules.py
"""

import json
import math
import sys
from html import escape
from pathlib import Path

import morvik._native as native

OUT = Path(__file__).resolve().parent.parent / "out"
BOND = native.BOND_PX

# --- Scene JSON to SVG ----------------------------------------------------------------------------

PATH_ATTRIBUTES = [("fill", "fill"), ("stroke", "stroke"), ("stroke_width", "stroke-width"),
                   ("opacity", "opacity"), ("stroke_dasharray", "stroke-dasharray"),
                   ("stroke_linecap", "stroke-linecap"), ("cls", "class")]


def attributes(primitive, names):
    parts = []
    for key, name in names:
        value = primitive.get(key)
        if value is None:
            continue
        parts.append(f'{name}="{escape(str(value))}"')
    return " ".join(parts)


def primitive_to_svg(p):
    kind = p["kind"]
    if kind == "path":
        fill = "" if "fill" in p else ' fill="none"'
        title = f"<title>{escape(p['data_text'])}</title>" if "data_text" in p else ""
        return f'<path d="{p["d"]}"{fill} {attributes(p, PATH_ATTRIBUTES)}>{title}</path>'
    if kind == "circle":
        fill = "" if "fill" in p else ' fill="none"'
        return (f'<circle cx="{p["cx"]:.2f}" cy="{p["cy"]:.2f}" r="{p["r"]:.2f}"{fill} '
                f'{attributes(p, PATH_ATTRIBUTES)}/>')
    anchor = p["anchor"]
    return (f'<text x="{p["x"]:.2f}" y="{p["y"]:.2f}" font-size="{p["font_size"]}" '
            f'text-anchor="{anchor}" fill="{escape(p["fill"])}" font-family="sans-serif"'
            f'{" class=" + chr(34) + escape(p["cls"]) + chr(34) if "cls" in p else ""}>'
            f"{escape(p['text'])}</text>")


def scene_to_svg(scene_json, background="white"):
    """An SVG document of a Scene JSON text."""
    scene = json.loads(scene_json)
    width, height = scene["width"], scene["height"]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.2f}" height="{height:.2f}" '
           f'viewBox="0 0 {width:.2f} {height:.2f}">',
           f'<rect x="0" y="0" width="100%" height="100%" fill="{background}"/>']
    for viewport in scene["viewports"]:
        out.append(f'<g transform="translate({viewport["x"]:.2f} {viewport["y"]:.2f})">')
        layers = viewport["layers"]
        shading = [layer for layer in layers if layer["name"] == "shading"]
        others = [layer for layer in layers if layer["name"] != "shading"]
        for layer in shading:
            out.append('<g class="shading">')
            out.extend(primitive_to_svg(p) for p in layer["primitives"])
            out.append("</g>")
        if scene["halo"]:
            out.append('<g class="halo">')
            out.extend(primitive_to_svg(p) for p in scene["halo"])
            out.append("</g>")
        for layer in others:
            out.append(f'<g class="{layer["name"]}">')
            out.extend(primitive_to_svg(p) for p in layer["primitives"])
            out.append("</g>")
        out.append("</g>")
    out.extend(primitive_to_svg(p) for p in scene["overlays"])
    out.append("</svg>")
    return "\n".join(out) + "\n"


# --- Molecules ------------------------------------------------------------------------------------

def ring(cx, cy, count, start_index, radius=None, phase=math.pi / 2):
    """Atoms of a regular ring of `count` atoms with bonds of length BOND."""
    radius = radius or BOND / (2 * math.sin(math.pi / count))
    return [{"index": start_index + k,
             "x": cx + radius * math.cos(phase + 2 * math.pi * k / count),
             "y": cy - radius * math.sin(phase + 2 * math.pi * k / count)}
            for k in range(count)]


def ring_bonds(indices, first_bond, double=()):
    return [{"index": first_bond + k, "begin": indices[k], "end": indices[(k + 1) % len(indices)],
             "order": 2.0 if k in double else 1.0} for k in range(len(indices))]


def pyridinium():
    """A six-membered ring with alternating double bonds drawn inside the ring, a charged
    ring nitrogen, and a carboxylate."""
    atoms = ring(0, 0, 6, 1)
    atoms[0].update(element="N", charge=1)
    atoms.append({"index": 7, "x": atoms[3]["x"], "y": atoms[3]["y"] + BOND})
    atoms.append({"index": 8, "x": atoms[6]["x"] - BOND * 0.87, "y": atoms[6]["y"] + BOND / 2,
                  "element": "O", "charge": -1})
    atoms.append({"index": 9, "x": atoms[6]["x"] + BOND * 0.87, "y": atoms[6]["y"] + BOND / 2,
                  "element": "O"})
    bonds = ring_bonds([1, 2, 3, 4, 5, 6], 0, double=(0, 2, 4))
    bonds += [{"index": 6, "begin": 4, "end": 7, "order": 1},
              {"index": 7, "begin": 7, "end": 8, "order": 1},
              {"index": 8, "begin": 7, "end": 9, "order": 2}]
    return {"id": "pyridinium", "atoms": atoms, "bonds": bonds}


def labels_and_charges():
    """Labelled and charged atoms round a carbon chain: NH3+, OH, Cl, a metal ion, a
    hydroxide label written on the west, an isolated sodium cation and a CF3 group."""
    atoms = [{"index": 0, "x": 0, "y": 0, "label": "NH3", "charge": 1},
             {"index": 1, "x": BOND * 0.87, "y": BOND / 2},
             {"index": 2, "x": BOND * 1.74, "y": 0},
             {"index": 3, "x": BOND * 2.61, "y": BOND / 2, "label": "OH"},
             {"index": 4, "x": BOND * 1.74, "y": -BOND, "element": "Cl"},
             {"index": 5, "x": BOND * 0.87, "y": BOND * 1.5, "label": "CF3"},
             {"index": 6, "x": BOND * 4.2, "y": -BOND / 2, "element": "Na", "charge": 1},
             {"index": 7, "x": BOND * 4.2, "y": BOND, "element": "Hg", "charge": 2}]
    bonds = [{"index": k, "begin": a, "end": b, "order": 1}
             for k, (a, b) in enumerate([(0, 1), (1, 2), (2, 3), (2, 4), (1, 5)])]
    return {"id": "labels", "atoms": atoms, "bonds": bonds}


def stereo_bonds():
    """A cyclohexane with a solid wedge, a hashed wedge, a wavy bond and a triple bond."""
    atoms = ring(0, 0, 6, 0, phase=0)
    extra = [(0, 6, "up", "O"), (2, 7, "down", None), (4, 8, "either", None)]
    bonds = ring_bonds(list(range(6)), 0)
    for k, (at, index, stereo, element) in enumerate(extra):
        a = atoms[at]
        dx, dy = a["x"], a["y"]
        length = math.hypot(dx, dy)
        atom = {"index": index, "x": a["x"] + BOND * dx / length, "y": a["y"] + BOND * dy / length}
        if element:
            atom["label"] = "OH"
        atoms.append(atom)
        bonds.append({"index": 6 + k, "begin": at, "end": index, "order": 1, "stereo": stereo})
    atoms.append({"index": 9, "x": atoms[8]["x"] - BOND, "y": atoms[8]["y"]})
    atoms.append({"index": 10, "x": atoms[8]["x"] - 2 * BOND, "y": atoms[8]["y"]})
    bonds.append({"index": 9, "begin": 8, "end": 9, "order": 3})
    bonds.append({"index": 10, "begin": 9, "end": 10, "order": 1})
    return {"id": "stereo", "atoms": atoms, "bonds": bonds}


def shading_and_marks():
    """Naphthalene-like fused rings with per-atom and per-bond scores on a diverging scale,
    one marked atom and one marked bond."""
    left = ring(0, 0, 6, 0, phase=math.pi / 6)
    shift = 2 * BOND * math.cos(math.pi / 6)
    right = ring(shift, 0, 6, 10, phase=math.pi / 6)
    # The right ring's atoms 12 and 13 fall on the left ring's atoms 0 and 5: keep those.
    shared = {12: 0, 13: 5}
    atoms = left + [a for a in right if a["index"] not in shared]
    right_ids = [shared.get(10 + k, 10 + k) for k in range(6)]
    bonds = ring_bonds(list(range(6)), 0, double=(1, 3, 5))
    for k in range(6):
        a, b = right_ids[k], right_ids[(k + 1) % 6]
        if {a, b} == {0, 5}:
            continue
        bonds.append({"index": len(bonds), "begin": a, "end": b, "order": 2.0 if k % 2 else 1.0})
    atoms[2]["element"] = "N"
    scores = [math.sin(1.3 * k) for k in range(len(atoms))]
    return {"id": "shading", "atoms": atoms, "bonds": bonds,
            "atom_shade": scores, "bond_shade": [0.6 * math.cos(k) for k in range(len(bonds))],
            "shade_vmin": -1.0, "shade_vmax": 1.0,
            "mark_atoms": [2], "mark_bonds": [[10, 11]], "color": "#1a3d7c"}


MOLECULES = [
    ("molecule_ring.svg", pyridinium),
    ("molecule_labels.svg", labels_and_charges),
    ("molecule_stereo.svg", stereo_bonds),
    ("molecule_shading.svg", shading_and_marks),
]


def main():
    OUT.mkdir(exist_ok=True)
    written = 0
    for name, build in MOLECULES:
        try:
            scene = native.depict_molecule(json.dumps(build()))
        except RuntimeError as exc:
            if str(exc) != "not implemented yet":
                raise
            print(f"skipped {name}: not implemented yet")
            continue
        (OUT / name).write_text(scene_to_svg(scene), encoding="utf-8")
        print(f"wrote {OUT / name}")
        written += 1
    print(f"{written} of {len(MOLECULES)} molecules written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
