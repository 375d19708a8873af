// Hypernodes move onto the vertical segment of their routed edges, which then leave or enter them
// at new north and south ports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alg_layered/processors/hypernode_processor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace copt = morvik::core::options_gen;
using Points = std::vector<KVector>;
using Edges = std::vector<LEdgeId>;

// A 10 x 10 hypernode at (40, 50) in a graph 100 wide, with one port on `side` and far nodes whose
// ports lie at y = 0 and y = 100.
struct Hypernode : LGraphBuilder {
    LayerId left = layer();
    LayerId own = layer();
    LayerId right = layer();
    LNodeId h = node_in(own, {10.0, 10.0});
    LPortId p;

    // The node's centre lies at (45, 55), which is why the bends next to it in these tests have y
    // = 55. The port made here is ports[0]; a move adds north and south after it.
    explicit Hypernode(PortSide side = PortSide::EAST) {
        store.graph(graph).size = {100.0, 100.0};
        store.node(h).position = {40.0, 50.0};
        store.node(h).properties.set(copt::HYPERNODE, true);
        p = port(h, side);
    }
    // An edge from the hypernode (right side) or to it (left side), with the bend points, whose far
    // port lies at y = far_y.
    LEdgeId bent(Points bends, double far_y = 100.0) {
        // Bend points run from source to target. The one next to the hypernode is therefore the
        // first for an outgoing edge and the last for an incoming one.
        const bool out = store.port(p).side != PortSide::WEST;
        const LNodeId far = node_in(out ? right : left, {10.0, 10.0});
        store.node(far).position = {out ? 90.0 : 0.0, far_y};
        const LPortId fp = port(far, out ? PortSide::WEST : PortSide::EAST);
        const LEdgeId e = out ? edge(p, fp) : edge(fp, p);
        store.edge(e).bend_points = std::move(bends);
        return e;
    }
    void run() { ASSERT_TRUE(pr::hypernode_processor::process(store, graph)); }
    // Works for nodes built with just the one port, since any other port count is taken as a move.
    bool moved() const { return store.node(h).position.x != 40.0 || store.node(h).ports.size() != 1; }
    LPortId north() const { return store.node(h).ports.at(1); }
    LPortId south() const { return store.node(h).ports.at(2); }
};

TEST(HypernodeProcessor, EdgesTurningAtOneXLeaveFromTheTopAndTheBottom) {
    Hypernode g;
    const LEdgeId up = g.bent({{70.0, 55.0}, {70.0, 10.0}}, 0.0);
    const LEdgeId down = g.bent({{70.0, 55.0}, {70.0, 100.0}});
    g.run();
    // The shared vertical segment lies at x = 70 and the node is 10 wide, so 70 - 5 = 65 puts its
    // centre on the segment. Its y does not change.
    EXPECT_EQ(g.store.node(g.h).position.x, 65.0);
    EXPECT_EQ(g.store.node(g.h).position.y, 50.0);
    ASSERT_EQ(g.store.node(g.h).ports.size(), 3u);
    const auto& n = g.store.port(g.north());
    const auto& s = g.store.port(g.south());
    EXPECT_EQ(n.side, PortSide::NORTH);
    EXPECT_EQ(s.side, PortSide::SOUTH);
    // Port positions are relative to the node: the middle of its top edge and of its bottom edge.
    EXPECT_EQ(n.position, (KVector{5.0, 0.0}));
    EXPECT_EQ(s.position, (KVector{5.0, 10.0}));
    // The second bend decides the side: y = 10 lies above the node, y = 100 below it.
    EXPECT_EQ(n.outgoing_edges, Edges{up});
    EXPECT_EQ(s.outgoing_edges, Edges{down});
    EXPECT_TRUE(g.store.port(g.p).outgoing_edges.empty());
    // The bend at (70, 55) now lies in the middle of the node, so it is removed and the edge
    // starts straight at the new port.
    EXPECT_EQ(g.store.edge(up).bend_points, (Points{{70.0, 10.0}}));
    EXPECT_EQ(g.store.edge(down).bend_points, (Points{{70.0, 100.0}}));
}

TEST(HypernodeProcessor, IncomingEdgesOnTheLeftMoveTheNodeLeft) {
    Hypernode g(PortSide::WEST);
    const LEdgeId from_above = g.bent({{20.0, 10.0}, {20.0, 55.0}}, 0.0);
    const LEdgeId from_below = g.bent({{20.0, 100.0}, {20.0, 55.0}});
    // Turns at x = 15, exactly half the node's width from the segment at 20, which is just far
    // enough not to prevent the move.
    const LEdgeId farther = g.bent({{15.0, 100.0}, {15.0, 55.0}});
    g.run();
    // The segment at 20 is nearest to the node, so the left side becomes 20 - 5 = 15. The edge
    // turning at 15 is not on that segment and stays at the old port.
    EXPECT_EQ(g.store.node(g.h).position.x, 15.0);
    EXPECT_EQ(g.store.port(g.north()).incoming_edges, Edges{from_above});
    EXPECT_EQ(g.store.port(g.south()).incoming_edges, Edges{from_below});
    EXPECT_EQ(g.store.port(g.p).incoming_edges, Edges{farther});
    EXPECT_EQ(g.store.edge(from_above).bend_points, (Points{{20.0, 10.0}}));
}

TEST(HypernodeProcessor, OneBendPointTakesTheFarPortAndLeavesTheVerticalRoomOpen) {
    Hypernode g;
    // With no second bend, the far port's height shows which way the edge turns: 20 is above 55,
    // so it leaves at the north port.
    const LEdgeId e = g.bent({{70.0, 55.0}}, 20.0);  // the far anchor lies above, at y = 20
    g.run();
    EXPECT_EQ(g.store.node(g.h).position.x, 65.0);
    EXPECT_EQ(g.store.port(g.north()).outgoing_edges, Edges{e});
    EXPECT_TRUE(g.store.edge(e).bend_points.empty());
}

TEST(HypernodeProcessor, OnlyTheJunctionPointAtTheRemovedBendGoes) {
    Hypernode g;
    const LEdgeId e = g.bent({{70.0, 55.0}, {70.0, 90.0}});
    // The removed bend is listed twice as a junction point, and one of the two must survive. The
    // point at (1, 2) has nothing to do with the bend and stays.
    g.store.edge(e).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{1.0, 2.0}, {70.0, 55.0}, {70.0, 55.0}}});
    g.run();
    ASSERT_TRUE(g.moved());
    EXPECT_EQ(g.store.edge(e).properties.get(copt::JUNCTION_POINTS).points, (Points{{1.0, 2.0}, {70.0, 55.0}}));
}

// Cases where the node stays as it is.
struct Stay {
    const char* name;
    void (*build)(Hypernode&);
};

class HypernodeProcessorStays : public testing::TestWithParam<Stay> {};

TEST_P(HypernodeProcessorStays, NothingChanges) {
    Hypernode g;
    GetParam().build(g);
    const KVector before = g.store.node(g.h).position;
    // Counted after build(), since some cases add ports of their own; moved() would report those
    // as a move.
    const std::size_t ports = g.store.node(g.h).ports.size();
    g.run();
    EXPECT_EQ(g.store.node(g.h).position, before);
    EXPECT_EQ(g.store.node(g.h).ports.size(), ports);
}

// Two cases sit exactly on a limit, and equality must not move the node: 100 - 95 = 5 is half its
// width, and 60 - 55 = 5 is half its height.
INSTANTIATE_TEST_SUITE_P(
    Cases, HypernodeProcessorStays,
    testing::Values(
        Stay{"three_ports",
             [](Hypernode& g) {
                 g.bent({{70.0, 55.0}, {70.0, 100.0}});
                 // Together with the port from the constructor this makes three. The extra ports
                 // have no edges, so their number alone has to stop the move.
                 g.port(g.h, PortSide::EAST);
                 g.port(g.h, PortSide::EAST);
             }},
        Stay{"a_north_port",
             [](Hypernode& g) {
                 g.bent({{70.0, 55.0}, {70.0, 100.0}});
                 // Two ports would be few enough, but one of them is neither on the east nor on
                 // the west side.
                 g.port(g.h, PortSide::NORTH);
             }},
        Stay{"no_bend_points", [](Hypernode& g) { g.bent({}); }},
        Stay{"no_option",
             [](Hypernode& g) {
                 g.bent({{70.0, 55.0}, {70.0, 100.0}});
                 g.store.node(g.h).properties.set(copt::HYPERNODE, false);
             }},
        Stay{"room_to_the_border_is_half_the_width", [](Hypernode& g) { g.bent({{95.0, 55.0}, {95.0, 100.0}}); }},
        Stay{"vertical_run_is_half_the_height", [](Hypernode& g) { g.bent({{70.0, 55.0}, {70.0, 60.0}}); }},
        Stay{"a_second_segment_nearer_than_half_the_width",
             [](Hypernode& g) {
                 // The node would go to the nearest segment, x = 70, but the next one is just 4
                 // away, less than half the width of 10.
                 g.bent({{74.0, 55.0}, {74.0, 100.0}});
                 g.bent({{70.0, 55.0}, {70.0, 100.0}});
             }},
        Stay{"a_nan_size",
             [](Hypernode& g) {
                 g.bent({{70.0, 55.0}, {70.0, 100.0}});
                 // Every ordered comparison with NaN is false, so the checks must be written such
                 // that a false result leaves the node in place.
                 g.store.node(g.h).size.x = std::numeric_limits<double>::quiet_NaN();
             }},
        Stay{"ports_on_both_sides_count_as_the_right_side",
             [](Hypernode& g) {
                 // The same bend moves a node whose one port is on the west. Here the east port
                 // from the constructor makes the right side count, and that port has no edges.
                 // The edge is built by hand because bent() works on p.
                 const LPortId west = g.port(g.h, PortSide::WEST);
                 const LNodeId far = g.node_in(g.left, {10.0, 10.0});
                 const LEdgeId e = g.edge(g.port(far, PortSide::EAST), west);
                 g.store.edge(e).bend_points = {{20.0, 10.0}, {20.0, 55.0}};
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HypernodeProcessor, APortlessHypernodeStays) {
    Hypernode g;
    // Detaches the constructor's port, leaving the port list empty, so the processor must not read
    // a first port unchecked.
    g.store.port_set_node(g.p, std::nullopt);
    g.run();
    EXPECT_EQ(g.store.node(g.h).position.x, 40.0);
    EXPECT_TRUE(g.store.node(g.h).ports.empty());
}

}  // namespace
