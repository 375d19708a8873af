// The bend-point writer of an orthogonal routing generator: puts the segments' lines at their routing
// slots and writes the bend points and junction points of their edges.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p5edges/routing_direction.hpp"
#include "alg_layered/p5edges/segment_store.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_layered::p5edges {

// Exact equality of points, with a hash that agrees with it: -0.0 hashes as 0.0, and NaN, which
// equals nothing, never finds a stored point.
struct ExactPointHash {
    std::size_t operator()(const graph::KVector& p) const noexcept {
        const double x = p.x == 0.0 ? 0.0 : p.x;
        const double y = p.y == 0.0 ? 0.0 : p.y;
        return std::hash<double>{}(x) * 31u + std::hash<double>{}(y);
    }
};

struct BaseRoutingDirectionStrategy {
    RoutingDirection direction;
    // The junction points written since the list was last emptied, in order, and their index.
    std::vector<graph::KVector> created_junction_points;
    std::unordered_set<graph::KVector, ExactPointHash> junction_point_index;

    explicit BaseRoutingDirectionStrategy(RoutingDirection d) : direction(d) {}

    void clear_junction_points() {
        created_junction_points.clear();
        junction_point_index.clear();
    }

    // Writes the bend points of the edges that leave the segment's ports, on its line at
    // start + slot x edge spacing (the slot term negated for SOUTH_TO_NORTH). A segment created by a
    // split is written together with the segment it was split from.
    void calculate_bend_points(graph::LGraphArena& store, const SegmentStore& segments, SegmentId segment,
                               double start_position, double edge_spacing);

    // Adds (x, y) to the edge's junction points where the hyperedge branches: strictly inside the
    // segment, or at an end where both an incoming and an outgoing piece meet it; a point already
    // written since the list was emptied is not added again.
    void add_junction_point_if_necessary(graph::LGraphArena& store, graph::LEdgeId edge, const SegmentStore& segments,
                                         SegmentId segment, double x, double y);
};

}  // namespace morvik::alg_layered::p5edges
