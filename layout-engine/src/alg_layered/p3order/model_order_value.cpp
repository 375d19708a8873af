#include "alg_layered/p3order/model_order_value.hpp"

#include <algorithm>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_layered::p3order {

std::int32_t calculate_model_order_or_group_model_order(const morvik::graph::PropertyMap& graph,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset) {
    using options_gen::GroupOrderStrategy;
    const std::int32_t* model_order = element.find(internal_properties::MODEL_ORDER);
    if (!model_order) return -1;
    if (graph.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY) ==
        GroupOrderStrategy::ENFORCED) {
        static const std::vector<std::int32_t> DEFAULT_ENFORCED{1, 2, 6, 7, 10, 11};
        const auto* listed = graph.find(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS);
        const std::vector<std::int32_t>& enforced = listed ? *listed : DEFAULT_ENFORCED;
        const std::int32_t group = element.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID);
        const std::int32_t other_group =
            other.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID);
        const auto has = [&](std::int32_t g) { return std::find(enforced.begin(), enforced.end(), g) != enforced.end(); };
        if (has(group) || has(other_group)) {
            return core::javacompat::wrap_add(*model_order, core::javacompat::wrap_mul(offset, group));
        }
    }
    return *model_order;
}

}  // namespace morvik::alg_layered::p3order
