/*
 * Registers the two strategy options under one id prefix; the padding and node spacing keys belong
 * to core and are not passed here.
 */
#include "alg_topdownpacking/topdownpacking_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_topdownpacking::options {

void register_topdownpacking_options(core::data::LayoutMetaDataRegistry& registry) {
    core::data::register_options(registry, "org.vedidiz.ruv.topdownpacking.",
                                 NODE_ARRANGEMENT_STRATEGY, WHITESPACE_ELIMINATION_STRATEGY);
}

}  // namespace morvik::alg_topdownpacking::options
