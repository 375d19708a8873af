/*
 * Turns segments with assigned routing slots into bend points on their edges, and records junction
 * points where edges of a segment meet. The slot gives the position of a segment's line, and the
 * port coordinates give the places where an edge enters and leaves it. Each bend is appended to
 * its edge and then tested against the segment whose line it lies on. Junction points found so far
 * are kept in the strategy object, so a point is recorded once across the segments it handles.
 */
#include "alg_layered/p5edges/direction.hpp"

#include <cmath>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges {

using graph::KVector;

namespace {

// The line's place along the axis across the segments.
double slot_position(std::int32_t slot, double edge_spacing, RoutingDirection direction, double start) {
    // Slot 2 with spacing 10 and start 100 gives 120 for a sign of 1 and 80 for a sign of -1.
    return static_cast<double>(slot) * edge_spacing * slot_sign(direction) + start;
}

// The cross coordinate of a port is measured across the segment lines, which is the axis along which
// the segment store measures its ports.
double cross_coordinate(const graph::LGraphArena& store, graph::LPortId port, RoutingDirection direction) {
    return hyper_edge_segment::port_coordinate(store, port, direction);
}

}  // namespace

void BaseRoutingDirectionStrategy::calculate_bend_points(graph::LGraphArena& store, const SegmentStore& segments,
                                                         SegmentId segment_id, double start_position,
                                                         double edge_spacing) {
    const HyperEdgeSegment& segment = segments.segment(segment_id);
    // A segment with a split partner but no split_by adds nothing itself; the run for the half
    // that has split_by writes the bends on both lines.
    if (segment.split_partner && !segment.split_by) return;
    const double position = slot_position(segment.routing_slot, edge_spacing, direction, start_position);
    std::optional<SegmentId> partner_id = segment.split_partner;
    double partner_position = 0.0;
    double split = 0.0;
    if (partner_id) {
        const HyperEdgeSegment& partner = segments.segment(*partner_id);
        partner_position = slot_position(partner.routing_slot, edge_spacing, direction, start_position);
        // The two lines of a split pair are joined at the partner's first incoming coordinate, so
        // that list must not be empty.
        if (partner.incoming_coordinates.empty()) fail(debug_text(*partner_id) + " has no incoming coordinate");
        split = partner.incoming_coordinates.front();
    }
    const bool horizontal = measures_y(direction);
    auto point = [horizontal](double along_slot, double cross) {
        return horizontal ? KVector{along_slot, cross} : KVector{cross, along_slot};
    };
    // Bends must be added in order from source to target, because each call appends to the end of
    // the edge's list.
    auto add = [&](graph::LEdgeId edge, SegmentId tested, KVector p) {
        store.edge(edge).bend_points.push_back(p);
        add_junction_point_if_necessary(store, edge, segments, tested, p.x, p.y);
    };
    for (const graph::LPortId port : segment.ports) {
        // Edges are only read and bend points appended, so the port's list stays as it is.
        const std::vector<graph::LEdgeId>& outgoing = store.port(port).outgoing_edges;
        for (std::size_t i = 0; i < outgoing.size(); ++i) {
            const graph::LEdgeId edge = outgoing[i];
            if (store.edge_source_node(edge) == store.edge_target_node(edge)) continue;
            const double s = cross_coordinate(store, *store.edge(edge).source, direction);
            const double t = cross_coordinate(store, *store.edge(edge).target, direction);
            // Ends that are level within the tolerance need no bend, and the edge stays a straight
            // line.
            if (std::abs(s - t) <= ROUTING_TOLERANCE) continue;
            // With the line at x 120, s 30 and t 70, the bends are (120,30) and (120,70). With a
            // partner line at 140 and a split at 50 they are (120,30), (120,50), (140,50) and
            // (140,70).
            add(edge, segment_id, point(position, s));
            if (partner_id) {
                add(edge, segment_id, point(position, split));
                add(edge, *partner_id, point(partner_position, split));
                add(edge, *partner_id, point(partner_position, t));
            } else {
                add(edge, segment_id, point(position, t));
            }
        }
    }
}

void BaseRoutingDirectionStrategy::add_junction_point_if_necessary(graph::LGraphArena& store, graph::LEdgeId edge,
                                                                   const SegmentStore& segments, SegmentId segment_id,
                                                                   double x, double y) {
    const KVector point{x, y};
    // Edges that share a port produce the same bend, and only the first of them receives the
    // junction point.
    if (junction_point_index.contains(point)) return;
    const HyperEdgeSegment& segment = segments.segment(segment_id);
    const double p = measures_y(direction) ? y : x;
    // Strictly between its ends, the segment's line continues to both sides of the bend.
    const bool inside = segment.start_coordinate < p && p < segment.end_coordinate;
    bool at_boundary = false;
    const std::vector<double>& in = segment.incoming_coordinates;
    const std::vector<double>& out = segment.outgoing_coordinates;
    // At an end of the line, a bend is a junction only if an incoming and an outgoing coordinate
    // coincide there. For a segment from 30 to 70, p = 30 counts when both lists start at 30; if
    // the outgoing list starts at 50, it is a plain corner. The test relies on both lists running
    // in order along the line.
    if (!in.empty() && !out.empty()) {
        at_boundary = (std::abs(p - in.front()) < ROUTING_TOLERANCE && std::abs(p - out.front()) < ROUTING_TOLERANCE) ||
                      (std::abs(p - in.back()) < ROUTING_TOLERANCE && std::abs(p - out.back()) < ROUTING_TOLERANCE);
    }
    if (!inside && !at_boundary) return;
    graph::PropertyMap& properties = store.edge(edge).properties;
    if (graph::KVectorChain* chain = properties.find_mut(core::options_gen::JUNCTION_POINTS)) {
        chain->push_back(point);
    } else {
        properties.set(core::options_gen::JUNCTION_POINTS, graph::KVectorChain{{point}});
    }
    // The list and the index must be extended together, as the duplicate test above consults only
    // the index.
    created_junction_points.push_back(point);
    junction_point_index.insert(point);
}

}  // namespace morvik::alg_layered::p5edges
