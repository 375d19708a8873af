// Resolves cycles of critical dependencies between hyperedge segments, which no ordering of their
// lines can satisfy without overlapping pieces: one segment of each such pair is split into two
// lines, one on each side of the segment that blocks it, joined by a new piece placed in a free area
// of the gap chosen by the crossings and dependencies it would cause. Draws no random numbers.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "alg_layered/p5edges/segment_store.hpp"

namespace morvik::alg_layered::p5edges {

struct OrthogonalRoutingGenerator;

// An interval of the gap's axis where a joining piece keeps the critical conflict threshold from
// every port coordinate.
struct FreeArea {
    double start;
    double end;
    // end - start as computed when the area was made.
    double size;
    friend bool operator==(const FreeArea&, const FreeArea&) = default;
};

namespace hyper_edge_segment_splitter {

// A rating: the number of dependencies and of crossings that a placement causes.
struct AreaRating {
    std::int32_t dependencies = 0;
    std::int32_t crossings = 0;
    friend bool operator==(const AreaRating&, const AreaRating&) = default;
};

// The free areas between the sorted coordinates of the listed segments (duplicates kept).
std::vector<FreeArea> find_free_areas(const SegmentStore& segments, std::span<const SegmentId> list,
                                      double critical_conflict_threshold);

// Takes the area at the index out of the list; when the threshold is at most half its size, the parts
// that keep the threshold from its centre stay in its place.
void use_area(std::vector<FreeArea>& areas, std::size_t index, double critical_conflict_threshold);

// Splits segments so that the given critical dependencies (in the order the cycle detector returned
// them) no longer form cycles; the split partners are appended to the list, and the dependencies of
// the split halves recomputed with the generator's thresholds.
void split_segments(const OrthogonalRoutingGenerator& generator, SegmentStore& segments,
                    std::span<const DependencyId> dependencies, std::vector<SegmentId>& list);

// Rates a joining piece in the area with the simulated split and partner of the segment.
AreaRating rate_area(SegmentStore& segments, SegmentId segment, SegmentId simulated_split,
                     SegmentId simulated_partner, double area_start, double area_end);

// rate_area for each of the areas, computed together: what each neighbour adds depends on an area
// only through whether its centre lies within the neighbour's extent. Leaves the simulated segments
// alone.
std::vector<AreaRating> rate_areas(const SegmentStore& segments, SegmentId segment, SegmentId simulated_split,
                                   SegmentId simulated_partner, std::span<const FreeArea> areas);

// Adds what one pair of segments costs in the better of its two orders.
void update_considering_both_orderings(const SegmentStore& segments, AreaRating& rating, SegmentId first,
                                       SegmentId second);

}  // namespace hyper_edge_segment_splitter

}  // namespace morvik::alg_layered::p5edges
