/*
 * Turns a set of placement flags into a label location by looking it up in a fixed table of
 * complete sets. A set has to match an entry exactly, so a missing or surplus flag gives
 * UNDEFINED, and create_node_label_cells then leaves the label alone. H_PRIORITY decides between
 * the two outside places at a corner: with V_TOP and H_LEFT the label goes above the node without
 * it, and to the left of the node with it.
 */
#include "alg_common/nodespacing/node_label_location.hpp"

namespace morvik::alg_common::nodespacing {

namespace {

using core::options_gen::NodeLabelPlacement;
using Set = graph::EnumSet<NodeLabelPlacement>;
using enum NodeLabelPlacement;

// Pairs one accepted set with its result. A location has two entries, with and without H_PRIORITY,
// where that flag makes no difference: the inside locations, and the outside ones centered along
// their side.
struct LocationSet {
    NodeLabelLocation location;
    Set members;
};

// Every placement set that maps to a location, in ordinal order of the locations.
constexpr std::array<LocationSet, 34> LOCATION_SETS{{
    {NodeLabelLocation::OUTSIDE_TOP_LEFT, Set{OUTSIDE, V_TOP, H_LEFT}},
    {NodeLabelLocation::OUTSIDE_TOP_CENTER, Set{OUTSIDE, V_TOP, H_CENTER}},
    {NodeLabelLocation::OUTSIDE_TOP_CENTER, Set{OUTSIDE, V_TOP, H_CENTER, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_TOP_RIGHT, Set{OUTSIDE, V_TOP, H_RIGHT}},
    {NodeLabelLocation::OUTSIDE_BOTTOM_LEFT, Set{OUTSIDE, V_BOTTOM, H_LEFT}},
    {NodeLabelLocation::OUTSIDE_BOTTOM_CENTER, Set{OUTSIDE, V_BOTTOM, H_CENTER}},
    {NodeLabelLocation::OUTSIDE_BOTTOM_CENTER, Set{OUTSIDE, V_BOTTOM, H_CENTER, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_BOTTOM_RIGHT, Set{OUTSIDE, V_BOTTOM, H_RIGHT}},
    {NodeLabelLocation::OUTSIDE_LEFT_TOP, Set{OUTSIDE, V_TOP, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_LEFT_CENTER, Set{OUTSIDE, V_CENTER, H_LEFT}},
    {NodeLabelLocation::OUTSIDE_LEFT_CENTER, Set{OUTSIDE, V_CENTER, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_LEFT_BOTTOM, Set{OUTSIDE, V_BOTTOM, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_RIGHT_TOP, Set{OUTSIDE, V_TOP, H_RIGHT, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_RIGHT_CENTER, Set{OUTSIDE, V_CENTER, H_RIGHT}},
    {NodeLabelLocation::OUTSIDE_RIGHT_CENTER, Set{OUTSIDE, V_CENTER, H_RIGHT, H_PRIORITY}},
    {NodeLabelLocation::OUTSIDE_RIGHT_BOTTOM, Set{OUTSIDE, V_BOTTOM, H_RIGHT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_TOP_LEFT, Set{INSIDE, V_TOP, H_LEFT}},
    {NodeLabelLocation::INSIDE_TOP_LEFT, Set{INSIDE, V_TOP, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_TOP_CENTER, Set{INSIDE, V_TOP, H_CENTER}},
    {NodeLabelLocation::INSIDE_TOP_CENTER, Set{INSIDE, V_TOP, H_CENTER, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_TOP_RIGHT, Set{INSIDE, V_TOP, H_RIGHT}},
    {NodeLabelLocation::INSIDE_TOP_RIGHT, Set{INSIDE, V_TOP, H_RIGHT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_CENTER_LEFT, Set{INSIDE, V_CENTER, H_LEFT}},
    {NodeLabelLocation::INSIDE_CENTER_LEFT, Set{INSIDE, V_CENTER, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_CENTER_CENTER, Set{INSIDE, V_CENTER, H_CENTER}},
    {NodeLabelLocation::INSIDE_CENTER_CENTER, Set{INSIDE, V_CENTER, H_CENTER, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_CENTER_RIGHT, Set{INSIDE, V_CENTER, H_RIGHT}},
    {NodeLabelLocation::INSIDE_CENTER_RIGHT, Set{INSIDE, V_CENTER, H_RIGHT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_BOTTOM_LEFT, Set{INSIDE, V_BOTTOM, H_LEFT}},
    {NodeLabelLocation::INSIDE_BOTTOM_LEFT, Set{INSIDE, V_BOTTOM, H_LEFT, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_BOTTOM_CENTER, Set{INSIDE, V_BOTTOM, H_CENTER}},
    {NodeLabelLocation::INSIDE_BOTTOM_CENTER, Set{INSIDE, V_BOTTOM, H_CENTER, H_PRIORITY}},
    {NodeLabelLocation::INSIDE_BOTTOM_RIGHT, Set{INSIDE, V_BOTTOM, H_RIGHT}},
    {NodeLabelLocation::INSIDE_BOTTOM_RIGHT, Set{INSIDE, V_BOTTOM, H_RIGHT, H_PRIORITY}},
}};

}  // namespace

// Compares whole sets in turn. No set occurs twice in the table, so the order of the entries does
// not affect the result. {OUTSIDE, V_CENTER, H_LEFT} gives OUTSIDE_LEFT_CENTER, with H_PRIORITY or
// without.
NodeLabelLocation from_node_label_placement(Set placement) noexcept {
    for (const LocationSet& entry : LOCATION_SETS) {
        if (entry.members == placement) return entry.location;
    }
    // Reached for the empty set, for one that lacks a flag, such as {INSIDE, V_TOP}, and for
    // {OUTSIDE, V_CENTER, H_CENTER}, which names no side of the node.
    return NodeLabelLocation::UNDEFINED;
}

}  // namespace morvik::alg_common::nodespacing
