// The registry of known layout options: records in registration order and an index by identifier.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/option_data.hpp"

namespace morvik::core::data {

class LayoutMetaDataRegistry {
public:
    // Appends the record; its id and legacy ids point at it (a later registration of the same text
    // wins for exact lookups, the earlier record stays in the list).
    void register_option(const OptionData& option);

    // The record whose id or one of whose legacy ids equals the text exactly.
    const OptionData* option_by_id(std::string_view id) const;
    // The record for a key as written in RUV JSON: full or legacy id, else a unique dotted suffix of
    // an id, else a unique dotted suffix of a legacy id.
    const OptionData* option_by_suffix(std::string_view key) const;

    const std::vector<OptionData>& options() const noexcept { return options_; }
    std::size_t size() const noexcept { return options_.size(); }

private:
    std::vector<OptionData> options_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace morvik::core::data
