#include "alg_radial/p1position/eades_radial.hpp"

#include <cmath>
#include <vector>

#include "alg_radial/optimization/translation_strategy.hpp"
#include "alg_radial/sorting/radial_sorter.hpp"
#include "alg_radial/util.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::p1position {

using graph::NodeId;

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double ONE_DEGREE = 0.017453292519943295;

}  // namespace

EadesRadial::EadesRadial(graph::RuvGraph& graph, NodeId layout_node, util::RadialTree& tree)
    : graph_(&graph),
      tree_(&tree),
      wedge_space_(graph.node(layout_node).properties.get(options::WEDGE_CRITERIA), tree) {
    graph::PropertyMap& props = graph.node(layout_node).properties;
    const options::SortingStrategy strategy = props.get(options::SORTER);
    sorter_ = sorting::create_sorter(strategy, tree);
    polar_ = strategy == options::SortingStrategy::POLAR_COORDINATE;
    radius_ = props.get(options::RADIUS);
    optimization_ = props.get(options::OPTIMIZATION_CRITERIA);
}

EadesRadial::~EadesRadial() = default;

std::expected<void, std::string> EadesRadial::ordered_successors(NodeId n, std::vector<NodeId>& out) {
    const std::span<const NodeId> succ = tree_->successors(n);
    out.assign(succ.begin(), succ.end());
    if (!sorter_) return {};
    if (polar_ && tree_->is_proper_tree()) {
        // In a proper tree the renumbering before each sort gives n's successors consecutive ids in
        // their polar order as seen from n's new position (from the root: unturned), so that order
        // is taken directly; the ids themselves are written once the placement is complete.
        if (n == tree_->root()) {
            sorting::polar_sort(*graph_, out, 0.0);
        } else if (std::optional<double> turn = sorting::successor_turn(*graph_, n)) {
            sorting::polar_sort(*graph_, out, *turn);
        }
        return {};
    }
    // The ids only matter to a sort of two or more entries; the final numbering follows the run.
    if (polar_ && out.size() < 2) return {};
    if (auto ready = sorter_->initialize(*graph_, tree_->root()); !ready) return ready;
    return sorter_->sort(*graph_, out);
}

std::expected<void, std::string> EadesRadial::position_nodes(NodeId n, double r, double a, double b, double offset,
                                                             std::size_t depth_limit) {
    struct Frame {
        std::vector<NodeId> successors;
        std::size_t next = 0;
        double radius = 0.0;
        double start = 0.0;
        double share = 0.0;
    };
    std::vector<Frame> frames;
    std::size_t depth = 0;
    // Places one node and opens the frame over its successors.
    const auto place = [&](NodeId node, double r, double a, double b) -> std::expected<void, std::string> {
        graph::RuvNode& rec = graph_->node(node);
        const double theta = (a + b) * 0.5 + offset;
        rec.x = -0.5 * rec.width + r * std::cos(theta);
        rec.y = -0.5 * rec.height + r * std::sin(theta);
        if (depth >= depth_limit) return {};
        const double total = wedge_space_.of(node);
        const double tau = 2.0 * std::acos(r / r + radius_);
        const bool narrow = tau < b - a;
        if (frames.size() == depth) frames.emplace_back();
        Frame& f = frames[depth];
        f.next = 0;
        f.radius = r;
        f.start = narrow ? ((a + b) - tau) * 0.5 : a;
        f.share = (narrow ? tau : b - a) / total;
        if (auto ordered = ordered_successors(node, f.successors); !ordered) return ordered;
        ++depth;
        return {};
    };
    if (auto placed = place(n, r, a, b); !placed) return placed;
    while (depth > 0) {
        Frame& f = frames[depth - 1];
        if (f.next == f.successors.size()) {
            --depth;
            continue;
        }
        const NodeId c = f.successors[f.next++];
        const double w = wedge_space_.of(c);
        // A weight of 0 gives an empty sub-wedge also when the share is not a number.
        const double end = w == 0.0 ? f.start : w * f.share + f.start;
        const double start = f.start;
        f.start = end;
        if (auto placed = place(c, f.radius + radius_, start, end); !placed) return placed;
    }
    return {};
}

bool EadesRadial::costs_read_first_level_only() const {
    // In a proper tree every node is placed once per placement, the root's successors on the first
    // level; the sorters in use then read nothing below (the order ids, the position options, and
    // the place of the node whose successors they sort) and write nothing during a placement.
    if (!tree_->is_proper_tree()) return false;
    const NodeId root = tree_->root();
    std::vector<bool> first_level(graph_->nodes.size(), false);
    first_level[graph::to_index(root)] = true;
    for (NodeId c : tree_->successors(root)) first_level[graph::to_index(c)] = true;
    // The costs read the root and the targets of its edges (also those leaving its ports), or
    // the root's successors.
    for (graph::EdgeId e : util::all_outgoing_edges(*graph_, root)) {
        const graph::RuvEdge& edge = graph_->edge(e);
        if (edge.targets.empty()) continue;
        if (!first_level[graph::to_index(graph_->shape_node(edge.targets.front()))]) return false;
    }
    return true;
}

std::expected<void, std::string> EadesRadial::run() {
    const NodeId root = tree_->root();
    double best_angle = 0.0;
    if (optimization_ != options::RadialTranslationStrategy::NONE) {
        double best_cost = 1.7976931348623157e308;
        const std::size_t depth_limit = costs_read_first_level_only() ? 1 : SIZE_MAX;
        for (int i = 0; i < 360; ++i) {
            const double angle = static_cast<double>(i) * ONE_DEGREE;
            if (auto placed = position_nodes(root, 0.0, 0.0, TWO_PI, angle, depth_limit); !placed) return placed;
            const double cost = optimization::evaluate(optimization_, *graph_, root);
            if (cost < best_cost) {
                best_cost = cost;
                best_angle = angle;
            }
        }
    }
    if (auto placed = position_nodes(root, 0.0, 0.0, TWO_PI, best_angle); !placed) return placed;
    // The numbering that the last placement leaves behind.
    if (polar_) return sorter_->initialize(*graph_, root);
    return {};
}

std::expected<void, std::string> process(graph::RuvGraph& graph, NodeId layout_node, util::RadialTree& tree) {
    EadesRadial eades(graph, layout_node, tree);
    return eades.run();
}

}  // namespace morvik::alg_radial::p1position
