// Self-loop port restoring: sides for hidden ports by distribution, their places by loop kind and
// ordering, the port list rebuilt around the ports crossing minimization ordered.
#include <gtest/gtest.h>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/ordering.hpp"
#include "layered/loops/loops_fixture.hpp"

namespace {

using namespace loops_fixture;
namespace loops = morvik::alg_layered::loops;
namespace ordering = morvik::alg_layered::loops::ordering;
namespace lopt = morvik::alg_layered::options_gen;
namespace ip = morvik::alg_layered::internal_properties;
using lopt::SelfLoopDistributionStrategy;
using lopt::SelfLoopOrderingStrategy;
using morvik::core::options_gen::PortConstraints;
using Sides = std::vector<PortSide>;
using Ports = std::vector<LPortId>;
constexpr PortSide N = PortSide::NORTH, E = PortSide::EAST, S = PortSide::SOUTH, W = PortSide::WEST,
                   U = PortSide::UNDEFINED;

Sides sides_of(const LoopNode& n) {
    Sides out;
    for (const LPortId p : n.ports) out.push_back(n.b.store.port(p).side);
    return out;
}

Ports pick(const LoopNode& n, std::vector<std::size_t> indices) {
    Ports out;
    for (const std::size_t i : indices) out.push_back(n.ports[i]);
    return out;
}

TEST(SelfLoopOrdering, NorthSouthAlternatesByHiddenPortCounts) {
    LoopNode n({U, U, U});
    for (std::size_t i = 0; i < 3; ++i) n.loop(i, i);
    n.set(lopt::EDGE_ROUTING_SELF_LOOP_DISTRIBUTION, SelfLoopDistributionStrategy::NORTH_SOUTH);
    n.preprocess();
    ordering::assign_port_sides(n.b.store, n.holder());
    EXPECT_EQ(sides_of(n), (Sides{N, S, N}));
}

TEST(SelfLoopOrdering, EquallyCyclesThroughEightTargets) {
    LoopNode n(Sides(9, U));
    for (std::size_t i = 0; i < 9; ++i) n.loop(i, i);
    n.set(lopt::EDGE_ROUTING_SELF_LOOP_DISTRIBUTION, SelfLoopDistributionStrategy::EQUALLY);
    n.preprocess();
    ordering::assign_port_sides(n.b.store, n.holder());
    // One-port loops take the second side of their target.
    EXPECT_EQ(sides_of(n), (Sides{N, S, E, W, N, E, W, S, N}));
}

// Five loops of four ports; the fifth, target (WEST, NORTH), has a visible first port with an incoming
// edge from outside, so sorting its ports by edge balance moves that port last.
struct EquallyTwoSided : testing::Test {
    LoopNode n{Sides(20, U)};
    void SetUp() override {
        for (std::size_t l = 0; l < 5; ++l) {
            for (std::size_t i = 0; i < 3; ++i) n.loop(4 * l + i, 4 * l + i + 1);
        }
        n.b.store.port(n.ports[16]).side = E;
        n.outside(16, true);
        n.set(lopt::EDGE_ROUTING_SELF_LOOP_DISTRIBUTION, SelfLoopDistributionStrategy::EQUALLY);
        n.preprocess();
    }
    std::vector<std::size_t> fifth_loop_ports() { return n.holder().hyper_loops[4].ports; }
};

TEST_F(EquallyTwoSided, TheFirstHalfByEdgeBalanceTakesTheFirstSide) {
    ordering::assign_port_sides(n.b.store, n.holder());
    EXPECT_EQ(fifth_loop_ports(), (std::vector<std::size_t>{17, 18, 19, 16}));
    const Sides sides = sides_of(n);
    EXPECT_EQ((Sides{sides.begin() + 16, sides.end()}), (Sides{E, W, W, N}));
}

TEST_F(EquallyTwoSided, OnAFixedSideNodeOnlyPortsWithoutASideGetOne) {
    n.b.store.port(n.ports[19]).side = S;
    ordering::assign_undefined_hidden_port_sides(n.b.store, n.holder());
    EXPECT_EQ(fifth_loop_ports(), (std::vector<std::size_t>{16, 17, 18, 19}));
    const Sides sides = sides_of(n);
    EXPECT_EQ((Sides{sides.begin() + 16, sides.end()}), (Sides{E, W, W, S}));
}

// A visible north port, two north loops a -> b and c -> d, a visible east port.
struct OneSidedOrderCase {
    SelfLoopOrderingStrategy ordering;
    std::vector<std::size_t> expected;
};

class OneSidedOrders : public testing::TestWithParam<OneSidedOrderCase> {};

TEST_P(OneSidedOrders, LoopsNestOrFollowEachOther) {
    LoopNode n({N, U, U, U, U, E});
    n.outside(0);
    n.outside(5);
    n.loop(1, 2);
    n.loop(3, 4);
    n.set(lopt::EDGE_ROUTING_SELF_LOOP_ORDERING, GetParam().ordering);
    n.preprocess();
    EXPECT_EQ(n.node_ports(), pick(n, {0, 5}));
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, GetParam().expected));
    EXPECT_FALSE(n.holder().ports_hidden);
    for (const auto& p : n.holder().ports) EXPECT_FALSE(p.is_hidden);
    EXPECT_EQ(n.holder().hyper_loops[0].kind, loops::LoopKind::ONE_SIDE);
}

INSTANTIATE_TEST_SUITE_P(SelfLoopOrdering, OneSidedOrders,
                         testing::Values(OneSidedOrderCase{SelfLoopOrderingStrategy::STACKED, {3, 1, 2, 4, 0, 5}},
                                         OneSidedOrderCase{SelfLoopOrderingStrategy::REVERSE_STACKED, {1, 3, 4, 2, 0, 5}},
                                         OneSidedOrderCase{SelfLoopOrderingStrategy::SEQUENCED, {2, 1, 4, 3, 0, 5}}));

struct SplitCase {
    std::size_t ports;
    std::vector<std::pair<std::size_t, std::size_t>> loops;
    std::vector<std::size_t> expected;
};

class StackedSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(StackedSplit, PortsBeforeTheFirstPositiveGoFirst) {
    const SplitCase c = GetParam();
    LoopNode n(Sides(c.ports, U));
    for (const auto& [s, t] : c.loops) n.loop(s, t);
    n.preprocess();
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    SelfLoopOrdering, StackedSplit,
    testing::Values(
        // p (one out) and q (one in): split 1, the loop spans the middle area.
        SplitCase{2, {{0, 1}}, {0, 1}},
        // No positive net flow: half the ports.
        SplitCase{2, {{0, 1}, {1, 0}}, {0, 1}},
        // The first positive port is the last: half the ports.
        SplitCase{4, {{0, 1}, {1, 2}, {2, 3}}, {1, 0, 3, 2}},
        // The first positive port in the middle splits there.
        SplitCase{3, {{0, 1}, {0, 2}}, {0, 2, 1}}));

// Visible ports one per side (north, east, south, west, each with an outside edge) around one loop
// of hidden ports on fixed sides.
struct AreaCase {
    Sides loop_sides;
    std::vector<std::size_t> expected;  // 0..3 the visible ports, 4.. the loop's ports
};

class KindAreas : public testing::TestWithParam<AreaCase> {};

TEST_P(KindAreas, EachKindFillsItsAreas) {
    const AreaCase c = GetParam();
    Sides sides{N, E, S, W};
    sides.insert(sides.end(), c.loop_sides.begin(), c.loop_sides.end());
    LoopNode n(sides);
    for (std::size_t i = 0; i < 4; ++i) n.outside(i);
    for (std::size_t i = 4; i + 1 < sides.size(); ++i) n.loop(i, i + 1);
    n.constraints(PortConstraints::FIXED_SIDE);
    n.preprocess();
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    SelfLoopOrdering, KindAreas,
    testing::Values(AreaCase{{N, E}, {0, 4, 5, 1, 2, 3}},           // north end, east start
                    AreaCase{{W, N}, {5, 0, 1, 2, 3, 4}},           // west end, north start
                    AreaCase{{N, S}, {0, 4, 1, 5, 2, 3}},           // north end, south start
                    AreaCase{{E, W}, {0, 1, 4, 2, 5, 3}},           // east end, west start
                    AreaCase{{N, E, S}, {0, 4, 5, 1, 6, 2, 3}},     // north end, east middle, south start
                    AreaCase{{E, S, W}, {0, 1, 4, 5, 2, 6, 3}},     // east end, south middle, west start
                    AreaCase{{N, E, S, W}, {4, 0, 5, 1, 6, 2, 3, 7}}));  // every side's middle

TEST(SelfLoopOrdering, NorthPortsConnectedWestwardStandBeforeTheMiddle) {
    LoopNode n({N, N, U, U});
    n.outside(0);
    n.outside(1);
    n.loop(2, 3);
    // The first north port's dummy connects to the west; a dummy port of another origin or without
    // edges does not count.
    const LNodeId dummy = n.b.node();
    const LPortId west = n.b.port(dummy, W);
    n.b.origin(west, n.ports[0]);
    n.b.edge(n.b.port(n.b.node(), E), west);
    const LPortId idle = n.b.port(dummy, E);
    n.b.origin(idle, n.ports[0]);
    const LPortId other = n.b.port(dummy, E);
    n.b.origin(other, n.ports[1]);
    n.b.edge(other, n.b.port(n.b.node(), W));
    n.b.port_dummy(n.ports[0], dummy);
    EXPECT_EQ(ordering::north_south_port_connection_sides(n.b.store, n.ports[0]), morvik::graph::EnumSet<PortSide>{W});
    EXPECT_TRUE(ordering::north_south_port_connection_sides(n.b.store, n.ports[1]).empty());
    n.preprocess();
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, {0, 2, 3, 1}));
}

TEST(SelfLoopOrdering, HiddenPortsOfAZeroSizedFixedSideNodeWithoutSidesGoNorth) {
    LoopNode n({U, U, U}, {0, 0});
    n.loop(0, 1);
    n.loop(2, 2);
    n.constraints(PortConstraints::FIXED_SIDE);
    n.preprocess();
    n.restore();
    EXPECT_EQ(sides_of(n), (Sides{N, N, N}));
    EXPECT_EQ(n.holder().hyper_loops[0].kind, loops::LoopKind::ONE_SIDE);
    EXPECT_EQ(n.node_ports().size(), 3u);
}

TEST(SelfLoopOrdering, APortListNotGroupedBySideLosesNoPort) {
    LoopNode n({E, N, N, N});
    n.outside(0);
    n.outside(1);
    n.loop(2, 3);
    n.constraints(PortConstraints::FIXED_SIDE);
    n.preprocess();
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, {2, 3, 0, 1}));
}

TEST(SelfLoopOrdering, VisibleSelfLoopPortsOnlyGetTheirKinds) {
    LoopNode n({N, E});
    n.loop(0, 1);
    n.constraints(PortConstraints::FIXED_ORDER);
    n.preprocess();
    EXPECT_FALSE(n.holder().ports_hidden);
    n.restore();
    EXPECT_EQ(n.node_ports(), pick(n, {0, 1}));
    EXPECT_EQ(n.holder().hyper_loops[0].kind, loops::LoopKind::CORNER);
    EXPECT_EQ(n.holder().hyper_loops[0].occupied_sides, (Sides{N, E}));
}

TEST(SelfLoopOrdering, ALoopWithoutAKindAborts) {
    LoopNode n({N, N});
    n.loop(0, 1);
    n.preprocess();
    EXPECT_EQ(abort_text([&] { ordering::restore_ports(n.b.store, n.holder()); }), "self hyper loop without a kind");
}

TEST(SelfLoopOrdering, AddToTargetAreaReversesTheHiddenPorts) {
    SelfLoopHolder h;
    h.ports.resize(4);
    h.ports[0].is_hidden = h.ports[1].is_hidden = h.ports[3].is_hidden = true;
    ordering::TargetAreas areas;
    auto& list = areas[loops::side_index(N)][1];
    list = {9};
    const std::vector<std::size_t> ports{0, 1, 2, 3};
    ordering::add_to_target_area(h, ports, N, ordering::TargetArea::MIDDLE, false, areas);
    EXPECT_EQ(std::vector<std::size_t>(list.begin(), list.end()), (std::vector<std::size_t>{3, 1, 0, 9}));
    ordering::add_to_target_area(h, std::vector<std::size_t>{0, 3}, N, ordering::TargetArea::MIDDLE, true, areas);
    EXPECT_EQ(std::vector<std::size_t>(list.begin(), list.end()), (std::vector<std::size_t>{3, 1, 0, 9, 3, 0}));
    ordering::add_to_target_area(h, std::vector<std::size_t>{2}, N, ordering::TargetArea::MIDDLE, true, areas);
    EXPECT_EQ(list.size(), 6u);
}

}  // namespace
