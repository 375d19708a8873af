// Hyperedge segments and their dependencies: coordinate lists, extents, the assignment of connected
// ports, splits, and moving, reversing and removing dependencies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p5edges/segment_store.hpp"
#include "layered/lgraph_builder.hpp"
#include "layered/p5edges/routing_fixture.hpp"

namespace {

using namespace lgraph_builder;
using namespace routing_fixture;
using namespace morvik::alg_layered::p5edges;
namespace seg = morvik::alg_layered::p5edges::hyper_edge_segment;
namespace dep = morvik::alg_layered::p5edges::hyper_edge_segment_dependency;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(HyperEdgeSegment, CoordinateInsertionComparesSinglePrecisionValues) {
    // Widening 0.1f gives a double slightly above 0.1. The two differ as doubles although both
    // narrow to the same float, and the two cases that start from {0.1} rest on that difference.
    const double f01 = static_cast<double>(0.1f);  // 0.10000000149011612
    struct Case {
        std::vector<double> before;
        double value;
        std::vector<double> after;
    };
    const Case cases[] = {
        {{}, 5.0, {5.0}},
        {{1.0, 3.0}, 2.0, {1.0, 2.0, 3.0}},
        {{1.0, 3.0}, 3.0, {1.0, 3.0}},
        {{1.0, 3.0}, 0.5, {0.5, 1.0, 3.0}},
        {{1.0, 3.0}, 4.0, {1.0, 3.0, 4.0}},
        // The stored 0.1 reads as its float value: equal to it, nothing is inserted ...
        {{0.1}, f01, {0.1}},
        // ... and 0.1 itself is below it, so a second 0.1 goes in front.
        {{0.1}, 0.1, {0.1, 0.1}},
        // NaN passes every value.
        {{1.0, 3.0}, NaN, {1.0, 3.0, NaN}},
        {{NaN}, 2.0, {NaN, 2.0}},
    };
    // The cases keep each list ascending and free of repeats. In {1, 3}, 2 stops in front of 3, 3
    // meets its equal and is dropped, and 4 passes both values and is appended. NaN is neither
    // equal to nor below a value, so it runs to the end, and 2 runs past a stored NaN for the same
    // reason.
    for (const Case& c : cases) {
        std::vector<double> list = c.before;
        seg::insert_coordinate(list, c.value);
        // This has to be an ASSERT, because the loop below indexes c.after by the size of list and
        // would read past its end if the sizes differed.
        ASSERT_EQ(list.size(), c.after.size()) << c.value;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct result; NaN
            // entries are tested with isnan instead.
            if (std::isnan(c.after[i])) {
                EXPECT_TRUE(std::isnan(list[i]));
            } else {
                EXPECT_EQ(list[i], c.after[i]) << c.value << " at " << i;
            }
        }
    }
}

// The extent runs from the smallest to the largest value over both lists. For incoming {5, 20} and
// outgoing {-3, 8} the start -3 comes from the outgoing list and the end 20 from the incoming one.
// With one list empty, the other alone decides.
TEST(HyperEdgeSegment, ExtentFromTheListsThatHaveValues) {
    SegmentStore store;
    const SegmentId both = segment(store, {5, 20}, {-3, 8});
    EXPECT_EQ(store.segment(both).start_coordinate, -3.0);
    EXPECT_EQ(store.segment(both).end_coordinate, 20.0);
    const SegmentId out_only = segment(store, {}, {4, 9});
    EXPECT_EQ(store.segment(out_only).start_coordinate, 4.0);
    EXPECT_EQ(store.segment(out_only).end_coordinate, 9.0);
    // Without coordinates both ends of the extent stay NaN, and such a segment does not count as
    // straight. Code that reads an extent must therefore be ready for NaN.
    const SegmentId none = segment(store, {}, {});
    EXPECT_TRUE(std::isnan(store.segment(none).start_coordinate));
    EXPECT_TRUE(std::isnan(store.segment(none).end_coordinate));
    EXPECT_FALSE(seg::is_straight(store.segment(none)));
    // Straightness allows a small tolerance: a run of about 0.0005 still counts as straight, while
    // a run of about 0.001 no longer does.
    EXPECT_TRUE(seg::is_straight(store.segment(segment(store, {7}, {7.0005}))));
    EXPECT_FALSE(seg::is_straight(store.segment(segment(store, {7}, {7.001}))));
}

// a <- b (b's incoming edge from d), a -> c: depth first from a gives a, b, d, c.
TEST(HyperEdgeSegment, AddPortPositionsWalksDepthFirst) {
    LGraphBuilder b;
    const LNodeId n1 = b.node({10, 10});
    const LNodeId n2 = b.node({10, 10});
    const LNodeId n3 = b.node({10, 10});
    const LNodeId n4 = b.node({10, 10});
    b.store.node(n2).position = {0, 30};
    b.store.node(n3).position = {0, 50};
    b.store.node(n4).position = {0, 70};
    // The ports sit 5 below the tops of their nodes, so the heights are a = 0 + 5 = 5, pb = 30 + 5
    // = 35, c = 50 + 5 = 55 and d = 70 + 5 = 75.
    const LPortId a = b.port(n1, PortSide::EAST, {}, {10, 5});
    const LPortId pb = b.port(n2, PortSide::EAST, {}, {10, 5});
    const LPortId c = b.port(n3, PortSide::WEST, {}, {0, 5});
    const LPortId d = b.port(n4, PortSide::WEST, {}, {0, 5});
    // This edge joins two EAST ports, so the coordinate list a port goes to cannot follow from its
    // being source or target of an edge. The side of the port decides, as the two lists below
    // show.
    b.edge(pb, a);
    b.edge(a, c);
    b.edge(d, pb);
    SegmentStore store;
    PortSegmentMap map;
    const SegmentId s = store.create_segment();
    seg::add_port_positions(store, b.store, s, a, map, RoutingDirection::WEST_TO_EAST);
    // The incoming edge of a is followed before its outgoing one, and pb is finished with d before
    // c is taken. A breadth-first walk would give a, pb, c, d and fail here.
    EXPECT_EQ(store.segment(s).ports, (std::vector<LPortId>{a, pb, d, c}));
    EXPECT_EQ(store.segment(s).incoming_coordinates, (std::vector<double>{5, 35}));
    EXPECT_EQ(store.segment(s).outgoing_coordinates, (std::vector<double>{55, 75}));
    EXPECT_EQ(store.segment(s).start_coordinate, 5.0);
    EXPECT_EQ(store.segment(s).end_coordinate, 75.0);
    // The walk also enters each port it reaches in the map, so a caller can tell which ports
    // already belong to a segment.
    for (const LPortId p : {a, pb, c, d}) EXPECT_EQ(map.at(p), s);
}

TEST(HyperEdgeSegment, VerticalDirectionsMeasureXAndTheirOwnSourceSide) {
    LGraphBuilder b;
    const LNodeId n1 = b.node({10, 10});
    const LNodeId n2 = b.node({10, 10});
    b.store.node(n1).position = {3, 0};
    b.store.node(n2).position = {40, 0};
    // The x coordinate is node x plus port x plus half the port width: 3 + 4 + 1 = 8 for the north
    // port and 40 + 4 + 1 = 45 for the south port.
    const LPortId north = b.port(n1, PortSide::NORTH, {2, 2}, {4, -2});
    const LPortId south = b.port(n2, PortSide::SOUTH, {2, 2}, {4, 10});
    b.edge(north, south);
    // Incoming means the side the layout direction comes from. Going north the NORTH port lies on
    // that side, so 8 is incoming; going south the SOUTH port does, so the same two values swap
    // lists while the edge stays as it is.
    for (const auto& [direction, incoming, outgoing] :
         {std::tuple{RoutingDirection::SOUTH_TO_NORTH, 8.0, 45.0}, std::tuple{RoutingDirection::NORTH_TO_SOUTH, 45.0, 8.0}}) {
        SegmentStore store;
        PortSegmentMap map;
        const SegmentId s = store.create_segment();
        seg::add_port_positions(store, b.store, s, north, map, direction);
        EXPECT_EQ(store.segment(s).incoming_coordinates, std::vector<double>{incoming});
        EXPECT_EQ(store.segment(s).outgoing_coordinates, std::vector<double>{outgoing});
    }
}

// A hyperedge of 100,000 ports joined in a chain is assigned without deep recursion.
TEST(HyperEdgeSegment, AddPortPositionsOnAHugeHyperedge) {
    constexpr std::size_t N = 100'000;
    LGraphBuilder b;
    std::vector<LPortId> ports;
    for (std::size_t i = 0; i < N; ++i) {
        const LNodeId n = b.node({1, 1});
        // Node i stands at height i, so the coordinates arrive in ascending order. Whole numbers
        // up to 99,999 are exact in single precision, so no two of them compare equal and none is
        // dropped as a duplicate.
        b.store.node(n).position = {0, static_cast<double>(i)};
        // One EAST port starts the chain and the other N - 1 ports face WEST, which is why N - 1
        // outgoing coordinates are expected below.
        ports.push_back(b.port(n, i == 0 ? PortSide::EAST : PortSide::WEST));
        if (i > 0) b.edge(ports[i - 1], ports[i]);
    }
    SegmentStore store;
    PortSegmentMap map;
    const SegmentId s = store.create_segment();
    seg::add_port_positions(store, b.store, s, ports[0], map, RoutingDirection::WEST_TO_EAST);
    // In a chain each port has one unvisited neighbour at most, so the depth-first order is the
    // order of creation. The port just left is met again through the shared edge and must not be
    // added twice.
    EXPECT_EQ(store.segment(s).ports, ports);
    EXPECT_EQ(store.segment(s).outgoing_coordinates.size(), N - 1);
    EXPECT_EQ(store.segment(s).end_coordinate, static_cast<double>(N - 1));
}

TEST(HyperEdgeSegment, BrokenStoreAborts) {
    LGraphBuilder b;
    // A port created directly in the store belongs to no node, so its position cannot be worked
    // out and the walk aborts.
    const LPortId loose = b.store.create_port();
    SegmentStore store;
    PortSegmentMap map;
    const SegmentId s = store.create_segment();
    EXPECT_EQ(abort_text([&] { seg::add_port_positions(store, b.store, s, loose, map, RoutingDirection::WEST_TO_EAST); }),
              "port without node");
    const LNodeId n = b.node();
    const LPortId p = b.port(n, PortSide::EAST);
    const LEdgeId e = b.store.create_edge();
    // Setting the source alone makes the edge known to p but leaves it without a target. The walk
    // reaches the edge from p and aborts when it asks for the other end.
    b.store.edge_set_source(e, p);
    EXPECT_EQ(abort_text([&] { seg::add_port_positions(store, b.store, s, p, map, RoutingDirection::WEST_TO_EAST); }),
              "LEdgeId(0) has no target port");
    // One segment was created in this store, so id 9 lies past the end. Looking it up aborts with
    // the id in the message.
    EXPECT_EQ(abort_text([&] { store.segment(SegmentId{9}); }), "SegmentId(9) is not in the graph");
}

// The split segment keeps its ports and incoming coordinates, and its outgoing list becomes the
// split position. The partner starts at that position and takes the old outgoing list. Both
// extents are worked out anew: 10 to 33 for the one and 33 to 50 for the other.
TEST(HyperEdgeSegment, SplitAtMovesTheOutgoingSideToThePartner) {
    SegmentStore store;
    const SegmentId s = segment(store, {10, 20}, {40, 50});
    const SegmentId o = segment(store, {0}, {30});
    store.segment(s).ports = {LPortId{4}};
    // One dependency in each direction makes the split clear both lists of s, and with them the
    // matching entries in the lists of o.
    dep::create_and_add_regular(store, s, o, 3);
    dep::create_and_add_critical(store, o, s);
    const SegmentId p = seg::split_at(store, s, 33.0);
    const HyperEdgeSegment& split = store.segment(s);
    const HyperEdgeSegment& partner = store.segment(p);
    EXPECT_EQ(split.ports, std::vector<LPortId>{LPortId{4}});
    EXPECT_EQ(split.incoming_coordinates, (std::vector<double>{10, 20}));
    EXPECT_EQ(split.outgoing_coordinates, std::vector<double>{33});
    EXPECT_EQ(split.start_coordinate, 10.0);
    EXPECT_EQ(split.end_coordinate, 33.0);
    EXPECT_TRUE(split.incoming_dependencies.empty());
    EXPECT_TRUE(split.outgoing_dependencies.empty());
    EXPECT_EQ(split.split_partner, p);
    EXPECT_EQ(partner.split_partner, s);
    EXPECT_EQ(partner.incoming_coordinates, std::vector<double>{33});
    EXPECT_EQ(partner.outgoing_coordinates, (std::vector<double>{40, 50}));
    EXPECT_EQ(partner.start_coordinate, 33.0);
    EXPECT_EQ(partner.end_coordinate, 50.0);
    // The other segment must lose its entries too; otherwise its lists would name dependencies
    // that no longer have ends. New dependencies for the two halves have to be created after the
    // split.
    EXPECT_TRUE(store.segment(o).incoming_dependencies.empty());
    EXPECT_TRUE(store.segment(o).outgoing_dependencies.empty());
    EXPECT_EQ(store.dependencies.size(), 2u);  // removed records stay
}

TEST(HyperEdgeSegment, SimulatedSplitCopiesOneSideEach) {
    SegmentStore store;
    const SegmentId s = segment(store, {10, 20}, {40, 50});
    // Id 7 names no segment of this store. It serves as a value whose copying can be checked, and
    // it shows up in the first half but not in the second.
    store.segment(s).split_by = SegmentId{7};
    // Unlike split_at, this adds no joining coordinate: the first half holds just the incoming
    // values and ends at 20, the second just the outgoing ones and starts at 40. The halves take
    // consecutive ids and name each other as partners.
    const auto [h, k] = seg::simulate_split(store, s);
    EXPECT_EQ(k.value, h.value + 1);
    EXPECT_EQ(store.segment(h).incoming_coordinates, (std::vector<double>{10, 20}));
    EXPECT_TRUE(store.segment(h).outgoing_coordinates.empty());
    EXPECT_EQ(store.segment(h).split_by, SegmentId{7});
    EXPECT_EQ(store.segment(h).split_partner, k);
    EXPECT_EQ(store.segment(h).end_coordinate, 20.0);
    EXPECT_EQ(store.segment(k).outgoing_coordinates, (std::vector<double>{40, 50}));
    EXPECT_EQ(store.segment(k).split_partner, h);
    EXPECT_FALSE(store.segment(k).split_by);
    EXPECT_EQ(store.segment(k).start_coordinate, 40.0);
}

TEST(HyperEdgeSegmentDependency, MoveReverseAndRemove) {
    SegmentStore store;
    const SegmentId a = segment(store, {0}, {10});
    const SegmentId b = segment(store, {5}, {15});
    const SegmentId c = segment(store, {5}, {15});
    const DependencyId d0 = dep::create_and_add_regular(store, a, b, 4);
    // The critical variant takes no weight argument; it stores weight 1 and sets the critical
    // flag.
    const DependencyId d1 = dep::create_and_add_critical(store, b, a);
    const DependencyId d2 = dep::create_and_add_regular(store, a, c, 0);
    EXPECT_EQ(store.dependency(d1).weight, 1);
    EXPECT_TRUE(store.dependency(d1).critical);
    EXPECT_FALSE(store.dependency(d0).critical);
    EXPECT_EQ(store.segment(a).outgoing_dependencies, (std::vector<DependencyId>{d0, d2}));
    // Reversal moves the dependency to the end of the new ends' lists.
    dep::reverse(store, d0);
    EXPECT_EQ(store.dependency(d0).source, b);
    EXPECT_EQ(store.dependency(d0).target, a);
    // b already had d1 as outgoing, so the reversed d0 comes after it. The order in these lists is
    // part of the expected result, not just the membership.
    EXPECT_EQ(store.segment(b).outgoing_dependencies, (std::vector<DependencyId>{d1, d0}));
    EXPECT_EQ(store.segment(a).incoming_dependencies, (std::vector<DependencyId>{d1, d0}));
    EXPECT_EQ(store.segment(a).outgoing_dependencies, std::vector<DependencyId>{d2});
    dep::remove(store, d2);
    // Removal clears both ends and takes the id out of both lists, but the record keeps its place.
    // Ids of other dependencies therefore stay valid, and the count below is still 3.
    EXPECT_FALSE(store.dependency(d2).source);
    EXPECT_FALSE(store.dependency(d2).target);
    EXPECT_TRUE(store.segment(a).outgoing_dependencies.empty());
    EXPECT_TRUE(store.segment(c).incoming_dependencies.empty());
    // Removing again changes nothing.
    dep::remove(store, d2);
    EXPECT_EQ(store.segment(a).incoming_dependencies, (std::vector<DependencyId>{d1, d0}));
    EXPECT_EQ(store.dependencies.size(), 3u);
    // Setting the target to nothing detaches the dependency from the list of its old target, so a
    // keeps only d0.
    dep::set_target(store, d1, std::nullopt);
    EXPECT_EQ(store.segment(a).incoming_dependencies, std::vector<DependencyId>{d0});
}

}  // namespace
