// Cached glyph outlines of chemical text, per character, face and script role.
#pragma once

#include <cstddef>

#include "font/em_outline.hpp"
#include "face/face_style.hpp"

namespace morvik::font {

// The outline and advance of one glyph of chemical text in font units. Subscript and
// superscript glyphs are scaled by 0.66 about the origin and thickened so their strokes keep
// some weight; their vertical shift is left to the caller. Without glyph: no outline and half an
// em of advance; without ink: no outline and the full advance.
//
// Results are kept in a process-wide cache created on first use. Its lock is held only for one
// lookup or one store, never while a glyph is outlined.
EmOutline outline_glyph_em(char32_t ch, FaceStyle style, ScriptRole role);

// The computation behind outline_glyph_em, bypassing the cache.
EmOutline compute_glyph_em(char32_t ch, FaceStyle style, ScriptRole role);

namespace script_cache {

// Number of entries in the cache (0 before first use).
std::size_t size();

}  // namespace script_cache

}  // namespace morvik::font
