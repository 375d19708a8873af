// Small helpers that several phases of the tree algorithm share.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/options_gen/core_enums.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_zevizu::tree_util {

using graph::TArena;
using graph::TEdgeId;
using graph::TGraph;
using graph::TNodeId;

// The first root-flagged node of the graph; aborts with the given message when there is none.
TNodeId get_root(const TArena& arena, const TGraph& graph, std::string_view message);

// The index of a node in the arrays of a component of `count` nodes: its number, which
// treeification and root processing make unique and smaller than the count. Aborts otherwise.
[[noreturn]] void slot_outside(TNodeId node, std::int32_t number, std::size_t count);
inline std::size_t slot(const TArena& arena, TNodeId node, std::size_t count) {
    const std::int32_t number = arena.number(node);
    if (number < 0 || static_cast<std::size_t>(number) >= count) slot_outside(node, number, count);
    return static_cast<std::size_t>(number);
}

// The tree levels below (and including) the given first level: each next level holds the children
// of the previous level's nodes, node after node in outgoing-edge order. Ends before the first
// empty level. A walk longer than the arena (a cycle) is a broken invariant.
std::vector<std::vector<TNodeId>> levels_from(const TArena& arena, std::vector<TNodeId> first);

// The nearest integer, halves towards positive infinity, without intermediate rounding; NaN gives 0,
// values beyond 64 bits saturate, and the low 32 bits of the 64-bit result are kept.
std::int32_t round_to_i32(double value) noexcept;

// Two's-complement negation on 32 bits.
constexpr std::int32_t negate_wrapping(std::int32_t value) noexcept {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
}

// The unit vector in which the tree grows: (0, 1) for DOWN and UNDEFINED.
graph::KVector direction_vector(core::options_gen::Direction direction) noexcept;
// Whether the layout axis is x (RIGHT and LEFT).
constexpr bool is_horizontal(core::options_gen::Direction direction) noexcept {
    return direction == core::options_gen::Direction::RIGHT || direction == core::options_gen::Direction::LEFT;
}

// The parent whose box centre lies deepest along the direction, among the sources of the node's
// incoming edges that belong to the graph (first in the graph's node list among equals). `position_in`
// gives, by node number, each node's index in `graph.nodes`. Nothing for a node without incoming
// edges; aborts when none of its parents belongs to the graph.
std::optional<TNodeId> get_lowest_parent(const TArena& arena, TNodeId node, const TGraph& graph,
                                         const std::vector<std::size_t>& position_in, graph::KVector direction);

}  // namespace morvik::alg_zevizu::tree_util

namespace morvik::alg_zevizu::tree_util {

// Whether the edge's target does not lie further along the direction than its source (positions,
// not centres); a NaN product gives false.
bool is_cycle_inducing(const TArena& arena, TEdgeId edge, core::options_gen::Direction direction);

// The node's tree level (0 when absent), from its field or its map as the arena keeps options.
inline std::int32_t tree_level(const TArena& arena, const graph::TNode& node) {
    return arena.options_in_fields ? node.tree_level : node.properties.get(options::TREE_LEVEL);
}
inline void set_tree_level(const TArena& arena, graph::TNode& node, std::int32_t level) {
    if (arena.options_in_fields) {
        node.tree_level = level;
    } else {
        node.properties.set(options::TREE_LEVEL, level);
    }
}
// The slot the node wishes among its siblings (-1 when absent).
inline std::int32_t position_constraint(const TArena& arena, const graph::TNode& node) {
    return arena.options_in_fields ? node.position_constraint : node.properties.get(options::POSITION_CONSTRAINT);
}
// The node's packing priority, when it has one.
inline std::optional<std::int32_t> priority(const TArena& arena, const graph::TNode& node) {
    return arena.options_in_fields ? node.priority
                                   : node.properties.try_get_by_id<std::int32_t>(core::options_gen::PRIORITY.id());
}

// The component's edges without repeats, in the order of their first appearance.
std::vector<TEdgeId> unique_edges(const TArena& arena, const std::vector<TEdgeId>& edges);

}  // namespace morvik::alg_zevizu::tree_util
