// The self-loop data a node carries from the self-loop preprocessor to the postprocessor: the node's
// self-loop ports and edges, grouped into hyper loops (the self-loops joined through shared ports),
// each routed as one unit around the node. The records refer to each other by index into the
// holder's own lists and to the layered store by id.
//
// A node without self-loops has no holder. The processors take the holder out of its node, work on
// it and put it back; no holder is shared between nodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::loops {

// How many sides of its node a hyper loop's ports occupy. CORNER: two sides that meet at a corner;
// OPPOSING: NORTH with SOUTH or EAST with WEST.
MORVIK_RUV_ENUM(LoopKind, ONE_SIDE, CORNER, OPPOSING, THREE_SIDES, FOUR_SIDES)

// How a hyper loop's label block lines up with the loop.
MORVIK_RUV_ENUM(LoopLabelAlignment, CENTER, LEFT, RIGHT, TOP)

using core::options_gen::PortSide;

// Five values, one per PortSide ordinal (UNDEFINED, NORTH, EAST, SOUTH, WEST).
template <class T>
using PerSide = std::array<T, 5>;

constexpr std::size_t side_index(PortSide side) noexcept { return static_cast<std::size_t>(side); }

inline constexpr std::size_t NO_HYPER_LOOP = std::numeric_limits<std::size_t>::max();

// A port of the node that is an end of at least one self-loop edge.
struct SelfLoopPort {
    // Indices into the holder's edges: the self-loops entering (leaving) the port.
    std::vector<std::size_t> incoming;
    std::vector<std::size_t> outgoing;
    graph::LPortId port;
    // Whether every edge of the port was a self-loop when the record was made.
    bool had_only_self_loops = false;
    // While the port is out of its node's port list.
    bool is_hidden = false;
    // The hyper loop whose port list holds the port (a port belongs to one hyper loop), so that
    // adding a loop's edges finds its ports without searching.
    std::size_t hyper_loop = NO_HYPER_LOOP;
    friend bool operator==(const SelfLoopPort&, const SelfLoopPort&) = default;
};

struct SelfLoopEdge {
    std::size_t hyper_loop = NO_HYPER_LOOP;
    // Indices into the holder's ports.
    std::size_t source = 0;
    std::size_t target = 0;
    graph::LEdgeId edge;
    friend bool operator==(const SelfLoopEdge&, const SelfLoopEdge&) = default;
};

// The labels of all edges of one hyper loop, placed as one block.
struct SelfHyperLoopLabels {
    // Index into the holder's ports: the port the block lines up with.
    std::optional<std::size_t> label_port;
    std::vector<graph::LLabelId> labels;
    // Width and height of the block.
    morvik::graph::KVector size;
    // Upper-left corner, relative to the node's upper-left corner.
    morvik::graph::KVector position;
    double label_label_spacing = 0.0;
    // A running number over the hyper loops with labels.
    std::int32_t id = 0;
    // The layout direction when the block was made: RIGHT and LEFT stack the labels vertically.
    core::options_gen::Direction direction = core::options_gen::Direction::UNDEFINED;
    // The side of the node next to which the block stands.
    PortSide side = PortSide::UNDEFINED;
    std::optional<LoopLabelAlignment> alignment;
    friend bool operator==(const SelfHyperLoopLabels&, const SelfHyperLoopLabels&) = default;
};

// Self-loop edges of one node joined through shared ports. The loop starts at its leftmost port and
// runs clockwise around the node to its rightmost port.
struct SelfHyperLoop {
    std::optional<std::size_t> leftmost_port;
    std::optional<std::size_t> rightmost_port;
    std::optional<SelfHyperLoopLabels> labels;
    // Indices into the holder's ports, each once, in order of first appearance as an edge end.
    std::vector<std::size_t> ports;
    // Indices into the holder's edges, each once, in the order they were added.
    std::vector<std::size_t> edges;
    // Each side of the loop's ports once, in order of first appearance in `ports`.
    std::vector<PortSide> occupied_sides;
    // The loop's ports per side, each list in the order of `ports`.
    std::optional<PerSide<std::vector<std::size_t>>> ports_by_side;
    // The sides the loop runs along.
    morvik::graph::EnumSet<PortSide> routing_sides;
    // The loop's routing slot on each side; slot 0 runs nearest to the node.
    PerSide<std::int32_t> routing_slot{};
    std::optional<LoopKind> kind;
    friend bool operator==(const SelfHyperLoop&, const SelfHyperLoop&) = default;
};

struct SelfLoopHolder {
    std::vector<SelfHyperLoop> hyper_loops;
    // In order of first discovery.
    std::vector<SelfLoopPort> ports;
    std::vector<SelfLoopEdge> edges;
    graph::LNodeId node;
    // The routing slots used on each side.
    PerSide<std::int32_t> routing_slot_count{};
    // While some self-loop ports are out of the node's port list.
    bool ports_hidden = false;
    // The index in `ports` of each port that has a record; only probed, never walked.
    std::unordered_map<graph::LPortId, std::size_t> port_index;
    friend bool operator==(const SelfLoopHolder&, const SelfLoopHolder&) = default;

    // Checked access: an index outside its list aborts.
    SelfHyperLoop& hyper_loop(std::size_t index);
    const SelfHyperLoop& hyper_loop(std::size_t index) const;
    SelfLoopPort& port(std::size_t index);
    const SelfLoopPort& port(std::size_t index) const;
    SelfLoopEdge& edge(std::size_t index);
    const SelfLoopEdge& edge(std::size_t index) const;

    // The record of the port, if it has one.
    std::optional<std::size_t> find_port(graph::LPortId port) const;

    // Whether the node is NORMAL and has an outgoing self-loop.
    static bool needs_self_loop_processing(const graph::LGraphArena& store, graph::LNodeId node);
    // The holder of the node's self-loops, grouped into hyper loops. Uses the ids of the node's
    // self-loop ports as visit marks.
    static SelfLoopHolder create(graph::LGraphArena& store, graph::LNodeId node);

    // The record of the port, made on first request.
    std::size_t self_loop_port_for(const graph::LGraphArena& store, graph::LPortId port);
    // Adds the edge with its ports, and its labels to the loop's label block; nothing when the loop
    // has the edge already.
    void add_self_loop_edge(const graph::LGraphArena& store, std::size_t hyper_loop, std::size_t edge);
    // The loop's ports per side, occupied sides and kind. A port of side UNDEFINED aborts.
    void compute_ports_per_side(const graph::LGraphArena& store, std::size_t hyper_loop);
};

// Whether the edge runs between two ports of one node.
bool is_self_loop(const graph::LGraphArena& store, graph::LEdgeId edge);

namespace self_hyper_loop_labels {
// Writes the absolute positions of the block's labels; (node_x, node_y) is the node's upper-left corner.
void apply_placement(const SelfHyperLoopLabels& block, graph::LGraphArena& store, double node_x, double node_y);
}

// The two sides of a two-sided (CORNER or OPPOSING) loop in placing order: WEST before NORTH,
// otherwise the side of lower ordinal first.
std::pair<PortSide, PortSide> two_sides(const SelfHyperLoop& loop);

}  // namespace morvik::alg_layered::loops
