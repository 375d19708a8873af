// The import of one level of the arena graph into the layered store: the laid-out node becomes a
// layered graph, its children nodes, their ports ports, the edges between them edges; ports of the
// laid-out node that edges use from inside become external-port dummies, and with INCLUDE_CHILDREN
// nested levels become nested layered graphs. Every layered element records its input element as
// ORIGIN. The import also writes into the input: model orders, the sides and border offsets of the
// laid-out node's ports, and FREE port constraints on nodes whose minimum size it computes.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "graph/ids.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_layered::importer {

using morvik::graph::EdgeId;
using morvik::graph::LabelId;
using morvik::graph::NodeId;
using morvik::graph::PortId;
using morvik::graph::RuvGraph;

class RuvGraphImporter {
public:
    explicit RuvGraphImporter(RuvGraph& graph) : graph_(graph) {}

    // Imports the level under the node; the top-level layered graph, or the first error met.
    std::expected<graph::LGraphId, std::string> import_graph(NodeId node, graph::LGraphArena& arena);

    // A layered graph for a graph node: its options, a defined direction, and its padding (inside
    // node-label padding plus PADDING). Fails when the node's inside labels cannot be measured.
    std::expected<graph::LGraphId, std::string> create_lgraph(NodeId node, graph::LGraphArena& arena);
    // Imports one node with its ports and labels into the layered graph (added to its layerless nodes).
    graph::LNodeId transform_node(NodeId node, graph::LGraphArena& arena, graph::LGraphId graph);
    // Imports one edge into the layered graph, whose coordinates are the interior of `parent`.
    std::expected<graph::LEdgeId, std::string> transform_edge(EdgeId edge, NodeId parent, graph::LGraphArena& arena,
                                                              graph::LGraphId graph);
    // Imports one label; the caller lists it with its owner.
    graph::LLabelId transform_label(LabelId label, graph::LGraphArena& arena);
    // Raises the layered graph's minimum size to what its graph node's ports and labels need.
    std::expected<void, std::string> calculate_minimum_graph_size(NodeId node, graph::LGraphArena& arena,
                                                                  graph::LGraphId graph);
    // Whether the children, ports and edges under the node are numbered by model order.
    bool needs_model_order_based_on_parent(NodeId node) const;

    // Fixes the side of a port of the layered graph's graph node and stores it on the input port.
    std::expected<void, std::string> ensure_defined_port_side(const graph::LGraphArena& arena, graph::LGraphId graph,
                                                              PortId port);
    // Edges leading from the port's node to the outside minus those leading inside.
    std::expected<std::int32_t, std::string> calculate_net_flow(PortId port) const;

private:
    std::expected<void, std::string> import_flat(NodeId node, graph::LGraphArena& arena, graph::LGraphId top);
    std::expected<void, std::string> import_hierarchy(NodeId node, graph::LGraphArena& arena, graph::LGraphId top);
    // Records EXTERNAL_PORTS and HYPEREDGES when ports of the node are used from inside.
    std::expected<void, std::string> detect_external_ports(NodeId node, graph::LGraphArena& arena,
                                                           graph::LGraphId top);
    std::expected<void, std::string> create_external_port_dummies(NodeId node, graph::LGraphArena& arena,
                                                                  graph::LGraphId top);
    // Imports the labels that have text and no noLayout, in order.
    std::vector<graph::LLabelId> transform_labels(const std::vector<LabelId>& labels, graph::LGraphArena& arena);
    // The layered end of an edge end, through the port map or the external-port map.
    struct LayeredEnd {
        std::optional<graph::LNodeId> node;
        std::optional<graph::LPortId> port;
    };
    LayeredEnd layered_end(morvik::graph::ShapeId end, NodeId node, const graph::LGraphArena& arena) const;

    RuvGraph& graph_;
    std::unordered_map<NodeId, graph::LNodeId> node_map_;
    std::unordered_map<PortId, graph::LPortId> port_map_;
    std::unordered_map<PortId, graph::LNodeId> external_port_map_;
};

}  // namespace morvik::alg_layered::importer
