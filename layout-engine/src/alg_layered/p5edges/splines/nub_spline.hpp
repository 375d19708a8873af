// Clamped non-uniform B-splines in polar form: a polyline of control points becomes a chain of
// Bezier pieces by knot insertion.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/kvector.hpp"

namespace morvik::alg_layered::p5edges::splines {

// A control point with its polar label: `dimension` non-decreasing knots whose blossom it is.
struct PolarCP {
    std::vector<double> label;
    morvik::graph::KVector point;
};

struct NubSpline {
    std::vector<double> knots;
    std::vector<PolarCP> polar_cps;
    std::size_t dimension = 0;
    double min_knot = 0.0;
    double max_knot = 1.0;
    bool clamped = true;
    bool bezier = false;

    // A clamped spline of degree `dimension` over the points; fewer than dimension + 1 points are
    // padded with copies of the first one.
    static NubSpline new_clamped(std::size_t dimension, std::vector<morvik::graph::KVector> points);

    // Inserts every interior knot up to multiplicity `dimension`, leaving the Bezier control points.
    void to_bezier();

    // The Bezier control points except the very first (the last point of the curve included).
    std::vector<morvik::graph::KVector> get_bezier_cp();
};

}  // namespace morvik::alg_layered::p5edges::splines
