/*
 * Cuts a tree graph into connected components, reorders the arena's node records to match them,
 * and later joins the laid-out components into rows. All steps work on one shared arena: the
 * graphs hold only ids, so moving a graph changes the arena's records. split uses the node numbers
 * as array indices, so on entry they must be the distinct values 0 to n - 1. pack needs final node
 * positions and routes, and uses move_graph both to place each component and to shift the joined
 * result.
 */
#include "alg_zevizu/components/components.hpp"

#include <cmath>
#include <cstdint>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::components {

using graph::KVector;
using graph::TArena;
using graph::TEdgeId;
using graph::TGraph;
using graph::TNodeId;

namespace {

// Guards the array accesses that use the result as an index: with a count of 3, only 0 to 2 pass.
// It checks the range, not that numbers are distinct.
std::size_t number_of(const TArena& arena, TNodeId n, std::size_t count) {
    const std::int32_t number = arena.number(n);
    if (number < 0 || static_cast<std::size_t>(number) >= count) {
        fail("component splitting: node number " + std::to_string(number) + " outside the graph");
    }
    return static_cast<std::size_t>(number);
}

// Each node's incident edges by node number, in one array: node k's run is [first[k], first[k + 1]).
struct Incidence {
    // Holds one entry more than there are nodes, so that the last node's run has an end too.
    std::vector<std::uint32_t> first;
    std::vector<TEdgeId> edges;
};

// The depth-first collection of one component in the order of its recursive form: a node is
// appended when first reached, an edge after both of its ends have been searched.
void dfs(const TArena& arena, TNodeId start, TGraph& component, std::vector<std::uint8_t>& visited,
         const Incidence& incident) {
    // An explicit stack replaces recursion, so a long chain of nodes does not exhaust the call
    // stack. The edge field is an offset within the node's run, not an index into the whole array.
    struct Frame {
        TNodeId node;
        std::size_t edge;
        int step;  // 0: source next, 1: target next, 2: append the edge
    };
    const std::size_t count = visited.size();
    // Marks the node before its frame is worked on, so a cycle or a parallel edge cannot append it
    // twice.
    auto enter = [&](TNodeId n, std::vector<Frame>& stack) {
        const std::size_t k = number_of(arena, n, count);
        if (visited[k]) return;
        visited[k] = 1;
        component.nodes.push_back(n);
        stack.push_back({n, 0, 0});
    };
    std::vector<Frame> stack;
    enter(start, stack);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::size_t k = number_of(arena, f.node, count);
        // An isolated node has an empty run and leaves the stack at once.
        if (f.edge == incident.first[k + 1] - incident.first[k]) {
            stack.pop_back();
            continue;
        }
        const TEdgeId e = incident.edges[incident.first[k] + f.edge];
        const graph::TEdge& edge = arena.edge(e);
        const TNodeId v = f.node;
        switch (f.step) {
            case 0:
                // The step is advanced before enter, whose push_back may reallocate the stack and
                // leave f dangling; v was copied out of the frame for the same reason.
                f.step = 1;
                if (edge.source != v) enter(edge.source, stack);
                break;
            case 1:
                f.step = 2;
                if (edge.target != v) enter(edge.target, stack);
                break;
            default:
                f.step = 0;
                ++f.edge;
                // Each end's frame appends the edge. For a single edge a->b started at a, b
                // appends it first and a after b is done, giving nodes a, b and the edge twice.
                component.edges.push_back(e);
                break;
        }
    }
}

struct Box {
    KVector upper_left;
    KVector lower_right;
};

// Reads positions as upper-left corners. The start values are the 32-bit integer limits swapped,
// so nodes within that range replace them; an empty node list returns the box still inverted.
Box node_box(const TArena& arena, const TGraph& graph) {
    Box b{{2147483647.0, 2147483647.0}, {-2147483648.0, -2147483648.0}};
    for (TNodeId n : graph.nodes) {
        const graph::TNode& node = arena.node(n);
        if (node.position.x < b.upper_left.x) b.upper_left.x = node.position.x;
        if (node.position.y < b.upper_left.y) b.upper_left.y = node.position.y;
        if (node.position.x + node.size.x > b.lower_right.x) b.lower_right.x = node.position.x + node.size.x;
        if (node.position.y + node.size.y > b.lower_right.y) b.lower_right.y = node.position.y + node.size.y;
    }
    return b;
}

// Moves a graph so that its node boxes start at the padding corner.
void place_at_padding(TArena& arena, TGraph& graph) {
    const graph::Spacing padding = graph.properties.get_opt(options::PADDING).value_or(graph::Spacing{});
    // move_graph subtracts upper_left, so zeroing it makes the arguments a plain shift: with min_x
    // 30 and left padding 12, everything moves by -18. The bounds must be current.
    graph.upper_left = {0.0, 0.0};
    move_graph(arena, nullptr, graph, padding.left - graph.bounds.min_x, padding.top - graph.bounds.min_y);
}

}  // namespace

std::vector<TGraph> split(TArena& arena, TGraph graph) {
    const std::optional<bool> separate = graph.properties.try_get_by_id<bool>(core::options_gen::SEPARATE_CONNECTED_COMPONENTS.id());
    // Only an explicit false keeps the graph whole; an unset option splits. On this path edges
    // stay listed once and numbers are untouched.
    if (separate.has_value() && !*separate) {
        std::vector<TGraph> whole;
        whole.push_back(std::move(graph));
        return whole;
    }
    const std::size_t n = graph.nodes.size();
    // Every edge at its source, then at its target, in list order.
    Incidence incident{std::vector<std::uint32_t>(n + 1, 0), std::vector<TEdgeId>(2 * graph.edges.size())};
    std::vector<std::uint32_t> ends(2 * graph.edges.size());
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const graph::TEdge& edge = arena.edge(graph.edges[i]);
        ends[2 * i] = static_cast<std::uint32_t>(number_of(arena, edge.source, n));
        ends[2 * i + 1] = static_cast<std::uint32_t>(number_of(arena, edge.target, n));
        // Counts go one slot to the right so that the running sum below yields run starts. Edges
        // 0->1 and 0->2 count as 0, 2, 1, 1 and sum to 0, 2, 3, 4.
        ++incident.first[ends[2 * i] + 1];
        ++incident.first[ends[2 * i + 1] + 1];
    }
    for (std::size_t k = 0; k < n; ++k) incident.first[k + 1] += incident.first[k];
    {
        // A copy of the starts serves as write cursors, because dfs still needs first unchanged.
        // Entries 2i and 2i + 1 of ends both lead back to edge i.
        std::vector<std::uint32_t> next(incident.first.begin(), incident.first.end() - 1);
        for (std::size_t i = 0; i < ends.size(); ++i) incident.edges[next[ends[i]]++] = graph.edges[i / 2];
    }
    std::vector<std::uint8_t> visited(n, 0);
    std::vector<TGraph> result;
    // Components come out in the order of their first node in the graph's list; an empty graph
    // gives an empty result.
    for (TNodeId v : graph.nodes) {
        if (visited[number_of(arena, v, n)]) continue;
        TGraph component;
        dfs(arena, v, component, visited, incident);
        component.properties.copy_from(graph.properties);
        component.origin = graph.origin;
        result.push_back(std::move(component));
    }
    // Renumbering waits until all searches are done, since visited and the incidence runs are
    // indexed by the old numbers.
    if (result.size() >= 2) {
        for (TGraph& component : result) {
            for (std::size_t i = 0; i < component.nodes.size(); ++i) {
                arena.set_number(component.nodes[i], static_cast<std::int32_t>(i));
            }
        }
    }
    return result;
}

// Works out each record's new index, rewrites the node ids that refer to records, and moves the
// records last.
void store_in_component_order(TArena& arena, std::vector<TGraph>& components) {
    const std::size_t n = arena.nodes.size();
    constexpr std::uint32_t NONE = UINT32_MAX;
    std::vector<std::uint32_t> new_index(n, NONE);
    std::uint32_t next = 0;
    for (const TGraph& c : components) {
        for (TNodeId v : c.nodes) {
            // Called only for its range check, which protects the unchecked indexing of new_index.
            arena.node(v);
            if (new_index[v.value] == NONE) new_index[v.value] = next++;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (new_index[i] == NONE) new_index[i] = next++;
    }
    const auto rename = [&](TNodeId& v) { v = TNodeId{new_index[v.value]}; };
    const auto rename_opt = [&](std::optional<TNodeId>& v) {
        if (v) rename(*v);
    };
    for (graph::TEdge& e : arena.edges) {
        rename(e.source);
        rename(e.target);
    }
    for (TGraph& c : components) {
        for (TNodeId& v : c.nodes) rename(v);
    }
    // The incoming and outgoing lists hold edge ids, and edges do not move, so they need no
    // renaming. Any further node id kept in a record must be renamed here as well.
    for (graph::TNode& node : arena.nodes) {
        rename_opt(node.left_neighbor);
        rename_opt(node.left_sibling);
        rename_opt(node.right_neighbor);
        rename_opt(node.right_sibling);
        for (TNodeId& v : node.compaction_constraints) rename(v);
    }
    // The permutation in place, cycle by cycle: the record at i belongs at destination[i].
    std::vector<std::uint32_t> destination = std::move(new_index);
    for (std::size_t i = 0; i < n; ++i) {
        // Each swap brings one record to its final place. Destinations 2, 0, 1 become 1, 0, 2 and
        // then 0, 1, 2. The numbers move along so that they still match the nodes' ids.
        while (destination[i] != i) {
            const std::uint32_t j = destination[i];
            std::swap(arena.nodes[i], arena.nodes[j]);
            std::swap(arena.numbers[i], arena.numbers[j]);
            std::swap(destination[i], destination[j]);
        }
    }
}

void move_graph(TArena& arena, TGraph* target, const TGraph& source, double x, double y) {
    const KVector offset = KVector{x, y} - source.upper_left;
    for (TNodeId n : source.nodes) {
        arena.node(n).position += offset;
        if (target) target->nodes.push_back(n);
    }
    // After a split an edge is listed twice, and shifting it per entry would move its route by
    // double the offset.
    for (TEdgeId e : tree_util::unique_edges(arena, source.edges)) {
        for (KVector& p : arena.edge(e).bend_points) p += offset;
        if (target) target->edges.push_back(e);
    }
}

TGraph pack(TArena& arena, std::vector<TGraph> components) {
    if (components.empty()) return TGraph{};
    if (components.size() == 1) {
        TGraph only = std::move(components.front());
        // No box is computed on this path, so the component is placed by the bounds it arrives
        // with.
        place_at_padding(arena, only);
        return only;
    }
    for (TGraph& c : components) {
        std::int32_t priority = 0;
        for (TNodeId n : c.nodes) {
            const std::optional<std::int32_t> p = tree_util::priority(arena, arena.node(n));
            // Added as unsigned because signed overflow is undefined. A node without a priority
            // counts 1, so by default the sum is the component's node count.
            priority = static_cast<std::int32_t>(static_cast<std::uint32_t>(priority) +
                                                 static_cast<std::uint32_t>(p.value_or(1)));
        }
        c.priority = priority;
        const Box box = node_box(arena, c);
        c.upper_left = box.upper_left;
        c.lower_right = box.lower_right;
    }
    auto area = [](const TGraph& c) {
        const KVector size = c.lower_right - c.upper_left;
        return size.x * size.y;
    };
    // Equal priorities put the smaller area first, and full ties keep their order: priorities 3,
    // 5, 3 with areas 90, 10, 40 come out with areas 10, 40, 90.
    core::javacompat::stable_sort(components, [&](const TGraph& a, const TGraph& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return core::adapters::total_order_cmp(area(a), area(b)) < 0;
    });

    TGraph result;
    result.properties.copy_from(components.front().properties);
    result.origin = components.front().origin;

    double row_width = 0.0;
    double total_area = 0.0;
    for (const TGraph& c : components) {
        // At least the widest component's width, so a component at the start of a row fits.
        row_width = std::max(row_width, (c.lower_right - c.upper_left).x);
        total_area += area(c);
    }
    const double aspect_ratio = result.properties.get_opt(options::ASPECT_RATIO).value_or(0.0);
    // A total area of 10000 and a ratio of 1.5 ask for a width of 150; without a ratio the widest
    // component decides.
    row_width = std::max(row_width, core::duvaved::rounded_to_float(std::sqrt(total_area)) * aspect_ratio);
    const double spacing = result.properties.get_opt(options::SPACING_NODE_NODE).value_or(0.0);

    double x = 0.0;
    double y = 0.0;
    double row_height = 0.0;
    for (const TGraph& c : components) {
        const KVector size = c.lower_right - c.upper_left;
        // x already includes the spacing after the previous component: at width 150, a 100 wide
        // component and spacing 20 leave room for 30 more.
        if (x + size.x > row_width) {
            y = y + row_height + spacing;
            x = 0.0;
            row_height = 0.0;
        }
        move_graph(arena, &result, c, x, y);
        row_height = std::max(row_height, size.y);
        x = x + size.x + spacing;
    }
    // Comes after the ratio and spacing were read, so both are taken from the first component in
    // sorted order.
    for (const TGraph& c : components) result.properties.copy_from(c.properties);
    // The joined graph has no bounds of its own until this step, and place_at_padding depends on
    // them.
    intermediate::graph_bounds_processor(arena, result);
    place_at_padding(arena, result);
    return result;
}

}  // namespace morvik::alg_zevizu::components
