// The core options: registration order and records, typed keys and their defaults, enumerations.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property_map.hpp"

namespace {

using namespace morvik;
using namespace morvik::core::options_gen;
using core::data::LayoutMetaDataRegistry;
using core::data::OptionType;
using graph::EnumSet;
using graph::Spacing;

// Gives each test its own registry. Lookups return pointers to records held inside it, so keep the
// result in a local variable for as long as those pointers are used.
LayoutMetaDataRegistry core_registry() {
    LayoutMetaDataRegistry r;
    register_core_options(r);
    return r;
}

TEST(CoreOptions, RegistrationOrderAndRecords) {
    LayoutMetaDataRegistry r = core_registry();
    // A fatal check, since the fixed indices below would run past the end of a shorter list.
    ASSERT_EQ(r.size(), 94u);
    EXPECT_EQ(r.options().front().id, "org.vedidiz.ruv.algorithm");
    EXPECT_EQ(r.options()[1].id, "org.vedidiz.ruv.resolvedAlgorithm");
    EXPECT_EQ(r.options()[53].id, "org.vedidiz.ruv.spacing.nodeNode");
    EXPECT_EQ(r.options().back().id, "org.vedidiz.ruv.edge.type");
    for (const auto& o : r.options()) {
        EXPECT_TRUE(o.id.starts_with("org.vedidiz.ruv.")) << o.id;
        EXPECT_TRUE(o.legacy_ids.empty()) << o.id;
        // These three kinds depend on a concrete C++ type, so their records must carry a parser
        // function. The other kinds must leave it null.
        bool needs_parser = o.option_type == OptionType::Enum || o.option_type == OptionType::EnumSet ||
                            o.option_type == OptionType::Object;
        EXPECT_EQ(o.parser != nullptr, needs_parser) << o.id;
        // Comparing addresses also proves that the ids are unique: a later record with the same id
        // would win the lookup, and the earlier one would then fail here.
        EXPECT_EQ(r.option_by_id(o.id), &o) << o.id;
    }
    // The ungrouped options come first. An option with a group inserted among the first 40 breaks
    // this, as it shifts the indices checked above.
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(r.options()[i].group, "") << r.options()[i].id;

    const auto* node_node = r.option_by_id("org.vedidiz.ruv.spacing.nodeNode");
    ASSERT_NE(node_node, nullptr);
    EXPECT_EQ(node_node->option_type, OptionType::Double);
    EXPECT_EQ(node_node->targets, core::data::TARGET_PARENTS);
    EXPECT_EQ(node_node->group, "spacing");

    const auto* packing = r.option_by_id("org.vedidiz.ruv.box.packingMode");
    ASSERT_NE(packing, nullptr);
    EXPECT_EQ(packing->option_type, OptionType::Enum);
    // Each enumeration has its own instantiation of the parser template, so the function address
    // shows that the record is bound to PackingMode.
    EXPECT_EQ(packing->parser, &core::data::parse_enum<PackingMode>);
    EXPECT_EQ(packing->group, "box");

    EXPECT_EQ(r.option_by_id("org.vedidiz.ruv.nodeLabels.padding")->group, "nodeLabels");
    // Targets are bit flags joined with or, here 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(r.option_by_id("org.vedidiz.ruv.noLayout")->targets, 2 | 4 | 8 | 16);
    EXPECT_EQ(r.option_by_id("org.vedidiz.ruv.topdown.sizeApproximator")->option_type, OptionType::Unparseable);
}

// Nothing is set in the map, so get must fall back to the default held by the typed key. The keys
// read through get_opt yield an empty optional instead, which lets a caller tell an absent value
// from a real one.
TEST(CoreOptions, DefaultsOnAnEmptyMap) {
    graph::PropertyMap m;
    EXPECT_EQ(m.get(DIRECTION), Direction::UNDEFINED);
    EXPECT_EQ(m.get(SPACING_NODE_NODE), 20.0);
    EXPECT_EQ(m.get(SPACING_EDGE_LABEL), 2.0);
    EXPECT_EQ(m.get(SPACING_LABEL_LABEL), 0.0);
    EXPECT_EQ(m.get(PADDING), Spacing::uniform(12.0));
    EXPECT_EQ(m.get(NODE_LABELS_PADDING), Spacing::uniform(5.0));
    EXPECT_EQ(m.get(NODE_SIZE_OPTIONS), EnumSet<SizeOptions>{SizeOptions::DEFAULT_MINIMUM_SIZE});
    // The extra parentheses keep the comma between the braces from splitting the macro arguments.
    // The sets with one member do not need them.
    EXPECT_EQ(m.get(CONTENT_ALIGNMENT), (EnumSet<ContentAlignment>{ContentAlignment::V_TOP, ContentAlignment::H_LEFT}));
    EXPECT_EQ(m.get(PORT_LABELS_PLACEMENT), EnumSet<PortLabelPlacement>{PortLabelPlacement::OUTSIDE});
    EXPECT_TRUE(m.get(PORT_LABELS_TREAT_AS_GROUP));
    EXPECT_EQ(m.get(TOPDOWN_HIERARCHICAL_NODE_ASPECT_RATIO), 1.414);
    EXPECT_EQ(m.get(TOPDOWN_HIERARCHICAL_NODE_WIDTH), 150.0);
    EXPECT_FALSE(m.get_opt(PORT_ALIGNMENT_NORTH).has_value());
    EXPECT_EQ(m.get(PORT_ALIGNMENT_DEFAULT), PortAlignment::DISTRIBUTED);
    EXPECT_EQ(m.get(EDGE_ROUTING), EdgeRouting::UNDEFINED);
    EXPECT_EQ(m.get(EDGE_THICKNESS), 1.0);
    EXPECT_FALSE(m.get_opt(PRIORITY).has_value());
    EXPECT_EQ(m.get(ALGORITHM), "");
}

TEST(CoreOptions, EnumerationTextsAndEquality) {
    EXPECT_EQ(graph::make_value(PortConstraints::FIXED_POS)->to_java_string(), "FIXED_POS");
    EXPECT_EQ(graph::make_value(EdgeType::NONE)->to_java_string(), "NONE");
    EXPECT_EQ(graph::make_value(EdgeType::NONE)->debug_text(), "NONE");
    EXPECT_TRUE(graph::make_value(Direction::UP)->eq_value(*graph::make_value(Direction::UP)));
    // Comparing values of two different enumerations has to give false rather than fail on the
    // type mismatch.
    EXPECT_FALSE(graph::make_value(Direction::UP)->eq_value(*graph::make_value(PortSide::WEST)));
    EXPECT_EQ(graph::enum_count<SizeOptions>(), 9u);
    EXPECT_EQ(graph::enum_count<NodeLabelPlacement>(), 9u);
    EXPECT_EQ(graph::enum_name(TopdownNodeTypes::ROOT_NODE), "ROOT_NODE");
    EXPECT_EQ(graph::from_name<Alignment>("CENTER"), Alignment::CENTER);
}

TEST(CoreOptions, ParsedValuesThroughTheirRecords) {
    LayoutMetaDataRegistry r = core_registry();
    auto parse = [&](std::string_view id, std::string_view text) {
        auto v = r.option_by_id(id)->parse_value(text);
        return v ? v->to_java_string() : std::string("<none>");
    };
    EXPECT_EQ(parse("org.vedidiz.ruv.portConstraints", "FIXED_SIDE"), "FIXED_SIDE");
    // A number selects a member by its position counted from zero, while names must match in case.
    EXPECT_EQ(parse("org.vedidiz.ruv.portConstraints", "2"), "FIXED_SIDE");
    EXPECT_EQ(parse("org.vedidiz.ruv.portConstraints", "fixed_side"), "<none>");
    auto set = r.option_by_id("org.vedidiz.ruv.nodeSize.constraints")->parse_value("[PORTS, NODE_LABELS]");
    // Both checks are fatal because the line after them dereferences the pointers.
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->get_if<EnumSet<SizeConstraint>>(), nullptr);
    // The set stores one bit per member, and 5 is binary 101, so exactly two members are present.
    EXPECT_EQ(set->get_if<EnumSet<SizeConstraint>>()->bits(), 5u);
    EXPECT_EQ(parse("org.vedidiz.ruv.json.edgeCoords", "ROOT"), "ROOT");
    EXPECT_EQ(parse("org.vedidiz.ruv.labelManager", "x"), "<none>");
    EXPECT_EQ(parse("org.vedidiz.ruv.spacing.individual", "{\"a\":1}"), "IndividualSpacings()");
    // Sides are matched by name and not by place: the input gives bottom before left, and the text
    // form prints left before bottom.
    EXPECT_EQ(parse("org.vedidiz.ruv.padding", "[top=1,bottom=2,left=3,right=4]"),
              "[top=1.0,left=3.0,bottom=2.0,right=4.0]");

    // A parsed value is read through the typed key of the same type.
    graph::PropertyMap m;
    // The value is stored under the id string and read with PORT_CONSTRAINTS, so this holds only
    // while the key and the record agree on both id and type.
    m.set_by_id("org.vedidiz.ruv.portConstraints",
                r.option_by_id("org.vedidiz.ruv.portConstraints")->parse_value("FIXED_ORDER"));
    EXPECT_EQ(m.get(PORT_CONSTRAINTS), PortConstraints::FIXED_ORDER);
}

}  // namespace
