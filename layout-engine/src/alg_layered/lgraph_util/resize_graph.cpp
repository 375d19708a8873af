// The graph's size after its layout (see lgraph_util.hpp).
#include "alg_layered/lgraph_util/lgraph_util.hpp"

#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::lgraph_util {

namespace {

using morvik::graph::KVector;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

}  // namespace

// Works on each axis separately and never shrinks the graph. get_external_port_position reads the
// size and offset written here, so it reflects the enlarged border only after this has run.
void resize_graph(LGraphArena& store, LGraphId graph, FixedGraphSize fixed) {
    graph::LGraph& g = store.graph(graph);
    morvik::graph::PropertyMap& options = g.properties;
    // The stored size excludes padding: a 100 x 50 content with padding 10 all round counts as 120
    // x 70 here, the measure the minimum size is compared with.
    const KVector calculated{g.size.x + g.padding.left + g.padding.right, g.size.y + g.padding.top + g.padding.bottom};
    KVector adjusted = calculated;

    if (options.get(copt::NODE_SIZE_CONSTRAINTS).contains(copt::SizeConstraint::MINIMUM_SIZE)) {
        KVector minimum = options.get(copt::NODE_SIZE_MINIMUM);
        if (options.get(copt::NODE_SIZE_OPTIONS).contains(copt::SizeOptions::DEFAULT_MINIMUM_SIZE)) {
            // The default fills in for a minimum that is zero or negative, on that axis only.
            if (minimum.x <= 0.0) minimum.x = core::duvaved::DEFAULT_MINIMUM_SIZE;
            if (minimum.y <= 0.0) minimum.y = core::duvaved::DEFAULT_MINIMUM_SIZE;
        }
        adjusted = {core::duvaved::max_ignoring_nan(calculated.x, minimum.x),
                    core::duvaved::max_ignoring_nan(calculated.y, minimum.y)};
    }
    // Leaves before anything is written, so size, offset and dummies all stay as they were.
    if (fixed == FixedGraphSize::HONOURED && options.get(copt::NODE_SIZE_FIXED_GRAPH_SIZE)) return;

    const auto alignment = options.get(copt::CONTENT_ALIGNMENT);
    if (adjusted.x > calculated.x) {
        // Growing from 120 to 200 adds 40 to the offset when centred and 80 when aligned right.
        // Otherwise the extra room stays on the right. H_CENTER wins if both are set.
        if (alignment.contains(copt::ContentAlignment::H_CENTER)) {
            g.offset.x += (adjusted.x - calculated.x) / 2.0;
        } else if (alignment.contains(copt::ContentAlignment::H_RIGHT)) {
            g.offset.x += adjusted.x - calculated.x;
        }
    }
    if (adjusted.y > calculated.y) {
        if (alignment.contains(copt::ContentAlignment::V_CENTER)) {
            g.offset.y += (adjusted.y - calculated.y) / 2.0;
        } else if (alignment.contains(copt::ContentAlignment::V_BOTTOM)) {
            g.offset.y += adjusted.y - calculated.y;
        }
    }

    const bool grown = adjusted.x > calculated.x || adjusted.y > calculated.y;
    if (grown && options.get(ip::GRAPH_PROPERTIES).contains(lopt::GraphProperties::EXTERNAL_PORTS)) {
        for (const LNodeId n : std::vector<LNodeId>(g.layerless_nodes)) {
            graph::LNode& node = store.node(n);
            if (node.node_type != graph::NodeType::EXTERNAL_PORT) continue;
            // The far border moves by the full growth whatever the alignment, so EAST and SOUTH
            // dummies follow it by that amount.
            switch (node.properties.get(ip::EXT_PORT_SIDE)) {
                case copt::PortSide::EAST: node.position.x += adjusted.x - calculated.x; break;
                case copt::PortSide::SOUTH: node.position.y += adjusted.y - calculated.y; break;
                default: break;
            }
        }
    }
    graph::LGraph& sized = store.graph(graph);
    // Takes the padding off again, so a total width of 200 with 10 on each side is stored as 180.
    sized.size = {adjusted.x - sized.padding.left - sized.padding.right,
                  adjusted.y - sized.padding.top - sized.padding.bottom};
}

}  // namespace morvik::alg_layered::lgraph_util
