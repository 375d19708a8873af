/*
 * Changes nodes, ports, labels and edges of the graph in place and derives port sides, port
 * offsets and junction points from their coordinates. Port and node label positions count from the
 * node's top left corner, with y growing downwards. resize_node_constraints works out a size and
 * hands it to resize_node, which empties the size constraints, so a second call does nothing until
 * they are set again. Both settle a port's side before using it: an undefined side is computed
 * from the geometry once and then stored. The side and offset rules themselves work on plain
 * vectors, and the graph versions only fetch the numbers.
 */
#include "core/duvaved/duvaved.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fail.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::core::duvaved {

using graph::KVector;
using graph::KVectorChain;
using graph::NodeId;
using graph::PortId;
using options_gen::Direction;
using options_gen::PortConstraints;
using options_gen::PortSide;
using options_gen::SizeConstraint;
using options_gen::SizeOptions;

namespace {

const graph::RuvNode& port_parent(const graph::RuvGraph& graph, PortId port) {
    const graph::RuvPort& p = graph.port(port);
    // Sides and offsets are measured against the parent's size, so a port without a parent cannot
    // be handled.
    if (!p.parent) fail("port must have a parent node");
    return graph.node(*p.parent);
}

// The direction that decides the sides of a node's ports: its parent's, or its own at the top.
Direction port_direction(const graph::RuvGraph& graph, NodeId node) {
    const graph::RuvNode& n = graph.node(node);
    const graph::RuvNode& owner = n.parent ? graph.node(*n.parent) : n;
    return owner.properties.get(options_gen::DIRECTION);
}

// The port's stored side; an UNDEFINED side is computed from its position and stored.
PortSide fix_port_side(graph::RuvGraph& graph, PortId port, Direction direction) {
    PortSide side = graph.port(port).properties.get(options_gen::PORT_SIDE);
    if (side == PortSide::UNDEFINED) {
        side = calc_port_side(graph, port, direction);
        // Storing the side pins it: later resizes move the port with this border, even if its new
        // position would suggest another one.
        graph.port(port).properties.set(options_gen::PORT_SIDE, side);
    }
    return side;
}

// -1, 0 or +1; NaN for NaN, so that it equals no sign.
double sign_of(double v) {
    if (std::isnan(v)) return v;
    if (v > 0.0) return 1.0;
    if (v < 0.0) return -1.0;
    return 0.0;
}

}  // namespace

// The order is ports, then size, then labels. An undefined port side is computed from the node's
// stored size, so the old size must stay in place until the ports have moved. The labels use the
// old size saved in w0 and h0.
KVector resize_node(graph::RuvGraph& graph, NodeId node, double width, double height, bool move_ports,
                    bool move_labels) {
    const double w0 = graph.node(node).width;
    const double h0 = graph.node(node).height;

    // Without MINIMUM_SIZE the minimum stays 0, so the requested size is still kept from going
    // negative.
    KVector minimum{0.0, 0.0};
    {
        graph::PropertyMap& props = graph.node(node).properties;
        if (props.get(options_gen::NODE_SIZE_CONSTRAINTS).contains(SizeConstraint::MINIMUM_SIZE)) {
            minimum = props.get(options_gen::NODE_SIZE_MINIMUM);
            if (props.get(options_gen::NODE_SIZE_OPTIONS).contains(SizeOptions::DEFAULT_MINIMUM_SIZE)) {
                if (minimum.x <= 0.0) minimum.x = DEFAULT_MINIMUM_SIZE;
                if (minimum.y <= 0.0) minimum.y = DEFAULT_MINIMUM_SIZE;
            }
        }
    }

    const double w1 = max_ignoring_nan(width, minimum.x);
    const double h1 = max_ignoring_nan(height, minimum.y);
    // Going from 40 to 60 gives a ratio of 1.5 and a difference of 20. With an old size of 0 the
    // ratio is infinite or NaN and is returned like that, so callers must check before scaling
    // with it.
    const double rx = w1 / w0;
    const double ry = h1 / h0;
    const double dx = w1 - w0;
    const double dy = h1 - h0;

    if (move_ports) {
        const Direction direction = port_direction(graph, node);
        const PortConstraints constraints = graph.node(node).properties.get(options_gen::PORT_CONSTRAINTS);
        const bool fixed_pos = constraints == PortConstraints::FIXED_POS;
        // A zero old size gives no usable ratio; ports keep that coordinate then.
        const bool scale_x = w0 != 0.0;
        const bool scale_y = h0 != 0.0;
        const std::vector<PortId> ports = graph.node(node).ports;
        for (PortId port : ports) {
            const PortSide side = fix_port_side(graph, port, direction);
            graph::RuvPort& p = graph.port(port);
            // Across its border a port shifts by the full growth, even with FIXED_POS, so it keeps
            // its distance from the border. Along the border it scales, unless FIXED_POS holds it.
            // When a node grows from 40 by 20 to 60 by 30, an east port at (40, 10) moves to (60,
            // 15). The north and west borders lie at 0 and do not move, so their ports need no
            // shift.
            switch (side) {
                case PortSide::NORTH:
                    if (!fixed_pos && scale_x) p.x = p.x * rx;
                    break;
                case PortSide::EAST:
                    p.x = p.x + dx;
                    if (!fixed_pos && scale_y) p.y = p.y * ry;
                    break;
                case PortSide::SOUTH:
                    if (!fixed_pos && scale_x) p.x = p.x * rx;
                    p.y = p.y + dy;
                    break;
                case PortSide::WEST:
                    if (!fixed_pos && scale_y) p.y = p.y * ry;
                    break;
                case PortSide::UNDEFINED:
                    break;
            }
        }
    }

    // Written only now, since fix_port_side above still needed the old size.
    graph.node(node).width = w1;
    graph.node(node).height = h1;

    if (move_labels) {
        const std::vector<graph::LabelId> labels = graph.node(node).labels;
        for (graph::LabelId label : labels) {
            graph::RuvLabel& l = graph.label(label);
            const double cx = l.x + l.width / 2.0;
            const double cy = l.y + l.height / 2.0;
            // The label's centre as a fraction of the old size, so that the two diagonals of the
            // node become qx + qy = 1 and qx = qy.
            const double qx = cx / w0;
            const double qy = cy / h0;
            // Only labels on or beyond the rising diagonal, towards the right and bottom borders,
            // move. When a node of 100 by 100 grows by 40 and 20, a label centred at (90, 50)
            // belongs to the right border: it moves right by the full 40 and down by half of 20,
            // which is 10. A label with qx equal to qy stays.
            if (qx + qy >= 1.0) {
                if (cy >= 0.0 && qx - qy > 0.0) {
                    l.x = l.x + dx;
                    l.y = l.y + qy * dy;
                } else if (cx >= 0.0 && qx - qy < 0.0) {
                    l.x = l.x + qx * dx;
                    l.y = l.y + dy;
                }
            }
        }
    }

    // The request is now fulfilled; with the set empty, resize_node_constraints returns nothing
    // for this node.
    graph.node(node).properties.set(options_gen::NODE_SIZE_CONSTRAINTS, graph::EnumSet<SizeConstraint>{});
    return {rx, ry};
}

std::optional<KVector> resize_node_constraints(graph::RuvGraph& graph, NodeId node) {
    const graph::EnumSet<SizeConstraint> constraints = graph.node(node).properties.get(options_gen::NODE_SIZE_CONSTRAINTS);
    if (constraints.empty()) return std::nullopt;

    // Without PORTS both stay 0, and the minimum size in resize_node alone decides the result.
    double width = 0.0;
    double height = 0.0;
    if (constraints.contains(SizeConstraint::PORTS)) {
        // Each side starts with a gap of 2, so a side without ports asks for 2.
        double north = 2.0;
        double east = 2.0;
        double south = 2.0;
        double west = 2.0;
        const PortConstraints port_constraints = graph.node(node).properties.get(options_gen::PORT_CONSTRAINTS);
        const Direction direction = port_direction(graph, node);
        const bool fixed_pos = port_constraints == PortConstraints::FIXED_POS;
        const std::vector<PortId> ports = graph.node(node).ports;
        for (PortId port : ports) {
            const PortSide side = fix_port_side(graph, port, direction);
            const graph::RuvPort& p = graph.port(port);
            // Fixed ports cannot be spread out, so a side must reach the far end of its farthest
            // port: one at x 30 with width 10 needs 40. Other ports are lined up, each adding its
            // extent and a gap of 2, so two north ports of width 10 need 2 + 12 + 12 = 26.
            if (fixed_pos) {
                switch (side) {
                    case PortSide::NORTH: north = max_ignoring_nan(north, p.x + p.width); break;
                    case PortSide::SOUTH: south = max_ignoring_nan(south, p.x + p.width); break;
                    case PortSide::EAST: east = max_ignoring_nan(east, p.y + p.height); break;
                    case PortSide::WEST: west = max_ignoring_nan(west, p.y + p.height); break;
                    case PortSide::UNDEFINED: break;
                }
            } else {
                switch (side) {
                    case PortSide::NORTH: north += p.width + 2.0; break;
                    case PortSide::SOUTH: south += p.width + 2.0; break;
                    case PortSide::EAST: east += p.height + 2.0; break;
                    case PortSide::WEST: west += p.height + 2.0; break;
                    case PortSide::UNDEFINED: break;
                }
            }
        }
        // Opposite sides share one dimension, so the more demanding one decides it.
        width = max_ignoring_nan(north, south);
        height = max_ignoring_nan(east, west);
    }
    return resize_node(graph, node, width, height, true, true);
}

PortSide port_side_from_geometry(KVector position, KVector size, KVector node_size, Direction direction) {
    const double w = node_size.x;
    const double h = node_size.y;
    // A node with just one positive dimension still goes on to the tests below.
    if (w <= 0.0 && h <= 0.0) return PortSide::UNDEFINED;

    // A port that sticks out along the layout direction is decided at once, however close to a
    // corner it lies. With RIGHT, a port at x -1 is WEST even near the top. A port that stays
    // within those two borders falls through to the diagonals.
    switch (direction) {
        case Direction::RIGHT:
        case Direction::LEFT:
            if (position.x < 0.0) return PortSide::WEST;
            if (position.x + size.x > w) return PortSide::EAST;
            break;
        case Direction::DOWN:
        case Direction::UP:
            if (position.y < 0.0) return PortSide::NORTH;
            if (position.y + size.y > h) return PortSide::SOUTH;
            break;
        case Direction::UNDEFINED:
            break;
    }

    // The port's centre as fractions of the node size, which makes the diagonals the same for
    // every node shape. In a node of 100 by 100, a centre at (50, 10) gives u 0.5 and v 0.1: it
    // fails the WEST test because u - v is positive, fails the EAST test because u + v is below 1,
    // and is NORTH because v is below 0.5.
    const double u = (position.x + size.x / 2.0) / w;
    const double v = (position.y + size.y / 2.0) / h;
    // Both tests include equality, so ports centred on a diagonal, the corners included, become
    // WEST or EAST. The exact centre is WEST, as this test runs first.
    if (u + v <= 1.0 && u - v <= 0.0) return PortSide::WEST;
    if (u + v >= 1.0 && u - v >= 0.0) return PortSide::EAST;
    if (v < 0.5) return PortSide::NORTH;
    return PortSide::SOUTH;
}

double port_offset_from_geometry(KVector position, KVector size, KVector node_size, PortSide side) {
    switch (side) {
        // Measured from the port's edge that faces the node: at y -10 with height 8 the port ends
        // at -2, which gives 2. A port overlapping the border gives a negative offset.
        case PortSide::NORTH: return -(position.y + size.y);
        case PortSide::EAST: return position.x - node_size.x;
        case PortSide::SOUTH: return position.y - node_size.y;
        case PortSide::WEST: return -(position.x + size.x);
        case PortSide::UNDEFINED: return 0.0;
    }
    return 0.0;
}

PortSide calc_port_side(const graph::RuvGraph& graph, PortId port, Direction direction) {
    const graph::RuvNode& node = port_parent(graph, port);
    const graph::RuvPort& p = graph.port(port);
    return port_side_from_geometry({p.x, p.y}, {p.width, p.height}, {node.width, node.height}, direction);
}

double calc_port_offset(const graph::RuvGraph& graph, PortId port, PortSide side) {
    const graph::RuvNode& node = port_parent(graph, port);
    const graph::RuvPort& p = graph.port(port);
    return port_offset_from_geometry({p.x, p.y}, {p.width, p.height}, {node.width, node.height}, side);
}

void translate(graph::RuvGraph& graph, NodeId node, double dx, double dy) {
    // Only direct children are shifted; the positions stored for their own children, ports and
    // labels stay as they are.
    for (NodeId child : graph.node(node).children) {
        graph::RuvNode& c = graph.node(child);
        c.x += dx;
        c.y += dy;
    }
    const std::vector<graph::EdgeId> edges = graph.node(node).contained_edges;
    for (graph::EdgeId edge : edges) translate_edge(graph, edge, dx, dy);
}

void translate_edge(graph::RuvGraph& graph, graph::EdgeId edge, double dx, double dy) {
    const KVector offset{dx, dy};
    for (graph::SectionId section : graph.edge(edge).sections) {
        graph::RuvEdgeSection& s = graph.section(section);
        s.start += offset;
        for (KVector& bend : s.bend_points) bend += offset;
        s.end += offset;
    }
    for (graph::LabelId label : graph.edge(edge).labels) {
        graph::RuvLabel& l = graph.label(label);
        l.x += dx;
        l.y += dy;
    }
    graph::PropertyMap& props = graph.edge(edge).properties;
    KVectorChain junctions = props.get(options_gen::JUNCTION_POINTS);
    for (KVector& p : junctions) p += offset;
    props.set(options_gen::JUNCTION_POINTS, std::move(junctions));
}

void apply_vector_chain(graph::RuvGraph& graph, const KVectorChain& chain, graph::SectionId section) {
    // Also guards the range below, which leaves out the first and last point. Two points give an
    // empty range, which clears any old bend points.
    if (chain.size() < 2) fail("The vector chain must contain at least a source and a target point.");
    graph::RuvEdgeSection& s = graph.section(section);
    s.start = chain[0];
    s.bend_points.assign(chain.points.begin() + 1, chain.points.end() - 1);
    s.end = chain[chain.size() - 1];
}

std::expected<KVectorChain, std::string> determine_junction_points(const graph::RuvGraph& graph,
                                                                   graph::EdgeId edge) {
    const graph::RuvEdge& e = graph.edge(edge);
    if (e.sections.size() != 1) return std::unexpected("The edge needs to have exactly one edge section.");
    KVectorChain result;
    // Only the first source and the first target count, and an end that is not a port adds
    // nothing. Points from the source come first, and a point found from both ends is listed
    // twice.
    if (!e.sources.empty() && e.sources.front().is_port()) {
        KVectorChain part = determine_junction_points_at_port(graph, edge, e.sources.front().as_port(), false);
        result.points.insert(result.points.end(), part.points.begin(), part.points.end());
    }
    if (!e.targets.empty() && e.targets.front().is_port()) {
        KVectorChain part = determine_junction_points_at_port(graph, edge, e.targets.front().as_port(), true);
        result.points.insert(result.points.end(), part.points.begin(), part.points.end());
    }
    return result;
}

// Walks this edge's route away from the port in step with the routes of the port's other edges. A
// route stays in the comparison while its points match and is dropped at the first step where it
// parts or ends, so each one adds at most one junction point.
KVectorChain determine_junction_points_at_port(const graph::RuvGraph& graph, graph::EdgeId edge, PortId port,
                                               bool at_target) {
    // A section's points in walking order: forwards, or backwards when walking from the target.
    auto walked = [&](graph::SectionId section) {
        KVectorChain chain = graph.section_chain(section);
        if (at_target) std::reverse(chain.points.begin(), chain.points.end());
        return chain;
    };

    KVectorChain result;
    const graph::RuvEdge& e = graph.edge(edge);
    if (e.sections.empty()) return result;
    const KVectorChain c = walked(e.sections.front());

    struct Pair {
        KVectorChain other;
        KVector offset;
    };
    std::vector<Pair> pairs;
    auto collect = [&](const std::vector<graph::EdgeId>& edges) {
        for (graph::EdgeId other : edges) {
            // The edge is skipped in both lists, as it would match itself all the way.
            if (other == edge) continue;
            const graph::RuvEdge& o = graph.edge(other);
            // An edge without a route (laid out on another level later) has nothing to compare.
            if (o.sections.empty()) continue;
            KVectorChain chain = walked(o.sections.front());
            // Shifts the other route so that both begin at the same point, since edges may attach
            // to a port at different places. With starts (10, 5) and (10, 8) the offset is (0,
            // -3).
            KVector offset = c[0] - chain[0];
            pairs.push_back({std::move(chain), offset});
        }
    };
    const graph::RuvPort& p = graph.port(port);
    collect(p.outgoing_edges);
    collect(p.incoming_edges);
    if (pairs.empty()) return result;

    KVector prev = c[0];
    for (std::size_t i = 1; i < c.size(); ++i) {
        const KVector q = c[i];
        std::vector<Pair> kept;
        for (Pair& pair : pairs) {
            // The other route ended while still matching, so there is no fork to mark.
            if (i >= pair.other.size()) continue;
            const KVector r = pair.other[i] + pair.offset;
            if (r.x == q.x && r.y == q.y) {
                kept.push_back(std::move(pair));
                continue;
            }
            const KVector d1 = q - prev;
            const KVector d2 = r - prev;
            // The cross products are equal when both steps lie on one line, and the signs rule out
            // opposite directions. From (0, 0), steps to (10, 0) and (20, 0) agree, while steps to
            // (10, 0) and (-5, 0) do not.
            const bool same_direction = d1.y * d2.x == d1.x * d2.y && sign_of(d2.x) == sign_of(d1.x) &&
                                        sign_of(d2.y) == sign_of(d1.y);
            if (same_direction) {
                // The other route runs on past q in the same direction, so q is where they part.
                // If this edge reaches farther instead, no point is added.
                if (std::abs(d1.x) < std::abs(d2.x) || std::abs(d1.y) < std::abs(d2.y)) result.push_back(q);
            } else if (i >= 2) {
                result.push_back(prev);
            }
        }
        pairs = std::move(kept);
        prev = q;
    }
    return result;
}

void apply_configured_node_scaling(graph::RuvGraph& graph, NodeId node) {
    const double s = graph.node(node).properties.get(options_gen::SCALE_FACTOR);
    // A factor of 1 would change nothing, so no value is touched.
    if (s == 1.0) return;
    graph::RuvNode& n = graph.node(node);
    n.width *= s;
    n.height *= s;
    auto scale_label = [&](graph::LabelId label) {
        graph::RuvLabel& l = graph.label(label);
        l.x *= s;
        l.y *= s;
        l.width *= s;
        l.height *= s;
    };
    for (graph::LabelId label : graph.node(node).labels) scale_label(label);
    for (PortId port : graph.node(node).ports) {
        graph::RuvPort& p = graph.port(port);
        p.x *= s;
        p.y *= s;
        p.width *= s;
        p.height *= s;
        // Only an anchor that is present is scaled; a port without one is not given one.
        if (std::optional<KVector> anchor = p.properties.try_get(options_gen::PORT_ANCHOR)) {
            p.properties.set(options_gen::PORT_ANCHOR, KVector{anchor->x * s, anchor->y * s});
        }
        // Port labels are scaled as well, so they keep their place and proportion relative to the
        // port.
        for (graph::LabelId label : graph.port(port).labels) scale_label(label);
    }
}

}  // namespace morvik::core::duvaved
