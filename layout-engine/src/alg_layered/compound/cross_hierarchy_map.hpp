// The root graph's record of the segment edges that stand for each edge crossing hierarchy levels,
// carried from the cross-hierarchy preprocessing to its postprocessing.
// Placeholder record: the cross-hierarchy preprocessing gives it its entries.
#pragma once

namespace morvik::alg_layered::compound {

struct CrossHierarchyMap {
    friend bool operator==(const CrossHierarchyMap&, const CrossHierarchyMap&) = default;
};

}  // namespace morvik::alg_layered::compound
