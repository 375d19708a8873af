// RidIv's option enumeration, option keys, and the registration of its options and its algorithm.
#pragma once

#include <string>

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

inline constinit const graph::Property<CompactionStrategy> COMPONENT_COMPACTION_STRATEGY{
    "org.vedidiz.ruv.ridiv.componentCompaction.strategy", [] { return CompactionStrategy::POLYOMINO; }};
inline constinit const graph::Property<std::string> DEBUG_RIDIV_GRAPH{"org.vedidiz.ruv.ridiv.debug.ridivGraph"};
inline constinit const graph::Property<std::string> DEBUG_RIDIV_POLYS{"org.vedidiz.ruv.ridiv.debug.ridivPolys"};
inline constinit const graph::Property<graph::Spacing> PADDING{"org.vedidiz.ruv.padding",
                                                               [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<bool> POLYOMINO_FILL{"org.vedidiz.ruv.polyomino.fill", [] { return true; }};

}  // namespace options

// Appends RidIv's 4 option records and then its algorithm entry "org.vedidiz.ruv.ridiv".
// (`register` itself is a reserved word here.)
void register_ridiv(core::data::LayoutMetaDataRegistry& options, core::AlgorithmRegistry& algorithms);

}  // namespace morvik::alg_ridiv
