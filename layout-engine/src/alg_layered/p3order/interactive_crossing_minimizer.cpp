/*
 * Orders the nodes of each layer by where they already lie in the drawing instead of minimizing
 * crossings. For each layer a representative x is averaged from its placed nodes, each node gets a
 * y position, and the layer is sorted by it before its ports are distributed. For long-edge
 * dummies that y is where the edge's earlier route passes the layer's x, for north-south dummies a
 * border of the node that owns the port. Layer, node and port scratch ids are rewritten on the
 * way.
 */
#include "alg_layered/p3order/interactive_crossing_minimizer.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p3order/counting_support.hpp"
#include "alg_layered/p3order/initializable.hpp"
#include "alg_layered/p3order/port_distributor.hpp"
#include "alg_layered/p3order/sort_orders.hpp"

namespace morvik::alg_layered::p3order::interactive_crossing_minimizer {

namespace ip = internal_properties;
using graph::KVector;

namespace {

// y + height / 2 (CENTER) or y (TOP_LEFT), by the reference point of the node's graph.
double reference_position(const graph::LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    const graph::LGraphId owner = store.node_owning_graph(node);
    if (store.graph(owner).properties.get(options_gen::INTERACTIVE_REFERENCE_POINT) ==
        options_gen::InteractiveReferencePoint::TOP_LEFT) {
        return n.position.y;
    }
    return n.position.y + n.size.y * 0.5;
}

KVector absolute_anchor(const graph::LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    const graph::LNode& n = store.node(node_of_port(store, port));
    return KVector{n.position.x + p.position.x + p.anchor.x, n.position.y + p.position.y + p.anchor.y};
}

// The points the edge crossed, read in place: an optional front point, the original bend points
// (backwards for a reversed edge) and an optional back point.
class Section {
public:
    // Only the pointer to the bend points is kept, so the edge's property must stay in place while
    // the section is used. A null pointer counts as no bend points.
    Section(const graph::KVectorChain* bends, bool reversed) : bends_(bends), reversed_(reversed) {}
    void push_front(KVector p) { front_ = p; has_front_ = true; }
    void push_back(KVector p) { back_ = p; has_back_ = true; }
    std::size_t size() const { return (has_front_ ? 1 : 0) + bend_count() + (has_back_ ? 1 : 0); }
    KVector operator[](std::size_t i) const {
        if (has_front_) {
            if (i == 0) return front_;
            --i;
        }
        const std::size_t m = bend_count();
        // With a front point and bend points A, B of a reversed edge, index 1 gives B and index 2
        // gives A. An index past the bend points yields the back point without a check.
        if (i < m) return (*bends_)[reversed_ ? m - 1 - i : i];
        return back_;
    }

private:
    std::size_t bend_count() const { return bends_ ? bends_->size() : 0; }
    const graph::KVectorChain* bends_;
    bool reversed_;
    KVector front_{}, back_{};
    bool has_front_ = false, has_back_ = false;
};

// h is the x of the dummy's layer. A source anchor at or right of h, or a target anchor at or left
// of it, gives its own y at once; otherwise the anchors become the ends of the route.
double long_edge_position(const graph::LGraphArena& store, LNodeId node, double h) {
    const graph::LNode& n = store.node(node);
    const ip::Origin* origin = n.properties.find(ip::ORIGIN);
    const std::optional<graph::LEdgeId> edge = origin ? origin->as_ledge() : std::nullopt;
    if (!edge) fail("LONG_EDGE dummy without LEdge origin");
    const morvik::graph::PropertyMap& edge_properties = store.edge(*edge).properties;
    Section points(edge_properties.find(ip::ORIGINAL_BENDPOINTS), edge_properties.get(ip::REVERSED));
    if (const LPortId* source = n.properties.find(ip::LONG_EDGE_SOURCE)) {
        const KVector a = absolute_anchor(store, *source);
        if (a.x >= h) return a.y;
        points.push_front(a);
    }
    if (const LPortId* target = n.properties.find(ip::LONG_EDGE_TARGET)) {
        const KVector b = absolute_anchor(store, *target);
        if (b.x <= h) return b.y;
        points.push_back(b);
    }
    const std::size_t count = points.size();
    if (count < 2) return reference_position(store, node);
    // The first pair whose second point lies at or right of h, else the last pair. Equal x of the two
    // points divides by zero and gives an infinite or NaN position, placed by the total order.
    std::size_t second = 1;
    while (second + 1 < count && !(points[second].x >= h)) ++second;
    // Linear interpolation at h: from (0, 10) to (100, 50) with h = 25 the result is 10 + 40 *
    // 0.25 = 20. If the last point still lies left of h, the last segment is extended beyond its
    // end.
    const KVector u = points[second - 1];
    const KVector v = points[second];
    return u.y + (v.y - u.y) * ((h - u.x) / (v.x - u.x));
}

// Only the dummy's first port is looked at. If its origin is a port of a node at y 40 with height
// 30, a north port gives 40 and a south port 70; for another side the dummy's own position is
// used.
double north_south_position(const graph::LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    const ip::Origin* origin = n.ports.empty() ? nullptr : store.port(n.ports.front()).properties.find(ip::ORIGIN);
    const std::optional<LPortId> port = origin ? origin->as_lport() : std::nullopt;
    if (!port) fail("NORTH_SOUTH_PORT dummy port without LPort origin");
    const graph::LNode& owner = store.node(node_of_port(store, *port));
    switch (store.port(*port).side) {
        case PortSide::NORTH: return owner.position.y;
        case PortSide::SOUTH: return owner.position.y + owner.size.y;
        default: return reference_position(store, node);
    }
}

}  // namespace

double position(const graph::LGraphArena& store, LNodeId node, double h) {
    switch (store.node(node).node_type) {
        case NodeType::LONG_EDGE: return long_edge_position(store, node, h);
        case NodeType::NORTH_SOUTH_PORT: return north_south_position(store, node);
        default: return reference_position(store, node);
    }
}

StepResult process(graph::LGraphArena& store, graph::LGraphId graph) {
    const std::vector<graph::LayerId>& layers = store.graph(graph).layers;
    NodeOrder order;
    order.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        graph::Layer& layer = store.layer(layers[i]);
        layer.id = static_cast<std::int32_t>(i);
        order.push_back(layer.nodes);
    }
    // The distributor sees each layer as it was before this phase: `order` is not updated below.
    PortDistributor distributor = PortDistributor::node_relative(static_cast<std::int32_t>(order.size()));
    const std::array<Initializable*, 1> parts{&distributor};
    init_all(store, order, parts);
    if (layers.empty()) return {};

    std::int32_t port_number = 0;
    std::vector<double> positions;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const graph::LayerId layer_id = store.graph(graph).layers[i];
        std::vector<LNodeId> nodes = store.layer(layer_id).nodes;

        double sum = 0.0;
        std::int32_t right = 0;
        for (const LNodeId node : nodes) {
            const graph::LNode& n = store.node(node);
            // Nodes at x 0 or less are left out of the average. Nodes at x 20 and 30, both 40
            // wide, have centres 40 and 50, so h is 45; if no node counts, h is 0.
            if (n.position.x > 0.0) {
                sum += n.position.x + n.size.x * 0.5;
                ++right;
            }
            for (const LPortId port : n.ports) store.port(port).id = port_number++;
        }
        const double h = right > 0 ? sum / right : 0.0;

        positions.assign(nodes.size(), 0.0);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            // The id records the node's index in positions, so its entry can still be found from
            // the node while the sort moves the list around.
            store.node(nodes[k]).id = static_cast<std::int32_t>(k);
            const double p = position(store, nodes[k], h);
            positions[k] = p;
            if (store.node(nodes[k]).node_type == NodeType::LONG_EDGE) {
                // Kept on the node because positions is overwritten for the next layer.
                store.node(nodes[k]).properties.set(ip::ORIGINAL_DUMMY_NODE_POSITION, p);
            }
        }
        // The sort works on a copy, and the layer in the store changes only when the sorted list
        // is moved in. Being stable, it leaves nodes that compare equal in their former order.
        standard_stable_sort(nodes, [&](LNodeId a, LNodeId b) { return interactive_node_less(store, positions, a, b); });
        store.layer(layer_id).nodes = std::move(nodes);
        distributor.distribute_ports_while_sweeping(store, order, static_cast<std::int32_t>(i), true);
    }
    return {};
}

}  // namespace morvik::alg_layered::p3order::interactive_crossing_minimizer
