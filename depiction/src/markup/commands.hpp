// The backslash commands of label markup: style commands and symbol commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace morvik::markup {

enum class StyleCmd {
    BOLD,
    ITALIC,
};

// "bf", "textbf", "mathbf" switch bold on; "it", "emph", "textit", "mathit" italic.
std::optional<StyleCmd> lookup_style_cmd(std::u32string_view name);

// The one-character replacement of a symbol command ("alpha" → α, "degree" → °, ...);
// names are matched exactly and case-sensitively.
std::optional<char32_t> lookup_symbol_cmd(std::u32string_view name);

// The length of the longest style or symbol command name: a longer letter run can only name a
// command through one of its shorter prefixes.
std::size_t longest_command_name();

}  // namespace morvik::markup
