/*
 * Turns the text of an option into a boxed value, with null standing for no value. Strings,
 * booleans and numbers are parsed here by the option's type, while enums, enum sets and objects go
 * to the parser that the option record carries.
 */
#include "core/data/option_data.hpp"

#include <limits>
#include <string>

#include "core/util/java_text.hpp"

namespace morvik::core::data {

namespace {

// Only the first argument is folded to lower case, so the second must already be lower case.
bool ascii_iequals(std::string_view a, std::string_view lower) noexcept {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

std::unique_ptr<graph::PropValue> parse_boolean(std::string_view text) {
    if (ascii_iequals(text, "true")) return graph::make_value<bool>(true);
    if (ascii_iequals(text, "false")) return graph::make_value<bool>(false);
    return nullptr;
}

std::unique_ptr<graph::PropValue> parse_int(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return nullptr;
    // Accumulate the magnitude, stopping once it is beyond any 32-bit value.
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return nullptr;
        // Once past the limit the magnitude stops growing, so long input cannot overflow, yet the
        // loop still rejects a later non-digit. For "99999999999" it stays at 9999999999, which
        // the range check refuses. The limit itself must pass, since "-2147483648" is valid.
        if (magnitude <= 0x80000000LL) magnitude = magnitude * 10 + (c - '0');
    }
    long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    return graph::make_value<std::int32_t>(static_cast<std::int32_t>(value));
}

std::unique_ptr<graph::PropValue> parse_double(std::string_view text) {
    std::string_view t = util::trim_white_space(text);
    if (!t.empty()) {
        char last = t.back();
        // One type suffix is dropped after trimming, so " 1.5f " is parsed as "1.5".
        if (last == 'd' || last == 'D' || last == 'f' || last == 'F') t.remove_suffix(1);
    }
    auto v = util::parse_float(t);
    if (!v) return nullptr;
    return graph::make_value<double>(*v);
}

}  // namespace

std::unique_ptr<graph::PropValue> OptionData::parse_value(std::string_view text) const {
    // Empty text can still mean an empty set, so an enum set's parser gets to see it; for other
    // types it is no value.
    if (text.empty()) {
        if (option_type == OptionType::EnumSet && parser) return parser(text);
        return nullptr;
    }
    // Tested before the type, so even a string option cannot hold the text "null".
    if (text == "null") return nullptr;
    switch (option_type) {
        case OptionType::String:
            return graph::make_value<std::string>(std::string(text));
        case OptionType::Boolean:
            return parse_boolean(text);
        case OptionType::Int:
            return parse_int(text);
        case OptionType::Double:
            return parse_double(text);
        case OptionType::Enum:
        case OptionType::EnumSet:
        case OptionType::Object:
            return parser ? parser(text) : nullptr;
        case OptionType::Unparseable:
            return nullptr;
    }
    return nullptr;
}

}  // namespace morvik::core::data
