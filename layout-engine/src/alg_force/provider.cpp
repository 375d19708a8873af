/*
 * Computes the force layout of one level. Micro layout comes first unless the level opts out, then
 * the level is imported into an arena, split into components, run through the chosen model,
 * recombined and written back to the graph. A failed micro layout or import returns its error
 * before anything is written back. The imported arena is shared by every later step, so it has to
 * live until the write-back.
 */
#include "alg_force/provider.hpp"

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "alg_common/nodespacing/node_micro_layout.hpp"
#include "alg_force/components/components.hpp"
#include "alg_force/force_options.hpp"
#include "alg_force/importer/importer.hpp"
#include "alg_force/model/force_model.hpp"
#include "core/engine/phase_clock.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_force {

namespace {

// The generator of one layout run: seeded with the level's seed, or with the wall clock in
// nanoseconds for a seed of 0 (a clock before the epoch seeds as 0).
core::javacompat::JavaRandom make_random(std::int32_t seed) {
    if (seed != 0) return core::javacompat::JavaRandom(seed);
    std::timespec now{};
    if (std::timespec_get(&now, TIME_UTC) != TIME_UTC || now.tv_sec < 0) return core::javacompat::JavaRandom(0);
    // Unsigned arithmetic wraps on overflow instead of being undefined; the result is then
    // reinterpreted as the signed seed.
    const std::uint64_t nanos =
        static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
    return core::javacompat::JavaRandom(static_cast<std::int64_t>(nanos));
}

// EADES is the only strategy tested for, so every other value gets the Fruchterman-Reingold model.
std::unique_ptr<model::ForceModel> make_model(options::ForceModelStrategy strategy) {
    if (strategy == options::ForceModelStrategy::EADES) return std::make_unique<model::EadesModel>();
    return std::make_unique<model::FruchtermanReingoldModel>();
}

}  // namespace

std::expected<void, std::string> ForceLayoutProvider::layout(graph::RuvGraph& graph, graph::NodeId node) {
    return provider::force_layout(graph, node);
}

namespace provider {

std::expected<void, std::string> execute_node_micro_layout(graph::RuvGraph& graph, graph::NodeId node) {
    return alg_common::nodespacing::execute_node_micro_layout(graph, node);
}

std::expected<void, std::string> force_layout(graph::RuvGraph& graph, graph::NodeId node) {
    if (!graph.node(node).properties.get(core::options_gen::OMIT_NODE_MICRO_LAYOUT)) {
        if (auto done = execute_node_micro_layout(graph, node); !done) return done;
    }
    auto imported = importer::import_graph(graph, node);
    if (!imported) return std::unexpected(std::move(imported.error()));
    FArena& arena = imported->arena;

    // The seed and the model are read here because the lambda below moves the imported graph away,
    // its properties included.
    core::javacompat::JavaRandom random = make_random(imported->graph.properties.get(options::RANDOM_SEED));
    std::unique_ptr<model::ForceModel> force_model = make_model(imported->graph.properties.get(options::MODEL));

    // The lambda bounds the phase clock's scope to splitting, iterating and recombining; import
    // and write-back stay outside it.
    const FGraph result = [&] {
        const core::PhaseClock::Scope phases;
        std::vector<FGraph> components = components::split(arena, std::move(imported->graph));
        for (FGraph& component : components) model::layout(*force_model, arena, component, random);
        return components::recombine(arena, std::move(components));
    }();
    importer::apply_layout(arena, result, graph);
    return {};
}

}  // namespace provider

}  // namespace morvik::alg_force
