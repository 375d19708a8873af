// Model orders of target nodes, kept in insertion order, left by the model-order sorter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"

namespace morvik::alg_layered::internal_properties {

class TargetNodeModelOrder {
public:
    // Stores the order under the node: a present node keeps its position, a new one is appended.
    void insert(graph::LNodeId node, std::int32_t order);
    std::optional<std::int32_t> get(graph::LNodeId node) const;
    bool contains(graph::LNodeId node) const { return index_.contains(node); }
    // The entries in insertion order.
    const std::vector<std::pair<graph::LNodeId, std::int32_t>>& entries() const noexcept { return entries_; }
    std::size_t size() const noexcept { return entries_.size(); }

    // Equal when both hold the same pairs, whatever their insertion order.
    friend bool operator==(const TargetNodeModelOrder& a, const TargetNodeModelOrder& b);

private:
    std::vector<std::pair<graph::LNodeId, std::int32_t>> entries_;
    std::unordered_map<graph::LNodeId, std::size_t> index_;
};

// Text form "{LNodeId(1): 3, LNodeId(2): 5}" in insertion order; debug text
// "TargetNodeModelOrder({LNodeId(1): 3, LNodeId(2): 5})".
std::string java_text(const TargetNodeModelOrder& orders);
std::string debug_text(const TargetNodeModelOrder& orders);

}  // namespace morvik::alg_layered::internal_properties
