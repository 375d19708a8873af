// Points as keys of hash maps that are only probed, never iterated: keyed by the raw bit patterns
// of their coordinates, so 0.0 and -0.0 are different keys and a NaN point finds itself.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/kvector.hpp"

namespace morvik::alg_common::vovav {

struct PointKey {
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    static constexpr PointKey of(const graph::KVector& p) noexcept {
        return {std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(p.y)};
    }
    friend constexpr bool operator==(const PointKey&, const PointKey&) = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const noexcept {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ULL;
        h ^= (k.y + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A map from points to values that is only probed and filled, never iterated: open addressing
// with linear probing in one array, so that filling and probing allocate nothing per entry.
// `find` gives a pointer to the held (key, value) pair, or `end()` (null) when the key is absent.
template <class V>
class PointMap {
public:
    using value_type = std::pair<PointKey, V>;

    void reserve(std::size_t n) {
        std::size_t capacity = 16;
        while (capacity < 2 * n) capacity *= 2;
        if (capacity > slots_.size()) rehash(capacity);
    }

    std::size_t size() const noexcept { return size_; }
    const value_type* end() const noexcept { return nullptr; }
    value_type* end() noexcept { return nullptr; }

    const value_type* find(const PointKey& k) const noexcept {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = first_slot(k);; i = (i + 1) & (slots_.size() - 1)) {
            if (!used_[i]) return nullptr;
            if (slots_[i].first == k) return &slots_[i];
        }
    }
    value_type* find(const PointKey& k) noexcept {
        return const_cast<value_type*>(static_cast<const PointMap&>(*this).find(k));
    }
    bool contains(const PointKey& k) const noexcept { return find(k) != nullptr; }

    // Inserts unless the key is held; the held or new pair and whether it is new.
    std::pair<value_type*, bool> emplace(const PointKey& k, V value) {
        if (2 * (size_ + 1) > slots_.size()) rehash(slots_.empty() ? 16 : 2 * slots_.size());
        std::size_t i = first_slot(k);
        for (; used_[i]; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].first == k) return {&slots_[i], false};
        }
        used_[i] = 1;
        slots_[i] = value_type{k, std::move(value)};
        ++size_;
        return {&slots_[i], true};
    }
    void insert_or_assign(const PointKey& k, V value) {
        const auto [held, fresh] = emplace(k, value);
        if (!fresh) held->second = std::move(value);
    }
    V& operator[](const PointKey& k) { return emplace(k, V{}).first->second; }

    // Forgets every entry and keeps the table.
    void clear() noexcept {
        std::fill(used_.begin(), used_.end(), std::uint8_t{0});
        size_ = 0;
    }

private:
    // The high bits of the coordinates' bits multiplied by odd constants: coordinates with many zero
    // low bits still spread over the table.
    std::size_t first_slot(const PointKey& k) const noexcept {
        const std::uint64_t h = (k.x * 0x9E3779B97F4A7C15ULL) ^ ((k.y ^ (k.y >> 29)) * 0xC2B2AE3D27D4EB4FULL);
        return static_cast<std::size_t>((h ^ (h >> 32)) * 0xD6E8FEB86659FD93ULL >> shift_);
    }

    void rehash(std::size_t capacity) {
        shift_ = 64 - std::countr_zero(capacity);
        std::vector<value_type> old_slots(capacity);
        std::vector<std::uint8_t> old_used(capacity, 0);
        old_slots.swap(slots_);
        old_used.swap(used_);
        size_ = 0;
        for (std::size_t i = 0; i < old_slots.size(); ++i) {
            if (old_used[i]) emplace(old_slots[i].first, std::move(old_slots[i].second));
        }
    }

    std::vector<value_type> slots_;
    std::vector<std::uint8_t> used_;
    std::size_t size_ = 0;
    int shift_ = 64;  // 64 less the binary logarithm of the table size
};

}  // namespace morvik::alg_common::vovav
