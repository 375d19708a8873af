// Stretch-width layering: layers are built from the sink side like a longest-path layering, but a
// layer closes early when an estimate of its width - node heights and the dummies long edges will
// need - would pass a bound. When a node cannot even start a fresh layer under the bound, the bound
// grows by one and the layering starts again.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/p2layers/p2layers.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p2layers::stretch_width {

using core::javacompat::math_max;

namespace {

class StretchWidth {
public:
    StretchWidth(LGraphArena& store, graph::LGraphId graph) : store_(store), graph_(graph) {}

    StepResult run() {
        const std::vector<LNodeId> layerless = store_.graph(graph_).layerless_nodes;
        const double edge_spacing = store_.graph(graph_).properties.get(core::options_gen::SPACING_EDGE_EDGE);

        // Rank: the largest out-degree among the node and the sources of its incoming edges.
        for (LNodeId node : layerless) {
            std::int32_t rank = static_cast<std::int32_t>(store_.node_outgoing_edges(node).size());
            for (LEdgeId edge : store_.node_incoming_edges(node)) {
                const auto out = static_cast<std::int32_t>(store_.node_outgoing_edges(store_.edge_source_node(edge)).size());
                if (out > rank) rank = out;
            }
            store_.node(node).id = rank;
        }
        sorted_ = layerless;
        core::javacompat::stable_sort(sorted_, [this](LNodeId a, LNodeId b) {
            return store_.node(a).id > store_.node(b).id;
        });
        const std::size_t n = sorted_.size();
        for (std::size_t i = 0; i < n; ++i) store_.node(sorted_[i]).id = static_cast<std::int32_t>(i);

        in_degree_.resize(n);
        out_degree_.resize(n);
        predecessors_.resize(n);
        std::size_t edge_count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            in_degree_[i] = static_cast<std::int32_t>(store_.node_incoming_edges(sorted_[i]).size());
            const std::vector<LEdgeId> outgoing = store_.node_outgoing_edges(sorted_[i]);
            out_degree_[i] = static_cast<std::int32_t>(outgoing.size());
            edge_count += outgoing.size();
        }

        // Heights of NORMAL nodes only; a NaN height changes neither extreme.
        double min_height = std::numeric_limits<double>::infinity();
        double max_height = -std::numeric_limits<double>::infinity();
        for (LNodeId node : sorted_) {
            if (store_.node(node).node_type != graph::NodeType::NORMAL) continue;
            const double h = store_.node(node).size.y;
            if (std::isnan(h)) continue;
            if (h < min_height) min_height = h;
            if (h > max_height) max_height = h;
        }
        const double clamped_min_height = math_max(min_height, 1.0);
        // A height divided by a min height of 0 (nodes without a height beside taller ones) is not
        // finite, and a node of infinite size would make every layering restart forever; such sizes
        // are divided by the clamped min height instead.
        normalized_size_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double h = store_.node(sorted_[i]).size.y;
            const double size = h / min_height;
            normalized_size_[i] = std::isfinite(size) ? size : h / clamped_min_height;
        }
        dummy_size_ = edge_spacing / clamped_min_height;
        max_width_ = math_max(max_height, 1.0) / clamped_min_height;
        float out_sum = 0.0f;
        for (LNodeId node : layerless) out_sum += static_cast<float>(store_.node_outgoing_edges(node).size());
        average_out_degree_ = static_cast<double>(out_sum / static_cast<float>(layerless.size()));

        for (std::size_t i = 0; i < n; ++i) {
            for (LEdgeId edge : store_.node_incoming_edges(sorted_[i])) {
                predecessors_[i].push_back(position(store_.edge_source_node(edge)));
            }
        }

        // After this many restarts a node whose test would restart once more is placed instead, so
        // that the loop ends for every input; graphs needing fewer restarts are not affected.
        const std::size_t restart_limit = n + edge_count + 1;
        std::size_t restarts = 0;
        start_over();
        while (placed_total_ < n) {
            const std::optional<std::size_t> selected =
                ready_.empty() ? std::nullopt : std::optional<std::size_t>(*ready_.begin());
            const bool test = selected && go_up(*selected);
            const bool layer_empty = placed_in_layer_ == 0;
            if (!selected || (test && !layer_empty)) {
                if (!selected && layer_empty) fail("stretch-width layering met a cycle");
                go_up_one_layer();
            } else if (test && layer_empty && restarts < restart_limit) {
                ++restarts;
                max_width_ += 1;
                start_over();
            } else {
                place(*selected);
            }
        }

        store_.graph(graph_).layerless_nodes.clear();
        std::vector<LayerId>& layers = store_.graph(graph_).layers;
        std::reverse(layers.begin(), layers.end());
        return {};
    }

private:
    std::size_t position(LNodeId node) const {
        const std::int32_t id = store_.node(node).id;
        if (id < 0 || static_cast<std::size_t>(id) >= sorted_.size() || sorted_[static_cast<std::size_t>(id)] != node) {
            fail(morvik::graph::debug_text(node) + " is not a layerless node of the graph");
        }
        return static_cast<std::size_t>(id);
    }

    bool go_up(std::size_t i) const {
        return average_out_degree_ * max_width_ * dummy_size_ < in_degree_[i] * dummy_size_ + width_up_ ||
               max_width_ < width_current_ - out_degree_[i] * dummy_size_ + normalized_size_[i];
    }

    // A fresh layer list with one empty current layer; every node unplaced again.
    void start_over() {
        store_.graph(graph_).layers.clear();
        current_ = store_.create_layer(graph_);
        store_.graph(graph_).layers.push_back(current_);
        width_current_ = 0;
        width_up_ = 0;
        placed_in_layer_ = 0;
        placed_total_ = 0;
        remaining_ = out_degree_;
        placed_.assign(sorted_.size(), false);
        ready_.clear();
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            if (remaining_[i] <= 0) ready_.insert(i);
        }
    }

    void go_up_one_layer() {
        for (LNodeId node : store_.layer(current_).nodes) {
            for (std::size_t s : predecessors_[position(node)]) {
                if (--remaining_[s] <= 0 && !placed_[s]) ready_.insert(s);
            }
        }
        current_ = store_.create_layer(graph_);
        store_.graph(graph_).layers.push_back(current_);
        width_current_ = width_up_;
        width_up_ = 0;
        placed_in_layer_ = 0;
    }

    void place(std::size_t i) {
        store_.node_set_layer(sorted_[i], current_);
        ready_.erase(i);
        placed_[i] = true;
        ++placed_total_;
        width_current_ = width_current_ - out_degree_[i] * dummy_size_ + normalized_size_[i];
        width_up_ += in_degree_[i] * dummy_size_;
        ++placed_in_layer_;
    }

    LGraphArena& store_;
    graph::LGraphId graph_;
    std::vector<LNodeId> sorted_;
    std::vector<std::int32_t> in_degree_;
    std::vector<std::int32_t> out_degree_;
    std::vector<double> normalized_size_;
    // The sources of each node's incoming edges, one entry per edge, as positions in the sorted list.
    std::vector<std::vector<std::size_t>> predecessors_;
    double dummy_size_ = 0;
    double max_width_ = 0;
    double average_out_degree_ = 0;

    LayerId current_{};
    double width_current_ = 0;
    double width_up_ = 0;
    std::size_t placed_in_layer_ = 0;
    std::size_t placed_total_ = 0;
    std::vector<std::int32_t> remaining_;
    std::vector<bool> placed_;
    // The unplaced nodes whose remaining out-degree is 0 or less, by position in the sorted list: the
    // first is the first ready node of the unplaced list.
    std::set<std::size_t> ready_;
};

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph) {
    if (store.graph(graph).layerless_nodes.empty()) return {};
    return StretchWidth(store, graph).run();
}

}  // namespace morvik::alg_layered::p2layers::stretch_width
