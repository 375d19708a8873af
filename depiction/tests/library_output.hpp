/*
 * Gives the shape tests one call that walks a shape's polygons and checks ring size, winding and
 * corners, reading the winding from the sign of a shoelace sum.
 */
#pragma once
// Checks shared by the shape tests: the output contract of the polygon library.

#include <gtest/gtest.h>

#include <cstddef>

#include "geom/ops/shape.hpp"

namespace morvik::geom::ops {

// Square (0,0), (1,0), (1,1), (0,1): the terms are 0, 0, 1 and 1, so the result is 0.5 * 2 = 1,
// positive for counter-clockwise with y up.
inline double signed_area(const Ring& ring) {
    double sum = 0.0;
    for (std::size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
        sum += ring[prev].x * ring[i].y - ring[i].x * ring[prev].y;
    }
    return 0.5 * sum;
}

// Exteriors counter-clockwise, holes clockwise, at least 3 points, no repeated or collinear point.
inline void expect_library_output(const Shape& shape) {
    for (const Polygon& polygon : shape.polygons()) {
        // A failed ASSERT leaves this function alone; the calling test goes on.
        ASSERT_FALSE(polygon.empty());
        for (std::size_t r = 0; r < polygon.size(); ++r) {
            const Ring& ring = polygon[r];
            ASSERT_GE(ring.size(), 3u);
            if (r == 0) {
                EXPECT_GT(signed_area(ring), 0.0) << "exterior must run counter-clockwise";
            } else {
                EXPECT_LT(signed_area(ring), 0.0) << "hole must run clockwise";
            }
            const std::size_t n = ring.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Point& a = ring[(i + n - 1) % n];
                const Point& b = ring[i];
                const Point& c = ring[(i + 1) % n];
                EXPECT_NE(a, b) << "repeated point";
                // Compared with exact zero, without tolerance: a slight bend passes, while a spike
                // that doubles back fails.
                const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                EXPECT_NE(cross, 0.0) << "collinear point " << b.x << "," << b.y;
            }
        }
    }
}

}  // namespace morvik::geom::ops
