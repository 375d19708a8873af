"""Argument binding and conversion: exact exception types and texts, one table over all kinds."""

import re

import pytest

import morvik._native as n

OK = object()  # marks a row whose call succeeds; `expected` is then the result


class Index:
    """An object the interpreter accepts as an integer index (and so as a float)."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Text(str):
    pass


class Pair(tuple):
    pass


# Stands for NumPy's boolean scalar, which is accepted through its __bool__.
FakeNumpyBool = type("bool_", (), {"__module__": "numpy", "__bool__": lambda self: False})

IDENTITY = (1.0, 0.0, 0.0, 0.0, 1.0)
INTERPRETER = None  # the interpreter's own text: only the "argument '...': " prefix is checked

CASES = [
    # --- binding: surplus positional, unexpected keyword, multiple values, missing required
    (lambda: n.multi_bond_offset(1.0, 2.0), TypeError,
     "multi_bond_offset() takes 1 positional arguments but 2 were given"),
    (lambda: n.kabsch_2d([(0, 0)], [(0, 0)], True, 1), TypeError,
     "kabsch_2d() takes from 2 to 3 positional arguments but 4 were given"),
    (lambda: n.multi_bond_offset(x=1), TypeError,
     "multi_bond_offset() got an unexpected keyword argument 'x'"),
    (lambda: n.multi_bond_offset(1.0, length=2.0), TypeError,
     "multi_bond_offset() got multiple values for argument 'length'"),
    (lambda: n.element_symbol(), TypeError,
     "element_symbol() missing 1 required positional argument: 'z'"),
    (lambda: n.kabsch_2d(), TypeError,
     "kabsch_2d() missing 2 required positional arguments: 'src' and 'dst'"),
    (lambda: n.capsule_halo_path_d(1, 2, 3), TypeError,
     "capsule_halo_path_d() missing 3 required positional arguments: "
     "'y2', 'ink_radius', and 'grow'"),
    # the order of the tests
    (lambda: n.multi_bond_offset(1, 2, x=3), TypeError,
     "multi_bond_offset() takes 1 positional arguments but 2 were given"),
    (lambda: n.multi_bond_offset(1, length=2, x=3), TypeError,
     "multi_bond_offset() got multiple values for argument 'length'"),
    (lambda: n.multi_bond_offset(1, x=3, length=2), TypeError,
     "multi_bond_offset() got an unexpected keyword argument 'x'"),
    (lambda: n.kabsch_2d(x=1), TypeError, "kabsch_2d() got an unexpected keyword argument 'x'"),
    # keywords bind by name
    (lambda: n.kabsch_2d(dst=[(1, 1)], src=[(0, 0)]), OK, (1.0, 0.0, 1.0, 1.0, 1.0)),
    # --- float
    (lambda: n.multi_bond_offset(Index(4)), OK, 1.0),
    (lambda: n.multi_bond_offset(True), OK, 0.25),
    (lambda: n.multi_bond_offset("4"), TypeError, ("length", INTERPRETER)),
    (lambda: n.multi_bond_offset(None), TypeError, ("length", INTERPRETER)),
    (lambda: n.multi_bond_offset(10**400), OverflowError, INTERPRETER),
    # --- int32 (indices of rigid_align_coords)
    (lambda: n.rigid_align_coords([(2**31 - 1, 0.0, 0.0)], [(-2**31, 1.0, 2.0)], []), OK,
     [(-2**31, 1.0, 2.0)]),
    (lambda: n.rigid_align_coords([(2**31, 0.0, 0.0)], [], []), OverflowError,
     "out of range integral type conversion attempted"),
    (lambda: n.rigid_align_coords([], [], [(0, -2**31 - 1)]), OverflowError,
     "out of range integral type conversion attempted"),
    (lambda: n.rigid_align_coords([(2**64, 0.0, 0.0)], [], []), OverflowError, INTERPRETER),
    (lambda: n.rigid_align_coords([(1.0, 0.0, 0.0)], [], []), TypeError,
     ("template", INTERPRETER)),
    # --- uint32
    (lambda: n.element_symbol(Index(6)), OK, "C"),
    (lambda: n.element_symbol(-1), OverflowError,
     "out of range integral type conversion attempted"),
    (lambda: n.element_symbol(2**32), OverflowError,
     "out of range integral type conversion attempted"),
    (lambda: n.element_symbol(1.0), TypeError, ("z", INTERPRETER)),
    # --- size
    (lambda: n.plotdot_rings(0.5, levels=Index(1)), OK, [(1.0, 0.5)]),
    (lambda: n.plotdot_rings(0.5, levels=-1), OverflowError, INTERPRETER),
    (lambda: n.plotdot_rings(0.5, levels=2**64), OverflowError, INTERPRETER),
    (lambda: n.plotdot_rings(0.5, levels=4.0), TypeError, ("levels", INTERPRETER)),
    (lambda: n.plotdot_rings(0.5, None), TypeError, ("levels", INTERPRETER)),
    # --- bool
    (lambda: n.kabsch_2d([], [], FakeNumpyBool()), OK, IDENTITY),
    (lambda: n.kabsch_2d([], [], allow_reflect=1), TypeError,
     "argument 'allow_reflect': 'int' object cannot be converted to 'bool'"),
    (lambda: n.kabsch_2d([], [], allow_reflect=None), TypeError,
     "argument 'allow_reflect': 'NoneType' object cannot be converted to 'bool'"),
    # --- str
    (lambda: n.atomic_number(Text("Fe")), OK, 26),
    (lambda: n.atomic_number(6), TypeError,
     "argument 'symbol': 'int' object cannot be converted to 'str'"),
    (lambda: n.atomic_number(b"C"), TypeError,
     "argument 'symbol': 'bytes' object cannot be converted to 'str'"),
    (lambda: n.atomic_number("\udc80"), UnicodeEncodeError, INTERPRETER),
    (lambda: n.face_metrics(None), TypeError,
     "argument 'style': 'NoneType' object cannot be converted to 'str'"),
    # --- optional float
    (lambda: n.place_backbone([], [], "9"), TypeError, ("font_size", INTERPRETER)),
    # --- list
    (lambda: n.kabsch_2d(((0, 0),), range(0)), RuntimeError, "src/dst length mismatch"),
    (lambda: n.plotdot_disks(range(1, 2), [(2, 3)], 1), OK, [(1.0, 1.0, 2.0, 3.0)]),
    (lambda: n.kabsch_2d("ab", "ab"), TypeError,
     "argument 'src': 'str' object cannot be converted to 'Sequence'"),
    (lambda: n.kabsch_2d({(0, 0)}, []), TypeError,
     "argument 'src': 'set' object cannot be converted to 'Sequence'"),
    (lambda: n.kabsch_2d({(0, 0): 1}, []), TypeError,
     "argument 'src': 'dict' object cannot be converted to 'Sequence'"),
    (lambda: n.kabsch_2d(iter([(0, 0)]), []), TypeError,
     "argument 'src': 'list_iterator' object cannot be converted to 'Sequence'"),
    (lambda: n.kabsch_2d(None, []), TypeError,
     "argument 'src': 'NoneType' object cannot be converted to 'Sequence'"),
    (lambda: n.plotdot_disks([0.5, "x"], []), TypeError, ("zs", INTERPRETER)),
    # --- pair and triple
    (lambda: n.kabsch_2d([Pair((0, 0))], [(1, 1)]), OK, (1.0, 0.0, 1.0, 1.0, 1.0)),
    (lambda: n.kabsch_2d([[0, 0]], [[0, 0]]), TypeError,
     "argument 'src': 'list' object cannot be converted to 'tuple'"),
    (lambda: n.kabsch_2d([(0, 0, 0)], [(0, 0)]), ValueError,
     "expected tuple of length 2, but got tuple of length 3"),
    (lambda: n.rigid_align_coords([(1, 0.0)], [], []), ValueError,
     "expected tuple of length 3, but got tuple of length 2"),
    (lambda: n.rigid_align_coords([], [], [(1, "a")]), TypeError, ("mapping", INTERPRETER)),
    # --- str or None inside a triple, size pair
    (lambda: n.place_backbone([(0.0, 0.0, 5)], []), TypeError,
     "argument 'atoms': 'int' object cannot be converted to 'str'"),
    (lambda: n.place_backbone([], [(0, -1)]), OverflowError, INTERPRETER),
    # --- the first failing conversion ends the call; later arguments are not converted
    (lambda: n.kabsch_2d("ab", 5, None), TypeError,
     "argument 'src': 'str' object cannot be converted to 'Sequence'"),
]


@pytest.mark.parametrize("call,expected_type,expected", CASES)
def test_argument_kinds_and_binding_errors(call, expected_type, expected):
    if expected_type is OK:
        assert call() == expected
        return
    with pytest.raises(BaseException) as info:
        call()
    exc = info.value
    assert type(exc) is expected_type
    if isinstance(expected, tuple):  # rewritten TypeError with the interpreter's own text
        param, _ = expected
        assert str(exc).startswith(f"argument '{param}': ")
    elif expected is not INTERPRETER:
        assert str(exc) == expected
    if expected_type is TypeError and str(exc).startswith("argument '"):
        # the conversion's own TypeError is kept as the cause, and its text is repeated
        assert type(exc.__cause__) is TypeError
        assert str(exc) == re.sub(r"^(argument '[a-z_]+': ).*$", r"\g<1>", str(exc)) + str(
            exc.__cause__)
    else:
        assert exc.__cause__ is None
