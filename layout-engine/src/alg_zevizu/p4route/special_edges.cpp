// Edges that do not run from one tree level to the next: level-skipping edges pass gaps between the
// nodes of the skipped levels (shared by every edge passing there and spread evenly), edges within a
// level run straight, and back edges run around the outside of the drawing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "alg_zevizu/p4route/edge_router.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::p4route {

using core::adapters::total_order_cmp;
using core::options_gen::Direction;
using core::options_gen::DIRECTION;
using graph::KVector;
using graph::TNode;

namespace {

// Cross-axis view of a node: the axis along which the nodes of one level sit side by side. Levels
// that follow each other along x (horizontal) make this y, otherwise it is x, so the gap
// arithmetic below is written once for both orientations.
struct Axis {
    bool horizontal;
    double pos(const TNode& n) const { return horizontal ? n.position.y : n.position.x; }
    double size(const TNode& n) const { return horizontal ? n.size.y : n.size.x; }
    double far(const TNode& n) const { return pos(n) + size(n); }
    double centre(const TNode& n) const {
        return horizontal ? n.position.y + n.size.y / 2.0 : n.position.x + n.size.x / 2.0;
    }
};

// One gap of one level, shared by every level-skipping edge that passes it.
struct MultiLevelEdgeNodeNodeGap {
    // Each entry pairs an edge with the index of the first of its two bend points for this gap.
    // The index stays valid because gap and back-edge routing only append to a list.
    std::vector<std::pair<TEdgeId, std::size_t>> passing_edges;
    // The neighbours on either side of the gap. One is absent at the outer ends of the level, and
    // both are never absent for a gap made below, since levels without nodes are skipped.
    std::optional<TNodeId> node_before;
    std::optional<TNodeId> node_after;
    double spacing = 0.0;
    bool passes_before_first = false;
    bool passes_after_last = false;
    Direction direction = Direction::DOWN;

    // Recomputes the two points of every edge in the gap, not just the newest, because each lane
    // depends on how many edges share it. Points written earlier are therefore provisional until
    // the last edge has joined.
    void update_bend_points(TArena& arena) {
        const Axis axis{tree_util::is_horizontal(direction)};
        const double k = static_cast<double>(passing_edges.size());
        const TNode* before = node_before ? &arena.node(*node_before) : nullptr;
        const TNode* after = node_after ? &arena.node(*node_after) : nullptr;
        if (!before && !after) return;
        // Either neighbour will do for the level's extent, as both are nodes of the same level.
        const TNode& extent = before ? *before : *after;
        const double ls = extent.level_start;
        const double le = extent.level_end;
        const double sp = spacing;
        for (std::size_t i = 0; i < passing_edges.size(); ++i) {
            const double n = static_cast<double>(i + 1);
            double c;
            if (before && after) {
                // k edges cut the gap into k + 1 equal parts. With the gap running from 10 to 40
                // and two edges, q is 1/3 and 2/3, which gives lanes at 20 and 30.
                const double q = n / (k + 1.0);
                c = (1.0 - q) * axis.far(*before) + q * axis.pos(*after);
            } else if (after) {
                // Outside the first node there is no far side to divide by, so lanes step outwards
                // by the spacing: a node at 50 with spacing 10 gives 40, 30 and so on. The branch
                // below mirrors this past the last node.
                c = axis.pos(*after) - n * sp;
                passes_before_first = true;
            } else {
                c = axis.far(*before) + n * sp;
                passes_after_last = true;
            }
            KVector first;
            KVector second;
            // The first point is where the edge reaches the level and the second where it leaves,
            // each one spacing outside the level's extent. LEFT and UP swap the two because their
            // edges travel towards smaller coordinates.
            switch (direction) {
                case Direction::RIGHT: first = {ls - sp, c}; second = {le + sp, c}; break;
                case Direction::LEFT: first = {le + sp, c}; second = {ls - sp, c}; break;
                case Direction::UP: first = {c, le + sp}; second = {c, ls - sp}; break;
                case Direction::DOWN:
                case Direction::UNDEFINED: first = {c, ls - sp}; second = {c, le + sp}; break;
            }
            auto& [edge, j] = passing_edges[i];
            std::vector<KVector>& points = arena.edge(edge).bend_points;
            // Both slots must already exist, so the caller appends two placeholders to the list
            // before the edge joins a gap.
            points[j] = first;
            points[j + 1] = second;
        }
    }

    void add_bend_points(TArena& arena, TEdgeId edge, std::size_t index) {
        passing_edges.emplace_back(edge, index);
        if (passing_edges.size() >= 2) {
            const Axis axis{tree_util::is_horizontal(direction)};
            // Ordering by target position keeps lanes between two nodes in the same order as the
            // targets they lead to. The sort is stable, so edges with equal target positions stay
            // in the order in which they joined.
            core::javacompat::stable_sort(passing_edges, [&](const auto& a, const auto& b) {
                return total_order_cmp(axis.pos(arena.node(arena.edge(a.first).target)),
                                       axis.pos(arena.node(arena.edge(b.first).target))) < 0;
            });
        }
        update_bend_points(arena);
    }
};

// The compensated mean of the nodes' centres on the cross axis.
double centre_mean(const TArena& arena, const TGraph& graph, const Axis& axis) {
    double sum = 0.0;
    double correction = 0.0;
    double plain = 0.0;
    for (TNodeId n : graph.nodes) {
        const double v = axis.centre(arena.node(n));
        plain += v;
        // Carries the rounding error of the previous addition into this one, so small values are
        // not lost against a large running sum.
        const double u = v - correction;
        const double next = sum + u;
        correction = (next - sum) - u;
        sum = next;
    }
    double total = sum + correction;
    // An infinite centre turns the correction into NaN (infinity minus infinity). The plain sum
    // still holds the infinity, so it is used instead.
    if (std::isnan(total) && std::isinf(plain)) total = plain;
    return total / static_cast<double>(graph.nodes.size());
}

}  // namespace

void avoid_overlap_special_edges(TArena& arena, const TGraph& graph) {
    // The mean divides by the node count, and the level lists need at least one node to describe.
    if (graph.nodes.empty()) fail("avoidOverlapSpecialEdges: empty graph");
    const Direction direction = graph.properties.get(DIRECTION);
    const double sp = graph.properties.get(options::SPACING_EDGE_NODE);
    const double tex = graph.properties.get(options::EDGE_END_TEXTURE_LENGTH);
    const Axis axis{tree_util::is_horizontal(direction)};

    // Nodes per tree level, sorted by cross position.
    std::int32_t highest = 0;
    for (TNodeId n : graph.nodes) highest = std::max(highest, tree_util::tree_level(arena, arena.node(n)));
    std::vector<std::vector<TNodeId>> levels(static_cast<std::size_t>(highest) + 1);
    for (TNodeId n : graph.nodes) {
        const std::int32_t l = tree_util::tree_level(arena, arena.node(n));
        // A negative level would become a huge index in the cast below.
        if (l < 0) fail("avoidOverlapSpecialEdges: negative tree level " + std::to_string(l));
        levels[static_cast<std::size_t>(l)].push_back(n);
    }
    // Only edges that skip levels look at the sorted levels; node positions stay as they are during
    // routing, so the levels are sorted when the first such edge comes.
    std::vector<std::uint8_t> level_has_nan(levels.size(), 0);
    bool sorted = false;
    auto sort_levels = [&] {
        sorted = true;
        struct Keyed {
            double pos;
            TNodeId node;
        };
        std::vector<Keyed> keyed;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            std::vector<TNodeId>& level = levels[l];
            keyed.clear();
            for (TNodeId n : level) keyed.push_back({axis.pos(arena.node(n)), n});
            core::javacompat::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
                return total_order_cmp(a.pos, b.pos) < 0;
            });
            for (std::size_t i = 0; i < keyed.size(); ++i) {
                // Only the ids within the level's list are reordered. A NaN position is recorded
                // because it breaks the partition that binary search relies on.
                level[i] = keyed[i].node;
                if (std::isnan(keyed[i].pos)) level_has_nan[l] = 1;
            }
        }
    };

    // Keyed by level and by the number of nodes lying before the gap, so edges that choose the
    // same opening share one entry: key {2, 0} is the space before the first node of level 2.
    std::map<std::pair<std::int32_t, std::size_t>, MultiLevelEdgeNodeNodeGap> gaps;
    // Lanes taken so far on each outer side, shared by level-skipping and back edges so that a
    // back edge is placed beyond those counted before it. The values thus depend on the edge
    // order.
    std::int32_t outer_before_count = 0;
    std::int32_t outer_after_count = 0;
    std::vector<std::int32_t> back_edges_from_level(levels.size(), 0);
    std::vector<std::int32_t> back_edges_into_level(levels.size(), 0);
    const double bounds_min = axis.horizontal ? graph.bounds.min_y : graph.bounds.min_x;
    const double bounds_max = axis.horizontal ? graph.bounds.max_y : graph.bounds.max_x;

    // The back edges' outside: the mean and the extremes do not change during routing.
    const double mean = centre_mean(arena, graph, axis);
    double largest_far = -std::numeric_limits<double>::infinity();
    double smallest_pos = std::numeric_limits<double>::infinity();
    bool first = true;
    for (TNodeId n : graph.nodes) {
        const TNode& node = arena.node(n);
        if (first) {
            largest_far = axis.far(node);
            smallest_pos = axis.pos(node);
            first = false;
            continue;
        }
        largest_far = core::duvaved::max_ignoring_nan(largest_far, axis.far(node));
        smallest_pos = core::duvaved::min_ignoring_nan(smallest_pos, axis.pos(node));
    }

    // Each edge is handled once even if the list repeats it; a second pass would append its bend
    // points again and take another lane.
    for (TEdgeId e : tree_util::unique_edges(arena, graph.edges)) {
        const graph::TEdge& edge = arena.edge(e);
        const TNode& s = arena.node(edge.source);
        const TNode& t = arena.node(edge.target);
        const std::int32_t ls = tree_util::tree_level(arena, s);
        const std::int32_t lt = tree_util::tree_level(arena, t);
        // Widened before subtracting so that extreme levels cannot overflow. A difference of 1
        // matches no branch below: edges to the next level get nothing from this step.
        const std::int64_t d = static_cast<std::int64_t>(lt) - ls;
        if (d == 0) {
            middle_to_middle_edge_route(arena, e);
        } else if (d >= 2) {
            if (!sorted) sort_levels();
            for (std::int32_t l = ls + 1; l < lt; ++l) {
                const std::vector<TNodeId>& nodes = levels[static_cast<std::size_t>(l)];
                // A level without nodes has no gap to pass.
                if (nodes.empty()) continue;
                const double q = static_cast<double>(l - ls) / static_cast<double>(d);
                // Where a straight line from source to target would be at this level. From level 1
                // to level 4 with positions 0 and 90, level 2 has q = 1/3 and p = 30.
                const double p = q * axis.pos(t) + (1.0 - q) * axis.pos(s);
                // The first node beyond p; the sorted level answers by binary search unless it holds NaN.
                auto beyond = [&](TNodeId n) { return axis.pos(arena.node(n)) > p; };
                // m ends up as the number of nodes before the gap, from 0 (before the first) to
                // the level's size (past the last).
                std::size_t m = 0;
                if (level_has_nan[static_cast<std::size_t>(l)]) {
                    while (m < nodes.size() && !beyond(nodes[m])) ++m;
                } else {
                    m = static_cast<std::size_t>(
                        std::partition_point(nodes.begin(), nodes.end(), [&](TNodeId n) { return !beyond(n); }) -
                        nodes.begin());
                }
                const std::vector<KVector>& points = arena.edge(e).bend_points;
                // The edge's present cross position: its latest bend if it has one, otherwise its
                // source. Bends from levels already passed therefore influence the test below.
                const double cur = points.empty() ? axis.pos(s) : (axis.horizontal ? points.back().y : points.back().x);
                const double last_far = axis.far(arena.node(nodes.back()));
                const double first_far = axis.far(arena.node(nodes.front()));
                // No bends are needed where the edge already runs clear of the level. If the last
                // node ends at 200, the edge is at 230 and the target at 250, the level is left
                // out and no lane is counted.
                if ((axis.pos(t) > last_far && cur > last_far && m + 1 >= nodes.size()) ||
                    (m == 0 && cur < first_far && axis.pos(t) < first_far)) {
                    continue;
                }
                std::vector<KVector>& route = arena.edge(e).bend_points;
                const std::size_t j = route.size();
                // Placeholders for the entry and exit points. They must be in place before the gap
                // is updated, which writes to j and j + 1.
                route.push_back({0.0, 0.0});
                route.push_back({0.0, 0.0});
                auto [at, inserted] = gaps.try_emplace({l, m});
                MultiLevelEdgeNodeNodeGap& gap = at->second;
                if (inserted) {
                    gap.passing_edges = {{e, j}};
                    // A new gap takes its neighbours from the sorted level: with three nodes and m
                    // = 3, only node_before is set, to the last one.
                    if (m > 0) gap.node_before = nodes[m - 1];
                    if (m < nodes.size()) gap.node_after = nodes[m];
                    gap.spacing = sp;
                    gap.direction = direction;
                    gap.update_bend_points(arena);
                } else {
                    gap.add_bend_points(arena, e, j);
                }
                // A lane counts as outer only when this level's end node reaches the edge of the
                // drawing; beside a shorter level it does not push back edges outwards. The flag
                // is set only when the neighbour read here exists.
                if (gap.passes_before_first && bounds_min >= axis.pos(arena.node(*gap.node_after))) ++outer_before_count;
                if (gap.passes_after_last && axis.far(arena.node(*gap.node_before)) >= bounds_max) ++outer_after_count;
            }
        } else if (d < 0) {
            // Running numbers of back edges per level left and per level entered. Only the DOWN
            // and UNDEFINED route uses them, to give each such edge its own line beside the level.
            const std::int32_t a = ++back_edges_from_level[static_cast<std::size_t>(ls)];
            const std::int32_t b = ++back_edges_into_level[static_cast<std::size_t>(lt)];
            double o;
            // The edge goes round the side on which its source lies; a source exactly at the mean
            // takes the side before the first node.
            if (axis.centre(s) > mean) {
                ++outer_after_count;
                // The count is raised first, so the first lane is already one spacing outside.
                // With the furthest node ending at 100, spacing 10 and one outer lane taken, o is
                // 120.
                o = largest_far + outer_after_count * sp;
            } else {
                ++outer_before_count;
                o = smallest_pos - outer_before_count * sp;
            }
            const double xs = s.position.x, ys = s.position.y, ws = s.size.x;
            const double xt = t.position.x, yt = t.position.y, wt = t.size.x, ht = t.size.y;
            const double cy_s = ys + s.size.y / 2.0;
            const double cy_t = yt + ht / 2.0;
            const double cx_t = xt + wt / 2.0;
            const double le_s = s.level_end;
            const double ls_s = s.level_start;
            std::vector<KVector>& route = arena.edge(e).bend_points;
            switch (direction) {
                case Direction::RIGHT:
                    // Leaves past the source's level, travels back along o and turns in before the
                    // target, keeping spacing plus texture length free for the edge's end. A
                    // target at x 100 with spacing 10 and texture 5 is approached from x 85.
                    route.insert(route.end(), {{le_s + sp, cy_s}, {xs + ws + sp, o}, {xt - sp - tex, o},
                                               {xt - sp - tex, cy_t}, {xt, cy_t}});
                    break;
                case Direction::LEFT:
                    route.insert(route.end(), {{ls_s - sp, o}, {xt + wt + sp + tex, o}, {xt + wt + sp + tex, cy_t},
                                               {xt + wt, cy_t}});
                    break;
                case Direction::UP:
                    route.insert(route.end(), {{o, ls_s - sp}, {o, yt + ht + sp + tex}, {cx_t, yt + ht + sp + tex},
                                               {cx_t, yt + ht + sp}});
                    break;
                case Direction::DOWN:
                case Direction::UNDEFINED: {
                    // Successive back edges from one level turn at different depths: with
                    // level_end 50 and spacing 10, the second leaves at 70.
                    const double leave = le_s + a * sp;
                    // The list may already hold points from before this step. The last one is
                    // moved to the same depth so that the run out to o is level.
                    if (!route.empty()) route.back().y = leave;
                    route.insert(route.end(), {{o, leave}, {o, yt - b * sp - tex}});
                    break;
                }
            }
        }
    }
}

}  // namespace morvik::alg_zevizu::p4route
