#include "alg_radial/overlaps/overlap_removal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "alg_radial/compaction/moving_level.hpp"
#include "alg_radial/compaction/pair_moves.hpp"
#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/compaction/ray_walk.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::overlaps {

using graph::KVector;
using graph::NodeId;

namespace {

// Moves the level outward by the step while some pair of neighbours overlaps (pairs on one centre do
// not count, as no move parts them) and writes it back, as moving every box on every move would;
// each box walks its ray and is evaluated only where the neighbour test looks at it, which is one
// pair while that pair keeps overlapping. Answers false, changing nothing, when the level's values
// do not suit the walks.
bool walk_out(graph::RuvGraph& graph, std::span<const NodeId> level, KVector origin, double spacing, double step) {
    std::unordered_map<NodeId, std::uint32_t> index;
    std::vector<std::uint32_t> entries;
    std::vector<NodeId> nodes;
    std::vector<std::uint32_t> times;
    entries.reserve(level.size());
    for (NodeId n : level) {
        auto [it, fresh] = index.try_emplace(n, static_cast<std::uint32_t>(nodes.size()));
        if (fresh) {
            nodes.push_back(n);
            times.push_back(0);
        }
        ++times[it->second];
        entries.push_back(it->second);
    }
    std::vector<compaction::RayWalk> walks;
    std::vector<KVector> sizes;
    walks.reserve(nodes.size());
    sizes.reserve(nodes.size());
    bool moving = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const graph::RuvNode& r = graph.node(nodes[i]);
        if (!compaction::RayWalk::suits(r.x, r.y, r.width, r.height, origin, step, times[i],
                                        compaction::MAX_LEVEL_MOVES)) {
            return false;
        }
        // A box off the origin changes on every move (the values are small against the step);
        // one on it never moves.
        const double vx = (r.x + r.width / 2.0) - origin.x;
        const double vy = (r.y + r.height / 2.0) - origin.y;
        moving |= std::sqrt(vx * vx + vy * vy) != 0.0;
        walks.emplace_back(r.x, r.y, r.width, r.height, origin, step, false, times[i]);
        sizes.push_back({r.width, r.height});
    }

    std::int64_t moves = 0;
    std::size_t last_pair = 0;
    const std::size_t n = entries.size();
    // The neighbour test after `moves` moves, starting at the pair that overlapped last.
    const auto neighbours_overlap = [&] {
        if (n < 2) return false;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (last_pair + k) % n;
            const std::uint32_t a = entries[i];
            const std::uint32_t b = entries[i + 1 == n ? 0 : i + 1];
            const KVector pa = walks[a].at(moves);
            const KVector pb = walks[b].at(moves);
            const KVector sa = sizes[a];
            const KVector sb = sizes[b];
            if (!compaction::boxes_overlap(pa.x, pa.y, sa.x, sa.y, pb.x, pb.y, sb.x, sb.y, spacing)) continue;
            if (pa.x + sa.x / 2.0 == pb.x + sb.x / 2.0 && pa.y + sa.y / 2.0 == pb.y + sb.y / 2.0) continue;
            last_pair = i;
            return true;
        }
        return false;
    };
    // The pair that overlaps keeps overlapping for a number of moves that its margins and how fast
    // the rays change them bound; the test answers true until then.
    const auto keeps_overlapping = [&] {
        const std::uint32_t a = entries[last_pair];
        const std::uint32_t b = entries[last_pair + 1 == n ? 0 : last_pair + 1];
        const KVector pa = walks[a].at(moves);
        const KVector pb = walks[b].at(moves);
        const compaction::RayBox ra = compaction::ray_box(pa.x, pa.y, sizes[a].x, sizes[a].y, origin, times[a], false);
        const compaction::RayBox rb = compaction::ray_box(pb.x, pb.y, sizes[b].x, sizes[b].y, origin, times[b], false);
        std::int64_t keep = compaction::moves_overlapping(ra, rb, spacing, step);
        if (keep == 0) return keep;
        // Outward moves only take the boxes further from the origin.
        double nearest = compaction::MANY_MOVES;
        double magnitude = std::fabs(origin.x) + std::fabs(origin.y);
        for (const compaction::RayBox& r : {ra, rb}) {
            const double vx = (r.x + r.w / 2.0) - origin.x;
            const double vy = (r.y + r.h / 2.0) - origin.y;
            nearest = std::min(nearest, std::sqrt(vx * vx + vy * vy));
            magnitude = std::max(magnitude, std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.w) + std::fabs(r.h));
        }
        const double growth = 2.0 * step * static_cast<double>(times[a] + times[b]) * static_cast<double>(keep + 1);
        return std::min(keep, compaction::drift_moves(magnitude + std::fabs(origin.x) + std::fabs(origin.y) + growth,
                                                      nearest));
    };
    while (moves < compaction::MAX_LEVEL_MOVES && neighbours_overlap()) {
        if (!moving) break;
        moves += 1 + std::min(keeps_overlapping(), compaction::MAX_LEVEL_MOVES - moves - 1);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const KVector p = walks[i].at(moves);
        graph::RuvNode& r = graph.node(nodes[i]);
        r.x = p.x;
        r.y = p.y;
    }
    return true;
}

}  // namespace

std::expected<void, std::string> process(graph::RuvGraph& graph, NodeId layout_node, util::RadialTree& tree) {
    graph::PropertyMap& props = graph.node(layout_node).properties;
    std::unique_ptr<sorting::RadialSorter> sorter = sorting::create_sorter(props.get(options::SORTER), tree);
    const compaction::RadiusExtension extension{props.get(core::options_gen::SPACING_NODE_NODE), 1, tree.root()};

    // The first level keeps the order of the root's successors.
    const std::span<const NodeId> first = tree.successors(tree.root());
    std::vector<NodeId> level(first.begin(), first.end());
    while (!level.empty()) {
        graph::RuvNode& lead = graph.node(level.front());
        const KVector before{lead.x, lead.y};
        // Pairs that share a centre move together and never part; they do not keep the loop going.
        const graph::RuvNode& root = graph.node(tree.root());
        const KVector origin{root.x + root.width / 2.0, root.y + root.height / 2.0};
        if (!walk_out(graph, level, origin, extension.spacing, static_cast<double>(extension.step))) {
            compaction::MovingLevel moving(graph, level, origin);
            for (int moves = 0;
                 moves < compaction::MAX_LEVEL_MOVES && moving.neighbours_overlap(extension.spacing, true); ++moves) {
                if (!moving.move(static_cast<double>(extension.step), false)) break;
            }
            moving.write_back(graph);
        }
        const graph::RuvNode& moved = graph.node(level.front());
        const double d = KVector{moved.x, moved.y}.distance(before);

        std::vector<NodeId> next = tree.next_level(level, true);
        for (NodeId c : next) {
            graph::RuvNode& node = graph.node(c);
            const KVector v = KVector{node.x + node.width / 2.0, node.y + node.height / 2.0} - origin;
            const double length = v.length();
            if (length == 0.0) continue;
            node.x = node.x + d * v.x / length;
            node.y = node.y + d * v.y / length;
        }
        if (sorter) {
            if (auto sorted = sorter->sort(graph, next); !sorted) return sorted;
        }
        level = std::move(next);
    }
    return {};
}

}  // namespace morvik::alg_radial::overlaps
