/*
 * Pulls the nodes of a radial tree layout towards the root in fixed steps, until one more step
 * would bring boxes too close. Radial compaction moves each tree level as a whole, while wedge
 * compaction moves the subtree of one first-level node at a time, level by level. Both sort a
 * level, load it into a MovingLevel and give contract_until_overlap an overlap test with a
 * matching quiet bound. The bound must cover the conditions of the test, or a jump could pass over
 * an overlap. Positions are written back before the next level is loaded, because that level is
 * measured against them.
 */
#include "alg_radial/compaction/compaction.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alg_radial/compaction/moving_level.hpp"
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

// Without a sorter the level keeps its tree order, which then decides who counts as neighbours and
// as first and last.
std::expected<void, std::string> sort_level(graph::RuvGraph& graph, const Sorter& sorter, std::vector<NodeId>& level) {
    if (!sorter) return {};
    return sorter->sort(graph, level);
}

// Measures between the top-left corners, not the centres. The radius test in radial_compaction
// compares it with the corner distance of the boxes, so both have to use the same points.
double corner_distance(const graph::RuvGraph& graph, NodeId a, NodeId b) {
    const graph::RuvNode& na = graph.node(a);
    const graph::RuvNode& nb = graph.node(b);
    return KVector{na.x, na.y}.distance(KVector{nb.x, nb.y});
}

graph::KVector centre(const graph::RuvGraph& graph, NodeId n) {
    const graph::RuvNode& r = graph.node(n);
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
}

// Moves the level inward while `overlapping` stays false, then back out by the step that made it
// true, and writes it back. The loop also ends (without the step back) before a move would bring a
// node to or across the root's centre, when a move changes nothing, and after MAX_LEVEL_MOVES
// moves. A step of 0 or less moves nothing. `quiet` gives a number of further moves within which
// `overlapping` provably stays false; such moves are taken at once, each box walking its ray.
template <class Overlapping, class Quiet>
void contract_until_overlap(graph::RuvGraph& graph, const RadiusExtension& extension, MovingLevel& level,
                            Overlapping&& overlapping, Quiet&& quiet) {
    const double step = static_cast<double>(extension.step);
    // A level that overlaps from the start is left exactly where it is, without a write-back.
    if (extension.step <= 0 || overlapping()) return;
    const bool walkable = level.walkable(step);
    for (int moves = 0; moves < MAX_LEVEL_MOVES;) {
        if (walkable) {
            // The smallest bound wins: 40 quiet moves but only 25 clear of the origin give a jump
            // of at most 25. The last term stops one short of the move limit, so a jump never uses
            // up the final move, which is made singly and tested.
            const std::int64_t skip = std::min({quiet(), level.clear_of_origin(step),
                                                static_cast<std::int64_t>(MAX_LEVEL_MOVES - moves - 1)});
            // A jump of one move would gain nothing over the single tested move below.
            if (skip >= 2) {
                level.walk_inward(step, skip);
                moves += static_cast<int>(skip);
                continue;
            }
        }
        if (!level.try_move_inward(step)) break;
        if (overlapping()) {
            // Undoes just the last move, which returns to the last position that passed the test.
            level.move(step, false);
            break;
        }
        ++moves;
    }
    level.write_back(graph);
}

// The smallest of the quiet move counts, stopping early once it is below 2.
class QuietMoves {
public:
    explicit QuietMoves(const MovingLevel& level, double spacing, double step) noexcept
        : level_(level), spacing_(spacing), step_(step) {}
    // Below 2 the caller makes a single move anyway, so further pairs need not be looked at. From
    // then on moves() may be larger than the true minimum, but it is still below 2.
    bool done() const noexcept { return moves_ < 2; }
    void pair(std::uint32_t a, std::uint32_t b) noexcept {
        if (!done()) moves_ = std::min(moves_, level_.quiet_moves(a, b, spacing_, step_));
    }
    void corner(std::uint32_t a, std::uint32_t b, double limit) noexcept {
        if (!done()) moves_ = std::min(moves_, level_.corner_distance_moves(a, b, limit, step_));
    }
    // Takes the entries as a ring: three entries give the pairs 0-1, 1-2 and 2-0. An extra pair
    // can only shorten the jump, never make it too long.
    void neighbours() noexcept {
        const std::size_t n = level_.size();
        if (n < 2) return;
        for (std::size_t i = 0; i < n && !done(); ++i) pair(level_.entry(i), level_.entry(i + 1 == n ? 0 : i + 1));
    }
    std::int64_t moves() const noexcept { return moves_; }

private:
    const MovingLevel& level_;
    double spacing_;
    double step_;
    // Stands for no limit until a pair lowers it; the caller still caps the result by the moves
    // left.
    std::int64_t moves_ = std::int64_t{1} << 40;
};

// Works outwards from the root's children. Each level is contracted against its own neighbours,
// the parents of its nodes and the radius the previous level ended at.
std::expected<void, std::string> radial_compaction(graph::RuvGraph& graph, const RadiusExtension& extension,
                                                   const Sorter& sorter, util::RadialTree& tree) {
    const NodeId root = tree.root();
    const std::span<const NodeId> first = tree.successors(root);
    std::vector<NodeId> level(first.begin(), first.end());
    if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
    double last_radius = 0.0;
    while (!level.empty()) {
        // Loaded anew for each level, so the parents appear at their contracted positions.
        MovingLevel boxes(graph, level, centre(graph, root));
        const std::uint32_t root_box = boxes.ref(root);
        // Every level node's tree parent (which does not change while the level moves).
        std::vector<std::int64_t> parents;
        parents.reserve(level.size());
        // Kept in level order, because the tests below pair parents[i] with boxes.entry(i). A node
        // without a parent gets -1 and skips the parent test.
        for (NodeId v : level) {
            const std::optional<NodeId> parent = util::get_tree_parent(graph, v);
            parents.push_back(parent ? static_cast<std::int64_t>(boxes.ref(*parent)) : -1);
        }
        const auto overlapping = [&] {
            if (boxes.neighbours_overlap(extension.spacing, false)) return true;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const std::uint32_t v = boxes.entry(i);
                if (parents[i] >= 0 && boxes.overlap(v, static_cast<std::uint32_t>(parents[i]), extension.spacing)) return true;
                // Keeps the level outside the previous one. With a last radius of 100 and a
                // spacing of 20, a node at corner distance 120 already counts as overlapping,
                // since 100 >= 120 - 20.
                if (last_radius >= boxes.corner_distance(v, root_box) - extension.spacing) return true;
            }
            return false;
        };
        const auto quiet = [&] {
            QuietMoves q(boxes, extension.spacing, static_cast<double>(extension.step));
            q.neighbours();
            for (std::size_t i = 0; i < boxes.size() && !q.done(); ++i) {
                const std::uint32_t v = boxes.entry(i);
                if (parents[i] >= 0) q.pair(v, static_cast<std::uint32_t>(parents[i]));
                // The same condition as in the overlap test, with the spacing moved to the other
                // side: distance 120 against the limit 100 + 20.
                q.corner(v, root_box, last_radius + extension.spacing);
            }
            return q.moves();
        };
        contract_until_overlap(graph, extension, boxes, overlapping, quiet);
        std::vector<NodeId> next = tree.next_level(level, false);
        if (auto sorted = sort_level(graph, sorter, next); !sorted) return sorted;
        // Read after the level was written back, so it is the contracted radius. The first node in
        // sorted order stands for the whole level, and on the first round the radius is 0.
        last_radius = corner_distance(graph, level.front(), root);
        level = std::move(next);
    }
    return {};
}

// Contracts each first-level node's subtree between the two subtrees beside it, using only their
// outlines as obstacles.
std::expected<void, std::string> wedge_compaction(graph::RuvGraph& graph, const RadiusExtension& extension,
                                                  const Sorter& sorter, util::RadialTree& tree) {
    const NodeId root = tree.root();
    const std::span<const NodeId> first = tree.successors(root);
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
            // The front and back are the ends of the level only once it is sorted. Index 0 of both
            // lists is the first-level node itself, and one entry follows for each deeper level.
            // Only ids are stored, so later moves do not make the outlines outdated.
            if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
            first_nodes[c].push_back(level.front());
            last_nodes[c].push_back(level.back());
            level = tree.next_level(level, false);
        }
    }

    // In the first pass a wedge meets neighbours that have not moved yet: of three wedges, the
    // first is tested against the other two at their old places. The second pass uses the room
    // their moves opened.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < l1.size(); ++i) {
            // The wedges form a ring: with three of them, index 0 lies between 2 and 1.
            const std::vector<NodeId>& after_previous = last_nodes[l1[i == 0 ? l1.size() - 1 : i - 1]];
            const std::vector<NodeId>& before_next = first_nodes[l1[i + 1 == l1.size() ? 0 : i + 1]];
            std::vector<NodeId> level{l1[i]};
            while (true) {
                // The test sorts the level before every look at it; as the order ids do not change
                // meanwhile, sorting once gives the same order.
                if (auto sorted = sort_level(graph, sorter, level); !sorted) return sorted;
                // Rebuilt for each level, so it takes in what earlier levels and wedges have
                // written to the graph.
                MovingLevel boxes(graph, level, centre(graph, root));
                const std::uint32_t root_box = boxes.ref(root);
                std::vector<std::uint32_t> previous_boxes;
                for (NodeId n : after_previous) previous_boxes.push_back(boxes.ref(n));
                std::vector<std::uint32_t> next_boxes;
                for (NodeId n : before_next) next_boxes.push_back(boxes.ref(n));
                // Only the two ends of the level face other wedges. Each is tested against the
                // whole outline on its side, at every depth, since a move inward can bring it
                // beside a different level.
                const std::uint32_t head = boxes.entry(0);
                const std::uint32_t tail = boxes.entry(boxes.size() - 1);
                const auto overlapping = [&] {
                    for (std::uint32_t n : previous_boxes) {
                        if (boxes.overlap(head, n, extension.spacing)) return true;
                    }
                    for (std::uint32_t n : next_boxes) {
                        if (boxes.overlap(tail, n, extension.spacing)) return true;
                    }
                    if (boxes.neighbours_overlap(extension.spacing, false)) return true;
                    for (std::size_t k = 0; k < boxes.size(); ++k) {
                        // Nodes are held off the root's box itself here, where radial_compaction
                        // uses the previous level's radius.
                        if (boxes.overlap(boxes.entry(k), root_box, extension.spacing)) return true;
                    }
                    return false;
                };
                // Goes through the same pairs as the overlap test above; a pair added to one has
                // to be added to the other.
                const auto quiet = [&] {
                    QuietMoves q(boxes, extension.spacing, static_cast<double>(extension.step));
                    for (std::uint32_t n : previous_boxes) q.pair(head, n);
                    for (std::uint32_t n : next_boxes) q.pair(tail, n);
                    q.neighbours();
                    for (std::size_t k = 0; k < boxes.size() && !q.done(); ++k) q.pair(boxes.entry(k), root_box);
                    return q.moves();
                };
                contract_until_overlap(graph, extension, boxes, overlapping, quiet);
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
    // Lives until the chosen strategy returns; the strategies only borrow it by reference.
    const Sorter sorter = sorting::create_sorter(props.get(options::SORTER), tree);
    switch (strategy) {
        case options::CompactionStrategy::RADIAL_COMPACTION:
            return radial_compaction(graph, extension, sorter, tree);
        case options::CompactionStrategy::WEDGE_COMPACTION:
            return wedge_compaction(graph, extension, sorter, tree);
        case options::CompactionStrategy::NONE:
            // Callers have to make sure a compactor is set before they come here; NONE counts as
            // an error, not as nothing to do.
            break;
    }
    fail("radial compaction run without a compactor");
}

}  // namespace morvik::alg_radial::compaction
