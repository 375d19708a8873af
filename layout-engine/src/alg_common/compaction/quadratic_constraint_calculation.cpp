/*
 * Rebuilds the constraint lists of a graph from scratch by comparing the hitboxes of each ordered
 * pair of nodes, so the work grows with the square of the node count.
 */
#include "alg_common/compaction/quadratic_constraint_calculation.hpp"

namespace morvik::alg_common::compaction::quadratic {

namespace {
constexpr double OVERLAP_TOLERANCE = 1e-4;
}

void quadratic_constraints(OneDimensionalCompactor& compactor) {
    CGraph& g = compactor.cgraph;
    for (CNode& n : g.cnodes) n.constraints.clear();
    for (std::size_t i = 0; i < g.cnodes.size(); ++i) {
        for (std::size_t j = 0; j < g.cnodes.size(); ++j) {
            if (i == j) continue;
            const CNode& a = g.cnodes[i];
            const CNode& b = g.cnodes[j];
            if (a.cgroup && b.cgroup && *a.cgroup == *b.cgroup) continue;
            double spacing = compactor.horizontal() ? compactor.spacings_handler->vertical_spacing(g, i, j)
                                                    : compactor.spacings_handler->horizontal_spacing(g, i, j);
            const RuvRectangle& ra = a.hitbox;
            const RuvRectangle& rb = b.hitbox;
            // On equal x the narrower node counts as left; with equal widths too, neither
            // constrains the other.
            bool left_of = ra.x < rb.x || (ra.x == rb.x && ra.width < rb.width);
            // With spacing 5, y ranges 0 to 10 and 15 to 25 give 0 here, so no constraint.
            bool overlap = (rb.y + rb.height) + spacing - ra.y > OVERLAP_TOLERANCE &&
                           (ra.y + ra.height) + spacing - rb.y > OVERLAP_TOLERANCE;
            if (left_of && overlap) g.cnodes[i].constraints.push_back(j);
        }
    }
}

}  // namespace morvik::alg_common::compaction::quadratic
