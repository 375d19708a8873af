// The hyperedge segments of one routing gap and the dependencies between them.
//
// A hyperedge segment is the line (vertical for WEST_TO_EAST, horizontal for the two vertical
// directions) on which a group of connected ports meets inside one gap. Pieces that reach it from
// the gap's source side give incoming coordinates, pieces that leave towards the target side give
// outgoing coordinates. A dependency from a to b asks that a's line lies nearer the source side
// than b's (a lower routing slot); critical dependencies must hold, or two pieces would overlap.
//
// Nothing is removed from a store while it lives: a removed dependency stays as a record with
// neither end set, so indices stay stable.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/p5edges/routing_direction.hpp"
#include "graph/arena.hpp"
#include "graph/id.hpp"

namespace morvik::alg_layered::graph {
class LGraphArena;
}

namespace morvik::alg_layered::p5edges {

struct SegmentTag { static constexpr const char* name = "SegmentId"; };
struct DependencyTag { static constexpr const char* name = "DependencyId"; };
using SegmentId = morvik::graph::Id<SegmentTag>;        // debug text "SegmentId(3)"
using DependencyId = morvik::graph::Id<DependencyTag>;  // debug text "DependencyId(3)"

// Coordinates closer than this count as equal throughout orthogonal routing.
inline constexpr double ROUTING_TOLERANCE = 0.001;

struct HyperEdgeSegment {
    // After a split, the two halves name each other.
    std::optional<SegmentId> split_partner;
    // The segment whose dependency caused this segment to be split; a segment created by a split has
    // a partner but no split-causing segment.
    std::optional<SegmentId> split_by;
    // In the order of assignment.
    std::vector<graph::LPortId> ports;
    // Ascending, see hyper_edge_segment::insert_coordinate.
    std::vector<double> incoming_coordinates;
    std::vector<double> outgoing_coordinates;
    std::vector<DependencyId> outgoing_dependencies;
    std::vector<DependencyId> incoming_dependencies;
    // The smallest and the largest coordinate; NaN while there is none.
    double start_coordinate = std::numeric_limits<double>::quiet_NaN();
    double end_coordinate = std::numeric_limits<double>::quiet_NaN();
    // Scratch of the cycle detector: the place in its linear order.
    std::int32_t mark = 0;
    // The column inside the gap, counted from the source side.
    std::int32_t routing_slot = 0;
    // Scratch of the cycle detector and of the slot numbering.
    std::int32_t out_weight = 0;
    std::int32_t critical_out_weight = 0;
    std::int32_t in_weight = 0;
    std::int32_t critical_in_weight = 0;
};

// An optional segment index in four bytes, so that the dependencies of a gap, which grow with the
// square of its segments, stay small. It reads like std::optional<SegmentId>.
class OptionalSegmentId {
public:
    constexpr OptionalSegmentId() noexcept = default;
    constexpr OptionalSegmentId(std::nullopt_t) noexcept {}
    constexpr OptionalSegmentId(SegmentId id) noexcept : value_(id.value) {}
    constexpr OptionalSegmentId(std::optional<SegmentId> id) noexcept : value_(id ? id->value : NONE) {}

    constexpr bool has_value() const noexcept { return value_ != NONE; }
    constexpr explicit operator bool() const noexcept { return has_value(); }
    // Only when a value is present.
    constexpr SegmentId operator*() const noexcept { return SegmentId{value_}; }
    constexpr void reset() noexcept { value_ = NONE; }
    constexpr operator std::optional<SegmentId>() const noexcept {
        return has_value() ? std::optional<SegmentId>(SegmentId{value_}) : std::nullopt;
    }
    friend constexpr bool operator==(OptionalSegmentId, OptionalSegmentId) noexcept = default;

private:
    // Segment indices stop below it (the store's ids are checked against it on creation).
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    std::uint32_t value_ = NONE;
};

struct HyperEdgeSegmentDependency {
    OptionalSegmentId source;
    OptionalSegmentId target;
    std::int32_t weight = 0;
    // True for an ordering that must hold, false for one that saves conflicts and crossings.
    bool critical = false;
};

// Invariant: a dependency stands in its source's outgoing list exactly when the source is set, and
// in its target's incoming list exactly when the target is set.
struct SegmentStore {
    std::vector<HyperEdgeSegment> segments;
    std::vector<HyperEdgeSegmentDependency> dependencies;

    // Checked access: an index outside the store aborts.
    HyperEdgeSegment& segment(SegmentId id) { return morvik::graph::arena_at(segments, id); }
    const HyperEdgeSegment& segment(SegmentId id) const { return morvik::graph::arena_at(segments, id); }
    HyperEdgeSegmentDependency& dependency(DependencyId id) { return morvik::graph::arena_at(dependencies, id); }
    const HyperEdgeSegmentDependency& dependency(DependencyId id) const {
        return morvik::graph::arena_at(dependencies, id);
    }

    // Appends an empty segment.
    SegmentId create_segment();
};

// Which segment each port of a routing call belongs to; only probed and filled, never iterated.
using PortSegmentMap = std::unordered_map<graph::LPortId, SegmentId>;

namespace hyper_edge_segment {

// Closer than the tolerance from start to end: such a segment takes no slot and has no bend.
bool is_straight(const HyperEdgeSegment& segment) noexcept;

// Inserts a value into an ascending coordinate list unless a stored value, rounded to single
// precision, equals it; a value below no stored one (NaN included) is appended.
void insert_coordinate(std::vector<double>& coordinates, double value);

// The number of values v of the ascending list with start <= v <= end; the walk stops at the first
// value above end.
std::int32_t count_within(const std::vector<double>& coordinates, double start, double end) noexcept;

// Start: the smaller first value of the two lists; end: the larger last value; a list without values
// takes no part; NaN for both when both are empty.
void recompute_extent(HyperEdgeSegment& segment);

// The port's coordinate along the segments: node position + port position + port anchor, in y for
// WEST_TO_EAST and in x for the vertical directions. A port without a node aborts.
double port_coordinate(const graph::LGraphArena& store, graph::LPortId port, RoutingDirection direction);

// Assigns the port and every port joined to it through edges to the segment, depth first: first the
// sources of the port's incoming edges, then the targets of its outgoing edges, each unless the map
// holds it by its turn. Ports on the direction's source side give incoming coordinates, all others
// outgoing ones. Walks an explicit stack, so a hyperedge of any size is safe.
void add_port_positions(SegmentStore& segments, const graph::LGraphArena& store, SegmentId segment,
                        graph::LPortId port, PortSegmentMap& port_map, RoutingDirection direction);

// Appends a simulated split of the segment and, right after it, its partner: the split holds the
// segment's incoming coordinates and split-causing segment, the partner its outgoing coordinates.
// Neither gets ports or dependencies; the splitter only rates areas with them.
std::pair<SegmentId, SegmentId> simulate_split(SegmentStore& segments, SegmentId segment);

// Splits the segment at the position: a new partner takes over its outgoing coordinates, the two
// halves meet at the position, and every dependency of the segment is removed. The ports stay with
// the segment. Returns the partner.
SegmentId split_at(SegmentStore& segments, SegmentId segment, double position);

}  // namespace hyper_edge_segment

namespace hyper_edge_segment_dependency {

// Move one end: out of the old segment's list (every occurrence), onto the end of the new one's.
void set_source(SegmentStore& segments, DependencyId dependency, std::optional<SegmentId> source);
void set_target(SegmentStore& segments, DependencyId dependency, std::optional<SegmentId> target);

DependencyId create_and_add_regular(SegmentStore& segments, SegmentId source, SegmentId target,
                                    std::int32_t weight);
// A critical dependency of weight 1.
DependencyId create_and_add_critical(SegmentStore& segments, SegmentId source, SegmentId target);

// Detaches both ends; the record stays.
void remove(SegmentStore& segments, DependencyId dependency);

// Source and target swapped: set_source to the old target, then set_target to the old source.
void reverse(SegmentStore& segments, DependencyId dependency);

}  // namespace hyper_edge_segment_dependency

}  // namespace morvik::alg_layered::p5edges
