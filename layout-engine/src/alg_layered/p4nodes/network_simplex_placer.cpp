// The network simplex node placer. Node placement becomes an integer optimisation: an auxiliary
// graph whose "layers" are y coordinates in whole units, where node heights, margins, spacings and
// port offsets are minimum distances and every edge between layers is a pair of weighted auxiliary
// edges whose length measures how far the edge is from straight. The solver minimises the weighted
// lengths; its layers are the nodes' y. Flexible nodes let the solver also choose their port
// positions and, by their flexibility, their height.
#include "alg_layered/p4nodes/network_simplex_placer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "alg_common/networksimplex/network_simplex.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes::network_simplex_placer {

namespace {

using alg_common::networksimplex::NetworkSimplex;
using core::options_gen::PortSide;
using options_gen::NodeFlexibility;
namespace copt = core::options_gen;

// A plain cast of an out-of-range double to an integer is undefined, so the range is tested first:
// NaN becomes 0 and values beyond either end stick to that end. What is left loses its fraction
// toward zero, so callers choose the rounding before they call.
std::int32_t saturate(double x) {
    if (std::isnan(x)) return 0;
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}
// Minimum distances round up, because rounding down would let nodes or ports come closer than
// their spacing allows: a gap of 10.2 becomes 11.
std::int32_t ceiling_delta(double x) { return saturate(std::ceil(x)); }
std::int32_t truncated_delta(double x) { return saturate(std::trunc(x)); }
// Infinities equal their own floor and count as whole; NaN compares unequal to everything and
// counts as not whole.
bool not_whole(double x) { return !(x == std::floor(x)); }

// Visits layer by layer and, within a layer, in stored order. The ranges are walked in place, so a
// visitor may change nodes, ports and edges but must not add or remove layers or layer members.
template <class Visit>
void for_each_node(const LGraphArena& store, graph::LGraphId graph, Visit&& visit) {
    for (const graph::LayerId layer : store.graph(graph).layers) {
        for (const LNodeId node : store.layer(layer).nodes) visit(node);
    }
}

constexpr std::int64_t COORDINATE_LIMIT = 2147483647;
constexpr const char* TOO_LARGE = "Network simplex node placement: the layout exceeds the 32-bit coordinate range";

// Whether every layering the solver may visit stays in 32 bits: a spanning tree of tight edges
// spans at most the sum of |delta| over the edges (plus `extra` for edges added later).
bool fits(const NGraph& graph, std::int64_t extra) {
    // The sum is 64-bit and is left as soon as it passes the limit, so the check itself cannot
    // overflow however many edges there are.
    std::int64_t sum = extra;
    for (const auto& edge : graph.edge_arena) {
        sum += std::abs(static_cast<std::int64_t>(edge.delta));
        if (sum > COORDINATE_LIMIT) return false;
    }
    return sum <= COORDINATE_LIMIT;
}

// Strings the ports of one side into a chain from the node's head to its tail. The ports must come
// from top to bottom, since each edge holds the next port below the previous one. With
// surroundings of 5, a port spacing of 10 and two ports 10 high, the deltas are 5, 20 and 15, so
// this side alone forces a height of at least 40. The weights are 0: the chain only keeps
// distances and pulls nothing together.
void transform_ports(LGraphArena& store, const std::vector<graph::LPortId>& ports, const NodeRep& rep,
                     Placer& placer) {
    if (ports.empty()) return;
    const double s = spacings::get_individual_or_default(store, rep.node, copt::SPACING_PORT_PORT).value_or(0.0);
    const std::optional<morvik::graph::Spacing> surrounding =
        spacings::get_individual_or_default(store, rep.node, copt::SPACING_PORTS_SURROUNDING);
    const double top = surrounding ? surrounding->top : 0.0;
    const double bottom = surrounding ? surrounding->bottom : 0.0;
    NNodeId previous = placer.add_node();
    placer.port_nodes[morvik::graph::to_index(ports[0])] = previous;
    placer.graph.add_edge(rep.head, previous, ceiling_delta(top), 0.0);
    for (std::size_t i = 1; i < ports.size(); ++i) {
        const NNodeId p = placer.add_node();
        placer.port_nodes[morvik::graph::to_index(ports[i])] = p;
        // Port nodes stand for port tops, so the distance has to include the height of the upper
        // port; the last edge to the tail does the same for the last port.
        placer.graph.add_edge(previous, p, ceiling_delta(store.port(ports[i - 1]).size.y + s), 0.0);
        previous = p;
    }
    placer.graph.add_edge(previous, rep.tail, ceiling_delta(bottom + store.port(ports.back()).size.y), 0.0);
}

}  // namespace

bool is_self_loop(const LGraphArena& store, graph::LEdgeId e) {
    const graph::LEdge& edge = store.edge(e);
    if (!edge.source || !edge.target) return false;
    const auto& s = store.port(*edge.source).node;
    const auto& t = store.port(*edge.target).node;
    return s && t && *s == *t;
}

// Adds to the graph and to node_of together, so that an auxiliary node's index also finds its
// entry in node_of. Port nodes and the helper nodes of edges pass nothing and get an empty entry,
// which improve_two_path relies on to tell them from heads and tails.
NNodeId Placer::add_node(std::optional<LNodeId> of) {
    const NNodeId n = graph.add_node();
    node_of.push_back(of);
    return n;
}

// A flexible node registers only its WEST and EAST ports, so asking for a NORTH or SOUTH port of
// such a node ends in the failure here.
NNodeId Placer::port_node(graph::LPortId port) const {
    const std::size_t i = morvik::graph::to_index(port);
    if (i >= port_nodes.size() || !port_nodes[i]) fail("no entry found for key");
    return *port_nodes[i];
}

const NodeRep& Placer::rep(const LGraphArena& store, LNodeId node) const {
    const std::int32_t id = store.node(node).id;
    // Being in range is not enough: a node outside the placed graph may carry a number that is
    // valid here but belongs to another node. Comparing the stored node catches that before wrong
    // coordinates are used.
    if (id < 0 || static_cast<std::size_t>(id) >= node_reps.size() || !node_reps[static_cast<std::size_t>(id)] ||
        node_reps[static_cast<std::size_t>(id)]->node != node) {
        fail("network simplex placement: " + debug_text(node) + " is not in a layer of the placed graph");
    }
    return *node_reps[static_cast<std::size_t>(id)];
}

// Self-loops and in-layer edges are numbered but keep an empty entry, so callers have to filter
// them out before they ask.
const EdgeRep& Placer::edge_rep(const LGraphArena& store, graph::LEdgeId edge) const {
    const std::int32_t id = store.edge(edge).id;
    if (id < 0 || static_cast<std::size_t>(id) >= edge_reps.size() || !edge_reps[static_cast<std::size_t>(id)]) {
        fail("network simplex placement: " + debug_text(edge) + " has no auxiliary edges");
    }
    return *edge_reps[static_cast<std::size_t>(id)];
}

NodeFlexibility get_node_flexibility(const LGraphArena& store, LNodeId node) {
    const morvik::graph::PropertyMap& own = store.node(node).properties;
    // A value set on the node wins over the graph's default. If the property is present but yields
    // no value the result is NONE, not the default.
    if (own.has(options_gen::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY)) {
        return own.try_get(options_gen::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY).value_or(NodeFlexibility::NONE);
    }
    return store.graph(store.node_owning_graph(node))
        .properties.get(options_gen::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT);
}

// Decides whether the node gets separate head, tail and port nodes. Both the build and the
// write-back ask this, so the answer must not change in between: what it reads (size, ports,
// constraints, flexibility) has to stay as it was until the node is written back.
bool is_flexible_node(LGraphArena& store, LNodeId node) {
    const graph::LNode& v = store.node(node);
    if (v.node_type != NodeType::NORMAL || v.ports.size() < 2) return false;
    if (v.properties.get(copt::PORT_CONSTRAINTS) == copt::PortConstraints::FIXED_POS) return false;
    switch (get_node_flexibility(store, node)) {
        // Nodes that may grow need no check of their present height, because the port chains can
        // push the tail down.
        case NodeFlexibility::NODE_SIZE_WHERE_SPACE_PERMITS:
        case NodeFlexibility::NODE_SIZE: return true;
        case NodeFlexibility::NONE: return false;
        case NodeFlexibility::PORT_POSITION: break;
    }
    const double s = spacings::get_individual_or_default(store, node, copt::SPACING_PORT_PORT).value_or(0.0);
    const morvik::graph::Spacing surrounding =
        store.node(node).properties.get_opt(copt::SPACING_PORTS_SURROUNDING).value_or(morvik::graph::Spacing{});
    const double r = surrounding.top + surrounding.bottom;
    for (const PortSide side : {PortSide::WEST, PortSide::EAST}) {
        const graph::PortSideRange range = store.node_port_side_range(node, side);
        const std::int32_t k = static_cast<std::int32_t>(range.end - range.start);
        // With PORT_POSITION the height stays, so the spacings must fit into it on both sides.
        // Three ports at spacing 10 with surroundings of 5 and 5 need 2 * 10 + 10 = 30; at a
        // height of 25 the node is treated as inflexible.
        if ((k - 1) * s + r > store.node(node).size.y) return false;
    }
    return true;
}

// At most one of the two deltas is nonzero, and their difference is the target's offset minus the
// source's. With offsets 5 and 20 the deltas are 15 and 0; layers 100 and 90 then give (100 - 15)
// - 90 = -5, which matches attachments at y 105 and 110. The 64-bit arithmetic keeps the
// difference of two extreme layers from overflowing.
std::int64_t not_straight_by(const EdgeRep& rep, const NGraph& graph) {
    const auto& left = graph.edge(rep.left);
    const auto& right = graph.edge(rep.right);
    return (std::int64_t{graph.node(left.target).layer} - left.delta) -
           (std::int64_t{graph.node(right.target).layer} - right.delta);
}

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    Statistics ignored;
    return process_measured(store, graph, ignored);
}

StepResult build_auxiliary_graph(LGraphArena& store, graph::LGraphId graph, Placer& placer) {
    // Sized by all ports of the store, not just those of this graph, because the table is indexed
    // directly by port id.
    placer.port_nodes.assign(store.ports.size(), std::nullopt);

    // 1. Numbering and whole port coordinates.
    std::int32_t n = 0;
    std::int32_t m = 0;
    std::vector<std::uint8_t> flexible;
    for_each_node(store, graph, [&](LNodeId node) {
        // Overwrites whatever the ids held before. From here to the write-back the id is the index
        // into node_reps, position and flexible, so nothing may renumber the nodes meanwhile. An
        // edge is numbered at its source node and so gets one number.
        store.node(node).id = n++;
        for (const graph::LEdgeId e : store.node_outgoing_edges(node)) store.edge(e).id = m++;
        const bool f = is_flexible_node(store, node);
        flexible.push_back(f);
        for (const graph::LPortId port : store.node(node).ports) {
            graph::LPort& p = store.port(port);
            // The solver places a flexible node's ports itself and only the anchor stays as an
            // offset, so the anchor has to be whole on its own. Halves round up: 2.5 becomes 3.
            if (f && not_whole(p.anchor.y)) {
                const double a = p.anchor.y;
                p.anchor.y = a - (a - std::floor(a + 0.5));
            }
            // For the other nodes only the sum counts, since anchor plus position is the offset
            // from the node's top. An anchor of 2.5 with position 10.3 gives 12.8, so the position
            // moves to 10.5 and the sum becomes 13. Whole offsets are what make the truncated
            // deltas of step 4 exact.
            const double t = p.anchor.y + p.position.y;
            if (not_whole(t)) p.position.y -= t - std::floor(t + 0.5);
        }
    });

    // 2.
    placer.node_reps.assign(static_cast<std::size_t>(n), std::nullopt);
    placer.edge_reps.assign(static_cast<std::size_t>(m), std::nullopt);
    placer.position.assign(static_cast<std::size_t>(n), -1);

    // 3. Node representatives and in-layer separation.
    for (const graph::LayerId layer : store.graph(graph).layers) {
        // Starts empty for each layer, so the first node of a layer has no upper neighbour and no
        // separation edge.
        std::optional<LNodeId> previous;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const LNodeId v = nodes[i];
            const std::size_t number = static_cast<std::size_t>(store.node(v).id);
            placer.position[number] = static_cast<std::int32_t>(i);
            NodeRep rep{v, {}, {}, flexible[number] != 0};
            if (rep.is_flexible) {
                rep.head = placer.add_node(v);
                rep.tail = placer.add_node(v);
                const NodeFlexibility f = get_node_flexibility(store, v);
                // The height is a minimum distance and the weight is the price of stretching it.
                // NODE_SIZE may grow cheaply from the start; for the others 10000 makes growth
                // dearer than almost any bend. For NODE_SIZE_WHERE_SPACE_PERMITS the edge is
                // remembered, because the second solution lowers its price.
                const NEdgeId size = placer.graph.add_edge(rep.head, rep.tail, ceiling_delta(store.node(v).size.y),
                                                           f == NodeFlexibility::NODE_SIZE ? 1.0 : 10000.0);
                if (f == NodeFlexibility::NODE_SIZE_WHERE_SPACE_PERMITS) placer.space_permits_edges.push_back(size);
                std::vector<graph::LPortId> west = store.node_port_side_view(v, PortSide::WEST);
                // The WEST ports are listed from bottom to top, while transform_ports needs them
                // from top to bottom.
                std::reverse(west.begin(), west.end());
                transform_ports(store, west, rep, placer);
                transform_ports(store, store.node_port_side_view(v, PortSide::EAST), rep, placer);
            } else {
                // One auxiliary node stands for the whole node, so every port of it is attached
                // there. Edges between layers mostly use WEST and EAST ports, but a port that a
                // nested graph's cross-hierarchy edges gave to this node keeps its external port's
                // side, which can lie across the layout direction with no north/south port dummy
                // taking its edges.
                rep.head = rep.tail = placer.add_node(v);
                for (const graph::LPortId port : store.node(v).ports) {
                    placer.port_nodes[morvik::graph::to_index(port)] = rep.head;
                }
            }
            placer.node_reps[number] = rep;
            if (previous) {
                // A pair of node types without a spacing ends the build here. Numbers and port
                // coordinates have been changed by then, but no node has been moved.
                const std::expected<double, std::string> value = vertical_spacing(store, *previous, v);
                if (!value) return std::unexpected(value.error());
                const graph::LNode& u = store.node(*previous);
                const NodeRep& ur = placer.rep(store, *previous);
                double d = (u.margin.bottom + *value) + store.node(v).margin.top;
                // The edge starts at the upper node's tail. For a flexible node that is already
                // its bottom; otherwise it is its top and the height must be added. With margins
                // of 2 and 3, a spacing of 20 and a height of 40 the delta is 25 for a flexible
                // upper node and 65 for any other.
                if (!ur.is_flexible) d += u.size.y;
                placer.graph.add_edge(ur.tail, rep.head, ceiling_delta(d), 0.0);
            }
            previous = v;
        }
    }

    // 4. Edges between layers.
    for_each_node(store, graph, [&](LNodeId u) {
        for (const graph::LEdgeId e : store.node_outgoing_edges(u)) {
            if (is_self_loop(store, e) || store.edge_is_in_layer(e)) continue;
            // The helper node lies above both ends, tied to each with the same weight. In an
            // optimal solution it moves down until one of its two edges is tight, so the other's
            // excess length is how far the edge is from straight, and bending costs the same in
            // either direction.
            const NNodeId d = placer.add_node();
            const graph::LPortId sp = *store.edge(e).source;
            const std::optional<graph::LPortId> tp_opt = store.edge(e).target;
            if (!tp_opt) fail("network simplex placement: " + debug_text(e) + " has no target");
            const graph::LPortId tp = *tp_opt;
            const LNodeId source = store.edge_source_node(e);
            const LNodeId target = store.edge_target_node(e);
            // The offset is measured from whatever port_node returns: the port itself on a
            // flexible node, where only the anchor is left, or the node's top, where the port's
            // position counts too.
            double s = store.port(sp).anchor.y;
            if (!placer.rep(store, source).is_flexible) s += store.port(sp).position.y;
            double t = store.port(tp).anchor.y;
            if (!placer.rep(store, target).is_flexible) t += store.port(tp).position.y;
            const int normal = (store.node(source).node_type == NodeType::NORMAL) +
                               (store.node(target).node_type == NodeType::NORMAL);
            // An edge between two dummies costs eight times as much to bend as one between two
            // NORMAL nodes, so long edges stay straight in the middle and bend near their ends. A
            // straightness priority of 0 or 1 changes nothing; 3 turns a weight of 4 into 12.
            const double factor = normal == 2 ? 4.0 : normal == 1 ? 8.0 : 32.0;
            const std::int32_t p = store.edge(e).properties.get(options_gen::PRIORITY_STRAIGHTNESS);
            const double w = p >= 2 ? factor * p : factor;
            // The deltas make up for different port offsets. With a source offset of 10 and a
            // target offset of 30 they are 20 and 0: both edges are tight when the source node
            // lies 20 lower than the target node, which puts both attachments at the same y.
            const NEdgeId left = placer.graph.add_edge(d, placer.port_node(sp), truncated_delta(t - s > 0 ? t - s : 0.0), w);
            const NEdgeId right = placer.graph.add_edge(d, placer.port_node(tp), truncated_delta(s - t > 0 ? s - t : 0.0), w);
            placer.edge_reps[static_cast<std::size_t>(store.edge(e).id)] = EdgeRep{left, right};
        }
    });

    // 5. North and south port dummies: each keeps to its side of the node it stands beside. On a
    // port of a node with a nested graph the same link may instead name the port's external-port
    // dummy inside that nested graph, a node of another graph level; such links are not followed.
    const auto north_south_dummy = [&](graph::LPortId port) -> std::optional<LNodeId> {
        const LNodeId* d = store.port(port).properties.find(internal_properties::PORT_DUMMY);
        if (d == nullptr || store.node(*d).node_type != NodeType::NORTH_SOUTH_PORT) return std::nullopt;
        return *d;
    };
    for_each_node(store, graph, [&](LNodeId v) {
        for (const graph::LPortId port : store.node_port_side_view(v, PortSide::SOUTH)) {
            if (const std::optional<LNodeId> d = north_south_dummy(port)) {
                // A delta of 0 keeps the dummy from rising above the node's tail, and the small
                // weight draws it close without outweighing the edges between layers, which weigh
                // at least 4.
                placer.graph.add_edge(placer.rep(store, v).tail, placer.rep(store, *d).head, 0, 0.1);
            }
        }
        for (const graph::LPortId port : store.node_port_side_view(v, PortSide::NORTH)) {
            if (const std::optional<LNodeId> d = north_south_dummy(port)) {
                placer.graph.add_edge(placer.rep(store, *d).tail, placer.rep(store, v).head, 0, 0.1);
            }
        }
    });

    // 6. In-layer edges; an edge between two NORMAL nodes is met from both ends and added twice.
    for_each_node(store, graph, [&](LNodeId v) {
        if (store.node(v).node_type != NodeType::NORMAL) return;
        for (const graph::LEdgeId e : store.node_connected_edges(v)) {
            if (!store.edge_is_in_layer(e)) continue;
            const LNodeId source = store.edge_source_node(e);
            const bool from_source = store.node(source).node_type == NodeType::NORMAL;
            const graph::LPortId p = from_source ? *store.edge(e).source : *store.edge(e).target;
            const LNodeId pn = from_source ? source : store.edge_target_node(e);
            const LNodeId o = from_source ? store.edge_target_node(e) : source;
            // Both ends are checked to be nodes of the placed graph before their numbers are used.
            const NodeRep& orep = placer.rep(store, o);
            placer.rep(store, pn);
            const std::int32_t kp = placer.position[static_cast<std::size_t>(store.node(pn).id)];
            const std::int32_t ko = placer.position[static_cast<std::size_t>(store.node(o).id)];
            // The auxiliary edge has to run from the upper node to the lower one, as the
            // separation edges do; the other way round it would close a cycle through them. Added
            // twice, an edge between two NORMAL nodes pulls with a weight of 8 in all.
            if (kp < ko) {
                placer.graph.add_edge(placer.port_node(p), orep.head, 0, 4.0);
            } else {
                placer.graph.add_edge(orep.head, placer.port_node(p), 0, 4.0);
            }
        }
    });

    // 7.
    if (store.graph(graph).properties.get(options_gen::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES)) {
        prepare_straight_edges(store, graph, placer);
    }
    return {};
}

// Builds and solves, then writes back. Node positions and sizes are touched only in step 12, after
// the last error return, so an error result leaves them as they were; ids and port coordinates are
// already changed by then.
StepResult process_measured(LGraphArena& store, graph::LGraphId graph, Statistics& statistics) {
    Placer placer;
    if (StepResult built = build_auxiliary_graph(store, graph, placer); !built) return built;
    const bool favor_straight_edges = store.graph(graph).properties.get(options_gen::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES);

    // 8., 9. First solution.
    placer.graph.make_connected();
    const std::int32_t thoroughness = store.graph(graph).properties.get(options_gen::THOROUGHNESS);
    // The wrapping 32-bit product, kept as it is.
    const auto limit = static_cast<std::int32_t>(static_cast<std::uint32_t>(thoroughness) *
                                                 static_cast<std::uint32_t>(placer.graph.nodes.size()));
    if (!fits(placer.graph, 0)) return std::unexpected(TOO_LARGE);
    NetworkSimplex first{placer.graph, limit, false, std::nullopt};
    first.execute();
    statistics = {placer.graph.nodes.size(), placer.graph.edge_arena.size(), first.exchanges};

    // 10. Second solution: nodes that may grow where space permits.
    if (!placer.space_permits_edges.empty()) {
        // There is at least one auxiliary node here, since a remembered size edge has two ends, so
        // both start values are replaced.
        std::int32_t lo = std::numeric_limits<std::int32_t>::max();
        std::int32_t hi = std::numeric_limits<std::int32_t>::min();
        for (const NNodeId node : placer.graph.nodes) {
            lo = std::min(lo, placer.layer(node));
            hi = std::max(hi, placer.layer(node));
        }
        const std::int32_t span = hi - lo;
        // A tree path passes S and T once each: at most four of the new edges.
        if (!fits(placer.graph, 4 * std::int64_t{span})) return std::unexpected(TOO_LARGE);
        const NNodeId s = placer.add_node();
        const NNodeId t = placer.add_node();
        // The two new nodes stand for the top and bottom of the whole drawing. The large weight
        // makes it costly for the second solution to grow beyond the height of the first.
        placer.graph.add_edge(s, t, span, 20000.0);
        for (const std::optional<NodeRep>& rep : placer.node_reps) {
            if (!rep) continue;
            const graph::LNode& v = store.node(rep->node);
            if (v.node_type != NodeType::NORMAL || v.ports.size() < 2) continue;
            // Lets a node grow only outward. With lo 0, span 100, head 30 and tail 50 the deltas
            // are 50 and 70: the tail stays at 50 or lower down and the head at 30 or higher up
            // while the span holds. For an inflexible node head and tail are one, so the same two
            // edges hold it where it is.
            placer.graph.add_edge(s, rep->tail, placer.layer(rep->tail) - lo, 0.0);
            placer.graph.add_edge(rep->head, t, span - placer.layer(rep->head), 0.0);
        }
        // Only now does growing become cheap enough to pay for straighter edges; in the first
        // solution the weight of 10000 kept these nodes at their own height.
        for (const NEdgeId e : placer.space_permits_edges) placer.graph.edge(e).weight = 1.0;
        NetworkSimplex second{placer.graph, limit, false, std::nullopt};
        second.execute();
        // Exchanges add up over both solutions, while the node and edge counts remain those of the
        // first.
        statistics.exchanges += second.exchanges;
    }

    // 11.
    if (favor_straight_edges) {
        // Moves layers in the solved graph, so it has to run before the write-back turns layers
        // into coordinates.
        if (StepResult r = improve_two_paths(store, placer); !r) return r;
    }

    // 12. Write-back.
    for_each_node(store, graph, [&](LNodeId v) {
        const NodeRep r = placer.rep(store, v);
        const double y = placer.layer(r.head);
        store.node(v).position.y = y;
        // How much taller the node came out than its size. For an inflexible node head and tail
        // coincide and the value means nothing, but the return below comes before it is used.
        const double diff = static_cast<double>(placer.layer(r.tail)) - y - store.node(v).size.y;
        if (!is_flexible_node(store, v)) return;
        const NodeFlexibility f = get_node_flexibility(store, v);
        if (f == NodeFlexibility::NONE) return;
        const bool grows = f == NodeFlexibility::NODE_SIZE_WHERE_SPACE_PERMITS || f == NodeFlexibility::NODE_SIZE;
        if (grows) store.node(v).size.y += diff;
        for (const graph::LPortId port : store.node(v).ports) {
            const PortSide side = store.port(port).side;
            if (side == PortSide::WEST || side == PortSide::EAST) {
                // Port layers are absolute, port positions are relative to the node's top. NORTH
                // and SOUTH ports have no auxiliary node of their own and are left out.
                store.port(port).position.y = placer.layer(placer.port_node(port)) - y;
            }
        }
        const auto placement = store.node(v).properties.get(copt::NODE_LABELS_PLACEMENT);
        for (const graph::LLabelId label : store.node(v).labels) {
            // Labels at the bottom follow the lower border by the full difference and centred ones
            // by half of it; a node stretched by 10 moves them by 10 and 5. Other labels keep
            // their distance from the top.
            if (placement.contains(copt::NodeLabelPlacement::V_BOTTOM)) {
                store.label(label).position.y += diff;
            } else if (placement.contains(copt::NodeLabelPlacement::V_CENTER)) {
                store.label(label).position.y += diff * 0.5;
            }
        }
        if (grows) {
            // SOUTH ports sit on the lower border, which has just moved down with the new height.
            for (const graph::LPortId port : store.node_port_side_view(v, PortSide::SOUTH)) {
                store.port(port).position.y += diff;
            }
        }
    });
    return {};
}

}  // namespace morvik::alg_layered::p4nodes::network_simplex_placer
