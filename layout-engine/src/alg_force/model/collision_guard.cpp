#include "alg_force/model/force_model.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

// Wiggles that leave the two together, in a row, before the pair is given up for this iteration.
constexpr int WIGGLE_LIMIT = 64;

void wiggle(ParticleSet& set, std::size_t p, JavaRandom& random) {
    set.x[p] += random.next_double() - 0.5;
    set.y[p] += random.next_double() - 0.5;
}

void step(ParticleSet& set, std::size_t p, const KVector& d, double len) {
    set.x[p] += 2.0 * d.x / len;
    set.y[p] += 2.0 * -d.y / len;
}

}  // namespace

bool avoid_same_position(ParticleSet& set, JavaRandom& random, std::size_t u, std::size_t v) {
    // Two bend points step along their edges' normals; when that cannot separate them (an edge
    // of zero length, or both edges giving the same step) they are wiggled like other particles.
    bool step_along_normals = set.is_bendpoint(u) && set.is_bendpoint(v);
    int failed_wiggles = 0;
    while (set.together(u, v)) {
        if (step_along_normals) {
            const KVector du = set.edge_vector(u);
            const KVector dv = set.edge_vector(v);
            const double lu = du.length();
            const double lv = dv.length();
            if (lu == 0.0 || lv == 0.0) {
                step_along_normals = false;
                continue;
            }
            step(set, u, du, lu);
            step(set, v, dv, lv);
            if (set.together(u, v)) step_along_normals = false;
            continue;
        }
        wiggle(set, u, random);
        wiggle(set, v, random);
        if (set.together(u, v) && ++failed_wiggles == WIGGLE_LIMIT) return false;
    }
    return true;
}

}  // namespace morvik::alg_force::model
