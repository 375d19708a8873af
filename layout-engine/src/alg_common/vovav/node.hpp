// The node record of the VOVaV algorithms: one per child of the laid-out node, addressed by its
// position in the run's node list.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/id.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_rectangle.hpp"
#include "fail.hpp"

namespace morvik::alg_common::vovav {

struct VertexTag { static constexpr const char* name = "VertexId"; };
using VertexId = graph::Id<VertexTag>;  // position in the node list; debug text "VertexId(2)"

struct Node {
    // The node's box enlarged by half the node spacing and its margins, y growing downwards.
    graph::RuvRectangle rect;
    // The centre the node had when the current iteration started (the structure's vertex).
    graph::KVector initial_vertex;
    // Where that centre is now; moved together with rect.
    graph::KVector vertex;

    // Moves rect and vertex by d.
    void translate(const graph::KVector& d) noexcept {
        rect.x += d.x;
        rect.y += d.y;
        vertex += d;
    }
};

// Checked access to the node list: an index outside it is a broken invariant and aborts.
inline Node& node_at(std::vector<Node>& nodes, VertexId v) {
    if (graph::to_index(v) >= nodes.size()) fail("node index out of range: " + graph::debug_text(v));
    return nodes[graph::to_index(v)];
}
inline const Node& node_at(const std::vector<Node>& nodes, VertexId v) {
    return node_at(const_cast<std::vector<Node>&>(nodes), v);
}

}  // namespace morvik::alg_common::vovav
