#pragma once

#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_store.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::breaking_point_processor {

// The first long-edge dummy outside the node's layer reached over one outgoing (forwards) or
// incoming edge.
std::optional<graph::LNodeId> next_long_edge_dummy(const graph::LGraphArena& store, graph::LNodeId node,
                                                   bool forwards);
// Lowers by one the scratch id of every node behind the node's id in its layer.
void update_indexes_after(graph::LGraphArena& store, graph::LNodeId node);
// Pulls a breaking point and its in-layer dummy along their long edges into the next layer, as long
// as the nodes between them allow it (or always, with force); true when they moved at least once.
bool drop_dummies(graph::LGraphArena& store, graph::LNodeId breaking_point, graph::LNodeId dummy, bool forwards,
                  bool force);
// Passes of drop_dummies over the end (forwards) or start (backwards) breaking points, repeated
// while the last call of a pass moved something.
void improve_unnecessarily_long_edges(graph::LGraphArena& store, graph::LGraphId graph,
                                      const std::vector<BPInfo>& infos, bool forwards);
// Folds the chunk after each cut below the first row, routes the cut edges back through wrap
// dummies, then merges chained breaking points and shortens the wrapped edges; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::breaking_point_processor
