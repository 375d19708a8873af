// Turns each label dummy back into labels after routing: the labels go inside the dummy's box on the
// chosen side of the edge, return to their edge, and the edge is joined at the dummy.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/label_dummy_inserter.hpp"
#include "alg_layered/processors/label_dummy_remover.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "core/adapters/label_side.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::label_dummy_remover {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using core::adapters::LabelSide;
using copt::Direction;

namespace {

struct Spacings {
    double edge_label;
    double label_label;
    Direction direction;
};

void place_labels(LGraphArena& store, LNodeId node, const ip::LLabelIds& labels, double thickness, const Spacings& s) {
    const graph::LNode& dummy = store.node(node);
    const LabelSide side = dummy.properties.get(ip::LABEL_SIDE);
    const double x0 = dummy.position.x;
    double y0 = dummy.position.y;
    const double w = dummy.size.x;
    const double h = dummy.size.y;
    // Below the edge, which runs along the top of the dummy.
    if (side == LabelSide::BELOW) y0 += s.edge_label + thickness;
    const double d = label_dummy_inserter::is_inline_edge_label(store, node) ? 0.0 : -thickness - s.edge_label;

    if (s.direction != Direction::DOWN && s.direction != Direction::UP) {
        double y = y0;
        for (LLabelId label : labels) {
            graph::LLabel& l = store.label(label);
            l.position = {x0 + (w - l.size.x) * 0.5, y};
            y += l.size.y + s.label_label;
        }
        return;
    }
    const bool all_inline = std::ranges::all_of(
        labels, [&](LLabelId label) { return store.label(label).properties.get(copt::EDGE_LABELS_INLINE); });
    std::vector<LLabelId> order = labels;
    // Under UP the drawing order is reversed; the edge keeps the labels in their own order.
    if (s.direction == Direction::UP) std::ranges::reverse(order);
    double x = x0;
    for (LLabelId label : order) {
        graph::LLabel& l = store.label(label);
        double y;
        if (all_inline) {
            y = y0 + ((h + d) - l.size.y) * 0.5;
        } else if (side == LabelSide::BELOW) {
            y = y0;
        } else {
            y = y0 + h + d - l.size.y;
        }
        l.position = {x, y};
        x += l.size.x + s.label_label;
    }
}

// Takes the dummies whose layer was cleared out of the layer's list in one pass, keeping the other
// nodes' order. Attached comment boxes, put back into the list after routing without a layer of
// their own, stay.
void drop_removed_dummies(LGraphArena& store, graph::LayerId layer) {
    std::erase_if(store.layer(layer).nodes, [&](LNodeId n) {
        const graph::LNode& node = store.node(n);
        return !node.layer && !node.properties.has(ip::COMMENT_CONN_PORT);
    });
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    const graph::PropertyMap& options = store.graph(graph_id).properties;
    const Spacings spacings{options.get(copt::SPACING_EDGE_LABEL), options.get(copt::SPACING_LABEL_LABEL),
                            options.get(options_gen::DIRECTION)};
    const bool polyline = options.get(options_gen::EDGE_ROUTING) == copt::EdgeRouting::POLYLINE;

    const std::vector<graph::LayerId> layers = store.graph(graph_id).layers;
    for (graph::LayerId layer : layers) {
        bool any = false;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            if (store.node(node).node_type != graph::NodeType::LABEL) continue;
            const std::optional<ip::Origin> origin = store.node(node).properties.try_get(ip::ORIGIN);
            const std::optional<LEdgeId> edge = origin ? origin->as_ledge() : std::nullopt;
            if (!edge) {
                // Dummies met earlier stay placed and joined.
                if (any) drop_removed_dummies(store, layer);
                return std::unexpected("label dummy without LEdge origin: " +
                                       (origin ? ip::debug_text(*origin) : std::string("none")));
            }
            const double thickness = store.edge(*edge).properties.get(copt::EDGE_THICKNESS);
            ip::LLabelIds labels;
            if (const auto* represented = store.node(node).properties.find(ip::REPRESENTED_LABELS)) labels = *represented;
            place_labels(store, node, labels, thickness, spacings);
            std::vector<LLabelId>& edge_labels = store.edge(*edge).labels;
            edge_labels.insert(edge_labels.end(), labels.begin(), labels.end());
            // A label dummy at a wrapping cut: the piece turned round there leads back into the row before.
            long_edge_joiner::turn_back_pieces(store, node);
            long_edge_joiner::join_at(store, node, polyline);
            store.node(node).layer = std::nullopt;
            any = true;
        }
        if (any) drop_removed_dummies(store, layer);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::label_dummy_remover
