/*
 * Turns a node's layer constraint, model order and, when enforced, its cycle-breaking group into
 * one 32-bit integer that cycle breakers compare. The settings are read from the graph once, and
 * their value method picks the plain or the group variant; both start from a constraint base and
 * add the model order. Evaluating a separate-layer node advances a counter in the calculator, so
 * results depend on the order of calls, and a caller resets the calculator or takes a new one to
 * begin a fresh comparison.
 */
#include "alg_layered/p1cycles/group_model_order_calculator.hpp"

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/int_arithmetic.hpp"

namespace morvik::alg_layered::p1cycles {

using core::javacompat::wrap_add;
using core::javacompat::wrap_mul;
using core::javacompat::wrap_neg;
using options_gen::LayerConstraint;
namespace ip = internal_properties;

// Shifts constrained nodes into bands around the unconstrained ones. With offset 10, FIRST gives
// -10 and LAST 10, while successive FIRST_SEPARATE calls give -20, -19 and successive
// LAST_SEPARATE calls 20, 21.
std::int32_t GroupModelOrderCalculator::base(const graph::LGraphArena& store, graph::LNodeId node,
                                             std::int32_t offset) {
    switch (store.node(node).properties.get(options_gen::LAYERING_LAYER_CONSTRAINT)) {
        case LayerConstraint::NONE: return 0;
        case LayerConstraint::FIRST: return wrap_neg(offset);
        case LayerConstraint::FIRST_SEPARATE: {
            const std::int32_t value = wrap_add(first_separate_counter, wrap_mul(offset, -2));
            first_separate_counter = wrap_add(first_separate_counter, 1);
            return value;
        }
        case LayerConstraint::LAST: return offset;
        case LayerConstraint::LAST_SEPARATE: {
            const std::int32_t value = wrap_add(wrap_mul(offset, 2), last_separate_counter);
            last_separate_counter = wrap_add(last_separate_counter, 1);
            return value;
        }
    }
    return 0;
}

std::int32_t GroupModelOrderCalculator::compute_constraint_model_order(const graph::LGraphArena& store,
                                                                       graph::LNodeId node, std::int32_t offset) {
    // The base is computed before the model order check, so a separate-layer node without a model
    // order still advances its counter.
    const std::int32_t value = base(store, node, offset);
    const morvik::graph::PropertyMap& properties = store.node(node).properties;
    if (!properties.has(ip::MODEL_ORDER)) return value;
    const std::int32_t* model_order = properties.find(ip::MODEL_ORDER);
    return model_order ? wrap_add(value, *model_order) : value;
}

std::int32_t GroupModelOrderCalculator::compute_constraint_group_model_order(const graph::LGraphArena& store,
                                                                             graph::LNodeId node, std::int32_t offset,
                                                                             std::int32_t group_multiplier) {
    const std::int32_t value = base(store, node, offset);
    const morvik::graph::PropertyMap& properties = store.node(node).properties;
    // Without a model order the group term is left out too, and only the constraint base remains.
    if (!properties.has(ip::MODEL_ORDER)) return value;
    const std::int32_t* model_order = properties.find(ip::MODEL_ORDER);
    const std::int32_t group = properties.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID);
    // For LAST with offset 30, multiplier 10, model order 4 and group 2 this is 30 + 4 + 20 = 54.
    return wrap_add(wrap_add(value, model_order ? *model_order : 0), wrap_mul(group, group_multiplier));
}

ModelOrderSettings ModelOrderSettings::of(const graph::LGraphArena& store, graph::LGraphId graph) {
    const morvik::graph::PropertyMap& properties = store.graph(graph).properties;
    const auto layerless = static_cast<std::int32_t>(store.graph(graph).layerless_nodes.size());
    const std::int32_t max_nodes = properties.try_get(ip::MAX_MODEL_ORDER_NODES).value_or(0);
    ModelOrderSettings s;
    // Taking the larger count keeps the bands wide enough for whichever is greater: 5 layerless
    // nodes and a stored maximum of 12 give 12.
    s.offset = layerless > max_nodes ? layerless : max_nodes;
    s.groups = properties.try_get(ip::CB_NUM_MODEL_ORDER_GROUPS).value_or(0);
    s.enforced = properties.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY) ==
                 options_gen::GroupOrderStrategy::ENFORCED;
    return s;
}

std::int32_t ModelOrderSettings::value(GroupModelOrderCalculator& calculator, const graph::LGraphArena& store,
                                       graph::LNodeId node) const {
    // Group ids are spaced one offset apart, so the constraint offset grows by the number of
    // groups to span them: 3 groups and offset 10 pass 30 and 10.
    return enforced ? calculator.compute_constraint_group_model_order(store, node, wrap_mul(groups, offset), offset)
                    : calculator.compute_constraint_model_order(store, node, offset);
}

}  // namespace morvik::alg_layered::p1cycles
