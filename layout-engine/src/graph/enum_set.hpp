// A set of members of one option enumeration, held in one 64-bit word (bit 1 << ordinal).
#pragma once

#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>

#include "graph/prop_value.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::graph {

// Stores a set of enumerators as bits of one word, so union, intersection and membership are
// single bit operations and equality compares the words. Iteration copies the word and strips its
// lowest set bit at each step, which gives ascending ordinals without scanning absent members. The
// text functions are built on that iteration.
template <RuvEnum E>
class EnumSet {
public:
    constexpr EnumSet() noexcept = default;
    constexpr EnumSet(std::initializer_list<E> members) noexcept {
        for (E m : members) add(m);
    }
    static constexpr EnumSet none() noexcept { return EnumSet(); }
    // Takes the word unchecked; a bit without an enumerator would still be counted by size() and
    // visited by iteration.
    static constexpr EnumSet from_bits(std::uint64_t bits) noexcept {
        EnumSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr std::uint64_t bits() const noexcept { return bits_; }
    constexpr bool contains(E m) const noexcept { return (bits_ & bit(m)) != 0; }
    constexpr void add(E m) noexcept { bits_ |= bit(m); }
    constexpr void insert(E m) noexcept { add(m); }
    constexpr void remove(E m) noexcept { bits_ &= ~bit(m); }
    constexpr bool empty() const noexcept { return bits_ == 0; }
    constexpr bool is_empty() const noexcept { return bits_ == 0; }
    constexpr std::size_t size() const noexcept { return static_cast<std::size_t>(__builtin_popcountll(bits_)); }

    constexpr EnumSet operator|(EnumSet o) const noexcept { return from_bits(bits_ | o.bits_); }
    constexpr EnumSet operator&(EnumSet o) const noexcept { return from_bits(bits_ & o.bits_); }

    // Members in ascending ordinal order: `for (E m : set)`.
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = E;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = E;
        constexpr iterator() noexcept = default;
        constexpr explicit iterator(std::uint64_t rest) noexcept : rest_(rest) {}
        // The bit number is cast straight to E, which needs ordinal(m) to equal the enumerator's
        // numeric value. The builtin is undefined for 0, so end() must not be dereferenced.
        constexpr E operator*() const noexcept { return static_cast<E>(__builtin_ctzll(rest_)); }
        constexpr iterator& operator++() noexcept {
            // Clears the lowest set bit: 0b1010 & 0b1001 leaves 0b1000, so after member 1 comes
            // member 3.
            rest_ &= rest_ - 1;
            return *this;
        }
        constexpr iterator operator++(int) noexcept {
            iterator t = *this;
            ++*this;
            return t;
        }
        friend constexpr bool operator==(const iterator&, const iterator&) = default;

    private:
        std::uint64_t rest_ = 0;
    };
    constexpr iterator begin() const noexcept { return iterator(bits_); }
    // An iterator is finished when no bits remain, so the end is the same for every set.
    constexpr iterator end() const noexcept { return iterator(0); }
    constexpr iterator iter() const noexcept { return begin(); }

    // "[A, B]" in ascending ordinal order; the empty set is "[]".
    std::string java_string_impl() const {
        std::string out = "[";
        bool first = true;
        for (E m : *this) {
            if (!first) out += ", ";
            first = false;
            out += enum_name(m);
        }
        out += "]";
        return out;
    }

    friend constexpr bool operator==(const EnumSet&, const EnumSet&) = default;

private:
    // The mask keeps the shift in its defined range; members have distinct bits only while their
    // ordinals lie in 0 to 63.
    static constexpr std::uint64_t bit(E m) noexcept { return std::uint64_t{1} << (ordinal(m) & 63u); }
    std::uint64_t bits_ = 0;
};

template <RuvEnum E>
std::string java_text(const EnumSet<E>& s) {
    return s.java_string_impl();
}
template <RuvEnum E>
std::string debug_text(const EnumSet<E>& s) {
    return s.java_string_impl();
}

template <RuvEnum E>
inline constexpr bool stores_default_v<EnumSet<E>> = true;

}  // namespace morvik::graph
