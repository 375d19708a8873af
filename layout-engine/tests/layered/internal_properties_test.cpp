// The layered internal properties: every key with its type and default, the shared entry of the two
// initial-order keys, which defaults a read stores, and the value types made for these keys.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "alg_layered/compound/cross_hierarchy_map.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/processors/end_label_cells.hpp"
#include "graph/property_map.hpp"

namespace {

namespace ip = morvik::alg_layered::internal_properties;
namespace lg = morvik::alg_layered::graph;
using morvik::graph::EnumSet;
using morvik::graph::make_value;
using morvik::graph::Property;
using morvik::graph::PropertyMap;

// False for everything but the std::vector specialisation below, which lets type_name recognise a
// list and recurse into its value_type.
template <class T>
inline constexpr bool is_vector_v = false;
template <class T>
inline constexpr bool is_vector_v<std::vector<T>> = true;
// Same pattern for EnumSet, whose element type is the template argument E.
template <class T>
inline constexpr bool is_enum_set_v = false;
template <class E>
inline constexpr bool is_enum_set_v<EnumSet<E>> = true;

// Spells a C++ type the way the expected table writes it, choosing the branch at compile time.
// Containers recurse: std::vector<LNodeId> becomes "list of " plus the tag name of the id, giving
// "list of LNodeId", and a vector of std::int32_t gives "list of int". The set branch takes its
// element type from what the iterator's dereference returns, so that has to be a plain value; a
// reference type would no longer count as an enum.
template <class T>
std::string type_name() {
    // The chain must stay if constexpr: members such as tag_type and value_type exist only in some
    // of the types, and discarded branches are not instantiated. The closing static_assert depends
    // on T, so it stops the build only for a key whose type has no branch yet.
    if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "int";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, morvik::graph::KVector>) return "KVector";
    else if constexpr (std::is_same_v<T, morvik::graph::KVectorChain>) return "KVectorChain";
    else if constexpr (morvik::graph::StrongId<T>) return T::tag_type::name;
    else if constexpr (std::is_enum_v<T>) return std::string(ruv_enum_type_name(T{}));
    else if constexpr (is_vector_v<T>) return "list of " + type_name<typename T::value_type>();
    else if constexpr (is_enum_set_v<T>) return "EnumSet of " + type_name<decltype(*T{}.begin())>();
    else if constexpr (std::is_same_v<T, ip::Origin>) return "Origin";
    else if constexpr (std::is_same_v<T, ip::BPInfoId>) return "BPInfoId";
    else if constexpr (std::is_same_v<T, ip::BPInfoStore>) return "BPInfoStore";
    else if constexpr (std::is_same_v<T, ip::TargetNodeModelOrder>) return "TargetNodeModelOrder";
    else if constexpr (std::is_same_v<T, morvik::alg_layered::compound::CrossHierarchyMap>) return "CrossHierarchyMap";
    else if constexpr (std::is_same_v<T, morvik::alg_layered::p5edges::SplineSegmentStore>) return "SplineSegmentStore";
    else if constexpr (std::is_same_v<T, morvik::alg_layered::processors::EndLabelCells>) return "EndLabelCells";
    else static_assert(sizeof(T) == 0, "name the type");
}

// One property key flattened to text, so keys of different value types fit in one vector and can
// be compared with a literal table.
struct Row {
    // The C++ constant's name, which tells apart two constants that share one identifier.
    std::string name;
    // The identifier inside the key, under which the property map files its value.
    std::string key;
    std::string type;
    // The default in its to_java_string form, or lower-case "none" when the key has no default. An
    // enum default called NONE prints in capitals, so HIDDEN_NODES ("none") and EDGE_CONSTRAINT
    // ("NONE") are different cases.
    std::string default_text;
    // Compares all four texts, so a changed name, identifier, type or default each makes the rows
    // differ.
    friend bool operator==(const Row&, const Row&) = default;
    // Lets GoogleTest print readable rows when the tables differ, for example: MODEL_ORDER
    // "modelOrder" int none.
    friend std::ostream& operator<<(std::ostream& os, const Row& r) {
        return os << r.name << " \"" << r.key << "\" " << r.type << " " << r.default_text;
    }
};

// T is deduced from the key, so the type column reports the type the key was really declared with
// and cannot be mistyped in the list of rows.
template <class T>
Row row(const char* name, const Property<T>& key) {
    // has_default() is asked first, so make_default() is called only on keys that have one. The
    // default goes through make_value to get the same text form that a stored value has.
    return {name, std::string(key.id()), type_name<T>(),
            key.has_default() ? make_value(key.make_default())->to_java_string() : "none"};
}

// Uses the one token both as text and as the constant, so the name column always matches the key
// that was read.
#define ROW(NAME) row(#NAME, ip::NAME)

// Rows are compared by position, so the two tables must list the keys in the same order. Adding a
// key takes a ROW entry, an expected line at the same place and a higher count below.
TEST(InternalProperties, EveryKeyWithItsTypeAndDefault) {
    const std::vector<Row> actual{
        ROW(FIRST_TRY_WITH_INITIAL_ORDER), ROW(SECOND_TRY_WITH_INITIAL_ORDER), ROW(COMPOUND_NODE),
        ROW(PARTITION_DUMMY), ROW(HIDDEN_NODES), ROW(ORIGINAL_OPPOSITE_PORT), ROW(CROSSING_HINT),
        ROW(BARYCENTER_ASSOCIATES), ROW(TARJAN_ID), ROW(TARJAN_LOWLINK), ROW(TARJAN_ON_STACK),
        ROW(IS_PART_OF_CYCLE), ROW(REPRESENTED_LABELS), ROW(LONG_EDGE_BEFORE_LABEL_DUMMY),
        ROW(CB_NUM_MODEL_ORDER_GROUPS), ROW(EXT_PORT_CONNECTIONS), ROW(ORIGINAL_LABEL_EDGE),
        ROW(INSIDE_CONNECTIONS), ROW(INPUT_COLLECT), ROW(OUTPUT_COLLECT), ROW(EXT_PORT_SIZE),
        ROW(IN_LAYER_CONSTRAINT), ROW(EDGE_CONSTRAINT), ROW(TARGET_OFFSET), ROW(COORDINATE_SYSTEM_ORIGIN),
        ROW(ORIGINAL_PORT_CONSTRAINTS), ROW(CROSS_HIERARCHY_MAP), ROW(LONG_EDGE_HAS_LABEL_DUMMIES),
        ROW(IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES), ROW(EXT_PORT_REPLACED_DUMMIES),
        ROW(EXT_PORT_REPLACED_DUMMY), ROW(TARGET_NODE_MODEL_ORDER), ROW(LONG_EDGE_TARGET_NODE),
        ROW(PORT_RATIO_OR_POSITION), ROW(BOTTOM_COMMENTS), ROW(TOP_COMMENTS), ROW(COMMENT_CONN_PORT),
        ROW(BREAKING_POINT_INFO), ROW(BP_INFO_STORE), ROW(END_LABELS), ROW(MAX_EDGE_THICKNESS), ROW(LABEL_SIDE),
        ROW(END_LABEL_EDGE), ROW(PORT_DUMMY), ROW(ORIGIN), ROW(ORIGINAL_BENDPOINTS), ROW(REVERSED),
        ROW(LONG_EDGE_SOURCE), ROW(LONG_EDGE_TARGET), ROW(ORIGINAL_DUMMY_NODE_POSITION),
        ROW(IN_LAYER_SUCCESSOR_CONSTRAINTS), ROW(IN_LAYER_LAYOUT_UNIT), ROW(GRAPH_PROPERTIES), ROW(EXT_PORT_SIDE),
        ROW(SPLINE_NS_PORT_Y_COORD), ROW(SPLINE_SEGMENT_STORE), ROW(SPLINE_ROUTE_START),
        ROW(SPLINE_SURVIVING_EDGE), ROW(SPLINE_EDGE_CHAIN), ROW(CYCLIC), ROW(MODEL_ORDER),
        ROW(MAX_MODEL_ORDER_NODES),
    };
    // Written out as literals rather than derived from the keys, so a change to an identifier or
    // default shows up as a difference here. FIRST_TRY_WITH_INITIAL_ORDER and
    // SECOND_TRY_WITH_INITIAL_ORDER carry the same identifier on purpose of the table; the 62 rows
    // therefore hold 61 distinct identifiers.
    const std::vector<Row> expected{
        {"FIRST_TRY_WITH_INITIAL_ORDER", "firstTryWithInitialOrder", "boolean", "false"},
        {"SECOND_TRY_WITH_INITIAL_ORDER", "firstTryWithInitialOrder", "boolean", "false"},
        {"COMPOUND_NODE", "compoundNode", "boolean", "false"},
        {"PARTITION_DUMMY", "partitionConstraint", "boolean", "false"},
        {"HIDDEN_NODES", "hiddenNodes", "list of LNodeId", "none"},
        {"ORIGINAL_OPPOSITE_PORT", "originalOppositePort", "LPortId", "none"},
        {"CROSSING_HINT", "crossingHint", "int", "0"},
        {"BARYCENTER_ASSOCIATES", "barycenterAssociates", "list of LNodeId", "none"},
        {"TARJAN_ID", "tarjan.id", "int", "-1"},
        {"TARJAN_LOWLINK", "tarjan.lowlink", "int", "2147483647"},
        {"TARJAN_ON_STACK", "tarjan.onstack", "boolean", "false"},
        {"IS_PART_OF_CYCLE", "partOfCycle", "boolean", "false"},
        {"REPRESENTED_LABELS", "representedLabels", "list of LLabelId", "none"},
        {"LONG_EDGE_BEFORE_LABEL_DUMMY", "longEdgeBeforeLabelDummy", "boolean", "false"},
        {"CB_NUM_MODEL_ORDER_GROUPS", "modelOrderGroups.cb.number", "int", "none"},
        {"EXT_PORT_CONNECTIONS", "externalPortConnections", "EnumSet of PortSide", "[]"},
        {"ORIGINAL_LABEL_EDGE", "originalLabelEdge", "LEdgeId", "none"},
        {"INSIDE_CONNECTIONS", "insideConnections", "boolean", "false"},
        {"INPUT_COLLECT", "inputCollect", "boolean", "false"},
        {"OUTPUT_COLLECT", "outputCollect", "boolean", "false"},
        {"EXT_PORT_SIZE", "externalPortSize", "KVector", "(0.0,0.0)"},
        {"IN_LAYER_CONSTRAINT", "inLayerConstraint", "InLayerConstraint", "NONE"},
        {"EDGE_CONSTRAINT", "edgeConstraint", "EdgeConstraint", "NONE"},
        {"TARGET_OFFSET", "targetOffset", "KVector", "none"},
        {"COORDINATE_SYSTEM_ORIGIN", "coordinateOrigin", "LGraphId", "none"},
        {"ORIGINAL_PORT_CONSTRAINTS", "originalPortConstraints", "PortConstraints", "none"},
        {"CROSS_HIERARCHY_MAP", "crossHierarchyMap", "CrossHierarchyMap", "none"},
        {"LONG_EDGE_HAS_LABEL_DUMMIES", "longEdgeHasLabelDummies", "boolean", "false"},
        {"IN_LAYER_SUCCESSOR_CONSTRAINTS_BETWEEN_NON_DUMMIES", "inLayerSuccessorConstraintBetweenNonDummies",
         "boolean", "false"},
        {"EXT_PORT_REPLACED_DUMMIES", "externalPortReplacedDummies", "list of LNodeId", "none"},
        {"EXT_PORT_REPLACED_DUMMY", "externalPortReplacedDummy", "LNodeId", "none"},
        {"TARGET_NODE_MODEL_ORDER", "targetNodeModelOrder", "TargetNodeModelOrder", "none"},
        {"LONG_EDGE_TARGET_NODE", "longEdgeTargetNode", "LNodeId", "none"},
        {"PORT_RATIO_OR_POSITION", "portRatioOrPosition", "double", "0.0"},
        {"BOTTOM_COMMENTS", "BottomSideComments", "list of LNodeId", "none"},
        {"TOP_COMMENTS", "TopSideComments", "list of LNodeId", "none"},
        {"COMMENT_CONN_PORT", "CommentConnectionPort", "LPortId", "none"},
        {"BREAKING_POINT_INFO", "breakingPoint.info", "BPInfoId", "none"},
        {"BP_INFO_STORE", "breakingPoint.store", "BPInfoStore", "none"},
        {"END_LABELS", "endLabels", "EndLabelCells", "none"},
        {"MAX_EDGE_THICKNESS", "maxEdgeThickness", "double", "0.0"},
        {"LABEL_SIDE", "labelSide", "LabelSide", "UNKNOWN"},
        {"END_LABEL_EDGE", "endLabelEdge", "LEdgeId", "none"},
        {"PORT_DUMMY", "portDummy", "LNodeId", "none"},
        {"ORIGIN", "origin", "Origin", "none"},
        {"ORIGINAL_BENDPOINTS", "originalBendpoints", "KVectorChain", "none"},
        {"REVERSED", "reversed", "boolean", "false"},
        {"LONG_EDGE_SOURCE", "longEdgeSource", "LPortId", "none"},
        {"LONG_EDGE_TARGET", "longEdgeTarget", "LPortId", "none"},
        {"ORIGINAL_DUMMY_NODE_POSITION", "originalDummyNodePosition", "double", "none"},
        {"IN_LAYER_SUCCESSOR_CONSTRAINTS", "inLayerSuccessorConstraint", "list of LNodeId", "[]"},
        {"IN_LAYER_LAYOUT_UNIT", "inLayerLayoutUnit", "LNodeId", "none"},
        {"GRAPH_PROPERTIES", "graphProperties", "EnumSet of GraphProperties", "[]"},
        {"EXT_PORT_SIDE", "externalPortSide", "PortSide", "UNDEFINED"},
        {"SPLINE_NS_PORT_Y_COORD", "splines.nsPortY", "double", "none"},
        {"SPLINE_SEGMENT_STORE", "splines.segmentStore", "SplineSegmentStore", "none"},
        {"SPLINE_ROUTE_START", "splines.route.start", "list of int", "none"},
        {"SPLINE_SURVIVING_EDGE", "splines.survivingEdge", "LEdgeId", "none"},
        {"SPLINE_EDGE_CHAIN", "splines.edgeChain", "list of LEdgeId", "none"},
        {"CYCLIC", "cyclic", "boolean", "false"},
        {"MODEL_ORDER", "modelOrder", "int", "none"},
        {"MAX_MODEL_ORDER_NODES", "modelOrder.maximum", "int", "none"},
    };
    // Guards against a row dropped from both tables at once, which the comparison below would not
    // notice.
    ASSERT_EQ(actual.size(), 62u);
    EXPECT_EQ(actual, expected);
}

// Follows one entry through both keys: each write, and finally the removal, is made through one
// key and observed through the other.
TEST(InternalProperties, BothInitialOrderKeysAddressOneEntry) {
    PropertyMap m;
    // With nothing stored, both keys fall back to their default of false.
    EXPECT_FALSE(m.get(ip::FIRST_TRY_WITH_INITIAL_ORDER));
    EXPECT_FALSE(m.get(ip::SECOND_TRY_WITH_INITIAL_ORDER));
    m.set(ip::FIRST_TRY_WITH_INITIAL_ORDER, true);
    EXPECT_TRUE(m.get(ip::SECOND_TRY_WITH_INITIAL_ORDER));
    // Overwrites the true written through the first key; a separate entry would leave that key
    // reading true on the next line.
    m.set(ip::SECOND_TRY_WITH_INITIAL_ORDER, false);
    EXPECT_FALSE(m.get(ip::FIRST_TRY_WITH_INITIAL_ORDER));
    // Sets true again before the removal, because a stored false would look the same as the
    // default and hide an unset that did nothing.
    m.set(ip::SECOND_TRY_WITH_INITIAL_ORDER, true);
    m.unset(ip::FIRST_TRY_WITH_INITIAL_ORDER);
    EXPECT_FALSE(m.get(ip::SECOND_TRY_WITH_INITIAL_ORDER));
    // Zero entries also shows that the boolean reads above stored nothing, since a stored default
    // would be counted.
    EXPECT_EQ(m.size(), 0u);
}

// The order of the reads matters: the scalar and enum reads come first so that the map can be
// checked as still empty, then the four reads that each add an entry.
TEST(InternalProperties, ReadsStoreTheDefaultsOfListsSetsAndPointsOnly) {
    PropertyMap m;
    EXPECT_EQ(m.get(ip::TARJAN_LOWLINK), 2147483647);
    EXPECT_EQ(m.get(ip::TARJAN_ID), -1);
    EXPECT_FALSE(m.get(ip::REVERSED));
    EXPECT_EQ(m.get(ip::LABEL_SIDE), morvik::core::adapters::LabelSide::UNKNOWN);
    EXPECT_EQ(m.get(ip::EXT_PORT_SIDE), morvik::core::options_gen::PortSide::UNDEFINED);
    // Five reads of int, boolean and enum keys returned their defaults without creating an entry.
    EXPECT_TRUE(m.empty());

    // From here each get() puts the default into the map: an empty list, an empty set, the point
    // (0,0) and another empty set.
    EXPECT_TRUE(m.get(ip::IN_LAYER_SUCCESSOR_CONSTRAINTS).empty());
    EXPECT_TRUE(m.get(ip::GRAPH_PROPERTIES).empty());
    EXPECT_EQ(m.get(ip::EXT_PORT_SIZE), (morvik::graph::KVector{0, 0}));
    EXPECT_TRUE(m.get(ip::EXT_PORT_CONNECTIONS).empty());
    // The text lists entries in the order they were first read, so swapping two of the reads above
    // changes this string.
    EXPECT_EQ(m.debug_text(),
              "{inLayerSuccessorConstraint: [], graphProperties: [], externalPortSize: (0.0,0.0), "
              "externalPortConnections: []}");
    // Keys without a default read as nothing and store nothing.
    EXPECT_FALSE(m.get_opt(ip::MODEL_ORDER).has_value());
    // HIDDEN_NODES is a list as well, but it has no default, so there is nothing to store; being a
    // list is not enough on its own.
    EXPECT_FALSE(m.get_opt(ip::HIDDEN_NODES).has_value());
    // Still the four entries from before the two get_opt calls.
    EXPECT_EQ(m.size(), 4u);
}

// Builds the same two pairs in opposite orders, which separates equality (order ignored) from the
// text forms (order kept).
TEST(InternalProperties, TargetNodeModelOrderIgnoresInsertionOrderInEquality) {
    ip::TargetNodeModelOrder a;
    a.insert(lg::LNodeId{1}, 3);
    a.insert(lg::LNodeId{2}, 5);
    ip::TargetNodeModelOrder b;
    b.insert(lg::LNodeId{2}, 5);
    b.insert(lg::LNodeId{1}, 3);
    EXPECT_TRUE(make_value(a)->eq_value(*make_value(b)));
    // The plain text is just the map, in insertion order, while debug_text below adds the type
    // name around it.
    EXPECT_EQ(make_value(a)->to_java_string(), "{LNodeId(1): 3, LNodeId(2): 5}");
    EXPECT_EQ(make_value(b)->debug_text(), "TargetNodeModelOrder({LNodeId(2): 5, LNodeId(1): 3})");

    // A present node keeps its place and takes the new order.
    b.insert(lg::LNodeId{2}, 4);
    // Node 2 was inserted first in b, so it stays in front although its order was rewritten from 5
    // to 4; an erase followed by an insert would move it to the end.
    EXPECT_EQ(java_text(b), "{LNodeId(2): 4, LNodeId(1): 3}");
    EXPECT_EQ(b.get(lg::LNodeId{2}), 4);
    // A node that was never inserted reads as an empty optional, not as order 0.
    EXPECT_FALSE(b.get(lg::LNodeId{3}).has_value());
    // Both maps have nodes 1 and 2, but node 2 is 5 in a and 4 in b, so the values count as well
    // as the keys.
    EXPECT_FALSE(make_value(a)->eq_value(*make_value(b)));
    // Puts the 5 back so that b agrees with a again on nodes 1 and 2, leaving the extra node added
    // next as the sole difference.
    b.insert(lg::LNodeId{2}, 5);
    b.insert(lg::LNodeId{3}, 5);
    // All of a's pairs are found in b, so a check of a's entries alone would call them equal; the
    // sizes, 2 and 3, have to count too.
    EXPECT_FALSE(make_value(a)->eq_value(*make_value(b)));
}

TEST(InternalProperties, OriginsAndBreakingPointValues) {
    const auto lnode = make_value(ip::Origin::lnode(lg::LNodeId{3}));
    // Both hold the number 3, but one is a layered node and the other an input node, so the kind
    // of origin is part of equality.
    EXPECT_FALSE(lnode->eq_value(*make_value(ip::Origin::node(morvik::graph::NodeId{3}))));
    // The clone is a separate object, so this compares contents and not addresses.
    EXPECT_TRUE(lnode->eq_value(*lnode->clone_box()));
    EXPECT_EQ(lnode->debug_text(), "LNode(LNodeId(3))");
    EXPECT_EQ(lnode->to_java_string(), "LNode(LNodeId(3))");
    EXPECT_EQ(debug_text(ip::Origin::label(morvik::graph::LabelId{0})), "Label(LabelId(0))");
    EXPECT_EQ(ip::Origin::port(morvik::graph::PortId{4}).as_port(), morvik::graph::PortId{4});
    // Asking for another kind than the one held gives an empty result instead of reinterpreting
    // the number 4 as a layered port.
    EXPECT_FALSE(ip::Origin::port(morvik::graph::PortId{4}).as_lport().has_value());

    EXPECT_EQ(make_value(ip::BPInfoId{5})->to_java_string(), "BPInfoId(5)");
    EXPECT_FALSE(make_value(ip::BPInfoId{5})->eq_value(*make_value(ip::BPInfoId{6})));
    // Sets four fields and leaves the others at their defaults, so the text below shows both
    // filled and unfilled fields.
    morvik::alg_layered::processors::BPInfo info;
    info.start = lg::LNodeId{1};
    info.end = lg::LNodeId{2};
    info.end_in_layer_dummy = lg::LNodeId{9};
    info.next = ip::BPInfoId{3};
    const ip::BPInfoStore store{{info}};
    // Unset edge ids print as LEdgeId(0), just like a real edge 0, whereas unset optional fields
    // print None. A filled optional shows its bare value, as in LNodeId(9), with no wrapper around
    // it.
    EXPECT_EQ(make_value(store)->to_java_string(),
              "BPInfoStore { infos: [BPInfo { start: LNodeId(1), end: LNodeId(2), node_start_edge: LEdgeId(0), "
              "start_end_edge: LEdgeId(0), original_edge: LEdgeId(0), start_in_layer_dummy: None, "
              "start_in_layer_edge: None, end_in_layer_dummy: LNodeId(9), end_in_layer_edge: None, prev: None, "
              "next: BPInfoId(3) }] }");
    // One record against none is unequal, while two values made separately from the same store are
    // equal, so stores compare by their records.
    EXPECT_FALSE(make_value(store)->eq_value(*make_value(ip::BPInfoStore{})));
    EXPECT_TRUE(make_value(store)->eq_value(*make_value(store)));
}

}  // namespace
