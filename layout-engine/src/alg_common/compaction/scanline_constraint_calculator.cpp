/*
 * Finds constraints without testing every pair: nodes are entered into and taken out of an ordered
 * active list as a line moves along y, and only neighbours in that list are linked. Each insertion
 * writes the new adjacency into a candidate table, and each removal turns the entries that still
 * match the current neighbours into constraints. The table, the active list and the node ids
 * renumbered at the start must therefore stay in step throughout one sweep.
 */
#include "alg_common/compaction/scanline_constraint_calculator.hpp"

#include <cmath>
#include <limits>

#include "core/javacompat/stable_sort.hpp"
#include "fail.hpp"

namespace morvik::alg_common::compaction::scanline {

namespace {

constexpr const char* INVALID_HITBOXES = "Invalid hitboxes for scanline constraint calculation.";

double centre(const CGraph& g, std::size_t node) {
    const RuvRectangle& r = g.cnodes[node].hitbox;
    return r.x + r.width / 2.0;
}

double coordinate(const CGraph& g, const Timestamp& t) {
    const RuvRectangle& r = g.cnodes[t.node].hitbox;
    return t.low ? r.y : r.y + r.height;
}

// Bisection over the active list by centre. Sets `found` when an entry with the same centre is met,
// `incomparable` when a comparison involves a value that is not a number; otherwise returns the
// position where the centre belongs.
struct Probe {
    std::size_t position = 0;
    bool found = false;
    bool incomparable = false;
};

Probe bisect(const CGraph& g, const std::vector<std::size_t>& active, double key) {
    Probe p;
    std::size_t lo = 0;
    std::size_t hi = active.size();
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        double c = centre(g, active[mid]);
        if (c < key) {
            lo = mid + 1;
        } else if (c > key) {
            hi = mid;
        } else {
            p.position = mid;
            if (c == key) {
                p.found = true;
            } else {
                p.incomparable = true;
            }
            return p;
        }
    }
    p.position = lo;
    return p;
}

std::size_t slot(const std::vector<std::int32_t>& candidates, std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= candidates.size()) fail("CNode id outside the candidate table");
    return static_cast<std::size_t>(id);
}

}  // namespace

std::expected<void, std::string> scanline_constraints(OneDimensionalCompactor& compactor) {
    return sweep(compactor, [](const CNode&) { return true; });
}

// Constraints are appended to what the lists already hold. An error stops the sweep midway and
// keeps the constraints added so far.
std::expected<void, std::string> sweep(OneDimensionalCompactor& compactor,
                                       const std::function<bool(const CNode&)>& accept) {
    CGraph& g = compactor.cgraph;
    if (g.cnodes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        fail("Too many CNodes for a sweep");
    }
    std::vector<Timestamp> events;
    for (std::size_t i = 0; i < g.cnodes.size(); ++i) {
        if (!accept(g.cnodes[i])) continue;
        events.push_back({i, true});
        events.push_back({i, false});
    }
    // Ids become list positions for all nodes, accepted or not, so that an id indexes the
    // candidate table and can be compared with its entries.
    for (std::size_t i = 0; i < g.cnodes.size(); ++i) g.cnodes[i].id = static_cast<std::int32_t>(i);
    std::vector<std::int32_t> candidates(g.cnodes.size(), -1);

    // By coordinate; on equal or incomparable coordinates a leaving node goes before an entering one.
    core::javacompat::stable_sort(events, [&](const Timestamp& a, const Timestamp& b) {
        double ca = coordinate(g, a);
        double cb = coordinate(g, b);
        if (ca < cb) return true;
        if (ca > cb) return false;
        // Leaving first means touching nodes are not active together: with y ranges 0 to 10 and 10
        // to 20, the first is gone before the second enters.
        return !a.low && b.low;
    });

    std::vector<std::size_t> active;
    for (const Timestamp& t : events) {
        if (t.low) {
            if (auto r = insert(compactor, active, candidates, t.node); !r) return r;
        } else {
            remove(compactor, active, candidates, t.node);
        }
    }
    return {};
}

std::expected<void, std::string> insert(OneDimensionalCompactor& compactor, std::vector<std::size_t>& active,
                                        std::vector<std::int32_t>& candidates, std::size_t node) {
    const CGraph& g = compactor.cgraph;
    g.node(node);
    Probe p = bisect(g, active, centre(g, node));
    // Equal centres have no order, so two active nodes at x 0, width 10 and x 2, width 6 (both
    // centred on 5) are refused before the list changes.
    if (p.found || p.incomparable) return std::unexpected(std::string(INVALID_HITBOXES));
    active.insert(active.begin() + static_cast<std::ptrdiff_t>(p.position), node);
    candidates[slot(candidates, g.cnodes[node].id)] = p.position == 0 ? -1 : g.cnodes[active[p.position - 1]].id;
    // The new node now separates the right neighbour from its former left one, so the old
    // candidate is overwritten.
    if (p.position + 1 < active.size()) {
        candidates[slot(candidates, g.cnodes[active[p.position + 1]].id)] = g.cnodes[node].id;
    }
    return {};
}

void remove(OneDimensionalCompactor& compactor, std::vector<std::size_t>& active,
            const std::vector<std::int32_t>& candidates, std::size_t node) {
    if (active.empty()) return;
    CGraph& g = compactor.cgraph;
    g.node(node);
    Probe p = bisect(g, active, centre(g, node));
    std::size_t index = active.size();
    if (p.found && active[p.position] == node) {
        index = p.position;
    } else {
        // A centre that is not a number can enter an empty list uncompared, and bisection then
        // cannot find it; the scan by index does.
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (active[i] == node) {
                index = i;
                break;
            }
        }
    }
    if (index == active.size()) return;

    CNode& n = g.cnodes[node];
    // Removals do not update candidates. If B entered between A and C, all in different groups,
    // and leaves first, A to B and B to C are recorded; when A leaves later, C's candidate is
    // still B, so no direct A to C is added.
    std::int32_t own_candidate = candidates[slot(candidates, n.id)];
    if (index > 0) {
        std::size_t left = active[index - 1];
        CNode& l = g.cnodes[left];
        if (own_candidate == l.id && l.cgroup && l.cgroup != n.cgroup) l.constraints.push_back(node);
    }
    if (index + 1 < active.size()) {
        std::size_t right = active[index + 1];
        CNode& r = g.cnodes[right];
        if (candidates[slot(candidates, r.id)] == n.id && r.cgroup && r.cgroup != n.cgroup) {
            n.constraints.push_back(right);
        }
    }
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace morvik::alg_common::compaction::scanline
