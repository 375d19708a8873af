/*
 * Builds a one-dimensional constraint graph from a layered graph, runs the chosen strategy's steps
 * on it and writes the resulting places back. The transformer outlives the whole run, because its
 * vertical segments feed the spacings, its lock flags feed one of the lock predicates, and it
 * carries the result back into the store. Each strategy is a constant list of steps that one loop
 * interprets, so the order within a list is what defines the strategy. A run that fails is undone
 * and reported as success, while a failed transformation is returned to the caller.
 */
#include "alg_layered/processors/horizontal_compactor.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "alg_common/compaction/quadratic_constraint_calculation.hpp"
#include "alg_layered/compaction/edge_aware_scanline.hpp"
#include "alg_layered/compaction/network_simplex_compaction.hpp"
#include "alg_layered/layered_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::horizontal_compactor {

namespace {

namespace ac = alg_common::compaction;
using options_gen::ConstraintCalculationStrategy;
using options_gen::GraphCompactionStrategy;
using core::options_gen::Direction;

constexpr Step LEFT_STEPS[] = {Step::COMPACT};
constexpr Step RIGHT_STEPS[] = {Step::TURN_RIGHT, Step::COMPACT};
// The lock step stands after the turn, so the first pass runs before this lock is set and only the
// second is bound by it. Starting with no direction set, the graph is compacted LEFT, then RIGHT
// under the lock.
constexpr Step CONSTRAINT_LOCKING_STEPS[] = {Step::COMPACT, Step::TURN_RIGHT, Step::CONSTRAINT_LOCK, Step::COMPACT};
constexpr Step CONNECTION_LOCKING_STEPS[] = {Step::COMPACT, Step::TURN_RIGHT, Step::CONNECTION_LOCK, Step::COMPACT};
constexpr Step EDGE_LENGTH_STEPS[] = {Step::EDGE_LENGTH};

// The network simplex compaction in place of the compactor's own: the same preparation as
// `compact`, then the solver.
StepResult edge_length(ac::OneDimensionalCompactor& compactor, graph::LGraphArena& store,
                       const compaction::LGraphToCGraphTransformer& transformer,
                       const compaction::SpecialSpacingsHandler& spacings) {
    // Comes before the counters are reset, so a failed change of direction returns with them
    // untouched.
    if (compactor.direction == Direction::UNDEFINED) {
        if (auto r = compactor.change_direction(Direction::LEFT); !r) return r;
    }
    // Both loops restore working state, so counts and positions left by an earlier pass do not
    // leak into the solver.
    for (ac::CGroup& g : compactor.cgraph.cgroups) g.in_degree = g.in_degree_total;
    for (ac::CNode& n : compactor.cgraph.cnodes) n.start_pos = ac::NEGATIVE_INFINITY;
    return compaction::network_simplex_compaction::compact(compactor, store, transformer, spacings);
}

}  // namespace

// The spans point at constants with static lifetime, so callers may keep them.
std::span<const Step> strategy_steps(GraphCompactionStrategy strategy) noexcept {
    switch (strategy) {
        case GraphCompactionStrategy::LEFT: return LEFT_STEPS;
        case GraphCompactionStrategy::RIGHT: return RIGHT_STEPS;
        case GraphCompactionStrategy::LEFT_RIGHT_CONSTRAINT_LOCKING: return CONSTRAINT_LOCKING_STEPS;
        case GraphCompactionStrategy::LEFT_RIGHT_CONNECTION_LOCKING: return CONNECTION_LOCKING_STEPS;
        case GraphCompactionStrategy::EDGE_LENGTH: return EDGE_LENGTH_STEPS;
        case GraphCompactionStrategy::NONE: break;
    }
    return {};
}

// The count is looked up at each call, not captured, so the answer follows the graph's current
// constraints. It belongs to the group: with a total of 0 all its nodes are locked, with 1 none
// are.
ac::LockPredicate constraint_lock() {
    return [](const ac::CGraph& cgraph, std::size_t node, Direction) {
        return cgraph.group(cgraph.group_of(node)).in_degree_total == 0;
    };
}

ac::LockPredicate connection_lock(std::vector<compaction::DirectionFlags> locks) {
    // The predicate owns its flags and so does not depend on the caller's list. The bound is
    // tested before indexing: with 3 flags, node 3 gives false.
    return [locks = std::move(locks)](const ac::CGraph&, std::size_t node, Direction direction) {
        return node < locks.size() && locks[node].get(direction);
    };
}

StepResult run_strategy(ac::OneDimensionalCompactor& compactor, GraphCompactionStrategy strategy,
                        graph::LGraphArena& store, const compaction::LGraphToCGraphTransformer& transformer,
                        const compaction::SpecialSpacingsHandler& spacings) {
    for (const Step step : strategy_steps(strategy)) {
        // Starts out as success, which is what steps that merely set a lock leave in it.
        StepResult r;
        switch (step) {
            case Step::COMPACT: r = compactor.compact(); break;
            case Step::TURN_RIGHT: r = compactor.change_direction(Direction::RIGHT); break;
            case Step::CONSTRAINT_LOCK: compactor.lock = constraint_lock(); break;
            // Passes a copy, since the transformer is const here.
            case Step::CONNECTION_LOCK: compactor.lock = connection_lock(transformer.locks); break;
            case Step::EDGE_LENGTH: r = edge_length(compactor, store, transformer, spacings); break;
        }
        if (!r) return r;
    }
    // Runs for an empty step list too, and its own failure counts as a failure of the run.
    return compactor.change_direction(Direction::LEFT);
}

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const auto& options = store.graph(graph).properties;
    const GraphCompactionStrategy strategy = options.get(options_gen::COMPACTION_POST_COMPACTION_STRATEGY);
    if (strategy == GraphCompactionStrategy::NONE) return {};
    const ConstraintCalculationStrategy constraints = options.get(options_gen::COMPACTION_POST_COMPACTION_CONSTRAINTS);

    compaction::LGraphToCGraphTransformer transformer;
    // Has to precede the spacings and side flags below, which read the vertical segments it leaves
    // in the transformer.
    auto cgraph = transformer.transform(store, graph);
    if (!cgraph) return std::unexpected(std::move(cgraph.error()));

    const compaction::SpecialSpacingsHandler spacings(store, graph, transformer.vertical_segments);
    std::vector<compaction::DirectionFlags> node_sides;
    node_sides.reserve(transformer.vertical_segments.size());
    // Keeps the order of the segments, so entry i describes segment i.
    for (const compaction::VerticalSegment& s : transformer.vertical_segments) node_sides.push_back(s.node_sides);

    ac::OneDimensionalCompactor compactor(std::move(*cgraph));
    // The compactor owns a copy, while the local handler is still passed to the strategy.
    compactor.spacings_handler = std::make_unique<compaction::SpecialSpacingsHandler>(spacings);
    switch (constraints) {
        case ConstraintCalculationStrategy::SCANLINE:
            compactor.constraint_algorithm = std::make_unique<compaction::EdgeAwareScanlineConstraintCalculation>(
                compaction::EdgeAwareScanlineConstraintCalculation::from_graph(store, graph, std::move(node_sides)));
            break;
        case ConstraintCalculationStrategy::QUADRATIC:
            compactor.constraint_algorithm = std::make_unique<ac::QuadraticConstraintCalculation>();
            break;
    }

    // The network simplex compaction nudges north/south ports by fractions while it builds its
    // problem; their places are kept so that a compaction given up leaves them as they were.
    std::vector<std::pair<graph::LPortId, graph::KVector>> ports;
    // For other strategies the list stays empty, and the restoring loop below does nothing.
    if (strategy == GraphCompactionStrategy::EDGE_LENGTH) {
        for (const graph::LayerId layer : store.graph(graph).layers) {
            for (const graph::LNodeId node : store.layer(layer).nodes) {
                for (const graph::LPortId port : store.node(node).ports) ports.emplace_back(port, store.port(port).position);
            }
        }
    }
    // A compaction that cannot be carried out (constraints that contradict each other, as the
    // hitboxes of a self-loop beside a node can give, or distances beyond the integers of the network
    // simplex solver) is given up: the drawing stays as placed and routed, which is already sound.
    if (auto r = run_strategy(compactor, strategy, store, transformer, spacings); !r) {
        for (const auto& [port, position] : ports) store.port(port).position = position;
        return {};
    }
    // Reached only after a run that succeeded and ended in direction LEFT.
    compactor.finished = true;
    transformer.apply_layout(store, compactor.cgraph);
    return {};
}

}  // namespace morvik::alg_layered::processors::horizontal_compactor
