#include "alg_rectpacking/child_order.hpp"

#include <algorithm>
#include <bit>

#include "alg_rectpacking/rectpacking_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking {

namespace {

using graph::NodeId;

// Free slots of a fixed number of places, counted by a Fenwick tree: the k-th free one is found and
// taken in logarithmic time.
class FreeSlots {
public:
    explicit FreeSlots(std::size_t count) : tree_(count + 1, 0) {
        for (std::size_t i = 1; i <= count; ++i) {
            tree_[i] += 1;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= count) tree_[parent] += tree_[i];
        }
    }

    // Takes the k-th free slot (from 0) and returns its index.
    std::size_t take(std::size_t k) {
        std::size_t pos = 0;
        std::size_t rest = k + 1;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
            if (pos + step < tree_.size() && tree_[pos + step] < rest) {
                pos += step;
                rest -= tree_[pos];
            }
        }
        for (std::size_t i = pos + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
        return pos;
    }

private:
    std::vector<std::size_t> tree_;
};

}  // namespace

void order_by_size(graph::RuvGraph& graph, NodeId node) {
    using core::adapters::total_order_key;
    std::vector<NodeId> children = graph.node(node).children;
    core::javacompat::stable_sort(children, [&](NodeId a, NodeId b) {
        return total_order_key(graph.node(a).height) > total_order_key(graph.node(b).height);
    });
    graph.node(node).children = std::move(children);
}

std::vector<NodeId> insert_at_positions(std::vector<NodeId> others,
                                        const std::vector<std::pair<NodeId, std::int32_t>>& fixed) {
    // Ascending positions, equal positions in reverse order: inserting each at its position then
    // puts equal positions back in their given order.
    std::vector<std::pair<NodeId, std::int32_t>> sorted(fixed.rbegin(), fixed.rend());
    core::javacompat::stable_sort(sorted, [](const auto& a, const auto& b) { return a.second < b.second; });

    // Inserting one by one shifts what stands behind; taken from the last insertion backwards, each
    // element's final index is the free slot numbered by its insertion index.
    const std::size_t total = others.size() + sorted.size();
    FreeSlots slots(total);
    std::vector<NodeId> result(total);
    for (std::size_t j = sorted.size(); j-- > 0;) {
        const std::size_t length = others.size() + j;
        const std::size_t wanted = static_cast<std::uint32_t>(sorted[j].second);
        result[slots.take(std::min(wanted, length))] = sorted[j].first;
    }
    for (std::size_t i = others.size(); i-- > 0;) result[slots.take(i)] = others[i];
    return result;
}

void interactive_order(graph::RuvGraph& graph, NodeId node) {
    std::vector<std::pair<NodeId, std::int32_t>> fixed;
    std::vector<NodeId> others;
    for (NodeId c : graph.node(node).children) {
        graph::PropertyMap& props = graph.node(c).properties;
        if (props.has(options::DESIRED_POSITION)) {
            fixed.emplace_back(c, props.get(options::DESIRED_POSITION));
        } else {
            others.push_back(c);
        }
    }
    std::vector<NodeId> order = insert_at_positions(std::move(others), fixed);
    for (std::size_t i = 0; i < order.size(); ++i) {
        graph.node(order[i]).properties.set(options::CURRENT_POSITION, static_cast<std::int32_t>(i));
    }
    graph.node(node).children = std::move(order);
}

}  // namespace morvik::alg_rectpacking
