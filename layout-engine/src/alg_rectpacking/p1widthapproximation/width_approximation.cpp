/*
 * Finds the target width for rectangle packing, either by copying a configured value or by a trial
 * placement. The trial puts the rectangles down one at a time: each gets four candidate positions,
 * the filters thin these out in the order set by the optimization goal, and a fixed rule settles
 * what is still tied. The chosen candidate becomes the new drawing size and the base for the next
 * rectangle. Only the final width is stored on the laid-out node, though the trial coordinates are
 * written to the children as well.
 */
#include "alg_rectpacking/p1widthapproximation/width_approximation.hpp"

#include <cmath>
#include <limits>

#include "alg_rectpacking/internal_properties.hpp"
#include "alg_rectpacking/p1widthapproximation/edge_frontier.hpp"
#include "core/duvaved/float_ops.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_rectpacking::p1widthapproximation {

namespace {

using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::NodeId;
using graph::RuvGraph;

constexpr double INF = std::numeric_limits<double>::infinity();

// Padding enters only where the filters compare candidates; the sizes and measures kept in
// DrawingData are those of the bare drawing.
double padded_width(const DrawingData& d, const graph::Spacing& p) { return d.width + p.left + p.right; }
double padded_height(const DrawingData& d, const graph::Spacing& p) { return d.height + p.top + p.bottom; }

// Keeps the candidates whose measure equals the best one; `better(a, b)` says a beats b, the best
// starts from `worst` and NaN measures are passed over.
template <class Measure, class Better>
std::vector<DrawingData> keep_best(const std::vector<DrawingData>& candidates, Measure measure, Better better,
                                   double worst) {
    // The first pass finds the best measure and the second keeps every exact match, in the given
    // order, which choose relies on. Areas of 200, 150 and 150 keep the last two. If every measure
    // is NaN nothing matches and the list comes back empty; if all equal the starting value, all
    // are kept.
    double best = worst;
    for (const DrawingData& c : candidates) {
        const double m = measure(c);
        if (!std::isnan(m) && better(m, best)) best = m;
    }
    std::vector<DrawingData> kept;
    for (const DrawingData& c : candidates) {
        if (measure(c) == best) kept.push_back(c);
    }
    return kept;
}

using Filter = std::vector<DrawingData> (*)(const std::vector<DrawingData>&, const graph::Spacing&, double);

// Filters applied one after the other, each seeing only what the previous one left tied, so the
// first dominates.
struct FilterOrder {
    Filter filters[3];
};

FilterOrder filter_order(options::OptimizationGoal goal) {
    using options::OptimizationGoal;
    switch (goal) {
        case OptimizationGoal::ASPECT_RATIO_DRIVEN:
            return {{aspect_ratio_filter, area_filter, scale_measure_filter}};
        case OptimizationGoal::AREA_DRIVEN:
            return {{area_filter, scale_measure_filter, aspect_ratio_filter}};
        case OptimizationGoal::MAX_SCALE_DRIVEN:
            break;
    }
    // Reached for the scale goal and for any value outside the cases above.
    return {{scale_measure_filter, area_filter, aspect_ratio_filter}};
}

struct Placed {
    double x, y, width, height;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// Of two remaining candidates right of and below the last placed rectangle L, the one whose
// bounding box with L is smaller; the box below wins only when strictly smaller.
std::uint8_t right_or_below(const Placed& last, const DrawingData& right, const DrawingData& below, double w,
                            double h) {
    // With a shifted placement the candidate below can start left of the last rectangle, hence the
    // minimum. For a last rectangle of 40 by 20 at the origin, a new one of 30 by 10 and no
    // spacing, below gives 40 * 30 = 1200 and right gives 70 * 20 = 1400, so below wins.
    const double area_below = (max_ignoring_nan(last.right(), below.next_x + w) - min_ignoring_nan(last.x, below.next_x)) *
                              (below.next_y + h - last.y);
    const double area_right = (right.next_x + w - last.x) *
                              (max_ignoring_nan(last.bottom(), right.next_y + h) - min_ignoring_nan(last.y, right.next_y));
    return area_below >= area_right ? placement::RIGHT_OF_LAST : placement::BELOW_LAST;
}

// The candidate chosen among the remaining ones (by their placement numbers).
const DrawingData& choose(const std::vector<DrawingData>& all, const std::vector<DrawingData>& remaining,
                          const Placed& last, double w, double h) {
    // Placement numbers double as indices into the full list, so the candidates must be stored in
    // that order. An empty remainder comes from a filter that met only NaN measures.
    if (remaining.empty()) return all[placement::RIGHT_OF_DRAWING];
    // With one, three or four left, the first in placement order wins.
    if (remaining.size() != 2) return all[remaining.front().placement];
    const std::uint8_t a = remaining[0].placement;
    const std::uint8_t b = remaining[1].placement;
    // When two tie on the same side, the place beside the whole drawing is preferred to the one
    // beside the last rectangle. Pairs not named here go to the first of the two.
    if (a == placement::RIGHT_OF_LAST && b == placement::RIGHT_OF_DRAWING) return all[placement::RIGHT_OF_DRAWING];
    if (a == placement::BELOW_LAST && b == placement::BELOW_DRAWING) return all[placement::BELOW_DRAWING];
    if (a == placement::RIGHT_OF_LAST && b == placement::BELOW_LAST) {
        return all[right_or_below(last, all[placement::RIGHT_OF_LAST], all[placement::BELOW_LAST], w, h)];
    }
    return all[a];
}

}  // namespace

// The largest scale at which the drawing still fits a window of height 1 and width equal to the
// desired ratio. For ratio 1.5 and a drawing of 300 by 100 the limits are 0.005 and 0.01, so the
// width decides with 0.005.
double scale_measure(double desired_aspect_ratio, double width, double height) {
    const double a = desired_aspect_ratio / width;
    const double b = 1.0 / height;
    if (std::isnan(a) || std::isnan(b)) return a;
    return b < a ? b : a;
}

DrawingData DrawingData::make(double desired_aspect_ratio, double width, double height, std::uint8_t placement,
                              double next_x, double next_y) {
    DrawingData d;
    d.width = width;
    d.height = height;
    d.desired_aspect_ratio = desired_aspect_ratio;
    d.next_x = next_x;
    d.next_y = next_y;
    d.placement = placement;
    // For a size that is zero, negative or NaN the three measures keep their member defaults, and
    // no division by zero takes place.
    if (width > 0.0 && height > 0.0) {
        d.area = width * height;
        d.aspect_ratio = width / height;
        // The qualified name is needed because the data member of the same name hides the function
        // inside the class.
        d.scale_measure = p1widthapproximation::scale_measure(desired_aspect_ratio, width, height);
    }
    return d;
}

// Keeps the far edges from rising as the near edges grow, which lets best_beyond stop at the first
// point past the threshold. With 10 -> 50 and 20 -> 30 stored, adding 15 -> 40 keeps all three,
// while adding 25 -> 60 afterwards removes them all.
void EdgeFrontier::add(double near_edge, double far_edge, std::size_t order) {
    // A NaN key would break the ordering of the map.
    if (std::isnan(near_edge) || std::isnan(far_edge)) return;
    auto it = points_.lower_bound(near_edge);
    // A point at least as far along with an edge at least as large serves every threshold better.
    if (it != points_.end() && it->second.first >= far_edge) return;
    // A point at the same near edge has a smaller far edge here, as the check above has returned
    // otherwise.
    if (it != points_.end() && it->first == near_edge) it = points_.erase(it);
    while (it != points_.begin()) {
        auto before = std::prev(it);
        if (!(before->second.first < far_edge)) break;
        points_.erase(before);
    }
    points_.emplace_hint(it, near_edge, std::pair{far_edge, order});
}

std::optional<double> EdgeFrontier::best_beyond(double threshold) const {
    // Strictly beyond: a point exactly at the threshold does not count, and a NaN threshold finds
    // nothing.
    auto it = points_.upper_bound(threshold);
    if (it == points_.end()) return std::nullopt;
    return it->second.first;
}

std::vector<DrawingData> area_filter(const std::vector<DrawingData>& candidates, const graph::Spacing& padding,
                                     double) {
    return keep_best(
        candidates, [&](const DrawingData& d) { return padded_width(d, padding) * padded_height(d, padding); },
        [](double a, double b) { return a < b; }, INF);
}

std::vector<DrawingData> aspect_ratio_filter(const std::vector<DrawingData>& candidates,
                                             const graph::Spacing& padding, double aspect_ratio) {
    // A padded drawing of 300 by 200 misses a wanted ratio of 1.3 by 0.2 and one of 200 by 200 by
    // 0.3, so the first stays.
    return keep_best(
        candidates,
        [&](const DrawingData& d) { return std::fabs(padded_width(d, padding) / padded_height(d, padding) - aspect_ratio); },
        [](double a, double b) { return a < b; }, INF);
}

std::vector<DrawingData> scale_measure_filter(const std::vector<DrawingData>& candidates,
                                              const graph::Spacing& padding, double aspect_ratio) {
    // Here the larger measure wins, so the search starts from negative infinity.
    return keep_best(
        candidates,
        [&](const DrawingData& d) { return scale_measure(aspect_ratio, padded_width(d, padding), padded_height(d, padding)); },
        [](double a, double b) { return a > b; }, -INF);
}

// The list must not be empty, since the first rectangle is placed at the origin before the loop. A
// single rectangle gives its own size as the result, with no filter run.
DrawingData AreaApproximation::approx_bounding_box(RuvGraph& graph, std::span<const NodeId> rectangles,
                                                   const graph::Spacing& padding, double spacing) const {
    const double r = aspect_ratio;
    const double s = spacing;
    graph::RuvNode& first = graph.node(rectangles.front());
    first.x = 0.0;
    first.y = 0.0;
    Placed last{0.0, 0.0, first.width, first.height};
    double width = first.width;
    double height = first.height;
    DrawingData chosen = DrawingData::make(r, width, height, placement::FINISHED);
    // Near edge (plus spacing) and far edge of every placed rectangle, for the two shifted candidates.
    EdgeFrontier by_right;   // right edge + s -> bottom edge
    EdgeFrontier by_bottom;  // bottom edge + s -> right edge
    if (last_place_shift) {
        by_right.add(last.right() + s, last.bottom(), 0);
        by_bottom.add(last.bottom() + s, last.right(), 0);
    }
    const FilterOrder order = filter_order(goal);
    std::vector<DrawingData> candidates(4);
    for (std::size_t i = 1; i < rectangles.size(); ++i) {
        graph::RuvNode& rect = graph.node(rectangles[i]);
        const double w = rect.width;
        const double h = rect.height;

        double x0 = last.x + last.width + s;
        double y0 = last.y;
        // The rectangle moves up until it meets the lowest bottom edge among those reaching past
        // its left side, or to 0 if there is none. The last rectangle sits exactly at the
        // threshold and so does not block the move. With spacing 5, a 100 by 20 rectangle at the
        // origin and the last one 30 by 10 at (0, 25), x0 is 35 and y0 is 25.
        if (last_place_shift) y0 = by_right.best_beyond(x0).transform([&](double b) { return s + b; }).value_or(0.0);
        double y1 = last.y + last.height + s;
        double x1 = last.x;
        // The same along the other axis: it moves left up to the furthest right edge among the
        // rectangles reaching below its top side.
        if (last_place_shift) x1 = by_bottom.best_beyond(y1).transform([&](double b) { return s + b; }).value_or(0.0);

        candidates[0] = DrawingData::make(r, max_ignoring_nan(width, x0 + w), max_ignoring_nan(height, y0 + h),
                                          placement::RIGHT_OF_LAST, x0, y0);
        candidates[1] = DrawingData::make(r, max_ignoring_nan(width, x1 + w), max_ignoring_nan(height, y1 + h),
                                          placement::BELOW_LAST, x1, y1);
        // The last two candidates open a new column at the top or a new row at the left. For a
        // drawing of 100 by 60, a rectangle of 30 by 20 and spacing 5 they measure 135 by 60 and
        // 100 by 85.
        candidates[2] = DrawingData::make(r, width + s + w, max_ignoring_nan(height, h), placement::RIGHT_OF_DRAWING,
                                          width + s, 0.0);
        candidates[3] = DrawingData::make(r, max_ignoring_nan(width, w), height + s + h, placement::BELOW_DRAWING, 0.0,
                                          height + s);

        // A copy is thinned out, because choose looks the winner up by placement number in the
        // full list.
        std::vector<DrawingData> remaining = candidates;
        for (Filter filter : order.filters) {
            if (remaining.size() < 2) break;
            remaining = filter(remaining, padding, r);
        }
        chosen = choose(candidates, remaining, last, w, h);

        rect.x = chosen.next_x;
        rect.y = chosen.next_y;
        width = chosen.width;
        height = chosen.height;
        last = Placed{rect.x, rect.y, w, h};
        if (last_place_shift) {
            // Added only once the position is settled, so a rectangle can hold back later ones but
            // never itself.
            by_right.add(last.right() + s, last.bottom(), i);
            by_bottom.add(last.bottom() + s, last.right(), i);
        }
    }
    // Size and measures are those of the last choice, which already span all the rectangles; only
    // the placement mark changes.
    DrawingData result = chosen;
    result.placement = placement::FINISHED;
    return result;
}

void greedy_width_approximator(RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    AreaApproximation settings;
    settings.aspect_ratio = props.get(ASPECT_RATIO);
    const graph::Spacing padding = props.get(options::PADDING);
    settings.goal = props.get(options::WIDTH_APPROXIMATION_OPTIMIZATION_GOAL);
    settings.last_place_shift = props.get(options::WIDTH_APPROXIMATION_LAST_PLACE_SHIFT);
    const double spacing = props.get(options::SPACING_NODE_NODE);
    const std::vector<NodeId> children = graph.node(node).children;
    for (NodeId c : children) {
        graph.node(c).x = 0.0;
        graph.node(c).y = 0.0;
    }
    const DrawingData drawing = settings.approx_bounding_box(graph, children, padding, spacing);
    // The stored width excludes the padding, although the padding influenced the choice between
    // candidates.
    graph.node(node).properties.set(TARGET_WIDTH, drawing.width);
}

std::expected<void, std::string> target_width_width_approximator(RuvGraph& graph, NodeId node) {
    graph::PropertyMap& props = graph.node(node).properties;
    // Checked before anything is written, so a failure leaves the node as it was.
    if (!props.has(options::WIDTH_APPROXIMATION_TARGET_WIDTH)) {
        return std::unexpected(std::string("A target width has to be set if the TargetWidthWidthApproximator should be used."));
    }
    props.set(TARGET_WIDTH, props.get(options::WIDTH_APPROXIMATION_TARGET_WIDTH));
    return {};
}

}  // namespace morvik::alg_rectpacking::p1widthapproximation
