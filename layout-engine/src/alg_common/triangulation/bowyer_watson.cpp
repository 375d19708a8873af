#include "alg_common/triangulation/bowyer_watson.hpp"

#include <cmath>
#include <limits>

#include "alg_common/vovav/fuzzy_compare.hpp"

namespace morvik::alg_common::triangulation {

using graph::KVector;

bool in_circumcircle(const TTriangle& t, const KVector& p) noexcept {
    const double d = t.circumcenter.distance(p);
    const double r = t.circumcenter.distance(t.a);
    return vovav::fuzzy_compare(d, r, vovav::TOLERANCE) < 0;
}

namespace {

bool shares_edge(const TTriangle& t, const TEdge& e) noexcept {
    return java_equals(TEdge{t.a, t.b}, e) || java_equals(TEdge{t.b, t.c}, e) || java_equals(TEdge{t.c, t.a}, e);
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
    for (const KVector& p : points) {
        bad.clear();
        boundary.clear();
        for (const TTriangle& t : triangles) {
            if (in_circumcircle(t, p)) bad.push_back(t);
        }
        for (std::size_t i = 0; i < bad.size(); ++i) {
            const TTriangle& t = bad[i];
            for (const TEdge& e : {TEdge{t.a, t.b}, TEdge{t.b, t.c}, TEdge{t.c, t.a}}) {
                bool shared = false;
                for (std::size_t j = 0; j < bad.size() && !shared; ++j) {
                    shared = j != i && shares_edge(bad[j], e);
                }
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
