// Rectangle packing's option enumerations, option keys and their registration.
#pragma once

#include <cstdint>

#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_rectpacking::options {

MORVIK_RUV_ENUM(WidthApproximationStrategy, GREEDY, TARGET_WIDTH)
MORVIK_RUV_ENUM(OptimizationGoal, ASPECT_RATIO_DRIVEN, MAX_SCALE_DRIVEN, AREA_DRIVEN)
MORVIK_RUV_ENUM(PackingStrategy, COMPACTION, SIMPLE, NONE)
MORVIK_RUV_ENUM(WhiteSpaceEliminationStrategy, EQUAL_BETWEEN_STRUCTURES, TO_ASPECT_RATIO, NONE)

// Appends the 13 rectangle-packing option records, in their fixed order.
void register_rectpacking_options(core::data::LayoutMetaDataRegistry& registry);

inline constinit const graph::Property<bool> TRYBOX{"org.vedidiz.ruv.rectpacking.trybox", [] { return false; }};
inline constinit const graph::Property<std::int32_t> CURRENT_POSITION{"org.vedidiz.ruv.rectpacking.currentPosition",
                                                                      [] { return -1; }, [] { return -1; }};
inline constinit const graph::Property<std::int32_t> DESIRED_POSITION{"org.vedidiz.ruv.rectpacking.desiredPosition",
                                                                      [] { return -1; }, [] { return -1; }};
inline constinit const graph::Property<bool> IN_NEW_ROW{"org.vedidiz.ruv.rectpacking.inNewRow", [] { return false; }};
inline constinit const graph::Property<bool> ORDER_BY_SIZE{"org.vedidiz.ruv.rectpacking.orderBySize", [] { return false; }};
inline constinit const graph::Property<WidthApproximationStrategy> WIDTH_APPROXIMATION_STRATEGY{
    "org.vedidiz.ruv.rectpacking.widthApproximation.strategy", [] { return WidthApproximationStrategy::GREEDY; }};
inline constinit const graph::Property<double> WIDTH_APPROXIMATION_TARGET_WIDTH{
    "org.vedidiz.ruv.rectpacking.widthApproximation.targetWidth", [] { return -1.0; }};
inline constinit const graph::Property<OptimizationGoal> WIDTH_APPROXIMATION_OPTIMIZATION_GOAL{
    "org.vedidiz.ruv.rectpacking.widthApproximation.optimizationGoal", [] { return OptimizationGoal::MAX_SCALE_DRIVEN; }};
inline constinit const graph::Property<bool> WIDTH_APPROXIMATION_LAST_PLACE_SHIFT{
    "org.vedidiz.ruv.rectpacking.widthApproximation.lastPlaceShift", [] { return true; }};
inline constinit const graph::Property<PackingStrategy> PACKING_STRATEGY{
    "org.vedidiz.ruv.rectpacking.packing.strategy", [] { return PackingStrategy::COMPACTION; }};
inline constinit const graph::Property<bool> PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION{
    "org.vedidiz.ruv.rectpacking.packing.compaction.rowHeightReevaluation", [] { return false; }};
inline constinit const graph::Property<std::int32_t> PACKING_COMPACTION_ITERATIONS{
    "org.vedidiz.ruv.rectpacking.packing.compaction.iterations", [] { return 1; }, [] { return 1; }};
inline constinit const graph::Property<WhiteSpaceEliminationStrategy> WHITE_SPACE_ELIMINATION_STRATEGY{
    "org.vedidiz.ruv.rectpacking.whiteSpaceElimination.strategy", [] { return WhiteSpaceEliminationStrategy::NONE; }};

// Core identifiers read by rectangle packing with defaults of its own.
inline constinit const graph::Property<graph::Spacing> PADDING{"org.vedidiz.ruv.padding",
                                                               [] { return graph::Spacing::uniform(15.0); }};
inline constinit const graph::Property<double> SPACING_NODE_NODE{"org.vedidiz.ruv.spacing.nodeNode", [] { return 15.0; }};

}  // namespace morvik::alg_rectpacking::options
