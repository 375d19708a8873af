#include "geom/ops/ring_contacts.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "geom/ops/box_sweep.hpp"
#include "geom/ops/grid_exact.hpp"

namespace morvik::geom::ops {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

struct Edge {
    IntPoint a;
    IntPoint b;
    cInt xmin;
    cInt xmax;
    cInt ymin;
    cInt ymax;
    std::uint32_t ring;
    std::uint32_t index;
};

using grid_exact::orientation;

bool segments_meet(const Edge& e, const Edge& f) { return grid_exact::segments_meet(e.a, e.b, f.a, f.b); }

// Consecutive edges p-q and q-r fold back when r lies on the line through p and q, behind q.
bool folds_back(const IntPoint& p, const IntPoint& q, const IntPoint& r) {
    if (orientation(p, q, r) != 0) return false;
    const __int128 dot = static_cast<__int128>(q.X - p.X) * (r.X - q.X) +
                         static_cast<__int128>(q.Y - p.Y) * (r.Y - q.Y);
    return dot < 0;
}

// Edges ordered by where they start along x, then as listed.
struct Start {
    cInt xmin;
    std::uint32_t edge;
};

std::vector<Start> sweep_order(const std::vector<Edge>& edges) {
    std::vector<Start> order;
    order.reserve(edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) order.push_back({edges[k].xmin, static_cast<std::uint32_t>(k)});
    std::sort(order.begin(), order.end(), [](const Start& a, const Start& b) {
        return a.xmin != b.xmin ? a.xmin < b.xmin : a.edge < b.edge;
    });
    return order;
}

// --- Clean boundaries ----------------------------------------------------------------------------

// A ring's pass through one of its corners where another ring meets it.
struct Pass {
    IntPoint at;
    std::uint32_t ring;
    std::uint32_t corner;
};

// Directions in counter-clockwise order from the +x axis: the upper half-plane (with +x) before
// the lower one (with -x), then by turn.
bool turns_before(const IntPoint& d, const IntPoint& e) {
    const bool d_low = d.Y < 0 || (d.Y == 0 && d.X < 0);
    const bool e_low = e.Y < 0 || (e.Y == 0 && e.X < 0);
    if (d_low != e_low) return e_low;
    return grid_exact::cross({0, 0}, d, e) > 0;
}

// True when direction w lies strictly inside the counter-clockwise turn from u1 to u2 (the three
// directions distinct).
bool within_turn(const IntPoint& u1, const IntPoint& u2, const IntPoint& w) {
    if (turns_before(u1, u2)) return turns_before(u1, w) && turns_before(w, u2);
    return turns_before(u1, w) || turns_before(w, u2);
}

IntPoint direction(const IntPoint& from, const IntPoint& to) { return {to.X - from.X, to.Y - from.Y}; }

// True when two passes through the point v cross there: the directions to the corners before
// and after one pass part those of the other (no two of the directions are the same).
bool passes_cross(const IntPoint& v, const IntPoint& p1, const IntPoint& n1, const IntPoint& p2,
                  const IntPoint& n2) {
    const IntPoint u1 = direction(v, p1);
    const IntPoint u2 = direction(v, n1);
    return within_turn(u1, u2, direction(v, p2)) != within_turn(u1, u2, direction(v, n2));
}

// Edges of one chain at most: short chains have small boxes, which keep apart chains from being
// walked together.
constexpr std::uint32_t CHAIN_EDGES = 32;

class CleanBoundary {
public:
    CleanBoundary(const ClipperLib::Paths& rings, std::span<const std::uint8_t> left_out)
        : rings_(rings), left_out_(left_out) {}

    bool run() {
        // The last edge of each ring (back to its first corner) is a chain of its own, whose two
        // corners stand in wraps_.
        wraps_.reserve(2 * rings_.size());
        for (std::size_t r = 0; r < rings_.size(); ++r) {
            if (left_out(r)) continue;
            if (rings_[r].size() < 3) return false;
            add_chains(static_cast<std::uint32_t>(r));
        }
        if (chains_.empty()) return true;
        cInt xmin = chains_[0].xmin, ymin = chains_[0].ymin, xmax = chains_[0].xmax, ymax = chains_[0].ymax;
        for (const Chain& c : chains_) {
            xmin = std::min(xmin, c.xmin), xmax = std::max(xmax, c.xmax);
            ymin = std::min(ymin, c.ymin), ymax = std::max(ymax, c.ymax);
        }
        small_ = grid_exact::small_box(xmin, ymin, xmax, ymax);
        // Chains swept along x by where they start: each against the earlier ones whose boxes it
        // meets.
        std::vector<std::uint32_t> order(chains_.size());
        for (std::size_t c = 0; c < order.size(); ++c) order[c] = static_cast<std::uint32_t>(c);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return chains_[a].xmin != chains_[b].xmin ? chains_[a].xmin < chains_[b].xmin : a < b;
        });
        const auto box_of = [&](std::size_t c) {
            const Chain& chain = chains_[c];
            return box_sweep::Box{chain.xmin, chain.xmax, chain.ymin, chain.ymax};
        };
        const bool clean = box_sweep::meeting_pairs(chains_.size(), box_of, order, [&](std::uint32_t c, std::uint32_t d) {
            return chains_meet_cleanly(chains_[c], chains_[d]);
        });
        if (!clean) return false;
        return corners_touch_cleanly();
    }

private:
    // A run of consecutive edges of one ring along which x never turns back, read in the order of
    // growing x: edge t runs between corners start[t * step] and start[(t + 1) * step]. Edges of
    // one chain meet only where they follow one another.
    struct Chain {
        const IntPoint* start;
        std::ptrdiff_t step;  // 1, or -1 when x falls along the ring
        std::uint32_t count;  // edges
        std::uint32_t ring;
        std::uint32_t first_edge;  // the first of its edges in the ring's order
        cInt xmin, xmax, ymin, ymax;
    };

    static const IntPoint& corner_of(const Chain& c, std::uint32_t t) {
        return c.start[c.step * static_cast<std::ptrdiff_t>(t)];
    }

    // Edge t of the chain as an edge of its ring (from its corner to the ring's next corner).
    static Edge edge_of(const Chain& c, std::uint32_t t) {
        const IntPoint& p = corner_of(c, t);
        const IntPoint& q = corner_of(c, t + 1);
        const bool forward = c.step > 0;
        const IntPoint& a = forward ? p : q;
        const IntPoint& b = forward ? q : p;
        return {a, b, std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y), c.ring,
                forward ? c.first_edge + t : c.first_edge + c.count - 1 - t};
    }

    void add_chains(std::uint32_t ring) {
        const ClipperLib::Path& path = rings_[ring];
        const auto n = static_cast<std::uint32_t>(path.size());
        const IntPoint* const p = path.data();
        for (std::uint32_t k = 0; k + 1 < n;) {
            cInt ymin = p[k].Y, ymax = p[k].Y;
            int way = 0;  // the chain's x direction once known
            std::uint32_t j = k;
            for (; j + 1 < n && j - k < CHAIN_EDGES; ++j) {
                const cInt x0 = p[j].X;
                const cInt x1 = p[j + 1].X;
                const int step = (x1 > x0) - (x1 < x0);
                if (step != 0) {
                    if (way != 0 && step != way) break;
                    way = step;
                }
                ymin = std::min(ymin, p[j + 1].Y), ymax = std::max(ymax, p[j + 1].Y);
            }
            const cInt xa = p[k].X;
            const cInt xb = p[j].X;
            chains_.push_back({way < 0 ? p + j : p + k, way < 0 ? -1 : 1, j - k, ring, k, std::min(xa, xb),
                               std::max(xa, xb), ymin, ymax});
            k = j;
        }
        // The last edge, back to the first corner, is a chain of its own, its corners in wraps_.
        wraps_.push_back(p[n - 1]);
        wraps_.push_back(p[0]);
        const IntPoint* const w = wraps_.data() + wraps_.size() - 2;
        chains_.push_back({w, 1, 1, ring, n - 1, std::min(w[0].X, w[1].X), std::max(w[0].X, w[1].X),
                           std::min(w[0].Y, w[1].Y), std::max(w[0].Y, w[1].Y)});
        if (w[1].X < w[0].X) {
            chains_.back().start = w + 1;
            chains_.back().step = -1;
        }
    }

    // The first edge of the chain (in x order) that reaches x.
    static std::uint32_t first_reaching(const Chain& c, cInt x) {
        std::uint32_t lo = 0, hi = c.count;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (corner_of(c, mid + 1).X < x) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }

    // The edges of two chains whose boxes meet, walked together along x where both chains are.
    bool chains_meet_cleanly(const Chain& c, const Chain& d) {
        const cInt lo = std::max(c.xmin, d.xmin);
        const cInt hi = std::min(c.xmax, d.xmax);
        const IntPoint* const pc = c.start;
        const IntPoint* const pd = d.start;
        const std::ptrdiff_t sc = c.step;
        const std::ptrdiff_t sd = d.step;
        std::uint32_t u0 = first_reaching(d, lo);
        for (std::uint32_t t = first_reaching(c, lo); t < c.count; ++t) {
            const IntPoint& a = pc[sc * t];
            const IntPoint& b = pc[sc * (t + 1)];
            if (a.X > hi) break;
            const cInt ylo = std::min(a.Y, b.Y);
            const cInt yhi = std::max(a.Y, b.Y);
            if (yhi < d.ymin || ylo > d.ymax) continue;
            while (u0 < d.count && pd[sd * (u0 + 1)].X < a.X) ++u0;
            for (std::uint32_t u = u0; u < d.count; ++u) {
                const IntPoint& p = pd[sd * u];
                if (p.X > b.X) break;
                const IntPoint& q = pd[sd * (u + 1)];
                if (std::max(p.Y, q.Y) < ylo || std::min(p.Y, q.Y) > yhi) continue;
                if (!edges_meet_cleanly(edge_of(c, t), edge_of(d, u))) return false;
            }
        }
        return true;
    }

    bool edges_meet_cleanly(const Edge& e, const Edge& f) {
        if (f.ring == e.ring) {
            // Consecutive edges of a clean ring share one corner and nothing else.
            const std::size_t n = rings_[e.ring].size();
            const std::size_t gap = e.index > f.index ? e.index - f.index : f.index - e.index;
            if (gap == 1 || gap == n - 1) return true;
        }
        const int o1 = orientation(f.a, f.b, e.a);
        const int o2 = orientation(f.a, f.b, e.b);
        if (o1 == o2 && o1 != 0) return true;
        const int o3 = orientation(e.a, e.b, f.a);
        const int o4 = orientation(e.a, e.b, f.b);
        if (o3 == o4 && o3 != 0) return true;
        return meet_cleanly(e, f, o1, o2, o3, o4);
    }

    bool left_out(std::size_t r) const { return !left_out_.empty() && left_out_[r] != 0; }

    int orientation(const IntPoint& o, const IntPoint& a, const IntPoint& b) const {
        if (small_) {
            const long long c = grid_exact::cross_small(o, a, b);
            return c > 0 ? 1 : (c < 0 ? -1 : 0);
        }
        return grid_exact::orientation(o, a, b);
    }

    const IntPoint& corner(std::uint32_t ring, std::size_t k) const {
        const ClipperLib::Path& path = rings_[ring];
        return path[k % path.size()];
    }
    // Corner k of edge e's ring: its first end (k = 0) or its second (k = 1).
    std::uint32_t end_corner(const Edge& e, std::uint32_t k) const {
        return static_cast<std::uint32_t>((e.index + k) % rings_[e.ring].size());
    }

    // Corner k of ring r lies inside the edge f of another ring: the ring must stay on one side of
    // the edge there.
    bool touches_edge(std::uint32_t r, std::uint32_t k, const Edge& f) const {
        const std::size_t n = rings_[r].size();
        const int before = orientation(f.a, f.b, corner(r, k + n - 1));
        const int after = orientation(f.a, f.b, corner(r, k + 1));
        return before != 0 && before == after;
    }

    // Edges e and f that lie on no common side of each other's lines (o1, o2: e's ends against
    // f's line; o3, o4: f's ends against e's line). False when they cross or share a stretch, or
    // when edges of one ring meet; a corner shared by two rings is noted for the test of how they
    // pass through it.
    bool meet_cleanly(const Edge& e, const Edge& f, int o1, int o2, int o3, int o4) {
        if (o1 == 0 && o2 == 0) {
            // On one line: apart along it, joined at an end, or sharing a stretch.
            const bool along_x = e.xmin != e.xmax || f.xmin != f.xmax;
            const cInt lo = along_x ? std::max(e.xmin, f.xmin) : std::max(e.ymin, f.ymin);
            const cInt hi = along_x ? std::min(e.xmax, f.xmax) : std::min(e.ymax, f.ymax);
            if (lo > hi) return true;
            if (lo < hi || e.ring == f.ring) return false;
            const std::uint32_t ke = (along_x ? e.a.X : e.a.Y) == lo ? 0 : 1;
            const std::uint32_t kf = (along_x ? f.a.X : f.a.Y) == lo ? 0 : 1;
            note(e, ke, f, kf);
            return true;
        }
        if (o1 * o2 < 0 && o3 * o4 < 0) return false;
        // A corner of one edge lies on the other.
        const bool ea = o1 == 0 && grid_exact::within(f.a, f.b, e.a);
        const bool eb = o2 == 0 && grid_exact::within(f.a, f.b, e.b);
        const bool fa = o3 == 0 && grid_exact::within(e.a, e.b, f.a);
        const bool fb = o4 == 0 && grid_exact::within(e.a, e.b, f.b);
        if (!(ea || eb || fa || fb)) return true;
        if (e.ring == f.ring) return false;
        // A corner on a corner is checked with the passes; a corner inside an edge here.
        for (const auto& [on, k, self, other] :
             {std::tuple{ea, 0u, &e, &f}, std::tuple{eb, 1u, &e, &f}, std::tuple{fa, 0u, &f, &e},
              std::tuple{fb, 1u, &f, &e}}) {
            if (!on) continue;
            const IntPoint& p = k == 0 ? self->a : self->b;
            if (p == other->a || p == other->b) {
                note(*self, k, *other, p == other->a ? 0u : 1u);
            } else if (!touches_edge(self->ring, end_corner(*self, k), *other)) {
                return false;
            }
        }
        return true;
    }

    // Notes that end ke of edge e and end kf of edge f (rings apart) are the same corner.
    void note(const Edge& e, std::uint32_t ke, const Edge& f, std::uint32_t kf) {
        passes_.push_back({ke == 0 ? e.a : e.b, e.ring, end_corner(e, ke)});
        passes_.push_back({kf == 0 ? f.a : f.b, f.ring, end_corner(f, kf)});
    }

    // Rings that pass through one corner touch there without crossing.
    bool corners_touch_cleanly() {
        if (passes_.empty()) return true;
        std::sort(passes_.begin(), passes_.end(), [](const Pass& s, const Pass& t) {
            if (!(s.at == t.at)) return grid_exact::Before{}(s.at, t.at);
            return s.ring < t.ring;
        });
        passes_.erase(std::unique(passes_.begin(), passes_.end(),
                                  [](const Pass& s, const Pass& t) { return s.at == t.at && s.ring == t.ring; }),
                      passes_.end());
        for (std::size_t i = 0; i < passes_.size();) {
            std::size_t j = i + 1;
            while (j < passes_.size() && passes_[j].at == passes_[i].at) ++j;
            for (std::size_t s = i; s < j; ++s) {
                const Pass& p = passes_[s];
                const std::size_t n = rings_[p.ring].size();
                for (std::size_t t = s + 1; t < j; ++t) {
                    const Pass& q = passes_[t];
                    const std::size_t m = rings_[q.ring].size();
                    if (passes_cross(p.at, corner(p.ring, p.corner + n - 1), corner(p.ring, p.corner + 1),
                                     corner(q.ring, q.corner + m - 1), corner(q.ring, q.corner + 1))) {
                        return false;
                    }
                }
            }
            i = j;
        }
        return true;
    }

    const ClipperLib::Paths& rings_;
    std::span<const std::uint8_t> left_out_;
    std::vector<IntPoint> wraps_;
    std::vector<Chain> chains_;
    std::vector<Pass> passes_;
    bool small_ = false;
};

}  // namespace

bool rings_touch_cleanly(const ClipperLib::Paths& rings, std::span<const std::uint8_t> left_out) {
    return CleanBoundary(rings, left_out).run();
}

bool rings_meet(const ClipperLib::Paths& rings) {
    std::vector<Edge> edges;
    std::size_t count = 0;
    for (const ClipperLib::Path& ring : rings) count += ring.size();
    edges.reserve(count);
    std::vector<std::size_t> sizes;
    sizes.reserve(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const ClipperLib::Path& ring = rings[r];
        const std::size_t n = ring.size();
        sizes.push_back(n);
        if (n < 3) return true;  // not a ring: leave it to the overlay
        for (std::size_t i = 0; i < n; ++i) {
            const IntPoint& a = ring[i];
            const IntPoint& b = ring[i + 1 < n ? i + 1 : 0];
            if (a == b) return true;
            if (folds_back(ring[i == 0 ? n - 1 : i - 1], a, b)) return true;
            edges.push_back({a, b, std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y),
                             std::max(a.Y, b.Y), static_cast<std::uint32_t>(r),
                             static_cast<std::uint32_t>(i)});
        }
    }
    // Sweep along x: each edge is tested against the earlier edges whose x range reaches it. The
    // edges are ordered by where they start, then as listed (ring by ring).
    std::vector<const Edge*> active;
    for (const Start& start : sweep_order(edges)) {
        const Edge& e = edges[start.edge];
        std::size_t kept = 0;
        for (const Edge* f : active) {
            if (f->xmax < e.xmin) continue;  // ends before e starts: done with it
            active[kept++] = f;
            if (f->ymax < e.ymin || e.ymax < f->ymin) continue;
            if (f->ring == e.ring) {
                const std::size_t n = sizes[e.ring];
                const std::size_t gap = e.index > f->index ? e.index - f->index : f->index - e.index;
                if (gap == 1 || gap == n - 1) {
                    // Consecutive edges share one vertex; folding was checked above. A triangle's
                    // edges are all consecutive.
                    continue;
                }
            }
            if (segments_meet(e, *f)) return true;
        }
        active.resize(kept);
        active.push_back(&e);
    }
    return false;
}

}  // namespace morvik::geom::ops
