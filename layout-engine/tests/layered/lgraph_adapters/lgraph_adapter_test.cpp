// The node-spacing adapter over the layered store, and node spacing run through it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "abort_text.hpp"
#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_adapters/lgraph_adapter.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::lgraph_adapters;
namespace ip = morvik::alg_layered::internal_properties;
namespace copt = morvik::core::options_gen;
namespace loops = morvik::alg_layered::loops;
using Ids = std::vector<LEdgeId>;

// The first flag makes port edges follow port dummies, the second adds comment nodes. NormalNodes
// decides which nodes are listed, so long-edge and north/south dummies drop out. The adapter works
// on the builder's own store, so the builder must outlive it.
LGraphAdapter<NormalNodes> size_adapter(LGraphBuilder& b) {
    return LGraphAdapter(b.store, b.graph, NormalNodes{}, true, true);
}
LGraphAdapter<AnyNode> margin_adapter(LGraphBuilder& b) { return LGraphAdapter(b.store, b.graph, AnyNode{}, false, false); }

// Nodes come layer by layer, each followed by its top and then its bottom comments.
TEST(LGraphAdapter, NodesOfTheLayersWithTheirComments) {
    LGraphBuilder b;
    const LNodeId layerless = b.node();
    const LayerId first = b.layer();
    const LNodeId a = b.node_in(first);
    const LNodeId dummy = b.node_in(first, {}, NodeType::LONG_EDGE);
    // These three are layerless like the first node, so the adapter can reach them only through
    // the comment properties of a listed node.
    const LNodeId top = b.node(), bottom = b.node(), hidden = b.node();
    b.store.node(a).properties.set(ip::TOP_COMMENTS, {top});
    b.store.node(a).properties.set(ip::BOTTOM_COMMENTS, {bottom});
    b.store.node(dummy).properties.set(ip::TOP_COMMENTS, {hidden});
    const LNodeId c = b.node_in(b.layer());
    // A value of another type under the comment key adds nothing.
    static constinit const morvik::graph::Property<std::int32_t> other_type{"TopSideComments"};
    b.store.node(c).properties.set(other_type, 3);

    // The filtered dummy takes its comment with it: hidden is missing although it is a normal node
    // itself.
    EXPECT_EQ(size_adapter(b).nodes(), (std::vector<LNodeId>{a, top, bottom, c}));
    EXPECT_EQ(margin_adapter(b).nodes(), (std::vector<LNodeId>{a, dummy, c}));
    (void)layerless;
}

TEST(LGraphAdapter, PortEdgesFollowPortDummiesWhenAsked) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    const LNodeId n = b.node_in(layer);
    const LPortId p = b.port(n, PortSide::EAST);
    const LNodeId other = b.node_in(layer);
    const LEdgeId own = b.edge(b.port(other), p);
    const LNodeId dummy = b.node_in(layer, {}, NodeType::NORTH_SOUTH_PORT);
    Ids dummy_edges;
    // Each edge gets its own new port on the dummy, so the order of the dummy's ports is the order
    // of the edges.
    for (int i = 0; i < 3; ++i) dummy_edges.push_back(b.edge(b.port(other), b.port(dummy)));
    b.store.port(p).properties.set(ip::PORT_DUMMY, dummy);

    // The port's own edge comes first, then the edges of the dummy's ports in port order.
    EXPECT_EQ(size_adapter(b).port_incoming_edges(p), (Ids{own, dummy_edges[0], dummy_edges[1], dummy_edges[2]}));
    EXPECT_EQ(margin_adapter(b).port_incoming_edges(p), Ids{own});
    EXPECT_TRUE(size_adapter(b).port_outgoing_edges(p).empty());
    // The ports of a north/south port dummy show no edges when port dummies are followed.
    const LPortId dummy_port = b.store.node(dummy).ports.front();
    EXPECT_TRUE(size_adapter(b).port_incoming_edges(dummy_port).empty());
    // Without following, the dummy's first port shows just the one edge attached to it, not all
    // three.
    EXPECT_EQ(margin_adapter(b).port_incoming_edges(dummy_port), Ids{dummy_edges[0]});
    // The node does have an incoming edge through its port, yet the node-level lists stay empty;
    // edges are reported through ports.
    EXPECT_TRUE(size_adapter(b).node_incoming_edges(n).empty());
    EXPECT_TRUE(size_adapter(b).node_outgoing_edges(n).empty());

    // A port from create_port has no node until port_set_node is called, and the lookup needs that
    // node.
    const LPortId loose = b.store.create_port();
    EXPECT_EQ(abort_text([&] { size_adapter(b).port_incoming_edges(loose); }), "port without node");
}

TEST(LGraphAdapter, HiddenSelfLoopsOfTheNode) {
    LGraphBuilder b;
    const LNodeId n = b.node_in(b.layer());
    const LPortId p = b.port(n, PortSide::EAST);
    const LPortId q = b.port(n, PortSide::WEST);
    const LEdgeId visible = b.edge(q, p);
    // Two self-loops taken out of the graph: q -> p and p -> p.
    const LEdgeId e0 = b.store.create_edge();
    // Neither edge gets a source or target in the store, so the ports' own edge lists do not know
    // them and the holder is the one place that links them to ports.
    const LEdgeId e1 = b.store.create_edge();
    auto holder = std::make_unique<loops::SelfLoopHolder>();
    holder->node = n;
    // The two numbers are indices into the holder's ports, source before target: e0 runs from port
    // 1 (q) to port 0 (p), e1 from port 0 to itself.
    holder->edges = {{loops::NO_HYPER_LOOP, 1, 0, e0}, {loops::NO_HYPER_LOOP, 0, 0, e1}};
    // Each entry lists incoming, then outgoing edge indices, and must agree with the edges above:
    // p receives edges 0 and 1 and sends 1, while q sends 0.
    holder->ports = {{{0, 1}, {1}, p}, {{}, {0}, q}};
    holder->port_index = {{p, 0}, {q, 1}};
    b.store.node(n).self_loop_holder = std::move(holder);
    // Hidden loops are appended after the visible edges whether or not port dummies are followed.
    for (const bool follow : {true, false}) {
        LGraphAdapter a(b.store, b.graph, AnyNode{}, follow, false);
        EXPECT_EQ(a.port_incoming_edges(p), (Ids{visible, e0, e1}));
        EXPECT_EQ(a.port_outgoing_edges(p), (Ids{e1}));
        EXPECT_EQ(a.port_outgoing_edges(q), (Ids{visible, e0}));
        EXPECT_EQ(a.port_incoming_edges(q), Ids{});
    }
}

TEST(LGraphAdapter, NodeSpacingSizesAndMarginsTheLayeredNodes) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    const LNodeId n = b.node_in(layer, {5, 5});
    b.store.node(n).properties.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    b.store.node(n).properties.set(copt::NODE_SIZE_MINIMUM, KVector{40, 30});
    const LNodeId dummy = b.node_in(layer, {5, 5}, NodeType::LONG_EDGE);
    // The dummy asks for a minimum size too, so its unchanged size below comes from the node
    // filter and not from a lacking constraint.
    b.store.node(dummy).properties.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    const LLabelId label = b.node_label(n, "n", {10, 4});
    b.store.label(label).properties.set(copt::NODE_LABELS_PLACEMENT,
                                        {copt::NodeLabelPlacement::OUTSIDE, copt::NodeLabelPlacement::V_TOP,
                                         copt::NodeLabelPlacement::H_LEFT});

    auto sizing = size_adapter(b);
    const auto sized = morvik::alg_common::nodespacing::calculate_label_and_node_sizes(sizing);
    ASSERT_TRUE(sized) << sized.error();
    EXPECT_EQ(b.store.node(n).size, (KVector{40, 30}));
    EXPECT_EQ(b.store.node(dummy).size, (KVector{5, 5}));
    // Label positions are relative to the node, so a negative y puts the label above the top
    // border.
    EXPECT_LT(b.store.label(label).position.y, 0.0);

    // Margins must be computed after sizing, because the top margin comes from the label position
    // that sizing has just stored.
    auto margins = margin_adapter(b);
    morvik::alg_common::nodespacing::NodeMarginCalculator{}.process(margins);
    EXPECT_GT(b.store.node(n).margin.top, 0.0);
    // AnyNode includes the dummy here, but it has no labels or ports that could stick out.
    EXPECT_EQ(b.store.node(dummy).margin, (morvik::graph::Spacing{0, 0, 0, 0}));
}

}  // namespace
