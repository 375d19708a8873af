#include "geom/ops/shared_edges.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "fail.hpp"

namespace morvik::geom::ops::shared_edges {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

struct Edge {
    IntPoint from;
    IntPoint to;
};

// An edge by its two ends, the lower (least x, then least y) first.
struct Key {
    cInt low_x, low_y, high_x, high_y;
    std::uint32_t edge;

    auto tied() const { return std::tie(low_x, low_y, high_x, high_y, edge); }
    bool same_ends(const Key& other) const {
        return low_x == other.low_x && low_y == other.low_y && high_x == other.high_x && high_y == other.high_y;
    }
};

// One end of a remaining edge.
struct End {
    cInt x, y;
    std::uint32_t edge;

    auto tied() const { return std::tie(x, y, edge); }
};

bool lower(const IntPoint& a, const IntPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); }

}  // namespace

std::optional<Paths> without_shared_edges(std::initializer_list<const Paths*> groups, std::size_t min_pairs) {
    std::vector<Edge> edges;
    for (const Paths* paths : groups) {
        for (const Path& path : *paths) {
            for (std::size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
                if (!(path[prev] == path[i])) edges.push_back({path[prev], path[i]});
            }
        }
    }
    if (edges.size() / 2 < min_pairs || edges.size() >= std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }

    std::vector<Key> keys;
    keys.reserve(edges.size());
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
        const auto [low, high] = lower(edges[e].to, edges[e].from) ? std::pair{edges[e].to, edges[e].from}
                                                                    : std::pair{edges[e].from, edges[e].to};
        keys.push_back({low.X, low.Y, high.X, high.Y, e});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.tied() < b.tied(); });
    // Of a run of edges between the same two points, pairs cancel; an odd one out (the first)
    // stays.
    std::vector<std::uint8_t> kept(edges.size(), 0);
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].same_ends(keys[i])) ++j;
        pairs += (j - i) / 2;
        if ((j - i) % 2 == 1) kept[keys[i].edge] = 1;
        i = j;
    }
    if (pairs < min_pairs) return std::nullopt;

    // The remaining edges at each point: ends sorted by point, each point a run of them. Every
    // point has an even number of ends (each closed path passes a point in and out, and a pair
    // takes two ends from each of its points), so a walk that leaves every point it enters comes
    // back to where it started.
    std::vector<End> ends;
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
        if (!kept[e]) continue;
        ends.push_back({edges[e].from.X, edges[e].from.Y, e});
        ends.push_back({edges[e].to.X, edges[e].to.Y, e});
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.tied() < b.tied(); });
    constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
    // Per edge, the runs of its two ends (a run is named by its first position in `ends`).
    std::vector<std::uint32_t> from_run(edges.size(), NONE);
    std::vector<std::uint32_t> to_run(edges.size(), NONE);
    // Per run: the next of its ends to look at, and where it ends.
    std::vector<std::uint32_t> cursor(ends.size());
    std::vector<std::uint32_t> run_end(ends.size());
    for (std::uint32_t i = 0; i < ends.size();) {
        std::uint32_t j = i + 1;
        while (j < ends.size() && ends[j].x == ends[i].x && ends[j].y == ends[i].y) ++j;
        cursor[i] = i;
        run_end[i] = j;
        for (std::uint32_t k = i; k < j; ++k) {
            const Edge& edge = edges[ends[k].edge];
            (edge.from.X == ends[k].x && edge.from.Y == ends[k].y ? from_run : to_run)[ends[k].edge] = i;
        }
        i = j;
    }

    Paths loops;
    std::vector<std::uint8_t> used(edges.size(), 0);
    for (std::uint32_t first = 0; first < edges.size(); ++first) {
        if (!kept[first] || used[first]) continue;
        Path loop;
        const std::uint32_t start = from_run[first];
        std::uint32_t edge = first;
        std::uint32_t at = start;
        while (true) {
            used[edge] = 1;
            loop.push_back({ends[at].x, ends[at].y});
            const std::uint32_t next = from_run[edge] == at ? to_run[edge] : from_run[edge];
            if (next == start) break;
            std::uint32_t& c = cursor[next];
            while (c < run_end[next] && used[ends[c].edge]) ++c;
            if (c == run_end[next]) fail("shared edges: a point without a way on");
            edge = ends[c].edge;
            at = next;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace morvik::geom::ops::shared_edges
