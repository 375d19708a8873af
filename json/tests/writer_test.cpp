/*
 * Checks the writing of JSON text at two levels: append_string() for a single quoted string, and
 * Writer for whole structures built call by call. Both append to a string owned by the caller.
 * Escaping is tested with fixed examples and then with many generated strings, whose expected text
 * comes from a simple escaper inside the test.
 */
#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace morvik::json {
namespace {

TEST(Writer, EscapesOnlyWhatJsonRequires) {
    std::string out;
    // The explicit length counts the bytes of the literal. DEL, the slash and bytes from 0x80 up
    // must pass through unescaped.
    append_string(out, std::string("a\"b\\c\b\f\n\r\t\x01\x1f/\x7f \xc3\xa9", 17));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f/\x7f \xc3\xa9\"");
    out.clear();
    // Without the length, the constructor would stop at the zero byte and give an empty string.
    append_string(out, std::string("\0", 1));
    EXPECT_EQ(out, "\"\\u0000\"");
}

// Strings of every length up to 80 bytes, mostly plain with a few bytes to escape placed
// anywhere (across the sixteen- and eight-byte steps of the scan), against a byte-by-byte
// escaper; appended after existing text.
TEST(Writer, EscapesLikeAByteByByteEscaper) {
    const auto reference = [](std::string_view text) {
        std::string out = "\"";
        for (const char ch : text) {
            // Where char is signed, bytes from 0x80 up would be negative and wrongly count as
            // control characters below.
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        constexpr char HEX[] = "0123456789abcdef";
                        out += "\\u00";
                        out += HEX[c >> 4];
                        out += HEX[c & 0xF];
                    } else {
                        out += ch;
                    }
            }
        }
        return out + "\"";
    };
    // Plain bytes next to the ones that must be escaped: the space, bytes from 0x7F up, and the
    // neighbours of '"' and '\\'.
    const std::string plain = "aZ9 ./:!#[]~\x7f\x80\xbf\xc3\xa9\xff";
    // A fixed start gives the same strings on every run, so the index printed on failure
    // identifies the case.
    std::uint64_t state = 7;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat with short periods, so the upper 31 bits are
        // used.
        return static_cast<unsigned>(state >> 33);
    };
    for (int i = 0; i < 200'000; ++i) {
        std::string text(next() % 81, 'x');
        // About half the strings get no escapes and the rest at most two, which leaves long plain
        // runs for the scan.
        const unsigned escapes = next() % 4 == 0 ? 0 : next() % 3;
        for (char& c : text) c = plain[next() % plain.size()];
        // The check for empty text also prevents a remainder by zero below. Two picks may hit the
        // same byte.
        for (unsigned k = 0; k < escapes && !text.empty(); ++k) {
            text[next() % text.size()] = static_cast<char>(next() % 3 == 0 ? next() % 0x20 : (next() % 2 == 0 ? '"' : '\\'));
        }
        // Existing text must survive, and the quoted string must start right after it.
        std::string out = "prefix";
        append_string(out, text);
        ASSERT_EQ(out, "prefix" + reference(text)) << i;
    }
}

// The calls pass no commas or colons; the writer places them, also after empty containers. In an
// object, key() comes before the value it names.
TEST(Writer, WritesCompactNestedStructures) {
    std::string out;
    Writer w(out);
    w.begin_object();
    w.key("width");
    w.number(40.0);
    w.key("list");
    w.begin_array();
    // NaN has no JSON form and is written as null.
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
    // A complete value can be written wherever a single item fits, here as the member of a key.
    w.value(Value(Array{Value(Number::from_double(1e16)), Value("x")}));
    w.end_object();
    // The text is compared while the writer still exists, so it must be complete once the outer
    // object is closed.
    EXPECT_EQ(out, R"({"width":40.0,"list":[null,-3,{},[],"s",true,null],"k":[1e+16,"x"]})");
}

}  // namespace
}  // namespace morvik::json
