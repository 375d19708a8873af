// Module functions over font metrics, glyph outlines, text shapes and atom labels.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "binder.hpp"
#include "font/chem_run.hpp"
#include "face/face_style.hpp"
#include "font/outline_run.hpp"
#include "functions.hpp"
#include "labels/backbone.hpp"
#include "labels/compose_label.hpp"
#include "labels/placed_label.hpp"
#include "labels/split_label.hpp"
#include "markup/utf8.hpp"
#include "metrics/face_metrics.hpp"
#include "metrics/glyph_metrics.hpp"
#include "shape_type.hpp"

namespace morvik::pymod {

namespace {

// Font size and molecule weight when the caller gives none.
constexpr double DEFAULT_FONT_SIZE = 9.0;
constexpr double DEFAULT_WEIGHT = 1.0;

using LabelTuple = std::tuple<std::string, double, double, double, double, std::string, double,
                              std::string, std::string>;

// Flattens a placed label into the nine-item tuple Python gets, with the side written as its name.
// Items 1 to 4 are all doubles and the last two are both strings, so a reordering within either
// group would compile and silently change what callers read.
LabelTuple label_tuple(const labels::PlacedLabel& label) {
    return {label.text,  label.origin_x,
            label.y,     label.atom_x,
            label.atom_y, std::string(labels::side_name(label.side)),
            label.clearance, label.path_d,
            label.raw};
}

// The first code point of a text; U+0000 for the empty text.
char32_t first_char(std::string_view text) {
    if (text.empty()) {
        return U'\0';
    }
    // A code point takes at most 4 bytes.
    const std::u32string chars = markup::utf8_decode(text.substr(0, text.size() < 4 ? text.size() : 4));
    // The 4-byte cut can hold several characters or end inside a later one, but only the front one
    // is used: "é€" takes 2 + 3 bytes, so the cut leaves é and two bytes of €, and é is returned.
    // The empty test is needed because front() on an empty string is undefined.
    return chars.empty() ? U'\0' : chars.front();
}

}  // namespace

PyRef face_metrics(std::string style) {
    const font::FaceMetrics& m = font::face_metrics(font::face_style_from_text(style));
    // The tuple holds copies of the seven numbers, so the result does not depend on how long the
    // metrics object lives. Their order is what Python callers unpack.
    return to_python(std::tuple{m.upem, m.ascent, m.descent, m.line_gap, m.cap_height,
                                m.x_height, m.stem_em});
}

PyRef glyph_metrics(std::string ch, std::string style) {
    const font::GlyphMetrics m =
        font::glyph_metrics(first_char(ch), font::face_style_from_text(style));
    // Stays empty for a glyph without an ink box, which makes the result (advance, None) instead
    // of (advance, (xmin, ymin, xmax, ymax)).
    std::optional<std::tuple<double, double, double, double>> ink;
    if (m.ink) {
        ink = std::tuple{m.ink->xmin, m.ink->ymin, m.ink->xmax, m.ink->ymax};
    }
    return to_python(std::tuple{m.advance, ink});
}

PyRef outline_run_em(std::string text, std::string style) {
    font::EmOutline run = font::outline_run_em(text, font::face_style_from_text(style));
    // Moving the outline out of run leaves run.advance untouched, so it can still be read below.
    // An absent outline becomes None, while the advance is returned in both cases.
    PyRef shape = run.shape ? new_shape(std::move(*run.shape)) : to_python(std::nullopt);
    return to_python(std::tuple<PyRef, double>(std::move(shape), run.advance));
}

PyRef compile_text_shapes(std::string text, double x, double y, double font_size,
                          std::string anchor, std::string style) {
    // The core takes anchor and style ahead of the three numbers, unlike the Python parameter
    // order, so the arguments are rearranged here.
    std::optional<geom::ops::Shape> shape = font::compile_text_shapes(
        text, anchor, font::face_style_from_text(style), x, y, font_size);
    return shape ? new_shape(std::move(*shape)) : to_python(std::nullopt);
}

PyRef place_backbone(std::vector<BackboneAtomArg> atoms, std::vector<BackboneBondArg> bonds,
                     std::optional<double> font_size, std::optional<double> weight) {
    std::vector<labels::AtomIn> atoms_in;
    atoms_in.reserve(atoms.size());
    // The reference is non-const so that each label can be moved out; after this loop the labels
    // in atoms must not be read again. A label given as None stays an empty optional.
    for (auto& [x, y, label] : atoms) {
        atoms_in.push_back({x, y, std::move(label)});
    }
    std::vector<labels::BondIn> bonds_in;
    bonds_in.reserve(bonds.size());
    for (const auto& [i, j] : bonds) {
        bonds_in.push_back({i, j});
    }
    // value_or replaces only a missing value: None gives size 9.0 and weight 1.0, while an
    // explicit 0.0 is passed on as 0.0. The face is fixed to regular, as Python has no style
    // parameter here.
    const labels::Backbone placed =
        labels::place_backbone(atoms_in, bonds_in, font::FaceStyle::REGULAR,
                               font_size.value_or(DEFAULT_FONT_SIZE), weight.value_or(DEFAULT_WEIGHT));

    std::vector<std::tuple<double, double, double, double>> ends;
    ends.reserve(placed.bonds.size());
    for (const labels::BondOut& b : placed.bonds) {
        ends.emplace_back(b.x1, b.y1, b.x2, b.y2);
    }
    // Empty entries are kept rather than skipped, so positions match placed.labels: an empty entry
    // followed by a label becomes [None, (...)].
    std::vector<std::optional<LabelTuple>> label_list;
    label_list.reserve(placed.labels.size());
    for (const std::optional<labels::PlacedLabel>& label : placed.labels) {
        label_list.push_back(label ? std::optional{label_tuple(*label)} : std::nullopt);
    }
    return to_python(std::tuple{ends, label_list});
}

PyRef split_atom_label(std::string raw) {
    labels::LabelParts parts = labels::split_label(raw);
    return to_python(std::tuple{std::move(parts.center), std::move(parts.traveling)});
}

PyRef compose_atom_label(std::string center, std::string traveling, std::string side) {
    // The two strings are filled by position, center first. split_atom_label returns only these
    // two to Python, so the third member has no incoming value and is set to 0.
    const labels::LabelParts parts{std::move(center), std::move(traveling), 0};
    return to_python(labels::compose_label(parts, labels::side_from_text(side)));
}

PyRef label_ink_shape(std::string raw, double origin_x, double y, double atom_x, double atom_y,
                      std::string side, std::optional<double> font_size) {
    // Rebuilds a label from the values that label_tuple exposes: items 1 to 5 of that tuple plus
    // raw, its last item. The text, clearance and path_d members are not assigned and stay as
    // PlacedLabel initialises them.
    labels::PlacedLabel placed;
    placed.raw = std::move(raw);
    placed.origin_x = origin_x;
    placed.y = y;
    placed.atom_x = atom_x;
    placed.atom_y = atom_y;
    placed.side = labels::side_from_text(side);
    // Without a font size this uses the same 9.0 and regular face as place_backbone, so the
    // defaults of the two calls agree. A missing shape is returned as None.
    std::optional<geom::ops::Shape> shape = labels::label_ink_shape(
        placed, font::FaceStyle::REGULAR, font_size.value_or(DEFAULT_FONT_SIZE));
    return shape ? new_shape(std::move(*shape)) : to_python(std::nullopt);
}

}  // namespace morvik::pymod
