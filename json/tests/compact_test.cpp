/*
 * Checks the compact document reader against parse(), used as the reference for accepted texts,
 * output and error messages. Further tests pin down what comparing outputs cannot show: which
 * texts point into the input, how repeated keys are resolved, and where the depth limit falls.
 */
#include "json/compact.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.hpp"

namespace morvik::json {
namespace {

// Every input reads as parse() reads it: the same compact text, or the same message.
TEST(CompactDocument, ReadsExactlyWhatParseReads) {
    const std::vector<std::string> inputs = {
        R"({"a":1,"b":[true,false,null],"c":"x"})",
        " \t\r\n[1, 2.50 ,-0 ,1E400, 0.000e-1] \n",
        R"("")",
        R"("\u00e9\ud83d\ude00\n\/\u0000")",
        "\"\xe2\x82\xac\xf4\x8f\xbf\xbf\"",
        R"({"a":1,"a":2,"b":3})",
        R"({"k\u0061":1,"ka":2,"b":{"x":[],"x":{"y":1,"y":[2]}}})",
        R"({"z":{},"y":[],"x":[{}]})",
        "123456789012345678901234567890",
        "18446744073709551616",
        std::string(127, '[') + std::string(127, ']'),
        std::string(128, '['),
        "",
        "{",
        "[1,]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{1:2}",
        "[1] x",
        "01",
        "1e+x",
        "nulL",
        "\"abc",
        R"("a\x")",
        R"("\ud800")",
        "\"\x01\"",
        "\"\xff\"",
        "{\"a\xff\":1}",
        R"(["a\"b", "\\", "tab\there"])",
    };
    for (const std::string& input : inputs) {
        const Result<Value> expected = parse(input);
        const Result<CompactDocument> document = CompactDocument::parse(input);
        // Stops the test on a mismatch, because the branches below read the value or error that
        // both results must then hold.
        ASSERT_EQ(document.has_value(), expected.has_value()) << input;
        if (expected) {
            EXPECT_EQ(to_string(document->root()), to_string(*expected)) << input;
        } else {
            EXPECT_EQ(document.error(), expected.error()) << input;
        }
    }
}

TEST(CompactDocument, RepeatedKeysKeepTheFirstPlaceWithTheLastValue) {
    // Many members: the repeats are found through the index instead of pairwise.
    std::string text = "{";
    std::string expected = "{";
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // Multiples of 3 are expected with their later value but in their first place: k3 gives
        // 103, k4 stays 4.
        expected += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 3 == 0 ? 100 + i : i) + ",";
    }
    // Appends 14 repeats, k0 to k39 in steps of 3, behind the 40 first members.
    for (int i = 0; i < 40; i += 3) text += "\"k" + std::to_string(i) + "\":" + std::to_string(100 + i) + ",";
    // Overwrites the trailing comma, which would make the text invalid.
    text.back() = '}';
    expected.back() = '}';
    const Result<CompactDocument> document = CompactDocument::parse(text);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(to_string(document->root()), expected);
    EXPECT_EQ(to_string(*parse(text)), expected);
    const CompactValue* k3 = document->root().as_object()->find("k3");
    ASSERT_NE(k3, nullptr);
    EXPECT_EQ(k3->number_text(), "103");
}

TEST(CompactDocument, PlainTextsAreViewsIntoTheInputEscapedOnesAreCopies) {
    const std::string text = R"(["plain", "esc\naped", "caf\u00e9", 12.50])";
    const Result<CompactDocument> document = CompactDocument::parse(text);
    ASSERT_TRUE(document.has_value());
    const CompactArray array = *document->root().as_array();
    ASSERT_EQ(array.size(), 4u);
    // Both ends are checked, so a view that starts in the input but runs past it fails too.
    const auto inside = [&text](std::string_view view) {
        return view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size();
    };
    EXPECT_TRUE(inside(*array[0].as_string()));
    EXPECT_EQ(*array[1].as_string(), "esc\naped");
    EXPECT_FALSE(inside(*array[1].as_string()));
    EXPECT_EQ(*array[2].as_string(), "caf\xc3\xa9");
    // The number keeps its spelling, trailing zero included, instead of being reformatted through
    // a double.
    EXPECT_EQ(*array[3].number_text(), "12.50");
    EXPECT_TRUE(inside(*array[3].number_text()));
    // Asking for the wrong kind gives an empty result, not a conversion.
    EXPECT_FALSE(array[3].as_string().has_value());
    EXPECT_FALSE(array[0].as_object().has_value());
}

TEST(CompactDocument, DepthLimitAsParseAndUnlimitedOnRequest) {
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const Result<CompactDocument> limited = CompactDocument::parse(deep);
    ASSERT_FALSE(limited.has_value());
    // The 128th opening bracket is the one refused, so 127 nested arrays are still accepted.
    EXPECT_EQ(limited.error(), "recursion limit exceeded at line 1 column 128");
    const Result<CompactDocument> unlimited = CompactDocument::parse(deep, {.max_depth = 1 << 30});
    ASSERT_TRUE(unlimited.has_value());
    EXPECT_EQ(to_string(unlimited->root()), deep);
}

}  // namespace
}  // namespace morvik::json
