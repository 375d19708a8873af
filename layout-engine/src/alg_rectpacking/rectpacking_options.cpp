/*
 * Passes the rectangle-packing options to the registry in one call, together with their common
 * identifier prefix. An option declared in the header is not registered until it is added to this
 * list too.
 */
#include "alg_rectpacking/rectpacking_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_rectpacking::options {

void register_rectpacking_options(core::data::LayoutMetaDataRegistry& registry) {
    core::data::register_options(registry, "org.vedidiz.ruv.rectpacking.",
                                 TRYBOX, CURRENT_POSITION, DESIRED_POSITION, IN_NEW_ROW, ORDER_BY_SIZE,
                                 WIDTH_APPROXIMATION_STRATEGY, WIDTH_APPROXIMATION_TARGET_WIDTH,
                                 WIDTH_APPROXIMATION_OPTIMIZATION_GOAL, WIDTH_APPROXIMATION_LAST_PLACE_SHIFT,
                                 PACKING_STRATEGY, PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION,
                                 PACKING_COMPACTION_ITERATIONS, WHITE_SPACE_ELIMINATION_STRATEGY);
}

}  // namespace morvik::alg_rectpacking::options
