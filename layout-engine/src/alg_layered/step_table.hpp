// How the tables of pipeline steps are written: one row per strategy of a step kind, in value order,
// each naming its operation, whether it borrows the run's random state and whether it works on the
// whole hierarchy of a joint run. The processor table is in pipeline.cpp, each phase's strategy
// table beside the phase's strategies (`<phase>/strategies.cpp`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "alg_layered/step.hpp"
#include "fail.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::step_table {

// What a step runs: an operation with or without the random state, or nothing yet (TODO). The
// signature is recorded apart from the pointer, so that the tables can be checked at compile time.
struct Operation {
    enum class Kind : std::uint8_t { TODO, PLAIN, WITH_RANDOM };
    Kind kind = Kind::TODO;
    PlainOperation plain = nullptr;
    RandomOperation with_random = nullptr;

    constexpr Operation() = default;
    constexpr Operation(PlainOperation op) : kind(Kind::PLAIN), plain(op) {}
    constexpr Operation(RandomOperation op) : kind(Kind::WITH_RANDOM), with_random(op) {}
    constexpr bool built() const { return kind != Kind::TODO; }
};
constexpr Operation TODO{};

// Column values, named so that the tables read as tables.
constexpr bool RANDOM = true;
constexpr bool NO_RANDOM = false;
constexpr bool HIERARCHY = true;
constexpr bool ONE_GRAPH = false;

// One strategy of a phase. Only the phase-3 step LAYER_SWEEP works on the whole hierarchy.
template <class Strategy>
struct StrategyRow {
    Strategy strategy;
    Operation operation;
    bool random_state;
    bool hierarchy_aware = ONE_GRAPH;
};

// Every table has one row per value, in value order, and a built operation takes the random state
// exactly when its row says so.
template <class Row, class Enum>
constexpr bool well_formed(std::span<const Row> rows) {
    if (rows.size() != morvik::graph::enum_count<Enum>()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if constexpr (requires { row.processor; }) {
            if (morvik::graph::ordinal(row.processor) != i) return false;
        } else {
            if (morvik::graph::ordinal(row.strategy) != i) return false;
        }
        if (row.operation.kind == Operation::Kind::PLAIN && row.random_state) return false;
        if (row.operation.kind == Operation::Kind::WITH_RANDOM && !row.random_state) return false;
    }
    return true;
}

// Whether any row works on the whole hierarchy.
template <class Row, std::size_t N>
constexpr bool any_hierarchy_aware(const Row (&rows)[N]) {
    for (const Row& row : rows)
        if (row.hierarchy_aware) return true;
    return false;
}

// Runs the operation; a row without one fails with "TODO: {what} {NAME} is not implemented yet".
StepResult run(const Operation& operation, std::string_view what, std::string_view name, graph::LGraphArena& store,
               graph::LGraphId graph, core::javacompat::JavaRandom& random);

template <class Strategy, std::size_t N>
const StrategyRow<Strategy>& row_of(const StrategyRow<Strategy> (&rows)[N], Strategy strategy) {
    const std::size_t i = morvik::graph::ordinal(strategy);
    if (i >= N) fail("unknown " + std::string(ruv_enum_type_name(strategy)) + " value");
    return rows[i];
}

template <class Strategy, std::size_t N>
StepResult run_phase(const StrategyRow<Strategy> (&rows)[N], std::string_view what, Strategy strategy,
                     graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random) {
    return run(row_of(rows, strategy).operation, what, morvik::graph::enum_name(strategy), store, graph, random);
}

}  // namespace morvik::alg_layered::step_table
