// Small force graphs for the force and stress tests: nodes at given centres and sizes, edges
// between them, all in one graph whose node ids follow the creation order.
#pragma once

#include <cstdint>
#include <utility>

#include "alg_force/graph/f_graph.hpp"
#include "graph/property.hpp"

namespace force_fixture {

using morvik::alg_force::FArena;
using morvik::alg_force::FBendpointId;
using morvik::alg_force::FEdgeId;
using morvik::alg_force::FGraph;
using morvik::alg_force::FLabelId;
using morvik::alg_force::FNodeId;
using morvik::alg_force::FParticle;
using morvik::graph::KVector;

struct ForceBuilder {
    FArena arena;
    FGraph graph;

    FNodeId node(double x, double y, double width = 10, double height = 10) {
        const FNodeId n = arena.create_node("");
        arena.node(n).position = {x, y};
        arena.node(n).size = {width, height};
        arena.node(n).id = static_cast<std::int32_t>(graph.nodes.size());
        graph.nodes.push_back(n);
        return n;
    }

    FEdgeId edge(FNodeId source, FNodeId target) {
        const FEdgeId e = arena.create_edge(source, target);
        graph.edges.push_back(e);
        return e;
    }

    FLabelId label(FEdgeId e, double width, double height) {
        const FLabelId l = arena.create_label(e, "");
        arena.label(l).size = {width, height};
        graph.labels.push_back(l);
        return l;
    }

    FBendpointId bendpoint(FEdgeId e) {
        const FBendpointId b = arena.create_bendpoint(e);
        graph.bendpoints.push_back(b);
        return b;
    }

    template <class T>
    void set(const morvik::graph::Property<T>& key, std::type_identity_t<T> value) {
        graph.properties.set(key, std::move(value));
    }
};

}  // namespace force_fixture
