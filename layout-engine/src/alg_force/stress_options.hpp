// The stress algorithm's option enumeration, option keys and their registration.
#pragma once

#include <cstdint>

#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_force::options {

MORVIK_RUV_ENUM(Dimension, XY, X, Y)

// Appends the 5 stress option records, in their fixed order.
void register_stress_options(core::data::LayoutMetaDataRegistry& registry);

inline constinit const graph::Property<bool> FIXED{"org.vedidiz.ruv.stress.fixed", [] { return false; }};
inline constinit const graph::Property<double> DESIRED_EDGE_LENGTH{"org.vedidiz.ruv.stress.desiredEdgeLength",
                                                                   [] { return 100.0; }};
inline constinit const graph::Property<Dimension> DIMENSION{"org.vedidiz.ruv.stress.dimension", [] { return Dimension::XY; }};
inline constinit const graph::Property<double> EPSILON{"org.vedidiz.ruv.stress.epsilon", [] { return 0.001; }};
inline constinit const graph::Property<std::int32_t> ITERATION_LIMIT{"org.vedidiz.ruv.stress.iterationLimit",
                                                                     [] { return 2147483647; }};

}  // namespace morvik::alg_force::options
