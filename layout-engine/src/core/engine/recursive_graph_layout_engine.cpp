/*
 * Runs one layout algorithm per nested level, innermost first, with an explicit stack of frames in
 * place of recursive calls. A layout first gives nodes a resolved algorithm unless the root
 * already has one. Then start_node decides whether a node needs work, next_separate yields the
 * nested nodes to lay out before it, after_nested records what each of them gave, and finish_node
 * runs the node's own algorithm. Inside self loops travel upward: a level returns them, and the
 * level above shifts them once its own algorithm has run.
 */
#include "core/engine/recursive_graph_layout_engine.hpp"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "core/data/resolved_algorithm.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/util/java_text.hpp"
#include "core/util/quoted_text.hpp"

namespace morvik::core {

using graph::EdgeId;
using graph::NodeId;
using graph::RuvGraph;
using options_gen::HierarchyHandling;

namespace {

// Used for a node that names no algorithm and still needs one, because it has children or
// activates inside self loops.
constexpr std::string_view DEFAULT_ALGORITHM = "org.vedidiz.ruv.layered";

using Loops = std::vector<EdgeId>;

// The work on one node whose nested levels are being laid out.
struct Frame {
    NodeId node;
    // Points at the registry's entry rather than a copy; start_node sets it before the frame
    // reaches the stack, so finish_node uses it unchecked.
    const AlgorithmData* entry = nullptr;
    Loops own_loops;   // the node's inside self loops
    Loops collected;   // inside self loops returned by the nested levels
    bool include_children = false;
    // Kept in the frame so that the walk resumes after the last child handed out, once that
    // child's own frame has been popped.
    std::size_t next_child = 0;  // children walk
    std::deque<NodeId> queue;    // INCLUDE_CHILDREN walk
    // Set before each after_nested call, which scales this node; the initial index is a
    // placeholder.
    NodeId pending{0};           // the nested node whose layout just ran
};

// What starting the layout of a node gives: a result at once, or a frame to work on.
struct Start {
    // One of the two is set. An empty list here means that there was nothing to lay out, not that
    // something failed.
    std::optional<Loops> done;
    std::optional<Frame> frame;
};

std::string identifier_or_index(const RuvGraph& graph, NodeId node) {
    const graph::RuvNode& n = graph.node(node);
    if (n.identifier) return *n.identifier;
    return "#" + std::to_string(graph::to_index(node));
}

// Replaces INHERIT on the node by its parent's value, or SEPARATE_CHILDREN at the top.
HierarchyHandling resolve_hierarchy_handling(RuvGraph& graph, NodeId node) {
    // Looks one level up only, so the parent's own INHERIT must have been replaced before; the
    // walks meet that by visiting a node before its children.
    graph::PropertyMap& props = graph.node(node).properties;
    HierarchyHandling handling = props.get(options_gen::HIERARCHY_HANDLING);
    if (handling == HierarchyHandling::INHERIT) {
        const std::optional<NodeId> parent = graph.node(node).parent;
        handling = parent ? graph.node(*parent).properties.get(options_gen::HIERARCHY_HANDLING)
                          : HierarchyHandling::SEPARATE_CHILDREN;
        // Stored rather than just returned, because the children read this value when their turn
        // comes.
        graph.node(node).properties.set(options_gen::HIERARCHY_HANDLING, handling);
    }
    return handling;
}

// Needs both switches: the node must activate inside self loops and each loop must ask for it. The
// list keeps the order of the node's own edges first, then those of its ports in turn.
Loops inside_self_loops(const RuvGraph& graph, NodeId node) {
    Loops loops;
    const graph::RuvNode& n = graph.node(node);
    if (!n.properties.get(options_gen::INSIDE_SELF_LOOPS_ACTIVATE)) return loops;
    auto gather = [&](const std::vector<EdgeId>& edges) {
        for (EdgeId edge : edges) {
            if (is_self_loop(graph, edge) && graph.edge(edge).properties.get(options_gen::INSIDE_SELF_LOOPS_YO)) {
                loops.push_back(edge);
            }
        }
    };
    gather(n.outgoing_edges);
    for (graph::PortId port : n.ports) gather(graph.port(port).outgoing_edges);
    return loops;
}

// A leaf without outgoing edges and ports has no inside self loops: there is nothing to lay out in
// it, whatever its options say (reading them stores nothing).
bool plain_leaf(const graph::RuvNode& n) {
    return n.children.empty() && n.outgoing_edges.empty() && n.ports.empty();
}

// Decides whether a node needs an algorithm run. The cheap exits come first, so a node with
// nothing inside never has to carry a resolved algorithm.
std::expected<Start, std::string> start_node(const AlgorithmRegistry& registry, RuvGraph& graph, NodeId node) {
    if (plain_leaf(graph.node(node))) return Start{Loops{}, std::nullopt};
    if (graph.node(node).properties.get(options_gen::NO_LAYOUT)) return Start{Loops{}, std::nullopt};
    Loops loops = inside_self_loops(graph, node);
    const bool has_children = !graph.node(node).children.empty();
    // Must stay ahead of the algorithm lookup: resolve leaves such leaves without an algorithm,
    // and they would otherwise end in the error below.
    if (!has_children && loops.empty()) return Start{Loops{}, std::nullopt};

    std::optional<ResolvedAlgorithm> resolved = graph.node(node).properties.try_get(options::RESOLVED_ALGORITHM);
    if (!resolved) {
        return std::unexpected("Resolved algorithm is not set; resolve the layout algorithm before computing layout.");
    }
    const AlgorithmData* entry = registry.by_id(resolved->identifier);
    if (entry == nullptr) return std::unexpected("Unknown algorithm " + resolved->identifier);

    const HierarchyHandling handling = resolve_hierarchy_handling(graph, node);
    // A childless node got this far only through its loops. If its algorithm does not support them
    // there is no work, and the loops are not handed to the level above.
    if (!has_children && !entry->supported_features.has(SupportedFeatures::INSIDE_SELF_LOOPS)) {
        return Start{Loops{}, std::nullopt};
    }

    Frame frame;
    frame.node = node;
    frame.entry = entry;
    frame.own_loops = std::move(loops);
    const bool topdown = graph.node(node).properties.get(options_gen::TOPDOWN_LAYOUT);
    if (handling == HierarchyHandling::INCLUDE_CHILDREN &&
        entry->supported_features.has(SupportedFeatures::COMPOUND | SupportedFeatures::CLUSTERS)) {
        if (topdown) return std::unexpected("Topdown layout cannot be used together with hierarchy handling.");
        frame.include_children = true;
        // The queue takes copies of the ids, so the walk can append deeper nodes without touching
        // the graph's child lists.
        const std::vector<NodeId>& children = graph.node(node).children;
        frame.queue.assign(children.begin(), children.end());
    } else if (topdown) {
        return std::unexpected("Topdown layout is not implemented yet in gorsan.");
    }
    return Start{std::nullopt, std::move(frame)};
}

// The next nested node of the frame that is laid out on its own, or nothing when none is left.
// Within an INCLUDE_CHILDREN walk, nodes laid out together with the frame's node hand their
// children on to the walk.
std::optional<NodeId> next_separate(RuvGraph& graph, Frame& frame) {
    // In this mode each direct child is handed out, even a leaf, so that each one passes through
    // after_nested.
    if (!frame.include_children) {
        const std::vector<NodeId>& children = graph.node(frame.node).children;
        if (frame.next_child < children.size()) return children[frame.next_child++];
        return std::nullopt;
    }
    const std::optional<ResolvedAlgorithm> own = graph.node(frame.node).properties.try_get(options::RESOLVED_ALGORITHM);
    while (!frame.queue.empty()) {
        const NodeId k = frame.queue.front();
        frame.queue.pop_front();
        const HierarchyHandling handling = resolve_hierarchy_handling(graph, k);
        const graph::PropertyMap& props = graph.node(k).properties;
        bool separate = handling == HierarchyHandling::SEPARATE_CHILDREN;
        // A node that names an algorithm stays in the joint layout only if it resolves to the same
        // one as the frame's node. With the frame on A, a node naming B is separate, while one
        // naming A or nothing is joined.
        if (!separate && props.has(options_gen::ALGORITHM)) {
            const std::optional<ResolvedAlgorithm> resolved = props.try_get(options::RESOLVED_ALGORITHM);
            separate = !resolved || resolved != own;
        }
        if (separate) return k;
        const std::vector<NodeId>& children = graph.node(k).children;
        // Only joined nodes pass their children on; a separate node's children belong to its own
        // frame. The walk is breadth-first: with a and b queued, joining a with children c and d
        // leaves b, c, d.
        frame.queue.insert(frame.queue.end(), children.begin(), children.end());
    }
    return std::nullopt;
}

// What follows the separate layout of the frame's pending nested node.
void after_nested(RuvGraph& graph, Frame& frame, const Loops& loops) {
    frame.collected.insert(frame.collected.end(), loops.begin(), loops.end());
    if (frame.include_children) {
        // A node may be separate only because its algorithm differs and still hold
        // INCLUDE_CHILDREN. Overwriting the value here makes it read as separate by the time the
        // frame's algorithm runs.
        graph.node(frame.pending).properties.set(options_gen::HIERARCHY_HANDLING, HierarchyHandling::SEPARATE_CHILDREN);
    }
    // Comes after the nested layout and before the enclosing algorithm, so that algorithm sees any
    // change the scaling makes to the node.
    duvaved::apply_configured_node_scaling(graph, frame.pending);
}

std::expected<Loops, std::string> finish_node(RuvGraph& graph, Frame& frame) {
    // These loops belong to nested levels that have already run. The mark has to be set before the
    // provider starts, so that it is visible to this level's algorithm.
    for (EdgeId edge : frame.collected) graph.edge(edge).properties.set(options_gen::NO_LAYOUT, true);
    {
        // Each node gets a new provider, destroyed at the end of this block before the loops are
        // moved.
        std::unique_ptr<LayoutProvider> provider = frame.entry->factory();
        if (auto laid_out = provider->layout(graph, frame.node); !laid_out) {
            return std::unexpected(std::move(laid_out.error()));
        }
    }
    // Has to follow the layout, because the shift uses the positions of the nested nodes and those
    // are this level's result.
    RecursiveGraphLayoutEngine::post_process_inside_self_loops(graph, frame.collected);
    if (!frame.own_loops.empty() && frame.entry->supported_features.has(SupportedFeatures::INSIDE_SELF_LOOPS)) {
        // Returned unshifted, since this node's position is settled by the level above. Moving out
        // of the frame is fine because the caller pops it next.
        return std::move(frame.own_loops);
    }
    return Loops{};
}

}  // namespace

bool is_self_loop(const RuvGraph& graph, EdgeId edge) {
    const graph::RuvEdge& e = graph.edge(edge);
    if (e.sources.empty() && e.targets.empty()) return false;
    // Either end list may be empty, so the node to compare with comes from whichever has an entry.
    // An edge with targets only is a self loop if they all stand for one node.
    const NodeId node = graph.shape_node(e.sources.empty() ? e.targets.front() : e.sources.front());
    for (graph::ShapeId shape : e.sources) {
        if (graph.shape_node(shape) != node) return false;
    }
    for (graph::ShapeId shape : e.targets) {
        if (graph.shape_node(shape) != node) return false;
    }
    return true;
}

// Climbs the parent links and then joins the names in reverse. An unnamed root at index 0 with a
// child "a" gives "#0 > a".
std::string node_path(const RuvGraph& graph, NodeId node) {
    std::vector<std::string> items;
    std::optional<NodeId> current = node;
    while (current) {
        items.push_back(identifier_or_index(graph, *current));
        current = graph.node(*current).parent;
    }
    std::string path;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!path.empty()) path += " > ";
        path += *it;
    }
    return path;
}

std::expected<void, std::string> RecursiveGraphLayoutEngine::resolve(RuvGraph& graph) const {
    std::vector<NodeId> nodes{graph.root};
    std::vector<NodeId> below = graph.descendants(graph.root);
    nodes.insert(nodes.end(), below.begin(), below.end());
    // A leaf without options reads only defaults, so every such leaf ends the same way; once one of
    // them is passed over without a change, the others are too.
    bool bare_leaves_pass = false;
    for (NodeId node : nodes) {
        graph::PropertyMap& props = graph.node(node).properties;
        const bool bare_leaf = props.empty() && graph.node(node).children.empty();
        if (bare_leaf && bare_leaves_pass) continue;
        // Skips this node alone; its descendants are in the list too and are still resolved.
        if (props.get(options_gen::NO_LAYOUT)) {
            bare_leaves_pass = bare_leaves_pass || bare_leaf;
            continue;
        }
        const std::string text = props.get(options_gen::ALGORITHM);
        // A match replaces an algorithm resolved earlier; the earlier one is kept only when this
        // lookup finds nothing.
        if (const AlgorithmData* entry = registry_.by_suffix(text)) {
            props.set(options::RESOLVED_ALGORITHM, ResolvedAlgorithm{entry->identifier});
            continue;
        }
        if (props.has(options::RESOLVED_ALGORITHM)) continue;
        // Nothing will be laid out inside such a leaf, so even an unknown algorithm name on it is
        // no error.
        if (graph.node(node).children.empty() && !props.get(options_gen::INSIDE_SELF_LOOPS_ACTIVATE)) {
            bare_leaves_pass = bare_leaves_pass || bare_leaf;
            continue;
        }
        // Only a blank name falls back to the default; a name that matches nothing stops the whole
        // resolution.
        if (!util::is_blank(text)) {
            return std::unexpected("Layout algorithm '" + text + "' not found for " + quoted_text(node_path(graph, node)));
        }
        const AlgorithmData* fallback = registry_.by_suffix(DEFAULT_ALGORITHM);
        if (fallback == nullptr) {
            return std::unexpected("Unable to load default layout algorithm " + std::string(DEFAULT_ALGORITHM) +
                                   " for unconfigured node " + quoted_text(identifier_or_index(graph, node)));
        }
        props.set(options::RESOLVED_ALGORITHM, ResolvedAlgorithm{fallback->identifier});
    }
    return {};
}

std::expected<void, std::string> RecursiveGraphLayoutEngine::layout(RuvGraph& graph) const {
    // Only the root is checked. If it is already resolved, descendants are taken as they are, and
    // one that needs an algorithm but has none fails in start_node.
    if (!graph.node(graph.root).properties.has(options::RESOLVED_ALGORITHM)) {
        if (auto resolved = resolve(graph); !resolved) return resolved;
    }
    // The root's own inside self loops have no level above them to be moved into.
    if (auto laid_out = layout_recursively(graph, graph.root); !laid_out) return std::unexpected(std::move(laid_out.error()));
    return {};
}

// For a root with a leaf a and a node b holding a leaf c, the order is: push root, record a, push
// b, record c, finish b, record b, finish root. An error returns at once and leaves the changes
// made so far in the graph.
std::expected<std::vector<EdgeId>, std::string> RecursiveGraphLayoutEngine::layout_recursively(RuvGraph& graph,
                                                                                               NodeId node) const {
    auto first = start_node(registry_, graph, node);
    if (!first) return std::unexpected(std::move(first.error()));
    if (first->done) return std::move(*first->done);

    // Nodes whose nested levels are being laid out, innermost on top.
    std::vector<Frame> stack;
    stack.push_back(std::move(*first->frame));
    // Carries the loops of a finished frame to the one below it, which takes them at the start of
    // the next turn.
    std::optional<Loops> nested_result;
    while (true) {
        // Valid only until the next push, which may move the frames; the loop therefore leaves
        // this turn right after pushing.
        Frame& frame = stack.back();
        if (nested_result) {
            after_nested(graph, frame, *nested_result);
            nested_result.reset();
        }
        bool descended = false;
        while (std::optional<NodeId> next = next_separate(graph, frame)) {
            frame.pending = *next;
            // Gives the same outcome as start_node would for a plain leaf, without building a
            // result for it.
            if (plain_leaf(graph.node(*next))) {
                after_nested(graph, frame, Loops{});
                continue;
            }
            auto started = start_node(registry_, graph, *next);
            if (!started) return std::unexpected(std::move(started.error()));
            if (started->done) {
                after_nested(graph, frame, *started->done);
                continue;
            }
            stack.push_back(std::move(*started->frame));
            descended = true;
            break;
        }
        if (descended) continue;

        auto finished = finish_node(graph, stack.back());
        if (!finished) return std::unexpected(std::move(finished.error()));
        stack.pop_back();
        if (stack.empty()) return std::move(*finished);
        nested_result = std::move(*finished);
    }
}

void RecursiveGraphLayoutEngine::post_process_inside_self_loops(RuvGraph& graph, const std::vector<EdgeId>& edges) {
    for (EdgeId edge : edges) {
        const graph::RuvEdge& e = graph.edge(edge);
        if (e.sources.empty()) continue;
        const NodeId node = graph.shape_node(e.sources.front());
        // Turns coordinates relative to the node into those of the level around it: with the node
        // at (10, 20), a start point (5, 5) becomes (15, 25).
        const graph::KVector offset{graph.node(node).x, graph.node(node).y};
        // A loop that its algorithm left without a route has nothing to move.
        if (!e.sections.empty()) {
            graph::RuvEdgeSection& s = graph.section(e.sections.front());
            s.start += offset;
            for (graph::KVector& p : s.bend_points) p += offset;
            s.end += offset;
        }
        graph::PropertyMap& props = graph.edge(edge).properties;
        // The chain read here is a copy, so the moved points must be set again to take effect.
        if (std::optional<graph::KVectorChain> junctions = props.try_get(options_gen::JUNCTION_POINTS)) {
            for (graph::KVector& p : *junctions) p += offset;
            props.set(options_gen::JUNCTION_POINTS, std::move(*junctions));
        }
    }
}

}  // namespace morvik::core
