// Fan counting from the subtree structure. Each node's profile, the number of its subtree's nodes on
// each depth below it, is built from its children's profiles: the deepest child's profile is taken
// over and the others are added into it, so the work stays linear in the number of nodes.
#include <algorithm>
#include <cstdint>
#include <span>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"

namespace morvik::alg_zevizu::intermediate {

void fan_processor(TArena& arena, const TGraph& graph) {
    const std::optional<TNodeId> root = graph::first_root(arena, graph);
    if (!root) return;
    fan_processor(arena, graph, tree_util::levels_from(arena, {*root}));
}

void fan_processor(TArena& arena, const TGraph& graph, const Levels& levels) {
    // Profiles are stored deepest level first, so that a parent extends its taken-over profile at the
    // back. profile[n] indexes `pool`.
    std::vector<std::vector<std::int32_t>> pool;
    // Per node, by its number.
    const std::size_t count = graph.nodes.size();
    auto at = [&](TNodeId n) { return tree_util::slot(arena, n, count); };
    std::vector<std::uint32_t> profile(count, 0);
    std::vector<std::int32_t> fan(count, 0);
    std::vector<std::int32_t> descendants(count, 1);
    std::vector<std::uint8_t> reached(count, 0);

    for (std::size_t l = levels.size(); l-- > 0;) {
        // A node's children stand side by side on the next level, in its outgoing order.
        std::size_t offset = 0;
        for (TNodeId v : levels[l]) {
            reached[at(v)] = 1;
            const std::size_t child_count = arena.node(v).outgoing.size();
            const TNodeId* kids = child_count == 0 ? nullptr : levels[l + 1].data() + offset;
            offset += child_count;
            const std::span<const TNodeId> out(kids, child_count);
            if (out.empty()) {
                profile[at(v)] = static_cast<std::uint32_t>(pool.size());
                pool.push_back({1});
                continue;
            }
            TNodeId deepest = out.front();
            for (const TNodeId c : out) {
                if (pool[profile[at(c)]].size() > pool[profile[at(deepest)]].size()) deepest = c;
            }
            const std::uint32_t taken = profile[at(deepest)];
            std::vector<std::int32_t>& merged = pool[taken];
            std::int32_t widest = std::max<std::int32_t>(1, fan[at(deepest)]);
            std::int32_t size = 1;
            for (const TNodeId c : out) {
                size += descendants[at(c)];
                if (c == deepest) continue;
                std::vector<std::int32_t>& other = pool[profile[at(c)]];
                // Depth d of c (index other.size() - 1 - d) meets depth d of the deepest child.
                const std::size_t offset = merged.size() - other.size();
                for (std::size_t i = 0; i < other.size(); ++i) {
                    merged[offset + i] += other[i];
                    widest = std::max(widest, merged[offset + i]);
                }
                other.clear();
                other.shrink_to_fit();
            }
            merged.push_back(1);
            profile[at(v)] = taken;
            fan[at(v)] = widest;
            descendants[at(v)] = size;
        }
    }
    for (TNodeId n : graph.nodes) {
        graph::TNode& node = arena.node(n);
        const std::size_t i = at(n);
        node.fan = reached[i] ? fan[i] : 0;
        node.descendants = reached[i] ? descendants[i] : 1;
    }
}

}  // namespace morvik::alg_zevizu::intermediate
