// The block placer's neighbourhood: running numbers, layer ids, neighbour lists by straightness
// priority and by position.
#include <gtest/gtest.h>

#include <vector>

#include "layered/p4nodes/bk_fixture.hpp"

namespace {

using namespace bk_fixture;
using morvik::alg_layered::p4nodes::Neighbor;

// Keeps list order and repeats, so comparing the result also checks sorting and count.
std::vector<LNodeId> nodes_of(std::span<const Neighbor> list) {
    std::vector<LNodeId> out;
    for (const Neighbor& n : list) out.push_back(n.node);
    return out;
}

// Tells parallel edges from the same neighbour apart, which the node list cannot.
std::vector<LEdgeId> edges_of(std::span<const Neighbor> list) {
    std::vector<LEdgeId> out;
    for (const Neighbor& n : list) out.push_back(n.edge);
    return out;
}

TEST(NeighborhoodInformation, NumbersLayersAndNodesInOrder) {
    BkGraph g;
    const LayerId empty = g.layer();
    const LayerId l1 = g.layer();
    const LayerId l2 = g.layer();
    const LNodeId a = g.node_at(l1, 10), b = g.node_at(l1, 10), c = g.node_at(l2, 10);
    // A stale id, to show that build_for overwrites what it finds.
    g.store.node(a).id = 42;
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    EXPECT_EQ(info.node_count, 3u);
    // The empty first layer still takes index 0, so the layers with nodes get 1 and 2.
    EXPECT_EQ(info.layer_index, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(g.store.layer(empty).id, 0);
    EXPECT_EQ(g.store.layer(l1).id, 1);
    EXPECT_EQ(g.store.layer(l2).id, 2);
    EXPECT_EQ(g.store.node(a).id, 0);
    EXPECT_EQ(g.store.node(b).id, 1);
    EXPECT_EQ(g.store.node(c).id, 2);
    // Positions restart in each layer, while the ids above run on through the graph: c has id 2
    // but position 0.
    EXPECT_EQ(info.node_index.values, (std::vector<std::int32_t>{0, 1, 0}));
    // Node 1 is b, last in its own layer although c is numbered after it.
    EXPECT_TRUE(info.is_last_in_layer(BkNodeId{1}));
    EXPECT_FALSE(info.is_last_in_layer(BkNodeId{0}));
}

TEST(NeighborhoodInformation, EmptyLayersGetIds) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    // Equal ids in both layers show that numbering does not depend on a layer having nodes.
    g.store.layer(l0).id = 7;
    g.store.layer(l1).id = 7;
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    EXPECT_EQ(info.node_count, 0u);
    EXPECT_EQ(g.store.layer(l0).id, 0);
    EXPECT_EQ(g.store.layer(l1).id, 1);
}

// Each case: the priorities of three incoming edges from nodes at positions 2, 0, 1 of the layer
// before, and the positions whose edges are kept, in list order.
struct PriorityCase {
    // Entry i belongs to the i-th edge created, not to the source at position i.
    std::vector<int> priorities;
    std::vector<int> kept;
};

class NeighborPriorities : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(NeighborPriorities, KeepTheHighestPriorityByPosition) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const std::vector<LNodeId> sources{g.node_at(l0, 10), g.node_at(l0, 10), g.node_at(l0, 10)};
    const LNodeId v = g.node_at(l1, 10);
    const int from[] = {2, 0, 1};
    // Linking in the order 2, 0, 1 makes creation order differ from position order, so an unsorted
    // list would fail. With priorities 0, 2, 2 the edge from position 2 is dropped and positions 0
    // and 1 remain.
    for (std::size_t i = 0; i < 3; ++i) g.link(sources[from[i]], v, 0, 0, GetParam().priorities[i]);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    std::vector<LNodeId> expected;
    for (int position : GetParam().kept) expected.push_back(sources[position]);
    EXPECT_EQ(nodes_of(info.left_neighbors(info.number_of(g.store, v))), expected);
}

// With all priorities at -1 nothing is kept, although -1 is the highest present: a negative
// priority never counts. With 3, 5, 3 only the edge from position 0 survives.
INSTANTIATE_TEST_SUITE_P(Cases, NeighborPriorities,
                         ::testing::Values(PriorityCase{{0, 0, 0}, {0, 1, 2}}, PriorityCase{{0, 2, 2}, {0, 1}},
                                           PriorityCase{{2, 0, 2}, {1, 2}}, PriorityCase{{-1, -1, -1}, {}},
                                           PriorityCase{{-1, 0, 0}, {0, 1}}, PriorityCase{{3, 5, 3}, {0}}));

TEST(NeighborhoodInformation, EdgesFromOneNeighbourKeepPortThenEdgeOrder) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId low = g.node_at(l0, 10);
    const LNodeId u = g.node_at(l0, 10);
    const LNodeId v = g.node_at(l1, 10);
    const LPortId first = g.port(v, PortSide::WEST);
    const LPortId second = g.port(v, PortSide::WEST);
    // The first edge goes to the second port, so port order and edge creation order disagree.
    const LEdgeId e1 = g.edge(g.port(u, PortSide::EAST), second);
    const LEdgeId e2 = g.edge(g.port(u, PortSide::EAST), first);
    // Its source is at position 0, so it must come first despite entering the second port.
    const LEdgeId e3 = g.edge(g.port(low, PortSide::EAST), second);
    const LEdgeId e4 = g.edge(g.port(u, PortSide::EAST), first);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    // Collected by port, then edge: e2, e4 (first port), e1, e3 (second); sorted stably by position.
    EXPECT_EQ(edges_of(info.left_neighbors(info.number_of(g.store, v))), (std::vector<LEdgeId>{e3, e2, e4, e1}));
    // Each edge leaves u through its own port, made in the same order as the edges, and all lead
    // to v, so the order is e1, e2, e4.
    EXPECT_EQ(edges_of(info.right_neighbors(info.number_of(g.store, u))), (std::vector<LEdgeId>{e1, e2, e4}));
}

TEST(NeighborhoodInformation, SelfLoopsAndInLayerEdgesAreNoNeighbours) {
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a = g.node_at(l0, 10), b = g.node_at(l0, 10), c = g.node_at(l1, 10);
    // The self-loop also enters a and the next edge enters b, so without the layer check both
    // would appear in the left lists tested below.
    g.link(a, a);
    g.link(a, b);
    const LEdgeId kept = g.link(a, c);
    const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
    EXPECT_EQ(edges_of(info.right_neighbors(info.number_of(g.store, a))), (std::vector<LEdgeId>{kept}));
    EXPECT_TRUE(info.left_neighbors(info.number_of(g.store, a)).empty());
    EXPECT_TRUE(info.left_neighbors(info.number_of(g.store, b)).empty());
}

}  // namespace
