// Hands the edges of the NORTH and SOUTH ports of normal nodes with fixed port sides to small dummy
// nodes in the node's own layer: the north dummies stand above the node, the south dummies below it,
// and each takes its port's incoming edges on a WEST port and its outgoing edges on an EAST port.
// The node and its dummies form one in-layer layout unit. The postprocessor gives the edges back.
//
// Costs stay linear: a port's d edges move in one pass over its list, and every layer gets its new
// node list in one rebuild instead of one middle insertion per dummy.
#include <algorithm>
#include <expected>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/north_south_port_preprocessor.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::north_south_port_preprocessor {

namespace ip = internal_properties;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

namespace {

int side_ordinal(PortSide side) { return static_cast<int>(morvik::graph::ordinal(side)); }

LNodeId owner(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail(debug_text(port) + " belongs to no node");
    return *node;
}

// The ORIGIN set here is the way back: the postprocessor reads it from the dummy port to learn
// which real port gets the edges. The new port is given no edges here; callers move them over or,
// for a same-side self-loop, leave it empty.
LPortId new_dummy_port(LGraphArena& store, LNodeId dummy, PortSide side, LPortId origin) {
    const LPortId port = store.create_port();
    store.port_set_node(port, dummy);
    store.port_set_side(port, side);
    store.port(port).properties.set(ip::ORIGIN, ip::Origin::lport(origin));
    return port;
}

// The same as setting the target (source) of every edge of `from` to `to` one by one, in list order,
// at the cost of one pass.
void move_incoming(LGraphArena& store, LPortId from, LPortId to) {
    // Taking the whole list out first lets the loop change edge ends without touching a list it is
    // iterating. The clear() makes the source port's list certainly empty, which a moved-from
    // vector does not promise.
    std::vector<LEdgeId> edges = std::move(store.port(from).incoming_edges);
    store.port(from).incoming_edges.clear();
    for (LEdgeId e : edges) {
        // An edge's target field and the port's incoming list must agree. Going on after a
        // mismatch would pull the edge away from a port that still lists it.
        if (store.edge(e).target != from) fail(debug_text(e) + " is listed at a port that is not its target");
        store.edge(e).target = to;
    }
    auto& target_list = store.port(to).incoming_edges;
    target_list.insert(target_list.end(), edges.begin(), edges.end());
}

// Mirror of move_incoming for the source end; appending keeps the edges in the order the port had
// them.
void move_outgoing(LGraphArena& store, LPortId from, LPortId to) {
    std::vector<LEdgeId> edges = std::move(store.port(from).outgoing_edges);
    store.port(from).outgoing_edges.clear();
    for (LEdgeId e : edges) {
        if (store.edge(e).source != from) fail(debug_text(e) + " is listed at a port that is not its source");
        store.edge(e).source = to;
    }
    auto& source_list = store.port(to).outgoing_edges;
    source_list.insert(source_list.end(), edges.begin(), edges.end());
}

// Only the graph is given here. The dummy joins a layer later, when process puts it into the
// rebuilt list and sets its layer field.
LNodeId new_dummy(LGraphArena& store, graph::LGraphId graph_id) {
    const LNodeId dummy = store.create_node(graph_id);
    store.node(dummy).node_type = NodeType::NORTH_SOUTH_PORT;
    store.node(dummy).properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    return dummy;
}

// When this holds for the replaced port, process adds no successor constraint between dummy and
// node, so the dummy is not bound to its side of the node.
bool may_switch_sides(const LGraphArena& store, LPortId port) {
    return store.port(port).properties.get(options_gen::ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES);
}

// Removes the edges of `gone` from every listed port's outgoing (incoming) list in one pass per port.
void unlist(LGraphArena& store, const std::vector<LPortId>& ports, const std::unordered_set<std::uint32_t>& gone,
            bool outgoing) {
    // A port appears in `ports` once per self-loop it carries, but one pass drops all edges in
    // `gone`, so repeats are skipped. Two loops leaving one port list it twice and scan it once.
    std::unordered_set<std::uint32_t> done;
    for (LPortId port : ports) {
        if (!done.insert(port.value).second) continue;
        auto& list = outgoing ? store.port(port).outgoing_edges : store.port(port).incoming_edges;
        std::erase_if(list, [&](LEdgeId e) { return gone.contains(e.value); });
    }
}

}  // namespace

// Looks at the first port only. WEST ports are created before EAST ones, so for a same-side
// self-loop this yields the target port, and for a port with edges both ways either dummy port
// would give the same answer. A dummy without ports, or whose origin is not an LPort, gives the
// error.
std::expected<LPortId, std::string> replaced_port(const LGraphArena& store, LNodeId dummy) {
    const std::vector<LPortId>& ports = store.node(dummy).ports;
    const std::optional<ip::Origin> origin =
        ports.empty() ? std::nullopt : store.port(ports.front()).properties.try_get(ip::ORIGIN);
    if (origin) {
        if (const std::optional<LPortId> port = origin->as_lport()) return *port;
    }
    return std::unexpected("north/south port dummy port without LPort origin: " +
                           (origin ? ip::debug_text(*origin) : std::string("none")));
}

// Orders NORTH and SOUTH ports by the kind of edges they carry, using the ports' id fields as sort
// keys and overwriting what was there. It must run before edges move to dummies, since it judges
// ports by their current edge lists.
void sort_port_list(LGraphArena& store, LNodeId node) {
    std::vector<LPortId> ports = store.node(node).ports;
    const auto n = static_cast<std::int32_t>(ports.size());
    // Each kind gets its own range of n ids, and no kind can have more than n ports, so the ranges
    // cannot overlap. With n = 3 they start at 0, 3 and 6.
    std::int32_t incoming_only = 0, both = n, outgoing_only = 2 * n;
    for (LPortId port : ports) {
        graph::LPort& p = store.port(port);
        switch (p.side) {
            case PortSide::NORTH:
            case PortSide::SOUTH:
                // Testing the outgoing list first means a port without any edges counts as
                // incoming-only.
                if (p.outgoing_edges.empty()) {
                    p.id = incoming_only++;
                } else if (p.incoming_edges.empty()) {
                    p.id = outgoing_only++;
                } else {
                    p.id = both++;
                }
                break;
            case PortSide::EAST:
            // Equal keys make these ports tie, and the stable sort then keeps their existing order
            // within the side.
            case PortSide::WEST: p.id = -1; break;
            case PortSide::UNDEFINED: break;
        }
    }
    // North ports ascend by id and the other sides descend. Take three ports on one side: A
    // incoming-only (0), B outgoing-only (6), C both (3). On NORTH the order becomes A, C, B; on
    // SOUTH it becomes B, C, A, which process turns round again before it makes the dummies.
    core::javacompat::stable_sort(std::span<LPortId>(ports), [&](LPortId a, LPortId b) {
        const graph::LPort& pa = store.port(a);
        const graph::LPort& pb = store.port(b);
        if (pa.side != pb.side) return side_ordinal(pa.side) < side_ordinal(pb.side);
        return pa.side == PortSide::NORTH ? pa.id < pb.id : pa.id > pb.id;
    });
    store.node(node).ports = std::move(ports);
}

// Ports without incoming edges come first in reversed order, then those with incoming edges in
// their given order. For a, b, c, d where b and d have incoming edges, the result is c, a, b, d.
std::vector<LPortId> model_order_north_south_input_reversing(const LGraphArena& store,
                                                             const std::vector<LPortId>& ports) {
    std::vector<LPortId> without_input;
    std::vector<LPortId> with_input;
    for (LPortId port : ports) {
        (store.port(port).incoming_edges.empty() ? without_input : with_input).push_back(port);
    }
    std::vector<LPortId> result(without_input.rbegin(), without_input.rend());
    result.insert(result.end(), with_input.begin(), with_input.end());
    return result;
}

// Makes one dummy for a port's ordinary edges. Callers pass the same port twice when it has edges
// both ways, and the dummy then gets a WEST and an EAST port with the same origin, which the
// postprocessor recognises as a place for junction points. ORIGIN is the owning node rather than
// an edge, which keeps the dummy out of the postprocessor's self-loop branch.
LNodeId create_dummy_node(LGraphArena& store, graph::LGraphId graph_id, std::optional<LPortId> in_port,
                          std::optional<LPortId> out_port, std::vector<LNodeId>& dummies) {
    const LNodeId dummy = new_dummy(store, graph_id);
    std::int32_t created = 0;
    if (in_port) {
        const LPortId west = new_dummy_port(store, dummy, PortSide::WEST, *in_port);
        store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lnode(owner(store, *in_port)));
        move_incoming(store, *in_port, west);
        store.port(*in_port).properties.set(ip::PORT_DUMMY, dummy);
        ++created;
    }
    if (out_port) {
        const LPortId east = new_dummy_port(store, dummy, PortSide::EAST, *out_port);
        store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::lnode(owner(store, *out_port)));
        move_outgoing(store, *out_port, east);
        store.port(*out_port).properties.set(ip::PORT_DUMMY, dummy);
        ++created;
    }
    // The hint equals the number of ports made: 1 for a port with edges one way, 2 for both ways.
    store.node(dummy).properties.set(ip::CROSSING_HINT, created);
    dummies.push_back(dummy);
    return dummy;
}

// Works in a fixed order: collect self-loops, unlist them, build their dummies, then sort the
// remaining ports by what edges they still have. Only dummies from that last step become
// barycenter associates; self-loop dummies do not.
void create_dummy_nodes(LGraphArena& store, graph::LGraphId graph_id, const std::vector<LPortId>& ports,
                        std::vector<LNodeId>& dummies, std::vector<LNodeId>* opposite_dummies,
                        std::vector<LNodeId>& barycenter_associates) {
    std::vector<LEdgeId> same_side;
    std::vector<LEdgeId> north_to_south;
    for (LPortId port : ports) {
        for (LEdgeId edge : store.port(port).outgoing_edges) {
            const std::optional<LPortId> target = store.edge(edge).target;
            if (!target) fail(debug_text(edge) + " has no target port");
            // Edges to other nodes stay listed and are handled as ordinary edges at the end. So
            // are self-loops that match neither case below, such as one from SOUTH to NORTH.
            if (owner(store, *target) != owner(store, port)) continue;
            const PortSide side = store.port(port).side;
            const PortSide target_side = store.port(*target).side;
            if (target_side == side) {
                same_side.push_back(edge);
            } else if (side == PortSide::NORTH && target_side == PortSide::SOUTH) {
                north_to_south.push_back(edge);
            }
        }
    }
    // Only a NORTH source port can fill north_to_south, so the call for southern ports, which
    // passes null, must find it empty. This check also guards the dereference of opposite_dummies
    // further down.
    if (!north_to_south.empty() && !opposite_dummies) {
        fail("north-south self-loop encountered while processing southern ports");
    }

    // The self-loops leave their ports' lists together: one pass per port, not one per edge.
    std::unordered_set<std::uint32_t> loops;
    std::vector<LPortId> sources, targets;
    for (const auto* list : {&north_to_south, &same_side}) {
        for (LEdgeId edge : *list) {
            loops.insert(edge.value);
            sources.push_back(*store.edge(edge).source);
            targets.push_back(*store.edge(edge).target);
        }
    }
    // Only the ports' lists change here. The edges keep their source and target fields, which the
    // two loops below still read.
    unlist(store, sources, loops, true);
    unlist(store, targets, loops, false);

    std::vector<LNodeId> heads;
    // A loop from north to south is split over two dummies, and the edge then runs between their
    // EAST ports. Afterwards the postprocessor moves each end back, adding the upper bend at the
    // front of the edge's bend list and the lower bend at its end.
    for (LEdgeId edge : north_to_south) {
        const LPortId source = *store.edge(edge).source;
        const LPortId target = *store.edge(edge).target;
        const LNodeId above = new_dummy(store, graph_id);
        store.node(above).properties.set(ip::ORIGIN, ip::Origin::lnode(owner(store, source)));
        const LPortId above_port = new_dummy_port(store, above, PortSide::EAST, source);
        store.port(source).properties.set(ip::PORT_DUMMY, above);
        const LNodeId below = new_dummy(store, graph_id);
        store.node(below).properties.set(ip::ORIGIN, ip::Origin::lnode(owner(store, target)));
        const LPortId below_port = new_dummy_port(store, below, PortSide::EAST, target);
        store.port(target).properties.set(ip::PORT_DUMMY, below);
        store.edge(edge).source = above_port;
        store.port(above_port).outgoing_edges.push_back(edge);
        store.edge(edge).target = below_port;
        store.port(below_port).incoming_edges.push_back(edge);
        store.node(above).properties.set(ip::CROSSING_HINT, 1);
        store.node(below).properties.set(ip::CROSSING_HINT, 1);
        heads.push_back(above);
        // process passes its `south` list here, so these lower dummies are already in it when the
        // southern ports are handled and end up nearest below the node. For loops e1 then e2, the
        // layer reads from the top: above1, above2, node, below1, below2.
        opposite_dummies->push_back(below);
    }
    // Each one goes to the front: the last one made leads.
    dummies.insert(dummies.begin(), heads.rbegin(), heads.rend());

    for (LEdgeId edge : same_side) {
        const LPortId source = *store.edge(edge).source;
        const LPortId target = *store.edge(edge).target;
        const LNodeId loop = new_dummy(store, graph_id);
        // With an edge as ORIGIN, the postprocessor takes its self-loop branch (unless routing is
        // SPLINES) and finds the edge through this property, as no port lists it any more.
        store.node(loop).properties.set(ip::ORIGIN, ip::Origin::ledge(edge));
        // Target on WEST, source on EAST: restore_self_loop relies on exactly this pairing to
        // reattach the edge the right way round.
        new_dummy_port(store, loop, PortSide::WEST, target);
        new_dummy_port(store, loop, PortSide::EAST, source);
        // PORT_DUMMY holds a single node, so a later dummy for the same port replaces this one,
        // for example when the port also has ordinary edges.
        store.port(target).properties.set(ip::PORT_DUMMY, loop);
        store.port(source).properties.set(ip::PORT_DUMMY, loop);
        // The edge is fully detached until postprocessing; both ends were copied into locals above
        // because they are lost here.
        store.edge(edge).source = std::nullopt;
        store.edge(edge).target = std::nullopt;
        store.node(loop).properties.set(ip::CROSSING_HINT, 2);
        dummies.push_back(loop);
    }

    // This has to come after the self-loops are unlisted. A port whose only edges were such loops
    // now has empty lists, falls into none of the three groups and gets no further dummy.
    std::vector<LPortId> inputs, outputs, both;
    for (LPortId port : ports) {
        const bool in = !store.port(port).incoming_edges.empty();
        const bool out = !store.port(port).outgoing_edges.empty();
        if (in && out) {
            both.push_back(port);
        } else if (in) {
            inputs.push_back(port);
        } else if (out) {
            outputs.push_back(port);
        }
    }
    // Creation order decides distance from the node: inputs nearest, then outputs, then ports with
    // both. For north ports p1 (out), p2 (in), p3 (both) the dummies are made as p2, p1, p3, so
    // the layer reads p3, p1, p2, node from the top.
    for (LPortId port : inputs) {
        barycenter_associates.push_back(create_dummy_node(store, graph_id, port, std::nullopt, dummies));
    }
    for (LPortId port : outputs) {
        barycenter_associates.push_back(create_dummy_node(store, graph_id, std::nullopt, port, dummies));
    }
    for (LPortId port : both) {
        barycenter_associates.push_back(create_dummy_node(store, graph_id, port, port, dummies));
    }
}

// Rebuilds each layer from a snapshot of its nodes, so new dummies are never visited themselves.
// On a bad dummy origin it still stores a complete list for the current layer before returning the
// error; earlier layers stay rebuilt and later ones are untouched.
StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    for (graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        // The layer's new list: each processed node with its north dummies above it (the first made
        // directly above) and its south dummies below it, in the order they were made.
        std::vector<LNodeId> rebuilt;
        rebuilt.reserve(nodes.size());
        std::vector<LNodeId> placed;
        std::optional<std::string> failure;
        std::size_t next = 0;
        for (; next < nodes.size(); ++next) {
            const LNodeId node = nodes[next];
            const PortConstraints constraints = store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS);
            // Nodes whose type is not NORMAL and nodes without fixed port sides pass through
            // unchanged.
            if (store.node(node).node_type != NodeType::NORMAL || constraints == PortConstraints::UNDEFINED ||
                constraints == PortConstraints::FREE) {
                rebuilt.push_back(node);
                continue;
            }
            const graph::LGraphId owning = store.node_owning_graph(node);
            const options_gen::OrderingStrategy strategy =
                store.graph(owning).properties.get(options_gen::CONSIDER_MODEL_ORDER_STRATEGY);
            const bool model_order = strategy != options_gen::OrderingStrategy::NONE;
            // Reordering is limited to FIXED_SIDE, as stricter constraints already settle the port
            // order. With a model order strategy the ports are arranged by
            // model_order_north_south_input_reversing instead.
            if (!model_order && constraints == PortConstraints::FIXED_SIDE) sort_port_list(store, node);
            // The node names itself as the unit, and its dummies get the same value below, so all
            // of them share one key.
            store.node(node).properties.set(ip::IN_LAYER_LAYOUT_UNIT, node);

            std::vector<LNodeId> north, south, associates;
            std::vector<LPortId> ports = store.node_ports_on_side(node, PortSide::NORTH);
            if (model_order) ports = model_order_north_south_input_reversing(store, ports);
            create_dummy_nodes(store, graph_id, ports, north, &south, associates);
            // Counts the north dummies to be placed, including one that fails. If the second of
            // three fails, `checked` ends at 2: two dummies enter the layer and the third does
            // not.
            std::size_t checked = 0;
            for (; checked < north.size(); ++checked) {
                const LNodeId dummy = north[checked];
                store.node(dummy).properties.set(ip::IN_LAYER_LAYOUT_UNIT, node);
                const auto replaced = replaced_port(store, dummy);
                if (!replaced) {
                    failure = replaced.error();
                    ++checked;  // the failing dummy was placed already
                    break;
                }
                if (!may_switch_sides(store, *replaced)) {
                    auto successors = store.node(dummy).properties.try_get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS).value_or(ip::LNodeIds{});
                    // The constraint sits on the upper element: a north dummy names the node as
                    // its successor, while for the south side the node names its dummies.
                    successors.push_back(node);
                    store.node(dummy).properties.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS, std::move(successors));
                }
            }
            // Reversing puts north[0] last, directly above the node, which is pushed right after.
            rebuilt.insert(rebuilt.end(), std::make_reverse_iterator(north.begin() + static_cast<std::ptrdiff_t>(checked)),
                           north.rend());
            placed.insert(placed.end(), north.begin(), north.begin() + static_cast<std::ptrdiff_t>(checked));
            rebuilt.push_back(node);
            if (failure) break;

            ports = store.node_ports_on_side(node, PortSide::SOUTH);
            // Undoes the descending order sort_port_list gives southern ports, so incoming-only
            // ports lead here too. It must precede the model order step, which builds on the order
            // it receives.
            std::reverse(ports.begin(), ports.end());
            if (model_order) ports = model_order_north_south_input_reversing(store, ports);
            create_dummy_nodes(store, graph_id, ports, south, nullptr, associates);
            // The node's existing successors are read once, extended in memory and written back
            // once after the loop. It stays unset when no dummy needs a constraint, and then the
            // node's property is not touched.
            std::optional<ip::LNodeIds> node_successors;
            for (const LNodeId dummy : south) {
                // Unlike on the north side, each dummy is placed before it is checked, so a
                // failing one is already in the list without extra counting.
                rebuilt.push_back(dummy);
                placed.push_back(dummy);
                store.node(dummy).properties.set(ip::IN_LAYER_LAYOUT_UNIT, node);
                const auto replaced = replaced_port(store, dummy);
                if (!replaced) {
                    failure = replaced.error();
                    break;
                }
                if (!may_switch_sides(store, *replaced)) {
                    if (!node_successors) {
                        node_successors = store.node(node).properties.try_get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS).value_or(ip::LNodeIds{});
                    }
                    node_successors->push_back(dummy);
                }
            }
            // Stands before the failure check so that constraints gathered for dummies already
            // placed are kept.
            if (node_successors) store.node(node).properties.set(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS, std::move(*node_successors));
            if (failure) break;
            if (!associates.empty()) store.node(node).properties.set(ip::BARYCENTER_ASSOCIATES, std::move(associates));
        }
        // The failing node was already pushed, but the break skipped the loop's increment. With
        // five nodes and a failure at index 2, next becomes 3 and nodes 3 and 4 are copied over
        // unchanged. Without a failure next equals the size and nothing is appended.
        if (failure) ++next;
        rebuilt.insert(rebuilt.end(), nodes.begin() + static_cast<std::ptrdiff_t>(std::min(next, nodes.size())), nodes.end());
        store.layer(layer).nodes = std::move(rebuilt);
        // Keeps each dummy's layer field in step with the list just stored; the postprocessor
        // clears the field again when it removes the dummy.
        for (const LNodeId dummy : placed) store.node(dummy).layer = layer;
        if (failure) return std::unexpected(*failure);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::north_south_port_preprocessor
