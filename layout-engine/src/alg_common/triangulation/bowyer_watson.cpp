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
// They also keep the super triangle's corners apart from every point.
constexpr double MODERATE = 1e15;

bool moderate(double d) noexcept { return std::fabs(d) <= MODERATE; }

// Numbers for the points in which points that compare equal (0.0 and -0.0 alike) share the number
// of the first of them. The points are finite.
std::vector<std::uint32_t> point_classes(const std::vector<KVector>& points) {
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d == 0.0 ? 0.0 : d); };
    std::size_t capacity = 16;
    while (capacity < 2 * points.size()) capacity *= 2;
    constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots(capacity, EMPTY);  // probed only, never iterated
    std::vector<std::uint32_t> classes(points.size(), EMPTY);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KVector& p = points[i];
        if (std::isnan(p.x) || std::isnan(p.y)) continue;
        std::uint64_t h = bits(p.x) * 0x9E3779B97F4A7C15ULL ^ bits(p.y) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        for (std::size_t k = h & (capacity - 1);; k = (k + 1) & (capacity - 1)) {
            if (slots[k] == EMPTY) {
                slots[k] = static_cast<std::uint32_t>(i);
                classes[i] = static_cast<std::uint32_t>(i);
                break;
            }
            if (points[slots[k]] == p) {
                classes[i] = slots[k];
                break;
            }
        }
    }
    return classes;
}

// One edge of a cavity's boundary: its ends as the bad triangle holds them, with their classes.
struct RimEdge {
    KVector u;
    KVector v;
    std::uint32_t cu;
    std::uint32_t cv;
};

// The table of a set as a history of adds and removes leaves it, followed without the set: the
// table is made at the first add, grows when a chain of a small table held LONG_CHAIN entries
// before an append, and when the size passes the threshold.
class TableShape {
public:
    using Table = jhash::JavaHashSet<TTriangle>;

    std::size_t buckets() const noexcept { return buckets_; }
    std::int64_t threshold() const noexcept { return threshold_; }

    // After an element with this spread hash was appended; `each_held(f)` calls f with the spread
    // hash of every held element, the new one included.
    template <class EachHeld>
    void added(std::uint32_t spread, const EachHeld& each_held) {
        if (buckets_ == 0) {
            buckets_ = Table::INITIAL_BUCKETS;
            threshold_ = 12;
            chains_.assign(buckets_, 0);
        }
        bool long_chain = false;
        if (!chains_.empty()) long_chain = chains_[spread & (buckets_ - 1)]++ >= Table::LONG_CHAIN;
        ++size_;
        if (long_chain) grow(each_held);
        if (static_cast<std::int64_t>(size_) > threshold_) grow(each_held);
    }

    void removed(std::uint32_t spread) {
        --size_;
        if (!chains_.empty()) --chains_[spread & (buckets_ - 1)];
    }

private:
    template <class EachHeld>
    void grow(const EachHeld& each_held) {
        buckets_ *= 2;
        threshold_ *= 2;
        chains_.clear();
        if (buckets_ >= Table::LARGE_TABLE) return;  // chain lengths matter no more
        chains_.assign(buckets_, 0);
        each_held([&](std::uint32_t spread) { ++chains_[spread & (buckets_ - 1)]; });
    }

    std::size_t buckets_ = 0;
    std::int64_t threshold_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint32_t> chains_;  // entries per bucket while the table is small
};

// A triangle's circumcircle as a cell of the grid holds it: the centre, the squared reach and the
// triangle's insertion rank.
struct Slot {
    double x;
    double y;
    double reach_squared;
    std::uint32_t id;
};

// A triangle of the grid: the classes of its corners a, b and c, and its spread hash.
struct Held {
    std::array<std::uint32_t, 3> corners;
    std::uint32_t spread;
};

// The grid's memory, kept by each thread between calls: a layout that triangulates again and
// again (overlap removal does once per iteration) reuses it instead of allocating it anew.
struct GridStore {
    std::vector<std::vector<Slot>> cells;  // the cells of all levels, level after level
    std::vector<Held> triangles;           // by insertion rank
    std::vector<std::uint8_t> alive;       // by insertion rank
    std::vector<double> radius;            // by insertion rank
};

thread_local GridStore grid_store;

// The triangles of the set, each with its circumcircle and its insertion rank, found through a
// grid of the boxes of their circumcircles clipped to the box of the points (no point lies
// outside it). Every level of the grid has cells twice as wide as the level below; a triangle sits
// on the lowest level where its clipped box covers at most a few cells, in each of them, so a point
// meets it in the one cell of that level that holds the point. A circle that is not a number, or
// wider than every level, sits in the single cell of the top level, which every point visits. A
// cell forgets the triangles that died when a point visits it.
//
// The set keeps its entries of one bucket in the order they were added, whatever resizes happened
// in between, so the set's iteration order is that of (bucket index under the current table size,
// insertion rank). The grid follows the table size, the threshold and, while the table is small,
// the length of every chain, as adds and removes change them; so the triangles a point finds are put
// in the set's order without a set, and the set itself is made only when the walk takes over.
class CircleGrid {
public:
    // The points are moderate or not numbers and lie in the box; the corners of the super triangle
    // are the classes after the points'.
    CircleGrid(double min_x, double min_y, double max_x, double max_y, const std::vector<KVector>& points,
               const std::array<KVector, 3>& super_corners)
        : min_x_(min_x), min_y_(min_y), max_x_(max_x), max_y_(max_y), points_(points), super_(super_corners),
          store_(grid_store) {
        const double w = max_x - min_x;
        const double h = max_y - min_y;
        const double n = static_cast<double>(std::max<std::size_t>(points.size(), 1));
        double size = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
        if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
        inverse_base_ = 1.0 / size;
        std::size_t cells = 0;
        for (;;) {
            Level level;
            level.inverse = 1.0 / size;
            level.nx = static_cast<std::size_t>(w / size) + 1;
            level.ny = static_cast<std::size_t>(h / size) + 1;
            level.first = cells;
            level.last_x = static_cast<double>(level.nx - 1);
            level.last_y = static_cast<double>(level.ny - 1);
            cells += level.nx * level.ny;
            const bool top = level.nx == 1 && level.ny == 1;
            levels_.push_back(level);
            if (top) break;
            size *= 2.0;
        }
        if (store_.cells.size() < cells) store_.cells.resize(cells);
        for (std::size_t c = 0; c < cells; ++c) store_.cells[c].clear();
        store_.triangles.clear();
        store_.alive.clear();
        store_.radius.clear();
    }

    // Adds a triangle as the set would take it in, with its hash code; its corners' classes are
    // distinct.
    void add(const TTriangle& t, const std::array<std::uint32_t, 3>& corners, std::uint32_t hash) {
        const std::uint32_t id = static_cast<std::uint32_t>(store_.triangles.size());
        const std::uint32_t spread = jhash::spread_hash(hash);
        store_.triangles.push_back({corners, spread});
        store_.alive.push_back(1);
        table_.added(spread, [&](const auto& f) {
            for (std::uint32_t i = 0; i < store_.triangles.size(); ++i) {
                if (alive(i)) f(store_.triangles[i].spread);
            }
        });

        const double r = t.circumcenter.distance(t.a);
        store_.radius.push_back(r);
        const double c_x = t.circumcenter.x;
        const double c_y = t.circumcenter.y;
        // Beyond this reach from the centre the computed distance exceeds r even after rounding.
        const double reach = r + 1e-9 * (r + std::fabs(c_x) + std::fabs(c_y));
        const Slot slot{c_x, c_y, reach * reach, id};
        if (!std::isfinite(reach) || !std::isfinite(c_x) || !std::isfinite(c_y)) {
            store_.cells[levels_.back().first].push_back(slot);
            return;
        }
        const double x0 = std::max(c_x - reach, min_x_);
        const double x1 = std::min(c_x + reach, max_x_);
        const double y0 = std::max(c_y - reach, min_y_);
        const double y1 = std::min(c_y + reach, max_y_);
        if (x0 > x1 || y0 > y1) return;  // no point can reach the circle
        // The box spans at most two cells of each row of the level whose cells are at least as wide
        // as its narrow side (2 to the binary exponent of the ratio), so it lies in few cells there or
        // higher, unless it is a long strip; the level below may still hold it in few.
        const double ratio = std::min(x1 - x0, y1 - y0) * inverse_base_;
        const int exponent = static_cast<int>((std::bit_cast<std::uint64_t>(ratio) >> 52) & 0x7FF) - 1022;
        for (std::size_t l = static_cast<std::size_t>(std::max(exponent - 1, 0)); l < levels_.size(); ++l) {
            const Level& level = levels_[l];
            const std::size_t i0 = cell(level, x0, min_x_, level.last_x);
            const std::size_t i1 = cell(level, x1, min_x_, level.last_x);
            const std::size_t j0 = cell(level, y0, min_y_, level.last_y);
            const std::size_t j1 = cell(level, y1, min_y_, level.last_y);
            const std::size_t span_x = i1 - i0 + 1;
            const std::size_t span_y = j1 - j0 + 1;
            const bool few = span_x * span_y <= MAX_CELLS || (std::min(span_x, span_y) <= 2 && std::max(span_x, span_y) <= MAX_STRIP);
            if (!few && l + 1 < levels_.size()) continue;
            for (std::size_t j = j0; j <= j1; ++j) {
                for (std::size_t i = i0; i <= i1; ++i) store_.cells[level.first + j * level.nx + i].push_back(slot);
            }
            return;
        }
    }

    // Removes a triangle as the set would.
    void drop(std::uint32_t id) {
        store_.alive[id] = 0;
        table_.removed(store_.triangles[id].spread);
    }

    // The live triangles whose circumcircle holds p beyond the tolerance, in the set's iteration order.
    void find(const KVector& p, std::vector<std::uint32_t>& found) {
        found.clear();
        for (const Level& level : levels_) {
            std::vector<Slot>& slots =
                store_.cells[level.first + cell(level, p.y, min_y_, level.last_y) * level.nx + cell(level, p.x, min_x_, level.last_x)];
            for (std::size_t i = 0; i < slots.size();) {
                const Slot& t = slots[i];
                if (!alive(t.id)) {
                    slots[i] = slots.back();
                    slots.pop_back();
                    continue;
                }
                ++i;
                const double dx = t.x - p.x;
                const double dy = t.y - p.y;
                // Squares beyond the squared reach give a distance beyond the radius.
                if (dx * dx + dy * dy > t.reach_squared) continue;
                if (vovav::fuzzy_compare(KVector{t.x, t.y}.distance(p), store_.radius[t.id], vovav::TOLERANCE) < 0) {
                    found.push_back(t.id);
                }
            }
        }
        const std::uint32_t mask = static_cast<std::uint32_t>(table_.buckets() - 1);
        const auto before = [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t ba = store_.triangles[a].spread & mask;
            const std::uint32_t bb = store_.triangles[b].spread & mask;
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

    bool alive(std::uint32_t id) const noexcept { return store_.alive[id] != 0; }

    // The point of a class: the class's own point, or a corner of the super triangle.
    const KVector& vertex(std::uint32_t c) const noexcept {
        return c < points_.size() ? points_[c] : super_[c - points_.size()];
    }
    const std::array<std::uint32_t, 3>& corners(std::uint32_t id) const noexcept {
        return store_.triangles[id].corners;
    }

    // The live triangles in the set's iteration order.
    std::vector<std::uint32_t> in_set_order() const {
        const std::size_t buckets_ = table_.buckets();
        std::vector<std::uint32_t> start(buckets_ + 1, 0);
        const std::uint32_t count = static_cast<std::uint32_t>(store_.triangles.size());
        for (std::uint32_t id = 0; id < count; ++id) {
            if (alive(id)) ++start[(store_.triangles[id].spread & (buckets_ - 1)) + 1];
        }
        for (std::size_t b = 0; b < buckets_; ++b) start[b + 1] += start[b];
        std::vector<std::uint32_t> order(start[buckets_]);
        for (std::uint32_t id = 0; id < count; ++id) {
            if (alive(id)) order[start[store_.triangles[id].spread & (buckets_ - 1)]++] = id;
        }
        return order;
    }

    // The set that the same adds and removes would have left.
    jhash::JavaHashSet<TTriangle> as_set() const {
        std::vector<TTriangle> held;
        for (std::uint32_t id = 0; id < store_.triangles.size(); ++id) {
            if (!alive(id)) continue;
            const std::array<std::uint32_t, 3>& c = store_.triangles[id].corners;
            held.push_back(TTriangle::make(vertex(c[0]), vertex(c[1]), vertex(c[2])));
        }
        return jhash::JavaHashSet<TTriangle>::restored(table_.buckets(), table_.threshold(), held);
    }

private:
    using Table = jhash::JavaHashSet<TTriangle>;

    // A circle whose clipped box covers more cells than this goes a level up, unless the box is a
    // strip at most two cells thick and MAX_STRIP long: the circles through two points of the hull
    // and a far corner of the super triangle cover such strips along the sides of the points' box.
    static constexpr std::size_t MAX_CELLS = 4;
    static constexpr std::size_t MAX_STRIP = 16;
    struct Level {
        double inverse = 0.0;
        std::size_t nx = 0;
        std::size_t ny = 0;
        std::size_t first = 0;  // its first cell in the store
        double last_x = 0.0;    // the last column and row, as numbers
        double last_y = 0.0;
    };

    // Monotone in v, so a box's cell range holds the cell of every point inside the box.
    static std::size_t cell(const Level& level, double v, double origin, double last) noexcept {
        const double f = (v - origin) * level.inverse;
        if (!(f >= 0.0)) return 0;
        return static_cast<std::size_t>(static_cast<std::int64_t>(f >= last ? last : f));
    }

    double min_x_;
    double min_y_;
    double max_x_;
    double max_y_;
    const std::vector<KVector>& points_;
    std::array<KVector, 3> super_;
    GridStore& store_;
    double inverse_base_ = 1.0;  // of the cell width of the lowest level
    std::vector<Level> levels_;
    TableShape table_;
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
    const TTriangle super_triangle = TTriangle::make(sa, sb, sc);
    const auto add_sides = [&](const TTriangle& t) {
        edges.add(TEdge{t.a, t.b});
        edges.add(TEdge{t.b, t.c});
        edges.add(TEdge{t.c, t.a});
    };

    // The grid finds the bad triangles of a point as the walk of the whole set would, as long as
    // the points stay moderate and no point repeats an earlier one. From the first point that
    // does, the set is walked as written.
    jhash::JavaHashSet<TTriangle> triangles;
    std::size_t next = 0;  // the first point not inserted yet
    if (!tame) {
        triangles.add(super_triangle);
    } else {
        const std::vector<std::uint32_t> classes = point_classes(points);
        CircleGrid grid(min_x, min_y, max_x, max_y, points, {sa, sb, sc});
        // The super triangle's corners get classes of their own, after those of the points.
        const std::uint32_t n = static_cast<std::uint32_t>(points.size());
        // The hash codes of the points, then of the corners, by class: a triangle's hash code is
        // the sum of its corners'.
        std::vector<std::uint32_t> hashes(points.size() + 3, 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (classes[i] == i) hashes[i] = jhash::hash_point(points[i]);
        }
        hashes[n] = jhash::hash_point(sa);
        hashes[n + 1] = jhash::hash_point(sb);
        hashes[n + 2] = jhash::hash_point(sc);
        grid.add(super_triangle, {n, n + 1, n + 2}, java_hash_code(super_triangle));
        std::vector<std::uint32_t> found;
        std::vector<RimEdge> rim;
        std::vector<std::array<std::uint32_t, 3>> gathered;  // the corners of the bad triangles
        for (; next < points.size(); ++next) {
            const KVector& p = points[next];
            if (std::isnan(p.x) || std::isnan(p.y)) continue;  // no circumcircle holds it
            // A point of its own class is a corner of no triangle yet: the new triangles have
            // distinct corners and equal no held one.
            if (classes[next] != next) break;
            grid.find(p, found);
            // An edge of a bad triangle is on the rim unless another bad triangle has both its
            // ends: the triangles have three distinct corners, so that one has the edge too.
            rim.clear();
            gathered.clear();
            for (const std::uint32_t id : found) gathered.push_back(grid.corners(id));
            const auto holds = [](const std::array<std::uint32_t, 3>& v, std::uint32_t c) {
                return v[0] == c || v[1] == c || v[2] == c;
            };
            for (std::size_t i = 0; i < gathered.size(); ++i) {
                const std::array<std::uint32_t, 3>& c = gathered[i];
                const KVector& a = grid.vertex(c[0]);
                const KVector& b = grid.vertex(c[1]);
                const KVector& d = grid.vertex(c[2]);
                const RimEdge sides[3] = {{a, b, c[0], c[1]}, {b, d, c[1], c[2]}, {d, a, c[2], c[0]}};
                for (const RimEdge& e : sides) {
                    // Without branches: the bad triangles are few, the outcomes hard to foresee.
                    bool shared = false;
                    for (std::size_t j = 0; j < gathered.size(); ++j) {
                        shared |= (j != i) & holds(gathered[j], e.cu) & holds(gathered[j], e.cv);
                    }
                    if (!shared) rim.push_back(e);
                }
            }
            for (const std::uint32_t id : found) grid.drop(id);
            const std::uint32_t cp = classes[next];
            for (const RimEdge& e : rim) {
                grid.add(TTriangle::make(p, e.u, e.v), {cp, e.cu, e.cv}, hashes[cp] + hashes[e.cu] + hashes[e.cv]);
            }
        }
        if (next == points.size()) {
            // The edge set as the sides of the triangles in the set's order would fill it, and as
            // the removal of the sides at the super triangle's corners would leave it: a side is
            // new when its pair of corner classes is; the held sides keep their order of adding.
            std::vector<std::uint64_t> seen(16, ~std::uint64_t{0});  // pairs of classes, probed only
            std::size_t seen_count = 0;
            const auto first_time = [&](std::uint32_t a, std::uint32_t b) {
                const std::uint64_t key = std::uint64_t{std::min(a, b)} << 32 | std::max(a, b);
                if (2 * (seen_count + 1) > seen.size()) {
                    std::vector<std::uint64_t> old(2 * seen.size(), ~std::uint64_t{0});
                    old.swap(seen);
                    for (const std::uint64_t k : old) {
                        if (k == ~std::uint64_t{0}) continue;
                        std::size_t i = (k * 0x9E3779B97F4A7C15ULL) >> 40 & (seen.size() - 1);
                        while (seen[i] != ~std::uint64_t{0}) i = (i + 1) & (seen.size() - 1);
                        seen[i] = k;
                    }
                }
                std::size_t i = (key * 0x9E3779B97F4A7C15ULL) >> 40 & (seen.size() - 1);
                for (; seen[i] != ~std::uint64_t{0}; i = (i + 1) & (seen.size() - 1)) {
                    if (seen[i] == key) return false;
                }
                seen[i] = key;
                ++seen_count;
                return true;
            };
            TableShape shape;
            std::vector<std::uint32_t> spreads;  // of every side added
            std::vector<TEdge> inner;
            for (const std::uint32_t id : grid.in_set_order()) {
                const std::array<std::uint32_t, 3>& c = grid.corners(id);
                const KVector& a = grid.vertex(c[0]);
                const KVector& b = grid.vertex(c[1]);
                const KVector& d = grid.vertex(c[2]);
                const RimEdge sides[3] = {{a, b, c[0], c[1]}, {b, d, c[1], c[2]}, {d, a, c[2], c[0]}};
                for (const RimEdge& e : sides) {
                    if (!first_time(e.cu, e.cv)) continue;
                    spreads.push_back(jhash::spread_hash(hashes[e.cu] + hashes[e.cv]));
                    shape.added(spreads.back(), [&](const auto& f) {
                        for (const std::uint32_t spread : spreads) f(spread);
                    });
                    if (e.cu < n && e.cv < n) inner.push_back({e.u, e.v});
                }
            }
            return jhash::JavaHashSet<TEdge>::restored(shape.buckets(), shape.threshold(), inner);
        } else {
            triangles = grid.as_set();
        }
    }

    if (next < points.size()) {
        std::vector<TTriangle> bad;
        std::vector<TEdge> boundary;
        Boundary boundary_finder;
        for (; next < points.size(); ++next) {
            const KVector& p = points[next];
            bad.clear();
            for (const TTriangle& t : triangles) {
                if (in_circumcircle(t, p)) bad.push_back(t);
            }
            boundary_finder.find(bad, boundary);
            for (const TTriangle& t : bad) triangles.remove(t);
            for (const TEdge& e : boundary) triangles.add(TTriangle::make(p, e.u, e.v));
        }
        for (const TTriangle& t : triangles) add_sides(t);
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
