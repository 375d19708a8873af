#include "alg_topdownpacking/topdownpacking_options.hpp"

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_topdownpacking::options {

namespace data = core::data;

void register_topdownpacking_options(data::LayoutMetaDataRegistry& registry) {
    registry.register_option({data::OptionType::Enum, &data::parse_enum<NodeArrangementStrategy>,
                              "org.vedidiz.ruv.topdownpacking.nodeArrangement.strategy", "nodeArrangement", {},
                              data::TARGET_PARENTS});
    registry.register_option({data::OptionType::Enum, &data::parse_enum<WhitespaceEliminationStrategy>,
                              "org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy", "whitespaceElimination",
                              {}, data::TARGET_PARENTS});
}

}  // namespace morvik::alg_topdownpacking::options
