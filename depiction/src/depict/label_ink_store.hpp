#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "geom/ops/shape.hpp"
#include "labels/label_parts.hpp"

namespace morvik::depict {

// The ink of one label drawn with its anchor at (0, 0): east and west labels start their run
// there, north and south labels centre their symbol on it; the baseline is y = 0.
struct LabelInk {
    std::optional<geom::ops::Shape> drawn;  // grown by the ink growth
    // Pieces (possibly overlapping) whose union is the outline grown by the ink growth plus the
    // halo distance: the halo merges them with everything else anyway.
    std::optional<geom::ops::Shape> halo;
};

// Labels with the same pieces on the same side, grown by the same ink growth and halo distance,
// have the same ink up to a move. The two amounts are keyed by their bits.
using LabelInkKey = std::tuple<std::string, std::string, std::int32_t, labels::AtomLabelSide,
                               std::uint64_t, std::uint64_t>;

// Inks kept for later paintings: most molecules share the same few labels (O, N, OH, NH, Cl, ...),
// and an ink costs far more to grow than to look up. Inks are shared, so dropping them never
// touches one a painting still holds. The store is bounded by the points it keeps: it is emptied
// when a new ink would pass the bound, and an ink larger than the bound is not kept at all.
class LabelInkStore {
public:
    explicit LabelInkStore(std::size_t max_points) : max_points_(max_points) {}

    std::shared_ptr<const LabelInk> find(const LabelInkKey& key) const;
    void keep(const LabelInkKey& key, std::shared_ptr<const LabelInk> ink);

    std::size_t size() const { return inks_.size(); }
    std::size_t points() const { return points_; }

private:
    std::size_t max_points_;
    std::map<LabelInkKey, std::shared_ptr<const LabelInk>> inks_;
    std::size_t points_ = 0;
};

}  // namespace morvik::depict
