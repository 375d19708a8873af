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

}  // namespace morvik::alg_layered::p1cycles
