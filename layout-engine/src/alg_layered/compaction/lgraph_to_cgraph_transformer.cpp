/*
 * Runs the two halves of a compaction round trip. The first lays nodes and vertical route pieces
 * out as rectangles in a CGraph, the second reads how far each rectangle has moved and applies
 * that to the graph. The member lists filled by transform are the only link between the halves:
 * they map store indices to CNode indices and keep the references to bends, junction points and
 * spline segments. apply_layout therefore needs the same object, the CGraph that came from its
 * latest transform, and routes whose points have not been renumbered in between. Spline data
 * travels as a private copy that is moved back into the graph at the end.
 */
#include "alg_layered/compaction/lgraph_to_cgraph_transformer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "alg_common/vovav/fuzzy_compare.hpp"
#include "alg_layered/graph/names.hpp"
#include "alg_layered/internal_properties/internal_properties.hpp"
#include "alg_layered/layered_options.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::compaction {

namespace {

namespace ac = alg_common::compaction;
namespace ip = internal_properties;
namespace copt = core::options_gen;
using core::options_gen::PortSide;
using graph::KVector;
using graph::RuvRectangle;
using p5edges::splines::SplineSegment;

// a >= b and a <= b within the segment tolerance; a lone NaN counts as the greater.
bool at_least(double a, double b) { return alg_common::vovav::fuzzy_compare(a, b, SEGMENT_TOLERANCE) >= 0; }
bool at_most(double a, double b) { return alg_common::vovav::fuzzy_compare(a, b, SEGMENT_TOLERANCE) <= 0; }

// Indices are kept as 32-bit values in CNode origins and in the bend, junction and segment
// references. Stopping here keeps a large index from wrapping round to a different element.
std::uint32_t to_u32(std::size_t i) {
    if (i > std::numeric_limits<std::uint32_t>::max()) fail("Too many CNodes or vertical segments.");
    return static_cast<std::uint32_t>(i);
}

bool is_node(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::LAYERED_NODE; }
bool is_segment(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::VERTICAL_SEGMENT; }

// An edge end whose port belongs to no node cannot be compared with a box, so it counts as a
// broken graph and not as an absent box.
LNodeId port_node(const LGraphArena& arena, LPortId p) {
    const auto& n = arena.port(p).node;
    if (!n) fail(graph::debug_text(p) + " has no node");
    return *n;
}

// The node's margin box.
RuvRectangle margin_box(const graph::LNode& n) {
    // With x 10, left margin 2, width 20 and right margin 3 the box starts at 8 and is 25 wide.
    // apply_layout reverses this by adding the left margin to the box's x.
    return {n.position.x - n.margin.left, n.position.y - n.margin.top, n.margin.left + n.size.x + n.margin.right,
            n.margin.top + n.size.y + n.margin.bottom};
}

// A comment box keeps its place relative to another node when it has an edge.
bool is_attached_comment_box(const LGraphArena& arena, LNodeId node) {
    const bool* comment = arena.node(node).properties.find(copt::COMMENT_BOX);
    if (comment == nullptr || !*comment) return false;
    // One edge in either direction is enough. transform relies on this answer when it takes the
    // first connected edge, which would be undefined on an empty list.
    for (const LPortId p : arena.node(node).ports) {
        const auto& port = arena.port(p);
        if (!port.incoming_edges.empty() || !port.outgoing_edges.empty()) return true;
    }
    return false;
}

// LEFT when fewer edges come in than go out, RIGHT when more.
DirectionFlags lock_flags(std::size_t in, std::size_t out) {
    // Equal counts set neither flag. One edge in and three out gives LEFT alone; three in and one
    // out gives RIGHT alone.
    DirectionFlags f;
    f.set(Direction::LEFT, in < out);
    f.set(Direction::RIGHT, in > out);
    return f;
}

// Pairs each junction point with its edge and its index in that edge's list, so that a later shift
// can be written back to the very entry it came from. An edge without the property gives an empty
// list.
std::vector<std::pair<JpRef, KVector>> junction_candidates(const LGraphArena& arena, LEdgeId e) {
    std::vector<std::pair<JpRef, KVector>> out;
    if (const graph::KVectorChain* jps = arena.edge(e).properties.find(copt::JUNCTION_POINTS)) {
        out.reserve(jps->size());
        for (std::size_t i = 0; i < jps->size(); ++i) out.emplace_back(JpRef{e, to_u32(i)}, (*jps)[i]);
    }
    return out;
}

// Takes its argument by value because it sorts it, and the sort is needed since std::unique only
// collapses neighbours: 4, 7, 4 becomes 4, 4, 7 and counts as 2.
std::size_t distinct_count(std::vector<std::uint32_t> values) {
    std::sort(values.begin(), values.end());
    return static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

// The route's segment indices, each checked against the store.
std::vector<std::size_t> checked_route(const std::vector<std::int32_t>& route, const p5edges::SplineSegmentStore& s) {
    std::vector<std::size_t> out;
    out.reserve(route.size());
    for (const std::int32_t k : route) {
        // Routes hold signed indices, so both ends of the range are tested. Callers index the
        // store with the result without testing again.
        if (k < 0 || static_cast<std::size_t>(k) >= s.segments.size()) {
            fail("spline route index " + std::to_string(k) + " outside the segment store");
        }
        out.push_back(static_cast<std::size_t>(k));
    }
    return out;
}

// A distance and not a position, so it can be added to anything the CNode carries, whatever its
// own x is. It is meaningful for the graph only while the hitbox is in the same orientation as the
// box from before compaction.
double shift_of(const ac::CNode& n) { return n.hitbox.x - n.hitbox_pre_compaction.x; }

}  // namespace

// Stores the segment and notes its index in made, the list later handed to the merge. Callers keep
// the returned index and not a reference, because the next push_back may move the whole vector.
std::uint32_t LGraphToCGraphTransformer::add_segment(VerticalSegment segment, LEdgeId edge,
                                                     std::vector<std::uint32_t>& made) {
    segment.represented_edges.push_back(edge);
    vertical_segments.push_back(std::move(segment));
    const std::uint32_t index = to_u32(vertical_segments.size() - 1);
    made.push_back(index);
    return index;
}

std::expected<ac::CGraph, std::string> LGraphToCGraphTransformer::transform(LGraphArena& arena, LGraphId g) {
    // 1. The graph and its routing.
    graph = g;
    edge_routing = arena.graph(g).properties.get(options_gen::EDGE_ROUTING);
    // Dropped first, so that data from an earlier run cannot survive into a graph with another
    // routing or without a store.
    spline_store.reset();
    if (edge_routing == EdgeRouting::SPLINES) {
        // This is a copy: the graph's own store stays as it was until apply_layout puts the
        // changed one back.
        if (const auto* s = arena.graph(g).properties.find(ip::SPLINE_SEGMENT_STORE)) spline_store = *s;
    }

    // 2. Layer ids, and whether any edge exists. The ids stay renumbered when the routing turns out
    // not to be supported below.
    bool has_edges = false;
    const std::vector<graph::LayerId> layers = arena.graph(g).layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // The cap is the largest std::int32_t, so the cast cannot turn a huge index negative.
        arena.layer(layers[i]).id = static_cast<std::int32_t>(std::min<std::size_t>(i, 2147483647));
        // Comes after the id has been set: once an edge is found the search ends, but the
        // remaining layers still need their ids.
        if (has_edges) continue;
        for (const LNodeId n : arena.layer(layers[i]).nodes) {
            for (const LPortId p : arena.node(n).ports) {
                const auto& port = arena.port(p);
                if (!port.incoming_edges.empty() || !port.outgoing_edges.empty()) has_edges = true;
            }
        }
    }

    // 3. Directions: vertical ones only when no edge would be cut.
    ac::CGraph cgraph;
    cgraph.supported_directions = {Direction::UNDEFINED, Direction::LEFT, Direction::RIGHT};
    if (!has_edges) {
        cgraph.supported_directions.push_back(Direction::UP);
        cgraph.supported_directions.push_back(Direction::DOWN);
    }

    // 4. Fresh lists.
    comment_boxes.clear();
    // Indices in these lists belong to one particular CGraph, so nothing from an earlier call may
    // remain when the object is used again.
    segment_cnodes.clear();
    vertical_segments.clear();
    locks.clear();
    node_cnodes.assign(arena.nodes.size(), std::nullopt);

    // 5. Nodes in layer order, each in a group of its own.
    for (const graph::LayerId l : layers) {
        for (const LNodeId n : arena.layer(l).nodes) {
            if (is_attached_comment_box(arena, n)) {
                // The box follows the node at the other end of its first connected edge, whichever
                // way that edge runs.
                const LEdgeId first = arena.node_connected_edges(n).front();
                LNodeId reference = arena.edge_source_node(first);
                if (reference == n) reference = arena.edge_target_node(first);
                const KVector& at = arena.node(n).position;
                const KVector& ref = arena.node(reference).position;
                // The offset is taken from positions without margins. A box at (30, 5) with its
                // reference at (10, 20) stores (20, -15); if the reference ends at x 4, the box
                // ends at x 24. Skipping the rest leaves its node_cnodes entry empty, which later
                // steps read as "no rectangle".
                comment_boxes.push_back({n, reference, KVector{at.x - ref.x, at.y - ref.y}});
                continue;
            }
            const graph::LNode& node = arena.node(n);
            const std::size_t c = cgraph.add_cnode(margin_box(node));
            // The origin is the way back from the CNode to the node: apply_layout finds the node
            // by this index and not through node_cnodes.
            cgraph.cnodes[c].origin = {ac::CNodeOrigin::LAYERED_NODE, static_cast<std::uint32_t>(graph::to_index(n))};
            const std::size_t k = cgraph.add_cgroup();
            cgraph.cgroups[k].main_node = c;
            cgraph.group_add_cnode(k, c);
            std::size_t in = 0;
            std::size_t out = 0;
            for (const LPortId p : node.ports) {
                in += arena.port(p).incoming_edges.size();
                out += arena.port(p).outgoing_edges.size();
            }
            // Keeps locks parallel to the CNodes, so that the entry at c exists before it is
            // written.
            if (locks.size() <= c) locks.resize(c + 1);
            // External port dummies get no direction, however their edges are distributed.
            locks[c] = node.node_type == NodeType::EXTERNAL_PORT ? DirectionFlags{} : lock_flags(in, out);
            node_cnodes[graph::to_index(n)] = to_u32(c);
        }
    }

    // 6. - 8. The vertical pieces of the routes.
    std::vector<std::uint32_t> made;
    switch (edge_routing) {
        case EdgeRouting::ORTHOGONAL: collect_orthogonal(arena, cgraph, made); break;
        case EdgeRouting::SPLINES: collect_splines(arena, made); break;
        // The node lists are already filled here although no CGraph is handed out; the next call
        // of transform clears them again.
        default:
            return std::unexpected("Compaction not supported for " + std::string(graph::enum_name(edge_routing)) +
                                   " edges.");
    }

    // 9. One CNode per merged segment.
    merge_vertical_segments(vertical_segments, std::move(made),
                            [&](std::uint32_t i) { vertical_segment_to_cnode(arena, cgraph, i); });

    // 10. Consecutive spline pieces of one route keep their order.
    for (std::size_t i = 0; i < vertical_segments.size(); ++i) {
        // Only vertical_segment_to_cnode fills segment_cnodes. A segment that no CNode carries
        // cannot take part in a constraint, so it is passed over here and as a partner below.
        if (i >= segment_cnodes.size() || !segment_cnodes[i]) continue;
        for (const std::uint32_t j : vertical_segments[i].constraints) {
            if (j >= segment_cnodes.size() || !segment_cnodes[j]) continue;
            // Constraints are recorded between segments and translated only now, because the CNode
            // indices are not known before the merge. If segment 4 lists 5 and they are carried by
            // CNodes 11 and 12, the pair is (11, 12).
            cgraph.predefined_horizontal_constraints.emplace_back(*segment_cnodes[i], *segment_cnodes[j]);
        }
    }
    return cgraph;
}

// Visits each node that has a CNode and collects from its outgoing edges the piece at a north or
// south source port and the pieces between bends, then from its incoming edges the piece at a
// north or south target port. Pieces at ports are made while their own node is visited, since they
// need its box and its CNode. Edges leaving a node without a CNode give only the target piece.
void LGraphToCGraphTransformer::collect_orthogonal(const LGraphArena& arena, const ac::CGraph& cgraph,
                                                   std::vector<std::uint32_t>& made) {
    const auto node_box = [&](LNodeId n) -> std::optional<RuvRectangle> {
        const auto& c = node_cnodes[graph::to_index(n)];
        if (!c) return std::nullopt;
        return cgraph.node(*c).hitbox;
    };
    for (const graph::LayerId l : arena.graph(graph).layers) {
        for (const LNodeId n : arena.layer(l).nodes) {
            const auto box = node_box(n);
            if (!box) continue;
            const std::uint32_t cnode = *node_cnodes[graph::to_index(n)];
            const double top = box->y;
            const double bottom = box->y + box->height;

            for (const LEdgeId e : arena.node_outgoing_edges(n)) {
                const std::vector<KVector>& b = arena.edge(e).bend_points;
                // Without bend points there is no bend to start a vertical piece from, and b[0]
                // below would not exist.
                if (b.empty()) continue;
                const auto candidates = junction_candidates(arena, e);
                const LPortId source = arena.edge_source_port(e);
                const PortSide side = arena.port(source).side;
                // The piece runs from the first bend straight to the border of the margin box,
                // using the bend's x for both ends. With a box from y 10 to 40, a south port and a
                // bend at (50, 60) it spans (50, 60) to (50, 40). UP is set because y grows
                // downwards and the node lies above the piece.
                if (side == PortSide::SOUTH || side == PortSide::NORTH) {
                    const bool south = side == PortSide::SOUTH;
                    VerticalSegment s = VerticalSegment::make(BendRef{e, 0}, std::nullopt, cnode, candidates, b[0].x,
                                                              b[0].y, b[0].x, south ? bottom : top);
                    s.node_sides.set(south ? Direction::UP : Direction::DOWN, true);
                    s.port = source;
                    add_segment(std::move(s), e, made);
                }
                std::optional<std::uint32_t> first;
                std::optional<std::uint32_t> last;
                for (std::size_t i = 1; i < b.size(); ++i) {
                    // Two bends at the same height form a horizontal stretch. For bends (10, 20),
                    // (40, 20), (40, 70) the first pair is skipped and the second gives one piece
                    // at x 40 that refers to bends 1 and 2.
                    if (fuzzy_equal(b[i - 1].y, b[i].y)) continue;
                    VerticalSegment s = VerticalSegment::make(BendRef{e, to_u32(i - 1)}, BendRef{e, to_u32(i)},
                                                              std::nullopt, candidates, b[i - 1].x, b[i - 1].y,
                                                              b[i].x, b[i].y);
                    // Only the first vertical piece is tested against the source node, by the
                    // height of its far end. With a box from 10 to 40, an end at 70 sets UP alone,
                    // one at 25 sets both flags and one at 5 sets DOWN alone.
                    if (!first) {
                        s.node_sides.set(Direction::UP, at_least(b[i].y, top));
                        s.node_sides.set(Direction::DOWN, at_most(b[i].y, bottom));
                    }
                    last = add_segment(std::move(s), e, made);
                    if (!first) first = last;
                }
                if (last) {
                    // A comment box that keeps its edges has no CNode: its side is not tested.
                    if (const auto target_box = node_box(port_node(arena, arena.edge_target_port(e)))) {
                        // A last piece exists only when there are two or more bends, so this index
                        // is valid. The flags are only added, never cleared, because the last
                        // piece may also be the first and then already holds the source node's
                        // flags.
                        const double y = b[b.size() - 2].y;
                        DirectionFlags& f = vertical_segments[*last].node_sides;
                        if (at_least(y, target_box->y)) f.set(Direction::UP, true);
                        if (at_most(y, target_box->y + target_box->height)) f.set(Direction::DOWN, true);
                    }
                }
            }

            for (const LEdgeId e : arena.node_incoming_edges(n)) {
                const std::vector<KVector>& b = arena.edge(e).bend_points;
                if (b.empty()) continue;
                const LPortId target = arena.edge_target_port(e);
                const PortSide side = arena.port(target).side;
                // An edge arriving at any other side gets no piece here; its vertical stretches
                // between bends were collected at its source.
                if (side != PortSide::SOUTH && side != PortSide::NORTH) continue;
                const bool south = side == PortSide::SOUTH;
                const KVector& p = b.back();
                // Mirrors the source case, starting at the last bend. With a north port, a box top
                // at 100 and a last bend at (70, 80) the piece spans y 80 to 100 and gets DOWN, as
                // the node lies below it.
                VerticalSegment s = VerticalSegment::make(BendRef{e, to_u32(b.size() - 1)}, std::nullopt, cnode,
                                                          junction_candidates(arena, e), p.x, p.y, p.x,
                                                          south ? bottom : top);
                s.node_sides.set(south ? Direction::UP : Direction::DOWN, true);
                s.port = target;
                add_segment(std::move(s), e, made);
            }
        }
    }
}

// Follows each route from the edge that holds it and turns every segment that is not straight into
// one vertical piece covering its bounding box. Straight segments get no CNode; they are placed
// afterwards, between their neighbours, by adjust_control_point_between_segments.
void LGraphToCGraphTransformer::collect_splines(const LGraphArena& arena, std::vector<std::uint32_t>& made) {
    for (const graph::LayerId l : arena.graph(graph).layers) {
        for (const LNodeId n : arena.layer(l).nodes) {
            for (const LEdgeId start : arena.node_outgoing_edges(n)) {
                const std::vector<std::int32_t>* route = arena.edge(start).properties.find(ip::SPLINE_ROUTE_START);
                if (route == nullptr) continue;
                if (!spline_store) fail("spline store present");
                // Starts empty for each route, so the last piece of one route is never tied to the
                // first of the next.
                std::optional<std::uint32_t> previous;
                for (const std::size_t k : checked_route(*route, *spline_store)) {
                    const SplineSegment& segment = spline_store->segments[k];
                    if (segment.is_straight) continue;
                    // Tested before front(), which is undefined on an empty list. The first edge
                    // stands for the whole segment, both for its junction points and for the
                    // represented edge.
                    if (segment.edges.empty()) fail("spline segment " + std::to_string(k) + " has no edge");
                    const LEdgeId e = segment.edges.front();
                    const RuvRectangle& bb = segment.bounding_box;
                    VerticalSegment s = VerticalSegment::make(std::nullopt, std::nullopt, std::nullopt,
                                                              junction_candidates(arena, e), bb.x, bb.y,
                                                              bb.x + bb.width, bb.y + bb.height);
                    s.spline_segments.push_back(to_u32(k));
                    const std::uint32_t index = add_segment(std::move(s), e, made);
                    // Straight segments do not break the chain: for a route 7, 8, 9 with 8
                    // straight, the piece of 7 names the piece of 9. The earlier piece is looked
                    // up by index because add_segment may have moved the vector.
                    if (previous) vertical_segments[*previous].constraints.push_back(index);
                    previous = index;
                }
            }
        }
    }
}

// Called back by the merge for a segment that gets its own CNode. It sets up everything that runs
// parallel to the CNodes and records which CNode carries the segments joined into it.
void LGraphToCGraphTransformer::vertical_segment_to_cnode(const LGraphArena& arena, ac::CGraph& cgraph,
                                                          std::uint32_t index) {
    if (index >= vertical_segments.size()) fail("No vertical segment " + std::to_string(index));
    const VerticalSegment& s = vertical_segments[index];
    const std::size_t c = cgraph.add_cnode(s.hitbox);
    cgraph.cnodes[c].name = "vs";
    cgraph.cnodes[c].origin = {ac::CNodeOrigin::VERTICAL_SEGMENT, index};
    // group_parents holds CNode indices, and the first one decides the group. A piece without a
    // parent is not put into a group here.
    if (!s.group_parents.empty()) cgraph.group_add_cnode(cgraph.group_of(s.group_parents.front()), c);

    std::vector<std::uint32_t> sources;
    std::vector<std::uint32_t> targets;
    for (const LEdgeId e : s.represented_edges) {
        const graph::LEdge& edge = arena.edge(e);
        if (edge.source) sources.push_back(static_cast<std::uint32_t>(graph::to_index(*edge.source)));
        if (edge.target) targets.push_back(static_cast<std::uint32_t>(graph::to_index(*edge.target)));
    }
    if (locks.size() <= c) locks.resize(c + 1);
    // Counts distinct ports, not edges, so edges sharing a port weigh once. Three edges from one
    // port to three others give 1 source and 3 targets, hence LEFT; counting edges would give 3
    // against 3 and no direction.
    locks[c] = lock_flags(distinct_count(std::move(sources)), distinct_count(std::move(targets)));

    if (segment_cnodes.size() < vertical_segments.size()) segment_cnodes.resize(vertical_segments.size());
    const std::uint32_t cnode = to_u32(c);
    for (const std::uint32_t j : s.joined) {
        if (j >= segment_cnodes.size()) fail("No vertical segment " + std::to_string(j));
        // Joined segments share the survivor's CNode, so a constraint naming one of them still
        // finds a rectangle.
        segment_cnodes[j] = cnode;
    }
    segment_cnodes[index] = cnode;
}

double LGraphToCGraphTransformer::node_shift(const ac::CGraph& cgraph, LNodeId node) const {
    const std::size_t i = graph::to_index(node);
    if (i >= node_cnodes.size() || !node_cnodes[i]) fail(graph::debug_text(node) + " has no CNode");
    // The missing case stops the run, so the loops over node_cnodes test an entry before they ask
    // for its shift.
    return shift_of(cgraph.node(*node_cnodes[i]));
}

// The order of the steps matters. Nodes come before the comment boxes measured from them, bent
// spline segments before the straight ones spread between them, and the outline before the
// external ports placed on it.
void LGraphToCGraphTransformer::apply_layout(LGraphArena& arena, const ac::CGraph& cgraph) {
    // 1. Nodes.
    for (const ac::CNode& c : cgraph.cnodes) {
        if (!is_node(c)) continue;
        graph::LNode& n = arena.node(graph::from_index<LNodeId>(c.origin.value));
        n.position.x = c.hitbox.x + n.margin.left;
    }
    // 2. Comment boxes follow their node.
    for (const CommentBox& box : comment_boxes) {
        const KVector ref = arena.node(box.reference).position;
        arena.node(box.comment).position = KVector{ref.x + box.offset.x, ref.y + box.offset.y};
    }
    // 3. What the vertical segments carry; a reference listed twice moves twice.
    for (const ac::CNode& c : cgraph.cnodes) {
        if (!is_segment(c)) continue;
        if (c.origin.value >= vertical_segments.size()) fail("No vertical segment " + std::to_string(c.origin.value));
        const VerticalSegment& s = vertical_segments[c.origin.value];
        // Everything the piece carries moves by the same distance. A box that went from x 30 to 22
        // gives d = -8, which takes a bend at x 35 to 27.
        const double d = shift_of(c);
        for (const BendRef& b : s.bends) {
            std::vector<KVector>& points = arena.edge(b.edge).bend_points;
            if (b.index >= points.size()) fail("bend point " + std::to_string(b.index) + " of " + graph::debug_text(b.edge) + " does not exist");
            points[b.index].x += d;
        }
        if (spline_store) {
            // These are the bent segments only, since collect_splines made no piece for straight
            // ones. Step 4 reads the moved boxes as its fixed ends.
            for (const std::uint32_t k : s.spline_segments) {
                if (k >= spline_store->segments.size()) fail("No spline segment " + std::to_string(k));
                spline_store->segments[k].bounding_box.x += d;
            }
        }
        for (const JpRef& j : s.junction_points) {
            graph::KVectorChain* jps = arena.edge(j.edge).properties.find_mut(copt::JUNCTION_POINTS);
            // A property that has been removed is skipped, while a list that is still there but
            // too short counts as an error.
            if (jps == nullptr) continue;
            if (j.index >= jps->size()) fail("junction point " + std::to_string(j.index) + " of " + graph::debug_text(j.edge) + " does not exist");
            (*jps)[j.index].x += d;
        }
    }

    // Looks at outgoing edges only, so a loop, which is both outgoing and incoming at its node, is
    // not reported from both sides and moved twice.
    const auto self_loops = [&](LNodeId n) {
        std::vector<LEdgeId> out;
        for (const LEdgeId e : arena.node_outgoing_edges(n)) {
            const graph::LEdge& edge = arena.edge(e);
            if (!edge.source || !edge.target) continue;
            const auto& a = arena.port(*edge.source).node;
            const auto& b = arena.port(*edge.target).node;
            if (a && b && *a == *b) out.push_back(e);
        }
        return out;
    };

    // 4. Spline routes.
    if (edge_routing == EdgeRouting::SPLINES) {
        for (std::size_t i = 0; i < node_cnodes.size(); ++i) {
            if (!node_cnodes[i]) continue;
            const LNodeId n = graph::from_index<LNodeId>(i);
            const double d = node_shift(cgraph, n);
            for (const LEdgeId e : self_loops(n)) {
                // collect_splines passes no bend references to its pieces, so step 3 has not moved
                // these points. The whole loop shifts with its node and keeps its shape.
                for (KVector& p : arena.edge(e).bend_points) p.x += d;
            }
        }
        for (const graph::LayerId l : arena.graph(graph).layers) {
            for (const LNodeId n : arena.layer(l).nodes) {
                for (const LEdgeId e : arena.node_outgoing_edges(n)) {
                    const std::vector<std::int32_t>* r = arena.edge(e).properties.find(ip::SPLINE_ROUTE_START);
                    if (r == nullptr || r->empty()) continue;
                    if (!spline_store) fail("spline store present");
                    const std::vector<std::size_t> route = checked_route(*r, *spline_store);
                    const std::size_t count = route.size();
                    if (count == 1) {
                        // The range 1 to 0 is empty and nothing moves unless the segment is
                        // straight and has a node with a CNode at both ends. Then it widens to 0
                        // to 1: with the source's right edge at 40 and the target's left edge at
                        // 100, the centre lands at 70.
                        adjust_control_point_between_segments(cgraph, route[0], route[0], 1, 0, route);
                        continue;
                    }
                    // Walks the route from one fixed segment to the next. For bent A, straight S
                    // and T, bent B and C, the first round stops at B and spreads positions 1 and
                    // 2 between A and B; the second has B and C with nothing between them. If the
                    // route ends in a straight segment, that last one serves as the end. position
                    // grows in every round, so the loop finishes.
                    std::size_t fixed = route[0];
                    std::size_t position = 1;
                    while (position < count) {
                        std::size_t i = position;
                        while (i + 1 < count && spline_store->segments[route[i]].is_straight) ++i;
                        adjust_control_point_between_segments(cgraph, fixed, route[i], position, i, route);
                        fixed = route[i];
                        position = i + 1;
                    }
                }
            }
        }
        if (spline_store) {
            arena.graph(graph).properties.set(ip::SPLINE_SEGMENT_STORE, std::move(*spline_store));
            // Moving the value out leaves the optional engaged, so it must be emptied explicitly.
            // After this the object has no spline data until the next transform.
            spline_store.reset();
        }
    }

    // 5. Labels of self-loops move with their node.
    for (std::size_t i = 0; i < node_cnodes.size(); ++i) {
        // Done for both routings, unlike the bend points of loops above. Nodes without a CNode
        // have no shift and are skipped.
        if (!node_cnodes[i]) continue;
        const LNodeId n = graph::from_index<LNodeId>(i);
        const double d = node_shift(cgraph, n);
        for (const LEdgeId e : self_loops(n)) {
            for (const graph::LLabelId label : arena.edge(e).labels) arena.label(label).position.x += d;
        }
    }

    // 6. Size and offset; a graph without CNodes keeps its own.
    if (cgraph.cnodes.empty()) return;
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = min_x;
    double max_x = -min_x;
    double max_y = -min_x;
    // Route pieces widen the outline just as nodes do. Comment boxes that follow a node have no
    // CNode and do not count.
    for (const ac::CNode& c : cgraph.cnodes) {
        min_x = std::min(min_x, c.hitbox.x);
        min_y = std::min(min_y, c.hitbox.y);
        max_x = std::max(max_x, c.hitbox.x + c.hitbox.width);
        max_y = std::max(max_y, c.hitbox.y + c.hitbox.height);
    }
    graph::LGraph& lg = arena.graph(graph);
    // The offset brings the smallest corner to the origin: x from -5 to 95 gives an offset of 5
    // and a width of 100. The positions themselves are not shifted here.
    lg.offset = KVector{-min_x, -min_y};
    lg.size = KVector{max_x - min_x, max_y - min_y};

    // 7. External ports go to the border.
    for (const ac::CNode& c : cgraph.cnodes) {
        if (!is_node(c)) continue;
        graph::LNode& n = arena.node(graph::from_index<LNodeId>(c.origin.value));
        if (n.node_type != NodeType::EXTERNAL_PORT) continue;
        switch (n.properties.get(ip::EXT_PORT_SIDE)) {
            case PortSide::NORTH: n.position.y = min_y; break;
            // The right margin, and not the node itself, ends at the border: with max_x 200, width
            // 10 and right margin 2 the node is put at 188.
            case PortSide::EAST: n.position.x = max_x - (n.size.x + n.margin.right); break;
            case PortSide::SOUTH: n.position.y = max_y - (n.size.y + n.margin.bottom); break;
            case PortSide::WEST: n.position.x = min_x; break;
            default: break;
        }
    }
}

// Works from the right edge of a to the left edge of b and walks the centres along in equal steps.
// A straight end segment at a node with a CNode is not fixed: the node's compacted side takes its
// place and the segment joins the range being spread. Both limits are read before any box is
// moved.
double LGraphToCGraphTransformer::adjust_control_point_between_segments(const ac::CGraph& cgraph, std::size_t a,
                                                                        std::size_t b, std::size_t first,
                                                                        std::size_t end,
                                                                        const std::vector<std::size_t>& route) {
    if (!spline_store) fail("spline store present");
    std::vector<SplineSegment>& segments = spline_store->segments;
    if (a >= segments.size() || b >= segments.size()) fail("spline segment outside the segment store");
    const auto cnode_box = [&](LNodeId n) -> const RuvRectangle* {
        const std::size_t i = graph::to_index(n);
        if (i >= node_cnodes.size() || !node_cnodes[i]) return nullptr;
        return &cgraph.node(*node_cnodes[i]).hitbox;
    };
    // A straight end at a node is centred too; at a comment box (no CNode) the segment's own box is
    // the fixed end.
    const SplineSegment& sa = segments[a];
    double start = sa.bounding_box.x + sa.bounding_box.width;
    if (sa.initial_segment && sa.is_straight) {
        if (!sa.source_node) fail("initial segment has source node");
        if (const RuvRectangle* box = cnode_box(*sa.source_node)) {
            start = box->x + box->width;
            // Takes a itself into the range; the test keeps the unsigned position from wrapping
            // below zero.
            if (first > 0) --first;
        }
    }
    const SplineSegment& sb = segments[b];
    double stop = sb.bounding_box.x;
    if (sb.last_segment && sb.is_straight) {
        if (!sb.target_node) fail("last segment has target node");
        if (const RuvRectangle* box = cnode_box(*sb.target_node)) {
            stop = box->x;
            // end is exclusive and stood at the position of b, so one more takes b in.
            ++end;
        }
    }
    // Two neighbouring fixed segments leave nothing to place, and the right edge of a is returned
    // unchanged.
    if (first >= end) return start;
    if (end > route.size()) fail("spline route position outside the route");
    // The divisor is at least 2, so a single segment is centred: between 40 and 100 the step is 30
    // and the centre 70.
    const std::size_t k = end - first >= 3 ? end - first : 2;
    const double step = (stop - start) / static_cast<double>(k);
    for (std::size_t p = first; p < end; ++p) {
        start += step;
        // Kept as it is: with k = 2 and two segments the second one's centre lands on stop itself,
        // not midway between the first one and stop.
        RuvRectangle& box = segments[route[p]].bounding_box;
        // Only x changes. A centre of 70 and a width of 10 put the left edge at 65.
        box.x = start - 0.5 * box.width;
    }
    return start;
}

}  // namespace morvik::alg_layered::compaction
