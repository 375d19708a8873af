/*
 * Passes the graph text to an engine built anew for each call.
 */
#include "ruv/layout_json.hpp"

#include "create_ruv.hpp"

namespace morvik::ruv {

std::expected<std::string, std::string> layout_json(std::string_view graph_json) {
    const core::Ruv engine = create_ruv();
    return engine.layout_json_text(graph_json);
}

}  // namespace morvik::ruv
