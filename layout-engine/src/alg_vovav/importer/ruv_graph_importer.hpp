// Builds the VOVaV working graph from the children of the laid-out node, supplies the spanning-tree
// edge costs, re-centres the nodes between overlap-removal iterations and writes the result back.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "alg_common/triangulation/t_edge.hpp"
#include "alg_common/vovav/point_key.hpp"
#include "alg_vovav/graph/graph.hpp"
#include "alg_vovav/vovav_options.hpp"
#include "core/javacompat/java_random.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_vovav::importer {

class RuvGraphImporter {
public:
    // The working graph of the parent's children, after their margins have been computed. Fails only
    // when two children share a centre so far from the origin that it cannot be moved apart.
    static std::expected<std::pair<RuvGraphImporter, graph::Graph>, std::string> import_graph(
        morvik::graph::RuvGraph& ruv, morvik::graph::NodeId parent);

    // The spanning-tree cost of an edge between two nodes' initial_vertex points.
    double cost(const graph::Graph& graph, const alg_common::triangulation::TEdge& edge) const;

    // Drops the structure and the tree and makes every rect centre the node's new initial_vertex; a
    // centre that another node already took is moved apart (with its rect), and then the result is
    // true. Fails only when such a centre is so far out that the step leaves it where it is.
    std::expected<bool, std::string> update_graph(graph::Graph& graph);

    // Writes the children's positions, sizes the parent around them with its padding and routes the
    // contained edges straight between the borders of their end nodes.
    void apply_positions(morvik::graph::RuvGraph& ruv, const graph::Graph& graph) const;

private:
    struct Target {
        graph::VertexId vertex;
        morvik::graph::NodeId child;
    };

    RuvGraphImporter(morvik::graph::NodeId parent, options::SpanningTreeCostFunction cost_function)
        : parent_(parent), cost_function_(cost_function) {}

    // Moves c by one separation step, two draws of the generator (seed 1, made at its first use and
    // kept for the run), x first; false when the step leaves c where it was.
    bool step_apart(morvik::graph::KVector& c);
    // The node at a point; a point that is no node's aborts.
    const Target& at(const morvik::graph::KVector& point) const;

    alg_common::vovav::PointMap<Target> node_map_;
    morvik::graph::NodeId parent_;
    options::SpanningTreeCostFunction cost_function_;
    std::optional<core::javacompat::JavaRandom> separation_random_;
};

}  // namespace morvik::alg_vovav::importer
