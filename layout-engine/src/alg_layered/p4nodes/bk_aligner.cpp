/*
 * Turns median neighbours into blocks and then computes where each node sits in its block. A block
 * is a circular list: align leads from node to node and back to the root, and root names the block
 * a node belongs to. vertical_alignment builds and checks these rings; inside_block_shift walks
 * them without a step limit of its own, so it must run afterwards. It finds its blocks through
 * block_roots and reads the port offsets of the edge joining each two consecutive nodes.
 */
#include "alg_layered/p4nodes/bk_aligner.hpp"

#include <cmath>
#include <span>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p4nodes::bk_aligner {

namespace {

using core::javacompat::math_max;

// Every root's ring runs through nodes of that root only and comes back to it, so that every walk
// around a block ends. A node whose successor was re-aligned later drops out of its root's ring; it
// keeps its root and is never the start of a walk.
void check_rings(const BKAlignedLayout& layout) {
    const std::size_t n = layout.node_count();
    // One counter serves all rings, because each node has a single root and the rings together
    // hold at most n nodes. Rings of 3 and 2 among 5 nodes use exactly 5 steps. The limit also
    // catches a loop that never returns to its root.
    std::size_t steps = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const BkNodeId root = morvik::graph::from_index<BkNodeId>(i);
        if (layout.root[root] != root) continue;
        BkNodeId current = root;
        do {
            if (layout.root[current] != root || ++steps > n) fail("the aligned blocks do not form rings");
            current = layout.align[current];
        } while (current != root);
    }
}

// The edge between two consecutive nodes of a block: the first connected edge of `current` whose
// target is `next`, else the first whose source is `next`.
graph::LEdgeId edge_between(const LGraphArena& store, graph::LNodeId current, graph::LNodeId next) {
    // The pass by target covers all ports before the pass by source begins, so an edge leading to
    // next wins over one coming from it, wherever its port stands.
    for (const bool by_target : {true, false}) {
        for (const graph::LPortId port : store.node(current).ports) {
            const graph::LPort& p = store.port(port);
            for (const auto* edges : {&p.incoming_edges, &p.outgoing_edges}) {
                for (const graph::LEdgeId e : *edges) {
                    const graph::LNodeId end = by_target ? store.edge_target_node(e) : store.edge_source_node(e);
                    if (end == next) return e;
                }
            }
        }
    }
    fail("no edge between " + morvik::graph::debug_text(current) + " and " + morvik::graph::debug_text(next) +
         " of one block");
}

}  // namespace

void vertical_alignment(const LGraphArena& store, const NeighborhoodInformation& info, BKAlignedLayout& layout,
                        const MarkedEdges& marked) {
    const std::size_t n = info.node_count;
    // Rebuilds root, align and inner shift from scratch; only_dummies is left alone and carries on
    // from the value the layout already has.
    for (std::size_t i = 0; i < n; ++i) {
        const BkNodeId v = morvik::graph::from_index<BkNodeId>(i);
        layout.root[v] = v;
        layout.align[v] = v;
        layout.inner_shift[v] = 0.0;
    }
    const bool down = layout.is_down();
    const bool right = layout.is_right();
    const std::size_t layers = info.layer_count();
    for (std::size_t step = 0; step < layers; ++step) {
        const std::size_t layer = right ? step : layers - 1 - step;
        const std::uint32_t begin = info.layer_begin(layer);
        const std::uint32_t end = info.layer_end(layer);
        // Position of the last neighbour aligned in this layer. The start values lie before and
        // beyond every index, so the first candidate is never refused for its position. Demanding
        // a strictly further position each time keeps the aligned edges of a layer from crossing
        // and from sharing a neighbour.
        std::int32_t r = down ? -1 : 2147483647;
        for (std::uint32_t k = 0; k < end - begin; ++k) {
            const BkNodeId v{down ? begin + k : end - 1 - k};
            const std::span<const Neighbor> neighbors = right ? info.left_neighbors(v) : info.right_neighbors(v);
            const std::size_t d = neighbors.size();
            if (d == 0) continue;
            // Four neighbours give 2.5 and so the indices 1 and 2; three give 2 and the single
            // index 1. These are medians only if the neighbours are listed by position.
            const double middle = (static_cast<double>(d) + 1.0) * 0.5;
            const std::int32_t low = core::javacompat::double_to_int(std::floor(middle)) - 1;
            const std::int32_t high = core::javacompat::double_to_int(std::ceil(middle)) - 1;
            // DOWN tries the smaller median first and UP the larger, matching the direction in
            // which r moves.
            for (std::int32_t m = down ? low : high; down ? m <= high : m >= low; m += down ? 1 : -1) {
                // Once v has joined a block its align points to a root other than itself, so the
                // second median is not tried.
                if (layout.align[v] != v) break;
                const Neighbor& neighbor = neighbors[static_cast<std::size_t>(m)];
                const std::int32_t position = info.node_index[neighbor.number];
                // Going DOWN with r at 2, a neighbour at position 2 is refused and one at 3
                // accepted.
                if (marked.contains(neighbor.edge) || !(down ? position > r : position < r)) continue;
                const BkNodeId u = neighbor.number;
                // Appends v to the ring of u: with u last in a, u, the ring a, u, a becomes a, u,
                // v, a. The root has to be copied before align[v] reads it to close the ring.
                layout.align[u] = v;
                layout.root[v] = layout.root[u];
                layout.align[v] = layout.root[v];
                const BkNodeId root = layout.root[v];
                layout.only_dummies[root] =
                    layout.only_dummies[root] && store.node(info.node(v)).node_type == NodeType::LONG_EDGE;
                r = position;
            }
        }
    }
    check_rings(layout);
}

std::vector<BkNodeId> block_roots(const BKAlignedLayout& layout) {
    std::vector<BkNodeId> roots;
    PerNode<std::uint8_t> met(layout.node_count(), 0);
    for (std::size_t i = 0; i < layout.node_count(); ++i) {
        // A block is listed when its first member is met, which need not be its root: in a LEFT
        // layout the root lies in a later layer than the other members. Roots 3, 1, 1, 3 give the
        // list 3, 1.
        const BkNodeId root = layout.root[morvik::graph::from_index<BkNodeId>(i)];
        if (met[root]) continue;
        met[root] = 1;
        roots.push_back(root);
    }
    return roots;
}

void inside_block_shift(const LGraphArena& store, const NeighborhoodInformation& info, BKAlignedLayout& layout) {
    const bool left = layout.is_left();
    for (const BkNodeId root : block_roots(layout)) {
        const graph::LNode& root_node = store.node(info.node(root));
        // Until the second walk, shifts are relative to the root's top and may be negative. These
        // two values track how far the margin boxes reach above and below that line.
        double space_above = root_node.margin.top;
        double space_below = root_node.size.y + root_node.margin.bottom;
        layout.inner_shift[root] = 0.0;
        BkNodeId current = root;
        // Stops before stepping back to the root. A block of one node skips the loop and gets its
        // height plus both margins as its size.
        while (layout.align[current] != root) {
            const BkNodeId next = layout.align[current];
            const graph::LEdgeId e = edge_between(store, info.node(current), info.node(next));
            const double source_offset = port_offset(store, *store.edge(e).source);
            const double target_offset = port_offset(store, *store.edge(e).target);
            // Chosen so that both ports end up level. In a RIGHT layout with the source on
            // current, offsets 10 and 25 put next 15 higher than current. A LEFT layout walks the
            // other way, so the sign turns round.
            const double difference = left ? target_offset - source_offset : source_offset - target_offset;
            layout.inner_shift[next] = layout.inner_shift[current] + difference;
            const graph::LNode& next_node = store.node(info.node(next));
            // With that shift of -15 and a top margin of 5, next reaches 20 above the root's top.
            space_above = math_max(space_above, next_node.margin.top - layout.inner_shift[next]);
            space_below =
                math_max(space_below, layout.inner_shift[next] + next_node.size.y + next_node.margin.bottom);
            current = next;
        }
        current = root;
        do {
            // Moves the origin from the root's top to the block's top, so that no margin box
            // begins above 0. With 20 above, shifts 0 and -15 become 20 and 5.
            layout.inner_shift[current] = layout.inner_shift[current] + space_above;
            current = layout.align[current];
        } while (current != root);
        // A reach of 20 above and 35 below gives a block size of 55.
        layout.block_size[root] = space_below + space_above;
    }
}

}  // namespace morvik::alg_layered::p4nodes::bk_aligner
