// Phase 3 (the barycenter layer sweep) on random proper layered graphs: connected, edges between
// neighbouring layers only, longer edges split by dummy nodes as the long-edge splitter does, mean
// degree 2.5, from 1,000 to 64,000 nodes at thoroughness 7 and up to 16,000 at thoroughness 1 and
// 20. Prints milliseconds (best of two up to 16,000 nodes, one run above), tries, sweeps and the
// crossings of the best order, with the growth exponent of the time between neighbouring sizes.
//
// Where it stands (a shared machine at load 20 on 8 cores, so wall times vary by 2x between runs):
// at thoroughness 7 a graph of 64,000 nodes (2.2 million crossings left) takes 18 sweeps over 7 tries
// in about 4.6 s of processor time, 16,000 nodes about 0.5 s. The cost per sweep grows about
// linearly with the nodes plus edges (exponents between neighbouring sizes 1.2 to 1.5 once the
// figures settle; single points above 2 are load spikes): each sweep computes barycenters, sorts and
// distributes the ports of every layer once, and each try counts all crossings two to three times.
// The crossing count and the port distribution take about half the time, the barycenters about a
// sixth.
//
// With the argument "interactive" (and optionally the largest size) it runs phase 3 INTERACTIVE on
// the same graphs, whose nodes got input positions and whose long-edge dummies got input sections,
// beside dot's own report of its mincross on the same graph (every dummy a node of dot's), from the
// same run. Where it stands (same machine and load): 0.7 ms against dot's 50 ms at 1,000 nodes,
// 8 ms against 1.15 s at 4,000 and 53 ms against 8.7 s at 16,000, a ratio of 0.006 to 0.014, falling
// with size; the time grows with exponents 1.3 to 1.45 between neighbouring sizes (a sort per layer,
// the port distribution and the section walk of every dummy).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/interactive_crossing_minimizer.hpp"
#include "alg_layered/p3order/layer_sweep.hpp"
#include "core/javacompat/java_random.hpp"
#include "split_mix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using morvik::alg_layered::graph::LayerId;
using morvik::alg_layered::graph::LGraphArena;
using morvik::alg_layered::graph::LGraphId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::alg_layered::graph::NodeType;
using morvik::core::options_gen::PortSide;
namespace lo = morvik::alg_layered::options_gen;
namespace ls = morvik::alg_layered::p3order::layer_sweep;
namespace ip = morvik::alg_layered::internal_properties;

struct Instance {
    LGraphArena store;
    LGraphId graph;
    std::vector<LayerId> layers;

    LNodeId add(std::size_t layer, NodeType type) {
        const LNodeId n = store.create_node(graph);
        store.node(n).node_type = type;
        store.node_set_layer(n, layers[layer]);
        return n;
    }
    // The edge's source and target ports.
    std::pair<LPortId, LPortId> connect(LNodeId from, LNodeId to) {
        const LPortId out = store.create_port();
        store.port_set_node(out, from);
        store.port_set_side(out, PortSide::EAST);
        const LPortId in = store.create_port();
        store.port_set_node(in, to);
        store.port_set_side(in, PortSide::WEST);
        const auto e = store.create_edge();
        store.edge_set_source(e, out);
        store.edge_set_target(e, in);
        return {out, in};
    }
    // An edge from layer a to layer b > a, split into dummies in the layers between.
    // The dummies also carry what the interactive crossing minimizer reads: the edge they stand for
    // (with an input section of two bend points at the given heights) and the chain's end ports.
    void long_edge(LNodeId from, std::size_t a, LNodeId to, std::size_t b, double y1 = 0, double y2 = 0) {
        LNodeId previous = from;
        std::vector<LNodeId> dummies;
        std::optional<LPortId> source;
        for (std::size_t l = a + 1; l < b; ++l) {
            const LNodeId dummy = add(l, NodeType::LONG_EDGE);
            const auto [out, in] = connect(previous, dummy);
            if (!source) source = out;
            dummies.push_back(dummy);
            previous = dummy;
        }
        const LPortId target = connect(previous, to).second;
        if (dummies.empty()) return;
        const auto original = store.create_edge();
        store.edge(original).properties.set(
            ip::ORIGINAL_BENDPOINTS,
            morvik::graph::KVectorChain{{{a * 100.0 + 60.0, y1}, {b * 100.0 - 60.0, y2}}});
        for (const LNodeId dummy : dummies) {
            auto& properties = store.node(dummy).properties;
            properties.set(ip::ORIGIN, ip::Origin::ledge(original));
            properties.set(ip::LONG_EDGE_SOURCE, *source);
            properties.set(ip::LONG_EDGE_TARGET, target);
        }
    }
};

// About n nodes (real ones and dummies) in sqrt(n) / 2 layers. Each real node but those of the
// first layer hangs below a real node of an earlier layer, so the graph is connected; further edges
// follow until there are 1.25 edges per node. An edge spans one layer (70%), two (20%) or three.
Instance make(int n, std::uint64_t seed) {
    SplitMix rng{seed};
    // Input positions for the interactive crossing minimizer come from a generator of their own, so
    // the graphs stay those of the barycenter figures.
    SplitMix place{seed ^ 0x5DEECE66Dull};
    const auto height = [&] { return static_cast<double>(place.below(1u << 20)) / 64.0; };
    Instance g;
    g.graph = g.store.create_graph();
    const auto layer_count = static_cast<std::size_t>(std::max(4.0, std::sqrt(static_cast<double>(n)) / 2.0));
    for (std::size_t l = 0; l < layer_count; ++l) {
        g.layers.push_back(g.store.create_layer(g.graph));
        g.store.graph(g.graph).layers.push_back(g.layers.back());
    }
    const int real = static_cast<int>(n * 0.55);
    std::vector<std::vector<LNodeId>> by_layer(layer_count);
    std::vector<std::pair<LNodeId, std::size_t>> nodes;
    for (int i = 0; i < real; ++i) {
        const std::size_t l = i < static_cast<int>(layer_count) ? static_cast<std::size_t>(i)
                                                                : rng.below(static_cast<std::uint32_t>(layer_count));
        const LNodeId node = g.add(l, NodeType::NORMAL);
        g.store.node(node).size = {20.0, 10.0};
        g.store.node(node).position = {static_cast<double>(l) * 100.0, height()};
        by_layer[l].push_back(node);
        nodes.emplace_back(node, l);
    }
    const auto pick_before = [&](std::size_t l) {
        const std::uint32_t roll = rng.below(10);
        std::size_t span = roll < 7 ? 1 : roll < 9 ? 2 : 3;
        span = std::min(span, l);
        const std::vector<LNodeId>& candidates = by_layer[l - span];
        return std::pair{candidates[rng.below(static_cast<std::uint32_t>(candidates.size()))], l - span};
    };
    for (const auto& [node, l] : nodes) {
        if (l == 0) continue;
        const auto [from, a] = pick_before(l);
        g.long_edge(from, a, node, l, height(), height());
    }
    while (static_cast<double>(g.store.edges.size()) < 1.25 * static_cast<double>(g.store.nodes.size())) {
        const auto& [node, l] = nodes[rng.below(static_cast<std::uint32_t>(nodes.size()))];
        if (l == 0) continue;
        const auto [from, a] = pick_before(l);
        g.long_edge(from, a, node, l, height(), height());
    }
    // The port list sorter that runs before phase 3 leaves every node's ports sorted by side (here
    // EAST before WEST) with the sides cached.
    for (std::size_t i = 0; i < g.store.nodes.size(); ++i) {
        const auto node = morvik::graph::from_index<LNodeId>(i);
        std::vector<LPortId>& ports = g.store.node(node).ports;
        std::stable_partition(ports.begin(), ports.end(),
                              [&](LPortId p) { return g.store.port(p).side == PortSide::EAST; });
        g.store.node_cache_port_sides(node);
    }
    return g;
}

struct Row {
    double ms = 0;
    ls::SweepStatistics statistics;
};

Row run(int n, std::int32_t thoroughness) {
    Row best;
    const int repeats = n <= 16000 ? 2 : 1;
    for (int r = 0; r < repeats; ++r) {
        Instance g = make(n, static_cast<std::uint64_t>(n));
        g.store.graph(g.graph).properties.set(lo::THOROUGHNESS, thoroughness);
        morvik::core::javacompat::JavaRandom random(1);
        ls::SweepStatistics statistics;
        const auto start = Clock::now();
        const auto result = ls::process_with_type(g.store, g.graph, random,
                                                  morvik::alg_layered::p3order::CrossMinType::Barycenter, &statistics);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!result) {
            std::printf("failed: %s\n", result.error().c_str());
            return best;
        }
        if (r == 0 || ms < best.ms) best = Row{ms, statistics};
    }
    return best;
}

// Phase 3 INTERACTIVE on the graph of n nodes: best of two, milliseconds.
double run_interactive(int n) {
    double best = 0;
    for (int r = 0; r < 2; ++r) {
        Instance g = make(n, static_cast<std::uint64_t>(n));
        const auto start = Clock::now();
        const auto result = morvik::alg_layered::p3order::interactive_crossing_minimizer::process(g.store, g.graph);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!result) std::printf("failed: %s\n", result.error().c_str());
        if (r == 0 || ms < best) best = ms;
    }
    return best;
}

// dot's own report of its crossing minimization on the same graph (every node, dummies included,
// as a node of its own; every edge spans one layer): the sum of its "mincross ... secs." lines, in
// milliseconds, or a negative value when dot cannot be run. Positioning is cut short, splines off.
double dot_mincross_ms(int n) {
    const Instance g = make(n, static_cast<std::uint64_t>(n));
    const std::string path = "/tmp/morvik_layer_sweep_bench_" + std::to_string(n) + ".dot";
    {
        std::ofstream out(path);
        out << "digraph g {\n";
        for (const auto& edge : g.store.edges) {
            if (!edge.source || !edge.target) continue;
            out << "n" << g.store.port(*edge.source).node->value << " -> n" << g.store.port(*edge.target).node->value
                << ";\n";
        }
        out << "}\n";
    }
    const std::string command = "dot -v -Tplain -Gnslimit=1 -Gsplines=false -o /dev/null " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = 0;
    bool seen = false;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        if (text.rfind("mincross", 0) != 0) continue;
        const std::size_t comma = text.find("crossings, ");
        if (comma == std::string::npos) continue;
        seconds += std::atof(text.c_str() + comma + 11);
        seen = true;
    }
    const int status = pclose(pipe);
    std::remove(path.c_str());
    return seen && status == 0 ? seconds * 1000.0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "interactive") {
        // Interactive crossing minimization beside dot's mincross on the same graphs.
        const int largest = argc > 2 ? std::atoi(argv[2]) : 16000;
        std::printf("interactive crossing minimization against dot's mincross, same graphs\n%8s %12s %8s %12s %8s\n",
                    "nodes", "interactive", "growth", "dot mincross", "ratio");
        double previous = 0;
        for (int n = 1000; n <= largest; n *= 2) {
            const double ms = run_interactive(n);
            const double dot = dot_mincross_ms(n);
            std::printf("%8d %10.2fms", n, ms);
            if (previous > 0) {
                std::printf(" %8.2f", std::log2(ms / previous));
            } else {
                std::printf(" %8s", "");
            }
            if (dot >= 0) {
                std::printf(" %10.0fms %8.4f\n", dot, dot > 0 ? ms / dot : 0.0);
            } else {
                std::printf(" %12s\n", "no dot");
            }
            previous = ms;
        }
        return 0;
    }
    if (argc > 1) {
        // One run of one size at thoroughness 7, for profiling.
        const Row row = run(std::atoi(argv[1]), 7);
        std::printf("%.1f ms, %lld tries, %lld sweeps, %lld crossings\n", row.ms,
                    static_cast<long long>(row.statistics.tries), static_cast<long long>(row.statistics.sweeps),
                    static_cast<long long>(row.statistics.crossings));
        return 0;
    }
    std::printf("layer sweep (barycenter), random proper layered graphs, mean degree 2.5\n");
    for (const std::int32_t thoroughness : {7, 1, 20}) {
        const int largest = thoroughness == 7 ? 64000 : 16000;
        std::printf("\nthoroughness %d\n%8s %10s %7s %7s %12s %8s\n", thoroughness, "nodes", "ms", "tries", "sweeps",
                    "crossings", "growth");
        double previous = 0;
        for (int n = 1000; n <= largest; n *= 2) {
            const Row row = run(n, thoroughness);
            std::printf("%8d %10.1f %7lld %7lld %12lld", n, row.ms, static_cast<long long>(row.statistics.tries),
                        static_cast<long long>(row.statistics.sweeps), static_cast<long long>(row.statistics.crossings));
            if (previous > 0) std::printf(" %8.2f", std::log2(row.ms / previous));
            std::printf("\n");
            previous = row.ms;
        }
    }
    return 0;
}
