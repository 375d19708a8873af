// The tree algorithm's option enumerations, option keys and their registration.
#pragma once

#include <cstdint>

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
// A forward declaration is enough here because registration takes the registry by reference.
class LayoutMetaDataRegistry;
}

namespace morvik::alg_zevizu::options {

MORVIK_RUV_ENUM(TreeifyingOrder, DFS, BFS)
MORVIK_RUV_ENUM(OrderWeighting, MODEL_ORDER, DESCENDANTS, FAN, CONSTRAINT)
MORVIK_RUV_ENUM(EdgeRoutingMode, NONE, MIDDLE_TO_MIDDLE, AVOID_OVERLAP)

// Appends the 7 tree option records, in their fixed order.
void register_zevizu_options(core::data::LayoutMetaDataRegistry& registry);

// constinit forces initialisation at compile time, so start-up code in another source cannot meet
// a half-built key, and inline gives all sources the same object.
inline constinit const core::data::Option<TreeifyingOrder> SEARCH_ORDER{
    "org.vedidiz.ruv.zevizu.searchOrder", core::data::TARGET_PARENTS, [] { return TreeifyingOrder::DFS; }};
inline constinit const core::data::Option<OrderWeighting> WEIGHTING{
    "org.vedidiz.ruv.zevizu.weighting", core::data::TARGET_PARENTS, [] { return OrderWeighting::MODEL_ORDER; }};
// The default of -1 leaves 0 free as a real slot.
inline constinit const core::data::Option<std::int32_t> POSITION_CONSTRAINT{
    "org.vedidiz.ruv.zevizu.positionConstraint", core::data::TARGET_NODES, [] { return -1; }};
// An unset level reads as 0, so it cannot be told apart from a level explicitly set to 0.
inline constinit const core::data::Option<std::int32_t> TREE_LEVEL{
    "org.vedidiz.ruv.zevizu.treeLevel", core::data::TARGET_NODES, [] { return 0; }};
inline constinit const core::data::Option<bool> COMPACTION{
    "org.vedidiz.ruv.zevizu.compaction", core::data::TARGET_PARENTS, [] { return false; }};
// The default is the last constant, not NONE, so leaving the option out does not switch routing
// off.
inline constinit const core::data::Option<EdgeRoutingMode> EDGE_ROUTING_MODE{
    "org.vedidiz.ruv.zevizu.edgeRoutingMode", core::data::TARGET_PARENTS,
    [] { return EdgeRoutingMode::AVOID_OVERLAP; }};
inline constinit const core::data::Option<double> EDGE_END_TEXTURE_LENGTH{
    "org.vedidiz.ruv.zevizu.edgeEndTextureLength", core::data::TARGET_PARENTS, [] { return 7.0; }};

// Core identifiers read by the tree algorithm with defaults of its own.
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 20.0; }};
// The identifier is the core one, so a value set under it is seen through either key. Only the
// fallback of 3.0 belongs to this key, so reading through the core key instead may give a
// different result when nothing is set.
inline constinit const graph::Property<double> SPACING_EDGE_NODE{core::options_gen::SPACING_EDGE_NODE, [] { return 3.0; }};
// 1.6 as a 32-bit float, widened.
inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO,
                                                            [] { return static_cast<double>(1.6f); }};
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(20.0); }};

}  // namespace morvik::alg_zevizu::options
