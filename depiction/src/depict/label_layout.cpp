/*
 * Turns atom positions, shown labels and bonds into placed labels and trimmed bonds. Each labelled
 * atom first gets a side from its neighbours, then a centre ink from a per-thread memo, and that
 * one ink serves both to place the label and to trim the bonds. The variant with outlines runs the
 * plain layout first and then draws each label at the origin and side already chosen.
 */
#include "depict/label_layout.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "depict/depict_constants.hpp"
#include "labels/label_side.hpp"
#include "labels/placed_label.hpp"

namespace morvik::depict {

using labels::CenterInk;

namespace {

// The centre inks this thread has measured. An ink depends only on the centre text and on how
// it is measured (with the charge and travelling group beside it, or bare and anchored on the
// east or west), and the same few labels come back in molecule after molecule.
constexpr std::size_t CENTER_INK_MEMO_ENTRIES = 4096;
thread_local std::unordered_map<std::string, CenterInk> center_ink_memo;

// Style and font size are not part of the key, so this works only while every call measures with
// the same two values.
CenterInk measured_center_ink(const labels::LabelParts& parts, labels::AtomLabelSide side) {
    const bool bare = parts.traveling.empty() && parts.charge == 0;
    std::string key;
    key.reserve(parts.center.size() + 1);
    // A bare "O" is keyed "wO" on the west and "eO" on any other side; with a charge or travelling
    // group it is "gO" whatever the side.
    key += !bare ? 'g' : side == labels::AtomLabelSide::WEST ? 'w' : 'e';
    key += parts.center;
    if (const auto it = center_ink_memo.find(key); it != center_ink_memo.end()) {
        return it->second;
    }
    const CenterInk ink = labels::center_glyph_ink_rel(parts, side, LABEL_STYLE, LABEL_FONT_SIZE);
    // Clearing at the limit bounds the memory of each thread; a dropped ink is simply measured
    // again.
    if (center_ink_memo.size() >= CENTER_INK_MEMO_ENTRIES) {
        center_ink_memo.clear();
    }
    center_ink_memo.emplace(std::move(key), ink);
    return ink;
}

}  // namespace

labels::Backbone layout_labels(const std::vector<geom::Point>& positions,
                               const std::vector<std::optional<ShownLabel>>& shown,
                               const std::vector<labels::BondIn>& bonds, double weight) {
    labels::Backbone out = layout_labels_without_outlines(positions, shown, bonds, weight);
    for (std::size_t a = 0; a < out.labels.size(); ++a) {
        if (!out.labels[a]) {
            continue;
        }
        labels::PlacedLabel& label = *out.labels[a];
        // A label exists only where shown[a] was present, so the index and the dereference hold
        // here.
        const std::optional<geom::ops::Shape> outline =
            labels::outline_placed(shown[a]->parts, label.side, LABEL_STYLE, label.origin_x,
                                   label.y, label.atom_x, LABEL_FONT_SIZE);
        if (outline) {
            label.path_d = outline->to_svg_d();
        }
    }
    return out;
}

labels::Backbone layout_labels_without_outlines(const std::vector<geom::Point>& positions,
                                                const std::vector<std::optional<ShownLabel>>& shown,
                                                const std::vector<labels::BondIn>& bonds,
                                                double weight) {
    labels::check_weight(weight);
    const std::size_t n = positions.size();

    const std::vector<std::vector<geom::Point>> neighbours = labels::bond_neighbours(positions, bonds);

    labels::Backbone out;
    out.labels.resize(n);
    std::vector<std::optional<CenterInk>> inks(n);
    // A shown list shorter than the positions leaves the remaining atoms unlabelled, with empty
    // inks.
    for (std::size_t a = 0; a < n && a < shown.size(); ++a) {
        if (!shown[a]) {
            continue;
        }
        const ShownLabel& label = *shown[a];
        const geom::Point p = positions[a];
        const labels::AtomLabelSide side =
            labels::label_side_for(neighbours[a], label.parts.center, p.x, p.y);
        inks[a] = measured_center_ink(label.parts, side);
        out.labels[a] = labels::place_measured_label_without_outline(
            label.text, label.parts, *inks[a], side, LABEL_STYLE, p.x, p.y, LABEL_FONT_SIZE,
            weight);
    }

    // Trimming waits until the loop is done because a bond needs the inks of both its ends.
    out.bonds = labels::trim_bonds(positions, bonds, inks, labels::weight_allowance(weight));
    return out;
}

}  // namespace morvik::depict
