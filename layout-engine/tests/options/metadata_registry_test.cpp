// The option registry: key resolution and value parsing per option kind.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "alg_layered/options/layered_enums.hpp"
#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"
#include "core/options_gen/core_options.hpp"

namespace {

using namespace morvik;
using core::data::LayoutMetaDataRegistry;
using core::data::OptionData;
using core::data::OptionType;
using core::options_gen::ContentAlignment;
using core::options_gen::Direction;

// At namespace scope the array lives for the whole program, so it outlasts the registries whose
// record is given these legacy ids.
constexpr std::array<std::string_view, 1> NORTH_OR_SOUTH{"org.vedidiz.ruv.layered.northOrSouthPort"};

LayoutMetaDataRegistry core_registry() {
    LayoutMetaDataRegistry r;
    core::options_gen::register_core_options(r);
    return r;
}

// Core options plus two layered records that the resolution rules are known for.
LayoutMetaDataRegistry with_layered_records() {
    LayoutMetaDataRegistry r = core_registry();
    OptionData allow;
    allow.option_type = OptionType::Boolean;
    allow.id = "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides";
    // A lookup by this former id, in full or by its last segment, must lead to the record's
    // current id.
    allow.legacy_ids = NORTH_OR_SOUTH;
    allow.targets = core::data::TARGET_PORTS;
    r.register_option(allow);
    OptionData direction;
    direction.option_type = OptionType::Int;
    // Ends in ".direction" just as the core direction option does, which makes the bare key
    // "direction" ambiguous once this record is added.
    direction.id = "org.vedidiz.ruv.layered.priority.direction";
    direction.group = "priority";
    r.register_option(direction);
    return r;
}

std::string resolved(const LayoutMetaDataRegistry& r, std::string_view key) {
    const OptionData* o = r.option_by_suffix(key);
    return o ? std::string(o->id) : "<none>";
}

TEST(Registry, EmptyRegistryFindsNothing) {
    LayoutMetaDataRegistry r;
    EXPECT_EQ(r.option_by_id("org.vedidiz.ruv.padding"), nullptr);
    EXPECT_EQ(r.option_by_suffix("padding"), nullptr);
}

// A key matches a whole id or a tail of it that begins after a dot, with case respected, and it
// must fit one option only. So "pacing.nodeNode" fails because it cuts a segment. "padding" fails
// because both ruv.padding and nodeLabels.padding end in it, while "ruv.padding" fits just the
// first.
TEST(Registry, SuffixResolution) {
    const LayoutMetaDataRegistry core = core_registry();
    const LayoutMetaDataRegistry layered = with_layered_records();
    const std::string node_node = "org.vedidiz.ruv.spacing.nodeNode";
    struct Case {
        // Points at one of the two registries above, which stay alive for the whole test.
        const LayoutMetaDataRegistry* registry;
        const char* key;
        std::string expected;
    };
    // The "direction" rows show that adding options can break a short key: it resolves with the
    // core set alone, but not with the layered records added. The full id keeps working in both.
    const Case cases[] = {
        {&core, "nodeNode", node_node},
        {&core, "spacing.nodeNode", node_node},
        {&core, "ruv.spacing.nodeNode", node_node},
        {&core, "org.vedidiz.ruv.spacing.nodeNode", node_node},
        {&core, "NodeNode", "<none>"},
        {&core, "pacing.nodeNode", "<none>"},
        {&core, "", "<none>"},
        {&core, "padding", "<none>"},
        {&core, "ruv.padding", "org.vedidiz.ruv.padding"},
        {&core, "placement", "<none>"},
        {&core, "activate", "<none>"},
        {&core, "scaleFactor", "<none>"},
        {&core, "direction", "org.vedidiz.ruv.direction"},
        {&layered, "direction", "<none>"},
        {&layered, "org.vedidiz.ruv.direction", "org.vedidiz.ruv.direction"},
        {&layered, "northOrSouthPort", "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides"},
        {&layered, "org.vedidiz.ruv.layered.northOrSouthPort", "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides"},
        {&layered, "allowNonFlowPortsToSwitchSides", "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolved(*c.registry, c.key), c.expected) << c.key;
}

// "b.c" is the full id of one record and a tail of the other, and the exact match wins. The longer
// id is registered first, so the result cannot come from registration order. "c" is only a tail,
// fits both and finds nothing.
TEST(Registry, ExactIdWinsOverSuffixes) {
    LayoutMetaDataRegistry r;
    OptionData inner;
    inner.id = "b.c";
    OptionData outer;
    outer.id = "a.b.c";
    r.register_option(outer);
    r.register_option(inner);
    EXPECT_EQ(resolved(r, "b.c"), "b.c");
    EXPECT_EQ(resolved(r, "c"), "<none>");
    // A later registration of the same id wins for exact lookups; both records stay.
    OptionData again;
    // Registering an id twice adds a third record instead of replacing the second, and the Double
    // type tells which of the two the lookup returns.
    again.id = "b.c";
    again.option_type = OptionType::Double;
    r.register_option(again);
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(r.option_by_id("b.c")->option_type, OptionType::Double);
}

// Parses through a record of the given kind and returns the value's text form, or "<none>".
std::string parsed(OptionType type, core::data::ValueParser parser, std::string_view text) {
    // Parsing needs only the record itself, so it is never put into a registry.
    OptionData o;
    o.option_type = type;
    o.parser = parser;
    o.id = "test.option";
    auto v = o.parse_value(text);
    return v ? v->to_java_string() : "<none>";
}

// The parser is null for the kinds that the record parses by itself. The expected text is the form
// printed after parsing, so "007" is expected back as "7".
struct ParseCase {
    OptionType type;
    core::data::ValueParser parser;
    const char* text;
    const char* expected;
};

// Strings keep their spaces, and only empty text and the lower-case word null are refused.
// Booleans ignore case but are not trimmed. Integers take a sign and digits within 32 bits:
// 2147483647 passes and 2147483648 is refused rather than wrapped.
TEST(Registry, ParseValuePerKind) {
    using core::data::parse_enum;
    using core::data::parse_enumset;
    // Enumerations accept an exact name or a position from 0 to 4, with an optional plus sign.
    // "-0" is refused here although the Int kind takes it. 18446744073709551616 is 2 to the power
    // 64, which would wrap to 0 in a 64-bit integer and pass as UNDEFINED if overflow went
    // unnoticed.
    auto* dir = &parse_enum<Direction>;
    // Set texts may have brackets and are split at commas and spaces, with empty pieces skipped,
    // but a tab does not separate. Duplicates collapse, and members print in declaration order
    // whatever the input order. Empty text gives an empty set, while one unknown name makes the
    // whole parse fail.
    auto* content = &parse_enumset<ContentAlignment>;
    // Doubles are trimmed and may end in one type letter, d or f in either case. That letter
    // explains a surprising pair: "inf" loses its f and leaves "in", which is no number, while
    // "inff" leaves "inf", which is. A space before the letter is not trimmed, so "1.5 d" fails.
    // 1e400 exceeds the range of a double and becomes infinity instead of an error.
    const ParseCase cases[] = {
        {OptionType::String, nullptr, "null", "<none>"},
        {OptionType::String, nullptr, "NULL", "NULL"},
        {OptionType::String, nullptr, "", "<none>"},
        {OptionType::String, nullptr, " a b ", " a b "},
        {OptionType::Boolean, nullptr, "TRUE", "true"},
        {OptionType::Boolean, nullptr, "False", "false"},
        {OptionType::Boolean, nullptr, " true", "<none>"},
        {OptionType::Boolean, nullptr, "1", "<none>"},
        {OptionType::Boolean, nullptr, "t", "<none>"},
        {OptionType::Int, nullptr, "+7", "7"},
        {OptionType::Int, nullptr, "-0", "0"},
        {OptionType::Int, nullptr, "007", "7"},
        {OptionType::Int, nullptr, "2147483647", "2147483647"},
        {OptionType::Int, nullptr, "-2147483648", "-2147483648"},
        {OptionType::Int, nullptr, "2147483648", "<none>"},
        {OptionType::Int, nullptr, "-2147483649", "<none>"},
        {OptionType::Int, nullptr, "99999999999999999999999", "<none>"},
        {OptionType::Int, nullptr, "5.0", "<none>"},
        {OptionType::Int, nullptr, "2.0", "<none>"},
        {OptionType::Int, nullptr, "1e3", "<none>"},
        {OptionType::Int, nullptr, "+", "<none>"},
        {OptionType::Int, nullptr, " 5", "<none>"},
        {OptionType::Int, nullptr, "", "<none>"},
        {OptionType::Double, nullptr, " 2.5 ", "2.5"},
        {OptionType::Double, nullptr, "2.5d", "2.5"},
        {OptionType::Double, nullptr, "2.5F", "2.5"},
        {OptionType::Double, nullptr, "1e3", "1000.0"},
        {OptionType::Double, nullptr, "Infinity", "inf"},
        {OptionType::Double, nullptr, "-infinity", "-inf"},
        {OptionType::Double, nullptr, "NaN", "NaN"},
        {OptionType::Double, nullptr, "1e400", "inf"},
        {OptionType::Double, nullptr, "inf", "<none>"},
        {OptionType::Double, nullptr, "-inf", "<none>"},
        {OptionType::Double, nullptr, "inff", "inf"},
        {OptionType::Double, nullptr, "2.5dd", "<none>"},
        {OptionType::Double, nullptr, "1.5 d", "<none>"},
        {OptionType::Double, nullptr, "0x10", "<none>"},
        {OptionType::Double, nullptr, "1,5", "<none>"},
        {OptionType::Double, nullptr, "d", "<none>"},
        {OptionType::Double, nullptr, "", "<none>"},
        {OptionType::Enum, dir, "UP", "UP"},
        {OptionType::Enum, dir, "4", "UP"},
        {OptionType::Enum, dir, "+4", "UP"},
        {OptionType::Enum, dir, "0", "UNDEFINED"},
        {OptionType::Enum, dir, "up", "<none>"},
        {OptionType::Enum, dir, "5", "<none>"},
        {OptionType::Enum, dir, "-1", "<none>"},
        {OptionType::Enum, dir, "-0", "<none>"},
        {OptionType::Enum, dir, " UP", "<none>"},
        {OptionType::Enum, dir, "\"UP\"", "<none>"},
        {OptionType::Enum, dir, "", "<none>"},
        {OptionType::Enum, dir, "null", "<none>"},
        {OptionType::Enum, dir, "18446744073709551616", "<none>"},
        {OptionType::EnumSet, content, "[V_TOP, H_LEFT]", "[V_TOP, H_LEFT]"},
        {OptionType::EnumSet, content, "V_TOP,,H_LEFT", "[V_TOP, H_LEFT]"},
        {OptionType::EnumSet, content, "H_LEFT V_TOP V_TOP", "[V_TOP, H_LEFT]"},
        {OptionType::EnumSet, content, "3", "[H_LEFT]"},
        {OptionType::EnumSet, content, "[]", "[]"},
        {OptionType::EnumSet, content, "", "[]"},
        {OptionType::EnumSet, content, "V_TOP,\tH_LEFT", "<none>"},
        {OptionType::EnumSet, content, "V_TOP,FOO", "<none>"},
        {OptionType::EnumSet, content, "[\"V_TOP\"]", "<none>"},
        {OptionType::EnumSet, content, "null", "<none>"},
        {OptionType::Object, &core::data::parse_margin, "[top=1]", "[top=1.0,left=0.0,bottom=0.0,right=0.0]"},
        {OptionType::Object, &core::data::parse_margin, "top", "<none>"},
        {OptionType::Object, &core::data::parse_kvector, "(1,2)", "(1.0,2.0)"},
        {OptionType::Object, &core::data::parse_kvector, "1", "<none>"},
        {OptionType::Object, &core::data::parse_kvectorchain, "1,2,3,4", "(1.0,2.0; 3.0,4.0)"},
        {OptionType::Object, &core::data::parse_kvectorchain, "1,x", "<none>"},
        {OptionType::Object, &core::data::parse_individual_spacings, "anything", "IndividualSpacings()"},
        {OptionType::Object, &core::data::parse_kvector, "", "<none>"},
        {OptionType::Unparseable, nullptr, "x", "<none>"},
    };
    for (const auto& c : cases) {
        // The kind and the text are added to the message because all rows share this one check,
        // and the same text appears under several kinds.
        EXPECT_EQ(parsed(c.type, c.parser, c.text), c.expected)
            << "kind " << static_cast<int>(c.type) << " text '" << c.text << "'";
    }
}

// The smallest possible enumeration, where 0 is the only valid position and 1 is already past the
// end. It guards the upper bound of the range check.
MORVIK_RUV_ENUM(OnlyOne, SOLE)

TEST(Registry, SingleMemberEnumerations) {
    EXPECT_EQ(core::data::parse_enum_value<OnlyOne>("SOLE"), OnlyOne::SOLE);
    EXPECT_EQ(core::data::parse_enum_value<OnlyOne>("0"), OnlyOne::SOLE);
    EXPECT_EQ(core::data::parse_enum_value<OnlyOne>("+0"), OnlyOne::SOLE);
    EXPECT_FALSE(core::data::parse_enum_value<OnlyOne>("1").has_value());
    EXPECT_FALSE(core::data::parse_enum_value<OnlyOne>("sole").has_value());
}

// The generic parser has to work for enumerations declared outside the core options, with the same
// rules for positions, signs and case. Position 9 lies past the last cycle breaking strategy.
TEST(Registry, LayeredEnumerationsParseGenerically) {
    using namespace alg_layered::options_gen;
    EXPECT_EQ(core::data::parse_enum_value<CycleBreakingStrategy>("4"), CycleBreakingStrategy::GREEDY_MODEL_ORDER);
    EXPECT_EQ(core::data::parse_enum_value<CycleBreakingStrategy>("+4"), CycleBreakingStrategy::GREEDY_MODEL_ORDER);
    EXPECT_FALSE(core::data::parse_enum_value<CycleBreakingStrategy>("9").has_value());
    EXPECT_FALSE(core::data::parse_enum_value<CycleBreakingStrategy>("greedy").has_value());
    EXPECT_EQ(core::data::parse_enum<EdgeLabelSideSelection>("SMART_DOWN")->to_java_string(), "SMART_DOWN");
    // The members are given in the opposite order to the expected text, which shows that a set
    // prints by declaration and not by insertion.
    EXPECT_EQ(java_text(graph::EnumSet<GraphProperties>{GraphProperties::PARTITIONS, GraphProperties::COMMENTS}),
              "[COMMENTS, PARTITIONS]");
}

}  // namespace
