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

KVector centre(const TNode& n) { return {n.position.x + n.size.x / 2.0, n.position.y + n.size.y / 2.0}; }

// Moves `end` towards `toward` onto the border of a box of the given size centred on `end`.
KVector cut(const KVector& end, const KVector& toward, const KVector& size) {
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
    points.insert(points.begin(), centre(source));
    points.push_back(centre(target));
    points.front() = cut(points.front(), points[1], source.size);
    points.back() = cut(points.back(), points[points.size() - 2], target.size);
}

EdgeCollector::EdgeCollector(const TArena& arena, const TGraph& graph)
    : arena_(arena), count_(graph.nodes.size()), by_source_(count_), by_target_(count_), edges_(graph.edges),
      seen_(count_, 0) {
    for (std::uint32_t i = 0; i < edges_.size(); ++i) {
        const graph::TEdge& e = arena.edge(edges_[i]);
        by_source_[tree_util::slot(arena, e.source, count_)].push_back(i);
        by_target_[tree_util::slot(arena, e.target, count_)].push_back(i);
    }
}

std::vector<TEdgeId> EdgeCollector::outgoing(TNodeId node) {
    if (arena_.node(node).super_root) return {};
    return collect(node, true);
}

std::vector<TEdgeId> EdgeCollector::incoming(TNodeId node) { return collect(node, false); }

std::vector<TEdgeId> EdgeCollector::collect(TNodeId node, bool out) {
    // Edges are told apart by their end nodes: of several edges between the same two nodes only the
    // first is collected.
    std::vector<TEdgeId> result;
    std::vector<TNodeId> marked;
    for (std::uint32_t i : (out ? by_source_ : by_target_)[tree_util::slot(arena_, node, count_)]) {
        const TEdgeId e = edges_[i];
        const graph::TEdge& edge = arena_.edge(e);
        if (tree_util::tree_level(arena_, arena_.node(edge.source)) == tree_util::tree_level(arena_, arena_.node(edge.target))) {
            continue;
        }
        const TNodeId other = out ? edge.target : edge.source;
        const std::size_t k = tree_util::slot(arena_, other, count_);
        if (seen_[k]) continue;
        seen_[k] = 1;
        marked.push_back(other);
        result.push_back(e);
    }
    for (TNodeId m : marked) seen_[tree_util::slot(arena_, m, count_)] = 0;
    core::javacompat::stable_sort(result, [&](TEdgeId a, TEdgeId b) {
        const graph::TEdge& ea = arena_.edge(a);
        const graph::TEdge& eb = arena_.edge(b);
        const TNodeId oa = out ? ea.target : ea.source;
        const TNodeId ob = out ? eb.target : eb.source;
        return total_order_cmp(arena_.node(oa).position.x, arena_.node(ob).position.x) < 0;
    });
    return result;
}

namespace {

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
            if (node.level_changed && !tree_util::is_cycle_inducing(arena, e, st.direction)) continue;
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
            points.insert(points.begin(), {s, l});
        }
    }
}

void set_end_points(TArena& arena, const TGraph& graph, EdgeCollector& collector, const Settings& st) {
    const bool down = st.direction == Direction::DOWN || st.direction == Direction::UNDEFINED;
    for (TNodeId n : graph.nodes) {
        if (arena.node(n).super_root) continue;
        std::vector<TEdgeId> edges = collector.incoming(n);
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
                const double ly = points.back().y;
                points.push_back({x + r * w, ly});
                points.push_back({x + r * w, y});
                continue;
            }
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
                    steep = std::abs(last.y - c.y) / (std::abs(last.x - c.x) / 40.0) > 50.0;
                    beyond = c.y > last.y;
                } else {
                    steep = std::abs(last.x - c.x) / (std::abs(last.y - c.y) / 40.0) > 50.0;
                    beyond = c.x > last.x;
                }
                if (steep) {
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
    tree_util::get_root(arena, graph, "TreeUtil.getRoot: no root in graph");
    const Direction direction = graph.properties.get(DIRECTION);
    const Settings st{direction, graph.properties.get(options::SPACING_EDGE_NODE),
                      graph.properties.get(options::EDGE_END_TEXTURE_LENGTH), tree_util::is_horizontal(direction)};
    EdgeCollector collector(arena, graph);
    set_start_points(arena, graph, collector, st);
    avoid_overlap_special_edges(arena, graph);
    set_end_points(arena, graph, collector, st);
    for (TEdgeId e : graph.edges) {
        if (arena.edge(e).bend_points.size() <= 1) middle_to_middle_edge_route(arena, e);
    }
}

}  // namespace morvik::alg_zevizu::p4route
