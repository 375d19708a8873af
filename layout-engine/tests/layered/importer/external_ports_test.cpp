// The ports of the laid-out node: defined sides, external-port detection and the dummies that stand
// for the ports inside the layered graph.
#include <gtest/gtest.h>

#include <string>

#include "alg_layered/layered_options.hpp"
#include "layered/importer/import_fixture.hpp"

namespace {

using namespace import_fixture;
using namespace ruv_fixture;
namespace lopt = morvik::alg_layered::options_gen;
using GP = lopt::GraphProperties;
using PLP = opt::PortLabelPlacement;
using morvik::graph::EnumSet;

// A laid-out node n (100 x 50) under the root, with children a and c and a node `outside` next to it.
struct Level {
    // The builder holds the input graph. Importing writes sides and border offsets back into it,
    // so the tests look at both this graph and the imported one.
    RuvBuilder b;
    NodeId n, a, c, outside;
    Level() {
        n = b.node("n", 0, 0, 100, 50);
        a = b.node("a", 10, 10, 10, 10, n);
        c = b.node("c", 50, 10, 10, 10, n);
        outside = b.node("outside", 200, 0, 10, 10);
    }
    // Positions are relative to n and the size is always 4 x 4. A port at x = -4 touches the left
    // border from outside, and one at x = 104 starts 4 beyond the right border at 100.
    PortId port(const char* id, double x, double y) { return b.port(n, id, x, y, 4, 4); }
    opt::PortSide side(PortId p) { return b.g.port(p).properties.get(opt::PORT_SIDE); }
};

TEST(ExternalPorts, EveryPortGetsADummyOnceOneIsUsedFromInside) {
    Level l;
    const PortId used = l.port("used", -4, 20);
    const PortId idle = l.port("idle", 104, 20);
    const PortId out = l.port("out", 50, -4);
    // An edge to a child of n is inside use, and this single one makes idle and out get dummies
    // too. The edge from out to a node next to n does not count as inside use.
    const EdgeId inside = l.b.edge("inside", ShapeId::port(used), ShapeId::node(l.a));
    l.b.edge("away", ShapeId::port(out), ShapeId::node(l.outside));
    Imported imported = import_level(l.b.g, l.n);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    EXPECT_EQ(imported.features(imported.graph()), (EnumSet<GP>{GP::EXTERNAL_PORTS}));

    const LNodeId used_dummy = *imported.dummy(used);
    const auto& top = imported.store.graph(imported.graph());
    // The dummies come first, in the order in which the ports were added to n, and the children
    // follow in their own order.
    EXPECT_EQ(top.layerless_nodes,
              (std::vector<LNodeId>{used_dummy, *imported.dummy(idle), *imported.dummy(out), *imported.node(l.a),
                                    *imported.node(l.c)}));
    // The edge from the port starts at the dummy's port.
    EXPECT_EQ(imported.store.edge_source_node(*imported.edge(inside)), used_dummy);
    // The flag is true only for out, whose edge leaves n. It is false both for a port used just
    // from inside and for one without edges.
    EXPECT_FALSE(imported.store.port(imported.store.node(used_dummy).ports[0]).connected_to_external_nodes);
    EXPECT_TRUE(imported.store.port(imported.store.node(*imported.dummy(out)).ports[0]).connected_to_external_nodes);
    EXPECT_FALSE(imported.store.port(imported.store.node(*imported.dummy(idle)).ports[0]).connected_to_external_nodes);
    const auto& dummy = imported.store.node(used_dummy);
    EXPECT_EQ(dummy.node_type, morvik::alg_layered::graph::NodeType::EXTERNAL_PORT);
    EXPECT_EQ(dummy.properties.try_get(opt::PORT_LABELS_PLACEMENT), (EnumSet<PLP>{PLP::OUTSIDE}));
    EXPECT_EQ(dummy.properties.try_get(opt::SPACING_LABEL_PORT_HORIZONTAL), 1.0);
    EXPECT_EQ(dummy.properties.try_get(opt::SPACING_LABEL_LABEL), 0.0);
}

TEST(ExternalPorts, FreePortsTakeTheSideOfTheirNetFlow) {
    Level l;
    const PortId idle = l.port("idle", 104, 20);                 // net flow 0
    const PortId to_inside = l.port("toInside", 104, 30);        // -1: backward
    const PortId from_inside = l.port("fromInside", -4, 30);     // +1: forward
    const PortId to_outside = l.port("toOutside", -4, 40);       // +1: forward
    // The positions contradict the flow on purpose. toInside lies on the right but feeds a child,
    // which gives WEST; fromInside lies on the left but receives from a child, which gives EAST.
    // With free ports the flow decides, not the place.
    l.b.edge("e1", ShapeId::port(to_inside), ShapeId::node(l.a));
    l.b.edge("e2", ShapeId::node(l.c), ShapeId::port(from_inside));
    l.b.edge("e3", ShapeId::port(to_outside), ShapeId::node(l.outside));
    // This preset does not survive as such: the side is derived anew from the flow, and the EAST
    // expected below is the one set along with the dummy.
    l.b.g.port(idle).properties.set(opt::PORT_SIDE, opt::PortSide::EAST);
    Imported imported = import_level(l.b.g, l.n);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    // A defined side takes the backward side for a flow of 0, and the dummy then the forward side.
    EXPECT_EQ(l.side(idle), opt::PortSide::EAST);
    EXPECT_EQ(l.side(to_inside), opt::PortSide::WEST);
    EXPECT_EQ(l.side(from_inside), opt::PortSide::EAST);
    EXPECT_EQ(l.side(to_outside), opt::PortSide::EAST);
    EXPECT_EQ(imported.store.node(*imported.dummy(idle)).properties.get(ip::EXT_PORT_SIDE), opt::PortSide::EAST);
    EXPECT_EQ(imported.store.node(*imported.dummy(to_inside)).properties.get(ip::EXT_PORT_SIDE), opt::PortSide::WEST);

    // Downwards the sides turn with the direction.
    Level down;
    down.b.set(down.n, lopt::DIRECTION, opt::Direction::DOWN);
    const PortId p = down.port("p", 0, 0);
    import_level(down.b.g, down.n);
    // With direction DOWN, backward is NORTH. The port has no edges, so nothing is used from
    // inside, no dummy is made, and the backward side for a flow of 0 remains instead of being
    // turned forward.
    EXPECT_EQ(down.side(p), opt::PortSide::NORTH);
}

TEST(ExternalPorts, FixedSidesAreKeptOrComputed) {
    Level l;
    l.b.set(l.n, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
    // Both ports sit at the same place on the right. The one with a side keeps NORTH although that
    // contradicts its position, while the other gets EAST from its position; by flow alone it
    // would be WEST.
    const PortId given = l.port("given", 104, 20);
    l.b.g.port(given).properties.set(opt::PORT_SIDE, opt::PortSide::NORTH);
    const PortId computed = l.port("computed", 104, 20);
    import_level(l.b.g, l.n);
    EXPECT_EQ(l.side(given), opt::PortSide::NORTH);
    EXPECT_EQ(l.side(computed), opt::PortSide::EAST);

    // A node without any extent must still yield a side. The port lies 5 past it both to the right
    // and downwards, and this tie ends as EAST.
    RuvBuilder flat;
    const NodeId n = flat.node("n", 0, 0, 0, 0);
    flat.set(n, opt::PORT_CONSTRAINTS, opt::PortConstraints::FIXED_SIDE);
    const PortId p = flat.port(n, "p", 5, 5, 1, 1);
    import_level(flat.g, n);
    EXPECT_EQ(flat.g.port(p).properties.get(opt::PORT_SIDE), opt::PortSide::EAST);
}

TEST(ExternalPorts, BorderOffsetsOfTheLaidOutNodesPorts) {
    Level l;
    const PortId origin = l.port("origin", 0, 0);
    const PortId east = l.port("east", 104, 20);
    const PortId stored = l.port("stored", 104, 30);
    l.b.g.port(stored).properties.set(lopt::PORT_BORDER_OFFSET, 7.0);
    // One edge from the port to a child counts -1 and one from a child to the port counts +1, so
    // the net flow of east is 0. Two edges on one port also bring the HYPEREDGES feature.
    l.b.edge("e", ShapeId::port(east), ShapeId::node(l.a));
    l.b.edge("f", ShapeId::node(l.c), ShapeId::port(east));
    l.b.edge("g", ShapeId::node(l.c), ShapeId::port(stored));
    Imported imported = import_level(l.b.g, l.n);
    ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
    EXPECT_EQ(imported.features(imported.graph()), (EnumSet<GP>{GP::EXTERNAL_PORTS, GP::HYPEREDGES}));
    const auto offset = [&](PortId p) { return l.b.g.port(p).properties.try_get(lopt::PORT_BORDER_OFFSET); };
    // A port at (0, 0) gets offset 0. The rule used for the others on the left side, -(x + width),
    // would give -4 here.
    EXPECT_EQ(offset(origin), 0.0);
    EXPECT_EQ(offset(stored), 7.0);
    // Net flow 0: the offset is taken on the backward side before the dummy turns the port forward.
    EXPECT_EQ(offset(east), -108.0);
    // The offset was taken while the side was WEST: -(104 + 4) = -108. Turning the port to EAST
    // afterwards does not recompute it; measured from the right border it would have been 104 -
    // 100 = 4.
    EXPECT_EQ(l.side(east), opt::PortSide::EAST);
    // An offset that is already stored is kept as it is and handed on to the dummy.
    EXPECT_EQ(imported.store.node(*imported.dummy(stored)).properties.get(lopt::PORT_BORDER_OFFSET), 7.0);
}

TEST(ExternalPorts, LabelsOfDummyPortsAreTrimmedAtTheBorder) {
    const struct {
        EnumSet<PLP> placement;
        double width;
    } cases[] = {
        {{PLP::INSIDE}, 30},
        {{PLP::OUTSIDE}, 0},
        {{PLP::NEXT_TO_PORT_IF_POSSIBLE}, 32},
    };
    // The label is 30 wide and starts 10 into a port at x = -8. Inside placement keeps the 30 and
    // outside leaves 0. Next to the port gives 32, which is where the label ends as seen from the
    // border: -8 + 10 + 30. The height stays 5.
    for (const auto& c : cases) {
        Level l;
        l.b.set(l.n, opt::PORT_LABELS_PLACEMENT, c.placement);
        const PortId west = l.b.port(l.n, "west", -8, 20, 8, 4);
        const LabelId label = l.b.label(LabelParent::port(west), "label", 10, 0, 30, 5);
        l.b.edge("e", ShapeId::port(west), ShapeId::node(l.a));
        Imported imported = import_level(l.b.g, l.n);
        ASSERT_TRUE(imported.top.has_value()) << imported.top.error();
        const LNodeId dummy = *imported.dummy(west);
        const auto& labels = imported.store.port(imported.store.node(dummy).ports[0]).labels;
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(imported.store.label(labels[0]).size, (KVector{c.width, 5})) << c.width;
        // Only the label in the layered graph is trimmed; the one in the input keeps its width.
        EXPECT_EQ(l.b.g.label(label).width, 30.0);
    }
}

TEST(ExternalPorts, TheTopLevelGraphRefusesPortsUsedFromInside) {
    const std::string message =
        "NullPointerException: external ports on the top-level graph are not supported by RUV Layered (the top-level "
        "graph has no parent)";
    // The literal is split over two source lines, and the length check catches a space lost or
    // doubled at the seam.
    EXPECT_EQ(message.size(), 128u);
    {
        RuvBuilder b;
        const NodeId a = b.node("a", 0, 0, 10, 10);
        const PortId p = b.port(b.root(), "p", 0, 0, 1, 1);
        b.edge("e", ShapeId::node(a), ShapeId::port(p));
        EXPECT_EQ(import_level(b.g).top.error(), message);
    }
    {
        // No edge is needed for the refusal: a label placed inside already makes the root's port
        // count as used from inside.
        RuvBuilder b;
        b.set(b.root(), opt::PORT_LABELS_PLACEMENT, EnumSet<PLP>{PLP::INSIDE});
        const PortId p = b.port(b.root(), "p", 0, 0, 1, 1);
        b.label(LabelParent::port(p), "", 0, 0, 1, 1);
        EXPECT_EQ(import_level(b.g).top.error(), message);
    }
    {
        // Ports without inside use import cleanly and get no dummies.
        RuvBuilder b;
        b.node("a", 0, 0, 10, 10);
        const PortId p = b.port(b.root(), "p", 0, 0, 1, 1);
        b.label(LabelParent::port(p), "outside", 0, 0, 1, 1);
        Imported imported = import_level(b.g);
        ASSERT_TRUE(imported.top.has_value());
        EXPECT_FALSE(imported.dummy(p).has_value());
        // The side is still written to the input graph when no dummy is made. Without edges the
        // flow is 0, so it is the backward side, WEST.
        EXPECT_EQ(b.g.port(p).properties.get(opt::PORT_SIDE), opt::PortSide::WEST);
    }
}

}  // namespace
