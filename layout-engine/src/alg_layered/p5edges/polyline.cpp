/*
 * Sweeps the layers once, with xpos holding the left border of the current one, and turns vertical
 * distances into horizontal room through one slope factor. Each layer's nodes get their x first,
 * because port anchors are then compared with the layer borders. After that, in-layer edges get a
 * middle bend beside the layer, and ports far enough from a border get a bend on it. The largest
 * span found, joined with that of the next layer's WEST in-layer edges, sets the gap that follows.
 * Y positions are only read here, so they must be settled before the run.
 */
#include "alg_layered/p5edges/polyline.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/orthogonal.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges::polyline {

using core::options_gen::PortSide;
using graph::KVector;

namespace {

LNodeId owner(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    // Without this check a detached port would lead to dereferencing an empty optional; the port's
    // name goes into the failure text.
    if (!node) fail(debug_text(port) + " belongs to no node");
    return *node;
}

// Node position + port position + port anchor, per coordinate in that order.
KVector absolute_anchor(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    const KVector node = store.node(owner(store, port)).position;
    return {node.x + p.position.x + p.anchor.x, node.y + p.position.y + p.anchor.y};
}

// max(current, span) where a NaN span changes nothing.
double max_span(double current, double span) noexcept { return span > current ? span : current; }

// An edge between two different nodes of one layer.
bool is_in_layer(const LGraphArena& store, LEdgeId edge) {
    const LNodeId source = store.edge_source_node(edge);
    const LNodeId target = store.edge_target_node(edge);
    const std::optional<graph::LayerId> layer = store.node(target).layer;
    // Two nodes that both lack a layer would compare equal, so the target's layer must be set
    // before the layers are compared.
    return layer && target != source && layer == store.node(source).layer;
}

// An empty layer counts as external too, since all_of holds for an empty range. A single NORTH or
// SOUTH external port makes the layer an ordinary one.
bool is_external(const LGraphArena& store, graph::LayerId layer) {
    return std::ranges::all_of(store.layer(layer).nodes, [&](LNodeId id) {
        const graph::LNode& node = store.node(id);
        if (node.node_type != NodeType::EXTERNAL_PORT) return false;
        const PortSide side = node.properties.get(internal_properties::EXT_PORT_SIDE);
        return side == PortSide::WEST || side == PortSide::EAST;
    });
}

// Nodes of the other types get no bends at their ports, but their outgoing edges still get
// in-layer middle bends and still widen the gap.
bool gets_port_bends(NodeType type) noexcept {
    switch (type) {
        case NodeType::NORMAL:
        case NodeType::LONG_EDGE:
        case NodeType::NORTH_SOUTH_PORT:
        case NodeType::LABEL:
        case NodeType::BREAKING_POINT:
            return true;
        default:
            return false;
    }
}

// The junction points made in one run, compared by numeric equality: -0.0 equals 0.0 and a point
// with a NaN coordinate never matches, so it is never stored.
class CreatedJunctions {
public:
    // True when the point was not made before; it is then remembered.
    bool add(KVector point) {
        if (std::isnan(point.x) || std::isnan(point.y)) return true;
        return seen_.insert(Key{bits(point.x), bits(point.y)}).second;
    }

private:
    struct Key {
        std::uint64_t x, y;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const noexcept {
            // Multiplying x before the XOR keeps points with equal coordinates from all hashing
            // the same value, and (a, b) from colliding with (b, a) by construction.
            return std::hash<std::uint64_t>{}(k.x * 0x9E3779B97F4A7C15ull ^ k.y);
        }
    };
    // The two zeros are equal as numbers but differ in their bits, and Key compares bits, so both
    // are mapped to 0.0 first.
    static std::uint64_t bits(double v) noexcept { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); }
    std::unordered_set<Key, Hash> seen_;
};

// The values that stay fixed for one run: zone_width is the distance from a border up to which a
// port normally needs no bend, and slope is the horizontal room given per unit of vertical
// distance.
struct Settings {
    double zone_width;
    double node_spacing;
    double slope;
};

// Requires a node that has a layer and whose layer was already placed at xpos. Bends lie on the
// layer border at the port's height, so the sloped part of an edge starts outside the layer.
void bend_at_ports(LGraphArena& store, LNodeId node_id, double xpos, const Settings& settings,
                   CreatedJunctions& created) {
    const double right = store.layer(*store.node(node_id).layer).size.x + xpos;
    const bool long_edge = store.node(node_id).node_type == NodeType::LONG_EDGE;
    const bool north_south = store.node(node_id).node_type == NodeType::NORTH_SOUTH_PORT;
    // Filled in by the first port that needs it and reused for the node's other ports, as the
    // answer depends on the node alone.
    std::optional<bool> has_in_layer_edge;
    const std::vector<LPortId> ports = store.node(node_id).ports;
    for (LPortId port : ports) {
        const double py = absolute_anchor(store, port).y;
        double ax;
        if (north_south) {
            const std::optional<internal_properties::Origin> origin =
                store.port(port).properties.try_get(internal_properties::ORIGIN);
            const std::optional<LPortId> origin_port = origin ? origin->as_lport() : std::nullopt;
            if (!origin_port) {
                fail("north/south port dummy port without LPort origin: " +
                     (origin ? internal_properties::debug_text(*origin) : std::string("none")));
            }
            ax = absolute_anchor(store, *origin_port).x;
            // The dummy moves to the x of the port it stands for, even when its own port is on
            // neither border. With several ports, the last one decides the final x.
            store.node(node_id).position.x = ax;
        } else {
            ax = absolute_anchor(store, port).x;
        }
        const PortSide side = store.port(port).side;
        double bend_x;
        if (side == PortSide::EAST) {
            bend_x = right;
        } else if (side == PortSide::WEST) {
            bend_x = xpos;
        } else {
            continue;
        }
        // With a zone width of 2 and the border at 100, a port at 99 is skipped and one at 97 goes
        // on. The negated test also treats a NaN distance as near. A near LONG_EDGE dummy still
        // goes on if it has an in-layer edge.
        if (!(std::abs(ax - bend_x) > settings.zone_width)) {
            if (!long_edge) continue;
            if (!has_in_layer_edge) {
                const std::vector<LEdgeId> edges = store.node_connected_edges(node_id);
                has_in_layer_edge = std::ranges::any_of(edges, [&](LEdgeId e) { return is_in_layer(store, e); });
            }
            if (!*has_in_layer_edge) continue;
        }
        const KVector bend{bend_x, py};
        const std::size_t degree = store.port(port).incoming_edges.size() + store.port(port).outgoing_edges.size();
        for (LEdgeId edge : store.port_connected_edges(port)) {
            const LPortId source = store.edge_source_port(edge);
            const LPortId target = store.edge_target_port(edge);
            const bool outgoing = source == port;
            const LPortId other = outgoing ? target : source;
            // Ends within 1.0 of each other in height need no bend: 40 and 40.5 are joined
            // directly, 40 and 42 are not.
            if (!(std::abs(absolute_anchor(store, other).y - py) > 1.0)) continue;
            // A bend on the anchor itself adds nothing to an edge between layers. An in-layer edge
            // keeps it, ahead of or behind its middle bend.
            if (!is_in_layer(store, edge)) {
                const KVector anchor = absolute_anchor(store, port);
                if (anchor.x == bend.x && anchor.y == bend.y) continue;
            }
            if (store.edge_source_node(edge) == store.edge_target_node(edge)) continue;
            std::vector<KVector>& bends = store.edge(edge).bend_points;
            // Bend points run from source to target, so the source's bend goes first and the
            // target's last. With the middle bend also inserted at the front, an in-layer edge
            // ends up as source, middle, target whichever node is visited first.
            if (outgoing) {
                bends.insert(bends.begin(), bend);
            } else {
                bends.push_back(bend);
            }
            // Several edges on one port share this bend, so they part there. Only the first edge
            // to make the point records it, which leaves one junction point per place in the whole
            // run.
            if (degree > 1 && created.add(bend)) {
                graph::PropertyMap& options = store.edge(edge).properties;
                graph::KVectorChain chain = options.try_get(core::options_gen::JUNCTION_POINTS).value_or(graph::KVectorChain{});
                chain.points.push_back(bend);
                options.set(core::options_gen::JUNCTION_POINTS, std::move(chain));
            }
        }
    }
}

}  // namespace

// Reads heights only, so process can call it for a layer that has no x yet. That is needed because
// the room left of a layer must be known before the layer is placed.
double calculate_west_in_layer_edge_y_diff(const LGraphArena& store, graph::LayerId layer) {
    double result = 0.0;
    for (LNodeId node : store.layer(layer).nodes) {
        for (LPortId port : store.node(node).ports) {
            for (LEdgeId edge : store.port(port).outgoing_edges) {
                const LPortId target = store.edge_target_port(edge);
                if (store.node(store.edge_target_node(edge)).layer != layer) continue;
                if (store.port(store.edge_source_port(edge)).side != PortSide::WEST) continue;
                result = max_span(result, std::abs(absolute_anchor(store, target).y - absolute_anchor(store, port).y));
            }
        }
    }
    return result;
}

std::expected<void, std::string> process(LGraphArena& store, graph::LGraphId graph_id) {
    const graph::PropertyMap& properties = store.graph(graph_id).properties;
    Settings settings{};
    settings.zone_width = properties.get(options_gen::EDGE_ROUTING_POLYLINE_SLOPED_EDGE_ZONE_WIDTH);
    settings.node_spacing = properties.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS);
    const double edge_spacing = properties.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS);
    const double quotient = edge_spacing / settings.node_spacing;
    // Spacings of 10 and 20 give 0.4 * 0.5 = 0.2. The factor is capped at 0.4, and a NaN quotient
    // from 0 / 0 also takes the cap.
    settings.slope = 0.4 * (quotient < 1.0 ? quotient : 1.0);

    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    if (layers.empty()) {
        store.graph(graph_id).size.x = 0.0;
        return {};
    }
    CreatedJunctions created;
    // The first layer has no gap before it, so room for its WEST in-layer bends is made by
    // starting further right.
    double xpos = calculate_west_in_layer_edge_y_diff(store, layers.front()) * settings.slope;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const graph::LayerId layer = layers[i];
        const bool external = is_external(store, layer);
        // Takes back the node spacing that an ordinary layer before this one added, so external
        // ports sit close to their neighbours.
        if (external && xpos > 0.0) xpos -= settings.node_spacing;
        orthogonal::place_nodes_horizontally(store, layer, xpos);
        double max_vert_diff = 0.0;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            double max_out = 0.0;
            for (LEdgeId edge : store.node_outgoing_edges(node)) {
                const LPortId source = store.edge_source_port(edge);
                double sy = absolute_anchor(store, source).y;
                double ty = absolute_anchor(store, store.edge_target_port(edge)).y;
                if (is_in_layer(store, edge) && store.node(store.edge_target_node(edge)).layer == layer) {
                    const double d = std::abs(sy - ty) * settings.slope;
                    const bool east = store.port(source).side == PortSide::EAST;
                    // The middle bend lies beyond the border by the scaled height difference:
                    // heights 10 and 60 with slope 0.2 put it 10 outside the layer, at height 35.
                    const double x = east ? d + (store.layer(layer).size.x + xpos) : xpos - d;
                    std::vector<KVector>& bends = store.edge(edge).bend_points;
                    bends.insert(bends.begin(), KVector{x, (sy + ty) * 0.5});
                    // This edge bends to the left, and its span was already counted in the gap
                    // before the layer. Zeroing both ends keeps it out of the gap after it.
                    if (store.port(source).side == PortSide::WEST) sy = ty = 0.0;
                }
                max_out = max_span(max_out, std::abs(ty - sy));
            }
            if (gets_port_bends(store.node(node).node_type)) bend_at_ports(store, node, xpos, settings, created);
            max_vert_diff = max_span(max_vert_diff, max_out);
        }
        double spacing;
        if (i + 1 < layers.size()) {
            // One gap serves both sides, so the larger need wins. Spans of 50 and 30 with slope
            // 0.2 and node spacing 20 give 50 * 0.2 + 20 = 30.
            spacing = max_span(max_vert_diff, calculate_west_in_layer_edge_y_diff(store, layers[i + 1])) * settings.slope;
            if (!external) spacing += settings.node_spacing;
        } else {
            // After the last layer only the room for bends remains, and it becomes part of the
            // graph's width.
            spacing = max_vert_diff * settings.slope;
        }
        xpos = xpos + (spacing + store.layer(layer).size.x);
    }
    store.graph(graph_id).size.x = xpos;
    return {};
}

}  // namespace morvik::alg_layered::p5edges::polyline
