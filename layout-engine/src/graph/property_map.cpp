/*
 * Keeps property values in a list of entries addressed by interned key. Writers look for the key
 * first and either replace the value in place or append a new entry, so a key occurs once and
 * keeps its first position. Access by text id goes through the key table before it reaches the
 * entries.
 */
#include "graph/property_map.hpp"

namespace morvik::graph {

void PropertyMap::store(KeyId key, PropValue value) {
    std::ptrdiff_t i = index_of(key);
    if (i >= 0) {
        entries_[static_cast<std::size_t>(i)].value = std::move(value);
    } else {
        append(key, std::move(value));
    }
}

// A null pointer leaves the map unchanged; it does not remove an existing value.
void PropertyMap::store(KeyId key, std::unique_ptr<PropValue> value) {
    if (value) store(key, std::move(*value));
}

void PropertyMap::store_copy(KeyId key, const PropValue& value) {
    std::ptrdiff_t i = index_of(key);
    if (i >= 0) {
        entries_[static_cast<std::size_t>(i)].value = value;
    } else {
        append(key, value);
    }
}

void PropertyMap::remove(KeyId key) {
    std::ptrdiff_t i = index_of(key);
    if (i < 0) return;
#ifdef MORVIK_MOVE_PROPERTY_ENTRIES
    move_entries();
#endif
    // Erasing closes the gap, so the remaining entries keep their order.
    entries_.erase(entries_.begin() + i);
}

bool PropertyMap::has(std::string_view id) const noexcept {
    // find_key does not add unknown texts to the key table, so queries do not make it grow; the
    // setters use intern_key instead.
    std::optional<KeyId> k = find_key(id);
    return k && index_of(*k) >= 0;
}

void PropertyMap::unset(std::string_view id) {
    if (std::optional<KeyId> k = find_key(id)) remove(*k);
}

void PropertyMap::set_by_id(std::string_view id, std::unique_ptr<PropValue> value) {
    if (!value) return;
    store(intern_key(id), std::move(*value));
}

void PropertyMap::set_by_id(std::string_view id, PropValue value) { store(intern_key(id), std::move(value)); }

// The pointer leads into entries_, so do not hold it across a store or remove.
const PropValue* PropertyMap::value_by_id(std::string_view id) const noexcept {
    std::optional<KeyId> k = find_key(id);
    if (!k) return nullptr;
    std::ptrdiff_t i = index_of(*k);
    return i >= 0 ? &entries_[static_cast<std::size_t>(i)].value : nullptr;
}

// Values from other win on shared keys; entries found only in this map stay.
void PropertyMap::copy_from(const PropertyMap& other) {
    if (this == &other) return;
    for (const Entry& e : other.entries_) store_copy(e.key, e.value);
}

std::vector<std::pair<std::string, std::unique_ptr<PropValue>>> PropertyMap::entries() const {
    std::vector<std::pair<std::string, std::unique_ptr<PropValue>>> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.emplace_back(std::string(key_text(e.key)), e.value.clone_box());
    return out;
}

bool operator==(const PropertyMap& a, const PropertyMap& b) {
    // With equal sizes and unique keys, finding each entry of a in b is enough, and the order of
    // insertion does not matter.
    if (a.entries_.size() != b.entries_.size()) return false;
    for (const PropertyMap::Entry& e : a.entries_) {
        std::ptrdiff_t i = b.index_of(e.key);
        if (i < 0) return false;
        if (!e.value.eq_value(b.entries_[static_cast<std::size_t>(i)].value)) return false;
    }
    return true;
}

std::string PropertyMap::debug_text() const {
    std::string out = "{";
    bool first = true;
    for (const Entry& e : entries_) {
        if (!first) out += ", ";
        first = false;
        out += key_text(e.key);
        out += ": ";
        out += e.value.debug_text();
    }
    out += "}";
    return out;
}

}  // namespace morvik::graph
