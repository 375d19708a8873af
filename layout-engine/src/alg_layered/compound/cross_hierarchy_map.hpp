// The root graph's record of the segment edges that stand for each edge crossing hierarchy levels,
// carried from the cross-hierarchy preprocessing to its postprocessing.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"

namespace morvik::alg_layered::compound {

// One segment of an edge that crosses hierarchy levels: an edge lying inside one graph. OUTPUT
// segments lie on the way out from the source to the graph holding both ends, INPUT segments on the
// way in to the target; segments of inside self loops are OUTPUT.
struct CrossHierarchyEdge {
    graph::LEdgeId edge;
    graph::LGraphId graph;
    options_gen::PortType port_type = options_gen::PortType::UNDEFINED;

    friend bool operator==(const CrossHierarchyEdge&, const CrossHierarchyEdge&) = default;
};

// From each crossing edge to its segments in the order they were added. Keys keep the order of
// their first insertion; lookups go through an index.
class CrossHierarchyMap {
public:
    using Entry = std::pair<graph::LEdgeId, std::vector<CrossHierarchyEdge>>;

    // Appends the segment to the edge's list, the edge becoming the last key when it is new.
    void put(graph::LEdgeId edge, CrossHierarchyEdge segment);
    // The edge's segments, or null when the edge is no key.
    const std::vector<CrossHierarchyEdge>* find(graph::LEdgeId edge) const;
    // The entries in key order.
    const std::vector<Entry>& entries() const noexcept { return entries_; }
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

    // Equal when both have the same keys with equal lists, whatever the order of the keys.
    friend bool operator==(const CrossHierarchyMap& a, const CrossHierarchyMap& b);

private:
    std::vector<Entry> entries_;
    std::unordered_map<graph::LEdgeId, std::size_t> index_;
};

// "CrossHierarchyEdge { edge: LEdgeId(9), graph: LGraphId(1), port_type: OUTPUT }".
std::string debug_text(const CrossHierarchyEdge& segment);
// "CrossHierarchyMap({LEdgeId(4): [CrossHierarchyEdge { ... }]})" in key order; the text form is
// the same debug text.
std::string debug_text(const CrossHierarchyMap& map);
std::string java_text(const CrossHierarchyMap& map);

}  // namespace morvik::alg_layered::compound
