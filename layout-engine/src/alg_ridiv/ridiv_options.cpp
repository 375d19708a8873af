/*
 * Registers the four RidIv options under their common prefix, then the algorithm entry whose
 * factory creates the layout provider; the padding and polyomino fill properties declared beside
 * those options are not part of the registration.
 */
#include "alg_ridiv/ridiv_options.hpp"

#include "alg_ridiv/provider.hpp"
#include "core/data/option_kind.hpp"
#include "core/registry/algorithm_registry.hpp"

namespace morvik::alg_ridiv {

namespace data = core::data;

void register_ridiv(data::LayoutMetaDataRegistry& registry, core::AlgorithmRegistry& algorithms) {
    data::register_options(registry, "org.vedidiz.ruv.ridiv.", options::COMPONENT_COMPACTION_STRATEGY,
                           options::COMPONENT_COMPACTION_COMPONENT_LAYOUT_ALGORITHM, options::DEBUG_RIDIV_GRAPH,
                           options::DEBUG_RIDIV_POLYS);
    algorithms.push({"org.vedidiz.ruv.ridiv", "RUV RidIv", core::provider_factory<RidIvLayoutProvider>(), {0}});
}

}  // namespace morvik::alg_ridiv
