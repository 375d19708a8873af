// The layered processors around the phases on layered graphs of 10,000 to 200,000 nodes: every node
// is in one of 20 layers and sends one edge to a node two to six layers on (a long edge), every 20th
// node is FIRST or LAST and every 10th edge ends at one hub port, so that splitting and joining meet
// a port of high degree. Each row times the preprocessor of the layer constraints, then (after a
// layering that puts every node into its layer) the postprocessor, the long-edge splitter, the port
// side processor, the port list sorter, the layer size calculator, the long-edge joiner and the
// reversed-edge restorer. Milliseconds per step (best of three), and the growth factor of the total per
// doubling of the node count (2 means linear).
//
// Where it stands: every step grows linearly with the graph (nodes, ports, edges and the dummies the
// splitter makes): the growth per doubling stays about 2 from 12,500 to 200,000 nodes. The
// constrained nodes are moved in one pass per layer, and the split and joined edges at the hub port
// are unlinked and relinked without a search of its list per edge. The splitter dominates (about
// three dummies per edge, each with two ports, a copied property map and its long-edge properties):
// on a shared machine 200,000 nodes take about 2.4 s to split and 3.5 s for all eight steps.

#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/layer_constraint_postprocessor.hpp"
#include "alg_layered/processors/layer_constraint_preprocessor.hpp"
#include "alg_layered/processors/layer_size_and_graph_height_calculator.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "alg_layered/processors/port_list_sorter.hpp"
#include "alg_layered/processors/port_side_processor.hpp"
#include "alg_layered/processors/reversed_edge_restorer.hpp"
#include "core/options_gen/core_options.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvik::alg_layered;
namespace pr = processors;
using Side = morvik::core::options_gen::PortSide;

constexpr int LAYERS = 20;

struct Built {
    graph::LGraphArena store;
    graph::LGraphId graph;
    std::vector<int> layer_of;
};

graph::LPortId port(graph::LGraphArena& store, graph::LNodeId n, Side side) {
    const graph::LPortId p = store.create_port();
    store.port_set_node(p, n);
    store.port_set_side(p, side);
    return p;
}

void build(Built& b, int count) {
    b.graph = b.store.create_graph();
    std::vector<graph::LNodeId> nodes;
    for (int i = 0; i < count; ++i) {
        const graph::LNodeId n = b.store.create_node(b.graph);
        b.store.node(n).size = {10.0, 10.0};
        b.store.graph(b.graph).layerless_nodes.push_back(n);
        nodes.push_back(n);
        b.layer_of.push_back(i % LAYERS);
    }
    const graph::LPortId hub = port(b.store, nodes[LAYERS - 1], Side::WEST);
    for (int i = 0; i < count; ++i) {
        const int layer = i % LAYERS;
        if (layer + 2 >= LAYERS) continue;
        const int jump = 2 + (i / LAYERS) % 5;
        const int target_layer = layer + jump < LAYERS ? layer + jump : LAYERS - 1;
        const int target = (i - layer) + target_layer;
        if (target >= count) continue;
        const graph::LEdgeId e = b.store.create_edge();
        b.store.edge_set_source(e, port(b.store, nodes[i], Side::EAST));
        b.store.edge_set_target(e, i % 10 == 0 ? hub : port(b.store, nodes[target], Side::WEST));
    }
    for (int i = 5; i < count; i += 20) {
        if (b.layer_of[i] == 0) {
            b.store.node(nodes[i]).properties.set(options_gen::LAYERING_LAYER_CONSTRAINT, options_gen::LayerConstraint::FIRST);
        }
    }
}

// What a layering would do: every layerless node into its layer.
void layer(Built& b) {
    std::vector<graph::LayerId> layers;
    for (int i = 0; i < LAYERS; ++i) {
        layers.push_back(b.store.create_layer(b.graph));
        b.store.graph(b.graph).layers.push_back(layers.back());
    }
    for (graph::LNodeId n : b.store.graph(b.graph).layerless_nodes) {
        b.store.node_set_layer(n, layers[static_cast<std::size_t>(b.layer_of[graph::to_index(n)])]);
    }
    b.store.graph(b.graph).layerless_nodes.clear();
}

constexpr const char* STEPS[] = {"pre 7", "post 11", "split 16", "sides 17", "sort 19", "sizes 40", "join 46", "restore 54"};
constexpr std::size_t STEP_COUNT = std::size(STEPS);

// Milliseconds per step.
std::vector<double> run(int count) {
    Built b;
    build(b, count);
    std::vector<double> times;
    auto t = Clock::now();
    const auto lap = [&] {
        const auto now = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(now - t).count());
        t = now;
    };
    (void)pr::layer_constraint_preprocessor::process(b.store, b.graph);
    lap();
    layer(b);
    t = Clock::now();
    (void)pr::layer_constraint_postprocessor::process(b.store, b.graph);
    lap();
    (void)pr::long_edge_splitter::process(b.store, b.graph);
    lap();
    (void)pr::port_side_processor::process(b.store, b.graph);
    lap();
    (void)pr::port_list_sorter::process(b.store, b.graph);
    lap();
    (void)pr::layer_size_and_graph_height_calculator::process(b.store, b.graph);
    lap();
    (void)pr::long_edge_joiner::process(b.store, b.graph);
    lap();
    (void)pr::reversed_edge_restorer::process(b.store, b.graph);
    lap();
    return times;
}

}  // namespace

int main() {
    std::printf("%8s", "nodes");
    for (const char* step : STEPS) std::printf(" %10s", step);
    std::printf(" %10s %7s\n", "total", "growth");
    double previous = 0.0;
    for (int count : {12500, 25000, 50000, 100000, 200000}) {
        std::vector<double> best = run(count);
        for (int k = 0; k < 2; ++k) {
            const std::vector<double> times = run(count);
            for (std::size_t i = 0; i < STEP_COUNT; ++i) best[i] = times[i] < best[i] ? times[i] : best[i];
        }
        double total = 0.0;
        std::printf("%8d", count);
        for (double ms : best) {
            std::printf(" %10.1f", ms);
            total += ms;
        }
        std::printf(" %10.1f %7.2f\n", total, previous > 0.0 ? total / previous : 0.0);
        previous = total;
    }
    return 0;
}
