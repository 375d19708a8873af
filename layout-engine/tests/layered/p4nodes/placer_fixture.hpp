// Shared pieces of the tests of the node placers other than the block placer: layered graphs with
// node heights, margins, port offsets and options (the block placer's builder), individual spacing
// overrides and the y of every node.
#pragma once

#include <vector>

#include "core/options_gen/core_options.hpp"
#include "graph/individual_spacings.hpp"
#include "layered/p4nodes/bk_fixture.hpp"

namespace placer_fixture {

using namespace bk_fixture;

// The node's own value of a spacing option.
inline void individual_spacing(BkGraph& g, LNodeId n, const morvik::graph::Property<double>& option, double value) {
    morvik::graph::IndividualSpacings spacings;
    if (const auto* own = g.store.node(n).properties.find(morvik::core::options_gen::SPACING_INDIVIDUAL)) {
        spacings = *own;
    }
    spacings.properties.set(option, value);
    g.store.node(n).properties.set(morvik::core::options_gen::SPACING_INDIVIDUAL, spacings);
}

inline double y_of(const BkGraph& g, LNodeId n) { return g.store.node(n).position.y; }

inline std::vector<double> ys(const BkGraph& g, const std::vector<LNodeId>& nodes) {
    std::vector<double> out;
    for (const LNodeId n : nodes) out.push_back(y_of(g, n));
    return out;
}

}  // namespace placer_fixture
