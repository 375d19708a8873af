#include "alg_common/triangulation/bowyer_watson.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "alg_common/vovav/fuzzy_compare.hpp"

namespace morvik::alg_common::triangulation {

using graph::KVector;

bool in_circumcircle(const TTriangle& t, const KVector& p) noexcept {
    const double d = t.circumcenter.distance(p);
    const double r = t.circumcenter.distance(t.a);
    return vovav::fuzzy_compare(d, r, vovav::TOLERANCE) < 0;
}

namespace {

using TriangleSet = jhash::JavaHashSet<TTriangle>;

// An undirected edge as a key whose equality is the edges' own: coordinates compared as numbers
// (0.0 and -0.0 normalised to one key). Edges with a NaN coordinate equal nothing and get no key.
struct EdgeKey {
    std::uint64_t a[2];
    std::uint64_t b[2];
    friend bool operator==(const EdgeKey&, const EdgeKey&) = default;
};

std::uint64_t coordinate_bits(double d) noexcept { return std::bit_cast<std::uint64_t>(d == 0.0 ? 0.0 : d); }

std::optional<EdgeKey> edge_key(const TEdge& e) noexcept {
    if (std::isnan(e.u.x) || std::isnan(e.u.y) || std::isnan(e.v.x) || std::isnan(e.v.y)) return std::nullopt;
    const std::uint64_t u[2] = {coordinate_bits(e.u.x), coordinate_bits(e.u.y)};
    const std::uint64_t v[2] = {coordinate_bits(e.v.x), coordinate_bits(e.v.y)};
    const bool u_first = u[0] < v[0] || (u[0] == v[0] && u[1] <= v[1]);
    return u_first ? EdgeKey{{u[0], u[1]}, {v[0], v[1]}} : EdgeKey{{v[0], v[1]}, {u[0], u[1]}};
}

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey& k) const noexcept {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (const std::uint64_t w : {k.a[0], k.a[1], k.b[0], k.b[1]}) h = (h ^ w) * 0xBF58476D1CE4E5B9ULL + (h >> 31);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Which bad triangles hold an edge: the first position, and whether another position holds it too.
struct Holders {
    std::size_t first;
    bool several;
};

bool same_ends(const TEdge& a, const TEdge& b) noexcept {
    return (a.u == b.u && a.v == b.v) || (a.u == b.v && a.v == b.u);
}

// Up to this many bad triangles the boundary is found by comparing every pair of them.
constexpr std::size_t FEW_BAD = 24;

// The edges of the bad triangles, in order and directed as the triangles give them, that no other
// bad triangle has (in either direction). An edge with a NaN coordinate is never shared.
class Boundary {
public:
    void find(const std::vector<TTriangle>& bad, std::vector<TEdge>& boundary) {
        boundary.clear();
        if (bad.size() <= FEW_BAD) {
            for (std::size_t i = 0; i < bad.size(); ++i) {
                for (const TEdge& e : edges(bad[i])) {
                    bool shared = false;
                    for (std::size_t j = 0; j < bad.size() && !shared; ++j) {
                        if (j == i) continue;
                        for (const TEdge& o : edges(bad[j])) shared = shared || same_ends(e, o);
                    }
                    if (!shared) boundary.push_back(e);
                }
            }
            return;
        }
        holders_.clear();
        for (std::size_t i = 0; i < bad.size(); ++i) {
            for (const TEdge& e : edges(bad[i])) {
                if (const std::optional<EdgeKey> k = edge_key(e)) {
                    const auto [it, fresh] = holders_.try_emplace(*k, Holders{i, false});
                    if (!fresh && it->second.first != i) it->second.several = true;
                }
            }
        }
        for (std::size_t i = 0; i < bad.size(); ++i) {
            for (const TEdge& e : edges(bad[i])) {
                const std::optional<EdgeKey> k = edge_key(e);
                const bool shared = k && [&] {
                    const Holders& h = holders_.find(*k)->second;
                    return h.first != i || h.several;
                }();
                if (!shared) boundary.push_back(e);
            }
        }
    }

private:
    static std::array<TEdge, 3> edges(const TTriangle& t) noexcept {
        return {TEdge{t.a, t.b}, TEdge{t.b, t.c}, TEdge{t.c, t.a}};
    }

    std::unordered_map<EdgeKey, Holders, EdgeKeyHash> holders_;  // probed only, never iterated
};

// Coordinates up to this magnitude keep every product of the circumcentre and of the distances
// finite and far from the range where rounding could reach the comparison tolerance unseen.
constexpr double MODERATE = 1e75;

bool moderate(double d) noexcept { return std::fabs(d) <= MODERATE; }

// The triangles of the set, each with its circumradius and its insertion rank, found through a
// grid of the bounding boxes of their circumcircles. Every level of the grid has cells twice as
// wide as the level below; a triangle sits on the lowest level whose cells are at least as wide as
// its box, in the at most four cells the box covers, so a point meets it in the one cell of that
// level that holds the point. A box too wide for every level, or not a number, sits in the single
// cell of the top level, which every point visits.
//
// The set keeps its entries of one bucket in the order they were added, whatever resizes happened
// in between, so the set's iteration order is that of (bucket index under the current table size,
// insertion rank): the triangles a point finds are put in that order without walking the set.
class CircleGrid {
public:
    CircleGrid(double min_x, double min_y, double max_x, double max_y, std::size_t points)
        : min_x_(min_x), min_y_(min_y) {
        const double w = max_x - min_x;
        const double h = max_y - min_y;
        const double n = static_cast<double>(std::max<std::size_t>(points, 1));
        double size = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
        if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
        for (;;) {
            Level level;
            level.size = size;
            level.inverse = 1.0 / size;
            level.nx = static_cast<std::size_t>(w / size) + 1;
            level.ny = static_cast<std::size_t>(h / size) + 1;
            level.cells.resize(level.nx * level.ny);
            const bool top = level.nx == 1 && level.ny == 1;
            levels_.push_back(std::move(level));
            if (top) break;
            size *= 2.0;
        }
    }

    // Adds the triangle that the set has just taken in.
    void add(const TTriangle& t) {
        const std::uint32_t id = static_cast<std::uint32_t>(triangles_.size());
        const double r = t.circumcenter.distance(t.a);
        const double c_x = t.circumcenter.x;
        const double c_y = t.circumcenter.y;
        // Beyond the box the computed distance exceeds r even after rounding.
        const double reach = r + 1e-9 * (r + std::fabs(c_x) + std::fabs(c_y));
        triangles_.push_back({t, r, reach, jhash::spread_hash(java_hash_code(t)), true});
        std::size_t l = 0;
        while (l + 1 < levels_.size() && !(2.0 * reach <= levels_[l].size)) ++l;
        Level& level = levels_[l];
        const std::size_t x0 = cell(level, c_x - reach, min_x_, level.nx);
        const std::size_t x1 = cell(level, c_x + reach, min_x_, level.nx);
        const std::size_t y0 = cell(level, c_y - reach, min_y_, level.ny);
        const std::size_t y1 = cell(level, c_y + reach, min_y_, level.ny);
        for (std::size_t y = y0; y <= y1; ++y) {
            for (std::size_t x = x0; x <= x1; ++x) level.cells[y * level.nx + x].push_back(id);
        }
    }

    // The live triangles whose circumcircle holds p beyond the tolerance, in the iteration order of
    // a set of the given bucket count.
    void find(const KVector& p, std::size_t bucket_count, std::vector<std::uint32_t>& found) {
        found.clear();
        for (Level& level : levels_) {
            std::vector<std::uint32_t>& ids =
                level.cells[cell(level, p.y, min_y_, level.ny) * level.nx + cell(level, p.x, min_x_, level.nx)];
            for (std::size_t i = 0; i < ids.size();) {
                const Held& t = triangles_[ids[i]];
                if (!t.alive) {
                    ids[i] = ids.back();
                    ids.pop_back();
                    continue;
                }
                const KVector& c = t.triangle.circumcenter;
                const bool near = !(std::fabs(p.x - c.x) > t.reach) && !(std::fabs(p.y - c.y) > t.reach);
                if (near && vovav::fuzzy_compare(c.distance(p), t.radius, vovav::TOLERANCE) < 0) found.push_back(ids[i]);
                ++i;
            }
        }
        const std::uint32_t mask = static_cast<std::uint32_t>(bucket_count - 1);
        const auto before = [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t ba = triangles_[a].spread & mask;
            const std::uint32_t bb = triangles_[b].spread & mask;
            return ba != bb ? ba < bb : a < b;
        };
        // Few triangles at a time: insertion sort, on keys that are all distinct.
        for (std::size_t i = 1; i < found.size(); ++i) {
            const std::uint32_t v = found[i];
            std::size_t j = i;
            for (; j > 0 && before(v, found[j - 1]); --j) found[j] = found[j - 1];
            found[j] = v;
        }
    }

    const TTriangle& triangle(std::uint32_t id) const noexcept { return triangles_[id].triangle; }
    void drop(std::uint32_t id) noexcept { triangles_[id].alive = false; }

private:
    struct Level {
        double size = 0.0;
        double inverse = 0.0;
        std::size_t nx = 0;
        std::size_t ny = 0;
        std::vector<std::vector<std::uint32_t>> cells;
    };
    struct Held {
        TTriangle triangle;
        double radius;
        double reach;
        std::uint32_t spread;
        bool alive;
    };

    // Monotone in v, so a box's cell range holds the cell of every point inside the box.
    static std::size_t cell(const Level& level, double v, double origin, std::size_t n) noexcept {
        const double f = (v - origin) * level.inverse;
        if (!(f >= 0.0)) return 0;
        if (f >= static_cast<double>(n - 1)) return n - 1;
        return static_cast<std::size_t>(f);
    }

    double min_x_;
    double min_y_;
    std::vector<Level> levels_;
    std::vector<Held> triangles_;  // by insertion rank
};

bool has_repeated_vertex(const KVector& a, const KVector& b, const KVector& c) noexcept {
    return a == b || b == c || a == c;
}

}  // namespace

jhash::JavaHashSet<TEdge> bowyer_watson_triangulate(const std::vector<KVector>& points) {
    jhash::JavaHashSet<TEdge> edges;
    if (points.empty()) return edges;

    constexpr double INF = std::numeric_limits<double>::infinity();
    double min_x = INF;
    double min_y = INF;
    double max_x = -INF;
    double max_y = -INF;
    bool tame = true;  // every point moderate or with a NaN coordinate
    for (const KVector& p : points) {
        if (p.x < min_x) min_x = p.x;
        if (p.y < min_y) min_y = p.y;
        if (p.x > max_x) max_x = p.x;
        if (p.y > max_y) max_y = p.y;
        if (!std::isnan(p.x) && !std::isnan(p.y) && !(moderate(p.x) && moderate(p.y))) tame = false;
    }
    const double w = max_x - min_x;
    const double h = max_y - min_y;
    const double half = h * 0.5;
    const KVector sa{min_x - 50.0, (min_y - w) - 50.0};
    const KVector sb{min_x - 50.0, (max_y + w) + 50.0};
    const KVector sc{(max_x + half) + 50.0, min_y + half};
    tame = tame && moderate(min_x) && moderate(min_y) && moderate(max_x) && moderate(max_y);

    TriangleSet triangles;
    triangles.add(TTriangle::make(sa, sb, sc));

    // The grid finds the bad triangles of a point as the walk of the whole set would. It holds
    // while the points stay moderate and no triangle repeats a vertex; from the first point that
    // would make one, the set is walked as written.
    std::optional<CircleGrid> grid;
    if (tame) {
        grid.emplace(min_x, min_y, max_x, max_y, points.size());
        grid->add(*triangles.begin());
    }

    std::vector<std::uint32_t> found;
    std::vector<TTriangle> bad;
    std::vector<TEdge> boundary;
    Boundary boundary_finder;
    for (const KVector& p : points) {
        bad.clear();
        if (grid) {
            if (std::isnan(p.x) || std::isnan(p.y)) continue;  // no circumcircle holds it
            grid->find(p, triangles.bucket_count(), found);
            for (const std::uint32_t id : found) bad.push_back(grid->triangle(id));
        } else {
            for (const TTriangle& t : triangles) {
                if (in_circumcircle(t, p)) bad.push_back(t);
            }
        }
        boundary_finder.find(bad, boundary);
        if (grid) {
            for (const TEdge& e : boundary) {
                if (has_repeated_vertex(p, e.u, e.v)) grid.reset();
            }
        }
        for (const TTriangle& t : bad) triangles.remove(t);
        if (grid) {
            for (const std::uint32_t id : found) grid->drop(id);
        }
        for (const TEdge& e : boundary) {
            const TTriangle t = TTriangle::make(p, e.u, e.v);
            if (triangles.add(t) && grid) grid->add(t);
        }
    }

    for (const TTriangle& t : triangles) {
        edges.add(TEdge{t.a, t.b});
        edges.add(TEdge{t.b, t.c});
        edges.add(TEdge{t.c, t.a});
    }
    std::vector<TEdge> outer;
    const auto is_super = [&](const KVector& q) { return q == sa || q == sb || q == sc; };
    for (const TEdge& e : edges) {
        if (is_super(e.u) || is_super(e.v)) outer.push_back(e);
    }
    for (const TEdge& e : outer) edges.remove(e);
    return edges;
}

}  // namespace morvik::alg_common::triangulation
