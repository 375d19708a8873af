// Label markup and chemical text runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font/chem_run.hpp"
#include "font/script_cache.hpp"
#include "font/star.hpp"
#include "labels/backbone.hpp"
#include "markup/commands.hpp"
#include "markup/parse.hpp"
#include "markup/utf8.hpp"
#include "metrics/face_metrics.hpp"

namespace morvik::markup {
namespace {

using font::ChemGlyph;
using font::FaceStyle;
using font::GlyphList;
using font::ScriptRole;

ChemGlyph n(char32_t c, FaceStyle s = FaceStyle::REGULAR) { return {c, ScriptRole::NORMAL, s}; }
ChemGlyph sub(char32_t c) { return {c, ScriptRole::SUBSCRIPT, FaceStyle::REGULAR}; }
ChemGlyph sup(char32_t c) { return {c, ScriptRole::SUPERSCRIPT, FaceStyle::REGULAR}; }
ChemGlyph bold(char32_t c) { return n(c, FaceStyle::BOLD); }
ChemGlyph italic(char32_t c) { return n(c, FaceStyle::ITALIC); }

GlyphList normal_text(std::u32string_view text) {
    GlyphList out;
    for (const char32_t c : text) out.push_back(n(c));
    return out;
}

struct MarkupCase {
    const char* text;
    GlyphList expected;
};

// Spells out code point, role and style for each glyph, so that a failed comparison shows which of
// the three differs.
std::string describe(const GlyphList& glyphs) {
    std::string out;
    for (const ChemGlyph& g : glyphs) {
        out += "U+" + std::to_string(static_cast<std::uint32_t>(g.ch)) + "/" +
               std::to_string(static_cast<int>(g.role)) + "/" +
               std::to_string(static_cast<int>(g.style)) + " ";
    }
    return out;
}

class MarkupTable : public testing::TestWithParam<MarkupCase> {};

// The three flags are off here, so the text starts out in the regular face and outside any markup.
TEST_P(MarkupTable, ParsesToGlyphs) {
    GlyphList out;
    parse_into(GetParam().text, out, false, false, false);
    EXPECT_EQ(out, GetParam().expected) << GetParam().text << " gave " << describe(out);
}

// The rows pin the reading rules. A bare '_' is text outside "$...$" but needs no dollars before a
// brace, while '^' takes the next character anywhere. An unclosed "^{" loses its sign and keeps
// the brace. A Unicode script digit becomes a plain digit with a script role, yet U+208A with
// nothing before it stays as it is. A command name matches by its known beginning: "\alphabet"
// reads as alpha followed by "bet". An unknown command, or a style command without a brace, stays
// text with its backslash.
INSTANTIATE_TEST_SUITE_P(
    Examples, MarkupTable,
    testing::Values(
        MarkupCase{"CH_3", {n('C'), n('H'), n('_'), n('3')}},
        MarkupCase{"CH_{3}", {n('C'), n('H'), sub('3')}},
        MarkupCase{"$CH_3$", {n('C'), n('H'), sub('3')}},
        MarkupCase{"Fe^{3+}", {n('F'), n('e'), sup('3'), sup('+')}},
        MarkupCase{"Fe^{3+", {n('F'), n('e'), n('{'), n('3'), n('+')}},
        MarkupCase{"Fe^3", {n('F'), n('e'), sup('3')}},
        MarkupCase{"H\u2082O", {n('H'), sub('2'), n('O')}},
        MarkupCase{"^{\u00B2}", {sup('2')}},
        MarkupCase{"_{\u207A}", {sub('+')}},
        MarkupCase{"\u208A", {n(U'\u208A')}},
        MarkupCase{"O\u00B2\u207B", {n('O'), sup('2'), sup('-')}},
        MarkupCase{"**Br**", {bold('B'), bold('r')}},
        MarkupCase{"**Br", {n('*'), n('*'), n('B'), n('r')}},
        MarkupCase{"*a*", {italic('a')}},
        MarkupCase{"*a", {n('*'), n('a')}},
        MarkupCase{"*a**b**c*", {italic('a'), n('b', FaceStyle::BOLD_ITALIC), italic('c')}},
        MarkupCase{"\\alpha-D", {n(U'\u03B1'), n('-'), n('D')}},
        MarkupCase{"\\alphabet", {n(U'\u03B1'), n('b'), n('e'), n('t')}},
        MarkupCase{"\\Sigma\\sigma\\varsigma\\omega", {n(U'\u03A3'), n(U'\u03C3'), n(U'\u03C2'), n(U'\u03C9')}},
        MarkupCase{"\\foo", {n('\\'), n('f'), n('o'), n('o')}},
        MarkupCase{"\\textbf{N}H", {bold('N'), n('H')}},
        MarkupCase{"\\textbf N", normal_text(U"\\textbf N")},
        MarkupCase{"\\it{x}", {italic('x')}},
        MarkupCase{"\\bf{\\it{x}}", {n('x', FaceStyle::BOLD_ITALIC)}},
        MarkupCase{"a\\_b", {n('a'), n('_'), n('b')}},
        MarkupCase{"ab\\", {n('a'), n('b'), n('\\')}},
        MarkupCase{"\\1", {n('\\'), n('1')}},
        MarkupCase{"{x}", {n('{'), n('x'), n('}')}},
        MarkupCase{"$$", {}},
        MarkupCase{"$x", {n('$'), n('x')}},
        MarkupCase{"x^", {n('x'), n('^')}},
        MarkupCase{"\\degree C\\AA", {n(U'\u00B0'), n(' '), n('C'), n(U'\u00C5')}},
        MarkupCase{"\\times\\cdot\\pm", {n(U'\u00D7'), n(U'\u00B7'), n(U'\u00B1')}}));

// The first flag sets a bold base face. Emphasis adds to the base instead of replacing it, so
// italic inside bold gives BOLD_ITALIC.
TEST(Markup, BoldFaceTurnsEmphasisBoldItalic) {
    GlyphList out;
    parse_into("*x*", out, true, false, false);
    EXPECT_EQ(out, (GlyphList{n('x', FaceStyle::BOLD_ITALIC)}));
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) out += piece;
    return out;
}

// `depth` nested bold groups around `inner`, then `after`.
std::string nested_bold(std::size_t depth, std::string_view inner, std::string_view after = "") {
    // Depth 2 with "x" and "y" gives "\bf{\bf{x}}y": `after` stands outside all groups and shows
    // whether the reader found its way back to the regular face.
    return repeat("\\bf{", depth) + std::string(inner) + repeat("}", depth) + std::string(after);
}

GlyphList bold_text(std::u32string_view text) {
    GlyphList out;
    for (const char32_t c : text) out.push_back(bold(c));
    return out;
}

GlyphList joined(GlyphList a, const GlyphList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Owns its text as a std::string, unlike MarkupCase, because these inputs are built at run time
// from the limit.
struct DepthCase {
    std::string text;
    GlyphList expected;
};

class NestingLimit : public testing::TestWithParam<DepthCase> {};

TEST_P(NestingLimit, GroupsBeyondTheLimitReadLiterally) {
    GlyphList out;
    parse_into(GetParam().text, out, false, false, false);
    EXPECT_EQ(out, GetParam().expected) << describe(out);
}

// Emphasis counts as a level just as a style group does: after MAX_NESTING_DEPTH - 1 groups "*x*"
// still opens, after MAX_NESTING_DEPTH "*i*" is text. Scripts and symbols need no level, so
// "H_{2}" and "\alpha" are still read at the limit. The first group that would go deeper turns the
// rest of its enclosing group literal, which is why the closing U+00B2 keeps its own code point
// there.
INSTANTIATE_TEST_SUITE_P(
    Depths, NestingLimit,
    testing::Values(
        // Every group up to the limit opens.
        DepthCase{nested_bold(MAX_NESTING_DEPTH, "x"), {bold('x')}},
        DepthCase{nested_bold(MAX_NESTING_DEPTH - 1, "*x*"), {n('x', FaceStyle::BOLD_ITALIC)}},
        // One deeper: the rest of the innermost open group is literal, and reading carries on
        // after the groups.
        DepthCase{nested_bold(MAX_NESTING_DEPTH + 1, "x", "y"),
                  joined(bold_text(U"\\bf{x}"), {n('y')})},
        DepthCase{nested_bold(MAX_NESTING_DEPTH, "H_{2}$a_2$**b**\u00B2"),
                  joined({bold('H'), {'2', ScriptRole::SUBSCRIPT, FaceStyle::BOLD}},
                         bold_text(U"$a_2$**b**\u00B2"))},
        DepthCase{nested_bold(MAX_NESTING_DEPTH, "\\alpha*i*"),
                  joined({bold(U'\u03B1')}, bold_text(U"*i*"))}));

TEST(Markup, HundredThousandNestedGroupsStopAtTheLimit) {
    constexpr std::size_t DEPTH = 100'000;
    const std::string text = repeat("\\textbf{", DEPTH) + "x" + repeat("}", DEPTH);
    GlyphList out;
    parse_into(text, out, false, false, false);
    const std::size_t literal_groups = DEPTH - MAX_NESTING_DEPTH;
    // Each literal group gives the 8 characters of "\textbf{" in front and one '}' behind, with
    // the single x between them. The groups that did open leave no glyphs. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(out.size(), literal_groups * 8 + 1 + literal_groups);
    // Nine glyphs are one whole literal opener and the backslash of the next, all in the bold face
    // of the innermost open group.
    EXPECT_EQ(GlyphList(out.begin(), out.begin() + 9), bold_text(U"\\textbf{\\"));
    EXPECT_EQ(out[literal_groups * 8], bold('x'));
    EXPECT_EQ(out.back(), bold('}'));
}

// Texts full of unmatched delimiters, where searching afresh from every delimiter would take
// quadratic time: each reads in one pass, to the result the reading rules give.
TEST(Markup, LongUnmatchedDelimitersReadInLinearTime) {
    // No clock is read: a fresh search from each of 100,000 delimiters would cost some 10^10 steps
    // and show as a test that hardly ends.
    constexpr std::size_t COUNT = 100'000;
    struct Case {
        std::string text;
        std::size_t glyphs;
        ChemGlyph first;
        ChemGlyph last;
    };
    // The glyph counts follow from what is dropped. "^**" gives two glyphs for three characters,
    // since the '^' is used up as a script sign, and "^{" gives only its brace. "\bf{" and "\sub{"
    // stay whole, with 4 and 5 glyphs each.
    const Case cases[] = {
        // Each '*' is a lone star whose emphasis scan steps over every "**" to the end.
        {"*" + repeat("^**", COUNT), 1 + 2 * COUNT, n('*'), n('*')},
        // Unclosed scripts drop the sign and read the brace as text.
        {repeat("^{", COUNT), COUNT, n('{'), n('{')},
        {repeat("\\bf{", COUNT), 4 * COUNT, n('\\'), n('{')},
        // One long letter run after a backslash names no command.
        {"\\" + repeat("a", COUNT), 1 + COUNT, n('\\'), n('a')},
        {"\\alpha" + repeat("b", COUNT), 1 + COUNT, n(U'\u03B1'), n('b')},
        {repeat("\\sub{", COUNT), 5 * COUNT, n('\\'), n('{')},
    };
    for (const Case& c : cases) {
        GlyphList out;
        parse_into(c.text, out, false, false, false);
        ASSERT_EQ(out.size(), c.glyphs) << c.text.substr(0, 12);
        EXPECT_EQ(out.front(), c.first) << c.text.substr(0, 12);
        EXPECT_EQ(out.back(), c.last) << c.text.substr(0, 12);
    }
}

// Random byte strings, half of them markup delimiters: decoding gives text that encodes and
// decodes back unchanged, reading never fails and gives at most one glyph per character, and a
// sample of them is outlined and placed as an atom label.
TEST(Markup, ArbitraryBytesNeverFail) {
    // The seed is fixed so that a failing round can be repeated, and it must not be zero: shifts
    // and xors of zero give zero for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15u;  // xorshift64
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    constexpr std::string_view DELIMITERS = "$*\\^_{}aH";
    constexpr int ROUNDS = 20'000;
    constexpr int OUTLINED_EVERY = 1'000;
    constexpr std::size_t OUTLINED_BYTES = 10;
    for (int round = 0; round < ROUNDS; ++round) {
        // Lengths run from 0 to 39, so empty texts take part too.
        std::string text(next() % 40, '\0');
        for (char& byte : text) {
            // The lowest bit picks the kind of byte and higher bits pick its value, so the choice
            // of kind does not skew which delimiter comes out.
            const std::uint64_t r = next();
            byte = (r & 1) != 0 ? DELIMITERS[(r >> 1) % DELIMITERS.size()]
                                : static_cast<char>(r >> 8);
        }
        const std::u32string chars = utf8_decode(text);
        // The round trip is compared as code points, not against the bytes of `text`, because
        // random bytes need not be valid UTF-8 and so need not come back as they were.
        EXPECT_EQ(utf8_decode(utf8_encode(chars)), chars);
        GlyphList out;
        parse_into(text, out, (next() & 1) != 0, (next() & 1) != 0, (next() & 1) != 0);
        EXPECT_LE(out.size(), chars.size());
        // Outlining is far dearer than reading, so 20 of the 20,000 rounds do it, on the first 10
        // bytes. The cut may fall inside a multi-byte character, which is welcome input here.
        if (round % OUTLINED_EVERY == 0) {
            const std::string head = text.substr(0, OUTLINED_BYTES);
            GlyphList glyphs;
            parse_into(head, glyphs, false, false, false);
            (void)font::compile_chem_shapes(glyphs, "middle", FaceStyle::REGULAR, 0, 0, 9);
            (void)font::compile_text_shapes(head, "end", FaceStyle::BOLD, 0, 0, 9);
            // Two atoms 20 apart with one bond, the random text on the first and no label on the
            // second. The bond must still be there whatever the label reads as.
            const labels::Backbone placed = labels::place_backbone(
                {{0.0, 0.0, head}, {20.0, 0.0, std::nullopt}}, {{0, 1}}, FaceStyle::REGULAR, 9.0,
                1.0);
            EXPECT_EQ(placed.bonds.size(), 1u);
        }
    }
}

// The opening brace is at index 1 and its match at index 7, past the inner pair at 3 and 5; the
// second value is the index after the match, 8. A start that is not on a brace, a missing match
// and a start beyond the end give nothing.
TEST(Markup, ReadBracedFindsTheMatchingBrace) {
    const std::u32string text = U"a{b{c}d}e";
    const auto braced = read_braced(text, 1);
    ASSERT_TRUE(braced);
    EXPECT_EQ(braced->first, U"b{c}d");
    EXPECT_EQ(braced->second, 8u);
    EXPECT_FALSE(read_braced(text, 0));
    EXPECT_FALSE(read_braced(U"{ab", 0));
    EXPECT_FALSE(read_braced(text, 99));
}

// Style and symbol names are separate tables, so "alpha" is no style and "bf" no symbol. Case
// matters: "Omega" is the capital letter and "ALPHA" is unknown.
TEST(Markup, StyleAndSymbolCommands) {
    EXPECT_EQ(lookup_style_cmd(U"mathbf"), StyleCmd::BOLD);
    EXPECT_EQ(lookup_style_cmd(U"emph"), StyleCmd::ITALIC);
    EXPECT_FALSE(lookup_style_cmd(U"alpha"));
    EXPECT_EQ(lookup_symbol_cmd(U"Omega"), U'\u03A9');
    EXPECT_EQ(lookup_symbol_cmd(U"rho"), U'\u03C1');
    EXPECT_EQ(lookup_symbol_cmd(U"angstrom"), U'\u00C5');
    EXPECT_FALSE(lookup_symbol_cmd(U"ALPHA"));
    EXPECT_FALSE(lookup_symbol_cmd(U"bf"));
}

// ---- chemical runs ----------------------------------------------------------------------------

TEST(ChemRun, LoneAsteriskIsTheStar) {
    const font::EmOutline run = font::outline_chem_run_em({n('*')});
    const font::EmOutline star = font::outline_star_em(FaceStyle::REGULAR);
    ASSERT_TRUE(run.shape && star.shape);
    EXPECT_EQ(run.advance, star.advance);
    // 1409 is the cap height in em units, so the star advances by 2987.08. Computed here by hand,
    // it is compared with room for rounding.
    EXPECT_DOUBLE_EQ(run.advance, 2.12 * 1409.0);
    EXPECT_EQ(run.shape->polygons(), star.shape->polygons());
}

TEST(ChemRun, SuperscriptIsRaisedByHalfTheCapHeight) {
    const font::EmOutline run = font::outline_chem_run_em({n('x'), sup('2')});
    const font::EmOutline x = font::outline_glyph_em('x', FaceStyle::REGULAR, ScriptRole::NORMAL);
    const font::EmOutline two =
        font::outline_glyph_em('2', FaceStyle::REGULAR, ScriptRole::SUPERSCRIPT);
    ASSERT_TRUE(run.shape && x.shape && two.shape);
    EXPECT_EQ(run.advance, x.advance + two.advance);
    // The script role already scales the glyph to 0.66 of its size, advance included; the run only
    // has to move it.
    EXPECT_EQ(two.advance, 0.66 * font::outline_glyph_em('2', FaceStyle::REGULAR,
                                                         ScriptRole::NORMAL).advance);
    // 704.5 is half of 1409, upwards because em outlines have y up. The union is built in the
    // order of the run so that even the path text agrees.
    const geom::ops::Shape expected = x.shape->union_(two.shape->translate(x.advance, 704.5));
    EXPECT_EQ(run.shape->to_svg_d(), expected.to_svg_d());
}

TEST(ChemRun, SubscriptDropsByAThirdOfTheCapHeight) {
    const font::EmOutline run = font::outline_chem_run_em({n('H'), sub('2')});
    const font::EmOutline two =
        font::outline_glyph_em('2', FaceStyle::REGULAR, ScriptRole::SUBSCRIPT);
    ASSERT_TRUE(run.shape && two.shape);
    // The drop is 0.33 * 1409 = 464.97 units, applied to a glyph that has its script size already.
    EXPECT_NEAR(run.shape->bounds()->ymin, two.shape->bounds()->ymin - 0.33 * 1409.0, 1e-6);
}

TEST(ChemRun, AdvanceAloneEqualsTheOutlinedAdvance) {
    // The advance has a path of its own without outlines, and the two must agree to the last bit.
    // The runs cover no glyphs, the star, an asterisk lookalike and a blank that has an advance
    // but no ink.
    const GlyphList runs[] = {{},
                              {n('*')},
                              {n('C'), n('*'), sub('2'), n(U'\u2217'), sup('+'), n(' ')},
                              {n('O', FaceStyle::BOLD_ITALIC), sup('2'), sup('-')}};
    for (const GlyphList& run : runs) {
        EXPECT_EQ(font::chem_run_advance_em(run), font::outline_chem_run_em(run).advance);
    }
}

TEST(ChemRun, LongRunsStayTractable) {
    // Far more glyphs than are merged in turn: the outline holds every glyph once.
    const GlyphList run(300, n('H'));
    const font::EmOutline outline = font::outline_chem_run_em(run);
    const font::EmOutline one = font::outline_chem_run_em({n('H')});
    ASSERT_TRUE(outline.shape && one.shape);
    EXPECT_EQ(outline.advance, 300 * 1479.0);
    // An H has ink from 168 to 1312 in an advance of 1479, which leaves 335 units between
    // neighbours. Nothing merges, and each glyph stays a polygon of its own.
    EXPECT_EQ(outline.shape->polygons().size(), 300u);
    EXPECT_NEAR(outline.shape->area(), 300 * one.shape->area(), 1e-6);
    // The last H starts at 299 * 1479 = 442221, so its right edge lies at 443533.
    EXPECT_EQ(outline.shape->bounds(), (geom::ops::Bounds{168.0, 0.0, 299 * 1479.0 + 1312.0, 1409.0}));
}

// Past 64 inked glyphs a run is merged by clusters of overlapping glyphs and normalised polygon by
// polygon: the result covers the region of merging glyph by glyph, each point of it once (a
// missed overlap would count twice in the area), up to the rounding of coordinates in merges.
TEST(ChemRun, LongRunsCoverTheRegionOfMergingInTurn) {
    // Underscores overlap their neighbours, the combining diaeresis (no advance) the H before it.
    const GlyphList pattern{n('f', FaceStyle::ITALIC), n('f', FaceStyle::ITALIC), n('H'),
                            n(U'\u0308'), sub('2'), sup('+'), n('*'), n(' '), n('j'),
                            n('_'), n('_'), n('_'), n('W', FaceStyle::BOLD)};
    // Seven copies of the 13 glyphs make 91, of which 84 are not spaces: enough to pass the limit
    // of 64.
    GlyphList run;
    while (run.size() < 90) run.insert(run.end(), pattern.begin(), pattern.end());
    const double cap = font::face_metrics(FaceStyle::ITALIC).cap_height;
    std::optional<geom::ops::Shape> in_turn;
    double pen = 0.0;
    for (const ChemGlyph& g : run) {
        // An asterisk is drawn as the star only in the normal role; as a script it is an ordinary
        // glyph. This has to match the choice made for the run.
        const bool star = g.ch == U'*' && g.role == ScriptRole::NORMAL;
        const font::EmOutline piece =
            star ? font::outline_star_em(g.style) : font::outline_glyph_em(g.ch, g.style, g.role);
        const double shift = g.role == ScriptRole::SUBSCRIPT     ? -0.33 * cap
                             : g.role == ScriptRole::SUPERSCRIPT ? cap * 0.5
                                                                 : 0.0;
        // A space has no shape but still moves the pen below, so the advance must stay outside
        // this branch.
        if (piece.shape) {
            const geom::ops::Shape moved = piece.shape->translate(pen, shift);
            in_turn = in_turn ? in_turn->union_(moved) : moved;
        }
        pen += piece.advance;
    }
    const font::EmOutline outline = font::outline_chem_run_em(run);
    ASSERT_TRUE(outline.shape && in_turn);
    EXPECT_EQ(outline.advance, pen);
    constexpr double TOLERANCE = 1e-6;
    const double area = in_turn->area();
    EXPECT_NEAR(outline.shape->area(), area, TOLERANCE * area);
    // Equal areas could hide a gain in one place and a loss in another. The area of the symmetric
    // difference counts both.
    EXPECT_NEAR(outline.shape->xor_(*in_turn).area(), 0.0, TOLERANCE * area);

    const double k = 12.0 / 2048.0;
    const auto placed = font::compile_chem_shapes(run, "start", FaceStyle::ITALIC, 5.0, 7.0, 12.0);
    ASSERT_TRUE(placed);
    // Scaling comes first and the move second, or 5 and 7 would be scaled too. The negative y
    // factor turns y-up em units into y-down pixels, 12 / 2048 of a pixel for each unit.
    const geom::ops::Shape expected = in_turn->scale(k, -k, 0.0, 0.0).translate(5.0, 7.0);
    EXPECT_NEAR(placed->area(), expected.area(), TOLERANCE * expected.area());
    EXPECT_NEAR(placed->xor_(expected).area(), 0.0, TOLERANCE * expected.area());
}

// No ink is told by an absent shape, not by an empty one, and callers have to test for it before
// use.
TEST(ChemRun, EmptyRunHasNoInk) {
    const font::EmOutline run = font::outline_chem_run_em({});
    EXPECT_FALSE(run.shape);
    EXPECT_EQ(run.advance, 0.0);
    EXPECT_FALSE(font::compile_chem_shapes({}, "start", FaceStyle::REGULAR, 0, 0, 9));
}

TEST(ChemRun, AnchorsPlaceTheRun) {
    const GlyphList glyphs{n('N'), n('H'), sub('2')};
    // Anchors go by the advance, not by the width of the ink, here turned into pixels at size 12.
    const double width = font::outline_chem_run_em(glyphs).advance * (12.0 / 2048.0);
    auto left_of = [&](const char* anchor) {
        const auto shape = font::compile_chem_shapes(glyphs, anchor, FaceStyle::REGULAR, 50, 20, 12);
        return shape->bounds()->xmin;
    };
    const double start = left_of("start");
    EXPECT_NEAR(left_of("left"), start, 1e-9);
    EXPECT_NEAR(left_of("end"), start - width, 1e-6);
    // Anchor names are matched by exact case and anything unknown is centred, so "End" behaves
    // like "middle" and not like "end".
    for (const char* centred : {"middle", "MIDDLE", "", "End"}) {
        EXPECT_NEAR(left_of(centred), start - 0.5 * width, 1e-6) << centred;
    }
}

TEST(ChemRun, CompiledShapesAreYDownPixels) {
    const auto shape = font::compile_chem_shapes({n('H')}, "start", FaceStyle::REGULAR, 10, 20, 2048);
    ASSERT_TRUE(shape);
    // At size 2048 one em unit is one pixel: the ink runs from 10 + 168 to 10 + 1312, from the
    // baseline at 20 up to 20 - 1409 = -1389.
    EXPECT_EQ(shape->bounds(), (geom::ops::Bounds{178.0, 20.0 - 1409.0, 1322.0, 20.0}));
}

// A blank has nothing to draw and gives no shape, just as empty text does. The underscore of "H_2"
// is drawn as a glyph of its own, and the 2 stays at full size.
TEST(TextShapes, PlainTextReadsNoMarkup) {
    EXPECT_FALSE(font::compile_text_shapes("", "middle", FaceStyle::REGULAR, 0, 0, 10));
    EXPECT_FALSE(font::compile_text_shapes(" ", "middle", FaceStyle::REGULAR, 0, 0, 10));
    const auto plain = font::compile_text_shapes("H_2", "start", FaceStyle::REGULAR, 0, 0, 10);
    const auto glyphs =
        font::compile_chem_shapes({n('H'), n('_'), n('2')}, "start", FaceStyle::REGULAR, 0, 0, 10);
    ASSERT_TRUE(plain && glyphs);
    EXPECT_EQ(plain->to_svg_d(), glyphs->to_svg_d());
}

}  // namespace
}  // namespace morvik::markup
