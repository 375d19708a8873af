// Constraints for horizontal post-compaction of a layered drawing: sweeps over the vertical route
// segments, over the nodes and over everything, with hitboxes stretched across the compaction
// direction beforehand so that nodes and route segments keep their spacings.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_layered/compaction/vertical_segment.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/node_type.hpp"

namespace morvik::alg_layered::compaction {

using EdgeRouting = core::options_gen::EdgeRouting;

// The largest of x * 0.5 - 0.5 and 0.0; NaN gives 0.0.
double half_spacing(double x) noexcept;

class EdgeAwareScanlineConstraintCalculation final : public alg_common::compaction::ConstraintCalculationAlgorithm {
public:
    // node_sides per vertical segment; the per-node lists are indexed by the node's id in the store.
    EdgeAwareScanlineConstraintCalculation(std::vector<DirectionFlags> node_sides, std::vector<double> node_spacings,
                                           std::vector<double> node_edge_spacings,
                                           std::vector<graph::NodeType> node_types, double edge_spacing,
                                           EdgeRouting edge_routing);

    // The node-node and edge-edge spacing of every node of the store (0.0 where none applies), the
    // graph's edge-edge spacing and its edge routing.
    static EdgeAwareScanlineConstraintCalculation from_graph(const graph::LGraphArena& arena, graph::LGraphId graph,
                                                             std::vector<DirectionFlags> node_sides);

    std::expected<void, std::string> calculate_constraints(alg_common::compaction::OneDimensionalCompactor& compactor) override;

    // Stretches the group's representative by amount * sign and shrinks its other flagged segments.
    void alter_grouped_hitbox_orthogonal(alg_common::compaction::OneDimensionalCompactor& compactor, std::size_t group,
                                         double amount, double sign) const;

    // Stretches one CNode across the compaction direction by v.
    void stretch(alg_common::compaction::CNode& node, double v) const;
    // The smallest half spacing over the graph's CNodes; a non-finite result counts as 0.0.
    double min_half_spacing(const alg_common::compaction::CGraph& cgraph) const;

private:
    double half_spacing_of(const alg_common::compaction::CNode& node) const;
    const DirectionFlags& sides_of(const alg_common::compaction::CNode& node) const;
    std::size_t node_index(const alg_common::compaction::CNode& node) const;

    std::vector<DirectionFlags> node_sides_;
    std::vector<double> node_spacings_;
    std::vector<double> node_edge_spacings_;
    std::vector<graph::NodeType> node_types_;
    double edge_spacing_;
    EdgeRouting edge_routing_;
};

}  // namespace morvik::alg_layered::compaction
