// The spline routing data of one graph: the segments that the spline router creates per layer gap,
// the ordering dependencies between them and the per-edge anchor records. The router leaves the
// store on the graph; post-compaction, breaking-point removal and the final spline bend points
// calculator read it and may store an updated copy. Segments refer to ports, nodes, edges and to
// each other only by index, so copying the store copies everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p5edges {

namespace splines {

// A segment is addressed by its index in SplineSegmentStore::segments, a dependency by its index in
// SplineSegmentStore::deps.
using SegmentIndex = std::size_t;
using DependencyIndex = std::size_t;

// One of the two port sets of a gap: the left layer's side or the right layer's side.
enum class SideToProcess : std::uint8_t { LEFT, RIGHT };

// `source` is to lie left of `target`; `weight` counts the crossings this order saves (0 for both
// directions of a tie).
struct Dependency {
    SegmentIndex source = 0;
    SegmentIndex target = 0;
    std::int32_t weight = 0;
    friend bool operator==(const Dependency&, const Dependency&) = default;
};

struct EdgeInformation {
    double start_y = 0.0;
    double end_y = 0.0;
    bool normal_source_node = false;
    bool normal_target_node = false;
    bool inverted_left = false;
    bool inverted_right = false;
    friend bool operator==(const EdgeInformation&, const EdgeInformation&) = default;
};

// Fields in declaration order; the text form and equality follow it. Doubles compare numerically.
struct SplineSegment {
    bool handled = false;
    std::vector<graph::LPortId> left_ports;
    std::vector<graph::LPortId> right_ports;
    std::vector<DependencyIndex> outgoing;
    std::vector<DependencyIndex> incoming;
    std::int32_t mark = 0;
    std::int32_t inweight = 0;
    std::int32_t outweight = 0;
    std::int32_t rank = 0;
    std::vector<graph::LEdgeId> edges;
    bool is_straight = false;
    morvik::graph::RuvRectangle bounding_box;
    bool is_west_of_initial_layer = false;
    double x_delta = 0.0;
    std::optional<graph::LPortId> source_port;
    std::optional<graph::LPortId> target_port;
    bool initial_segment = false;
    bool last_segment = false;
    std::optional<graph::LNodeId> source_node;
    std::optional<graph::LNodeId> target_node;
    bool inverse_order = false;
    double hyper_edge_top_y_pos = 0.0;
    double hyper_edge_bottom_y_pos = 0.0;
    double center_control_point_y = 0.0;
    std::vector<std::pair<graph::LEdgeId, EdgeInformation>> edge_information;

    friend bool operator==(const SplineSegment&, const SplineSegment&) = default;

    // The segment of the hyperedge at `port`, formed by the edges of `pairs` (not empty); `side` is
    // the port set holding `port` itself.
    static SplineSegment new_hyper(const graph::LGraphArena& arena, graph::LPortId port,
                                   const std::vector<std::pair<SideToProcess, graph::LEdgeId>>& pairs,
                                   SideToProcess side);
    // The segment of one edge whose ends both lie in the gap's port sets; the flags tell whether the
    // source and the target port lie in the left set (else they lie in the right set).
    static SplineSegment new_single(const graph::LGraphArena& arena, graph::LEdgeId edge, bool source_in_left,
                                    bool target_in_left);

    // Records the edge (once in `edges`, once more in `edge_information` per call).
    void add_edge(const graph::LGraphArena& arena, graph::LEdgeId edge);

    // The first information entry recorded for the edge, or null.
    const EdgeInformation* information_of(graph::LEdgeId edge) const noexcept;
};

// The height at which edges attach to the port: a north or south port's SPLINE_NS_PORT_Y_COORD,
// otherwise (and for the port of an external-port dummy) node y + port y + anchor y.
double anchor_y(const graph::LGraphArena& arena, graph::LPortId port);

// 1 - 0.9 in double precision (0.09999999999999998): the weight of the centre in the vertical ends.
inline constexpr double CENTER_WEIGHT = 1.0 - 0.9;

std::string debug_text(const Dependency& dep);
std::string debug_text(const EdgeInformation& info);
std::string debug_text(const SplineSegment& segment);

}  // namespace splines

struct SplineSegmentStore {
    std::vector<splines::SplineSegment> segments;
    std::vector<splines::Dependency> deps;
    // Equal when every field of every record is equal; doubles compare numerically (NaN is unequal
    // to itself, 0.0 equals -0.0).
    friend bool operator==(const SplineSegmentStore&, const SplineSegmentStore&) = default;
};

std::string debug_text(const SplineSegmentStore& store);
std::string java_text(const SplineSegmentStore& store);

}  // namespace morvik::alg_layered::p5edges
