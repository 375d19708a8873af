/*
 * Decides which of two ports of one node stands first and sorts a node's port list by that
 * decision. A comparison first looks for a remembered relation, then compares sides, then the
 * feeders of both ports, and falls back to their targets or their own model orders; a freshly
 * reached decision is recorded before it is returned. Because the records and their transitive
 * consequences answer later questions, the sequence of comparisons shapes the result. Sorting
 * either runs these comparisons one by one or, when fixed keys per port are shown to give the same
 * order, sorts by the keys and leaves the relation maps untouched.
 */
#include "alg_layered/p3order/model_order_port_comparator.hpp"

#include <algorithm>
#include <string>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/tim_sort.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using options_gen::OrderingStrategy;

// The loop reads the member, as the parameter has been moved from. `try_emplace` keeps the first
// position of a repeated node: for the list A, B, A the node A stays at 0.
PreviousLayer::PreviousLayer(std::vector<LNodeId> nodes) : nodes_(std::move(nodes)) {
    position_.reserve(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) position_.try_emplace(nodes_[i], static_cast<std::uint32_t>(i));
}

// A listed node counts as first against an unlisted one. The `<=` makes a node compared with
// itself first: with a at 3 and b at 1 the answer is false, with a equal to b it is true.
std::optional<bool> PreviousLayer::first_is(LNodeId a, LNodeId b) const {
    const auto ia = position_.find(a);
    const auto ib = position_.find(b);
    if (ia == position_.end() && ib == position_.end()) return std::nullopt;
    if (ib == position_.end()) return true;
    if (ia == position_.end()) return false;
    return ia->second <= ib->second;
}

std::optional<bool> PortListPositions::first_is(const graph::LGraphArena& store, LNodeId node, LPortId a, LPortId b) {
    // `added` is true only at the first question about this node, so its port list is walked once
    // and later questions reuse the stored positions. A change to the list after that would go
    // unnoticed here.
    auto [it, added] = positions_.try_emplace(node);
    if (added) {
        const std::vector<LPortId>& ports = store.node(node).ports;
        it->second.reserve(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i) it->second.try_emplace(ports[i], static_cast<std::uint32_t>(i));
    }
    const auto& positions = it->second;
    const auto ia = positions.find(a);
    const auto ib = positions.find(b);
    if (ia == positions.end() && ib == positions.end()) return std::nullopt;
    if (ib == positions.end()) return true;
    if (ia == positions.end()) return false;
    return ia->second <= ib->second;
}

// Callers compare these ids for equality, so two layers sharing an id count as the same layer.
std::int32_t layer_id(const graph::LGraphArena& store, LNodeId node) {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " has no layer");
    return store.layer(*layer).id;
}

LNodeId p1_source_port_node(const graph::LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    // The check must precede `front()`, which is undefined on an empty vector.
    if (p.incoming_edges.empty()) fail(debug_text(port) + " has no incoming edge");
    return node_of_port(store, store.edge_source_port(p.incoming_edges.front()));
}

ModelOrderPortComparator::ModelOrderPortComparator(const graph::LGraphArena& store, graph::LGraphId graph,
                                                   const PreviousLayer& previous_layer, OrderingStrategy strategy,
                                                   const ip::TargetNodeModelOrder* target_node_model_order,
                                                   bool port_model_order)
    : store_(store),
      graph_(graph),
      previous_layer_(previous_layer),
      target_node_model_order_(target_node_model_order),
      strategy_(strategy),
      port_model_order_(port_model_order),
      groups_(store.graph(graph).properties) {
    // Used as the group offset when target nodes are compared. Without the property the offset is
    // 0, so a group then shifts nothing.
    const std::int32_t* max = store.graph(graph).properties.find(ip::MAX_MODEL_ORDER_NODES);
    max_model_order_nodes_ = max ? *max : 0;
}

// Only `element` is valued; `other` merely helps decide whether the group offset applies. A pair
// therefore needs two calls with the arguments swapped.
std::int32_t ModelOrderPortComparator::value(const morvik::graph::PropertyMap& element,
                                             const morvik::graph::PropertyMap& other, std::int32_t offset) const {
    return calculate_model_order_or_group_model_order(groups_, element, other, offset);
}

// The sign lets callers pass the same factor they return. With f = -1, recording (p2, p1, f) marks
// p1 as the bigger one, which matches the answer -f = 1. A direction of 0 counts as positive.
void ModelOrderPortComparator::update_bigger_and_smaller(LPortId a, LPortId b, std::int32_t direction) {
    if (direction < 0) {
        relations_.update_bigger_and_smaller(b, a);
    } else {
        relations_.update_bigger_and_smaller(a, b);
    }
}

// Records nothing; the caller does, after applying its side factor. The offset is the port count
// of p1's node, which keeps groups apart while model orders stay below that count: with 4 ports,
// order 3 in group 0 gives 3 and order 0 in group 1 gives 4. Equal values also give 0, which sends
// the caller on to its next rule.
std::int32_t ModelOrderPortComparator::check_port_model_order(LPortId p1, LPortId p2) const {
    const morvik::graph::PropertyMap& a = store_.port(p1).properties;
    const morvik::graph::PropertyMap& b = store_.port(p2).properties;
    if (!a.find(ip::MODEL_ORDER) || !b.find(ip::MODEL_ORDER)) return 0;
    const auto offset = static_cast<std::int32_t>(store_.node(node_of_port(store_, p1)).ports.size());
    const std::int32_t v1 = value(a, b, offset);
    const std::int32_t v2 = value(b, a, offset);
    return v1 > v2 ? 1 : (v1 < v2 ? -1 : 0);
}

std::int32_t ModelOrderPortComparator::compare(LPortId p1, LPortId p2) {
    // A remembered relation, direct or transitive, wins over every rule below, even where the
    // rules alone would answer differently.
    if (const std::optional<std::int32_t> known = relations_.recorded(p1, p2)) return *known;
    const graph::LPort& port1 = store_.port(p1);
    const graph::LPort& port2 = store_.port(p2);

    // Sides in ordinal order: UNDEFINED, NORTH, EAST, SOUTH, WEST.
    if (port1.side != port2.side) {
        if (static_cast<int>(port1.side) > static_cast<int>(port2.side)) {
            update_bigger_and_smaller(p1, p2, 1);
            return 1;
        }
        update_bigger_and_smaller(p2, p1, 1);
        return -1;
    }

    // From here on both ports lie on the same side, so one variable speaks for both.
    const PortSide side = port1.side;
    const auto in1 = static_cast<std::int32_t>(port1.incoming_edges.size());
    const auto out1 = static_cast<std::int32_t>(port1.outgoing_edges.size());
    const auto in2 = static_cast<std::int32_t>(port2.incoming_edges.size());
    const auto out2 = static_cast<std::int32_t>(port2.outgoing_edges.size());
    const bool reversed_side = side == PortSide::SOUTH || side == PortSide::WEST;

    if (in1 > 0 && in2 > 0) {
        // Both ports are fed: the order of their feeders decides, counted clockwise, so NORTH, SOUTH
        // and WEST flip it.
        const std::int32_t f = (side == PortSide::EAST || side == PortSide::UNDEFINED) ? 1 : -1;
        // Here o is 1 on EAST, SOUTH, WEST and UNDEFINED, and -1 on NORTH. This differs from the o
        // computed further down for pairs that are not both fed, where SOUTH and WEST give -1.
        const std::int32_t o = reversed_side ? -f : f;
        const LPortId s1 = store_.edge_source_port(port1.incoming_edges.front());
        const LPortId s2 = store_.edge_source_port(port2.incoming_edges.front());
        const LNodeId n1 = node_of_port(store_, s1);
        const LNodeId n2 = node_of_port(store_, s2);
        // With one common feeder the layer order says nothing, so the feeder's port list decides.
        // On WEST f is -1: if s1 stands first, p1 is recorded as bigger and the answer is 1,
        // placing p1 after p2. A shared source port counts as s1 first.
        if (n1 == n2) {
            if (const std::optional<bool> first = port_positions_.first_is(store_, n1, s1, s2)) {
                if (*first) {
                    update_bigger_and_smaller(p2, p1, f);
                    return -f;
                }
                update_bigger_and_smaller(p1, p2, f);
                return f;
            }
        }
        const LNodeId own = node_of_port(store_, p1);
        // Feeders inside the node's own layer are ordered by that layer's current node list. The
        // type tests come first because `layer_id` aborts on a node without a layer; once it has
        // passed, the layer can be dereferenced below.
        if (store_.node(n1).node_type == graph::NodeType::LONG_EDGE &&
            store_.node(n2).node_type == graph::NodeType::LONG_EDGE && layer_id(store_, n1) == layer_id(store_, n2) &&
            layer_id(store_, n1) == layer_id(store_, own)) {
            // r is -1 on NORTH, EAST, SOUTH and WEST, and 1 only on UNDEFINED. On those four sides
            // the port whose feeder stands first in the layer therefore goes last, with the answer
            // -r = 1.
            const std::int32_t r = side == PortSide::EAST ? -f : f;
            const graph::Layer& layer = store_.layer(*store_.node(n1).layer);
            if (const std::optional<bool> first = first_in_list<LNodeId>(layer.nodes, n1, n2)) {
                if (*first) {
                    update_bigger_and_smaller(p2, p1, r);
                    return -r;
                }
                update_bigger_and_smaller(p1, p2, r);
                return r;
            }
        }
        // Decides as soon as one feeder is in the snapshot. Feeders at 0 and 2 give -f: -1 on
        // EAST, 1 on WEST. The rules below are reached only when neither feeder is listed.
        if (const std::optional<bool> first = previous_layer_.first_is(n1, n2)) {
            if (*first) {
                update_bigger_and_smaller(p2, p1, f);
                return -f;
            }
            update_bigger_and_smaller(p1, p2, f);
            return f;
        }
        if (port_model_order_) {
            const std::int32_t c = check_port_model_order(p1, p2);
            if (c > 0) {
                update_bigger_and_smaller(p1, p2, f);
                return f;
            }
            if (c < 0) {
                update_bigger_and_smaller(p2, p1, f);
                return -f;
            }
        }
        if (out1 > 0 && out2 > 0) return targets_rule(p1, p2, o);
        // These two answer -1 and 1 on every side while the recording follows f, as the order is
        // defined.
        if (out1 > 0) {
            update_bigger_and_smaller(p2, p1, f);
            return -1;
        }
        if (out2 > 0) {
            update_bigger_and_smaller(p1, p2, f);
            return 1;
        }
        return model_order_rule(p1, p2, f, o);
    }

    // At least one of the two ports has no incoming edge from here on, so feeders cannot be
    // compared and the factor depends on the side alone.
    const std::int32_t o = reversed_side ? -1 : 1;
    if (in1 > 0) {
        if (out1 > 0 && out2 > 0) return targets_rule(p1, p2, o);
        // p1 only receives and p2 only sends: the receiving port goes last, on every side. The
        // mirrored case below answers -1, so swapping the arguments gives the same order.
        if (out1 == 0 && out2 > 0) {
            update_bigger_and_smaller(p1, p2, 1);
            return 1;
        }
        return model_order_rule(p1, p2, 1, o);
    }
    if (out1 > 0 && out2 > 0) return targets_rule(p1, p2, o);
    if (out1 > 0 && out2 == 0 && in2 > 0) {
        update_bigger_and_smaller(p2, p1, 1);
        return -1;
    }
    // At least one of the two ports has no edges at all here, so only their own model orders are
    // left to compare.
    return model_order_rule(p1, p2, 1, o);
}

// Both ports must have an outgoing edge, which the callers check, since the first one is read
// without a test. A tie in the last step places p1 first, up to the sign of o, so the order of the
// arguments matters then.
std::int32_t ModelOrderPortComparator::targets_rule(LPortId p1, LPortId p2, std::int32_t o) {
    const graph::LPort& port1 = store_.port(p1);
    const graph::LPort& port2 = store_.port(p2);
    const LNodeId* t1 = port1.properties.find(ip::LONG_EDGE_TARGET_NODE);
    const LNodeId* t2 = port2.properties.find(ip::LONG_EDGE_TARGET_NODE);
    const auto decide = [&](bool p1_later) {
        if (p1_later) {
            update_bigger_and_smaller(p1, p2, o);
            return o;
        }
        update_bigger_and_smaller(p2, p1, o);
        return -o;
    };

    // Target nodes decide outright here, ties included, but only if both carry a model order;
    // otherwise the later rules take over.
    if (strategy_ == OrderingStrategy::PREFER_NODES && t1 && t2) {
        const morvik::graph::PropertyMap& n1 = store_.node(*t1).properties;
        const morvik::graph::PropertyMap& n2 = store_.node(*t2).properties;
        if (n1.find(ip::MODEL_ORDER) && n2.find(ip::MODEL_ORDER)) {
            return decide(value(n1, n2, max_model_order_nodes_) > value(n2, n1, max_model_order_nodes_));
        }
    }
    if (port_model_order_) {
        const std::int32_t c = check_port_model_order(p1, p2);
        if (c != 0) return decide(c > 0);
    }

    const LEdgeId e1 = port1.outgoing_edges.front();
    const LEdgeId e2 = port2.outgoing_edges.front();
    const morvik::graph::PropertyMap& edge1 = store_.edge(e1).properties;
    const morvik::graph::PropertyMap& edge2 = store_.edge(e2).properties;
    const auto degree = [](const graph::LPort& p) {
        return core::javacompat::wrap_add(static_cast<std::int32_t>(p.incoming_edges.size()),
                                          static_cast<std::int32_t>(p.outgoing_edges.size()));
    };
    // The presence test makes an edge without a model order count as 0, where `value` alone would
    // give -1. Only the first outgoing edge speaks for a port, and its port's degree serves as the
    // group offset.
    std::int32_t z1 = edge1.find(ip::MODEL_ORDER) ? value(edge1, edge2, degree(port1)) : 0;
    std::int32_t z2 = edge2.find(ip::MODEL_ORDER) ? value(edge2, edge1, degree(port2)) : 0;
    // A target's own order replaces the edge's value, separately for each port, and a target
    // without an entry keeps the edge's value. With one common target the replacement would make
    // both values equal, so the edges decide instead.
    if (target_node_model_order_ && !(t1 && t2 && *t1 == *t2)) {
        if (t1) {
            if (const std::optional<std::int32_t> v = target_node_model_order_->get(*t1)) z1 = *v;
        }
        if (t2) {
            if (const std::optional<std::int32_t> v = target_node_model_order_->get(*t2)) z2 = *v;
        }
    }
    return decide(z1 > z2);
}

// Each port's place when the comparator orders the ports by a strict total order that values read
// once per port give: no port model order, not PREFER_NODES, every port with outgoing edges and none
// incoming (so ports of one side always meet in the targets rule), no two ports with the same target
// node (then a port's value does not depend on the other port), under enforced group orders all
// first edges' groups listed or none, and no two ports of a side with the same value. The place is
// the side's ordinal, then the value, negated on SOUTH and WEST. None otherwise.
std::optional<std::vector<ModelOrderPortComparator::PlaceKey>> ModelOrderPortComparator::keys_deciding_alone(
    std::span<const LPortId> ports) const {
    // Both settings bring in rules that look at the pair, which one value per port cannot express.
    if (port_model_order_ || strategy_ == OrderingStrategy::PREFER_NODES) return std::nullopt;
    std::vector<PlaceKey> keys;
    keys.reserve(ports.size());
    std::vector<std::uint32_t> targets;
    std::size_t listed = 0;
    for (const LPortId p : ports) {
        const graph::LPort& port = store_.port(p);
        if (!port.incoming_edges.empty() || port.outgoing_edges.empty()) return std::nullopt;
        const morvik::graph::PropertyMap& edge = store_.edge(port.outgoing_edges.front()).properties;
        if (groups_.enforced() &&
            groups_.lists(edge.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID))) {
            ++listed;
        }
        // With all groups listed or none, the other edge changes nothing: the edge itself serves.
        const std::int32_t degree = core::javacompat::wrap_add(static_cast<std::int32_t>(port.incoming_edges.size()),
                                                                static_cast<std::int32_t>(port.outgoing_edges.size()));
        std::int32_t z = edge.find(ip::MODEL_ORDER) ? value(edge, edge, degree) : 0;
        if (const LNodeId* t = port.properties.find(ip::LONG_EDGE_TARGET_NODE)) {
            // Collected even without a target order, so that a repeated target is refused in
            // either case.
            targets.push_back(t->value);
            if (target_node_model_order_) {
                if (const std::optional<std::int32_t> v = target_node_model_order_->get(*t)) z = *v;
            }
        }
        const bool reversed_side = port.side == PortSide::SOUTH || port.side == PortSide::WEST;
        // The value is widened before it is negated, so the smallest 32-bit value does not
        // overflow. On SOUTH the values 2 and 5 become -2 and -5, which puts 5 first, as the
        // targets rule does there with o = -1.
        keys.push_back(PlaceKey{static_cast<std::int32_t>(port.side), reversed_side ? -std::int64_t{z} : z});
    }
    // In a mixed list, an unlisted edge's value would gain the group offset against a listed
    // partner but not against another unlisted one, so no single value would fit.
    if (listed != 0 && listed != ports.size()) return std::nullopt;
    // Duplicate checks only: these sorted copies never reach a result.
    std::sort(targets.begin(), targets.end());
    if (std::adjacent_find(targets.begin(), targets.end()) != targets.end()) return std::nullopt;
    std::vector<PlaceKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // Equal keys are refused because the targets rule then favours whichever port is passed first.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
    return keys;
}

void ModelOrderPortComparator::sort_ports(std::vector<LPortId>& ports) {
    // Lists of fewer than two ports skip the key building and take the plain path.
    const std::optional<std::vector<PlaceKey>> keys = ports.size() < 2 ? std::nullopt : keys_deciding_alone(ports);
    if (!keys) {
        core::javacompat::tim_sort(ports, [&](LPortId a, LPortId b) { return compare(a, b); });
        return;
    }
    // Ports of different sides are decided by the sides' ordinals, ports of one side by the targets
    // rule on their values: the later place is always recorded as bigger, and the transitive closure
    // keeps that order. A recorded relation answers a pair as the rules would, so the comparisons need
    // neither the relations nor the recording, and nothing else of the comparator is read afterwards.
    std::vector<std::uint32_t> places(ports.size());
    for (std::uint32_t i = 0; i < places.size(); ++i) places[i] = i;
    const std::vector<PlaceKey>& key = *keys;
    // The keys are distinct, so no answer for ties is needed. Sorting indices keeps each key tied
    // to its port: places 2, 0, 1 yield the third, first and second port.
    core::javacompat::tim_sort(places, [&](std::uint32_t a, std::uint32_t b) { return key[a] > key[b] ? 1 : -1; });
    std::vector<LPortId> sorted;
    sorted.reserve(ports.size());
    for (const std::uint32_t place : places) sorted.push_back(ports[place]);
    ports = std::move(sorted);
}

// With both model orders present, a strictly greater value puts p1 later when o is 1, and a tie
// puts it first. If either order is missing, the answer is -f whatever the values: -1 for f = 1,
// but 1 for two fed ports on WEST.
std::int32_t ModelOrderPortComparator::model_order_rule(LPortId p1, LPortId p2, std::int32_t f, std::int32_t o) {
    const morvik::graph::PropertyMap& a = store_.port(p1).properties;
    const morvik::graph::PropertyMap& b = store_.port(p2).properties;
    if (a.find(ip::MODEL_ORDER) && b.find(ip::MODEL_ORDER)) {
        const auto offset = static_cast<std::int32_t>(store_.node(node_of_port(store_, p1)).ports.size());
        if (value(a, b, offset) > value(b, a, offset)) {
            update_bigger_and_smaller(p1, p2, o);
            return o;
        }
        update_bigger_and_smaller(p2, p1, o);
        return -o;
    }
    update_bigger_and_smaller(p2, p1, f);
    return -f;
}

}  // namespace morvik::alg_layered::p3order
