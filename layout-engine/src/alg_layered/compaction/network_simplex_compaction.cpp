/*
 * Turns the constraints of a compactor into a network simplex problem and writes the solved layers
 * back as x coordinates. After rejecting cyclic constraints, compact builds one solver node per
 * group, adds distance edges, alignment helpers and pulling edges, and joins the sources under a
 * root. It checks the finished graph for cycles and range before it solves. Edge distances are
 * lower bounds on layer differences, while edge weights decide which gaps the solver prefers to
 * keep short. Layers are whole numbers, so the fractional part of a position lives in the group
 * offsets.
 */
#include "alg_layered/compaction/network_simplex_compaction.hpp"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "alg_common/networksimplex/network_simplex.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::compaction::network_simplex_compaction {

namespace {

namespace ac = alg_common::compaction;
namespace ns = alg_common::networksimplex;
using core::options_gen::PortSide;

// The same failure as the longest-path compaction's for constraints that wait on each other.
constexpr const char* CYCLE = "One-dimensional compaction failed: the constraints between groups form a cycle.";
constexpr const char* OUT_OF_RANGE = "Network simplex compaction: the layout exceeds the 32-bit coordinate range";

bool is_node(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::LAYERED_NODE; }
bool is_segment(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::VERTICAL_SEGMENT; }

// Whether every node of the directed graph given by its successor lists can be ordered
// topologically.
template <class Successors>
bool acyclic(std::size_t count, const Successors& successors) {
    // Kahn's algorithm: waiting counts the unprocessed predecessors of a node. Nodes on a cycle
    // never drop to zero, so done stays below count. Parallel edges are counted and released once
    // per visit, so successors must report the same edges in both passes. A graph without nodes
    // gives true.
    std::vector<std::size_t> waiting(count, 0);
    for (std::size_t v = 0; v < count; ++v) {
        successors(v, [&](std::size_t w) { ++waiting[w]; });
    }
    std::deque<std::size_t> queue;
    for (std::size_t v = 0; v < count; ++v) {
        if (waiting[v] == 0) queue.push_back(v);
    }
    std::size_t done = 0;
    while (!queue.empty()) {
        const std::size_t v = queue.front();
        queue.pop_front();
        ++done;
        successors(v, [&](std::size_t w) {
            if (--waiting[w] == 0) queue.push_back(w);
        });
    }
    return done == count;
}

bool lies_north_or_south(PortSide side) { return side == PortSide::NORTH || side == PortSide::SOUTH; }

}  // namespace

std::int32_t to_int(double x) noexcept {
    // The tests come before the cast because converting NaN or an out-of-range double to an
    // integer is undefined in C++. NaN fails both range comparisons and so needs its own test. For
    // example, 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::expected<void, std::string> compact(ac::OneDimensionalCompactor& compactor, LGraphArena& arena,
                                         const LGraphToCGraphTransformer& transformer, const NsSpacings& spacings) {
    ac::CGraph& cg = compactor.cgraph;

    // The solver needs an acyclic graph: constraints that wait on each other end here.
    const bool groups_acyclic = acyclic(cg.cgroups.size(), [&](std::size_t g, auto&& visit) {
        // Constraints inside one group are left out: its members move as one, and such an arc
        // would look like a cycle. The check runs before anything is changed, so a failure here
        // leaves the compactor and the arena as they were.
        for (const std::size_t m : cg.cgroups[g].cnodes) {
            for (const std::size_t j : cg.node(m).constraints) {
                const std::size_t h = cg.group_of(j);
                if (h != g) visit(h);
            }
        }
    });
    if (!groups_acyclic) return std::unexpected(std::string(CYCLE));

    // 1. One solver node per group; its layer becomes the group's x.
    ns::NGraph ng;
    std::vector<ns::NNodeId> group_node;
    group_node.reserve(cg.cgroups.size());
    for (std::size_t g = 0; g < cg.cgroups.size(); ++g) {
        cg.cgroups[g].id = static_cast<std::int32_t>(g);
        group_node.push_back(ng.add_node());
    }
    const auto node_of = [&](std::size_t cnode) { return group_node[cg.group_of(cnode)]; };
    const auto segment_port = [&](const ac::CNode& n) -> std::optional<graph::LPortId> {
        if (!is_segment(n)) return std::nullopt;
        if (n.origin.value >= transformer.vertical_segments.size()) fail("CNode origin is not a vertical segment.");
        return transformer.vertical_segments[n.origin.value].port;
    };

    // 2. Constraints: minimum distances, and pieces of one edge on one line.
    for (std::size_t i = 0; i < cg.cnodes.size(); ++i) {
        for (std::size_t k = 0; k < cg.cnodes[i].constraints.size(); ++k) {
            const std::size_t j = cg.cnodes[i].constraints[k];
            const std::size_t gi = cg.group_of(i);
            const std::size_t gj = cg.group_of(j);
            if (gi == gj) continue;
            ac::CNode& a = cg.cnodes[i];
            ac::CNode& b = cg.node(j);
            if (spacings.is_vertical_segments_of_same_edge(cg, i, j)) {
                // The helper node has an edge to both groups, and at least one of the two
                // distances is zero. With c = 3 the first group is pulled to d + 3 and the second
                // to d, which puts both pieces on one x because their offsets differ by 3. Slack
                // on either edge costs weight, so alignment is favoured rather than forced.
                const ns::NNodeId d = ng.add_node();
                const double q = b.cgroup_offset.x - a.cgroup_offset.x;
                const double c = std::ceil(q);
                const double r = c - q;
                // The whole-number distance is reached by moving a north or south side piece, and its
                // port, by the remainder.
                if (const auto p = segment_port(a)) {
                    // Offsets 1.5 and 4 give q = 2.5, c = 3 and r = 0.5; lowering the first offset
                    // to 1 makes the difference exactly 3. The port takes the same shift as its
                    // piece. Without a port on either piece the offsets stay, and r remains
                    // between the two lines.
                    a.cgroup_offset.x -= r;
                    arena.port(*p).position.x -= r;
                } else if (const auto p2 = segment_port(b)) {
                    b.cgroup_offset.x += r;
                    arena.port(*p2).position.x += r;
                }
                ng.add_edge(d, group_node[gi], to_int(core::javacompat::math_max(c, 0.0)), 1.0);
                ng.add_edge(d, group_node[gj], to_int(core::javacompat::math_max(-c, 0.0)), 1.0);
            } else {
                // A left border is layer plus offset, so the gap between hitboxes becomes a
                // distance between group layers. Spacing 10, offset 0, width 30.5 and a second
                // offset of 5 give 35.5, rounded up to 36 so that the spacing is kept. A negative
                // distance becomes 0, and a NaN one also ends as 0.
                const double d = spacings.horizontal_spacing(cg, i, j) + a.cgroup_offset.x + a.hitbox.width -
                                 b.cgroup_offset.x;
                const bool mixed = (is_node(a) && is_segment(b)) || (is_segment(a) && is_node(b));
                ng.add_edge(group_node[gi], group_node[gj], to_int(core::javacompat::math_max(std::ceil(d), 0.0)),
                            mixed ? 2.0 : 1.0);
            }
        }
    }

    // 3. Edges pull their end nodes together, and the route pieces that stick out beyond them.
    // The segment CNodes of every edge, in CNode order.
    std::vector<std::size_t> first(arena.edges.size() + 1, 0);
    for (const ac::CNode& n : cg.cnodes) {
        if (!is_segment(n)) continue;
        if (n.origin.value >= transformer.vertical_segments.size()) fail("CNode origin is not a vertical segment.");
        for (const graph::LEdgeId e : transformer.vertical_segments[n.origin.value].represented_edges) {
            arena.edge(e);
            // Counts go one slot to the right, so that after the running sum first[e] and first[e
            // + 1] bound the entries of edge e in pieces. Counts of 2, 0 and 1 become 0, 2, 2, 3.
            ++first[graph::to_index(e) + 1];
        }
    }
    for (std::size_t e = 0; e < arena.edges.size(); ++e) first[e + 1] += first[e];
    std::vector<std::size_t> pieces(first.back());
    {
        std::vector<std::size_t> fill(first.begin(), first.end() - 1);
        for (std::size_t s = 0; s < cg.cnodes.size(); ++s) {
            const ac::CNode& n = cg.cnodes[s];
            if (!is_segment(n)) continue;
            // The counting pass has already checked this origin against the segment list, so it is
            // not checked again.
            for (const graph::LEdgeId e : transformer.vertical_segments[n.origin.value].represented_edges) {
                pieces[fill[graph::to_index(e)]++] = s;
            }
        }
    }
    for (std::size_t c = 0; c < cg.cnodes.size(); ++c) {
        if (!is_node(cg.cnodes[c])) continue;
        const graph::LNodeId node = graph::from_index<graph::LNodeId>(cg.cnodes[c].origin.value);
        for (const graph::LEdgeId e : arena.node_outgoing_edges(node)) {
            const graph::LEdge& edge = arena.edge(e);
            if (!edge.source || !edge.target) fail(graph::debug_text(e) + " lacks a port");
            const graph::LPort& p = arena.port(*edge.source);
            const graph::LPort& q = arena.port(*edge.target);
            if (!p.node || !q.node) fail(graph::debug_text(e) + " has a port without node");
            if (*p.node == *q.node) continue;
            if (lies_north_or_south(p.side) && lies_north_or_south(q.side)) continue;
            const std::size_t qn = graph::to_index(*q.node);
            if (qn >= transformer.node_cnodes.size() || !transformer.node_cnodes[qn]) continue;
            const std::size_t t = *transformer.node_cnodes[qn];
            const ns::NNodeId from = node_of(c);
            // Distance 0 keeps the source group's layer at or below the target's, and weight 100
            // makes this pull outweigh the 1 or 2 of a single constraint edge.
            ng.add_edge(from, node_of(t), 0, 100.0);
            const double x = cg.cnodes[c].hitbox.x;
            const std::size_t ei = graph::to_index(e);
            if (p.side == PortSide::WEST && p.incoming_edges.empty()) {
                // Pieces left of the source node get a heavy edge towards it, so the part of the
                // route that sticks out on the west is kept short. Pieces in the node's own group
                // are skipped, since the edge would be a loop.
                for (std::size_t k = first[ei]; k < first[ei + 1]; ++k) {
                    const std::size_t s = pieces[k];
                    if (cg.cnodes[s].hitbox.x < x && node_of(s) != from) ng.add_edge(node_of(s), from, 1, 100.0);
                }
            }
            if (q.side == PortSide::EAST && q.outgoing_edges.empty()) {
                for (std::size_t k = first[ei]; k < first[ei + 1]; ++k) {
                    const std::size_t s = pieces[k];
                    if (cg.cnodes[s].hitbox.x > x && node_of(s) != from) ng.add_edge(from, node_of(s), 1, 100.0);
                }
            }
        }
    }

    // 4. One root above every source.
    std::vector<ns::NNodeId> sources;
    for (const ns::NNodeId n : ng.nodes) {
        if (ng.node(n).incoming.empty()) sources.push_back(n);
    }
    // The sources are gathered before the root exists, so it is not taken for one of them. Its
    // edges weigh 0 and add no cost; they connect parts that share no other edge.
    if (sources.size() >= 2) {
        const ns::NNodeId root = ng.add_node();
        for (const ns::NNodeId n : sources) ng.add_edge(root, n, 1, 0.0);
    }

    // The edges that pull end nodes together can close a cycle with the constraints too; and no
    // layer may leave 32 bits, which the sum of all distances bounds.
    const bool all_acyclic = acyclic(ng.node_arena.size(), [&](std::size_t v, auto&& visit) {
        for (const ns::NEdgeId e : ng.node_arena[v].outgoing) visit(ns::index_of(ng.edge(e).target));
    });
    if (!all_acyclic) return std::unexpected(std::string(CYCLE));
    // to_int clamps single distances, but their sum can still pass 32 bits, hence the 64-bit
    // total.
    std::int64_t span = 0;
    for (const ns::NEdge& e : ng.edge_arena) span += std::llabs(static_cast<long long>(e.delta));
    if (span > std::numeric_limits<std::int32_t>::max()) return std::unexpected(std::string(OUT_OF_RANGE));

    // 5. Solve.
    ns::NetworkSimplex solver{ng, std::numeric_limits<std::int32_t>::max(), false, std::nullopt};
    solver.execute();

    // 6. Every CNode at its group's x plus its offset.
    for (std::size_t c = 0; c < cg.cnodes.size(); ++c) {
        ac::CNode& n = cg.cnodes[c];
        // Hitboxes change here, after the last failure return, so a failed call leaves them in
        // place.
        n.hitbox.x = static_cast<double>(ng.node(node_of(c)).layer) + n.cgroup_offset.x;
    }
    return {};
}

}  // namespace morvik::alg_layered::compaction::network_simplex_compaction
