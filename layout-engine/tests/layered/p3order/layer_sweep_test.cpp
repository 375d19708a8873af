// The layer sweep: what it leaves untouched, its draws replayed on a twin generator for each kind of
// sweep, the shared first-try entry, the abort of nested graphs with missing port dummies, deep
// nesting, and crossing-free results for graphs that can be drawn without crossings.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/graph_info_holder.hpp"
#include "alg_layered/p3order/layer_sweep.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace ls = morvik::alg_layered::p3order::layer_sweep;
using morvik::alg_layered::p3order::CrossMinType;
using morvik::alg_layered::p3order::GraphInfoHolder;
using morvik::core::javacompat::JavaRandom;
using morvik::core::options_gen::PORT_CONSTRAINTS;
using morvik::core::options_gen::PortConstraints;

std::int64_t crossings_of(LGraphBuilder& b) {
    JavaRandom random(0);
    auto holder = std::move(*GraphInfoHolder::create(b.store, b.graph, CrossMinType::Barycenter, random));
    return holder->crossings_counter.count_all_crossings(b.store, holder->current_node_order);
}

// Two layers of two nodes whose edges cross.
void crossing_pair(LGraphBuilder& b) {
    const auto layers = b.layers({2, 2});
    b.connect(layers[0][0], layers[1][1]);
    b.connect(layers[0][1], layers[1][0]);
}

TEST(LayerSweep, GraphsLeftUntouchedWithoutADraw) {
    struct Case {
        const char* name;
        std::vector<std::size_t> layers;
        bool include_children;
        bool untouched;
    };
    for (const Case& c : {Case{"no layers", {}, false, true}, Case{"empty layers", {0, 0}, false, true},
                          Case{"one node", {1}, false, true}, Case{"one node with children", {1}, true, false}}) {
        LGraphBuilder b;
        for (const std::size_t count : c.layers) {
            const LayerId l = b.layer();
            for (std::size_t i = 0; i < count; ++i) b.node_in(l);
        }
        if (c.include_children) {
            b.store.graph(b.graph).properties.set(morvik::core::options_gen::HIERARCHY_HANDLING,
                                                  morvik::core::options_gen::HierarchyHandling::INCLUDE_CHILDREN);
        }
        JavaRandom random(5);
        const std::uint64_t before = random.state();
        EXPECT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value()) << c.name;
        EXPECT_EQ(random.state() == before, c.untouched) << c.name;
    }
}

TEST(LayerSweep, MedianIsRefusedWithoutADraw) {
    LGraphBuilder b;
    crossing_pair(b);
    JavaRandom random(5);
    const std::uint64_t before = random.state();
    const auto result = ls::process_with_type(b.store, b.graph, random, CrossMinType::Median);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "TODO: cross minimizer Median not implemented yet");
    EXPECT_EQ(random.state(), before);
}

TEST(LayerSweep, NoTriesKeepTheOrderAndTransferNothing) {
    for (const std::int32_t thoroughness : {0, -3}) {
        LGraphBuilder b;
        crossing_pair(b);
        b.store.graph(b.graph).properties.set(lo::THOROUGHNESS, thoroughness);
        const NodeOrder before = order_of(b);
        JavaRandom random(5);
        JavaRandom twin(5);
        ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value());
        EXPECT_EQ(order_of(b), before);
        EXPECT_FALSE(b.store.node(before[0][0]).properties.find(PORT_CONSTRAINTS));
        // The seed, the distributor's draw, and nothing after the reset to the seed.
        twin.set_seed(twin.next_long());
        EXPECT_EQ(random.state(), twin.state());
    }
}

TEST(LayerSweep, DrawsOfEachKindOfSweep) {
    // One edge between two single-node layers: a try draws its direction, one nextDouble for the
    // first layer and one nextFloat for the other node, and ends at 0 crossings.
    for (const CrossMinType type :
         {CrossMinType::Barycenter, CrossMinType::OneSidedGreedySwitch, CrossMinType::TwoSidedGreedySwitch}) {
        for (const std::int64_t seed : {1, 2, 3, 99}) {
            LGraphBuilder b;
            const auto layers = b.layers({1, 1});
            b.connect(layers[0][0], layers[1][0]);
            JavaRandom random(seed);
            JavaRandom twin(seed);
            ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, type).has_value());
            const std::int64_t drawn_seed = twin.next_long();
            switch (type) {
                case CrossMinType::Barycenter:
                    twin.next_boolean();
                    twin.set_seed(drawn_seed);
                    twin.next_boolean();
                    twin.next_double();
                    twin.next_float();
                    break;
                case CrossMinType::OneSidedGreedySwitch:
                    twin.next_boolean();
                    twin.next_boolean();
                    break;
                default: twin.next_boolean(); break;
            }
            EXPECT_EQ(random.state(), twin.state()) << static_cast<int>(type) << " " << seed;
            EXPECT_EQ(b.store.node(layers[0][0]).properties.get(PORT_CONSTRAINTS), PortConstraints::FIXED_ORDER);
        }
    }
}

TEST(LayerSweep, EachKindRemovesASimpleCrossing) {
    for (const CrossMinType type :
         {CrossMinType::Barycenter, CrossMinType::OneSidedGreedySwitch, CrossMinType::TwoSidedGreedySwitch}) {
        LGraphBuilder b;
        crossing_pair(b);
        ASSERT_EQ(crossings_of(b), 1);
        JavaRandom random(17);
        ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, type).has_value());
        EXPECT_EQ(crossings_of(b), 0) << static_cast<int>(type);
    }
}

TEST(LayerSweep, CrossingFreeInputUnderModelOrderSavesNothing) {
    LGraphBuilder b;
    const auto layers = b.layers({2, 2});
    b.connect(layers[0][0], layers[1][0]);
    b.connect(layers[0][1], layers[1][1]);
    b.store.graph(b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, lo::OrderingStrategy::NODES_AND_EDGES);
    JavaRandom random(3);
    ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value());
    EXPECT_EQ(order_of(b), layers);
    EXPECT_FALSE(b.store.node(layers[0][0]).properties.find(PORT_CONSTRAINTS));
    // The first try returned at once and left the entry set.
    EXPECT_TRUE(b.store.graph(b.graph).properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER));
}

TEST(LayerSweep, FirstTryEntryIsClearedForBothFlags) {
    // Under a model-order strategy the first try keeps the first layer (no draws for it) and sweeps
    // forward; clearing the second-try flag clears the one shared entry, so later tries draw their
    // first layer again.
    LGraphBuilder b;
    crossing_pair(b);
    auto& properties = b.store.graph(b.graph).properties;
    properties.set(lo::CONSIDER_MODEL_ORDER_STRATEGY, lo::OrderingStrategy::PREFER_EDGES);
    properties.set(lo::THOROUGHNESS, 1);
    const NodeOrder before = order_of(b);
    JavaRandom random(8);
    ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value());
    EXPECT_FALSE(properties.get(ip::FIRST_TRY_WITH_INITIAL_ORDER));
    EXPECT_FALSE(properties.get(ip::SECOND_TRY_WITH_INITIAL_ORDER));
    // The kept first layer, and the second layer ordered against it.
    EXPECT_EQ(order_of(b)[0], before[0]);
    EXPECT_EQ(crossings_of(b), 0);
}

TEST(LayerSweep, NodeInfluenceCountsInFloatsWithTheSameDecisions) {
    // A non-zero (or NaN) crossingCounterNodeInfluence counts in 64-bit floats; the counts add no
    // model-order terms, so the draws and the result equal those of the plain count.
    const auto run = [](double influence) {
        RandomLayers r(21);
        for (int l = 0; l < 4; ++l) r.add_layer(5, 2, {PortSide::EAST, PortSide::WEST});
        for (std::size_t l = 0; l + 1 < 4; ++l) r.connect(r.ports(l, PortSide::EAST), r.ports(l + 1, PortSide::WEST), 9);
        r.b.store.graph(r.b.graph).properties.set(lo::CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE, influence);
        JavaRandom random(6);
        EXPECT_TRUE(ls::process_with_type(r.b.store, r.b.graph, random, CrossMinType::Barycenter).has_value());
        return std::pair{order_of(r.b), random.state()};
    };
    const auto plain = run(0.0);
    EXPECT_EQ(run(std::numeric_limits<double>::quiet_NaN()), plain);
    EXPECT_EQ(run(0.5), plain);
}

TEST(LayerSweep, EqualInputsGiveEqualResults) {
    const auto run = [](std::int64_t seed) {
        RandomLayers r(seed);
        for (int l = 0; l < 5; ++l) r.add_layer(6, 2, {PortSide::EAST, PortSide::WEST});
        for (std::size_t l = 0; l + 1 < 5; ++l) r.connect(r.ports(l, PortSide::EAST), r.ports(l + 1, PortSide::WEST), 10);
        JavaRandom random(seed);
        EXPECT_TRUE(ls::process_with_type(r.b.store, r.b.graph, random, CrossMinType::Barycenter).has_value());
        std::vector<std::uint32_t> out;
        for (const auto& layer : order_of(r.b)) {
            for (const LNodeId n : layer) {
                out.push_back(n.value);
                for (const LPortId p : r.b.store.node(n).ports) out.push_back(p.value);
            }
        }
        out.push_back(static_cast<std::uint32_t>(random.state()));
        return out;
    };
    for (const std::int64_t seed : {4, 5}) EXPECT_EQ(run(seed), run(seed));
}

// A random tree spread over layers (fan-out up to 3) and a perfect matching between two shuffled
// layers: both can be drawn without crossings.
TEST(LayerSweep, PlanarLayeredGraphsComeOutCrossingFree) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SplitMix rng{seed};
        LGraphBuilder b;
        std::vector<LNodeId> frontier = {b.node_in(b.layer())};
        for (int depth = 0; depth < 4; ++depth) {
            const LayerId l = b.layer();
            std::vector<LNodeId> next;
            for (const LNodeId parent : frontier) {
                for (std::uint32_t k = 1 + rng.below(3); k > 0; --k) {
                    const LNodeId child = b.node_in(l);
                    b.connect(parent, child);
                    next.push_back(child);
                }
            }
            // Shuffle the layer so that the input order has crossings.
            auto& nodes = b.store.layer(l).nodes;
            for (std::size_t i = nodes.size(); i > 1; --i) std::swap(nodes[i - 1], nodes[rng.below(static_cast<std::uint32_t>(i))]);
            frontier = next;
        }
        JavaRandom random(static_cast<std::int64_t>(seed));
        ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value());
        EXPECT_EQ(crossings_of(b), 0) << "tree " << seed;

        LGraphBuilder m;
        const auto layers = m.layers({12, 12});
        std::vector<LNodeId> targets = layers[1];
        for (std::size_t i = targets.size(); i > 1; --i) std::swap(targets[i - 1], targets[rng.below(static_cast<std::uint32_t>(i))]);
        for (std::size_t i = 0; i < 12; ++i) m.connect(layers[0][i], targets[i]);
        JavaRandom random2(static_cast<std::int64_t>(seed));
        ASSERT_TRUE(ls::process_with_type(m.store, m.graph, random2, CrossMinType::Barycenter).has_value());
        EXPECT_EQ(crossings_of(m), 0) << "matching " << seed;
    }
}

// A node with two WEST and two EAST ports whose nested graph has two layers: [inner parent or
// node, a], [c], with edges from both to c. Its path counts make it swept inside its parent for
// sweepiness 2.
LGraphId nest(LGraphBuilder& b, LNodeId parent) {
    for (const PortSide side : {PortSide::EAST, PortSide::EAST, PortSide::WEST, PortSide::WEST}) b.port(parent, side);
    const LGraphId g = b.nested(parent);
    b.store.graph(g).properties.set(lo::CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS, 2.0);
    return g;
}

TEST(LayerSweep, DeepNestingSweepsWithoutRecursion) {
    LGraphBuilder b;
    const auto top = b.layers({2, 1});
    b.connect(top[0][0], top[1][0]);
    b.connect(top[0][1], top[1][0]);
    LNodeId parent = top[0][0];
    constexpr int DEPTH = 3000;
    for (int depth = 0; depth < DEPTH; ++depth) {
        const LGraphId g = nest(b, parent);
        const LayerId l0 = b.layer(g);
        const LayerId l1 = b.layer(g);
        const LNodeId inner = b.node_in(l0);
        const LNodeId a = b.node_in(l0);
        const LNodeId c = b.node_in(l1);
        b.connect(inner, c);
        b.connect(a, c);
        parent = inner;
    }
    // The nested graphs are swept inside their parents.
    JavaRandom other(1);
    const LGraphId deepest = *b.store.node(parent).graph;
    EXPECT_FALSE((*GraphInfoHolder::create(b.store, deepest, CrossMinType::Barycenter, other))->bottom_up);
    JavaRandom random(1);
    ASSERT_TRUE(ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter).has_value());
    EXPECT_EQ(b.store.node(parent).properties.get(PORT_CONSTRAINTS), PortConstraints::FIXED_ORDER);
}

TEST(LayerSweep, MissingHierarchicalPortDummiesAbortUnlessTheEndLayerHoldsOtherNodes) {
    // End layers of two external-port dummies each; in either direction the parent's ports lead to
    // only one dummy. With an inner node in each end layer too (a node constrained to the first or
    // last layer), the layers are not rebuilt from the ports but ordered like any other.
    for (const bool mixed : {false, true}) {
        LGraphBuilder b;
        const auto top = b.layers({2, 1});
        b.connect(top[0][0], top[1][0]);
        b.connect(top[0][1], top[1][0]);
        const LNodeId parent = top[1][0];
        const LGraphId g = nest(b, parent);
        const LayerId l0 = b.layer(g);
        const LayerId l1 = b.layer(g);
        const auto dummy_layer = [&](LayerId l, std::size_t first_port, PortSide side) {
            std::vector<LNodeId> dummies;
            for (std::size_t i = 0; i < 2; ++i) {
                const LNodeId d = b.typed_node_in(l, NodeType::EXTERNAL_PORT);
                b.store.node(d).properties.set(ip::ORIGIN,
                                               ip::Origin::lport(b.store.node(parent).ports[first_port + i]));
                b.store.node(d).properties.set(ip::EXT_PORT_SIDE, side);
                dummies.push_back(d);
            }
            const LPortId port = b.store.node(parent).ports[first_port];
            b.store.port(port).properties.set(ip::INSIDE_CONNECTIONS, true);
            b.port_dummy(port, dummies[0]);
            return dummies;
        };
        const auto west_dummies = dummy_layer(l0, 2, PortSide::WEST);
        const auto east_dummies = dummy_layer(l1, 0, PortSide::EAST);
        if (mixed) {
            const LNodeId r = b.node_in(l0);
            const LNodeId c = b.node_in(l1);
            b.connect(west_dummies[0], c);
            b.connect(r, c);
        } else {
            b.connect(west_dummies[0], east_dummies[0]);
            b.connect(west_dummies[1], east_dummies[1]);
        }
        JavaRandom random(1);
        EXPECT_EQ(abort_text([&] { (void)ls::process_with_type(b.store, b.graph, random, CrossMinType::Barycenter); }),
                  mixed ? "<no abort>" : "Expected 2 hierarchical ports, but found only 1.");
    }
}

TEST(LayerSweep, SavingBeforeAnyCurrentlyBestOrderAborts) {
    LGraphBuilder b;
    crossing_pair(b);
    JavaRandom random(1);
    ls::LayerSweep sweep;
    sweep.graph_info_holders.push_back(std::move(*GraphInfoHolder::create(b.store, b.graph, CrossMinType::Barycenter, random)));
    sweep.graphs_whose_node_order_changed.push_back(0);
    EXPECT_EQ(abort_text([&] { ls::save_all_node_orders_of_changed_graphs(sweep); }),
              "currently best node order must have been saved");
}

}  // namespace
