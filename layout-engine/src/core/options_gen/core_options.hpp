// Typed keys of the core options, shared by every algorithm family, and their registration.
#pragma once

#include <cstdint>
#include <string>

#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"
#include "graph/individual_spacings.hpp"
#include "graph/kvector.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
class LayoutMetaDataRegistry;
}

namespace morvik::core::options_gen {

// Adds the core options, in their fixed order, to an (empty) registry.
void register_core_options(data::LayoutMetaDataRegistry& registry);

inline constinit const graph::Property<std::string> ALGORITHM{"org.vedidiz.ruv.algorithm"};
inline constinit const graph::Property<Alignment> ALIGNMENT{
    "org.vedidiz.ruv.alignment", [] { return Alignment::AUTOMATIC; }};
inline constinit const graph::Property<graph::KVectorChain> BEND_POINTS{"org.vedidiz.ruv.bendPoints"};
inline constinit const graph::Property<graph::EnumSet<ContentAlignment>> CONTENT_ALIGNMENT{
    "org.vedidiz.ruv.contentAlignment", [] { return graph::EnumSet<ContentAlignment>{ContentAlignment::V_TOP, ContentAlignment::H_LEFT}; }};
inline constinit const graph::Property<Direction> DIRECTION{
    "org.vedidiz.ruv.direction", [] { return Direction::UNDEFINED; }};
inline constinit const graph::Property<EdgeRouting> EDGE_ROUTING{
    "org.vedidiz.ruv.edgeRouting", [] { return EdgeRouting::UNDEFINED; }};
inline constinit const graph::Property<bool> EXPAND_NODES{
    "org.vedidiz.ruv.expandNodes", [] { return false; }};
inline constinit const graph::Property<HierarchyHandling> HIERARCHY_HANDLING{
    "org.vedidiz.ruv.hierarchyHandling", [] { return HierarchyHandling::INHERIT; }};
inline constinit const graph::Property<graph::Spacing> PADDING{
    "org.vedidiz.ruv.padding", [] { return graph::Spacing::uniform(12.0); }};
inline constinit const graph::Property<bool> INTERACTIVE{
    "org.vedidiz.ruv.interactive", [] { return false; }};
inline constinit const graph::Property<bool> INTERACTIVE_LAYOUT{
    "org.vedidiz.ruv.interactiveLayout", [] { return false; }};
inline constinit const graph::Property<bool> OMIT_NODE_MICRO_LAYOUT{
    "org.vedidiz.ruv.omitNodeMicroLayout", [] { return false; }};
inline constinit const graph::Property<PortConstraints> PORT_CONSTRAINTS{
    "org.vedidiz.ruv.portConstraints", [] { return PortConstraints::UNDEFINED; }};
inline constinit const graph::Property<graph::KVector> POSITION{"org.vedidiz.ruv.position"};
inline constinit const graph::Property<std::int32_t> PRIORITY{"org.vedidiz.ruv.priority"};
inline constinit const graph::Property<graph::KVectorChain> JUNCTION_POINTS{
    "org.vedidiz.ruv.junctionPoints", [] { return graph::KVectorChain{}; }};
inline constinit const graph::Property<bool> COMMENT_BOX{
    "org.vedidiz.ruv.commentBox", [] { return false; }};
inline constinit const graph::Property<bool> HYPERNODE{
    "org.vedidiz.ruv.hypernode", [] { return false; }};
inline constinit const graph::Property<graph::Spacing> MARGINS{
    "org.vedidiz.ruv.margins", [] { return graph::Spacing::uniform(0.0); }};
inline constinit const graph::Property<bool> NO_LAYOUT{
    "org.vedidiz.ruv.noLayout", [] { return false; }};
inline constinit const graph::Property<double> SCALE_FACTOR{
    "org.vedidiz.ruv.scaleFactor", [] { return 1.0; }};
inline constinit const graph::Property<double> CHILD_AREA_WIDTH{"org.vedidiz.ruv.childAreaWidth"};
inline constinit const graph::Property<double> CHILD_AREA_HEIGHT{"org.vedidiz.ruv.childAreaHeight"};
inline constinit const graph::Property<bool> TOPDOWN_LAYOUT{
    "org.vedidiz.ruv.topdownLayout", [] { return false; }};
inline constinit const graph::Property<PackingMode> BOX_PACKING_MODE{
    "org.vedidiz.ruv.box.packingMode", [] { return PackingMode::SIMPLE; }};
inline constinit const graph::Property<double> SPACING_COMMENT_COMMENT{
    "org.vedidiz.ruv.spacing.commentComment", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_COMMENT_NODE{
    "org.vedidiz.ruv.spacing.commentNode", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_COMPONENT_COMPONENT{
    "org.vedidiz.ruv.spacing.componentComponent", [] { return 20.0; }};
inline constinit const graph::Property<double> SPACING_EDGE_EDGE{
    "org.vedidiz.ruv.spacing.edgeEdge", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_EDGE_LABEL{
    "org.vedidiz.ruv.spacing.edgeLabel", [] { return 2.0; }};
inline constinit const graph::Property<double> SPACING_EDGE_NODE{
    "org.vedidiz.ruv.spacing.edgeNode", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_LABEL_LABEL{
    "org.vedidiz.ruv.spacing.labelLabel", [] { return 0.0; }};
inline constinit const graph::Property<double> SPACING_LABEL_NODE{
    "org.vedidiz.ruv.spacing.labelNode", [] { return 5.0; }};
inline constinit const graph::Property<double> SPACING_LABEL_PORT_HORIZONTAL{
    "org.vedidiz.ruv.spacing.labelPortHorizontal", [] { return 1.0; }};
inline constinit const graph::Property<double> SPACING_LABEL_PORT_VERTICAL{
    "org.vedidiz.ruv.spacing.labelPortVertical", [] { return 1.0; }};
inline constinit const graph::Property<double> SPACING_NODE_NODE{
    "org.vedidiz.ruv.spacing.nodeNode", [] { return 20.0; }};
inline constinit const graph::Property<double> SPACING_NODE_SELF_LOOP{
    "org.vedidiz.ruv.spacing.nodeSelfLoop", [] { return 10.0; }};
inline constinit const graph::Property<double> SPACING_PORT_PORT{
    "org.vedidiz.ruv.spacing.portPort", [] { return 10.0; }};
inline constinit const graph::Property<graph::IndividualSpacings> SPACING_INDIVIDUAL{"org.vedidiz.ruv.spacing.individual"};
inline constinit const graph::Property<graph::Spacing> SPACING_PORTS_SURROUNDING{
    "org.vedidiz.ruv.spacing.portsSurrounding", [] { return graph::Spacing::uniform(0.0); }};
inline constinit const graph::Property<std::int32_t> PARTITIONING_PARTITION{"org.vedidiz.ruv.partitioning.partition"};
inline constinit const graph::Property<bool> PARTITIONING_ACTIVATE{
    "org.vedidiz.ruv.partitioning.activate", [] { return false; }};
inline constinit const graph::Property<graph::Spacing> NODE_LABELS_PADDING{
    "org.vedidiz.ruv.nodeLabels.padding", [] { return graph::Spacing::uniform(5.0); }};
inline constinit const graph::Property<graph::EnumSet<NodeLabelPlacement>> NODE_LABELS_PLACEMENT{
    "org.vedidiz.ruv.nodeLabels.placement", [] { return graph::EnumSet<NodeLabelPlacement>{}; }};
inline constinit const graph::Property<PortAlignment> PORT_ALIGNMENT_DEFAULT{
    "org.vedidiz.ruv.portAlignment.default", [] { return PortAlignment::DISTRIBUTED; }};
inline constinit const graph::Property<PortAlignment> PORT_ALIGNMENT_NORTH{"org.vedidiz.ruv.portAlignment.north"};
inline constinit const graph::Property<PortAlignment> PORT_ALIGNMENT_SOUTH{"org.vedidiz.ruv.portAlignment.south"};
inline constinit const graph::Property<PortAlignment> PORT_ALIGNMENT_WEST{"org.vedidiz.ruv.portAlignment.west"};
inline constinit const graph::Property<PortAlignment> PORT_ALIGNMENT_EAST{"org.vedidiz.ruv.portAlignment.east"};
inline constinit const graph::Property<graph::EnumSet<SizeConstraint>> NODE_SIZE_CONSTRAINTS{
    "org.vedidiz.ruv.nodeSize.constraints", [] { return graph::EnumSet<SizeConstraint>{}; }};
inline constinit const graph::Property<graph::EnumSet<SizeOptions>> NODE_SIZE_OPTIONS{
    "org.vedidiz.ruv.nodeSize.options", [] { return graph::EnumSet<SizeOptions>{SizeOptions::DEFAULT_MINIMUM_SIZE}; }};
inline constinit const graph::Property<graph::KVector> NODE_SIZE_MINIMUM{
    "org.vedidiz.ruv.nodeSize.minimum", [] { return graph::KVector{0.0, 0.0}; }};
inline constinit const graph::Property<bool> NODE_SIZE_FIXED_GRAPH_SIZE{
    "org.vedidiz.ruv.nodeSize.fixedGraphSize", [] { return false; }};
inline constinit const graph::Property<EdgeLabelPlacement> EDGE_LABELS_PLACEMENT{
    "org.vedidiz.ruv.edgeLabels.placement", [] { return EdgeLabelPlacement::CENTER; }};
inline constinit const graph::Property<bool> EDGE_LABELS_INLINE{
    "org.vedidiz.ruv.edgeLabels.inline", [] { return false; }};
inline constinit const graph::Property<graph::KVector> PORT_ANCHOR{"org.vedidiz.ruv.port.anchor"};
inline constinit const graph::Property<std::int32_t> PORT_INDEX{"org.vedidiz.ruv.port.index"};
inline constinit const graph::Property<PortSide> PORT_SIDE{
    "org.vedidiz.ruv.port.side", [] { return PortSide::UNDEFINED; }};
inline constinit const graph::Property<double> PORT_BORDER_OFFSET{"org.vedidiz.ruv.port.borderOffset"};
inline constinit const graph::Property<graph::EnumSet<PortLabelPlacement>> PORT_LABELS_PLACEMENT{
    "org.vedidiz.ruv.portLabels.placement", [] { return graph::EnumSet<PortLabelPlacement>{PortLabelPlacement::OUTSIDE}; }};
inline constinit const graph::Property<bool> PORT_LABELS_TREAT_AS_GROUP{
    "org.vedidiz.ruv.portLabels.treatAsGroup", [] { return true; }};
inline constinit const graph::Property<double> TOPDOWN_HIERARCHICAL_NODE_WIDTH{
    "org.vedidiz.ruv.topdown.hierarchicalNodeWidth", [] { return 150.0; }};
inline constinit const graph::Property<double> TOPDOWN_HIERARCHICAL_NODE_ASPECT_RATIO{
    "org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", [] { return 1.414; }};
inline constinit const graph::Property<bool> INSIDE_SELF_LOOPS_ACTIVATE{
    "org.vedidiz.ruv.insideSelfLoops.activate", [] { return false; }};
inline constinit const graph::Property<bool> INSIDE_SELF_LOOPS_YO{
    "org.vedidiz.ruv.insideSelfLoops.yo", [] { return false; }};
inline constinit const graph::Property<double> EDGE_THICKNESS{
    "org.vedidiz.ruv.edge.thickness", [] { return 1.0; }};

}  // namespace morvik::core::options_gen
