/*
 * Collects outline operations into closed polygons, replacing curves by points sampled at even
 * parameter steps. Points gather in the current contour until a close or the next move flushes it
 * to the finished list. A contour that is never closed stays in current until flush is called.
 */
#include "face/contour_collector.hpp"

#include <utility>

#include "fail.hpp"

namespace morvik::font {

namespace {

constexpr int CURVE_STEPS = 8;

}  // namespace

void ContourCollector::flush() {
    if (current.size() >= 3) {
        contours.push_back(std::move(current));
    }
    // Needed after the move too, since a moved-from vector has no guaranteed contents; it also
    // discards a contour too short to keep.
    current.clear();
}

void ContourCollector::move_to(float x, float y) {
    flush();
    current.push_back({static_cast<double>(x), static_cast<double>(y)});
}

void ContourCollector::line_to(float x, float y) {
    current.push_back({static_cast<double>(x), static_cast<double>(y)});
}

void ContourCollector::quad_to(float x1, float y1, float x, float y) {
    if (current.empty()) {
        fail("quad_to without move_to");
    }
    const geom::Point p0 = current.back();
    const geom::Point p1{static_cast<double>(x1), static_cast<double>(y1)};
    const geom::Point p2{static_cast<double>(x), static_cast<double>(y)};
    // Starts at 1 because the start point is already stored; step 8 gives t = 1 and u = 0, landing
    // on the end point.
    for (int k = 1; k <= CURVE_STEPS; ++k) {
        const double t = k * 0.125;
        const double u = 1.0 - t;
        // t²·P2 + ((1 − t)·2·t·P1 + (1 − t)²·P0)
        const double a = t * t;
        // At k = 4 the weights a, b, c are 0.25, 0.5, 0.25.
        const double b = u * 2.0 * t;
        const double c = u * u;
        current.push_back({a * p2.x + (b * p1.x + c * p0.x), a * p2.y + (b * p1.y + c * p0.y)});
    }
}

void ContourCollector::curve_to(float x1, float y1, float x2, float y2, float x, float y) {
    if (current.empty()) {
        fail("curve_to without move_to");
    }
    const geom::Point p0 = current.back();
    const geom::Point p1{static_cast<double>(x1), static_cast<double>(y1)};
    const geom::Point p2{static_cast<double>(x2), static_cast<double>(y2)};
    const geom::Point p3{static_cast<double>(x), static_cast<double>(y)};
    for (int k = 1; k <= CURVE_STEPS; ++k) {
        const double t = k * 0.125;
        const double u = 1.0 - t;
        // t³·P3 + ((1 − t)·3·t·t·P2 + ((1 − t)·((1 − t)·3)·t·P1 + (1 − t)³·P0))
        const double a = t * t * t;
        // At k = 4 the weights a to d are 0.125, 0.375, 0.375, 0.125.
        const double b = u * 3.0 * t * t;
        const double c = u * (u * 3.0) * t;
        const double d = u * u * u;
        current.push_back({a * p3.x + (b * p2.x + (c * p1.x + d * p0.x)),
                           a * p3.y + (b * p2.y + (c * p1.y + d * p0.y))});
    }
}

// A move after this flushes an empty contour, so nothing is stored twice.
void ContourCollector::close() { flush(); }

}  // namespace morvik::font
