// The force models, the collision guard and the per-component iterations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alg_force/force_options.hpp"
#include "alg_force/model/block_sweep.hpp"
#include "alg_force/model/force_model.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "force_fixture.hpp"

namespace {

using namespace force_fixture;
using morvik::alg_force::model::avoid_same_position;
using morvik::alg_force::model::EadesModel;
using morvik::alg_force::model::ForceModel;
using morvik::alg_force::model::FruchtermanReingoldModel;
using morvik::alg_force::model::ParticleSet;
using morvik::core::javacompat::JavaRandom;
namespace fopt = morvik::alg_force::options;
namespace opt = morvik::core::options_gen;

// Pushes every particle by (1e9, -1e9) per forcer, for one iteration.
class HugePush final : public ForceModel {
public:
    void initialize(FArena&, FGraph&) override {}
    // Stops after exactly one iteration: count 0 is below 1, count 1 is not. The final position is
    // therefore the start plus a single bounded step.
    bool more_iterations(std::int32_t count) const override { return count < 1; }
    KVector calc_displacement(ParticleSet&, JavaRandom&, std::size_t, std::size_t) override { return {1e9, -1e9}; }
    void iteration_done() override {}
};

// The push of 1e9 is far above the bound, so the distance moved is the bound itself. It is applied
// per axis with the sign kept: with 10 nodes and 5 edges the node at (0, 0) ends at (256, -256).
// Limiting the length of the vector instead would give smaller coordinates. The second case has a
// larger bound, so the limit has to follow the size of the component.
TEST(ForceModelLayout, DisplacementsBoundedByComponentSize) {
    struct Case {
        int nodes, edges;
        double bound;
    };
    for (const Case c : {Case{10, 5, 256}, Case{20, 10, 330}}) {
        ForceBuilder b;
        // Interactive mode keeps the positions given here. Without it the start would be drawn at
        // random and i * 100.0 could not serve as the base of the expected values.
        b.set(opt::INTERACTIVE, true);
        for (int i = 0; i < c.nodes; ++i) b.node(i * 100.0, 0);
        // Joins nodes 0-1, 2-3 and so on, so the edge count may be at most half the node count.
        // The pairs are not linked to each other, yet layout gets them as one component.
        for (int i = 0; i < c.edges; ++i) b.edge(b.graph.nodes[2 * i], b.graph.nodes[2 * i + 1]);
        HugePush model;
        JavaRandom random(1);
        morvik::alg_force::model::layout(model, b.arena, b.graph, random);
        for (int i = 0; i < c.nodes; ++i) {
            EXPECT_EQ(b.arena.node(b.graph.nodes[i]).position, (KVector{i * 100.0 + c.bound, -c.bound}));
        }
    }
}

// Interactive mode is off here, so the positions of 1000 must be replaced by random ones. With no
// iteration to follow, the drawn start positions are also the result.
TEST(ForceModelLayout, StartPositionsDrawnXThenYScaledByNodeCount) {
    ForceBuilder b;
    for (int i = 0; i < 3; ++i) b.node(1000, 1000);
    b.set(fopt::TEMPERATURE, 0.0);  // no iteration
    FruchtermanReingoldModel model;
    JavaRandom random(7);
    morvik::alg_force::model::layout(model, b.arena, b.graph, random);
    // A second generator with the same seed replays the draws. Going through the nodes in graph
    // order, x before y, fixes the order in which layout has to draw; the factor 3.0 is the node
    // count.
    JavaRandom expected(7);
    for (FNodeId n : b.graph.nodes) {
        const double x = expected.next_double() * 3.0;
        const double y = expected.next_double() * 3.0;
        EXPECT_EQ(b.arena.node(n).position, (KVector{x, y}));
    }
}

TEST(ForceModelLayout, RepulsiveBendPointsJoinTheComponent) {
    ForceBuilder b;
    b.set(opt::INTERACTIVE, true);
    b.set(fopt::TEMPERATURE, 0.0);
    const FEdgeId e = b.edge(b.node(0, 0), b.node(90, 30));
    // Set on the edge itself and before layout runs, as it decides how many bend points layout
    // adds: a power of 2 gives two, which split the line from (0, 0) to (90, 30) into thirds.
    b.arena.edge(e).properties.set(fopt::REPULSIVE_POWER, 2);
    FruchtermanReingoldModel model;
    JavaRandom random(1);
    morvik::alg_force::model::layout(model, b.arena, b.graph, random);
    // An assertion that ends the test, since the lines below index both bend points.
    ASSERT_EQ(b.graph.bendpoints.size(), 2u);
    EXPECT_EQ(b.arena.edge(e).bendpoints, b.graph.bendpoints);
    EXPECT_EQ(b.arena.bendpoint(b.graph.bendpoints[0]).position, (KVector{30, 10}));
    EXPECT_EQ(b.arena.bendpoint(b.graph.bendpoints[1]).position, (KVector{60, 20}));
}

// The two passes differ in the iteration limit alone, so the zero pass shows that layout leaves
// interactive positions untouched and the other shows the effect of one step.
TEST(EadesModel, IterationsZeroRunsNoneAndOneRunsOne) {
    for (int iterations : {0, 1}) {
        ForceBuilder b;
        b.set(opt::INTERACTIVE, true);
        b.set(fopt::MODEL, fopt::ForceModelStrategy::EADES);
        b.set(fopt::ITERATIONS, iterations);
        const FNodeId a = b.node(0, 0);
        const FNodeId c = b.node(100, 0);
        b.edge(a, c);
        EadesModel model;
        JavaRandom random(1);
        morvik::alg_force::model::layout(model, b.arena, b.graph, random);
        // One spring of length 80 between 10 x 10 boxes whose centres are 100 apart.
        const double half = std::sqrt(200.0) / 2.0;
        // Takes half a box diagonal, about 7.07, off both ends of the distance: 100 - 14.14 =
        // 85.86. Against the spring length of 80 this gives f = -ln(1.073), about -0.071. The
        // negative sign means the nodes are pulled together.
        const double f = -std::log((100.0 - half - half) / 80.0);
        // Left as a product and a quotient by 100 although they cancel on paper: the comparison
        // below has no tolerance, and rounding in the division can change the last bits.
        const double moved = iterations == 0 ? 0.0 : 100.0 * (f / 100.0);
        EXPECT_EQ(b.arena.node(a).position, (KVector{0.0 - moved, 0}));
        EXPECT_EQ(b.arena.node(c).position, (KVector{100.0 + moved, 0}));
        EXPECT_EQ(random.state(), JavaRandom(1).state());  // interactive: nothing drawn
    }
}

// Drives the model by hand, without layout, to count its iterations. The expected counts fit a
// temperature that falls by a fixed step until it is no longer above 0.
TEST(FruchtermanReingoldModel, IterationCountFollowsTheTemperatureSteps) {
    struct Case {
        double temperature;
        std::int32_t iterations;
        int runs;
    };
    // With 0.1 and 10 the step is 0.01, but ten rounded subtractions leave a tiny positive rest,
    // which costs an eleventh run. With 0.001 and 300 no such rest remains. A start temperature of
    // 0 or below gives no run whatever the limit.
    const Case cases[] = {
        {0.001, 300, 300}, {0.1, 10, 11}, {1.0, 300, 301}, {0.01, 7, 8},
        {0.001, 0, 1},    // below the lower bound of 1: runs as 1
        {0.001, -5, 1},   {0.0, 300, 0}, {-1.0, 300, 0},
        // a step that rounds to 0 falls back to the smallest step: 1e-322 is 20 of them
        {4.9406564584124654e-324, 300, 1}, {1e-322, 300, 20},
    };
    for (const Case& c : cases) {
        ForceBuilder b;
        b.node(0, 0);
        b.set(fopt::TEMPERATURE, c.temperature);
        b.set(fopt::ITERATIONS, c.iterations);
        FruchtermanReingoldModel model;
        // The options must be set before this call, and the model must be initialized before it is
        // asked for iterations.
        model.initialize(b.arena, b.graph);
        int runs = 0;
        // Asked once before the first run, so that a temperature of 0 counts 0 runs; the do loop
        // alone would count at least one.
        if (model.more_iterations(0)) {
            do {
                model.iteration_done();
                ++runs;
            } while (model.more_iterations(runs) && runs < 1000);
        }
        EXPECT_EQ(runs, c.runs) << c.temperature << " / " << c.iterations;
    }
}

// Widths and heights are summed separately before they are multiplied: (10 + 30) * (40 + 20) =
// 2400, not the 1000 that the two box areas add up to. The root of 2400 / 4 is about 24.49, and
// the spacing of 50 scales it by 0.5 to about 12.25.
TEST(FruchtermanReingoldModel, IdealDistanceFromTheProductOfSizeSums) {
    ForceBuilder b;
    b.node(0, 0, 10, 40);
    b.node(0, 0, 30, 20);
    b.set(fopt::SPACING_NODE_NODE, 50.0);
    FruchtermanReingoldModel model;
    model.initialize(b.arena, b.graph);
    EXPECT_EQ(model.k, std::sqrt((40.0 * 60.0) / 4.0) * (50.0 * 0.01));
}

// Builds a particle set without running layout, so the guard can be tried on a chosen pair. Bend
// points have to be created and distributed before this call, as the set is filled from the graph
// as it stands. In these tests nodes take the first indices and bend points follow.
ParticleSet gathered(ForceBuilder& b) {
    b.graph.calc_adjacency(b.arena);
    ParticleSet set;
    set.gather(b.arena, b.graph);
    return set;
}

// Both nodes move, by up to half a unit per axis: a draw lies in [0, 1), so draw - 0.5 lies in
// [-0.5, 0.5). The draws go to x and y of the first particle, then to x and y of the second.
TEST(ForceCollisionGuard, CoincidingNodesWiggledByFourDraws) {
    ForceBuilder b;
    b.node(5, 5);
    b.node(5, 5);
    ParticleSet set = gathered(b);
    JavaRandom random(3);
    ASSERT_TRUE(avoid_same_position(set, random, 0, 1));
    JavaRandom expected(3);
    // The elements of a braced list are evaluated from left to right, so the four draws have a
    // defined order. As arguments of a function call they would not.
    const double d[] = {expected.next_double(), expected.next_double(), expected.next_double(), expected.next_double()};
    EXPECT_EQ(set.position(0), (KVector{5 + (d[0] - 0.5), 5 + (d[1] - 0.5)}));
    EXPECT_EQ(set.position(1), (KVector{5 + (d[2] - 0.5), 5 + (d[3] - 0.5)}));
    // Equal states prove that exactly these draws were made; one more or less would shift the
    // random numbers of later pairs.
    EXPECT_EQ(random.state(), expected.state());
}

TEST(ForceCollisionGuard, BendPointsOfCrossingEdgesStepAlongTheirNormals) {
    ForceBuilder b;
    const FNodeId a = b.node(0, 0);
    const FNodeId c = b.node(100, 100);
    const FNodeId d = b.node(100, 0);
    const FNodeId e = b.node(0, 100);
    b.bendpoint(b.edge(a, c));
    b.bendpoint(b.edge(d, e));
    // A single bend point goes to the middle of its edge. Both edges are diagonals of the same
    // square, so both points land on (50, 50), which the assertion below confirms.
    for (FEdgeId edge : b.graph.edges) b.arena.distribute_bendpoints(edge);
    ParticleSet set = gathered(b);
    // The four nodes hold indices 0 to 3, so the two bend points are 4 and 5.
    const std::size_t u = 4;
    const std::size_t v = 5;
    ASSERT_EQ(set.position(u), set.position(v));
    JavaRandom random(1);
    ASSERT_TRUE(avoid_same_position(set, random, u, v));
    // Edge vectors (90, 90) and (-90, 90), length 90 sqrt 2: steps (sqrt 2, -sqrt 2) and (-sqrt 2, -sqrt 2).
    const double len = std::sqrt(90.0 * 90.0 + 90.0 * 90.0);
    // The step is 2 units long and perpendicular to the edge: (90, 90) and (90, -90) have a dot
    // product of 0. Each coordinate changes by 2 * 90 / 127.28, about 1.41, so u ends near (51.41,
    // 48.59) and v near (48.59, 48.59).
    EXPECT_EQ(set.position(u), (KVector{50 + 2.0 * 90.0 / len, 50 + 2.0 * -90.0 / len}));
    EXPECT_EQ(set.position(v), (KVector{50 + 2.0 * -90.0 / len, 50 + 2.0 * -90.0 / len}));
    // Stepping along the normals was enough, so no random number may be used up.
    EXPECT_EQ(random.state(), JavaRandom(1).state());
}

TEST(ForceCollisionGuard, BendPointsThatCannotStepApartAreWiggled) {
    // Parallel edges give both bend points the same step; an edge between coinciding nodes has no
    // direction at all. Both end after one wiggle.
    for (bool parallel : {true, false}) {
        ForceBuilder b;
        const FNodeId a = b.node(0, 0);
        // In the second pass both nodes sit on (0, 0), so the edge has length 0 and dividing by it
        // would give values that are not finite. The checks below would catch those.
        const FNodeId c = parallel ? b.node(100, 40) : b.node(0, 0);
        b.bendpoint(b.edge(a, c));
        b.bendpoint(b.edge(a, c));
        for (FEdgeId edge : b.graph.edges) b.arena.distribute_bendpoints(edge);
        ParticleSet set = gathered(b);
        JavaRandom random(1);
        ASSERT_TRUE(avoid_same_position(set, random, 2, 3));
        EXPECT_NE(set.position(2), set.position(3));
        EXPECT_TRUE(std::isfinite(set.position(2).x) && std::isfinite(set.position(3).y));
        // One wiggle takes two draws for each of the two particles, so a state four draws on means
        // it happened exactly once.
        JavaRandom four(1);
        for (int i = 0; i < 4; ++i) four.next_double();
        EXPECT_EQ(random.state(), four.state());
    }
}

// At 2^60 neighbouring doubles are at least 128 apart, so adding an offset of at most 0.5 rounds
// back to the same value. No number of wiggles can part the nodes, and the guard has to report
// false.
TEST(ForceCollisionGuard, HugeCoordinatesGiveUpInsteadOfLoopingForEver) {
    ForceBuilder b;
    b.node(0x1p60, 0x1p60);
    b.node(0x1p60, 0x1p60);
    ParticleSet set = gathered(b);
    JavaRandom random(1);
    EXPECT_FALSE(avoid_same_position(set, random, 0, 1));
    EadesModel model;
    // When the guard gives up, the model returns no displacement instead of computing a direction
    // from a distance of 0.
    EXPECT_EQ(model.calc_displacement(set, random, 0, 1), (KVector{0, 0}));
}

// Nodes and bend points alike start on one spot, and the parallel edges between the nodes have no
// direction. The results must still be finite after repeated iterations with either model.
TEST(ForceModelLayout, CoincidingInteractiveNodesEndApartAndFinite) {
    for (auto strategy : {fopt::ForceModelStrategy::EADES, fopt::ForceModelStrategy::FRUCHTERMAN_REINGOLD}) {
        ForceBuilder b;
        b.set(opt::INTERACTIVE, true);
        const FNodeId a = b.node(7, 7);
        const FNodeId c = b.node(7, 7);
        const FEdgeId e1 = b.edge(a, c);
        const FEdgeId e2 = b.edge(a, c);
        b.arena.edge(e1).properties.set(fopt::REPULSIVE_POWER, 1);
        b.arena.edge(e2).properties.set(fopt::REPULSIVE_POWER, 1);
        b.set(fopt::ITERATIONS, 20);
        EadesModel eades;
        FruchtermanReingoldModel fr;
        // The cast gives both branches the common type ForceModel&. Two unrelated derived classes
        // could not be mixed in one conditional expression.
        ForceModel& model = strategy == fopt::ForceModelStrategy::EADES ? static_cast<ForceModel&>(eades) : fr;
        JavaRandom random(1);
        morvik::alg_force::model::layout(model, b.arena, b.graph, random);
        EXPECT_NE(b.arena.node(a).position, b.arena.node(c).position);
        for (FNodeId n : b.graph.nodes) {
            EXPECT_TRUE(std::isfinite(b.arena.node(n).position.x) && std::isfinite(b.arena.node(n).position.y));
        }
    }
}

// Runs a model pair by pair through its calc_displacement (the interface's own summation).
class PairByPair final : public ForceModel {
public:
    // Keeps a reference, so the wrapped model has to outlive the wrapper.
    explicit PairByPair(ForceModel& inner) : inner_(inner) {}
    void initialize(FArena& arena, FGraph& component) override { inner_.initialize(arena, component); }
    bool more_iterations(std::int32_t count) const override { return inner_.more_iterations(count); }
    // Passes single pairs on, while a summation over runs of pairs that the inner model may
    // override is not forwarded. That makes the wrapper the reference for the comparison below.
    KVector calc_displacement(ParticleSet& set, JavaRandom& random, std::size_t u, std::size_t v) override {
        return inner_.calc_displacement(set, random, u, v);
    }
    void iteration_done() override { inner_.iteration_done(); }

private:
    ForceModel& inner_;
};

// Twelve nodes, some on one spot, a ring of edges with labels, parallel edges with bend points.
ForceBuilder crowded() {
    ForceBuilder b;
    b.set(opt::INTERACTIVE, true);
    b.set(fopt::ITERATIONS, 25);
    // Nodes 0, 4 and 8 share the spot (3, 3), which forces random wiggles; the others are spread
    // by index, node 1 at (7, 3). Widths grow from 10 to 21, so no two boxes are alike.
    for (int i = 0; i < 12; ++i) b.node(i % 4 == 0 ? 3.0 : i * 7.0, i % 4 == 0 ? 3.0 : (i * 13) % 5, 10 + i, 8);
    for (int i = 0; i < 12; ++i) {
        const FEdgeId e = b.edge(b.graph.nodes[static_cast<std::size_t>(i)], b.graph.nodes[static_cast<std::size_t>((i + 1) % 12)]);
        if (i % 3 == 0) b.label(e, 6, 4);
        b.arena.edge(e).properties.set(fopt::PRIORITY, 1 + i % 2);
    }
    // Two edges between the same nodes with two bend points each, so that bend points of different
    // edges coincide as well.
    for (int k = 0; k < 2; ++k) {
        const FEdgeId e = b.edge(b.graph.nodes[1], b.graph.nodes[6]);
        b.arena.edge(e).properties.set(fopt::REPULSIVE_POWER, 2);
    }
    b.arena.node(b.graph.nodes[5]).properties.set(fopt::PRIORITY, 3);
    return b;
}

// Compares positions and generator state without a tolerance, so a faster summation has to visit
// pairs in an order that gives the same rounding and the same draws.
TEST(ForceModelLayout, RunsOfPairsSumLikeSinglePairs) {
    for (auto strategy : {fopt::ForceModelStrategy::EADES, fopt::ForceModelStrategy::FRUCHTERMAN_REINGOLD}) {
        std::vector<KVector> results[2];
        std::uint64_t states[2];
        for (int pairwise = 0; pairwise < 2; ++pairwise) {
            // Built anew for both passes, since layout changes the arena it is given.
            ForceBuilder b = crowded();
            EadesModel eades;
            FruchtermanReingoldModel fr;
            b.set(fopt::TEMPERATURE, 0.5);
            ForceModel& inner = strategy == fopt::ForceModelStrategy::EADES ? static_cast<ForceModel&>(eades) : fr;
            PairByPair by_pairs(inner);
            JavaRandom random(5);
            morvik::alg_force::model::layout(pairwise ? static_cast<ForceModel&>(by_pairs) : inner, b.arena, b.graph, random);
            for (const auto& n : b.arena.nodes) results[pairwise].push_back(n.position);
            for (const auto& l : b.arena.labels) results[pairwise].push_back(l.position);
            for (const auto& p : b.arena.bendpoints) results[pairwise].push_back(p.position);
            states[pairwise] = random.state();
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(states[0], states[1]);
        EXPECT_NE(states[0], JavaRandom(5).state());  // the coinciding nodes were wiggled
    }
}

// n nodes spread over a plane (two on one spot), a ring of edges with labels and priorities, a
// chord, parallel edges with repulsive bend points, a self-loop and a few node priorities; the
// boxes all alike or all different.
ForceBuilder spread(int n, bool alike) {
    ForceBuilder b;
    b.set(opt::INTERACTIVE, true);
    b.set(fopt::ITERATIONS, 12);
    for (int i = 0; i < n; ++i) {
        // Node 0 gets (0, 0) from the formula and node 1 is put there by hand. As 101 is prime,
        // the other x values do not repeat for fewer than 101 nodes, so this stays the one
        // coinciding pair of nodes.
        const double x = i == 1 ? 0.0 : (i * 37) % 101 * 3.0;
        const double y = i == 1 ? 0.0 : (i * 53) % 89 * 2.0;
        b.node(x, y, alike ? 20 : 8 + i % 7 * 5, alike ? 20 : 6 + i % 3 * 9);
        // Gives priorities 1, 0 and -1 in turn to nodes 2, 7, 12 and so on, so zero and negative
        // values are covered too.
        if (i % 5 == 2) b.arena.node(b.graph.nodes.back()).properties.set(fopt::PRIORITY, i % 3 - 1);
    }
    for (int i = 0; i < n; ++i) {
        const FEdgeId e = b.edge(b.graph.nodes[static_cast<std::size_t>(i)], b.graph.nodes[static_cast<std::size_t>((i + 1) % n)]);
        if (i % 4 == 0) b.label(e, 6 + i % 5, 4);
        if (i % 3 == 0) b.arena.edge(e).properties.set(fopt::PRIORITY, i % 6 == 0 ? 3 : 0);
    }
    // Needs at least five nodes, as node 4 is used next. With exactly five, n / 2 is 2 and n - 2
    // is 3, so the chord and the parallel edges become self-loops too.
    b.edge(b.graph.nodes[2], b.graph.nodes[static_cast<std::size_t>(n / 2)]);
    b.edge(b.graph.nodes[4], b.graph.nodes[4]);
    for (int k = 0; k < 2; ++k) {
        const FEdgeId e = b.edge(b.graph.nodes[3], b.graph.nodes[static_cast<std::size_t>(n - 2)]);
        b.arena.edge(e).properties.set(fopt::REPULSIVE_POWER, 1 + k);
    }
    return b;
}

TEST(ForceModelLayout, BlocksOfFourGiveTheParticleByParticleBits) {
    // The switch outlives this test, so its value is kept and put back at the end. The checks in
    // between are EXPECT ones, which do not leave the function early and skip the restoring call.
    const bool enabled = morvik::alg_force::model::block_sweep_enabled();
    struct Case {
        int nodes;
        bool alike;
    };
    for (auto strategy : {fopt::ForceModelStrategy::EADES, fopt::ForceModelStrategy::FRUCHTERMAN_REINGOLD}) {
        // Divided by four, the node counts leave remainders 1, 2, 3, 1 and 0, so blocks that do
        // not come out even are covered for nodes. Alike and differing boxes both occur.
        for (const Case c : {Case{5, true}, Case{22, true}, Case{23, false}, Case{41, true}, Case{40, false}}) {
            std::vector<KVector> results[2];
            std::uint64_t states[2];
            for (int blocks = 0; blocks < 2; ++blocks) {
                // Must come before layout, so that the first pass runs without blocks and the
                // second with them on an otherwise equal graph.
                morvik::alg_force::model::enable_block_sweep(blocks == 1);
                ForceBuilder b = spread(c.nodes, c.alike);
                EadesModel eades;
                FruchtermanReingoldModel fr;
                b.set(fopt::TEMPERATURE, 0.5);
                ForceModel& model = strategy == fopt::ForceModelStrategy::EADES ? static_cast<ForceModel&>(eades) : fr;
                JavaRandom random(9);
                morvik::alg_force::model::layout(model, b.arena, b.graph, random);
                for (const auto& n : b.arena.nodes) results[blocks].push_back(n.position);
                for (const auto& l : b.arena.labels) results[blocks].push_back(l.position);
                for (const auto& p : b.arena.bendpoints) results[blocks].push_back(p.position);
                states[blocks] = random.state();
            }
            EXPECT_EQ(results[0], results[1]) << c.nodes;
            EXPECT_EQ(states[0], states[1]) << c.nodes;
            EXPECT_NE(states[0], JavaRandom(9).state());  // the nodes on one spot were wiggled
        }
    }
    morvik::alg_force::model::enable_block_sweep(enabled);
}

}  // namespace
