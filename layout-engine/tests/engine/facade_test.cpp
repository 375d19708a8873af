// The engine facade: parsing with the "invalid JSON: " prefix, messages passed on unchanged, one
// engine for several documents, the algorithms not built yet.
#include <gtest/gtest.h>

#include <string>

#include "ruv_fixture.hpp"

namespace {

using ruv_fixture::compact;
using ruv_fixture::engine;
using ruv_fixture::layout;

// The name goes into the test name, so it must be unique and hold only letters, digits and
// underscores. The result is either the written graph or "error: " and the message.
struct FacadeCase {
    std::string name;
    std::string document;
    std::string result;
};

class Facade : public testing::TestWithParam<FacadeCase> {};

TEST_P(Facade, LaysOutOrReports) { EXPECT_EQ(layout(GetParam().document), GetParam().result); }

const std::string BARE = R"J({"id":"r","x":0.0,"y":0.0,"width":0.0,"height":0.0})J";

// In second_value the column points at the start of the second value, the 12th character. The 127
// brackets get through the reader and fail only because the graph is no object, while the 128th
// bracket hits the recursion limit at column 128.
INSTANTIATE_TEST_SUITE_P(
    Documents, Facade,
    testing::Values(
        FacadeCase{"white_space_around", " \t\r\n{\"id\":\"r\"}\n  ", BARE},
        FacadeCase{"empty_text", "", "error: invalid JSON: EOF while parsing a value at line 1 column 0"},
        FacadeCase{"second_value", R"J({"id":"r"} {})J", "error: invalid JSON: trailing characters at line 1 column 12"},
        FacadeCase{"trailing_comma", R"J({"id":"r"},)J", "error: invalid JSON: trailing characters at line 1 column 11"},
        FacadeCase{"unclosed", R"J({"id":"r")J", "error: invalid JSON: EOF while parsing an object at line 1 column 9"},
        FacadeCase{"array", "[1]", "error: graph must be a JSON object"},
        FacadeCase{"string", "\"g\"", "error: graph must be a JSON object"},
        FacadeCase{"number", "12", "error: graph must be a JSON object"},
        FacadeCase{"nested_127", std::string(127, '[') + std::string(127, ']'), "error: graph must be a JSON object"},
        FacadeCase{"nested_128", std::string(128, '[') + std::string(128, ']'),
                   "error: invalid JSON: recursion limit exceeded at line 1 column 128"},
        FacadeCase{"default_refuses_model_order_components",
                   R"J({"id":"r","layoutOptions":{"considerModelOrder.components":"MODEL_ORDER"},"children":[{"id":"a"}]})J",
                   "error: TODO: model-order component sorting is not implemented yet"}),
    [](const testing::TestParamInfo<FacadeCase>& info) { return info.param.name; });

TEST(Facade, OneEngineLaysOutSeveralDocuments) {
    const std::string doc = R"J({"id":"r","layoutOptions":{"algorithm":"box"},"children":[{"id":"a","width":30,"height":20}]})J";
    const std::string first = layout(doc);
    // A failed document between two equal ones must leave no trace in the shared engine: the same
    // text comes out again and the registry still holds 240 options.
    EXPECT_EQ(layout("{"), "error: invalid JSON: EOF while parsing an object at line 1 column 1");
    EXPECT_EQ(layout(doc), first);
    EXPECT_EQ(engine().options.size(), 240u);
}

TEST(Facade, DeepHierarchies) {
    // 63 nested children (two JSON levels each) stay below the reader's limit.
    std::string doc;
    // Each wrapper opens an object and an array, so 62 of them make 124 levels and the leaf's
    // object is the 125th, below the 127 that the reader accepts.
    for (int i = 0; i < 62; ++i) doc += R"J({"id":"n)J" + std::to_string(i) + R"J(","layoutOptions":{"algorithm":"box"},"children":[)J";
    doc += R"J({"id":"leaf","width":1,"height":1})J";
    for (int i = 0; i < 62; ++i) doc += "]}";
    // The leaf of size 1 sits in 62 boxes, so the outermost one measures 1 + 62 * 30 = 1861.
    const std::string out = layout(doc);
    ASSERT_EQ(out.substr(0, 10), R"J({"id":"n0")J") << out.substr(0, 200);
    // Every box level adds 30 to the size of the one inside it.
    EXPECT_NE(out.find(R"J("width":1861.0,"height":1861.0})J"), std::string::npos);
}

}  // namespace
