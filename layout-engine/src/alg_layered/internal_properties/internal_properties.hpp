// The keys under which the layered algorithm leaves facts on its own elements. They are never
// registered, so no input can set them. Two keys with the same text address one entry.
#pragma once

#include <cstdint>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_id.hpp"
#include "alg_layered/internal_properties/bp_info_store.hpp"
#include "alg_layered/internal_properties/origin.hpp"
#include "alg_layered/internal_properties/target_node_model_order.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "core/adapters/label_side.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"
#include "graph/kvector.hpp"
#include "graph/property.hpp"

// Values owned by later steps; include their headers to read them.
namespace morvik::alg_layered::compound {
// A forward declaration is enough to name the type in a key below; reading or storing a value
// needs the full class.
class CrossHierarchyMap;
}
namespace morvik::alg_layered::p5edges {
struct SplineSegmentStore;
}
namespace morvik::alg_layered::processors {
struct EndLabelCells;
}

namespace morvik::alg_layered::internal_properties {

using morvik::graph::EnumSet;
using morvik::graph::KVector;
using morvik::graph::KVectorChain;
using morvik::graph::Property;
using LNodeIds = std::vector<graph::LNodeId>;
using LEdgeIds = std::vector<graph::LEdgeId>;
using LLabelIds = std::vector<graph::LLabelId>;
using PortSide = core::options_gen::PortSide;

// Crossing minimisation's first sweep in the initial order. The second-try key is the same entry.
inline constinit const Property<bool> FIRST_TRY_WITH_INITIAL_ORDER{"firstTryWithInitialOrder", [] { return false; }};
// Setting either key changes what the other reads, because the entry is found by the text. Giving
// this key its own text would split the two into separate flags.
inline constinit const Property<bool> SECOND_TRY_WITH_INITIAL_ORDER{"firstTryWithInitialOrder", [] { return false; }};
// Keys are constant-initialised, so they are ready before any dynamic initialiser runs, and inline
// makes them one object across the translation units that include them.
inline constinit const Property<bool> COMPOUND_NODE{"compoundNode", [] { return false; }};
// The stored text differs from the constant's name; a search for the entry by text has to use
// "partitionConstraint".
inline constinit const Property<bool> PARTITION_DUMMY{"partitionConstraint", [] { return false; }};
// The list holds ids, not nodes: it owns nothing, and the ids mean something only together with
// the arena they came from.
inline constinit const Property<LNodeIds> HIDDEN_NODES{"hiddenNodes"};
inline constinit const Property<graph::LPortId> ORIGINAL_OPPOSITE_PORT{"originalOppositePort"};
inline constinit const Property<std::int32_t> CROSSING_HINT{"crossingHint", [] { return 0; }};
inline constinit const Property<LNodeIds> BARYCENTER_ASSOCIATES{"barycenterAssociates"};
// The default -1 keeps a node that has no number yet apart from one numbered 0.
inline constinit const Property<std::int32_t> TARJAN_ID{"tarjan.id", [] { return -1; }};
// The default is the largest signed 32-bit value, so a minimum taken with an index such as 4
// yields 4; a default of 0 would win against every positive index.
inline constinit const Property<std::int32_t> TARJAN_LOWLINK{"tarjan.lowlink", [] { return 2147483647; }};
inline constinit const Property<bool> TARJAN_ON_STACK{"tarjan.onstack", [] { return false; }};
inline constinit const Property<bool> IS_PART_OF_CYCLE{"partOfCycle", [] { return false; }};
inline constinit const Property<LLabelIds> REPRESENTED_LABELS{"representedLabels"};
inline constinit const Property<bool> LONG_EDGE_BEFORE_LABEL_DUMMY{"longEdgeBeforeLabelDummy", [] { return false; }};
inline constinit const Property<std::int32_t> CB_NUM_MODEL_ORDER_GROUPS{"modelOrderGroups.cb.number"};
// A set of sides, empty by default, unlike EXT_PORT_SIDE, which holds a single side.
inline constinit const Property<EnumSet<PortSide>> EXT_PORT_CONNECTIONS{
    "externalPortConnections", [] { return EnumSet<PortSide>{}; }};
inline constinit const Property<graph::LEdgeId> ORIGINAL_LABEL_EDGE{"originalLabelEdge"};
inline constinit const Property<bool> INSIDE_CONNECTIONS{"insideConnections", [] { return false; }};
inline constinit const Property<bool> INPUT_COLLECT{"inputCollect", [] { return false; }};
inline constinit const Property<bool> OUTPUT_COLLECT{"outputCollect", [] { return false; }};
inline constinit const Property<KVector> EXT_PORT_SIZE{"externalPortSize", [] { return KVector{0.0, 0.0}; }};
inline constinit const Property<options_gen::InLayerConstraint> IN_LAYER_CONSTRAINT{
    "inLayerConstraint", [] { return options_gen::InLayerConstraint::NONE; }};
inline constinit const Property<options_gen::EdgeConstraint> EDGE_CONSTRAINT{
    "edgeConstraint", [] { return options_gen::EdgeConstraint::NONE; }};
inline constinit const Property<KVector> TARGET_OFFSET{"targetOffset"};
// The value is the id of a layered graph, not a point, and the entry is separate from ORIGIN.
inline constinit const Property<graph::LGraphId> COORDINATE_SYSTEM_ORIGIN{"coordinateOrigin"};
inline constinit const Property<core::options_gen::PortConstraints> ORIGINAL_PORT_CONSTRAINTS{"originalPortConstraints"};
inline constinit const Property<compound::CrossHierarchyMap> CROSS_HIERARCHY_MAP{"crossHierarchyMap"};
inline constinit const Property<bool> LONG_EDGE_HAS_LABEL_DUMMIES{"longEdgeHasLabelDummies", [] { return false; }};
inline constinit const Property<bool> IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES{
    "inLayerSuccessorConstraintBetweenNonDummies", [] { return false; }};
// The plural key holds a list and the singular one below a single node. Their texts differ by the
// ending alone, yet they are two entries, so setting one leaves the other untouched.
inline constinit const Property<LNodeIds> EXT_PORT_REPLACED_DUMMIES{"externalPortReplacedDummies"};
inline constinit const Property<graph::LNodeId> EXT_PORT_REPLACED_DUMMY{"externalPortReplacedDummy"};
// Holds a whole map from target node to model order in one entry, whereas MODEL_ORDER holds the
// number of one element.
inline constinit const Property<TargetNodeModelOrder> TARGET_NODE_MODEL_ORDER{"targetNodeModelOrder"};
// A node id under its own text; LONG_EDGE_TARGET is a separate entry that holds a port id, so a
// change of target has to update both where both are set.
inline constinit const Property<graph::LNodeId> LONG_EDGE_TARGET_NODE{"longEdgeTargetNode"};
inline constinit const Property<double> PORT_RATIO_OR_POSITION{"portRatioOrPosition", [] { return 0.0; }};
inline constinit const Property<LNodeIds> BOTTOM_COMMENTS{"BottomSideComments"};
inline constinit const Property<LNodeIds> TOP_COMMENTS{"TopSideComments"};
inline constinit const Property<graph::LPortId> COMMENT_CONN_PORT{"CommentConnectionPort"};
// An index into the records of BP_INFO_STORE. Removing or reordering records there would make the
// stored indices name other records, or none.
inline constinit const Property<BPInfoId> BREAKING_POINT_INFO{"breakingPoint.info"};
// Belongs on the graph, while BREAKING_POINT_INFO sits on the dummies; an index can be resolved
// only against the store of its own graph.
inline constinit const Property<BPInfoStore> BP_INFO_STORE{"breakingPoint.store"};
inline constinit const Property<processors::EndLabelCells> END_LABELS{"endLabels"};
inline constinit const Property<double> MAX_EDGE_THICKNESS{"maxEdgeThickness", [] { return 0.0; }};
inline constinit const Property<core::adapters::LabelSide> LABEL_SIDE{
    "labelSide", [] { return core::adapters::LabelSide::UNKNOWN; }};
inline constinit const Property<graph::LEdgeId> END_LABEL_EDGE{"endLabelEdge"};
inline constinit const Property<graph::LNodeId> PORT_DUMMY{"portDummy"};
// The kind has to be checked before the id is used: input node 3 and layered node 3 share the
// number 3 and differ in kind alone. The as_ accessors of Origin do this check and return nothing
// on a mismatch.
inline constinit const Property<Origin> ORIGIN{"origin"};
inline constinit const Property<KVectorChain> ORIGINAL_BENDPOINTS{"originalBendpoints"};
inline constinit const Property<bool> REVERSED{"reversed", [] { return false; }};
inline constinit const Property<graph::LPortId> LONG_EDGE_SOURCE{"longEdgeSource"};
inline constinit const Property<graph::LPortId> LONG_EDGE_TARGET{"longEdgeTarget"};
inline constinit const Property<double> ORIGINAL_DUMMY_NODE_POSITION{"originalDummyNodePosition"};
// Declares an empty list as default, unlike HIDDEN_NODES, which declares none. The function builds
// a new vector when called, so no list is shared between elements.
inline constinit const Property<LNodeIds> IN_LAYER_SUCCESSOR_CONSTRAINTS{"inLayerSuccessorConstraint",
                                                                          [] { return LNodeIds{}; }};
inline constinit const Property<graph::LNodeId> IN_LAYER_LAYOUT_UNIT{"inLayerLayoutUnit"};
// One entry holds the whole set of flags, so storing a set with just the new flag would drop those
// recorded earlier; a new flag has to be added to the present set.
inline constinit const Property<EnumSet<options_gen::GraphProperties>> GRAPH_PROPERTIES{
    "graphProperties", [] { return EnumSet<options_gen::GraphProperties>{}; }};
// UNDEFINED marks a side that has not been recorded, so it must be told apart from the real sides
// before use.
inline constinit const Property<PortSide> EXT_PORT_SIDE{"externalPortSide", [] { return PortSide::UNDEFINED; }};
inline constinit const Property<double> SPLINE_NS_PORT_Y_COORD{"splines.nsPortY"};
inline constinit const Property<p5edges::SplineSegmentStore> SPLINE_SEGMENT_STORE{"splines.segmentStore"};
inline constinit const Property<std::vector<std::int32_t>> SPLINE_ROUTE_START{"splines.route.start"};
inline constinit const Property<graph::LEdgeId> SPLINE_SURVIVING_EDGE{"splines.survivingEdge"};
inline constinit const Property<LEdgeIds> SPLINE_EDGE_CHAIN{"splines.edgeChain"};
inline constinit const Property<bool> CYCLIC{"cyclic", [] { return false; }};
// No default is declared, which keeps an element without a model order apart from one whose order
// is 0.
inline constinit const Property<std::int32_t> MODEL_ORDER{"modelOrder"};
inline constinit const Property<std::int32_t> MAX_MODEL_ORDER_NODES{"modelOrder.maximum"};

}  // namespace morvik::alg_layered::internal_properties
