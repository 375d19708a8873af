// The label dummy switcher moves label dummies along their long edge as the centre-label placement
// strategy asks. Its flag on edge labels tells later centredness analyses whether a label counts.
#pragma once

#include "graph/property.hpp"

namespace morvik::alg_layered::processors::label_dummy_switcher {

inline constinit const morvik::graph::Property<bool> INCLUDE_LABEL{"edgelabelcenterednessanalysis.includelabel",
                                                                   [] { return false; }};

}  // namespace morvik::alg_layered::processors::label_dummy_switcher
