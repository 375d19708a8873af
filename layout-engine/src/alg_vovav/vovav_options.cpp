#include "alg_vovav/vovav_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_vovav::options {

namespace data = core::data;

void register_vovav_options(data::LayoutMetaDataRegistry& registry) {
    using data::OptionType;
    constexpr data::OptionTargets P = data::TARGET_PARENTS;
    const data::OptionData records[] = {
        {OptionType::String, nullptr, "org.vedidiz.ruv.underlyingLayoutAlgorithm", "", {}, P},
        {OptionType::Enum, &data::parse_enum<StructureExtractionStrategy>,
         "org.vedidiz.ruv.structure.structureExtractionStrategy", "structure", {}, P},
        {OptionType::Enum, &data::parse_enum<TreeConstructionStrategy>, "org.vedidiz.ruv.processingOrder.treeConstruction",
         "processingOrder", {}, P},
        {OptionType::Enum, &data::parse_enum<SpanningTreeCostFunction>,
         "org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", "processingOrder", {}, P},
        {OptionType::String, nullptr, "org.vedidiz.ruv.processingOrder.preferredRoot", "processingOrder", {}, P},
        {OptionType::Enum, &data::parse_enum<RootSelection>, "org.vedidiz.ruv.processingOrder.rootSelection",
         "processingOrder", {}, P},
        {OptionType::Enum, &data::parse_enum<CompactionStrategy>, "org.vedidiz.ruv.compaction.compactionStrategy",
         "compaction", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.compaction.orthogonal", "compaction", {}, P},
        {OptionType::Int, nullptr, "org.vedidiz.ruv.overlapRemoval.maxIterations", "overlapRemoval", {}, P},
        {OptionType::Boolean, nullptr, "org.vedidiz.ruv.overlapRemoval.runScanline", "overlapRemoval", {}, P},
    };
    for (const data::OptionData& record : records) registry.register_option(record);
}

}  // namespace morvik::alg_vovav::options
