/*
 * Drives compaction of a constraint graph in one direction at a time. A direction change runs a
 * table of steps that mirror the hitboxes or swap their axes, so that placement only has to push
 * towards smaller x. Group offsets are refreshed after the hitboxes change, then constraints are
 * calculated or reversed, then counted per group, because compact starts from those counts.
 * Constraint finding, placement and spacing are left to replaceable objects that work on the same
 * graph.
 */
#include "alg_common/compaction/one_dimensional_compactor.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "alg_common/compaction/longest_path_compaction.hpp"
#include "alg_common/compaction/scanline_constraint_calculator.hpp"
#include "fail.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_common::compaction {

namespace {

constexpr const char* FINISHED = "The OneDimensionalCompactor instance has been finished already.";

// The steps that take the hitboxes and constraints from one direction to another.
enum class Step : std::uint8_t {
    MIRROR,     // mirror_hitboxes, then calculate_group_offsets
    TRANSPOSE,  // transpose_hitboxes, then calculate_group_offsets
    CALCULATE,  // calculate_group_offsets, then calculate_constraints
    REVERSE,    // calculate_group_offsets, then reverse_constraints
};

struct Transition {
    std::array<Step, 4> steps{};
    std::size_t count = 0;
};

constexpr Transition steps(std::initializer_list<Step> list) {
    Transition t;
    for (Step s : list) t.steps[t.count++] = s;
    return t;
}

using enum Step;

// TRANSITIONS[old][new], indexed by the ordinals UNDEFINED, RIGHT, LEFT, DOWN, UP. A change to
// UNDEFINED, or to the same direction, has no steps.
constexpr Transition TRANSITIONS[5][5] = {
    // from UNDEFINED
    {{}, steps({MIRROR, CALCULATE}), steps({CALCULATE}), steps({TRANSPOSE, MIRROR, CALCULATE}),
     steps({TRANSPOSE, CALCULATE})},
    // from RIGHT
    {{}, {}, steps({MIRROR, REVERSE}), steps({MIRROR, TRANSPOSE, MIRROR, CALCULATE}),
     steps({MIRROR, TRANSPOSE, CALCULATE})},
    // from LEFT
    {{}, steps({MIRROR, REVERSE}), {}, steps({TRANSPOSE, MIRROR, CALCULATE}), steps({TRANSPOSE, CALCULATE})},
    // from DOWN
    {{}, steps({MIRROR, TRANSPOSE, MIRROR, CALCULATE}), steps({MIRROR, TRANSPOSE, CALCULATE}), {},
     steps({MIRROR, REVERSE})},
    // from UP
    {{}, steps({TRANSPOSE, MIRROR, CALCULATE}), steps({TRANSPOSE, CALCULATE}), steps({MIRROR, REVERSE}), {}},
};

}  // namespace

OneDimensionalCompactor::OneDimensionalCompactor(CGraph graph)
    : cgraph(std::move(graph)),
      spacings_handler(std::make_unique<DefaultSpacingsHandler>()),
      constraint_algorithm(std::make_unique<ScanlineConstraintCalculator>()),
      compaction_algorithm(std::make_unique<LongestPathCompaction>()) {
    // Only groups supplied by the caller are handled here, and one without members ends in fail.
    // The loop below gives each remaining node its own group, whose reference group_add_cnode
    // sets.
    calculate_group_offsets();
    for (std::size_t i = 0; i < cgraph.cnodes.size(); ++i) {
        if (!cgraph.cnodes[i].cgroup) cgraph.group_add_cnode(cgraph.add_cgroup(), i);
        cgraph.cnodes[i].hitbox_pre_compaction = cgraph.cnodes[i].hitbox;
    }
}

std::expected<void, std::string> OneDimensionalCompactor::change_direction(Direction new_direction) {
    if (finished) fail(FINISHED);
    if (std::find(cgraph.supported_directions.begin(), cgraph.supported_directions.end(), new_direction) ==
        cgraph.supported_directions.end()) {
        fail("The direction " + std::string(graph::enum_name(new_direction)) +
             " is not supported by the CGraph instance.");
    }
    if (new_direction == direction) return {};
    Direction old_direction = direction;
    // Set before the steps run, because calculate_constraints reads it to choose the axis and the
    // order of the predefined pairs.
    direction = new_direction;
    // LEFT uses the layout's own coordinates, RIGHT mirrors them, UP swaps the axes, and DOWN
    // swaps and then mirrors. RIGHT to DOWN therefore undoes its mirroring, swaps, and mirrors
    // again before new constraints are calculated.
    const Transition& t = TRANSITIONS[graph::ordinal(old_direction)][graph::ordinal(new_direction)];
    for (std::size_t i = 0; i < t.count; ++i) {
        switch (t.steps[i]) {
            case Step::MIRROR:
                mirror_hitboxes();
                calculate_group_offsets();
                break;
            case Step::TRANSPOSE:
                transpose_hitboxes();
                calculate_group_offsets();
                break;
            case Step::CALCULATE:
                calculate_group_offsets();
                if (auto r = calculate_constraints(); !r) return r;
                break;
            case Step::REVERSE:
                calculate_group_offsets();
                reverse_constraints();
                break;
        }
    }
    return {};
}

std::expected<void, std::string> OneDimensionalCompactor::compact() {
    if (finished) fail(FINISHED);
    if (direction == Direction::UNDEFINED) {
        if (auto r = change_direction(Direction::LEFT); !r) return r;
    }
    // The placement counts in_degree down, so it is restored from the total; this lets compact run
    // repeatedly on the same constraints.
    for (CGroup& g : cgraph.cgroups) g.in_degree = g.in_degree_total;
    for (CNode& n : cgraph.cnodes) n.start_pos = NEGATIVE_INFINITY;
    return compaction_algorithm->compact(*this);
}

void OneDimensionalCompactor::mirror_hitboxes() {
    // The new left edge is the negated right edge: x 10 with width 30 becomes -40, and a second
    // call gives 10 again.
    for (CNode& n : cgraph.cnodes) n.hitbox.x = -n.hitbox.x - n.hitbox.width;
}

void OneDimensionalCompactor::transpose_hitboxes() {
    for (CNode& n : cgraph.cnodes) {
        std::swap(n.hitbox.x, n.hitbox.y);
        std::swap(n.hitbox.width, n.hitbox.height);
        std::swap(n.cgroup_offset.x, n.cgroup_offset.y);
    }
}

void OneDimensionalCompactor::calculate_group_offsets() {
    for (std::size_t gi = 0; gi < cgraph.cgroups.size(); ++gi) {
        CGroup& g = cgraph.cgroups[gi];
        if (g.cnodes.empty()) fail("CGroup " + std::to_string(gi) + " has no members");
        g.reference.reset();
        for (std::size_t m : g.cnodes) {
            CNode& n = cgraph.node(m);
            n.cgroup_offset = KVector{0.0, 0.0};
            // The strict comparison keeps the earlier member on equal x. Members at 20 and 5 make
            // the second the reference, with x offsets 15 and 0.
            if (!g.reference || cgraph.node(*g.reference).hitbox.x > n.hitbox.x) g.reference = m;
        }
        const RuvRectangle& ref = cgraph.cnodes[*g.reference].hitbox;
        for (std::size_t m : g.cnodes) {
            CNode& n = cgraph.cnodes[m];
            n.cgroup_offset = KVector{n.hitbox.x - ref.x, n.hitbox.y - ref.y};
        }
    }
}

std::expected<void, std::string> OneDimensionalCompactor::calculate_constraints() {
    for (CNode& n : cgraph.cnodes) n.constraints.clear();
    const auto& predefined =
        horizontal() ? cgraph.predefined_horizontal_constraints : cgraph.predefined_vertical_constraints;
    // A predefined pair (a, b) is in layout order. In the mirrored coordinates of RIGHT and DOWN b
    // comes first, so there b constrains a.
    bool forward = direction == Direction::LEFT || direction == Direction::UP;
    for (auto [a, b] : predefined) {
        // Called only for the index check, since the lists below are reached by plain indexing.
        cgraph.node(a);
        cgraph.node(b);
        if (forward) {
            cgraph.cnodes[a].constraints.push_back(b);
        } else {
            cgraph.cnodes[b].constraints.push_back(a);
        }
    }
    if (auto r = constraint_algorithm->calculate_constraints(*this); !r) return r;
    // Comes last because it has to count predefined and calculated constraints together.
    calculate_constraints_for_cgroups();
    return {};
}

void OneDimensionalCompactor::reverse_constraints() {
    // Built apart from the old lists, which are still being read: 0 constraining 1 and 2 becomes 1
    // and 2 each constraining 0. Mirroring keeps the same pairs and only flips their order, so no
    // recalculation is needed.
    std::vector<std::vector<std::size_t>> reversed(cgraph.cnodes.size());
    for (std::size_t a = 0; a < cgraph.cnodes.size(); ++a) {
        CNode& n = cgraph.cnodes[a];
        n.start_pos = NEGATIVE_INFINITY;
        for (std::size_t b : n.constraints) {
            cgraph.node(b);
            reversed[b].push_back(a);
        }
    }
    for (std::size_t a = 0; a < cgraph.cnodes.size(); ++a) cgraph.cnodes[a].constraints = std::move(reversed[a]);
    calculate_constraints_for_cgroups();
}

void OneDimensionalCompactor::calculate_constraints_for_cgroups() {
    for (CGroup& g : cgraph.cgroups) {
        g.in_degree = 0;
        g.in_degree_total = 0;
        g.constrained_nodes.clear();
    }
    // listed[c] == g + 1 when c is already among group g's constrained nodes.
    std::vector<std::size_t> listed(cgraph.cnodes.size(), 0);
    for (std::size_t gi = 0; gi < cgraph.cgroups.size(); ++gi) {
        for (std::size_t m : cgraph.cgroups[gi].cnodes) {
            for (std::size_t c : cgraph.node(m).constraints) {
                std::size_t h = cgraph.group_of(c);
                // A rigid group cannot wait for itself; counting such a constraint would keep its
                // in_degree above 0, and the placement would report a cycle.
                if (h == gi) continue;
                if (listed[c] != gi + 1) {
                    listed[c] = gi + 1;
                    cgraph.cgroups[gi].constrained_nodes.push_back(c);
                }
                // Counted per constraint, not per distinct node, to match the placement's
                // decrements. Two members that both constrain c add 2 here but list c once.
                ++cgraph.cgroups[h].in_degree;
                ++cgraph.cgroups[h].in_degree_total;
            }
        }
    }
}

}  // namespace morvik::alg_common::compaction
