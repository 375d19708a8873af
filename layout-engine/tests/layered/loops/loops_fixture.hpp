// A node with self-loops for the self-loop tests: ports on given sides, self-loops between them by
// port position, optionally labelled, in a graph of the shared layered builder, and the self-loop
// processors run on it in pipeline order.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/loops/self_loop_holder.hpp"
#include "alg_layered/processors/self_loop_port_restorer.hpp"
#include "alg_layered/processors/self_loop_postprocessor.hpp"
#include "alg_layered/processors/self_loop_preprocessor.hpp"
#include "alg_layered/processors/self_loop_router.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "layered/lgraph_builder.hpp"

namespace loops_fixture {

using namespace lgraph_builder;
using morvik::alg_layered::loops::SelfLoopHolder;

struct LoopNode {
    LGraphBuilder b;
    LNodeId node;
    std::vector<LPortId> ports;
    std::vector<LEdgeId> edges;

    // A layerless node of the given size with ports on the given sides.
    explicit LoopNode(std::vector<PortSide> sides, KVector size = {30.0, 30.0}) {
        node = b.node(size);
        for (const PortSide side : sides) ports.push_back(b.port(node, side));
    }

    // A self-loop from port i to port j (positions in `ports`).
    LEdgeId loop(std::size_t i, std::size_t j) {
        edges.push_back(b.edge(ports[i], ports[j]));
        return edges.back();
    }
    // An edge from port i to a new node (or from a new node to port i).
    LEdgeId outside(std::size_t i, bool incoming = false) {
        const LNodeId other = b.node();
        const LPortId far = b.port(other, incoming ? PortSide::EAST : PortSide::WEST);
        return incoming ? b.edge(far, ports[i]) : b.edge(ports[i], far);
    }
    LLabelId label(LEdgeId e, KVector size) { return b.edge_label(e, "l", size); }

    template <class T>
    void set(const morvik::graph::Property<T>& option, T value) {
        b.store.node(node).properties.set(option, std::move(value));
    }
    // The constraints the configurator would have copied for the port restorer.
    void constraints(morvik::core::options_gen::PortConstraints pc) {
        set(morvik::core::options_gen::PORT_CONSTRAINTS, pc);
        set(morvik::alg_layered::internal_properties::ORIGINAL_PORT_CONSTRAINTS, pc);
    }

    SelfLoopHolder create() { return SelfLoopHolder::create(b.store, node); }
    SelfLoopHolder& holder() { return *b.store.node(node).self_loop_holder; }

    // The preprocessor on the layerless node, then the node into a layer as layering would put it.
    void preprocess() {
        ASSERT_TRUE(morvik::alg_layered::processors::self_loop_preprocessor::process(b.store, b.graph));
        b.store.graph(b.graph).layerless_nodes.clear();
        b.store.node_set_layer(node, b.layer());
    }
    void restore() { ASSERT_TRUE(morvik::alg_layered::processors::self_loop_port_restorer::process(b.store, b.graph)); }
    void route(morvik::core::javacompat::JavaRandom& random) {
        ASSERT_TRUE(morvik::alg_layered::processors::self_loop_router::process(b.store, b.graph, random));
    }
    void postprocess() {
        ASSERT_TRUE(morvik::alg_layered::processors::self_loop_postprocessor::process(b.store, b.graph));
    }

    // Positions along the sides as node sizing would give them: each side's ports spread evenly.
    void spread_ports() {
        const KVector size = b.store.node(node).size;
        for (const PortSide side : {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST}) {
            const std::vector<LPortId> on = b.store.node_ports_on_side(node, side);
            for (std::size_t i = 0; i < on.size(); ++i) {
                const double along = (side == PortSide::NORTH || side == PortSide::SOUTH ? size.x : size.y) *
                                     static_cast<double>(i + 1) / static_cast<double>(on.size() + 1);
                KVector& p = b.store.port(on[i]).position;
                switch (side) {
                    case PortSide::NORTH: p = {along, 0}; break;
                    case PortSide::SOUTH: p = {size.x - along, size.y}; break;
                    case PortSide::EAST: p = {size.x, along}; break;
                    default: p = {0, size.y - along}; break;
                }
            }
        }
    }

    std::vector<LPortId> node_ports() const { return b.store.node(node).ports; }
    std::vector<KVector> bends(LEdgeId e) const { return b.store.edge(e).bend_points; }
};

}  // namespace loops_fixture
