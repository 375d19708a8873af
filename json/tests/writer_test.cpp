#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace morvik::json {
namespace {

TEST(Writer, EscapesOnlyWhatJsonRequires) {
    std::string out;
    append_string(out, std::string("a\"b\\c\b\f\n\r\t\x01\x1f/\x7f \xc3\xa9", 17));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f/\x7f \xc3\xa9\"");
    out.clear();
    append_string(out, std::string("\0", 1));
    EXPECT_EQ(out, "\"\\u0000\"");
}

TEST(Writer, WritesCompactNestedStructures) {
    std::string out;
    Writer w(out);
    w.begin_object();
    w.key("width");
    w.number(40.0);
    w.key("list");
    w.begin_array();
    w.number(std::numeric_limits<double>::quiet_NaN());
    w.integer(-3);
    w.begin_object();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.string("s");
    w.boolean(true);
    w.null();
    w.end_array();
    w.key("k");
    w.value(Value(Array{Value(Number::from_double(1e16)), Value("x")}));
    w.end_object();
    EXPECT_EQ(out, R"({"width":40.0,"list":[null,-3,{},[],"s",true,null],"k":[1e+16,"x"]})");
}

}  // namespace
}  // namespace morvik::json
