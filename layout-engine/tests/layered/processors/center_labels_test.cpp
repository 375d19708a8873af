// Centre edge labels: label dummies spliced into their edges before layering and taken out again,
// with the labels placed beside the routed edge, after routing.
#include <gtest/gtest.h>

#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/label_dummy_inserter.hpp"
#include "alg_layered/processors/label_dummy_remover.hpp"
#include "alg_layered/processors/label_side_selector.hpp"
#include "core/adapters/label_side.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using copt::Direction;
using copt::EdgeLabelPlacement;
using morvik::core::adapters::LabelSide;
using Labels = std::vector<LLabelId>;

// ASSERT_TRUE needs a function returning void, and a failure leaves just this helper: the calling
// test runs on, so callers still check the node count or use `at` before they rely on a dummy.
void insert(LGraphBuilder& b) { ASSERT_TRUE(pr::label_dummy_inserter::process(b.store, b.graph)); }

// Returns the id so that a test can later find the label in the list of whichever edge or dummy
// took it over. Labels made directly with `edge_label` carry no placement, and the inserter treats
// those as centre labels.
LLabelId placed_label(LGraphBuilder& b, LEdgeId e, KVector size, EdgeLabelPlacement placement) {
    const LLabelId l = b.edge_label(e, "l", size);
    b.store.label(l).properties.set(copt::EDGE_LABELS_PLACEMENT, placement);
    return l;
}

// One row of the sizing table: the inputs set on the graph and its single edge, then the size
// expected of the dummy and the y expected of its ports.
struct SizeCase {
    Direction direction;
    // `label_label` is the gap between two stacked or neighbouring labels. The gap between edge
    // and label is left at its default, 2, which is part of the expected sizes.
    double thickness, label_label;
    std::vector<KVector> labels;
    KVector dummy_size;
    double port_y;
};

TEST(LabelDummyInserter, SizesTheDummyFromItsLabels) {
    // Labels stack for RIGHT: the two-label row is 10 + 12, plus a gap of 5, plus edge spacing 2,
    // plus the thickness counted twice, giving 31, and the widest label gives 30. For UP they
    // stand side by side: 30 + 5 + 20 = 55 wide, and 12 + 2 + 1 = 15 high, with the thickness
    // counted once.
    const std::vector<SizeCase> cases = {
        {Direction::RIGHT, 1.0, 0.0, {{30, 10}}, {30, 14}, 0.0},
        {Direction::DOWN, 1.0, 0.0, {{30, 10}}, {30, 13}, 0.0},
        {Direction::RIGHT, 1.0, 5.0, {{30, 10}, {20, 12}}, {30, 31}, 0.0},
        {Direction::UP, 1.0, 5.0, {{30, 10}, {20, 12}}, {55, 15}, 0.0},
        {Direction::RIGHT, -3.0, 0.0, {{30, 10}}, {30, 12}, 0.0},
        {Direction::RIGHT, 5.0, 0.0, {{30, 10}}, {30, 22}, 2.0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "thickness " << c.thickness << " labels " << c.labels.size());
        LGraphBuilder b;
        // The options must be on the graph before `insert`, because the dummy's size is fixed
        // while it is being created.
        b.store.graph(b.graph).properties.set(lo::DIRECTION, c.direction);
        b.store.graph(b.graph).properties.set(copt::SPACING_LABEL_LABEL, c.label_label);
        const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
        const LEdgeId e = b.connect(a, z);
        b.store.edge(e).properties.set(copt::EDGE_THICKNESS, c.thickness);
        for (KVector size : c.labels) b.edge_label(e, "c", size);
        insert(b);
        // Both end nodes come first and the dummy is appended after them, so it sits at index 2.
        // The fatal check guards that access.
        ASSERT_EQ(b.store.graph(b.graph).layerless_nodes.size(), 3u);
        const LNodeId dummy = b.store.graph(b.graph).layerless_nodes[2];
        EXPECT_EQ(b.store.node(dummy).size, c.dummy_size);
        // The ports lie at half the thickness, rounded down: thickness 5 gives 2, thickness 1
        // gives 0.
        for (LPortId p : b.store.node(dummy).ports) EXPECT_EQ(b.store.port(p).position.y, c.port_y);
        // A negative thickness counts as zero, so the dummy is 10 + 2 = 12 high. The corrected
        // value is also written back to the edge, where later steps read it.
        if (c.thickness < 0) {
            EXPECT_EQ(b.store.edge(e).properties.get(copt::EDGE_THICKNESS), 0.0);
        }
    }
}

// One edge carries all three kinds of label. After the split the original edge runs from the
// source to the dummy and keeps the tail label, the dummy holds the centre label, and a new edge
// takes the head label on to the old target.
TEST(LabelDummyInserter, SplitsHeadTailAndCenterLabels) {
    LGraphBuilder b;
    const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
    const LEdgeId e = b.connect(a, z);
    // Both ends are copied before the split, since the inserter redirects the edge's target to the
    // dummy.
    const LPortId source = *b.store.edge(e).source, target = *b.store.edge(e).target;
    const LLabelId head = placed_label(b, e, {5, 5}, EdgeLabelPlacement::HEAD);
    const LLabelId center = b.edge_label(e, "no placement", {10, 10});
    const LLabelId tail = placed_label(b, e, {5, 5}, EdgeLabelPlacement::TAIL);
    insert(b);
    const LNodeId dummy = b.store.graph(b.graph).layerless_nodes.at(2);
    const auto& d = b.store.node(dummy);
    EXPECT_EQ(d.node_type, NodeType::LABEL);
    // The origin names the original edge. The remover depends on it to find the edge that gets the
    // labels back, and fails without it.
    EXPECT_EQ(d.properties.get(ip::ORIGIN), ip::Origin::ledge(e));
    EXPECT_EQ(d.properties.try_get(ip::REPRESENTED_LABELS), Labels{center});
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_SOURCE), source);
    EXPECT_EQ(d.properties.get(ip::LONG_EDGE_TARGET), target);
    // Fixed positions keep the ports at the height computed from the edge's thickness.
    EXPECT_EQ(d.properties.get(copt::PORT_CONSTRAINTS), copt::PortConstraints::FIXED_POS);
    EXPECT_EQ(b.store.edge(e).labels, Labels{tail});
    EXPECT_EQ(b.store.edge_target_node(e), dummy);
    // Port 0 of a label dummy takes the incoming edge and port 1 the outgoing one; the side
    // selector tests index the ports in the same way.
    const LEdgeId out = b.store.port(d.ports.at(1)).outgoing_edges.at(0);
    EXPECT_EQ(b.store.edge(out).labels, Labels{head});
    EXPECT_EQ(b.store.edge(out).target, target);
}

// Three edges that must not be split: a self loop, even with a centre label, an edge with just a
// tail label, and an edge without labels. The node count staying at 2 covers them together.
TEST(LabelDummyInserter, LeavesSelfLoopsAndEndLabelsAlone) {
    LGraphBuilder b;
    const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
    const LEdgeId loop = b.connect(a, a);
    const LLabelId kept = b.edge_label(loop, "c", {10, 10});
    placed_label(b, b.connect(a, z), {5, 5}, EdgeLabelPlacement::TAIL);
    b.connect(a, z);
    insert(b);
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes.size(), 2u);
    EXPECT_EQ(b.store.edge(loop).labels, Labels{kept});
}

// The labels are attached in the opposite order to the edges, so creating dummies in label order
// would swap the two origins and fail the test.
TEST(LabelDummyInserter, DummiesFollowPortAndEdgeOrder) {
    LGraphBuilder b;
    const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
    const LEdgeId first = b.connect(a, z);
    const LEdgeId second = b.connect(a, z);
    b.edge_label(second, "2", {10, 10});
    b.edge_label(first, "1", {10, 10});
    insert(b);
    const auto& nodes = b.store.graph(b.graph).layerless_nodes;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(b.store.node(nodes[2]).properties.get(ip::ORIGIN), ip::Origin::ledge(first));
    EXPECT_EQ(b.store.node(nodes[3]).properties.get(ip::ORIGIN), ip::Origin::ledge(second));
}

// A dummy counts as inline when no label it represents says otherwise. One label without the
// inline flag is enough to make the answer false, and nodes of other types are not inline at all.
TEST(LabelDummyInserter, InlineTest) {
    LGraphBuilder b;
    const LNodeId normal = b.node();
    const LNodeId long_edge = b.node({}, NodeType::LONG_EDGE);
    // This dummy has no represented labels set; with nothing to contradict it, the answer is true.
    const LNodeId empty = b.node({}, NodeType::LABEL);
    const LNodeId dummy = b.node({}, NodeType::LABEL);
    const LLabelId l1 = b.store.create_label("a"), l2 = b.store.create_label("b");
    b.store.label(l1).properties.set(copt::EDGE_LABELS_INLINE, true);
    b.store.node(dummy).properties.set(ip::REPRESENTED_LABELS, Labels{l1});
    using pr::label_dummy_inserter::is_inline_edge_label;
    EXPECT_FALSE(is_inline_edge_label(b.store, normal));
    EXPECT_FALSE(is_inline_edge_label(b.store, long_edge));
    EXPECT_TRUE(is_inline_edge_label(b.store, empty));
    EXPECT_TRUE(is_inline_edge_label(b.store, dummy));
    // `l2` has no inline flag, so adding it next to the inline `l1` turns the result around.
    b.store.node(dummy).properties.set(ip::REPRESENTED_LABELS, Labels{l1, l2});
    EXPECT_FALSE(is_inline_edge_label(b.store, dummy));
}

// One label dummy between two nodes of three layers, holding labels 30 x 10 and 20 x 12, with the
// spacings of the examples (edge label 2, label label 5, thickness 1).
struct RemoverFixture {
    LGraphBuilder b;
    LEdgeId e{};
    LNodeId dummy{};
    LLabelId l1{}, l2{};

    // Runs the real inserter, so that the ports, the split edge and the origin are as the remover
    // expects, then fills in by hand what layering, node placement and side selection would have
    // set. It uses EXPECT because gtest's fatal ASSERT macros cannot be used in a constructor.
    RemoverFixture(Direction direction, LabelSide side, KVector position, KVector size) {
        b.store.graph(b.graph).properties.set(lo::DIRECTION, direction);
        b.store.graph(b.graph).properties.set(copt::SPACING_LABEL_LABEL, 5.0);
        const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
        e = b.connect(a, z);
        l1 = b.edge_label(e, "1", {30, 10});
        l2 = b.edge_label(e, "2", {20, 12});
        EXPECT_TRUE(pr::label_dummy_inserter::process(b.store, b.graph));
        auto& layerless = b.store.graph(b.graph).layerless_nodes;
        EXPECT_EQ(layerless.size(), 3u);
        // The dummy's id has to be read before the list is cleared.
        dummy = layerless.at(2);
        layerless.clear();
        // Each node gets a new layer of its own, in edge order: the source in layer 0, the dummy
        // in layer 1 and the target in layer 2. The tests index the layers on this basis.
        for (LNodeId n : {a, dummy, z}) b.store.node_set_layer(n, b.layer());
        b.store.node(dummy).position = position;
        // Overwrites the size the inserter computed, so that a case can state its geometry
        // directly, such as the lower inline dummy.
        b.store.node(dummy).size = size;
        b.store.node(dummy).properties.set(ip::LABEL_SIDE, side);
    }
    void remove() { ASSERT_TRUE(pr::label_dummy_remover::process(b.store, b.graph)); }
    KVector at(LLabelId l) const { return b.store.label(l).position; }
};

// `position` and `size` describe the dummy before removal; `first` and `second` are the expected
// top left corners of labels 1 and 2.
struct PlaceCase {
    Direction direction;
    LabelSide side;
    KVector position, size;
    bool inline_labels;
    KVector first, second;
};

TEST(LabelDummyRemover, PlacesTheLabelsBesideTheEdge) {
    // For RIGHT the narrower label is centred: 100 + (30 - 20) / 2 = 105, and 40 + 10 + 5 = 55.
    // BELOW starts 1 + 2 = 3 lower. For DOWN the second label starts at 10 + 30 + 5 = 45; ABOVE
    // aligns the bottoms, so the lower label moves down by 2, while INLINE centres it, moving it
    // by 1. UP places the labels in reverse order, so label 1 starts at 10 + 20 + 5 = 35.
    const std::vector<PlaceCase> cases = {
        {Direction::RIGHT, LabelSide::ABOVE, {100, 40}, {30, 31}, false, {100, 40}, {105, 55}},
        {Direction::RIGHT, LabelSide::BELOW, {100, 40}, {30, 31}, false, {100, 43}, {105, 58}},
        {Direction::DOWN, LabelSide::BELOW, {10, 20}, {55, 15}, false, {10, 23}, {45, 23}},
        {Direction::DOWN, LabelSide::ABOVE, {10, 20}, {55, 15}, false, {10, 22}, {45, 20}},
        {Direction::DOWN, LabelSide::INLINE, {10, 20}, {55, 12}, true, {10, 21}, {45, 20}},
        {Direction::UP, LabelSide::BELOW, {10, 20}, {55, 15}, false, {35, 23}, {10, 23}},
    };
    for (const PlaceCase& c : cases) {
        // The index comes from the element's address, so the loop has to iterate by reference; a
        // copy would give a meaningless difference.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        RemoverFixture f(c.direction, c.side, c.position, c.size);
        for (LLabelId l : {f.l1, f.l2}) f.b.store.label(l).properties.set(copt::EDGE_LABELS_INLINE, c.inline_labels);
        f.remove();
        EXPECT_EQ(f.at(f.l1), c.first);
        EXPECT_EQ(f.at(f.l2), c.second);
        // The labels return to the original edge in their original order, also for UP, where they
        // are placed in reverse.
        EXPECT_EQ(f.b.store.edge(f.e).labels, (Labels{f.l1, f.l2}));
        // The dummy leaves its layer, but the emptied layer stays in the graph, so the target is
        // still found in layer 2.
        EXPECT_TRUE(f.b.store.layer(f.b.store.graph(f.b.graph).layers[1]).nodes.empty());
        EXPECT_FALSE(f.b.store.node(f.dummy).layer);
        // The two halves are joined again: the original edge ends at the real target.
        EXPECT_EQ(f.b.store.edge_target_node(f.e), f.b.store.layer(f.b.store.graph(f.b.graph).layers[2]).nodes[0]);
    }
}

// After routing, the boxes of comments come back at the end of their node's layer without a layer of
// their own; taking the label dummies out leaves them there.
TEST(LabelDummyRemover, CommentBoxesBackInTheLayerStay) {
    RemoverFixture f(Direction::RIGHT, LabelSide::ABOVE, {100, 40}, {30, 31});
    const auto layer = f.b.store.graph(f.b.graph).layers[1];
    // The box is pushed into the layer's node list while its own `layer` stays unset, so the list
    // and the node disagree on purpose. The remover has to take out the dummy alone and leave the
    // box.
    const LNodeId box = f.b.store.create_node(f.b.graph);
    const LPortId connection = f.b.port(f.b.node());
    f.b.store.node(box).properties.set(ip::COMMENT_CONN_PORT, connection);
    f.b.store.layer(layer).nodes.push_back(box);
    f.remove();
    EXPECT_EQ(f.b.store.layer(layer).nodes, std::vector<LNodeId>{box});
    EXPECT_FALSE(f.b.store.node(f.dummy).layer);
}

// With polyline routing the edge may change direction at the dummy, so the point has to survive as
// a bend. Orthogonal routing gets no extra bend from the removal.
TEST(LabelDummyRemover, PolylineKeepsTheDummyAsABendPoint) {
    for (const auto routing : {copt::EdgeRouting::POLYLINE, copt::EdgeRouting::ORTHOGONAL}) {
        RemoverFixture f(Direction::RIGHT, LabelSide::ABOVE, {100, 40}, {30, 31});
        f.b.store.graph(f.b.graph).properties.set(lo::EDGE_ROUTING, routing);
        f.remove();
        const auto& bends = f.b.store.edge(f.e).bend_points;
        if (routing == copt::EdgeRouting::POLYLINE) {
            ASSERT_EQ(bends.size(), 1u);
            // The port height for thickness 1 is 0, so the expected bend coincides with the
            // dummy's top left corner.
            EXPECT_EQ(bends[0], (KVector{100, 40}));
        } else {
            EXPECT_TRUE(bends.empty());
        }
    }
}

// Covers both ways of lacking an edge: no origin at all, and an origin that is a node. The remover
// reports an error that names what it found instead.
TEST(LabelDummyRemover, ADummyOfNoEdgeFails) {
    for (const bool with_origin : {false, true}) {
        RemoverFixture f(Direction::RIGHT, LabelSide::ABOVE, {100, 40}, {30, 31});
        if (with_origin) {
            f.b.store.node(f.dummy).properties.set(ip::ORIGIN, ip::Origin::lnode(f.dummy));
        } else {
            f.b.store.node(f.dummy).properties.unset(ip::ORIGIN);
        }
        const auto result = pr::label_dummy_remover::process(f.b.store, f.b.graph);
        // Fatal, because the error text below can be read only from a failed result.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "label dummy without LEdge origin: " +
                                      (with_origin ? ip::debug_text(ip::Origin::lnode(f.dummy)) : std::string("none")));
    }
}

// A label dummy of the given height for an edge of thickness 1, standing alone in a new layer of `b`.
LNodeId layered_label_dummy(LGraphBuilder& b, morvik::alg_layered::graph::LayerId layer, double height) {
    // The two end nodes are not put into a layer, so they do not count as neighbours of the dummy
    // when sides are chosen.
    const LNodeId a = b.node({30, 30}), z = b.node({30, 30});
    const LEdgeId e = b.connect(a, z);
    b.edge_label(e, "c", {30, 10});
    EXPECT_TRUE(pr::label_dummy_inserter::process(b.store, b.graph));
    const LNodeId dummy = b.store.graph(b.graph).layerless_nodes.back();
    // Clearing the list lets the helper be called repeatedly on one builder, with the next run of
    // the inserter starting from its own two nodes.
    b.store.graph(b.graph).layerless_nodes.clear();
    // The dummy joins the end of the layer, so the order of calls, mixed with `node_in`, sets the
    // order from top to bottom.
    b.store.node_set_layer(dummy, layer);
    // Replaces the inserter's height, so that expected port positions follow from the argument and
    // not from the default direction.
    b.store.node(dummy).size.y = height;
    return dummy;
}

void select_sides(LGraphBuilder& b, lo::EdgeLabelSideSelection selection) {
    b.store.graph(b.graph).properties.set(lo::EDGE_LABELS_SIDE_SELECTION, selection);
    ASSERT_TRUE(pr::label_side_selector::process(b.store, b.graph));
}

LabelSide side_of(const LGraphBuilder& b, LNodeId n) { return b.store.node(n).properties.get(ip::LABEL_SIDE); }

TEST(LabelSideSelector, AlwaysUpMovesThePortsToTheBottom) {
    LGraphBuilder b;
    const LNodeId dummy = layered_label_dummy(b, b.layer(), 14.0);
    const LEdgeId out = b.store.port(b.store.node(dummy).ports[1]).outgoing_edges[0];
    // Added after the split, so it stays on the outgoing edge and is not represented by the dummy.
    // The selector has to give such labels a side of their own.
    const LLabelId label = b.edge_label(out, "t", {5, 5});
    select_sides(b, lo::EdgeLabelSideSelection::ALWAYS_UP);
    EXPECT_EQ(side_of(b, dummy), LabelSide::ABOVE);
    EXPECT_EQ(b.store.label(label).properties.get(ip::LABEL_SIDE), LabelSide::ABOVE);
    // With labels above, the edge runs along the bottom: height 14 less 1 for the thickness gives
    // 13.
    for (LPortId p : b.store.node(dummy).ports) EXPECT_EQ(b.store.port(p).position.y, 13.0);
}

// Inline labels override the selection rule, whichever of the three it is. The edge runs through
// the label, so the room kept for it beside the label is dropped: 14 - 2 - 1 = 11, and the ports
// move to the middle, 5.5.
TEST(LabelSideSelector, InlineDummiesShrinkUnderEveryRule) {
    for (const auto selection : {lo::EdgeLabelSideSelection::ALWAYS_DOWN, lo::EdgeLabelSideSelection::DIRECTION_UP,
                                 lo::EdgeLabelSideSelection::SMART_DOWN}) {
        LGraphBuilder b;
        const LNodeId dummy = layered_label_dummy(b, b.layer(), 14.0);
        const auto represented = b.store.node(dummy).properties.try_get(ip::REPRESENTED_LABELS);
        for (LLabelId l : represented.value()) {
            b.store.label(l).properties.set(copt::EDGE_LABELS_INLINE, true);
        }
        select_sides(b, selection);
        EXPECT_EQ(side_of(b, dummy), LabelSide::INLINE);
        EXPECT_EQ(b.store.node(dummy).size.y, 11.0);
        for (LPortId p : b.store.node(dummy).ports) EXPECT_EQ(b.store.port(p).position.y, 5.5);
    }
}

// The variable counts reversed halves: none, the outgoing one, or both. The dummy changes side
// when both are reversed, while the label on the outgoing edge follows that edge alone, so the two
// differ when the count is 1.
TEST(LabelSideSelector, DirectionDownFollowsReversedEdges) {
    for (const int reversed : {0, 1, 2}) {
        LGraphBuilder b;
        const LNodeId dummy = layered_label_dummy(b, b.layer(), 14.0);
        const LEdgeId in = b.store.port(b.store.node(dummy).ports[0]).incoming_edges[0];
        const LEdgeId out = b.store.port(b.store.node(dummy).ports[1]).outgoing_edges[0];
        const LLabelId label = b.edge_label(out, "t", {5, 5});
        if (reversed >= 1) b.store.edge(out).properties.set(ip::REVERSED, true);
        if (reversed == 2) b.store.edge(in).properties.set(ip::REVERSED, true);
        select_sides(b, lo::EdgeLabelSideSelection::DIRECTION_DOWN);
        EXPECT_EQ(side_of(b, dummy), reversed == 2 ? LabelSide::ABOVE : LabelSide::BELOW);
        EXPECT_EQ(b.store.label(label).properties.get(ip::LABEL_SIDE),
                  reversed >= 1 ? LabelSide::ABOVE : LabelSide::BELOW);
    }
}

TEST(LabelSideSelector, SmartPutsLoneBorderDummiesOutwardsAndPairsApart) {
    struct Case {
        std::vector<bool> is_dummy;  // top to bottom: label dummy or normal node
        std::vector<LabelSide> sides;  // of the dummies, top to bottom
    };
    // A lone dummy at the top or bottom of a layer turns away from the other nodes, and exactly
    // two neighbouring dummies turn away from each other. A layer with one dummy and nothing else,
    // and a run of three unrelated dummies, fall back to the rule's default, here BELOW.
    const std::vector<Case> cases = {
        {{true, false}, {LabelSide::ABOVE}},
        {{false, true}, {LabelSide::BELOW}},
        {{true}, {LabelSide::BELOW}},
        {{false, true, true, false}, {LabelSide::ABOVE, LabelSide::BELOW}},
        {{false, true, true, true, false}, {LabelSide::BELOW, LabelSide::BELOW, LabelSide::BELOW}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        LGraphBuilder b;
        const auto layer = b.layer();
        std::vector<LNodeId> dummies;
        for (bool d : c.is_dummy) {
            if (d) {
                dummies.push_back(layered_label_dummy(b, layer, 14.0));
            } else {
                b.node_in(layer, {30, 30});
            }
        }
        select_sides(b, lo::EdgeLabelSideSelection::SMART_DOWN);
        for (std::size_t i = 0; i < dummies.size(); ++i) EXPECT_EQ(side_of(b, dummies[i]), c.sides[i]);
    }
}

// Three neighbouring dummies would normally all take the default. Here the last two share their
// long edge ends, so they are handled as a pair and put apart, while the first keeps BELOW.
TEST(LabelSideSelector, SmartSeparatesParallelLongEdges) {
    LGraphBuilder b;
    const auto layer = b.layer();
    b.node_in(layer, {30, 30});
    const LNodeId first = layered_label_dummy(b, layer, 14.0);
    const LNodeId second = layered_label_dummy(b, layer, 14.0);
    const LNodeId third = layered_label_dummy(b, layer, 14.0);
    b.node_in(layer, {30, 30});
    // Copying both ends makes the third dummy look parallel to the second; the edges themselves
    // remain separate.
    for (const auto& key : {ip::LONG_EDGE_SOURCE, ip::LONG_EDGE_TARGET}) {
        b.store.node(third).properties.set(key, b.store.node(second).properties.get(key));
    }
    select_sides(b, lo::EdgeLabelSideSelection::SMART_DOWN);
    EXPECT_EQ(side_of(b, first), LabelSide::BELOW);
    EXPECT_EQ(side_of(b, second), LabelSide::ABOVE);
    EXPECT_EQ(side_of(b, third), LabelSide::BELOW);
}

TEST(LabelSideSelector, SmartEndLabelsOfTwoPortsPointApart) {
    // Ports on one side: labelled ones, then one whose edge has no end label (a group of its own,
    // empty) or one without edges (no group).
    enum class Extra { NONE, UNLABELLED_EDGE, NO_EDGE };
    struct Case {
        std::size_t labelled;
        Extra extra;
        bool apart;
    };
    // Exactly two groups of end labels point apart. A third group, even an empty one, brings back
    // the default ABOVE of SMART_UP, whereas a port without edges does not raise the count.
    for (const Case c : {Case{2, Extra::NONE, true}, Case{3, Extra::NONE, false}, Case{2, Extra::UNLABELLED_EDGE, false},
                         Case{2, Extra::NO_EDGE, true}}) {
        for (const PortSide side : {PortSide::EAST, PortSide::WEST}) {
            SCOPED_TRACE(testing::Message() << c.labelled << " labelled, extra " << static_cast<int>(c.extra));
            LGraphBuilder b;
            const LNodeId n = b.node_in(b.layer(), {30, 30});
            const LNodeId other = b.node_in(b.layer(), {30, 30});
            std::vector<LLabelId> labels;
            for (std::size_t i = 0; i < c.labelled; ++i) {
                const LPortId p = b.port(n, side);
                const LEdgeId e = b.edge(p, b.port(other, PortSide::WEST));
                // TAIL puts the label at the source end, so it belongs to the port on `n`, the
                // node under test.
                labels.push_back(placed_label(b, e, {5, 5}, EdgeLabelPlacement::TAIL));
            }
            if (c.extra != Extra::NONE) {
                const LPortId p = b.port(n, side);
                if (c.extra == Extra::UNLABELLED_EDGE) b.edge(p, b.port(other, PortSide::WEST));
            }
            select_sides(b, lo::EdgeLabelSideSelection::SMART_UP);
            const auto got = [&](std::size_t i) { return b.store.label(labels[i]).properties.get(ip::LABEL_SIDE); };
            if (!c.apart) {
                for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(got(i), LabelSide::ABOVE);
            } else {
                // The expectation is mirrored on the west side: the first port's label goes above
                // in the east but below in the west, so the outcome depends on the port's side as
                // well as its place in the list.
                EXPECT_EQ(got(0), side == PortSide::EAST ? LabelSide::ABOVE : LabelSide::BELOW);
                EXPECT_EQ(got(1), side == PortSide::EAST ? LabelSide::BELOW : LabelSide::ABOVE);
            }
        }
    }
}

}  // namespace
