/*
 * Keeps a map from node to model order that remembers insertion order. A vector holds the pairs
 * and a hash index gives each node's position in it; since nothing is removed, those positions
 * stay valid.
 */
#include "alg_layered/internal_properties/target_node_model_order.hpp"

namespace morvik::alg_layered::internal_properties {

void TargetNodeModelOrder::insert(graph::LNodeId node, std::int32_t order) {
    // The size before the append is the position the new pair will take. Inserting (1, 3), (2, 5),
    // (1, 7) gives positions 0 and 1, then overwrites position 0 with 7.
    const auto [it, inserted] = index_.try_emplace(node, entries_.size());
    if (inserted) {
        entries_.emplace_back(node, order);
    } else {
        entries_[it->second].second = order;
    }
}

std::optional<std::int32_t> TargetNodeModelOrder::get(graph::LNodeId node) const {
    const auto it = index_.find(node);
    // An absent node yields nothing, which differs from a stored order of 0.
    if (it == index_.end()) return std::nullopt;
    return entries_[it->second].second;
}

bool operator==(const TargetNodeModelOrder& a, const TargetNodeModelOrder& b) {
    if (a.size() != b.size()) return false;
    // Nodes are unique within each side, so with equal sizes one direction of lookup is enough. A
    // node missing from a yields an empty optional, which is unequal to any order.
    for (const auto& [node, order] : b.entries_) {
        if (a.get(node) != order) return false;
    }
    return true;
}

std::string java_text(const TargetNodeModelOrder& orders) {
    std::string out = "{";
    bool first = true;
    for (const auto& [node, order] : orders.entries()) {
        if (!first) out += ", ";
        first = false;
        out += morvik::graph::debug_text(node) + ": " + std::to_string(order);
    }
    return out + "}";
}

std::string debug_text(const TargetNodeModelOrder& orders) {
    return "TargetNodeModelOrder(" + java_text(orders) + ")";
}

}  // namespace morvik::alg_layered::internal_properties
