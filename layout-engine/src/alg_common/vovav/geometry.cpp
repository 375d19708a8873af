/*
 * Tests whether two node rectangles touch, measures the travel between them along a direction, and
 * formats points for error messages. A distance is found by splitting both rectangles into
 * directed sides and tracing each pair both ways, keeping the smallest result. The functions share
 * no state.
 */
#include "alg_common/vovav/geometry.hpp"

#include <array>
#include <charconv>
#include <limits>

#include "alg_common/ruvmath/trace_rays.hpp"
#include "alg_common/vovav/fuzzy_compare.hpp"
#include "core/duvaved/float_ops.hpp"

namespace morvik::alg_common::vovav {

using graph::KVector;

std::string point_text(const KVector& p) {
    // Two shortest-form doubles take at most 24 characters each, so with the four of punctuation
    // 52 are enough and neither conversion can run out of room.
    char buffer[80];
    char* out = buffer;
    *out++ = '(';
    out = std::to_chars(out, buffer + sizeof buffer, p.x).ptr;
    *out++ = ',';
    *out++ = ' ';
    out = std::to_chars(out, buffer + sizeof buffer, p.y).ptr;
    *out++ = ')';
    return std::string(buffer, out);
}

bool touches(const Node& n, const Node& m) noexcept {
    const graph::RuvRectangle& a = n.rect;
    const graph::RuvRectangle& b = m.rect;
    // Equality within the tolerance counts as touching: a right edge at 10 and a left edge at
    // 10.00005 compare as 0 and pass.
    return fuzzy_compare(a.x, b.x + b.width, TOLERANCE) <= 0 && fuzzy_compare(b.x, a.x + a.width, TOLERANCE) <= 0 &&
           fuzzy_compare(a.y, b.y + b.height, TOLERANCE) <= 0 && fuzzy_compare(b.y, a.y + a.height, TOLERANCE) <= 0;
}

namespace {

struct Segment {
    KVector start;
    KVector end;
};

// Top, left, right and bottom, directed as the tracing expects them.
std::array<Segment, 4> sides(const graph::RuvRectangle& r) noexcept {
    const KVector tl{r.x, r.y};
    const KVector tr{r.x + r.width, r.y};
    const KVector bl{r.x, r.y + r.height};
    const KVector br{r.x + r.width, r.y + r.height};
    return {Segment{tl, tr}, Segment{tl, bl}, Segment{br, tr}, Segment{br, bl}};
}

}  // namespace

double distance(const Node& n, const Node& m, const KVector& dir) noexcept {
    using core::duvaved::min_ignoring_nan;
    const std::array<Segment, 4> ns = sides(n.rect);
    const std::array<Segment, 4> ms = sides(m.rect);
    const KVector back = -dir;
    // Infinity stays the result when no trace gives a smaller number.
    double result = std::numeric_limits<double>::infinity();
    for (const Segment& s : ns) {
        for (const Segment& o : ms) {
            const double r1 = ruvmath::trace_rays(s.start, s.end, o.start, o.end, dir);
            const double r2 = ruvmath::trace_rays(o.start, o.end, s.start, s.end, back);
            result = min_ignoring_nan(result, min_ignoring_nan(r1, r2));
        }
    }
    return result;
}

}  // namespace morvik::alg_common::vovav
