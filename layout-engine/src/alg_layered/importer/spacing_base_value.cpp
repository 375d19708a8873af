/*
 * Fills in unset spacing options in proportion to one base value, walking a fixed list of core and
 * layered keys and writing into the caller's property map.
 */
#include "alg_layered/importer/spacing_base_value.hpp"

#include <array>
#include <cmath>
#include <functional>

#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::importer {

namespace {

namespace core_opt = core::options_gen;
namespace layered_opt = options_gen;

// The spacings a base value sets, in the order they are set.
const std::array<std::reference_wrapper<const morvik::graph::Property<double>>, 14> BASED_SPACINGS{
    core_opt::SPACING_NODE_NODE,
    core_opt::SPACING_COMPONENT_COMPONENT,
    core_opt::SPACING_EDGE_EDGE,
    core_opt::SPACING_EDGE_LABEL,
    core_opt::SPACING_EDGE_NODE,
    core_opt::SPACING_LABEL_LABEL,
    core_opt::SPACING_LABEL_NODE,
    core_opt::SPACING_LABEL_PORT_HORIZONTAL,
    core_opt::SPACING_LABEL_PORT_VERTICAL,
    core_opt::SPACING_NODE_SELF_LOOP,
    core_opt::SPACING_PORT_PORT,
    layered_opt::SPACING_EDGE_EDGE_BETWEEN_LAYERS,
    layered_opt::SPACING_EDGE_NODE_BETWEEN_LAYERS,
    layered_opt::SPACING_NODE_NODE_BETWEEN_LAYERS,
};

}  // namespace

void apply_spacings_with_base_value(morvik::graph::PropertyMap& map, double base) {
    const double node_node = core_opt::SPACING_NODE_NODE.make_default();
    // Returning here leaves the spacings unset in the map instead of storing their defaults as
    // explicit values.
    if (std::fabs(base - node_node) <= 0.0001) return;
    for (const morvik::graph::Property<double>& spacing : BASED_SPACINGS) {
        // A spacing already in the map wins, so a second call with another base leaves what the
        // first one wrote.
        if (map.has(spacing)) continue;
        // With base 40 and node spacing default 20, a default of 10 becomes 10 / 20 * 40 = 20, and
        // the node spacing itself becomes 40.
        map.set(spacing, spacing.make_default() / node_node * base);
    }
}

}  // namespace morvik::alg_layered::importer
