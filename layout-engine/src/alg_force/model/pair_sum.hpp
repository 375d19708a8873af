// The displacement of one forcee summed over all forcers. A model computes the pair terms of a
// run of forcers in one tight loop; they are added in forcer order, and a forcer that shares the
// forcee's position goes through the model's own calc_displacement (whose collision guard moves
// the forcee), after which the terms of the remaining forcers are computed again.
#pragma once

#include <cmath>
#include <cstdint>

#include "alg_force/model/force_model.hpp"

namespace morvik::alg_force::model {

// The space between two boxes on the line between their centres, as the models measure it: the
// centre distance less half of each box's diagonal, at least 0.
inline double gap(double len, double forcer_half, double forcee_half) {
    const double d = len - forcer_half - forcee_half;
    return d > 0.0 ? d : 0.0;
}

// The factor by which the Eades model scales the vector from forcer to forcee (length len, gap d
// between the boxes): a logarithmic spring for connected pairs, else repulsion by the inverse
// square of the gap times the forcer's priority.
inline double eades_factor(double len, double d, double priority, std::int32_t c, double spring_length,
                           double repulsion_factor) {
    double f;
    if (c > 0) {
        f = d > 0.0 ? -std::log(d / spring_length) * c : 100.0 * c;
    } else {
        const double r = d > 0.0 ? repulsion_factor / (d * d) : repulsion_factor * 100.0;
        f = r * priority;
    }
    return f / len;
}

// The factor by which the Fruchterman-Reingold model scales the vector from forcer to forcee:
// repulsion k^2 / d times the forcer's priority, less attraction c d^2 / k for connected pairs.
inline double fruchterman_reingold_factor(double len, double d, double priority, std::int32_t c, double k,
                                          double temperature, double k_squared, double k_squared_100) {
    double f = priority * (d > 0.0 ? k_squared / d : k_squared_100);
    if (c > 0) f = f - c * (d * d / k);
    return f * temperature / len;
}

struct RunSum {
    double x, y;
    std::size_t stop;  // the first forcer that shares the forcee's position, or the count
};

// Adds the terms of the forcers from `begin` on to (x, y) until one shares the forcee's position.
// Kept out of line so that the sums live in registers, away from the calls of the caller's loop.
[[gnu::noinline]] inline RunSum add_terms(const ParticleSet& set, std::size_t forcee, std::size_t begin, double x,
                                          double y) {
    const std::size_t count = set.count();
    const double* term_x = set.term_x.data();
    const double* term_y = set.term_y.data();
    std::size_t u = begin;
    for (; u < count; ++u) {
        if (u == forcee) continue;
        if (set.together(u, forcee)) [[unlikely]] break;
        x += term_x[u];
        y += term_y[u];
    }
    return {x, y, u};
}

// terms(begin) stores the displacement of the forcee by each forcer from begin to the end in
// set.term_x / set.term_y (the forcee's own slot is ignored).
template <class Model, class Terms>
graph::KVector sum_displacements(Model& model, ParticleSet& set, JavaRandom& random, std::size_t forcee,
                                 Terms&& terms) {
    const std::size_t count = set.count();
    terms(std::size_t{0});
    RunSum sum = add_terms(set, forcee, 0, 0.0, 0.0);
    while (sum.stop < count) {
        const graph::KVector d = model.calc_displacement(set, random, sum.stop, forcee);
        terms(sum.stop + 1);
        sum = add_terms(set, forcee, sum.stop + 1, sum.x + d.x, sum.y + d.y);
    }
    return {sum.x, sum.y};
}

}  // namespace morvik::alg_force::model
