/*
 * Changes a node's size and carries its ports and labels along with the borders that move. All
 * shifts come from the old size, copied before anything changes: differences move what lies on the
 * right or lower border, ratios spread ports along their side.
 */
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::lgraph_util {

using graph::KVector;

void resize_node(graph::LGraphArena& store, graph::LNodeId node, KVector new_size, bool move_ports,
                 bool move_labels) {
    using core::duvaved::rounded_to_float;
    const KVector old_size = store.node(node).size;
    const double width_diff = rounded_to_float(new_size.x - old_size.x);
    const double height_diff = rounded_to_float(new_size.y - old_size.y);
    // With a zero old size this division gives no finite value; scale_x and scale_y keep such a
    // ratio from being used.
    const double width_ratio = rounded_to_float(new_size.x / old_size.x);
    const double height_ratio = rounded_to_float(new_size.y / old_size.y);
    // A zero old size gives no usable ratio: ports keep that coordinate then.
    const bool scale_x = old_size.x != 0.0;
    const bool scale_y = old_size.y != 0.0;

    if (move_ports) {
        // FIXED_POS only stops the scaling along the side. Going from 40 x 20 to 60 x 40, an EAST
        // port at (40, 10) moves to (60, 20), or to (60, 10) under FIXED_POS.
        const bool fixed_pos =
            store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS) == PortConstraints::FIXED_POS;
        for (graph::LPortId port : store.node(node).ports) {
            graph::LPort& p = store.port(port);
            switch (p.side) {
                case PortSide::NORTH:
                    if (!fixed_pos && scale_x) p.position.x *= width_ratio;
                    break;
                case PortSide::EAST:
                    p.position.x += width_diff;
                    if (!fixed_pos && scale_y) p.position.y *= height_ratio;
                    break;
                case PortSide::SOUTH:
                    if (!fixed_pos && scale_x) p.position.x *= width_ratio;
                    p.position.y += height_diff;
                    break;
                case PortSide::WEST:
                    if (!fixed_pos && scale_y) p.position.y *= height_ratio;
                    break;
                case PortSide::UNDEFINED:
                    break;
            }
        }
    }

    if (move_labels) {
        for (graph::LLabelId label : store.node(node).labels) {
            graph::LLabel& l = store.label(label);
            const KVector mid{l.position.x + l.size.x / 2.0, l.position.y + l.size.y / 2.0};
            const KVector p{mid.x / old_size.x, mid.y / old_size.y};
            // Keeps labels whose midpoint is on or beyond the diagonal from lower left to upper
            // right. The negated test also skips NaN, as from 0 / 0.
            if (!(p.x + p.y >= 1.0)) continue;
            // Nearer the right border: on a 100 x 50 node, a midpoint of (90, 10) gives p = (0.9,
            // 0.2), so growth of 20 x 10 moves the label by (20, 2).
            if (mid.y >= 0.0 && p.x - p.y > 0.0) {
                l.position.x += width_diff;
                l.position.y += height_diff * p.y;
            } else if (mid.x >= 0.0 && p.x - p.y < 0.0) {
                l.position.x += width_diff * p.x;
                l.position.y += height_diff;
            }
        }
    }

    graph::LNode& n = store.node(node);
    n.size = new_size;
    n.properties.set(core::options_gen::NODE_SIZE_CONSTRAINTS, {});
}

}  // namespace morvik::alg_layered::lgraph_util
