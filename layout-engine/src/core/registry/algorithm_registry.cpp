/*
 * Finds registered algorithms by full identifier or by a dotted suffix that fits just one of them,
 * with null as the answer otherwise.
 */
#include "core/registry/algorithm_registry.hpp"

namespace morvik::core {

const AlgorithmData* AlgorithmRegistry::by_id(std::string_view identifier) const {
    for (const AlgorithmData& entry : entries_) {
        if (entry.identifier == identifier) return &entry;
    }
    return nullptr;
}

const AlgorithmData* AlgorithmRegistry::by_suffix(std::string_view text) const {
    if (text.empty()) return nullptr;
    if (const AlgorithmData* exact = by_id(text)) return exact;
    const AlgorithmData* candidate = nullptr;
    for (const AlgorithmData& entry : entries_) {
        std::string_view id = entry.identifier;
        // The suffix must start right after a dot: "box" finds "org.vedidiz.ruv.box", but "ox"
        // does not.
        if (id.size() > text.size() && id.ends_with(text) && id[id.size() - text.size() - 1] == '.') {
            if (candidate != nullptr) return nullptr;
            candidate = &entry;
        }
    }
    return candidate;
}

}  // namespace morvik::core
