// The partition processors: edges turned against the partition order before cycle breaking, the
// constraint edges between consecutive partitions before layering, and their ports removed after.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/partition_midprocessor.hpp"
#include "alg_layered/processors/partition_postprocessor.hpp"
#include "alg_layered/processors/partition_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/prop_value.hpp"
#include "layered/lgraph_builder.hpp"
#include "split_mix.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;

// Nodes that never pass through here keep the property unset, and that is what the tests call
// unpartitioned; it is not the same as partition 0.
void partition(LGraphBuilder& b, LNodeId n, std::int32_t p) { b.store.node(n).properties.set(copt::PARTITIONING_PARTITION, p); }
bool reversed(LGraphBuilder& b, LEdgeId e) { return b.store.edge(e).properties.get(ip::REVERSED); }
std::int32_t priority(LGraphBuilder& b, LEdgeId e) { return b.store.edge(e).properties.get(lo::PRIORITY_DIRECTION); }
// ASSERT_TRUE leaves only this helper when it fails, so the calling test still runs its remaining
// expectations.
void preprocess(LGraphBuilder& b) { ASSERT_TRUE(pr::partition_preprocessor::process(b.store, b.graph)); }
void midprocess(LGraphBuilder& b) { ASSERT_TRUE(pr::partition_midprocessor::process(b.store, b.graph)); }

TEST(PartitionPreprocessor, EdgesBetweenPartitionsTurnOnlyWhenTheyRunDownwards) {
    struct Case {
        std::int32_t source, target;
        std::optional<std::int32_t> old_priority;
        bool turned;
        std::int32_t priority;
    };
    // An edge turns only when the source partition is strictly greater, and turning adds 1000 to
    // the priority: 7 becomes 1007. In the last case 2147483000 + 1000 = 2147484000, which is past
    // the 32-bit maximum and comes out as 2147484000 - 4294967296 = -2147483296.
    for (const Case c : {Case{2, 1, std::nullopt, true, 1000}, Case{2, 1, 7, true, 1007}, Case{1, 1, std::nullopt, false, 0},
                         Case{1, 2, std::nullopt, false, 0},
                         // The addition wraps like the reference platform's 32-bit integers.
                         Case{5, -5, 2147483000, true, -2147483296}}) {
        LGraphBuilder b;
        const LNodeId s = b.node(), t = b.node();
        partition(b, s, c.source);
        partition(b, t, c.target);
        const LEdgeId e = b.connect(s, t);
        // Cases without an old priority leave the property unset, so they also pin that the
        // addition starts from a default of 0.
        if (c.old_priority) b.store.edge(e).properties.set(lo::PRIORITY_DIRECTION, *c.old_priority);
        preprocess(b);
        EXPECT_EQ(reversed(b, e), c.turned);
        // A turned edge keeps its id and swaps its ends, so the same e now starts at t.
        EXPECT_EQ(b.store.edge_source_node(e), c.turned ? t : s);
        EXPECT_EQ(priority(b, e), c.priority);
    }
}

TEST(PartitionPreprocessor, EdgesFromUnpartitionedNodesNeverTurn) {
    LGraphBuilder b;
    const LNodeId u = b.node(), low = b.node(), high = b.node();
    partition(b, low, 1);
    partition(b, high, 2);
    const LEdgeId e1 = b.connect(u, low), e2 = b.connect(high, u);
    preprocess(b);
    EXPECT_FALSE(reversed(b, e1));
    // high reaches low through u, and its edge to the unpartitioned u turns.
    EXPECT_TRUE(reversed(b, e2));
}

// A partitioned node that reaches a lower partition by any path turns every edge to an
// unpartitioned node, also one whose target leads nowhere; the search follows cycles.
TEST(PartitionPreprocessor, AnyPathToALowerPartitionTurnsAllEdgesToUnpartitionedNodes) {
    LGraphBuilder b;
    const LNodeId s = b.node(), u = b.node(), v = b.node(), w = b.node(), dead_end = b.node(), low = b.node();
    partition(b, s, 3);
    partition(b, low, 1);
    const LEdgeId to_dead_end = b.connect(s, dead_end);
    const LEdgeId to_u = b.connect(s, u);
    // u and v form a cycle, so a search without a visited mark would not end here. The lower
    // partition is found along s, u, v, w, low, where 1 < 3.
    b.connect(u, v);
    b.connect(v, u);
    b.connect(v, w);
    b.connect(w, low);
    preprocess(b);
    EXPECT_TRUE(reversed(b, to_dead_end));
    EXPECT_TRUE(reversed(b, to_u));
    EXPECT_EQ(priority(b, to_dead_end), 1000);
}

TEST(PartitionPreprocessor, AValueThatIsNoIntegerCountsAsZero) {
    LGraphBuilder b;
    const LNodeId s = b.node(), t = b.node(), u = b.node();
    // Setting by id stores a double where partition() would store an integer. Read as 0, it is
    // above the -1 of t and e turns; if s counted as unpartitioned instead, e would stay as it is.
    b.store.node(s).properties.set_by_id("org.vedidiz.ruv.partitioning.partition", morvik::graph::make_value(1.5));
    partition(b, t, -1);
    const LEdgeId e = b.connect(s, t);
    const LEdgeId f = b.connect(u, s);
    preprocess(b);
    EXPECT_TRUE(reversed(b, e));
    EXPECT_FALSE(reversed(b, f));
}

// The literal reading: one breadth-first search per partitioned node.
std::vector<bool> turned_by_search(LGraphBuilder& b, const std::vector<LNodeId>& nodes,
                                   const std::vector<std::optional<std::int32_t>>& parts, std::size_t edge_count) {
    // Indexed by edge id, so the ids must run from 0 to edge_count - 1. Edges that start at an
    // unpartitioned node are skipped below and keep this false.
    std::vector<bool> turned(edge_count, false);
    // Works only while the nodes were created in one run with consecutive ids, as the caller does.
    auto index_of = [&](LNodeId n) { return static_cast<std::size_t>(n.value - nodes.front().value); };
    for (std::size_t s = 0; s < nodes.size(); ++s) {
        if (!parts[s]) continue;
        bool reaches_lower = false;
        std::vector<bool> seen(nodes.size(), false);
        std::deque<std::size_t> queue{s};
        // Nodes are marked when they enter the queue, not when they leave it, so each enters once
        // and cycles end.
        seen[s] = true;
        while (!queue.empty()) {
            const std::size_t x = queue.front();
            queue.pop_front();
            // Compared with the partition of the start node s, not with that of the previous node
            // on the path. s itself is popped first but cannot count, because the comparison is
            // strict.
            if (parts[x] && *parts[x] < *parts[s]) reaches_lower = true;
            for (LEdgeId e : b.store.node_outgoing_edges(nodes[x])) {
                const std::size_t y = index_of(b.store.edge_target_node(e));
                if (!seen[y]) {
                    seen[y] = true;
                    queue.push_back(y);
                }
            }
        }
        for (LEdgeId e : b.store.node_outgoing_edges(nodes[s])) {
            const std::size_t t = index_of(b.store.edge_target_node(e));
            // A partitioned target is judged by the two partitions alone: an edge from 2 to 3
            // stays even if s also reaches partition 1. Only an unpartitioned target takes the
            // result of the search.
            turned[e.value] = parts[t] ? *parts[s] > *parts[t] : reaches_lower;
        }
    }
    return turned;
}

TEST(PartitionPreprocessor, RandomGraphsTurnWhatASearchPerNodeTurns) {
    // The constant seed gives the same sequence of draws in each run, so a reported round can be
    // reproduced.
    SplitMix random{41};
    for (int round = 0; round < 200; ++round) {
        LGraphBuilder b;
        // n lies in 2..13 and m in 0..3n-1, so graphs without edges occur as well as dense ones.
        const std::size_t n = 2 + random.next() % 12, m = random.next() % (3 * n);
        std::vector<LNodeId> nodes;
        std::vector<std::optional<std::int32_t>> parts;
        for (std::size_t i = 0; i < n; ++i) {
            nodes.push_back(b.node());
            if (random.next() % 3 == 0) {
                // An empty optional keeps parts in step with nodes, since both are read with the
                // same index.
                parts.emplace_back();
            } else {
                parts.emplace_back(static_cast<std::int32_t>(random.next() % 4));
                partition(b, nodes.back(), *parts.back());
            }
        }
        // Self-loops and parallel edges are allowed. C++ does not fix which argument draws first,
        // so compilers may build different graphs from the seed; the test still holds because the
        // expectation is computed from the graph as built.
        for (std::size_t k = 0; k < m; ++k) b.connect(nodes[random.next() % n], nodes[random.next() % n]);
        // Has to run before the processor, which changes the edge directions that this search
        // follows.
        const std::vector<bool> expected = turned_by_search(b, nodes, parts, b.store.edges.size());
        preprocess(b);
        for (std::size_t e = 0; e < b.store.edges.size(); ++e) {
            EXPECT_EQ(reversed(b, LEdgeId{static_cast<std::uint32_t>(e)}), expected[e]) << "round " << round;
        }
    }
}

struct Constraints {
    std::size_t east = 0, west = 0, edges = 0;
};

Constraints count_constraints(LGraphBuilder& b) {
    Constraints c;
    for (const auto& port : b.store.ports) {
        if (!port.properties.get(ip::PARTITION_DUMMY)) continue;
        (port.side == PortSide::EAST ? c.east : c.west) += 1;
        // The count above puts every side other than EAST into west, so this check keeps a port on
        // a third side from passing as a west one. It is an EXPECT because ASSERT macros need a
        // function returning void.
        EXPECT_TRUE(port.side == PortSide::EAST || port.side == PortSide::WEST);
    }
    for (const auto& edge : b.store.edges) c.edges += edge.properties.get(ip::PARTITION_DUMMY) ? 1 : 0;
    return c;
}

TEST(PartitionMidprocessor, OnlyConsecutivePartitionsAreConnected) {
    LGraphBuilder b;
    // Created in the order 5, 1, 3 so that creation order cannot stand in for partition order.
    const LNodeId five = b.node(), one = b.node(), three = b.node();
    partition(b, five, 5);
    partition(b, one, 1);
    partition(b, three, 3);
    midprocess(b);
    std::vector<std::pair<LNodeId, LNodeId>> edges;
    for (std::size_t e = 0; e < b.store.edges.size(); ++e) {
        const LEdgeId id{static_cast<std::uint32_t>(e)};
        edges.emplace_back(b.store.edge_source_node(id), b.store.edge_target_node(id));
    }
    // Sorted, the partitions are 1, 3, 5. The gaps in the numbers do not matter, no edge leads
    // from 1 straight to 5, and the lower pair comes first.
    EXPECT_EQ(edges, (std::vector<std::pair<LNodeId, LNodeId>>{{one, three}, {three, five}}));
}

TEST(PartitionMidprocessor, TwoByThreeNodesGiveTwoSourcePortsAndSixEdges) {
    LGraphBuilder b;
    std::vector<LNodeId> low, high;
    for (int i = 0; i < 5; ++i) {
        const LNodeId n = b.node();
        // The even i give three nodes in partition 2, the odd ones two nodes in partition 1.
        partition(b, n, i % 2 == 0 ? 2 : 1);  // 2, 1, 2, 1, 2
        (i % 2 == 0 ? high : low).push_back(n);
    }
    midprocess(b);
    const Constraints c = count_constraints(b);
    // Each of the two lower nodes has one east port shared by its three edges, while each of the 2
    // * 3 = 6 edges gets its own west port. A higher node therefore carries two ports, one per
    // lower node.
    EXPECT_EQ(c.east, 2u);
    EXPECT_EQ(c.west, 6u);
    EXPECT_EQ(c.edges, 6u);
    for (LNodeId n : low) EXPECT_EQ(b.store.node(n).ports.size(), 1u);
    for (LNodeId n : high) EXPECT_EQ(b.store.node(n).ports.size(), 2u);
    // The edges of one source port in the order of the higher group.
    const LPortId first_source = b.store.node(low[0]).ports[0];
    std::vector<LNodeId> targets;
    for (LEdgeId e : b.store.port(first_source).outgoing_edges) targets.push_back(b.store.edge_target_node(e));
    EXPECT_EQ(targets, high);
}

TEST(PartitionMidprocessor, FewerThanTwoIntegerPartitionsAddNothing) {
    for (int variant = 0; variant < 3; ++variant) {
        LGraphBuilder b;
        const LNodeId x = b.node(), y = b.node();
        b.node();
        // Variant 0 has a single partition, variant 1 a single integer one, and variant 2 none.
        if (variant == 0) {
            partition(b, x, 4);
            partition(b, y, 4);
        } else if (variant == 1) {
            // Unlike in the preprocessor, a double does not count as 0 here: partitions 0 and 4
            // would otherwise be joined by an edge.
            b.store.node(x).properties.set_by_id("org.vedidiz.ruv.partitioning.partition", morvik::graph::make_value(2.0));
            partition(b, y, 4);
        }
        midprocess(b);
        EXPECT_TRUE(b.store.ports.empty()) << variant;
        EXPECT_TRUE(b.store.edges.empty()) << variant;
    }
}

TEST(PartitionPostprocessor, RemovesOnlyTheConstraintPorts) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 1});
    const LNodeId a = layers[0][0], c = layers[1][0];
    partition(b, a, 1);
    partition(b, c, 2);
    const LEdgeId real = b.connect(a, c);
    // The midprocessor reads the layerless nodes; the postprocessor the layers.
    b.store.graph(b.graph).layerless_nodes = {a, c};
    midprocess(b);
    b.store.graph(b.graph).layerless_nodes.clear();
    const LPortId kept = b.port(a, PortSide::EAST);
    // The property is present but false, so removal has to go by its value and not by its
    // presence.
    b.store.port(kept).properties.set(ip::PARTITION_DUMMY, false);
    // The three are the port of the real edge, the constraint port and the kept one. Checking this
    // first shows that there was something to remove.
    ASSERT_EQ(b.store.node(a).ports.size(), 3u);
    ASSERT_TRUE(pr::partition_postprocessor::process(b.store, b.graph));
    // The survivors also keep their relative order.
    EXPECT_EQ(b.store.node(a).ports, (std::vector<LPortId>{*b.store.edge(real).source, kept}));
    EXPECT_EQ(b.store.node(c).ports, (std::vector<LPortId>{*b.store.edge(real).target}));
}

}  // namespace
