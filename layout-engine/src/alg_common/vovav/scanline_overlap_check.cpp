/*
 * Sweeps the rectangles by ascending y and reports horizontal overlaps among those open at the
 * same height. The rectangles become sorted start and end events; a start inserts its node into a
 * list ordered by left edge and compares it with the others there, an end removes it. The sweep
 * stops with an error when an open node already has the same key.
 */
#include "alg_common/vovav/scanline_overlap_check.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "core/adapters/total_order.hpp"

namespace morvik::alg_common::vovav {

using core::adapters::total_order_key;

std::vector<Timestamp> sorted_timestamps(const std::vector<Node>& nodes) {
    // Each event with its coordinate key and its input position (start 2i, end 2i + 1): ordered by
    // key, an end before a start, then by position, the order is total and any sort gives the
    // stable one.
    struct Keyed {
        std::int64_t key;
        std::uint32_t position;
        bool start;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(2 * nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const graph::RuvRectangle& r = nodes[i].rect;
        keyed.push_back({total_order_key(r.y), static_cast<std::uint32_t>(2 * i), true});
        keyed.push_back({total_order_key(r.y + r.height), static_cast<std::uint32_t>(2 * i + 1), false});
    }
    // With ends first at equal keys, a node spanning y 0 to 5 has left the list before another
    // starting at 5 is compared, so exactly stacked nodes are not reported.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.start != b.start) return !a.start;
        return a.position < b.position;
    });
    std::vector<Timestamp> events;
    events.reserve(keyed.size());
    // Halving undoes the numbering: positions 4 and 5 both give node 2.
    for (const Keyed& k : keyed) events.push_back({graph::from_index<VertexId>(k.position / 2), k.start});
    return events;
}

std::expected<void, std::string> scanline_overlap_check(const std::vector<Node>& nodes,
                                                        const std::function<void(VertexId, VertexId)>& on_overlap) {
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    std::vector<Key> keys;  // by node, computed once
    keys.reserve(nodes.size());
    for (const Node& n : nodes) {
        keys.emplace_back(total_order_key(n.rect.x), total_order_key(n.initial_vertex.x),
                          total_order_key(n.initial_vertex.y));
    }
    const auto key = [&](VertexId v) -> const Key& { return keys[graph::to_index(v)]; };
    const auto key_less = [&](VertexId a, const Key& k) { return key(a) < k; };

    std::vector<VertexId> active;
    for (const Timestamp& event : sorted_timestamps(nodes)) {
        const Key k = key(event.node);
        // The search relies on active being sorted by key without duplicates, which inserting at
        // place and refusing a held key maintain.
        const auto place = std::lower_bound(active.begin(), active.end(), k, key_less);
        const bool held = place != active.end() && key(*place) == k;
        if (!event.start) {
            if (held) active.erase(place);
            continue;
        }
        // Overlaps found before this return have already been passed to on_overlap.
        if (held) {
            return std::unexpected("two nodes share the centre " +
                                   point_text(nodes[graph::to_index(event.node)].initial_vertex) +
                                   " and cannot be told apart");
        }
        active.insert(place, event.node);
        const graph::RuvRectangle& f = nodes[graph::to_index(event.node)].rect;
        bool reported = false;
        for (const VertexId c : active) {
            const graph::RuvRectangle& r = nodes[graph::to_index(c)].rect;
            // Strict comparisons leave out contact within the tolerance, which touches accepts:
            // edges at 9.99995 and 10 compare as 0, so no overlap.
            const bool overlaps = c != event.node && fuzzy_compare(f.x, r.x + r.width, TOLERANCE) < 0 &&
                                  fuzzy_compare(r.x, f.x + f.width, TOLERANCE) < 0;
            if (overlaps) {
                on_overlap(event.node, c);
                reported = true;
            } else if (reported) {
                // After a report, the first entry that fails the test ends the walk; the event's
                // own node fails it too.
                break;
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_common::vovav
