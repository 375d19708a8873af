// An outline in font units with its advance.
#pragma once

#include <optional>

#include "geom/ops/shape.hpp"

namespace morvik::font {

// Font units, y up, pen starting at x = 0 on the baseline. The shape is absent when there is
// no ink.
struct EmOutline {
    std::optional<geom::ops::Shape> shape;
    double advance = 0.0;
};

}  // namespace morvik::font
