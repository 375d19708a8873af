// Routing slots of a node's self-loops whose covered port ranges nest.
//
// When the ranges of the loops (leftmost to rightmost port id, none wrapping past the last port)
// are nested or disjoint, no two are equal, and every port of a loop lies in its own range but in
// none of the ranges nested in it, the dependencies between the loops run from each loop to every
// loop nested in it, all with positive weights. That graph has no cycle, so breaking cycles changes
// nothing and draws no random number, and the numbering gives each loop the depth of the nesting
// below it. This computes those depths from the nesting itself, in O(n log n) instead of one
// dependency per pair.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace morvik::alg_layered::loops::routing {

// For loop h: lefts[h] and rights[h] are the ids of its leftmost and rightmost ports, ports[h] the
// ids of its ports; port ids run from 0 to port_count - 1. The slot of each loop, or none when the
// ranges do not nest as described above.
std::optional<std::vector<std::int32_t>> nested_loop_slots(const std::vector<std::int32_t>& lefts,
                                                           const std::vector<std::int32_t>& rights,
                                                           const std::vector<std::vector<std::int32_t>>& ports,
                                                           std::int32_t port_count);

}  // namespace morvik::alg_layered::loops::routing
