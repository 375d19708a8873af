// Rectangle packing's option enumerations, option keys and their registration.
#pragma once

#include <cstdint>

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_rectpacking::options {

// The strategy enumerators name the branches that the provider switches over, so a new one needs a
// case there as well. Without it, a new width strategy would compute no target width, and a new
// packing strategy would act like NONE.
MORVIK_RUV_ENUM(WidthApproximationStrategy, GREEDY, TARGET_WIDTH)
MORVIK_RUV_ENUM(OptimizationGoal, ASPECT_RATIO_DRIVEN, MAX_SCALE_DRIVEN, AREA_DRIVEN)
MORVIK_RUV_ENUM(PackingStrategy, COMPACTION, SIMPLE, NONE)
MORVIK_RUV_ENUM(WhiteSpaceEliminationStrategy, EQUAL_BETWEEN_STRUCTURES, TO_ASPECT_RATIO, NONE)

// Appends the 13 rectangle-packing option records, in their fixed order.
void register_rectpacking_options(core::data::LayoutMetaDataRegistry& registry);

// When set, the provider first compares the children's heights and may leave the whole layout to
// the box algorithm.
inline constinit const core::data::Option<bool> TRYBOX{
    "org.vedidiz.ruv.rectpacking.trybox", core::data::TARGET_PARENTS, [] { return false; }};
// The default of -1 lies below every list index, so it can stand for a node without a position.
inline constinit const core::data::Option<std::int32_t> CURRENT_POSITION{
    "org.vedidiz.ruv.rectpacking.currentPosition", core::data::TARGET_NODES, [] { return -1; }, [] { return -1; }};
inline constinit const core::data::Option<std::int32_t> DESIRED_POSITION{
    "org.vedidiz.ruv.rectpacking.desiredPosition", core::data::TARGET_NODES, [] { return -1; }, [] { return -1; }};
inline constinit const core::data::Option<bool> IN_NEW_ROW{
    "org.vedidiz.ruv.rectpacking.inNewRow", core::data::TARGET_NODES, [] { return false; }};
// Sorting happens before the interactive order, which has the last word when both are on.
inline constinit const core::data::Option<bool> ORDER_BY_SIZE{
    "org.vedidiz.ruv.rectpacking.orderBySize", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<WidthApproximationStrategy> WIDTH_APPROXIMATION_STRATEGY{
    "org.vedidiz.ruv.rectpacking.widthApproximation.strategy", core::data::TARGET_PARENTS,
    [] { return WidthApproximationStrategy::GREEDY; }};
// Negative by default, which no real width can be, so an unset value can be told from a set one.
inline constinit const core::data::Option<double> WIDTH_APPROXIMATION_TARGET_WIDTH{
    "org.vedidiz.ruv.rectpacking.widthApproximation.targetWidth", core::data::TARGET_PARENTS, [] { return -1.0; }};
inline constinit const core::data::Option<OptimizationGoal> WIDTH_APPROXIMATION_OPTIMIZATION_GOAL{
    "org.vedidiz.ruv.rectpacking.widthApproximation.optimizationGoal", core::data::TARGET_PARENTS,
    [] { return OptimizationGoal::MAX_SCALE_DRIVEN; }};
inline constinit const core::data::Option<bool> WIDTH_APPROXIMATION_LAST_PLACE_SHIFT{
    "org.vedidiz.ruv.rectpacking.widthApproximation.lastPlaceShift", core::data::TARGET_PARENTS, [] { return true; }};
// With NONE there are no rows, and a white-space elimination other than NONE then fails.
inline constinit const core::data::Option<PackingStrategy> PACKING_STRATEGY{
    "org.vedidiz.ruv.rectpacking.packing.strategy", core::data::TARGET_PARENTS,
    [] { return PackingStrategy::COMPACTION; }};
inline constinit const core::data::Option<bool> PACKING_COMPACTION_ROW_HEIGHT_REEVALUATION{
    "org.vedidiz.ruv.rectpacking.packing.compaction.rowHeightReevaluation", core::data::TARGET_PARENTS,
    [] { return false; }};
// The default of 1 means a single run; larger values allow further runs on a copy of the node and
// so cost more time.
inline constinit const core::data::Option<std::int32_t> PACKING_COMPACTION_ITERATIONS{
    "org.vedidiz.ruv.rectpacking.packing.compaction.iterations", core::data::TARGET_PARENTS,
    [] { return 1; }, [] { return 1; }};
// By default the rectangles keep the size they were packed with; the other two values change the
// width and height of the children.
inline constinit const core::data::Option<WhiteSpaceEliminationStrategy> WHITE_SPACE_ELIMINATION_STRATEGY{
    "org.vedidiz.ruv.rectpacking.whiteSpaceElimination.strategy", core::data::TARGET_PARENTS,
    [] { return WhiteSpaceEliminationStrategy::NONE; }};

// Core identifiers read by rectangle packing with defaults of its own.
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(15.0); }};
// Shares its identifier with the core option but brings its own default of 15. The provider also
// uses this value when it tests for the box hand-over.
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 15.0; }};

}  // namespace morvik::alg_rectpacking::options
