// Edges that cross hierarchy levels in a joint layout of all levels. Before any level is laid out,
// `preprocess` cuts each such edge into segment edges, one per graph it passes through, joined by
// external-port dummies that stand inside a nested graph for a port of its compound node; the
// root graph keeps the segments of every edge in its CrossHierarchyMap. After all levels are laid
// out, `postprocess` joins each edge's segments back into one route.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/compound/cross_hierarchy_map.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"

namespace morvik::alg_layered::compound {

using options_gen::PortType;

// A segment that leaves a nested graph through a port of its parent node, handed up to the graph
// holding that node.
struct ExternalPort {
    // The crossing edges that leave through the port (several after merging).
    std::vector<graph::LEdgeId> carried_edges;
    // The segment inside the nested graph that ends at the dummy.
    graph::LEdgeId segment_edge;
    // The external-port dummy inside the nested graph.
    graph::LNodeId dummy_node;
    // The parent node's port the dummy stands for.
    graph::LPortId outer_port;
    // Whether the edges continue outside the parent node (false: they end at `outer_port`).
    bool exported = false;
    // OUTPUT when the edges leave the nested graph, INPUT when they enter it.
    PortType port_type = PortType::UNDEFINED;
};

// The state of one preprocessing run.
class Preprocessor {
public:
    CrossHierarchyMap cross_hierarchy_map;
    // For each port of a compound node with a dummy inside its nested graph: that dummy, in the
    // order the dummies were made.
    std::vector<std::pair<graph::LPortId, graph::LNodeId>> dummy_node_map;

    explicit Preprocessor(graph::LGraphArena& store) : store_(store) {}

    // Processes the graph after the graphs nested in its nodes (innermost first, as a post-order
    // walk) and returns the records the graph hands to the graph holding its parent node.
    std::vector<ExternalPort> transform_hierarchy_edges(graph::LGraphId graph, std::optional<graph::LNodeId> parent);

    // Makes or extends the segment carrying `edge` from `inner_port` inside the graph to the graph's
    // border, appending a record to `created`; sets the merge index when a new mergeable record is made.
    void introduce_hierarchical_edge_segment(graph::LGraphId graph, graph::LNodeId parent, graph::LEdgeId edge,
                                             graph::LPortId inner_port, PortType port_type,
                                             std::vector<ExternalPort>& created,
                                             std::optional<std::size_t>& merge_index);

    // The dummy of the port inside the nested graph, made on first use.
    graph::LNodeId ensure_self_loop_dummy(graph::LGraphId nested, graph::LPortId port, std::int32_t net_flow);

    // The dummy made for the port, if any.
    std::optional<graph::LNodeId> dummy_of(graph::LPortId port) const;

private:
    // One graph's work once its nested graphs are done: `contained` holds the records they handed up.
    std::vector<ExternalPort> transform_graph(graph::LGraphId graph, std::optional<graph::LNodeId> parent,
                                              std::vector<ExternalPort> contained);
    void remember_dummy(graph::LPortId port, graph::LNodeId dummy);
    // Appends the dummy to the graph's layerless nodes unless it is listed there already.
    void list_dummy(graph::LGraphId graph, graph::LNodeId dummy);

    graph::LGraphArena& store_;
    std::unordered_map<graph::LPortId, std::size_t> dummy_index_;
    // Per node id: whether a dummy has been listed in its graph by this run.
    std::vector<bool> listed_;
};

// Cuts every crossing edge of the hierarchy below and including the root graph into segments,
// moves its labels onto them, detaches it from its ports and stores the map on the root graph.
void preprocess(graph::LGraphArena& store, graph::LGraphId root);

// Joins each crossing edge's segments into one route in the coordinates of its reference graph,
// reconnects the edge to its own ports and disconnects the segment edges.
void postprocess(graph::LGraphArena& store, graph::LGraphId root);

// A new edge without ports, labels and bend points carrying a copy of the edge's properties
// without its junction points.
graph::LEdgeId create_dummy_edge(graph::LGraphArena& store, graph::LEdgeId edge);

// Levels of graphs below a root (the root 0, its nested graphs 1, ...), each computed once.
class SegmentLevels {
public:
    SegmentLevels(const graph::LGraphArena& store, graph::LGraphId root) : store_(store), root_(root) {}
    // Aborts with "graph is not an ancestor in the hierarchy" when the root is not above the graph.
    std::size_t level(graph::LGraphId graph);

private:
    const graph::LGraphArena& store_;
    graph::LGraphId root_;
    std::unordered_map<graph::LGraphId, std::size_t> levels_;
};

// Route order: OUTPUT segments from the deepest graph outwards, then INPUT segments from the
// outermost graph inwards.
std::weak_ordering compare_segments(SegmentLevels& levels, const CrossHierarchyEdge& a, const CrossHierarchyEdge& b);

// A copy of the segments in route order (a stable sort).
std::vector<CrossHierarchyEdge> sort_segments(const graph::LGraphArena& store, graph::LGraphId root,
                                              const std::vector<CrossHierarchyEdge>& segments);
std::vector<CrossHierarchyEdge> sort_segments(SegmentLevels& levels, const std::vector<CrossHierarchyEdge>& segments);

// Whether the graph is the nested graph of the node or lies below it.
bool is_inside(const graph::LGraphArena& store, graph::LGraphId graph, graph::LNodeId node);

}  // namespace morvik::alg_layered::compound
