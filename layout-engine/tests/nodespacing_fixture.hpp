// A small builder of arena graphs for the node-spacing tests: nodes under the root, ports with
// sides, labels with sizes, and an adapter over the root's children.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "abort_text.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

// Readable failure output for the geometry values (found by argument-dependent lookup).
namespace morvik::graph {
// Must stay in the namespace of the printed type, or the lookup from inside the test library would
// not find it. Being inline lets several test sources include this header.
inline void PrintTo(const morvik::graph::KVector& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const morvik::graph::RuvRectangle& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const morvik::graph::Spacing& s, std::ostream* os) {
    *os << "[top " << s.top << ", bottom " << s.bottom << ", left " << s.left << ", right " << s.right << "]";
}

}  // namespace morvik::graph

namespace nodespacing_test {

namespace opt = morvik::core::options_gen;
using morvik::core::adapters::RuvGraphAdapter;
using morvik::graph::EdgeId;
using morvik::graph::KVector;
using morvik::graph::LabelId;
using morvik::graph::LabelParent;
using morvik::graph::NodeId;
using morvik::graph::PortId;
using morvik::graph::RuvGraph;
using morvik::graph::RuvRectangle;
using morvik::graph::ShapeId;
using morvik::graph::Spacing;
using opt::PortSide;

// Owns the graph and hands out ids, which the caller passes back to attach further elements or to
// read results. Build the graph first, run the code under test on g or on the adapter, then query
// positions and sizes.
struct ArenaBuilder {
    RuvGraph g;

    // Without a parent the node becomes a child of the root, which is the level the adapter is
    // opened on. Its position is not set here.
    NodeId node(double width, double height, std::optional<NodeId> parent = std::nullopt) {
        NodeId n = g.create_node(parent.value_or(g.root));
        g.node(n).width = width;
        g.node(n).height = height;
        return n;
    }

    PortId port(NodeId n, PortSide side, double x = 0.0, double y = 0.0, double width = 10.0, double height = 10.0) {
        PortId p = g.create_port(n);
        auto& r = g.port(p);
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        // An undefined side leaves the property unset rather than storing UNDEFINED, so a test can
        // cover a port that carries no side entry.
        if (side != PortSide::UNDEFINED) r.properties.set(opt::PORT_SIDE, side);
        return p;
    }

    LabelId node_label(NodeId n, double width, double height, double x = 0.0, double y = 0.0) {
        return sized(g.create_label("n", LabelParent::node(n)), width, height, x, y);
    }

    LabelId port_label(PortId p, double width, double height, double x = 0.0, double y = 0.0) {
        return sized(g.create_label("p", LabelParent::port(p)), width, height, x, y);
    }

    // Takes no position, and the label starts at the origin.
    LabelId edge_label(EdgeId e, double width, double height) {
        return sized(g.create_label("e", LabelParent::edge(e)), width, height, 0.0, 0.0);
    }

    // The edge is contained in the root wherever its endpoints lie. It has to be created before
    // the source and target can be attached by its id.
    EdgeId edge(ShapeId source, ShapeId target) {
        EdgeId e = g.create_edge(g.root);
        g.add_edge_source(e, source);
        g.add_edge_target(e, target);
        return e;
    }

    RuvGraphAdapter adapter() { return RuvGraphAdapter(g, g.root); }

    // These getters copy the current values out of the graph, so a call made after a layout step
    // sees what that step wrote.
    KVector port_position(PortId p) { return {g.port(p).x, g.port(p).y}; }
    KVector label_position(LabelId l) { return {g.label(l).x, g.label(l).y}; }
    KVector node_size(NodeId n) { return {g.node(n).width, g.node(n).height}; }

private:
    // Returns the id it was given, so that creating and sizing a label is one expression. The size
    // comes before the position in the parameters.
    LabelId sized(LabelId l, double width, double height, double x, double y) {
        auto& r = g.label(l);
        r.width = width;
        r.height = height;
        r.x = x;
        r.y = y;
        return l;
    }
};

}  // namespace nodespacing_test
