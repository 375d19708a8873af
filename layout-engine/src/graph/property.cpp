#include "graph/property.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvik::graph {

namespace {

// Process-wide table of identifier texts. Texts are few (the registered option ids and the internal
// property keys) and are never removed; lookups by key are a vector index.
struct KeyTable {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::string>> texts{};  // index = key - 1
    std::unordered_map<std::string_view, KeyId> by_text;
};

KeyTable& key_table() {
    static KeyTable table;
    return table;
}

}  // namespace

KeyId intern_key(std::string_view id) {
    KeyTable& t = key_table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.by_text.find(id); it != t.by_text.end()) return it->second;
    t.texts.push_back(std::make_unique<std::string>(id));
    auto key = static_cast<KeyId>(t.texts.size());
    t.by_text.emplace(*t.texts.back(), key);
    return key;
}

std::optional<KeyId> find_key(std::string_view id) noexcept {
    KeyTable& t = key_table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.by_text.find(id); it != t.by_text.end()) return it->second;
    return std::nullopt;
}

std::string_view key_text(KeyId key) noexcept {
    KeyTable& t = key_table();
    std::lock_guard lock(t.mutex);
    if (key == 0 || key > t.texts.size()) return {};
    return *t.texts[key - 1];
}

}  // namespace morvik::graph
