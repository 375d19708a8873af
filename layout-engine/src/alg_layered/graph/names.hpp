// The layered graph's common names: the store, the ids of its elements and the node types, seen
// unqualified in every namespace of the layered algorithm.
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/graph/node_type.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered {

using graph::LayerId;
using graph::LEdgeId;
using graph::LGraphArena;
using graph::LGraphId;
using graph::LLabelId;
using graph::LNodeId;
using graph::LPortId;
using graph::NodeType;

}  // namespace morvik::alg_layered
