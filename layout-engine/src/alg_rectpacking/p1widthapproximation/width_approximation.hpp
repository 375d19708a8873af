// The first phase of rectangle packing: the target width up to which the packing fills a row,
// either from a greedy trial drawing or from the width the user set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "alg_rectpacking/rectpacking_options.hpp"
#include "graph/ids.hpp"
#include "graph/spacing.hpp"

namespace morvik::graph {
class RuvGraph;
}

namespace morvik::alg_rectpacking::p1widthapproximation {

// Which candidate a drawing stands for.
namespace placement {
inline constexpr std::uint8_t RIGHT_OF_LAST = 0;
inline constexpr std::uint8_t BELOW_LAST = 1;
inline constexpr std::uint8_t RIGHT_OF_DRAWING = 2;
inline constexpr std::uint8_t BELOW_DRAWING = 3;
inline constexpr std::uint8_t FINISHED = 4;
}  // namespace placement

// A (trial) drawing: its size and measures, and where the next rectangle would go.
struct DrawingData {
    double scale_measure = 0.0;
    double width = 0.0;
    double height = 0.0;
    double area = 0.0;
    double aspect_ratio = 0.0;
    double desired_aspect_ratio = 0.0;
    double next_x = 0.0;
    double next_y = 0.0;
    std::uint8_t placement = placement::FINISHED;

    // The measures follow from the size: all 0 unless width and height are both greater than 0.
    static DrawingData make(double desired_aspect_ratio, double width, double height, std::uint8_t placement,
                            double next_x = 0.0, double next_y = 0.0);
};

// min(a, b), or a when the minimum is NaN: the scale measure of a drawing.
double scale_measure(double desired_aspect_ratio, double width, double height);

// The settings of one greedy run.
struct AreaApproximation {
    double aspect_ratio = 1.3;
    options::OptimizationGoal goal = options::OptimizationGoal::MAX_SCALE_DRIVEN;
    bool last_place_shift = true;

    // Places the rectangles (at least one) one by one and returns the finished drawing.
    DrawingData approx_bounding_box(graph::RuvGraph& graph, std::span<const graph::NodeId> rectangles,
                                    const graph::Spacing& padding, double spacing) const;
};

// The candidates whose padded measure equals the best one, in their order; NaN never stays.
std::vector<DrawingData> area_filter(const std::vector<DrawingData>& candidates, const graph::Spacing& padding,
                                     double aspect_ratio);
std::vector<DrawingData> aspect_ratio_filter(const std::vector<DrawingData>& candidates,
                                             const graph::Spacing& padding, double aspect_ratio);
std::vector<DrawingData> scale_measure_filter(const std::vector<DrawingData>& candidates,
                                              const graph::Spacing& padding, double aspect_ratio);

// Greedy trial drawing of the node's children; stores its width as the node's target width.
void greedy_width_approximator(graph::RuvGraph& graph, graph::NodeId node);
// The user's target width as the node's target width; fails when none is set.
std::expected<void, std::string> target_width_width_approximator(graph::RuvGraph& graph, graph::NodeId node);

}  // namespace morvik::alg_rectpacking::p1widthapproximation
