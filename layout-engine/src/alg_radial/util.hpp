// The tree view of one radial level: successors, tree parents, levels and leaf counts read from the
// arena graph, the polar comparison of the sorters, the clipping of a centre line at two boxes, and
// the checked tree (successor lists computed once, walk budget) that the phases share.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graph/ids.hpp"
#include "graph/kvector.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::util {

// The one failure message of the radial algorithm for input that is not a tree.
inline constexpr const char* NOT_A_TREE = "The given graph is not a tree!";

// The node's own outgoing (incoming) edges in stored order, then those of its ports in port order.
std::vector<graph::EdgeId> all_outgoing_edges(const graph::RuvGraph& graph, graph::NodeId n);
std::vector<graph::EdgeId> all_incoming_edges(const graph::RuvGraph& graph, graph::NodeId n);

// The nodes at the first targets of the edges leaving n whose first source is a node, in edge
// order, duplicates kept; targets among n's own children (and edges without target) are skipped.
std::vector<graph::NodeId> get_successors(const graph::RuvGraph& graph, graph::NodeId n);
// The node at the first source of n's first incoming edge, if any.
std::optional<graph::NodeId> get_tree_parent(const graph::RuvGraph& graph, graph::NodeId n);
// The successors of the given nodes, concatenated in order, duplicates kept.
std::vector<graph::NodeId> get_next_level_nodes(const graph::RuvGraph& graph, std::span<const graph::NodeId> nodes);
// The same without repetitions (first occurrence kept).
std::vector<graph::NodeId> get_next_level_node_set(const graph::RuvGraph& graph, std::span<const graph::NodeId> nodes);
// The largest diagonal of any descendant of n (a NaN diagonal is ignored); 0 without children.
double find_largest_node_in_graph(const graph::RuvGraph& graph, graph::NodeId n);

// The node's angle from its position option turned by rad, in [0, 2pi] up to the turn (NaN stays).
double polar_angle(const graph::RuvGraph& graph, graph::NodeId n, double rad);
// Three-way order of two nodes by polar_angle: equal within 1e-10 (and when both are NaN), a NaN
// angle after every number.
int polar_compare(const graph::RuvGraph& graph, graph::NodeId a, graph::NodeId b, double rad);

// The box of a node in its level (top-left corner and size) and its centre.
struct Box {
    double x, y, width, height;
    graph::KVector centre() const { return {x + width / 2.0, y + height / 2.0}; }
};
Box node_box(const graph::RuvGraph& graph, graph::NodeId n);

// The part of the line between the centres of two boxes that lies outside both: it leaves the
// source box at `start` and enters the target box at `end`.
struct ClippedLine {
    graph::KVector start, end;
};
ClippedLine clip_centre_line(const Box& source, const Box& target);

// The tree below the root as the phases walk it. Successor lists are computed once (edges do not
// change during a layout). Every walk that unfolds shared descendants counts its visits against one
// budget linear in the size of the reachable part; `build` fails with NOT_A_TREE on a cycle below
// the root and when the unfolded tree exceeds the budget.
class RadialTree {
public:
    static std::expected<RadialTree, std::string> build(const graph::RuvGraph& graph, graph::NodeId root);

    graph::NodeId root() const noexcept { return root_; }
    // get_successors of n, computed on first use.
    std::span<const graph::NodeId> successors(graph::NodeId n);
    // get_next_level_nodes of the level, or get_next_level_node_set when `distinct`.
    std::vector<graph::NodeId> next_level(std::span<const graph::NodeId> level, bool distinct);
    // Whether every node below the root is reached along exactly one path.
    bool is_proper_tree() const noexcept { return proper_tree_; }
    // The number of visits one walk may make.
    std::uint64_t budget() const noexcept { return budget_; }
    const graph::RuvGraph& graph() const noexcept { return *graph_; }

private:
    RadialTree(const graph::RuvGraph& graph, graph::NodeId root);

    const graph::RuvGraph* graph_;
    graph::NodeId root_;
    std::vector<std::int32_t> slot_;  // per arena node: position in lists_, or -1 before first use
    std::vector<std::vector<graph::NodeId>> lists_;
    std::vector<std::uint32_t> stamp_;  // per arena node: the last generation that listed it
    std::uint32_t generation_ = 0;
    std::uint64_t budget_ = 0;
    bool proper_tree_ = true;
};

// Counts the visits of one walk; `visit` answers false once the budget is exceeded.
class WalkBudget {
public:
    explicit WalkBudget(std::uint64_t budget) noexcept : left_(budget) {}
    bool visit() noexcept {
        if (left_ == 0) return false;
        --left_;
        return true;
    }

private:
    std::uint64_t left_;
};

}  // namespace morvik::alg_radial::util
