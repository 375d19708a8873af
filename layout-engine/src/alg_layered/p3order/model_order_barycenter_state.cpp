#include "alg_layered/p3order/model_order_barycenter_state.hpp"

#include <string>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_value.hpp"
#include "core/adapters/total_order.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using graph::LNodeId;
using options_gen::LayerConstraint;

namespace {

bool is_separate(const graph::LGraphArena& store, LNodeId node) {
    const LayerConstraint* constraint = store.node(node).properties.find(options_gen::LAYERING_LAYER_CONSTRAINT);
    return constraint && (*constraint == LayerConstraint::FIRST_SEPARATE || *constraint == LayerConstraint::LAST_SEPARATE);
}

// The set recorded for the key, which must have been created by a comparison.
std::unordered_set<std::uint32_t>& entry(std::unordered_map<std::uint32_t, std::unordered_set<std::uint32_t>>& map,
                                         std::uint32_t key) {
    const auto it = map.find(key);
    if (it == map.end()) fail("model-order relation of " + debug_text(LNodeId{key}) + " was never compared");
    return it->second;
}

}  // namespace

std::int32_t ModelOrderBarycenterState::compare(const graph::LGraphArena& store, const BarycenterStates& states,
                                                LNodeId a, LNodeId b) {
    if (is_separate(store, a) || is_separate(store, b)) return 0;
    const graph::LNode& na = store.node(a);
    std::optional<graph::LGraphId> owner;
    if (na.layer) owner = store.layer(*na.layer).graph;
    if (!owner) owner = na.graph;
    if (!owner) fail("node neither in graph nor in layer");
    const morvik::graph::PropertyMap& graph = store.graph(*owner).properties;

    // A decision recorded earlier answers with the opposite sign: the node placed first was recorded
    // as the bigger one. This is how the comparison is defined, so the insertion sort's result
    // depends on it.
    if (bigger_than_[a.value].contains(b.value)) return 1;
    if (bigger_than_[b.value].contains(a.value)) return -1;
    if (smaller_than_[a.value].contains(b.value)) return -1;
    if (smaller_than_[b.value].contains(a.value)) return 1;

    const morvik::graph::PropertyMap& pa = na.properties;
    const morvik::graph::PropertyMap& pb = store.node(b).properties;
    if (pa.find(ip::MODEL_ORDER) && pb.find(ip::MODEL_ORDER)) {
        const std::int32_t* max_model_order = graph.find(ip::MAX_MODEL_ORDER_NODES);
        const std::int32_t offset = max_model_order ? *max_model_order : 0;
        const std::int32_t mo1 = calculate_model_order_or_group_model_order(graph, pa, pb, offset);
        const std::int32_t mo2 = calculate_model_order_or_group_model_order(graph, pb, pa, offset);
        const auto group = [](const morvik::graph::PropertyMap& p) {
            return p.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID);
        };
        const bool other_groups =
            graph.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY) ==
                options_gen::GroupOrderStrategy::ONLY_WITHIN_GROUP &&
            group(pa) != group(pb);
        if (!other_groups) {
            if (mo1 < mo2) {
                update_bigger_and_smaller(a, b);
                return -1;
            }
            if (mo1 > mo2) {
                update_bigger_and_smaller(b, a);
                return 1;
            }
        }
    }

    const std::optional<double>& b1 = state_of(states, store, a).barycenter;
    const std::optional<double>& b2 = state_of(states, store, b).barycenter;
    if (b1 && b2) {
        const std::strong_ordering order = core::adapters::total_order_cmp(*b1, *b2);
        if (order < 0) {
            update_bigger_and_smaller(a, b);
            return -1;
        }
        if (order > 0) {
            update_bigger_and_smaller(b, a);
            return 1;
        }
        return 0;
    }
    if (b1) {
        update_bigger_and_smaller(a, b);
        return -1;
    }
    if (b2) {
        update_bigger_and_smaller(b, a);
        return 1;
    }
    return 0;
}

void ModelOrderBarycenterState::update_bigger_and_smaller(LNodeId bigger, LNodeId smaller) {
    const auto copy = [](const Relation& map, std::uint32_t key) {
        const auto it = map.find(key);
        return it == map.end() ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(it->second.begin(), it->second.end());
    };
    const std::vector<std::uint32_t> xs = copy(bigger_than_, smaller.value);
    const std::vector<std::uint32_t> ys = copy(smaller_than_, bigger.value);
    entry(bigger_than_, bigger.value).insert(smaller.value);
    entry(smaller_than_, smaller.value).insert(bigger.value);
    for (const std::uint32_t x : xs) {
        entry(bigger_than_, bigger.value).insert(x);
        std::unordered_set<std::uint32_t>& below = entry(smaller_than_, x);
        below.insert(bigger.value);
        below.insert(ys.begin(), ys.end());
    }
    for (const std::uint32_t y : ys) {
        entry(smaller_than_, smaller.value).insert(y);
        std::unordered_set<std::uint32_t>& above = entry(bigger_than_, y);
        above.insert(smaller.value);
        above.insert(xs.begin(), xs.end());
    }
}

void ModelOrderBarycenterState::clear_transitive_ordering() {
    bigger_than_ = {};
    smaller_than_ = {};
}

}  // namespace morvik::alg_layered::p3order
