// Atom labels: splitting, composing, side choice, placement and bond trimming.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "labels/backbone.hpp"
#include "labels/compose_label.hpp"
#include "labels/label_glyphs.hpp"
#include "labels/label_side.hpp"
#include "labels/placed_label.hpp"
#include "labels/split_label.hpp"
#include "abort_text.hpp"

namespace morvik::labels {
namespace {

using font::ChemGlyph;
using font::FaceStyle;
using font::GlyphList;
using font::ScriptRole;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct SplitCase {
    const char* raw;
    LabelParts expected;
};

// Each row of the table below runs as a test of its own, so one failing label does not hide the
// others.
class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, SplitsCenterHydrogensAndCharge) {
    EXPECT_EQ(split_label(GetParam().raw), GetParam().expected) << GetParam().raw;
}

// The charge is a run of signs at the very end. Digits before it are its size ("Fe3+" is 3), and
// they win over the number of signs ("Fe3++" is also 3), unless they belong to a hydrogen suffix,
// as in "NH4+". A size of zero or one too large to hold counts as 1. Digits after the sign are no
// charge, so "Fe+2" stays whole. A lone "H" remains the centre, text between dollar signs is not
// split, and outer white space is dropped, including the wide U+3000 blank.
INSTANTIATE_TEST_SUITE_P(
    Labels, SplitTable,
    testing::Values(SplitCase{"OH", {"O", "H", 0}},
                    SplitCase{"NH2", {"N", "H2", 0}},
                    SplitCase{"NH4+", {"N", "H4", 1}},
                    SplitCase{"OH\u2212", {"O", "H", -1}},
                    SplitCase{"Fe3+", {"Fe", "", 3}},
                    SplitCase{"Fe3++", {"Fe", "", 3}},
                    SplitCase{"Fe++", {"Fe", "", 2}},
                    SplitCase{"Fe+2", {"Fe+2", "", 0}},
                    SplitCase{"CH3COO-", {"CH3COO", "", -1}},
                    SplitCase{"O2-", {"O", "", -2}},
                    SplitCase{"Cl-", {"Cl", "", -1}},
                    SplitCase{"+", {"", "", 1}},
                    SplitCase{"2-", {"", "", -2}},
                    SplitCase{"X0+", {"X", "", 1}},
                    SplitCase{"H+", {"H", "", 1}},
                    SplitCase{"H2O", {"H2O", "", 0}},
                    SplitCase{"CO2H", {"CO2H", "", 0}},
                    SplitCase{"Et", {"Et", "", 0}},
                    SplitCase{"*", {"*", "", 0}},
                    SplitCase{"$NH_4^+$", {"$NH_4^+$", "", 0}},
                    SplitCase{"  NH2 ", {"N", "H2", 0}},
                    SplitCase{" \t\u3000 ", {"", "", 0}},
                    SplitCase{"N\u207A", {"N", "", 1}},
                    SplitCase{"S99999999999-", {"S", "", -1}}));

// The whole text must be a capital H followed by nothing but digits; otherwise the result is
// empty, which differs from a suffix that is present.
TEST(SplitLabel, HydrogenSuffix) {
    EXPECT_EQ(parse_h_suffix("H"), "H");
    EXPECT_EQ(parse_h_suffix("H12"), "H12");
    EXPECT_FALSE(parse_h_suffix(""));
    EXPECT_FALSE(parse_h_suffix("H2O"));
    EXPECT_FALSE(parse_h_suffix("h2"));
}

// These three makers fix the face to REGULAR, so an expectation in another face has to spell its
// glyphs out, as the bold case below does.
ChemGlyph n(char32_t c) { return {c, ScriptRole::NORMAL, FaceStyle::REGULAR}; }
ChemGlyph sub(char32_t c) { return {c, ScriptRole::SUBSCRIPT, FaceStyle::REGULAR}; }
ChemGlyph sup(char32_t c) { return {c, ScriptRole::SUPERSCRIPT, FaceStyle::REGULAR}; }

// The text must start with H, or nothing travels. Digits after it become subscripts and other
// characters are skipped, so "H+3" gives H and a subscript 3. A count of 0 removes the H as well,
// and a count of 1 is not drawn.
TEST(LabelGlyphs, TravellingHydrogens) {
    const FaceStyle r = FaceStyle::REGULAR;
    EXPECT_EQ(h_travel_glyphs("H0", r), GlyphList{});
    EXPECT_EQ(h_travel_glyphs("", r), GlyphList{});
    EXPECT_EQ(h_travel_glyphs("OH", r), GlyphList{});
    EXPECT_EQ(h_travel_glyphs("H1", r), GlyphList{n('H')});
    EXPECT_EQ(h_travel_glyphs("Hx", r), GlyphList{n('H')});
    EXPECT_EQ(h_travel_glyphs("H+", r), GlyphList{n('H')});
    EXPECT_EQ(h_travel_glyphs("H12", r), (GlyphList{n('H'), sub('1'), sub('2')}));
    EXPECT_EQ(h_travel_glyphs("H+3", r), (GlyphList{n('H'), sub('3')}));
    EXPECT_EQ(h_travel_glyphs("H2", FaceStyle::BOLD),
              (GlyphList{{'H', ScriptRole::NORMAL, FaceStyle::BOLD},
                         {'2', ScriptRole::SUBSCRIPT, FaceStyle::BOLD}}));
}

TEST(LabelGlyphs, Charges) {
    const FaceStyle r = FaceStyle::REGULAR;
    EXPECT_EQ(charge_glyphs(0, r), GlyphList{});
    // A size of 1 is left out, so a single charge is just its sign; larger sizes put the digits
    // before the sign.
    EXPECT_EQ(charge_glyphs(1, r), GlyphList{sup('+')});
    EXPECT_EQ(charge_glyphs(-2, r), (GlyphList{sup('2'), sup('-')}));
    // The size here is 2147483648, ten digits plus the sign. It does not fit in a signed 32-bit
    // integer, so negating the charge in that type would overflow.
    EXPECT_EQ(charge_glyphs(std::numeric_limits<std::int32_t>::min(), r).size(), 11u);
}

struct ComposeCase {
    LabelParts parts;
    AtomLabelSide side;
    const char* expected;
};

// East, north and south read centre, hydrogens, charge; west reverses the order of the parts but
// not the H and its count. North and south differ in the drawing, not in the text. Superscript 1
// and 2 sit in a different Unicode range from superscript 0, so the digits cannot come from one
// base plus an offset.
TEST(ComposeLabel, ScriptFormsAndSides) {
    const ComposeCase cases[] = {
        {{"N", "H3", 1}, AtomLabelSide::EAST, "NH\u2083\u207A"},
        {{"N", "H3", 1}, AtomLabelSide::WEST, "\u207AH\u2083N"},
        {{"N", "H3", 1}, AtomLabelSide::NORTH, "NH\u2083\u207A"},
        {{"N", "H3", 1}, AtomLabelSide::SOUTH, "NH\u2083\u207A"},
        {{"O", "", -2}, AtomLabelSide::EAST, "O\u00B2\u207B"},
        {{"O", "H", 0}, AtomLabelSide::WEST, "HO"},
        {{"Fe", "", 10}, AtomLabelSide::EAST, "Fe\u00B9\u2070\u207A"},
        {{"$CH_{x}$", "", 0}, AtomLabelSide::EAST, "CHx"},
    };
    for (const ComposeCase& c : cases) {
        EXPECT_EQ(compose_label(c.parts, c.side), c.expected) << c.parts.center;
    }
}

TEST(SideText, NamesAreCaseInsensitive) {
    EXPECT_EQ(side_from_text("WEST"), AtomLabelSide::WEST);
    EXPECT_EQ(side_from_text("West"), AtomLabelSide::WEST);
    EXPECT_EQ(side_from_text("north"), AtomLabelSide::NORTH);
    EXPECT_EQ(side_from_text("South"), AtomLabelSide::SOUTH);
    // Input is neither trimmed nor completed: " west" and "w" both fall back to east, as does any
    // other unknown name in this list.
    for (const char* east : {"east", "East", "", " west", "w", "up"}) {
        EXPECT_EQ(side_from_text(east), AtomLabelSide::EAST) << east;
    }
    // Names are written in lower case, a form that side_from_text reads back.
    EXPECT_EQ(side_name(AtomLabelSide::SOUTH), "south");
}

// The neighbour positions are also offsets, since the atom sits at (0, 0) in each case. The y axis
// points down, so a positive y lies south of the atom.
struct SideCase {
    std::vector<geom::Point> neighbours;
    const char* center;
    AtomLabelSide expected;
};

// Without neighbours, O and Cl put their hydrogens to the west, as in HO and HCl, and other
// centres to the east. One sideways neighbour sends them to the opposite side, and a single
// vertical one leaves them east. Two bonds slanting down give north, but adding a bond straight up
// at (0, -30) turns that into south.
TEST(LabelSide, HydrogensGoWhereTheBondsAreNot) {
    const SideCase cases[] = {
        {{}, "O", AtomLabelSide::WEST},
        {{}, "Cl", AtomLabelSide::WEST},
        {{}, "N", AtomLabelSide::EAST},
        {{}, "OH", AtomLabelSide::EAST},
        {{{30, 0}}, "N", AtomLabelSide::WEST},
        {{{-30, 0}}, "N", AtomLabelSide::EAST},
        {{{0, -30}}, "N", AtomLabelSide::EAST},
        {{{0, 30}}, "N", AtomLabelSide::EAST},
        {{{-10, 20}, {10, 20}}, "N", AtomLabelSide::NORTH},
        {{{-10, -20}, {10, -20}}, "N", AtomLabelSide::SOUTH},
        {{{-10, 20}, {10, 20}, {0, -30}}, "N", AtomLabelSide::SOUTH},
        {{{-10, 20}, {10, 20}, {1, 60}}, "N", AtomLabelSide::NORTH},
        {{{-10, 20}, {10, 20}, {20, 0}, {-20, 0}}, "N", AtomLabelSide::NORTH},
        {{{10, 5}, {10, -5}}, "N", AtomLabelSide::WEST},
    };
    for (const SideCase& c : cases) {
        EXPECT_EQ(label_side_for(c.neighbours, c.center, 0.0, 0.0), c.expected)
            << c.neighbours.size() << " neighbours";
    }
}

TEST(Placement, WeightAllowance) {
    EXPECT_EQ(weight_allowance(1.0), 0.41992500000000005);
    // The allowance vanishes at 2/3, the lowest weight that place_backbone accepts, so the
    // lightest strokes add nothing to the clearance.
    EXPECT_NEAR(weight_allowance(2.0 / 3.0), 0.0, 1e-15);
}

TEST(Backbone, FluorineExample) {
    const std::vector<AtomIn> atoms{{0, 0, "F"}, {30, 0, std::nullopt}};
    const Backbone out = place_backbone(atoms, {{0, 1}}, FaceStyle::REGULAR, 9.0, 1.0);

    const LabelParts parts = split_label("F");
    // West is written out here because the neighbour lies to the right at x = 30; it has to agree
    // with the side that place_backbone picks.
    const CenterInk ink = center_glyph_ink_rel(parts, AtomLabelSide::WEST, FaceStyle::REGULAR, 9.0);
    EXPECT_EQ(ink.advance_px, 1251.0 * 9.0 / 2048.0);
    EXPECT_EQ(ink.advance_px, 5.49755859375);
    ASSERT_TRUE(ink.has_ink);
    EXPECT_NEAR(ink.x0, -2.0105, 1e-4);
    EXPECT_NEAR(ink.x1, 2.3884, 1e-4);
    EXPECT_NEAR(ink.y0, -3.0959, 1e-4);
    EXPECT_NEAR(ink.y1, 3.0959, 1e-4);

    ASSERT_EQ(out.bonds.size(), 1u);
    // The start moves by half the advance, 2.748779296875, plus 1 plus the weight allowance
    // 0.419925, which is 4.168704296875. The ink reaches 2.3884, less than half the advance, so it
    // does not count. The unlabelled end stays at 30.
    EXPECT_EQ(out.bonds[0], (BondOut{4.168704296875, 0.0, 30.0, 0.0}));
    ASSERT_EQ(out.labels.size(), 2u);
    ASSERT_TRUE(out.labels[0]);
    EXPECT_FALSE(out.labels[1]);
    const PlacedLabel& label = *out.labels[0];
    EXPECT_EQ(label.text, "F");
    EXPECT_EQ(label.side, AtomLabelSide::WEST);
    // The text starts half an advance left of the atom, which centres the single letter on it.
    EXPECT_EQ(label.origin_x, -2.748779296875);
    // The baseline lies half a cap height below the atom: 0.5 * 9 * 1409 / 2048. That centres a
    // capital vertically.
    EXPECT_EQ(label.y, 3.095947265625);
    EXPECT_EQ(label.clearance, 4.168704296875);
    EXPECT_EQ(label.atom_x, 0.0);
    EXPECT_EQ(label.atom_y, 0.0);
    EXPECT_EQ(label.raw, "F");
    EXPECT_FALSE(label.path_d.empty());
}

TEST(Backbone, TrimsBothLabelledEnds) {
    const std::vector<AtomIn> atoms{{0, 0, "O"}, {40, 0, " N "}};
    const Backbone out = place_backbone(atoms, {{0, 1}}, FaceStyle::REGULAR, 9.0, 1.0);
    const CenterInk o = center_glyph_ink_rel({"O", "", 0}, AtomLabelSide::WEST,
                                             FaceStyle::REGULAR, 9.0);
    const CenterInk nn = center_glyph_ink_rel({"N", "", 0}, AtomLabelSide::EAST,
                                              FaceStyle::REGULAR, 9.0);
    const double a = weight_allowance(1.0);
    // Each end gives up the larger of half the advance and the ink's reach towards the other atom,
    // plus 1 and the allowance. The left atom uses its right ink edge and the right atom its left
    // edge with the sign turned.
    const double trim_i = std::fmax(0.5 * o.advance_px, std::fmax(0.0, o.x1)) + 1.0 + a;
    const double trim_j = std::fmax(0.5 * nn.advance_px, std::fmax(0.0, -nn.x0)) + 1.0 + a;
    // The doubles are compared exactly, so regrouping the sums above could fail the test by one
    // last digit.
    EXPECT_EQ(out.bonds[0], (BondOut{trim_i, 0.0, 40.0 - trim_j, 0.0}));
    ASSERT_TRUE(out.labels[1]);
    // The label keeps the input text with its outer blanks removed, not exactly as it was passed
    // in.
    EXPECT_EQ(out.labels[1]->raw, "N");
    EXPECT_EQ(out.labels[1]->side, AtomLabelSide::EAST);
}

TEST(Backbone, CloseLabelsCollapseTheBondToItsMidpoint) {
    const std::vector<AtomIn> atoms{{0, 0, "O"}, {6, 2, "N"}};
    const Backbone out = place_backbone(atoms, {{0, 1}}, FaceStyle::REGULAR, 9.0, 1.0);
    // The atoms are about 6.32 apart, less than the two trims together. Trimming both ends would
    // make the bond run backwards, so both ends meet at the midpoint (3, 1) instead.
    EXPECT_EQ(out.bonds[0], (BondOut{3.0, 1.0, 3.0, 1.0}));
}

TEST(Backbone, DegenerateBonds) {
    const std::vector<AtomIn> atoms{{5, 5, "N"}, {5, 5, std::nullopt}, {7, 7, std::nullopt},
                                    {7, 7, std::nullopt}, {1, 1, "   "}};
    // Each bond keeps its position in the result, even one naming an atom that does not exist.
    // Callers can therefore match output bonds to input bonds by index, and get zeros for the bad
    // ones.
    const std::vector<BondIn> bonds{{0, 1}, {2, 3}, {0, 9}, {9, 0}};
    const Backbone out = place_backbone(atoms, bonds, FaceStyle::REGULAR, 9.0, 1.0);
    EXPECT_EQ(out.bonds[0], (BondOut{5, 5, 5, 5}));  // coinciding atoms, one labelled
    EXPECT_EQ(out.bonds[1], (BondOut{7, 7, 7, 7}));  // coinciding, unlabelled
    EXPECT_EQ(out.bonds[2], (BondOut{0, 0, 0, 0}));  // atom outside the list
    EXPECT_EQ(out.bonds[3], (BondOut{0, 0, 0, 0}));
    EXPECT_FALSE(out.labels[4]);  // white space only
    ASSERT_TRUE(out.labels[0]);
    EXPECT_EQ(out.labels[0]->side, AtomLabelSide::EAST);  // the bond outside the list is ignored
}

TEST(Backbone, WeightIsCheckedFirst) {
    const std::vector<AtomIn> atoms{{0, 0, "O"}};
    const struct {
        double weight;
        const char* text;
    } cases[] = {
        {0.5, "mol weight must be finite and >= 0.6666666666666666, got 0.5"},
        {NaN, "mol weight must be finite and >= 0.6666666666666666, got NaN"},
        {INF, "mol weight must be finite and >= 0.6666666666666666, got inf"},
        {-INF, "mol weight must be finite and >= 0.6666666666666666, got -inf"},
        {-2.0, "mol weight must be finite and >= 0.6666666666666666, got -2"},
        {1e-7, "mol weight must be finite and >= 0.6666666666666666, got 0.0000001"},
        {0.666666666665, "mol weight must be finite and >= 0.6666666666666666, got 0.666666666665"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(abort_text([&] {
                      place_backbone(atoms, {{0, 7}}, FaceStyle::REGULAR, 9.0, c.weight);
                  }),
                  c.text);
    }
    // The limit has a small tolerance: this weight is about 1e-12 below 2/3 and passes, while
    // 0.666666666665 in the table, about 1.7e-12 below, is refused.
    const Backbone ok = place_backbone(atoms, {}, FaceStyle::REGULAR, 9.0, 0.6666666666656667);
    EXPECT_TRUE(ok.labels[0]);
}

TEST(Placement, InkShapeRedrawsThePlacedOutline) {
    const std::vector<AtomIn> atoms{{0, 0, "NH3+"}, {20, 10, "$\\alpha$"}, {-15, 25, "OH"},
                                    {15, 25, std::nullopt}, {0, 40, "Cl-"}};
    // Atom 0 has its three neighbours below it and so gets a north label; atom 4 has both of its
    // neighbours above it and gets a south one. The stacked layouts are thus redrawn along with
    // the plain ones.
    const std::vector<BondIn> bonds{{0, 2}, {0, 3}, {0, 1}, {4, 2}, {4, 3}};
    const Backbone out = place_backbone(atoms, bonds, FaceStyle::REGULAR, 9.0, 1.0);
    ASSERT_TRUE(out.labels[0]);
    EXPECT_EQ(out.labels[0]->side, AtomLabelSide::NORTH);
    EXPECT_EQ(out.labels[4]->side, AtomLabelSide::SOUTH);
    for (const auto& label : out.labels) {
        // Atom 3 has no text and so no label to redraw.
        if (!label) continue;
        const auto shape = label_ink_shape(*label, FaceStyle::REGULAR, 9.0);
        ASSERT_TRUE(shape) << label->raw;
        // The shape is rebuilt from what the placed label stores. Equal path text shows that those
        // fields are enough to reproduce the drawing, so a field that affects placement must be
        // used in both places.
        EXPECT_EQ(shape->to_svg_d(), label->path_d) << label->raw;
    }
}

TEST(Placement, NorthAndSouthLabelsStackTheHydrogensOnTheSymbol) {
    const LabelParts parts{"N", "H2", 0};
    const double baseline = 3.1;
    const auto north =
        outline_placed(parts, AtomLabelSide::NORTH, FaceStyle::REGULAR, 0, baseline, 0, 9);
    const auto south =
        outline_placed(parts, AtomLabelSide::SOUTH, FaceStyle::REGULAR, 0, baseline, 0, 9);
    ASSERT_TRUE(north && south);
    const double cap = 9.0 * 1409.0 / 2048.0;
    // The lift is 1.1 cap heights, about 6.81 at size 9, against a cap height of about 6.19. That
    // leaves a gap of roughly 0.62 between the two rows.
    const double lift = 9.0 * ((1409.0 / 2048.0) * 1.1);
    // North: the H's top is lifted above the N's; the N stands on the baseline.
    EXPECT_NEAR(north->bounds()->ymin, baseline - cap - lift, 1e-6);
    // The y axis points down here, so the baseline is the largest y of the north label, and
    // raising the hydrogens subtracts from y.
    EXPECT_NEAR(north->bounds()->ymax, baseline, 1e-6);
    // South: the N's top is highest; the H stands one lift below the baseline.
    EXPECT_NEAR(south->bounds()->ymin, baseline - cap, 1e-6);
    // The bound is one-sided because the subscript 2 hangs lower than the foot of the H.
    EXPECT_GT(south->bounds()->ymax, baseline + lift);
    // Both centred on the atom.
    EXPECT_NEAR(north->bounds()->xmin + north->bounds()->xmax, 0.0, 1.0);
}

TEST(Placement, WestLabelCentresItsLastNormalGlyphOnTheAtom) {
    const PlacedLabel label =
        place_label_weighted("$CH_3$", AtomLabelSide::WEST, FaceStyle::REGULAR, 100, 50, 9.0, 1.0);
    // The anchor is the H: the C before it is the prefix.
    const double k = 9.0 / 2048.0;
    // The start is moved left by the full width of the C and half the width of the H: 100 - 6.4995
    // - 3.2498 = 90.2507. The H is then centred on x = 100, and the subscript 3 plays no part in
    // the anchor.
    EXPECT_EQ(label.origin_x, 100 - k * 1479.0 - 0.5 * (1479.0 * k));
    EXPECT_EQ(label.y, 50 + ((1409.0 / 2048.0) * 0.5) * 9.0);
    EXPECT_EQ(label.text, "CH\u2083");
}

TEST(Placement, LabelWithoutInkHasEmptyPath) {
    const PlacedLabel label =
        place_label_weighted("\\ast", AtomLabelSide::EAST, FaceStyle::REGULAR, 0, 0, 9.0, 1.0);
    EXPECT_EQ(label.path_d, "");
    // Bonds still keep their distance from a label that draws nothing. The missing glyph counts as
    // half an em, so half its advance is 2.25, and with 1 and the allowance of 0.419925 the
    // clearance is 3.669925.
    EXPECT_EQ(label.clearance, weight_allowance(1.0) + (0.5 * 1024.0 * 9.0 / 2048.0 + 1.0));
}

}  // namespace
}  // namespace morvik::labels
