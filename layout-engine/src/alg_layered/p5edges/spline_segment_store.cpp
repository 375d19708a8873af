/*
 * Builds the segments of a spline routing gap from ports and edges, and renders the routing data
 * as text. Both factories take the same path: they put the ports into the left and right sets,
 * read attachment heights through anchor_y, derive the bounding box and the vertical run from
 * those heights, and hand the edges to add_edge. The heights are copied into the segment, so node
 * and port positions must be settled first; later moves do not reach it. Ordering data such as
 * rank, weights and dependency lists keeps its defaults here. The text functions nest from store
 * to segment to edge record.
 */
#include "alg_layered/p5edges/spline_segment_store.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "core/javacompat/math_min_max.hpp"
#include "core/util/java_text.hpp"
#include "fail.hpp"

namespace morvik::alg_layered::p5edges {

namespace splines {

using core::javacompat::math_max;
using core::javacompat::math_min;
using core::options_gen::PortSide;

namespace {

LNodeId owner_of(const LGraphArena& arena, LPortId port) {
    const auto& node = arena.port(port).node;
    if (!node) fail(debug_text(port) + " has no node");
    return *node;
}

// Breaking points count as normal nodes here; every other node type gives false.
bool is_normal(const LGraphArena& arena, LPortId port) {
    const NodeType type = arena.node(owner_of(arena, port)).node_type;
    return type == NodeType::NORMAL || type == NodeType::BREAKING_POINT;
}

void push_unique(std::vector<LPortId>& ports, LPortId port) {
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
}

// The vertical run of a segment between its upper end `top` and lower end `bottom`, centred at `c`.
void set_vertical_run(SplineSegment& segment, double top, double bottom, double c) {
    // Both ends are pulled a tenth of the way towards the centre: top 10, bottom 30 and c 20 give
    // about 11 and 29.
    segment.hyper_edge_top_y_pos = 0.9 * top + CENTER_WEIGHT * c;
    segment.hyper_edge_bottom_y_pos = 0.9 * bottom + CENTER_WEIGHT * c;
    segment.center_control_point_y = c;
}

}  // namespace

double anchor_y(const LGraphArena& arena, LPortId port) {
    const auto& p = arena.port(port);
    // The owner is looked up before the stored height, so a port without a node fails even if it
    // has one.
    const auto& node = arena.node(owner_of(arena, port));
    // The port of a north or south external-port dummy never gets a routing height of its own, nor
    // does the port of a compound node that its nested graph turned onto the north or south side
    // after the north/south ports were handled: their edges attach at their plain anchors.
    if ((p.side == PortSide::NORTH || p.side == PortSide::SOUTH) && node.node_type != NodeType::EXTERNAL_PORT) {
        // The stored height is returned as it stands, with no node or port position added. If the
        // property is absent, the plain anchor below applies.
        if (const double* y = p.properties.find(internal_properties::SPLINE_NS_PORT_Y_COORD)) return *y;
    }
    return node.position.y + p.position.y + p.anchor.y;
}

void SplineSegment::add_edge(const LGraphArena& arena, LEdgeId edge) {
    if (std::find(edges.begin(), edges.end(), edge) == edges.end()) edges.push_back(edge);
    const LPortId source = arena.edge_source_port(edge);
    const LPortId target = arena.edge_target_port(edge);
    EdgeInformation info;
    // A snapshot of the heights at the time of the call; it is not refreshed when the ports move.
    info.start_y = anchor_y(arena, source);
    info.end_y = anchor_y(arena, target);
    info.normal_source_node = is_normal(arena, source);
    info.normal_target_node = is_normal(arena, target);
    info.inverted_left = arena.port(source).side == PortSide::WEST;
    info.inverted_right = arena.port(target).side == PortSide::EAST;
    edge_information.emplace_back(edge, info);
}

// The pointer leads into edge_information, so a later add_edge on this segment may leave it
// dangling.
const EdgeInformation* SplineSegment::information_of(LEdgeId edge) const noexcept {
    for (const auto& [e, info] : edge_information) {
        if (e == edge) return &info;
    }
    return nullptr;
}

SplineSegment SplineSegment::new_hyper(const LGraphArena& arena, LPortId port,
                                       const std::vector<std::pair<SideToProcess, LEdgeId>>& pairs,
                                       SideToProcess side) {
    SplineSegment segment;
    (side == SideToProcess::RIGHT ? segment.right_ports : segment.left_ports).push_back(port);
    // The bounds start beyond every finite height, so the first opposite port replaces both. With
    // no pairs they would stay infinite and spread into the vertical run, which is why the pairs
    // must not be empty.
    double ymin = std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();
    for (const auto& [s, e] : pairs) {
        const LPortId source = arena.edge_source_port(e);
        // Relies on each edge touching the port: when the port is not the source, the source is
        // taken as the far end without checking the target.
        const LPortId opposite = source == port ? arena.edge_target_port(e) : source;
        // Several edges may lead to the same opposite port, which must be listed only once.
        push_unique(s == SideToProcess::RIGHT ? segment.right_ports : segment.left_ports, opposite);
        const double y = anchor_y(arena, opposite);
        // A NaN height changes neither bound.
        if (y < ymin) ymin = y;
        if (y > ymax) ymax = y;
    }
    const double h = anchor_y(arena, port);
    const double top = math_min(h, ymin);
    // Only the vertical extent of the box is set here; its x and width are left alone.
    segment.bounding_box.y = top;
    segment.bounding_box.height = math_max(h, ymax) - top;
    // The box covers all heights, but the run reaches only to the nearest opposite port. With h 10
    // and opposites at 30 and 50, the box spans 10 to 50 while the run is built from 10 and 30
    // with centre 20.
    if (h < ymin) {
        set_vertical_run(segment, h, ymin, (h + ymin) * 0.5);
    } else {
        set_vertical_run(segment, ymax, h, (h + ymax) * 0.5);
    }
    for (const auto& pair : pairs) segment.add_edge(arena, pair.second);
    return segment;
}

SplineSegment SplineSegment::new_single(const LGraphArena& arena, LEdgeId edge, bool source_in_left,
                                        bool target_in_left) {
    SplineSegment segment;
    const LPortId source = arena.edge_source_port(edge);
    const LPortId target = arena.edge_target_port(edge);
    (source_in_left ? segment.left_ports : segment.right_ports).push_back(source);
    // Both ends may lie in the same set, and a self-loop may even name one port twice; it is then
    // stored once.
    push_unique(target_in_left ? segment.left_ports : segment.right_ports, target);
    segment.add_edge(arena, edge);
    const double s = anchor_y(arena, source);
    const double t = anchor_y(arena, target);
    // Either end may be the upper one. Source 40 and target 10 give a box from 10 with height 30,
    // centre 25, and run ends of about 11.5 and 38.5.
    const double low = math_min(s, t);
    const double high = math_max(s, t);
    segment.bounding_box.y = low;
    segment.bounding_box.height = high - low;
    set_vertical_run(segment, low, high, (s + t) * 0.5);
    // Strictly less than 0.2: heights 10 and 10.1 count as straight, 10 and 10.5 do not. The box
    // and run are filled in either way.
    segment.is_straight = std::abs(s - t) < 0.2;
    return segment;
}

namespace {

std::string bool_text(bool b) { return b ? "true" : "false"; }

template <class T>
std::string list_text(const std::vector<T>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        // Plain indices print as bare numbers, so {3, 7} becomes "[3, 7]"; other element types go
        // through their own debug_text. The choice is made at compile time, so the unused branch
        // is not instantiated.
        if constexpr (std::is_same_v<T, std::size_t>) {
            out += std::to_string(items[i]);
        } else {
            out += debug_text(items[i]);
        }
    }
    return out + "]";
}

template <class I>
std::string optional_text(const std::optional<I>& id) {
    return id ? debug_text(*id) : std::string("None");
}

std::string num(double v) { return core::util::double_text(v); }
// Without this overload a 32-bit integer would convert silently to double and print in the
// floating-point form.
std::string num(std::int32_t v) { return core::util::int_text(v); }

}  // namespace

std::string debug_text(const Dependency& dep) {
    return "Dependency { source: " + std::to_string(dep.source) + ", target: " + std::to_string(dep.target) +
           ", weight: " + num(dep.weight) + " }";
}

std::string debug_text(const EdgeInformation& info) {
    return "EdgeInformation { start_y: " + num(info.start_y) + ", end_y: " + num(info.end_y) +
           ", normal_source_node: " + bool_text(info.normal_source_node) +
           ", normal_target_node: " + bool_text(info.normal_target_node) +
           ", inverted_left: " + bool_text(info.inverted_left) + ", inverted_right: " + bool_text(info.inverted_right) +
           " }";
}

std::string debug_text(const SplineSegment& s) {
    // The entries are pairs, for which list_text has no form, so this list is assembled by hand in
    // the same bracketed style.
    std::string info = "[";
    for (std::size_t i = 0; i < s.edge_information.size(); ++i) {
        if (i) info += ", ";
        info += "(" + debug_text(s.edge_information[i].first) + ", " + debug_text(s.edge_information[i].second) + ")";
    }
    info += "]";
    // Fields are listed by hand in declaration order. A new member must be added here too, whereas
    // the defaulted equality picks it up by itself.
    return "SplineSegment { handled: " + bool_text(s.handled) + ", left_ports: " + list_text(s.left_ports) +
           ", right_ports: " + list_text(s.right_ports) + ", outgoing: " + list_text(s.outgoing) +
           ", incoming: " + list_text(s.incoming) + ", mark: " + num(s.mark) + ", inweight: " + num(s.inweight) +
           ", outweight: " + num(s.outweight) + ", rank: " + num(s.rank) + ", edges: " + list_text(s.edges) +
           ", is_straight: " + bool_text(s.is_straight) + ", bounding_box: " + debug_text(s.bounding_box) +
           ", is_west_of_initial_layer: " + bool_text(s.is_west_of_initial_layer) + ", x_delta: " + num(s.x_delta) +
           ", source_port: " + optional_text(s.source_port) + ", target_port: " + optional_text(s.target_port) +
           ", initial_segment: " + bool_text(s.initial_segment) + ", last_segment: " + bool_text(s.last_segment) +
           ", source_node: " + optional_text(s.source_node) + ", target_node: " + optional_text(s.target_node) +
           ", inverse_order: " + bool_text(s.inverse_order) +
           ", hyper_edge_top_y_pos: " + num(s.hyper_edge_top_y_pos) +
           ", hyper_edge_bottom_y_pos: " + num(s.hyper_edge_bottom_y_pos) +
           ", center_control_point_y: " + num(s.center_control_point_y) + ", edge_information: " + info + " }";
}

}  // namespace splines

std::string debug_text(const SplineSegmentStore& store) {
    return "SplineSegmentStore { segments: " + splines::list_text(store.segments) +
           ", deps: " + splines::list_text(store.deps) + " }";
}

std::string java_text(const SplineSegmentStore& store) { return debug_text(store); }

}  // namespace morvik::alg_layered::p5edges
