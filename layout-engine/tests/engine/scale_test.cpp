// Large inputs through the engine: a hierarchy 10,000 levels deep (built directly, since JSON
// nesting stops at 128 levels) and 100,000 edges with repeated identifiers. Both must go through
// import, layout and export without deep recursion and without work quadratic in their size.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/engine/recursive_graph_layout_engine.hpp"
#include "core/json/json_exporter.hpp"
#include "core/json/json_importer.hpp"
#include "ruv_fixture.hpp"

namespace {

namespace js = morvik::json;
namespace opt = morvik::core::options_gen;
using morvik::graph::LabelParent;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;
using ruv_fixture::RuvBuilder;

constexpr int DEPTH = 10000;

// The root and DEPTH nodes below it, each the only child of the one before; every node has a
// label, a port and an edge to its child, and every node with a child names the algorithm.
RuvGraph chain(const std::string& algorithm) {
    RuvBuilder b;
    NodeId parent = b.root();
    b.g.node(parent).identifier = "root";
    for (int i = 0; i < DEPTH; ++i) {
        b.set(parent, opt::ALGORITHM, algorithm);
        const NodeId n = b.node("n" + std::to_string(i), 0, 0, 10, 10, parent);
        b.label(LabelParent::node(n), "l", 0, 0, 1, 1);
        b.port(n, "p" + std::to_string(i), 0, 0, 0, 0);
        b.edge("e" + std::to_string(i), parent, n);
        parent = n;
    }
    return std::move(b.g);
}

class DeepChain : public testing::TestWithParam<const char*> {};

// Each level adds the padding of 15 on both sides around its only child.
TEST_P(DeepChain, LaysOutAndExportsEveryLevel) {
    RuvGraph g = chain(GetParam());
    const morvik::core::RecursiveGraphLayoutEngine engine(ruv_fixture::engine().algorithms);
    ASSERT_TRUE(engine.layout(g));
    EXPECT_EQ(g.node(g.root).width, 10.0 + 30.0 * DEPTH);
    EXPECT_EQ(g.node(morvik::graph::from_index<NodeId>(DEPTH / 2)).height, 10.0 + 30.0 * (DEPTH - DEPTH / 2));

    morvik::core::json::JsonExporter exporter(ruv_fixture::engine().options);
    js::Value out = exporter.export_graph(g);
    const std::string text = js::to_string(out);
    EXPECT_TRUE(text.starts_with(R"({"id":"root","children":[{"id":"n0",)")) << text.substr(0, 100);
    EXPECT_NE(text.find(R"("edges":[{"id":"e9999","sources":["n9998"],"targets":["n9999"])"), std::string::npos);

    // The exported value read back: the importer follows the same 10,000 levels.
    morvik::core::json::JsonImporter importer(ruv_fixture::engine().options);
    auto again = importer.import_graph(out);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->nodes.size(), static_cast<std::size_t>(DEPTH + 1));
    EXPECT_EQ(again->edges.size(), static_cast<std::size_t>(DEPTH));
    EXPECT_EQ(again->node(again->root).width, 10.0 + 30.0 * DEPTH);
    EXPECT_EQ(again->edge(morvik::graph::from_index<morvik::graph::EdgeId>(DEPTH - 1)).containing_node,
              morvik::graph::from_index<NodeId>(DEPTH - 1));
}

INSTANTIATE_TEST_SUITE_P(Algorithms, DeepChain, testing::Values("fixed", "box"));

// 100,000 edges declared in the root: every other one belongs to a child and moves there, the
// rest stay; edge identifiers repeat, so the export appends underscores.
TEST(ManyEdges, MoveAndKeepTheirOrder) {
    constexpr int EDGES = 100000;
    std::string doc = R"({"id":"r","layoutOptions":{"algorithm":"fixed"},"children":[
        {"id":"a","layoutOptions":{"algorithm":"fixed"},"children":[{"id":"a1"},{"id":"a2"}]},{"id":"b"}],"edges":[)";
    for (int i = 0; i < EDGES; ++i) {
        if (i > 0) doc += ',';
        const std::string id = "e" + std::to_string(i % 10000);
        doc += i % 2 == 0 ? R"({"id":")" + id + R"(","sources":["a1"],"targets":["a2"]})"
                          : R"({"id":")" + id + R"(","source":"a","target":"b"})";
    }
    doc += "]}";
    auto value = ruv_fixture::engine().layout_json(doc);
    ASSERT_TRUE(value) << value.error();
    const js::Array& root_edges = *value->find("edges")->as_array();
    const js::Value& a = (*value->find("children")->as_array())[0];
    const js::Array& a_edges = *a.find("edges")->as_array();
    ASSERT_EQ(root_edges.size(), static_cast<std::size_t>(EDGES / 2));
    ASSERT_EQ(a_edges.size(), static_cast<std::size_t>(EDGES / 2));
    // In a: e0, e2, ..., e9998, e0_, ...; in the root the odd ones; each repeat with one more underscore.
    EXPECT_EQ(*a_edges[0].find("id")->as_string(), "e0");
    EXPECT_EQ(*a_edges[5000].find("id")->as_string(), "e0_");
    EXPECT_EQ(*a_edges[EDGES / 2 - 1].find("id")->as_string(), "e9998" + std::string(EDGES / 10000 - 1, '_'));
    EXPECT_EQ(*root_edges[0].find("id")->as_string(), "e1");
    EXPECT_EQ(*root_edges[EDGES / 2 - 1].find("id")->as_string(), "e9999" + std::string(EDGES / 10000 - 1, '_'));
    EXPECT_EQ(*root_edges[7].find("sources")->as_array(), js::Array{js::Value("a")});
}

}  // namespace
