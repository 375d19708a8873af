// The sweep from top to bottom that finds overlapping VOVaV nodes.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "alg_common/vovav/node.hpp"

namespace morvik::alg_common::vovav {

// One sweep event: the top (start) or the bottom (end) of a node's rect.
struct Timestamp {
    VertexId node;
    bool start = true;
};

// The events of the nodes (start then end of each, in node order) sorted stably by coordinate in
// the total order of doubles, an end before a start at equal coordinates.
std::vector<Timestamp> sorted_timestamps(const std::vector<Node>& nodes);

// Calls on_overlap(f, c) when node f starts while node c is open and their rects overlap in x by
// more than the tolerance; per start only the first unbroken run of overlapping open nodes (in the
// order of rect.x, then the centre) is reported. Fails when two open nodes share rect.x and centre,
// which the sweep cannot tell apart.
std::expected<void, std::string> scanline_overlap_check(const std::vector<Node>& nodes,
                                                        const std::function<void(VertexId, VertexId)>& on_overlap);

}  // namespace morvik::alg_common::vovav
