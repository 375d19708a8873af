// The horizontal compactor processor: its strategy table, the compactor calls each strategy makes,
// the lock predicates, its spacings and its results and failures on small routed graphs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alg_layered/compaction/special_spacings_handler.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/horizontal_compactor.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_enum.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace morvik::alg_layered::compaction;
namespace hc = morvik::alg_layered::processors::horizontal_compactor;
namespace ac = morvik::alg_common::compaction;
namespace copt = morvik::core::options_gen;
namespace lopt = morvik::alg_layered::options_gen;
using hc::Step;
using lgraph_builder::LGraphBuilder;
using lopt::GraphCompactionStrategy;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::NodeType;
using morvik::graph::KVector;
using morvik::graph::RuvRectangle;

// Fixes the order of steps, not only their set: a lock put in after the last COMPACT would have no
// effect, and a turn missing before it would compact to the left again. LEFT needs no turn because
// it is the direction a run starts in.
TEST(HorizontalCompactor, StrategyTable) {
    struct Case {
        GraphCompactionStrategy strategy;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {GraphCompactionStrategy::NONE, {}},
        {GraphCompactionStrategy::LEFT, {Step::COMPACT}},
        {GraphCompactionStrategy::RIGHT, {Step::TURN_RIGHT, Step::COMPACT}},
        {GraphCompactionStrategy::LEFT_RIGHT_CONSTRAINT_LOCKING,
         {Step::COMPACT, Step::TURN_RIGHT, Step::CONSTRAINT_LOCK, Step::COMPACT}},
        {GraphCompactionStrategy::LEFT_RIGHT_CONNECTION_LOCKING,
         {Step::COMPACT, Step::TURN_RIGHT, Step::CONNECTION_LOCK, Step::COMPACT}},
        {GraphCompactionStrategy::EDGE_LENGTH, {Step::EDGE_LENGTH}},
    };
    for (const Case& c : cases) {
        // Copied into a vector so that it can be compared with the expected list, including the
        // empty one for NONE.
        const auto steps = hc::strategy_steps(c.strategy);
        EXPECT_EQ(std::vector<Step>(steps.begin(), steps.end()), c.steps) << morvik::graph::enum_name(c.strategy);
    }
}

// Calls of the compactor's parts as "constraints DIR" and "compact DIR [locked|unlocked]", the lock
// asked for CNode 0 and the current direction.
struct Log {
    // Both recorders append to this one list, so the order between constraint and compaction calls
    // is kept, which two separate lists would lose.
    std::vector<std::string> calls;
};
// Takes the place of the real constraint calculation and leaves the graph without constraints. The
// log is borrowed, not owned, so it has to be alive whenever the compactor calls in here.
struct RecordingConstraints final : ac::ConstraintCalculationAlgorithm {
    Log* log;
    explicit RecordingConstraints(Log* l) : log(l) {}
    std::expected<void, std::string> calculate_constraints(ac::OneDimensionalCompactor& c) override {
        log->calls.push_back("constraints " + std::string(morvik::graph::enum_name(c.direction)));
        return {};
    }
};
struct RecordingCompaction final : ac::CompactionAlgorithm {
    Log* log;
    explicit RecordingCompaction(Log* l) : log(l) {}
    std::expected<void, std::string> compact(ac::OneDimensionalCompactor& c) override {
        std::string call = "compact " + std::string(morvik::graph::enum_name(c.direction));
        // No suffix means that no lock is installed at that moment. Otherwise the predicate is
        // really called, so the log tells the two locking strategies apart by their answer.
        if (c.lock) call += c.lock(c.cgraph, 0, c.direction) ? " locked" : " unlocked";
        log->calls.push_back(call);
        return {};
    }
};

// Shows when constraints are computed anew. RIGHT turns before there are any, so they are
// calculated for RIGHT. The locking strategies turn after a first pass and compact again without a
// second calculation. EDGE_LENGTH asks for constraints but does not use the compaction algorithm.
TEST(HorizontalCompactor, EachStrategyCallsTheCompactorInItsOrder) {
    struct Case {
        GraphCompactionStrategy strategy;
        std::vector<std::string> calls;
    };
    // CNode 0's group is reached by no constraint and has no lock flags: the constraint lock holds
    // it, the connection lock does not.
    const Case cases[] = {
        {GraphCompactionStrategy::LEFT, {"constraints LEFT", "compact LEFT"}},
        {GraphCompactionStrategy::RIGHT, {"constraints RIGHT", "compact RIGHT"}},
        {GraphCompactionStrategy::LEFT_RIGHT_CONSTRAINT_LOCKING,
         {"constraints LEFT", "compact LEFT", "compact RIGHT locked"}},
        {GraphCompactionStrategy::LEFT_RIGHT_CONNECTION_LOCKING,
         {"constraints LEFT", "compact LEFT", "compact RIGHT unlocked"}},
        {GraphCompactionStrategy::EDGE_LENGTH, {"constraints LEFT"}},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        LGraphToCGraphTransformer transformer;
        // One entry with no direction set, for the single CNode. That is why the connection lock
        // answers "unlocked" while the constraint lock, which goes by incoming constraints,
        // answers "locked".
        transformer.locks = {DirectionFlags{}};
        ac::CGraph g;
        g.add_cnode({10, 0, 10, 10});
        // Set before the graph is moved into the compactor. LEFT and RIGHT both have to be listed,
        // since the strategies turn between them.
        g.supported_directions = {copt::Direction::UNDEFINED, copt::Direction::LEFT, copt::Direction::RIGHT};
        ac::OneDimensionalCompactor compactor(std::move(g));
        Log log;
        compactor.constraint_algorithm = std::make_unique<RecordingConstraints>(&log);
        compactor.compaction_algorithm = std::make_unique<RecordingCompaction>(&log);
        const SpecialSpacingsHandler spacings(b.store, b.graph, {});
        ASSERT_TRUE(hc::run_strategy(compactor, c.strategy, b.store, transformer, spacings).has_value());
        EXPECT_EQ(log.calls, c.calls) << morvik::graph::enum_name(c.strategy);
        // Expected after each strategy, including those that turned right on the way: run_strategy
        // has to bring the compactor back to LEFT before it returns.
        EXPECT_EQ(compactor.direction, copt::Direction::LEFT);
    }
}

TEST(HorizontalCompactor, LockPredicates) {
    ac::CGraph g;
    // Each CNode gets a group of its own, so CNode 0 is in group 0 and CNode 1 in group 1, and the
    // lock results below can be told apart by index.
    g.group_add_cnode(g.add_cgroup(), g.add_cnode({}));
    g.group_add_cnode(g.add_cgroup(), g.add_cnode({}));
    // Marks the second group as reached by two constraints. The constraint lock holds a CNode
    // whose group has none, so CNode 0 is held and CNode 1 may move.
    g.cgroups[1].in_degree_total = 2;
    const auto constraint = hc::constraint_lock();
    EXPECT_TRUE(constraint(g, 0, copt::Direction::RIGHT));
    EXPECT_FALSE(constraint(g, 1, copt::Direction::RIGHT));

    DirectionFlags right;
    right.set(copt::Direction::RIGHT, true);
    // The list covers index 0 alone. CNode 0 is held just in its flagged direction, and CNode 1,
    // which has no entry, counts as free.
    const auto connection = hc::connection_lock({right});
    EXPECT_TRUE(connection(g, 0, copt::Direction::RIGHT));
    EXPECT_FALSE(connection(g, 0, copt::Direction::LEFT));
    EXPECT_FALSE(connection(g, 0, copt::Direction::UNDEFINED));
    EXPECT_FALSE(connection(g, 1, copt::Direction::RIGHT));
}

TEST(HorizontalCompactor, SpacingsByNodeType) {
    LGraphBuilder b;
    const auto l0 = b.layer();
    const LNodeId normal = b.node_in(l0);
    const LNodeId port = b.node_in(l0, {}, NodeType::EXTERNAL_PORT);
    auto& options = b.store.graph(b.graph).properties;
    // The three values set here, 33, 7 and 4, differ from each other and from the 10 and 20
    // expected elsewhere, so a result tells which option it came from.
    options.set(lopt::SPACING_NODE_NODE_BETWEEN_LAYERS, 33.0);
    options.set(lopt::SPACING_EDGE_EDGE_BETWEEN_LAYERS, 7.0);
    options.set(copt::SPACING_EDGE_NODE, 4.0);
    const auto e0 = b.connect(normal, port);
    const auto e1 = b.connect(normal, port);
    std::vector<VerticalSegment> segments(3);
    segments[0].represented_edges = {e0};
    // Shares e1 with segment 2 and e0 with segment 0, while those two share nothing. Belonging to
    // the same edge is thus not transitive, and as e0 stands second here, a check of first entries
    // alone would miss it.
    segments[1].represented_edges = {e1, e0};
    segments[2].represented_edges = {e1};
    const SpecialSpacingsHandler h(b.store, b.graph, segments);

    ac::CGraph g;
    // Returns the CNode's index in the graph, which is what the spacing calls take. The origin
    // number is a different thing: the node's index in the store or the segment's place in the
    // list, depending on the tag.
    const auto add = [&](std::uint8_t tag, std::uint32_t origin) {
        const std::size_t c = g.add_cnode({});
        g.cnodes[c].origin = {tag, origin};
        return c;
    };
    const std::size_t n = add(ac::CNodeOrigin::LAYERED_NODE, static_cast<std::uint32_t>(morvik::graph::to_index(normal)));
    const std::size_t p = add(ac::CNodeOrigin::LAYERED_NODE, static_cast<std::uint32_t>(morvik::graph::to_index(port)));
    const std::size_t s0 = add(ac::CNodeOrigin::VERTICAL_SEGMENT, 0);
    const std::size_t s1 = add(ac::CNodeOrigin::VERTICAL_SEGMENT, 1);
    const std::size_t s2 = add(ac::CNodeOrigin::VERTICAL_SEGMENT, 2);
    struct Case {
        std::size_t a;
        std::size_t b;
        bool same_edge;
        double horizontal;
        double vertical;
    };
    const Case cases[] = {
        {n, n, false, 33.0, 20.0},  // nodeNodeBetweenLayers; nodeNode within
        {n, s0, false, 10.0, 4.0},  // edgeNodeBetweenLayers default; edgeNode
        {s0, s2, false, 7.0, 10.0},
        {s0, s1, true, 0.0, 1.0},
        {s2, s1, true, 0.0, 1.0},
        {p, n, false, 0.0, 4.0},  // nothing to an external port along x
        {s0, p, false, 0.0, 10.0},
    };
    // Pairs are looked up by what the CNodes stand for, which is why one CNode can be paired with
    // itself. Segments of one edge get 0 along x and 1 along y in place of the 7 and 10 of
    // unrelated segments. A port above a normal node gets the 4 set for edgeNode.
    for (const Case& c : cases) {
        EXPECT_EQ(h.is_vertical_segments_of_same_edge(g, c.a, c.b), c.same_edge) << c.a << "," << c.b;
        EXPECT_EQ(h.horizontal_spacing(g, c.a, c.b), c.horizontal) << c.a << "," << c.b;
        EXPECT_EQ(h.vertical_spacing(g, c.a, c.b), c.vertical) << c.a << "," << c.b;
    }
    // Long-edge cells are filled without any long-edge dummy; absent types and pairs without an
    // option stay NaN.
    const auto LONG_EDGE = morvik::graph::ordinal(NodeType::LONG_EDGE);
    // The graph holds no label node, so its row and column are the ones expected to stay unfilled.
    const auto LABEL = morvik::graph::ordinal(NodeType::LABEL);
    const auto EXTERNAL = morvik::graph::ordinal(NodeType::EXTERNAL_PORT);
    EXPECT_EQ(h.horizontal_table()[LONG_EDGE][LONG_EDGE], 7.0);
    // NaN equals nothing, itself included, so these cells need isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(h.horizontal_table()[LABEL][LONG_EDGE]));
    EXPECT_TRUE(std::isnan(h.vertical_table()[LONG_EDGE][LABEL]));
    // The cell is NaN although the spacing between a segment and the port came out as 0 above, so
    // that 0 is not a plain read of this table.
    EXPECT_TRUE(std::isnan(h.horizontal_table()[EXTERNAL][LONG_EDGE]));
    EXPECT_EQ(h.vertical_table()[EXTERNAL][EXTERNAL], 10.0);  // portPort
}

// Node A (10 x 10) in the first layer at (0, 0) and node B in the second at (100, 0), without edges.
struct TwoLayers {
    LGraphBuilder b;
    LNodeId a;
    LNodeId bn;
    // The two layer() calls are separate statements, so A's layer is certain to come first and B's
    // second. The assertions on layers[0] and layers[1] below rely on this.
    TwoLayers(GraphCompactionStrategy strategy) {
        a = b.node_in(b.layer(), {10, 10});
        bn = b.node_in(b.layer(), {10, 10});
        b.store.node(bn).position = {100, 0};
        b.store.graph(b.graph).properties.set(lopt::COMPACTION_POST_COMPACTION_STRATEGY, strategy);
    }
};

// LEFT keeps A at 0 and puts B at 0 + 10 + 20 = 30. RIGHT keeps B at 100 and puts A at 100 - 20 -
// 10 = 70. After the left pass of the locking strategies the gap is already 20, and their right
// pass is expected to leave the pair there.
TEST(HorizontalCompactor, StrategiesMoveTheNodes) {
    struct Case {
        GraphCompactionStrategy strategy;
        double a_x;
        double b_x;
    };
    // 20 apart: nodeNodeBetweenLayers.
    const Case cases[] = {
        {GraphCompactionStrategy::LEFT, 0, 30},
        {GraphCompactionStrategy::RIGHT, 70, 100},
        {GraphCompactionStrategy::LEFT_RIGHT_CONSTRAINT_LOCKING, 0, 30},
        {GraphCompactionStrategy::LEFT_RIGHT_CONNECTION_LOCKING, 0, 30},
        {GraphCompactionStrategy::EDGE_LENGTH, 0, 30},
    };
    // Both ways of finding constraints must lead to the same drawing, so they share one table of
    // expected positions.
    for (const auto constraints : {lopt::ConstraintCalculationStrategy::SCANLINE,
                                   lopt::ConstraintCalculationStrategy::QUADRATIC}) {
        for (const Case& c : cases) {
            // Built afresh for each combination, because process writes its result into the store
            // and a second run would start from nodes already moved.
            TwoLayers g(c.strategy);
            g.b.store.graph(g.b.graph).properties.set(lopt::COMPACTION_POST_COMPACTION_CONSTRAINTS, constraints);
            ASSERT_TRUE(hc::process(g.b.store, g.b.graph).has_value());
            EXPECT_EQ(g.b.store.node(g.a).position, (KVector{c.a_x, 0})) << morvik::graph::enum_name(c.strategy);
            EXPECT_EQ(g.b.store.node(g.bn).position, (KVector{c.b_x, 0})) << morvik::graph::enum_name(c.strategy);
            // The size is the extent of the drawing, not its right edge: RIGHT covers x from 70 to
            // 110, which is 40 wide just like 0 to 40 for the others.
            EXPECT_EQ(g.b.store.graph(g.b.graph).size, (KVector{40, 10}));
        }
    }
}

TEST(HorizontalCompactor, NoneLeavesTheGraphUntouched) {
    TwoLayers g(GraphCompactionStrategy::NONE);
    // A constraint choice alone must not set the processor to work while the strategy is NONE.
    g.b.store.graph(g.b.graph).properties.set(lopt::COMPACTION_POST_COMPACTION_CONSTRAINTS,
                                              lopt::ConstraintCalculationStrategy::QUADRATIC);
    // Serves as a marker: 5 differs from the layer's index, 1, so a run that renumbered the layers
    // would be noticed.
    g.b.store.layer(g.b.store.graph(g.b.graph).layers[1]).id = 5;
    ASSERT_TRUE(hc::process(g.b.store, g.b.graph).has_value());
    EXPECT_EQ(g.b.store.node(g.bn).position, (KVector{100, 0}));
    EXPECT_EQ(g.b.store.layer(g.b.store.graph(g.b.graph).layers[1]).id, 5);
    // Still zero, whereas a compaction that was carried out writes 40 x 10 for these two nodes.
    EXPECT_EQ(g.b.store.graph(g.b.graph).size, (KVector{0, 0}));
}

TEST(HorizontalCompactor, TheTransformersFailureComesBackAndACompactionGivenUpWritesNothing) {
    {
        TwoLayers g(GraphCompactionStrategy::LEFT);
        // This routing is refused while the graph is transformed, and process hands the message on
        // unchanged. That is a real failure, unlike the compaction given up below, which counts as
        // success.
        g.b.store.graph(g.b.graph).properties.set(lopt::EDGE_ROUTING, copt::EdgeRouting::POLYLINE);
        const auto r = hc::process(g.b.store, g.b.graph);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error(), "Compaction not supported for POLYLINE edges.");
    }
    // Two nodes of one layer 5 apart, each stretched by 4.5: the sweep meets two equal centres. The
    // compaction cannot be carried out; the drawing stays as it was and the layout goes on.
    for (const auto strategy : {GraphCompactionStrategy::LEFT, GraphCompactionStrategy::EDGE_LENGTH}) {
        // EDGE_LENGTH is run too because it needs the same constraints as LEFT and so stops at the
        // same point.
        TwoLayers g(strategy);
        const LNodeId c = g.b.node_in(g.b.store.graph(g.b.graph).layers[0], {10, 10});
        // Puts C straight below A, which ends at y = 10. Stretched by 4.5, A reaches down to 14.5
        // and C starts at 10.5, so they overlap while both centres lie at x = 5 and neither can be
        // ordered before the other.
        g.b.store.node(c).position = {0, 15};
        const auto r = hc::process(g.b.store, g.b.graph);
        EXPECT_TRUE(r.has_value());
        // LEFT would have moved B to 30. Together with the unset size below, this shows that
        // nothing of an abandoned run reaches the store.
        EXPECT_EQ(g.b.store.node(g.bn).position, (KVector{100, 0}));
        EXPECT_EQ(g.b.store.node(c).position, (KVector{0, 15}));
        EXPECT_EQ(g.b.store.graph(g.b.graph).size, (KVector{0, 0}));
    }
}

}  // namespace
