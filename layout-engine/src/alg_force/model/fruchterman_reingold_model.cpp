#include <algorithm>
#include <cmath>

#include "alg_force/force_options.hpp"
#include "alg_force/model/force_model.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

void FruchtermanReingoldModel::initialize(FArena& arena, FGraph& component) {
    temperature = component.properties.get(options::TEMPERATURE);
    // The declared lower bound: 0 iterations would make the step infinite, fewer would make the
    // temperature grow for ever.
    const std::int32_t iterations = std::max(component.properties.get(options::ITERATIONS), 1);
    temperature_step = temperature / iterations;
    double width = 0.0;
    double height = 0.0;
    for (FNodeId id : component.nodes) {
        width += arena.node(id).size.x;
        height += arena.node(id).size.y;
    }
    const double n = static_cast<double>(component.nodes.size());
    k = std::sqrt((width * height) / (2.0 * n)) * (component.properties.get(options::SPACING_NODE_NODE) * 0.01);
}

KVector FruchtermanReingoldModel::calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer,
                                                    std::size_t forcee) {
    if (!avoid_same_position(set, random, forcer, forcee)) return {};
    const KVector delta = set.position[forcee] - set.position[forcer];
    const double len = delta.length();
    const double d = std::max(0.0, len - set.half_extent[forcer] - set.half_extent[forcee]);
    double f = set.priority[forcer] * (d > 0.0 ? k * k / d : k * k * 100.0);
    const std::int32_t c = set.connection(forcer, forcee);
    if (c > 0) f = f - c * (d * d / k);
    return delta * (f * temperature / len);
}

}  // namespace morvik::alg_force::model
