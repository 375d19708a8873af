/*
 * Rasterizes one component onto a grid of equal cells, so that packing can work with whole cells
 * instead of polygons. The component's bounds fix the number of columns and rows, and the grid is
 * centred on them. One pass over the cells blocks those that an outline touches; a second pass
 * over the extensions weakly blocks the strips towards the grid's border. The border tests share
 * one tolerance, so that rounding does not lose an outline that runs exactly between two cells.
 */
#include "alg_ridiv/compactor/dc_polyomino.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "alg_common/ruvmath/rect_intersects_line.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_ridiv::compactor {

namespace poly = alg_common::polyomino;
using core::javacompat::double_to_int;
using core::javacompat::wrap_add;
using graph::KVector;
using graph::RuvRectangle;

namespace {

constexpr double TOLERANCE = 1e-5;

// The ceiling of the quotient as a 32-bit count: truncation, plus one when that is below.
std::int32_t ceiling_count(double quotient) {
    // A quotient of 2.5 truncates to 2 and becomes 3, while 3.0 stays 3. For NaN the comparison is
    // false, so the truncated value is returned as it is.
    const std::int32_t n = double_to_int(quotient);
    return static_cast<double>(n) < quotient ? wrap_add(n, 1) : n;
}

bool near(double a, double b) { return std::abs(a - b) <= TOLERANCE; }

// Whether the point lies on the cell's border.
bool on_border(const RuvRectangle& cell, const KVector& p) {
    const double r = cell.x + cell.width;
    const double b = cell.y + cell.height;
    // The range check has to accompany the edge check: being near cell.x alone would also accept
    // points far above or below the cell on the same vertical line.
    const bool within = p.x >= cell.x - TOLERANCE && p.x <= r + TOLERANCE && p.y >= cell.y - TOLERANCE && p.y <= b + TOLERANCE;
    return within && (near(p.x, cell.x) || near(p.x, r) || near(p.y, cell.y) || near(p.y, b));
}

// Whether the segment runs along one of the cell's edges over more than the tolerance.
bool runs_along_border(const RuvRectangle& cell, const KVector& a, const KVector& b) {
    const double r = cell.x + cell.width;
    const double bottom = cell.y + cell.height;
    auto overlaps = [](double a1, double a2, double lo, double hi) {
        // The difference is the length shared on the edge's axis: for an edge from 10 to 20, a
        // segment from 0 to 30 shares 10, and one from 20 to 30 shares 0 and does not count.
        return std::min(std::max(a1, a2), hi) - std::max(std::min(a1, a2), lo) > TOLERANCE;
    };
    for (double edge_y : {cell.y, bottom}) {
        if (near(a.y, edge_y) && near(b.y, edge_y) && overlaps(a.x, b.x, cell.x, r)) return true;
    }
    for (double edge_x : {cell.x, r}) {
        if (near(a.x, edge_x) && near(b.x, edge_x) && overlaps(a.y, b.y, cell.y, bottom)) return true;
    }
    return false;
}

// Whether the element's outline blocks the cell.
bool covers(const RuvRectangle& cell, const std::vector<KVector>& outline) {
    const std::size_t n = outline.size();
    // Stays true only while all corners are strictly inside. A cell deep within a larger outline
    // meets no segment and holds no corner, so it is reported as not covered.
    bool inside = true;
    for (std::size_t i = 0; i < n; ++i) {
        const KVector& a = outline[i];
        // The modulo closes the polygon. Every corner is the start of one segment, so testing only
        // a against the border still reaches all corners.
        const KVector& b = outline[(i + 1) % n];
        if (alg_common::ruvmath::rect_intersects_line(cell, a.x, a.y, b.x, b.y)) return true;
        // Outlines on cell borders cross nothing but still cover the cells they lie on.
        if (runs_along_border(cell, a, b) || on_border(cell, a)) return true;
        inside = inside && a.x > cell.x && a.x < cell.x + cell.width && a.y > cell.y && a.y < cell.y + cell.height;
    }
    return inside;
}

// The count must be at least 1, because std::clamp needs a lower bound that is not above the upper
// one; make calls this only when the grid has cells.
std::int32_t clamp_cell(std::int32_t v, std::int32_t count) { return std::clamp(v, 0, count - 1); }

}  // namespace

DCPolyomino DCPolyomino::make(const DCGraph& graph, DCComponentId component, double cw, double ch) {
    const DCComponent& c = graph.component(component);
    const DCBounds bounds = c.compute(graph.elements);
    const std::int32_t gw = ceiling_count(bounds.width / cw);
    const std::int32_t gh = ceiling_count(bounds.height / ch);
    DCPolyomino result{poly::Polyomino(gw, gh), component, {cw, ch}, {gw, gh}};
    poly::Polyomino& p = result.polyomino;
    // The surplus from rounding up is split evenly: a width of 25 with cells of 10 gives 3 columns
    // that start 2.5 before bounds.x. The bounds include the component's offset but the outlines
    // do not, so both share a frame only while that offset is zero.
    const KVector origin{bounds.x + (bounds.width - gw * cw) * 0.5, bounds.y + (bounds.height - gh * ch) * 0.5};
    const bool has_cells = gw > 0 && gh > 0;

    if (has_cells) {
        double y = origin.y;
        for (std::int32_t row = 0; row < gh; ++row) {
            double x = origin.x;
            for (std::int32_t column = 0; column < gw; ++column) {
                const RuvRectangle cell{x, y, cw, ch};
                for (DCElementId id : c.elements) {
                    const std::vector<KVector>& outline = graph.element(id).outline;
                    if (outline.size() >= 2 && covers(cell, outline)) {
                        p.grid.set(column, row, false, true);
                        break;
                    }
                }
                // Adding step by step makes the next cell's x the same sum as this cell's right
                // edge, so neighbours agree on their common border.
                x += cw;
            }
            y += ch;
        }
    }

    for (DCElementId id : c.elements) {
        const DCElement& element = graph.element(id);
        const KVector o = element.position - origin;
        for (const DCExtension& extension : element.extensions) {
            const double x = extension.offset.x + o.x;
            const double y = extension.offset.y + o.y;
            if (!has_cells) {
                // Nothing to block: the strip keeps its side for the packing order only.
                p.extensions.push_back({extension.direction, 0, -1});
                continue;
            }
            // Ranges reaching past the grid (an outline ending on the far border) are clamped.
            const std::int32_t c0 = clamp_cell(double_to_int(x / cw), gw);
            const std::int32_t r0 = clamp_cell(double_to_int(y / ch), gh);
            switch (extension.direction) {
                case DCDirection::EAST:
                case DCDirection::WEST: {
                    // The strip's far end decides the last row: with y = 5, a width of 20 and
                    // cells 10 high, the rows run from 0 to 2.
                    const std::int32_t r1 = clamp_cell(double_to_int((extension.width + y) / ch), gh);
                    p.extensions.push_back({extension.direction, r0, r1});
                    if (extension.direction == DCDirection::WEST) {
                        p.grid.weakly_block_area(0, r0, c0, r1);
                    } else {
                        p.grid.weakly_block_area(c0, r0, gw - 1, r1);
                    }
                    break;
                }
                case DCDirection::NORTH:
                case DCDirection::SOUTH: {
                    const std::int32_t c1 = clamp_cell(double_to_int((extension.width + x) / cw), gw);
                    p.extensions.push_back({extension.direction, c0, c1});
                    if (extension.direction == DCDirection::NORTH) {
                        p.grid.weakly_block_area(c0, 0, c1, r0);
                    } else {
                        p.grid.weakly_block_area(c0, r0, c1, gh - 1);
                    }
                    break;
                }
            }
        }
    }
    return result;
}

}  // namespace morvik::alg_ridiv::compactor
