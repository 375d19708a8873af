// Typed keys of the core options, shared by every algorithm family, and their registration.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/option.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"
#include "graph/individual_spacings.hpp"
#include "graph/kvector.hpp"
#include "graph/property.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {
// Gives each core layout option a single typed constant that reading and layout code can share.
// Each constant pairs the option's full identifier text with a mask of the graph element kinds it
// applies to, and in many cases a function that makes its default value. An algorithm family can
// build its own key from one of these constants and attach another default, as the box keys do for
// node spacing, padding, aspect ratio and priority. The constants are inline and
// constant-initialised, so every translation unit sees the same objects and none depends on
// start-up order. The registry is only forward declared because the registration function takes it
// by reference.
class LayoutMetaDataRegistry;
}

namespace morvik::core::options_gen {

// Adds the core options, in their fixed order, to an (empty) registry.
void register_core_options(data::LayoutMetaDataRegistry& registry);

// No default function is passed, so this declaration names no fallback algorithm. The same holds
// for every key below that ends after its target mask.
inline constinit const data::Option<std::string> ALGORITHM{"org.vedidiz.ruv.algorithm", data::TARGET_PARENTS};
// The default is a captureless lambda, not a stored value: its body runs when the default is asked
// for. That lets the key stay constant-initialised even for value types that could not be built at
// compile time.
inline constinit const data::Option<Alignment> ALIGNMENT{
    "org.vedidiz.ruv.alignment", data::TARGET_NODES, [] { return Alignment::AUTOMATIC; }};
inline constinit const data::Option<double> ASPECT_RATIO{"org.vedidiz.ruv.aspectRatio", data::TARGET_PARENTS};
inline constinit const data::Option<graph::KVectorChain> BEND_POINTS{"org.vedidiz.ruv.bendPoints", data::TARGET_EDGES};
// The default set holds one vertical and one horizontal flag, so both axes are settled. A value
// that names just V_TOP, for example, says nothing about the horizontal axis.
inline constinit const data::Option<graph::EnumSet<ContentAlignment>> CONTENT_ALIGNMENT{
    "org.vedidiz.ruv.contentAlignment", data::TARGET_PARENTS,
    [] { return graph::EnumSet<ContentAlignment>{ContentAlignment::V_TOP, ContentAlignment::H_LEFT}; }};
inline constinit const data::Option<bool> DEBUG_MODE{"org.vedidiz.ruv.debugMode", data::TARGET_PARENTS};
// UNDEFINED is a real enumerator returned as the default, so a reader of the default gets a value
// that commits to no direction and must handle that case.
inline constinit const data::Option<Direction> DIRECTION{
    "org.vedidiz.ruv.direction", data::TARGET_PARENTS, [] { return Direction::UNDEFINED; }};
inline constinit const data::Option<EdgeRouting> EDGE_ROUTING{
    "org.vedidiz.ruv.edgeRouting", data::TARGET_PARENTS, [] { return EdgeRouting::UNDEFINED; }};
inline constinit const data::Option<bool> EXPAND_NODES{
    "org.vedidiz.ruv.expandNodes", data::TARGET_PARENTS, [] { return false; }};
// The default defers the choice instead of making it, so code that reads INHERIT still has to
// settle on a concrete handling. The mask covers both parents and nodes.
inline constinit const data::Option<HierarchyHandling> HIERARCHY_HANDLING{
    "org.vedidiz.ruv.hierarchyHandling", data::TARGET_PARENTS | data::TARGET_NODES,
    [] { return HierarchyHandling::INHERIT; }};
// The box family's padding key passes its own function returning 15.0 on this identifier, so
// changing 12.0 here leaves the box default as it is.
inline constinit const data::Option<graph::Spacing> PADDING{
    "org.vedidiz.ruv.padding", data::TARGET_PARENTS | data::TARGET_NODES, [] { return graph::Spacing::uniform(12.0); }};
inline constinit const data::Option<bool> INTERACTIVE{
    "org.vedidiz.ruv.interactive", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<bool> INTERACTIVE_LAYOUT{
    "org.vedidiz.ruv.interactiveLayout", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<bool> OMIT_NODE_MICRO_LAYOUT{
    "org.vedidiz.ruv.omitNodeMicroLayout", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<PortConstraints> PORT_CONSTRAINTS{
    "org.vedidiz.ruv.portConstraints", data::TARGET_NODES, [] { return PortConstraints::UNDEFINED; }};
// The mask joins three element kinds with bitwise OR and leaves out edges, whose geometry has
// separate keys such as BEND_POINTS and JUNCTION_POINTS.
inline constinit const data::Option<graph::KVector> POSITION{
    "org.vedidiz.ruv.position", data::TARGET_NODES | data::TARGET_PORTS | data::TARGET_LABELS};
// No default is given here, but the box family's key for this identifier defaults to 0. Adding one
// here would not replace that.
inline constinit const data::Option<std::int32_t> PRIORITY{
    "org.vedidiz.ruv.priority", data::TARGET_NODES | data::TARGET_EDGES};
inline constinit const data::Option<std::int32_t> RANDOM_SEED{"org.vedidiz.ruv.randomSeed", data::TARGET_PARENTS};
// Unlike EXPAND_NODES, this boolean has no default function, so the declaration does not equate an
// unset option with false.
inline constinit const data::Option<bool> SEPARATE_CONNECTED_COMPONENTS{
    "org.vedidiz.ruv.separateConnectedComponents", data::TARGET_PARENTS};
// The default is an empty chain, whereas BEND_POINTS, which has the same value type and target,
// declares none.
inline constinit const data::Option<graph::KVectorChain> JUNCTION_POINTS{
    "org.vedidiz.ruv.junctionPoints", data::TARGET_EDGES, [] { return graph::KVectorChain{}; }};
inline constinit const data::Option<bool> COMMENT_BOX{
    "org.vedidiz.ruv.commentBox", data::TARGET_NODES, [] { return false; }};
inline constinit const data::Option<bool> HYPERNODE{
    "org.vedidiz.ruv.hypernode", data::TARGET_NODES, [] { return false; }};
// The value type is data::Unparseable, as for TOPDOWN_SIZE_APPROXIMATOR, so the identifier has a
// key and a target mask without a concrete value type being named here.
inline constinit const data::Option<data::Unparseable> LABEL_MANAGER{
    "org.vedidiz.ruv.labelManager", data::TARGET_PARENTS | data::TARGET_LABELS};
inline constinit const data::Option<double> SOFTWRAPPING_FUZZINESS{
    "org.vedidiz.ruv.softwrappingFuzziness", data::TARGET_LABELS};
inline constinit const data::Option<graph::Spacing> MARGINS{
    "org.vedidiz.ruv.margins", data::TARGET_NODES, [] { return graph::Spacing::uniform(0.0); }};
// All four of nodes, edges, ports and labels are in the mask, but TARGET_PARENTS is not. The two
// are separate flags, so a check against parents alone does not match through these four names.
inline constinit const data::Option<bool> NO_LAYOUT{
    "org.vedidiz.ruv.noLayout", data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS | data::TARGET_LABELS,
    [] { return false; }};
// 1.0 is the neutral factor: a width of 30 multiplied by it stays 30.
inline constinit const data::Option<double> SCALE_FACTOR{
    "org.vedidiz.ruv.scaleFactor", data::TARGET_NODES, [] { return 1.0; }};
inline constinit const data::Option<double> CHILD_AREA_WIDTH{"org.vedidiz.ruv.childAreaWidth", data::TARGET_PARENTS};
inline constinit const data::Option<double> CHILD_AREA_HEIGHT{"org.vedidiz.ruv.childAreaHeight", data::TARGET_PARENTS};
inline constinit const data::Option<bool> TOPDOWN_LAYOUT{
    "org.vedidiz.ruv.topdownLayout", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<bool> ANIMATE{"org.vedidiz.ruv.animate", data::TARGET_PARENTS};
inline constinit const data::Option<std::int32_t> ANIM_TIME_FACTOR{
    "org.vedidiz.ruv.animTimeFactor", data::TARGET_PARENTS};
inline constinit const data::Option<bool> LAYOUT_ANCESTORS{"org.vedidiz.ruv.layoutAncestors", data::TARGET_PARENTS};
inline constinit const data::Option<std::int32_t> MAX_ANIM_TIME{"org.vedidiz.ruv.maxAnimTime", data::TARGET_PARENTS};
inline constinit const data::Option<std::int32_t> MIN_ANIM_TIME{"org.vedidiz.ruv.minAnimTime", data::TARGET_PARENTS};
inline constinit const data::Option<bool> PROGRESS_BAR{"org.vedidiz.ruv.progressBar", data::TARGET_PARENTS};
inline constinit const data::Option<bool> VALIDATE_GRAPH{"org.vedidiz.ruv.validateGraph", data::TARGET_PARENTS};
inline constinit const data::Option<bool> VALIDATE_OPTIONS{"org.vedidiz.ruv.validateOptions", data::TARGET_PARENTS};
inline constinit const data::Option<bool> ZOOM_TO_FIT{"org.vedidiz.ruv.zoomToFit", data::TARGET_PARENTS};
inline constinit const data::Option<PackingMode> BOX_PACKING_MODE{
    "org.vedidiz.ruv.box.packingMode", data::TARGET_PARENTS, [] { return PackingMode::SIMPLE; }};
inline constinit const data::Option<ShapeCoords> JSON_SHAPE_COORDS{
    "org.vedidiz.ruv.json.shapeCoords", data::TARGET_PARENTS};
inline constinit const data::Option<EdgeCoords> JSON_EDGE_COORDS{
    "org.vedidiz.ruv.json.edgeCoords", data::TARGET_PARENTS};
// The plain distances from here to SPACING_PORT_PORT each have their own default, so changing one
// does not carry over to another, even where the numbers are equal.
inline constinit const data::Option<double> SPACING_COMMENT_COMMENT{
    "org.vedidiz.ruv.spacing.commentComment", data::TARGET_PARENTS, [] { return 10.0; }};
inline constinit const data::Option<double> SPACING_COMMENT_NODE{
    "org.vedidiz.ruv.spacing.commentNode", data::TARGET_PARENTS, [] { return 10.0; }};
inline constinit const data::Option<double> SPACING_COMPONENT_COMPONENT{
    "org.vedidiz.ruv.spacing.componentComponent", data::TARGET_PARENTS, [] { return 20.0; }};
inline constinit const data::Option<double> SPACING_EDGE_EDGE{
    "org.vedidiz.ruv.spacing.edgeEdge", data::TARGET_PARENTS, [] { return 10.0; }};
inline constinit const data::Option<double> SPACING_EDGE_LABEL{
    "org.vedidiz.ruv.spacing.edgeLabel", data::TARGET_PARENTS, [] { return 2.0; }};
inline constinit const data::Option<double> SPACING_EDGE_NODE{
    "org.vedidiz.ruv.spacing.edgeNode", data::TARGET_PARENTS, [] { return 10.0; }};
// Zero adds no gap between neighbouring labels, in contrast to the 5.0 between a label and a node.
inline constinit const data::Option<double> SPACING_LABEL_LABEL{
    "org.vedidiz.ruv.spacing.labelLabel", data::TARGET_PARENTS, [] { return 0.0; }};
inline constinit const data::Option<double> SPACING_LABEL_NODE{
    "org.vedidiz.ruv.spacing.labelNode", data::TARGET_PARENTS, [] { return 5.0; }};
// Horizontal and vertical distances are separate keys that happen to share the default 1.0. Change
// both to keep them equal.
inline constinit const data::Option<double> SPACING_LABEL_PORT_HORIZONTAL{
    "org.vedidiz.ruv.spacing.labelPortHorizontal", data::TARGET_PARENTS, [] { return 1.0; }};
inline constinit const data::Option<double> SPACING_LABEL_PORT_VERTICAL{
    "org.vedidiz.ruv.spacing.labelPortVertical", data::TARGET_PARENTS, [] { return 1.0; }};
// The box family puts 15.0 on this same identifier. Two nodes 40 wide, side by side with the
// default gap, span 40 + 20 + 40 = 100 with this key and 95 with the box key.
inline constinit const data::Option<double> SPACING_NODE_NODE{
    "org.vedidiz.ruv.spacing.nodeNode", data::TARGET_PARENTS, [] { return 20.0; }};
inline constinit const data::Option<double> SPACING_NODE_SELF_LOOP{
    "org.vedidiz.ruv.spacing.nodeSelfLoop", data::TARGET_PARENTS, [] { return 10.0; }};
// The other plain distances target parents alone; this one adds nodes, so it can also be meant for
// a single node.
inline constinit const data::Option<double> SPACING_PORT_PORT{
    "org.vedidiz.ruv.spacing.portPort", data::TARGET_PARENTS | data::TARGET_NODES, [] { return 10.0; }};
// The value is a whole set of spacings, and the mask names single elements instead of parents, the
// reverse of most distances above. No default is declared.
inline constinit const data::Option<graph::IndividualSpacings> SPACING_INDIVIDUAL{
    "org.vedidiz.ruv.spacing.individual",
    data::TARGET_NODES | data::TARGET_EDGES | data::TARGET_PORTS | data::TARGET_LABELS};
inline constinit const data::Option<graph::Spacing> SPACING_PORTS_SURROUNDING{
    "org.vedidiz.ruv.spacing.portsSurrounding", data::TARGET_PARENTS, [] { return graph::Spacing::uniform(0.0); }};
// No default is declared, so 0 is not implied for an element without a partition. The feature
// itself has the separate switch below, which defaults to false.
inline constinit const data::Option<std::int32_t> PARTITIONING_PARTITION{
    "org.vedidiz.ruv.partitioning.partition", data::TARGET_PARENTS | data::TARGET_NODES};
inline constinit const data::Option<bool> PARTITIONING_ACTIVATE{
    "org.vedidiz.ruv.partitioning.activate", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<graph::Spacing> NODE_LABELS_PADDING{
    "org.vedidiz.ruv.nodeLabels.padding", data::TARGET_PARENTS, [] { return graph::Spacing::uniform(5.0); }};
// The default is an empty set, so code testing for particular flags finds none of them until a
// placement is set.
inline constinit const data::Option<graph::EnumSet<NodeLabelPlacement>> NODE_LABELS_PLACEMENT{
    "org.vedidiz.ruv.nodeLabels.placement", data::TARGET_NODES | data::TARGET_LABELS,
    [] { return graph::EnumSet<NodeLabelPlacement>{}; }};
// Of the five port alignment keys, this one alone has a default. The four side keys below declare
// none, so their declarations introduce no alignment that would compete with a value given here.
inline constinit const data::Option<PortAlignment> PORT_ALIGNMENT_DEFAULT{
    "org.vedidiz.ruv.portAlignment.default", data::TARGET_NODES, [] { return PortAlignment::DISTRIBUTED; }};
inline constinit const data::Option<PortAlignment> PORT_ALIGNMENT_NORTH{
    "org.vedidiz.ruv.portAlignment.north", data::TARGET_NODES};
inline constinit const data::Option<PortAlignment> PORT_ALIGNMENT_SOUTH{
    "org.vedidiz.ruv.portAlignment.south", data::TARGET_NODES};
inline constinit const data::Option<PortAlignment> PORT_ALIGNMENT_WEST{
    "org.vedidiz.ruv.portAlignment.west", data::TARGET_NODES};
inline constinit const data::Option<PortAlignment> PORT_ALIGNMENT_EAST{
    "org.vedidiz.ruv.portAlignment.east", data::TARGET_NODES};
inline constinit const data::Option<graph::EnumSet<SizeConstraint>> NODE_SIZE_CONSTRAINTS{
    "org.vedidiz.ruv.nodeSize.constraints", data::TARGET_NODES, [] { return graph::EnumSet<SizeConstraint>{}; }};
// The default set already contains one flag, unlike the empty NODE_SIZE_CONSTRAINTS default, so an
// empty set and the default are different values here.
inline constinit const data::Option<graph::EnumSet<SizeOptions>> NODE_SIZE_OPTIONS{
    "org.vedidiz.ruv.nodeSize.options", data::TARGET_NODES,
    [] { return graph::EnumSet<SizeOptions>{SizeOptions::DEFAULT_MINIMUM_SIZE}; }};
// A minimum of zero in both components imposes no lower bound on non-negative sizes: max(0, 30) is
// still 30.
inline constinit const data::Option<graph::KVector> NODE_SIZE_MINIMUM{
    "org.vedidiz.ruv.nodeSize.minimum", data::TARGET_NODES, [] { return graph::KVector{0.0, 0.0}; }};
inline constinit const data::Option<bool> NODE_SIZE_FIXED_GRAPH_SIZE{
    "org.vedidiz.ruv.nodeSize.fixedGraphSize", data::TARGET_PARENTS, [] { return false; }};
inline constinit const data::Option<EdgeLabelPlacement> EDGE_LABELS_PLACEMENT{
    "org.vedidiz.ruv.edgeLabels.placement", data::TARGET_LABELS, [] { return EdgeLabelPlacement::CENTER; }};
inline constinit const data::Option<bool> EDGE_LABELS_INLINE{
    "org.vedidiz.ruv.edgeLabels.inline", data::TARGET_LABELS, [] { return false; }};
inline constinit const data::Option<std::string> FONT_NAME{"org.vedidiz.ruv.font.name", data::TARGET_LABELS};
inline constinit const data::Option<std::int32_t> FONT_SIZE{"org.vedidiz.ruv.font.size", data::TARGET_LABELS};
inline constinit const data::Option<graph::KVector> PORT_ANCHOR{"org.vedidiz.ruv.port.anchor", data::TARGET_PORTS};
// 0 is an ordinary integer value, so the absence of a default matters: the declaration does not
// put ports without an index at 0.
inline constinit const data::Option<std::int32_t> PORT_INDEX{"org.vedidiz.ruv.port.index", data::TARGET_PORTS};
inline constinit const data::Option<PortSide> PORT_SIDE{
    "org.vedidiz.ruv.port.side", data::TARGET_PORTS, [] { return PortSide::UNDEFINED; }};
inline constinit const data::Option<double> PORT_BORDER_OFFSET{"org.vedidiz.ruv.port.borderOffset", data::TARGET_PORTS};
// The mask names nodes, not ports or labels, so one setting on a node speaks for the labels of its
// ports.
inline constinit const data::Option<graph::EnumSet<PortLabelPlacement>> PORT_LABELS_PLACEMENT{
    "org.vedidiz.ruv.portLabels.placement", data::TARGET_NODES,
    [] { return graph::EnumSet<PortLabelPlacement>{PortLabelPlacement::OUTSIDE}; }};
inline constinit const data::Option<bool> PORT_LABELS_NEXT_TO_PORT_IF_POSSIBLE{
    "org.vedidiz.ruv.portLabels.nextToPortIfPossible", data::TARGET_NODES};
// This is the one boolean default in this list that is true. Code that takes an unset boolean as
// false would reverse it.
inline constinit const data::Option<bool> PORT_LABELS_TREAT_AS_GROUP{
    "org.vedidiz.ruv.portLabels.treatAsGroup", data::TARGET_NODES, [] { return true; }};
inline constinit const data::Option<std::int32_t> TOPDOWN_SIZE_CATEGORIES{
    "org.vedidiz.ruv.topdown.sizeCategories", data::TARGET_PARENTS};
inline constinit const data::Option<std::int32_t> TOPDOWN_SIZE_CATEGORIES_HIERARCHICAL_NODE_WEIGHT{
    "org.vedidiz.ruv.topdown.sizeCategoriesHierarchicalNodeWeight", data::TARGET_PARENTS};
inline constinit const data::Option<double> TOPDOWN_SCALE_FACTOR{
    "org.vedidiz.ruv.topdown.scaleFactor", data::TARGET_PARENTS};
inline constinit const data::Option<data::Unparseable> TOPDOWN_SIZE_APPROXIMATOR{
    "org.vedidiz.ruv.topdown.sizeApproximator", data::TARGET_NODES};
// Taken with the aspect ratio below as width over height, the defaults describe an area 150 wide
// and 150 / 1.414, about 106.1, high. Changing either one alters the resulting height.
inline constinit const data::Option<double> TOPDOWN_HIERARCHICAL_NODE_WIDTH{
    "org.vedidiz.ruv.topdown.hierarchicalNodeWidth", data::TARGET_PARENTS | data::TARGET_NODES, [] { return 150.0; }};
inline constinit const data::Option<double> TOPDOWN_HIERARCHICAL_NODE_ASPECT_RATIO{
    "org.vedidiz.ruv.topdown.hierarchicalNodeAspectRatio", data::TARGET_PARENTS | data::TARGET_NODES,
    [] { return 1.414; }};
inline constinit const data::Option<TopdownNodeTypes> TOPDOWN_NODE_TYPE{
    "org.vedidiz.ruv.topdown.nodeType", data::TARGET_NODES};
inline constinit const data::Option<double> TOPDOWN_SCALE_CAP{"org.vedidiz.ruv.topdown.scaleCap", data::TARGET_PARENTS};
// This switch sits on the node, while the next key is set per edge. Both default to false, so
// neither is on unless set.
inline constinit const data::Option<bool> INSIDE_SELF_LOOPS_ACTIVATE{
    "org.vedidiz.ruv.insideSelfLoops.activate", data::TARGET_NODES, [] { return false; }};
inline constinit const data::Option<bool> INSIDE_SELF_LOOPS_YO{
    "org.vedidiz.ruv.insideSelfLoops.yo", data::TARGET_EDGES, [] { return false; }};
inline constinit const data::Option<double> EDGE_THICKNESS{
    "org.vedidiz.ruv.edge.thickness", data::TARGET_EDGES, [] { return 1.0; }};
// No default is declared, unlike EDGE_ROUTING, whose default is an explicit UNDEFINED enumerator.
inline constinit const data::Option<EdgeType> EDGE_TYPE{"org.vedidiz.ruv.edge.type", data::TARGET_EDGES};

}  // namespace morvik::core::options_gen
