// The parts the two model-order layerers share: the real nodes in model order, the placement of the
// nodes neither of them places, and the common end.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p2layers::model_order_layering {

// The NORMAL nodes of the layerless list sorted by model order (tim_sort, stable). When a node
// compared lacks a "modelOrder" entry the comparison answers "equal" and the first such failure's
// message (`message`) is the error.
std::expected<std::vector<graph::LNodeId>, std::string> sorted_real_nodes(const graph::LGraphArena& store,
                                                                          graph::LGraphId graph,
                                                                          std::string_view message);

// The common end: places the layerless nodes still without a layer (see below), empties the
// layerless list, drops the empty layers and numbers the rest by position.
//
// Nodes neither NORMAL nor LABEL, and label dummies no real node placed, would otherwise end in no
// layer. Each goes, in layerless order, just before the layer of the target of its first outgoing
// edge that has a layer (a new first layer when needed), else just behind the layer of the source
// of its first incoming edge that has a layer (a new last layer when needed), else into the first
// layer. Then every node that stands in a predecessor's layer or before it (the model order ran
// against the edge) moves just behind its last predecessor, so that every edge leads forwards.
void finish(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::p2layers::model_order_layering
