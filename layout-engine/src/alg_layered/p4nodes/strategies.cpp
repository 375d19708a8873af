// The node placers as one table, one row per strategy in value order; the phase's dispatcher is a
// lookup in it.
#include "alg_layered/p4nodes/p4nodes.hpp"

#include "alg_layered/graph/names.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p4nodes {

namespace {

using core::javacompat::JavaRandom;
using options_gen::NodePlacementStrategy;
using namespace step_table;

// clang-format off
constexpr StrategyRow<NodePlacementStrategy> NODE_PLACERS[] = {
    {NodePlacementStrategy::SIMPLE,          p4nodes::simple::process,                 NO_RANDOM},
    {NodePlacementStrategy::INTERACTIVE,     p4nodes::interactive::process,            NO_RANDOM},
    {NodePlacementStrategy::LINEAR_SEGMENTS, p4nodes::linear_segments::process,        NO_RANDOM},
    {NodePlacementStrategy::BRANDES_KOEPF,   p4nodes::bk::process,                     NO_RANDOM},
    {NodePlacementStrategy::NETWORK_SIMPLEX, p4nodes::network_simplex_placer::process, NO_RANDOM},
};
// clang-format on
static_assert(well_formed<StrategyRow<NodePlacementStrategy>, NodePlacementStrategy>(NODE_PLACERS));
// Compilation stops here if a row is added that any_hierarchy_aware accepts, so every placer in
// the table runs on the one graph handed to process.
static_assert(!any_hierarchy_aware(NODE_PLACERS));

}  // namespace

// The row belongs to the constant table above, so callers can read a placer's function and its
// random flag without running it.
const step_table::StrategyRow<NodePlacementStrategy>& strategy_row(NodePlacementStrategy strategy) {
    return row_of(NODE_PLACERS, strategy);
}

// The random state is passed along for the sake of the shared dispatcher. All five rows say
// NO_RANDOM, and the placers' own process functions take only the store and the graph.
StepResult process(NodePlacementStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(NODE_PLACERS, "node placement strategy", strategy, store, graph, random);
}

}  // namespace morvik::alg_layered::p4nodes
