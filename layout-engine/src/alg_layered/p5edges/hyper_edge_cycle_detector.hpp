// Breaks the cycles among the dependencies of hyperedge segments: a greedy linear order of the
// segments (sinks to the right, sources to the left, otherwise the segment of largest outflow minus
// inflow to the left) and the dependencies that point against it. Ties are broken by a draw from the
// run's random state, so the number and order of draws are part of the layout.
//
// The random state is any type with the generator's `std::int32_t next_int(std::int32_t bound)`:
// the run's JavaRandom, or a test's recorder.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "alg_layered/p5edges/segment_store.hpp"

namespace morvik::alg_layered::p5edges::hyper_edge_cycle_detector {

// The working state of one detect_cycles call. Segments still to be placed form a list in ascending
// initial mark (the reverse of the segment list), linked for removal at any place.
class CycleDetection {
public:
    // Step 1: marks -1, -2, ... in list order, the weights, and the first sinks and sources.
    CycleDetection(SegmentStore& segments, std::span<const SegmentId> list, bool critical_only);

    bool any_unprocessed() const noexcept { return remaining_ > 0; }
    // Places every queued sink from the right end and every queued source from the left end.
    void drain_queues();
    // Collects the candidates among the unprocessed segments; returns their number (at least 1).
    std::int32_t collect_candidates();
    // Places candidate k from the left end.
    void take_candidate(std::int32_t k);
    // Final marks and the dependencies that point against them.
    std::vector<DependencyId> finish();

private:
    bool counts(DependencyId dependency) const;
    // Removes the unprocessed entry whose key is the mark, if there is one.
    void remove_entry_with_key(std::int32_t mark);
    void remove_position(std::size_t position);
    void update_neighbors(SegmentId segment);

    SegmentStore& segments_;
    std::span<const SegmentId> list_;
    bool critical_only_;
    std::vector<SegmentId> sinks_;
    std::size_t sinks_head_ = 0;
    std::vector<SegmentId> sources_;
    std::size_t sources_head_ = 0;
    // Entry for list position i has key -(i + 1); ascending key order runs from position n-1 to 0.
    std::vector<char> present_;
    std::vector<std::size_t> towards_lower_position_;
    std::vector<std::size_t> towards_higher_position_;
    std::size_t lowest_key_position_;  // n when the set is empty
    std::size_t remaining_;
    std::vector<std::size_t> candidates_;
    std::int32_t next_sink_;
    std::int32_t next_source_;
};

// Gives the listed segments a linear order and returns, for each listed segment in list order and
// each of its counting outgoing dependencies in list order, those whose target ends lower than the
// segment. With critical_only only critical dependencies count. Marks and weights of the segments
// are left changed; nothing else.
template <class Random>
std::vector<DependencyId> detect_cycles(SegmentStore& segments, std::span<const SegmentId> list, bool critical_only,
                                        Random& random) {
    CycleDetection detection(segments, list, critical_only);
    while (detection.any_unprocessed()) {
        detection.drain_queues();
        if (detection.any_unprocessed()) {
            const std::int32_t count = detection.collect_candidates();
            detection.take_candidate(random.next_int(count));
        }
    }
    return detection.finish();
}

}  // namespace morvik::alg_layered::p5edges::hyper_edge_cycle_detector
