/*
 * Compares two nodes through a chain of rules in which the first one that decides wins:
 * separate-layer constraints, recorded relations, model order, then barycenters. Each decision for
 * -1 or 1 made by the last two rules is stored in relations_, which later comparisons consult
 * before either of them, so results depend on the calls made since the last clearing.
 */
#include "alg_layered/p3order/model_order_barycenter_state.hpp"

#include <optional>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/model_order_value.hpp"
#include "core/adapters/total_order.hpp"

namespace morvik::alg_layered::p3order {

namespace ip = internal_properties;
using options_gen::LayerConstraint;

namespace {

bool is_separate(const graph::LGraphArena& store, LNodeId node) {
    const LayerConstraint* constraint = store.node(node).properties.find(options_gen::LAYERING_LAYER_CONSTRAINT);
    return constraint && (*constraint == LayerConstraint::FIRST_SEPARATE || *constraint == LayerConstraint::LAST_SEPARATE);
}

}  // namespace

std::int32_t ModelOrderBarycenterState::compare(const graph::LGraphArena& store, const BarycenterStates& states,
                                                LNodeId a, LNodeId b) {
    // Answers before the relations are consulted and records nothing, so a separate node never
    // enters relations_ through a comparison.
    if (is_separate(store, a) || is_separate(store, b)) return 0;
    const graph::LNode& na = store.node(a);
    // Only the first node's graph supplies the options, so both nodes are expected to belong to
    // the same graph.
    std::optional<graph::LGraphId> owner;
    if (na.layer) owner = store.layer(*na.layer).graph;
    if (!owner) owner = na.graph;
    if (!owner) fail("node neither in graph nor in layer");
    const morvik::graph::PropertyMap& graph = store.graph(*owner).properties;

    // A decision recorded earlier answers with the opposite sign: the node placed first was recorded
    // as the bigger one. This is how the comparison is defined, so the insertion sort's result
    // depends on it.
    if (const std::optional<std::int32_t> known = relations_.recorded(a, b)) return *known;

    const morvik::graph::PropertyMap& pa = na.properties;
    const morvik::graph::PropertyMap& pb = store.node(b).properties;
    if (pa.find(ip::MODEL_ORDER) && pb.find(ip::MODEL_ORDER)) {
        const std::int32_t* max_model_order = graph.find(ip::MAX_MODEL_ORDER_NODES);
        const std::int32_t offset = max_model_order ? *max_model_order : 0;
        // Each value is computed with the other node as partner, because under group ordering it
        // can depend on whom the node is compared with.
        const std::int32_t mo1 = calculate_model_order_or_group_model_order(graph, pa, pb, offset);
        const std::int32_t mo2 = calculate_model_order_or_group_model_order(graph, pb, pa, offset);
        const auto group = [](const morvik::graph::PropertyMap& p) {
            return p.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID);
        };
        // When order holds only within groups, nodes of different groups skip the model order and
        // are decided by barycenter, as are nodes with equal values.
        const bool other_groups =
            graph.get(options_gen::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY) ==
                options_gen::GroupOrderStrategy::ONLY_WITHIN_GROUP &&
            group(pa) != group(pb);
        if (!other_groups) {
            if (mo1 < mo2) {
                // With values 2 and 5 this returns -1 but records a as the bigger, so the same
                // question asked again before clearing gets a positive answer.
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
        // A strong ordering has no unordered outcome, so even a NaN barycenter gets a definite
        // place.
        const std::strong_ordering order = core::adapters::total_order_cmp(*b1, *b2);
        if (order < 0) {
            update_bigger_and_smaller(a, b);
            return -1;
        }
        if (order > 0) {
            update_bigger_and_smaller(b, a);
            return 1;
        }
        // A tie is not recorded, so the pair is worked out afresh unless later relations come to
        // cover it.
        return 0;
    }
    // A node with a barycenter goes before one without, whichever argument it is.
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
    relations_.update_bigger_and_smaller(bigger, smaller);
}

// Relations left over would answer before the barycenters are read, so values computed for a later
// sweep would have no effect on those pairs.
void ModelOrderBarycenterState::clear_transitive_ordering() {
    relations_.clear();
}

}  // namespace morvik::alg_layered::p3order
