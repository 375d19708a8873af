// Crossing counting, greedy port distribution and the greedy switch: time against size, with the
// growth exponent between neighbouring sizes.
//
// Counting: one gap between two layers, count_all_crossings over the two-layer order. Plain gaps have
// one edge per port pair (n nodes a side, one port each, the right side a random permutation of the
// left); hyperedge gaps give every left port four edges to random right ports. A greedy port
// distribution pass and a greedy switch pass are timed on inputs already in their best order, so that
// one call is exactly one pass over all neighbouring pairs.
//
// Where it stands (a shared, loaded machine): a plain gap of 10^6 edges counts in about 1.3 s, a
// hyperedge gap in about 2 s; counts pass 2^31 - 1 from 10^5 edges on and stay exact in 64 bits.
// Between 10^4 and 10^5 edges time grows by n^1.4 to n^1.7, as the working set leaves the caches
// (every edge end is a random visit of a port record and of the Fenwick tree); from 10^5 to 10^6 it
// grows by n^1.1 to n^1.3, close to n log n. One greedy port distribution pass and one greedy switch
// pass grow linearly with their pairs (slopes 0.9 to 1.2): 10^4 ports in about 2 ms, a free layer of
// 10^4 nodes between two fixed layers in about 15 ms. No peer runs these steps alone.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/p3order/all_crossings_counter.hpp"
#include "alg_layered/p3order/greedy_port_distributor.hpp"
#include "alg_layered/p3order/greedy_switch_heuristic.hpp"
#include "split_mix.hpp"

using namespace morvik::alg_layered;
using graph::LGraphArena;
using graph::LNodeId;
using graph::LPortId;
using morvik::core::options_gen::PortSide;
using p3order::NodeOrder;

namespace {

struct Layers {
    LGraphArena store;
    NodeOrder order;
};

Layers two_layers(std::uint32_t left_count, std::uint32_t right_count) {
    Layers g;
    const graph::LGraphId top = g.store.create_graph();
    for (const std::uint32_t count : {left_count, right_count}) {
        const graph::LayerId l = g.store.create_layer(top);
        g.store.graph(top).layers.push_back(l);
        auto& nodes = g.order.emplace_back();
        for (std::uint32_t i = 0; i < count; ++i) {
            nodes.push_back(g.store.create_node(top));
            g.store.node_set_layer(nodes.back(), l);
        }
    }
    return g;
}

LPortId add_port(LGraphArena& store, LNodeId n, PortSide side) {
    const LPortId p = store.create_port();
    store.port_set_node(p, n);
    store.port_set_side(p, side);
    return p;
}

void add_edge(LGraphArena& store, LPortId s, LPortId t) {
    const graph::LEdgeId e = store.create_edge();
    store.edge_set_source(e, s);
    store.edge_set_target(e, t);
}

void shuffle(std::vector<std::uint32_t>& v, SplitMix& rng) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng.below(static_cast<std::uint32_t>(i))]);
}

// The walk of the sweep state; the port-side ranges cached first, as the port list sorter leaves them.
void number(Layers& g, std::vector<p3order::Initializable*> parts) {
    for (const auto& layer : g.order) {
        for (const LNodeId n : layer) g.store.node_cache_port_sides(n);
    }
    p3order::init_all(g.store, g.order, parts);
}

// A gap of n edges; with hyperedges n / 4 left ports of four edges each.
Layers gap(std::uint32_t edges, bool hyperedges, std::uint64_t seed) {
    SplitMix rng{seed};
    const std::uint32_t left = hyperedges ? std::max<std::uint32_t>(1, edges / 4) : edges;
    Layers g = two_layers(left, edges);
    std::vector<LPortId> in;
    for (const LNodeId n : g.order[1]) in.push_back(add_port(g.store, n, PortSide::WEST));
    std::vector<std::uint32_t> perm(edges);
    for (std::uint32_t i = 0; i < edges; ++i) perm[i] = i;
    shuffle(perm, rng);
    std::uint32_t next = 0;
    for (const LNodeId n : g.order[0]) {
        const LPortId out = add_port(g.store, n, PortSide::EAST);
        for (std::uint32_t k = 0; k < (hyperedges ? 4u : 1u) && next < edges; ++k) add_edge(g.store, out, in[perm[next++]]);
    }
    return g;
}

double best_ms(int repeats, const std::function<void()>& setup, const std::function<void()>& run) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void table(const char* title, const char* unit, const std::vector<std::uint32_t>& sizes,
           const std::function<double(std::uint32_t, std::int64_t&)>& measure) {
    std::printf("%s\n%10s %12s %8s %16s\n", title, unit, "ms", "slope", "result");
    double previous_n = 0;
    double previous_ms = 0;
    for (const std::uint32_t n : sizes) {
        std::int64_t result = 0;
        const double ms = measure(n, result);
        if (previous_n > 0 && previous_ms > 0) {
            std::printf("%10u %12.3f %8.2f %16lld\n", n, ms, std::log(ms / previous_ms) / std::log(n / previous_n),
                        static_cast<long long>(result));
        } else {
            std::printf("%10u %12.3f %8s %16lld\n", n, ms, "-", static_cast<long long>(result));
        }
        previous_n = n;
        previous_ms = ms;
    }
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::uint32_t> edge_sizes{1000, 10000, 100000, 1000000};
    for (const bool hyperedges : {false, true}) {
        table(hyperedges ? "count_all_crossings, hyperedge gap (4 edges per left port)" : "count_all_crossings, plain gap",
              "edges", edge_sizes, [&](std::uint32_t n, std::int64_t& result) {
                  Layers g = gap(n, hyperedges, 7);
                  p3order::AllCrossingsCounter counter(2);
                  number(g, {&counter});
                  return best_ms(3, [] {}, [&] { result = counter.count_all_crossings(g.store, g.order); });
              });
    }

    // One greedy port distribution pass: one free node with n WEST ports reaching n fixed nodes in the
    // order that leaves nothing to exchange.
    table("greedy port distribution, one pass", "ports", {100, 1000, 10000}, [](std::uint32_t n, std::int64_t& result) {
        Layers g = two_layers(n, 1);
        std::vector<LPortId> west(n);
        // WEST ports run bottom to top in the port list: port k from the top is added n - 1 - k-th.
        for (std::uint32_t k = 0; k < n; ++k) west[n - 1 - k] = add_port(g.store, g.order[1][0], PortSide::WEST);
        for (std::uint32_t k = 0; k < n; ++k) add_edge(g.store, add_port(g.store, g.order[0][k], PortSide::EAST), west[k]);
        p3order::GreedyPortDistributor d;
        number(g, {&d});
        return best_ms(3, [] {}, [&] { result = d.distribute_ports_while_sweeping(g.store, g.order, 1, true); });
    });

    // One greedy switch pass: a free layer of n nodes matched to n fixed nodes without crossings,
    // two-sided, in the middle of three layers.
    table("greedy switch, one pass (two-sided)", "nodes", {100, 1000, 10000}, [](std::uint32_t n, std::int64_t& result) {
        Layers g = two_layers(n, n);
        const graph::LGraphId top = *g.store.node(g.order[0][0]).graph;
        const graph::LayerId third = g.store.create_layer(top);
        auto& last = g.order.emplace_back();
        for (std::uint32_t i = 0; i < n; ++i) {
            last.push_back(g.store.create_node(top));
            g.store.node_set_layer(last.back(), third);
        }
        for (std::uint32_t k = 0; k < n; ++k) {
            const LPortId east = add_port(g.store, g.order[1][k], PortSide::EAST);
            const LPortId west = add_port(g.store, g.order[1][k], PortSide::WEST);
            add_edge(g.store, add_port(g.store, g.order[0][k], PortSide::EAST), west);
            add_edge(g.store, east, add_port(g.store, g.order[2][k], PortSide::WEST));
        }
        p3order::GreedySwitchHeuristic h(p3order::CrossMinType::TwoSidedGreedySwitch);
        number(g, {&h});
        return best_ms(3, [] {}, [&] { result = *h.minimize_crossings(g.store, g.order, 1, true); });
    });
    return 0;
}
