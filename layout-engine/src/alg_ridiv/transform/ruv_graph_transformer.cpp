/*
 * Translates one hierarchy level into rigid components and carries the packed result back. The
 * import turns shapes and edges into outlines, and turns the outermost segment of an edge to the
 * parent into an extension strip. It records which graph object belongs to which element, and on
 * which side each extension edge leaves. Writing back relies on those records, so the import has
 * to run first on the same transformer: it resizes the parent, shifts every recorded object by its
 * component's offset, and finally puts the outer ends of extension edges on the parent's new
 * border.
 */
#include "alg_ridiv/transform/ruv_graph_transformer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "alg_ridiv/transform/contour.hpp"
#include "alg_ridiv/transform/split.hpp"
#include "core/duvaved/duvaved.hpp"
#include "core/options_gen/core_options.hpp"
#include "fail.hpp"

namespace morvik::alg_ridiv::transform {

using graph::EdgeId;
using graph::KVector;
using graph::KVectorChain;
using graph::LabelId;
using graph::NodeId;
using graph::PortId;
using graph::RuvGraph;
using graph::RuvRectangle;
using graph::SectionId;
using graph::ShapeId;
namespace opt = core::options_gen;

namespace {

// The smaller value, NaN when either is NaN.
double nan_min(double a, double b) {
    // A plain comparison with NaN is false and would return a, hiding a NaN in b, so both are
    // checked first.
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return b < a ? b : a;
}

SectionId recorded_section(const RuvGraph& graph, EdgeId edge) {
    const std::vector<SectionId>& sections = graph.edge(edge).sections;
    if (sections.empty()) fail("RidIv: a recorded edge has no section");
    return sections.front();
}

// The side of the outer node's box, taken as [0, width] x [0, height], nearest to the point; ties
// keep the earlier of NORTH, SOUTH, WEST, EAST.
DCDirection nearest_side(const graph::RuvNode& outer, const KVector& p) {
    // For a box of 100 x 50 and the point (98, 25) the distances are top 25, bottom 25, left 98
    // and right 2, which gives EAST. The strict comparisons below keep NORTH for a point at (0,
    // 0).
    const double top = std::abs(p.y);
    const double bottom = std::abs(outer.height - p.y);
    const double left = std::abs(p.x);
    const double right = std::abs(outer.width - p.x);
    DCDirection direction = DCDirection::NORTH;
    if (bottom < top) direction = DCDirection::SOUTH;
    if (left < nan_min(top, bottom)) direction = DCDirection::WEST;
    if (right < nan_min(nan_min(top, bottom), left)) direction = DCDirection::EAST;
    return direction;
}

}  // namespace

// Puts the first point on the given side of the node by replacing one coordinate, in the node's
// own frame: for NORTH, (40, 7) becomes (40, 0). The other points stay, and an empty chain is
// returned unchanged.
KVectorChain adjust_first_segment(KVectorChain points, const RuvGraph& graph, NodeId node, DCDirection direction) {
    if (points.empty()) return points;
    const graph::RuvNode& n = graph.node(node);
    KVector& first = points[0];
    switch (direction) {
        case DCDirection::NORTH: first = {first.x, 0.0}; break;
        case DCDirection::EAST: first = {n.width, first.y}; break;
        case DCDirection::SOUTH: first = {first.x, n.height}; break;
        case DCDirection::WEST: first = {0.0, first.y}; break;
    }
    return points;
}

// Every keyed element has to be recorded through here, so that the two lookups stay in step with
// elements_by_key. That list drives the write-back, where each entry shifts its object once; a
// second entry for the same object would shift it twice.
void RuvGraphTransformer::enter(ElementKey key, DCElementId element) {
    if (const NodeId* node = std::get_if<NodeId>(&key)) node_elements_.emplace(*node, element);
    if (const EdgeId* edge = std::get_if<EdgeId>(&key)) keyed_edges_.insert(*edge);
    elements_by_key.emplace_back(key, element);
}

std::optional<DCElementId> RuvGraphTransformer::node_element(NodeId node) const {
    auto it = node_elements_.find(node);
    if (it == node_elements_.end()) return std::nullopt;
    return it->second;
}

DCElementId RuvGraphTransformer::import_shape(std::vector<DCElement>& elements, const RuvRectangle& rectangle,
                                              std::optional<ElementKey> key, double offset_x, double offset_y) {
    // Half the spacing is added on every side, so two shapes whose grown outlines just touch are a
    // full spacing apart. With a spacing of 20, a shape from x 10 to 40 gets an outline from 0 to
    // 50.
    const double s = component_spacing;
    const double x0 = (offset_x + rectangle.x) - s * 0.5;
    const double y0 = (offset_y + rectangle.y) - s * 0.5;
    const double x1 = (x0 + rectangle.width) + s;
    const double y1 = (y0 + rectangle.height) + s;
    const DCElementId id = graph::from_index<DCElementId>(elements.size());
    elements.push_back(DCElement::from_outline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}));
    // Without a key the shape only takes up room. That suits ports and the labels of nodes and
    // ports, whose coordinates are relative to their owner and follow it without a shift of their
    // own.
    if (key) enter(*key, id);
    return id;
}

bool RuvGraphTransformer::import_edge(RuvGraph& graph, EdgeId edge, std::vector<DCElement>& elements,
                                      std::vector<DCElementId>& component) {
    // An edge already recorded must not get a second element, or its route would be shifted twice.
    if (keyed_edges_.contains(edge)) return false;
    const auto ends = edge_end_nodes(graph, edge);
    if (!ends) return false;
    const auto [source, target] = *ends;
    enum class Kind { INTERNAL, INCOMING, OUTGOING };
    Kind kind = Kind::INTERNAL;
    NodeId inner = source;
    NodeId outer = target;
    if (!same_parent(graph, source, target)) {
        // An edge from the parent to its child is incoming, and any other edge across levels is
        // taken as outgoing. An edge from a node of this level down to its own child therefore has
        // that child as inner node, which has no element, and is skipped below.
        if (graph.node(target).parent == source) {
            if (incoming_edges_.contains(edge)) return false;
            kind = Kind::INCOMING;
            inner = target;
            outer = source;
        } else {
            if (outgoing_edges_.contains(edge)) return false;
            kind = Kind::OUTGOING;
        }
        // Edges from nodes other than the parent into the level are left alone.
        if (!node_element(inner)) return false;
    }

    // The spacing widens the edge just as it widens shapes, by half on either side.
    const double thickness = graph.edge(edge).properties.get(opt::EDGE_THICKNESS) + component_spacing;
    std::vector<KVector> points = graph.section_chain(graph.first_edge_section(edge, false)).points;
    if (kind == Kind::INTERNAL) {
        const DCElementId id = graph::from_index<DCElementId>(elements.size());
        elements.push_back(DCElement::from_outline(get_contour(points, thickness)));
        enter(edge, id);
        component.push_back(id);
    } else {
        // p0 is the outer end; the points run towards the inner node.
        if (kind == Kind::OUTGOING) std::reverse(points.begin(), points.end());
        const KVector p0 = points[0];
        const KVector p1 = points[1];
        DCElementId id{};
        // The segment from p0 to p1 becomes the extension, and the rest of the route gets an
        // outline of its own. With two points nothing is left to outline, so the strip is attached
        // to the inner node's element.
        if (points.size() == 2) {
            const std::optional<DCElementId> node = node_element(inner);
            if (!node) fail(kind == Kind::INCOMING ? "target node element" : "source node element");
            id = *node;
        } else {
            id = graph::from_index<DCElementId>(elements.size());
            elements.push_back(DCElement::from_outline(
                get_contour(std::vector<KVector>(points.begin() + 1, points.end()), thickness)));
            component.push_back(id);
        }
        const DCDirection direction = nearest_side(graph.node(outer), p0);
        double extent = 0.0;
        KVector anchor;
        // The strip has to hold the whole outer segment even when it is slanted. For EAST with
        // p0.y = 10, p1.y = 30 and a thickness of 4, the extent is 20, the width 24 and the centre
        // 20, so the strip spans y 8 to 32.
        if (is_horizontal(direction)) {
            extent = std::abs(p0.y - p1.y);
            anchor = {p1.x, (p0.y + p1.y) * 0.5};
        } else {
            extent = std::abs(p0.x - p1.x);
            anchor = {(p0.x + p1.x) * 0.5, p1.y};
        }
        // The reference is taken only now because the push_back above may move the elements in
        // memory; the id stays valid as an index.
        DCElement& element = elements[graph::to_index(id)];
        DCExtension extension{anchor - element.position, thickness + extent, direction};
        if (is_horizontal(direction)) {
            extension.offset.y -= extension.width * 0.5;
        } else {
            extension.offset.x -= extension.width * 0.5;
        }
        element.extensions.push_back(extension);
        // The side is kept for the write-back, which cannot work it out again reliably once the
        // parent is resized and the route shifted.
        if (kind == Kind::INCOMING) {
            incoming_extensions.emplace_back(edge, direction);
            incoming_edges_.insert(edge);
        } else {
            outgoing_extensions.emplace_back(edge, direction);
            outgoing_edges_.insert(edge);
        }
        // The id may be that of the inner node's element; the edge then moves by the offset of
        // that node's component.
        enter(edge, id);
    }
    // These labels are keyed, unlike those of nodes and ports, because their coordinates are taken
    // in the level's frame and need the component's offset themselves.
    for (LabelId label : graph.edge(edge).labels) {
        const graph::RuvLabel& l = graph.label(label);
        component.push_back(import_shape(elements, {l.x, l.y, l.width, l.height}, label, 0.0, 0.0));
    }
    return true;
}

DCGraph RuvGraphTransformer::import_graph(RuvGraph& graph, NodeId layout_parent) {
    parent = layout_parent;
    const std::vector<std::vector<NodeId>> components = split(graph, layout_parent);
    std::vector<DCElement> elements;
    std::vector<std::vector<DCElementId>> lists;
    lists.reserve(components.size());
    for (const std::vector<NodeId>& nodes : components) {
        std::vector<DCElementId> list;
        std::vector<EdgeId> edges;
        // An edge between two nodes of the component shows up at both ends, but is imported once,
        // at the place where it was first met.
        std::unordered_set<EdgeId> listed;
        auto collect = [&](const std::vector<EdgeId>& more) {
            for (EdgeId e : more) {
                if (listed.insert(e).second) edges.push_back(e);
            }
        };
        for (NodeId n : nodes) {
            const graph::RuvNode& node = graph.node(n);
            list.push_back(import_shape(elements, {node.x, node.y, node.width, node.height}, n, 0.0, 0.0));
            for (LabelId label : node.labels) {
                const graph::RuvLabel& l = graph.label(label);
                list.push_back(import_shape(elements, {l.x, l.y, l.width, l.height}, std::nullopt, node.x, node.y));
            }
            for (PortId port : node.ports) {
                const graph::RuvPort& p = graph.port(port);
                list.push_back(import_shape(elements, {p.x, p.y, p.width, p.height}, std::nullopt, node.x, node.y));
                for (LabelId label : p.labels) {
                    const graph::RuvLabel& l = graph.label(label);
                    list.push_back(import_shape(elements, {l.x, l.y, l.width, l.height}, std::nullopt, node.x + p.x,
                                                node.y + p.y));
                }
            }
            collect(node.incoming_edges);
            for (PortId port : node.ports) collect(graph.port(port).incoming_edges);
            collect(node.outgoing_edges);
            for (PortId port : node.ports) collect(graph.port(port).outgoing_edges);
        }
        // Edges wait until all nodes of the component are entered, because import_edge looks up
        // the element of the inner node.
        for (EdgeId edge : edges) import_edge(graph, edge, elements, list);
        lists.push_back(std::move(list));
    }
    DCGraph dc = DCGraph::make(std::move(elements), std::move(lists));
    // The copied options let the compaction work on the component graph alone.
    dc.properties.copy_from(graph.node(layout_parent).properties);
    return dc;
}

void RuvGraphTransformer::apply_layout(RuvGraph& graph, const DCGraph& dc_graph) const {
    if (!parent) fail("RidIv: the layout is written back before the import");
    graph::RuvNode& p = graph.node(*parent);
    // The ratios need the old size, so they are computed before it is overwritten. A width going
    // from 100 to 150 gives 1.5 and moves a label from x = 40 to 60; an old width of 0 gives no
    // finite ratio.
    const double rx = dc_graph.dimensions.x / p.width;
    const double ry = dc_graph.dimensions.y / p.height;
    p.width = dc_graph.dimensions.x;
    p.height = dc_graph.dimensions.y;
    // A parent without a previous size keeps its labels' and ports' coordinates on that axis.
    const bool scale_x = std::isfinite(rx);
    const bool scale_y = std::isfinite(ry);
    for (LabelId label : p.labels) {
        graph::RuvLabel& l = graph.label(label);
        if (scale_x) l.x *= rx;
        if (scale_y) l.y *= ry;
    }
    for (PortId port : p.ports) {
        graph::RuvPort& q = graph.port(port);
        // Ports at or before 0 keep their place on the left or top border, while one at the old
        // right border of 100 moves with it to 150.
        if (scale_x && q.x > 0.0) q.x *= rx;
        if (scale_y && q.y > 0.0) q.y *= ry;
    }

    for (const auto& [key, element] : elements_by_key) {
        const KVector d = dc_graph.component(dc_graph.element(element).component).offset;
        if (const NodeId* node = std::get_if<NodeId>(&key)) {
            graph.node(*node).x += d.x;
            graph.node(*node).y += d.y;
        } else if (const LabelId* label = std::get_if<LabelId>(&key)) {
            graph.label(*label).x += d.x;
            graph.label(*label).y += d.y;
        } else {
            const EdgeId edge = std::get<EdgeId>(key);
            const SectionId section = recorded_section(graph, edge);
            KVectorChain chain = graph.section_chain(section);
            // The outer end of an extension edge is shifted along with the rest here; the loops
            // over the extensions below bring it back to the border.
            for (KVector& point : chain) point += d;
            core::duvaved::apply_vector_chain(graph, chain, section);
            KVectorChain junctions = graph.edge(edge).properties.get(opt::JUNCTION_POINTS);
            for (KVector& point : junctions) point += d;
            graph.edge(edge).properties.set(opt::JUNCTION_POINTS, std::move(junctions));
        }
    }

    std::unordered_set<PortId> moved_ports;
    // Centres a parent port that no earlier extension edge has moved on the edge's outer end.
    auto centre_port = [&](ShapeId end, DCDirection direction, const KVector& point) {
        // Several edges may share a parent port. The first one decides its position, incoming
        // edges before outgoing ones, and later edges leave it alone.
        if (!end.is_port() || !moved_ports.insert(end.as_port()).second) return;
        graph::RuvPort& port = graph.port(end.as_port());
        if (is_horizontal(direction)) {
            port.y = point.y - port.height * 0.5;
        } else {
            port.x = point.x - port.width * 0.5;
        }
    };
    for (const auto& [edge, direction] : incoming_extensions) {
        const SectionId section = recorded_section(graph, edge);
        if (graph.edge(edge).sources.empty()) fail("RidIv: an incoming extension edge has no source");
        const ShapeId source = graph.edge(edge).sources.front();
        // This has to follow both the resizing and the shift: the border is read from the parent's
        // new size, and a later shift would pull the end off it again.
        const KVectorChain chain = adjust_first_segment(graph.section_chain(section), graph, graph.shape_node(source), direction);
        core::duvaved::apply_vector_chain(graph, chain, section);
        centre_port(source, direction, chain[0]);
    }
    for (const auto& [edge, direction] : outgoing_extensions) {
        const SectionId section = recorded_section(graph, edge);
        if (graph.edge(edge).targets.empty()) fail("RidIv: an outgoing extension edge has no target");
        const ShapeId target = graph.edge(edge).targets.front();
        KVectorChain chain = graph.section_chain(section);
        // The outer end comes last in an outgoing edge, so the chain is turned round for the
        // adjustment and turned back before it is stored, which keeps the section running from
        // source to target.
        std::reverse(chain.begin(), chain.end());
        chain = adjust_first_segment(std::move(chain), graph, graph.shape_node(target), direction);
        std::reverse(chain.begin(), chain.end());
        core::duvaved::apply_vector_chain(graph, chain, section);
        centre_port(target, direction, chain[chain.size() - 1]);
    }
}

}  // namespace morvik::alg_ridiv::transform
