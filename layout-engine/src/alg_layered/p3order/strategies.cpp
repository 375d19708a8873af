// The crossing minimizers as one table, one row per strategy in value order; the phase's dispatcher
// is a lookup in it.
#include "alg_layered/p3order/p3order.hpp"

#include "alg_layered/graph/names.hpp"
#include "alg_layered/p3order/interactive_crossing_minimizer.hpp"
#include "alg_layered/p3order/layer_sweep.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p3order {

namespace {

using core::javacompat::JavaRandom;
using options_gen::CrossingMinimizationStrategy;
using namespace step_table;

// Fixes the cross-minimization type to Barycenter, so that the sweep has the plain store, graph
// and random signature a table row can hold. Its row is the one marked RANDOM, and the random
// generator is passed by reference, so draws made in the sweep advance the caller's sequence.
StepResult barycenter_layer_sweep(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p3order::layer_sweep::process_with_type(store, graph, random, p3order::CrossMinType::Barycenter);
}
// Succeeds without touching the store, so the node order already in the layers stands.
StepResult no_crossing_minimization(LGraphArena&, LGraphId) { return {}; }

// clang-format off
constexpr StrategyRow<CrossingMinimizationStrategy> CROSSING_MINIMIZERS[] = {
    {CrossingMinimizationStrategy::LAYER_SWEEP,        barycenter_layer_sweep,   RANDOM,    HIERARCHY},
    {CrossingMinimizationStrategy::MEDIAN_LAYER_SWEEP, TODO,                     NO_RANDOM},  // refused
    {CrossingMinimizationStrategy::INTERACTIVE,        p3order::interactive_crossing_minimizer::process, NO_RANDOM},
    {CrossingMinimizationStrategy::NONE,               no_crossing_minimization, NO_RANDOM},
};
// clang-format on
static_assert(
    well_formed<StrategyRow<CrossingMinimizationStrategy>, CrossingMinimizationStrategy>(CROSSING_MINIMIZERS));

}  // namespace

// The reference points into a constexpr table of static storage, so callers may keep it for the
// life of the program.
const step_table::StrategyRow<CrossingMinimizationStrategy>& strategy_row(CrossingMinimizationStrategy strategy) {
    return row_of(CROSSING_MINIMIZERS, strategy);
}

// Goes through the same table as strategy_row, so a strategy added there reaches both functions.
StepResult process(CrossingMinimizationStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(CROSSING_MINIMIZERS, "crossing minimization strategy", strategy, store, graph, random);
}

}  // namespace morvik::alg_layered::p3order
