/*
 * Runs the force simulation of one component, from its start positions to the model's last
 * iteration. The entry point prepares the component in the arena, has the model read its settings
 * and picks the loop built for the model's concrete type. That loop works on a ParticleSet, filled
 * from the arena at the start of an iteration and written back at its end. Displacements are all
 * computed before they are applied, so a pass reads the positions it began with, except where the
 * collision guard moves particles.
 */
#include <algorithm>
#include <type_traits>
#include <vector>

#include "alg_force/force_options.hpp"
#include "alg_force/model/block_sweep.hpp"
#include "alg_force/model/force_model.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

double clamped(double d, double bound) {
    if (d < -bound) return -bound;
    if (d > bound) return bound;
    return d;
}

// The iterations of one component; the model type is known here, so its calls are direct.
template <class Model>
void iterate(Model& model, FArena& arena, FGraph& component, JavaRandom& random, double bound) {
    ParticleSet set;
    set.gather(arena, component);
    const std::size_t count = set.count();
    std::vector<KVector> displacement(count);
    // The two models' iterations run by blocks of four particles where they can.
    constexpr bool blockwise = std::is_same_v<Model, EadesModel> || std::is_same_v<Model, FruchtermanReingoldModel>;
    BlockSweep sweep;
    const bool use_blocks = blockwise && block_sweep_enabled();
    if (use_blocks) sweep.prepare(set, component);
    std::int32_t iteration = 0;
    do {
        // Must come before load_positions, which copies the label and bend point positions out of
        // the arena.
        for (FEdgeId e : component.edges) {
            for (FLabelId l : arena.edge(e).labels) arena.refresh_label_position(l);
            arena.distribute_bendpoints(e);
        }
        model.iteration_done();
        set.load_positions(arena);
        bool done = false;
        // When the sweep gives up, done stays false and the loop below overwrites every
        // displacement.
        if constexpr (blockwise) done = use_blocks && sweep.run(model, set, displacement);
        for (std::size_t v = 0; v < count && !done; ++v) {
            set.load_forcee(component, v);
            displacement[v] = model.displacement_of(set, random, v);
            // Weights left behind would be read as attractions of the next forcee.
            set.clear_forcee(component, v);
        }
        for (std::size_t v = 0; v < count; ++v) {
            set.x[v] += clamped(displacement[v].x, bound);
            set.y[v] += clamped(displacement[v].y, bound);
        }
        set.store_positions(arena);
        ++iteration;
    } while (model.more_iterations(iteration));
}

}  // namespace

KVector ForceModel::displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee) {
    KVector sum;
    for (std::size_t u = 0; u < set.count(); ++u) {
        if (u != forcee) sum += calc_displacement(set, random, u, forcee);
    }
    return sum;
}

void layout(ForceModel& model, FArena& arena, FGraph& component, JavaRandom& random) {
    component.calc_adjacency(arena);
    const double n = static_cast<double>(component.nodes.size());
    const double m = static_cast<double>(component.edges.size());

    if (!component.properties.get(core::options_gen::INTERACTIVE)) {
        for (FNodeId id : component.nodes) {
            KVector& p = arena.node(id).position;
            p.x = random.next_double() * n;
            p.y = random.next_double() * n;
        }
    }

    // The bend points must exist before iterate gathers the particles, since the set's arrays are
    // sized once.
    for (FEdgeId e : component.edges) {
        const std::int32_t k = arena.edge(e).properties.get(options::REPULSIVE_POWER);
        if (k <= 0) continue;
        for (std::int32_t i = 0; i < k; ++i) component.bendpoints.push_back(arena.create_bendpoint(e));
        arena.distribute_bendpoints(e);
    }

    model.initialize(arena, component);
    // The loop in iterate tests only after its first pass, so a model that wants no iteration has
    // to be caught here.
    if (!model.more_iterations(0)) return;
    // 20 nodes and 30 edges give 350; 10 nodes and 12 edges give 172, raised to 256.
    const double bound = std::max(16.0 * n + m, 256.0);

    if (auto* eades = dynamic_cast<EadesModel*>(&model)) {
        iterate(*eades, arena, component, random, bound);
    } else if (auto* fr = dynamic_cast<FruchtermanReingoldModel*>(&model)) {
        iterate(*fr, arena, component, random, bound);
    } else {
        iterate(model, arena, component, random, bound);
    }
}

}  // namespace morvik::alg_force::model
