/*
 * Steps from one centre offset to the next along walks that spread outwards from (0, 0). Each walk
 * computes the next offset from the current one alone, so it can resume anywhere. The half-plane
 * and mixed kinds add a filter that skips offsets on sides ruled out by the piece's extensions.
 */
#include "alg_common/polyomino/successor.hpp"

#include <algorithm>

#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_common::polyomino {

namespace {

using core::javacompat::wrap_abs;
using core::javacompat::wrap_add;
using core::javacompat::wrap_neg;
using core::javacompat::wrap_sub;

// Goes round each square ring, entering it on the left side: (0, 0), (-1, 0), (-1, -1), (0, -1),
// (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), then (-2, 1).
CellPosition square_spiral(std::int32_t x, std::int32_t y) {
    const std::int32_t f = std::max(wrap_abs(x), wrap_abs(y));
    if (x < f && y == wrap_neg(f)) return {wrap_add(x, 1), y};
    if (x == f && y < f) return {x, wrap_add(y, 1)};
    if (x >= wrap_neg(f) && y == f) return {wrap_sub(x, 1), y};
    return {x, wrap_sub(y, 1)};
}

// Takes a ring row by row from the top. The first and last rows are walked in full, the rows
// between give just their two ends: after (1, -1) come (-1, 0), (1, 0) and (-1, 1).
CellPosition ring_lines(std::int32_t x, std::int32_t y) {
    if (x >= 0 && x == y) return {wrap_sub(wrap_neg(x), 1), wrap_sub(wrap_neg(x), 1)};
    if (x >= 0 && (y == wrap_neg(x) || wrap_abs(y) < x)) return {wrap_neg(x), wrap_add(y, 1)};
    if (x < 0 && wrap_abs(y) < wrap_neg(x)) return {wrap_neg(x), y};
    return {wrap_add(x, 1), y};
}

// Rings of equal |x| + |y|, each starting at its top: (0, -1), (1, 0), (0, 1), (-1, 0), then (0,
// -2).
CellPosition diamond(std::int32_t x, std::int32_t y) {
    if (x == 0 && y == 0) return {0, -1};
    if (x == -1 && y <= 0) return {0, wrap_sub(y, 2)};
    if (x <= 0 && y > 0) return {wrap_sub(x, 1), wrap_sub(y, 1)};
    if (x >= 0 && y < 0) return {wrap_add(x, 1), wrap_add(y, 1)};
    if (x <= 0 && y <= 0) return {wrap_add(x, 1), wrap_sub(y, 1)};
    return {wrap_sub(x, 1), wrap_add(y, 1)};
}

// Turns an offset by quarters, (x, y) to (-y, x), then starts again from another cell of the top
// row. Ring 2 starts at x = 0, 1, -1 and 2, and its corner (-2, -2) leads to (0, -3).
CellPosition rotating(std::int32_t x, std::int32_t y) {
    const std::int32_t f = std::max(wrap_abs(x), wrap_abs(y));
    if (x <= 0 && x == y) return {0, wrap_sub(x, 1)};
    if (wrap_add(x, f) != 0 || y == f) return {wrap_neg(y), x};
    if (y >= 0) return {wrap_add(y, 1), x};
    return {y, x};
}

using Walk = CellPosition (*)(std::int32_t, std::int32_t);

}  // namespace

CellPosition Successor::apply(CellPosition offset, const Polyomino& polyomino, std::size_t place) {
    Walk walk = nullptr;
    switch (kind) {
        case SuccessorKind::SQUARE_SPIRAL: return square_spiral(offset.x, offset.y);
        case SuccessorKind::RING_LINES: return ring_lines(offset.x, offset.y);
        case SuccessorKind::DIAMOND: return diamond(offset.x, offset.y);
        case SuccessorKind::ROTATING: return rotating(offset.x, offset.y);
        case SuccessorKind::HALF_PLANE_RING_LINES: walk = ring_lines; break;
        case SuccessorKind::HALF_PLANE_DIAMOND: walk = diamond; break;
        case SuccessorKind::HALF_PLANE_ROTATING: walk = rotating; break;
        case SuccessorKind::RING_LINES_OR_DIAMOND: walk = polyomino.extensions.empty() ? ring_lines : diamond; break;
        case SuccessorKind::ROTATING_OR_DIAMOND: walk = polyomino.extensions.empty() ? rotating : diamond; break;
    }
    // The flags are cached by place alone, so a caller must pass a different place for each
    // polyomino.
    if (cached_place != place) {
        cached_place = place;
        bool north = false;
        bool east = false;
        bool south = false;
        bool west = false;
        for (const Extension& extension : polyomino.extensions) {
            switch (extension.direction) {
                case Direction::NORTH: north = true; break;
                case Direction::EAST: east = true; break;
                case Direction::SOUTH: south = true; break;
                case Direction::WEST: west = true; break;
            }
        }
        // A strip to the WEST without one to the EAST keeps the piece at x < 0; strips on both
        // sides leave x free.
        x_nonnegative_allowed = !(west && !east);
        y_nonnegative_allowed = !(north && !south);
        x_negative_allowed = !(east && !west);
        y_negative_allowed = !(south && !north);
    }
    CellPosition next = walk(offset.x, offset.y);
    // This ends because at most one sign per axis is ruled out, so a quadrant remains that the
    // walk keeps entering.
    while (!((next.x >= 0 ? x_nonnegative_allowed : x_negative_allowed) &&
             (next.y >= 0 ? y_nonnegative_allowed : y_negative_allowed))) {
        next = walk(next.x, next.y);
    }
    return next;
}

}  // namespace morvik::alg_common::polyomino
