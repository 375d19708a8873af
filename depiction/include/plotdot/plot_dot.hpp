// Plot dots: a normalised per-atom score shown as concentric shaded disks.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geom/geom.hpp"

namespace morvik::plotdot {

// One ring of a dot: its radius as a fraction of a full dot's radius, and a signed colour level
// in -1 ... 1 that the caller maps to a colour.
struct DotRing {
    double radius = 0.0;
    double color = 0.0;

    friend bool operator==(const DotRing&, const DotRing&) = default;
};

// One disk to paint.
struct ShadeDisk {
    double radius_frac = 0.0;
    double color_z = 0.0;
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const ShadeDisk&, const ShadeDisk&) = default;
};

// Scores with a magnitude below this draw nothing.
inline constexpr double PLOTDOT_MIN_SCORE = 0.05;

class PlotDot {
public:
    // `levels` rings at most; 0 is taken as 1. A count too large to hold its fraction list
    // throws std::length_error or std::bad_alloc.
    explicit PlotDot(std::size_t levels);

    // The rings of score z, central disk first, then outwards; empty when |z| < 0.05.
    std::vector<DotRing> rings(double z) const;

    // The disks of many atoms (the shorter list decides how many) in painting order: ascending
    // by |color_z|, then by radius_frac, equal ones in atom order and then ring order.
    std::vector<ShadeDisk> disks(std::span<const double> zs,
                                 std::span<const geom::Point> coords) const;

    // f[i] = (i + 1) / n.
    std::span<const double> fractions() const { return fractions_; }

private:
    std::vector<double> fractions_;
};

}  // namespace morvik::plotdot
