// Blocks of one candidate: median alignment by direction, marked edges, inner shifts and block sizes,
// and the candidate's geometric queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "layered/p4nodes/bk_fixture.hpp"

namespace {

using namespace bk_fixture;

// Four left neighbours n0..n3 of one node v.
struct FourNeighbours {
    BkGraph g;
    // Entry i of n and entry i of e belong together: e[i] joins n[i] to v, so one index in a case
    // names both the neighbour and its edge.
    std::vector<LNodeId> n;
    std::vector<LEdgeId> e;
    LNodeId v;

    FourNeighbours() {
        const LayerId l0 = g.layer(), l1 = g.layer();
        // Nodes are appended to the layer, so n[i] stands at position i from the top and the two
        // medians are n[1] and n[2].
        for (int i = 0; i < 4; ++i) n.push_back(g.node_at(l0, 10));
        v = g.node_at(l1, 10);
        for (int i = 0; i < 4; ++i) e.push_back(g.link(n[i], v));
    }

    // The root v gets in a RIGHT candidate of the direction with the given edges marked.
    LNodeId root_of_v(VerticalDirection direction, std::vector<int> marked_edges) {
        // The neighbourhood is built from the finished graph, since it supplies both the node
        // count for the layout and the numbers used to look up roots.
        const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
        BKAlignedLayout layout(info.node_count, direction, HorizontalDirection::RIGHT);
        MarkedEdges marked(g.store.edges.size());
        for (int i : marked_edges) marked.add(e[i]);
        bk_aligner::vertical_alignment(g.store, info, layout, marked);
        // The layout works with block placer numbers, so v is translated on the way in and its
        // root translated back on the way out.
        return info.node(layout.root[info.number_of(g.store, v)]);
    }
};

struct MedianCase {
    VerticalDirection direction;
    std::vector<int> marked;
    int root;  // index of the neighbour v is aligned with, -1 for v itself
};

class MedianAlignment : public ::testing::TestWithParam<MedianCase> {};

TEST_P(MedianAlignment, TriesTheMediansInTheVerticalDirection) {
    FourNeighbours f;
    const MedianCase& c = GetParam();
    EXPECT_EQ(f.root_of_v(c.direction, c.marked), c.root < 0 ? f.v : f.n[c.root]);
}

// DOWN tries n[1] first and UP n[2]. Marking the edge of the first choice makes v fall back to the
// other median, and marking both leaves v as its own root. In the last case only the outer edges
// are marked, which are no medians, so UP still picks n[2].
INSTANTIATE_TEST_SUITE_P(Cases, MedianAlignment,
                         ::testing::Values(MedianCase{VerticalDirection::DOWN, {}, 1},
                                           MedianCase{VerticalDirection::UP, {}, 2},
                                           MedianCase{VerticalDirection::DOWN, {1}, 2},
                                           MedianCase{VerticalDirection::UP, {2}, 1},
                                           MedianCase{VerticalDirection::DOWN, {1, 2}, -1},
                                           MedianCase{VerticalDirection::UP, {0, 3}, 2}));

TEST(BkAligner, AlignedNeighboursOfOneLayerNeverCross) {
    // a0 above a1 in the first layer; b0 above b1 in the second, b0 linked to a1, b1 to a0 and a1.
    BkGraph g;
    const LayerId l0 = g.layer(), l1 = g.layer();
    const LNodeId a0 = g.node_at(l0, 10), a1 = g.node_at(l0, 10);
    const LNodeId b0 = g.node_at(l1, 10), b1 = g.node_at(l1, 10);
    g.link(a1, b0);
    g.link(a0, b1);
    g.link(a1, b1);
    // DOWN takes the second layer from the top, so b0 claims a1 before b1 gets its turn.
    const Candidate c(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    EXPECT_EQ(c.root(g, b0), c.at(g, a1));
    // b1's medians a0 (position 0) and a1 (taken) lie above the last aligned position: b1 stays alone.
    EXPECT_EQ(c.root(g, b1), c.at(g, b1));
}

TEST(BkAligner, OneNodeBlock) {
    BkGraph g;
    const LNodeId v = g.node_at(g.layer(), 30, NodeType::NORMAL, 4, 6);
    const Candidate c(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    // The inner shift leaves room for the top margin, 4, and the block size is 4 + 30 + 6 = 40. A
    // block of one node is a ring that points to itself.
    EXPECT_EQ(c.inner(g, v), 4.0);
    EXPECT_EQ(c.layout.block_size[c.at(g, v)], 40.0);
    EXPECT_EQ(c.layout.align[c.at(g, v)], c.at(g, v));
}

struct OffsetCase {
    HorizontalDirection direction;
    // The node ids exist only once the test body has built its graph, so a case holds a function
    // that picks the expected root from them.
    LNodeId (*root)(LNodeId left, LNodeId right);
};

class PortOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(PortOffsets, MakeTheBlockEdgeStraight) {
    // Ports at 10 on the left node and 30 on the right one: the right node sits 20 higher.
    BkGraph g;
    const LNodeId left = g.node_at(g.layer(), 40);
    const LNodeId right = g.node_at(g.layer(), 40);
    g.link(left, right, 10, 30);
    const Candidate c(g, VerticalDirection::DOWN, GetParam().direction);
    EXPECT_EQ(c.root(g, left), c.at(g, GetParam().root(left, right)));
    EXPECT_EQ(c.inner(g, right) - c.inner(g, left), -20.0);
    // Shifts are measured from the block's top, whichever node is the root. The right node is at 0
    // and the left at 20, so both ports lie at 30 (20 + 10 and 0 + 30), and the left node's bottom
    // at 20 + 40 gives the size 60.
    EXPECT_EQ(c.inner(g, right), 0.0);
    EXPECT_EQ(c.layout.block_size[c.root(g, left)], 60.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortOffsets,
                         ::testing::Values(OffsetCase{HorizontalDirection::RIGHT, [](LNodeId l, LNodeId) { return l; }},
                                           OffsetCase{HorizontalDirection::LEFT, [](LNodeId, LNodeId r) { return r; }}));

TEST(BkAligner, MarginsWidenTheBlock) {
    // Left node: margins 5 and 7; right node: margin top 30, height 10, margin bottom 2, ports level.
    BkGraph g;
    const LNodeId left = g.node_at(g.layer(), 20, NodeType::NORMAL, 5, 7);
    const LNodeId right = g.node_at(g.layer(), 10, NodeType::NORMAL, 30, 2);
    g.link(left, right);
    const Candidate c(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    // Level ports give both nodes the same shift, and the larger top margin, 30, decides it. Below
    // that line the left node needs 20 + 7 = 27 and the right only 10 + 2 = 12, so the size is 30
    // + 27 = 57.
    EXPECT_EQ(c.inner(g, left), 30.0);
    EXPECT_EQ(c.inner(g, right), 30.0);
    EXPECT_EQ(c.layout.block_size[c.root(g, left)], 57.0);
}

TEST(BkAligner, OnlyDummiesAfterTheRoot) {
    BkGraph g;
    const LNodeId n0 = g.node_at(g.layer(), 10);
    const LNodeId d1 = g.node_at(g.layer(), 0, NodeType::LONG_EDGE);
    const LNodeId d2 = g.node_at(g.layer(), 0, NodeType::LONG_EDGE);
    // No edge joins d2 to n3, so a second block starts here.
    const LNodeId n3 = g.node_at(g.layer(), 10);
    const LNodeId d4 = g.node_at(g.layer(), 0, NodeType::LONG_EDGE);
    g.link(n0, d1);
    g.link(d1, d2);
    g.link(n3, d4);
    const Candidate c(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    // The flag is kept at the root and does not count the root itself: n0 is a normal node, yet
    // the block qualifies.
    EXPECT_TRUE(c.layout.only_dummies[c.root(g, d2)]);
    EXPECT_TRUE(c.layout.only_dummies[c.root(g, d4)]);
    // A normal node after the root.
    BkGraph h;
    const LNodeId m0 = h.node_at(h.layer(), 10);
    const LNodeId m1 = h.node_at(h.layer(), 0, NodeType::LONG_EDGE);
    const LNodeId m2 = h.node_at(h.layer(), 10);
    h.link(m0, m1);
    h.link(m1, m2);
    const Candidate k(h, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    // This makes sure that m2 really joined m0's block, so that the flag read next is the one m2
    // should have cleared.
    EXPECT_EQ(k.root(h, m2), k.at(h, m0));
    EXPECT_FALSE(k.layout.only_dummies[k.root(h, m2)]);
}

TEST(BkAlignedLayout, LayoutSizeWithoutNodesIsNegativeInfinity) {
    const BKAlignedLayout layout(0, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    // Negative infinity is less than the size of any layout with real extents, which zero would
    // not be.
    EXPECT_EQ(layout.layout_size(), -std::numeric_limits<double>::infinity());
}

TEST(BkAlignedLayout, LayoutSizeIgnoresNaN) {
    BKAlignedLayout layout(3, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double y[] = {5.0, nan, 20.0};
    const double size[] = {10.0, 10.0, nan};
    for (std::uint32_t i = 0; i < 3; ++i) {
        layout.set_y(BkNodeId{i}, y[i]);
        layout.block_size[BkNodeId{i}] = size[i];
    }
    // Only node 0 has a usable bottom, 5 + 10 = 15; the other two sums are NaN. The smallest top
    // is 5, so the size is 15 - 5 = 10.
    EXPECT_EQ(layout.layout_size(), 10.0);
}

TEST(BkAlignedLayout, ShiftBlockMovesTheWholeRing) {
    BkGraph g;
    const LNodeId a = g.node_at(g.layer(), 10), b = g.node_at(g.layer(), 10), c = g.node_at(g.layer(), 10);
    // This node goes below c in the third layer and gets no edge, so it forms a block of its own.
    const LNodeId alone = g.node_at(g.store.graph(g.graph).layers[2], 10);
    g.link(a, b);
    g.link(b, c);
    Candidate k(g, VerticalDirection::DOWN, HorizontalDirection::RIGHT);
    for (std::uint32_t i = 0; i < 4; ++i) k.layout.set_y(BkNodeId{i}, 1.0);
    // The shift starts from b, the middle of the block and not its root, and must still reach a
    // and c: 1 + 2.5 = 3.5 for all three.
    k.layout.shift_block(k.at(g, b), 2.5);
    EXPECT_EQ(k.y(g, a), 3.5);
    EXPECT_EQ(k.y(g, b), 3.5);
    EXPECT_EQ(k.y(g, c), 3.5);
    EXPECT_EQ(k.y(g, alone), 1.0);
}

}  // namespace
