// Turns a graph laid out LEFT, DOWN or UP into a left-to-right one before phase 1 and back after
// phase 5, by mirrors along x and y and by transposition. Each post sequence is the exact inverse of
// its pre sequence.
#include <cmath>
#include <utility>
#include <vector>

#include "alg_layered/graph/lgraph_arena.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/processors/graph_transformer.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/int_arithmetic.hpp"
#include "core/options_gen/core_options.hpp"

namespace morvik::alg_layered::processors::graph_transformer {

namespace ip = internal_properties;
namespace copt = core::options_gen;
using copt::Alignment;
using copt::NodeLabelPlacement;
using copt::PortSide;
using graph::KVector;
using graph::PropertyMap;
using options_gen::InLayerConstraint;
using options_gen::LayerConstraint;
using Placement = graph::EnumSet<NodeLabelPlacement>;

namespace {

// The coordinate along the mirrored axis.
double& along(KVector& v, bool y) { return y ? v.y : v.x; }

// Swaps the LEFT/RIGHT or TOP/BOTTOM flag of a label placement that is set and leaves an unset
// option unset. Centre flags, and the flags of the other axis, stay as they are.
void mirror_placement(PropertyMap& options, bool y) {
    Placement* set = options.find_mut(copt::NODE_LABELS_PLACEMENT);
    if (!set) return;
    const NodeLabelPlacement low = y ? NodeLabelPlacement::V_TOP : NodeLabelPlacement::H_LEFT;
    const NodeLabelPlacement high = y ? NodeLabelPlacement::V_BOTTOM : NodeLabelPlacement::H_RIGHT;
    // A set holding both flags ends up with just the high one, because the low one is tested first
    // and turned into the high one.
    if (set->contains(low)) {
        set->remove(low);
        set->add(high);
    } else if (set->contains(high)) {
        set->remove(high);
        set->add(low);
    }
}

// Mirrors and transposition each reverse the turning sense around a node, so both negate the
// index: ports numbered 0, 1, 2 become 0, -1, -2. Two such steps in a row give back the original
// index.
void negate_port_index(PropertyMap& options) {
    if (std::int32_t* index = options.find_mut(copt::PORT_INDEX)) *index = core::javacompat::wrap_neg(*index);
}

// The extent the mirror turns about: the graph's size less its offset, else the nodes' extent, less
// the offset once more.
double mirror_extent(const LGraphArena& store, graph::LGraphId graph_id, const std::vector<LNodeId>& nodes, bool y) {
    const graph::LGraph& g = store.graph(graph_id);
    const double size = y ? g.size.y : g.size.x;
    const double offset = y ? g.offset.y : g.offset.x;
    double extent = 0.0;
    // A size of exactly zero counts as not set. Otherwise a size of 100 with an offset of 10
    // returns 100 - 10 - 10 = 80.
    if (size != 0.0) {
        extent = size - offset;
    } else {
        // The fallback takes the largest far edge, margin included, among the listed nodes. It
        // starts from 0, so nodes lying wholly at negative coordinates yield 0.
        for (LNodeId n : nodes) {
            const graph::LNode& node = store.node(n);
            const double end = y ? node.position.y + node.size.y + node.margin.bottom
                                 : node.position.x + node.size.x + node.margin.right;
            extent = core::duvaved::max_ignoring_nan(extent, end);
        }
    }
    return extent - offset;
}

// Three frames are in use: nodes, bend points, junction points and edge labels turn about the
// graph's extent, ports and node labels about their node's width, and anchors and port labels
// about their port's width.
void mirror_all(LGraphArena& store, graph::LGraphId graph_id, const std::vector<LNodeId>& nodes, bool y) {
    // Computed once before the loop, since the fallback reads node positions that the loop then
    // changes; recomputing it midway would turn the nodes about different axes.
    const double extent = mirror_extent(store, graph_id, nodes, y);
    for (LNodeId n : nodes) {
        {
            graph::LNode& node = store.node(n);
            const double width = along(node.size, y);
            // A position is the corner with the lowest coordinates, so the node's own width is
            // subtracted too. With extent 100, a node at 10 of width 30 goes to 100 - 30 - 10 =
            // 60, and a second mirror about 100 brings it back to 10.
            along(node.position, y) = extent - width - along(node.position, y);
            if (y) {
                std::swap(node.padding.top, node.padding.bottom);
            } else {
                std::swap(node.padding.left, node.padding.right);
            }
            mirror_placement(node.properties, y);
            // A position given as an option lives in the same frame as the node's position and has
            // to turn with it; nodes without one do not gain one.
            if (KVector* position = node.properties.find_mut(copt::POSITION)) {
                along(*position, y) = extent - width - along(*position, y);
            }
            if (Alignment* alignment = node.properties.find_mut(copt::ALIGNMENT)) {
                const Alignment low = y ? Alignment::TOP : Alignment::LEFT;
                const Alignment high = y ? Alignment::BOTTOM : Alignment::RIGHT;
                // Values that do not lie on the mirrored axis, and CENTER, keep their meaning and
                // are left alone.
                if (*alignment == low) {
                    *alignment = high;
                } else if (*alignment == high) {
                    *alignment = low;
                }
            }
        }
        const double node_width = along(store.node(n).size, y);
        // A copy of the list, so the loop does not depend on what port_set_side does to the node
        // while it runs.
        const std::vector<LPortId> ports = store.node(n).ports;
        for (LPortId p : ports) {
            graph::LPort& port = store.port(p);
            const double port_width = along(port.size, y);
            // Relative to the node. On a node of width 30, a port of width 4 at -4, just outside
            // the low border, goes to 30 - 4 + 4 = 30, just outside the high border.
            along(port.position, y) = node_width - port_width - along(port.position, y);
            // The anchor is a point relative to the port, so there is no size of its own to
            // subtract: on a port of width 4, anchor 0 becomes 4.
            along(port.anchor, y) = port_width - along(port.anchor, y);
            PortSide side = port.side;
            if (y) {
                if (side == PortSide::NORTH) side = PortSide::SOUTH;
                else if (side == PortSide::SOUTH) side = PortSide::NORTH;
            } else {
                if (side == PortSide::WEST) side = PortSide::EAST;
                else if (side == PortSide::EAST) side = PortSide::WEST;
            }
            // The new side must agree with the position computed above. Sides on the other axis
            // and UNDEFINED are passed through unchanged.
            store.port_set_side(p, side);
            negate_port_index(store.port(p).properties);
            // Edges are reached from their source port, so each is mirrored once. Visiting
            // incoming edges as well would mirror an edge between two listed nodes twice and
            // cancel the change.
            for (graph::LEdgeId e : store.port(p).outgoing_edges) {
                graph::LEdge& edge = store.edge(e);
                for (KVector& bend : edge.bend_points) along(bend, y) = extent - along(bend, y);
                // This is a copy of the option's value, so the mirrored points take effect through
                // the set call that follows the loop.
                graph::KVectorChain junctions = edge.properties.get(copt::JUNCTION_POINTS);
                for (KVector& point : junctions.points) along(point, y) = extent - along(point, y);
                edge.properties.set(copt::JUNCTION_POINTS, std::move(junctions));
                for (graph::LLabelId l : edge.labels) {
                    graph::LLabel& label = store.label(l);
                    // Edge labels are placed in graph coordinates, hence the extent, unlike the
                    // port labels below.
                    along(label.position, y) = extent - along(label.size, y) - along(label.position, y);
                }
            }
            for (graph::LLabelId l : store.port(p).labels) {
                graph::LLabel& label = store.label(l);
                along(label.position, y) = port_width - along(label.size, y) - along(label.position, y);
            }
        }
        graph::LNode& node = store.node(n);
        // An external-port dummy also stores its side and its place in the layering as properties.
        // These must turn with the geometry, or the phases would put the dummy at the wrong end of
        // the graph.
        if (node.node_type == NodeType::EXTERNAL_PORT) {
            const PortSide side = node.properties.get(ip::EXT_PORT_SIDE);
            PortSide mirrored = side;
            if (y) {
                if (side == PortSide::NORTH) mirrored = PortSide::SOUTH;
                else if (side == PortSide::SOUTH) mirrored = PortSide::NORTH;
            } else {
                if (side == PortSide::WEST) mirrored = PortSide::EAST;
                else if (side == PortSide::EAST) mirrored = PortSide::WEST;
            }
            node.properties.set(ip::EXT_PORT_SIDE, mirrored);
            if (y) {
                // Layers follow one another along x and their nodes are stacked along y, so a
                // mirror along y touches the in-layer constraint and a mirror along x the layer
                // constraint.
                switch (node.properties.get(ip::IN_LAYER_CONSTRAINT)) {
                    case InLayerConstraint::TOP: node.properties.set(ip::IN_LAYER_CONSTRAINT, InLayerConstraint::BOTTOM); break;
                    case InLayerConstraint::BOTTOM: node.properties.set(ip::IN_LAYER_CONSTRAINT, InLayerConstraint::TOP); break;
                    case InLayerConstraint::NONE: break;
                }
            } else {
                LayerConstraint c = node.properties.get(options_gen::LAYERING_LAYER_CONSTRAINT);
                switch (c) {
                    case LayerConstraint::FIRST: c = LayerConstraint::LAST; break;
                    case LayerConstraint::LAST: c = LayerConstraint::FIRST; break;
                    case LayerConstraint::FIRST_SEPARATE: c = LayerConstraint::LAST_SEPARATE; break;
                    case LayerConstraint::LAST_SEPARATE: c = LayerConstraint::FIRST_SEPARATE; break;
                    case LayerConstraint::NONE: break;
                }
                // NONE is not written back, so a dummy without a layer constraint does not gain an
                // explicit one.
                if (c != LayerConstraint::NONE) node.properties.set(options_gen::LAYERING_LAYER_CONSTRAINT, c);
            }
        }
        for (graph::LLabelId l : node.labels) {
            graph::LLabel& label = store.label(l);
            // Node labels carry a placement as well as a position, and both have to name the same
            // side of the node afterwards.
            mirror_placement(label.properties, y);
            along(label.position, y) = node_width - along(label.size, y) - along(label.position, y);
        }
    }
    // The graph's size and offset need no change, because a mirror keeps the extent; what trades
    // places is the padding on the two opposite sides.
    graph::LGraph& g = store.graph(graph_id);
    graph::Spacing labels_padding = g.properties.get(copt::NODE_LABELS_PADDING);
    if (y) {
        std::swap(g.padding.top, g.padding.bottom);
        std::swap(labels_padding.top, labels_padding.bottom);
    } else {
        std::swap(g.padding.left, g.padding.right);
        std::swap(labels_padding.left, labels_padding.right);
    }
    g.properties.set(copt::NODE_LABELS_PADDING, labels_padding);
}

// Works in place, whereas the overloads for spacing, side and alignment return the turned value,
// which the caller has to assign.
void transpose(KVector& v) { std::swap(v.x, v.y); }

// The initialiser is positional, so it depends on the order in which Spacing declares its members;
// reordering them would silently change the result.
graph::Spacing transpose(const graph::Spacing& s) { return {s.left, s.right, s.top, s.bottom}; }

// Exchanging x and y maps the top border onto the left one and the bottom border onto the right
// one. The mapping is its own inverse.
PortSide transpose(PortSide side) {
    switch (side) {
        case PortSide::NORTH: return PortSide::WEST;
        case PortSide::WEST: return PortSide::NORTH;
        case PortSide::EAST: return PortSide::SOUTH;
        case PortSide::SOUTH: return PortSide::EAST;
        case PortSide::UNDEFINED: break;
    }
    return PortSide::UNDEFINED;
}

// Rebuilds the set with the axes exchanged. For example, H_LEFT, V_BOTTOM, OUTSIDE becomes V_TOP,
// H_RIGHT, OUTSIDE, H_PRIORITY, and a second call returns the original set.
void transpose_placement(PropertyMap& options) {
    Placement* set = options.find_mut(copt::NODE_LABELS_PLACEMENT);
    // An empty set must stay empty; without this test it would pick up OUTSIDE and H_PRIORITY
    // below.
    if (!set || set->empty()) return;
    const Placement old = *set;
    Placement rebuilt;
    // At most one flag per axis is carried over, in the order left, centre, right, and likewise
    // top, centre, bottom below.
    if (old.contains(NodeLabelPlacement::H_LEFT)) rebuilt.add(NodeLabelPlacement::V_TOP);
    else if (old.contains(NodeLabelPlacement::H_CENTER)) rebuilt.add(NodeLabelPlacement::V_CENTER);
    else if (old.contains(NodeLabelPlacement::H_RIGHT)) rebuilt.add(NodeLabelPlacement::V_BOTTOM);
    if (old.contains(NodeLabelPlacement::V_TOP)) rebuilt.add(NodeLabelPlacement::H_LEFT);
    else if (old.contains(NodeLabelPlacement::V_CENTER)) rebuilt.add(NodeLabelPlacement::H_CENTER);
    else if (old.contains(NodeLabelPlacement::V_BOTTOM)) rebuilt.add(NodeLabelPlacement::H_RIGHT);
    // A non-empty set that names neither INSIDE nor OUTSIDE comes out with an explicit OUTSIDE.
    rebuilt.add(old.contains(NodeLabelPlacement::INSIDE) ? NodeLabelPlacement::INSIDE : NodeLabelPlacement::OUTSIDE);
    // Priority for the horizontal axis becomes priority for the vertical one, which is expressed
    // by leaving the flag out, so its presence is inverted.
    if (!old.contains(NodeLabelPlacement::H_PRIORITY)) rebuilt.add(NodeLabelPlacement::H_PRIORITY);
    *set = rebuilt;
}

// Serves edge, port and node labels alike: exchanging coordinates needs no extent, so it does not
// matter which frame a label's position is relative to.
void transpose_labels(LGraphArena& store, const std::vector<graph::LLabelId>& labels) {
    for (graph::LLabelId l : labels) {
        transpose(store.label(l).position);
        transpose(store.label(l).size);
    }
}

// Exchanges the two kinds of constraint along with the side: a dummy in FIRST_SEPARATE becomes TOP
// within its layer, and a TOP dummy becomes FIRST_SEPARATE. LAST_SEPARATE and BOTTOM pair up in
// the same way.
void transpose_external_port(PropertyMap& options) {
    options.set(ip::EXT_PORT_SIDE, transpose(options.get(ip::EXT_PORT_SIDE)));
    // Both constraints are read before either is written, since each branch overwrites the two of
    // them.
    const LayerConstraint layer = options.get(options_gen::LAYERING_LAYER_CONSTRAINT);
    const InLayerConstraint in_layer = options.get(ip::IN_LAYER_CONSTRAINT);
    // A separate-layer constraint takes precedence, and an in-layer constraint held at the same
    // time is overwritten. Plain FIRST and LAST have no in-layer counterpart here and do not enter
    // this branch.
    if (layer == LayerConstraint::FIRST_SEPARATE || layer == LayerConstraint::LAST_SEPARATE) {
        options.set(options_gen::LAYERING_LAYER_CONSTRAINT, LayerConstraint::NONE);
        options.set(ip::IN_LAYER_CONSTRAINT, layer == LayerConstraint::FIRST_SEPARATE ? InLayerConstraint::TOP
                                                                                        : InLayerConstraint::BOTTOM);
    } else if (in_layer == InLayerConstraint::TOP || in_layer == InLayerConstraint::BOTTOM) {
        options.set(options_gen::LAYERING_LAYER_CONSTRAINT, in_layer == InLayerConstraint::TOP
                                                                ? LayerConstraint::FIRST_SEPARATE
                                                                : LayerConstraint::LAST_SEPARATE);
        options.set(ip::IN_LAYER_CONSTRAINT, InLayerConstraint::NONE);
    }
}

Alignment transpose(Alignment alignment) {
    switch (alignment) {
        case Alignment::LEFT: return Alignment::TOP;
        case Alignment::RIGHT: return Alignment::BOTTOM;
        case Alignment::TOP: return Alignment::LEFT;
        case Alignment::BOTTOM: return Alignment::RIGHT;
        default: return alignment;
    }
}

}  // namespace

void mirror_all_x(LGraphArena& store, graph::LGraphId graph, const std::vector<LNodeId>& nodes) {
    mirror_all(store, graph, nodes, false);
}

void mirror_all_y(LGraphArena& store, graph::LGraphId graph, const std::vector<LNodeId>& nodes) {
    mirror_all(store, graph, nodes, true);
}

void transpose_all(LGraphArena& store, graph::LGraphId graph_id, const std::vector<LNodeId>& nodes) {
    for (LNodeId n : nodes) {
        {
            graph::LNode& node = store.node(n);
            transpose(node.position);
            transpose(node.size);
            node.padding = transpose(node.padding);
            transpose_placement(node.properties);
            // Unlike alignment and position below, the minimum size is written back for every
            // listed node, including those where it was not set.
            KVector minimum = node.properties.get(copt::NODE_SIZE_MINIMUM);
            transpose(minimum);
            node.properties.set(copt::NODE_SIZE_MINIMUM, minimum);
            if (Alignment* alignment = node.properties.find_mut(copt::ALIGNMENT)) *alignment = transpose(*alignment);
            if (KVector* position = node.properties.find_mut(copt::POSITION)) transpose(*position);
        }
        const std::vector<LPortId> ports = store.node(n).ports;
        for (LPortId p : ports) {
            graph::LPort& port = store.port(p);
            transpose(port.position);
            transpose(port.anchor);
            transpose(port.size);
            store.port_set_side(p, transpose(port.side));
            negate_port_index(store.port(p).properties);
            // As in the mirror, going through outgoing edges turns each edge once; a second
            // exchange would undo the first.
            for (graph::LEdgeId e : store.port(p).outgoing_edges) {
                graph::LEdge& edge = store.edge(e);
                for (KVector& bend : edge.bend_points) transpose(bend);
                graph::KVectorChain junctions = edge.properties.get(copt::JUNCTION_POINTS);
                for (KVector& point : junctions.points) transpose(point);
                edge.properties.set(copt::JUNCTION_POINTS, std::move(junctions));
                transpose_labels(store, edge.labels);
            }
            transpose_labels(store, store.port(p).labels);
        }
        graph::LNode& node = store.node(n);
        if (node.node_type == NodeType::EXTERNAL_PORT) transpose_external_port(node.properties);
        for (graph::LLabelId l : node.labels) transpose_placement(store.label(l).properties);
        transpose_labels(store, node.labels);
    }
    graph::LGraph& g = store.graph(graph_id);
    using options_gen::EdgeLabelSideSelection;
    // The UP and DOWN variants trade places within their own family, so a second transposition
    // restores the choice.
    EdgeLabelSideSelection selection = g.properties.get(options_gen::EDGE_LABELS_SIDE_SELECTION);
    switch (selection) {
        case EdgeLabelSideSelection::ALWAYS_UP: selection = EdgeLabelSideSelection::ALWAYS_DOWN; break;
        case EdgeLabelSideSelection::ALWAYS_DOWN: selection = EdgeLabelSideSelection::ALWAYS_UP; break;
        case EdgeLabelSideSelection::DIRECTION_UP: selection = EdgeLabelSideSelection::DIRECTION_DOWN; break;
        case EdgeLabelSideSelection::DIRECTION_DOWN: selection = EdgeLabelSideSelection::DIRECTION_UP; break;
        case EdgeLabelSideSelection::SMART_UP: selection = EdgeLabelSideSelection::SMART_DOWN; break;
        case EdgeLabelSideSelection::SMART_DOWN: selection = EdgeLabelSideSelection::SMART_UP; break;
    }
    g.properties.set(options_gen::EDGE_LABELS_SIDE_SELECTION, selection);
    // Size and offset are exchanged too, so a mirror along x that runs after this step turns about
    // what was the vertical extent.
    transpose(g.offset);
    transpose(g.size);
    g.padding = transpose(g.padding);
    g.properties.set(copt::NODE_LABELS_PADDING, transpose(g.properties.get(copt::NODE_LABELS_PADDING)));
}

StepResult process(LGraphArena& store, graph::LGraphId graph_id, bool pre) {
    using copt::Direction;
    using options_gen::DirectionCongruency;
    // Direction and congruency are read anew on each call, so they must hold the same values
    // before and after the layout for the second call to undo the first.
    const Direction direction = store.graph(graph_id).properties.get(copt::DIRECTION);
    // For other directions the graph is left untouched.
    if (direction != Direction::LEFT && direction != Direction::DOWN && direction != Direction::UP) return {};
    const bool rotation =
        store.graph(graph_id).properties.get(options_gen::DIRECTION_CONGRUENCY) == DirectionCongruency::ROTATION;
    // One node list serves both steps of a sequence, so they treat the same nodes.
    const std::vector<LNodeId> nodes = store.graph_all_nodes(graph_id);
    const auto mx = [&] { mirror_all_x(store, graph_id, nodes); };
    const auto my = [&] { mirror_all_y(store, graph_id, nodes); };
    const auto t = [&] { transpose_all(store, graph_id, nodes); };
    switch (direction) {
        // Mirrors along different axes do not interfere, so their order is irrelevant and pre is
        // not consulted. The two together make a half turn, while one alone gives a mirror image.
        case Direction::LEFT:
            mx();
            if (rotation) my();
            break;
        case Direction::DOWN:
            // Transposition alone is its own inverse, so both passes run the same step.
            if (!rotation) {
                t();
            } else if (pre) {
                // With width 100 and no offset, point (10, 20) is mirrored to (90, 20) and
                // transposed to (20, 90). The post pass transposes it to (90, 20) and mirrors it
                // to (10, 20); in the other order it would mirror the wrong axis.
                mx();
                t();
            } else {
                t();
                mx();
            }
            break;
        case Direction::UP:
            if (!rotation) {
                // With height 100 and no offset, (10, 20) is mirrored to (10, 80) and transposed
                // to (80, 10), so edges that ran upwards now run to the right.
                if (pre) {
                    my();
                    t();
                } else {
                    t();
                    my();
                }
            } else if (pre) {
                // Reaches the same point as the branch above by the other route: (10, 20) is
                // transposed to (20, 10), then mirrored along x about the former height of 100 to
                // (80, 10).
                t();
                mx();
            } else {
                mx();
                t();
            }
            break;
        default: break;
    }
    return {};
}

StepResult preprocess(LGraphArena& store, graph::LGraphId graph) { return process(store, graph, true); }
StepResult postprocess(LGraphArena& store, graph::LGraphId graph) { return process(store, graph, false); }

}  // namespace morvik::alg_layered::processors::graph_transformer
