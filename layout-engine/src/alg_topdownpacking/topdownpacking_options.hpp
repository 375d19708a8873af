// Top-down packing's option enumerations, option keys and their registration.
#pragma once

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_topdownpacking::options {

MORVIK_RUV_ENUM(NodeArrangementStrategy, LEFT_RIGHT_TOP_DOWN_NODE_PLACER)
MORVIK_RUV_ENUM(WhitespaceEliminationStrategy, BOTTOM_ROW_EQUAL_WHITESPACE_ELIMINATOR)

// Appends the 2 top-down packing option records, in their fixed order.
void register_topdownpacking_options(core::data::LayoutMetaDataRegistry& registry);

inline constinit const core::data::Option<NodeArrangementStrategy> NODE_ARRANGEMENT_STRATEGY{
    "org.vedidiz.ruv.topdownpacking.nodeArrangement.strategy", core::data::TARGET_PARENTS,
    [] { return NodeArrangementStrategy::LEFT_RIGHT_TOP_DOWN_NODE_PLACER; }};
inline constinit const core::data::Option<WhitespaceEliminationStrategy> WHITESPACE_ELIMINATION_STRATEGY{
    "org.vedidiz.ruv.topdownpacking.whitespaceElimination.strategy", core::data::TARGET_PARENTS,
    [] { return WhitespaceEliminationStrategy::BOTTOM_ROW_EQUAL_WHITESPACE_ELIMINATOR; }};

// Core identifiers read by top-down packing with defaults of its own.
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 20.0; }};

}  // namespace morvik::alg_topdownpacking::options
