// Atom labels of a molecule placed from their shown pieces, and the bonds trimmed clear of them.
#pragma once

#include <optional>
#include <vector>

#include "depict/display_label.hpp"
#include "geom/geom.hpp"
#include "labels/backbone.hpp"

namespace morvik::depict {

// Places the label of every atom that shows one, at the atom's position, on the side its bonds
// leave free, and trims each bond end by the label's ink in the bond's direction plus a margin for
// the stroke weight (font size 9, Regular face). Works like labels::place_backbone, but draws each
// label from its ShownLabel pieces instead of splitting the text again, so a charge appended to
// the symbol stays the atom's charge. A bond whose i or j is not a position in the atom list
// counts for no atom's side and is drawn as (0, 0, 0, 0). Aborts on a weight below 2/3.
labels::Backbone layout_labels(const std::vector<geom::Point>& positions,
                               const std::vector<std::optional<ShownLabel>>& shown,
                               const std::vector<labels::BondIn>& bonds, double weight);

// layout_labels without drawing the labels' outlines (every path_d empty), for a caller that draws
// them itself.
labels::Backbone layout_labels_without_outlines(const std::vector<geom::Point>& positions,
                                                const std::vector<std::optional<ShownLabel>>& shown,
                                                const std::vector<labels::BondIn>& bonds,
                                                double weight);

}  // namespace morvik::depict
