#include <cstdint>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"

namespace morvik::alg_zevizu::intermediate {

// Levels are kept per tree node, so a root added above several roots sits on level 0.
void level_processor(TArena& arena, const TGraph& graph) {
    level_processor(arena, graph, tree_util::levels_from(arena, graph::roots(arena, graph)));
}

void level_processor(TArena& arena, const TGraph& graph, const Levels& levels) {
    const std::size_t count = graph.nodes.size();
    std::vector<std::int32_t> level_of(count, 0);
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (TNodeId n : levels[l]) level_of[tree_util::slot(arena, n, count)] = static_cast<std::int32_t>(l);
    }
    for (TNodeId n : graph.nodes) {
        tree_util::set_tree_level(arena, arena.node(n), level_of[tree_util::slot(arena, n, count)]);
    }
}

}  // namespace morvik::alg_zevizu::intermediate
