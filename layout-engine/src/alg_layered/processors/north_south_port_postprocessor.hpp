#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::north_south_port_postprocessor {

// Gives the edges of every NORTH_SOUTH_PORT dummy back to the ports they stood for and takes the
// dummies out of their layers. Fails with "north/south port dummy port without LPort origin: ...",
// "north/south self-loop dummy without western port" or "... without eastern port".
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::north_south_port_postprocessor
