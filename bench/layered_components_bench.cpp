// Splitting a layered graph into components and combining them again, for 1,000 to 100,000
// components of three nodes each (a path), without external ports (row placer) and with external
// ports on mixed sides (group placer; corner components open a group each). Between split and
// combine every component gets a size as a layout would. Milliseconds, best of three, and the
// growth factor per tenfold component count (10 means linear).
//
// Where it stands: the work is linear (each node and edge end is looked at a constant number of
// times, each component shifted a constant number of times), and from 50,000 components on the time
// about doubles with the count. Between 1,000 and 100,000 components the figures grow 15 to 40 times
// per tenfold count as the working set leaves the caches; on a shared machine 100,000 components
// (300,000 nodes) take about 0.15 s with the row placer and 0.35 s with the group placer, most of it
// shifting nodes and edges scattered over the store.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alg_layered/components/components_processor.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace morvik::alg_layered;
using core_side = morvik::core::options_gen::PortSide;

graph::LPortId port(graph::LGraphArena& store, graph::LNodeId n) {
    const graph::LPortId p = store.create_port();
    store.port_set_node(p, n);
    return p;
}

// `count` paths a - b - c; with external ports every path starts at an external-port dummy.
graph::LGraphId build(graph::LGraphArena& store, int count, bool external) {
    static constexpr core_side SIDES[] = {core_side::NORTH, core_side::EAST, core_side::SOUTH, core_side::WEST};
    const graph::LGraphId g = store.create_graph();
    if (external) {
        store.graph(g).properties.set(internal_properties::GRAPH_PROPERTIES,
                                      {options_gen::GraphProperties::EXTERNAL_PORTS});
    }
    for (int i = 0; i < count; ++i) {
        graph::LNodeId previous{};
        for (int k = 0; k < 3; ++k) {
            const graph::LNodeId n = store.create_node(g);
            store.graph(g).layerless_nodes.push_back(n);
            if (external && k == 0) {
                store.node(n).node_type = graph::NodeType::EXTERNAL_PORT;
                store.node(n).properties.set(internal_properties::EXT_PORT_SIDE, SIDES[i % 4]);
            }
            if (k > 0) {
                const graph::LEdgeId e = store.create_edge();
                store.edge_set_source(e, port(store, previous));
                store.edge_set_target(e, port(store, n));
            }
            previous = n;
        }
    }
    return g;
}

double run(int count, bool external) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        graph::LGraphArena store;
        const graph::LGraphId g = build(store, count, external);
        const Clock::time_point start = Clock::now();
        auto parts = components::ComponentsProcessor::split(store, g);
        for (const graph::LGraphId part : *parts) store.graph(part).size = {60, 20};
        auto combined = components::ComponentsProcessor::combine(store, *parts, g);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!combined) std::printf("combine failed: %s\n", combined.error().c_str());
        best = std::min(best, ms);
    }
    return best;
}

}  // namespace

// With a component count as argument only that count is run, once per placer.
int main(int argc, char** argv) {
    if (argc > 1) {
        const int count = std::atoi(argv[1]);
        for (const bool external : {false, true}) std::printf("%d %s: %.2f ms\n", count, external ? "groups" : "rows", run(count, external));
        return 0;
    }
    for (const bool external : {false, true}) {
        std::printf("%s\n", external ? "group placer (external ports)" : "row placer");
        double previous = 0.0;
        for (const int count : {1000, 10000, 100000}) {
            const double ms = run(count, external);
            if (previous > 0.0) {
                std::printf("  %7d components  %9.2f ms  growth x%.1f\n", count, ms, ms / previous);
            } else {
                std::printf("  %7d components  %9.2f ms\n", count, ms);
            }
            previous = ms;
        }
    }
    return 0;
}
