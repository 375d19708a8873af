// Self-loop routes: leftmost and rightmost ports, routing slots, label blocks and bend points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/routing.hpp"
#include "alg_layered/p5edges/splines/nub_spline.hpp"
#include "layered/loops/loops_fixture.hpp"

namespace {

using namespace loops_fixture;
namespace loops = morvik::alg_layered::loops;
namespace routing = morvik::alg_layered::loops::routing;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lopt::SelfLoopOrderingStrategy;
using loops::LoopKind;
using loops::LoopLabelAlignment;
using morvik::core::javacompat::JavaRandom;
using copt::PortConstraints;
using Points = std::vector<KVector>;
constexpr PortSide N = PortSide::NORTH, E = PortSide::EAST, S = PortSide::SOUTH, W = PortSide::WEST;
// Entry of a side in the per-side arrays of a loop's routing slots and of the holder's slot
// counts; north is entry 1, not 0.
constexpr std::size_t NI = 1, EI = 2, SI = 3, WI = 4;

// A node whose ports stay where they are (FIXED_ORDER): loops between ports at given positions.
struct Fixed : LoopNode {
    // Sets the constraint before any processor runs, because the preprocessor reads it: with
    // FIXED_ORDER the ports are not hidden, so restoring leaves their order as listed in `sides`.
    // Tests can therefore name ports by position throughout.
    explicit Fixed(std::vector<PortSide> sides, KVector size = {30, 30}) : LoopNode(std::move(sides), size) {
        constraints(PortConstraints::FIXED_ORDER);
    }
    void at(std::size_t i, KVector position) { b.store.port(ports[i]).position = position; }
    void graph_option(const morvik::graph::Property<double>& option, double value) {
        b.store.graph(b.graph).properties.set(option, value);
    }
    // Preprocessing and port restoring; the ports keep their positions.
    void prepare() {
        // Restoring needs the holder that preprocessing creates, and it gives each loop the kind
        // that the route choice depends on.
        preprocess();
        restore();
    }
    // Picks the leftmost and rightmost port and the routing sides of the loops. Call prepare()
    // first, and set port positions before labels are placed.
    void routes() { routing::determine_loop_routes(b.store, holder()); }
    void slots(JavaRandom& random) {
        routes();
        // Labels go between routes and slots: their alignment refers to the ports the route starts
        // and ends at, and overlapping labels force loops into different slots.
        routing::place_labels(b.store, holder());
        routing::assign_routing_slots(b.store, holder(), random);
    }
    const loops::SelfHyperLoop& loop_record(std::size_t h) { return holder().hyper_loops[h]; }
    // Converts a position in `ports` into the holder's own port index, which is what
    // leftmost_port, rightmost_port and label_port hold. The port must belong to a self-loop,
    // since the lookup result is dereferenced unchecked.
    std::size_t record_of(std::size_t i) { return *holder().find_port(ports[i]); }
};

// Loop 0 covers both ports of loop 1, while loop 1 covers none of loop 0's, so loop 1 must run
// inside. It takes slot 0, next to the node, and loop 0 takes slot 0 + 1 = 1, which makes two
// slots on the north side.
TEST(SelfLoopRoutes, AnEnclosingLoopRunsOutsideTheEnclosedOne) {
    Fixed n({N, N, N, N});
    n.loop(0, 3);
    n.loop(1, 2);
    n.prepare();
    JavaRandom random(1);
    n.slots(random);
    EXPECT_EQ(n.loop_record(0).routing_slot[NI], 1);
    EXPECT_EQ(n.loop_record(1).routing_slot[NI], 0);
    EXPECT_EQ(n.holder().routing_slot_count[NI], 2);
    EXPECT_EQ(n.loop_record(0).leftmost_port, n.record_of(0));
    EXPECT_EQ(n.loop_record(0).rightmost_port, n.record_of(3));
    EXPECT_EQ(n.loop_record(0).routing_sides, morvik::graph::EnumSet<PortSide>{N});
}

// Ports 0 to 1 and 2 to 3 cover nothing of each other, so without labels no dependency separates
// the loops and one slot is enough. With labels the blocks collide and a second slot is needed;
// which loop moves outward is deliberately left open, so only the difference is checked.
TEST(SelfLoopRoutes, DisjointLoopsShareSlotZeroUnlessTheirLabelsOverlap) {
    for (const bool labelled : {false, true}) {
        Fixed n({N, N, N, N});
        const LEdgeId a = n.loop(0, 1);
        const LEdgeId b = n.loop(2, 3);
        if (labelled) {
            n.label(a, {10, 5});
            n.label(b, {10, 5});
        }
        n.prepare();
        JavaRandom random(1);
        n.slots(random);
        const std::int32_t first = n.loop_record(0).routing_slot[NI];
        const std::int32_t second = n.loop_record(1).routing_slot[NI];
        if (labelled) {
            EXPECT_NE(first, second);
            EXPECT_EQ(n.holder().routing_slot_count[NI], 2);
        } else {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(second, 0);
            EXPECT_EQ(n.holder().routing_slot_count[NI], 1);
        }
    }
}

// The three edges share ports 2 and 3 and so form one loop. Of the gaps between its neighbouring
// ports, the one from port 0 to port 2 holds port 1 with its outside edge. Leaving that gap open
// means starting at port 2 and running east, south, west and north to port 0, so the loop does not
// cross that edge.
TEST(SelfLoopRoutes, AFourSidedLoopStaysOpenAtItsHeaviestGap) {
    // Ports: loop north, a connected north port, loop east, south and west.
    Fixed n({N, N, E, S, W});
    n.outside(1);
    n.loop(0, 2);
    n.loop(2, 3);
    n.loop(3, 4);
    n.prepare();
    n.routes();
    EXPECT_EQ(n.loop_record(0).kind, LoopKind::FOUR_SIDES);
    EXPECT_EQ(n.loop_record(0).leftmost_port, n.record_of(2));
    EXPECT_EQ(n.loop_record(0).rightmost_port, n.record_of(0));
    EXPECT_EQ(n.loop_record(0).routing_sides, (morvik::graph::EnumSet<PortSide>{N, E, S, W}));
}

// North to south can pass east or west. With nothing on either side the ways tie, and the loop
// starts at the north port and runs over east. An east port with an outside edge makes that way
// heavier, so the loop starts at the south port and passes west instead.
TEST(SelfLoopRoutes, AnOpposingLoopPassesTheLighterWayTiesStartOnItsFirstSide) {
    for (const bool east_port : {false, true}) {
        Fixed n(east_port ? std::vector<PortSide>{N, E, S} : std::vector<PortSide>{N, S});
        const std::size_t south = east_port ? 2 : 1;
        if (east_port) n.outside(1);
        n.loop(0, south);
        n.prepare();
        n.routes();
        const auto& loop = n.loop_record(0);
        EXPECT_EQ(loop.kind, LoopKind::OPPOSING);
        if (east_port) {
            EXPECT_EQ(loop.leftmost_port, n.record_of(south));
            EXPECT_EQ(loop.routing_sides, (morvik::graph::EnumSet<PortSide>{S, W, N}));
        } else {
            EXPECT_EQ(loop.leftmost_port, n.record_of(0));
            EXPECT_EQ(loop.routing_sides, (morvik::graph::EnumSet<PortSide>{N, E, S}));
        }
    }
}

// Port ids run from 0 to 4. Where l is greater than r the range wraps: 3 to 1 covers 3, 4, 0 and
// 1. By that rule 3 to 2 would cover the whole circle, but it counts as empty, whereas 0 to 4 does
// not wrap and covers all five.
TEST(SelfLoopRoutes, CoveredPortsWrapAndALoopEndingJustBeforeItsStartCoversNone) {
    struct Case { std::int32_t l, r; std::vector<std::int32_t> covered; };
    const Case cases[] = {{0, 3, {0, 1, 2, 3}}, {1, 2, {1, 2}}, {2, 2, {2}}, {3, 1, {0, 1, 3, 4}}, {3, 2, {}},
                          {0, 4, {0, 1, 2, 3, 4}}};
    for (const Case& c : cases) {
        std::vector<std::int32_t> got;
        for (std::int32_t id = 0; id < 5; ++id) {
            if (routing::covers(c.l, c.r, id)) got.push_back(id);
        }
        EXPECT_EQ(got, c.covered) << c.l << " " << c.r;
    }
}

TEST(SelfLoopRoutes, RandomNumbersAreDrawnOnlyForACycleOfWeightedDependencies) {
    struct Case {
        std::vector<PortSide> sides;
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        bool draws;
    };
    // In the last case the edges join into loops A (4, 9, 10), B (0, 3, 6, 7) and C (1, 2, 5, 8).
    // A covers two ports of B and B one of A; B covers three of C and C two of B; C covers three
    // of A and A two of C. Each difference is 1, so B must run inside A, C inside B and A inside
    // C, which cannot all hold.
    const Case cases[] = {
        // Nested loops: one dependency.
        {{N, N, N, N}, {{0, 3}, {1, 2}}, false},
        // Interleaved loops cover one port of each other: a cycle of weight 0 needs no choice.
        {{N, N, N, N}, {{0, 2}, {1, 3}}, false},
        // Three loops around the node, each covering more of the next one's ports than it covers of
        // theirs: a cycle of weight 1.
        {{N, N, N, E, E, E, S, S, W, W, W},
         {{4, 9}, {9, 10}, {0, 3}, {3, 6}, {6, 7}, {1, 2}, {2, 5}, {5, 8}},
         true},
    };
    for (const Case& c : cases) {
        Fixed n(c.sides);
        for (const auto& [s, t] : c.edges) n.loop(s, t);
        n.prepare();
        JavaRandom random(7);
        // The twin has the same seed and is never handed to the code under test, so the next
        // numbers differ only if slot assignment has drawn from `random`.
        JavaRandom twin(7);
        n.slots(random);
        EXPECT_EQ(random.next_int() != twin.next_int(), c.draws) << c.edges.size();
    }
}

// The ways over north and south tie, so the loop starts on the east side and runs clockwise. Its
// line keeps 10 away from the 30 by 30 node: x = 40, y = 40 and x = -10, and the margin grows by
// 10 on those three sides while the top stays 0.
TEST(SelfLoopRouter, AnEastToWestLoopRunsAroundTheSouthSide) {
    LoopNode n({E, W});
    n.constraints(PortConstraints::FIXED_SIDE);
    const LEdgeId e = n.loop(0, 1);
    n.preprocess();
    n.restore();
    n.b.store.port(n.ports[0]).position = {30, 12};
    n.b.store.port(n.ports[1]).position = {0, 18};
    JavaRandom random(1);
    n.route(random);
    EXPECT_EQ(n.bends(e), (Points{{40, 12}, {40, 40}, {-10, 40}, {-10, 18}}));
    EXPECT_EQ(n.b.store.node(n.node).margin, (morvik::graph::Spacing{0, 10, 10, 10}));
    // Routing leaves bend points relative to the node; postprocessing adds the node's position, so
    // (40, 12) becomes (140, 62). The position is therefore set between the two steps.
    n.b.store.node(n.node).position = {100, 50};
    n.postprocess();
    EXPECT_EQ(n.bends(e), (Points{{140, 62}, {140, 90}, {90, 90}, {90, 68}}));
    EXPECT_EQ(n.b.store.edge(e).source, n.ports[0]);
    EXPECT_EQ(n.b.store.edge(e).target, n.ports[1]);
}

// Slot 0 starts outside the existing margin: 3 at the top plus a distance of 10 puts the line at y
// = -13.
TEST(SelfLoopRouter, ANorthLoopRunsOnSlotZeroAboveTheMargin) {
    Fixed n({N, N});
    const LEdgeId e = n.loop(0, 1);
    n.prepare();
    n.at(0, {5, 0});
    n.at(1, {25, 0});
    n.b.store.node(n.node).margin = {3, 0, 100, 0};
    JavaRandom random(1);
    n.route(random);
    EXPECT_EQ(n.bends(e), (Points{{5, -13}, {25, -13}}));
    // Margins grow to hold the loop and never shrink.
    EXPECT_EQ(n.b.store.node(n.node).margin, (morvik::graph::Spacing{13, 0, 100, 0}));
}

// With a distance of 30 the uncut corners lie at y = -30. Ports 40 apart leave stretches of 30 and
// 40, half the shorter is 15, so the cut is limited to 10. Ports 6 apart allow a cut of only 3,
// and both cuts meet at (8, -30), which then appears twice.
TEST(SelfLoopRouter, PolylineCutsCornersByAtMostTenAndHalfTheShorterStretch) {
    struct Case { double second_x; Points expected; };
    const Case cases[] = {{45, {{5, -20}, {15, -30}, {35, -30}, {45, -20}}},
                          {11, {{5, -27}, {8, -30}, {8, -30}, {11, -27}}}};
    for (const Case& c : cases) {
        Fixed n({N, N}, {50, 30});
        const LEdgeId e = n.loop(0, 1);
        n.graph_option(copt::SPACING_NODE_SELF_LOOP, 30.0);
        n.b.store.graph(n.b.graph).properties.set(lopt::EDGE_ROUTING, copt::EdgeRouting::POLYLINE);
        n.prepare();
        n.at(0, {5, 0});
        n.at(1, {c.second_x, 0});
        JavaRandom random(1);
        n.route(random);
        EXPECT_EQ(n.bends(e), c.expected);
    }
}

TEST(SelfLoopRouter, SplinesBulgeEachStretchOutward) {
    Fixed n({N, N});
    const LEdgeId e = n.loop(0, 1);
    n.b.store.graph(n.b.graph).properties.set(lopt::EDGE_ROUTING, copt::EdgeRouting::SPLINES);
    n.prepare();
    n.at(0, {5, 0});
    n.at(1, {25, 0});
    JavaRandom random(1);
    n.route(random);
    const double theta = 3 * std::numbers::pi / 2;
    // The middle of the stretch at (15, -10) moves 2 outward, to about (15, -12). It is computed
    // through cosine and sine because the points are compared exactly and must carry the same
    // rounding. The ports themselves are control points too, so unlike in the other styles the
    // bend points end at the target port.
    const Points control{{5, 0}, {5, -10}, {15 + 2 * std::cos(theta), -10 + 2 * std::sin(theta)}, {25, -10}, {25, 0}};
    auto spline = morvik::alg_layered::p5edges::splines::NubSpline::new_clamped(3, control);
    const Points expected = spline.get_bezier_cp();
    EXPECT_EQ(n.bends(e), expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), (KVector{25, 0}));
}

// The inner line runs at y = -10. Its block sits 2 above that and is 12 high, so its top is at
// -24, and the outer line follows 10 further at -34, which is also the top margin. The block's x
// is 5, as its width of 20 is centred over the node's 30. Postprocessing turns (5, -24) into (105,
// 26).
TEST(SelfLoopRouter, ANorthLabelBlockPushesTheNextSlotOut) {
    Fixed n({N, N, N, N});
    const LEdgeId outer = n.loop(0, 3);
    const LEdgeId inner = n.loop(1, 2);
    n.label(inner, {20, 12});
    n.prepare();
    n.at(0, {3, 0});
    n.at(1, {10, 0});
    n.at(2, {20, 0});
    n.at(3, {27, 0});
    JavaRandom random(1);
    n.route(random);
    EXPECT_EQ(n.bends(inner), (Points{{10, -10}, {20, -10}}));
    EXPECT_EQ(n.bends(outer), (Points{{3, -34}, {27, -34}}));
    const auto& block = *n.holder().hyper_loops[1].labels;
    EXPECT_EQ(block.side, N);
    EXPECT_EQ(block.position, (KVector{5, -24}));
    EXPECT_EQ(n.b.store.node(n.node).margin.top, 34);
    n.b.store.node(n.node).position = {100, 50};
    n.postprocess();
    EXPECT_EQ(n.b.store.label(n.b.store.edge(inner).labels[0]).position, (KVector{105, 26}));
}

struct SequencedCase {
    // Number of two-port loops side by side on the north side; `alignments` has one expected entry
    // for each, from left to right.
    std::size_t loops;
    std::vector<LoopLabelAlignment> alignments;
};

class SequencedLabels : public testing::TestWithParam<SequencedCase> {};

// Loop i has its ports at 10 + 20i and 20 + 20i. The first loop's block ends at its right port and
// the last one's starts at its left port; as blocks are as wide as the loops, both give x = 10 +
// 20i. A centred block refers to the node instead: (100 - 10) / 2 = 45, and has no label port.
TEST_P(SequencedLabels, LabelsRunFromTheOutsideIn) {
    const SequencedCase c = GetParam();
    Fixed n(std::vector<PortSide>(2 * c.loops, N), {100, 30});
    for (std::size_t i = 0; i < c.loops; ++i) n.label(n.loop(2 * i, 2 * i + 1), {10, 5});
    // Must be set before prepare(). The port order is fixed here, so the option shows only in the
    // label alignment.
    n.set(lopt::EDGE_ROUTING_SELF_LOOP_ORDERING, SelfLoopOrderingStrategy::SEQUENCED);
    n.prepare();
    for (std::size_t i = 0; i < 2 * c.loops; ++i) n.at(i, {10.0 + 10.0 * static_cast<double>(i), 0});
    n.routes();
    routing::place_labels(n.b.store, n.holder());
    for (std::size_t i = 0; i < c.loops; ++i) {
        const auto& block = *n.holder().hyper_loops[i].labels;
        EXPECT_EQ(block.alignment, c.alignments[i]) << i;
        EXPECT_EQ(block.side, N);
        const double left = 10.0 + 20.0 * static_cast<double>(i);
        switch (c.alignments[i]) {
            case LoopLabelAlignment::RIGHT:
                EXPECT_EQ(block.label_port, n.record_of(2 * i + 1));
                EXPECT_EQ(block.position.x, left + 10 - 10);
                break;
            case LoopLabelAlignment::LEFT:
                EXPECT_EQ(block.label_port, n.record_of(2 * i));
                EXPECT_EQ(block.position.x, left);
                break;
            default:
                EXPECT_EQ(block.label_port, std::nullopt);
                EXPECT_EQ(block.position.x, 45);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SelfLoopLabels, SequencedLabels,
    testing::Values(SequencedCase{1, {LoopLabelAlignment::CENTER}},
                    SequencedCase{2, {LoopLabelAlignment::RIGHT, LoopLabelAlignment::LEFT}},
                    SequencedCase{3, {LoopLabelAlignment::RIGHT, LoopLabelAlignment::CENTER, LoopLabelAlignment::LEFT}}));

// The block is centred on the node, (30 - 10) / 2 = 10, not on the ports at 2 and 6. Placing
// labels also removes the inline option from the label itself, so later steps treat it as an
// ordinary one.
TEST(SelfLoopLabels, AStackedNorthBlockIsCentredAndLosesInline) {
    Fixed n({N, N});
    const LLabelId label = n.label(n.loop(0, 1), {10, 5});
    n.b.store.label(label).properties.set(copt::EDGE_LABELS_INLINE, true);
    n.prepare();
    n.at(0, {2, 0});
    n.at(1, {6, 0});
    n.routes();
    routing::place_labels(n.b.store, n.holder());
    const auto& block = *n.holder().hyper_loops[0].labels;
    EXPECT_EQ(block.side, N);
    EXPECT_EQ(block.alignment, LoopLabelAlignment::CENTER);
    EXPECT_EQ(block.position.x, 10);
    EXPECT_FALSE(n.b.store.label(label).properties.has(copt::EDGE_LABELS_INLINE));
}

// The second port stands higher, at 8 against 20, so the upper port is found by position and not
// by list order. The block starts at that port's anchor: 8 + 1 = 9.
TEST(SelfLoopLabels, AnEastBlockStartsAtItsUpperPort) {
    Fixed n({E, E});
    n.label(n.loop(0, 1), {10, 5});
    n.prepare();
    n.at(0, {30, 20});
    n.at(1, {30, 8});
    n.b.store.port(n.ports[1]).anchor = {0, 1};
    n.routes();
    routing::place_labels(n.b.store, n.holder());
    const auto& block = *n.holder().hyper_loops[0].labels;
    EXPECT_EQ(block.side, E);
    EXPECT_EQ(block.alignment, LoopLabelAlignment::TOP);
    EXPECT_EQ(block.label_port, n.record_of(1));
    EXPECT_EQ(block.position.y, 9);
}

TEST(SelfLoopLabels, ACornerLoopFromNorthToEastStartsItsBlockAtTheNorthPort) {
    Fixed n({N, E});
    n.label(n.loop(0, 1), {10, 5});
    n.prepare();
    n.at(0, {7, 0});
    n.at(1, {30, 15});
    n.routes();
    routing::place_labels(n.b.store, n.holder());
    const auto& block = *n.holder().hyper_loops[0].labels;
    EXPECT_EQ(block.side, N);
    EXPECT_EQ(block.alignment, LoopLabelAlignment::LEFT);
    EXPECT_EQ(block.label_port, n.record_of(0));
    EXPECT_EQ(block.position.x, 7);
}

// The tie sends the loop over the east side, where the inline option survives, unlike on a north
// block. The block starts on the slot at x = 30 + 10 = 40 and is 8 wide, so the line at 44 passes
// through its middle.
TEST(SelfLoopLabels, AnInlineLabelOfAnOpposingLoopStandsOnItsEastSlot) {
    Fixed n({N, S});
    const LEdgeId e = n.loop(0, 1);
    const LLabelId label = n.label(e, {8, 6});
    n.b.store.label(label).properties.set(copt::EDGE_LABELS_INLINE, true);
    n.prepare();
    n.at(0, {10, 0});
    n.at(1, {20, 30});
    JavaRandom random(1);
    n.route(random);
    const auto& block = *n.holder().hyper_loops[0].labels;
    EXPECT_EQ(block.side, E);
    EXPECT_EQ(block.alignment, LoopLabelAlignment::CENTER);
    EXPECT_EQ(block.position, (KVector{40, 0}));
    EXPECT_TRUE(n.b.store.label(label).properties.get(copt::EDGE_LABELS_INLINE));
    // The corners on the block's side move out by half the block's width.
    EXPECT_EQ(n.bends(e), (Points{{10, -10}, {44, -10}, {44, 40}, {20, 40}}));
}

// Calls the stages directly, because the router processor would run the earlier ones itself. After
// prepare() alone no loop has end ports, and no slots have been counted, so even slot 0 is out of
// range.
TEST(SelfLoopRouter, ALoopWithoutRoutesAborts) {
    Fixed n({N, N});
    n.loop(0, 1);
    n.prepare();
    JavaRandom random(1);
    EXPECT_EQ(abort_text([&] { routing::assign_routing_slots(n.b.store, n.holder(), random); }),
              "self hyper loop without a leftmost or rightmost port");
    EXPECT_EQ(abort_text([&] { routing::route_self_loops(n.b.store, n.holder(), routing::LoopRoutingStyle::ORTHOGONAL); }),
              "routing slot 0 outside the slot list of side NORTH");
}

// The label width and two spacings are not a number and the self-loop distance is minus infinity.
// Only termination and margins other than NaN are required; bend points are not checked.
TEST(SelfLoopRouter, NotANumberSpacingsAndSizesStillFinish) {
    Fixed n({N, N, E, S});
    n.label(n.loop(0, 1), {std::nan(""), 5});
    n.loop(2, 3);
    n.graph_option(copt::SPACING_EDGE_EDGE, std::nan(""));
    n.graph_option(copt::SPACING_NODE_SELF_LOOP, -std::numeric_limits<double>::infinity());
    n.graph_option(copt::SPACING_EDGE_LABEL, std::nan(""));
    n.prepare();
    JavaRandom random(1);
    n.route(random);
    const auto margin = n.b.store.node(n.node).margin;
    for (const double m : {margin.top, margin.bottom, margin.left, margin.right}) EXPECT_FALSE(std::isnan(m));
}

}  // namespace
