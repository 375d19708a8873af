/*
 * Wraps the inner id's debug text in its kind, node or port.
 */
#include "graph/ids.hpp"

namespace morvik::graph {


std::string debug_text(ShapeId id) {
    return id.is_node() ? "Node(" + debug_text(id.as_node()) + ")" : "Port(" + debug_text(id.as_port()) + ")";
}

}  // namespace morvik::graph
