// The compaction graph of a routed layered graph and the write-back of a compacted one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/compaction/lgraph_to_cgraph_transformer.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered::compaction;
using lgraph_builder::LGraphBuilder;
using morvik::alg_layered::graph::LEdgeId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::alg_layered::graph::NodeType;
using morvik::alg_layered::p5edges::SplineSegmentStore;
using morvik::alg_layered::p5edges::splines::SplineSegment;
using morvik::core::options_gen::PortSide;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::RuvRectangle;
namespace ac = morvik::alg_common::compaction;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;

// Builds small layered graphs by hand, runs the transformer on them and compares the compaction
// graph and the transformer's tables with values worked out on paper. The write-back tests go
// further: they transform, record the hitboxes, move some of them in place of a real compactor,
// then call apply_layout on the same transformer and read the layered store. That order matters,
// because the transformer's tables tie CNode indices to nodes, bend points and spline segments.
// TwoNodes and SplineRoute supply the shared graphs. Expected direction flags are written in the
// order left, right, up, down.
DirectionFlags flags(bool left, bool right, bool up, bool down) {
    DirectionFlags f;
    f.set(Direction::LEFT, left);
    f.set(Direction::RIGHT, right);
    f.set(Direction::UP, up);
    f.set(Direction::DOWN, down);
    return f;
}

// Two layers with one node each, A at (0, 0) 10 x 10 and B at (40, 50) 10 x 20.
struct TwoNodes {
    // The builder owns the store and the graph. The ids below are handles into it, so a test can
    // change the store after construction and before it calls transform.
    LGraphBuilder b;
    LNodeId a;
    LNodeId bn;
    TwoNodes() {
        const auto l0 = b.layer();
        const auto l1 = b.layer();
        a = b.node_in(l0, {10.0, 10.0});
        bn = b.node_in(l1, {10.0, 20.0});
        b.store.node(bn).position = {40.0, 50.0};
    }
    // Makes a new port on A and on B for every call, so two calls would give edges that share no
    // port. The bends replace the whole route and are absolute coordinates, as the expected
    // hitboxes show.
    LEdgeId edge(PortSide from, PortSide to, std::vector<KVector> bends) {
        const LEdgeId e = b.edge(b.port(a, from), b.port(bn, to));
        b.store.edge(e).bend_points = std::move(bends);
        return e;
    }
    // A failed transform is reported by the EXPECT but does not end the test. The empty graph
    // returned in its place makes the size checks of the caller fail instead of reading a missing
    // value.
    ac::CGraph transform(LGraphToCGraphTransformer& t) {
        auto g = t.transform(b.store, b.graph);
        EXPECT_TRUE(g.has_value());
        return g.value_or(ac::CGraph{});
    }
};

// The compactor's record of every hitbox, as taken when it is created.
void record_pre_compaction(ac::CGraph& g) {
    // Has to run after transform and before a test moves a hitbox, so that the old place is still
    // known at write-back. The tests then expect bend points, labels and junction points to move
    // by the new x less the recorded one.
    for (ac::CNode& n : g.cnodes) n.hitbox_pre_compaction = n.hitbox;
}

TEST(CompactionTransformer, NodesWithoutEdgesAllowEveryDirection) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const auto l1 = b.layer();
    // The first node created goes into the second layer, so creation order and layer order differ.
    // CNode 0 must therefore be n1, which a transformer walking the nodes by id would get wrong.
    const LNodeId n0 = b.node_in(l1, {5.0, 6.0});
    const LNodeId n1 = b.node_in(l0, {7.0, 8.0});
    b.store.node(n1).position = {1.0, 2.0};
    b.store.node(n1).margin = {3.0, 4.0, 5.0, 6.0};  // top, bottom, left, right
    // Both layers start with the same wrong id, so finding 0 and 1 afterwards proves that
    // transform numbers them itself.
    b.store.layer(l0).id = 9;
    b.store.layer(l1).id = 9;
    LGraphToCGraphTransformer t;
    auto g = t.transform(b.store, b.graph);
    ASSERT_TRUE(g.has_value());
    // The list is compared in order, with UNDEFINED first. As soon as an edge is present the list
    // has three entries, as the next test checks.
    EXPECT_EQ(g->supported_directions, (std::vector<Direction>{Direction::UNDEFINED, Direction::LEFT,
                                                               Direction::RIGHT, Direction::UP, Direction::DOWN}));
    EXPECT_TRUE(t.vertical_segments.empty());
    EXPECT_EQ(b.store.layer(l0).id, 0);
    EXPECT_EQ(b.store.layer(l1).id, 1);
    // Node CNodes in layer order, each the main node and first member of a group of its own.
    ASSERT_EQ(g->cnodes.size(), 2u);
    ASSERT_EQ(g->cgroups.size(), 2u);
    EXPECT_EQ(g->cnodes[0].origin.value, morvik::graph::to_index(n1));
    EXPECT_EQ(g->cnodes[1].origin.value, morvik::graph::to_index(n0));
    // The hitbox is the node grown by its margins: x = 1 - 5, y = 2 - 3, width = 7 + 5 + 6, height
    // = 8 + 3 + 4.
    EXPECT_EQ(g->cnodes[0].hitbox, (RuvRectangle{-4.0, -1.0, 18.0, 15.0}));
    EXPECT_FALSE(g->cnodes[0].name.has_value());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(g->cgroups[i].main_node, i);
        EXPECT_EQ(g->cgroups[i].cnodes, (std::vector<std::size_t>{i}));
        EXPECT_EQ(g->cnodes[i].cgroup, i);
        EXPECT_EQ(g->cnodes[i].start_pos, -INFINITY);
    }
    // The table is indexed by node and gives the CNode, the reverse of the origin checked above.
    // Both directions must agree, or a compacted hitbox would be written to the wrong node.
    EXPECT_EQ(t.node_cnodes[morvik::graph::to_index(n1)], 0u);
    EXPECT_EQ(t.node_cnodes[morvik::graph::to_index(n0)], 1u);
}

TEST(CompactionTransformer, EastEdgeGivesOneSegmentPerVerticalStretch) {
    TwoNodes g;
    // The route goes down at x = 10 from y = 5 to 40, across to x = 30, and down again to y = 60.
    // The horizontal stretch yields no segment, which leaves two.
    const LEdgeId e = g.edge(PortSide::EAST, PortSide::WEST, {{10, 5}, {10, 40}, {30, 40}, {30, 60}});
    LGraphToCGraphTransformer t;
    const ac::CGraph cg = g.transform(t);
    EXPECT_EQ(cg.supported_directions.size(), 3u);
    ASSERT_EQ(t.vertical_segments.size(), 2u);
    const VerticalSegment& first = t.vertical_segments[0];
    const VerticalSegment& last = t.vertical_segments[1];
    EXPECT_EQ(first.hitbox, (RuvRectangle{10.0, 5.0, 0.0, 35.0}));
    EXPECT_EQ(last.hitbox, (RuvRectangle{30.0, 40.0, 0.0, 20.0}));
    // A segment refers to its bend points by edge and index and does not rely on their
    // coordinates. The write-back uses these references to find the points to move, so the bend
    // list must keep its length and order in between.
    EXPECT_EQ(first.bends, (std::vector<BendRef>{{e, 0}, {e, 1}}));
    EXPECT_EQ(last.bends, (std::vector<BendRef>{{e, 2}, {e, 3}}));
    EXPECT_EQ(first.represented_edges, (std::vector<LEdgeId>{e}));
    // y = 40 against the source (0..10) and, the second-to-last bend, against the target (50..70).
    EXPECT_EQ(first.node_sides, flags(false, false, true, false));
    // The flag tells where the node lies as seen from the segment. The bend at y = 40 is above B's
    // top at 50, so B lies below and down is set; A ends at 10, above that bend, which gives the
    // first segment up.
    EXPECT_EQ(last.node_sides, flags(false, false, false, true));
    // Segment CNodes follow the node CNodes, named "vs", in groups of their own made by the compactor.
    ASSERT_EQ(cg.cnodes.size(), 4u);
    EXPECT_EQ(cg.cnodes[2].name, "vs");
    EXPECT_EQ(cg.cnodes[2].origin.tag, ac::CNodeOrigin::VERTICAL_SEGMENT);
    EXPECT_EQ(cg.cnodes[2].origin.value, 0u);
    EXPECT_FALSE(cg.cnodes[2].cgroup.has_value());
    // Indexed by vertical segment, with the CNode index as value. The two nodes take 0 and 1, so
    // the segments start at 2.
    EXPECT_EQ(t.segment_cnodes, (std::vector<std::optional<std::uint32_t>>{2u, 3u}));
    // One source port and one target port: no lock; A has one more outgoing edge, B one incoming.
    EXPECT_EQ(t.locks, (std::vector<DirectionFlags>{flags(true, false, false, false), flags(false, true, false, false),
                                                   flags(false, false, false, false),
                                                   flags(false, false, false, false)}));
}

// An edge that leaves or enters a node on its north or south side has a vertical piece between the
// node's border and the nearest bend. That piece must keep its place relative to the node, so it
// goes into the node's group and not into one of its own.
TEST(CompactionTransformer, SidePiecesJoinTheirNodesGroup) {
    struct Case {
        PortSide from;
        PortSide to;
        std::vector<KVector> bends;
        RuvRectangle hitbox;  // of the one segment made
        // The expected up flag; down is expected to be its opposite, since the node lies either
        // above or below the piece.
        bool up;
        bool at_source;
    };
    // The heights run from the node's border to the bend. A spans y 0 to 10, so the south bend at
    // 30 gives 20 and the north bend at -30 gives 30. B spans 50 to 70, so a bend at 20 gives 30
    // above it and one at 90 gives 20 below it.
    const Case cases[] = {
        {PortSide::SOUTH, PortSide::WEST, {{5, 30}}, {5, 10, 0, 20}, true, true},
        {PortSide::NORTH, PortSide::WEST, {{5, -30}}, {5, -30, 0, 30}, false, true},
        {PortSide::EAST, PortSide::NORTH, {{45, 20}}, {45, 20, 0, 30}, false, false},
        {PortSide::EAST, PortSide::SOUTH, {{45, 90}}, {45, 70, 0, 20}, true, false},
    };
    for (const Case& c : cases) {
        TwoNodes g;
        const LEdgeId e = g.edge(c.from, c.to, c.bends);
        LGraphToCGraphTransformer t;
        const ac::CGraph cg = g.transform(t);
        ASSERT_EQ(t.vertical_segments.size(), 1u);
        const VerticalSegment& s = t.vertical_segments[0];
        EXPECT_EQ(s.hitbox, c.hitbox);
        EXPECT_EQ(s.node_sides, flags(false, false, c.up, !c.up));
        EXPECT_EQ(s.port, c.at_source ? g.b.store.edge(e).source : g.b.store.edge(e).target);
        EXPECT_EQ(s.bends, (std::vector<BendRef>{{e, 0}}));
        // The same number serves as CNode index and as group index, because the nodes come first
        // in layer order and each gets a group of its own: 0 is A, 1 is B.
        const std::size_t owner = c.at_source ? 0 : 1;
        EXPECT_EQ(s.group_parents, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(owner)}));
        EXPECT_EQ(cg.cnodes[2].cgroup, owner);
        EXPECT_EQ(cg.cgroups[owner].cnodes, (std::vector<std::size_t>{owner, 2}));
    }
}

TEST(CompactionTransformer, LockFlagsCountEdgesAndDistinctPorts) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const auto l1 = b.layer();
    const LNodeId port_dummy = b.node_in(l0, {}, NodeType::EXTERNAL_PORT);
    const LNodeId s1 = b.node_in(l0);
    const LNodeId sink = b.node_in(l1);
    b.connect(port_dummy, sink);
    const LPortId out = b.port(port_dummy, PortSide::EAST);
    // Together with the connect call above, this gives the external port two outgoing edges. An
    // ordinary node with that balance would get the left flag, as s1 does.
    b.edge(out, b.port(sink, PortSide::WEST));
    // Two edges from one port of s1 to two ports of the sink, both routed through x = 20.
    const LPortId shared = b.port(s1, PortSide::EAST);
    const LEdgeId e1 = b.edge(shared, b.port(sink, PortSide::WEST));
    const LEdgeId e2 = b.edge(shared, b.port(sink, PortSide::WEST));
    // The first piece covers y 0 to 10 and the second 10 to 30 at the same x. They touch at y = 10
    // and are merged into one CNode, whose hitbox covers 0 to 30.
    b.store.edge(e1).bend_points = {{20, 0}, {20, 10}};
    b.store.edge(e2).bend_points = {{20, 10}, {20, 30}};
    b.store.node(sink).position = {40, 0};
    b.store.node(sink).size = {10, 40};
    LGraphToCGraphTransformer t;
    auto cg = t.transform(b.store, b.graph);
    ASSERT_TRUE(cg.has_value());
    // Three nodes plus one CNode for the merged pieces. The edges without bend points contribute
    // no segment.
    ASSERT_EQ(cg->cnodes.size(), 4u);
    EXPECT_EQ(t.locks[0], flags(false, false, false, false));  // external port, 0 in and 2 out
    EXPECT_EQ(t.locks[1], flags(true, false, false, false));
    EXPECT_EQ(t.locks[2], flags(false, true, false, false));  // 4 in, none out
    // The two pieces joined: one source port, two target ports.
    EXPECT_EQ(t.segment_cnodes, (std::vector<std::optional<std::uint32_t>>{3u, 3u}));
    EXPECT_EQ(t.locks[3], flags(true, false, false, false));
    EXPECT_EQ(cg->cnodes[3].hitbox, (RuvRectangle{20, 0, 0, 30}));
}

TEST(CompactionTransformer, CommentBoxesFollowTheirNode) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const LNodeId node = b.node_in(l0, {10, 10});
    const LNodeId comment = b.node_in(l0, {10, 10});
    const LNodeId loose = b.node_in(l0, {10, 10});
    b.store.node(node).position = {30, 40};
    b.store.node(comment).position = {10, 10};
    b.store.node(comment).properties.set(copt::COMMENT_BOX, true);
    // This box has the same property but no edge, so there is no node it could follow. It shows
    // that the property alone does not take a node out of the compaction graph.
    b.store.node(loose).properties.set(copt::COMMENT_BOX, true);
    b.connect(comment, node);
    LGraphToCGraphTransformer t;
    auto cg = t.transform(b.store, b.graph);
    ASSERT_TRUE(cg.has_value());
    ASSERT_EQ(t.comment_boxes.size(), 1u);
    EXPECT_EQ(t.comment_boxes[0].comment, comment);
    EXPECT_EQ(t.comment_boxes[0].reference, node);
    // The offset is the box's position less that of its reference node: 10 - 30 and 10 - 40. It is
    // taken at transform time, before anything moves.
    EXPECT_EQ(t.comment_boxes[0].offset, (KVector{-20, -30}));
    ASSERT_EQ(cg->cnodes.size(), 2u);  // the comment box without edges is a node like any other
    EXPECT_FALSE(t.node_cnodes[morvik::graph::to_index(comment)].has_value());
    EXPECT_EQ(t.node_cnodes[morvik::graph::to_index(loose)], 1u);
    // The locks are counted per CNode and not per layered node, so the attached comment box has no
    // entry.
    EXPECT_EQ(t.locks.size(), 2u);

    // Written back, the comment box lands at the moved node plus its offset.
    record_pre_compaction(*cg);
    // With no margin the hitbox and the node share their corner, so the node lands at x = 100 and
    // the box at 100 - 20 = 80. The y values stay at 40 and 40 - 30 = 10.
    cg->cnodes[0].hitbox.x = 100;
    t.apply_layout(b.store, *cg);
    EXPECT_EQ(b.store.node(node).position, (KVector{100, 40}));
    EXPECT_EQ(b.store.node(comment).position, (KVector{80, 10}));
}

TEST(CompactionTransformer, EdgeIntoAnAttachedCommentBoxHasNoTargetSideFlags) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const auto l1 = b.layer();
    const LNodeId source = b.node_in(l0, {10, 10});
    const LNodeId comment = b.node_in(l1, {10, 10});
    b.store.node(comment).properties.set(copt::COMMENT_BOX, true);
    b.store.node(comment).position = {40, 100};
    const LEdgeId e = b.connect(source, comment);
    b.store.edge(e).bend_points = {{20, 5}, {20, 105}};
    LGraphToCGraphTransformer t;
    auto cg = t.transform(b.store, b.graph);
    ASSERT_TRUE(cg.has_value());
    // Were the target side looked at as well, the bend at y = 5 lying above the box's top at 100
    // would add the down flag. Its absence is what shows that the attached box was skipped.
    ASSERT_EQ(t.vertical_segments.size(), 1u);
    // Only the source side: y = 105 lies below the source's top.
    EXPECT_EQ(t.vertical_segments[0].node_sides, flags(false, false, true, false));
}

TEST(CompactionTransformer, OtherRoutingsFailAfterNumberingTheLayers) {
    for (const auto routing : {copt::EdgeRouting::POLYLINE, copt::EdgeRouting::UNDEFINED}) {
        TwoNodes g;
        const LEdgeId e = g.edge(PortSide::EAST, PortSide::WEST, {{10, 5}, {10, 40}});
        g.b.store.graph(g.b.graph).properties.set(lopt::EDGE_ROUTING, routing);
        // The stale id 7 must be replaced although transform returns an error: numbering the
        // layers comes before the check of the routing. The bend points and positions checked at
        // the end must stay as they were.
        g.b.store.layer(g.b.store.graph(g.b.graph).layers[1]).id = 7;
        LGraphToCGraphTransformer t;
        auto cg = t.transform(g.b.store, g.b.graph);
        ASSERT_FALSE(cg.has_value());
        EXPECT_EQ(cg.error(), "Compaction not supported for " + std::string(morvik::graph::enum_name(routing)) +
                                  " edges.");
        EXPECT_EQ(g.b.store.layer(g.b.store.graph(g.b.graph).layers[1]).id, 1);
        EXPECT_EQ(g.b.store.edge(e).bend_points, (std::vector<KVector>{{10, 5}, {10, 40}}));
        EXPECT_EQ(g.b.store.node(g.bn).position, (KVector{40, 50}));
    }
}

// A spline route from A to B over the given segments of a store set on the graph.
struct SplineRoute {
    TwoNodes g;
    LEdgeId e;
    // Needs at least one segment, since front and back are read. With exactly one, both calls
    // reach the same segment, which then is the initial and the last one and knows both end nodes.
    // Everything is filled in before the vector is moved into the store.
    SplineRoute(std::vector<SplineSegment> segments) {
        e = g.edge(PortSide::EAST, PortSide::WEST, {});
        for (SplineSegment& s : segments) s.edges = {e};
        std::vector<std::int32_t> route;
        // The route names its segments by their index in the store, so the order of the
        // constructor argument is the order along the edge.
        for (std::size_t i = 0; i < segments.size(); ++i) route.push_back(static_cast<std::int32_t>(i));
        segments.front().initial_segment = true;
        segments.front().source_node = g.a;
        segments.back().last_segment = true;
        segments.back().target_node = g.bn;
        auto& options = g.b.store.graph(g.b.graph).properties;
        options.set(lopt::EDGE_ROUTING, copt::EdgeRouting::SPLINES);
        options.set(ip::SPLINE_SEGMENT_STORE, SplineSegmentStore{std::move(segments), {}});
        g.b.store.edge(e).properties.set(ip::SPLINE_ROUTE_START, std::move(route));
    }
    // Reads the store from the graph's properties, where apply_layout puts the result. Between
    // transform and apply_layout the working data is in the transformer's spline_store instead.
    const SplineSegmentStore& written() const {
        const auto* s = g.b.store.graph(g.b.graph).properties.find(ip::SPLINE_SEGMENT_STORE);
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

SplineSegment spline(RuvRectangle box, bool straight) {
    SplineSegment s;
    s.bounding_box = box;
    s.is_straight = straight;
    return s;
}

TEST(CompactionTransformer, SplineRoutesGiveSegmentsAndConstraintPairs) {
    {
        // Straight segments get no vertical segment and no CNode, so a route made up of them alone
        // leaves nothing to constrain.
        SplineRoute r({spline({12, 0, 5, 5}, true), spline({20, 0, 5, 5}, true)});
        LGraphToCGraphTransformer t;
        const ac::CGraph cg = r.g.transform(t);
        EXPECT_TRUE(t.vertical_segments.empty());
        EXPECT_TRUE(cg.predefined_horizontal_constraints.empty());
    }
    SplineRoute r({spline({12, 0, 4, 30}, false), spline({20, 30, 6, 30}, false), spline({30, 60, 2, 2}, true)});
    LGraphToCGraphTransformer t;
    const ac::CGraph cg = r.g.transform(t);
    ASSERT_EQ(t.vertical_segments.size(), 2u);
    EXPECT_EQ(t.vertical_segments[0].hitbox, (RuvRectangle{12, 0, 4, 30}));
    EXPECT_EQ(t.vertical_segments[0].spline_segments, (std::vector<std::uint32_t>{0}));
    // This index counts vertical segments, whereas the pair in the graph counts CNodes. Segments 0
    // and 1 follow the two nodes, so the same constraint appears there as the pair 2, 3.
    EXPECT_EQ(t.vertical_segments[0].constraints, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(t.vertical_segments[0].bends.empty());
    EXPECT_EQ(cg.predefined_horizontal_constraints, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 3}}));
    EXPECT_TRUE(cg.predefined_vertical_constraints.empty());
    ASSERT_TRUE(t.spline_store.has_value());
}

TEST(CompactionTransformer, RouteStartWithoutStoreAborts) {
    TwoNodes g;
    const LEdgeId e = g.edge(PortSide::EAST, PortSide::WEST, {});
    g.b.store.graph(g.b.graph).properties.set(lopt::EDGE_ROUTING, copt::EdgeRouting::SPLINES);
    g.b.store.edge(e).properties.set(ip::SPLINE_ROUTE_START, std::vector<std::int32_t>{0});
    LGraphToCGraphTransformer t;
    // A route without its store breaks an internal assumption and aborts with a message, unlike an
    // unsupported routing, which transform reports through its return value.
    EXPECT_EQ(abort_text([&] { (void)t.transform(g.b.store, g.b.graph); }), "spline store present");
}

// ---- write-back ---------------------------------------------------------------------------------

TEST(CompactionWriteBack, NodesSegmentsSizeAndOffset) {
    TwoNodes g;
    g.b.store.node(g.a).position = {45, 0};
    g.b.store.node(g.a).margin.left = 5;
    const LEdgeId e = g.edge(PortSide::EAST, PortSide::WEST, {{70, 5}, {70, 40}});
    // The segment lies at x = 70. The first junction point is 0.00009 away and counts as lying on
    // it; the second is 0.0002 away and does not, so it must stay behind when the segment moves.
    g.b.store.edge(e).properties.set(copt::JUNCTION_POINTS, KVectorChain{{{70.00009, 20}, {70.0002, 30}}});
    LGraphToCGraphTransformer t;
    ac::CGraph cg = g.transform(t);
    ASSERT_EQ(cg.cnodes.size(), 3u);
    EXPECT_EQ(cg.cnodes[0].hitbox.x, 40);
    record_pre_compaction(cg);
    // These boxes are set freely to tell the effects apart. Their x values move the nodes, while
    // their y values and sizes must show up in the graph's bounds and leave the nodes' y alone.
    cg.cnodes[0].hitbox = {25, -5, 15, 10};
    cg.cnodes[1].hitbox = {10, 0, 100, 45};
    // Shifted and not overwritten, so the bend points at 70 are expected at 58.
    cg.cnodes[2].hitbox.x -= 12;
    t.apply_layout(g.b.store, cg);
    EXPECT_EQ(g.b.store.node(g.a).position, (KVector{30, 0}));  // 25 plus the margin, y kept
    EXPECT_EQ(g.b.store.edge(e).bend_points, (std::vector<KVector>{{58, 5}, {58, 40}}));
    const KVectorChain* jps = g.b.store.edge(e).properties.find(copt::JUNCTION_POINTS);
    ASSERT_NE(jps, nullptr);
    EXPECT_DOUBLE_EQ((*jps)[0].x, 70.00009 - 12);
    EXPECT_EQ((*jps)[1].x, 70.0002);
    EXPECT_EQ(g.b.store.node(g.bn).position, (KVector{10, 50}));
    // CNodes spanning x 10 .. 110 and y -5 .. 45.
    EXPECT_EQ(g.b.store.graph(g.b.graph).offset, (KVector{-10, 5}));
    EXPECT_EQ(g.b.store.graph(g.b.graph).size, (KVector{100, 50}));
}

TEST(CompactionWriteBack, ExternalPortsGoToTheBorder) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const LNodeId node = b.node_in(l0, {120, 50});
    // This node alone spans the border. The ports start at (3, 7), inside it, so they do not widen
    // the bounds they are later moved to.
    b.store.node(node).position = {-10, -5};
    struct Case {
        PortSide side;
        KVector at;
    };
    // x -10 .. 110 and y -5 .. 45; a port is 10 wide with a right margin of 2.
    const Case cases[] = {{PortSide::WEST, {-10, 7}}, {PortSide::EAST, {98, 7}}, {PortSide::NORTH, {3, -5}},
                          {PortSide::SOUTH, {3, 41}}, {PortSide::UNDEFINED, {3, 7}}};
    std::vector<LNodeId> ports;
    for (const Case& c : cases) {
        const LNodeId p = b.node_in(l0, {10, 4}, NodeType::EXTERNAL_PORT);
        b.store.node(p).position = {3, 7};
        b.store.node(p).margin.right = 2;
        // The side decides which coordinate is replaced; the other keeps its 3 or 7. East gives
        // 110 - 10 - 2 = 98, counting width and right margin, and south gives 45 - 4 = 41. An
        // undefined side leaves the port where it is.
        b.store.node(p).properties.set(ip::EXT_PORT_SIDE, c.side);
        ports.push_back(p);
    }
    LGraphToCGraphTransformer t;
    auto cg = t.transform(b.store, b.graph);
    ASSERT_TRUE(cg.has_value());
    record_pre_compaction(*cg);
    t.apply_layout(b.store, *cg);
    // The offset is the negated top left corner of the bounds, here (-10, -5).
    EXPECT_EQ(b.store.graph(b.graph).offset, (KVector{10, 5}));
    for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(b.store.node(ports[i]).position, cases[i].at) << i;
}

TEST(CompactionWriteBack, WithoutCNodesSizeAndOffsetStay) {
    LGraphBuilder b;
    // An empty layer yields no CNode and thus no bounds to measure. The size and offset set below
    // must survive, and not be replaced by values computed from nothing.
    b.layer();
    b.store.graph(b.graph).size = {24, 24};
    b.store.graph(b.graph).offset = {1, 2};
    LGraphToCGraphTransformer t;
    auto cg = t.transform(b.store, b.graph);
    ASSERT_TRUE(cg.has_value());
    t.apply_layout(b.store, *cg);
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{24, 24}));
    EXPECT_EQ(b.store.graph(b.graph).offset, (KVector{1, 2}));
}

TEST(CompactionWriteBack, SelfLoopsMoveWithTheirNode) {
    for (const auto routing : {copt::EdgeRouting::ORTHOGONAL, copt::EdgeRouting::SPLINES}) {
        LGraphBuilder b;
        const auto l0 = b.layer();
        const LNodeId n = b.node_in(l0, {10, 10});
        const LEdgeId loop = b.edge(b.port(n, PortSide::EAST), b.port(n, PortSide::EAST));
        b.store.edge(loop).bend_points = {{15, 2}, {15, 8}};
        const auto label = b.edge_label(loop, "x");
        b.store.label(label).position = {16, 4};
        b.store.graph(b.graph).properties.set(lopt::EDGE_ROUTING, routing);
        LGraphToCGraphTransformer t;
        auto cg = t.transform(b.store, b.graph);
        ASSERT_TRUE(cg.has_value());
        record_pre_compaction(*cg);
        // Moves the node's CNode alone. With orthogonal routing the loop's vertical piece has its
        // own hitbox, which stays put, and so do the bend points at 15. The label follows the node
        // under both routings: 16 + 3 = 19.
        cg->cnodes[0].hitbox.x += 3;
        t.apply_layout(b.store, *cg);
        EXPECT_EQ(b.store.label(label).position.x, 19);
        // Bend points of self-loops move only with spline routing; orthogonal ones are segments.
        const double x = routing == copt::EdgeRouting::SPLINES ? 18 : 15;
        EXPECT_EQ(b.store.edge(loop).bend_points.front().x, x);
    }
}

TEST(CompactionWriteBack, StraightSplineSegmentsAreCentred) {
    {
        // One straight segment between a source ending at x = 50 and a target starting at x = 150.
        SplineRoute r({spline({0, 20, 20, 2}, true)});
        // A is 10 wide and now ends at 50. The middle of the gap from 50 to 150 is 100, and a
        // segment 20 wide centred there starts at 90; its former x of 0 plays no part.
        r.g.b.store.node(r.g.a).position = {40, 0};
        r.g.b.store.node(r.g.bn).position = {150, 50};
        LGraphToCGraphTransformer t;
        ac::CGraph cg = r.g.transform(t);
        record_pre_compaction(cg);
        t.apply_layout(r.g.b.store, cg);
        // Write-back hands the store back to the graph and leaves the transformer without one, so
        // the result has to be read through written().
        EXPECT_FALSE(t.spline_store.has_value());
        EXPECT_EQ(r.written().segments[0].bounding_box.x, 90);
    }
    {
        // Fixed first and third segments; the straight middle one lies midway between them.
        SplineRoute r({spline({10, 0, 10, 30}, false), spline({0, 30, 4, 2}, true), spline({60, 30, 10, 30}, false)});
        LGraphToCGraphTransformer t;
        ac::CGraph cg = r.g.transform(t);
        record_pre_compaction(cg);
        // Two nodes and the two segments that are not straight. The straight one has no CNode, so
        // its place has to be derived from its neighbours at write-back.
        ASSERT_EQ(cg.cnodes.size(), 4u);
        cg.cnodes[2].hitbox.x -= 5;  // the first segment's box moves to x = 5
        t.apply_layout(r.g.b.store, cg);
        const SplineSegmentStore& s = r.written();
        EXPECT_EQ(s.segments[0].bounding_box.x, 5);
        EXPECT_EQ(s.segments[1].bounding_box.x, 37.5 - 2.0);  // centred midway between 15 and 60
    }
}

TEST(CompactionWriteBack, StraightEndAtACommentBoxMeasuresFromItsOwnBox) {
    // The route starts at a comment box (no CNode): its straight initial segment stays the fixed end.
    SplineRoute r({spline({10, 0, 10, 2}, true), spline({40, 0, 4, 30}, true), spline({80, 0, 10, 30}, false)});
    // Set after the route was built but before transform, which then attaches the box to B, the
    // node at the other end of its edge.
    r.g.b.store.node(r.g.a).properties.set(copt::COMMENT_BOX, true);
    LGraphToCGraphTransformer t;
    ac::CGraph cg = r.g.transform(t);
    ASSERT_EQ(t.comment_boxes.size(), 1u);
    record_pre_compaction(cg);
    t.apply_layout(r.g.b.store, cg);
    const SplineSegmentStore& s = r.written();
    EXPECT_EQ(s.segments[0].bounding_box.x, 10);
    // Between 20 (the initial segment's right side) and 80: one segment, centred midway at 50.
    EXPECT_EQ(s.segments[1].bounding_box.x, 48);
}

TEST(CompactionWriteBack, BrokenReferencesAbort) {
    TwoNodes g;
    const LEdgeId e = g.edge(PortSide::EAST, PortSide::WEST, {{10, 5}, {10, 40}});
    LGraphToCGraphTransformer t;
    ac::CGraph cg = g.transform(t);
    record_pre_compaction(cg);
    // The segment still refers to bend points 0 and 1, but the edge now has just the first. The
    // write-back must stop with the missing index and the edge's id, and not touch memory past the
    // end of the list.
    g.b.store.edge(e).bend_points.pop_back();
    EXPECT_EQ(abort_text([&] { t.apply_layout(g.b.store, cg); }),
              "bend point 1 of LEdgeId(0) does not exist");
}

}  // namespace
