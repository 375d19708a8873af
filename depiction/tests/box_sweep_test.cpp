#include "geom/ops/box_sweep.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvik::geom::ops::box_sweep {
namespace {

using ClipperLib::cInt;

// Every pair of boxes that meet, (later, earlier) in `order`, by testing all pairs.
std::vector<std::pair<std::uint32_t, std::uint32_t>> all_meeting(const std::vector<Box>& boxes,
                                                                 const std::vector<std::uint32_t>& order) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Box& a = boxes[order[i]];
            const Box& b = boxes[order[j]];
            if (a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax) {
                out.emplace_back(order[i], order[j]);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> swept(const std::vector<Box>& boxes,
                                                           const std::vector<std::uint32_t>& order) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    EXPECT_TRUE(meeting_pairs(boxes, order, [&](std::uint32_t later, std::uint32_t earlier) {
        out.emplace_back(later, earlier);
        return true;
    }));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint32_t> by_xmin(const std::vector<Box>& boxes) {
    std::vector<std::uint32_t> order(boxes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return boxes[a].xmin < boxes[b].xmin; });
    return order;
}

// A small linear congruential generator: the same boxes on every machine.
struct Draw {
    std::uint64_t state;
    cInt operator()(cInt below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<cInt>((state >> 33) % static_cast<std::uint64_t>(below));
    }
};

struct Case {
    const char* name;
    std::vector<Box> boxes;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    // Cells of a grid that touch their neighbours along edges and at corners.
    Case grid{"a grid of touching cells", {}};
    for (cInt i = 0; i < 30; ++i) {
        for (cInt j = 0; j < 30; ++j) grid.boxes.push_back({i * 10, i * 10 + 10, j * 10, j * 10 + 10});
    }
    out.push_back(std::move(grid));
    // Boxes of every height, some across the whole drawing, some flat, some points.
    Draw draw{7};
    Case mixed{"boxes of every height", {}};
    for (int k = 0; k < 600; ++k) {
        const cInt x = draw(1000) - 500;
        const cInt y = draw(1000) - 500;
        const int kind = k % 4;
        const cInt w = kind == 3 ? 0 : draw(40);
        const cInt h = kind == 0 ? draw(1000) : (kind == 1 ? 0 : draw(20));
        mixed.boxes.push_back({x, x + w, y, y + h});
    }
    out.push_back(std::move(mixed));
    // Far from the origin, across nearly the whole range of the grid.
    constexpr cInt FAR = cInt{1} << 61;
    Case far{"far apart, at the ends of the range", {}};
    for (cInt k = 0; k < 150; ++k) {
        far.boxes.push_back({-FAR + k, -FAR + k + 3, -FAR + 2 * k, -FAR + 2 * k + 5});
        far.boxes.push_back({FAR - k - 3, FAR - k, FAR - 2 * k - 5, FAR - 2 * k});
    }
    far.boxes.push_back({-FAR, FAR, -1, 1});
    out.push_back(std::move(far));
    return out;
}

// Each pair of boxes that meet is met once, whatever the strips, with the later box first.
TEST(BoxSweep, MeetsEveryMeetingPairOnce) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> order = by_xmin(c.boxes);
        const auto expected = all_meeting(c.boxes, order);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(swept(c.boxes, order), expected);
    }
}

TEST(BoxSweep, StopsWhenAPairSaysSo) {
    const std::vector<Box> boxes{{0, 10, 0, 10}, {5, 15, 5, 15}, {12, 20, 0, 20}};
    std::size_t met = 0;
    EXPECT_FALSE(meeting_pairs(boxes, by_xmin(boxes), [&](std::uint32_t, std::uint32_t) {
        ++met;
        return false;
    }));
    EXPECT_EQ(met, 1u);
}

}  // namespace
}  // namespace morvik::geom::ops::box_sweep
