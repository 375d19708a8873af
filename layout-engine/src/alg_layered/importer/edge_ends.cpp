/*
 * Reads the ends of input edges for the layered import and handles a missing end as a returned
 * error, not as an abort. The first-end lookups resolve just the front shape of a list to its
 * node, so they accept hyperedges; only the validity check rejects those.
 */
#include "alg_layered/importer/edge_ends.hpp"

namespace morvik::alg_layered::importer {

using morvik::graph::EdgeId;
using morvik::graph::KVector;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;

namespace {

constexpr const char* NO_SOURCE = "Edges must have a source.";
constexpr const char* NO_TARGET = "Edges must have a target.";

}  // namespace

std::expected<void, std::string> check_edge_validity(const RuvGraph& graph, EdgeId edge) {
    const morvik::graph::RuvEdge& e = graph.edge(edge);
    if (e.sources.empty()) return std::unexpected(NO_SOURCE);
    if (e.targets.empty()) return std::unexpected(NO_TARGET);
    // Both lists are non-empty here, so a sum of 2 means exactly one source and one target.
    if (e.sources.size() + e.targets.size() > 2) return std::unexpected("Hyperedges are not supported.");
    return {};
}

std::expected<NodeId, std::string> first_source_node(const RuvGraph& graph, EdgeId edge) {
    const morvik::graph::RuvEdge& e = graph.edge(edge);
    if (e.sources.empty()) return std::unexpected(NO_SOURCE);
    return graph.shape_node(e.sources.front());
}

std::expected<NodeId, std::string> first_target_node(const RuvGraph& graph, EdgeId edge) {
    const morvik::graph::RuvEdge& e = graph.edge(edge);
    if (e.targets.empty()) return std::unexpected(NO_TARGET);
    return graph.shape_node(e.targets.front());
}

KVector to_absolute(const RuvGraph& graph, KVector point, std::optional<NodeId> node) {
    // For example, (5, 5) in a node at (10, 0) whose parentless parent lies at (100, 20) becomes
    // (115, 25).
    while (node) {
        const morvik::graph::RuvNode& n = graph.node(*node);
        point.x += n.x;
        point.y += n.y;
        node = n.parent;
    }
    return point;
}

}  // namespace morvik::alg_layered::importer
