// The flat layered driver: the run's random state, running the pipeline component by component,
// emptying the layers, and the graph's size after combination.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/ruv_layered.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace {

using namespace lgraph_builder;
using namespace morvik::alg_layered::ruv_layered;
using morvik::alg_layered::PipelineStep;
using morvik::alg_layered::StepResult;
using morvik::core::javacompat::JavaRandom;
namespace ip = morvik::alg_layered::internal_properties;
namespace lopt = morvik::alg_layered::options_gen;
namespace copt = morvik::core::options_gen;
using morvik::graph::Spacing;

// The expected states follow Java's Random, which starts from the seed XOR 0x5DEECE66D cut to 48
// bits: seed 1 gives 0x5DEECE66C, and seed -1, all ones, gives the complement 0xFFFA21131992. Seed
// 0 must end in the state of seed 1, and so must a graph on which no seed was set.
TEST(RuvLayered, RandomStateFromTheSeed) {
    const struct {
        std::optional<std::int32_t> seed;
        std::uint64_t state;
    } cases[] = {
        {-1, 0xFFFA21131992ULL},
        {0, JavaRandom(1).state()},
        {1, 0x5DEECE66CULL},
        {std::nullopt, 0x5DEECE66CULL},
        {7, JavaRandom(7).state()},
    };
    for (const auto& c : cases) {
        LGraphBuilder b;
        // The nullopt case leaves the property unset, so it exercises the fallback and not a
        // stored value.
        if (c.seed) b.store.graph(b.graph).properties.set(lopt::RANDOM_SEED, *c.seed);
        // The 99 only labels the unset case in a failure message.
        EXPECT_EQ(seed_random_state(b.store, b.graph).state(), c.state) << c.seed.value_or(99);
    }
}

// Nodes that were layerless before the call stay at the front of the list, and the layers' nodes
// are appended behind them, so the order is reproducible from the layering alone.
TEST(RuvLayered, UnlayeringGoesLayerByLayerTopToBottom) {
    LGraphBuilder b;
    const LNodeId kept = b.node();
    const auto layers = b.layers({2, 1, 3});
    // A copy, because unlayer empties the graph's own list and the layer records are still looked
    // up by id below.
    const std::vector<LayerId> layer_ids = b.store.graph(b.graph).layers;
    unlayer(b.store, b.graph);
    std::vector<LNodeId> expected{kept};
    for (const auto& layer : layers) expected.insert(expected.end(), layer.begin(), layer.end());
    EXPECT_EQ(b.store.graph(b.graph).layerless_nodes, expected);
    EXPECT_TRUE(b.store.graph(b.graph).layers.empty());
    for (const LNodeId n : expected) EXPECT_FALSE(b.store.node(n).layer);
    for (const LayerId l : layer_ids) {
        EXPECT_TRUE(b.store.layer(l).nodes.empty());
        EXPECT_EQ(b.store.layer(l).graph, b.graph);  // the record stays, unlinked
    }
}

// Records the steps run; fails the first step on the graph named `failing`.
std::vector<std::pair<LGraphId, PipelineStep>> steps_run;
// The runner has no parameter for test data, so it shares this and steps_run with the test, which
// must set both before passing the runner on.
std::optional<LGraphId> failing;

// Each call leaves two traces, an entry in steps_run and one draw from the generator, and both
// come before the failure check so that the failing call is counted too.
StepResult recording_runner(LGraphArena& store, LGraphId graph, PipelineStep step, JavaRandom& random) {
    steps_run.emplace_back(graph, step);
    random.next_int();
    if (graph == failing) return std::unexpected("step failed on " + debug_text(graph));
    // A step that layers the graph: one layer holding every node.
    if (store.graph(graph).layers.empty()) {
        // Creating the layer and entering it in the graph's list are two steps here; a later step
        // on the same graph sees a non-empty list and skips this block.
        const LayerId layer = store.create_layer(graph);
        store.graph(graph).layers.push_back(layer);
        // The loop walks a copy, so it does not depend on what node_set_layer does to the graph's
        // lists. The layerless list is cleared only afterwards, so that no node is counted in both
        // places.
        for (const LNodeId n : std::vector<LNodeId>(store.graph(graph).layerless_nodes)) store.node_set_layer(n, layer);
        store.graph(graph).layerless_nodes.clear();
    }
    return {};
}

// With the second graph failing on its first step, the runner is called three times: two steps on
// the first graph, one on the second, none on the third. The error text must come back unchanged,
// and the builder's own graph has id 0, which makes the second component LGraphId(2).
TEST(RuvLayered, ComponentsRunInTurnUntilTheFirstFailure) {
    LGraphBuilder b;
    const LGraphId first = b.store.create_graph();
    const LGraphId second = b.store.create_graph();
    const LGraphId third = b.store.create_graph();
    for (const LGraphId g : {first, second, third}) b.node({}, NodeType::NORMAL, g);
    const std::vector<PipelineStep> pipeline{
        PipelineStep::cycle_breaking(lopt::CycleBreakingStrategy::GREEDY),
        PipelineStep::layering(lopt::LayeringStrategy::NETWORK_SIMPLEX),
    };
    steps_run.clear();
    failing = second;
    JavaRandom random(1);
    const auto result = lay_out_components(b.store, {first, second, third}, pipeline, random, recording_runner);
    // Ends the test on an unexpected success, because the next line reads the error.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "step failed on LGraphId(2)");
    ASSERT_EQ(steps_run.size(), 3u);
    EXPECT_EQ(steps_run[0].first, first);
    EXPECT_EQ(steps_run[2], (std::pair{second, pipeline[0]}));
    // The first component was laid out and emptied back into its node list; the state carried on.
    EXPECT_EQ(b.store.graph(first).layerless_nodes.size(), 1u);
    EXPECT_TRUE(b.store.graph(first).layers.empty());
    // Replays one draw per recorded call from the same seed. A generator that was copied or seeded
    // anew for each component would end in a different state.
    JavaRandom expected(1);
    for (int i = 0; i < 3; ++i) expected.next_int();
    EXPECT_EQ(random.state(), expected.state());
}

// The minimum applies to the size with padding, while the graph stores its size without it. Under
// the default size options a minimum of 0 is replaced by 20 on that axis, which is why an empty
// graph grows to 20 by 20.
TEST(RuvLayered, ResizeRaisesToTheMinimumSize) {
    LGraphBuilder b;
    auto& options = b.store.graph(b.graph).properties;
    options.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    options.set(copt::NODE_SIZE_MINIMUM, KVector{0, 0});
    resize_graph(b.store, b.graph);
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{20, 20}));

    // Without the default minimum a minimum of 0 leaves the content size; padding counts.
    LGraphBuilder p;
    auto& padded = p.store.graph(p.graph).properties;
    padded.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    padded.set(copt::NODE_SIZE_OPTIONS, {});
    padded.set(copt::NODE_SIZE_MINIMUM, KVector{30, 0});
    p.store.graph(p.graph).padding = Spacing{5, 5, 5, 5};
    p.store.graph(p.graph).size = {4, 4};
    resize_graph(p.store, p.graph);
    // Across, content 4 plus padding 10 is 14, which is raised to 30 and stored as 30 - 10 = 20.
    // Down, 14 already exceeds the minimum of 0, so the content height of 4 stays.
    EXPECT_EQ(p.store.graph(p.graph).size, (KVector{20, 4}));
}

// The graph starts at size 0 by 0, so the whole minimum of 40 by 10 is surplus that the alignment
// has to distribute.
TEST(RuvLayered, ResizeAlignsTheContentAndMovesEastPorts) {
    LGraphBuilder b;
    auto& options = b.store.graph(b.graph).properties;
    options.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    options.set(copt::NODE_SIZE_MINIMUM, KVector{40, 10});
    options.set(copt::CONTENT_ALIGNMENT, {copt::ContentAlignment::H_CENTER, copt::ContentAlignment::V_BOTTOM});
    options.set(ip::GRAPH_PROPERTIES, {lopt::GraphProperties::EXTERNAL_PORTS});
    const LNodeId east = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(east).properties.set(ip::EXT_PORT_SIDE, PortSide::EAST);
    const LNodeId south = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(south).properties.set(ip::EXT_PORT_SIDE, PortSide::SOUTH);
    const LNodeId west = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(west).properties.set(ip::EXT_PORT_SIDE, PortSide::WEST);
    resize_graph(b.store, b.graph);
    // H_CENTER shifts by half the surplus, 40 / 2 = 20, and V_BOTTOM by all of it, 10.
    EXPECT_EQ(b.store.graph(b.graph).offset, (KVector{20, 10}));
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{40, 10}));
    // Port dummies on the growing sides follow the border by the full surplus, whatever the
    // alignment: east by 40 across, south by 10 down. The west border does not move, so its dummy
    // stays.
    EXPECT_EQ(b.store.node(east).position, (KVector{40, 0}));
    EXPECT_EQ(b.store.node(south).position, (KVector{0, 10}));
    EXPECT_EQ(b.store.node(west).position, KVector{});

    // H_RIGHT moves by the whole difference.
    options.set(copt::CONTENT_ALIGNMENT, {copt::ContentAlignment::H_RIGHT});
    // Size and offset go back to zero first; otherwise the graph would already have its minimum
    // size and there would be no surplus left to align.
    b.store.graph(b.graph).size = {};
    b.store.graph(b.graph).offset = {};
    resize_graph(b.store, b.graph);
    EXPECT_EQ(b.store.graph(b.graph).offset, (KVector{40, 0}));
}

// The minimum, the alignment and the east port would each cause a change on their own, so the
// unchanged size, offset and position show that the fixed-size option overrides all three.
TEST(RuvLayered, FixedGraphSizeChangesNothing) {
    LGraphBuilder b;
    auto& options = b.store.graph(b.graph).properties;
    options.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    options.set(copt::NODE_SIZE_MINIMUM, KVector{40, 40});
    options.set(copt::NODE_SIZE_FIXED_GRAPH_SIZE, true);
    options.set(copt::CONTENT_ALIGNMENT, {copt::ContentAlignment::H_CENTER});
    options.set(ip::GRAPH_PROPERTIES, {lopt::GraphProperties::EXTERNAL_PORTS});
    const LNodeId east = b.node({}, NodeType::EXTERNAL_PORT);
    b.store.node(east).properties.set(ip::EXT_PORT_SIDE, PortSide::EAST);
    b.store.graph(b.graph).size = {3, 4};
    resize_graph(b.store, b.graph);
    EXPECT_EQ(b.store.graph(b.graph).size, (KVector{3, 4}));
    EXPECT_EQ(b.store.graph(b.graph).offset, KVector{});
    EXPECT_EQ(b.store.node(east).position, KVector{});
}

// A NaN minimum does not replace a real size, while an infinite one does. In the second call both
// the width and its minimum are NaN, so no number is available and the width stays NaN.
TEST(RuvLayered, ResizePassesOverNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    LGraphBuilder b;
    auto& options = b.store.graph(b.graph).properties;
    options.set(copt::NODE_SIZE_CONSTRAINTS, {copt::SizeConstraint::MINIMUM_SIZE});
    options.set(copt::NODE_SIZE_MINIMUM, KVector{nan, inf});
    options.set(copt::CONTENT_ALIGNMENT, {copt::ContentAlignment::V_CENTER});
    b.store.graph(b.graph).size = {6, 6};
    resize_graph(b.store, b.graph);
    EXPECT_EQ(b.store.graph(b.graph).size.x, 6.0);
    EXPECT_TRUE(std::isinf(b.store.graph(b.graph).size.y));
    b.store.graph(b.graph).size = {nan, 6};
    options.set(copt::NODE_SIZE_MINIMUM, KVector{nan, 1});
    resize_graph(b.store, b.graph);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(b.store.graph(b.graph).size.x));
}

}  // namespace
