// A port of the layered store.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace morvik::alg_layered::graph {

// The fields read for every port the layout phases visit (edges, owner, scratch number, side) come
// first, so that a visit touches one cache line of the record.
struct alignas(64) LPort {
    // The edges whose target is this port, in the order they were connected.
    std::vector<LEdgeId> incoming_edges;
    // The edges whose source is this port.
    std::vector<LEdgeId> outgoing_edges;
    // The owning node.
    std::optional<LNodeId> node;
    // Scratch number for the algorithms' own numbering; the store gives it no meaning.
    std::int32_t id = 0;
    core::options_gen::PortSide side = core::options_gen::PortSide::UNDEFINED;
    // An explicit anchor is kept when the side changes.
    bool explicit_anchor = false;
    // For the port of an external-port dummy: whether the external port has connections outside its
    // node's subtree.
    bool connected_to_external_nodes = true;
    PropertyMap properties;
    std::vector<LLabelId> labels;
    // Where edges attach, relative to the port's position.
    KVector anchor;
    Spacing margin;
    // Relative to the owning node's top-left corner.
    KVector position;
    KVector size;
};

}  // namespace morvik::alg_layered::graph
