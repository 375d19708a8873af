/*
 * Checks which strokes a bond is drawn with and how double and triple bonds are joined to their
 * neighbours. The BondStrokes tests feed two end points, an order and optional stereo, interior
 * and trim values to bond_strokes, then compare the path text, classes and widths. The
 * JoinCenteredMultibonds tests run join_centered_multibonds on a list of bonds, which it changes
 * in place by setting trims and moving the ends of single bonds. Those trims are an input of
 * bond_strokes, so joining comes before drawing, and one test follows a bond through both steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bonds/bond_strokes.hpp"
#include "bonds/drawn_bond.hpp"

namespace morvik::bonds {
namespace {

// The usual test bond lies on the x axis and is 20 long, so y in an expected path is directly the
// sideways offset of the stroke.
const geom::Point P1{0, 0};
const geom::Point P2{20, 0};

// Fixes the first point, leaves out trims and uses width 1.0. Tests that need trims or another
// width call bond_strokes themselves.
BondStrokes strokes(double order, std::optional<std::string> stereo = std::nullopt,
                    std::optional<geom::Point> interior = std::nullopt, geom::Point p2 = P2) {
    return bond_strokes(P1, p2, order, stereo, interior, std::nullopt, 1.0);
}

std::vector<std::string> paths(const std::vector<StrokePath>& list) {
    std::vector<std::string> d;
    for (const StrokePath& p : list) d.push_back(p.d);
    return d;
}

TEST(BondStrokes, SingleBondIsOneRoundCappedLine) {
    const BondStrokes s = bond_strokes(P1, P2, 1.0, std::nullopt, std::nullopt, std::nullopt, 0.5);
    ASSERT_TRUE(s.primary);
    EXPECT_EQ(*s.primary, (StrokePath{"M 0.00 0.00 L 20.00 0.00", "#111", std::nullopt, "round", "bond bond-skeleton", 0.5}));
    EXPECT_TRUE(s.offsets.empty());
    EXPECT_TRUE(s.stereo_strokes.empty());

    // into_primitives is called on a temporary copy, which leaves `s` as it was. The given colour
    // replaces "#111", and the absent fill turns into "none".
    std::vector<scene::Primitive> primitives = BondStrokes(s).into_primitives("#abc");
    ASSERT_EQ(primitives.size(), 1u);
    const auto& path = std::get<scene::Primitive::Path>(primitives[0].kind);
    EXPECT_EQ(path, (scene::Primitive::Path{"M 0.00 0.00 L 20.00 0.00", "#abc", "none", 0.5, 1.0, std::nullopt, "round",
                                            "bond bond-skeleton", std::nullopt}));
    // With the width argument left out, the default width applies.
    EXPECT_EQ(bond_strokes(P1, P2, 1.0, std::nullopt, std::nullopt, std::nullopt).primary->stroke_width, DEFAULT_STROKE_WIDTH);
}

TEST(BondStrokes, OrderDecidesTheNumberOfLines) {
    struct Case {
        double order;
        bool primary;
        std::size_t offsets;
    };
    // The cases sit around the switching points: one line up to 1.59, two from 1.6, three at 2.5
    // and 3.0, and one line again at 3.5 and 4.0.
    const Case cases[] = {{1.4, true, 0}, {1.5, true, 0}, {1.59, true, 0}, {3.5, true, 0}, {4.0, true, 0},
                          {1.6, false, 2}, {2.0, false, 2}, {2.5, true, 2},  {3.0, true, 2}};
    for (const Case& c : cases) {
        const BondStrokes s = strokes(c.order);
        EXPECT_EQ(s.primary.has_value(), c.primary) << c.order;
        EXPECT_EQ(s.offsets.size(), c.offsets) << c.order;
    }
}

// At length 20 the spacing is 3. A double bond puts its two lines half of that to each side, at
// -1.5 and 1.5, and has no primary. A triple bond keeps the primary on the axis and adds lines at
// -3 and 3.
TEST(BondStrokes, CentredDoubleAndTripleBonds) {
    const BondStrokes double_bond = strokes(2.0);
    EXPECT_FALSE(double_bond.primary);
    EXPECT_EQ(paths(double_bond.offsets),
              (std::vector<std::string>{"M 0.00 -1.50 L 20.00 -1.50", "M 0.00 1.50 L 20.00 1.50"}));
    EXPECT_EQ(double_bond.offsets[0].cls, "bond bond-offset");

    const BondStrokes triple = strokes(3.0);
    ASSERT_TRUE(triple.primary);
    EXPECT_EQ(triple.primary->d, "M 0.00 0.00 L 20.00 0.00");
    EXPECT_EQ(triple.primary->cls, "bond bond-skeleton");
    EXPECT_EQ(paths(triple.offsets),
              (std::vector<std::string>{"M 0.00 -3.00 L 20.00 -3.00", "M 0.00 3.00 L 20.00 3.00"}));
}

// Below a length of 6 the spacing is a quarter of the length, so 5.9 gives 1.475. From 6 on it is
// a fixed 3, a jump from just under 1.5. NaN also gives 3, and a negative length gives a negative
// spacing.
TEST(BondStrokes, Spacing) {
    EXPECT_EQ(multi_bond_offset(4.0), 1.0);
    EXPECT_EQ(multi_bond_offset(5.9), 1.475);
    EXPECT_EQ(multi_bond_offset(6.0), 3.0);
    EXPECT_EQ(multi_bond_offset(100.0), 3.0);
    EXPECT_EQ(multi_bond_offset(-8.0), -2.0);
    EXPECT_EQ(multi_bond_offset(std::numeric_limits<double>::quiet_NaN()), 3.0);
    EXPECT_EQ(bond_frame({0, 0}, {5.9, 0}).off, 1.475);
    EXPECT_EQ(bond_frame({0, 0}, {6.0, 0}).off, 3.0);
    // The frame's length is held at 1 or more, and the spacing follows from that held length: 1 /
    // 4 = 0.25 rather than 0.5 / 4. The same limit keeps the length of coinciding end points from
    // being zero.
    const BondFrame short_bond = bond_frame({0, 0}, {0.5, 0});
    EXPECT_EQ(short_bond.length, 1.0);
    EXPECT_EQ(short_bond.off, 0.25);
    EXPECT_EQ(bond_frame({0, 0}, {0, 0}).length, 1.0);
}

// Gives sideways positions only and does not decide whether they are used: order 4.0 yields three
// here, though bond_strokes draws a single line for it.
TEST(BondStrokes, CenteredDisplacements) {
    EXPECT_EQ(centered_displacements(2.0, 3.0), (std::vector<double>{-1.5, 1.5}));
    EXPECT_EQ(centered_displacements(2.5, 3.0), (std::vector<double>{-3.0, 0.0, 3.0}));
    EXPECT_EQ(centered_displacements(4.0, 3.0), (std::vector<double>{-3.0, 0.0, 3.0}));
}

// An interior vector keeps the primary on the axis and puts the second line the full 3 toward the
// interior. That line is drawn in by 2.60 at both ends, from 2.60 to 20 - 2.60 = 17.40.
TEST(BondStrokes, RingDoubleBondDrawsItsSecondLineInside) {
    const BondStrokes s = strokes(2.0, std::nullopt, geom::Point{0, 1});
    ASSERT_TRUE(s.primary);
    EXPECT_EQ(s.primary->d, "M 0.00 0.00 L 20.00 0.00");
    EXPECT_EQ(paths(s.offsets), (std::vector<std::string>{"M 2.60 3.00 L 17.40 3.00"}));
    // A triple bond with an interior vector offsets along the left normal on both sides.
    EXPECT_EQ(paths(strokes(3.0, std::nullopt, geom::Point{0, 1}).offsets),
              (std::vector<std::string>{"M 2.60 -3.00 L 17.40 -3.00", "M 2.60 3.00 L 17.40 3.00"}));
}

TEST(BondStrokes, StereoTextLowercasesAsciiOnly) {
    EXPECT_EQ(strokes(1.0, "UP").stereo_strokes.size(), 1u);
    // The text is not trimmed, so a leading space makes it an unknown style and the bond is drawn
    // as a plain line.
    const BondStrokes spaced = strokes(1.0, " up");
    EXPECT_TRUE(spaced.primary);
    EXPECT_TRUE(spaced.stereo_strokes.empty());
}

// The triangle has its tip at the first point and spreads to 3 on either side at the second.
// Unlike a line it takes the colour as fill too, and its outline is 0.6 wide although the helper
// asked for 1.0.
TEST(BondStrokes, SolidWedge) {
    BondStrokes s = strokes(1.0, "up");
    EXPECT_FALSE(s.primary);
    ASSERT_EQ(s.stereo_strokes.size(), 1u);
    EXPECT_EQ(s.stereo_strokes[0].d, "M 0.00 0.00 L 20.00 3.00 L 20.00 -3.00 Z");
    const std::vector<scene::Primitive> primitives = std::move(s).into_primitives("red");
    const auto& path = std::get<scene::Primitive::Path>(primitives.at(0).kind);
    EXPECT_EQ(path.fill, "red");
    EXPECT_EQ(path.stroke, "red");
    EXPECT_EQ(path.stroke_width, 0.6);
    EXPECT_EQ(path.cls, "bond bond-wedge-up");
}

// The eight hashes stand at ninths of the length, from 20 / 9 = 2.22 to 160 / 9 = 17.78. Their
// half-width is 3 times the part of the bond still ahead: 3 * 8/9 = 2.67 at the first and 3 * 1/9
// = 0.33 at the last.
TEST(BondStrokes, HashedWedge) {
    const BondStrokes s = strokes(1.0, "down");
    ASSERT_EQ(s.stereo_strokes.size(), 8u);
    EXPECT_EQ(s.stereo_strokes.front().d, "M 2.22 2.67 L 2.22 -2.67");
    EXPECT_EQ(s.stereo_strokes.back().d, "M 17.78 0.33 L 17.78 -0.33");
    EXPECT_EQ(s.stereo_strokes.front().cls, "bond bond-wedge-down");
    EXPECT_EQ(s.stereo_strokes.front().stroke_width, 1.0);
    // The counts fit one hash per 2.5 of length, rounded and held between 5 and 12. 13.75 gives
    // 5.5 and so 6, while 1.0 and 1e300 land on the two limits. The huge length also shows that
    // the count does not overflow.
    const std::pair<double, std::size_t> counts[] = {{12.5, 5}, {13.75, 6}, {31.25, 12}, {1.0, 5}, {1e300, 12}};
    for (const auto& [length, count] : counts) {
        EXPECT_EQ(strokes(1.0, "down", std::nullopt, {length, 0}).stereo_strokes.size(), count) << length;
    }
}

// Ten steps of 2.00 swing between 1.10 and -1.10. The wave starts on the axis at the first point
// and ends at -1.10 beside the second.
TEST(BondStrokes, WavyBond) {
    const BondStrokes s = strokes(1.0, "either");
    ASSERT_EQ(s.stereo_strokes.size(), 1u);
    EXPECT_EQ(s.stereo_strokes[0].d,
              "M 0.00 0.00 L 2.00 1.10 L 4.00 -1.10 L 6.00 1.10 L 8.00 -1.10 L 10.00 1.10 L 12.00 -1.10 "
              "L 14.00 1.10 L 16.00 -1.10 L 18.00 1.10 L 20.00 -1.10");
    EXPECT_EQ(s.stereo_strokes[0].fill, "none");
    // Recolouring must keep the fill at "none", or the open wave would be painted as a filled
    // shape.
    EXPECT_EQ(s.stereo_strokes[0].with_color("blue").fill, "none");
}

// Three strokes replace the usual pair: one on the axis and two diagonals that change sides
// between 3 and -3. With an interior vector only the diagonals are drawn in by 2.60, and the axis
// line keeps its full length.
TEST(BondStrokes, CrossedDoubleBond) {
    const BondStrokes s = strokes(2.0, "either");
    EXPECT_FALSE(s.primary);
    EXPECT_TRUE(s.offsets.empty());
    EXPECT_EQ(paths(s.stereo_strokes), (std::vector<std::string>{"M 0.00 0.00 L 20.00 0.00", "M 0.00 3.00 L 20.00 -3.00",
                                                                 "M 0.00 -3.00 L 20.00 3.00"}));
    EXPECT_EQ(s.stereo_strokes[1].cls, "bond bond-either-cross");
    EXPECT_EQ(paths(strokes(2.0, "either", geom::Point{0, 1}).stereo_strokes),
              (std::vector<std::string>{"M 0.00 0.00 L 20.00 0.00", "M 2.60 3.00 L 17.40 -3.00",
                                        "M 2.60 -3.00 L 17.40 3.00"}));
}

// Compares the complete stroke sets, so no wedge may be left over in any of the lists.
TEST(BondStrokes, WedgeStylesOnDoubleBondsDrawPlainDoubleBonds) {
    EXPECT_EQ(strokes(2.0, "up"), strokes(2.0));
    EXPECT_EQ(strokes(2.0, "down"), strokes(2.0));
}

TEST(BondStrokes, TrimsShortenCentredStrokesByAtMostNinetyPercent) {
    // The first list trims the start of each stroke, the second the end, with one entry per
    // stroke. Stroke one asks for 10 + 10, all of its 20, so both are scaled to 9 for a total of
    // 18. Stroke two has no end entry, which counts as 0, and runs from 1 to 20.
    const Trims trims{{10.0, 1.0}, {10.0}};
    const BondStrokes s = bond_strokes(P1, P2, 2.0, std::nullopt, std::nullopt, trims, 1.0);
    EXPECT_EQ(paths(s.offsets), (std::vector<std::string>{"M 9.00 -1.50 L 11.00 -1.50", "M 1.00 1.50 L 20.00 1.50"}));
}

TEST(BondStrokes, PaintOrder) {
    const BondStrokes s = strokes(3.0);
    const std::vector<const StrokePath*> order = s.paint_order();
    ASSERT_EQ(order.size(), 3u);
    // Addresses are compared, not contents: the list points into `s`, so `s` must outlive it.
    EXPECT_EQ(order[0], &*s.primary);
    EXPECT_EQ(order[1], &s.offsets[0]);
    EXPECT_EQ(order[2], &s.offsets[1]);
}

// `a` is the position of atom `begin` and `b` that of `end`. Labels, stereo, interior and trims
// keep their defaults, so tests set just what they need.
DrawnBond drawn(std::int32_t index, std::int32_t begin, std::int32_t end, geom::Point a, geom::Point b, double order) {
    DrawnBond bond;
    bond.index = index;
    bond.begin = begin;
    bond.end = end;
    bond.x1 = a.x;
    bond.y1 = a.y;
    bond.x2 = b.x;
    bond.y2 = b.y;
    bond.order = order;
    return bond;
}

// A double bond 1-2 from (0, 0) to (20, 0) with single bonds leaving both atoms at 60 degrees
// toward negative y.
std::vector<DrawnBond> ethene_like() {
    // This is 20 times the sine of 60 degrees, so the single bonds are 20 long as well.
    const double h = 10.0 * std::sqrt(3.0);
    return {drawn(0, 1, 2, {0, 0}, {20, 0}, 2.0), drawn(1, 1, 3, {0, 0}, {-10, -h}, 1.0),
            drawn(2, 2, 4, {20, 0}, {30, -h}, 1.0)};
}

TEST(JoinCenteredMultibonds, TrimsBothEndsAndMovesTheSingleBonds) {
    std::vector<DrawnBond> bonds = ethene_like();
    join_centered_multibonds(bonds);
    ASSERT_TRUE(bonds[0].trims);
    // A stroke 1.5 off the axis meets a line at 60 degrees 1.5 / tan(60) along the axis. On the
    // neighbour's side that point lies beyond the atom, so the trim is negative and lengthens the
    // stroke. On the other side it lies inside the bond and shortens it.
    const double c = 1.5 / std::sqrt(3.0);  // 0.866...
    const auto& [start, end] = *bonds[0].trims;
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(end.size(), 2u);
    EXPECT_NEAR(start[0], -c, 1e-12);
    EXPECT_NEAR(start[1], c, 1e-12);
    EXPECT_NEAR(end[0], -c, 1e-12);
    EXPECT_NEAR(end[1], c, 1e-12);
    // Each single bond's shared end moves onto the outer stroke on the side away from it.
    EXPECT_NEAR(bonds[1].x1, c, 1e-12);
    EXPECT_NEAR(bonds[1].y1, 1.5, 1e-12);
    EXPECT_NEAR(bonds[2].x1, 20.0 - c, 1e-12);
    EXPECT_NEAR(bonds[2].y1, 1.5, 1e-12);
    EXPECT_EQ(bonds[1].x2, -10.0);  // far ends stay

    // Feeding the joined bond to bond_strokes shows the signs at work: the stroke at -1.50 grows
    // to run from -0.87 to 20.87, and the one at 1.50 shrinks to 0.87 and 19.13.
    const BondStrokes s = bond_strokes({bonds[0].x1, bonds[0].y1}, {bonds[0].x2, bonds[0].y2}, bonds[0].order,
                                       bonds[0].stereo, bonds[0].interior, bonds[0].trims, 1.0);
    EXPECT_EQ(paths(s.offsets), (std::vector<std::string>{"M -0.87 -1.50 L 20.87 -1.50", "M 0.87 1.50 L 19.13 1.50"}));
}

TEST(JoinCenteredMultibonds, LabelledAtomsAndCrowdedAtomsAreLeftAlone) {
    std::vector<DrawnBond> labelled = ethene_like();
    // A label at atom 1 switches off joining at that end alone: its trims are zero and its single
    // bond stays put, while the end at atom 2 is still trimmed.
    labelled[0].begin_labelled = true;
    join_centered_multibonds(labelled);
    ASSERT_TRUE(labelled[0].trims);
    EXPECT_EQ(labelled[0].trims->first, (std::vector<double>{0.0, 0.0}));
    EXPECT_NE(labelled[0].trims->second[0], 0.0);
    EXPECT_EQ(labelled[1], ethene_like()[1]);

    std::vector<DrawnBond> crowded = ethene_like();
    crowded.push_back(drawn(3, 1, 5, {0, 0}, {-20, 0}, 1.0));
    // Stored from atom 6 to atom 1, so atom 1 must be recognised as the end of a bond as well as
    // its beginning.
    crowded.push_back(drawn(4, 6, 1, {0, 20}, {0, 0}, 1.0));
    crowded[2].order = 1.5;  // aromatic: drawn single, counts as a plain single bond
    crowded.push_back(drawn(5, 2, 7, {20, 0}, {20, 20}, 1.0));
    crowded.push_back(drawn(6, 2, 8, {20, 0}, {40, 0}, 1.0));
    join_centered_multibonds(crowded);
    // When neither end can be joined, trims stay unset rather than becoming lists of zeros.
    EXPECT_FALSE(crowded[0].trims);  // three single neighbours at each end

    std::vector<DrawnBond> alone{drawn(0, 1, 2, {0, 0}, {20, 0}, 2.0)};
    join_centered_multibonds(alone);
    // With no neighbour at either end there is nothing to meet, and trims stay unset again.
    EXPECT_FALSE(alone[0].trims);
}

TEST(JoinCenteredMultibonds, OnlyCentredMultipleBondsAreJoined) {
    // Each lambda has its own type; the unary plus turns them all into the same function pointer
    // type so that one list can hold them. "DOWN" shows that case is ignored. The orders 1.5 and
    // 3.5 are drawn as one line, so there are no outer strokes to join.
    for (const auto& change : {+[](DrawnBond& b) { b.stereo = "up"; }, +[](DrawnBond& b) { b.stereo = "DOWN"; },
                               +[](DrawnBond& b) { b.interior = geom::Point{0, 1}; }, +[](DrawnBond& b) { b.order = 1.5; },
                               +[](DrawnBond& b) { b.order = 3.5; }}) {
        std::vector<DrawnBond> bonds = ethene_like();
        change(bonds[0]);
        join_centered_multibonds(bonds);
        // The expected list gets the same change but is never joined, so any trim or moved end
        // point makes the comparison fail.
        EXPECT_EQ(bonds, [&] {
            std::vector<DrawnBond> unchanged = ethene_like();
            change(unchanged[0]);
            return unchanged;
        }());
    }
    // A wedge neighbour is no plain single bond.
    std::vector<DrawnBond> wedged = ethene_like();
    // Both neighbours get a style, so neither atom of the double bond has a plain single bond
    // left.
    wedged[1].stereo = "up";
    wedged[2].stereo = "either";
    join_centered_multibonds(wedged);
    EXPECT_FALSE(wedged[0].trims);
}

TEST(JoinCenteredMultibonds, TwoNeighboursTrimToTheNearerLine) {
    // Double bond 1-2 with two single bonds at atom 1, at +-120 degrees.
    const double h = 10.0 * std::sqrt(3.0);
    // The last bond runs from atom 4 to atom 1, so the end it shares with the double bond is its
    // second point, and that is why x2 is checked below.
    std::vector<DrawnBond> bonds{drawn(0, 1, 2, {0, 0}, {20, 0}, 2.0), drawn(1, 1, 3, {0, 0}, {-10, -h}, 1.0),
                                 drawn(2, 4, 1, {-10, h}, {0, 0}, 1.0)};
    join_centered_multibonds(bonds);
    ASSERT_TRUE(bonds[0].trims);
    // At y = -1.5 the line to atom 3 is met at x = -0.866 and the line to atom 4, carried on past
    // atom 1, at 0.866. At y = 1.5 the two swap.
    const double c = 1.5 / std::sqrt(3.0);
    // Each stroke meets one line at -c and the other at +c and takes the negative hit.
    EXPECT_NEAR(bonds[0].trims->first[0], -c, 1e-12);
    EXPECT_NEAR(bonds[0].trims->first[1], -c, 1e-12);
    // Atom 2 has no single bond, so its end gets one zero per stroke, because trims were set for
    // the other end.
    EXPECT_EQ(bonds[0].trims->second, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(bonds[1].x1, 0.0);  // with two neighbours no single bond moves
    EXPECT_EQ(bonds[2].x2, 0.0);
}

}  // namespace
}  // namespace morvik::bonds
