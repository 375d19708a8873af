#pragma once

#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::end_label_preprocessor {

// Gathers the end labels of every port into one cell per labelled port beside the port, pushes the
// cells of a side apart, grows the node's margins around them and records them as END_LABELS.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The HEAD labels of the edges ending at the port and the TAIL labels of those starting there, with
// those at the ports that stand for it on its port dummy; nothing only when none of these ports has
// an edge. Records MAX_EDGE_THICKNESS on a port with labels and END_LABEL_EDGE on labels without one.
std::optional<std::vector<graph::LLabelId>> gather_labels(graph::LGraphArena& store, graph::LPortId port);

}  // namespace morvik::alg_layered::processors::end_label_preprocessor
