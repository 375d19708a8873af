// The import of nested levels laid out together with the top level (INCLUDE_CHILDREN): nodes
// breadth-first, each compound node that is laid out in the same run getting a nested layered
// graph, then the edges of every visited level breadth-first, each placed into the layered graph of
// the element that contains it.
#include <deque>
#include <string_view>
#include <unordered_set>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/importer/edge_ends.hpp"
#include "alg_layered/importer/ruv_graph_importer.hpp"
#include "alg_layered/importer/spacing_base_value.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::importer {

namespace ip = internal_properties;
namespace copt = core::options_gen;
namespace lopt = options_gen;

namespace {

// Compared by suffix in is_layered_driven, so the short texts "layered" and "ruv.layered" match as
// well as the full id.
constexpr std::string_view LAYERED_ID = "org.vedidiz.ruv.layered";

// Whether the node's level is laid out by the layered algorithm: no algorithm text, or a trailing
// part of the layered algorithm's id.
bool is_layered_driven(const RuvGraph& graph, NodeId node) {
    const std::optional<std::string> algorithm = graph.node(node).properties.try_get(copt::ALGORITHM);
    return !algorithm || LAYERED_ID.ends_with(*algorithm);
}

bool includes_children(const RuvGraph& graph, NodeId node) {
    return graph.node(node).properties.get(copt::HIERARCHY_HANDLING) == copt::HierarchyHandling::INCLUDE_CHILDREN;
}

// A node's inner content: children, or an activated inside self loop at the node or one of its ports.
bool has_inner_content(const RuvGraph& graph, NodeId node) {
    const morvik::graph::RuvNode& n = graph.node(node);
    if (!n.children.empty()) return true;
    // Without activation on the node, the flags on its edges don't count, so the scan below can be
    // skipped.
    if (!n.properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE)) return false;
    const auto inside_self_loop = [&](EdgeId edge) {
        return is_ruv_self_loop(graph, edge) && graph.edge(edge).properties.get(copt::INSIDE_SELF_LOOPS_YO);
    };
    // Outgoing lists are enough: a self loop starts at the node or at one of its ports, so it
    // shows up in one of them.
    for (EdgeId edge : n.outgoing_edges) {
        if (inside_self_loop(edge)) return true;
    }
    for (PortId port : n.ports) {
        for (EdgeId edge : graph.port(port).outgoing_edges) {
            if (inside_self_loop(edge)) return true;
        }
    }
    return false;
}

// Two nodes that both lack a parent also compare equal.
bool same_parent(const RuvGraph& graph, NodeId a, NodeId b) {
    return graph.node(a).parent == graph.node(b).parent;
}

}  // namespace

std::expected<void, std::string> RuvGraphImporter::import_hierarchy(NodeId node, LGraphArena& arena, LGraphId top) {
    // Read once from the top graph and forced onto each nested graph, because levels laid out in
    // one run must share a direction. It replaces what create_lgraph derived from the nested
    // node's own aspect ratio.
    const copt::Direction direction = arena.graph(top).properties.get(lopt::DIRECTION);

    // Nodes.
    std::deque<NodeId> queue(graph_.node(node).children.begin(), graph_.node(node).children.end());
    std::int32_t node_order = 0;
    std::unordered_set<std::int32_t> groups;
    // Breadth-first order guarantees that a parent has its layered node and nested graph before
    // its children look them up.
    while (!queue.empty()) {
        const NodeId n = queue.front();
        queue.pop_front();
        const std::optional<NodeId> parent = graph_.node(n).parent;
        morvik::graph::PropertyMap& options = graph_.node(n).properties;
        // The number goes onto the input node before transform_node copies the options. One
        // counter runs through all levels, and it advances before the NO_LAYOUT test: with
        // children A, B, C and B excluded, A gets 0 and C gets 2, whereas import_flat would give C
        // 1.
        if (parent && needs_model_order_based_on_parent(*parent) &&
            !options.get(lopt::CONSIDER_MODEL_ORDER_NO_MODEL_ORDER)) {
            options.set(ip::MODEL_ORDER, node_order++);
            if (options.has(lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID)) {
                groups.insert(options.get(lopt::CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID));
            }
        }
        // Leaving here also keeps the children out of the queue, so the whole subtree is left out
        // of the layered graphs.
        if (options.get(copt::NO_LAYOUT)) continue;

        std::optional<LGraphId> nested;
        // If one of the tests fails, the node still becomes a layered node, but a plain one: it
        // gets no nested graph and its children are not queued.
        if (has_inner_content(graph_, n) && is_layered_driven(graph_, n) && includes_children(graph_, n)) {
            const std::expected<LGraphId, std::string> created = create_lgraph(n, arena);
            if (!created) return std::unexpected(created.error());
            nested = *created;
            morvik::graph::PropertyMap& nested_options = arena.graph(*nested).properties;
            nested_options.set(lopt::DIRECTION, direction);
            if (nested_options.has(lopt::SPACING_BASE_VALUE)) {
                apply_spacings_with_base_value(nested_options,
                                               nested_options.try_get(lopt::SPACING_BASE_VALUE).value_or(0.0));
            }
            // Runs before transform_node below, because calculate_minimum_graph_size may change
            // the port constraints on the input node and the layered node should copy the changed
            // value.
            if (!graph_.node(n).properties.get(copt::NODE_SIZE_CONSTRAINTS).empty()) {
                for (PortId port : graph_.node(n).ports) {
                    if (auto defined = ensure_defined_port_side(arena, *nested, port); !defined) {
                        return std::unexpected(defined.error());
                    }
                }
                if (auto sized = calculate_minimum_graph_size(n, arena, *nested); !sized) {
                    return std::unexpected(sized.error());
                }
            }
        }

        // Children of the starting node find no entry for their parent in node_map_ and so go to
        // the top graph. Deeper nodes go to the nested graph of their parent.
        LGraphId owner = top;
        if (parent) {
            if (const auto it = node_map_.find(*parent); it != node_map_.end()) {
                const std::optional<LGraphId> parent_graph = arena.node(it->second).nested_graph;
                // Children are queued only after their parent got its nested graph, so a mapped
                // parent without one is a broken invariant, not bad input.
                if (!parent_graph) fail("parent LNode without nested graph");
                owner = *parent_graph;
            }
        }
        // The nested graph exists before its layered node, so the two links between them can be
        // set only after this call.
        const LNodeId layered = transform_node(n, arena, owner);
        if (nested) {
            arena.node(layered).nested_graph = *nested;
            arena.graph(*nested).parent_node = layered;
            const auto& children = graph_.node(n).children;
            queue.insert(queue.end(), children.begin(), children.end());
        }
    }
    // Orders start at 0, so this is one more than the highest order given: three numbered nodes
    // store 3 while the last has order 2.
    arena.graph(top).properties.set(ip::MAX_MODEL_ORDER_NODES, node_order);
    arena.graph(top).properties.set(ip::CB_NUM_MODEL_ORDER_GROUPS, static_cast<std::int32_t>(groups.size()));

    // Edges.
    const bool numbered = needs_model_order_based_on_parent(node);
    std::int32_t edge_order = 0;
    std::deque<NodeId> levels{node};
    while (!levels.empty()) {
        const NodeId level = levels.front();
        levels.pop_front();
        for (EdgeId edge : graph_.node(level).contained_edges) {
            // Must come before the front() calls below, which need at least one source and one
            // target.
            if (auto valid = check_edge_validity(graph_, edge); !valid) return std::unexpected(valid.error());
            if (numbered) graph_.edge(edge).properties.set(ip::MODEL_ORDER, edge_order++);
            const morvik::graph::RuvEdge& e = graph_.edge(edge);
            const NodeId s = graph_.shape_node(e.sources.front());
            const NodeId t = graph_.shape_node(e.targets.front());
            if (e.properties.get(copt::NO_LAYOUT) || graph_.node(s).properties.get(copt::NO_LAYOUT) ||
                graph_.node(t).properties.get(copt::NO_LAYOUT)) {
                continue;
            }
            const bool inside_self_loop = is_ruv_self_loop(graph_, edge) &&
                                          graph_.node(s).properties.get(copt::INSIDE_SELF_LOOPS_ACTIVATE) &&
                                          e.properties.get(copt::INSIDE_SELF_LOOPS_YO);
            const bool target_below_source = graph_.is_ancestor(s, t);
            NodeId parent_element = level;
            // An edge between a node and its own descendant, in either direction, runs inside the
            // ancestor, as does an inside self loop. For compound A with child B, both A to B and
            // B to A go into the nested graph of A, even if the edge is held by a higher level.
            if (inside_self_loop || target_below_source) {
                parent_element = s;
            } else if (graph_.is_ancestor(t, s)) {
                parent_element = t;
            }

            LGraphId owner = top;
            // The starting node has no entry here, so its edges keep the top graph.
            if (const auto it = node_map_.find(parent_element); it != node_map_.end()) {
                const std::optional<LGraphId> nested = arena.node(it->second).nested_graph;
                if (!nested) {
                    return std::unexpected(MISSING_END_MESSAGE);
                }
                owner = *nested;
            }
            const std::expected<graph::LEdgeId, std::string> layered = transform_edge(edge, parent_element, arena, owner);
            if (!layered) return std::unexpected(layered.error());

            const std::optional<NodeId> container = graph_.edge(edge).containing_node;
            // Only edges whose ends have different parents get an origin, except those leading
            // down from the source. An edge from A1 in A to B1 in B, held by the starting node,
            // gets the top graph as origin.
            if (!same_parent(graph_, s, t) && !target_below_source && container) {
                std::optional<LGraphId> origin;
                if (*container == node) {
                    origin = top;
                } else if (const auto it = node_map_.find(*container); it != node_map_.end()) {
                    origin = arena.node(it->second).nested_graph;
                }
                if (origin) arena.edge(*layered).properties.set(ip::COORDINATE_SYSTEM_ORIGIN, *origin);
            }
        }
        // has_inner_content is not asked here, so a child with nothing in it may be queued. It
        // passes through without effect.
        if (includes_children(graph_, level)) {
            for (NodeId child : graph_.node(level).children) {
                if (is_layered_driven(graph_, child) && includes_children(graph_, child)) levels.push_back(child);
            }
        }
    }
    return {};
}

}  // namespace morvik::alg_layered::importer
