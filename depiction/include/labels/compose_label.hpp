// The display text of an atom label.
#pragma once

#include <string>

#include "labels/label_parts.hpp"

namespace morvik::labels {

// The label's glyphs for the side as one text, subscript and superscript digits and signs
// written with their Unicode script forms: east "NH₃⁺", west "⁺H₃N". North and south compose
// like east.
std::string compose_label(const LabelParts& parts, AtomLabelSide side);

}  // namespace morvik::labels
