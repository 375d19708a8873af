// Order within layers: semi-interactive successor chains, TOP and BOTTOM nodes, layer and position ids.
#include <gtest/gtest.h>

#include <cmath>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/constraints_postprocessor.hpp"
#include "alg_layered/processors/in_layer_constraint_processor.hpp"
#include "alg_layered/processors/semi_interactive_crossmin_processor.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using lo::InLayerConstraint;
using Nodes = std::vector<LNodeId>;

TEST(InLayerConstraintProcessor, TopNodesFirstBottomNodesLast) {
    const InLayerConstraint N = InLayerConstraint::NONE, T = InLayerConstraint::TOP, B = InLayerConstraint::BOTTOM;
    struct Case {
        // The constraints belong to nodes in creation order; expected lists those creation indices
        // in their final order. In the first case nodes 1 and 3 are TOP, 0, 2 and 5 are free, and
        // 4 is BOTTOM.
        std::vector<InLayerConstraint> constraints;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {{N, T, N, T, B, N}, {1, 3, 0, 2, 5, 4}},
        {{T, T, N, B}, {0, 1, 2, 3}},
        {{T, T, T}, {0, 1, 2}},
        {{B, N, T}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        LGraphBuilder b;
        const LayerId layer = b.layer();
        Nodes nodes;
        for (InLayerConstraint constraint : c.constraints) {
            nodes.push_back(b.node_in(layer));
            b.store.node(nodes.back()).properties.set(ip::IN_LAYER_CONSTRAINT, constraint);
        }
        ASSERT_TRUE(pr::in_layer_constraint_processor::process(b.store, b.graph));
        Nodes expected;
        for (std::size_t i : c.expected) expected.push_back(nodes[i]);
        EXPECT_EQ(b.store.layer(layer).nodes, expected);
        // Reordering must leave the nodes' own layer reference intact, since it and the layer's
        // list describe the same membership.
        for (LNodeId n : nodes) EXPECT_EQ(b.store.node(n).layer, layer);
    }
}

TEST(SemiInteractiveCrossminProcessor, PositionedNormalNodesAreChainedByY) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    // The list order differs from the y order on purpose: low at 30 stands before high at 10, so a
    // chain built from the list order alone would fail.
    const LNodeId low = b.node_in(layer), unpositioned = b.node_in(layer), high = b.node_in(layer);
    const LNodeId dummy = b.node_in(layer, {}, NodeType::LABEL);
    const LNodeId equal_a = b.node_in(layer), equal_b = b.node_in(layer);
    const auto place = [&](LNodeId n, double y) { b.store.node(n).properties.set(copt::POSITION, KVector{0.0, y}); };
    place(low, 30.0);
    place(high, 10.0);
    // With y = 0 the label dummy would head the chain if dummies were not left out.
    place(dummy, 0.0);
    place(equal_a, 40.0);
    // Equal y values keep their list order, so equal_a precedes equal_b and the chain is the same
    // on every run.
    place(equal_b, 40.0);
    ASSERT_TRUE(pr::semi_interactive_crossmin_processor::process(b.store, b.graph));
    const auto successors = [&](LNodeId n) { return b.store.node(n).properties.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS); };
    // Each node names just its direct follower: high 10, low 30, equal_a 40, equal_b 40.
    EXPECT_EQ(successors(high), (Nodes{low}));
    EXPECT_EQ(successors(low), (Nodes{equal_a}));
    EXPECT_EQ(successors(equal_a), (Nodes{equal_b}));
    EXPECT_EQ(successors(equal_b), Nodes{});
    EXPECT_FALSE(b.store.node(dummy).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS));
    EXPECT_FALSE(b.store.node(unpositioned).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS));
    EXPECT_TRUE(b.store.graph(b.graph).properties.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES));
}

TEST(SemiInteractiveCrossminProcessor, NegativeZeroComesFirstAndTheFlagNeedsOnePositionedNode) {
    {
        LGraphBuilder b;
        const LayerId layer = b.layer();
        const LNodeId plus = b.node_in(layer), minus = b.node_in(layer);
        b.store.node(plus).properties.set(copt::POSITION, KVector{0.0, 0.0});
        // The values 0.0 and -0.0 are equal under the ordinary comparison, which would leave plus
        // first as listed. Expecting minus first requires an order that tells the signs apart.
        b.store.node(minus).properties.set(copt::POSITION, KVector{0.0, -0.0});
        ASSERT_TRUE(pr::semi_interactive_crossmin_processor::process(b.store, b.graph));
        EXPECT_EQ(b.store.node(minus).properties.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS), (Nodes{plus}));
    }
    {
        LGraphBuilder b;
        const LNodeId single = b.node_in(b.layer());
        b.store.node(single).properties.set(copt::POSITION, KVector{0.0, 5.0});
        ASSERT_TRUE(pr::semi_interactive_crossmin_processor::process(b.store, b.graph));
        // One positioned node is enough for the graph flag, although there is no second node to
        // form a pair and so no successor is stored.
        EXPECT_TRUE(b.store.graph(b.graph).properties.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES));
        EXPECT_FALSE(b.store.node(single).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS));
    }
    {
        LGraphBuilder b;
        b.node_in(b.layer());
        ASSERT_TRUE(pr::semi_interactive_crossmin_processor::process(b.store, b.graph));
        // Without a positioned node the flag is not written at all, rather than being written as
        // false.
        EXPECT_FALSE(b.store.graph(b.graph).properties.has(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES));
    }
}

TEST(ConstraintsPostprocessor, DummyOnlyLayersTakeNoNumber) {
    LGraphBuilder b;
    // The middle layer holds just a dummy, so the numbering skips it and the last layer gets 1,
    // not its index 2.
    const LayerId first = b.layer(), dummies = b.layer(), last = b.layer();
    const LNodeId n1 = b.node_in(first);
    const LNodeId d1 = b.node_in(first, {}, NodeType::LONG_EDGE);
    b.node_in(dummies, {}, NodeType::LONG_EDGE);
    const LNodeId n2 = b.node_in(last), n3 = b.node_in(last);
    ASSERT_TRUE(pr::constraints_postprocessor::process(b.store, b.graph));
    const auto ids = [&](LNodeId n) {
        const auto& p = b.store.node(n).properties;
        // Positions restart at 0 in each numbered layer, which is why n1 and n2 share position 0
        // and only n3 has 1.
        return std::pair{p.get(lo::LAYERING_LAYER_ID), p.get(lo::CROSSING_MINIMIZATION_POSITION_ID)};
    };
    EXPECT_EQ(ids(n1), std::pair(0, 0));
    EXPECT_EQ(ids(n2), std::pair(1, 0));
    EXPECT_EQ(ids(n3), std::pair(1, 1));
    // The dummy shares its layer with a normal node, and that layer is numbered, but the dummy
    // itself gets no id.
    EXPECT_FALSE(b.store.node(d1).properties.has(lo::LAYERING_LAYER_ID));
}

}  // namespace
