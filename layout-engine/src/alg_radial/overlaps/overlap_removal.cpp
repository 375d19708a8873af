#include "alg_radial/overlaps/overlap_removal.hpp"

#include <cmath>
#include <memory>

#include "alg_radial/compaction/moving_level.hpp"
#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "core/options_gen/core_options.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::overlaps {

using graph::KVector;
using graph::NodeId;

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
        compaction::MovingLevel moving(graph, level, origin);
        for (int moves = 0; moves < compaction::MAX_LEVEL_MOVES && moving.neighbours_overlap(extension.spacing, true);
             ++moves) {
            if (!moving.move(static_cast<double>(extension.step), false)) break;
        }
        moving.write_back(graph);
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
