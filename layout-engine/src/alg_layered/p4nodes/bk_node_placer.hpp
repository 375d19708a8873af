// The steps of the block placer that its driver runs between building the neighbourhood and writing
// the chosen layout back: type-1 conflicts, the balanced combination and the validity check.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/bk_aligner.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"

namespace morvik::alg_layered::p4nodes::bk {

// Whether the node is a long-edge dummy in the layer at position layer1 with an incoming edge from
// a long-edge dummy in the layer at position layer2: a piece of one long edge.
bool incident_to_inner_segment(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                               graph::LNodeId node, std::int32_t layer1, std::int32_t layer2);

// Marks the edges that cross an inner segment between two layers, for every pair of layers but the
// first two, looking at left neighbours only. A node of an inner segment whose left-neighbour list is
// empty (its edges all have a negative straightness priority) bounds no range.
void mark_conflicts(const graph::LGraphArena& store, graph::LGraphId graph, const NeighborhoodInformation& info,
                    MarkedEdges& marked);

// The mean of the two middle values of the four candidates' node tops, each candidate first aligned
// with the narrowest: candidates packed downwards on their top edge, upwards on their bottom edge.
BKAlignedLayout balanced_layout(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                                const std::vector<BKAlignedLayout>& candidates);

// Whether the margin boxes of each layer's nodes follow each other in layer order without touching;
// a NaN coordinate fails.
bool check_order_constraint(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                            const BKAlignedLayout& layout);

}  // namespace morvik::alg_layered::p4nodes::bk
