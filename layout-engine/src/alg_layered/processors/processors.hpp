// The intermediate processors that run around the phases of every layered layout, and the two
// long-edge services that other processors reuse. Each lives in its own file of this folder, named
// after its namespace; the pipeline table dispatches to the `process` functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "alg_layered/graph/ids.hpp"
#include "alg_layered/internal_properties/bp_info_store.hpp"
#include "alg_layered/internal_properties/target_node_model_order.hpp"
#include "core/adapters/label_side.hpp"
#include "core/options_gen/core_enums.hpp"
#include "alg_layered/options/layered_enums.hpp"
#include "alg_layered/pipeline.hpp"
#include "graph/property.hpp"
#include "graph/ruv_enum.hpp"

namespace morvik::alg_layered::processors {

namespace graph_transformer {
// Turns the graph into a left-to-right one (pre) or back (post) for the LEFT, DOWN and UP
// directions under the graph's direction congruency. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph, bool pre);
StepResult preprocess(graph::LGraphArena& store, graph::LGraphId graph);
StepResult postprocess(graph::LGraphArena& store, graph::LGraphId graph);
// Mirror the listed nodes (with ports, labels and outgoing edges) and then the graph's own values.
void mirror_all_x(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);
void mirror_all_y(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);
void transpose_all(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LNodeId>& nodes);
}  // namespace graph_transformer

namespace edge_and_layer_constraint_edge_reverser {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Reverses the qualifying edges of one node: OUTGOING_ONLY reverses its incoming edges,
// INCOMING_ONLY its outgoing ones, NONE both.
void reverse_edges(graph::LGraphArena& store, graph::LNodeId node, options_gen::EdgeConstraint edge_constraint);
}  // namespace edge_and_layer_constraint_edge_reverser

namespace final_spline_bendpoints_calculator {
// Replaces the spline segments left by the spline router with the Bezier control points of each edge
// chain's surviving edge; renumbers the nodes of every layer.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace reversed_edge_restorer {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace layer_constraint_preprocessor {
// To which kinds of hidden separate-layer nodes a node was connected.
MORVIK_RUV_ENUM(HiddenNodeConnections, NONE, FIRST_SEPARATE, LAST_SEPARATE, BOTH)
inline constinit const morvik::graph::Property<HiddenNodeConnections> HIDDEN_NODE_CONNECTIONS{
    "separateLayerConnections", [] { return HiddenNodeConnections::NONE; }};
// The connection after meeting a hidden node of the kind (FIRST_SEPARATE or LAST_SEPARATE).
constexpr HiddenNodeConnections combine(HiddenNodeConnections connections, HiddenNodeConnections kind) noexcept {
    if (connections == HiddenNodeConnections::NONE || connections == kind) return kind;
    return HiddenNodeConnections::BOTH;
}
// Takes the FIRST_SEPARATE and LAST_SEPARATE nodes out of the graph with their edges before layering.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace layer_constraint_postprocessor {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace semi_interactive_crossmin_processor {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace in_layer_constraint_processor {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace constraints_postprocessor {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace partition_preprocessor {
// The partition value of a node: its integer under the partition key, 0 when absent or not an integer.
std::int32_t partition_of(const graph::LGraphArena& store, graph::LNodeId node);
// Turns round the edges that run against the partition order, before cycle breaking.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace partition_preprocessor

namespace partition_midprocessor {
// Connects each partition to the next higher one by constraint edges on dummy ports, before layering.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace partition_postprocessor {
// Removes the constraint ports (and with them the constraint edges) from the layered nodes.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace high_degree_node_layer_processor {
// The side of a high-degree node that a tree hangs off.
enum class Side : unsigned char { INCOMING, OUTGOING };
// The height of the tree that hangs off the node on the side (a lone leaf has height 1), or -1 when
// the node is no such tree's root: a node of degree at or above the threshold, or one whose edges
// towards the parent lead to several nodes, or a tree taller than the limit.
std::int32_t is_tree_root(graph::LGraphArena& store, graph::LNodeId node, Side side, std::int32_t threshold,
                          std::int32_t height_limit);
// Moves the trees of the high-degree nodes of each layer into new layers around it.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace high_degree_node_layer_processor

namespace node_promotion {
// Moves nodes to other layers by the graph's node promotion strategy; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace sort_by_input_order_of_model {
// Sorts the nodes of every layer, and the ports of their nodes (unless the port order is fixed), by
// the input order of the model, before crossing minimisation. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The model orders of the nodes that the node's ports lead to (through long-edge dummies), stored on
// the node on first use together with each port's long-edge target node; later calls reuse it.
internal_properties::TargetNodeModelOrder long_edge_target_node_preprocessing(graph::LGraphArena& store,
                                                                              graph::LNodeId node);
}  // namespace sort_by_input_order_of_model

namespace layer_size_and_graph_height_calculator {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace long_edge_splitter {
// Splits the edge at the dummy (which the caller created, typed and placed) and returns the new edge
// that leaves the dummy; the dummy gets its WEST input and EAST output port here.
graph::LEdgeId split_edge(graph::LGraphArena& store, graph::LEdgeId edge, graph::LNodeId dummy);
// The ports of a dummy that an edge passes through: the dummy takes the edge's thickness as its
// height (a negative thickness is stored on the edge as 0) and gets a WEST input and an EAST output
// port at half that height, rounded down.
struct DummyPorts {
    graph::LPortId input;
    graph::LPortId output;
};
DummyPorts add_dummy_ports(graph::LGraphArena& store, graph::LEdgeId edge, graph::LNodeId dummy);
// A new edge with the properties of `edge`, less its junction points.
graph::LEdgeId copy_edge(graph::LGraphArena& store, graph::LEdgeId edge);
// Moves the HEAD labels of `old_edge` onto `new_edge`, remembering the edge they came from.
void move_head_labels(graph::LGraphArena& store, graph::LEdgeId old_edge, graph::LEdgeId new_edge);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace long_edge_splitter

namespace long_edge_joiner {
// Joins the edges through the dummy pairwise (i-th incoming with i-th outgoing) and leaves the
// dummy without edges; the caller takes it out of its layer.
void join_at(graph::LGraphArena& store, graph::LNodeId dummy, bool add_unnecessary_bendpoints);
// Whether an edge leaves the dummy on its west side or enters it on its east side: the piece of a
// chain that graph wrapping turned round to lead it back into the previous row.
bool has_turned_piece(const graph::LGraphArena& store, graph::LNodeId dummy);
// Turns such pieces back (route included), so that the chain runs west to east through the dummy
// again and `join_at` can join it.
void turn_back_pieces(graph::LGraphArena& store, graph::LNodeId dummy);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace long_edge_joiner

namespace alternating_layer_unzipper {
// Deals the nodes of each layer taller than its split out over sub-layers; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace breaking_point_inserter {
// The number of edges open at each layer position: from a layer before it to one at or after it
// (edges added at their source's layer, dropped at their target's). layer_count + 1 entries.
std::vector<std::int32_t> crossing_counts(const graph::LGraphArena& store, graph::LGraphId graph);
// Moves each proposed cut, one per pass, to the position with the lowest distance penalty plus
// crossing count; placing a cut shifts its unplaced neighbours alike. Sorted; cuts without a finite
// score drop out.
std::vector<std::int32_t> improve_cuts(const std::vector<std::int32_t>& crossings,
                                       const std::vector<std::int32_t>& proposed, std::size_t layer_count,
                                       double penalty);
// Inserts a layer of start and a layer of end breaking points after each reached cut, one pair per
// edge open there; returns their records.
internal_properties::BPInfoStore apply_cuts(graph::LGraphArena& store, graph::LGraphId graph,
                                            const std::vector<std::int32_t>& cuts);
// Chooses the cuts of multi-edge wrapping and inserts the breaking points; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace breaking_point_inserter

namespace breaking_point_processor {
// The first long-edge dummy outside the node's layer reached over one outgoing (forwards) or
// incoming edge.
std::optional<graph::LNodeId> next_long_edge_dummy(const graph::LGraphArena& store, graph::LNodeId node,
                                                   bool forwards);
// Lowers by one the scratch id of every node behind the node's id in its layer.
void update_indexes_after(graph::LGraphArena& store, graph::LNodeId node);
// Pulls a breaking point and its in-layer dummy along their long edges into the next layer, as long
// as the nodes between them allow it (or always, with force); true when they moved at least once.
bool drop_dummies(graph::LGraphArena& store, graph::LNodeId breaking_point, graph::LNodeId dummy, bool forwards,
                  bool force);
// Passes of drop_dummies over the end (forwards) or start (backwards) breaking points, repeated
// while the last call of a pass moved something.
void improve_unnecessarily_long_edges(graph::LGraphArena& store, graph::LGraphId graph,
                                      const std::vector<BPInfo>& infos, bool forwards);
// Folds the chunk after each cut below the first row, routes the cut edges back through wrap
// dummies, then merges chained breaking points and shortens the wrapped edges; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace breaking_point_processor

namespace breaking_point_remover {
// Joins the three pieces of the record's edge into its original edge, takes both dummies out of
// their layers, and does the same along the record's `prev` chain.
void remove(graph::LGraphArena& store, const std::vector<BPInfo>& infos, internal_properties::BPInfoId record,
            core::options_gen::EdgeRouting routing);
// Joins every cut edge back together after routing; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace breaking_point_remover

namespace single_edge_graph_wrapper {
// Folds the layer sequence into rows at the graph's cut indexes; always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace port_side_processor {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace inverted_port_processor {
// Redirects the edges entering EAST input ports and leaving WEST output ports of nodes with fixed
// port sides through turning dummies placed at the end of the node's layer.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
void create_east_port_side_dummies(graph::LGraphArena& store, graph::LGraphId graph, graph::LPortId port,
                                   graph::LEdgeId edge, std::vector<graph::LNodeId>& pending);
void create_west_port_side_dummies(graph::LGraphArena& store, graph::LGraphId graph, graph::LPortId port,
                                   graph::LEdgeId edge, std::vector<graph::LNodeId>& pending);
void set_long_edge_source_and_target(graph::LGraphArena& store, graph::LNodeId dummy, graph::LPortId input_port,
                                     graph::LPortId output_port);
}  // namespace inverted_port_processor

namespace north_south_port_preprocessor {
// Moves the edges of the NORTH and SOUTH ports of normal fixed-side nodes to NORTH_SOUTH_PORT dummies
// above and below the node in its layer. Fails only when a placed dummy's first port stands for no
// port: "north/south port dummy port without LPort origin: " and the origin found ("none" if absent).
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Numbers the NORTH and SOUTH ports in the port `id`s (inputs only from 0, both from n, outputs only
// from 2n; EAST and WEST -1) and sorts the list by side, NORTH ascending and the others descending.
void sort_port_list(graph::LGraphArena& store, graph::LNodeId node);
// The ports without incoming edges in reverse order, then those with incoming edges in order.
std::vector<graph::LPortId> model_order_north_south_input_reversing(const graph::LGraphArena& store,
                                                                    const std::vector<graph::LPortId>& ports);
// The dummies of one side's ports: self-loops first (north-to-south ones head `dummies` and put their
// southern half into `opposite_dummies`, which only the north side passes), then one dummy per port
// with edges, inputs only, outputs only, both; those are also appended to `barycenter_associates`.
void create_dummy_nodes(graph::LGraphArena& store, graph::LGraphId graph, const std::vector<graph::LPortId>& ports,
                        std::vector<graph::LNodeId>& dummies, std::vector<graph::LNodeId>* opposite_dummies,
                        std::vector<graph::LNodeId>& barycenter_associates);
// One dummy taking the incoming edges of `in_port` on a WEST port and the outgoing edges of `out_port`
// on an EAST port; appended to `dummies` and returned.
graph::LNodeId create_dummy_node(graph::LGraphArena& store, graph::LGraphId graph, std::optional<graph::LPortId> in_port,
                                 std::optional<graph::LPortId> out_port, std::vector<graph::LNodeId>& dummies);
// The port that a placed dummy stands for, the LPort origin of its first port, or the failure above.
std::expected<graph::LPortId, std::string> replaced_port(const graph::LGraphArena& store, graph::LNodeId dummy);
}  // namespace north_south_port_preprocessor

namespace north_south_port_postprocessor {
// Gives the edges of every NORTH_SOUTH_PORT dummy back to the ports they stood for and takes the
// dummies out of their layers. Fails with "north/south port dummy port without LPort origin: ...",
// "north/south self-loop dummy without western port" or "... without eastern port".
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace port_list_sorter {
// Negative, zero or positive as in a three-way comparison.
int cmp_combined(const graph::LGraphArena& store, graph::LPortId a, graph::LPortId b);
int cmp_port_degree_east_west(const graph::LGraphArena& store, graph::LPortId a, graph::LPortId b);
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}  // namespace port_list_sorter

namespace label_and_node_size_processor {
// Fails only with node spacing's message for a node it cannot size.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace innermost_node_margin_calculator {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace end_label_preprocessor {
// Gathers the end labels of every port into one cell per labelled port beside the port, pushes the
// cells of a side apart, grows the node's margins around them and records them as END_LABELS.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The HEAD labels of the edges ending at the port and the TAIL labels of those starting there, with
// those at the ports that stand for it on its port dummy; nothing only when none of these ports has
// an edge. Records MAX_EDGE_THICKNESS on a port with labels and END_LABEL_EDGE on labels without one.
std::optional<std::vector<graph::LLabelId>> gather_labels(graph::LGraphArena& store, graph::LPortId port);
}  // namespace end_label_preprocessor

namespace end_label_sorter {
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace end_label_postprocessor {
// Makes the cells of NORMAL and EXTERNAL_PORT nodes absolute, lays their labels out in them and
// removes END_LABELS from those nodes.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace label_dummy_inserter {
// Splices a label dummy into every edge (self-loops aside) that carries centre labels; the dummy
// takes the labels over and is as large as they need. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// True for a label dummy whose represented labels are all inline (also when it represents none);
// false for every other node.
bool is_inline_edge_label(const graph::LGraphArena& store, graph::LNodeId node);
}  // namespace label_dummy_inserter

namespace label_dummy_remover {
// Places each label dummy's labels beside the routed edge, gives them back to the edge and joins the
// edge at the dummy. Fails with "label dummy without LEdge origin: ..." for a dummy of no edge.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace label_side_selector {
// Chooses above or below the edge for every centre label (through its label dummy, whose ports move
// with the side) and every end label, by the graph's edge label side selection. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Gives a label dummy its side (INLINE when all its labels are inline) and moves its ports; other
// nodes are left alone.
void apply_label_side_to_node(graph::LGraphArena& store, graph::LNodeId node, core::adapters::LabelSide side);
}  // namespace label_side_selector

namespace hyperedge_dummy_merger {
// Merges neighbouring long-edge dummies of one hyperedge in each layer into the first of them.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Gives the port and every port connected to it through edges and long-edge dummies, still numbered
// -1, the number as its id.
void dfs(graph::LGraphArena& store, graph::LPortId port, std::int32_t number);
}  // namespace hyperedge_dummy_merger

namespace hypernode_processor {
// Moves hypernodes onto the vertical segment of their routed edges, which then leave or enter them
// through new north and south ports. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace comment_preprocessor {
// Takes the comment boxes that annotate one node out of the graph and records them at that node.
// Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace comment_node_margin_calculator {
// A row of comment boxes side by side: their widths plus the comment-comment spacing between them,
// and the tallest box's height; zero for no boxes.
struct CommentRow {
    double width = 0.0;
    double height = 0.0;
};
CommentRow row_of(const graph::LGraphArena& store, const std::vector<graph::LNodeId>& boxes, double comment_comment);
// Widens the margins of nodes with attached comment boxes by the rows of boxes. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
}

namespace comment_postprocessor {
// Places the attached comment boxes above and below their nodes and links them back. Always succeeds.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// Reconnects the box's edge to its COMMENT_CONN_PORT and returns the box's port with that edge: the
// first port with any edge, its first outgoing edge before its first incoming one. None without an
// edge; a box without COMMENT_CONN_PORT aborts.
std::optional<graph::LPortId> get_box_port(graph::LGraphArena& store, graph::LNodeId box);
}  // namespace comment_postprocessor

namespace interactive_external_port_positioner {
// Places the external-port dummies around the graph's ordinary nodes for the interactive strategies.
// Fails for a node that is neither ordinary nor an external-port dummy, and for a north or south
// dummy with edges in both directions.
StepResult process(graph::LGraphArena& store, graph::LGraphId graph);
// The vertical middle of the node at the first connected edge's target (source) end; none without edges.
std::optional<double> find_y_coordinate(const graph::LGraphArena& store, graph::LNodeId dummy, bool use_target);
// The left border of the leftmost node the dummy feeds, or the right border of the rightmost node
// feeding it; none without edges.
std::expected<std::optional<double>, std::string> find_north_south_port_x_coordinate(
    const graph::LGraphArena& store, graph::LNodeId dummy);
}  // namespace interactive_external_port_positioner

}  // namespace morvik::alg_layered::processors
