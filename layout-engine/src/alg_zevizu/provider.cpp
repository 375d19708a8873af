/*
 * Lays out the contents of a graph node as trees: the graph is imported into an arena, split into
 * components, and each component is laid out on its own before all are packed together and written
 * back. A component goes through tree building, root processing, ordering, placing and routing,
 * and the steps pass their results on through the arena and the component, so their order matters.
 * With exactly one root, the steps share one gathered list of levels; otherwise they walk the
 * levels themselves. Both ways end in the same closing steps.
 */
#include "alg_zevizu/provider.hpp"

#include "alg_common/nodespacing/node_micro_layout.hpp"
#include "alg_zevizu/components/components.hpp"
#include "alg_zevizu/importer/importer.hpp"
#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/p1treeify/treeify.hpp"
#include "alg_zevizu/p2order/node_orderer.hpp"
#include "alg_zevizu/p3place/node_placer.hpp"
#include "alg_zevizu/p4route/edge_router.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_zevizu {

namespace {

// The steps after node positions.
void finish_component(graph::TArena& arena, graph::TGraph& component) {
    // Routing has to stay last: it reads node positions, level extents and the component's bounds,
    // and expects them to hold still while it runs.
    intermediate::compaction_processor(arena, component);
    intermediate::level_coordinates_processor(arena, component);
    intermediate::graph_bounds_processor(arena, component);
    intermediate::untreeifyer(arena, component);
    p4route::process(arena, component);
}

// The steps from fan counting on, each walking the tree levels itself (a component whose root
// flags were set before root processing).
void layout_component_levels_apart(graph::TArena& arena, graph::TGraph& component) {
    intermediate::fan_processor(arena, component);
    intermediate::level_processor(arena, component);
    p2order::process(arena, component);
    // Without a root there are no children to link, and the remaining steps still run.
    if (std::optional<graph::TNodeId> root = graph::first_root(arena, component)) {
        intermediate::set_neighbors(arena, arena.children(*root));
    }
    intermediate::level_height_processor(arena, component);
    p3place::process(arena, component);
    intermediate::direction_processor(arena, component);
    intermediate::node_position_processor(arena, component);
    finish_component(arena, component);
}

}  // namespace

void layout_component(graph::TArena& arena, graph::TGraph& component) {
    p1treeify::process(arena, component);
    intermediate::root_processor(arena, component);
    // Root processing leaves a single root, and the steps up to node positions walk the levels below
    // it: they are gathered once, and once more after ordering when ordering changes child lists.
    const std::vector<graph::TNodeId> roots = graph::roots(arena, component);
    // Tree building and root processing have already run here, so the other path starts at fan
    // counting and must not repeat them.
    if (roots.size() != 1) {
        layout_component_levels_apart(arena, component);
        return;
    }
    intermediate::Levels levels = tree_util::levels_from(arena, roots);
    intermediate::fan_processor(arena, component, levels);
    intermediate::level_processor(arena, component, levels);
    p2order::process(arena, component);
    if (component.properties.get(options::WEIGHTING) != options::OrderWeighting::MODEL_ORDER) {
        // Ordering does not receive the gathered lists, so it cannot keep them in step with the
        // child lists. The steps below that take levels would otherwise work on the old order.
        levels = tree_util::levels_from(arena, roots);
    }
    intermediate::set_neighbors(arena, levels, 1);
    intermediate::level_height_processor(arena, component, levels);
    p3place::process(arena, component, levels);
    intermediate::direction_processor(arena, component);
    intermediate::node_position_processor(arena, component, levels);
    finish_component(arena, component);
}

std::expected<void, std::string> TreeLayoutProvider::layout(morvik::graph::RuvGraph& graph, morvik::graph::NodeId node) {
    if (!graph.node(node).properties.get(core::options_gen::OMIT_NODE_MICRO_LAYOUT)) {
        // A failure here is returned before anything is imported, so no tree layout is applied.
        if (auto sized = alg_common::nodespacing::execute_node_micro_layout(graph, node); !sized) return sized;
    }
    auto [arena, tree] = importer::import_graph(graph, node);
    // The lambda limits the phase clock's scope to splitting, layout and packing; it ends before
    // the results are written back.
    const graph::TGraph packed = [&] {
        const core::PhaseClock::Scope phases;
        std::vector<graph::TGraph> components = components::split(arena, std::move(tree));
        components::store_in_component_order(arena, components);
        // Components are changed in place through the reference, and packing then takes them over,
        // so they must not be used after it.
        for (graph::TGraph& component : components) layout_component(arena, component);
        return components::pack(arena, std::move(components));
    }();
    // Positions and routes reach the caller's graph here, read from the same arena that the
    // components were laid out in.
    importer::apply_layout(arena, packed, graph);
    return {};
}

}  // namespace morvik::alg_zevizu
