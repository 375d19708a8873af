#include <algorithm>
#include <cmath>

#include "alg_force/force_options.hpp"
#include "alg_force/model/pair_sum.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

// The factor by which the vector from forcer to forcee (length len, gap d between the boxes) is
// scaled: repulsion k^2 / d times the forcer's priority, less attraction c d^2 / k for connected pairs.
// The factor by which the vector from forcer to forcee (length len, gap d between the boxes) is
// scaled: repulsion k^2 / d times the forcer's priority, less attraction c d^2 / k for connected pairs.
inline double factor(double len, double d, double priority, std::int32_t c, double k, double temperature,
                     double k_squared, double k_squared_100) {
    double f = priority * (d > 0.0 ? k_squared / d : k_squared_100);
    if (c > 0) f = f - c * (d * d / k);
    return f * temperature / len;
}

struct Forcee {
    double x, y, half_extent;
};

struct Settings {
    double k, temperature, k_squared, k_squared_100;
};

// The terms of the forcers [begin, end) on one forcee, into tx and ty, as if no forcer attracted
// it: the caller recomputes the few attracting ones.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void repulsion_terms(const double* __restrict x, const double* __restrict y, const double* __restrict h,
                     const std::int32_t* __restrict p, double* __restrict tx, double* __restrict ty, std::size_t begin,
                     std::size_t end, Forcee v, Settings s) {
    for (std::size_t u = begin; u < end; ++u) {
        const double dx = v.x - x[u];
        const double dy = v.y - y[u];
        const double len = std::sqrt(dx * dx + dy * dy);
        const double d = gap(len, h[u], v.half_extent);
        const double f = p[u] * (d > 0.0 ? s.k_squared / d : s.k_squared_100) * s.temperature / len;
        tx[u] = dx * f;
        ty[u] = dy * f;
    }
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
    const Settings settings{k, temperature, k * k, k * k * 100.0};
    return sum_displacements(*this, set, random, forcee, [&](std::size_t begin) {
        const Forcee v{set.x[forcee], set.y[forcee], set.half_extent[forcee]};
        repulsion_terms(set.x.data(), set.y.data(), set.half_extent.data(), set.priority.data(), set.term_x.data(),
                        set.term_y.data(), begin, set.count(), v, settings);
        for (std::uint32_t u : set.attracted) {
            if (u < begin || set.connection_to_forcee[u] <= 0) continue;
            const double dx = v.x - set.x[u];
            const double dy = v.y - set.y[u];
            const double len = std::sqrt(dx * dx + dy * dy);
            const double f = factor(len, gap(len, set.half_extent[u], v.half_extent), set.priority[u],
                                    set.connection_to_forcee[u], k, temperature, settings.k_squared,
                                    settings.k_squared_100);
            set.term_x[u] = dx * f;
            set.term_y[u] = dy * f;
        }
    });
}

}  // namespace morvik::alg_force::model
