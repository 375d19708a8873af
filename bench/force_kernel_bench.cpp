// The force models' pair loop (Fruchterman-Reingold and Eades): one iteration's displacements of every particle, by blocks of four
// particles (vector path) and particle by particle, in nanoseconds per ordered particle pair.
//
// Graphs: n nodes (20 x 20 boxes, or boxes of mixed sizes, which give each direction of a pair its
// own divisions) at seeded random positions in an n x n square, a random spanning tree plus random
// chords up to 1.5 edges per node. Each figure is the best of several rounds of one iteration; the
// two paths' displacements are compared bit for bit.
//
// Run: cmake --build build --target force_kernel_bench && build/bench/force_kernel_bench [n...]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "alg_force/model/block_sweep.hpp"
#include "core/javacompat/java_random.hpp"
#include "split_mix.hpp"

using namespace morvik::alg_force;
using namespace morvik::alg_force::model;
using morvik::core::javacompat::JavaRandom;
using morvik::graph::KVector;

namespace {

struct Setup {
    FArena arena;
    FGraph graph;
};

void build(Setup& s, std::uint32_t n, bool alike) {
    SplitMix rng{n * 7919ull + (alike ? 1 : 2)};
    for (std::uint32_t i = 0; i < n; ++i) {
        const FNodeId id = s.arena.create_node("");
        FNode& node = s.arena.node(id);
        node.id = static_cast<std::int32_t>(i);
        node.size = alike ? KVector{20, 20} : KVector{10.0 + rng.below(40), 10.0 + rng.below(40)};
        node.position = {static_cast<double>(rng.below(n * 64)) / 64.0, static_cast<double>(rng.below(n * 64)) / 64.0};
        s.graph.nodes.push_back(id);
    }
    auto edge = [&](std::uint32_t a, std::uint32_t b) {
        s.graph.edges.push_back(s.arena.create_edge(s.graph.nodes[a], s.graph.nodes[b]));
    };
    for (std::uint32_t i = 1; i < n; ++i) edge(rng.below(i), i);
    while (s.graph.edges.size() < n * 3 / 2) {
        const std::uint32_t a = rng.below(n);
        const std::uint32_t b = rng.below(n);
        if (a != b) edge(a, b);
    }
    s.graph.calc_adjacency(s.arena);
}

template <class F>
double best_seconds(int rounds, F&& f) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <class Model>
void run(const char* name, std::uint32_t n, bool alike) {
    Setup s;
    build(s, n, alike);
    Model model;
    model.initialize(s.arena, s.graph);
    ParticleSet set;
    set.gather(s.arena, s.graph);
    const std::size_t count = set.count();
    std::vector<KVector> blocks(count);
    std::vector<KVector> single(count);
    BlockSweep sweep;
    sweep.prepare(set, s.graph);
    const int rounds = n <= 1000 ? 7 : 3;
    const double pairs = static_cast<double>(count) * static_cast<double>(count - 1);

    bool vector_ran = true;
    const double vector_seconds = best_seconds(rounds, [&] { vector_ran = vector_ran && sweep.run(model, set, blocks); });
    JavaRandom random(1);
    const double scalar_seconds = best_seconds(rounds, [&] {
        for (std::size_t v = 0; v < count; ++v) {
            set.load_forcee(s.graph, v);
            single[v] = model.displacement_of(set, random, v);
            set.clear_forcee(s.graph, v);
        }
    });
    const bool same = std::memcmp(blocks.data(), single.data(), count * sizeof(KVector)) == 0;
    std::printf("%6s %6u %7s %10.3f %10.3f %9.2f %s\n", name, n, alike ? "alike" : "mixed", vector_seconds / pairs * 1e9,
                scalar_seconds / pairs * 1e9, scalar_seconds / vector_seconds,
                !vector_ran ? "vector path not taken" : same ? "same bits" : "BITS DIFFER");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint32_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty()) sizes = {1000, 3000};
    std::printf("vector path %s\n", block_sweep_enabled() ? "available" : "not available (scalar only)");
    std::printf("%6s %6s %7s %10s %10s %9s\n", "model", "nodes", "boxes", "vector", "scalar", "speed-up");
    std::printf("%6s %6s %7s %10s %10s\n", "", "", "", "ns/pair", "ns/pair");
    for (std::uint32_t n : sizes) {
        for (bool alike : {true, false}) run<FruchtermanReingoldModel>("fr", n, alike);
        for (bool alike : {true, false}) run<EadesModel>("eades", n, alike);
    }
    return 0;
}
