#include <algorithm>
#include <cmath>

#include "alg_force/force_options.hpp"
#include "alg_force/model/force_model.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

void EadesModel::initialize(FArena&, FGraph& component) {
    maximal_iterations = component.properties.get(options::ITERATIONS);
    spring_length = component.properties.get(options::SPACING_NODE_NODE);
    repulsion_factor = component.properties.get(options::REPULSION);
}

KVector EadesModel::calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer, std::size_t forcee) {
    if (!avoid_same_position(set, random, forcer, forcee)) return {};
    const KVector delta = set.position[forcee] - set.position[forcer];
    const double len = delta.length();
    const double d = std::max(0.0, len - set.half_extent[forcer] - set.half_extent[forcee]);
    const std::int32_t c = set.connection(forcer, forcee);
    double f;
    if (c > 0) {
        f = d > 0.0 ? -std::log(d / spring_length) * c : 100.0 * c;
    } else {
        const double r = d > 0.0 ? repulsion_factor / (d * d) : repulsion_factor * 100.0;
        f = r * set.priority[forcer];
    }
    return delta * (f / len);
}

}  // namespace morvik::alg_force::model
