/*
 * Checks the in-memory JSON values: the order and lookup of object members, the conversions of
 * numbers, and operations on very deeply nested values. Objects are filled through
 * insert_or_assign() and read back both by position and by key, so the two views must agree. The
 * nesting test builds its value and the expected text side by side, then uses to_string() to
 * compare them.
 */
#include "json/value.hpp"

#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace morvik::json {
namespace {

TEST(Object, KeepsInsertionOrderAndReplacesInPlace) {
    Object object;
    EXPECT_TRUE(object.insert_or_assign("b", Value(1.0 == 1.0)));
    EXPECT_TRUE(object.insert_or_assign("a", Value("x")));
    // True means a new key and false a replaced one. The replacement leaves "b" at position 0 with
    // its new null value.
    EXPECT_FALSE(object.insert_or_assign("b", Value()));
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.key(0), "b");
    EXPECT_TRUE(object.value(0).is_null());
    EXPECT_EQ(object.key(1), "a");
    EXPECT_EQ(object.find("c"), nullptr);
}

// A thousand members make lookup by key work at size, while positions must still follow insertion,
// so k999 is at 999.
TEST(Object, LargeObjectsFindEveryKey) {
    Object object;
    for (int i = 0; i < 1000; ++i) object.insert_or_assign("k" + std::to_string(i), Value(Number::from_int(i)));
    object.insert_or_assign("k500", Value("replaced"));
    ASSERT_EQ(object.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        const Value* v = object.find("k" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        if (i == 500) {
            EXPECT_EQ(*v->as_string(), "replaced");
        } else {
            EXPECT_EQ(v->as_number()->text(), std::to_string(i));
        }
    }
    EXPECT_EQ(object.find("k1000"), nullptr);
    EXPECT_EQ(object.key(999), "k999");
    const Object copy = object;
    EXPECT_EQ(copy, object);
    // The copy must answer lookups by itself, not just compare equal.
    EXPECT_NE(copy.find("k999"), nullptr);
}

TEST(Number, TextAndDoubleOnDemand) {
    const Number n = Number::from_checked_text("1.50");
    EXPECT_EQ(n.text(), "1.50");
    EXPECT_EQ(n.to_double(), 1.5);
    EXPECT_FALSE(n.is_integer());
    EXPECT_EQ(n.canonical_text(), "1.5");
    EXPECT_EQ(Number::from_checked_text("20").canonical_text(), "20");
    // Canonical text depends on how the number was written: 20 stays an integer, but 2e1 has an
    // exponent and becomes 20.0. A number beyond the range of double, such as 1e400, keeps its
    // text.
    EXPECT_EQ(Number::from_checked_text("2e1").canonical_text(), "20.0");
    EXPECT_EQ(Number::from_checked_text("-0").canonical_text(), "-0.0");
    EXPECT_EQ(Number::from_checked_text("1e400").canonical_text(), "1e400");
    EXPECT_EQ(Number::from_checked_text("-7").to_int64(), -7);
    EXPECT_EQ(Number::from_checked_text("-7").to_uint64(), std::nullopt);
    // Integer conversion goes by the written form, so 7.0 gives nothing although its value is
    // whole.
    EXPECT_EQ(Number::from_checked_text("7.0").to_int64(), std::nullopt);
    EXPECT_EQ(Number::from_double(20.0).text(), "20.0");
    // JSON has no NaN, so the factory answers null instead of a number.
    EXPECT_TRUE(Value::from_double(std::numeric_limits<double>::quiet_NaN()).is_null());
}

// A value built in code can nest far deeper than any reader allows: 100,000 levels, alternately
// an array [inner, i] and an object {"k": inner}, around a null.
TEST(Value, DeepValuesCopyCompareWriteAndDestroy) {
    // Code that recursed once per level would need 100,000 nested calls here. The count is even,
    // so the last level built, the outermost, is an object; the final step relies on that.
    constexpr int LEVELS = 100000;
    Value value;
    std::string open;
    std::string close;
    std::vector<std::string> opens;
    for (int i = 0; i < LEVELS; ++i) {
        if (i % 2 == 0) {
            Array array;
            // The value so far moves into the new level and is assigned again below, so no level
            // is copied while building.
            array.push_back(std::move(value));
            array.push_back(Value(Number::from_int(i)));
            value = Value(std::move(array));
            opens.push_back("[");
            close += "," + std::to_string(i) + "]";
        } else {
            Object object;
            object.insert_or_assign("k", std::move(value));
            value = Value(std::move(object));
            opens.push_back(R"({"k":)");
            close += "}";
        }
    }
    // Levels are built from the inside out, so closings can be appended as they come but openings
    // must be joined in reverse. Two levels give {"k":[ before the null and ,0]} after it.
    for (auto it = opens.rbegin(); it != opens.rend(); ++it) open += *it;
    const std::string text = open + "null" + close;

    const Value copy = value;
    EXPECT_EQ(to_string(copy), text);
    EXPECT_EQ(copy, value);

    // The innermost null changed in another copy: unequal.
    Value changed = copy;
    Value* innermost = &changed;
    while (!innermost->is_null()) {
        // The nested value is element 0 of an array and member 0 of an object, so this descent
        // ends at the central null.
        innermost = innermost->is_array() ? &(*innermost->as_array())[0] : &innermost->as_object()->value(0);
    }
    *innermost = Value(true);
    EXPECT_NE(changed, value);

    // A value assigned its own only member keeps the levels below it.
    value = std::move(*value.as_object()->find("k"));
    // Drops the five characters {"k": at the front and the final brace. With two levels,
    // {"k":[null,0]} has 14 characters, and substr(5, 8) leaves [null,0].
    EXPECT_EQ(to_string(value), text.substr(5, text.size() - 6));
}

}  // namespace
}  // namespace morvik::json
