// RidIv's graph of rigid components: every node, port, label and edge of one hierarchy level as an
// element with an outline polygon in the layout parent's frame, grouped into the connected
// components that move as a whole, with extension strips where edges leave towards the border.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "alg_common/polyomino/polyomino.hpp"
#include "graph/id.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"

namespace morvik::alg_ridiv {

struct DCElementTag { static constexpr const char* name = "DCElementId"; };
struct DCComponentTag { static constexpr const char* name = "DCComponentId"; };
using DCElementId = graph::Id<DCElementTag>;
using DCComponentId = graph::Id<DCComponentTag>;

// The side of a box towards which an extension runs; the byte values are the polyomino
// directions' (NORTH top, EAST right, SOUTH bottom, WEST left).
using DCDirection = alg_common::polyomino::Direction;

constexpr bool is_horizontal(DCDirection d) noexcept { return d == DCDirection::EAST || d == DCDirection::WEST; }

// A strip that an edge needs between its component and the parent's border.
struct DCExtension {
    // Relative to the element's position: for a vertical direction x is the left end of the
    // strip's cross range and y the edge's inner anchor; for a horizontal one x is the anchor and
    // y the top end of the cross range.
    graph::KVector offset;
    double width = 0.0;  // across the direction
    DCDirection direction = DCDirection::NORTH;
};

struct DCElement {
    std::vector<graph::KVector> outline;  // closed polygon
    std::vector<DCExtension> extensions;
    graph::KVector position;  // componentwise minimum of the outline
    graph::KVector size;      // componentwise maximum minus position
    DCComponentId component{std::numeric_limits<std::uint32_t>::max()};

    // An element with that outline, its bounds computed (NaN coordinates ignored).
    static DCElement from_outline(std::vector<graph::KVector> outline);
};

// The bounds of a component: width and height, and the top left corner with the offset included.
struct DCBounds {
    double width = 0.0;
    double height = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct DCComponent {
    std::vector<DCElementId> elements;  // in the order they were made
    graph::KVector offset;              // the translation of the whole component

    // Over the elements' boxes and the cross ranges of their extensions; NaN values ignored.
    DCBounds compute(const std::vector<DCElement>& all) const;
};

struct DCGraph {
    std::vector<DCElement> elements;
    std::vector<DCComponent> components;
    graph::KVector dimensions;     // the packed size, padding included
    graph::PropertyMap properties; // a copy of the layout parent's options

    // Takes the elements over and makes one component per index list, naming it in its elements.
    static DCGraph make(std::vector<DCElement> elements, std::vector<std::vector<DCElementId>> components);

    DCElement& element(DCElementId id) { return elements[graph::to_index(id)]; }
    const DCElement& element(DCElementId id) const { return elements[graph::to_index(id)]; }
    const DCComponent& component(DCComponentId id) const { return components[graph::to_index(id)]; }
};

}  // namespace morvik::alg_ridiv
