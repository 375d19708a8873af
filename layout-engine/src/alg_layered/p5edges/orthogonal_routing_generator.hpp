// Routes the edges that cross one gap (between two neighbouring layers, or between a layer and the
// graph's border) with horizontal and vertical pieces only. Connected ports are grouped into
// hyperedge segments, one line each; dependencies say which line should lie nearer the source side;
// their cycles are broken (critical ones by splitting segments); every segment gets a routing slot,
// and the direction strategy writes the bend points. The number of slots tells the caller how wide
// the gap must be.
//
// The random state is any type with the generator's `std::int32_t next_int(std::int32_t bound)`;
// only the cycle detector draws from it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p5edges/direction.hpp"
#include "alg_layered/p5edges/hyper_edge_cycle_detector.hpp"
#include "alg_layered/p5edges/segment_store.hpp"

namespace morvik::alg_layered::p5edges {

// Built by a router for one direction and kept for every gap it routes.
struct OrthogonalRoutingGenerator {
    BaseRoutingDirectionStrategy strategy;
    // The distance between two neighbouring routing slots.
    double edge_spacing;
    // Two pieces closer than this conflict: half the edge spacing.
    double conflict_threshold;
    // Two pieces closer than this must never overlap; route_edges sets it anew for every gap.
    double critical_conflict_threshold = 0.0;

    OrthogonalRoutingGenerator(RoutingDirection direction, double spacing)
        : strategy{direction}, edge_spacing(spacing), conflict_threshold(0.5 * spacing) {}
};

namespace orthogonal_routing_generator {

// The segments of one route_edges call: the store, the routed segments in order of creation (split
// partners appended), and the number of critical dependencies found between them.
struct GapSegments {
    SegmentStore store;
    std::vector<SegmentId> list;
    std::int32_t critical_dependencies = 0;
};

// Creates a segment for every port on `side` of the nodes that has an outgoing edge and no segment
// yet, with everything connected to it.
void create_hyper_edge_segments(const OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                                std::span<const graph::LNodeId> nodes, core::options_gen::PortSide side,
                                SegmentStore& segments, std::vector<SegmentId>& list, PortSegmentMap& port_map);

// The smallest gap between distinct values (compared by bit pattern, in the total order of doubles);
// the largest finite double when fewer than two distinct values are given.
double minimum_difference(std::vector<double> values);
// The smaller minimum difference of the incoming and of the outgoing coordinates of the segments.
double minimum_horizontal_segment_distance(const SegmentStore& segments, std::span<const SegmentId> list);

// Adds the dependencies one pair of segments needs; returns the number of critical ones added.
std::int32_t create_dependency_if_necessary(SegmentStore& segments, SegmentId first, SegmentId second,
                                            double conflict_threshold, double critical_conflict_threshold);

// Steps 1 and 2 of route_edges: segments of the source nodes' source side, then of the target nodes'
// target side; the generator's critical conflict threshold.
GapSegments create_segment_list(OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                                std::span<const graph::LNodeId> source_nodes,
                                std::span<const graph::LNodeId> target_nodes);
// Step 3: the dependencies of every pair.
void create_dependencies(const OrthogonalRoutingGenerator& generator, GapSegments& gap);
// Steps 1 to 3.
GapSegments create_segments(OrthogonalRoutingGenerator& generator, const graph::LGraphArena& store,
                            std::span<const graph::LNodeId> source_nodes, std::span<const graph::LNodeId> target_nodes);

// When the order of the segments alone decides their dependencies, gives every segment the routing
// slot that steps 3 to 7 would give it, without forming the dependencies, and returns true; leaves
// the gap as it is and returns false otherwise. That is the case when every segment that is not
// straight joins one source-side and one target-side coordinate, no coordinate of one lies near a
// coordinate of the other side of another (no conflicts), and the segments running towards lower
// coordinates (ascending in both ends) all start before those running towards higher ones (also
// ascending in both ends): then two segments depend on each other only when they run the same way
// and overlap, the one starting nearer to where both run lies nearer the target side, and the
// dependencies are acyclic, so cycle breaking neither draws nor changes anything and each slot is
// the length of the longest chain of dependencies leading to the segment.
bool assign_slots_by_order(const OrthogonalRoutingGenerator& generator, GapSegments& gap);

// Removes each given dependency of weight 0 and reverses every other one, in the given order.
void remove_or_reverse(SegmentStore& segments, std::span<const DependencyId> dependencies);

// Makes the dependency graph of the listed segments acyclic.
template <class Random>
void break_non_critical_cycles(SegmentStore& segments, std::span<const SegmentId> list, Random& random) {
    const std::vector<DependencyId> against = hyper_edge_cycle_detector::detect_cycles(segments, list, false, random);
    remove_or_reverse(segments, against);
}

// Steps 6 to 9 of route_edges: routing slots by topological numbering and the rightward pull, bend
// points of every segment that is not straight, the slot count; empties the created junction points.
std::int32_t assign_slots_and_write_bend_points(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store,
                                                GapSegments& gap, double start_position);
// Steps 8 and 9 with the slots as they are.
std::int32_t write_bend_points(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store, GapSegments& gap,
                               double start_position);

// Routes the gap between the source nodes (the layer on the source side, in layer order; empty when
// there is none) and the target nodes; slot 0 lies at the start position. Returns the number of
// routing slots the gap needs (0 when every segment is straight). Changes the graph only through the
// bend points and junction points of the routed edges.
template <class Random>
std::int32_t route_edges(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store,
                         std::span<const graph::LNodeId> source_nodes, std::span<const graph::LNodeId> target_nodes,
                         double start_position, Random& random);

}  // namespace orthogonal_routing_generator

}  // namespace morvik::alg_layered::p5edges

// The splitter is needed by route_edges' body only.
#include "alg_layered/p5edges/hyper_edge_segment_splitter.hpp"

namespace morvik::alg_layered::p5edges::orthogonal_routing_generator {

template <class Random>
std::int32_t route_edges(OrthogonalRoutingGenerator& generator, graph::LGraphArena& store,
                         std::span<const graph::LNodeId> source_nodes, std::span<const graph::LNodeId> target_nodes,
                         double start_position, Random& random) {
    GapSegments gap = create_segment_list(generator, store, source_nodes, target_nodes);
    if (assign_slots_by_order(generator, gap)) return write_bend_points(generator, store, gap, start_position);
    create_dependencies(generator, gap);
    if (gap.critical_dependencies >= 2) {
        const std::vector<DependencyId> critical =
            hyper_edge_cycle_detector::detect_cycles(gap.store, gap.list, true, random);
        hyper_edge_segment_splitter::split_segments(generator, gap.store, critical, gap.list);
    }
    break_non_critical_cycles(gap.store, gap.list, random);
    return assign_slots_and_write_bend_points(generator, store, gap, start_position);
}

}  // namespace morvik::alg_layered::p5edges::orthogonal_routing_generator
