/*
 * Holds the non-template text parsers: the ordinal parser behind enum values, and thin wrappers
 * that box what the graph types parse. A failed parse becomes null, so callers need only one test.
 */
#include "core/data/value_parsers.hpp"

#include "core/util/java_text.hpp"
#include "graph/individual_spacings.hpp"
#include "graph/kvector.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {

std::optional<std::uint64_t> parse_unsigned_ordinal(std::string_view text) noexcept {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic wraps silently. After
        // 1844674407370955161 a digit 5 still fits, giving the largest 64-bit value, while a digit
        // 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool detail::is_blank_piece(std::string_view piece) noexcept { return util::is_blank(piece); }

std::unique_ptr<graph::PropValue> parse_margin(std::string_view text) {
    auto s = graph::Spacing::parse(text);
    if (!s) return nullptr;
    return graph::make_value<graph::Spacing>(*s);
}

std::unique_ptr<graph::PropValue> parse_kvector(std::string_view text) {
    auto v = graph::KVector::parse(text);
    if (!v) return nullptr;
    return graph::make_value<graph::KVector>(*v);
}

std::unique_ptr<graph::PropValue> parse_kvectorchain(std::string_view text) {
    auto c = graph::KVectorChain::parse(text);
    if (!c) return nullptr;
    return graph::make_value<graph::KVectorChain>(std::move(*c));
}

// The text is ignored: whatever it says, the result is a default-constructed value and never null.
std::unique_ptr<graph::PropValue> parse_individual_spacings(std::string_view) {
    return graph::make_value<graph::IndividualSpacings>(graph::IndividualSpacings{});
}

}  // namespace morvik::core::data
