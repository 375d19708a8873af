#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::processors::layer_constraint_preprocessor {

// To which kinds of hidden separate-layer nodes a node was connected.
MORVIK_RUV_ENUM(HiddenNodeConnections, NONE, FIRST_SEPARATE, LAST_SEPARATE, BOTH)
inline constinit const morvik::graph::Property<HiddenNodeConnections> HIDDEN_NODE_CONNECTIONS{
    "separateLayerConnections", [] { return HiddenNodeConnections::NONE; }};
// The connection after meeting a hidden node of the kind (FIRST_SEPARATE or LAST_SEPARATE).
constexpr HiddenNodeConnections combine(HiddenNodeConnections connections, HiddenNodeConnections kind) noexcept {
    if (connections == HiddenNodeConnections::NONE || connections == kind) return kind;
    return HiddenNodeConnections::BOTH;
}
// Takes the FIRST_SEPARATE and LAST_SEPARATE nodes out of the graph with their edges before layering.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::layer_constraint_preprocessor
