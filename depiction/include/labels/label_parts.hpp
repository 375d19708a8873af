// The pieces of an atom label and the side its hydrogen group is drawn on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvik::labels {

// Side of the central symbol on which the hydrogen group and the charge are drawn.
enum class AtomLabelSide : std::uint8_t {
    EAST = 0,
    WEST = 1,
    NORTH = 2,
    SOUTH = 3,
};

// Side texts in AtomLabelSide order.
inline constexpr std::array<std::string_view, 4> ATOM_LABEL_SIDE_NAMES{"east", "west", "north",
                                                                       "south"};

constexpr std::string_view side_name(AtomLabelSide side) {
    return ATOM_LABEL_SIDE_NAMES[static_cast<std::size_t>(side) & 3U];
}

// The side named by a text after ASCII lower-casing ("WEST" and "West" are west); every text
// that names no side, "east" included, means east.
constexpr AtomLabelSide side_from_text(std::string_view text) {
    for (std::size_t i = 1; i < ATOM_LABEL_SIDE_NAMES.size(); ++i) {
        const std::string_view name = ATOM_LABEL_SIDE_NAMES[i];
        if (text.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < text.size() && same; ++k) {
            char c = text[k];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == name[k];
        }
        if (same) {
            return static_cast<AtomLabelSide>(i);
        }
    }
    return AtomLabelSide::EAST;
}

// A label split into its central symbol (with markup), its travelling hydrogen group ("H"
// optionally followed by digits, or empty) and its charge.
struct LabelParts {
    std::string center;
    std::string traveling;
    std::int32_t charge = 0;

    friend bool operator==(const LabelParts&, const LabelParts&) = default;
};

}  // namespace morvik::labels
