// RidIv's write-back: the parent's size with its labels and ports, components moved by their
// offsets, junction points, and the outer ends of edges that enter or leave the level.
#include <gtest/gtest.h>

#include "alg_ridiv/transform/ruv_graph_transformer.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::alg_ridiv::DCDirection;
using morvik::alg_ridiv::transform::RuvGraphTransformer;
using ruv_fixture::KVector;
using ruv_fixture::KVectorChain;
using ruv_fixture::LabelParent;
using ruv_fixture::NodeId;
using ruv_fixture::PortId;
using ruv_fixture::RuvBuilder;
using ruv_fixture::ShapeId;
namespace opt = ruv_fixture::opt;

std::vector<KVector> points(const RuvBuilder& b, ruv_fixture::EdgeId e) {
    return b.g.section_chain(b.g.edge(e).sections[0]).points;
}

// Parent p (100 x 80) with one child x, its component moved by (5, 7) and p grown to 150 x 120.
struct Level {
    RuvBuilder b;
    NodeId p = b.node("p", 0, 0, 100, 80);
    NodeId x = b.node("x", 10, 10, 20, 20, p);
    RuvGraphTransformer transformer{20.0};

    void run(KVector offset = {5, 7}, KVector dimensions = {150, 120}) {
        auto dc = transformer.import_graph(b.g, p);
        for (auto& component : dc.components) component.offset = offset;
        dc.dimensions = dimensions;
        transformer.apply_layout(b.g, dc);
    }
};

TEST(RidivApplyLayout, ParentLabelsAndPortsFollowItsSize) {
    Level l;
    const PortId left = l.b.port(l.p, "left", 0, 30, 4, 4);
    const PortId top = l.b.port(l.p, "top", 10, 0, 4, 4);
    const auto label = l.b.label(LabelParent::node(l.p), "pl", 20, 40, 10, 5);
    l.run();
    EXPECT_EQ(l.b.g.node(l.p).width, 150.0);
    EXPECT_EQ(l.b.g.node(l.p).height, 120.0);
    EXPECT_EQ(l.b.g.port(left).x, 0.0);
    EXPECT_EQ(l.b.g.port(left).y, 45.0);
    EXPECT_EQ(l.b.g.port(top).x, 15.0);
    EXPECT_EQ(l.b.g.port(top).y, 0.0);
    EXPECT_EQ(l.b.g.label(label).x, 30.0);
    EXPECT_EQ(l.b.g.label(label).y, 60.0);
    EXPECT_EQ(l.b.g.node(l.x).x, 15.0);
    EXPECT_EQ(l.b.g.node(l.x).y, 17.0);
}

// A parent without a size (the usual root of a RUV JSON graph) keeps its labels and ports.
TEST(RidivApplyLayout, ParentWithoutSizeKeepsLabelsAndPorts) {
    Level l;
    l.b.g.node(l.p).width = 0;
    l.b.g.node(l.p).height = 0;
    const PortId port = l.b.port(l.p, "q", 3, 4, 2, 2);
    const auto label = l.b.label(LabelParent::node(l.p), "pl", 0, 5, 10, 5);
    l.run();
    EXPECT_EQ(l.b.g.port(port).x, 3.0);
    EXPECT_EQ(l.b.g.port(port).y, 4.0);
    EXPECT_EQ(l.b.g.label(label).x, 0.0);
    EXPECT_EQ(l.b.g.label(label).y, 5.0);
}

TEST(RidivApplyLayout, EdgesMoveWithTheirComponentAndCarryJunctionPoints) {
    Level l;
    const NodeId y = l.b.node("y", 60, 10, 20, 20, l.p);
    const auto e = l.b.edge("e", l.x, y);
    l.b.section(e, {{30, 20}, {45, 20}, {60, 20}});
    const auto f = l.b.edge("f", y, l.x);
    l.b.section(f, {{60, 25}, {30, 25}});
    l.b.g.edge(f).properties.set(opt::JUNCTION_POINTS, KVectorChain{{{40, 25}}});
    const auto label = l.b.label(LabelParent::edge(e), "el", 40, 12, 6, 6);
    l.run();
    EXPECT_EQ(points(l.b, e), (std::vector<KVector>{{35, 27}, {50, 27}, {65, 27}}));
    EXPECT_EQ(l.b.g.label(label).x, 45.0);
    const KVectorChain* none = l.b.g.edge(e).properties.find(opt::JUNCTION_POINTS);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(l.b.g.edge(f).properties.get(opt::JUNCTION_POINTS), (KVectorChain{{{45, 32}}}));
}

TEST(RidivApplyLayout, ExtensionEdgesEndOnTheParentsBorder) {
    Level l;
    const PortId top = l.b.port(l.p, "top", 40, 0, 6, 4);
    const PortId right = l.b.port(l.p, "right", 100, 50, 4, 6);
    const auto in1 = l.b.edge("in1", ShapeId::port(top), ShapeId::node(l.x));
    l.b.section(in1, {{43, 0}, {20, 10}});
    const auto in2 = l.b.edge("in2", ShapeId::port(top), ShapeId::node(l.x));
    l.b.section(in2, {{45, 0}, {25, 10}});
    const auto out = l.b.edge("out", ShapeId::node(l.x), ShapeId::port(right));
    l.b.section(out, {{30, 20}, {100, 53}});
    l.run();
    ASSERT_EQ(l.transformer.incoming_extensions.size(), 2U);
    EXPECT_EQ(l.transformer.incoming_extensions[0].second, DCDirection::NORTH);
    EXPECT_EQ(l.transformer.outgoing_extensions[0].second, DCDirection::EAST);
    // Moved with the component, then the outer end pushed onto the border.
    EXPECT_EQ(points(l.b, in1), (std::vector<KVector>{{48, 0}, {25, 17}}));
    EXPECT_EQ(points(l.b, in2), (std::vector<KVector>{{50, 0}, {30, 17}}));
    // The port follows the first of its edges only.
    EXPECT_EQ(l.b.g.port(top).x, 45.0);
    EXPECT_EQ(l.b.g.port(top).y, 0.0);
    EXPECT_EQ(points(l.b, out), (std::vector<KVector>{{35, 27}, {150, 60}}));
    EXPECT_EQ(l.b.g.port(right).x, 150.0);
    EXPECT_EQ(l.b.g.port(right).y, 57.0);
}

}  // namespace
