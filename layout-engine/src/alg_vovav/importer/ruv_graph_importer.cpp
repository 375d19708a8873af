/*
 * Turns a parent's children into rects with centre points, and later turns the moved rects back
 * into node positions, a parent size and straight edges. A map from centre point to vertex and
 * child ties the stages together: the spanning tree works on bare points, and the edge costs look
 * up their rects through it. The map's keys must therefore match the nodes' initial_vertex values,
 * one node per point. Import fills it, each update_graph call rebuilds it after the rects have
 * moved, and apply_positions reads it last to find the child behind each rect.
 */
#include "alg_vovav/importer/ruv_graph_importer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "alg_common/nodespacing/node_margin_calculator.hpp"
#include "alg_common/vovav/geometry.hpp"
#include "alg_vovav/graph/rect_measures.hpp"
#include "core/adapters/ruv_graph_adapter.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/duvaved/float_ops.hpp"
#include "core/javacompat/java_random.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"
#include "graph/ruv_graph.hpp"

namespace morvik::alg_vovav::importer {

using alg_common::triangulation::TEdge;
using alg_common::vovav::Node;
using alg_common::vovav::PointKey;
using alg_common::vovav::PointMap;
using core::duvaved::max_ignoring_nan;
using core::duvaved::min_ignoring_nan;
using graph::smaller_or_first;
using graph::VertexId;
using morvik::graph::KVector;
using morvik::graph::NodeId;
using morvik::graph::RuvGraph;
using morvik::graph::RuvRectangle;
using options::SpanningTreeCostFunction;

namespace {

// Each step moves a coinciding centre by less than half of this in each direction.
constexpr double SEPARATION_STEP = 0.001;

std::string node_name(const RuvGraph& ruv, NodeId n) {
    const std::optional<std::string>& id = ruv.node(n).identifier;
    return id ? "'" + *id + "'" : morvik::graph::debug_text(n);
}

KVector rect_centre(const RuvRectangle& r) noexcept { return {r.x + r.width / 2.0, r.y + r.height / 2.0}; }

}  // namespace

std::expected<std::pair<RuvGraphImporter, graph::Graph>, std::string> RuvGraphImporter::import_graph(RuvGraph& ruv,
                                                                                                     NodeId parent) {
    // The margins have to be computed before the loop below, which reads them from each child to
    // size its rect.
    core::adapters::RuvGraphAdapter adapter(ruv, parent);
    alg_common::nodespacing::NodeMarginCalculator{}.process(adapter);

    morvik::graph::PropertyMap& props = ruv.node(parent).properties;
    const std::optional<std::string> preferred_root = props.try_get(options::PROCESSING_ORDER_PREFERRED_ROOT);
    const SpanningTreeCostFunction cost_function = props.get(options::PROCESSING_ORDER_SPANNING_TREE_COST_FUNCTION);
    const options::TreeConstructionStrategy tree_construction = props.get(options::PROCESSING_ORDER_TREE_CONSTRUCTION);
    (void)props.get(options::COMPACTION_COMPACTION_STRATEGY);  // its single value changes nothing
    const options::RootSelection root_selection = props.get(options::PROCESSING_ORDER_ROOT_SELECTION);
    const double sp = *props.get_opt(options::SPACING_NODE_NODE);
    const bool orthogonal = props.get(options::COMPACTION_ORTHOGONAL);

    RuvGraphImporter importer(parent, cost_function);
    graph::Graph g;
    g.tree_construction = tree_construction;
    g.orthogonal_compaction = orthogonal;
    g.overlaps_existed = true;

    const std::vector<NodeId> children = ruv.node(parent).children;
    if (children.empty()) return std::pair{std::move(importer), std::move(g)};

    for (const NodeId child : children) {
        const morvik::graph::RuvNode& n = ruv.node(child);
        const double w = n.width;
        const double h = n.height;
        // Only this working copy of the centre is nudged when it collides; the child's own
        // position stays untouched until apply_positions.
        KVector c{n.x + w / 2.0, n.y + h / 2.0};
        // The triangulation and the node map key nodes by their centres, which must be numbers.
        if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
            return std::unexpected("node " + node_name(ruv, child) + " has the size " +
                                   alg_common::vovav::point_text(KVector{w, h}) + " and the centre " +
                                   alg_common::vovav::point_text(c) +
                                   "; give it a finite size and position (and a finite scaleFactor)");
        }
        // The nudges add up until the centre is free, so several coinciding children spread out
        // one after another while the first keeps its exact centre. A nudge lost to rounding would
        // repeat forever, hence the failure exit.
        while (importer.node_map_.contains(PointKey::of(c))) {
            if (!importer.step_apart(c)) {
                return std::unexpected("the centre " + alg_common::vovav::point_text(c) + " of node " + node_name(ruv, child) +
                                       " coincides with another node's centre and is too far out to be moved apart");
            }
        }
        const morvik::graph::Spacing m = n.properties.try_get(core::options_gen::MARGINS).value_or(morvik::graph::Spacing{});
        Node node;
        // Each rect is widened by its margins and by half the spacing on each side, so two rects
        // that just touch leave the full spacing between their nodes. With a width of 30, a
        // spacing of 20, no margins and a centre at 15, the rect starts at -10 and is 50 wide.
        // Unequal margins put the rect's centre away from the node's centre.
        node.rect = RuvRectangle{c.x - w / 2.0 - sp / 2.0 - m.left, c.y - h / 2.0 - sp / 2.0 - m.top,
                                 w + sp + m.left + m.right, h + sp + m.top + m.bottom};
        node.initial_vertex = c;
        node.vertex = c;
        // No child is skipped, so a vertex index is also the child's position in the children
        // list.
        const VertexId index = morvik::graph::from_index<VertexId>(g.vertices.size());
        g.vertices.push_back(node);
        importer.node_map_.insert_or_assign(PointKey::of(c), Target{index, child});
    }

    switch (root_selection) {
        case options::RootSelection::FIXED:
            // With no root named, the first child becomes the root.
            if (!preferred_root) {
                g.preferred_root = VertexId{0};
                break;
            }
            // The scan does not stop at a match, so the last of several children with the same
            // identifier wins. If none matches, preferred_root stays unset and its readers fall
            // back to the first vertex.
            for (std::size_t i = 0; i < g.vertices.size(); ++i) {
                const std::optional<std::string>& id = ruv.node(importer.at(g.vertices[i].initial_vertex).child).identifier;
                if (id && *id == *preferred_root) g.preferred_root = morvik::graph::from_index<VertexId>(i);
            }
            break;
        case options::RootSelection::CENTER_NODE: {
            const morvik::graph::RuvNode& p = ruv.node(parent);
            const KVector centre{p.x + p.width / 2.0, p.y + p.height / 2.0};
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < g.vertices.size(); ++i) {
                const double d = g.vertices[i].initial_vertex.distance(centre);
                // The strict comparison keeps the earliest child when several are equally near.
                if (d < best) {
                    best = d;
                    g.preferred_root = morvik::graph::from_index<VertexId>(i);
                }
            }
            break;
        }
    }
    return std::pair{std::move(importer), std::move(g)};
}

const RuvGraphImporter::Target& RuvGraphImporter::at(const KVector& point) const {
    // The point must have the key of a current initial_vertex. update_graph replaces the map, so a
    // point kept from an earlier iteration may no longer be found and would abort.
    const auto it = node_map_.find(PointKey::of(point));
    if (it == node_map_.end()) fail("no entry found for key");
    return it->second;
}

double RuvGraphImporter::cost(const graph::Graph& g, const TEdge& edge) const {
    const KVector& u = edge.u;
    const KVector& v = edge.v;
    // This first switch settles the costs that need only points; the ones that compare rects leave
    // it and go on to the second switch, after the rects have been looked up.
    switch (cost_function_) {
        case SpanningTreeCostFunction::CENTER_DISTANCE:
            return u.distance(v);
        case SpanningTreeCostFunction::MINIMUM_ROOT_DISTANCE: {
            // Without a preferred root the tree is rooted at the first node, and so is the cost.
            const KVector& root = g.vertex(g.preferred_root.value_or(VertexId{0})).vertex;
            // An edge counts as near as its nearer end: ends at 30 and 50 from the root cost 30.
            return min_ignoring_nan(u.distance(root), v.distance(root));
        }
        case SpanningTreeCostFunction::CIRCLE_UNDERLAP:
        case SpanningTreeCostFunction::RECTANGLE_UNDERLAP:
        case SpanningTreeCostFunction::INVERTED_OVERLAP:
            break;
    }
    const RuvRectangle& a = g.vertex(at(u).vertex).rect;
    const RuvRectangle& b = g.vertex(at(v).vertex).rect;
    // Taken from the rects and not from u and v, because unequal margins can set the two apart at
    // import.
    const double centre_distance = rect_centre(a).distance(rect_centre(b));
    switch (cost_function_) {
        case SpanningTreeCostFunction::CIRCLE_UNDERLAP:
            // Treats each node as a circle around its point through the top left corner of its
            // rect. Points 10 apart with corner distances of 5 each cost 0; closer ones cost less
            // than 0.
            return u.distance(v) - u.distance(KVector{a.x, a.y}) - v.distance(KVector{b.x, b.y});
        // Each ratio is the share of the centre offset covered by the boxes, or 1 when they are
        // not apart on that axis. The smaller ratio belongs to the axis with the relatively larger
        // gap. Two boxes 10 wide with centres 25 apart along x have a gap of 15, so rx is 0.4, ry
        // is 1 and the cost is 25 * 0.6 = 15. Boxes apart on neither axis cost 0.
        case SpanningTreeCostFunction::RECTANGLE_UNDERLAP: {
            const double dx = (a.x + a.width / 2.0) - (b.x + b.width / 2.0);
            const double dy = (a.y + a.height / 2.0) - (b.y + b.height / 2.0);
            const double gx = smaller_or_first(std::fabs(a.x - (b.x + b.width)), std::fabs(a.x + a.width - b.x));
            const double gy = smaller_or_first(std::fabs(a.y - (b.y + b.height)), std::fabs(a.y + a.height - b.y));
            // A negative size reads as 0 in the apartness test, so a distance of 0 is never divided by.
            const double rx = std::fabs(dx) > std::max(a.width, 0.0) / 2.0 + std::max(b.width, 0.0) / 2.0
                                  ? 1.0 - gx / std::fabs(dx)
                                  : 1.0;
            const double ry = std::fabs(dy) > std::max(a.height, 0.0) / 2.0 + std::max(b.height, 0.0) / 2.0
                                  ? 1.0 - gy / std::fabs(dy)
                                  : 1.0;
            return centre_distance * (1.0 - smaller_or_first(rx, ry));
        }
        case SpanningTreeCostFunction::INVERTED_OVERLAP: {
            const double d = graph::signed_rect_distance(a, b);
            if (d >= 0.0) return d;
            const double s = graph::overlap_scale_factor(a, b);
            // The cost is minus the distance the pair must still be pushed apart, so deeper
            // overlaps are cheaper and a minimum spanning tree prefers them. Centres 6 apart with
            // a factor of 10/6 need 4 more and cost -4.
            return centre_distance * -(s - 1.0);
        }
        case SpanningTreeCostFunction::CENTER_DISTANCE:
        case SpanningTreeCostFunction::MINIMUM_ROOT_DISTANCE:
            break;
    }
    return u.distance(v);
}

bool RuvGraphImporter::step_apart(KVector& c) {
    // The fixed seed gives the same sequence of nudges for the same input, which keeps layouts
    // repeatable.
    if (!separation_random_) separation_random_.emplace(1);
    const PointKey before = PointKey::of(c);
    // A draw of 0.75 moves x by 0.00025, a draw of 0.25 by -0.00025. The separate statements for x
    // and y fix which draw each one gets.
    c.x += (separation_random_->next_double() - 0.5) * SEPARATION_STEP;
    c.y += (separation_random_->next_double() - 0.5) * SEPARATION_STEP;
    // Far from the origin the sum can round back to the old value: near 1e16 neighbouring doubles
    // are 2 apart, so the nudge vanishes.
    return PointKey::of(c) != before;
}

std::expected<bool, std::string> RuvGraphImporter::update_graph(graph::Graph& g) {
    // The edges and the tree were built from the old centres, which are replaced below.
    g.t_edges.reset();
    g.tree.reset();
    // The new map grows beside the old one because the loop still finds nodes by their old
    // centres. A failure leaves some nodes with new centres and the old map in place, so the pair
    // must not be used after an error.
    PointMap<Target> recentred;
    recentred.reserve(g.vertices.size());
    bool moved_apart = false;
    for (Node& node : g.vertices) {
        // This lookup has to come before initial_vertex is overwritten, as the old point is the
        // key.
        const Target target = at(node.initial_vertex);
        const KVector centre = rect_centre(node.rect);
        KVector c = centre;
        // Growing can bring two centres together (nodes of no size, or sizes far below the rounding
        // of their position). The later node moves apart as at import, by the same generator, and
        // its box goes along, so the next iteration can separate the two.
        while (recentred.contains(PointKey::of(c))) {
            if (!step_apart(c)) {
                return std::unexpected("two nodes were moved onto the same centre " + alg_common::vovav::point_text(c) +
                                       ", too far out to be moved apart");
            }
        }
        if (PointKey::of(c) != PointKey::of(centre)) {
            node.rect.x += c.x - centre.x;
            node.rect.y += c.y - centre.y;
            moved_apart = true;
        }
        node.initial_vertex = c;
        recentred.emplace(PointKey::of(c), target);
    }
    node_map_ = std::move(recentred);
    return moved_apart;
}

void RuvGraphImporter::apply_positions(RuvGraph& ruv, const graph::Graph& g) const {
    constexpr double INF = std::numeric_limits<double>::infinity();
    double min_x = INF;
    double min_y = INF;
    double max_x = -INF;
    double max_y = -INF;
    for (const Node& node : g.vertices) {
        morvik::graph::RuvNode& child = ruv.node(at(node.initial_vertex).child);
        // The rect's corner includes half the spacing, an offset shared by all children that
        // cancels out when the minimum is subtracted below.
        child.x = node.rect.x;
        child.y = node.rect.y;
        min_x = min_ignoring_nan(min_x, child.x);
        min_y = min_ignoring_nan(min_y, child.y);
        // The far bounds use the child's own size, not the rect's, so spacing does not enlarge the
        // parent.
        max_x = max_ignoring_nan(max_x, child.x + child.width);
        max_y = max_ignoring_nan(max_y, child.y + child.height);
    }

    const morvik::graph::Spacing padding = ruv.node(parent_).properties.get(options::PADDING);
    // Children spanning 40 to 140 with a padding of 12 on both sides give a width of 124; the
    // shift of 12 - 40 = -28 then puts the leftmost child at 12.
    core::duvaved::resize_node(ruv, parent_, padding.left + padding.right + (max_x - min_x),
                               padding.top + padding.bottom + (max_y - min_y), true, true);

    const std::vector<morvik::graph::EdgeId> edges = ruv.node(parent_).contained_edges;
    for (const morvik::graph::EdgeId e : edges) (void)ruv.edge(e).properties.get(core::options_gen::JUNCTION_POINTS);
    core::duvaved::translate(ruv, parent_, padding.left - min_x, padding.top - min_y);

    // Routing follows the shift because it reads the final node positions.
    for (const morvik::graph::EdgeId e : edges) {
        morvik::graph::RuvEdge& edge = ruv.edge(e);
        if (edge.sources.empty() || edge.targets.empty()) continue;  // nothing to route between
        morvik::graph::SectionId section{};
        if (edge.sections.empty()) {
            section = ruv.create_section(e);
        } else {
            // One section without bend points is kept, so an earlier route leaves nothing behind.
            edge.sections.resize(1);
            section = edge.sections.front();
            ruv.section(section).bend_points.clear();
        }
        // Only the first source and the first target of an edge are joined.
        const morvik::graph::RuvNode& source = ruv.node(ruv.shape_node(ruv.edge(e).sources.front()));
        const morvik::graph::RuvNode& target = ruv.node(ruv.shape_node(ruv.edge(e).targets.front()));
        const KVector s{source.x + source.width / 2.0, source.y + source.height / 2.0};
        const KVector hs{source.width / 2.0, source.height / 2.0};
        const KVector t{target.x + target.width / 2.0, target.y + target.height / 2.0};
        const KVector ht{target.width / 2.0, target.height / 2.0};
        // The fraction of d that stays inside the half size h around its start. A negative size reads
        // as 0, so a node of negative height or width clips like a point (and never divides by 0).
        const auto clip = [](const KVector& d, const KVector& half) {
            const KVector h{std::max(half.x, 0.0), std::max(half.y, 0.0)};
            const double fx = std::fabs(d.x) > h.x ? h.x / std::fabs(d.x) : 1.0;
            const double fy = std::fabs(d.y) > h.y ? h.y / std::fabs(d.y) : 1.0;
            return smaller_or_first(fx, fy);
        };
        const KVector d = t - s;
        // For a 10 by 10 source centred at (5, 5) and a target centre at (25, 15), d is (20, 10),
        // the factors are 0.25 and 0.5, and the line starts at (10, 7.5) on the right border.
        const KVector start = s + d * clip(d, hs);
        const KVector back = start - t;
        // Clipped from start, which lies on the same line, so the direction holds. If the target's
        // centre lies inside the source, start is already t, back is zero and both ends meet
        // there.
        const KVector end = t + back * clip(back, ht);
        morvik::graph::RuvEdgeSection& sec = ruv.section(section);
        sec.start = start;
        sec.end = end;
    }
}

}  // namespace morvik::alg_vovav::importer
