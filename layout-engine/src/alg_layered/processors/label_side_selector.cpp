// Decides on which side of its edge each edge label goes: the same side everywhere, by the edge's
// direction, or by the neighbourhood (a lone label dummy at a layer's border puts its labels
// outwards, two neighbouring ones put them away from each other).
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/end_label_preprocessor.hpp"
#include "alg_layered/processors/label_dummy_inserter.hpp"
#include "alg_layered/processors/label_side_selector.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::label_side_selector {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using copt::PortSide;
using core::adapters::LabelSide;
using options_gen::EdgeLabelSideSelection;

namespace {

// Any side other than BELOW gives BELOW, not only ABOVE.
LabelSide opposite_of(LabelSide side) { return side == LabelSide::BELOW ? LabelSide::ABOVE : LabelSide::BELOW; }

void set_labels_side(LGraphArena& store, const std::vector<LLabelId>& labels, LabelSide side) {
    for (LLabelId label : labels) store.label(label).properties.set(ip::LABEL_SIDE, side);
}

// The edge lists are walked in place, so the visitor must not attach or detach edges at this
// node's ports.
template <class Visit>
void for_each_outgoing_edge(const LGraphArena& store, LNodeId node, Visit&& visit) {
    for (LPortId port : store.node(node).ports) {
        for (LEdgeId edge : store.port(port).outgoing_edges) visit(edge);
    }
}

std::optional<LEdgeId> first_edge(const LGraphArena& store, LNodeId node, bool incoming) {
    for (LPortId port : store.node(node).ports) {
        const auto& edges = incoming ? store.port(port).incoming_edges : store.port(port).outgoing_edges;
        if (!edges.empty()) return edges.front();
    }
    return std::nullopt;
}

// Both neighbouring pieces must be reversed for the dummy to count as reversed; one alone does not
// suffice. A label dummy lacking either piece is a failure.
bool both_ends_reversed(const LGraphArena& store, LNodeId node) {
    const std::optional<LEdgeId> in = first_edge(store, node, true);
    const std::optional<LEdgeId> out = first_edge(store, node, false);
    if (!in || !out) fail(debug_text(node) + " is a label dummy without incoming or outgoing edge");
    return store.edge(*in).properties.get(ip::REVERSED) && store.edge(*out).properties.get(ip::REVERSED);
}

// A label dummy where graph wrapping cut its edge: the piece turned round there says nothing about
// the edge's direction, the piece on the other side does.
bool chain_piece_reversed(const LGraphArena& store, LNodeId node) {
    for (LPortId p : store.node(node).ports) {
        const graph::LPort& port = store.port(p);
        // Only edges that leave at an EAST port or arrive at a WEST port are looked at. A piece
        // attached the other way round, such as one arriving at an EAST port, is passed over,
        // which leaves the piece that does tell the direction. If none is found, the answer is not
        // reversed.
        const auto& edges = port.side == PortSide::EAST ? port.outgoing_edges : port.incoming_edges;
        if (port.side != PortSide::EAST && port.side != PortSide::WEST) continue;
        if (!edges.empty()) return store.edge(edges.front()).properties.get(ip::REVERSED);
    }
    return false;
}

template <class Visit>
void for_each_node(const LGraphArena& store, LGraphId graph, Visit&& visit) {
    // Works on copies of the layer and node lists, so a visitor may change the store without
    // disturbing the loops.
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (graph::LayerId layer : layers) {
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) visit(node);
    }
}

// Labels taken over by a dummy get their side through the dummy, where place_labels in the label
// dummy remover reads it; labels that sit on an edge are marked directly.
void same_side(LGraphArena& store, LGraphId graph, LabelSide side) {
    for_each_node(store, graph, [&](LNodeId node) {
        apply_label_side_to_node(store, node, side);
        for_each_outgoing_edge(store, node, [&](LEdgeId edge) { set_labels_side(store, store.edge(edge).labels, side); });
    });
}

// The given side is for edges in their own direction, and reversed ones get the opposite: with
// ABOVE, a reversed edge has its labels BELOW.
void based_on_direction(LGraphArena& store, LGraphId graph, LabelSide side) {
    const LabelSide opposite = opposite_of(side);
    for_each_node(store, graph, [&](LNodeId node) {
        if (store.node(node).node_type == NodeType::LABEL) {
            // At a wrapping cut the turned piece would spoil the test of both ends, so there the
            // other piece decides alone.
            const bool reversed = long_edge_joiner::has_turned_piece(store, node)
                                      ? chain_piece_reversed(store, node)
                                      : both_ends_reversed(store, node);
            apply_label_side_to_node(store, node, reversed ? opposite : side);
        }
        for_each_outgoing_edge(store, node, [&](LEdgeId edge) {
            set_labels_side(store, store.edge(edge).labels,
                            store.edge(edge).properties.get(ip::REVERSED) ? opposite : side);
        });
    });
}

// Exactly two groups on one port side are put away from each other; any other number takes the
// given side. An empty group counts too, so two labelled ports and one with unlabelled edges make
// three groups. For SOUTH and WEST the pair is the other way round than for NORTH and EAST.
void smart_for_regular_node_port_end_labels(LGraphArena& store, const std::vector<std::vector<LLabelId>>& groups,
                                            PortSide port_side, LabelSide side) {
    if (groups.size() != 2) {
        for (const auto& group : groups) set_labels_side(store, group, side);
        return;
    }
    const bool north_or_east = port_side == PortSide::NORTH || port_side == PortSide::EAST;
    set_labels_side(store, groups[0], north_or_east ? LabelSide::ABOVE : LabelSide::BELOW);
    set_labels_side(store, groups[1], north_or_east ? LabelSide::BELOW : LabelSide::ABOVE);
}

// The sides given here to end labels are recorded only: the end label cells were placed before this
// step, when every label still said UNKNOWN, and no later step reads them.
void resolve_end_labels(LGraphArena& store, LNodeId node, LabelSide side) {
    std::vector<std::vector<LLabelId>> groups;
    std::optional<PortSide> previous;
    for (LPortId port : store.node(node).ports) {
        const PortSide port_side = store.port(port).side;
        // A change of side closes the groups gathered so far. This relies on ports of one side
        // standing together in the node's list; otherwise one side would be split into several
        // sets of groups.
        if (previous && *previous != port_side && !groups.empty()) {
            smart_for_regular_node_port_end_labels(store, groups, *previous, side);
            groups.clear();
        }
        previous = port_side;
        // A port with edges but no end label still makes a group, an empty one.
        if (auto labels = end_label_preprocessor::gather_labels(store, port)) groups.push_back(std::move(*labels));
    }
    if (!groups.empty()) smart_for_regular_node_port_end_labels(store, groups, *previous, side);
}

// The node of a long-edge end port, or none.
std::optional<LNodeId> end_node(const LGraphArena& store, LNodeId node, const graph::Property<LPortId>& key) {
    const std::optional<LPortId> port = store.node(node).properties.try_get(key);
    if (!port) return std::nullopt;
    return store.port(*port).node;
}

// Handles an unbroken run of long-edge and label dummies within a layer. Long-edge dummies count
// for the run's length and position, but apply_label_side_to_node leaves them as they are. The
// cases are tried in order, so a lone label dummy at a border takes precedence over the rule for
// pairs.
void smart_for_consecutive_dummy_node_run(LGraphArena& store, std::vector<LNodeId>& run, std::size_t label_dummies,
                                          bool at_top, bool at_bottom, LabelSide side) {
    const auto is_label = [&](LNodeId n) { return store.node(n).node_type == NodeType::LABEL; };
    // A run that touches both borders must have two nodes or more. A label dummy alone in its
    // layer is at the top and at the bottom alike, so neither border decides and it falls through
    // to the given side.
    if (at_top && (!at_bottom || run.size() >= 2) && label_dummies == 1 && is_label(run.front())) {
        apply_label_side_to_node(store, run.front(), LabelSide::ABOVE);
    } else if (at_bottom && (!at_top || run.size() >= 2) && label_dummies == 1 && is_label(run.back())) {
        apply_label_side_to_node(store, run.back(), LabelSide::BELOW);
    } else if (run.size() == 2) {
        apply_label_side_to_node(store, run[0], LabelSide::ABOVE);
        apply_label_side_to_node(store, run[1], LabelSide::BELOW);
    } else {
        // Splits the run into stretches of neighbours that join the same two nodes. A stretch of
        // two is put apart, any other length takes the given side: for A-B, A-B, A-C the first two
        // get ABOVE and BELOW and the third the given side. Dummies without recorded ends compare
        // as equal.
        std::size_t start = 0;
        while (start < run.size()) {
            const auto key = [&](LNodeId n) {
                return std::pair{end_node(store, n, ip::LONG_EDGE_SOURCE), end_node(store, n, ip::LONG_EDGE_TARGET)};
            };
            const auto group_key = key(run[start]);
            std::size_t end = start + 1;
            while (end < run.size() && key(run[end]) == group_key) ++end;
            if (end - start == 2) {
                apply_label_side_to_node(store, run[start], LabelSide::ABOVE);
                apply_label_side_to_node(store, run[start + 1], LabelSide::BELOW);
            } else {
                for (std::size_t i = start; i < end; ++i) apply_label_side_to_node(store, run[i], side);
            }
            start = end;
        }
    }
    // Empties the caller's run for reuse; the count of label dummies is not touched here and must
    // be reset by the caller.
    run.clear();
}

// In a layer of label dummy, normal node, long-edge dummy, label dummy, the first run touches the
// top and its label goes ABOVE; the second touches the bottom with its label dummy last, so that
// label goes BELOW.
void smart(LGraphArena& store, LGraphId graph, LabelSide side) {
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    std::vector<LNodeId> run;
    for (graph::LayerId layer : layers) {
        run.clear();
        std::size_t label_dummies = 0;
        bool at_top = true;
        const std::vector<LNodeId> nodes = store.layer(layer).nodes;
        for (LNodeId node : nodes) {
            const NodeType type = store.node(node).node_type;
            if (type == NodeType::LONG_EDGE || type == NodeType::LABEL) {
                run.push_back(node);
                if (type == NodeType::LABEL) ++label_dummies;
                continue;
            }
            if (type == NodeType::NORMAL) resolve_end_labels(store, node, side);
            // Another node follows, so this run cannot be at the bottom. at_top is cleared only
            // after the call, since a run that ends at the first other node did start at the top.
            if (!run.empty()) smart_for_consecutive_dummy_node_run(store, run, label_dummies, at_top, false, side);
            at_top = false;
            label_dummies = 0;
        }
        // The run left over reaches the end of the layer. at_top is still true here if the layer
        // holds nothing but dummies.
        if (!run.empty()) smart_for_consecutive_dummy_node_run(store, run, label_dummies, at_top, true, side);
    }
}

}  // namespace

// Records the side on the dummy and moves its ports to the height at which the edge passes. For an
// inline dummy it also shrinks the node, so it must be called once per dummy: a second call would
// take the spacing and thickness off again.
void apply_label_side_to_node(LGraphArena& store, LNodeId node, LabelSide side) {
    if (store.node(node).node_type != NodeType::LABEL) return;
    // Inline labels override whatever side the caller chose.
    if (label_dummy_inserter::is_inline_edge_label(store, node)) side = LabelSide::INLINE;
    store.node(node).properties.set(ip::LABEL_SIDE, side);
    // With the labels below, the edge runs along the top of the dummy, so the ports stay where
    // they are.
    if (side == LabelSide::BELOW) return;
    const std::optional<ip::Origin> origin = store.node(node).properties.try_get(ip::ORIGIN);
    const std::optional<LEdgeId> edge = origin ? origin->as_ledge() : std::nullopt;
    if (!edge) fail("label dummy without LEdge origin");
    const double thickness = store.edge(*edge).properties.get(copt::EDGE_THICKNESS);
    const double height = store.node(node).size.y;
    double y = 0.0;
    if (side == LabelSide::ABOVE) {
        // The edge runs along the bottom, raised by half its thickness rounded up: height 30 and
        // thickness 3 give 30 - 2 = 28.
        y = height - std::ceil(thickness * 0.5);
    } else if (side == LabelSide::INLINE) {
        std::optional<LGraphId> graph = store.node(node).graph;
        if (!graph && store.node(node).layer) graph = store.layer(*store.node(node).layer).graph;
        if (!graph) fail("node neither in graph nor in layer");
        const double spacing = store.graph(*graph).properties.get(copt::SPACING_EDGE_LABEL);
        // Inline labels need no room beside the edge, so spacing and thickness come off the
        // height: 30 - 2 - 1 = 27, with the ports at 13.5. place_labels in the label dummy remover
        // counts on this and takes nothing off an inline dummy's height.
        const double inline_height = height - spacing - thickness;
        store.node(node).size.y = inline_height;
        y = std::ceil(inline_height) * 0.5;
    }
    for (LPortId port : store.node(node).ports) store.port(port).position.y = y;
}

StepResult process(LGraphArena& store, LGraphId graph) {
    // For the SMART strategies the side passed on is only the fallback where the neighbourhood
    // does not decide.
    switch (store.graph(graph).properties.get(options_gen::EDGE_LABELS_SIDE_SELECTION)) {
        case EdgeLabelSideSelection::ALWAYS_UP: same_side(store, graph, LabelSide::ABOVE); break;
        case EdgeLabelSideSelection::ALWAYS_DOWN: same_side(store, graph, LabelSide::BELOW); break;
        case EdgeLabelSideSelection::DIRECTION_UP: based_on_direction(store, graph, LabelSide::ABOVE); break;
        case EdgeLabelSideSelection::DIRECTION_DOWN: based_on_direction(store, graph, LabelSide::BELOW); break;
        case EdgeLabelSideSelection::SMART_UP: smart(store, graph, LabelSide::ABOVE); break;
        case EdgeLabelSideSelection::SMART_DOWN: smart(store, graph, LabelSide::BELOW); break;
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::label_side_selector
