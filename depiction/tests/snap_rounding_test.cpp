#include "geom/ops/snap_rounding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "geom/ops/grid_exact.hpp"

namespace morvik::geom::ops::snap_rounding {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using grid_exact::orientation;
using grid_exact::within;

// The first corners of a ring.
Path head(const Path& ring, std::size_t n) { return Path(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(n)); }

// An edge is bent through the corners whose pixels it meets: the pixel of a grid point holds the
// points that round to it, halves away from zero, so its sides towards zero are closed and those
// away from it open (both open at 0).
TEST(SnapRounding, EdgesBendThroughThePixelsTheyMeet) {
    // The edge from (4, 2) to (7, -1) passes the pixel corner (5.5, 0.5): it meets the pixel of
    // (6, 1) there, whose lower left corner it is, and not that of (5, 0).
    const Path edge_first{{4, 2}, {7, -1}, {7, 5}};
    const Paths bent = snap_rounded(Paths{edge_first, {{6, 1}, {9, 1}, {9, 2}}});
    EXPECT_EQ(head(bent[0], 3), (Path{{4, 2}, {6, 1}, {7, -1}}));
    const Paths straight = snap_rounded(Paths{edge_first, {{5, 0}, {2, 0}, {2, -1}}});
    EXPECT_EQ(head(straight[0], 2), (Path{{4, 2}, {7, -1}}));
    // The same mirrored through the origin.
    const Paths mirrored = snap_rounded(Paths{{{-4, -2}, {-7, 1}, {-7, -5}}, {{-6, -1}, {-9, -1}, {-9, -2}}});
    EXPECT_EQ(head(mirrored[0], 3), (Path{{-4, -2}, {-6, -1}, {-7, 1}}));
    const Paths mirrored_straight = snap_rounded(Paths{{{-4, -2}, {-7, 1}, {-7, -5}}, {{-5, 0}, {-2, 0}, {-2, 1}}});
    EXPECT_EQ(head(mirrored_straight[0], 2), (Path{{-4, -2}, {-7, 1}}));
    // Two edges crossing at (4.5, 4.5) both pass through its pixel, that of (5, 5).
    const Paths crossed = snap_rounded(Paths{{{0, 0}, {9, 9}, {0, 9}}, {{0, 9}, {9, 0}, {12, 12}}});
    EXPECT_EQ(crossed[0], (Path{{0, 0}, {5, 5}, {9, 9}, {0, 9}}));
    EXPECT_EQ(crossed[1], (Path{{0, 9}, {5, 5}, {9, 0}, {12, 12}}));
}

// A small generator of test rings (a linear congruential sequence).
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    cInt below(cInt n) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<cInt>((state_ >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t state_;
};

// The edges of the rounded rings, each once, without their direction.
std::vector<std::pair<IntPoint, IntPoint>> fragments(const Paths& rings) {
    const auto before = [](const IntPoint& a, const IntPoint& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; };
    std::vector<std::pair<IntPoint, IntPoint>> out;
    for (const Path& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            IntPoint a = ring[i];
            IntPoint b = ring[(i + 1) % ring.size()];
            if (before(b, a)) std::swap(a, b);
            out.push_back({a, b});
        }
    }
    std::sort(out.begin(), out.end(), [&](const auto& s, const auto& t) {
        return s.first == t.first ? before(s.second, t.second) : before(s.first, t.first);
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Random rings crossing one another on a small grid (many crossings, corners near edges): once
// snap rounded, two edges either are the same edge or meet at most at a common end, and no corner
// lies inside an edge.
TEST(SnapRounding, RoundedEdgesMeetOnlyAtTheirEnds) {
    Draw draw(12345);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const cInt size = 4 + draw.below(60);
        Paths rings(1 + static_cast<std::size_t>(draw.below(4)));
        for (Path& ring : rings) {
            const auto n = static_cast<std::size_t>(3 + draw.below(8));
            for (std::size_t k = 0; k < n; ++k) {
                const IntPoint p{draw.below(2 * size) - size, draw.below(2 * size) - size};
                if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
            }
            while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
            if (ring.size() < 2) ring = {{0, 0}, {1, 2}};
        }
        const auto edges = fragments(snap_rounded(rings));
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const auto& [a, b] = edges[i];
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                const auto& [c, d] = edges[j];
                const int o1 = orientation(c, d, a), o2 = orientation(c, d, b);
                const int o3 = orientation(a, b, c), o4 = orientation(a, b, d);
                ASSERT_FALSE(o1 * o2 < 0 && o3 * o4 < 0) << "edges cross";
                for (const auto& [p, s, t, o] : {std::tuple{a, c, d, o1}, std::tuple{b, c, d, o2},
                                                 std::tuple{c, a, b, o3}, std::tuple{d, a, b, o4}}) {
                    if (o == 0 && within(s, t, p)) {
                        ASSERT_TRUE(p == s || p == t) << "corner inside an edge";
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace morvik::geom::ops::snap_rounding
