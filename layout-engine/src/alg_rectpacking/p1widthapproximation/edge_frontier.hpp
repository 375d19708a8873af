// The placed rectangles of the greedy width approximation seen along one axis, for the candidates
// that shift up or left past the rectangles already placed.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace morvik::alg_rectpacking::p1widthapproximation {

// The placed rectangles seen along one axis: for a threshold t, the largest far edge among those
// whose near edge (plus spacing) lies beyond t, the earliest placed on ties. Keeps only the points
// that some threshold can select, ordered by near edge.
class EdgeFrontier {
public:
    void add(double near_edge, double far_edge, std::size_t order);
    std::optional<double> best_beyond(double threshold) const;

private:
    std::map<double, std::pair<double, std::size_t>> points_;
};

}  // namespace morvik::alg_rectpacking::p1widthapproximation
