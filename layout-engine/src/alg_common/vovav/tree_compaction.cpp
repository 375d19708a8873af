#include "alg_common/vovav/tree_compaction.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "core/duvaved/float_ops.hpp"

namespace morvik::alg_common::vovav {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::KVector;
using graph::RuvRectangle;
using tree::EntryId;

namespace {

// The entries strictly below s in depth-first pre-order, children in order.
std::vector<EntryId> entries_below(const IndexForest& forest, EntryId s) {
    std::vector<EntryId> order;
    std::vector<EntryId> stack(forest.children(s).rbegin(), forest.children(s).rend());
    while (!stack.empty()) {
        const EntryId e = stack.back();
        stack.pop_back();
        order.push_back(e);
        const std::vector<EntryId>& children = forest.children(e);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

// Whether a node r lying against q blocks a movement along m into q.
bool blocked(const RuvRectangle& q, const RuvRectangle& r, const KVector& m) noexcept {
    return (fuzzy_compare(r.x, q.x + q.width, TOLERANCE) == 0 && m.x < 0.0) ||
           (fuzzy_compare(r.x + r.width, q.x, TOLERANCE) == 0 && m.x > 0.0) ||
           (fuzzy_compare(r.y, q.y + q.height, TOLERANCE) == 0 && m.y < 0.0) ||
           (fuzzy_compare(r.y + r.height, q.y, TOLERANCE) == 0 && m.y > 0.0);
}

// An axis-parallel box by its two corners.
struct Box {
    double x0, y0, x1, y1;
};

// The box that a rect sweeps while it moves along m.
Box swept(const RuvRectangle& r, const KVector& m) noexcept {
    return {std::min(r.x, r.x + m.x), std::min(r.y, r.y + m.y), std::max(r.x + r.width, r.x + r.width + m.x),
            std::max(r.y + r.height, r.y + r.height + m.y)};
}

Box enclosing(const Box& a, const Box& b) noexcept {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Whether the rect and the box lie so far apart that no tolerance and no rounding of the ray
// tracing can bring them together: such a pair neither touches nor meets within the sweep. Any NaN
// or infinity answers false.
bool far_apart(const RuvRectangle& q, const Box& b) noexcept {
    const double scale = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.x + q.width), std::fabs(q.y + q.height),
                                   std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
    const double margin = 1e-3 + 1e-9 * scale;
    const double gap = std::max({q.x - b.x1, b.x0 - (q.x + q.width), q.y - b.y1, b.y0 - (q.y + q.height)});
    return gap > margin;
}

// The walk of min_underlap_with_subtree over precomputed entries, with the running limit.
double underlap_against(const Node& q, const std::vector<VertexId>& below, const std::vector<Box>& sweeps,
                        const Box& all, const std::vector<Node>& nodes, double limit, const KVector& m) {
    double acc = limit;
    if (below.empty() || far_apart(q.rect, all)) return acc;
    for (std::size_t i = 0; i < below.size(); ++i) {
        if (far_apart(q.rect, sweeps[i])) continue;
        const Node& r = node_at(nodes, below[i]);
        if (touches(q, r)) {
            if (blocked(q.rect, r.rect, m)) return 0.0;
        } else {
            acc = min_ignoring_nan(acc, distance(q, r, m));
        }
    }
    return acc;
}

struct Below {
    std::vector<VertexId> nodes;
    std::vector<Box> sweeps;
    Box all{};
};

Below nodes_below(const IndexForest& forest, EntryId s, const std::vector<Node>& nodes, const KVector& m) {
    Below b;
    for (const EntryId e : entries_below(forest, s)) {
        const VertexId v = forest.value(e);
        b.nodes.push_back(v);
        b.sweeps.push_back(swept(node_at(nodes, v).rect, m));
        b.all = b.sweeps.size() == 1 ? b.sweeps.back() : enclosing(b.all, b.sweeps.back());
    }
    return b;
}

// The unit vector of v, or v itself when its length is 0 or not a number.
KVector normalized(const KVector& v) noexcept {
    const double len = v.length();
    if (v.x * v.x + v.y * v.y > 0.0) return {v.x / len, v.y / len};
    return v;
}

// The move that brings the child's rect C towards (or, when they overlap, away from) its parent's P.
KVector move_vector(const Node& parent, const Node& child, bool orthogonal) noexcept {
    const RuvRectangle& p = parent.rect;
    const RuvRectangle& c = child.rect;
    const KVector dir = parent.vertex - child.vertex;
    if (orthogonal) {
        const auto sign = [](double d) { return d * d > 0.0 ? d / std::fabs(d) : d; };
        if (std::fabs(dir.x) >= std::fabs(dir.y)) {
            if (p.y + p.height > c.y && c.y + c.height > p.y) {
                const double gap = max_ignoring_nan(p.x - (c.x + c.width), c.x - (p.x + p.width));
                return {sign(dir.x) * gap, 0.0};
            }
            return {dir.x, 0.0};
        }
        if (p.x + p.width > c.x && c.x + c.width > p.x) {
            const double gap = max_ignoring_nan(p.y - (c.y + c.height), c.y - (p.y + p.height));
            return {0.0, sign(dir.y) * gap};
        }
        return {0.0, dir.y};
    }
    const KVector cp{p.x + 0.5 * p.width, p.y + 0.5 * p.height};
    const KVector cc{c.x + 0.5 * c.width, c.y + 0.5 * c.height};
    const KVector d = cp - cc;
    // The boxes are apart along an axis when the centres are further apart than half their sizes,
    // a negative size read as 0, so that a distance of 0 is never taken for a gap to divide by.
    const auto half_sum = [](double a, double b) { return 0.5 * std::max(a, 0.0) + 0.5 * std::max(b, 0.0); };
    double sx = 1.0;
    if (!(std::fabs(d.x) <= half_sum(p.width, c.width))) {
        sx = 1.0 - min_ignoring_nan(std::fabs(p.x - (c.x + c.width)), std::fabs((p.x + p.width) - c.x)) / std::fabs(d.x);
    }
    double sy = 1.0;
    if (!(std::fabs(d.y) <= half_sum(p.height, c.height))) {
        sy = 1.0 - min_ignoring_nan(std::fabs(p.y - (c.y + c.height)), std::fabs((p.y + p.height) - c.y)) / std::fabs(d.y);
    }
    const double l = d.length() * (1.0 - min_ignoring_nan(sx, sy));
    return normalized(dir) * l;
}

}  // namespace

double min_underlap_with_subtree(const IndexForest& forest, VertexId n, EntryId s, const std::vector<Node>& nodes,
                                 double limit, const KVector& m) {
    const Below b = nodes_below(forest, s, nodes, m);
    return underlap_against(node_at(nodes, n), b.nodes, b.sweeps, b.all, nodes, limit, m);
}

double get_min_underlap(const IndexForest& forest, EntryId u, EntryId moving, const std::vector<Node>& nodes,
                        double limit, const KVector& m) {
    const Below b = nodes_below(forest, moving, nodes, m);
    // Every call of the walk lowers one running minimum; it never drops below 0, where it stops.
    double best = limit;
    std::vector<EntryId> stack{u};
    while (!stack.empty()) {
        const EntryId e = stack.back();
        stack.pop_back();
        best = min_ignoring_nan(best, underlap_against(node_at(nodes, forest.value(e)), b.nodes, b.sweeps, b.all,
                                                       nodes, best, m));
        if (best == 0.0) return best;
        const std::vector<EntryId>& children = forest.children(e);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (*it != moving) stack.push_back(*it);
        }
    }
    return best;
}

void translate_subtree(const IndexForest& forest, EntryId s, std::vector<Node>& nodes, double dx, double dy) {
    const KVector d{dx, dy};
    node_at(nodes, forest.value(s)).translate(d);
    for (const EntryId e : entries_below(forest, s)) node_at(nodes, forest.value(e)).translate(d);
}

void compact_tree(const IndexForest& forest, EntryId v, EntryId root, std::vector<Node>& nodes, bool orthogonal) {
    // Post-order: an entry's children are compacted (each with its whole subtree) before the
    // children themselves move towards it.
    std::vector<std::pair<EntryId, bool>> stack{{v, false}};
    while (!stack.empty()) {
        const auto [e, children_done] = stack.back();
        stack.pop_back();
        const std::vector<EntryId>& children = forest.children(e);
        if (!children_done) {
            stack.emplace_back(e, true);
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, false);
            continue;
        }
        for (const EntryId c : children) {
            const KVector m = move_vector(node_at(nodes, forest.value(e)), node_at(nodes, forest.value(c)), orthogonal);
            const double t = get_min_underlap(forest, root, c, nodes, m.length(), m);
            const KVector step = normalized(m);
            translate_subtree(forest, c, nodes, step.x * t, step.y * t);
        }
    }
}

}  // namespace morvik::alg_common::vovav
