// Layer sizes and the graph's height and vertical offset after node placement.
#include <gtest/gtest.h>

#include "alg_layered/processors/layer_size_and_graph_height_calculator.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
namespace pr = morvik::alg_layered::processors;
namespace copt = morvik::core::options_gen;

// ASSERT_TRUE returns from this helper only, so after a failed process call the test is marked
// failed but the caller's later checks still run.
void run(LGraphBuilder& b) { ASSERT_TRUE(pr::layer_size_and_graph_height_calculator::process(b.store, b.graph)); }

// Sets only y, since the tests check vertical results. The order of calls fixes the order in the
// layer's list, which decides which node counts as first or last.
LNodeId placed(LGraphBuilder& b, LayerId layer, double y, KVector size, NodeType type = NodeType::NORMAL) {
    const LNodeId n = b.node_in(layer, size, type);
    b.store.node(n).position.y = y;
    return n;
}

TEST(LayerSizeAndGraphHeight, NoLayersOrEmptyLayersKeepTheOffset) {
    LGraphBuilder b;
    b.store.graph(b.graph).offset.y = 7.0;
    run(b);
    EXPECT_EQ(b.store.graph(b.graph).size.y, 0.0);
    const LayerId empty = b.layer();
    // A leftover size, so that the last check can tell a reset to zero from an untouched field.
    b.store.layer(empty).size = {3.0, 4.0};
    run(b);
    EXPECT_EQ(b.store.graph(b.graph).size.y, 0.0);
    EXPECT_EQ(b.store.graph(b.graph).offset.y, 7.0);
    EXPECT_EQ(b.store.layer(empty).size, (KVector{0.0, 0.0}));
}

TEST(LayerSizeAndGraphHeight, EndsComeFromTheFirstAndLastListedNodes) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    const LNodeId first = placed(b, layer, 30.0, {10.0, 10.0});
    placed(b, layer, 0.0, {40.0, 200.0});  // reaches further, but is neither first nor last
    const LNodeId last = placed(b, layer, 50.0, {20.0, 5.0});
    // The top edge is 30 - 2 = 28 and the bottom edge 50 + 5 + 4 = 59. The middle node's bottom at
    // 200 is ignored for the height, yet its width of 40 sets the layer's width.
    b.store.node(first).margin = {2.0, 0.0, 1.0, 3.0};
    b.store.node(last).margin.bottom = 4.0;
    run(b);
    EXPECT_EQ(b.store.layer(layer).size, (KVector{40.0, 59.0 - 28.0}));
    EXPECT_EQ(b.store.graph(b.graph).size.y, 31.0);
    EXPECT_EQ(b.store.graph(b.graph).offset.y, -28.0);
    // A second call lowers the offset again.
    run(b);
    // The top edge is subtracted from the stored offset, -28 - 28 = -56, so the step must run once
    // per layout.
    EXPECT_EQ(b.store.graph(b.graph).offset.y, -56.0);
}

TEST(LayerSizeAndGraphHeight, ExternalPortEndsUseTheSurroundingSpacing) {
    LGraphBuilder b;
    b.store.graph(b.graph).properties.set(copt::SPACING_PORTS_SURROUNDING, {3.0, 5.0, 100.0, 100.0});
    const LayerId alone = b.layer();
    placed(b, alone, 10.0, {1.0, 2.0}, NodeType::EXTERNAL_PORT);
    const LayerId normal = b.layer();
    placed(b, normal, 10.0, {1.0, 2.0});
    run(b);
    // The port node spans 10 to 12; 3 above and 5 below widen that to 7 to 17.
    EXPECT_EQ(b.store.layer(alone).size.y, 2.0 + 3.0 + 5.0);
    EXPECT_EQ(b.store.layer(normal).size.y, 2.0);
    EXPECT_EQ(b.store.graph(b.graph).size.y, 10.0);
    // The offset follows the smallest top edge over both layers, 7 rather than the normal node's
    // 10.
    EXPECT_EQ(b.store.graph(b.graph).offset.y, -7.0);
}

TEST(LayerSizeAndGraphHeight, AMissingSurroundingSpacingIsStoredAsItsDefault) {
    LGraphBuilder b;
    const LayerId layer = b.layer();
    placed(b, layer, 10.0, {1.0, 2.0}, NodeType::EXTERNAL_PORT);
    run(b);
    EXPECT_EQ(b.store.layer(layer).size.y, 2.0);
    // The graph had no such property before the run, so reading the spacing leaves the default
    // behind.
    EXPECT_TRUE(b.store.graph(b.graph).properties.has(copt::SPACING_PORTS_SURROUNDING));
}

}  // namespace
