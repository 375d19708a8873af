"""The module object, its constants, docstrings, and the functions built on the depiction core."""

import ast
import json
import math
import pathlib
import sys
import tomllib
import types

import pytest

import morvik._native as native

ROOT = pathlib.Path(__file__).resolve().parents[1]

# The stub is the module's Python-side description; it must agree with the functions the built
# module takes from its table (names, order, parameters, defaults, docstrings).
STUB = ast.parse((ROOT / "python" / "morvik" / "_native.pyi").read_text(encoding="utf-8"))
STUB_FUNCTIONS = [node for node in STUB.body if isinstance(node, ast.FunctionDef)]
STUB_CONSTANTS = [(node.target.id, ast.unparse(node.annotation.slice)) for node in STUB.body
                  if isinstance(node, ast.AnnAssign) and isinstance(node.annotation, ast.Subscript)
                  and ast.unparse(node.annotation.value) == "Final"]
STUB_SHAPE = next(node for node in STUB.body if isinstance(node, ast.ClassDef) and node.name == "Shape")

CONSTANTS = [
    ("BOND_PX", 20.0),
    ("OFFSET_PX", 3.0),
    ("STROKE_PX", 20.0 * 0.042),
    ("SHADE_FRAC", 0.9),
    ("HAS_RUV", True),
    ("HAS_GEOM", True),
    ("HAS_FONT", True),
]


def text_signature(args):
    """The text signature the interpreter shows for a stub's parameter list."""
    names = [a.arg for a in args.args]
    defaults = [None] * (len(names) - len(args.defaults)) + list(args.defaults)
    parts = []
    for name, default in zip(names, defaults):
        if name == "self":
            parts.append("$self")
        elif default is None:
            parts.append(name)
        else:
            value = ast.literal_eval(default)
            text = json.dumps(value) if isinstance(value, str) else repr(value)
            parts.append(f"{name}={text}")
    return "(" + ", ".join(parts) + ")"


def decorators(node):
    return [ast.unparse(d) for d in node.decorator_list]


def abort_type():
    """The binding layer's abort exception type, found by provoking an abort."""
    with pytest.raises(BaseException) as info:
        native.plotdot_rings(0.5, levels=2**64 - 1)
    return info.type


def test_module_object():
    assert native.__name__ == "morvik._native"
    assert native.__doc__ == ""
    assert native.__all__ == [node.name for node in STUB_FUNCTIONS] + ["Shape"] + [
        name for name, _ in STUB_CONSTANTS]
    assert isinstance(native.Shape, type) and native.Shape.__name__ == "Shape"


def test_version_is_the_package_version():
    with open(ROOT / "pyproject.toml", "rb") as f:
        assert native.__version__ == tomllib.load(f)["project"]["version"]


@pytest.mark.parametrize("name,value_type", STUB_CONSTANTS)
def test_constant_types_agree_with_stub(name, value_type):
    assert type(getattr(native, name)).__name__ == value_type


@pytest.mark.parametrize("name,value", CONSTANTS)
def test_constants(name, value):
    assert getattr(native, name) == value


def test_stroke_px_is_the_double_product_not_the_literal():
    assert native.STROKE_PX == 0.8400000000000001
    assert native.STROKE_PX != 0.84


@pytest.mark.parametrize("node", STUB_FUNCTIONS, ids=lambda node: node.name)
def test_function_agrees_with_stub(node):
    fn = getattr(native, node.name)
    assert isinstance(fn, types.BuiltinFunctionType)
    assert fn.__module__ == "morvik._native"
    assert fn.__text_signature__ == text_signature(node.args)
    assert fn.__doc__ == ast.get_docstring(node)


def test_shape_members_agree_with_stub():
    stub_names = [node.name for node in STUB_SHAPE.body
                  if isinstance(node, ast.FunctionDef) and not node.name.startswith("_")]
    assert sorted(stub_names) == sorted(name for name in vars(native.Shape) if not name.startswith("_"))
    assert native.Shape.__doc__ == ast.get_docstring(STUB_SHAPE)


@pytest.mark.parametrize("node", [node for node in STUB_SHAPE.body if isinstance(node, ast.FunctionDef)
                                  and not node.name.startswith("_")], ids=lambda node: node.name)
def test_shape_member_agrees_with_stub(node):
    member = native.Shape.__dict__[node.name]
    if "property" in decorators(node):
        assert member.__doc__ == ""
        return
    assert isinstance(member, staticmethod) == ("staticmethod" in decorators(node))
    fn = getattr(native.Shape, node.name)
    assert fn.__text_signature__ == text_signature(node.args)
    assert fn.__doc__ == ast.get_docstring(node)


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
