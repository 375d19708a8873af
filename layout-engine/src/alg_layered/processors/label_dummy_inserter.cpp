// Makes room for centre edge labels between the layers: every edge with centre labels gets a label
// dummy spliced in before layering, which represents the labels and is laid out like any node.
#include <algorithm>
#include <cmath>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/label_dummy_inserter.hpp"
#include "alg_layered/processors/long_edge_splitter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::label_dummy_inserter {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using copt::Direction;
using copt::EdgeLabelPlacement;

namespace {

bool is_center(const LGraphArena& store, LLabelId label) {
    return store.label(label).properties.get(copt::EDGE_LABELS_PLACEMENT) == EdgeLabelPlacement::CENTER;
}

}  // namespace

// A label dummy without recorded labels, or with an empty list, counts as inline. Otherwise a
// single label that is not inline makes the answer false.
bool is_inline_edge_label(const LGraphArena& store, LNodeId node) {
    if (store.node(node).node_type != NodeType::LABEL) return false;
    const auto* labels = store.node(node).properties.find(ip::REPRESENTED_LABELS);
    if (!labels) return true;
    return std::ranges::all_of(*labels, [&](LLabelId label) {
        return store.label(label).properties.get(copt::EDGE_LABELS_INLINE);
    });
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    // The needed values are copied out here, before the first create_node, so this reference into
    // the store is not used once nodes are being added.
    const graph::PropertyMap& options = store.graph(graph_id).properties;
    const double edge_label_spacing = options.get(copt::SPACING_EDGE_LABEL);
    const double label_label_spacing = options.get(copt::SPACING_LABEL_LABEL);
    const Direction direction = options.get(options_gen::DIRECTION);
    const bool vertical = direction == Direction::DOWN || direction == Direction::UP;
    // The loop below adds a label gap after every label, including the last. For horizontal
    // layouts the surplus is taken off here, for vertical ones from the width at the end. Two
    // labels of height 10 with label gap 3 and edge gap 2 add up to 26, and the edge spacing of -1
    // makes it 25, which is 10 + 3 + 10 + 2.
    const double edge_spacing = vertical ? edge_label_spacing : edge_label_spacing - label_label_spacing;

    const std::vector<LNodeId> nodes = store.graph(graph_id).layerless_nodes;
    std::vector<LNodeId> dummies;
    std::vector<LEdgeId> edges;
    for (LNodeId node : nodes) {
        edges.clear();
        // The edges of all ports are gathered before any is split, so changes to the ports' edge
        // lists do not affect the walk.
        for (LPortId port : store.node(node).ports) {
            const std::vector<LEdgeId>& outgoing = store.port(port).outgoing_edges;
            edges.insert(edges.end(), outgoing.begin(), outgoing.end());
        }
        for (LEdgeId edge : edges) {
            // The original ends are read before the split reroutes the edge, and are stored on the
            // dummy as the ends of the long edge.
            const std::optional<LPortId> source = store.edge(edge).source;
            const std::optional<LPortId> target = store.edge(edge).target;
            if (!source) fail(debug_text(edge) + " has no source port");
            if (!target) fail(debug_text(edge) + " has no target port");
            if (!store.port(*source).node) fail(debug_text(*source) + " belongs to no node");
            if (!store.port(*target).node) fail(debug_text(*target) + " belongs to no node");
            // Self-loops get no dummy and keep their centre labels.
            if (*store.port(*source).node == *store.port(*target).node) continue;
            if (std::ranges::none_of(store.edge(edge).labels, [&](LLabelId l) { return is_center(store, l); })) continue;

            double thickness = store.edge(edge).properties.get(copt::EDGE_THICKNESS);
            if (thickness < 0.0) {
                // A negative thickness is also corrected on the edge itself, so that the split and
                // any later reader see the same value as the sizing here.
                store.edge(edge).properties.set(copt::EDGE_THICKNESS, 0.0);
                thickness = 0.0;
            }
            const LNodeId dummy = store.create_node(graph_id);
            {
                // The block limits this reference to the setup, before split_edge changes the
                // store.
                graph::LNode& d = store.node(dummy);
                d.node_type = NodeType::LABEL;
                d.properties.set(ip::ORIGIN, ip::Origin::ledge(edge));
                d.properties.set(copt::PORT_CONSTRAINTS, copt::PortConstraints::FIXED_POS);
                d.properties.set(ip::LONG_EDGE_SOURCE, *source);
                d.properties.set(ip::LONG_EDGE_TARGET, *target);
            }
            // The dummy's ports and initial size are used only after this call, since it is the
            // split that connects the dummy to the edge.
            long_edge_splitter::split_edge(store, edge, dummy);
            // Both ports sit at half the thickness, rounded down: 3 gives 1 and 4 gives 2. The
            // FIXED_POS constraint set above marks these positions as given.
            const double port_y = std::floor(thickness * 0.5);
            for (LPortId port : store.node(dummy).ports) store.port(port).position.y = port_y;
            dummies.push_back(dummy);

            double width = store.node(dummy).size.x;
            double height = store.node(dummy).size.y;
            ip::LLabelIds represented;
            std::vector<LLabelId> kept;
            const std::vector<LLabelId> labels = store.edge(edge).labels;
            // Centre labels go to the dummy, while head and tail labels stay on the edge in their
            // old order.
            for (LLabelId label : labels) {
                if (!is_center(store, label)) {
                    kept.push_back(label);
                    continue;
                }
                represented.push_back(label);
                const graph::KVector size = store.label(label).size;
                // In vertical layouts the labels lie side by side, so widths add up and the
                // tallest sets the height: widths 30 and 20 with a gap of 5 reach 60, and 55 once
                // the last gap is removed. In horizontal layouts they are stacked, with the roles
                // swapped.
                if (vertical) {
                    width = width + size.x + label_label_spacing;
                    height = std::max(height, size.y);
                } else {
                    width = std::max(width, size.x);
                    height = height + size.y + label_label_spacing;
                }
            }
            // Each label ends up in exactly one place, either still on the edge or in the dummy's
            // represented list.
            store.edge(edge).labels = std::move(kept);
            // The thickness counts twice in a horizontal dummy's height: once from the split and
            // once here, as the sizing has always done.
            store.node(dummy).size = {vertical ? width - label_label_spacing : width,
                                      thickness + edge_spacing + height};
            // The list is never empty here, as edges without a centre label were skipped before
            // the dummy was created.
            store.node(dummy).properties.set(ip::REPRESENTED_LABELS, std::move(represented));
        }
    }
    // Joining only after the walk keeps the new segments, which leave a dummy, from being split again.
    std::vector<LNodeId>& layerless = store.graph(graph_id).layerless_nodes;
    layerless.insert(layerless.end(), dummies.begin(), dummies.end());
    return {};
}

}  // namespace morvik::alg_layered::processors::label_dummy_inserter
