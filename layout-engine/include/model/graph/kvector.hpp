// Points and point chains.
#pragma once

#include <cmath>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "graph/prop_value.hpp"

namespace morvik::graph {

// A point or vector of two doubles.
struct KVector {
    double x = 0.0;
    double y = 0.0;

    // Reads "(1.5, 2)", "[3;4]" and the like; see kvector.cpp for the exact rules and messages.
    static std::expected<KVector, std::string> parse(std::string_view text);

    constexpr KVector& operator+=(const KVector& o) noexcept { x += o.x; y += o.y; return *this; }
    constexpr KVector& operator-=(const KVector& o) noexcept { x -= o.x; y -= o.y; return *this; }
    constexpr KVector& operator*=(double s) noexcept { x *= s; y *= s; return *this; }
    friend constexpr KVector operator+(KVector a, const KVector& b) noexcept { return a += b; }
    friend constexpr KVector operator-(KVector a, const KVector& b) noexcept { return a -= b; }
    friend constexpr KVector operator*(KVector a, double s) noexcept { return a *= s; }
    constexpr KVector operator-() const noexcept { return {-x, -y}; }

    double length() const noexcept { return std::sqrt(x * x + y * y); }
    double distance(const KVector& o) const noexcept {
        double dx = x - o.x;
        double dy = y - o.y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Both coordinates equal as numbers (NaN equals nothing, 0.0 equals -0.0).
    friend constexpr bool operator==(const KVector&, const KVector&) = default;
};

// "(1.0,2.5)".
std::string java_text(const KVector& v);
std::string debug_text(const KVector& v);

// An ordered list of points (bend points, junction points).
struct KVectorChain {
    std::vector<KVector> points;

    // Reads "((0,0),(10,5.5))", "1 2 3 4" and the like; see kvector.cpp.
    static std::expected<KVectorChain, std::string> parse(std::string_view text);

    std::size_t size() const noexcept { return points.size(); }
    bool empty() const noexcept { return points.empty(); }
    void push_back(const KVector& p) { points.push_back(p); }
    KVector& operator[](std::size_t i) noexcept { return points[i]; }
    const KVector& operator[](std::size_t i) const noexcept { return points[i]; }
    auto begin() noexcept { return points.begin(); }
    auto end() noexcept { return points.end(); }
    auto begin() const noexcept { return points.begin(); }
    auto end() const noexcept { return points.end(); }

    friend bool operator==(const KVectorChain&, const KVectorChain&) = default;
};

// "(0.0,0.0; 10.0,5.5)"; the empty chain is "()".
std::string java_text(const KVectorChain& c);
std::string debug_text(const KVectorChain& c);

template <>
inline constexpr bool stores_default_v<KVector> = true;
template <>
inline constexpr bool stores_default_v<KVectorChain> = true;

}  // namespace morvik::graph
