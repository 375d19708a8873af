#pragma once

#include <optional>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::comment_postprocessor {

// Places the attached comment boxes above and below their nodes and links them back. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Reconnects the box's edge to its COMMENT_CONN_PORT and returns the box's port with that edge: the
// first port with any edge, its first outgoing edge before its first incoming one. None without an
// edge; a box without COMMENT_CONN_PORT aborts.
std::optional<graph::LPortId> get_box_port(graph::LGraphArena& store, graph::LNodeId box);

}  // namespace morvik::alg_layered::processors::comment_postprocessor
