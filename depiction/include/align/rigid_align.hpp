// Aligns the coordinates of one molecule onto a template through an atom index mapping.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "align/transform.hpp"

namespace morvik::align {

// One atom position; the same index may occur more than once in a list.
struct IndexedPoint {
    std::int32_t index = 0;
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const IndexedPoint&, const IndexedPoint&) = default;
};

// Pairs one atom of the molecule being moved with one atom of the template.
struct IndexPair {
    std::int32_t other_index = 0;
    std::int32_t template_index = 0;
};

struct Alignment {
    std::vector<IndexedPoint> aligned;  // one entry per entry of `other`, same order and indices
    Transform transform;
};

// Fits `other` onto `template_coords` over the mapped pairs (reflection allowed) and moves every
// entry of `other` by the fitted transform. Pairs whose indices are missing are skipped; when no
// pair matches, `other` comes back unchanged with the identity transform.
Alignment rigid_align_coords(std::span<const IndexedPoint> template_coords,
                             std::span<const IndexedPoint> other,
                             std::span<const IndexPair> mapping);

}  // namespace morvik::align
