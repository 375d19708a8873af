#pragma once

#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_store.hpp"
#include "alg_layered/step.hpp"
#include "core/options_gen/core_enums.hpp"

namespace morvik::alg_layered::processors::breaking_point_remover {

// Joins the three pieces of the record's edge into its original edge, takes both dummies out of
// their layers, and does the same along the record's `prev` chain.
void remove(graph::LGraphArena& store, const std::vector<BPInfo>& infos, internal_properties::BPInfoId record,
            core::options_gen::EdgeRouting routing);
// Joins every cut edge back together after routing; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);

}  // namespace morvik::alg_layered::processors::breaking_point_remover
