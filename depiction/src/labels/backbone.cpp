#include "labels/backbone.hpp"

#include <cmath>

#include "geom/geom.hpp"
#include "labels/label_side.hpp"
#include "labels/split_label.hpp"

namespace morvik::labels {

namespace {

// How far a bond end retreats from a labelled atom along unit direction (ux, uy): the support
// of the label's ink box in that direction, at least half the symbol's advance, plus a margin.
double trim_towards(const CenterInk& ink, double ux, double uy, double allowance) {
    double support = 0.0;
    if (ink.has_ink) {
        const double ex = ux >= 0.0 ? ink.x1 : ink.x0;
        const double ey = uy >= 0.0 ? ink.y1 : ink.y0;
        support = std::fmax(0.0, ex * ux + ey * uy);
    }
    return std::fmax(0.5 * ink.advance_px, support) + 1.0 + allowance;
}

}  // namespace

Backbone place_backbone(const std::vector<AtomIn>& atoms, const std::vector<BondIn>& bonds,
                        font::FaceStyle style, double font_size, double weight) {
    check_weight(weight);
    const std::size_t n = atoms.size();

    std::vector<std::vector<geom::Point>> neighbours(n);
    for (const BondIn& bond : bonds) {
        if (bond.i < n && bond.j < n) {
            neighbours[bond.i].push_back({atoms[bond.j].x, atoms[bond.j].y});
            neighbours[bond.j].push_back({atoms[bond.i].x, atoms[bond.i].y});
        }
    }

    Backbone out;
    out.labels.resize(n);
    std::vector<std::optional<CenterInk>> inks(n);
    for (std::size_t a = 0; a < n; ++a) {
        const AtomIn& atom = atoms[a];
        const std::string_view text =
            atom.label ? trim_unicode_space(*atom.label) : std::string_view{};
        if (text.empty()) {
            continue;
        }
        const LabelParts parts = split_label(text);
        const AtomLabelSide side = label_side_for(neighbours[a], parts.center, atom.x, atom.y);
        inks[a] = center_glyph_ink_rel(parts, side, style, font_size);
        out.labels[a] = place_measured_label(text, parts, *inks[a], side, style, atom.x, atom.y,
                                             font_size, weight);
    }

    const double allowance = weight_allowance(weight);
    out.bonds.reserve(bonds.size());
    for (const BondIn& bond : bonds) {
        if (bond.i >= n || bond.j >= n) {
            out.bonds.push_back({0.0, 0.0, 0.0, 0.0});
            continue;
        }
        const AtomIn& p = atoms[bond.i];
        const AtomIn& q = atoms[bond.j];
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double length = std::fmax(std::sqrt(dx * dx + dy * dy), 1e-9);
        const double ux = dx / length;
        const double uy = dy / length;
        const double trim_i = inks[bond.i] ? trim_towards(*inks[bond.i], ux, uy, allowance) : 0.0;
        // Towards atom i from atom j: the box corner chosen for direction −u.
        double trim_j = 0.0;
        if (inks[bond.j]) {
            const CenterInk& ink = *inks[bond.j];
            double support = 0.0;
            if (ink.has_ink) {
                const double ex = ux > 0.0 ? ink.x0 : ink.x1;
                const double ey = uy > 0.0 ? ink.y0 : ink.y1;
                support = std::fmax(0.0, -(ex * ux + ey * uy));
            }
            trim_j = std::fmax(0.5 * ink.advance_px, support) + 1.0 + allowance;
        }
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

}  // namespace morvik::labels
