// The door from the depiction core into the layout engine: RUV JSON text in, laid-out JSON text out.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace morvik::ruv {

// Builds a fresh engine, lays out the graph and writes the result as compact JSON text; a failure
// of parsing, import or layout comes back as the engine's message, unchanged.
std::expected<std::string, std::string> layout_json(std::string_view graph_json);

}  // namespace morvik::ruv
