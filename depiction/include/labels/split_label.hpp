// Splitting a raw atom label into central symbol, hydrogen group and charge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/label_parts.hpp"

namespace morvik::labels {

// "NH4+" → ("N", "H4", +1), "Fe3+" → ("Fe", "", +3), "O2-" → ("O", "", −2). White space
// around the label is ignored; math labels ("$...$") and labels with markup stay whole.
LabelParts split_label(std::string_view raw);

// The text when it is "H" followed only by ASCII digits, otherwise absent.
std::optional<std::string> parse_h_suffix(std::string_view text);

// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace morvik::labels
