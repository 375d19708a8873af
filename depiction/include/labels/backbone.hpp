// Labels and bond ends of a whole molecule: every label placed, every bond trimmed clear of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "face/face_style.hpp"
#include "geom/geom.hpp"
#include "labels/placed_label.hpp"

namespace morvik::labels {

struct AtomIn {
    double x = 0.0;
    double y = 0.0;
    std::optional<std::string> label;
};

// Positions of the bond's atoms in the atom list.
struct BondIn {
    std::size_t i = 0;
    std::size_t j = 0;
};

// The drawn part of a bond; (x1, y1) lies on the side of atom i.
struct BondOut {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    friend bool operator==(const BondOut&, const BondOut&) = default;
};

struct Backbone {
    std::vector<BondOut> bonds;                      // one per bond, in input order
    std::vector<std::optional<PlacedLabel>> labels;  // one per atom, in input order
};

// For each atom, the positions of the atoms its bonds lead to, in bond order; bonds naming an atom
// outside the list are passed over.
std::vector<std::vector<geom::Point>> bond_neighbours(const std::vector<geom::Point>& positions,
                                                      const std::vector<BondIn>& bonds);

// The drawn part of each bond: each end whose atom has ink (`inks`, one per atom) retreats by the
// support of the ink box in the bond's direction, at least half the symbol's advance, plus 1 and
// `allowance`. Bonds whose ends would cross shrink to their midpoint; a bond that names an atom
// outside the list is (0, 0, 0, 0).
std::vector<BondOut> trim_bonds(const std::vector<geom::Point>& positions, const std::vector<BondIn>& bonds,
                                const std::vector<std::optional<CenterInk>>& inks, double allowance);

// Places every non-blank label on the side its bonds leave free and trims each bond end by the
// label's ink in the bond's direction plus a margin for the stroke weight. A bond that names an
// atom outside the list is drawn as (0, 0, 0, 0). Aborts on a weight that is not finite or lies
// below 2/3.
Backbone place_backbone(const std::vector<AtomIn>& atoms, const std::vector<BondIn>& bonds,
                        font::FaceStyle style, double font_size, double weight);

}  // namespace morvik::labels
