/*
 * Maps a face style to a view of its embedded TrueType bytes through a constant table of pointers.
 * The view copies nothing and stays valid for the whole run, since the arrays have static storage.
 */
#include "face/embedded_fonts.hpp"

#include <array>
#include <cstddef>

// Defined in embedded_fonts.S: each face's bytes and their length.
extern "C" {
extern const std::uint8_t morvik_font_regular[];
extern const std::uint64_t morvik_font_regular_size;
extern const std::uint8_t morvik_font_bold[];
extern const std::uint64_t morvik_font_bold_size;
extern const std::uint8_t morvik_font_italic[];
extern const std::uint64_t morvik_font_italic_size;
extern const std::uint8_t morvik_font_bold_italic[];
extern const std::uint64_t morvik_font_bold_italic_size;
}

namespace morvik::font {

namespace {

struct EmbeddedFace {
    const std::uint8_t* bytes;
    // Held by address because the length is not a compile-time constant here, while its address
    // is, as the constexpr table needs.
    const std::uint64_t* size;
};

// Indexed by the FaceStyle value.
constexpr std::array<EmbeddedFace, FACE_STYLE_COUNT> EMBEDDED_FACES{{
    {morvik_font_regular, &morvik_font_regular_size},
    {morvik_font_bold, &morvik_font_bold_size},
    {morvik_font_italic, &morvik_font_italic_size},
    {morvik_font_bold_italic, &morvik_font_bold_italic_size},
}};

}  // namespace

std::span<const std::uint8_t> embedded_face_bytes(FaceStyle style) {
    // The mask keeps the index within 0 to 3: a value of 5 would read entry 1.
    const EmbeddedFace& face = EMBEDDED_FACES[static_cast<std::size_t>(style) & 3U];
    return {face.bytes, static_cast<std::size_t>(*face.size)};
}

}  // namespace morvik::font
