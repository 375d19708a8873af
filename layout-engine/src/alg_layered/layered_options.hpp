// The layered algorithm's option keys and their registration. Keys read the layered defaults; the
// registration makes the layered identifiers known to the option registry so that input values are
// parsed and stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "alg_layered/options/layered_enums.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::alg_layered::options_gen {

// Appends the 88 layered option records, in their fixed order.
void register_layered_options(core::data::LayoutMetaDataRegistry& registry);

inline constinit const graph::Property<DirectionCongruency> DIRECTION_CONGRUENCY{
    "org.vedidiz.ruv.layered.directionCongruency", [] { return DirectionCongruency::READING_DIRECTION; }};
inline constinit const graph::Property<bool> FEEDBACK_EDGES{
    "org.vedidiz.ruv.layered.feedbackEdges", [] { return false; }};
inline constinit const graph::Property<InteractiveReferencePoint> INTERACTIVE_REFERENCE_POINT{
    "org.vedidiz.ruv.layered.interactiveReferencePoint", [] { return InteractiveReferencePoint::CENTER; }};
inline constinit const graph::Property<bool> MERGE_EDGES{
    "org.vedidiz.ruv.layered.mergeEdges", [] { return false; }};
inline constinit const graph::Property<bool> MERGE_HIERARCHY_EDGES{
    "org.vedidiz.ruv.layered.mergeHierarchyEdges", [] { return true; }};
inline constinit const graph::Property<bool> ALLOW_NON_FLOW_PORTS_TO_SWITCH_SIDES{
    "org.vedidiz.ruv.layered.allowNonFlowPortsToSwitchSides", [] { return false; }};
inline constinit const graph::Property<PortSortingStrategy> PORT_SORTING_STRATEGY{
    "org.vedidiz.ruv.layered.portSortingStrategy", [] { return PortSortingStrategy::INPUT_ORDER; }};
inline constinit const graph::Property<std::int32_t> THOROUGHNESS{
    "org.vedidiz.ruv.layered.thoroughness", [] { return 7; }};
inline constinit const graph::Property<bool> UNNECESSARY_BENDPOINTS{
    "org.vedidiz.ruv.layered.unnecessaryBendpoints", [] { return false; }};
inline constinit const graph::Property<bool> GENERATE_POSITION_AND_LAYER_IDS{
    "org.vedidiz.ruv.layered.generatePositionAndLayerIds", [] { return false; }};
inline constinit const graph::Property<CycleBreakingStrategy> CYCLE_BREAKING_STRATEGY{
    "org.vedidiz.ruv.layered.cycleBreaking.strategy", [] { return CycleBreakingStrategy::GREEDY; }};
inline constinit const graph::Property<LayeringStrategy> LAYERING_STRATEGY{
    "org.vedidiz.ruv.layered.layering.strategy", [] { return LayeringStrategy::NETWORK_SIMPLEX; }};
inline constinit const graph::Property<LayerConstraint> LAYERING_LAYER_CONSTRAINT{
    "org.vedidiz.ruv.layered.layering.layerConstraint", [] { return LayerConstraint::NONE; }};
inline constinit const graph::Property<std::int32_t> LAYERING_LAYER_ID{
    "org.vedidiz.ruv.layered.layering.layerId", [] { return -1; }};
inline constinit const graph::Property<std::int32_t> LAYERING_MIN_WIDTH_UPPER_BOUND_ON_WIDTH{
    "org.vedidiz.ruv.layered.layering.minWidth.upperBoundOnWidth", [] { return 4; }};
inline constinit const graph::Property<std::int32_t> LAYERING_MIN_WIDTH_UPPER_LAYER_ESTIMATION_SCALING_FACTOR{
    "org.vedidiz.ruv.layered.layering.minWidth.upperLayerEstimationScalingFactor", [] { return 2; }};
inline constinit const graph::Property<NodePromotionStrategy> LAYERING_NODE_PROMOTION_STRATEGY{
    "org.vedidiz.ruv.layered.layering.nodePromotion.strategy", [] { return NodePromotionStrategy::NONE; }};
inline constinit const graph::Property<std::int32_t> LAYERING_NODE_PROMOTION_MAX_ITERATIONS{
    "org.vedidiz.ruv.layered.layering.nodePromotion.maxIterations", [] { return 0; }};
inline constinit const graph::Property<std::int32_t> LAYERING_COFFMAN_GRAHAM_LAYER_BOUND{
    "org.vedidiz.ruv.layered.layering.coffmanGraham.layerBound", [] { return 2147483647; }};
inline constinit const graph::Property<CrossingMinimizationStrategy> CROSSING_MINIMIZATION_STRATEGY{
    "org.vedidiz.ruv.layered.crossingMinimization.strategy", [] { return CrossingMinimizationStrategy::LAYER_SWEEP; }};
inline constinit const graph::Property<bool> CROSSING_MINIMIZATION_FORCE_NODE_MODEL_ORDER{
    "org.vedidiz.ruv.layered.crossingMinimization.forceNodeModelOrder", [] { return false; }};
inline constinit const graph::Property<double> CROSSING_MINIMIZATION_HIERARCHICAL_SWEEPINESS{
    "org.vedidiz.ruv.layered.crossingMinimization.hierarchicalSweepiness", [] { return 0.1; }};
inline constinit const graph::Property<bool> CROSSING_MINIMIZATION_SEMI_INTERACTIVE{
    "org.vedidiz.ruv.layered.crossingMinimization.semiInteractive", [] { return false; }};
inline constinit const graph::Property<std::int32_t> CROSSING_MINIMIZATION_POSITION_ID{
    "org.vedidiz.ruv.layered.crossingMinimization.positionId", [] { return -1; }};
inline constinit const graph::Property<std::int32_t> CROSSING_MINIMIZATION_GREEDY_SWITCH_ACTIVATION_THRESHOLD{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.activationThreshold", [] { return 40; }};
inline constinit const graph::Property<GreedySwitchType> CROSSING_MINIMIZATION_GREEDY_SWITCH_TYPE{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitch.type", [] { return GreedySwitchType::TWO_SIDED; }};
inline constinit const graph::Property<GreedySwitchType> CROSSING_MINIMIZATION_GREEDY_SWITCH_HIERARCHICAL_TYPE{
    "org.vedidiz.ruv.layered.crossingMinimization.greedySwitchHierarchical.type", [] { return GreedySwitchType::OFF; }};
inline constinit const graph::Property<NodePlacementStrategy> NODE_PLACEMENT_STRATEGY{
    "org.vedidiz.ruv.layered.nodePlacement.strategy", [] { return NodePlacementStrategy::BRANDES_KOEPF; }};
inline constinit const graph::Property<bool> NODE_PLACEMENT_FAVOR_STRAIGHT_EDGES{"org.vedidiz.ruv.layered.nodePlacement.favorStraightEdges"};
inline constinit const graph::Property<EdgeStraighteningStrategy> NODE_PLACEMENT_BK_EDGE_STRAIGHTENING{
    "org.vedidiz.ruv.layered.nodePlacement.bk.edgeStraightening", [] { return EdgeStraighteningStrategy::IMPROVE_STRAIGHTNESS; }};
inline constinit const graph::Property<FixedAlignment> NODE_PLACEMENT_BK_FIXED_ALIGNMENT{
    "org.vedidiz.ruv.layered.nodePlacement.bk.fixedAlignment", [] { return FixedAlignment::NONE; }};
inline constinit const graph::Property<double> NODE_PLACEMENT_LINEAR_SEGMENTS_DEFLECTION_DAMPENING{
    "org.vedidiz.ruv.layered.nodePlacement.linearSegments.deflectionDampening", [] { return 0.3; }};
inline constinit const graph::Property<NodeFlexibility> NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY{"org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility"};
inline constinit const graph::Property<NodeFlexibility> NODE_PLACEMENT_NETWORK_SIMPLEX_NODE_FLEXIBILITY_DEFAULT{
    "org.vedidiz.ruv.layered.nodePlacement.networkSimplex.nodeFlexibility.default", [] { return NodeFlexibility::NONE; }};
inline constinit const graph::Property<SelfLoopDistributionStrategy> EDGE_ROUTING_SELF_LOOP_DISTRIBUTION{
    "org.vedidiz.ruv.layered.edgeRouting.selfLoopDistribution", [] { return SelfLoopDistributionStrategy::NORTH; }};
inline constinit const graph::Property<SelfLoopOrderingStrategy> EDGE_ROUTING_SELF_LOOP_ORDERING{
    "org.vedidiz.ruv.layered.edgeRouting.selfLoopOrdering", [] { return SelfLoopOrderingStrategy::STACKED; }};
inline constinit const graph::Property<SplineRoutingMode> EDGE_ROUTING_SPLINES_MODE{
    "org.vedidiz.ruv.layered.edgeRouting.splines.mode", [] { return SplineRoutingMode::SLOPPY; }};
inline constinit const graph::Property<double> EDGE_ROUTING_SPLINES_SLOPPY_LAYER_SPACING_FACTOR{
    "org.vedidiz.ruv.layered.edgeRouting.splines.sloppy.layerSpacingFactor", [] { return 0.2; }};
inline constinit const graph::Property<double> EDGE_ROUTING_POLYLINE_SLOPED_EDGE_ZONE_WIDTH{
    "org.vedidiz.ruv.layered.edgeRouting.polyline.slopedEdgeZoneWidth", [] { return 2.0; }};
inline constinit const graph::Property<double> SPACING_BASE_VALUE{"org.vedidiz.ruv.layered.spacing.baseValue"};
inline constinit const graph::Property<double> SPACING_EDGE_NODE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.edgeNodeBetweenLayers", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_EDGE_EDGE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.edgeEdgeBetweenLayers", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_NODE_NODE_BETWEEN_LAYERS{
    "org.vedidiz.ruv.layered.spacing.nodeNodeBetweenLayers", [] { return 20.0; }};
inline constinit const graph::Property<std::int32_t> PRIORITY_DIRECTION{
    "org.vedidiz.ruv.layered.priority.direction", [] { return 0; }};
inline constinit const graph::Property<std::int32_t> PRIORITY_SHORTNESS{
    "org.vedidiz.ruv.layered.priority.shortness", [] { return 0; }};
inline constinit const graph::Property<std::int32_t> PRIORITY_STRAIGHTNESS{
    "org.vedidiz.ruv.layered.priority.straightness", [] { return 0; }};
inline constinit const graph::Property<bool> COMPACTION_CONNECTED_COMPONENTS{
    "org.vedidiz.ruv.layered.compaction.connectedComponents", [] { return false; }};
inline constinit const graph::Property<GraphCompactionStrategy> COMPACTION_POST_COMPACTION_STRATEGY{
    "org.vedidiz.ruv.layered.compaction.postCompaction.strategy", [] { return GraphCompactionStrategy::NONE; }};
inline constinit const graph::Property<ConstraintCalculationStrategy> COMPACTION_POST_COMPACTION_CONSTRAINTS{
    "org.vedidiz.ruv.layered.compaction.postCompaction.constraints", [] { return ConstraintCalculationStrategy::SCANLINE; }};
inline constinit const graph::Property<bool> HIGH_DEGREE_NODES_TREATMENT{
    "org.vedidiz.ruv.layered.highDegreeNodes.treatment", [] { return false; }};
inline constinit const graph::Property<std::int32_t> HIGH_DEGREE_NODES_THRESHOLD{
    "org.vedidiz.ruv.layered.highDegreeNodes.threshold", [] { return 16; }};
inline constinit const graph::Property<std::int32_t> HIGH_DEGREE_NODES_TREE_HEIGHT{
    "org.vedidiz.ruv.layered.highDegreeNodes.treeHeight", [] { return 5; }};
inline constinit const graph::Property<WrappingStrategy> WRAPPING_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.strategy", [] { return WrappingStrategy::OFF; }};
inline constinit const graph::Property<double> WRAPPING_ADDITIONAL_EDGE_SPACING{
    "org.vedidiz.ruv.layered.wrapping.additionalEdgeSpacing", [] { return 10.0; }};
inline constinit const graph::Property<double> WRAPPING_CORRECTION_FACTOR{
    "org.vedidiz.ruv.layered.wrapping.correctionFactor", [] { return 1.0; }};
inline constinit const graph::Property<CuttingStrategy> WRAPPING_CUTTING_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.cutting.strategy", [] { return CuttingStrategy::MSD; }};
inline constinit const graph::Property<std::vector<std::int32_t>> WRAPPING_CUTTING_CUTS{"org.vedidiz.ruv.layered.wrapping.cutting.cuts"};
inline constinit const graph::Property<std::int32_t> WRAPPING_CUTTING_MSD_FREEDOM{
    "org.vedidiz.ruv.layered.wrapping.cutting.msd.freedom", [] { return 1; }};
inline constinit const graph::Property<ValidifyStrategy> WRAPPING_VALIDIFY_STRATEGY{
    "org.vedidiz.ruv.layered.wrapping.validify.strategy", [] { return ValidifyStrategy::GREEDY; }};
inline constinit const graph::Property<std::vector<std::int32_t>> WRAPPING_VALIDIFY_FORBIDDEN_INDICES{"org.vedidiz.ruv.layered.wrapping.validify.forbiddenIndices"};
inline constinit const graph::Property<bool> WRAPPING_MULTI_EDGE_IMPROVE_CUTS{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.improveCuts", [] { return true; }};
inline constinit const graph::Property<double> WRAPPING_MULTI_EDGE_DISTANCE_PENALTY{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.distancePenalty", [] { return 2.0; }};
inline constinit const graph::Property<bool> WRAPPING_MULTI_EDGE_IMPROVE_WRAPPED_EDGES{
    "org.vedidiz.ruv.layered.wrapping.multiEdge.improveWrappedEdges", [] { return true; }};
inline constinit const graph::Property<LayerUnzippingStrategy> LAYER_UNZIPPING_STRATEGY{
    "org.vedidiz.ruv.layered.layerUnzipping.strategy", [] { return LayerUnzippingStrategy::NONE; }};
inline constinit const graph::Property<bool> LAYER_UNZIPPING_MINIMIZE_EDGE_LENGTH{
    "org.vedidiz.ruv.layered.layerUnzipping.minimizeEdgeLength", [] { return false; }};
inline constinit const graph::Property<std::int32_t> LAYER_UNZIPPING_LAYER_SPLIT{
    "org.vedidiz.ruv.layered.layerUnzipping.layerSplit", [] { return 2; }};
inline constinit const graph::Property<bool> LAYER_UNZIPPING_RESET_ON_LONG_EDGES{
    "org.vedidiz.ruv.layered.layerUnzipping.resetOnLongEdges", [] { return true; }};
inline constinit const graph::Property<EdgeLabelSideSelection> EDGE_LABELS_SIDE_SELECTION{
    "org.vedidiz.ruv.layered.edgeLabels.sideSelection", [] { return EdgeLabelSideSelection::SMART_DOWN; }};
inline constinit const graph::Property<CenterEdgeLabelPlacementStrategy> EDGE_LABELS_CENTER_LABEL_PLACEMENT_STRATEGY{
    "org.vedidiz.ruv.layered.edgeLabels.centerLabelPlacementStrategy", [] { return CenterEdgeLabelPlacementStrategy::MEDIAN_LAYER; }};
inline constinit const graph::Property<OrderingStrategy> CONSIDER_MODEL_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.strategy", [] { return OrderingStrategy::NONE; }};
inline constinit const graph::Property<bool> CONSIDER_MODEL_ORDER_PORT_MODEL_ORDER{
    "org.vedidiz.ruv.layered.considerModelOrder.portModelOrder", [] { return false; }};
inline constinit const graph::Property<bool> CONSIDER_MODEL_ORDER_NO_MODEL_ORDER{
    "org.vedidiz.ruv.layered.considerModelOrder.noModelOrder", [] { return false; }};
inline constinit const graph::Property<ComponentOrderingStrategy> CONSIDER_MODEL_ORDER_COMPONENTS{
    "org.vedidiz.ruv.layered.considerModelOrder.components", [] { return ComponentOrderingStrategy::NONE; }};
inline constinit const graph::Property<LongEdgeOrderingStrategy> CONSIDER_MODEL_ORDER_LONG_EDGE_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.longEdgeStrategy", [] { return LongEdgeOrderingStrategy::DUMMY_NODE_OVER; }};
inline constinit const graph::Property<double> CONSIDER_MODEL_ORDER_CROSSING_COUNTER_NODE_INFLUENCE{
    "org.vedidiz.ruv.layered.considerModelOrder.crossingCounterNodeInfluence", [] { return 0.0; }};
inline constinit const graph::Property<double> CONSIDER_MODEL_ORDER_CROSSING_COUNTER_PORT_INFLUENCE{
    "org.vedidiz.ruv.layered.considerModelOrder.crossingCounterPortInfluence", [] { return 0.0; }};
inline constinit const graph::Property<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CYCLE_BREAKING_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cycleBreakingId", [] { return 0; }};
inline constinit const graph::Property<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CROSSING_MINIMIZATION_ID{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.crossingMinimizationId", [] { return 0; }};
inline constinit const graph::Property<GroupOrderStrategy> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_GROUP_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbGroupOrderStrategy", [] { return GroupOrderStrategy::ONLY_WITHIN_GROUP; }};
inline constinit const graph::Property<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_SOURCE_ID{"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredSourceId"};
inline constinit const graph::Property<std::int32_t> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CB_PREFERRED_TARGET_ID{"org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cbPreferredTargetId"};
inline constinit const graph::Property<GroupOrderStrategy> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_GROUP_ORDER_STRATEGY{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmGroupOrderStrategy", [] { return GroupOrderStrategy::ONLY_WITHIN_GROUP; }};
inline constinit const graph::Property<std::vector<std::int32_t>> CONSIDER_MODEL_ORDER_GROUP_MODEL_ORDER_CM_ENFORCED_GROUP_ORDERS{
    "org.vedidiz.ruv.layered.considerModelOrder.groupModelOrder.cmEnforcedGroupOrders", [] { return std::vector<std::int32_t>{1, 2, 6, 7, 10, 11}; }};

// Core identifiers read by the layered algorithm with defaults of its own.
inline constinit const graph::Property<core::options_gen::Direction> DIRECTION{
    "org.vedidiz.ruv.direction", [] { return core::options_gen::Direction::UNDEFINED; }};
inline constinit const graph::Property<core::options_gen::EdgeRouting> EDGE_ROUTING{
    "org.vedidiz.ruv.edgeRouting", [] { return core::options_gen::EdgeRouting::ORTHOGONAL; }};
inline constinit const graph::Property<graph::Spacing> PADDING{
    "org.vedidiz.ruv.padding", [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<double> ASPECT_RATIO{"org.vedidiz.ruv.aspectRatio", [] { return 1.6; }};
inline constinit const graph::Property<std::int32_t> PRIORITY{"org.vedidiz.ruv.priority", [] { return 0; }};
inline constinit const graph::Property<std::int32_t> RANDOM_SEED{"org.vedidiz.ruv.randomSeed", [] { return 1; }};
inline constinit const graph::Property<bool> SEPARATE_CONNECTED_COMPONENTS{
    "org.vedidiz.ruv.separateConnectedComponents", [] { return true; }};
inline constinit const graph::Property<double> PORT_BORDER_OFFSET{"org.vedidiz.ruv.port.borderOffset", [] { return 0.0; }};

}  // namespace morvik::alg_layered::options_gen
