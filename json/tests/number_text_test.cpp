/*
 * Tests the conversions between doubles and JSON number texts in both directions, and the sorting
 * of number texts into integer and floating classes. Fixed tables pin the format and the edges of
 * the ranges. Two larger tests feed generated inputs to the quick paths and compare them with an
 * independent result: plain_double_text() for writing and std::from_chars for reading. The
 * generators start from constant states, so a failing input comes up again on the next run.
 */
#include "json/number_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdint>
#include <string>
#include <vector>

namespace morvik::json {
namespace {

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, DoublesInTheirOutputForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // The cases sit on both sides of the switches in notation: 0.00001 stays plain while 0.000001
    // becomes 1e-6, and 1e15 is written out while 1e16 gets an exponent. Whole numbers keep a .0,
    // negative zero keeps its sign, and values that are not finite become null.
    const DoubleCase cases[] = {
        {0.1, "0.1"},
        {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},
        {0.00001, "0.00001"},
        {0.000001, "1e-6"},
        {123456.789, "123456.789"},
        {std::nan(""), "null"},
        {inf, "null"},
        {-inf, "null"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {20.0, "20.0"},
        {40.0, "40.0"},
        {1.0, "1.0"},
        {-2.5, "-2.5"},
        {1.2345678901234568e17, "1.2345678901234568e+17"},
        {2.5e-7, "2.5e-7"},
        {0.000015, "0.000015"},
        {-1e-6, "-1e-6"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.8400000000000001, "0.8400000000000001"},
        {123456789012345.6, "123456789012345.6"},
        {1234567890123456.8, "1234567890123456.8"},
        {12345678901234568.0, "1.2345678901234568e+16"},
        {-45.0, "-45.0"},
        {4503599627370497.0, "4503599627370497.0"},
        {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {-9007199254740994.0, "-9007199254740994.0"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(double_text(c.value), c.text) << c.text;
    }
}

// Whole numbers and numbers of a few decimals take shortcuts; the text must be the one the
// shortest digits give, which the plain form for messages still computes for every value.
TEST(NumberText, ShortcutsGiveTheShortestDigits) {
    std::vector<double> values;
    for (int j = 1; j <= 5; ++j) {
        const double scale = std::pow(10.0, j);
        // The last divisors include 2^53 - 1 (9007199254740991) and 2^52 - 1, near the limit up to
        // which doubles hold every integer exactly. A quotient such as 125 / 100 gives the short
        // decimal 1.25.
        for (long long n : {1LL, 5LL, 7LL, 10LL, 12LL, 99LL, 125LL, 1001LL, 33333LL, 123456789LL, 4503599627370495LL,
                            450359962737049LL, 9007199254740991LL}) {
            values.push_back(static_cast<double>(n) / scale);
            values.push_back(-static_cast<double>(n) / scale);
        }
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly, and scaling by 2^-53 puts them in the range from 0
        // up to but not including 1.
        const double unit = static_cast<double>(state >> 11) * 0x1.0p-53;
        const int j = static_cast<int>(state % 5);
        // A whole number of at most a million divided by up to 10^4, for example 123456 / 100 =
        // 1234.56, has few decimals; the values pushed next mostly need many more digits.
        values.push_back(std::round(unit * 1e6) / std::pow(10.0, j));
        values.push_back(unit * 1000.0);
        values.push_back((unit - 0.5) * 1e15);
        // Going through float gives values with few significant bits whose shortest text as a
        // double is still long.
        values.push_back(static_cast<double>(static_cast<float>(unit * 100.0)));
    }
    for (double v : values) {
        // Outside this range double_text() switches to an exponent, which the plain form does not
        // use, so the texts would differ.
        if (v == 0.0 || std::fabs(v) < 1e-5 || std::fabs(v) >= 1e16) continue;
        EXPECT_EQ(double_text(v), plain_double_text(v)) << v;
    }
}

TEST(NumberText, PlainFormForMessages) {
    EXPECT_EQ(plain_double_text(1.0), "1.0");
    // Written out in full where double_text() would use an exponent.
    EXPECT_EQ(plain_double_text(1e20), "100000000000000000000.0");
    EXPECT_EQ(plain_double_text(1e-7), "0.0000001");
    EXPECT_EQ(plain_double_text(-1.5), "-1.5");
}

struct ClassCase {
    const char* text;
    NumberClass expected;
};

TEST(NumberText, IntegersFitting64BitsAreIntegers) {
    // The limits are tested in pairs: 18446744073709551615 is the largest UNSIGNED and one more is
    // FLOAT, likewise at the int64 minimum. -0 is FLOAT, as an integer could not keep its sign,
    // and 1.0 and 1e2 are FLOAT for their spelling despite being whole.
    const ClassCase cases[] = {
        {"0", NumberClass::UNSIGNED},
        {"18446744073709551615", NumberClass::UNSIGNED},
        {"18446744073709551616", NumberClass::FLOAT},
        {"-1", NumberClass::SIGNED},
        {"-9223372036854775808", NumberClass::SIGNED},
        {"-9223372036854775809", NumberClass::FLOAT},
        {"-0", NumberClass::FLOAT},
        {"1.0", NumberClass::FLOAT},
        {"1e2", NumberClass::FLOAT},
        {"1E2", NumberClass::FLOAT},
    };
    for (const ClassCase& c : cases) EXPECT_EQ(classify_number(c.text), c.expected) << c.text;
}

TEST(NumberText, NumberTextsReadCorrectlyRounded) {
    EXPECT_EQ(number_to_double("0.1"), 0.1);
    EXPECT_EQ(number_to_double("3"), 3.0);
    EXPECT_EQ(number_to_double("-2.5e-3"), -0.0025);
    EXPECT_EQ(number_to_double("9007199254740993"), 9007199254740992.0);  // tie to even
    EXPECT_EQ(number_to_double("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(number_to_double("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(number_to_double("1e-400"), 0.0);
    // A comparison with 0.0 would also hold for positive zero, so the sign is checked by itself.
    EXPECT_TRUE(std::signbit(number_to_double("-1e-400")));
    // A zero mantissa stays zero however large the exponent, while the next case has one nonzero
    // digit and overflows.
    EXPECT_EQ(number_to_double("0.0000e99999999999999999999"), 0.0);
    EXPECT_EQ(number_to_double("0.001e99999999999999999999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(number_to_double(std::string(400, '9')), std::numeric_limits<double>::infinity());
}

// Short texts take a quicker way than the general reading; both give the same bits (the signs
// of zeros included) on texts around every edge of the quicker way: 15 to 20 digits, mantissas
// around 2^53, decimal exponents around ±22, leading and trailing zeros.
TEST(NumberText, ShortTextsReadAsTheGeneralReading) {
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "0e0", "-0E-0", "1e22", "1e23", "1e-22", "1e-23",
                                      "9007199254740992", "9007199254740993", "9007199254740991e-22",
                                      "9007199254740993e-5", "1234567890123456789", "12345678901234567890",
                                      "0.000000000000000000001", "123.456e-20", "4.9e-324", "1.7976931348623157e308",
                                      "0.30000000000000004", "2.2250738585072014e-308", "1e0001", "1e10000"};
    // A random walk over digit counts, points and exponents (a fixed linear congruential sequence).
    std::uint64_t state = 12345;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper ones are used.
        return (state >> 33) % bound;
    };
    for (int k = 0; k < 20000; ++k) {
        std::string text = next(2) == 0 ? "-" : "";
        const std::uint64_t digits = 1 + next(20);
        const std::uint64_t point = next(digits + 1);
        for (std::uint64_t d = 0; d < digits; ++d) {
            // No point is written when it falls at 0 or at digits, so these draws give whole
            // numbers.
            if (d == point && d > 0) text += '.';
            // The first digit is nonzero unless it stands alone or directly before the point,
            // which allows 0.12 but rules out 012.
            text += static_cast<char>('0' + (d == 0 && digits > 1 && point != 1 ? 1 + next(9) : next(10)));
        }
        if (next(2) == 0) text += "e" + std::string(next(2) == 0 ? "-" : "") + std::to_string(next(30));
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), expected);
        // from_chars reports an error instead of a value for texts out of range, such as 1e10000,
        // so they offer nothing to compare with.
        if (read.ec != std::errc{} || read.ptr != text.data() + text.size()) continue;
        const double value = number_to_double(text);
        // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    }
}

}  // namespace
}  // namespace morvik::json
