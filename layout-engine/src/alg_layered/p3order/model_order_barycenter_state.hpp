// The comparison of the barycenter heuristic under forced node model order: nodes with a model order
// by that order, others by barycenter, every decision remembered (with its transitive consequences)
// for the layer being sorted. It is no consistent order: the result depends on the exact sequence of
// comparisons, which is the insertion sort of the barycenter heuristic.
#pragma once

#include <cstdint>

#include "alg_layered/p3order/barycenter_state.hpp"
#include "alg_layered/p3order/relation_maps.hpp"

namespace morvik::alg_layered::p3order {

class ModelOrderBarycenterState {
public:
    // Negative when a goes before (above) b. Changes the relation maps.
    std::int32_t compare(const graph::LGraphArena& store, const BarycenterStates& states, graph::LNodeId a,
                         graph::LNodeId b);
    // Records that `bigger` is bigger than `smaller`, and what follows from the relations so far.
    void update_bigger_and_smaller(graph::LNodeId bigger, graph::LNodeId smaller);
    // Forgets every relation; called after each layer's sort.
    void clear_transitive_ordering();

    // Sorting by insertion is the only sort this comparison is used with.
    bool insertion_sort() const noexcept { return true; }

private:
    RelationMaps<graph::LNodeId> relations_;
};

}  // namespace morvik::alg_layered::p3order
