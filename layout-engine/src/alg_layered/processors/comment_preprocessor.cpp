// Takes every comment box that annotates exactly one ordinary node out of the graph before layering:
// the box is recorded above or below that node (TOP_COMMENTS / BOTTOM_COMMENTS), and its edge is
// detached from the node, so that the node alone is layered and the box comes back after routing.
// Boxes that stay in the graph get their edges into chains reversed.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/comment_preprocessor.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::comment_preprocessor {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using copt::PortSide;

namespace {

LNodeId owner_of(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> node = store.port(port).node;
    if (!node) fail(debug_text(port) + " belongs to no node");
    return *node;
}

bool is_comment_box(const LGraphArena& store, LNodeId node) {
    return store.node(node).properties.get(copt::COMMENT_BOX);
}

std::size_t edge_count(const graph::LPort& port) { return port.incoming_edges.size() + port.outgoing_edges.size(); }

enum class Preference { NONE, ONLY_TOP, ONLY_BOTTOM };

// With fixed port sides, the side of the node's first NORTH or SOUTH port that leads to an ordinary
// node keeps the boxes off that side.
Preference preferred_side(const LGraphArena& store, LNodeId node) {
    if (!lgraph_util::is_side_fixed(store.node(node).properties.get(copt::PORT_CONSTRAINTS))) {
        return Preference::NONE;
    }
    for (LPortId port : store.node(node).ports) {
        const graph::LPort& own = store.port(port);
        const auto other_ends = [&](const std::vector<LEdgeId>& edges, bool sources) -> std::optional<Preference> {
            for (LEdgeId edge : edges) {
                const std::optional<LPortId> other = sources ? store.edge(edge).source : store.edge(edge).target;
                if (!other) fail(debug_text(edge) + " has a missing end");
                if (is_comment_box(store, owner_of(store, *other))) continue;
                if (own.side == PortSide::NORTH) return Preference::ONLY_BOTTOM;
                if (own.side == PortSide::SOUTH) return Preference::ONLY_TOP;
            }
            return std::nullopt;
        };
        if (const auto found = other_ends(own.incoming_edges, true)) return *found;
        if (const auto found = other_ends(own.outgoing_edges, false)) return *found;
    }
    return Preference::NONE;
}

// Labels in the lower half of the node put its comments on top; without labels, top comes first.
bool top_first(const LGraphArena& store, LNodeId node, Preference preference) {
    if (preference == Preference::ONLY_TOP) return true;
    if (preference == Preference::ONLY_BOTTOM) return false;
    const graph::LNode& n = store.node(node);
    if (n.labels.empty()) return true;
    double sum = 0.0;
    for (graph::LLabelId label : n.labels) {
        const graph::LLabel& l = store.label(label);
        sum += l.position.y + l.size.y * 0.5;
    }
    return sum / static_cast<double>(n.labels.size()) >= n.size.y * 0.5;
}

// The list the box joins: the first side's list when it is new (or the only side allowed), the other
// side's when that one is new, else the shorter one, the first side on a tie.
ip::LNodeIds& choose_list(LGraphArena& store, LNodeId node, bool top, Preference preference) {
    graph::PropertyMap& properties = store.node(node).properties;
    const auto& first_key = top ? ip::TOP_COMMENTS : ip::BOTTOM_COMMENTS;
    const auto& second_key = top ? ip::BOTTOM_COMMENTS : ip::TOP_COMMENTS;
    const bool only_first = preference == (top ? Preference::ONLY_TOP : Preference::ONLY_BOTTOM);
    if (!properties.has(first_key)) {
        properties.set(first_key, {});
        return *properties.find_mut(first_key);
    }
    if (only_first) return *properties.find_mut(first_key);
    if (!properties.has(second_key)) {
        properties.set(second_key, {});
        return *properties.find_mut(second_key);
    }
    ip::LNodeIds& first = *properties.find_mut(first_key);
    ip::LNodeIds& second = *properties.find_mut(second_key);
    return first.size() <= second.size() ? first : second;
}

// Whether the port carries its edges on into the node's nested graph: the dummy that stands for it
// there has edges of its own.
bool leads_inside(const LGraphArena& store, LPortId port) {
    const std::optional<LNodeId> dummy = store.port(port).properties.try_get(ip::PORT_DUMMY);
    return dummy && std::ranges::any_of(store.node(*dummy).ports,
                                        [&](LPortId p) { return edge_count(store.port(p)) != 0; });
}

// Whether the node is the dummy of an external port on the north or south side. With fixed port
// sides such a dummy leaves its layer for stand-ins before the nodes are ordered and comes back only
// after the boxes are put back, so a box can be neither placed next to it nor linked to it.
bool is_north_south_external_port(const LGraphArena& store, LNodeId node) {
    const graph::LNode& n = store.node(node);
    if (n.node_type != graph::NodeType::EXTERNAL_PORT) return false;
    const PortSide side = n.properties.get(ip::EXT_PORT_SIDE);
    return side == PortSide::NORTH || side == PortSide::SOUTH;
}

// Takes the edge off the node's port `o` and the port off the node. The dummy that stands for the
// port inside the node's nested graph (one without edges there) goes too: it leaves its layer, and an
// emptied layer its graph, whichever way the edge ran, so that the nested graph keeps a dummy for
// exactly the ports its node keeps. A dummy without a layer stays where it is.
void detach(LGraphArena& store, LEdgeId edge, LPortId o) {
    if (store.edge(edge).target == o) {
        store.edge_set_target(edge, std::nullopt);
    } else {
        store.edge_set_source(edge, std::nullopt);
    }
    if (edge_count(store.port(o)) == 0) store.port_set_node(o, std::nullopt);
    if (const std::optional<LNodeId> dummy = store.port(o).properties.try_get(ip::PORT_DUMMY)) {
        if (const std::optional<graph::LayerId> layer = store.node(*dummy).layer) {
            store.node_set_layer(*dummy, std::nullopt);
            if (store.layer(*layer).nodes.empty()) {
                const std::optional<graph::LGraphId> owner = store.layer(*layer).graph;
                if (!owner) fail("layer without graph");
                std::erase(store.graph(*owner).layers, *layer);
            }
        }
    }
    store.edge(edge).bend_points.clear();
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const std::vector<LNodeId> nodes = store.graph(graph_id).layerless_nodes;
    std::vector<LNodeId> attached;
    for (LNodeId box : nodes) {
        if (!is_comment_box(store, box)) continue;
        std::size_t count = 0;
        std::optional<LEdgeId> edge;
        std::optional<LPortId> opposite;
        for (LPortId port : store.node(box).ports) {
            const graph::LPort& p = store.port(port);
            count += edge_count(p);
            if (p.incoming_edges.size() == 1) {
                edge = p.incoming_edges.front();
                opposite = store.edge(*edge).source;
            }
            if (p.outgoing_edges.size() == 1) {
                edge = p.outgoing_edges.front();
                opposite = store.edge(*edge).target;
            }
        }
        if (count == 1 && !opposite) fail(debug_text(*edge) + " has a missing end");
        const std::optional<LNodeId> annotated =
            count == 1 && edge_count(store.port(*opposite)) == 1 ? std::optional(owner_of(store, *opposite))
                                                                  : std::nullopt;
        // A box whose edge leads on into the nested graph of the node at its far end annotates a node
        // in there, not that node, and one whose edge ends at a north or south external port has no
        // node to sit by: both stay in the graph, their edges routed like any other. (Taking the port
        // off the node would leave the nested graph's ends of the edge without their port.)
        if (!annotated || is_comment_box(store, *annotated) || leads_inside(store, *opposite) ||
            is_north_south_external_port(store, *annotated)) {
            // The box stays an ordinary node: edges that continue beyond their far end turn around.
            std::vector<LEdgeId> reversed;
            for (LPortId port : store.node(box).ports) {
                for (LEdgeId e : store.port(port).outgoing_edges) {
                    const std::optional<LPortId> target = store.edge(e).target;
                    if (!target) fail(debug_text(e) + " has no target port");
                    if (!store.port(*target).outgoing_edges.empty()) reversed.push_back(e);
                }
                for (LEdgeId e : store.port(port).incoming_edges) {
                    const std::optional<LPortId> source = store.edge(e).source;
                    if (!source) fail(debug_text(e) + " has no source port");
                    if (!store.port(*source).incoming_edges.empty()) reversed.push_back(e);
                }
            }
            for (LEdgeId e : reversed) lgraph_util::edge_reverse(store, e, true);
            continue;
        }
        const Preference preference = preferred_side(store, *annotated);
        const bool top = top_first(store, *annotated, preference);
        choose_list(store, *annotated, top, preference).push_back(box);
        store.node(box).properties.set(ip::COMMENT_CONN_PORT, *opposite);
        detach(store, *edge, *opposite);
        attached.push_back(box);
    }
    if (!attached.empty()) {
        // One pass over the layerless nodes, however many boxes leave.
        std::sort(attached.begin(), attached.end());
        std::erase_if(store.graph(graph_id).layerless_nodes,
                      [&](LNodeId n) { return std::binary_search(attached.begin(), attached.end(), n); });
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::comment_preprocessor
