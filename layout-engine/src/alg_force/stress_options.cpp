/*
 * Hands the stress options to the metadata registry under their common id prefix, in the order the
 * call lists them.
 */
#include "alg_force/stress_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_force::options {

void register_stress_options(core::data::LayoutMetaDataRegistry& registry) {
    core::data::register_options(registry, "org.vedidiz.ruv.stress.",
                                 FIXED, DESIRED_EDGE_LENGTH, DIMENSION, EPSILON, ITERATION_LIMIT);
}

}  // namespace morvik::alg_force::options
