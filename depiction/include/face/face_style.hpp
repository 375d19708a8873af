// The four embedded typefaces and the vertical role of a glyph in chemical text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvik::font {

// One of the four embedded Liberation Sans faces. The value doubles as a bit set:
// bold adds 1, italic adds 2.
enum class FaceStyle : std::uint8_t {
    REGULAR = 0,
    BOLD = 1,
    ITALIC = 2,
    BOLD_ITALIC = 3,
};

inline constexpr int FACE_STYLE_COUNT = 4;

// Style texts in FaceStyle order.
inline constexpr std::array<std::string_view, FACE_STYLE_COUNT> FACE_STYLE_NAMES{
    "regular", "bold", "italic", "bold_italic"};

// "bold", "italic" and "bold_italic", compared exactly, name their faces; every other text means
// the regular face.
constexpr FaceStyle face_style_from_text(std::string_view text) {
    for (int i = 1; i < FACE_STYLE_COUNT; ++i) {
        if (text == FACE_STYLE_NAMES[static_cast<std::size_t>(i)]) {
            return static_cast<FaceStyle>(i);
        }
    }
    return FaceStyle::REGULAR;
}

// The face with the given bold and italic flags.
constexpr FaceStyle face_style_of(bool bold, bool italic) {
    return static_cast<FaceStyle>((bold ? 1 : 0) + (italic ? 2 : 0));
}

constexpr bool is_bold(FaceStyle style) { return (static_cast<unsigned>(style) & 1U) != 0; }
constexpr bool is_italic(FaceStyle style) { return (static_cast<unsigned>(style) & 2U) != 0; }

// Vertical role of a glyph in chemical text. Subscripts and superscripts are drawn
// smaller; their vertical shift is applied when a run is laid out.
enum class ScriptRole : std::uint8_t {
    NORMAL = 0,
    SUBSCRIPT = 1,
    SUPERSCRIPT = 2,
};

}  // namespace morvik::font
