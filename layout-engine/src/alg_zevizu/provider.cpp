#include "alg_zevizu/provider.hpp"

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/p1treeify/treeify.hpp"
#include "alg_zevizu/p2order/node_orderer.hpp"
#include "alg_zevizu/p3place/node_placer.hpp"

namespace morvik::alg_zevizu {

void layout_component(graph::TArena& arena, graph::TGraph& component) {
    p1treeify::process(arena, component);
    intermediate::root_processor(arena, component);
    intermediate::fan_processor(arena, component);
    intermediate::level_processor(arena, component);
    p2order::process(arena, component);
    if (std::optional<graph::TNodeId> root = graph::first_root(arena, component)) {
        intermediate::set_neighbors(arena, arena.children(*root));
    }
    intermediate::level_height_processor(arena, component);
    p3place::process(arena, component);
    intermediate::direction_processor(arena, component);
    intermediate::node_position_processor(arena, component);
    intermediate::compaction_processor(arena, component);
    intermediate::level_coordinates_processor(arena, component);
    intermediate::graph_bounds_processor(arena, component);
    intermediate::untreeifyer(arena, component);
}

}  // namespace morvik::alg_zevizu
