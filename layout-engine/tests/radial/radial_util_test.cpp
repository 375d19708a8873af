// The radial tree view: successors, tree parents, levels, leaf counts, largest diagonal and the
// checked tree with its walk budget.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_radial/p1position/wedge_space.hpp"
#include "alg_radial/util.hpp"
#include "radial_fixture.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace util = morvik::alg_radial::util;
using morvik::alg_radial::options::AnnulusWedgeCriteria;
using ruv_fixture::NodeId;
using ruv_fixture::RuvBuilder;
using ruv_fixture::ShapeId;

using Nodes = std::vector<NodeId>;

// Edge order decides list order. The doubled edge r to a yields a twice, and the edge ending at
// d's port yields d. Successors need an edge whose source is the node itself, so c is missing, and
// inner is missing because it sits inside r.
TEST(RadialUtil, SuccessorsKeepDuplicatesAndFollowOnlyNodeSourcedEdges) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 10, 10);
    const NodeId a = b.node("a", 0, 0, 10, 10);
    const NodeId c = b.node("c", 0, 0, 10, 10);
    const NodeId d = b.node("d", 0, 0, 10, 10);
    const NodeId inner = b.node("inner", 0, 0, 5, 5, r);
    const auto rp = b.port(r, "rp", 0, 0, 1, 1);
    const auto dp = b.port(d, "dp", 0, 0, 1, 1);
    radial_fixture::edges(b, {{r, a}, {r, a}});
    b.edge("e3", ShapeId::port(rp), ShapeId::node(c));  // leaves a port: not a tree edge
    b.edge("e4", ShapeId::node(r), ShapeId::port(dp));  // ends at a port: stands for d
    b.edge("e5", r, inner);                               // into r's own level
    EXPECT_EQ(util::get_successors(b.g, r), (Nodes{a, a, d}));
    // Asking for r twice simply appends its successors twice; only the set variant below removes
    // repeats, keeping the first occurrence.
    EXPECT_EQ(util::get_next_level_nodes(b.g, Nodes{r, r}), (Nodes{a, a, d, a, a, d}));
    EXPECT_EQ(util::get_next_level_node_set(b.g, Nodes{r, r}), (Nodes{a, d}));
    EXPECT_EQ(util::get_tree_parent(b.g, d), r);
    // The two directions are not mirror images: c names r as its tree parent although r does not
    // list c as a successor.
    EXPECT_EQ(util::get_tree_parent(b.g, c), r);  // the port's node
    EXPECT_EQ(util::get_tree_parent(b.g, r), std::nullopt);

    // The tree view is built even though a is reached twice. Its next level, asked for without
    // repeats, must agree with the free function; the doubled edge only costs it the name of a
    // proper tree.
    auto tree = radial_fixture::tree(b, r);
    EXPECT_EQ(tree.next_level(Nodes{r, r}, true), (Nodes{a, d}));
    EXPECT_FALSE(tree.is_proper_tree());
}

// Leaves are counted once per path. Node a has the leaves c and d, so 2, and r counts a once for
// each of its two edges: 2 + 2 = 4. A leaf counts as 1.
TEST(RadialUtil, LeafCountsCountDuplicatesTwice) {
    RuvBuilder b;
    const NodeId r = b.node("r", 0, 0, 3, 4);
    const NodeId a = b.node("a", 0, 0, 3, 4);
    const NodeId c = b.node("c", 0, 0, 6, 8);
    const NodeId d = b.node("d", 0, 0, 0, 0);
    radial_fixture::edges(b, {{r, a}, {r, a}, {a, c}, {a, d}});
    auto tree = radial_fixture::tree(b, r);
    morvik::alg_radial::p1position::WedgeSpace leaves(AnnulusWedgeCriteria::LEAF_NUMBER, tree);
    EXPECT_EQ(leaves.of(r), 4.0);
    EXPECT_EQ(leaves.of(a), 2.0);
    EXPECT_EQ(leaves.of(d), 1.0);
    // Here a node's space is the larger of its own diagonal and the sum over its successors. The 3
    // by 4 boxes have diagonal 5, c has 10 and d has 0. So a takes max(5, 10 + 0) = 10, and r,
    // with a listed twice, max(5, 10 + 10) = 20.
    morvik::alg_radial::p1position::WedgeSpace sizes(AnnulusWedgeCriteria::NODE_SIZE, tree);
    EXPECT_EQ(sizes.of(a), 10.0);  // children 10 + 0 beat its own diagonal 5
    EXPECT_EQ(sizes.of(r), 20.0);
    EXPECT_EQ(sizes.of(d), 0.0);
}

// An empty graph gives 0. The 6 by 8 node nested in a has diagonal 10 and beats a's own 5, so the
// search must descend. A NaN diagonal must never become the running maximum, since no later
// comparison with it would be true.
TEST(RadialUtil, LargestDiagonalOverAllDescendantsIgnoresNaN) {
    RuvBuilder b;
    EXPECT_EQ(util::find_largest_node_in_graph(b.g, b.root()), 0.0);
    const NodeId a = b.node("a", 0, 0, 3, 4);
    b.node("nan", 0, 0, std::numeric_limits<double>::quiet_NaN(), 1);
    b.node("inner", 0, 0, 6, 8, a);
    EXPECT_EQ(util::find_largest_node_in_graph(b.g, b.root()), 10.0);
    EXPECT_EQ(util::find_largest_node_in_graph(b.g, a), 10.0);
}

TEST(RadialUtil, ClippedCentreLineRunsBetweenTheBoxes) {
    const util::ClippedLine line = util::clip_centre_line({-5, -5, 10, 10}, {15, -10, 10, 20});
    EXPECT_EQ(line.start, (ruv_fixture::KVector{5, 0}));
    EXPECT_EQ(line.end, (ruv_fixture::KVector{15, 0}));
    // The centres are (5, 5) and (25, 45), so the line goes down 2 for each 1 across. It leaves
    // the first box through its bottom at y = 10, 5 below the centre and thus 2.5 across, at x =
    // 7.5. By symmetry it enters the second at (22.5, 40).
    const util::ClippedLine diagonal = util::clip_centre_line({0, 0, 10, 10}, {20, 40, 10, 10});
    EXPECT_EQ(diagonal.start, (ruv_fixture::KVector{7.5, 10}));
    EXPECT_NEAR(diagonal.end.x, 22.5, 1e-12);
    EXPECT_NEAR(diagonal.end.y, 40, 1e-12);
}

// A cycle below the root, and chains of doubled edges whose unfolding explodes, are no trees; a
// node reached along two paths is.
TEST(RadialUtil, TreeCheckRejectsCyclesAndExplodingUnfoldings) {
    {
        RuvBuilder b;
        const NodeId r = b.node("r", 0, 0, 1, 1);
        const NodeId a = b.node("a", 0, 0, 1, 1);
        const NodeId c = b.node("c", 0, 0, 1, 1);
        // The root r has no incoming edge, so only the walk below it can notice that a and c lead
        // to each other.
        radial_fixture::edges(b, {{r, a}, {a, c}, {c, a}});
        EXPECT_EQ(util::RadialTree::build(b.g, r).error(), "The given graph is not a tree!");
    }
    // Three doubled edges unfold to 2 + 4 + 8 = 14 visits below the root, which is accepted. Forty
    // would need more than 2^40, so the check has to give up on a budget and not finish the walk.
    for (int doubled : {3, 40}) {
        RuvBuilder b;
        NodeId last = b.node("r", 0, 0, 1, 1);
        const NodeId r = last;
        for (int i = 0; i < doubled; ++i) {
            const NodeId n = b.node("n" + std::to_string(i), 0, 0, 1, 1);
            b.edge("a" + std::to_string(i), last, n);
            b.edge("b" + std::to_string(i), last, n);
            last = n;
        }
        auto tree = util::RadialTree::build(b.g, r);
        EXPECT_EQ(tree.has_value(), doubled == 3) << doubled;
    }
    {
        RuvBuilder b;
        const NodeId r = b.node("r", 0, 0, 1, 1);
        const NodeId a = b.node("a", 0, 0, 1, 1);
        const NodeId c = b.node("c", 0, 0, 1, 1);
        const NodeId d = b.node("d", 0, 0, 1, 1);
        // A diamond: d is reached through a and through c. The walk ends, so the tree is built,
        // but it is not a proper one.
        radial_fixture::edges(b, {{r, a}, {r, c}, {a, d}, {c, d}});
        auto tree = radial_fixture::tree(b, r);
        EXPECT_FALSE(tree.is_proper_tree());
    }
}

}  // namespace
