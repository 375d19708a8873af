// The spline routing data of one graph, which the spline router leaves on the graph for
// post-compaction and the later spline processors.
// Placeholder record: the spline router gives it its fields (segments and dependencies).
#pragma once

namespace morvik::alg_layered::p5edges {

struct SplineSegmentStore {
    friend bool operator==(const SplineSegmentStore&, const SplineSegmentStore&) = default;
};

}  // namespace morvik::alg_layered::p5edges
