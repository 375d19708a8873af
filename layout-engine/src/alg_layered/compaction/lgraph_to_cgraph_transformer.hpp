// Turns a routed layered graph into the constraint graph of one-dimensional compaction and carries the
// compacted x coordinates back. Every node becomes a rectangle in a group of its own; every vertical
// piece of an edge route becomes one too, joining the group of the node beside whose north or south
// side it runs. Comment boxes follow the node they are attached to.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "alg_common/compaction/c_graph.hpp"
#include "alg_layered/compaction/vertical_segment.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"

namespace morvik::alg_layered::compaction {

using graph::LGraphArena;
using graph::LGraphId;
using graph::LNodeId;
using EdgeRouting = core::options_gen::EdgeRouting;

// A comment box, the node it follows and its position relative to that node.
struct CommentBox {
    LNodeId comment;
    LNodeId reference;
    graph::KVector offset;
};

class LGraphToCGraphTransformer {
public:
    std::vector<CommentBox> comment_boxes;
    // Per node of the whole store: its CNode; absent for comment boxes and nodes of other graphs.
    std::vector<std::optional<std::uint32_t>> node_cnodes;
    // Per vertical segment: the CNode that carries it (a joined segment's is its survivor's).
    std::vector<std::optional<std::uint32_t>> segment_cnodes;
    std::vector<VerticalSegment> vertical_segments;
    // Per CNode: the directions towards which it has more edges.
    std::vector<DirectionFlags> locks;
    // A copy of the graph's spline data with SPLINES routing.
    std::optional<p5edges::SplineSegmentStore> spline_store;
    LGraphId graph{};
    EdgeRouting edge_routing = EdgeRouting::ORTHOGONAL;

    // The constraint graph of the graph; sets every layer's id to its index. Fails with "Compaction
    // not supported for {} edges." for routings other than ORTHOGONAL and SPLINES.
    std::expected<alg_common::compaction::CGraph, std::string> transform(LGraphArena& arena, LGraphId graph);

    // Makes the CNode of vertical segment `index` (a merge survivor).
    void vertical_segment_to_cnode(const LGraphArena& arena, alg_common::compaction::CGraph& cgraph,
                                   std::uint32_t index);

    // Writes the compacted CGraph, back in the coordinates of LEFT, into the graph: node and route x
    // coordinates, comment boxes, spline boxes, external-port dummies, the graph's size and offset.
    // Gives up the spline store.
    void apply_layout(LGraphArena& arena, const alg_common::compaction::CGraph& cgraph);

    // Spreads the straight spline segments at route positions first .. end-1 evenly between the
    // fixed segments a and b; returns the last centre.
    double adjust_control_point_between_segments(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                                                 std::size_t b, std::size_t first, std::size_t end,
                                                 const std::vector<std::size_t>& route);

private:
    void collect_orthogonal(const LGraphArena& arena, const alg_common::compaction::CGraph& cgraph,
                            std::vector<std::uint32_t>& made);
    void collect_splines(const LGraphArena& arena, std::vector<std::uint32_t>& made);
    std::uint32_t add_segment(VerticalSegment segment, graph::LEdgeId edge, std::vector<std::uint32_t>& made);
    // The shift of the node's CNode; aborts when it has none.
    double node_shift(const alg_common::compaction::CGraph& cgraph, LNodeId node) const;
};

}  // namespace morvik::alg_layered::compaction
