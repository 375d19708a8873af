#include "depict/display_label.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "elements/element_table.hpp"
#include "labels/split_label.hpp"

namespace morvik::depict {

namespace {

constexpr std::string_view MINUS_SIGN = "\u2212";

// The text shown for the atom before its charge: the trimmed label when it is not blank, else
// the element symbol (from the atomic number when no symbol is given, "C" when neither is).
// Absent for a plain carbon without charge.
std::optional<std::string> base_text(const scene::AtomIn& atom) {
    if (atom.label) {
        const std::string_view trimmed = labels::trim_unicode_space(*atom.label);
        if (!trimmed.empty()) {
            return std::string(trimmed);
        }
    }
    std::string_view symbol = "C";
    if (atom.element && !atom.element->empty()) {
        symbol = *atom.element;
    } else if (atom.z) {
        symbol = *atom.z < elements::ELEMENT_COUNT ? elements::ELEMENT_SYMBOLS[*atom.z]
                                                   : std::string_view("X");
    }
    if (symbol == "C" && atom.charge == 0) {
        return std::nullopt;
    }
    return std::string(symbol);
}

std::string charge_suffix(std::int32_t charge) {
    const std::string_view sign = charge > 0 ? std::string_view("+") : MINUS_SIGN;
    const long long magnitude = std::llabs(static_cast<long long>(charge));
    if (magnitude == 1) {
        return std::string(sign);
    }
    return std::to_string(magnitude) + std::string(sign);
}

}  // namespace

std::optional<ShownLabel> shown_label(const scene::AtomIn& atom) {
    std::optional<std::string> text = base_text(atom);
    if (!text) {
        return std::nullopt;
    }
    ShownLabel shown{std::move(*text), {}};
    shown.parts = labels::split_label(shown.text);
    if (shown.parts.charge == 0 && atom.charge != 0) {
        shown.text += charge_suffix(atom.charge);
        shown.parts.charge = atom.charge;
    }
    return shown;
}

std::optional<std::string> display_label(const scene::AtomIn& atom) {
    std::optional<ShownLabel> shown = shown_label(atom);
    if (!shown) {
        return std::nullopt;
    }
    return std::move(shown->text);
}

}  // namespace morvik::depict
