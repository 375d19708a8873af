/*
 * Builds vertical route pieces and joins those that lie on one line and touch. make creates a
 * piece from two end points, and merge_vertical_segments sorts the given pieces and folds each run
 * of touching ones into its first member through join_with. Coordinates are compared with a small
 * tolerance, and NaN has a defined place in both the comparisons and the sort order.
 */
#include "alg_layered/compaction/vertical_segment.hpp"

#include <cmath>

#include "core/javacompat/math_min_max.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_layered::compaction {

namespace {

// The smaller of a and b; where it is NaN, keep's value stays.
double min_or_keep(double keep, double other) {
    const double m = core::javacompat::math_min(keep, other);
    return std::isnan(m) ? keep : m;
}

double max_or_keep(double keep, double other) {
    const double m = core::javacompat::math_max(keep, other);
    return std::isnan(m) ? keep : m;
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

bool fuzzy_equal(double a, double b) noexcept {
    if (std::isnan(a) && std::isnan(b)) return true;
    // The exact comparison catches equal infinities, whose difference is NaN and would fail the
    // tolerance test. A single NaN against a number comes out unequal.
    return a == b || std::fabs(a - b) <= SEGMENT_TOLERANCE;
}

bool fuzzy_beyond(double a, double b) noexcept { return a > b && !fuzzy_equal(a, b); }

VerticalSegment VerticalSegment::make(std::optional<BendRef> bend1, std::optional<BendRef> bend2,
                                      std::optional<std::uint32_t> group_parent,
                                      const std::vector<std::pair<JpRef, graph::KVector>>& candidates,
                                      double x1, double y1, double x2, double y2) {
    VerticalSegment s;
    // The end points may come in either order: (10, 50) to (10, 20) gives x 10, y 20, width 0 and
    // height 30. The edges and the port are left empty.
    s.hitbox.x = min_or_keep(x1, x2);
    s.hitbox.y = min_or_keep(y1, y2);
    s.hitbox.width = std::fabs(x1 - x2);
    s.hitbox.height = std::fabs(y1 - y2);
    if (bend1) s.bends.push_back(*bend1);
    if (bend2) s.bends.push_back(*bend2);
    for (const auto& [ref, point] : candidates) {
        if (fuzzy_equal(point.x, x1)) s.junction_points.push_back(ref);
    }
    if (group_parent) s.group_parents.push_back(*group_parent);
    return s;
}

void VerticalSegment::join_with(const VerticalSegment& other, std::uint32_t other_index) {
    append(represented_edges, other.represented_edges);
    append(bends, other.bends);
    append(spline_segments, other.spline_segments);
    append(junction_points, other.junction_points);
    append(constraints, other.constraints);
    append(group_parents, other.group_parents);
    const graph::RuvRectangle o = other.hitbox;
    // The far borders must be read before x and y are overwritten. Joining y 0 to 10 with y 8 to
    // 25 gives top 0, bottom 25 and height 25.
    const double right = max_or_keep(hitbox.right(), o.right());
    const double bottom = max_or_keep(hitbox.bottom(), o.bottom());
    hitbox.x = min_or_keep(hitbox.x, o.x);
    hitbox.y = min_or_keep(hitbox.y, o.y);
    hitbox.width = right - hitbox.x;
    hitbox.height = bottom - hitbox.y;
    node_sides.or_with(other.node_sides);
    // The first port found stays; a second piece's port is dropped from the joined segment.
    if (!port) port = other.port;
    append(joined, other.joined);
    joined.push_back(other_index);
}

void merge_vertical_segments(std::vector<VerticalSegment>& segments, std::vector<std::uint32_t> made,
                             const std::function<void(std::uint32_t)>& emit) {
    if (made.empty()) return;
    if (made.size() == 1) {
        emit(made.front());
        return;
    }
    // Ascending x, then y; a NaN x after every number.
    const auto before = [&](double a, double b) {
        // Two NaNs compare as equivalent. A plain less-than would make NaN equivalent to every
        // number and break the strict weak ordering the sort needs.
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return a < b;
    };
    core::javacompat::stable_sort(made, [&](std::uint32_t a, std::uint32_t b) {
        const graph::RuvRectangle& ha = segments[a].hitbox;
        const graph::RuvRectangle& hb = segments[b].hitbox;
        if (before(ha.x, hb.x)) return true;
        if (before(hb.x, ha.x)) return false;
        return before(ha.y, hb.y);
    });
    std::uint32_t survivor = made.front();
    for (std::size_t i = 1; i < made.size(); ++i) {
        const std::uint32_t next = made[i];
        // Read anew in each round, because a join may have enlarged the survivor. On one x, the
        // ranges 0 to 10, 10 to 20 and 30 to 40 leave two survivors: the first grows to 0 to 20,
        // and the third starts afresh. A survivor is emitted once its joins are done.
        const graph::RuvRectangle s = segments[survivor].hitbox;
        const graph::RuvRectangle n = segments[next].hitbox;
        if (fuzzy_equal(s.x, n.x) && !fuzzy_beyond(n.y, s.bottom()) && !fuzzy_beyond(s.y, n.bottom())) {
            const VerticalSegment copy = segments[next];
            segments[survivor].join_with(copy, next);
        } else {
            emit(survivor);
            survivor = next;
        }
    }
    emit(survivor);
}

}  // namespace morvik::alg_layered::compaction
