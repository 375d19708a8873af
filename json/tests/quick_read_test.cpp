// Whole documents are read quickly and handed to the checking reader when the quick reading gives
// up; both must read every text alike: the same values, or the same message at the same place.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/compact.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"

namespace morvik::json {
namespace {

// The document as the checking reader alone reads it.
Result<Value> checked(std::string_view text, const ParseOptions& options = {}) {
    Reader reader(text, options.max_depth);
    Result<Value> value = read_value(reader, options);
    if (!value) return value;
    if (Result<void> r = reader.finish(); !r) return std::unexpected(r.error());
    return value;
}

void expect_same_reading(const std::string& text, const ParseOptions& options = {}) {
    const Result<Value> expected = checked(text, options);
    const Result<Value> value = parse(text, options);
    ASSERT_EQ(value.has_value(), expected.has_value()) << text;
    if (expected) {
        EXPECT_EQ(*value, *expected) << text;
        EXPECT_EQ(to_string(*value), to_string(*expected)) << text;
    } else {
        EXPECT_EQ(value.error(), expected.error()) << text;
    }
    if (options.duplicate_keys == DuplicateKeys::REJECT) return;
    // The compact document replaces repeated keys as parse() does by default.
    const Result<CompactDocument> document = CompactDocument::parse(text, options);
    ASSERT_EQ(document.has_value(), expected.has_value()) << text;
    if (expected) {
        EXPECT_EQ(to_string(document->root()), to_string(*expected)) << text;
    } else {
        EXPECT_EQ(document.error(), expected.error()) << text;
    }
}

// Documents that touch every branch of the quick reading.
const std::vector<std::string>& seeds() {
    static const std::vector<std::string> texts = {
        R"({"id": "root", "x": 1.5, "y": -0, "n": [1, 2e10, -3.25E-3, 0.5], "t": true, "f": false, "z": null})",
        R"([{"a":{},"b":[]},{"a":[{}],"b":[[]]}, "", "x"])",
        R"({"text": "a \"quoted\" \\ \/ \b\f\n\r\t \u00e9 \ud83d\ude00 end"})",
        "{\"caf\xc3\xa9\": \"\xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\", \"k\": \"plain text long enough to span blocks\"}",
        R"({"a":1,"b":2,"a":3,"c":{"c":1,"c":[2]},"b":4})",
        " \t\r\n[ 1 , { \"k\" : [ ] } , \"v\" ] \n",
        "\"sixteen bytes..\"",
        "\"fifteen bytes.\"",
        "\"a string of exactly thirty-two.\"",
        "0",
        "-12345678901234567890123",
        "[123456789012345678901234567890, 18446744073709551616, -9223372036854775809, 1e400, 1e-400]",
    };
    return texts;
}

TEST(QuickRead, ReadsAsTheCheckingReaderOnSeedsAndEveryEditOfThem) {
    // Bytes that start, end or break tokens of every kind.
    const std::string_view replacements("\"\\{}[],: 0-e.+aEnt\x01\x1f\x7f\x80\xbf\xc3\xe0\xed\xf4\xff");
    for (const std::string& seed : seeds()) {
        expect_same_reading(seed);
        for (std::size_t i = 0; i <= seed.size(); ++i) {
            expect_same_reading(seed.substr(0, i));
            if (i == seed.size()) break;
            std::string without = seed;
            without.erase(i, 1);
            expect_same_reading(without);
            for (const char c : replacements) {
                std::string edited = seed;
                edited[i] = c;
                expect_same_reading(edited);
                std::string inserted = seed;
                inserted.insert(i, 1, c);
                expect_same_reading(inserted);
            }
        }
    }
}

TEST(QuickRead, NestingUpToTheLimitAndBeyond) {
    for (const int depth : {1, 126, 127, 128, 129}) {
        for (const std::string_view open : {"[", "{\"k\":"}) {
            std::string text;
            for (int d = 0; d < depth; ++d) text += open;
            text += "1";
            for (int d = 0; d < depth; ++d) text += open == "[" ? "]" : "}";
            expect_same_reading(text);
            expect_same_reading(text, {.max_depth = 1 << 30});
            expect_same_reading(text, {.max_depth = 3});
        }
    }
}

TEST(QuickRead, RepeatedKeysReplacedOrRefusedAtTheSecondKey) {
    const ParseOptions reject{.duplicate_keys = DuplicateKeys::REJECT};
    for (const std::string text : {R"({"a":1,"b":{"a":2,"b":3},"a":4})", R"({"a":{"a":{"a":1}}})",
                                   R"([{"x":1},{"x":2,"y":3,"x":4}])", R"({"k\u0061":1,"ka":2})"}) {
        expect_same_reading(text);
        expect_same_reading(text, reject);
    }
    const Result<Value> refused = parse(R"({"a":1,"b":{"a":2,"b":3},"a":4})", reject);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "duplicate key `a` at line 1 column 28");
    // Long objects, with and without a repeat near the end, read as the checking reader reads them.
    for (const std::size_t n : {15, 16, 17, 40}) {
        std::string text = "{";
        for (std::size_t i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        expect_same_reading(text + "\"z\":0}", reject);
        expect_same_reading(text + "\"k3\":0}", reject);
        expect_same_reading(text + "\"k3\":0}");
    }
}

TEST(QuickRead, PlainStringsOfEveryLengthAroundTheBlockSize) {
    for (std::size_t n = 0; n < 40; ++n) {
        for (const std::string_view tail : {"", "\\n", "\xc3\xa9", "\x01", "\xc3"}) {
            std::string text = "[\"" + std::string(n, 'a') + std::string(tail) + "\"]";
            expect_same_reading(text);
            text.pop_back();  // the closing bracket missing
            expect_same_reading(text);
            text.pop_back();  // and the closing quotation mark
            expect_same_reading(text);
        }
    }
}

}  // namespace
}  // namespace morvik::json
