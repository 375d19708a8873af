/*
 * Reads the radial tree out of the graph's edges and supplies the angle and box geometry that goes
 * with it. The level functions and the cached tree both rest on the same successor rule, so a
 * change to that rule shifts them together. A checked tree comes only from its build function,
 * which walks everything reachable from the root, fills the successor cache on the way and rejects
 * input that is cyclic or unfolds too far. Later walks then read the cache and count their visits
 * against the budget set there.
 */
#include "alg_radial/util.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/providers/fixed_layout_provider.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::util {

using graph::EdgeId;
using graph::KVector;
using graph::NodeId;

namespace {

constexpr double TWO_PI = 6.283185307179586;

}  // namespace

std::vector<EdgeId> all_outgoing_edges(const graph::RuvGraph& graph, NodeId n) {
    return core::providers::fixed::all_outgoing_edges(graph, n);
}

std::vector<EdgeId> all_incoming_edges(const graph::RuvGraph& graph, NodeId n) {
    return core::providers::fixed::all_incoming_edges(graph, n);
}

// Only the first source and first target of an edge count. An edge listed at a port passes just
// when its first source is a node. A self-loop makes the node its own successor, which the tree
// check later reports as a cycle.
std::vector<NodeId> get_successors(const graph::RuvGraph& graph, NodeId n) {
    std::vector<NodeId> result;
    const auto take = [&](EdgeId id) {
        const graph::RuvEdge& e = graph.edge(id);
        if (e.sources.empty() || e.sources.front().is_port() || e.targets.empty()) return;
        const NodeId target = graph.shape_node(e.targets.front());
        if (graph.node(target).parent == n) return;
        result.push_back(target);
    };
    const graph::RuvNode& node = graph.node(n);
    for (EdgeId e : node.outgoing_edges) take(e);
    for (graph::PortId p : node.ports) {
        for (EdgeId e : graph.port(p).outgoing_edges) take(e);
    }
    return result;
}

// Ports are consulted only when the node itself has no incoming edge. A first source that is a
// port resolves to its node, so a parent can be found here although get_successors of that parent
// leaves this node out.
std::optional<NodeId> get_tree_parent(const graph::RuvGraph& graph, NodeId n) {
    const graph::RuvNode& node = graph.node(n);
    std::optional<EdgeId> first;
    if (!node.incoming_edges.empty()) {
        first = node.incoming_edges.front();
    } else {
        for (graph::PortId p : node.ports) {
            if (!graph.port(p).incoming_edges.empty()) {
                first = graph.port(p).incoming_edges.front();
                break;
            }
        }
    }
    if (!first || graph.edge(*first).sources.empty()) return std::nullopt;
    return graph.shape_node(graph.edge(*first).sources.front());
}

std::vector<NodeId> get_next_level_nodes(const graph::RuvGraph& graph, std::span<const NodeId> nodes) {
    std::vector<NodeId> result;
    for (NodeId n : nodes) {
        std::vector<NodeId> s = get_successors(graph, n);
        result.insert(result.end(), s.begin(), s.end());
    }
    return result;
}

std::vector<NodeId> get_next_level_node_set(const graph::RuvGraph& graph, std::span<const NodeId> nodes) {
    std::vector<NodeId> result;
    // Serves for membership only; the result follows the edge order, so it does not depend on
    // hashing.
    std::unordered_set<NodeId> seen;
    for (NodeId n : nodes) {
        for (NodeId s : get_successors(graph, n)) {
            if (seen.insert(s).second) result.push_back(s);
        }
    }
    return result;
}

double find_largest_node_in_graph(const graph::RuvGraph& graph, NodeId n) {
    double largest = 0.0;
    for (NodeId d : graph.descendants(n)) {
        const graph::RuvNode& node = graph.node(d);
        largest = core::duvaved::max_ignoring_nan(largest, std::sqrt(node.width * node.width + node.height * node.height));
    }
    return largest;
}

double polar_angle(const graph::RuvGraph& graph, NodeId n, double rad) {
    const KVector p = graph.node(n).properties.try_get(core::options_gen::POSITION).value_or(KVector{});
    double phi = std::atan2(p.y, p.x);
    // atan2 answers in [-pi, pi], so the lower half is lifted first. Position (0, -1) gives -pi/2,
    // then 3pi/2; a turn of pi makes it 5pi/2, which wraps to pi/2. One wrap is made, and only
    // downwards, so a negative turn can leave a negative angle.
    if (phi < 0.0) phi = phi + TWO_PI;
    phi = phi + rad;
    if (phi > TWO_PI) phi = phi - TWO_PI;
    return phi;
}

int polar_compare(const graph::RuvGraph& graph, NodeId a, NodeId b, double rad) {
    const double pa = polar_angle(graph, a, rad);
    const double pb = polar_angle(graph, b, rad);
    const bool na = std::isnan(pa);
    const bool nb = std::isnan(pb);
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    // The equality test also covers equal infinities, whose difference is NaN. The tolerance is
    // not transitive: 0 equals 0.8e-10 and that equals 1.6e-10, yet 0 sorts before 1.6e-10. Angles
    // just above 0 and just below 2pi count as far apart.
    if (pa == pb || std::fabs(pa - pb) <= 1e-10) return 0;
    return pa < pb ? -1 : 1;
}

Box node_box(const graph::RuvGraph& graph, NodeId n) {
    const graph::RuvNode& node = graph.node(n);
    return {node.x, node.y, node.width, node.height};
}

namespace {

// The factor that shortens d to where it leaves a box of the given half sizes around its start;
// the smaller of the two axis factors, the first when they cannot be compared. A negative size
// reads as 0: the box is a point on that axis, and no factor divides by a zero length.
double exit_factor(const KVector& d, double half_width, double half_height) {
    half_width = std::max(half_width, 0.0);
    half_height = std::max(half_height, 0.0);
    // A factor of 1 means that this axis does not limit the line. For d = (30, 40) and half sizes
    // of 10 the factors are 1/3 and 1/4, so the line leaves through the horizontal side at 1/4.
    const double k1 = std::fabs(d.x) > half_width ? half_width / std::fabs(d.x) : 1.0;
    const double k2 = std::fabs(d.y) > half_height ? half_height / std::fabs(d.y) : 1.0;
    return k2 < k1 ? k2 : k1;
}

}  // namespace

// Boxes of 20 by 20 at (0, 0) and (100, 0) give d = (100, 0) and k = 0.1, so p = (20, 10); then v
// = (90, 0) and u = 1/9 lead to q = (100, 10). If the target's centre lies inside the source box,
// v is zero and both points fall on that centre.
ClippedLine clip_centre_line(const Box& source, const Box& target) {
    const KVector s = source.centre();
    const KVector t = target.centre();
    const KVector d = t - s;
    const double k = exit_factor(d, source.width / 2.0, source.height / 2.0);
    const KVector v = d - d * k;
    const KVector p = t - v;
    const double u = exit_factor(v, target.width / 2.0, target.height / 2.0);
    const KVector q = p + (v - v * u);
    return {p, q};
}

RadialTree::RadialTree(const graph::RuvGraph& graph, NodeId root)
    : graph_(&graph), root_(root), slot_(graph.nodes.size(), -1), stamp_(graph.nodes.size(), 0) {}

// The returned span stays valid while further lists are added: growing lists_ moves the inner
// vectors, but their elements stay where they are.
std::span<const NodeId> RadialTree::successors(NodeId n) {
    std::int32_t& slot = slot_[graph::to_index(n)];
    if (slot < 0) {
        slot = static_cast<std::int32_t>(lists_.size());
        lists_.push_back(get_successors(*graph_, n));
    }
    return lists_[static_cast<std::size_t>(slot)];
}

std::vector<NodeId> RadialTree::next_level(std::span<const NodeId> level, bool distinct) {
    std::vector<NodeId> result;
    // A new generation empties the set of seen nodes without clearing the stamps. It must advance
    // before the first use, since stamps start at 0 and would otherwise mark every node as seen.
    if (distinct) ++generation_;
    for (NodeId n : level) {
        for (NodeId s : successors(n)) {
            if (distinct) {
                std::uint32_t& mark = stamp_[graph::to_index(s)];
                if (mark == generation_) continue;
                mark = generation_;
            }
            result.push_back(s);
        }
    }
    return result;
}

std::expected<RadialTree, std::string> RadialTree::build(const graph::RuvGraph& graph, NodeId root) {
    RadialTree tree(graph, root);
    const std::size_t count = graph.nodes.size();
    // Depth-first over the successor lists: 1 on the current path, 2 when finished.
    std::vector<std::uint8_t> state(count, 0);
    std::vector<NodeId> finished;
    struct Frame {
        NodeId node;
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    state[graph::to_index(root)] = 1;
    std::uint64_t entries = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::span<const NodeId> succ = tree.successors(top.node);
        // The index is 0 only on the first look at a non-empty list, so each list is counted once.
        if (top.next == 0) entries += succ.size();
        if (top.next == succ.size()) {
            state[graph::to_index(top.node)] = 2;
            finished.push_back(top.node);
            stack.pop_back();
            continue;
        }
        // The child is copied out because pushing a frame may invalidate the reference to the top
        // one.
        const NodeId c = succ[top.next++];
        const std::uint8_t s = state[graph::to_index(c)];
        // Meeting a node on the current path closes a cycle. A finished node is merely shared: it
        // is not entered again, but its entry has been counted.
        if (s == 1) return std::unexpected(NOT_A_TREE);
        if (s == 0) {
            state[graph::to_index(c)] = 1;
            stack.push_back({c, 0});
        }
    }
    const std::uint64_t reached = finished.size();
    // In a proper tree each node but the root has one entry. If a leads to b and c, and both lead
    // to d, there are 4 entries for 4 nodes, so it is not proper, yet it unfolds to just 5 visits
    // against a budget of 64.
    tree.proper_tree_ = entries + 1 == reached;
    tree.budget_ = 8 * (reached + entries);

    // The size of the tree that the walks unfold: the number of paths from the root to each node,
    // summed, in topological order (reverse finishing order), saturating past the budget.
    std::vector<std::uint64_t> paths(count, 0);
    paths[graph::to_index(root)] = 1;
    std::uint64_t unfolded = 0;
    // One past the budget is enough to detect an excess and keeps the sums from overflowing. Six
    // such diamonds stacked unfold to 253 visits with a budget of 344; seven reach 509 against 400
    // and fail.
    const std::uint64_t cap = tree.budget_ + 1;
    // Reverse finishing order puts a node after all its predecessors, so its path count is
    // complete before it is passed on.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        const std::uint64_t here = paths[graph::to_index(*it)];
        unfolded = std::min(cap, unfolded + here);
        for (NodeId c : tree.successors(*it)) {
            std::uint64_t& p = paths[graph::to_index(c)];
            p = std::min(cap, p + here);
        }
    }
    if (unfolded > tree.budget_) return std::unexpected(NOT_A_TREE);
    return tree;
}

}  // namespace morvik::alg_radial::util
