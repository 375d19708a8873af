// Edge-aware constraints of horizontal post-compaction: stretching, the smallest half spacing and
// the three orthogonal sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "abort_text.hpp"
#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_layered/compaction/edge_aware_scanline.hpp"

namespace {

using namespace morvik::alg_layered::compaction;
namespace ac = morvik::alg_common::compaction;
using morvik::alg_layered::graph::NodeType;
using morvik::graph::RuvRectangle;

// The segment number picks the entry of node_sides given to calculation(), so it must be below
// that vector's size. The CNode belongs to no group until a test adds it to one.
ac::CNode segment_cnode(std::uint32_t segment, RuvRectangle box) {
    ac::CNode n;
    n.origin = {ac::CNodeOrigin::VERTICAL_SEGMENT, segment};
    n.hitbox = box;
    return n;
}

// The node number picks the type and spacings in calculation(), not the side flags, so nodes and
// segments may both be numbered from 0.
ac::CNode node_cnode(std::uint32_t node, RuvRectangle box) {
    ac::CNode n;
    n.origin = {ac::CNodeOrigin::LAYERED_NODE, node};
    n.hitbox = box;
    return n;
}

// A side set to true is one where the stretch test below expects the segment's end to stay put;
// false leaves that end free to be stretched.
DirectionFlags sides(bool up, bool down) {
    DirectionFlags f;
    f.set(Direction::UP, up);
    f.set(Direction::DOWN, down);
    return f;
}

EdgeAwareScanlineConstraintCalculation calculation(std::vector<DirectionFlags> node_sides,
                                                   std::vector<NodeType> types = {NodeType::NORMAL},
                                                   double node_spacing = 20.0, EdgeRouting routing = EdgeRouting::ORTHOGONAL) {
    // Taken before types is moved from: both spacing vectors need one entry per node type, and the
    // order in which the constructor's arguments are evaluated is not fixed.
    const std::size_t n = types.size();
    return EdgeAwareScanlineConstraintCalculation(std::move(node_sides), std::vector<double>(n, node_spacing),
                                                  std::vector<double>(n, 10.0), std::move(types), 10.0, routing);
}

TEST(EdgeAwareScanline, HalfSpacing) {
    struct Case {
        double spacing;
        double half;
    };
    // The expected values are half the spacing less 0.5, floored at 0: 20 gives 9.5, while 0.5
    // would give -0.25 and so 0. NaN also has to end as 0 rather than spread into the hitboxes.
    for (const Case& c : {Case{10.0, 4.5}, Case{1.0, 0.0}, Case{0.5, 0.0}, Case{-3.0, 0.0},
                          Case{std::nan(""), 0.0}, Case{20.0, 9.5}}) {
        EXPECT_EQ(half_spacing(c.spacing), c.half) << c.spacing;
    }
}

TEST(EdgeAwareScanline, SegmentsStretchAwayFromTheirNode) {
    const auto calc = calculation({sides(false, false), sides(true, false), sides(true, true)});
    const RuvRectangle box{10.0, 20.0, 0.0, 30.0};
    struct Case {
        std::uint32_t segment;
        double y;
        double height;
    };
    // At most one end moves, by 4.5 plus 0.01. With both sides false it is the top: y goes from 20
    // to 15.49 and the bottom stays at 50. With UP set the bottom moves instead, and with both set
    // neither does.
    for (const Case& c : {Case{0, 20.0 - 4.51, 34.51}, Case{1, 20.0, 34.51}, Case{2, 20.0, 30.0}}) {
        ac::CNode n = segment_cnode(c.segment, box);
        calc.stretch(n, 4.5);
        EXPECT_DOUBLE_EQ(n.hitbox.y, c.y) << c.segment;
        EXPECT_DOUBLE_EQ(n.hitbox.height, c.height) << c.segment;
    }
    // Stretching back leaves the segment 0.02 taller; a node comes back.
    ac::CNode s = segment_cnode(0, box);
    calc.stretch(s, 4.5);
    // The 0.01 is added whatever the sign, so the way back is 4.49, not 4.51: y ends at 15.49 +
    // 4.49 = 19.98. Nodes get no such extra and return exactly.
    calc.stretch(s, -4.5);
    EXPECT_NEAR(s.hitbox.height, 30.02, 1e-9);
    EXPECT_NEAR(s.hitbox.y, 19.98, 1e-9);
    ac::CNode node = node_cnode(0, box);
    calc.stretch(node, 3.0);
    EXPECT_EQ(node.hitbox, (RuvRectangle{10.0, 17.0, 0.0, 36.0}));
    calc.stretch(node, -3.0);
    EXPECT_EQ(node.hitbox, box);
}

TEST(EdgeAwareScanline, SmallestHalfSpacing) {
    const auto calc = calculation({sides(false, false)}, {NodeType::NORMAL, NodeType::EXTERNAL_PORT}, 20.0);
    ac::CGraph empty;
    EXPECT_EQ(calc.min_half_spacing(empty), 0.0);
    ac::CGraph ports;
    ports.cnodes = {node_cnode(1, {}), node_cnode(1, {})};
    // The port's spacing entry is 20 like the normal node's, so counting ports would give 9.5
    // here.
    EXPECT_EQ(calc.min_half_spacing(ports), 0.0);  // only external ports: no finite spacing
    ac::CGraph mixed;
    mixed.cnodes = {node_cnode(0, {}), node_cnode(1, {}), segment_cnode(0, {})};
    // The segment's spacing of 10 gives 4.5, smaller than the 9.5 of the normal node. Once the
    // segment is popped, the node's value is what remains.
    EXPECT_EQ(calc.min_half_spacing(mixed), 4.5);
    mixed.cnodes.pop_back();
    EXPECT_EQ(calc.min_half_spacing(mixed), 9.5);
}

TEST(EdgeAwareScanline, OrthogonalSweepsConstrainNeighboursAndDrift) {
    // Two nodes side by side and a segment between them: each sweep pairs neighbours.
    ac::CGraph g;
    g.cnodes = {node_cnode(0, {0.0, 0.0, 20.0, 20.0}), segment_cnode(0, {40.0, 0.0, 0.0, 20.0}),
                node_cnode(1, {60.0, 0.0, 20.0, 20.0})};
    for (std::size_t i = 0; i < 3; ++i) g.group_add_cnode(g.add_cgroup(), i);
    // One group per CNode, each with its CNode as representative. The group sweep goes by
    // main_node, so it has to be set before the graph is moved into the compactor.
    for (std::size_t i = 0; i < 3; ++i) g.group(i).main_node = i;
    ac::OneDimensionalCompactor compactor(std::move(g));
    auto calc = calculation({sides(false, false)}, {NodeType::NORMAL, NodeType::NORMAL});
    ASSERT_TRUE(calc.calculate_constraints(compactor).has_value());
    const ac::CGraph& out = compactor.cgraph;
    // Only the two left CNodes are asked for constraints, as each of them has a neighbour to its
    // right.
    EXPECT_FALSE(out.cnodes[0].constraints.empty());
    EXPECT_FALSE(out.cnodes[1].constraints.empty());
    // The segment: 0.02 from the segment sweep and 0.02 more as its group's representative.
    EXPECT_NEAR(out.cnodes[1].hitbox.height, 20.04, 1e-9);
    // Each stretch and its undoing lift the top by 0.02, and the segment goes through two such
    // rounds. The node, stretched symmetrically, is compared exactly below.
    EXPECT_NEAR(out.cnodes[1].hitbox.y, -0.04, 1e-9);
    EXPECT_EQ(out.cnodes[0].hitbox, (RuvRectangle{0.0, 0.0, 20.0, 20.0}));
}

TEST(EdgeAwareScanline, GroupMembersBesideTheRepresentativeShrink) {
    ac::CGraph g;
    g.cnodes = {node_cnode(0, {0.0, 0.0, 20.0, 20.0}), segment_cnode(0, {10.0, 20.0, 0.0, 30.0}),
                segment_cnode(1, {12.0, 20.0, 0.0, 30.0})};
    const std::size_t k = g.add_cgroup();
    for (std::size_t i = 0; i < 3; ++i) g.group_add_cnode(k, i);
    // Makes the node the representative, so the two segments are the other members and are altered
    // the opposite way.
    g.group(k).main_node = 0;
    ac::OneDimensionalCompactor compactor(std::move(g));
    const auto calc = calculation({sides(true, false), sides(false, true)});
    calc.alter_grouped_hitbox_orthogonal(compactor, k, 4.5, 1.0);
    const ac::CGraph& out = compactor.cgraph;
    // The representative grows by 4.5 at both ends, from 0..20 to -4.5..24.5.
    EXPECT_EQ(out.cnodes[0].hitbox, (RuvRectangle{0.0, -4.5, 20.0, 29.0}));
    // For the other members the flagged end is pulled in by 4.51: segment 0 has UP set, so its top
    // drops from 20 to 24.51 and its bottom stays at 50. Segment 1 has DOWN set, so its top stays
    // and its bottom rises to 45.49.
    EXPECT_DOUBLE_EQ(out.cnodes[1].hitbox.y, 24.51);
    EXPECT_DOUBLE_EQ(out.cnodes[1].hitbox.height, 25.49);
    EXPECT_DOUBLE_EQ(out.cnodes[2].hitbox.y, 20.0);
    EXPECT_DOUBLE_EQ(out.cnodes[2].hitbox.height, 25.49);
}

TEST(EdgeAwareScanline, OtherRoutingIsABrokenInvariant) {
    ac::OneDimensionalCompactor compactor(ac::CGraph{});
    // Empty sides and types suffice, because the routing is refused on an empty graph as well. The
    // message is read through abort_text, not from the error of the returned value.
    auto calc = calculation({}, {}, 20.0, EdgeRouting::POLYLINE);
    EXPECT_EQ(abort_text([&] { (void)calc.calculate_constraints(compactor); }), "Unsupported configuration.");
}

}  // namespace
