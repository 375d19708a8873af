/*
 * Finds the rotation, or where permitted the reflection, plus the translation that brings one list
 * of points closest in the least-squares sense to a second list paired with it by position.
 */
#include "align/kabsch_2d.hpp"

#include <cmath>
#include <string>

#include "fail.hpp"

namespace morvik::align {

Transform kabsch_2d(std::span<const geom::Point> src, std::span<const geom::Point> dst,
                    bool allow_reflect) {
    if (src.size() != dst.size()) {
        fail("src/dst length mismatch: " + std::to_string(src.size()) + " vs " +
             std::to_string(dst.size()));
    }
    if (src.empty()) return IDENTITY_TRANSFORM;

    const geom::Point cs = geom::mean_point(src);
    const geom::Point cd = geom::mean_point(dst);

    // Cross-covariance of the centred point sets.
    double hxx = 0.0;
    double hyx = 0.0;
    double hyy = 0.0;
    double hxy = 0.0;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const double ax = src[i].x - cs.x;
        const double ay = src[i].y - cs.y;
        const double bx = dst[i].x - cd.x;
        const double by = dst[i].y - cd.y;
        hxx += ax * bx;
        hyx += ay * bx;
        hyy += ay * by;
        hxy += ax * by;
    }

    // The summed dot product after turning by theta is (hxx + hyy)·cos + (hxy - hyx)·sin, and
    // atan2 gives the angle of its maximum. A single pair has all sums 0, so theta is 0 and the
    // result is a pure translation.
    const double theta = std::atan2(hxy - hyx, hxx + hyy);
    Transform t;
    t.c = std::cos(theta);
    t.s = std::sin(theta);

    if (allow_reflect) {
        // Correlations reached by the best rotation and by the best reflection; the reflection
        // wins only when strictly better.
        const double score_rot = (hxx + hyy) * std::cos(theta) + (hxy - hyx) * std::sin(theta);
        // A reflection takes (x, y) to (c·x + s·y, s·x - c·y), so the signs of hyy and hyx flip in
        // the sum to maximise.
        const double phi = std::atan2(hxy + hyx, hxx - hyy);
        const double score_ref = (hxx - hyy) * std::cos(phi) + (hxy + hyx) * std::sin(phi);
        if (score_ref > score_rot) {
            t.c = std::cos(phi);
            t.s = std::sin(phi);
            t.det = -1.0;
            const double mx = t.c * cs.x + t.s * cs.y;
            const double my = t.s * cs.x - t.c * cs.y;
            t.tx = cd.x - mx;
            t.ty = cd.y - my;
            return t;
        }
    }

    t.det = 1.0;
    // The sums used centred points, so the translation must carry the turned source centroid onto
    // cd.
    const double mx = t.c * cs.x - t.s * cs.y;
    const double my = t.c * cs.y + t.s * cs.x;
    t.tx = cd.x - mx;
    t.ty = cd.y - my;
    return t;
}

}  // namespace morvik::align
