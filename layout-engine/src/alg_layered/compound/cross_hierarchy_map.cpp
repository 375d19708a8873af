/*
 * Stores the segments of an edge in a vector of entries, with a hash index from edge to entry
 * position, so lookup is quick while iteration follows first insertion. put fills both containers
 * together and nothing here removes an entry, which keeps the stored positions right. The text
 * forms walk the entries, so equal insertion orders give equal text.
 */
#include "alg_layered/compound/cross_hierarchy_map.hpp"

namespace morvik::alg_layered::compound {

void CrossHierarchyMap::put(graph::LEdgeId edge, CrossHierarchyEdge segment) {
    // The offered position is the current size, so this must run before the entry is appended; for
    // a known edge it is ignored and the old position used.
    const auto [it, inserted] = index_.try_emplace(edge, entries_.size());
    if (inserted) entries_.emplace_back(edge, std::vector<CrossHierarchyEdge>{});
    entries_[it->second].second.push_back(segment);
}

const std::vector<CrossHierarchyEdge>* CrossHierarchyMap::find(graph::LEdgeId edge) const {
    const auto it = index_.find(edge);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool operator==(const CrossHierarchyMap& a, const CrossHierarchyMap& b) {
    if (a.size() != b.size()) return false;
    // Keys are unique within a map, so equal sizes and a match for each key of b rule out an extra
    // key in a.
    for (const auto& [edge, segments] : b.entries_) {
        const std::vector<CrossHierarchyEdge>* own = a.find(edge);
        if (!own || *own != segments) return false;
    }
    return true;
}

std::string debug_text(const CrossHierarchyEdge& segment) {
    return "CrossHierarchyEdge { edge: " + morvik::graph::debug_text(segment.edge) +
           ", graph: " + morvik::graph::debug_text(segment.graph) +
           ", port_type: " + std::string(morvik::graph::enum_name(segment.port_type)) + " }";
}

std::string debug_text(const CrossHierarchyMap& map) {
    std::string out = "CrossHierarchyMap({";
    bool first_entry = true;
    for (const auto& [edge, segments] : map.entries()) {
        if (!first_entry) out += ", ";
        first_entry = false;
        out += morvik::graph::debug_text(edge) + ": [";
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (i) out += ", ";
            out += debug_text(segments[i]);
        }
        out += "]";
    }
    return out + "})";
}

std::string java_text(const CrossHierarchyMap& map) { return debug_text(map); }

}  // namespace morvik::alg_layered::compound
