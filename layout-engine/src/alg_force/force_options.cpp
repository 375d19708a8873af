#include "alg_force/force_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_force::options {

namespace data = core::data;

void register_force_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    const data::OptionData records[] = {
        {OptionType::Enum, &data::parse_enum<ForceModelStrategy>, "org.vedidiz.ruv.force.model", "", {}, data::TARGET_PARENTS},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.force.iterations", "", {}, data::TARGET_PARENTS},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.force.repulsivePower", "", {}, data::TARGET_EDGES},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.force.temperature", "", {}, data::TARGET_PARENTS},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.force.repulsion", "", {}, data::TARGET_PARENTS},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_force::options
