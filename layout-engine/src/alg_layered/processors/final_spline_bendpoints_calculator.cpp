// Turns the spline segments that the spline router left on the graph into bend points: control
// points per segment and edge, joined per edge chain into one polyline, which becomes the Bezier
// control points of a clamped cubic B-spline on the chain's surviving edge.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <cstddef>
#include <optional>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/p5edges/spline_segment_store.hpp"
#include "alg_layered/p5edges/splines/nub_spline.hpp"
#include "alg_layered/p5edges/splines/splines_math.hpp"
#include "alg_layered/processors/final_spline_bendpoints_calculator.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::processors::final_spline_bendpoints_calculator {

namespace {

using core::options_gen::PortSide;
using graph::KVector;
using p5edges::SplineSegmentStore;
using p5edges::splines::EdgeInformation;
using p5edges::splines::SplineSegment;
namespace ip = internal_properties;
namespace splines_math = p5edges::splines_math;

// How far a conservative route leaves its port in the port's direction, at most.
constexpr double PORT_DIRECTION_LENGTH = 5.0;

// For callers that cannot go on without a node. Where a missing end is acceptable, end_node
// returns an empty optional instead.
LNodeId node_of(const LGraphArena& store, LPortId p) {
    const auto& n = store.port(p).node;
    if (!n) fail(debug_text(p) + " has no node");
    return *n;
}

// Adds up node position, port position within the node and anchor within the port: a node at (100,
// 50), a port at (30, 10) and an anchor at (0, 5) give (130, 65).
KVector absolute_anchor(const LGraphArena& store, LPortId p) {
    const auto& port = store.port(p);
    const auto& node = store.node(node_of(store, p));
    return {node.position.x + port.position.x + port.anchor.x, node.position.y + port.position.y + port.anchor.y};
}

// Fails when the property is missing, so has_routing_height has to be asked first. The value is
// used as a y coordinate next to absolute anchors.
double ns_height(const LGraphArena& store, LPortId p) {
    if (const double* y = store.port(p).properties.find(ip::SPLINE_NS_PORT_Y_COORD)) return *y;
    fail("SPLINE_NS_PORT_Y_COORD not set on north/south port");
}

// A north or south port that the north/south port postprocessor gave a routing height. The port of
// an external-port dummy never gets one, nor does the port of a compound node that its nested graph
// turned onto the north or south side after the north/south ports were handled; their routes start
// and end at their plain anchors.
bool has_routing_height(const LGraphArena& store, LPortId p) {
    const PortSide side = store.port(p).side;
    if (side != PortSide::NORTH && side != PortSide::SOUTH) return false;
    if (store.node(node_of(store, p)).node_type == NodeType::EXTERNAL_PORT) return false;
    return store.port(p).properties.has(ip::SPLINE_NS_PORT_Y_COORD);
}

// Angles for a y axis that grows downwards: the sine is -1 for NORTH, which leads up, and 1 for
// SOUTH. Any side not listed gets 0 and points towards larger x.
double side_angle(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return 4.71238898038469;
        case PortSide::SOUTH: return std::numbers::pi / 2;
        case PortSide::WEST: return std::numbers::pi;
        default: return 0.0;
    }
}

// The step out of a port: the unit step of its side scaled to 5, cut per coordinate to the distance d.
KVector port_direction_step(PortSide side, const KVector& d) {
    const double angle = side_angle(side);
    const KVector v{PORT_DIRECTION_LENGTH * std::cos(angle), PORT_DIRECTION_LENGTH * std::sin(angle)};
    // Each coordinate takes whichever value is smaller in magnitude, so the step does not
    // overshoot the next point. For angle 0 and d = (3, 20) the unit step is (5, 0) and the result
    // (3, 0); with d = (12, 20) it is (5, 0).
    return {std::abs(v.x) < std::abs(d.x) ? v.x : d.x, std::abs(v.y) < std::abs(d.y) ? v.y : d.y};
}

// Sums the edges over all ports of the node, in one direction. A missing node gives 0, which lets
// sloppy_points compare ends that have been cut off.
std::size_t edge_count(const LGraphArena& store, std::optional<LNodeId> node, bool outgoing) {
    if (!node) return 0;
    std::size_t count = 0;
    for (const LPortId p : store.node(*node).ports) {
        count += outgoing ? store.port(p).outgoing_edges.size() : store.port(p).incoming_edges.size();
    }
    return count;
}

// The node of one end of the edge, or none once a joiner has cut the edge loose from it.
std::optional<LNodeId> end_node(const LGraphArena& store, const std::optional<LPortId>& port) {
    if (!port) return std::nullopt;
    return store.port(*port).node;
}

// Bundles the graph store with the options read once in process. control_points computes the
// points of one edge in one segment without changing the store; spline_of later joins the stored
// points and writes to the edges.
struct Calculator {
    LGraphArena& store;
    // Horizontal distance between segments of neighbouring rank, multiplied by the rank in
    // conservative_points.
    double edge_edge;
    double edge_node;
    options_gen::SplineRoutingMode mode;
    // True when a post-compaction strategy other than NONE is set; passes_compaction_test accepts
    // every segment otherwise.
    bool compacted;

    bool passes_compaction_test(const SplineSegment& s) const {
        if (!compacted) return true;
        const double x0 = s.bounding_box.x;
        const double x1 = s.bounding_box.x + s.bounding_box.width;
        // A route joined by multi-edge wrapping keeps the end marks of its pieces at the breaking
        // points, which have left the layers by now; such an end has no layer to measure and passes.
        const auto layer_width = [&](LNodeId n) -> std::optional<double> {
            const auto& layer = store.node(n).layer;
            if (!layer) return std::nullopt;
            return store.layer(*layer).size.x;
        };
        if (s.initial_segment && s.source_node) {
            const auto& n = store.node(*s.source_node);
            const std::optional<double> w = layer_width(*s.source_node);
            // Compares the gap between the source node's right border and the segment with the
            // layer width less half the node width. In a layer 60 wide, a node 40 wide at x = 0
            // allows a gap of 40, so a segment starting at 90, with a gap of 50, is refused.
            if (w && x0 - (n.position.x + n.size.x) > *w - 0.5 * n.size.x) return false;
        }
        if (s.last_segment && s.target_node) {
            const auto& n = store.node(*s.target_node);
            const std::optional<double> w = layer_width(*s.target_node);
            // The mirrored test: the gap runs from the segment's right border to the target node's
            // left border.
            if (w && n.position.x - x1 > *w - 0.5 * n.size.x) return false;
        }
        return true;
    }

    // Builds a route with right angles: along the start height to the vertical line at cx, along
    // that line, and on at the end height to the right border. That makes four points, or five for
    // a segment shared by several edges.
    std::vector<KVector> conservative_points(const SplineSegment& s, const EdgeInformation& info) const {
        const double x0 = s.bounding_box.x;
        const double x1 = s.bounding_box.x + s.bounding_box.width;
        double cx = x0;
        if (!s.is_west_of_initial_layer) cx += edge_node;
        // With x0 = 100, edge_node = 10, edge_edge = 8, rank 2 and no x_delta, the vertical line
        // stands at 100 + 10 + 16 = 126.
        cx += static_cast<double>(s.rank) * edge_edge + s.x_delta;
        std::vector<KVector> points{{x0, info.start_y}, {cx, info.start_y}};
        // The edges of a shared segment get this same point on the same vertical line, whatever
        // their own start and end heights are.
        if (s.edges.size() > 1) points.push_back({cx, s.center_control_point_y});
        points.push_back({cx, info.end_y});
        points.push_back({x1, info.end_y});
        return points;
    }

    // Whether the line from a to b stays clear of the node beside `node` at position id + offset.
    bool side_is_free(LNodeId node, std::int32_t offset, const KVector& a, const KVector& b) const {
        const auto& layer = store.node(node).layer;
        if (!layer) return false;
        const auto& nodes = store.layer(*layer).nodes;
        // Relies on the node ids being positions within the layer, as process sets them before any
        // points are computed. The signed 64-bit sum can hold -1 for the place before the first
        // node, which the next line treats as free.
        const std::int64_t position = static_cast<std::int64_t>(store.node(node).id) + offset;
        if (position < 0 || position >= static_cast<std::int64_t>(nodes.size())) return true;
        const auto& neighbour = store.node(nodes[static_cast<std::size_t>(position)]);
        const morvik::graph::RuvRectangle box{
            neighbour.position.x - neighbour.margin.left, neighbour.position.y - neighbour.margin.top,
            neighbour.size.x + neighbour.margin.left + neighbour.margin.right,
            neighbour.size.y + neighbour.margin.top + neighbour.margin.bottom};
        const auto inside = [&](const KVector& p) {
            return p.x > box.x && p.x < box.x + box.width && p.y > box.y && p.y < box.y + box.height;
        };
        // The second half covers a line that lies wholly within the box and so meets none of its
        // borders.
        return !(splines_math::rect_intersects_line(box, a.x, a.y, b.x, b.y) || (inside(a) && inside(b)));
    }

    // Tries to get by with a single bend point in the middle. An end whose way is blocked by the
    // neighbouring node falls back to the two right-angled points of the conservative route on its
    // own side.
    std::vector<KVector> sloppy_points(const SplineSegment& s, LEdgeId e, const EdgeInformation& info) const {
        const double x0 = s.bounding_box.x;
        const double x1 = s.bounding_box.x + s.bounding_box.width;
        const double sy = info.start_y;
        const double ey = info.end_y;
        const double cx = (x0 + x1) * 0.5;
        // An end that a joiner already cut off counts as a node without edges.
        const std::size_t out = edge_count(store, end_node(store, store.edge(e).source), true);
        const std::size_t in = edge_count(store, end_node(store, store.edge(e).target), false);
        const double sign = out == in ? 0.0 : (out > in ? 1.0 : -1.0);
        // Moves the bend away from the middle height, towards the end height if the source node
        // has more outgoing edges than the target node has incoming ones, and towards the start
        // height in the reverse case. From 0 to 100 that gives 90 or 10, and 50 when the counts
        // are equal.
        const double cy = (sy + ey) * 0.5 + (ey - sy) * (sign * 0.4);
        if (!s.source_port || !s.target_port) fail("spline segment without ports");
        const KVector ps = absolute_anchor(store, *s.source_port);
        const KVector pt = absolute_anchor(store, *s.target_port);
        // The curve itself is not tested for collisions. The straight lines from the source anchor
        // to m and from m to the target anchor stand in for it.
        const KVector m = splines_math::approximate_bezier_segment(2, {ps, {cx, cy}, pt}).front();
        // Selects the neighbour in the direction of travel: an edge that runs down may hit the
        // node after the source in its layer and the node before the target in its own, hence the
        // opposite sign for the target.
        const std::int32_t down = ey > sy ? 1 : -1;
        const bool source_free = info.normal_source_node && store.node(node_of(store, *s.source_port)).layer &&
                                 side_is_free(node_of(store, *s.source_port), down, ps, m);
        const bool target_free = info.normal_target_node && store.node(node_of(store, *s.target_port)).layer &&
                                 side_is_free(node_of(store, *s.target_port), -down, m, pt);
        if (source_free && target_free) return {{cx, cy}};
        std::vector<KVector> points;
        // With just the source blocked the result is (x0, sy), (cx, sy); with both ends blocked it
        // has four points and matches a right-angled route through the middle of the segment.
        if (!source_free) {
            points.push_back({x0, sy});
            points.push_back({cx, sy});
        }
        if (!target_free) {
            points.push_back({cx, ey});
            points.push_back({x1, ey});
        }
        return points;
    }

    // Chooses the shape of one edge within one segment. The order of the tests counts: straight
    // segments come first, then inverted ends, which must not reach the sloppy route, and what
    // remains is routed conservatively.
    std::vector<KVector> control_points(const SplineSegment& s, LEdgeId e) const {
        const EdgeInformation* info = s.information_of(e);
        if (info == nullptr) fail("edge information missing");
        if (s.edges.size() <= 1 && s.is_straight) {
            // A straight segment needs one point, the middle of its box at the centre height.
            return {{(s.bounding_box.width) * 0.5 + s.bounding_box.x, s.center_control_point_y}};
        }
        if (info->inverted_left || info->inverted_right) {
            std::vector<KVector> points = conservative_points(s, *info);
            // An inverted end lies on the opposite border of the segment. In a box from 100 to
            // 140, inverted_left makes the route start at 140, go to the vertical line and return
            // to 140.
            if (info->inverted_left) points.front().x = s.bounding_box.x + s.bounding_box.width;
            if (info->inverted_right) points.back().x = s.bounding_box.x;
            return points;
        }
        // Shared segments are excluded because their edges have to meet at the common centre
        // point, which sloppy_points does not produce.
        if (mode == options_gen::SplineRoutingMode::SLOPPY && (info->normal_source_node || info->normal_target_node) &&
            s.edges.size() == 1 && passes_compaction_test(s)) {
            return sloppy_points(s, e, *info);
        }
        return conservative_points(s, *info);
    }

    // Joins the bend points of all edges in the chain between the anchors of the surviving edge,
    // then replaces that polyline by spline control points. It needs the points of every segment
    // in the chain to be on the edges already.
    StepResult spline_of(LEdgeId start) {
        const auto* chain_found = store.edge(start).properties.find(ip::SPLINE_EDGE_CHAIN);
        if (chain_found == nullptr) fail(debug_text(start) + " has no edge chain");
        const std::vector<LEdgeId> chain = *chain_found;
        if (chain.empty()) return {};
        // Without a recorded surviving edge the first edge of the chain takes the result. Both
        // ends of that edge must still be attached, since they supply the first and last point.
        const LEdgeId surviving = store.edge(start).properties.try_get(ip::SPLINE_SURVIVING_EDGE).value_or(chain.front());
        const auto& source = store.edge(surviving).source;
        const auto& target = store.edge(surviving).target;
        if (!source || !target) fail(debug_text(surviving) + " has lost an end");
        const NodeType type = store.node(node_of(store, *source)).node_type;
        if (type != NodeType::NORMAL && type != NodeType::EXTERNAL_PORT && type != NodeType::NORTH_SOUTH_PORT &&
            type != NodeType::BREAKING_POINT) {
            // Kept as worded, although the source node is the one tested.
            return std::unexpected("The target node of the edge must be a normal node or a northSouthPort.");
        }
        std::vector<KVector> points{absolute_anchor(store, *source)};
        // Goes straight up or down from the anchor to the routing height, so x stays the same.
        if (has_routing_height(store, *source)) points.push_back({points.front().x, ns_height(store, *source)});
        // Midpoints stand only before the second, fourth, ... edge that contributes bend points.
        bool flag = false;
        // Read just when flag is set, which happens after a contributing edge has filled it. Edges
        // without bend points change neither value.
        KVector last{};
        for (const LEdgeId e : chain) {
            auto& bends = store.edge(e).bend_points;
            if (bends.empty()) continue;
            if (flag) points.push_back({(last.x + bends.front().x) * 0.5, (last.y + bends.front().y) * 0.5});
            flag = !flag;
            last = bends.back();
            points.insert(points.end(), bends.begin(), bends.end());
            // The points now live in the polyline. Left in place on the surviving edge, they would
            // precede the Bezier points that are appended at the end.
            bends.clear();
        }
        const KVector target_anchor = absolute_anchor(store, *target);
        // The reverse of the source side: the routing height comes before the anchor, so that the
        // polyline ends at the port.
        if (has_routing_height(store, *target)) points.push_back({target_anchor.x, ns_height(store, *target)});
        points.push_back(target_anchor);
        if (mode == options_gen::SplineRoutingMode::CONSERVATIVE) {
            const KVector d0{points[1].x - points[0].x, points[1].y - points[0].y};
            const KVector step0 = port_direction_step(store.port(*source).side, d0);
            // points[1] exists even when no edge contributed a point, because both anchors have
            // been added by now.
            points.insert(points.begin() + 1, {points[0].x + step0.x, points[0].y + step0.y});
            // Read after the insertion above, so the new point can be the neighbour of the end.
            // Anchors at (0, 0) and (20, 0) with ports facing each other first gain (5, 0); the
            // distance left is 15, and (15, 0) follows.
            const KVector& second_last = points[points.size() - 2];
            const KVector& end = points.back();
            const KVector d1{second_last.x - end.x, second_last.y - end.y};
            const KVector step1 = port_direction_step(store.port(*target).side, d1);
            // Computed into its own variable because second_last and end refer into the vector,
            // and inserting may invalidate them.
            const KVector inserted{end.x + step1.x, end.y + step1.y};
            points.insert(points.end() - 1, inserted);
        }
        auto spline = p5edges::splines::NubSpline::new_clamped(3, std::move(points));
        std::vector<KVector> bezier = spline.get_bezier_cp();
        // pop_back on an empty vector is undefined, hence the test. The last control point is not
        // stored among the bend points.
        if (!bezier.empty()) bezier.pop_back();
        auto& out = store.edge(surviving).bend_points;
        out.insert(out.end(), bezier.begin(), bezier.end());
        return {};
    }
};

}  // namespace

// Works in two passes over the route starts: the first turns segments into bend points on their
// edges, the second joins chains into splines. The first must be complete because one segment can
// supply edges of several chains.
StepResult process(LGraphArena& store, graph::LGraphId graph) {
    auto& properties = store.graph(graph).properties;
    Calculator calc{store, properties.get(options_gen::SPACING_EDGE_EDGE_BETWEEN_LAYERS),
                    properties.get(options_gen::SPACING_EDGE_NODE_BETWEEN_LAYERS),
                    properties.get(options_gen::EDGE_ROUTING_SPLINES_MODE),
                    properties.get(options_gen::COMPACTION_POST_COMPACTION_STRATEGY) !=
                        options_gen::GraphCompactionStrategy::NONE};
    const std::vector<graph::LayerId> layers = store.graph(graph).layers;
    for (const graph::LayerId l : layers) {
        std::int32_t position = 0;
        // side_is_free looks up neighbours by these ids, so they have to be in place before the
        // segments are expanded.
        for (const LNodeId n : store.layer(l).nodes) store.node(n).id = position++;
    }
    SplineSegmentStore segments;
    // Copied before the property is removed; the handled marks are set on this copy. Without a
    // stored property the list stays empty, and any index in a route then fails the range check.
    if (const SplineSegmentStore* found = properties.find(ip::SPLINE_SEGMENT_STORE)) segments = *found;
    properties.unset(ip::SPLINE_SEGMENT_STORE);

    std::vector<LEdgeId> starts;
    for (const graph::LayerId l : layers) {
        for (const LNodeId n : store.layer(l).nodes) {
            for (const LPortId p : store.node(n).ports) {
                for (const LEdgeId e : store.port(p).outgoing_edges) {
                    const auto& edge = store.edge(e);
                    // Leaves out edges whose two ends lie on the same node. The first condition
                    // keeps two missing ends from counting as equal.
                    if (end_node(store, edge.source) && end_node(store, edge.source) == end_node(store, edge.target)) {
                        continue;
                    }
                    if (edge.properties.has(ip::SPLINE_ROUTE_START)) starts.push_back(e);
                }
            }
        }
    }

    for (const LEdgeId start : starts) {
        const std::vector<std::int32_t> route = store.edge(start).properties.get(ip::SPLINE_ROUTE_START);
        for (const std::int32_t index : route) {
            if (index < 0 || static_cast<std::size_t>(index) >= segments.segments.size()) {
                fail("spline segment " + std::to_string(index) + " is not in the store");
            }
            SplineSegment& s = segments.segments[static_cast<std::size_t>(index)];
            // A segment can be named by several routes, and its first visit adds the points for
            // all its edges. A second visit would add them again.
            if (s.handled) continue;
            s.handled = true;
            for (const LEdgeId e : s.edges) {
                const std::vector<KVector> points = calc.control_points(s, e);
                if (s.edges.size() <= 1 && s.is_straight) {
                    auto& bends = store.edge(s.edges.front()).bend_points;
                    bends.insert(bends.end(), points.begin(), points.end());
                } else {
                    auto& bends = store.edge(e).bend_points;
                    bends.insert(bends.end(), points.begin(), points.end());
                }
            }
            // Turns the entire list gathered on each edge so far, so the points of segments
            // handled earlier are reversed along with the new ones.
            if (s.inverse_order) {
                for (const LEdgeId e : s.edges) {
                    auto& bends = store.edge(e).bend_points;
                    std::reverse(bends.begin(), bends.end());
                }
            }
        }
        // Removed once the route has been expanded; starts still holds the edge for the second
        // pass.
        store.edge(start).properties.unset(ip::SPLINE_ROUTE_START);
    }

    for (const LEdgeId start : starts) {
        // The first error ends the run, and the edges that follow in starts keep their
        // SPLINE_EDGE_CHAIN and their raw bend points.
        if (auto ok = calc.spline_of(start); !ok) return ok;
        store.edge(start).properties.unset(ip::SPLINE_EDGE_CHAIN);
    }
    return {};
}

}  // namespace morvik::alg_layered::processors::final_spline_bendpoints_calculator
