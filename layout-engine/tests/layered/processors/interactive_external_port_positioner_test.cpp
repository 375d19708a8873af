// External-port dummies get positions around the ordinary nodes before an interactive layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/interactive_external_port_positioner.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
using morvik::alg_layered::StepResult;
using lo::InLayerConstraint;
using lo::LayerConstraint;
// Places external-port dummies around a box built from the ordinary nodes and compares the
// resulting coordinates exactly. A small fixture marks its graph as having external ports, adds
// nodes and dummies at known positions, joins them by edges, runs the positioner and reads the
// positions back from the store. Layer constraints choose the west or east side and in-layer
// constraints the north or south side, while the edges steer the other coordinate. Positions,
// margins, constraints and edges have to be set before the run, since the step reads them there.
constexpr double INF = std::numeric_limits<double>::infinity();

struct Ports : LGraphBuilder {
    Ports() {
        // Without this flag the step leaves the dummies alone and even accepts a node type it
        // would otherwise reject; the graph h below clears it to show that.
        store.graph(graph).properties.set(ip::GRAPH_PROPERTIES, {lo::GraphProperties::EXTERNAL_PORTS});
    }
    LNodeId normal(KVector position, KVector size) {
        const LNodeId n = node(size);
        store.node(n).position = position;
        return n;
    }
    // A dummy at (1, 2) with one port.
    LNodeId dummy(LayerConstraint layer, InLayerConstraint in_layer = InLayerConstraint::NONE) {
        // The start position tells which coordinate a run wrote: a result of (INF, 2) means that x
        // changed and y did not.
        const LNodeId d = node({}, NodeType::EXTERNAL_PORT);
        store.node(d).position = {1.0, 2.0};
        store.node(d).properties.set(lo::LAYERING_LAYER_CONSTRAINT, layer);
        store.node(d).properties.set(ip::IN_LAYER_CONSTRAINT, in_layer);
        port(d);
        return d;
    }
    // Reuses the node's first port, so several links on one node share it. A dummy linked both
    // ways therefore has incoming and outgoing edges on one port, which the failure test needs.
    LPortId port_of(LNodeId n) { return store.node(n).ports.empty() ? port(n) : store.node(n).ports[0]; }
    void link(LNodeId from, LNodeId to) { edge(port_of(from), port_of(to)); }
    StepResult run() { return pr::interactive_external_port_positioner::process(store, graph); }
    KVector at(LNodeId n) const { return store.node(n).position; }
};

TEST(InteractiveExternalPortPositioner, DummiesLineUpWithTheirNodesOutsideTheBox) {
    Ports g;
    const LNodeId tall = g.normal({50.0, 100.0}, {20.0, 30.0});
    const LNodeId a = g.normal({40.0, 0.0}, {10.0, 10.0});
    const LNodeId b = g.normal({30.0, 0.0}, {10.0, 10.0});
    // The margin counts towards the box: its left border is 30 - 5 = 25 instead of 30, which puts
    // west at 25 - 10 = 15.
    g.store.node(b).margin.left = 5.0;
    const LNodeId west = g.dummy(LayerConstraint::FIRST_SEPARATE);
    // This link has to come before the one to a: west takes the vertical centre of tall, 100 + 30
    // / 2 = 115, where a would give 0 + 10 / 2 = 5.
    g.link(west, tall);
    g.link(west, a);  // only the first edge counts
    const LNodeId east = g.dummy(LayerConstraint::LAST_SEPARATE);
    g.link(a, east);
    const LNodeId north = g.dummy(LayerConstraint::NONE, InLayerConstraint::TOP);
    g.link(north, a);
    g.link(north, b);
    const LNodeId south = g.dummy(LayerConstraint::NONE, InLayerConstraint::BOTTOM);
    g.link(tall, south);
    g.link(a, south);
    ASSERT_TRUE(g.run());
    // The box: x from 25 - 10 to 70 + 10, y from 0 - 10 to 130 + 10.
    EXPECT_EQ(g.at(west), (KVector{15.0, 115.0}));
    EXPECT_EQ(g.at(east), (KVector{80.0, 5.0}));
    // North does not take the mean of its targets' centres, (45 + 35) / 2 = 40. South likewise
    // ends right of both its sources, whose right borders are 70 and 50.
    EXPECT_EQ(g.at(north), (KVector{35.0, -10.0}));
    EXPECT_EQ(g.at(south), (KVector{80.0, 140.0}));
}

TEST(InteractiveExternalPortPositioner, WithoutOrdinaryNodesTheBoxStaysInfinite) {
    Ports g;
    const LNodeId west = g.dummy(LayerConstraint::FIRST_SEPARATE);
    const LNodeId east = g.dummy(LayerConstraint::LAST_SEPARATE);
    const LNodeId north = g.dummy(LayerConstraint::NONE, InLayerConstraint::TOP);
    const LNodeId south = g.dummy(LayerConstraint::NONE, InLayerConstraint::BOTTOM);
    // The minima stay at +infinity and the maxima at -infinity, and a spacing of 10 changes
    // neither. So west and north get INF, east and south -INF.
    ASSERT_TRUE(g.run());
    // Without edges east and west dummies keep their y, north and south ones their x.
    EXPECT_EQ(g.at(west), (KVector{INF, 2.0}));
    EXPECT_EQ(g.at(east), (KVector{-INF, 2.0}));
    EXPECT_EQ(g.at(north), (KVector{1.0, INF}));
    EXPECT_EQ(g.at(south), (KVector{1.0, -INF}));
}

TEST(InteractiveExternalPortPositioner, FirstAndLastDummiesAndGraphsWithoutExternalPortsStay) {
    Ports g;
    g.normal({0.0, 0.0}, {10.0, 10.0});
    const LNodeId first = g.dummy(LayerConstraint::FIRST);
    const LNodeId last = g.dummy(LayerConstraint::LAST);
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.at(first), (KVector{1.0, 2.0}));
    EXPECT_EQ(g.at(last), (KVector{1.0, 2.0}));

    Ports h;
    h.store.graph(h.graph).properties.set(ip::GRAPH_PROPERTIES, {});
    const LNodeId west = h.dummy(LayerConstraint::FIRST_SEPARATE);
    // With the flag set this node type makes the step fail, so success here shows that the flag is
    // tested first.
    h.node({}, NodeType::LONG_EDGE);
    ASSERT_TRUE(h.run());
    EXPECT_EQ(h.at(west), (KVector{1.0, 2.0}));
}

TEST(InteractiveExternalPortPositioner, FailsOnOtherNodesAndNorthSouthPortsBothWays) {
    {
        Ports g;
        // Created before the unsupported node, this dummy is positioned before the step fails. A
        // failed run does not roll back such changes.
        const LNodeId west = g.dummy(LayerConstraint::FIRST_SEPARATE);
        g.node({}, NodeType::LONG_EDGE);
        const StepResult r = g.run();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "The node type LONG_EDGE is not supported by the InteractiveExternalPortPositioner");
        EXPECT_EQ(g.at(west).x, INF);  // written before the failure
    }
    {
        Ports g;
        const LNodeId a = g.normal({0.0, 0.0}, {10.0, 10.0});
        const LNodeId north = g.dummy(LayerConstraint::NONE, InLayerConstraint::TOP);
        g.link(north, a);
        g.link(a, north);
        const StepResult r = g.run();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "Interactive layout does not support NORTH/SOUTH ports with incoming _and_ outgoing edges.");
    }
}

TEST(InteractiveExternalPortPositioner, NanBordersArePassedOver) {
    Ports g;
    g.normal({0.0, 0.0}, {10.0, 10.0});
    // Comparisons with NaN are false, so the outcome depends on how the minimum is written: the
    // NaN border must not replace the 0 already found.
    g.normal({std::nan(""), 0.0}, {10.0, 10.0});
    const LNodeId west = g.dummy(LayerConstraint::FIRST_SEPARATE);
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.at(west).x, -10.0);
}

}  // namespace
