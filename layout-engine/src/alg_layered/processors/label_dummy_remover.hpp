#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::label_dummy_remover {

// Places each label dummy's labels beside the routed edge, gives them back to the edge and joins the
// edge at the dummy. Fails with "label dummy without LEdge origin: ..." for a dummy of no edge.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::label_dummy_remover
