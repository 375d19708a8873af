// Module function over the layout engine.
#include "binder.hpp"
#include "functions.hpp"
#include "not_implemented.hpp"

namespace morvik::pymod {

PyRef ruv_layout_json(std::string graph_json) { raise_not_implemented(); }

}  // namespace morvik::pymod
