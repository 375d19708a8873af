// The kind of layer sweep: the barycenter heuristic of phase 3, the two greedy switches that run
// after it, and the median heuristic, which is not provided.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::p3order {

MORVIK_RUV_ENUM(CrossMinType, Barycenter, OneSidedGreedySwitch, TwoSidedGreedySwitch, Median)

}  // namespace morvik::alg_layered::p3order
