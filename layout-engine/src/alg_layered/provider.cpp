#include "alg_layered/provider.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/ruv_layered.hpp"
#include "alg_layered/transfer/transferrer.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_layered::provider {

namespace {

constexpr const char* NOT_FINITE =
    "The layered layout does not fit into finite coordinates: a spacing, size or other option value is not "
    "finite or too large.";

bool finite(const graph::KVector& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool finite_labels(const graph::LGraphArena& store, const std::vector<graph::LLabelId>& labels) {
    return std::ranges::all_of(labels, [&](graph::LLabelId l) {
        return finite(store.label(l).position) && finite(store.label(l).size);
    });
}

// Whether every place and size that the write-back reads is a finite number. Option values that are
// not finite (or so large that sums leave the doubles) carry into coordinates; the layout then
// ends with a message instead of writing them.
bool finite_result(const graph::LGraphArena& store) {
    for (const graph::LGraph& g : store.graphs) {
        if (!finite(g.size) || !finite(g.offset)) return false;
        // Components are combined into their graph's node list without layers.
        std::vector<graph::LNodeId> nodes = g.layerless_nodes;
        for (const graph::LayerId layer : g.layers) {
            nodes.insert(nodes.end(), store.layer(layer).nodes.begin(), store.layer(layer).nodes.end());
        }
        for (const graph::LNodeId n : nodes) {
            const graph::LNode& node = store.node(n);
            if (!finite(node.position) || !finite(node.size) || !finite_labels(store, node.labels)) return false;
            for (const graph::LPortId p : node.ports) {
                const graph::LPort& port = store.port(p);
                if (!finite(port.position) || !finite(port.size) || !finite_labels(store, port.labels)) return false;
                for (const graph::LEdgeId e : port.outgoing_edges) {
                    const graph::LEdge& edge = store.edge(e);
                    if (!std::ranges::all_of(edge.bend_points, finite) || !finite_labels(store, edge.labels)) {
                        return false;
                    }
                    if (const auto* junctions = edge.properties.find(core::options_gen::JUNCTION_POINTS)) {
                        if (!std::ranges::all_of(junctions->points, finite)) return false;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

// Imports the node's children into a fresh layered store, lays them out (flat, component by
// component, or the whole hierarchy together) and on success writes the result back.
std::expected<void, std::string> LayeredLayoutProvider::layout(morvik::graph::RuvGraph& graph,
                                                               morvik::graph::NodeId node) {
    graph::LGraphArena store;
    importer::RuvGraphImporter importer(graph);
    const std::expected<graph::LGraphId, std::string> imported = importer.import_graph(node, store);
    if (!imported) return std::unexpected(imported.error());

    const bool include_children = graph.node(node).properties.get(core::options_gen::HIERARCHY_HANDLING) ==
                                  core::options_gen::HierarchyHandling::INCLUDE_CHILDREN;
    const std::expected<void, std::string> laid_out = include_children
                                                          ? ruv_layered::do_compound_layout(store, *imported)
                                                          : ruv_layered::do_layout(store, *imported);
    if (!laid_out) return laid_out;
    if (!finite_result(store)) return std::unexpected(std::string(NOT_FINITE));
    return transferrer::apply_layout(store, graph, *imported, node);
}

}  // namespace morvik::alg_layered::provider
