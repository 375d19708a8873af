/*
 * Builds the graph of rigid components and measures it. An element's box is derived from its
 * outline once, at creation, and a component joins those stored boxes on request, so changing an
 * outline later requires updating position and size too. Graph creation links both ways:
 * components list element ids, and elements name their component.
 */
#include "alg_ridiv/graph/dc_graph.hpp"

#include <cmath>
#include <utility>

#include "core/duvaved/float_ops.hpp"

namespace morvik::alg_ridiv {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::KVector;

DCElement DCElement::from_outline(std::vector<KVector> outline) {
    DCElement e;
    // The inverted start lets the first real coordinate win both comparisons. An outline without
    // points keeps it, which leaves an infinite position and a size of -Infinity.
    KVector lo{HUGE_VAL, HUGE_VAL};
    KVector hi{-HUGE_VAL, -HUGE_VAL};
    for (const KVector& p : outline) {
        lo = {min_ignoring_nan(lo.x, p.x), min_ignoring_nan(lo.y, p.y)};
        hi = {max_ignoring_nan(hi.x, p.x), max_ignoring_nan(hi.y, p.y)};
    }
    e.outline = std::move(outline);
    e.position = lo;
    e.size = hi - lo;
    return e;
}

DCBounds DCComponent::compute(const std::vector<DCElement>& all) const {
    KVector lo{HUGE_VAL, HUGE_VAL};
    KVector hi{-HUGE_VAL, -HUGE_VAL};
    auto widen_x = [&](double a, double b) {
        lo.x = min_ignoring_nan(lo.x, a);
        hi.x = max_ignoring_nan(hi.x, b);
    };
    auto widen_y = [&](double a, double b) {
        lo.y = min_ignoring_nan(lo.y, a);
        hi.y = max_ignoring_nan(hi.y, b);
    };
    for (DCElementId id : elements) {
        const DCElement& e = all[graph::to_index(id)];
        widen_x(e.position.x, e.position.x + e.size.x);
        widen_y(e.position.y, e.position.y + e.size.y);
        for (const DCExtension& x : e.extensions) {
            if (is_horizontal(x.direction)) {
                // Only the cross axis grows: a box from y 0 to 10 with an EAST strip at offset -5
                // and width 20 spans -5 to 15.
                const double start = e.position.y + x.offset.y;
                widen_y(start, start + x.width);
            } else {
                const double start = e.position.x + x.offset.x;
                widen_x(start, start + x.width);
            }
        }
    }
    return {hi.x - lo.x, hi.y - lo.y, offset.x + lo.x, offset.y + lo.y};
}

DCGraph DCGraph::make(std::vector<DCElement> elements, std::vector<std::vector<DCElementId>> components) {
    DCGraph g;
    g.elements = std::move(elements);
    g.components.reserve(components.size());
    for (std::vector<DCElementId>& list : components) {
        const DCComponentId id = graph::from_index<DCComponentId>(g.components.size());
        // The ids are written before the list is moved into the component.
        for (DCElementId e : list) g.element(e).component = id;
        g.components.push_back({std::move(list), {}});
    }
    return g;
}

}  // namespace morvik::alg_ridiv
