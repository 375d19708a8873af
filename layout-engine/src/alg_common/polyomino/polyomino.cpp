/*
 * Computes the cells an extension strip covers in a packing grid, and fills the enclosed cells of
 * a piece's own grid. The two functions share no state: the first is pure arithmetic on a
 * position, the second changes the grid it is given.
 */
#include "alg_common/polyomino/polyomino.hpp"

#include <vector>

#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_common::polyomino {

using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;

// The position is where the piece's cell (0, 0) lies, not its centre offset. A 3x2 piece at (3, 4)
// in a 10x10 grid with an EAST strip over rows 0 to 1 gives columns 3 + 3 = 6 to 9 and rows 4 to
// 5.
StripArea strip_area(const Grid& packing, const Polyomino& polyomino, const Extension& extension,
                     CellPosition position) noexcept {
    const std::int32_t px = position.x;
    const std::int32_t py = position.y;
    switch (extension.direction) {
        case Direction::NORTH:
            return {wrap_add(px, extension.first), 0, wrap_add(px, extension.last), wrap_sub(py, 1)};
        case Direction::EAST:
            return {wrap_add(px, polyomino.grid.width()), wrap_add(py, extension.first), wrap_sub(packing.width(), 1),
                    wrap_add(py, extension.last)};
        case Direction::SOUTH:
            return {wrap_add(px, extension.first), wrap_add(py, polyomino.grid.height()), wrap_add(px, extension.last),
                    wrap_sub(packing.height(), 1)};
        case Direction::WEST:
            return {0, wrap_add(py, extension.first), wrap_sub(px, 1), wrap_add(py, extension.last)};
    }
    return {0, 0, -1, -1};
}

void fill_polyomino(Grid& grid) {
    const std::int32_t width = grid.width();
    const std::int32_t height = grid.height();
    if (width <= 0 || height <= 0) return;
    // These start values make the strict comparisons below fail for a row or column without
    // BLOCKED cells.
    std::vector<std::int32_t> leftmost(static_cast<std::size_t>(height), width);
    std::vector<std::int32_t> rightmost(static_cast<std::size_t>(height), -1);
    std::vector<std::int32_t> topmost(static_cast<std::size_t>(width), height);
    std::vector<std::int32_t> bottommost(static_cast<std::size_t>(width), -1);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (grid.retrieve(x, y) != BLOCKED) continue;
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            if (x < leftmost[uy]) leftmost[uy] = x;
            rightmost[uy] = x;
            if (y < topmost[ux]) topmost[ux] = y;
            bottommost[ux] = y;
        }
    }
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            // The extremes were all taken before the first write, so cells blocked here do not
            // enclose others. A weakly blocked cell that qualifies becomes BLOCKED.
            if (leftmost[uy] < x && x < rightmost[uy] && topmost[ux] < y && y < bottommost[ux]) grid.set(x, y, false, true);
        }
    }
}

}  // namespace morvik::alg_common::polyomino
