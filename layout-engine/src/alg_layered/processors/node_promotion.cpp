// Node promotion after layering: moves nodes to earlier layers (towards the sources) wherever that
// lowers the number of layers edges pass through, under a choice of limits on layer width and on
// the number of passes. The model-order strategies run their own sweeps (node_promotion_model_order).
//
// Layer numbers count from the end: the last layer is 0, and `layer_count` stands for a new layer in
// front of all others. A promotion is tried on the working state and kept when it removes dummies
// (and passes the width test); a refused one is undone from the journal of what it changed, so a
// try costs what it touches, not the size of the graph.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/node_promotion.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::node_promotion {

using core::javacompat::wrap_add;
using core::javacompat::wrap_mul;
using core::javacompat::wrap_sub;
using options_gen::NodePromotionStrategy;

namespace {

// The larger of two doubles, a NaN operand ignored.
double max_ignoring_nan(double a, double b) {
    // With two NaN operands the result is NaN, because b is returned unchecked.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? b : a;
}

// The layering held as plain numbers, so that promotions can be tried without touching the arena.
// Call `initialise` once on a fresh object, then `run_passes` as often as needed, then `apply`,
// which writes the result back. Per-node vectors are indexed by the node's number, per-layer
// vectors by the layer number counted from the end.
struct NodePromotion {
    const LGraphArena& store;
    // Numbers of the nodes with at least one incoming edge, front layer first.
    std::vector<std::uint32_t> candidates;
    std::vector<LNodeId> all_nodes;
    std::vector<std::int32_t> node_layer;
    // Per node: outgoing minus incoming count, incoming count, outgoing count.
    std::vector<std::int32_t> degrees;
    // Node height plus the node spacing, the node's share of a layer's pixel width.
    std::vector<double> extents;
    // Nodes in the layer plus the edges passing through it; `layer_width_pixel` is the same sum
    // weighted with extents and dummy spacing.
    std::vector<std::int32_t> layer_width;
    std::vector<double> layer_width_pixel;
    // The widest layer of the layering as it came in. It is set by `initialise` and stays fixed
    // afterwards, since it is the limit that the width tests compare against.
    std::int32_t max_width = 0;
    double max_width_pixel = 0.0;
    std::int32_t layer_count = 0;
    std::int32_t dummy_count = 0;
    double node_spacing = 0.0;
    double dummy_spacing = 0.0;
    // Selects the width test only; the stop rule follows the strategy passed to `run_passes`, and
    // the two can differ.
    NodePromotionStrategy mode = NodePromotionStrategy::NONE;

    // What the promotion under way changed, as (index, old value), replayed backwards on a refusal.
    std::vector<std::pair<std::uint32_t, std::int32_t>> node_layer_journal;
    // One promotion may change the same layer several times. Replaying backwards makes the oldest
    // value the last one written.
    std::vector<std::pair<std::uint32_t, std::int32_t>> width_journal;
    std::vector<std::pair<std::uint32_t, double>> pixel_journal;
    std::int32_t saved_layer_count = 0;

    explicit NodePromotion(const LGraphArena& s) : store(s) {}

    // The id is a scratch field, so it counts only when `all_nodes` leads back to the same node.
    // This catches ids left on nodes that `initialise` did not number.
    std::uint32_t number_of(LNodeId node) const {
        const std::int32_t id = store.node(node).id;
        if (id < 0 || static_cast<std::size_t>(id) >= all_nodes.size() || all_nodes[static_cast<std::size_t>(id)] != node) {
            fail("node promotion reached a node outside the graph's layers");
        }
        return static_cast<std::uint32_t>(id);
    }

    void set_width(std::size_t layer, std::int32_t value) {
        width_journal.emplace_back(static_cast<std::uint32_t>(layer), layer_width[layer]);
        layer_width[layer] = value;
    }
    void set_pixel(std::size_t layer, double value) {
        pixel_journal.emplace_back(static_cast<std::uint32_t>(layer), layer_width_pixel[layer]);
        layer_width_pixel[layer] = value;
    }

    // Makes the current state the one that `undo` returns to.
    void commit() {
        node_layer_journal.clear();
        width_journal.clear();
        pixel_journal.clear();
        saved_layer_count = layer_count;
    }

    // The widths are replayed before the vectors are cut back. When two nodes of the front layer
    // move in one promotion, the first creates the new layer and the second journals a change to
    // it, so that index must still exist during the replay.
    void undo() {
        for (auto it = node_layer_journal.rbegin(); it != node_layer_journal.rend(); ++it) node_layer[it->first] = it->second;
        for (auto it = width_journal.rbegin(); it != width_journal.rend(); ++it) layer_width[it->first] = it->second;
        for (auto it = pixel_journal.rbegin(); it != pixel_journal.rend(); ++it) layer_width_pixel[it->first] = it->second;
        layer_count = saved_layer_count;
        layer_width.resize(static_cast<std::size_t>(layer_count));
        layer_width_pixel.resize(static_cast<std::size_t>(layer_count));
        node_layer_journal.clear();
        width_journal.clear();
        pixel_journal.clear();
    }

    void initialise(LGraphArena& arena, LGraphId graph) {
        morvik::graph::PropertyMap& options = arena.graph(graph).properties;
        node_spacing = options.get(core::options_gen::SPACING_NODE_NODE);
        dummy_spacing = options.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS);
        const std::vector<LayerId>& layers = arena.graph(graph).layers;
        const std::size_t l_count = layers.size();
        layer_count = static_cast<std::int32_t>(l_count);
        layer_width.assign(l_count, 0);
        layer_width_pixel.assign(l_count, 0.0);
        // Ids are handed out in the same layer and node order in which the next loop fills the
        // per-node vectors, so a node's id is its index there.
        std::int32_t number = 0;
        for (std::size_t k = 0; k < l_count; ++k) {
            arena.layer(layers[k]).id = static_cast<std::int32_t>(l_count - 1 - k);
            for (LNodeId node : arena.layer(layers[k]).nodes) arena.node(node).id = number++;
        }
        // Counts the edges passing through each layer, from the front: edges ending in a layer are
        // taken off before it is measured, edges starting in it are added afterwards. With A, B
        // and C in three layers and one edge from A to C, `passing` is 0, 1, 0, so B's layer has
        // width 2 and the dummy count is 1.
        std::int32_t passing = 0;
        for (std::size_t k = 0; k < l_count; ++k) {
            const std::size_t layer_number = l_count - 1 - k;
            std::int32_t in_sum = 0, out_sum = 0;
            double extent_sum = 0.0;
            const std::vector<LNodeId>& nodes = arena.layer(layers[k]).nodes;
            for (LNodeId node : nodes) {
                std::int32_t in = 0, out = 0;
                for (graph::LPortId port : arena.node(node).ports) {
                    in = wrap_add(in, static_cast<std::int32_t>(arena.port(port).incoming_edges.size()));
                    out = wrap_add(out, static_cast<std::int32_t>(arena.port(port).outgoing_edges.size()));
                }
                const double extent = arena.node(node).size.y + node_spacing;
                node_layer.push_back(static_cast<std::int32_t>(layer_number));
                // Moving a node one layer forward lengthens its outgoing edges by one dummy each
                // and shortens its incoming edges by one each. The first entry is therefore the
                // node's own change to the dummy count: with 3 edges in and 1 out it is -2.
                degrees.insert(degrees.end(), {wrap_sub(out, in), in, out});
                extents.push_back(extent);
                // Without incoming edges the change cannot be negative, so such a node is not
                // worth trying by itself. It still moves when a successor drags it along.
                if (in > 0) candidates.push_back(static_cast<std::uint32_t>(all_nodes.size()));
                all_nodes.push_back(node);
                in_sum = wrap_add(in_sum, in);
                out_sum = wrap_add(out_sum, out);
                extent_sum += extent;
            }
            passing = wrap_sub(passing, in_sum);
            layer_width[layer_number] = wrap_add(static_cast<std::int32_t>(nodes.size()), passing);
            layer_width_pixel[layer_number] = extent_sum + passing * dummy_spacing;
            max_width = std::max(max_width, layer_width[layer_number]);
            max_width_pixel = max_ignoring_nan(max_width_pixel, layer_width_pixel[layer_number]);
            dummy_count = wrap_add(dummy_count, passing);
            passing = wrap_add(passing, out_sum);
        }
        saved_layer_count = layer_count;
    }

    // Promotes the node by one layer, and with it, depth first in edge order, every predecessor that
    // would otherwise share its new layer. Returns the change of the dummy count and whether the width
    // test held at every promoted node. Explicit stack; each frame walks its node's incoming edges.
    std::pair<std::int32_t, bool> promote_node(std::uint32_t start) {
        struct Frame {
            std::uint32_t node;
            std::int32_t layer;
            std::size_t port = 0, edge = 0;
            std::int32_t total = 0;
            bool flag = true;
        };
        // Each frame's node lies one layer further forward than that of the frame below it, so the
        // depth is bounded by the number of layers.
        std::vector<Frame> stack;
        auto enter = [&](std::uint32_t n) {
            const std::int32_t l = node_layer[n];
            const std::int32_t in = degrees[3 * n + 1], out = degrees[3 * n + 2];
            const double e = extents[n];
            const std::size_t lu = static_cast<std::size_t>(l);
            // The old layer loses the node and gains a dummy for each outgoing edge.
            set_width(lu, wrap_add(layer_width[lu], wrap_sub(out, 1)));
            set_pixel(lu, layer_width_pixel[lu] + (out * dummy_spacing - e));
            if (l + 1 < layer_count) {
                // The new layer gains the node and loses one dummy per incoming edge. An edge
                // whose source sits in that layer had no dummy there; the surplus deduction is
                // made up when that source is promoted in turn and adds its outgoing count to the
                // same layer.
                set_width(lu + 1, wrap_add(layer_width[lu + 1], wrap_sub(1, in)));
                set_pixel(lu + 1, layer_width_pixel[lu + 1] + (e - in * dummy_spacing));
            } else {
                // A layer in front of all others starts with this node alone. It needs no journal
                // entry, because `undo` removes it by shrinking the vectors to the saved count.
                layer_count += 1;
                layer_width.push_back(1);
                layer_width_pixel.push_back(e);
            }
            // The test uses the widths at the moment of entry, before any predecessor has left the
            // next layer, and it is not repeated once they have moved. In the other modes the flag
            // stays true.
            bool flag = true;
            if (mode == NodePromotionStrategy::NIKOLOV_PIXEL) {
                if (layer_width_pixel[lu + 1] > max_width_pixel || layer_width_pixel[lu] > max_width_pixel) flag = false;
            } else if (mode == NodePromotionStrategy::NIKOLOV) {
                if (layer_width[lu + 1] > max_width || layer_width[lu] > max_width) flag = false;
            }
            stack.push_back(Frame{n, l, 0, 0, 0, flag});
        };
        enter(start);
        while (true) {
            Frame& frame = stack.back();
            const graph::LNode& record = store.node(all_nodes[frame.node]);
            if (frame.port < record.ports.size()) {
                const std::vector<LEdgeId>& incoming = store.port(record.ports[frame.port]).incoming_edges;
                if (frame.edge >= incoming.size()) {
                    ++frame.port;
                    frame.edge = 0;
                    continue;
                }
                // The edge index advances before a possible `enter`, so the walk resumes at the
                // next edge when the predecessor's frame is done.
                const std::uint32_t source = number_of(store.edge_source_node(incoming[frame.edge++]));
                // A predecessor joined by several edges is entered once: by the second edge its
                // layer number has already gone up and no longer matches.
                if (node_layer[source] == frame.layer + 1) enter(source);  // may reallocate: `frame` not used after
                continue;
            }
            // The layer number changes only when the frame finishes, after all predecessors that
            // had to make room.
            node_layer_journal.emplace_back(frame.node, node_layer[frame.node]);
            node_layer[frame.node] = frame.layer + 1;
            const std::int32_t change = wrap_add(frame.total, degrees[3 * frame.node]);
            const bool flag = frame.flag;
            stack.pop_back();
            if (stack.empty()) return {change, flag};
            // The caller's frame collects the change and the verdict, so one failed width test
            // anywhere refuses the whole promotion.
            stack.back().total = wrap_add(stack.back().total, change);
            stack.back().flag = stack.back().flag && flag;
        }
    }

    // Passes over the candidates with the current mode until one accepts nothing or the stop rule of
    // the percentage strategies says so.
    void run_passes(NodePromotionStrategy strategy, std::int32_t bound, RunStats& stats) {
        // Gives the first refusal a state to return to, with empty journals.
        commit();
        if (candidates.empty()) return;
        const bool width_test = mode == NodePromotionStrategy::NIKOLOV || mode == NodePromotionStrategy::NIKOLOV_PIXEL;
        std::int32_t removed = 0, counter = 0;
        while (true) {
            std::int64_t accepted = 0;
            for (std::uint32_t n : candidates) {
                const auto [difference, flag] = promote_node(n);
                // Only a strict gain is kept. Each accepted promotion lowers the dummy count by at
                // least one, so promotions cannot shift nodes back and forth without end.
                if (difference < 0 && (!width_test || flag)) {
                    dummy_count = wrap_add(dummy_count, difference);
                    removed = wrap_sub(removed, difference);
                    ++accepted;
                    commit();
                } else {
                    undo();
                }
            }
            ++stats.passes;
            stats.accepted += accepted;
            if (accepted == 0) return;
            if (strategy == NodePromotionStrategy::DUMMYNODE_PERCENTAGE) {
                // The bound is checked after a whole pass, so more dummies than asked for may be
                // removed.
                if (removed >= bound) return;
            } else if (strategy == NodePromotionStrategy::NODECOUNT_PERCENTAGE) {
                counter = wrap_add(counter, 1);
                // Here the bound is a number of passes. Even a bound of 0 lets one pass run, as
                // the check comes after it.
                if (counter >= bound) return;
            }
        }
    }

    void apply(LGraphArena& arena, LGraphId graph) const {
        std::vector<LayerId> fresh;
        // Creates one layer more than `layer_count`, so layer number v is at index `layer_count -
        // v`. With a count of 3 the ids are 3, 2, 1, 0, and a node of layer 2 goes to index 1.
        for (std::int32_t j = 0; j <= layer_count; ++j) {
            fresh.push_back(arena.create_layer(graph));
            arena.layer(fresh.back()).id = layer_count - j;
        }
        // Every node leaves its old layer: the old lists are emptied at once, then each node lands at
        // the end of its new layer.
        for (LayerId old : arena.graph(graph).layers) {
            for (LNodeId node : arena.layer(old).nodes) arena.node(node).layer.reset();
            arena.layer(old).nodes.clear();
        }
        // Nodes are placed by rising number, so those promoted into a layer from further back come
        // after those that started there.
        for (std::size_t k = 0; k < all_nodes.size(); ++k) {
            arena.node_set_layer(all_nodes[k], fresh[static_cast<std::size_t>(layer_count - node_layer[k])]);
        }
        // Drops the spare front layer and layers that promotions emptied. The remaining ids are
        // not renumbered and may have gaps.
        std::erase_if(fresh, [&](LayerId l) { return arena.layer(l).nodes.empty(); });
        arena.graph(graph).layers = std::move(fresh);
    }
};

// ceil(p x count / 100) with the product wrapping in 32 bits, saturated back to 32 bits.
std::int32_t percentage_bound(std::int32_t p, std::int32_t count) {
    // A fraction counts as a whole: 20 percent of 37 gives 740 / 100 = 7.4 and so a bound of 8.
    return core::javacompat::double_to_int(std::ceil(static_cast<double>(wrap_mul(p, count)) / 100.0));
}

}  // namespace

RunStats run(LGraphArena& store, LGraphId graph) {
    morvik::graph::PropertyMap& options = store.graph(graph).properties;
    const NodePromotionStrategy strategy = options.get(options_gen::LAYERING_NODE_PROMOTION_STRATEGY);
    const std::int32_t p = options.get(options_gen::LAYERING_NODE_PROMOTION_MAX_ITERATIONS);
    // The model-order runs number nodes and layers themselves, so they branch off before any state
    // is built here.
    if (strategy == NodePromotionStrategy::MODEL_ORDER_LEFT_TO_RIGHT) return run_model_order(store, graph, true);
    if (strategy == NodePromotionStrategy::MODEL_ORDER_RIGHT_TO_LEFT) return run_model_order(store, graph, false);

    NodePromotion promotion(store);
    promotion.initialise(store, graph);
    RunStats stats;
    stats.dummies_before = promotion.dummy_count;
    switch (strategy) {
        case NodePromotionStrategy::NIKOLOV_IMPROVED:
        case NodePromotionStrategy::NIKOLOV_IMPROVED_PIXEL: {
            const bool pixel = strategy == NodePromotionStrategy::NIKOLOV_IMPROVED_PIXEL;
            // The first run ignores width. Only if its widest layer exceeds the original limit
            // does a second run follow, with the width test on. That run continues from the
            // promoted layering and takes back none of the first run's promotions.
            promotion.mode = NodePromotionStrategy::NO_BOUNDARY;
            promotion.run_passes(strategy, 0, stats);
            bool wider = false;
            if (pixel) {
                double widest = 0.0;
                for (double w : promotion.layer_width_pixel) widest = max_ignoring_nan(widest, w);
                wider = widest > promotion.max_width_pixel;
            } else {
                std::int32_t widest = 0;
                for (std::int32_t w : promotion.layer_width) widest = std::max(widest, w);
                wider = widest > promotion.max_width;
            }
            if (wider) {
                promotion.mode = pixel ? NodePromotionStrategy::NIKOLOV_PIXEL : NodePromotionStrategy::NIKOLOV;
                promotion.run_passes(strategy, 0, stats);
            }
            break;
        }
        case NodePromotionStrategy::DUMMYNODE_PERCENTAGE:
            promotion.mode = strategy;
            // The bound is computed from the dummy count before the first pass lowers it.
            promotion.run_passes(strategy, percentage_bound(p, promotion.dummy_count), stats);
            break;
        case NodePromotionStrategy::NODECOUNT_PERCENTAGE:
            promotion.mode = strategy;
            promotion.run_passes(strategy, percentage_bound(p, static_cast<std::int32_t>(promotion.all_nodes.size())), stats);
            break;
        case NodePromotionStrategy::NONE:
            // NONE does not leave the layering as it is here: passes run without a width limit
            // until one accepts nothing.
            promotion.mode = NodePromotionStrategy::NO_BOUNDARY;
            promotion.run_passes(NodePromotionStrategy::NO_BOUNDARY, 0, stats);
            break;
        default:
            // These strategies serve as their own mode, and the bound of 0 is not read for them.
            promotion.mode = strategy;
            promotion.run_passes(strategy, 0, stats);
            break;
    }
    stats.dummies_after = promotion.dummy_count;
    // Until this call the graph still has its old layers; only the scratch ids have changed. The
    // layers are rebuilt even if no promotion was accepted.
    promotion.apply(store, graph);
    return stats;
}

StepResult process(LGraphArena& store, LGraphId graph) {
    run(store, graph);
    return {};
}

}  // namespace morvik::alg_layered::processors::node_promotion
