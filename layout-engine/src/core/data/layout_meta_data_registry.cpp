/*
 * Keeps the registered option records in one list and finds them by text. A map leads from each
 * full and legacy identifier to a position in that list. Suffix lookups try the map first, then
 * scan the full identifiers, and only then the legacy ones.
 */
#include "core/data/layout_meta_data_registry.hpp"

namespace morvik::core::data {

namespace {

// The identifier equals the key or ends with it right after a '.'.
bool matches_suffix(std::string_view id, std::string_view key) noexcept {
    if (id.size() < key.size() || id.substr(id.size() - key.size()) != key) return false;
    // For the key "b.c", "a.b.c" matches and "a.xb.c" does not. The size test comes first because
    // an equal length leaves no character before the key.
    return id.size() == key.size() || id[id.size() - key.size() - 1] == '.';
}

}  // namespace

void LayoutMetaDataRegistry::register_option(const OptionData& option) {
    std::size_t position = options_.size();
    index_[option.id] = position;
    for (std::string_view legacy : option.legacy_ids) index_[legacy] = position;
    options_.push_back(option);
}

const OptionData* LayoutMetaDataRegistry::option_by_id(std::string_view id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &options_[it->second];
}

const OptionData* LayoutMetaDataRegistry::option_by_suffix(std::string_view key) const {
    if (key.empty()) return nullptr;
    if (const OptionData* exact = option_by_id(key)) return exact;
    const OptionData* found = nullptr;
    for (const OptionData& o : options_) {
        if (matches_suffix(o.id, key)) {
            // A second match makes the key ambiguous, and legacy identifiers are then not tried.
            if (found) return nullptr;
            found = &o;
        }
    }
    if (found) return found;
    for (const OptionData& o : options_) {
        for (std::string_view legacy : o.legacy_ids) {
            if (matches_suffix(legacy, key)) {
                // Two matching legacy identifiers give null even when both belong to one option.
                if (found) return nullptr;
                found = &o;
            }
        }
    }
    return found;
}

}  // namespace morvik::core::data
