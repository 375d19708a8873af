"""Font metrics, glyph outlines, text shapes and atom labels through the module functions."""

import math

import pytest

import morvik._native as n

REGULAR_METRICS = (2048.0, 1854.0, -434.0, 67.0, 1409.0, 1082.0, 0.09326171875)


def abort_message(call):
    """Runs call, which must end in the abort exception (a BaseException, not an Exception)."""
    with pytest.raises(BaseException) as info:
        call()
    assert not isinstance(info.value, Exception)
    return info.value.args[0]


@pytest.mark.parametrize("style", [None, "regular", "Bold", "BOLD", "", "heavy"])
def test_face_metrics_unknown_styles_measure_regular(style):
    result = n.face_metrics() if style is None else n.face_metrics(style)
    assert result == REGULAR_METRICS


@pytest.mark.parametrize("style", ["regular", "bold", "italic", "bold_italic"])
def test_face_metrics_vertical_metrics_shared_by_all_faces(style):
    upem, ascent, descent, line_gap, cap, x_height, stem = n.face_metrics(style=style)
    assert (upem, ascent, descent, line_gap, cap, x_height) == REGULAR_METRICS[:6]
    assert 0.09 < stem < 0.15


def test_face_metrics_bold_stem():
    assert n.face_metrics("bold")[6] == 295 / 2048


def test_face_metrics_refuses_none():
    with pytest.raises(TypeError):
        n.face_metrics(None)


@pytest.mark.parametrize(
    "ch, expected",
    [
        ("H", (1479.0, (168.0, 0.0, 1312.0, 1409.0))),
        (" ", (569.0, None)),
        ("", (1024.0, None)),  # U+0000 has no glyph: half an em
        ("\u2217", (1024.0, None)),
    ],
)
def test_glyph_metrics(ch, expected):
    assert n.glyph_metrics(ch) == expected


def test_glyph_metrics_measures_the_first_character_only():
    assert n.glyph_metrics("AB") == n.glyph_metrics("A")
    assert n.glyph_metrics("\u00c5x", "bold") == n.glyph_metrics("\u00c5", style="bold")


def test_outline_run_em():
    assert n.outline_run_em("") == (None, 0.0)
    assert n.outline_run_em(" ") == (None, 569.0)
    shape, advance = n.outline_run_em("HH")
    assert advance == 2958.0
    assert shape.bounds == (168.0, 0.0, 1479.0 + 1312.0, 1409.0)
    assert len(shape.polygons()) == 2


def test_compile_text_shapes_without_ink_is_none():
    assert n.compile_text_shapes("", 0.0, 0.0, 10.0) is None
    assert n.compile_text_shapes(" ", 0.0, 0.0, 10.0) is None


@pytest.mark.parametrize("anchor, shift", [("start", 0.0), ("left", 0.0), ("end", -1.0),
                                           ("middle", -0.5), ("MIDDLE", -0.5), ("", -0.5)])
def test_compile_text_shapes_anchors(anchor, shift):
    width = 2 * 1479.0 * 12.0 / 2048.0
    start = n.compile_text_shapes("HH", 50.0, 20.0, 12.0, anchor="start").bounds
    placed = n.compile_text_shapes("HH", 50.0, 20.0, 12.0, anchor).bounds
    assert placed[0] == pytest.approx(start[0] + shift * width, abs=1e-6)
    assert placed[3] == pytest.approx(20.0)  # baseline at y, glyphs above it (y down)


def test_compile_text_shapes_reads_no_markup():
    plain = n.compile_text_shapes("H_2", 0, 0, 10, "start", "bold")
    assert plain.bounds[2] > n.compile_text_shapes("H", 0, 0, 10, "start", "bold").bounds[2] + 5


FLUORINE = ("F", 4.168704296875, -2.748779296875, 3.095947265625)


def test_place_backbone_fluorine_example():
    ends, labels = n.place_backbone([(0.0, 0.0, "F"), (30.0, 0.0, None)], [(0, 1)])
    text, trim, origin_x, y = FLUORINE
    assert ends == [(trim, 0.0, 30.0, 0.0)]
    assert labels[1] is None
    label = labels[0]
    assert len(label) == 9
    assert label[:7] == (text, origin_x, y, 0.0, 0.0, "west", trim)
    assert label[7].startswith("M ") and label[7].endswith(" Z")
    assert label[8] == "F"


def test_place_backbone_defaults():
    atoms = [(0, 0, "OH"), (20, 5, None), (40, 0, "NH3+")]
    bonds = [(0, 1), (1, 2), (2, 7)]
    default = n.place_backbone(atoms, bonds)
    assert n.place_backbone(atoms, bonds, None, None) == default
    assert n.place_backbone(atoms, bonds, font_size=9.0, weight=1.0) == default
    assert default[0][2] == (0.0, 0.0, 0.0, 0.0)
    assert default[1][0][0] == "HO"  # bond to the east: hydrogen written first
    assert default[1][2][0] == "NH\u2083\u207a"
    assert default[1][2][5] == "east"


def test_place_backbone_argument_errors():
    with pytest.raises(OverflowError):
        n.place_backbone([(0, 0, "O")], [(-1, 0)])
    with pytest.raises(TypeError):
        n.place_backbone([(0, 0, 5)], [])
    with pytest.raises(ValueError):
        n.place_backbone([(0, 0)], [])


@pytest.mark.parametrize(
    "weight, shown",
    [(0.5, "0.5"), (math.nan, "NaN"), (math.inf, "inf"), (-math.inf, "-inf"), (-3.0, "-3")],
)
def test_place_backbone_weight_check_aborts(weight, shown):
    message = abort_message(lambda: n.place_backbone([(0, 0, "O")], [], weight=weight))
    assert message == "mol weight must be finite and >= 0.6666666666666666, got " + shown


def test_place_backbone_lowest_weight_is_accepted():
    ends, labels = n.place_backbone([(0, 0, "O")], [], weight=0.6666666666656667)
    assert ends == [] and labels[0][0] == "O"


@pytest.mark.parametrize(
    "raw, expected",
    [
        ("OH", ("O", "H")),
        ("NH2", ("N", "H2")),
        ("NH4+", ("N", "H4")),
        ("OH\u2212", ("O", "H")),
        ("Fe3+", ("Fe", "")),
        ("Fe+2", ("Fe+2", "")),
        ("CH3COO-", ("CH3COO", "")),
        ("2-", ("", "")),
        ("$NH_4^+$", ("$NH_4^+$", "")),
        ("  NH2 ", ("N", "H2")),
        ("\u3000 ", ("", "")),
    ],
)
def test_split_atom_label(raw, expected):
    assert n.split_atom_label(raw) == expected


@pytest.mark.parametrize(
    "side, expected",
    [("west", "H\u2083N"), ("WEST", "H\u2083N"), ("West", "H\u2083N"), ("east", "NH\u2083"),
     ("East", "NH\u2083"), ("", "NH\u2083"), ("up", "NH\u2083"), (" west", "NH\u2083"),
     ("north", "NH\u2083"), ("SOUTH", "NH\u2083")],
)
def test_compose_atom_label(side, expected):
    assert n.compose_atom_label("N", "H3", side) == expected


def test_label_ink_shape_redraws_the_placed_label():
    atoms = [(0, 0, "NH3+"), (-15, 25, "OH"), (15, 25, None), (0, 40, "Cl-"), (30, 0, "F")]
    bonds = [(0, 1), (0, 2), (3, 1), (3, 2), (0, 4)]
    _, labels = n.place_backbone(atoms, bonds)
    for label in labels:
        if label is None:
            continue
        text, origin_x, y, atom_x, atom_y, side, _, path_d, raw = label
        shape = n.label_ink_shape(raw, origin_x, y, atom_x, atom_y, side)
        assert shape.to_svg_d() == path_d
        assert n.label_ink_shape(raw, origin_x, y, atom_x, atom_y, side, font_size=None) \
            .to_svg_d() == path_d


def test_label_ink_shape_without_ink_is_none():
    assert n.label_ink_shape("   ", 0, 0, 0, 0, "east") is None
    assert n.label_ink_shape("\\ast", 0, 0, 0, 0, "east", 9.0) is None


MARKUP_DEPTH_LIMIT = 64


def nested_bold(depth):
    return "\\textbf{" * depth + "x" + "}" * depth


@pytest.mark.parametrize("depth", [MARKUP_DEPTH_LIMIT, MARKUP_DEPTH_LIMIT + 1, 100_000])
def test_markup_groups_past_the_depth_limit_read_literally(depth):
    # The label's markup is read as for placing it; groups up to 64 deep open, the rest of the
    # innermost open group is kept as written.
    literal = depth - MARKUP_DEPTH_LIMIT
    assert n.compose_atom_label(nested_bold(depth), "", "east") == nested_bold(literal)
    assert n.split_atom_label(nested_bold(depth)) == (nested_bold(depth), "")


def test_nested_commands_are_outlined_and_placed():
    nested = nested_bold(300)
    ends, labels = n.place_backbone([(0.0, 0.0, nested), (20.0, 0.0, None)], [(0, 1)])
    assert len(ends) == 1
    assert labels[0][0] == nested_bold(300 - MARKUP_DEPTH_LIMIT)
    assert labels[0][7].startswith("M ")
    shape = n.compile_text_shapes("\\sub{" * 300, 0.0, 0.0, 9.0, "start")
    left, _, right, _ = shape.bounds
    assert 0.0 <= left < right


LONE_SURROGATE_CALLS = [
    lambda text: n.compile_text_shapes(text, 0.0, 0.0, 9.0),
    lambda text: n.place_backbone([(0.0, 0.0, text)], []),
    lambda text: n.split_atom_label(text),
    lambda text: n.compose_atom_label("N", text, "east"),
    lambda text: n.label_ink_shape(text, 0.0, 0.0, 0.0, 0.0, "east"),
    lambda text: n.outline_run_em(text),
]


@pytest.mark.parametrize("call", LONE_SURROGATE_CALLS)
@pytest.mark.parametrize("text", ["\ud800", "N\udfffH"])
def test_lone_surrogates_raise_unicode_encode_error(call, text):
    with pytest.raises(UnicodeEncodeError):
        call(text)
