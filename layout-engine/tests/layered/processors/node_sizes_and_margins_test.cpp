// Node sizes, port and label placement and margins through node spacing, and the port labels of
// external-port dummies.
#include <gtest/gtest.h>

#include <string>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/innermost_node_margin_calculator.hpp"
#include "alg_layered/processors/label_and_node_size_processor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::PortLabelPlacement;
using Placement = morvik::graph::EnumSet<PortLabelPlacement>;

// An external-port dummy of size 20 x 30 in a layer, its port at (0, 5) with labels of the heights.
struct Dummy {
    LGraphBuilder b;
    LNodeId dummy;
    LPortId port;
    // The labels keep the order of the given heights, so positions() lists them in the order in
    // which the expected values are written.
    std::vector<LLabelId> labels;

    Dummy(PortSide side, std::vector<double> heights) {
        // The processor places the labels of external-port dummies only when the graph carries
        // this property. NoExternalPortsPropertyLeavesDummyLabelsAlone removes it again to show
        // the difference.
        b.store.graph(b.graph).properties.set(ip::GRAPH_PROPERTIES, {lo::GraphProperties::EXTERNAL_PORTS});
        dummy = b.node_in(b.layer(), {20.0, 30.0}, NodeType::EXTERNAL_PORT);
        b.store.node(dummy).properties.set(ip::EXT_PORT_SIDE, side);
        port = b.port(dummy, side, {}, {0.0, 5.0});
        for (double h : heights) labels.push_back(b.port_label(port, "l", {8.0, h}));
    }
    std::vector<KVector> positions() {
        std::vector<KVector> out;
        for (LLabelId l : labels) out.push_back(b.store.label(l).position);
        return out;
    }
    // ASSERT_TRUE returns from this method only. After a failed run the calling test goes on, and
    // its position check then reads whatever the labels hold.
    void run() { ASSERT_TRUE(pr::label_and_node_size_processor::process(b.store, b.graph)); }
};

TEST(LabelAndNodeSizeProcessor, ExternalPortLabelsWithTheDefaults) {
    Dummy d(PortSide::WEST, {4.0, 6.0});
    d.run();
    // The first label is 4 high, so the second starts at 6 + 4 = 10: by default the labels stack
    // downwards in list order without a gap.
    EXPECT_EQ(d.positions(), (std::vector<KVector>{{0.0, 6.0}, {0.0, 10.0}}));
}

TEST(LabelAndNodeSizeProcessor, InsideLabelsOfASouthDummyStackUpwards) {
    Dummy d(PortSide::SOUTH, {10.0, 20.0, 30.0});
    d.b.store.graph(d.b.graph).properties.set(copt::PORT_LABELS_PLACEMENT, Placement{PortLabelPlacement::INSIDE});
    d.b.store.node(d.dummy).properties.set(copt::SPACING_LABEL_LABEL, 5.0);
    d.run();
    // Read from the bottom: the 30 high label runs from -31 to -1, the 20 high one from -56 to -36
    // and the 10 high one from -71 to -61. Each gap is the spacing of 5, and the list order still
    // runs from top to bottom.
    EXPECT_EQ(d.positions(), (std::vector<KVector>{{6.0, -71.0}, {6.0, -56.0}, {6.0, -31.0}}));
}

TEST(LabelAndNodeSizeProcessor, NextToPortMeansDifferentThingsInsideAndOutside) {
    const Placement inside_next{PortLabelPlacement::INSIDE, PortLabelPlacement::NEXT_TO_PORT_IF_POSSIBLE};
    const Placement outside_next{PortLabelPlacement::OUTSIDE, PortLabelPlacement::NEXT_TO_PORT_IF_POSSIBLE};
    {
        // Inside, an edge at the port puts the labels below it.
        Dummy d(PortSide::EAST, {4.0});
        d.b.store.graph(d.b.graph).properties.set(copt::PORT_LABELS_PLACEMENT, inside_next);
        d.b.edge(d.port, d.b.port(d.b.node()));
        d.run();
        // The label is 8 wide and ends 1 to the left of the port: -1 - 8 = -9. Its y is relative
        // to the port, so 1 below the node of height 30 becomes 30 + 1 - 5 = 26 for a port at y 5.
        EXPECT_EQ(d.positions(), (std::vector<KVector>{{-9.0, 30.0 + 1.0 - 5.0}}));
    }
    {
        // Outside, a port without external connections has its labels centred beside it.
        Dummy d(PortSide::EAST, {4.0, 6.0});
        d.b.store.graph(d.b.graph).properties.set(copt::PORT_LABELS_PLACEMENT, outside_next);
        d.b.store.graph(d.b.graph).properties.set(copt::PORT_LABELS_TREAT_AS_GROUP, false);
        d.b.store.port(d.port).connected_to_external_nodes = false;
        d.run();
        // Here too the second label starts where the first one ends, 8 + 4 = 12.
        EXPECT_EQ(d.positions(), (std::vector<KVector>{{0.0, 8.0}, {0.0, 12.0}}));
    }
}

TEST(LabelAndNodeSizeProcessor, NoExternalPortsPropertyLeavesDummyLabelsAlone) {
    Dummy d(PortSide::WEST, {4.0});
    d.b.store.graph(d.b.graph).properties.unset(ip::GRAPH_PROPERTIES);
    // A position that the placement would not produce, so an untouched label can be told from one
    // that was placed anew.
    d.b.store.label(d.labels[0]).position = {3.0, 3.0};
    d.run();
    EXPECT_EQ(d.positions(), (std::vector<KVector>{{3.0, 3.0}}));
}

TEST(LabelAndNodeSizeProcessor, ABadPlacementEndsWithNodeSpacingsMessage) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer(), {10.0, 10.0});
    // INSIDE and OUTSIDE contradict each other. The processor must hand the refusal back as an
    // error result and not go on with a guess.
    b.store.node(n).properties.set(copt::NODE_LABELS_PLACEMENT,
                                   {copt::NodeLabelPlacement::INSIDE, copt::NodeLabelPlacement::OUTSIDE});
    const auto result = pr::label_and_node_size_processor::process(b.store, b.graph);
    ASSERT_FALSE(result);
    // Only the start of the message is fixed here; the rest is printed if the check fails.
    EXPECT_TRUE(result.error().starts_with("Invalid node label placement: ")) << result.error();
}

TEST(InnermostNodeMarginCalculator, OutsideLabelsAndPortsWidenTheMargins) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    const LNodeId n = b.node_in(layer, {10.0, 10.0});
    const LNodeId dummy = b.node_in(layer, {0.0, 0.0}, NodeType::LONG_EDGE);
    const LLabelId label = b.node_label(n, "above", {6.0, 4.0});
    // The label is 4 high and covers y -6 to -2, wholly above the node, so the node's top margin
    // has to grow to enclose it.
    b.store.label(label).position = {0.0, -6.0};
    // The port covers y -1 to 1 and so sticks out above a dummy of height 0. This shows that
    // margins are also computed for dummies, and from ports as well as labels.
    const LPortId p = b.port(dummy, PortSide::EAST, {2.0, 2.0}, {0.0, -1.0});
    (void)p;
    ASSERT_TRUE(pr::innermost_node_margin_calculator::process(b.store, b.graph));
    // Only the sign is checked, so the test does not depend on the exact margin.
    EXPECT_GT(b.store.node(n).margin.top, 0.0);
    EXPECT_GT(b.store.node(dummy).margin.top, 0.0);
}

}  // namespace
