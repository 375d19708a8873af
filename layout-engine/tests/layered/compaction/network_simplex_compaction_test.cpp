// Edge-length compaction on hand-built constraint graphs: distances rounded up to whole numbers,
// pieces of one edge lined up, edges pulling their nodes together, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alg_layered/compaction/network_simplex_compaction.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered::compaction;
using lgraph_builder::LGraphBuilder;
using morvik::alg_layered::graph::LEdgeId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::core::options_gen::PortSide;
using morvik::graph::RuvRectangle;
namespace ac = morvik::alg_common::compaction;
namespace nsc = morvik::alg_layered::compaction::network_simplex_compaction;

constexpr const char* CYCLE = "One-dimensional compaction failed: the constraints between groups form a cycle.";

// A fixed spacing, and the listed pairs of CNodes count as pieces of one edge.
struct FakeSpacings final : NsSpacings {
    double spacing = 10.0;
    std::set<std::pair<std::size_t, std::size_t>> same_edge;
    double horizontal_spacing(const ac::CGraph&, std::size_t, std::size_t) const override { return spacing; }
    bool is_vertical_segments_of_same_edge(const ac::CGraph&, std::size_t a, std::size_t b) const override {
        return same_edge.contains({a, b}) || same_edge.contains({b, a});
    }
};

// A constraint graph built by hand next to a layered store and a transformer that know its CNodes.
struct Fixture {
    LGraphBuilder b;
    LGraphToCGraphTransformer t;
    ac::CGraph g;

    std::size_t node_cnode(LNodeId n, RuvRectangle box) {
        const std::size_t c = g.add_cnode(box);
        g.cnodes[c].origin = {ac::CNodeOrigin::LAYERED_NODE, static_cast<std::uint32_t>(morvik::graph::to_index(n))};
        if (t.node_cnodes.size() < b.store.nodes.size()) t.node_cnodes.resize(b.store.nodes.size());
        t.node_cnodes[morvik::graph::to_index(n)] = static_cast<std::uint32_t>(c);
        return c;
    }
    std::size_t segment_cnode(VerticalSegment s) {
        const std::size_t c = g.add_cnode(s.hitbox);
        g.cnodes[c].origin = {ac::CNodeOrigin::VERTICAL_SEGMENT, static_cast<std::uint32_t>(t.vertical_segments.size())};
        t.vertical_segments.push_back(std::move(s));
        return c;
    }
    std::size_t group(std::vector<std::size_t> members) {
        const std::size_t k = g.add_cgroup();
        for (const std::size_t m : members) g.group_add_cnode(k, m);
        return k;
    }
    // Compacts in direction LEFT with the given constraints.
    std::expected<ac::CGraph, std::string> run(const std::vector<std::pair<std::size_t, std::size_t>>& constraints,
                                               const NsSpacings& spacings) {
        ac::OneDimensionalCompactor compactor(std::move(g));
        compactor.direction = morvik::core::options_gen::Direction::LEFT;
        for (const auto& [a, c] : constraints) compactor.cgraph.cnodes[a].constraints.push_back(c);
        if (auto r = nsc::compact(compactor, b.store, t, spacings); !r) return std::unexpected(r.error());
        return std::move(compactor.cgraph);
    }
};

VerticalSegment piece(double x, std::vector<LEdgeId> edges, std::optional<LPortId> port = std::nullopt) {
    VerticalSegment s = VerticalSegment::make(std::nullopt, std::nullopt, std::nullopt, {}, x, 0.0, x, 10.0);
    s.represented_edges = std::move(edges);
    s.port = port;
    return s;
}

TEST(NetworkSimplexCompaction, ToInt) {
    struct Case {
        double x;
        std::int32_t i;
    };
    for (const Case& c : {Case{12.9, 12}, Case{-12.9, -12}, Case{std::nan(""), 0}, Case{1e300, 2147483647},
                          Case{-INFINITY, std::numeric_limits<std::int32_t>::min()}, Case{INFINITY, 2147483647}}) {
        EXPECT_EQ(nsc::to_int(c.x), c.i) << c.x;
    }
}

TEST(NetworkSimplexCompaction, DistancesRoundUpAndNeverBelowZero) {
    struct Case {
        double spacing;
        double width;
        double x;  // of the second group's node after compaction
    };
    // d = spacing + width: 12.2 becomes 13, a negative d 0.
    for (const Case& c : {Case{10.0, 2.2, 13.0}, Case{-30.0, 2.0, 0.0}, Case{std::nan(""), 2.0, 0.0}}) {
        Fixture f;
        const std::size_t a = f.segment_cnode(piece(5.0, {}));
        const std::size_t b = f.segment_cnode(piece(40.0, {}));
        f.g.cnodes[a].hitbox.width = c.width;
        f.group({a});
        f.group({b});
        FakeSpacings spacings;
        spacings.spacing = c.spacing;
        auto out = f.run({{a, b}}, spacings);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->cnodes[a].hitbox.x, 0.0);
        EXPECT_EQ(out->cnodes[b].hitbox.x, c.x) << c.spacing;
        EXPECT_EQ(out->cgroups[1].id, 1);
    }
}

TEST(NetworkSimplexCompaction, PiecesOfOneEdgeLineUp) {
    Fixture f;
    const auto l0 = f.b.layer();
    const LNodeId owner = f.b.node_in(l0, {10, 10});
    const LNodeId other = f.b.node_in(l0, {10, 10});
    const LPortId port = f.b.port(owner, PortSide::SOUTH, {}, {3.0, 10.0});
    const LEdgeId e = f.b.edge(port, f.b.port(other, PortSide::WEST));
    // The first piece with a port and offset 0.0; the second 0.4 right of its group's node.
    const std::size_t first = f.segment_cnode(piece(50.0, {e}, port));
    const std::size_t node = f.node_cnode(other, {20.0, 30.0, 10.0, 10.0});
    const std::size_t second = f.segment_cnode(piece(20.4, {e}));
    f.group({first});
    f.group({node, second});
    FakeSpacings spacings;
    spacings.same_edge = {{first, second}};
    auto out = f.run({{first, second}}, spacings);
    ASSERT_TRUE(out.has_value());
    // c = 1 and r = 0.6: the first piece and its port move 0.6 to the left of their group.
    EXPECT_NEAR(out->cnodes[first].cgroup_offset.x, -0.6, 1e-12);
    EXPECT_NEAR(f.b.store.port(port).position.x, 2.4, 1e-12);
    EXPECT_NEAR(out->cnodes[first].hitbox.x, out->cnodes[second].hitbox.x, 1e-12);
    // The solver puts the first group one unit right of the second.
    EXPECT_NEAR(out->cnodes[node].hitbox.x + 1.0, out->cnodes[first].hitbox.x + 0.6, 1e-12);
}

TEST(NetworkSimplexCompaction, EdgesPullTheirNodesTogether) {
    struct Case {
        PortSide from;
        PortSide to;
        double a_x;  // A's x after compaction
    };
    // B must lie 50 right of C, which the root puts at 1; an edge from A to B pulls A there too,
    // unless both ends lie on the north or south side.
    for (const Case& c : {Case{PortSide::EAST, PortSide::WEST, 51.0}, Case{PortSide::SOUTH, PortSide::NORTH, 1.0},
                          Case{PortSide::NORTH, PortSide::WEST, 51.0}}) {
        Fixture f;
        const auto l0 = f.b.layer();
        const LNodeId a = f.b.node_in(l0, {10, 10});
        const LNodeId bn = f.b.node_in(l0, {10, 10});
        const LNodeId cn = f.b.node_in(l0, {40, 10});
        f.b.edge(f.b.port(a, c.from), f.b.port(bn, c.to));
        f.b.edge(f.b.port(bn, PortSide::EAST), f.b.port(bn, PortSide::EAST));  // a self-loop pulls nothing
        const std::size_t ca = f.node_cnode(a, {0, 0, 10, 10});
        const std::size_t cb = f.node_cnode(bn, {100, 50, 10, 10});
        const std::size_t cc = f.node_cnode(cn, {0, 50, 40, 10});
        f.group({ca});
        f.group({cb});
        f.group({cc});
        auto out = f.run({{cc, cb}}, FakeSpacings{});
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->cnodes[ca].hitbox.x, c.a_x) << static_cast<int>(c.from);
        EXPECT_EQ(out->cnodes[cb].hitbox.x - out->cnodes[cc].hitbox.x, 50.0);
    }
}

TEST(NetworkSimplexCompaction, OneGroupAndNoGroups) {
    {
        Fixture f;
        auto out = f.run({}, FakeSpacings{});
        ASSERT_TRUE(out.has_value());
        EXPECT_TRUE(out->cnodes.empty());
    }
    Fixture f;
    const std::size_t a = f.segment_cnode(piece(30.0, {}));
    const std::size_t b = f.segment_cnode(piece(36.0, {}));
    f.group({a, b});
    auto out = f.run({{a, b}}, FakeSpacings{});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->cnodes[a].hitbox.x, 0.0);
    EXPECT_EQ(out->cnodes[b].hitbox.x, 6.0);
}

TEST(NetworkSimplexCompaction, CyclesAndHugeDistancesFailWithoutMoving) {
    {
        Fixture f;
        const std::size_t a = f.segment_cnode(piece(0.0, {}));
        const std::size_t b = f.segment_cnode(piece(40.0, {}));
        f.group({a});
        f.group({b});
        auto out = f.run({{a, b}, {b, a}}, FakeSpacings{});
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(out.error(), CYCLE);
    }
    for (const double spacing : {3e9, static_cast<double>(INFINITY)}) {
        Fixture f;
        const std::size_t a = f.segment_cnode(piece(0.0, {}));
        const std::size_t b = f.segment_cnode(piece(40.0, {}));
        const std::size_t c = f.segment_cnode(piece(80.0, {}));
        f.group({a});
        f.group({b});
        f.group({c});
        FakeSpacings spacings;
        spacings.spacing = spacing;
        auto out = f.run({{a, b}, {b, c}}, spacings);
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(out.error(), "Network simplex compaction: the layout exceeds the 32-bit coordinate range");
    }
}

}  // namespace
