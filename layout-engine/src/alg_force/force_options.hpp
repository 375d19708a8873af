// The force algorithm's option enumeration, option keys and their registration.
#pragma once

#include <cstdint>

#include "core/data/option.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
// A forward declaration is enough, as the registry is only passed by reference here.
class LayoutMetaDataRegistry;
}

namespace morvik::alg_force::options {

// MODEL defaults to the second enumerator, so a value-initialised variable of this type need not
// match the option's default.
MORVIK_RUV_ENUM(ForceModelStrategy, EADES, FRUCHTERMAN_REINGOLD)

// Appends the 5 force option records, in their fixed order.
void register_force_options(core::data::LayoutMetaDataRegistry& registry);

// Defaults are given as captureless lambdas, which keeps these objects constant-initialised, as
// constinit demands; other static initialisers can therefore read them in any order.
inline constinit const core::data::Option<ForceModelStrategy> MODEL{
    "org.vedidiz.ruv.force.model", core::data::TARGET_PARENTS, [] { return ForceModelStrategy::FRUCHTERMAN_REINGOLD; }};
inline constinit const core::data::Option<std::int32_t> ITERATIONS{
    "org.vedidiz.ruv.force.iterations", core::data::TARGET_PARENTS, [] { return 300; }, [] { return 1; }};
// The only one of the five that targets edges; the others are set on parents.
inline constinit const core::data::Option<std::int32_t> REPULSIVE_POWER{
    "org.vedidiz.ruv.force.repulsivePower", core::data::TARGET_EDGES, [] { return 0; }, [] { return 0; }};
inline constinit const core::data::Option<double> TEMPERATURE{
    "org.vedidiz.ruv.force.temperature", core::data::TARGET_PARENTS, [] { return 0.001; }};
inline constinit const core::data::Option<double> REPULSION{
    "org.vedidiz.ruv.force.repulsion", core::data::TARGET_PARENTS, [] { return 5.0; }};

// Core identifiers read by the force algorithm with defaults of its own.
inline constinit const graph::Property<std::int32_t> RANDOM_SEED{core::options_gen::RANDOM_SEED, [] { return 1; }};
// recombine uses this as the gap between neighbouring components and between rows.
inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 80.0; }};
// Read from nodes and from edges. With nothing set, a component of three nodes has the priority
// sum 3, and a single edge connects its ends with weight 1.
inline constinit const graph::Property<std::int32_t> PRIORITY{core::options_gen::PRIORITY, [] { return 1; }};
// refresh_label_position reads this from the edge, but EDGE_LABELS_INLINE from the label.
inline constinit const graph::Property<double> SPACING_EDGE_LABEL{core::options_gen::SPACING_EDGE_LABEL, [] { return 5.0; }};
inline constinit const graph::Property<bool> EDGE_LABELS_INLINE{core::options_gen::EDGE_LABELS_INLINE, [] { return false; }};
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(50.0); }};
// 1.6 as a 32-bit float, widened.
inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO,
                                                            [] { return static_cast<double>(1.6f); }};
// When off, split hands back the whole graph as its single result.
inline constinit const graph::Property<bool> SEPARATE_CONNECTED_COMPONENTS{
    core::options_gen::SEPARATE_CONNECTED_COMPONENTS, [] { return true; }};

}  // namespace morvik::alg_force::options
