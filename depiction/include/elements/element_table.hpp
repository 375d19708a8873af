// The element table: symbols by atomic number, and the reverse lookup.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvik::elements {

inline constexpr std::size_t ELEMENT_COUNT = 119;

// Position 0 holds "*" (any atom); positions 1 to 118 the IUPAC symbols from "H" to "Og".
// No two symbols are equal when letter case is ignored.
inline constexpr std::array<std::string_view, ELEMENT_COUNT> ELEMENT_SYMBOLS = {
    "*",
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne",
    "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",  "Ca",
    "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr",
    "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
    "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm",
    "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds",
    "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og",
};

// The atomic number of a symbol, ignoring ASCII letter case and Unicode white space at both
// ends; "*", "R" and "r" give 0. Absent for an empty text or an unknown symbol.
std::optional<std::uint32_t> atomic_number(std::string_view symbol);

// `symbol` without Unicode white space (White_Space property) at either end. Bytes that are not
// well-formed UTF-8 stop the trimming.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace morvik::elements
