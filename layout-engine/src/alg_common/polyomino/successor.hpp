// The walks over candidate centre offsets with which packing looks for a free place: four walks
// outward from (0, 0) and their variants restricted to the half-planes that a polyomino's
// extensions allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "alg_common/polyomino/polyomino.hpp"

namespace morvik::alg_common::polyomino {

enum class SuccessorKind : std::uint8_t {
    SQUARE_SPIRAL = 0,          // square rings as one spiral
    RING_LINES = 1,             // square rings, line by line
    DIAMOND = 2,                // rings of equal Manhattan distance
    ROTATING = 3,               // square rings in groups of four quarter turns
    HALF_PLANE_RING_LINES = 4,  // the restricted variants skip offsets the extensions forbid
    HALF_PLANE_DIAMOND = 5,
    HALF_PLANE_ROTATING = 6,
    RING_LINES_OR_DIAMOND = 7,  // restricted DIAMOND with extensions, RING_LINES without
    ROTATING_OR_DIAMOND = 8,    // restricted DIAMOND with extensions, ROTATING without
};

// The walk state of one packing run. Offsets grow x to the right and y downwards.
struct Successor {
    SuccessorKind kind;
    // The place in the packing order whose half-plane flags are set.
    std::optional<std::size_t> cached_place;
    bool x_nonnegative_allowed = true;
    bool y_nonnegative_allowed = true;
    bool x_negative_allowed = true;
    bool y_negative_allowed = true;

    explicit Successor(SuccessorKind walk) : kind(walk) {}

    // The candidate after `offset` for the polyomino at `place` of the packing order.
    CellPosition apply(CellPosition offset, const Polyomino& polyomino, std::size_t place);
};

}  // namespace morvik::alg_common::polyomino
