// Block node placement against the crossing minimisation before it, on the same layered graphs of
// 1,000 to 64,000 nodes: 40 nodes per layer on average, heights of 10 to 50, each node sending one or
// two edges one to three layers on (longer edges are split into dummies first). Each row gives the
// nodes after splitting, the milliseconds of phase 3 (the default layer sweep, run once) and of the
// default placement (four candidates, best of three), the placement's share of phase 3, and the
// growth exponents of both against the node count (1 means linear).
//
// The second table runs phase 4 with each of the five strategies, each on a fresh copy of the same
// graph after phase 3 (the same seed builds the same graph and the sweep orders it the same way; the
// arena cannot be copied): milliseconds (best of three copies below 20,000 nodes while a run takes
// under a second, else one copy), the ratio to the block placer and the growth exponent. A strategy
// is left out of the larger sizes once its growth says the next would take over a minute. The
// third table gives the network simplex placer's auxiliary graph and its tree edge exchanges, and
// beside it, where `dot` is on the PATH, dot's coordinate pass on the same graph: the graph is
// written as DOT (layers as rank=same groups, minlen = layer distance, the same node heights and
// spacing, left to right) and `dot -v -Tplain` prints the time of each network simplex run; the
// last is the coordinate pass.
//
// Where it stands (shared machine): 2,400 nodes place in 3 ms, 160,000 in about 1 s, 16 to 25 % of
// phase 3; the exponent is 1.3 to 1.5 against 1.1 to 1.45 for phase 3. The work is linear; the time
// per node grows with the graph because the edge choice of the straightening steps reads node, port
// and edge records of the store at random places (a third of the time in picking edges and mapping
// their ends to running numbers), which flat per-edge arrays would avoid.
//
// The five strategies (same machine, one run under load from other builds; ms, ratio to the block
// placer, growth exponent):
//     nodes   BK          SIMPLE            INTERACTIVE       LINEAR_SEGMENTS       NETWORK_SIMPLEX
//     2,400     8.9         0.59 (0.07x)      0.12 (0.01x)        92 (10x)            1,020 (115x)
//     9,927     128         7.0  (0.05x) 1.8  0.88 (0.01x) 1.4  4,262 (33x)  2.7    20,921 (163x) 2.1
//    39,928     736         44   (0.06x) 1.3  6.2  (0.01x) 1.4  left out              left out
//   159,581   2,310         107  (0.05x) 0.6  34   (0.01x) 1.2  left out              left out
// SIMPLE and INTERACTIVE stay far below the block placer's time (goal: at most 1x). LINEAR_SEGMENTS
// misses its goal of 3x: it grows with exponent 2.7. A profile (a 3,000-node DAG) puts the largest
// share of its time in the merging of regions while balancing, which walks all layers again (each
// node's segment and region) after every pass that merged anything; how the number of passes grows
// with the graph is not counted yet.
// The network simplex placer solves an auxiliary graph of 2.2 nodes and 3.4 edges per layered node
// (5,255 / 8,085 with 6,969 exchanges at 2,400 nodes; 21,744 / 33,461 with 32,324 at 9,927) and
// grows with exponent 2.1; dot's coordinate pass (its last network simplex run) takes 1.5 s and
// 37.8 s on the same graphs (2,000 and 8,548 iterations), so the placer runs at 0.69x and 0.55x of
// dot (goal: at most 2x). Larger graphs are left out: the placer would take minutes, and dot did
// not finish within its 300 s limit on them.

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/pipeline.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "alg_layered/processors/port_list_sorter.hpp"
#include "alg_layered/processors/port_side_processor.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "split_mix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvik::alg_layered;
using Side = morvik::core::options_gen::PortSide;

constexpr int NODES_PER_LAYER = 40;

// The graph as it was built, before splitting, for writing it out for dot.
struct Recorded {
    std::vector<int> layer;
    std::vector<int> height;
    struct Edge {
        int source, target;
    };
    std::vector<Edge> edges;
};

graph::LPortId port(graph::LGraphArena& store, graph::LNodeId n, Side side) {
    const graph::LPortId p = store.create_port();
    store.port_set_node(p, n);
    store.port_set_side(p, side);
    return p;
}

// A layered graph with its long edges split and its ports sorted, as phase 3 finds it.
void build(graph::LGraphArena& store, graph::LGraphId g, int count, Recorded* recorded = nullptr) {
    SplitMix r{static_cast<std::uint64_t>(count)};
    const int layer_count = count / NODES_PER_LAYER;
    std::vector<graph::LayerId> layers;
    std::vector<std::vector<graph::LNodeId>> nodes(static_cast<std::size_t>(layer_count));
    for (int l = 0; l < layer_count; ++l) {
        layers.push_back(store.create_layer(g));
        store.graph(g).layers.push_back(layers.back());
    }
    for (int i = 0; i < count; ++i) {
        const int l = static_cast<int>(r.below(static_cast<std::uint32_t>(layer_count)));
        const graph::LNodeId n = store.create_node(g);
        const std::uint32_t height = 10 + r.below(41);
        store.node(n).size = {20.0, static_cast<double>(height)};
        store.node_set_layer(n, layers[static_cast<std::size_t>(l)]);
        nodes[static_cast<std::size_t>(l)].push_back(n);
        if (recorded) {
            recorded->layer.push_back(l);
            recorded->height.push_back(static_cast<int>(height));
        }
    }
    for (int l = 0; l + 1 < layer_count; ++l) {
        for (const graph::LNodeId source : nodes[static_cast<std::size_t>(l)]) {
            for (std::uint32_t k = 0, edges = 1 + r.below(2); k < edges; ++k) {
                const int span = 1 + static_cast<int>(r.below(3));
                const auto& targets = nodes[static_cast<std::size_t>(l + span < layer_count ? l + span : layer_count - 1)];
                if (targets.empty()) continue;
                const graph::LEdgeId e = store.create_edge();
                const graph::LNodeId target = targets[r.below(static_cast<std::uint32_t>(targets.size()))];
                store.edge_set_source(e, port(store, source, Side::EAST));
                store.edge_set_target(e, port(store, target, Side::WEST));
                if (recorded) {
                    recorded->edges.push_back({static_cast<int>(morvik::graph::to_index(source)),
                                               static_cast<int>(morvik::graph::to_index(target))});
                }
            }
        }
    }
    store.graph(g).properties.set(options_gen::NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES, true);
    (void)processors::long_edge_splitter::process(store, g);
    (void)processors::port_side_processor::process(store, g);
    (void)processors::port_list_sorter::process(store, g);
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using Strategy = options_gen::NodePlacementStrategy;
constexpr std::array<Strategy, 5> STRATEGIES = {Strategy::BRANDES_KOEPF, Strategy::SIMPLE, Strategy::INTERACTIVE,
                                                Strategy::LINEAR_SEGMENTS, Strategy::NETWORK_SIMPLEX};
constexpr std::array<const char*, 5> STRATEGY_NAMES = {"BK", "SIMPLE", "INTERACT", "LIN_SEG", "NET_SIMPL"};

struct Placement {
    double ms = 0.0;
    std::size_t nodes = 0;
    p4nodes::network_simplex_placer::Statistics statistics;
};

// Builds the graph of the given size, orders it by the layer sweep and times one placement.
std::optional<Placement> place_copy(int count, Strategy strategy, Recorded* recorded) {
    graph::LGraphArena store;
    const graph::LGraphId g = store.create_graph();
    build(store, g, count, recorded);
    morvik::core::javacompat::JavaRandom random(1);
    const auto swept = ruv_layered::run_step(
        store, g, PipelineStep::crossing_minimization(options_gen::CrossingMinimizationStrategy::LAYER_SWEEP), random);
    if (!swept) {
        std::printf("phase 3 failed: %s\n", swept.error().c_str());
        return std::nullopt;
    }
    Placement result;
    result.nodes = store.nodes.size();
    const auto start = Clock::now();
    const auto placed = strategy == Strategy::NETWORK_SIMPLEX
                            ? p4nodes::network_simplex_placer::process_measured(store, g, result.statistics)
                            : ruv_layered::run_step(store, g, PipelineStep::node_placement(strategy), random);
    result.ms = ms_since(start);
    if (!placed) {
        std::printf("placement failed: %s\n", placed.error().c_str());
        return std::nullopt;
    }
    return result;
}

// dot's coordinate pass on the recorded graph: the seconds of its last network simplex run and its
// iterations, or nothing when dot fails.
struct DotPass {
    double seconds = 0.0;
    long iterations = 0;
    long nodes = 0;
};

std::optional<DotPass> dot_pass(const Recorded& recorded) {
    const std::string dot_file = "/tmp/node_placement_bench.dot";
    const std::string log_file = "/tmp/node_placement_bench.log";
    {
        std::ofstream out(dot_file);
        // Points become inches; nodesep is the within-layer spacing of 20 between normal nodes.
        out << "digraph G {\nrankdir=LR; nodesep=" << 20.0 / 72.0 << "; ranksep=0.5; splines=none; mclimit=0.2;\n";
        out << "node [shape=box, fixedsize=true, label=\"\", width=" << 20.0 / 72.0 << "];\n";
        std::vector<std::vector<int>> by_layer;
        for (std::size_t v = 0; v < recorded.layer.size(); ++v) {
            const auto l = static_cast<std::size_t>(recorded.layer[v]);
            if (by_layer.size() <= l) by_layer.resize(l + 1);
            by_layer[l].push_back(static_cast<int>(v));
            out << "n" << v << " [height=" << recorded.height[v] / 72.0 << "];\n";
        }
        for (const auto& layer : by_layer) {
            out << "{rank=same;";
            for (const int v : layer) out << " n" << v << ";";
            out << "}\n";
        }
        for (const Recorded::Edge& e : recorded.edges) {
            const int span = recorded.layer[static_cast<std::size_t>(e.target)] -
                             recorded.layer[static_cast<std::size_t>(e.source)];
            out << "n" << e.source << " -> n" << e.target << " [minlen=" << span << "];\n";
        }
        out << "}\n";
    }
    const std::string command = "timeout 300 dot -v -Tplain -o /dev/null " + dot_file + " 2> " + log_file;
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream log(log_file);
    std::optional<DotPass> last;
    for (std::string line; std::getline(log, line);) {
        DotPass pass;
        long edges = 0;
        if (std::sscanf(line.c_str(), "network simplex: %ld nodes %ld edges %ld iter %lf sec", &pass.nodes, &edges,
                        &pass.iterations, &pass.seconds) == 4) {
            last = pass;
        }
    }
    return last;
}

}  // namespace

int main() {
    std::printf("%8s %10s %10s %10s %7s %8s %8s\n", "nodes", "phase 3", "placement", "share", "", "exp p3", "exp p4");
    double previous_nodes = 0.0, previous_sweep = 0.0, previous_place = 0.0;
    for (int count : {1000, 4000, 16000, 64000}) {
        graph::LGraphArena store;
        const graph::LGraphId g = store.create_graph();
        build(store, g, count);
        morvik::core::javacompat::JavaRandom random(1);
        auto start = Clock::now();
        const auto swept = ruv_layered::run_step(
            store, g, PipelineStep::crossing_minimization(options_gen::CrossingMinimizationStrategy::LAYER_SWEEP),
            random);
        const double sweep = ms_since(start);
        if (!swept) {
            std::printf("phase 3 failed: %s\n", swept.error().c_str());
            return 1;
        }
        double place = 0.0;
        for (int k = 0; k < 3; ++k) {
            start = Clock::now();
            const auto placed = p4nodes::bk::process(store, g);
            const double ms = ms_since(start);
            if (!placed) {
                std::printf("placement failed: %s\n", placed.error().c_str());
                return 1;
            }
            place = k == 0 || ms < place ? ms : place;
        }
        const double nodes = static_cast<double>(store.nodes.size());
        const auto exponent = [&](double now, double before) {
            return previous_nodes > 0.0 ? std::log(now / before) / std::log(nodes / previous_nodes) : 0.0;
        };
        std::printf("%8.0f %10.1f %10.1f %9.1f%% %7s %8.2f %8.2f\n", nodes, sweep, place, 100.0 * place / sweep, "",
                    exponent(sweep, previous_sweep), exponent(place, previous_place));
        previous_nodes = nodes;
        previous_sweep = sweep;
        previous_place = place;
    }

    const bool have_dot = std::system("command -v dot > /dev/null 2>&1") == 0;
    std::printf("\nphase 4 by strategy on fresh copies after phase 3: ms, ratio to BK, growth exponent\n");
    std::printf("%8s", "nodes");
    for (const char* name : STRATEGY_NAMES) std::printf(" %10s %6s %5s", name, "x BK", "exp");
    std::printf("\n");
    struct NsRow {
        double nodes, ms;
        p4nodes::network_simplex_placer::Statistics statistics;
        std::optional<DotPass> dot;
    };
    std::vector<NsRow> ns_rows;
    std::array<double, 5> previous_ms{};
    std::array<double, 5> exponents{1.5, 1.5, 1.5, 1.5, 1.5};
    previous_nodes = 0.0;
    for (int count : {1000, 4000, 16000, 64000}) {
        std::array<std::optional<Placement>, 5> best;
        Recorded recorded;
        for (std::size_t k = 0; k < STRATEGIES.size(); ++k) {
            // Left out where the last size and the growth so far predict more than a minute.
            if (previous_ms[k] == 0.0 && previous_nodes > 0.0) continue;
            if (previous_ms[k] > 0.0 && previous_ms[k] * std::pow(4.0, std::max(1.0, exponents[k])) > 60000.0) {
                previous_ms[k] = 0.0;
                continue;
            }
            const int copies = count < 20000 && previous_ms[k] < 1000.0 ? 3 : 1;
            for (int copy = 0; copy < copies; ++copy) {
                const auto placed = place_copy(count, STRATEGIES[k], k == 0 && copy == 0 ? &recorded : nullptr);
                if (!placed) return 1;
                if (!best[k] || placed->ms < best[k]->ms) best[k] = placed;
            }
        }
        if (!best[0]) return 1;
        const double nodes = static_cast<double>(best[0]->nodes);
        std::printf("%8.0f", nodes);
        for (std::size_t k = 0; k < STRATEGIES.size(); ++k) {
            if (!best[k]) {
                std::printf(" %10s %6s %5s", "-", "", "");
                continue;
            }
            const double ms = best[k]->ms;
            const double exponent =
                previous_nodes > 0.0 && previous_ms[k] > 0.0 ? std::log(ms / previous_ms[k]) / std::log(nodes / previous_nodes) : 0.0;
            std::printf(" %10.2f %6.2f %5.2f", ms, ms / best[0]->ms, exponent);
            if (previous_ms[k] > 0.0) exponents[k] = exponent;
            previous_ms[k] = ms;
        }
        std::printf("\n");
        std::fflush(stdout);
        if (best[4]) {
            ns_rows.push_back({nodes, best[4]->ms, best[4]->statistics, have_dot ? dot_pass(recorded) : std::nullopt});
        } else if (have_dot) {
            ns_rows.push_back({nodes, 0.0, {}, dot_pass(recorded)});
        }
        previous_nodes = nodes;
    }

    std::printf("\nnetwork simplex placement: auxiliary graph, exchanges; dot's coordinate pass on the same graphs%s\n",
                have_dot ? "" : " (dot is not on the PATH)");
    std::printf("%8s %10s %10s %10s %10s %10s %10s %10s %8s\n", "nodes", "aux nodes", "aux edges", "exchanges", "ms",
                "dot nodes", "dot iter", "dot ms", "x dot");
    for (const NsRow& row : ns_rows) {
        if (row.ms > 0.0) {
            std::printf("%8.0f %10zu %10zu %10lld %10.1f", row.nodes, row.statistics.nodes, row.statistics.edges,
                        static_cast<long long>(row.statistics.exchanges), row.ms);
        } else {
            std::printf("%8.0f %10s %10s %10s %10s", row.nodes, "-", "-", "-", "-");
        }
        if (row.dot) {
            const double dot_ms = 1000.0 * row.dot->seconds;
            std::printf(" %10ld %10ld %10.0f", row.dot->nodes, row.dot->iterations, dot_ms);
            if (row.ms > 0.0 && dot_ms > 0.0) std::printf(" %8.2f", row.ms / dot_ms);
        }
        std::printf("\n");
    }
    return 0;
}
