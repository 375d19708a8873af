// Module functions over bond spacing, the element table, rigid alignment, plot dots and halos.
#include <cmath>
#include <string>
#include <vector>

#include "align/kabsch_2d.hpp"
#include "align/rigid_align.hpp"
#include "bonds/bond_strokes.hpp"
#include "binder.hpp"
#include "elements/element_table.hpp"
#include "functions.hpp"
#include "geom/geom.hpp"
#include "plotdot/plot_dot.hpp"

namespace morvik::pymod {

namespace {

// Keeps the list order, so the point at position i of the Python list is still at position i for
// the core. Both calls in kabsch_2d rely on this to keep src and dst in step.
std::vector<geom::Point> points_of(const std::vector<PointArg>& list) {
    std::vector<geom::Point> out;
    out.reserve(list.size());
    for (const auto& [x, y] : list) out.push_back({x, y});
    return out;
}

// The index travels with its coordinates, so (7, 1.0, 2.0) becomes one record holding 7, 1.0 and
// 2.0; list positions are preserved too.
std::vector<align::IndexedPoint> indexed_points_of(const std::vector<IndexedPointArg>& list) {
    std::vector<align::IndexedPoint> out;
    out.reserve(list.size());
    for (const auto& [index, x, y] : list) out.push_back({index, x, y});
    return out;
}

}  // namespace

PyRef multi_bond_offset(double length) { return to_python(bonds::multi_bond_offset(length)); }

PyRef element_symbol(std::uint32_t z) {
    // z is unsigned, so this one upper bound keeps the table read in range: z equal to
    // ELEMENT_COUNT already yields "X".
    return to_python(z < elements::ELEMENT_COUNT ? elements::ELEMENT_SYMBOLS[z]
                                                 : std::string_view("X"));
}

PyRef atomic_number(std::string symbol) { return to_python(elements::atomic_number(symbol)); }

PyRef kabsch_2d(std::vector<PointArg> src, std::vector<PointArg> dst, bool allow_reflect) {
    // Tested before any conversion, so 3 src points against 2 dst points end in RuntimeError and
    // the core never sees them. Two empty lists have equal length and go through.
    if (src.size() != dst.size()) raise_runtime_error("src/dst length mismatch");
    const align::Transform t = align::kabsch_2d(points_of(src), points_of(dst), allow_reflect);
    // Python sees a plain tuple, so this order is the interface: callers tell the values apart by
    // position alone.
    return to_python(std::tuple{t.c, t.s, t.tx, t.ty, t.det});
}

PyRef rigid_align_coords(std::vector<IndexedPointArg> template_coords,
                         std::vector<IndexedPointArg> other, std::vector<IndexPairArg> mapping) {
    std::vector<align::IndexPair> pairs;
    pairs.reserve(mapping.size());
    // Each pair is (other, template), the reverse of the order of the two coordinate parameters.
    // Both halves are 32-bit integers, so swapping them would still compile.
    for (const auto& [o, t] : mapping) pairs.push_back({o, t});
    const align::Alignment result = align::rigid_align_coords(
        indexed_points_of(template_coords), indexed_points_of(other), pairs);
    std::vector<IndexedPointArg> aligned;
    aligned.reserve(result.aligned.size());
    for (const align::IndexedPoint& p : result.aligned) aligned.emplace_back(p.index, p.x, p.y);
    return to_python(aligned);
}

PyRef plotdot_rings(double z, std::size_t levels) {
    std::vector<PointArg> rings;
    for (const plotdot::DotRing& ring : plotdot::PlotDot(levels).rings(z)) {
        // PointArg serves here only as a pair of doubles: each item is (radius, color), not a
        // position.
        rings.emplace_back(ring.radius, ring.color);
    }
    return to_python(rings);
}

PyRef plotdot_disks(std::vector<double> zs, std::vector<PointArg> coords, std::size_t levels) {
    std::vector<std::tuple<double, double, double, double>> disks;
    for (const plotdot::ShadeDisk& d : plotdot::PlotDot(levels).disks(zs, points_of(coords))) {
        // All four values are doubles, so the compiler cannot catch a changed order; Python
        // receives (radius_frac, color_z, x, y).
        disks.emplace_back(d.radius_frac, d.color_z, d.x, d.y);
    }
    return to_python(disks);
}

PyRef capsule_halo_path_d(double x1, double y1, double x2, double y2, double ink_radius,
                          double grow) {
    return to_python(geom::capsule_halo_path_d(x1, y1, x2, y2, ink_radius, grow));
}

PyRef disk_halo_path_d(double cx, double cy, double ink_radius, double grow) {
    return to_python(geom::disk_halo_path_d(cx, cy, ink_radius, grow));
}

}  // namespace morvik::pymod
