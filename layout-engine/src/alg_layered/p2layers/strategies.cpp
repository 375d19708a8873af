// The layerers as one table, one row per strategy in value order; the phase's dispatcher is a lookup
// in it.
#include "alg_layered/p2layers/p2layers.hpp"

#include "alg_layered/graph/names.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p2layers {

namespace {

using core::javacompat::JavaRandom;
using options_gen::LayeringStrategy;
using namespace step_table;

// clang-format off
constexpr StrategyRow<LayeringStrategy> LAYERERS[] = {
    {LayeringStrategy::NETWORK_SIMPLEX,     p2layers::network_simplex::process,           NO_RANDOM},
    {LayeringStrategy::LONGEST_PATH,        p2layers::longest_path::process,              NO_RANDOM},
    {LayeringStrategy::LONGEST_PATH_SOURCE, p2layers::longest_path_source::process,       NO_RANDOM},
    {LayeringStrategy::COFFMAN_GRAHAM,      p2layers::coffman_graham::process,            NO_RANDOM},
    {LayeringStrategy::INTERACTIVE,         p2layers::interactive::process,               NO_RANDOM},
    {LayeringStrategy::STRETCH_WIDTH,       p2layers::stretch_width::process,             NO_RANDOM},
    {LayeringStrategy::MIN_WIDTH,           p2layers::min_width::process,                 NO_RANDOM},
    {LayeringStrategy::BF_MODEL_ORDER,      p2layers::breadth_first_model_order::process, NO_RANDOM},
    {LayeringStrategy::DF_MODEL_ORDER,      p2layers::depth_first_model_order::process,   NO_RANDOM},
};
// clang-format on
static_assert(well_formed<StrategyRow<LayeringStrategy>, LayeringStrategy>(LAYERERS));
// Checked at compile time: a layerer row marked as hierarchy-aware stops the build, so code after
// this point can count on the table having none.
static_assert(!any_hierarchy_aware(LAYERERS));

}  // namespace

// Refers to a row of the constexpr table, which lives as long as the program, so a caller can hold
// on to the reference.
const step_table::StrategyRow<LayeringStrategy>& strategy_row(LayeringStrategy strategy) {
    return row_of(LAYERERS, strategy);
}

// The layerers take just the store and the graph, so the generator ends at run_phase and its state
// cannot influence a layering. A new strategy needs a row in LAYERERS and no change here. With
// LONGEST_PATH, for example, the lookup picks the row that holds longest_path::process.
StepResult process(LayeringStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(LAYERERS, "layering strategy", strategy, store, graph, random);
}

}  // namespace morvik::alg_layered::p2layers
