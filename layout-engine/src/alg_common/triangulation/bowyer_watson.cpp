#include "alg_common/triangulation/bowyer_watson.hpp"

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

}  // namespace

jhash::JavaHashSet<TEdge> bowyer_watson_triangulate(const std::vector<KVector>& points) {
    jhash::JavaHashSet<TEdge> edges;
    if (points.empty()) return edges;

    constexpr double INF = std::numeric_limits<double>::infinity();
    double min_x = INF;
    double min_y = INF;
    double max_x = -INF;
    double max_y = -INF;
    for (const KVector& p : points) {
        if (p.x < min_x) min_x = p.x;
        if (p.y < min_y) min_y = p.y;
        if (p.x > max_x) max_x = p.x;
        if (p.y > max_y) max_y = p.y;
    }
    const double w = max_x - min_x;
    const double h = max_y - min_y;
    const double half = h * 0.5;
    const KVector sa{min_x - 50.0, (min_y - w) - 50.0};
    const KVector sb{min_x - 50.0, (max_y + w) + 50.0};
    const KVector sc{(max_x + half) + 50.0, min_y + half};

    jhash::JavaHashSet<TTriangle> triangles;
    triangles.add(TTriangle::make(sa, sb, sc));

    std::vector<TTriangle> bad;
    std::vector<TEdge> boundary;
    std::unordered_map<EdgeKey, Holders, EdgeKeyHash> holders;  // probed only, never iterated
    for (const KVector& p : points) {
        bad.clear();
        boundary.clear();
        for (const TTriangle& t : triangles) {
            if (in_circumcircle(t, p)) bad.push_back(t);
        }
        // An edge of a bad triangle lies on the boundary unless another bad triangle has it too.
        holders.clear();
        for (std::size_t i = 0; i < bad.size(); ++i) {
            const TTriangle& t = bad[i];
            for (const TEdge& e : {TEdge{t.a, t.b}, TEdge{t.b, t.c}, TEdge{t.c, t.a}}) {
                if (const std::optional<EdgeKey> k = edge_key(e)) {
                    const auto [it, fresh] = holders.try_emplace(*k, Holders{i, false});
                    if (!fresh && it->second.first != i) it->second.several = true;
                }
            }
        }
        for (std::size_t i = 0; i < bad.size(); ++i) {
            const TTriangle& t = bad[i];
            for (const TEdge& e : {TEdge{t.a, t.b}, TEdge{t.b, t.c}, TEdge{t.c, t.a}}) {
                const std::optional<EdgeKey> k = edge_key(e);
                const bool shared = k && [&] {
                    const Holders& h = holders.find(*k)->second;
                    return h.first != i || h.several;
                }();
                if (!shared) boundary.push_back(e);
            }
        }
        for (const TTriangle& t : bad) triangles.remove(t);
        for (const TEdge& e : boundary) triangles.add(TTriangle::make(p, e.u, e.v));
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
