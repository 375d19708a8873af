// Straight edges in the network simplex placer. Before solving, chains of edges through nodes with
// one incoming and one outgoing edge are found: on chains of three or more edges the auxiliary
// edges weigh more, so that the solver keeps the chain straight; chains of two edges are set aside.
// After solving, the middle node of each two-edge chain moves up or down where its layer has room,
// so that one of its two edges becomes straight. Nothing is solved again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/network_simplex_placer.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes::network_simplex_placer {

namespace {

using core::options_gen::PortSide;
using options_gen::NodeFlexibility;

// IN_PATH lets a walk pass through the node and PATH_END stops it. VISITED replaces IN_PATH once a
// walk has gone through, so that no second walk does.
constexpr std::int32_t IN_PATH = 0;
constexpr std::int32_t PATH_END = 2;
constexpr std::int32_t VISITED = -1;

// path_state and crossing must be sized before this and edge_number are used, since both check ids
// against those lengths. An id beyond them means a node or edge that the placement has not
// numbered.
std::size_t number(const LGraphArena& store, const Placer& placer, LNodeId node) {
    const std::int32_t id = store.node(node).id;
    if (id < 0 || static_cast<std::size_t>(id) >= placer.path_state.size()) {
        fail("network simplex placement: " + debug_text(node) + " is not in a layer of the placed graph");
    }
    return static_cast<std::size_t>(id);
}

std::size_t edge_number(const LGraphArena& store, const Placer& placer, LEdgeId edge) {
    const std::int32_t id = store.edge(edge).id;
    if (id < 0 || static_cast<std::size_t>(id) >= placer.crossing.size()) {
        fail("network simplex placement: " + debug_text(edge) + " is not numbered");
    }
    return static_cast<std::size_t>(id);
}

// How much longer an auxiliary edge is than its minimum; 0 means tight. Layers 10 and 35 with a
// delta of 20 give 5.
std::int64_t slack(const NGraph& graph, NEdgeId e) {
    const auto& edge = graph.edge(e);
    return std::abs(std::int64_t{graph.node(edge.target).layer} - graph.node(edge.source).layer) - edge.delta;
}

// Appends the edge and goes on through the node at its other end while that node is inside a path.
// Such a node has exactly one further edge that is neither a self-loop nor in its layer, so the walk
// never branches and a loop takes it in the order a recursive walk would.
void follow(const LGraphArena& store, LEdgeId first, LNodeId from, std::vector<LEdgeId>& path, Placer& placer) {
    LEdgeId a = first;
    LNodeId b = from;
    while (true) {
        LNodeId f = store.edge_source_node(a);
        if (f == b) f = store.edge_target_node(a);
        // The edge is recorded before the tests, so the edge that reaches an end node, or that is
        // marked as crossing, still belongs to the path as its last one.
        path.push_back(a);
        std::int32_t& state = placer.path_state[number(store, placer, f)];
        if (state == VISITED || state == PATH_END || placer.crossing[edge_number(store, placer, a)]) return;
        // Keeps the chain from being collected again from its other end: that walk stops after its
        // first edge, and paths of one edge are dropped.
        state = VISITED;
        std::optional<LEdgeId> next;
        for (const LEdgeId c : store.node_connected_edges(f)) {
            if (is_self_loop(store, c) || c == a || store.edge_is_in_layer(c)) continue;
            next = c;
            break;
        }
        // Path states count in-layer edges but the walk does not follow them, so a node inside a
        // path may have nowhere to go on to; the path ends there.
        if (!next) return;
        a = *next;
        b = f;
    }
}

// Marks crossing edges for each pair of neighbouring layers. Edges are listed in the order they
// leave the left layer, top to bottom, and taken off in the order they reach the right layer,
// bottom to top. Without crossings each one is then the last in the list. With a, b, c listed and
// b arriving first, c lies behind b, so both are marked.
void mark_crossings(const LGraphArena& store, graph::LGraphId graph, Placer& placer) {
    const std::vector<graph::LayerId>& layers = store.graph(graph).layers;
    for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
        const graph::LayerId left = layers[i];
        const graph::LayerId right = layers[i + 1];
        std::vector<LEdgeId> open;
        for (const LNodeId node : store.layer(left).nodes) {
            for (const graph::LPortId port : store.node_port_side_view(node, PortSide::EAST)) {
                for (const LEdgeId e : store.port(port).outgoing_edges) {
                    if (store.edge_is_in_layer(e) || is_self_loop(store, e)) continue;
                    // Edges that do not end in the very next layer are left out, since this sweep
                    // compares only two layers.
                    if (store.node(store.edge_target_node(e)).layer == right) open.push_back(e);
                }
            }
        }
        // Entries at or after `marked_from` (by insertion) are all marked already; `alive` says
        // which are still in the list, `last` is the last one still in it.
        std::vector<std::uint8_t> alive(open.size(), 1);
        std::size_t alive_count = open.size();
        std::size_t marked_from = open.size();
        std::size_t last = open.size();
        // Insertion index of each open edge by its number.
        std::vector<std::pair<std::size_t, std::size_t>> index_of;
        index_of.reserve(open.size());
        for (std::size_t k = 0; k < open.size(); ++k) index_of.emplace_back(edge_number(store, placer, open[k]), k);
        std::sort(index_of.begin(), index_of.end());
        const auto find = [&](LEdgeId e) -> std::optional<std::size_t> {
            const std::size_t key = edge_number(store, placer, e);
            const auto it = std::lower_bound(index_of.begin(), index_of.end(), std::pair<std::size_t, std::size_t>{key, 0});
            // An edge already taken off counts as not found, although its index entry remains.
            if (it == index_of.end() || it->first != key || !alive[it->second]) return std::nullopt;
            return it->second;
        };
        // Entries behind the boundary are not walked again, so the marking takes linear time over
        // the whole sweep however many crossings there are.
        const auto mark_from = [&](std::size_t from) {
            for (std::size_t k = from; k < marked_from; ++k) {
                if (alive[k]) placer.crossing[edge_number(store, placer, open[k])] = 1;
            }
            marked_from = std::min(marked_from, from);
        };
        const auto nodes = store.layer(right).nodes;
        // Nodes are taken in reverse because WEST ports are listed from bottom to top; together
        // that gives one unbroken upward order.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            for (const graph::LPortId port : store.node_port_side_view(*it, PortSide::WEST)) {
                for (const LEdgeId e : store.port(port).incoming_edges) {
                    if (store.edge_is_in_layer(e) || is_self_loop(store, e)) continue;
                    if (store.node(store.edge_source_node(e)).layer != left) continue;
                    // With a single edge left there is nothing it could still cross.
                    if (alive_count < 2) continue;
                    while (last > 0 && !alive[last - 1]) --last;
                    const std::optional<std::size_t> k = find(e);
                    if (k && *k > 0) {
                        // Found from the back: everything after it crosses it.
                        if (*k + 1 < last) {
                            mark_from(*k + 1);
                            placer.crossing[edge_number(store, placer, e)] = 1;
                        }
                        alive[*k] = 0;
                        --alive_count;
                    } else {
                        // Not found before the front entry: every entry behind the front one is marked.
                        mark_from(1);
                        placer.crossing[edge_number(store, placer, e)] = 1;
                    }
                }
            }
        }
    }
}

}  // namespace

// Needs the numbering and the edge representatives of the build. The order inside matters as well:
// walks read both path states and crossing marks, so these are complete before the first path is
// collected.
void prepare_straight_edges(LGraphArena& store, graph::LGraphId graph, Placer& placer) {
    const std::size_t n = placer.node_reps.size();
    placer.path_state.assign(n, 0);
    placer.crossing.assign(placer.edge_reps.size(), 0);
    placer.two_paths.clear();
    const auto nodes_of_graph = [&](auto&& visit) {
        for (const graph::LayerId layer : store.graph(graph).layers) {
            for (const LNodeId node : store.layer(layer).nodes) visit(node);
        }
    };

    // 1. Path states (in-layer edges count).
    nodes_of_graph([&](LNodeId v) {
        std::size_t in = 0, out = 0;
        for (const graph::LPortId port : store.node(v).ports) {
            for (const LEdgeId e : store.port(port).incoming_edges) in += !is_self_loop(store, e);
            for (const LEdgeId e : store.port(port).outgoing_edges) out += !is_self_loop(store, e);
        }
        // One edge in and one out make a node part of a chain; a fork, a join or a lone edge ends
        // it. A node without edges also gets IN_PATH, which has no effect because no walk reaches
        // it.
        placer.path_state[number(store, placer, v)] = (in >= 2 || out >= 2 || in + out == 1) ? PATH_END : IN_PATH;
    });

    // 2. Crossing marks.
    mark_crossings(store, graph, placer);

    // 3. Path collection.
    std::vector<std::vector<LEdgeId>> paths;
    nodes_of_graph([&](LNodeId v) {
        // Walks start only at end nodes, so a chain is always entered from an end and not from its
        // middle.
        if (placer.path_state[number(store, placer, v)] != PATH_END) return;
        for (const LEdgeId e : store.node_connected_edges(v)) {
            if (is_self_loop(store, e) || store.edge_is_in_layer(e)) continue;
            std::vector<LEdgeId> path;
            follow(store, e, v, path, placer);
            if (path.size() >= 2) paths.push_back(std::move(path));
        }
    });

    // 4. Classification.
    for (std::vector<LEdgeId>& path : paths) {
        if (path.size() == 2) {
            // A walk may have started at either end. Afterwards path[0] leads into the middle node
            // and path[1] out of it, which improve_two_path takes for granted.
            if (store.edge_target_node(path[0]) != store.edge_source_node(path[1])) std::swap(path[0], path[1]);
            // A chain whose middle node is flexible is not set aside, because the solver could
            // already place that node's ports separately.
            if (!is_flexible_node(store, store.edge_target_node(path[0]))) placer.two_paths.push_back(path);
            continue;
        }
        std::vector<LNodeId> path_nodes{store.edge_source_node(path.front())};
        for (const LEdgeId e : path) path_nodes.push_back(store.edge_target_node(e));
        bool dropped = false;
        for (const LNodeId node : path_nodes) {
            const NodeFlexibility f = get_node_flexibility(store, node);
            // One long-edge dummy or one node that may change its height is enough to leave the
            // whole chain at the weights it got in the build.
            if (store.node(node).node_type == NodeType::LONG_EDGE || f == NodeFlexibility::NODE_SIZE_WHERE_SPACE_PERMITS ||
                f == NodeFlexibility::NODE_SIZE) {
                dropped = true;
                break;
            }
        }
        if (dropped) continue;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const EdgeRep& rep = placer.edge_rep(store, path[i]);
            // Weights are only raised. Between two NORMAL nodes a weight of 4 becomes 16 at either
            // end of the chain and 64 inside it, while a weight of 80 from a high priority stays.
            // Inner edges cost more, so an unavoidable bend goes to the ends.
            const double least = (i == 0 || i + 1 == path.size()) ? 16.0 : 64.0;
            for (const NEdgeId aux : {rep.left, rep.right}) {
                double& w = placer.graph.edge(aux).weight;
                w = std::max(w, least);
            }
        }
    }
}

namespace {

// Returns true only when probing, to say that the path should be tried again later. False means it
// is finished, whether or not the node moved. An error comes from a pair of node types without a
// spacing.
std::expected<bool, std::string> improve_two_path(LGraphArena& store, const std::vector<LEdgeId>& path, bool probe,
                                                  Placer& placer) {
    const EdgeRep r0 = placer.edge_rep(store, path[0]);
    const EdgeRep r1 = placer.edge_rep(store, path[1]);
    const std::int64_t b0 = not_straight_by(r0, placer.graph);
    const std::int64_t b1 = not_straight_by(r1, placer.graph);
    if (b0 == 0 && b1 == 0) return false;
    // The right auxiliary edge of the first edge ends at the middle node's representative, so the
    // node is found through node_of. A port node has no entry there and the path is skipped.
    const NNodeId x = placer.graph.edge(r0.right).target;
    const std::optional<LNodeId> middle = placer.node_of[alg_common::networksimplex::index_of(x)];
    if (!middle) return false;
    const LNodeId d = *middle;
    const NodeRep& dr = placer.rep(store, d);
    const std::optional<graph::LayerId> layer = store.node(d).layer;
    if (!layer) fail("network simplex placement: " + debug_text(d) + " is in no layer");
    const std::vector<LNodeId>& nodes = store.layer(*layer).nodes;
    const std::int32_t k = placer.position[static_cast<std::size_t>(store.node(d).id)];
    const graph::LNode& dn = store.node(d);
    // Infinity stands for a missing neighbour: nothing limits the move on that side.
    double above = std::numeric_limits<double>::infinity();
    double below = std::numeric_limits<double>::infinity();
    if (k > 0) {
        const LNodeId a = nodes[static_cast<std::size_t>(k) - 1];
        const std::expected<double, std::string> sp = vertical_spacing(store, a, d);
        if (!sp) return std::unexpected(sp.error());
        const graph::LNode& an = store.node(a);
        // Free space between the two nodes, margins and rounded-up spacing taken off. With the
        // upper node at 0, 40 high with a margin of 5, and this node at 80 with a top margin of 5,
        // a spacing of 20 leaves 75 - 45 - 20 = 10.
        above = (placer.layer(dr.head) - dn.margin.top) -
                (placer.layer(placer.rep(store, a).head) + an.size.y + an.margin.bottom) - std::ceil(*sp);
    }
    if (k >= 0 && static_cast<std::size_t>(k) + 1 < nodes.size()) {
        const LNodeId b = nodes[static_cast<std::size_t>(k) + 1];
        const std::expected<double, std::string> sp = vertical_spacing(store, b, d);
        if (!sp) return std::unexpected(sp.error());
        const graph::LNode& bn = store.node(b);
        below = (placer.layer(placer.rep(store, b).head) - bn.margin.top) -
                (placer.layer(dr.head) + dn.size.y + dn.margin.bottom) - std::ceil(*sp);
    }
    // Equal room gives no preferred side, so the path waits until the others have moved and
    // perhaps changed the room. The plain comparison is needed for a node alone in its layer:
    // infinity minus infinity is NaN, which the tolerance test would not accept.
    if (probe && (above == below || std::fabs(above - below) <= 1e-5)) return true;

    std::int64_t s = 0;
    // Opposite signs mean that the middle node lies above both neighbours' attachments or below
    // both. The shift then stays 0 and the node keeps the place the solver gave it.
    if (!((b0 > 0 && b1 < 0) || (b0 < 0 && b1 > 0))) {
        const NGraph& g = placer.graph;
        const std::int64_t am = std::int64_t{g.edge(r0.right).delta} + placer.layer(g.edge(r0.left).target);
        const std::int64_t al = std::int64_t{g.edge(r1.left).delta} + placer.layer(g.edge(r1.right).target);
        if (al < am) {
            // Moving the node by an auxiliary edge's slack makes that edge tight, which
            // straightens the layered edge it belongs to. Up is tried first: with a slack of 5 and
            // 12 units free above, the shift is -5. Otherwise the node goes down to straighten the
            // other edge, if there is more room below than that needs. Room that just equals the
            // slack is not enough, and with neither side free the node stays.
            if (above - slack(g, r1.left) > 0) {
                s = -slack(g, r1.left);
            } else if (below > slack(g, r0.left)) {
                s = slack(g, r0.left);
            }
        } else if (am < al) {
            if (above - slack(g, r0.right) > 0) {
                s = -slack(g, r0.right);
            } else if (below > slack(g, r1.right)) {
                s = slack(g, r1.right);
            }
        }
    }
    const auto shift = [&](NNodeId node) {
        std::int32_t& l = placer.graph.node(node).layer;
        // Added in 64 bits and clamped, so a layer near the end of the range cannot wrap around.
        const std::int64_t moved = l + s;
        l = static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
    };
    shift(dr.head);
    // In an inflexible node head and tail are the same auxiliary node; shifting both without this
    // test would move it twice.
    if (dr.is_flexible) shift(dr.tail);
    return false;
}

}  // namespace

// The first pass settles the paths with a clear preference and sets the undecided ones aside. The
// second takes those from last to first without probing, so each is handled once more and the loop
// ends. The pointers stay valid because two_paths is not changed meanwhile.
StepResult improve_two_paths(LGraphArena& store, Placer& placer) {
    std::vector<const std::vector<LEdgeId>*> postponed;
    for (const std::vector<LEdgeId>& path : placer.two_paths) {
        const std::expected<bool, std::string> r = improve_two_path(store, path, true, placer);
        if (!r) return std::unexpected(r.error());
        if (*r) postponed.push_back(&path);
    }
    while (!postponed.empty()) {
        const std::vector<LEdgeId>* path = postponed.back();
        postponed.pop_back();
        const std::expected<bool, std::string> r = improve_two_path(store, *path, false, placer);
        if (!r) return std::unexpected(r.error());
    }
    return {};
}

}  // namespace morvik::alg_layered::p4nodes::network_simplex_placer
