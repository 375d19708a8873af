// A node of the layered store.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/graph/node_type.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_layered::graph {

// The ports of one side as the index range [start, end) of a node's port list.
struct PortSideRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    friend constexpr bool operator==(const PortSideRange&, const PortSideRange&) = default;
};

// One range per PortSide ordinal: UNDEFINED, NORTH, EAST, SOUTH, WEST.
using PortSideRanges = std::array<PortSideRange, 5>;

// The fields the layout phases read for every node they visit (ports, properties, layer, scratch
// number, kind) come first, so that a visit touches one cache line of the record.
struct alignas(64) LNode {
    // The node's ports in their current order.
    std::vector<LPortId> ports;
    PropertyMap properties;
    // The layer that lists the node.
    std::optional<LayerId> layer;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
    NodeType node_type = NodeType::NORMAL;
    // Set once the port-side cache is filled; never reset.
    bool port_sides_cached = false;
    // Filled by LGraphArena::node_cache_port_sides (or the port list sorter); never invalidated.
    std::optional<PortSideRanges> port_side_cache;
    std::vector<LLabelId> labels;
    // The graph that owns the node: set at creation, changed when the node moves, never cleared.
    std::optional<LGraphId> graph;
    // The inner graph when the node's children are laid out in the same run.
    std::optional<LGraphId> nested_graph;
    // Space around the node that other elements keep free.
    Spacing margin;
    // Between the node's border and its content.
    Spacing padding;
    // Top-left corner.
    KVector position;
    KVector size;
    std::unique_ptr<loops::SelfLoopHolder> self_loop_holder;
};

}  // namespace morvik::alg_layered::graph
