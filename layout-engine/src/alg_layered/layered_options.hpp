// The layered algorithm's option keys and their registration. Keys read the layered defaults; the
// registration makes the layered identifiers known to the option registry so that input values are
// parsed and stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "alg_layered/options/layered_enums.hpp"
#include "core/data/option.hpp"
#include "core/options_gen/core_enums.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
// Declares the typed keys through which the layered algorithm reads its settings, with the
// function that records them in the option registry. A key joins a dotted identifier, a mask of
// the graph elements it may be set on and, for most, a small function that yields the default. The
// identifier is what ties a key to its registered record and to input text, so the two sides must
// agree on its spelling. Keys near the end instead wrap core identifiers, so a value stored under
// the core name is found while the fallback is the layered one. The registry is only forward
// declared because it is used here by reference alone.
class LayoutMetaDataRegistry;
}

namespace morvik::alg_layered::options_gen {

// Appends the 88 layered option records, in their fixed order.
void register_layered_options(core::data::LayoutMetaDataRegistry& registry);

// The pattern used by the keys below: inline gives one shared object across all translation units,
// and constinit makes the compiler reject a key that would need run-time construction. Static
// initialisers elsewhere can therefore read a key without depending on initialisation order. The
// default is a captureless function, not a stored value, so that types which allocate, such as
// vectors, can follow the same pattern.
inline constinit const core::data::Option<DirectionCongruency> DIRECTION_CONGRUENCY{
    "org.vedidiz.ruv.layered.directionCongruency", core::data::TARGET_PARENTS,
    [] { return DirectionCongruency::READING_DIRECTION; }};
inline constinit const core::data::Option<bool> FEEDBACK_EDGES{
    "org.vedidiz.ruv.layered.feedbackEdges", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<InteractiveReferencePoint> INTERACTIVE_REFERENCE_POINT{
    "org.vedidiz.ruv.layered.interactiveReferencePoint", core::data::TARGET_PARENTS,
    [] { return InteractiveReferencePoint::CENTER; }};
inline constinit const core::data::Option<bool> MERGE_EDGES{
    "org.vedidiz.ruv.layered.mergeEdges", core::data::TARGET_PARENTS, [] { return false; }};
// Starts as true while mergeEdges starts as false. The two have separate identifiers, so setting
// one leaves the other at its own default.
inline constinit const core::data::Option<bool> MERGE_HIERARCHY_EDGES{
    "org.vedidiz.ruv.layered.mergeHierarchyEdges", core::data::TARGET_PARENTS, [] { return true; }};
// The one option of the system with a legacy identifier.
inline constexpr std::string_view NORTH_OR_SOUTH_PORT_LEGACY_IDS[] = {"org.vedidiz.ruv.layered.northOrSouthPort"};
// The list of old identifiers is the last positional argument, so the two nullptr entries have to
// stay to fill the slots before it. The array is declared ahead of this key and has static
// storage, which lets the constant-initialised key refer to it for the whole run.
inline constinit const core::data::Option<bool> ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES{
    "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides", core::data::TARGET_PORTS, [] { return false; }, nullptr,
    nullptr, NORTH_OR_SOUTH_PORT_LEGACY_IDS};
inline constinit const core::data::Option<PortSortingStrategy> PORT_SORTING_STRATEGY{
    "org.vedidiz.ruv.layered.portSortingStrategy", core::data::TARGET_PARENTS,
    [] { return PortSortingStrategy::INPUT_ORDER; }};
inline constinit const core::data::Option<std::int32_t> THOROUGHNESS{
    "org.vedidiz.ruv.layered.thoroughness", core::data::TARGET_PARENTS, [] { return 7; }};
inline constinit const core::data::Option<bool> UNNECESSARY_BENDPOINTS{
    "org.vedidiz.ruv.layered.unnecessaryBendpoints", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<bool> GENERATE_POSITION_AND_LAYER_IDS{
    "org.vedidiz.ruv.layered.generatePositionAndLayerIds", core::data::TARGET_PARENTS, [] { return false; }};
// GREEDY here belongs to CycleBreakingStrategy; the validify key further down uses an enumerator
// of the same name from another enum. The two choices are unrelated.
inline constinit const core::data::Option<CycleBreakingStrategy> CYCLE_BREAKING_STRATEGY{
    "org.vedidiz.ruv.layered.cycleBreaking.strategy", core::data::TARGET_PARENTS,
    [] { return CycleBreakingStrategy::GREEDY; }};
inline constinit const core::data::Option<LayeringStrategy> LAYERING_STRATEGY{
    "org.vedidiz.ruv.layered.layering.strategy", core::data::TARGET_PARENTS,
    [] { return LayeringStrategy::NETWORK_SIMPLEX; }};
// Set on single nodes, unlike the layering strategy above, which is set on the parent. NONE is an
// ordinary enumerator, so a node that states NONE and a node that states nothing give the same
// value when read with the default.
inline constinit const core::data::Option<LayerConstraint> LAYERING_LAYER_CONSTRAINT{
    "org.vedidiz.ruv.layered.layering.layerConstraint", core::data::TARGET_NODES, [] { return LayerConstraint::NONE; }};
// Has no default, so a missing choice stays distinct from every integer, 0 included. Adding a
// default would make unconstrained nodes look constrained, so code that reads this key should ask
// whether it is present before using the number.
inline constinit const core::data::Option<std::int32_t> LAYERING_LAYER_CHOICE_CONSTRAINT{
    "org.vedidiz.ruv.layered.layering.layerChoiceConstraint", core::data::TARGET_NODES};
// Uses -1 as the fallback, outside the range of zero-based indices. An explicit -1 cannot be told
// from an unset value through the default, in contrast to the choice constraint above, which has
// no fallback at all.
inline constinit const core::data::Option<std::int32_t> LAYERING_LAYER_ID{
    "org.vedidiz.ruv.layered.layering.layerId", core::data::TARGET_NODES, [] { return -1; }};
inline constinit const core::data::Option<std::int32_t> LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH{
    "org.vedidiz.ruv.layered.layering.minWidth.upperBoundOnWidth", core::data::TARGET_PARENTS, [] { return 4; }};
inline constinit const core::data::Option<std::int32_t> LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR{
    "org.vedidiz.ruv.layered.layering.minWidth.upperLayerEstimationScalingFactor", core::data::TARGET_PARENTS,
    [] { return 2; }};
inline constinit const core::data::Option<NodePromotionStrategy> LAYERING_NODE_PROMOTION_STRATEGY{
    "org.vedidiz.ruv.layered.layering.nodePromotion.strategy", core::data::TARGET_PARENTS,
    [] { return NodePromotionStrategy::NONE; }};
// The count of 0 goes with the strategy default of NONE above. They are separate keys, so choosing
// a strategy does not change this number.
inline constinit const core::data::Option<std::int32_t> LAYERING_NODE_PROMOTION_MAX_ITERATIONS{
    "org.vedidiz.ruv.layered.layering.nodePromotion.maxIterations", core::data::TARGET_PARENTS, [] { return 0; }};
// The default is the largest std::int32_t, so no layer size held in that type can exceed it and
// the bound does not restrict anything until it is set. Arithmetic on it needs a wider type:
// 2147483647 + 1 already overflows 32 bits.
inline constinit const core::data::Option<std::int32_t> LAYERING_COFFMAN_GRAHAM_LAYER_BOUND{
    "org.vedidiz.ruv.layered.layering.coffmanGraham.layerBound", core::data::TARGET_PARENTS, [] { return 2147483647; }};
inline constinit const core::data::Option<CrossingMinimizationStrategy> CROSSING_MINIMIZATION_STRATEGY{
    "org.vedidiz.ruv.layered.crossingMinimization.strategy", core::data::TARGET_PARENTS,
    [] { return CrossingMinimizationStrategy::LAYER_SWEEP; }};
inline constinit const core::data::Option<bool> CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER{
    "org.vedidiz.ruv.layered.crossingMinimization.forceNodeModelOrder", core::data::TARGET_PARENTS,
    [] { return false; }};
// A fraction held as double. The literal 0.1 has no exact binary form, so compare the value with
// an ordering or a tolerance, not with equality against a computed number.
inline constinit const core::data::Option<double> CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS{
    "org.vedidiz.ruv.layered.crossingMinimization.hierarchicalSweepiness", core::data::TARGET_PARENTS,
    [] { return 0.1; }};
inline constinit const core::data::Option<bool> CROSSING_MINIMIZATION_SEMI_INTERACTIVE{
    "org.vedidiz.ruv.layered.crossingMinimization.semiInteractive", core::data::TARGET_PARENTS, [] { return false; }};
// Holds text, not a node handle, so whatever it refers to has to be resolved by the reader. No
// default is given, which keeps a missing entry apart from a string that is present but empty.
inline constinit const core::data::Option<std::string> CROSSING_MINIMIZATION_IN_LAYER_PRED_OF{
    "org.vedidiz.ruv.layered.crossingMinimization.inLayerPredOf", core::data::TARGET_NODES};
// Same type and same target as the predecessor key above, so the compiler will not notice if the
// two are swapped. Only the identifier separates them.
inline constinit const core::data::Option<std::string> CROSSING_MINIMIZATION_IN_LAYER_SUCC_OF{
    "org.vedidiz.ruv.layered.crossingMinimization.inLayerSuccOf", core::data::TARGET_NODES};
// Follows the layer choice constraint: no default, so position 0 is a real request and not the
// sign of an unset value. The positionId key below takes the other approach, with -1 as its
// fallback.
inline constinit const core::data::Option<std::int32_t> CROSSING_MINIMIZATION_POSITION_CHOICE_CONSTRAINT{
    "org.vedidiz.ruv.layered.crossingMinimization.positionChoiceConstraint", core::data::TARGET_NODES};
inline constinit const core::data::Option<std::int32_t> CROSSING_MINIMIZATION_POSITION_ID{
    "org.vedidiz.ruv.layered.crossingMinimization.positionId", core::data::TARGET_NODES, [] { return -1; }};
inline constinit const core::data::Option<std::int32_t> CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.activationThreshold", core::data::TARGET_PARENTS,
    [] { return 40; }};
// Shares the type GreedySwitchType with the hierarchical key below but not its default: TWO_SIDED
// here, OFF there. The identifiers differ before the last dot, greedySwitch against
// greedySwitchHierarchical, so setting one does not affect the other.
inline constinit const core::data::Option<GreedySwitchType> CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.type", core::data::TARGET_PARENTS,
    [] { return GreedySwitchType::TWO_SIDED; }};
inline constinit const core::data::Option<GreedySwitchType> CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitchHierarchical.type", core::data::TARGET_PARENTS,
    [] { return GreedySwitchType::OFF; }};
inline constinit const core::data::Option<NodePlacementStrategy> NODE_PLACEMENT_STRATEGY{
    "org.vedidiz.ruv.layered.nodePlacement.strategy", core::data::TARGET_PARENTS,
    [] { return NodePlacementStrategy::BRANDES_KOEPF; }};
// A bool with three readable states: true, false and not set. Supplying a default of false would
// merge the last two, and code could no longer tell a user's refusal from silence.
inline constinit const core::data::Option<bool> NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES{
    "org.vedidiz.ruv.layered.nodePlacement.favorStraightEdges", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<EdgeStraighteningStrategy> NODE_PLACEMENT_BK_EDGE_STRAIGHTENING{
    "org.vedidiz.ruv.layered.nodePlacement.bk.edgeStraightening", core::data::TARGET_PARENTS,
    [] { return EdgeStraighteningStrategy::IMPROVE_STRAIGHTNESS; }};
inline constinit const core::data::Option<FixedAlignment> NODE_PLACEMENT_BK_FIXED_ALIGNMENT{
    "org.vedidiz.ruv.layered.nodePlacement.bk.fixedAlignment", core::data::TARGET_PARENTS,
    [] { return FixedAlignment::NONE; }};
inline constinit const core::data::Option<double> NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING{
    "org.vedidiz.ruv.layered.nodePlacement.linearSegments.deflectionDampening", core::data::TARGET_PARENTS,
    [] { return 0.3; }};
// The value for one node, deliberately distinct from the key below, which is set on the parent and
// ends in ".default". With no default here, a node that says NONE differs from a node that says
// nothing, which leaves room for the parent's value in the second case. A default on this key
// would hide the parent's setting whenever the value is read with its fallback.
inline constinit const core::data::Option<NodeFlexibility> NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY{
    "org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility", core::data::TARGET_NODES};
// The identifier of the node key above is a prefix of this one, so identifiers must be compared
// whole. Here a fallback of NONE does exist, so the parent level yields a value even when nothing
// was set.
inline constinit const core::data::Option<NodeFlexibility> NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT{
    "org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility.default", core::data::TARGET_PARENTS,
    [] { return NodeFlexibility::NONE; }};
// Self-loop distribution and ordering are set on the node that owns the loops, whereas the spline
// and polyline routing keys after them are set on the parent.
inline constinit const core::data::Option<SelfLoopDistributionStrategy> EDGE_ROUTING_SELF_LOOP_DISTRIBUTION{
    "org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution", core::data::TARGET_NODES,
    [] { return SelfLoopDistributionStrategy::NORTH; }};
inline constinit const core::data::Option<SelfLoopOrderingStrategy> EDGE_ROUTING_SELF_LOOP_ORDERING{
    "org.vedidiz.ruv.layered.edgeRouting.selfLoopOrdering", core::data::TARGET_NODES,
    [] { return SelfLoopOrderingStrategy::STACKED; }};
inline constinit const core::data::Option<SplineRoutingMode> EDGE_ROUTING_SPLINES_MODE{
    "org.vedidiz.ruv.layered.edgeRouting.splines.mode", core::data::TARGET_PARENTS,
    [] { return SplineRoutingMode::SLOPPY; }};
inline constinit const core::data::Option<double> EDGE_ROUTING_SPLINES_SLOPPY_LAYER_SPACING_FACTOR{
    "org.vedidiz.ruv.layered.edgeRouting.splines.sloppy.layerSpacingFactor", core::data::TARGET_PARENTS,
    [] { return 0.2; }};
// Written as 2.0 and not 2 because the lambda's return type is deduced from the literal: 2 would
// make it a function returning int, which does not match the option's double. The same holds for
// the other double defaults.
inline constinit const core::data::Option<double> EDGE_ROUTING_POLYLINE_SLOPED_EDGE_ZONE_WIDTH{
    "org.vedidiz.ruv.layered.edgeRouting.polyline.slopedEdgeZoneWidth", core::data::TARGET_PARENTS, [] { return 2.0; }};
inline constinit const core::data::Option<double> SPACING_BASE_VALUE{
    "org.vedidiz.ruv.layered.spacing.baseValue", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<double> SPACING_EDGE_NODE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.edgeNodeBetweenLayers", core::data::TARGET_PARENTS, [] { return 10.0; }};
inline constinit const core::data::Option<double> SPACING_EDGE_EDGE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers", core::data::TARGET_PARENTS, [] { return 10.0; }};
inline constinit const core::data::Option<double> SPACING_NODE_NODE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.nodeNodeBetweenLayers", core::data::TARGET_PARENTS, [] { return 20.0; }};
// One of three edge priorities with the same type, target and default of 0. They are independent
// keys, and all three are also separate from the core PRIORITY wrapped at the end, so a value
// given to one is not seen through another.
inline constinit const core::data::Option<std::int32_t> PRIORITY_DIRECTION{
    "org.vedidiz.ruv.layered.priority.direction", core::data::TARGET_EDGES, [] { return 0; }};
inline constinit const core::data::Option<std::int32_t> PRIORITY_SHORTNESS{
    "org.vedidiz.ruv.layered.priority.shortness", core::data::TARGET_EDGES, [] { return 0; }};
inline constinit const core::data::Option<std::int32_t> PRIORITY_STRAIGHTNESS{
    "org.vedidiz.ruv.layered.priority.straightness", core::data::TARGET_EDGES, [] { return 0; }};
// Concerns compaction only and starts as false. SEPARATE_CONNECTED_COMPONENTS near the end is a
// different key, under a core identifier, and starts as true.
inline constinit const core::data::Option<bool> COMPACTION_CONNECTED_COMPONENTS{
    "org.vedidiz.ruv.layered.compaction.connectedComponents", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<GraphCompactionStrategy> COMPACTION_POST_COMPACTION_STRATEGY{
    "org.vedidiz.ruv.layered.compaction.postCompaction.strategy", core::data::TARGET_PARENTS,
    [] { return GraphCompactionStrategy::NONE; }};
inline constinit const core::data::Option<ConstraintCalculationStrategy> COMPACTION_POST_COMPACTION_CONSTRAINTS{
    "org.vedidiz.ruv.layered.compaction.postCompaction.constraints", core::data::TARGET_PARENTS,
    [] { return ConstraintCalculationStrategy::SCANLINE; }};
// The switch is separate from its two numbers below. Setting the threshold or the tree height
// leaves this value false, and turning it on picks up 16 and 5 unless they are set as well.
inline constinit const core::data::Option<bool> HIGH_DEGREE_NODES_TREATMENT{
    "org.vedidiz.ruv.layered.highDegreeNodes.treatment", core::data::TARGET_PARENTS, [] { return false; }};
inline constinit const core::data::Option<std::int32_t> HIGH_DEGREE_NODES_THRESHOLD{
    "org.vedidiz.ruv.layered.highDegreeNodes.threshold", core::data::TARGET_PARENTS, [] { return 16; }};
inline constinit const core::data::Option<std::int32_t> HIGH_DEGREE_NODES_TREE_HEIGHT{
    "org.vedidiz.ruv.layered.highDegreeNodes.treeHeight", core::data::TARGET_PARENTS, [] { return 5; }};
// OFF by default, yet the keys of this group mostly carry usable defaults, so a graph can select a
// strategy without setting them. The exceptions are the two index lists, cuts and
// forbiddenIndices, which have none.
inline constinit const core::data::Option<WrappingStrategy> WRAPPING_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.strategy", core::data::TARGET_PARENTS, [] { return WrappingStrategy::OFF; }};
inline constinit const core::data::Option<double> WRAPPING_ADDITIONAL_EDGE_SPACING{
    "org.vedidiz.ruv.layered.wrapping.additionalEdgeSpacing", core::data::TARGET_PARENTS, [] { return 10.0; }};
// 1.0 is the neutral value for a multiplier, whereas 0.0 would wipe out whatever is scaled by it.
inline constinit const core::data::Option<double> WRAPPING_CORRECTION_FACTOR{
    "org.vedidiz.ruv.layered.wrapping.correctionFactor", core::data::TARGET_PARENTS, [] { return 1.0; }};
inline constinit const core::data::Option<CuttingStrategy> WRAPPING_CUTTING_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.cutting.strategy", core::data::TARGET_PARENTS,
    [] { return CuttingStrategy::MSD; }};
// An index list with no default, so a list that was never given differs from one given as empty.
// Code that indexes into it has to handle both cases, since neither has a first element.
inline constinit const core::data::Option<std::vector<std::int32_t>> WRAPPING_CUTTING_CUTS{
    "org.vedidiz.ruv.layered.wrapping.cutting.cuts", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<std::int32_t> WRAPPING_CUTTING_MSD_FREEDOM{
    "org.vedidiz.ruv.layered.wrapping.cutting.msd.freedom", core::data::TARGET_PARENTS, [] { return 1; }};
inline constinit const core::data::Option<ValidifyStrategy> WRAPPING_VALIDIFY_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.validify.strategy", core::data::TARGET_PARENTS,
    [] { return ValidifyStrategy::GREEDY; }};
inline constinit const core::data::Option<std::vector<std::int32_t>> WRAPPING_VALIDIFY_FORBIDDEN_INDICES{
    "org.vedidiz.ruv.layered.wrapping.validify.forbiddenIndices", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<bool> WRAPPING_MULTI_EDGE_IMPROVE_CUTS{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.improveCuts", core::data::TARGET_PARENTS, [] { return true; }};
inline constinit const core::data::Option<double> WRAPPING_MULTI_EDGE_DISTANCE_PENALTY{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.distancePenalty", core::data::TARGET_PARENTS, [] { return 2.0; }};
inline constinit const core::data::Option<bool> WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.improveWrappedEdges", core::data::TARGET_PARENTS, [] { return true; }};
// The strategy is chosen on the parent, but the three unzipping keys below it are set on nodes.
// Code that reads them needs both the graph's properties and those of the node concerned.
inline constinit const core::data::Option<LayerUnzippingStrategy> LAYER_UNZIPPING_STRATEGY{
    "org.vedidiz.ruv.layered.layerUnzipping.strategy", core::data::TARGET_PARENTS,
    [] { return LayerUnzippingStrategy::NONE; }};
inline constinit const core::data::Option<bool> LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH{
    "org.vedidiz.ruv.layered.layerUnzipping.minimizeEdgeLength", core::data::TARGET_NODES, [] { return false; }};
inline constinit const core::data::Option<std::int32_t> LAYER_UNZIPPING_LAYER_SPLIT{
    "org.vedidiz.ruv.layered.layerUnzipping.layerSplit", core::data::TARGET_NODES, [] { return 2; }};
inline constinit const core::data::Option<bool> LAYER_UNZIPPING_RESET_ON_LONG_EDGES{
    "org.vedidiz.ruv.layered.layerUnzipping.resetOnLongEdges", core::data::TARGET_NODES, [] { return true; }};
inline constinit const core::data::Option<EdgeLabelSideSelection> EDGE_LABELS_SIDE_SELECTION{
    "org.vedidiz.ruv.layered.edgeLabels.sideSelection", core::data::TARGET_PARENTS,
    [] { return EdgeLabelSideSelection::SMART_DOWN; }};
// Targets are flags joined with |, so this key may be set on a parent or on a single label. The
// default is the same at both levels, so a label read with its fallback yields MEDIAN_LAYER even
// if its parent says otherwise; honouring the parent requires a presence check on the label first.
inline constinit const core::data::Option<CenterEdgeLabelPlacementStrategy> EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY{
    "org.vedidiz.ruv.layered.edgeLabels.centerLabelPlacementStrategy",
    core::data::TARGET_PARENTS | core::data::TARGET_LABELS,
    [] { return CenterEdgeLabelPlacementStrategy::MEDIAN_LAYER; }};
inline constinit const core::data::Option<OrderingStrategy> CONSIDER_MODEL_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.strategy", core::data::TARGET_PARENTS,
    [] { return OrderingStrategy::NONE; }};
inline constinit const core::data::Option<bool> CONSIDER_MODEL_ORDER_PORT_MODEL_ORDER{
    "org.vedidiz.ruv.layered.considerModelOrder.portModelOrder", core::data::TARGET_PARENTS, [] { return false; }};
// Set on nodes, unlike its neighbours in the model order group, and phrased as a negative: true
// opts a node out, and the default false leaves it in.
inline constinit const core::data::Option<bool> CONSIDER_MODEL_ORDER_NO_MODEL_ORDER{
    "org.vedidiz.ruv.layered.considerModelOrder.noModelOrder", core::data::TARGET_NODES, [] { return false; }};
inline constinit const core::data::Option<ComponentOrderingStrategy> CONSIDER_MODEL_ORDER_COMPONENTS{
    "org.vedidiz.ruv.layered.considerModelOrder.components", core::data::TARGET_PARENTS,
    [] { return ComponentOrderingStrategy::NONE; }};
inline constinit const core::data::Option<LongEdgeOrderingStrategy> CONSIDER_MODEL_ORDER_LONG_EDGE_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.longEdgeStrategy", core::data::TARGET_PARENTS,
    [] { return LongEdgeOrderingStrategy::DUMMY_NODE_OVER; }};
// With 0.0 a weighted term contributes nothing, so node and port influence both start without
// effect. The port key below has the same type and default, so a mix-up between them would show
// only once one of them is set.
inline constinit const core::data::Option<double> CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE{
    "org.vedidiz.ruv.layered.considerModelOrder.crossingCounterNodeInfluence", core::data::TARGET_PARENTS,
    [] { return 0.0; }};
inline constinit const core::data::Option<double> CONSIDER_MODEL_ORDER_CROSSING_COUNTER_PORT_INFLUENCE{
    "org.vedidiz.ruv.layered.considerModelOrder.crossingCounterPortInfluence", core::data::TARGET_PARENTS,
    [] { return 0.0; }};
inline constinit const core::data::Option<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cycleBreakingId", core::data::TARGET_NODES,
    [] { return 0; }};
// Accepts nodes, edges and ports, where cycleBreakingId above accepts nodes only. Elements without
// a setting all read as 0 and so share one id, the same as elements given 0 explicitly.
inline constinit const core::data::Option<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.crossingMinimizationId",
    core::data::TARGET_NODES | core::data::TARGET_EDGES | core::data::TARGET_PORTS,
    [] { return 0; }};
// Has the same three targets as crossingMinimizationId but no default. An element without a
// component group is thus distinct from one placed in group 0.
inline constinit const core::data::Option<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_COMPONENT_GROUP_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.componentGroupId",
    core::data::TARGET_NODES | core::data::TARGET_EDGES | core::data::TARGET_PORTS};
// The cb and cm strategy keys share the type GroupOrderStrategy and the default ONLY_WITHIN_GROUP.
// Passing one where the other is meant compiles and behaves alike until a graph sets them
// differently.
inline constinit const core::data::Option<GroupOrderStrategy> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy", core::data::TARGET_PARENTS,
    [] { return GroupOrderStrategy::ONLY_WITHIN_GROUP; }};
// The preferred source and target ids have no default because 0 is a usable id, being the fallback
// of cycleBreakingId. A default of 0 would turn an absent preference into a preference for that
// group.
inline constinit const core::data::Option<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredSourceId", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredTargetId", core::data::TARGET_PARENTS};
inline constinit const core::data::Option<GroupOrderStrategy> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy", core::data::TARGET_PARENTS,
    [] { return GroupOrderStrategy::ONLY_WITHIN_GROUP; }};
// The vector type is spelled out in the return because a lambda cannot deduce its return type from
// a bare braced list. Each call builds a fresh vector, so changing one result does not alter the
// default seen by the next reader.
inline constinit const core::data::Option<std::vector<std::int32_t>> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders", core::data::TARGET_PARENTS,
    [] { return std::vector<std::int32_t>{1, 2, 6, 7, 10, 11}; }};

// Core identifiers read by the layered algorithm with defaults of its own.
inline constinit const graph::Property<core::options_gen::Direction> DIRECTION{
    core::options_gen::DIRECTION, [] { return core::options_gen::Direction::UNDEFINED; }};
// Carries the name of the core key it wraps. Unqualified use inside this namespace finds the
// layered version with its ORTHOGONAL fallback, while core::options_gen::EDGE_ROUTING remains a
// separate object. Qualify the name in code that opens both namespaces, or the lookup becomes
// ambiguous.
inline constinit const graph::Property<core::options_gen::EdgeRouting> EDGE_ROUTING{
    core::options_gen::EDGE_ROUTING, [] { return core::options_gen::EdgeRouting::ORTHOGONAL; }};
inline constinit const graph::Property<graph::Spacing> PADDING{
    core::options_gen::PADDING, [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<double> ASPECT_RATIO{core::options_gen::ASPECT_RATIO, [] { return 1.6; }};
inline constinit const graph::Property<std::int32_t> PRIORITY{core::options_gen::PRIORITY, [] { return 0; }};
// A constant seed, so graphs that set none all start from the same value of 1 and the seed itself
// brings no variation between runs.
inline constinit const graph::Property<std::int32_t> RANDOM_SEED{core::options_gen::RANDOM_SEED, [] { return 1; }};
inline constinit const graph::Property<bool> SEPARATE_CONNECTED_COMPONENTS{
    core::options_gen::SEPARATE_CONNECTED_COMPONENTS, [] { return true; }};
// The fallback 0.0 equals a legitimate explicit offset, so a read through this key cannot tell
// whether the offset was set. Code that needs to know must test for presence.
inline constinit const graph::Property<double> PORT_BORDER_OFFSET{core::options_gen::PORT_BORDER_OFFSET, [] { return 0.0; }};

}  // namespace morvik::alg_layered::options_gen
