#include "geom/ops/polygon_library.hpp"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "fail.hpp"
#include "geom/ops/grid_exact.hpp"
#include "geom/ops/offset_contours.hpp"
#include "geom/ops/output_rings.hpp"
#include "geom/ops/piece_union.hpp"
#include "geom/ops/ring_contacts.hpp"
#include "geom/ops/ring_on_grid.hpp"
#include "geom/ops/shared_edges.hpp"

namespace morvik::geom::ops::polygon_library {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_exact::twice_area;
using output_rings::is_clean;
using output_rings::without_collinear;

// Coordinates beyond this magnitude are refused.
constexpr double MAX_COORDINATE = 0x1p500;
// Grid steps across the larger side of the bounding box, as a power of two.
constexpr int GRID_BITS = 30;
// The grid is never finer than the spacing of doubles at the largest coordinate magnitude: with
// its origin on the grid too, every grid point within that magnitude is then a double, so the
// rings found on the grid come out unchanged (far from the origin, where doubles are coarser than
// 2^-30 of the box, the grid is coarser too).
constexpr int MAGNITUDE_BITS = 53;
constexpr double PI = 3.141592653589793;
// Inputs with fewer points are swept along y whatever their shape.
constexpr std::size_t MIN_POINTS_TO_TRANSPOSE = 64;
// Even-odd inputs with at least this many pairs of shared edges go to the library without them
// (see shared_edges); with fewer, the pairs cost the library little, and its result is taken
// from the paths as given.
constexpr std::size_t MIN_SHARED_EDGE_PAIRS = 256;

const char* const ADAPTER_BOUNDS = "Invalid adapter bounds";
const char* const OFFSET_BOUNDS = "Invalid offset bounds";

struct Box {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    bool has_points() const { return xmin <= xmax; }
    void include(const Point& p) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
};

std::string number_text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

[[noreturn]] void refuse(const char* prefix, const std::string& detail) {
    fail(std::string(prefix) + ": " + detail);
}

// Adds every point to the box after checking that it is finite and not too large.
void include_points(Box& box, std::span<const Point> points, const char* prefix) {
    // The range is checked once for the whole ring: `probe` (x - x summed) stays 0 while every
    // coordinate is finite, and the box, whose earlier sides were in range, then holds the
    // extremes. Only a refused ring is walked again to name its first bad point.
    double xmin = box.xmin, ymin = box.ymin, xmax = box.xmax, ymax = box.ymax;
    double probe = 0.0;
    for (const Point& p : points) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
        probe += (p.x - p.x) + (p.y - p.y);
    }
    if (!(probe == 0.0 && xmin >= -MAX_COORDINATE && xmax <= MAX_COORDINATE &&
          ymin >= -MAX_COORDINATE && ymax <= MAX_COORDINATE)) {
        for (const Point& p : points) {
            if (!(std::fabs(p.x) <= MAX_COORDINATE) || !(std::fabs(p.y) <= MAX_COORDINATE)) {
                refuse(prefix, "coordinate (" + number_text(p.x) + ", " + number_text(p.y) +
                                   ") is not finite or exceeds 2^500 in magnitude");
            }
        }
    }
    box = {xmin, ymin, xmax, ymax};
}

void include_shape(Box& box, const Shape& shape, const char* prefix) {
    for (const Polygon& polygon : shape.polygons()) {
        for (const Ring& ring : polygon) include_points(box, ring, prefix);
    }
}

// Grows the box by |dist| on every side, refusing a distance or an extent that is not finite,
// and an outward offset that would reach beyond the coordinates the library takes (its result
// could not be used again).
void grow_box(Box& box, double dist, const char* prefix) {
    const double margin = std::fabs(dist);
    const double grown[4] = {box.xmin - margin, box.ymin - margin, box.xmax + margin,
                             box.ymax + margin};
    if (!std::isfinite(margin) || !std::isfinite(grown[2] - grown[0]) ||
        !std::isfinite(grown[3] - grown[1])) {
        refuse(prefix, "offset by " + number_text(margin) + " has an extent that is not finite");
    }
    for (const double side : grown) {
        if (dist > 0.0 && !(std::fabs(side) <= MAX_COORDINATE)) {
            refuse(prefix, "offset by " + number_text(margin) +
                               " reaches beyond 2^500 in magnitude, the largest coordinate taken");
        }
    }
    box = {grown[0], grown[1], grown[2], grown[3]};
}

// Rounds half away from zero, like llround, without its library call for ordinary values.
cInt round_to_grid(double v) {
    if (!(std::fabs(v) < 0x1p52)) return static_cast<cInt>(std::llround(v));
    auto whole = static_cast<cInt>(v);  // towards zero, exact here
    const double rest = v - static_cast<double>(whole);
    if (rest >= 0.5) {
        ++whole;
    } else if (rest <= -0.5) {
        --whole;
    }
    return whole;
}

// A power-of-two step and a grid-aligned origin at the centre of the box.
class Grid {
public:
    explicit Grid(const Box& box) {
        int exponent = -1022;
        const double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
        if (extent > 0.0) {
            int e = 0;
            std::frexp(extent, &e);  // extent < 2^e
            exponent = std::max(exponent, e - GRID_BITS);
        }
        const double magnitude = std::max(std::max(std::fabs(box.xmin), std::fabs(box.xmax)),
                                          std::max(std::fabs(box.ymin), std::fabs(box.ymax)));
        if (magnitude > 0.0) {
            int e = 0;
            std::frexp(magnitude, &e);
            exponent = std::max(exponent, e - MAGNITUDE_BITS);
        }
        step_ = std::ldexp(1.0, exponent);
        inverse_ = std::ldexp(1.0, -exponent);
        origin_x_ = std::nearbyint((box.xmin * 0.5 + box.xmax * 0.5) * inverse_) * step_;
        origin_y_ = std::nearbyint((box.ymin * 0.5 + box.ymax * 0.5) * inverse_) * step_;
    }

    double grid_length(double length) const { return length * inverse_; }

    IntPoint to_grid(const Point& p) const {
        return {round_to_grid((p.x - origin_x_) * inverse_),
                round_to_grid((p.y - origin_y_) * inverse_)};
    }

    Point from_grid(const IntPoint& q) const {
        const cInt x = transposed_ ? q.Y : q.X;
        const cInt y = transposed_ ? q.X : q.Y;
        return {origin_x_ + static_cast<double>(x) * step_,
                origin_y_ + static_cast<double>(y) * step_};
    }

    // True when grid paths have x and y swapped (mirrored: orientations are reversed).
    bool transposed() const { return transposed_; }

    // Clipper sweeps along y and visits, at every vertex height, each edge spanning it, so its
    // work grows with the number of vertex heights that each edge spans. When the edges span
    // more of the height than of the width (relative to each), as in wide, flat drawings,
    // sweeping along x is cheaper: the paths then get x and y swapped. Small inputs, where the
    // sweep costs little either way, are left as they are.
    void choose_sweep(std::initializer_list<Paths*> groups) {
        std::size_t points = 0;
        for (const Paths* paths : groups) {
            for (const Path& path : *paths) points += path.size();
        }
        if (points < MIN_POINTS_TO_TRANSPOSE) return;
        double across_x = 0.0;
        double across_y = 0.0;
        cInt xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        bool any = false;
        for (const Paths* paths : groups) {
            for (const Path& path : *paths) {
                for (std::size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
                    const IntPoint& q = path[i];
                    across_x += std::fabs(static_cast<double>(q.X - path[prev].X));
                    across_y += std::fabs(static_cast<double>(q.Y - path[prev].Y));
                    if (!any) {
                        xmin = xmax = q.X;
                        ymin = ymax = q.Y;
                        any = true;
                    }
                    xmin = std::min(xmin, q.X);
                    xmax = std::max(xmax, q.X);
                    ymin = std::min(ymin, q.Y);
                    ymax = std::max(ymax, q.Y);
                }
            }
        }
        const double width = static_cast<double>(xmax - xmin);
        const double height = static_cast<double>(ymax - ymin);
        transposed_ = across_y * width > across_x * height;
        if (!transposed_) return;
        for (Paths* paths : groups) {
            for (Path& path : *paths) {
                for (IntPoint& q : path) std::swap(q.X, q.Y);
            }
        }
    }

    Path to_path(std::span<const Point> ring) const {
        Path path(ring.size());
        IntPoint* out = path.data();
        for (const Point& p : ring) *out++ = to_grid(p);
        return path;
    }

    // The ring on the grid, with whether all its coordinates are small (see
    // grid_exact::SMALL_COORDINATE).
    Path to_path(std::span<const Point> ring, bool& small_coordinates) const {
        constexpr auto SMALL = static_cast<std::uint64_t>(grid_exact::SMALL_COORDINATE);
        Path path(ring.size());
        IntPoint* out = path.data();
        // Small coordinates shifted by SMALL lie in [0, 2 SMALL), a power of two: their bits
        // together stay below it.
        std::uint64_t outside = 0;
        for (const Point& p : ring) {
            const IntPoint q = to_grid(p);
            outside |= (static_cast<std::uint64_t>(q.X) + SMALL) | (static_cast<std::uint64_t>(q.Y) + SMALL);
            *out++ = q;
        }
        small_coordinates = outside < 2 * SMALL;
        return path;
    }

    void add_shape(Paths& paths, const Shape& shape) const {
        for (const Polygon& polygon : shape.polygons()) {
            for (const Ring& ring : polygon) {
                if (ring.size() >= 3) paths.push_back(to_path(ring));
            }
        }
    }

    // The collected rings as polygons in output form.
    std::vector<Polygon> polygons(output_rings::Collector& rings) const {
        std::vector<Polygon> polygons;
        for (const auto& refs : rings.polygons(transposed_)) {
            Polygon polygon;
            polygon.reserve(refs.size());
            for (const output_rings::Collector::RingRef& ref : refs) {
                const Path& path = *ref.path;
                Ring ring(path.size());
                Point* out = ring.data();
                if (ref.reversed) {
                    for (auto q = path.rbegin(); q != path.rend(); ++q) *out++ = from_grid(*q);
                } else {
                    for (const IntPoint& q : path) *out++ = from_grid(q);
                }
                polygon.push_back(std::move(ring));
            }
            polygons.push_back(std::move(polygon));
        }
        return polygons;
    }

private:
    double step_ = 1.0;
    double inverse_ = 1.0;
    double origin_x_ = 0.0;
    double origin_y_ = 0.0;
    bool transposed_ = false;
};

// The ring in output form: cleaned, oriented counter-clockwise (exterior) or clockwise (hole).
// Empty when nothing with an area remains.
Ring output_ring(const Path& contour, bool exterior, const Grid& grid) {
    Path cleaned;
    const Path* path = &contour;
    if (!is_clean(contour)) {
        cleaned = without_collinear(contour);
        path = &cleaned;
    }
    if (path->empty()) return {};
    const __int128 area = twice_area(*path);
    if (area == 0) return {};
    // Swapped axes mirror the ring: its orientation on the grid is the reverse.
    Ring ring;
    ring.reserve(path->size());
    if ((area > 0) != (exterior != grid.transposed())) {
        for (auto q = path->rbegin(); q != path->rend(); ++q) ring.push_back(grid.from_grid(*q));
    } else {
        for (const IntPoint& q : *path) ring.push_back(grid.from_grid(q));
    }
    return ring;
}

// The overlay's closed contours as polygons in output form, taken in the order of the library's
// tree of outer rings and holes (depth first, which puts every exterior before the exteriors
// inside its holes), read from how the rings nest. Roles come from how the rings nest too, not
// from the overlay's turns (see output_rings); a ring that touches itself is split at the touch,
// as the pieces that only touch are separate polygons (or a hole that touches its exterior).
std::vector<Polygon> polygons_of(Paths contours, const Grid& grid, Use use = Use::SHAPE) {
    // The tree leaves out contours of fewer than 3 points.
    std::erase_if(contours, [](const Path& contour) { return contour.size() < 3; });
    output_rings::Collector rings(true, use == Use::SHAPE);
    for (const std::uint32_t k : output_rings::tree_order(contours)) rings.add(std::move(contours[k]));
    return grid.polygons(rings);
}

ClipperLib::PolyFillType fill_type(FillRule rule) {
    return rule == FillRule::EVEN_ODD ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
}

// Runs the overlay of the subject and clip paths into `contours`. Its rings may touch themselves
// or one another, and where they do the overlay may wind them wrongly; polygons_of sorts them out
// (its strictly simple mode, which splits rings where they touch, costs seconds on outputs with a
// few hundred touching rings and winds no better). The contours are asked for flat: the library's
// tree of outer rings and holes costs about the cube of the size of operands that share many
// edges, and polygons_of finds the nesting from the finished rings. False when there is nothing
// to overlay: Clipper refuses paths without area (fewer than 3 distinct, non-collinear points)
// and then reports failure for an overlay of nothing, which is the empty result. Clipper's own
// refusals abort with `bounds_prefix`.
bool run_overlay(ClipperLib::ClipType type, const Paths& subject, const Paths& clip,
                 ClipperLib::PolyFillType fill, Paths& contours, const char* failure,
                 const char* bounds_prefix) {
    try {
        ClipperLib::Clipper clipper;
        const bool has_subject = clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        const bool has_clip = clipper.AddPaths(clip, ClipperLib::ptClip, true);
        if (!has_subject && !has_clip) return false;
        if (!clipper.Execute(type, contours, fill, fill)) fail(failure);
    } catch (const ClipperLib::clipperException& e) {
        refuse(bounds_prefix, e.what());
    }
    return true;
}

std::vector<Polygon> execute(ClipperLib::ClipType type, const Paths& subject, const Paths& clip,
                             ClipperLib::PolyFillType fill, const Grid& grid, Use use = Use::SHAPE) {
    Paths contours;
    if (!run_overlay(type, subject, clip, fill, contours, "polygon overlay failed", ADAPTER_BOUNDS)) return {};
    return polygons_of(std::move(contours), grid, use);
}

// The outline of an offset resolved by the overlay that keeps where it winds positively (on
// swapped axes, which mirror it, negatively).
std::vector<Polygon> resolve_offset(Paths outline, Grid& grid) {
    grid.choose_sweep({&outline});
    const ClipperLib::PolyFillType fill =
        grid.transposed() ? ClipperLib::pftNegative : ClipperLib::pftPositive;
    Paths contours;
    if (!run_overlay(ClipperLib::ctUnion, outline, {}, fill, contours, "polygon offset failed", OFFSET_BOUNDS)) {
        return {};
    }
    return polygons_of(std::move(contours), grid);
}

// Replaces even-odd paths by the same region without their shared edges, where they share many.
void drop_shared_edges(Paths& paths) {
    if (std::optional<Paths> loops = shared_edges::without_shared_edges({&paths}, MIN_SHARED_EDGE_PAIRS)) {
        paths = std::move(*loops);
    }
}

offset_contours::ArcSteps arc_steps(double grid_delta, double theta) {
    return {grid_delta, std::clamp(theta, PI / 100.0, PI / 4.0)};
}

}  // namespace

std::vector<Polygon> normalise(std::span<const Ring> contours, FillRule rule) {
    Box box;
    for (const Ring& ring : contours) include_points(box, ring, ADAPTER_BOUNDS);
    if (!box.has_points()) return {};
    Grid grid(box);
    Paths subject;
    subject.reserve(contours.size());
    for (const Ring& ring : contours) {
        if (ring.size() >= 3) subject.push_back(grid.to_path(ring));
    }
    if (rule == FillRule::EVEN_ODD) drop_shared_edges(subject);
    grid.choose_sweep({&subject});
    return execute(ClipperLib::ctUnion, subject, {}, fill_type(rule), grid);
}

std::vector<Polygon> normalise(const Shape& shape, FillRule rule) {
    Box box;
    include_shape(box, shape, ADAPTER_BOUNDS);
    if (!box.has_points()) return {};
    Grid grid(box);
    Paths subject;
    grid.add_shape(subject, shape);
    if (rule == FillRule::EVEN_ODD) drop_shared_edges(subject);
    grid.choose_sweep({&subject});
    return execute(ClipperLib::ctUnion, subject, {}, fill_type(rule), grid);
}

namespace {

// Polygons in output form carried to the grid, one piece each, for the boundary tracer.
struct GridPieces {
    Paths rings;
    std::vector<std::size_t> first{0};
    std::vector<std::uint32_t> group;
    bool traceable = true;  // false when a ring lost its turn on the grid

    void add(std::span<const Polygon> polygons, std::uint32_t of_group, const Grid& grid) {
        for (const Polygon& polygon : polygons) {
            if (polygon.empty() || polygon.front().size() < 3) continue;
            const std::size_t start = rings.size();
            for (const Ring& ring : polygon) {
                if (ring.size() < 3) continue;
                bool small_coordinates = false;
                Path path = grid.to_path(ring, small_coordinates);
                __int128 area = 0;
                if (const std::optional<__int128> clean = output_rings::clean_twice_area(path, small_coordinates)) {
                    area = *clean;
                } else {
                    path = without_collinear(path);
                    if (!path.empty()) area = twice_area(path);
                }
                const bool exterior = rings.size() == start;
                if (path.empty()) {
                    if (exterior) break;
                    continue;
                }
                if ((area > 0) != exterior) traceable = false;
                rings.push_back(std::move(path));
            }
            if (rings.size() > start) {
                first.push_back(rings.size());
                group.push_back(of_group);
            }
        }
    }
};

// The traced polygons in output form, their roles checked as the overlay's are (see
// polygons_of): the tracer rounds its crossings to the grid too.
std::vector<Polygon> grid_polygons(std::vector<Paths> traced, const Grid& grid, Use use = Use::SHAPE) {
    output_rings::Collector rings(false, use == Use::SHAPE);
    for (Paths& polygon : traced) {
        for (Path& ring : polygon) rings.add(std::move(ring));
    }
    return grid.polygons(rings);
}

}  // namespace

std::vector<Polygon> unite(std::span<const Polygon> pieces, Use use) {
    Box box;
    for (const Polygon& polygon : pieces) {
        for (const Ring& ring : polygon) include_points(box, ring, ADAPTER_BOUNDS);
    }
    if (!box.has_points()) return {};
    Grid grid(box);
    GridPieces on_grid;
    on_grid.add(pieces, 0, grid);
    if (on_grid.rings.empty()) return {};
    if (on_grid.traceable) {
        if (std::optional<std::vector<Paths>> traced = piece_union::unite(on_grid.rings, on_grid.first)) {
            return grid_polygons(std::move(*traced), grid, use);
        }
    }
    grid.choose_sweep({&on_grid.rings});
    return execute(ClipperLib::ctUnion, on_grid.rings, {}, ClipperLib::pftNonZero, grid, use);
}

namespace {

// The overlay of subject and clip under the non-zero rule, on the grid of their bounding box.
// `output_form`: both are in the library's output form, where every point is inside at most one
// ring of a shape (but for the rings themselves), so their symmetric difference is the even-odd
// region of all their rings.
std::vector<Polygon> overlay_on_grid(Overlay op, const Shape& subject, const Shape& clip, Grid& grid,
                                     bool output_form) {
    Paths subject_paths;
    Paths clip_paths;
    grid.add_shape(subject_paths, subject);
    grid.add_shape(clip_paths, clip);
    if (op == Overlay::XOR && output_form) {
        if (std::optional<Paths> loops =
                shared_edges::without_shared_edges({&subject_paths, &clip_paths}, MIN_SHARED_EDGE_PAIRS)) {
            grid.choose_sweep({&*loops});
            return execute(ClipperLib::ctUnion, *loops, {}, ClipperLib::pftEvenOdd, grid);
        }
    }
    grid.choose_sweep({&subject_paths, &clip_paths});
    ClipperLib::ClipType type = ClipperLib::ctUnion;
    switch (op) {
        case Overlay::UNION: type = ClipperLib::ctUnion; break;
        case Overlay::DIFFERENCE: type = ClipperLib::ctDifference; break;
        case Overlay::XOR: type = ClipperLib::ctXor; break;
    }
    return execute(type, subject_paths, clip_paths, ClipperLib::pftNonZero, grid);
}

}  // namespace

std::vector<Polygon> overlay(Overlay op, const Shape& subject, const Shape& clip) {
    Box box;
    include_shape(box, subject, ADAPTER_BOUNDS);
    include_shape(box, clip, ADAPTER_BOUNDS);
    if (!box.has_points()) return {};
    Grid grid(box);
    return overlay_on_grid(op, subject, clip, grid, false);
}

std::vector<Polygon> overlay_outputs(Overlay op, const Shape& subject, const Shape& clip) {
    Box box;
    include_shape(box, subject, ADAPTER_BOUNDS);
    include_shape(box, clip, ADAPTER_BOUNDS);
    if (!box.has_points()) return {};
    Grid grid(box);
    GridPieces on_grid;
    on_grid.add(subject.polygons(), 0, grid);
    on_grid.add(clip.polygons(), 1, grid);
    if (on_grid.traceable && on_grid.rings.size() > 0) {
        piece_union::Keep keep = piece_union::Keep::UNION;
        switch (op) {
            case Overlay::UNION: keep = piece_union::Keep::UNION; break;
            case Overlay::DIFFERENCE: keep = piece_union::Keep::DIFFERENCE; break;
            case Overlay::XOR: keep = piece_union::Keep::XOR; break;
        }
        if (std::optional<std::vector<Paths>> traced =
                piece_union::overlay(keep, on_grid.rings, on_grid.first, on_grid.group)) {
            return grid_polygons(std::move(*traced), grid);
        }
    }
    // The tracer declined: the library overlays the same operands on the same grid.
    return overlay_on_grid(op, subject, clip, grid, true);
}

namespace {

// The ring without the points that lie within `tolerance` of the chord between the points kept
// round them (Douglas-Peucker, from the first point and the one farthest from it); the ring as
// it is when fewer than 3 points would remain.
Path simplified(const Path& ring, double tolerance) {
    const std::size_t n = ring.size();
    if (n < 4) return ring;
    const auto distance_squared = [&](std::size_t i, std::size_t j) {
        const double dx = static_cast<double>(ring[i].X - ring[j].X);
        const double dy = static_cast<double>(ring[i].Y - ring[j].Y);
        return dx * dx + dy * dy;
    };
    std::size_t far = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (distance_squared(i, 0) > distance_squared(far, 0)) far = i;
    }
    std::vector<std::uint8_t> keep(n, 0);
    keep[0] = 1;
    keep[far] = 1;
    // Stretches still to look at, from point a to point b (n stands for point 0 again).
    std::vector<std::pair<std::size_t, std::size_t>> open{{far, n}, {0, far}};
    while (!open.empty()) {
        const auto [a, b] = open.back();
        open.pop_back();
        const IntPoint& p = ring[a];
        const IntPoint& q = ring[b % n];
        const double dx = static_cast<double>(q.X - p.X);
        const double dy = static_cast<double>(q.Y - p.Y);
        const double length = std::sqrt(dx * dx + dy * dy);
        std::size_t worst = a;
        double worst_distance = tolerance;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double ex = static_cast<double>(ring[i].X - p.X);
            const double ey = static_cast<double>(ring[i].Y - p.Y);
            const double distance = length > 0.0 ? std::fabs(ex * dy - ey * dx) / length
                                                  : std::sqrt(ex * ex + ey * ey);
            if (distance > worst_distance) {
                worst_distance = distance;
                worst = i;
            }
        }
        if (worst != a) {
            keep[worst] = 1;
            open.push_back({worst, b});
            open.push_back({a, worst});
        }
    }
    Path out;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) out.push_back(ring[i]);
    }
    return out.size() >= 3 ? out : ring;
}

// The grown rings of one polygon (exterior first, each already turned as it must be) as that
// polygon's offset when they neither meet themselves nor one another; absent otherwise.
std::optional<Polygon> rings_as_they_are(const Paths& outlines, const Grid& grid) {
    if (rings_meet(outlines)) return std::nullopt;
    Polygon polygon;
    polygon.reserve(outlines.size());
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        Ring ring = output_ring(outlines[k], k == 0, grid);
        if (ring.empty()) return std::nullopt;
        polygon.push_back(std::move(ring));
    }
    return polygon;
}

// How far the chord of one arc step lies inside its arc.
double chord_error(const offset_contours::ArcSteps& steps) {
    return std::fabs(steps.delta) * (1.0 - std::cos(steps.theta * 0.5));
}

// The offset of each polygon of a shape in output form, grown by steps.delta > 0, polygon by
// polygon: polygons whose moved rings stay apart keep them as they are, the others are resolved by
// the overlay one at a time. Different results may overlap one another. With `loose`, polygons
// that need the overlay are first simplified within the arcs' own chord error: where a glyph's
// tight inner curves fold the grown outline over itself, that cuts the overlay's work from the
// square of the points on such a curve.
std::vector<Polygon> grown_pieces(const Shape& shape, const offset_contours::ArcSteps& steps,
                                  const Grid& grid, bool loose = false) {
    std::vector<Polygon> pieces;
    pieces.reserve(shape.polygons().size());
    Paths outlines;
    for (const Polygon& polygon : shape.polygons()) {
        outlines.clear();
        bool apart = true;
        bool any_detour = false;
        for (const Ring& ring : polygon) {
            bool detoured = false;
            Path outline = offset_contours::closed_ring(grid.to_path(ring), steps, &detoured,
                                                        polygon.size() == 1);
            any_detour = any_detour || detoured;
            const bool exterior = &ring == &polygon.front();
            if (outline.size() < 3 || (twice_area(outline) > 0) != exterior) {
                apart = false;
                break;
            }
            outlines.push_back(std::move(outline));
        }
        // An outline that goes back through a vertex nearly always meets itself: the overlay
        // resolves it without the test.
        if (apart && !any_detour) {
            if (std::optional<Polygon> piece = rings_as_they_are(outlines, grid)) {
                pieces.push_back(std::move(*piece));
                continue;
            }
        }
        if (!apart || loose) {
            Paths paths;
            for (const Ring& ring : polygon) {
                if (ring.size() < 3) continue;
                paths.push_back(loose ? simplified(grid.to_path(ring), chord_error(steps))
                                      : grid.to_path(ring));
            }
            outlines = offset_contours::closed(paths, steps);
        }
        Grid own = grid;  // the overlay may choose its own sweep
        for (Polygon& piece : resolve_offset(std::move(outlines), own)) {
            pieces.push_back(std::move(piece));
        }
        outlines = Paths();
    }
    return pieces;
}

// True when no two of the polygons have meeting boxes (so none overlaps or holds another).
bool boxes_apart(std::span<const Polygon> polygons) {
    if (polygons.size() < 2) return true;
    std::vector<Box> boxes(polygons.size());
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        for (const Point& p : polygons[k].front()) boxes[k].include(p);
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.xmin < b.xmin; });
    // Sweep along x: each box against the earlier ones whose x range reaches it.
    std::vector<const Box*> open;
    for (const Box& box : boxes) {
        std::size_t kept = 0;
        for (const Box* other : open) {
            if (other->xmax < box.xmin) continue;
            open[kept++] = other;
            if (other->ymin <= box.ymax && box.ymin <= other->ymax) return false;
        }
        open.resize(kept);
        open.push_back(&box);
    }
    return true;
}

}  // namespace

namespace {

// The offset of a shape on its grid (see offset).
std::vector<Polygon> offset_on_grid(const Shape& shape, const offset_contours::ArcSteps& steps,
                                    const Grid& grid, bool normal) {
    if (normal && steps.delta > 0.0) {
        // Polygons that grow apart from one another are the offset as they are; otherwise their
        // grown pieces are united.
        std::vector<Polygon> pieces = grown_pieces(shape, steps, grid);
        if (boxes_apart(pieces)) return pieces;
        return unite(pieces);
    }
    Paths paths;
    grid.add_shape(paths, shape);
    Grid own = grid;  // the overlay may choose its own sweep
    return resolve_offset(offset_contours::closed(paths, steps), own);
}

// Polygons some of whose rings lose their shape on the offset's grid (see ring_on_grid), apart
// from the others.
struct CollapsedPolygons {
    Shape kept;       // the other polygons
    Shape lost;       // these polygons
    Paths polylines;  // their rings as closed polylines on the grid
};

std::optional<CollapsedPolygons> collapsed_polygons(const Shape& shape, const Grid& grid) {
    std::optional<CollapsedPolygons> found;
    std::vector<Polygon> kept;
    std::vector<Polygon> lost;
    Paths paths;
    for (std::size_t k = 0; k < shape.polygons().size(); ++k) {
        const Polygon& polygon = shape.polygons()[k];
        paths.clear();
        bool collapsed = false;
        for (std::size_t j = 0; j < polygon.size(); ++j) {
            if (polygon[j].size() < 3) continue;
            paths.push_back(grid.to_path(polygon[j]));
            collapsed = collapsed || lost_on_grid(polygon[j], paths.back(), j == 0);
        }
        if (!collapsed) {
            if (found) kept.push_back(polygon);
            continue;
        }
        if (!found) {
            found.emplace();
            kept.assign(shape.polygons().begin(), shape.polygons().begin() + static_cast<std::ptrdiff_t>(k));
        }
        lost.push_back(polygon);
        for (Path& path : paths) {
            path.push_back(path.front());
            found->polylines.push_back(std::move(path));
        }
    }
    if (found) {
        found->kept = Shape(std::move(kept));
        found->lost = Shape(std::move(lost));
    }
    return found;
}

// The region within steps.delta of the polylines: their outlines resolved together (each winds
// positively round its band, so the positive winding keeps their union).
std::vector<Polygon> strokes(const Paths& polylines, const offset_contours::ArcSteps& steps,
                             const Grid& grid) {
    Paths outlines;
    for (const Path& polyline : polylines) {
        for (Path& outline : offset_contours::open_round(polyline, steps)) outlines.push_back(std::move(outline));
    }
    Grid own = grid;
    return resolve_offset(std::move(outlines), own);
}

// The offset of a shape some of whose polygons lost their shape on the grid. Those are offset
// as the region within |dist| of their boundary, their rings' polylines, added to the region
// they cover when growing and taken out of it when shrinking.
std::vector<Polygon> offset_with_collapsed(const CollapsedPolygons& collapsed, double dist,
                                           const offset_contours::ArcSteps& steps,
                                           const Grid& grid, bool normal) {
    std::vector<Polygon> pieces = offset_on_grid(collapsed.kept, steps, grid, normal);
    std::vector<Polygon> region = normalise(collapsed.lost, FillRule::NON_ZERO);
    Box box;
    for (const Polygon& polygon : region) include_points(box, polygon.front(), OFFSET_BOUNDS);
    // No point of the region lies farther from its boundary than half the box's smaller side:
    // shrinking by that much leaves nothing, and growing by that much covers the region with
    // the boundary's band alone.
    const bool within_band = !(2.0 * std::fabs(dist) < std::min(box.xmax - box.xmin, box.ymax - box.ymin));
    if (dist < 0.0 && within_band) return pieces;
    const offset_contours::ArcSteps band{std::fabs(steps.delta), steps.theta};
    std::vector<Polygon> boundary = strokes(collapsed.polylines, band, grid);
    if (dist > 0.0) {
        if (!within_band) {
            for (Polygon& piece : region) pieces.push_back(std::move(piece));
        }
        for (Polygon& piece : boundary) pieces.push_back(std::move(piece));
        if (boxes_apart(pieces)) return pieces;
        return unite(pieces);
    }
    for (Polygon& piece : overlay(Overlay::DIFFERENCE, Shape(std::move(region)), Shape(std::move(boundary)))) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The offset on the grid fitted to the box that the shape grows to: as it is (`pieces`: as
// grown_pieces gives it for halo_pieces), or from the polylines of polygons that lose their
// shape on that grid.
std::vector<Polygon> offset_shape(const Shape& shape, double dist, double theta, bool normal,
                                  bool pieces) {
    Box box;
    include_shape(box, shape, OFFSET_BOUNDS);
    if (!box.has_points()) return {};
    grow_box(box, dist, OFFSET_BOUNDS);
    const Grid grid(box);
    const offset_contours::ArcSteps steps = arc_steps(grid.grid_length(dist), theta);
    if (std::optional<CollapsedPolygons> collapsed = collapsed_polygons(shape, grid)) {
        return offset_with_collapsed(*collapsed, dist, steps, grid, normal);
    }
    if (pieces) return grown_pieces(shape, steps, grid, true);
    return offset_on_grid(shape, steps, grid, normal);
}

}  // namespace

std::vector<Polygon> offset(const Shape& shape, double dist, double theta, bool normal) {
    return offset_shape(shape, dist, theta, normal, false);
}

std::vector<Polygon> offset_pieces(const Shape& shape, double dist, double theta) {
    return offset_shape(shape, dist, theta, true, true);
}

bool clean_in_doubles(std::span<const Polygon> polygons) {
    // Every coordinate is an integer times 2^low, below 2^high in magnitude.
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (const Polygon& polygon : polygons) {
        if (polygon.empty()) return false;
        for (const Ring& ring : polygon) {
            if (ring.size() < 3) return false;
            for (const Point& p : ring) {
                for (const double v : {p.x, p.y}) {
                    if (!std::isfinite(v)) return false;
                    if (v == 0.0) continue;
                    int e = 0;
                    const double m = std::frexp(std::fabs(v), &e);  // v = m 2^e, 0.5 <= m < 1
                    const auto whole = static_cast<std::uint64_t>(std::ldexp(m, 53));
                    high = std::max(high, e);
                    low = std::min(low, e - 53 + std::countr_zero(whole));
                }
            }
        }
    }
    if (polygons.empty()) return true;
    if (low > high || high - low > 62) return false;
    Paths rings;
    std::vector<std::uint32_t> exterior_of;  // per ring: the index of its polygon's exterior
    for (const Polygon& polygon : polygons) {
        const auto exterior = static_cast<std::uint32_t>(rings.size());
        for (const Ring& ring : polygon) {
            Path path(ring.size());
            for (std::size_t i = 0; i < ring.size(); ++i) {
                path[i] = {static_cast<cInt>(std::ldexp(ring[i].x, -low)), static_cast<cInt>(std::ldexp(ring[i].y, -low))};
            }
            const bool is_exterior = rings.size() == exterior;
            if (!is_clean(path) || (twice_area(path) > 0) != is_exterior) return false;
            rings.push_back(std::move(path));
            exterior_of.push_back(exterior);
        }
    }
    if (!rings_touch_cleanly(rings, {})) return false;
    // Rings that meet only at points nest: each hole lies just inside its own exterior, each
    // exterior inside an even number of rings.
    const output_rings::Nesting nesting = output_rings::nest(rings);
    for (std::uint32_t r = 0; r < rings.size(); ++r) {
        const bool is_exterior = exterior_of[r] == r;
        if (nesting.cancelled[r] || (nesting.depth[r] % 2 == 0) != is_exterior) return false;
        if (!is_exterior && nesting.parent[r] != exterior_of[r]) return false;
    }
    return true;
}

std::vector<Polygon> stroke(std::span<const Point> polyline, double width, double theta) {
    Box box;
    include_points(box, polyline, OFFSET_BOUNDS);
    if (!box.has_points()) return {};
    const double half_width = width * 0.5;
    grow_box(box, half_width, OFFSET_BOUNDS);
    Grid grid(box);
    bool detoured = false;
    Paths outline = offset_contours::open_round(
        grid.to_path(polyline), arc_steps(grid.grid_length(half_width), theta), &detoured);
    // An outline that does not meet itself is the stroke as it is.
    if (!detoured && outline.size() == 1 && outline[0].size() >= 3 && twice_area(outline[0]) > 0) {
        if (std::optional<Polygon> polygon = rings_as_they_are(outline, grid)) return {std::move(*polygon)};
    }
    return resolve_offset(std::move(outline), grid);
}

}  // namespace morvik::geom::ops::polygon_library
