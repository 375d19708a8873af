// The model-order value that the model-order comparisons of phase 3 compare: an element's input
// order, raised by its group under enforced group orders.
#pragma once

#include <cstdint>

#include "graph/property_map.hpp"

namespace morvik::alg_layered::p3order {

// -1 when the element has no model order. When the graph's cmGroupOrderStrategy is ENFORCED and its
// cmEnforcedGroupOrders hold the crossingMinimizationId of the element or of the other element, the
// element's model order + offset x its crossingMinimizationId (32-bit wrapping); else its model order.
std::int32_t calculate_model_order_or_group_model_order(const morvik::graph::PropertyMap& graph,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset);

}  // namespace morvik::alg_layered::p3order
