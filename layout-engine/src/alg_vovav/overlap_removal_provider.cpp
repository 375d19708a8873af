#include "alg_vovav/overlap_removal_provider.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "alg_common/vovav/scanline_overlap_check.hpp"
#include "alg_vovav/compaction_provider.hpp"
#include "alg_vovav/importer/ruv_graph_importer.hpp"
#include "alg_vovav/phases/delaunay_triangulation_phase.hpp"
#include "alg_vovav/phases/grow_at.hpp"
#include "alg_vovav/phases/spanning_tree_phase.hpp"
#include "core/engine/phase_clock.hpp"
#include "fail.hpp"

namespace morvik::alg_vovav {

using alg_common::triangulation::TEdge;
using alg_common::vovav::VertexId;

namespace {

// Iterations beyond the default run only while iterations times nodes stay within this budget:
// overlaps that growing cannot resolve (pairs that overlap by a rounding error keep the loop
// creeping by amounts far below the tolerance) would otherwise hold the caller for as many
// iterations as it asked for.
constexpr std::int64_t DEFAULT_MAX_ITERATIONS = 64;
constexpr std::int64_t NODE_ITERATION_BUDGET = 200'000;

std::int32_t bounded_iterations(std::int32_t asked, std::size_t nodes) {
    if (asked <= DEFAULT_MAX_ITERATIONS) return asked;
    const std::int64_t affordable = NODE_ITERATION_BUDGET / static_cast<std::int64_t>(std::max<std::size_t>(nodes, 1));
    return static_cast<std::int32_t>(std::max(DEFAULT_MAX_ITERATIONS, std::min<std::int64_t>(asked, affordable)));
}

// More overlapping pairs than this (about 40 MB of edges, each a spanning-tree candidate) end
// the run instead of exhausting memory and time; about 1,450 coinciding children reach it.
constexpr std::size_t MAX_OVERLAPPING_PAIRS = std::size_t{1} << 20;

// Whether two node lists hold the same rects and points, bit for bit.
bool same_nodes(const std::vector<graph::Node>& a, const std::vector<graph::Node>& b) {
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const graph::Node& p = a[i];
        const graph::Node& q = b[i];
        const double pa[] = {p.rect.x, p.rect.y, p.rect.width, p.rect.height, p.initial_vertex.x,
                             p.initial_vertex.y, p.vertex.x, p.vertex.y};
        const double qa[] = {q.rect.x, q.rect.y, q.rect.width, q.rect.height, q.initial_vertex.x,
                             q.initial_vertex.y, q.vertex.x, q.vertex.y};
        for (std::size_t k = 0; k < std::size(pa); ++k) {
            if (bits(pa[k]) != bits(qa[k])) return false;
        }
    }
    return true;
}

}  // namespace

std::expected<bool, std::string> overlap_removal_iteration(importer::RuvGraphImporter& importer,
                                                           graph::Graph& graph, graph::EdgeSet& overlap_edges,
                                                           bool run_scanline) {
    if (run_scanline) {
        overlap_edges.clear();
        bool too_many = false;
        auto swept = alg_common::vovav::scanline_overlap_check(graph.vertices, [&](VertexId f, VertexId c) {
            if (overlap_edges.size() >= MAX_OVERLAPPING_PAIRS) {
                too_many = true;
                return;
            }
            overlap_edges.add(TEdge{graph.vertex(f).initial_vertex, graph.vertex(c).initial_vertex});
        });
        if (!swept) return std::unexpected(std::move(swept.error()));
        if (too_many) {
            return std::unexpected("more than " + std::to_string(MAX_OVERLAPPING_PAIRS) +
                                   " pairs of children overlap; overlap removal does not take that many");
        }
        if (overlap_edges.empty()) return false;
        graph.t_edges = std::move(overlap_edges);
        overlap_edges = graph::EdgeSet{};
    }
    phases::delaunay_triangulation_phase(graph);
    phases::spanning_tree_phase(importer, graph);
    if (!graph.tree) fail("tree");
    bool grew = false;
    phases::grow_at(*graph.tree, graph.tree->root(), graph.vertices, grew);
    graph.overlaps_existed = grew;
    if (!graph.t_edges) fail("tEdges");
    overlap_edges = std::move(*graph.t_edges);
    graph.t_edges.reset();
    auto updated = importer.update_graph(graph);
    if (!updated) return std::unexpected(std::move(updated.error()));
    // Two nodes placed on one centre were just moved apart: they still overlap, so go on.
    if (*updated) graph.overlaps_existed = true;
    return true;
}

std::expected<void, std::string> OverlapRemovalLayoutProvider::layout(morvik::graph::RuvGraph& ruv,
                                                                      morvik::graph::NodeId parent) {
    morvik::graph::PropertyMap& props = ruv.node(parent).properties;
    if (props.has(UNDERLYING_LAYOUT_ALGORITHM)) {
        return std::unexpected(std::string(UNDERLYING_LAYOUT_ALGORITHM_UNSUPPORTED));
    }
    props.set(options::PROCESSING_ORDER_ROOT_SELECTION, options::RootSelection::CENTER_NODE);
    props.set(options::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION, options::SpanningTreeCostFunction::INVERTED_OVERLAP);
    props.set(options::PROCESSING_ORDER_TREE_CONSTRUCTION, options::TreeConstructionStrategy::MINIMUM_SPANNING_TREE);
    const std::int32_t asked_iterations = props.get(options::OVERLAP_REMOVAL_MAX_ITERATIONS);

    auto imported = importer::RuvGraphImporter::import_graph(ruv, parent);
    if (!imported) return std::unexpected(std::move(imported.error()));
    auto& [importer, graph] = *imported;
    const std::int32_t max_iterations = bounded_iterations(asked_iterations, graph.vertices.size());

    // Collects an iteration's overlapping pairs; between iterations it holds the previous
    // iteration's edge set, whose table the next sweep reuses.
    graph::EdgeSet overlap_edges;
    std::optional<core::PhaseClock::Scope> clock;
    clock.emplace();
    for (std::int32_t i = 0; i < max_iterations;) {
        const std::vector<graph::Node> before = graph.vertices;
        const std::size_t buckets_before = overlap_edges.bucket_count();
        const bool run_scanline = ruv.node(parent).properties.get(options::OVERLAP_REMOVAL_RUN_SCANLINE);
        auto iterated = overlap_removal_iteration(importer, graph, overlap_edges, run_scanline);
        if (!iterated) return std::unexpected(std::move(iterated.error()));
        if (!*iterated) break;
        ++i;
        if (!(i < max_iterations && graph.overlaps_existed)) break;
        // An iteration that left every node and the reused table as they were would repeat itself
        // until the limit: the result is already final.
        if (buckets_before == overlap_edges.bucket_count() && same_nodes(before, graph.vertices)) break;
    }

    clock.reset();
    importer.apply_positions(ruv, graph);
    return {};
}

}  // namespace morvik::alg_vovav
