/*
 * Links the nodes of each tree level from left to right: adjacent nodes become neighbours, and
 * also siblings when they share a parent.
 */
#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"

namespace morvik::alg_zevizu::intermediate {

void set_neighbors(TArena& arena, std::vector<TNodeId> first) {
    // Starting at level 0 also links the given nodes with each other.
    set_neighbors(arena, tree_util::levels_from(arena, std::move(first)), 0);
}

void set_neighbors(TArena& arena, const Levels& levels, std::size_t first) {
    for (std::size_t l = first; l < levels.size(); ++l) {
        const std::vector<TNodeId>& level = levels[l];
        if (level.size() < 2) continue;
        // Each node's parent is looked up once and kept for the next pair.
        std::optional<TNodeId> prev_parent = arena.parent(level[0]);
        for (std::size_t i = 1; i < level.size(); ++i) {
            const TNodeId prev = level[i - 1];
            const TNodeId cur = level[i];
            arena.node(prev).right_neighbor = cur;
            arena.node(cur).left_neighbor = prev;
            const std::optional<TNodeId> cur_parent = arena.parent(cur);
            // Two nodes without a parent compare equal here, so adjacent roots become siblings.
            // With a level a, b, c where only a and b share a parent, b and c end up as neighbours
            // but not siblings.
            if (prev_parent == cur_parent) {
                arena.node(prev).right_sibling = cur;
                arena.node(cur).left_sibling = prev;
            }
            prev_parent = cur_parent;
        }
    }
}

}  // namespace morvik::alg_zevizu::intermediate
