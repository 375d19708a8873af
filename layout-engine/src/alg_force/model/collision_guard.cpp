#include "alg_force/model/force_model.hpp"
#include "core/javacompat/java_random.hpp"

namespace morvik::alg_force::model {

using graph::KVector;

namespace {

// Wiggles that leave the two together, in a row, before the pair is given up for this iteration.
constexpr int WIGGLE_LIMIT = 64;

bool together(const ParticleSet& set, std::size_t u, std::size_t v) {
    const KVector& a = set.position[u];
    const KVector& b = set.position[v];
    return a.x - b.x == 0.0 && a.y - b.y == 0.0;
}

void wiggle(KVector& p, JavaRandom& random) {
    p.x += random.next_double() - 0.5;
    p.y += random.next_double() - 0.5;
}

}  // namespace

bool avoid_same_position(ParticleSet& set, JavaRandom& random, std::size_t u, std::size_t v) {
    // Two bend points step along their edges' normals; when that cannot separate them (an edge
    // of zero length, or both edges giving the same step) they are wiggled like other particles.
    bool step_along_normals = set.is_bendpoint(u) && set.is_bendpoint(v);
    int failed_wiggles = 0;
    while (together(set, u, v)) {
        if (step_along_normals) {
            const KVector du = set.edge_vector(u);
            const KVector dv = set.edge_vector(v);
            const double lu = du.length();
            const double lv = dv.length();
            if (lu == 0.0 || lv == 0.0) {
                step_along_normals = false;
                continue;
            }
            set.position[u] += KVector{2.0 * du.x / lu, 2.0 * -du.y / lu};
            set.position[v] += KVector{2.0 * dv.x / lv, 2.0 * -dv.y / lv};
            if (together(set, u, v)) step_along_normals = false;
            continue;
        }
        wiggle(set.position[u], random);
        wiggle(set.position[v], random);
        if (together(set, u, v) && ++failed_wiggles == WIGGLE_LIMIT) return false;
    }
    return true;
}

}  // namespace morvik::alg_force::model
