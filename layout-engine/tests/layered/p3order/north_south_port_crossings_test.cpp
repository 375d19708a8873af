// Crossings of north/south port dummies inside one layer: worked cases, the numbering rules, random
// groups against the crossings of the drawn paths, and the aborts.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/crossings_counter.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
using morvik::alg_layered::p3order::CrossingsCounter;
using morvik::alg_layered::p3order::make_port_positions;

std::int64_t count_ns(LGraphBuilder& b, const std::vector<LNodeId>& layer) {
    NodeOrder order = order_of(b);
    number(b.store, order);
    CrossingsCounter counter(make_port_positions(b.store.ports.size()));
    return counter.count_north_south_port_crossings_in_layer(b.store, layer);
}

// A north/south dummy for the node's port: its one port on `side` (WEST: an edge from the previous
// layer comes in; EAST: an edge leaves for the next layer), its origin the node's port.
struct Group {
    LGraphBuilder b;
    LayerId before, middle, after;
    Group() : before(b.layer()), middle(b.layer()), after(b.layer()) {}

    LNodeId dummy(LPortId node_port, PortSide side, LNodeId unit) {
        const LNodeId d = b.typed_node_in(middle, NodeType::NORTH_SOUTH_PORT);
        const LPortId p = b.port(d, side);
        b.origin(p, node_port);
        b.port_dummy(node_port, d);
        b.layout_unit(d, unit);
        b.node_origin(d, unit);
        if (side == PortSide::WEST) {
            b.edge(b.port(b.node_in(before), PortSide::EAST), p);
        } else {
            b.edge(p, b.port(b.node_in(after), PortSide::WEST));
        }
        return d;
    }
};

TEST(NorthSouthPortCrossings, ALayerWithoutDummiesCountsNothing) {
    LGraphBuilder b;
    const auto layers = b.layers({3, 2});
    b.connect(layers[0][0], layers[1][1]);
    b.port(layers[0][1], PortSide::NORTH);
    NodeOrder order = order_of(b);
    number(b.store, order);
    CrossingsCounter counter(make_port_positions(b.store.ports.size()));
    EXPECT_EQ(counter.count_north_south_port_crossings_in_layer(b.store, order[0]), 0);
    EXPECT_EQ(counter.index_tree().max_number(), 0);
}

TEST(NorthSouthPortCrossings, ADummyAboveItsNodeIsNumberedAroundTheNorthPort) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId d = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
    const LNodeId n = b.node_in(l);
    const LPortId north = b.port(n, PortSide::NORTH);
    // Ports clockwise: the dummy's EAST port before its WEST port.
    const LPortId east = b.port(d, PortSide::EAST);
    const LPortId west = b.port(d, PortSide::WEST);
    for (const LPortId p : {east, west}) b.origin(p, north);
    b.port_dummy(north, d);
    b.layout_unit(d, n);
    b.layout_unit(n, n);
    NodeOrder order = order_of(b);
    number(b.store, order);
    CrossingsCounter counter(make_port_positions(b.store.ports.size()));
    EXPECT_EQ(counter.count_north_south_port_crossings_in_layer(b.store, order[0]), 0);
    EXPECT_EQ(counter.position(b.store, west), 0);
    EXPECT_EQ(counter.position(b.store, north), 1);
    EXPECT_EQ(counter.position(b.store, east), 2);
}

TEST(NorthSouthPortCrossings, ALongEdgeDummyWithTwoEastPortsIsPushedTwice) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId dummy = b.typed_node_in(l, NodeType::LONG_EDGE);
    const LPortId e1 = b.port(dummy, PortSide::EAST);
    b.port(dummy, PortSide::EAST);
    const LPortId w = b.port(dummy, PortSide::WEST);
    NodeOrder order = order_of(b);
    number(b.store, order);
    CrossingsCounter counter(make_port_positions(b.store.ports.size()));
    EXPECT_EQ(counter.count_north_south_port_crossings_in_layer(b.store, order[0]), 0);
    EXPECT_EQ(counter.position(b.store, w), 0);
    // Appended twice: the tree holds three positions and the first EAST port keeps the later one.
    EXPECT_EQ(counter.index_tree().max_number(), 3);
    EXPECT_EQ(counter.position(b.store, e1), 2);
}

TEST(NorthSouthPortCrossings, NorthPortsWithoutDummyAreNotNumbered) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId n = b.node_in(l);
    const LPortId north = b.port(n, PortSide::NORTH);
    NodeOrder order = order_of(b);
    number(b.store, order);
    CrossingsCounter counter(make_port_positions(b.store.ports.size()));
    (*counter.port_positions())[0] = 41;
    EXPECT_EQ(counter.count_north_south_port_crossings_in_layer(b.store, order[0]), 0);
    EXPECT_EQ(counter.position(b.store, north), 41);
}

// Two dummies above one node: for dummies entered from the west, the one further from the node must
// serve the port further right, else the paths cross; for dummies leaving to the east the other way.
TEST(NorthSouthPortCrossings, TwoNorthDummiesCrossByTheirOrder) {
    struct Case {
        PortSide side;
        bool left_port_dummy_on_top;
        std::int64_t crossings;
    };
    for (const Case c : {Case{PortSide::WEST, true, 1}, Case{PortSide::WEST, false, 0},
                         Case{PortSide::EAST, true, 0}, Case{PortSide::EAST, false, 1}}) {
        Group g;
        const LNodeId n = g.b.store.create_node(g.b.graph);
        const LPortId left = g.b.port(n, PortSide::NORTH);
        const LPortId right = g.b.port(n, PortSide::NORTH);
        if (c.left_port_dummy_on_top) {
            g.dummy(left, c.side, n);
            g.dummy(right, c.side, n);
        } else {
            g.dummy(right, c.side, n);
            g.dummy(left, c.side, n);
        }
        g.b.store.node_set_layer(n, g.middle);
        g.b.layout_unit(n, n);
        EXPECT_EQ(count_ns(g.b, g.b.store.layer(g.middle).nodes), c.crossings)
            << morvik::graph::enum_name(c.side) << " " << c.left_port_dummy_on_top;
    }
}

// The crossings of the drawn paths of dummies on one side of a node. Dummies are listed from the
// node outwards; x is the port's place from left to right; west tells a dummy entered from the west.
struct PathDummy {
    std::int32_t x;
    bool west;
};
std::int64_t drawn_crossings(const std::vector<PathDummy>& outwards) {
    std::int64_t crossings = 0;
    for (std::size_t i = 0; i < outwards.size(); ++i) {
        for (std::size_t j = i + 1; j < outwards.size(); ++j) {
            const PathDummy& closer = outwards[i];
            const PathDummy& further = outwards[j];
            if (closer.west && further.west) {
                crossings += further.x < closer.x;
            } else if (!closer.west && !further.west) {
                crossings += further.x > closer.x;
            } else {
                const PathDummy& east = closer.west ? further : closer;
                const PathDummy& west = closer.west ? closer : further;
                crossings += east.x < west.x;
            }
        }
    }
    return crossings;
}

TEST(NorthSouthPortCrossings, RandomGroupsCountAsTheirDrawnPaths) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SplitMix rng{seed};
        Group g;
        const std::uint32_t north_count = rng.below(4);
        const std::uint32_t south_count = rng.below(4);
        const LNodeId n = g.b.store.create_node(g.b.graph);
        std::vector<LPortId> north, south;
        for (std::uint32_t k = 0; k < north_count; ++k) north.push_back(g.b.port(n, PortSide::NORTH));
        for (std::uint32_t k = 0; k < south_count; ++k) south.push_back(g.b.port(n, PortSide::SOUTH));
        // Random dummy orders and kinds; the NORTH dummies above the node, top first.
        std::vector<std::uint32_t> north_order(north_count), south_order(south_count);
        std::iota(north_order.begin(), north_order.end(), 0u);
        std::iota(south_order.begin(), south_order.end(), 0u);
        for (std::size_t k = north_order.size(); k > 1; --k) std::swap(north_order[k - 1], north_order[rng.below(static_cast<std::uint32_t>(k))]);
        for (std::size_t k = south_order.size(); k > 1; --k) std::swap(south_order[k - 1], south_order[rng.below(static_cast<std::uint32_t>(k))]);
        std::vector<PathDummy> north_out, south_out;
        for (const std::uint32_t k : north_order) {
            const bool west = rng.below(2) == 0;
            g.dummy(north[k], west ? PortSide::WEST : PortSide::EAST, n);
            // NORTH ports run left to right in the port list.
            north_out.insert(north_out.begin(), {static_cast<std::int32_t>(k), west});
        }
        g.b.store.node_set_layer(n, g.middle);
        g.b.layout_unit(n, n);
        for (const std::uint32_t k : south_order) {
            const bool west = rng.below(2) == 0;
            g.dummy(south[k], west ? PortSide::WEST : PortSide::EAST, n);
            // SOUTH ports run right to left in the port list.
            south_out.push_back({static_cast<std::int32_t>(south_count - 1 - k), west});
        }
        EXPECT_EQ(count_ns(g.b, g.b.store.layer(g.middle).nodes), drawn_crossings(north_out) + drawn_crossings(south_out))
            << "seed " << seed;
    }
}

TEST(NorthSouthPortCrossings, PortsWithoutANorthSouthDummyCountNothing) {
    // A port dummy that is no node id, and (in a joint layout of all levels) a compound node's
    // port naming its external-port dummy in the nested graph: no north/south dummy of the layer.
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId n = b.node_in(l);
    const LPortId north = b.port(n, PortSide::NORTH);
    static const morvik::graph::Property<LPortId> not_a_node{"portDummy"};
    b.store.port(north).properties.set(not_a_node, LPortId{0});
    const LGraphId nested = b.nested(n);
    const LNodeId dummy = b.node({}, NodeType::EXTERNAL_PORT, nested);
    const LPortId inner = b.port(dummy, PortSide::SOUTH);
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        const LPortId p = b.port(n, side);
        b.port_dummy(p, dummy);
        b.edge(p, inner);
    }
    EXPECT_EQ(count_ns(b, b.store.layer(l).nodes), 0);
}

TEST(NorthSouthPortCrossings, BrokenLinksAbort) {
    for (const bool other_kind : {false, true}) {
        LGraphBuilder b;
        const LayerId l = b.layer();
        const LNodeId d = b.typed_node_in(l, NodeType::NORTH_SOUTH_PORT);
        const LPortId w = b.port(d, PortSide::WEST);
        if (other_kind) b.store.port(w).properties.set(morvik::alg_layered::internal_properties::ORIGIN,
                                                       morvik::alg_layered::internal_properties::Origin::lnode(d));
        EXPECT_EQ(abort_text([&] { count_ns(b, b.store.layer(l).nodes); }),
                  std::string("expected LPort origin on north/south dummy port, got ") +
                      (other_kind ? "LNode(LNodeId(0))" : "None"));
    }
}

}  // namespace
