// The aligner of the block placer: groups the nodes of one candidate into blocks by aligning each
// node with a median neighbour, and places each node inside its block so that the block's edges run
// straight.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"

namespace morvik::alg_layered::p4nodes {

// The edges that take part in a type-1 conflict, as flags by edge id; no block is aligned along one.
struct MarkedEdges {
    std::vector<std::uint8_t> flags;

    explicit MarkedEdges(std::size_t edge_count) : flags(edge_count, 0) {}
    void add(graph::LEdgeId e) { flags[morvik::graph::to_index(e)] = 1; }
    bool contains(graph::LEdgeId e) const {
        const std::size_t i = morvik::graph::to_index(e);
        return i < flags.size() && flags[i] != 0;
    }
};

}  // namespace morvik::alg_layered::p4nodes

namespace morvik::alg_layered::p4nodes::bk_aligner {

// Builds the blocks (root, align, only dummies) of the layout, every inner shift 0. The layers are
// swept in the layout's horizontal direction, the nodes of each layer in its vertical direction; a
// node joins the block of its first median neighbour (two medians for an even count) that lies beyond
// the last neighbour aligned in the layer and whose edge is not marked. Blocks that do not close into
// rings of nodes of one root abort.
void vertical_alignment(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                        BKAlignedLayout& layout, const MarkedEdges& marked);

// Sets each node's inner shift so that the edges between consecutive nodes of a block are straight
// and the highest top of the block's margin boxes lies at the block's y, and each root's block size.
void inside_block_shift(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                        BKAlignedLayout& layout);

// The roots in the order in which their blocks are first met, layer by layer and top to bottom.
std::vector<BkNodeId> block_roots(const BKAlignedLayout& layout);

}  // namespace morvik::alg_layered::p4nodes::bk_aligner
