// The spacings of horizontal post-compaction: by the node types of two CNodes (vertical segments
// count as long-edge dummies) from the layered spacing tables read on the graph; none between two
// pieces of one edge and none to an external port along x.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_layered/compaction/network_simplex_compaction.hpp"
#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/node_type.hpp"
#include "alg_layered/spacings/spacings.hpp"

namespace morvik::alg_layered::compaction {

using SpacingCells = std::array<std::array<double, spacings::NODE_TYPE_COUNT>, spacings::NODE_TYPE_COUNT>;

class SpecialSpacingsHandler final : public alg_common::compaction::SpacingsHandler, public NsSpacings {
public:
    // Node types of the whole store, the edges of every vertical segment, and both tables filled for
    // the node types present (long-edge dummies always) with the graph's values.
    SpecialSpacingsHandler(const LGraphArena& arena, LGraphId graph, const std::vector<VerticalSegment>& segments);

    double horizontal_spacing(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                              std::size_t b) const override;
    double vertical_spacing(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                            std::size_t b) const override;
    bool is_vertical_segments_of_same_edge(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                                           std::size_t b) const override;

    // Both are segment CNodes whose segments share an edge; segment_edges holds each segment's edge
    // ids sorted and without repetitions.
    static bool is_vertical_segments_of_same_edge(const std::vector<std::vector<std::uint32_t>>& segment_edges,
                                                  const alg_common::compaction::CGraph& cgraph, std::size_t a,
                                                  std::size_t b);

    const SpacingCells& horizontal_table() const noexcept { return horizontal_; }
    const SpacingCells& vertical_table() const noexcept { return vertical_; }

private:
    graph::NodeType type_of(const alg_common::compaction::CNode& n) const;

    std::vector<graph::NodeType> node_types_;
    std::vector<std::vector<std::uint32_t>> segment_edges_;
    SpacingCells horizontal_{};
    SpacingCells vertical_{};
};

}  // namespace morvik::alg_layered::compaction
