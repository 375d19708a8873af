// Alignment of labels inside a label cell.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvik::alg_common::nodespacing::cellsystem {

// Defines where a label sits in its cell on each axis and turns those values into text. Each
// enumerator's number is its index in the matching name table, so both must be changed together
// and kept in the same order.
enum class HorizontalLabelAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalLabelAlignment : std::uint8_t { Top, Center, Bottom };

inline constexpr std::array<std::string_view, 3> HORIZONTAL_LABEL_ALIGNMENT_NAMES{"Left", "Center", "Right"};
inline constexpr std::array<std::string_view, 3> VERTICAL_LABEL_ALIGNMENT_NAMES{"Top", "Center", "Bottom"};

constexpr std::string_view name_of(HorizontalLabelAlignment a) {
    return HORIZONTAL_LABEL_ALIGNMENT_NAMES[static_cast<std::size_t>(a)];
}
constexpr std::string_view name_of(VerticalLabelAlignment a) {
    return VERTICAL_LABEL_ALIGNMENT_NAMES[static_cast<std::size_t>(a)];
}

}  // namespace morvik::alg_common::nodespacing::cellsystem
