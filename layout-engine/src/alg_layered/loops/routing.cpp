/*
 * Routes a node's self-loops around it and places their labels, in four steps that pass results on
 * through the holder. determine_loop_routes numbers the ports and settles each loop's two ends and
 * the sides it runs along. From these place_labels chooses a side and position for the label
 * blocks, and assign_routing_slots compares the positions while giving the loops a slot on each of
 * their sides. route_self_loops turns slots into coordinates, writes the bend points and widens
 * the node's margin. Port ids must equal positions in the node's port list throughout, and
 * coordinates are relative to the node.
 */
#include "alg_layered/loops/routing.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/loops/nan_max.hpp"
#include "alg_layered/loops/nested_loop_slots.hpp"
#include "alg_layered/loops/sort_orders.hpp"
#include "alg_layered/p5edges/orthogonal_routing_generator.hpp"
#include "alg_layered/p5edges/segment_store.hpp"
#include "alg_layered/p5edges/splines/nub_spline.hpp"
#include "alg_layered/spacings/spacings.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::loops::routing {

namespace {

using morvik::graph::KVector;
using options_gen::SelfLoopOrderingStrategy;
namespace copt = core::options_gen;
namespace p5 = p5edges;

constexpr PortSide SIDES_CLOCKWISE[4] = {PortSide::NORTH, PortSide::EAST, PortSide::SOUTH, PortSide::WEST};

// The sides above and below the node, where a slot is a y coordinate and a label block's height
// decides how much room it needs.
bool vertical_side(PortSide side) { return side == PortSide::NORTH || side == PortSide::SOUTH; }

// Meaningful only once the ids are positions in the node's port list, which determine_loop_routes
// sets up before anything else.
std::int32_t port_id(const LGraphArena& store, const SelfLoopHolder& holder, std::size_t p) {
    return store.port(holder.port(p).port).id;
}

bool occupies(const SelfHyperLoop& loop, PortSide side) {
    return std::find(loop.occupied_sides.begin(), loop.occupied_sides.end(), side) != loop.occupied_sides.end();
}

// Compares port ids over the whole list, so the list needs no particular order. A loop without a
// port on the side has no extreme there and is refused.
std::size_t extreme_port_on_side(const LGraphArena& store, const SelfLoopHolder& holder, std::size_t h,
                                 PortSide side, bool highest) {
    const SelfHyperLoop& loop = holder.hyper_loop(h);
    if (!loop.ports_by_side) fail("self hyper loop without its ports per side");
    const std::vector<std::size_t>& list = (*loop.ports_by_side)[side_index(side)];
    if (list.empty()) fail("self hyper loop without ports on the side");
    std::size_t best = list[0];
    for (const std::size_t p : list) {
        const std::int32_t id = port_id(store, holder, p);
        const std::int32_t best_id = port_id(store, holder, best);
        if (highest ? id > best_id : id < best_id) best = p;
    }
    return best;
}

// Port ids 0 .. n-1 with a value each, 0 at the start, kept as runs of equal values (each run from
// its first id to the next run's). Every range that is read is then given one value, so the runs a
// read walks are merged into one right after: a read and its assignment cost a logarithm each,
// amortised.
class RangeTable {
public:
    // One run that starts at id 0 and has no upper end. The size is therefore not needed, and
    // splitting at one past the last port still finds a run to cut.
    explicit RangeTable(std::size_t) { runs_.emplace(0, 0); }
    // a must not be negative: the run that holds it is the one just before upper_bound(a), and the
    // first run starts at 0.
    std::int32_t max(std::int32_t a, std::int32_t b) {
        auto it = std::prev(runs_.upper_bound(a));
        std::int32_t m = it->second;
        for (++it; it != runs_.end() && it->first <= b; ++it) m = std::max(m, it->second);
        return m;
    }
    // After the two splits both a and b + 1 start a run, so neither find can miss. On a fresh
    // table assign(2, 4, 1) cuts the runs at 5 and 2, drops the one from 2 and leaves 0 from id 0,
    // 1 from id 2 and 0 again from id 5.
    void assign(std::int32_t a, std::int32_t b, std::int32_t value) {
        split(b + 1);
        split(a);
        runs_.erase(runs_.find(a), runs_.find(b + 1));
        runs_.emplace(a, value);
    }

private:
    // Makes id the first id of a run.
    void split(std::int32_t id) {
        // The new run takes the value of the run it cuts, so a split changes no value that can be
        // read.
        const auto it = std::prev(runs_.upper_bound(id));
        if (it->first != id) runs_.emplace_hint(std::next(it), id, it->second);
    }
    std::map<std::int32_t, std::int32_t> runs_;
};

// Calls f(a, b) for each range of port ids of [lo, hi] that the loop from l to r covers: from l on
// through r, wrapping from the last port to the first. A loop whose leftmost port directly follows
// its rightmost covers none.
template <class F>
void for_each_covered_range(std::int32_t l, std::int32_t r, std::int32_t n, std::int32_t lo, std::int32_t hi, F&& f) {
    // Taken in 64 bits so that l - 1 cannot overflow. This must agree with covers, which treats
    // the same loops as covering nothing.
    if (static_cast<std::int64_t>(l) - 1 == r) return;
    const auto run = [&](std::int32_t a, std::int32_t b) {
        a = std::max(a, lo);
        b = std::min(b, hi);
        if (a <= b) f(a, b);
    };
    // With n = 10, a loop from 8 to 1 and a window of 0 to 4, the part 8 to 9 falls outside the
    // window and only f(0, 1) is called.
    if (l <= r) {
        run(l, r);
    } else {
        run(l, n - 1);
        run(0, r);
    }
}

// Once the option is unset is_inline reads false, so route_self_loops gives the block its label
// spacing and does not shift the corners of its edges.
void remove_inline(LGraphArena& store, const SelfHyperLoopLabels& block) {
    for (const graph::LLabelId label : block.labels) store.label(label).properties.unset(copt::EDGE_LABELS_INLINE);
}

bool is_inline(const LGraphArena& store, graph::LLabelId label) {
    return store.label(label).properties.try_get(copt::EDGE_LABELS_INLINE).value_or(false);
}

bool any_inline(const LGraphArena& store, const std::vector<graph::LLabelId>& labels) {
    for (const graph::LLabelId label : labels) {
        if (is_inline(store, label)) return true;
    }
    return false;
}

// The three values belong together: CENTER goes without a port, while place_labels reads the port
// for the other alignments and fails if it is missing.
void set_triple(SelfHyperLoopLabels& block, PortSide side, LoopLabelAlignment alignment,
                std::optional<std::size_t> port) {
    block.side = side;
    block.alignment = alignment;
    block.label_port = port;
}

// A spacing without a value counts as 0.
double spacing_of(const LGraphArena& store, graph::LNodeId node, const morvik::graph::Property<double>& option) {
    return spacings::get_individual_or_default(store, node, option).value_or(0.0);
}

// The routing slots of every side as coordinates across the side, relative to the node.
struct SlotCoordinates {
    // Indexed by side and then by slot, with slot 0 nearest the node. route_self_loops fills it
    // before it routes the first edge.
    PerSide<std::vector<double>> slots;

    // A slot outside the list means that the loop's slots and the side's slot count disagree, so
    // this fails and names the side instead of reading past the end.
    double at(PortSide side, std::int32_t slot) const {
        const std::vector<double>& list = slots[side_index(side)];
        if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) {
            fail("routing slot " + std::to_string(slot) + " outside the slot list of side " +
                 std::string(morvik::graph::enum_name(side)));
        }
        return list[static_cast<std::size_t>(slot)];
    }
    // A loop may have a different slot on each side it runs along, so the side selects both the
    // slot and the coordinate list.
    double of(const SelfHyperLoop& loop, PortSide side) const { return at(side, loop.routing_slot[side_index(side)]); }
};

// The node spans 0 to width and 0 to height, so only a point outside it gives a positive
// overshoot. With height 40 a point at y = 55 needs a bottom margin of at least 15, and one at y =
// -12 a top margin of at least 12.
void widen(morvik::graph::Spacing& margins, KVector point, double width, double height) {
    margins.top = max_keeping(margins.top, -point.y);
    margins.bottom = max_keeping(margins.bottom, point.y - height);
    margins.left = max_keeping(margins.left, -point.x);
    margins.right = max_keeping(margins.right, point.x - width);
}

KVector anchor_point(const LGraphArena& store, LPortId port) {
    const graph::LPort& p = store.port(port);
    return p.position + p.anchor;
}

// The point where the edge leaves (enters) the port, out on the loop's slot of the port's side.
void add_outer_bend_point(const LGraphArena& store, const SelfHyperLoop& loop, LPortId port,
                          const SlotCoordinates& slots, std::vector<KVector>& points) {
    // On east and west the slot gives x and the port's anchor y; on north and south it is the
    // other way round. The stretch between port and slot is therefore at right angles to the side.
    const graph::LPort& p = store.port(port);
    switch (p.side) {
        case PortSide::EAST:
        case PortSide::WEST:
            points.push_back({slots.of(loop, p.side), p.position.y + p.anchor.y});
            break;
        case PortSide::NORTH:
        case PortSide::SOUTH:
            points.push_back({p.position.x + p.anchor.x, slots.of(loop, p.side)});
            break;
        default:
            fail("self-loop port without a side");
    }
}

// Each coordinate's sign, a difference of at most 0.01 counting as none.
double thresholded(double v) { return std::abs(v) <= 0.01 ? 0.0 : v; }
// Differences of up to 0.01 give 0, so rounding noise across a stretch does not tilt the cut made
// along it.
double sign_of(double v) {
    const double t = thresholded(v);
    return t > 0 ? 1.0 : (t < 0 ? -1.0 : 0.0);
}
// For a stretch along one axis the other difference is within 0.01 and drops out, so the sum of
// the two is the length.
double length_of(KVector v) { return std::abs(thresholded(v.x) + thresholded(v.y)); }

// Every corner cut diagonally, at most 10 from it and at most half of each neighbouring stretch.
std::vector<KVector> polyline_points(const std::vector<KVector>& route, KVector source, KVector target) {
    // The anchors serve only as neighbours of the first and last route points. The result holds
    // two points per route point and neither anchor.
    std::vector<KVector> extended;
    extended.reserve(route.size() + 2);
    extended.push_back(source);
    extended.insert(extended.end(), route.begin(), route.end());
    extended.push_back(target);
    std::vector<KVector> out;
    out.reserve(2 * route.size());
    for (std::size_t i = 1; i + 1 < extended.size(); ++i) {
        const KVector a = extended[i - 1];
        const KVector c = extended[i];
        const KVector b = extended[i + 1];
        const KVector to_a = a - c;
        const KVector to_b = b - c;
        // Stopping at half a stretch means that the cuts at its two ends can at most meet in the
        // middle. For a corner at (0, -20) with neighbours (0, 0) and (30, -20), d = min(10, 10,
        // 15) = 10, and the corner is replaced by (0, -10) and (10, -20).
        const double d = core::javacompat::math_min(core::javacompat::math_min(10.0, length_of(to_a) / 2),
                                                    length_of(to_b) / 2);
        out.push_back({c.x + d * sign_of(to_a.x), c.y + d * sign_of(to_a.y)});
        out.push_back({c.x + d * sign_of(to_b.x), c.y + d * sign_of(to_b.y)});
    }
    return out;
}

// Since y grows downwards, north is 3 * pi / 2, where the sine is -1. East is covered by the
// default of 0.
double outward_angle(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return 3 * std::numbers::pi / 2;
        case PortSide::SOUTH: return std::numbers::pi / 2;
        case PortSide::WEST: return std::numbers::pi;
        default: return 0.0;
    }
}

// The Bezier control points of a spline through the route, each stretch bulging outward.
std::vector<KVector> spline_points(const std::vector<KVector>& route, const std::vector<PortSide>& stretch_sides,
                                   KVector source, KVector target, double bulge) {
    // stretch_sides[i - 1] belongs to the stretch from route[i - 1] to route[i], so it must hold
    // one entry fewer than route.
    std::vector<KVector> control;
    control.reserve(2 * route.size() + 2);
    control.push_back(source);
    for (std::size_t i = 1; i < route.size(); ++i) {
        const KVector a = route[i - 1];
        const KVector b = route[i];
        const double theta = outward_angle(stretch_sides[i - 1]);
        control.push_back(a);
        // A control point beside the middle of the stretch, pushed away from the node. From (10,
        // -20) to (30, -20) on the north side with a bulge of 5 it is (20, -25).
        control.push_back({(a.x + b.x) / 2 + bulge * std::cos(theta), (a.y + b.y) / 2 + bulge * std::sin(theta)});
    }
    control.push_back(route.back());
    control.push_back(target);
    p5::splines::NubSpline spline = p5::splines::NubSpline::new_clamped(3, std::move(control));
    // Every Bezier point but the first: the bend points end with the target anchor itself, which is
    // also the edge's end point.
    return spline.get_bezier_cp();
}

}  // namespace

// UNDEFINED stays UNDEFINED, so a walk that starts there never reaches a real side; loops that
// step with this need a limit or a check.
PortSide clockwise(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return PortSide::EAST;
        case PortSide::EAST: return PortSide::SOUTH;
        case PortSide::SOUTH: return PortSide::WEST;
        case PortSide::WEST: return PortSide::NORTH;
        default: return PortSide::UNDEFINED;
    }
}

// The inverse of clockwise on the four real sides.
PortSide counter_clockwise(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return PortSide::WEST;
        case PortSide::EAST: return PortSide::NORTH;
        case PortSide::SOUTH: return PortSide::EAST;
        case PortSide::WEST: return PortSide::SOUTH;
        default: return PortSide::UNDEFINED;
    }
}

// Both ends are included, and l > r means that the range wraps past the last port. From 8 to 1
// among ten ports, ids 8, 9, 0 and 1 are covered and 5 is not.
bool covers(std::int32_t l, std::int32_t r, std::int32_t id) {
    // A loop whose leftmost port directly follows its rightmost would pass every port of the node
    // going clockwise from l to r; it is kept covering none, so that it never pushes other loops out.
    if (static_cast<std::int64_t>(l) - 1 == r) return false;
    return l <= r ? (l <= id && id <= r) : (id >= l || id <= r);
}

std::size_t lowest_port_on_side(const LGraphArena& store, const SelfLoopHolder& holder, std::size_t h, PortSide side) {
    return extreme_port_on_side(store, holder, h, side, false);
}

std::size_t highest_port_on_side(const LGraphArena& store, const SelfLoopHolder& holder, std::size_t h,
                                 PortSide side) {
    return extreme_port_on_side(store, holder, h, side, true);
}

// The summed weight of the ports strictly between from and to, going clockwise. With five ports of
// weight 3 the running sums are 3, 6, 9, 12, 15: from 1 to 4 gives 12 - 6 = 6, for ports 2 and 3,
// and from 3 to 1 wraps and gives 15 + 3 - 12 = 6, for ports 4 and 0.
std::int32_t compute_edge_penalty(const LGraphArena& store, const SelfLoopHolder& holder, PenaltyTable& table,
                                  std::size_t from, std::size_t to) {
    const std::vector<LPortId>& ports = store.node(holder.node).ports;
    // The sums are built on the first call and reused, so one table fits one state of the node.
    // After a change to its port list or to which ports have edges a fresh table is needed.
    if (!table.cumulative) {
        std::vector<std::int32_t> cumulative;
        cumulative.reserve(ports.size());
        std::int32_t sum = 0;
        for (const LPortId p : ports) {
            const graph::LPort& port = store.port(p);
            // A port with edges weighs three times one without, so a loop would rather enclose
            // unconnected ports.
            sum += port.incoming_edges.empty() && port.outgoing_edges.empty() ? 1 : 3;
            cumulative.push_back(sum);
        }
        table.cumulative = std::move(cumulative);
    }
    const std::vector<std::int32_t>& c = *table.cumulative;
    const std::int64_t n = static_cast<std::int64_t>(c.size());
    const std::int64_t ia = port_id(store, holder, from);
    // The last port counted is the one before to; before port 0 that is the last port of the list.
    std::int64_t ib = static_cast<std::int64_t>(port_id(store, holder, to)) - 1;
    if (ib < 0) ib = n - 1;
    if (ia < 0 || ia >= n || ib < 0 || ib >= n) fail("self-loop port id outside the node's port list");
    const auto at = [&](std::int64_t i) { return static_cast<std::int64_t>(c[static_cast<std::size_t>(i)]); };
    return static_cast<std::int32_t>(ib < ia ? at(n - 1) + at(ib) - at(ia) : at(ib) - at(ia));
}

// Settles each loop's leftmost and rightmost port, meaning its first and last going clockwise, and
// collects the sides passed between them. The later steps read both results. Kinds and ports per
// side must be known already.
void determine_loop_routes(LGraphArena& store, SelfLoopHolder& holder) {
    {
        // From here on a port's id is its position in the list. The covering tests, the penalties
        // and the slot table all rest on this.
        const std::vector<LPortId> ports = store.node(holder.node).ports;
        for (std::size_t i = 0; i < ports.size(); ++i) store.port(ports[i]).id = static_cast<std::int32_t>(i);
    }
    // Must follow the numbering. The four-sided case below relies on this order, as it takes
    // neighbouring entries of a loop's port list as the two ends of a gap.
    for (std::size_t h = 0; h < holder.hyper_loops.size(); ++h) sort_orders::sort_ports_by_port_id(holder, store, h);

    PenaltyTable table;
    const auto lowest = [&](std::size_t h, PortSide s) { return lowest_port_on_side(store, holder, h, s); };
    const auto highest = [&](std::size_t h, PortSide s) { return highest_port_on_side(store, holder, h, s); };
    const auto penalty = [&](std::size_t a, std::size_t b) { return compute_edge_penalty(store, holder, table, a, b); };
    const auto side_of = [&](std::size_t p) { return store.port(holder.port(p).port).side; };

    for (std::size_t h = 0; h < holder.hyper_loops.size(); ++h) {
        const SelfHyperLoop& loop = holder.hyper_loop(h);
        if (!loop.kind) fail("self hyper loop without a kind");
        if (loop.ports.empty()) fail("self hyper loop without ports");
        std::size_t left = 0;
        std::size_t right = 0;
        switch (*loop.kind) {
            case LoopKind::ONE_SIDE: {
                const PortSide s = side_of(loop.ports[0]);
                left = lowest(h, s);
                right = highest(h, s);
                break;
            }
            case LoopKind::CORNER: {
                const auto [first, second] = two_sides(loop);
                left = lowest(h, first);
                right = highest(h, second);
                break;
            }
            case LoopKind::OPPOSING: {
                // A loop between opposite sides can go round either way: from the first port on s0
                // clockwise to the last on s1, or from s1 to s0. The way that encloses less
                // penalty wins, and a tie keeps the one that starts on s0.
                const PortSide s0 = loop.occupied_sides.at(0);
                const PortSide s1 = loop.occupied_sides.at(1);
                const std::size_t a_left = lowest(h, s0);
                const std::size_t a_right = highest(h, s1);
                const std::size_t b_left = lowest(h, s1);
                const std::size_t b_right = highest(h, s0);
                if (penalty(b_left, b_right) < penalty(a_left, a_right)) {
                    left = b_left;
                    right = b_right;
                } else {
                    left = a_left;
                    right = a_right;
                }
                break;
            }
            case LoopKind::THREE_SIDES: {
                // The loop starts on the side clockwise after the unoccupied one and ends on the
                // side before it. The initial values fit a loop without WEST: north, east, south.
                PortSide first = PortSide::NORTH;
                PortSide last = PortSide::SOUTH;
                if (!occupies(loop, PortSide::NORTH)) {
                    first = PortSide::EAST;
                    last = PortSide::WEST;
                } else if (!occupies(loop, PortSide::EAST)) {
                    first = PortSide::SOUTH;
                    last = PortSide::NORTH;
                } else if (!occupies(loop, PortSide::SOUTH)) {
                    first = PortSide::WEST;
                    last = PortSide::EAST;
                }
                left = lowest(h, first);
                right = highest(h, last);
                break;
            }
            case LoopKind::FOUR_SIDES: {
                const std::vector<std::size_t>& p = loop.ports;
                const std::size_t n = p.size();
                // The loop stays open at the gap with the highest penalty, the wrap-around gap first.
                std::int32_t best = penalty(p[n - 1], p[0]);
                left = p[0];
                right = p[n - 1];
                for (std::size_t i = 1; i < n; ++i) {
                    const std::int32_t gap = penalty(p[i - 1], p[i]);
                    if (gap > best) {
                        best = gap;
                        left = p[i];
                        right = p[i - 1];
                    }
                }
                break;
            }
        }
        SelfHyperLoop& target = holder.hyper_loop(h);
        target.leftmost_port = left;
        target.rightmost_port = right;
        // Both ends of such a loop can lie on one side, say either side of a gap in the north
        // ports. The walk below would then stop at once with north alone, so all four sides are
        // added directly.
        if (*target.kind == LoopKind::FOUR_SIDES) {
            for (const PortSide s : SIDES_CLOCKWISE) target.routing_sides.add(s);
            continue;
        }
        PortSide s = side_of(left);
        const PortSide end = side_of(right);
        target.routing_sides.add(s);
        // Between two real sides the walk ends after at most three steps. The limit catches an end
        // without a side, which it would otherwise never reach.
        for (int step = 0; s != end; ++step) {
            if (step == 4 || s == PortSide::UNDEFINED) fail("self-loop port without a side");
            s = clockwise(s);
            target.routing_sides.add(s);
        }
    }
}

// Works in two stages. First every loop gets one slot that respects nesting and label overlaps,
// from nested_loop_slots or from a dependency graph. Then each side is packed on its own, so that
// a loop can lie closer to the node where it has less beneath it. The leftmost and rightmost ports
// must be set, and the label blocks must already have their side and x position.
void assign_routing_slots(LGraphArena& store, SelfLoopHolder& holder, core::javacompat::JavaRandom& random) {
    const std::size_t n = holder.hyper_loops.size();
    // Label ids and the overlaps of the label blocks.
    std::vector<std::size_t> labelled;
    for (std::size_t h = 0; h < n; ++h) {
        if (SelfHyperLoop& loop = holder.hyper_loops[h]; loop.labels) {
            // Dense ids from 0 to k - 1, used below as indices into the overlap matrix and
            // label_slot.
            loop.labels->id = static_cast<std::int32_t>(labelled.size());
            labelled.push_back(h);
        }
    }
    const std::size_t k = labelled.size();
    // A symmetric k by k matrix stored row by row and addressed by label id.
    std::vector<bool> overlap(k * k, false);
    bool any_overlap = false;
    const auto overlaps = [&](const SelfHyperLoop& a, const SelfHyperLoop& b) {
        return overlap[static_cast<std::size_t>(a.labels->id) * k + static_cast<std::size_t>(b.labels->id)];
    };
    for (std::size_t i = 0; i < k; ++i) {
        const SelfHyperLoopLabels& a = *holder.hyper_loops[labelled[i]].labels;
        for (std::size_t j = i + 1; j < k; ++j) {
            const SelfHyperLoopLabels& b = *holder.hyper_loops[labelled[j]].labels;
            // Only blocks on the same side, north or south, are compared. Blocks on east and west
            // get their x from the slot, which is not known yet.
            if (a.side != b.side || a.side == PortSide::EAST || a.side == PortSide::WEST) continue;
            // Touching counts as overlapping: a block from 0 to 40 and one that starts at 40 are
            // kept in different slots.
            if (b.position.x + b.size.x >= a.position.x && a.position.x + a.size.x >= b.position.x) {
                overlap[i * k + j] = true;
                overlap[j * k + i] = true;
                any_overlap = true;
            }
        }
    }

    const std::int32_t port_count = static_cast<std::int32_t>(store.node(holder.node).ports.size());
    std::vector<std::int32_t> lefts(n);
    std::vector<std::int32_t> rights(n);
    std::vector<std::vector<std::int32_t>> ids(n);
    for (std::size_t h = 0; h < n; ++h) {
        const SelfHyperLoop& loop = holder.hyper_loops[h];
        if (!loop.leftmost_port || !loop.rightmost_port) fail("self hyper loop without a leftmost or rightmost port");
        lefts[h] = port_id(store, holder, *loop.leftmost_port);
        rights[h] = port_id(store, holder, *loop.rightmost_port);
        for (const std::size_t p : loop.ports) ids[h].push_back(port_id(store, holder, p));
    }
    // Nested loops without overlapping labels need no dependency graph: their slots are the depths
    // of the nesting, as the numbering below would give them.
    std::optional<std::vector<std::int32_t>> slots;
    if (!any_overlap) slots = nested_loop_slots(lefts, rights, ids, port_count);
    if (!slots) {
        // One segment per loop; a dependency from a to b puts a outside b.
        p5::SegmentStore segments;
        std::vector<p5::SegmentId> list;
        list.reserve(n);
        // Segments are created in loop order, and the code below uses a loop's index directly as
        // its segment index.
        for (std::size_t h = 0; h < n; ++h) list.push_back(segments.create_segment());

        // How many ports of one loop lie within the range of another; comparing both directions
        // tells which loop should go outside.
        const auto covered_count = [&](std::size_t of, std::size_t by) {
            std::int32_t count = 0;
            for (const std::int32_t id : ids[of]) count += covers(lefts[by], rights[by], id) ? 1 : 0;
            return count;
        };
        namespace dep = p5::hyper_edge_segment_dependency;
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = a + 1; b < n; ++b) {
                // If a has ports 1 and 6 and b has ports 3 and 4, with ranges 1 to 6 and 3 to 4,
                // then u = 0 and v = 2. That gives a dependency from a to b of weight 2, so a ends
                // up outside b.
                const std::int32_t u = covered_count(a, b);
                const std::int32_t v = covered_count(b, a);
                if (u < v) {
                    dep::create_and_add_regular(segments, list[a], list[b], v - u);
                } else if (u > v) {
                    dep::create_and_add_regular(segments, list[b], list[a], u - v);
                } else {
                    const SelfHyperLoop& la = holder.hyper_loops[a];
                    const SelfHyperLoop& lb = holder.hyper_loops[b];
                    // The loops must not share a slot but neither has a reason to be the outer
                    // one. Two opposite dependencies of weight 0 form a cycle, and breaking it
                    // decides the order. Loops that cover none of each other's ports and have no
                    // overlapping labels get no dependency and may share a slot.
                    if (u > 0 || (la.labels && lb.labels && overlaps(la, lb))) {
                        dep::create_and_add_regular(segments, list[a], list[b], 0);
                        dep::create_and_add_regular(segments, list[b], list[a], 0);
                    }
                }
            }
        }
        // Must come before the numbering: the loops of a remaining cycle would keep an open
        // outgoing dependency and never enter the queue.
        p5::orthogonal_routing_generator::break_non_critical_cycles(segments, std::span<const p5::SegmentId>(list), random);

        // Slots by topological numbering from the loops nothing must run outside of.
        std::vector<std::size_t> out_count(n);
        std::deque<std::size_t> queue;
        // Loops with nothing to enclose start in slot 0, nearest the node.
        for (std::size_t s = 0; s < n; ++s) {
            out_count[s] = segments.segments[s].outgoing_dependencies.size();
            if (out_count[s] == 0) {
                segments.segments[s].routing_slot = 0;
                queue.push_back(s);
            }
        }
        while (!queue.empty()) {
            const std::size_t s = queue.front();
            queue.pop_front();
            const std::int32_t slot = segments.segments[s].routing_slot;
            for (const p5::DependencyId d : segments.segments[s].incoming_dependencies) {
                const p5::OptionalSegmentId source = segments.dependency(d).source;
                if (!source) fail("self-loop dependency without a source");
                p5::HyperEdgeSegment& t = segments.segment(*source);
                // The slot becomes the length of the longest chain of loops inside this one. It is
                // queued only after its last outgoing dependency is done, so its slot is final
                // when it is passed on.
                t.routing_slot = std::max(t.routing_slot, slot + 1);
                if (--out_count[(*source).value] == 0) queue.push_back((*source).value);
            }
        }
        slots.emplace(n);
        for (std::size_t h = 0; h < n; ++h) (*slots)[h] = segments.segments[h].routing_slot;
    }
    // The first stage's slot goes to every side of the loop as a starting point, and the packing
    // below then sets each side separately. Slot counts are only raised, so a side's count is an
    // upper bound after packing.
    for (std::size_t h = 0; h < n; ++h) {
        SelfHyperLoop& loop = holder.hyper_loops[h];
        const std::int32_t slot = (*slots)[h];
        for (const PortSide side : loop.routing_sides) {
            loop.routing_slot[side_index(side)] = slot;
            std::int32_t& count = holder.routing_slot_count[side_index(side)];
            count = std::max(count, slot + 1);
        }
    }

    // Move loops as close to the node as the ports they enclose and the labels beside them allow.
    const std::vector<LPortId>& node_ports = store.node(holder.node).ports;
    // For each port id, the lowest slot still free above the loops packed so far. One table can
    // serve all four sides because reads and writes are cut to the ids of the current side.
    RangeTable next_free(node_ports.size());
    std::vector<std::int32_t> label_slot(k, -1);
    std::vector<std::int32_t> taken;
    for (const PortSide side : SIDES_CLOCKWISE) {
        std::vector<std::size_t> loops = sort_orders::loops_routed_along(holder, side);
        // Inner loops must come first, since an outer loop takes its slot from what the loops
        // beneath it have left in the table.
        sort_orders::sort_by_routing_slot(holder, loops, side);
        std::int32_t& count = holder.routing_slot_count[side_index(side)];
        std::int32_t lo = std::numeric_limits<std::int32_t>::max();
        std::int32_t hi = std::numeric_limits<std::int32_t>::min();
        for (const LPortId p : node_ports) {
            const graph::LPort& port = store.port(p);
            if (port.side != side) continue;
            lo = std::min(lo, port.id);
            hi = std::max(hi, port.id);
        }
        // A side without ports has no ids through which loops could push each other out. Each loop
        // then gets a slot of its own, in the order of the first stage.
        if (lo > hi) {
            for (std::size_t j = 0; j < loops.size(); ++j) {
                const std::int32_t slot = static_cast<std::int32_t>(j);
                holder.hyper_loops[loops[j]].routing_slot[side_index(side)] = slot;
                count = std::max(count, slot + 1);
            }
            continue;
        }
        if (lo < 0 || hi >= port_count) fail("self-loop port id outside the node's port list");
        // label_slot holds slots of the current side only, and -1 marks a block whose loop has not
        // been packed on it yet.
        std::fill(label_slot.begin(), label_slot.end(), -1);
        for (const std::size_t h : loops) {
            SelfHyperLoop& loop = holder.hyper_loops[h];
            // Starts at the highest free slot over all the ports that the loop covers on this
            // side, or at 0 if it covers none here.
            std::int32_t slot = 0;
            for_each_covered_range(lefts[h], rights[h], port_count, lo, hi,
                                   [&](std::int32_t a, std::int32_t b) { slot = std::max(slot, next_free.max(a, b)); });
            if (loop.labels) {
                const std::size_t own = static_cast<std::size_t>(loop.labels->id);
                taken.clear();
                for (std::size_t x = 0; x < k; ++x) {
                    if (overlap[own * k + x] && label_slot[x] >= 0) taken.push_back(label_slot[x]);
                }
                // In ascending order one pass finds a free slot: from slot 1 with 0, 1, 2 and 4
                // taken, the slot moves to 2, then to 3, and stays there.
                std::sort(taken.begin(), taken.end());
                for (const std::int32_t t : taken) {
                    if (t == slot) ++slot;
                }
            }
            loop.routing_slot[side_index(side)] = slot;
            count = std::max(count, slot + 1);
            // An inner loop over ids 3 to 4 takes slot 0 and leaves 1 there. One over 1 to 6 then
            // reads 1, takes slot 1 and leaves 2 on all of 1 to 6. As slot is at least the highest
            // value read, no entry is ever lowered.
            for_each_covered_range(lefts[h], rights[h], port_count, lo, hi,
                                   [&](std::int32_t a, std::int32_t b) { next_free.assign(a, b, slot + 1); });
            if (loop.labels) label_slot[static_cast<std::size_t>(loop.labels->id)] = slot;
        }
    }
}

// Chooses a side, an alignment and, where needed, a port for each label block, and then works out
// the coordinate along the side. The leftmost and rightmost ports and the routing sides must be
// set. For north and south blocks y follows in route_self_loops, once the slots are known.
void place_labels(LGraphArena& store, SelfLoopHolder& holder) {
    const SelfLoopOrderingStrategy ordering =
        store.node(holder.node).properties.get(options_gen::EDGE_ROUTING_SELF_LOOP_ORDERING);
    const bool sequenced = ordering == SelfLoopOrderingStrategy::SEQUENCED;
    const auto side_of = [&](std::optional<std::size_t> p) {
        if (!p) fail("self hyper loop without a leftmost or rightmost port");
        return store.port(holder.port(*p).port).side;
    };
    std::vector<std::size_t> north;
    std::vector<std::size_t> south;
    for (std::size_t h = 0; h < holder.hyper_loops.size(); ++h) {
        SelfHyperLoop& loop = holder.hyper_loops[h];
        if (!loop.labels) continue;
        SelfHyperLoopLabels& block = *loop.labels;
        if (!loop.kind) fail("self hyper loop without a kind");
        const auto left = loop.leftmost_port;
        const auto right = loop.rightmost_port;
        switch (*loop.kind) {
            case LoopKind::ONE_SIDE: {
                PortSide s = PortSide::UNDEFINED;
                for (const PortSide side : loop.routing_sides) s = side;
                // Set aside until all the loops have been seen, because the alignment of a
                // sequenced loop depends on its place among the others on its side.
                if (sequenced && s == PortSide::SOUTH) {
                    south.push_back(h);
                    break;
                }
                if (sequenced && s == PortSide::NORTH) {
                    north.push_back(h);
                    break;
                }
                remove_inline(store, block);
                if (vertical_side(s)) {
                    set_triple(block, s, LoopLabelAlignment::CENTER, std::nullopt);
                } else {
                    if (!left || !right) fail("self hyper loop without a leftmost or rightmost port");
                    const double left_y = store.port(holder.port(*left).port).position.y;
                    const double right_y = store.port(holder.port(*right).port).position.y;
                    // A smaller y is higher up, so the block starts at the upper of the loop's two
                    // end ports; a tie keeps the left one.
                    set_triple(block, s, LoopLabelAlignment::TOP, right_y < left_y ? right : left);
                }
                break;
            }
            case LoopKind::CORNER: {
                remove_inline(store, block);
                const PortSide ls = side_of(left);
                const PortSide rs = side_of(right);
                // The block starts at the loop's end port on the north or south side and extends
                // from there towards the corner. A loop from north to east has its left edge at
                // the north port, and one from west to north has its right edge there.
                if (ls == PortSide::NORTH) {
                    set_triple(block, PortSide::NORTH, LoopLabelAlignment::LEFT, left);
                } else if (rs == PortSide::NORTH) {
                    set_triple(block, PortSide::NORTH, LoopLabelAlignment::RIGHT, right);
                } else if (ls == PortSide::SOUTH) {
                    set_triple(block, PortSide::SOUTH, LoopLabelAlignment::RIGHT, left);
                } else if (rs == PortSide::SOUTH) {
                    set_triple(block, PortSide::SOUTH, LoopLabelAlignment::LEFT, right);
                }
                break;
            }
            case LoopKind::OPPOSING:
            case LoopKind::THREE_SIDES: {
                const bool inline_labels = any_inline(store, block.labels);
                const auto& sides = loop.routing_sides;
                // An opposing loop occupies two sides but runs along three, so the choice goes by
                // the routing sides.
                if (!sides.contains(PortSide::NORTH)) {
                    set_triple(block, PortSide::SOUTH, LoopLabelAlignment::CENTER, std::nullopt);
                } else if (!sides.contains(PortSide::SOUTH)) {
                    set_triple(block, PortSide::NORTH, LoopLabelAlignment::CENTER, std::nullopt);
                } else if (sides.contains(PortSide::EAST) && !sides.contains(PortSide::WEST)) {
                    // An inline block sits on the loop's stretch along the side and therefore goes
                    // east; otherwise it goes north, at the end where this route begins. The
                    // western case below mirrors this.
                    if (inline_labels) {
                        set_triple(block, PortSide::EAST, LoopLabelAlignment::CENTER, std::nullopt);
                    } else {
                        set_triple(block, PortSide::NORTH, LoopLabelAlignment::LEFT, left);
                    }
                } else if (sides.contains(PortSide::WEST) && !sides.contains(PortSide::EAST)) {
                    if (inline_labels) {
                        set_triple(block, PortSide::WEST, LoopLabelAlignment::CENTER, std::nullopt);
                    } else {
                        set_triple(block, PortSide::NORTH, LoopLabelAlignment::RIGHT, right);
                    }
                }
                break;
            }
            case LoopKind::FOUR_SIDES:
                remove_inline(store, block);
                // The loop is open next to its leftmost port. If that port is on the north side
                // the stretch along the south is unbroken, so the block goes there.
                if (side_of(left) == PortSide::NORTH) {
                    set_triple(block, PortSide::SOUTH, LoopLabelAlignment::CENTER, std::nullopt);
                } else {
                    set_triple(block, PortSide::NORTH, LoopLabelAlignment::CENTER, std::nullopt);
                }
                break;
        }
    }
    if (sequenced) {
        if (!north.empty()) assign_one_sided_sequenced_side_and_alignment(store, holder, north, PortSide::NORTH);
        if (!south.empty()) assign_one_sided_sequenced_side_and_alignment(store, holder, south, PortSide::SOUTH);
    }

    const double width = store.node(holder.node).size.x;
    for (SelfHyperLoop& loop : holder.hyper_loops) {
        // Blocks without an alignment keep the position they have.
        if (!loop.labels || !loop.labels->alignment) continue;
        SelfHyperLoopLabels& block = *loop.labels;
        const auto port = [&]() -> const graph::LPort& {
            if (!block.label_port) fail("self-loop label block without its port");
            return store.port(holder.port(*block.label_port).port);
        };
        switch (*block.alignment) {
            case LoopLabelAlignment::CENTER:
                // Centred on the node, not on the loop: width 100 and a block 40 wide give x = 30.
                block.position.x = (width - block.size.x) * 0.5;
                break;
            case LoopLabelAlignment::LEFT:
                block.position.x = port().position.x + port().anchor.x;
                break;
            case LoopLabelAlignment::RIGHT:
                block.position.x = port().position.x + port().anchor.x - block.size.x;
                break;
            case LoopLabelAlignment::TOP:
                block.position.y = port().position.y + port().anchor.y;
                break;
        }
    }
}

// Spreads the labels of loops that follow each other along one side, working inwards from both
// ends. Loops near the left get blocks that end at the loop's right end, loops near the right get
// blocks that start at its left end, so the blocks lean outwards. The list is taken by value
// because it is sorted here.
void assign_one_sided_sequenced_side_and_alignment(LGraphArena& store, SelfLoopHolder& holder,
                                                   std::vector<std::size_t> loops, PortSide side) {
    {
        // The sort below goes by port id, so the ids are set to the list positions first.
        const std::vector<LPortId> ports = store.node(holder.node).ports;
        for (std::size_t i = 0; i < ports.size(); ++i) store.port(ports[i]).id = static_cast<std::int32_t>(i);
    }
    sort_orders::sort_by_leftmost_port_id(holder, store, loops, side);
    const bool north = side == PortSide::NORTH;
    const auto block = [&](std::size_t h) -> SelfHyperLoopLabels& {
        SelfHyperLoop& loop = holder.hyper_loop(h);
        if (!loop.labels) fail("sequenced self hyper loop without labels");
        return *loop.labels;
    };
    // Signed, so that an empty list gives j = -1 and neither the loop nor the last test below
    // reads an element.
    std::ptrdiff_t i = 0;
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(loops.size()) - 1;
    // The left half's labels end at their loop's right end, the right half's start at its left end.
    while (i < j) {
        const std::size_t first = loops[static_cast<std::size_t>(i)];
        const std::size_t last = loops[static_cast<std::size_t>(j)];
        const SelfHyperLoop& f = holder.hyper_loop(first);
        const SelfHyperLoop& l = holder.hyper_loop(last);
        // Clockwise order runs left to right on the north side and right to left on the south
        // side. A loop's right end is therefore its rightmost port in the north but its leftmost
        // port in the south.
        set_triple(block(first), side, LoopLabelAlignment::RIGHT, north ? f.rightmost_port : f.leftmost_port);
        set_triple(block(last), side, LoopLabelAlignment::LEFT, north ? l.leftmost_port : l.rightmost_port);
        ++i;
        --j;
    }
    // With an odd count one loop is left in the middle: of three, the first gets RIGHT, the third
    // LEFT and the second CENTER.
    if (i == j) set_triple(block(loops[static_cast<std::size_t>(i)]), side, LoopLabelAlignment::CENTER, std::nullopt);
}

// Turns slots into coordinates, gives each edge its bend points in the wanted style, sets the
// label blocks' distance from the node and widens the margin to hold it all. Slots, routing sides
// and label sides must be final.
void route_self_loops(LGraphArena& store, SelfLoopHolder& holder, LoopRoutingStyle style) {
    const graph::LNodeId node = holder.node;
    const double edge_spacing = spacing_of(store, node, copt::SPACING_EDGE_EDGE);
    const double label_spacing = spacing_of(store, node, copt::SPACING_EDGE_LABEL);
    const double self_loop_spacing = spacing_of(store, node, copt::SPACING_NODE_SELF_LOOP);
    // A working copy that grows as loops are routed and is written back once at the end.
    morvik::graph::Spacing margins = store.node(node).margin;
    const double width = store.node(node).size.x;
    const double height = store.node(node).size.y;

    // The tallest label block in each slot of the north and south sides.
    PerSide<std::vector<double>> label_heights;
    for (const PortSide side : {PortSide::NORTH, PortSide::SOUTH}) {
        // A height of 0 marks a slot without labels on that side.
        label_heights[side_index(side)].assign(
            static_cast<std::size_t>(std::max(0, holder.routing_slot_count[side_index(side)])), 0.0);
    }
    for (const SelfHyperLoop& loop : holder.hyper_loops) {
        if (!loop.labels || !vertical_side(loop.labels->side)) continue;
        const PortSide side = loop.labels->side;
        std::vector<double>& heights = label_heights[side_index(side)];
        const std::int32_t slot = loop.routing_slot[side_index(side)];
        if (slot < 0 || static_cast<std::size_t>(slot) >= heights.size()) fail("routing slot outside its side's slot list");
        heights[static_cast<std::size_t>(slot)] = max_keeping(heights[static_cast<std::size_t>(slot)], loop.labels->size.y);
    }

    // All slot coordinates are worked out before the first widening, so they rest on the margin
    // the node came with. Mixed into the routing below, they would drift outwards with each loop.
    SlotCoordinates slots;
    for (const PortSide side : SIDES_CLOCKWISE) {
        const std::size_t count = static_cast<std::size_t>(std::max(0, holder.routing_slot_count[side_index(side)]));
        std::vector<double>& list = slots.slots[side_index(side)];
        list.reserve(count);
        // The room a slot's labels take on its outer side, with label spacing added only where
        // there is a label.
        const auto g = [&](std::size_t i) {
            const double h = label_heights[side_index(side)][i];
            return h > 0 ? h + label_spacing : h;
        };
        for (std::size_t i = 0; i < count; ++i) {
            double c = 0.0;
            switch (side) {
                case PortSide::NORTH:
                    // With a top margin of 5, self-loop spacing 10, edge spacing 8, label spacing
                    // 2 and a label 12 high in slot 0, slot 0 is at -15 and slot 1 at -15 - (14 +
                    // 8) = -37. The label's top is at -29, which leaves the 8 between it and the
                    // next loop.
                    c = i == 0 ? -(margins.top + self_loop_spacing) : list[i - 1] - (g(i - 1) + edge_spacing);
                    break;
                case PortSide::SOUTH:
                    c = i == 0 ? margins.bottom + height + self_loop_spacing : list[i - 1] + g(i - 1) + edge_spacing;
                    break;
                case PortSide::EAST:
                    // East and west slots are spaced by the edge spacing alone, as label_heights
                    // is filled for north and south only.
                    c = i == 0 ? margins.right + width + self_loop_spacing : list[i - 1] + edge_spacing;
                    break;
                default:
                    c = i == 0 ? -(margins.left + self_loop_spacing) : list[i - 1] - edge_spacing;
                    break;
            }
            list.push_back(c);
        }
    }

    std::vector<KVector> route;
    std::vector<PortSide> stretch_sides;
    for (SelfHyperLoop& loop : holder.hyper_loops) {
        for (const std::size_t e : loop.edges) {
            const SelfLoopEdge& edge = holder.edge(e);
            const LPortId sp = holder.port(edge.source).port;
            const LPortId tp = holder.port(edge.target).port;
            const PortSide source_side = store.port(sp).side;
            const PortSide target_side = store.port(tp).side;
            route.clear();
            // Kept in step with route: the first stretch runs along the source's side, and each
            // corner added below starts a stretch along the next side.
            stretch_sides.assign(1, source_side);
            add_outer_bend_point(store, loop, sp, slots, route);
            if (target_side == PortSide::UNDEFINED) fail("self-loop port without a side");
            if (source_side != target_side) {
                bool clockwise_route = true;
                // Neighbouring sides are joined directly. For opposite sides the loop's routing
                // sides decide: from north to south the edge goes by the east if the loop runs
                // along east, and otherwise by the west.
                if (target_side == counter_clockwise(source_side)) {
                    clockwise_route = false;
                } else if (target_side != clockwise(source_side)) {
                    clockwise_route = loop.routing_sides.contains(clockwise(source_side));
                }
                // Asked for this edge's own labels, so other edges of the same loop keep to the
                // plain slot.
                const bool inline_block = loop.labels && any_inline(store, store.edge(edge.edge).labels);
                PortSide a = source_side;
                while (a != target_side) {
                    const PortSide b = clockwise_route ? clockwise(a) : counter_clockwise(a);
                    // The corner lies where the slot lines of the two sides cross.
                    double ca = slots.of(loop, a);
                    double cb = slots.of(loop, b);
                    if (inline_block) {
                        const SelfHyperLoopLabels& block = *loop.labels;
                        const auto outward = [&](PortSide side) {
                            switch (side) {
                                case PortSide::NORTH: return -block.size.y / 2;
                                case PortSide::SOUTH: return block.size.y / 2;
                                case PortSide::EAST: return block.size.x / 2;
                                default: return -block.size.x / 2;
                            }
                        };
                        // An inline block starts right at the slot, so moving the line out by half
                        // the block's size takes it through the block's middle. With an east slot
                        // at 120 and a block 30 wide, the block spans 120 to 150 and the line runs
                        // at 135.
                        if (a == block.side) {
                            ca += outward(a);
                        } else if (b == block.side) {
                            cb += outward(b);
                        }
                    }
                    // On north and south the slot of a is a y coordinate and that of b an x, hence
                    // the exchange. A north slot at -20 and an east slot at 130 meet at (130,
                    // -20).
                    route.push_back(vertical_side(a) ? KVector{cb, ca} : KVector{ca, cb});
                    stretch_sides.push_back(b);
                    a = b;
                }
            }
            add_outer_bend_point(store, loop, tp, slots, route);

            std::vector<KVector> bend_points;
            switch (style) {
                case LoopRoutingStyle::ORTHOGONAL:
                    bend_points = route;
                    break;
                case LoopRoutingStyle::POLYLINE:
                    bend_points = polyline_points(route, anchor_point(store, sp), anchor_point(store, tp));
                    break;
                case LoopRoutingStyle::SPLINES:
                    bend_points = spline_points(route, stretch_sides, anchor_point(store, sp), anchor_point(store, tp),
                                                label_spacing);
                    break;
            }
            // Must come before the move below, which leaves bend_points with unspecified content.
            for (const KVector& p : bend_points) widen(margins, p, width, height);
            store.edge(edge.edge).bend_points = std::move(bend_points);
        }

        if (!loop.labels) continue;
        SelfHyperLoopLabels& block = *loop.labels;
        // An inline block touches the slot line, because the edge runs through it; other blocks
        // keep the label spacing from the line.
        const double gap = any_inline(store, block.labels) ? 0.0 : label_spacing;
        switch (block.side) {
            case PortSide::NORTH:
                block.position.y = slots.of(loop, PortSide::NORTH) - (gap + block.size.y);
                break;
            case PortSide::SOUTH:
                block.position.y = slots.of(loop, PortSide::SOUTH) + gap;
                break;
            case PortSide::EAST:
                block.position.x = slots.of(loop, PortSide::EAST) + gap;
                break;
            case PortSide::WEST:
                block.position.x = slots.of(loop, PortSide::WEST) - (gap + block.size.x);
                break;
            default:
                break;
        }
        // Widening by two opposite corners takes in the whole block.
        widen(margins, block.position, width, height);
        widen(margins, {block.position.x + block.size.x, block.position.y + block.size.y}, width, height);
    }
    // The widened margin replaces the one the slots were measured from, so routing the node a
    // second time would place its loops farther out.
    store.node(node).margin = margins;
}

}  // namespace morvik::alg_layered::loops::routing
