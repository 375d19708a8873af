/*
 * Groups nodes by layer, each layer's nodes a doubly linked list threaded through arrays indexed
 * by node number, so moving a node needs no search of its list. Every change goes through put,
 * which also counts the model orders held in each layer; the readers take list, size and extreme
 * orders from the layer's slot. A layer that no node was ever put in has no slot and reads as
 * empty.
 */
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "alg_layered/processors/node_promotion.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::node_promotion {

BiLayerMap::BiLayerMap(std::vector<std::pair<bool, std::int32_t>> model_orders)
    : model_orders_(std::move(model_orders)),
      layer_by_node_(model_orders_.size(), 0),
      placed_(model_orders_.size(), false),
      prev_(model_orders_.size(), NONE),
      next_(model_orders_.size(), NONE) {}

void BiLayerMap::put(std::int32_t layer, std::uint32_t node) {
    if (node >= model_orders_.size()) fail("layer map: node number out of range");
    const auto& [holds, order] = model_orders_[node];
    // A node placed before is unlinked first, even when its layer stays the same, so a repeated
    // put sends it to the tail: 4, 7, 9 becomes 7, 9, 4 when 4 is put again.
    if (placed_[node]) {
        Slot& old = slots_[slot_of_.at(layer_by_node_[node])];
        if (prev_[node] == NONE) old.head = next_[node]; else next_[prev_[node]] = next_[node];
        if (next_[node] == NONE) old.tail = prev_[node]; else prev_[next_[node]] = prev_[node];
        old.size -= 1;
        if (holds) {
            // Several nodes may share a model order, so orders are counted; an entry must go at
            // zero, or the smallest and largest order could name one that has left.
            auto it = old.orders.find(order);
            if (--it->second == 0) old.orders.erase(it);
        }
    }
    const auto [it, added] = slot_of_.try_emplace(layer, slots_.size());
    if (added) {
        // The bounds only widen here: a layer that loses its last node keeps its slot and its
        // number. The emptiness tests must come before the push_back below.
        if (layer_numbers_.empty() || layer > highest_) highest_ = layer;
        if (layer_numbers_.empty() || layer < lowest_) lowest_ = layer;
        layer_numbers_.push_back(layer);
        slots_.emplace_back();
    }
    Slot& slot = slots_[it->second];
    prev_[node] = slot.tail;
    next_[node] = NONE;
    if (slot.tail == NONE) slot.head = node; else next_[slot.tail] = node;
    slot.tail = node;
    slot.size += 1;
    if (holds) slot.orders[order] += 1;
    layer_by_node_[node] = layer;
    placed_[node] = true;
}

const BiLayerMap::Slot* BiLayerMap::slot(std::int32_t layer) const {
    const auto it = slot_of_.find(layer);
    return it == slot_of_.end() ? nullptr : &slots_[it->second];
}

std::uint32_t BiLayerMap::first(std::int32_t layer) const {
    const Slot* s = slot(layer);
    return s == nullptr ? NONE : s->head;
}

std::size_t BiLayerMap::size(std::int32_t layer) const {
    const Slot* s = slot(layer);
    return s == nullptr ? 0 : s->size;
}

bool BiLayerMap::largest_model_order(std::int32_t layer, std::int32_t& out) const {
    const Slot* s = slot(layer);
    if (s == nullptr || s->orders.empty()) return false;
    out = s->orders.rbegin()->first;
    return true;
}

// A layer whose nodes hold no model order also gives false, and `out` is then left untouched.
bool BiLayerMap::smallest_model_order(std::int32_t layer, std::int32_t& out) const {
    const Slot* s = slot(layer);
    if (s == nullptr || s->orders.empty()) return false;
    out = s->orders.begin()->first;
    return true;
}

std::vector<std::uint32_t> BiLayerMap::list(std::int32_t layer) const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = first(layer); n != NONE; n = next_[n]) out.push_back(n);
    return out;
}

}  // namespace morvik::alg_layered::processors::node_promotion
