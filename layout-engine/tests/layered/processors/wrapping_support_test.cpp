// Graph wrapping's shared support: statistics, row estimate, the three cut strategies, both
// validations and the wrap dummies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/wrapping_support.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/individual_spacings.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace ws = morvik::alg_layered::processors::wrapping_support;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using Cuts = std::vector<std::int32_t>;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Statistics of `n` layers with the given allowed cut indexes.
ws::GraphStats allowed_stats(std::size_t n, std::vector<std::size_t> allowed) {
    // Only the layer count and the allowed flags are filled in; the other fields keep their
    // defaults, so these statistics suit the validation tests but not the cut heuristics. Each
    // index in the allowed list must be below n, because the loop writes the flag without a range
    // check.
    ws::GraphStats s;
    s.layer_count = n;
    s.cut_allowed.assign(n, false);
    for (std::size_t i : allowed) s.cut_allowed[i] = true;
    return s;
}

// Rounding adds a half and floors, so -0.5 gives 0 and -1.5 gives -1. The result saturates to 64
// bits and then keeps the low 32: infinity and 1e300 become the largest 64-bit value, whose low
// bits read as -1, negative infinity ends at 0, and 4294967303 leaves 7. NaN maps to 0. The
// ArdSplitsByTheStep cases for infinite and NaN row estimates rely on these values.
TEST(WrappingRound, HalvesUpSaturatedLowBits) {
    const struct { double x; std::int32_t r; } cases[] = {
        {2.5, 3}, {3.5, 4}, {-0.5, 0}, {-1.5, -1}, {INF, -1}, {1e300, -1}, {-INF, 0}, {NaN, 0}, {4294967296.0 + 7.0, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(ws::round_to_int(c.x), c.r) << c.x;
}

// The aspect ratio is multiplied by the correction factor, and the product is inverted for the
// vertical directions: UP with 2.0 and 2.0 gives 1 / 4 = 0.25, while UNDEFINED is treated like
// RIGHT and gives 2.0 * 1.5 = 3.0. The expected values are exact in binary, so plain equality
// works.
TEST(WrappingStats, DesiredAspectRatioFollowsTheDirection) {
    const struct { copt::Direction d; double a; double f; double expected; } cases[] = {
        {copt::Direction::DOWN, 2.0, 1.0, 0.5}, {copt::Direction::UP, 2.0, 2.0, 0.25},
        {copt::Direction::RIGHT, 2.0, 1.0, 2.0}, {copt::Direction::UNDEFINED, 2.0, 1.5, 3.0},
    };
    for (const auto& c : cases) {
        LGraphBuilder b;
        auto& o = b.store.graph(b.graph).properties;
        o.set(lo::DIRECTION, c.d);
        o.set(lo::ASPECT_RATIO, c.a);
        o.set(lo::WRAPPING_CORRECTION_FACTOR, c.f);
        EXPECT_EQ(ws::GraphStats::create(b.store, b.graph).desired_aspect_ratio, c.expected);
    }
}

// A layer's width is the largest node width with horizontal margins and spacing, here max(30 + 4 +
// 3 + 20, 10 + 20) = 57, while its height is the sum over its nodes. An empty layer counts as 0 in
// both.
TEST(WrappingStats, WidthsHeightsAndNorthSouthOrigins) {
    LGraphBuilder b;
    const auto nodes = b.layers({2, 0, 1});
    b.store.node(nodes[0][0]).size = {30, 40};
    b.store.node(nodes[0][0]).margin = {1, 2, 3, 4};
    b.store.node(nodes[0][1]).size = {10, 5};
    // A north/south dummy whose origin is 30 high feeds the third layer's node.
    const LNodeId origin = b.node({10, 30});
    b.store.node(nodes[0][1]).node_type = NodeType::NORTH_SOUTH_PORT;
    b.node_origin(nodes[0][1], origin);
    // The origin's height of 30 is charged to the layer of the connected node, giving 20 + 30
    // there; the dummy's own layer counts just the dummy's height of 5 plus spacing.
    b.connect(nodes[0][1], nodes[2][0]);
    const ws::GraphStats s = ws::GraphStats::create(b.store, b.graph);
    EXPECT_EQ(s.layer_count, 3U);
    EXPECT_EQ(s.widths, (std::vector<double>{30 + 4 + 3 + 20.0, 0.0, 20.0}));
    EXPECT_EQ(s.heights, (std::vector<double>{40 + 2 + 1 + 20.0 + 5 + 20.0, 0.0, 20.0 + 30.0}));
    EXPECT_EQ(s.max_width, 57.0);
    EXPECT_EQ(s.sum_width, 77.0);
    EXPECT_EQ(s.max_height, 88.0);
    // Index 0 is not allowed because a cut there would leave an empty first row. The other two
    // pass: nothing enters the empty layer, and the third layer has one incoming edge.
    EXPECT_EQ(s.cut_allowed, (std::vector<bool>{false, true, true}));
}

// The maxima start at negative infinity and stay there when no layer raises them, whereas the sum
// starts at 0. The MSD heuristic must still cope with such statistics and return no cuts.
TEST(WrappingStats, NoLayersGiveNegativeInfiniteMaxima) {
    LGraphBuilder b;
    const ws::GraphStats s = ws::GraphStats::create(b.store, b.graph);
    EXPECT_EQ(s.max_width, -INF);
    EXPECT_EQ(s.max_height, -INF);
    EXPECT_EQ(s.sum_width, 0.0);
    EXPECT_TRUE(ws::cut_index_calculator(lo::CuttingStrategy::MSD).get_cut_indexes(b.store, b.graph, s).empty());
}

// Whether a cut before the second layer is allowed, by the edges into it.
TEST(WrappingStats, SingleConnectionTest) {
    // What counts is the distinct pair of nodes, not the number of edges: three parallel edges
    // still form one connection, but a second source or a second receiver forbids the cut. With no
    // edges at all there is nothing to break, so the cut is allowed.
    enum Shape { PARALLEL, TWO_SOURCES, TWO_RECEIVERS, NONE };
    const struct { Shape shape; bool allowed; } cases[] = {
        {PARALLEL, true}, {TWO_SOURCES, false}, {TWO_RECEIVERS, false}, {NONE, true}};
    for (const auto& c : cases) {
        LGraphBuilder b;
        const auto n = b.layers({2, 2});
        switch (c.shape) {
            case PARALLEL: for (int i = 0; i < 3; ++i) b.connect(n[0][0], n[1][1]); break;
            case TWO_SOURCES: b.connect(n[0][0], n[1][0]); b.connect(n[0][1], n[1][0]); break;
            case TWO_RECEIVERS: b.connect(n[0][0], n[1][0]); b.connect(n[0][0], n[1][1]); break;
            case NONE: break;
        }
        const ws::GraphStats s = ws::GraphStats::create(b.store, b.graph);
        EXPECT_EQ(s.cut_allowed, (std::vector<bool>{false, c.allowed})) << int{c.shape};
    }
}

TEST(WrappingStats, ForbiddenIndexesSwitchTheConnectionTestOff) {
    // Setting the property is enough to replace the connection test, even with an empty list.
    // Index 99 lies past the six layers and must be ignored rather than written.
    const struct { std::vector<std::int32_t> forbidden; std::vector<bool> allowed; } cases[] = {
        {{0, 3, 99}, {false, true, true, false, true, true}},
        {{}, {false, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        LGraphBuilder b;
        const auto n = b.layers({2, 2, 2, 2, 2, 2});
        // Every layer after the first gets edges from two different sources, so the connection
        // test would forbid each cut. The indexes expected as allowed therefore show that it did
        // not run.
        for (std::size_t i = 1; i < 6; ++i) {
            b.connect(n[i - 1][0], n[i][0]);
            b.connect(n[i - 1][1], n[i][0]);
        }
        b.store.graph(b.graph).properties.set(lo::WRAPPING_VALIDIFY_FORBIDDEN_INDICES, c.forbidden);
        EXPECT_EQ(ws::GraphStats::create(b.store, b.graph).cut_allowed, c.allowed);
    }
}

TEST(WrappingCuts, ArdSplitsByTheStep) {
    // The row count is the rounded square root of sum / (ratio * height), and cuts fall at rounded
    // multiples of layers / rows. For 900 that is sqrt(9) = 3 rows with a step of 10 / 3, so 3.33
    // and 6.67 round to 3 and 7. For 7 layers in 2 rows, 3.5 rounds up to 4. Row counts of 1 or
    // less give no cuts.
    const struct { double sum; double ratio; double height; std::size_t layers; Cuts cuts; } cases[] = {
        {400, 1, 100, 10, {5}}, {400, 1, 100, 7, {4}}, {900, 1, 100, 10, {3, 7}},
        {400, 1, 100, 1, {}},      // capped by the layer count
        {100, 1, 100, 10, {}},     // one row
        {400, 0, 100, 10, {}},     // R(+inf) = -1
        {400, NaN, 100, 10, {}},   // R(NaN) = 0
        {400, 1, 0, 10, {}},
    };
    LGraphBuilder b;
    for (const auto& c : cases) {
        ws::GraphStats s;
        s.sum_width = c.sum;
        s.desired_aspect_ratio = c.ratio;
        s.max_height = c.height;
        s.layer_count = c.layers;
        EXPECT_EQ(ws::ArdCutIndexHeuristic{}.get_cut_indexes(b.store, b.graph, s), c.cuts) << c.sum << " " << c.layers;
    }
}

// Six layers 10 wide and 10 high.
TEST(WrappingCuts, MsdKeepsTheLargestScale) {
    // The freedom widens the range of cut counts tried around the row estimate. For ratio 1.5 the
    // estimate is sqrt(60 / 15) = 2 rows, and one cut at 3 gives rows 30 wide and a total height
    // of 20, exactly the wanted ratio. For ratio 6.0 the uncut 60 by 10 already matches. The two
    // extreme freedoms check that adding them to the estimate neither overflows nor runs through
    // billions of counts.
    const struct { double ratio; std::int32_t freedom; Cuts cuts; } cases[] = {
        {1.5, 0, {3}},           // rows 2: one cut
        {1.5, 1, {3}},           // 0, 1 and 2 cuts: one cut scores best
        {0.9, 0, {2, 4}},        // rows 3
        {0.9, 1, {2, 4}},        // three cuts walk to the same two; the earlier count stays
        {6.0, 0, {}},            // rows 1: no cut scores alone
        {6.0, 1, {}},            // no cut beats one cut
        {1.5, std::numeric_limits<std::int32_t>::max(), {3}},
        {1.5, std::numeric_limits<std::int32_t>::min(), {}},
    };
    for (const auto& c : cases) {
        LGraphBuilder b;
        b.store.graph(b.graph).properties.set(lo::WRAPPING_CUTTING_MSD_FREEDOM, c.freedom);
        ws::GraphStats s;
        s.layer_count = 6;
        s.widths.assign(6, 10.0);
        s.heights.assign(6, 10.0);
        s.sum_width = 60;
        s.max_height = 10;
        s.desired_aspect_ratio = c.ratio;
        EXPECT_EQ(ws::MsdCutIndexHeuristic{}.get_cut_indexes(b.store, b.graph, s), c.cuts) << c.ratio << " " << c.freedom;
    }
}

TEST(WrappingCuts, MsdOnOneLayerAndManualLists) {
    LGraphBuilder b;
    b.layers({1});
    const ws::GraphStats s = ws::GraphStats::create(b.store, b.graph);
    EXPECT_TRUE(ws::cut_index_calculator(lo::CuttingStrategy::MSD).get_cut_indexes(b.store, b.graph, s).empty());
    const ws::CutIndexCalculator& manual = ws::cut_index_calculator(lo::CuttingStrategy::MANUAL);
    EXPECT_TRUE(manual.get_cut_indexes(b.store, b.graph, s).empty());
    // The manual list comes back untouched, unsorted, with its duplicate and with indexes beyond
    // the single layer. That is why no strategy, manual included, reports its cuts as valid, and
    // why callers have to run a validation on them.
    b.store.graph(b.graph).properties.set(lo::WRAPPING_CUTTING_CUTS, Cuts{5, 2, 2});
    EXPECT_EQ(manual.get_cut_indexes(b.store, b.graph, s), (Cuts{5, 2, 2}));
    for (auto strategy : {lo::CuttingStrategy::ARD, lo::CuttingStrategy::MSD, lo::CuttingStrategy::MANUAL}) {
        EXPECT_FALSE(ws::cut_index_calculator(strategy).guarantee_valid());
    }
}

TEST(WrappingValidify, Greedily) {
    // Each cut moves forward to the next allowed index, and the distance moved is added to all
    // later cuts. With 3 and 5 allowed, 2 moves to 3, so 4 becomes 5, which is allowed. In the
    // fourth row -3 moves to 3, a shift of 6, and 2 becomes 8, past the end. The walk stops at the
    // first cut that finds no allowed index.
    const struct { std::vector<std::size_t> allowed; Cuts in; Cuts out; } cases[] = {
        {{3, 5}, {2, 4}, {3, 5}},
        {{3, 5}, {2, 9}, {3}},           // past the last layer: the rest is dropped
        {{3}, {2, 4}, {3}},              // no allowed index from 5 on
        {{3, 5}, {-3, 2}, {3}},          // below 0: searched from 0, the shift grows by 6
        {{1, 2}, {0, 1}, {1, 2}},
        {{}, {1}, {}},
        {{3, 5}, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ws::validify_indexes_greedily(allowed_stats(6, c.allowed), c.in), c.out);
}

TEST(WrappingValidify, LookingBack) {
    // Each cut moves to the nearest allowed index in either direction, and later cuts shift by the
    // same amount, which can be negative. For -7 the nearest is 2, a shift of 9, so 99 becomes 108
    // and is pulled back to 5. Results must strictly increase, so a cut that does not get beyond
    // the previous one is dropped.
    const struct { std::size_t layers; std::vector<std::size_t> allowed; Cuts in; Cuts out; } cases[] = {
        {6, {2, 5}, {3}, {2}},
        {6, {2, 5}, {4}, {5}},
        {6, {2, 4}, {3}, {2}},            // equal distance looks back
        {6, {3, 5}, {1}, {3}},            // below every allowed index
        {6, {2, 3}, {5}, {3}},            // above every allowed index
        {6, {2, 5}, {3, 3}, {2}},         // the second, shifted to 2, is not above 2
        {6, {2, 5}, {4, 5}, {5}},         // the last allowed index ends the walk
        {6, {2, 4}, {2, 4}, {2, 4}},
        {6, {}, {3}, {}},
        {1, {}, {3}, {}},
        {6, {2, 5}, {}, {}},
        {6, {2, 5}, {-7, 99}, {2, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ws::validify_indexes_looking_back(allowed_stats(c.layers, c.allowed), c.in), c.out);
    }
}

// A chain of three layers, the edge under test from the first to the third node.
struct DummyFixture {
    // The member order matters: the default initializers run in declaration order, so the builder
    // must exist before the layers, and the layers before the edge. The edge skips the middle
    // layer, which makes a dummy in that layer necessary too.
    LGraphBuilder b;
    std::vector<std::vector<LNodeId>> n = b.layers({2, 1, 1});
    LEdgeId edge = b.connect(n[0][0], n[2][0]);
};

TEST(WrapDummies, OneDummyPerLayerWithThePiecesProperties) {
    DummyFixture f;
    auto& store = f.b.store;
    store.edge(f.edge).properties.set(copt::JUNCTION_POINTS, {});
    store.edge(f.edge).properties.set(lo::PRIORITY_DIRECTION, 4);
    // The target is read first because the insertion redirects the original edge to the first
    // dummy; afterwards only the last piece leads to this port.
    const LPortId target = *store.edge(f.edge).target;
    const std::vector<LEdgeId> pieces = ws::insert_dummies(store, f.b.graph, f.edge, 1);
    ASSERT_EQ(pieces.size(), 3U);
    // The first dummy lands one place before the end of the first layer.
    const auto& layers = store.graph(f.b.graph).layers;
    // The first layer held two nodes, so an offset of 1 inserts at index 1 of what becomes three
    // nodes.
    const LNodeId first = store.layer(layers[0]).nodes[1];
    EXPECT_EQ(store.layer(layers[0]).nodes.size(), 3U);
    EXPECT_EQ(store.edge_target_node(f.edge), first);
    LEdgeId e = f.edge;
    for (std::size_t i = 0; i < 3; ++i) {
        const LNodeId dummy = store.edge_target_node(e);
        EXPECT_EQ(store.node(dummy).layer, layers[i]);
        EXPECT_EQ(store.node(dummy).node_type, NodeType::LONG_EDGE);
        // The origin is the edge that enters the dummy, so it changes along the chain: the
        // original edge for the first dummy, then the piece before each later one. The long-edge
        // source and target stay those of the whole edge.
        EXPECT_EQ(store.node(dummy).properties.get(ip::ORIGIN), ip::Origin::ledge(e));
        EXPECT_EQ(store.node(dummy).properties.get(copt::PORT_CONSTRAINTS), copt::PortConstraints::FIXED_POS);
        EXPECT_EQ(store.node(dummy).properties.get(ip::LONG_EDGE_SOURCE), *store.edge(f.edge).source);
        EXPECT_EQ(store.node(dummy).properties.get(ip::LONG_EDGE_TARGET), target);
        const auto spacing = store.node(dummy).properties.try_get(copt::SPACING_INDIVIDUAL);
        ASSERT_TRUE(spacing);
        EXPECT_EQ(spacing->properties.try_get(copt::SPACING_EDGE_NODE), 20.0);
        EXPECT_EQ(store.edge_source_node(pieces[i]), dummy);
        // Pieces copy the edge's properties except the junction points, which stay with the
        // original edge alone.
        EXPECT_FALSE(store.edge(pieces[i]).properties.has(copt::JUNCTION_POINTS));
        EXPECT_EQ(store.edge(pieces[i]).properties.get(lo::PRIORITY_DIRECTION), 4);
        e = pieces[i];
    }
    EXPECT_EQ(*store.edge(pieces[2]).target, target);
    EXPECT_TRUE(store.edge(f.edge).properties.has(copt::JUNCTION_POINTS));
}

TEST(WrapDummies, SpacingOverrideAddsTheWrappingSpacing) {
    DummyFixture f;
    f.b.store.graph(f.b.graph).properties.set(copt::SPACING_EDGE_NODE, 15.0);
    f.b.store.graph(f.b.graph).properties.set(lo::WRAPPING_ADDITIONAL_EDGE_SPACING, 5.0);
    const std::vector<LEdgeId> pieces = ws::insert_dummies(f.b.store, f.b.graph, f.edge, 0);
    const LNodeId dummy = f.b.store.edge_source_node(pieces[0]);
    // The dummy's individual edge-node spacing is the graph's value plus the additional wrapping
    // spacing, 15 + 5.
    EXPECT_EQ(f.b.store.node(dummy).properties.get(copt::SPACING_INDIVIDUAL).properties.try_get(copt::SPACING_EDGE_NODE),
              20.0);
    // Offset 0 appends.
    EXPECT_EQ(f.b.store.layer(f.b.store.graph(f.b.graph).layers[0]).nodes.back(), dummy);
}

TEST(WrapDummies, ThicknessGivesHeightAndPortPosition) {
    // A negative thickness is raised to 0 and written back to the edge. The ports sit at half the
    // thickness rounded down, so 3 gives 1 and the default of 1 gives 0. The stored value of the
    // last row is not compared, as that edge sets no thickness.
    const struct { std::optional<double> thickness; double stored; double height; double y; } cases[] = {
        {-2.0, 0.0, 0.0, 0.0}, {3.0, 3.0, 3.0, 1.0}, {std::nullopt, 1.0, 1.0, 0.0}};
    for (const auto& c : cases) {
        DummyFixture f;
        auto& store = f.b.store;
        if (c.thickness) store.edge(f.edge).properties.set(copt::EDGE_THICKNESS, *c.thickness);
        const std::vector<LEdgeId> pieces = ws::insert_dummies(store, f.b.graph, f.edge, 1);
        for (LEdgeId piece : pieces) {
            const LNodeId dummy = store.edge_source_node(piece);
            EXPECT_EQ(store.node(dummy).size.y, c.height);
            ASSERT_EQ(store.node(dummy).ports.size(), 2U);
            for (LPortId p : store.node(dummy).ports) EXPECT_EQ(store.port(p).position.y, c.y);
            EXPECT_EQ(store.port(store.node(dummy).ports[0]).side, PortSide::WEST);
            EXPECT_EQ(store.port(store.node(dummy).ports[1]).side, PortSide::EAST);
        }
        if (c.thickness) {
            EXPECT_EQ(store.edge(f.edge).properties.get(copt::EDGE_THICKNESS), c.stored);
        }
    }
}

// The dummies go into the layers from the source's to the target's inclusive. That range is empty
// when the target lies in an earlier layer, so no piece is created and the edge keeps its target.
TEST(WrapDummies, BackwardsEdgeStaysAsItIs) {
    LGraphBuilder b;
    const auto n = b.layers({1, 1});
    const LEdgeId e = b.connect(n[1][0], n[0][0]);
    EXPECT_TRUE(ws::insert_dummies(b.store, b.graph, e, 1).empty());
    EXPECT_EQ(b.store.edge_target_node(e), n[0][0]);
    EXPECT_EQ(b.store.layer(b.store.graph(b.graph).layers[0]).nodes.size(), 1U);
}

TEST(WrapDummies, ChainsThroughLongEdgeDummiesKeepTheirEnds) {
    LGraphBuilder b;
    const auto n = b.layers({1, 0, 1});
    const LayerId middle = b.store.graph(b.graph).layers[1];
    const LNodeId long_dummy = b.typed_node_in(middle, NodeType::LONG_EDGE);
    const LPortId far_source = b.port(n[0][0], PortSide::EAST);
    // Only the source end is set on this dummy. New dummies take both ends from it instead of from
    // the edge's own ports, so the unset target stays unset on them although the edge leads to a
    // normal node.
    b.store.node(long_dummy).properties.set(ip::LONG_EDGE_SOURCE, far_source);
    const LEdgeId e = b.connect(long_dummy, n[2][0]);
    const std::vector<LEdgeId> pieces = ws::insert_dummies(b.store, b.graph, e, 1);
    ASSERT_EQ(pieces.size(), 2U);
    for (LEdgeId piece : pieces) {
        const auto& props = b.store.node(b.store.edge_source_node(piece)).properties;
        EXPECT_EQ(props.try_get(ip::LONG_EDGE_SOURCE), far_source);
        EXPECT_FALSE(props.has(ip::LONG_EDGE_TARGET));
    }
}

}  // namespace
