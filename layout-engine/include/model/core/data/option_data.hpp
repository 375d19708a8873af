// The metadata record of one registered layout option.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/data/option.hpp"
#include "graph/prop_value.hpp"

namespace morvik::core::data {

enum class OptionType : std::uint8_t { String, Boolean, Int, Double, Enum, EnumSet, Object, Unparseable };

// Text to an owned value, or null for no value.
using ValueParser = std::unique_ptr<graph::PropValue> (*)(std::string_view text);
// The default of a typed key as an owned value, or null when it has none.
using DefaultBoxer = std::unique_ptr<graph::PropValue> (*)(const graph::PropertyKey& key);

// Texts are static (they must outlive every registry that holds the record).
struct OptionData {
    OptionType option_type = OptionType::Unparseable;
    ValueParser parser = nullptr;  // present exactly for Enum, EnumSet and Object
    std::string_view id;
    std::string_view group;
    std::span<const std::string_view> legacy_ids;
    OptionTargets targets = 0;
    // The option's typed key (static) and how to box its default; both null for a record made by
    // hand.
    const graph::PropertyKey* key = nullptr;
    DefaultBoxer boxed_default = nullptr;

    // The value of the option's kind read from an option text, or null.
    std::unique_ptr<graph::PropValue> parse_value(std::string_view text) const;
    // The option's default as a stored value, or null when it has none.
    std::unique_ptr<graph::PropValue> default_value() const {
        return key != nullptr && boxed_default != nullptr ? boxed_default(*key) : nullptr;
    }
};

// The group of an identifier: the dotted path between the prefix and the last segment, empty when
// there is none ("spacing" for "org.vedidiz.ruv.spacing.nodeNode" with prefix "org.vedidiz.ruv.").
// A view into `id`.
constexpr std::string_view option_group(std::string_view id, std::string_view prefix) noexcept {
    if (id.substr(0, prefix.size()) != prefix) return {};
    std::string_view rest = id.substr(prefix.size());
    std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) return {};
    return rest.substr(0, dot);
}

}  // namespace morvik::core::data
