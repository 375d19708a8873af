// The option enumerations, option keys and registration shared by the two VOVaV algorithms.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
// A forward declaration is enough here, since the registry is only passed by reference.
class LayoutMetaDataRegistry;
}

namespace morvik::alg_vovav::options {

// The enumerations stand before the keys because the keys are instantiated on them and the default
// functions name their enumerators.
MORVIK_RUV_ENUM(SpanningTreeCostFunction, CENTER_DISTANCE, CIRCLE_UNDERLAP, RECTANGLE_UNDERLAP, INVERTED_OVERLAP,
                MINIMUM_ROOT_DISTANCE)
MORVIK_RUV_ENUM(TreeConstructionStrategy, MINIMUM_SPANNING_TREE, MAXIMUM_SPANNING_TREE)
MORVIK_RUV_ENUM(RootSelection, FIXED, CENTER_NODE)
MORVIK_RUV_ENUM(CompactionStrategy, DEPTH_FIRST)
MORVIK_RUV_ENUM(StructureExtractionStrategy, DELAUNAY_TRIANGULATION)

// Appends the 10 VOVaV option records, in their fixed order.
void register_vovav_options(core::data::LayoutMetaDataRegistry& registry);

// Carries no default function, like the extraction strategy and the preferred root below; the
// other seven keys pass one.
inline constinit const core::data::Option<std::string> UNDERLYING_LAYOUT_ALGORITHM{
    "org.vedidiz.ruv.underlyingLayoutAlgorithm", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<StructureExtractionStrategy> STRUCTURE_STRUCTURE_EXTRACTION_STRATEGY{
    "org.vedidiz.ruv.structure.structureExtractionStrategy", core::data::TARGET_PARENTS};
// Without a preferred root the spanning-tree phase starts from the first node.
inline constinit const core::data::Option<std::string> PROCESSING_ORDER_PREFERRED_ROOT{
    "org.vedidiz.ruv.processingOrder.preferredRoot", core::data::TARGET_PARENTS};
// The default is a captureless lambda rather than a stored value, which lets the key itself be
// constant-initialized, as constinit demands.
inline constinit const core::data::Option<RootSelection> PROCESSING_ORDER_ROOT_SELECTION{
    "org.vedidiz.ruv.processingOrder.rootSelection", core::data::TARGET_PARENTS,
    [] { return RootSelection::CENTER_NODE; }};
inline constinit const core::data::Option<SpanningTreeCostFunction> PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION{
    "org.vedidiz.ruv.processingOrder.spanningTreeCostFunction", core::data::TARGET_PARENTS,
    [] { return SpanningTreeCostFunction::CIRCLE_UNDERLAP; }};
// MAXIMUM_SPANNING_TREE runs on the same cost function with its sign turned, so the two options
// combine freely.
inline constinit const core::data::Option<TreeConstructionStrategy> PROCESSING_ORDER_TREE_CONSTRUCTION{
    "org.vedidiz.ruv.processingOrder.treeConstruction", core::data::TARGET_PARENTS,
    [] { return TreeConstructionStrategy::MINIMUM_SPANNING_TREE; }};
inline constinit const core::data::Option<CompactionStrategy> COMPACTION_COMPACTION_STRATEGY{
    "org.vedidiz.ruv.compaction.compactionStrategy", core::data::TARGET_PARENTS,
    [] { return CompactionStrategy::DEPTH_FIRST; }};
inline constinit const core::data::Option<bool> COMPACTION_ORTHOGONAL{
    "org.vedidiz.ruv.compaction.orthogonal", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<std::int32_t> OVERLAP_REMOVAL_MAX_ITERATIONS{
    "org.vedidiz.ruv.overlapRemoval.maxIterations", core::data::TARGET_PARENTS, [] { return 64; }};
inline constinit const core::data::Option<bool> OVERLAP_REMOVAL_RUN_SCANLINE{
    "org.vedidiz.ruv.overlapRemoval.runScanline", core::data::TARGET_PARENTS, [] { return true; }};

// Core identifiers read by the VOVaV algorithms with defaults of their own.
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 8.0; }};
// Reuses the core key, so like the spacing above it is left out of register_vovav_options; only
// the fallback, 8 on each side, belongs to this family.
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(8.0); }};

}  // namespace morvik::alg_vovav::options
