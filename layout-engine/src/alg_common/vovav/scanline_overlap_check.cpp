#include "alg_common/vovav/scanline_overlap_check.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_common::vovav {

using core::adapters::total_order_key;

std::vector<Timestamp> sorted_timestamps(const std::vector<Node>& nodes) {
    std::vector<Timestamp> events;
    events.reserve(2 * nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const VertexId id = graph::from_index<VertexId>(i);
        events.push_back({id, true});
        events.push_back({id, false});
    }
    const auto coordinate = [&](const Timestamp& t) {
        const graph::RuvRectangle& r = nodes[graph::to_index(t.node)].rect;
        return total_order_key(t.start ? r.y : r.y + r.height);
    };
    core::javacompat::stable_sort(events, [&](const Timestamp& a, const Timestamp& b) {
        const std::int64_t ka = coordinate(a);
        const std::int64_t kb = coordinate(b);
        if (ka != kb) return ka < kb;
        return !a.start && b.start;
    });
    return events;
}

std::expected<void, std::string> scanline_overlap_check(const std::vector<Node>& nodes,
                                                        const std::function<void(VertexId, VertexId)>& on_overlap) {
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    const auto key = [&](VertexId v) {
        const Node& n = nodes[graph::to_index(v)];
        return Key{total_order_key(n.rect.x), total_order_key(n.initial_vertex.x), total_order_key(n.initial_vertex.y)};
    };
    const auto key_less = [&](VertexId a, const Key& k) { return key(a) < k; };

    std::vector<VertexId> active;
    for (const Timestamp& event : sorted_timestamps(nodes)) {
        const Key k = key(event.node);
        const auto place = std::lower_bound(active.begin(), active.end(), k, key_less);
        const bool held = place != active.end() && key(*place) == k;
        if (!event.start) {
            if (held) active.erase(place);
            continue;
        }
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
            const bool overlaps = c != event.node && fuzzy_compare(f.x, r.x + r.width, TOLERANCE) < 0 &&
                                  fuzzy_compare(r.x, f.x + f.width, TOLERANCE) < 0;
            if (overlaps) {
                on_overlap(event.node, c);
                reported = true;
            } else if (reported) {
                break;
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_common::vovav
