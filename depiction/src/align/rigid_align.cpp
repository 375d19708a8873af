/*
 * Moves a whole set of indexed points onto a template, using the index pairs found in both sets to
 * fit the transform with kabsch_2d.
 */
#include "align/rigid_align.hpp"

#include <unordered_map>

#include "align/kabsch_2d.hpp"

namespace morvik::align {

namespace {

// Index -> position, the later entry winning for a repeated index. Used for lookups only.
std::unordered_map<std::int32_t, geom::Point> position_map(std::span<const IndexedPoint> list) {
    std::unordered_map<std::int32_t, geom::Point> map;
    map.reserve(list.size());
    for (const IndexedPoint& p : list) map[p.index] = geom::Point{p.x, p.y};
    return map;
}

}  // namespace

Alignment rigid_align_coords(std::span<const IndexedPoint> template_coords,
                             std::span<const IndexedPoint> other,
                             std::span<const IndexPair> mapping) {
    const auto template_map = position_map(template_coords);
    const auto other_map = position_map(other);

    std::vector<geom::Point> source;
    std::vector<geom::Point> target;
    // A pair with an index unknown to either list is skipped, which keeps source and target
    // equally long as kabsch_2d requires. A pair listed twice counts twice in the fit.
    for (const IndexPair& pair : mapping) {
        const auto o = other_map.find(pair.other_index);
        if (o == other_map.end()) continue;
        const auto t = template_map.find(pair.template_index);
        if (t == template_map.end()) continue;
        source.push_back(o->second);
        target.push_back(t->second);
    }

    if (source.empty()) {
        return {std::vector<IndexedPoint>(other.begin(), other.end()), IDENTITY_TRANSFORM};
    }

    Alignment result;
    result.transform = kabsch_2d(source, target, true);
    result.aligned.reserve(other.size());
    // Points outside the mapping move too, so the set keeps its shape, up to a mirror image, along
    // with its order and indices.
    for (const IndexedPoint& p : other) {
        const geom::Point q = apply(result.transform, p.x, p.y);
        result.aligned.push_back({p.index, q.x, q.y});
    }
    return result;
}

}  // namespace morvik::align
