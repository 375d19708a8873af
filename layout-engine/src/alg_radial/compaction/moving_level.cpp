/*
 * Boxes are copied out of the graph once, moved and tested as plain numbers, and reach the graph
 * again only through `write_back`. The distinct level nodes fill the front of `boxes_` and
 * snapshots are appended behind them, so an index below `moving_` means a box that moves. A caller
 * can test after every `try_move_inward`, or take the smallest of the promised move counts and
 * make that many moves at once with `walk_inward`. Both ways keep `walked_` in step with the boxes
 * and so can alternate at one step size, while `move` drops the walks.
 */
#include "alg_radial/compaction/moving_level.hpp"

#include <algorithm>
#include <cmath>

#include "alg_radial/compaction/pair_moves.hpp"
#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/compaction/ray_walk.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::compaction {

using graph::NodeId;

MovingLevel::MovingLevel(const graph::RuvGraph& graph, std::span<const NodeId> level, graph::KVector origin)
    : graph_(&graph), origin_(origin) {
    entries_.reserve(level.size());
    for (NodeId n : level) {
        // The index offered is the next free slot, taken only when the node is new. A level A, B,
        // A gives `entries_` 0, 1, 0 and `times_` 2, 1; `moving_` is then 2 against 3 entries,
        // which sets `repeated_`.
        auto [it, fresh] = index_.try_emplace(n, static_cast<std::uint32_t>(boxes_.size()));
        if (fresh) {
            const graph::RuvNode& r = graph.node(n);
            boxes_.push_back({r.x, r.y, r.width, r.height});
            nodes_.push_back(n);
            times_.push_back(0);
        }
        ++times_[it->second];
        entries_.push_back(it->second);
    }
    moving_ = static_cast<std::uint32_t>(boxes_.size());
    repeated_ = moving_ != entries_.size();
}

// Snapshots get no `times_` entry, so `times_` may only be read for an index below `moving_`.
// Indices stay valid when appending reallocates `boxes_`; references into it do not.
std::uint32_t MovingLevel::ref(NodeId n) {
    auto [it, fresh] = index_.try_emplace(n, static_cast<std::uint32_t>(boxes_.size()));
    if (fresh) {
        const graph::RuvNode& r = graph_->node(n);
        boxes_.push_back({r.x, r.y, r.width, r.height});
        nodes_.push_back(n);
    }
    return it->second;
}

bool MovingLevel::overlap(std::uint32_t a, std::uint32_t b, double spacing) const noexcept {
    const Box& p = boxes_[a];
    const Box& q = boxes_[b];
    return boxes_overlap(p.x, p.y, p.w, p.h, q.x, q.y, q.w, q.h, spacing);
}

bool MovingLevel::neighbours_overlap(double spacing, bool separable_only) {
    const std::size_t n = entries_.size();
    if (n < 2) return false;
    for (std::size_t k = 0; k < n; ++k) {
        // After a hit at pair 5 of 8 the next call tests 5, 6, 7, 0 and so on up to 4, so a pair
        // that still overlaps ends the scan at once.
        const std::size_t i = (last_pair_ + k) % n;
        const Box& a = boxes_[entries_[i]];
        const Box& b = boxes_[entries_[i + 1 == n ? 0 : i + 1]];
        if (!boxes_overlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h, spacing)) continue;
        if (separable_only && a.x + a.w / 2.0 == b.x + b.w / 2.0 && a.y + a.h / 2.0 == b.y + b.h / 2.0) continue;
        last_pair_ = i;
        return true;
    }
    return false;
}

double MovingLevel::corner_distance(std::uint32_t a, std::uint32_t b) const noexcept {
    return graph::KVector{boxes_[a].x, boxes_[a].y}.distance(graph::KVector{boxes_[b].x, boxes_[b].y});
}

// `changed` is only ever set here, not cleared, so one flag can gather the result over many boxes.
// A step lost in rounding answers true but leaves the flag as it was.
bool MovingLevel::step_box(Box& b, double step, bool inward, bool& changed) const noexcept {
    double x = b.x;
    double y = b.y;
    if (!step_along_ray(x, y, b.w, b.h, origin_.x, origin_.y, step, inward)) return false;
    changed |= x != b.x || y != b.y;
    b.x = x;
    b.y = y;
    return true;
}

bool MovingLevel::move(double step, bool inward) {
    walks_.clear();  // the boxes leave the walks' sequence
    bool changed = false;
    if (!repeated_) {
        // Every node listed once: one plain pass (the arithmetic of step_along_ray).
        const double sign = inward ? -1.0 : 1.0;
        for (std::uint32_t i = 0; i < moving_; ++i) {
            Box& b = boxes_[i];
            const double half_w = b.w / 2.0;
            const double half_h = b.h / 2.0;
            const double cx = b.x + half_w;
            const double cy = b.y + half_h;
            const double vx = cx - origin_.x;
            const double vy = cy - origin_.y;
            const double length = std::sqrt(vx * vx + vy * vy);
            // Dividing by this length and multiplying by the zero offset would turn the
            // coordinates into NaN.
            if (length == 0.0) continue;
            const double k = step / length;
            // c - v*k equals c + (-(v*k)) exactly.
            const double x = (cx + sign * (vx * k)) - half_w;
            const double y = (cy + sign * (vy * k)) - half_h;
            changed |= x != b.x || y != b.y;
            b.x = x;
            b.y = y;
        }
        return changed;
    }
    for (std::uint32_t i = 0; i < moving_; ++i) {
        for (std::uint32_t t = 0; t < times_[i] && step_box(boxes_[i], step, inward, changed); ++t) {
        }
    }
    return changed;
}

bool MovingLevel::try_move_inward(double step) {
    if (!repeated_) {
        // Every node listed once: all new places first, kept only when no node reaches or crosses
        // the origin and some coordinate changes.
        moved_.resize(moving_);
        bool changed = false;
        for (std::uint32_t i = 0; i < moving_; ++i) {
            const Box& b = boxes_[i];
            double x = b.x;
            double y = b.y;
            if (step_along_ray(x, y, b.w, b.h, origin_.x, origin_.y, step, true)) {
                const double bx = (b.x + b.w / 2.0) - origin_.x;
                const double by = (b.y + b.h / 2.0) - origin_.y;
                const double ax = (x + b.w / 2.0) - origin_.x;
                const double ay = (y + b.h / 2.0) - origin_.y;
                // The dot product of the centre's offsets before and after the move. From (3, 4) a
                // step of 2 leads to (1.8, 2.4) and gives 15; a step of 6 leads to (-0.6, -0.8)
                // and gives -5, which refuses the move. The negated comparison refuses NaN too.
                // Returning here needs no undo, since `boxes_` is still unwritten.
                if (!(bx * ax + by * ay > 0.0)) return false;
                changed |= x != b.x || y != b.y;
            }
            moved_[i] = {x, y};
        }
        if (!changed) return false;
        for (std::uint32_t i = 0; i < moving_; ++i) {
            boxes_[i].x = moved_[i].x;
            boxes_[i].y = moved_[i].y;
        }
        // Without this count the next skip would put the boxes one move too far out.
        if (!walks_.empty() && walk_step_ == step) ++walked_;
        return true;
    }
    // A repeated node needs its own intermediate places, so the boxes move in place here and the
    // old ones are kept for undoing.
    saved_.assign(boxes_.begin(), boxes_.begin() + moving_);
    bool changed = false;
    bool crossed = false;
    for (std::uint32_t i = 0; i < moving_ && !crossed; ++i) {
        Box& b = boxes_[i];
        for (std::uint32_t t = 0; t < times_[i]; ++t) {
            const double bx = (b.x + b.w / 2.0) - origin_.x;
            const double by = (b.y + b.h / 2.0) - origin_.y;
            if (!step_box(b, step, true, changed)) break;
            const double ax = (b.x + b.w / 2.0) - origin_.x;
            const double ay = (b.y + b.h / 2.0) - origin_.y;
            // Still strictly on the same side of the origin as before.
            if (!(bx * ax + by * ay > 0.0)) {
                crossed = true;
                break;
            }
        }
    }
    if (changed && !crossed) {
        if (!walks_.empty() && walk_step_ == step) ++walked_;
        return true;
    }
    std::copy(saved_.begin(), saved_.end(), boxes_.begin());
    return false;
}

// One unsuitable box rules out skipping for the whole level, because all its boxes have to advance
// by the same number of moves.
bool MovingLevel::walkable(double step) const noexcept {
    for (std::uint32_t i = 0; i < moving_; ++i) {
        const Box& b = boxes_[i];
        if (!RayWalk::suits(b.x, b.y, b.w, b.h, origin_, step, times_[i], MAX_LEVEL_MOVES)) return false;
    }
    return true;
}

RayBox MovingLevel::inward_box(std::uint32_t i) const noexcept {
    const Box& b = boxes_[i];
    if (i >= moving_) return RayBox{b.x, b.y, b.w, b.h};
    return ray_box(b.x, b.y, b.w, b.h, origin_, times_[i], true);
}

// The count starts from the present places. For a gap of 100 across x and one box heading straight
// at an unmoving one by 10 per move, the slack makes the rate about 10.08, so 9.9 moves fit and 8
// are promised. An answer of 0 means the pair has to be tested after the next move.
std::int64_t MovingLevel::quiet_moves(std::uint32_t a, std::uint32_t b, double spacing, double step) const noexcept {
    return moves_apart(inward_box(a), inward_box(b), spacing, step);
}

std::int64_t MovingLevel::corner_distance_moves(std::uint32_t a, std::uint32_t b, double limit, double step) const noexcept {
    const Box& p = boxes_[a];
    const Box& q = boxes_[b];
    const double slack = ROUNDING_SLACK * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y) +
                                           std::fabs(limit) + 1.0);
    // The direction is ignored and the corner taken to head straight for the other one, the
    // fastest way a distance can shrink. Distance 50, limit 20 and step 4 give 30 / 4.03, about
    // 7.4, and so 6 moves.
    const double repeats = (a < moving_ ? times_[a] : 0.0) + (b < moving_ ? times_[b] : 0.0);
    return moves_before(corner_distance(a, b) - limit - slack, step * repeats * (1.0 + DIRECTION_SLACK));
}

// The other counts rely on their slack, which holds only within this one, so a skip has to respect
// both. At distance 100 with a step of 10, `reach` is min(70, 50) = 50 and 3 moves are promised;
// at distance 40 it is 10, which gives 0. A box on the origin also gives 0.
std::int64_t MovingLevel::clear_of_origin(double step) const noexcept {
    std::int64_t moves = MANY_MOVES;
    for (std::uint32_t i = 0; i < moving_; ++i) {
        const Box& r = boxes_[i];
        const double vx = (r.x + r.w / 2.0) - origin_.x;
        const double vy = (r.y + r.h / 2.0) - origin_.y;
        const double length = std::sqrt(vx * vx + vy * vy);
        // Stay at least half the distance and three steps away from the origin.
        const double reach = std::min(length * (1.0 - ROUNDING_SLACK) - 3.0 * step * times_[i], length / 2.0);
        moves = std::min(moves, moves_before(reach, step * times_[i] * (1.0 + DIRECTION_SLACK)));
        const double magnitude =
            std::fabs(r.x) + std::fabs(r.y) + std::fabs(origin_.x) + std::fabs(origin_.y) + std::fabs(r.w) + std::fabs(r.h);
        // The coordinates change by less than the distance on the way.
        moves = std::min(moves, drift_moves(magnitude + 2.0 * length, length / 2.0));
    }
    return moves;
}

void MovingLevel::walk_inward(double step, std::int64_t moves) {
    // The walks start at the first skip and follow every inward move after it (a move that the
    // loop makes itself lands where the walks would put it), so that their runs serve all skips.
    if (walks_.empty() || walk_step_ != step) {
        walks_.clear();
        walks_.reserve(moving_);
        for (std::uint32_t i = 0; i < moving_; ++i) {
            const Box& b = boxes_[i];
            walks_.emplace_back(b.x, b.y, b.w, b.h, origin_, step, true, times_[i]);
        }
        walk_step_ = step;
        walked_ = 0;
    }
    // Counted from the start of the walks, not from the last skip: after a skip of 8 and two
    // single moves, a skip of 5 asks for place 15. `moves` must not be negative, because a walk
    // discards its finished runs. Nothing here checks for the origin, so the caller has to stay
    // within `clear_of_origin`.
    walked_ += moves;
    for (std::uint32_t i = 0; i < moving_; ++i) {
        const graph::KVector p = walks_[i].at(walked_);
        boxes_[i].x = p.x;
        boxes_[i].y = p.y;
    }
}

// Snapshots and sizes are left out, so only the positions of the level's own nodes change in the
// graph.
void MovingLevel::write_back(graph::RuvGraph& graph) const {
    for (std::uint32_t i = 0; i < moving_; ++i) {
        graph::RuvNode& r = graph.node(nodes_[i]);
        r.x = boxes_[i].x;
        r.y = boxes_[i].y;
    }
}

}  // namespace morvik::alg_radial::compaction
