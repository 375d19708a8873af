// The layer sweep: orders the nodes of every layer of a graph, and the ports of its nodes, so that
// few edges cross. It sweeps the layers forward or backward; at each layer the graph's heuristic
// orders the layer against its ordered neighbour, the port distributor orders the ports, and nested
// graphs met in the layer are swept along with it. With the barycenter heuristic the sweep is tried
// `thoroughness` times from random first layers and the order with the fewest crossings wins; the
// greedy switches run once (one-sided) or until nothing changes (two-sided). Everything random comes
// from the run's generator, in a fixed order.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/p3order/graph_info_holder.hpp"

namespace morvik::alg_layered::p3order::layer_sweep {

using Result = std::expected<void, std::string>;

// What one call did, for benchmarks: tries run, sweeps over a graph's layers (nested ones included),
// and the crossing count of the best order found for the graph laid out (the last method's count).
struct SweepStatistics {
    std::int64_t tries = 0;
    std::int64_t sweeps = 0;
    std::int64_t crossings = 0;
};

// A sweep over one graph's layers, or the visit of the nested graphs of one of its layers. Sweeps of
// nested graphs run inside their parent's sweep; the frames keep that nesting without recursion.
struct SweepFrame {
    enum class Kind : std::uint8_t { SWEEP, NESTED };
    enum class Stage : std::uint8_t { START, AFTER_FIRST_LAYER, NEXT_LAYER, AFTER_LAYER };
    Kind kind = Kind::SWEEP;
    Stage stage = Stage::START;
    std::int32_t holder = 0;
    std::int32_t layer = 0;
    // NESTED: the next node of the layer to look at, and the node whose graph is being swept.
    std::size_t next = 0;
    std::optional<LNodeId> descended;
    bool changed = false;
    bool layer_changed = false;

    static SweepFrame sweep(std::int32_t holder) {
        SweepFrame f;
        f.holder = holder;
        return f;
    }
    static SweepFrame nested(std::int32_t holder, std::int32_t layer) {
        SweepFrame f;
        f.kind = Kind::NESTED;
        f.holder = holder;
        f.layer = layer;
        return f;
    }
};

// The working state of one call.
struct LayerSweep {
    // One holder per graph, breadth-first from the graph laid out; a graph's id is its holder index.
    std::vector<std::unique_ptr<GraphInfoHolder>> graph_info_holders;
    // Holder indices of the graphs swept since the last clearing, each once, in order of first sweep.
    std::vector<std::int32_t> graphs_whose_node_order_changed;
    std::int64_t random_seed = 0;
    SweepStatistics statistics;
    // Scratch of the sweeps and counts, kept between calls.
    std::vector<SweepFrame> frames;
    std::vector<std::int32_t> count_stack;
};

// The entry: the graph's nodes must be in layers; the graph has no parent node.
Result process_with_type(graph::LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random,
                         CrossMinType type, SweepStatistics* statistics = nullptr);

// One try: a first layer, a sweep, then sweeps back and forth while they reduce the count. Returns the
// count of the order saved last as currently best.
std::expected<std::int64_t, std::string> minimize_crossings_with_counter(LayerSweep& sweep, graph::LGraphArena& store,
                                                                         core::javacompat::JavaRandom& random,
                                                                         std::int32_t holder);
// One sweep over the holder's layers, nested graphs included; whether something reported a change.
std::expected<bool, std::string> sweep_reducing_crossings(LayerSweep& sweep, graph::LGraphArena& store,
                                                          core::javacompat::JavaRandom& random, std::int32_t holder,
                                                          bool forward, bool first_sweep);
// Reorders the parent's EAST (rightmost) or WEST ports as their external-port dummies lie in the last
// (first) layer of the order.
void sort_ports_by_dummy_positions_in_last_layer(graph::LGraphArena& store, const NodeOrder& order,
                                                 graph::LNodeId parent, bool on_rightmost_layer);
// The crossings of the holder's order plus those of the graphs swept inside it.
std::int64_t count_current_number_of_crossings(LayerSweep& sweep, graph::LGraphArena& store, std::int32_t holder);
double count_current_number_of_crossings_node_port_order(LayerSweep& sweep, graph::LGraphArena& store,
                                                         std::int32_t holder);
// The current order of every changed graph becomes its currently best order.
void set_currently_best_node_orders(LayerSweep& sweep, const graph::LGraphArena& store);
// The currently best order of every changed graph becomes its best order.
void save_all_node_orders_of_changed_graphs(LayerSweep& sweep);

}  // namespace morvik::alg_layered::p3order::layer_sweep
