"""Molecule depiction through depict_molecule (MoleculeIn JSON in, Scene JSON out) and
centered_displacements."""

import json
import math

import pytest

import morvik._native as n

TWO_ATOMS = [{"index": 1, "x": 0, "y": 0}, {"index": 2, "x": 20, "y": 0}]


def depict(molecule):
    text = molecule if isinstance(molecule, str) else json.dumps(molecule)
    return json.loads(n.depict_molecule(text))


def layers(scene):
    return {layer["name"]: layer["primitives"] for layer in scene["viewports"][0]["layers"]}


def abort_message(call):
    """Runs call, which must end in the abort exception (a BaseException, not an Exception)."""
    with pytest.raises(BaseException) as info:
        call()
    assert not isinstance(info.value, Exception)
    return info.value.args[0]


# --- centered_displacements -------------------------------------------------------------------

@pytest.mark.parametrize(
    "order, off, expected",
    [(2.0, 3.0, [-1.5, 1.5]), (2.5, 3.0, [-3.0, 0.0, 3.0]), (4.0, 3.0, [-3.0, 0.0, 3.0]),
     (1.0, 2.0, [-1.0, 1.0])],
)
def test_centered_displacements(order, off, expected):
    assert n.centered_displacements(order, off) == expected
    assert n.centered_displacements(order=order, off=off) == expected


def test_centered_displacements_argument_kinds():
    assert n.centered_displacements(2, 3) == [-1.5, 1.5]
    with pytest.raises(TypeError):
        n.centered_displacements("2", 3.0)


# --- failures -----------------------------------------------------------------------------------

@pytest.mark.parametrize(
    "text, message",
    [
        ("", "MoleculeIn JSON: "),
        ('{"atoms":[]}', "MoleculeIn JSON: missing field `bonds` at line 1 column 11"),
        ('{"atoms":[],"bonds":[],"atoms":[]}', "MoleculeIn JSON: duplicate field `atoms`"),
        ('{"atoms":[[7,null,null,1.5]],"bonds":[]}',
         "MoleculeIn JSON: invalid length 4, expected struct AtomIn with 7 elements"),
    ],
)
def test_unreadable_molecule_raises_runtime_error(text, message):
    with pytest.raises(RuntimeError) as info:
        n.depict_molecule(text)
    assert str(info.value).startswith(message)


@pytest.mark.parametrize(
    "weight, shown",
    [(0.5, "0.5"), (0.6666666666656665, "0.6666666666656665"), (0, "0")],
)
def test_weight_below_two_thirds_aborts(weight, shown):
    text = json.dumps({"atoms": TWO_ATOMS, "bonds": [], "weight": weight})
    assert abort_message(lambda: n.depict_molecule(text)) == (
        f"mol weight must be finite and >= 0.6666666666666666, got {shown}")


@pytest.mark.parametrize("weight", [0.6666666666666666, 0.6666666666656667, 1, 4.0])
def test_weight_from_the_threshold_up_is_accepted(weight):
    depict({"atoms": TWO_ATOMS, "bonds": [], "weight": weight})


# --- the worked examples ------------------------------------------------------------------------

def test_empty_molecule():
    assert n.depict_molecule('{"atoms":[],"bonds":[]}') == (
        '{"width":40.0,"height":40.0,"viewports":[{"x":0.0,"y":0.0,"width":40.0,'
        '"height":40.0,"layers":[]}],"overlays":[],"halo":[]}')


def test_molecule_id_goes_to_the_viewport():
    scene = depict('{"id":"caffeine","atoms":[],"bonds":[]}')
    assert scene["viewports"][0]["id"] == "caffeine"
    assert "id" not in scene


def test_single_carbon_draws_nothing():
    scene = depict('{"atoms":[{"index":3,"element":"C","x":5,"y":5}],"bonds":[]}')
    assert (scene["width"], scene["height"]) == (40.0, 40.0)
    assert layers(scene) == {} and scene["halo"] == []


def test_single_nitrogen_is_labelled():
    scene = depict('{"atoms":[{"index":3,"element":"N","x":0,"y":0}],"bonds":[]}')
    assert (scene["width"], scene["height"]) == (12.24 + 7.65 + 40.0, 7.65 + 7.65 + 40.0)
    [label] = layers(scene)["labels"]
    assert label["kind"] == "path" and label["d"].startswith("M ")
    assert {k: v for k, v in label.items() if k not in ("kind", "d")} == {
        "stroke": "none", "fill": "#111", "stroke_width": 0.0, "opacity": 1.0,
        "cls": "atom-3 label", "data_text": "N"}
    [halo] = scene["halo"]
    assert (halo["fill"], halo["stroke"], halo["opacity"], halo["cls"]) == ("#fff", "none", 0.5,
                                                                            "halo")


BOND_CASES = [
    ({"order": 1}, [("M 20.00 20.00 L 40.00 20.00", "bond-3 atom-1 atom-2 bond bond-skeleton")]),
    ({"order": 2}, [("M 20.00 18.50 L 40.00 18.50", "bond-3 atom-1 atom-2 bond bond-offset"),
                    ("M 20.00 21.50 L 40.00 21.50", "bond-3 atom-1 atom-2 bond bond-offset")]),
    ({"order": 1, "stereo": "up"},
     [("M 20.00 20.00 L 40.00 23.00 L 40.00 17.00 Z", "bond-3 atom-1 atom-2 bond bond-wedge-up")]),
]


@pytest.mark.parametrize("bond, strokes", BOND_CASES)
def test_bond_strokes_and_classes(bond, strokes):
    scene = depict({"atoms": TWO_ATOMS, "bonds": [{"index": 3, "begin": 1, "end": 2, **bond}]})
    assert (scene["width"], scene["height"]) == (60.0, 40.0)
    paths = layers(scene)["bonds"]
    assert [(p["d"], p["cls"]) for p in paths] == strokes
    for p in paths:
        assert p["stroke"] == "#111" and p["stroke_linecap"] == "round"
    assert len(scene["halo"]) == 1


def test_wedge_and_label_take_the_molecule_colour():
    scene = depict({"atoms": [{"index": 1, "x": 0, "y": 0, "element": "O"},
                              {"index": 2, "x": 20, "y": 0}],
                    "bonds": [{"index": 0, "begin": 1, "end": 2, "order": 1, "stereo": "up"}],
                    "color": "red"})
    [wedge] = layers(scene)["bonds"]
    assert (wedge["stroke"], wedge["fill"], wedge["stroke_width"]) == ("red", "red", 0.6)
    assert layers(scene)["labels"][0]["fill"] == "red"


@pytest.mark.parametrize("weight, width", [(1.0, 1.2600000000000002),
                                           (0.6666666666666666, 0.8400000000000001)])
def test_stroke_width_follows_weight(weight, width):
    scene = depict({"atoms": TWO_ATOMS, "weight": weight,
                    "bonds": [{"index": 0, "begin": 1, "end": 2, "order": 1}]})
    assert layers(scene)["bonds"][0]["stroke_width"] == width


def test_marks():
    scene = depict({"atoms": TWO_ATOMS, "bonds": [], "mark_atoms": [2, 77],
                    "mark_bonds": [[1, 2], [1, 78]]})
    assert (scene["width"], scene["height"]) == (100.0, 80.0)
    marks = layers(scene)["marks"]
    assert [m["cls"] for m in marks] == ["atom-2 mark-halo", "bond-mark-halo atom-1 atom-2",
                                         "atom-2 mark", "bond-mark atom-1 atom-2"]
    halo_circle, halo_path, circle, path = marks
    assert halo_circle == {"kind": "circle", "cx": 60.0, "cy": 40.0, "r": 20.0, "fill": "none",
                           "stroke": "#555", "stroke_width": 4.0, "opacity": 0.45,
                           "cls": "atom-2 mark-halo"}
    assert circle == {"kind": "circle", "cx": 60.0, "cy": 40.0, "r": 20.0, "fill": "none",
                      "stroke_width": 2.0, "opacity": 0.7, "cls": "atom-2 mark"}
    assert halo_path["d"] == path["d"] and halo_path["d"].startswith("M 40.00 60.00 L 60.00 60.00")
    assert (halo_path["stroke"], halo_path["stroke_linecap"]) == ("#555", "round")
    assert "stroke" not in path and path["fill"] == "none"


SHADE_CASES = [
    # score, vmin, vmax: fill of the central disk, whose colour value is the normalised score
    (1.0, None, None, "rgb(255,47,0)"),
    (0.5, None, None, "rgb(0,200,37)"),
    (4.0, None, None, "rgb(255,47,0)"),  # saturates at 1
    (-1.0, -1, 1, "rgb(255,255,255)"),  # the low end of a diverging scale
    (-2.0, -2, 0, "rgb(255,255,255)"),  # a range up to 0: -1 ... 0
]


@pytest.mark.parametrize("score, vmin, vmax, fill", SHADE_CASES)
def test_shading_colours(score, vmin, vmax, fill):
    molecule = {"atoms": TWO_ATOMS, "bonds": [], "atom_shade": [score]}
    if vmin is not None:
        molecule.update(shade_vmin=vmin, shade_vmax=vmax)
    disks = layers(depict(molecule))["shading"]
    central = disks[-1]
    assert central["r"] == 9.0
    assert central["fill"] == fill and central["cls"] == "shade" and "stroke" not in central


def test_shading_quarter_ring_colour_and_radii():
    scene = depict({"atoms": TWO_ATOMS, "bonds": [{"index": 0, "begin": 1, "end": 2, "order": 1}],
                    "atom_shade": [1.0], "bond_shade": [0.0]})
    disks = layers(scene)["shading"]
    assert [d["r"] for d in disks] == [16.0, 16.0 * math.sqrt(0.75), 16.0 * math.sqrt(0.5), 8.0]
    assert [d["fill"] for d in disks][0] == "rgb(29,93,255)"


def test_negative_scores_on_the_default_range_draw_nothing():
    scene = depict({"atoms": TWO_ATOMS, "bonds": [], "atom_shade": [-0.5, -1.0]})
    assert "shading" not in layers(scene)


def test_scale():
    molecule = {"atoms": [{"index": 1, "x": 0, "y": 0, "label": "OH"},
                          {"index": 2, "x": 20, "y": 10}],
                "bonds": [{"index": 0, "begin": 1, "end": 2, "order": 2}],
                "atom_shade": [0.7], "mark_atoms": [2]}
    plain = depict(molecule)
    doubled = depict({**molecule, "scale": 2.0})
    tiny = depict({**molecule, "scale": 1e-7})
    assert doubled["width"] == plain["width"] * 2 and tiny["width"] == plain["width"] * 1e-7
    bond, doubled_bond = layers(plain)["bonds"][0], layers(doubled)["bonds"][0]
    assert doubled_bond["stroke_width"] == bond["stroke_width"] * 2
    numbers = [float(t) for t in bond["d"].split() if t not in "ML"]
    assert doubled_bond["d"] == "M {:.2f} {:.2f} L {:.2f} {:.2f}".format(*(2 * v for v in numbers))
    assert set(layers(tiny)["bonds"][0]["d"].split()) <= {"M", "L", "0.00"}
    for factor in (0, -2.0):
        assert depict({**molecule, "scale": factor}) == plain


# --- mended faults --------------------------------------------------------------------------------

@pytest.mark.parametrize(
    "atom, shown",
    [
        ({"element": "Hg", "charge": 2}, "Hg\u00b2\u207a"),
        ({"element": "He", "charge": 2}, "He\u00b2\u207a"),
        ({"element": "Hf", "charge": 4}, "Hf\u2074\u207a"),
        ({"element": "Ho", "charge": -3}, "Ho\u00b3\u207b"),
        ({"element": "Hs", "charge": 2}, "Hs\u00b2\u207a"),
        ({"element": "N", "charge": 1}, "N\u207a"),
        ({"element": "O", "charge": -2}, "\u00b2\u207bO"),  # an isolated O is written west
        ({"label": "NH4+", "charge": 1}, "NH\u2084\u207a"),
    ],
)
def test_charged_atom_shows_its_element_with_its_charge(atom, shown):
    scene = depict({"atoms": [{"index": 0, "x": 0, "y": 0, **atom}], "bonds": []})
    assert [p["data_text"] for p in layers(scene)["labels"]] == [shown]


def test_label_splitter_keeps_its_own_reading():
    assert n.split_atom_label("Hg2+") == ("Hg2", "")


def test_bond_to_missing_atom_does_not_turn_a_label():
    scene = depict({"atoms": [{"index": 1, "x": 0, "y": 0, "label": "NH2"},
                              {"index": 2, "x": -20, "y": 0},
                              {"index": 3, "x": 60, "y": 0}],
                    "bonds": [{"index": 0, "begin": 1, "end": 2, "order": 1},
                              {"index": 1, "begin": 3, "end": 99, "order": 1}]})
    assert [p["data_text"] for p in layers(scene)["labels"]] == ["NH\u2082"]
    assert [p["cls"] for p in layers(scene)["bonds"]] == [
        "bond-0 atom-1 atom-2 bond bond-skeleton"]


# --- a large molecule -----------------------------------------------------------------------------

def large_molecule(strips=6, hexagons=36, chain=30):
    """Strips of fused hexagons joined by zigzag chains: labels, charges, wedges, shading."""
    atoms, bonds = [], []
    extras = [{}, {}, {"element": "N"}, {}, {"label": "OH"}, {}, {"element": "O", "charge": -1},
              {}, {"element": "Hg", "charge": 2}, {}, {"label": "NH3", "charge": 1}, {}]

    def atom(x, y, **extra):
        atoms.append({"index": len(atoms), "x": x, "y": y, **extra})
        return len(atoms) - 1

    def bond(a, b, order=1.0, stereo=None):
        record = {"index": len(bonds), "begin": a, "end": b, "order": order}
        if stereo:
            record["stereo"] = stereo
        bonds.append(record)

    w = 20 * math.sqrt(3) / 2
    previous = None
    for s in range(strips):
        y0 = s * 120.0
        upper = [atom(i * w, y0 + (-20 if i % 2 else -10), **extras[i % 12])
                 for i in range(2 * hexagons + 1)]
        lower = [atom(i * w, y0 + (20 if i % 2 else 10)) for i in range(2 * hexagons + 1)]
        for i in range(2 * hexagons):
            bond(upper[i], upper[i + 1], 2.0 if i % 2 == 0 else 1.0)
            bond(lower[i], lower[i + 1], 1.5)
        for i in range(0, 2 * hexagons + 1, 2):
            bond(upper[i], lower[i])
        tail = lower[0]
        for k in range(1, chain + 1):
            nxt = atom(-k * w, y0 + 10 + (k % 2) * 10 + k * 3,
                       **({"label": "CH3"} if k % 5 == 0 else {}))
            bond(tail, nxt, 2.0 if k % 7 == 0 else 1.0,
                 "up" if k % 9 == 0 else ("down" if k % 11 == 0 else None))
            tail = nxt
        if previous is not None:
            bond(previous, upper[0], 1.0, "either")
        previous = tail
    return {"id": "large", "atoms": atoms, "bonds": bonds,
            "atom_shade": [math.sin(k * 0.37) for k in range(len(atoms))],
            "bond_shade": [math.cos(k * 0.21) for k in range(len(bonds))],
            "shade_vmin": -1, "shade_vmax": 1, "mark_atoms": [3, 500], "mark_bonds": [[0, 1]]}


def test_thousand_atom_molecule():
    molecule = large_molecule()
    assert len(molecule["atoms"]) > 1000
    scene = depict(molecule)
    found = layers(scene)
    assert list(found) == ["shading", "bonds", "labels", "marks"]
    assert len(found["bonds"]) >= len(molecule["bonds"])
    assert "Hg\u00b2\u207a" in {p["data_text"] for p in found["labels"]}
    assert len(scene["halo"]) == 1 and len(scene["halo"][0]["d"]) > 10000
    assert scene["viewports"][0]["id"] == "large"


def test_scenes_do_not_depend_on_the_thread_or_what_it_painted_before():
    """Label inks made on one thread are kept for its later paintings: painting the same
    molecules from several threads at once, in shuffled orders and at two weights, gives the
    scenes each gives alone."""
    import random
    import threading

    labels = ["OH", "NH", "Cl", "O", "HN", "NH2", "SO3H"]
    molecules = [json.dumps({"weight": weight,
                             "atoms": [{"index": k, "x": 30.0 * k, "y": 0, "label": label}
                                       for k, label in enumerate(labels[:size])],
                             "bonds": [{"index": k, "begin": k, "end": k + 1, "order": 1}
                                       for k in range(size - 1)]})
                 for weight in (1.0, 1.7) for size in range(1, len(labels) + 1)]
    alone = [n.depict_molecule(m) for m in molecules]
    failures = []

    def paint(seed):
        order = list(range(len(molecules))) * 3
        random.Random(seed).shuffle(order)
        failures.extend(k for k in order if n.depict_molecule(molecules[k]) != alone[k])

    threads = [threading.Thread(target=paint, args=(seed,)) for seed in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
