// The boxes of one level while it moves along the rays from the root, copied out of the arena:
// every distinct node of the level once (a node listed twice moves twice per move), and snapshots
// of the nodes the level is tested against, which do not move meanwhile. Overlap removal and both
// compactions run their move-and-test loops on it and write the level back when done.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "alg_radial/compaction/pair_moves.hpp"
#include "alg_radial/compaction/ray_walk.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_radial::compaction {

class MovingLevel {
public:
    // The level's nodes in list order (repetitions allowed); `origin` is the root's centre.
    MovingLevel(const graph::RuvGraph& graph, std::span<const graph::NodeId> level, graph::KVector origin);

    // The box index of a node: its moving box when it belongs to the level, otherwise a snapshot
    // of its box, taken on first use.
    std::uint32_t ref(graph::NodeId n);
    // The box index of the level's i-th entry.
    std::uint32_t entry(std::size_t i) const noexcept { return entries_[i]; }
    std::size_t size() const noexcept { return entries_.size(); }

    bool overlap(std::uint32_t a, std::uint32_t b, double spacing) const noexcept;
    // The neighbour test over the level's entries (the last one's neighbour is the first). With
    // `separable_only`, pairs on one centre do not count. The scan starts at the pair that
    // overlapped last time; the answer does not depend on where it starts.
    bool neighbours_overlap(double spacing, bool separable_only);
    // Distance between the top-left corners of two boxes.
    double corner_distance(std::uint32_t a, std::uint32_t b) const noexcept;

    // Moves every entry by the step along its ray (a box on the origin stays); answers whether any
    // coordinate changed.
    bool move(double step, bool inward);
    // The inward move, unless it would bring an entry to or across the origin (or leave it
    // undefined) or change nothing: then nothing moves and the answer is false.
    bool try_move_inward(double step);

    void write_back(graph::RuvGraph& graph) const;

    // Skipping inward moves that provably change no test answer. `walkable`: whether the moving
    // boxes' values suit walks along their rays (finite, not huge, a step of at least 1), so that
    // a box off the origin changes on every move. `quiet_moves(a, b)`: a number of inward moves
    // within which boxes a and b cannot come to overlap (the moving ones among them moving along
    // their rays). `clear_of_origin`: a number of inward moves that keep every moving box at least
    // two steps from the origin, so that none is refused. `walk_inward`: that many inward moves,
    // with the positions that as many `try_move_inward` calls give.
    bool walkable(double step) const noexcept;
    std::int64_t quiet_moves(std::uint32_t a, std::uint32_t b, double spacing, double step) const noexcept;
    std::int64_t clear_of_origin(double step) const noexcept;
    void walk_inward(double step, std::int64_t moves);
    // Box i with the direction of its inward moves (none for a box that does not move).
    RayBox inward_box(std::uint32_t i) const noexcept;
    // A number of inward moves within which the distance between the top-left corners of box a
    // and of the (unmoving) box b stays above `limit`.
    std::int64_t corner_distance_moves(std::uint32_t a, std::uint32_t b, double limit, double step) const noexcept;

private:
    struct Box {
        double x, y, w, h;
    };
    // One move of a box along its ray; false (nothing moved) for a box on the origin. Sets
    // `changed` when a coordinate changed.
    bool step_box(Box& b, double step, bool inward, bool& changed) const noexcept;

    const graph::RuvGraph* graph_;
    graph::KVector origin_;
    std::vector<Box> boxes_;                   // the moving boxes first, then the snapshots
    std::vector<graph::NodeId> nodes_;         // the node of every box
    std::vector<std::uint32_t> times_;         // how often each moving box is listed
    std::uint32_t moving_ = 0;                 // the number of moving boxes
    bool repeated_ = false;                    // whether some node is listed more than once
    std::vector<std::uint32_t> entries_;       // the level's entries as box indices
    std::unordered_map<graph::NodeId, std::uint32_t> index_;
    std::vector<Box> saved_;
    std::vector<RayWalk> walks_;  // the moving boxes' walks, once a skip has started them
    double walk_step_ = 0.0;
    std::int64_t walked_ = 0;     // the inward moves made since the walks started
    std::vector<graph::KVector> moved_;
    std::size_t last_pair_ = 0;
};

}  // namespace morvik::alg_radial::compaction
