/*
 * Runs the one-dimensional compactor on small hand-made graphs and compares groups, constraints
 * and positions with values worked out by hand. graph_of turns boxes into a CGraph, which the
 * compactor then owns. change_direction turns the hitboxes into the coordinates of that direction
 * and brings the constraints in line, and compact moves the groups. Replacements for the
 * constraint algorithm, the spacings or the lock are therefore set before these calls. Positions
 * are read back in the coordinates of the current direction, not the original ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abort_text.hpp"
#include "alg_common/compaction/c_graph.hpp"
#include "alg_common/compaction/longest_path_compaction.hpp"
#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_common/compaction/quadratic_constraint_calculation.hpp"
#include "alg_common/compaction/scanline_constraint_calculator.hpp"

namespace morvik::alg_common::compaction {
namespace {

using Boxes = std::vector<RuvRectangle>;
using Constraints = std::vector<std::vector<std::size_t>>;

// Default for graph_of, so that a test has to name directions just when it is about a limited set
// of them.
const std::vector<Direction> ALL_DIRECTIONS{Direction::UNDEFINED, Direction::RIGHT, Direction::LEFT,
                                            Direction::DOWN, Direction::UP};

// A graph of the given boxes; `groups` lists the members of each explicit group, the other nodes get
// groups of their own from the compactor.
CGraph graph_of(const Boxes& boxes, const std::vector<std::vector<std::size_t>>& groups = {},
                std::vector<Direction> directions = ALL_DIRECTIONS) {
    // Nodes are added in the order of the boxes, so a box's index is also its node index, and the
    // lists in `groups` and in the expected constraints can use it. Groups likewise keep their
    // list order, ahead of those the compactor adds.
    CGraph g;
    for (const RuvRectangle& r : boxes) g.add_cnode(r);
    for (const auto& members : groups) {
        std::size_t gi = g.add_cgroup();
        for (std::size_t m : members) g.group_add_cnode(gi, m);
    }
    g.supported_directions = std::move(directions);
    return g;
}

// Keeps the order and the duplicates inside each list, so a comparison with the result also checks
// how often and in which sequence constraints were added.
Constraints constraints_of(const CGraph& g) {
    Constraints out;
    for (const CNode& n : g.cnodes) out.push_back(n.constraints);
    return out;
}

// Returns copies, which lets a test keep a snapshot while later direction changes and compactions
// rewrite the graph.
Boxes hitboxes_of(const CGraph& g) {
    Boxes out;
    for (const CNode& n : g.cnodes) out.push_back(n.hitbox);
    return out;
}

std::vector<double> xs_of(const CGraph& g) {
    std::vector<double> out;
    for (const CNode& n : g.cnodes) out.push_back(n.hitbox.x);
    return out;
}

class FixedSpacings final : public SpacingsHandler {
public:
    // Both node arguments are ignored later, so every pair of nodes gets the same distance,
    // whatever groups they belong to.
    FixedSpacings(double h, double v) : h_(h), v_(v) {}
    double horizontal_spacing(const CGraph&, std::size_t, std::size_t) const override { return h_; }
    double vertical_spacing(const CGraph&, std::size_t, std::size_t) const override { return v_; }

private:
    double h_;
    double v_;
};

// Counts the calculations and runs the sweep.
class CountingScanline final : public ConstraintCalculationAlgorithm {
public:
    // The counter belongs to the test, because the compactor takes ownership of this object; the
    // test can then read the count without reaching into the compactor.
    explicit CountingScanline(int& calls) : calls_(calls) {}
    std::expected<void, std::string> calculate_constraints(OneDimensionalCompactor& c) override {
        ++calls_;
        return scanline::scanline_constraints(c);
    }

private:
    int& calls_;
};

// ---- graph and compactor basics ----------------------------------------------------------------

TEST(CompactionGraphTest, EmptyGraphCompactsWithoutFailing) {
    // No direction is chosen before compact(), which is expected to end in LEFT by itself, even
    // with no nodes at all.
    OneDimensionalCompactor c(graph_of({}, {}, {Direction::LEFT}));
    EXPECT_TRUE(c.compact().has_value());
    EXPECT_EQ(c.direction, Direction::LEFT);
}

TEST(CompactionGraphTest, NewGivesUngroupedNodesTheirOwnGroup) {
    // Node 0 is in no explicit group, so it gets group 1, after the explicit group 0. The list {2,
    // 1} is deliberately out of index order, to show that members keep their given order.
    OneDimensionalCompactor c(graph_of({{5, 1, 2, 2}, {9, 1, 2, 2}, {0, 7, 3, 3}}, {{2, 1}}));
    ASSERT_EQ(c.cgraph.cgroups.size(), 2u);
    EXPECT_EQ(c.cgraph.cgroups[0].cnodes, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(c.cgraph.cgroups[0].reference, 2u);
    EXPECT_EQ(c.cgraph.cgroups[1].cnodes, (std::vector<std::size_t>{0}));
    EXPECT_EQ(c.cgraph.cgroups[1].reference, 0u);
    EXPECT_EQ(c.cgraph.cgroups[1].start_pos, NEGATIVE_INFINITY);
    EXPECT_EQ(c.cgraph.cnodes[0].cgroup, 1u);
    // Offsets are measured from the reference, here node 2 at (0, 7), which has the smallest x of
    // its group: node 1 at (9, 1) gives (9 - 0, 1 - 7) = (9, -6).
    EXPECT_EQ(c.cgraph.cnodes[1].cgroup_offset, (KVector{9, -6}));
    for (const CNode& n : c.cgraph.cnodes) EXPECT_EQ(n.hitbox_pre_compaction, n.hitbox);
}

TEST(CompactionGraphTest, ANodeJoinsOneGroupOnly) {
    CGraph g = graph_of({{0, 0, 1, 1}}, {{0}});
    g.add_cgroup();
    // Node 0 is already in group 0, so adding it aborts for the empty group 1 and also for its own
    // group.
    for (std::size_t group : {0, 1}) {
        EXPECT_EQ(abort_text([&] { g.group_add_cnode(group, 0); }), "CNode belongs to another CGroup.");
    }
}

TEST(CompactionGraphTest, EqualSmallestXKeepsTheEarlierMemberAsReference) {
    OneDimensionalCompactor c(graph_of({{4, 0, 1, 1}, {3, 5, 1, 1}, {3, 9, 1, 1}}, {{0, 1, 2}}));
    // The x values are 4, 3 and 3: node 1 beats node 0, and node 2 only ties with it. Node 2's
    // offset is then (3 - 3, 9 - 5) = (0, 4).
    EXPECT_EQ(c.cgraph.cgroups[0].reference, 1u);
    EXPECT_EQ(c.cgraph.cnodes[2].cgroup_offset, (KVector{0, 4}));
}

TEST(CompactionGraphTest, FinishedAndUnsupportedDirectionsAbort) {
    OneDimensionalCompactor c(graph_of({{0, 0, 1, 1}}, {}, {Direction::LEFT, Direction::RIGHT}));
    EXPECT_EQ(abort_text([&] { (void)c.change_direction(Direction::UP); }),
              "The direction UP is not supported by the CGraph instance.");
    // Set by hand to reach the finished state; from here even the supported direction LEFT has to
    // abort.
    c.finished = true;
    const std::string finished = "The OneDimensionalCompactor instance has been finished already.";
    EXPECT_EQ(abort_text([&] { (void)c.change_direction(Direction::LEFT); }), finished);
    EXPECT_EQ(abort_text([&] { (void)c.compact(); }), finished);
}

// Two overlapping rows: 0 and 1 side by side, 2 below reaching into both, 3 right of 2.
Boxes two_rows() { return {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 8, 10, 10}, {40, 12, 10, 4}}; }

TEST(CompactionGraphTest, LeftRightLeftRestoresHitboxesAndSortsConstraints) {
    OneDimensionalCompactor c(graph_of(two_rows()));
    ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value());
    Boxes boxes = hitboxes_of(c.cgraph);
    Constraints left = constraints_of(c.cgraph);
    ASSERT_TRUE(c.change_direction(Direction::RIGHT).has_value());
    // Mirroring negates the right side, not the left one: node 1 spans 20 to 30, so its new x is
    // -(20 + 10) = -30. That keeps the width positive.
    EXPECT_EQ(c.cgraph.cnodes[1].hitbox.x, -30);
    // Mirrored, every constraint points the other way.
    for (std::size_t a = 0; a < left.size(); ++a) {
        for (std::size_t b : left[a]) {
            const auto& reversed = c.cgraph.cnodes[b].constraints;
            EXPECT_NE(std::find(reversed.begin(), reversed.end(), a), reversed.end());
        }
    }
    ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value());
    EXPECT_EQ(hitboxes_of(c.cgraph), boxes);
    // Reversing the constraints twice gives the same pairs back, but in ascending order. The lists
    // from the first sweep are sorted before the comparison for that reason.
    for (auto& list : left) std::sort(list.begin(), list.end());
    EXPECT_EQ(constraints_of(c.cgraph), left);
}

TEST(CompactionGraphTest, LeftDownLeftRestoresHitboxesAndCalculatesTwice) {
    OneDimensionalCompactor c(graph_of(two_rows()));
    int calls = 0;
    // Has to be in place before the first direction change, or that calculation would be missed by
    // the counter.
    c.constraint_algorithm = std::make_unique<CountingScanline>(calls);
    ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value());
    Boxes boxes = hitboxes_of(c.cgraph);
    Constraints left = constraints_of(c.cgraph);
    // DOWN swaps the axes and then mirrors: node 3 goes from {40, 12, 10, 4} to {12, 40, 4, 10},
    // and x = 12 becomes -(12 + 4) = -16.
    ASSERT_TRUE(c.change_direction(Direction::DOWN).has_value());
    // Transposed and mirrored: y becomes -x - width.
    EXPECT_EQ(c.cgraph.cnodes[3].hitbox, (RuvRectangle{-16, 40, 4, 10}));
    ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value());
    // One calculation for each of the three changes. Constraints between horizontal neighbours say
    // nothing about vertical ones, so changing the axis needs a new sweep each time.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(hitboxes_of(c.cgraph), boxes);
    // No sorting is needed here: the lists come from a new sweep over the same boxes, not from
    // reversing the old ones.
    EXPECT_EQ(constraints_of(c.cgraph), left);
}

TEST(CompactionGraphTest, DirectionChangesFollowTheTable) {
    // Each direction's hitbox of the box (1, 2, 3, 4), reached from UNDEFINED and from every other
    // direction, is the same.
    const std::vector<std::pair<Direction, RuvRectangle>> expected{{Direction::LEFT, {1, 2, 3, 4}},
                                                                   {Direction::RIGHT, {-4, 2, 3, 4}},
                                                                   {Direction::UP, {2, 1, 4, 3}},
                                                                   {Direction::DOWN, {-6, 1, 4, 3}}};
    // Covers all sixteen ordered pairs, including a direction followed by itself, where the hitbox
    // must stay as it is instead of being mirrored back.
    for (const auto& [first, first_box] : expected) {
        for (const auto& [second, second_box] : expected) {
            OneDimensionalCompactor c(graph_of({{1, 2, 3, 4}}));
            ASSERT_TRUE(c.change_direction(first).has_value());
            EXPECT_EQ(c.cgraph.cnodes[0].hitbox, first_box);
            ASSERT_TRUE(c.change_direction(second).has_value());
            EXPECT_EQ(c.cgraph.cnodes[0].hitbox, second_box);
            // Changing to UNDEFINED does not undo anything: the hitbox stays in the coordinates of
            // the direction before it.
            ASSERT_TRUE(c.change_direction(Direction::UNDEFINED).has_value());
            EXPECT_EQ(c.cgraph.cnodes[0].hitbox, second_box);
        }
    }
}

TEST(CompactionGraphTest, GroupDegreesCountConstraintsBetweenGroups) {
    // Group 0 = {0, 1}, group 1 = {2}. Predefined: 0 -> 2, 1 -> 2 and 0 -> 1 inside group 0; the sweep
    // adds 0 -> 2 and 1 -> 2 once more.
    CGraph g = graph_of({{0, 0, 1, 1}, {0, 5, 1, 1}, {9, 0, 1, 9}}, {{0, 1}, {2}});
    // Node 2 is 9 high and so faces both members of group 0, which is why the sweep finds the same
    // two pairs again.
    g.predefined_horizontal_constraints = {{0, 2}, {1, 2}, {0, 1}};
    OneDimensionalCompactor c(std::move(g));
    ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value());
    // Predefined constraints come first in each list, followed by those of the sweep, and
    // duplicates stay: node 0 has 2 and 1 from the predefined list and 2 from the sweep.
    EXPECT_EQ(constraints_of(c.cgraph), (Constraints{{2, 1, 2}, {2, 2}, {}}));
    // Unlike the degrees, this list names a constrained node once, however many constraints lead
    // to it. Node 1 is absent because 0 -> 1 stays inside the group.
    EXPECT_EQ(c.cgraph.cgroups[0].constrained_nodes, (std::vector<std::size_t>{2}));
    // Counts two predefined and two swept constraints, duplicates included; 0 -> 1 adds nothing to
    // group 0.
    EXPECT_EQ(c.cgraph.cgroups[1].in_degree_total, 4);
    EXPECT_EQ(c.cgraph.cgroups[1].in_degree, 4);
    EXPECT_EQ(c.cgraph.cgroups[0].in_degree_total, 0);
}

TEST(CompactionGraphTest, PredefinedConstraintsFollowTheDirection) {
    // (0, 1) along x: LEFT keeps 0 before 1, RIGHT puts 1 before 0; (1, 0) along y likewise.
    CGraph g = graph_of({{0, 0, 1, 1}, {50, 50, 1, 1}});
    // The two boxes overlap neither in x nor in y, so the sweep adds nothing and the lists hold
    // just these predefined pairs.
    g.predefined_horizontal_constraints = {{0, 1}};
    g.predefined_vertical_constraints = {{1, 0}};
    struct Case {
        Direction direction;
        Constraints expected;
    };
    const Case cases[] = {{Direction::LEFT, {{1}, {}}},
                          {Direction::RIGHT, {{}, {0}}},
                          {Direction::UP, {{}, {0}}},
                          {Direction::DOWN, {{1}, {}}}};
    for (const Case& k : cases) {
        // Each case gets its own copy of the graph, so no direction change starts from the
        // coordinates of an earlier case.
        OneDimensionalCompactor c(g);
        ASSERT_TRUE(c.change_direction(k.direction).has_value());
        EXPECT_EQ(constraints_of(c.cgraph), k.expected) << static_cast<int>(k.direction);
    }
}

// ---- scanline and quadratic constraints --------------------------------------------------------

struct ConstraintCase {
    const char* name;
    Boxes boxes;
    std::vector<std::vector<std::size_t>> groups;
    // The sweep links near neighbours, while the quadratic calculation below also lists pairs with
    // a node between them: three boxes in a row give 0 -> 1 and 1 -> 2 here, and 0 -> 2 as well
    // there.
    Constraints scanline;
    Constraints quadratic;
};

TEST(CompactionConstraintTest, ScanlineAndQuadraticConstraints) {
    // The cases also mark where the two algorithms part: an overlap of 5e-5 counts for the sweep
    // but not for the quadratic calculation. With equal x, the box of width 4 comes first, its
    // centre being at 2 and the other's at 5.
    const ConstraintCase cases[] = {
        {"side by side, overlapping in y", {{0, 0, 10, 10}, {20, 5, 10, 10}}, {}, {{1}, {}}, {{1}, {}}},
        {"touching in y", {{0, 0, 10, 10}, {20, 10, 10, 10}}, {}, {{}, {}}, {{}, {}}},
        {"three in a row", {{0, 0, 10, 10}, {20, 0, 10, 10}, {40, 0, 10, 10}}, {}, {{1}, {2}, {}},
         {{1, 2}, {2}, {}}},
        {"one group", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 1}}, {{}, {}}, {{}, {}}},
        {"overlap below the tolerance", {{0, 0, 10, 10}, {20, 10 - 5e-5, 10, 10}}, {}, {{1}, {}}, {{}, {}}},
        {"equal x, the narrower first", {{0, 0, 10, 10}, {0, 5, 4, 10}}, {}, {{}, {0}}, {{}, {0}}},
        // A node of zero height leaves the sweep before it enters and then stays to the end.
        {"zero height", {{0, 0, 10, 0}, {20, 30, 10, 10}}, {}, {{1}, {}}, {{}, {}}},
    };
    for (const ConstraintCase& k : cases) {
        for (bool quadratic : {false, true}) {
            OneDimensionalCompactor c(graph_of(k.boxes, k.groups));
            // Without a replacement the compactor uses its default algorithm, which is expected to
            // give the scanline column.
            if (quadratic) c.constraint_algorithm = std::make_unique<QuadraticConstraintCalculation>();
            ASSERT_TRUE(c.change_direction(Direction::LEFT).has_value()) << k.name;
            EXPECT_EQ(constraints_of(c.cgraph), quadratic ? k.quadratic : k.scanline)
                << k.name << (quadratic ? " (quadratic)" : " (scanline)");
        }
    }
}

TEST(CompactionConstraintTest, EqualCentresFailTheSweep) {
    // Equal centres, or a centre that is not a number, of two nodes in the sweep at the same time.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the first pair both centres are at 5, from 0 + 10 / 2 and 2 + 6 / 2, and the boxes share
    // y from 5 to 10. The sweep then has no left-to-right order for them.
    for (const Boxes& boxes : {Boxes{{0, 0, 10, 10}, {2, 5, 6, 10}}, Boxes{{0, 0, 10, 10}, {nan, 5, 6, 10}}}) {
        OneDimensionalCompactor c(graph_of(boxes));
        // The failure comes back through change_direction as an error value, not as an abort.
        auto r = c.change_direction(Direction::LEFT);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error(), "Invalid hitboxes for scanline constraint calculation.");
    }
    // Equal centres that are never in the sweep at the same time are fine.
    OneDimensionalCompactor apart(graph_of({{0, 0, 10, 10}, {2, 10, 6, 10}}));
    EXPECT_TRUE(apart.change_direction(Direction::LEFT).has_value());
}

TEST(CompactionConstraintTest, SweepTakesOnlyAcceptedNodes) {
    CGraph g = graph_of({{0, 0, 10, 10}, {20, 0, 10, 10}, {40, 0, 10, 10}});
    g.cnodes[1].origin = {CNodeOrigin::VERTICAL_SEGMENT, 0};
    OneDimensionalCompactor c(std::move(g));
    // Calls the sweep directly, with no direction change, so it works on the boxes as given. The
    // rejected node 1 takes no part at all, so node 0 is linked straight to node 2.
    ASSERT_TRUE(scanline::sweep(c, [](const CNode& n) { return n.origin.tag != CNodeOrigin::VERTICAL_SEGMENT; }));
    EXPECT_EQ(constraints_of(c.cgraph), (Constraints{{2}, {}, {}}));
}

// ---- longest-path compaction -------------------------------------------------------------------

TEST(CompactionTest, BoxesCloseUpToTheLeftAndToTheRight) {
    // Three boxes in a row, 10 wide, at x = 0, 40 and 90, with spacing 5. Hitboxes are read in the
    // coordinates of the current direction: mirrored for RIGHT, where the boxes end at 60, 75 and 90.
    struct Case {
        Direction direction;
        std::vector<double> xs;
        std::vector<double> delta;
        double sign;
    };
    // LEFT: each box starts at the previous x + 10 + 5, giving 0, 15 and 30. RIGHT: the mirrored
    // boxes start at -10, -50 and -100, so node 2 stays put and the others follow at -85 and -70.
    // delta is the old position minus the new one, for instance -10 - (-70) = 60.
    const Case cases[] = {
        {Direction::LEFT, {0, 15, 30}, {0, 25, 60}, -1},
        {Direction::RIGHT, {-70, -85, -100}, {60, 35, 0}, 1},
    };
    for (const Case& k : cases) {
        OneDimensionalCompactor c(graph_of({{0, 0, 10, 10}, {40, 0, 10, 10}, {90, 0, 10, 10}}));
        c.spacings_handler = std::make_unique<FixedSpacings>(5, 0);
        ASSERT_TRUE(c.change_direction(k.direction).has_value());
        ASSERT_TRUE(c.compact().has_value());
        EXPECT_EQ(xs_of(c.cgraph), k.xs);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(c.cgraph.cgroups[i].delta, k.delta[i]);
            // The sign turns delta into a movement along the original x axis: for LEFT the second
            // box moves by -25, for RIGHT the first one by +60.
            EXPECT_EQ(c.cgraph.cgroups[i].delta_normalized, k.sign * k.delta[i]);
        }
    }
}

TEST(CompactionTest, GroupsMoveAsOne) {
    // Group {0, 1} stacked with an offset; node 2 right of node 1 only.
    OneDimensionalCompactor c(graph_of({{10, 0, 10, 10}, {30, 20, 10, 10}, {80, 25, 10, 10}}, {{0, 1}}));
    ASSERT_TRUE(c.compact().has_value());
    // The group already has the smallest x and stays. Node 2 stops at the right side of node 1, 30
    // + 10 = 40, with no spacing by default, although the group itself starts at 10.
    EXPECT_EQ(xs_of(c.cgraph), (std::vector<double>{10, 30, 40}));
    EXPECT_EQ(c.cgraph.cgroups[0].delta, 0);
    EXPECT_EQ(c.cgraph.cgroups[1].delta, 40);
}

TEST(CompactionTest, SingleGroupMovesToTheSmallestXUnlessLocked) {
    for (bool locked : {false, true}) {
        OneDimensionalCompactor c(graph_of({{-7, 50, 1, 1}, {10, 0, 10, 10}, {30, 20, 10, 10}}, {{1, 2}}));
        if (locked) {
            // The lock names one member, node 2, and still holds the whole group, since its
            // members cannot move separately.
            c.lock = [](const CGraph&, std::size_t node, Direction d) { return node == 2 && d == Direction::LEFT; };
        }
        ASSERT_TRUE(c.compact().has_value());
        // Unlocked, the reference node 1 goes to the smallest x of the graph, -7, and node 2 keeps
        // its offset of 20, ending at 13.
        std::vector<double> expected = locked ? std::vector<double>{-7, 10, 30} : std::vector<double>{-7, -7, 13};
        EXPECT_EQ(xs_of(c.cgraph), expected);
    }
}

TEST(CompactionTest, LockNeverPushesAGroupPastItsConstraints) {
    // Node 1 is locked where it stands, at x = 30, but node 0 overlaps it and pushes it to x = 50.
    OneDimensionalCompactor c(graph_of({{0, 0, 50, 10}, {30, 0, 10, 10}}));
    c.lock = [](const CGraph&, std::size_t node, Direction) { return node == 1; };
    ASSERT_TRUE(c.compact().has_value());
    // The centres 25 and 35 put node 0 first, and its right side, 0 + 50, wins over the locked
    // position 30.
    EXPECT_EQ(xs_of(c.cgraph), (std::vector<double>{0, 50}));
}

TEST(CompactionTest, RepeatedCompactionsAddUpDeltas) {
    OneDimensionalCompactor c(graph_of({{0, 0, 10, 10}, {40, 0, 10, 10}}));
    ASSERT_TRUE(c.compact().has_value());
    EXPECT_EQ(c.cgraph.cgroups[1].delta, 30);
    // Moves the node back out by hand, so that the second compaction has another 50 - 10 = 40 to
    // close.
    c.cgraph.cnodes[1].hitbox.x = 50;
    ASSERT_TRUE(c.compact().has_value());
    // The sum of both runs, 30 + 40; the normalized value follows the sum, not just the last run.
    EXPECT_EQ(c.cgraph.cgroups[1].delta, 70);
    EXPECT_EQ(c.cgraph.cgroups[1].delta_normalized, -70);
}

TEST(CompactionTest, ConstraintCycleBetweenGroupsEndsTheCompaction) {
    // Group {0, 3} and group {1, 2}: 0 is left of 1 in the top row, 2 left of 3 in the bottom row.
    OneDimensionalCompactor c(
        graph_of({{0, 0, 10, 10}, {20, 0, 10, 10}, {0, 30, 10, 10}, {20, 30, 10, 10}}, {{0, 3}, {1, 2}}));
    // Taken before the call, to show that a failed compaction leaves the boxes where they were.
    // The pairs 0 -> 1 and 2 -> 3 demand that each group lie left of the other, which no placement
    // can satisfy.
    Boxes before = hitboxes_of(c.cgraph);
    auto r = c.compact();
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "One-dimensional compaction failed: the constraints between groups form a cycle.");
    EXPECT_EQ(hitboxes_of(c.cgraph), before);
}

}  // namespace
}  // namespace morvik::alg_common::compaction
