/*
 * Takes one force graph apart into connected parts and later packs the placed parts into rows as
 * one graph. Both functions work on ids: node, edge, label and bendpoint records stay in the
 * shared arena, and only lists of ids move between graphs. split relies on each node's `id` field
 * being its index within the graph, uses it to address its work vectors, and rewrites it per
 * component at the end. recombine expects positions to be final, because it measures the node
 * boxes first and then shifts the records in place.
 */
#include "alg_force/components/components.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "alg_force/force_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_force::components {

using graph::KVector;

namespace {

// Math.max of the reference platform: NaN when either operand is NaN, +0.0 over -0.0.
double java_max(double a, double b) noexcept {
    // A NaN has to be caught first, as every comparison below is false for it and the last line
    // would return b even when only a is NaN.
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    // Equal operands differ at most in the sign of zero: for a = -0.0 and b = +0.0 the sign bit of
    // a is set, so b is returned.
    if (a == b) return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

// The index is local to the graph, not the arena position. A negative id turns into a huge value
// here, so the single upper bound check in split rejects it too.
std::size_t node_index(const FArena& arena, FNodeId id) { return static_cast<std::size_t>(arena.node(id).id); }

// The depth-first traversal of one component from `start`, without recursion: a frame per node on
// the path, which walks the node's incidence list; for each edge it visits the edge's source, then
// its target, then appends the edge (and its labels) unless the component has it already.
void collect_component(FArena& arena, FNodeId start, const std::vector<std::vector<FEdgeId>>& incidence,
                       std::vector<char>& visited, std::vector<char>& edge_taken, FGraph& component) {
    // The edge is appended in the last stage, after everything behind it was walked. For a-b by e1
    // and b-c by e2, starting at a, the nodes come out as a, b, c but the edges as e2, e1.
    struct Frame {
        FNodeId node;
        FNodeId previous;
        bool has_previous;
        std::uint8_t stage;  // 0: next edge, 1: its source visited, 2: its target visited
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto visit = [&](FNodeId v, FNodeId previous, bool has_previous) {
        const std::size_t i = node_index(arena, v);
        if (visited[i]) return;
        // Marked when pushed, not when finished, so a cycle leading back to a node still on the
        // stack does not push it twice.
        visited[i] = 1;
        component.nodes.push_back(v);
        stack.push_back({v, previous, has_previous, 0, 0});
    };
    visit(start, start, false);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<FEdgeId>& edges = incidence[node_index(arena, frame.node)];
        if (frame.next == edges.size()) {
            stack.pop_back();
            continue;
        }
        const FEdgeId e = edges[frame.next];
        const FEdge& edge = arena.edge(e);
        const FNodeId v = frame.node;
        switch (frame.stage) {
            case 0:
                // Edges back to the node we came from, parallel ones included, are passed over
                // here. They are not lost, since that node has them in its own incidence list and
                // appends them from there.
                if (frame.has_previous && (edge.source == frame.previous || edge.target == frame.previous)) {
                    ++frame.next;
                    break;
                }
                // The stage is stored before visit, which may grow the stack and leave `frame`
                // dangling; nothing may touch `frame` after the call.
                frame.stage = 1;
                if (edge.source != v) visit(edge.source, v, true);  // may invalidate `frame`
                break;
            case 1:
                frame.stage = 2;
                if (edge.target != v) visit(edge.target, v, true);
                break;
            default:
                frame.stage = 0;
                ++frame.next;
                // An edge can come up in the lists of both its ends, and a self-loop comes up
                // twice in one list, so the flag keeps it and its labels from being appended
                // again.
                if (!edge_taken[graph::to_index(e)]) {
                    edge_taken[graph::to_index(e)] = 1;
                    component.edges.push_back(e);
                    for (FLabelId l : edge.labels) component.labels.push_back(l);
                }
                break;
        }
    }
}

// `component` is the index into the vector given to recombine, which keeps the link to the graph
// while these records are sorted.
struct Placed {
    std::size_t component;
    std::int32_t priority;
    KVector up_left;
    KVector low_right;
    double width() const { return low_right.x - up_left.x; }
    double height() const { return low_right.y - up_left.y; }
    double area() const { return width() * height(); }
};

}  // namespace

std::vector<FGraph> split(FArena& arena, FGraph graph) {
    std::vector<FGraph> result;
    if (!graph.properties.get(options::SEPARATE_CONNECTED_COMPONENTS)) {
        result.push_back(std::move(graph));
        return result;
    }
    const std::size_t n = graph.nodes.size();
    std::vector<char> visited(n, 0);
    // Indexed by the edge's position in the arena, unlike `visited` and `incidence`, which use the
    // node's graph-local id.
    std::vector<char> edge_taken(arena.edges.size(), 0);
    std::vector<std::vector<FEdgeId>> incidence(n);
    auto checked_index = [&](FNodeId id) {
        const std::size_t i = node_index(arena, id);
        // Every end of every edge passes through this check before the traversal starts, which is
        // why collect_component can index without one.
        if (i >= n) fail("force node id outside its graph");
        return i;
    };
    for (FEdgeId e : graph.edges) {
        const FEdge& edge = arena.edge(e);
        incidence[checked_index(edge.source)].push_back(e);
        incidence[checked_index(edge.target)].push_back(e);
    }
    for (FNodeId start : graph.nodes) {
        if (visited[checked_index(start)]) continue;
        FGraph component;
        collect_component(arena, start, incidence, visited, edge_taken, component);
        component.properties.copy_from(graph.properties);
        component.origin = graph.origin;
        result.push_back(std::move(component));
    }
    // Renumbering must wait until all components are collected, because `visited` and `incidence`
    // are addressed by the old ids. A lone component keeps its ids, so there a node's id need not
    // equal its place in the depth-first list.
    if (result.size() >= 2) {
        for (FGraph& component : result) {
            for (std::size_t k = 0; k < component.nodes.size(); ++k) {
                arena.node(component.nodes[k]).id = static_cast<std::int32_t>(k);
            }
        }
    }
    return result;
}

FGraph recombine(FArena& arena, std::vector<FGraph> components) {
    if (components.empty()) return FGraph{};
    if (components.size() == 1) return std::move(components.front());

    std::vector<Placed> placed;
    placed.reserve(components.size());
    for (std::size_t c = 0; c < components.size(); ++c) {
        FGraph& component = components[c];
        // Unsigned, so that a sum beyond 32 bits wraps instead of being undefined behaviour.
        std::uint32_t priority = 0;
        FBounds bounds;
        for (FNodeId id : component.nodes) {
            FNode& node = arena.node(id);
            priority += static_cast<std::uint32_t>(node.properties.get(options::PRIORITY));
            // Only nodes count towards the box; labels and bendpoints may stick out of it.
            bounds.add(node.position, node.size);
        }
        const auto sum = static_cast<std::int32_t>(priority);
        component.properties.set(options::PRIORITY, sum);
        component.properties.set(options::BB_UPLEFT, bounds.min);
        component.properties.set(options::BB_LOWRIGHT, bounds.max);
        placed.push_back({c, sum, bounds.min, bounds.max});
    }

    // Higher priority sums first (by their wrapping difference), then the smaller area.
    core::javacompat::tim_sort(placed, [](const Placed& a, const Placed& b) -> int {
        // With sums 2 for a and 5 for b the difference is 3, so the result is 1 and b goes first.
        // Equal sums and areas give 0, which leaves the components in their incoming order as the
        // sort is stable.
        const auto difference =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(b.priority) - static_cast<std::uint32_t>(a.priority));
        if (difference != 0) return difference < 0 ? -1 : 1;
        const auto order = core::adapters::total_order_cmp(a.area(), b.area());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    });

    FGraph result;
    // The row settings read below come from the component that sorted first, and the result also
    // inherits that component's priority sum and box.
    result.properties.copy_from(components[placed.front().component].properties);
    result.origin = components[placed.front().component].origin;

    double max_row_width = 0.0;
    double total_area = 0.0;
    for (const Placed& p : placed) {
        max_row_width = java_max(max_row_width, p.width());
        total_area += p.width() * p.height();
    }
    const double r = core::duvaved::rounded_to_float(std::sqrt(total_area));
    // Two components of 100 x 100 give sqrt(20000), about 141.4, times 1.6, about 226.3. With
    // spacing 80 the second would end at 280, so it opens a new row at y = 180.
    max_row_width = java_max(max_row_width, r * result.properties.get(options::ASPECT_RATIO));
    const double spacing = result.properties.get(options::SPACING_NODE_NODE);

    double x = 0.0;
    double y = 0.0;
    double row_height = 0.0;
    for (const Placed& p : placed) {
        const double w = p.width();
        const double h = p.height();
        // The limit is at least as wide as each component, so one placed at x = 0 never wraps and
        // no row stays empty. A NaN limit makes this false throughout and everything lands in one
        // row.
        if (x + w > max_row_width) {
            x = 0.0;
            y = y + (spacing + row_height);
            row_height = 0.0;
        }
        // Carries the upper left corner of the component's box to (x, y), wherever the layout had
        // put it.
        const KVector offset = KVector{x, y} - p.up_left;
        const FGraph& component = components[p.component];
        for (FNodeId id : component.nodes) {
            arena.node(id).position += offset;
            result.nodes.push_back(id);
        }
        for (FEdgeId id : component.edges) {
            for (FBendpointId b : arena.edge(id).bendpoints) arena.bendpoint(b).position += offset;
            result.edges.push_back(id);
        }
        for (FLabelId id : component.labels) {
            arena.label(id).position += offset;
            result.labels.push_back(id);
        }
        row_height = java_max(row_height, h);
        x = (w + spacing) + x;
    }
    return result;
}

}  // namespace morvik::alg_force::components
