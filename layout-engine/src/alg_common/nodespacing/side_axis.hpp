// The axis along one side of a node: y on EAST and WEST, x on NORTH and SOUTH.
#pragma once

#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_common::nodespacing {

// Along a vertical side (EAST, WEST) extents are heights and the leading and trailing ends are
// top and bottom; along a horizontal side (NORTH, SOUTH) they are widths, left and right.
struct SideAxis {
    bool vertical;

    static constexpr SideAxis of(core::options_gen::PortSide side) noexcept {
        return {side == core::options_gen::PortSide::EAST || side == core::options_gen::PortSide::WEST};
    }

    constexpr double along(const graph::KVector& v) const noexcept { return vertical ? v.y : v.x; }
    constexpr double& along(graph::KVector& v) const noexcept { return vertical ? v.y : v.x; }
    constexpr double start(const graph::RuvRectangle& r) const noexcept { return vertical ? r.y : r.x; }
    constexpr double extent(const graph::RuvRectangle& r) const noexcept { return vertical ? r.height : r.width; }
    constexpr double& lead(graph::Spacing& s) const noexcept { return vertical ? s.top : s.left; }
    constexpr double lead(const graph::Spacing& s) const noexcept { return vertical ? s.top : s.left; }
    constexpr double& trail(graph::Spacing& s) const noexcept { return vertical ? s.bottom : s.right; }
    constexpr double trail(const graph::Spacing& s) const noexcept { return vertical ? s.bottom : s.right; }
};

}  // namespace morvik::alg_common::nodespacing
