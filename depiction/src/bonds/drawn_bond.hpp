// A bond as the depiction draws it, and the joining of centred multiple bonds to their
// neighbouring single bonds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bonds/bond_strokes.hpp"
#include "geom/geom.hpp"

namespace morvik::bonds {

struct DrawnBond {
    std::optional<geom::Point> interior;  // ring normal, else the bond's own interior vector
    std::optional<std::string> stereo;
    std::optional<Trims> trims;           // set by join_centered_multibonds
    double x1 = 0.0;                      // drawn start (at the begin atom) and end
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double order = 0.0;
    std::int32_t index = 0;
    std::int32_t begin = 0;
    std::int32_t end = 0;
    bool begin_labelled = false;
    bool end_labelled = false;

    friend bool operator==(const DrawnBond&, const DrawnBond&) = default;
};

// At every unlabelled atom where a centred double or triple bond meets one or two plain single
// bonds, trims the multiple bond's strokes so that they end on the single bonds' centre lines;
// with one single bond, also moves that bond's shared end onto the multiple bond's outer
// stroke on the side away from it. Works from the end points as given.
void join_centered_multibonds(std::vector<DrawnBond>& bonds);

}  // namespace morvik::bonds
