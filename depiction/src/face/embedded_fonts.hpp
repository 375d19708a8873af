// The TrueType files of the four faces, embedded in the library at build time.
#pragma once

#include <cstdint>
#include <span>

#include "face/face_style.hpp"

namespace morvik::font {

// The bytes of the TrueType file of one face.
std::span<const std::uint8_t> embedded_face_bytes(FaceStyle style);

}  // namespace morvik::font
