/*
 * Places segments one at a time into a linear order by mark and reports the dependencies that run
 * from a higher mark to a lower one. The constructor gives unplaced segments negative marks and
 * fills two queues; draining them, or taking one candidate, gives a segment a non-negative mark
 * and lowers the weights of its unplaced neighbours, which may queue more segments. The sign of
 * the mark is thus the shared test for whether a segment is still open. The queues are drained
 * before candidates are collected, one candidate is taken per collection, and finish comes after
 * the last placement.
 */
#include "alg_layered/p5edges/hyper_edge_cycle_detector.hpp"

#include <limits>

#include "core/javacompat/int_arithmetic.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges::hyper_edge_cycle_detector {

using core::javacompat::wrap_add;
using core::javacompat::wrap_sub;

namespace {

SegmentId source_of(const SegmentStore& segments, DependencyId dependency) {
    const std::optional<SegmentId> source = segments.dependency(dependency).source;
    if (!source) fail(debug_text(dependency) + " has no source segment");
    return *source;
}

SegmentId target_of(const SegmentStore& segments, DependencyId dependency) {
    const std::optional<SegmentId> target = segments.dependency(dependency).target;
    if (!target) fail(debug_text(dependency) + " has no target segment");
    return *target;
}

}  // namespace

CycleDetection::CycleDetection(SegmentStore& segments, std::span<const SegmentId> list, bool critical_only)
    : segments_(segments), list_(list), critical_only_(critical_only) {
    const std::size_t n = list.size();
    // Final marks reach 2n, so this bound keeps them, and the casts of n below, within 32 bits.
    if (n >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) fail("too many segments");
    std::int32_t next = -1;
    for (const SegmentId id : list) {
        HyperEdgeSegment& segment = segments_.segment(id);
        // List position i gets mark -(i + 1), which doubles as the key by which
        // remove_entry_with_key finds the position again.
        segment.mark = next--;
        std::int32_t critical_in = 0;
        std::int32_t in = 0;
        for (const DependencyId d : segment.incoming_dependencies) {
            const HyperEdgeSegmentDependency& dependency = segments_.dependency(d);
            // Critical weight is summed whether or not critical_only is set, because
            // collect_candidates consults it when all dependencies count.
            if (dependency.critical) critical_in = wrap_add(critical_in, dependency.weight);
            if (counts(d)) in = wrap_add(in, dependency.weight);
        }
        std::int32_t critical_out = 0;
        std::int32_t out = 0;
        for (const DependencyId d : segment.outgoing_dependencies) {
            const HyperEdgeSegmentDependency& dependency = segments_.dependency(d);
            if (dependency.critical) critical_out = wrap_add(critical_out, dependency.weight);
            if (counts(d)) out = wrap_add(out, dependency.weight);
        }
        segment.critical_in_weight = critical_in;
        segment.in_weight = in;
        segment.critical_out_weight = critical_out;
        segment.out_weight = out;
        // A segment without counting dependencies meets both conditions but enters the sinks
        // alone; in both queues it would be placed twice.
        if (out == 0) {
            sinks_.push_back(id);
        } else if (in == 0) {
            sources_.push_back(id);
        }
    }
    present_.assign(n, 1);
    towards_lower_position_.resize(n);
    towards_higher_position_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // n is the end marker in both directions: with n = 3, position 0 links down to 3 and
        // position 2 links up to 3.
        towards_lower_position_[i] = i == 0 ? n : i - 1;
        towards_higher_position_[i] = i + 1 == n ? n : i + 1;
    }
    lowest_key_position_ = n == 0 ? 0 : n - 1;
    remaining_ = n;
    // Sinks take n - 1, n - 2, ... downwards and sources n + 1, n + 2, ... upwards, so the two
    // runs cannot meet and placed marks are not negative.
    next_sink_ = static_cast<std::int32_t>(n) - 1;
    next_source_ = static_cast<std::int32_t>(n) + 1;
}

bool CycleDetection::counts(DependencyId dependency) const {
    return !critical_only_ || segments_.dependency(dependency).critical;
}

// The position must still be present, since a second removal would lower remaining_ again and
// relink through outdated neighbours. Removing the last entry leaves lowest_key_position_ at n.
void CycleDetection::remove_position(std::size_t position) {
    const std::size_t n = list_.size();
    present_[position] = 0;
    --remaining_;
    const std::size_t lower = towards_lower_position_[position];
    const std::size_t higher = towards_higher_position_[position];
    if (lower != n) towards_higher_position_[lower] = higher;
    if (higher != n) towards_lower_position_[higher] = lower;
    // Ascending keys walk from high positions to low ones.
    if (lowest_key_position_ == position) lowest_key_position_ = lower;
}

void CycleDetection::remove_entry_with_key(std::int32_t mark) {
    if (mark >= 0) return;
    // Widening before the negation avoids overflow at the smallest 32-bit value; mark -3 gives
    // position 2.
    const std::size_t position = static_cast<std::size_t>(-(static_cast<std::int64_t>(mark) + 1));
    if (position < list_.size() && present_[position]) remove_position(position);
}

void CycleDetection::drain_queues() {
    // An index is used, and the size read afresh each round, because update_neighbors can append
    // to the queue while it is being drained.
    while (sinks_head_ < sinks_.size()) {
        const SegmentId id = sinks_[sinks_head_++];
        HyperEdgeSegment& segment = segments_.segment(id);
        // The entry must go before the mark is overwritten, as the old mark is its key.
        remove_entry_with_key(segment.mark);
        segment.mark = next_sink_;
        next_sink_ = wrap_sub(next_sink_, 1);
        update_neighbors(id);
    }
    while (sources_head_ < sources_.size()) {
        const SegmentId id = sources_[sources_head_++];
        HyperEdgeSegment& segment = segments_.segment(id);
        remove_entry_with_key(segment.mark);
        segment.mark = next_source_;
        next_source_ = wrap_add(next_source_, 1);
        update_neighbors(id);
    }
}

// Candidates are gathered from the back of the segment list to its front, and this order decides
// which segment a given draw selects.
std::int32_t CycleDetection::collect_candidates() {
    candidates_.clear();
    std::int32_t max = std::numeric_limits<std::int32_t>::min();
    const std::size_t n = list_.size();
    for (std::size_t position = lowest_key_position_; position != n; position = towards_lower_position_[position]) {
        const HyperEdgeSegment& segment = segments_.segment(list_[position]);
        // When all dependencies count, the first segment with critical outflow and no critical
        // inflow left becomes the sole candidate, whatever was gathered before it, so the caller
        // draws with bound 1.
        if (!critical_only_ && segment.critical_out_weight > 0 && segment.critical_in_weight <= 0) {
            candidates_.assign(1, position);
            break;
        }
        // Both weights cover unplaced neighbours only. Differences 2, 5, 5, 1 leave the two
        // segments with 5: the first 5 discards the 2, the second joins as a tie.
        const std::int32_t d = wrap_sub(segment.out_weight, segment.in_weight);
        if (d > max) {
            candidates_.clear();
            max = d;
        }
        if (d >= max) candidates_.push_back(position);
    }
    if (candidates_.empty()) fail("no segment to choose");
    return static_cast<std::int32_t>(candidates_.size());
}

void CycleDetection::take_candidate(std::int32_t k) {
    if (k < 0 || static_cast<std::size_t>(k) >= candidates_.size()) fail("candidate outside the list");
    const std::size_t position = candidates_[static_cast<std::size_t>(k)];
    const SegmentId id = list_[position];
    remove_position(position);
    segments_.segment(id).mark = next_source_;
    next_source_ = wrap_add(next_source_, 1);
    update_neighbors(id);
    // Emptying the list makes another call fail until candidates are collected again, as the
    // stored positions no longer describe the open segments.
    candidates_.clear();
}

// The segment must already carry its final non-negative mark, so that a dependency on itself is
// passed over like one on any placed segment.
void CycleDetection::update_neighbors(SegmentId id) {
    const HyperEdgeSegment& segment = segments_.segment(id);
    for (const DependencyId d : segment.outgoing_dependencies) {
        if (!counts(d)) continue;
        const HyperEdgeSegmentDependency& dependency = segments_.dependency(d);
        const std::int32_t w = dependency.weight;
        // A zero weight changes no sum, yet going on could queue a neighbour a second time when
        // its weight is already 0.
        if (w <= 0) continue;
        const SegmentId target_id = target_of(segments_, d);
        HyperEdgeSegment& target = segments_.segment(target_id);
        if (target.mark >= 0) continue;
        target.in_weight = wrap_sub(target.in_weight, w);
        if (dependency.critical) target.critical_in_weight = wrap_sub(target.critical_in_weight, w);
        // The test on the outgoing weight leaves out a segment that has nothing going out, which
        // belongs to the sinks.
        if (target.in_weight <= 0 && target.out_weight > 0) sources_.push_back(target_id);
    }
    for (const DependencyId d : segment.incoming_dependencies) {
        if (!counts(d)) continue;
        const HyperEdgeSegmentDependency& dependency = segments_.dependency(d);
        const std::int32_t w = dependency.weight;
        if (w <= 0) continue;
        const SegmentId source_id = source_of(segments_, d);
        HyperEdgeSegment& source = segments_.segment(source_id);
        if (source.mark >= 0) continue;
        source.out_weight = wrap_sub(source.out_weight, w);
        if (dependency.critical) source.critical_out_weight = wrap_sub(source.critical_out_weight, w);
        if (source.out_weight <= 0 && source.in_weight > 0) sinks_.push_back(source_id);
    }
}

std::vector<DependencyId> CycleDetection::finish() {
    const std::int32_t n = static_cast<std::int32_t>(list_.size());
    for (const SegmentId id : list_) {
        HyperEdgeSegment& segment = segments_.segment(id);
        // Sinks move above the sources without changing their order. With n = 3 and one sink, its
        // mark 2 becomes 6 while the others hold 4 and 5, so the marks fill n + 1 to 2n.
        if (segment.mark < n) segment.mark = wrap_add(segment.mark, n + 1);
    }
    std::vector<DependencyId> result;
    for (const SegmentId id : list_) {
        const HyperEdgeSegment& segment = segments_.segment(id);
        for (const DependencyId d : segment.outgoing_dependencies) {
            if (!counts(d)) continue;
            // The comparison is strict, so a dependency of a segment on itself is not reported.
            if (segments_.segment(target_of(segments_, d)).mark < segment.mark) result.push_back(d);
        }
    }
    return result;
}

}  // namespace morvik::alg_layered::p5edges::hyper_edge_cycle_detector
