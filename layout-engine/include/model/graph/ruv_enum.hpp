// The text interface of option enumerations: one constexpr table of member names in ordinal order,
// through which names are parsed and written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace morvik::graph {

// An option enumeration is an `enum class` with members numbered from 0 and two functions found by
// argument-dependent lookup: `ruv_enum_names(E)` giving the member names in ordinal order and
// `ruv_enum_type_name(E)` giving the type's name. `MORVIK_RUV_ENUM` declares all three at once.
template <class E>
concept RuvEnum = std::is_enum_v<E> && requires(E e) {
    { ruv_enum_names(e) } -> std::convertible_to<std::span<const std::string_view>>;
    { ruv_enum_type_name(e) } -> std::convertible_to<std::string_view>;
};

template <RuvEnum E>
constexpr std::span<const std::string_view> enum_names() noexcept {
    return ruv_enum_names(E{});
}

template <RuvEnum E>
constexpr std::size_t enum_count() noexcept {
    return enum_names<E>().size();
}

template <RuvEnum E>
constexpr std::size_t ordinal(E e) noexcept {
    return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(e));
}

// The member's name; an out-of-range value (never produced by this code) gives "?".
template <RuvEnum E>
constexpr std::string_view enum_name(E e) noexcept {
    auto names = enum_names<E>();
    std::size_t i = ordinal(e);
    return i < names.size() ? names[i] : std::string_view("?");
}

// The member whose name equals the text exactly (byte for byte, case-sensitive), or nothing.
template <RuvEnum E>
constexpr std::optional<E> from_name(std::string_view text) noexcept {
    auto names = enum_names<E>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The member with the given ordinal, or nothing.
template <RuvEnum E>
constexpr std::optional<E> from_ordinal(std::size_t i) noexcept {
    if (i < enum_count<E>()) return static_cast<E>(i);
    return std::nullopt;
}

// Text form and debug text of a member: its name.
template <RuvEnum E>
std::string java_text(E e) {
    return std::string(enum_name(e));
}
template <RuvEnum E>
std::string debug_text(E e) {
    return std::string(enum_name(e));
}

namespace detail {

constexpr std::size_t count_enum_names(std::string_view list) {
    std::size_t n = list.empty() ? 0 : 1;
    for (char c : list) n += (c == ',');
    return n;
}

// Splits the stringised member list "A, B, C" into its names.
template <std::size_t N>
constexpr std::array<std::string_view, N> split_enum_names(std::string_view list) {
    std::array<std::string_view, N> out{};
    std::size_t k = 0;
    std::size_t i = 0;
    while (k < N) {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\n' || list[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < list.size() && list[i] != ',' && list[i] != ' ' && list[i] != '\n' && list[i] != '\t') ++i;
        out[k++] = list.substr(start, i - start);
        while (i < list.size() && list[i] != ',') ++i;
        ++i;
    }
    return out;
}

}  // namespace detail

}  // namespace morvik::graph

// Declares `enum class Name : std::uint8_t { members... }` together with its name table and the two
// lookup hooks of RuvEnum. Use it at namespace scope:
//   MORVIK_RUV_ENUM(Direction, UNDEFINED, RIGHT, LEFT, DOWN, UP)
#define MORVIK_RUV_ENUM(Name, ...)                                                                   \
    enum class Name : std::uint8_t { __VA_ARGS__ };                                                  \
    inline constexpr auto Name##_NAME_TABLE = ::morvik::graph::detail::split_enum_names<             \
        ::morvik::graph::detail::count_enum_names(#__VA_ARGS__)>(#__VA_ARGS__);                      \
    constexpr std::span<const std::string_view> ruv_enum_names(Name) noexcept {                     \
        return Name##_NAME_TABLE;                                                                    \
    }                                                                                                \
    constexpr std::string_view ruv_enum_type_name(Name) noexcept { return #Name; }
