// Geometry of a port's labels, written once over the adapter contract.
#pragma once

#include <cmath>

#include "core/adapters/adapter_graph.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::core::adapters {

// The rectangle enclosing all labels of the port, in the port's coordinates; (0, 0, 0, 0) without
// labels. Operands that are not numbers are ignored in the minima and maxima.
template <AdapterGraph A>
graph::RuvRectangle get_labels_bounds(A& adapter, typename A::PortId port) {
    bool first = true;
    double x = 0.0, y = 0.0, right = 0.0, bottom = 0.0;
    for (auto label : adapter.port_labels(port)) {
        const graph::KVector pos = adapter.get_label_position(label);
        const graph::KVector size = adapter.get_label_size(label);
        if (first) {
            x = pos.x;
            y = pos.y;
            right = pos.x + size.x;
            bottom = pos.y + size.y;
            first = false;
            continue;
        }
        // The extents are taken from the current corner before it moves.
        const double new_right = std::fmax(right, pos.x + size.x);
        const double new_bottom = std::fmax(bottom, pos.y + size.y);
        x = std::fmin(x, pos.x);
        y = std::fmin(y, pos.y);
        right = new_right;
        bottom = new_bottom;
    }
    if (first) return {0.0, 0.0, 0.0, 0.0};
    return {x, y, right - x, bottom - y};
}

// How far the port's labels reach into the node beyond `spacing`; never below 0, 0 for NaN.
template <AdapterGraph A>
double compute_inside_part(A& adapter, typename A::PortId port, double spacing) {
    using options_gen::PortSide;
    const graph::RuvRectangle b = get_labels_bounds(adapter, port);
    const graph::KVector size = adapter.get_port_size(port);
    double inside = 0.0;
    switch (adapter.get_port_side(port)) {
        case PortSide::NORTH: inside = b.y + b.height - (spacing + size.y); break;
        case PortSide::EAST: inside = -b.x - spacing; break;
        case PortSide::SOUTH: inside = -b.y - spacing; break;
        case PortSide::WEST: inside = b.x + b.width - (spacing + size.x); break;
        case PortSide::UNDEFINED: inside = 0.0; break;
    }
    return inside > 0.0 ? inside : 0.0;
}

}  // namespace morvik::core::adapters
