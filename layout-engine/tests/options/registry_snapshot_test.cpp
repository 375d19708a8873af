// The engine's option registry against its checked-in snapshot (option_registry.txt): identifier,
// value kind with the members its parser knows, group, targets, default text and legacy
// identifiers of every option, in registration order. A reordered option, a changed default or a
// changed kind shows as a differing line.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"
#include "create_ruv.hpp"

namespace {

using namespace morvik::core::data;

std::string kind_text(const OptionData& o) {
    static constexpr std::string_view TYPE_NAMES[] = {"String", "Boolean", "Int",    "Double",
                                                      "Enum",   "EnumSet", "Object", "Unparseable"};
    std::string text(TYPE_NAMES[static_cast<std::size_t>(o.option_type)]);
    if (o.option_type == OptionType::Enum || o.option_type == OptionType::EnumSet) {
        // The members, read back through the parser by ordinal.
        text += '(';
        for (int ordinal = 0;; ++ordinal) {
            auto value = o.parser(std::to_string(ordinal));
            if (!value) break;
            if (ordinal > 0) text += ", ";
            text += value->to_java_string();
        }
        text += ')';
    } else if (o.parser == &parse_margin) {
        text += "(margin)";
    } else if (o.parser == &parse_kvector) {
        text += "(kvector)";
    } else if (o.parser == &parse_kvectorchain) {
        text += "(kvectorchain)";
    } else if (o.parser == &parse_individual_spacings) {
        text += "(individual spacings)";
    } else if (o.parser != nullptr) {
        text += "(unknown parser)";
    }
    return text;
}

std::string snapshot_line(const OptionData& o) {
    static constexpr std::string_view TARGET_NAMES[] = {"parents", "nodes", "edges", "ports", "labels"};
    std::string line(o.id);
    line += '\t' + kind_text(o);
    line += "\tgroup=";
    line += o.group;
    line += "\ttargets=";
    bool first = true;
    for (std::size_t bit = 0; bit < 5; ++bit) {
        if ((o.targets & (1u << bit)) == 0) continue;
        if (!first) line += ',';
        line += TARGET_NAMES[bit];
        first = false;
    }
    auto default_value = o.default_value();
    line += "\tdefault=";
    line += default_value ? default_value->to_java_string() : "(none)";
    line += "\tlegacy=";
    for (std::size_t i = 0; i < o.legacy_ids.size(); ++i) {
        if (i > 0) line += ',';
        line += o.legacy_ids[i];
    }
    return line;
}

std::vector<std::string> lines_of(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(OptionRegistry, MatchesTheSnapshot) {
    const morvik::core::Ruv ruv = morvik::create_ruv();
    std::ostringstream actual_text;
    for (const OptionData& o : ruv.options.options()) actual_text << snapshot_line(o) << '\n';
    std::istringstream actual_in(actual_text.str());
    const std::vector<std::string> actual = lines_of(actual_in);

    std::ifstream expected_in(MORVIK_TESTS_DIR "/options/option_registry.txt");
    ASSERT_TRUE(expected_in) << "cannot read " MORVIK_TESTS_DIR "/options/option_registry.txt";
    const std::vector<std::string> expected = lines_of(expected_in);

    const std::size_t common = std::min(actual.size(), expected.size());
    std::size_t first_difference = common;
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            first_difference = i;
            break;
        }
    }
    if (first_difference < common || actual.size() != expected.size()) {
        // The whole registry as it is now, to copy over the snapshot when the change is intended.
        std::ofstream("option_registry.actual.txt") << actual_text.str();
        ADD_FAILURE() << "the registry differs from the snapshot at line " << first_difference + 1 << "\n  snapshot: "
                      << (first_difference < expected.size() ? expected[first_difference] : "(end)")
                      << "\n  registry: " << (first_difference < actual.size() ? actual[first_difference] : "(end)")
                      << "\n(the registry as it is now: option_registry.actual.txt in the test's folder)";
    }
}

// A default written as text reads back, through the option's own parser, as a value of the same
// type: the constant's value type and the record's parser belong together.
TEST(OptionRegistry, DefaultsReadBackThroughTheirParsers) {
    const morvik::core::Ruv ruv = morvik::create_ruv();
    std::size_t read_back = 0;
    for (const OptionData& o : ruv.options.options()) {
        auto default_value = o.default_value();
        if (!default_value || o.option_type == OptionType::Unparseable) continue;
        auto parsed = o.parse_value(default_value->to_java_string());
        if (!parsed) continue;
        EXPECT_EQ(parsed->type_key(), default_value->type_key()) << o.id;
        ++read_back;
    }
    EXPECT_GT(read_back, 150u);
}

}  // namespace
