#include "alg_ridiv/ridiv_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"
#include "core/providers/pending_layout_provider.hpp"
#include "core/registry/algorithm_registry.hpp"

namespace morvik::alg_ridiv {

namespace data = core::data;

void register_ridiv(data::LayoutMetaDataRegistry& registry, core::AlgorithmRegistry& algorithms) {
    using data::OptionType;
    constexpr data::OptionTargets P = data::TARGET_PARENTS;
    const data::OptionData records[] = {
        {OptionType::Enum, &data::parse_enum<options::CompactionStrategy>,
         "org.vedidiz.ruv.ridiv.componentCompaction.strategy", "componentCompaction", {}, P},
        {OptionType::String, nullptr, "org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm",
         "componentCompaction", {}, P},
        {OptionType::String, nullptr, "org.vedidiz.ruv.ridiv.debug.ridivGraph", "debug", {}, P},
        {OptionType::String, nullptr, "org.vedidiz.ruv.ridiv.debug.ridivPolys", "debug", {}, P},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
    // The RidIv provider is not available yet: its entry answers with the pending message.
    algorithms.push({"org.vedidiz.ruv.ridiv", "RUV RidIv", core::providers::pending_provider_factory("org.vedidiz.ruv.ridiv"),
                     {0}});
}

}  // namespace morvik::alg_ridiv
