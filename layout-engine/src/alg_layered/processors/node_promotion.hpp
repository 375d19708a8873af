// Node promotion's working state: the layering as numbers per node, the layer widths and the dummy
// count, changed by promotions and undone through a journal when a promotion is refused; and the
// two-way layer map of the model-order strategies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::node_promotion {

// The layering of the model-order strategies as a two-way map between layer numbers and nodes. Nodes
// are given by their number (their scratch id). Each number's nodes form a list in order of arrival,
// kept as links so that a node leaves its list in constant time; every number ever used stays in
// `layer_numbers`. The map also keeps, per number, the model orders its nodes hold.
class BiLayerMap {
public:
    static constexpr std::uint32_t NONE = 0xffffffffu;

    BiLayerMap() = default;
    // `model_orders[k]` is the model order node k holds, or absent.
    explicit BiLayerMap(std::vector<std::pair<bool, std::int32_t>> model_orders);

    // Assigns the node to the layer number, at the end of that number's list.
    void put(std::int32_t layer, std::uint32_t node);

    const std::vector<std::int32_t>& layer_numbers() const noexcept { return layer_numbers_; }
    bool has_number(std::int32_t layer) const { return slot_of_.contains(layer); }
    std::int32_t layer_of(std::uint32_t node) const { return layer_by_node_[node]; }
    bool placed(std::uint32_t node) const { return placed_[node]; }
    // Walking a number's list: its first node, and the node after one (NONE at the end).
    std::uint32_t first(std::int32_t layer) const;
    std::uint32_t next(std::uint32_t node) const { return next_[node]; }
    std::size_t size(std::int32_t layer) const;
    // The largest and smallest model order held by a node of the number; false when none holds one.
    bool largest_model_order(std::int32_t layer, std::int32_t& out) const;
    bool smallest_model_order(std::int32_t layer, std::int32_t& out) const;
    std::int32_t highest_number() const noexcept { return highest_; }
    std::int32_t lowest_number() const noexcept { return lowest_; }
    // The nodes of a number in list order.
    std::vector<std::uint32_t> list(std::int32_t layer) const;

private:
    struct Slot {
        std::uint32_t head = NONE, tail = NONE;
        std::size_t size = 0;
        std::map<std::int32_t, std::uint32_t> orders;  // model order -> how many nodes hold it
    };
    const Slot* slot(std::int32_t layer) const;

    std::vector<std::int32_t> layer_numbers_;
    std::unordered_map<std::int32_t, std::size_t> slot_of_;
    std::vector<Slot> slots_;
    std::vector<std::pair<bool, std::int32_t>> model_orders_;
    std::vector<std::int32_t> layer_by_node_;
    std::vector<bool> placed_;
    std::vector<std::uint32_t> prev_, next_;
    std::int32_t highest_ = 0, lowest_ = 0;
};

// How a model-order run ended.
enum class SweepEnd : std::uint8_t { SETTLED, DRIFT, BACKSTOP };

// What a run did, for the benchmark: passes (or sweeps) made, promotions (or shifts) accepted, how it
// ended, and the dummy count at the start and at the end (the strategies of the dummy count only).
struct RunStats {
    std::int64_t passes = 0;
    std::int64_t accepted = 0;
    SweepEnd end = SweepEnd::SETTLED;
    std::int32_t dummies_before = 0;
    std::int32_t dummies_after = 0;
};

// Runs the graph's promotion strategy on its layers and reports what it did.
RunStats run(graph::LGraphArena& store, graph::LGraphId graph);
// The model-order strategies (left to right, or right to left).
RunStats run_model_order(graph::LGraphArena& store, graph::LGraphId graph, bool left_to_right);

// Moves nodes to other layers by the graph's node promotion strategy; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::node_promotion
