// Post-compaction that minimises edge lengths: the groups of the constraint graph get integral x
// coordinates from the network simplex solver, with the constraints as minimum distances and every
// edge between two nodes pulling their groups together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "alg_common/compaction/one_dimensional_compactor.hpp"
#include "alg_layered/compaction/lgraph_to_cgraph_transformer.hpp"

namespace morvik::alg_layered::compaction {

// The spacings the compaction asks for.
class NsSpacings {
public:
    virtual ~NsSpacings() = default;
    virtual double horizontal_spacing(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                                      std::size_t b) const = 0;
    // Whether a and b are pieces of one edge that should line up.
    virtual bool is_vertical_segments_of_same_edge(const alg_common::compaction::CGraph& cgraph, std::size_t a,
                                                   std::size_t b) const = 0;
};

namespace network_simplex_compaction {

// x clamped to the 32-bit range and truncated; NaN gives 0.
std::int32_t to_int(double x) noexcept;

// The compactor must be in direction LEFT with its constraints computed. Moves every CNode's hitbox
// x (and, to line up pieces of one edge, some group offsets and north/south port positions). Fails
// without moving a hitbox when the constraints between groups form a cycle, or when the distances
// leave the 32-bit coordinate range.
std::expected<void, std::string> compact(alg_common::compaction::OneDimensionalCompactor& compactor,
                                         LGraphArena& arena, const LGraphToCGraphTransformer& transformer,
                                         const NsSpacings& spacings);

}  // namespace network_simplex_compaction

}  // namespace morvik::alg_layered::compaction
