// Phase 3 INTERACTIVE: layers sorted by the nodes' previous vertical positions (reference points,
// long-edge dummies through their input sections, north/south dummies, successor ties, signed
// zeros, NaN), the recorded dummy positions, the port distribution over the order before the sort,
// and the aborts of broken dummies.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/interactive_crossing_minimizer.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace icm = morvik::alg_layered::p3order::interactive_crossing_minimizer;
using morvik::graph::KVectorChain;

static_assert(std::is_same_v<decltype(&icm::process),
                             morvik::alg_layered::StepResult (*)(LGraphArena&, morvik::alg_layered::graph::LGraphId)>,
              "the interactive minimizer takes no random state");

LNodeId placed(LGraphBuilder& b, LayerId l, double x, double y, double height = 0.0,
               NodeType type = NodeType::NORMAL) {
    const LNodeId n = b.node_in(l, {0.0, height}, type);
    b.store.node(n).position = {x, y};
    return n;
}

TEST(InteractiveCrossingMinimizer, NodesSortByReferencePosition) {
    struct Case {
        lo::InteractiveReferencePoint reference;
        std::vector<std::pair<double, double>> nodes;  // y and height, in input order
        std::vector<int> expected;
    };
    using R = lo::InteractiveReferencePoint;
    const std::vector<Case> cases{
        {R::CENTER, {{30, 0}, {10, 0}, {20, 0}}, {1, 2, 0}},
        {R::CENTER, {{0, 100}, {20, 10}}, {1, 0}},       // centres 50 and 25
        {R::TOP_LEFT, {{0, 100}, {20, 10}}, {0, 1}},     // tops 0 and 20
        {R::CENTER, {{5, 0}, {5, 0}, {1, 0}}, {2, 0, 1}},  // equal positions keep their order
        {R::TOP_LEFT, {{0.0, 0}, {-0.0, 0}}, {1, 0}},    // -0 before +0
        {R::TOP_LEFT, {{NAN, 0}, {INFINITY, 0}, {-NAN, 0}, {1, 0}}, {2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        b.store.graph(b.graph).properties.set(lo::INTERACTIVE_REFERENCE_POINT, c.reference);
        const LayerId l = b.layer();
        std::vector<LNodeId> nodes;
        for (const auto& [y, height] : c.nodes) nodes.push_back(placed(b, l, 0.0, y, height));
        ASSERT_TRUE(icm::process(b.store, b.graph));
        std::vector<LNodeId> expected;
        for (const int i : c.expected) expected.push_back(nodes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(b.store.layer(l).nodes, expected);
    }
}

TEST(InteractiveCrossingMinimizer, SuccessorConstraintsBreakTiesBothWays) {
    for (const bool first_lists_second : {true, false}) {
        LGraphBuilder b;
        const LayerId l = b.layer();
        const LNodeId x = placed(b, l, 0.0, 7.0);
        const LNodeId y = placed(b, l, 0.0, 7.0);
        if (first_lists_second) {
            b.successors(y, {x});  // y above x, against the input order
        } else {
            b.successors(x, {y});
        }
        ASSERT_TRUE(icm::process(b.store, b.graph));
        EXPECT_EQ(b.store.layer(l).nodes,
                  first_lists_second ? std::vector<LNodeId>({y, x}) : std::vector<LNodeId>({x, y}));
    }
}

// A long-edge dummy in a layer of its own beside a node at x = `other_x`, standing for an edge with
// the given input section; returns the dummy's recorded position.
struct LongEdge {
    std::vector<KVector> bends;
    bool reversed = false;
    std::optional<KVector> source = std::nullopt;  // anchor of the source port
    std::optional<KVector> target = std::nullopt;
    double dummy_x = 10.0;          // h is the mean x of the nodes right of 0 (all have width 0)
    double dummy_y = 3.0;           // the dummy's own reference position with height 0
};

double dummy_position(const LongEdge& c) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId dummy = placed(b, l, c.dummy_x, c.dummy_y, 0.0, NodeType::LONG_EDGE);
    const LEdgeId origin = b.store.create_edge();
    auto& edge = b.store.edge(origin).properties;
    if (!c.bends.empty()) edge.set(ip::ORIGINAL_BENDPOINTS, KVectorChain{c.bends});
    if (c.reversed) edge.set(ip::REVERSED, true);
    b.store.node(dummy).properties.set(ip::ORIGIN, ip::Origin::ledge(origin));
    const LayerId elsewhere = b.layer();
    const auto end_port = [&](KVector anchor) {
        const LNodeId owner = placed(b, elsewhere, 0.0, 0.0);
        const LPortId p = b.port(owner, PortSide::UNDEFINED);
        b.store.port(p).anchor = anchor;
        return p;
    };
    if (c.source) {
        const LPortId p = end_port(*c.source);  // before the look-up: new nodes move the node list
        b.store.node(dummy).properties.set(ip::LONG_EDGE_SOURCE, p);
    }
    if (c.target) {
        const LPortId p = end_port(*c.target);
        b.store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, p);
    }
    EXPECT_TRUE(icm::process(b.store, b.graph));
    const double* recorded = b.store.node(dummy).properties.find(ip::ORIGINAL_DUMMY_NODE_POSITION);
    EXPECT_NE(recorded, nullptr);
    return recorded ? *recorded : -1.0;
}

TEST(InteractiveCrossingMinimizer, LongEdgeDummiesTakeTheirSectionsHeightAtTheLayer) {
    struct Case {
        LongEdge edge;
        double expected;
    };
    const std::vector<Case> cases{
        {{.bends = {{0, 0}, {20, 20}}}, 10.0},
        // The first pair whose second point is at or right of h = 10.
        {{.bends = {{0, 0}, {5, 5}, {20, 40}}}, 5.0 + 35.0 * (5.0 / 15.0)},
        {{.bends = {{0, 0}, {10, 8}, {20, 40}}}, 8.0},
        // None is: the last pair, extended.
        {{.bends = {{0, 0}, {2, 4}}}, 20.0},
        // Reversed edges read their bend points backwards.
        {{.bends = {{20, 40}, {5, 5}, {0, 0}}, .reversed = true}, 5.0 + 35.0 * (5.0 / 15.0)},
        {{.bends = {{20, 40}, {5, 5}, {0, 0}}}, 10.0},
        // Fewer than two points: the dummy's reference position.
        {{.bends = {{0, 50}}}, 3.0},
        {{}, 3.0},
        // A source anchor at or right of h decides, a target anchor at or left of h too.
        {{.bends = {{0, 0}, {20, 20}}, .source = KVector{10, 77}}, 77.0},
        {{.bends = {{0, 0}, {20, 20}}, .target = KVector{10, 66}}, 66.0},
        // Otherwise they extend the section at its ends.
        {{.bends = {{20, 0}}, .source = KVector{0, 100}}, 50.0},
        {{.bends = {{0, 0}}, .target = KVector{20, 40}}, 20.0},
        // No node right of 0: h = 0.
        {{.bends = {{-10, 0}, {10, 20}}, .dummy_x = 0.0}, 10.0},
        {{.bends = {{-10, 0}, {10, 20}}}, 20.0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(dummy_position(cases[i].edge), cases[i].expected) << "case " << i;
    }
    // A vertical pair at h divides 0 by 0.
    EXPECT_TRUE(std::isnan(dummy_position({.bends = {{10, 0}, {10, 5}}})));
}

TEST(InteractiveCrossingMinimizer, NorthSouthDummiesTakeTheirNodesTopOrBottom) {
    struct Case {
        PortSide side;
        double expected;
    };
    for (const Case c : {Case{PortSide::NORTH, 100.0}, Case{PortSide::SOUTH, 150.0}, Case{PortSide::EAST, 3.0}}) {
        LGraphBuilder b;
        const LayerId l = b.layer();
        const LNodeId owner = placed(b, l, 0.0, 100.0, 50.0);
        const LPortId q = b.port(owner, c.side);
        const LNodeId dummy = placed(b, l, 0.0, 3.0, 0.0, NodeType::NORTH_SOUTH_PORT);
        b.origin(b.port(dummy, PortSide::WEST), q);
        EXPECT_EQ(icm::position(b.store, dummy, 0.0), c.expected);
    }
}

TEST(InteractiveCrossingMinimizer, PortsAreDistributedOverTheOrderBeforeTheSort) {
    // Layer 0 lists v (y 100) above u (y 0); w in layer 1 has WEST ports fed by v, then by u. The
    // ranks follow the order before the sort (v 0.5, u 1.5), so the WEST barycenters (minus the
    // ranks) put u's port first; ranks of the sorted order would leave the ports as they are.
    LGraphBuilder b;
    const LayerId l0 = b.layer();
    const LayerId l1 = b.layer();
    const LNodeId v = placed(b, l0, 0.0, 100.0);
    const LNodeId u = placed(b, l0, 0.0, 0.0);
    const LNodeId w = placed(b, l1, 0.0, 0.0);
    const LPortId from_v = b.port(w, PortSide::WEST);
    const LPortId from_u = b.port(w, PortSide::WEST);
    b.edge(b.port(v, PortSide::EAST), from_v);
    b.edge(b.port(u, PortSide::EAST), from_u);
    ASSERT_TRUE(icm::process(b.store, b.graph));
    EXPECT_EQ(b.store.layer(l0).nodes, (std::vector<LNodeId>{u, v}));
    EXPECT_EQ(b.store.node(w).ports, (std::vector<LPortId>{from_u, from_v}));
    // Ids: layers by index, nodes by their index before the sort, ports by running number.
    EXPECT_EQ(b.store.layer(l1).id, 1);
    EXPECT_EQ(b.store.node(v).id, 0);
    EXPECT_EQ(b.store.node(u).id, 1);
    EXPECT_EQ(b.store.port(b.store.node(u).ports[0]).id, 1);
}

TEST(InteractiveCrossingMinimizer, BrokenDummiesAbort) {
    LGraphBuilder b;
    const LayerId l = b.layer();
    const LNodeId dummy = placed(b, l, 0.0, 0.0, 0.0, NodeType::LONG_EDGE);
    EXPECT_EQ(abort_text([&] { (void)icm::process(b.store, b.graph); }), "LONG_EDGE dummy without LEdge origin");
    b.node_origin(dummy, dummy);
    EXPECT_EQ(abort_text([&] { (void)icm::process(b.store, b.graph); }), "LONG_EDGE dummy without LEdge origin");

    LGraphBuilder c;
    const LayerId m = c.layer();
    const LNodeId ns = placed(c, m, 0.0, 0.0, 0.0, NodeType::NORTH_SOUTH_PORT);
    EXPECT_EQ(abort_text([&] { (void)icm::process(c.store, c.graph); }), "NORTH_SOUTH_PORT dummy port without LPort origin");
    c.port(ns, PortSide::WEST);
    EXPECT_EQ(abort_text([&] { (void)icm::process(c.store, c.graph); }), "NORTH_SOUTH_PORT dummy port without LPort origin");
}

TEST(InteractiveCrossingMinimizer, GraphWithoutLayersIsLeftAlone) {
    LGraphBuilder b;
    const LNodeId n = b.node();
    ASSERT_TRUE(icm::process(b.store, b.graph));
    EXPECT_EQ(b.store.node(n).id, 0);
}

}  // namespace
