/*
 * Places groups as far towards smaller x as constraints and locks permit, in topological order.
 * queue_order first works out that order on copied counters, so a cycle is found before positions
 * change. The main loop then fixes a group's start, derives its members' positions from their
 * offsets and raises the lower bound of the groups they constrain. Offsets, constraints and
 * in_degree must be up to date beforehand.
 */
#include "alg_common/compaction/longest_path_compaction.hpp"

#include <cmath>
#include <deque>
#include <limits>

#include "fail.hpp"

namespace morvik::alg_common::compaction::longest_path {

namespace {

constexpr const char* CYCLE =
    "One-dimensional compaction failed: the constraints between groups form a cycle.";

// max and min that ignore an operand that is not a number.
double max_of(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? b : a;
}

double min_of(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}

// The order in which the placement takes the groups from its queue; shorter than the group count
// when some groups wait on each other in a cycle.
std::vector<std::size_t> queue_order(const CGraph& g) {
    // The counters are signed because a constraint inside a group is not part of in_degree but is
    // still subtracted below, taking the count from 0 to -1 without queuing the group twice.
    std::vector<std::int64_t> waiting(g.cgroups.size());
    std::deque<std::size_t> queue;
    for (std::size_t gi = 0; gi < g.cgroups.size(); ++gi) {
        waiting[gi] = g.cgroups[gi].in_degree;
        if (waiting[gi] == 0) queue.push_back(gi);
    }
    std::vector<std::size_t> order;
    while (!queue.empty()) {
        std::size_t gi = queue.front();
        queue.pop_front();
        order.push_back(gi);
        for (std::size_t m : g.cgroups[gi].cnodes) {
            for (std::size_t u : g.node(m).constraints) {
                std::size_t h = g.group_of(u);
                if (--waiting[h] == 0) queue.push_back(h);
            }
        }
    }
    return order;
}

}  // namespace

std::expected<void, std::string> longest_path_compact(OneDimensionalCompactor& compactor) {
    CGraph& g = compactor.cgraph;

    // Reference x plus offset gives back the node's own x, so this becomes the smallest x in the
    // graph, such as 5 for nodes at 5, 12 and 40.
    double common_start = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < g.cnodes.size(); ++i) {
        const CGroup& group = g.cgroups[g.group_of(i)];
        if (!group.reference) fail("CGroup without reference node");
        common_start = min_of(common_start, g.node(*group.reference).hitbox.x + g.cnodes[i].cgroup_offset.x);
    }

    // A cycle keeps its groups out of the queue for good; they would end at minus infinity.
    std::vector<std::size_t> order = queue_order(g);
    if (order.size() != g.cgroups.size()) return std::unexpected(std::string(CYCLE));

    for (CGroup& group : g.cgroups) group.start_pos = common_start;
    const bool along_x = compactor.horizontal();
    const bool positive = compactor.direction == Direction::RIGHT || compactor.direction == Direction::DOWN;
    const SpacingsHandler& spacings = *compactor.spacings_handler;

    for (std::size_t gi : order) {
        CGroup& group = g.cgroups[gi];
        if (!group.reference) fail("CGroup without reference node");
        double start = group.start_pos;
        bool locked = false;
        if (compactor.lock) {
            for (std::size_t m : group.cnodes) {
                if (compactor.lock(g, m, compactor.direction)) {
                    locked = true;
                    break;
                }
            }
        }
        for (std::size_t m : group.cnodes) {
            CNode& n = g.node(m);
            n.start_pos = n.cgroup_offset.x + start;
            if (locked) n.start_pos = max_of(n.start_pos, n.hitbox.x);
        }
        const CNode& reference = g.node(*group.reference);
        // Positive when the group moves to smaller x. Going from 10 to 4 gives 6, which in the
        // layout is -6 for LEFT and +6 for RIGHT, whose coordinates are mirrored.
        double moved = reference.hitbox.x - reference.start_pos;
        group.delta += moved;
        if (positive) {
            group.delta_normalized += moved;
        } else {
            group.delta_normalized -= moved;
        }
        for (std::size_t m : group.cnodes) {
            for (std::size_t u : g.cnodes[m].constraints) {
                const CNode& n = g.cnodes[m];
                const CNode& other = g.node(u);
                double spacing = along_x ? spacings.horizontal_spacing(g, m, u) : spacings.vertical_spacing(g, m, u);
                CGroup& h = g.cgroups[g.group_of(u)];
                // A group's start is its reference's position, so the constrained node's offset is
                // taken off. With n at 0, width 30, spacing 10 and offset 5, h starts at 35 or
                // more, which puts the node at 40 or more.
                h.start_pos = max_of(h.start_pos, n.start_pos + n.hitbox.width + spacing - other.cgroup_offset.x);
                if (compactor.lock && compactor.lock(g, u, compactor.direction)) {
                    h.start_pos = max_of(h.start_pos, other.hitbox.x - other.cgroup_offset.x);
                }
                --h.in_degree;
            }
        }
    }

    // Written last because the lock bounds and the movement above are computed from the old x.
    for (CNode& n : g.cnodes) n.hitbox.x = n.start_pos;
    return {};
}

}  // namespace morvik::alg_common::compaction::longest_path
