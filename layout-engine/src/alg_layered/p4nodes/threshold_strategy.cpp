/*
 * Computes the y bounds that straighten edges while blocks are packed, and afterwards moves the
 * blocks that had to wait. For each layout, reset comes first; calculate_threshold then asks
 * get_bound for the ends of a block, and finish_block makes that block usable as a partner for
 * later ones. Ends whose partners are all unfinished go into the queue, which post_process works
 * through once the blocks stand. The straightened marks in the layout link the two stages: a
 * marked block gets no further edge from pick_edge.
 */
#include "alg_layered/p4nodes/threshold_strategy.hpp"

#include <cfloat>
#include <cmath>
#include <limits>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"

namespace morvik::alg_layered::p4nodes {

using options_gen::EdgeStraighteningStrategy;

// Finished marks are kept per block root and hold for one layout only; a mark left from an earlier
// layout would let pick_edge choose a partner that has no y yet.
void ThresholdStrategy::reset(std::size_t node_count) {
    queue_.clear();
    stack_.clear();
    finished_ = PerNode<std::uint8_t>(node_count, 0);
}

double ThresholdStrategy::invalid_threshold(const BKAlignedLayout& layout) {
    return layout.is_up() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

double ThresholdStrategy::calculate_threshold(const LGraphArena& store, const NeighborhoodInformation& info,
                                              BKAlignedLayout& layout, BkNodeId root, BkNodeId current,
                                              double old_threshold) {
    if (kind_ == EdgeStraighteningStrategy::NONE) return invalid_threshold(layout);
    const bool is_root = current == root;
    // The align links of a block form a ring, so the last node is the one that points back to the
    // root. In a block of one node both tests hold, and both sides are tried.
    const bool is_last = layout.align[current] == root;
    if (!is_root && !is_last) return old_threshold;
    double threshold = old_threshold;
    if (is_root) threshold = get_bound(store, info, layout, root, true);
    // An infinite value of either sign means that no edge has given a bound so far. Only then is
    // the last node tried, so a bound found at the root wins. If both ends fail, the same block
    // can stand in the queue twice.
    if (std::isinf(threshold) && is_last) threshold = get_bound(store, info, layout, current, false);
    return threshold;
}

// The far end lies in the finished block, the near end in the block being placed.
double ThresholdStrategy::get_bound(const LGraphArena& store, const NeighborhoodInformation& info,
                                    BKAlignedLayout& layout, BkNodeId node, bool is_root) {
    Postprocessable pp{std::nullopt, node, is_root, false};
    pick_edge(store, info, layout, pp);
    if (!pp.edge) {
        // The entry is queued without an edge, and post_process picks one later. A node with no
        // eligible edges is not queued, since there is nothing to straighten.
        if (pp.has_edges) queue_.push_back(pp);
        return invalid_threshold(layout);
    }
    const graph::LEdge& e = store.edge(*pp.edge);
    // Must agree with the choice of incoming edges in pick_edge: an incoming edge has its far end
    // at the source.
    const bool far_is_source = (is_root && layout.is_right()) || (!is_root && layout.is_left());
    const graph::LPortId far_port = far_is_source ? *e.source : *e.target;
    const graph::LPortId near_port = far_is_source ? *e.target : *e.source;
    const BkNodeId source = info.number_of(store, store.edge_source_node(*pp.edge));
    const BkNodeId target = info.number_of(store, store.edge_target_node(*pp.edge));
    // Marking both blocks keeps either from being given another edge, whose straightening would
    // bend this one again.
    layout.straightened[layout.root[source]] = 1;
    layout.straightened[layout.root[target]] = 1;
    const BkNodeId far_node = far_is_source ? source : target;
    const BkNodeId near_node = far_is_source ? target : source;
    // With the far block at 100, shift 5 and port offset 10, the far port lies at 115. A near
    // shift of 0 and port offset of 20 then give a block y of 95.
    return layout.y_of(layout.root[far_node]) + layout.inner_shift[far_node] + port_offset(store, far_port) -
           layout.inner_shift[near_node] - port_offset(store, near_port);
}

void ThresholdStrategy::pick_edge(const LGraphArena& store, const NeighborhoodInformation& info,
                                  const BKAlignedLayout& layout, Postprocessable& pp) const {
    const graph::LNodeId free = info.node(pp.free);
    const BkNodeId free_root = layout.root[pp.free];
    const bool incoming = pp.is_root ? layout.is_right() : layout.is_left();
    bool has_edges = false;
    for (const graph::LPortId port : store.node(free).ports) {
        const graph::LPort& p = store.port(port);
        for (const graph::LEdgeId e : incoming ? p.incoming_edges : p.outgoing_edges) {
            // Edges within a layer count only for blocks made up entirely of dummies.
            if (!layout.only_dummies[free_root] && store.edge_is_in_layer(e)) continue;
            if (layout.straightened[free_root]) continue;
            const graph::LNodeId source = store.edge_source_node(e);
            const graph::LNodeId other = source != free ? source : store.edge_target_node(e);
            // The first match in port order, then edge order, is taken; lengths and priorities are
            // not compared.
            if (finished_[layout.root[info.number_of(store, other)]]) {
                pp.edge = e;
                pp.has_edges = true;
                return;
            }
            has_edges = true;
        }
    }
    pp.edge = std::nullopt;
    pp.has_edges = has_edges;
}

// Needs pp.edge to be set. The sign of delta gives the direction: positive moves the block up,
// negative down. If 8 of a delta of 12 is granted, the block shifts by -8 and the result is true,
// although the edge is not yet straight. A delta of zero or beyond the finite range moves nothing
// and returns false.
std::expected<bool, std::string> ThresholdStrategy::process_postprocessable(const LGraphArena& store,
                                                                            const NeighborhoodInformation& info,
                                                                            BKAlignedLayout& layout,
                                                                            const Postprocessable& pp) {
    const graph::LEdge& e = store.edge(*pp.edge);
    const bool free_is_source = store.edge_source_node(*pp.edge) == info.node(pp.free);
    const graph::LPortId block_port = free_is_source ? *e.source : *e.target;
    const graph::LPortId fixed_port = free_is_source ? *e.target : *e.source;
    const BkNodeId block_node = info.number_of(store, *store.port(block_port).node);
    const double delta = layout.calculate_delta(store, info, fixed_port, block_port);
    if (delta > 0.0 && delta < DBL_MAX) {
        const std::expected<double, std::string> available = layout.check_space_above(store, info, block_node, delta);
        if (!available) return std::unexpected(available.error());
        layout.shift_block(block_node, -*available);
        return *available > 0.0;
    }
    if (delta > -DBL_MAX && delta < 0.0) {
        const std::expected<double, std::string> available =
            layout.check_space_below(store, info, block_node, -delta);
        if (!available) return std::unexpected(available.error());
        layout.shift_block(block_node, *available);
        return *available > 0.0;
    }
    return false;
}

std::expected<void, std::string> ThresholdStrategy::post_process(const LGraphArena& store,
                                                                 const NeighborhoodInformation& info,
                                                                 BKAlignedLayout& layout) {
    if (kind_ == EdgeStraighteningStrategy::NONE) return {};
    while (!queue_.empty()) {
        Postprocessable pp = queue_.front();
        queue_.pop_front();
        // The edge is picked afresh because more blocks are finished now. An entry whose block was
        // straightened in the meantime finds no edge and is dropped.
        pick_edge(store, info, layout, pp);
        if (!pp.edge) continue;
        if (!layout.only_dummies[layout.root[pp.free]] && store.edge_is_in_layer(*pp.edge)) continue;
        const std::expected<bool, std::string> moved = process_postprocessable(store, info, layout, pp);
        if (!moved) return std::unexpected(moved.error());
        if (!*moved) stack_.push_back(pp);
    }
    // The second pass runs in reverse order and reuses the edges picked before, since moves made
    // in the first pass may have opened space. Each entry gets one more try whatever the outcome,
    // so the loop ends.
    while (!stack_.empty()) {
        const Postprocessable pp = stack_.back();
        stack_.pop_back();
        const std::expected<bool, std::string> moved = process_postprocessable(store, info, layout, pp);
        if (!moved) return std::unexpected(moved.error());
    }
    return {};
}

}  // namespace morvik::alg_layered::p4nodes
