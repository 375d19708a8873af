#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::north_south_port_preprocessor {

// Moves the edges of the NORTH and SOUTH ports of normal fixed-side nodes to NORTH_SOUTH_PORT dummies
// above and below the node in its layer. Fails only when a placed dummy's first port stands for no
// port: "north/south port dummy port without LPort origin: " and the origin found ("none" if absent).
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Numbers the NORTH and SOUTH ports in the port `id`s (inputs only from 0, both from n, outputs only
// from 2n; EAST and WEST -1) and sorts the list by side, NORTH ascending and the others descending.
void sort_port_list(graph::LGraphArena& store, graph::LNodeId node);
// The ports without incoming edges in reverse order, then those with incoming edges in order.
std::vector<graph::LPortId> model_order_north_south_input_reversing(const graph::LGraphArena& store,
                                                                    const std::vector<graph::LPortId>& ports);
// The dummies of one side's ports: self-loops first (north-to-south ones head `dummies` and put their
// southern half into `opposite_dummies`, which only the north side passes), then one dummy per port
// with edges, inputs only, outputs only, both; those are also appended to `barycenter_associates`.
void create_dummy_nodes(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LPortId>& ports,
                        std::vector<graph::LNodeId>& dummies, std::vector<graph::LNodeId>* opposite_dummies,
                        std::vector<graph::LNodeId>& barycenter_associates);
// One dummy taking the incoming edges of `in_port` on a WEST port and the outgoing edges of `out_port`
// on an EAST port; appended to `dummies` and returned.
graph::LNodeId create_dummy_node(graph::LGraphArena& store, graph::LGraphId graph, std::optional<graph::LPortId> in_port,
                                 std::optional<graph::LPortId> out_port, std::vector<graph::LNodeId>& dummies);
// The port that a placed dummy stands for, the LPort origin of its first port, or the failure above.
std::expected<graph::LPortId, std::string> replaced_port(const graph::LGraphArena& store, graph::LNodeId dummy);

}  // namespace morvik::alg_layered::processors::north_south_port_preprocessor
