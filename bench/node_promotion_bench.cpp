// Node promotion on random DAGs (m = 2n, edges from lower to higher node numbers, model orders in
// node order) layered by LONGEST_PATH, n = 1,000 to 64,000: the promotion step alone, best of two,
// under NO_BOUNDARY, NIKOLOV, DUMMYNODE_PERCENTAGE (p = 100) and both model-order strategies. For
// each size: milliseconds, passes (sweeps for the model-order strategies) and how the run ended,
// promotions (own shifts) accepted, the dummies removed (negative: added), and the growth
// exponent from the previous size (1.0 is linear). A run that takes over 30 s ends its row.
//
// Where it stands: a pass walks the candidates once and a try costs what it touches (the promoted
// node, the predecessors it drags along, their incoming edges); a refused try is undone from its
// journal. No peer runs this step. Measured on a shared, loaded machine (times vary by 2x between
// runs): NO_BOUNDARY, NIKOLOV and DUMMYNODE_PERCENTAGE make 8 to 14 passes at every size and remove
// about one dummy per node; 64,000 nodes take 8.7 to 10 s, growth 1.1 to 1.5 per doubling above
// 8,000 nodes (1.7 on average from 1,000). A pass costs far more than O(n + m) itself: on a
// longest-path layering nodes sit against their successors, so most tries drag long chains of
// predecessors along; that is the "plus what its promotions touch" of the goal. The model-order
// sweeps each cost O(n + m) (layer lists as links, model orders per layer as counted sets), but the
// number of sweeps grows with n: left to right 150 sweeps at 1,000 nodes and 7,250 at 64,000 (55 s,
// growth 1.5 to 2.2), right to left 45 to 983 sweeps (3.1 s at 64,000); every run settled by itself,
// none drifted or reached the backstop. Both model-order strategies add dummies (they move nodes by
// input order, not by edge length).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "alg_layered/processors/node_promotion.hpp"
#include "core/javacompat/java_random.hpp"
#include "split_mix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using morvik::alg_layered::graph::LGraphArena;
using morvik::alg_layered::graph::LGraphId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::core::options_gen::PortSide;
namespace lo = morvik::alg_layered::options_gen;
namespace np = morvik::alg_layered::processors::node_promotion;

struct Instance {
    LGraphArena store;
    LGraphId graph;
    std::size_t layers = 0;
};

Instance make(int n) {
    SplitMix random{static_cast<std::uint64_t>(n)};
    Instance g;
    g.graph = g.store.create_graph();
    std::vector<LPortId> in, out;
    for (int i = 0; i < n; ++i) {
        const LNodeId node = g.store.create_node(g.graph);
        g.store.graph(g.graph).layerless_nodes.push_back(node);
        g.store.node(node).size = {10, 10 + 10.0 * random.below(3)};
        g.store.node(node).properties.set(morvik::alg_layered::internal_properties::MODEL_ORDER, i);
        in.push_back(g.store.create_port());
        g.store.port_set_node(in.back(), node);
        g.store.port_set_side(in.back(), PortSide::WEST);
        out.push_back(g.store.create_port());
        g.store.port_set_node(out.back(), node);
        g.store.port_set_side(out.back(), PortSide::EAST);
    }
    for (int edges = 0; edges < 2 * n;) {
        int a = static_cast<int>(random.below(static_cast<std::uint32_t>(n)));
        int b = static_cast<int>(random.below(static_cast<std::uint32_t>(n)));
        if (a == b) continue;
        if (a > b) std::swap(a, b);
        const auto e = g.store.create_edge();
        g.store.edge_set_source(e, out[static_cast<std::size_t>(a)]);
        g.store.edge_set_target(e, in[static_cast<std::size_t>(b)]);
        ++edges;
    }
    morvik::core::javacompat::JavaRandom r(1);
    if (!morvik::alg_layered::p2layers::process(lo::LayeringStrategy::LONGEST_PATH, g.store, g.graph, r)) {
        std::fprintf(stderr, "layering failed\n");
    }
    g.layers = g.store.graph(g.graph).layers.size();
    return g;
}

// The dummy nodes the layering needs: per edge, the layers strictly between its ends.
long long dummies(const Instance& g) {
    std::vector<long long> index(g.store.nodes.size(), 0);
    const auto& layers = g.store.graph(g.graph).layers;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        for (LNodeId n : g.store.layer(layers[k]).nodes) index[n.value] = static_cast<long long>(k);
    }
    long long total = 0;
    for (std::size_t e = 0; e < g.store.edges.size(); ++e) {
        const morvik::alg_layered::graph::LEdgeId id{static_cast<std::uint32_t>(e)};
        total += std::abs(index[g.store.edge_target_node(id).value] - index[g.store.edge_source_node(id).value]) - 1;
    }
    return total;
}

const char* end_text(const np::RunStats& s, lo::NodePromotionStrategy strategy) {
    const bool model_order = strategy == lo::NodePromotionStrategy::MODEL_ORDER_LEFT_TO_RIGHT ||
                             strategy == lo::NodePromotionStrategy::MODEL_ORDER_RIGHT_TO_LEFT;
    if (!model_order) return "";
    switch (s.end) {
        case np::SweepEnd::SETTLED: return " settled";
        case np::SweepEnd::DRIFT: return " drift";
        case np::SweepEnd::BACKSTOP: return " backstop";
    }
    return "";
}

}  // namespace

int main() {
    using S = lo::NodePromotionStrategy;
    std::printf("random DAGs, m = 2n, LONGEST_PATH layering; the promotion step alone, best of two\n");
    for (int n = 1000; n <= 64000; n *= 2) {
        const Instance g = make(n);
        std::printf("  n = %6d: %zu layers\n", n, g.layers);
    }
    for (S strategy : {S::NO_BOUNDARY, S::NIKOLOV, S::DUMMYNODE_PERCENTAGE, S::MODEL_ORDER_LEFT_TO_RIGHT,
                       S::MODEL_ORDER_RIGHT_TO_LEFT}) {
        std::printf("\n%s%s\n", std::string(morvik::graph::enum_name(strategy)).c_str(),
                    strategy == S::DUMMYNODE_PERCENTAGE ? " (p = 100)" : "");
        std::printf("%8s %11s %7s %18s %11s %16s\n", "n", "ms", "growth", "passes", "accepted", "dummies removed");
        double previous = 0;
        for (int n = 1000; n <= 64000; n *= 2) {
            double best = 1e300;
            np::RunStats stats;
            long long removed = 0;
            for (int rep = 0; rep < 2; ++rep) {
                Instance g = make(n);
                g.store.graph(g.graph).properties.set(lo::LAYERING_NODE_PROMOTION_STRATEGY, strategy);
                g.store.graph(g.graph).properties.set(lo::LAYERING_NODE_PROMOTION_MAX_ITERATIONS, 100);
                const long long before = dummies(g);
                const auto t0 = Clock::now();
                stats = np::run(g.store, g.graph);
                best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                removed = before - dummies(g);
                if (best > 30000) break;
            }
            const std::string growth = previous > 0 ? std::to_string(std::log2(best / previous)).substr(0, 4) : "-";
            const std::string passes = std::to_string(stats.passes) + end_text(stats, strategy);
            std::printf("%8d %11.1f %7s %18s %11lld %16lld\n", n, best, growth.c_str(), passes.c_str(),
                        static_cast<long long>(stats.accepted), removed);
            previous = best;
            if (best > 30000) break;
        }
    }
    return 0;
}
