#include "alg_zevizu/p3place/node_placer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::p3place {

using core::options_gen::Direction;
using core::options_gen::DIRECTION;
using graph::TArena;
using graph::TNode;
using graph::TNodeId;

namespace {

class NodePlacer {
public:
    // Per-node arrays are indexed by node number (the component has `count` nodes).
    // `levels` are the tree levels below the root.
    NodePlacer(TArena& arena, TNodeId root, const std::vector<std::vector<TNodeId>>& levels, Direction direction,
               double spacing, std::size_t count)
        : arena_(arena), direction_(direction), s_(spacing), count_(count), levels_(levels), depth_(count, 0),
          preorder_(count, 0), subtree_end_(count, 0), child_first_(count, 0), child_count_(count, 0), jump_(count) {
        // A node's children stand side by side on the next level, in its outgoing order.
        for (std::size_t l = 0; l < levels_.size(); ++l) {
            std::uint32_t offset = 0;
            for (TNodeId n : levels_[l]) {
                const std::size_t k = at(n);
                depth_[k] = static_cast<std::uint32_t>(l);
                child_first_[k] = offset;
                child_count_[k] = static_cast<std::uint32_t>(arena_.node(n).outgoing.size());
                offset += child_count_[k];
            }
        }
        number_preorder(root);
    }

    // Post-order: prelim and modifier of every node below the root.
    void first_walk(TNodeId root) {
        std::vector<std::pair<TNodeId, std::size_t>> stack;
        stack.emplace_back(root, 0);
        arena_.node(root).modifier = 0.0;
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            if (next < child_count(v)) {
                const TNodeId child = child_of(v, next++);
                arena_.node(child).modifier = 0.0;
                stack.emplace_back(child, 0);
                continue;
            }
            const TNodeId done = v;
            stack.pop_back();
            finish(done);
        }
    }

    // Pre-order: the rounded centres, each node's breadth being its prelim plus its ancestors' modifiers.
    void second_walk(TNodeId root) {
        struct Frame {
            TNodeId first;
            double level_top;
            double modifier_sum;
        };
        std::vector<Frame> stack;
        stack.push_back({root, -0.5 * arena_.node(root).level_height + 0.0, 0.0});
        while (!stack.empty()) {
            const Frame f = stack.back();
            stack.pop_back();
            // The node and its right siblings; children frames are pushed in reverse so that the
            // walk visits them in the recursive order.
            std::vector<Frame> below;
            for (std::optional<TNodeId> t = f.first; t; t = arena_.node(*t).right_sibling) {
                TNode& node = arena_.node(*t);
                node.coordinates.x = tree_util::round_to_i32(node.prelim + f.modifier_sum);
                node.coordinates.y = tree_util::round_to_i32(node.level_height * 0.5 + f.level_top);
                if (child_count(*t) > 0) {
                    below.push_back({child_of(*t, 0), node.level_height + f.level_top + s_,
                                     node.modifier + f.modifier_sum});
                }
            }
            stack.insert(stack.end(), below.rbegin(), below.rend());
        }
    }

private:
    double extent(TNodeId n) const {
        const TNode& node = arena_.node(n);
        return tree_util::is_horizontal(direction_) ? node.size.y : node.size.x;
    }
    double mean(TNodeId a, TNodeId b) const { return (0.0 + extent(a) / 2.0) + extent(b) / 2.0; }

    std::size_t at(TNodeId n) const { return tree_util::slot(arena_, n, count_); }

    std::size_t child_count(TNodeId v) const { return child_count_[at(v)]; }
    // The target of v's i-th outgoing edge.
    TNodeId child_of(TNodeId v, std::size_t i) const {
        const std::size_t k = at(v);
        return levels_[depth_[k] + 1][child_first_[k] + i];
    }

    TNodeId parent(TNodeId n) const {
        std::optional<TNodeId> p = arena_.parent(n);
        if (!p) fail("apportion: missing ancestor");
        return *p;
    }

    void number_preorder(TNodeId root) {
        std::vector<std::pair<TNodeId, std::size_t>> stack;
        std::uint32_t counter = 0;
        preorder_[at(root)] = counter++;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            if (next < child_count(v)) {
                const TNodeId child = child_of(v, next++);
                preorder_[at(child)] = counter++;
                stack.emplace_back(child, 0);
                continue;
            }
            subtree_end_[at(v)] = counter;
            stack.pop_back();
        }
    }

    // The leftmost node `depth` levels below v in v's subtree: the first node of that tree level
    // at or after v in pre-order, when it still lies inside v's subtree.
    std::optional<TNodeId> left_most_depth(TNodeId v, std::int32_t depth) const {
        const std::size_t level = depth_[at(v)] + static_cast<std::size_t>(depth);
        if (level >= levels_.size()) return std::nullopt;
        const std::vector<TNodeId>& nodes = levels_[level];
        const auto found = std::lower_bound(nodes.begin(), nodes.end(), preorder_[at(v)],
                                            [&](TNodeId n, std::uint32_t key) { return preorder_[at(n)] < key; });
        if (found == nodes.end() || preorder_[at(*found)] >= subtree_end_[at(v)]) return std::nullopt;
        return *found;
    }

    void finish(TNodeId v) {
        TNode& node = arena_.node(v);
        node.modifier = 0.0;
        const std::optional<TNodeId> ls = node.left_sibling;
        const std::size_t children = child_count(v);
        if (children == 0) {
            node.prelim = ls ? arena_.node(*ls).prelim + s_ + mean(*ls, v) : 0.0;
            return;
        }
        const TNodeId first = child_of(v, 0);
        const TNodeId last = child_of(v, children - 1);
        const double mid = (arena_.node(last).prelim + arena_.node(first).prelim) * 0.5;
        if (!ls) {
            node.prelim = mid;
            return;
        }
        node.prelim = arena_.node(*ls).prelim + s_ + mean(*ls, v);
        node.modifier = node.prelim - mid;
        apportion(v);
    }

    // The ancestor of n on the given tree level: the last node of that level at or before n in pre-order.
    TNodeId ancestor_on_level(TNodeId n, std::uint32_t level) const {
        const std::vector<TNodeId>& nodes = levels_[level];
        const auto found = std::upper_bound(nodes.begin(), nodes.end(), preorder_[at(n)],
                                            [&](std::uint32_t key, TNodeId m) { return key < preorder_[at(m)]; });
        if (found == nodes.begin()) fail("apportion: missing ancestor");
        return *(found - 1);
    }

    TNodeId jump(TNodeId n) {
        std::optional<TNodeId>& j = jump_[at(n)];
        if (!j) j = parent(n);
        return *j;
    }

    // The sum, bottom-up, of the modifiers of n's proper ancestors that lie deeper than `level`.
    // Those modifiers are final, and a zero term leaves a sum that starts at +0 unchanged, so runs of
    // zero modifiers are skipped through jump links that are shortened as they are passed.
    double modifiers_below(TNodeId n, std::uint32_t level) {
        double sum = 0.0;
        TNodeId cur = n;
        while (true) {
            const TNodeId up = jump(cur);
            if (depth_[at(up)] <= level) break;
            const double m = arena_.node(up).modifier;
            if (m != 0.0 || std::isnan(m)) {
                sum += m;
                cur = up;
            } else {
                jump_[at(cur)] = jump(up);
            }
        }
        return sum;
    }

    void apportion(TNodeId v) {
        const std::uint32_t level = depth_[at(v)];
        std::optional<TNodeId> l = child_of(v, 0);
        std::optional<TNodeId> n = arena_.node(*l).left_neighbor;
        std::int32_t depth = 1;
        while (l && n) {
            // The walks of `depth` steps up from l and n end at v and at n's ancestor on v's level.
            const TNodeId a_n = ancestor_on_level(*n, level);
            const double r = modifiers_below(*l, level) + arena_.node(v).modifier;
            const double left = modifiers_below(*n, level) + arena_.node(a_n).modifier;
            double move = left + arena_.node(*n).prelim + s_ + mean(*l, *n) - arena_.node(*l).prelim - r;
            if (move > 0.0 && a_n != v) {
                std::int64_t k = 0;
                std::optional<TNodeId> t = v;
                while (t && *t != a_n) {
                    ++k;
                    t = arena_.node(*t).left_sibling;
                }
                if (!t) return;
                const double portion = move / static_cast<double>(k);
                for (TNodeId x = v; x != a_n; x = *arena_.node(x).left_sibling) {
                    TNode& moved = arena_.node(x);
                    moved.prelim += move;
                    moved.modifier += move;
                    move -= portion;
                }
            }
            ++depth;
            l = child_count(*l) == 0 ? left_most_depth(v, depth) : std::optional(child_of(*l, 0));
            if (l) n = arena_.node(*l).left_neighbor;
        }
    }

    TArena& arena_;
    Direction direction_;
    double s_;
    std::size_t count_;
    const std::vector<std::vector<TNodeId>>& levels_;
    std::vector<std::uint32_t> depth_;
    std::vector<std::uint32_t> preorder_;
    std::vector<std::uint32_t> subtree_end_;
    // Per node: where its children start on the next level, and how many there are.
    std::vector<std::uint32_t> child_first_;
    std::vector<std::uint32_t> child_count_;
    std::vector<std::optional<TNodeId>> jump_;
};

}  // namespace

namespace {

void place(TArena& arena, graph::TGraph& graph, const std::vector<std::vector<TNodeId>>* levels) {
    const double s = graph.properties.get(options::SPACING_NODE_NODE);
    Direction direction = graph.properties.get(DIRECTION);
    if (direction == Direction::UNDEFINED) {
        direction = Direction::DOWN;
        graph.properties.set(DIRECTION, direction);
    }
    const TNodeId root = tree_util::get_root(arena, graph, "NodePlacer: no root");
    std::vector<std::vector<TNodeId>> own;
    if (!levels) own = tree_util::levels_from(arena, {root});
    NodePlacer placer(arena, root, levels ? *levels : own, direction, s, graph.nodes.size());
    placer.first_walk(root);
    placer.second_walk(root);
}

}  // namespace

void process(TArena& arena, graph::TGraph& graph) { place(arena, graph, nullptr); }

void process(TArena& arena, graph::TGraph& graph, const std::vector<std::vector<TNodeId>>& levels) {
    place(arena, graph, &levels);
}

}  // namespace morvik::alg_zevizu::p3place
