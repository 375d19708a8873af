// The model-order value that the model-order comparisons of phase 3 compare: an element's input
// order, raised by its group under enforced group orders.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/property_map.hpp"

namespace morvik::alg_layered::p3order {

// The graph's group-order settings, read once by a comparator: whether cmGroupOrderStrategy is
// ENFORCED, and the cmEnforcedGroupOrders as a sorted set.
class EnforcedGroups {
public:
    explicit EnforcedGroups(const morvik::graph::PropertyMap& graph);
    bool enforced() const noexcept { return enforced_; }
    bool lists(std::int32_t group) const;

private:
    bool enforced_ = false;
    std::vector<std::int32_t> groups_;
};

// -1 when the element has no model order. When the graph's cmGroupOrderStrategy is ENFORCED and its
// cmEnforcedGroupOrders hold the crossingMinimizationId of the element or of the other element, the
// element's model order + offset x its crossingMinimizationId (32-bit wrapping); else its model order.
std::int32_t calculate_model_order_or_group_model_order(const EnforcedGroups& groups,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset);
std::int32_t calculate_model_order_or_group_model_order(const morvik::graph::PropertyMap& graph,
                                                        const morvik::graph::PropertyMap& element,
                                                        const morvik::graph::PropertyMap& other, std::int32_t offset);

}  // namespace morvik::alg_layered::p3order
