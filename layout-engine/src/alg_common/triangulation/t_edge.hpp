// The undirected edge between two points and the triangle with its circumcentre that the
// Delaunay triangulation keeps in hash sets of the reference iteration order.
#pragma once

#include <cstdint>

#include "alg_common/jhash/point_hash.hpp"
#include "graph/kvector.hpp"

namespace morvik::alg_common::triangulation {

// An undirected edge: equal to another with the same end points in either order.
struct TEdge {
    graph::KVector u;
    graph::KVector v;
};

inline std::uint32_t java_hash_code(const TEdge& e) noexcept {
    return jhash::hash_point(e.u) + jhash::hash_point(e.v);
}
// Coordinates compare as numbers: a NaN point equals nothing, 0.0 equals -0.0.
inline bool java_equals(const TEdge& a, const TEdge& b) noexcept {
    return (a.u == b.u && a.v == b.v) || (a.u == b.v && a.v == b.u);
}

// A triangle and its circumcentre, computed once when the triangle is made.
struct TTriangle {
    graph::KVector a;
    graph::KVector b;
    graph::KVector c;
    graph::KVector circumcenter;

    // The triangle (a, b, c); collinear vertices give an infinite or NaN circumcentre.
    static TTriangle make(const graph::KVector& a, const graph::KVector& b, const graph::KVector& c) noexcept {
        const double sb = (b.x - a.x) * (b.x + a.x) + (b.y - a.y) * (b.y + a.y);
        const double sc = (c.x - a.x) * (c.x + a.x) + (c.y - a.y) * (c.y + a.y);
        const double d = 2.0 * ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x));
        const double x = ((c.y - a.y) * sb - (b.y - a.y) * sc) / d;
        const double y = ((b.x - a.x) * sc - (c.x - a.x) * sb) / d;
        return {a, b, c, {x, y}};
    }
};

// The circumcentre takes no part in hash code and equality.
inline std::uint32_t java_hash_code(const TTriangle& t) noexcept {
    return jhash::hash_point(t.a) + jhash::hash_point(t.b) + jhash::hash_point(t.c);
}
// Each vertex of a equals some vertex of b.
inline bool java_equals(const TTriangle& a, const TTriangle& b) noexcept {
    const auto among = [&b](const graph::KVector& p) { return p == b.a || p == b.b || p == b.c; };
    return among(a.a) && among(a.b) && among(a.c);
}

}  // namespace morvik::alg_common::triangulation
