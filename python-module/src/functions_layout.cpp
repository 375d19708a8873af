// Module function over the layout engine.
#include "binder.hpp"
#include "functions.hpp"
#include "ruv/layout_json.hpp"

namespace morvik::pymod {

PyRef ruv_layout_json(std::string_view graph_json) {
    std::expected<std::string, std::string> laid_out = ruv::layout_json(graph_json);
    if (!laid_out) raise_runtime_error(laid_out.error());
    return to_python(*laid_out);
}

}  // namespace morvik::pymod
