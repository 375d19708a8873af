/*
 * Checks the reading of JSON text from both sides: accepted texts go through parse() and then
 * to_string(), and rejected ones are compared with the exact message, position included. The two
 * large tests loop over tables of cases, so a new case is one more row. The other tests cover the
 * duplicate-key option, very deep nesting and the conversion of numbers. No state is shared
 * between tests.
 */
#include "json/parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/writer.hpp"

namespace morvik::json {
namespace {

struct RoundTripCase {
    // Owned strings, because some rows are built at run time from repeated brackets; a string_view
    // would dangle once the table is initialised.
    std::string input;
    std::string compact;
};

TEST(Parse, ReadsValuesAndWritesThemBackCompact) {
    const RoundTripCase cases[] = {
        {R"({"a":1,"b":[true,false,null],"c":"x"})", R"({"a":1,"b":[true,false,null],"c":"x"})"},
        {" \t\r\n[1, 2.50 ,-0 ,1E400, 0.000e-1] \n", "[1,2.50,-0,1E400,0.000e-1]"},
        {R"("")", R"("")"},
        {R"("\u00e9\ud83d\ude00\n\/\u0000")", "\"\xc3\xa9\xf0\x9f\x98\x80\\n/\\u0000\""},
        {"\"\xe2\x82\xac\xf4\x8f\xbf\xbf\"", "\"\xe2\x82\xac\xf4\x8f\xbf\xbf\""},
        {R"({"a":1,"a":2,"b":3})", R"({"a":2,"b":3})"},
        {R"({"z":{},"y":[],"x":[{}]})", R"({"z":{},"y":[],"x":[{}]})"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {std::string(127, '[') + std::string(127, ']'), std::string(127, '[') + std::string(127, ']')},
    };
    for (const RoundTripCase& c : cases) {
        const Result<Value> value = parse(c.input);
        // Stops the whole test on failure, since dereferencing a result without a value below
        // would be undefined. The error is read only when the assertion fails.
        ASSERT_TRUE(value.has_value()) << c.input << ": " << value.error();
        EXPECT_EQ(to_string(*value), c.compact) << c.input;
    }
}

struct ErrorCase {
    std::string input;
    std::string message;
};

TEST(Parse, RejectsWhatIsNotStrictJsonWithPosition) {
    const ErrorCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {R"({"a":1,})", "trailing comma at line 1 column 8"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
        {R"({"a" 1})", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"[1,2]]", "trailing characters at line 1 column 6"},
        {"{\"a\":1}\n\n  x", "trailing characters at line 3 column 3"},
        {"[\n1,\n]", "trailing comma at line 3 column 1"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"+1", "expected value at line 1 column 1"},
        {".5", "expected value at line 1 column 1"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulL", "expected ident at line 1 column 4"},
        {"nan", "expected ident at line 1 column 2"},
        {"NaN", "expected value at line 1 column 1"},
        {"Infinity", "expected value at line 1 column 1"},
        {"[1] // comment", "trailing characters at line 1 column 5"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {R"("a\x")", "invalid escape at line 1 column 4"},
        {R"("\u12")", "EOF while parsing a string at line 1 column 6"},
        {R"("\u12g4")", "invalid escape at line 1 column 7"},
        {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 7"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xc3\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 3"},
        {std::string(128, '['), "recursion limit exceeded at line 1 column 128"},
    };
    for (const ErrorCase& c : cases) {
        const Result<Value> value = parse(c.input);
        ASSERT_FALSE(value.has_value()) << c.input;
        // The whole message is compared, so a change of wording or of position fails here.
        EXPECT_EQ(value.error(), c.message) << c.input;
    }
}

TEST(Parse, DuplicateKeysCanBeRefused) {
    ParseOptions options;
    options.duplicate_keys = DuplicateKeys::REJECT;
    const Result<Value> value = parse(R"({"a":1,"a":2})", options);
    ASSERT_FALSE(value.has_value());
    // Column 10 is the closing quotation mark of the second key, the first point at which the
    // repeated name is known.
    EXPECT_EQ(value.error(), "duplicate key `a` at line 1 column 10");
    // Keys are compared within one object only; an inner object may use the name of an outer key.
    EXPECT_TRUE(parse(R"({"a":{"a":1}})", options).has_value());
}

TEST(Parse, DeepNestingFailsWithoutExhaustingTheStack) {
    // The message below equals the one for exactly 128 brackets: reading ends as the 128th opens,
    // however many follow.
    const std::string deep(1'000'000, '[');
    const Result<Value> value = parse(deep);
    ASSERT_FALSE(value.has_value());
    EXPECT_EQ(value.error(), "recursion limit exceeded at line 1 column 128");
}

TEST(Parse, NumbersKeepTheirTextAndGiveDoubles) {
    const Result<Value> value = parse("[1e400, 0.1, -12]");
    ASSERT_TRUE(value.has_value());
    const Array& array = *value->as_array();
    EXPECT_EQ(array[0].as_number()->text(), "1e400");
    // A number too large for a double is still accepted. Its text stays exact and only the
    // conversion gives infinity.
    EXPECT_TRUE(std::isinf(array[0].as_number()->to_double()));
    // Exact comparison is intended: the conversion must round to the same double as the literal.
    EXPECT_EQ(array[1].as_number()->to_double(), 0.1);
    EXPECT_EQ(array[2].as_number()->to_int64(), -12);
}

}  // namespace
}  // namespace morvik::json
