/*
 * Turns an element's model order into the number that comparisons use, shifted by its group when
 * group orders are enforced. The graph's settings are read once into a sorted list of groups,
 * which each valuation then consults for the element and its counterpart. The value thus belongs
 * to a pair: the same element can get another number beside another partner.
 */
#include "alg_layered/p3order/model_order_value.hpp"

#include <algorithm>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_layered::p3order {

namespace {

std::int32_t group_of(const morvik::graph::PropertyMap& element) {
    return element.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID);
}

}  // namespace

EnforcedGroups::EnforcedGroups(const morvik::graph::PropertyMap& graph)
    : enforced_(graph.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY) ==
                options_gen::GroupOrderStrategy::ENFORCED) {
    // The list stays empty unless orders are enforced, so callers test `enforced()` before relying
    // on `lists`.
    if (!enforced_) return;
    const auto& key = options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS;
    const std::vector<std::int32_t>* listed = graph.find(key);
    groups_ = listed ? *listed : key.make_default();
    // `lists` searches by bisection and needs this order.
    std::sort(groups_.begin(), groups_.end());
}

bool EnforcedGroups::lists(std::int32_t group) const {
    return std::binary_search(groups_.begin(), groups_.end(), group);
}

std::int32_t calculate_model_order_or_group_model_order(const EnforcedGroups& groups,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset) {
    const std::int32_t* model_order = element.find(internal_properties::MODEL_ORDER);
    // Lies below every non-negative model order.
    if (!model_order) return -1;
    if (groups.enforced()) {
        const std::int32_t group = group_of(element);
        // One listed group of the two is enough to shift the value. Order 3 in group 2 with offset
        // 10 gives 3 + 10 * 2 = 23.
        if (groups.lists(group) || groups.lists(group_of(other))) {
            return core::javacompat::wrap_add(*model_order, core::javacompat::wrap_mul(offset, group));
        }
    }
    return *model_order;
}

// Reads and sorts the group list on each call; repeated comparisons are cheaper with one
// `EnforcedGroups` kept by the caller.
std::int32_t calculate_model_order_or_group_model_order(const morvik::graph::PropertyMap& graph,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset) {
    return calculate_model_order_or_group_model_order(EnforcedGroups(graph), element, other, offset);
}

}  // namespace morvik::alg_layered::p3order
