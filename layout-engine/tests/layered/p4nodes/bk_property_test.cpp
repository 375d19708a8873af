// The block placer on random layered graphs with random heights, margins, port offsets, node types
// and straightness priorities (negative ones included): blocks are straight before packing and stay
// together after it, and the chosen layout keeps every layer's margin boxes apart in layer order
// whenever one of the candidates does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alg_layered/p4nodes/bk_node_placer.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "layered/p4nodes/bk_fixture.hpp"
#include "split_mix.hpp"

namespace {

using namespace bk_fixture;
namespace bk = morvik::alg_layered::p4nodes::bk;
namespace lopt = morvik::alg_layered::options_gen;
using lopt::FixedAlignment;

// All random choices come from one SplitMix stream, so adding, removing or moving a draw changes
// everything drawn after it. The constructor fills the store through g and keeps the node ids per
// layer in drawing order, which the order check relies on later.
struct RandomGraph {
    BkGraph g;
    std::vector<std::vector<LNodeId>> layers;

    explicit RandomGraph(std::uint64_t seed) {
        SplitMix r{seed};
        const std::uint32_t layer_count = 1 + r.below(6);
        for (std::uint32_t l = 0; l < layer_count; ++l) {
            const LayerId layer = g.layer();
            auto& nodes = layers.emplace_back();
            // Zero is a possible count, so empty layers occur at the start, in the middle and at
            // the end.
            const std::uint32_t count = r.below(7);
            for (std::uint32_t i = 0; i < count; ++i) {
                const NodeType type = r.below(3) == 0 ? NodeType::LONG_EDGE : NodeType::NORMAL;
                nodes.push_back(g.node_at(layer, static_cast<double>(r.below(51)), type,
                                          static_cast<double>(r.below(11)), static_cast<double>(r.below(11))));
            }
        }
        // At most one edge per pair of nodes, between neighbouring layers as long-edge splitting
        // leaves them.
        const int priorities[] = {-1, 0, 0, 0, 1};
        for (std::uint32_t l = 0; l + 1 < layer_count; ++l) {
            for (const LNodeId source : layers[l]) {
                for (const LNodeId target : layers[l + 1]) {
                    // About one pair in three gets an edge, so a node can have no neighbour, one,
                    // or several competing for its alignment.
                    if (r.below(3) != 0) continue;
                    // Offsets are whole numbers from 0 to the node's height; the added 1 makes the
                    // height itself reachable and leaves offset 0 for a node of height 0. Whole
                    // numbers are exact in a double, which lets the straightness check below
                    // compare without a tolerance.
                    const double source_offset = r.below(1 + static_cast<std::uint32_t>(g.store.node(source).size.y));
                    const double target_offset = r.below(1 + static_cast<std::uint32_t>(g.store.node(target).size.y));
                    g.link(source, target, source_offset, target_offset, priorities[r.below(5)]);
                }
            }
        }
        const FixedAlignment alignments[] = {FixedAlignment::NONE,     FixedAlignment::LEFTUP,
                                             FixedAlignment::RIGHTUP,  FixedAlignment::LEFTDOWN,
                                             FixedAlignment::RIGHTDOWN, FixedAlignment::BALANCED};
        // NONE and BALANCED make up two of the six entries, so about a third of the graphs go
        // through all four candidates.
        g.option(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT, alignments[r.below(6)]);
        g.option(lopt::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, r.below(2) == 0);
        g.option(lopt::NODE_PLACEMENT_BK_EDGE_STRAIGHTENING, r.below(4) == 0 ? EdgeStraighteningStrategy::NONE
                                                                              : EdgeStraighteningStrategy::IMPROVE_STRAIGHTNESS);
    }

    // Must match the candidates that process considers. A fixed alignment is used even when its
    // layout is invalid, so counting another direction as valid would demand an order the placer
    // does not promise.
    std::vector<std::pair<VerticalDirection, HorizontalDirection>> directions() const {
        using V = VerticalDirection;
        using H = HorizontalDirection;
        switch (g.store.graph(g.graph).properties.get(lopt::NODE_PLACEMENT_BK_FIXED_ALIGNMENT)) {
            case FixedAlignment::LEFTUP: return {{V::UP, H::LEFT}};
            case FixedAlignment::RIGHTUP: return {{V::UP, H::RIGHT}};
            case FixedAlignment::LEFTDOWN: return {{V::DOWN, H::LEFT}};
            case FixedAlignment::RIGHTDOWN: return {{V::DOWN, H::RIGHT}};
            // NONE and BALANCED end up here.
            default: return {{V::DOWN, H::RIGHT}, {V::UP, H::RIGHT}, {V::DOWN, H::LEFT}, {V::UP, H::LEFT}};
        }
    }

    // The edge between two nodes, in either direction.
    LEdgeId edge_between(LNodeId a, LNodeId b) const {
        // The constructor links a pair of nodes at most once, so the first match is the only one.
        for (std::size_t i = 0; i < g.store.edges.size(); ++i) {
            const LEdgeId e{static_cast<std::uint32_t>(i)};
            const LNodeId s = g.store.edge_source_node(e), t = g.store.edge_target_node(e);
            if ((s == a && t == b) || (s == b && t == a)) return e;
        }
        ADD_FAILURE() << "no edge";
        return {};
    }
};

// Whether the nodes' margin boxes, at the written positions, follow each other in every layer.
bool layers_in_order(const RandomGraph& rg) {
    for (const auto& nodes : rg.layers) {
        // Starting at 1 compares neighbours only, so a layer with no node or a single one passes.
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const auto& upper = rg.g.store.node(nodes[i - 1]);
            const auto& lower = rg.g.store.node(nodes[i]);
            // Strict, so touching boxes fail: an upper node at 0 with height 20 and bottom margin
            // 3 ends at 23, and a lower one at 25 with top margin 2 also starts at 23. The negated
            // form rejects NaN positions too.
            if (!(upper.position.y + upper.size.y + upper.margin.bottom < lower.position.y - lower.margin.top)) {
                return false;
            }
        }
    }
    return true;
}

// Builds each candidate step by step to check its blocks, and notes whether one of them is valid.
// Then process runs on the same graph, and its written positions are held to that result.
TEST(BkProperty, BlocksStraightAndLayersInOrder) {
    int with_valid_candidate = 0;
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        RandomGraph rg(seed);
        BkGraph& g = rg.g;
        // The candidates as the placer builds them.
        const NeighborhoodInformation info = NeighborhoodInformation::build_for(g.store, g.graph);
        // Marked once per graph and shared by all directions.
        MarkedEdges marked(g.store.edges.size());
        bk::mark_conflicts(g.store, g.graph, info, marked);
        BKCompactor compactor(g.store.graph(g.graph).properties.get(lopt::NODE_PLACEMENT_BK_EDGE_STRAIGHTENING));
        bool some_valid = false;
        for (const auto& [vertical, horizontal] : rg.directions()) {
            BKAlignedLayout layout(info.node_count, vertical, horizontal);
            bk_aligner::vertical_alignment(g.store, info, layout, marked);
            bk_aligner::inside_block_shift(g.store, info, layout);
            // Walk every block's ring from its root.
            const auto ring = [&](const BKAlignedLayout& l, BkNodeId root) {
                std::vector<BkNodeId> nodes{root};
                // The align links form a cycle, so the walk stops on returning to the root: links
                // 0 to 3, 3 to 5 and 5 to 0 give 0, 3, 5. A block of one node links to itself and
                // skips the loop.
                for (BkNodeId v = l.align[root]; v != root; v = l.align[v]) nodes.push_back(v);
                return nodes;
            };
            std::vector<std::vector<BkNodeId>> rings;
            for (std::uint32_t k = 0; k < info.node_count; ++k) {
                // Only a root is its own root, so each block is collected once.
                if (layout.root[BkNodeId{k}] == BkNodeId{k}) rings.push_back(ring(layout, BkNodeId{k}));
            }
            for (const auto& nodes : rings) {
                // Only consecutive members are compared; the link closing the ring from the last
                // node to the root need not have an edge.
                for (std::size_t i = 1; i < nodes.size(); ++i) {
                    const LEdgeId e = rg.edge_between(info.node(nodes[i - 1]), info.node(nodes[i]));
                    const auto& edge = g.store.edge(e);
                    const BkNodeId s = info.number_of(g.store, g.store.edge_source_node(e));
                    const BkNodeId t = info.number_of(g.store, g.store.edge_target_node(e));
                    // Straight means both ports lie at the same height within the block: shift 0
                    // with port offset 10 matches shift 4 with port offset 6.
                    ASSERT_EQ(layout.inner_shift[s] + g.store.port(*edge.source).position.y,
                              layout.inner_shift[t] + g.store.port(*edge.target).position.y)
                        << "seed " << seed;
                }
            }
            ASSERT_TRUE(compactor.horizontal_compaction(g.store, g.graph, info, layout));
            for (const auto& nodes : rings) {
                // This y is the block's and leaves out inner_shift, so it is equal for all members
                // even where their tops differ.
                for (const BkNodeId v : nodes) ASSERT_EQ(layout.y_of(v), layout.y_of(nodes.front())) << "seed " << seed;
            }
            some_valid = some_valid || bk::check_order_constraint(g.store, info, layout);
        }
        ASSERT_TRUE(bk::process(g.store, g.graph));
        // The order is required only if some candidate had it; otherwise process just has to
        // succeed.
        if (some_valid) {
            ++with_valid_candidate;
            EXPECT_TRUE(layers_in_order(rg)) << "seed " << seed;
        }
    }
    // Keeps the conditional check above from passing for lack of cases: at least 801 of the 1000
    // seeds must reach it.
    EXPECT_GT(with_valid_candidate, 800);
}

}  // namespace
