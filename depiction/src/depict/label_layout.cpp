#include "depict/label_layout.hpp"

#include <cmath>
#include <cstddef>

#include "depict/depict_constants.hpp"
#include "labels/label_side.hpp"
#include "labels/placed_label.hpp"

namespace morvik::depict {

namespace {

using labels::CenterInk;

// How far a bond end retreats from a labelled atom, given the support of the symbol's ink box in
// the bond's direction: at least half the symbol's advance, plus a margin for the stroke weight.
double trim_at(const CenterInk& ink, double support, double allowance) {
    return std::fmax(0.5 * ink.advance_px, support) + 1.0 + allowance;
}

// Trim at the bond's first atom, for the direction u from it to the second atom.
double trim_first(const CenterInk& ink, double ux, double uy, double allowance) {
    double support = 0.0;
    if (ink.has_ink) {
        const double ex = ux >= 0.0 ? ink.x1 : ink.x0;
        const double ey = uy >= 0.0 ? ink.y1 : ink.y0;
        support = std::fmax(0.0, ex * ux + ey * uy);
    }
    return trim_at(ink, support, allowance);
}

// Trim at the bond's second atom, towards the first one (direction -u).
double trim_second(const CenterInk& ink, double ux, double uy, double allowance) {
    double support = 0.0;
    if (ink.has_ink) {
        const double ex = ux > 0.0 ? ink.x0 : ink.x1;
        const double ey = uy > 0.0 ? ink.y0 : ink.y1;
        support = std::fmax(0.0, -(ex * ux + ey * uy));
    }
    return trim_at(ink, support, allowance);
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

    std::vector<std::vector<geom::Point>> neighbours(n);
    for (const labels::BondIn& bond : bonds) {
        if (bond.i < n && bond.j < n) {
            neighbours[bond.i].push_back(positions[bond.j]);
            neighbours[bond.j].push_back(positions[bond.i]);
        }
    }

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

    const double allowance = labels::weight_allowance(weight);
    out.bonds.reserve(bonds.size());
    for (const labels::BondIn& bond : bonds) {
        if (bond.i >= n || bond.j >= n) {
            out.bonds.push_back({0.0, 0.0, 0.0, 0.0});
            continue;
        }
        const geom::Point p = positions[bond.i];
        const geom::Point q = positions[bond.j];
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double length = std::fmax(std::sqrt(dx * dx + dy * dy), 1e-9);
        const double ux = dx / length;
        const double uy = dy / length;
        const double trim_i = inks[bond.i] ? trim_first(*inks[bond.i], ux, uy, allowance) : 0.0;
        const double trim_j = inks[bond.j] ? trim_second(*inks[bond.j], ux, uy, allowance) : 0.0;
        if (trim_i + trim_j >= length) {
            const double mx = (p.x + q.x) * 0.5;
            const double my = (p.y + q.y) * 0.5;
            out.bonds.push_back({mx, my, mx, my});
        } else {
            out.bonds.push_back(
                {p.x + trim_i * ux, p.y + trim_i * uy, q.x - trim_j * ux, q.y - trim_j * uy});
        }
    }
    return out;
}

}  // namespace morvik::depict
