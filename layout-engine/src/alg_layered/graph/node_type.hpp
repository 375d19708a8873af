// The kinds of layered node: NORMAL nodes stand for input nodes, the others are dummies made by the
// import and the processors. The ordinal indexes the layered spacing tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::graph {

MORVIK_RUV_ENUM(NodeType, NORMAL, LONG_EDGE, EXTERNAL_PORT, NORTH_SOUTH_PORT, LABEL, BREAKING_POINT, PLACEHOLDER,
                NONSHIFTING_PLACEHOLDER)

}  // namespace morvik::alg_layered::graph
