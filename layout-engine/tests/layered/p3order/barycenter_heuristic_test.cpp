// The barycenter heuristic: barycenters from port ranks with their single-precision perturbation,
// the draws in the order nodes finish, the fills of nodes without barycenter, the random first
// layer, the barycenter order and the forced model order sort.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "abort_text.hpp"
#include "alg_layered/p3order/graph_info_holder.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/javacompat/java_random.hpp"
#include "layered/p3order/crossing_fixture.hpp"

namespace {

using namespace crossing_fixture;
namespace ip = morvik::alg_layered::internal_properties;
using morvik::alg_layered::options_gen::PortType;
using morvik::alg_layered::p3order::BarycenterHeuristic;
using morvik::alg_layered::p3order::CrossMinType;
using morvik::alg_layered::p3order::GraphInfoHolder;
using morvik::alg_layered::p3order::PortDistributor;
using morvik::alg_layered::p3order::state_of;
using morvik::core::javacompat::JavaRandom;

// The sweep state of the builder's graph, for the barycenter heuristic.
struct Heuristic {
    // Owns the sweep state that the accessors below hand out by reference, so those references
    // last only as long as this struct.
    std::unique_ptr<GraphInfoHolder> holder;

    // Build the graph and set its properties first, since the holder is created from the store as
    // it stands. The result of create is dereferenced without a check, so the graph must be one it
    // accepts.
    Heuristic(LGraphBuilder& b, JavaRandom& random) {
        holder = std::move(*GraphInfoHolder::create(b.store, b.graph, CrossMinType::Barycenter, random));
    }
    BarycenterHeuristic& h() { return *holder->barycenter(); }
    PortDistributor& d() { return *holder->port_distributor.barycenter(); }
    morvik::alg_layered::p3order::BarycenterState& state(const LGraphBuilder& b, LNodeId n) {
        return state_of(h().barycenter_states(), b.store, n);
    }
};

// The perturbation of one barycenter, each step a 32-bit float.
double perturbation(float f) {
    // Each step is stored in a float so that it rounds as the heuristic's does. Computed in
    // double, the last bits would differ and the exact comparisons in the tests would fail. A draw
    // of 0.5 gives exactly 0, and a draw of 0 gives the lower bound.
    const float scaled = f * 0.07f;
    const float sum = scaled + -0.035f;
    return static_cast<double>(sum);
}

TEST(BarycenterHeuristic, PerturbationConstantsAreTheNearestFloats) {
    EXPECT_EQ(static_cast<double>(0.07f), 0.070000000298023223876953125);
    EXPECT_EQ(static_cast<double>(-0.035f), -0.0350000001490116119384765625);
    // The perturbation lies in [-0.035, 0.035).
    EXPECT_EQ(perturbation(0.0f), static_cast<double>(-0.035f));
    // The largest float below 1 is the highest value a draw can take, so this checks the upper end
    // of the range.
    EXPECT_LT(perturbation(std::nextafter(1.0f, 0.0f)), 0.035);
}

TEST(BarycenterHeuristic, DrawsInTheOrderNodesFinish) {
    // Fixed layer f0, f1; free layer a, b, c with b -> a in the layer: a reaches b through its
    // in-layer edge, so b finishes (and draws) before a; c has no edges and draws nothing.
    LGraphBuilder b;
    const auto layers = b.layers({2, 3});
    const LNodeId f0 = layers[0][0];
    const LNodeId f1 = layers[0][1];
    const LNodeId a = layers[1][0];
    const LNodeId n = layers[1][1];
    const LNodeId c = layers[1][2];
    const LPortId a_in = b.port(a, PortSide::WEST);
    // Both edges enter a through one port, the one from the fixed layer first. The expected sum
    // below adds its terms in that order.
    b.edge(b.port(f0, PortSide::EAST), a_in);
    b.edge(b.port(n, PortSide::EAST), a_in);
    b.connect(f1, n);
    JavaRandom random(42);
    Heuristic hx(b, random);
    hx.d().calculate_port_ranks_layer(b.store, layers[0], PortType::OUTPUT);
    const auto ranks = hx.d().port_ranks();
    const double rank_f0 = ranks[static_cast<std::size_t>(b.store.port(b.store.node(f0).ports[0]).id)];
    const double rank_f1 = ranks[static_cast<std::size_t>(b.store.port(b.store.node(f1).ports[0]).id)];
    // Copied after the holder is built, so draws made during its creation do not matter. The twin
    // then replays the expected draws, and equal states at the end prove that neither more nor
    // fewer were made.
    JavaRandom twin = random;
    // The whole layer is reset before any barycenter is calculated, because a visited node is not
    // calculated again. The loop below reaches n after a has already finished it, and n must not
    // draw twice.
    for (const LNodeId node : layers[1]) hx.state(b, node).visited = false;
    for (const LNodeId node : layers[1]) hx.h().calculate_barycenter(b.store, node, hx.d(), random, true);

    const double n_weight = rank_f1 + perturbation(twin.next_float());
    // The perturbation is added to the sum before the division by the degree, so a's own draw
    // counts only half in its barycenter.
    const double a_weight = rank_f0 + n_weight + perturbation(twin.next_float());
    EXPECT_EQ(hx.state(b, n).degree, 1);
    EXPECT_EQ(*hx.state(b, n).barycenter, n_weight);
    EXPECT_EQ(hx.state(b, a).degree, 2);
    EXPECT_EQ(*hx.state(b, a).barycenter, a_weight / 2.0);
    EXPECT_FALSE(hx.state(b, c).barycenter.has_value());
    EXPECT_EQ(random.state(), twin.state());
}

TEST(BarycenterHeuristic, LongInLayerChainNeedsNoDeepRecursion) {
    LGraphBuilder b;
    const auto layers = b.layers({1});
    const LayerId l = b.layer();
    std::vector<LNodeId> chain;
    constexpr std::size_t N = 50000;
    for (std::size_t i = 0; i < N; ++i) chain.push_back(b.node_in(l));
    b.connect(layers[0][0], chain.back());
    // Each node depends on the next one, and only the last is joined to the fixed layer. One call
    // on the front therefore has to finish the whole chain, which would take 50,000 nested calls
    // if done recursively.
    for (std::size_t i = 0; i + 1 < N; ++i) b.connect(chain[i + 1], chain[i]);
    JavaRandom random(7);
    Heuristic hx(b, random);
    hx.d().calculate_port_ranks_layer(b.store, layers[0], PortType::OUTPUT);
    for (const LNodeId node : chain) hx.state(b, node).visited = false;
    JavaRandom before = random;
    hx.h().calculate_barycenter(b.store, chain.front(), hx.d(), random, true);
    EXPECT_EQ(hx.state(b, chain.front()).degree, 1);
    // One draw for each node of the chain, although only the front was asked for.
    for (std::size_t i = 0; i < N; ++i) before.next_float();
    EXPECT_EQ(random.state(), before.state());
}

TEST(BarycenterHeuristic, FillsOfNodesWithoutBarycenter) {
    LGraphBuilder b;
    const auto layers = b.layers({4});
    JavaRandom random(3);
    Heuristic hx(b, random);
    const auto set = [&](std::vector<std::optional<double>> values) {
        for (std::size_t i = 0; i < 4; ++i) hx.state(b, layers[0][i]).barycenter = values[i];
    };
    const auto get = [&](std::size_t i) { return *hx.state(b, layers[0][i]).barycenter; };

    set({1.0, std::nullopt, std::nullopt, 3.0});
    JavaRandom twin = random;
    hx.h().fill_in_unknown_barycenters(b.store, layers[0], random, true);
    // Each gap takes the mean of the value before it, filled ones included, and the next known
    // value: (1 + 3) / 2 = 2, then (2 + 3) / 2 = 2.5.
    EXPECT_EQ(get(1), 2.0);
    EXPECT_EQ(get(2), 2.5);
    EXPECT_EQ(hx.state(b, layers[0][2]).degree, 1);

    set({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    hx.h().fill_in_unknown_barycenters(b.store, layers[0], random, true);
    // With nothing known, the values start at -0.5 and rise by 0.5, which keeps the nodes in their
    // present order.
    EXPECT_EQ((std::vector{get(0), get(1), get(2), get(3)}), (std::vector{-0.5, 0.0, 0.5, 1.0}));
    // The twin has drawn nothing so far, so the pre-ordered fills use no random numbers.
    EXPECT_EQ(random.state(), twin.state());

    // Not pre-ordered: one nextFloat per missing node in list order, scaled by the largest barycenter
    // (NaN ignored).
    set({std::numeric_limits<double>::quiet_NaN(), std::nullopt, 2.5, std::nullopt});
    hx.h().fill_in_unknown_barycenters(b.store, layers[0], random, false);
    // With 2.5 as the largest barycenter, the fill lies between -1 and 3.5, so a node can land
    // before or after all the known ones.
    const double v1 = static_cast<double>(twin.next_float()) * (2.5 + 2.0) - 1.0;
    const double v3 = static_cast<double>(twin.next_float()) * (2.5 + 2.0) - 1.0;
    EXPECT_EQ(get(1), v1);
    EXPECT_EQ(get(3), v3);
    EXPECT_EQ(random.state(), twin.state());
}

TEST(BarycenterHeuristic, FirstLayerDrawsOneDoublePerNode) {
    LGraphBuilder b;
    const auto layers = b.layers({3, 2});
    b.connect(layers[0][0], layers[1][1]);
    JavaRandom random(11);
    Heuristic hx(b, random);
    JavaRandom twin = random;
    std::vector<double> draws;
    // The call below starts from the last layer, so two values are drawn for its two nodes and
    // none for the three in layer 0.
    for (int i = 0; i < 2; ++i) draws.push_back(twin.next_double());
    EXPECT_FALSE(hx.h().set_first_layer_order(b.store, hx.holder->current_node_order, hx.d(), random, false));
    EXPECT_EQ(random.state(), twin.state());
    // The last layer, sorted by the drawn values.
    const std::vector<LNodeId> expected =
        draws[0] <= draws[1] ? std::vector{layers[1][0], layers[1][1]} : std::vector{layers[1][1], layers[1][0]};
    EXPECT_EQ(hx.holder->current_node_order[1], expected);
    EXPECT_EQ(*hx.state(b, layers[1][0]).barycenter, draws[0]);
    EXPECT_EQ(hx.state(b, layers[1][0]).degree, 1);
}

TEST(BarycenterHeuristic, SingleNodeLayerStillDraws) {
    LGraphBuilder b;
    const auto layers = b.layers({1, 1});
    b.connect(layers[0][0], layers[1][0]);
    JavaRandom random(5);
    Heuristic hx(b, random);
    JavaRandom twin = random;
    hx.h().minimize_crossings_in_sweep(b.store, hx.holder->current_node_order, hx.d(), random, 1, true, true);
    // Sorting one node changes nothing, but its draw is still taken, and leaving it out would
    // shift each later random number.
    twin.next_float();
    EXPECT_EQ(random.state(), twin.state());
    EXPECT_EQ(abort_text([&] {
                  hx.h().minimize_crossings_in_sweep(b.store, hx.holder->current_node_order, hx.d(), random, 2, true,
                                                     true);
              }),
              "layer 2 outside the 2 layers of the order");
}

TEST(BarycenterHeuristic, SortsByBarycenterEdgelessNodeStaysBelowItsUpperNeighbour) {
    // Fixed layer of four nodes; free nodes connected to them in reverse so the sort reverses the layer.
    LGraphBuilder b;
    const auto layers = b.layers({4, 4});
    // Node i is joined to node 2 - i, so barycenters fall from node 0 to node 2, while node 3 has
    // no edge.
    for (std::size_t i = 0; i < 3; ++i) b.connect(layers[0][i], layers[1][2 - i]);
    JavaRandom random(9);
    Heuristic hx(b, random);
    // The pre-ordered fill gives the edgeless last node its upper neighbour's value + 0.5, so it
    // moves along with that neighbour.
    hx.h().minimize_crossings_in_sweep(b.store, hx.holder->current_node_order, hx.d(), random, 1, true, false);
    EXPECT_EQ(hx.holder->current_node_order[1], (std::vector{layers[1][2], layers[1][3], layers[1][1], layers[1][0]}));
}

TEST(BarycenterHeuristic, ForcedModelOrderKeepsInputOrder) {
    LGraphBuilder b;
    // Set before the holder is created, as the model order state is expected to exist right
    // afterwards.
    b.store.graph(b.graph).properties.set(morvik::alg_layered::options_gen::CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER,
                                          true);
    const auto layers = b.layers({3, 3});
    for (std::size_t i = 0; i < 3; ++i) {
        // The edges are reversed, so sorting by barycenter alone would turn the layer round. Only
        // the model order set on the next line keeps it as it was.
        b.connect(layers[0][i], layers[1][2 - i]);
        b.store.node(layers[1][i]).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(i));
    }
    JavaRandom random(9);
    Heuristic hx(b, random);
    ASSERT_TRUE(hx.h().model_order_state().has_value());
    hx.h().minimize_crossings_in_sweep(b.store, hx.holder->current_node_order, hx.d(), random, 1, true, false);
    EXPECT_EQ(hx.holder->current_node_order[1], layers[1]);
}

}  // namespace
