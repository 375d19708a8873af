// The correspondence between one level of the arena graph and its RidIv graph: the import of the
// level's children as rigid components, and the write-back that moves every component by its
// offset, sizes the parent and pushes the outer ends of edges that leave the level to its border.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "alg_ridiv/graph/dc_graph.hpp"
#include "graph/ids.hpp"
#include "graph/kvector.hpp"
#include "graph/ruv_graph.hpp"
#include "graph/ruv_rectangle.hpp"

namespace morvik::alg_ridiv::transform {

// The graph element a RidIv element stands for. Node labels, ports and port labels get elements
// without a key: they move with their node.
using ElementKey = std::variant<graph::NodeId, graph::LabelId, graph::EdgeId>;

// The point list with its first point put on the node's box side of that direction, in the node's
// own frame: NORTH (x, 0), EAST (w, y), SOUTH (x, h), WEST (0, y).
graph::KVectorChain adjust_first_segment(graph::KVectorChain points, const graph::RuvGraph& graph,
                                         graph::NodeId node, DCDirection direction);

class RuvGraphTransformer {
public:
    // The keyed elements in the order they were entered; a key is entered at most once.
    std::vector<std::pair<ElementKey, DCElementId>> elements_by_key;
    // Edges entering the level from the parent, and edges leaving it, with their extension's side.
    std::vector<std::pair<graph::EdgeId, DCDirection>> incoming_extensions;
    std::vector<std::pair<graph::EdgeId, DCDirection>> outgoing_extensions;
    double component_spacing = 0.0;
    std::optional<graph::NodeId> parent;

    explicit RuvGraphTransformer(double spacing) : component_spacing(spacing) {}

    // Appends the rectangle at (offset + its corner), grown by half the component spacing on every
    // side, as an element; enters the key when given. Returns the new element's id.
    DCElementId import_shape(std::vector<DCElement>& elements, const graph::RuvRectangle& rectangle,
                             std::optional<ElementKey> key, double offset_x, double offset_y);

    // The RidIv graph of the parent's children. Creates an empty first section on every edge it
    // reads that has none; changes nothing else in the graph.
    DCGraph import_graph(graph::RuvGraph& graph, graph::NodeId parent);

    // Writes the packed result back: the parent's size (its labels and ports following it), every
    // keyed node, edge label and edge moved by its component's offset, and the outer ends of the
    // extension edges on the parent's border.
    void apply_layout(graph::RuvGraph& graph, const DCGraph& dc_graph) const;

private:
    void enter(ElementKey key, DCElementId element);
    std::optional<DCElementId> node_element(graph::NodeId node) const;
    // Adds the edge as an internal element or as an extension; false when it is skipped.
    bool import_edge(graph::RuvGraph& graph, graph::EdgeId edge, std::vector<DCElement>& elements,
                     std::vector<DCElementId>& component);

    std::unordered_map<graph::NodeId, DCElementId> node_elements_;
    std::unordered_set<graph::EdgeId> keyed_edges_;
    std::unordered_set<graph::EdgeId> incoming_edges_;
    std::unordered_set<graph::EdgeId> outgoing_edges_;
};

}  // namespace morvik::alg_ridiv::transform
