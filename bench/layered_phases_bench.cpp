// Phases 1 and 2 of the layered pipeline (greedy cycle breaking, network simplex layering) on random
// DAGs and on strongly cyclic digraphs (a Hamiltonian cycle plus random edges), m = 4n, n = 1,000 to
// 32,000. Every node has one input and one output port. Milliseconds, best of three, and the growth
// from the previous size (2.0 is linear for a doubling).
//
// Where it stands: the greedy breaker finds the candidates of each forced choice (about n / 2 of
// them on the cyclic graphs, one draw each) through an ordered index over the node positions instead
// of walking all nodes, so a choice costs O(log n) and phase 1 is O(m log n): on the cyclic graphs it
// takes about as long as on the DAGs, where nothing is chosen (32,000 nodes: about 0.2 s both, on a
// shared machine). Both phases grow 2.5 to 3.5 times per doubling on either kind of graph; that is
// the random edges' scattered memory accesses leaving the caches (the layering's solver, not
// changed here, grows alike), not an algorithmic step.
//
// The second part runs every other cycle breaker on the cyclic digraphs and every other layerer on
// the DAGs (nodes 20 apart from left to right, model orders in node order), m = 2n and 4n, n = 1,000
// to 16,000, and prints the growth exponent (1.0 is linear). Most grow like (n + m) log n or
// below; three grow faster by their nature: the strongly-connected-component breakers repeat a
// linear search once per pass, and a pass may break only a few nested cycles; Coffman-Graham's
// transitive reduction searches from every node, O(n (n + m)); stretch width repeats its whole
// layering at every restart (the bound grows by one each time), and its selections by rank order
// cost a logarithm each. A run that takes over 20 s ends its row.
//
// Measured (shared machine): the depth-first, interactive, model-order and node-order breakers take
// 10 to 40 ms at 16,000 nodes, exponents 1.0 to 1.5. The SCC breakers need about one pass per node on
// these graphs, each pass a full search: 15 s at 8,000 nodes (m = 2n), exponents 2 to 3.
// GREEDY_MODEL_ORDER walks the whole candidate list at each forced choice (about n / 2 choices with
// about n candidates): exponent about 2, 0.35 s at 16,000 nodes.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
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

struct Instance {
    LGraphArena store;
    LGraphId graph;
};

Instance make(int n, bool cyclic, int edge_factor = 4) {
    SplitMix random{static_cast<std::uint64_t>(n) * 2 + (cyclic ? 1 : 0)};
    Instance g;
    g.graph = g.store.create_graph();
    std::vector<LPortId> in(static_cast<std::size_t>(n));
    std::vector<LPortId> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const LNodeId node = g.store.create_node(g.graph);
        g.store.graph(g.graph).layerless_nodes.push_back(node);
        g.store.node(node).position.x = 20.0 * i;
        g.store.node(node).size = {10, 10};
        g.store.node(node).properties.set(morvik::alg_layered::internal_properties::MODEL_ORDER, i);
        in[static_cast<std::size_t>(i)] = g.store.create_port();
        g.store.port_set_node(in[static_cast<std::size_t>(i)], node);
        g.store.port_set_side(in[static_cast<std::size_t>(i)], PortSide::WEST);
        out[static_cast<std::size_t>(i)] = g.store.create_port();
        g.store.port_set_node(out[static_cast<std::size_t>(i)], node);
        g.store.port_set_side(out[static_cast<std::size_t>(i)], PortSide::EAST);
    }
    auto edge = [&](int from, int to) {
        const auto e = g.store.create_edge();
        g.store.edge_set_source(e, out[static_cast<std::size_t>(from)]);
        g.store.edge_set_target(e, in[static_cast<std::size_t>(to)]);
    };
    int edges = 0;
    if (cyclic) {
        for (int i = 0; i < n; ++i, ++edges) edge(i, (i + 1) % n);
    } else {
        for (int i = 0; i + 1 < n; ++i, ++edges) edge(i, i + 1);  // connected
    }
    while (edges < edge_factor * n) {
        int a = static_cast<int>(random.below(static_cast<std::uint32_t>(n)));
        int b = static_cast<int>(random.below(static_cast<std::uint32_t>(n)));
        if (a == b) continue;
        if (!cyclic && a > b) std::swap(a, b);
        edge(a, b);
        ++edges;
    }
    return g;
}

// The number of draws that took a generator of seed 1 to the given state (the forced choices of the
// greedy breaker, plus rejected draws), or -1 beyond the limit.
long draws_to(std::uint64_t state, long limit) {
    morvik::core::javacompat::JavaRandom r(1);
    for (long k = 0; k <= limit; ++k) {
        if (r.state() == state) return k;
        r.next(31);
    }
    return -1;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// One strategy on instances of growing size: the time of the phase alone, best of two.
template <class Run>
bool strategy_row(const std::string& name, bool cyclic, int edge_factor, Run run) {
    std::printf("%-22s m=%dn", name.c_str(), edge_factor);
    double previous = 0;
    for (int n = 1000; n <= 16000; n *= 2) {
        double best = 1e300;
        for (int rep = 0; rep < 2; ++rep) {
            Instance g = make(n, cyclic, edge_factor);
            const auto t0 = Clock::now();
            if (!run(g)) return false;
            best = std::min(best, ms(t0, Clock::now()));
        }
        if (previous > 0) {
            std::printf("  %6d: %9.1f ms (^%.2f)", n, best, std::log2(best / previous));
        } else {
            std::printf("  %6d: %9.1f ms", n, best);
        }
        previous = best;
        if (best > 20000) break;
    }
    std::printf("\n");
    return true;
}

int every_strategy() {
    using C = lo::CycleBreakingStrategy;
    using L = lo::LayeringStrategy;
    std::printf("\ncycle breakers on strongly cyclic digraphs, phase 1 alone\n");
    for (C strategy : {C::DEPTH_FIRST, C::INTERACTIVE, C::MODEL_ORDER, C::GREEDY_MODEL_ORDER, C::SCC_CONNECTIVITY,
                       C::SCC_NODE_TYPE, C::DFS_NODE_ORDER, C::BFS_NODE_ORDER}) {
        for (int factor : {2, 4}) {
            const bool ok = strategy_row(std::string(morvik::graph::enum_name(strategy)), true, factor, [&](Instance& g) {
                morvik::core::javacompat::JavaRandom random(1);
                return bool(morvik::alg_layered::p1cycles::process(strategy, g.store, g.graph, random));
            });
            if (!ok) return 1;
        }
    }
    std::printf("\nlayerers on random DAGs, phase 2 alone\n");
    for (L strategy : {L::LONGEST_PATH, L::LONGEST_PATH_SOURCE, L::COFFMAN_GRAHAM, L::INTERACTIVE, L::STRETCH_WIDTH,
                       L::MIN_WIDTH, L::BF_MODEL_ORDER, L::DF_MODEL_ORDER}) {
        for (int factor : {2, 4}) {
            const bool ok = strategy_row(std::string(morvik::graph::enum_name(strategy)), false, factor, [&](Instance& g) {
                morvik::core::javacompat::JavaRandom random(1);
                return bool(morvik::alg_layered::p2layers::process(strategy, g.store, g.graph, random));
            });
            if (!ok) return 1;
        }
    }
    return 0;
}

}  // namespace

int main() {
    for (bool cyclic : {false, true}) {
        std::printf("%s, m = 4n\n", cyclic ? "strongly cyclic digraphs" : "random DAGs");
        std::printf("%8s %8s %12s %8s %12s %8s %8s\n", "n", "draws", "phase 1 ms", "growth", "phase 2 ms", "growth",
                    "layers");
        double previous[2] = {0, 0};
        for (int n = 1000; n <= 32000; n *= 2) {
            double best[2] = {1e300, 1e300};
            std::size_t layers = 0;
            long draws = 0;
            for (int rep = 0; rep < 3; ++rep) {
                Instance g = make(n, cyclic);
                morvik::core::javacompat::JavaRandom random(1);
                const auto t0 = Clock::now();
                if (!morvik::alg_layered::p1cycles::process(lo::CycleBreakingStrategy::GREEDY, g.store, g.graph, random)) {
                    return 1;
                }
                const auto t1 = Clock::now();
                draws = draws_to(random.state(), 10L * n);
                if (!morvik::alg_layered::p2layers::process(lo::LayeringStrategy::NETWORK_SIMPLEX, g.store, g.graph,
                                                            random)) {
                    return 1;
                }
                const auto t2 = Clock::now();
                best[0] = std::min(best[0], ms(t0, t1));
                best[1] = std::min(best[1], ms(t1, t2));
                layers = g.store.graph(g.graph).layers.size();
            }
            std::printf("%8d %8ld %12.2f %8s %12.2f %8s %8zu\n", n, draws, best[0],
                        previous[0] > 0 ? std::to_string(best[0] / previous[0]).substr(0, 4).c_str() : "-", best[1],
                        previous[1] > 0 ? std::to_string(best[1] / previous[1]).substr(0, 4).c_str() : "-", layers);
            previous[0] = best[0];
            previous[1] = best[1];
        }
    }
    return every_strategy();
}
