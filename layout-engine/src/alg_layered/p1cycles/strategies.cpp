// The cycle breakers as one table, one row per strategy in value order; the phase's dispatcher is a
// lookup in it.
#include "alg_layered/p1cycles/p1cycles.hpp"

#include "alg_layered/graph/names.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p1cycles {

namespace {

using core::javacompat::JavaRandom;
using options_gen::CycleBreakingStrategy;
using namespace step_table;

// The flag is bound here so that a table row can hold a plain function; false selects the run
// without model order.
StepResult greedy_cycle_breaker(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p1cycles::greedy::process_impl(store, graph, random, false);
}
StepResult greedy_model_order_cycle_breaker(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return p1cycles::greedy::process_impl(store, graph, random, true);
}
// With mode 1, scc::process skips the preferred source and target ids. The edge counts alone
// decide: 2 edges out of the largest node against 3 into the smallest makes the smallest a source,
// while 2 against 2 makes the largest a sink.
StepResult scc_connectivity_cycle_breaker(LGraphArena& store, LGraphId graph) {
    return p1cycles::scc::process(store, graph, 1);
}
// With mode 2, a match of the smallest node with the preferred source id wins, then one of the
// largest with the preferred target id. If neither option is set or matches, the edge counts
// decide as in mode 1.
StepResult scc_node_type_cycle_breaker(LGraphArena& store, LGraphId graph) {
    return p1cycles::scc::process(store, graph, 2);
}

// clang-format off
constexpr StrategyRow<CycleBreakingStrategy> CYCLE_BREAKERS[] = {
    {CycleBreakingStrategy::GREEDY,             greedy_cycle_breaker,                RANDOM},
    {CycleBreakingStrategy::DEPTH_FIRST,        p1cycles::depth_first::process,      NO_RANDOM},
    {CycleBreakingStrategy::INTERACTIVE,        p1cycles::interactive::process,      NO_RANDOM},
    {CycleBreakingStrategy::MODEL_ORDER,        p1cycles::model_order::process,      NO_RANDOM},
    {CycleBreakingStrategy::GREEDY_MODEL_ORDER, greedy_model_order_cycle_breaker,    RANDOM},
    {CycleBreakingStrategy::SCC_CONNECTIVITY,   scc_connectivity_cycle_breaker,      NO_RANDOM},
    {CycleBreakingStrategy::SCC_NODE_TYPE,      scc_node_type_cycle_breaker,         NO_RANDOM},
    {CycleBreakingStrategy::DFS_NODE_ORDER,     p1cycles::dfs_node_order::process,   NO_RANDOM},
    {CycleBreakingStrategy::BFS_NODE_ORDER,     p1cycles::bfs_node_order::process,   NO_RANDOM},
};
// clang-format on
static_assert(well_formed<StrategyRow<CycleBreakingStrategy>, CycleBreakingStrategy>(CYCLE_BREAKERS));
// A hierarchy-aware row added to the table stops the build here.
static_assert(!any_hierarchy_aware(CYCLE_BREAKERS));

}  // namespace

const step_table::StrategyRow<CycleBreakingStrategy>& strategy_row(CycleBreakingStrategy strategy) {
    return row_of(CYCLE_BREAKERS, strategy);
}

// The caller passes a random generator for every strategy, but only the rows marked RANDOM are
// declared to use it.
StepResult process(CycleBreakingStrategy strategy, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(CYCLE_BREAKERS, "cycle breaking strategy", strategy, store, graph, random);
}

}  // namespace morvik::alg_layered::p1cycles
