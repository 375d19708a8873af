// Shared pieces of the edge routing tests: a random state that records its draws, and segments with
// given coordinates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "alg_layered/p5edges/segment_store.hpp"
#include "core/javacompat/java_random.hpp"

namespace routing_fixture {

using morvik::alg_layered::p5edges::DependencyId;
using morvik::alg_layered::p5edges::HyperEdgeSegment;
using morvik::alg_layered::p5edges::SegmentId;
using morvik::alg_layered::p5edges::SegmentStore;

// One draw: its kind and its bound.
struct Draw {
    std::string kind;
    std::int32_t bound = 0;
    friend bool operator==(const Draw&, const Draw&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Draw& d) { return os << d.kind << "(" << d.bound << ")"; }
};

inline Draw next_int(std::int32_t bound) { return {"next_int", bound}; }

// The run's generator with a log of every draw; it offers only the draw the routing may make.
class RecordingRandom {
public:
    explicit RecordingRandom(std::int64_t seed) : random_(seed) {}

    std::int32_t next_int(std::int32_t bound) {
        draws.push_back({"next_int", bound});
        return random_.next_int(bound);
    }

    std::vector<Draw> draws;

private:
    morvik::core::javacompat::JavaRandom random_;
};

// A seed whose first next_int(bound) gives the value.
inline std::int64_t seed_drawing(std::int32_t bound, std::int32_t value) {
    for (std::int64_t seed = 1;; ++seed) {
        morvik::core::javacompat::JavaRandom r(seed);
        if (r.next_int(bound) == value) return seed;
    }
}

// A segment with the given coordinates and its extent.
inline SegmentId segment(SegmentStore& store, std::initializer_list<double> incoming,
                         std::initializer_list<double> outgoing) {
    const SegmentId id = store.create_segment();
    store.segment(id).incoming_coordinates = incoming;
    store.segment(id).outgoing_coordinates = outgoing;
    morvik::alg_layered::p5edges::hyper_edge_segment::recompute_extent(store.segment(id));
    return id;
}

}  // namespace routing_fixture
