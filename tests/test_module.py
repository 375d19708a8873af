"""The module object, its constants, docstrings, and the functions built on the depiction core."""

import math
import sys
import types

import pytest

import morvik._native as native

FUNCTIONS = [
    ("multi_bond_offset", "(length)",
     "Parallel spacing for double/triple strokes (RDKit `multipleBondOffset`)."),
    ("centered_displacements", "(order, off)",
     "Signed offsets of a centered multiple bond along the left normal."),
    ("depict_molecule", "(molecule_json)",
     "Paint one molecule: `MoleculeIn` JSON → `Scene` JSON (MVP ABI)."),
    ("element_symbol", "(z)",
     "Element symbol for atomic number (`0` → ``*``, `1` → ``H``, …)."),
    ("atomic_number", "(symbol)",
     "Atomic number for an element symbol (case-insensitive)."),
    ("kabsch_2d", "(src, dst, allow_reflect=True)",
     "Kabsch 2D: paired ``src`` → ``dst``. Returns ``(cos, sin, tx, ty, det)``."),
    ("rigid_align_coords", "(template, other, mapping)",
     "Rigid-align ``other`` coords onto a template.\n"
     "\n"
     "``template`` / ``other`` are ``(index, x, y)``. ``mapping`` is\n"
     "``(other_index, template_index)``. Returns transformed ``(index, x, y)``."),
    ("plotdot_rings", "(z, levels=4)",
     "PlotDot rings for one normalized score `z`."),
    ("plotdot_disks", "(zs, coords, levels=4)",
     "PlotDot disks: list of `(radius_frac, color_z, x, y)`."),
    ("capsule_halo_path_d", "(x1, y1, x2, y2, ink_radius, grow)",
     "SVG path `d` for a capsule ink halo (bond shaft knockout)."),
    ("disk_halo_path_d", "(cx, cy, ink_radius, grow)",
     "SVG path `d` for a disk ink halo."),
    ("ruv_layout_json", "(graph_json)",
     "Lay out an RUV JSON graph; returns laid-out JSON (native gorsan)."),
    ("face_metrics", '(style="regular")',
     "`(upem, ascent, descent, line_gap, cap_height, x_height, stem_em)`."),
    ("glyph_metrics", '(ch, style="regular")',
     "`(advance, ink_xmin, ink_ymin, ink_xmax, ink_ymax)` — ink may be None via NaN sentinel…  \n"
     "Returns `(advance, Option<(xmin,ymin,xmax,ymax)>)`."),
    ("outline_run_em", '(text, style="regular")',
     "Outline plain text in font space; returns `(Shape|None, advance_em)`."),
    ("compile_text_shapes", '(text, x, y, font_size, anchor="middle", style="regular")',
     "Compile plain text to SVG-space Shape."),
    ("place_backbone", "(atoms, bonds, font_size=None, weight=None)",
     "Returns `(bond_ends, labels)` where each bond end is `(x1,y1,x2,y2)` and\n"
     "each label is `None` or\n"
     "`(text, origin_x, y, atom_x, atom_y, side, clearance, path_d, raw)`\n"
     'with `side` in `{"east","west","north","south"}`.'),
    ("split_atom_label", "(raw)",
     "Split label into `(center, traveling)` parts."),
    ("compose_atom_label", "(center, traveling, side)",
     'Compose display string for a side (`"east"` / `"west"`).'),
    ("label_ink_shape", "(raw, origin_x, y, atom_x, atom_y, side, font_size=None)",
     "Glyph ink shape for a placed chem label (halo occupancy)."),
]

CONSTANTS = [
    ("__version__", str, "0.3.0"),
    ("BOND_PX", float, 20.0),
    ("OFFSET_PX", float, 3.0),
    ("STROKE_PX", float, 20.0 * 0.042),
    ("SHADE_FRAC", float, 0.9),
    ("HAS_RUV", bool, True),
    ("HAS_GEOM", bool, True),
    ("HAS_FONT", bool, True),
]


def abort_type():
    """The binding layer's abort exception type, found by provoking an abort."""
    with pytest.raises(BaseException) as info:
        native.plotdot_rings(0.5, levels=2**64 - 1)
    return info.type


def test_module_object():
    assert native.__name__ == "morvik._native"
    assert native.__doc__ == ""
    assert native.__all__ == [name for name, _, _ in FUNCTIONS] + ["Shape"] + [
        name for name, _, _ in CONSTANTS]
    assert isinstance(native.Shape, type) and native.Shape.__name__ == "Shape"


@pytest.mark.parametrize("name,value_type,value", CONSTANTS)
def test_constants(name, value_type, value):
    assert type(getattr(native, name)) is value_type
    assert getattr(native, name) == value


def test_stroke_px_is_the_double_product_not_the_literal():
    assert native.STROKE_PX == 0.8400000000000001
    assert native.STROKE_PX != 0.84


@pytest.mark.parametrize("name,signature,body", FUNCTIONS)
def test_function_signature_and_docstring(name, signature, body):
    fn = getattr(native, name)
    assert isinstance(fn, types.BuiltinFunctionType)
    assert fn.__module__ == "morvik._native"
    assert fn.__text_signature__ == signature
    assert fn.__doc__ == body


def test_second_interpreter_cannot_import():
    interpreters = pytest.importorskip("_xxsubinterpreters")
    interp = interpreters.create()
    try:
        script = f"import sys; sys.path[:0] = {sys.path!r}; import morvik._native"
        with pytest.raises(Exception, match="ImportError"):
            interpreters.run_string(interp, script)
    finally:
        interpreters.destroy(interp)


def test_abort_exception_is_a_base_exception_carrying_the_message():
    exc_type = abort_type()
    assert issubclass(exc_type, BaseException)
    assert not issubclass(exc_type, Exception)
    assert exc_type.__bases__ == (BaseException,)
    with pytest.raises(exc_type) as info:
        native.plotdot_disks([0.5], [(0.0, 0.0)], 2**64 - 1)
    assert info.value.args == ("plot dot level count too large",)


@pytest.mark.parametrize("length,expected", [
    (4.0, 1.0), (5.9, 1.475), (6.0, 3.0), (100.0, 3.0), (-8.0, -2.0), (float("nan"), 3.0),
    (float("-inf"), float("-inf")), (6, 3.0),
])
def test_multi_bond_offset(length, expected):
    assert native.multi_bond_offset(length) == expected


@pytest.mark.parametrize("z,symbol", [(0, "*"), (1, "H"), (6, "C"), (118, "Og"), (119, "X"),
                                      (2**32 - 1, "X")])
def test_element_symbol(z, symbol):
    assert native.element_symbol(z) == symbol


@pytest.mark.parametrize("symbol,z", [
    ("C", 6), (" Na ", 11), ("cl", 17), ("CL", 17), ("CO", 27), ("Og", 118), ("*", 0),
    ("R", 0), ("r", 0), ("\u3000Fe\u00a0", 26), ("", None), ("   ", None), ("X", None),
    ("R1", None), ("Uue", None),
])
def test_atomic_number(symbol, z):
    assert native.atomic_number(symbol) == z


def test_kabsch_2d():
    assert native.kabsch_2d([], []) == (1.0, 0.0, 0.0, 0.0, 1.0)
    assert native.kabsch_2d([(1.5, -2.0)], [(4.0, 6.0)]) == (1.0, 0.0, 2.5, 8.0, 1.0)
    src = [(0, 0), (1, 0), (0, 1)]
    dst = [(0, 0), (1, 0), (0, -1)]
    assert native.kabsch_2d(src, dst) == (1.0, 0.0, 0.0, 0.0, -1.0)
    c, s, tx, ty, det = native.kabsch_2d(src, dst, allow_reflect=False)
    assert c == pytest.approx(6.1e-17, abs=1e-18) and s == 1.0 and det == 1.0
    assert (tx, ty) == pytest.approx((2 / 3, -2 / 3))
    with pytest.raises(RuntimeError, match="^src/dst length mismatch$"):
        native.kabsch_2d([(0, 0)], [])


def test_rigid_align_coords():
    other = [(1, 0.0, 0.0), (1, 5.0, 5.0), (2, 1.0, 0.0)]
    assert native.rigid_align_coords([(7, 10.0, 10.0)], other, []) == other
    assert native.rigid_align_coords([(7, 10.0, 10.0)], other, [(3, 7)]) == other
    # Only the last entry of index 1 is fitted; every entry moves with it.
    assert native.rigid_align_coords([(7, 10.0, 10.0)], other, [(1, 7)]) == [
        (1, 5.0, 5.0), (1, 10.0, 10.0), (2, 6.0, 5.0)]


def test_plotdot_rings():
    assert native.plotdot_rings(0.6) == [
        (0.5, 0.6), (0.5916079783099616, 0.5), (0.7745966692414834, 0.25)]
    assert native.plotdot_rings(-1.0, 4) == [
        (0.5, -1.0), (0.7071067811865476, -0.75), (0.8660254037844386, -0.5), (1.0, -0.25)]
    assert native.plotdot_rings(0.2) == [(0.5, 0.2)]
    assert native.plotdot_rings(0.25) == [(0.5, 0.25), (0.5, 0.25)]
    assert native.plotdot_rings(0.04) == [] and native.plotdot_rings(-0.049) == []
    assert native.plotdot_rings(0.5, levels=0) == [(1.0, 0.5)]


def test_plotdot_disks():
    assert native.plotdot_disks([0.6, 0.0, 0.9], [(3, 4), (5, 6)]) == [
        (0.7745966692414834, 0.25, 3.0, 4.0), (0.5916079783099616, 0.5, 3.0, 4.0),
        (0.5, 0.6, 3.0, 4.0)]
    disks = native.plotdot_disks([float("nan"), 0.6], [(0, 0), (1, 1)])
    assert len(disks) == 4 and sum(math.isnan(d[1]) for d in disks) == 1


DISK_HALO = ("M 2.00 0.00 L 1.73 1.00 L 1.00 1.73 L 0.00 2.00 L -1.00 1.73 L -1.73 1.00 "
             "L -2.00 0.00 L -1.73 -1.00 L -1.00 -1.73 L -0.00 -2.00 L 1.00 -1.73 L 1.73 -1.00 Z")
CAPSULE_HALO = ("M 0.00 2.00 L 10.00 2.00 L 10.00 2.00 L 11.41 1.41 L 12.00 0.00 L 11.41 -1.41 "
                "L 10.00 -2.00 L 10.00 -2.00 L 0.00 -2.00 L 0.00 -2.00 L -1.41 -1.41 "
                "L -2.00 -0.00 L -1.41 1.41 L -0.00 2.00 Z")
CIRCLE_HALO = ("M 7.00 5.00 L 6.41 6.41 L 5.00 7.00 L 3.59 6.41 L 3.00 5.00 L 3.59 3.59 "
               "L 5.00 3.00 L 6.41 3.59 Z")


def test_halo_paths():
    assert native.disk_halo_path_d(0, 0, 1, 1) == DISK_HALO
    assert native.capsule_halo_path_d(0, 0, 10, 0, 1, 1) == CAPSULE_HALO
    assert native.capsule_halo_path_d(5, 5, 5, 5, 1, 1) == CIRCLE_HALO
    for ink, grow in [(-0.1, 1.0), (1.0, 0.0)]:
        assert native.disk_halo_path_d(0, 0, ink, grow) is None
        assert native.capsule_halo_path_d(0, 0, 1, 0, ink, grow) is None
    assert native.disk_halo_path_d(0, 0, 0, 0.5) is not None
    assert native.capsule_halo_path_d(0, 0, 1, 0, 0, 0.5) is not None
