// The engine object: the option registry and the algorithm registry, and the one operation that
// lays out an RUV JSON document.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/data/layout_meta_data_registry.hpp"
#include "core/registry/algorithm_registry.hpp"
#include "json/value.hpp"

namespace morvik::core {

// Appends the engine's own algorithms: fixed, box and random.
void register_core_algorithms(AlgorithmRegistry& registry);

class Ruv {
public:
    // An engine holding the core options and the fixed, box and random algorithms only
    // (`create_ruv` adds every algorithm family).
    Ruv();

    // Parses the text, imports it, lays out every level and exports the result: the root node's
    // JSON object, or an error message ("invalid JSON: ..." for text that is not one JSON value).
    // The engine is not changed, so one engine can lay out several documents.
    std::expected<::morvik::json::Value, std::string> layout_json(std::string_view text) const;
    // The same, with the result as compact JSON text; the document is released before the layout
    // runs, and the result is written as text without building a second document.
    std::expected<std::string, std::string> layout_json_text(std::string_view text) const;

    data::LayoutMetaDataRegistry options;
    AlgorithmRegistry algorithms;
};

}  // namespace morvik::core
