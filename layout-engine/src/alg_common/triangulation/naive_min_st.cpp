#include "alg_common/triangulation/naive_min_st.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "alg_common/vovav/point_key.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"

namespace morvik::alg_common::triangulation {

using graph::KVector;
using vovav::PointKey;

// Taking, again and again, the first candidate in cost order that has exactly one end in the tree is
// Prim's algorithm with a heap keyed by the candidates' ranks: every candidate that could be taken
// was pushed when its end in the tree joined, and the popped ones whose ends are both in the tree
// by now can never be taken again.
tree::Forest<KVector> naive_min_st(const std::optional<jhash::JavaHashSet<TEdge>>& edges, const KVector& root,
                                   const std::function<double(const TEdge&)>& cost) {
    struct Candidate {
        TEdge edge;
        double cost;
    };
    std::vector<Candidate> candidates;
    if (edges) {
        candidates.reserve(edges->size());
        for (const TEdge& e : *edges) candidates.push_back({e, cost(e)});
    }
    core::javacompat::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        return core::adapters::total_order_key(a.cost) < core::adapters::total_order_key(b.cost);
    });

    // The ranks of the usable candidates at each end point.
    vovav::PointMap<std::vector<std::uint32_t>> incident;
    for (std::size_t rank = 0; rank < candidates.size(); ++rank) {
        const Candidate& c = candidates[rank];
        if (std::isnan(c.cost)) continue;
        incident[PointKey::of(c.edge.u)].push_back(static_cast<std::uint32_t>(rank));
        incident[PointKey::of(c.edge.v)].push_back(static_cast<std::uint32_t>(rank));
    }

    tree::Forest<KVector> forest(root);
    vovav::PointMap<tree::EntryId> in_tree;
    in_tree.emplace(PointKey::of(root), forest.root());
    std::vector<std::uint32_t> heap;  // a min-heap of ranks
    const auto push_incident = [&](const KVector& p) {
        const auto it = incident.find(PointKey::of(p));
        if (it == incident.end()) return;
        for (std::uint32_t rank : it->second) {
            heap.push_back(rank);
            std::push_heap(heap.begin(), heap.end(), std::greater<>{});
        }
    };
    push_incident(root);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        const std::uint32_t rank = heap.back();
        heap.pop_back();
        const TEdge& e = candidates[rank].edge;
        const auto u = in_tree.find(PointKey::of(e.u));
        const auto v = in_tree.find(PointKey::of(e.v));
        const bool has_u = u != in_tree.end();
        const bool has_v = v != in_tree.end();
        if (has_u == has_v) continue;
        const tree::EntryId parent = has_u ? u->second : v->second;
        const KVector& joining = has_u ? e.v : e.u;
        in_tree.emplace(PointKey::of(joining), forest.add_child(parent, joining));
        push_incident(joining);
    }
    return forest;
}

}  // namespace morvik::alg_common::triangulation
