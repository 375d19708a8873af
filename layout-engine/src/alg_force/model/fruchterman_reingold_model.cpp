#include <algorithm>
#include <cmath>

#include "alg_force/force_options.hpp"
#include "alg_force/model/pair_sum.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

// The factor by which the vector from forcer to forcee (length len, gap d between the boxes) is
// scaled: repulsion k^2 / d times the forcer's priority, less attraction c d^2 / k for connected pairs.
// Every operation runs whatever the branch, and the results are selected, so the loop over
// forcers compiles to straight vector code.
inline double factor(double len, double d, double priority, std::int32_t c, double k, double temperature,
                     double k_squared, double k_squared_100) {
    const double repulsion = k_squared / d;
    const double attraction = c * (d * d / k);
    const double f = priority * (d > 0.0 ? repulsion : k_squared_100);
    return (c > 0 ? f - attraction : f) * temperature / len;
}

inline double gap(double len, double forcer_half, double forcee_half) {
    const double d = len - forcer_half - forcee_half;
    return d > 0.0 ? d : 0.0;
}

}  // namespace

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
    const KVector delta = set.position(forcee) - set.position(forcer);
    const double len = delta.length();
    const double d = gap(len, set.half_extent[forcer], set.half_extent[forcee]);
    const double f = factor(len, d, set.priority[forcer], set.connection(forcer), k, temperature, k * k, k * k * 100.0);
    return delta * f;
}

KVector FruchtermanReingoldModel::displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee) {
    const double k_squared = k * k;
    const double k_squared_100 = k * k * 100.0;
    return sum_displacements(*this, set, random, forcee, [&](std::size_t begin, std::size_t end) {
        const double vx = set.x[forcee];
        const double vy = set.y[forcee];
        const double vh = set.half_extent[forcee];
        const double* x = set.x.data();
        const double* y = set.y.data();
        const double* h = set.half_extent.data();
        const std::int32_t* p = set.priority.data();
        const std::int32_t* c = set.connection_to_forcee.data();
        double* tx = set.term_x.data();
        double* ty = set.term_y.data();
        const double kk = k;
        const double t = temperature;
        for (std::size_t u = begin; u < end; ++u) {
            const double dx = vx - x[u];
            const double dy = vy - y[u];
            const double len = std::sqrt(dx * dx + dy * dy);
            const double f = factor(len, gap(len, h[u], vh), p[u], c[u], kk, t, k_squared, k_squared_100);
            tx[u] = dx * f;
            ty[u] = dy * f;
        }
    });
}

}  // namespace morvik::alg_force::model
