/*
 * Registers the five options under the force algorithm's own prefix; core options with defaults
 * changed here are not included.
 */
#include "alg_force/force_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_force::options {

void register_force_options(core::data::LayoutMetaDataRegistry& registry) {
    core::data::register_options(registry, "org.vedidiz.ruv.force.",
                                 MODEL, ITERATIONS, REPULSIVE_POWER, TEMPERATURE, REPULSION);
}

}  // namespace morvik::alg_force::options
