/*
 * Pins the element table and its lookup. One test compares chosen entries by index, the atomic
 * number, and shows that no two symbols become equal in lower case. The parameterised test builds
 * on that: it expects atomic_number to ignore case and surrounding white space.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "elements/element_table.hpp"

namespace morvik::elements {
namespace {

TEST(ElementTable, EndsAndCaseInsensitiveUniqueness) {
    EXPECT_EQ(ELEMENT_SYMBOLS[0], "*");
    EXPECT_EQ(ELEMENT_SYMBOLS[1], "H");
    EXPECT_EQ(ELEMENT_SYMBOLS[6], "C");
    EXPECT_EQ(ELEMENT_SYMBOLS[26], "Fe");
    EXPECT_EQ(ELEMENT_SYMBOLS[79], "Au");
    EXPECT_EQ(ELEMENT_SYMBOLS[118], "Og");
    std::set<std::string> folded;
    for (std::string_view s : ELEMENT_SYMBOLS) {
        std::string f(s);
        for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The second member is false if an earlier symbol folded to the same text, which would
        // leave a lookup such as "CO" with two answers.
        EXPECT_TRUE(folded.insert(f).second) << s;
    }
}

struct LookupCase {
    const char* symbol;
    std::optional<std::uint32_t> z;
};

class AtomicNumber : public testing::TestWithParam<LookupCase> {};

TEST_P(AtomicNumber, Lookup) {
    EXPECT_EQ(atomic_number(GetParam().symbol), GetParam().z) << GetParam().symbol;
}

// Zero is a real result, for "*" and for "R" in either case, so a failed lookup has to be
// std::nullopt instead.
INSTANTIATE_TEST_SUITE_P(
    Symbols, AtomicNumber,
    testing::Values(LookupCase{"C", 6}, LookupCase{" Na ", 11}, LookupCase{"cl", 17},
                    LookupCase{"CL", 17}, LookupCase{"CO", 27}, LookupCase{"Og", 118},
                    LookupCase{"*", 0}, LookupCase{"R", 0}, LookupCase{"r", 0},
                    LookupCase{"\t\xE3\x80\x80" "Fe\xC2\xA0\n", 26},  // Unicode white space
                    LookupCase{"", std::nullopt}, LookupCase{"   ", std::nullopt},
                    LookupCase{"X", std::nullopt}, LookupCase{"R1", std::nullopt},
                    LookupCase{"Uue", std::nullopt}, LookupCase{"\xC3\xA9", std::nullopt}));

}  // namespace
}  // namespace morvik::elements
