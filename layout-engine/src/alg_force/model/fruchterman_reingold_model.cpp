#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "alg_force/force_options.hpp"
#include "alg_force/model/pair_sum.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

inline double factor(double len, double d, double priority, std::int32_t c, double k, double temperature,
                     double k_squared, double k_squared_100) {
    return fruchterman_reingold_factor(len, d, priority, c, k, temperature, k_squared, k_squared_100);
}

struct Forcee {
    std::size_t index;
    double x, y, half_extent;
};

struct Settings {
    double k, temperature, k_squared, k_squared_100;
};

struct Forcers {
    const double* x;
    const double* y;
    const double* half_extent;
    const std::int32_t* priority;
    const std::int32_t* connection;
    std::size_t count;
};

struct PartialSum {
    double x, y;
    std::size_t stop;  // the first forcer that shares the forcee's position, or the count
};

using Doubles4 = double __attribute__((vector_size(32)));
using Longs4 = long long __attribute__((vector_size(32)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

// Adds to (sx, sy), in forcer order from `begin`, the displacement of the forcee by each forcer
// until one shares the forcee's position. Four forcers at a time are computed as one vector while
// the previous four are added, so the additions, which must stay in order, cost little extra.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
PartialSum add_displacements(const Forcers& f, std::size_t begin, const Forcee& v, const Settings& s, double sx,
                             double sy) {
    std::size_t u = begin;
    for (; u + 4 <= f.count; u += 4) {
        Doubles4 x, y, half, dx, dy;
        Ints4 p, c;
        std::memcpy(&x, f.x + u, sizeof x);
        std::memcpy(&y, f.y + u, sizeof y);
        std::memcpy(&half, f.half_extent + u, sizeof half);
        std::memcpy(&p, f.priority + u, sizeof p);
        std::memcpy(&c, f.connection + u, sizeof c);
        dx = v.x - x;
        dy = v.y - y;
        const Doubles4 squared = dx * dx + dy * dy;
        const Doubles4 len = {std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]), std::sqrt(squared[3])};
        Doubles4 d = len - half - v.half_extent;
        d = d > 0.0 ? d : Doubles4{};
        const Doubles4 priority = __builtin_convertvector(p, Doubles4);
        const Doubles4 repulsion = s.k_squared / d;
        Doubles4 force = priority * (d > 0.0 ? repulsion : Doubles4{} + s.k_squared_100);
        const Longs4 attracts = __builtin_convertvector(c > 0, Longs4);
        if (attracts[0] | attracts[1] | attracts[2] | attracts[3]) {
            const Doubles4 attraction = __builtin_convertvector(c, Doubles4) * (d * d / s.k);
            force = attracts ? force - attraction : force;
        }
        const Doubles4 scale = force * s.temperature / len;
        const Doubles4 tx = dx * scale;
        const Doubles4 ty = dy * scale;
        const Longs4 hit = (dx == 0.0) & (dy == 0.0);
        for (std::size_t i = 0; i < 4; ++i) {
            if (u + i == v.index) continue;
            if (hit[i]) return {sx, sy, u + i};
            sx += tx[i];
            sy += ty[i];
        }
    }
    for (; u < f.count; ++u) {
        if (u == v.index) continue;
        const double dx = v.x - f.x[u];
        const double dy = v.y - f.y[u];
        if (dx == 0.0 && dy == 0.0) return {sx, sy, u};
        const double len = std::sqrt(dx * dx + dy * dy);
        const double d = gap(len, f.half_extent[u], v.half_extent);
        const double scale = factor(len, d, f.priority[u], f.connection[u], s.k, s.temperature, s.k_squared,
                                    s.k_squared_100);
        sx += dx * scale;
        sy += dy * scale;
    }
    return {sx, sy, f.count};
}

}  // namespace

void FruchtermanReingoldModel::initialize(FArena& arena, FGraph& component) {
    temperature = component.properties.get(options::TEMPERATURE);
    // The declared lower bound: 0 iterations would make the step infinite, fewer would make the
    // temperature grow for ever.
    const std::int32_t iterations = std::max(component.properties.get(options::ITERATIONS), 1);
    temperature_step = temperature / iterations;
    // A positive temperature so small that the step rounds to 0 would never cool down: lower it by
    // the smallest step there is, which ends within half the iterations asked for.
    if (temperature > 0.0 && temperature_step == 0.0) {
        temperature_step = std::numeric_limits<double>::denorm_min();
    }
    double width = 0.0;
    double height = 0.0;
    for (FNodeId id : component.nodes) {
        width += arena.node(id).size.x;
        height += arena.node(id).size.y;
    }
    const double n = static_cast<double>(component.nodes.size());
    const double base = std::sqrt((width * height) / (2.0 * n));
    k = base * (component.properties.get(options::SPACING_NODE_NODE) * 0.01);
    // The attraction divides by k and the repulsion grows with k squared: a spacing that makes k
    // squared 0 or not finite (0, NaN, infinite, or so small or large that the square leaves the
    // range) reads as the default.
    if (!(k * k > 0.0) || !std::isfinite(k * k)) k = base * (*options::SPACING_NODE_NODE.default_value() * 0.01);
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
    const Forcers forcers{set.x.data(), set.y.data(), set.half_extent.data(), set.priority.data(),
                          set.connection_to_forcee.data(), set.count()};
    auto forcee_now = [&] { return Forcee{forcee, set.x[forcee], set.y[forcee], set.half_extent[forcee]}; };
    PartialSum sum = add_displacements(forcers, 0, forcee_now(), settings, 0.0, 0.0);
    while (sum.stop < set.count()) {
        // The collision guard moves the forcee (and the forcer), so the rest starts from its new place.
        const KVector d = calc_displacement(set, random, sum.stop, forcee);
        sum = add_displacements(forcers, sum.stop + 1, forcee_now(), settings, sum.x + d.x, sum.y + d.y);
    }
    return {sum.x, sum.y};
}

}  // namespace morvik::alg_force::model
