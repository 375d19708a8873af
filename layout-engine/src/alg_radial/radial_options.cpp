/*
 * Registers the radial options under their shared id prefix.
 */
#include "alg_radial/radial_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_radial::options {

void register_radial_options(core::data::LayoutMetaDataRegistry& registry) {
    // The arguments give the order of the records. An option newly declared in the header has to
    // be listed here as well.
    core::data::register_options(registry, "org.vedidiz.ruv.radial.",
                                 CENTER_ON_ROOT, ORDER_ID, RADIUS, ROTATE, COMPACTOR, COMPACTION_STEP_SIZE, SORTER,
                                 WEDGE_CRITERIA, OPTIMIZATION_CRITERIA, ROTATION_TARGET_ANGLE,
                                 ROTATION_COMPUTE_ADDITIONAL_WEDGE_SPACE, ROTATION_OUTGOING_EDGE_ANGLES);
}

}  // namespace morvik::alg_radial::options
