// Block node placement against the crossing minimisation before it, on the same layered graphs of
// 1,000 to 64,000 nodes: 40 nodes per layer on average, heights of 10 to 50, each node sending one or
// two edges one to three layers on (longer edges are split into dummies first). Each row gives the
// nodes after splitting, the milliseconds of phase 3 (the default layer sweep, run once) and of the
// default placement (four candidates, best of three), the placement's share of phase 3, and the
// growth exponents of both against the node count (1 means linear).
//
// Where it stands (shared machine): 2,400 nodes place in 3 ms, 160,000 in about 1 s, 16 to 25 % of
// phase 3; the exponent is 1.3 to 1.5 against 1.1 to 1.45 for phase 3. The work is linear; the time
// per node grows with the graph because the edge choice of the straightening steps reads node, port
// and edge records of the store at random places (a third of the time in picking edges and mapping
// their ends to running numbers), which flat per-edge arrays would avoid.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p4nodes/p4nodes.hpp"
#include "alg_layered/pipeline.hpp"
#include "alg_layered/processors/processors.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "split_mix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvik::alg_layered;
using Side = morvik::core::options_gen::PortSide;

constexpr int NODES_PER_LAYER = 40;

graph::LPortId port(graph::LGraphArena& store, graph::LNodeId n, Side side) {
    const graph::LPortId p = store.create_port();
    store.port_set_node(p, n);
    store.port_set_side(p, side);
    return p;
}

// A layered graph with its long edges split and its ports sorted, as phase 3 finds it.
void build(graph::LGraphArena& store, graph::LGraphId g, int count) {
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
        store.node(n).size = {20.0, 10.0 + r.below(41)};
        store.node_set_layer(n, layers[static_cast<std::size_t>(l)]);
        nodes[static_cast<std::size_t>(l)].push_back(n);
    }
    for (int l = 0; l + 1 < layer_count; ++l) {
        for (const graph::LNodeId source : nodes[static_cast<std::size_t>(l)]) {
            for (std::uint32_t k = 0, edges = 1 + r.below(2); k < edges; ++k) {
                const int span = 1 + static_cast<int>(r.below(3));
                const auto& targets = nodes[static_cast<std::size_t>(l + span < layer_count ? l + span : layer_count - 1)];
                if (targets.empty()) continue;
                const graph::LEdgeId e = store.create_edge();
                store.edge_set_source(e, port(store, source, Side::EAST));
                store.edge_set_target(e, port(store, targets[r.below(static_cast<std::uint32_t>(targets.size()))], Side::WEST));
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
    return 0;
}
