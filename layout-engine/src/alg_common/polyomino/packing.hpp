// Packing polyominoes into one grid: the size of the packing grid, the packing order by size and
// extensions, and the first free place of each polyomino along a successor walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "alg_common/polyomino/grid.hpp"
#include "alg_common/polyomino/polyomino.hpp"
#include "alg_common/polyomino/successor.hpp"

namespace morvik::alg_common::polyomino {

struct PackingSettings {
    // 1: the shape key min(w, h)^2 + max(w, h); otherwise the perimeter key w + h (larger first).
    std::uint8_t size_order = 1;
    // 1: extension count, one side, corner; otherwise extension count and distinct sides.
    std::uint8_t extension_order = 0;
    SuccessorKind successor = SuccessorKind::HALF_PLANE_RING_LINES;
};

// Fills every polyomino first when `fill` is set; then an all-EMPTY grid of W0 = 2 (sum of widths
// + first width) by H0 = 2 (sum of heights + first height) cells, stretched to ceil(ratio W0)
// columns for a ratio above 1, else to ceil(H0 / ratio) rows.
Grid create_packing_grid(std::span<Polyomino* const> polyominoes, bool fill, double aspect_ratio);

// Orders the polyominoes and places each, in that order, at the first offset of the walk (after
// (0, 0)) where it lies inside the grid and collides neither with placed cells nor with its own
// extension strips; sets their positions. Returns the packing order as indices into the list,
// or a message when a polyomino finds no place before the walk has passed the grid on every side.
std::expected<std::vector<std::size_t>, std::string> pack_polyominoes(std::span<Polyomino* const> polyominoes,
                                                                      Grid& grid, PackingSettings settings);

}  // namespace morvik::alg_common::polyomino
