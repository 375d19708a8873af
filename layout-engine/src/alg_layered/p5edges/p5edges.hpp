// Phase 5 of the layered pipeline: routes the edges.
#pragma once

#include "alg_layered/pipeline.hpp"

namespace morvik::alg_layered::p5edges {

// The processors the edge router needs. Never fails.
StepResult processor_configuration(core::options_gen::EdgeRouting edge_routing, const graph::LGraphArena& store,
                                   graph::LGraphId graph, ProcessorConfiguration& configuration);

}  // namespace morvik::alg_layered::p5edges
