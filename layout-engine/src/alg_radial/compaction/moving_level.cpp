#include "alg_radial/compaction/moving_level.hpp"

#include <algorithm>
#include <cmath>

#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/compaction/ray_walk.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::compaction {

using graph::NodeId;

MovingLevel::MovingLevel(const graph::RuvGraph& graph, std::span<const NodeId> level, graph::KVector origin)
    : graph_(&graph), origin_(origin) {
    entries_.reserve(level.size());
    for (NodeId n : level) {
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
        return true;
    }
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
    if (changed && !crossed) return true;
    std::copy(saved_.begin(), saved_.end(), boxes_.begin());
    return false;
}

namespace {

// A move of a box along its ray changes each coordinate by at most the step times the ray's
// direction component; the slack covers the rounding of the moves and the drift of the direction.
constexpr double DIRECTION_SLACK = 0x1p-7;
// Relative slack on distances computed from coordinates (each a few roundings off).
constexpr double ROUNDING_SLACK = 0x1p-40;

// The whole number of moves, less one, before a distance `gap` is used up at `rate` per move; 0
// when nothing can be promised.
std::int64_t moves_before(double gap, double rate) noexcept {
    if (!(gap > 0.0) || !(rate > 0.0)) return 0;
    const double moves = gap / rate;
    if (!(moves >= 2.0)) return 0;
    return moves >= 0x1p40 ? (std::int64_t{1} << 40) : static_cast<std::int64_t>(moves) - 1;
}

}  // namespace

bool MovingLevel::walkable(double step) const noexcept {
    for (std::uint32_t i = 0; i < moving_; ++i) {
        const Box& b = boxes_[i];
        if (!RayWalk::suits(b.x, b.y, b.w, b.h, origin_, step, times_[i], MAX_LEVEL_MOVES)) return false;
    }
    return true;
}

std::int64_t MovingLevel::quiet_moves(std::uint32_t a, std::uint32_t b, double spacing, double step) const noexcept {
    const Box& p = boxes_[a];
    const Box& q = boxes_[b];
    // Overlapping needs both the gap between the grown boxes across x and the one across y below 0.
    const double gap_x = std::max(q.x - p.x - p.w - spacing, p.x - q.x - q.w - spacing);
    const double gap_y = std::max(q.y - p.y - p.h - spacing, p.y - q.y - q.h - spacing);
    const double scale = std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y) + p.w + p.h + q.w + q.h +
                         std::fabs(spacing) + 1.0;
    // The direction of each moving box's moves (inward: towards the origin), times the repeats.
    const auto direction = [&](std::uint32_t i, double& ux, double& uy) {
        ux = 0.0;
        uy = 0.0;
        if (i >= moving_) return;
        const Box& r = boxes_[i];
        const double vx = (r.x + r.w / 2.0) - origin_.x;
        const double vy = (r.y + r.h / 2.0) - origin_.y;
        const double length = std::sqrt(vx * vx + vy * vy);
        if (length == 0.0) return;
        ux = -vx / length * times_[i];
        uy = -vy / length * times_[i];
    };
    double pux = 0.0;
    double puy = 0.0;
    double qux = 0.0;
    double quy = 0.0;
    direction(a, pux, puy);
    direction(b, qux, quy);
    const double repeats = (a < moving_ ? times_[a] : 0) + (b < moving_ ? times_[b] : 0);
    const double slack = ROUNDING_SLACK * scale;
    const double rate_x = step * (std::fabs(pux - qux) + DIRECTION_SLACK * repeats);
    const double rate_y = step * (std::fabs(puy - quy) + DIRECTION_SLACK * repeats);
    return std::max(moves_before(gap_x - slack, rate_x), moves_before(gap_y - slack, rate_y));
}

std::int64_t MovingLevel::corner_distance_moves(std::uint32_t a, std::uint32_t b, double limit, double step) const noexcept {
    const double distance = corner_distance(a, b);
    const Box& p = boxes_[a];
    const Box& q = boxes_[b];
    const double slack = ROUNDING_SLACK * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y) +
                                           std::fabs(limit) + 1.0);
    const double repeats = (a < moving_ ? times_[a] : 0.0) + (b < moving_ ? times_[b] : 0.0);
    return moves_before(distance - limit - slack, step * repeats * (1.0 + DIRECTION_SLACK));
}

std::int64_t MovingLevel::clear_of_origin(double step) const noexcept {
    std::int64_t moves = std::int64_t{1} << 40;
    for (std::uint32_t i = 0; i < moving_; ++i) {
        const Box& r = boxes_[i];
        const double vx = (r.x + r.w / 2.0) - origin_.x;
        const double vy = (r.y + r.h / 2.0) - origin_.y;
        const double length = std::sqrt(vx * vx + vy * vy);
        const double reach = length * (1.0 - ROUNDING_SLACK) - 3.0 * step * times_[i];
        moves = std::min(moves, moves_before(reach, step * times_[i] * (1.0 + DIRECTION_SLACK)));
        // Rounding turns the direction of the moves by up to about a unit in the last place of
        // the coordinates over the distance from the origin per move; it must stay within the
        // slack that the quiet move counts allow for.
        const double unit = (std::fabs(r.x) + std::fabs(r.y) + std::fabs(origin_.x) + std::fabs(origin_.y) + r.w + r.h) * 0x1p-50;
        if (unit > 0.0) moves = std::min(moves, moves_before(DIRECTION_SLACK / 4.0 * (length / 2.0), unit));
    }
    return moves;
}

void MovingLevel::walk_inward(double step, std::int64_t moves) {
    for (std::uint32_t i = 0; i < moving_; ++i) {
        Box& b = boxes_[i];
        RayWalk walk(b.x, b.y, b.w, b.h, origin_, step, true, times_[i]);
        const graph::KVector p = walk.at(moves);
        b.x = p.x;
        b.y = p.y;
    }
}

void MovingLevel::write_back(graph::RuvGraph& graph) const {
    for (std::uint32_t i = 0; i < moving_; ++i) {
        graph::RuvNode& r = graph.node(nodes_[i]);
        r.x = boxes_[i].x;
        r.y = boxes_[i].y;
    }
}

}  // namespace morvik::alg_radial::compaction
