// Embedded faces, glyph metrics, glyph outlines, the star and the glyph cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "face/contour_collector.hpp"
#include "face/embedded_fonts.hpp"
#include "font/outline_run.hpp"
#include "font/script_cache.hpp"
#include "font/star.hpp"
#include "abort_text.hpp"
#include "metrics/face_metrics.hpp"
#include "metrics/glyph_metrics.hpp"

namespace morvik::font {
namespace {

using geom::Point;
using geom::ops::Shape;

// The face and vertical-metrics loops cover just the styles listed here, so a style added to the
// enum has to be added to this array as well.
constexpr FaceStyle ALL_STYLES[] = {FaceStyle::REGULAR, FaceStyle::BOLD, FaceStyle::ITALIC,
                                    FaceStyle::BOLD_ITALIC};

TEST(EmbeddedFonts, EveryFaceIsATrueTypeFile) {
    for (const FaceStyle style : ALL_STYLES) {
        const auto bytes = embedded_face_bytes(style);
        // The assertion stops the test before the four index reads below could run past a short
        // span.
        ASSERT_GT(bytes.size(), 4u);
        // The bytes 00 01 00 00 are the version tag of a font file with TrueType outlines; a file
        // with CFF outlines starts with the letters OTTO and would fail here.
        EXPECT_EQ(bytes[0], 0x00);
        EXPECT_EQ(bytes[1], 0x01);
        EXPECT_EQ(bytes[2], 0x00);
        EXPECT_EQ(bytes[3], 0x00);
    }
    // Comparing addresses shows that the two styles have separate data. The header check above
    // would still pass if both returned the same face.
    EXPECT_NE(embedded_face_bytes(FaceStyle::REGULAR).data(),
              embedded_face_bytes(FaceStyle::BOLD).data());
}

TEST(FaceStyleText, ExactStyleTextsNameTheFaces) {
    EXPECT_EQ(face_style_from_text("bold"), FaceStyle::BOLD);
    EXPECT_EQ(face_style_from_text("italic"), FaceStyle::ITALIC);
    EXPECT_EQ(face_style_from_text("bold_italic"), FaceStyle::BOLD_ITALIC);
    // Matching is exact: a capital letter or a trailing blank is enough to miss, and unmatched
    // text falls back to REGULAR instead of reporting an error.
    for (const char* other : {"regular", "Bold", "", "BOLD", "bold "}) {
        EXPECT_EQ(face_style_from_text(other), FaceStyle::REGULAR) << other;
    }
}

TEST(FaceMetrics, AllFacesShareTheLiberationSansVerticalMetrics) {
    for (const FaceStyle style : ALL_STYLES) {
        const FaceMetrics& m = face_metrics(style);
        // Metrics are in font units, 2048 to the em, with y pointing up, which is why the descent
        // is negative.
        EXPECT_EQ(m.upem, 2048.0);
        EXPECT_EQ(m.ascent, 1854.0);
        EXPECT_EQ(m.descent, -434.0);
        EXPECT_EQ(m.line_gap, 67.0);
        EXPECT_EQ(m.cap_height, 1409.0);
        EXPECT_EQ(m.x_height, 1082.0);
    }
}

TEST(FaceMetrics, StemWidthIsTheLeftStemOfH) {
    // The stem is stored as a fraction of the em: 191 / 2048 = 0.09326171875, the factor that the
    // script glyph test further down writes out as a literal.
    EXPECT_EQ(face_metrics(FaceStyle::REGULAR).stem_em, 191.0 / 2048.0);
    EXPECT_EQ(face_metrics(FaceStyle::BOLD).stem_em, 295.0 / 2048.0);
    // Slanted stems measure slightly differently.
    EXPECT_NEAR(face_metrics(FaceStyle::ITALIC).stem_em, 191.0 / 2048.0, 0.001);
    // The tolerance of 0.001 em is about two font units.
    EXPECT_NEAR(face_metrics(FaceStyle::BOLD_ITALIC).stem_em, 295.0 / 2048.0, 0.001);
}

TEST(FaceMetrics, StoredValuesEqualAFreshMeasurement) {
    for (const FaceStyle style : ALL_STYLES) {
        // A stored value that no longer agrees with what the face file measures fails here, for
        // instance after a face is replaced.
        EXPECT_EQ(face_metrics(style), measure_face_metrics(style));
        // Equal addresses mean that repeated calls hand out a reference to one stored object, not
        // to a new one for each call.
        EXPECT_EQ(&face_metrics(style), &face_metrics(style));
    }
}

// An empty ink stands for a character that draws nothing, which covers both a blank with its own
// advance and a character without a glyph.
struct GlyphCase {
    char32_t ch;
    double advance;
    std::optional<InkBox> ink;
};

TEST(GlyphMetrics, AdvanceAndInkBox) {
    const GlyphCase cases[] = {
        {U'H', 1479.0, InkBox{168.0, 0.0, 1312.0, 1409.0}},
        {U' ', 569.0, std::nullopt},
        {U'\0', 1024.0, std::nullopt},      // no glyph: half an em
        {U'\u2217', 1024.0, std::nullopt},  // \ast has no glyph in the faces
    };
    for (const GlyphCase& c : cases) {
        const GlyphMetrics m = glyph_metrics(c.ch, FaceStyle::REGULAR);
        // The cast makes a failure message show the character as its code point number.
        EXPECT_EQ(m.advance, c.advance) << static_cast<std::uint32_t>(c.ch);
        EXPECT_EQ(m.ink, c.ink) << static_cast<std::uint32_t>(c.ch);
    }
}

// Neither text has a shape, but the space still moves the pen by 569 units, so callers have to
// read the advance even when there is no shape.
TEST(OutlineRun, EmptyAndInklessTexts) {
    const EmOutline empty = outline_run_em("", FaceStyle::REGULAR);
    EXPECT_FALSE(empty.shape);
    EXPECT_EQ(empty.advance, 0.0);
    const EmOutline space = outline_run_em(" ", FaceStyle::REGULAR);
    EXPECT_FALSE(space.shape);
    EXPECT_EQ(space.advance, 569.0);
}

TEST(OutlineRun, GlyphsFollowEachOtherAtTheirAdvances) {
    const EmOutline one = outline_run_em("H", FaceStyle::REGULAR);
    const EmOutline two = outline_run_em("HH", FaceStyle::REGULAR);
    ASSERT_TRUE(one.shape && two.shape);
    EXPECT_EQ(two.advance, 2958.0);
    // Two polygons remain because the letters do not touch: the first H ends at 1312 and the
    // second starts at 1479 + 168 = 1647.
    ASSERT_EQ(two.shape->polygons().size(), 2u);
    const Shape expected = one.shape->union_(one.shape->translate(1479.0, 0.0));
    EXPECT_EQ(two.shape->area(), expected.area());
    EXPECT_EQ(two.shape->bounds(), (geom::ops::Bounds{168.0, 0.0, 1479.0 + 1312.0, 1409.0}));
}

TEST(OutlineRun, MissingGlyphAdvancesHalfAnEm) {
    const EmOutline run = outline_run_em("H\u2217H", FaceStyle::REGULAR);
    // The missing glyph leaves a gap of 1024 units between the letters instead of being skipped,
    // giving 3982 in total.
    EXPECT_EQ(run.advance, 1479.0 + 1024.0 + 1479.0);
}

TEST(OutlineStar, SizedFromTheCapHeight) {
    const EmOutline star = outline_star_em(FaceStyle::REGULAR);
    ASSERT_TRUE(star.shape);
    // The advance is 2.12 * 1409 = 2987.08. Half of it, 1493.54, is the x of the star's centre,
    // and half the cap height, 704.5, is its y.
    EXPECT_DOUBLE_EQ(star.advance, 2.12 * 1409.0);
    // Five outer and five inner points alternate around the centre.
    EXPECT_EQ(star.shape->point_count(), 10u);
    const auto bounds = star.shape->bounds();
    ASSERT_TRUE(bounds);
    // The outer point below the centre (1493.54, 704.5) at radius 1409.
    EXPECT_NEAR(bounds->ymin, 704.5 - 1409.0, 1e-4);
    // The outline is mirrored about the vertical through its centre, so the middle of its box must
    // fall on the centre's x.
    EXPECT_NEAR((bounds->xmin + bounds->xmax) * 0.5, 1493.54, 1e-4);
    EXPECT_TRUE(star.shape->contains(1493.54, 704.5));
    // Inner radius 535.42: the point straight above the centre lies between two outer points.
    EXPECT_TRUE(star.shape->contains(1493.54, 704.5 + 535.0));
    EXPECT_FALSE(star.shape->contains(1493.54, 704.5 + 536.0));
}

// The curve is sampled at t = k/8 for k = 1 to 8, and the start point comes from move_to, hence
// nine points. With these controls y = 128t(1 - t), so t = 1/8 gives (16, 14) and t = 1/2 gives
// (64, 32).
TEST(ContourCollector, QuadraticSegmentBecomesEightPoints) {
    ContourCollector c;
    c.move_to(0, 0);
    c.quad_to(64, 64, 128, 0);
    const geom::Ring expected{{0, 0},   {16, 14},  {32, 24},  {48, 30}, {64, 32},
                              {80, 30}, {96, 24}, {112, 14}, {128, 0}};
    EXPECT_EQ(c.current, expected);
}

TEST(ContourCollector, CubicSegmentEndsExactlyAtItsEndPoint) {
    ContourCollector c;
    c.move_to(0, 0);
    c.curve_to(0, 100, 100, 100, 100, 0);
    ASSERT_EQ(c.current.size(), 9u);
    // The end point is compared exactly, because a rounding error there would leave a small step
    // before the next segment.
    EXPECT_EQ(c.current.back(), (Point{100, 0}));
    // Index 4 is t = 1/2, where the weights are 1, 3, 3 and 1 over 8: x = (300 + 100) / 8 = 50 and
    // y = (300 + 300) / 8 = 75.
    EXPECT_EQ(c.current[4], (Point{50, 75}));
}

// Fewer than three points enclose no area. The pending contour can end in move_to, close or flush,
// and each of these has to apply the same minimum.
TEST(ContourCollector, ShortContoursAreDropped) {
    ContourCollector c;
    c.move_to(0, 0);
    c.line_to(1, 0);  // 2 points: dropped at move_to
    c.move_to(5, 5);
    c.line_to(6, 5);
    c.line_to(6, 6);  // 3 points: kept at close
    c.close();
    c.move_to(9, 9);
    c.line_to(10, 9);
    c.close();  // 2 points: dropped at close
    c.move_to(20, 20);
    c.line_to(21, 20);
    c.flush();  // 2 points: dropped at the end
    ASSERT_EQ(c.contours.size(), 1u);
    EXPECT_EQ(c.contours[0], (geom::Ring{{5, 5}, {6, 5}, {6, 6}}));
    // Dropping a contour must also clear its points, or they would run into whatever contour is
    // started next.
    EXPECT_TRUE(c.current.empty());
}

// A curve takes its start from the last point of the current contour. Without a move_to there is
// no such point, and the call aborts with a message naming itself.
TEST(ContourCollector, CurvesWithoutStartAbort) {
    EXPECT_EQ(abort_text([] {
                  ContourCollector c;
                  c.quad_to(1, 1, 2, 2);
              }),
              "quad_to without move_to");
    EXPECT_EQ(abort_text([] {
                  ContourCollector c;
                  c.curve_to(1, 1, 2, 2, 3, 3);
              }),
              "curve_to without move_to");
}

TEST(GlyphEm, ScriptGlyphsAreScaledAndThickened) {
    const EmOutline normal = outline_glyph_em(U'2', FaceStyle::REGULAR, ScriptRole::NORMAL);
    const EmOutline sub = outline_glyph_em(U'2', FaceStyle::REGULAR, ScriptRole::SUBSCRIPT);
    ASSERT_TRUE(normal.shape && sub.shape);
    // The advance is scaled but not widened by the growth of the outline.
    EXPECT_EQ(sub.advance, normal.advance * 0.66);
    // The factor is (1 - 0.66) / 2 in doubles. Growing each side of a scaled stem by this much
    // restores its width: 0.66 * 191 + 2 * 32.47 = 191.
    const double grow = 0.09326171875 * 0.16999999999999998 * 2048.0;  // 32.47 font units
    const auto nb = normal.shape->bounds();
    const auto sb = sub.shape->bounds();
    ASSERT_TRUE(nb && sb);
    // Round joins approximate the grown outline with chords, hence the tolerance.
    EXPECT_NEAR(sb->xmin, nb->xmin * 0.66 - grow, 0.05);
    EXPECT_NEAR(sb->xmax, nb->xmax * 0.66 + grow, 0.05);
    EXPECT_NEAR(sb->ymax, nb->ymax * 0.66 + grow, 0.05);
    // Scaling comes before growing. In the other order the growth itself would shrink to 0.66 of
    // its size and the path text would differ.
    const Shape expected = normal.shape->scale(0.66, 0.66, 0.0, 0.0).buffer(grow);
    EXPECT_EQ(sub.shape->to_svg_d(), expected.to_svg_d());
}

// Without ink the script scale is not applied to the advance: the space keeps 569, not 0.66 * 569
// = 375.54, and a missing glyph keeps its half em.
TEST(GlyphEm, InklessScriptGlyphKeepsItsFullAdvance) {
    const EmOutline space = outline_glyph_em(U' ', FaceStyle::REGULAR, ScriptRole::SUPERSCRIPT);
    EXPECT_FALSE(space.shape);
    EXPECT_EQ(space.advance, 569.0);
    const EmOutline missing = outline_glyph_em(U'\u2213', FaceStyle::REGULAR, ScriptRole::SUBSCRIPT);
    EXPECT_FALSE(missing.shape);
    EXPECT_EQ(missing.advance, 1024.0);
}

TEST(GlyphCache, RepeatedKeysAreServedFromTheCache) {
    const EmOutline first = outline_glyph_em(U'Q', FaceStyle::BOLD, ScriptRole::NORMAL);
    // The size is read after the first call and compared relatively, so entries left by earlier
    // tests in the same process do no harm.
    const std::size_t size = script_cache::size();
    const EmOutline again = outline_glyph_em(U'Q', FaceStyle::BOLD, ScriptRole::NORMAL);
    EXPECT_EQ(script_cache::size(), size);
    ASSERT_TRUE(first.shape && again.shape);
    EXPECT_EQ(first.shape->polygons(), again.shape->polygons());
    EXPECT_EQ(first.advance, again.advance);
    const EmOutline fresh = compute_glyph_em(U'Q', FaceStyle::BOLD, ScriptRole::NORMAL);
    EXPECT_EQ(first.shape->polygons(), fresh.shape->polygons());

    outline_glyph_em(U'Q', FaceStyle::ITALIC, ScriptRole::NORMAL);
    outline_glyph_em(U'Q', FaceStyle::BOLD, ScriptRole::SUPERSCRIPT);
    // Style and role are both part of the key, so the same letter adds two entries. This holds as
    // long as no earlier test in the process has asked for either of them.
    EXPECT_EQ(script_cache::size(), size + 2);
}

TEST(GlyphCache, ConcurrentCallersGetEqualOutlines) {
    const EmOutline reference = compute_glyph_em(U'g', FaceStyle::ITALIC, ScriptRole::SUBSCRIPT);
    // The vector gets its full size before the threads start, and each thread writes its own
    // element, so the strings need no lock.
    std::vector<std::string> paths(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < paths.size(); ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&paths, t] {
            for (int k = 0; k < 3; ++k) {
                const EmOutline o = outline_glyph_em(U'g', FaceStyle::ITALIC, ScriptRole::SUBSCRIPT);
                // Each round overwrites the last, so the outline of the third round is the one
                // compared. A missing shape becomes an empty path, which cannot equal the path of
                // a drawn glyph.
                paths[t] = o.shape ? o.shape->to_svg_d() : "";
                glyph_metrics(U'g', FaceStyle::ITALIC);
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the paths are read, and a thread that is still joinable when
        // destroyed would terminate the program.
        thread.join();
    }
    for (const std::string& path : paths) {
        EXPECT_EQ(path, reference.shape->to_svg_d());
    }
}

}  // namespace
}  // namespace morvik::font
