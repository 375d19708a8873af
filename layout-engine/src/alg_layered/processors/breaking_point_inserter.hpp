#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_store.hpp"
#include "alg_layered/step.hpp"

namespace morvik::alg_layered::processors::breaking_point_inserter {

// The number of edges open at each layer position: from a layer before it to one at or after it
// (edges added at their source's layer, dropped at their target's). layer_count + 1 entries.
std::vector<std::int32_t> crossing_counts(const graph::LGraphArena& store, graph::LGraphId graph);
// Moves each proposed cut, one per pass, to the position with the lowest distance penalty plus
// crossing count; placing a cut shifts its unplaced neighbours alike. Sorted; cuts without a finite
// score drop out.
std::vector<std::int32_t> improve_cuts(const std::vector<std::int32_t>& crossings,
                                       const std::vector<std::int32_t>& proposed, std::size_t layer_count,
                                       double penalty);
// Inserts a layer of start and a layer of end breaking points after each reached cut, one pair per
// edge open there; returns their records.
internal_properties::BPInfoStore apply_cuts(graph::LGraphArena& store, graph::LGraphId graph,
                                            const std::vector<std::int32_t>& cuts);
// Chooses the cuts of multi-edge wrapping and inserts the breaking points; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::breaking_point_inserter
