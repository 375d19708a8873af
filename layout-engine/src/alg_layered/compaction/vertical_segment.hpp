// The vertical pieces of edge routes that horizontal post-compaction moves along x: vertical
// stretches of orthogonal routes and bounding boxes of spline segments. Pieces on one vertical line
// that touch or overlap are joined so that they move together.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_layered::compaction {

using graph::LEdgeId;
using graph::LPortId;
using Direction = core::options_gen::Direction;

// One bend point of an edge: its position in the edge's bend point list.
struct BendRef {
    LEdgeId edge;
    std::uint32_t index = 0;
    friend bool operator==(const BendRef&, const BendRef&) = default;
};

// One junction point of an edge: its position in the edge's junction point list.
struct JpRef {
    LEdgeId edge;
    std::uint32_t index = 0;
    friend bool operator==(const JpRef&, const JpRef&) = default;
};

// One flag per direction, stored LEFT, RIGHT, UP, DOWN; UNDEFINED reads false.
class DirectionFlags {
public:
    bool get(Direction d) const noexcept {
        const int i = slot(d);
        return i >= 0 && flags_[static_cast<std::size_t>(i)];
    }
    void set(Direction d, bool value) noexcept {
        const int i = slot(d);
        if (i >= 0) flags_[static_cast<std::size_t>(i)] = value;
    }
    void or_with(const DirectionFlags& other) noexcept {
        for (std::size_t i = 0; i < flags_.size(); ++i) flags_[i] = flags_[i] || other.flags_[i];
    }
    friend bool operator==(const DirectionFlags&, const DirectionFlags&) = default;

private:
    static int slot(Direction d) noexcept {
        switch (d) {
            case Direction::LEFT: return 0;
            case Direction::RIGHT: return 1;
            case Direction::UP: return 2;
            case Direction::DOWN: return 3;
            default: return -1;
        }
    }
    std::array<bool, 4> flags_{};
};

// Coordinates closer than this are the same line for the transformer and the merge.
inline constexpr double SEGMENT_TOLERANCE = 0.0001;

// Equal, at most the tolerance apart, or both NaN.
bool fuzzy_equal(double a, double b) noexcept;
// a is greater than b and not fuzzy-equal to it.
bool fuzzy_beyond(double a, double b) noexcept;

struct VerticalSegment {
    std::vector<std::uint32_t> group_parents;
    std::vector<LEdgeId> represented_edges;
    std::vector<BendRef> bends;
    std::vector<std::uint32_t> spline_segments;
    std::vector<JpRef> junction_points;
    std::vector<std::uint32_t> constraints;
    std::vector<std::uint32_t> joined;
    std::optional<LPortId> port;
    graph::RuvRectangle hitbox;
    DirectionFlags node_sides;

    // The piece from (x1, y1) to (x2, y2); junction point candidates on its x move with it.
    static VerticalSegment make(std::optional<BendRef> bend1, std::optional<BendRef> bend2,
                                std::optional<std::uint32_t> group_parent,
                                const std::vector<std::pair<JpRef, graph::KVector>>& candidates, double x1,
                                double y1, double x2, double y2);

    // Joins other, the segment at other_index of the segment list, into this one.
    void join_with(const VerticalSegment& other, std::uint32_t other_index);
};

// Joins the segments at the given indices that share a vertical line and touch or overlap, and hands
// each survivor's index, in ascending (x, y) order, to emit. Joined segments stay unchanged in the list.
void merge_vertical_segments(std::vector<VerticalSegment>& segments, std::vector<std::uint32_t> made,
                             const std::function<void(std::uint32_t)>& emit);

}  // namespace morvik::alg_layered::compaction
