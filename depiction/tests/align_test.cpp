/*
 * Checks the fitting of one 2D point list onto another, first with bare points and then with
 * indexed points joined by a mapping. The kabsch_2d tests compare the resulting transform, listed
 * as c, s, tx, ty and det, where det is -1 for a reflection. The rigid_align_coords tests check
 * how a fit made from the matched pairs is applied to the whole list. Exact comparison is used
 * where the arithmetic gives exact values, and a small tolerance where rounding enters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "align/kabsch_2d.hpp"
#include "align/rigid_align.hpp"
#include "abort_text.hpp"
#include "fail.hpp"

namespace morvik::align {
namespace {

using geom::Point;

TEST(Kabsch2d, EmptyListsGiveIdentity) {
    EXPECT_EQ(kabsch_2d({}, {}, true), IDENTITY_TRANSFORM);
    EXPECT_EQ(kabsch_2d({}, {}, false), IDENTITY_TRANSFORM);
}

// Once both lists are centred, a single pair leaves nothing to orient, so rotation and reflection
// fit equally well and det must stay 1. The shift is 4 - 1.5 = 2.5 and 6 + 2 = 8.
TEST(Kabsch2d, OnePairIsATranslationAndATieKeepsTheRotation) {
    const std::vector<Point> src = {{1.5, -2.0}};
    const std::vector<Point> dst = {{4.0, 6.0}};
    for (bool allow_reflect : {false, true}) {
        EXPECT_EQ(kabsch_2d(src, dst, allow_reflect), (Transform{1.0, 0.0, 2.5, 8.0, 1.0}));
    }
}

TEST(Kabsch2d, MirrorImageIsFittedByAReflectionOnlyWhenAllowed) {
    const std::vector<Point> src = {{0, 0}, {1, 0}, {0, 1}};
    const std::vector<Point> dst = {{0, 0}, {1, 0}, {0, -1}};
    // Changing the sign of y maps the source exactly onto the target, which is c = 1, s = 0 and
    // det = -1.
    EXPECT_EQ(kabsch_2d(src, dst, true), (Transform{1.0, 0.0, 0.0, 0.0, -1.0}));

    // About the centroids (1/3, 1/3) and (1/3, -1/3) the dot products sum to 0 and the cross
    // products to 2/3, so the best rotation is 90 degrees. Its cosine comes out as about 6.1e-17
    // in doubles. The turn takes the source centroid to (-1/3, 1/3), which leaves a shift of (2/3,
    // -2/3).
    const Transform rot = kabsch_2d(src, dst, false);
    EXPECT_NEAR(rot.c, 6.1e-17, 1e-18);
    EXPECT_EQ(rot.s, 1.0);
    EXPECT_NEAR(rot.tx, 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(rot.ty, -2.0 / 3.0, 1e-15);
    EXPECT_EQ(rot.det, 1.0);
}

TEST(Kabsch2d, QuarterTurnAboutTheOrigin) {
    const std::vector<Point> src = {{1, 0}, {0, 2}, {-3, 0}, {1, 1}};
    std::vector<Point> dst;
    // Turns (x, y) into (-y, x), so (0, 2) becomes (-2, 0). Reflection is allowed in the fit, yet
    // det must remain 1.
    for (const Point& p : src) dst.push_back({-p.y, p.x});
    const Transform t = kabsch_2d(src, dst, true);
    EXPECT_NEAR(t.c, 0.0, 1e-15);
    EXPECT_NEAR(t.s, 1.0, 1e-15);
    EXPECT_NEAR(t.tx, 0.0, 1e-15);
    EXPECT_NEAR(t.ty, 0.0, 1e-15);
    EXPECT_EQ(t.det, 1.0);
}

TEST(Kabsch2d, LengthMismatchAbortsNamingBothLengths) {
    const std::vector<Point> src = {{0, 0}, {1, 1}};
    const std::vector<Point> dst = {{0, 0}};
    const std::string message = abort_text([&] { kabsch_2d(src, dst, true); });
    EXPECT_NE(message.find("src/dst length mismatch"), std::string::npos);
    EXPECT_NE(message.find('2'), std::string::npos);
    EXPECT_NE(message.find('1'), std::string::npos);
}

TEST(RigidAlignCoords, NoMatchedPairReturnsOtherUnchanged) {
    const std::vector<IndexedPoint> tmpl = {{0, 5.0, 5.0}};
    const std::vector<IndexedPoint> other = {{3, 1.0, 2.0}, {4, -1.0, 0.5}};
    // Pairs hold the index in `other` first and the template index second. The three cases are no
    // pair, a pair whose first index is missing from `other`, and one whose second is missing from
    // the template.
    const std::vector<std::vector<IndexPair>> mappings = {{}, {{9, 0}}, {{3, 9}}};
    for (const auto& mapping : mappings) {
        const Alignment a = rigid_align_coords(tmpl, other, mapping);
        EXPECT_EQ(a.aligned, other);
        EXPECT_EQ(a.transform, IDENTITY_TRANSFORM);
    }
    EXPECT_TRUE(rigid_align_coords(tmpl, {}, std::vector<IndexPair>{{3, 0}}).aligned.empty());
}

TEST(RigidAlignCoords, EveryEntryMovesAndTheLastDuplicateTakesPartInTheFit) {
    const std::vector<IndexedPoint> tmpl = {{7, 10.0, 10.0}};
    // Index 1 twice: only (5, 5) is fitted onto (10, 10), but all three entries move.
    const std::vector<IndexedPoint> other = {{1, 0.0, 0.0}, {1, 5.0, 5.0}, {2, 1.0, 0.0}};
    const Alignment a = rigid_align_coords(tmpl, other, std::vector<IndexPair>{{1, 7}});
    // One fitted pair gives a pure shift of 10 - 5 on both axes, which also takes the unmatched
    // (1, 0) to (6, 5).
    EXPECT_EQ(a.transform, (Transform{1.0, 0.0, 5.0, 5.0, 1.0}));
    const std::vector<IndexedPoint> expected = {{1, 5.0, 5.0}, {1, 10.0, 10.0}, {2, 6.0, 5.0}};
    EXPECT_EQ(a.aligned, expected);
}

// Entry 13 has no partner but must follow the reflection, from (2, -2) to (2, 2).
TEST(RigidAlignCoords, MirroredMoleculeIsReflectedOntoTheTemplate) {
    const std::vector<IndexedPoint> tmpl = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}};
    const std::vector<IndexedPoint> other = {{10, 0, 0}, {11, 1, 0}, {12, 0, -1}, {13, 2, -2}};
    const std::vector<IndexPair> mapping = {{10, 0}, {11, 1}, {12, 2}};
    const Alignment a = rigid_align_coords(tmpl, other, mapping);
    EXPECT_EQ(a.transform.det, -1.0);
    const std::vector<IndexedPoint> expected = {{10, 0, 0}, {11, 1, 0}, {12, 0, 1}, {13, 2, 2}};
    // Stops the test on a wrong size, since the loop below indexes both lists by the expected
    // length.
    ASSERT_EQ(a.aligned.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(a.aligned[i].index, expected[i].index);
        EXPECT_NEAR(a.aligned[i].x, expected[i].x, 1e-12);
        EXPECT_NEAR(a.aligned[i].y, expected[i].y, 1e-12);
    }
}

}  // namespace
}  // namespace morvik::align
