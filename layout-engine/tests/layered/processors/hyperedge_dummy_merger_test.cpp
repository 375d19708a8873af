// Neighbouring long-edge dummies of one hyperedge merge into the first of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/hyperedge_dummy_merger.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
using Nodes = std::vector<LNodeId>;
using Edges = std::vector<LEdgeId>;

// Sources in layer 0, long-edge dummies in layer 1, targets in layer 2.
struct Hyper : LGraphBuilder {
    // Member initializers run in declaration order, so these three lines also fix the order of the
    // layers in the graph. Reordering them would swap the layers.
    LayerId sources = layer();
    LayerId middle = layer();
    LayerId targets = layer();

    // Each call makes a new node with one port. To let dummies share an end, a test must keep the
    // returned port and pass it again.
    LPortId source_port() { return port(node_in(sources), PortSide::EAST); }
    LPortId target_port() { return port(node_in(targets), PortSide::WEST); }

    // A dummy at the end of the middle layer on an edge from `from` to `to`, with the long-edge ends
    // recorded as the splitter records them.
    LNodeId dummy(LPortId from, LPortId to) {
        // The west port is made first and the east port second; in() and out() rely on this and
        // read ports[0] and ports[1]. Dummies stand in the layer in the order of the calls, which
        // decides who is whose neighbour.
        const LNodeId d = node_in(middle, {}, NodeType::LONG_EDGE);
        edge(from, port(d, PortSide::WEST));
        edge(port(d, PortSide::EAST), to);
        store.node(d).properties.set(ip::LONG_EDGE_SOURCE, from);
        store.node(d).properties.set(ip::LONG_EDGE_TARGET, to);
        return d;
    }
    // Without this call neither property is set, and the dummy counts as one without label
    // dummies.
    void labels(LNodeId d, bool before) {
        store.node(d).properties.set(ip::LONG_EDGE_HAS_LABEL_DUMMIES, true);
        store.node(d).properties.set(ip::LONG_EDGE_BEFORE_LABEL_DUMMY, before);
    }
    const Nodes& middle_nodes() { return store.layer(middle).nodes; }
    // A reference to the live edge list, which a merge changes. Tests that need the earlier state
    // copy it before run().
    const Edges& in(LNodeId d) { return store.port(store.node(d).ports[0]).incoming_edges; }
    const Edges& out(LNodeId d) { return store.port(store.node(d).ports[1]).outgoing_edges; }
    // A failed ASSERT_TRUE leaves run() but not the test that called it, so the checks after it
    // still execute.
    void run() { ASSERT_TRUE(pr::hyperedge_dummy_merger::process(store, graph)); }
};

TEST(HyperedgeDummyMerger, DummiesOfOneSourcePortMergeAndKeepOnlyTheSharedSource) {
    Hyper h;
    const LPortId s = h.source_port();
    const LPortId t1 = h.target_port(), t2 = h.target_port();
    const LNodeId d1 = h.dummy(s, t1), d2 = h.dummy(s, t2);
    const Edges moved_in = h.in(d2), moved_out = h.out(d2);
    const Edges first_in = h.in(d1), first_out = h.out(d1);
    h.run();
    EXPECT_EQ(h.middle_nodes(), Nodes{d1});
    // The merged dummy stays in the store and just loses its layer, so its ports can still be read
    // below.
    EXPECT_FALSE(h.store.node(d2).layer.has_value());
    // The surviving dummy keeps its own edge first, and the moved one is appended.
    EXPECT_EQ(h.in(d1), (Edges{first_in[0], moved_in[0]}));
    EXPECT_EQ(h.out(d1), (Edges{first_out[0], moved_out[0]}));
    // Only the end at the dummy is changed: the incoming edge now ends at the west port of d1 and
    // the outgoing one starts at its east port, while the far end t2 stays.
    EXPECT_EQ(h.store.edge(moved_in[0]).target, h.store.node(d1).ports[0]);
    EXPECT_EQ(h.store.edge(moved_out[0]).source, h.store.node(d1).ports[1]);
    EXPECT_EQ(h.store.edge(moved_out[0]).target, t2);
    for (LPortId p : h.store.node(d2).ports) {
        EXPECT_TRUE(h.store.port(p).incoming_edges.empty() && h.store.port(p).outgoing_edges.empty());
    }
    EXPECT_EQ(h.store.node(d1).properties.try_get(ip::LONG_EDGE_SOURCE), s);
    // The two targets differ, so neither would be right for the merged dummy, and the property is
    // removed. The shared source still holds for both edges.
    EXPECT_FALSE(h.store.node(d1).properties.has(ip::LONG_EDGE_TARGET));
}

TEST(HyperedgeDummyMerger, DummiesOfOneTargetPortMergeAndKeepOnlyTheSharedTarget) {
    Hyper h;
    const LPortId t = h.target_port();
    const LNodeId d1 = h.dummy(h.source_port(), t);
    h.dummy(h.source_port(), t);
    h.run();
    EXPECT_EQ(h.middle_nodes(), Nodes{d1});
    EXPECT_EQ(h.in(d1).size(), 2u);
    // The mirror case: the sources differ and are dropped, the shared target stays.
    EXPECT_FALSE(h.store.node(d1).properties.has(ip::LONG_EDGE_SOURCE));
    EXPECT_EQ(h.store.node(d1).properties.try_get(ip::LONG_EDGE_TARGET), t);
}

TEST(HyperedgeDummyMerger, ARunOfThreeCollapsesIntoItsFirstDummy) {
    Hyper h;
    const LPortId s = h.source_port();
    const LNodeId d1 = h.dummy(s, h.target_port());
    const LNodeId d2 = h.dummy(s, h.target_port());
    const LNodeId d3 = h.dummy(s, h.target_port());
    // Read before run(), because afterwards the port of d3 holds no edges.
    const LEdgeId last_in = h.in(d3)[0];
    h.run();
    EXPECT_EQ(h.middle_nodes(), Nodes{d1});
    EXPECT_FALSE(h.store.node(d2).layer || h.store.node(d3).layer);
    EXPECT_EQ(h.in(d1).size(), 3u);
    // Edges arrive in layer order: index 0 is the edge of d1 itself, 1 that of d2, 2 that of d3.
    EXPECT_EQ(h.in(d1)[2], last_in);
    EXPECT_EQ(h.out(d1).size(), 3u);
}

TEST(HyperedgeDummyMerger, UnrelatedOrSeparatedDummiesStay) {
    {
        Hyper h;
        // Four different ports, so these neighbours have no end in common.
        h.dummy(h.source_port(), h.target_port());
        h.dummy(h.source_port(), h.target_port());
        h.run();
        EXPECT_EQ(h.middle_nodes().size(), 2u);
    }
    {
        Hyper h;
        const LPortId s = h.source_port();
        h.dummy(s, h.target_port());
        // An ordinary node between two dummies of one source port. Without it they would be
        // neighbours and merge, as in the first test.
        h.node_in(h.middle);
        h.dummy(s, h.target_port());
        h.run();
        EXPECT_EQ(h.middle_nodes().size(), 3u);
    }
}

// One dummy carries label dummies, the other does not: the label side decides which shared end counts.
struct LabelCase {
    const char* name;
    bool before;
    bool shared_source;  // else a shared target
    bool merges;
};

class HyperedgeDummyMergerLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(HyperedgeDummyMergerLabels, TheSideOfTheLabelDummyDecides) {
    const LabelCase& c = GetParam();
    Hyper h;
    const LPortId s = h.source_port(), t = h.target_port();
    // Just one end is shared, and the other comes from a fresh port each time, so a merge can rest
    // on that end alone.
    const LNodeId d1 = c.shared_source ? h.dummy(s, h.target_port()) : h.dummy(h.source_port(), t);
    h.labels(d1, c.before);
    // The second dummy gets no label properties, so the side recorded on d1 has to decide for the
    // pair.
    c.shared_source ? h.dummy(s, h.target_port()) : h.dummy(h.source_port(), t);
    h.run();
    EXPECT_EQ(h.middle_nodes().size(), c.merges ? 1u : 2u);
}

// A dummy before its label dummy merges over a shared source, one after it over a shared target;
// the other two combinations stay apart. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HyperedgeDummyMergerLabels,
                         testing::Values(LabelCase{"before_shared_source", true, true, true},
                                         LabelCase{"before_shared_target", true, false, false},
                                         LabelCase{"after_shared_target", false, false, true},
                                         LabelCase{"after_shared_source", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HyperedgeDummyMerger, DummiesOnBothSidesOfTheirLabelDummiesNeverMerge) {
    Hyper h;
    const LPortId s = h.source_port(), t = h.target_port();
    // Both dummies share source and target, so nothing but the differing label sides can keep them
    // apart.
    h.labels(h.dummy(s, t), true);
    h.labels(h.dummy(s, t), false);
    h.run();
    EXPECT_EQ(h.middle_nodes().size(), 2u);
}

TEST(HyperedgeDummyMerger, WithoutDummiesOnlyThePortsAreNumbered) {
    {
        LGraphBuilder b;
        // A graph without layers must succeed as well.
        ASSERT_TRUE(pr::hyperedge_dummy_merger::process(b.store, b.graph));
    }
    LGraphBuilder b;
    const auto nodes = b.layers({2, 2});
    const LEdgeId e = b.connect(nodes[0][0], nodes[1][0]);
    const LPortId lone = b.port(nodes[0][1], PortSide::EAST);
    // A leftover value that has to be overwritten, which shows that numbering does not rely on ids
    // being clear beforehand.
    b.store.port(lone).id = 7;
    ASSERT_TRUE(pr::hyperedge_dummy_merger::process(b.store, b.graph));
    EXPECT_EQ(b.store.layer(b.store.graph(b.graph).layers[0]).nodes, nodes[0]);
    EXPECT_EQ(b.store.layer(b.store.graph(b.graph).layers[1]).nodes, nodes[1]);
    // Ports joined by an edge get one number, and numbers start at 0. The unconnected port is a
    // group of its own and gets the next one, 1.
    EXPECT_EQ(b.store.port(*b.store.edge(e).source).id, 0);
    EXPECT_EQ(b.store.port(*b.store.edge(e).target).id, 0);
    EXPECT_EQ(b.store.port(lone).id, 1);
}

TEST(HyperedgeDummyMerger, LongChainsAndLongRunsStayFlat) {
    // Large enough that a recursion one call deep per port could exhaust the stack, and that work
    // growing with the square of N would be noticed.
    constexpr std::size_t N = 100'000;
    {
        // One edge through N layers of dummies: numbering walks the whole chain.
        LGraphBuilder b;
        LPortId previous = b.port(b.node_in(b.layer()), PortSide::EAST);
        const LPortId first = previous;
        for (std::size_t i = 0; i < N; ++i) {
            // Each dummy has a layer to itself, so nothing can merge. The number has to pass from
            // the west port to the east port inside every dummy for both chain ends to get 0.
            const LNodeId d = b.node_in(b.layer(), {}, NodeType::LONG_EDGE);
            b.edge(previous, b.port(d, PortSide::WEST));
            previous = b.port(d, PortSide::EAST);
        }
        const LPortId last = b.port(b.node_in(b.layer()), PortSide::WEST);
        b.edge(previous, last);
        ASSERT_TRUE(pr::hyperedge_dummy_merger::process(b.store, b.graph));
        EXPECT_EQ(b.store.port(first).id, 0);
        EXPECT_EQ(b.store.port(last).id, 0);
    }
    {
        // N dummies of one source port side by side: they collapse into one.
        Hyper h;
        const LPortId s = h.source_port(), t = h.target_port();
        // All share both ends, so the run shrinks to its first dummy. Erasing them from the layer
        // one by one would shift the rest each time.
        for (std::size_t i = 0; i < N; ++i) h.dummy(s, t);
        const LNodeId first = h.middle_nodes().front();
        h.run();
        EXPECT_EQ(h.middle_nodes(), Nodes{first});
        EXPECT_EQ(h.in(first).size(), N);
        // The moved edges stay separate parallel edges and are not combined, so the target port
        // still sees N of them.
        EXPECT_EQ(h.store.port(t).incoming_edges.size(), N);
    }
}

}  // namespace
