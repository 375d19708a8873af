// Long edges split into chains of dummies before crossing minimization and joined after routing.
#include <gtest/gtest.h>

#include "abort_text.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using Edges = std::vector<LEdgeId>;

// The round-trip tests call split first and join afterwards on the same store, because joining
// works on the LONG_EDGE dummies that splitting put into the layers.
void split(LGraphBuilder& b) { ASSERT_TRUE(pr::long_edge_splitter::process(b.store, b.graph)); }
void join(LGraphBuilder& b) { ASSERT_TRUE(pr::long_edge_joiner::process(b.store, b.graph)); }

TEST(LongEdgeSplitter, FewerThanThreeLayersStayUnchanged) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 1});
    b.connect(nodes[0][0], nodes[1][0]);
    // Counts the whole arena, so a dummy created without being put into a layer would show up too.
    const std::size_t before = b.store.nodes.size();
    split(b);
    EXPECT_EQ(b.store.nodes.size(), before);
}

TEST(LongEdgeSplitter, AnEdgeOverThreeGapsBecomesAChain) {
    LGraphBuilder b;
    // The two middle layers start empty, so a node found there after the split must be a dummy.
    const auto nodes = b.layers({1, 0, 0, 1});
    const LEdgeId e = b.connect(nodes[0][0], nodes[3][0]);
    // Both ports are copied before the split because e is then redirected to the first dummy and
    // no longer leads to its old target.
    const LPortId source = *b.store.edge(e).source, target = *b.store.edge(e).target;
    const LNodeId in_layer = b.node_in(b.store.graph(b.graph).layers[0]);
    b.connect(nodes[0][0], in_layer);
    split(b);
    const auto& layers = b.store.graph(b.graph).layers;
    ASSERT_EQ(b.store.layer(layers[1]).nodes.size(), 1u);
    ASSERT_EQ(b.store.layer(layers[2]).nodes.size(), 1u);
    const LNodeId d1 = b.store.layer(layers[1]).nodes[0], d2 = b.store.layer(layers[2]).nodes[0];
    // The original edge is kept as the first segment: its source stays and its target becomes d1.
    // The segments after it are new edges.
    EXPECT_EQ(b.store.edge(e).source, source);
    EXPECT_EQ(b.store.edge_target_node(e), d1);
    for (LNodeId d : {d1, d2}) {
        const auto& node = b.store.node(d);
        EXPECT_EQ(node.node_type, NodeType::LONG_EDGE);
        // Both dummies name the ends of the whole edge, not those of their own segment, so d2 also
        // carries the source port in the first layer.
        EXPECT_EQ(node.properties.get(ip::LONG_EDGE_SOURCE), source);
        EXPECT_EQ(node.properties.get(ip::LONG_EDGE_TARGET), target);
        EXPECT_EQ(node.properties.get(copt::PORT_CONSTRAINTS), copt::PortConstraints::FIXED_POS);
        ASSERT_EQ(node.ports.size(), 2u);
        // West comes first and east second in the port list. The lookups through ports[1] below
        // rely on this to follow the chain.
        EXPECT_EQ(b.store.port(node.ports[0]).side, PortSide::WEST);
        EXPECT_EQ(b.store.port(node.ports[1]).side, PortSide::EAST);
    }
    EXPECT_EQ(b.store.node(d1).properties.get(ip::ORIGIN), ip::Origin::ledge(e));
    const LEdgeId last = b.store.port(b.store.node(d2).ports[1]).outgoing_edges[0];
    EXPECT_EQ(b.store.edge(last).target, target);
    EXPECT_EQ(b.store.layer(layers[0]).nodes.size(), 2u);  // the in-layer edge is not split

    // Each segment gets its own bend point, so the joined list shows both that none was lost and
    // that they follow the chain from source to target.
    b.store.edge(e).bend_points = {{1.0, 1.0}};
    const LEdgeId middle = b.store.port(b.store.node(d1).ports[1]).outgoing_edges[0];
    b.store.edge(middle).bend_points = {{2.0, 2.0}};
    b.store.edge(last).bend_points = {{3.0, 3.0}};
    b.store.edge(middle).properties.set(copt::JUNCTION_POINTS, morvik::graph::KVectorChain{{{5.0, 5.0}}});
    join(b);
    // Joining undoes the chain onto the first segment, so e is the surviving edge and ids held
    // from before the split stay usable.
    EXPECT_EQ(b.store.edge(e).target, target);
    EXPECT_EQ(b.store.edge(e).bend_points, (std::vector<KVector>{{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}}));
    EXPECT_EQ(b.store.edge(e).properties.get(copt::JUNCTION_POINTS).points, (std::vector<KVector>{{5.0, 5.0}}));
    EXPECT_EQ(b.store.port(target).incoming_edges, Edges{e});
    EXPECT_TRUE(b.store.layer(layers[1]).nodes.empty());
    // The dummy's record remains readable in the store, but it belongs to no layer any more.
    EXPECT_FALSE(b.store.node(d1).layer.has_value());
}

TEST(LongEdgeSplitter, ThicknessSetsTheDummyHeightAndPortPosition) {
    struct Case {
        double thickness, stored, port_y;
    };
    // The ports sit at half the height rounded down: 5 / 2 = 2.5 gives 2. A negative thickness is
    // raised to 0, so the dummy never gets a negative height.
    for (const Case c : {Case{5.0, 5.0, 2.0}, Case{-2.0, 0.0, 0.0}}) {
        LGraphBuilder b;
        const LNodeId s = b.node(), t = b.node();
        const LEdgeId e = b.connect(s, t);
        b.store.edge(e).properties.set(copt::EDGE_THICKNESS, c.thickness);
        // split_edge is called directly, so neither the nodes nor the dummy need a layer here.
        const LNodeId dummy = b.node({}, NodeType::LONG_EDGE);
        const LEdgeId added = pr::long_edge_splitter::split_edge(b.store, e, dummy);
        // The corrected thickness is written back to the original edge, not just used for the
        // dummy, and the added segment takes the same value.
        EXPECT_EQ(b.store.edge(e).properties.get(copt::EDGE_THICKNESS), c.stored);
        EXPECT_EQ(b.store.node(dummy).size.y, c.stored);
        for (LPortId p : b.store.node(dummy).ports) EXPECT_EQ(b.store.port(p).position.y, c.port_y);
        EXPECT_EQ(b.store.edge_target_node(added), t);
        EXPECT_EQ(b.store.edge(added).properties.get(copt::EDGE_THICKNESS), c.stored);
    }
}

TEST(LongEdgeSplitter, HeadLabelsMoveToTheLastSegment) {
    LGraphBuilder b;
    const auto nodes = b.layers({1, 0, 0, 1});
    const LEdgeId e = b.connect(nodes[0][0], nodes[3][0]);
    const LLabelId head = b.edge_label(e, "head"), marked = b.edge_label(e, "marked"), tail = b.edge_label(e, "tail");
    // No placement is set on this label. It stays on the first segment with the tail label, which
    // makes up the two labels expected there.
    b.edge_label(e, "center");
    b.store.label(head).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);
    b.store.label(marked).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::HEAD);
    // An edge id that is already recorded must survive the split, so a value that differs from e
    // is used to notice overwriting.
    b.store.label(marked).properties.set(ip::END_LABEL_EDGE, LEdgeId(99));
    b.store.label(tail).properties.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::TAIL);
    split(b);
    const LNodeId d2 = b.store.layer(b.store.graph(b.graph).layers[2]).nodes[0];
    const LEdgeId last = b.store.port(b.store.node(d2).ports[1]).outgoing_edges[0];
    EXPECT_EQ(b.store.edge(last).labels, (std::vector<LLabelId>{head, marked}));
    EXPECT_EQ(b.store.edge(e).labels.size(), 2u);
    // The label now hangs on the last segment, but it remembers the original edge it came from.
    EXPECT_EQ(b.store.label(head).properties.get(ip::END_LABEL_EDGE), e);
    EXPECT_EQ(b.store.label(marked).properties.get(ip::END_LABEL_EDGE), LEdgeId(99));
}

TEST(LongEdgeSplitter, DummiesNextToLabelDummiesTakeTheirEnds) {
    LGraphBuilder b;
    const LNodeId s = b.node(), label = b.node({}, NodeType::LABEL);
    const LPortId far = b.port(s);
    // The label dummy gets a source but no target, so one split shows both how a present end is
    // taken over and how an absent one is handled.
    b.store.node(label).properties.set(ip::LONG_EDGE_SOURCE, far);
    const LEdgeId e = b.connect(s, label);
    const LNodeId dummy = b.node({}, NodeType::LONG_EDGE);
    // Set beforehand so that the check tells a removal from a property that was never written.
    b.store.node(dummy).properties.set(ip::LONG_EDGE_TARGET, far);  // removed: the label dummy has none
    pr::long_edge_splitter::split_edge(b.store, e, dummy);
    EXPECT_EQ(b.store.node(dummy).properties.try_get(ip::LONG_EDGE_SOURCE), far);
    EXPECT_FALSE(b.store.node(dummy).properties.has(ip::LONG_EDGE_TARGET));
    EXPECT_TRUE(b.store.node(dummy).properties.get(ip::LONG_EDGE_HAS_LABEL_DUMMIES));
}

TEST(LongEdgeSplitter, ATargetPortKeepsItsShortEdgesThenTheNewSegments) {
    LGraphBuilder b;
    const auto nodes = b.layers({2, 1, 1});
    const LPortId target = b.port(nodes[2][0], PortSide::WEST);
    const LPortId near = b.port(nodes[1][0], PortSide::EAST);
    const LPortId far = b.port(nodes[0][0], PortSide::EAST), far2 = b.port(nodes[0][1], PortSide::EAST);
    // Short and long edges arrive alternately at the target port: short1, long1, short2, long2.
    const LEdgeId short1 = b.edge(near, target), long1 = b.edge(far, target);
    const LEdgeId short2 = b.edge(near, target), long2 = b.edge(far2, target);
    split(b);
    const Edges& incoming = b.store.port(target).incoming_edges;
    ASSERT_EQ(incoming.size(), 4u);
    EXPECT_EQ(incoming[0], short1);
    EXPECT_EQ(incoming[1], short2);
    // The new segments have no known ids, so each is identified by the dummy it leaves, which is
    // the node its long edge now ends at.
    EXPECT_EQ(b.store.edge_source_node(incoming[2]), b.store.edge_target_node(long1));
    EXPECT_EQ(b.store.edge_source_node(incoming[3]), b.store.edge_target_node(long2));
    join(b);
    // Joining puts each long edge where its last segment stood. The first interleaving is
    // therefore not restored: the short edges stay in front.
    EXPECT_EQ(b.store.port(target).incoming_edges, (Edges{short1, short2, long1, long2}));
}

TEST(LongEdgeJoiner, PairsEdgesByIndexAndKeepsTheTargetsListOrder) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    const LNodeId dummy = b.node_in(layer, {}, NodeType::LONG_EDGE);
    const LPortId in = b.port(dummy, PortSide::WEST), out = b.port(dummy, PortSide::EAST);
    const LNodeId s = b.node(), t = b.node();
    const LPortId target = b.port(t);
    // The edges before and after enclose the dummy's two outgoing edges in the target's list, so
    // replacing them by appending at the end would be noticed.
    const LEdgeId before = b.edge(b.port(s), target);
    const LEdgeId in1 = b.edge(b.port(s), in), in2 = b.edge(b.port(s), in);
    const LEdgeId out1 = b.edge(out, target), out2 = b.edge(out, target);
    const LEdgeId after = b.edge(b.port(s), target);
    b.store.node(dummy).position = {10.0, 20.0};
    // The bend point is the dummy's position plus its west port's position: (10 + 0, 20 + 1) =
    // (10, 21).
    b.store.port(in).position = {0.0, 1.0};
    b.store.graph(b.graph).properties.set(lo::UNNECESSARY_BENDPOINTS, true);
    join(b);
    EXPECT_EQ(b.store.port(target).incoming_edges, (Edges{before, in1, in2, after}));
    EXPECT_EQ(b.store.edge(in1).bend_points, (std::vector<KVector>{{10.0, 21.0}}));
    // The outgoing halves lose both ends but keep their records, so the ids remain valid to query.
    EXPECT_FALSE(b.store.edge(out1).source.has_value());
    EXPECT_FALSE(b.store.edge(out2).target.has_value());
    // Neither half had junction points, yet the joined edge ends up with the property set.
    EXPECT_TRUE(b.store.edge(in2).properties.has(copt::JUNCTION_POINTS));
}

TEST(LongEdgeJoiner, DummiesWithoutTheirPortsAbort) {
    LGraphBuilder b;
    const LNodeId no_west = b.node({}, NodeType::LONG_EDGE);
    // Each dummy has just one of its two ports, so the abort text tells which side was looked for
    // and not found.
    b.port(no_west, PortSide::EAST);
    EXPECT_EQ(abort_text([&] { pr::long_edge_joiner::join_at(b.store, no_west, false); }),
              "long edge dummy without west port");
    const LNodeId no_east = b.node({}, NodeType::LONG_EDGE);
    b.port(no_east, PortSide::WEST);
    EXPECT_EQ(abort_text([&] { pr::long_edge_joiner::join_at(b.store, no_east, false); }),
              "long edge dummy without east port");
}

}  // namespace
