// Shared fixtures of the layout-engine tests: a builder of arena graphs (nodes with geometry,
// ports, labels, edges, sections and options) and helpers that run whole RUV JSON documents
// through the engine and give back the compact output text or the error message.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/options_gen/core_options.hpp"
#include "core/ruv.hpp"
#include "create_ruv.hpp"
#include "graph/ruv_graph.hpp"
#include "json/number_text.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"

namespace ruv_fixture {

namespace opt = morvik::core::options_gen;
using morvik::graph::EdgeId;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::LabelId;
using morvik::graph::LabelParent;
using morvik::graph::NodeId;
using morvik::graph::PortId;
using morvik::graph::RuvGraph;
using morvik::graph::SectionId;
using morvik::graph::ShapeId;
using morvik::graph::Spacing;

// Builds arena graphs by hand. Nodes go under the root unless a parent is given; edges get their
// containing node as the JSON import would give it.
struct RuvBuilder {
    RuvGraph g;

    NodeId root() const { return g.root; }

    NodeId node(std::string id, double x, double y, double width, double height,
                std::optional<NodeId> parent = std::nullopt) {
        NodeId n = g.create_node(parent.value_or(g.root));
        auto& r = g.node(n);
        r.identifier = std::move(id);
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return n;
    }

    PortId port(NodeId n, std::string id, double x, double y, double width, double height) {
        PortId p = g.create_port(n);
        auto& r = g.port(p);
        r.identifier = std::move(id);
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return p;
    }

    LabelId label(LabelParent parent, std::string text, double x, double y, double width, double height) {
        LabelId l = g.create_label(text, parent);
        auto& r = g.label(l);
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return l;
    }

    EdgeId edge(std::string id, ShapeId source, ShapeId target) {
        EdgeId e = g.create_edge(g.root);
        g.edge(e).identifier = std::move(id);
        g.add_edge_source(e, source);
        g.add_edge_target(e, target);
        g.update_containment(e);
        return e;
    }
    EdgeId edge(std::string id, NodeId source, NodeId target) {
        return edge(std::move(id), ShapeId::node(source), ShapeId::node(target));
    }

    // A section through the given points (at least two: start, bend points, end).
    SectionId section(EdgeId e, std::initializer_list<KVector> points) {
        SectionId s = g.create_section(e);
        auto& r = g.section(s);
        auto it = points.begin();
        r.start = *it;
        for (++it; it + 1 < points.end(); ++it) r.bend_points.push_back(*it);
        r.end = *(points.end() - 1);
        return s;
    }

    template <class T>
    void set(NodeId n, const morvik::graph::Property<T>& key, std::type_identity_t<T> value) {
        g.node(n).properties.set(key, std::move(value));
    }
};

// Two edges that leave one port together and part at a bend: node a (0, 0, 10 x 10) with port p
// at (10, 5), nodes c at (100, 0) and d at (100, 100); e1 runs p -> c through (50, 5), e2 runs
// p -> d through (50, 5) and (50, 105).
struct PartingEdges {
    NodeId a, c, d;
    PortId p;
    EdgeId e1, e2;
};

inline PartingEdges parting_edges(RuvBuilder& b) {
    PartingEdges r;
    r.a = b.node("a", 0, 0, 10, 10);
    r.p = b.port(r.a, "p", 10, 5, 0, 0);
    r.c = b.node("c", 100, 0, 10, 10);
    r.d = b.node("d", 100, 100, 10, 10);
    r.e1 = b.edge("e1", ShapeId::port(r.p), ShapeId::node(r.c));
    b.section(r.e1, {{10, 5}, {50, 5}, {100, 5}});
    r.e2 = b.edge("e2", ShapeId::port(r.p), ShapeId::node(r.d));
    b.section(r.e2, {{10, 5}, {50, 5}, {50, 105}, {100, 105}});
    return r;
}

// The engine with every family registered, made once per test binary (it is read-only).
inline const morvik::core::Ruv& engine() {
    static const morvik::core::Ruv ruv = morvik::create_ruv();
    return ruv;
}

// Lays out the document and gives the compact output text, or "error: " and the message.
inline std::string layout(std::string_view document, const morvik::core::Ruv& ruv = engine()) {
    auto result = ruv.layout_json(document);
    if (!result) return "error: " + result.error();
    return morvik::json::to_string(*result);
}

// The document text made compact (so expectations can be written with spaces and line breaks).
inline std::string compact(std::string_view document) {
    auto value = morvik::json::parse(document);
    return value ? morvik::json::to_string(*value) : "not JSON: " + value.error();
}

// "id x y width height; " of every child of a laid-out document in children order, then
// "node width height" of the document's node; a text that is no JSON comes back unchanged.
inline std::string placement(const std::string& out) {
    namespace js = morvik::json;
    auto doc = js::parse(out);
    if (!doc) return out;
    auto num = [](const js::Value& o, const char* key) { return js::double_text(o.find(key)->as_number()->to_double()); };
    std::string text;
    if (const js::Value* children = doc->find("children")) {
        for (const js::Value& c : *children->as_array()) {
            text += *c.find("id")->as_string() + " " + num(c, "x") + " " + num(c, "y") + " " + num(c, "width") + " " +
                    num(c, "height") + "; ";
        }
    }
    return text + "node " + num(*doc, "width") + " " + num(*doc, "height");
}

}  // namespace ruv_fixture
