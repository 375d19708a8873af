#pragma once

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"
#include "core/adapters/label_side.hpp"

namespace morvik::alg_layered::processors::label_side_selector {

// Chooses above or below the edge for every centre label (through its label dummy, whose ports move
// with the side) and every end label, by the graph's edge label side selection. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Gives a label dummy its side (INLINE when all its labels are inline) and moves its ports; other
// nodes are left alone.
void apply_label_side_to_node(graph::LGraphArena& store, graph::LNodeId node, core::adapters::LabelSide side);

}  // namespace morvik::alg_layered::processors::label_side_selector
