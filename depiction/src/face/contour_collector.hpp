// Receives a glyph outline from the font parser and flattens it into polygon contours.
#pragma once

#include <vector>

#include "geom/geom.hpp"

namespace morvik::font {

// A contour in font units, implicitly closed (the closing edge is not stored).
using Contour = geom::Ring;

// Sink for the five outline operations of the font parser. Coordinates arrive in single
// precision and are widened to double before any arithmetic. Every curve segment becomes
// exactly 8 straight edges; contours with fewer than 3 points are dropped.
struct ContourCollector {
    std::vector<Contour> contours;  // finished contours, in emission order
    Contour current;                // the contour being built

    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float x1, float y1, float x, float y);
    void curve_to(float x1, float y1, float x2, float y2, float x, float y);
    void close();

    // Keeps the current contour when it has 3 or more points, then starts none.
    void flush();
};

}  // namespace morvik::font
