// Texts made from JSON values while reading RUV JSON: element identifiers, identifier references
// and option texts.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "json/compact.hpp"
#include "json/value.hpp"

namespace morvik::core::json {

// The identifier of a node, port, edge or section object: its "id" string, or its "id" number
// when that has no fractional part: an integer text keeps its digits exactly (a negative zero
// gives "0"), any other integral number is written as a 64-bit integer (saturating), so 5, 5.0 and
// 5e0 all give "5". Fails with "Every element must have an id." or "Id must be a string or an
// integer: '<value>'.".
std::expected<std::string, std::string> require_id(const ::morvik::json::CompactObject& object);
// The same from the object's "id" value, nullptr when it has none.
std::expected<std::string, std::string> require_id_value(const ::morvik::json::CompactValue* id);

// The text of an identifier reference: a string itself, a number in its JSON text (5 gives "5",
// 5.0 gives "5.0"); nothing for other values.
std::optional<std::string> id_string(const ::morvik::json::CompactValue& value);
std::optional<std::string> id_string(const ::morvik::json::Value& value);

// The option text of a JSON value: "null", "true", "false", a number's JSON text, a string itself,
// the compact text of an array or object.
std::string json_value_to_string(const ::morvik::json::CompactValue& value);
std::string json_value_to_string(const ::morvik::json::Value& value);

}  // namespace morvik::core::json
