// Network simplex on random layered graphs: time against size.
//
// Each graph has about sqrt(n) layers; every node below the first layer gets one edge from the layer
// above and up to two more from any higher layer, so longest-path layering leaves long edges to
// shorten. Graphs are joined into one component with make_connected, as the node placer does. Two
// settings are timed: the layering's (iteration limit 28 * floor(sqrt(n)), balancing on) and a run to
// the optimum (no iteration limit that is ever reached, no balancing).

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "alg_common/networksimplex/network_simplex.hpp"
#include "split_mix.hpp"

using namespace morvik::alg_common::networksimplex;

namespace {

NGraph layered_graph(std::uint32_t n, std::uint64_t seed) {
    SplitMix rng{seed};
    NGraph g;
    std::uint32_t layer_count = std::max<std::uint32_t>(2, static_cast<std::uint32_t>(std::sqrt(double(n))));
    std::vector<std::vector<NNodeId>> layers(layer_count);
    std::vector<NNodeId> order;
    for (std::uint32_t i = 0; i < n; ++i) {
        NNodeId id = g.add_node();
        layers[i < layer_count ? i : rng.below(layer_count)].push_back(id);
    }
    for (std::uint32_t l = 1; l < layer_count; ++l) {
        for (NNodeId v : layers[l]) {
            const auto& above = layers[l - 1];
            g.add_edge(above[rng.below(static_cast<std::uint32_t>(above.size()))], v, 1, 1.0);
            for (std::uint32_t extra = rng.below(3); extra > 0; --extra) {
                const auto& from = layers[rng.below(l)];
                g.add_edge(from[rng.below(static_cast<std::uint32_t>(from.size()))], v, 1, 1.0 + rng.below(2));
            }
        }
    }
    // The callers' node order is not a topological one.
    for (std::size_t i = g.nodes.size(); i > 1; --i) std::swap(g.nodes[i - 1], g.nodes[rng.below(static_cast<std::uint32_t>(i))]);
    g.make_connected();
    return g;
}

double run_ms(std::uint32_t n, bool layering_setting) {
    double best = 1e300;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        NGraph g = layered_graph(n, seed);
        std::int32_t limit = layering_setting ? 28 * static_cast<std::int32_t>(std::sqrt(double(g.nodes.size())))
                                              : 2147483647;
        auto start = std::chrono::steady_clock::now();
        NetworkSimplex{g, limit, layering_setting, std::nullopt}.execute();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
    }
    return best;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::uint32_t sizes[] = {1000, 2000, 5000, 10000, 20000, 50000};
    std::printf("%8s %8s %14s %8s %14s %8s\n", "nodes", "edges", "layering ms", "slope", "optimum ms", "slope");
    double previous_n = 0;
    double previous_layering = 0;
    double previous_optimum = 0;
    for (std::uint32_t n : sizes) {
        std::size_t edges = layered_graph(n, 1).edge_arena.size();
        double layering = run_ms(n, true);
        double optimum = run_ms(n, false);
        // Slope: the exponent k in time ~ n^k between this size and the previous one.
        if (previous_n > 0) {
            double dn = std::log(n / previous_n);
            std::printf("%8u %8zu %14.2f %8.2f %14.2f %8.2f\n", n, edges, layering,
                        std::log(layering / previous_layering) / dn, optimum, std::log(optimum / previous_optimum) / dn);
        } else {
            std::printf("%8u %8zu %14.2f %8s %14.2f %8s\n", n, edges, layering, "-", optimum, "-");
        }
        previous_n = n;
        previous_layering = layering;
        previous_optimum = optimum;
    }
    return 0;
}
