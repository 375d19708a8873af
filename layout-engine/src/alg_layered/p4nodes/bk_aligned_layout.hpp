// One candidate layout of the block placer: for one vertical and one horizontal direction, how the
// nodes are grouped into blocks (rings of aligned nodes), where each node sits inside its block, how
// blocks are grouped into classes, and the y of every node's block. Entries are indexed by the
// running node number of the neighbourhood information.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"

namespace morvik::alg_layered::p4nodes {

// DOWN: blocks are formed and packed from the top node of each layer downwards; UP: from the
// bottom node upwards.
enum class VerticalDirection : std::uint8_t { DOWN, UP };
// RIGHT: layers are swept from the first to the last, nodes aligned with their left neighbours;
// LEFT: from the last to the first, aligned with their right neighbours.
enum class HorizontalDirection : std::uint8_t { RIGHT, LEFT };

// The within-layer gap between two nodes of one layer: the larger of the two nodes' values of the
// spacing that the within-layer table names for their node types. A pair of types without a table
// cell gives the failure "unspecified spacing between A and B", the types in argument order.
std::expected<double, std::string> vertical_spacing(const graph::LGraphArena& store, graph::LNodeId a,
                                                    graph::LNodeId b);

// The offset of a port along its node: its position y plus its anchor y.
double port_offset(const graph::LGraphArena& store, graph::LPortId port);

struct BKAlignedLayout {
    // The first node of the node's block.
    PerNode<BkNodeId> root;
    // For a root: the height of its block, from the top of the highest margin box to the bottom of
    // the lowest.
    PerNode<double> block_size;
    // The next node of the node's block; the last node points back to the root.
    PerNode<BkNodeId> align;
    // Offset of the node's top below its block's top.
    PerNode<double> inner_shift;
    // For a root: the root of the first block of its class.
    PerNode<BkNodeId> sink;
    // For a sink: the shift of its class.
    PerNode<double> shift;
    // y of the node's block top; read through y_of, which aborts on an unset entry.
    PerNode<double> y;
    PerNode<std::uint8_t> y_set;
    // For a root: one of the block's edges was made straight by a threshold.
    PerNode<std::uint8_t> straightened;
    // For a root: every node aligned to the block after its root is a long-edge dummy.
    PerNode<std::uint8_t> only_dummies;
    // Both absent for the balanced layout.
    std::optional<VerticalDirection> vertical_direction;
    std::optional<HorizontalDirection> horizontal_direction;

    // Every node is its own root and successor with inner shift 0; no y is set.
    BKAlignedLayout(std::size_t node_count, std::optional<VerticalDirection> vertical,
                    std::optional<HorizontalDirection> horizontal);

    std::size_t node_count() const noexcept { return root.size(); }
    bool is_down() const { return vertical_direction == VerticalDirection::DOWN; }
    bool is_up() const { return vertical_direction == VerticalDirection::UP; }
    bool is_right() const { return horizontal_direction == HorizontalDirection::RIGHT; }
    bool is_left() const { return horizontal_direction == HorizontalDirection::LEFT; }

    double y_of(BkNodeId v) const;
    void set_y(BkNodeId v, double value) {
        y[v] = value;
        y_set[v] = 1;
    }

    // Max of y + block size of the node's root, minus min of y, over all nodes; NaN terms are
    // ignored; negative infinity without nodes.
    double layout_size() const;
    // Adds delta to the y of the node and of every other node of its block.
    void shift_block(BkNodeId node, double delta);
    // How far the to port lies below the from port, each node at its own y and inner shift.
    double calculate_delta(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                           graph::LPortId from, graph::LPortId to) const;
    // The top (bottom) of the node's margin box when its block sits at its root's y.
    double get_min_y(const graph::LGraphArena& store, const NeighborhoodInformation& info, BkNodeId node) const;
    double get_max_y(const graph::LGraphArena& store, const NeighborhoodInformation& info, BkNodeId node) const;
    // The room, at most delta, to move the node's block up (down) without any of its nodes coming
    // closer to its neighbour above (below) than the within-layer spacing; NaN room is ignored.
    std::expected<double, std::string> check_space_above(const graph::LGraphArena& store,
                                                         const NeighborhoodInformation& info, BkNodeId node,
                                                         double delta) const;
    std::expected<double, std::string> check_space_below(const graph::LGraphArena& store,
                                                         const NeighborhoodInformation& info, BkNodeId node,
                                                         double delta) const;

private:
    // The node's successor in its block, counting the steps of a walk: a walk longer than the node
    // count, from a node that is not on its block's ring, aborts.
    BkNodeId next_in_ring(BkNodeId node, std::size_t& steps) const;
    std::expected<double, std::string> check_space(const graph::LGraphArena& store,
                                                   const NeighborhoodInformation& info, BkNodeId node, double delta,
                                                   bool above) const;
};

}  // namespace morvik::alg_layered::p4nodes
