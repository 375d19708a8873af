// RidIv's option enumeration, option keys, and the registration of its options and its algorithm.
#pragma once

#include <string>

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core {
class AlgorithmRegistry;
namespace data {
class LayoutMetaDataRegistry;
}
}  // namespace morvik::core

namespace morvik::alg_ridiv {

namespace options {

MORVIK_RUV_ENUM(CompactionStrategy, POLYOMINO)

inline constinit const core::data::Option<CompactionStrategy> COMPONENT_COMPACTION_STRATEGY{
    "org.vedidiz.ruv.ridiv.componentCompaction.strategy", core::data::TARGET_PARENTS,
    [] { return CompactionStrategy::POLYOMINO; }};
inline constinit const core::data::Option<std::string> COMPONENT_COMPACTION_COMPONENT_LAYOUT_ALGORITHM{
    "org.vedidiz.ruv.ridiv.componentCompaction.componentLayoutAlgorithm", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<std::string> DEBUG_RIDIV_GRAPH{
    "org.vedidiz.ruv.ridiv.debug.ridivGraph", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<std::string> DEBUG_RIDIV_POLYS{
    "org.vedidiz.ruv.ridiv.debug.ridivPolys", core::data::TARGET_PARENTS};
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<bool> POLYOMINO_FILL{"org.vedidiz.ruv.polyomino.fill", [] { return true; }};

}  // namespace options

// Appends RidIv's 4 option records and then its algorithm entry "org.vedidiz.ruv.ridiv".
// (`register` itself is a reserved word here.)
void register_ridiv(core::data::LayoutMetaDataRegistry& options, core::AlgorithmRegistry& algorithms);

}  // namespace morvik::alg_ridiv
