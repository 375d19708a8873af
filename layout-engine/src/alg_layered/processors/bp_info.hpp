// The breaking-point record of multi-edge graph wrapping. An edge that crosses a cut is split at a
// start dummy (last layer of one row) and an end dummy (first layer of the next row): the piece
// from its source to the start, the piece between the two dummies, and the edge itself, which now
// leaves the end dummy. The in-layer fields name the wrap dummies that run back from the end dummy
// to the start dummy once the rows are folded; `prev` and `next` chain the records of one edge
// that crosses several cuts, in cut order.
#pragma once

#include <optional>
#include <string>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_id.hpp"

namespace morvik::alg_layered::processors {

struct BPInfo {
    graph::LNodeId start;
    graph::LNodeId end;
    graph::LEdgeId node_start_edge;
    graph::LEdgeId start_end_edge;
    graph::LEdgeId original_edge;
    std::optional<graph::LNodeId> start_in_layer_dummy{};
    std::optional<graph::LEdgeId> start_in_layer_edge{};
    std::optional<graph::LNodeId> end_in_layer_dummy{};
    std::optional<graph::LEdgeId> end_in_layer_edge{};
    std::optional<internal_properties::BPInfoId> prev{};
    std::optional<internal_properties::BPInfoId> next{};

    friend bool operator==(const BPInfo&, const BPInfo&) = default;
};

namespace bp_info_detail {
template <class T>
std::string optional_text(const std::optional<T>& value) {
    using morvik::graph::debug_text;
    using internal_properties::debug_text;
    return value ? debug_text(*value) : std::string("None");
}
}  // namespace bp_info_detail

// "BPInfo { start: LNodeId(1), end: LNodeId(2), ..., prev: None, next: BPInfoId(3) }".
inline std::string debug_text(const BPInfo& info) {
    using bp_info_detail::optional_text;
    using morvik::graph::debug_text;
    return "BPInfo { start: " + debug_text(info.start) + ", end: " + debug_text(info.end) +
           ", node_start_edge: " + debug_text(info.node_start_edge) +
           ", start_end_edge: " + debug_text(info.start_end_edge) +
           ", original_edge: " + debug_text(info.original_edge) +
           ", start_in_layer_dummy: " + optional_text(info.start_in_layer_dummy) +
           ", start_in_layer_edge: " + optional_text(info.start_in_layer_edge) +
           ", end_in_layer_dummy: " + optional_text(info.end_in_layer_dummy) +
           ", end_in_layer_edge: " + optional_text(info.end_in_layer_edge) + ", prev: " + optional_text(info.prev) +
           ", next: " + optional_text(info.next) + " }";
}

}  // namespace morvik::alg_layered::processors
