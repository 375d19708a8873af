// Moves every label dummy to the layer of its long edge's chain where its labels are to sit, by the
// centre label placement strategy, exchanging it with the long-edge dummy of that layer.
#include "alg_layered/processors/label_dummy_switcher.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/long_edge_joiner.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::label_dummy_switcher {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using options_gen::CenterEdgeLabelPlacementStrategy;
using Strategy = CenterEdgeLabelPlacementStrategy;

namespace {

// One label dummy with the long-edge dummies it may change places with. Both lists run from left
// to right, so the label dummy's own layer index is leftmost_layer_index plus the size of the left
// list. The record is a snapshot taken before anything moves: once exchange has run for this
// dummy, the two lists no longer tell what lies left or right of it.
struct LabelDummyInfo {
    std::vector<LNodeId> left_long_edge_dummies;
    std::vector<LNodeId> right_long_edge_dummies;
    LNodeId label_dummy;
    std::int32_t leftmost_layer_index = 0;
    std::int32_t rightmost_layer_index = 0;
    Strategy strategy = Strategy::MEDIAN_LAYER;
};

// The index is the id that process writes to each layer at its start, so nothing here may ask for
// it before that numbering. A node without a layer is a failure, not an index of its own.
std::int32_t layer_index(const LGraphArena& store, LNodeId node) {
    const std::optional<graph::LayerId> layer = store.node(node).layer;
    if (!layer) fail(debug_text(node) + " is in no layer");
    return store.layer(*layer).id;
}

// Goes through the ports in their order and takes the first edge of the first port that has one in
// that direction; empty when no port has one.
std::optional<LEdgeId> first_edge(const LGraphArena& store, LNodeId node, bool incoming) {
    for (LPortId port : store.node(node).ports) {
        const auto& edges = incoming ? store.port(port).incoming_edges : store.port(port).outgoing_edges;
        if (!edges.empty()) return edges.front();
    }
    return std::nullopt;
}

std::int32_t layer_index(const LGraphArena& store, LNodeId node);

// The next long-edge dummy of the chain on that side. A chain ends at a dummy where graph wrapping
// cut it (the piece turned round there leads back into the previous row): such a dummy cannot
// change places with a label dummy. It also ends where the next piece does not lead into the
// neighbouring layer (the turned-round edge of an inverted port, for one), so that a chain always
// covers one layer per node.
std::optional<LNodeId> next_link(const LGraphArena& store, LNodeId node, bool left) {
    // Going left follows an incoming edge to its source, going right an outgoing edge to its
    // target. Only the first such edge is followed.
    const std::optional<LEdgeId> edge = first_edge(store, node, left);
    if (!edge) return std::nullopt;
    const LNodeId n = left ? store.edge_source_node(*edge) : store.edge_target_node(*edge);
    // The order of the tests matters: layer_index fails for a node without a layer, so the layer
    // is tested before it is asked for. Going left from layer 4, only a long-edge dummy in layer 3
    // is accepted.
    if (store.node(n).node_type != NodeType::LONG_EDGE || long_edge_joiner::has_turned_piece(store, n) ||
        !store.node(n).layer || layer_index(store, n) != layer_index(store, node) + (left ? -1 : 1)) {
        return std::nullopt;
    }
    return n;
}

// Collects the chain on one side of the dummy, without the dummy itself. The steps lead outwards,
// so the left side is reversed at the end: from a label dummy in layer 4 with long-edge dummies in
// 3 and 2, the walk finds them as 3, 2 and returns 2, 3. Callers rely on this and read the
// leftmost layer from the front and the rightmost from the back.
std::vector<LNodeId> walk(const LGraphArena& store, LNodeId dummy, bool left) {
    std::vector<LNodeId> found;
    // A label dummy at a wrapping cut keeps its place: its chain is itself.
    if (long_edge_joiner::has_turned_piece(store, dummy)) return found;
    for (std::optional<LNodeId> n = next_link(store, dummy, left); n; n = next_link(store, *n, left)) {
        found.push_back(*n);
    }
    if (left) std::ranges::reverse(found);
    return found;
}

// A node placed in a layer may hold no graph of its own, so the layer's graph is the second
// choice. With neither there are no options to read, and the call fails.
LGraphId graph_of(const LGraphArena& store, LNodeId node) {
    if (store.node(node).graph) return *store.node(node).graph;
    if (store.node(node).layer) {
        if (const auto g = store.layer(*store.node(node).layer).graph) return *g;
    }
    fail("node neither in graph nor in layer");
}

// One reversed edge on either side is enough here, and a side without edges counts as not
// reversed.
bool is_part_of_reversed_edge(const LGraphArena& store, LNodeId dummy) {
    const auto reversed = [&](const std::vector<LEdgeId>& edges) {
        return !edges.empty() && store.edge(edges.front()).properties.get(ip::REVERSED);
    };
    return reversed(store.node_incoming_edges(dummy)) || reversed(store.node_outgoing_edges(dummy));
}

// What exchange must know of a node before it moves. The edge lists are copies, so they keep their
// contents while the edges are being attached elsewhere.
struct Ends {
    graph::LayerId layer;
    std::size_t position;
    LPortId input, output;
    std::vector<LEdgeId> incoming, outgoing;
};

// The node must already be in a layer, as its layer is read without a test. Only the first input
// port and the first output port are taken, so edges at further ports would not take part in the
// exchange.
Ends ends_of(const LGraphArena& store, LNodeId node) {
    const std::vector<LPortId> inputs = store.node_input_ports(node);
    const std::vector<LPortId> outputs = store.node_output_ports(node);
    if (inputs.empty() || outputs.empty()) fail(debug_text(node) + " has no input or output port for the exchange");
    const graph::LayerId layer = *store.node(node).layer;
    const auto& nodes = store.layer(layer).nodes;
    const auto at = std::ranges::find(nodes, node);
    return {layer, static_cast<std::size_t>(at - nodes.begin()), inputs.front(), outputs.front(),
            store.port(inputs.front()).incoming_edges, store.port(outputs.front()).outgoing_edges};
}

// Swaps layer, position and edges of two chain nodes. It also holds for direct neighbours: in A
// -e1-> L -e2-> D -e3-> B, e2 first gets L as its target and e3 gets L as its source; then e1 gets
// D as its target and e2 gets D as its source, which leaves A -e1-> D -e2-> L -e3-> B. This works
// because source and target of e2 are set separately, from lists noted beforehand.
void exchange(LGraphArena& store, LNodeId label_dummy, LNodeId other) {
    // Both positions are noted before either node moves.
    const Ends mine = ends_of(store, label_dummy);
    const Ends theirs = ends_of(store, other);
    store.node_set_layer_at(label_dummy, theirs.layer, theirs.position);
    for (LEdgeId e : theirs.incoming) store.edge_set_target(e, mine.input);
    for (LEdgeId e : theirs.outgoing) store.edge_set_source(e, mine.output);
    store.node_set_layer_at(other, mine.layer, mine.position);
    for (LEdgeId e : mine.incoming) store.edge_set_target(e, theirs.input);
    for (LEdgeId e : mine.outgoing) store.edge_set_source(e, theirs.output);
}

// Moves the dummy to the target layer if it is not there yet, then records its width for that
// layer. This runs also for a dummy that stays, so that its width and its labels' flag are set in
// either case.
void assign_layer(LGraphArena& store, const LabelDummyInfo& info, std::int32_t target, std::vector<double>& widths) {
    const auto left = static_cast<std::int32_t>(info.left_long_edge_dummies.size());
    if (target != info.leftmost_layer_index + left) {
        // The target becomes an index into left list, label dummy, right list. With leftmost layer
        // 2, two dummies on the left and one on the right, the label dummy is in layer 4; target 3
        // gives p = 1 and left[1], target 5 gives p = 3 and right[0]. p never equals left here,
        // since that target was excluded above, so p - left - 1 does not go below zero.
        const std::int32_t p = target - info.leftmost_layer_index;
        const std::size_t chain = info.left_long_edge_dummies.size() + 1 + info.right_long_edge_dummies.size();
        if (p < 0 || static_cast<std::size_t>(p) >= chain) fail(debug_text(info.label_dummy) + " has no chain node in the target layer");
        const LNodeId other = p < left ? info.left_long_edge_dummies[static_cast<std::size_t>(p)]
                                       : info.right_long_edge_dummies[static_cast<std::size_t>(p - left - 1)];
        exchange(store, info.label_dummy, other);
    }
    // Read again after the exchange, as the dummy may now be in another layer.
    const auto i = static_cast<std::size_t>(layer_index(store, info.label_dummy));
    if (i >= widths.size()) fail(debug_text(info.label_dummy) + " is in a layer of another graph");
    // The layer grows to hold this dummy, and dummies assigned later see the new width. The order
    // of assignment therefore influences the result of the strategies that compare widths.
    widths[i] = std::max(widths[i], store.node(info.label_dummy).size.x);
    if (const auto* labels = store.node(info.label_dummy).properties.find(ip::REPRESENTED_LABELS)) {
        for (LLabelId label : *labels) store.label(label).properties.set(INCLUDE_LABEL, true);
    }
}

// Follows the edges as they are now instead of the recorded left list, because an exchange changes
// which dummies precede the label dummy. It must therefore run after assign_layer.
void mark_long_edge_before(LGraphArena& store, LNodeId label_dummy) {
    for (std::optional<LNodeId> n = next_link(store, label_dummy, true); n; n = next_link(store, *n, true)) {
        store.node(*n).properties.set(ip::LONG_EDGE_BEFORE_LABEL_DUMMY, true);
    }
}

// Lays the chain's layers side by side and returns the first one whose right border reaches half
// the total width. With widths 40, 20, 60 and spacing 10 the borders are 40, 70 and 140; the
// middle is 70, so the second layer is chosen.
std::optional<std::int32_t> center_layer(const LGraphArena& store, const LabelDummyInfo& info,
                                         const std::vector<double>& widths) {
    const graph::PropertyMap& options = store.graph(graph_of(store, info.label_dummy)).properties;
    // Between two layers either an edge-node gap on both sides or one node-node gap is reckoned,
    // whichever is larger: 10 and 15 give max(20, 15) = 20.
    const double s = std::max(2.0 * options.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS),
                              options.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS));
    std::vector<LNodeId> chain = info.left_long_edge_dummies;
    chain.push_back(info.label_dummy);
    chain.insert(chain.end(), info.right_long_edge_dummies.begin(), info.right_long_edge_dummies.end());
    std::vector<double> borders;
    borders.reserve(chain.size());
    // Starts one spacing before zero, so that the first layer begins at 0 and no gap is counted
    // ahead of it.
    double x = -s;
    for (LNodeId n : chain) {
        const auto k = static_cast<std::size_t>(layer_index(store, n));
        if (k >= widths.size()) fail(debug_text(n) + " is in a layer of another graph");
        x = x + (widths[k] + s);
        borders.push_back(x);
    }
    const double middle = borders.back() * 0.5;
    for (std::size_t p = 0; p < borders.size(); ++p) {
        if (borders[p] >= middle) return info.leftmost_layer_index + static_cast<std::int32_t>(p);
    }
    return std::nullopt;
}

double width_of(const LGraphArena& store, const LabelDummyInfo& info) { return store.node(info.label_dummy).size.x; }

// Tries to widen the layers as little as it can, in two passes. Dummies with a single possible
// layer, or with a layer already wide enough, are assigned at once in the order given; the others
// wait and are then assigned from widest to narrowest, so that a narrower one may fit into a layer
// that a wider one has just stretched.
void compute_space_efficient_assignment(LGraphArena& store, const std::vector<LabelDummyInfo>& infos,
                                        std::vector<double>& widths) {
    std::vector<const LabelDummyInfo*> remaining;
    for (const LabelDummyInfo& info : infos) {
        const std::int32_t l = info.leftmost_layer_index, r = info.rightmost_layer_index;
        if (l == r) {
            assign_layer(store, info, l, widths);
            continue;
        }
        const double w = width_of(store, info);
        bool placed = false;
        // The leftmost layer that is wide enough wins; an exact fit counts.
        for (std::int32_t k = l; k <= r; ++k) {
            if (widths.at(static_cast<std::size_t>(k)) >= w) {
                assign_layer(store, info, k, widths);
                placed = true;
                break;
            }
        }
        if (!placed) remaining.push_back(&info);
    }
    // The operands are swapped to sort by falling width. The sort is stable, so dummies of equal
    // width keep the order in which they were collected.
    core::javacompat::stable_sort(remaining, [&](const LabelDummyInfo* a, const LabelDummyInfo* b) {
        return core::adapters::total_order_cmp(width_of(store, *b), width_of(store, *a)) < 0;
    });
    // The last later record covering a layer is the one of largest index among all covering it,
    // when that index lies after the current record.
    constexpr std::ptrdiff_t NONE = -1;
    // Holds for each layer the largest index in remaining whose span covers it, as later records
    // overwrite earlier ones. If record 0 spans layers 1 to 3 and record 1 spans 2 to 4, layer 1
    // holds 0 and layers 2 to 4 hold 1.
    std::vector<std::ptrdiff_t> last_cover(widths.size(), NONE);
    for (std::size_t j = 0; j < remaining.size(); ++j) {
        for (std::int32_t k = remaining[j]->leftmost_layer_index; k <= remaining[j]->rightmost_layer_index; ++k) {
            last_cover.at(static_cast<std::size_t>(k)) = static_cast<std::ptrdiff_t>(j);
        }
    }
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        const LabelDummyInfo& info = *remaining[i];
        const std::int32_t l = info.leftmost_layer_index, r = info.rightmost_layer_index;
        if (l > r) {
            assign_layer(store, info, l, widths);
            continue;
        }
        const double w = width_of(store, info);
        double best = 0.0;
        std::int32_t chosen = l;
        for (std::int32_t k = l; k <= r; ++k) {
            const auto at = static_cast<std::size_t>(k);
            // Tested again although the first pass found no fit, because assignments made since
            // then may have widened a layer.
            if (widths[at] >= w) {
                chosen = k;
                break;
            }
            double candidate = widths[at];
            // A dummy still waiting may widen this layer anyway, so the layer is rated by the
            // width it could reach. As the records are sorted by falling width, the last one
            // covering the layer is the narrowest of those still waiting there.
            if (last_cover[at] > static_cast<std::ptrdiff_t>(i)) {
                candidate = std::max(widths[at], width_of(store, *remaining[static_cast<std::size_t>(last_cover[at])]));
            }
            // Without a fit the layer with the largest rating is taken, the leftmost on a tie. For
            // w = 60, layers of 30, 50 and 40, and a waiting dummy of 55 over the first one only,
            // the ratings are 55, 50 and 40: the first layer grows to 60, and the waiting dummy
            // then fits there too.
            if (candidate > best) chosen = k;
            best = std::max(best, candidate);
        }
        assign_layer(store, info, chosen, widths);
    }
}

// All records of one call share a strategy, so looking at the first is enough to pick the path.
// The space-efficient strategy needs the whole list at once, as it weighs the dummies against each
// other; the others decide dummy by dummy.
void process_strategy(LGraphArena& store, const std::vector<LabelDummyInfo>& infos, std::vector<double>& widths) {
    if (infos.empty()) return;
    if (infos.front().strategy == Strategy::SPACE_EFFICIENT_LAYER) {
        compute_space_efficient_assignment(store, infos, widths);
        return;
    }
    for (const LabelDummyInfo& info : infos) {
        const std::int32_t l = info.leftmost_layer_index, r = info.rightmost_layer_index;
        std::optional<std::int32_t> target;
        switch (info.strategy) {
            // The division rounds down, so an even number of layers gives the left one of the two
            // in the middle: l = 2 and r = 5 give 3.
            case Strategy::MEDIAN_LAYER: target = l + (r - l) / 2; break;
            case Strategy::TAIL_LAYER:
            case Strategy::HEAD_LAYER: {
                const bool reversed = is_part_of_reversed_edge(store, info.label_dummy);
                // A reversed edge runs against the chain, so its tail lies at the right end.
                // TAIL_LAYER on a normal edge and HEAD_LAYER on a reversed one both lead to l, the
                // other two cases to r.
                const bool at_tail = (info.strategy == Strategy::TAIL_LAYER) != reversed;
                target = at_tail ? l : r;
                store.node(info.label_dummy).properties.set(copt::ALIGNMENT,
                                                            at_tail ? copt::Alignment::LEFT : copt::Alignment::RIGHT);
                break;
            }
            case Strategy::WIDEST_LAYER: {
                target = l;
                // Only a strictly wider layer replaces the current choice, so the leftmost of
                // equally wide layers is kept.
                for (std::int32_t k = l + 1; k <= r; ++k) {
                    if (widths.at(static_cast<std::size_t>(k)) > widths.at(static_cast<std::size_t>(*target))) target = k;
                }
                break;
            }
            case Strategy::CENTER_LAYER: target = center_layer(store, info, widths); break;
            case Strategy::SPACE_EFFICIENT_LAYER: break;
        }
        // Without a middle (negative or undefined widths) the dummy stays in its layer.
        assign_layer(store, info,
                     target.value_or(l + static_cast<std::int32_t>(info.left_long_edge_dummies.size())), widths);
        mark_long_edge_before(store, info.label_dummy);
    }
}

}  // namespace

StepResult process(LGraphArena& store, LGraphId graph) {
    const graph::PropertyMap& options = store.graph(graph).properties;
    const Strategy graph_strategy = options.get(options_gen::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY);
    const std::vector<graph::LayerId>& layers = store.graph(graph).layers;
    // Comes before the walks below, since next_link compares these ids to tell whether two nodes
    // lie in neighbouring layers.
    for (std::size_t i = 0; i < layers.size(); ++i) store.layer(layers[i]).id = static_cast<std::int32_t>(i);

    constexpr std::size_t STRATEGIES = 6;
    // One list for each strategy, indexed by the value of the enumerator. A further strategy needs
    // a larger array.
    std::array<std::vector<LabelDummyInfo>, STRATEGIES> lists;
    // Only collects. No dummy is moved until the loops are done, because an exchange changes the
    // very node lists they run over.
    for (graph::LayerId layer : layers) {
        for (LNodeId node : store.layer(layer).nodes) {
            if (store.node(node).node_type != NodeType::LABEL) continue;
            LabelDummyInfo info;
            info.label_dummy = node;
            info.left_long_edge_dummies = walk(store, node, true);
            info.right_long_edge_dummies = walk(store, node, false);
            info.leftmost_layer_index = layer_index(
                store, info.left_long_edge_dummies.empty() ? node : info.left_long_edge_dummies.front());
            info.rightmost_layer_index = layer_index(
                store, info.right_long_edge_dummies.empty() ? node : info.right_long_edge_dummies.back());
            // The chain must have exactly one node for each layer it spans, as assign_layer turns
            // a layer index straight into a list index. Two dummies on the left and one on the
            // right must span four layers, such as 2 to 5.
            if (static_cast<std::size_t>(info.rightmost_layer_index - info.leftmost_layer_index) + 1 !=
                info.left_long_edge_dummies.size() + 1 + info.right_long_edge_dummies.size()) {
                fail(debug_text(node) + " has a chain that does not match its span of layers");
            }
            info.strategy = graph_strategy;
            if (const auto* labels = store.node(node).properties.find(ip::REPRESENTED_LABELS)) {
                for (LLabelId label : *labels) {
                    const graph::PropertyMap& own = store.label(label).properties;
                    if (!own.has(options_gen::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY)) continue;
                    info.strategy = own.get(options_gen::EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY);
                    break;
                }
            }
            lists[static_cast<std::size_t>(info.strategy)].push_back(std::move(info));
        }
    }

    std::vector<double> widths(layers.size(), 0.0);
    // These three strategies choose by width; the others never read the widths, so measuring the
    // nodes is skipped for them.
    const bool needs_widths = !lists[static_cast<std::size_t>(Strategy::SPACE_EFFICIENT_LAYER)].empty() ||
                              !lists[static_cast<std::size_t>(Strategy::WIDEST_LAYER)].empty() ||
                              !lists[static_cast<std::size_t>(Strategy::CENTER_LAYER)].empty();
    const copt::Direction direction = options.get(options_gen::DIRECTION);
    if (needs_widths && direction != copt::Direction::DOWN && direction != copt::Direction::UP) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            for (LNodeId node : store.layer(layers[i]).nodes) {
                // Only normal nodes count at first. Label dummies add their width when
                // assign_layer places them.
                if (store.node(node).node_type == NodeType::NORMAL) widths[i] = std::max(widths[i], store.node(node).size.x);
            }
        }
    }
    // The lists are worked off in the order of the enumerator values and share the widths, so
    // dummies placed for one strategy count for the next.
    for (const auto& list : lists) process_strategy(store, list, widths);
    return {};
}

}  // namespace morvik::alg_layered::processors::label_dummy_switcher
