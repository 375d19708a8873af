// What an atom shows: its label, or its element symbol, with its charge.
#pragma once

#include <optional>
#include <string>

#include "labels/label_parts.hpp"
#include "scene/molecule_in.hpp"

namespace morvik::depict {

// The shown text of an atom and the pieces it is drawn from.
struct ShownLabel {
    // The label (trimmed) or the element symbol, with the atom's charge appended as "+", "−",
    // "2+", "3−" ... when the text carries no charge of its own.
    std::string text;
    // The pieces drawn: the text as the label splitter reads it, except that an appended charge
    // is taken from the atom rather than read back from the text. Reading "Hg2+" back would give
    // the symbol "Hg2" with charge 1 (digits next to an 'H' are read as a hydrogen count), and
    // "CO2−" the symbol "CO" with charge -2.
    labels::LabelParts parts;

    friend bool operator==(const ShownLabel&, const ShownLabel&) = default;
};

// Absent for an unlabelled atom: no label (or a blank one) and a plain carbon without charge.
std::optional<ShownLabel> shown_label(const scene::AtomIn& atom);

// The text of shown_label: "N+" for nitrogen with charge 1, "O2−" (U+2212) for oxygen with
// charge -2, "NH4+" for the label NH4+ with charge 1; absent for an unlabelled atom.
std::optional<std::string> display_label(const scene::AtomIn& atom);

}  // namespace morvik::depict
