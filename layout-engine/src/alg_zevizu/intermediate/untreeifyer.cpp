/*
 * Puts the edges recorded as removed back into their end nodes' lists, appended at the end rather
 * than at their old positions.
 */
#include "alg_zevizu/intermediate/intermediate.hpp"

namespace morvik::alg_zevizu::intermediate {

void untreeifyer(TArena& arena, const TGraph& graph) {
    for (graph::TEdgeId e : graph.removed_edges) {
        const graph::TEdge& edge = arena.edge(e);
        arena.node(edge.source).outgoing.push_back(e);
        arena.node(edge.target).incoming.push_back(e);
    }
}

}  // namespace morvik::alg_zevizu::intermediate
