/*
 * Holds finished label inks under a budget of outline points. An insert weighs the drawn and halo
 * outlines together, and the running total moves in step with the map.
 */
#include "depict/label_ink_store.hpp"

#include <utility>

namespace morvik::depict {

namespace {

std::size_t point_count(const std::optional<geom::ops::Shape>& shape) {
    std::size_t n = 0;
    if (shape) {
        for (const geom::ops::Polygon& polygon : shape->polygons()) {
            for (const auto& ring : polygon) {
                n += ring.size();
            }
        }
    }
    return n;
}

}  // namespace

std::shared_ptr<const LabelInk> LabelInkStore::find(const LabelInkKey& key) const {
    const auto found = inks_.find(key);
    return found == inks_.end() ? nullptr : found->second;
}

void LabelInkStore::keep(const LabelInkKey& key, std::shared_ptr<const LabelInk> ink) {
    const std::size_t points = point_count(ink->drawn) + point_count(ink->halo);
    // Leaving on a known key keeps its points from being counted twice.
    if (points > max_points_ || inks_.contains(key)) {
        return;
    }
    // With a bound of 100 and 80 held, an ink of 30 empties the map and leaves 30.
    if (points_ + points > max_points_) {
        inks_.clear();
        points_ = 0;
    }
    inks_.emplace(key, std::move(ink));
    points_ += points;
}

}  // namespace morvik::depict
