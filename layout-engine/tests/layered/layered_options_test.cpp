// The layered option vocabulary: the registered records in order, every constant's identifier and
// default (the eight core identifiers with the layered defaults included), and PortType.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "alg_layered/layered_options.hpp"
#include "core/data/layout_meta_data_registry.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property_map.hpp"

namespace {

using namespace morvik::alg_layered::options_gen;
using morvik::core::data::LayoutMetaDataRegistry;
using morvik::core::data::OptionType;
using morvik::graph::make_value;
using morvik::graph::Property;

// Common start of the registered identifiers; the table below stores only what follows it, so
// "mergeEdges" stands for this prefix plus "mergeEdges".
constexpr std::string_view PREFIX = "org.vedidiz.ruv.layered.";

// What is compared for one constant, reduced to text so that options of different types fit in one
// map.
struct Constant {
    std::string id;
    // The default in its to_java_string form, or "none" for a key without a default, which is
    // distinct from the enum text "NONE".
    std::string default_text;
};

// Returns a name and value pair that can go straight into the map's initialiser. make_default() is
// called only after has_default() says there is a default; FEEDBACK_EDGES yields "false", while
// SPACING_BASE_VALUE yields "none".
template <class T>
std::pair<std::string, Constant> constant(const char* name, const Property<T>& key) {
    return {name, {std::string(key.id()), key.has_default() ? make_value(key.make_default())->to_java_string() : "none"}};
}

// Uses the token both as the map key and as the constant, so a lookup by name reaches the constant
// of that name.
#define CONST(NAME) constant(#NAME, NAME)

// Indexes the constants by C++ name, because the table of records refers to them by text. It holds
// the 83 constants that belong to a record and, at the end, the eight with core identifiers. A
// name listed twice would be dropped silently by std::map, which the size check in the constants
// test would reveal.
const std::map<std::string, Constant>& constants() {
    // Built on the first call and kept for the rest of the run, so iterators from separate calls,
    // such as find() and end(), belong to the same map.
    static const std::map<std::string, Constant> all{
        CONST(DIRECTION_CONGRUENCY), CONST(FEEDBACK_EDGES), CONST(INTERACTIVE_REFERENCE_POINT), CONST(MERGE_EDGES),
        CONST(MERGE_HIERARCHY_EDGES), CONST(ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES), CONST(PORT_SORTING_STRATEGY),
        CONST(THOROUGHNESS), CONST(UNNECESSARY_BENDPOINTS), CONST(GENERATE_POSITION_AND_LAYER_IDS),
        CONST(CYCLE_BREAKING_STRATEGY), CONST(LAYERING_STRATEGY), CONST(LAYERING_LAYER_CONSTRAINT),
        CONST(LAYERING_LAYER_ID), CONST(LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH),
        CONST(LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR), CONST(LAYERING_NODE_PROMOTION_STRATEGY),
        CONST(LAYERING_NODE_PROMOTION_MAX_ITERATIONS), CONST(LAYERING_COFFMAN_GRAHAM_LAYER_BOUND),
        CONST(CROSSING_MINIMIZATION_STRATEGY), CONST(CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER),
        CONST(CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS), CONST(CROSSING_MINIMIZATION_SEMI_INTERACTIVE),
        CONST(CROSSING_MINIMIZATION_POSITION_ID), CONST(CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD),
        CONST(CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE),
        CONST(CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE), CONST(NODE_PLACEMENT_STRATEGY),
        CONST(NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES), CONST(NODE_PLACEMENT_BK_EDGE_STRAIGHTENING),
        CONST(NODE_PLACEMENT_BK_FIXED_ALIGNMENT), CONST(NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING),
        CONST(NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY),
        CONST(NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT), CONST(EDGE_ROUTING_SELF_LOOP_DISTRIBUTION),
        CONST(EDGE_ROUTING_SELF_LOOP_ORDERING), CONST(EDGE_ROUTING_SPLINES_MODE),
        CONST(EDGE_ROUTING_SPLINES_SLOPPY_LAYER_SPACING_FACTOR), CONST(EDGE_ROUTING_POLYLINE_SLOPED_EDGE_ZONE_WIDTH),
        CONST(SPACING_BASE_VALUE), CONST(SPACING_EDGE_NODE_BETWEEN_LAYERS), CONST(SPACING_EDGE_EDGE_BETWEEN_LAYERS),
        CONST(SPACING_NODE_NODE_BETWEEN_LAYERS), CONST(PRIORITY_DIRECTION), CONST(PRIORITY_SHORTNESS),
        CONST(PRIORITY_STRAIGHTNESS), CONST(COMPACTION_CONNECTED_COMPONENTS),
        CONST(COMPACTION_POST_COMPACTION_STRATEGY), CONST(COMPACTION_POST_COMPACTION_CONSTRAINTS),
        CONST(HIGH_DEGREE_NODES_TREATMENT), CONST(HIGH_DEGREE_NODES_THRESHOLD), CONST(HIGH_DEGREE_NODES_TREE_HEIGHT),
        CONST(WRAPPING_STRATEGY), CONST(WRAPPING_ADDITIONAL_EDGE_SPACING), CONST(WRAPPING_CORRECTION_FACTOR),
        CONST(WRAPPING_CUTTING_STRATEGY), CONST(WRAPPING_CUTTING_CUTS), CONST(WRAPPING_CUTTING_MSD_FREEDOM),
        CONST(WRAPPING_VALIDIFY_STRATEGY), CONST(WRAPPING_VALIDIFY_FORBIDDEN_INDICES),
        CONST(WRAPPING_MULTI_EDGE_IMPROVE_CUTS), CONST(WRAPPING_MULTI_EDGE_DISTANCE_PENALTY),
        CONST(WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES), CONST(LAYER_UNZIPPING_STRATEGY),
        CONST(LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH), CONST(LAYER_UNZIPPING_LAYER_SPLIT),
        CONST(LAYER_UNZIPPING_RESET_ON_LONG_EDGES), CONST(EDGE_LABELS_SIDE_SELECTION),
        CONST(EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY), CONST(CONSIDER_MODEL_ORDER_STRATEGY),
        CONST(CONSIDER_MODEL_ORDER_PORT_MODEL_ORDER), CONST(CONSIDER_MODEL_ORDER_NO_MODEL_ORDER),
        CONST(CONSIDER_MODEL_ORDER_COMPONENTS), CONST(CONSIDER_MODEL_ORDER_LONG_EDGE_STRATEGY),
        CONST(CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE),
        CONST(CONSIDER_MODEL_ORDER_CROSSING_COUNTER_PORT_INFLUENCE),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY),
        CONST(CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS),
        CONST(DIRECTION), CONST(EDGE_ROUTING), CONST(PADDING), CONST(ASPECT_RATIO), CONST(PRIORITY),
        CONST(RANDOM_SEED), CONST(SEPARATE_CONNECTED_COMPONENTS), CONST(PORT_BORDER_OFFSET),
    };
    return all;
}

// One expected registry record together with the constant that should agree with it. The
// registration test reads the suffix, kind and targets; the constants test reads the suffix,
// constant name and default.
struct Record {
    // The identifier without PREFIX; the expected group is derived from it as well, so its dots
    // matter.
    std::string_view suffix;
    OptionType kind;
    // The bits are added up: 17 is parents and labels (1 + 16), and 14 is nodes, edges and ports
    // (2 + 4 + 8).
    std::uint8_t targets;  // parents 1, nodes 2, edges 4, ports 8, labels 16
    std::string_view constant;  // empty for the records without one
    // Compared with the constant's default, so it is only looked at when the constant name above
    // is not empty.
    std::string_view default_text;
};

// Short names for the option kinds, so that each record in the table fits on one line.
constexpr OptionType Boolean = OptionType::Boolean;
constexpr OptionType Int = OptionType::Int;
constexpr OptionType Double = OptionType::Double;
constexpr OptionType String = OptionType::String;
constexpr OptionType Enum = OptionType::Enum;
// The kind expected of the list-valued options: cuts, forbidden indices and enforced group orders.
constexpr OptionType Unparseable = OptionType::Unparseable;

// The order is part of the expectation, since entry i is compared with the i-th registered option.
// The registration test also addresses entries 5 (allowNonFlowPortsToSwitchSides) and 15
// (layering.minWidth.upperBoundOnWidth) by number, so inserting a record ahead of either means
// changing those numbers. Of the 88 records, five have an empty constant name.
const std::vector<Record> RECORDS{
    {"directionCongruency", Enum, 1, "DIRECTION_CONGRUENCY", "READING_DIRECTION"},
    {"feedbackEdges", Boolean, 1, "FEEDBACK_EDGES", "false"},
    {"interactiveReferencePoint", Enum, 1, "INTERACTIVE_REFERENCE_POINT", "CENTER"},
    {"mergeEdges", Boolean, 1, "MERGE_EDGES", "false"},
    {"mergeHierarchyEdges", Boolean, 1, "MERGE_HIERARCHY_EDGES", "true"},
    {"allowNonFlowPortsToSwitchSides", Boolean, 8, "ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES", "false"},
    {"portSortingStrategy", Enum, 1, "PORT_SORTING_STRATEGY", "INPUT_ORDER"},
    {"thoroughness", Int, 1, "THOROUGHNESS", "7"},
    {"unnecessaryBendpoints", Boolean, 1, "UNNECESSARY_BENDPOINTS", "false"},
    {"generatePositionAndLayerIds", Boolean, 1, "GENERATE_POSITION_AND_LAYER_IDS", "false"},
    {"cycleBreaking.strategy", Enum, 1, "CYCLE_BREAKING_STRATEGY", "GREEDY"},
    {"layering.strategy", Enum, 1, "LAYERING_STRATEGY", "NETWORK_SIMPLEX"},
    {"layering.layerConstraint", Enum, 2, "LAYERING_LAYER_CONSTRAINT", "NONE"},
    {"layering.layerChoiceConstraint", Int, 2, "", "none"},
    {"layering.layerId", Int, 2, "LAYERING_LAYER_ID", "-1"},
    {"layering.minWidth.upperBoundOnWidth", Int, 1, "LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH", "4"},
    {"layering.minWidth.upperLayerEstimationScalingFactor", Int, 1, "LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR", "2"},
    {"layering.nodePromotion.strategy", Enum, 1, "LAYERING_NODE_PROMOTION_STRATEGY", "NONE"},
    {"layering.nodePromotion.maxIterations", Int, 1, "LAYERING_NODE_PROMOTION_MAX_ITERATIONS", "0"},
    {"layering.coffmanGraham.layerBound", Int, 1, "LAYERING_COFFMAN_GRAHAM_LAYER_BOUND", "2147483647"},
    {"crossingMinimization.strategy", Enum, 1, "CROSSING_MINIMIZATION_STRATEGY", "LAYER_SWEEP"},
    {"crossingMinimization.forceNodeModelOrder", Boolean, 1, "CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER", "false"},
    {"crossingMinimization.hierarchicalSweepiness", Double, 1, "CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS", "0.1"},
    {"crossingMinimization.semiInteractive", Boolean, 1, "CROSSING_MINIMIZATION_SEMI_INTERACTIVE", "false"},
    {"crossingMinimization.inLayerPredOf", String, 2, "", "none"},
    {"crossingMinimization.inLayerSuccOf", String, 2, "", "none"},
    {"crossingMinimization.positionChoiceConstraint", Int, 2, "", "none"},
    {"crossingMinimization.positionId", Int, 2, "CROSSING_MINIMIZATION_POSITION_ID", "-1"},
    {"crossingMinimization.greedySwitch.activationThreshold", Int, 1, "CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD", "40"},
    {"crossingMinimization.greedySwitch.type", Enum, 1, "CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE", "TWO_SIDED"},
    {"crossingMinimization.greedySwitchHierarchical.type", Enum, 1, "CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE", "OFF"},
    {"nodePlacement.strategy", Enum, 1, "NODE_PLACEMENT_STRATEGY", "BRANDES_KOEPF"},
    {"nodePlacement.favorStraightEdges", Boolean, 1, "NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES", "none"},
    {"nodePlacement.bk.edgeStraightening", Enum, 1, "NODE_PLACEMENT_BK_EDGE_STRAIGHTENING", "IMPROVE_STRAIGHTNESS"},
    {"nodePlacement.bk.fixedAlignment", Enum, 1, "NODE_PLACEMENT_BK_FIXED_ALIGNMENT", "NONE"},
    {"nodePlacement.linearSegments.deflectionDampening", Double, 1, "NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING", "0.3"},
    {"nodePlacement.networkSimplex.nodeFlexibility", Enum, 2, "NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY", "none"},
    {"nodePlacement.networkSimplex.nodeFlexibility.default", Enum, 1, "NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT", "NONE"},
    {"edgeRouting.selfLoopDistribution", Enum, 2, "EDGE_ROUTING_SELF_LOOP_DISTRIBUTION", "NORTH"},
    {"edgeRouting.selfLoopOrdering", Enum, 2, "EDGE_ROUTING_SELF_LOOP_ORDERING", "STACKED"},
    {"edgeRouting.splines.mode", Enum, 1, "EDGE_ROUTING_SPLINES_MODE", "SLOPPY"},
    {"edgeRouting.splines.sloppy.layerSpacingFactor", Double, 1, "EDGE_ROUTING_SPLINES_SLOPPY_LAYER_SPACING_FACTOR", "0.2"},
    {"edgeRouting.polyline.slopedEdgeZoneWidth", Double, 1, "EDGE_ROUTING_POLYLINE_SLOPED_EDGE_ZONE_WIDTH", "2.0"},
    {"spacing.baseValue", Double, 1, "SPACING_BASE_VALUE", "none"},
    {"spacing.edgeNodeBetweenLayers", Double, 1, "SPACING_EDGE_NODE_BETWEEN_LAYERS", "10.0"},
    {"spacing.edgeEdgeBetweenLayers", Double, 1, "SPACING_EDGE_EDGE_BETWEEN_LAYERS", "10.0"},
    {"spacing.nodeNodeBetweenLayers", Double, 1, "SPACING_NODE_NODE_BETWEEN_LAYERS", "20.0"},
    {"priority.direction", Int, 4, "PRIORITY_DIRECTION", "0"},
    {"priority.shortness", Int, 4, "PRIORITY_SHORTNESS", "0"},
    {"priority.straightness", Int, 4, "PRIORITY_STRAIGHTNESS", "0"},
    {"compaction.connectedComponents", Boolean, 1, "COMPACTION_CONNECTED_COMPONENTS", "false"},
    {"compaction.postCompaction.strategy", Enum, 1, "COMPACTION_POST_COMPACTION_STRATEGY", "NONE"},
    {"compaction.postCompaction.constraints", Enum, 1, "COMPACTION_POST_COMPACTION_CONSTRAINTS", "SCANLINE"},
    {"highDegreeNodes.treatment", Boolean, 1, "HIGH_DEGREE_NODES_TREATMENT", "false"},
    {"highDegreeNodes.threshold", Int, 1, "HIGH_DEGREE_NODES_THRESHOLD", "16"},
    {"highDegreeNodes.treeHeight", Int, 1, "HIGH_DEGREE_NODES_TREE_HEIGHT", "5"},
    {"wrapping.strategy", Enum, 1, "WRAPPING_STRATEGY", "OFF"},
    {"wrapping.additionalEdgeSpacing", Double, 1, "WRAPPING_ADDITIONAL_EDGE_SPACING", "10.0"},
    {"wrapping.correctionFactor", Double, 1, "WRAPPING_CORRECTION_FACTOR", "1.0"},
    {"wrapping.cutting.strategy", Enum, 1, "WRAPPING_CUTTING_STRATEGY", "MSD"},
    {"wrapping.cutting.cuts", Unparseable, 1, "WRAPPING_CUTTING_CUTS", "none"},
    {"wrapping.cutting.msd.freedom", Int, 1, "WRAPPING_CUTTING_MSD_FREEDOM", "1"},
    {"wrapping.validify.strategy", Enum, 1, "WRAPPING_VALIDIFY_STRATEGY", "GREEDY"},
    {"wrapping.validify.forbiddenIndices", Unparseable, 1, "WRAPPING_VALIDIFY_FORBIDDEN_INDICES", "none"},
    {"wrapping.multiEdge.improveCuts", Boolean, 1, "WRAPPING_MULTI_EDGE_IMPROVE_CUTS", "true"},
    {"wrapping.multiEdge.distancePenalty", Double, 1, "WRAPPING_MULTI_EDGE_DISTANCE_PENALTY", "2.0"},
    {"wrapping.multiEdge.improveWrappedEdges", Boolean, 1, "WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES", "true"},
    {"layerUnzipping.strategy", Enum, 1, "LAYER_UNZIPPING_STRATEGY", "NONE"},
    {"layerUnzipping.minimizeEdgeLength", Boolean, 2, "LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH", "false"},
    {"layerUnzipping.layerSplit", Int, 2, "LAYER_UNZIPPING_LAYER_SPLIT", "2"},
    {"layerUnzipping.resetOnLongEdges", Boolean, 2, "LAYER_UNZIPPING_RESET_ON_LONG_EDGES", "true"},
    {"edgeLabels.sideSelection", Enum, 1, "EDGE_LABELS_SIDE_SELECTION", "SMART_DOWN"},
    {"edgeLabels.centerLabelPlacementStrategy", Enum, 17, "EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY", "MEDIAN_LAYER"},
    {"considerModelOrder.strategy", Enum, 1, "CONSIDER_MODEL_ORDER_STRATEGY", "NONE"},
    {"considerModelOrder.portModelOrder", Boolean, 1, "CONSIDER_MODEL_ORDER_PORT_MODEL_ORDER", "false"},
    {"considerModelOrder.noModelOrder", Boolean, 2, "CONSIDER_MODEL_ORDER_NO_MODEL_ORDER", "false"},
    {"considerModelOrder.components", Enum, 1, "CONSIDER_MODEL_ORDER_COMPONENTS", "NONE"},
    {"considerModelOrder.longEdgeStrategy", Enum, 1, "CONSIDER_MODEL_ORDER_LONG_EDGE_STRATEGY", "DUMMY_NODE_OVER"},
    {"considerModelOrder.crossingCounterNodeInfluence", Double, 1, "CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE", "0.0"},
    {"considerModelOrder.crossingCounterPortInfluence", Double, 1, "CONSIDER_MODEL_ORDER_CROSSING_COUNTER_PORT_INFLUENCE", "0.0"},
    {"considerModelOrder.groupModelOrder.cycleBreakingId", Int, 2, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID", "0"},
    {"considerModelOrder.groupModelOrder.crossingMinimizationId", Int, 14, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID", "0"},
    {"considerModelOrder.groupModelOrder.componentGroupId", Int, 14, "", "none"},
    {"considerModelOrder.groupModelOrder.cbGroupOrderStrategy", Enum, 1, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY", "ONLY_WITHIN_GROUP"},
    {"considerModelOrder.groupModelOrder.cbPreferredSourceId", Int, 1, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID", "none"},
    {"considerModelOrder.groupModelOrder.cbPreferredTargetId", Int, 1, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID", "none"},
    {"considerModelOrder.groupModelOrder.cmGroupOrderStrategy", Enum, 1, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY", "ONLY_WITHIN_GROUP"},
    {"considerModelOrder.groupModelOrder.cmEnforcedGroupOrders", Unparseable, 1, "CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS", "[1, 2, 6, 7, 10, 11]"},
};

// Registers into a fresh registry, so its contents come from this one call, and walks both lists
// in step.
TEST(LayeredOptions, RecordsInRegistrationOrder) {
    LayoutMetaDataRegistry registry;
    register_layered_options(registry);
    // Has to stop the test on a mismatch, because the loop indexes the registry with positions
    // taken from RECORDS.
    ASSERT_EQ(registry.size(), RECORDS.size());
    for (std::size_t i = 0; i < RECORDS.size(); ++i) {
        const Record& expected = RECORDS[i];
        const auto& record = registry.options()[i];
        const std::string id = std::string(PREFIX) + std::string(expected.suffix);
        // On failure prints the position counted from 1; the later checks print the identifier,
        // which is the better label once it is known to match.
        EXPECT_EQ(record.id, id) << i + 1;
        EXPECT_EQ(record.option_type, expected.kind) << id;
        EXPECT_EQ(record.targets, expected.targets) << id;
        // Holds in both directions: an Enum record must have a parser and a record of another kind
        // must not.
        EXPECT_EQ(record.parser != nullptr, expected.kind == Enum) << id;
        // The group is the path between the prefix and the last segment.
        const std::size_t dot = expected.suffix.rfind('.');
        // For "layering.minWidth.upperBoundOnWidth" the last dot is at index 17, so the group is
        // "layering.minWidth"; "mergeEdges" has no dot and gets an empty group. A group can equal
        // another option's suffix: "nodePlacement.networkSimplex.nodeFlexibility.default" has the
        // group "nodePlacement.networkSimplex.nodeFlexibility", itself an option.
        EXPECT_EQ(record.group, dot == std::string_view::npos ? "" : expected.suffix.substr(0, dot)) << id;
        // Entry 5 is the one option with an older identifier; the others must have none.
        EXPECT_EQ(record.legacy_ids.size(), i == 5 ? 1u : 0u) << id;
        // The list-valued records never read a value from text.
        if (expected.kind == Unparseable) {
            // Tries text shaped like a list and text shaped like a single number, and both must
            // give a null result.
            EXPECT_EQ(record.parse_value("[1, 2]"), nullptr) << id;
            EXPECT_EQ(record.parse_value("1"), nullptr) << id;
        }
    }
    // The older identifier resolves to the current record. Comparing addresses shows that the
    // lookup returns the registry's own entry and not a copy or a second record.
    EXPECT_EQ(registry.option_by_id("org.vedidiz.ruv.layered.northOrSouthPort"), &registry.options()[5]);
    // The suffix search must know the older names too, not just the current identifiers.
    EXPECT_EQ(registry.option_by_suffix("northOrSouthPort"), &registry.options()[5]);
    // A literal check of one nested group, independent of the rfind and substr calculation used in
    // the loop.
    EXPECT_EQ(registry.options()[15].group, "layering.minWidth");
}

// Goes from the records to the constants and then through the eight core identifiers. Together
// with the two counts this covers the whole map: 83 entries are reached from RECORDS, eight from
// core_ids, and 83 + 8 = 91 leaves none unchecked.
TEST(LayeredOptions, EveryConstantWithItsDefault) {
    std::size_t with_constant = 0;
    for (const Record& r : RECORDS) {
        // Five options are registered without a C++ constant, so there is nothing to look up for
        // them; their records are covered by the registration test.
        if (r.constant.empty()) continue;
        ++with_constant;
        // The map is keyed by std::string, so the view is converted for the lookup.
        const auto it = constants().find(std::string(r.constant));
        // Must end the test when the name is missing, since the next lines dereference the
        // iterator.
        ASSERT_NE(it, constants().end()) << r.constant;
        EXPECT_EQ(it->second.id, std::string(PREFIX) + std::string(r.suffix)) << r.constant;
        EXPECT_EQ(it->second.default_text, r.default_text) << r.constant;
    }
    // Catches a constant name that was emptied in RECORDS, which the loop would otherwise skip
    // without a failure.
    EXPECT_EQ(with_constant, 83u);

    // Listed apart because these identifiers lack the "layered" segment of PREFIX and have no
    // entry in RECORDS.
    const std::map<std::string, Constant> core_ids{
        {"DIRECTION", {"org.vedidiz.ruv.direction", "UNDEFINED"}},
        {"EDGE_ROUTING", {"org.vedidiz.ruv.edgeRouting", "ORTHOGONAL"}},
        {"PADDING", {"org.vedidiz.ruv.padding", "[top=12.0,left=12.0,bottom=12.0,right=12.0]"}},
        {"ASPECT_RATIO", {"org.vedidiz.ruv.aspectRatio", "1.6"}},
        {"PRIORITY", {"org.vedidiz.ruv.priority", "0"}},
        {"RANDOM_SEED", {"org.vedidiz.ruv.randomSeed", "1"}},
        {"SEPARATE_CONNECTED_COMPONENTS", {"org.vedidiz.ruv.separateConnectedComponents", "true"}},
        {"PORT_BORDER_OFFSET", {"org.vedidiz.ruv.port.borderOffset", "0.0"}},
    };
    for (const auto& [name, expected] : core_ids) {
        // at() throws std::out_of_range for a missing name, which GoogleTest reports as a failure
        // of the test.
        const Constant& actual = constants().at(name);
        EXPECT_EQ(actual.id, expected.id) << name;
        EXPECT_EQ(actual.default_text, expected.default_text) << name;
    }
    // One more or one fewer CONST entry ends up here, including a constant added to the map
    // without an expectation in either table.
    EXPECT_EQ(constants().size(), 91u);
    // The layered default differs from the core constant's; 1.6 is the double, not a widened float.
    EXPECT_EQ(morvik::core::options_gen::EDGE_ROUTING.make_default(), morvik::core::options_gen::EdgeRouting::UNDEFINED);
    // The unqualified name is the layered constant; the core one has to be written with its full
    // namespace, as in the line above.
    EXPECT_EQ(ASPECT_RATIO.make_default(), 1.6);
    // 1.6f widened to double is about 1.6000000238, so a default that had passed through a float
    // would fail here.
    EXPECT_NE(ASPECT_RATIO.make_default(), static_cast<double>(1.6f));
}

// Checks the enumeration directly through its names, texts and ordinal, since no registry record
// or constant is involved.
TEST(LayeredOptions, PortTypeIsAnUnregisteredEnumeration) {
    EXPECT_EQ(morvik::graph::enum_names<PortType>().size(), 3u);
    EXPECT_EQ(morvik::graph::java_text(PortType::UNDEFINED), "UNDEFINED");
    // Fixes the numeric position of INPUT, so reordering the enumerators in a way that moves it is
    // noticed even if the texts stay the same.
    EXPECT_EQ(morvik::graph::ordinal(PortType::INPUT), 1u);
    EXPECT_EQ(morvik::graph::java_text(PortType::OUTPUT), "OUTPUT");
}

}  // namespace
