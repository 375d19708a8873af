// The tree algorithm's intermediate steps around its phases, each a plain function on one component.
#pragma once

#include <vector>

#include "alg_zevizu/graph/t_graph.hpp"
#include "core/options_gen/core_enums.hpp"

namespace morvik::alg_zevizu::intermediate {

using graph::TArena;
using graph::TGraph;
using graph::TNodeId;
// Tree levels as levels_from gives them: each the children of the previous one, in list order.
using Levels = std::vector<std::vector<TNodeId>>;

// Flags the nodes without incoming edges as roots; joins several under a new super root, or adds a
// dummy root to a component without any, so that exactly one root remains. The new node is
// numbered after the component's nodes.
void root_processor(TArena& arena, TGraph& graph);

// Per node below the root: `descendants`, the size of its subtree, and `fan`, the most descendants
// it has on one deeper level. Nodes the root does not reach get 0 and 1.
void fan_processor(TArena& arena, const TGraph& graph);
// The same with the levels below the graph's first root.
void fan_processor(TArena& arena, const TGraph& graph, const Levels& levels);

// Writes every node's depth below the root as its tree level (0 for nodes the root does not reach).
void level_processor(TArena& arena, const TGraph& graph);
// The same with the levels below the graph's roots.
void level_processor(TArena& arena, const TGraph& graph, const Levels& levels);

// Links the given tree level and every deeper level: neighbours left to right, siblings among the
// children of one parent (or among nodes without a parent).
void set_neighbors(TArena& arena, std::vector<TNodeId> level);
// The same for the given levels from the one at `first` on.
void set_neighbors(TArena& arena, const Levels& levels, std::size_t first);

// Gives every node the extent of its tree level along the layout axis (heights, widths for RIGHT
// and LEFT).
void level_height_processor(TArena& arena, const TGraph& graph);
// The same with the levels below the graph's first root.
void level_height_processor(TArena& arena, const TGraph& graph, const Levels& levels);
void set_level_heights(TArena& arena, std::vector<TNodeId> level, core::options_gen::Direction direction);

// Rotates the integer centres of a downward placement into the component's direction.
void direction_processor(TArena& arena, const TGraph& graph);

// Turns the integer centres into positions: upper-left corners of boxes centred on them.
void node_position_processor(TArena& arena, const TGraph& graph);
// The same with the levels below the graph's root.
void node_position_processor(TArena& arena, const TGraph& graph, const Levels& levels);

// Moves nodes towards the root when the compaction option is on (see compaction_processor.cpp);
// re-sorts the node list by depth.
void compaction_processor(TArena& arena, TGraph& graph);

// Records for every node where its tree level starts and ends along the layout axis.
void level_coordinates_processor(TArena& arena, const TGraph& graph);

// Sets the graph's bounds to the extent of its node boxes.
void graph_bounds_processor(const TArena& arena, TGraph& graph);

// Links the edges that treeification removed back into their nodes' lists.
void untreeifyer(TArena& arena, const TGraph& graph);

}  // namespace morvik::alg_zevizu::intermediate
