/*
 * Computes the Eades displacements: the vector from forcer to forcee times a scalar factor, which
 * pushes when positive and pulls when negative. The settings must be initialized before a factor
 * is computed. The sum over all forcers fills the term arrays in one loop and leaves the ordered
 * adding to sum_displacements.
 */
#include <cmath>

#include "alg_force/force_options.hpp"
#include "alg_force/model/pair_sum.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

// With spring length 80 and weight 1, a gap of 160 gives -ln 2, a pull of about 0.69; a gap of 40
// gives the same as a push.
inline double factor(double len, double d, double priority, std::int32_t c, const EadesModel& m) {
    return eades_factor(len, d, priority, c, m.spring_length, m.repulsion_factor);
}

}  // namespace

void EadesModel::initialize(FArena&, FGraph& component) {
    maximal_iterations = component.properties.get(options::ITERATIONS);
    spring_length = component.properties.get(options::SPACING_NODE_NODE);
    // The spring's logarithm needs a positive, finite length; any other spacing reads as the default.
    if (!(spring_length > 0.0) || !std::isfinite(spring_length)) {
        spring_length = *options::SPACING_NODE_NODE.default_value();
    }
    repulsion_factor = component.properties.get(options::REPULSION);
}

KVector EadesModel::calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t forcer, std::size_t forcee) {
    // A pair that stays together adds nothing; its length of 0 would otherwise be a divisor.
    if (!avoid_same_position(set, random, forcer, forcee)) return {};
    const KVector delta = set.position(forcee) - set.position(forcer);
    const double len = delta.length();
    return delta * factor(len, gap(len, set.half_extent[forcer], set.half_extent[forcee]), set.priority[forcer],
                          set.connection(forcer), *this);
}

KVector EadesModel::displacement_of(ParticleSet& set, JavaRandom& random, std::size_t forcee) {
    return sum_displacements(*this, set, random, forcee, [&](std::size_t begin) {
        const std::size_t end = set.count();
        const double vx = set.x[forcee];
        const double vy = set.y[forcee];
        const double vh = set.half_extent[forcee];
        // The forcee's own slot also divides by a length of 0, but add_terms skips it.
        for (std::size_t u = begin; u < end; ++u) {
            const double dx = vx - set.x[u];
            const double dy = vy - set.y[u];
            const double len = std::sqrt(dx * dx + dy * dy);
            const double f = factor(len, gap(len, set.half_extent[u], vh), set.priority[u], set.connection_to_forcee[u], *this);
            set.term_x[u] = dx * f;
            set.term_y[u] = dy * f;
        }
    });
}

}  // namespace morvik::alg_force::model
