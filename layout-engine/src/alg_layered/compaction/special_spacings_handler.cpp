/*
 * Answers how far apart two constraint graph nodes must stay along x and y. The constructor takes
 * a snapshot of node types, segment edges and option values, and the queries read these copies, so
 * later changes to the arena or the segments are not seen. A query first asks whether both are
 * pieces of one edge and otherwise looks up its table by the two node types. CNode origins index
 * the copies directly, so the segment list must have the same order as the one the origins refer
 * to.
 */
#include "alg_layered/compaction/special_spacings_handler.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "alg_layered/graph/names.hpp"
#include "fail.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::compaction {

namespace {

namespace ac = alg_common::compaction;

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

bool is_node(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::LAYERED_NODE; }
bool is_segment(const ac::CNode& n) { return n.origin.tag == ac::CNodeOrigin::VERTICAL_SEGMENT; }

// The graph's value of the option, its default when unset, 0.0 without either; NaN without option.
double cell(const morvik::graph::PropertyMap& options, const morvik::graph::Property<double>* option) {
    if (option == nullptr) return NOT_A_NUMBER;
    return options.get_opt(*option).value_or(0.0);
}

}  // namespace

SpecialSpacingsHandler::SpecialSpacingsHandler(const LGraphArena& arena, LGraphId graph,
                                               const std::vector<VerticalSegment>& segments) {
    std::array<bool, spacings::NODE_TYPE_COUNT> present{};
    // type_of reports segments as LONG_EDGE, so that row and column must be filled even when the
    // graph's layers hold no such node.
    present[morvik::graph::ordinal(NodeType::LONG_EDGE)] = true;
    // Only the graph's own nodes become CNodes: the types of other graphs' nodes are never read.
    node_types_.assign(arena.nodes.size(), NodeType::NORMAL);
    for (const graph::LayerId l : arena.graph(graph).layers) {
        for (const graph::LNodeId n : arena.layer(l).nodes) {
            const NodeType t = arena.node(n).node_type;
            node_types_[graph::to_index(n)] = t;
            present[morvik::graph::ordinal(t)] = true;
        }
    }
    segment_edges_.reserve(segments.size());
    for (const VerticalSegment& s : segments) {
        std::vector<std::uint32_t>& edges = segment_edges_.emplace_back();
        edges.reserve(s.represented_edges.size());
        for (const graph::LEdgeId e : s.represented_edges) edges.push_back(static_cast<std::uint32_t>(graph::to_index(e)));
        // The overlap test walks two lists side by side and depends on ascending order. Joining
        // segments appends edge lists without removing repetitions, so these are dropped here.
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    }
    const morvik::graph::PropertyMap& options = arena.graph(graph).properties;
    const spacings::Tables& tables = spacings::tables();
    for (std::size_t a = 0; a < spacings::NODE_TYPE_COUNT; ++a) {
        for (std::size_t b = 0; b < spacings::NODE_TYPE_COUNT; ++b) {
            // A pair with a type absent from the graph holds NaN, the same mark as a pair for
            // which the table names no option.
            const bool both = present[a] && present[b];
            horizontal_[a][b] = both ? cell(options, tables.between_layers[a][b]) : NOT_A_NUMBER;
            vertical_[a][b] = both ? cell(options, tables.within_layer[a][b]) : NOT_A_NUMBER;
        }
    }
}

NodeType SpecialSpacingsHandler::type_of(const ac::CNode& n) const {
    if (!is_node(n)) return NodeType::LONG_EDGE;
    if (n.origin.value >= node_types_.size()) fail("CNode origin " + std::to_string(n.origin.value) + " is not a node of the layered graph.");
    return node_types_[n.origin.value];
}

bool SpecialSpacingsHandler::is_vertical_segments_of_same_edge(
    const std::vector<std::vector<std::uint32_t>>& segment_edges, const ac::CGraph& cgraph, std::size_t a,
    std::size_t b) {
    const ac::CNode& na = cgraph.node(a);
    const ac::CNode& nb = cgraph.node(b);
    if (!is_segment(na) || !is_segment(nb)) return false;
    if (na.origin.value >= segment_edges.size() || nb.origin.value >= segment_edges.size()) {
        fail("CNode origin is not a vertical segment.");
    }
    const std::vector<std::uint32_t>& ea = segment_edges[na.origin.value];
    const std::vector<std::uint32_t>& eb = segment_edges[nb.origin.value];
    auto i = ea.begin();
    auto j = eb.begin();
    // Advancing past the smaller id cannot skip a match, because both lists ascend. For {2, 5, 9}
    // and {3, 5} it passes 2, then 3, and finds 5. A segment without edges matches nothing, not
    // even itself.
    while (i != ea.end() && j != eb.end()) {
        if (*i == *j) return true;
        if (*i < *j) {
            ++i;
        } else {
            ++j;
        }
    }
    return false;
}

bool SpecialSpacingsHandler::is_vertical_segments_of_same_edge(const ac::CGraph& cgraph, std::size_t a,
                                                               std::size_t b) const {
    return is_vertical_segments_of_same_edge(segment_edges_, cgraph, a, b);
}

double SpecialSpacingsHandler::horizontal_spacing(const ac::CGraph& cgraph, std::size_t a, std::size_t b) const {
    // This has to precede the table lookup: two segments would otherwise get the long-edge spacing
    // and could not share a line.
    if (is_vertical_segments_of_same_edge(cgraph, a, b)) return 0.0;
    const NodeType ta = type_of(cgraph.node(a));
    const NodeType tb = type_of(cgraph.node(b));
    // A node CNode of an external port; segments count as long-edge dummies.
    if ((is_node(cgraph.node(a)) && ta == NodeType::EXTERNAL_PORT) ||
        (is_node(cgraph.node(b)) && tb == NodeType::EXTERNAL_PORT)) {
        return 0.0;
    }
    return horizontal_[morvik::graph::ordinal(ta)][morvik::graph::ordinal(tb)];
}

double SpecialSpacingsHandler::vertical_spacing(const ac::CGraph& cgraph, std::size_t a, std::size_t b) const {
    // Pieces of one edge keep a fixed 1.0 along y, unlike the 0.0 along x. External ports have no
    // exception here and take the table's value.
    if (is_vertical_segments_of_same_edge(cgraph, a, b)) return 1.0;
    return vertical_[morvik::graph::ordinal(type_of(cgraph.node(a)))][morvik::graph::ordinal(type_of(cgraph.node(b)))];
}

}  // namespace morvik::alg_layered::compaction
