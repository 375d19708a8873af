// A rigid motion of the plane: a rotation or a reflection followed by a translation.
#pragma once

#include "geom/geom.hpp"

namespace morvik::align {

// (c, s) is the cosine and sine of the fitted angle; det is 1.0 for a rotation, -1.0 for a
// reflection.
//   det = 1:  (x, y) -> (c*x - s*y + tx, s*x + c*y + ty)
//   det = -1: (x, y) -> (c*x + s*y + tx, s*x - c*y + ty), the mirror in the line through the
//             origin at half the angle
struct Transform {
    double c = 1.0;
    double s = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    double det = 1.0;

    friend bool operator==(const Transform&, const Transform&) = default;
};

inline constexpr Transform IDENTITY_TRANSFORM{};

// The image of (x, y): a reflection when det < 0, a rotation otherwise.
inline geom::Point apply(const Transform& t, double x, double y) {
    if (t.det >= 0.0) {
        return {(t.c * x - t.s * y) + t.tx, (t.s * x + t.c * y) + t.ty};
    }
    return {(t.c * x + t.s * y) + t.tx, (t.s * x - t.c * y) + t.ty};
}

}  // namespace morvik::align
