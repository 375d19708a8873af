/*
 * Answers geometric questions about one candidate layout and moves whole blocks in it. Coordinates
 * combine a block's y, a node's inner shift and the node's own measures, and walks over a block
 * follow align until they are back at the start. Reading a y that was never set, or walking
 * something that is no ring, aborts, whereas an undefined spacing comes back as an error text.
 * Blocks therefore have to be aligned and placed before they are measured or shifted.
 */
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes {

using core::javacompat::math_min;

std::expected<double, std::string> vertical_spacing(const LGraphArena& store, graph::LNodeId a, graph::LNodeId b) {
    const graph::NodeType type_a = store.node(a).node_type;
    const graph::NodeType type_b = store.node(b).node_type;
    const spacings::SpacingTable& table = spacings::tables().within_layer;
    // The cell is read in argument order, so swapping the nodes reads the mirrored cell and turns
    // the types round in the message.
    if (table[morvik::graph::ordinal(type_a)][morvik::graph::ordinal(type_b)] == nullptr) {
        return std::unexpected("unspecified spacing between " + std::string(morvik::graph::enum_name(type_a)) +
                               " and " + std::string(morvik::graph::enum_name(type_b)));
    }
    return spacings::local_spacing(store, a, b, table);
}

double port_offset(const LGraphArena& store, graph::LPortId port) {
    const graph::LPort& p = store.port(port);
    return p.position.y + p.anchor.y;
}

// only_dummies starts at 1 because the aligner ANDs into it as nodes join; a block of one node
// keeps the 1 whatever its type.
BKAlignedLayout::BKAlignedLayout(std::size_t node_count, std::optional<VerticalDirection> vertical,
                                 std::optional<HorizontalDirection> horizontal)
    : root(node_count, BkNodeId{}),
      block_size(node_count, 0.0),
      align(node_count, BkNodeId{}),
      inner_shift(node_count, 0.0),
      sink(node_count, BkNodeId{}),
      shift(node_count, 0.0),
      y(node_count, 0.0),
      y_set(node_count, 0),
      straightened(node_count, 0),
      only_dummies(node_count, 1),
      vertical_direction(vertical),
      horizontal_direction(horizontal) {
    for (std::size_t i = 0; i < node_count; ++i) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(i);
        root[v] = v;
        align[v] = v;
        sink[v] = v;
    }
}

double BKAlignedLayout::y_of(BkNodeId v) const {
    // The separate flag is needed because y is filled with 0.0, which is also a valid coordinate.
    if (!y_set[v]) fail("block placement reads the unset y of " + morvik::graph::debug_text(v));
    return y[v];
}

double BKAlignedLayout::layout_size() const {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < node_count(); ++i) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(i);
        const double top = y_of(v);
        // The size is looked up at the root, as block_size has a meaning only there, but y is the
        // node's own, so every node needs a set y and not just the roots. Blocks at 0 with size 30
        // and at 50 with size 20 give 70.
        max = core::duvaved::max_ignoring_nan(max, top + block_size[root[v]]);
        min = core::duvaved::min_ignoring_nan(min, top);
    }
    return max - min;
}

BkNodeId BKAlignedLayout::next_in_ring(BkNodeId node, std::size_t& steps) const {
    // The caller starts steps at 0 and passes the same counter through the whole walk. A ring
    // holding all of 5 nodes takes 5 steps and passes; a sixth step aborts.
    if (++steps > node_count()) fail("the block of " + morvik::graph::debug_text(node) + " is no ring");
    return align[node];
}

void BKAlignedLayout::shift_block(BkNodeId node, double delta) {
    std::size_t steps = 0;
    BkNodeId current = node;
    do {
        // Writing y directly is enough, since y_of has just confirmed that the entry is set. The
        // loop tests at its end, so a block of one node is moved once.
        y[current] = y_of(current) + delta;
        current = next_in_ring(current, steps);
    } while (current != node);
}

// Adding the result to the y of the from node's block brings both ports level. A to port at 40 + 5
// + 10 = 55 and a from port at 20 + 0 + 15 = 35 give 20. Both nodes need their own y, not only
// their roots.
double BKAlignedLayout::calculate_delta(const LGraphArena& store, const NeighborhoodInformation& info,
                                        graph::LPortId from, graph::LPortId to) const {
    const BkNodeId from_node = info.number_of(store, *store.port(from).node);
    const BkNodeId to_node = info.number_of(store, *store.port(to).node);
    const double to_y = y_of(to_node) + inner_shift[to_node] + port_offset(store, to);
    const double from_y = y_of(from_node) + inner_shift[from_node] + port_offset(store, from);
    return to_y - from_y;
}

double BKAlignedLayout::get_min_y(const LGraphArena& store, const NeighborhoodInformation& info,
                                  BkNodeId node) const {
    const graph::LNode& n = store.node(info.node(node));
    // Reading the root's y lets this work as soon as the root is placed, even while the node's own
    // y is still unset.
    return y_of(root[node]) + inner_shift[node] - n.margin.top;
}

double BKAlignedLayout::get_max_y(const LGraphArena& store, const NeighborhoodInformation& info,
                                  BkNodeId node) const {
    const graph::LNode& n = store.node(info.node(node));
    // With the root at 100, inner shift 12, height 30 and bottom margin 5 the result is 147.
    return y_of(root[node]) + inner_shift[node] + n.size.y + n.margin.bottom;
}

std::expected<double, std::string> BKAlignedLayout::check_space(const LGraphArena& store,
                                                                const NeighborhoodInformation& info, BkNodeId node,
                                                                double delta, bool above) const {
    // The bound starts at delta and can only shrink. It turns negative when a neighbour is already
    // closer than the spacing allows.
    double available = delta;
    std::size_t steps = 0;
    BkNodeId current = node;
    do {
        // Advancing first makes the walk begin at the successor and end with the node itself, so
        // each ring member is looked at once.
        current = next_in_ring(current, steps);
        // The outermost node of a layer has no neighbour on that side and sets no limit; if this
        // holds for the whole block, delta comes back unchanged.
        if (above ? info.node_index[current] > 0 : !info.is_last_in_layer(current)) {
            // The node above (below) and the node below it (the lower of the two).
            const BkNodeId upper = above ? NeighborhoodInformation::above(current) : current;
            const BkNodeId lower = above ? current : NeighborhoodInformation::below(current);
            const std::expected<double, std::string> spacing =
                above ? vertical_spacing(store, info.node(current), info.node(upper))
                      : vertical_spacing(store, info.node(current), info.node(lower));
            if (!spacing) return spacing;
            // A lower box starting at 90, an upper one ending at 70 and a spacing of 15 leave a
            // room of 5. Both bounds use root positions, so the neighbouring block must be placed
            // too.
            const double room = get_min_y(store, info, lower) - (get_max_y(store, info, upper) + *spacing);
            // A NaN room is skipped so that it cannot replace the bound gathered from the other
            // nodes.
            if (!std::isnan(room)) available = math_min(available, room);
        }
    } while (current != node);
    return available;
}

std::expected<double, std::string> BKAlignedLayout::check_space_above(const LGraphArena& store,
                                                                      const NeighborhoodInformation& info,
                                                                      BkNodeId node, double delta) const {
    return check_space(store, info, node, delta, true);
}

std::expected<double, std::string> BKAlignedLayout::check_space_below(const LGraphArena& store,
                                                                      const NeighborhoodInformation& info,
                                                                      BkNodeId node, double delta) const {
    return check_space(store, info, node, delta, false);
}

}  // namespace morvik::alg_layered::p4nodes
