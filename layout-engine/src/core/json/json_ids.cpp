#include "core/json/json_ids.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "fail.hpp"
#include "json/writer.hpp"

namespace morvik::core::json {

namespace js = ::morvik::json;

namespace {

// The double converted to a 64-bit integer, saturating at both ends.
std::int64_t saturating_int64(double d) {
    if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The decimal digits of a number text without fraction and exponent, as the identifier of an
// integer: the text itself, except that a negative zero is "0". Nothing for other texts.
std::optional<std::string> integer_digits(std::string_view text) {
    if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.find_first_not_of('0') == std::string_view::npos) return "0";
    return std::string(text);
}

// A built value's text read as a compact document (any depth: the value was built, not read).
js::CompactDocument read_back(std::string_view text) {
    auto document = js::CompactDocument::parse(text, {.max_depth = std::numeric_limits<int>::max()});
    if (!document) fail("json ids: written text does not read back: " + document.error());
    return std::move(*document);
}

}  // namespace

std::expected<std::string, std::string> require_id(const js::CompactObject& object) {
    return require_id_value(object.find("id"));
}

std::expected<std::string, std::string> require_id_value(const js::CompactValue* id) {
    if (id == nullptr) return std::unexpected("Every element must have an id.");
    if (const std::optional<std::string_view> s = id->as_string()) return std::string(*s);
    if (const std::optional<std::string_view> text = id->number_text()) {
        // An integer written as such keeps its digits: going through a double would round one
        // beyond 2^53, and the node could no longer be found by its own identifier.
        if (const std::optional<std::string> digits = integer_digits(*text)) return *digits;
        const double d = js::number_to_double(*text);
        if (!std::isnan(d) && std::trunc(d) == d) return std::to_string(saturating_int64(d));
        return std::unexpected("Id must be a string or an integer: '" +
                               js::Number::from_checked_text(*text).canonical_text() + "'.");
    }
    return std::unexpected("Id must be a string or an integer: '" + js::to_string(*id) + "'.");
}

std::optional<std::string> id_string(const js::CompactValue& value) {
    if (const std::optional<std::string_view> s = value.as_string()) return std::string(*s);
    if (const std::optional<std::string_view> text = value.number_text()) {
        return js::Number::from_checked_text(*text).canonical_text();
    }
    return std::nullopt;
}

std::optional<std::string> id_string(const js::Value& value) {
    const std::string text = js::to_string(value);
    return id_string(read_back(text).root());
}

std::string json_value_to_string(const js::CompactValue& value) {
    switch (value.kind()) {
        case js::Kind::NIL: return "null";
        case js::Kind::BOOL: return *value.as_bool() ? "true" : "false";
        case js::Kind::NUMBER: return js::Number::from_checked_text(*value.number_text()).canonical_text();
        case js::Kind::STRING: return std::string(*value.as_string());
        case js::Kind::ARRAY:
        case js::Kind::OBJECT: return js::to_string(value);
    }
    return {};
}

std::string json_value_to_string(const js::Value& value) {
    const std::string text = js::to_string(value);
    return json_value_to_string(read_back(text).root());
}

}  // namespace morvik::core::json
