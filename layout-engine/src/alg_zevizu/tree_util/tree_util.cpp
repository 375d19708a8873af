/*
 * Supplies the graph walks, rounding and direction tests that the tree phases share. The functions
 * keep no state between calls: they read the arena they are given and return fresh values. Node
 * numbers tie them together, since an array indexed by number is valid just for the component that
 * was numbered, so numbering has to come first. Broken invariants end in fail, while an empty
 * optional marks an ordinary absence.
 */
#include "alg_zevizu/tree_util/tree_util.hpp"

#include <cmath>
#include <string>

#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::tree_util {

using core::options_gen::Direction;

TNodeId get_root(const TArena& arena, const TGraph& graph, std::string_view message) {
    std::optional<TNodeId> root = graph::first_root(arena, graph);
    if (!root) fail(std::string(message));
    return *root;
}

void slot_outside(TNodeId node, std::int32_t number, std::size_t count) {
    fail("tree component: " + debug_text(node) + " numbered " + std::to_string(number) + " outside its " +
         std::to_string(count) + " nodes");
}

std::vector<std::vector<TNodeId>> levels_from(const TArena& arena, std::vector<TNodeId> first) {
    std::vector<std::vector<TNodeId>> levels;
    std::size_t visited = 0;
    std::vector<TNodeId> level = std::move(first);
    while (!level.empty()) {
        visited += level.size();
        // The count covers the whole walk, so a cycle ends here instead of looping forever. A node
        // with two parents is met twice but trips this only once the total exceeds the arena's
        // size.
        if (visited > arena.nodes.size()) fail("tree levels: a node reached twice");
        std::vector<TNodeId> next;
        for (TNodeId n : level) {
            for (TEdgeId e : arena.node(n).outgoing) next.push_back(arena.edge(e).target);
        }
        levels.push_back(std::move(level));
        level = std::move(next);
    }
    return levels;
}

// Flooring first and then testing the remainder gives 2.5 -> 3 and -2.5 -> -2. Adding 0.5 before
// flooring would turn the largest double below 0.5 into 1.
std::int32_t round_to_i32(double value) noexcept {
    if (std::isnan(value)) return 0;
    constexpr double TWO_63 = 9223372036854775808.0;
    const double down = std::floor(value);
    // value - down is exact, so the half-way test needs no rounding.
    const double rounded = value - down >= 0.5 ? down + 1.0 : down;
    std::int64_t wide;
    // Converting an out-of-range double to an integer is undefined, so both ends are caught first.
    // 2^63 itself is already too large, hence >=, while -2^63 still fits, hence the strict test
    // below.
    if (rounded >= TWO_63) {
        wide = INT64_MAX;
    } else if (rounded < -TWO_63) {
        wide = INT64_MIN;
    } else {
        wide = static_cast<std::int64_t>(rounded);
    }
    // Saturation happens at 64 bits, not 32: positive infinity becomes INT64_MAX, whose low half
    // reads as -1, and negative infinity becomes INT64_MIN, which gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

graph::KVector direction_vector(Direction direction) noexcept {
    switch (direction) {
        case Direction::RIGHT: return {1.0, 0.0};
        case Direction::LEFT: return {-1.0, 0.0};
        case Direction::UP: return {0.0, -1.0};
        case Direction::DOWN:
        case Direction::UNDEFINED: break;
    }
    return {0.0, 1.0};
}

std::optional<TNodeId> get_lowest_parent(const TArena& arena, TNodeId node, const TGraph& graph,
                                         const std::vector<std::size_t>& position_in, graph::KVector d) {
    const graph::TNode& n = arena.node(node);
    if (n.incoming.empty()) return std::nullopt;
    std::optional<TNodeId> best;
    std::size_t best_position = 0;
    double best_depth = 0.0;
    for (TEdgeId e : n.incoming) {
        const TNodeId p = arena.edge(e).source;
        const std::int32_t number = arena.number(p);
        if (number < 0 || static_cast<std::size_t>(number) >= position_in.size()) continue;
        const std::size_t at = position_in[static_cast<std::size_t>(number)];
        // A parent from another component can carry a number that is in range here, so the node
        // found at that position must be the parent itself. Each entry of position_in must be a
        // valid index into graph.nodes.
        if (graph.nodes[at] != p) continue;
        const graph::TNode& pn = arena.node(p);
        // Projecting the centre onto the direction makes larger mean deeper in all four
        // directions: for LEFT, a centre at x = 30 gives -30 and beats one at x = 50, which gives
        // -50.
        const double depth = (pn.position.x + pn.size.x * 0.5) * d.x + (pn.position.y + pn.size.y * 0.5) * d.y;
        // The largest depth, the earliest in the node list among equals.
        const auto order = best ? core::adapters::total_order_cmp(depth, best_depth) : std::strong_ordering::greater;
        if (order > 0 || (order == 0 && at < best_position)) {
            best = p;
            best_position = at;
            best_depth = depth;
        }
    }
    if (!best) fail("getLowestParent: no parents");
    return best;
}

}  // namespace morvik::alg_zevizu::tree_util

#include "alg_zevizu/zevizu_options.hpp"

namespace morvik::alg_zevizu::tree_util {

bool is_cycle_inducing(const TArena& arena, TEdgeId edge, Direction direction) {
    const graph::TEdge& e = arena.edge(edge);
    const graph::KVector d = arena.node(e.target).position - arena.node(e.source).position;
    const graph::KVector v = direction_vector(direction);
    const double product = d.x * v.x + d.y * v.y;
    // Zero counts as cycle inducing: for DOWN, a target level with its source at any x offset has
    // product 0.
    return product <= 0.0;
}

std::vector<TEdgeId> unique_edges(const TArena& arena, const std::vector<TEdgeId>& edges) {
    // Clearing one mark per arena edge pays off only for long lists; with 800 arena edges, lists
    // of 100 or more come here. Both branches return the same result.
    if (edges.size() >= arena.edges.size() / 8) {
        // A list of a good part of the arena's edges: marks by edge id keep each first appearance.
        std::vector<std::uint8_t> seen(arena.edges.size(), 0);
        std::vector<TEdgeId> result;
        result.reserve(edges.size());
        for (TEdgeId e : edges) {
            arena.edge(e);
            if (seen[e.value]) continue;
            seen[e.value] = 1;
            result.push_back(e);
        }
        return result;
    }
    // Positions sorted by edge id (stably), so the first position of each id starts its run.
    std::vector<std::uint32_t> order(edges.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        arena.edge(edges[i]);
        order[i] = i;
    }
    core::javacompat::stable_sort(order, [&](std::uint32_t a, std::uint32_t b) { return edges[a] < edges[b]; });
    // Marking first positions, not ids, restores the input order: for ids 7, 3, 7 the sorted
    // positions are 1, 0, 2, positions 1 and 0 are marked, and the result is 7, 3.
    std::vector<std::uint8_t> first(edges.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || edges[order[k]] != edges[order[k - 1]]) first[order[k]] = 1;
    }
    std::vector<TEdgeId> result;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (first[i]) result.push_back(edges[i]);
    }
    return result;
}

}  // namespace morvik::alg_zevizu::tree_util
