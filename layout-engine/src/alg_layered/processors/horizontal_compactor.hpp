// Horizontal post-compaction: after routing, nodes and the vertical pieces of edge routes move along
// x as far as their spacings allow, towards the left, the right, both in turn with locks, or to the
// places that make edges shortest.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_layered/compaction/lgraph_to_cgraph_transformer.hpp"
#include "alg_layered/compaction/special_spacings_handler.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::horizontal_compactor {

// What a strategy does with the compactor, in order.
enum class Step : std::uint8_t {
    COMPACT,          // compact in the current direction (LEFT when none is set)
    TURN_RIGHT,       // change the direction to RIGHT
    CONSTRAINT_LOCK,  // lock the groups that no constraint reaches
    CONNECTION_LOCK,  // lock by the transformer's lock flags
    EDGE_LENGTH,      // the network simplex compaction, once, towards LEFT
};

// The steps of a strategy; none for NONE.
std::span<const Step> strategy_steps(options_gen::GraphCompactionStrategy strategy) noexcept;

// True for a CNode whose group no constraint from another group reaches.
alg_common::compaction::LockPredicate constraint_lock();
// The flag of the asked direction; false for UNDEFINED and for CNodes beyond the list.
alg_common::compaction::LockPredicate connection_lock(std::vector<compaction::DirectionFlags> locks);

// Runs the strategy's steps on the compactor and leaves it in direction LEFT; a failure of the
// constraint calculation or of a compaction comes back unchanged.
StepResult run_strategy(alg_common::compaction::OneDimensionalCompactor& compactor,
                        options_gen::GraphCompactionStrategy strategy, graph::LGraphArena& store,
                        const compaction::LGraphToCGraphTransformer& transformer,
                        const compaction::SpecialSpacingsHandler& spacings);

// Compacts the graph by its post-compaction strategy and constraint calculation and writes the
// result back; NONE leaves it untouched. On failure nothing is written back (but the layer ids).
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::horizontal_compactor
