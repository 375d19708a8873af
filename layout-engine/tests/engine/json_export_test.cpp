// Writing the arena graph back as RUV JSON: key orders, generated and de-duplicated identifiers,
// sections form for every edge, option texts, individual spacings and the writer's settings.
#include <gtest/gtest.h>

#include <string>

#include "core/json/json_exporter.hpp"
#include "ruv_fixture.hpp"

namespace {

using ruv_fixture::compact;
using ruv_fixture::layout;

// The options that a fixed layout of the root leaves on it.
constexpr const char* FIXED_ROOT_OPTIONS =
    R"J("layoutOptions":{"org.vedidiz.ruv.algorithm":"fixed",
       "org.vedidiz.ruv.resolvedAlgorithm":"Layout Algorithm: org.vedidiz.ruv.fixed",
       "org.vedidiz.ruv.hierarchyHandling":"SEPARATE_CHILDREN",
       "org.vedidiz.ruv.padding":"[top=15.0,left=15.0,bottom=15.0,right=15.0]",
       "org.vedidiz.ruv.nodeSize.constraints":"[]"})J";

// Elements that were given no position or size are written with explicit zeros under the settings
// that layout() uses.
constexpr const char* ZERO = R"J("x":0.0,"y":0.0,"width":0.0,"height":0.0)J";

// Wraps the children's text in a root laid out by the fixed algorithm. The size of 30 by 30 is the
// padding of 15 on both sides, so it fits only children that lie at (0,0) with size 0. The second
// text goes behind the size, which is where the edges are written.
std::string fixed_root(std::string children, std::string after = "") {
    return R"J({"id":"root","children":[)J" + children + "]," + FIXED_ROOT_OPTIONS +
           R"J(,"x":0.0,"y":0.0,"width":30.0,"height":30.0)J" + after + "}";
}

// The expected text may be indented and broken over lines, because compact() is applied to it
// before the comparison.
struct ExportCase {
    std::string name;
    std::string document;
    std::string expected;
};

class ExportDocuments : public testing::TestWithParam<ExportCase> {};

// The whole text is compared, so the order of the keys is checked along with the values.
TEST_P(ExportDocuments, WriteTheExpectedText) { EXPECT_EQ(layout(GetParam().document), compact(GetParam().expected)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportDocuments,
    testing::Values(
        ExportCase{"bare_root", R"J({"id":"root"})J", R"J({"id":"root","x":0.0,"y":0.0,"width":0.0,"height":0.0})J"},
        ExportCase{"custom_keys_dropped", R"J({"id":"root","custom":{"a":1},"labels":[{"text":"t","id":"","extra":1}]})J",
                   R"J({"id":"root","labels":[{"text":"t","x":0.0,"y":0.0,"width":0.0,"height":0.0}],
                       "x":0.0,"y":0.0,"width":0.0,"height":0.0})J"},
        ExportCase{"duplicate_names",
                   R"J({"id":"root","layoutOptions":{"algorithm":"fixed"},
                       "children":[{"id":"n"},{"id":"n","ports":[{"id":"n"},{"id":"q"},{"id":"q"}]}]})J",
                   fixed_root(std::string(R"J({"id":"n",)J") + ZERO + R"J(},{"id":"n_","ports":[{"id":"n",)J" + ZERO +
                              R"J(},{"id":"q",)J" + ZERO + R"J(},{"id":"q_",)J" + ZERO + "}]," + ZERO + "}")},
        ExportCase{"spacings_and_labels",
                   R"J({"id":"root","layoutOptions":{"algorithm":"fixed"},"children":[
                        {"id":"a","individualSpacings":{"spacing.nodeNode":3}},
                        {"id":"b","individualSpacings":{},"labels":[{"text":"t","id":""},{"text":"u","id":4}],
                         "ports":[{"id":"p","labels":[{"text":"v"}]}]}]})J",
                   fixed_root(std::string(R"J({"id":"a","layoutOptions":{},
                                 "individualSpacings":{"org.vedidiz.ruv.spacing.nodeNode":"3.0"},)J") +
                              ZERO + R"J(},{"id":"b","labels":[{"text":"t",)J" + ZERO + R"J(},{"text":"u","id":"4",)J" + ZERO +
                              R"J(}],"ports":[{"id":"p","labels":[{"text":"v",)J" + ZERO + "}]," + ZERO +
                              R"J(}],"layoutOptions":{},)J" + ZERO + "}")},
        ExportCase{"sections_form",
                   R"J({"id":"root","layoutOptions":{"algorithm":"fixed"},"children":[{"id":"a"},{"id":"b"}],"edges":[
                        {"id":"e","sources":["a"],"targets":["b"],
                         "layoutOptions":{"junctionPoints":"(1,2)","json.edgeCoords":"ROOT","priority":"3"},
                         "sections":[{"id":"s1","startPoint":{"x":1,"y":2},"endPoint":{"x":3,"y":4},"outgoingSections":["s2"]},
                                     {"startPoint":{},"endPoint":{},"id":"s2","incomingSections":["s1"],"incomingShape":"b"}]},
                        {"id":"e","source":"a","target":"b","sourcePoint":{"x":-0.0,"y":1e20}}]})J",
                   fixed_root(std::string(R"J({"id":"a",)J") + ZERO + R"J(},{"id":"b",)J" + ZERO + "}",
                              R"J(,"edges":[{"id":"e","sources":["a"],"targets":["b"],"sections":[
                                 {"id":"s1","startPoint":{"x":1.0,"y":2.0},"endPoint":{"x":3.0,"y":4.0},"outgoingSections":["s2"]},
                                 {"id":"s2","startPoint":{"x":0.0,"y":0.0},"endPoint":{"x":0.0,"y":0.0},"incomingShape":"b",
                                  "incomingSections":["s1"]}],
                               "junctionPoints":[{"x":1.0,"y":2.0}],
                               "layoutOptions":{"org.vedidiz.ruv.junctionPoints":"(1.0,2.0)",
                                 "org.vedidiz.ruv.json.edgeCoords":"ROOT","org.vedidiz.ruv.priority":"3"}},
                              {"id":"e_","sources":["a"],"targets":["b"],"sections":[
                                 {"id":"s0","startPoint":{"x":-0.0,"y":1e+20},"endPoint":{"x":0.0,"y":0.0}}]}])J")},
        ExportCase{"simple_edge_routed",
                   R"J({"id":"root","layoutOptions":{"algorithm":"fixed"},
                       "children":[{"id":"a","width":10,"height":10},{"id":"b","x":50,"width":10,"height":10}],
                       "edges":[{"id":"e1","source":"a","target":"b","layoutOptions":{"bendPoints":"(10,5),(30,5),(50,5)"}}]})J",
                   std::string(R"J({"id":"root","children":[{"id":"a","x":0.0,"y":0.0,"width":10.0,"height":10.0},
                                   {"id":"b","x":50.0,"y":0.0,"width":10.0,"height":10.0}],)J") +
                       FIXED_ROOT_OPTIONS + R"J(,"x":0.0,"y":0.0,"width":90.0,"height":40.0,
                       "edges":[{"id":"e1","sources":["a"],"targets":["b"],"sections":[{"id":"s0",
                         "startPoint":{"x":10.0,"y":5.0},"endPoint":{"x":50.0,"y":5.0},"bendPoints":[{"x":30.0,"y":5.0}]}],
                         "layoutOptions":{"org.vedidiz.ruv.bendPoints":"(10.0,5.0; 30.0,5.0; 50.0,5.0)"}}]})J"},
        // A self loop of the root has no containing node; it is written under the root, after
        // the root's own edges, so that it is not lost.
        ExportCase{"root_self_loop_written_under_the_root",
                   R"J({"id":"root","edges":[{"id":"e","source":"root","target":"root"}]})J",
                   R"J({"id":"root","x":0.0,"y":0.0,"width":0.0,"height":0.0,
                       "edges":[{"id":"e","sources":["root"],"targets":["root"]}]})J"},
        ExportCase{"root_self_loop_after_the_roots_edges",
                   R"J({"id":"root","layoutOptions":{"algorithm":"fixed"},"children":[{"id":"a"}],"edges":[
                         {"id":"loop","sources":["root"],"targets":["root"]},{"id":"e","source":"root","target":"a"}]})J",
                   fixed_root(std::string(R"J({"id":"a",)J") + ZERO + "}",
                              R"J(,"edges":[{"id":"e","sources":["root"],"targets":["a"]},
                                  {"id":"loop","sources":["root"],"targets":["root"]}])J")}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

// The root is written as n0, and the node without an identifier gets the next number, n1. The node
// that really is called n0 comes after them and has to give way as n0_.
TEST(JsonExporter, GeneratedIdentifiersAndSettings) {
    ruv_fixture::RuvBuilder b;
    auto a = b.node("", 0, 5, 10, 0);
    // Clears what the builder may have set, so that the exporter has to generate an identifier.
    b.g.node(a).identifier.reset();
    auto c = b.node("n0", 1, 0, 0, 2);
    auto e = b.edge("", a, c);
    b.g.edge(e).identifier.reset();
    b.section(e, {{0, 0}, {1, 1}, {2, 2}});
    const auto& registry = ruv_fixture::engine().options;
    // With all four settings on, positions, zero sizes and routes are left out: the node at (0,5)
    // with size 10 by 0 keeps just its width, the one with size 0 by 2 just its height, and the
    // edge is written without the section added above.
    morvik::core::json::JsonExporter exporter(registry, {true, true, true, true});
    const std::string text = morvik::json::to_string(exporter.export_graph(b.g));
    EXPECT_EQ(text, compact(R"J({"id":"n0","children":[{"id":"n1","width":10.0},{"id":"n0_","height":2.0}],
                               "edges":[{"id":"e0","sources":["n1"],"targets":["n0_"]}]})J"));
}

}  // namespace

namespace {

// Names are given in document order without looking ahead. The root keeps n and the first child
// n_. The next two, both called n, add underscores until a name is free and get n__ and n___. When
// the last child arrives, its own n__ is taken and so is n___, so it ends as n____.
TEST(JsonExporter, UnderscoresSkipTakenIdentifiers) {
    const std::string out = ruv_fixture::layout(
        R"J({"id":"n","layoutOptions":{"algorithm":"fixed"},"children":[{"id":"n_"},{"id":"n"},{"id":"n"},{"id":"n__"}]})J", morvik::core::Ruv{});
    std::vector<std::string> ids;
    // Collects the identifiers in the order they are written. Reading up to the next quote is
    // enough here because none of these identifiers contains a quote.
    for (std::size_t at = out.find("\"id\":\""); at != std::string::npos; at = out.find("\"id\":\"", at + 1)) {
        // The text searched for is six characters long, so this is the first character of the
        // identifier.
        const std::size_t start = at + 6;
        ids.push_back(out.substr(start, out.find('"', start) - start));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"n", "n_", "n__", "n___", "n____"}));
}

}  // namespace
