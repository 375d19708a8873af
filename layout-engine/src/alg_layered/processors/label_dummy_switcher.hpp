// The label dummy switcher moves label dummies along their long edge as the centre-label placement
// strategy asks. Its flag on edge labels tells later centredness analyses whether a label counts.
#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"
#include "graph/property.hpp"

namespace morvik::alg_layered::processors::label_dummy_switcher {

inline constinit const morvik::graph::Property<bool> INCLUDE_LABEL{"edgelabelcenterednessanalysis.includelabel",
                                                                   [] { return false; }};

// Places every label dummy in the layer of its chain that the centre label placement strategy
// chooses (the graph's, or the first one set on one of its labels). Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::label_dummy_switcher
