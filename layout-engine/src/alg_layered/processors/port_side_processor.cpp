// Gives every port a side before crossing minimization: all ports of a node whose sides are still
// free (whose constraints then become FIXED_SIDE), the side-less ports of the others. A port takes
// its external-port dummy's side, else EAST when more edges leave than enter it, else WEST.
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "alg_layered/processors/port_side_processor.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::port_side_processor {

namespace ip = internal_properties;
using core::options_gen::PortConstraints;
using core::options_gen::PortSide;

namespace {

PortSide side_of(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    if (const std::optional<LNodeId> dummy = p.properties.try_get(ip::PORT_DUMMY)) {
        return store.node(*dummy).properties.get(ip::EXT_PORT_SIDE);
    }
    return p.outgoing_edges.size() > p.incoming_edges.size() ? PortSide::EAST : PortSide::WEST;
}

void process_node(LGraphArena& store, LNodeId node) {
    const PortConstraints constraints = store.node(node).properties.get(core::options_gen::PORT_CONSTRAINTS);
    const bool all = !lgraph_util::is_side_fixed(constraints);
    for (LPortId port : store.node(node).ports) {
        if (all || store.port(port).side == PortSide::UNDEFINED) store.port_set_side(port, side_of(store, port));
    }
    if (all) store.node(node).properties.set(core::options_gen::PORT_CONSTRAINTS, PortConstraints::FIXED_SIDE);
}

}  // namespace

StepResult process(LGraphArena& store, graph::LGraphId graph_id) {
    for (LNodeId node : store.graph_all_nodes(graph_id)) process_node(store, node);
    return {};
}

}  // namespace morvik::alg_layered::processors::port_side_processor
