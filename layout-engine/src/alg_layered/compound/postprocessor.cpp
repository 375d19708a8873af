// Joining the segments of each edge that crosses hierarchy levels back into one route, and the
// route order of segments.
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "alg_layered/compound/compound.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::compound {

namespace {

using graph::KVector;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

LNodeId node_of_port(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail("port without node");
    return *node;
}

// The port a segment end stands for: the port itself, or the origin port of an external-port dummy.
LPortId actual_port(const LGraphArena& store, LPortId port) {
    // Dummies stand inside the nested graph for a port of the compound node around it, and the
    // preprocessor stores that port as their ORIGIN. A dummy whose origin is no port falls through
    // and its own port is returned.
    const graph::LNode& node = store.node(node_of_port(store, port));
    if (node.node_type != graph::NodeType::EXTERNAL_PORT) return port;
    if (const ip::Origin* origin = node.properties.find(ip::ORIGIN)) {
        if (const std::optional<LPortId> origin_port = origin->as_lport()) return *origin_port;
    }
    return port;
}

// The port's anchor in the coordinates of the graph holding its node.
KVector absolute_anchor(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    return store.node(node_of_port(store, port)).position + p.position + p.anchor;
}

// Translations between graphs of the hierarchy, each pair computed once: up from the first graph
// adding offsets, paddings and parent positions, then up from the second subtracting them.
class Translations {
public:
    explicit Translations(const LGraphArena& store) : store_(store) {}

    KVector between(LGraphId from, LGraphId to) {
        if (from == to) return {0.0, 0.0};
        // The first graph fills the high 32 bits and the second the low ones, so the pair (1, 2)
        // and its reverse (2, 1) get different keys.
        const std::uint64_t key = (static_cast<std::uint64_t>(from.value) << 32) | to.value;
        if (const auto it = known_.find(key); it != known_.end()) return it->second;
        KVector v{0.0, 0.0};
        // Both climbs run to the root, not to the nearest common graph, and the steps they share
        // cancel out. With a nested offset of 2, left padding 10, parent node at x 50 and root
        // offset 5, the first climb gives 67, the second takes off 5, and x moves by 62.
        climb(from, v, 1.0);
        climb(to, v, -1.0);
        known_.emplace(key, v);
        return v;
    }

private:
    void climb(LGraphId start, KVector& v, double sign) {
        const auto step = [&](const KVector& d) {
            if (sign > 0.0) {
                v += d;
            } else {
                v -= d;
            }
        };
        LGraphId current = start;
        step(store_.graph(current).offset);
        for (std::size_t steps = 0;; ++steps) {
            // A path without repeats takes no more steps than there are graphs, so going past that
            // count proves a cycle and ends the loop.
            if (steps > store_.graphs.size()) fail("nested graphs form a cycle");
            const graph::LGraph& g = store_.graph(current);
            if (!g.parent_node) return;
            step(KVector{g.padding.left, g.padding.top});
            step(store_.node(*g.parent_node).position);
            current = store_.node_owning_graph(*g.parent_node);
            step(store_.graph(current).offset);
        }
    }

    const LGraphArena& store_;
    std::unordered_map<std::uint64_t, KVector> known_;
};

}  // namespace

// The root has level 0 and a nested graph one more than the graph holding its parent node. Levels
// found on the way are kept, so later calls for graphs on the same path stop early.
std::size_t SegmentLevels::level(LGraphId graph) {
    // Walk up to the root or to a graph whose level is known, then number the path downwards.
    std::vector<LGraphId> path;
    LGraphId current = graph;
    std::size_t base = 0;
    while (true) {
        if (const auto it = levels_.find(current); it != levels_.end()) {
            base = it->second;
            break;
        }
        if (current == root_) {
            base = 0;
            levels_.emplace(current, 0);
            break;
        }
        if (path.size() > store_.graphs.size()) fail("nested graphs form a cycle");
        path.push_back(current);
        const std::optional<LNodeId> parent = store_.graph(current).parent_node;
        // The walk has reached a graph without a parent that is not the given root, so no level
        // relative to that root exists.
        if (!parent) fail("graph is not an ancestor in the hierarchy");
        current = store_.node_owning_graph(*parent);
    }
    // The path runs from the asked graph upwards, so its last item is nearest the base. With a
    // base of 0 and two graphs on the path, the last gets level 1 and the first, the graph asked
    // for, level 2.
    for (std::size_t i = path.size(); i-- > 0;) levels_.emplace(path[i], base + (path.size() - i));
    return levels_.at(graph);
}

// Gives the order from source to target: OUTPUT before INPUT, OUTPUT from the deepest graph
// upwards, INPUT from the shallowest downwards. OUTPUT levels 2, 1, 0 are thus followed by INPUT
// levels 1, 2.
std::weak_ordering compare_segments(SegmentLevels& levels, const CrossHierarchyEdge& a, const CrossHierarchyEdge& b) {
    using options_gen::PortType;
    if (a.port_type == PortType::INPUT && b.port_type == PortType::OUTPUT) return std::weak_ordering::greater;
    if (a.port_type == PortType::OUTPUT && b.port_type == PortType::INPUT) return std::weak_ordering::less;
    const std::size_t la = levels.level(a.graph);
    const std::size_t lb = levels.level(b.graph);
    if (a.port_type == PortType::OUTPUT) return lb <=> la;
    return la <=> lb;
}

std::vector<CrossHierarchyEdge> sort_segments(SegmentLevels& levels, const std::vector<CrossHierarchyEdge>& segments) {
    std::vector<CrossHierarchyEdge> sorted = segments;
    // Segments of the same type and level compare as equivalent, so the stable sort leaves them in
    // the order in which they were added.
    core::javacompat::stable_sort(std::span<CrossHierarchyEdge>(sorted), [&](const auto& a, const auto& b) {
        return compare_segments(levels, a, b) < 0;
    });
    return sorted;
}

std::vector<CrossHierarchyEdge> sort_segments(const LGraphArena& store, LGraphId root,
                                              const std::vector<CrossHierarchyEdge>& segments) {
    SegmentLevels levels(store, root);
    return sort_segments(levels, segments);
}

// Rebuilds each crossing edge from its segments: it sorts them, moves their bend points into one
// coordinate system, joins them, takes back the labels and reattaches the edge to its real end
// ports. The segments are detached at the very end, because their ports and points are read
// throughout.
void postprocess(LGraphArena& store, LGraphId root) {
    const bool unnecessary_bendpoints = store.graph(root).properties.get(lopt::UNNECESSARY_BENDPOINTS);
    const CrossHierarchyMap* stored = store.graph(root).properties.find(ip::CROSS_HIERARCHY_MAP);
    const CrossHierarchyMap map = stored ? *stored : CrossHierarchyMap{};
    std::vector<LEdgeId> removals;
    SegmentLevels levels(store, root);
    Translations translations(store);
    constexpr double TOLERANCE = 0.00001;

    for (const auto& [edge, listed] : map.entries()) {
        const std::vector<CrossHierarchyEdge> segments = listed.size() > 1 ? sort_segments(levels, listed) : listed;
        if (segments.empty()) fail(debug_text(edge) + " has no segments");
        const LPortId source = actual_port(store, store.edge_source_port(segments.front().edge));
        const LPortId target = actual_port(store, store.edge_target_port(segments.back().edge));
        const LNodeId source_node = node_of_port(store, source);
        const LGraphId target_graph = store.node_owning_graph(node_of_port(store, target));
        LGraphId reference = store.node_owning_graph(source_node);
        // When the source is a port of a compound node and the target lies inside that node, the
        // route is expressed in the nested graph's coordinates instead of those of the graph
        // holding the source.
        if (is_inside(store, target_graph, source_node)) {
            const std::optional<LGraphId> nested = store.node(source_node).nested_graph;
            if (!nested) fail(debug_text(source_node) + " has no nested graph");
            reference = *nested;
        }

        bool has_junctions = false;
        for (const CrossHierarchyEdge& segment : segments) {
            const graph::KVectorChain* points = store.edge(segment.edge).properties.find(copt::JUNCTION_POINTS);
            if (points && !points->empty()) {
                has_junctions = true;
                break;
            }
        }
        graph::KVectorChain junctions;
        // Without junction points on the segments, a value left on the edge itself would be stale,
        // so it is dropped.
        if (!has_junctions) store.edge(edge).properties.unset(copt::JUNCTION_POINTS);

        store.edge(edge).bend_points.clear();
        KVector last{0.0, 0.0};
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const LEdgeId g = segments[k].edge;
            const LGraphId in = segments[k].graph;
            const KVector off = translations.between(in, reference);
            std::vector<KVector> moved = store.edge(g).bend_points;
            for (KVector& point : moved) point += off;
            const KVector start = absolute_anchor(store, store.edge_source_port(g)) + off;
            if (k > 0) {
                // The points on both sides of the border are compared: the last point of the route
                // so far and the next bend, or this segment's target when it has no bends.
                const KVector next = moved.empty() ? absolute_anchor(store, store.edge_target_port(g)) + off : moved.front();
                const double dx = std::fabs(last.x - next.x);
                const double dy = std::fabs(last.y - next.y);
                // By default the border crossing becomes a bend only if both axes differ. Between
                // (10, 5) and (40, 5) it is left out, between (10, 5) and (40, 9) it is kept. With
                // unnecessary bend points wanted, a difference on one axis is enough.
                const bool border_point = unnecessary_bendpoints ? (dx > TOLERANCE || dy > TOLERANCE)
                                                                 : (dx > TOLERANCE && dy > TOLERANCE);
                if (border_point) store.edge(edge).bend_points.push_back(start);
            }
            std::vector<KVector>& route = store.edge(edge).bend_points;
            route.insert(route.end(), moved.begin(), moved.end());
            // A segment without bends leaves its start as the last point, so the next comparison
            // still uses a point on the route.
            last = moved.empty() ? start : moved.back();
            if (has_junctions) {
                if (const graph::KVectorChain* points = store.edge(g).properties.find(copt::JUNCTION_POINTS)) {
                    for (const KVector& point : *points) junctions.push_back(point + off);
                }
            }
            // The segment arriving at the target records how the target's graph maps into the
            // route's coordinates. That graph can differ from the segment's own, as when the
            // target is a port of the compound node and the segment ends at its dummy inside.
            if (actual_port(store, store.edge_target_port(g)) == target) {
                store.edge(edge).properties.set(ip::TARGET_OFFSET,
                                                target_graph == in ? off : translations.between(target_graph, reference));
            }
            std::vector<graph::LLabelId> kept;
            const std::vector<graph::LLabelId> labels = store.edge(g).labels;
            for (const graph::LLabelId label : labels) {
                // A merged segment may carry labels of several edges. Those of other edges stay on
                // it until their own edge is handled.
                if (store.label(label).properties.try_get(ip::ORIGINAL_LABEL_EDGE) == edge) {
                    const LGraphId label_graph =
                        store.node_owning_graph(node_of_port(store, store.edge_source_port(g)));
                    store.label(label).position += translations.between(label_graph, reference);
                    store.edge(edge).labels.push_back(label);
                } else {
                    kept.push_back(label);
                }
            }
            store.edge(g).labels = std::move(kept);
            removals.push_back(g);
        }
        if (has_junctions) store.edge(edge).properties.set(copt::JUNCTION_POINTS, std::move(junctions));
        store.edge_set_source(edge, source);
        store.edge_set_target(edge, target);
    }

    std::unordered_set<LEdgeId> removed;
    // A merged segment was noted once for each edge it carries, so the set makes sure it is
    // detached a single time.
    for (const LEdgeId g : removals) {
        if (!removed.insert(g).second) continue;
        if (store.edge(g).source) store.edge_set_source(g, std::nullopt);
        if (store.edge(g).target) store.edge_set_target(g, std::nullopt);
    }
}

}  // namespace morvik::alg_layered::compound
