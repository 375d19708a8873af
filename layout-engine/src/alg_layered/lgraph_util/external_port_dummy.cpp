/*
 * Represents ports on a graph's border by dummy nodes and turns a laid-out dummy back into a port
 * position. create_external_port_dummy makes a node with one port, settles the external port's
 * side, and derives from it the layout constraints, the size and the place of the dummy's port.
 * get_external_port_position later reads the EXT_PORT_SIDE and PORT_BORDER_OFFSET stored there, so
 * the dummy must still carry them after the layout.
 */
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::lgraph_util {

using graph::KVector;
using morvik::graph::PropertyMap;
namespace ip = internal_properties;

namespace {

// Use the result at once: for a port of the store the reference points into the store, so callers
// ask again after nodes or ports are created.
PropertyMap& options_of(LGraphArena& store, const PortOptionsHolder& holder) {
    if (const auto* port = std::get_if<LPortId>(&holder)) return store.port(*port).properties;
    return *std::get<PropertyMap*>(holder);
}

KVector required(const std::optional<KVector>& value, const char* what) {
    if (!value) fail(std::string("external port dummy needs the port's ") + what);
    return *value;
}

// PORT_RATIO_OR_POSITION of a dummy whose port order is fixed.
double ratio_or_position(PropertyMap& holder, PortConstraints pc, PortSide side,
                         const std::optional<KVector>& port_node_size, const std::optional<KVector>& port_position) {
    // Tested before the position is required, so an undefined side needs neither a position nor a
    // node size.
    if (side == PortSide::UNDEFINED) return 0.0;
    // Under FIXED_ORDER an index wins over the position, which may then be missing. Stricter
    // constraints ignore the index.
    if (pc == PortConstraints::FIXED_ORDER && holder.has(core::options_gen::PORT_INDEX)) {
        const std::optional<std::int32_t> index = holder.try_get(core::options_gen::PORT_INDEX);
        if (!index) fail("port index entry is not an integer");
        const double value = static_cast<double>(*index);
        // Indices run clockwise around the node, so on SOUTH and WEST they fall as x or y rises.
        // Negating them restores ascending order: 4 and 5 become -4 and -5, which puts 5 first.
        return side == PortSide::NORTH || side == PortSide::EAST ? value : -value;
    }
    const KVector position = required(port_position, "position");
    const bool along_x = side == PortSide::NORTH || side == PortSide::SOUTH;
    double value = along_x ? position.x : position.y;
    // FIXED_RATIO divides by the extent along the side: x = 30 on a node 120 wide gives 0.25.
    // Otherwise the plain coordinate is kept.
    if (pc == PortConstraints::FIXED_RATIO) {
        const KVector node_size = required(port_node_size, "node size");
        value /= along_x ? node_size.x : node_size.y;
    }
    return value;
}

}  // namespace

LNodeId create_external_port_dummy(LGraphArena& store, PortOptionsHolder holder, PortConstraints port_constraints,
                                   PortSide port_side, std::int32_t net_flow, std::optional<KVector> port_node_size,
                                   std::optional<KVector> port_position, KVector port_size, Direction direction,
                                   graph::LGraphId graph) {
    const LNodeId dummy = store.create_node(graph);
    {
        graph::LNode& d = store.node(dummy);
        d.node_type = graph::NodeType::EXTERNAL_PORT;
        d.properties.set(ip::EXT_PORT_SIZE, port_size);
        d.properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_POS);
    }
    const double border_offset = options_of(store, holder).get(options_gen::PORT_BORDER_OFFSET);
    store.node(dummy).properties.set(options_gen::PORT_BORDER_OFFSET, border_offset);

    const LPortId port = store.create_port();
    store.port_set_node(port, dummy);

    PortSide side = port_side;
    // With a free side the sign of the flow chooses: for RIGHT, 0 or more gives EAST and -1 gives
    // WEST. The choice is written back to the holder so that the external port and its dummy
    // agree.
    if (!is_side_fixed(port_constraints)) {
        side = net_flow >= 0 ? default_side(direction) : opposite_side(default_side(direction));
        options_of(store, holder).set(core::options_gen::PORT_SIDE, side);
    }

    KVector anchor{port_size.x / 2.0, port_size.y / 2.0};
    bool explicit_anchor = false;
    if (PropertyMap& options = options_of(store, holder); options.has(core::options_gen::PORT_ANCHOR)) {
        const std::optional<KVector> given = options.try_get(core::options_gen::PORT_ANCHOR);
        if (!given) fail("port anchor entry is not a vector");
        anchor = *given;
        explicit_anchor = true;
    }

    KVector position = anchor;
    graph::LNode& d = store.node(dummy);
    // The dummy's port faces into the graph, opposite to the external side. NORTH and SOUTH
    // constrain the place within a layer, while EAST and WEST ask for a separate last or first
    // layer and restrict the edge direction.
    switch (side) {
        case PortSide::NORTH:
            d.properties.set(ip::IN_LAYER_CONSTRAINT, options_gen::InLayerConstraint::TOP);
            d.size.x = port_size.x;
            // A negative offset puts the port inside the border, so the dummy takes up that depth:
            // -4 gives a height of 4.
            if (border_offset < 0.0) d.size.y = -border_offset;
            store.port_set_side(port, PortSide::SOUTH);
            // A 10 x 6 port without an explicit anchor gives (5, 0). An explicit anchor at y = 2
            // gives y = -4, measured from the port's lower edge.
            position = {anchor.x, (explicit_anchor ? anchor.y : port_size.y) - port_size.y};
            break;
        case PortSide::EAST:
            d.properties.set(options_gen::LAYERING_LAYER_CONSTRAINT, options_gen::LayerConstraint::LAST_SEPARATE);
            d.properties.set(ip::EDGE_CONSTRAINT, options_gen::EdgeConstraint::INCOMING_ONLY);
            d.size.y = port_size.y;
            if (border_offset < 0.0) d.size.x = -border_offset;
            store.port_set_side(port, PortSide::WEST);
            position = {explicit_anchor ? anchor.x : 0.0, anchor.y};
            break;
        case PortSide::SOUTH:
            d.properties.set(ip::IN_LAYER_CONSTRAINT, options_gen::InLayerConstraint::BOTTOM);
            d.size.x = port_size.x;
            if (border_offset < 0.0) d.size.y = -border_offset;
            store.port_set_side(port, PortSide::NORTH);
            position = {anchor.x, explicit_anchor ? anchor.y : 0.0};
            break;
        case PortSide::WEST:
            d.properties.set(options_gen::LAYERING_LAYER_CONSTRAINT, options_gen::LayerConstraint::FIRST_SEPARATE);
            d.properties.set(ip::EDGE_CONSTRAINT, options_gen::EdgeConstraint::OUTGOING_ONLY);
            d.size.y = port_size.y;
            if (border_offset < 0.0) d.size.x = -border_offset;
            store.port_set_side(port, PortSide::EAST);
            position = {(explicit_anchor ? anchor.x : port_size.x) - port_size.x, anchor.y};
            break;
        case PortSide::UNDEFINED:
            break;
    }
    // The dummy's port sits where the external port's anchor lies on the dummy; the dummy carries
    // that point too, for the processors that place it by its port.
    store.port(port).position = position;
    d.properties.set(core::options_gen::PORT_ANCHOR, position);

    if (is_order_fixed(port_constraints)) {
        const double value =
            ratio_or_position(options_of(store, holder), port_constraints, side, port_node_size, port_position);
        store.node(dummy).properties.set(ip::PORT_RATIO_OR_POSITION, value);
    }
    store.node(dummy).properties.set(ip::EXT_PORT_SIDE, side);
    return dummy;
}

KVector get_external_port_position(LGraphArena& store, graph::LGraphId graph, LNodeId dummy, double port_width,
                                   double port_height) {
    const graph::LGraph& g = store.graph(graph);
    const KVector size = g.size;
    const graph::Spacing padding = g.padding;
    const KVector offset = g.offset;
    graph::LNode& d = store.node(dummy);
    // The centre must be taken before the switch moves the dummy onto the border.
    const KVector c{d.position.x + d.size.x / 2.0, d.position.y + d.size.y / 2.0};
    const double border_offset = d.properties.get(options_gen::PORT_BORDER_OFFSET);
    switch (d.properties.get(ip::EXT_PORT_SIDE)) {
        case PortSide::NORTH:
            d.position.y = -(padding.top + border_offset + offset.y);
            return {c.x + padding.left + offset.x - port_width / 2.0, -port_height - border_offset};
        case PortSide::EAST:
            // Dummy coordinates exclude the left padding and the graph offset, while the result
            // counts from the border: with width 100, padding 10 on both sides, border offset 2
            // and graph offset 0, the dummy goes to x = 112 and the port to x = 122.
            d.position.x = size.x + padding.right + border_offset - offset.x;
            return {size.x + padding.left + padding.right + border_offset,
                    c.y + padding.top + offset.y - port_height / 2.0};
        case PortSide::SOUTH:
            d.position.y = size.y + padding.bottom + border_offset - offset.y;
            return {c.x + padding.left + offset.x - port_width / 2.0,
                    size.y + padding.top + padding.bottom + border_offset};
        case PortSide::WEST:
            d.position.x = -(padding.left + border_offset + offset.x);
            return {-port_width - border_offset, c.y + padding.top + offset.y - port_height / 2.0};
        // Without a side the dummy stays put and its centre is returned with no padding added.
        case PortSide::UNDEFINED:
            break;
    }
    return c;
}

}  // namespace morvik::alg_layered::lgraph_util
