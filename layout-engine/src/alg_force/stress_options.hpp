// The stress algorithm's option enumeration, option keys and their registration.
#pragma once

#include <cstdint>

#include "core/data/option.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::core::data {
// A forward declaration is enough here, as the registry is only taken by reference.
class LayoutMetaDataRegistry;
}

namespace morvik::alg_force::options {

MORVIK_RUV_ENUM(Dimension, XY, X, Y)

// Appends the 5 stress option records, in their fixed order.
void register_stress_options(core::data::LayoutMetaDataRegistry& registry);

// A fixed node is skipped by the sweeps but still pulls on the others.
inline constinit const core::data::Option<bool> FIXED{
    "org.vedidiz.ruv.stress.fixed", core::data::TARGET_NODES, [] { return false; }};
// The parent's value is the default for edges that store no usable length of their own.
inline constinit const core::data::Option<double> DESIRED_EDGE_LENGTH{
    "org.vedidiz.ruv.stress.desiredEdgeLength", core::data::TARGET_PARENTS | core::data::TARGET_EDGES,
    [] { return 100.0; }};
inline constinit const core::data::Option<Dimension> DIMENSION{
    "org.vedidiz.ruv.stress.dimension", core::data::TARGET_PARENTS, [] { return Dimension::XY; }};
// Smallest relative drop in stress that keeps the sweeps going: from 50 to 49.96 is 0.0008, which
// ends them.
inline constinit const core::data::Option<double> EPSILON{
    "org.vedidiz.ruv.stress.epsilon", core::data::TARGET_PARENTS, [] { return 0.001; }};
inline constinit const core::data::Option<std::int32_t> ITERATION_LIMIT{
    "org.vedidiz.ruv.stress.iterationLimit", core::data::TARGET_PARENTS, [] { return 2147483647; }};

}  // namespace morvik::alg_force::options
