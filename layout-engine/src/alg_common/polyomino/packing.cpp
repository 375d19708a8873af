/*
 * Sizes a grid for a list of polyominoes, sorts them, and puts each at the first offset of a walk
 * where it fits. The sorting works on indices, so the caller's list keeps its order. For each
 * index a probe of the piece's cells is built, and their box is taken from it. Each offset then
 * goes through the bounds test, the grid's collision test and, if either rejects it, the
 * successor. The grid and the map of placed shapes carry each placement over to later pieces.
 */
#include "alg_common/polyomino/packing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_common::polyomino {

namespace {

using core::javacompat::double_to_int;
using core::javacompat::wrap_add;
using core::javacompat::wrap_mul;

// The sort keys of one polyomino.
struct SortKeys {
    std::int32_t perimeter = 0;
    std::int32_t shape = 0;
    std::size_t extension_count = 0;
    int distinct_sides = 0;
    bool one_side = false;
    bool corner = false;
};

// The shape key favours compact pieces, the perimeter key long ones: 4x4 gives 16 + 4 = 20 and 1x9
// gives 1 + 9 = 10, while their perimeters are 8 and 10. Several strips on one side raise
// extension_count each time but distinct_sides once.
SortKeys sort_keys(const Polyomino& p) {
    SortKeys k;
    const std::int32_t w = p.grid.width();
    const std::int32_t h = p.grid.height();
    k.perimeter = wrap_add(w, h);
    k.shape = wrap_add(wrap_mul(std::min(w, h), std::min(w, h)), std::max(w, h));
    k.extension_count = p.extensions.size();
    bool sides[4] = {false, false, false, false};
    for (const Extension& e : p.extensions) sides[static_cast<int>(e.direction)] = true;
    for (bool side : sides) k.distinct_sides += side ? 1 : 0;
    k.one_side = k.distinct_sides == 1;
    const bool horizontal = sides[static_cast<int>(Direction::EAST)] || sides[static_cast<int>(Direction::WEST)];
    const bool vertical = sides[static_cast<int>(Direction::NORTH)] || sides[static_cast<int>(Direction::SOUTH)];
    // NORTH with SOUTH also makes two sides, but no corner: one side of each axis is needed.
    k.corner = k.distinct_sides == 2 && horizontal && vertical;
    return k;
}

std::vector<std::size_t> packing_order(std::span<Polyomino* const> polyominoes, PackingSettings settings) {
    std::vector<std::size_t> order(polyominoes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (order.size() < 2) return order;
    std::vector<SortKeys> keys;
    keys.reserve(polyominoes.size());
    for (const Polyomino* p : polyominoes) keys.push_back(sort_keys(*p));
    // Stable sorts one after another: the last one decides first.
    auto sort_by = [&](auto key_less) {
        // Ties must keep the order left by the earlier sorts, or the size key would be lost.
        core::javacompat::stable_sort(order, [&](std::size_t a, std::size_t b) { return key_less(keys[a], keys[b]); });
    };
    if (settings.size_order == 1) {
        sort_by([](const SortKeys& a, const SortKeys& b) { return a.shape > b.shape; });
    } else {
        sort_by([](const SortKeys& a, const SortKeys& b) { return a.perimeter > b.perimeter; });
    }
    sort_by([](const SortKeys& a, const SortKeys& b) { return a.extension_count < b.extension_count; });
    if (settings.extension_order == 1) {
        // Together with the corner sort this leaves three groups: pieces that are neither
        // one-sided nor corners, then one-sided ones, then corners. Inside a group fewer
        // extensions come first, then the larger size key, then the input order.
        sort_by([](const SortKeys& a, const SortKeys& b) { return !a.one_side && b.one_side; });
        sort_by([](const SortKeys& a, const SortKeys& b) { return !a.corner && b.corner; });
    } else {
        sort_by([](const SortKeys& a, const SortKeys& b) { return a.distinct_sides < b.distinct_sides; });
    }
    return order;
}

// Where a polyomino may go: the box of its non-EMPTY cells (none for an all-EMPTY grid).
struct Footprint {
    bool has_cells = false;
    std::int64_t min_x = 0;
    std::int64_t min_y = 0;
    std::int64_t max_x = 0;
    std::int64_t max_y = 0;
};

Footprint footprint(const CollisionProbe& probe) {
    Footprint f;
    for (const CollisionProbe::Row& row : probe.rows) {
        if (!f.has_cells) {
            // The first row seeds the box; starting from the zero defaults, the minima could not
            // rise above 0.
            f = {true, row.first, row.y, row.last, row.y};
            continue;
        }
        f.min_x = std::min<std::int64_t>(f.min_x, row.first);
        f.max_x = std::max<std::int64_t>(f.max_x, row.last);
        f.min_y = std::min<std::int64_t>(f.min_y, row.y);
        f.max_y = std::max<std::int64_t>(f.max_y, row.y);
    }
    return f;
}

// Whether the polyomino at centre offset (x, y) keeps every non-EMPTY cell and every cell of its
// extension strips inside the grid (computed without wrapping).
bool lies_inside(const Grid& grid, const Polyomino& p, const Footprint& f, std::int32_t x, std::int32_t y) {
    constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<std::int32_t>::max();
    // The column on which the piece's column 0 lands. In a grid 10 wide (centre 4), a piece 3 wide
    // (centre 1) at offset 0 starts at 0 + 4 - 1 = 3.
    const std::int64_t px = static_cast<std::int64_t>(x) + grid.center_x() - p.grid.center_x();
    const std::int64_t py = static_cast<std::int64_t>(y) + grid.center_y() - p.grid.center_y();
    if (px < LOW || px > HIGH || py < LOW || py > HIGH) return false;
    auto inside = [&](std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        return x1 >= 0 && y1 >= 0 && x2 < grid.width() && y2 < grid.height();
    };
    if (f.has_cells && !inside(px + f.min_x, py + f.min_y, px + f.max_x, py + f.max_y)) return false;
    const std::int64_t w = p.grid.width();
    const std::int64_t h = p.grid.height();
    for (const Extension& e : p.extensions) {
        std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        switch (e.direction) {
            // A piece at row 0 gives y2 = -1, an empty strip, so touching the border is allowed.
            case Direction::NORTH: x1 = px + e.first; y1 = 0; x2 = px + e.last; y2 = py - 1; break;
            case Direction::EAST: x1 = px + w; y1 = py + e.first; x2 = grid.width() - 1; y2 = py + e.last; break;
            case Direction::SOUTH: x1 = px + e.first; y1 = py + h; x2 = px + e.last; y2 = grid.height() - 1; break;
            case Direction::WEST: x1 = 0; y1 = py + e.first; x2 = px - 1; y2 = py + e.last; break;
        }
        if (x1 > x2 || y1 > y2) {
            // An empty strip is skipped, as long as its wrapped corners say the same.
            if (x1 < LOW || x2 > HIGH || y1 < LOW || y2 > HIGH) return false;
            continue;
        }
        if (!inside(x1, y1, x2, y2)) return false;
    }
    return true;
}

// The polyomino's size, cells and extensions as one text: equal texts, equal polyominoes.
std::string shape_signature(const Polyomino& p, const CollisionProbe& probe) {
    std::string text;
    auto put = [&text](auto value) { text.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(p.grid.width());
    put(p.grid.height());
    for (const CollisionProbe::Row& row : probe.rows) {
        put(row.y);
        for (std::uint64_t word : row.words) put(word);
    }
    // No row has index -1, so it separates the rows from the extensions.
    put(std::int32_t{-1});
    for (const Extension& e : p.extensions) {
        put(e.direction);
        put(e.first);
        put(e.last);
    }
    return text;
}

}  // namespace

Grid create_packing_grid(std::span<Polyomino* const> polyominoes, bool fill, double aspect_ratio) {
    if (fill) {
        for (Polyomino* p : polyominoes) fill_polyomino(p->grid);
    }
    std::int32_t w0 = 0;
    std::int32_t h0 = 0;
    if (!polyominoes.empty()) {
        for (const Polyomino* p : polyominoes) {
            w0 = wrap_add(w0, p->grid.width());
            h0 = wrap_add(h0, p->grid.height());
        }
        // For pieces of 3x2 and 2x4 the width is 2 * (5 + 3) = 16 and the height 2 * (6 + 2) = 16;
        // a ratio of 2 then gives 32x16, a ratio of 0.5 gives 16x32.
        w0 = wrap_mul(2, wrap_add(w0, polyominoes.front()->grid.width()));
        h0 = wrap_mul(2, wrap_add(h0, polyominoes.front()->grid.height()));
    }
    if (aspect_ratio > 1.0) return Grid(double_to_int(std::ceil(aspect_ratio * static_cast<double>(w0))), h0);
    return Grid(w0, double_to_int(std::ceil(static_cast<double>(h0) / aspect_ratio)));
}

std::expected<std::vector<std::size_t>, std::string> pack_polyominoes(std::span<Polyomino* const> polyominoes,
                                                                      Grid& grid, PackingSettings settings) {
    std::vector<std::size_t> order = packing_order(polyominoes, settings);
    Successor successor(settings.successor);
    // Beyond this ring no candidate can lie inside the grid; the walk also stays far from the
    // 32-bit limits.
    constexpr std::int64_t WALK_LIMIT = (std::int64_t{1} << 30) + (std::int64_t{1} << 24);
    // Cells are never freed, so every offset at which a polyomino collided stays taken for an equal
    // one: its walk can resume at the offset where the last equal polyomino was placed.
    std::unordered_map<std::string, CellPosition> placed_shapes;
    for (std::size_t place = 0; place < order.size(); ++place) {
        Polyomino& p = *polyominoes[order[place]];
        CollisionProbe probe = p.grid.collision_probe();
        const Footprint f = footprint(probe);
        const std::int64_t reach = std::max<std::int64_t>(grid.width(), grid.height()) +
                                   std::max<std::int64_t>(p.grid.width(), p.grid.height()) + 2;
        // A reference into the map, so advancing c also records the offset for the next equal
        // piece. It stays valid because the map does not move its elements.
        CellPosition& c = placed_shapes.try_emplace(shape_signature(p, probe), CellPosition{0, 0}).first->second;
        // The bounds test has to come first: the collision test skips cells that land outside,
        // whereas adding such a cell aborts.
        while (!lies_inside(grid, p, f, c.x, c.y) || grid.intersects_with_center_based(p, probe, c.x, c.y)) {
            const std::int64_t ax = std::abs(static_cast<std::int64_t>(c.x));
            const std::int64_t ay = std::abs(static_cast<std::int64_t>(c.y));
            // A sum above 2 * reach means one coordinate exceeds reach, so a walk by square rings
            // has finished all rings up to reach; a walk by diamonds has covered them too. A 16x16
            // grid and a 3x2 piece give reach 16 + 3 + 2 = 21 and an end beyond 42.
            if (ax + ay > 2 * reach || std::max(ax, ay) > WALK_LIMIT) {
                // The pieces placed before this one stay in the grid. The place in the message
                // counts in packing order, not in the caller's list.
                return std::unexpected("Polyomino packing: no free place for the polyomino at place " +
                                       std::to_string(place) + " inside the " + std::to_string(grid.width()) + "*" +
                                       std::to_string(grid.height()) + " packing grid");
            }
            c = successor.apply(c, p, place);
        }
        grid.add_filled_cells_from(p, c.x, c.y);
    }
    return order;
}

}  // namespace morvik::alg_common::polyomino
