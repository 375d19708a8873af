// The side of a label relative to its edge; stored as a property value on labels and label dummies.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/ruv_enum.hpp"

namespace morvik::core::adapters {

MORVIK_RUV_ENUM(LabelSide, UNKNOWN, ABOVE, BELOW, INLINE)

}  // namespace morvik::core::adapters
