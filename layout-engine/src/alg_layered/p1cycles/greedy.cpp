// Greedy cycle breaking: sinks go to the right end of the order, sources to the left end, and when
// neither is left a node of maximal outflow (out-degree minus in-degree, weighted by the direction
// priority) goes to the left. Edges pointing right-to-left afterwards are reversed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/p1cycles/group_model_order_calculator.hpp"
#include "alg_layered/p1cycles/p1cycles.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/java_random.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p1cycles::greedy {

using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;
namespace ip = internal_properties;

namespace {

// The unprocessed nodes by outflow, so that the candidates of a choice (every unprocessed node of
// maximal outflow, in node-list order) are counted and indexed in logarithmic time instead of by a
// walk over all nodes. A segment tree over the node positions keeps, per range, the largest outflow
// and how many positions hold it; a processed position holds a value below every outflow.
class CandidateIndex {
public:
    explicit CandidateIndex(const std::vector<std::int32_t>& outflow) {
        while (leaves_ < outflow.size()) leaves_ *= 2;
        best_.assign(2 * leaves_, ABSENT);
        count_.assign(2 * leaves_, 0);
        for (std::size_t i = 0; i < outflow.size(); ++i) {
            best_[leaves_ + i] = outflow[i];
            count_[leaves_ + i] = 1;
        }
        for (std::size_t i = leaves_ - 1; i >= 1; --i) pull(i);
    }

    void set(std::size_t position, std::int32_t outflow) { assign(position, outflow, 1); }
    void remove(std::size_t position) { assign(position, ABSENT, 0); }

    // The number of unprocessed positions of maximal outflow.
    std::uint32_t candidate_count() const { return best_[1] == ABSENT ? 0 : count_[1]; }

    // The position of the k-th candidate (0-based) in ascending position order.
    std::size_t candidate(std::uint32_t k) const {
        const std::int64_t best = best_[1];
        std::size_t i = 1;
        while (i < leaves_) {
            const std::size_t left = 2 * i;
            if (best_[left] == best) {
                if (k < count_[left]) {
                    i = left;
                    continue;
                }
                k -= count_[left];
            }
            i = left + 1;
        }
        return i - leaves_;
    }

private:
    static constexpr std::int64_t ABSENT = std::numeric_limits<std::int64_t>::min();

    void assign(std::size_t position, std::int64_t value, std::uint32_t count) {
        std::size_t i = leaves_ + position;
        best_[i] = value;
        count_[i] = count;
        for (i /= 2; i >= 1; i /= 2) pull(i);
    }

    void pull(std::size_t i) {
        const std::int64_t a = best_[2 * i];
        const std::int64_t b = best_[2 * i + 1];
        best_[i] = a > b ? a : b;
        count_[i] = (a == best_[i] ? count_[2 * i] : 0) + (b == best_[i] ? count_[2 * i + 1] : 0);
    }

    std::size_t leaves_ = 1;
    std::vector<std::int64_t> best_;
    std::vector<std::uint32_t> count_;
};

class GreedyCycleBreaker {
public:
    GreedyCycleBreaker(LGraphArena& store, graph::LGraphId graph)
        : store_(store), graph_(graph), nodes_(store.graph(graph).layerless_nodes) {}

    StepResult run(core::javacompat::JavaRandom& random, bool model_order) {
        const std::size_t n = nodes_.size();
        indeg_.assign(n, 0);
        outdeg_.assign(n, 0);
        mark_.assign(n, 0);
        lgraph_util::number_nodes(store_, nodes_);
        std::vector<std::int32_t> outflow(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const LNodeId node = nodes_[i];
            for (LPortId port : store_.node(node).ports) {
                for (LEdgeId edge : store_.port(port).incoming_edges) {
                    if (store_.edge_source_node(edge) != node) indeg_[i] = wrap_add(indeg_[i], weight(edge));
                }
                for (LEdgeId edge : store_.port(port).outgoing_edges) {
                    if (store_.edge_target_node(edge) != node) outdeg_[i] = wrap_add(outdeg_[i], weight(edge));
                }
            }
            if (outdeg_[i] == 0) {
                sinks_.push_back(node);
            } else if (indeg_[i] == 0) {
                sources_.push_back(node);
            }
            outflow[i] = wrap_sub(outdeg_[i], indeg_[i]);
        }
        candidates_.emplace(outflow);

        std::int64_t unprocessed = static_cast<std::int64_t>(n);
        std::int32_t next_right = -1;
        std::int32_t next_left = 1;
        while (unprocessed > 0) {
            while (!sinks_.empty()) {
                const LNodeId node = sinks_.front();
                sinks_.pop_front();
                if (take(node, next_right)) {
                    next_right = wrap_sub(next_right, 1);
                    --unprocessed;
                }
            }
            while (!sources_.empty()) {
                const LNodeId node = sources_.front();
                sources_.pop_front();
                if (take(node, next_left)) {
                    next_left = wrap_add(next_left, 1);
                    --unprocessed;
                }
            }
            if (unprocessed == 0) break;

            std::optional<LNodeId> chosen;
            if (model_order) chosen = choose_by_model_order();
            if (!chosen) {
                const auto count = static_cast<std::int32_t>(candidates_->candidate_count());
                const std::int32_t k = random.next_int(count);
                chosen = nodes_[candidates_->candidate(static_cast<std::uint32_t>(k))];
            }
            take(*chosen, next_left);
            next_left = wrap_add(next_left, 1);
            --unprocessed;
        }

        // The sinks were ranked -1, -2, ... from the right: the first one removed ends last.
        const auto shift = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
        for (std::int32_t& m : mark_) {
            if (m < 0) m = wrap_add(m, shift);
        }

        for (std::size_t i = 0; i < n; ++i) {
            const LNodeId source = nodes_[i];
            const std::vector<LPortId> ports = store_.node(source).ports;
            for (LPortId port : ports) {
                const std::vector<LEdgeId> outgoing = store_.port(port).outgoing_edges;
                for (LEdgeId edge : outgoing) {
                    const LNodeId target = store_.edge_target_node(edge);
                    if (mark_[position(target)] < mark_[i]) {
                        lgraph_util::edge_reverse(store_, edge, true);
                        store_.graph(graph_).properties.set(ip::CYCLIC, true);
                    }
                }
            }
        }
        return {};
    }

private:
    // max(priority, 0) + 1, wrapping.
    std::int32_t weight(LEdgeId edge) const {
        const std::int32_t priority = store_.edge(edge).properties.get(options_gen::PRIORITY_DIRECTION);
        return wrap_add(priority > 0 ? priority : 0, 1);
    }

    std::size_t position(LNodeId node) const { return lgraph_util::numbered_position(store_, nodes_, node); }

    // Ranks the node and updates its neighbours. A node can reach a queue twice when its weighted
    // degrees wrap around; once ranked it is skipped (false).
    bool take(LNodeId node, std::int32_t rank) {
        const std::size_t i = position(node);
        if (mark_[i] != 0) return false;
        mark_[i] = rank;
        candidates_->remove(i);
        update_neighbours(node);
        return true;
    }

    void update_neighbours(LNodeId node) {
        for (LPortId port : store_.node(node).ports) {
            for (LEdgeId edge : store_.port_connected_edges(port)) {
                const graph::LEdge& e = store_.edge(edge);
                if (!e.source || !e.target) fail("edge without source or target port");
                const bool other_is_source = *e.source != port;
                const LPortId other = other_is_source ? *e.source : *e.target;
                const std::optional<LNodeId> neighbour = store_.port(other).node;
                if (!neighbour) fail("port without node");
                if (*neighbour == node) continue;
                const std::size_t w = position(*neighbour);
                if (mark_[w] != 0) continue;
                if (!other_is_source) {
                    indeg_[w] = wrap_sub(indeg_[w], weight(edge));
                    if (indeg_[w] <= 0 && outdeg_[w] > 0) sources_.push_back(*neighbour);
                } else {
                    outdeg_[w] = wrap_sub(outdeg_[w], weight(edge));
                    if (outdeg_[w] <= 0 && indeg_[w] > 0) sinks_.push_back(*neighbour);
                }
                candidates_->set(w, wrap_sub(outdeg_[w], indeg_[w]));
            }
        }
    }

    // The candidate of smallest adjusted model order, among those that have a model order; nothing
    // when none has one or every value is the largest 32-bit integer.
    std::optional<LNodeId> choose_by_model_order() {
        if (!model_order_settings_) model_order_settings_ = ModelOrderSettings::of(store_, graph_);
        const ModelOrderSettings& s = *model_order_settings_;
        calculator_.reset();
        std::int32_t best = std::numeric_limits<std::int32_t>::max();
        std::optional<LNodeId> chosen;
        const std::uint32_t count = candidates_->candidate_count();
        for (std::uint32_t k = 0; k < count; ++k) {
            const LNodeId candidate = nodes_[candidates_->candidate(k)];
            if (!store_.node(candidate).properties.has(ip::MODEL_ORDER)) continue;
            const std::int32_t value = s.value(calculator_, store_, candidate);
            if (value < best) {
                best = value;
                chosen = candidate;
            }
        }
        return chosen;
    }

    LGraphArena& store_;
    graph::LGraphId graph_;
    const std::vector<LNodeId> nodes_;
    std::vector<std::int32_t> indeg_;
    std::vector<std::int32_t> outdeg_;
    std::vector<std::int32_t> mark_;
    std::deque<LNodeId> sinks_;
    std::deque<LNodeId> sources_;
    std::optional<CandidateIndex> candidates_;
    std::optional<ModelOrderSettings> model_order_settings_;
    GroupModelOrderCalculator calculator_;
};

}  // namespace

StepResult process_impl(LGraphArena& store, graph::LGraphId graph, core::javacompat::JavaRandom& random,
                        bool model_order) {
    return GreedyCycleBreaker(store, graph).run(random, model_order);
}

}  // namespace morvik::alg_layered::p1cycles::greedy
