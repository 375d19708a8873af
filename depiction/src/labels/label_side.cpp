/*
 * Sums the offsets from the atom to its neighbours and turns the direction of that sum into a
 * side. Y grows downward, so a positive sum means the bonds go down and the hydrogens go north. A
 * single steep bond still gives east.
 */
#include "labels/label_side.hpp"

#include <array>
#include <cmath>

namespace morvik::labels {

namespace {

// Bonds steeper than this (|dy / dx|, just under tan 70°) put the hydrogens above or below.
constexpr double STEEP_RATIO = 2.747477;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

constexpr std::array<std::string_view, 9> WEST_WHEN_ISOLATED{"O", "S", "F", "I", "Cl",
                                                             "Br", "Se", "Te", "At"};

}  // namespace

AtomLabelSide label_side_for(const std::vector<geom::Point>& neighbours, std::string_view center,
                             double x, double y) {
    if (neighbours.empty()) {
        for (const std::string_view symbol : WEST_WHEN_ISOLATED) {
            if (center == symbol) {
                return AtomLabelSide::WEST;
            }
        }
        return AtomLabelSide::EAST;
    }
    double sx = 0.0;
    double sy = 0.0;
    for (const geom::Point& n : neighbours) {
        sx += n.x - x;
        sy += n.y - y;
    }
    // A sum with almost no x part counts as steep and skips the division. Two opposite bonds
    // cancel to (0, 0), so they get south, because sy is not above 0.
    const double ratio = std::abs(sx) > 0.0001 ? std::abs(sy / sx) : 1000.0;
    if (ratio <= STEEP_RATIO) {
        return sx > 0.0 ? AtomLabelSide::WEST : AtomLabelSide::EAST;
    }
    const AtomLabelSide basic = sy > 0.0 ? AtomLabelSide::NORTH : AtomLabelSide::SOUTH;
    if (neighbours.size() == 1) {
        return AtomLabelSide::EAST;
    }
    if (neighbours.size() == 3) {
        for (const geom::Point& n : neighbours) {
            const double dx = n.x - x;
            const double dy = n.y - y;
            // A vertical bond decides by its own direction, even against the sum, and must leave
            // before the division by dx. Offsets (0, -1), (0.9, 0.8) and (-0.9, 0.8) sum to about
            // (0, 0.6), which alone gives north, yet the first bond makes it south.
            if (std::abs(dx) < 1e-9) {
                return dy > 0.0 ? AtomLabelSide::NORTH : AtomLabelSide::SOUTH;
            }
            const double angle = std::atan(dy / dx) * DEGREES_PER_RADIAN;
            if (basic == AtomLabelSide::NORTH && angle >= 80.0 && angle < 100.0) {
                return AtomLabelSide::NORTH;
            }
            if (basic == AtomLabelSide::SOUTH && angle >= -100.0 && angle < -80.0) {
                return AtomLabelSide::SOUTH;
            }
        }
    }
    return basic;
}

}  // namespace morvik::labels
