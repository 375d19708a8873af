// The values that rectangle packing keeps on the laid-out node between its phases, under short ids
// of their own (none of them a registered option), and the aspect ratio it aims for.
#pragma once

#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"

namespace morvik::alg_rectpacking {

inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO, [] { return 1.3; }};

// Without a default: an absent value reads as 0.
inline constinit const graph::Property<double> MIN_WIDTH{"minWidth"};
inline constinit const graph::Property<double> MIN_HEIGHT{"minHeight"};
inline constinit const graph::Property<double> TARGET_WIDTH{"targetWidth"};
inline constinit const graph::Property<double> DRAWING_WIDTH{"drawingWidth"};
inline constinit const graph::Property<double> DRAWING_HEIGHT{"drawingHeight"};
inline constinit const graph::Property<double> ADDITIONAL_HEIGHT{"additionalHeight"};
inline constinit const graph::Property<double> MIN_ROW_INCREASE{"minRowIncrease"};
inline constinit const graph::Property<double> MAX_ROW_INCREASE{"maxRowIncrease"};
inline constinit const graph::Property<double> MIN_ROW_DECREASE{"minRowDecrease"};
inline constinit const graph::Property<double> MAX_ROW_DECREASE{"maxRowDecrease"};

}  // namespace morvik::alg_rectpacking
