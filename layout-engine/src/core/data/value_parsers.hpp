// The text parsers that option records point to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "graph/enum_set.hpp"
#include "graph/prop_value.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::core::data {

// An unsigned decimal ordinal: an optional '+' and one or more ASCII digits, nothing else; nothing
// on overflow of 64 bits.
std::optional<std::uint64_t> parse_unsigned_ordinal(std::string_view text) noexcept;

// The member named exactly by the text, else the member with the ordinal the text gives.
template <graph::RuvEnum E>
std::optional<E> parse_enum_value(std::string_view text) noexcept {
    if (auto e = graph::from_name<E>(text)) return e;
    if (auto n = parse_unsigned_ordinal(text); n && *n < graph::enum_count<E>()) return static_cast<E>(*n);
    return std::nullopt;
}

// The set named by the text ("[V_TOP, H_LEFT]", "V_TOP,H_LEFT", "3"), or nothing.
template <graph::RuvEnum E>
std::optional<graph::EnumSet<E>> parse_enumset_value(std::string_view text);

// Parsers with the common signature (null = no value).
template <graph::RuvEnum E>
std::unique_ptr<graph::PropValue> parse_enum(std::string_view text) {
    if (auto e = parse_enum_value<E>(text)) return graph::make_value<E>(*e);
    return nullptr;
}
template <graph::RuvEnum E>
std::unique_ptr<graph::PropValue> parse_enumset(std::string_view text) {
    if (auto s = parse_enumset_value<E>(text)) return graph::make_value<graph::EnumSet<E>>(*s);
    return nullptr;
}
std::unique_ptr<graph::PropValue> parse_margin(std::string_view text);
std::unique_ptr<graph::PropValue> parse_kvector(std::string_view text);
std::unique_ptr<graph::PropValue> parse_kvectorchain(std::string_view text);
std::unique_ptr<graph::PropValue> parse_individual_spacings(std::string_view text);

namespace detail {
// Splits at '[', ']', ' ' and ','; calls f(piece) for every piece that is not blank; stops and
// returns false when f does.
template <class F>
bool for_each_enumset_piece(std::string_view text, F&& f);
bool is_blank_piece(std::string_view piece) noexcept;
}  // namespace detail

template <class F>
bool detail::for_each_enumset_piece(std::string_view text, F&& f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '[' || text[i] == ']' || text[i] == ' ' || text[i] == ',') {
            std::string_view piece = text.substr(start, i - start);
            if (!is_blank_piece(piece) && !f(piece)) return false;
            start = i + 1;
        }
    }
    return true;
}

template <graph::RuvEnum E>
std::optional<graph::EnumSet<E>> parse_enumset_value(std::string_view text) {
    graph::EnumSet<E> set;
    bool ok = detail::for_each_enumset_piece(text, [&](std::string_view piece) {
        auto e = parse_enum_value<E>(piece);
        if (!e) return false;
        set.add(*e);
        return true;
    });
    if (!ok) return std::nullopt;
    return set;
}

}  // namespace morvik::core::data
