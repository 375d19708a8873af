// Comment boxes attached to one node leave the graph before layering, widen the node's margins and
// come back in rows above and below it after routing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/comment_node_margin_calculator.hpp"
#include "alg_layered/processors/comment_postprocessor.hpp"
#include "alg_layered/processors/comment_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
using Nodes = std::vector<LNodeId>;
using morvik::graph::Spacing;

struct Comments : LGraphBuilder {
    LNodeId box(KVector size = {20.0, 10.0}) {
        const LNodeId b = node(size);
        store.node(b).properties.set(copt::COMMENT_BOX, true);
        return b;
    }
    // An edge from the box's new EAST port to a new WEST port of the node.
    LEdgeId link(LNodeId from, LNodeId to) { return connect(from, to); }
    void pre() { ASSERT_TRUE(pr::comment_preprocessor::process(store, graph)); }
    void margins() { ASSERT_TRUE(pr::comment_node_margin_calculator::process(store, graph)); }
    void post() { ASSERT_TRUE(pr::comment_postprocessor::process(store, graph)); }
    std::optional<Nodes> top(LNodeId n) const { return store.node(n).properties.try_get(ip::TOP_COMMENTS); }
    std::optional<Nodes> bottom(LNodeId n) const { return store.node(n).properties.try_get(ip::BOTTOM_COMMENTS); }
    const Nodes& layerless() const { return store.graph(graph).layerless_nodes; }
    // Moves a layerless node to the end of the layer.
    void lay(LNodeId n, LayerId l) {
        std::erase(store.graph(graph).layerless_nodes, n);
        store.node_set_layer(n, l);
    }
};

TEST(CommentPreprocessor, BoxesOfAFreeNodeGoTopBottomTop) {
    Comments c;
    const LNodeId n = c.node({30.0, 30.0});
    const LNodeId b1 = c.box(), b2 = c.box(), b3 = c.box();
    const LEdgeId e1 = c.link(b1, n);
    c.link(b2, n);
    c.link(n, b3);
    const LPortId o1 = *c.store.edge(e1).target;
    c.store.edge(e1).bend_points = {{1.0, 1.0}};
    c.pre();
    EXPECT_EQ(c.top(n), (Nodes{b1, b3}));
    EXPECT_EQ(c.bottom(n), Nodes{b2});
    EXPECT_EQ(c.layerless(), Nodes{n});
    // The edge keeps its box end and loses the node's; the node's port leaves the node.
    EXPECT_EQ(c.store.node(b1).properties.try_get(ip::COMMENT_CONN_PORT), o1);
    EXPECT_FALSE(c.store.edge(e1).target.has_value());
    EXPECT_EQ(c.store.edge(e1).source, c.store.node(b1).ports[0]);
    EXPECT_TRUE(c.store.edge(e1).bend_points.empty());
    EXPECT_FALSE(c.store.port(o1).node.has_value());
    EXPECT_TRUE(c.store.port(o1).incoming_edges.empty());
    EXPECT_TRUE(c.store.node(n).ports.empty());
}

TEST(CommentPreprocessor, ALabelInTheUpperHalfSendsTheFirstBoxBelow) {
    Comments c;
    const LNodeId n = c.node({30.0, 30.0});
    const LLabelId l = c.node_label(n, "x", {10.0, 10.0});
    c.store.label(l).position = {0.0, 4.0};  // centre at 9, above 15
    const LNodeId b = c.box();
    c.link(b, n);
    c.pre();
    EXPECT_FALSE(c.top(n).has_value());
    EXPECT_EQ(c.bottom(n), Nodes{b});
}

// With fixed sides, a NORTH (SOUTH) port to an ordinary node keeps every box off that side,
// whatever the labels say.
TEST(CommentPreprocessor, AFixedNorthOrSouthPortKeepsTheBoxesOffItsSide) {
    for (PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        Comments c;
        const LNodeId n = c.node({30.0, 30.0});
        c.store.node(n).properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FIXED_SIDE);
        const LLabelId l = c.node_label(n, "x", {10.0, 10.0});
        c.store.label(l).position = {0.0, side == PortSide::NORTH ? 20.0 : 0.0};
        const LNodeId m = c.node({10.0, 10.0});
        c.edge(c.port(n, side), c.port(m, PortSide::WEST));
        const LNodeId b1 = c.box(), b2 = c.box(), b3 = c.box();
        for (LNodeId b : {b1, b2, b3}) c.link(b, n);
        c.pre();
        const std::optional<Nodes> kept = side == PortSide::NORTH ? c.bottom(n) : c.top(n);
        const std::optional<Nodes> empty = side == PortSide::NORTH ? c.top(n) : c.bottom(n);
        EXPECT_EQ(kept, (Nodes{b1, b2, b3}));
        EXPECT_FALSE(empty.has_value());
    }
}

TEST(CommentPreprocessor, BoxesThatAnnotateNoSingleNodeStay) {
    Comments c;
    const LNodeId lone = c.box();
    const LNodeId b1 = c.box(), b2 = c.box();
    const LEdgeId between = c.link(b1, b2);
    // A box on a port that carries a second edge onward: its edge turns around.
    const LNodeId x = c.node(), y = c.node();
    const LNodeId b3 = c.box();
    const LPortId shared = c.port(x, PortSide::WEST);
    const LEdgeId onto = c.edge(c.port(b3, PortSide::EAST), shared);
    c.edge(shared, c.port(y, PortSide::WEST));
    const Nodes before = c.layerless();
    c.pre();
    EXPECT_EQ(c.layerless(), before);
    for (LNodeId n : {lone, b1, b2, b3, x, y}) {
        EXPECT_FALSE(c.top(n) || c.bottom(n));
        EXPECT_FALSE(c.store.node(n).properties.has(ip::COMMENT_CONN_PORT));
    }
    EXPECT_EQ(c.store.edge_target_node(between), b2);
    EXPECT_FALSE(c.store.edge(between).properties.get(ip::REVERSED));
    EXPECT_EQ(c.store.edge(onto).source, shared);
    EXPECT_EQ(c.store.edge_target_node(onto), b3);
    EXPECT_TRUE(c.store.edge(onto).properties.get(ip::REVERSED));
}

// The node's port stood for a dummy without edges: the dummy leaves its layer, and an emptied layer
// leaves the graph, whichever way the box's edge runs; a dummy without a layer stays where it is.
TEST(CommentPreprocessor, ThePortDummyOfTheDetachedPortLeavesItsLayer) {
    for (const bool from_box : {true, false}) {
        for (int others : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "from box " << from_box << ", others " << others);
            Comments c;
            const LNodeId n = c.node();
            const LNodeId b = c.box();
            const LEdgeId e = from_box ? c.link(b, n) : c.link(n, b);
            const LPortId o = from_box ? *c.store.edge(e).target : *c.store.edge(e).source;
            const LayerId l = c.layer();
            const LNodeId dummy = others < 0 ? c.node() : c.node_in(l, {}, NodeType::NORTH_SOUTH_PORT);
            if (others > 0) c.node_in(l);
            c.port_dummy(o, dummy);
            c.pre();
            EXPECT_FALSE(c.store.node(dummy).layer.has_value());
            EXPECT_EQ(c.store.layer(l).nodes.size(), others > 0 ? 1u : 0u);
            EXPECT_EQ(c.store.graph(c.graph).layers.size(), others == 0 ? 0u : 1u);
            EXPECT_EQ(c.top(n), Nodes{b});
            EXPECT_FALSE(c.store.port(o).node.has_value());
        }
    }
}

// A box whose edge ends at a port that carries it on into the node's nested graph (the port's dummy
// there has an edge), or at the dummy of a north or south external port, annotates no node of this
// graph: it stays, its edge untouched. An east or west external port's dummy takes boxes like a node.
TEST(CommentPreprocessor, BoxesOnPortsLeadingElsewhereStay) {
    enum class Far { INTO_NESTED_GRAPH, EXTERNAL_NORTH, EXTERNAL_SOUTH, EXTERNAL_EAST, EXTERNAL_WEST };
    for (const Far far : {Far::INTO_NESTED_GRAPH, Far::EXTERNAL_NORTH, Far::EXTERNAL_SOUTH, Far::EXTERNAL_EAST,
                          Far::EXTERNAL_WEST}) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(far));
        Comments c;
        const bool external = far != Far::INTO_NESTED_GRAPH;
        const LNodeId n = c.node({30.0, 30.0}, external ? NodeType::EXTERNAL_PORT : NodeType::NORMAL);
        if (external) {
            const PortSide side = far == Far::EXTERNAL_NORTH   ? PortSide::NORTH
                                  : far == Far::EXTERNAL_SOUTH ? PortSide::SOUTH
                                  : far == Far::EXTERNAL_EAST  ? PortSide::EAST
                                                               : PortSide::WEST;
            c.store.node(n).properties.set(ip::EXT_PORT_SIDE, side);
        }
        const LNodeId b = c.box();
        const LEdgeId e = c.link(b, n);
        const LPortId o = *c.store.edge(e).target;
        if (!external) {
            const LGraphId inner = c.nested(n);
            const LayerId l = c.layer(inner);
            const LNodeId dummy = c.node_in(l, {}, NodeType::EXTERNAL_PORT);
            c.connect(dummy, c.node_in(l));
            c.port_dummy(o, dummy);
        }
        c.pre();
        const bool attached = far == Far::EXTERNAL_EAST || far == Far::EXTERNAL_WEST;
        EXPECT_EQ(c.top(n).has_value(), attached);
        EXPECT_EQ(c.store.node(b).properties.has(ip::COMMENT_CONN_PORT), attached);
        EXPECT_EQ(c.layerless(), attached ? Nodes{n} : (Nodes{n, b}));
        EXPECT_EQ(c.store.edge(e).target, attached ? std::nullopt : std::optional(o));
        EXPECT_EQ(c.store.port(o).node, attached ? std::nullopt : std::optional(n));
    }
}

TEST(CommentNodeMarginCalculator, MarginsMakeRoomForTheRows) {
    Comments c;
    const LayerId l = c.layer();
    const LNodeId n = c.node_in(l, {50.0, 20.0});
    c.store.node(n).margin = Spacing{1.0, 2.0, 35.0, 0.0};
    const Nodes top{c.box({20.0, 10.0}), c.box({30.0, 30.0}), c.box({40.0, 20.0})};
    c.store.node(n).properties.set(ip::TOP_COMMENTS, top);
    // Only narrow bottom boxes: the sides stay.
    const LNodeId m = c.node_in(l, {50.0, 20.0});
    c.store.node(m).properties.set(ip::BOTTOM_COMMENTS, Nodes{c.box({20.0, 5.0}), c.box({20.0, 8.0})});
    c.margins();
    EXPECT_EQ(c.store.node(n).margin, (Spacing{1.0 + 40.0, 2.0, 35.0, 30.0}));
    EXPECT_EQ(c.store.node(m).margin, (Spacing{0.0, 18.0, 0.0, 0.0}));
}

// A box as the preprocessor leaves it: its edge without the node's end, the node's port on no node.
LNodeId detached_box(Comments& c, LNodeId n, KVector size, bool top) {
    const LNodeId b = c.box(size);
    std::erase(c.store.graph(c.graph).layerless_nodes, b);
    const LPortId bp = c.port(b, PortSide::EAST);
    const LPortId o = c.store.create_port();
    const LEdgeId e = c.store.create_edge();
    c.store.edge_set_source(e, bp);
    c.store.node(b).properties.set(ip::COMMENT_CONN_PORT, o);
    const auto& key = top ? ip::TOP_COMMENTS : ip::BOTTOM_COMMENTS;
    Nodes list = c.store.node(n).properties.try_get(key).value_or(Nodes{});
    list.push_back(b);
    c.store.node(n).properties.set(key, list);
    return b;
}

TEST(CommentPostprocessor, ARowIsCentredOverTheNodeWithItsPortsSpreadAlongTheTop) {
    Comments c;
    const LayerId l = c.layer();
    const LNodeId n = c.node_in(l, {50.0, 20.0});
    c.store.node(n).position = {0.0, 100.0};
    const Nodes boxes{detached_box(c, n, {20.0, 10.0}, true), detached_box(c, n, {30.0, 30.0}, true),
                      detached_box(c, n, {40.0, 20.0}, true)};
    c.margins();
    EXPECT_GE(c.store.node(n).margin.left, 30.0);
    EXPECT_GE(c.store.node(n).margin.right, 30.0);
    c.post();
    const double xs[] = {-30.0, 0.0, 40.0};
    const double ys[] = {80.0, 60.0, 70.0};  // bottom-aligned on y = 100 - 40 + 30
    const double ports[] = {12.5, 25.0, 37.5};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& box = c.store.node(boxes[i]);
        EXPECT_EQ(box.position, (KVector{xs[i], ys[i]}));
        const LPortId bp = box.ports[0];
        EXPECT_EQ(c.store.port(bp).position, (KVector{box.size.x * 0.5, box.size.y}));
        const LPortId o = *box.properties.try_get(ip::COMMENT_CONN_PORT);
        EXPECT_EQ(c.store.port(o).node, n);
        EXPECT_EQ(c.store.port(o).position, (KVector{ports[i], 0.0}));
        ASSERT_EQ(c.store.port(bp).outgoing_edges.size(), 1u);
        EXPECT_EQ(c.store.edge(c.store.port(bp).outgoing_edges[0]).target, o);
        EXPECT_FALSE(box.layer.has_value());
    }
    EXPECT_EQ(c.store.node(n).ports.size(), 3u);
}

TEST(CommentPostprocessor, BoxesFollowTheLayersNodesTopRowsBeforeBottomRows) {
    Comments c;
    const LayerId l = c.layer();
    const LNodeId a = c.node_in(l, {10.0, 10.0});
    const LNodeId n1 = c.node_in(l, {10.0, 10.0});
    const LNodeId n2 = c.node_in(l, {10.0, 10.0});
    const LNodeId u1 = detached_box(c, n1, {10.0, 10.0}, false);
    const LNodeId t1 = detached_box(c, n1, {10.0, 10.0}, true);
    const LNodeId t2 = detached_box(c, n2, {10.0, 10.0}, true);
    c.store.node(n1).position = {0.0, 50.0};
    c.store.node(n1).margin.bottom = 20.0;
    c.post();
    EXPECT_EQ(c.store.layer(l).nodes, (Nodes{a, n1, n2, t1, u1, t2}));
    // The bottom row hangs from y + h + mb - H, its port at the middle of the box's top side.
    EXPECT_EQ(c.store.node(u1).position.y, 70.0);
    EXPECT_EQ(c.store.port(c.store.node(u1).ports[0]).position, (KVector{5.0, 0.0}));
    const LPortId o = *c.store.node(u1).properties.try_get(ip::COMMENT_CONN_PORT);
    EXPECT_EQ(c.store.port(o).position, (KVector{5.0, 10.0}));
}

TEST(CommentPostprocessor, ABoxWithoutItsLinkAborts) {
    Comments c;
    const LayerId l = c.layer();
    const LNodeId n = c.node_in(l, {10.0, 10.0});
    const LNodeId b = detached_box(c, n, {10.0, 10.0}, true);
    const LPortId bp = c.store.node(b).ports[0];
    c.store.edge_set_source(c.store.port(bp).outgoing_edges[0], std::nullopt);
    EXPECT_EQ(abort_text([&] { c.post(); }), "comment box without connecting port");
    c.store.node(b).properties.unset(ip::COMMENT_CONN_PORT);
    EXPECT_EQ(abort_text([&] { pr::comment_postprocessor::get_box_port(c.store, b); }),
              "comment box without COMMENT_CONN_PORT");
}

}  // namespace
