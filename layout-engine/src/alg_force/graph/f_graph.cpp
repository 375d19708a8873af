/*
 * Stores the records of the force graph, derives edge ends, bendpoint and label positions from the
 * node centres, and answers how strongly two particles are connected. The arena owns the records
 * in one vector per kind, and everything else refers to them by id. A graph holds lists of such
 * ids and a compressed adjacency table. That table is a snapshot: calc_adjacency has to run before
 * node connections are asked for, and again after edges, their priorities or the node ids change.
 */
#include "alg_force/graph/f_graph.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "alg_force/force_options.hpp"
#include "core/duvaved/float_ops.hpp"
#include "fail.hpp"
#include "graph/arena.hpp"

namespace morvik::alg_force {

using graph::KVector;

namespace {

// Failures name the arena "force graph": "<id> is not in the force graph", "force graph arena is full".
struct ForceArenaText {
    static constexpr const char* name = "force graph";
};

// The deduced `auto&` carries the constness of the vector through, so one template serves both
// versions of each accessor.
template <class Vec, class Id>
auto& checked(Vec& v, Id id) {
    return graph::arena_at<ForceArenaText>(v, id);
}

// The new record is default-made and sits at the back, where the create functions fill it in.
// Growth may move the vector's records, so references into it do not outlive a create call of the
// same kind, while ids do.
template <class Id, class Record>
Id append(std::vector<Record>& v) {
    return graph::arena_emplace<Id, ForceArenaText>(v);
}

KVector half(const KVector& size) { return {size.x / 2.0, size.y / 2.0}; }

}  // namespace

FNode& FArena::node(FNodeId id) { return checked(nodes, id); }
const FNode& FArena::node(FNodeId id) const { return checked(nodes, id); }
FEdge& FArena::edge(FEdgeId id) { return checked(edges, id); }
const FEdge& FArena::edge(FEdgeId id) const { return checked(edges, id); }
FLabel& FArena::label(FLabelId id) { return checked(labels, id); }
const FLabel& FArena::label(FLabelId id) const { return checked(labels, id); }
FBendpoint& FArena::bendpoint(FBendpointId id) { return checked(bendpoints, id); }
const FBendpoint& FArena::bendpoint(FBendpointId id) const { return checked(bendpoints, id); }

FNodeId FArena::create_node(std::string text) {
    FNodeId id = append<FNodeId>(nodes);
    nodes.back().text = std::move(text);
    return id;
}

// The ends are stored unchecked; an unknown id fails only when node() looks it up. The edge also
// joins no graph's edge list here.
FEdgeId FArena::create_edge(FNodeId source, FNodeId target) {
    FEdgeId id = append<FEdgeId>(edges);
    edges.back().source = source;
    edges.back().target = target;
    return id;
}

FLabelId FArena::create_label(FEdgeId edge_id, std::string text) {
    // Looking up the edge first makes a bad id fail before a label is created. The reference
    // survives the append, which grows `labels` and not `edges`. Afterwards edge and label refer
    // to each other.
    FEdge& owner = edge(edge_id);
    FLabelId id = append<FLabelId>(labels);
    labels.back().text = std::move(text);
    labels.back().edge = edge_id;
    owner.labels.push_back(id);
    return id;
}

FBendpointId FArena::create_bendpoint(FEdgeId edge_id) {
    // Same order as in create_label; the bendpoint goes to the end of the edge's list, which is
    // its order along the edge from the source.
    FEdge& owner = edge(edge_id);
    FBendpointId id = append<FBendpointId>(bendpoints);
    bendpoints.back().edge = edge_id;
    owner.bendpoints.push_back(id);
    return id;
}

// Widens the box to cover a rect given by its centre: centre (10, 20) with size (4, 6) covers (8,
// 17) to (12, 23).
void FBounds::add(const KVector& centre, const KVector& size) {
    using core::duvaved::max_ignoring_nan;
    using core::duvaved::min_ignoring_nan;
    min.x = min_ignoring_nan(min.x, centre.x - size.x / 2.0);
    min.y = min_ignoring_nan(min.y, centre.y - size.y / 2.0);
    max.x = max_ignoring_nan(max.x, centre.x + size.x / 2.0);
    max.y = max_ignoring_nan(max.y, centre.y + size.y / 2.0);
}

// Walks from the centre c along d until the first side of the box with half size h is met. For c =
// (0, 0), h = (20, 10), d = (100, 20) the factors are 0.2 and 0.5; the smaller gives (20, 4) on
// the right side. If d ends inside the box, both are 1 and the result is c + d. For sizes that are
// not negative, a zero component of d is never divided by.
KVector clipped_end_point(const KVector& c, const KVector& h, const KVector& d) {
    const double ax = std::abs(d.x);
    const double ay = std::abs(d.y);
    const double fx = h.x < ax ? h.x / ax : 1.0;
    const double fy = h.y < ay ? h.y / ay : 1.0;
    const double f = core::duvaved::min_ignoring_nan(fx, fy);
    return {c.x + f * d.x, c.y + f * d.y};
}

KVector FArena::edge_source_point(FEdgeId edge_id) const {
    const FEdge& e = edge(edge_id);
    const FNode& s = node(e.source);
    const FNode& t = node(e.target);
    return clipped_end_point(s.position, half(s.size), t.position - s.position);
}

KVector FArena::edge_target_point(FEdgeId edge_id) const {
    const FEdge& e = edge(edge_id);
    const FNode& s = node(e.source);
    const FNode& t = node(e.target);
    // The direction runs from target to source here, so that the clipping happens at the target's
    // own border.
    return clipped_end_point(t.position, half(t.size), s.position - t.position);
}

void FArena::distribute_bendpoints(FEdgeId edge_id) {
    const FEdge& e = edge(edge_id);
    const std::size_t n = e.bendpoints.size();
    if (n == 0) return;
    const KVector s = node(e.source).position;
    // n bendpoints cut the line between the centres into n + 1 equal parts: from (0, 0) to (90,
    // 30) with two of them the step is (30, 10), giving (30, 10) and (60, 20).
    const KVector step = (node(e.target).position - s) * (1.0 / static_cast<double>(n + 1));
    KVector p = s;
    for (FBendpointId b : e.bendpoints) {
        p = p + step;
        bendpoint(b).position = p;
    }
}

void FArena::refresh_label_position(FLabelId label_id) {
    FLabel& l = label(label_id);
    FEdge& e = edge(l.edge);
    const KVector s = node(e.source).position;
    const KVector t = node(e.target).position;
    if (l.properties.get(options::EDGE_LABELS_INLINE)) {
        // A label's position is its upper left corner, unlike a node's, which is its centre; hence
        // half the size is taken off to centre the label on the edge.
        l.position = s + (t - s) * 0.5 - l.size * 0.5;
        return;
    }
    const KVector m{std::min(s.x, t.x) + std::abs(s.x - t.x) / 2.0, std::min(s.y, t.y) + std::abs(s.y - t.y) / 2.0};
    const double g = e.properties.get(options::SPACING_EDGE_LABEL);
    l.position.x = m.x + g;
    const bool right = s.x < t.x;
    const bool down = t.y > s.y;
    // The label stands right of the midpoint, so it goes above a line falling to the right and
    // below a rising one. From (0, 0) to (100, 40) with gap 5 and label height 10 the midpoint is
    // (50, 20) and the label lands at (55, 5). On a horizontal edge the side depends on direction:
    // below when it runs right, above when it runs left.
    l.position.y = right == down ? m.y - g - l.size.y : m.y + g;
}

// The index of a particle is only meaningful together with its kind, which selects the arena
// vector. The returned reference lets callers move the particle in place.
KVector& FArena::position(FParticle p) {
    switch (p.kind) {
        case FParticle::Kind::Node: return node(FNodeId{p.index}).position;
        case FParticle::Kind::Label: return label(FLabelId{p.index}).position;
        case FParticle::Kind::Bendpoint: return bendpoint(FBendpointId{p.index}).position;
    }
    // Reached only by a kind outside the enumeration; there is no reference that could be returned
    // then.
    fail("unknown particle kind");
}

const KVector& FArena::size(FParticle p) const {
    switch (p.kind) {
        case FParticle::Kind::Node: return node(FNodeId{p.index}).size;
        case FParticle::Kind::Label: return label(FLabelId{p.index}).size;
        case FParticle::Kind::Bendpoint: return bendpoint(FBendpointId{p.index}).size;
    }
    fail("unknown particle kind");
}

graph::PropertyMap& FArena::properties(FParticle p) {
    switch (p.kind) {
        case FParticle::Kind::Node: return node(FNodeId{p.index}).properties;
        case FParticle::Kind::Label: return label(FLabelId{p.index}).properties;
        case FParticle::Kind::Bendpoint: return bendpoint(FBendpointId{p.index}).properties;
    }
    fail("unknown particle kind");
}

// Row p occupies the slots from row_start[p] up to row_start[p + 1]. The binary search needs the
// neighbours of a row in ascending order, which the sort in calc_adjacency provides. A result of 0
// means either no edge or priorities that sum to 0.
std::int32_t FAdjacency::connection(std::int32_t p, std::int32_t q) const {
    // Adding 1 on the left, instead of subtracting it from the size, also covers an empty table,
    // where the subtraction would wrap.
    if (p < 0 || static_cast<std::size_t>(p) + 1 >= row_start.size()) return 0;
    const auto first = neighbour.begin() + row_start[static_cast<std::size_t>(p)];
    const auto last = neighbour.begin() + row_start[static_cast<std::size_t>(p) + 1];
    const auto it = std::lower_bound(first, last, q);
    if (it == last || *it != q) return 0;
    return weight[static_cast<std::size_t>(it - neighbour.begin())];
}

// Builds the table from one cell per direction of each edge. Edges 0-1 with priority 2 and 1-0
// with priority 3 merge into weight 5 both ways, and row_start becomes 0, 1, 2. A self-loop yields
// two equal cells and so counts double.
void FGraph::calc_adjacency(FArena& arena) {
    const std::size_t n = nodes.size();
    struct Cell {
        std::int32_t row;
        std::int32_t column;
        std::uint32_t weight;
    };
    std::vector<Cell> cells;
    cells.reserve(2 * edges.size());
    auto checked_id = [&](FNodeId id) {
        const std::int32_t i = arena.node(id).id;
        // The id selects a row below, so it must be under n; the check runs before the old table
        // is touched.
        if (i < 0 || static_cast<std::size_t>(i) >= n) fail("force node id outside its graph");
        return i;
    };
    for (FEdgeId e : edges) {
        FEdge& edge = arena.edge(e);
        const auto priority = static_cast<std::uint32_t>(edge.properties.get(options::PRIORITY));
        const std::int32_t s = checked_id(edge.source);
        const std::int32_t t = checked_id(edge.target);
        cells.push_back({s, t, priority});
        cells.push_back({t, s, priority});
    }
    // Sums are taken modulo 2^32, so the order in which equal cells meet does not matter.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    adjacency.row_start.assign(n + 1, 0);
    adjacency.neighbour.clear();
    adjacency.weight.clear();
    for (std::size_t i = 0; i < cells.size();) {
        std::uint32_t sum = 0;
        std::size_t j = i;
        // Sorting has put cells of the same row and column side by side, so one pass over each run
        // merges parallel edges.
        for (; j < cells.size() && cells[j].row == cells[i].row && cells[j].column == cells[i].column; ++j) {
            sum += cells[j].weight;
        }
        adjacency.neighbour.push_back(cells[i].column);
        adjacency.weight.push_back(static_cast<std::int32_t>(sum));
        // Counted one slot further on, so that the running sum at the end turns the counts into
        // row starts.
        ++adjacency.row_start[static_cast<std::size_t>(cells[i].row) + 1];
        i = j;
    }
    for (std::size_t r = 0; r < n; ++r) adjacency.row_start[r + 1] += adjacency.row_start[r];
}

// Node pairs go through the table by graph-local id, not by arena index. Two bendpoints are
// connected only when they belong to the same edge, with that edge's own priority. Labels and
// mixed pairs give 0.
std::int32_t FGraph::connection(FArena& arena, FParticle p, FParticle q) const {
    using Kind = FParticle::Kind;
    if (p.kind == Kind::Node && q.kind == Kind::Node) {
        return adjacency.connection(arena.node(FNodeId{p.index}).id, arena.node(FNodeId{q.index}).id);
    }
    if (p.kind == Kind::Bendpoint && q.kind == Kind::Bendpoint) {
        const FEdgeId e = arena.bendpoint(FBendpointId{p.index}).edge;
        if (e != arena.bendpoint(FBendpointId{q.index}).edge) return 0;
        return arena.edge(e).properties.get(options::PRIORITY);
    }
    return 0;
}

// The order is fixed as nodes, labels, bendpoints, each in list order, so a loop over the result
// visits them the same way each time.
std::vector<FParticle> FGraph::particles() const {
    std::vector<FParticle> result;
    result.reserve(nodes.size() + labels.size() + bendpoints.size());
    for (FNodeId id : nodes) result.push_back(FParticle::node(id));
    for (FLabelId id : labels) result.push_back(FParticle::label(id));
    for (FBendpointId id : bendpoints) result.push_back(FParticle::bendpoint(id));
    return result;
}

}  // namespace morvik::alg_force
