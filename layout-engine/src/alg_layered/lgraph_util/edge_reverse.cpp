/*
 * Turns a layered edge around in place, so it keeps its id, labels and bend points. Both ends are
 * read and detached first, then attached crosswise, the old target becoming the source. With
 * adapted ports, an end on a collector port moves to the collector of the other kind on the same
 * node, which provide_collector_port finds or creates.
 */
#include <algorithm>

#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/lgraph_util/lgraph_util.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::lgraph_util {

using core::options_gen::EdgeLabelPlacement;
namespace ip = internal_properties;

namespace {

graph::LNodeId owner_of(const graph::LGraphArena& store, LPortId port) {
    const std::optional<graph::LNodeId> owner = store.port(port).node;
    if (!owner) fail("port without node");
    return *owner;
}

}  // namespace

void edge_reverse(graph::LGraphArena& store, graph::LEdgeId edge, bool adapt_ports) {
    const std::optional<LPortId> old_source = store.edge(edge).source;
    const std::optional<LPortId> old_target = store.edge(edge).target;
    if (!old_target) fail("edge without target");
    if (!old_source) fail("edge without source");
    store.edge_set_source(edge, std::nullopt);
    store.edge_set_target(edge, std::nullopt);

    LPortId new_source = *old_target;
    // The edge now leaves the old target's node, so an INPUT collector there no longer fits. EAST
    // matters only when the OUTPUT collector has to be created.
    if (adapt_ports && store.port(*old_target).properties.get(ip::INPUT_COLLECT)) {
        new_source = provide_collector_port(store, owner_of(store, *old_target), PortType::OUTPUT, PortSide::EAST);
    }
    store.edge_set_source(edge, new_source);

    LPortId new_target = *old_source;
    if (adapt_ports && store.port(*old_source).properties.get(ip::OUTPUT_COLLECT)) {
        new_target = provide_collector_port(store, owner_of(store, *old_source), PortType::INPUT, PortSide::WEST);
    }
    store.edge_set_target(edge, new_target);

    for (graph::LLabelId label : store.edge(edge).labels) {
        morvik::graph::PropertyMap& properties = store.label(label).properties;
        // A label stays at the same node although the ends swap, so HEAD and TAIL trade places;
        // CENTER holds either way.
        switch (properties.get(core::options_gen::EDGE_LABELS_PLACEMENT)) {
            case EdgeLabelPlacement::HEAD:
                properties.set(core::options_gen::EDGE_LABELS_PLACEMENT, EdgeLabelPlacement::TAIL);
                break;
            case EdgeLabelPlacement::TAIL:
                properties.set(core::options_gen::EDGE_LABELS_PLACEMENT, EdgeLabelPlacement::HEAD);
                break;
            case EdgeLabelPlacement::CENTER:
                break;
        }
    }

    graph::LEdge& e = store.edge(edge);
    e.properties.set(ip::REVERSED, !e.properties.get(ip::REVERSED));
    // Bend points run from source to target, so a, b, c becomes c, b, a.
    std::reverse(e.bend_points.begin(), e.bend_points.end());
}

}  // namespace morvik::alg_layered::lgraph_util
