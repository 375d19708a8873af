/*
 * Places atom labels and shortens the bonds that run into them. Each atom's neighbour positions
 * decide which side its label extends to; that side then feeds both the measured ink box of the
 * central symbol and the placed label. The ink boxes, indexed like the atoms, are what the bond
 * pass reads to pull each bond end back from its symbol, so labels have to be settled before bonds
 * are trimmed.
 */
#include "labels/backbone.hpp"

#include <cmath>

#include "geom/geom.hpp"
#include "labels/label_side.hpp"
#include "labels/split_label.hpp"

namespace morvik::labels {

namespace {

// How far a bond end retreats from a labelled atom, given the support of the symbol's ink box in
// the bond's direction: at least half the symbol's advance, plus a margin for the stroke weight.
double trim_at(const CenterInk& ink, double support, double allowance) {
    // With an advance of 10, a support of 3 and an allowance of 0.5 the trim is 5 + 1 + 0.5 = 6.5;
    // half the advance wins over narrow ink.
    return std::fmax(0.5 * ink.advance_px, support) + 1.0 + allowance;
}

// Trim at the bond's first atom, for the direction u from it to the second atom.
double trim_first(const CenterInk& ink, double ux, double uy, double allowance) {
    double support = 0.0;
    if (ink.has_ink) {
        const double ex = ux >= 0.0 ? ink.x1 : ink.x0;
        const double ey = uy >= 0.0 ? ink.y1 : ink.y0;
        // The signs of u pick the box corner farthest along u, and its dot product with u is the
        // support. The clamp covers a box lying wholly behind the atom.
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

std::vector<std::vector<geom::Point>> bond_neighbours(const std::vector<geom::Point>& positions,
                                                      const std::vector<BondIn>& bonds) {
    const std::size_t n = positions.size();
    std::vector<std::vector<geom::Point>> neighbours(n);
    for (const BondIn& bond : bonds) {
        if (bond.i < n && bond.j < n) {
            neighbours[bond.i].push_back(positions[bond.j]);
            neighbours[bond.j].push_back(positions[bond.i]);
        }
    }
    return neighbours;
}

std::vector<BondOut> trim_bonds(const std::vector<geom::Point>& positions, const std::vector<BondIn>& bonds,
                                const std::vector<std::optional<CenterInk>>& inks, double allowance) {
    const std::size_t n = positions.size();
    std::vector<BondOut> out;
    out.reserve(bonds.size());
    for (const BondIn& bond : bonds) {
        // A bond with an index out of range still yields an entry, so the output stays parallel to
        // the input bonds.
        if (bond.i >= n || bond.j >= n) {
            out.push_back({0.0, 0.0, 0.0, 0.0});
            continue;
        }
        const geom::Point p = positions[bond.i];
        const geom::Point q = positions[bond.j];
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        // The floor keeps the division finite when both atoms coincide; the direction is then
        // zero.
        const double length = std::fmax(std::sqrt(dx * dx + dy * dy), 1e-9);
        const double ux = dx / length;
        const double uy = dy / length;
        const double trim_i = inks[bond.i] ? trim_first(*inks[bond.i], ux, uy, allowance) : 0.0;
        const double trim_j = inks[bond.j] ? trim_second(*inks[bond.j], ux, uy, allowance) : 0.0;
        // Trims of 6 and 5 on a bond of length 10 would make the ends pass each other and reverse
        // the bond, so it shrinks to a point at its middle.
        if (trim_i + trim_j >= length) {
            const double mx = (p.x + q.x) * 0.5;
            const double my = (p.y + q.y) * 0.5;
            out.push_back({mx, my, mx, my});
        } else {
            out.push_back({p.x + trim_i * ux, p.y + trim_i * uy, q.x - trim_j * ux, q.y - trim_j * uy});
        }
    }
    return out;
}

Backbone place_backbone(const std::vector<AtomIn>& atoms, const std::vector<BondIn>& bonds,
                        font::FaceStyle style, double font_size, double weight) {
    check_weight(weight);
    const std::size_t n = atoms.size();
    std::vector<geom::Point> positions;
    positions.reserve(n);
    for (const AtomIn& atom : atoms) positions.push_back({atom.x, atom.y});
    const std::vector<std::vector<geom::Point>> neighbours = bond_neighbours(positions, bonds);

    Backbone out;
    out.labels.resize(n);
    std::vector<std::optional<CenterInk>> inks(n);
    for (std::size_t a = 0; a < n; ++a) {
        const AtomIn& atom = atoms[a];
        const std::string_view text =
            atom.label ? trim_unicode_space(*atom.label) : std::string_view{};
        // An atom without text keeps no ink, so its bonds run right up to its position.
        if (text.empty()) {
            continue;
        }
        const LabelParts parts = split_label(text);
        const AtomLabelSide side = label_side_for(neighbours[a], parts.center, atom.x, atom.y);
        inks[a] = center_glyph_ink_rel(parts, side, style, font_size);
        out.labels[a] = place_measured_label(text, parts, *inks[a], side, style, atom.x, atom.y,
                                             font_size, weight);
    }
    out.bonds = trim_bonds(positions, bonds, inks, weight_allowance(weight));
    return out;
}

}  // namespace morvik::labels
