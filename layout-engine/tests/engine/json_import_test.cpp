// Reading RUV JSON documents into the arena graph: identifiers, the two edge forms, sections and
// their links, options by suffix, individual spacings, numbers and the fixed messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/data/resolved_algorithm.hpp"
#include "core/json/json_ids.hpp"
#include "core/json/json_importer.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::core::json::JsonImporter;
using morvik::graph::RuvGraph;
using ruv_fixture::engine;
namespace opt = morvik::core::options_gen;
namespace js = morvik::json;

// Parses one text and imports it with the shared option registry. Import errors are returned for
// the caller to check, but the text itself must be valid JSON, since the parsed document is
// dereferenced for the import.
std::expected<RuvGraph, std::string> import(std::string_view text) {
    auto doc = js::parse(text);
    EXPECT_TRUE(doc) << text;
    JsonImporter importer(engine().options);
    return importer.import_graph(*doc);
}

// For documents that have to import: a failure is recorded with the importer's message, and an
// empty graph is handed back in place of the result.
RuvGraph import_ok(std::string_view text) {
    auto g = import(text);
    // The message is asked for only on failure, because error() must not be called on a result
    // that holds a value.
    EXPECT_TRUE(g) << (g ? "" : g.error());
    return g ? std::move(*g) : RuvGraph{};
}

struct ErrorCase {
    std::string document;
    std::string message;
};

class ImportErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ImportErrors, EndTheImportWithTheirMessage) {
    auto g = import(GetParam().document);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.error(), GetParam().message);
}

// Two nodes with one port each, written as a bare member to be put into a larger document. It lets
// a case name a port that exists but belongs to the other node.
constexpr const char* TWO = R"("children":[{"id":"a","ports":[{"id":"pa"}]},{"id":"b","ports":[{"id":"pb"}]}])";

// The two edge forms report differently. With sources and targets an unknown shape is named in the
// message; with source and target there is just a general message, and a port's identifier such as
// p is not accepted as the source. Section references are looked up within their own edge, so e2
// cannot name s1 of e1 although it exists. A bad identifier is quoted in compact form, so the
// space in [1, 2] is gone.
INSTANTIATE_TEST_SUITE_P(
    Messages, ImportErrors,
    testing::Values(
        ErrorCase{R"([1,2])", "graph must be a JSON object"}, ErrorCase{R"("root")", "graph must be a JSON object"},
        ErrorCase{R"({})", "Every element must have an id."},
        ErrorCase{R"({"id":7.5})", "Id must be a string or an integer: '7.5'."},
        ErrorCase{R"({"id":true})", "Id must be a string or an integer: 'true'."},
        ErrorCase{R"({"id":{"a":[1, 2]}})", "Id must be a string or an integer: '{\"a\":[1,2]}'."},
        ErrorCase{R"({"id":"r","ports":[{"x":1}]})", "Every element must have an id."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"},{"id":null}]})", "Id must be a string or an integer: 'null'."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":[],"targets":["a"]}]})",
                  "An edge must have at least one source and one target (edge id: 'e')."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"]}]})",
                  "An edge must have at least one source and one target (edge id: 'e')."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":[true],"targets":["a"]}]})",
                  "edge source id must be string or number"},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":[null]}]})",
                  "edge target id must be string or number"},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":["zz"]}]})",
                  "Referenced shape does not exist: zz"},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":["a"],
                      "sections":[{"id":"s","endPoint":{}}]}]})",
                  "All edge sections need a start point."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":["a"],
                      "sections":[{"id":"s","startPoint":{},"endPoint":[]}]}]})",
                  "All edge sections need an end point."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":["a"],
                      "sections":[{"id":"s","startPoint":{},"endPoint":{},"incomingShape":"q"}]}]})",
                  "Referenced shape does not exist: q"},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","sources":["a"],"targets":["a"],
                      "sections":[{"id":"s","startPoint":{},"endPoint":{},"outgoingSections":[false]}]}]})",
                  "section ref must be string or number"},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[
                      {"id":"e1","sources":["a"],"targets":["a"],"sections":[{"id":"s1","startPoint":{},"endPoint":{}}]},
                      {"id":"e2","sources":["a"],"targets":["a"],
                       "sections":[{"id":"s2","startPoint":{},"endPoint":{},"incomingSections":["s1"]}]}]})",
                  "Referenced edge section does not exist: s1"},
        ErrorCase{R"({"id":"r","children":[{"id":"a","ports":[{"id":"p"}]}],"edges":[{"id":"e","source":"p","target":"a"}]})",
                  "An edge must have a source node."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","target":"a"}]})", "An edge must have a source node."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"id":"e","source":"a","target":"nope"}]})",
                  "An edge must have a target node."},
        ErrorCase{R"({"id":"r",)" + std::string(TWO) + R"(,"edges":[{"id":"e","source":"a","sourcePort":"pb","target":"b"}]})",
                  "The source port of an edge must be a port of the edge's source node."},
        ErrorCase{R"({"id":"r",)" + std::string(TWO) + R"(,"edges":[{"id":"e","source":"a","target":"b","targetPort":"pa"}]})",
                  "The target port of an edge must be a port of the edge's target node."},
        ErrorCase{R"({"id":"r","children":[{"id":"a"}],"edges":[{"source":"a","target":"a"}]})",
                  "Every element must have an id."}));

TEST(ImportIds, NumbersWithoutFractionAreIntegers) {
    // Four spellings of one identifier: a number without a fraction is stored as an integer's
    // text, so 7.0 and 7e0 give the same as the string "7".
    for (const char* id : {"7", "7.0", "7e0", "\"7\""}) {
        RuvGraph g = import_ok(std::string(R"({"id":)") + id + "}");
        EXPECT_EQ(g.node(g.root).identifier, "7") << id;
    }
    // A number in exponent form that is beyond the signed 64-bit range is held at its upper limit,
    // 2^63 - 1.
    RuvGraph big = import_ok(R"({"id":1e300})");
    EXPECT_EQ(big.node(big.root).identifier, "9223372036854775807");
    RuvGraph negative = import_ok(R"({"id":-12})");
    EXPECT_EQ(negative.node(negative.root).identifier, "-12");
}

// An integer identifier keeps its exact digits, also beyond 2^53 where a double would round it,
// so the node is found by its own identifier and written back unchanged.
TEST(ImportIds, IntegersKeepTheirDigits) {
    // The first value is 2^53 + 1, which a double would round to an even neighbour, and the third
    // is 2^64 + 1, which fits no 64-bit integer. As an identifier -0 loses its sign, and 1e17 is
    // written out in full.
    const std::pair<const char*, const char*> cases[] = {
        {"9007199254740993", "9007199254740993"},
        {"-9007199254740993", "-9007199254740993"},
        {"18446744073709551617", "18446744073709551617"},
        {"-0", "0"},
        {"1e17", "100000000000000000"},
    };
    for (const auto& [id, expected] : cases) {
        RuvGraph g = import_ok(std::string(R"({"id":)") + id + "}");
        EXPECT_EQ(g.node(g.root).identifier, expected) << id;
    }
    // The two nodes differ only in the last digit and would share one identifier if read as
    // doubles. One end of the edge is given as a number and the other as a string, and each must
    // find its own node.
    const std::string out = ruv_fixture::layout(R"({"id":"r","layoutOptions":{"algorithm":"fixed"},
        "children":[{"id":9007199254740993},{"id":9007199254740992}],
        "edges":[{"id":"e","sources":[9007199254740993],"targets":["9007199254740992"]}]})");
    EXPECT_NE(out.find(R"("children":[{"id":"9007199254740993",)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"id":"9007199254740992",)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("sources":["9007199254740993"],"targets":["9007199254740992"])"), std::string::npos) << out;
}

// References are not brought to integer form as declared identifiers are: id_string keeps the
// number's own text, so 5.0 stays "5.0". A boolean gives nullopt, which leaves the error to the
// caller.
TEST(ImportIds, ReferencesUseTheNumberText) {
    using morvik::core::json::id_string;
    EXPECT_EQ(id_string(*js::parse("5")), "5");
    EXPECT_EQ(id_string(*js::parse("5.0")), "5.0");
    EXPECT_EQ(id_string(*js::parse("\"x\"")), "x");
    EXPECT_EQ(id_string(*js::parse("true")), std::nullopt);
    // A node declared as 5.0 is "5": found by "5" and 5 but not by 5.0.
    EXPECT_TRUE(import(R"({"id":"r","children":[{"id":5.0}],"edges":[{"id":"e","sources":[5],"targets":["5"]}]})"));
    auto missing = import(R"({"id":"r","children":[{"id":5.0}],"edges":[{"id":"e","sources":[5.0],"targets":["5"]}]})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Referenced shape does not exist: 5.0");
}

// Nodes are created parent first, then its children, then the next sibling, and the indexes 1 and
// 4 used below rely on this. Entries that are no objects, such as 7 and "skip", are passed over
// without an error and leave no gap in the numbering.
TEST(ImportNodes, CreatedInPreOrderWithPortsAndLabels) {
    RuvGraph g = import_ok(R"({"id":"r","children":[
        {"id":"a","x":1,"y":2,"width":3,"height":4,"ports":[{"id":"p","x":5,"width":6,"labels":[{"text":"pl"}]}],
         "labels":[{"text":"al","id":9,"width":"10"},{"text":3},"skip"],
         "children":[{"id":"a1"},{"id":"a2"}]},
        7,
        {"id":"b","x":"1","y":null,"width":true}]})");
    ASSERT_EQ(g.nodes.size(), 5u);
    std::vector<std::string> ids;
    for (const auto& n : g.nodes) ids.push_back(n.identifier.value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"r", "a", "a1", "a2", "b"}));
    const auto& a = g.nodes[1];
    EXPECT_EQ(a.x, 1.0);
    EXPECT_EQ(a.height, 4.0);
    ASSERT_EQ(a.labels.size(), 2u);
    EXPECT_EQ(g.label(a.labels[0]).identifier, "9");
    EXPECT_EQ(g.label(a.labels[0]).width, 0.0);  // a string is no number
    // A number is not accepted as text, but the label is still created, with its text left empty.
    EXPECT_EQ(g.label(a.labels[1]).text, "");
    EXPECT_EQ(g.label(a.labels[1]).identifier, std::nullopt);
    ASSERT_EQ(g.ports.size(), 1u);
    EXPECT_EQ(g.ports[0].x, 5.0);
    EXPECT_EQ(g.ports[0].width, 6.0);
    EXPECT_EQ(g.label(g.ports[0].labels[0]).text, "pl");
    // The string "1" is not converted to a number, so x keeps its 0.
    EXPECT_EQ(g.nodes[4].x, 0.0);
    // The port's label was created before the node's labels.
    EXPECT_EQ(g.ports[0].labels[0], morvik::graph::LabelId{0});
}

// A document with a single edge, and the node that must hold this edge after the import, whichever
// node it was written under.
struct ContainmentCase {
    const char* document;
    const char* container;  // identifier of the containing node
};

class ImportContainment : public testing::TestWithParam<ContainmentCase> {};

TEST_P(ImportContainment, EdgesMoveToTheirBestContainer) {
    RuvGraph g = import_ok(GetParam().document);
    ASSERT_EQ(g.edges.size(), 1u);
    ASSERT_TRUE(g.edges[0].containing_node);
    EXPECT_EQ(g.node(*g.edges[0].containing_node).identifier, GetParam().container);
    // The container's own list must agree with the edge's containing_node and hold the edge once.
    const auto& list = g.node(*g.edges[0].containing_node).contained_edges;
    EXPECT_EQ(list.size(), 1u);
}

// The container is the lowest node that encloses both ends. The edge from a to b written under a
// moves up to the root, and the edge from x to y written under the root moves down into a. Where
// one end encloses the other, as a does x, that end is itself the container.
INSTANTIATE_TEST_SUITE_P(
    Edges, ImportContainment,
    testing::Values(
        ContainmentCase{R"({"id":"root","children":[{"id":"a"},{"id":"b"}],
                            "edges":[{"id":"e","sources":["a"],"targets":["b"]}]})", "root"},
        ContainmentCase{R"({"id":"root","children":[{"id":"a","edges":[{"id":"e","sources":["a"],"targets":["b"]}]},{"id":"b"}]})",
                        "root"},
        ContainmentCase{R"({"id":"root","children":[{"id":"a","children":[{"id":"x"},{"id":"y"}]}],
                            "edges":[{"id":"e","sources":["x"],"targets":["y"]}]})", "a"},
        ContainmentCase{R"({"id":"root","children":[{"id":"a","children":[{"id":"x"}]}],
                            "edges":[{"id":"e","source":"a","target":"x"}]})", "a"}));

// Both ends are the root and no node encloses it, so the edge gets no container. It still exists
// in g.edges, but code that walks the contained_edges lists does not meet it.
TEST(ImportEdges, RootSelfLoopHasNoContainer) {
    RuvGraph g = import_ok(R"({"id":"root","edges":[{"id":"e","source":"root","target":"root"}]})");
    EXPECT_EQ(g.edges[0].containing_node, std::nullopt);
    EXPECT_TRUE(g.node(g.root).contained_edges.empty());
}

// s1 names s2 before s2 has been read, so the links can be resolved only after the sections of the
// edge have been created.
TEST(ImportEdges, SectionsAreLinkedWithinTheirEdge) {
    RuvGraph g = import_ok(R"({"id":"r","children":[{"id":"a","ports":[{"id":"p"}]},{"id":"b"}],"edges":[
        {"id":"e","sources":["p"],"targets":["b"],"sections":[
          {"id":"s1","startPoint":{"x":1,"y":2},"endPoint":{"x":3},"bendPoints":[{"x":5,"y":6},1],
           "outgoingSections":["s2"],"incomingShape":"a","outgoingShape":7},
          {"id":"s2","startPoint":{},"endPoint":{},"incomingSections":["s1"]}]}]})");
    ASSERT_EQ(g.sections.size(), 2u);
    const auto& s1 = g.sections[0];
    EXPECT_EQ(s1.start, (morvik::graph::KVector{1, 2}));
    // The end point gives just x, and the missing y reads as 0. Of the two bend points below, the
    // bare number is dropped.
    EXPECT_EQ(s1.end, (morvik::graph::KVector{3, 0}));
    ASSERT_EQ(s1.bend_points.size(), 1u);
    EXPECT_EQ(s1.outgoing_sections, (std::vector<morvik::graph::SectionId>{morvik::graph::SectionId{1}}));
    EXPECT_EQ(g.sections[1].incoming_sections, (std::vector<morvik::graph::SectionId>{morvik::graph::SectionId{0}}));
    ASSERT_TRUE(s1.incoming_shape);
    EXPECT_TRUE(s1.incoming_shape->is_node());
    EXPECT_FALSE(s1.outgoing_shape);  // a number is no shape reference
    EXPECT_FALSE(g.sections[1].incoming_shape);
    EXPECT_TRUE(g.edges[0].sources[0].is_port());
}

TEST(ImportEdges, OneSectionTakesTheEndsAsShapes) {
    // A single section has to run from source to target, so when it names no shapes it takes the
    // edge's own ends.
    RuvGraph one = import_ok(R"({"id":"r","children":[{"id":"a"},{"id":"b"}],"edges":[
        {"id":"e","sources":["a"],"targets":["b"],"sections":[{"id":"s","startPoint":{},"endPoint":{}}]}]})");
    EXPECT_EQ(one.sections[0].incoming_shape, one.edges[0].sources[0]);
    EXPECT_EQ(one.sections[0].outgoing_shape, one.edges[0].targets[0]);
    // With two sections the edge's ends are not handed out, and shapes that the document does not
    // name stay unset.
    RuvGraph two = import_ok(R"({"id":"r","children":[{"id":"a"},{"id":"b"}],"edges":[
        {"id":"e","sources":["a"],"targets":["b"],"sections":[{"id":"s","startPoint":{},"endPoint":{}},
                                                              {"id":"t","startPoint":{},"endPoint":{}}]}]})");
    EXPECT_FALSE(two.sections[0].incoming_shape);
    EXPECT_FALSE(two.sections[1].outgoing_shape);
}

// A targetPort that does not exist is ignored and the edge ends at the node. This differs from a
// port that exists on another node, which ends the import with an error.
TEST(ImportEdges, SimpleFormWithPortsAndRoute) {
    RuvGraph g = import_ok(R"({"id":"r",)" + std::string(TWO) + R"(,"edges":[
        {"id":"e","source":"a","sourcePort":"pa","target":"b","targetPort":"none","bendPoints":[{"x":4,"y":5}]},
        {"id":"f","source":"a","target":"b","sourcePoint":[1,2]}]})");
    ASSERT_EQ(g.edges.size(), 2u);
    EXPECT_TRUE(g.edges[0].sources[0].is_port());
    EXPECT_TRUE(g.edges[0].targets[0].is_node());
    ASSERT_EQ(g.edges[0].sections.size(), 1u);
    EXPECT_EQ(g.section(g.edges[0].sections[0]).bend_points.size(), 1u);
    // This edge form gives no identifier for its section, so it stays unset until the exporter
    // generates one.
    EXPECT_EQ(g.section(g.edges[0].sections[0]).identifier, std::nullopt);
    ASSERT_EQ(g.edges[1].sections.size(), 1u);  // present keys make a section, whatever their type
    EXPECT_EQ(g.section(g.edges[1].sections[0]).start, (morvik::graph::KVector{0, 0}));
}

// A repeated identifier refers to the node read last. The edge is written inside the first n,
// which is node 1, yet its source is node 3. Edges must therefore be resolved after the nodes have
// been read.
TEST(ImportEdges, DuplicateIdentifiersReachTheLaterNode) {
    RuvGraph g = import_ok(R"({"id":"r","children":[{"id":"n","edges":[{"id":"e","sources":["n"],"targets":["m"]}]},
                                                     {"id":"m"},{"id":"n"}]})");
    ASSERT_EQ(g.nodes.size(), 4u);
    EXPECT_EQ(g.edges[0].sources[0].as_node(), morvik::graph::NodeId{3});
}

// Both spacing.nodeNode and nodeNode reach the same option: the later 20 replaces 25 but keeps the
// place of the first entry. Values that do not fit are dropped without an error, such as the
// lower-case down, 5.0 for priority and null, and so is the unknown key. The bare key direction
// sets nothing either, while ruv.direction in the next test does. The randomSeed is missing
// because layoutOptions is present.
TEST(ImportOptions, KeysBySuffixValuesByText) {
    RuvGraph g = import_ok(R"({"id":"r","layoutOptions":{"algorithm":"layered","spacing.nodeNode":"25",
        "direction":"DOWN","ruv.padding":"[top=1]","org.vedidiz.ruv.edgeRouting":"down","priority":5.0,
        "unknown.key":1,"expandNodes":null,"interactive":true,"nodeNode":20},"properties":{"randomSeed":3}})");
    const auto& props = g.node(g.root).properties;
    std::vector<std::string> keys;
    for (const auto& [id, value] : props.entries()) keys.push_back(id + "=" + value->to_java_string());
    EXPECT_EQ(keys, (std::vector<std::string>{"org.vedidiz.ruv.algorithm=layered", "org.vedidiz.ruv.spacing.nodeNode=20.0",
                                              "org.vedidiz.ruv.padding=[top=1.0,left=0.0,bottom=0.0,right=0.0]",
                                              "org.vedidiz.ruv.interactive=true"}));
}

// The mere presence of layoutOptions hides properties, even when it is a string and brings no
// options itself. In the second document the direction is given as a number, and 4 reads as UP.
TEST(ImportOptions, PropertiesOnlyWithoutLayoutOptions) {
    RuvGraph hidden = import_ok(R"({"id":"r","layoutOptions":"x","properties":{"interactive":true}})");
    EXPECT_TRUE(hidden.node(hidden.root).properties.empty());
    RuvGraph used = import_ok(R"({"id":"r","properties":{"interactive":true,"ruv.direction":4}})");
    EXPECT_EQ(used.node(used.root).properties.get(opt::DIRECTION), opt::Direction::UP);
}

// These spacings are kept in a map of their own under one option. The text given for
// spacing.individual does not get in their way, and the unknown key is dropped, which leaves one
// entry.
TEST(ImportOptions, IndividualSpacingsGoIntoTheirOwnMap) {
    RuvGraph g = import_ok(R"({"id":"r","layoutOptions":{"spacing.individual":"anything"},
                               "individualSpacings":{"spacing.nodeNode":5,"bogus":1}})");
    auto spacings = g.node(g.root).properties.try_get(opt::SPACING_INDIVIDUAL);
    ASSERT_TRUE(spacings);
    EXPECT_EQ(spacings->properties.try_get(opt::SPACING_NODE_NODE), 5.0);
    EXPECT_EQ(spacings->properties.size(), 1u);
    // An empty object still sets the option, with an empty map, which is not the same as leaving
    // the key out.
    RuvGraph empty = import_ok(R"({"id":"r","individualSpacings":{}})");
    EXPECT_TRUE(empty.node(empty.root).properties.try_get(opt::SPACING_INDIVIDUAL));
}

// The key is dropped even though its value names an algorithm, so a document cannot put in a
// resolved algorithm by itself.
TEST(ImportOptions, ResolvedAlgorithmCannotBeSet) {
    RuvGraph g = import_ok(R"({"id":"r","layoutOptions":{"resolvedAlgorithm":"org.vedidiz.ruv.box"}})");
    EXPECT_FALSE(g.node(g.root).properties.has(morvik::core::options::RESOLVED_ALGORITHM));
}

TEST(ImportNumbers, HugeNumbersAreZeroAndTextsIgnored) {
    // 1e400 is too large for a double and reads as 0 with either sign, not as infinity. The width
    // is beyond a signed 64-bit integer but still a valid double, and the string "5" is not
    // converted.
    RuvGraph g = import_ok(R"({"id":"r","x":1e400,"y":-1e400,"width":12345678901234567890,"height":"5"})");
    const auto& root = g.node(g.root);
    EXPECT_EQ(root.x, 0.0);
    EXPECT_EQ(root.y, 0.0);
    EXPECT_EQ(root.width, 12345678901234567890.0);
    EXPECT_EQ(root.height, 0.0);
}

// Numbers keep their own spelling, so 20 and 20.0 stay different texts. A string loses its quotes,
// while arrays and objects come out as compact JSON.
TEST(ImportJsonText, OptionTexts) {
    using morvik::core::json::json_value_to_string;
    EXPECT_EQ(json_value_to_string(*js::parse("null")), "null");
    EXPECT_EQ(json_value_to_string(*js::parse("20")), "20");
    EXPECT_EQ(json_value_to_string(*js::parse("20.0")), "20.0");
    EXPECT_EQ(json_value_to_string(*js::parse("\"a b\"")), "a b");
    EXPECT_EQ(json_value_to_string(*js::parse("[1, {\"x\": false}]")), "[1,{\"x\":false}]");
}

}  // namespace
