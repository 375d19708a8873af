// Min-width layering: trials that each build a layering from the sink side under a pair of width
// bounds, counting node heights and the dummies long edges will need; the trial of smallest
// estimated width, then of fewest layers, becomes the layering.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::min_width {

namespace {

// Outcome of one trial. The layers run from the sink side and hold positions in Nodes::list. The
// defaults are the worst score, so the first trial of finite width replaces them.
struct TrialResult {
    std::vector<std::vector<std::size_t>> layers;
    double max_width = std::numeric_limits<double>::infinity();
    std::size_t layer_count = 2147483647;
};

// Per-node data of the layerless nodes, indexed by list position.
struct Nodes {
    std::vector<LNodeId> list;
    // Counts edges, with parallel ones included and self-loops left out, so it may exceed the
    // number of predecessors listed for the node.
    std::vector<std::int32_t> in_degree;
    std::vector<std::int32_t> out_degree;
    std::vector<double> normalized_size;
    // Distinct targets of the outgoing edges in order of first appearance, self-loops left out, and
    // the inverse relation.
    std::vector<std::vector<std::size_t>> successors;
    std::vector<std::vector<std::size_t>> predecessors;
    // The positions sorted by descending out-degree (stable).
    std::vector<std::size_t> sorted;
    // Inverse of sorted: out-degrees 1, 3, 3 give sorted 1, 2, 0 and ranks 2, 0, 1.
    std::vector<std::size_t> rank_in_sorted;
    double average_size = 0;
    double dummy_size = 0;
};

// Fills one layer at a time, taking the ready node of largest out-degree first. A node becomes
// ready only when the layer holding its last open successor closes, so no node shares a layer with
// a node it points to. The store is not touched, which lets process drop a losing trial.
TrialResult trial(const Nodes& nodes, double current_bound, double upper_bound) {
    const std::size_t n = nodes.list.size();
    TrialResult result;
    result.max_width = 0;
    // Nodes whose successors are all closed, by position in the sorted list.
    std::set<std::size_t> ready;
    std::vector<std::size_t> open_successors(n);
    for (std::size_t v = 0; v < n; ++v) {
        open_successors[v] = nodes.successors[v].size();
        if (open_successors[v] == 0) ready.insert(nodes.rank_in_sorted[v]);
    }
    std::size_t unplaced = n;
    std::vector<std::size_t> current;
    double width_current = 0;
    double width_up = 0;
    double out_sum = 0;
    double real_sum = 0;
    // Summed width of the edges whose target lies in a closed layer and whose source does not.
    // What is left after subtracting out_sum passes the current layer by.
    double open_width = 0;
    const double dummy = nodes.dummy_size;

    // Releases predecessors, scores the layer, then resets the sums. With sizes 1, dummy 0.5 and
    // edges A to B, A to C and B to C, the layers C, B, A score 1, 1.25 and 1: at B the open width
    // is 1 and out_sum 0.5, so 1 + 0.5 * (1 - 0.5).
    auto close_layer = [&] {
        for (std::size_t v : current) {
            for (std::size_t p : nodes.predecessors[v]) {
                if (--open_successors[p] == 0) ready.insert(nodes.rank_in_sorted[p]);
            }
        }
        // The open width and the out-sum already carry the dummy size: the dummy part counts it twice.
        const double width = real_sum + dummy * (open_width - out_sum);
        result.max_width = core::duvaved::max_ignoring_nan(result.max_width, width);
        result.layers.push_back(std::move(current));
        current.clear();
        // Outgoing edges of this layer now have both ends placed and drop out, while incoming ones
        // become open. The score above needs the value from before this step.
        open_width = open_width - out_sum + width_up;
        width_current = width_up;
        width_up = 0;
        out_sum = 0;
        real_sum = 0;
    };

    while (unplaced > 0) {
        if (ready.empty()) {
            // Only closing a layer releases nodes, so with none ready and nothing to close the
            // remaining nodes wait on each other.
            if (current.empty()) fail("min-width layering met a cycle");
            close_layer();
            continue;
        }
        const std::size_t v = nodes.sorted[*ready.begin()];
        ready.erase(ready.begin());
        --unplaced;
        current.push_back(v);
        const double out = nodes.out_degree[v] * dummy;
        width_up += nodes.in_degree[v] * dummy;
        out_sum += out;
        real_sum += nodes.normalized_size[v];
        // The last layer must close whatever its width. The break keeps the bound test below from
        // closing again and adding an empty layer.
        if (unplaced == 0) {
            close_layer();
            break;
        }
        // The node replaces the dummies its outgoing edges would need here: size 3 with two edges
        // at dummy 0.5 adds 3 - 1 = 2.
        width_current += nodes.normalized_size[v] - out;
        // A width going up that is not a number counts as less than the upper bound.
        const bool too_wide_up = !std::isnan(width_up) && !(width_up < upper_bound);
        // The test follows the placement, so a layer may pass its bound by its last node. The
        // current bound counts only after a node wider than the dummies it replaces, since
        // otherwise the layer did not grow.
        if ((out < nodes.normalized_size[v] && current_bound <= width_current) || too_wide_up) close_layer();
    }
    result.layer_count = result.layers.size();
    return result;
}

}  // namespace

// Prepares the node table once for all trials, runs one trial per pair of bounds, and changes the
// graph's layers only after the winner is known.
StepResult process(LGraphArena& store, graph::LGraphId graph) {
    Nodes nodes;
    nodes.list = store.graph(graph).layerless_nodes;
    const std::size_t n = nodes.list.size();
    if (n == 0) return {};
    morvik::graph::PropertyMap& properties = store.graph(graph).properties;
    const std::int32_t upper_bound_option = properties.get(options_gen::LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH);
    const std::int32_t scaling_option =
        properties.get(options_gen::LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR);
    const double edge_spacing = properties.get(core::options_gen::SPACING_EDGE_EDGE);

    double min_height = std::numeric_limits<double>::infinity();
    for (LNodeId node : nodes.list) {
        if (store.node(node).node_type != graph::NodeType::NORMAL) continue;
        const double h = store.node(node).size.y;
        if (!std::isnan(h) && h < min_height) min_height = h;
    }
    // Sizes are in units of the smallest NORMAL height, taken as at least 1 so that a zero height
    // cannot become the divisor. Heights 20 and 40 with spacing 10 give sizes 1 and 2, average 1.5
    // and dummy 0.5.
    const double clamped_min_height = core::javacompat::math_max(min_height, 1.0);

    lgraph_util::number_nodes(store, nodes.list);
    nodes.in_degree.assign(n, 0);
    nodes.out_degree.assign(n, 0);
    nodes.normalized_size.assign(n, 0);
    nodes.successors.assign(n, {});
    nodes.predecessors.assign(n, {});
    double size_sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const LNodeId node = nodes.list[i];
        for (LEdgeId edge : store.node_incoming_edges(node)) {
            if (store.edge_source_node(edge) != node) ++nodes.in_degree[i];
        }
        for (LEdgeId edge : store.node_outgoing_edges(node)) {
            if (store.edge_target_node(edge) != node) ++nodes.out_degree[i];
        }
        nodes.normalized_size[i] = store.node(node).size.y / clamped_min_height;
        size_sum += nodes.normalized_size[i];
    }
    nodes.average_size = size_sum / static_cast<double>(n);
    // The last node that listed each node as a successor, so that every target is listed once.
    std::vector<std::size_t> listed_by(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        const LNodeId node = nodes.list[i];
        for (LEdgeId edge : store.node_outgoing_edges(node)) {
            const LNodeId target = store.edge_target_node(edge);
            if (target == node) continue;
            const std::size_t t = lgraph_util::numbered_position(store, nodes.list, target);
            // Nodes are handled in index order, so a stamp equal to i means a parallel edge to the
            // same target; the initial n matches no node.
            if (listed_by[t] != i) {
                listed_by[t] = i;
                nodes.successors[i].push_back(t);
                nodes.predecessors[t].push_back(i);
            }
        }
    }
    nodes.sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i) nodes.sorted[i] = i;
    core::javacompat::stable_sort(nodes.sorted, [&](std::size_t a, std::size_t b) {
        return nodes.out_degree[a] > nodes.out_degree[b];
    });
    nodes.rank_in_sorted.resize(n);
    for (std::size_t k = 0; k < n; ++k) nodes.rank_in_sorted[nodes.sorted[k]] = k;
    nodes.dummy_size = edge_spacing / clamped_min_height;

    // A negative option asks for a search: with both negative, u runs from 1 to 4 and c from 1 to
    // 2, which makes eight trials. Otherwise the option is the single value tried.
    const std::int32_t u_from = upper_bound_option < 0 ? 1 : upper_bound_option;
    const std::int32_t u_to = upper_bound_option < 0 ? 4 : upper_bound_option;
    const std::int32_t c_from = scaling_option < 0 ? 1 : scaling_option;
    const std::int32_t c_to = scaling_option < 0 ? 2 : scaling_option;
    TrialResult best;
    // 64-bit counters let the loops end even when an option is the largest 32-bit value.
    for (std::int64_t u = u_from; u <= u_to; ++u) {
        for (std::int64_t c = c_from; c <= c_to; ++c) {
            const double current_bound = static_cast<double>(u) * nodes.average_size;
            const double upper_bound = static_cast<double>(c) * static_cast<double>(u) * nodes.average_size;
            TrialResult t = trial(nodes, current_bound, upper_bound);
            // The strict comparisons keep the earlier trial when width and layer count both tie.
            if (t.max_width < best.max_width || (t.max_width == best.max_width && t.layer_count < best.layer_count)) {
                best = std::move(t);
            }
        }
    }

    for (const std::vector<std::size_t>& finished : best.layers) {
        const LayerId layer = store.create_layer(graph);
        for (std::size_t v : finished) store.node_set_layer(nodes.list[v], layer);
        store.graph(graph).layers.push_back(layer);
    }
    std::vector<LayerId>& listed = store.graph(graph).layers;
    // Trials list the sink side first, while the graph's layer list starts at the source side.
    std::reverse(listed.begin(), listed.end());
    store.graph(graph).layerless_nodes.clear();
    return {};
}

}  // namespace morvik::alg_layered::p2layers::min_width
