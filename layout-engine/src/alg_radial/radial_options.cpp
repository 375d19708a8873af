#include "alg_radial/radial_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_radial::options {

namespace data = core::data;

void register_radial_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    constexpr data::OptionTargets P = data::TARGET_PARENTS;
    const data::OptionData records[] = {
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.radial.centerOnRoot", "", {}, P},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.radial.orderId", "", {}, data::TARGET_NODES},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.radial.radius", "", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.radial.rotate", "", {}, P},
        {OptionType::Enum, &data::parse_enum<CompactionStrategy>, "org.vedidiz.ruv.radial.compactor", "", {}, P},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.radial.compactionStepSize", "", {}, P},
        {OptionType::Enum, &data::parse_enum<SortingStrategy>, "org.vedidiz.ruv.radial.sorter", "", {}, P},
        {OptionType::Enum, &data::parse_enum<AnnulusWedgeCriteria>, "org.vedidiz.ruv.radial.wedgeCriteria", "", {}, P},
        {OptionType::Enum, &data::parse_enum<RadialTranslationStrategy>, "org.vedidiz.ruv.radial.optimizationCriteria", "",
         {}, P},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.radial.rotation.targetAngle", "rotation", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.radial.rotation.computeAdditionalWedgeSpace", "rotation", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.radial.rotation.outgoingEdgeAngles", "rotation", {}, P},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_radial::options
