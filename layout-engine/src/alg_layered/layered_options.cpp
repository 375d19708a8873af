/*
 * Announces the layered algorithm's options to the layout metadata registry. A constant table
 * describes each option by its identifier, value type, text parser, legacy identifiers and the
 * kinds of element it may be set on. The registration function walks the table from top to bottom,
 * works out the option's group from its identifier and the common prefix, and hands the combined
 * record to the registry. The table holds no default values; those belong to the property keys. An
 * option missing from the table is not registered here, even if a key for it exists.
 */
#include "alg_layered/layered_options.hpp"

#include <array>
#include <span>
#include <string_view>

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/value_parsers.hpp"

namespace morvik::alg_layered::options_gen {

namespace {

namespace data = core::data;

// The start shared by the identifiers in the table, used when the group is worked out. It includes
// the final dot, so what follows in an identifier is "spacing.baseValue" or, for an option outside
// any group, a single name such as "mergeEdges". The rows spell the prefix out in full, so
// changing it here alone would leave them no longer matching it.
constexpr std::string_view PREFIX = "org.vedidiz.ruv.layered.";

// The one legacy identifier of the system.
constexpr std::array<std::string_view, 1> NORTH_OR_SOUTH_PORT_LEGACY{"org.vedidiz.ruv.layered.northOrSouthPort"};

// One row of the table, filled by position, so the order of the members here must match the order
// of the values in the rows. The table's length is written out as 88: a further row without
// raising it does not compile, while a length larger than the number of rows would leave
// value-initialised rows at the end, and the registration loop would pass these on with empty
// identifiers.
struct LayeredOption {
    // The full dotted identifier, a view of a string literal, so its characters live as long as
    // the program. It has to begin with PREFIX. Some identifiers extend others: "nodeFlexibility"
    // and "nodeFlexibility.default" are two options with different targets, so identifiers must be
    // compared whole and not by their beginning.
    std::string_view id;
    // States the kind of value and goes together with the parser. Enum rows name a parser for
    // their own enum, and the Boolean, Int, Double and String rows leave it null. Unparseable
    // marks the three list options: the cuts, the forbidden indices and the enforced group orders.
    // An option whose type changes to or from Enum therefore needs its parser changed in the same
    // edit.
    data::OptionType type;
    // Needed for enums because the type value Enum does not say which enum is meant; the template
    // argument of parse_enum does. Options may share a parser, as the two greedy switch types do,
    // since both take the same enum. A wrong template argument would still compile, as the parsers
    // have one common type here, so the argument has to be checked against the option by hand.
    data::ValueParser parser;
    // Other identifiers for the same option, empty for all rows but
    // allowNonFlowPortsToSwitchSides, which lists northOrSouthPort. The span does not own its
    // strings: it must refer to an array with static lifetime, such as the constant above, and
    // never to a temporary list written in the row.
    std::span<const std::string_view> legacy_ids;
    // The kinds of element the option applies to, joined with | when there are several. The center
    // label placement strategy, for example, names parents and labels, so it can be given for a
    // whole graph or for a single label. The crossing minimisation group id names nodes, edges and
    // ports but not parents. A kind left out here is not announced to the registry as a target.
    data::OptionTargets targets;
};

// The layered options in registration order. The integer-list options are not readable from text.
const std::array<LayeredOption, 88> LAYERED_OPTIONS{{
    {"org.vedidiz.ruv.layered.directionCongruency", data::OptionType::Enum, &data::parse_enum<DirectionCongruency>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.feedbackEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.interactiveReferencePoint", data::OptionType::Enum, &data::parse_enum<InteractiveReferencePoint>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.mergeEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.mergeHierarchyEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides", data::OptionType::Boolean, nullptr, NORTH_OR_SOUTH_PORT_LEGACY, data::TARGET_PORTS},
    {"org.vedidiz.ruv.layered.portSortingStrategy", data::OptionType::Enum, &data::parse_enum<PortSortingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.thoroughness", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.unnecessaryBendpoints", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.generatePositionAndLayerIds", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.cycleBreaking.strategy", data::OptionType::Enum, &data::parse_enum<CycleBreakingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.strategy", data::OptionType::Enum, &data::parse_enum<LayeringStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.layerConstraint", data::OptionType::Enum, &data::parse_enum<LayerConstraint>, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.layering.layerChoiceConstraint", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.layering.layerId", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.layering.minWidth.upperBoundOnWidth", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.minWidth.upperLayerEstimationScalingFactor", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.nodePromotion.strategy", data::OptionType::Enum, &data::parse_enum<NodePromotionStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.nodePromotion.maxIterations", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layering.coffmanGraham.layerBound", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.strategy", data::OptionType::Enum, &data::parse_enum<CrossingMinimizationStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.forceNodeModelOrder", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.hierarchicalSweepiness", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.semiInteractive", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.inLayerPredOf", data::OptionType::String, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.crossingMinimization.inLayerSuccOf", data::OptionType::String, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.crossingMinimization.positionChoiceConstraint", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.crossingMinimization.positionId", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.activationThreshold", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.type", data::OptionType::Enum, &data::parse_enum<GreedySwitchType>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.crossingMinimization.greedySwitchHierarchical.type", data::OptionType::Enum, &data::parse_enum<GreedySwitchType>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.strategy", data::OptionType::Enum, &data::parse_enum<NodePlacementStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.favorStraightEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.bk.edgeStraightening", data::OptionType::Enum, &data::parse_enum<EdgeStraighteningStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.bk.fixedAlignment", data::OptionType::Enum, &data::parse_enum<FixedAlignment>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.linearSegments.deflectionDampening", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility", data::OptionType::Enum, &data::parse_enum<NodeFlexibility>, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility.default", data::OptionType::Enum, &data::parse_enum<NodeFlexibility>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution", data::OptionType::Enum, &data::parse_enum<SelfLoopDistributionStrategy>, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.edgeRouting.selfLoopOrdering", data::OptionType::Enum, &data::parse_enum<SelfLoopOrderingStrategy>, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.edgeRouting.splines.mode", data::OptionType::Enum, &data::parse_enum<SplineRoutingMode>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.edgeRouting.splines.sloppy.layerSpacingFactor", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.edgeRouting.polyline.slopedEdgeZoneWidth", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.spacing.baseValue", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.spacing.edgeNodeBetweenLayers", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.spacing.nodeNodeBetweenLayers", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.priority.direction", data::OptionType::Int, nullptr, {}, data::TARGET_EDGES},
    {"org.vedidiz.ruv.layered.priority.shortness", data::OptionType::Int, nullptr, {}, data::TARGET_EDGES},
    {"org.vedidiz.ruv.layered.priority.straightness", data::OptionType::Int, nullptr, {}, data::TARGET_EDGES},
    {"org.vedidiz.ruv.layered.compaction.connectedComponents", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.compaction.postCompaction.strategy", data::OptionType::Enum, &data::parse_enum<GraphCompactionStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.compaction.postCompaction.constraints", data::OptionType::Enum, &data::parse_enum<ConstraintCalculationStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.highDegreeNodes.treatment", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.highDegreeNodes.threshold", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.highDegreeNodes.treeHeight", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.strategy", data::OptionType::Enum, &data::parse_enum<WrappingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.additionalEdgeSpacing", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.correctionFactor", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.cutting.strategy", data::OptionType::Enum, &data::parse_enum<CuttingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.cutting.cuts", data::OptionType::Unparseable, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.cutting.msd.freedom", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.validify.strategy", data::OptionType::Enum, &data::parse_enum<ValidifyStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.validify.forbiddenIndices", data::OptionType::Unparseable, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.multiEdge.improveCuts", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.multiEdge.distancePenalty", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.wrapping.multiEdge.improveWrappedEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layerUnzipping.strategy", data::OptionType::Enum, &data::parse_enum<LayerUnzippingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.layerUnzipping.minimizeEdgeLength", data::OptionType::Boolean, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.layerUnzipping.layerSplit", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.layerUnzipping.resetOnLongEdges", data::OptionType::Boolean, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.edgeLabels.sideSelection", data::OptionType::Enum, &data::parse_enum<EdgeLabelSideSelection>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.edgeLabels.centerLabelPlacementStrategy", data::OptionType::Enum, &data::parse_enum<CenterEdgeLabelPlacementStrategy>, {}, data::TARGET_PARENTS | data::TARGET_LABELS},
    {"org.vedidiz.ruv.layered.considerModelOrder.strategy", data::OptionType::Enum, &data::parse_enum<OrderingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.portModelOrder", data::OptionType::Boolean, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.noModelOrder", data::OptionType::Boolean, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.considerModelOrder.components", data::OptionType::Enum, &data::parse_enum<ComponentOrderingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.longEdgeStrategy", data::OptionType::Enum, &data::parse_enum<LongEdgeOrderingStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.crossingCounterNodeInfluence", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.crossingCounterPortInfluence", data::OptionType::Double, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cycleBreakingId", data::OptionType::Int, nullptr, {}, data::TARGET_NODES},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.crossingMinimizationId", data::OptionType::Int, nullptr, {}, data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.componentGroupId", data::OptionType::Int, nullptr, {}, data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy", data::OptionType::Enum, &data::parse_enum<GroupOrderStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredSourceId", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredTargetId", data::OptionType::Int, nullptr, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy", data::OptionType::Enum, &data::parse_enum<GroupOrderStrategy>, {}, data::TARGET_PARENTS},
    {"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders", data::OptionType::Unparseable, nullptr, {}, data::TARGET_PARENTS},}};

}  // namespace

// Writes into the registry the caller passes in and keeps no state of its own, so separate
// registries can be filled by separate calls. The internal keys of the algorithm, such as ORIGIN
// or MODEL_ORDER, must stay out of the table, because registering them would open them to input.
void register_layered_options(data::LayoutMetaDataRegistry& registry) {
    // Rows are taken by reference and in table order, so moving a row changes the order of
    // registration.
    for (const LayeredOption& option : LAYERED_OPTIONS) {
        // The values are given by position in the order of OptionData, which puts type and parser
        // before the identifier, unlike the row. The group is the one value not stored in the
        // table: deriving it from the identifier keeps the two from drifting apart when an option
        // is renamed. For "org.vedidiz.ruv.layered.spacing.baseValue" the call receives that whole
        // text along with the prefix that ends before "spacing". Identifier and legacy list are
        // views of static data, so they remain valid after this function returns.
        registry.register_option(data::OptionData{option.type, option.parser, option.id,
                                                  data::option_group(option.id, PREFIX), option.legacy_ids,
                                                  option.targets});
    }
}

}  // namespace morvik::alg_layered::options_gen
