// The box algorithm's own keys for four core identifiers, with its defaults.
#pragma once

#include <cstdint>

#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::options::boxl {

inline constinit const graph::Property<double> SPACING_NODE_NODE{core::options_gen::SPACING_NODE_NODE, [] { return 15.0; }};
inline constinit const graph::Property<graph::Spacing> PADDING{core::options_gen::PADDING,
                                                               [] { return graph::Spacing::uniform(15.0); }};
// 1.3 as a 32-bit float, widened.
inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO,
                                                            [] { return static_cast<double>(1.3f); }};
inline constinit const graph::Property<std::int32_t> PRIORITY{core::options_gen::PRIORITY, [] { return 0; }};

}  // namespace morvik::core::options::boxl
