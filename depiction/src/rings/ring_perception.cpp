/*
 * Finds small rings in a molecule's bond graph and works out which way is inward for ring bonds.
 * Atoms are first renumbered as dense entries, so the searches can use plain arrays. A depth-first
 * pass marks bonds that lie on no cycle, a breadth-first search looks for the shortest ring of
 * each remaining bond, and duplicates are dropped before the greedy selection. The rings go back
 * to atom index values, which bond_interior_normals takes together with positions.
 */
#include "rings/ring_perception.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace morvik::rings {

// A result equal to atoms.size() must not be used as a position; bond ends are known to have
// entries in find_sssr.
std::uint32_t Adjacency::find(std::int32_t atom) const {
    const auto it = entry_of.find(atom);
    return it == entry_of.end() ? static_cast<std::uint32_t>(atoms.size()) : it->second;
}

namespace {

// Returns the atom's entry, adding one if needed. The new number is the size of atoms before the
// push, which keeps atoms, neighbours and entry_of in step; a repeated atom index gets its first
// entry back.
std::uint32_t entry(Adjacency& adjacency, std::int32_t atom) {
    const auto [it, inserted] = adjacency.entry_of.try_emplace(atom, static_cast<std::uint32_t>(adjacency.atoms.size()));
    if (inserted) {
        adjacency.atoms.push_back(atom);
        adjacency.neighbours.emplace_back();
    }
    return it->second;
}

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// Breadth-first search state reused over all bonds; entries are valid only when their stamp
// equals the current search's stamp.
struct Search {
    std::vector<std::uint32_t> stamp;
    std::vector<std::uint32_t> predecessor;
    std::vector<std::size_t> depth;
    std::vector<std::uint32_t> queue;
    // Starts equal to the initial stamps, so it must be raised before the first search or every
    // entry would look visited.
    std::uint32_t current = 0;

    explicit Search(std::size_t n) : stamp(n, 0), predecessor(n, NONE), depth(n, 0) {}
};

// The shortest ring through the bond s -> t that does not use a direct s-t bond, as entries
// from s to t, or an empty list.
std::vector<std::uint32_t> shortest_ring(const Adjacency& adjacency, Search& search, std::uint32_t s,
                                         std::uint32_t t, std::size_t max_ring_size) {
    if (s == t) return {};
    const std::size_t depth_limit = max_ring_size == 0 ? 0 : max_ring_size - 1;
    const std::uint32_t stamp = ++search.current;
    search.stamp[s] = stamp;
    search.predecessor[s] = NONE;
    search.depth[s] = 0;
    search.queue.assign(1, s);
    std::uint32_t predecessor_of_t = NONE;
    for (std::size_t head = 0; head < search.queue.size() && predecessor_of_t == NONE; ++head) {
        const std::uint32_t v = search.queue[head];
        // This bound lets through one level more than can succeed: a predecessor at depth d gives
        // d + 2 atoms, so with a maximum of 6 depth 5 is still expanded, and the size test while
        // walking back rejects the resulting 7.
        if (search.depth[v] > depth_limit) continue;
        for (const std::uint32_t w : adjacency.neighbours[v]) {
            // Skips every direct s-t bond, including a bond given twice, so a path found here has
            // at least three entries.
            if (v == s && w == t) continue;
            if (w == t) {
                predecessor_of_t = v;
                break;
            }
            if (search.stamp[w] == stamp) continue;
            search.stamp[w] = stamp;
            search.predecessor[w] = v;
            search.depth[w] = search.depth[v] + 1;
            search.queue.push_back(w);
        }
    }
    if (predecessor_of_t == NONE) return {};
    std::vector<std::uint32_t> path{t};
    for (std::uint32_t v = predecessor_of_t;; v = search.predecessor[v]) {
        if (path.size() + 1 > max_ring_size) return {};
        path.push_back(v);
        if (v == s) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// For each entry, whether the edge to its parent in a depth-first forest of the graph lies on no
// cycle (is a bridge); roots have no such edge. Parallel edges count as one edge and self-loops as
// none, so a bond is a bridge exactly when its ends are joined by no path that leaves out all
// the bonds between them. `parent` receives the forest (NONE at the roots).
std::vector<bool> bridges_to_parent(const Adjacency& graph, std::vector<std::uint32_t>& parent) {
    const std::size_t n = graph.atoms.size();
    std::vector<std::uint32_t> order(n, NONE);  // discovery order
    std::vector<std::uint32_t> low(n, NONE);    // lowest order reachable through one back edge
    std::vector<std::uint32_t> next(n, 0);      // the next neighbour to look at
    std::vector<bool> bridge(n, false);
    parent.assign(n, NONE);
    std::vector<std::uint32_t> stack;
    std::uint32_t time = 0;
    for (std::uint32_t root = 0; root < n; ++root) {
        if (order[root] != NONE) continue;
        order[root] = low[root] = time++;
        stack.push_back(root);
        while (!stack.empty()) {
            const std::uint32_t v = stack.back();
            const std::vector<std::uint32_t>& around = graph.neighbours[v];
            // next[v] remembers where to resume, so the explicit stack does the work of recursion
            // and a long chain cannot exhaust the call stack.
            if (next[v] < around.size()) {
                const std::uint32_t w = around[next[v]++];
                if (w == v || w == parent[v]) continue;
                if (order[w] == NONE) {
                    parent[w] = v;
                    order[w] = low[w] = time++;
                    stack.push_back(w);
                } else {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            stack.pop_back();
            if (const std::uint32_t p = parent[v]; p != NONE) {
                low[p] = std::min(low[p], low[v]);
                // True when no entry below v reaches p or anything discovered before it. In a
                // triangle 0-1-2 with a tail 2-3, searched from 0 through 1, low[3] is 3 and
                // order[2] is 2, so 2-3 is a bridge, while low[2] is 0 and order[1] is 1, so 1-2
                // is not.
                bridge[v] = low[v] > order[p];
            }
        }
    }
    return bridge;
}

// Includes the closing bond: {4, 7, 9} gives (4, 7), (7, 9) and (4, 9).
std::vector<BondKey> ring_bonds(const Ring& ring) {
    std::vector<BondKey> keys;
    keys.reserve(ring.size());
    for (std::size_t j = 0; j < ring.size(); ++j) keys.push_back(bond_key(ring[j], ring[(j + 1) % ring.size()]));
    return keys;
}

// The inner casts go through 32 unsigned bits so that a negative index in second cannot spread its
// sign over the half that holds first.
std::uint64_t packed(const BondKey& key) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.first)) << 32) |
           static_cast<std::uint32_t>(key.second);
}

}  // namespace

Adjacency adjacency(const scene::MoleculeIn& molecule) {
    Adjacency result;
    result.atoms.reserve(molecule.atoms.size());
    result.neighbours.reserve(molecule.atoms.size());
    result.entry_of.reserve(molecule.atoms.size());
    for (const scene::AtomIn& atom : molecule.atoms) entry(result, atom.index);
    for (const scene::BondIn& bond : molecule.bonds) {
        const std::uint32_t b = entry(result, bond.begin);
        const std::uint32_t e = entry(result, bond.end);
        result.neighbours[b].push_back(e);
        result.neighbours[e].push_back(b);
    }
    return result;
}

std::vector<Ring> find_sssr(const scene::MoleculeIn& molecule, std::size_t max_ring_size) {
    if (molecule.bonds.empty()) return {};
    const Adjacency graph = adjacency(molecule);
    Search search(graph.atoms.size());
    std::vector<Ring> recorded;
    std::set<std::vector<BondKey>> seen;
    // A bond on no cycle has no ring; the search would only find that out the long way.
    std::vector<std::uint32_t> parent;
    const std::vector<bool> bridge = bridges_to_parent(graph, parent);
    for (const scene::BondIn& bond : molecule.bonds) {
        const std::uint32_t s = graph.find(bond.begin);
        const std::uint32_t t = graph.find(bond.end);
        // Either end may be the other's parent in the forest. Other bonds go on to the search,
        // where a self-loop yields an empty path.
        if ((parent[t] == s && bridge[t]) || (parent[s] == t && bridge[s])) continue;
        const std::vector<std::uint32_t> path = shortest_ring(graph, search, s, t, max_ring_size);
        if (path.size() < 3 || path.size() > max_ring_size) continue;
        Ring ring;
        ring.reserve(path.size());
        for (const std::uint32_t v : path) ring.push_back(graph.atoms[v]);
        std::vector<BondKey> keys = ring_bonds(ring);
        // Sorting removes the start and direction of the walk: the bonds of a lone six-membered
        // ring each find it, and it is recorded once.
        std::sort(keys.begin(), keys.end());
        if (seen.insert(std::move(keys)).second) recorded.push_back(std::move(ring));
    }
    std::stable_sort(recorded.begin(), recorded.end(), [](const Ring& a, const Ring& b) {
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    std::vector<Ring> kept;
    std::unordered_set<std::uint64_t> covered;
    for (Ring& ring : recorded) {
        const std::vector<BondKey> keys = ring_bonds(ring);
        // For two six-membered rings sharing one bond, the second still brings five uncovered
        // bonds and stays.
        const bool adds = std::any_of(keys.begin(), keys.end(), [&](const BondKey& k) { return !covered.contains(packed(k)); });
        if (!adds) continue;
        for (const BondKey& k : keys) covered.insert(packed(k));
        kept.push_back(std::move(ring));
    }
    return kept;
}

NormalMap bond_interior_normals(const std::vector<Ring>& rings, const PositionMap& positions) {
    std::vector<const Ring*> order;
    order.reserve(rings.size());
    for (const Ring& ring : rings) order.push_back(&ring);
    // Smallest first, so that the first ring to set a normal is the one that counts; sorting
    // pointers leaves the caller's order alone.
    std::stable_sort(order.begin(), order.end(), [](const Ring* a, const Ring* b) { return a->size() < b->size(); });
    NormalMap normals;
    if (positions.empty()) return normals;
    std::vector<geom::Point> points;
    for (const Ring* ring : order) {
        if (ring->empty()) continue;
        points.clear();
        for (const std::int32_t atom : *ring) {
            const auto it = positions.find(atom);
            if (it == positions.end()) break;
            points.push_back(it->second);
        }
        if (points.size() != ring->size()) continue;
        const geom::Point centroid = geom::mean_point(points);
        for (std::size_t j = 0; j < ring->size(); ++j) {
            const std::size_t k = (j + 1) % ring->size();
            const BondKey key = bond_key((*ring)[j], (*ring)[k]);
            if (normals.contains(key)) continue;
            const geom::Point a = points[j];
            const geom::Point b = points[k];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            // Keeps coincident atoms from dividing by zero; their normal comes out as zero.
            const double length = std::fmax(std::sqrt(dx * dx + dy * dy), 1e-9);
            geom::Point normal{-dy / length, dx / length};
            const geom::Point mid{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
            // For a = (0, 0) and b = (2, 0) the left normal is (0, 1); a centroid at (1, -1) gives
            // a product of -1, so it is turned to (0, -1).
            if ((centroid.x - mid.x) * normal.x + (centroid.y - mid.y) * normal.y < 0.0) {
                normal = {-normal.x, -normal.y};
            }
            normals.emplace(key, normal);
        }
    }
    return normals;
}

}  // namespace morvik::rings
