#include "alg_radial/overlaps/overlap_removal.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::overlaps {

using graph::KVector;
using graph::NodeId;

namespace {

// The boxes of a level of distinct nodes, copied out of the arena while the level moves outward
// (the root, whose centre the moves read, is never among them). Coordinates are kept in separate
// arrays so that one outward step over the level is a simple loop over independent nodes.
class MovingLevel {
public:
    MovingLevel(const graph::RuvGraph& graph, std::span<const NodeId> level) {
        for (NodeId n : level) {
            const graph::RuvNode& r = graph.node(n);
            x_.push_back(r.x);
            y_.push_back(r.y);
            w_.push_back(r.width);
            h_.push_back(r.height);
        }
    }

    // The neighbour test, not counting pairs on one centre. The scan starts at the pair that
    // overlapped last time (the answer does not depend on where it starts).
    bool separable_overlap(double spacing) {
        const std::size_t n = x_.size();
        if (n < 2) return false;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (last_ + k) % n;
            const std::size_t j = i + 1 == n ? 0 : i + 1;
            if (!compaction::boxes_overlap(x_[i], y_[i], w_[i], h_[i], x_[j], y_[j], w_[j], h_[j], spacing)) continue;
            if (x_[i] + w_[i] / 2.0 == x_[j] + w_[j] / 2.0 && y_[i] + h_[i] / 2.0 == y_[j] + h_[j] / 2.0) continue;
            last_ = i;
            return true;
        }
        return false;
    }

    // One step outward (the arithmetic of compaction::step_along_ray with step 1); answers whether
    // any coordinate changed.
    bool move_outward(const KVector& origin) {
        const std::size_t n = x_.size();
        double* xs = x_.data();
        double* ys = y_.data();
        const double* ws = w_.data();
        const double* hs = h_.data();
        unsigned changed = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double cx = xs[i] + ws[i] / 2.0;
            const double cy = ys[i] + hs[i] / 2.0;
            const double vx = cx - origin.x;
            const double vy = cy - origin.y;
            const double length = std::sqrt(vx * vx + vy * vy);
            const double k = 1.0 / length;
            const double nx = (cx + vx * k) - ws[i] / 2.0;
            const double ny = (cy + vy * k) - hs[i] / 2.0;
            // A node on the root's centre stays.
            const bool stays = length == 0.0;
            const double fx = stays ? xs[i] : nx;
            const double fy = stays ? ys[i] : ny;
            changed |= static_cast<unsigned>(fx != xs[i]) | static_cast<unsigned>(fy != ys[i]);
            xs[i] = fx;
            ys[i] = fy;
        }
        return changed != 0;
    }

    void write_back(graph::RuvGraph& graph, std::span<const NodeId> level) const {
        for (std::size_t i = 0; i < level.size(); ++i) {
            graph::RuvNode& r = graph.node(level[i]);
            r.x = x_[i];
            r.y = y_[i];
        }
    }

private:
    std::vector<double> x_, y_, w_, h_;
    std::size_t last_ = 0;
};

bool has_repetitions(std::span<const NodeId> level) {
    std::vector<NodeId> sorted(level.begin(), level.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

}  // namespace

std::expected<void, std::string> process(graph::RuvGraph& graph, NodeId layout_node, util::RadialTree& tree) {
    graph::PropertyMap& props = graph.node(layout_node).properties;
    std::unique_ptr<sorting::RadialSorter> sorter = sorting::create_sorter(props.get(options::SORTER), tree);
    const compaction::RadiusExtension extension{props.get(core::options_gen::SPACING_NODE_NODE), 1, tree.root()};

    // The first level keeps the order of the root's successors.
    const std::span<const NodeId> first = tree.successors(tree.root());
    std::vector<NodeId> level(first.begin(), first.end());
    bool distinct = false;
    while (!level.empty()) {
        graph::RuvNode& lead = graph.node(level.front());
        const KVector before{lead.x, lead.y};
        // Pairs that share a centre move together and never part; they do not keep the loop going.
        const graph::RuvNode& root = graph.node(tree.root());
        const KVector origin{root.x + root.width / 2.0, root.y + root.height / 2.0};
        if (distinct || !has_repetitions(level)) {
            MovingLevel moving(graph, level);
            for (int moves = 0; moves < compaction::MAX_LEVEL_MOVES && moving.separable_overlap(extension.spacing); ++moves) {
                if (!moving.move_outward(origin)) break;
            }
            moving.write_back(graph, level);
        } else {
            for (int moves = 0; moves < compaction::MAX_LEVEL_MOVES && extension.neighbours_overlap(graph, level, true);
                 ++moves) {
                if (!extension.contract_layer(graph, level, false)) break;
            }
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
        distinct = true;
    }
    return {};
}

}  // namespace morvik::alg_radial::overlaps
