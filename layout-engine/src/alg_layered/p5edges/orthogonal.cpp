/*
 * Turns a layered graph into x coordinates by sweeping once from its left border to its right one.
 * A single running position carries all state between steps: each turn places the layer on the
 * left at that position, adds the layer's width, routes the gap behind it and adds the gap's
 * width. The gap's slot count is known only after routing, so a layer can be placed only once
 * everything to its left is finished. Layer widths are read, not computed, and must be set
 * beforehand.
 */
#include "alg_layered/p5edges/orthogonal.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::p5edges::orthogonal {

using core::options_gen::Alignment;
using core::options_gen::PortSide;

namespace {

// The running position is a single-precision value: each step is computed in double precision from
// its widened value and rounded to the nearest float.
float to_float(double value) noexcept { return static_cast<float>(core::duvaved::rounded_to_float(value)); }

// No layer, or a layer whose nodes all stand for west or east external ports (an empty one too).
bool is_external(const graph::LGraphArena& store, const std::optional<graph::LayerId>& layer,
                 std::span<const graph::LNodeId> nodes) {
    // Treating a missing layer as external keeps the node spacing from being added outside the
    // first and last layers.
    if (!layer) return true;
    return std::ranges::all_of(nodes, [&](graph::LNodeId id) {
        const graph::LNode& node = store.node(id);
        if (node.node_type != graph::NodeType::EXTERNAL_PORT) return false;
        const PortSide side = node.properties.get(internal_properties::EXT_PORT_SIDE);
        return side == PortSide::WEST || side == PortSide::EAST;
    });
}

}  // namespace

std::expected<void, std::string> process(graph::LGraphArena& store, graph::LGraphId graph_id,
                                         core::javacompat::JavaRandom& random) {
    const graph::PropertyMap& properties = store.graph(graph_id).properties;
    const double node_spacing = properties.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS);
    const double edge_spacing = properties.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS);
    const double edge_node_spacing = properties.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS);
    OrthogonalRoutingGenerator generator(RoutingDirection::WEST_TO_EAST, edge_spacing);

    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    float xpos = 0.0f;
    std::optional<graph::LayerId> left;
    std::vector<graph::LNodeId> left_nodes;
    std::size_t next = 0;
    // Runs once more than there are layers: n layers have n + 1 gaps, counting the ones at both
    // borders. Without layers it runs once, with both sides empty.
    while (true) {
        std::optional<graph::LayerId> right;
        std::vector<graph::LNodeId> right_nodes;
        if (next < layers.size()) {
            right = layers[next++];
            right_nodes = store.layer(*right).nodes;
        }
        if (left) {
            place_nodes_horizontally(store, *left, static_cast<double>(xpos));
            xpos = to_float(static_cast<double>(xpos) + store.layer(*left).size.x);
        }
        // Slot 0 keeps the edge-node distance from the layer on its left; at the left border there
        // is no such layer, so it lies at the position itself.
        const double start = left ? static_cast<double>(xpos) + edge_node_spacing : static_cast<double>(xpos);
        const std::int32_t slots =
            orthogonal_routing_generator::route_edges(generator, store, left_nodes, right_nodes, start, random);
        const bool left_external = is_external(store, left, left_nodes);
        const bool right_external = is_external(store, right, right_nodes);
        if (slots > 0) {
            // Measured from the layer's border, not from start, so the left edge-node distance is
            // counted here too. With 3 slots, edge spacing 10 and edge-node spacing 8 between two
            // layers, the gap is 2 * 10 + 8 + 8 = 36.
            double increment = static_cast<double>(slots - 1) * edge_spacing;
            if (left) increment += edge_node_spacing;
            if (right) increment += edge_node_spacing;
            // Node spacing is a minimum here, not an addition, and does not apply beside an
            // external side.
            if (increment < node_spacing && !left_external && !right_external) increment = node_spacing;
            xpos = to_float(static_cast<double>(xpos) + increment);
        } else if (!left_external && !right_external) {
            xpos = to_float(static_cast<double>(xpos) + node_spacing);
        }
        // Leaves only after the gap behind the last layer has been added, so the graph's width
        // includes its slots.
        if (!right) break;
        left = right;
        left_nodes = std::move(right_nodes);
    }
    store.graph(graph_id).size.x = static_cast<double>(xpos);
    return {};
}

void place_nodes_horizontally(graph::LGraphArena& store, graph::LayerId layer_id, double x_offset) {
    using core::javacompat::math_max;
    using core::javacompat::math_min;
    const graph::Layer& layer = store.layer(layer_id);
    const double width = layer.size.x;
    double max_left = 0.0;
    double max_right = 0.0;
    for (const graph::LNodeId id : layer.nodes) {
        const graph::LNode& node = store.node(id);
        // Starting from 0, negative margins have no effect on the maximum.
        max_left = std::max(max_left, node.margin.left);
        max_right = std::max(max_right, node.margin.right);
    }
    for (const graph::LNodeId id : layer.nodes) {
        graph::LNode& node = store.node(id);
        double ratio = 0.5;
        switch (node.properties.get(core::options_gen::ALIGNMENT)) {
            case Alignment::LEFT: ratio = 0.0; break;
            case Alignment::RIGHT: ratio = 1.0; break;
            case Alignment::CENTER: ratio = 0.5; break;
            default: {
                int in = 0;
                int out = 0;
                for (const graph::LPortId port : node.ports) {
                    // A port with edges both ways counts on both sides; a node without connected
                    // ports keeps the ratio 0.5.
                    if (!store.port(port).incoming_edges.empty()) ++in;
                    if (!store.port(port).outgoing_edges.empty()) ++out;
                }
                if (in + out != 0) ratio = static_cast<double>(out) / static_cast<double>(in + out);
                break;
            }
        }
        double xpos = (width - node.size.x) * ratio;
        // The shift grows from nothing at the centre to the layer's full largest margin at either
        // end, so nodes aligned to one side share a line despite different margins. With width
        // 100, node width 40, ratio 0.75 and largest right margin 10: 60 * 0.75 = 45, less 0.25 *
        // 2 * 10 = 5, gives 40.
        if (ratio > 0.5) {
            xpos -= (ratio - 0.5) * 2 * max_right;
        } else if (ratio < 0.5) {
            xpos += (0.5 - ratio) * 2 * max_left;
        }
        xpos = math_max(xpos, node.margin.left);
        // Applied last, so the right limit wins when the node and its margins are wider than the
        // layer.
        xpos = math_min(xpos, width - node.margin.right - node.size.x);
        node.position.x = xpos + x_offset;
    }
}

}  // namespace morvik::alg_layered::p5edges::orthogonal
