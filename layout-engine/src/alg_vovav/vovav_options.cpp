/*
 * Hands the VOVaV option keys to the registry in one call, in an argument order that differs from
 * the order of declaration in the header.
 */
#include "alg_vovav/vovav_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_vovav::options {

void register_vovav_options(core::data::LayoutMetaDataRegistry& registry) {
    // The prefix is the start that all ten ids have in common.
    core::data::register_options(registry, "org.vedidiz.ruv.",
                                 UNDERLYING_LAYOUT_ALGORITHM, STRUCTURE_STRUCTURE_EXTRACTION_STRATEGY,
                                 PROCESSING_ORDER_TREE_CONSTRUCTION, PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION,
                                 PROCESSING_ORDER_PREFERRED_ROOT, PROCESSING_ORDER_ROOT_SELECTION,
                                 COMPACTION_COMPACTION_STRATEGY, COMPACTION_ORTHOGONAL,
                                 OVERLAP_REMOVAL_MAX_ITERATIONS, OVERLAP_REMOVAL_RUN_SCANLINE);
}

}  // namespace morvik::alg_vovav::options
