/*
 * Turns one level of the input graph, or through import_hierarchy several nested levels, into
 * layered graphs held in an arena. import_graph sets up the top graph with its padding, ports,
 * size and feature flags, then hands over to the flat or the hierarchical import. Nodes must be
 * transformed before edges: transform_node records each layered node and port in node_map_ and
 * port_map_, and transform_edge finds its ends there. Features met on the way, such as self loops
 * or hyperedges, are gathered in the GRAPH_PROPERTIES of the graph concerned. The input graph is
 * written to as well, with model orders and defaulted port constraints. Failures travel up as
 * error strings and end the import.
 */
#include "alg_layered/importer/ruv_graph_importer.hpp"

#include <unordered_set>

#include "alg_common/nodespacing/node_size_and_label_driver.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/importer/edge_ends.hpp"
#include "alg_layered/importer/spacing_base_value.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::importer {

using morvik::graph::KVector;
using morvik::graph::ShapeId;
using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

namespace {

// The adapter over the level that contains the node: its parent's, or the node alone with empty
// level options.
core::adapters::RuvGraphAdapter level_adapter(RuvGraph& graph, NodeId node) {
    if (const std::optional<NodeId> parent = graph.node(node).parent) {
        return core::adapters::RuvGraphAdapter(graph, *parent);
    }
    return core::adapters::RuvGraphAdapter(graph, node, morvik::graph::PropertyMap{});
}

}  // namespace

// The steps build on each other: port sides are settled before external ports are detected,
// detection sets the flag that decides on dummies, and all of this is done before edges are
// imported, since an edge may end at a dummy. On failure the partly filled graph stays in the
// arena.
std::expected<LGraphId, std::string> RuvGraphImporter::import_graph(NodeId node, LGraphArena& arena) {
    const std::expected<LGraphId, std::string> created = create_lgraph(node, arena);
    if (!created) return created;
    const LGraphId top = *created;

    for (PortId port : graph_.node(node).ports) {
        if (auto defined = ensure_defined_port_side(arena, top, port); !defined) return std::unexpected(defined.error());
    }
    if (auto detected = detect_external_ports(node, arena, top); !detected) return std::unexpected(detected.error());
    // Dummies are made only if detection raised the EXTERNAL_PORTS flag. Having ports alone is not
    // enough.
    if (!graph_.node(node).ports.empty() &&
        arena.graph(top).properties.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS)) {
        if (auto dummies = create_external_port_dummies(node, arena, top); !dummies) {
            return std::unexpected(dummies.error());
        }
    }
    if (!graph_.node(node).properties.get(copt::NODE_SIZE_CONSTRAINTS).empty()) {
        if (auto sized = calculate_minimum_graph_size(node, arena, top); !sized) return std::unexpected(sized.error());
    }
    morvik::graph::PropertyMap& top_options = arena.graph(top).properties;
    // The feature set is read into a local copy, extended and written back. Changing the copy
    // alone would have no effect on the graph.
    if (top_options.get(copt::PARTITIONING_ACTIVATE)) {
        auto properties = top_options.get(ip::GRAPH_PROPERTIES);
        properties.add(GraphProperties::PARTITIONS);
        top_options.set(ip::GRAPH_PROPERTIES, properties);
    }
    if (top_options.has(lopt::SPACING_BASE_VALUE)) {
        apply_spacings_with_base_value(top_options, top_options.try_get(lopt::SPACING_BASE_VALUE).value_or(0.0));
    }

    // INCLUDE_CHILDREN on the starting node pulls the deeper levels into this run. With other
    // values only the direct children are imported, and compound children are treated as boxes.
    const bool include_children =
        graph_.node(node).properties.get(copt::HIERARCHY_HANDLING) == copt::HierarchyHandling::INCLUDE_CHILDREN;
    const std::expected<void, std::string> imported =
        include_children ? import_hierarchy(node, arena, top) : import_flat(node, arena, top);
    if (!imported) return std::unexpected(imported.error());
    return top;
}

// Shared by import_graph for the top graph and import_hierarchy for each nested one. The graph
// comes back with options, direction and padding set, but without nodes.
std::expected<LGraphId, std::string> RuvGraphImporter::create_lgraph(NodeId node, LGraphArena& arena) {
    const LGraphId id = arena.create_graph();
    morvik::graph::PropertyMap& options = arena.graph(id).properties;
    options.copy_from(graph_.node(node).properties);
    // An undefined direction follows the wanted aspect ratio: 0.8 asks for a tall drawing and
    // gives DOWN, 1.6 gives RIGHT, and exactly 1.0 also gives RIGHT. Later code can thus rely on a
    // defined direction.
    if (options.get(lopt::DIRECTION) == copt::Direction::UNDEFINED) {
        options.set(lopt::DIRECTION, options.get(lopt::ASPECT_RATIO) < 1.0 ? copt::Direction::DOWN : copt::Direction::RIGHT);
    }
    // Both values are set after copy_from so that they win over entries taken from the input node.
    // Resetting the feature set makes the graph start without features, whatever the input
    // carried.
    options.set(ip::ORIGIN, ip::Origin::node(node));
    options.set(ip::GRAPH_PROPERTIES, {});

    core::adapters::RuvGraphAdapter adapter = level_adapter(graph_, node);
    const std::expected<morvik::graph::Spacing, std::string> inside =
        alg_common::nodespacing::compute_inside_node_label_padding(adapter, node, copt::Direction::RIGHT);
    if (!inside) return std::unexpected(inside.error());
    // The room for labels inside the node and the configured padding add up on each side: a label
    // area of 5 at the top and a top padding of 12 add 17 to the graph's top padding.
    const morvik::graph::Spacing padding = arena.graph(id).properties.get(lopt::PADDING);
    morvik::graph::Spacing& p = arena.graph(id).padding;
    p.top += inside->top + padding.top;
    p.bottom += inside->bottom + padding.bottom;
    p.left += inside->left + padding.left;
    p.right += inside->right + padding.right;
    return id;
}

// Imports the direct children and the edges of one level. The first pass fills node_map_, which
// the edge passes depend on.
std::expected<void, std::string> RuvGraphImporter::import_flat(NodeId node, LGraphArena& arena, LGraphId top) {
    const bool numbered = needs_model_order_based_on_parent(node);
    std::int32_t node_order = 0;
    std::unordered_set<std::int32_t> groups;
    for (NodeId child : graph_.node(node).children) {
        morvik::graph::PropertyMap& options = graph_.node(child).properties;
        // Tested before numbering, so excluded children use up no number and the orders of the
        // rest have no gaps from them.
        if (options.get(copt::NO_LAYOUT)) continue;
        if (numbered && !options.get(lopt::CONSIDER_MODEL_ORDER_NO_MODEL_ORDER)) {
            options.set(ip::MODEL_ORDER, node_order++);
            if (options.has(lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID)) {
                groups.insert(options.get(lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID));
            }
        }
        transform_node(child, arena, top);
    }
    // The counter is the number of ordered children, one above the highest order, and it is 0 if
    // model order isn't needed. The second value counts distinct group ids, so two children in the
    // same group add 1.
    arena.graph(top).properties.set(ip::MAX_MODEL_ORDER_NODES, node_order);
    arena.graph(top).properties.set(ip::CB_NUM_MODEL_ORDER_GROUPS, static_cast<std::int32_t>(groups.size()));

    std::int32_t edge_order = 0;
    for (EdgeId edge : graph_.node(node).contained_edges) {
        // Edges are numbered before the filter below, so gaps can occur: if the second of three
        // edges is left out, the others keep 0 and 2.
        if (numbered) graph_.edge(edge).properties.set(ip::MODEL_ORDER, edge_order++);
        const std::expected<NodeId, std::string> source = first_source_node(graph_, edge);
        if (!source) return std::unexpected(source.error());
        const std::expected<NodeId, std::string> target = first_target_node(graph_, edge);
        if (!target) return std::unexpected(target.error());
        const NodeId s = *source;
        const NodeId t = *target;
        const morvik::graph::PropertyMap& options = graph_.edge(edge).properties;
        const bool inside_self_loop = graph_.node(s).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE) &&
                                      is_ruv_self_loop(graph_, edge) && options.get(copt::INSIDE_SELF_LOOPS_YO);
        const std::optional<NodeId> sp = graph_.node(s).parent;
        const std::optional<NodeId> tp = graph_.node(t).parent;
        // Accepted are edges between two children and edges between a child and the node itself,
        // in either direction. An edge that ends deeper inside a child or outside the node is left
        // out here.
        const bool in_level = (sp == node && tp == node) || (t == node && sp == node) || (s == node && tp == node);
        // An inside self loop of a child belongs to the child's interior. It is picked up by the
        // last block of this method when that child is itself imported as the starting node.
        if (in_level && !options.get(copt::NO_LAYOUT) && !inside_self_loop) {
            if (auto e = transform_edge(edge, node, arena, top); !e) return std::unexpected(e.error());
        }
    }

    // Inside self loops of the node, held by its parent.
    if (const std::optional<NodeId> parent = graph_.node(node).parent) {
        const bool activate = graph_.node(node).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE);
        for (EdgeId edge : graph_.node(*parent).contained_edges) {
            const morvik::graph::RuvEdge& e = graph_.edge(edge);
            // These edges come from the parent's list and have not been checked yet, so an empty
            // source list must be ruled out before front() is called.
            if (e.sources.empty() || graph_.shape_node(e.sources.front()) != node) continue;
            if (!is_ruv_self_loop(graph_, edge) || !activate || !e.properties.get(copt::INSIDE_SELF_LOOPS_YO)) continue;
            // Passing the node, not its parent, makes section points relative to the node's
            // interior, where the loop is drawn.
            if (auto transformed = transform_edge(edge, node, arena, top); !transformed) {
                return std::unexpected(transformed.error());
            }
        }
    }
    return {};
}

// Copies the node with its ports and labels into the given graph. A model order for the node must
// already be on the input, since it arrives with the copied options. Port orders are assigned
// here.
LNodeId RuvGraphImporter::transform_node(NodeId node, LGraphArena& arena, LGraphId graph) {
    const LNodeId id = arena.create_node(graph);
    {
        const morvik::graph::RuvNode& input = graph_.node(node);
        graph::LNode& l = arena.node(id);
        l.properties.copy_from(input.properties);
        l.properties.set(ip::ORIGIN, ip::Origin::node(node));
        l.position = {input.x, input.y};
        l.size = {input.width, input.height};
        // The mark depends on the input alone. A node with children gets it in the flat import
        // too, where no nested graph exists.
        if (!input.children.empty() || input.properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE)) {
            l.properties.set(ip::COMPOUND_NODE, true);
        }
    }
    // create_node does not replace this step: the node has to be listed as layerless here to be
    // part of the graph's unlayered content.
    arena.graph(graph).layerless_nodes.push_back(id);
    // transform_edge reports an error for an end without an entry here, and import_hierarchy uses
    // the entry to find the graph for children and edges.
    node_map_[node] = id;

    // Features are collected in this copy while ports and labels are handled, then stored once at
    // the end.
    auto properties = arena.graph(graph).properties.get(ip::GRAPH_PROPERTIES);
    const copt::PortConstraints constraints = arena.node(id).properties.get(copt::PORT_CONSTRAINTS);
    // UNDEFINED is turned into FREE on the layered node only. Anything stricter than FREE marks
    // the graph as having ports that can't be moved at will.
    if (constraints == copt::PortConstraints::UNDEFINED) {
        arena.node(id).properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FREE);
    } else if (constraints != copt::PortConstraints::FREE) {
        properties.add(GraphProperties::NON_FREE_PORTS);
    }
    const copt::Direction direction = arena.graph(graph).properties.get(lopt::DIRECTION);

    const std::optional<NodeId> parent = graph_.node(node).parent;
    // The options of the parent decide on ordering, as they do for the node itself, and a node
    // exempt from model order leaves its ports unnumbered.
    const bool numbered = parent && needs_model_order_based_on_parent(*parent) &&
                          !graph_.node(node).properties.get(lopt::CONSIDER_MODEL_ORDER_NO_MODEL_ORDER);
    std::int32_t port_order = 0;
    for (PortId port : graph_.node(node).ports) {
        morvik::graph::RuvPort& input = graph_.port(port);
        // Written to the input port so that the copy below carries it. The count restarts at 0 for
        // each node and includes ports that are then skipped for NO_LAYOUT.
        if (numbered) input.properties.set(ip::MODEL_ORDER, port_order++);
        if (input.properties.get(copt::NO_LAYOUT)) continue;

        const LPortId lport = arena.create_port();
        {
            graph::LPort& lp = arena.port(lport);
            lp.properties.copy_from(input.properties);
            lp.side = input.properties.get(copt::PORT_SIDE);
            lp.properties.set(ip::ORIGIN, ip::Origin::port(port));
        }
        arena.port_set_node(lport, id);
        arena.port(lport).position = {input.x, input.y};
        arena.port(lport).size = {input.width, input.height};
        // Skipped ports never get an entry here, so an edge ending at one is given a newly created
        // port on the same node by transform_edge.
        port_map_[port] = lport;

        // A port has inside connections if an edge at it leads to or comes from a descendant of
        // the node. For a port of compound A, an edge to child B sets the flag, while an edge to a
        // sibling of A does not.
        bool inside = false;
        for (EdgeId edge : input.outgoing_edges) {
            for (ShapeId end : graph_.edge(edge).targets) inside = inside || graph_.is_ancestor(node, graph_.shape_node(end));
        }
        for (EdgeId edge : input.incoming_edges) {
            for (ShapeId end : graph_.edge(edge).sources) inside = inside || graph_.is_ancestor(node, graph_.shape_node(end));
        }
        // A self loop reaches no descendant, so it is tested separately and counts only if the
        // edge itself asks to run inside.
        for (EdgeId edge : input.outgoing_edges) {
            if (inside) break;
            inside = is_ruv_self_loop(graph_, edge) && graph_.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO);
        }
        arena.port(lport).properties.set(ip::INSIDE_CONNECTIONS, inside);

        lgraph_util::initialize_port(arena, lport, constraints, direction, input.properties.try_get(copt::PORT_ANCHOR));
        std::vector<LLabelId> labels = transform_labels(input.labels, arena);
        arena.port(lport).labels.insert(arena.port(lport).labels.end(), labels.begin(), labels.end());
        // The side is read back from the layered port after initialize_port, not from the input,
        // so a side settled there is taken into account.
        if (lgraph_util::is_north_south_port(direction, arena.port(lport).side)) properties.add(GraphProperties::NORTH_SOUTH_PORTS);
    }

    std::vector<LLabelId> labels = transform_labels(graph_.node(node).labels, arena);
    graph::LNode& l = arena.node(id);
    l.labels.insert(l.labels.end(), labels.begin(), labels.end());
    if (l.properties.get(copt::COMMENT_BOX)) properties.add(GraphProperties::COMMENTS);
    // A hypernode ends up with free ports whatever its constraints were. This comes after the port
    // loop, so the ports were still initialized with the constraints read at the start.
    if (l.properties.get(copt::HYPERNODE)) {
        properties.add(GraphProperties::HYPEREDGES);
        properties.add(GraphProperties::HYPERNODES);
        l.properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FREE);
    }
    arena.graph(graph).properties.set(ip::GRAPH_PROPERTIES, properties);
    return id;
}

std::vector<LLabelId> RuvGraphImporter::transform_labels(const std::vector<LabelId>& labels, LGraphArena& arena) {
    std::vector<LLabelId> out;
    for (LabelId label : labels) {
        const morvik::graph::RuvLabel& input = graph_.label(label);
        // A label without text is dropped like one excluded from layout, so the result can be
        // shorter than the input list.
        if (input.properties.get(copt::NO_LAYOUT) || input.text.empty()) continue;
        out.push_back(transform_label(label, arena));
    }
    return out;
}

LLabelId RuvGraphImporter::transform_label(LabelId label, LGraphArena& arena) {
    const morvik::graph::RuvLabel& input = graph_.label(label);
    const LLabelId id = arena.create_label(input.text);
    graph::LLabel& l = arena.label(id);
    l.properties.copy_from(input.properties);
    l.properties.set(ip::ORIGIN, ip::Origin::label(label));
    l.position = {input.x, input.y};
    l.size = {input.width, input.height};
    return id;
}

// Finds the layered node and port for one end of an edge. The port stays empty if the edge ends at
// the node itself or at a port that was not imported, which tells transform_edge to create one.
// The node stays empty if nothing was imported for it, and the caller must treat that as an error.
RuvGraphImporter::LayeredEnd RuvGraphImporter::layered_end(ShapeId end, NodeId node, const LGraphArena& arena) const {
    LayeredEnd out;
    if (const auto it = node_map_.find(node); it != node_map_.end()) out.node = it->second;
    if (!end.is_port()) return out;
    if (const auto it = port_map_.find(end.as_port()); it != port_map_.end()) {
        out.port = it->second;
    } else if (const auto dummy = external_port_map_.find(end.as_port()); dummy != external_port_map_.end()) {
        // For an external port the dummy takes the place of the node, which may have no layered
        // node of its own because it is the graph being filled. The dummy's first port is used, so
        // it must have at least one.
        out.node = dummy->second;
        out.port = arena.node(dummy->second).ports.front();
    }
    return out;
}

// Creates the layered edge and connects it, adding ports where an end has none. Section points are
// read relative to the interior of `parent`, and feature flags and strategies are those of
// `graph`, so the two must belong together. Only the first source, target and section are used.
std::expected<LEdgeId, std::string> RuvGraphImporter::transform_edge(EdgeId edge, NodeId parent, LGraphArena& arena,
                                                                     LGraphId graph) {
    if (auto valid = check_edge_validity(graph_, edge); !valid) return std::unexpected(valid.error());
    const morvik::graph::RuvEdge& input = graph_.edge(edge);
    const ShapeId source_end = input.sources.front();
    const ShapeId target_end = input.targets.front();
    const NodeId s = graph_.shape_node(source_end);
    const NodeId t = graph_.shape_node(target_end);
    const std::optional<morvik::graph::SectionId> section =
        input.sections.empty() ? std::nullopt : std::optional(input.sections.front());

    const LayeredEnd source = layered_end(source_end, s, arena);
    const LayeredEnd target = layered_end(target_end, t, arena);
    // Checked before create_edge so that a missing end leaves no unconnected edge in the arena.
    if (!source.node || !target.node) return std::unexpected(MISSING_END_MESSAGE);

    const LEdgeId id = arena.create_edge();
    arena.edge(id).properties.copy_from(input.properties);
    arena.edge(id).properties.set(ip::ORIGIN, ip::Origin::edge(edge));
    // Junction points belong to an already computed route, so the copied ones must not pass into
    // the new layout.
    arena.edge(id).properties.unset(copt::JUNCTION_POINTS);

    auto properties = arena.graph(graph).properties.get(ip::GRAPH_PROPERTIES);
    if (*source.node == *target.node) properties.add(GraphProperties::SELF_LOOPS);

    // An end point of the section, in the coordinates of the interior of `parent`.
    const auto relative_to_parent = [&](KVector point) {
        point = to_absolute(graph_, point, input.containing_node);
        for (std::optional<NodeId> n = parent; n; n = graph_.node(*n).parent) {
            point.x -= graph_.node(*n).x;
            point.y -= graph_.node(*n).y;
        }
        return point;
    };
    const auto fixed_side = [&](LNodeId n) {
        return lgraph_util::is_side_fixed(arena.node(n).properties.get(copt::PORT_CONSTRAINTS));
    };

    std::optional<LPortId> source_port = source.port;
    if (!source_port) {
        options_gen::PortType type = options_gen::PortType::OUTPUT;
        std::optional<KVector> point;
        // The old end point matters only when the side of the port is fixed. Otherwise the port is
        // created without a position hint.
        if (section && fixed_side(*source.node)) {
            point = relative_to_parent(graph_.section(*section).start);
            // The edge leads into its own source node. import_hierarchy then passes the source as
            // `parent`, so the point is relative to its interior, and adding the node's position
            // moves it to the coordinates the node itself lies in: (0, 15) in a node at (40, 20)
            // becomes (40, 35).
            if (graph_.is_ancestor(s, t)) {
                type = options_gen::PortType::INPUT;
                *point += arena.node(*source.node).position;
            }
        }
        const auto created = lgraph_util::create_port(arena, *source.node, point, type, graph);
        if (!created) return std::unexpected(created.error());
        source_port = *created;
    }
    std::optional<LPortId> target_port = target.port;
    if (!target_port) {
        std::optional<KVector> point;
        if (section && fixed_side(*target.node)) point = relative_to_parent(graph_.section(*section).end);
        // The target can lie on another level than the source, so its port is created with the
        // graph that owns the target node, not with `graph`.
        const LGraphId owner = arena.node_owning_graph(*target.node);
        const auto created = lgraph_util::create_port(arena, *target.node, point, options_gen::PortType::INPUT, owner);
        if (!created) return std::unexpected(created.error());
        target_port = *created;
    }

    arena.edge_set_source(id, *source_port);
    arena.edge_set_target(id, *target_port);
    // Counted after both ends are connected, so this edge is included. Two edges in the same
    // direction at one port make a hyperedge, while one incoming and one outgoing edge do not.
    const auto many_edges = [&](LPortId p) {
        return arena.port(p).incoming_edges.size() > 1 || arena.port(p).outgoing_edges.size() > 1;
    };
    if (many_edges(*source_port) || many_edges(*target_port)) properties.add(GraphProperties::HYPEREDGES);

    for (LLabelId label : transform_labels(input.labels, arena)) {
        arena.edge(id).labels.push_back(label);
        morvik::graph::PropertyMap& options = arena.label(label).properties;
        switch (options.get(copt::EDGE_LABELS_PLACEMENT)) {
            case copt::EdgeLabelPlacement::HEAD:
            case copt::EdgeLabelPlacement::TAIL:
                properties.add(GraphProperties::END_LABELS);
                break;
            case copt::EdgeLabelPlacement::CENTER:
                // Storing the value that was just read makes the center placement an explicit
                // entry on the label.
                options.set(copt::EDGE_LABELS_PLACEMENT, copt::EdgeLabelPlacement::CENTER);
                properties.add(GraphProperties::CENTER_LABELS);
                break;
        }
    }
    // Created ports may have recorded features meanwhile: keep them.
    properties = properties | arena.graph(graph).properties.get(ip::GRAPH_PROPERTIES);
    arena.graph(graph).properties.set(ip::GRAPH_PROPERTIES, properties);

    // Old bend points are kept only for the interactive strategies, which start from the existing
    // drawing.
    if (section && !graph_.section(*section).bend_points.empty()) {
        const morvik::graph::PropertyMap& options = arena.graph(graph).properties;
        if (options.get(lopt::CROSSING_MINIMIZATION_STRATEGY) == lopt::CrossingMinimizationStrategy::INTERACTIVE ||
            options.get(lopt::NODE_PLACEMENT_STRATEGY) == lopt::NodePlacementStrategy::INTERACTIVE) {
            arena.edge(id).properties.set(ip::ORIGINAL_BENDPOINTS, graph_.section_chain(*section));
        }
    }
    return id;
}

// Makes the graph at least as large as its node needs to be for its ports and labels. Without a
// parent there is no level to measure the node in, so nothing changes and the call succeeds.
std::expected<void, std::string> RuvGraphImporter::calculate_minimum_graph_size(NodeId node, LGraphArena& arena,
                                                                                LGraphId graph) {
    const std::optional<NodeId> parent = graph_.node(node).parent;
    if (!parent) return {};
    morvik::graph::PropertyMap& options = graph_.node(node).properties;
    // This changes the input node itself. It happens before the size is computed, so the sizing
    // works with defined constraints.
    if (options.get(copt::PORT_CONSTRAINTS) == copt::PortConstraints::UNDEFINED) {
        options.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FREE);
    }
    core::adapters::RuvGraphAdapter adapter(graph_, *parent);
    const std::expected<KVector, std::string> size =
        alg_common::nodespacing::process_node_size(adapter, node, false, true);
    if (!size) return std::unexpected(size.error());

    morvik::graph::PropertyMap& graph_options = arena.graph(graph).properties;
    auto constraints = graph_options.get(copt::NODE_SIZE_CONSTRAINTS);
    constraints.add(copt::SizeConstraint::MINIMUM_SIZE);
    graph_options.set(copt::NODE_SIZE_CONSTRAINTS, constraints);
    // Width and height are compared separately: a minimum of (20, 60) and a computed size of (50,
    // 40) give (50, 60). The NaN-ignoring maximum keeps an unset or invalid number from spoiling
    // the result.
    const KVector minimum = graph_options.get(copt::NODE_SIZE_MINIMUM);
    graph_options.set(copt::NODE_SIZE_MINIMUM, KVector{core::duvaved::max_ignoring_nan(minimum.x, size->x),
                                                       core::duvaved::max_ignoring_nan(minimum.y, size->y)});
    return {};
}

// Tells whether the children of this node need model order numbers. One option that relies on the
// order is enough, and the checks stop at the first match. A new strategy that reads MODEL_ORDER
// has to be added here, or its nodes, ports and edges stay unnumbered.
bool RuvGraphImporter::needs_model_order_based_on_parent(NodeId node) const {
    const morvik::graph::PropertyMap& options = graph_.node(node).properties;
    using lopt::CycleBreakingStrategy;
    switch (options.get(lopt::CYCLE_BREAKING_STRATEGY)) {
        case CycleBreakingStrategy::MODEL_ORDER:
        case CycleBreakingStrategy::GREEDY_MODEL_ORDER:
        case CycleBreakingStrategy::SCC_CONNECTIVITY:
        case CycleBreakingStrategy::SCC_NODE_TYPE:
        case CycleBreakingStrategy::DFS_NODE_ORDER:
        case CycleBreakingStrategy::BFS_NODE_ORDER:
            return true;
        default:
            break;
    }
    const lopt::LayeringStrategy layering = options.get(lopt::LAYERING_STRATEGY);
    if (layering == lopt::LayeringStrategy::BF_MODEL_ORDER || layering == lopt::LayeringStrategy::DF_MODEL_ORDER) {
        return true;
    }
    const lopt::NodePromotionStrategy promotion = options.get(lopt::LAYERING_NODE_PROMOTION_STRATEGY);
    if (promotion == lopt::NodePromotionStrategy::MODEL_ORDER_LEFT_TO_RIGHT ||
        promotion == lopt::NodePromotionStrategy::MODEL_ORDER_RIGHT_TO_LEFT) {
        return true;
    }
    // The influences are compared with exactly 0.0, so even a tiny or negative weight turns
    // numbering on.
    return options.get(lopt::CONSIDER_MODEL_ORDER_STRATEGY) != lopt::OrderingStrategy::NONE ||
           options.get(lopt::CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER) ||
           options.get(lopt::CONSIDER_MODEL_ORDER_COMPONENTS) != lopt::ComponentOrderingStrategy::NONE ||
           options.get(lopt::CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE) != 0.0 ||
           options.get(lopt::CONSIDER_MODEL_ORDER_CROSSING_COUNTER_PORT_INFLUENCE) != 0.0;
}

}  // namespace morvik::alg_layered::importer
