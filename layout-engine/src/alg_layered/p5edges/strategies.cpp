// The edge routers as one table, one row per routing in value order; the phase's dispatcher is a
// lookup in it.
#include "alg_layered/p5edges/p5edges.hpp"

#include "alg_layered/graph/names.hpp"
#include "alg_layered/p5edges/orthogonal.hpp"
#include "alg_layered/p5edges/polyline.hpp"
#include "alg_layered/p5edges/splines/splines.hpp"
#include "alg_layered/step_table.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::p5edges {

namespace {

using core::javacompat::JavaRandom;
using core::options_gen::EdgeRouting;
using namespace step_table;

// clang-format off
constexpr StrategyRow<EdgeRouting> EDGE_ROUTERS[] = {
    {EdgeRouting::UNDEFINED,  p5edges::orthogonal::process, RANDOM},  // routed orthogonally
    {EdgeRouting::POLYLINE,   p5edges::polyline::process,   NO_RANDOM},
    {EdgeRouting::ORTHOGONAL, p5edges::orthogonal::process, RANDOM},
    {EdgeRouting::SPLINES,    p5edges::splines::process,    RANDOM},
};
// clang-format on
static_assert(well_formed<StrategyRow<EdgeRouting>, EdgeRouting>(EDGE_ROUTERS));
static_assert(!any_hierarchy_aware(EDGE_ROUTERS));

}  // namespace

const step_table::StrategyRow<EdgeRouting>& strategy_row(EdgeRouting routing) {
    return row_of(EDGE_ROUTERS, routing);
}

StepResult process(EdgeRouting routing, LGraphArena& store, LGraphId graph, JavaRandom& random) {
    return run_phase(EDGE_ROUTERS, "edge routing", routing, store, graph, random);
}

}  // namespace morvik::alg_layered::p5edges
