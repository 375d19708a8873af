/*
 * Refines a starting placement by stress majorization. The start is either the force layout,
 * written to the graph first, or the positions already there when the level is interactive. The
 * level is then imported afresh, each component is majorized in the arena, and the recombined
 * result is written back.
 */
#include "alg_force/stress/stress_layout_provider.hpp"

#include <vector>

#include "alg_force/components/components.hpp"
#include "alg_force/importer/importer.hpp"
#include "alg_force/provider.hpp"
#include "alg_force/stress/stress_majorization.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_force::stress {

std::expected<void, std::string> StressLayoutProvider::layout(graph::RuvGraph& graph, graph::NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    if (props.get(core::options_gen::INTERACTIVE)) {
        // Only the interactive path needs this, since force_layout runs the micro layout itself
        // under the same condition.
        if (!props.get(core::options_gen::OMIT_NODE_MICRO_LAYOUT)) {
            if (auto done = provider::execute_node_micro_layout(graph, node); !done) return done;
        }
    } else if (auto done = provider::force_layout(graph, node); !done) {
        return done;
    }

    // The level again, from the positions written so far; without bend points its edges stay straight.
    auto imported = importer::import_graph(graph, node);
    if (!imported) return std::unexpected(std::move(imported.error()));
    FArena& arena = imported->arena;

    std::optional<core::PhaseClock::Scope> phases;
    phases.emplace();
    std::vector<FGraph> components = components::split(arena, std::move(imported->graph));
    StressMajorization majorization;
    for (FGraph& component : components) {
        if (component.nodes.size() < 2) continue;
        // One majorization object serves all components, so initialize must replace the previous
        // one's distances before execute sweeps with them.
        majorization.initialize(arena, component);
        majorization.execute(arena, component);
        // The sweeps write node positions only, so the labels are brought up to date afterwards.
        for (FLabelId l : component.labels) arena.refresh_label_position(l);
    }

    const FGraph result = components::recombine(arena, std::move(components));
    phases.reset();
    importer::apply_layout(arena, result, graph);
    return {};
}

}  // namespace morvik::alg_force::stress
