#include "alg_force/stress_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_force::options {

namespace data = core::data;

void register_stress_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    const data::OptionData records[] = {
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.stress.fixed", "", {}, data::TARGET_NODES},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.stress.desiredEdgeLength", "", {},
         data::TARGET_PARENTS | data::TARGET_EDGES},
        {OptionType::Enum, &data::parse_enum<Dimension>, "org.vedidiz.ruv.stress.dimension", "", {}, data::TARGET_PARENTS},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.stress.epsilon", "", {}, data::TARGET_PARENTS},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.stress.iterationLimit", "", {}, data::TARGET_PARENTS},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_force::options
