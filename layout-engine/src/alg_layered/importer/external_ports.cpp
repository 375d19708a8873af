// The ports of the laid-out node: defined sides, net flows, and the external-port dummies that stand
// for them inside the layered graph when edges use them from inside.
#include "alg_layered/graph/names.hpp"
#include "alg_layered/importer/edge_ends.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::importer {

using morvik::graph::KVector;
using morvik::graph::ShapeId;
using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

namespace {

NodeId port_node(const RuvGraph& graph, PortId port) {
    const std::optional<NodeId> node = graph.port(port).parent;
    if (!node) fail("port without parent node");
    return *node;
}

// Looks one level up only: a grandchild of the node does not match.
bool is_node_or_child_of(const RuvGraph& graph, NodeId candidate, NodeId node) {
    return candidate == node || graph.node(candidate).parent == node;
}

}  // namespace

// Flow is judged by whether edges enter or leave the node through the port, not by their direction
// at the port. An edge from the port to a child continues inwards and counts as in; an edge from a
// child to the port counts as out. One edge arriving from elsewhere plus two running on to
// children give 0 - 3 = -3, an input port; a positive result marks an output port.
std::expected<std::int32_t, std::string> RuvGraphImporter::calculate_net_flow(PortId port) const {
    const NodeId node = port_node(graph_, port);
    const bool activate = graph_.node(node).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE);
    std::int64_t out = 0;
    std::int64_t in = 0;
    for (EdgeId edge : graph_.port(port).outgoing_edges) {
        const bool self = is_ruv_self_loop(graph_, edge);
        const bool inside = activate && self && graph_.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO);
        const std::expected<NodeId, std::string> target = first_target_node(graph_, edge);
        if (!target) return std::unexpected(target.error());
        // Self loops need their own branch because their far end is the node itself, which the
        // child test would always take for the interior. An ordinary loop counts by its direction
        // at the port; one routed inside counts the other way round.
        if (self) {
            ++(inside ? in : out);
        } else {
            ++(is_node_or_child_of(graph_, *target, node) ? in : out);
        }
    }
    for (EdgeId edge : graph_.port(port).incoming_edges) {
        const bool self = is_ruv_self_loop(graph_, edge);
        const bool inside = activate && self && graph_.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO);
        const std::expected<NodeId, std::string> source = first_source_node(graph_, edge);
        if (!source) return std::unexpected(source.error());
        if (self) {
            ++(inside ? out : in);
        } else {
            ++(is_node_or_child_of(graph_, *source, node) ? out : in);
        }
    }
    return static_cast<std::int32_t>(out - in);
}

// Settles the side of one input port from the port constraints in the layered graph's options. The
// result goes back to the input port, where create_external_port_dummies reads it, so this must
// come first for that port.
std::expected<void, std::string> RuvGraphImporter::ensure_defined_port_side(const LGraphArena& arena, LGraphId graph,
                                                                            PortId port) {
    const morvik::graph::PropertyMap& options = arena.graph(graph).properties;
    const copt::Direction direction = options.get(lopt::DIRECTION);
    const copt::PortConstraints constraints = options.get(copt::PORT_CONSTRAINTS);
    const copt::PortSide forward = lgraph_util::default_side(direction);
    copt::PortSide side = graph_.port(port).properties.get(copt::PORT_SIDE);
    // With free or undefined constraints, a side already set on the port is overwritten by the one
    // the flow suggests. Zero flow, as for a port without edges, falls to the side opposite the
    // forward one.
    if (constraints == copt::PortConstraints::UNDEFINED || constraints == copt::PortConstraints::FREE) {
        const std::expected<std::int32_t, std::string> flow = calculate_net_flow(port);
        if (!flow) return std::unexpected(flow.error());
        side = *flow > 0 ? forward : lgraph_util::opposite_side(forward);
    } else if (side == copt::PortSide::UNDEFINED) {
        side = core::duvaved::calc_port_side(graph_, port, direction);
        if (side == copt::PortSide::UNDEFINED) side = forward;
    }
    graph_.port(port).properties.set(copt::PORT_SIDE, side);
    return {};
}

// Only adds flags to the top graph's properties, and creates no dummies. On an error it returns
// before the flags are written.
std::expected<void, std::string> RuvGraphImporter::detect_external_ports(NodeId node, LGraphArena& arena,
                                                                         LGraphId top) {
    morvik::graph::RuvNode& n = graph_.node(node);
    const bool activate = n.properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE);
    const bool inside_labels = n.properties.get(copt::PORT_LABELS_PLACEMENT).contains(copt::PortLabelPlacement::INSIDE);
    bool external = false;
    bool hyper = false;
    for (PortId port : n.ports) {
        // Both flags are only ever raised, so once they are set the remaining ports cannot change
        // the result.
        if (external && hyper) break;
        const morvik::graph::RuvPort& p = graph_.port(port);
        int inside_edges = 0;
        // Whether the edge connects the port with the node's interior.
        const auto is_inside = [&](EdgeId edge) -> std::expected<bool, std::string> {
            if (activate && is_ruv_self_loop(graph_, edge) &&
                graph_.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO)) {
                return true;
            }
            // The far end is the target when the port is among the sources, else the source. A
            // self loop not routed inside ends at the node itself, whose parent is a different
            // node, so it does not count as inside.
            const auto& sources = graph_.edge(edge).sources;
            const bool from_port = std::find(sources.begin(), sources.end(), ShapeId::port(port)) != sources.end();
            const std::expected<NodeId, std::string> far =
                from_port ? first_target_node(graph_, edge) : first_source_node(graph_, edge);
            if (!far) return std::unexpected(far.error());
            return graph_.node(*far).parent == node;
        };
        for (const auto* edges : {&p.outgoing_edges, &p.incoming_edges}) {
            for (EdgeId edge : *edges) {
                // Two inside edges already raise both flags, so counting stops there, also for the
                // incoming list if the outgoing one reached two.
                if (inside_edges >= 2) break;
                const std::expected<bool, std::string> inside = is_inside(edge);
                if (!inside) return std::unexpected(inside.error());
                if (*inside) ++inside_edges;
            }
        }
        if (inside_edges >= 1) external = true;
        if (inside_edges >= 2) hyper = true;
        // A port without inside edges still counts as external when it has labels that are placed
        // inside the node.
        if (inside_edges == 0 && inside_labels && !p.labels.empty()) external = true;
    }
    auto properties = arena.graph(top).properties.get(ip::GRAPH_PROPERTIES);
    if (external) properties.add(GraphProperties::EXTERNAL_PORTS);
    if (hyper) properties.add(GraphProperties::HYPEREDGES);
    arena.graph(top).properties.set(ip::GRAPH_PROPERTIES, properties);
    return {};
}

// Makes a dummy for every port of the node, including those without inside edges. The port sides
// and the graph's direction must be set beforehand, since both are read here and passed on.
std::expected<void, std::string> RuvGraphImporter::create_external_port_dummies(NodeId node, LGraphArena& arena,
                                                                                LGraphId top) {
    const std::optional<NodeId> parent = graph_.node(node).parent;
    // The label spacings below come from the parent's options, so a node without a parent cannot
    // be handled.
    if (!parent) {
        return std::unexpected(
            "NullPointerException: external ports on the top-level graph are not supported by RUV Layered (the "
            "top-level graph has no parent)");
    }
    morvik::graph::RuvNode& n = graph_.node(node);
    const copt::PortConstraints constraints = n.properties.get(copt::PORT_CONSTRAINTS);
    const copt::Direction direction = arena.graph(top).properties.get(lopt::DIRECTION);
    const morvik::graph::PropertyMap& parent_options = graph_.node(*parent).properties;
    const double label_port_horizontal = parent_options.get(copt::SPACING_LABEL_PORT_HORIZONTAL);
    const double label_port_vertical = parent_options.get(copt::SPACING_LABEL_PORT_VERTICAL);
    const double label_label = parent_options.get(copt::SPACING_LABEL_LABEL);

    for (PortId port : n.ports) {
        morvik::graph::RuvPort& p = graph_.port(port);
        const KVector centre{p.x + p.width * 0.5, p.y + p.height * 0.5};
        const std::expected<std::int32_t, std::string> flow = calculate_net_flow(port);
        if (!flow) return std::unexpected(flow.error());
        const copt::PortSide side = p.properties.get(copt::PORT_SIDE);
        // An offset already on the port wins. It is stored before the dummy is created because
        // that call receives these same properties. A port at exactly (0, 0) gets 0 without a
        // calculation.
        if (!p.properties.has(lopt::PORT_BORDER_OFFSET)) {
            const double offset =
                p.x == 0.0 && p.y == 0.0 ? 0.0 : core::duvaved::calc_port_offset(graph_, port, side);
            p.properties.set(lopt::PORT_BORDER_OFFSET, offset);
        }

        const LNodeId dummy = lgraph_util::create_external_port_dummy(
            arena, &p.properties, constraints, side, *flow, KVector{n.width, n.height}, centre,
            KVector{p.width, p.height}, direction, top);
        arena.node(dummy).properties.set(ip::ORIGIN, ip::Origin::port(port));
        const graph::LPortId dummy_port = arena.node(dummy).ports.front();

        // A port without edges ends up false, although the field defaults to true. Once the flag
        // is true only the ancestor test is skipped; each edge's far end is still looked up, so a
        // missing one is reported.
        bool outside = false;
        for (EdgeId edge : p.outgoing_edges) {
            const std::expected<NodeId, std::string> target = first_target_node(graph_, edge);
            if (!target) return std::unexpected(target.error());
            outside = outside || !graph_.is_ancestor(node, *target);
        }
        for (EdgeId edge : p.incoming_edges) {
            const std::expected<NodeId, std::string> source = first_source_node(graph_, edge);
            if (!source) return std::unexpected(source.error());
            outside = outside || !graph_.is_ancestor(node, *source);
        }
        arena.port(dummy_port).connected_to_external_nodes = outside;
        arena.node(dummy).properties.set(copt::PORT_LABELS_PLACEMENT, {copt::PortLabelPlacement::OUTSIDE});

        // Read from the input node, not from the dummy, whose own placement was just set to
        // OUTSIDE.
        const auto placement = n.properties.get(copt::PORT_LABELS_PLACEMENT);
        for (LabelId label : p.labels) {
            const morvik::graph::RuvLabel& input = graph_.label(label);
            if (input.properties.get(copt::NO_LAYOUT) || input.text.empty()) continue;
            const graph::LLabelId imported = transform_label(label, arena);
            arena.port(dummy_port).labels.push_back(imported);
            // Labels placed inside keep their full imported size.
            if (placement.contains(copt::PortLabelPlacement::INSIDE)) continue;
            const bool outside_placement = placement.contains(copt::PortLabelPlacement::OUTSIDE);
            // Measures how far the label extends from the port into the node, never below 0;
            // labels placed outside take no room there. On the EAST side a label at x = -12
            // reaches 12 inwards, and one at x = 3 gives 0. On the WEST side x = 2, width 20 and
            // port width 5 give 17. Only the dimension across the border is replaced.
            const auto reach = [&](double v) { return outside_placement ? 0.0 : core::duvaved::max_ignoring_nan(0.0, v); };
            // Taken after transform_label, because creating a label can reallocate the store's
            // list and leave an earlier reference dangling.
            KVector& size = arena.label(imported).size;
            switch (side) {
                case copt::PortSide::EAST: size.x = reach(-input.x); break;
                case copt::PortSide::WEST: size.x = reach(input.x + input.width - p.width); break;
                case copt::PortSide::NORTH: size.y = reach(input.y + input.height - p.height); break;
                case copt::PortSide::SOUTH: size.y = reach(-input.y); break;
                case copt::PortSide::UNDEFINED: break;
            }
        }

        morvik::graph::PropertyMap& options = arena.node(dummy).properties;
        options.set(copt::SPACING_LABEL_PORT_HORIZONTAL, label_port_horizontal);
        options.set(copt::SPACING_LABEL_PORT_VERTICAL, label_port_vertical);
        options.set(copt::SPACING_LABEL_LABEL, label_label);
        // Creating a node in the store does not list it in its graph, so the dummy is added here.
        arena.graph(top).layerless_nodes.push_back(dummy);
        external_port_map_[port] = dummy;
    }
    return {};
}

}  // namespace morvik::alg_layered::importer
