// The force graph of one hierarchy level: an arena of force nodes, edges, edge labels and bend
// points, and graphs that list which of its records form the whole level or one component.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/id.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_force {

struct FNodeTag { static constexpr const char* name = "FNodeId"; };
struct FEdgeTag { static constexpr const char* name = "FEdgeId"; };
struct FLabelTag { static constexpr const char* name = "FLabelId"; };
struct FBendpointTag { static constexpr const char* name = "FBendpointId"; };

using FNodeId = graph::Id<FNodeTag>;
using FEdgeId = graph::Id<FEdgeTag>;
using FLabelId = graph::Id<FLabelTag>;
using FBendpointId = graph::Id<FBendpointTag>;

struct FNode {
    std::string text;  // the first label's text, for identification only
    std::optional<graph::NodeId> origin;
    graph::PropertyMap properties;
    graph::KVector position;  // the centre
    graph::KVector size;
    graph::KVector displacement;
    // Index of the node within the graph it currently belongs to (0 to node count - 1).
    std::int32_t id = 0;
};

struct FEdge {
    std::vector<FBendpointId> bendpoints;  // source to target
    std::vector<FLabelId> labels;
    std::optional<graph::EdgeId> origin;
    graph::PropertyMap properties;
    FNodeId source;
    FNodeId target;
};

struct FLabel {
    std::string text;
    std::optional<graph::LabelId> origin;
    graph::PropertyMap properties;
    graph::KVector position;  // the top-left corner
    graph::KVector size;
    graph::KVector displacement;
    FEdgeId edge;
};

struct FBendpoint {
    graph::PropertyMap properties;  // always empty
    graph::KVector position;
    graph::KVector size;  // always (0, 0)
    graph::KVector displacement;
    FEdgeId edge;
};

// Something the force models move: a node, an edge label or a bend point.
struct FParticle {
    enum class Kind : std::uint8_t { Node, Label, Bendpoint };
    Kind kind = Kind::Node;
    std::uint32_t index = 0;  // the id of the record of that kind

    static constexpr FParticle node(FNodeId id) noexcept { return {Kind::Node, id.value}; }
    static constexpr FParticle label(FLabelId id) noexcept { return {Kind::Label, id.value}; }
    static constexpr FParticle bendpoint(FBendpointId id) noexcept { return {Kind::Bendpoint, id.value}; }

    friend constexpr bool operator==(const FParticle&, const FParticle&) = default;
};

class FArena {
public:
    std::vector<FNode> nodes;
    std::vector<FEdge> edges;
    std::vector<FLabel> labels;
    std::vector<FBendpoint> bendpoints;

    // Checked access: an id outside its list aborts.
    FNode& node(FNodeId id);
    const FNode& node(FNodeId id) const;
    FEdge& edge(FEdgeId id);
    const FEdge& edge(FEdgeId id) const;
    FLabel& label(FLabelId id);
    const FLabel& label(FLabelId id) const;
    FBendpoint& bendpoint(FBendpointId id);
    const FBendpoint& bendpoint(FBendpointId id) const;

    FNodeId create_node(std::string text);
    FEdgeId create_edge(FNodeId source, FNodeId target);
    // Also appends the label to the edge's label list.
    FLabelId create_label(FEdgeId edge, std::string text);
    // Appends a bend point to the arena and to the edge's bend point list (not to any graph).
    FBendpointId create_bendpoint(FEdgeId edge);

    // Where the straight line between the end nodes' centres leaves the source (target) node's box.
    graph::KVector edge_source_point(FEdgeId edge) const;
    graph::KVector edge_target_point(FEdgeId edge) const;
    // Places the edge's bend points evenly on the line between its end nodes' centres.
    void distribute_bendpoints(FEdgeId edge);
    // Places a label centred on (inline) or beside the middle of its edge.
    void refresh_label_position(FLabelId label);

    // A particle's position, size and own option map.
    graph::KVector& position(FParticle p);
    const graph::KVector& size(FParticle p) const;
    graph::PropertyMap& properties(FParticle p);
};

// The bounding box of boxes given by centre and size; it starts inverted at
// (2147483647, 2147483647) - (-2147483648, -2147483648), and NaN coordinates leave it unchanged.
struct FBounds {
    graph::KVector min{2147483647.0, 2147483647.0};
    graph::KVector max{-2147483648.0, -2147483648.0};

    void add(const graph::KVector& centre, const graph::KVector& size);
};

// Where the line from centre c along d leaves the box of half size h around c.
graph::KVector clipped_end_point(const graph::KVector& c, const graph::KVector& h, const graph::KVector& d);

// The node-to-node attraction weights: for each pair of node ids, the 32-bit wrapping sum of the
// priorities of the edges between them in either direction, kept sparse as one sorted row per id.
struct FAdjacency {
    std::vector<std::uint32_t> row_start;  // node count + 1 offsets into the two lists below
    std::vector<std::int32_t> neighbour;
    std::vector<std::int32_t> weight;

    // The weight between two node ids (0 when no edge joins them).
    std::int32_t connection(std::int32_t p, std::int32_t q) const;
};

struct FGraph {
    std::vector<FNodeId> nodes;
    std::vector<FEdgeId> edges;
    std::vector<FLabelId> labels;
    std::vector<FBendpointId> bendpoints;
    FAdjacency adjacency;  // empty until calc_adjacency
    std::optional<graph::NodeId> origin;
    graph::PropertyMap properties;

    // Rebuilds the adjacency weights from the edge list and the edges' priorities.
    void calc_adjacency(FArena& arena);
    // The attraction weight of two particles: for two nodes their adjacency weight, for two bend
    // points of the same edge that edge's priority, else 0.
    std::int32_t connection(FArena& arena, FParticle p, FParticle q) const;
    // Nodes, then labels, then bend points, each in list order.
    std::vector<FParticle> particles() const;
};

}  // namespace morvik::alg_force
