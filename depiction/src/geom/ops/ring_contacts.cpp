#include "geom/ops/ring_contacts.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

}  // namespace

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
    struct Start {
        cInt xmin;
        std::uint32_t edge;
    };
    std::vector<Start> order;
    order.reserve(edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) order.push_back({edges[k].xmin, static_cast<std::uint32_t>(k)});
    std::sort(order.begin(), order.end(), [](const Start& a, const Start& b) {
        return a.xmin != b.xmin ? a.xmin < b.xmin : a.edge < b.edge;
    });
    std::vector<const Edge*> active;
    for (const Start& start : order) {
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
