#include "alg_layered/p3order/model_order_node_comparator.hpp"

#include <limits>
#include <unordered_set>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using options_gen::LongEdgeOrderingStrategy;
using options_gen::OrderingStrategy;

LPortId first_incoming_source_port(const graph::LGraphArena& store, LNodeId node) {
    for (const LPortId port : store.node(node).ports) {
        const graph::LPort& p = store.port(port);
        if (!p.incoming_edges.empty()) return store.edge_source_port(p.incoming_edges.front());
    }
    fail(debug_text(node) + " has no incoming edge");
}

LPortId first_outgoing_target_port(const graph::LGraphArena& store, LNodeId node) {
    for (const LPortId port : store.node(node).ports) {
        const graph::LPort& p = store.port(port);
        if (!p.outgoing_edges.empty()) return store.edge_target_port(p.outgoing_edges.front());
    }
    fail(debug_text(node) + " has no outgoing edge");
}

std::optional<LPortId> first_previous_layer_source_port(const graph::LGraphArena& store, LNodeId node) {
    const std::int32_t previous = core::javacompat::wrap_sub(layer_id(store, node), 1);
    for (const LPortId port : store.node(node).ports) {
        const graph::LPort& p = store.port(port);
        if (p.incoming_edges.empty()) continue;
        const LPortId source = store.edge_source_port(p.incoming_edges.front());
        const std::optional<graph::LayerId> layer = store.node(node_of_port(store, source)).layer;
        if (layer && store.layer(*layer).id == previous) return source;
    }
    return std::nullopt;
}

std::int32_t model_order_from_connected_edges(const graph::LGraphArena& store, LongEdgeOrderingStrategy strategy,
                                              LNodeId node) {
    for (const LPortId port : store.node(node).ports) {
        const graph::LPort& p = store.port(port);
        if (p.incoming_edges.empty()) continue;
        const std::int32_t* order = store.edge(p.incoming_edges.front()).properties.find(ip::MODEL_ORDER);
        return order ? *order : 0;
    }
    switch (strategy) {
        case LongEdgeOrderingStrategy::DUMMY_NODE_OVER: return std::numeric_limits<std::int32_t>::max();
        case LongEdgeOrderingStrategy::DUMMY_NODE_UNDER: return std::numeric_limits<std::int32_t>::min();
        case LongEdgeOrderingStrategy::EQUAL: return 0;
    }
    return 0;
}

namespace {

// What a comparison still has to do once the comparison it handed on (through the rule for helper
// dummies) has answered.
struct Frame {
    LNodeId a, b;
    bool has_a = false, has_b = false;
    bool both_absent = false;  // neither node has a source port in the previous layer
};

// The rule for helper dummies either answers or hands the decision on to another comparison.
struct HelperAnswer {
    std::int32_t value = 0;
    std::optional<std::pair<LNodeId, LNodeId>> hand_on;
};

class Comparison {
public:
    explicit Comparison(ModelOrderNodeComparator& c) : c_(c), store_(c.store) {}

    std::int32_t run(LNodeId a, LNodeId b) {
        // The rule for helper dummies may compare other pairs, each of which may hand on again; the
        // pending comparisons wait on an explicit stack. Nothing is recorded while handing on, so a
        // pair met again would hand on again without end: its comparison answers 0 instead.
        std::vector<Frame> frames;
        std::int32_t result = 0;
        for (;;) {
            Frame frame;
            std::optional<std::pair<LNodeId, LNodeId>> next;
            if (const std::optional<std::int32_t> answer = head(a, b, frame, next)) {
                result = *answer;
                break;
            }
            frames.push_back(frame);
            if (under_way(frames, next->first, next->second)) {
                result = 0;
                break;
            }
            a = next->first;
            b = next->second;
        }
        while (!frames.empty()) {
            result = after_helper(frames.back(), result);
            frames.pop_back();
        }
        return result;
    }

private:
    static std::uint64_t key(LNodeId x, LNodeId y) { return (std::uint64_t{x.value} << 32) | y.value; }

    // Whether the comparison of (x, y) is one of the pending ones; short stacks are searched, long
    // ones (only chains of in-layer dummies build them) are indexed.
    bool under_way(const std::vector<Frame>& frames, LNodeId x, LNodeId y) {
        constexpr std::size_t SEARCHED = 16;
        const std::uint64_t wanted = key(x, y);
        if (frames.size() <= SEARCHED) {
            for (const Frame& f : frames) {
                if (key(f.a, f.b) == wanted) return true;
            }
            return false;
        }
        if (indexed_ < frames.size()) {
            for (; indexed_ < frames.size(); ++indexed_) pending_.insert(key(frames[indexed_].a, frames[indexed_].b));
        }
        return pending_.contains(wanted);
    }

    void record(LNodeId bigger, LNodeId smaller) { c_.relations.update_bigger_and_smaller(bigger, smaller); }

    const EnforcedGroups& groups() {
        if (!c_.enforced_groups) c_.enforced_groups.emplace(store_.graph(c_.graph).properties);
        return *c_.enforced_groups;
    }

    // The comparison up to the rule for helper dummies: an answer, or the pair it hands on to with
    // what remains to do in `frame`.
    std::optional<std::int32_t> head(LNodeId a, LNodeId b, Frame& frame,
                                     std::optional<std::pair<LNodeId, LNodeId>>& next) {
        if (const std::optional<std::int32_t> known = c_.relations.recorded(a, b)) return *known;
        const bool has_a = store_.node(a).properties.find(ip::MODEL_ORDER) != nullptr;
        const bool has_b = store_.node(b).properties.find(ip::MODEL_ORDER) != nullptr;
        if (has_a && has_b && c_.strategy != OrderingStrategy::PREFER_EDGES) return model_order_rule(a, b);

        const std::optional<LPortId> pa = first_previous_layer_source_port(store_, a);
        const std::optional<LPortId> pb = first_previous_layer_source_port(store_, b);
        if (pa && pb) {
            const LNodeId na = node_of_port(store_, *pa);
            const LNodeId nb = node_of_port(store_, *pb);
            if (na == nb) {
                const std::optional<bool> first = c_.port_positions.first_is(store_, na, *pa, *pb);
                if (!first) return connected_edges_rule(a, b);
                return placed(a, b, *first);
            }
            if (const std::optional<bool> first = c_.previous_layer.first_is(na, nb)) return placed(a, b, *first);
            return step_4b(a, b, has_a, has_b);
        }
        frame = Frame{a, b, has_a, has_b, !pa && !pb};
        HelperAnswer h = handle_helper_dummy_nodes(a, b);
        if (h.hand_on) {
            next = h.hand_on;
            return std::nullopt;
        }
        return after_helper(frame, h.value);
    }

    // a placed first (record(b, a), -1) or b placed first (record(a, b), 1).
    std::int32_t placed(LNodeId a, LNodeId b, bool a_first) {
        if (a_first) {
            record(b, a);
            return -1;
        }
        record(a, b);
        return 1;
    }

    std::int32_t after_helper(const Frame& f, std::int32_t h) {
        if (h > 0) {
            record(f.a, f.b);
            return h;
        }
        if (h < 0) {
            record(f.b, f.a);
            return h;
        }
        if (f.both_absent) return step_4b(f.a, f.b, f.has_a, f.has_b);
        if (!f.has_a || !f.has_b) return connected_edges_rule(f.a, f.b);
        return model_order_rule(f.a, f.b);
    }

    std::int32_t step_4b(LNodeId a, LNodeId b, bool has_a, bool has_b) {
        if (!has_a || !has_b) return placed(a, b, true);
        return model_order_rule(a, b);
    }

    std::int32_t connected_edges_rule(LNodeId a, LNodeId b) {
        const std::int32_t ma = model_order_from_connected_edges(store_, c_.long_edge_strategy, a);
        const std::int32_t mb = model_order_from_connected_edges(store_, c_.long_edge_strategy, b);
        return placed(a, b, !(ma > mb));
    }

    // Equal values place a first.
    std::int32_t model_order_rule(LNodeId a, LNodeId b) {
        const std::int32_t* max = store_.graph(c_.graph).properties.find(ip::MAX_MODEL_ORDER_NODES);
        const std::int32_t offset = max ? *max : 0;
        const morvik::graph::PropertyMap& pa = store_.node(a).properties;
        const morvik::graph::PropertyMap& pb = store_.node(b).properties;
        const std::int32_t moa = calculate_model_order_or_group_model_order(groups(), pa, pb, offset);
        const std::int32_t mob = calculate_model_order_or_group_model_order(groups(), pb, pa, offset);
        return placed(a, b, !(moa > mob));
    }

    bool in_layer_with_id(LNodeId node, std::int32_t id) const {
        const std::optional<graph::LayerId> layer = store_.node(node).layer;
        return layer && store_.layer(*layer).id == id;
    }

    HelperAnswer hand_on(LNodeId x, LNodeId y) { return HelperAnswer{0, std::pair{x, y}}; }

    HelperAnswer handle_helper_dummy_nodes(LNodeId a, LNodeId b) {
        const NodeType ka = store_.node(a).node_type;
        const NodeType kb = store_.node(b).node_type;
        if (ka == NodeType::NORMAL && kb == NodeType::LONG_EDGE) {
            const LNodeId s = node_of_port(store_, first_incoming_source_port(store_, b));
            const LNodeId t = node_of_port(store_, first_outgoing_target_port(store_, b));
            const std::int32_t layer = layer_id(store_, a);
            if (!in_layer_with_id(s, layer) && !in_layer_with_id(t, layer)) return {};
            if (s == a || t == a) {
                record(b, a);
                return {-1, {}};
            }
            return hand_on(a, s);
        }
        if (ka == NodeType::LONG_EDGE && kb == NodeType::NORMAL) {
            const LNodeId s = node_of_port(store_, first_incoming_source_port(store_, a));
            const LNodeId t = node_of_port(store_, first_outgoing_target_port(store_, a));
            const std::int32_t layer = layer_id(store_, a);
            if (!in_layer_with_id(s, layer) && !in_layer_with_id(t, layer)) return {};
            if (s == b || t == b) {
                record(a, b);
                return {1, {}};
            }
            return hand_on(s, b);
        }
        if (ka != NodeType::LONG_EDGE || kb != NodeType::LONG_EDGE) return {};

        const LPortId pa1 = first_incoming_source_port(store_, a);
        const LNodeId sa = node_of_port(store_, pa1);
        const LNodeId ta = node_of_port(store_, first_outgoing_target_port(store_, a));
        const LPortId pb1 = first_incoming_source_port(store_, b);
        const LNodeId sb = node_of_port(store_, pb1);
        const LNodeId tb = node_of_port(store_, first_outgoing_target_port(store_, b));
        const std::int32_t layer_a = layer_id(store_, a);
        const std::int32_t layer_b = layer_id(store_, b);
        const bool source_a = in_layer_with_id(sa, layer_a);
        const bool target_a = !source_a && in_layer_with_id(ta, layer_a);
        const bool source_b = in_layer_with_id(sb, layer_b);
        const bool target_b = !source_b && in_layer_with_id(tb, layer_b);
        const LNodeId fa = source_a ? sa : (target_a ? ta : a);
        const LNodeId fb = source_b ? sb : (target_b ? tb : b);
        // Without in-layer neighbours fa is a and fb is b: handing on to (a, b) would start this
        // comparison over; the stack of pending comparisons answers it with 0.
        if (fa != fb) return hand_on(fa, fb);
        if (c_.before_ports) {
            // The relation recorded here is the opposite of the answer, and the comparison records
            // the matching one as well: both stay recorded for the pair, as the order is defined.
            if (source_a && source_b) {
                ModelOrderPortComparator ports(store_, c_.graph, c_.previous_layer, c_.strategy, nullptr, false);
                if (ports.compare(pa1, pb1) <= 0) {
                    record(a, b);
                    return {-1, {}};
                }
                record(b, a);
                return {1, {}};
            }
            if (source_a && target_b) {
                record(b, a);
                return {1, {}};
            }
            if (target_a && source_b) {
                record(a, b);
                return {-1, {}};
            }
            if (target_a && target_b) return {};
            return hand_on(fa, fb);
        }
        if (const std::optional<bool> first = c_.port_positions.first_is(store_, fa, pa1, pb1)) {
            if (*first) {
                record(b, a);
                return {-1, {}};
            }
            record(a, b);
            return {1, {}};
        }
        return hand_on(fa, fb);
    }

    ModelOrderNodeComparator& c_;
    const graph::LGraphArena& store_;
    std::unordered_set<std::uint64_t> pending_;
    std::size_t indexed_ = 0;
};

}  // namespace

std::int32_t ModelOrderNodeComparator::compare(LNodeId a, LNodeId b) { return Comparison(*this).run(a, b); }

namespace {

// Each node's model-order value when the model-order rule alone decides every comparison of the
// layer and the value of a node does not depend on the node it is compared with: every node has a
// model order, the strategy is not PREFER_EDGES, and under enforced group orders either all nodes'
// groups are listed or none is. None otherwise.
std::optional<std::vector<std::int32_t>> values_deciding_alone(const graph::LGraphArena& store, LGraphId graph,
                                                               OrderingStrategy strategy,
                                                               const EnforcedGroups& groups,
                                                               std::span<const LNodeId> nodes) {
    if (strategy == OrderingStrategy::PREFER_EDGES) return std::nullopt;
    const std::int32_t* max = store.graph(graph).properties.find(ip::MAX_MODEL_ORDER_NODES);
    const std::int32_t offset = max ? *max : 0;
    std::vector<std::int32_t> values;
    values.reserve(nodes.size());
    std::size_t listed = 0;
    for (const LNodeId node : nodes) {
        const morvik::graph::PropertyMap& properties = store.node(node).properties;
        if (properties.find(ip::MODEL_ORDER) == nullptr) return std::nullopt;
        if (groups.enforced() &&
            groups.lists(properties.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID))) {
            ++listed;
        }
        // With all groups listed or none, the other element changes nothing: the node itself serves.
        values.push_back(calculate_model_order_or_group_model_order(groups, properties, properties, offset));
    }
    if (listed != 0 && listed != nodes.size()) return std::nullopt;
    return values;
}

}  // namespace

void ModelOrderNodeComparator::sort_layer(std::vector<LNodeId>& nodes) {
    if (nodes.size() < 2) return;
    if (!enforced_groups) enforced_groups.emplace(store.graph(graph).properties);
    const std::optional<std::vector<std::int32_t>> values =
        values_deciding_alone(store, graph, strategy, *enforced_groups, nodes);
    if (!values) {
        insertion_sort_layer(nodes, [&](LNodeId a, LNodeId b) { return compare(a, b); });
        return;
    }
    // Every comparison of the procedure has as first argument a node that stood before the second in
    // the layer. The rule answers such a pair by (value, place in the layer): the later of the two is
    // recorded as bigger. The transitive closure keeps that order, so a recorded relation answers a
    // pair as the rule would; the comparisons need neither the relations nor the recording, and
    // nothing else of the comparator is read afterwards. Same comparisons, same answers.
    std::vector<std::uint32_t> places(nodes.size());
    for (std::uint32_t i = 0; i < places.size(); ++i) places[i] = i;
    const std::vector<std::int32_t>& value = *values;
    insertion_sort_layer(places, [&](std::uint32_t a, std::uint32_t b) { return value[a] > value[b] ? 1 : -1; });
    std::vector<LNodeId> sorted;
    sorted.reserve(nodes.size());
    for (const std::uint32_t place : places) sorted.push_back(nodes[place]);
    nodes = std::move(sorted);
}

}  // namespace morvik::alg_layered::p3order
