// Value types: text forms, equality and the three parsers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/options_gen/core_enums.hpp"
#include "core/util/java_text.hpp"
#include "graph/enum_set.hpp"
#include "graph/individual_spacings.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"
#include "graph/spacing.hpp"

namespace {

using namespace morvik::graph;
using morvik::core::options_gen::ContentAlignment;
using morvik::core::options_gen::Direction;
using morvik::core::options_gen::PortSide;
using morvik::core::util::double_text;
using morvik::core::util::int_text;
using morvik::core::util::parse_float;

constexpr double INF = std::numeric_limits<double>::infinity();
// NaN compares unequal to itself, so an expected NaN has to be recognised with std::isnan and
// can't be matched with EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The ".0" is dropped for whole numbers from 1e7 on: 9999999.0 keeps it, 1e7 prints as "10000000".
// 1e21 is written out in full without an exponent, 12345678.5 keeps its fraction, and negative
// zero keeps its sign. Java's own Double.toString would give "1.0E7" and "Infinity" here.
TEST(ValueText, Doubles) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "1.0"},          {5.0, "5.0"},       {-3.0, "-3.0"},
        {-0.0, "-0.0"},        {0.0, "0.0"},       {9999999.0, "9999999.0"},
        {1e7, "10000000"},     {0.5, "0.5"},       {0.1, "0.1"},
        {0.001, "0.001"},      {1e-4, "0.0001"},   {1e21, "1000000000000000000000"},
        {1.0 / 3.0, "0.3333333333333333"},         {20.0, "20.0"},
        {-2.5, "-2.5"},        {12345678.5, "12345678.5"},
        {NaN, "NaN"},          {INF, "inf"},       {-INF, "-inf"},
    };
    for (auto [x, text] : cases) EXPECT_EQ(double_text(x), text);
}

TEST(ValueText, Integers) {
    EXPECT_EQ(int_text(-7), "-7");
    EXPECT_EQ(int_text(0), "0");
    // The magnitude 2147483648 doesn't fit into 32 signed bits, so a conversion that negates the
    // int first would overflow on this input.
    EXPECT_EQ(int_text(INT32_MIN), "-2147483648");
    // The explicit int32 matters because make_value stores the type it is given: -7 prints without
    // a fraction, whereas the double 20.0 below prints as "20.0".
    EXPECT_EQ(make_value(std::int32_t{-7})->to_java_string(), "-7");
    EXPECT_EQ(make_value(std::vector<std::int32_t>{1, 2, 3})->to_java_string(), "[1, 2, 3]");
    EXPECT_EQ(make_value(std::vector<std::int32_t>{})->to_java_string(), "[]");
    EXPECT_EQ(make_value(true)->to_java_string(), "true");
    EXPECT_EQ(make_value(std::string("a b"))->to_java_string(), "a b");
    EXPECT_EQ(make_value(20.0)->to_java_string(), "20.0");
}

TEST(ValueText, Geometry) {
    EXPECT_EQ(java_text(KVector{0.5, -2.0}), "(0.5,-2.0)");
    EXPECT_EQ(java_text(KVector{1.0, 2.5}), "(1.0,2.5)");
    EXPECT_EQ(java_text(KVectorChain{{{3, 4}}}), "(3.0,4.0)");
    // Coordinates are joined by a comma without a blank and points by a semicolon with one, all
    // inside a single pair of parentheses. An empty chain still prints the pair.
    EXPECT_EQ(java_text(KVectorChain{{{0, 0}, {10, 5.5}}}), "(0.0,0.0; 10.0,5.5)");
    EXPECT_EQ(java_text(KVectorChain{}), "()");
    EXPECT_EQ(java_text(Spacing::uniform(12.0)), "[top=12.0,left=12.0,bottom=12.0,right=12.0]");
    // The initialiser lists top, bottom, left, right, but the text goes top, left, bottom, right.
    // The unequal values 12 and 10 would reveal a mix-up of the two orders.
    EXPECT_EQ(java_text(Spacing{12.0, 12.0, 10.0, 10.0}), "[top=12.0,left=10.0,bottom=12.0,right=10.0]");
    EXPECT_EQ(debug_text(RuvRectangle{1, 2, 3, 4}), "RuvRectangle { x: 1.0, y: 2.0, width: 3.0, height: 4.0 }");
}

TEST(ValueText, EnumSetsAndOverrides) {
    // Inserted as SOUTH, NORTH but printed and iterated as NORTH, SOUTH: the order comes from the
    // set, not from the order of insertion.
    EnumSet<PortSide> sides{PortSide::SOUTH, PortSide::NORTH};
    EXPECT_EQ(java_text(sides), "[NORTH, SOUTH]");
    EXPECT_EQ(java_text(EnumSet<PortSide>::none()), "[]");
    std::vector<PortSide> members(sides.begin(), sides.end());
    EXPECT_EQ(members, (std::vector<PortSide>{PortSide::NORTH, PortSide::SOUTH}));

    IndividualSpacings s;
    EXPECT_EQ(make_value(s)->to_java_string(), "IndividualSpacings()");
    // Overrides print in the order they were set, as id=value, and the nested spacing uses its own
    // Java text form.
    s.properties.set_by_id("org.vedidiz.ruv.spacing.nodeNode", make_value(5.0));
    s.properties.set_by_id("org.vedidiz.ruv.padding", make_value(Spacing::uniform(1.0)));
    EXPECT_EQ(make_value(s)->to_java_string(),
              "IndividualSpacings(org.vedidiz.ruv.spacing.nodeNode=5.0, "
              "org.vedidiz.ruv.padding=[top=1.0,left=1.0,bottom=1.0,right=1.0])");
    auto copy = make_value(s)->clone_box();
    EXPECT_TRUE(copy->eq_value(*make_value(s)));
}

TEST(ValueEquality, ExactTypesAndNumbers) {
    // Value equality follows floating-point comparison, so a value holding NaN differs from
    // another such value and the two zeros are equal.
    EXPECT_FALSE(make_value(NaN)->eq_value(*make_value(NaN)));
    EXPECT_TRUE(make_value(0.0)->eq_value(*make_value(-0.0)));
    EXPECT_FALSE(make_value(std::int32_t{5})->eq_value(*make_value(5.0)));
    // The shorter chain is a prefix of the longer one, so comparing just the points they have in
    // common would wrongly report equality.
    EXPECT_FALSE(make_value(KVectorChain{{{1, 2}}})->eq_value(*make_value(KVectorChain{{{1, 2}, {3, 4}}})));
    EXPECT_TRUE(make_value(KVector{1, 2})->eq_value(*make_value(KVector{1, 2})));
    EXPECT_TRUE(make_value(Direction::UP)->eq_value(*make_value(Direction::UP)));
    EXPECT_FALSE(make_value(Direction::UP)->eq_value(*make_value(PortSide::WEST)));
    // Sets of different enumerations with the same word differ.
    auto a = make_value(EnumSet<PortSide>::from_bits(3));
    auto b = make_value(EnumSet<ContentAlignment>::from_bits(3));
    EXPECT_FALSE(a->eq_value(*b));
    EXPECT_TRUE(a->eq_value(*a->clone_box()));
}

struct NumberCase {
    const char* text;
    double value;  // NaN means "expect NaN"
    // Null means that the text must parse. Otherwise this is the exact error message, and value is
    // not looked at.
    const char* error;
};

// Digits may be missing on one side of the point but not on both, and an exponent needs a digit.
// Too large a number becomes infinity and too small a one zero, without an error. "0.000e99999"
// stays zero despite its huge exponent. Leading blanks, hexadecimal and "nan(1)", which C's strtod
// takes, are rejected, as is Java's "d" suffix.
TEST(NumberParse, Grammar) {
    const NumberCase cases[] = {
        {"1.5", 1.5, nullptr},     {"-2", -2.0, nullptr},    {"+3", 3.0, nullptr},
        {".5", 0.5, nullptr},      {"5.", 5.0, nullptr},     {"1e3", 1000.0, nullptr},
        {"1E-2", 0.01, nullptr},   {"2.5e+1", 25.0, nullptr}, {"inf", INF, nullptr},
        {"-Infinity", -INF, nullptr}, {"NaN", NaN, nullptr}, {"+nan", NaN, nullptr},
        {"1e400", INF, nullptr},   {"-1e400", -INF, nullptr}, {"1e-400", 0.0, nullptr},
        {"0.000e99999", 0.0, nullptr},
        {"", 0, "cannot parse float from empty string"},
        {"a", 0, "invalid float literal"},  {".", 0, "invalid float literal"},
        {"1e", 0, "invalid float literal"}, {" 1", 0, "invalid float literal"},
        {"0x10", 0, "invalid float literal"}, {"1_000", 0, "invalid float literal"},
        {"1.5d", 0, "invalid float literal"}, {"+", 0, "invalid float literal"},
        {"1..2", 0, "invalid float literal"}, {"nan(1)", 0, "invalid float literal"},
        {"infin", 0, "invalid float literal"},
    };
    for (const auto& c : cases) {
        auto r = parse_float(c.text);
        // The error branch comes first because those rows carry a dummy value of 0 that must not
        // be compared.
        if (c.error) {
            ASSERT_FALSE(r.has_value()) << c.text;
            EXPECT_EQ(r.error(), c.error) << c.text;
        } else if (std::isnan(c.value)) {
            ASSERT_TRUE(r.has_value()) << c.text;
            EXPECT_TRUE(std::isnan(*r)) << c.text;
        } else {
            ASSERT_TRUE(r.has_value()) << c.text;
            EXPECT_EQ(*r, c.value) << c.text;
        }
    }
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign that survives underflow needs its own
    // check.
    EXPECT_TRUE(std::signbit(*parse_float("-1e-400")));
}

TEST(KVectorParse, Cases) {
    const std::pair<const char*, KVector> ok[] = {
        {"(1.5, 2)", {1.5, 2.0}}, {"[3;4]", {3.0, 4.0}}, {"( 1 ; 2 )", {1.0, 2.0}}, {"[ 5 , 6 ]", {5, 6}},
    };
    for (auto [text, v] : ok) EXPECT_EQ(KVector::parse(text), v) << text;
    // Surrounding brackets are optional, and a coordinate that overflows is accepted as infinity.
    EXPECT_EQ(KVector::parse("1e400,0")->x, INF);
    // The pieces are counted before they are parsed, so empty text reports one piece and not an
    // empty number. A trailing comma adds an empty third piece. A blank doesn't separate numbers
    // here, but carriage return and line feed do. "1," has the right count and fails later, on its
    // empty second piece.
    const std::pair<const char*, const char*> bad[] = {
        {"", "Exactly two numbers are expected, 1 were found."},
        {"1 2", "Exactly two numbers are expected, 1 were found."},
        {"1,2,", "Exactly two numbers are expected, 3 were found."},
        {"1\r2\n3", "Exactly two numbers are expected, 3 were found."},
        {"1,a", "invalid float literal"},
        {"1,", "cannot parse float from empty string"},
    };
    for (auto [text, message] : bad) EXPECT_EQ(KVector::parse(text).error(), message) << text;
}

TEST(KVectorChainParse, Cases) {
    // Brackets at any depth act like plain separators; the numbers are simply paired in the order
    // they appear.
    EXPECT_EQ(KVectorChain::parse("((0,0),(10,5.5))")->points, (std::vector<KVector>{{0, 0}, {10, 5.5}}));
    EXPECT_EQ(KVectorChain::parse("1 2 3 4")->points, (std::vector<KVector>{{1, 2}, {3, 4}}));
    // A last number without a partner is dropped silently, and empty pieces such as the one in
    // "1,,2" are skipped. Neither is an error, unlike in KVector::parse.
    EXPECT_EQ(KVectorChain::parse("1,2,3")->points, (std::vector<KVector>{{1, 2}}));
    EXPECT_EQ(KVectorChain::parse("1,,2")->points, (std::vector<KVector>{{1, 2}}));
    EXPECT_TRUE(KVectorChain::parse("")->empty());
    EXPECT_TRUE(KVectorChain::parse("(;) [ ]")->empty());
    // A carriage return isn't a separator for chains, although it is for a single vector, so
    // "1\r2" stays one piece and fails as a number.
    EXPECT_EQ(KVectorChain::parse("1\r2").error(),
              "The given string does not match the expected format for vectors. invalid float literal");
    // The unpaired "x" would be dropped if it were a number, yet it still causes an error: the
    // pieces are parsed before the leftover one is discarded.
    EXPECT_EQ(KVectorChain::parse("1,2,x").error(),
              "The given string does not match the expected format for vectors. invalid float literal");
}

TEST(SpacingParse, Cases) {
    // Expected values are in the order top, bottom, left, right, so top=1.5 and left=2 give {1.5,
    // 0, 2, 0}. Unknown keys are ignored, keys are case-sensitive, and the last of two equal keys
    // wins.
    const std::pair<const char*, Spacing> ok[] = {
        {"[top=1.5, left=2]", {1.5, 0.0, 2.0, 0.0}},
        {"{top=1;bottom=2;left=3;right=4}", {1, 2, 3, 4}},
        {"depth=5", {}},
        {"", {}},
        {"   ", {}},
        {"[]", {}},
        {"top=1,top=2", {2, 0, 0, 0}},
        {" top = 3 ", {3, 0, 0, 0}},
        {"Top=3", {}},
    };
    for (auto [text, s] : ok) EXPECT_EQ(Spacing::parse(text), s) << text;
    // Blank input is fine, but an empty piece after a comma is not. The number is parsed even for
    // an ignored key, hence the error for "depth=q". The parser's message is appended without a
    // blank in between, and callers comparing texts depend on that.
    const std::pair<const char*, const char*> bad[] = {
        {"top=1,", "Expecting a list of key-value pairs."},
        {"top", "Expecting a list of key-value pairs."},
        {"top==1", "Expecting a list of key-value pairs."},
        {"top=x", "The given string contains parts that cannot be parsed as numbers.invalid float literal"},
        {"top=", "The given string contains parts that cannot be parsed as numbers.cannot parse float from empty string"},
        {"depth=q", "The given string contains parts that cannot be parsed as numbers.invalid float literal"},
    };
    for (auto [text, message] : bad) EXPECT_EQ(Spacing::parse(text).error(), message) << text;
}

TEST(WhiteSpace, UnicodeTrim) {
    using morvik::core::util::trim_white_space;
    // The bytes are UTF-8 for a no-break space in front and an ideographic space at the end. The
    // blank between x and y is inside the text and stays.
    EXPECT_EQ(trim_white_space("\xC2\xA0 x y\t\xE3\x80\x80"), "x y");
    // The literal is split after \x83 because a hex escape takes in following hex digits and would
    // swallow the 1.
    EXPECT_EQ(trim_white_space("\xE2\x80\x83" "1.5\xC2\x85"), "1.5");
    // The micro sign starts with the same byte, C2, as the no-break space, so trimming must look
    // at whole characters and not at single bytes.
    EXPECT_EQ(trim_white_space("\xC2\xB5"), "\xC2\xB5");
    // Stray continuation bytes don't form a character and are left in place, although the same
    // bytes occur inside encoded white space.
    EXPECT_EQ(trim_white_space("\x80\xA0"), "\x80\xA0");
    EXPECT_EQ(trim_white_space(""), "");
}

}  // namespace
