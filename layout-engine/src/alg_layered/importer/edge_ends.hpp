// The ends of input edges as the layered import reads them: validity, self loops, first ends and
// coordinates relative to the root.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/engine/recursive_graph_layout_engine.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_layered::importer {

// The failure of an edge whose end has no layered counterpart in the graph being imported.
inline constexpr const char* MISSING_END_MESSAGE =
    "The source or the target of an edge could not be found. This usually happens when an edge connects a node "
    "laid out by RUV Layered to a node in another level of hierarchy laid out by either another instance of RUV "
    "Layered or another layout algorithm alltogether. The former can be solved by setting the hierarchyHandling "
    "option to INCLUDE_CHILDREN.";

// Success, or "Edges must have a source.", "Edges must have a target." or "Hyperedges are not
// supported." (three or more ends), tested in this order.
std::expected<void, std::string> check_edge_validity(const morvik::graph::RuvGraph& graph, morvik::graph::EdgeId edge);

// Whether the edge has an end and every end stands for one node. The layout engine's own test.
inline constexpr auto& is_ruv_self_loop = core::is_self_loop;

// The node of the edge's first source (target); an edge without one fails with the validity message.
std::expected<morvik::graph::NodeId, std::string> first_source_node(const morvik::graph::RuvGraph& graph,
                                                                   morvik::graph::EdgeId edge);
std::expected<morvik::graph::NodeId, std::string> first_target_node(const morvik::graph::RuvGraph& graph,
                                                                   morvik::graph::EdgeId edge);

// The point plus the positions of the node and all its ancestors (the point itself without a node):
// coordinates relative to the node become coordinates relative to the root.
morvik::graph::KVector to_absolute(const morvik::graph::RuvGraph& graph, morvik::graph::KVector point,
                                   std::optional<morvik::graph::NodeId> node);

}  // namespace morvik::alg_layered::importer
