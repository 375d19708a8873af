/*
 * Copies a finished layered layout back onto the input graph, one hierarchy level at a time.
 * apply_layout keeps a stack of levels, and transfer_level writes one of them: nodes with their
 * ports and labels first, then the edges collected on the way, then the size of the top-level
 * graph node, and last it names the nested levels to visit. Layered positions are relative to a
 * graph's content area, so each level adds its offset and padding to node and edge coordinates.
 * Elements whose ORIGIN is absent or of another kind are skipped.
 */
#include "alg_layered/transfer/transferrer.hpp"

#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/label_dummy_switcher.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_layered::transferrer {

namespace {

using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;
using options_gen::GraphProperties;
namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

// Whether walking up from the graph through parent nodes and their graphs reaches the node.
bool graph_lies_inside(const LGraphArena& store, LGraphId graph, LNodeId node) {
    // The walk starts at the graph's own parent node, so a graph nested directly in the node
    // counts as inside it. A top-level graph has no parent and gives false. If node A holds a
    // graph with node B, and B holds graph G, then asking for G and A visits B, then A, and
    // returns true.
    for (std::optional<LNodeId> up = store.graph(graph).parent_node; up;
         up = store.graph(store.node_owning_graph(*up)).parent_node) {
        if (*up == node) return true;
    }
    return false;
}

// Content coordinates of the graph to coordinates relative to its graph node.
KVector transfer_offset(const graph::LGraph& g) { return {g.offset.x + g.padding.left, g.offset.y + g.padding.top}; }

// Empty for an element without ORIGIN; callers take that as nothing to write back.
std::optional<ip::Origin> origin_of(const morvik::graph::PropertyMap& options) { return options.try_get(ip::ORIGIN); }

// Decides whether the layout's size may replace the input size of a node that has no size
// constraints. A node with a nested graph qualifies, since its size follows from its content;
// another node qualifies only under network simplex placement with a flexibility that lets the
// node size change.
bool may_resize(LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    if (n.nested_graph) return true;
    morvik::graph::PropertyMap& graph_options = store.graph(store.node_owning_graph(node)).properties;
    if (graph_options.get(lopt::NODE_PLACEMENT_STRATEGY) != lopt::NodePlacementStrategy::NETWORK_SIMPLEX) return false;
    // A flexibility set on the node itself wins over the default of its graph.
    const lopt::NodeFlexibility flexibility =
        store.node(node).properties.try_get(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY)
            .value_or(graph_options.get(lopt::NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT));
    return flexibility == lopt::NodeFlexibility::NODE_SIZE_WHERE_SPACE_PERMITS ||
           flexibility == lopt::NodeFlexibility::NODE_SIZE;
}

// Node and port labels come with the zero default shift and are written at their stored positions.
// Edge labels pass the shift used for the edge's bend points.
void write_label(LGraphArena& store, RuvGraph& ruv, graph::LLabelId layered, KVector shift = {}) {
    const std::optional<ip::Origin> origin = origin_of(store.label(layered).properties);
    if (!origin || !origin->as_label()) return;
    const graph::LLabel& source = store.label(layered);
    morvik::graph::RuvLabel& label = ruv.label(*origin->as_label());
    label.width = source.size.x;
    label.height = source.size.y;
    label.x = source.position.x + shift.x;
    label.y = source.position.y + shift.y;
}

void transfer_node(LGraphArena& store, RuvGraph& ruv, LNodeId layered, NodeId node, KVector offset) {
    morvik::graph::PropertyMap& options = store.node(layered).properties;
    morvik::graph::RuvNode& target = ruv.node(node);
    // An id the layered node lacks is written as -1, so an older value on the input node does not
    // survive.
    target.properties.set(lopt::CROSSING_MINIMIZATION_POSITION_ID,
                          options.try_get(lopt::CROSSING_MINIMIZATION_POSITION_ID).value_or(-1));
    target.properties.set(lopt::LAYERING_LAYER_ID, options.try_get(lopt::LAYERING_LAYER_ID).value_or(-1));

    const graph::LNode& n = store.node(layered);
    // With a graph offset of 5 and a left padding of 12, a node at x = 10 ends up at 10 + 5 + 12 =
    // 27 within its graph node.
    target.x = n.position.x + offset.x;
    target.y = n.position.y + offset.y;
    // The input size stays as it was unless constraints were set or the layout was free to resize
    // the node.
    const bool has_constraints = !target.properties.get(copt::NODE_SIZE_CONSTRAINTS).empty();
    if (has_constraints || may_resize(store, layered)) {
        target.width = n.size.x;
        target.height = n.size.y;
    }

    // Port positions are written without the level's offset, unlike the node's own. Ports without
    // a port as origin have no input counterpart.
    for (LPortId p : n.ports) {
        const graph::LPort& port = store.port(p);
        const std::optional<ip::Origin> origin = origin_of(port.properties);
        if (!origin || !origin->as_port()) continue;
        morvik::graph::RuvPort& input = ruv.port(*origin->as_port());
        input.x = port.position.x;
        input.y = port.position.y;
        input.properties.set(copt::PORT_SIDE, port.side);
    }

    // A placement on either the node or the single label is enough. Without one the label keeps
    // its input position, because the layout was not asked to place it.
    const bool node_labels_placed = !options.get(copt::NODE_LABELS_PLACEMENT).empty();
    for (graph::LLabelId l : n.labels) {
        if (node_labels_placed || !store.label(l).properties.get(copt::NODE_LABELS_PLACEMENT).empty()) {
            write_label(store, ruv, l);
        }
    }
    // Port labels are written only if the placement names a side of the border; otherwise they
    // keep their input values.
    const auto port_labels = options.get(copt::PORT_LABELS_PLACEMENT);
    if (port_labels.contains(copt::PortLabelPlacement::OUTSIDE) ||
        port_labels.contains(copt::PortLabelPlacement::INSIDE)) {
        for (LPortId p : n.ports) {
            for (graph::LLabelId l : store.port(p).labels) write_label(store, ruv, l);
        }
    }
}

// The outgoing edges of the node's ports whose targets do not lie inside the node (the transfer of
// its nested graph takes those).
void collect_edges(const LGraphArena& store, LNodeId node, std::vector<LEdgeId>& edges) {
    // Only outgoing edges are looked at, so an edge is found at its source alone. The test is the
    // opposite of the one in collect_inner_edges, which keeps an edge from being taken at two
    // levels; change both together.
    for (LPortId p : store.node(node).ports) {
        for (LEdgeId e : store.port(p).outgoing_edges) {
            const LGraphId target_graph = store.node_owning_graph(store.edge_target_node(e));
            if (!graph_lies_inside(store, target_graph, node)) edges.push_back(e);
        }
    }
}

// The outgoing edges of the parent node's ports that lead inside it.
void collect_inner_edges(const LGraphArena& store, LNodeId parent, std::vector<LEdgeId>& edges) {
    for (LPortId p : store.node(parent).ports) {
        for (LEdgeId e : store.port(p).outgoing_edges) {
            const LGraphId target_graph = store.node_owning_graph(store.edge_target_node(e));
            if (graph_lies_inside(store, target_graph, parent)) edges.push_back(e);
        }
    }
}

// What points of the edge's own coordinate system need to be carried into the source's graph's
// ancestor that the edge names as its coordinate origin.
KVector coordinate_correction(const LGraphArena& store, LEdgeId edge) {
    // Stays zero when the edge names no origin or names the source's own graph. Otherwise each
    // step up adds the parent node's position and the padding and offset of the graph holding it.
    // For a parent at x = 100 in a top graph with left padding 12 and offset 0, one step gives
    // 112. The source graph's own padding and offset are not part of the sum; for edges from
    // collect_edges the caller's offset supplies them.
    KVector c{0.0, 0.0};
    const std::optional<LGraphId> origin = store.edge(edge).properties.try_get(ip::COORDINATE_SYSTEM_ORIGIN);
    if (!origin) return c;
    for (LGraphId g = store.node_owning_graph(store.edge_source_node(edge)); g != *origin;) {
        const std::optional<LNodeId> parent = store.graph(g).parent_node;
        // The named origin has to be the source's graph or one of its ancestors; running out of
        // parents means it is neither.
        if (!parent) fail("no upper level before reaching target coordinate system");
        const LGraphId parent_graph = store.node_owning_graph(*parent);
        const graph::LGraph& pg = store.graph(parent_graph);
        const KVector position = store.node(*parent).position;
        c.x += pg.padding.left + pg.offset.x + position.x;
        c.y += pg.padding.top + pg.offset.y + position.y;
        g = parent_graph;
    }
    return c;
}

// Builds the route as start point, bend points and end point in layered coordinates, then moves
// all of them by one common shift. An edge without an input edge as origin is left out before its
// ports are looked at.
void transfer_edge(LGraphArena& store, RuvGraph& ruv, LEdgeId layered, KVector offset, bool splines) {
    const std::optional<ip::Origin> origin = origin_of(store.edge(layered).properties);
    if (!origin || !origin->as_edge()) return;
    const morvik::graph::EdgeId edge = *origin->as_edge();

    KVectorChain points;
    points.points.reserve(store.edge(layered).bend_points.size() + 2);
    const KVector c = coordinate_correction(store, layered);
    // Every point of the edge, its labels and its junction points get this same shift, which keeps
    // them aligned.
    const KVector total{c.x + offset.x, c.y + offset.y};

    const graph::LEdge& e = store.edge(layered);
    // The port lookups below dereference both ends, so a dangling edge has to stop here.
    if (!e.source) fail(debug_text(layered) + " has no source port");
    if (!e.target) fail(debug_text(layered) + " has no target port");
    const graph::LPort& sp = store.port(*e.source);
    const graph::LPort& tp = store.port(*e.target);
    const LNodeId sn = store.edge_source_node(layered);
    const LNodeId tn = store.edge_target_node(layered);
    // The edge leads into its own source node, so its start is relative to that node and must not
    // receive the level's offset. Subtracting it here cancels the later addition: port x 40 with
    // offset 17 is stored as 23 and becomes 40 again, plus any correction.
    if (graph_lies_inside(store, store.node_owning_graph(tn), sn)) {
        points.push_back({sp.position.x + sp.anchor.x - offset.x, sp.position.y + sp.anchor.y - offset.y});
    } else {
        const KVector node = store.node(sn).position;
        points.push_back({node.x + sp.position.x + sp.anchor.x, node.y + sp.position.y + sp.anchor.y});
    }
    points.points.insert(points.points.end(), e.bend_points.begin(), e.bend_points.end());
    // The target offset is added before the common shift, so it counts in the same coordinates as
    // the bend points.
    KVector end = store.node(tn).position + tp.position + tp.anchor;
    if (const std::optional<KVector> target_offset = e.properties.try_get(ip::TARGET_OFFSET)) {
        end = end + *target_offset;
    }
    points.push_back(end);
    for (KVector& p : points.points) p = p + total;

    // One section carries the route; further sections of the input would be stale.
    const morvik::graph::SectionId section = ruv.first_edge_section(edge, true);
    // The section is fetched before the cut, so that the one kept is the one written below.
    ruv.edge(edge).sections.resize(1);
    morvik::graph::RuvEdge& input = ruv.edge(edge);
    // An edge with several sources or targets names just the first of each as the section's end
    // shapes; an empty list leaves the shape unset.
    ruv.section(section).incoming_shape =
        input.sources.empty() ? std::nullopt : std::optional<morvik::graph::ShapeId>(input.sources.front());
    ruv.section(section).outgoing_shape =
        input.targets.empty() ? std::nullopt : std::optional<morvik::graph::ShapeId>(input.targets.front());
    core::duvaved::apply_vector_chain(ruv, points, section);

    for (graph::LLabelId l : store.edge(layered).labels) {
        const std::optional<ip::Origin> label_origin = origin_of(store.label(l).properties);
        if (!label_origin || !label_origin->as_label()) continue;
        write_label(store, ruv, l, total);
        ruv.label(*label_origin->as_label())
            .properties.set(processors::label_dummy_switcher::INCLUDE_LABEL,
                            store.label(l).properties.get(processors::label_dummy_switcher::INCLUDE_LABEL));
    }

    // Works on a copy, so the layered edge keeps its unshifted junction points.
    KVectorChain junctions = store.edge(layered).properties.get(copt::JUNCTION_POINTS);
    for (KVector& p : junctions.points) p = p + total;
    morvik::graph::PropertyMap& options = ruv.edge(edge).properties;
    options.set(copt::JUNCTION_POINTS, std::move(junctions));
    // Unsetting matters as much as setting: a SPLINES value already on the input edge would
    // otherwise outlive a layout with another routing.
    if (splines) {
        options.set(lopt::EDGE_ROUTING, copt::EdgeRouting::SPLINES);
    } else {
        options.unset(lopt::EDGE_ROUTING);
    }
}

// The size of the top-level graph node: its content plus padding, raised to its minimum.
void apply_graph_size(LGraphArena& store, RuvGraph& ruv, LGraphId layered, NodeId graph_node) {
    // A content width of 200 with 12 of padding on both sides gives 224.
    const graph::LGraph& g = store.graph(layered);
    const double width = g.size.x + g.padding.left + g.padding.right;
    const double height = g.size.y + g.padding.top + g.padding.bottom;
    // The ports of such a graph were already placed by transfer_level, and FIXED_POS is set before
    // the resize to mark their positions as settled. The fixed-size option is consulted only for
    // graphs without external ports.
    if (store.graph(layered).properties.get(ip::GRAPH_PROPERTIES).contains(GraphProperties::EXTERNAL_PORTS)) {
        ruv.node(graph_node).properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FIXED_POS);
        core::duvaved::resize_node(ruv, graph_node, width, height, false, true);
    } else if (!ruv.node(graph_node).properties.get(copt::NODE_SIZE_FIXED_GRAPH_SIZE)) {
        core::duvaved::resize_node(ruv, graph_node, width, height, true, true);
    }
}

// Writes one layered graph into its graph node; the nested graphs to transfer next are appended
// to `nested` in node order.
void transfer_level(LGraphArena& store, RuvGraph& ruv, LGraphId layered, NodeId graph_node,
                    std::vector<std::pair<LGraphId, NodeId>>& nested) {
    // The padding used by the layout goes back to the input only if the node asked for it to be
    // computed.
    if (ruv.node(graph_node).properties.get(copt::NODE_SIZE_OPTIONS).contains(copt::SizeOptions::COMPUTE_PADDING)) {
        ruv.node(graph_node).properties.set(lopt::PADDING, store.graph(layered).padding);
    }
    const KVector offset = transfer_offset(store.graph(layered));
    const bool nested_level = store.graph(layered).parent_node.has_value();

    std::vector<LEdgeId> edges;
    // Only layerless_nodes is walked here, so a node held solely by a layer would not be written.
    const std::vector<LNodeId> nodes = store.graph(layered).layerless_nodes;
    for (LNodeId l : nodes) {
        if (const std::optional<ip::Origin> origin = origin_of(store.node(l).properties)) {
            if (const std::optional<NodeId> node = origin->as_node()) {
                transfer_node(store, ruv, l, *node, offset);
            } else if (const std::optional<morvik::graph::PortId> port = origin->as_port(); port && !nested_level) {
                // This layered node stands for a port of the graph node itself. It is used at the
                // top level only, because a nested graph's ports are written by transfer_node
                // together with their node one level up.
                const morvik::graph::RuvPort& input = ruv.port(*port);
                const KVector position =
                    lgraph_util::get_external_port_position(store, layered, l, input.width, input.height);
                ruv.port(*port).x = position.x;
                ruv.port(*port).y = position.y;
            }
        }
        // Nodes without an origin contribute edges too; transfer_edge does its own origin check.
        collect_edges(store, l, edges);
    }
    // Edges from the enclosing node's ports into this graph were left out one level up and are
    // picked up here.
    if (const std::optional<LNodeId> parent = store.graph(layered).parent_node) {
        collect_inner_edges(store, *parent, edges);
    }

    const bool splines = ruv.node(graph_node).properties.get(lopt::EDGE_ROUTING) == copt::EdgeRouting::SPLINES;
    for (LEdgeId e : edges) transfer_edge(store, ruv, e, offset, splines);

    // The set is reduced to at most PORT_LABELS once the level is written. The original set stays
    // on the node until the resize is over.
    const auto constraints = ruv.node(graph_node).properties.get(copt::NODE_SIZE_CONSTRAINTS);
    // A nested graph's node already got its size from transfer_node one level up.
    if (!nested_level) apply_graph_size(store, ruv, layered, graph_node);
    ruv.node(graph_node).properties.set(
        copt::NODE_SIZE_CONSTRAINTS,
        constraints.contains(copt::SizeConstraint::PORT_LABELS)
            ? morvik::graph::EnumSet<copt::SizeConstraint>{copt::SizeConstraint::PORT_LABELS}
            : morvik::graph::EnumSet<copt::SizeConstraint>{});

    // A nested graph is followed only if its node maps to an input node, since that node is where
    // its contents are written.
    for (LNodeId l : nodes) {
        const std::optional<LGraphId> inner = store.node(l).nested_graph;
        const std::optional<ip::Origin> origin = origin_of(store.node(l).properties);
        if (inner && origin && origin->as_node()) nested.emplace_back(*inner, *origin->as_node());
    }
}

}  // namespace

std::expected<void, std::string> apply_layout(LGraphArena& store, RuvGraph& ruv, LGraphId layered, NodeId graph_node) {
    // Depth first, each level before its nested levels, siblings in node order.
    std::vector<std::pair<LGraphId, NodeId>> pending{{layered, graph_node}};
    std::vector<std::pair<LGraphId, NodeId>> nested;
    while (!pending.empty()) {
        const auto [level, node] = pending.back();
        pending.pop_back();
        // transfer_level appends to the list, so leftovers of the previous level would be visited
        // again.
        nested.clear();
        transfer_level(store, ruv, level, node, nested);
        // The reversed append puts the first sibling on top of the stack. For nested levels A and
        // B the stack ends in B, A, so A is taken next, and A's own nested levels go above B.
        pending.insert(pending.end(), nested.rbegin(), nested.rend());
    }
    return {};
}

}  // namespace morvik::alg_layered::transferrer
