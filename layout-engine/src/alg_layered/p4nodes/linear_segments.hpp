// The linear segments placer's own node facts: the highest straightness priority among a node's
// incoming and among its outgoing edges. They stay on the nodes after placement and are never
// written out.
#pragma once

#include <cstdint>

#include "graph/property.hpp"

namespace morvik::alg_layered::p4nodes::linear_segments {

// The largest straightness priority of the node's incoming edges, -2147483648 without any.
inline constinit const morvik::graph::Property<std::int32_t> INPUT_PRIO{"linearSegments.inputPrio", [] { return 0; }};
// The same over the node's outgoing edges.
inline constinit const morvik::graph::Property<std::int32_t> OUTPUT_PRIO{"linearSegments.outputPrio",
                                                                          [] { return 0; }};

}  // namespace morvik::alg_layered::p4nodes::linear_segments
