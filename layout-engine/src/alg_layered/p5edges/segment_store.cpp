/*
 * Builds hyperedge segments from connected ports and keeps the dependencies between them, with ids
 * in place of pointers. A walk over the edges gathers the ports of one segment and sorts their
 * coordinates into an incoming and an outgoing list, from whose ends the extent is derived. A
 * segment can then be split on trial or for good. Each dependency is recorded twice, in its own
 * source and target and in the lists of those segments, so both records must change together.
 */
#include "alg_layered/p5edges/segment_store.hpp"

#include <cmath>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"
#include "graph/arena.hpp"

namespace morvik::alg_layered::p5edges {

using core::javacompat::math_max;
using core::javacompat::math_min;

SegmentId SegmentStore::create_segment() {
    // The id is the list's size before the append, which makes it the index of the new element.
    const SegmentId id = morvik::graph::arena_next_id<SegmentId>(segments.size());
    segments.emplace_back();
    return id;
}

namespace hyper_edge_segment {

bool is_straight(const HyperEdgeSegment& segment) noexcept {
    // A segment without coordinates has a NaN extent, the comparison fails, and it does not count
    // as straight.
    return std::abs(segment.start_coordinate - segment.end_coordinate) < ROUTING_TOLERANCE;
}

// Keeps the list ascending. Only the stored side is rounded to float: 10.5 added twice is kept
// once, while 0.1 added twice is kept twice, because 0.1 as a float lies slightly above the
// double.
void insert_coordinate(std::vector<double>& coordinates, double value) {
    using core::duvaved::rounded_to_float;
    // The rounded values of a list built this way never decrease (NaN aside), so a value above the
    // last one passes every stored value: append without walking.
    if (!coordinates.empty()) {
        const double last = rounded_to_float(coordinates.back());
        if (last < value) {
            coordinates.push_back(value);
            return;
        }
    }
    for (auto it = coordinates.begin(); it != coordinates.end(); ++it) {
        const double stored = rounded_to_float(*it);
        if (stored == value) return;
        if (stored > value) {
            coordinates.insert(it, value);
            return;
        }
    }
    // Reached for an empty list, and for a NaN value, which fails each comparison above.
    coordinates.push_back(value);
}

// Both bounds are inclusive: {10, 20, 30} with 10 to 20 gives 2. The early exit relies on the
// ascending order. NaN bounds, as an empty segment has, give 0.
std::int32_t count_within(const std::vector<double>& coordinates, double start, double end) noexcept {
    std::int32_t count = 0;
    for (const double v : coordinates) {
        if (v > end) break;
        if (start <= v) ++count;
    }
    return count;
}

// Looks only at the ends of the lists, so they must be sorted, and it must run again after each
// change to them. Incoming {10, 40} and outgoing {5, 20} give 5 to 40.
void recompute_extent(HyperEdgeSegment& segment) {
    const std::vector<double>& in = segment.incoming_coordinates;
    const std::vector<double>& out = segment.outgoing_coordinates;
    if (in.empty() && out.empty()) {
        segment.start_coordinate = std::numeric_limits<double>::quiet_NaN();
        segment.end_coordinate = std::numeric_limits<double>::quiet_NaN();
    } else if (in.empty()) {
        segment.start_coordinate = out.front();
        segment.end_coordinate = out.back();
    } else if (out.empty()) {
        segment.start_coordinate = in.front();
        segment.end_coordinate = in.back();
    } else {
        segment.start_coordinate = math_min(in.front(), out.front());
        segment.end_coordinate = math_max(in.back(), out.back());
    }
}

double port_coordinate(const graph::LGraphArena& store, LPortId port_id, RoutingDirection direction) {
    const graph::LPort& port = store.port(port_id);
    if (!port.node) fail("port without node");
    const graph::LNode& node = store.node(*port.node);
    if (measures_y(direction)) return node.position.y + port.position.y + port.anchor.y;
    return node.position.x + port.position.x + port.anchor.x;
}

namespace {

// Assigns one port: map entry, port list, coordinate, extent.
void assign_port(SegmentStore& segments, const graph::LGraphArena& store, SegmentId segment_id, LPortId port,
                 PortSegmentMap& port_map, RoutingDirection direction) {
    // The entry also marks the port as visited, which is what stops the walk in add_port_positions
    // from taking it again.
    port_map[port] = segment_id;
    const double coordinate = port_coordinate(store, port, direction);
    HyperEdgeSegment& segment = segments.segment(segment_id);
    segment.ports.push_back(port);
    // For WEST_TO_EAST an EAST port counts as incoming, since its edge enters the segment there. A
    // port on any other side falls into the outgoing list.
    if (store.port(port).side == source_side(direction)) {
        insert_coordinate(segment.incoming_coordinates, coordinate);
    } else {
        insert_coordinate(segment.outgoing_coordinates, coordinate);
    }
    recompute_extent(segment);
}

}  // namespace

// Puts the port and whatever it reaches through edges in either direction into one segment. The
// first port is assigned without looking at the map, so callers must pass one that is not yet
// mapped. The explicit stack keeps long chains of ports off the call stack.
void add_port_positions(SegmentStore& segments, const graph::LGraphArena& store, SegmentId segment, LPortId port,
                        PortSegmentMap& port_map, RoutingDirection direction) {
    // One frame per port on the depth-first path: `next` counts the port's connections handled so
    // far, its incoming edges' sources first, then its outgoing edges' targets.
    struct Frame {
        LPortId port;
        std::size_t next;
    };
    std::vector<Frame> stack;
    assign_port(segments, store, segment, port, port_map, direction);
    stack.push_back({port, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const graph::LPort& current = store.port(frame.port);
        const std::size_t in_count = current.incoming_edges.size();
        if (frame.next >= in_count + current.outgoing_edges.size()) {
            stack.pop_back();
            continue;
        }
        // The counter moves on before a push can make the frame reference stale. With two incoming
        // edges and one outgoing, k = 0 and 1 pick the sources and k = 2 picks outgoing edge 0.
        const std::size_t k = frame.next++;
        std::optional<LPortId> other;
        if (k < in_count) {
            const graph::LEdgeId edge = current.incoming_edges[k];
            other = store.edge(edge).source;
            if (!other) fail(debug_text(edge) + " has no source port");
        } else {
            const graph::LEdgeId edge = current.outgoing_edges[k - in_count];
            other = store.edge(edge).target;
            if (!other) fail(debug_text(edge) + " has no target port");
        }
        // Also ends cycles, and skips the way back to the port the walk came from.
        if (port_map.contains(*other)) continue;
        assign_port(segments, store, segment, *other, port_map, direction);
        stack.push_back({*other, 0});  // invalidates `frame`
    }
}

// The trial leaves the original segment as it was. The two halves get copies of its coordinates,
// but no ports, no dependencies and no coordinate for the split itself, and they remain in the
// store afterwards.
std::pair<SegmentId, SegmentId> simulate_split(SegmentStore& segments, SegmentId segment_id) {
    const SegmentId split = segments.create_segment();
    const SegmentId partner = segments.create_segment();
    // References are taken only after both segments exist, so growth of the store cannot leave one
    // dangling.
    const HyperEdgeSegment& original = segments.segment(segment_id);
    HyperEdgeSegment& s = segments.segment(split);
    s.incoming_coordinates = original.incoming_coordinates;
    s.split_by = original.split_by;
    s.split_partner = partner;
    recompute_extent(s);
    HyperEdgeSegment& p = segments.segment(partner);
    p.outgoing_coordinates = original.outgoing_coordinates;
    p.split_partner = split;
    recompute_extent(p);
    return {split, partner};
}

// The original keeps its incoming side, the partner takes over the outgoing side, and position
// joins them. Incoming {10}, outgoing {30, 50} and position 70 give an original spanning 10 to 70
// and a partner spanning 30 to 70. The ports and their map entries stay with the original.
SegmentId split_at(SegmentStore& segments, SegmentId segment_id, double position) {
    const SegmentId partner_id = segments.create_segment();
    HyperEdgeSegment& segment = segments.segment(segment_id);
    HyperEdgeSegment& partner = segments.segment(partner_id);
    segment.split_partner = partner_id;
    partner.split_partner = segment_id;
    partner.outgoing_coordinates = std::move(segment.outgoing_coordinates);
    segment.outgoing_coordinates.assign(1, position);
    partner.incoming_coordinates.assign(1, position);
    recompute_extent(segment);
    recompute_extent(partner);
    // The old dependencies belong to the undivided segment, so both halves end up with none and
    // the caller has to create new ones. Each remove shortens the list it is read from, hence the
    // loop on front() instead of an iteration.
    while (!segments.segment(segment_id).incoming_dependencies.empty()) {
        hyper_edge_segment_dependency::remove(segments, segments.segment(segment_id).incoming_dependencies.front());
    }
    while (!segments.segment(segment_id).outgoing_dependencies.empty()) {
        hyper_edge_segment_dependency::remove(segments, segments.segment(segment_id).outgoing_dependencies.front());
    }
    return partner_id;
}

}  // namespace hyper_edge_segment

namespace hyper_edge_segment_dependency {

void set_source(SegmentStore& segments, DependencyId dependency, std::optional<SegmentId> source) {
    if (source) segments.segment(*source);  // an unknown segment aborts before anything changes
    HyperEdgeSegmentDependency& d = segments.dependency(dependency);
    // The old segment has to forget the dependency before the new one lists it. Setting the same
    // source again therefore moves it to the end of that list.
    if (d.source) std::erase(segments.segment(*d.source).outgoing_dependencies, dependency);
    d.source = source;
    if (source) segments.segment(*source).outgoing_dependencies.push_back(dependency);
}

// The counterpart of set_source for the incoming lists; an empty target only detaches the
// dependency.
void set_target(SegmentStore& segments, DependencyId dependency, std::optional<SegmentId> target) {
    if (target) segments.segment(*target);
    HyperEdgeSegmentDependency& d = segments.dependency(dependency);
    if (d.target) std::erase(segments.segment(*d.target).incoming_dependencies, dependency);
    d.target = target;
    if (target) segments.segment(*target).incoming_dependencies.push_back(dependency);
}

namespace {

DependencyId create(SegmentStore& segments, SegmentId source, SegmentId target, std::int32_t weight, bool critical) {
    const DependencyId id = morvik::graph::arena_next_id<DependencyId>(segments.dependencies.size());
    // Starts with no ends, so that the setters below find nothing to detach and make the list
    // entries themselves.
    segments.dependencies.push_back({std::nullopt, std::nullopt, weight, critical});
    set_source(segments, id, source);
    set_target(segments, id, target);
    return id;
}

}  // namespace

DependencyId create_and_add_regular(SegmentStore& segments, SegmentId source, SegmentId target, std::int32_t weight) {
    return create(segments, source, target, weight, false);
}

// Critical dependencies all carry the weight 1; callers cannot choose another.
DependencyId create_and_add_critical(SegmentStore& segments, SegmentId source, SegmentId target) {
    return create(segments, source, target, 1, true);
}

// Only detaches the dependency. Its entry stays in the store, so the ids of the others remain
// valid, and a second call changes nothing.
void remove(SegmentStore& segments, DependencyId dependency) {
    HyperEdgeSegmentDependency& d = segments.dependency(dependency);
    if (d.source) {
        std::erase(segments.segment(*d.source).outgoing_dependencies, dependency);
        d.source.reset();
    }
    if (d.target) {
        std::erase(segments.segment(*d.target).incoming_dependencies, dependency);
        d.target.reset();
    }
}

void reverse(SegmentStore& segments, DependencyId dependency) {
    // A copy, because set_source overwrites the source that set_target needs next. Weight and kind
    // stay as they are.
    const HyperEdgeSegmentDependency d = segments.dependency(dependency);
    set_source(segments, dependency, d.target);
    set_target(segments, dependency, d.source);
}

}  // namespace hyper_edge_segment_dependency

}  // namespace morvik::alg_layered::p5edges
