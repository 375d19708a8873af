#include "graph/ids.hpp"

namespace morvik::graph {

namespace {
std::string tagged(const char* name, std::uint32_t v) {
    return std::string(name) + "(" + std::to_string(v) + ")";
}
}  // namespace

std::string debug_text(NodeId id) { return tagged("NodeId", std::to_underlying(id)); }
std::string debug_text(PortId id) { return tagged("PortId", std::to_underlying(id)); }
std::string debug_text(EdgeId id) { return tagged("EdgeId", std::to_underlying(id)); }
std::string debug_text(LabelId id) { return tagged("LabelId", std::to_underlying(id)); }
std::string debug_text(SectionId id) { return tagged("SectionId", std::to_underlying(id)); }

std::string debug_text(ShapeId id) {
    return id.is_node() ? "Node(" + debug_text(id.as_node()) + ")" : "Port(" + debug_text(id.as_port()) + ")";
}

}  // namespace morvik::graph
