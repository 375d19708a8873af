/*
 * Turns the edges between neighbouring layers into spline segments and fixes the horizontal
 * positions of the layers while doing so. The entry point walks the gaps from left to right. In
 * each gap it collects ports and edges, groups edges into segments, relates overlapping segments
 * by weighted dependencies, orders and ranks them, and derives the gap width from the ranks. One
 * router object carries the state: port sets, edge flags and the gap's segment list are emptied
 * after each gap, while the segment store, the edge-to-segment table and the successor links grow
 * until the end. Only then are edges joined into chains, because a chain can span several gaps.
 */
#include "alg_layered/p5edges/splines/splines.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/orthogonal.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges::splines {

namespace {

using core::javacompat::JavaRandom;
using core::javacompat::math_max;
using core::javacompat::math_min;
using core::options_gen::PortSide;
namespace ip = internal_properties;

// Edges whose ends differ in height by less than this are straight.
constexpr double STRAIGHT_TOLERANCE = 0.2;
constexpr double BETWEEN_EPSILON = 1e-8;

std::size_t index_of(LEdgeId e) { return morvik::graph::to_index(e); }
std::size_t index_of(LPortId p) { return morvik::graph::to_index(p); }

// Callers use the result without a check, so a port that has no node has to stop in fail() here.
LNodeId node_of(const LGraphArena& store, LPortId p) {
    const auto& n = store.port(p).node;
    if (!n) fail(debug_text(p) + " has no node");
    return *n;
}

// The plain port geometry: node y + port y + anchor y.
double anchor_height(const LGraphArena& store, LPortId p) {
    const auto& port = store.port(p);
    return store.node(node_of(store, p)).position.y + port.position.y + port.anchor.y;
}

// True when the layer holds nothing but external port dummies on the west or east side; one on
// another side already makes it false. A layer without nodes also counts as external.
bool is_external(const LGraphArena& store, LayerId layer) {
    for (const LNodeId n : store.layer(layer).nodes) {
        const auto& node = store.node(n);
        if (node.node_type != NodeType::EXTERNAL_PORT) return false;
        const PortSide side = node.properties.get(ip::EXT_PORT_SIDE);
        if (side != PortSide::WEST && side != PortSide::EAST) return false;
    }
    return true;
}

// v lies between a and b, up to a small tolerance at both ends.
bool is_between(double v, double a, double b) {
    if (std::abs(a - v) < BETWEEN_EPSILON || std::abs(b - v) < BETWEEN_EPSILON) return true;
    // The bounds may come in either order. With v = 5, a = 10, b = 0 the first test holds and v -
    // b = 5 decides; with a = 0, b = 10 the other branch decides by b - v = 5. For v = 12 between
    // 0 and 10, b - v = -2 gives false.
    return a - v > BETWEEN_EPSILON ? v - b > BETWEEN_EPSILON : b - v > BETWEEN_EPSILON;
}

// An insertion-ordered set of ports with O(1) membership, emptied after every gap.
struct PortSet {
    // The order of insertion decides the order in which hyperedge segments are created, and
    // through that the segment indices, so it has to stay stable.
    std::vector<LPortId> ports;
    // Must be sized to the number of ports before the first add, since neither add nor contains
    // checks the index.
    std::vector<char> member;  // by port

    void add(LPortId p) {
        char& flag = member[index_of(p)];
        if (!flag) {
            flag = 1;
            ports.push_back(p);
        }
    }
    bool contains(LPortId p) const { return member[index_of(p)] != 0; }
    // Resets only the flags that were set, so the cost depends on the ports of the gap and not on
    // those of the whole graph.
    void clear() {
        for (const LPortId p : ports) member[index_of(p)] = 0;
        ports.clear();
    }
};

// Working state of one routing run. It keeps references to the arena and the random source, so
// both must outlive it, and the caller sizes the tables by edge and by port before the first gap.
struct Router {
    LGraphArena& store;
    JavaRandom& random;
    double node_node;
    double edge_node;
    double edge_edge;
    options_gen::SplineRoutingMode mode;
    double sloppy_factor;

    Router(LGraphArena& store_, JavaRandom& random_, double node_node_, double edge_node_, double edge_edge_,
           options_gen::SplineRoutingMode mode_, double sloppy_factor_)
        : store(store_), random(random_), node_node(node_node_), edge_node(edge_node_), edge_edge(edge_edge_),
          mode(mode_), sloppy_factor(sloppy_factor_) {}

    SplineSegmentStore result;
    // Filled by add_segment and read by link_chains after the last gap. Several edges share one
    // index when they form a hyperedge.
    std::vector<std::optional<SegmentIndex>> segment_of;  // by edge
    // An empty entry ends the chain at that edge.
    std::vector<std::optional<LEdgeId>> successor_of;     // by edge
    // Gathered over all gaps, in the order the edges were met; link_chains builds one chain from
    // each entry.
    std::vector<LEdgeId> start_edges;

    // Per gap. Remaining edges keep their order; a removed edge only loses its flag.
    PortSet left_set;
    PortSet right_set;
    std::vector<LEdgeId> remaining;
    // Set while an edge still waits for a segment; creating a hyperedge segment clears it, which
    // keeps the edge from being put into a second one.
    std::vector<char> remaining_flag;  // by edge
    std::vector<SegmentIndex> gap_segments;

    // The reference points into a growing vector, so it must not be held across add_segment.
    SplineSegment& segment(SegmentIndex i) { return result.segments[i]; }

    // An edge that ends at a normal node or a breaking point is the last of its chain. At other
    // node types the chain goes on with the first outgoing edge of the first port that has one, so
    // port order matters there.
    void find_and_add_successor(LEdgeId e) {
        const LNodeId target = node_of(store, store.edge_target_port(e));
        const NodeType type = store.node(target).node_type;
        if (type == NodeType::NORMAL || type == NodeType::BREAKING_POINT) return;
        for (const LPortId p : store.node(target).ports) {
            const auto& out = store.port(p).outgoing_edges;
            if (!out.empty()) {
                successor_of[index_of(e)] = out.front();
                return;
            }
        }
    }

    // Two empty optionals compare equal, so a node without a layer matches the missing side of an
    // outer gap.
    bool same_layer(const std::optional<LayerId>& a, const std::optional<LayerId>& b) const { return a == b; }

    // Takes the edge of a port walked on the gap's sides; `north_south` marks an edge of a north or
    // south port, which stays out of the gap (and out of the start edges) unless its target is in it.
    void collect(LEdgeId e, const std::optional<LayerId>& left, const std::optional<LayerId>& right,
                 PortSet& own_set, LPortId port, bool north_south) {
        const LPortId target = store.edge_target_port(e);
        const std::optional<LNodeId> source_node = store.port(store.edge_source_port(e)).node;
        const std::optional<LNodeId> target_node = store.port(target).node;
        if (source_node && target_node && *source_node == *target_node) return;  // a self-loop
        std::optional<LayerId> target_layer;
        if (target_node) target_layer = store.node(*target_node).layer;
        if (north_south) {
            // The test comes before own_set, remaining and start_edges are touched, so a rejected
            // edge leaves no trace in this gap.
            if (!same_layer(target_layer, right) && !same_layer(target_layer, left)) return;
            own_set.add(port);
        }
        remaining.push_back(e);
        remaining_flag[index_of(e)] = 1;
        find_and_add_successor(e);
        if (source_node) {
            // Edges that leave other node types continue a chain begun earlier and are reached
            // through successor_of instead.
            const NodeType type = store.node(*source_node).node_type;
            if (type == NodeType::NORMAL || type == NodeType::EXTERNAL_PORT || type == NodeType::NORTH_SOUTH_PORT ||
                type == NodeType::BREAKING_POINT) {
                start_edges.push_back(e);
            }
        }
        // The target may be in the same layer as the source, as with an edge from a west port to a
        // west port of the right layer. Both ends then land in the same set.
        if (same_layer(target_layer, right)) {
            right_set.add(target);
        } else if (same_layer(target_layer, left)) {
            left_set.add(target);
        } else {
            // The edge stays listed in remaining, but without its flag the segment-creating steps
            // pass over it.
            remaining_flag[index_of(e)] = 0;
        }
    }

    void walk_layer(LayerId layer, PortSide side, PortSet& own_set, const std::optional<LayerId>& left,
                    const std::optional<LayerId>& right, bool with_north_south) {
        for (const LNodeId n : store.layer(layer).nodes) {
            const std::vector<LPortId> ports = store.node(n).ports;
            for (const LPortId p : ports) {
                if (store.port(p).side != side) continue;
                // The port joins the set even without outgoing edges, because the hyperedge step
                // also looks at the incoming edges of the ports in the set.
                own_set.add(p);
                const std::vector<LEdgeId> out = store.port(p).outgoing_edges;
                for (const LEdgeId e : out) collect(e, left, right, own_set, p, false);
            }
            if (!with_north_south) continue;
            // Edges that the north/south port postprocessor gave back to a north or south port.
            for (const LPortId p : ports) {
                const auto& port = store.port(p);
                if (port.side != PortSide::NORTH && port.side != PortSide::SOUTH) continue;
                if (!port.properties.has(ip::SPLINE_NS_PORT_Y_COORD)) continue;
                const std::vector<LEdgeId> out = port.outgoing_edges;
                for (const LEdgeId e : out) collect(e, left, right, own_set, p, true);
            }
        }
    }

    // Indices are handed out one after another, so the segments of one gap are consecutive in the
    // store. order_segments relies on this when it computes an index as base plus position. The
    // edge table is filled before the segment is moved away.
    SegmentIndex add_segment(SplineSegment s) {
        const SegmentIndex index = result.segments.size();
        for (const LEdgeId e : s.edges) segment_of[index_of(e)] = index;
        result.segments.push_back(std::move(s));
        gap_segments.push_back(index);
        return index;
    }

    // For each port of one side, gathers the unclaimed edges with the given reversed state and
    // splits them by whether the other end has a smaller or a larger y. A list of two or more
    // edges becomes one shared segment. With the port at 50 and opposite ends at 20, 30, 50.1 and
    // 90, the first two merge, 50.1 is straight and stays out, and 90 is alone in its list, so
    // both are left for create_single_segments.
    void create_spline_segments_for_hyper_edges(SideToProcess side, bool reversed) {
        const PortSet& set = side == SideToProcess::LEFT ? left_set : right_set;
        const std::vector<LPortId> ports = set.ports;
        for (const LPortId p : ports) {
            const double y = anchor_height(store, p);
            std::vector<std::pair<SideToProcess, LEdgeId>> up;
            std::vector<std::pair<SideToProcess, LEdgeId>> down;
            const auto consider = [&](LEdgeId e) {
                if (store.edge(e).properties.get(ip::REVERSED) != reversed) return;
                // An edge can be seen from both of its ports and from several calls; the first
                // group of two or more claims it.
                if (!remaining_flag[index_of(e)]) return;
                const LPortId target = store.edge_target_port(e);
                const LPortId opposite = target == p ? store.edge_source_port(e) : target;
                const double y2 = anchor_height(store, opposite);
                if (std::abs(y2 - y) < STRAIGHT_TOLERANCE) return;
                // Records the side of the far end, which can be the same side as the port itself
                // for an edge within a layer.
                const SideToProcess marker = left_set.contains(opposite) ? SideToProcess::LEFT : SideToProcess::RIGHT;
                (y > y2 ? up : down).emplace_back(marker, e);
            };
            for (const LEdgeId e : store.port(p).incoming_edges) consider(e);
            for (const LEdgeId e : store.port(p).outgoing_edges) consider(e);
            for (const auto* list : {&up, &down}) {
                if (list->size() < 2) continue;
                add_segment(SplineSegment::new_hyper(store, p, *list, side));
                for (const auto& pair : *list) remaining_flag[index_of(pair.second)] = 0;
            }
        }
    }

    // Gives each edge that still has its flag a segment of its own, straight edges included. It
    // has to run after the hyperedge calls, or it would take edges that could be merged. An end
    // that is in neither port set stops the whole routing with an error.
    std::expected<void, std::string> create_single_segments() {
        for (const LEdgeId e : remaining) {
            if (!remaining_flag[index_of(e)]) continue;
            const LPortId source = store.edge_source_port(e);
            const LPortId target = store.edge_target_port(e);
            if (!left_set.contains(source) && !right_set.contains(source)) {
                return std::unexpected("Source port must be in one of the port sets.");
            }
            if (!left_set.contains(target) && !right_set.contains(target)) {
                return std::unexpected("Target port must be in one of the port sets.");
            }
            add_segment(SplineSegment::new_single(store, e, left_set.contains(source), left_set.contains(target)));
        }
        return {};
    }

    // The same dependency index goes into the lists of both ends, so a change of direction has to
    // update both lists as well as the stored ends.
    void add_dependency(SegmentIndex source, SegmentIndex target, std::int32_t weight) {
        const DependencyIndex d = result.deps.size();
        result.deps.push_back({source, target, weight});
        segment(source).outgoing.push_back(d);
        segment(target).incoming.push_back(d);
    }

    static std::int32_t count_between(const std::vector<double>& heights, double top, double bottom) {
        std::int32_t count = 0;
        for (const double h : heights) {
            if (is_between(h, top, bottom)) ++count;
        }
        return count;
    }

    // Compares each pair of segments in the gap and makes the one that should come first the
    // source. For each segment it counts the right ports at heights within the other's extent
    // minus the left ports there; the lower count goes first, and the difference is the weight.
    void create_dependencies() {
        // The anchor heights of each segment's ports and its vertical extent, read once per segment
        // instead of once per pair.
        const std::size_t n = gap_segments.size();
        std::vector<std::vector<double>> right(n), left(n);
        std::vector<double> tops(n), bottoms(n);
        for (std::size_t a = 0; a < n; ++a) {
            const SplineSegment& s = segment(gap_segments[a]);
            for (const LPortId p : s.right_ports) right[a].push_back(anchor_height(store, p));
            for (const LPortId p : s.left_ports) left[a].push_back(anchor_height(store, p));
            tops[a] = s.hyper_edge_top_y_pos;
            bottoms[a] = s.hyper_edge_bottom_y_pos;
        }
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a + 1; b < n; ++b) {
                // Without a shared height the two cannot get in each other's way, so they may
                // share a slot. Extents that only touch still count as overlapping.
                if (tops[a] > bottoms[b] || tops[b] > bottoms[a]) continue;
                const SegmentIndex i = gap_segments[a];
                const SegmentIndex j = gap_segments[b];
                // Say a spans 0 to 10 with its left port at 0 and right port at 10, and b spans 5
                // to 20 with its left port at 5 and right port at 20. Then c1 = 1 - 0 = 1 and c2 =
                // 0 - 1 = -1, so b goes before a with weight 2.
                const std::int32_t c1 = count_between(right[a], tops[b], bottoms[b]) - count_between(left[a], tops[b], bottoms[b]);
                const std::int32_t c2 = count_between(right[b], tops[a], bottoms[a]) - count_between(left[b], tops[a], bottoms[a]);
                if (c1 < c2) {
                    add_dependency(i, j, c2 - c1);
                } else if (c2 < c1) {
                    add_dependency(j, i, c1 - c2);
                } else {
                    // A tie: both directions with weight 0, j -> i first.
                    add_dependency(j, i, 0);
                    // Once the order is known, the direction that points backward is dropped and
                    // the other one stays, which still forces the two overlapping segments into
                    // different ranks.
                    add_dependency(i, j, 0);
                }
            }
        }
    }

    // Takes a just-placed segment out of the weight sums of its unplaced neighbours. A mark of 0
    // or more means placed, so the caller must set the mark first.
    void update_neighbors(SegmentIndex s, std::deque<SegmentIndex>& sources, std::deque<SegmentIndex>& sinks) {
        for (const DependencyIndex d : segment(s).outgoing) {
            const Dependency dep = result.deps[d];
            SplineSegment& t = segment(dep.target);
            if (dep.weight <= 0 || t.mark >= 0) continue;
            t.inweight -= dep.weight;
            // With no outgoing weight left either, the segment is already waiting among the sinks,
            // so the second condition prevents queueing it twice.
            if (t.inweight <= 0 && t.outweight > 0) sources.push_back(dep.target);
        }
        for (const DependencyIndex d : segment(s).incoming) {
            const Dependency dep = result.deps[d];
            SplineSegment& u = segment(dep.source);
            if (dep.weight <= 0 || u.mark >= 0) continue;
            u.outweight -= dep.weight;
            if (u.outweight <= 0 && u.inweight > 0) sinks.push_back(dep.source);
        }
    }

    // Finds a linear order that keeps the weight of backward dependencies low, by a greedy
    // heuristic: sinks are placed from the right end, sources from the left, and when neither
    // exists the segment with the largest surplus of outgoing weight goes left. The final marks
    // are the numbers n + 1 to 2n, each used once.
    void order_segments() {
        const std::size_t n = gap_segments.size();
        if (n == 0) return;
        // Marks reach 2n, so this bound keeps them within 32 bits.
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2 - 1)) {
            fail("too many spline segments in one gap");
        }
        const SegmentIndex base = gap_segments.front();
        std::deque<SegmentIndex> sinks;
        std::deque<SegmentIndex> sources;
        for (std::size_t k = 0; k < n; ++k) {
            SplineSegment& s = segment(gap_segments[k]);
            // Negative marks stand for unplaced, which is what update_neighbors tests.
            s.mark = -static_cast<std::int32_t>(k) - 1;
            s.inweight = 0;
            s.outweight = 0;
            for (const DependencyIndex d : s.outgoing) s.outweight += result.deps[d].weight;
            for (const DependencyIndex d : s.incoming) s.inweight += result.deps[d].weight;
            // Ties of weight 0 add nothing to the sums, so a segment with only ties, or with no
            // dependencies, is treated as a sink.
            if (s.outweight == 0) {
                sinks.push_back(gap_segments[k]);
            } else if (s.inweight == 0) {
                sources.push_back(gap_segments[k]);
            }
        }
        // The unprocessed segments in gap order: a flag per segment and the count left.
        std::vector<char> unprocessed(n, 1);
        std::size_t left_count = n;
        const auto take = [&](SegmentIndex s) {
            char& flag = unprocessed[s - base];
            if (flag) {
                flag = 0;
                --left_count;
            }
        };
        // Sinks count down from n - 1 and never drop below 0, while left placements count up from
        // n + 1, so the two ranges cannot meet.
        std::int32_t next_right = static_cast<std::int32_t>(n) - 1;
        std::int32_t next_left = static_cast<std::int32_t>(n) + 1;
        std::vector<SegmentIndex> best;
        while (left_count > 0) {
            while (!sinks.empty()) {
                const SegmentIndex s = sinks.front();
                sinks.pop_front();
                take(s);
                segment(s).mark = next_right--;
                update_neighbors(s, sources, sinks);
            }
            while (!sources.empty()) {
                const SegmentIndex s = sources.front();
                sources.pop_front();
                take(s);
                segment(s).mark = next_left++;
                update_neighbors(s, sources, sinks);
            }
            if (left_count == 0) break;
            // No free end is left, so the remaining segments contain a cycle. Equal candidates are
            // collected in gap order, which makes the draw repeatable.
            std::int32_t best_value = std::numeric_limits<std::int32_t>::min();
            best.clear();
            for (std::size_t k = 0; k < n; ++k) {
                if (!unprocessed[k]) continue;
                const SplineSegment& s = segment(base + k);
                const std::int32_t value = s.outweight - s.inweight;
                if (value > best_value) {
                    best_value = value;
                    best.clear();
                }
                if (value >= best_value) best.push_back(base + k);
            }
            // One draw even when a single segment is best, so that a seed always replays the same way.
            const std::int32_t r = random.next_int(static_cast<std::int32_t>(best.size()));
            const SegmentIndex s = best[static_cast<std::size_t>(r)];
            take(s);
            segment(s).mark = next_left++;
            update_neighbors(s, sources, sinks);
        }
        const auto count = static_cast<std::int32_t>(n);
        // Lifts the sinks above the left placements. With n = 3 and one sink, its mark 2 becomes
        // 6, while the other two have 4 and 5.
        for (const SegmentIndex i : gap_segments) {
            if (segment(i).mark < count) segment(i).mark += count + 1;
        }
    }

    // Every dependency that points from a segment to one placed before it leaves both lists; unless
    // its weight is 0 it comes back reversed, at the end of the lists of its new ends. A dependency
    // is judged once, in its source's list, and a reversed one always points forward, so the lists
    // end as their kept entries in order followed by the reversed ones in the order they were met
    // (segments in gap order, each one's outgoing list in order).
    void reverse_backward_dependencies() {
        std::vector<DependencyIndex> backward;
        for (const SegmentIndex s : gap_segments) {
            for (const DependencyIndex d : segment(s).outgoing) {
                if (segment(result.deps[d].target).mark < segment(s).mark) backward.push_back(d);
            }
        }
        if (backward.empty()) return;
        // Flags by dependency index let each list be cleaned in a single pass instead of searching
        // it for every dropped entry.
        std::vector<char> judged(result.deps.size(), 0);
        for (const DependencyIndex d : backward) judged[d] = 1;
        const auto is_backward = [&](DependencyIndex d) { return judged[d] != 0; };
        for (const SegmentIndex s : gap_segments) {
            std::erase_if(segment(s).outgoing, is_backward);
            std::erase_if(segment(s).incoming, is_backward);
        }
        for (const DependencyIndex d : backward) {
            // Weight-0 ties leave both lists but stay in the store.
            if (result.deps[d].weight < 1) continue;
            const SegmentIndex s = result.deps[d].source;
            const SegmentIndex t = result.deps[d].target;
            // The ends are swapped in place, so the index d stays valid in the store.
            result.deps[d].source = t;
            result.deps[d].target = s;
            segment(t).outgoing.push_back(d);
            segment(s).incoming.push_back(d);
        }
    }

    // Gives each segment the length of the longest dependency path leading to it. This needs
    // dependencies without cycles, which reverse_backward_dependencies ensures by leaving only
    // forward ones.
    void rank_segments() {
        std::deque<SegmentIndex> sources;
        std::deque<SegmentIndex> rightward;
        for (const SegmentIndex i : gap_segments) {
            SplineSegment& s = segment(i);
            s.rank = 0;
            // From here on these fields count dependencies and no longer sum weights, so remaining
            // ties of weight 0 count as well.
            s.inweight = static_cast<std::int32_t>(s.incoming.size());
            s.outweight = static_cast<std::int32_t>(s.outgoing.size());
            if (s.inweight == 0) sources.push_back(i);
            if (s.outweight == 0 && s.left_ports.empty()) rightward.push_back(i);
        }
        std::int32_t max_rank = -1;
        while (!sources.empty()) {
            const SegmentIndex i = sources.front();
            sources.pop_front();
            for (const DependencyIndex d : segment(i).outgoing) {
                SplineSegment& t = segment(result.deps[d].target);
                // With a -> b, b -> c and a -> c, c first gets 1 from a and then 2 from b. It is
                // queued only after its last incoming dependency, so its rank is final by then.
                t.rank = std::max(t.rank, segment(i).rank + 1);
                max_rank = std::max(max_rank, t.rank);
                if (--t.inweight == 0) sources.push_back(result.deps[d].target);
            }
        }
        // Nothing depends on anything, so all segments share rank 0.
        if (max_rank < 0) return;
        // These segments have no outgoing dependencies, so moving them to the last rank cannot
        // break the order.
        for (const SegmentIndex i : rightward) segment(i).rank = max_rank;
        while (!rightward.empty()) {
            const SegmentIndex i = rightward.front();
            rightward.pop_front();
            for (const DependencyIndex d : segment(i).incoming) {
                const SegmentIndex u_index = result.deps[d].source;
                SplineSegment& u = segment(u_index);
                if (!u.left_ports.empty()) continue;
                u.rank = std::min(u.rank, segment(i).rank - 1);
                if (--u.outweight == 0) rightward.push_back(u_index);
            }
        }
    }

    // The largest height difference of the edges into the layer's ports.
    double steepest_incoming(LayerId layer) const {
        double m = 0.0;
        for (const LNodeId n : store.layer(layer).nodes) {
            for (const LPortId p : store.node(n).ports) {
                for (const LEdgeId e : store.port(p).incoming_edges) {
                    const double d = std::abs(anchor_height(store, store.edge_target_port(e)) -
                                              anchor_height(store, store.edge_source_port(e)));
                    m = math_max(m, d);
                }
            }
        }
        return m;
    }

    // Sizes the gap, places the right layer behind it and returns the x where the next gap starts.
    // For the last gap, which has no right layer, that value is the width of the graph.
    double place_gap(double xpos, const std::optional<LayerId>& left, const std::optional<LayerId>& right,
                     bool left_external, bool right_external) {
        std::int32_t slots = 0;
        for (const SegmentIndex i : gap_segments) {
            // Straight segments need no slot, so they do not widen the gap.
            if (!segment(i).is_straight) slots = std::max(slots, segment(i).rank + 1);
        }
        double width = 0.0;
        double x_delta = 0.0;
        if (slots == 0) {
            width = left_external || right_external ? 0.0 : node_node;
        } else {
            // Three slots with both spacings at 10 and a layer on each side give 2 * 10 + 10 + 10
            // = 40.
            width = static_cast<double>(slots - 1) * edge_edge;
            if (left) width += edge_node;
            if (right) width += edge_node;
            if (right && mode == options_gen::SplineRoutingMode::SLOPPY) {
                width = math_max(width, steepest_incoming(*right) * sloppy_factor);
            }
            // A narrower gap grows to the node spacing and the slots are centred in it: width 40
            // with spacing 60 gives an offset of 10. Gaps beside an external or missing layer are
            // not stretched.
            if (node_node > width && !left_external && !right_external) {
                x_delta = (node_node - width) * 0.5;
                width = node_node;
            }
        }
        const double right_x = xpos + width;
        if (right) orthogonal::place_nodes_horizontally(store, *right, right_x);
        for (const SegmentIndex i : gap_segments) {
            SplineSegment& s = segment(i);
            s.bounding_box.x = xpos;
            s.bounding_box.width = right_x - xpos;
            s.x_delta = x_delta;
            s.is_west_of_initial_layer = !left.has_value();
        }
        return right ? right_x + store.layer(*right).size.x : right_x;
    }

    // Runs after the last gap, when the edges of a chain have their segments. It stores the chain
    // and a parallel list of segment indices on the start edge, so entry i of one belongs to entry
    // i of the other.
    void link_chains() {
        const std::size_t edge_count = store.edges.size();
        for (const LEdgeId start : start_edges) {
            std::vector<LEdgeId> chain{start};
            while (const auto& next = successor_of[index_of(chain.back())]) {
                // A chain longer than the number of edges must have visited one twice, so the
                // links form a loop.
                if (chain.size() > edge_count) fail("edge chain without end");
                chain.push_back(*next);
            }
            store.edge(start).properties.set(ip::SPLINE_EDGE_CHAIN, chain);
            std::vector<std::int32_t> route;
            route.reserve(chain.size());
            for (const LEdgeId e : chain) {
                const auto& found = segment_of[index_of(e)];
                if (!found) fail("edge without spline segment");
                SplineSegment& s = segment(*found);
                // A hyperedge segment is visited by several chains, and the ports of the last
                // visit remain.
                s.source_port = store.edge(e).source;
                s.target_port = store.edge(e).target;
                if (*found > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                    fail("too many spline segments");
                }
                route.push_back(static_cast<std::int32_t>(*found));
            }
            SplineSegment& first = segment(static_cast<SegmentIndex>(route.front()));
            first.initial_segment = true;
            if (first.edges.empty()) fail("spline segment without edges");
            first.source_node = node_of(store, store.edge_source_port(first.edges.front()));
            SplineSegment& last = segment(static_cast<SegmentIndex>(route.back()));
            last.last_segment = true;
            if (last.edges.empty()) fail("spline segment without edges");
            last.target_node = node_of(store, store.edge_target_port(last.edges.front()));
            store.edge(start).properties.set(ip::SPLINE_ROUTE_START, std::move(route));
        }
    }
};

}  // namespace

// Without layers the width is 0 and no segment store is set. When a gap reports an error, the
// layers placed before it already have their x positions, but the chains and the store are not
// written.
std::expected<void, std::string> process(LGraphArena& store, LGraphId graph, JavaRandom& random) {
    const std::vector<LayerId> layers = store.graph(graph).layers;
    if (layers.empty()) {
        store.graph(graph).size.x = 0.0;
        return {};
    }
    const auto& properties = store.graph(graph).properties;
    const double node_node = properties.get(options_gen::SPACING_NODE_NODE_BETWEEN_LAYERS);
    const double edge_node = properties.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS);
    const double edge_edge = properties.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS);
    double ratio = edge_edge / node_node;
    // Zero divided by zero gives NaN and is treated as 1. A zero node spacing with a positive edge
    // spacing gives infinity, which the minimum below brings down to 1.
    if (std::isnan(ratio)) ratio = 1.0;
    const double sloppy_factor =
        math_min(ratio, 1.0) * properties.get(options_gen::EDGE_ROUTING_SPLINES_SLOPPY_LAYER_SPACING_FACTOR);

    Router router(store, random, node_node, edge_node, edge_edge,
                  properties.get(options_gen::EDGE_ROUTING_SPLINES_MODE), sloppy_factor);
    // These tables have one entry per edge or port and are not resized later, so the arena must
    // not gain any during routing.
    router.segment_of.resize(store.edges.size());
    router.successor_of.resize(store.edges.size());
    router.left_set.member.assign(store.ports.size(), 0);
    router.right_set.member.assign(store.ports.size(), 0);
    router.remaining_flag.assign(store.edges.size(), 0);
    const bool first_external = is_external(store, layers.front());
    const bool last_external = is_external(store, layers.back());

    double xpos = 0.0;
    // There is one gap more than there are layers: the first has no left layer and the last has no
    // right one.
    for (std::size_t g = 0; g <= layers.size(); ++g) {
        const std::optional<LayerId> left = g > 0 ? std::optional(layers[g - 1]) : std::nullopt;
        const std::optional<LayerId> right = g < layers.size() ? std::optional(layers[g]) : std::nullopt;
        if (left) router.walk_layer(*left, PortSide::EAST, router.left_set, left, right, true);
        if (right) router.walk_layer(*right, PortSide::WEST, router.right_set, left, right, false);
        // The order decides which port claims an edge that could join two hyperedges: left ports
        // before right ones, and reversed edges first on each side.
        router.create_spline_segments_for_hyper_edges(SideToProcess::LEFT, true);
        router.create_spline_segments_for_hyper_edges(SideToProcess::LEFT, false);
        router.create_spline_segments_for_hyper_edges(SideToProcess::RIGHT, true);
        router.create_spline_segments_for_hyper_edges(SideToProcess::RIGHT, false);
        if (auto ok = router.create_single_segments(); !ok) return ok;
        router.create_dependencies();
        router.order_segments();
        router.reverse_backward_dependencies();
        router.rank_segments();
        const bool left_external = !left || (g == 1 && first_external);
        // With three layers and an external last one, this holds for g = 2, the gap before that
        // layer, and for g = 3, the one after it.
        const bool right_external = !right || (g + 1 == layers.size() && last_external);
        xpos = router.place_gap(xpos, left, right, left_external, right_external);

        // Edges with a segment of their own still carry the flag, so it is cleared here for the
        // next gap.
        for (const LEdgeId e : router.remaining) router.remaining_flag[index_of(e)] = 0;
        router.remaining.clear();
        router.left_set.clear();
        router.right_set.clear();
        router.gap_segments.clear();
    }
    router.link_chains();
    store.graph(graph).size.x = xpos;
    store.graph(graph).properties.set(ip::SPLINE_SEGMENT_STORE, std::move(router.result));
    return {};
}

}  // namespace morvik::alg_layered::p5edges::splines
