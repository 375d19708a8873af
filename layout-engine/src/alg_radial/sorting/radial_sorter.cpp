/*
 * Orders the successors of a node, either by stored order ids or by their angle. The polar sorter
 * first numbers the tree from the current coordinates, sorting each successor list by angle and
 * writing the ids to the nodes; its later sorts only compare those ids. Nodes that have moved
 * since therefore need another initialize call before their new angles count.
 */
#include "alg_radial/sorting/radial_sorter.hpp"

#include <cmath>
#include <utility>

#include "alg_radial/util.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/javacompat/tim_sort.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_radial::sorting {

using graph::NodeId;

namespace {

constexpr double QUARTER_PI = 0.7853981633974483;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double THREE_QUARTER_PI = 2.356194490192345;
constexpr double PI = 3.141592653589793;
constexpr double FIVE_QUARTER_PI = 3.9269908169872414;
constexpr double THREE_HALF_PI = 4.71238898038469;
constexpr double SEVEN_QUARTER_PI = 5.497787143782138;
constexpr double TWO_PI = 6.283185307179586;

// Order ids wrap around like 32-bit integers.
std::int32_t next_id(std::int32_t id) noexcept {
    // Unsigned arithmetic makes the overflow well defined: 2147483647 is followed by -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
}

}  // namespace

// Sorts by the stored ids. The sort is stable, so nodes with equal ids, such as the default 0,
// keep their list order.
void id_sort(graph::RuvGraph& graph, std::span<NodeId> list) {
    if (list.size() < 2) return;
    std::vector<std::pair<std::int32_t, NodeId>> keyed;
    keyed.reserve(list.size());
    for (NodeId n : list) keyed.emplace_back(graph.node(n).properties.get(options::ORDER_ID), n);
    core::javacompat::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// Sorts by the angle that polar_angle gives for each node with rad. The angles are computed once
// up front, so the comparisons work on fixed keys.
void polar_sort(const graph::RuvGraph& graph, std::span<NodeId> list, double rad) {
    if (list.size() < 2) return;
    std::vector<std::pair<double, NodeId>> keyed;
    keyed.reserve(list.size());
    for (NodeId n : list) keyed.emplace_back(util::polar_angle(graph, n, rad), n);
    core::javacompat::tim_sort(keyed, [](const auto& a, const auto& b) {
        const bool na = std::isnan(a.first);
        const bool nb = std::isnan(b.first);
        // Angles that are not numbers go last and count as equal to each other.
        if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
        // The exact test is needed for equal infinities, whose difference is not a number. Angles
        // at most 1e-10 apart also count as equal.
        if (a.first == b.first || std::fabs(a.first - b.first) <= 1e-10) return 0;
        return a.first < b.first ? -1 : 1;
    });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// Picks the rad for sorting n's successors from the quarter in which n's centre lies, seen from
// the origin. A centre at (100, 0) gives PI, (0, 100) HALF_PI, (-100, 0) 0 and (0, -100), whose
// angle becomes three half pi, THREE_HALF_PI.
std::optional<double> successor_turn(const graph::RuvGraph& graph, NodeId n) {
    const graph::RuvNode& node = graph.node(n);
    double phi = std::atan2(node.y + node.height / 2.0, node.x + node.width / 2.0);
    if (phi < 0.0) phi = phi + TWO_PI;
    if (phi < QUARTER_PI || phi > SEVEN_QUARTER_PI) return PI;
    if (phi > FIVE_QUARTER_PI && phi <= SEVEN_QUARTER_PI) return THREE_HALF_PI;
    if (phi > THREE_QUARTER_PI && phi <= FIVE_QUARTER_PI) return 0.0;
    if (phi >= QUARTER_PI && phi <= THREE_QUARTER_PI) return HALF_PI;
    // The ranges above cover every real angle, so only a centre that is not a number gets here.
    return std::nullopt;
}

// Renumbers everything below root from the present coordinates, on every call; root itself gets no
// id.
std::expected<void, std::string> PolarCoordinateSorter::initialize(graph::RuvGraph& graph, NodeId root) {
    initialized_ = true;
    std::vector<NodeId> level(tree_->successors(root).begin(), tree_->successors(root).end());
    polar_sort(graph, level, 0.0);
    auto numbered = set_id_for_nodes(graph, level, 0);
    if (!numbered) return std::unexpected(numbered.error());
    return {};
}

std::expected<void, std::string> PolarCoordinateSorter::sort(graph::RuvGraph& graph, std::vector<NodeId>& list) {
    if (list.empty()) return {};
    // Only the first sort numbers the tree by itself. Later ones reuse the stored ids.
    if (!initialized_) {
        // Up the tree parents to a node without one; more steps than nodes means they form a cycle.
        NodeId top = list.front();
        std::size_t steps = 0;
        while (std::optional<NodeId> parent = util::get_tree_parent(graph, top)) {
            if (++steps > graph.nodes.size()) return std::unexpected(util::NOT_A_TREE);
            top = *parent;
        }
        if (auto ready = initialize(graph, top); !ready) return ready;
    }
    id_sort(graph, list);
    return {};
}

// Numbers the given nodes from first_id on and then, depth first, their successors; returns the id
// after the last one given. Sibling lists continue each other: with A (successors a1, a2) and B
// (successor b1) from 0, A gets 0, a1 0, a2 1, B 1 and b1 2. The successor count starts at 0 again
// in each new frame.
std::expected<std::int32_t, std::string> PolarCoordinateSorter::set_id_for_nodes(graph::RuvGraph& graph,
                                                                                 std::span<const NodeId> nodes,
                                                                                 std::int32_t first_id) {
    // One frame per list being numbered: its nodes, the next one, the id it gives, and the next id
    // of its nodes' successors.
    struct Frame {
        std::vector<NodeId> list;
        std::size_t next = 0;
        std::int32_t id = 0;
        std::int32_t successor_id = 0;
    };
    std::vector<Frame> frames;
    frames.push_back({std::vector<NodeId>(nodes.begin(), nodes.end()), 0, first_id, 0});
    util::WalkBudget budget(tree_->budget());
    while (true) {
        Frame& top = frames.back();
        if (top.next == top.list.size()) {
            const std::int32_t result = top.id;
            frames.pop_back();
            if (frames.empty()) return result;
            Frame& parent = frames.back();
            // The next node's successors carry on where this finished list stopped.
            parent.successor_id = result;
            parent.id = next_id(parent.id);
            ++parent.next;
            continue;
        }
        if (!budget.visit()) return std::unexpected(util::NOT_A_TREE);
        const NodeId n = top.list[top.next];
        graph.node(n).properties.set(options::ORDER_ID, top.id);
        const std::span<const NodeId> succ = tree_->successors(n);
        std::vector<NodeId> successors(succ.begin(), succ.end());
        // Without a turn the successors keep the tree's order.
        if (std::optional<double> turn = successor_turn(graph, n)) polar_sort(graph, successors, *turn);
        const std::int32_t successor_id = top.successor_id;
        // The push may move the frames, so top is not used after it.
        frames.push_back({std::move(successors), 0, successor_id, 0});
    }
}

std::expected<void, std::string> IdSorter::sort(graph::RuvGraph& graph, std::vector<NodeId>& list) {
    id_sort(graph, list);
    return {};
}

// Null stands for no sorting, so callers must test the result before using it. The polar sorter
// keeps using the tree, which must outlive it.
std::unique_ptr<RadialSorter> create_sorter(options::SortingStrategy strategy, util::RadialTree& tree) {
    switch (strategy) {
        case options::SortingStrategy::NONE:
            return nullptr;
        case options::SortingStrategy::POLAR_COORDINATE:
            return std::make_unique<PolarCoordinateSorter>(tree);
        case options::SortingStrategy::ID:
            return std::make_unique<IdSorter>();
    }
    return nullptr;
}

}  // namespace morvik::alg_radial::sorting
