// The insertion-ordered map of option values that every graph element carries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph/prop_value.hpp"
#include "graph/property.hpp"

namespace morvik::graph {

// Entries stand in the order their identifiers were first stored; storing under a present identifier
// replaces the value in place, removing closes the gap. At most one value per identifier, whatever
// its type; typed reads see only a value of exactly the key's type.
class PropertyMap {
public:
    struct Entry {
        KeyId key;
        PropValue value;
    };

    PropertyMap() = default;
    PropertyMap(const PropertyMap& other) = default;
    PropertyMap& operator=(const PropertyMap& other) = default;
    PropertyMap(PropertyMap&&) noexcept = default;
    PropertyMap& operator=(PropertyMap&&) noexcept = default;
    ~PropertyMap() = default;

    // The stored value of type T; else the key's default (stored as well for the storing kinds, see
    // stores_default_v); else T's zero value.
    template <class T>
    T get(const Property<T>& key) {
        if (const T* v = find(key)) return *v;
        if (key.has_default()) return take_default(key);
        return T{};
    }
    // The same on a read-only map, for the kinds whose defaults are not stored.
    template <class T>
        requires(!stores_default_v<T>)
    T get(const Property<T>& key) const {
        if (const T* v = find(key)) return *v;
        if (key.has_default()) return key.make_default();
        return T{};
    }

    // Like get, but nothing instead of the zero value (no value of type T and no default function).
    template <class T>
    std::optional<T> get_opt(const Property<T>& key) {
        if (const T* v = find(key)) return *v;
        if (key.has_default()) return take_default(key);
        return std::nullopt;
    }
    template <class T>
        requires(!stores_default_v<T>)
    std::optional<T> get_opt(const Property<T>& key) const {
        if (const T* v = find(key)) return *v;
        if (key.has_default()) return key.make_default();
        return std::nullopt;
    }

    // The stored value of type T, or nothing; never uses the default, never changes the map.
    template <class T>
    std::optional<T> try_get(const Property<T>& key) const {
        if (const T* v = find(key)) return *v;
        return std::nullopt;
    }

    // Pointer to the stored value of type T without copying it, or null; never uses the default.
    template <class T>
    const T* find(const Property<T>& key) const noexcept {
        return find_typed<T>(key.key());
    }
    template <class T>
    T* find_mut(const Property<T>& key) noexcept {
        const PropertyMap& self = *this;
        return const_cast<T*>(self.find_typed<T>(key.key()));
    }

    // Reads by identifier text: the value under exactly that identifier when it has type T.
    template <class T>
    std::optional<T> try_get_by_id(std::string_view id) const {
        std::optional<KeyId> k = find_key(id);
        if (!k) return std::nullopt;
        if (const T* v = find_typed<T>(*k)) return *v;
        return std::nullopt;
    }

    template <class T>
    void set(const Property<T>& key, std::type_identity_t<T> value) {
        // Replacing a value of the same type writes into the stored value in place.
        const KeyId k = key.key();
        const std::ptrdiff_t i = index_of(k);
        if (i >= 0) {
            PropValue& stored = entries_[static_cast<std::size_t>(i)].value;
            if (T* slot = stored.template get_if<T>()) {
                *slot = std::move(value);
            } else {
                stored.template emplace<T>(std::move(value));
            }
            return;
        }
        append(k, PropValue(std::in_place_type<T>, std::move(value)));
    }

    bool has(const PropertyKey& key) const noexcept { return index_of(key.key()) >= 0; }
    bool has(std::string_view id) const noexcept;

    void unset(const PropertyKey& key) { remove(key.key()); }
    void unset(std::string_view id);

    // Stores an already made value unchanged under the identifier (replace in place or append).
    void set_by_id(std::string_view id, std::unique_ptr<PropValue> value);
    void set_by_id(std::string_view id, PropValue value);
    // The stored value under the identifier, whatever its type, or null.
    const PropValue* value_by_id(std::string_view id) const noexcept;

    // Copies every entry of other (values cloned) in other's order: same identifiers replaced in
    // place, the others appended.
    void copy_from(const PropertyMap& other);

    // Copies of every entry in insertion order.
    std::vector<std::pair<std::string, std::unique_ptr<PropValue>>> entries() const;
    // The entries themselves, in insertion order, without copying.
    const std::vector<Entry>& raw_entries() const noexcept { return entries_; }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    void clear() noexcept { entries_.clear(); }

    // Same number of entries and, for each entry, an equal value (eq_value) under the same
    // identifier in the other map; order does not matter.
    friend bool operator==(const PropertyMap& a, const PropertyMap& b);

    // "{id: value, ...}" with each value's debug text.
    std::string debug_text() const;

    // Stores an owned value under an interned key (replace in place or append).
    void store(KeyId key, std::unique_ptr<PropValue> value);
    void store(KeyId key, PropValue value);
    // Stores a copy of the value (replace in place or append).
    void store_copy(KeyId key, const PropValue& value);
    void remove(KeyId key);

private:
    std::ptrdiff_t index_of(KeyId key) const noexcept {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key == key) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }

    template <class T>
    const T* find_typed(KeyId key) const noexcept {
        for (const Entry& e : entries_) {
            if (e.key == key) return e.value.template get_if<T>();
        }
        return nullptr;
    }

    template <class T>
    T take_default(const Property<T>& key) {
        T d = key.make_default();
        if constexpr (stores_default_v<T>) set(key, d);
        return d;
    }

    void append(KeyId key, PropValue value) {
        // Room for two entries from the first one: most maps hold one or two values, and an entry
        // holds small values itself, so a larger first block costs more memory than the growth
        // steps it saves.
        if (entries_.capacity() == 0) entries_.reserve(2);
#ifdef MORVIK_MOVE_PROPERTY_ENTRIES
        move_entries();
#endif
        entries_.push_back({key, std::move(value)});
    }

#ifdef MORVIK_MOVE_PROPERTY_ENTRIES
    // Sanitizer builds move the entries to fresh memory before every insertion and removal: a
    // pointer to a value held in an entry, kept across a change of its map, then points into freed
    // memory at its next use, as a growth of the entries would leave it in a release build.
    void move_entries() {
        std::vector<Entry> moved;
        moved.reserve(entries_.size() + 2);
        for (Entry& e : entries_) moved.push_back(std::move(e));
        entries_.swap(moved);
    }
#endif

    std::vector<Entry> entries_;
};

}  // namespace morvik::graph
