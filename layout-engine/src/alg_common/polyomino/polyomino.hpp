// A polyomino: a grid of cells covering one packing piece, the extension strips that leave it
// towards the border of the packing area, and the cell at which it was placed.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_common/polyomino/grid.hpp"

namespace morvik::alg_common::polyomino {

// The side through which an extension strip leaves a polyomino: NORTH runs up to row 0 of the
// packing grid, EAST right to its last column, SOUTH down to its last row, WEST left to column 0.
enum class Direction : std::uint8_t { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

// A strip over the polyomino's own columns first ... last (NORTH, SOUTH) or rows first ... last
// (EAST, WEST), inclusive.
struct Extension {
    Direction direction = Direction::NORTH;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

struct CellPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

struct Polyomino {
    Grid grid;
    std::vector<Extension> extensions;
    // After placing: the packing-grid cell on which the polyomino's cell (0, 0) lies.
    CellPosition position;

    // An all-EMPTY polyomino of that many cells, without extensions, at (0, 0).
    Polyomino(std::int32_t width, std::int32_t height) : grid(width, height) {}
};

// The inclusive cell area (x1, y1) ... (x2, y2) of a packing grid that an extension strip of a
// polyomino placed at `position` covers: from the polyomino's border to the grid's border.
struct StripArea {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    bool empty() const noexcept { return x1 > x2 || y1 > y2; }
};
StripArea strip_area(const Grid& packing, const Polyomino& polyomino, const Extension& extension,
                     CellPosition position) noexcept;

// Blocks every cell that lies strictly between BLOCKED cells both in its row and in its column,
// as the grid was before the call.
void fill_polyomino(Grid& grid);

}  // namespace morvik::alg_common::polyomino
