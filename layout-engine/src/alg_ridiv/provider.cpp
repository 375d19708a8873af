#include "alg_ridiv/provider.hpp"

#include "alg_ridiv/compactor/compactor.hpp"
#include "alg_ridiv/ridiv_options.hpp"
#include "alg_ridiv/transform/ruv_graph_transformer.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_ridiv {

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
    std::expected<std::string, std::string> polyominoes = [&] {
        const core::PhaseClock::Scope phases;
        return compactor::compact(dc_graph);
    }();
    if (!polyominoes) return std::unexpected(polyominoes.error());
    graph.node(parent).properties.set(options::DEBUG_RIDIV_POLYS, std::move(*polyominoes));

    transformer.apply_layout(graph, dc_graph);
    graph.node(parent).properties.set(options::DEBUG_RIDIV_GRAPH, "org.vedidiz.ruv.alg.ridiv.graph.DCGraph");
    return {};
}

}  // namespace morvik::alg_ridiv
