// The algorithm registry, the resolved-algorithm value, the registration order of the engine and
// the short option keys as every family leaves them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data/resolved_algorithm.hpp"
#include "core/registry/algorithm_registry.hpp"
#include "core/util/quoted_text.hpp"
#include "graph/property_map.hpp"
#include "ruv_fixture.hpp"

namespace {

using morvik::core::AlgorithmData;
using morvik::core::ResolvedAlgorithm;
using ruv_fixture::engine;

// Looks up algorithms and options by the tail of their dotted identifiers, pins their number and
// order in the engine, and checks the text forms of resolved algorithms and quoted strings. The
// two parameterised suites pass small case structs to a lookup on the fixture's engine, where a
// null expectation means the key must find nothing. Other tests fill a registry or build a Ruv of
// their own, so their counts do not depend on that engine. The fixed indexes follow registration
// order, so adding an algorithm or option in the middle shifts them.
struct SuffixCase {
    const char* text;
    const char* found;  // nullptr: nothing
};

class BySuffix : public testing::TestWithParam<SuffixCase> {};

TEST_P(BySuffix, FindsIdentifiersOnlyAfterADot) {
    const AlgorithmData* entry = engine().algorithms.by_suffix(GetParam().text);
    if (GetParam().found == nullptr) {
        EXPECT_EQ(entry, nullptr);
    } else {
        // Fatal on purpose: the next line dereferences the entry, so a failed lookup has to end
        // the test here.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->identifier, GetParam().found);
    }
}

// A key must start the identifier or follow a dot, and must reach its end. So "ruv.layered"
// matches, "ayered" fails because an l precedes it, and "vovav" fails because the two identifiers
// containing it go on with Compaction and Overlap. Case and blanks count too.
INSTANTIATE_TEST_SUITE_P(
    Names, BySuffix,
    testing::Values(SuffixCase{"layered", "org.vedidiz.ruv.layered"}, SuffixCase{"ruv.layered", "org.vedidiz.ruv.layered"},
                    SuffixCase{"org.vedidiz.ruv.layered", "org.vedidiz.ruv.layered"},
                    SuffixCase{"random", "org.vedidiz.ruv.random"}, SuffixCase{"ridiv", "org.vedidiz.ruv.ridiv"},
                    SuffixCase{"vovavOverlap", "org.vedidiz.ruv.vovavOverlap"}, SuffixCase{"Layered", nullptr},
                    SuffixCase{"RUV Layered", nullptr}, SuffixCase{"ayered", nullptr}, SuffixCase{" layered", nullptr},
                    SuffixCase{"vovav", nullptr}, SuffixCase{"", nullptr}));

TEST(AlgorithmRegistry, SecondSuffixMatchFindsNothing) {
    morvik::core::AlgorithmRegistry registry;
    registry.push({"a.x", "X", nullptr, {0}});
    registry.push({"b.x", "X", nullptr, {0}});
    registry.push({"x", "exact", nullptr, {0}});
    // The lookup returns a pointer into the registry's own entries, so addresses are compared, and
    // they are taken after the last push.
    EXPECT_EQ(registry.by_suffix("b.x"), &registry.entries()[1]);
    EXPECT_EQ(registry.by_suffix("x"), &registry.entries()[2]);  // exact identifier first
    registry = {};
    registry.push({"a.x", "X", nullptr, {0}});
    registry.push({"b.x", "X", nullptr, {0}});
    // Both identifiers end in ".x" and neither equals "x", so the result is null rather than the
    // first match.
    EXPECT_EQ(registry.by_suffix("x"), nullptr);
}

TEST(Engine, RegistersThirteenAlgorithmsInOrder) {
    std::vector<std::string> ids;
    for (const AlgorithmData& entry : engine().algorithms.entries()) ids.push_back(entry.identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "org.vedidiz.ruv.fixed", "org.vedidiz.ruv.box", "org.vedidiz.ruv.random", "org.vedidiz.ruv.layered",
                       "org.vedidiz.ruv.force", "org.vedidiz.ruv.stress", "org.vedidiz.ruv.radial",
                       "org.vedidiz.ruv.rectpacking", "org.vedidiz.ruv.zevizu", "org.vedidiz.ruv.topdownpacking",
                       "org.vedidiz.ruv.vovavCompaction", "org.vedidiz.ruv.vovavOverlap", "org.vedidiz.ruv.ridiv"}));
    // Indexes follow the list above: 2 is random, 3 layered, 4 force and 8 zevizu. In the feature
    // masks 127 sets the lowest seven bits, 12 sets bits 2 and 3, and 128 sets bit 7 alone, so
    // zevizu shares no feature with layered.
    const auto& e = engine().algorithms.entries();
    EXPECT_EQ(e[2].display_name, "Randomizer");
    EXPECT_EQ(e[3].supported_features.bits, 127u);
    EXPECT_EQ(e[4].supported_features.bits, 12u);
    EXPECT_EQ(e[8].supported_features.bits, 128u);
    EXPECT_EQ(e[8].display_name, "RUV Ze. Vizu");
}

TEST(Engine, RegistersEveryOptionOnce) {
    const auto& options = engine().options.options();
    EXPECT_EQ(options.size(), 240u);
    std::set<std::string_view> ids;
    // The set holds views, not copies. Inserting an id a second time returns false, and the
    // message then names the duplicate.
    for (const auto& option : options) EXPECT_TRUE(ids.insert(option.id).second) << option.id;
    // A Ruv on its own holds 94 options, as the next test checks, so index 94 is the first
    // position past that many.
    EXPECT_EQ(options[94].id, "org.vedidiz.ruv.layered.directionCongruency");
    EXPECT_EQ(options.back().id, "org.vedidiz.ruv.ridiv.debug.ridivPolys");
}

TEST(Engine, NewHoldsCoreOptionsAndTheThreeSimpleAlgorithms) {
    const morvik::core::Ruv ruv;
    EXPECT_EQ(ruv.options.size(), 94u);
    ASSERT_EQ(ruv.algorithms.size(), 3u);
    EXPECT_EQ(ruv.algorithms.entries()[1].identifier, "org.vedidiz.ruv.box");
}

struct KeyCase {
    const char* key;
    const char* option;  // nullptr: ambiguous or unknown
};

class ShortKeys : public testing::TestWithParam<KeyCase> {};

// Keys resolve against all 240 options, so they keep their meaning as the families are built.
TEST_P(ShortKeys, ResolveAgainstEveryFamily) {
    const auto* option = engine().options.option_by_suffix(GetParam().key);
    if (GetParam().option == nullptr) {
        // The message is evaluated only if the check fails, which means option is not null, so
        // option->id is never read through a null pointer.
        EXPECT_EQ(option, nullptr) << option->id;
    } else {
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->id, GetParam().option);
    }
}

// Since "ruv.direction" finds an option, "direction" matches at least that one, and its null
// result means a second match exists; a longer suffix settles it. The key "northOrSouthPort" is no
// suffix of the id it yields, so the lookup also knows other names for an option.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortKeys,
    testing::Values(KeyCase{"direction", nullptr}, KeyCase{"ruv.direction", "org.vedidiz.ruv.direction"},
                    KeyCase{"padding", nullptr}, KeyCase{"ruv.padding", "org.vedidiz.ruv.padding"},
                    KeyCase{"nodeNode", "org.vedidiz.ruv.spacing.nodeNode"},
                    KeyCase{"northOrSouthPort", "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides"},
                    KeyCase{"strategy", nullptr}, KeyCase{"compaction", "org.vedidiz.ruv.zevizu.compaction"},
                    KeyCase{"packingMode", "org.vedidiz.ruv.box.packingMode"},
                    KeyCase{"radius", "org.vedidiz.ruv.radial.radius"}, KeyCase{"model", "org.vedidiz.ruv.force.model"},
                    KeyCase{"trybox", "org.vedidiz.ruv.rectpacking.trybox"}, KeyCase{"fixed", "org.vedidiz.ruv.stress.fixed"},
                    KeyCase{"iterations", nullptr}, KeyCase{"algorithm", "org.vedidiz.ruv.algorithm"}));

TEST(ResolvedAlgorithm, TextsAndEquality) {
    morvik::graph::PropertyMap a;
    a.set(morvik::core::options::RESOLVED_ALGORITHM, ResolvedAlgorithm{"org.vedidiz.ruv.box"});
    const auto* value = a.value_by_id("org.vedidiz.ruv.resolvedAlgorithm");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->to_java_string(), "Layout Algorithm: org.vedidiz.ruv.box");
    EXPECT_EQ(value->debug_text(), "ResolvedAlgorithm(\"org.vedidiz.ruv.box\")");
    EXPECT_TRUE(value->eq_value(*morvik::graph::make_value(ResolvedAlgorithm{"org.vedidiz.ruv.box"})));
    EXPECT_FALSE(value->eq_value(*morvik::graph::make_value(ResolvedAlgorithm{"org.vedidiz.ruv.Box"})));
    // The same text held as a plain string is unequal: the type of the value counts as well as its
    // content.
    EXPECT_FALSE(value->eq_value(*morvik::graph::make_value(std::string("org.vedidiz.ruv.box"))));
}

TEST(QuotedText, EscapesLikeADebugLiteral) {
    using morvik::core::quoted_text;
    EXPECT_EQ(quoted_text("root > a"), "\"root > a\"");
    EXPECT_EQ(quoted_text("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // The length is passed explicitly because a string built from the bare literal would stop at
    // the NUL and leave its escape untested.
    EXPECT_EQ(quoted_text(std::string("\t\r\n\0", 4)), "\"\\t\\r\\n\\0\"");
    // Other control characters become lower-case hex without leading zeros, while the two UTF-8
    // bytes in the next check pass through unchanged.
    EXPECT_EQ(quoted_text("\x01\x7f"), "\"\\u{1}\\u{7f}\"");
    EXPECT_EQ(quoted_text("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}

}  // namespace
