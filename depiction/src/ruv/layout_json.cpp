#include "ruv/layout_json.hpp"

#include "create_ruv.hpp"
#include "json/writer.hpp"

namespace morvik::ruv {

std::expected<std::string, std::string> layout_json(std::string_view graph_json) {
    const core::Ruv engine = create_ruv();
    auto laid_out = engine.layout_json(graph_json);
    if (!laid_out) return std::unexpected(std::move(laid_out.error()));
    return json::to_string(*laid_out);
}

}  // namespace morvik::ruv
