#include "alg_radial/compaction/compaction.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

#include "alg_radial/compaction/radius_extension.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::compaction {

using graph::KVector;
using graph::NodeId;

namespace {

using Sorter = std::unique_ptr<sorting::RadialSorter>;

std::expected<void, std::string> sort_level(graph::RuvGraph& graph, const Sorter& sorter, std::vector<NodeId>& level) {
    if (!sorter) return {};
    return sorter->sort(graph, level);
}

double corner_distance(const graph::RuvGraph& graph, NodeId a, NodeId b) {
    const graph::RuvNode& na = graph.node(a);
    const graph::RuvNode& nb = graph.node(b);
    return KVector{na.x, na.y}.distance(KVector{nb.x, nb.y});
}

// Moves the level inward while `overlapping` stays false, then back out by the step that made it
// true. The loop also ends (without the step back) before a move would bring a node to or across
// the root's centre, when a move changes nothing, and after MAX_LEVEL_MOVES moves.
template <class Overlapping>
std::expected<void, std::string> contract_until_overlap(graph::RuvGraph& graph, const RadiusExtension& extension,
                                                        std::vector<NodeId>& level, Overlapping&& overlapping) {
    if (extension.step <= 0) return {};
    auto initially = overlapping();
    if (!initially) return std::unexpected(initially.error());
    if (*initially) return {};
    for (int moves = 0; moves < MAX_LEVEL_MOVES; ++moves) {
        if (!extension.try_contract_inward(graph, level)) return {};
        auto now = overlapping();
        if (!now) return std::unexpected(now.error());
        if (*now) {
            extension.contract_layer(graph, level, false);
            return {};
        }
    }
    return {};
}

std::expected<void, std::string> radial_compaction(graph::RuvGraph& graph, const RadiusExtension& extension,
                                                   const Sorter& sorter, util::RadialTree& tree) {
    const NodeId root = tree.root();
    const std::span<const NodeId> first = tree.successors(root);
    std::vector<NodeId> level(first.begin(), first.end());
    if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
    double last_radius = 0.0;
    while (!level.empty()) {
        const auto overlapping = [&]() -> std::expected<bool, std::string> {
            if (extension.neighbours_overlap(graph, level)) return true;
            for (NodeId v : level) {
                if (std::optional<NodeId> parent = util::get_tree_parent(graph, v)) {
                    if (extension.overlap(graph, v, *parent)) return true;
                }
                if (last_radius >= corner_distance(graph, v, root) - extension.spacing) return true;
            }
            return false;
        };
        if (auto done = contract_until_overlap(graph, extension, level, overlapping); !done) return done;
        std::vector<NodeId> next = tree.next_level(level, false);
        if (auto sorted = sort_level(graph, sorter, next); !sorted) return sorted;
        last_radius = corner_distance(graph, level.front(), root);
        level = std::move(next);
    }
    return {};
}

std::expected<void, std::string> wedge_compaction(graph::RuvGraph& graph, const RadiusExtension& extension,
                                                  const Sorter& sorter, util::RadialTree& tree) {
    const std::span<const NodeId> first = tree.successors(tree.root());
    std::vector<NodeId> l1(first.begin(), first.end());
    if (auto sorted = sort_level(graph, sorter, l1); !sorted) return sorted;
    if (l1.empty()) return {};

    // The first and last node of every level of each first-level node's subtree.
    std::unordered_map<NodeId, std::vector<NodeId>> first_nodes;
    std::unordered_map<NodeId, std::vector<NodeId>> last_nodes;
    for (NodeId c : l1) {
        first_nodes[c].push_back(c);
        last_nodes[c].push_back(c);
        const std::span<const NodeId> below = tree.successors(c);
        std::vector<NodeId> level(below.begin(), below.end());
        while (!level.empty()) {
            if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
            first_nodes[c].push_back(level.front());
            last_nodes[c].push_back(level.back());
            level = tree.next_level(level, false);
        }
    }

    const std::vector<NodeId> fixed{tree.root()};
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < l1.size(); ++i) {
            const NodeId previous = l1[i == 0 ? l1.size() - 1 : i - 1];
            const NodeId next = l1[i + 1 == l1.size() ? 0 : i + 1];
            const std::vector<NodeId>& after_previous = last_nodes[previous];
            const std::vector<NodeId>& before_next = first_nodes[next];
            std::vector<NodeId> level{l1[i]};
            while (true) {
                const auto overlapping = [&]() -> std::expected<bool, std::string> {
                    if (auto sorted = sort_level(graph, sorter, level); !sorted) return std::unexpected(sorted.error());
                    for (NodeId n : after_previous) {
                        if (extension.overlap(graph, level.front(), n)) return true;
                    }
                    for (NodeId n : before_next) {
                        if (extension.overlap(graph, level.back(), n)) return true;
                    }
                    if (extension.neighbours_overlap(graph, level)) return true;
                    for (NodeId v : level) {
                        for (NodeId f : fixed) {
                            if (extension.overlap(graph, v, f)) return true;
                        }
                    }
                    return false;
                };
                if (auto done = contract_until_overlap(graph, extension, level, overlapping); !done) return done;
                level = tree.next_level(level, false);
                if (level.empty()) break;
                if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
            }
        }
    }
    return {};
}

}  // namespace

std::expected<void, std::string> process(graph::RuvGraph& graph, NodeId layout_node, util::RadialTree& tree) {
    graph::PropertyMap& props = graph.node(layout_node).properties;
    const options::CompactionStrategy strategy = props.get(options::COMPACTOR);
    const RadiusExtension extension{props.get(core::options_gen::SPACING_NODE_NODE), props.get(options::COMPACTION_STEP_SIZE),
                                    tree.root()};
    const Sorter sorter = sorting::create_sorter(props.get(options::SORTER), tree);
    switch (strategy) {
        case options::CompactionStrategy::RADIAL_COMPACTION:
            return radial_compaction(graph, extension, sorter, tree);
        case options::CompactionStrategy::WEDGE_COMPACTION:
            return wedge_compaction(graph, extension, sorter, tree);
        case options::CompactionStrategy::NONE:
            break;
    }
    fail("radial compaction run without a compactor");
}

}  // namespace morvik::alg_radial::compaction
