// Cutting edges that cross hierarchy levels into one segment edge per graph they pass through.
#include <cstdint>
#include <string>

#include "alg_layered/compound/compound.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::compound {

namespace {

using core::options_gen::Direction;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;
using graph::KVector;
using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

// The graph's DIRECTION, or when undefined RIGHT for an aspect ratio of at least 1, else DOWN.
Direction layout_direction(LGraphArena& store, LGraphId graph) {
    // The nested graph and the graph around it may give different directions, so callers pass the
    // graph whose flow matters for the side they want.
    graph::PropertyMap& options = store.graph(graph).properties;
    const Direction direction = options.get(lopt::DIRECTION);
    if (direction != Direction::UNDEFINED) return direction;
    return options.get(lopt::ASPECT_RATIO) >= 1.0 ? Direction::RIGHT : Direction::DOWN;
}

void add_graph_property(LGraphArena& store, LGraphId graph, GraphProperties property) {
    graph::PropertyMap& options = store.graph(graph).properties;
    // The set is read as a value, so it must be stored back after the change.
    auto properties = options.get(ip::GRAPH_PROPERTIES);
    properties.add(property);
    options.set(ip::GRAPH_PROPERTIES, properties);
}

bool has_graph_property(LGraphArena& store, LGraphId graph, GraphProperties property) {
    return store.graph(graph).properties.get(ip::GRAPH_PROPERTIES).contains(property);
}

LGraphId graph_of_port(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail("port without node");
    return store.node_owning_graph(*node);
}

LNodeId node_of_port(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail("port without node");
    return *node;
}

LPortId first_port(const LGraphArena& store, LNodeId node) {
    const std::vector<LPortId>& ports = store.node(node).ports;
    if (ports.empty()) fail("external port dummy without a port");
    return ports.front();
}

// The segment starts with the crossing edge's properties, so settings such as its thickness hold
// for it too.
LEdgeId connect(LGraphArena& store, LEdgeId crossing, LPortId source, LPortId target) {
    const LEdgeId segment = create_dummy_edge(store, crossing);
    store.edge_set_source(segment, source);
    store.edge_set_target(segment, target);
    return segment;
}

// A port of a compound node whose constraints fix its side but that has none (a node of size 0
// without a given side) gets the side its position gives, else the direction's forward side, as
// the flat import gives it, so that its dummy gets a side too.
void define_fixed_side(LGraphArena& store, LPortId port, PortConstraints constraints, Direction direction) {
    if (!lgraph_util::is_side_fixed(constraints) || store.port(port).side != PortSide::UNDEFINED) return;
    PortSide side = lgraph_util::calc_port_side(store, port, direction);
    if (side == PortSide::UNDEFINED) side = lgraph_util::default_side(direction);
    store.port_set_side(port, side);
}

// The part of a port label that reaches into the node, by the port's side.
double inner_extent(const graph::LLabel& label, const graph::LPort& port) {
    // The label's position is relative to the port, and its reach is clamped at 0 when it lies
    // wholly outside. On a WEST port 6 wide, a label 20 wide at x -4 reaches -4 + 20 - 6 = 10 into
    // the node; on an EAST port, x -12 gives 12.
    const KVector& at = label.position;
    const KVector& size = label.size;
    switch (port.side) {
        case PortSide::NORTH: return core::duvaved::max_ignoring_nan(0.0, at.y + size.y - port.size.y);
        case PortSide::EAST: return core::duvaved::max_ignoring_nan(0.0, -at.x);
        case PortSide::SOUTH: return core::duvaved::max_ignoring_nan(0.0, -at.y);
        case PortSide::WEST: return core::duvaved::max_ignoring_nan(0.0, at.x + size.x - port.size.x);
        case PortSide::UNDEFINED: break;
    }
    return 0.0;
}

}  // namespace

// Every dummy of a compound node's port is given the compound node's size: under FIXED_RATIO its
// port's ratio is taken against it (no other constraint reads it).

std::optional<LNodeId> Preprocessor::dummy_of(LPortId port) const {
    const auto it = dummy_index_.find(port);
    if (it == dummy_index_.end()) return std::nullopt;
    return dummy_node_map[it->second].second;
}

// A second dummy for the same port replaces the first but keeps its place, so the list stays in
// order of first insertion, the order in which preprocess later links ports and dummies.
void Preprocessor::remember_dummy(LPortId port, LNodeId dummy) {
    const auto [it, inserted] = dummy_index_.try_emplace(port, dummy_node_map.size());
    if (inserted) {
        dummy_node_map.emplace_back(port, dummy);
    } else {
        dummy_node_map[it->second].second = dummy;
    }
}

void Preprocessor::list_dummy(LGraphId graph, LNodeId dummy) {
    // The flags are indexed by node id, and dummies are created during the run, so the table grows
    // to the current node count before the lookup.
    if (listed_.size() < store_.nodes.size()) listed_.resize(store_.nodes.size());
    // Several records can share one dummy, for example edges that end at the same port of the
    // parent node. The flag keeps it from entering the graph's node list twice.
    if (listed_[dummy.value]) return;
    listed_[dummy.value] = true;
    store_.graph(graph).layerless_nodes.push_back(dummy);
}

// True when the graph is nested in the node at whatever depth. The graph that holds the node
// itself does not count as inside it, so an edge ending at the parent node is treated as leaving
// the nested graph.
bool is_inside(const LGraphArena& store, LGraphId graph, LNodeId node) {
    LGraphId current = graph;
    for (std::size_t steps = 0; steps <= store.graphs.size(); ++steps) {
        const std::optional<LNodeId> parent = store.graph(current).parent_node;
        if (!parent) return false;
        if (*parent == node) return true;
        current = store.node_owning_graph(*parent);
    }
    fail("nested graphs form a cycle");
}

LEdgeId create_dummy_edge(LGraphArena& store, LEdgeId edge) {
    const LEdgeId dummy = store.create_edge();
    graph::PropertyMap& properties = store.edge(dummy).properties;
    properties.copy_from(store.edge(edge).properties);
    // postprocess reads junction points from the segments, so points copied from the crossing edge
    // would be taken for the segment's own.
    properties.unset(copt::JUNCTION_POINTS);
    return dummy;
}

LNodeId Preprocessor::ensure_self_loop_dummy(LGraphId nested, LPortId port, std::int32_t net_flow) {
    // Loops may share a port, and a port may be the source of one and the target of another. The
    // dummy made first serves them all, with the net flow of that first call.
    if (const std::optional<LNodeId> known = dummy_of(port)) return *known;
    const Direction direction = store_.graph(nested).properties.get(lopt::DIRECTION);
    const LNodeId dummy = lgraph_util::create_external_port_dummy(
        store_, port, PortConstraints::FREE, store_.port(port).side, net_flow, std::nullopt, std::nullopt,
        store_.port(port).size, direction, nested);
    // The link back to the compound node's port is what lets postprocess attach the finished edge
    // there again.
    store_.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lport(port));
    remember_dummy(port, dummy);
    list_dummy(nested, dummy);
    return dummy;
}

// Works from the innermost graphs outwards, with a stack of frames in place of recursion. Take an
// edge from a node two levels down to a node in the root: the deepest graph cuts the first piece
// and hands up a record, the middle graph adds a second piece to it, and the root connects the
// last piece to the target. The map then holds three OUTPUT segments at levels 2, 1 and 0.
std::vector<ExternalPort> Preprocessor::transform_hierarchy_edges(LGraphId graph, std::optional<LNodeId> parent) {
    // One frame per graph on the path down from `graph`: its node copy, the next node, and the
    // records its nested graphs handed up so far.
    struct Frame {
        LGraphId graph;
        std::optional<LNodeId> parent;
        std::vector<LNodeId> nodes;
        std::size_t next = 0;
        std::vector<ExternalPort> contained;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{graph, parent, store_.graph(graph).layerless_nodes, 0, {}});
    while (true) {
        Frame& frame = stack.back();
        while (frame.next < frame.nodes.size() && !store_.node(frame.nodes[frame.next]).nested_graph) ++frame.next;
        if (frame.next < frame.nodes.size()) {
            const LNodeId node = frame.nodes[frame.next];
            const LGraphId nested = *store_.node(node).nested_graph;
            if (stack.size() > store_.graphs.size()) fail("nested graphs form a cycle");
            // The push may move the frames in memory, so the reference taken above is not used
            // again; the loop starts over and takes a new one.
            stack.push_back(Frame{nested, node, store_.graph(nested).layerless_nodes, 0, {}});
            continue;
        }
        Frame done = std::move(stack.back());
        stack.pop_back();
        // By now the nested graphs below this one are finished, so the contained records are
        // complete. For the root there is no parent to cross, and the list returned is empty.
        std::vector<ExternalPort> exported = transform_graph(done.graph, done.parent, std::move(done.contained));
        if (stack.empty()) return exported;

        // Back in the graph holding the compound node whose nested graph is done.
        Frame& up = stack.back();
        // The counter moves on only here, after the nested graph is done, so until then it still
        // points at the compound node to come back to.
        const LNodeId node = up.nodes[up.next++];
        const LGraphId nested = *store_.node(node).nested_graph;
        for (ExternalPort& record : exported) up.contained.push_back(std::move(record));

        // Inside self loops.
        if (store_.node(node).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE)) {
            for (const LPortId port : std::vector<LPortId>(store_.node(node).ports)) {
                for (const LEdgeId edge : std::vector<LEdgeId>(store_.port(port).outgoing_edges)) {
                    // A loop without the inside flag is left to be routed around the node, and
                    // edges to other nodes are covered by transform_graph.
                    if (store_.edge_target_node(edge) != node ||
                        !store_.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO)) {
                        continue;
                    }
                    // The source dummy gets net flow -1 and the target dummy 1, because inside the
                    // nested graph the loop leaves the first and arrives at the second.
                    const LNodeId source = ensure_self_loop_dummy(nested, store_.edge_source_port(edge), -1);
                    const LNodeId target = ensure_self_loop_dummy(nested, store_.edge_target_port(edge), 1);
                    const LEdgeId segment =
                        connect(store_, edge, first_port(store_, source), first_port(store_, target));
                    // The loop lies wholly in the nested graph, so this one segment is its full
                    // route.
                    cross_hierarchy_map.put(edge, {segment, nested, PortType::OUTPUT});
                    // Must be set before the test that follows, which otherwise would skip the
                    // dummies for the node's remaining ports.
                    add_graph_property(store_, nested, GraphProperties::EXTERNAL_PORTS);
                }
            }
        }

        // Every port of a compound node whose nested graph has external ports gets its dummy.
        if (has_graph_property(store_, nested, GraphProperties::EXTERNAL_PORTS)) {
            const PortConstraints constraints = store_.node(node).properties.get(copt::PORT_CONSTRAINTS);
            const auto placement = store_.node(node).properties.get(copt::PORT_LABELS_PLACEMENT);
            for (const LPortId port : std::vector<LPortId>(store_.node(node).ports)) {
                LNodeId dummy;
                if (const std::optional<LNodeId> known = dummy_of(port)) {
                    dummy = *known;
                } else {
                    define_fixed_side(store_, port, constraints, layout_direction(store_, nested));
                    // Here the plain difference is enough: three outgoing edges and one incoming
                    // give 2. Ports with an edge cut at them from the inside already have a dummy,
                    // made with a count that tells inside from outside.
                    const std::int32_t net_flow = static_cast<std::int32_t>(store_.port(port).outgoing_edges.size()) -
                                                  static_cast<std::int32_t>(store_.port(port).incoming_edges.size());
                    dummy = lgraph_util::create_external_port_dummy(
                        store_, port, constraints, store_.port(port).side, net_flow, store_.node(node).size, KVector{0.0, 0.0},
                        store_.port(port).size, store_.graph(nested).properties.get(lopt::DIRECTION), nested);
                    store_.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lport(port));
                    remember_dummy(port, dummy);
                    list_dummy(nested, dummy);
                }
                const LPortId dummy_port = first_port(store_, dummy);
                for (const graph::LLabelId label : std::vector<graph::LLabelId>(store_.port(port).labels)) {
                    // The copy has no text and serves to reserve room at the border inside the
                    // nested graph. The original label stays on the compound node's port.
                    const graph::LLabelId copy = store_.create_label("");
                    const graph::LLabel& original = store_.label(label);
                    KVector size = original.size;
                    // With INSIDE placement the full size is reserved. With OUTSIDE the extent is
                    // 0, and in the remaining case just the part reaching into the node counts.
                    if (!placement.contains(copt::PortLabelPlacement::INSIDE)) {
                        const double extent = placement.contains(copt::PortLabelPlacement::OUTSIDE)
                                                  ? 0.0
                                                  : inner_extent(original, store_.port(port));
                        const PortSide side = store_.port(port).side;
                        // The reach is measured away from the border, so it replaces the width for
                        // EAST and WEST and the height for NORTH and SOUTH. Under FREE constraints
                        // the width is used whatever the side.
                        if (constraints == PortConstraints::FREE || side == PortSide::EAST || side == PortSide::WEST) {
                            size.x = extent;
                        } else {
                            size.y = extent;
                        }
                    }
                    store_.label(copy).size = size;
                    store_.port(dummy_port).labels.push_back(copy);
                }
            }
        }
    }
}

// Cuts the edges of one graph in two passes. The first carries on the records from nested graphs,
// the second starts pieces for edges of this graph's own nodes that leave the parent. The result
// holds the records that the graph around must continue.
std::vector<ExternalPort> Preprocessor::transform_graph(LGraphId graph, std::optional<LNodeId> parent,
                                                        std::vector<ExternalPort> contained) {
    std::vector<ExternalPort> result;
    const auto hand_up = [&](std::vector<ExternalPort>& created) {
        for (ExternalPort& record : created) {
            // The dummy is listed even when its record is not handed up: an edge that ends at the
            // parent node still needs its dummy here, but has nothing left to continue outside.
            list_dummy(graph, record.dummy_node);
            if (record.exported) result.push_back(std::move(record));
        }
    };

    // Which contained records carry each edge, in list order (for the sibling search).
    std::unordered_map<LEdgeId, std::vector<std::size_t>> carriers;
    for (std::size_t i = 0; i < contained.size(); ++i) {
        for (const LEdgeId edge : contained[i].carried_edges) {
            std::vector<std::size_t>& list = carriers[edge];
            // Indices come in rising order, so comparing with the last one is enough to keep a
            // record from being listed twice for an edge.
            if (list.empty() || list.back() != i) list.push_back(i);
        }
    }

    // Inner segments: continue the records handed up by the nested graphs.
    std::vector<ExternalPort> created;
    for (std::size_t i = 0; i < contained.size(); ++i) {
        // Starts empty for each contained record, so merging is confined to edges that come
        // through the same outer port in the same direction.
        std::optional<std::size_t> merge_index;
        const LPortId outer = contained[i].outer_port;
        const std::vector<LEdgeId> edges = contained[i].carried_edges;
        if (contained[i].port_type == PortType::OUTPUT) {
            for (const LEdgeId edge : edges) {
                const LGraphId target_graph = store_.node_owning_graph(store_.edge_target_node(edge));
                // The target is a node of this graph, so the edge ends here with a piece from the
                // compound node's port to the target port.
                if (target_graph == graph) {
                    const LEdgeId segment = connect(store_, edge, outer, store_.edge_target_port(edge));
                    // The target lies beyond the parent, or is the parent itself, so another piece
                    // runs to this graph's border.
                    cross_hierarchy_map.put(edge, {segment, graph, PortType::OUTPUT});
                } else if (parent && !is_inside(store_, target_graph, *parent)) {
                    introduce_hierarchical_edge_segment(graph, *parent, edge, outer, PortType::OUTPUT, created,
                                                        merge_index);
                } else {
                    // The target lies deeper, in another nested graph of this one. That graph
                    // handed up its own INPUT record for the same edge, and the two outer ports
                    // are joined. With the source inside one compound node and the target inside
                    // its neighbour, this is the piece between the two nodes.
                    std::optional<std::size_t> sibling;
                    if (const auto it = carriers.find(edge); it != carriers.end()) {
                        for (const std::size_t j : it->second) {
                            if (j != i) {
                                sibling = j;
                                break;
                            }
                        }
                    }
                    if (!sibling) fail("sibling external port not found");
                    const LEdgeId segment = connect(store_, edge, outer, contained[*sibling].outer_port);
                    // The piece in the topmost graph of the route counts as OUTPUT, which sorts it
                    // after the deeper OUTPUT pieces and before the INPUT ones.
                    cross_hierarchy_map.put(edge, {segment, graph, PortType::OUTPUT});
                }
            }
        } else {
            // Mirrors the OUTPUT case, except that an edge coming from a neighbouring nested graph
            // gets no piece here: the OUTPUT record of that edge already makes the joining
            // segment, and a second one would duplicate it.
            for (const LEdgeId edge : edges) {
                const LGraphId source_graph = store_.node_owning_graph(store_.edge_source_node(edge));
                if (source_graph == graph) {
                    const LEdgeId segment = connect(store_, edge, store_.edge_source_port(edge), outer);
                    cross_hierarchy_map.put(edge, {segment, graph, contained[i].port_type});
                } else if (parent && !is_inside(store_, source_graph, *parent)) {
                    introduce_hierarchical_edge_segment(graph, *parent, edge, outer, PortType::INPUT, created,
                                                        merge_index);
                }
            }
        }
    }
    hand_up(created);

    // Outer segments: edges of this graph's nodes that leave the parent node.
    if (parent) {
        // A list of its own is needed because the merge index counts positions in the list it is
        // passed with.
        std::vector<ExternalPort> outer_created;
        // The copy already holds the dummies listed by the first pass. The segments made there
        // have both ends in this graph, so the tests below pass over them.
        for (const LNodeId node : std::vector<LNodeId>(store_.graph(graph).layerless_nodes)) {
            for (const LPortId port : std::vector<LPortId>(store_.node(node).ports)) {
                std::optional<std::size_t> merge_index;
                for (const LEdgeId edge : std::vector<LEdgeId>(store_.port(port).outgoing_edges)) {
                    if (!is_inside(store_, store_.node_owning_graph(store_.edge_target_node(edge)), *parent)) {
                        introduce_hierarchical_edge_segment(graph, *parent, edge, store_.edge_source_port(edge),
                                                            PortType::OUTPUT, outer_created, merge_index);
                    }
                }
                // A merged record has one port type, so incoming edges of the port must not join
                // the record of its outgoing ones.
                merge_index.reset();
                for (const LEdgeId edge : std::vector<LEdgeId>(store_.port(port).incoming_edges)) {
                    if (!is_inside(store_, store_.node_owning_graph(store_.edge_source_node(edge)), *parent)) {
                        introduce_hierarchical_edge_segment(graph, *parent, edge, store_.edge_target_port(edge),
                                                            PortType::INPUT, outer_created, merge_index);
                    }
                }
            }
        }
        hand_up(outer_created);
    }
    return result;
}

// Makes the piece of one edge between a port in this graph and the graph's border, or joins the
// edge to an existing piece. The border end is a dummy standing for a port of the parent node: the
// edge's own end port if the edge ends at the parent, else a new port from which the graph around
// continues.
void Preprocessor::introduce_hierarchical_edge_segment(LGraphId graph, LNodeId parent, LEdgeId edge,
                                                       LPortId inner_port, PortType port_type,
                                                       std::vector<ExternalPort>& created,
                                                       std::optional<std::size_t>& merge_index) {
    const bool merge = store_.graph(graph).properties.get(lopt::MERGE_HIERARCHY_EDGES);
    const LPortId outer_end =
        port_type == PortType::INPUT ? store_.edge_source_port(edge) : store_.edge_target_port(edge);
    const bool parent_end = node_of_port(store_, outer_end) == parent;

    // Edges that end at the parent keep their own segment, as they are bound to a given port. The
    // others share the one from the earlier call with this index.
    if (merge_index && merge && !parent_end) {
        ExternalPort& record = created.at(*merge_index);
        record.carried_edges.push_back(edge);
        graph::PropertyMap& segment_options = store_.edge(record.segment_edge).properties;
        // The shared segment takes the widest thickness of the edges it carries: widths 1 and 3
        // give 3.
        const double thickness = core::duvaved::max_ignoring_nan(
            segment_options.get(copt::EDGE_THICKNESS), store_.edge(edge).properties.get(copt::EDGE_THICKNESS));
        segment_options.set(copt::EDGE_THICKNESS, thickness);
        // The same segment is entered for several edges, so postprocess reads it once for each
        // before detaching it.
        cross_hierarchy_map.put(edge, {record.segment_edge, graph, port_type});
        return;
    }

    const PortConstraints parent_constraints = store_.node(parent).properties.get(copt::PORT_CONSTRAINTS);
    const Direction direction = layout_direction(store_, graph);
    // This side applies to the generated port's dummy below. A dummy for an existing port takes
    // that port's side instead.
    const PortSide fixed_side = lgraph_util::is_side_fixed(parent_constraints)
                                    ? (port_type == PortType::INPUT ? PortSide::WEST : PortSide::EAST)
                                    : PortSide::UNDEFINED;

    LNodeId dummy;
    if (parent_end) {
        // Another edge may have reached this port before. Reusing its dummy keeps one dummy per
        // port, with a segment for each edge.
        if (const std::optional<LNodeId> known = dummy_of(outer_end)) {
            dummy = *known;
        } else {
            define_fixed_side(store_, outer_end, parent_constraints, direction);
            // Net flow: edges towards the parent node's interior count against it.
            const bool activate = store_.node(parent).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE);
            const auto lies_inside = [&](LNodeId other) {
                return store_.graph(store_.node_owning_graph(other)).parent_node == parent;
            };
            const auto is_self_loop = [&](LEdgeId e) {
                const graph::LEdge& record = store_.edge(e);
                // A loop needs both ends attached to nodes, so an edge missing either is not taken
                // for one.
                if (!record.source || !record.target) return false;
                const std::optional<LNodeId> a = store_.port(*record.source).node;
                const std::optional<LNodeId> b = store_.port(*record.target).node;
                return a && b && *a == *b;
            };
            std::int64_t away = 0;
            std::int64_t toward = 0;
            // The count is seen from outside the parent. Two outgoing edges, one to a node
            // directly inside and one to the outside, plus one incoming from outside give away 1
            // and toward 2, so the net flow is -1. An inside loop with both ends on this port adds
            // 1 to each and cancels out.
            for (const LEdgeId e : store_.port(outer_end).outgoing_edges) {
                if (is_self_loop(e)) {
                    const bool inside = activate && store_.edge(e).properties.get(copt::INSIDE_SELF_LOOPS_YO);
                    ++(inside ? toward : away);
                } else {
                    ++(lies_inside(store_.edge_target_node(e)) ? toward : away);
                }
            }
            for (const LEdgeId e : store_.port(outer_end).incoming_edges) {
                if (is_self_loop(e)) {
                    const bool inside = activate && store_.edge(e).properties.get(copt::INSIDE_SELF_LOOPS_YO);
                    ++(inside ? away : toward);
                } else {
                    ++(lies_inside(store_.edge_source_node(e)) ? away : toward);
                }
            }
            const graph::LPort& o = store_.port(outer_end);
            dummy = lgraph_util::create_external_port_dummy(
                store_, outer_end, parent_constraints, o.side, static_cast<std::int32_t>(away - toward),
                store_.node(parent).size, o.position, o.size, direction, graph);
            store_.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lport(outer_end));
            remember_dummy(outer_end, dummy);
        }
    } else {
        graph::PropertyMap source;
        const std::optional<double> spacing = store_.graph(graph).properties.try_get(copt::SPACING_EDGE_EDGE);
        // The generated port is set off by half the edge spacing, so a spacing of 10 gives 5; with
        // no spacing set it is 0.
        source.set(lopt::PORT_BORDER_OFFSET, spacing ? *spacing * 0.5 : 0.0);
        // An INPUT dummy gets net flow -1 because its segment leaves it towards the inside; an
        // OUTPUT dummy gets 1 because its segment arrives.
        dummy = lgraph_util::create_external_port_dummy(store_, &source, parent_constraints, fixed_side,
                                                        port_type == PortType::INPUT ? -1 : 1, store_.node(parent).size,
                                                        KVector{0.0, 0.0}, KVector{0.0, 0.0}, direction, graph);
        // The new port on the parent carries the edge across the border: it is the outer port of
        // the record, to which the next graph up connects its piece.
        const LPortId port = store_.create_port();
        store_.port_set_node(port, parent);
        // The port sits on a node of the surrounding graph, so the side follows that graph's
        // direction and not the nested one's. OUTPUT leaves on the forward side and INPUT enters
        // on the opposite one.
        const PortSide forward = lgraph_util::default_side(layout_direction(store_, store_.node_owning_graph(parent)));
        store_.port_set_side(port, port_type == PortType::OUTPUT ? forward : lgraph_util::opposite_side(forward));
        // Read back from the dummy, so the port and its dummy carry the same offset.
        const double offset = store_.node(dummy).properties.try_get(lopt::PORT_BORDER_OFFSET).value_or(0.0);
        store_.port(port).properties.set(lopt::PORT_BORDER_OFFSET, offset);
        store_.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lport(port));
        remember_dummy(port, dummy);
    }

    add_graph_property(store_, graph, GraphProperties::EXTERNAL_PORTS);
    graph::PropertyMap& graph_options = store_.graph(graph).properties;
    // Stricter constraints on the graph are reduced to FIXED_SIDE, and those that leave the side
    // open become FREE.
    graph_options.set(copt::PORT_CONSTRAINTS, lgraph_util::is_side_fixed(graph_options.get(copt::PORT_CONSTRAINTS))
                                                  ? PortConstraints::FIXED_SIDE
                                                  : PortConstraints::FREE);

    const LPortId dummy_port = first_port(store_, dummy);
    // Segments run in the direction of the edge, so an INPUT piece starts at the dummy and an
    // OUTPUT piece ends there. postprocess relies on this when it reads the route's ends from the
    // first source and the last target.
    const LEdgeId segment = port_type == PortType::INPUT ? connect(store_, edge, dummy_port, inner_port)
                                                         : connect(store_, edge, inner_port, dummy_port);
    const std::optional<ip::Origin> origin = store_.node(dummy).properties.try_get(ip::ORIGIN);
    const std::optional<LPortId> outer_port = origin ? origin->as_lport() : std::nullopt;
    if (!outer_port) fail("external port dummy origin not an LPort");
    cross_hierarchy_map.put(edge, {segment, graph, port_type});

    // The record is marked for handing up unless the edge ends at the parent, where the cut is
    // finished.
    created.push_back(ExternalPort{{edge}, segment, dummy, *outer_port, !parent_end, port_type});
    // Later edges of the same group may join this record if merging is on. One ending at the
    // parent leaves the index as it was.
    if (!parent_end) merge_index = created.size() - 1;
}

// Cuts the crossing edges, then makes the graphs ready for separate layout: labels move to
// segments, the crossing edges are detached, ports and dummies are linked, and the map is kept on
// the root for postprocess.
void preprocess(LGraphArena& store, LGraphId root) {
    Preprocessor preprocessor(store);
    preprocessor.transform_hierarchy_edges(root, std::nullopt);

    SegmentLevels levels(store, root);
    for (const auto& [edge, segments] : preprocessor.cross_hierarchy_map.entries()) {
        if (!store.edge(edge).labels.empty()) {
            const std::vector<CrossHierarchyEdge> ordered = sort_segments(levels, segments);
            // Centre labels go to the last OUTPUT piece, the one just before the first INPUT. For
            // OUTPUT, OUTPUT, INPUT, INPUT that is index 1. With no INPUT it is the last piece,
            // and with INPUT at the front it is index 0.
            std::size_t center = ordered.size() - 1;
            for (std::size_t i = 0; i < ordered.size(); ++i) {
                if (ordered[i].port_type == PortType::INPUT) {
                    center = i == 0 ? 0 : i - 1;
                    break;
                }
            }
            for (const graph::LLabelId label : std::vector<graph::LLabelId>(store.edge(edge).labels)) {
                std::size_t chosen = center;
                switch (store.label(label).properties.get(copt::EDGE_LABELS_PLACEMENT)) {
                    // The pieces are in route order, so the tail label belongs to the first and
                    // the head label to the last.
                    case copt::EdgeLabelPlacement::TAIL: chosen = 0; break;
                    case copt::EdgeLabelPlacement::HEAD: chosen = ordered.size() - 1; break;
                    case copt::EdgeLabelPlacement::CENTER: break;
                }
                const LEdgeId segment = ordered[chosen].edge;
                store.edge(segment).labels.push_back(label);
                const LGraphId owner = graph_of_port(store, store.edge_source_port(segment));
                // Both flags are set whatever the label's placement.
                add_graph_property(store, owner, GraphProperties::CENTER_LABELS);
                add_graph_property(store, owner, GraphProperties::END_LABELS);
                // A merged segment can receive labels from several edges, and this mark is how
                // postprocess gives each back to its own.
                store.label(label).properties.set(ip::ORIGINAL_LABEL_EDGE, edge);
            }
            store.edge(edge).labels.clear();
        }
        // The ends must stay attached until the cutting is over, since it reads them to find
        // source and target graphs. From here the segments stand in for the edge until postprocess
        // reattaches it.
        store.edge_set_source(edge, std::nullopt);
        store.edge_set_target(edge, std::nullopt);
    }

    // Runs after the cutting is complete, because that step reads the parents' original port
    // constraints, which are overwritten here.
    for (const auto& [port, dummy] : preprocessor.dummy_node_map) {
        store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lport(port));
        store.port(port).properties.set(ip::PORT_DUMMY, dummy);
        store.port(port).properties.set(ip::INSIDE_CONNECTIONS, true);
        // The port takes the side settled for its dummy, so that the inner and outer parts of a
        // route meet on the same border.
        store.port_set_side(port, store.node(dummy).properties.get(ip::EXT_PORT_SIDE));
        const LNodeId node = node_of_port(store, port);
        // Fixing the sides keeps the layout of the outer graph from moving a port away from the
        // side its dummy has inside.
        store.node(node).properties.set(copt::PORT_CONSTRAINTS, PortConstraints::FIXED_SIDE);
        add_graph_property(store, store.node_owning_graph(node), GraphProperties::NON_FREE_PORTS);
    }

    // The map is moved out, so this must come after the loop that reads its entries.
    store.graph(root).properties.set(ip::CROSS_HIERARCHY_MAP, std::move(preprocessor.cross_hierarchy_map));
}

}  // namespace morvik::alg_layered::compound
