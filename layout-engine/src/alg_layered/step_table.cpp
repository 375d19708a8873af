/*
 * Dispatches a pipeline step on its recorded kind, so the pointer called is the one that kind's
 * constructor filled in.
 */
#include "alg_layered/step_table.hpp"

#include "core/javacompat/java_random.hpp"

namespace morvik::alg_layered::step_table {

StepResult run(const Operation& operation, std::string_view what, std::string_view name, graph::LGraphArena& store,
               graph::LGraphId graph, core::javacompat::JavaRandom& random) {
    switch (operation.kind) {
        case Operation::Kind::WITH_RANDOM: return operation.with_random(store, graph, random);
        case Operation::Kind::PLAIN: return operation.plain(store, graph);
        case Operation::Kind::TODO: break;
    }
    return std::unexpected("TODO: " + std::string(what) + " " + std::string(name) + " is not implemented yet");
}

}  // namespace morvik::alg_layered::step_table
