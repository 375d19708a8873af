// Ids of the layered graph store's six kinds of element. Each is an index into its list in the
// store; element i has id i. Debug and text form: "LNodeId(7)".
#pragma once

#include "graph/id.hpp"

// The layered store's namespace also sees the core graph model, so that `graph::Property`,
// `graph::KVector` and the like keep naming the core types inside `alg_layered`.
namespace morvik::alg_layered::graph {

using namespace morvik::graph;

struct LGraphTag { static constexpr const char* name = "LGraphId"; };
struct LNodeTag { static constexpr const char* name = "LNodeId"; };
struct LPortTag { static constexpr const char* name = "LPortId"; };
struct LEdgeTag { static constexpr const char* name = "LEdgeId"; };
struct LLabelTag { static constexpr const char* name = "LLabelId"; };
struct LayerTag { static constexpr const char* name = "LayerId"; };

using LGraphId = morvik::graph::Id<LGraphTag>;
using LNodeId = morvik::graph::Id<LNodeTag>;
using LPortId = morvik::graph::Id<LPortTag>;
using LEdgeId = morvik::graph::Id<LEdgeTag>;
using LLabelId = morvik::graph::Id<LLabelTag>;
using LayerId = morvik::graph::Id<LayerTag>;

}  // namespace morvik::alg_layered::graph
