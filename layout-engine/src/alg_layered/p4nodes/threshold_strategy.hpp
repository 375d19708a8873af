// Edge straightening while blocks are packed: a block whose first or last node has an edge to a
// block already placed is held at least at the y that makes that edge straight (its threshold);
// blocks whose edge partners were not yet placed are queued and, once all blocks stand, moved
// towards straightness as far as the free space around them allows.
#pragma once

#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/p4nodes/bk_aligned_layout.hpp"
#include "alg_layered/p4nodes/neighborhood_information.hpp"

namespace morvik::alg_layered::p4nodes {

// A block to straighten: its free node (its root or its last node) and the edge picked for it.
struct Postprocessable {
    std::optional<graph::LEdgeId> edge;
    BkNodeId free;
    bool is_root = false;
    bool has_edges = false;
};

class ThresholdStrategy {
public:
    explicit ThresholdStrategy(options_gen::EdgeStraighteningStrategy kind) : kind_(kind) {}

    options_gen::EdgeStraighteningStrategy kind() const noexcept { return kind_; }

    // Empties the queue, the stack and the finished blocks for a layout of node_count nodes.
    void reset(std::size_t node_count);
    void finish_block(BkNodeId root) { finished_[root] = 1; }
    bool is_finished(BkNodeId root) const { return finished_[root] != 0; }
    const std::deque<Postprocessable>& queue() const noexcept { return queue_; }

    // Negative infinity for a DOWN layout, positive infinity for UP: no bound.
    static double invalid_threshold(const BKAlignedLayout& layout);

    // The bound of the block of `root` after its node `current` was placed: the y that straightens
    // an edge of the block's root (or, failing that, of its last node) to a finished block, else the
    // old bound. Without straightening always the invalid threshold.
    double calculate_threshold(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                               BKAlignedLayout& layout, BkNodeId root, BkNodeId current, double old_threshold);
    // The block y that makes the picked edge of the node straight, marking both ends' blocks
    // straightened; without a picked edge the invalid threshold, the node being queued when it has
    // edges to blocks not yet finished.
    double get_bound(const graph::LGraphArena& store, const NeighborhoodInformation& info, BKAlignedLayout& layout,
                     BkNodeId node, bool is_root);
    // Picks the first edge of the free node (towards the previous layers for a root, the next ones
    // for a last node, in the layout's direction) that leads to a finished block.
    void pick_edge(const graph::LGraphArena& store, const NeighborhoodInformation& info,
                   const BKAlignedLayout& layout, Postprocessable& pp) const;
    // Moves the block of the free node towards the y that straightens its edge, by at most the free
    // space; true when it moved by a positive amount.
    std::expected<bool, std::string> process_postprocessable(const graph::LGraphArena& store,
                                                             const NeighborhoodInformation& info,
                                                             BKAlignedLayout& layout, const Postprocessable& pp);
    // Straightens the queued blocks, then once more those that could not move.
    std::expected<void, std::string> post_process(const graph::LGraphArena& store,
                                                  const NeighborhoodInformation& info, BKAlignedLayout& layout);

private:
    std::deque<Postprocessable> queue_;
    std::vector<Postprocessable> stack_;
    PerNode<std::uint8_t> finished_;
    options_gen::EdgeStraighteningStrategy kind_;
};

}  // namespace morvik::alg_layered::p4nodes
