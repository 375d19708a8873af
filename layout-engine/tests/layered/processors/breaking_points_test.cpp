// Multi-edge wrapping: breaking points inserted at the cuts, the fold that stacks the rows, and the
// join of each cut edge after routing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/processors/breaking_point_inserter.hpp"
#include "alg_layered/processors/breaking_point_processor.hpp"
#include "alg_layered/processors/breaking_point_remover.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace co = morvik::core::options_gen;
namespace inserter = pr::breaking_point_inserter;
namespace processor = pr::breaking_point_processor;
namespace remover = pr::breaking_point_remover;
using morvik::alg_layered::processors::BPInfo;
using Cuts = std::vector<std::int32_t>;
using Nodes = std::vector<LNodeId>;
using co::EdgeRouting;

// One node per layer (a chain a0 -> a1 -> ... when asked), options for manual cuts.
struct Layers {
    LGraphBuilder b;
    std::vector<LNodeId> a;
    // chain[i] runs from a[i] to a[i + 1]; it stays empty when the nodes are not linked.
    std::vector<LEdgeId> chain;
    explicit Layers(std::size_t n, bool linked = true) {
        for (std::size_t i = 0; i < n; ++i) a.push_back(b.node_in(b.layer(), {30, 30}));
        if (!linked) return;
        for (std::size_t i = 1; i < n; ++i) chain.push_back(b.connect(a[i - 1], a[i]));
    }
    LGraphArena& store() { return b.store; }
    // The graph's property map, from which the processors read their options and in which they
    // leave the record store and the CYCLIC mark.
    morvik::graph::PropertyMap& options() { return b.store.graph(b.graph).properties; }
    // Improvement is off unless asked for, so that the given cuts are used where they stand.
    void manual(const Cuts& cuts, bool improve = false) {
        options().set(lo::WRAPPING_CUTTING_STRATEGY, lo::CuttingStrategy::MANUAL);
        options().set(lo::WRAPPING_CUTTING_CUTS, cuts);
        options().set(lo::WRAPPING_MULTI_EDGE_IMPROVE_CUTS, improve);
    }
    // Refers to the live list; a test that compares with an earlier state has to copy it first.
    const std::vector<LayerId>& layers() { return b.store.graph(b.graph).layers; }
    const Nodes& layer(std::size_t i) { return b.store.layer(layers().at(i)).nodes; }
    // Returns a copy, so records read before a step stay readable after it, and those the step
    // adds need a new call. Without a store the result is empty too, which is why some tests ask
    // has() as well.
    std::vector<BPInfo> infos() { return options().get(ip::BP_INFO_STORE).infos; }
    // The chain nodes of each layer, by index; other nodes as -1.
    std::vector<std::vector<int>> rows() {
        std::vector<std::vector<int>> out;
        for (LayerId l : layers()) {
            auto& row = out.emplace_back();
            for (LNodeId n : b.store.layer(l).nodes) {
                int index = -1;
                // Looks through all chain nodes for each node in the layers, which is fine for the
                // small graphs that call rows().
                for (std::size_t i = 0; i < a.size(); ++i) {
                    if (a[i] == n) index = static_cast<int>(i);
                }
                row.push_back(index);
            }
        }
        return out;
    }
    // Asks the node for its layer and does not search the layers' node lists.
    bool in_any_layer(LNodeId n) { return b.store.node(n).layer.has_value(); }
};

// ---- choosing the cuts ------------------------------------------------------------------------

TEST(BreakingPointInserter, CrossingCountsOpenAtTheSourceAndCloseAtTheTarget) {
    // a0 -> a1 -> a2 -> a3 and a0 -> a3; an edge inside layer 1 is never counted.
    Layers g(4);
    g.b.connect(g.a[0], g.a[3]);
    const LNodeId extra = g.b.node_in(g.layers()[1]);
    g.b.connect(g.a[1], extra);
    // Entry p counts the edges between layers p - 1 and p, so four layers give five entries and
    // the outer two are 0. At p = 2 they are a1 -> a2 and a0 -> a3. Counting the edge to extra
    // would spoil the even 2s.
    EXPECT_EQ(inserter::crossing_counts(g.store(), g.b.graph), (Cuts{0, 2, 2, 2, 0}));
}

TEST(BreakingPointInserter, ImprovedCutsWeighDistanceAgainstCrossings) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A position scores its distance to the proposed cut, raised to the penalty, plus its
    // crossings, and the lowest score wins. When a cut moves, the ones after it are shifted by the
    // same amount before they are scored.
    const struct {
        Cuts crossings;
        Cuts proposed;
        double penalty;
        Cuts improved;
    } cases[] = {
        // crossings 3, 3, 4 at 3, 4, 5: 4 + 3, 1 + 3, 0 + 4; the tie goes to the smaller position
        {{0, 9, 9, 3, 3, 4, 9, 9, 0}, {5}, 2.0, {4}},
        // the first cut moves to 2, its neighbour with it from 6 to 5
        {{0, 5, 0, 5, 5, 5, 5, 5, 5, 5, 0}, {3, 6}, 2.0, {2, 5}},
        // two cuts drawn to one position act as one later on
        {{0, 9, 9, 0, 9, 9, 9, 0}, {3, 4}, 0.5, {3, 3}},
        // no finite score: every cut drops out
        {{0, 1, 1, 1, 1, 1, 0}, {3}, nan, {}},
        // a negative penalty makes distance 0 infinite and far positions cheap
        {{0, 9, 9, 3, 3, 4, 9, 9, 0}, {5}, -1.0, {3}},
        // a single position, or no proposal, places nothing
        {{0, 0}, {1}, 2.0, {}},
        {{0, 1, 1, 0}, {}, 2.0, {}},
    };
    for (const auto& c : cases) {
        // There is one crossing count per boundary including both outer ones, hence one more than
        // there are layers.
        const std::size_t layer_count = c.crossings.size() - 1;
        EXPECT_EQ(inserter::improve_cuts(c.crossings, c.proposed, layer_count, c.penalty), c.improved)
            << ::testing::PrintToString(c.proposed) << " penalty " << c.penalty;
    }
}

TEST(BreakingPointInserter, ManualCutsFarOutsideTheLayersStayInRange) {
    // Distances wrap round in 32 bits; every score still names a cut.
    const Cuts crossings{0, 1, 1, 1, 0};
    // The distance from position 1 to the lowest value would be 2147483649, above the 32-bit
    // maximum of 2147483647.
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    for (const Cuts& proposed : {Cuts{lowest}, Cuts{highest}, Cuts{lowest + 1, highest}, Cuts{-3, -3}}) {
        const Cuts improved = inserter::improve_cuts(crossings, proposed, 4, 2.0);
        EXPECT_LE(improved.size(), proposed.size());
        // Four layers leave the inner positions 1 to 3; 0 and 4 would cut off nothing.
        for (std::int32_t cut : improved) EXPECT_TRUE(cut >= 1 && cut <= 3) << cut;
    }
}

// ---- inserting breaking points ----------------------------------------------------------------

TEST(BreakingPointInserter, AnEdgeOverTwoCutsGetsTwoChainedBreakingPoints) {
    // a0 and a5 on a layer each with empty layers between, one edge a0 -> a5, cuts [2, 4].
    Layers g(6, false);
    const LEdgeId e = g.b.connect(g.a[0], g.a[5]);
    // Layers 2 and 4 are to begin new rows, and the single edge crosses both places.
    g.manual({2, 4});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    // Each cut adds two layers, one for the start and one for the end breaking point: 6 + 2 * 2 =
    // 10.
    ASSERT_EQ(g.layers().size(), 10U);
    EXPECT_EQ(g.rows(), (std::vector<std::vector<int>>{{0}, {1}, {-1}, {-1}, {2}, {3}, {-1}, {-1}, {4}, {5}}));
    const auto infos = g.infos();
    ASSERT_EQ(infos.size(), 2U);
    EXPECT_EQ(infos[0].next, ip::BPInfoId{1});
    EXPECT_EQ(infos[1].prev, ip::BPInfoId{0});
    EXPECT_FALSE(infos[0].prev.has_value());
    EXPECT_FALSE(infos[1].next.has_value());
    // Both records name the same original edge. It is not replaced but keeps its id as the last
    // piece, running from the later end breaking point to a5, while the new edges cover the way
    // before it.
    EXPECT_EQ(infos[0].original_edge, e);
    EXPECT_EQ(infos[1].original_edge, e);
    EXPECT_EQ(g.store().edge_source_node(e), infos[1].end);
    EXPECT_EQ(g.store().edge_target_node(e), g.a[5]);
    // Between the two breaking points runs the later one's first piece.
    EXPECT_EQ(g.store().edge_source_node(infos[1].node_start_edge), infos[0].end);
    for (const BPInfo& r : infos) {
        EXPECT_EQ(g.store().node(r.start).node_type, NodeType::BREAKING_POINT);
        EXPECT_EQ(g.store().node(r.start).properties.get(co::PORT_CONSTRAINTS), co::PortConstraints::FIXED_SIDE);
        EXPECT_EQ(g.store().edge_target_node(r.start_end_edge), r.end);
        // The wrap dummies belong to the fold, so the inserter leaves their fields empty.
        EXPECT_FALSE(r.end_in_layer_dummy.has_value());
    }
    // A breaking point finds its record through this property, whose id is an index into the
    // store's list.
    EXPECT_EQ(g.store().node(infos[1].end).properties.get(ip::BREAKING_POINT_INFO), ip::BPInfoId{1});
}

TEST(BreakingPointInserter, OnlyTheModelOrderIsCopiedToTheNewPieces) {
    Layers g(3);
    g.store().edge(g.chain[0]).properties.set(ip::MODEL_ORDER, 7);
    g.store().edge(g.chain[0]).properties.set(ip::REVERSED, true);
    g.manual({1});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    const auto infos = g.infos();
    ASSERT_EQ(infos.size(), 1U);
    // These are the two edges the inserter creates; the original edge keeps its own properties.
    for (LEdgeId piece : {infos[0].node_start_edge, infos[0].start_end_edge}) {
        EXPECT_EQ(g.store().edge(piece).properties.try_get(ip::MODEL_ORDER), 7);
        EXPECT_FALSE(g.store().edge(piece).properties.has(ip::REVERSED));
    }

    // With no model order on the original, the pieces must have none either, rather than a stored
    // default.
    Layers plain(3);
    plain.manual({1});
    ASSERT_TRUE(inserter::process(plain.store(), plain.b.graph));
    EXPECT_FALSE(plain.store().edge(plain.infos()[0].node_start_edge).properties.has(ip::MODEL_ORDER));
}

TEST(BreakingPoints, APortWithSeveralCutEdgesKeepsItsOrder) {
    // One port of a0 feeds a1 twice and a3 once, next to another edge of its own; cut after a0.
    Layers g(4, false);
    const LPortId hub = g.b.port(g.a[0], PortSide::EAST);
    const LEdgeId e0 = g.b.edge(hub, g.b.port(g.a[1], PortSide::WEST));
    const LEdgeId e1 = g.b.edge(hub, g.b.port(g.a[3], PortSide::WEST));
    const LEdgeId e2 = g.b.edge(hub, g.b.port(g.a[1], PortSide::WEST));
    // All three edges leave a0 across boundary 1, so each gets a record of its own.
    g.manual({1});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    const auto infos = g.infos();
    ASSERT_EQ(infos.size(), 3U);
    // Each new piece takes the place its original had in the port's list. Appending instead would
    // lose the order of the edges at the port.
    EXPECT_EQ(g.store().port(hub).outgoing_edges,
              (std::vector<LEdgeId>{infos[0].node_start_edge, infos[1].node_start_edge, infos[2].node_start_edge}));
    EXPECT_EQ((std::vector<LEdgeId>{infos[0].original_edge, infos[1].original_edge, infos[2].original_edge}),
              (std::vector<LEdgeId>{e0, e1, e2}));
    ASSERT_TRUE(remover::process(g.store(), g.b.graph));
    // The remover works the same way in reverse, so the originals return to their old places.
    EXPECT_EQ(g.store().port(hub).outgoing_edges, (std::vector<LEdgeId>{e0, e1, e2}));
    for (const BPInfo& r : infos) {
        EXPECT_EQ(g.store().edge(r.original_edge).source, hub);
        EXPECT_TRUE(g.store().node_connected_edges(r.end).empty());
    }
}

// The inserter walks the layers from left to right and waits for one cut at a time. A cut it has
// already passed is never met, and it also blocks those behind it: in {-1, 2} the -1 keeps the
// valid 2 from being used.
TEST(BreakingPointInserter, CutsThatAreNeverReached) {
    const struct {
        Cuts cuts;
        std::size_t layers;
        std::size_t records;
    } cases[] = {
        {{2, 2}, 8, 1},   // the second cut on one position is never reached
        {{0}, 6, 0},      // 0, negative, or beyond the layer count: a store without records
        {{-1, 2}, 6, 0},
        {{7}, 6, 0},
        {{6}, 8, 0},      // the layer count itself falls after the last layer
        {{4, 3}, 8, 1},   // a cut not above the one before ends the cutting
    };
    for (const auto& c : cases) {
        // The chain has one edge across each inner boundary, so every cut that is reached between
        // two layers gives one record and two more layers.
        Layers g(6);
        g.manual(c.cuts);
        ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
        EXPECT_EQ(g.layers().size(), c.layers) << ::testing::PrintToString(c.cuts);
        // infos() is empty for a missing store as well, so the store's presence needs its own
        // check.
        ASSERT_TRUE(g.options().has(ip::BP_INFO_STORE));
        EXPECT_EQ(g.infos().size(), c.records) << ::testing::PrintToString(c.cuts);
    }
}

TEST(BreakingPointInserter, AnEmptyListWritesNoStore) {
    Layers none(6);
    none.manual({});
    ASSERT_TRUE(inserter::process(none.store(), none.b.graph));
    EXPECT_FALSE(none.options().has(ip::BP_INFO_STORE));
    EXPECT_EQ(none.layers().size(), 6U);
    // With the improvement a single layer has no position to cut.
    Layers one(1);
    one.manual({1}, true);
    ASSERT_TRUE(inserter::process(one.store(), one.b.graph));
    EXPECT_FALSE(one.options().has(ip::BP_INFO_STORE));
    LGraphBuilder empty;
    ASSERT_TRUE(inserter::process(empty.store, empty.graph));
}

TEST(BreakingPointInserter, CutsAreValidatedOnlyWhenAStrategyIsStored) {
    // Index 2 is forbidden; unvalidated the cut stays there, GREEDY moves it to 3.
    for (const bool stored : {false, true}) {
        Layers g(6);
        g.manual({2});
        // The forbidden index alone must have no effect; the strategy below turns validation on.
        g.options().set(lo::WRAPPING_VALIDIFY_FORBIDDEN_INDICES, Cuts{2});
        if (stored) g.options().set(lo::WRAPPING_VALIDIFY_STRATEGY, lo::ValidifyStrategy::GREEDY);
        ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
        const auto infos = g.infos();
        ASSERT_EQ(infos.size(), 1U);
        // The source of the first piece tells where the cut fell: at 2 the crossed edge starts at
        // a1, at 3 it starts at a2.
        EXPECT_EQ(g.store().edge_source_node(infos[0].node_start_edge), g.a[stored ? 2 : 1]);
    }
}

TEST(BreakingPointInserter, AnUncrossedCutStillAddsTwoEmptyLayers) {
    Layers g(4, false);
    g.manual({2});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    // The two layers are added before it is known whether an edge crosses the cut, so they can
    // stay empty.
    EXPECT_EQ(g.rows(), (std::vector<std::vector<int>>{{0}, {1}, {}, {}, {2}, {3}}));
    EXPECT_TRUE(g.infos().empty());
}

// ---- folding ----------------------------------------------------------------------------------

TEST(BreakingPointProcessor, WithoutBreakingPointsTheGraphKeepsItsLayers) {
    Layers g(4, false);
    const std::vector<LayerId> before = g.layers();
    ASSERT_TRUE(processor::process(g.store(), g.b.graph));
    EXPECT_EQ(g.layers(), before);
    // CYCLIC is set when the graph is really wrapped; its absence shows that nothing was folded.
    EXPECT_FALSE(g.options().has(ip::CYCLIC));
    EXPECT_TRUE(g.infos().empty());
}

TEST(BreakingPointProcessor, AnUncrossedCutDoesNotWrap) {
    Layers g(4, false);
    g.manual({2});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    ASSERT_TRUE(processor::process(g.store(), g.b.graph));
    // Without a breaking point to lead a new row, the two empty layers disappear again and the
    // nodes stay in a single row.
    EXPECT_EQ(g.rows(), (std::vector<std::vector<int>>{{0}, {1}, {2}, {3}}));
    EXPECT_FALSE(g.options().has(ip::CYCLIC));
}

TEST(BreakingPointProcessor, TwoCutsStackThreeRows) {
    for (const bool improve : {true, false}) {
        // Each cut is crossed by a different chain edge, so the records are not linked to each
        // other and improving finds nothing to merge. Both settings must give the same layers.
        Layers g(6);
        g.manual({2, 4});
        g.options().set(lo::WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES, improve);
        ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
        ASSERT_TRUE(processor::process(g.store(), g.b.graph));
        EXPECT_TRUE(g.options().get(ip::CYCLIC));
        const auto infos = g.infos();
        ASSERT_EQ(infos.size(), 2U);
        // Layer 0: a wrap dummy before each end breaking point; then the rows, layer by layer; the
        // start breaking points with their last wrap dummies at the end of the first row.
        ASSERT_EQ(g.layers().size(), 4U);
        const BPInfo& r0 = infos[0];
        const BPInfo& r1 = infos[1];
        // The rows before folding are a0 a1 S0, then E0 a2 a3 S1, then E1 a4 a5. With the end
        // breaking points in column 0, the longest row needs four columns, hence four layers.
        EXPECT_EQ(g.layer(0), (Nodes{*r0.end_in_layer_dummy, r0.end, *r1.end_in_layer_dummy, r1.end}));
        // The -1 entries are wrap dummies, one per record, on their way back between the rows.
        EXPECT_EQ(g.rows()[1], (std::vector<int>{0, -1, 2, -1, 4}));
        EXPECT_EQ(g.rows()[2], (std::vector<int>{1, -1, 3, -1, 5}));
        EXPECT_EQ(g.layer(3), (Nodes{r0.start, *r0.start_in_layer_dummy, r1.start, *r1.start_in_layer_dummy}));
        for (const BPInfo& r : infos) {
            // The piece between the dummies is turned round and runs back through one dummy a layer.
            EXPECT_EQ(r.end_in_layer_edge, r.start_end_edge);
            EXPECT_TRUE(g.store().edge(r.start_end_edge).properties.get(ip::REVERSED));
            EXPECT_EQ(g.store().edge_source_node(r.start_end_edge), r.end);
            EXPECT_EQ(g.store().edge_target_node(*r.start_in_layer_edge), r.start);
            LNodeId d = *r.end_in_layer_dummy;
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(g.store().node(d).node_type, NodeType::LONG_EDGE);
                EXPECT_EQ(g.store().node(d).layer, g.layers()[i]);
                // Stops stepping at the last layer, so that d can be compared with the dummy
                // stored beside the start breaking point.
                if (i < 3) d = g.store().edge_target_node(g.store().node_outgoing_edges(d).at(0));
            }
            EXPECT_EQ(d, *r.start_in_layer_dummy);
        }
    }
}

// a0 -> a7 over the cuts [2, 4, 6], its long stretches split into long-edge dummies.
struct LongEdgeOverThreeCuts {
    Layers g{8, false};
    LEdgeId e;
    std::vector<LNodeId> numbered;  // the nodes before the fold, numbered -7
    explicit LongEdgeOverThreeCuts(bool improve) {
        // The order matters: the inserter cuts the edge, the splitter fills the remaining long
        // stretches with dummies that the merge can drop, and the ids are marked just before the
        // fold.
        e = g.b.connect(g.a[0], g.a[7]);
        g.manual({2, 4, 6});
        g.options().set(lo::WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES, improve);
        // EXPECT is used because an ASSERT contains a return statement that a constructor does not
        // allow.
        EXPECT_TRUE(inserter::process(g.store(), g.b.graph));
        EXPECT_TRUE(pr::long_edge_splitter::process(g.store(), g.b.graph));
        // Taken after the splitter so that its dummies are included; the wrap dummies made by the
        // fold are not in this list.
        numbered = g.store().graph_all_nodes(g.b.graph);
        // A negative id can't be a position, so a later look tells whether the processor has
        // numbered the node.
        for (LNodeId n : numbered) g.store().node(n).id = -7;
        EXPECT_TRUE(processor::process(g.store(), g.b.graph));
    }
};

TEST(BreakingPointProcessor, AChainOfThreeRecordsIsMergedStepByStep) {
    LongEdgeOverThreeCuts f(true);
    auto& store = f.g.store();
    const auto infos = f.g.infos();
    // The three records of the inserter stay in the store. Merging 0 with 1 appends record 3, and
    // merging 3 with 2 appends record 4, so ids handed out earlier keep their meaning.
    ASSERT_EQ(infos.size(), 5U);
    const BPInfo& merged = infos[4];
    EXPECT_EQ(merged.start, infos[0].start);
    EXPECT_EQ(merged.end, infos[2].end);
    // A merge keeps the way in from the earlier record and the way out from the later one:
    // node_start_edge comes from record 0, start_end_edge from record 2.
    EXPECT_EQ(merged.node_start_edge, infos[0].node_start_edge);
    EXPECT_EQ(merged.start_end_edge, infos[2].start_end_edge);
    EXPECT_EQ(merged.original_edge, f.e);
    EXPECT_FALSE(merged.prev.has_value());
    EXPECT_FALSE(merged.next.has_value());
    EXPECT_EQ(infos[3].start, infos[0].start);
    EXPECT_EQ(infos[3].end, infos[1].end);
    // The surviving nodes must point to the newest record, as their old ones describe breaking
    // points that are gone.
    EXPECT_EQ(store.node(merged.start).properties.get(ip::BREAKING_POINT_INFO), ip::BPInfoId{4});
    EXPECT_EQ(store.node(merged.end).properties.get(ip::BREAKING_POINT_INFO), ip::BPInfoId{4});
    // Everything between the first start and the last end drops out of the layers.
    for (LNodeId gone : {infos[0].end, infos[1].start, infos[1].end, infos[2].start}) {
        EXPECT_FALSE(f.g.in_any_layer(gone));
    }
    EXPECT_TRUE(f.g.in_any_layer(merged.start));
    EXPECT_TRUE(f.g.in_any_layer(merged.end));
    // The last end breaking point now runs back to the first row's wrap dummies.
    EXPECT_EQ(store.edge_target_node(*merged.end_in_layer_edge), *infos[0].end_in_layer_dummy);
    // Ids hold positions in the layers.
    for (LayerId l : f.g.layers()) {
        const Nodes& nodes = store.layer(l).nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_GE(store.node(nodes[i]).id, 0);
    }
}

TEST(BreakingPointProcessor, WithoutImprovingNothingIsMergedOrNumbered) {
    LongEdgeOverThreeCuts f(false);
    const auto infos = f.g.infos();
    ASSERT_EQ(infos.size(), 3U);
    for (const BPInfo& r : infos) {
        // Each record keeps its own pair of wrap dummies and edges when nothing is merged.
        EXPECT_TRUE(r.start_in_layer_dummy && r.start_in_layer_edge && r.end_in_layer_dummy && r.end_in_layer_edge);
        EXPECT_TRUE(f.g.in_any_layer(r.start));
        EXPECT_TRUE(f.g.in_any_layer(r.end));
    }
    // Positions are needed for merging alone, so without it the marks must survive.
    for (LNodeId n : f.numbered) EXPECT_EQ(f.g.store().node(n).id, -7);
}

TEST(BreakingPointProcessor, AWrappedNodeWithoutARecordAborts) {
    // A layer led by a breaking point, then a node with an incoming edge but no record.
    LGraphBuilder b;
    const LNodeId bp = b.node_in(b.layer(), {}, NodeType::BREAKING_POINT);
    const LNodeId n = b.node_in(b.layer());
    b.connect(bp, n);
    EXPECT_THROW((void)processor::process(b.store, b.graph), morvik::Abort);
    // A record id beyond the store aborts as well.
    LGraphBuilder c;
    const LNodeId start = c.node_in(c.layer(), {}, NodeType::BREAKING_POINT);
    const LNodeId end = c.node_in(c.layer(), {}, NodeType::BREAKING_POINT);
    c.connect(start, end);
    c.store.node(end).properties.set(ip::BREAKING_POINT_INFO, ip::BPInfoId{3});
    // No store was set on this graph, so the list is empty and even id 0 would be out of range.
    EXPECT_THROW((void)processor::process(c.store, c.graph), morvik::Abort);
}

// B and D in layer 3 reached backwards over long-edge dummies l2, l1 and m2, m1; X and Y sit
// between the two chains in layers 2 and 1.
struct DropFixture {
    LGraphBuilder b;
    std::vector<LayerId> l;
    LNodeId n0, m0, l1, y, m1, l2, x, m2, bp, d;
    DropFixture() {
        for (int i = 0; i < 4; ++i) l.push_back(b.layer());
        // The order of creation fixes the positions: l1, y, m1 in layer 1 and l2, x, m2 in layer
        // 2. In layer 3, d stands before bp, the other way round from their chains.
        n0 = b.node_in(l[0]);
        m0 = b.node_in(l[0]);
        l1 = b.node_in(l[1], {}, NodeType::LONG_EDGE);
        y = b.node_in(l[1]);
        m1 = b.node_in(l[1], {}, NodeType::LONG_EDGE);
        l2 = b.node_in(l[2], {}, NodeType::LONG_EDGE);
        x = b.node_in(l[2]);
        m2 = b.node_in(l[2], {}, NodeType::LONG_EDGE);
        d = b.node_in(l[3], {}, NodeType::LONG_EDGE);
        bp = b.node_in(l[3], {}, NodeType::BREAKING_POINT);
        b.connect(n0, l1);
        b.connect(l1, l2);
        b.connect(l2, bp);
        b.connect(m0, m1);
        b.connect(m1, m2);
        b.connect(m2, d);
        // The ids are set to the positions in the layer, which the dropping and the index test
        // start from.
        for (LayerId layer : l) {
            const Nodes& nodes = b.store.layer(layer).nodes;
            for (std::size_t i = 0; i < nodes.size(); ++i) b.store.node(nodes[i]).id = static_cast<std::int32_t>(i);
        }
    }
    const Nodes& layer(std::size_t i) { return b.store.layer(l[i]).nodes; }
};

TEST(BreakingPointProcessor, DropDummiesWithForceIgnoresTheNodesBetween) {
    DropFixture plain;
    // Without force the call gives up, since x lies between l2 and m2, and it must leave the
    // layers as they were.
    EXPECT_FALSE(processor::drop_dummies(plain.b.store, plain.bp, plain.d, false, false));
    EXPECT_EQ(plain.layer(3), (Nodes{plain.d, plain.bp}));

    DropFixture f;
    // The last argument is the force flag. Both nodes move back along their chains, past l2 and
    // m2, and end in the places of l1 and m1, so y now stands between them.
    EXPECT_TRUE(processor::drop_dummies(f.b.store, f.bp, f.d, false, true));
    EXPECT_EQ(f.layer(1), (Nodes{f.bp, f.y, f.d}));
    EXPECT_EQ(f.layer(2), (Nodes{f.x}));
    EXPECT_TRUE(f.layer(3).empty());
    // The dropped dummies are bridged: bp hangs directly on n0, and d on m0.
    EXPECT_EQ(f.b.store.edge_source_node(f.b.store.node_incoming_edges(f.bp).at(0)), f.n0);
    EXPECT_EQ(f.b.store.edge_source_node(f.b.store.node_incoming_edges(f.d).at(0)), f.m0);
    for (LNodeId gone : {f.l1, f.l2, f.m1, f.m2}) EXPECT_FALSE(f.b.store.node(gone).layer.has_value());
}

TEST(BreakingPointProcessor, NextLongEdgeDummyAndIndexUpdates) {
    DropFixture f;
    // The flag chooses the direction: false looks along incoming edges, true along outgoing ones.
    EXPECT_EQ(processor::next_long_edge_dummy(f.b.store, f.bp, false), f.l2);
    EXPECT_EQ(processor::next_long_edge_dummy(f.b.store, f.l2, true), std::nullopt);  // bp is no long-edge dummy
    EXPECT_EQ(processor::next_long_edge_dummy(f.b.store, f.l1, false), std::nullopt);
    // Counting starts at the stored id, not at the node's position.
    f.b.store.node(f.l1).id = 1;
    processor::update_indexes_after(f.b.store, f.l1);
    // The nodes behind the stored id move down by one: m1 goes from 2 to 1, while y at position 1
    // keeps its id. Counting from l1's real position 0 would have lowered y too.
    EXPECT_EQ(f.b.store.node(f.y).id, 1);
    EXPECT_EQ(f.b.store.node(f.m1).id, 1);
}

// ---- joining ----------------------------------------------------------------------------------

// src -> S (A), E -> S (B, turned round), E -> tgt (O), with S at (10, 20) and E at (30, 40).
struct OneRecord {
    LGraphBuilder b;
    LNodeId src, s, e, tgt;
    LEdgeId a, bb, o;
    OneRecord() {
        const LayerId l0 = b.layer();
        const LayerId l1 = b.layer();
        src = b.node_in(l0);
        // The layers are those after a fold: the end breaking point stands in the first layer and
        // the start in the second, so the edge between them runs from e to s.
        e = b.node_in(l0, {}, NodeType::BREAKING_POINT);
        s = b.node_in(l1, {}, NodeType::BREAKING_POINT);
        tgt = b.node_in(l1);
        b.store.node(s).position = {10, 20};
        b.store.node(e).position = {30, 40};
        a = b.connect(src, s);
        bb = b.connect(e, s);
        o = b.connect(e, tgt);
        // The record has no prev or next, so its removal is a single join; o is the edge that has
        // to survive.
        const BPInfo r{.start = s, .end = e, .node_start_edge = a, .start_end_edge = bb, .original_edge = o};
        options().set(ip::BP_INFO_STORE, ip::BPInfoStore{{r}});
        b.store.node(s).properties.set(ip::BREAKING_POINT_INFO, ip::BPInfoId{0});
        b.store.node(e).properties.set(ip::BREAKING_POINT_INFO, ip::BPInfoId{0});
    }
    morvik::graph::PropertyMap& options() { return b.store.graph(b.graph).properties; }
    std::vector<KVector>& bends(LEdgeId edge) { return b.store.edge(edge).bend_points; }
};

TEST(BreakingPointRemover, JoinsTheRoutesByTheRouting) {
    const KVector s{10, 20}, e{30, 40}, a1{1, 1}, b1{2, 2}, b2{3, 3}, o1{4, 4};
    const struct {
        EdgeRouting routing;
        bool bends;
        std::vector<KVector> joined;
    } cases[] = {
        {EdgeRouting::POLYLINE, false, {s, e}},
        {EdgeRouting::POLYLINE, true, {a1, s, b2, b1, e, o1}},
        {EdgeRouting::ORTHOGONAL, false, {}},
        {EdgeRouting::ORTHOGONAL, true, {a1, b2, b1, o1}},
        {EdgeRouting::UNDEFINED, true, {a1, b2, b1, o1}},
    };
    for (const auto& c : cases) {
        OneRecord f;
        f.options().set(co::EDGE_ROUTING, c.routing);
        if (c.bends) {
            f.bends(f.a) = {a1};
            f.bends(f.bb) = {b1, b2};
            f.bends(f.o) = {o1};
        }
        // The remover reads the records but must not change the store.
        const ip::BPInfoStore before = f.options().get(ip::BP_INFO_STORE);
        ASSERT_TRUE(remover::process(f.b.store, f.b.graph));
        EXPECT_EQ(f.bends(f.o), c.joined) << morvik::graph::java_text(c.routing);
        // The surviving edge takes over the source of the first piece and keeps its own target.
        EXPECT_EQ(f.b.store.edge_source_node(f.o), f.src);
        EXPECT_EQ(f.b.store.edge_target_node(f.o), f.tgt);
        // The replaced pieces stay in the arena, cut off at both ends.
        for (LEdgeId gone : {f.a, f.bb}) {
            EXPECT_FALSE(f.b.store.edge(gone).source.has_value());
            EXPECT_FALSE(f.b.store.edge(gone).target.has_value());
        }
        EXPECT_EQ(f.b.store.layer(f.b.store.graph(f.b.graph).layers[0]).nodes, Nodes{f.src});
        EXPECT_EQ(f.b.store.layer(f.b.store.graph(f.b.graph).layers[1]).nodes, Nodes{f.tgt});
        EXPECT_EQ(f.options().get(ip::BP_INFO_STORE), before);
    }
}

// After routing, the boxes of comments come back at the end of their node's layer without a layer of
// their own; taking the breaking points out leaves them there.
TEST(BreakingPointRemover, CommentBoxesBackInTheLayersStay) {
    OneRecord f;
    const std::vector<LayerId> layers = f.b.store.graph(f.b.graph).layers;
    Nodes boxes;
    for (LayerId layer : layers) {
        const LNodeId box = f.b.store.create_node(f.b.graph);
        const LPortId connection = f.b.port(f.b.node());
        f.b.store.node(box).properties.set(ip::COMMENT_CONN_PORT, connection);
        // The box is put in the layer's list while its own layer field stays empty, so the remover
        // must not take that field as the test for which nodes to keep.
        f.b.store.layer(layer).nodes.push_back(box);
        boxes.push_back(box);
    }
    ASSERT_TRUE(remover::process(f.b.store, f.b.graph));
    EXPECT_EQ(f.b.store.layer(layers[0]).nodes, (Nodes{f.src, boxes[0]}));
    EXPECT_EQ(f.b.store.layer(layers[1]).nodes, (Nodes{f.tgt, boxes[1]}));
}

TEST(BreakingPointRemover, SplineRoutesAreJoinedAndTheMiddlePieceRunsBackwards) {
    for (const bool segment_store : {true, false}) {
        OneRecord f;
        f.options().set(co::EDGE_ROUTING, EdgeRouting::SPLINES);
        auto& p = f.b.store;
        // The numbers index the four segments created below: 0 for the first piece, 1 and 2 for
        // the middle one, 3 for the surviving edge.
        p.edge(f.a).properties.set(ip::SPLINE_ROUTE_START, Cuts{0});
        p.edge(f.bb).properties.set(ip::SPLINE_ROUTE_START, Cuts{1, 2});
        p.edge(f.o).properties.set(ip::SPLINE_ROUTE_START, Cuts{3});
        p.edge(f.a).properties.set(ip::SPLINE_EDGE_CHAIN, std::vector<LEdgeId>{f.a});
        p.edge(f.bb).properties.set(ip::SPLINE_EDGE_CHAIN, std::vector<LEdgeId>{f.bb});
        // A leftover bend that the join has to clear, because a spline edge is described by its
        // segments.
        f.bends(f.o) = {{5, 5}};
        if (segment_store) {
            morvik::alg_layered::p5edges::SplineSegmentStore segments;
            segments.segments.resize(4);
            f.options().set(ip::SPLINE_SEGMENT_STORE, segments);
        }
        ASSERT_TRUE(remover::process(p, f.b.graph));
        EXPECT_TRUE(f.bends(f.o).empty());
        // The route joins {0}, the middle {1, 2} turned round, and {3}.
        EXPECT_EQ(p.edge(f.o).properties.get(ip::SPLINE_ROUTE_START), (Cuts{0, 2, 1, 3}));
        EXPECT_EQ(p.edge(f.o).properties.get(ip::SPLINE_EDGE_CHAIN), (std::vector<LEdgeId>{f.a, f.bb}));
        EXPECT_EQ(p.edge(f.o).properties.get(ip::SPLINE_SURVIVING_EDGE), f.o);
        for (LEdgeId piece : {f.a, f.bb}) {
            EXPECT_FALSE(p.edge(piece).properties.has(ip::SPLINE_ROUTE_START));
            EXPECT_FALSE(p.edge(piece).properties.has(ip::SPLINE_EDGE_CHAIN));
        }
        // Joining must also work without a segment store and must not create one.
        EXPECT_EQ(f.options().has(ip::SPLINE_SEGMENT_STORE), segment_store);
        if (segment_store) {
            const auto segments = f.options().get(ip::SPLINE_SEGMENT_STORE).segments;
            // Turning the order of the middle segments is not enough; each of them is marked as
            // running backwards, and the outer two are not.
            EXPECT_EQ((std::vector<bool>{segments[0].inverse_order, segments[1].inverse_order,
                                         segments[2].inverse_order, segments[3].inverse_order}),
                      (std::vector<bool>{false, true, true, false}));
        }
    }
}

TEST(BreakingPointRemover, JunctionPointsOfThePiecesGoToTheSurvivingEdge) {
    using morvik::graph::KVectorChain;
    // The pieces are put together as o, b, a, each in its stored order. Unlike bends, the points
    // of the middle piece are not turned round.
    const KVectorChain pa{{{1, 1}}}, pb{{{2, 2}, {3, 3}}}, po{{{4, 4}}};
    const struct {
        std::optional<KVectorChain> a, b, o;
        std::optional<KVectorChain> joined;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, pb, std::nullopt, pb},
        {std::nullopt, std::nullopt, po, po},
        {pa, pb, po, KVectorChain{{{4, 4}, {2, 2}, {3, 3}, {1, 1}}}},
    };
    for (const auto& c : cases) {
        OneRecord f;
        if (c.a) f.b.store.edge(f.a).properties.set(co::JUNCTION_POINTS, *c.a);
        if (c.b) f.b.store.edge(f.bb).properties.set(co::JUNCTION_POINTS, *c.b);
        if (c.o) f.b.store.edge(f.o).properties.set(co::JUNCTION_POINTS, *c.o);
        ASSERT_TRUE(remover::process(f.b.store, f.b.graph));
        // try_get tells a missing property from an empty list: with no points on any piece, none
        // may be written.
        EXPECT_EQ(f.b.store.edge(f.o).properties.try_get(co::JUNCTION_POINTS), c.joined);
    }
}

TEST(BreakingPointRemover, AnEdgeOverTwoCutsIsJoinedFromItsLastRecordBack) {
    // Records chained by the inserter, joined without folding: the route passes S1, E1, S2, E2.
    Layers g(4, false);
    const LEdgeId e = g.b.connect(g.a[0], g.a[3]);
    g.manual({1, 2});
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    // This copy is still needed after the join, when the loop below checks that the breaking
    // points are detached.
    auto infos = g.infos();
    ASSERT_EQ(infos.size(), 2U);
    double x = 0;
    for (const BPInfo& r : infos) {
        // Braced initialisers are evaluated from left to right, so the nodes get x = 10, 20, 30
        // and 40 in the order the route passes them.
        g.store().node(r.start).position = {x += 10, 0};
        g.store().node(r.end).position = {x += 10, 0};
    }
    g.options().set(co::EDGE_ROUTING, EdgeRouting::POLYLINE);
    ASSERT_TRUE(remover::process(g.store(), g.b.graph));
    // The later record is joined first and gives 30, 40; the earlier one then puts 10, 20 in
    // front. Polyline routing is set so that these positions appear at all.
    EXPECT_EQ(g.store().edge(e).bend_points, (std::vector<KVector>{{10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    EXPECT_EQ(g.store().edge_source_node(e), g.a[0]);
    EXPECT_EQ(g.store().edge_target_node(e), g.a[3]);
    for (const BPInfo& r : infos) {
        EXPECT_FALSE(g.in_any_layer(r.start));
        EXPECT_FALSE(g.in_any_layer(r.end));
        EXPECT_TRUE(g.store().node_connected_edges(r.start).empty());
    }
    EXPECT_EQ(g.store().node_outgoing_edges(g.a[0]), std::vector<LEdgeId>{e});
}

TEST(BreakingPointRemover, NoStoreLeavesTheGraphAlone) {
    OneRecord f;
    f.options().unset(ip::BP_INFO_STORE);
    ASSERT_TRUE(remover::process(f.b.store, f.b.graph));
    // The edge still starts at the end breaking point, so no join took place.
    EXPECT_EQ(f.b.store.edge_source_node(f.o), f.e);
    EXPECT_EQ(f.b.store.node(f.s).layer, f.b.store.graph(f.b.graph).layers[1]);
}

TEST(BreakingPointRemover, BrokenChainsAbortWithAMessage) {
    OneRecord f;
    auto store = f.options().get(ip::BP_INFO_STORE);
    // The remover walks back over prev, so a record that names itself would keep it going without
    // end unless it is detected.
    store.infos[0].prev = ip::BPInfoId{0};  // a cycle
    EXPECT_THROW(remover::remove(f.b.store, store.infos, ip::BPInfoId{0}, EdgeRouting::ORTHOGONAL), morvik::Abort);
    OneRecord g;
    auto missing = g.options().get(ip::BP_INFO_STORE);
    // The list holds one record, so id 5 points past its end and has to be caught before it is
    // read.
    missing.infos[0].prev = ip::BPInfoId{5};
    EXPECT_THROW(remover::remove(g.b.store, missing.infos, ip::BPInfoId{0}, EdgeRouting::ORTHOGONAL), morvik::Abort);
}

// ---- whole runs -------------------------------------------------------------------------------

TEST(BreakingPoints, ALongChainWrapsWithoutDeepWork) {
    const std::size_t n = 100000;
    Layers g(n);
    // No options are set, so the default cutting strategy picks the cuts.
    ASSERT_TRUE(inserter::process(g.store(), g.b.graph));
    ASSERT_TRUE(processor::process(g.store(), g.b.graph));
    const std::size_t folded = g.layers().size();
    // Fewer than 10000 layers show that the chain was really wrapped and not just passed through.
    EXPECT_LT(folded, n / 10);
    ASSERT_TRUE(remover::process(g.store(), g.b.graph));
    for (LayerId l : g.layers()) {
        for (LNodeId node : g.store().layer(l).nodes) {
            EXPECT_NE(g.store().node(node).node_type, NodeType::BREAKING_POINT);
        }
    }
    // Looks at every 997th edge, 101 in all: a chain edge that was cut must have come back with
    // its target.
    for (std::size_t i = 0; i < g.chain.size(); i += 997) {
        EXPECT_EQ(g.store().edge(g.chain[i]).target.has_value(), true);
    }
}

}  // namespace
