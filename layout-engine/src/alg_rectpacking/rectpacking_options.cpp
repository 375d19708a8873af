#include "alg_rectpacking/rectpacking_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_rectpacking::options {

namespace data = core::data;

void register_rectpacking_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    constexpr data::OptionTargets P = data::TARGET_PARENTS;
    constexpr data::OptionTargets N = data::TARGET_NODES;
    const data::OptionData records[] = {
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.rectpacking.trybox", "", {}, P},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.rectpacking.currentPosition", "", {}, N},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.rectpacking.desiredPosition", "", {}, N},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.rectpacking.inNewRow", "", {}, N},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.rectpacking.orderBySize", "", {}, P},
        {OptionType::Enum, &data::parse_enum<WidthApproximationStrategy>,
         "org.vedidiz.ruv.rectpacking.widthApproximation.strategy", "widthApproximation", {}, P},
        {OptionType::Double, nullptr, "org.vedidiz.ruv.rectpacking.widthApproximation.targetWidth", "widthApproximation",
         {}, P},
        {OptionType::Enum, &data::parse_enum<OptimizationGoal>,
         "org.vedidiz.ruv.rectpacking.widthApproximation.optimizationGoal", "widthApproximation", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.rectpacking.widthApproximation.lastPlaceShift",
         "widthApproximation", {}, P},
        {OptionType::Enum, &data::parse_enum<PackingStrategy>, "org.vedidiz.ruv.rectpacking.packing.strategy", "packing",
         {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.rectpacking.packing.compaction.rowHeightReevaluation",
         "packing.compaction", {}, P},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.rectpacking.packing.compaction.iterations", "packing.compaction", {}, P},
        {OptionType::Enum, &data::parse_enum<WhiteSpaceEliminationStrategy>,
         "org.vedidiz.ruv.rectpacking.whiteSpaceElimination.strategy", "whiteSpaceElimination", {}, P},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_rectpacking::options
