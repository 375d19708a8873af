// Whether a graph is ordered bottom-up or inside its parent's sweep: the short answers and the path
// counts weighed against the hierarchical sweepiness.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/graph_info_holder.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using morvik::alg_layered::p3order::CrossMinType;
using morvik::alg_layered::p3order::GraphInfoHolder;
using morvik::core::javacompat::JavaRandom;
using morvik::core::options_gen::PORT_CONSTRAINTS;
using morvik::core::options_gen::PortConstraints;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A parent node with two WEST and two EAST ports and a nested graph: layer 0 an external-port dummy
// E (for a WEST port of the parent) and a node R without WEST ports, layer 1 a node X fed by both.
// Random count: R -> X gives 1, X without EAST ports adds its 2 paths: 3; hierarchical: 1.
struct Nested {
    LGraphBuilder b;
    LNodeId parent;
    LGraphId g;
    LNodeId e, r, x;

    explicit Nested(bool with_edges = true) {
        parent = b.node_in(b.layer());
        std::vector<LPortId> west;
        for (int i = 0; i < 2; ++i) west.push_back(b.port(parent, PortSide::WEST));
        for (int i = 0; i < 2; ++i) b.port(parent, PortSide::EAST);
        g = b.nested(parent);
        const LayerId l0 = b.layer(g);
        const LayerId l1 = b.layer(g);
        e = b.typed_node_in(l0, NodeType::EXTERNAL_PORT);
        b.store.node(e).properties.set(ip::ORIGIN, ip::Origin::lport(west[0]));
        r = b.node_in(l0);
        x = b.node_in(l1);
        if (with_edges) {
            b.connect(e, x);
            b.connect(r, x);
        }
    }
    void sweepiness(double value) {
        b.store.graph(g).properties.set(lo::CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS, value);
    }
    bool bottom_up(CrossMinType type = CrossMinType::Barycenter) {
        JavaRandom random(1);
        return (*GraphInfoHolder::create(b.store, g, type, random))->bottom_up;
    }
};

TEST(LayerSweepTypeDecider, PathCountsAgainstSweepiness) {
    // (random - hierarchical) / total = (3 - 1) / 4 = 0.5.
    struct Case {
        double sweepiness;
        bool bottom_up;
    };
    for (const Case c : {Case{0.1, true}, Case{0.5, true}, Case{0.6, false}, Case{-1.0, true}, Case{-1.5, true},
                         Case{NaN, false}}) {
        Nested n;
        n.sweepiness(c.sweepiness);
        EXPECT_EQ(n.bottom_up(), c.bottom_up) << c.sweepiness;
    }
}

TEST(LayerSweepTypeDecider, ShortAnswers) {
    {
        // The graph laid out is bottom-up whatever the sweepiness.
        LGraphBuilder b;
        b.layers({1, 1});
        b.store.graph(b.graph).properties.set(lo::CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS, NaN);
        JavaRandom random(1);
        EXPECT_TRUE((*GraphInfoHolder::create(b.store, b.graph, CrossMinType::Barycenter, random))->bottom_up);
    }
    {
        // A parent with a fixed port order.
        Nested n;
        n.sweepiness(0.9);
        n.b.store.node(n.parent).properties.set(PORT_CONSTRAINTS, PortConstraints::FIXED_RATIO);
        EXPECT_TRUE(n.bottom_up());
    }
    {
        // A parent with at most one port on each of EAST and WEST.
        Nested n;
        n.sweepiness(0.9);
        auto& ports = n.b.store.node(n.parent).ports;
        ports = {ports[0], ports[2]};
        n.b.store.node(n.parent).port_side_cache.reset();
        EXPECT_TRUE(n.bottom_up());
    }
    {
        // The greedy types sweep nested graphs inside their parents.
        Nested n;
        n.sweepiness(-0.5);
        EXPECT_FALSE(n.bottom_up(CrossMinType::OneSidedGreedySwitch));
        EXPECT_FALSE(n.bottom_up(CrossMinType::TwoSidedGreedySwitch));
    }
    {
        // No edges: total 0, bottom-up unless the sweepiness is NaN.
        Nested n(false);
        n.sweepiness(1e9);
        EXPECT_TRUE(n.bottom_up());
        n.sweepiness(NaN);
        EXPECT_FALSE(n.bottom_up());
    }
}

TEST(LayerSweepTypeDecider, ExternalPortDummyNeedsAPortOrigin) {
    Nested n;
    n.b.store.node(n.e).properties.set(ip::ORIGIN, ip::Origin::lnode(n.r));
    EXPECT_EQ(abort_text([&] { n.bottom_up(); }), "expected LPort origin on external port dummy, got LNode(LNodeId(2))");
}

TEST(LayerSweepTypeDecider, PathCountsWrapOnDeepGraphs) {
    // Two nodes per layer joined completely to the next layer: the path counts double per layer and
    // pass 2^31 long before the last layer.
    Nested n(false);
    LGraphBuilder& b = n.b;
    std::vector<LNodeId> previous = {n.x, b.node_in(*b.store.node(n.x).layer)};
    b.connect(n.r, previous[0]);
    b.connect(n.r, previous[1]);
    for (int layer = 0; layer < 70; ++layer) {
        const LayerId l = b.layer(n.g);
        std::vector<LNodeId> next = {b.node_in(l), b.node_in(l)};
        for (const LNodeId s : previous) {
            for (const LNodeId t : next) b.connect(s, t);
        }
        previous = next;
    }
    n.sweepiness(0.1);
    EXPECT_NO_FATAL_FAILURE(n.bottom_up());
}

}  // namespace
