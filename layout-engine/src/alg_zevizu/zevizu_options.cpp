#include "alg_zevizu/zevizu_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_zevizu::options {

namespace data = core::data;

void register_zevizu_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    const data::OptionData records[] = {
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.zevizu.compaction", "", {}, data::TARGET_PARENTS},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.zevizu.edgeEndTextureLength", "", {}, data::TARGET_PARENTS},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.zevizu.treeLevel", "", {}, data::TARGET_NODES},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.zevizu.positionConstraint", "", {}, data::TARGET_NODES},
        {OptionType::Enum, &data::parse_enum<OrderWeighting>, "org.vedidiz.ruv.zevizu.weighting", "", {}, data::TARGET_PARENTS},
        {OptionType::Enum, &data::parse_enum<EdgeRoutingMode>, "org.vedidiz.ruv.zevizu.edgeRoutingMode", "", {},
         data::TARGET_PARENTS},
        {OptionType::Enum, &data::parse_enum<TreeifyingOrder>, "org.vedidiz.ruv.zevizu.searchOrder", "", {},
         data::TARGET_PARENTS},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_zevizu::options
