// The arena graph that the layout engine reads, lays out and writes back: five growable arrays of
// plain records addressed by 32-bit ids. Records are never removed during a layout call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graph/arena.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::graph {

struct RuvNode {
    std::vector<LabelId> labels;
    std::vector<NodeId> children;
    std::vector<PortId> ports;
    std::vector<EdgeId> contained_edges;
    std::vector<EdgeId> outgoing_edges;  // edges naming the node itself among their sources
    std::vector<EdgeId> incoming_edges;  // edges naming the node itself among their targets
    std::optional<std::string> identifier;
    std::optional<NodeId> parent;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    PropertyMap properties;
};

struct RuvPort {
    std::vector<LabelId> labels;
    std::vector<EdgeId> outgoing_edges;
    std::vector<EdgeId> incoming_edges;
    std::optional<std::string> identifier;
    std::optional<NodeId> parent;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    PropertyMap properties;
};

struct RuvEdge {
    std::vector<LabelId> labels;
    std::vector<ShapeId> sources;
    std::vector<ShapeId> targets;
    std::vector<SectionId> sections;
    std::optional<std::string> identifier;
    std::optional<NodeId> containing_node;
    PropertyMap properties;
};

struct RuvLabel {
    std::vector<LabelId> labels;
    std::string text;
    std::optional<std::string> identifier;
    LabelParent parent;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    PropertyMap properties;
};

struct RuvEdgeSection {
    std::vector<KVector> bend_points;
    std::vector<SectionId> outgoing_sections;
    std::vector<SectionId> incoming_sections;
    std::optional<std::string> identifier;
    std::optional<EdgeId> parent;
    std::optional<ShapeId> outgoing_shape;
    std::optional<ShapeId> incoming_shape;
    PropertyMap properties;
    KVector start;
    KVector end;
};

class RuvGraph {
public:
    std::vector<RuvNode> nodes;
    std::vector<RuvPort> ports;
    std::vector<RuvEdge> edges;
    std::vector<RuvLabel> labels;
    std::vector<RuvEdgeSection> sections;
    NodeId root{0};

    // A graph holding only the root node (id 0).
    RuvGraph();

    // Checked access: an id outside its array aborts.
    RuvNode& node(NodeId id);
    const RuvNode& node(NodeId id) const;
    RuvPort& port(PortId id);
    const RuvPort& port(PortId id) const;
    RuvEdge& edge(EdgeId id);
    const RuvEdge& edge(EdgeId id) const;
    RuvLabel& label(LabelId id);
    const RuvLabel& label(LabelId id) const;
    RuvEdgeSection& section(SectionId id);
    const RuvEdgeSection& section(SectionId id) const;

    // The property map of an edge end.
    PropertyMap& shape_properties(ShapeId shape);
    const PropertyMap& shape_properties(ShapeId shape) const;

    NodeId create_node(std::optional<NodeId> parent);
    PortId create_port(NodeId node);
    EdgeId create_edge(std::optional<NodeId> containing_node);
    LabelId create_label(std::string_view text, LabelParent parent);
    SectionId create_section(EdgeId edge);

    void add_edge_source(EdgeId edge, ShapeId shape);
    void add_edge_target(EdgeId edge, ShapeId shape);

    // Every node below the given one in depth-first pre-order, children in list order.
    std::vector<NodeId> descendants(NodeId node) const;
    // start, bend points, end.
    KVectorChain section_chain(SectionId section) const;
    // Whether the end nodes of the edge do not all share one parent.
    bool is_hierarchical(EdgeId edge) const;
    // The edge's first section, created when it has none; with reset, an existing first section is
    // emptied, keeping only its identifier and parent.
    SectionId first_edge_section(EdgeId edge, bool reset);
    // Recomputes the edge's containing node and moves it between contained-edge lists.
    void update_containment(EdgeId edge);
    std::optional<NodeId> find_best_edge_containment(EdgeId edge) const;
    std::optional<NodeId> find_lowest_common_ancestor(NodeId a, NodeId b) const;

    // The node an edge end stands for: the node itself, or a port's parent (aborts with "port without
    // parent node" when the port has none).
    NodeId shape_node(ShapeId shape) const;
    // The end nodes of an edge: sources then targets, ports replaced by their nodes.
    std::vector<NodeId> incident_nodes(EdgeId edge) const;
    // Whether `ancestor` lies strictly above `node` on its parent chain.
    bool is_ancestor(NodeId ancestor, NodeId node) const;
};

// The checked reads, defined here so that they inline.
inline RuvNode& RuvGraph::node(NodeId id) { return arena_at(nodes, id); }
inline const RuvNode& RuvGraph::node(NodeId id) const { return arena_at(nodes, id); }
inline RuvPort& RuvGraph::port(PortId id) { return arena_at(ports, id); }
inline const RuvPort& RuvGraph::port(PortId id) const { return arena_at(ports, id); }
inline RuvEdge& RuvGraph::edge(EdgeId id) { return arena_at(edges, id); }
inline const RuvEdge& RuvGraph::edge(EdgeId id) const { return arena_at(edges, id); }
inline RuvLabel& RuvGraph::label(LabelId id) { return arena_at(labels, id); }
inline const RuvLabel& RuvGraph::label(LabelId id) const { return arena_at(labels, id); }
inline RuvEdgeSection& RuvGraph::section(SectionId id) { return arena_at(sections, id); }
inline const RuvEdgeSection& RuvGraph::section(SectionId id) const { return arena_at(sections, id); }

}  // namespace morvik::graph
