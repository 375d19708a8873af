/*
 * Places rectangles one after another along the removal axis so that those sharing strip extent
 * end up at least the gap apart. add_rectangle maps each rectangle from x and y to strip and
 * removal axes, so that the sweep and the placement need no direction cases. remove_overlaps then
 * sorts by strip position, collects overlapping pairs in one sweep, gives each rectangle its
 * removal position, and maps the positions back to x or y. The direction has to stay the same from
 * the first add_rectangle to the end of remove_overlaps, because both mappings depend on it.
 */
#include "rectangle_strip_overlap_remover.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/adapters/total_order.hpp"

namespace morvik::alg_common::overlaps {

using core::adapters::total_order_key;

std::size_t RectangleStripOverlapRemover::add_rectangle(const graph::RuvRectangle& rectangle) {
    RectangleNode node;
    node.given_rectangle = rectangle;
    switch (direction) {
        case StripDirection::UP:
        case StripDirection::DOWN:
            node.normalized_rectangle = {rectangle.x, rectangle.y, rectangle.width, rectangle.height};
            break;
        case StripDirection::LEFT:
        case StripDirection::RIGHT:
            // The removal position stored here does not affect the stacking: remove_overlaps
            // overwrites it before the node counts as placed, and skips unplaced neighbours.
            node.normalized_rectangle = {rectangle.y, 0.0, rectangle.height, rectangle.width};
            break;
    }
    nodes.push_back(std::move(node));
    return nodes.size() - 1;
}

namespace {

double strip_end(const NormalizedRectangle& r) { return r.strip_position + r.strip_extent; }

// Finds every pair of nodes whose strip extents overlap or touch. `order` is sorted by
// strip position. The active list is kept ordered by (strip end, index), so a node whose
// strip end equals that of an active node still joins it and every overlapping pair is found.
void record_overlaps(std::vector<RectangleNode>& nodes, const std::vector<std::size_t>& order) {
    std::vector<std::size_t> active;
    std::size_t first = 0;  // active[first..] are the live entries
    for (std::size_t c : order) {
        const NormalizedRectangle& cr = nodes[c].normalized_rectangle;
        // Starts only grow along `order`, so an entry that ends before this start is dead for the
        // later nodes too. The comparison is strict to keep touching extents: [0, 10] is still
        // live when [10, 20] arrives.
        while (first < active.size() &&
               total_order_key(cr.strip_position) >
                   total_order_key(strip_end(nodes[active[first]].normalized_rectangle))) {
            ++first;
        }
        for (std::size_t i = first; i < active.size(); ++i) {
            std::size_t a = active[i];
            nodes[a].overlap_list.push_back(c);
            nodes[c].overlap_list.push_back(a);
        }
        const std::int64_t c_end = total_order_key(strip_end(cr));
        auto insert_at = std::upper_bound(
            active.begin() + static_cast<std::ptrdiff_t>(first), active.end(), c,
            [&](std::size_t lhs, std::size_t rhs) {
                const std::int64_t lhs_end = lhs == c ? c_end : total_order_key(strip_end(nodes[lhs].normalized_rectangle));
                const std::int64_t rhs_end = rhs == c ? c_end : total_order_key(strip_end(nodes[rhs].normalized_rectangle));
                return lhs_end != rhs_end ? lhs_end < rhs_end : lhs < rhs;
            });
        active.insert(insert_at, c);
        // Compact now and then so the dead prefix does not grow without bound.
        if (first > 64 && first * 2 > active.size()) {
            // The live entries moved here are fewer than the dead ones dropped, which keeps the
            // total cost of compaction linear.
            active.erase(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(first));
            first = 0;
        }
    }
}

}  // namespace

double RectangleStripOverlapRemover::remove_overlaps() {
    const std::size_t n = nodes.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return total_order_key(nodes[a].normalized_rectangle.strip_position) <
               total_order_key(nodes[b].normalized_rectangle.strip_position);
    });

    // This appends to the overlap lists, so a second call of remove_overlaps would list each pair
    // twice.
    record_overlaps(nodes, order);

    std::vector<char> placed(n, 0);
    double strip_size = 0.0;
    for (std::size_t c : order) {
        std::vector<std::size_t>& overlaps = nodes[c].overlap_list;
        std::stable_sort(overlaps.begin(), overlaps.end(), [&](std::size_t a, std::size_t b) {
            return total_order_key(nodes[a].normalized_rectangle.removal_position) <
                   total_order_key(nodes[b].normalized_rectangle.removal_position);
        });
        NormalizedRectangle& cr = nodes[c].normalized_rectangle;
        double p = 0.0;
        for (std::size_t q : overlaps) {
            if (!placed[q]) continue;
            const NormalizedRectangle& qr = nodes[q].normalized_rectangle;
            const double u = (qr.removal_extent + qr.removal_position) + gap;
            // Moves past a neighbour only if the rectangle does not fit in front of it. With gap
            // 5, extent 10 and neighbours of extent 10 at 0 and 30, p becomes 15 after the first;
            // 10 + 15 + 5 is not above 30, so it stays between them. Ascending neighbour positions
            // are what make this single pass enough.
            if (u > p && (cr.removal_extent + p) + gap > qr.removal_position) p = u;
        }
        cr.removal_position = p;
        placed[c] = 1;
        strip_size = std::fmax(strip_size, p + cr.removal_extent);
    }

    for (RectangleNode& node : nodes) {
        const NormalizedRectangle& r = node.normalized_rectangle;
        switch (direction) {
            case StripDirection::UP:
                // The edge facing the start is the far one, so the extent is subtracted too: start
                // 100, extent 20 and position 30 give y = 50, with the lower edge at 70.
                node.given_rectangle.y = (start_coordinate - r.removal_extent) - r.removal_position;
                break;
            case StripDirection::DOWN:
                node.given_rectangle.y = start_coordinate + r.removal_position;
                break;
            case StripDirection::LEFT:
                node.given_rectangle.x = (start_coordinate - r.removal_extent) - r.removal_position;
                break;
            case StripDirection::RIGHT:
                node.given_rectangle.x = start_coordinate + r.removal_position;
                break;
        }
    }
    return strip_size;
}

}  // namespace morvik::alg_common::overlaps
