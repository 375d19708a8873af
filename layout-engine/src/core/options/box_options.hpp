// The box algorithm's own keys for four core identifiers, with its defaults.
#pragma once

#include <cstdint>

#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::options::boxl {

inline constinit const graph::Property<double> SPACING_NODE_NODE{"org.vedidiz.ruv.spacing.nodeNode", [] { return 15.0; }};
inline constinit const graph::Property<graph::Spacing> PADDING{"org.vedidiz.ruv.padding",
                                                               [] { return graph::Spacing::uniform(15.0); }};
// 1.3 as a 32-bit float, widened.
inline constinit const graph::Property<double> ASPECT_RATIO{"org.vedidiz.ruv.aspectRatio",
                                                            [] { return static_cast<double>(1.3f); }};
inline constinit const graph::Property<std::int32_t> PRIORITY{"org.vedidiz.ruv.priority", [] { return 0; }};

}  // namespace morvik::core::options::boxl
