#include "alg_ridiv/provider.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "alg_ridiv/compactor/compactor.hpp"
#include "alg_ridiv/ridiv_options.hpp"
#include "alg_ridiv/transform/ruv_graph_transformer.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_ridiv {

namespace {

// When the components' sizes give no finite cell size, the value that made them so, if one that
// went into them is not finite: the component spacing, which widens every edge's outline, or the
// thickness of an edge the import read.
std::optional<std::string> non_finite_size_cause(const graph::RuvGraph& graph, double spacing,
                                                 const transform::RuvGraphTransformer& transformer) {
    if (!std::isfinite(spacing)) {
        return "RidIv: the component spacing " + compactor::number_text(spacing) +
               " gives no finite cell size; choose a finite org.vedidiz.ruv.spacing.componentComponent";
    }
    for (const auto& [key, element] : transformer.elements_by_key) {
        const graph::EdgeId* edge = std::get_if<graph::EdgeId>(&key);
        if (edge == nullptr) continue;
        const double thickness = graph.edge(*edge).properties.get(core::options_gen::EDGE_THICKNESS);
        if (std::isfinite(thickness)) continue;
        const std::optional<std::string>& id = graph.edge(*edge).identifier;
        return "RidIv: the thickness " + compactor::number_text(thickness) + " of edge " +
               (id ? "'" + *id + "'" : graph::debug_text(*edge)) +
               " gives no finite cell size; choose a finite org.vedidiz.ruv.edge.thickness";
    }
    return std::nullopt;
}

}  // namespace

// Import the level as rigid components, pack them, record the polyomino text, write the packed
// layout back and record the graph kind.
std::expected<void, std::string> RidIvLayoutProvider::layout(graph::RuvGraph& graph, graph::NodeId parent) {
    const graph::PropertyMap& parent_options = graph.node(parent).properties;
    const double spacing = parent_options.get(core::options_gen::SPACING_COMPONENT_COMPONENT);
    if (parent_options.has(options::COMPONENT_COMPACTION_COMPONENT_LAYOUT_ALGORITHM)) {
        return std::unexpected(std::string(options::COMPONENT_COMPACTION_COMPONENT_LAYOUT_ALGORITHM.id()) +
                               " is not supported by this engine");
    }

    transform::RuvGraphTransformer transformer(spacing);
    DCGraph dc_graph = transformer.import_graph(graph, parent);

    // POLYOMINO is the only compaction strategy.
    (void)graph.node(parent).properties.get(options::COMPONENT_COMPACTION_STRATEGY);
    std::expected<std::string, compactor::CompactionFailure> polyominoes = [&] {
        const core::PhaseClock::Scope phases;
        return compactor::compact(dc_graph);
    }();
    if (!polyominoes) {
        if (polyominoes.error().sizes) {
            if (std::optional<std::string> cause = non_finite_size_cause(graph, spacing, transformer)) {
                return std::unexpected(std::move(*cause));
            }
        }
        return std::unexpected(std::move(polyominoes.error().message));
    }
    graph.node(parent).properties.set(options::DEBUG_RIDIV_POLYS, std::move(*polyominoes));

    transformer.apply_layout(graph, dc_graph);
    graph.node(parent).properties.set(options::DEBUG_RIDIV_GRAPH, "org.vedidiz.ruv.alg.ridiv.graph.DCGraph");
    return {};
}

}  // namespace morvik::alg_ridiv
