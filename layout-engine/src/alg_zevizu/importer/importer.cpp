#include "alg_zevizu/importer/importer.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "alg_zevizu/zevizu_options.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/providers/fixed_layout_provider.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::importer {

using graph::TArena;
using graph::TGraph;
using graph::TNodeId;
using morvik::graph::EdgeId;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;

namespace {

// At least 1; NaN gives 1.
double at_least_one(double v) { return v >= 1.0 ? v : 1.0; }

// Whether every end of the edge is the same node, without gathering the ends.
bool ends_at_one_node(const RuvGraph& graph, EdgeId edge) {
    const morvik::graph::RuvEdge& e = graph.edge(edge);
    std::optional<NodeId> first;
    const auto same = [&](morvik::graph::ShapeId shape) {
        const NodeId n = graph.shape_node(shape);
        if (!first) first = n;
        return n == *first;
    };
    for (morvik::graph::ShapeId s : e.sources) {
        if (!same(s)) return false;
    }
    for (morvik::graph::ShapeId t : e.targets) {
        if (!same(t)) return false;
    }
    return true;
}

// Calls visit for the node's outgoing edges, then for those of its ports in port order.
template <class Visit>
void for_each_outgoing_edge(const RuvGraph& graph, NodeId node, Visit&& visit) {
    const morvik::graph::RuvNode& n = graph.node(node);
    for (EdgeId e : n.outgoing_edges) visit(e);
    for (morvik::graph::PortId port : n.ports) {
        for (EdgeId e : graph.port(port).outgoing_edges) visit(e);
    }
}

}  // namespace

std::pair<TArena, TGraph> import_graph(const RuvGraph& graph, NodeId node) {
    TArena arena;
    arena.options_in_fields = true;
    TGraph tree;
    tree.properties.copy_from(graph.node(node).properties);
    tree.origin = node;
    constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> lookup(graph.nodes.size(), NONE);
    const std::vector<NodeId>& children = graph.node(node).children;
    arena.nodes.reserve(children.size() + 2);
    tree.nodes.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const morvik::graph::RuvNode& child = graph.node(children[i]);
        std::string label = child.labels.empty() ? std::string() : graph.label(child.labels.front()).text;
        const TNodeId n = arena.create_node(static_cast<std::int32_t>(i), std::move(label));
        graph::TNode& t = arena.node(n);
        t.origin = children[i];
        t.position = {child.x + child.width / 2.0, child.y + child.height / 2.0};
        t.size = {at_least_one(child.width), at_least_one(child.height)};
        // The two options the steps read per node, as a typed read of the map gives them.
        t.position_constraint = child.properties.get(options::POSITION_CONSTRAINT);
        t.priority = child.properties.try_get(core::options_gen::PRIORITY);
        tree.nodes.push_back(n);
        lookup[children[i].value] = n.value;
    }
    for (NodeId c : children) {
        for_each_outgoing_edge(graph, c, [&](EdgeId e) {
            const morvik::graph::RuvEdge& edge = graph.edge(e);
            NodeId target_node;
            std::uint32_t target;
            if (edge.sources.size() == 1 && edge.targets.size() == 1) {
                // One source and one target: the ends are looked up once for all tests.
                const NodeId source_node = graph.shape_node(edge.sources.front());
                target_node = graph.shape_node(edge.targets.front());
                target = lookup[target_node.value];
                if (source_node == c) {
                    // The edge leaves a child of the level's node; it stays within the level exactly
                    // when its target is a child too, that is, when the lookup knows the target.
                    if (source_node == target_node || target == NONE) return;
                } else if (graph.node(source_node).parent != graph.node(target_node).parent ||
                           source_node == target_node || target == NONE || graph.node(target_node).parent != node) {
                    return;
                }
            } else {
                if (graph.is_hierarchical(e) || ends_at_one_node(graph, e)) return;
                if (edge.targets.empty()) fail("tree import: edge without target");
                target_node = graph.shape_node(edge.targets.front());
                target = lookup[target_node.value];
                if (target == NONE || graph.node(target_node).parent != node) return;
            }
            const TNodeId source{lookup[c.value]};
            const graph::TEdgeId t = arena.create_edge(source, TNodeId{target});
            arena.edge(t).origin = e;
            arena.node(source).outgoing.push_back(t);
            arena.node(TNodeId{target}).incoming.push_back(t);
            tree.edges.push_back(t);
        });
    }
    return {std::move(arena), std::move(tree)};
}

namespace {

// The parent's size from its children's boxes and padding, and the child area options.
void size_parent(const TArena& arena, const TGraph& tree, RuvGraph& graph);

}  // namespace

void apply_layout(const TArena& arena, const TGraph& tree, RuvGraph& graph) {
    if (!tree.origin) fail("t-graph without origin");
    // Each node of the packed graph once, in the order of the parent's children, so that the arena
    // graph's nodes and their maps are visited in sequence.
    constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> tree_node_of(graph.nodes.size(), NONE);
    for (TNodeId n : tree.nodes) {
        const graph::TNode& t = arena.node(n);
        if (!t.origin) continue;
        if (t.origin->value >= tree_node_of.size()) graph.node(*t.origin);  // aborts
        tree_node_of[t.origin->value] = n.value;
    }
    const auto write = [&](NodeId origin, std::uint32_t& at) {
        if (at == NONE) return;
        const graph::TNode& t = arena.nodes[at];
        morvik::graph::RuvNode& node = graph.node(origin);
        node.x = t.position.x;
        node.y = t.position.y;
        node.properties.set(options::TREE_LEVEL, t.tree_level);
        at = NONE;
    };
    for (NodeId c : graph.node(*tree.origin).children) write(c, tree_node_of[c.value]);
    // Tree nodes from elsewhere in the graph, should there be any.
    for (std::size_t i = 0; i < tree_node_of.size(); ++i) {
        write(NodeId{static_cast<std::uint32_t>(i)}, tree_node_of[i]);
    }
    for (graph::TEdgeId e : tree.edges) {
        const graph::TEdge& t = arena.edge(e);
        if (!t.origin || t.bend_points.size() < 2) continue;
        const morvik::graph::SectionId section = graph.first_edge_section(*t.origin, true);
        graph.edge(*t.origin).sections.resize(1);
        morvik::graph::RuvEdgeSection& s = graph.section(section);
        s.start = t.bend_points.front();
        s.bend_points.assign(t.bend_points.begin() + 1, t.bend_points.end() - 1);
        s.end = t.bend_points.back();
    }
    size_parent(arena, tree, graph);
}

namespace {

void size_parent(const TArena& arena, const TGraph& tree, RuvGraph& graph) {
    const NodeId parent = *tree.origin;
    double min_x = 2147483647.0;
    double min_y = 2147483647.0;
    double max_x = -2147483648.0;
    double max_y = -2147483648.0;
    for (TNodeId n : tree.nodes) {
        const graph::TNode& t = arena.node(n);
        if (t.position.x < min_x) min_x = t.position.x;
        if (t.position.y < min_y) min_y = t.position.y;
        if (t.position.x + t.size.x > max_x) max_x = t.position.x + t.size.x;
        if (t.position.y + t.size.y > max_y) max_y = t.position.y + t.size.y;
    }
    const morvik::graph::Spacing padding =
        graph.node(parent).properties.get_opt(options::PADDING).value_or(morvik::graph::Spacing{});
    const double horizontal = padding.left + padding.right;
    const double vertical = padding.top + padding.bottom;
    const double width = (max_x - min_x) + horizontal;
    const double height = (max_y - min_y) + vertical;
    morvik::graph::PropertyMap& options = graph.node(parent).properties;
    if (!options.get(core::options_gen::NODE_SIZE_FIXED_GRAPH_SIZE)) {
        core::duvaved::resize_node(graph, parent, width, height, false, false);
    }
    graph.node(parent).properties.set(core::options_gen::CHILD_AREA_WIDTH, width - horizontal);
    graph.node(parent).properties.set(core::options_gen::CHILD_AREA_HEIGHT, height - vertical);
}

}  // namespace

}  // namespace morvik::alg_zevizu::importer
