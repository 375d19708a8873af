// Puts the attached comment boxes back after routing: each node's top boxes in a bottom-aligned row
// centred above it, its bottom boxes in a top-aligned row below it, every box linked to the node by
// a straight edge from the middle of the box's facing side to a port spread along the node's side.
//
// The boxes are appended to their node's layer's node list, but their own layer stays unset: they
// take no part in any later layer-wise step, and the direction postprocessor and the emptying of the
// layers take them from the list. Labels on a box's edge are not placed: the edge was outside the
// graph while the labels were.
#include <algorithm>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/processors/comment_node_margin_calculator.hpp"
#include "alg_layered/processors/comment_postprocessor.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::comment_postprocessor {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using graph::KVector;

namespace {

// Places one row of boxes; `top` rows sit on the line y = edge, bottom rows hang from it.
void place_row(LGraphArena& store, LNodeId node, const ip::LNodeIds& boxes, bool top, double comment_comment,
               std::vector<LNodeId>& placed) {
    if (boxes.empty()) return;
    const graph::LNode& n = store.node(node);
    const KVector position = n.position;
    const KVector size = n.size;
    const comment_node_margin_calculator::CommentRow row =
        comment_node_margin_calculator::row_of(store, boxes, comment_comment);
    const double line = top ? position.y - n.margin.top + row.height
                            : position.y + size.y + n.margin.bottom - row.height;
    const double step = size.x / static_cast<double>(boxes.size() + 1);
    double x = position.x - (row.width - size.x) * 0.5;
    double anchor = step;
    for (LNodeId box : boxes) {
        const KVector box_size = store.node(box).size;
        store.node(box).position = {x, top ? line - box_size.y : line};
        const std::optional<LPortId> box_port = get_box_port(store, box);
        if (!box_port) fail("comment box without connecting port");
        graph::LPort& bp = store.port(*box_port);
        bp.position = {box_size.x * 0.5 - bp.anchor.x, top ? box_size.y : 0.0};
        const LPortId connection = *store.node(box).properties.find(ip::COMMENT_CONN_PORT);
        graph::LPort& c = store.port(connection);
        if (c.incoming_edges.size() + c.outgoing_edges.size() == 1) {
            c.position = {anchor - c.anchor.x, top ? 0.0 : size.y};
            store.port_set_node(connection, node);
        }
        x += box_size.x + comment_comment;
        anchor += step;
        placed.push_back(box);
    }
}

}  // namespace

std::optional<LPortId> get_box_port(LGraphArena& store, LNodeId box) {
    const LPortId* connection = store.node(box).properties.find(ip::COMMENT_CONN_PORT);
    if (connection == nullptr) fail("comment box without COMMENT_CONN_PORT");
    const LPortId c = *connection;
    for (LPortId port : store.node(box).ports) {
        const graph::LPort& p = store.port(port);
        if (!p.outgoing_edges.empty()) {
            store.edge_set_target(p.outgoing_edges.front(), c);
            return port;
        }
        if (!p.incoming_edges.empty()) {
            store.edge_set_source(p.incoming_edges.front(), c);
            return port;
        }
    }
    return std::nullopt;
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    for (graph::LayerId layer : store.graph(graph_id).layers) {
        std::vector<LNodeId> boxes;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            const bool has_top = store.node(node).properties.has(ip::TOP_COMMENTS);
            const bool has_bottom = store.node(node).properties.has(ip::BOTTOM_COMMENTS);
            if (!has_top && !has_bottom) continue;
            const double cc = spacings::get_individual_or_default(store, node, copt::SPACING_COMMENT_COMMENT).value_or(0.0);
            if (has_top) {
                const ip::LNodeIds top = store.node(node).properties.get(ip::TOP_COMMENTS);
                place_row(store, node, top, true, cc, boxes);
            }
            if (has_bottom) {
                const ip::LNodeIds bottom = store.node(node).properties.get(ip::BOTTOM_COMMENTS);
                place_row(store, node, bottom, false, cc, boxes);
            }
        }
        std::vector<LNodeId>& list = store.layer(layer).nodes;
        list.insert(list.end(), boxes.begin(), boxes.end());
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::comment_postprocessor
