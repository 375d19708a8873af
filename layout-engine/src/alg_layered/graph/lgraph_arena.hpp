// The layered algorithm's graph store: six lists of graphs, nodes, ports, edges, labels and layers,
// addressed by 32-bit ids. Elements are appended and never removed while the store lives; an element
// no longer wanted is only unlinked from the lists that refer to it.
//
// Invariants kept by the linking operations: a port listed in a node's `ports` has that node as
// `node`; a node listed in a layer's `nodes` has that layer as `layer`; an edge listed in a port's
// `outgoing_edges` (`incoming_edges`) has the port as `source` (`target`). A node's membership in
// `layerless_nodes` and a layer's in `layers` are kept by the callers that create them.
//
// Every operation aborts on an id outside its list. Lists reallocate: keep ids, not references to
// records, across a create_* call. Queries return new lists, so callers may change the store while
// walking them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/graph/layer.hpp"
#include "alg_layered/graph/ledge.hpp"
#include "alg_layered/graph/lgraph.hpp"
#include "alg_layered/graph/llabel.hpp"
#include "alg_layered/graph/lnode.hpp"
#include "alg_layered/graph/lport.hpp"
#include "core/options_gen/core_enums.hpp"
#include "graph/arena.hpp"

namespace morvik::alg_layered::graph {

class LGraphArena {
public:
    std::vector<LGraph> graphs;
    std::vector<LNode> nodes;
    std::vector<LPort> ports;
    std::vector<LEdge> edges;
    std::vector<LLabel> labels;
    std::vector<Layer> layers;

    // Checked access.
    LGraph& graph(LGraphId id);
    const LGraph& graph(LGraphId id) const;
    LNode& node(LNodeId id);
    const LNode& node(LNodeId id) const;
    LPort& port(LPortId id);
    const LPort& port(LPortId id) const;
    LEdge& edge(LEdgeId id);
    const LEdge& edge(LEdgeId id) const;
    LLabel& label(LLabelId id);
    const LLabel& label(LLabelId id) const;
    Layer& layer(LayerId id);
    const Layer& layer(LayerId id) const;

    // Creation: each appends one element and returns its id.
    LGraphId create_graph();
    // Owned by the graph but not added to its layerless_nodes.
    LNodeId create_node(LGraphId graph);
    LPortId create_port();
    LEdgeId create_edge();
    LLabelId create_label(std::string_view text);
    // Belongs to the graph but not added to its layers.
    LayerId create_layer(LGraphId graph);

    // Linking: unlink from the old owner (every occurrence), set the field, append to the new owner.
    // Setting the current owner again moves the element to the end of the owner's list.
    void port_set_node(LPortId port, std::optional<LNodeId> node);
    void node_set_layer(LNodeId node, std::optional<LayerId> layer);
    // Inserts at `index` of the new layer's nodes, counted after the removal from the old layer; an
    // index beyond the list's length aborts. The index is ignored without a layer.
    void node_set_layer_at(LNodeId node, std::optional<LayerId> layer, std::size_t index);
    void edge_set_source(LEdgeId edge, std::optional<LPortId> port);
    void edge_set_target(LEdgeId edge, std::optional<LPortId> port);
    // Inserts at `index` of the new port's incoming edges; an index beyond the list's length aborts.
    void edge_set_target_at_index(LEdgeId edge, std::optional<LPortId> port, std::size_t index);
    // Sets the side; unless the anchor is explicit, it follows the side: NORTH (w/2, 0), EAST (w, h/2),
    // SOUTH (w/2, h), WEST (0, h/2); UNDEFINED leaves it. Every place that assigns a side uses this.
    void port_set_side(LPortId port, core::options_gen::PortSide side);

    // The edge's source (target) port; an edge without that port aborts.
    LPortId edge_source_port(LEdgeId edge) const {
        const std::optional<LPortId>& source = this->edge(edge).source;
        if (!source) [[unlikely]] fail_edge_end(edge, true);
        return *source;
    }
    LPortId edge_target_port(LEdgeId edge) const {
        const std::optional<LPortId>& target = this->edge(edge).target;
        if (!target) [[unlikely]] fail_edge_end(edge, false);
        return *target;
    }
    // The owner of the edge's source (target) port; an edge without that port or a port without an
    // owner aborts.
    LNodeId edge_source_node(LEdgeId edge) const;
    LNodeId edge_target_node(LEdgeId edge) const;
    // False for a self-loop between ports of one node; otherwise whether both ends have the same
    // layer, where a port without owner or a node without layer counts as having none. An edge
    // without a source or target aborts.
    bool edge_is_in_layer(LEdgeId edge) const;

    // Per port in port order: its incoming (outgoing) edges.
    std::vector<LEdgeId> node_incoming_edges(LNodeId node) const;
    std::vector<LEdgeId> node_outgoing_edges(LNodeId node) const;
    // Per port in port order: its incoming, then its outgoing edges (a self-loop is listed twice).
    std::vector<LEdgeId> node_connected_edges(LNodeId node) const;
    // The port's incoming edges followed by its outgoing edges.
    std::vector<LEdgeId> port_connected_edges(LPortId port) const;
    // The ports with at least one incoming (outgoing) edge, in port order.
    std::vector<LPortId> node_input_ports(LNodeId node) const;
    std::vector<LPortId> node_output_ports(LNodeId node) const;
    // The ports on the given side, in port order.
    std::vector<LPortId> node_ports_on_side(LNodeId node, core::options_gen::PortSide side) const;
    // The layerless nodes, then the nodes of each layer in layer order.
    std::vector<LNodeId> graph_all_nodes(LGraphId graph) const;

    // Stores the side ranges of the node's current ports as its port-side cache. Later port changes
    // do not invalidate the cache: a caller that changes the ports must cache again.
    void node_cache_port_sides(LNodeId node);
    // The ports of one side: from the cache when the node has one, else computed on the spot. A
    // cached range beyond the current ports aborts.
    std::vector<LPortId> node_port_side_view(LNodeId node, core::options_gen::PortSide side) const;
    // The same ports as the index range of the node's port list that holds them, without a copy.
    PortSideRange node_port_side_range(LNodeId node, core::options_gen::PortSide side) const;
    // The graph the node belongs to: its own, else its layer's. A node with neither aborts with
    // "node neither in graph nor in layer".
    LGraphId node_owning_graph(LNodeId node) const;
    // Turns the node's position from border to content-area coordinates of its graph (or of its
    // layer's graph): x loses padding.left + offset.x when `horizontal`, y loses padding.top + offset.y
    // when `vertical`. A node with neither a graph nor a layer aborts.
    void node_border_to_content_area_coordinates(LNodeId node, bool horizontal, bool vertical);

private:
    [[noreturn, gnu::cold]] static void fail_edge_end(LEdgeId edge, bool source);
};

// The checked accessors are read in every inner loop of the layout phases: defined here to inline.
inline LGraph& LGraphArena::graph(LGraphId id) { return morvik::graph::arena_at(graphs, id); }
inline const LGraph& LGraphArena::graph(LGraphId id) const { return morvik::graph::arena_at(graphs, id); }
inline LNode& LGraphArena::node(LNodeId id) { return morvik::graph::arena_at(nodes, id); }
inline const LNode& LGraphArena::node(LNodeId id) const { return morvik::graph::arena_at(nodes, id); }
inline LPort& LGraphArena::port(LPortId id) { return morvik::graph::arena_at(ports, id); }
inline const LPort& LGraphArena::port(LPortId id) const { return morvik::graph::arena_at(ports, id); }
inline LEdge& LGraphArena::edge(LEdgeId id) { return morvik::graph::arena_at(edges, id); }
inline const LEdge& LGraphArena::edge(LEdgeId id) const { return morvik::graph::arena_at(edges, id); }
inline LLabel& LGraphArena::label(LLabelId id) { return morvik::graph::arena_at(labels, id); }
inline const LLabel& LGraphArena::label(LLabelId id) const { return morvik::graph::arena_at(labels, id); }
inline Layer& LGraphArena::layer(LayerId id) { return morvik::graph::arena_at(layers, id); }
inline const Layer& LGraphArena::layer(LayerId id) const { return morvik::graph::arena_at(layers, id); }

// The side ranges of a port list, expected grouped by side: a side whose ports form several runs
// keeps only its last run; sides without ports get empty ranges.
PortSideRanges port_side_ranges(const LGraphArena& store, const std::vector<LPortId>& ports);

}  // namespace morvik::alg_layered::graph
