// The self-loop holder: ports and edges in discovery order, hyper loops as the components joined
// through shared ports, label blocks, ports per side and loop kinds, label placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/loops/loops_fixture.hpp"

namespace {

using namespace loops_fixture;
namespace loops = morvik::alg_layered::loops;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;
using loops::LoopKind;
using loops::LoopLabelAlignment;
using Indices = std::vector<std::size_t>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Source and target are the same port, so the holder lists that port once and records edge 0 in
// both its incoming and its outgoing indices.
TEST(SelfLoopHolder, APortToItselfIsOneLoopWithOnePort) {
    LoopNode n({PortSide::NORTH});
    n.loop(0, 0);
    const SelfLoopHolder h = n.create();
    ASSERT_EQ(h.ports.size(), 1u);
    EXPECT_EQ(h.ports[0].incoming, Indices{0});
    EXPECT_EQ(h.ports[0].outgoing, Indices{0});
    ASSERT_EQ(h.hyper_loops.size(), 1u);
    EXPECT_EQ(h.hyper_loops[0].ports, Indices{0});
    EXPECT_EQ(h.hyper_loops[0].edges, Indices{0});
    EXPECT_EQ(h.edges[0].hyper_loop, 0u);
}

TEST(SelfLoopHolder, LoopsJoinedThroughSharedPortsFormOneHyperLoop) {
    // Port 1 joins edges 0 and 1, which makes {0, 1, 2} one component. Ports 3 and 4 share no port
    // with it, so edge 2 forms a second one.
    LoopNode n({PortSide::NORTH, PortSide::NORTH, PortSide::NORTH, PortSide::SOUTH, PortSide::SOUTH});
    n.loop(0, 1);
    n.loop(1, 2);
    n.loop(3, 4);
    const SelfLoopHolder h = n.create();
    ASSERT_EQ(h.ports.size(), 5u);
    // Hyper loops refer to ports by index into h.ports, so the index lists below mean what they
    // say only if the holder's order matches that of the fixture.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(h.ports[i].port, n.ports[i]);
    ASSERT_EQ(h.hyper_loops.size(), 2u);
    EXPECT_EQ(h.hyper_loops[0].ports, (Indices{0, 1, 2}));
    EXPECT_EQ(h.hyper_loops[0].edges, (Indices{0, 1}));
    EXPECT_EQ(h.hyper_loops[1].ports, (Indices{3, 4}));
    EXPECT_EQ(h.hyper_loops[1].edges, Indices{2});
    // find_port is the way back from a port id to its index in h.ports.
    for (std::size_t p = 0; p < 5; ++p) EXPECT_EQ(h.find_port(n.ports[p]), p);
}

TEST(SelfLoopHolder, HadOnlySelfLoopsIsFixedAtCreation) {
    LoopNode n({PortSide::EAST, PortSide::EAST, PortSide::EAST});
    n.loop(0, 1);
    n.loop(2, 1);
    // Port 2 gets an edge to another node before the holder is made, so its flag is false although
    // it carries a self-loop too. Ports 0 and 1 carry nothing but self-loops.
    n.outside(2);
    const SelfLoopHolder h = n.create();
    ASSERT_EQ(h.ports.size(), 3u);
    EXPECT_TRUE(h.ports[0].had_only_self_loops);
    EXPECT_TRUE(h.ports[1].had_only_self_loops);
    EXPECT_FALSE(h.ports[2].had_only_self_loops);
}

// The node is taken through four states: no edges, an edge to another node, a self-loop as well,
// and the same edges on a node that is not NORMAL.
TEST(SelfLoopHolder, OnlyNormalNodesWithAnOutgoingSelfLoopNeedProcessing) {
    LoopNode n({PortSide::EAST, PortSide::EAST});
    EXPECT_FALSE(SelfLoopHolder::needs_self_loop_processing(n.b.store, n.node));
    n.outside(0);
    EXPECT_FALSE(SelfLoopHolder::needs_self_loop_processing(n.b.store, n.node));
    n.loop(0, 1);
    EXPECT_TRUE(SelfLoopHolder::needs_self_loop_processing(n.b.store, n.node));
    // The self-loop is still in place, so the change of type alone turns the answer back to false.
    n.b.store.node(n.node).node_type = NodeType::LONG_EDGE;
    EXPECT_FALSE(SelfLoopHolder::needs_self_loop_processing(n.b.store, n.node));
}

TEST(SelfLoopHolder, ManyParallelLoopsBetweenTwoPortsStayOneLoop) {
    LoopNode n({PortSide::NORTH, PortSide::NORTH});
    // Even i gives a loop from port 0 to port 1 and odd i one from port 1 to port 0, so 1000 loops
    // run each way between the same two ports.
    for (int i = 0; i < 2000; ++i) n.loop(i % 2, 1 - i % 2);
    const SelfLoopHolder h = n.create();
    ASSERT_EQ(h.hyper_loops.size(), 1u);
    EXPECT_EQ(h.hyper_loops[0].edges.size(), 2000u);
    EXPECT_EQ(h.hyper_loops[0].ports, (Indices{0, 1}));
}

// Sizes of two labels, then the size expected for the block that holds both. With a spacing of 5,
// DOWN puts 30x8 and 20x12 side by side: 30 + 5 + 20 = 55 wide and max(8, 12) = 12 high. RIGHT
// stacks them: max(30, 20) = 30 wide and 8 + 5 + 12 = 25 high.
struct BlockCase {
    copt::Direction direction;
    double w1, h1, w2, h2;
    double width, height;
};

class LabelBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(LabelBlock, LabelsStackAcrossOrAlongTheDirection) {
    const BlockCase c = GetParam();
    LoopNode n({PortSide::NORTH, PortSide::NORTH});
    // Direction and label spacing are set on the graph, not on the node or the edge, and must be
    // there before create() works out the block's size.
    n.b.store.graph(n.b.graph).properties.set(lopt::DIRECTION, c.direction);
    n.b.store.graph(n.b.graph).properties.set(copt::SPACING_LABEL_LABEL, 5.0);
    const LEdgeId e = n.loop(0, 1);
    n.label(e, {c.w1, c.h1});
    n.label(e, {c.w2, c.h2});
    const SelfLoopHolder h = n.create();
    ASSERT_TRUE(h.hyper_loops[0].labels.has_value());
    const auto& block = *h.hyper_loops[0].labels;
    EXPECT_EQ(block.labels.size(), 2u);
    EXPECT_EQ(block.size.x, c.width);
    EXPECT_EQ(block.size.y, c.height);
    EXPECT_EQ(block.label_label_spacing, 5.0);
    EXPECT_EQ(block.direction, c.direction);
    // create() leaves the side of the block open; the placement tests further down set it by hand.
    EXPECT_EQ(block.side, PortSide::UNDEFINED);
}

// LEFT stacks the labels as RIGHT does, and UNDEFINED sets them side by side as DOWN does. The NaN
// stands second in one row and first in the other, so the maximum has to pass over it in both
// places. A NaN that got through would fail the check, as it equals nothing.
INSTANTIATE_TEST_SUITE_P(
    SelfLoopHolder, LabelBlock,
    testing::Values(BlockCase{copt::Direction::DOWN, 30, 8, 20, 12, 55, 12},
                    BlockCase{copt::Direction::RIGHT, 30, 8, 20, 12, 30, 25},
                    BlockCase{copt::Direction::LEFT, 20, 8, 30, 12, 30, 25},
                    // A width that is not a number keeps the maximum so far.
                    BlockCase{copt::Direction::RIGHT, 30, 8, NaN, 12, 30, 25},
                    BlockCase{copt::Direction::UNDEFINED, 30, NaN, 20, 12, 55, 12}));

TEST(SelfLoopHolder, ALabelledLoopOfANodeOutsideEveryGraphAborts) {
    LoopNode n({PortSide::NORTH, PortSide::NORTH});
    // The label matters here: the block of a labelled loop takes its direction and spacing from
    // the node's graph, which the next line removes.
    n.label(n.loop(0, 1), {10, 10});
    n.b.store.node(n.node).graph.reset();
    EXPECT_EQ(abort_text([&] { n.create(); }), "node neither in graph nor in layer");
}

// One side per port, in port order, where a side may occur more than once, and the kind expected
// for the hyper loop that joins all these ports.
struct KindCase {
    std::vector<PortSide> sides;
    std::optional<LoopKind> kind;
};

class LoopKinds : public testing::TestWithParam<KindCase> {};

TEST_P(LoopKinds, TheNumberAndPlaceOfTheSidesGiveTheKind) {
    const KindCase c = GetParam();
    LoopNode n(c.sides);
    // Each port is linked to the next, so all ports end up in a single hyper loop and index 0
    // below covers the whole case.
    for (std::size_t i = 0; i + 1 < c.sides.size(); ++i) n.loop(i, i + 1);
    SelfLoopHolder h = n.create();
    // This call fills in kind, occupied_sides and ports_by_side, so it has to come before the
    // checks. Its last argument is an index into h.hyper_loops.
    h.compute_ports_per_side(n.b.store, 0);
    EXPECT_EQ(h.hyper_loops[0].kind, c.kind);
    std::vector<PortSide> occupied;
    for (PortSide s : c.sides) {
        // The expected list has each side once, in the order of its first port: SOUTH, NORTH,
        // WEST, EAST, NORTH gives SOUTH, NORTH, WEST, EAST.
        if (std::find(occupied.begin(), occupied.end(), s) == occupied.end()) occupied.push_back(s);
    }
    EXPECT_EQ(h.hyper_loops[0].occupied_sides, occupied);
    const auto& by_side = *h.hyper_loops[0].ports_by_side;
    for (std::size_t i = 0; i < c.sides.size(); ++i) {
        const auto& list = by_side[loops::side_index(c.sides[i])];
        // The lists hold indices into h.ports. The chain of loops makes the holder find the ports
        // in fixture order, so i is the right index to look for.
        EXPECT_NE(std::find(list.begin(), list.end(), i), list.end());
    }
}

// The kind depends on distinct sides, not on ports: the last row has five ports but four sides.
// Two sides give CORNER if they are neighbours, as WEST and NORTH are, and OPPOSING if they face
// each other.
INSTANTIATE_TEST_SUITE_P(
    SelfLoopHolder, LoopKinds,
    testing::Values(KindCase{{PortSide::NORTH, PortSide::NORTH}, LoopKind::ONE_SIDE},
                    KindCase{{PortSide::NORTH, PortSide::EAST}, LoopKind::CORNER},
                    KindCase{{PortSide::WEST, PortSide::NORTH}, LoopKind::CORNER},
                    KindCase{{PortSide::NORTH, PortSide::SOUTH}, LoopKind::OPPOSING},
                    KindCase{{PortSide::WEST, PortSide::EAST}, LoopKind::OPPOSING},
                    KindCase{{PortSide::NORTH, PortSide::EAST, PortSide::SOUTH}, LoopKind::THREE_SIDES},
                    KindCase{{PortSide::SOUTH, PortSide::NORTH, PortSide::WEST, PortSide::EAST, PortSide::NORTH},
                             LoopKind::FOUR_SIDES}));

TEST(SelfLoopHolder, APortWithoutASideAbortsTheKindComputation) {
    LoopNode n({PortSide::NORTH, PortSide::UNDEFINED});
    n.loop(0, 1);
    SelfLoopHolder h = n.create();
    // create() accepts the port without a side; the abort comes when the ports are sorted by side.
    EXPECT_EQ(abort_text([&] { h.compute_ports_per_side(n.b.store, 0); }), "self-loop port without a side");
    // There is one hyper loop, so index 1 is the first one past the end. Its message differs from
    // the one above, which shows that the index is checked before the ports are.
    EXPECT_EQ(abort_text([&] { h.compute_ports_per_side(n.b.store, 1); }), "hyper loop index 1 outside its list");
}

// Labels of widths 10 and 20, heights 4 and 6, in a block at (5, 7) of a node at (100, 50).
struct PlacementCase {
    copt::Direction direction;
    PortSide side;
    std::optional<LoopLabelAlignment> alignment;
    // Expected label positions with the node's own position already added in.
    KVector first, second;
};

class ApplyPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ApplyPlacement, LabelsStandInTheirBlock) {
    const PlacementCase c = GetParam();
    LGraphBuilder b;
    loops::SelfHyperLoopLabels block;
    block.labels = {b.store.create_label("a"), b.store.create_label("b")};
    b.store.label(block.labels[0]).size = {10, 4};
    b.store.label(block.labels[1]).size = {20, 6};
    block.direction = c.direction;
    block.side = c.side;
    block.alignment = c.alignment;
    block.label_label_spacing = 3;
    block.position = {5, 7};
    // RIGHT and LEFT stack the labels, so the block is max(10, 20) = 20 wide and 4 + 3 + 6 = 13
    // high. The other directions give 10 + 3 + 20 = 33 by max(4, 6) = 6. The block is built by
    // hand, so its size has to be set to match.
    const bool vertical = c.direction == copt::Direction::RIGHT || c.direction == copt::Direction::LEFT;
    block.size = vertical ? KVector{20, 13} : KVector{33, 6};
    // The node's position and the block's position add up, which puts the top left corner of the
    // block at (105, 57).
    loops::self_hyper_loop_labels::apply_placement(block, b.store, 100, 50);
    EXPECT_EQ(b.store.label(block.labels[0]).position, c.first);
    EXPECT_EQ(b.store.label(block.labels[1]).position, c.second);
}

// Stacked: the second label starts at 57 + 4 + 3 = 64. The narrower first label has 20 - 10 = 10
// to spare, so CENTER puts it at 110, LEFT at 105 and RIGHT at 115. With TOP it stands at the left
// edge in the EAST row and at the right edge in the WEST row. Side by side: the second label
// starts at 105 + 10 + 3 = 118. The lower first label has 6 - 4 = 2 to spare, which moves it down
// to 59 on NORTH and leaves it at 57 on SOUTH.
INSTANTIATE_TEST_SUITE_P(
    SelfLoopHolder, ApplyPlacement,
    testing::Values(
        PlacementCase{copt::Direction::RIGHT, PortSide::NORTH, LoopLabelAlignment::CENTER, {110, 57}, {105, 64}},
        PlacementCase{copt::Direction::RIGHT, PortSide::NORTH, LoopLabelAlignment::LEFT, {105, 57}, {105, 64}},
        PlacementCase{copt::Direction::RIGHT, PortSide::EAST, LoopLabelAlignment::TOP, {105, 57}, {105, 64}},
        PlacementCase{copt::Direction::LEFT, PortSide::NORTH, LoopLabelAlignment::RIGHT, {115, 57}, {105, 64}},
        PlacementCase{copt::Direction::LEFT, PortSide::WEST, LoopLabelAlignment::TOP, {115, 57}, {105, 64}},
        PlacementCase{copt::Direction::DOWN, PortSide::NORTH, LoopLabelAlignment::CENTER, {105, 59}, {118, 57}},
        PlacementCase{copt::Direction::DOWN, PortSide::SOUTH, LoopLabelAlignment::CENTER, {105, 57}, {118, 57}}));

}  // namespace
