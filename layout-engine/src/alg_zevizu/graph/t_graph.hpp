// The tree algorithm's own graph: one arena of tree nodes and tree edges per layout call, and graphs
// (the imported level, its components, the packed result) that list ids over that arena.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/id.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/property.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_zevizu::graph {

// Inside this family `graph::` names this namespace; the shared value types stay reachable under it.
using morvik::graph::KVector;
using morvik::graph::Property;
using morvik::graph::PropertyMap;
using morvik::graph::Spacing;

struct TNodeTag { static constexpr const char* name = "TNodeId"; };
struct TEdgeTag { static constexpr const char* name = "TEdgeId"; };
using TNodeId = morvik::graph::Id<TNodeTag>;
using TEdgeId = morvik::graph::Id<TEdgeTag>;

// Integer centre of a node from placement, rotated into the layout direction afterwards.
struct Coordinates {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The fields every step reads come first, so that a walk over the tree touches as few cache lines
// per node as it can; the label, the option map and the other fields few steps read come last.
struct TNode {
    // Number of the node within its graph or component: its position after import, splitting and
    // treeification; root processing numbers its new node after the others.
    std::int32_t id = 0;
    // The node's depth below the root, in an arena whose options live in fields (see TArena).
    std::int32_t tree_level = 0;
    std::vector<TEdgeId> outgoing;
    std::vector<TEdgeId> incoming;
    // The centre until node positions are set, the upper-left corner afterwards.
    KVector position;
    KVector size;
    double prelim = 0.0;
    double modifier = 0.0;
    double level_height = 0.0;
    std::optional<TNodeId> left_neighbor;
    std::optional<TNodeId> left_sibling;
    std::optional<TNodeId> right_neighbor;
    std::optional<TNodeId> right_sibling;
    Coordinates coordinates;
    std::int32_t fan = 0;
    std::int32_t descendants = 0;
    std::int32_t order_position = 0;
    bool root = false;
    // The invisible node that root processing puts above several roots; it takes no part in
    // compaction's sweep and gets no start points in routing.
    bool super_root = false;
    bool level_changed = false;
    double level_start = 0.0;
    double level_end = 0.0;
    // The slot the node wishes among its siblings and its packing priority, in an arena whose
    // options live in fields.
    std::int32_t position_constraint = -1;
    std::optional<std::int32_t> priority;

    std::optional<morvik::graph::NodeId> origin;
    std::vector<TNodeId> compaction_constraints;
    std::string label;
    PropertyMap properties;
};

struct TEdge {
    TNodeId source;
    TNodeId target;
    // The whole route once routed: start point, bend points, end point.
    std::vector<KVector> bend_points;
    std::optional<morvik::graph::EdgeId> origin;
    PropertyMap properties;
};

// Smallest x, smallest y, largest x + width, largest y + height of a graph's node boxes.
struct Bounds {
    double min_x = 0.0;
    double min_y = 0.0;
    double max_x = 0.0;
    double max_y = 0.0;
};

struct TGraph {
    std::vector<TNodeId> nodes;
    // After component splitting every edge stands here twice, once from each end.
    std::vector<TEdgeId> edges;
    std::vector<TEdgeId> removed_edges;
    std::optional<morvik::graph::NodeId> origin;
    PropertyMap properties;
    Bounds bounds;
    KVector upper_left;
    KVector lower_right;
    std::int32_t priority = 0;
};

// Owns every tree node and edge of one layout call. Records are only appended; an id outside its
// array aborts.
class TArena {
public:
    std::vector<TNode> nodes;
    std::vector<TEdge> edges;
    // Where the steps find each node's tree level, position wish and priority: in the node's typed
    // fields (an arena made by the importer, whose nodes carry no option maps; the write-back stores
    // the levels in the arena graph's maps) or in the node's option map (an arena built node by node).
    bool options_in_fields = false;
    // Every node's number (its `id`) once more, side by side, for the steps that look numbers up
    // without reading the node; create_node and set_number keep the two equal.
    std::vector<std::int32_t> numbers;

    // A node with the given number and label and every other field empty.
    TNodeId create_node(std::int32_t id, std::string label);
    // An edge linked into no list.
    TEdgeId create_edge(TNodeId source, TNodeId target);

    // The node's number, from the flat array.
    std::int32_t number(TNodeId id) const {
        if (id.value >= numbers.size()) out_of_range(id);
        return numbers[id.value];
    }
    void set_number(TNodeId id, std::int32_t number);

    TNode& node(TNodeId id);
    const TNode& node(TNodeId id) const;
    TEdge& edge(TEdgeId id);
    const TEdge& edge(TEdgeId id) const;

    // "source->target", each end written as its label, or as its number when the label is empty.
    std::string edge_string(TEdgeId edge) const;
    // The targets of the node's outgoing edges, in list order.
    std::vector<TNodeId> children(TNodeId node) const;
    // The source of the node's first incoming edge.
    std::optional<TNodeId> parent(TNodeId node) const;

private:
    [[noreturn]] static void out_of_range(TNodeId id);
};

// Creates an edge from parent to child and appends it to the graph's edges, the parent's outgoing
// and the child's incoming lists.
TEdgeId add_child(TArena& arena, TGraph& graph, TNodeId parent, TNodeId child);

// The nodes of the graph whose root flag is set, in list order.
std::vector<TNodeId> roots(const TArena& arena, const TGraph& graph);
// The first of them.
std::optional<TNodeId> first_root(const TArena& arena, const TGraph& graph);

}  // namespace morvik::alg_zevizu::graph
