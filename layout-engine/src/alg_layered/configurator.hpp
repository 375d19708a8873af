// Settles a few options of a graph before its layout and decides which intermediate processors it
// needs; the result is the graph's pipeline.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "alg_layered/pipeline.hpp"

namespace morvik::alg_layered::configurator {

// Whose port constraints a graph's configuration records: its own nodes and those of every nested
// graph, or (when every level of a joint layout is configured by itself, inner levels first) its
// own nodes only; nothing changes port constraints between the configurations, so both record the
// same values.
enum class PortConstraintScope { WHOLE_HIERARCHY, OWN_NODES };

// Edge spacing, direction and straight-edge defaults, the original port constraints, the phase
// rules and the phase-independent rules, then the pipeline. Fails only when a phase rule refuses
// its strategy; the option changes made before stay in the graph's properties.
std::expected<std::vector<PipelineStep>, std::string> prepare_graph_for_layout(
    graph::LGraphArena& store, graph::LGraphId graph, PortConstraintScope scope = PortConstraintScope::WHOLE_HIERARCHY);

// The processors a graph needs whatever its phase strategies are.
ProcessorConfiguration phase_independent_configuration(const graph::LGraphArena& store, graph::LGraphId graph);

// Whether the graph gets a greedy-switch processor before node placement.
bool activate_greedy_switch_for(const graph::LGraphArena& store, graph::LGraphId graph);

// Records every node's port constraints as its original port constraints, nested graphs included
// (each right after its parent node).
void copy_port_constraints_graph(graph::LGraphArena& store, graph::LGraphId graph);
// The same for the graph's own nodes only.
void copy_port_constraints_nodes(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::configurator
