// RidIv's import: components, element outlines, thick-polyline contours and extensions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alg_ridiv/transform/contour.hpp"
#include "alg_ridiv/transform/ruv_graph_transformer.hpp"
#include "alg_ridiv/transform/split.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::alg_ridiv::DCDirection;
using morvik::alg_ridiv::DCElementId;
using morvik::alg_ridiv::DCGraph;
using morvik::alg_ridiv::transform::get_contour;
using morvik::alg_ridiv::transform::RuvGraphTransformer;
using morvik::alg_ridiv::transform::split;
using ruv_fixture::KVector;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;
using ruv_fixture::ShapeId;

// The size check is an ASSERT so that it returns from this helper before the loop can index past
// the shorter vector; the calling test still goes on afterwards. The small tolerance absorbs
// rounding in computed corners, and the streamed index names the corner that failed.
void expect_points(const std::vector<KVector>& actual, const std::vector<KVector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << i;
    }
}

TEST(RidivImport, LevelWithoutChildren) {
    RuvBuilder b;
    RuvGraphTransformer t(20.0);
    const DCGraph dc = t.import_graph(b.g, b.root());
    EXPECT_TRUE(dc.elements.empty());
    EXPECT_TRUE(dc.components.empty());
    // The transformer keeps what an import found in its own fields, next to the returned graph;
    // the parent is recorded even when there is nothing to lay out.
    EXPECT_EQ(t.parent, b.root());
}

TEST(RidivImport, ChildrenWithoutEdgesAreComponentsOfTheirOwn) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    b.node("c", 50, 0, 10, 10);
    b.label(ruv_fixture::LabelParent::node(a), "l", 2, 3, 4, 5);
    // This 5 must leave the outlines below unchanged: they grow by 10 on each side, half of the 20
    // given to the transformer, not half of this option.
    b.g.node(b.root()).properties.set(ruv_fixture::opt::SPACING_NODE_NODE, 5.0);
    RuvGraphTransformer t(20.0);
    const DCGraph dc = t.import_graph(b.g, b.root());
    ASSERT_EQ(dc.components.size(), 2U);
    EXPECT_EQ(dc.components[0].elements, (std::vector<DCElementId>{DCElementId{0}, DCElementId{1}}));
    EXPECT_EQ(dc.components[1].elements, (std::vector<DCElementId>{DCElementId{2}}));
    // Every rectangle grows by half the spacing on each side; a node label sits at its node.
    expect_points(dc.elements[0].outline, {{-10, -10}, {-10, 20}, {20, 20}, {20, -10}});
    // The label's x runs from 0 + 2 to 6 and its y from 0 + 3 to 8, both relative to node a;
    // growing by 10 gives -8 to 16 and -7 to 18. Corners run top left, bottom left, bottom right,
    // top right.
    expect_points(dc.elements[1].outline, {{-8, -7}, {-8, 18}, {16, 18}, {16, -7}});
    EXPECT_EQ(dc.elements[2].position, (KVector{40, -10}));
    EXPECT_EQ(dc.elements[2].size, (KVector{30, 30}));
    EXPECT_EQ(dc.elements[1].component, morvik::alg_ridiv::DCComponentId{0});
    // Three elements but two entries, so not every element can be found through a key.
    ASSERT_EQ(t.elements_by_key.size(), 2U);
    // The graph carries a copy of the parent's options.
    EXPECT_EQ(dc.properties, b.g.node(b.root()).properties);
}

TEST(RidivImport, ChildrenOfOneParentPortFormOneComponent) {
    RuvBuilder b;
    const NodeId p = b.node("p", 0, 0, 200, 100);
    const auto q1 = b.port(p, "q1", 0, 20, 4, 4);
    const auto q2 = b.port(p, "q2", 0, 60, 4, 4);
    const NodeId x = b.node("x", 50, 10, 20, 20, p);
    const NodeId y = b.node("y", 50, 50, 20, 20, p);
    const NodeId z = b.node("z", 100, 50, 20, 20, p);
    const NodeId w = b.node("w", 150, 50, 20, 20, p);
    b.edge("e1", ShapeId::port(q1), ShapeId::node(x));
    // This edge runs into q1 while e1 leaves it: the direction of an edge at a shared parent port
    // must not matter for the grouping.
    b.edge("e2", ShapeId::node(z), ShapeId::port(q1));
    b.edge("e3", ShapeId::port(q2), ShapeId::node(y));
    // Components come in the order of their first child, so z moves up beside x although y was
    // created before it. Node w has no edge and still gets a component.
    EXPECT_EQ(split(b.g, p), (std::vector<std::vector<NodeId>>{{x, z}, {y}, {w}}));
}

TEST(RidivImport, StraightParentPortEdgeExtendsItsChild) {
    RuvBuilder b;
    const NodeId p = b.node("p", 0, 0, 200, 100);
    const auto q = b.port(p, "q", 0, 20, 4, 4);
    const NodeId x = b.node("x", 50, 10, 20, 20, p);
    const auto e = b.edge("e", ShapeId::port(q), ShapeId::node(x));
    b.section(e, {{0, 22}, {50, 20}});
    b.label(ruv_fixture::LabelParent::edge(e), "el", 20, 5, 10, 6);
    RuvGraphTransformer t(20.0);
    const DCGraph dc = t.import_graph(b.g, p);
    // The node and the edge's label; the edge shares the node's element.
    ASSERT_EQ(dc.elements.size(), 2U);
    ASSERT_EQ(dc.elements[0].extensions.size(), 1U);
    const auto& extension = dc.elements[0].extensions[0];
    EXPECT_EQ(extension.direction, DCDirection::WEST);
    EXPECT_EQ(extension.width, 23.0);  // thickness 1 + spacing 20 + the 2 the edge climbs
    // The element of x starts at (40, 0) after growing by 10, and x's own left side at 50 lies 10
    // further in. The edge covers y 20 to 22; half of thickness plus spacing is 10.5, so the band
    // starts at 20 - 10.5 = 9.5 and ends at 32.5, which is the width of 23.
    EXPECT_EQ(extension.offset, (KVector{10, 9.5}));
    // An edge from the parent's port to a child counts as incoming, seen from the children.
    EXPECT_EQ(t.incoming_extensions.size(), 1U);
    EXPECT_TRUE(t.outgoing_extensions.empty());
    ASSERT_EQ(t.elements_by_key.size(), 3U);
    EXPECT_EQ(t.elements_by_key[1].second, DCElementId{0});
    // The extension's run towards x = 0 does not count for the component's bounds: they start at
    // the label's left side.
    const auto bounds = dc.components[0].compute(dc.elements);
    // The label starts at x 20 and grows by 10 to the left. The right end is x's side at 70 plus
    // 10, so the width is 80 - 10 = 70.
    EXPECT_EQ(bounds.x, 10.0);
    EXPECT_EQ(bounds.width, 70.0);
}

TEST(RidivImport, OutgoingEdgeSideIsMeasuredOnItsTarget) {
    struct Case {
        // The edge's end, read against the target's size alone: the target's own position (400, 0)
        // is not subtracted. For (90, 38) the distances are 38 to the top, 2 to the bottom, 90 to
        // the left and 10 to the right, hence SOUTH; (50, 20) is 20 from both top and bottom, and
        // NORTH wins the tie.
        KVector end;
        DCDirection direction;
    };
    // Target 100 x 40: ties keep the earlier side (NORTH, SOUTH, WEST, EAST).
    for (const Case& c : {Case{{90, 38}, DCDirection::SOUTH}, Case{{50, 20}, DCDirection::NORTH},
                          Case{{10, 10}, DCDirection::NORTH}, Case{{99, 20}, DCDirection::EAST},
                          Case{{1, 30}, DCDirection::WEST}}) {
        RuvBuilder b;
        const NodeId p = b.node("p", 0, 0, 300, 300);
        const NodeId outside = b.node("o", 400, 0, 100, 40);
        const NodeId x = b.node("x", 10, 10, 10, 10, p);
        const auto e = b.edge("e", x, outside);
        b.section(e, {{20, 15}, {60, 15}, c.end});
        RuvGraphTransformer t(20.0);
        const DCGraph dc = t.import_graph(b.g, p);
        ASSERT_EQ(t.outgoing_extensions.size(), 1U);
        EXPECT_EQ(t.outgoing_extensions[0].second, c.direction) << c.end.x << " " << c.end.y;
        // With a bend point the edge has an element of its own, made without the outer point.
        ASSERT_EQ(dc.elements.size(), 2U);
        // The extension hangs on the edge's element, not on that of x: what remains inside is the
        // run from (20, 15) to (60, 15), and the extension stands for the way out to the target.
        EXPECT_EQ(dc.elements[1].extensions.size(), 1U);
    }
}

TEST(RidivImport, EdgeWithoutSectionGetsOneAtTheOrigin) {
    RuvBuilder b;
    const NodeId x = b.node("x", 0, 0, 10, 10);
    const NodeId y = b.node("y", 50, 0, 10, 10);
    const auto e = b.edge("e", x, y);
    RuvGraphTransformer t(20.0);
    const DCGraph dc = t.import_graph(b.g, b.root());
    // The import writes to the graph it is given: the missing section is created there, not just
    // in the returned DCGraph.
    ASSERT_EQ(b.g.edge(e).sections.size(), 1U);
    EXPECT_EQ(b.g.section_chain(b.g.edge(e).sections[0]).points, (std::vector<KVector>{{0, 0}, {0, 0}}));
    ASSERT_EQ(dc.components.size(), 1U);
    // Nodes x and y take elements 0 and 1, so the edge is element 2. Its half width is (1 + 20) /
    // 2 = 10.5, and with no length the outline collapses onto the x axis.
    expect_points(dc.elements[2].outline, {{10.5, 0}, {-10.5, 0}, {10.5, 0}, {-10.5, 0}});
}

// A contour follows one side of the polyline from start to end and comes back along the other, so
// n points give 2n corners. In the right angle with thickness 2 the sides lie 1 off the line: y =
// -1 and x = 11 meet in the outer joint (11, -1), y = 1 and x = 9 in the inner one (9, 1).
TEST(RidivContour, JointsAndDegenerateSegments) {
    // A zero-length segment: atan2(0, 0) = 0 both ways, so the sides lie along x.
    expect_points(get_contour({{5, 5}, {5, 5}}, 4), {{7, 5}, {3, 5}, {7, 5}, {3, 5}});
    // A right angle: mitred joints.
    expect_points(get_contour({{0, 0}, {10, 0}, {10, 10}}, 2), {{0, -1}, {11, -1}, {11, 10}, {9, 10}, {9, 1}, {0, 1}});
    // Parallel segments join at the end of the first offset segment.
    expect_points(get_contour({{0, 0}, {10, 0}, {20, 0}}, 2), {{0, -1}, {10, -1}, {20, -1}, {20, 1}, {10, 1}, {0, 1}});
}

TEST(RidivImport, ComponentsListTheirNodesInDepthFirstPreorder) {
    RuvBuilder b;
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId d = b.node("d", 0, 0, 10, 10);
    const NodeId c = b.node("c", 0, 0, 10, 10);
    const NodeId e = b.node("e", 0, 0, 10, 10);
    const NodeId bb = b.node("b", 0, 0, 10, 10);
    b.edge("ab", a, bb);
    b.edge("bc", bb, c);
    // Added last, yet d is visited before b, because incoming edges are followed before outgoing
    // ones whatever their age. All nodes share one place, so only edges can group them.
    b.edge("da", d, a);
    // a's neighbours: d (incoming) before b (outgoing); b's: a, then c.
    EXPECT_EQ(split(b.g, b.root()), (std::vector<std::vector<NodeId>>{{a, d, bb, c}, {e}}));
}

TEST(RidivImport, LongChainSplitsWithoutRecursion) {
    RuvBuilder b;
    constexpr int N = 100000;
    std::vector<NodeId> nodes;
    nodes.reserve(N);
    // One chain makes the search as deep as there are nodes, which would take a call frame per
    // node if it recursed. The repeated identifiers do no harm, since split works on NodeIds.
    for (int i = 0; i < N; ++i) nodes.push_back(b.node("n", i * 20.0, 0, 10, 10));
    for (int i = 0; i + 1 < N; ++i) b.edge("e", nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(i) + 1]);
    const auto components = split(b.g, b.root());
    ASSERT_EQ(components.size(), 1U);
    // From the first node each step has one unvisited neighbour, so preorder equals creation
    // order.
    EXPECT_EQ(components[0], nodes);
}

}  // namespace
