/*
 * Takes a graph as JSON text through parsing, import, layout and export, and returns the first
 * error on the way as a message. The constructor fills the option and algorithm registries, which
 * the later calls only read. layout_json builds on layout_json_text and parses its output again.
 */
#include "core/ruv.hpp"

#include <limits>

#include "core/engine/recursive_graph_layout_engine.hpp"
#include "core/json/json_exporter.hpp"
#include "core/json/json_importer.hpp"
#include "core/options_gen/core_options.hpp"
#include "core/providers/box_layout_provider.hpp"
#include "core/providers/fixed_layout_provider.hpp"
#include "core/providers/random_layout_provider.hpp"
#include "fail.hpp"
#include "json/compact.hpp"
#include "json/parse.hpp"

namespace morvik::core {

void register_core_algorithms(AlgorithmRegistry& registry) {
    registry.push({"org.vedidiz.ruv.fixed", "RUV Fixed", provider_factory<providers::FixedLayoutProvider>(), {0}});
    registry.push({"org.vedidiz.ruv.box", "RUV Box", provider_factory<providers::BoxLayoutProvider>(), {0}});
    registry.push({"org.vedidiz.ruv.random", "Randomizer", provider_factory<providers::RandomLayoutProvider>(), {0}});
}

Ruv::Ruv() {
    options_gen::register_core_options(options);
    register_core_algorithms(algorithms);
}

std::expected<std::string, std::string> Ruv::layout_json_text(std::string_view text) const {
    std::expected<graph::RuvGraph, std::string> graph;
    {
        // The document lives only while the import reads it: the layout runs without it.
        auto document = ::morvik::json::CompactDocument::parse(text);
        if (!document) return std::unexpected("invalid JSON: " + document.error());
        json::JsonImporter importer(options);
        // The graph is declared outside this block because it outlives the document, so it must
        // not refer to the document's memory.
        graph = importer.import_graph(document->root());
    }
    if (!graph) return std::unexpected(std::move(graph.error()));
    const RecursiveGraphLayoutEngine engine(algorithms);
    if (auto laid_out = engine.layout(*graph); !laid_out) return std::unexpected(std::move(laid_out.error()));
    json::JsonExporter exporter(options);
    return exporter.export_text(*graph, text.size() + text.size() / 8);
}

std::expected<::morvik::json::Value, std::string> Ruv::layout_json(std::string_view text) const {
    auto laid_out = layout_json_text(text);
    if (!laid_out) return std::unexpected(std::move(laid_out.error()));
    // The depth limit is lifted so that deep nesting in a graph that was just laid out is no
    // reason to refuse the text.
    auto value = ::morvik::json::parse(*laid_out, {.max_depth = std::numeric_limits<int>::max()});
    // Bad input has already returned above, so a failure here means the exporter wrote malformed
    // text; it goes to fail instead of back to the caller.
    if (!value) fail("Ruv: laid-out text does not read back: " + value.error());
    return std::move(*value);
}

}  // namespace morvik::core
