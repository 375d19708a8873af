/*
 * Passes the tree options to the registry in one call with their shared id prefix; the argument
 * order differs from the header's declaration order.
 */
#include "alg_zevizu/zevizu_options.hpp"

#include "core/data/option_kind.hpp"

namespace morvik::alg_zevizu::options {

void register_zevizu_options(core::data::LayoutMetaDataRegistry& registry) {
    core::data::register_options(registry, "org.vedidiz.ruv.zevizu.",
                                 COMPACTION, EDGE_END_TEXTURE_LENGTH, TREE_LEVEL, POSITION_CONSTRAINT, WEIGHTING,
                                 EDGE_ROUTING_MODE, SEARCH_ORDER);
}

}  // namespace morvik::alg_zevizu::options
