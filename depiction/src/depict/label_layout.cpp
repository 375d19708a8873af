#include "depict/label_layout.hpp"

#include <cmath>
#include <cstddef>

#include "depict/depict_constants.hpp"
#include "labels/label_side.hpp"
#include "labels/placed_label.hpp"

namespace morvik::depict {

using labels::CenterInk;

labels::Backbone layout_labels(const std::vector<geom::Point>& positions,
                               const std::vector<std::optional<ShownLabel>>& shown,
                               const std::vector<labels::BondIn>& bonds, double weight) {
    labels::Backbone out = layout_labels_without_outlines(positions, shown, bonds, weight);
    for (std::size_t a = 0; a < out.labels.size(); ++a) {
        if (!out.labels[a]) {
            continue;
        }
        labels::PlacedLabel& label = *out.labels[a];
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
    for (std::size_t a = 0; a < n && a < shown.size(); ++a) {
        if (!shown[a]) {
            continue;
        }
        const ShownLabel& label = *shown[a];
        const geom::Point p = positions[a];
        const labels::AtomLabelSide side =
            labels::label_side_for(neighbours[a], label.parts.center, p.x, p.y);
        inks[a] = labels::center_glyph_ink_rel(label.parts, side, LABEL_STYLE, LABEL_FONT_SIZE);
        out.labels[a] = labels::place_measured_label_without_outline(
            label.text, label.parts, *inks[a], side, LABEL_STYLE, p.x, p.y, LABEL_FONT_SIZE,
            weight);
    }

    out.bonds = labels::trim_bonds(positions, bonds, inks, labels::weight_allowance(weight));
    return out;
}

}  // namespace morvik::depict
