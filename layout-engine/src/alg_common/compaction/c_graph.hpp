// The constraint graph of one-dimensional compaction: rectangles (CNode) that move along one axis,
// grouped into CGroups whose members keep their distances to each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_common::compaction {

using core::options_gen::Direction;
using graph::KVector;
using graph::RuvRectangle;

inline constexpr double NEGATIVE_INFINITY = -std::numeric_limits<double>::infinity();

// What a node stands for, for its builder; the compactor never reads it.
struct CNodeOrigin {
    static constexpr std::uint8_t NONE = 0;
    static constexpr std::uint8_t LAYERED_NODE = 1;
    static constexpr std::uint8_t VERTICAL_SEGMENT = 2;

    std::uint8_t tag = NONE;
    std::uint32_t value = 0;
};

struct CNode {
    std::optional<std::size_t> cgroup;
    // Nodes that must stay at least this node's position + width + spacing further along the axis.
    std::vector<std::size_t> constraints;
    std::optional<std::string> name;
    CNodeOrigin origin;
    // Hitbox position minus that of the group's reference node.
    KVector cgroup_offset;
    // The hitbox as it was when the compactor was created, never transformed.
    RuvRectangle hitbox_pre_compaction;
    // The rectangle being compacted, in the coordinates of the current direction.
    RuvRectangle hitbox;
    double start_pos = NEGATIVE_INFINITY;
    std::int32_t id = 0;
};

struct CGroup {
    std::optional<std::size_t> main_node;
    // The member with the smallest hitbox x.
    std::optional<std::size_t> reference;
    std::vector<std::size_t> cnodes;
    // Distinct nodes of other groups that members of this group constrain, in order of discovery.
    std::vector<std::size_t> constrained_nodes;
    double start_pos = NEGATIVE_INFINITY;
    // Movement summed over compactions, in the coordinates of the direction and of the layout.
    double delta = 0.0;
    double delta_normalized = 0.0;
    std::int32_t id = 0;
    std::int32_t in_degree = 0;
    std::int32_t in_degree_total = 0;
};

struct CGraph {
    std::vector<CNode> cnodes;
    std::vector<CGroup> cgroups;
    std::vector<Direction> supported_directions;
    // (a, b): a stays before b; added to the calculated constraints of the matching axis.
    std::vector<std::pair<std::size_t, std::size_t>> predefined_horizontal_constraints;
    std::vector<std::pair<std::size_t, std::size_t>> predefined_vertical_constraints;

    // Appends a node with the given hitbox and returns its index.
    std::size_t add_cnode(const RuvRectangle& hitbox);
    // Appends an empty group and returns its index.
    std::size_t add_cgroup();
    // Aborts when the node already has a group.
    void group_add_cnode(std::size_t group, std::size_t node);

    CNode& node(std::size_t index);
    const CNode& node(std::size_t index) const;
    CGroup& group(std::size_t index);
    const CGroup& group(std::size_t index) const;
    // The group of a node; aborts when it has none.
    std::size_t group_of(std::size_t node) const;
};

}  // namespace morvik::alg_common::compaction
