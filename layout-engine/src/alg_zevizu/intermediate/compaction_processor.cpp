// Tree compaction: every non-root node moves along the layout axis to start the node spacing beyond
// its parent or beyond the node above it that it overlaps across the axis. With overlap-avoiding
// routing a moved node must fit into a level band or snaps to the start of one, and takes the
// band's level.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <map>

#include "alg_zevizu/intermediate/intermediate.hpp"
#include "alg_zevizu/tree_util/tree_util.hpp"
#include "alg_zevizu/zevizu_options.hpp"
#include "core/adapters/total_order.hpp"
#include "core/javacompat/stable_sort.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_zevizu::intermediate {

using core::adapters::total_order_cmp;
using core::adapters::total_order_key;
using core::options_gen::Direction;
using core::options_gen::DIRECTION;
using graph::KVector;

namespace {

// Extent of one tree level along the layout axis. It starts inverted so that the first box sets
// both ends; a level number that no node uses keeps start > end, which makes Bands scan instead of
// searching.
struct Band {
    double start = DBL_MAX;
    double end = -DBL_MAX;
};

double dot(const KVector& a, const KVector& b) { return a.x * b.x + a.y * b.y; }

// The sweep across the cross axis that gives every node the nodes above it that it overlaps.
void compute_node_constraints(TArena& arena, const TGraph& graph, double s, KVector d, KVector u) {
    // Each box grows by a quarter of the spacing on both sides, so two boxes meet in the sweep
    // when the gap between them is at most half the spacing: with s = 20, m is 5 and boxes up to
    // 10 apart count as overlapping.
    const double m = s * 0.5 * 0.5;
    struct Event {
        double key;
        TNodeId node;
        bool start;
    };
    std::vector<TNodeId> taking;
    for (TNodeId n : graph.nodes) {
        // A super root is left out of the sweep, so it neither receives a constraint nor becomes
        // one.
        if (!arena.node(n).super_root) taking.push_back(n);
    }
    std::vector<Event> events;
    events.reserve(2 * taking.size());
    for (TNodeId n : taking) {
        const graph::TNode& node = arena.node(n);
        events.push_back({dot({node.position.x - m, node.position.y - m}, u), n, true});
    }
    for (TNodeId n : taking) {
        const graph::TNode& node = arena.node(n);
        events.push_back({dot({node.position.x + node.size.x + m, node.position.y + node.size.y + m}, u), n, false});
    }
    // Starts precede ends in the list, so the stable sort keeps them first at equal keys.
    core::javacompat::stable_sort(events, [](const Event& a, const Event& b) { return total_order_cmp(a.key, b.key) < 0; });

    // Status: at most one node per depth, ordered by the depth's total order.
    std::map<std::int64_t, TNodeId> status;
    const std::size_t count = graph.nodes.size();
    // Per node, the shallower neighbour last seen beside it in the status. It turns into a
    // constraint only if the two are still neighbours when one of them ends.
    std::vector<std::optional<TNodeId>> candidate(count);
    auto at = [&](TNodeId n) -> std::optional<TNodeId>& { return candidate[tree_util::slot(arena, n, count)]; };
    for (const Event& event : events) {
        const TNodeId v = event.node;
        const std::int64_t k = total_order_key(dot(arena.node(v).position, d));
        if (event.start) {
            // A depth already present keeps its node; v then takes its candidate from that entry's
            // neighbour, so a candidate always lies at a strictly smaller depth than its node.
            const auto entry = status.try_emplace(k, v).first;
            if (entry != status.begin()) at(v) = std::prev(entry)->second;
            // The new node now stands between this deeper neighbour and whatever was its
            // candidate, so it replaces that candidate.
            if (auto after = std::next(entry); after != status.end()) at(after->second) = v;
            continue;
        }
        // Nodes at one depth share an entry, which the first of them to end removes, so a later
        // end can find the status empty.
        if (status.empty()) continue;
        const auto p = status.lower_bound(k);
        // Here v is the deeper one of a pair. If a node between v and its candidate has ended,
        // that end already recorded it for v, and the next shallower node is not taken in its
        // place.
        if (p != status.begin()) {
            const TNodeId below = std::prev(p)->second;
            if (at(v) == below) arena.node(v).compaction_constraints.push_back(below);
        }
        if (p != status.end()) {
            // Here v is the shallower one of a pair. With A at depth 0 and B at depth 50
            // overlapping, B's candidate is A; if A ends first, B gets the constraint here, and if
            // B ends first, it gets it in the branch above. Erasing the ended node keeps the pair
            // from being recorded twice.
            if (auto after = std::next(p); after != status.end() && at(after->second) == v) {
                arena.node(after->second).compaction_constraints.push_back(v);
            }
        }
        status.erase(k);
    }
}

// The deepest of the node's constraints by the direction's rule, the first among equals.
std::optional<TNodeId> deepest_constraint(const TArena& arena, const graph::TNode& n, Direction direction) {
    // Without a constraint, the parent alone decides where the node goes.
    if (n.compaction_constraints.empty()) return std::nullopt;
    auto value = [&](TNodeId c) {
        const graph::TNode& node = arena.node(c);
        switch (direction) {
            case Direction::RIGHT: return node.position.x + node.size.x;
            case Direction::UP: return -node.position.y;
            case Direction::LEFT: return -node.position.x;
            case Direction::DOWN:
            case Direction::UNDEFINED: break;
        }
        return node.position.y + node.size.y;
    };
    // UP and LEFT want the smallest coordinate; comparing negations in total order keeps that order
    // for every value but reverses the order of zeros and NaNs, so compare them directly there.
    TNodeId best = n.compaction_constraints.front();
    for (std::size_t i = 1; i < n.compaction_constraints.size(); ++i) {
        const TNodeId c = n.compaction_constraints[i];
        bool better;
        if (direction == Direction::UP || direction == Direction::LEFT) {
            const double cv = direction == Direction::UP ? arena.node(c).position.y : arena.node(c).position.x;
            const double bv = direction == Direction::UP ? arena.node(best).position.y : arena.node(best).position.x;
            // The smaller coordinate lies farther from the root in these directions: of y = -40
            // and y = -70, the second wins for UP.
            better = total_order_cmp(cv, bv) < 0;
        } else {
            better = total_order_cmp(value(c), value(best)) > 0;
        }
        if (better) best = c;
    }
    return best;
}

// Band look-ups; binary searches while the bands run in order without overlapping, scans otherwise.
class Bands {
public:
    // Checks once whether the bands allow binary search and in which order. The conditions are
    // written negated so that a NaN end also clears the flags. A single well-formed band counts as
    // both ascending and descending.
    explicit Bands(std::vector<Band> bands) : bands_(std::move(bands)) {
        ascending_ = descending_ = true;
        for (std::size_t i = 0; i < bands_.size(); ++i) {
            const Band& b = bands_[i];
            if (!(b.start <= b.end)) ascending_ = descending_ = false;
            if (i > 0) {
                // The gap must be strict. With [0, 40] and [40, 80], a zero-length interval at 40
                // belongs to the first band by list order, but a search for the largest start
                // would land on the second.
                if (!(bands_[i - 1].end < b.start)) ascending_ = false;
                if (!(b.end < bands_[i - 1].start)) descending_ = false;
            }
        }
        std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> first;
        first_equal_.resize(bands_.size());
        for (std::size_t i = 0; i < bands_.size(); ++i) {
            // Keyed by bits rather than by value, so 0.0 and -0.0 make different bands while
            // identical NaN patterns match.
            auto [at, inserted] = first.try_emplace(
                std::pair{std::bit_cast<std::uint64_t>(bands_[i].start), std::bit_cast<std::uint64_t>(bands_[i].end)}, i);
            first_equal_[i] = at->second;
        }
    }

    // The first band holding [lo, hi].
    std::optional<std::size_t> holding(double lo, double hi) const {
        // An inverted or NaN interval takes the scan, because the argument for looking at one band
        // only needs lo <= hi.
        if ((ascending_ || descending_) && lo <= hi) {
            // Disjoint bands: only the nearest band starting at or before lo can hold it.
            std::size_t found = bands_.size();
            // Index of the band with the largest start <= lo.
            std::size_t a = 0;
            std::size_t b = bands_.size();
            if (ascending_) {
                while (a < b) {
                    const std::size_t mid = a + (b - a) / 2;
                    if (bands_[mid].start <= lo) a = mid + 1; else b = mid;
                }
                if (a > 0) found = a - 1;
            } else {
                // Starts fall with the index here, so the first start at or before lo is also the
                // largest such start.
                while (a < b) {
                    const std::size_t mid = a + (b - a) / 2;
                    if (bands_[mid].start > lo) a = mid + 1; else b = mid;
                }
                if (a < bands_.size()) found = a;
            }
            // With bands [0, 40] and [60, 100], the interval [70, 90] finds band 1 and fits; [30,
            // 50] finds band 0 but ends beyond 40, so no band holds it.
            if (found < bands_.size() && bands_[found].start <= lo && hi <= bands_[found].end) return found;
            return std::nullopt;
        }
        for (std::size_t i = 0; i < bands_.size(); ++i) {
            if (bands_[i].start <= lo && hi <= bands_[i].end) return i;
        }
        return std::nullopt;
    }

    // The first band from 1 on whose start lies at or beyond lo (forward) or at or before it.
    std::optional<std::size_t> snapping(double lo, bool forward) const {
        // The test flips just once along the list only if the starts run in the same direction as
        // the snap; otherwise the first hit has to be found by scanning.
        const bool sorted = forward ? ascending_ : descending_;
        auto hit = [&](std::size_t i) { return forward ? bands_[i].start >= lo : bands_[i].start <= lo; };
        if (sorted) {
            // Band 0 is never a snap target. With bands [0, 40] and [60, 100], a forward snap from
            // 30 gives band 1, so the node starts at 60.
            std::size_t a = 1;
            std::size_t b = bands_.size();
            if (a > b) return std::nullopt;
            while (a < b) {
                const std::size_t mid = a + (b - a) / 2;
                if (hit(mid)) b = mid; else a = mid + 1;
            }
            if (a < bands_.size()) return a;
            return std::nullopt;
        }
        for (std::size_t i = 1; i < bands_.size(); ++i) {
            if (hit(i)) return i;
        }
        return std::nullopt;
    }

    double start(std::size_t i) const { return bands_[i].start; }
    // The first band with the same start and end bits.
    std::size_t first_equal(std::size_t i) const { return first_equal_[i]; }

private:
    std::vector<Band> bands_;
    std::vector<std::size_t> first_equal_;
    bool ascending_ = false;
    bool descending_ = false;
};

}  // namespace

void compaction_processor(TArena& arena, TGraph& graph) {
    // With the option off, positions, levels and the order of the node list all stay as they are.
    if (!graph.properties.get(options::COMPACTION)) return;
    const Direction direction = graph.properties.get(DIRECTION);
    const double s = graph.properties.get(options::SPACING_NODE_NODE);
    const bool horizontal = tree_util::is_horizontal(direction);
    const KVector d = tree_util::direction_vector(direction);
    const KVector u = horizontal ? KVector{0.0, 1.0} : KVector{1.0, 0.0};

    std::vector<Band> band_list;
    for (TNodeId n : graph.nodes) {
        const graph::TNode& node = arena.node(n);
        const std::int32_t t = tree_util::tree_level(arena, node);
        // The level becomes an index below, and a negative one would turn into a huge unsigned
        // value.
        if (t < 0) fail("compaction: negative tree level " + std::to_string(t));
        while (band_list.size() <= static_cast<std::size_t>(t)) band_list.emplace_back();
        Band& band = band_list[static_cast<std::size_t>(t)];
        const double start = horizontal ? node.position.x : node.position.y;
        const double end = start + (horizontal ? node.size.x : node.size.y);
        if (start < band.start) band.start = start;
        if (end > band.end) band.end = end;
    }
    // The bands are fixed from the positions before compaction; nodes moved below do not change
    // them.
    const Bands bands(std::move(band_list));

    // Must run before any node moves, since the sweep compares depths that all belong to the same
    // placement.
    compute_node_constraints(arena, graph, s, d, u);

    // Nodes are handled from shallow to deep. A constraint lies at a strictly smaller depth than
    // the node it holds back, so it has already been moved when that node reads its position.
    core::javacompat::stable_sort(graph.nodes, [&](TNodeId a, TNodeId b) {
        return total_order_cmp(dot(arena.node(a).position, d), dot(arena.node(b).position, d)) < 0;
    });
    // Each node's index in the new order, which the parent look-up takes; it has to be filled
    // after the sort.
    std::vector<std::size_t> position_in(graph.nodes.size(), 0);
    for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
        position_in[tree_util::slot(arena, graph.nodes[i], graph.nodes.size())] = i;
    }

    const options::EdgeRoutingMode mode = graph.properties.get(options::EDGE_ROUTING_MODE);
    for (TNodeId n : graph.nodes) {
        if (arena.node(n).root) continue;
        const std::optional<TNodeId> c = deepest_constraint(arena, arena.node(n), direction);
        const std::optional<TNodeId> parent = tree_util::get_lowest_parent(arena, n, graph, position_in, d);
        if (!parent) fail("compaction: dependent node without parent");
        const graph::TNode& p = arena.node(*parent);
        graph::TNode& node = arena.node(n);
        double lo = 0.0;
        switch (direction) {
            case Direction::RIGHT:
                lo = p.position.x + p.size.x + s;
                if (c) {
                    const graph::TNode& cn = arena.node(*c);
                    if (!(p.position.x + s > cn.position.x + cn.size.x + s)) lo = cn.position.x + cn.size.x + s;
                }
                break;
            case Direction::UP:
                // Positions are upper-left corners, so the node's own height is subtracted to
                // leave the spacing between its lower edge and the parent. With the parent at y =
                // 100, s = 20 and height 30, lo is 50; a constraint at y = 60 gives 10, and the
                // smaller value wins.
                lo = p.position.y - s - node.size.y;
                if (c) lo = std::min(lo, arena.node(*c).position.y - s - node.size.y);
                break;
            case Direction::LEFT:
                lo = p.position.x - s - node.size.x;
                if (c) lo = std::min(lo, arena.node(*c).position.x - s - node.size.x);
                break;
            case Direction::DOWN:
            case Direction::UNDEFINED:
                lo = p.position.y + p.size.y + s;
                if (c) {
                    const graph::TNode& cn = arena.node(*c);
                    if (!(p.position.y + s > cn.position.y + cn.size.y + s)) lo = cn.position.y + cn.size.y + s;
                }
                break;
        }
        const double hi = lo + (horizontal ? node.size.x : node.size.y);
        // Only the coordinate along the layout axis is written, so the order and overlaps across
        // it are unaffected.
        double& axis = horizontal ? node.position.x : node.position.y;
        // Other routing modes take the compacted place as it is and leave the tree level alone.
        if (mode != options::EdgeRoutingMode::AVOID_OVERLAP) {
            axis = lo;
            continue;
        }
        std::optional<std::size_t> band = bands.holding(lo, hi);
        if (band) {
            axis = lo;
        } else {
            // Band starts are sought towards larger coordinates for RIGHT and DOWN and towards
            // smaller ones for UP and LEFT, that is, away from the root.
            const bool forward = direction != Direction::UP && direction != Direction::LEFT;
            band = bands.snapping(lo, forward);
            // With no band to snap to, the node keeps both its old position and its level.
            if (!band) continue;
            axis = bands.start(*band);
        }
        // Bands with identical extents count as one and give the lowest level number among them.
        // Level 0 is never assigned: a node that fits into that band moves but keeps its level.
        const std::size_t j = bands.first_equal(*band);
        if (j > 0 && static_cast<std::int64_t>(j) != tree_util::tree_level(arena, node)) {
            node.level_changed = true;
            tree_util::set_tree_level(arena, node, static_cast<std::int32_t>(j));
        }
    }
}

}  // namespace morvik::alg_zevizu::intermediate
