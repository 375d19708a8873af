// The displacement of one forcee summed over all forcers, with the pair terms computed in runs:
// a model fills the terms of a run of forcers that do not share the forcee's position in one
// tight loop, and the collision guard's pairs go through the model's own calc_displacement.
#pragma once

#include "alg_force/model/force_model.hpp"

namespace morvik::alg_force::model {

// terms(begin, end) stores the displacement of the forcee by each forcer of [begin, end) in
// set.term_x / set.term_y (the forcee's own slot is ignored); the terms are added in forcer order.
template <class Model, class Terms>
graph::KVector sum_displacements(Model& model, ParticleSet& set, JavaRandom& random, std::size_t forcee,
                                 Terms&& terms) {
    graph::KVector sum;
    const std::size_t count = set.count();
    std::size_t begin = 0;
    while (begin < count) {
        std::size_t end = begin;
        while (end < count && (end == forcee || !set.together(end, forcee))) ++end;
        terms(begin, end);
        for (std::size_t u = begin; u < end; ++u) {
            if (u == forcee) continue;
            sum.x += set.term_x[u];
            sum.y += set.term_y[u];
        }
        if (end == count) break;
        sum += model.calc_displacement(set, random, end, forcee);
        begin = end + 1;
    }
    return sum;
}

}  // namespace morvik::alg_force::model
