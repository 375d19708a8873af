/*
 * Opens the embedded faces with FreeType and turns their glyphs into contours and metrics in font
 * units. A face comes from a thread-local holder; a code point becomes a glyph id, and the id is
 * then used to ask for an advance or an outline. Loading an outline overwrites the glyph slot of
 * the face, so its points are read out before the next load. Each contour is decoded into segments
 * for the collector, whose contours outline_glyph hands to its caller.
 */
#include "face/parsed_face.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "fail.hpp"
#include "face/embedded_fonts.hpp"

namespace morvik::font {

namespace {

// The FreeType library and the four faces of one thread, released when the thread ends.
class ThreadFaces {
public:
    ThreadFaces() = default;
    // A copy would hold the same handles and release them a second time.
    ThreadFaces(const ThreadFaces&) = delete;
    ThreadFaces& operator=(const ThreadFaces&) = delete;

    ~ThreadFaces() {
        // Faces go first: FT_Done_FreeType also destroys the faces still open in the library, so
        // releasing one afterwards would use a dead handle.
        for (FT_Face face : faces_) {
            if (face != nullptr) {
                FT_Done_Face(face);
            }
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }

    FT_Face get(FaceStyle style) {
        if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            fail("the font library could not be initialised");
        }
        FT_Face& face = faces_[static_cast<std::size_t>(style) & 3U];
        if (face == nullptr) {
            // FreeType makes no copy of this buffer and reads from it for as long as the face is
            // open, so the bytes must outlive the face; the embedded arrays do.
            const std::span<const std::uint8_t> bytes = embedded_face_bytes(style);
            FT_Face opened = nullptr;
            if (FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                                   &opened) != 0) {
                fail("an embedded font face failed to parse");
            }
            // Stored only after a successful open, so a non-null slot holds an opened face.
            face = opened;
        }
        return face;
    }

private:
    FT_Library library_ = nullptr;
    std::array<FT_Face, FACE_STYLE_COUNT> faces_{};
};

// Without scaling, coordinates and advances come back as whole font units rather than 26.6 or
// 16.16 fixed point.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// OS/2 fsSelection bit 7: ascent, descent and line gap come from the typographic fields.
constexpr FT_UShort USE_TYPO_METRICS = 1U << 7;

struct FPoint {
    float x;
    float y;
};

FPoint midpoint(FPoint a, FPoint b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Walks one TrueType-style contour of points with on-curve, conic (quadratic) and cubic tags,
// calling the sink with the segments, the closing segment and close.
void emit_contour(const FT_Outline& outline, int first, int last, ContourCollector& sink) {
    auto point = [&](int i) {
        return FPoint{static_cast<float>(outline.points[i].x),
                      static_cast<float>(outline.points[i].y)};
    };
    auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };

    FPoint start{};
    int begin = first;  // first point read after the start
    int end = last;     // last point read
    if (tag(first) == FT_CURVE_TAG_ON) {
        start = point(first);
        begin = first + 1;
    } else if (tag(first) == FT_CURVE_TAG_CONIC) {
        if (tag(last) == FT_CURVE_TAG_ON) {
            start = point(last);
            // The last point is already the start, so it leaves the loop's range and is reached
            // again only by the closing segment.
            end = last - 1;
        } else {
            // Between two conic control points the curve has an implied on-curve point halfway;
            // both stay in the loop as controls.
            start = midpoint(point(first), point(last));
        }
    } else {
        return;  // a contour may not open on a cubic control point
    }

    sink.move_to(start.x, start.y);
    std::optional<FPoint> conic;  // pending quadratic control point
    int i = begin;
    while (i <= end) {
        const FPoint p = point(i);
        switch (tag(i)) {
            case FT_CURVE_TAG_ON:
                if (conic) {
                    sink.quad_to(conic->x, conic->y, p.x, p.y);
                    conic.reset();
                } else {
                    sink.line_to(p.x, p.y);
                }
                ++i;
                break;
            case FT_CURVE_TAG_CONIC:
                if (conic) {
                    // Controls (0, 0) and (10, 20) in a row imply an on-curve point at (5, 10):
                    // the first curve ends there and the second control becomes the pending one.
                    const FPoint mid = midpoint(*conic, p);
                    sink.quad_to(conic->x, conic->y, mid.x, mid.y);
                }
                conic = p;
                ++i;
                break;
            default: {
                // Two cubic control points, then an end point (the start when the contour ends).
                if (conic || i + 1 > end || tag(i + 1) != FT_CURVE_TAG_CUBIC) {
                    sink.close();
                    return;
                }
                const FPoint c2 = point(i + 1);
                const FPoint to = i + 2 <= end ? point(i + 2) : start;
                sink.curve_to(p.x, p.y, c2.x, c2.y, to.x, to.y);
                i += 3;
                // With end 5 and p at index 4, i becomes 7: the curve already ended at the start,
                // so no closing line is added. With p at index 3, i becomes 6 and the closing
                // segment follows.
                if (i > end + 1) {
                    sink.close();
                    return;
                }
                break;
            }
        }
    }
    if (conic) {
        sink.quad_to(conic->x, conic->y, start.x, start.y);
    } else {
        sink.line_to(start.x, start.y);
    }
    sink.close();
}

}  // namespace

FT_Face parsed_face(FaceStyle style) {
    thread_local ThreadFaces faces;
    return faces.get(style);
}

FaceHeader face_header(FT_Face face) {
    FaceHeader header;
    header.upem = static_cast<double>(face->units_per_EM);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF, so a non-null pointer alone is not
    // enough.
    const bool has_os2 = os2 != nullptr && os2->version != 0xFFFFU;
    if (has_os2 && (os2->fsSelection & USE_TYPO_METRICS) != 0) {
        header.ascent = os2->sTypoAscender;
        header.descent = os2->sTypoDescender;
        header.line_gap = os2->sTypoLineGap;
    } else if (hhea != nullptr) {
        header.ascent = hhea->Ascender;
        header.descent = hhea->Descender;
        header.line_gap = hhea->Line_Gap;
    }
    if (has_os2 && os2->version >= 2) {
        header.cap_height = static_cast<double>(os2->sCapHeight);
        header.x_height = static_cast<double>(os2->sxHeight);
    }
    return header;
}

std::optional<FT_UInt> glyph_index(FT_Face face, char32_t ch) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (glyph == 0) {
        return std::nullopt;
    }
    return glyph;
}

std::optional<std::uint16_t> glyph_advance(FT_Face face, FT_UInt glyph) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, LOAD_FLAGS, &advance) != 0 || advance < 0 ||
        advance > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(advance);
}

std::optional<GlyphBox> emit_glyph_outline(FT_Face face, FT_UInt glyph, ContourCollector* sink) {
    if (FT_Load_Glyph(face, glyph, LOAD_FLAGS) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    const FT_Outline& outline = slot->outline;
    if (outline.n_points <= 0 || outline.n_contours <= 0) {
        return std::nullopt;
    }
    GlyphBox box{};
    for (int i = 0; i < outline.n_points; ++i) {
        const auto x = static_cast<std::int16_t>(outline.points[i].x);
        const auto y = static_cast<std::int16_t>(outline.points[i].y);
        if (i == 0) {
            // Seeding from the first point keeps the origin out of the box: (100, 50) and (300,
            // 200) give 100, 50, 300, 200.
            box = {x, y, x, y};
        } else {
            box.xmin = std::min(box.xmin, x);
            box.ymin = std::min(box.ymin, y);
            box.xmax = std::max(box.xmax, x);
            box.ymax = std::max(box.ymax, y);
        }
    }
    if (sink != nullptr) {
        int first = 0;
        for (int c = 0; c < outline.n_contours; ++c) {
            const int last = outline.contours[c];
            if (last >= first && last < outline.n_points) {
                emit_contour(outline, first, last, *sink);
            }
            // Moves on even when a contour was skipped, as contours holds the index of each
            // contour's last point: ends 3 and 7 give the ranges 0 to 3 and 4 to 7.
            first = last + 1;
        }
    }
    return box;
}

std::vector<Contour> outline_glyph(FT_Face face, FT_UInt glyph) {
    ContourCollector collector;
    emit_glyph_outline(face, glyph, &collector);
    collector.flush();
    return std::move(collector.contours);
}

}  // namespace morvik::font
