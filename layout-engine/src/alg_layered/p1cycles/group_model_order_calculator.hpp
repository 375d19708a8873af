// Model orders adjusted by layer constraints and cycle-breaking groups, for the cycle breakers that
// compare nodes by model order.
#pragma once

#include <cstdint>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p1cycles {

// Two counters that make repeated evaluations of FIRST_SEPARATE and LAST_SEPARATE nodes distinct
// and increasing. All arithmetic wraps in 32 bits.
struct GroupModelOrderCalculator {
    std::int32_t first_separate_counter = 0;
    std::int32_t last_separate_counter = 0;

    void reset() noexcept { first_separate_counter = last_separate_counter = 0; }

    // The node's layer-constraint base plus its model order (when it has a "modelOrder" entry).
    std::int32_t compute_constraint_model_order(const graph::LGraphArena& store, graph::LNodeId node,
                                                std::int32_t offset);
    // As above, plus the node's cycle-breaking group id times the multiplier.
    std::int32_t compute_constraint_group_model_order(const graph::LGraphArena& store, graph::LNodeId node,
                                                      std::int32_t offset, std::int32_t group_multiplier);

private:
    std::int32_t base(const graph::LGraphArena& store, graph::LNodeId node, std::int32_t offset);
};

// How a cycle breaker of a graph computes adjusted model orders: the offset is the larger of the
// graph's layerless node count and MAX_MODEL_ORDER_NODES (0 when absent), the number of groups is
// CB_NUM_MODEL_ORDER_GROUPS (0 when absent), and the group order strategy says whether the group
// variant applies (ENFORCED).
struct ModelOrderSettings {
    std::int32_t offset = 0;
    std::int32_t groups = 0;
    bool enforced = false;

    static ModelOrderSettings of(const graph::LGraphArena& store, graph::LGraphId graph);

    // The node's adjusted model order: the group variant with offset groups x offset (wrapping) and
    // multiplier offset when enforced, else the plain one with the offset.
    std::int32_t value(GroupModelOrderCalculator& calculator, const graph::LGraphArena& store,
                       graph::LNodeId node) const;
};

}  // namespace morvik::alg_layered::p1cycles
