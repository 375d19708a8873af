#include "core/json/json_ids.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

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

}  // namespace

std::expected<std::string, std::string> require_id(const js::Object& object) { return require_id_value(object.find("id")); }

std::expected<std::string, std::string> require_id_value(const js::Value* id) {
    if (id == nullptr) return std::unexpected("Every element must have an id.");
    if (const std::string* s = id->as_string()) return *s;
    if (const js::Number* n = id->as_number()) {
        // An integer written as such keeps its digits: going through a double would round one
        // beyond 2^53, and the node could no longer be found by its own identifier.
        if (const std::optional<std::string> digits = integer_digits(n->text())) return *digits;
        const double d = n->to_double();
        if (!std::isnan(d) && std::trunc(d) == d) return std::to_string(saturating_int64(d));
        return std::unexpected("Id must be a string or an integer: '" + n->canonical_text() + "'.");
    }
    return std::unexpected("Id must be a string or an integer: '" + js::to_string(*id) + "'.");
}

std::optional<std::string> id_string(const js::Value& value) {
    if (const std::string* s = value.as_string()) return *s;
    if (const js::Number* n = value.as_number()) return n->canonical_text();
    return std::nullopt;
}

std::string json_value_to_string(const js::Value& value) {
    switch (value.kind()) {
        case js::Kind::NIL: return "null";
        case js::Kind::BOOL: return *value.as_bool() ? "true" : "false";
        case js::Kind::NUMBER: return value.as_number()->canonical_text();
        case js::Kind::STRING: return *value.as_string();
        case js::Kind::ARRAY:
        case js::Kind::OBJECT: return js::to_string(value);
    }
    return {};
}

}  // namespace morvik::core::json
