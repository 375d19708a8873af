// What both graph wrapping strategies share: the statistics of a layered graph that decide where
// its layer sequence is cut into rows, the cut strategies (ARD, MSD, MANUAL), the two validations
// that move proposed cuts onto allowed positions, and the wrap dummies that route an edge back
// from one row to the previous one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/options/layered_enums.hpp"

namespace morvik::alg_layered::processors::wrapping_support {

// Built once per wrapping run; holds no reference into the store.
struct GraphStats {
    std::vector<double> widths;
    std::vector<double> heights;
    std::vector<bool> cut_allowed;
    double desired_aspect_ratio = 0.0;
    std::size_t layer_count = 0;
    double between_layer_spacing = 0.0;
    double in_layer_spacing = 0.0;
    double max_width = 0.0;
    double sum_width = 0.0;
    double max_height = 0.0;

    // The statistics of one graph of the store (its options, layers and nodes).
    static GraphStats create(graph::LGraphArena& store, graph::LGraphId graph);
    // The nodes' heights with margins and in-layer spacing, plus the heights of the north/south
    // origins that feed the layer's nodes.
    static double determine_layer_height(const GraphStats& stats, const graph::LGraphArena& store,
                                         graph::LayerId layer);
};

// floor(x + 0.5) saturated to 64 bits (NaN gives 0), its low 32 bits read as signed.
std::int32_t round_to_int(double x) noexcept;
// The estimated number of rows, capped by the layer count.
std::int32_t row_estimate(const GraphStats& stats) noexcept;

class CutIndexCalculator {
public:
    virtual ~CutIndexCalculator() = default;
    virtual std::vector<std::int32_t> get_cut_indexes(graph::LGraphArena& store, graph::LGraphId graph,
                                                      const GraphStats& stats) const = 0;
    virtual bool guarantee_valid() const = 0;
};

class ArdCutIndexHeuristic final : public CutIndexCalculator {
public:
    std::vector<std::int32_t> get_cut_indexes(graph::LGraphArena& store, graph::LGraphId graph,
                                              const GraphStats& stats) const override;
    bool guarantee_valid() const override { return false; }
};

// Needs at least one layer.
class MsdCutIndexHeuristic final : public CutIndexCalculator {
public:
    std::vector<std::int32_t> get_cut_indexes(graph::LGraphArena& store, graph::LGraphId graph,
                                              const GraphStats& stats) const override;
    bool guarantee_valid() const override { return false; }
};

class ManualCutIndexCalculator final : public CutIndexCalculator {
public:
    std::vector<std::int32_t> get_cut_indexes(graph::LGraphArena& store, graph::LGraphId graph,
                                              const GraphStats& stats) const override;
    bool guarantee_valid() const override { return false; }
};

// The calculator of the strategy, from a fixed table.
const CutIndexCalculator& cut_index_calculator(options_gen::CuttingStrategy strategy);

std::vector<std::int32_t> validify_indexes_greedily(const GraphStats& stats, const std::vector<std::int32_t>& cuts);
std::vector<std::int32_t> validify_indexes_looking_back(const GraphStats& stats,
                                                        const std::vector<std::int32_t>& cuts);

// Numbers the graph's layers by their position (scratch ids), so that `insert_dummies` finds a
// node's layer position without a scan. A layer whose number does not match is searched for.
void number_layers(graph::LGraphArena& store, graph::LGraphId graph);

// Splits the edge through one long-edge dummy in every layer from its source's layer to its
// target's; the first dummy goes `offset` places before the end of the source's layer, the others
// at the ends of theirs. Returns the new edge pieces in layer order; none when the source's layer
// lies after the target's.
std::vector<graph::LEdgeId> insert_dummies(graph::LGraphArena& store, graph::LGraphId graph, graph::LEdgeId edge,
                                           std::size_t offset);

}  // namespace morvik::alg_layered::processors::wrapping_support
