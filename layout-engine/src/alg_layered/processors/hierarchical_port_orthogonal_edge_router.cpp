// Finishes the external ports of a nested graph after orthogonal routing. Under fixed port sides the
// north and south external-port dummies were taken out of the layering and stood in for by
// replacement dummies in the layer gaps; here they come back above and below the graph, get their x
// coordinates, and the edges between the replacements and them are routed around the top and the
// bottom of the graph. The graph's own edges then move from the replacements to the restored dummies
// with the routed bend points, and the replacements go. Last, the west and east dummies of the first
// and last layer move onto the graph's border and the bend points next to them are straightened.
// The graph's offset and height grow by the space the routing takes.
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "alg_layered/processors/hierarchical_port_orthogonal_edge_router.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::hierarchical_port_orthogonal_edge_router {

namespace copt = core::options_gen;
namespace ip = internal_properties;
using copt::PortConstraints;
using copt::PortSide;
using core::duvaved::max_ignoring_nan;
using graph::KVector;

namespace {

// An external-port dummy is reached through its first port alone, so one without ports cannot be
// linked or routed, and the walk stops here instead of calling front() on an empty list.
LPortId first_port(const LGraphArena& store, LNodeId node) {
    const std::vector<LPortId>& ports = store.node(node).ports;
    if (ports.empty()) fail(debug_text(node) + " is an external port dummy without ports");
    return ports.front();
}

// A dummy without a PORT_ANCHOR counts as anchored at its origin, so subtracting the anchor then
// changes nothing.
KVector dummy_anchor(const LGraphArena& store, LNodeId node) {
    return store.node(node).properties.try_get(copt::PORT_ANCHOR).value_or(KVector{});
}

// Node position + port position + port anchor, summed in that order.
double absolute_anchor_x(const LGraphArena& store, LPortId port) {
    // The port's node is optional, so it is checked before it is dereferenced.
    const graph::LPort& p = store.port(port);
    if (!p.node) fail(debug_text(port) + " belongs to no node");
    return store.node(*p.node).position.x + p.position.x + p.anchor.x;
}

double absolute_anchor_y(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    if (!p.node) fail(debug_text(port) + " belongs to no node");
    return store.node(*p.node).position.y + p.position.y + p.anchor.y;
}

// A list in insertion order that takes each node once.
struct NodeList {
    std::vector<LNodeId> nodes;
    std::unordered_set<std::uint32_t> members;
    // The set only answers whether a node is new; the vector keeps the order. The router thus gets
    // its nodes in the order they were found, not in the hash order of the set.
    void add(LNodeId node) {
        if (members.insert(node.value).second) nodes.push_back(node);
    }
};

// Step 1: the replaced dummies come back into the last layer, each linked by a new edge to the
// replacements that stood for it. Fails under PORT_LABELS, once the first dummy's port has turned.
std::expected<std::vector<LNodeId>, std::string> restore_dummies(LGraphArena& store, LGraphId graph) {
    std::vector<LNodeId> restored;
    // A graph without this property had nothing replaced. The empty result makes steps 2 and 3 do
    // nothing, while step 5 still places the west and east dummies.
    const std::optional<ip::LNodeIds> replaced = store.graph(graph).properties.try_get(ip::EXT_PORT_REPLACED_DUMMIES);
    if (!replaced) return restored;
    for (const LNodeId dummy : *replaced) {
        const LPortId port = first_port(store, dummy);
        // The port is turned to face the graph: a SOUTH dummy lies below the graph, so its edges
        // arrive from above, at its NORTH side. EXT_PORT_SIDE itself stays as it was, and the
        // later steps go by it.
        switch (store.node(dummy).properties.get(ip::EXT_PORT_SIDE)) {
            case PortSide::SOUTH: store.port_set_side(port, PortSide::NORTH); break;
            case PortSide::NORTH: store.port_set_side(port, PortSide::SOUTH); break;
            default: break;
        }
        if (store.graph(graph).properties.get(copt::NODE_SIZE_CONSTRAINTS).contains(copt::SizeConstraint::PORT_LABELS)) {
            return std::unexpected("TODO: hierarchical north/south port dummy label margins (PORT_LABELS) not implemented yet");
        }
        restored.push_back(dummy);
    }
    for (const LayerId layer : std::vector<LayerId>(store.graph(graph).layers)) {
        for (const LNodeId node : std::vector<LNodeId>(store.layer(layer).nodes)) {
            if (store.node(node).node_type != NodeType::EXTERNAL_PORT) continue;
            const std::optional<LNodeId> origin = store.node(node).properties.try_get(ip::EXT_PORT_REPLACED_DUMMY);
            if (!origin) continue;
            // The replacement gets a further port on the external side, beside its WEST and EAST
            // ones. Step 4 finds it again as the port that is neither WEST nor EAST.
            const LPortId port = store.create_port();
            store.port_set_node(port, node);
            store.port_set_side(port, store.node(node).properties.get(ip::EXT_PORT_SIDE));
            // The edge runs from the replacement to the dummy. Step 3 depends on this direction,
            // since it collects the replacements from the dummies' incoming edges.
            const LEdgeId edge = store.create_edge();
            store.edge_set_source(edge, port);
            store.edge_set_target(edge, first_port(store, *origin));
        }
    }
    // The last layer is joined only after the walk over the layers has ended. It is also one of
    // the two layers step 5 visits, which is how the restored dummies get their final y.
    if (!restored.empty()) {
        const std::vector<LayerId>& layers = store.graph(graph).layers;
        if (layers.empty()) fail("restored external port dummies in a graph without layers");
        const LayerId last = layers.back();
        for (const LNodeId dummy : restored) store.node_set_layer(dummy, last);
    }
    return restored;
}

// The dummies sorted by the key (stable; a key that does not compare counts as equal), then pushed
// apart.
template <class Key>
void sort_and_assign(LGraphArena& store, const std::vector<LNodeId>& dummies, LGraphId graph, Key key) {
    if (dummies.empty()) return;
    // Sorting works on a copy and is finished before any x changes. With x as the key, moving
    // dummies during the sort would change the keys under comparison.
    std::vector<LNodeId> sorted = dummies;
    core::javacompat::tim_sort(sorted, [&](LNodeId a, LNodeId b) {
        const double ka = key(a);
        const double kb = key(b);
        return ka < kb ? -1 : (kb < ka ? 1 : 0);
    });
    assign_ascending_coordinates(store, sorted, graph);
}

// Step 2: x and y of the restored dummies.
void set_coordinates(LGraphArena& store, LGraphId graph, const std::vector<LNodeId>& restored) {
    // The x rule depends on the port constraints: averaged from the neighbours up to FIXED_ORDER,
    // derived from the stored ratio or position for the two stricter ones, left alone for
    // UNDEFINED.
    const PortConstraints constraints = store.graph(graph).properties.get(copt::PORT_CONSTRAINTS);
    const graph::LGraph& g = store.graph(graph);
    const double width = (g.padding.left + g.size.x) + g.padding.right;
    const double height = (g.size.y + g.padding.top) + g.padding.bottom;
    // Both y values are provisional. Routing can still enlarge the offset and the height, and step
    // 5 then writes y again for these dummies.
    const double north_y = (0.0 - g.padding.top) - g.offset.y;
    const double south_y = height - g.offset.y;
    std::vector<LNodeId> northern;
    std::vector<LNodeId> southern;
    for (const LNodeId dummy : restored) {
        const double anchor_x = dummy_anchor(store, dummy).x;
        switch (constraints) {
            case PortConstraints::FREE:
            case PortConstraints::FIXED_SIDE:
            case PortConstraints::FIXED_ORDER: {
                const LPortId port = first_port(store, dummy);
                const std::vector<LEdgeId> edges = store.port_connected_edges(port);
                // Without edges there is no average to take, and the division below would be by
                // zero. The break leaves only this switch, so the dummy still gets its y and its
                // place in a list.
                if (edges.empty()) {
                    store.node(dummy).position.x = 0.0;
                    break;
                }
                double sum = 0.0;
                for (const LEdgeId edge : edges) {
                    const LPortId source = store.edge_source_port(edge);
                    // Takes the end of the edge that is not on the dummy. For the edges made in
                    // step 1 the dummy is the target, so this is the replacement's port.
                    const LPortId other = store.port(source).node == dummy ? store.edge_target_port(edge) : source;
                    sum += absolute_anchor_x(store, other);
                }
                // The dummy's anchor lands on the mean of the connected anchors. With neighbours
                // at x 40 and 100 and an anchor of 5, the mean is 70 and the position 65.
                store.node(dummy).position.x = sum / static_cast<double>(edges.size()) - anchor_x;
                break;
            }
            case PortConstraints::FIXED_RATIO:
                // The ratio applies to the full width with padding: 0.25 of a width of 200 with an
                // anchor of 5 gives 45. That value counts from the graph's border, so x alone is
                // then converted to content coordinates.
                store.node(dummy).position.x = store.node(dummy).properties.get(ip::PORT_RATIO_OR_POSITION) * width - anchor_x;
                store.node_border_to_content_area_coordinates(dummy, true, false);
                break;
            case PortConstraints::FIXED_POS: {
                store.node(dummy).position.x = store.node(dummy).properties.get(ip::PORT_RATIO_OR_POSITION) - anchor_x;
                store.node_border_to_content_area_coordinates(dummy, true, false);
                const graph::LNode& d = store.node(dummy);
                // The width grows until it reaches the dummy's middle: at x 90 with a width of 30,
                // a graph 100 wide becomes 105 wide. This has to follow the conversion, because it
                // compares content coordinates.
                store.graph(graph).size.x = max_ignoring_nan(store.graph(graph).size.x, d.position.x + d.size.x * 0.5);
                break;
            }
            case PortConstraints::UNDEFINED: break;
        }
        switch (store.node(dummy).properties.get(ip::EXT_PORT_SIDE)) {
            case PortSide::NORTH:
                store.node(dummy).position.y = north_y;
                northern.push_back(dummy);
                break;
            case PortSide::SOUTH:
                store.node(dummy).position.y = south_y;
                southern.push_back(dummy);
                break;
            default: break;
        }
    }
    // Averaged positions can coincide, so they are spread out. Under FIXED_ORDER the averages may
    // also contradict the given order, so the stored value decides the sequence and x only the
    // starting places. Ratio and fixed positions are kept as given, even if dummies overlap.
    switch (constraints) {
        case PortConstraints::FREE:
        case PortConstraints::FIXED_SIDE:
            ensure_unique_positions(store, northern, graph);
            ensure_unique_positions(store, southern, graph);
            break;
        case PortConstraints::FIXED_ORDER:
            restore_proper_order(store, northern, graph);
            restore_proper_order(store, southern, graph);
            break;
        default: break;
    }
}

// Step 3: the edges between the replacements and the restored dummies, around the top, then around
// the bottom of the graph.
void route(LGraphArena& store, LGraphId graph, const std::vector<LNodeId>& restored,
           core::javacompat::JavaRandom& random) {
    using p5edges::OrthogonalRoutingGenerator;
    using p5edges::RoutingDirection;
    const double node_spacing = store.graph(graph).properties.get(copt::SPACING_NODE_NODE);
    const double edge_spacing = store.graph(graph).properties.get(copt::SPACING_EDGE_EDGE);
    NodeList north_targets;
    NodeList north_sources;
    NodeList south_targets;
    NodeList south_sources;
    // For each side the restored dummies are the targets and their replacements the sources. A
    // replacement is listed once even if several edges lead from it.
    for (const LNodeId dummy : restored) {
        const PortSide side = store.node(dummy).properties.get(ip::EXT_PORT_SIDE);
        if (side != PortSide::NORTH && side != PortSide::SOUTH) continue;
        NodeList& targets = side == PortSide::NORTH ? north_targets : south_targets;
        NodeList& sources = side == PortSide::NORTH ? north_sources : south_sources;
        targets.add(dummy);
        for (const LEdgeId edge : store.node_incoming_edges(dummy)) sources.add(store.edge_source_node(edge));
    }
    if (!north_sources.nodes.empty()) {
        OrthogonalRoutingGenerator generator(RoutingDirection::SOUTH_TO_NORTH, edge_spacing);
        // The top of the content lies at minus offset.y, and routing starts one node spacing above
        // it. With a spacing of 20 and no offset, that is y -20.
        const double start = -node_spacing - store.graph(graph).offset.y;
        const std::int32_t slots = p5edges::orthogonal_routing_generator::route_edges(
            generator, store, north_sources.nodes, north_targets.nodes, start, random);
        if (slots > 0) {
            // Several slots have one gap fewer than their number: 3 slots with an edge spacing of
            // 10 and a node spacing of 20 take 2 * 10 + 20 = 40. Without slots the graph does not
            // grow.
            const double increment = static_cast<double>(slots - 1) * edge_spacing + node_spacing;
            graph::LGraph& g = store.graph(graph);
            // Offset and height grow by the same amount, so the space is added at the top without
            // moving any node, and size.y - offset.y, on which the southern start depends, stays
            // the same.
            g.offset.y += increment;
            g.size.y = increment + g.size.y;
        }
    }
    if (!south_sources.nodes.empty()) {
        OrthogonalRoutingGenerator generator(RoutingDirection::NORTH_TO_SOUTH, edge_spacing);
        const double start = (store.graph(graph).size.y + node_spacing) - store.graph(graph).offset.y;
        const std::int32_t slots = p5edges::orthogonal_routing_generator::route_edges(
            generator, store, south_sources.nodes, south_targets.nodes, start, random);
        if (slots > 0) {
            graph::LGraph& g = store.graph(graph);
            // The southern space is added below the content, so only the height grows and the
            // offset stays.
            g.size.y = (node_spacing + static_cast<double>(slots - 1) * edge_spacing) + g.size.y;
        }
    }
}

// The last port of the node on the side (any side but WEST and EAST for UNDEFINED).
LPortId last_port(const LGraphArena& store, LNodeId node, std::optional<PortSide> side) {
    // The search does not stop at the first match, so the last matching port in the node's list
    // wins. With no side given, this yields the port added in step 1.
    std::optional<LPortId> found;
    for (const LPortId port : store.node(node).ports) {
        const PortSide s = store.port(port).side;
        const bool wanted = side ? s == *side : (s != PortSide::WEST && s != PortSide::EAST);
        if (wanted) found = port;
    }
    if (!found) fail(debug_text(node) + " is a replacement dummy without its ports");
    return *found;
}

// Step 4: the graph's edges move from the replacements to the restored dummies, and the
// replacements leave their layers.
void remove_replacements(LGraphArena& store, LGraphId graph) {
    std::vector<LNodeId> removed;
    for (const LayerId layer : std::vector<LayerId>(store.graph(graph).layers)) {
        for (const LNodeId node : std::vector<LNodeId>(store.layer(layer).nodes)) {
            if (store.node(node).node_type != NodeType::EXTERNAL_PORT) continue;
            const std::optional<LNodeId> replaced = store.node(node).properties.try_get(ip::EXT_PORT_REPLACED_DUMMY);
            if (!replaced) continue;
            const LPortId in = last_port(store, node, PortSide::WEST);
            const LPortId out = last_port(store, node, PortSide::EAST);
            const LPortId origin = last_port(store, node, std::nullopt);
            // The first outgoing edge of the added port is the link made in step 1, which now
            // holds the routed bend points. Step 4 therefore has to come after routing.
            if (store.port(origin).outgoing_edges.empty()) fail(debug_text(node) + " is a replacement dummy without its edge");
            const LEdgeId e = store.port(origin).outgoing_edges.front();
            // The route starts where the replacement's port was. Once the replacement is gone this
            // place is an ordinary bend, so it has to be added to the routed points explicitly.
            const KVector corner = store.port(origin).position + store.node(node).position;
            const std::vector<KVector>& routed = store.edge(e).bend_points;
            // The route is needed in both directions, because the graph's edges may enter or leave
            // the dummy. With routed points a, b and corner c, forward is c, a, b and backward is
            // b, a, c.
            std::vector<KVector> forward;
            forward.reserve(routed.size() + 1);
            forward.push_back(corner);
            forward.insert(forward.end(), routed.begin(), routed.end());
            std::vector<KVector> backward(routed.rbegin(), routed.rend());
            backward.push_back(corner);

            const LPortId target = first_port(store, *replaced);
            // The list is copied because retargeting an edge changes the port's own list. An
            // incoming edge with bend p ends up with p, c, a, b: its old path first, then the way
            // out to the dummy.
            for (const LEdgeId edge : std::vector<LEdgeId>(store.port(in).incoming_edges)) {
                store.edge_set_target(edge, target);
                std::vector<KVector>& bends = store.edge(edge).bend_points;
                bends.insert(bends.end(), forward.begin(), forward.end());
            }
            // The mirror case: an outgoing edge now starts at the dummy, so the reversed route
            // goes before its own bends. An edge with bend q ends up with b, a, c, q. Both kinds
            // of edges share the dummy's one port.
            for (const LEdgeId edge : std::vector<LEdgeId>(store.port(out).outgoing_edges)) {
                store.edge_set_source(edge, target);
                std::vector<KVector>& bends = store.edge(edge).bend_points;
                bends.insert(bends.begin(), backward.begin(), backward.end());
            }
            // The link has handed over its route and is detached at both ends, so the dummy's port
            // keeps only the graph's own edges.
            store.edge_set_source(e, std::nullopt);
            store.edge_set_target(e, std::nullopt);
            removed.push_back(node);
        }
    }
    for (const LNodeId node : removed) store.node_set_layer(node, std::nullopt);
}

// Step 5 for one layer: the dummies' border positions, the graph's growth for the fixed ones.
void fix_coordinates_layer(LGraphArena& store, LayerId layer, PortConstraints constraints, LGraphId graph) {
    const graph::LGraph& g = store.graph(graph);
    // The height is read after routing, so ratios apply to the grown graph. The needed height
    // starts from it and only rises, so this step does not shrink the graph.
    const double actual = (g.size.y + g.padding.top) + g.padding.bottom;
    double needed = actual;
    const std::vector<LNodeId> nodes = store.layer(layer).nodes;
    for (const LNodeId node : nodes) {
        if (store.node(node).node_type != NodeType::EXTERNAL_PORT) continue;
        const PortSide side = store.node(node).properties.get(ip::EXT_PORT_SIDE);
        // North and south dummies ask for no height here. Their y waits for the second loop, as
        // the southern one depends on the final height.
        if (side != PortSide::WEST && side != PortSide::EAST) {
            needed = max_ignoring_nan(needed, 0.0);
            continue;
        }
        const graph::LGraph& og = store.graph(graph);
        graph::LNode& n = store.node(node);
        // Both borders lie outside the padding. With no offset, paddings of 12 and a width of 200,
        // WEST gives x -12 and EAST 212.
        n.position.x = side == PortSide::WEST ? (-og.offset.x) - og.padding.left
                                              : (og.size.x + og.padding.right) - og.offset.x;
        double needs = 0.0;
        // Only ratios and fixed positions set y here; under other constraints the dummy keeps its
        // height and asks for no extra space.
        if (constraints == PortConstraints::FIXED_RATIO || constraints == PortConstraints::FIXED_POS) {
            double y = n.properties.get(ip::PORT_RATIO_OR_POSITION);
            if (constraints == PortConstraints::FIXED_RATIO) y *= actual;
            y -= dummy_anchor(store, node).y;
            n.position.y = y;
            // The bottom edge of the port is taken before the conversion, so that it counts from
            // the border, as the full height does. A ratio of 0.5 on a height of 100 with an
            // anchor of 4 gives y 46, and a port 10 high needs 56.
            needs = n.properties.get(ip::EXT_PORT_SIZE).y + y;
            store.node_border_to_content_area_coordinates(node, false, true);
        }
        needed = max_ignoring_nan(needed, needs);
    }
    graph::LGraph& grown = store.graph(graph);
    // Only the excess is added, since size.y excludes the padding that both heights include:
    // needing 120 where 100 is there adds 20.
    grown.size.y = (needed - actual) + grown.size.y;
    for (const LNodeId node : nodes) {
        graph::LNode& n = store.node(node);
        if (n.node_type != NodeType::EXTERNAL_PORT) continue;
        switch (n.properties.get(ip::EXT_PORT_SIDE)) {
            case PortSide::NORTH: n.position.y = (-grown.offset.y) - grown.padding.top; break;
            case PortSide::SOUTH: n.position.y = (grown.size.y + grown.padding.bottom) - grown.offset.y; break;
            default: break;
        }
    }
}

// Step 5 for one layer: the bend point next to a west or east dummy in line with its port.
void correct_slanted_layer(LGraphArena& store, LayerId layer) {
    // Runs after the border positions are final, because it copies the ports' y into the bends.
    // Only bend points change, so the layer's list needs no copy.
    for (const LNodeId node : store.layer(layer).nodes) {
        if (store.node(node).node_type != NodeType::EXTERNAL_PORT) continue;
        const PortSide side = store.node(node).properties.get(ip::EXT_PORT_SIDE);
        if (side != PortSide::WEST && side != PortSide::EAST) continue;
        for (const LEdgeId edge : store.node_connected_edges(node)) {
            // An edge without bends has no point to align, and front() and back() need a non-empty
            // list.
            if (store.edge(edge).bend_points.empty()) continue;
            const LPortId source = store.edge_source_port(edge);
            const LPortId target = store.edge_target_port(edge);
            // The bend next to the dummy is the first one if the edge starts there and the last
            // one if it ends there. Giving it the port's y makes the segment between them
            // horizontal.
            if (store.port(source).node == node) {
                store.edge(edge).bend_points.front().y = absolute_anchor_y(store, source);
            }
            if (store.port(target).node == node) {
                store.edge(edge).bend_points.back().y = absolute_anchor_y(store, target);
            }
        }
    }
}

}  // namespace

void assign_ascending_coordinates(LGraphArena& store, const std::vector<LNodeId>& dummies, LGraphId graph) {
    if (dummies.empty()) return;
    // The dummies have to come in the wanted order, since each is compared only with the one
    // before it. The first stays put and later ones move only to the right, so wider gaps survive.
    const double spacing = store.graph(graph).properties.get(copt::SPACING_PORT_PORT);
    const graph::LNode& first = store.node(dummies.front());
    double last = (first.position.x + first.size.x) + first.margin.right;
    for (std::size_t i = 1; i < dummies.size(); ++i) {
        graph::LNode& d = store.node(dummies[i]);
        // A negative delta is the missing distance. After a dummy ending at 10 and with a spacing
        // of 10, one at x 5 without margins has delta 5 - 20 = -15 and moves to 20.
        const double delta = (d.position.x - d.margin.left) - (last + spacing);
        if (delta < 0.0) d.position.x -= delta;
        graph::LGraph& g = store.graph(graph);
        g.size.x = max_ignoring_nan(g.size.x, d.size.x + d.position.x);
        last = (d.size.x + d.position.x) + d.margin.right;
    }
}

void ensure_unique_positions(LGraphArena& store, const std::vector<LNodeId>& dummies, LGraphId graph) {
    // The key is the x that step 2 has just computed, and equal values keep their list order.
    sort_and_assign(store, dummies, graph, [&](LNodeId n) { return store.node(n).position.x; });
}

void restore_proper_order(LGraphArena& store, const std::vector<LNodeId>& dummies, LGraphId graph) {
    sort_and_assign(store, dummies, graph,
                    [&](LNodeId n) { return store.node(n).properties.get(ip::PORT_RATIO_OR_POSITION); });
}

// Each step feeds the next: the new edges give the dummies their x, the positions guide the
// routing, and the routed bends pass to the graph's edges before the replacements leave. If step 1
// fails, the later steps do not run.
StepResult process(LGraphArena& store, LGraphId graph, core::javacompat::JavaRandom& random) {
    auto restored = restore_dummies(store, graph);
    if (!restored) return std::unexpected(restored.error());
    set_coordinates(store, graph, *restored);
    route(store, graph, *restored, random);
    remove_replacements(store, graph);

    const PortConstraints constraints = store.graph(graph).properties.get(copt::PORT_CONSTRAINTS);
    const std::vector<LayerId> layers = store.graph(graph).layers;
    if (!layers.empty()) {
        // With a single layer, the first and the last are the same and it is processed twice.
        // Positions and bends are assigned, not added to, so the second pass does not pile up
        // shifts.
        fix_coordinates_layer(store, layers.front(), constraints, graph);
        fix_coordinates_layer(store, layers.back(), constraints, graph);
        correct_slanted_layer(store, layers.front());
        correct_slanted_layer(store, layers.back());
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::hierarchical_port_orthogonal_edge_router
