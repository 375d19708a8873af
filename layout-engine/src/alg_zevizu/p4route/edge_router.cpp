/*
 * Gives edges their bend points in the way the graph's routing mode asks for: none, a straight
 * line between node centres, or a route that leaves and enters levels at set distances. For the
 * last, EdgeCollector indexes the edges by end node, set_start_points puts points at the front of
 * each collected edge's list and set_end_points appends points at its back. The end pass sorts and
 * decides by the points already there, so it has to run after the start pass. Edges that still
 * have fewer than two points afterwards fall back to the straight line.
 */
#include "alg_zevizu/p4route/edge_router.hpp"

#include <cmath>

#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_zevizu::p4route {

using core::adapters::total_order_cmp;
using core::duvaved::min_ignoring_nan;
using core::options_gen::Direction;
using core::options_gen::DIRECTION;
using graph::KVector;
using graph::TNode;

namespace {

// A node's position is the top left corner of its box, hence the half sizes.
KVector centre(const TNode& n) { return {n.position.x + n.size.x / 2.0, n.position.y + n.size.y / 2.0}; }

// Moves `end` towards `toward` onto the border of a box of the given size centred on `end`.
KVector cut(const KVector& end, const KVector& toward, const KVector& size) {
    // The smaller factor belongs to the border hit first. For a 40 by 20 box at (0, 0) and a
    // target at (100, 20), fx is 20/100 = 0.2 and fy is 10/20 = 0.5, so the result is (20, 4) on
    // the right border. A factor stays 1 when the target is within the half size, which also
    // avoids dividing by zero; with both at 1 the result is the target itself.
    const KVector d = toward - end;
    const double fx = size.x / 2.0 < std::abs(d.x) ? (size.x / 2.0) / std::abs(d.x) : 1.0;
    const double fy = size.y / 2.0 < std::abs(d.y) ? (size.y / 2.0) / std::abs(d.y) : 1.0;
    const double f = min_ignoring_nan(fx, fy);
    return end + d * f;
}

}  // namespace

void middle_to_middle_edge_route(TArena& arena, TEdgeId edge) {
    graph::TEdge& e = arena.edge(edge);
    const TNode& source = arena.node(e.source);
    const TNode& target = arena.node(e.target);
    std::vector<KVector>& points = e.bend_points;
    // Both centres go in before either is cut, so points[1] and points[size - 2] exist even for an
    // edge without bends. Calling this twice for one edge would add the centres twice.
    points.insert(points.begin(), centre(source));
    points.push_back(centre(target));
    points.front() = cut(points.front(), points[1], source.size);
    points.back() = cut(points.back(), points[points.size() - 2], target.size);
}

// Builds two indexes with a counting sort: the edge positions grouped by source number and by
// target number. Levels and x values are copied here, so later moves of a node do not change what
// collect returns.
EdgeCollector::EdgeCollector(const TArena& arena, const TGraph& graph)
    : arena_(arena), count_(graph.nodes.size()), edges_(graph.edges), source_(edges_.size()), target_(edges_.size()),
      same_level_(edges_.size()), source_x_(edges_.size()), target_x_(edges_.size()), source_first_(count_ + 1, 0),
      by_source_(edges_.size()), target_first_(count_ + 1, 0), by_target_(edges_.size()), seen_(count_, 0) {
    // The graph's nodes by number with their levels and x, read in one pass over the list; an edge
    // end that is not the node listed under its number is read from its own record.
    constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> node_at(count_, NONE);
    std::vector<std::int32_t> level(count_, 0);
    std::vector<double> x(count_, 0.0);
    for (TNodeId n : graph.nodes) {
        const std::int32_t number = arena.number(n);
        if (number < 0 || static_cast<std::size_t>(number) >= count_) continue;
        const graph::TNode& node = arena.node(n);
        const auto k = static_cast<std::size_t>(number);
        node_at[k] = n.value;
        level[k] = tree_util::tree_level(arena, node);
        x[k] = node.position.x;
    }
    auto level_x = [&](TNodeId n, std::uint32_t k) -> std::pair<std::int32_t, double> {
        if (node_at[k] == n.value) return {level[k], x[k]};
        const graph::TNode& node = arena.node(n);
        return {tree_util::tree_level(arena, node), node.position.x};
    };
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        const graph::TEdge& e = arena.edge(edges_[i]);
        source_[i] = static_cast<std::uint32_t>(tree_util::slot(arena, e.source, count_));
        target_[i] = static_cast<std::uint32_t>(tree_util::slot(arena, e.target, count_));
        const auto [source_level, sx] = level_x(e.source, source_[i]);
        const auto [target_level, tx] = level_x(e.target, target_[i]);
        same_level_[i] = source_level == target_level ? 1 : 0;
        source_x_[i] = sx;
        target_x_[i] = tx;
        // Counted one place further on, so that the running sums below turn the counts into start
        // offsets.
        ++source_first_[source_[i] + 1];
        ++target_first_[target_[i] + 1];
    }
    // With 2, 0 and 1 outgoing edges the array goes from 0, 2, 0, 1 to 0, 2, 2, 3: node 0 owns
    // places 0 and 1, node 1 none and node 2 place 2.
    for (std::size_t k = 0; k < count_; ++k) {
        source_first_[k + 1] += source_first_[k];
        target_first_[k + 1] += target_first_[k];
    }
    // Separate write cursors, because collect still needs the start offsets. Filling in edge list
    // order keeps each node's edges in that order, which decides which of several parallel edges
    // is the first.
    std::vector<std::uint32_t> source_next(source_first_.begin(), source_first_.end() - 1);
    std::vector<std::uint32_t> target_next(target_first_.begin(), target_first_.end() - 1);
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        by_source_[source_next[source_[i]]++] = i;
        by_target_[target_next[target_[i]]++] = i;
    }
}

std::vector<TEdgeId> EdgeCollector::outgoing(TNodeId node) {
    // The super root's edges therefore get no start points, while incoming still returns them for
    // its children.
    if (arena_.node(node).super_root) return {};
    return collect(node, true);
}

std::vector<TEdgeId> EdgeCollector::incoming(TNodeId node) { return collect(node, false); }

std::vector<TEdgeId> EdgeCollector::collect(TNodeId node, bool out) {
    // Edges are told apart by their end nodes: of several edges between the same two nodes only the
    // first is collected.
    // Positions in the edge list of the collected edges.
    std::vector<std::uint32_t> picked;
    const std::size_t own = tree_util::slot(arena_, node, count_);
    const std::vector<std::uint32_t>& first = out ? source_first_ : target_first_;
    const std::vector<std::uint32_t>& list = out ? by_source_ : by_target_;
    const std::vector<std::uint32_t>& others = out ? target_ : source_;
    const std::vector<double>& other_x = out ? target_x_ : source_x_;
    for (std::uint32_t at = first[own]; at < first[own + 1]; ++at) {
        const std::uint32_t i = list[at];
        // Edges within one level, self-loops among them, are left out and receive no points from
        // the start and end passes.
        if (same_level_[i]) continue;
        const std::uint32_t k = others[i];
        if (seen_[k]) continue;
        seen_[k] = 1;
        picked.push_back(i);
    }
    // seen_ is shared by all calls and must be all zero between them. Clearing just the marked
    // entries keeps the cost tied to the node's own edges rather than to the node count.
    for (std::uint32_t i : picked) seen_[others[i]] = 0;
    // Edges with equal x keep their edge list order.
    core::javacompat::stable_sort(picked, [&](std::uint32_t a, std::uint32_t b) {
        return total_order_cmp(other_x[a], other_x[b]) < 0;
    });
    std::vector<TEdgeId> result;
    result.reserve(picked.size());
    for (std::uint32_t i : picked) result.push_back(edges_[i]);
    return result;
}

namespace {

// Values read once per routing. sp is the distance outside a level at which edges bend; tex is the
// depth inside its level beyond which a node counts as far, and at zero or below it turns off the
// extra point for flat arrivals.
struct Settings {
    Direction direction;
    double sp;
    double tex;
    bool horizontal;
};

void set_start_points(TArena& arena, const TGraph& graph, EdgeCollector& collector, const Settings& st) {
    for (TNodeId n : graph.nodes) {
        if (arena.node(n).super_root) continue;
        std::vector<TEdgeId> edges = collector.outgoing(n);
        // Position along the side the edges leave from: y for horizontal layouts, otherwise x. An
        // edge that already has bends is sorted by its first one, since that is where it heads
        // from the node.
        auto key = [&](TEdgeId e) {
            const graph::TEdge& edge = arena.edge(e);
            const KVector p = edge.bend_points.empty() ? arena.node(edge.target).position : edge.bend_points.front();
            return st.horizontal ? p.y : p.x;
        };
        core::javacompat::stable_sort(edges, [&](TEdgeId a, TEdgeId b) { return total_order_cmp(key(a), key(b)) < 0; });
        const TNode& node = arena.node(n);
        const double k = static_cast<double>(edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const TEdgeId e = edges[i];
            // A skipped edge still counts in i and k, so the edges that do get points keep their
            // places along the side.
            if (node.level_changed && !tree_util::is_cycle_inducing(arena, e, st.direction)) continue;
            // Spreads the edges evenly without touching the corners: three edges on a side 40 wide
            // leave at 10, 20 and 30.
            const double r = static_cast<double>(i + 1) / (k + 1.0);
            const double x = node.position.x;
            const double y = node.position.y;
            const double w = node.size.x;
            const double h = node.size.y;
            KVector s;
            KVector l;
            switch (st.direction) {
                case Direction::RIGHT:
                    s = {x + w, y + r * h};
                    l = {node.level_end + st.sp, y + r * h};
                    break;
                case Direction::LEFT:
                    s = {x, y + r * h};
                    // Takes whichever lies further left, so the bend is at least sp away from the
                    // node. With level_start 100 and sp 10, a node at x 105 bends at 95 and one at
                    // x 120 bends at 100.
                    l = {min_ignoring_nan(node.level_start, x - st.sp), y + r * h};
                    break;
                case Direction::UP:
                    s = {x + r * w, y};
                    l = {x + r * w, min_ignoring_nan(node.level_start, y - st.sp)};
                    break;
                case Direction::DOWN:
                case Direction::UNDEFINED:
                    s = {x + r * w, y + h};
                    l = {x + r * w, node.level_end + st.sp};
                    break;
            }
            std::vector<KVector>& points = arena.edge(e).bend_points;
            // Room for the end points that usually follow.
            if (points.empty()) points.reserve(4);
            // s comes before l, and both before any existing bends, as the list runs from source
            // to target.
            points.insert(points.begin(), {s, l});
        }
    }
}

void set_end_points(TArena& arena, const TGraph& graph, EdgeCollector& collector, const Settings& st) {
    const bool down = st.direction == Direction::DOWN || st.direction == Direction::UNDEFINED;
    for (TNodeId n : graph.nodes) {
        if (arena.node(n).super_root) continue;
        std::vector<TEdgeId> edges = collector.incoming(n);
        // Sorting by the last bend instead of the source's position gives the edges their places
        // in the order in which they arrive at the node.
        auto key = [&](TEdgeId e) {
            const graph::TEdge& edge = arena.edge(e);
            const KVector p = edge.bend_points.empty() ? arena.node(edge.source).position : edge.bend_points.back();
            return st.horizontal ? p.y : p.x;
        };
        core::javacompat::stable_sort(edges, [&](TEdgeId a, TEdgeId b) { return total_order_cmp(key(a), key(b)) < 0; });
        const TNode& node = arena.node(n);
        const double x = node.position.x;
        const double y = node.position.y;
        const double w = node.size.x;
        const double h = node.size.y;
        const double ls = node.level_start;
        const double le = node.level_end;
        const KVector c = centre(node);
        const double k = static_cast<double>(edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const TEdgeId e = edges[i];
            const double r = static_cast<double>(i + 1) / (k + 1.0);
            std::vector<KVector>& points = arena.edge(e).bend_points;
            // A cycle-inducing edge without points yet (only the super root's) takes the steps below.
            if (down && !points.empty() && tree_util::is_cycle_inducing(arena, e, st.direction)) {
                // Keeps the height of the last bend, so the edge first runs sideways to its place
                // and then straight to the node's top side.
                const double ly = points.back().y;
                points.push_back({x + r * w, ly});
                points.push_back({x + r * w, y});
                continue;
            }
            // far means the node sits more than tex inside its level, so the edge first needs a
            // bend outside the level. Going DOWN with level_start 100, tex 7 and sp 10, a node at
            // y 130 is far (123 > 100) and gets a bend at y 90 before the side point at 130; a
            // node at y 105 is not (98 < 100).
            bool far = false;
            KVector level_point;
            KVector side;
            switch (st.direction) {
                case Direction::RIGHT:
                    far = x - st.tex > ls;
                    level_point = {ls - st.sp, y + r * h};
                    side = {x, y + r * h};
                    break;
                case Direction::LEFT:
                    far = le > x + w + st.tex;
                    level_point = {le + st.sp, y + r * h};
                    side = {x + w, y + r * h};
                    break;
                case Direction::UP:
                    far = le > y + h + st.tex;
                    level_point = {x + r * w, le + st.sp};
                    side = {x + r * w, y + h};
                    break;
                case Direction::DOWN:
                case Direction::UNDEFINED:
                    far = y - st.tex > ls;
                    level_point = {x + r * w, ls - st.sp};
                    side = {x + r * w, y};
                    break;
            }
            if (far) {
                points.push_back(level_point);
            } else if (!points.empty() && st.tex > 0.0) {
                const KVector last = points.back();
                bool steep;
                bool beyond;
                if (st.horizontal) {
                    // True when the sideways distance is over 1.25 times the distance along the
                    // layout direction: 130 against 100 gives 130 / 2.5 = 52, while 120 gives 48.
                    // If the divisor is zero the quotient is infinite and the test holds, unless
                    // both distances are zero: that gives NaN and the test fails.
                    steep = std::abs(last.y - c.y) / (std::abs(last.x - c.x) / 40.0) > 50.0;
                    beyond = c.y > last.y;
                } else {
                    steep = std::abs(last.x - c.x) / (std::abs(last.y - c.y) / 40.0) > 50.0;
                    beyond = c.x > last.x;
                }
                if (steep) {
                    // Leans towards the side the edge comes from, so that the last piece meets the
                    // node at a steeper angle. Going DOWN with tex 7 and the last bend to the
                    // left, the extra point lies 3.5 left of the end place and about 1.32 above
                    // the node.
                    const double lean = beyond ? -(st.tex / 2.0) : st.tex / 2.0;
                    switch (st.direction) {
                        case Direction::RIGHT: points.push_back({x - st.tex / 5.3, y + r * h + lean}); break;
                        case Direction::LEFT: points.push_back({x + w + st.tex / 5.3, y + r * h + lean}); break;
                        case Direction::UP: points.push_back({x + r * w + lean, y + h + st.tex / 5.3}); break;
                        case Direction::DOWN:
                        case Direction::UNDEFINED: points.push_back({x + r * w + lean, y - st.tex / 5.3}); break;
                    }
                }
            }
            // Added last on each path through these steps, so the edge ends on the node's border.
            points.push_back(side);
        }
    }
}

}  // namespace

void process(TArena& arena, const TGraph& graph) {
    const options::EdgeRoutingMode mode = graph.properties.get(options::EDGE_ROUTING_MODE);
    if (mode == options::EdgeRoutingMode::NONE) return;
    if (mode == options::EdgeRoutingMode::MIDDLE_TO_MIDDLE) {
        for (TEdgeId e : tree_util::unique_edges(arena, graph.edges)) middle_to_middle_edge_route(arena, e);
        return;
    }
    // Called for its check alone: the result is not used, but a graph without a root stops here
    // with this message.
    tree_util::get_root(arena, graph, "TreeUtil.getRoot: no root in graph");
    const Direction direction = graph.properties.get(DIRECTION);
    const Settings st{direction, graph.properties.get(options::SPACING_EDGE_NODE),
                      graph.properties.get(options::EDGE_END_TEXTURE_LENGTH), tree_util::is_horizontal(direction)};
    EdgeCollector collector(arena, graph);
    set_start_points(arena, graph, collector, st);
    avoid_overlap_special_edges(arena, graph);
    set_end_points(arena, graph, collector, st);
    // Catches edges the collector passed over, such as a second edge between the same two nodes.
    // An edge listed twice is routed once, since it has at least two points after the first call.
    for (TEdgeId e : graph.edges) {
        if (arena.edge(e).bend_points.size() <= 1) middle_to_middle_edge_route(arena, e);
    }
}

}  // namespace morvik::alg_zevizu::p4route
