/*
 * Turns an origin into text in two steps: the raw number is first wrapped in the id type its kind
 * calls for, then the kind's name is put around the result.
 */
#include "alg_layered/internal_properties/origin.hpp"

namespace morvik::alg_layered::internal_properties {

namespace {

std::string id_text(const Origin& origin) {
    using namespace morvik::graph;
    // There is no default branch, so a compiler that checks enum switches can point out a kind
    // added without a case here.
    switch (origin.kind) {
        case OriginKind::Node: return debug_text(NodeId{origin.id});
        case OriginKind::Port: return debug_text(PortId{origin.id});
        case OriginKind::Edge: return debug_text(EdgeId{origin.id});
        case OriginKind::Label: return debug_text(LabelId{origin.id});
        case OriginKind::LEdge: return debug_text(graph::LEdgeId{origin.id});
        case OriginKind::LNode: return debug_text(graph::LNodeId{origin.id});
        case OriginKind::LPort: return debug_text(graph::LPortId{origin.id});
    }
    // Reached only when kind holds a value outside the enumerators.
    return "?";
}

}  // namespace

std::string debug_text(const Origin& origin) {
    return std::string(morvik::graph::enum_name(origin.kind)) + "(" + id_text(origin) + ")";
}

std::string java_text(const Origin& origin) { return debug_text(origin); }

}  // namespace morvik::alg_layered::internal_properties
