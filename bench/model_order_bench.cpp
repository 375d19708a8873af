// The model-order comparators as the model-order sort uses them: the insertion sort of one layer of
// 100 to 3,200 nodes with the node comparator (real nodes shuffled, real nodes in reversed model
// order, and a shuffled mix where every third node is a long-edge dummy fed from the previous layer),
// and TimSort of the 10 to 1,000 ports of one node with the port comparator (EAST ports fed from a
// shuffled previous layer, and ports with outgoing edges of shuffled model orders). Prints
// milliseconds (best of three), comparisons and the growth exponent of the time between
// neighbouring sizes. No peer is run: nothing else sorts by these comparators.
//
// Where it stands (a shared machine at load 30 on 8 cores): a shuffled layer of 800 real nodes sorts
// in about 0.3 s, 3,200 in about 23 s; a reversed one of 3,200 in about 60 s; the mix with dummies,
// whose feeders decide most pairs before the model orders, 3,200 in 0.5 s. TimSort of 1,000 ports
// takes about 80 ms. The insertion sort makes n^2 / 4 comparisons on a shuffled layer and n^2 / 2 on
// a reversed one, and a moving node learns its place relative to one neighbour per comparison, so
// nearly every comparison records a decision. A decision ties every node placed after the bigger
// one to every node placed before the smaller one; with the relation sets as bitsets over a local
// index it costs one bit per node on the long side plus n / 64 words per node on the short side,
// about n per decision, so the sorts grow with n^3 (measured exponents 2.7 to 3.2 from 400 nodes
// on; the port sorts 2.8 to 4.3 between 100 and 1,000 ports). The answers are those of hash sets.
// Each layer is also sorted as the model-order sort runs it: when the model-order rule alone decides
// every pair (real nodes only, the same group listing for all), the same comparisons are answered
// from values read once per node; then 3,200 shuffled nodes sort in about 1.4 ms (535 ms through the
// comparator in the same run), reversed in 2.7 ms (651 ms), growth exponent 2 (the procedure's own).
// Layers with dummies take the comparator either way. Port lists likewise go through the port sort:
// ports that only lead out to distinct targets with distinct values sort in about 0.1 ms for 1,000
// (7 ms through the comparator); two equal values (the shuffled model orders here repeat by chance
// at 300 and 3,200 ports) or fed ports take the comparator, 170 ms for 3,200 ports.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p3order/model_order_node_comparator.hpp"
#include "alg_layered/p3order/model_order_port_comparator.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "split_mix.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using morvik::alg_layered::graph::LayerId;
using morvik::alg_layered::graph::LEdgeId;
using morvik::alg_layered::graph::LGraphArena;
using morvik::alg_layered::graph::LGraphId;
using morvik::alg_layered::graph::LNodeId;
using morvik::alg_layered::graph::LPortId;
using morvik::alg_layered::graph::NodeType;
using morvik::core::options_gen::PortSide;
namespace ip = morvik::alg_layered::internal_properties;
namespace lo = morvik::alg_layered::options_gen;
namespace p3 = morvik::alg_layered::p3order;

struct Layers {
    LGraphArena store;
    LGraphId graph = store.create_graph();
    std::vector<LayerId> layers;

    Layers() {
        for (int i = 0; i < 3; ++i) {
            layers.push_back(store.create_layer(graph));
            store.graph(graph).layers.push_back(layers.back());
            store.layer(layers.back()).id = i;
        }
    }
    LNodeId add(int layer, NodeType type = NodeType::NORMAL) {
        const LNodeId n = store.create_node(graph);
        store.node(n).node_type = type;
        store.node_set_layer(n, layers[static_cast<std::size_t>(layer)]);
        return n;
    }
    LPortId port(LNodeId n, PortSide side) {
        const LPortId p = store.create_port();
        store.port_set_node(p, n);
        store.port_set_side(p, side);
        return p;
    }
    LEdgeId connect(LPortId from, LPortId to) {
        const LEdgeId e = store.create_edge();
        store.edge_set_source(e, from);
        store.edge_set_target(e, to);
        return e;
    }
};

template <class T>
void shuffle(std::vector<T>& list, SplitMix& rng) {
    for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[rng.below(static_cast<std::uint32_t>(i))]);
}

enum class Kind { SHUFFLED, REVERSED, DUMMIES };

struct Row {
    double ms = 0;
    std::int64_t comparisons = 0;
};

// through_layer_sort: the layer sort as the model-order sort runs it (values read once per node when
// the model-order rule alone decides the layer); otherwise every comparison goes to the comparator.
Row sort_layer(int n, Kind kind, bool through_layer_sort) {
    Row best;
    for (int repeat = 0; repeat < 3; ++repeat) {
        SplitMix rng{static_cast<std::uint64_t>(n) * 31 + static_cast<std::uint64_t>(kind)};
        Layers g;
        std::vector<LNodeId> previous;
        for (int i = 0; i < n / 2 + 1; ++i) previous.push_back(g.add(0));
        std::vector<LNodeId> layer;
        for (int i = 0; i < n; ++i) {
            const bool dummy = kind == Kind::DUMMIES && i % 3 == 2;
            const LNodeId node = g.add(1, dummy ? NodeType::LONG_EDGE : NodeType::NORMAL);
            if (!dummy) g.store.node(node).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(i));
            if (kind == Kind::DUMMIES) {
                const LNodeId from = previous[rng.below(static_cast<std::uint32_t>(previous.size()))];
                const LEdgeId e = g.connect(g.port(from, PortSide::EAST), g.port(node, PortSide::WEST));
                g.store.edge(e).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(i));
                g.connect(g.port(node, PortSide::EAST), g.port(g.add(2), PortSide::WEST));
            }
            layer.push_back(node);
        }
        if (kind == Kind::REVERSED) {
            std::reverse(layer.begin(), layer.end());
        } else {
            shuffle(layer, rng);
        }
        p3::ModelOrderNodeComparator comparator{.store = g.store,
                                                .graph = g.graph,
                                                .previous_layer = p3::PreviousLayer(previous),
                                                .before_ports = true,
                                                .long_edge_strategy = lo::LongEdgeOrderingStrategy::DUMMY_NODE_OVER,
                                                .strategy = lo::OrderingStrategy::NODES_AND_EDGES};
        std::int64_t comparisons = 0;
        const auto start = Clock::now();
        if (through_layer_sort) {
            comparator.sort_layer(layer);
        } else {
            p3::insertion_sort_layer(layer, [&](LNodeId a, LNodeId b) {
                ++comparisons;
                return comparator.compare(a, b);
            });
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (repeat == 0 || ms < best.ms) best = Row{ms, comparisons};
    }
    return best;
}

// through_port_sort: the port sort as the model-order sort runs it; otherwise TimSort with the
// comparator.
Row sort_ports(int n, bool fed, bool through_port_sort) {
    Row best;
    for (int repeat = 0; repeat < 3; ++repeat) {
        SplitMix rng{static_cast<std::uint64_t>(n) * 17 + (fed ? 1 : 0)};
        Layers g;
        std::vector<LNodeId> previous;
        for (int i = 0; i < n; ++i) previous.push_back(g.add(0));
        shuffle(previous, rng);
        const LNodeId node = g.add(1);
        for (int i = 0; i < n; ++i) {
            const LPortId p = g.port(node, PortSide::EAST);
            if (fed) {
                g.connect(g.port(previous[static_cast<std::size_t>(i)], PortSide::EAST), p);
            } else {
                const LEdgeId e = g.connect(p, g.port(g.add(2), PortSide::WEST));
                g.store.edge(e).properties.set(ip::MODEL_ORDER, static_cast<std::int32_t>(rng.below(1000000)));
            }
        }
        // The previous layer's snapshot in the order of the first layer, shuffled against the ports.
        std::vector<LNodeId> snapshot = previous;
        shuffle(snapshot, rng);
        const p3::PreviousLayer layer(snapshot);
        p3::ModelOrderPortComparator comparator(g.store, g.graph, layer, lo::OrderingStrategy::NODES_AND_EDGES, nullptr,
                                                false);
        std::vector<LPortId> ports = g.store.node(node).ports;
        std::int64_t comparisons = 0;
        const auto start = Clock::now();
        if (through_port_sort) {
            comparator.sort_ports(ports);
        } else {
            morvik::core::javacompat::tim_sort(ports, [&](LPortId a, LPortId b) {
                ++comparisons;
                return comparator.compare(a, b);
            });
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (repeat == 0 || ms < best.ms) best = Row{ms, comparisons};
    }
    return best;
}

void print(int n, const Row& row, double& previous) {
    std::printf("%8d %10.3f %12lld", n, row.ms, static_cast<long long>(row.comparisons));
    if (previous > 0) std::printf(" %8.2f", std::log2(row.ms / previous));
    std::printf("\n");
    previous = row.ms;
}

}  // namespace

int main() {
    const struct {
        Kind kind;
        const char* name;
    } layers[] = {{Kind::SHUFFLED, "shuffled real nodes"},
                  {Kind::REVERSED, "real nodes in reversed model order"},
                  {Kind::DUMMIES, "shuffled, every third node a long-edge dummy, all fed from the previous layer"}};
    for (const auto& l : layers) {
        std::printf("\nnode comparator, insertion sort of one layer: %s\n%8s %10s %12s %8s\n", l.name, "nodes", "ms",
                    "comparisons", "growth");
        double previous = 0;
        for (int n = 100; n <= 3200; n *= 2) print(n, sort_layer(n, l.kind, false), previous);
        std::printf("the same through the layer sort (comparisons not counted)\n");
        previous = 0;
        for (int n = 100; n <= 3200; n *= 2) print(n, sort_layer(n, l.kind, true), previous);
    }
    for (const bool fed : {true, false}) {
        std::printf("\nport comparator, TimSort of one node's EAST ports: %s\n%8s %10s %12s %8s\n",
                    fed ? "fed from a shuffled previous layer" : "outgoing edges of shuffled model orders", "ports",
                    "ms", "comparisons", "growth");
        double previous = 0;
        for (const int n : {10, 30, 100, 300, 1000}) print(n, sort_ports(n, fed, false), previous);
        std::printf("the same through the port sort (comparisons not counted)\n");
        previous = 0;
        for (const int n : {10, 30, 100, 300, 1000, 3200}) print(n, sort_ports(n, fed, true), previous);
    }
    return 0;
}
