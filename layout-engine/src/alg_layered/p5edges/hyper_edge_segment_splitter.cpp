/*
 * Splits one segment of each given critical dependency, unless an end of it is already chosen, and
 * connects the two halves around the segment that caused the split. Free areas are computed once
 * from the port coordinates, then the chosen segments are handled from shortest to longest, each
 * consuming an area so that later joining pieces keep their distance. When several areas are in
 * reach, a simulated split is rated in each by crossings, then dependencies. The choice records
 * the cause in split_by, which the rating and the linking both read, so it has to run first.
 */
#include "alg_layered/p5edges/hyper_edge_segment_splitter.hpp"

#include <algorithm>
#include <optional>

#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges::hyper_edge_segment_splitter {

using core::javacompat::wrap_add;
using hyper_edge_segment::count_within;

namespace {

SegmentId required(std::optional<SegmentId> segment, const char* what, DependencyId d) {
    if (!segment) fail(debug_text(d) + " has no " + what + " segment");
    return *segment;
}

// Step 2: the segments to split, each with its split-causing segment set.
std::vector<SegmentId> choose_segments_to_split(SegmentStore& segments, std::span<const DependencyId> dependencies) {
    std::vector<SegmentId> chosen;
    // Indexed by segment id across the whole store, not by position in the dependency list.
    std::vector<char> in_list(segments.segments.size(), 0);
    for (const DependencyId d : dependencies) {
        const SegmentId source = required(segments.dependency(d).source, "source", d);
        const SegmentId target = required(segments.dependency(d).target, "target", d);
        auto coordinate_count = [&](SegmentId id) {
            const HyperEdgeSegment& s = segments.segment(id);
            return s.incoming_coordinates.size() + s.outgoing_coordinates.size();
        };
        const std::size_t source_count = coordinate_count(source);
        const std::size_t target_count = coordinate_count(target);
        // If either end is already chosen, its split serves this dependency too. Only the segment
        // to be split is flagged, so one that merely causes a split can still be chosen later or
        // cause further splits.
        if (in_list[to_index(source)] || in_list[to_index(target)]) continue;
        SegmentId split = source;
        SegmentId cause = target;
        // The source is split unless it has three or more coordinates and the target fewer: counts
        // 4 and 2 split the target, while 4 and 5 or 2 and 2 split the source.
        if (source_count >= 3 && target_count < 3) std::swap(split, cause);
        chosen.push_back(split);
        in_list[to_index(split)] = 1;
        segments.segment(split).split_by = cause;
    }
    return chosen;
}

// A count of a one-value list within [start, end], as count_within walks it.
std::int32_t within(double value, double start, double end) { return !(value > end) && start <= value ? 1 : 0; }

// Takes the crossings of both orders of a pair. Equal positive counts favour neither order and
// cost two dependencies, unequal ones cost a single dependency and the smaller count: 2 and 2 add
// 2 dependencies and 2 crossings, 3 and 1 add 1 and 1, and 0 and 0 add nothing.
void add_both_orderings(AreaRating& rating, std::int32_t c12, std::int32_t c21) {
    if (c12 == c21) {
        if (c12 > 0) {
            rating.dependencies = wrap_add(rating.dependencies, 2);
            rating.crossings = wrap_add(rating.crossings, c12);
        }
        return;
    }
    rating.dependencies = wrap_add(rating.dependencies, 1);
    rating.crossings = wrap_add(rating.crossings, std::min(c12, c21));
}

// rate_area for many areas of one split segment. The rating of an area depends on it only through
// whether its centre lies within each neighbour's extent (and within the split-causing segment's),
// so both answers of every neighbour are worked out once.
class AreaRater {
public:
    // Neither the outgoing coordinates of the split nor the incoming ones of the partner are read
    // here. Each stands for the one centre coordinate, whose count is 0 or 1 and is supplied as c,
    // so the simulated segments need no change per area.
    AreaRater(const SegmentStore& segments, SegmentId segment, SegmentId split, SegmentId partner) {
        const HyperEdgeSegment& s = segments.segment(segment);
        const HyperEdgeSegment& h = segments.segment(split);
        const HyperEdgeSegment& k = segments.segment(partner);
        auto add = [&](SegmentId other_id) {
            const HyperEdgeSegment& o = segments.segment(other_id);
            Neighbour n{o.start_coordinate, o.end_coordinate, {}, {}};
            // With the centre outside the neighbour's extent c is 0, inside it is 1; all other
            // counts are the same for both answers.
            for (const bool inside : {false, true}) {
                AreaRating& r = inside ? n.inside : n.outside;
                const std::int32_t c = inside ? 1 : 0;
                // The split against o: its outgoing coordinate is the centre.
                add_both_orderings(r, wrap_add(c, count_within(o.incoming_coordinates, h.start_coordinate, h.end_coordinate)),
                                   wrap_add(count_within(o.outgoing_coordinates, h.start_coordinate, h.end_coordinate),
                                            count_within(h.incoming_coordinates, o.start_coordinate, o.end_coordinate)));
                // The partner against o: its incoming coordinate is the centre.
                add_both_orderings(r, wrap_add(count_within(k.outgoing_coordinates, o.start_coordinate, o.end_coordinate),
                                               count_within(o.incoming_coordinates, k.start_coordinate, k.end_coordinate)),
                                   wrap_add(count_within(o.outgoing_coordinates, k.start_coordinate, k.end_coordinate), c));
            }
            neighbours_.push_back(n);
        };
        // A segment reached through several dependencies is entered once for each and weighs that
        // often, just as in rate_area.
        for (const DependencyId d : s.incoming_dependencies) add(required(segments.dependency(d).source, "source", d));
        for (const DependencyId d : s.outgoing_dependencies) add(required(segments.dependency(d).target, "target", d));
        if (!s.split_by) fail(debug_text(segment) + " has no split-causing segment");
        const HyperEdgeSegment& b = segments.segment(*s.split_by);
        cause_start_ = b.start_coordinate;
        cause_end_ = b.end_coordinate;
        // These crossings with the split-causing segment do not involve the centre and so hold for
        // every area.
        cause_fixed_crossings_ = wrap_add(count_within(b.incoming_coordinates, h.start_coordinate, h.end_coordinate),
                                          count_within(b.outgoing_coordinates, k.start_coordinate, k.end_coordinate));
    }

    AreaRating rate(double area_start, double area_end) const {
        // The same expression later yields the actual split position, so the rating applies to
        // exactly the coordinate that is used.
        const double centre = (area_start + area_end) * 0.5;
        AreaRating rating;
        for (const Neighbour& n : neighbours_) {
            const AreaRating& r = within(centre, n.start, n.end) ? n.inside : n.outside;
            rating.dependencies = wrap_add(rating.dependencies, r.dependencies);
            rating.crossings = wrap_add(rating.crossings, r.crossings);
        }
        const std::int32_t at_cause = within(centre, cause_start_, cause_end_);
        // The centre counts twice when it lies in the cause's extent, once as the outgoing
        // coordinate of the split and once as the incoming one of the partner.
        rating.crossings = wrap_add(rating.crossings, wrap_add(cause_fixed_crossings_, wrap_add(at_cause, at_cause)));
        // Stands for the two critical dependencies that split_segments creates between the halves
        // and the cause.
        rating.dependencies = wrap_add(rating.dependencies, 2);
        return rating;
    }

private:
    struct Neighbour {
        double start;
        double end;
        AreaRating inside;
        AreaRating outside;
    };
    std::vector<Neighbour> neighbours_;
    double cause_start_ = 0.0;
    double cause_end_ = 0.0;
    std::int32_t cause_fixed_crossings_ = 0;
};

// Steps 4.1 and 4.2: where the joining piece of the segment goes; consumes the chosen area.
double split_position(SegmentStore& segments, SegmentId s, std::vector<FreeArea>& areas, double threshold) {
    const double start = segments.segment(s).start_coordinate;
    const double end = segments.segment(s).end_coordinate;
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Stopping here relies on areas in ascending order, which also makes the areas in reach
        // one unbroken run. For a segment from 10 to 20, areas 0 to 12 and 14 to 16 are in reach,
        // and 25 to 30 ends the search.
        if (areas[i].start > end) break;
        if (areas[i].end >= start) {
            if (!first) first = i;
            last = i;
        }
    }
    // Without an area in reach the split goes to the middle of the segment and no area is
    // consumed.
    if (!first) return (start + end) * 0.5;
    std::size_t best = *first;
    // A single area in reach is taken unrated, which saves simulating the split.
    if (last > *first) {
        const auto [split, partner] = hyper_edge_segment::simulate_split(segments, s);
        const std::vector<AreaRating> ratings = rate_areas(
            segments, s, split, partner, std::span<const FreeArea>(areas).subspan(*first, last - *first + 1));
        AreaRating best_rating = ratings[0];
        // Ratings start at the first area in reach, hence the offset in the index.
        for (std::size_t i = *first + 1; i <= last; ++i) {
            const AreaRating rating = ratings[i - *first];
            // Fewer crossings win, then fewer dependencies, then the larger area; on a full tie
            // the earlier area stays. With 2 crossings each, 3 dependencies beat 4 even if that
            // area is smaller.
            const bool better = rating.crossings < best_rating.crossings ||
                                (rating.crossings == best_rating.crossings &&
                                 (rating.dependencies < best_rating.dependencies ||
                                  (rating.dependencies == best_rating.dependencies && areas[i].size > areas[best].size)));
            if (better) {
                best = i;
                best_rating = rating;
            }
        }
    }
    // Must be read before use_area, which erases this entry and may put a different interval at
    // its index.
    const double position = (areas[best].start + areas[best].end) * 0.5;
    use_area(areas, best, threshold);
    return position;
}

}  // namespace

void use_area(std::vector<FreeArea>& areas, std::size_t index, double threshold) {
    // Copied because the erase below invalidates references into the list.
    const FreeArea area = areas[index];
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(index));
    // Too small an area vanishes whole. For 0 to 10, a threshold of 3 leaves 0 to 2 and 8 to 10, 5
    // leaves two areas of size 0 at the ends, and 6 leaves nothing.
    if (!(threshold <= area.size * 0.5)) return;
    const double centre = (area.start + area.end) * 0.5;
    std::size_t at = index;
    if (area.start <= centre - threshold) {
        areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(at),
                     FreeArea{area.start, centre - threshold, (centre - threshold) - area.start});
        // Moves the insertion point past the left part, so the right part follows it and the list
        // stays ascending, as split_position requires.
        ++at;
    }
    if (area.end >= centre + threshold) {
        areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(at),
                     FreeArea{centre + threshold, area.end, area.end - (centre + threshold)});
    }
}

std::vector<FreeArea> find_free_areas(const SegmentStore& segments, std::span<const SegmentId> list,
                                      double critical_conflict_threshold) {
    std::vector<double> coordinates;
    for (const SegmentId id : list) {
        const HyperEdgeSegment& s = segments.segment(id);
        coordinates.insert(coordinates.end(), s.incoming_coordinates.begin(), s.incoming_coordinates.end());
    }
    for (const SegmentId id : list) {
        const HyperEdgeSegment& s = segments.segment(id);
        coordinates.insert(coordinates.end(), s.outgoing_coordinates.begin(), s.outgoing_coordinates.end());
    }
    // Ordering through a key matters because plain < on doubles is no strict weak order once a NaN
    // occurs, and the sort demands one.
    std::ranges::sort(coordinates, [](double a, double b) {
        return core::adapters::total_order_key(a) < core::adapters::total_order_key(b);
    });
    const double t = critical_conflict_threshold;
    std::vector<FreeArea> areas;
    // Only gaps between two neighbouring coordinates yield areas, so the space beyond the
    // outermost ones is left out and fewer than two coordinates give an empty result.
    for (std::size_t i = 1; i < coordinates.size(); ++i) {
        const double p = coordinates[i - 1];
        const double q = coordinates[i];
        // Coordinates 0 and 10 with threshold 2 give the area 2 to 8. A gap of exactly 4 still
        // gives one of size 0, whose centre keeps the threshold from both sides; for a positive
        // threshold, duplicates give none.
        if (q - p >= 2 * t) areas.push_back({p + t, q - t, (q - t) - (p + t)});
    }
    return areas;
}

void split_segments(const OrthogonalRoutingGenerator& generator, SegmentStore& segments,
                    std::span<const DependencyId> dependencies, std::vector<SegmentId>& list) {
    if (dependencies.empty()) return;
    const double threshold = generator.critical_conflict_threshold;
    // Found before any split and not recomputed; from here on only use_area changes the list,
    // keeping each new joining piece apart from those placed earlier.
    std::vector<FreeArea> areas = find_free_areas(segments, list, threshold);
    std::vector<SegmentId> to_split = choose_segments_to_split(segments, dependencies);
    // Shorter segments choose their areas first, while more of them remain. Equal lengths keep the
    // order of the dependencies, so the outcome is repeatable.
    core::javacompat::stable_sort(std::span<SegmentId>(to_split), [&](SegmentId a, SegmentId b) {
        const HyperEdgeSegment& sa = segments.segment(a);
        const HyperEdgeSegment& sb = segments.segment(b);
        return core::adapters::total_order_key(sa.end_coordinate - sa.start_coordinate) <
               core::adapters::total_order_key(sb.end_coordinate - sb.start_coordinate);
    });
    for (const SegmentId s : to_split) {
        // Has to precede split_at, because it needs the extent and the dependencies of the segment
        // as a whole.
        const double position = split_position(segments, s, areas, threshold);
        const SegmentId partner = hyper_edge_segment::split_at(segments, s, position);
        // Appended at once, so that segments split later are also checked against this half.
        list.push_back(partner);
        const std::optional<SegmentId> cause = segments.segment(s).split_by;
        const std::optional<SegmentId> recorded_partner = segments.segment(s).split_partner;
        if (!cause || !recorded_partner) fail(debug_text(s) + " was split without a cause or a partner");
        const SegmentId b = *cause;
        const SegmentId p = *recorded_partner;
        // Together with the next call this fixes the order split segment, cause, partner, which
        // puts the cause between the two halves.
        hyper_edge_segment_dependency::create_and_add_critical(segments, s, b);
        hyper_edge_segment_dependency::create_and_add_critical(segments, b, p);
        // The list may grow only by splits, not inside this loop; index it to stay safe anyway.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const SegmentId o = list[i];
            // The halves and the cause are left out, since their relation is already settled by
            // the two critical dependencies.
            if (o == p || o == b || o == s) continue;
            orthogonal_routing_generator::create_dependency_if_necessary(
                segments, o, s, generator.conflict_threshold, generator.critical_conflict_threshold);
            orthogonal_routing_generator::create_dependency_if_necessary(
                segments, o, p, generator.conflict_threshold, generator.critical_conflict_threshold);
        }
    }
}

// Overwrites the outgoing coordinates of the simulated split and the incoming ones of the partner
// with the area's centre. The pair can be reused for another area, as each call replaces these
// values, but it keeps those of the last one.
AreaRating rate_area(SegmentStore& segments, SegmentId segment, SegmentId simulated_split, SegmentId simulated_partner,
                     double area_start, double area_end) {
    const double centre = (area_start + area_end) * 0.5;
    segments.segment(simulated_split).outgoing_coordinates.assign(1, centre);
    segments.segment(simulated_partner).incoming_coordinates.assign(1, centre);
    AreaRating rating;
    const HyperEdgeSegment& s = segments.segment(segment);
    for (const DependencyId d : s.incoming_dependencies) {
        const SegmentId other = required(segments.dependency(d).source, "source", d);
        // Both halves are compared with each neighbour separately, as each half may lie on a
        // different side of it.
        update_considering_both_orderings(segments, rating, simulated_split, other);
        update_considering_both_orderings(segments, rating, simulated_partner, other);
    }
    for (const DependencyId d : s.outgoing_dependencies) {
        const SegmentId other = required(segments.dependency(d).target, "target", d);
        update_considering_both_orderings(segments, rating, simulated_split, other);
        update_considering_both_orderings(segments, rating, simulated_partner, other);
    }
    if (!s.split_by) fail(debug_text(segment) + " has no split-causing segment");
    const HyperEdgeSegment& b = segments.segment(*s.split_by);
    const HyperEdgeSegment& h = segments.segment(simulated_split);
    const HyperEdgeSegment& k = segments.segment(simulated_partner);
    // Against the cause only one order is counted, split before cause before partner, because the
    // critical dependencies will force it. Hence there is no choice of the smaller count here.
    std::int32_t crossings = count_within(h.outgoing_coordinates, b.start_coordinate, b.end_coordinate);
    crossings = wrap_add(crossings, count_within(b.incoming_coordinates, h.start_coordinate, h.end_coordinate));
    crossings = wrap_add(crossings, count_within(b.outgoing_coordinates, k.start_coordinate, k.end_coordinate));
    crossings = wrap_add(crossings, count_within(k.incoming_coordinates, b.start_coordinate, b.end_coordinate));
    rating.crossings = wrap_add(rating.crossings, crossings);
    rating.dependencies = wrap_add(rating.dependencies, 2);
    return rating;
}

// Result i belongs to area i, and no areas give an empty result. The walks over coordinate lists
// happen once in the constructor, so each further area costs one interval test per neighbour and
// one for the cause.
std::vector<AreaRating> rate_areas(const SegmentStore& segments, SegmentId segment, SegmentId simulated_split,
                                   SegmentId simulated_partner, std::span<const FreeArea> areas) {
    const AreaRater rater(segments, segment, simulated_split, simulated_partner);
    std::vector<AreaRating> ratings;
    ratings.reserve(areas.size());
    for (const FreeArea& area : areas) ratings.push_back(rater.rate(area.start, area.end));
    return ratings;
}

// If first comes before second, the outgoing coordinates of first inside the extent of second and
// the incoming ones of second inside the extent of first count as crossings; c21 is the mirror
// image. Swapping the two segments therefore gives the same rating.
void update_considering_both_orderings(const SegmentStore& segments, AreaRating& rating, SegmentId first,
                                       SegmentId second) {
    const HyperEdgeSegment& s1 = segments.segment(first);
    const HyperEdgeSegment& s2 = segments.segment(second);
    const std::int32_t c12 = wrap_add(count_within(s1.outgoing_coordinates, s2.start_coordinate, s2.end_coordinate),
                                      count_within(s2.incoming_coordinates, s1.start_coordinate, s1.end_coordinate));
    const std::int32_t c21 = wrap_add(count_within(s2.outgoing_coordinates, s1.start_coordinate, s1.end_coordinate),
                                      count_within(s1.incoming_coordinates, s2.start_coordinate, s2.end_coordinate));
    add_both_orderings(rating, c12, c21);
}

}  // namespace morvik::alg_layered::p5edges::hyper_edge_segment_splitter
